#pragma once
// The built-in value lists: list lines of comma-separated items and a read position.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vk {

class ValueLists {
  public:
    explicit ValueLists(std::vector<std::string> lines);

    float readNumber();        // a 32-bit real item
    std::int16_t readWhole();  // a 16-bit whole number, &H items allowed
    std::string readText();
    void restoreList(std::size_t line);

  private:
    template <typename ReadItem, typename Value>
    Value read(ReadItem readItem, Value empty);

    std::vector<std::string> lines_;
    std::size_t line_ = 0;
    std::size_t offset_ = 0;
};

}  // namespace vk
