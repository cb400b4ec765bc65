#pragma once
// The desktop's own dialogs as the screen tests find them (GTK's widgets,
// not the models'): only the backend's tests include it.
#include <gtk/gtk.h>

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
