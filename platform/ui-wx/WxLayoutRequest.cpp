#include "platform/ui-wx/WxLayoutRequest.h"

#include <gtk/gtk.h>
#include <wx/window.h>

namespace ui::wx {

void RequestLayoutThroughStaleMarks(wxWindow& window) {
  GtkWidget* widget = window.GetHandle();
  if (widget == nullptr || !gtk_widget_get_visible(widget)) return;
  // A measure clears the widget's mark; a container measures only what it
  // must, so each one on the way up is asked for its own size.
  for (GtkWidget* w = widget; w != nullptr; w = gtk_widget_get_parent(w)) {
    GtkRequisition size;
    gtk_widget_get_preferred_size(w, &size, nullptr);
  }
  gtk_widget_queue_resize(widget);
}

}  // namespace ui::wx
