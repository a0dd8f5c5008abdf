#pragma once

#include <memory>
#include <string>
#include <vector>

#include "components/control.h"

class TStatusBar;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// One panel of a status bar. Text is a byte string; the panel draws its valid UTF-8.
class TStatusPanel {
 public:
  explicit TStatusPanel(TStatusBar* bar) : bar_(bar) {}
  // Storing a text equal byte for byte to the stored one changes and redraws nothing.
  void SetText(const std::string& text);
  const std::string& Text() const { return text_; }
  void SetWidth(int w);
  int Width() const { return width_; }
  // How often the panel's drawn text has changed; lets tests see that nothing was redrawn.
  unsigned RedrawCount() const { return redraws_; }

 private:
  TStatusBar* bar_;
  std::string text_;
  int width_ = 50;
  unsigned redraws_ = 0;
};

class TStatusPanels {
 public:
  explicit TStatusPanels(TStatusBar* bar) : bar_(bar) {}
  TStatusPanel* Add();
  TStatusPanel* operator[](int index) const { return items_.at(index).get(); }
  int Count() const { return static_cast<int>(items_.size()); }

 private:
  TStatusBar* bar_;
  std::vector<std::unique_ptr<TStatusPanel>> items_;
};

// A bar along the parent's bottom edge; its last panel spans what the others leave.
class TStatusBar : public TControl {
 public:
  explicit TStatusBar(TComponent* owner);
  ~TStatusBar() override;

  TStatusPanels& Panels() { return panels_; }
  void SetSimplePanel(bool simple);

  _GtkWidget* Handle() const override;
  // Called by a panel that was added or whose text changed; for the component layer only.
  void PanelChanged(TStatusPanel* panel);
  // Called by a panel whose width changed; for the component layer only.
  void PanelResized();

 protected:
  void BoundsChanged() override;
  void ColorChanged() override;

 private:
  void AddPanelWidgets();
  void LayOutPanels();
  void FitFont(const std::string& text);
  struct Impl;
  Impl* impl_;
  TStatusPanels panels_{this};
  bool simple_panel_ = true;
};
