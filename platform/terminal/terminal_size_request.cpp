#include "platform/terminal/terminal_size_request.hpp"

#include <algorithm>

#include "platform/terminal/terminal_frame.hpp"

namespace vk {

std::string windowSizeRequest(CellSize size) {
    return "\033[8;" + std::to_string(size.rows) + ";" + std::to_string(size.columns) + "t";
}

std::string SizeRequest::start(CellSize size) {
    active_ = false;
    if (size.rows <= 0 || size.columns <= 0) return {};
    if (size.rows >= Frame::rows && size.columns >= Frame::columns) return {};
    own_ = size;
    asked_ = {std::max(size.rows, Frame::rows), std::max(size.columns, Frame::columns)};
    active_ = true;
    return windowSizeRequest(asked_);
}

void SizeRequest::resized(CellSize size) {
    if (active_ && size != own_ && size != asked_) active_ = false;
}

std::string SizeRequest::resumed(CellSize size) {
    resized(size);
    // Asked again even where the terminal seems to have kept the size asked for: it may not
    // yet have taken the request to give it back.
    return active_ ? windowSizeRequest(asked_) : std::string();
}

std::string SizeRequest::restore() const {
    return active_ ? windowSizeRequest(own_) : std::string();
}

}  // namespace vk
