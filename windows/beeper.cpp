#include "windows/beeper.h"

#include <QApplication>

#include "tavimo/build_info.h"

#ifdef TAVIMO_HAVE_CANBERRA
#include <canberra.h>
#endif

namespace tavimo {

#ifdef TAVIMO_HAVE_CANBERRA
struct SystemBeeper::Sound {
  ca_context* context = nullptr;
  bool failed = false;
};

SystemBeeper::SystemBeeper() : sound_(new Sound) {}

SystemBeeper::~SystemBeeper() {
  if (sound_->context) ca_context_destroy(sound_->context);
  delete sound_;
}

void SystemBeeper::beep() {
  // The context is opened on the first beep, so a program that never beeps never touches the
  // sound system. ca_context_play returns at once; the sound plays in libcanberra's thread.
  if (!sound_->failed && !sound_->context) {
    if (ca_context_create(&sound_->context) != CA_SUCCESS) {
      sound_->context = nullptr;
      sound_->failed = true;
    } else {
      ca_context_change_props(sound_->context, CA_PROP_APPLICATION_NAME, build::kDisplayName,
                              CA_PROP_APPLICATION_ID, build::kApplicationId, nullptr);
    }
  }
  if (sound_->context &&
      ca_context_play(sound_->context, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION,
                      "input rejected", nullptr) == CA_SUCCESS) {
    return;
  }
  QApplication::beep();
}
#else
struct SystemBeeper::Sound {};
SystemBeeper::SystemBeeper() = default;
SystemBeeper::~SystemBeeper() = default;
void SystemBeeper::beep() { QApplication::beep(); }
#endif

}  // namespace tavimo
