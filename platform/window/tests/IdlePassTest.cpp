// The loop's update pass when one of its handlers turns the loop (a wait
// for the web engine's answer does): the pass under way is not started
// again inside itself, where each new pass would wait and start another;
// a modal dialog shown meanwhile still gets its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/window/CWnd.h"
#include "platform/window/UiContext.h"

namespace {

class IdlePassWindow : public CWnd {
public:
  int passes = 0, depth = 0, deepest = 0, kicks = 0;
  // What the window's handler does during its pass.
  std::function<void()> during;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_KICKIDLE) {
      ++kicks;
      return 0;
    }
    if (message != WM_IDLEUPDATECMDUI) return CWnd::WindowProc(message, wParam, lParam);
    ++passes;
    deepest = std::max(deepest, ++depth);
    if (during) during();
    --depth;
    return 0;
  }
};

TEST(IdlePass, AHandlerThatTurnsTheLoopIsNotPassedAgainInsideItsPass) {
  IdlePassWindow window, dialog;
  ASSERT_TRUE(window.Create(nullptr, "main", WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
  ASSERT_TRUE(dialog.Create(nullptr, "dialog", WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0));
  ui::Context& context = ui::Context::Get();

  // The loop turning inside the handler runs its idle pass; a bound keeps a
  // pass that does start again from going on for ever.
  window.during = [&] {
    if (window.depth < 4) context.RunIdle();
  };
  context.RunIdle();
  EXPECT_EQ(window.passes, 1);
  EXPECT_EQ(window.deepest, 1);

  // A modal dialog shown from the handler runs its own loop, whose pass
  // reaches it; the pass under way is not started again under it either.
  window.passes = window.deepest = 0;
  window.during = [&] {
    context.PushModal(dialog.GetSafeHwnd());
    context.RunIdle();
    context.RunIdle();
    context.PopModal(dialog.GetSafeHwnd());
    if (window.depth < 4) context.RunIdle();
  };
  context.RunIdle();
  EXPECT_EQ(dialog.kicks, 2);
  EXPECT_EQ(window.passes, 1);

  // The pass after the one under way runs as always.
  window.during = nullptr;
  context.RunIdle();
  EXPECT_EQ(window.passes, 2);
  dialog.DestroyWindow();
  window.DestroyWindow();
}

}  // namespace
