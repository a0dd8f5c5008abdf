#pragma once

#include <gdk/gdk.h>

#include "components/graphics.h"

// The GDK colour that stands for a TColor, the system colours taken from the current theme.
// False for clDefault: the widget keeps the theme's own colour.
bool ToGdkColor(TColor color, GdkColor* out);
