#include "components/application.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "components/error_box.h"
#include "components/program_title.h"
#include "components/text_utf8.h"
#include "runtime/file_ops.h"
#include "runtime/halt.h"

// Made before main() runs, so that every unit and the start-up find it in place.
TApplication* Application = new TApplication();

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() = default;

void TApplication::Initialize() {
  if (initialized_) return;
  // Pango has fontconfig read its configuration and font caches on a thread of its own from
  // the moment its font map exists. Made before the toolkit starts, the font map has that done
  // by the time the first text is measured, instead of that text waiting for it.
  pango_cairo_font_map_get_default();
  gtk_init(nullptr, nullptr);
  // Registered after what the units registered before, so the forms go first at the exit.
  AddExitProc([this] { DestroyForms(); });
  initialized_ = true;
}

void TApplication::AddForm(TForm* form) {
  if (!main_form_) main_form_ = form;
}

void TApplication::RemoveForm(TForm* form) {
  if (main_form_ == form) main_form_ = nullptr;
}

void TApplication::Run() {
  if (main_form_) main_form_->Show();
  if (!terminated_) gtk_main();
}

void TApplication::Terminate() {
  if (terminated_) return;
  terminated_ = true;
  if (gtk_main_level() > 0) gtk_main_quit();
}

std::string TApplication::EffectiveTitle() const {
  return Title.empty() ? TitleFromExecutable(ExecutablePath()) : Title;
}

void TApplication::DestroyForms() {
  main_form_ = nullptr;
  while (!Components().empty()) delete Components().back();
}

void TApplication::HandleException(const std::exception& e) {
  if (reporting_) Halt(0);
  reporting_ = true;
  std::string text = ErrorBoxText(e.what());
  // Without the toolkit there is no box to show: the report goes to the terminal instead.
  if (!initialized_) {
    std::replace(text.begin(), text.end(), '\r', '\n');
    std::fprintf(stderr, "%s\n", text.c_str());
    Halt(0);
  }
  if (!ShowErrorBox(DrawableCopy(EffectiveTitle()), text)) Halt(0);
  reporting_ = false;
}

void TApplication::HandleUnknownException() {
  HandleException(std::runtime_error("Unknown exception"));
}
