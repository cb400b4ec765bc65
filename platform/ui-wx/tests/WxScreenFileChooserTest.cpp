// The GTK file chooser taken down while something still holds it (a
// folder loading on a busy machine): its pending timers ran first, so none
// fires later on its file list, which its destruction took away (a burst
// of Gtk-CRITICAL lines from the chooser's name-entry timer). Skips
// without a display.
#include <gtest/gtest.h>
#include <glib/gstdio.h>
#include <gtk/gtk.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/ui-wx/WxCommonDialogs.h"
#include "platform/ui-wx/tests/WxScreenBackend.h"
#include "platform/window/CFileDialog.h"

namespace {

GtkWidget* ChooserTestFindWidget(GtkWidget* widget) {
  if (GTK_IS_FILE_CHOOSER_WIDGET(widget)) return widget;
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GtkWidget* found = nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* item = children; item != nullptr && found == nullptr; item = item->next)
    found = ChooserTestFindWidget(GTK_WIDGET(item->data));
  g_list_free(children);
  return found;
}

// The chooser's name-entry timer, or null when none is pending.
GSource* ChooserTestNameTimer(GtkWidget* chooser) {
  GSource* source = g_main_context_find_source_by_funcs_user_data(nullptr, &g_timeout_funcs, chooser);
  const char* name = source != nullptr ? g_source_get_name(source) : nullptr;
  return name != nullptr && std::strcmp(name, "[gtk+] location_changed_timeout_cb") == 0 ? source : nullptr;
}

void ChooserTestCountCritical(const gchar*, GLogLevelFlags, const gchar* message, gpointer counted) {
  ++*static_cast<int*>(counted);
  ADD_FAILURE() << message;
}

TEST(WxScreenFileChooser, ATakenDownChooserLeavesNoTimerToRunOnItsFileList) {
  std::string why;
  if (!WxScreenBackendStarted(why)) GTEST_SKIP() << why;
  GtkWidget* dialog = gtk_file_chooser_dialog_new("Save List As", nullptr, GTK_FILE_CHOOSER_ACTION_SAVE, "_Cancel",
                                                  GTK_RESPONSE_CANCEL, "_Save", GTK_RESPONSE_ACCEPT, nullptr);
  GtkWidget* chooser = ChooserTestFindWidget(dialog);
  ASSERT_NE(nullptr, chooser);
  // The name given as the program gives it starts the chooser's timer.
  gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), "iris.txt");
  ASSERT_NE(nullptr, ChooserTestNameTimer(chooser)) << "the name left no timer to test with";
  // What a folder still loading does: the chooser outlives its dialog.
  g_object_ref(chooser);

  ui::wx::FinishFileChooserTimers(dialog);
  EXPECT_EQ(nullptr, ChooserTestNameTimer(chooser));
  gchar* name = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(dialog));
  EXPECT_STREQ("iris.txt", name);
  g_free(name);

  int criticals = 0;
  const guint handler = g_log_set_handler("Gtk", GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING),
                                          ChooserTestCountCritical, &criticals);
  gtk_widget_destroy(dialog);
  // A timer left behind would run now, on the destroyed file list.
  while (GSource* left = ChooserTestNameTimer(chooser)) {
    g_source_ref(left);
    while (!g_source_is_destroyed(left)) g_main_context_iteration(nullptr, TRUE);
    g_source_unref(left);
  }
  g_object_unref(chooser);
  g_log_remove_handler("Gtk", handler);
  EXPECT_EQ(0, criticals);
}

// A dialog's own button texts reach the chooser's buttons: the accept
// button takes the model's text with "&" as its mnemonic, a literal "_"
// stays one, and a button without a text keeps the chooser's.
class ChooserTestDialog : public CFileDialog {
public:
  ChooserTestDialog() : CFileDialog(TRUE) {}
  void OnInitDone() override { SetControlText(IDOK, "&Pick_it"); }
};

TEST(WxScreenFileChooser, TheDialogsButtonTextsReplaceTheChoosers) {
  std::string why;
  if (!WxScreenBackendStarted(why)) GTEST_SKIP() << why;
  GtkWidget* dialog = gtk_file_chooser_dialog_new("Folder", nullptr, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Cancel",
                                                  GTK_RESPONSE_CANCEL, "_Open", GTK_RESPONSE_ACCEPT, nullptr);
  ChooserTestDialog model;
  model.OnInitDone();
  ui::wx::ApplyFileDialogButtonTexts(model, dialog);
  GtkWidget* accept = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  GtkWidget* cancel = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
  ASSERT_NE(nullptr, accept);
  EXPECT_STREQ("_Pick__it", gtk_button_get_label(GTK_BUTTON(accept)));
  EXPECT_TRUE(gtk_button_get_use_underline(GTK_BUTTON(accept)));
  EXPECT_STREQ("_Cancel", gtk_button_get_label(GTK_BUTTON(cancel)));
  gtk_widget_destroy(dialog);
}

// The save chooser's name follows the picked type: a name with one of the
// filters' extensions takes the new filter's first one (the report's
// "iris.mht" stayed under the HTML filter, a plot's "Scores.emf" under PNG);
// a name without an extension takes the filter's; one with an extension no
// filter offers stays as typed, and a filter of every file keeps the name.
TEST(WxScreenFileChooser, TheNameFollowsThePickedFilter) {
  std::string why;
  if (!WxScreenBackendStarted(why)) GTEST_SKIP() << why;
  EXPECT_EQ(ui::wx::FilterExtensions("*.htm;*.html"), (std::vector<std::string>{"htm", "html"}));
  EXPECT_TRUE(ui::wx::FilterExtensions("*.*").empty());
  GtkWidget* dialog = gtk_file_chooser_dialog_new("Save As", nullptr, GTK_FILE_CHOOSER_ACTION_SAVE, "_Cancel",
                                                  GTK_RESPONSE_CANCEL, "_Save", GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  const std::vector<std::vector<const char*>> patterns = {
      {"*.mht"}, {"*.htm", "*.html"}, {"*.emf"}, {"*.png"}, {"*.jpg", "*.jpeg"}, {"*"}};
  std::vector<GtkFileFilter*> filters;
  for (const auto& list : patterns) {
    GtkFileFilter* filter = gtk_file_filter_new();
    for (const char* pattern : list) gtk_file_filter_add_pattern(filter, pattern);
    gtk_file_chooser_add_filter(chooser, filter);
    filters.push_back(filter);
  }
  gtk_file_chooser_set_filter(chooser, filters[0]);
  const unsigned long handler = ui::wx::FollowFilterWithExtension(
      dialog, {{"mht"}, {"htm", "html"}, {"emf"}, {"png"}, {"jpg", "jpeg"}, {}});
  ASSERT_NE(0u, handler);
  const auto nameAfter = [&](const char* name, std::size_t picked) {
    // From another filter, so that the pick is a change.
    gtk_file_chooser_set_filter(chooser, filters[picked == 5 ? 4 : 5]);
    gtk_file_chooser_set_current_name(chooser, name);
    gtk_file_chooser_set_filter(chooser, filters[picked]);
    gchar* now = gtk_file_chooser_get_current_name(chooser);
    const std::string text = now != nullptr ? now : "";
    g_free(now);
    return text;
  };
  const struct {
    const char* typed;
    std::size_t filter;
    const char* expected;
  } cases[] = {{"iris.mht", 1, "iris.htm"},      {"iris.HTML", 0, "iris.mht"},
               {"iris.html", 1, "iris.html"},    {"notes.txt", 1, "notes.txt"},
               {"iris", 1, "iris.htm"},          {"Scores.emf", 3, "Scores.png"},
               {"Scores.png", 4, "Scores.jpg"},  {"Scores.jpeg", 4, "Scores.jpeg"},
               {"Scores 2", 3, "Scores 2.png"},  {".hidden", 3, ".hidden.png"},
               {"x.svg", 2, "x.svg"},            {"Scores.emf", 5, "Scores.emf"}};
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, nameAfter(c.typed, c.filter)) << c.typed << " under filter " << c.filter;
  g_signal_handler_disconnect(dialog, handler);
  ui::wx::FinishFileChooserTimers(dialog);
  gtk_widget_destroy(dialog);
}

// A path typed into the open chooser's location entry and Return pressed
// at once, before the chooser's timer after the last keystroke has run:
// the chooser answers Open with that file (Open stayed greyed out and the
// chooser open, the Return lost).
void ChooserTestRecordResponse(GtkDialog*, gint response, gpointer recorded) { *static_cast<gint*>(recorded) = response; }

TEST(WxScreenFileChooser, ReturnRightAfterATypedPathOpensIt) {
  std::string why;
  if (!WxScreenBackendStarted(why)) GTEST_SKIP() << why;
  gchar* folder = g_dir_make_tmp("oz-chooser-XXXXXX", nullptr);
  ASSERT_NE(nullptr, folder);
  const std::string path = std::string(folder) + "/iris.csv";
  ASSERT_TRUE(g_file_set_contents(path.c_str(), "a,b\n1,2\n", -1, nullptr));
  GtkWidget* dialog = gtk_file_chooser_dialog_new("Open", nullptr, GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel",
                                                  GTK_RESPONSE_CANCEL, "_Open", GTK_RESPONSE_ACCEPT, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  EXPECT_NE(0u, ui::wx::SettleTypedLocationOnReturn(dialog));
  gint response = GTK_RESPONSE_NONE;
  g_signal_connect(dialog, "response", G_CALLBACK(ChooserTestRecordResponse), &response);
  gtk_widget_show(dialog);
  gtk_widget_realize(dialog);
  ASSERT_NE(nullptr, gtk_widget_get_window(dialog));
  GtkWidget* chooser = ChooserTestFindWidget(dialog);
  ASSERT_NE(nullptr, chooser);
  // As the chooser does once its folder shows with nothing selected: Open
  // greyed out.
  g_signal_emit_by_name(chooser, "selection-changed");
  // What Ctrl+L and the typed path do: the location entry, focused,
  // holding the path, the chooser's timer pending.
  g_signal_emit_by_name(chooser, "location-popup", path.c_str());
  GtkWidget* entry = gtk_window_get_focus(GTK_WINDOW(dialog));
  ASSERT_TRUE(entry != nullptr && GTK_IS_ENTRY(entry));
  EXPECT_STREQ(path.c_str(), gtk_entry_get_text(GTK_ENTRY(entry)));
  // The key goes down the focus chain, which it needs realized (the
  // dialog is not yet mapped).
  gtk_widget_realize(entry);
  ASSERT_NE(nullptr, ChooserTestNameTimer(chooser)) << "the typed path left no timer to test with";
  GtkWidget* open = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  ASSERT_NE(nullptr, open);
  EXPECT_FALSE(gtk_widget_is_sensitive(open)) << "Open was sensitive before Return: nothing left to test";

  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  ASSERT_TRUE(gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gtk_widget_get_display(dialog)),
                                                GDK_KEY_Return, &keys, &count) &&
              count > 0);
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(dialog)));
  event->key.keyval = GDK_KEY_Return;
  event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
  event->key.group = static_cast<guint8>(keys[0].group);
  event->key.time = GDK_CURRENT_TIME;
  gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gtk_widget_get_display(dialog))));
  g_free(keys);
  gtk_widget_event(dialog, event);
  gdk_event_free(event);
  EXPECT_TRUE(gtk_widget_is_sensitive(open));
  // The chooser answers once it has looked the typed file up; the cap only
  // ends a run that never answers.
  bool capped = false;
  const guint cap = g_timeout_add_seconds(
      60, +[](gpointer flag) { *static_cast<bool*>(flag) = true; return G_SOURCE_REMOVE; }, &capped);
  while (response == GTK_RESPONSE_NONE && !capped) g_main_context_iteration(nullptr, TRUE);
  if (!capped) g_source_remove(cap);
  EXPECT_EQ(GTK_RESPONSE_ACCEPT, response);
  gchar* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
  EXPECT_STREQ(path.c_str(), chosen);
  g_free(chosen);
  ui::wx::FinishFileChooserTimers(dialog);
  gtk_widget_destroy(dialog);
  g_remove(path.c_str());
  g_rmdir(folder);
  g_free(folder);
}

}  // namespace
