#pragma once
// Libraries under SDL that find no display or sound device say so on standard error (Wayland,
// ALSA, JACK); the program says itself what went wrong, so their output goes to /dev/null while
// one of these lives.
namespace vk {

class QuietStandardError {
  public:
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int saved_ = -1;
};

}  // namespace vk
