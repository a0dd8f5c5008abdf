/*
 * Keeps the memo's text in a GTK buffer that exists from construction, while FocusHandle builds
 * the view over it once, on the scroller's realize signal or an earlier call. SetReadOnly and
 * ColorChanged touch the view only if it exists; otherwise FocusHandle applies the current
 * settings when it builds it.
 */
#include "components/memo.h"

#include <gtk/gtk.h>

#include "components/application.h"
#include "components/colors.h"
#include "components/text_utf8.h"

namespace {

void PaintBase(GtkWidget* view, TColor color) {
  GdkColor c;
  // A null colour removes the override, so the theme's base colour shows again.
  gtk_widget_modify_base(view, GTK_STATE_NORMAL, ToGdkColor(color, &c) ? &c : nullptr);
}

}  // namespace

TMemo::TMemo(TComponent* owner) : TControl(owner) {
  // Sinking the floating reference makes the memo an owner, so the scroller outlives its removal
  // from a container.
  scroller_ = GTK_WIDGET(g_object_ref_sink(gtk_scrolled_window_new(nullptr, nullptr)));
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller_), GTK_POLICY_AUTOMATIC,
                                 GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller_), GTK_SHADOW_IN);
  buffer_ = gtk_text_buffer_new(nullptr);
  g_signal_connect(scroller_, "realize", G_CALLBACK(OnRealize), this);
}

TMemo::~TMemo() {
  // Another reference may keep the scroller alive past this destructor, so the handler holding
  // this must go.
  g_signal_handlers_disconnect_by_data(scroller_, this);
  gtk_widget_destroy(scroller_);
  g_object_unref(scroller_);
  g_object_unref(buffer_);
}

_GtkWidget* TMemo::Handle() const {
  return scroller_;
}

_GtkWidget* TMemo::FocusHandle() const {
  if (view_) return view_;
  view_ = gtk_text_view_new_with_buffer(buffer_);
  gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view_), GTK_WRAP_WORD);
  gtk_text_view_set_editable(GTK_TEXT_VIEW(view_), !read_only_);
  if (Color() != clDefault) PaintBase(view_, Color());
  gtk_container_add(GTK_CONTAINER(scroller_), view_);
  gtk_widget_show(view_);
  return view_;
}

// Made while the window is being shown, the view takes part in the size allocation that its
// adding asks for, which comes before the first paint.
void TMemo::OnRealize(_GtkWidget*, void* self) {
  Guarded([self] { static_cast<TMemo*>(self)->FocusHandle(); });
}

// Lines() keeps returning this list after the user types, while Text() reads the edited buffer.
// {"a", "b"} becomes "a\nb", with no trailing line feed.
void TMemo::SetLines(const std::vector<std::string>& lines) {
  lines_ = lines;
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) joined += '\n';
    joined += lines[i];
  }
  std::string drawable = DrawableCopy(joined);
  gtk_text_buffer_set_text(buffer_, drawable.data(), static_cast<gint>(drawable.size()));
}

std::string TMemo::Text() const {
  GtkTextIter start;
  GtkTextIter end;
  gtk_text_buffer_get_bounds(buffer_, &start, &end);
  gchar* text = gtk_text_buffer_get_text(buffer_, &start, &end, TRUE);
  std::string result(text);
  g_free(text);
  return result;
}

void TMemo::SetReadOnly(bool on) {
  read_only_ = on;
  if (view_) gtk_text_view_set_editable(GTK_TEXT_VIEW(view_), !on);
}

void TMemo::ColorChanged() {
  if (view_) PaintBase(view_, Color());
}
