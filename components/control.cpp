/*
 * Stores a control's bounds, colour and parent; by default a change of bounds makes the parent
 * place the child again.
 */
#include "components/control.h"

void TControl::SetLeft(int v) { SetBounds(v, bounds_.Top, bounds_.Width, bounds_.Height); }
void TControl::SetTop(int v) { SetBounds(bounds_.Left, v, bounds_.Width, bounds_.Height); }
void TControl::SetWidth(int v) { SetBounds(bounds_.Left, bounds_.Top, v, bounds_.Height); }
void TControl::SetHeight(int v) { SetBounds(bounds_.Left, bounds_.Top, bounds_.Width, v); }

void TControl::SetBounds(int left, int top, int width, int height) {
  TRect r{left, top, width, height};
  // Setting the same bounds again stops here and does not call BoundsChanged.
  if (r == bounds_) return;
  bounds_ = r;
  BoundsChanged();
}

void TControl::SetColor(TColor c) {
  color_ = c;
  ColorChanged();
}

void TControl::SetParent(TWinControl* parent) {
  parent_ = parent;
  // Bounds set while there was no parent reach the new one here.
  if (parent_) parent_->PlaceChild(this);
}

void TControl::BoundsChanged() {
  if (parent_) parent_->PlaceChild(this);
}

void TControl::ColorChanged() {}
