#pragma once

#include "components/control.h"
#include "components/picture.h"
#include "components/placement.h"

struct _GdkPixbuf;
struct _GdkEventExpose;

// A picture control. Like a graphic control it has no window of its own: it draws its
// picture onto its parent's surface and paints nothing else, so the parent's colour shows
// around the picture.
class TImage : public TControl {
 public:
  explicit TImage(TComponent* owner);
  ~TImage() override;

  // A picture loaded into it is shown at once.
  TPicture& Picture() { return picture_; }

  void SetCenter(bool on);
  void SetProportional(bool on);
  void SetStretch(bool on);
  bool Center() const { return flags_.Center; }
  bool Proportional() const { return flags_.Proportional; }
  bool Stretch() const { return flags_.Stretch; }

  // Where the picture is drawn, in the control's coordinates; of no size when nothing is.
  TRect DrawnRect() const;

  _GtkWidget* Handle() const override { return widget_; }

 protected:
  void BoundsChanged() override;

 private:
  void SetFlags(TPlacementFlags flags);
  void Changed();
  _GdkPixbuf* Scaled(const TRect& rect);
  void Paint(_GdkEventExpose* event);
  static int OnExpose(_GtkWidget* widget, _GdkEventExpose* event, void* self);

  TPicture picture_;
  TPlacementFlags flags_;
  _GtkWidget* widget_;
  _GdkPixbuf* scaled_ = nullptr;  // the picture at the drawn size, made at the first paint
};
