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

}  // namespace
