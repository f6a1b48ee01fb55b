#pragma once
// The bytes of a key script from a file, or from standard input.
#include <string>

#include "platform/script/script_parser.hpp"

namespace vk {

// Reads `path`, or standard input when it is empty, as the script is played: each read returns
// what has arrived, so a script written by another program plays as it comes. A file that cannot
// be opened or read throws ScriptIoError, naming it and the reason.
ScriptBytes scriptBytes(const std::string& path);

}  // namespace vk
