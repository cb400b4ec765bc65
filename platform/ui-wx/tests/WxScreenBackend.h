#pragma once
// The screen tests' start of the backend: once per test process (the
// toolkit starts once), and only with an X display to show windows on.
#include <gtk/gtk.h>

#include <cstdlib>
#include <string>

#include "platform/ui-wx/WxBackend.h"

// False, with the reason in why, when the tests must skip.
inline bool WxScreenBackendStarted(std::string& why) {
  static std::string failure;
  static const bool started = [] {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
      failure = "no X display (CI runs these under xvfb-run)";
      return false;
    }
    return ui::wx::InstallBackend(failure);
  }();
  why = failure;
  return started;
}

// The desktop's message box on the screen (the last one mapped), for a
// test that answers it as the desktop does; null while none shows.
inline GtkWidget* ShownMessageDialog() {
  GList* tops = gtk_window_list_toplevels();
  GtkWidget* found = nullptr;
  for (GList* t = tops; t != nullptr; t = t->next)
    if (GTK_IS_MESSAGE_DIALOG(t->data) && gtk_widget_get_mapped(GTK_WIDGET(t->data))) found = GTK_WIDGET(t->data);
  g_list_free(tops);
  return found;
}
