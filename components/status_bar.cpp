#include "components/status_bar.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "components/colors.h"
#include "components/text_utf8.h"

namespace {

constexpr int kLabelPadding = 2;

struct PanelWidgets {
  TStatusPanel* panel;
  GtkWidget* frame;
  GtkWidget* clip;  // an event box with its own window, so a too wide text is cut off
  GtkWidget* label;
};

void PaintBackground(GtkWidget* widget, TColor color) {
  GdkColor c;
  gtk_widget_modify_bg(widget, GTK_STATE_NORMAL, ToGdkColor(color, &c) ? &c : nullptr);
}

}  // namespace

struct TStatusBar::Impl {
  GtkWidget* bar = nullptr;  // event box: the bar's own window and background
  GtkWidget* row = nullptr;  // hbox of the panels' frames
  std::vector<PanelWidgets> panels;
  bool font_fitted = false;
};

void TStatusPanel::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  ++redraws_;
  bar_->PanelChanged(this);
}

void TStatusPanel::SetWidth(int w) {
  if (w == width_) return;
  width_ = w;
  bar_->PanelResized();
}

TStatusPanel* TStatusPanels::Add() {
  items_.push_back(std::make_unique<TStatusPanel>(bar_));
  TStatusPanel* panel = items_.back().get();
  bar_->PanelChanged(panel);
  return panel;
}

TStatusBar::TStatusBar(TComponent* owner) : TControl(owner), impl_(new Impl) {
  impl_->bar = GTK_WIDGET(g_object_ref_sink(gtk_event_box_new()));
  impl_->row = gtk_hbox_new(FALSE, 2);
  gtk_container_add(GTK_CONTAINER(impl_->bar), impl_->row);
  gtk_widget_show(impl_->row);
}

TStatusBar::~TStatusBar() {
  gtk_widget_destroy(impl_->bar);
  g_object_unref(impl_->bar);
  delete impl_;
}

_GtkWidget* TStatusBar::Handle() const {
  return impl_->bar;
}

void TStatusBar::SetSimplePanel(bool simple) {
  simple_panel_ = simple;
  if (simple)
    gtk_widget_hide(impl_->row);
  else
    gtk_widget_show(impl_->row);
}

void TStatusBar::ColorChanged() {
  PaintBackground(impl_->bar, Color());
  for (auto& p : impl_->panels) PaintBackground(p.clip, Color());
}

// A ticker changes a text several times a second: only a new panel changes the layout.
void TStatusBar::PanelChanged(TStatusPanel* panel) {
  bool added = false;
  while (static_cast<int>(impl_->panels.size()) < panels_.Count()) {
    AddPanelWidgets();
    added = true;
  }
  for (auto& p : impl_->panels) {
    if (p.panel != panel) continue;
    std::string drawable = DrawableCopy(panel->Text());
    if (!impl_->font_fitted && !drawable.empty()) FitFont(drawable);
    gtk_label_set_text(GTK_LABEL(p.label), drawable.c_str());
  }
  if (added) LayOutPanels();
}

void TStatusBar::PanelResized() {
  LayOutPanels();
}

void TStatusBar::AddPanelWidgets() {
  PanelWidgets p;
  p.panel = panels_[static_cast<int>(impl_->panels.size())];
  p.frame = gtk_frame_new(nullptr);
  gtk_frame_set_shadow_type(GTK_FRAME(p.frame), GTK_SHADOW_IN);
  p.clip = gtk_event_box_new();
  p.label = gtk_label_new("");
  gtk_misc_set_alignment(GTK_MISC(p.label), 0.0, 0.5);
  gtk_misc_set_padding(GTK_MISC(p.label), kLabelPadding, 0);
  gtk_label_set_ellipsize(GTK_LABEL(p.label), PANGO_ELLIPSIZE_NONE);
  gtk_label_set_single_line_mode(GTK_LABEL(p.label), TRUE);
  // The label asks for no width of its own: the panel's width decides, the rest is cut off.
  gtk_widget_set_size_request(p.label, 1, -1);
  gtk_container_add(GTK_CONTAINER(p.clip), p.label);
  gtk_container_add(GTK_CONTAINER(p.frame), p.clip);
  gtk_box_pack_start(GTK_BOX(impl_->row), p.frame, FALSE, FALSE, 0);
  gtk_widget_show_all(p.frame);
  PaintBackground(p.clip, Color());
  impl_->panels.push_back(p);
}

// The last panel takes what the others leave; the others keep their own widths.
void TStatusBar::LayOutPanels() {
  std::size_t n = impl_->panels.size();
  for (std::size_t i = 0; i < n; ++i) {
    bool last = i + 1 == n;
    GtkWidget* frame = impl_->panels[i].frame;
    gtk_box_set_child_packing(GTK_BOX(impl_->row), frame, last, last, 0, GTK_PACK_START);
    gtk_widget_set_size_request(frame, last ? 1 : impl_->panels[i].panel->Width(), -1);
  }
}

// The bar's font is chosen once, from the first text that it shows: the largest size of the
// monospaced font at which that text fits the bar. Any text of as many ASCII characters then
// fits as well, which keeps the right end of a ticker line in sight.
void TStatusBar::FitFont(const std::string& text) {
  int room = Width() - 2 * (kLabelPadding + 4) - 4;
  if (room <= 0) return;
  impl_->font_fitted = true;
  GtkWidget* label = impl_->panels.front().label;
  PangoFontDescription* font = pango_font_description_from_string("Monospace");
  PangoLayout* layout = gtk_widget_create_pango_layout(label, text.c_str());
  // A text's width grows with the font's size, so one measure at the largest size gives the
  // size to try; each size tried loads a font, which is what start-up would wait for.
  auto width_at = [&](int size) {
    pango_font_description_set_size(font, size);
    pango_layout_set_font_description(layout, font);
    int width = 0;
    pango_layout_get_pixel_size(layout, &width, nullptr);
    return width;
  };
  constexpr int kLargest = 10 * PANGO_SCALE;
  constexpr int kSmallest = 5 * PANGO_SCALE;
  constexpr int kStep = PANGO_SCALE / 4;
  int size = kLargest;
  int width = width_at(size);
  if (width > room) {
    size = std::max(kSmallest, static_cast<int>(static_cast<long long>(kLargest) * room / width) /
                                   kStep * kStep);
    while (size > kSmallest && width_at(size) > room) size -= kStep;
  }
  for (auto& p : impl_->panels) gtk_widget_modify_font(p.label, font);
  g_object_unref(layout);
  pango_font_description_free(font);
}

void TStatusBar::BoundsChanged() {
  TControl::BoundsChanged();
  if (impl_->font_fitted || impl_->panels.empty()) return;
  std::string drawable = DrawableCopy(impl_->panels.front().panel->Text());
  if (!drawable.empty()) FitFont(drawable);
}
