// Alarm zones by mouse: a new zone dragged with the alarm-zone tool and
// named in its dialog, zones moved, resized and deleted with the select
// tools, and what the listeners of the tool hear about it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/DialogTemplate.h"
#include "plot/tests/PlotToolsTestSupport.h"
#include "plot/tools/AlarmZoneTool.h"
#include "plot/tools/AlarmZonesSubject.h"
#include "plot/tools/FreeMarkAreaPlotTool.h"

namespace {

using plottest::ToolWindowTest;

// Turns each callback into one line of text, so a test can check order, count and zone numbers by
// comparing a single vector.
struct Recorder : AlarmZonesListener {
  void AlarmZoneAdded(int zone) override { heard.push_back("added " + std::to_string(zone)); }
  void AlarmZoneUpdated(int zone) override { heard.push_back("updated " + std::to_string(zone)); }
  void AlarmZoneRemoved(int zone) override {
    heard.push_back("removed " + std::to_string(zone) + (zones ? " of " + std::to_string(zones()) : ""));
  }
  std::vector<std::string> heard;
  // Asked from inside AlarmZoneRemoved, so the logged count is the one at the moment of the call.
  // While it is empty the entry is just "removed 1"; once set, the entry reads like "removed 2 of
  // 2".
  std::function<int()> zones;
};

TEST(AlarmZonesSubjectTest, AListenerAddedTwiceHearsOnceAndEitherSideMayGoFirst) {
  auto subject = std::make_unique<AlarmZonesSubject>();
  Recorder a, b;
  subject->AddListener(&a);
  subject->AddListener(&a);
  subject->AddListener(&b);
  EXPECT_EQ(subject->ListenerCount(), 2);
  subject->AlarmZoneAdded(3);
  subject->AlarmZoneUpdated(4);
  EXPECT_EQ(a.heard, (std::vector<std::string>{"added 3", "updated 4"}));
  EXPECT_EQ(b.heard, a.heard);
  {
    // Never removed by hand: leaving the scope has to unregister it, which the count falling from
    // 3 back to 2 shows.
    Recorder gone;
    subject->AddListener(&gone);
    EXPECT_EQ(subject->ListenerCount(), 3);
  }
  EXPECT_EQ(subject->ListenerCount(), 2) << "a destroyed listener leaves the subject";
  subject->RemoveListener(&b);
  subject->AlarmZoneRemoved(1);
  EXPECT_EQ(b.heard.size(), 2u);
  EXPECT_EQ(a.heard.back(), "removed 1");
  subject.reset();
  // a's destructor must not reach the destroyed subject (checked by ASan
  // builds and by not crashing here).
}

class AlarmZoneToolTest : public ToolWindowTest {
protected:
  void SetUp() override {
    ToolWindowTest::SetUp();
    // The name dialog's layout is the library's own: the program registers
    // no other, so the tests use that one.
    const ui::DialogTemplate* t = ui::DialogTemplates::Find(AlarmZoneNameDlg::IDD);
    ASSERT_NE(t, nullptr) << "no layout for the alarm zone's name dialog";
    EXPECT_EQ(t->caption, CString("Enter name"));
    std::vector<UINT> ids;
    for (const ui::ControlTemplate& c : t->controls) ids.push_back(c.id);
    for (const UINT id : {12120u, 12703u, UINT(IDOK), UINT(IDCANCEL)})
      EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << "control " << id;
    // Registered twice on purpose: a tool that kept duplicates would log every event twice and
    // fail the exact comparisons of recorder.heard.
    AlarmZoneTool::Instance()->AddListener(&recorder);
    AlarmZoneTool::Instance()->AddListener(&recorder);
    recorder.zones = [this] { return plot->GetNumAlarmZones(); };
  }
  void TearDown() override {
    AlarmZoneTool::Instance()->RemoveListener(&recorder);
    ToolWindowTest::TearDown();
  }
  // A zone from (x0, y0) to (x1, y1) in data coordinates.
  int AddZone(double x0, double y0, double x1, double y1) {
    const int n = plot->AddAlarmZone(nullptr);
    // The location is given as left, width, top, height, with y naming the upper edge and the
    // height reaching down from it. AddZone(20, 20, 60, 60) therefore passes 20, 40, 60, 40.
    plot->SetAlarmZoneLocation(n, x0, x1 - x0, y1, y1 - y0);
    return n;
  }
  // Takes the corners as AddZone does and converts back: the right edge is x + width, the bottom
  // edge y - height.
  void ExpectZone(int n, double x0, double y0, double x1, double y1, double tolerance) {
    double x, width, y, height;
    plot->GetAlarmZoneLocation(n, x, width, y, height);
    EXPECT_NEAR(x, x0, tolerance);
    EXPECT_NEAR(x + width, x1, tolerance);
    EXPECT_NEAR(y, y1, tolerance);
    EXPECT_NEAR(y - height, y0, tolerance);
  }

  Recorder recorder;
};

TEST_F(AlarmZoneToolTest, DraggingMakesANamedZoneAndEveryListenerHearsItOnce) {
  Use(AlarmZoneTool::Instance());
  EXPECT_EQ(OvPlot::GetToolInstance("AlarmZoneTool"), AlarmZoneTool::Instance());
  // Starts at -1 so that a dialog that never opened cannot be mistaken for one that saw 0 zones.
  int zonesWhileAsked = -1;
  // The answer must be scripted before the drag, because the modal dialog opens during Drag and
  // the test gets control back only after it has closed.
  m_driver.ScriptModal(AlarmZoneNameDlg::IDD, [&](CDialog& d) {
    zonesWhileAsked = plot->GetNumAlarmZones();
    m_driver.ReplaceText(d, 12120, "Too hot");
    m_driver.Click(d, IDOK);
  });
  // Drawn from lower right to upper left.
  const CPoint from = Pixel(60, 20), to = Pixel(20, 70);
  // Each end of the drag supplies one left or right and one top or bottom edge: the upper left end
  // gives x0 and y1, the lower right end x1 and y0. Reading them back from the pixels keeps the
  // rounding to whole pixels out of the comparison.
  double x0, y1, x1, y0;
  ASSERT_TRUE(plot->GetCoord(to, x0, y1));
  ASSERT_TRUE(plot->GetCoord(from, x1, y0));
  Drag(from, to);
  // The zone comes into being only after the name is accepted, so none exists while the dialog is
  // up.
  EXPECT_EQ(zonesWhileAsked, 0);
  ASSERT_EQ(plot->GetNumAlarmZones(), 1);
  ExpectZone(1, x0, y0, x1, y1, 1e-4);  // the control keeps floats
  EXPECT_EQ(plot->GetAlarmZoneText(1), CString("Too hot"));
  EXPECT_EQ(recorder.heard, (std::vector<std::string>{"added 1"})) << "connected twice, told once";
}

TEST_F(AlarmZoneToolTest, ACancelledNameAddsNothingAndTellsNobody) {
  Use(AlarmZoneTool::Instance());
  m_driver.ScriptModal(AlarmZoneNameDlg::IDD, [&](CDialog& d) { m_driver.Click(d, IDCANCEL); });
  Drag(Pixel(20, 20), Pixel(60, 70));
  EXPECT_EQ(plot->GetNumAlarmZones(), 0);
  EXPECT_TRUE(recorder.heard.empty());
}

TEST_F(AlarmZoneToolTest, APressNearACornerResizesAndAtTheCentreMoves) {
  const int n = AddZone(20, 20, 60, 60);
  Use(FreeMarkAreaPlotTool::OldToolInstance());
  const CPoint topLeft = Pixel(20, 60);
  // Pixel y grows downwards, so this point lies 3 pixels inside the zone, close enough to count as
  // its corner.
  m_driver.PressMouse(*view, topLeft + CPoint(3, 3));
  EXPECT_EQ(FreeMarkAreaPlotTool::OldToolInstance()->GetSelectedZone(), n);
  EXPECT_EQ(FreeMarkAreaPlotTool::OldToolInstance()->GetHitCode(), SelectTool::HitTopLeft);
  double sx, sy, ex, ey;
  const CPoint end = Pixel(10, 80) + CPoint(3, 3);
  ASSERT_TRUE(plot->GetCoord(topLeft + CPoint(3, 3), sx, sy));
  ASSERT_TRUE(plot->GetCoord(end, ex, ey));
  m_driver.DragMouse(*view, end);
  m_driver.ReleaseMouse(*view, end);
  // The corner moves by the distance dragged and does not jump to the mouse. Here the left edge
  // goes from 20 to about 10 and the top from 60 to about 80, while the right and bottom edges
  // stay. The one "updated 1" below stands for the whole drag.
  ExpectZone(n, 20 + (ex - sx), 20, 60, 60 + (ey - sy), 1e-4);
  EXPECT_EQ(recorder.heard, (std::vector<std::string>{"updated 1"}));

  // The centre moves the whole zone.
  double x, width, y, height;
  plot->GetAlarmZoneLocation(n, x, width, y, height);
  // y is the top edge, so the centre lies half a height below it, at about (35, 50) after the
  // resize.
  const CPoint centre = Pixel(x + width / 2, y - height / 2);
  m_driver.PressMouse(*view, centre);
  EXPECT_EQ(FreeMarkAreaPlotTool::OldToolInstance()->GetHitCode(), SelectTool::HitMove);
  m_driver.ReleaseMouse(*view, centre);
  EXPECT_EQ(recorder.heard.size(), 1u) << "a release at the press changes nothing";
}

TEST_F(AlarmZoneToolTest, AZoneCutByTheVisibleRangeHasNoCornerWhereItIsCut) {
  AddZone(-30, 20, 40, 60);  // its left part lies left of x = 0
  Use(FreeMarkAreaPlotTool::OldToolInstance());
  // Where the top edge meets the border of the visible range it looks like a corner, but the real
  // one is at x = -30, so a press here has to move the zone.
  const CPoint clippedTopLeft = Pixel(0, 60);
  m_driver.PressMouse(*view, clippedTopLeft + CPoint(2, 2));
  EXPECT_EQ(FreeMarkAreaPlotTool::OldToolInstance()->GetHitCode(), SelectTool::HitMove);
  m_driver.ReleaseMouse(*view, clippedTopLeft + CPoint(2, 2));
}

TEST_F(AlarmZoneToolTest, DeleteRemovesTheSelectedZoneAfterTellingTheListeners) {
  AddZone(20, 20, 40, 40);
  const int second = AddZone(60, 60, 80, 80);
  Use(FreeMarkAreaPlotTool::OldToolInstance());
  m_driver.KeyDown(*view, 46);
  EXPECT_EQ(plot->GetNumAlarmZones(), 2) << "no zone selected";
  const CPoint inside = Pixel(70, 70);
  m_driver.PressMouse(*view, inside);
  m_driver.ReleaseMouse(*view, inside);
  m_driver.KeyDown(*view, 46);
  EXPECT_EQ(plot->GetNumAlarmZones(), 1);
  // The count of 2 shows that listeners are told while the zone still exists.
  EXPECT_EQ(recorder.heard, (std::vector<std::string>{"removed " + std::to_string(second) + " of 2"}));
  EXPECT_EQ(FreeMarkAreaPlotTool::OldToolInstance()->GetSelectedZone(), -1);
  // A press outside every zone deselects.
  m_driver.PressMouse(*view, Pixel(30, 30));
  m_driver.ReleaseMouse(*view, Pixel(30, 30));
  // The press at (30, 30) selected the remaining zone first; without it the selection would still
  // be -1 from the deletion and this check would prove nothing.
  m_driver.PressMouse(*view, Pixel(50, 90));
  EXPECT_EQ(FreeMarkAreaPlotTool::OldToolInstance()->GetSelectedZone(), -1);
  m_driver.ReleaseMouse(*view, Pixel(50, 90));
}

TEST_F(AlarmZoneToolTest, TheSelectionOfAnotherPlotDeletesNothingHere) {
  AddZone(20, 20, 40, 40);
  Use(FreeMarkAreaPlotTool::OldToolInstance());
  CWnd parent;
  plottest::GridPointsInfo other;  // owns its plot, and goes before the parent
  ASSERT_TRUE(parent.Create(nullptr, "Other", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  auto* otherPlot = dynamic_cast<Plot2D*>(other.CreatePlot(&parent, CRect(0, 0, 400, 300), 1));
  ASSERT_NE(otherPlot, nullptr);
  // The first zone of this plot gets the same number as the one in the fixture's plot, so
  // comparing numbers alone would delete the wrong zone.
  const int n = otherPlot->AddAlarmZone(nullptr);
  otherPlot->SetAlarmZoneLocation(n, 20, 20, 40, 20);
  CPoint inside;
  ASSERT_TRUE(otherPlot->GetPixel(30, 30, inside));
  PlotToolControl::Instance()->MouseDown(&other, 1, 0, inside, nullptr);
  PlotToolControl::Instance()->MouseUp(&other, 1, 0, inside, nullptr);
  ASSERT_EQ(FreeMarkAreaPlotTool::OldToolInstance()->GetSelectedZone(), n);
  m_driver.KeyDown(*view, 46);
  EXPECT_EQ(plot->GetNumAlarmZones(), 1) << "zone 1 of this plot was never selected";
  EXPECT_TRUE(recorder.heard.empty());
}

TEST_F(AlarmZoneToolTest, WithTheAlarmZoneToolDisabledZonesAreNotEdited) {
  const int n = AddZone(20, 20, 60, 60);
  AlarmZoneTool::Instance()->Enable(false);
  Use(FreeMarkAreaPlotTool::OldToolInstance());
  m_driver.PressMouse(*view, Pixel(40, 40));
  m_driver.DragMouse(*view, Pixel(50, 50));
  m_driver.ReleaseMouse(*view, Pixel(50, 50));
  m_driver.KeyDown(*view, 46);
  // The tool instance is shared between tests, so it has to be enabled again before this one ends.
  AlarmZoneTool::Instance()->Enable(true);
  // The tolerance can be tighter than after a drag, since these edges never went through pixels
  // and whole numbers like 20 and 60 are exact as floats.
  ExpectZone(n, 20, 20, 60, 60, 1e-9);
  EXPECT_TRUE(recorder.heard.empty());
}

}  // namespace
