// How the first paint is seen from outside, and why it is sound:
//  - We listen to SubstructureNotify on the root, so every new toplevel reaches us as a
//    CreateNotify while it is still unmapped (GDK creates toplevels as children of the root;
//    a window manager reparents them into frames only later, before mapping them).
//  - On each new toplevel we select Exposure, StructureNotify and PropertyChange at once, then
//    read its title; whatever title is set later reaches us as a PropertyNotify, so the title
//    check has no gap. Several clients may select Expose on one window, so this disturbs nothing.
//  - Once the title matches we create a Damage object on the window that reports every drawing.
//  - A sample counts only if we saw the window's own MapNotify (so our selection was in force
//    before the map, and the Expose that follows the map cannot have passed unseen) and no
//    MapNotify had come before the Damage object was in force.
//  - "exposed" is when the server's first Expose for the window reaches us: the window is on
//    screen and the program is asked to paint. "drawn" is the first Damage after that Expose:
//    the program's own first paint. Background the server fills at the map is reported before
//    the Expose, so it is not taken for the program's paint.
#include "bench/x_watch.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <cstring>
#include <stdexcept>

namespace {

int IgnoreXErrors(Display*, XErrorEvent*) {
  return 0;
}  // a watched window may vanish any time

int MillisecondsUntil(BenchClock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - BenchClock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count()) + 1;
}

struct MapLookup {
  Window window;
  bool found;
};

Bool IsMapNotifyOf(Display*, XEvent* event, XPointer arg) {
  auto* lookup = reinterpret_cast<MapLookup*>(arg);
  if (event->type == MapNotify && event->xmap.window == lookup->window) lookup->found = true;
  return False;  // look only, leave every event in the queue
}

bool PropertyEquals(Display* display, Window window, Atom property, const std::string& text) {
  XTextProperty value{};
  if (!XGetTextProperty(display, window, &value, property) || value.value == nullptr) return false;
  bool equal =
      value.nitems == text.size() && std::memcmp(value.value, text.data(), text.size()) == 0;
  XFree(value.value);
  return equal;
}

}  // namespace

XWatch::XWatch() {
  XSetErrorHandler(IgnoreXErrors);
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr) throw std::runtime_error("no X display (run under tools/with-x.sh)");
  int damage_error = 0;
  if (!XDamageQueryExtension(display_, &damage_event_, &damage_error)) {
    XCloseDisplay(display_);
    throw std::runtime_error("the X server has no DAMAGE extension");
  }
  int major = 1, minor = 1;
  XDamageQueryVersion(display_, &major, &minor);
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
  XSync(display_, False);
}

XWatch::~XWatch() {
  if (damage_ != 0) XDamageDestroy(display_, damage_);
  XCloseDisplay(display_);
}

bool XWatch::NextEvent(XEvent& event, BenchClock::time_point deadline) {
  while (XPending(display_) == 0) {
    pollfd fd{ConnectionNumber(display_), POLLIN, 0};
    int timeout = MillisecondsUntil(deadline);
    if (timeout == 0 || poll(&fd, 1, timeout) <= 0) {
      if (BenchClock::now() >= deadline) return false;
    }
  }
  XNextEvent(display_, &event);
  return true;
}

void XWatch::Listen(Window window) {
  XSelectInput(display_, window, ExposureMask | StructureNotifyMask | PropertyChangeMask);
}

bool XWatch::HasTitle(Window window, const std::string& title) {
  static const Atom net_wm_name = XInternAtom(display_, "_NET_WM_NAME", False);
  return PropertyEquals(display_, window, XA_WM_NAME, title) ||
         PropertyEquals(display_, window, net_wm_name, title);
}

std::optional<FirstPaint> XWatch::AwaitFirstPaint(const std::string& title,
                                                  BenchClock::time_point deadline) {
  FirstPaint paint;
  bool armed_in_time = false, exposed = false;
  auto consider = [&](Window window) {
    if (paint.window != 0 || !HasTitle(window, title)) return;
    paint.window = window;
    damage_ = XDamageCreate(display_, window, XDamageReportRawRectangles);
    XSync(display_, False);
    MapLookup lookup{window, mapped_seen_.count(window) > 0};
    XEvent ignored;
    XCheckIfEvent(display_, &ignored, IsMapNotifyOf, reinterpret_cast<XPointer>(&lookup));
    armed_in_time = !lookup.found;
  };
  XEvent event;
  while (NextEvent(event, deadline)) {
    auto now = BenchClock::now();
    if (event.type == CreateNotify && event.xcreatewindow.parent == DefaultRootWindow(display_)) {
      Listen(event.xcreatewindow.window);
      consider(event.xcreatewindow.window);
    } else if (event.type == PropertyNotify) {
      consider(event.xproperty.window);
    } else if (event.type == MapNotify && event.xmap.event == event.xmap.window) {
      mapped_seen_.insert(event.xmap.window);
    } else if (event.type == Expose && event.xexpose.window == paint.window && !exposed) {
      if (!armed_in_time || mapped_seen_.count(paint.window) == 0) return std::nullopt;
      exposed = true;
      paint.exposed = now;
    } else if (event.type == damage_event_ + XDamageNotify && exposed &&
               reinterpret_cast<XDamageNotifyEvent&>(event).drawable == paint.window) {
      paint.drawn = now;
      return paint;
    }
  }
  return std::nullopt;
}

int XWatch::CountDrawBursts(Window window, BenchClock::time_point until,
                            std::chrono::milliseconds gap) {
  int bursts = 0;
  BenchClock::time_point last{};
  XEvent event;
  while (NextEvent(event, until)) {
    if (event.type != damage_event_ + XDamageNotify) continue;
    if (reinterpret_cast<XDamageNotifyEvent&>(event).drawable != window) continue;
    auto now = BenchClock::now();
    if (bursts == 0 || now - last > gap) ++bursts;
    last = now;
  }
  return bursts;
}
