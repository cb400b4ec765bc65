// The GTK file chooser taken down while something still holds it (a
// folder loading on a busy machine): its pending timers ran first, so none
// fires later on its file list, which its destruction took away (a burst
// of Gtk-CRITICAL lines from the chooser's name-entry timer). Skips
// without a display.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/ui-wx/WxCommonDialogs.h"
#include "platform/ui-wx/tests/WxScreenBackend.h"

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

// A Save chooser with the plot picture filters: the name given follows the
// filter the user picks, a filter of every file keeps it, and a name
// typed without an extension gets the filter's.
TEST(WxScreenFileChooser, TheNameOfASaveChooserFollowsTheChosenFilter) {
  std::string why;
  if (!WxScreenBackendStarted(why)) GTEST_SKIP() << why;
  GtkWidget* dialog = gtk_file_chooser_dialog_new("Save Scores As", nullptr, GTK_FILE_CHOOSER_ACTION_SAVE, "_Cancel",
                                                  GTK_RESPONSE_CANCEL, "_Save", GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  const std::string wildcard = ui::wx::FileDialogWildcard(
      {{"Enhanced Metafile (*.emf)", "*.emf"}, {"PNG (*.png)", "*.png"}, {"Jpeg (*.jpg)", "*.jpg;*.jpeg"},
       {"All Files (*.*)", "*.*"}});
  std::vector<GtkFileFilter*> filters;
  for (const char* pattern : {"*.emf", "*.png", "*.jpg", "*"}) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_add_pattern(filter, pattern);
    gtk_file_chooser_add_filter(chooser, filter);
    filters.push_back(filter);
  }
  int owner = 0;
  ui::wx::MakeNameFollowFilter(dialog, wildcard, &owner);
  gtk_file_chooser_set_current_name(chooser, "Scores.emf");
  auto name = [&] {
    gchar* text = gtk_file_chooser_get_current_name(chooser);
    const std::string shown = text != nullptr ? text : "";
    g_free(text);
    return shown;
  };
  const struct {
    std::size_t filter;
    const char* typed;  // null: the name as it stands
    const char* expected;
  } cases[] = {{1, nullptr, "Scores.png"}, {2, nullptr, "Scores.jpg"}, {3, nullptr, "Scores.jpg"},
               {1, "Scores 2", "Scores 2.png"}, {0, "x.svg", "x.emf"}, {1, ".hidden", ".hidden.png"}};
  for (const auto& c : cases) {
    if (c.typed != nullptr) gtk_file_chooser_set_current_name(chooser, c.typed);
    gtk_file_chooser_set_filter(chooser, filters[c.filter]);
    EXPECT_EQ(name(), c.expected) << "filter " << c.filter << ", typed " << (c.typed ? c.typed : "(none)");
  }
  // Let go by its owner: a filter chosen afterwards leaves the name.
  g_signal_handlers_disconnect_matched(dialog, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, &owner);
  gtk_file_chooser_set_filter(chooser, filters[0]);
  EXPECT_EQ(name(), ".hidden.png");
  ui::wx::FinishFileChooserTimers(dialog);
  gtk_widget_destroy(dialog);
}

}  // namespace
