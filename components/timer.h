#pragma once

#include "components/object.h"

// Calls OnTimer every Interval milliseconds while Enabled. Switching on starts a new run whose
// first tick comes one Interval later; switching off ends the run at once; setting the value
// that it already has does nothing.
class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  void SetEnabled(bool on);
  bool Enabled() const { return enabled_; }
  void SetInterval(unsigned milliseconds);
  unsigned Interval() const { return interval_; }

  TNotifyEvent OnTimer;

 private:
  void Start();
  void Stop();
  static int Tick(void* self);
  bool enabled_ = true;
  unsigned interval_ = 1000;
  unsigned source_ = 0;
};
