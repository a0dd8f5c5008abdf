/*
 * Drives real GTK windows by turning the default main loop in small steps until a condition holds
 * or a deadline passes. Answers to modal windows are timeout sources, so they also run inside the
 * nested loop of a blocking dialog; a shared list owns each one until it is given or dropped.
 * Searches walk the widget tree depth first, and button presses and the file dialog wait build on
 * them. Keys go straight into GTK's dispatcher, while close requests travel through the X server
 * and its window manager.
 */
#include "tests/support/gui_test.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>

namespace {

using Clock = std::chrono::steady_clock;

// Handles what is pending; sleeps a little when nothing was, so that waits do not spin.
void IterateOnce() {
  // FALSE makes the call return at once when no source is ready; 2000 is in microseconds, so a
  // wait looks again about every 2 ms.
  if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(2000);
}

void CollectLabels(GtkWidget* widget, std::vector<std::string>& texts) {
  if (GTK_IS_LABEL(widget)) texts.emplace_back(gtk_label_get_text(GTK_LABEL(widget)));
  if (!GTK_IS_CONTAINER(widget)) return;
  // The list cells belong to the caller but the widgets do not, so only the list is freed.
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* c = children; c; c = c->next) CollectLabels(GTK_WIDGET(c->data), texts);
  g_list_free(children);
}

std::string WithoutMnemonics(const std::string& text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Drops the underscore and takes the next character as it is: "_Open" gives "Open", "a__b"
    // gives "a_b". An underscore at the very end stays.
    if (text[i] == '_' && i + 1 < text.size()) ++i;
    plain += text[i];
  }
  return plain;
}

std::string ButtonText(GtkWidget* button) {
  const gchar* label = gtk_button_get_label(GTK_BUTTON(button));
  // A button built around its own child, such as a box with a picture and a text, has no label
  // property; its first inner label stands in.
  if (!label) {
    std::vector<std::string> inner;
    CollectLabels(button, inner);
    return inner.empty() ? std::string() : inner.front();
  }
  GtkStockItem stock;
  // A stock button's label is an id such as "gtk-cancel"; the text on screen comes from the stock
  // table, with its own mnemonic mark.
  if (gtk_button_get_use_stock(GTK_BUTTON(button)) && gtk_stock_lookup(label, &stock))
    return WithoutMnemonics(stock.label);
  if (gtk_button_get_use_underline(GTK_BUTTON(button))) return WithoutMnemonics(label);
  return label;
}

struct PendingAnswer {
  std::string title;
  std::function<void(GtkWindow*)> answer;
  guint source = 0;
};

// Answers not yet given; a test that ends leaves none behind for the next one.
std::vector<PendingAnswer*>& Pending() {
  static std::vector<PendingAnswer*> pending;
  return pending;
}

gboolean PollAnswer(gpointer data) {
  auto* pending = static_cast<PendingAnswer*>(data);
  for (GtkWindow* window : VisibleWindowsTitled(pending->title)) {
    // Visible only says that the window was told to show; polling goes on until it is mapped as
    // well.
    if (!gtk_widget_get_mapped(GTK_WIDGET(window))) continue;
    // Leaves the list before the answer runs: an answer may run the main loop or schedule further
    // answers, and ForgetPendingAnswers must not delete this one a second time.
    std::erase(Pending(), pending);
    std::unique_ptr<PendingAnswer> done(pending);
    done->answer(window);
    // FALSE removes the timeout source. Returning at once also matters because the answer may have
    // destroyed windows that the loop's list still names.
    return FALSE;
  }
  return TRUE;
}

void SendKeyEvent(GdkWindow* target, GdkEventType type, guint keyval, GdkModifierType state) {
  GdkEvent* event = gdk_event_new(type);
  // gdk_event_free drops a window reference and frees the string, so the event needs its own of
  // both.
  event->key.window = GDK_WINDOW(g_object_ref(target));
  event->key.send_event = FALSE;
  event->key.time = GDK_CURRENT_TIME;
  event->key.state = state;
  event->key.keyval = keyval;
  event->key.string = g_strdup("");
  event->key.length = 0;
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_default(), keyval, &keys, &count) &&
      count > 0) {
    // Key bindings translate the code back with the event's state: the key must give this
    // keyval without a modifier.
    gint pick = 0;
    // Level 0 is the symbol without Shift and group 0 the first layout. If no entry has both, the
    // first entry is used.
    for (gint i = 0; i < count; ++i) {
      if (keys[i].level == 0 && keys[i].group == 0) {
        pick = i;
        break;
      }
    }
    event->key.hardware_keycode = static_cast<guint16>(keys[pick].keycode);
    event->key.group = static_cast<guint8>(keys[pick].group);
  }
  g_free(keys);
  gtk_main_do_event(event);
  gdk_event_free(event);
}

// The text of the path bar's pressed-in button, the one for the folder on show: "" for the
// root's, which is a picture only, and for no button at all.
std::optional<std::string> PathBarFolderName(GtkWidget* chooser) {
  // GtkPathBar has no public header, so its type is found by name; the lookup gives 0 until GTK
  // has registered it.
  const GType path_bar_type = g_type_from_name("GtkPathBar");
  GtkWidget* bar = path_bar_type ? FindWidgetOfType(chooser, path_bar_type) : nullptr;
  if (bar == nullptr) return std::nullopt;
  // Stays unset while no toggle button is pressed in, which differs from the empty text of a
  // button without a label.
  std::optional<std::string> name;
  GList* buttons = gtk_container_get_children(GTK_CONTAINER(bar));
  for (GList* b = buttons; b && !name; b = b->next) {
    if (!GTK_IS_TOGGLE_BUTTON(b->data)) continue;
    if (!gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(b->data))) continue;
    std::vector<std::string> texts;
    CollectLabels(GTK_WIDGET(b->data), texts);
    name = texts.empty() ? std::string() : texts.front();
  }
  g_list_free(buttons);
  return name;
}

bool FileChooserSettled(GtkWindow* chooser) {
  gchar* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(chooser));
  // Without a current folder there is nothing to wait for.
  if (folder == nullptr) return true;
  gchar* base = g_path_get_basename(folder);
  // The base name of "/" is "/" itself, but the root's button has no text, so the root needs its
  // own case. "/tmp/pics" gives "pics".
  const std::string wanted = std::string(folder) == "/" ? "" : base;
  g_free(base);
  g_free(folder);
  // An unset name equals no string, not even "", so a bar without a pressed-in button counts as
  // unsettled.
  return PathBarFolderName(GTK_WIDGET(chooser)) == wanted;
}

}  // namespace

void SettleFileChooser(GtkWindow* chooser) {
  if (!RunUntil([chooser] { return FileChooserSettled(chooser); }))
    ADD_FAILURE() << "the file dialog's path bar never showed its folder";
}

bool RunUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  while (!pred()) {
    // One last look after the deadline, since the final iteration may have made the condition
    // true. A slow handler can stretch the wait past the timeout.
    if (Clock::now() >= deadline) return pred();
    IterateOnce();
  }
  return true;
}

void RunFor(std::chrono::milliseconds duration) {
  auto deadline = Clock::now() + duration;
  while (Clock::now() < deadline) IterateOnce();
}

std::vector<GtkWindow*> VisibleWindowsTitled(const std::string& title) {
  std::vector<GtkWindow*> found;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* t = toplevels; t; t = t->next) {
    GtkWindow* window = GTK_WINDOW(t->data);
    const gchar* own = gtk_window_get_title(window);
    // A window without a title never matches, not even "". The pointers found hold no reference,
    // so they last only as long as their windows.
    if (gtk_widget_get_visible(GTK_WIDGET(window)) && own && title == own) found.push_back(window);
  }
  g_list_free(toplevels);
  return found;
}

void AnswerWhenShown(const std::string& title, std::function<void(GtkWindow*)> answer) {
  auto* pending = new PendingAnswer{title, std::move(answer)};
  // Must be scheduled before the call that opens a blocking dialog, as nothing after that call
  // runs until the dialog is answered.
  pending->source = g_timeout_add(20, PollAnswer, pending);
  Pending().push_back(pending);
}

void ForgetPendingAnswers() {
  for (PendingAnswer* pending : Pending()) {
    // The source goes first; a later poll would otherwise read the deleted object. Answers already
    // given have left the list, so their ended sources are not removed again.
    g_source_remove(pending->source);
    delete pending;
  }
  Pending().clear();
}

std::vector<std::string> LabelTexts(GtkWidget* widget) {
  std::vector<std::string> texts;
  CollectLabels(widget, texts);
  return texts;
}

std::string TextViewText(GtkWidget* view) {
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
  GtkTextIter start;
  GtkTextIter end;
  gtk_text_buffer_get_bounds(buffer, &start, &end);
  // TRUE includes text hidden by tags. The result is a new string that must be freed.
  gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, TRUE);
  std::string result = text;
  g_free(text);
  return result;
}

GtkWidget* FindWidget(GtkWidget* widget, const std::function<bool(GtkWidget*)>& match) {
  // The widget is tested before its children, so an outer match wins over an inner one.
  if (match(widget)) return widget;
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GtkWidget* found = nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* c = children; c && !found; c = c->next)
    found = FindWidget(GTK_WIDGET(c->data), match);
  g_list_free(children);
  return found;
}

GtkWidget* FindWidgetOfType(GtkWidget* widget, GType type) {
  // Widgets of derived types match too.
  return FindWidget(widget, [type](GtkWidget* w) { return G_TYPE_CHECK_INSTANCE_TYPE(w, type); });
}

GtkWidget* FindButton(GtkWidget* widget, const std::string& label) {
  return FindWidget(widget,
                    [&](GtkWidget* w) { return GTK_IS_BUTTON(w) && ButtonText(w) == label; });
}

void PressButton(GtkWindow* dialog, const std::string& label) {
  if (GTK_IS_FILE_CHOOSER(dialog)) SettleFileChooser(dialog);
  GtkWidget* button = FindButton(GTK_WIDGET(dialog), label);
  if (button) {
    // The handler may destroy the dialog, so nothing touches it afterwards.
    gtk_button_clicked(GTK_BUTTON(button));
    return;
  }
  ADD_FAILURE() << "no button " << label;
  // Cancelling ends the dialog's loop, so a missing button does not leave the test stuck in it.
  gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
}

void SendKey(GtkWidget* window, guint keyval, GdkModifierType state) {
  GtkWidget* toplevel = gtk_widget_get_toplevel(window);
  // A toplevel has no GdkWindow to name in the event before it is realized.
  if (!gtk_widget_get_realized(toplevel)) gtk_widget_realize(toplevel);
  GdkWindow* target = gtk_widget_get_window(toplevel);
  SendKeyEvent(target, GDK_KEY_PRESS, keyval, state);
  SendKeyEvent(target, GDK_KEY_RELEASE, keyval, state);
}

TempDir::TempDir() {
  gchar* made = g_dir_make_tmp("vimelo-test-XXXXXX", nullptr);
  // On failure the path stays empty and the destructor removes nothing. The closing slash lets
  // operator/ simply append: "/tmp/x/" and "a.jpg" give "/tmp/x/a.jpg".
  if (made) path_ = std::string(made) + "/";
  g_free(made);
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload reports failures without throwing, which a destructor must not do.
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFileBytes(const std::string& path) {
  // A file that cannot be opened reads as "", just like an empty one.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void RequestClose(GtkWindow* window) {
  // The window must be realized, or it has no X window to name.
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window));
  Display* display = GDK_WINDOW_XDISPLAY(gdk_window);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = GDK_WINDOW_XID(gdk_window);
  event.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = CurrentTime;
  event.xclient.data.l[1] = 2;  // a request from a pager or task bar, as the user's own
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  // Pushes the request out of Xlib's buffer. The close itself comes later, through the main loop.
  XFlush(display);
}
