#pragma once

namespace tavimo {

// The system's one failure signal. The windows call it for every rejected input; tests count it.
class Beeper {
 public:
  virtual ~Beeper() = default;
  virtual void beep() = 0;
};

// Plays the sound theme's "bell" event where the desktop has a sound server, and falls back to
// the window system's beep. Never blocks, never fails loudly: with no sound device the beep is
// simply silent.
class SystemBeeper final : public Beeper {
 public:
  SystemBeeper();
  ~SystemBeeper() override;
  SystemBeeper(const SystemBeeper&) = delete;
  SystemBeeper& operator=(const SystemBeeper&) = delete;

  void beep() override;

 private:
  struct Sound;
  Sound* sound_ = nullptr;
};

}  // namespace tavimo
