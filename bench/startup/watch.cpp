// Starts a program on the X display in $DISPLAY and reports how long after the exec its first
// top-level window was mapped, and its resident memory a while after that.
//
//   startup_watch [--idle-ms N] [--no-rss] [--] PROGRAM [ARGS...]
//
// Prints one line, "map_ms=... rss_kb=...", and ends the program. The map is seen as the X
// server's MapNotify on the root window (SubstructureNotify), so nothing polls: the watcher
// sleeps in poll() on the X connection and on a pidfd of the child until either speaks.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "startup_watch: %s\n", what);
  std::exit(2);
}

long residentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// Waits for the child to end or `milliseconds` to pass; true when it ended.
bool childEnded(int pidfd, int milliseconds) {
  pollfd child{pidfd, POLLIN, 0};
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return false;
    const int ready = poll(&child, 1, static_cast<int>(left));
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) fail("poll on the child failed");
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  int idleMs = 1000;
  bool rss = true;
  int first = 1;
  for (; first < argc; ++first) {
    const std::string arg = argv[first];
    if (arg == "--idle-ms" && first + 1 < argc) {
      idleMs = std::atoi(argv[++first]);
    } else if (arg == "--no-rss") {
      rss = false;
    } else if (arg == "--") {
      ++first;
      break;
    } else {
      break;
    }
  }
  if (first >= argc) fail("usage: startup_watch [--idle-ms N] [--no-rss] [--] PROGRAM [ARGS...]");

  int screenNumber = 0;
  const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> x(
      xcb_connect(nullptr, &screenNumber), xcb_disconnect);
  if (xcb_connection_has_error(x.get())) fail("cannot connect to the X display");
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x.get()));
  for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
  const xcb_window_t root = screens.data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(x.get(), root, XCB_CW_EVENT_MASK, &mask);
  // A round trip, so the selection is in force before the program can map anything.
  std::free(xcb_get_input_focus_reply(x.get(), xcb_get_input_focus(x.get()), nullptr));

  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) fail("fork failed");
  if (pid == 0) {
    close(xcb_get_file_descriptor(x.get()));
    execvp(argv[first], argv + first);
    std::perror(argv[first]);
    _exit(127);
  }
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (pidfd < 0) fail("pidfd_open failed");

  double mapMs = -1;
  pollfd fds[2] = {{xcb_get_file_descriptor(x.get()), POLLIN, 0}, {pidfd, POLLIN, 0}};
  while (mapMs < 0) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(x.get())) {
      const std::unique_ptr<xcb_generic_event_t, void (*)(void*)> owned(event, std::free);
      if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY) continue;
      const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
      if (map->event == root && !map->override_redirect) {
        mapMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        break;
      }
    }
    if (mapMs >= 0) break;
    if (xcb_connection_has_error(x.get())) fail("lost the X connection");
    if (poll(fds, 2, -1) < 0 && errno != EINTR) fail("poll failed");
    if (fds[1].revents & POLLIN) {
      int status = 0;
      waitpid(pid, &status, 0);
      std::fprintf(stderr, "startup_watch: %s ended before mapping a window (status %d)\n",
                   argv[first], status);
      return 1;
    }
  }

  long rssKb = -1;
  if (rss) {
    // Resident memory once the window has been drawn and the program sits idle.
    if (childEnded(pidfd, idleMs)) fail("the program ended while idle");
    rssKb = residentKilobytes(pid);
  }
  kill(pid, SIGTERM);
  if (childEnded(pidfd, 30000)) {
    waitpid(pid, nullptr, 0);
  } else {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  std::printf("map_ms=%.2f rss_kb=%ld\n", mapMs, rssKb);
  return 0;
}
