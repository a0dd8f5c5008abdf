#include "components/image.h"

#include <gtk/gtk.h>

#include "components/application.h"

TImage::TImage(TComponent* owner) : TControl(owner) {
  // A GtkFixed without children is a widget with no window of its own: it draws on its
  // parent's window, beneath any sibling that has a window.
  widget_ = gtk_fixed_new();
  g_object_ref_sink(widget_);
  g_signal_connect(widget_, "expose-event", G_CALLBACK(OnExpose), this);
  gtk_widget_show(widget_);
  picture_.SetDisplaySize([this](int width, int height) {
    return PlacePicture(Width(), Height(), width, height, flags_);
  });
  picture_.OnChange = [this](TObject*) { Changed(); };
}

TImage::~TImage() {
  g_signal_handlers_disconnect_by_data(widget_, this);
  gtk_widget_destroy(widget_);
  g_object_unref(widget_);
  if (scaled_) g_object_unref(scaled_);
}

void TImage::SetCenter(bool on) {
  TPlacementFlags f = flags_;
  f.Center = on;
  SetFlags(f);
}

void TImage::SetProportional(bool on) {
  TPlacementFlags f = flags_;
  f.Proportional = on;
  SetFlags(f);
}

void TImage::SetStretch(bool on) {
  TPlacementFlags f = flags_;
  f.Stretch = on;
  SetFlags(f);
}

void TImage::SetFlags(TPlacementFlags flags) {
  flags_ = flags;
  Changed();
}

TRect TImage::DrawnRect() const {
  return PlacePicture(Width(), Height(), picture_.Width(), picture_.Height(), flags_);
}

void TImage::BoundsChanged() {
  TControl::BoundsChanged();
  Changed();
}

// Drops the scaled pixels and repaints now, so that a new picture shows before the handler
// that loaded it goes on.
void TImage::Changed() {
  if (scaled_) g_object_unref(scaled_);
  scaled_ = nullptr;
  gtk_widget_queue_draw(widget_);
  if (GTK_WIDGET_REALIZED(widget_)) gdk_window_process_updates(widget_->window, TRUE);
}

GdkPixbuf* TImage::Scaled(const TRect& rect) {
  if (scaled_) return scaled_;
  GdkPixbuf* pixels = picture_.Graphic() ? picture_.Graphic()->Pixbuf() : nullptr;
  if (!pixels) return nullptr;
  if (gdk_pixbuf_get_width(pixels) == rect.Width && gdk_pixbuf_get_height(pixels) == rect.Height)
    scaled_ = GDK_PIXBUF(g_object_ref(pixels));
  else
    scaled_ = gdk_pixbuf_scale_simple(pixels, rect.Width, rect.Height, GDK_INTERP_BILINEAR);
  return scaled_;
}

// Drawn as RGB straight onto the window: a cairo surface would hold a further copy of the
// picture for each paint.
void TImage::Paint(GdkEventExpose* event) {
  TRect rect = DrawnRect();
  if (rect.Width <= 0 || rect.Height <= 0) return;
  GdkPixbuf* pixels = Scaled(rect);
  if (!pixels) return;
  const GtkAllocation& a = widget_->allocation;
  GdkRectangle bounds = {a.x, a.y, a.width, a.height};
  GdkRegion* clip = gdk_region_rectangle(&bounds);
  gdk_region_intersect(clip, event->region);
  GdkGC* gc = gdk_gc_new(widget_->window);
  gdk_gc_set_clip_region(gc, clip);
  gdk_draw_pixbuf(widget_->window, gc, pixels, 0, 0, a.x + rect.Left, a.y + rect.Top, -1, -1,
                  GDK_RGB_DITHER_NONE, 0, 0);
  g_object_unref(gc);
  gdk_region_destroy(clip);
}

int TImage::OnExpose(GtkWidget*, GdkEventExpose* event, void* self) {
  Guarded([&] { static_cast<TImage*>(self)->Paint(event); });
  return FALSE;
}
