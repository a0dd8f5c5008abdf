#pragma once

#include "components/graphics.h"

// How a picture control fits its picture into its own area.
struct TPlacementFlags {
  bool Center = false;        // in the middle of the control, else at its top left corner
  bool Proportional = false;  // with the picture's ratio of width to height kept
  bool Stretch = false;       // scaled to the control's size, else at its natural size
};

// The rectangle, in the control's coordinates, into which a picture of picture_width x
// picture_height is drawn in a control of control_width x control_height. A rectangle of no
// width or no height means that nothing is drawn.
TRect PlacePicture(int control_width, int control_height, int picture_width, int picture_height,
                   TPlacementFlags flags);
