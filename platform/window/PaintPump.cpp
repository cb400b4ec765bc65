#include "platform/window/PaintPump.h"

namespace {
void (*g_paintPump)() = nullptr;
void (*g_busyPump)(HWND) = nullptr;
// A paint handler that itself looks at Esc gets no second round.
bool g_paintPumping = false;
}  // namespace

void ui::SetPaintPump(void (*pump)()) { g_paintPump = pump; }

void ui::PaintPendingWindows() {
  if (g_paintPump == nullptr || g_paintPumping) return;
  struct Pumping {
    Pumping() { g_paintPumping = true; }
    ~Pumping() { g_paintPumping = false; }
  } pumping;
  g_paintPump();
}

void ui::SetBusyPump(void (*pump)(HWND)) { g_busyPump = pump; }

void ui::PumpBusyWindows(HWND inputWindow) {
  if (g_busyPump != nullptr) g_busyPump(inputWindow);
}
