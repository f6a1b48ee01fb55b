#pragma once
// What the driver needs to know about its standard streams, answered alike in the native and the
// Node build.
namespace vk {

bool standardInputIsTerminal();

// Whether the standard stream `fd` (0, 1 or 2) is closed. Node opens /dev/null in place of a
// closed standard stream before the program starts; the Node build tells that apart from a
// /dev/null given on the command line by its read-write mode.
bool standardStreamClosed(int fd);

}  // namespace vk
