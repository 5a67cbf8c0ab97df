#include "platform/beeper.h"

#include <QApplication>

#include "tavimo/build_info.h"

#ifdef TAVIMO_HAVE_CANBERRA
#include <canberra.h>
#include <QLibrary>
#endif

namespace tavimo {

#ifdef TAVIMO_HAVE_CANBERRA
namespace {

// alsa-lib reports a missing or unusable device through one library-wide error handler, whose
// default prints every step of the failed lookup to stderr. The beep is the only sound Tavimo
// plays, and one that cannot sound is answered by the window system's beep instead, so those
// lines would tell the user nothing. The driver itself stays libcanberra's choice: PulseAudio
// where a server runs, ALSA on desktops without one.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void quietenAlsa() {
  using SetHandler = int (*)(decltype(&ignoreAlsaError));
  QLibrary alsa(QStringLiteral("asound"), 2);
  if (const auto set = reinterpret_cast<SetHandler>(alsa.resolve("snd_lib_error_set_handler"))) {
    set(ignoreAlsaError);
  }
}

template <typename Function>
Function resolve(QLibrary& library, const char* name) {
  return reinterpret_cast<Function>(library.resolve(name));
}

}  // namespace

// libcanberra, loaded with its driver and codecs at the first beep, so a program that never
// beeps never loads them. QLibrary leaves the library loaded for the rest of the run.
struct SystemBeeper::Sound {
  // nullptr when libcanberra is missing or cannot open a driver.
  static std::unique_ptr<Sound> open() {
    QLibrary library(QStringLiteral("canberra"), 0);
    const auto create = resolve<decltype(&ca_context_create)>(library, "ca_context_create");
    const auto changeProps =
        resolve<decltype(&ca_context_change_props)>(library, "ca_context_change_props");
    const auto openDriver = resolve<decltype(&ca_context_open)>(library, "ca_context_open");
    const auto destroy = resolve<decltype(&ca_context_destroy)>(library, "ca_context_destroy");
    const auto play = resolve<decltype(&ca_context_play)>(library, "ca_context_play");
    if (!create || !changeProps || !openDriver || !destroy || !play) return nullptr;
    quietenAlsa();
    ca_context* context = nullptr;
    if (create(&context) != CA_SUCCESS) return nullptr;
    auto sound = std::make_unique<Sound>(destroy, play, context);
    changeProps(context, CA_PROP_APPLICATION_NAME, build::kDisplayName, CA_PROP_APPLICATION_ID,
                build::kApplicationId, nullptr);
    if (openDriver(context) != CA_SUCCESS) return nullptr;
    return sound;
  }

  Sound(decltype(&ca_context_destroy) destroy, decltype(&ca_context_play) play, ca_context* context)
      : destroy_(destroy), play_(play), context_(context) {}
  ~Sound() { destroy_(context_); }
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  // Returns at once; the sound plays in libcanberra's thread. A device that cannot be opened
  // shows here, on the first play.
  bool play() {
    return play_(context_, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION, "input rejected",
                 nullptr) == CA_SUCCESS;
  }

 private:
  decltype(&ca_context_destroy) destroy_;
  decltype(&ca_context_play) play_;
  ca_context* context_;
};

#else
struct SystemBeeper::Sound {
  static std::unique_ptr<Sound> open() { return nullptr; }
  bool play() { return false; }
};
#endif

SystemBeeper::SystemBeeper() = default;
SystemBeeper::~SystemBeeper() = default;

void SystemBeeper::beep() {
  if (!soundFailed_) {
    if (!sound_) sound_ = Sound::open();
    if (sound_ && sound_->play()) return;
    // Trying again would fail the same way, printing and allocating each time.
    sound_.reset();
    soundFailed_ = true;
  }
  QApplication::beep();
}

}  // namespace tavimo
