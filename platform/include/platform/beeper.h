#pragma once

#include <memory>

namespace tavimo {

// The system's one failure signal. The windows call it for every rejected input; tests count it.
class Beeper {
 public:
  virtual ~Beeper() = default;
  virtual void beep() = 0;
};

// Plays the sound theme's "bell" event where the desktop can play sounds, and otherwise the
// window system's beep. The sound libraries are loaded at the first beep, not at start. When
// the first sound cannot be played (no sound server, no device), every beep from then on is
// the window system's: the failing backend is not tried again, and it prints nothing.
class SystemBeeper final : public Beeper {
 public:
  SystemBeeper();
  ~SystemBeeper() override;
  SystemBeeper(const SystemBeeper&) = delete;
  SystemBeeper& operator=(const SystemBeeper&) = delete;

  void beep() override;

 private:
  struct Sound;
  std::unique_ptr<Sound> sound_;
  bool soundFailed_ = false;
};

}  // namespace tavimo
