// Watches the X server from outside a program under test: when its toplevel window first shows,
// and how often the program draws into it afterwards. The program needs no switch of its own.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <optional>
#include <set>
#include <string>

using BenchClock = std::chrono::steady_clock;

// The moments at which a new toplevel became paintable and was first painted.
struct FirstPaint {
  Window window = 0;
  BenchClock::time_point exposed;  // the server's first Expose for the window reached us
  BenchClock::time_point drawn;    // the program's first drawing after that Expose
};

class XWatch {
 public:
  // Opens its own connection to $DISPLAY and listens to the root window; the listening is in
  // force on the server when the constructor returns, so a program started afterwards is seen
  // from its first window on. Throws std::runtime_error when no display can be opened.
  XWatch();
  ~XWatch();
  XWatch(const XWatch&) = delete;
  XWatch& operator=(const XWatch&) = delete;

  // Waits for a new toplevel titled `title` to be mapped and painted. Empty on time-out, and
  // also when the window turned out to be mapped before we listened to it, since its first
  // Expose may then have passed unseen: such a sample would be wrong, not merely slow.
  std::optional<FirstPaint> AwaitFirstPaint(const std::string& title,
                                            BenchClock::time_point deadline);

  // Counts the bursts of drawing into `window` (one burst: draws less than `gap` apart) until
  // `until`. A ticker step redraws the status bar once, so bursts count steps that were drawn.
  int CountDrawBursts(Window window, BenchClock::time_point until,
                      std::chrono::milliseconds gap = std::chrono::milliseconds(60));

 private:
  bool NextEvent(XEvent& event, BenchClock::time_point deadline);
  void Listen(Window window);
  bool HasTitle(Window window, const std::string& title);

  Display* display_ = nullptr;
  int damage_event_ = 0;
  Damage damage_ = 0;
  std::set<Window> mapped_seen_;
};
