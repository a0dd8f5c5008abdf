#pragma once

#include "components/graphics.h"
#include "components/object.h"

struct _GtkWidget;
class TWinControl;

// A visible control placed on its parent at Left, Top with Width x Height pixels.
class TControl : public TComponent {
 public:
  using TComponent::TComponent;

  void SetLeft(int v);
  void SetTop(int v);
  void SetWidth(int v);
  void SetHeight(int v);
  void SetBounds(int left, int top, int width, int height);
  int Left() const { return bounds_.Left; }
  int Top() const { return bounds_.Top; }
  int Width() const { return bounds_.Width; }
  int Height() const { return bounds_.Height; }
  const TRect& BoundsRect() const { return bounds_; }

  void SetColor(TColor c);
  TColor Color() const { return color_; }

  void SetParent(TWinControl* parent);
  TWinControl* Parent() const { return parent_; }

  // The GTK widget that stands for the control; for the component layer only.
  virtual _GtkWidget* Handle() const = 0;
  // The widget that takes the keyboard focus when the control becomes the active one.
  virtual _GtkWidget* FocusHandle() const { return Handle(); }

 protected:
  virtual void BoundsChanged();
  virtual void ColorChanged();

 private:
  TRect bounds_;
  TColor color_ = clDefault;
  TWinControl* parent_ = nullptr;
};

// A control that holds child controls at fixed positions.
class TWinControl : public TControl {
 public:
  using TControl::TControl;
  // Places a child's widget at its bounds; for the component layer only.
  virtual void PlaceChild(TControl* child) = 0;
};
