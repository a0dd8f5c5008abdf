#pragma once

#include <string>
#include <vector>

#include "components/control.h"

// A multi-line text in a bordered box that scrolls in each direction while the text needs it.
// Lines wider than the box wrap at word boundaries.
class TMemo : public TControl {
 public:
  explicit TMemo(TComponent* owner);
  ~TMemo() override;

  void SetLines(const std::vector<std::string>& lines);
  const std::vector<std::string>& Lines() const { return lines_; }
  // The text that the memo shows now: its lines joined with line feeds.
  std::string Text() const;
  void SetReadOnly(bool on);
  bool ReadOnly() const { return read_only_; }

  _GtkWidget* Handle() const override;
  _GtkWidget* FocusHandle() const override;

 protected:
  void ColorChanged() override;

 private:
  _GtkWidget* scroller_;
  _GtkWidget* view_;
  std::vector<std::string> lines_;
  bool read_only_ = false;
};
