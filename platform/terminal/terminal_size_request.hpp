#pragma once
// Asks a terminal smaller than the console's screen to grow to it, and gives the terminal back
// its own size on the way out, unless the user has set a size of their own meanwhile.
#include <string>

namespace vk {

// A terminal's size in cells; 0 x 0 when unknown.
struct CellSize {
    int rows = 0;
    int columns = 0;
    bool operator==(const CellSize&) const = default;
};

// The request that sets a terminal's window to size (CSI 8 ; rows ; columns t): GNOME Terminal,
// rxvt-unicode, PuTTY and xterm with window operations allowed honour it, others ignore it.
std::string windowSizeRequest(CellSize size);

class SizeRequest {
  public:
    // The terminal's size when the program starts; the request to send, "" when it is large
    // enough or its size is unknown. Only what is too small grows.
    std::string start(CellSize size);
    // The terminal has a new size. A size other than its own and the one asked for is the
    // user's choice: from then on nothing is asked or given back.
    void resized(CellSize size);
    // The program continues after a suspension, which gave the terminal back its own size:
    // the request to send again, "" when the size is the user's.
    std::string resumed(CellSize size);
    // What gives the terminal back its own size; "" when there is nothing to give back.
    std::string restore() const;

  private:
    CellSize own_;
    CellSize asked_;
    bool active_ = false;
};

}  // namespace vk
