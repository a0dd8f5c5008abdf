#include "components/memo.h"

#include <gtk/gtk.h>

#include "components/colors.h"
#include "components/text_utf8.h"

TMemo::TMemo(TComponent* owner) : TControl(owner) {
  scroller_ = GTK_WIDGET(g_object_ref_sink(gtk_scrolled_window_new(nullptr, nullptr)));
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller_), GTK_POLICY_AUTOMATIC,
                                 GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller_), GTK_SHADOW_IN);
  view_ = gtk_text_view_new();
  gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view_), GTK_WRAP_WORD);
  gtk_container_add(GTK_CONTAINER(scroller_), view_);
  gtk_widget_show(view_);
}

TMemo::~TMemo() {
  gtk_widget_destroy(scroller_);
  g_object_unref(scroller_);
}

_GtkWidget* TMemo::Handle() const {
  return scroller_;
}
_GtkWidget* TMemo::FocusHandle() const {
  return view_;
}

void TMemo::SetLines(const std::vector<std::string>& lines) {
  lines_ = lines;
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) joined += '\n';
    joined += lines[i];
  }
  std::string drawable = DrawableCopy(joined);
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view_));
  gtk_text_buffer_set_text(buffer, drawable.data(), static_cast<gint>(drawable.size()));
}

std::string TMemo::Text() const {
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view_));
  GtkTextIter start;
  GtkTextIter end;
  gtk_text_buffer_get_bounds(buffer, &start, &end);
  gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, TRUE);
  std::string result(text);
  g_free(text);
  return result;
}

void TMemo::SetReadOnly(bool on) {
  read_only_ = on;
  gtk_text_view_set_editable(GTK_TEXT_VIEW(view_), !on);
}

void TMemo::ColorChanged() {
  GdkColor c;
  gtk_widget_modify_base(view_, GTK_STATE_NORMAL, ToGdkColor(Color(), &c) ? &c : nullptr);
}
