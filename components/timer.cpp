#include "components/timer.h"

#include <glib.h>

#include "components/application.h"

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
  Start();
}

TTimer::~TTimer() {
  Stop();
}

void TTimer::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  if (on)
    Start();
  else
    Stop();
}

void TTimer::SetInterval(unsigned milliseconds) {
  if (milliseconds == interval_) return;
  interval_ = milliseconds;
  Stop();
  Start();
}

void TTimer::Start() {
  if (source_ || !enabled_ || interval_ == 0) return;
  source_ = g_timeout_add(interval_, reinterpret_cast<GSourceFunc>(Tick), this);
}

void TTimer::Stop() {
  if (!source_) return;
  g_source_remove(source_);
  source_ = 0;
}

int TTimer::Tick(void* self) {
  auto* timer = static_cast<TTimer*>(self);
  unsigned run = timer->source_;
  Guarded([timer] {
    if (timer->OnTimer) timer->OnTimer(timer);
  });
  // A handler that switched the timer off (or off and on) has ended this run.
  return timer->source_ == run;
}
