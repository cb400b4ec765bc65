// Plot and list windows opened, drawn and closed again and again over one
// project, without a screen (the 3D plots drawn off screen): a window that
// is closed gives back what it took, so the heap after many rounds is where
// the first rounds left it. The test run takes a small project (2,000 rows,
// 12 rounds); bench/window_memory.sh sets OZ_WINDOW_MEMORY_ROWS and
// OZ_WINDOW_MEMORY_ROUNDS for a large one (100,000 rows and 20 rounds).
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/plotviews/OpenSeriesWindow.h"
#include "app/plotviews/OzmiraPlotView.h"
#include "app/plotviews/plot3d/OzmiraPlot3DView.h"
#include "app/lists/OzmiraListView.h"
#include "app/shell/mainframe/commands/PlotCommands.h"
#include "app/shell/mainframe/commands/ViewCommands.h"
#include "app/tests/automation/ServerHeapPhases.h"
#include "app/tests/shell/plotviews/PlotWindowFixture.h"
#include "glplot/tests/ViewTestSupport.h"

namespace {

int FromEnvironment(const char* name, int fallback) {
  const char* text = std::getenv(name);
  const int value = text != nullptr ? std::atoi(text) : 0;
  return value > 0 ? value : fallback;
}

// Observations o1..oN over six variables with three strong directions, and
// a PCA model of three components.
class ManyRowsProjectTest : public linnerudtest::WrittenProjectTest {
protected:
  void SetUp() override {
    ProjectFolderTest::SetUp();
    UseOffScreenGL();
    const int rows = FromEnvironment("OZ_WINDOW_MEMORY_ROWS", 2000);
    ASSERT_NO_FATAL_FAILURE(OpenWritten("rows.otp", [rows](NCProject& nc) { Fill(nc, rows); }));
  }

  static void Fill(NCProject& nc, int rows) {
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    unsigned state = 12345;
    const auto next = [&state] {
      state = state * 1103515245u + 12345u;
      return static_cast<float>((state >> 8) % 10000) / 10000.0f - 0.5f;
    };
    for (int i = 1; i <= rows; ++i) {
      ids.push_back({CString(("o" + std::to_string(i)).c_str())});
      const float a = next(), b = next(), c = next();
      values.push_back({a + 0.1f * next(), a - b + 0.1f * next(), b + 0.1f * next(), c + 0.1f * next(),
                        a + c + 0.1f * next(), 0.5f * b - c + 0.1f * next()});
    }
    auto parts = projecttest::Parts("Rows", {{"A", {}}, {"B", {}}, {"C", {}}, {"D", {}}, {"E", {}}, {"F", {}}},
                                    ids, values);
    projecttest::DataSetHold dataSet(nc.CreateDataset(parts.get(), false));
    ASSERT_NE(dataSet.Get(), nullptr);
    ASSERT_EQ(projecttest::SaveDefaultWorkset(nc, dataSet.Get(), ModelTypeE::PCA_X), 1);
    ASSERT_NO_FATAL_FAILURE(linnerudtest::FitComponents(nc, 1, 3));
    nc.SetActiveModel(1, false);
  }
};

class WindowMemoryTest : public plotwindowtest::PlotWindowTestOf<ManyRowsProjectTest> {
protected:
  // The plot and list windows open.
  std::vector<CMDIChildWnd*> ResultWindows() const {
    std::vector<CMDIChildWnd*> found;
    for (CMDIChildWnd* child : main->GetMDIChildren()) {
      CWnd* view = child->GetDlgItem(AFX_IDW_PANE_FIRST);
      if (dynamic_cast<OzmiraPlotView*>(view) != nullptr || dynamic_cast<OzmiraPlot3DView*>(view) != nullptr ||
          dynamic_cast<OzmiraListView*>(view) != nullptr)
        found.push_back(child);
    }
    return found;
  }
  // Closes them and lets the posted messages run.
  void CloseAll() {
    for (CMDIChildWnd* child : ResultWindows()) child->SendMessage(WM_CLOSE);
    driver.Idle();
    driver.ClearPeerLog();
  }
  // One round: the window opened, shown once, and closed.
  void Round(const std::function<void()>& open) {
    open();
    driver.Idle();
    // Drawn as a screen draws it: the 3D plots make their GL context and
    // their display lists only when they paint.
    for (CMDIChildWnd* child : ResultWindows()) driver.RenderPng(*child, PathOf("round.png"));
    CloseAll();
  }
};

struct WindowKind {
  const char* name;
  std::function<void(CMainFrame&)> open;
};

TEST_F(WindowMemoryTest, ClosedWindowsGiveBackWhatTheyTook) {
  const int rounds = FromEnvironment("OZ_WINDOW_MEMORY_ROUNDS", 12);
  const WindowKind kinds[] = {
      {"Scores 2D", [](CMainFrame&) { ShowCommandVectorPlot(32891); }},
      {"Distance to model", [](CMainFrame&) { ShowCommandVectorPlot(32879); }},
      {"Loadings", [](CMainFrame&) { PlotCommands::RunPlotCommand(PlotCommands::kLoadings); }},
      {"Scores 3D", [](CMainFrame&) { PlotCommands::RunPlotCommand(PlotCommands::kScores3D); }},
      {"Loadings 3D", [](CMainFrame&) { PlotCommands::RunPlotCommand(PlotCommands::kLoadings3D); }},
      {"Dataset list", [](CMainFrame& frame) { frame.SendMessage(WM_COMMAND, ViewCommands::kDataset, 0); }},
      {"Descriptive statistics",
       [](CMainFrame& frame) { frame.SendMessage(WM_COMMAND, ViewCommands::kDescriptiveStatistics, 0); }},
  };
  for (const WindowKind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const auto open = [&] { kind.open(*main); };
    // The first rounds fill what stays for the program's life (fonts,
    // settings read once, the allocator's own caches).
    for (int i = 0; i < 3; ++i) Round(open);
    ASSERT_TRUE(ResultWindows().empty()) << "a window stayed open";
    open();
    driver.Idle();
    ASSERT_EQ(1u, ResultWindows().size()) << "the window did not open";
    CloseAll();
    ::malloc_trim(0);
    const long long before = static_cast<long long>(automationtest::HeapInUse());
    for (int i = 0; i < rounds; ++i) Round(open);
    ::malloc_trim(0);
    const long long growth = static_cast<long long>(automationtest::HeapInUse()) - before;
    std::printf("%s: %d rounds, heap in use %+lld bytes (%+.0f a round)\n", kind.name, rounds, growth,
                double(growth) / rounds);
    // A window that kept its plot, its series or its rows would keep
    // more than this for each round. The 3D plots' first off-screen
    // contexts leave about 350 KB once, whatever the rows and the rounds.
    EXPECT_LE(growth, 1024 * 1024) << kind.name << " over " << rounds << " rounds";
  }
}

}  // namespace
