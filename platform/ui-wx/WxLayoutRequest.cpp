#include "platform/ui-wx/WxLayoutRequest.h"

#include <gtk/gtk.h>
#include <wx/weakref.h>
#include <wx/window.h>

namespace ui::wx {

namespace {

// The allocation GTK gives a widget it has not sized yet.
bool LeftUnplaced(GtkWidget* widget) {
  GtkAllocation a;
  gtk_widget_get_allocation(widget, &a);
  return a.x == -1 && a.y == -1 && a.width == 1 && a.height == 1;
}

// A shown widget below, shown in turn, that was never placed.
bool HoldsLeftOver(GtkWidget* widget) {
  if (!GTK_IS_CONTAINER(widget)) return false;
  bool found = false;
  gtk_container_forall(
      GTK_CONTAINER(widget),
      [](GtkWidget* child, gpointer out) {
        bool& f = *static_cast<bool*>(out);
        if (f || !gtk_widget_get_visible(child) || !gtk_widget_get_child_visible(child)) return;
        // A scrolled window keeps the scrollbars its policy hides unplaced.
        if (GTK_IS_SCROLLBAR(child)) return;
        f = LeftUnplaced(child) || HoldsLeftOver(child);
      },
      &found);
  return found;
}

void RequestLayoutThroughStaleMarks(GtkWidget* widget) {
  // A measure clears the widget's mark; a container measures only what it
  // must, so each one on the way up is asked for its own size.
  for (GtkWidget* w = widget; w != nullptr; w = gtk_widget_get_parent(w)) {
    GtkRequisition size;
    gtk_widget_get_preferred_size(w, &size, nullptr);
  }
  gtk_widget_queue_resize(widget);
}

struct Watch {
  wxWeakRef<wxWindow> window;
  GdkFrameClock* clock = nullptr;
  gulong handler = 0;
};

void AfterPaint(GdkFrameClock*, gpointer data) {
  auto* watch = static_cast<Watch*>(data);
  g_signal_handler_disconnect(watch->clock, watch->handler);  // frees watch
}

void CheckAndFree(gpointer data, GClosure*) {
  auto* watch = static_cast<Watch*>(data);
  if (wxWindow* window = watch->window.get()) {
    GtkWidget* widget = window->GetHandle();
    if (widget != nullptr && gtk_widget_get_mapped(widget) && !LeftUnplaced(widget) && HoldsLeftOver(widget))
      RequestLayoutThroughStaleMarks(widget);
  }
  delete watch;
}

}  // namespace

void PlaceLeftOverWidgetsAfterNextFrame(wxWindow& window) {
  GtkWidget* widget = window.GetHandle();
  GdkFrameClock* clock = widget != nullptr ? gtk_widget_get_frame_clock(widget) : nullptr;
  if (clock == nullptr) return;
  auto* watch = new Watch;
  watch->window = &window;
  watch->clock = clock;
  // The check runs as the one-shot handler goes (its data's destroy
  // notification), after the frame's layout and paint.
  watch->handler = g_signal_connect_data(clock, "after-paint", G_CALLBACK(&AfterPaint), watch, &CheckAndFree,
                                         GConnectFlags(0));
  // A lost request asks for no frame: one is asked for here.
  gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_AFTER_PAINT);
}

}  // namespace ui::wx
