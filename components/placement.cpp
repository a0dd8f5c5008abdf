#include "components/placement.h"

namespace {

// The largest size of the picture's ratio that fits the control; divisions drop the remainder.
void FitProportionally(long long cw, long long ch, long long pw, long long ph, TRect& r) {
  r.Width = static_cast<int>(cw);
  r.Height = static_cast<int>(ph * cw / pw);
  if (r.Height > ch) {
    r.Height = static_cast<int>(ch);
    r.Width = static_cast<int>(pw * ch / ph);
  }
}

}  // namespace

TRect PlacePicture(int control_width, int control_height, int picture_width, int picture_height,
                   TPlacementFlags flags) {
  TRect r;
  if (picture_width <= 0 || picture_height <= 0) return r;
  if (!flags.Stretch) {
    r.Width = picture_width;
    r.Height = picture_height;
  } else if (flags.Proportional) {
    FitProportionally(control_width, control_height, picture_width, picture_height, r);
  } else {
    r.Width = control_width;
    r.Height = control_height;
  }
  if (flags.Center) {
    // Integer division truncates toward zero, also for a picture larger than the control.
    r.Left = (control_width - r.Width) / 2;
    r.Top = (control_height - r.Height) / 2;
  }
  return r;
}
