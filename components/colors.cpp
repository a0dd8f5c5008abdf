/*
 * Turns a TColor into a GdkColor: two system colours are looked up in the current GTK theme on
 * each call, with a fallback if it has no matching style, and other values are unpacked into red,
 * green and blue.
 */
#include "components/colors.h"

#include <gtk/gtk.h>

namespace {

GdkColor FromRgb(unsigned r, unsigned g, unsigned b) {
  GdkColor c;
  c.pixel = 0;
  // Multiplying by 257 spreads a byte over the full 16 bits: 0 stays 0 and 255 becomes 65535.
  c.red = static_cast<guint16>(r * 257);
  c.green = static_cast<guint16>(g * 257);
  c.blue = static_cast<guint16>(b * 257);
  return c;
}

// The normal background of the style that the theme gives such a widget, if it gives one.
bool ThemeBackground(const char* widget_path, const char* class_path, GType type, GdkColor* out) {
  GtkStyle* style =
      gtk_rc_get_style_by_paths(gtk_settings_get_default(), widget_path, class_path, type);
  if (!style) return false;
  *out = style->bg[GTK_STATE_NORMAL];
  return true;
}

GdkColor TooltipBackground() {
  GdkColor c;
  if (ThemeBackground("gtk-tooltip", "GtkWindow", GTK_TYPE_WINDOW, &c)) return c;
  return FromRgb(255, 255, 225);
}

GdkColor ButtonFace() {
  GdkColor c;
  if (ThemeBackground(nullptr, "GtkButton", GTK_TYPE_BUTTON, &c)) return c;
  return gtk_widget_get_default_style()->bg[GTK_STATE_NORMAL];
}

}  // namespace

bool ToGdkColor(TColor color, GdkColor* out) {
  switch (color) {
    case clDefault:
      return false;
    case clInfoBk:
      *out = TooltipBackground();
      return true;
    case clBtnFace:
      *out = ButtonFace();
      return true;
    // Red sits in the lowest byte, so 0x0000FF gives red 255, green 0, blue 0.
    default:
      *out = FromRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
      return true;
  }
}
