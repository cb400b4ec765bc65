// The 3D plot view off screen: its settings file, picking, marking and tool
// tips through the plot's marking handler, and its pictures and copies.
#include <cairo.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <FTGL/ftgl.h>
#include <GL/glu.h>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <cairo.h>

#include "glplot/axes/Axis.h"
#include "glplot/axes/GLAxis3D.h"
#include "glplot/camera/Camera.h"
#include "glplot/fonts/FTHandler.h"
#include "glplot/fonts/FontInfo.h"
#include "glplot/plots/Plot3D.h"
#include "glplot/plots/Plot3DData.h"
#include "glplot/settings/ConfigObj.h"
#include "glplot/styles/InfoLabelFormatter.h"
#include "glplot/styles/StyleToStyleMapper.h"
#include "glplot/styles/OvLabel.h"
#include "glplot/styles/SymbolStyle.h"
#include "glplot/styles/SymbolStyleFactory.h"
#include "glplot/tests/ViewTestSupport.h"
#include "glplotviews/config/ConfigHandler.h"
#include "glplotviews/config/ConfigSettingsFile.h"
#include "glplotviews/pictures/CopyToClipboardDialog.h"
#include "glplotviews/pictures/PictureFormats.h"
#include "platform/window/BasicControls.h"
#include "glplotviews/view/GLPlot3DView.h"
#include "glplotviews/view/GLPlotMDIChildWnd.h"
#include "glplot/camera/ManipulatedFrame.h"
#include "platform/testing/ToolOutput.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/CToolTipCtrl.h"
#include "platform/window/Clipboard.h"
#include "platform/window/DropFiles.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"
#include "platform/window/headless/Driver.h"

using namespace OvPlot;
namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every call of the marking operations the view makes.
class RecordingMarking : public MarkingDataHandler {
public:
  struct Call {
    std::string what;
    int type = 0;
    std::vector<unsigned> points;
  };
  void MarkValues(MarkType type, const std::vector<unsigned>& points) override {
    calls.push_back({"mark", int(type), points});
    MarkingDataHandler::MarkValues(type, points);
  }
  void ClearHighlightedPoints() override {
    calls.push_back({"clear-highlight", 0, {}});
    MarkingDataHandler::ClearHighlightedPoints();
  }
  void ClearMarkedPoints(int index) override {
    calls.push_back({"clear-marked", index, {}});
    MarkingDataHandler::ClearMarkedPoints(index);
  }
  void HighlightPoint(unsigned point) override {
    calls.push_back({"highlight", 0, {point}});
    MarkingDataHandler::HighlightPoint(point);
  }
  std::vector<Call> calls;
};

class LongTipFormatter : public InfoLabelFormatter {
public:
  std::size_t length = 2000;
  std::string FormatIndexVector(const Plot3D&, const std::vector<unsigned>&) override {
    return std::string(length, 'x');
  }
};

// Remembers how the vector export was asked for.
class RecordingView : public GLPlot3DView {
public:
  mutable int vectorKind = -1;
  mutable bool vectorMany = false;
  bool recordOnly = false;
  using GLPlot3DView::CreateBitmap;

protected:
  bool SaveVectorPlot(const std::string& path, int kind, bool many) const override {
    vectorKind = kind;
    vectorMany = many;
    return recordOnly || GLPlot3DView::SaveVectorPlot(path, kind, many);
  }
};

// The axis font of the shipped plot settings: glyphs drawn as shapes,
// facing the viewer.
FontInfo SettingsAxisFont() {
  FontInfo font;
  font.name = "Arial";
  font.type = Polygonal;
  font.billboarded = true;
  font.size = 20;
  return font;
}

// The camera as the program places it, the whole cube and its texts in sight.
void ShowTheWholeCube(GLPlot3DView& view) {
  Camera* camera = view.GetCamera();
  camera->SetSceneCenter(Vector3D(0, 0, 0));
  camera->SetSceneRadius(2.0f);
  camera->SetPosition(Vector3D(2.5f, 3.0f, 5.0f));
  camera->LookAt(Vector3D(0, 0, 0));
  camera->ShowEntireScene();
}

class GLPlot3DViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    UseOffScreenGL();
    {
      CurrentBitmapGL probe(8, 8);
      if (!probe.Ok()) GTEST_SKIP() << "no off-screen GL: " << OvGL::LastError();
    }
    char pattern[] = "/tmp/ozplot3dviewXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
    setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (folder_ / "run").c_str(), 1);
    fs::create_directories(folder_ / "run");
    ::chmod((folder_ / "run").c_str(), 0700);
    ConfigHandler::SetDefaultFile((folder_ / "program" / ConfigHandler::kFileName).string());
  }
  void TearDown() override {
    ConfigHandler::SetDefaultFile(std::string());
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // A plot of the given points (one series) on the view's camera, with a
  // recording marking handler.
  // The axis texts are bitmap glyphs unless axisFont says otherwise.
  boost::shared_ptr<Plot3D> MakePlot(GLPlot3DView& view, const std::vector<Vector3D>& points,
                                     const FontInfo* axisFont = nullptr) {
    boost::shared_ptr<Series3DData> data(new Series3DData);
    data->AddSeries("Points");
    data->BeginUpdate();
    data->SetNumPoints(0, unsigned(points.size()));
    for (unsigned i = 0; i < points.size(); ++i) data->SetValue(0, i, points[i].x, points[i].y, points[i].z);
    data->EndUpdate();
    data->GetStyleIndex(0)->SetScale(0.05f);
    boost::shared_ptr<SeriesToStyleMapper> mapper(new SeriesToStyleMapper);
    mapper->SetData(data);
    marking_.reset(new RecordingMarking);
    mapper->SetMarkingHandler(marking_);
    boost::shared_ptr<Plot3D> plot(new Plot3D(view.GetCamera()));
    plot->SetData(data);
    plot->SetStyles(data);
    plot->SetDataToStyleMapper(mapper);
    mapper->SetLegend(plot->GetLegend());
    FontInfo font = plot->GetAxis()->GetFontInfo();
    font.type = Bitmap;
    font.size = 12;
    plot->GetAxis()->SetFontInfo(axisFont ? *axisFont : font);
    // The shipped settings' scale of the axis texts to the cube.
    if (axisFont) plot->GetAxis()->SetFontScaleFactor(0.00541196f);
    return plot;
  }
  static std::vector<Vector3D> Grid(unsigned n) {
    std::vector<Vector3D> points;
    for (unsigned i = 0; i < n; ++i) points.emplace_back(float(i % 10), float((i / 10) % 10), float(i / 100));
    return points;
  }
  void Open(GLPlot3DView& view, int width = 300, int height = 300) {
    ASSERT_TRUE(view.CreateEx(0, "", "", WS_CHILD, CRect(0, 0, width, height), nullptr, 1));
    view.SendMessage(WM_PAINT);
    ASSERT_TRUE(view.IsUpdateGLOK()) << "no off-screen GL: " << OvGL::LastError();
  }
  // Where a data point of the plot lands in the window.
  CPoint WindowPointOf(GLPlot3DView& view, unsigned index) {
    // Pick every pixel of a coarse grid and keep where index was hit.
    for (int y = 2; y < 300; y += 3)
      for (int x = 2; x < 300; x += 3) {
        std::vector<unsigned> hit;
        boost::signals2::scoped_connection c =
            view.PointsPicked.connect([&hit](MarkingDataHandler::MarkType, const std::vector<unsigned>& n) { hit = n; });
        view.Select(OvPointF(float(x), float(y)));
        if (std::find(hit.begin(), hit.end(), index) != hit.end()) return CPoint(x, y);
      }
    return CPoint(-1, -1);
  }

  ui::test::Driver driver_;
  fs::path folder_;
  boost::shared_ptr<RecordingMarking> marking_;
};

}  // namespace

// ---- settings file -----------------------------------------------------------------

TEST_F(GLPlot3DViewTest, FirstHandlerCopiesTheDefaultFileAndTheSecondDoesNot) {
  const fs::path program = folder_ / "program" / ConfigHandler::kFileName;
  fs::create_directories(program.parent_path());
  std::ofstream(program) << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<PlotSettings version=\"1.0\" />\n";
  const fs::path user = folder_ / "config" / "ozmira" / ConfigHandler::kFileName;
  ASSERT_FALSE(fs::exists(user));
  ConfigHandler first;
  EXPECT_EQ(first.GetFile(), user.string());
  EXPECT_EQ(ReadBytes(user), ReadBytes(program));
  std::ofstream(user) << "<PlotSettings mine=\"1\" />\n";
  ConfigHandler second;
  EXPECT_EQ(ReadBytes(user), "<PlotSettings mine=\"1\" />\n");
  ASSERT_TRUE(second.Load());
  ASSERT_TRUE(second.GetRootNode());
  EXPECT_EQ(second.GetRootNode()->GetAttribute("mine"), "1");

  // Restoring puts the program's file back; the document is not reloaded.
  EXPECT_TRUE(second.RestoreDefaultSettings());
  EXPECT_EQ(ReadBytes(user), ReadBytes(program));
  EXPECT_EQ(second.GetRootNode()->GetAttribute("mine"), "1");
  fs::remove(program);
  EXPECT_FALSE(second.RestoreDefaultSettings());
}

// The default file where the program finds it: beside the program or in
// its data folder, as the build tree and an installation have it (the
// install check runs this test from a copy in the installed bin folder).
// The first handler seeds the user's file with it and Restore puts it back.
TEST_F(GLPlot3DViewTest, TheProgramsOwnFolderShipsTheDefaultFileAndRestoreCopiesIt) {
  ConfigHandler::SetDefaultFile(std::string());
  const std::string source = ReadBytes(fs::path(OZ_TEST_DATA_DIR) / ".." / ".." / "data" / ConfigHandler::kFileName);
  ASSERT_FALSE(source.empty());
  const fs::path shipped = ConfigHandler::DefaultFile();
  EXPECT_EQ(ReadBytes(shipped), source) << shipped;
  const fs::path user = folder_ / "config" / "ozmira" / ConfigHandler::kFileName;
  ConfigHandler handler;
  EXPECT_EQ(ReadBytes(user), source) << "seeded by the first handler";
  std::ofstream(user) << "<PlotSettings mine=\"1\" />\n";
  EXPECT_TRUE(handler.RestoreDefaultSettings());
  EXPECT_EQ(ReadBytes(user), source);
  ASSERT_TRUE(handler.Load());
  EXPECT_TRUE(handler.GetRootNode()) << "the shipped file's root is PlotSettings";
}

TEST_F(GLPlot3DViewTest, TheShippedDefaultFileSeedsAViewThatLoadsIt) {
  ConfigHandler::SetDefaultFile(std::string(OZ_TEST_DATA_DIR) + "/../../data/glplotconfig.xml");
  GLPlot3DView view;
  Open(view);
  view.SetPlot(MakePlot(view, Grid(20)));
  view.SetConfigHandler(boost::shared_ptr<ConfigHandler>(new ConfigHandler));
  view.LoadPlotSettings();
  EXPECT_TRUE(driver_.MessageBoxes().empty());
  ASSERT_TRUE(view.GetConfigHandler()->GetRootNode());
  EXPECT_TRUE(view.GetConfigHandler()->GetRootNode()->HasChild("Camera"));
  EXPECT_TRUE(view.GetConfigHandler()->GetRootNode()->HasChild("Plot"));
}

TEST_F(GLPlot3DViewTest, TheSettingsFileOfThe2DViewIsTheSameUsersFile) {
  const fs::path user = folder_ / "config" / "ozmira" / ConfigHandler::kFileName;
  fs::create_directories(user.parent_path());
  std::ofstream(user) << "<Other />";
  ConfigSettingsFile file;
  EXPECT_EQ(file.GetFile(), user.string());
  ASSERT_TRUE(file.Load());
  EXPECT_FALSE(file.GetRootNode().IsValid());
  std::ofstream(user) << "<PlotSettings a=\"2\" />";
  ASSERT_TRUE(file.Load());
  EXPECT_EQ(file.GetRootNode().GetAttribute("a"), "2");
}

TEST_F(GLPlot3DViewTest, WithoutAnyFileTheHandlerStillNamesTheUsersFileAndLoadFails) {
  ConfigHandler handler;
  EXPECT_EQ(handler.GetFile(), (folder_ / "config" / "ozmira" / ConfigHandler::kFileName).string());
  EXPECT_FALSE(handler.Load());
  // An empty document gets its root in memory; saving writes it.
  ASSERT_TRUE(handler.GetRootNode());
  ASSERT_TRUE(handler.Save());
  ConfigHandler again;
  ASSERT_TRUE(again.Load());
  ASSERT_TRUE(again.GetRootNode());
  EXPECT_EQ(again.GetRootNode()->GetName(), "PlotSettings");
}

TEST_F(GLPlot3DViewTest, SavedDefaultsGiveTheNextViewTheSameCamera) {
  Vector3D saved;
  {
    GLPlot3DView view;
    Open(view);
    view.SetPlot(MakePlot(view, Grid(20)));
    view.SetConfigHandler(boost::shared_ptr<ConfigHandler>(new ConfigHandler));
    view.GetCamera()->SetPosition(Vector3D(1.5f, -2.0f, 7.25f));
    saved = view.GetCamera()->Position();
    view.OnSavePlotSettings();
    EXPECT_TRUE(driver_.MessageBoxes().empty());
  }
  const std::string file = ReadBytes(folder_ / "config" / "ozmira" / ConfigHandler::kFileName);
  EXPECT_NE(file.find("<PlotSettings"), std::string::npos);
  EXPECT_NE(file.find("<Camera"), std::string::npos);
  EXPECT_NE(file.find("<Plot"), std::string::npos);
  // Nothing but the file itself is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "config" / "ozmira"), fs::directory_iterator()), 1);

  GLPlot3DView next;
  Open(next);
  next.SetPlot(MakePlot(next, Grid(20)));
  next.SetConfigHandler(boost::shared_ptr<ConfigHandler>(new ConfigHandler));
  next.LoadPlotSettings();
  EXPECT_TRUE(driver_.MessageBoxes().empty());
  const Vector3D loaded = next.GetCamera()->Position();
  EXPECT_NEAR(loaded.x, saved.x, 1e-4);
  EXPECT_NEAR(loaded.y, saved.y, 1e-4);
  EXPECT_NEAR(loaded.z, saved.z, 1e-4);

  // The camera moved by hand goes back to the saved one.
  next.GetCamera()->SetPosition(Vector3D(0, 0, 30));
  next.ResetToDefaultCamera();
  EXPECT_NEAR(next.GetCamera()->Position().z, saved.z, 1e-4);
}

TEST_F(GLPlot3DViewTest, AFileOfAnotherRootGivesTheTwoLineMessageAndStaysAsItWas) {
  const fs::path user = folder_ / "config" / "ozmira" / ConfigHandler::kFileName;
  fs::create_directories(user.parent_path());
  const std::string damaged = "<?xml version=\"1.0\" ?>\n<Settings><Camera /></Settings>\n";
  std::ofstream(user) << damaged;
  GLPlot3DView view;
  Open(view);
  view.SetPlot(MakePlot(view, Grid(20)));
  const Vector3D before = view.GetCamera()->Position();
  view.SetConfigHandler(boost::shared_ptr<ConfigHandler>(new ConfigHandler));
  view.LoadPlotSettings();
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver_.MessageBoxes()[0].text, "The plot settings file is not formatted correctly.\nPlot settings is not loaded");
  EXPECT_EQ(ReadBytes(user), damaged);
  EXPECT_EQ(view.GetCamera()->Position().z, before.z);
  // Nothing is written over it either, and the view still draws.
  view.OnSavePlotSettings();
  EXPECT_EQ(ReadBytes(user), damaged);
  view.SendMessage(WM_PAINT);
  EXPECT_TRUE(view.IsUpdateGLOK());
}

TEST_F(GLPlot3DViewTest, MissingHandlerAndMissingFileAreReported) {
  GLPlot3DView view;
  Open(view);
  view.LoadPlotSettings();
  view.OnSavePlotSettings();
  view.ResetToDefaultCamera();
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver_.MessageBoxes()[0].text, "No plot settings to load.");
  boost::shared_ptr<ConfigHandler> handler(new ConfigHandler);
  view.SetConfigHandler(handler);
  view.LoadPlotSettings();
  ASSERT_EQ(driver_.MessageBoxes().size(), 2u);
  EXPECT_EQ(driver_.MessageBoxes()[1].text, "Could not load the plot settings file: " + handler->GetFile());
}

// ---- picking and marking ------------------------------------------------------------

TEST_F(GLPlot3DViewTest, APlotWithoutDataDrawsAndPicksNothing) {
  GLPlot3DView view;
  Open(view);
  view.SetPlot(boost::shared_ptr<Plot3D>(new Plot3D(view.GetCamera())));
  view.SendMessage(WM_PAINT);
  EXPECT_TRUE(view.IsUpdateGLOK());
  std::vector<unsigned> picked{99};
  view.PointsPicked.connect([&](MarkingDataHandler::MarkType, const std::vector<unsigned>& n) { picked = n; });
  view.Select(OvPointF(150, 150));
  EXPECT_TRUE(picked.empty());
}

TEST_F(GLPlot3DViewTest, SelectionBufferHoldsFourEntriesPerPointAndEight) {
  GLPlot3DView view;
  view.Init();  // no plot yet: nothing
  Open(view);
  view.SetPlot(MakePlot(view, Grid(1000)));
  EXPECT_EQ(view.SelectBufferSize(), 4000);  // already four per point
  view.SetSelectBufferSize(100);
  view.Init();
  EXPECT_EQ(view.SelectBufferSize(), 4008);
  view.SetSelectBufferSize(5000);
  view.Init();
  EXPECT_EQ(view.SelectBufferSize(), 5000);
}

TEST_F(GLPlot3DViewTest, PickedNamesComeNearestFirstEachOnceAndAnOverflowEmitsNothing) {
  GLPlot3DView view;
  Open(view);
  view.SetPlot(MakePlot(view, Grid(10)));
  std::vector<std::vector<unsigned>> emitted;
  std::vector<int> modes;
  view.PointsPicked.connect([&](MarkingDataHandler::MarkType type, const std::vector<unsigned>& names) {
    modes.push_back(int(type));
    emitted.push_back(names);
  });
  // Records: name count, minimum depth, maximum depth, name. The middle of
  // each depth range orders them; 5 appears twice with one depth.
  const std::uint32_t records[] = {1, 3000000000u, 3000000000u, 5, 1, 100, 300, 7,
                                   1, 3000000000u, 3000000000u, 5, 1, 150, 250, 2,
                                   1, 0,           4000000000u, 9};
  std::memcpy(view.SelectBuffer(), records, sizeof records);
  view.SetSelection(5);
  ASSERT_EQ(emitted.size(), 1u);
  EXPECT_EQ(emitted[0], (std::vector<unsigned>{2, 7, 9, 5}));
  EXPECT_EQ(modes[0], 0);
  view.SetSelection(-1);
  EXPECT_EQ(emitted.size(), 1u);
  view.SetSelection(0);
  ASSERT_EQ(emitted.size(), 2u);
  EXPECT_TRUE(emitted[1].empty());
}

TEST_F(GLPlot3DViewTest, CtrlDragOverThreePointsMarksThemOnceNearestFirstAndAClickOnNothingClears) {
  GLPlot3DView view;
  Open(view);
  // Three points close together in the middle, one along the view each.
  std::vector<Vector3D> points = {{0, 0, 0}, {10, 10, 10}, {0, 10, 0}, {10, 0, 10},
                                  {5, 5, 4.8f}, {5, 5, 5}, {5, 5, 5.2f}};
  view.SetPlot(MakePlot(view, points));
  view.SendMessage(WM_PAINT);
  std::vector<CPoint> at;
  for (unsigned i = 4; i < 7; ++i) at.push_back(WindowPointOf(view, i));
  for (const CPoint& p : at) ASSERT_GE(p.x, 0) << "point not found in the window";
  int left = 300, top = 300, right = 0, bottom = 0;
  for (const CPoint& p : at) {
    left = std::min<int>(left, p.x);
    top = std::min<int>(top, p.y);
    right = std::max<int>(right, p.x);
    bottom = std::max<int>(bottom, p.y);
  }
  marking_->calls.clear();
  driver_.PressMouse(view, CPoint(left - 6, top - 6), MK_CONTROL);
  EXPECT_EQ(view.GetSelectionMode(), 2);
  driver_.DragMouse(view, CPoint(right + 6, bottom + 6));
  driver_.ReleaseMouse(view, CPoint(right + 6, bottom + 6));
  EXPECT_EQ(view.GetSelectionMode(), 0);
  ASSERT_EQ(marking_->calls.size(), 1u);
  EXPECT_EQ(marking_->calls[0].what, "mark");
  EXPECT_EQ(marking_->calls[0].type, 2);
  std::vector<unsigned> names = marking_->calls[0].points;
  ASSERT_EQ(names.size(), 3u);
  // Each once, and nearest first: the depths the buffer recorded rise.
  std::vector<unsigned> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<unsigned>{4, 5, 6}));
  auto depthOf = [&](unsigned name) {
    const std::uint32_t* b = view.SelectBuffer();
    for (int i = 0; i < 3; ++i)
      if (b[4 * i + 3] == name) return double(b[4 * i + 1]) + (double(b[4 * i + 2]) - b[4 * i + 1]) / 2;
    return -1.0;
  };
  EXPECT_LT(depthOf(names[0]), depthOf(names[1]));
  EXPECT_LT(depthOf(names[1]), depthOf(names[2]));
  EXPECT_EQ(view.SelectRegionWidth(), 3);
  EXPECT_EQ(view.SelectRegionHeight(), 3);

  // A plain click on a point marks it anew; one on empty space clears all.
  marking_->calls.clear();
  driver_.PressMouse(view, at[1]);
  driver_.ReleaseMouse(view, at[1]);
  ASSERT_EQ(marking_->calls.size(), 1u);
  EXPECT_EQ(marking_->calls[0].type, 1);
  EXPECT_FALSE(marking_->calls[0].points.empty());
  marking_->calls.clear();
  driver_.PressMouse(view, CPoint(1, 298));
  driver_.ReleaseMouse(view, CPoint(1, 298));
  ASSERT_EQ(marking_->calls.size(), 2u);
  EXPECT_EQ(marking_->calls[0].what, "clear-highlight");
  EXPECT_EQ(marking_->calls[1].what, "clear-marked");
  EXPECT_EQ(marking_->calls[1].type, -1);
  EXPECT_FALSE(marking_->HasMarked());
}

TEST_F(GLPlot3DViewTest, ShiftDragMarksWithTypeThreeAndCtrlShiftStartsNoSelection) {
  GLPlot3DView view;
  Open(view);
  view.SetPlot(MakePlot(view, {{0, 0, 0}, {10, 10, 10}, {5, 5, 5}}));
  view.SendMessage(WM_PAINT);
  const CPoint middle = WindowPointOf(view, 2);
  ASSERT_GE(middle.x, 0);
  marking_->calls.clear();
  driver_.PressMouse(view, middle, MK_SHIFT);
  EXPECT_EQ(view.GetSelectionMode(), 3);
  driver_.ReleaseMouse(view, middle);
  ASSERT_FALSE(marking_->calls.empty());
  EXPECT_EQ(marking_->calls[0].type, 3);
  EXPECT_EQ(marking_->calls[0].points, std::vector<unsigned>{2});
  driver_.PressMouse(view, middle, MK_SHIFT | MK_CONTROL);
  EXPECT_EQ(view.GetSelectionMode(), 0);
  driver_.ReleaseMouse(view, middle);
}

TEST_F(GLPlot3DViewTest, TipTextIsCutAtOneThousandTwentyFourCharactersAndHighlightsTheNearestPoint) {
  GLPlot3DView view;
  Open(view);
  view.SetPlot(MakePlot(view, {{0, 0, 0}, {10, 10, 10}, {5, 5, 5}}));
  auto formatter = boost::shared_ptr<LongTipFormatter>(new LongTipFormatter);
  view.SetInfoLabelFormatter(formatter);
  view.SendMessage(WM_PAINT);
  const CPoint middle = WindowPointOf(view, 2);
  ASSERT_GE(middle.x, 0);
  driver_.MoveMouse(view, middle);
  marking_->calls.clear();
  TOOLTIPTEXT request{};
  request.hdr.idFrom = 1;
  LRESULT result = 5;
  ASSERT_TRUE(view.OnToolTipNotify(0, &request.hdr, &result));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(std::strlen(request.lpszText), GLPlot3DView::kTipLength);
  auto highlights = [&] {
    std::vector<std::vector<unsigned>> out;
    for (const auto& c : marking_->calls)
      if (c.what == "highlight") out.push_back(c.points);
    return out;
  };
  ASSERT_EQ(highlights().size(), 1u);
  EXPECT_EQ(highlights()[0], std::vector<unsigned>{2});
  for (const auto& c : marking_->calls) EXPECT_NE(c.what, "mark");
  // An empty text gives no tip, but the point is highlighted all the same.
  formatter->length = 0;
  EXPECT_FALSE(view.OnToolTipNotify(0, &request.hdr, &result));
  EXPECT_EQ(highlights().size(), 2u);
  // Over nothing: no tip, nothing highlighted.
  driver_.MoveMouse(view, CPoint(1, 298));
  formatter->length = 10;
  EXPECT_FALSE(view.OnToolTipNotify(0, &request.hdr, &result));
  EXPECT_EQ(highlights().size(), 2u);
  // Another tool id gets none.
  driver_.MoveMouse(view, middle);
  request.hdr.idFrom = 2;
  EXPECT_FALSE(view.OnToolTipNotify(0, &request.hdr, &result));
}

TEST_F(GLPlot3DViewTest, SelectionColourIsTheSystemHighlightAsRgb) {
  GLPlot3DView view;
  const COLORREF system = GetSysColor(COLOR_HIGHLIGHT);
  const unsigned expected = ((system & 0xFF) << 16) | (system & 0xFF00) | ((system >> 16) & 0xFF);
  EXPECT_EQ(view.GetSelectionColor(), expected);
}

// ---- pictures -----------------------------------------------------------------------

// Save As offers the compressed SVG that the view writes besides the five
// formats, and says so when the chosen file was not written.
TEST_F(GLPlot3DViewTest, SaveAsOffersCompressedSvgAndTellsAPictureThatWasNotWritten) {
  GLPlot3DView view;
  Open(view, 120, 100);
  view.SetPlot(MakePlot(view, Grid(20)));
  view.SendMessage(WM_PAINT);
  std::vector<std::pair<CString, CString>> filter;
  CString title, extension;
  const fs::path svgz = folder_ / "plot.svgz";
  driver_.ScriptCommonDialog<CFileDialog>([&](CFileDialog& d) {
    filter = d.GetFilterEntries();
    title = d.GetOFN().lpstrTitle;
    extension = d.GetOFN().lpstrDefExt;
    d.ChooseFiles({CString(svgz.string().c_str())});
  });
  view.OnSavePlotAs();
  std::vector<std::string> patterns;
  for (const auto& entry : filter) patterns.push_back(entry.second.GetString());
  EXPECT_EQ(patterns, (std::vector<std::string>{"*.bmp", "*.jpg", "*.png", "*.eps", "*.svg", "*.svgz"}));
  EXPECT_STREQ(title, "Save Plot As");
  EXPECT_STREQ(extension, "bmp");
  EXPECT_EQ(ReadBytes(svgz).substr(0, 2), "\x1F\x8B") << "a gzip stream";
  EXPECT_TRUE(driver_.MessageBoxes().empty());
  // A folder that does not exist and a name the view has no writer for:
  // nothing is written, and the user is told which file was not saved.
  const fs::path lost = folder_ / "no-such-folder" / "plot.png", gif = folder_ / "plot.gif";
  for (const fs::path& path : {lost, gif}) {
    driver_.ScriptCommonDialog<CFileDialog>([&](CFileDialog& d) { d.ChooseFiles({CString(path.string().c_str())}); });
    view.OnSavePlotAs();
    EXPECT_FALSE(fs::exists(path));
  }
  ASSERT_EQ(driver_.MessageBoxes().size(), 2u);
  EXPECT_EQ(driver_.MessageBoxes()[0].text, "The plot could not be saved as " + lost.string() + ".");
  EXPECT_EQ(driver_.MessageBoxes()[1].text, "The plot could not be saved as " + gif.string() + ".");
}

TEST_F(GLPlot3DViewTest, PicturesOfEachFormatAreWrittenAndCheckedByTheirTools) {
  RecordingView view;
  Open(view, 200, 160);
  view.SetPlot(MakePlot(view, Grid(30)));
  view.SendMessage(WM_PAINT);
  const fs::path png = folder_ / "x.PNG", jpg = folder_ / "x.jpg", bmp = folder_ / "x.bmp";
  const fs::path svgz = folder_ / "x.tar.svgz", svg = folder_ / "x.svg", eps = folder_ / "x.eps";
  ASSERT_TRUE(view.SavePlot(png.string()));
  if (OzHaveTool("pngcheck")) {
    EXPECT_EQ(std::system(("pngcheck -q '" + png.string() + "' >/dev/null").c_str()), 0);
  }
  ASSERT_TRUE(view.SavePlot(jpg.string()));
  EXPECT_EQ(ReadBytes(jpg).substr(0, 2), "\xFF\xD8");
  ASSERT_TRUE(view.SavePlot(bmp.string()));
  const std::string bitmap = ReadBytes(bmp);
  ASSERT_GT(bitmap.size(), 54u);
  EXPECT_EQ(bitmap.substr(0, 2), "BM");
  std::int32_t width = 0;
  std::memcpy(&width, bitmap.data() + 18, 4);
  EXPECT_EQ(width, 200);

  ASSERT_TRUE(view.SavePlot(svgz.string()));
  EXPECT_EQ(view.vectorKind, 2);
  EXPECT_EQ(std::system(("gzip -t '" + svgz.string() + "'").c_str()), 0);
  if (OzHaveTool("xmllint")) {
    EXPECT_EQ(std::system(("gzip -dc '" + svgz.string() + "' | xmllint --noout - 2>/dev/null").c_str()), 0);
  }
  ASSERT_TRUE(view.SavePlot(svg.string()));
  EXPECT_EQ(view.vectorKind, 1);
  if (OzHaveTool("xmllint")) {
    EXPECT_EQ(std::system(("xmllint --noout '" + svg.string() + "'").c_str()), 0);
  }
  ASSERT_TRUE(view.SavePlot(eps.string()));
  EXPECT_EQ(view.vectorKind, 0);
  if (OzHaveTool("gs")) {
    // Ghostscript's bbox device takes minutes over the smooth-shaded
    // triangles of the walls; the same picture with its subdivided
    // shading paints the same area.
    const fs::path flat = folder_ / "flat.eps";
    std::string text = ReadBytes(eps);
    const std::string shading = "/tryPS3shading true def";
    ASSERT_NE(text.find(shading), std::string::npos);
    text.replace(text.find(shading), shading.size(), "/tryPS3shading false def");
    std::ofstream(flat, std::ios::binary) << text;
    const std::string out =
        OzToolOutputAndErrors("timeout 120 gs -q -dBATCH -dNOPAUSE -sDEVICE=bbox '" + flat.string() + "'");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex("%%BoundingBox: (-?[0-9]+) (-?[0-9]+) (-?[0-9]+) (-?[0-9]+)")))
        << out;
    // The plot's painting lies within the 200 x 160 view.
    EXPECT_GE(std::stoi(m[1]), -1);
    EXPECT_GE(std::stoi(m[2]), -1);
    EXPECT_LE(std::stoi(m[3]), 201);
    EXPECT_LE(std::stoi(m[4]), 161);
    EXPECT_GT(std::stoi(m[3]) - std::stoi(m[1]), 20);
  }
  EXPECT_TRUE(driver_.MessageBoxes().empty());
}

// The walls of a plot that fills its view reach past the view's edges. The
// EPS holds each back wall as one filled path of its own ("r g b
// setrgbcolor newpath x y moveto x y lineto ... closepath fill"), cut at the
// page's edges: every corner lies on the page, some on its edges, and every
// wall is in the side colour.
TEST_F(GLPlot3DViewTest, EpsWallsCutAtTheViewsEdgeKeepTheirColour) {
  RecordingView view;
  Open(view, 200, 160);
  boost::shared_ptr<Plot3D> plot = MakePlot(view, Grid(30));
  plot->GetPlotCube().SetSideColor(0x336699);
  view.SetPlot(plot);
  view.SendMessage(WM_PAINT);
  const fs::path eps = folder_ / "walls.eps";
  ASSERT_TRUE(view.SavePlot(eps.string()));
  const std::string text = ReadBytes(eps);
  const std::regex wall("0\\.2 0\\.4 0\\.6 setrgbcolor newpath ([-0-9. a-z]*) closepath fill");
  int walls = 0, onTheEdge = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), wall), end; it != end; ++it) {
    ++walls;
    std::istringstream words((*it)[1].str());
    for (std::string x, y, op; words >> x >> y >> op;) {
      const double wx = std::stod(x), wy = std::stod(y);
      EXPECT_TRUE(wx >= 0 && wx <= 200 && wy >= 0 && wy <= 160) << (*it)[0];
      if (wx == 0 || wx == 200 || wy == 0 || wy == 160) ++onTheEdge;
    }
  }
  // Three walls or more lie behind the data.
  EXPECT_GE(walls, 3);
  // The check would say nothing if no wall were cut.
  EXPECT_GT(onTheEdge, 0);
}

// The axis font of the shipped plot settings draws its glyphs as shapes
// (polygons; outlines and extruded polygons alike). Mesa's software
// renderer used to end the program on such glyphs in feedback mode, the
// mode the vector export draws in, and picking still draws them. The
// pictures are written and hold the axis texts as text elements, as with
// bitmap texts: no more shapes than the same scene with bitmap texts.
TEST_F(GLPlot3DViewTest, VectorPicturesWithTheSettingsAxisFontHoldItsGlyphs) {
  const FontInfo stored = SettingsAxisFont();
  if (FTHandler::Instance()->FontFile(stored.name, stored.style).empty()) GTEST_SKIP() << "no font for Arial";
  auto shapes = [](const std::string& svg) {
    std::size_t n = 0;
    for (const char* tag : {"<polygon", "<polyline", "<path"})
      for (std::size_t at = svg.find(tag); at != std::string::npos; at = svg.find(tag, at + 1)) ++n;
    return n;
  };
  std::size_t bitmapShapes = 0;
  {
    RecordingView view;
    Open(view, 200, 160);
    view.SetPlot(MakePlot(view, Grid(30)));
    ShowTheWholeCube(view);
    view.SendMessage(WM_PAINT);
    ASSERT_TRUE(view.SavePlot((folder_ / "bitmap.svg").string()));
    bitmapShapes = shapes(ReadBytes(folder_ / "bitmap.svg"));
  }
  for (FTFontType type : {Polygonal, Outline, ExtrudePolygon}) {
    FontInfo font = stored;
    font.type = type;
    RecordingView view;
    Open(view, 200, 160);
    view.SetPlot(MakePlot(view, Grid(30), &font));
    ShowTheWholeCube(view);
    view.SendMessage(WM_PAINT);
    // Picking draws the glyphs too, in selection mode.
    view.Select(OvPointF(100, 80));
    const std::string name = "glyphs" + std::to_string(int(type));
    ASSERT_TRUE(view.SavePlot((folder_ / (name + ".svg")).string())) << type;
    ASSERT_TRUE(view.SavePlot((folder_ / (name + ".eps")).string())) << type;
    const std::string svg = ReadBytes(folder_ / (name + ".svg"));
    EXPECT_LE(shapes(svg), bitmapShapes) << type;
    EXPECT_NE(svg.find(">0</text>"), std::string::npos) << type;
    EXPECT_NE(ReadBytes(folder_ / (name + ".eps")).find("%%EOF"), std::string::npos) << type;
  }
  EXPECT_TRUE(driver_.MessageBoxes().empty());
}

// While the camera turns under the mouse, a plot of more than 10,000 points
// draws them as dots, so that the picture can follow the mouse; the frame
// after the button goes up draws the symbols again. A plot of 10,000 draws
// its symbols throughout.
TEST_F(GLPlot3DViewTest, TurningManyPointsDrawsDotsUntilTheButtonGoesUp) {
  auto symbolPixels = [](const OvGLDib& picture) {
    int n = 0;
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x) {
        const std::uint32_t p = picture.Pixel(x, y);
        const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
        if (g > r + 60 && g > b + 60) ++n;
      }
    return n;
  };
  for (unsigned n : {10000u, 10001u}) {
    SCOPED_TRACE(n);
    RecordingView view;
    Open(view, 200, 200);
    // Every point at one place, a large symbol.
    std::vector<Vector3D> points(n, Vector3D(5, 5, 5));
    points.front() = Vector3D(0, 0, 0);
    points.back() = Vector3D(10, 10, 10);
    boost::shared_ptr<Plot3D> plot = MakePlot(view, points);
    plot->GetStyles()->GetStyleIndex(0)->SetScale(0.15f);
    view.SetPlot(plot);
    view.SendMessage(WM_PAINT);
    ASSERT_NE(view.ShownPicture(), nullptr);
    const int still = symbolPixels(*view.ShownPicture());
    ASSERT_GT(still, 200);
    const LPARAM from = (100 << 16) | 100, to = (100 << 16) | 104;
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, from);
    view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, to);
    view.SendMessage(WM_PAINT);
    const int turning = symbolPixels(*view.ShownPicture());
    view.SendMessage(WM_LBUTTONUP, 0, to);
    view.SendMessage(WM_PAINT);
    const int after = symbolPixels(*view.ShownPicture());
    if (n > Plot3D::kFastDrawPoints) {
      EXPECT_LT(turning, still / 4) << "dots while turning";
    } else {
      EXPECT_GT(turning, still / 2) << "symbols while turning";
    }
    EXPECT_GT(after, still / 2) << "symbols once the button is up";
  }
}

// The vector export draws with the view's own context; what it sets there
// (blending, light, materials) does not stay: the bitmaps and the window's
// pictures after an EPS or SVG are those before it.
TEST_F(GLPlot3DViewTest, PicturesAfterAVectorExportAreThoseBeforeIt) {
  RecordingView view;
  Open(view, 200, 160);
  view.SetPlot(MakePlot(view, Grid(30)));
  view.SendMessage(WM_PAINT);
  auto bits = [&] {
    std::unique_ptr<CBitmap> bitmap = view.CreateBitmap();
    EXPECT_NE(bitmap, nullptr);
    if (!bitmap) return std::string();
    return std::string(static_cast<const char*>(bitmap->GetDibBits()), bitmap->GetDibInfo()->bmiHeader.biSizeImage);
  };
  const std::string before = bits();
  view.SendMessage(WM_PAINT);
  ASSERT_NE(view.ShownPicture(), nullptr);
  const OvGLDib shownBefore = *view.ShownPicture();
  for (const char* name : {"x.eps", "x.svg"}) {
    ASSERT_TRUE(view.SavePlot((folder_ / name).string())) << name;
    EXPECT_TRUE(bits() == before) << "the bitmap after " << name;
    view.SendMessage(WM_PAINT);
    EXPECT_TRUE(*view.ShownPicture() == shownBefore) << "the window after " << name;
  }
}

TEST_F(GLPlot3DViewTest, ManyPointsSortingFromFiveHundredAndOnePointsOn) {
  for (unsigned n : {500u, 501u}) {
    RecordingView view;
    Open(view, 120, 100);
    view.SetPlot(MakePlot(view, Grid(n)));
    view.recordOnly = true;
    ASSERT_TRUE(view.SavePlot((folder_ / "many.eps").string()));
    EXPECT_EQ(view.vectorMany, n > 500) << n;
  }
  // The 500 points are really drawn as vectors.
  RecordingView view;
  Open(view, 120, 100);
  view.SetPlot(MakePlot(view, Grid(500)));
  ASSERT_TRUE(view.SavePlot((folder_ / "five-hundred.svg").string()));
  EXPECT_FALSE(view.vectorMany);
  EXPECT_NE(ReadBytes(folder_ / "five-hundred.svg").find("<svg"), std::string::npos);
}

TEST_F(GLPlot3DViewTest, PathsWithoutAPictureExtensionGiveFalseAndWriteNothing) {
  GLPlot3DView view;
  Open(view, 100, 100);
  for (const char* name : {"a.b/plot", "plot", "plot.gif", "plot.png.txt"}) {
    const fs::path path = folder_ / name;
    fs::create_directories(folder_ / "a.b");
    EXPECT_FALSE(view.SavePlot(path.string())) << name;
    EXPECT_FALSE(fs::exists(path)) << name;
  }
}

TEST_F(GLPlot3DViewTest, FailedPictureWritesAreReportedAsFailures) {
  GLPlot3DView view;
  Open(view, 100, 100);
  for (const char* name : {"x.png", "x.jpg", "x.bmp"})
    EXPECT_FALSE(view.SavePlot((folder_ / "missing" / name).string())) << name;
}

// ---- copies -------------------------------------------------------------------------

TEST_F(GLPlot3DViewTest, DropFileBlockOfOneThirtyCharacterPathIsSixtyFourBytes) {
  DropFileList list;
  const std::string path = "/tmp/abcdefghij/copypicture.pn";
  ASSERT_EQ(path.size(), 30u);
  list.AddFile(path);
  ASSERT_EQ(list.GetSize(), 64u);
  const unsigned char* block = list.GetBuffer();
  DROPFILES header;
  std::memcpy(&header, block, sizeof header);
  EXPECT_EQ(sizeof header, 20u);
  EXPECT_EQ(header.pFiles, 20u);
  EXPECT_EQ(header.fWide, 0);
  EXPECT_EQ(header.fNC, 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(block) + 20), path);
  for (std::size_t i = 50; i < 64; ++i) EXPECT_EQ(block[i], 0) << i;
  EXPECT_EQ(list.GetUriList(), "file://" + path + "\r\n");
}

TEST_F(GLPlot3DViewTest, CopyAsPngPutsThePrivateFileOnTheClipboardAndAFailedSavePutsNothing) {
  GLPlot3DView view;
  Open(view, 120, 100);
  view.SetPlot(MakePlot(view, Grid(10)));
  view.SendMessage(WM_PAINT);
  ASSERT_TRUE(view.CopyPlotToClipboard(OvPictureFormatEnum::PNG));
  const std::string folder = CopyPictureFolder();
  // The process's own folder in the session's runtime folder.
  EXPECT_EQ(fs::path(folder).parent_path(), folder_ / "run");
  EXPECT_EQ(fs::path(folder).filename().string().rfind("ozmira-copy-", 0), 0u) << folder;
  struct stat st;
  ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  const std::string path = folder + "/copypicture.png";
  ASSERT_TRUE(OpenClipboard(view.m_hWnd));
  HANDLE drop = GetClipboardData(CF_HDROP);
  ASSERT_NE(drop, nullptr);
  char name[512] = {};
  EXPECT_EQ(DragQueryFile(static_cast<HDROP>(drop), 0xFFFFFFFF, nullptr, 0), 1u);
  DragQueryFile(static_cast<HDROP>(drop), 0, name, sizeof name);
  EXPECT_EQ(std::string(name), path);
  HANDLE uris = GetClipboardData(RegisterClipboardFormat("text/uri-list"));
  ASSERT_NE(uris, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(uris))), "file://" + path + "\r\n");
  GlobalUnlock(uris);
  CloseClipboard();
  if (OzHaveTool("pngcheck")) {
    EXPECT_EQ(std::system(("pngcheck -q '" + path + "' >/dev/null").c_str()), 0);
  }

  // A link planted at the name is replaced, not written through.
  const fs::path target = folder_ / "target";
  std::ofstream(target) << "keep";
  fs::remove(path);
  fs::create_symlink(target, path);
  ASSERT_TRUE(view.CopyPlotToClipboard(OvPictureFormatEnum::PNG));
  EXPECT_EQ(ReadBytes(target), "keep");
  EXPECT_FALSE(fs::is_symlink(path));

  // A view too narrow for a bitmap writes no picture: the clipboard keeps
  // what it had before.
  ASSERT_TRUE(OpenClipboard(view.m_hWnd));
  EmptyClipboard();
  CloseClipboard();
  GLPlot3DView narrow;
  Open(narrow, 3, 50);
  EXPECT_FALSE(narrow.CopyPlotToClipboard(OvPictureFormatEnum::PNG));
  ASSERT_TRUE(OpenClipboard(narrow.m_hWnd));
  EXPECT_EQ(GetClipboardData(CF_HDROP), nullptr);
  EXPECT_EQ(GetClipboardData(RegisterClipboardFormat("text/uri-list")), nullptr);
  CloseClipboard();

  // The copies go with their folder when the program ends; a copy after
  // that makes a folder anew.
  ASSERT_TRUE(view.CopyPlotToClipboard(OvPictureFormatEnum::PNG));
  ASSERT_TRUE(fs::exists(path));
  RemoveCopyPictureFolder();
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_TRUE(fs::exists(target));  // a file a planted link named is not the copies'
  ASSERT_TRUE(view.CopyPlotToClipboard(OvPictureFormatEnum::PNG));
  const std::string again = CopyPictureFolder();
  EXPECT_NE(again, folder);
  EXPECT_TRUE(fs::exists(again + "/copypicture.png"));
}

// The Copy command draws every format at the size asked for, JPEG too, and
// gives the view its own size back; a bitmap copy is there for the
// desktop's programs as a PNG and a BMP file besides the DIB.
TEST_F(GLPlot3DViewTest, TheCopyCommandDrawsEveryFormatAtTheSizeAskedFor) {
  GLPlot3DView view;
  Open(view, 120, 100);
  view.SetPlot(MakePlot(view, Grid(10)));
  view.SendMessage(WM_PAINT);
  const bool showWas = GLPlot3DView::ShowCopyDialog();
  const CopyPictureOptions optionsWere = GLPlot3DView::CopyOptions();
  GLPlot3DView::ShowCopyDialog() = false;
  GLPlot3DView::CopyOptions().SetSizeChoice(2);  // 800x600
  const auto clipboardFile = [&] {
    std::string path;
    if (!OpenClipboard(view.m_hWnd)) return path;
    if (HANDLE drop = GetClipboardData(CF_HDROP)) {
      char name[512] = {};
      DragQueryFile(static_cast<HDROP>(drop), 0, name, sizeof name);
      path = name;
    }
    CloseClipboard();
    return path;
  };
  GLPlot3DView::CopyOptions().SetFormat(OvPictureFormatEnum::JPEG);
  view.OnEditCopy();
  const std::string jpeg = ReadBytes(clipboardFile());
  const std::size_t frame = jpeg.find("\xFF\xC0");
  ASSERT_NE(frame, std::string::npos) << "no JPEG on the clipboard";
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(jpeg[frame + at]); };
  EXPECT_EQ(byte(7) * 256 + byte(8), 800);
  EXPECT_EQ(byte(5) * 256 + byte(6), 600);
  CRect client;
  view.GetClientRect(&client);
  EXPECT_EQ(client.Width(), 120);
  EXPECT_EQ(client.Height(), 100);

  GLPlot3DView::CopyOptions().SetFormat(OvPictureFormatEnum::BMP);
  view.OnEditCopy();
  ASSERT_TRUE(OpenClipboard(view.m_hWnd));
  HANDLE png = GetClipboardData(RegisterClipboardFormat("image/png"));
  ASSERT_NE(png, nullptr);
  std::string bytes(static_cast<const char*>(GlobalLock(png)), GlobalSize(png));
  GlobalUnlock(png);
  EXPECT_TRUE(IsClipboardFormatAvailable(RegisterClipboardFormat("image/bmp")));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
  CloseClipboard();
  cairo_surface_t* picture = OvDecodePng(bytes.data(), bytes.size());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(cairo_image_surface_get_width(picture), 800);
  EXPECT_EQ(cairo_image_surface_get_height(picture), 600);
  cairo_surface_destroy(picture);
  GLPlot3DView::CopyOptions() = optionsWere;
  GLPlot3DView::ShowCopyDialog() = showWas;
}

// A program that copied a picture leaves no folder of copies behind when it
// ends, and one that copied none leaves nothing either.
TEST_F(GLPlot3DViewTest, TheCopiesFolderGoesWhenTheProgramEnds) {
  const fs::path run = folder_ / "run";
  const auto folders = [&run] {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(run))
      if (entry.path().filename().string().rfind("ozmira-copy-", 0) == 0) found.push_back(entry.path());
    return found;
  };
  RemoveCopyPictureFolder();
  ASSERT_TRUE(folders().empty());
  fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The copy as the Copy command makes it, then the ordinary end.
    const std::string path = PrepareCopyPictureFile("copypicture.jpg");
    std::ofstream(path) << "picture";
    std::exit(path.empty() || folders().size() != 1 ? 3 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child made no copy";
  EXPECT_TRUE(folders().empty()) << folders().front();
}

TEST_F(GLPlot3DViewTest, PictureFormatAndSizeTables) {
  EXPECT_EQ(OvPictureFormatEnum::FromString("Encapsulated PostScript (EPS)"), OvPictureFormatEnum::EPS);
  EXPECT_EQ(OvPictureFormatEnum::FromString("png"), OvPictureFormatEnum::BMP);
  EXPECT_EQ(OvPictureFormatEnum::ToString(OvPictureFormatEnum::PictureFormat(3)), "");
  EXPECT_EQ(OvPictureSizeEnum::FromString("800x600"), 2);
  EXPECT_EQ(OvPictureSizeEnum::FromString("800 x 600"), 4);
  EXPECT_EQ(OvPictureSizeEnum::ToString(5), "");
  CopyPictureOptions options;
  options.SetOriginalSize(333, 222);
  EXPECT_EQ(options.GetWidth(), 333);
  options.SetSizeChoice(3);
  EXPECT_EQ(options.GetHeight(), 768);
  options.SetCustomSize(10, 20);
  EXPECT_EQ(options.GetSizeChoice(), 0);
  EXPECT_EQ(options.GetWidth(), 10);
  std::string extension = "x";
  EXPECT_EQ(glguiutilities::SavePlotFilter(31, &extension),
            "Bitmap (*.bmp)|*.bmp|Jpeg (*.jpg)|*.jpg|PNG (*.png)|*.png|EPS Files (*.eps)|*.eps|SVG Files (*.svg)|*.svg|");
  EXPECT_EQ(extension, "bmp");
  EXPECT_EQ(glguiutilities::SavePlotFilter(0, &extension), "");
  EXPECT_EQ(extension, "");
  EXPECT_EQ(glguiutilities::SavePlotInitialName("Scores: t1/t2"), "Scores  t1 t2");
}

// ---- child frame --------------------------------------------------------------------

TEST_F(GLPlot3DViewTest, DeactivatingAFrameStopsItsSpinningCameraAndTheTitleIsTheFramesOwn) {
  GLPlotMDIChildWnd frame;
  ASSERT_TRUE(frame.CWnd::CreateEx(0, "", "Document", WS_CHILD, CRect(0, 0, 300, 300), nullptr, 7));
  GLPlot3DView view;
  ASSERT_TRUE(view.CreateEx(0, "", "", WS_CHILD, CRect(0, 0, 300, 300), &frame, 1));
  frame.SetActiveView(&view, FALSE);
  OvMouseEvent press(10, 10, OvMouseEvent::LeftButton, 0);
  view.GetCamera()->GetFrame()->StartSpinning(&press, 40);
  ASSERT_TRUE(view.GetCamera()->GetFrame()->IsSpinning());
  GLPlotMDIChildWnd::MDIActivate(&frame, FALSE, nullptr, &frame);
  EXPECT_FALSE(view.GetCamera()->GetFrame()->IsSpinning());

  frame.SetWindowTitle("Scores t1/t2");
  frame.OnUpdateFrameTitle(TRUE);
  CString title;
  frame.GetWindowText(title);
  EXPECT_STREQ(title, "Scores t1/t2");
}

TEST_F(GLPlot3DViewTest, CopyDialogKeepsTheAspectRatioAndStoresTheChoice) {
  CopyPictureOptions options;
  options.SetOriginalSize(321, 123);
  bool show = true;
  driver_.ScriptModal(CopyToClipboardDialog::kTemplateId, [&](CDialog& d) {
    driver_.ChooseComboEntry(d, CopyToClipboardDialog::kSizeId, 1);  // 640x480
    CString width;
    d.GetDlgItemText(CopyToClipboardDialog::kWidthId, width);
    EXPECT_STREQ(width, "640");
    driver_.Click(d, CopyToClipboardDialog::kKeepAspectId);
    driver_.ReplaceText(d, CopyToClipboardDialog::kWidthId, "1000");
    CString height, size;
    d.GetDlgItemText(CopyToClipboardDialog::kHeightId, height);
    EXPECT_STREQ(height, "750");
    auto& sizes = ui::test::Driver::Get<CComboBox>(d, CopyToClipboardDialog::kSizeId);
    sizes.GetLBText(sizes.GetCurSel(), size);
    EXPECT_STREQ(size, "Custom");
    driver_.ChooseComboEntry(d, CopyToClipboardDialog::kFormatId, 2);  // BMP, JPEG, PNG, EPS offered
    driver_.Click(d, CopyToClipboardDialog::kDoNotShowId);
    driver_.Click(d, IDOK);
  });
  ASSERT_TRUE(CopyToClipboardDialog::Run(options, show, 29, nullptr));
  EXPECT_EQ(options.GetFormat(), OvPictureFormatEnum::PNG);
  EXPECT_EQ(options.GetSizeChoice(), 0);
  EXPECT_EQ(options.GetWidth(), 1000);
  EXPECT_EQ(options.GetHeight(), 750);
  EXPECT_TRUE(options.GetKeepAspectRatio());
  EXPECT_FALSE(show);
}

TEST_F(GLPlot3DViewTest, PrintingScalesThePlotsFontsAndPutsTheScaleBack) {
  GLPlot3DView view;
  Open(view);
  boost::shared_ptr<Plot3D> plot = MakePlot(view, Grid(20));
  view.SetPlot(plot);
  plot->SetFontScale(1.5f);
  view.PreparePrinting(2400, 2400, 600);
  const float printing = plot->GetFontScale();
  EXPECT_FLOAT_EQ(printing, view.GetCamera()->PixelGLRatio(Vector3D(2, 0, 0)));
  EXPECT_NE(printing, 1.5f);
  view.EndPrinting();
  EXPECT_FLOAT_EQ(plot->GetFontScale(), 1.5f);
}

// Every symbol shape is picked, plain and under the mouse's highlight halo
// (a sphere twice its size): a point under the mouse stays pickable for the
// next tip and for marking.
// A tip asks for a pick each time the pointer rests: on a large plot the
// picks must not pile up memory. Mesa's software renderer kept megabytes
// after every selection pass that drew all the symbols; only those that can
// reach the pick region are drawn now. The bound is generous: before, each
// pick on these 20,000 points kept about 6 MB.
TEST_F(GLPlot3DViewTest, PicksOnAPlotOfManyPointsKeepNoMemoryAndFindTheSamePoints) {
  GLPlot3DView view;
  Open(view);
  std::vector<Vector3D> points;
  for (unsigned i = 0; i < 20000; ++i) points.emplace_back(float(i % 40), float((i / 40) % 25), float(i / 1000));
  view.SetPlot(MakePlot(view, points));
  view.SendMessage(WM_PAINT);
  std::vector<unsigned> first, hit;
  boost::signals2::scoped_connection c =
      view.PointsPicked.connect([&hit](MarkingDataHandler::MarkType, const std::vector<unsigned>& n) { hit = n; });
  const auto heap = [] {
    ::malloc_trim(0);
    const struct mallinfo2 m = ::mallinfo2();
    return static_cast<long long>(m.uordblks + m.hblkhd);
  };
  for (int warm = 0; warm < 2; ++warm) view.Select(OvPointF(150.0f, 150.0f));
  first = hit;
  ASSERT_FALSE(first.empty()) << "the middle of the cloud holds points";
  const long long before = heap();
  for (int pick = 0; pick < 10; ++pick) {
    hit.clear();
    view.Select(OvPointF(150.0f, 150.0f));
    ASSERT_EQ(hit, first) << "pick " << pick;
  }
  const long long kept = heap() - before;
  EXPECT_LT(kept, 8ll << 20) << "ten picks kept " << kept << " bytes";
}

TEST_F(GLPlot3DViewTest, EveryShapeIsPickedAlsoWhenHighlighted) {
  // Each view shows the points alike: the middle one is found once.
  CPoint middle(-1, -1);
  for (int shape = SymbolStyleFactory::Point; shape < SymbolStyleFactory::kCount; ++shape) {
    SCOPED_TRACE(SymbolStyleFactory::ToSymbolStyleString(SymbolStyleFactory::DefaultSymbolStyle(shape)));
    GLPlot3DView view;
    Open(view);
    view.SetPlot(MakePlot(view, {{0, 0, 0}, {10, 10, 10}, {5, 5, 5}}));
    const boost::shared_ptr<SymbolStyle> style = view.GetPlot()->GetStyles()->GetStyleIndex(0);
    style->SetDefaultSymbolObject(SymbolStyleFactory::DefaultSymbolStyle(shape), style->GetDrawStyle(), style->GetSize());
    view.SendMessage(WM_PAINT);
    if (middle.x < 0) middle = WindowPointOf(view, 2);
    ASSERT_GE(middle.x, 0);
    std::vector<unsigned> hit;
    boost::signals2::scoped_connection c =
        view.PointsPicked.connect([&hit](MarkingDataHandler::MarkType, const std::vector<unsigned>& n) { hit = n; });
    marking_->HighlightPoint(2);
    view.SendMessage(WM_PAINT);
    view.Select(OvPointF(float(middle.x), float(middle.y)));
    EXPECT_EQ(hit, std::vector<unsigned>{2});
    // Marked and highlighted at once.
    marking_->MarkValues(MarkingDataHandler::MarkNew, {2});
    view.SendMessage(WM_PAINT);
    hit.clear();
    view.Select(OvPointF(float(middle.x), float(middle.y)));
    EXPECT_EQ(hit, std::vector<unsigned>{2});
  }
}

// ---- vector pictures as the window shows them ------------------------------------

namespace {

// A picture's pixels as 0xRRGGBB, rows from the top.
struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;
  std::uint32_t At(int x, int y) const { return rgb[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// A PNG file's pixels; none when it does not decode.
Pixels PixelsOfPng(const fs::path& path) {
  Pixels p;
  const std::string bytes = ReadBytes(path);
  cairo_surface_t* s = OvDecodePng(bytes.data(), bytes.size());
  if (!s) return p;
  cairo_surface_flush(s);
  p.width = cairo_image_surface_get_width(s);
  p.height = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      std::uint32_t v;
      std::memcpy(&v, data + y * stride + 4 * x, 4);
      p.rgb.push_back(v & 0xFFFFFF);
    }
  cairo_surface_destroy(s);
  return p;
}

// The SVG drawn by librsvg at the given size onto white.
Pixels RenderedSvg(const fs::path& svg, int width, int height) {
  const fs::path png = svg.string() + ".png";
  OzToolOutputAndErrors("rsvg-convert -b white -w " + std::to_string(width) + " -h " + std::to_string(height) +
                        " -o '" + png.string() + "' '" + svg.string() + "'");
  return PixelsOfPng(png);
}

bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance) return false;
  return true;
}

int CountNear(const Pixels& p, std::uint32_t colour, int tolerance) {
  return int(std::count_if(p.rgb.begin(), p.rgb.end(), [&](std::uint32_t v) { return Near(v, colour, tolerance); }));
}

// The colour most pixels have, white (the background) left out.
std::uint32_t CommonestColour(const Pixels& p) {
  std::map<std::uint32_t, int> counts;
  for (std::uint32_t v : p.rgb)
    if (v != 0xFFFFFF) ++counts[v];
  std::uint32_t best = 0xFFFFFF;
  int most = 0;
  for (const auto& [colour, n] : counts)
    if (n > most) best = colour, most = n;
  return best;
}

// The box of the strongly red pixels (a red text over grey and white).
struct Box {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  int Height() const { return bottom - top + 1; }
};

Box RedBox(const Pixels& p) {
  Box b;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const std::uint32_t v = p.At(x, y);
      const int r = int(v >> 16 & 0xFF), g = int(v >> 8 & 0xFF), bl = int(v & 0xFF);
      if (r < 150 || r - g < 90 || r - bl < 90) continue;
      b.left = std::min(b.left, x), b.right = std::max(b.right, x);
      b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
    }
  return b;
}

std::size_t Occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Labels on the plot's points in the label style given.
void LabelThePoints(Plot3D& plot, const std::vector<std::string>& labels, const FontInfo& font, unsigned colour) {
  auto data = boost::dynamic_pointer_cast<Series3DData>(plot.GetData());
  ASSERT_NE(data, nullptr);
  plot.SetLabels(data);
  for (unsigned k = 0; k < labels.size(); ++k) data->SetLabel(0, k, labels[k]);
  OvLabel& style = *data->GetLabelStyleIndex(0);
  style.SetFontInfo(font);
  style.SetColor(colour);
}

FontInfo LabelFont() {
  FontInfo font;
  font.name = "Arial";
  font.type = Bitmap;
  font.size = 14;
  font.billboarded = true;
  return font;
}

}  // namespace

// The walls show the side colour as it is set, in the window's bitmap and
// in the vector pictures alike; lit, they took the stale diffuse material
// of the last axis arrow drawn, light green for every side colour.
TEST_F(GLPlot3DViewTest, WallsAreInTheSideColourInBitmapsAndVectorPictures) {
  const bool svgTool = OzHaveTool("rsvg-convert");
  const struct {
    unsigned set, shown;
    const char* eps;
  } cases[] = {{0xFFFFFFFFu, 0xA0A0A0, "0.63 0.63 0.63 setrgbcolor"},
               {0xFF0000, 0xFF0000, "1 0 0 setrgbcolor"},
               {0x3366CC, 0x3366CC, "0.2 0.4 0.8 setrgbcolor"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.eps);
    RecordingView view;
    Open(view, 200, 160);
    boost::shared_ptr<Plot3D> plot = MakePlot(view, Grid(30));
    plot->GetPlotCube().SetSideColor(c.set);
    view.SetPlot(plot);
    ShowTheWholeCube(view);
    // Twice: the second frame starts from what the first left behind.
    view.SendMessage(WM_PAINT);
    view.SendMessage(WM_PAINT);
    std::unique_ptr<CBitmap> bitmap = view.CreateBitmap();
    ASSERT_NE(bitmap, nullptr);
    const auto* bits = static_cast<const unsigned char*>(bitmap->GetDibBits());
    int exact = 0;
    for (int i = 0; i < 200 * 160; ++i)
      if ((std::uint32_t(bits[3 * i + 2]) << 16 | std::uint32_t(bits[3 * i + 1]) << 8 | bits[3 * i]) == c.shown)
        ++exact;
    // The three back walls fill a good part of the picture.
    EXPECT_GT(exact, 200 * 160 / 10) << "bitmap";
    const fs::path svg = folder_ / "walls.svg", eps = folder_ / "walls.eps";
    ASSERT_TRUE(view.SavePlot(eps.string()));
    EXPECT_EQ(Occurrences(ReadBytes(eps), std::string(c.eps) + " newpath"), 3u) << "eps";
    ASSERT_TRUE(view.SavePlot(svg.string()));
    // Drawn by librsvg, the grid's smoothed lines take more of the walls.
    if (svgTool) {
      EXPECT_GT(CountNear(RenderedSvg(svg, 200, 160), c.shown, 3), 200 * 160 / 20) << "svg";
    }
  }
  if (!svgTool) GTEST_SKIP() << "librsvg2-bin is not installed";
}

// A vector picture holds each filled symbol as one shape (a circle for a
// ball, one outline for the others), not the many triangles of its faces,
// and each point label as one text element, as EPS and SVG.
TEST_F(GLPlot3DViewTest, VectorPicturesHoldOneShapePerSymbolAndOneTextPerLabel) {
  if (FTHandler::Instance()->FontFile("Arial", Regular).empty()) GTEST_SKIP() << "no font for Arial";
  const std::vector<Vector3D> points = {{0, 0, 0}, {4, 1, 2}, {1, 4, 3}, {3, 3, 1}, {2, 1, 4}, {4, 4, 4}};
  const std::vector<std::string> labels = {"P0", "P1", "P2", "P3", "P4", "P5"};
  for (int shape : {SymbolStyleFactory::Cube, SymbolStyleFactory::Sphere, SymbolStyleFactory::Tetrahedron,
                    SymbolStyleFactory::Cone, SymbolStyleFactory::Dodecahedron, SymbolStyleFactory::Octahedron,
                    SymbolStyleFactory::Icosahedron, SymbolStyleFactory::Torus, SymbolStyleFactory::Cylinder,
                    SymbolStyleFactory::Disk}) {
    const std::string name = SymbolStyleFactory::ToSymbolStyleString(SymbolStyleFactory::DefaultSymbolStyle(shape));
    SCOPED_TRACE(name);
    RecordingView view;
    Open(view, 300, 300);
    boost::shared_ptr<Plot3D> plot = MakePlot(view, points);
    const boost::shared_ptr<SymbolStyle> style = plot->GetStyles()->GetStyleIndex(0);
    style->SetDefaultSymbolObject(SymbolStyleFactory::DefaultSymbolStyle(shape), SymbolDrawStyleEnum::Fill,
                                  style->GetSize());
    style->SetColor(0x3366CC);
    LabelThePoints(*plot, labels, LabelFont(), 0xCC0000);
    view.SetPlot(plot);
    ShowTheWholeCube(view);
    view.SendMessage(WM_PAINT);
    const fs::path svg = folder_ / (name + ".svg"), eps = folder_ / (name + ".eps");
    ASSERT_TRUE(view.SavePlot(svg.string()));
    ASSERT_TRUE(view.SavePlot(eps.string()));
    const std::string svgText = ReadBytes(svg), epsText = ReadBytes(eps);
    EXPECT_EQ(Occurrences(svgText, "fill=\"#3366cc\""), points.size()) << svgText.substr(0, 3000);
    EXPECT_EQ(Occurrences(epsText, "0.2 0.4 0.8 setrgbcolor newpath"), points.size());
    EXPECT_EQ(Occurrences(svgText, shape == SymbolStyleFactory::Sphere ? "<circle fill=\"#3366cc\""
                                                                       : "<polygon fill=\"#3366cc\""),
              points.size());
    for (const std::string& label : labels) {
      EXPECT_EQ(Occurrences(svgText, "fill=\"#cc0000\">" + label + "</text>"), 1u) << label;
      EXPECT_EQ(Occurrences(epsText, "(" + label + ") show"), 1u) << label;
    }
  }
  if (!OzHaveTool("xmllint")) return;
  EXPECT_EQ(std::system(("xmllint --noout '" + (folder_ / "Sphere.svg").string() + "'").c_str()), 0);
}

// A label holding markup characters, quotes or control characters (a
// vertical tab from a spreadsheet cell, say) is written as its text in the
// SVG, which stays a readable XML file: XML has no room for the controls.
TEST_F(GLPlot3DViewTest, LabelsWithMarkupOrControlCharactersLeaveTheSvgReadable) {
  if (FTHandler::Instance()->FontFile("Arial", Regular).empty()) GTEST_SKIP() << "no font for Arial";
  RecordingView view;
  Open(view, 300, 300);
  boost::shared_ptr<Plot3D> plot = MakePlot(view, {{0, 0, 0}, {4, 4, 4}});
  LabelThePoints(*plot, {"R2<0.5 & Q2>0", "x\x0by\x01\"z\""}, LabelFont(), 0xCC0000);
  view.SetPlot(plot);
  ShowTheWholeCube(view);
  view.SendMessage(WM_PAINT);
  const fs::path svg = folder_ / "labels.svg";
  ASSERT_TRUE(view.SavePlot(svg.string()));
  const std::string text = ReadBytes(svg);
  EXPECT_EQ(Occurrences(text, ">R2&lt;0.5 &amp; Q2&gt;0</text>"), 1u) << text.substr(0, 3000);
  EXPECT_EQ(Occurrences(text, ">xy\"z\"</text>"), 1u) << text.substr(0, 3000);
  EXPECT_EQ(text.find_first_of(std::string("\x01\x0b")), std::string::npos);
  if (!OzHaveTool("xmllint")) return;
  EXPECT_EQ(std::system(("xmllint --noout '" + svg.string() + "'").c_str()), 0);
}

// The SVG drawn at the size of the plot's PNG picture shows what the PNG
// shows: its walls in the same colour, its point label as tall and in the
// same place (librsvg draws the text with the same font file at the same
// pixel size as the window's glyphs).
TEST_F(GLPlot3DViewTest, SvgDrawnAtThePngsSizeShowsItsWallsAndLabel) {
  if (!OzHaveTool("rsvg-convert")) GTEST_SKIP() << "librsvg2-bin is not installed";
  if (FTHandler::Instance()->FontFile("Arial", Regular).empty()) GTEST_SKIP() << "no font for Arial";
  RecordingView view;
  Open(view, 300, 300);
  boost::shared_ptr<Plot3D> plot = MakePlot(view, {{0, 0, 0}, {2, 2, 2}, {4, 4, 4}});
  plot->GetStyles()->GetStyleIndex(0)->SetColor(0x3366CC);
  LabelThePoints(*plot, {"", "Hg"}, LabelFont(), 0xFF0000);
  view.SetPlot(plot);
  ShowTheWholeCube(view);
  view.SendMessage(WM_PAINT);
  const fs::path png = folder_ / "plot.png", svg = folder_ / "plot.svg";
  ASSERT_TRUE(view.SavePlot(png.string()));
  ASSERT_TRUE(view.SavePlot(svg.string()));
  const Pixels bitmap = PixelsOfPng(png), drawn = RenderedSvg(svg, 300, 300);
  ASSERT_EQ(bitmap.width, 300);
  ASSERT_EQ(drawn.width, 300);
  EXPECT_EQ(CommonestColour(bitmap), 0xA0A0A0u);
  EXPECT_TRUE(Near(CommonestColour(drawn), 0xA0A0A0, 3)) << std::hex << CommonestColour(drawn);
  const Box a = RedBox(bitmap), b = RedBox(drawn);
  ASSERT_GE(a.right, 0) << "no label in the PNG";
  ASSERT_GE(b.right, 0) << "no label in the SVG";
  EXPECT_NEAR(b.Height(), a.Height(), 1);
  EXPECT_NEAR(b.top, a.top, 2);
  EXPECT_NEAR(b.left, a.left, 2);
}

// ---- axis numbers and titles after turns ------------------------------------------------

namespace {

// A text of a vector picture as drawn: the box of its ink on the page, rows
// from the top, from the file's own place and size and the face's glyphs.
struct PageText {
  std::string text;
  double left = 0, top = 0, right = 0, bottom = 0;
};

std::vector<PageText> PageTexts(const std::string& svg, FTFont& face) {
  std::vector<PageText> texts;
  const std::regex element("<text x=\"([-0-9.]+)\" y=\"([-0-9.]+)\" [^>]*font-size=\"([0-9.]+)\"[^>]*>([^<]*)</text>");
  for (std::sregex_iterator it(svg.begin(), svg.end(), element), end; it != end; ++it) {
    PageText t;
    t.text = (*it)[4].str();
    const double x = std::stod((*it)[1].str()), y = std::stod((*it)[2].str());
    // The face is set at 100 pixels to the em.
    const double k = std::stod((*it)[3].str()) / 100.0;
    const FTBBox box = face.BBox(t.text.c_str());
    t.left = x + k * box.Lower().Xf(), t.right = x + k * box.Upper().Xf();
    t.top = y - k * box.Upper().Yf(), t.bottom = y - k * box.Lower().Yf();
    texts.push_back(t);
  }
  return texts;
}

bool IsNumber(const std::string& text) {
  static const std::regex number("-?[0-9]+(\\.[0-9]+)?");
  return std::regex_match(text, number);
}

// The camera at the distance from the cube's centre, looking at it from the
// azimuth round the vertical and the elevation above the level, turned by
// the roll about its line of sight (degrees).
void TurnTheCamera(Camera& camera, float distance, int roll, int azimuth, int elevation) {
  const double a = azimuth * M_PI / 180, e = elevation * M_PI / 180;
  camera.SetSceneCenter(Vector3D(0, 0, 0));
  camera.SetSceneRadius(2.0f);
  camera.SetPosition(Vector3D(float(distance * std::cos(e) * std::sin(a)), float(distance * std::sin(e)),
                              float(distance * std::cos(e) * std::cos(a))));
  camera.SetUpVector(Vector3D(0, 1, 0));
  camera.LookAt(Vector3D(0, 0, 0));
  const Vector3D v = camera.ViewDirection(), up = camera.UpVector();
  const Vector3D side(v.y * up.z - v.z * up.y, v.z * up.x - v.x * up.z, v.x * up.y - v.y * up.x);
  const float c = float(std::cos(roll * M_PI / 180)), r = float(std::sin(roll * M_PI / 180));
  camera.SetUpVector(Vector3D(up.x * c + side.x * r, up.y * c + side.y * r, up.z * c + side.z * r));
}

}  // namespace

// Turned every way round the plot, the axis numbers of the shipped settings'
// font (shapes scaled into the scene) never lie over one another on the
// page, as the picture writes them; and the axis titles are written however
// the cube stands in front of their arrows' tips.
TEST_F(GLPlot3DViewTest, AxisNumbersNeverOverlapAndTitlesStayAfterTurns) {
  const FontInfo stored = SettingsAxisFont();
  const std::string file = FTHandler::Instance()->FontFile(stored.name, stored.style);
  if (file.empty()) GTEST_SKIP() << "no font for Arial";
  FTPolygonFont face(file.c_str());
  ASSERT_TRUE(face.FaceSize(100, 72));
  // The scores of the example project: a number for each row along X, two
  // components of about -3 to 3.
  std::vector<Vector3D> points;
  for (int i = 0; i < 150; ++i)
    points.emplace_back(float(i + 1), float(3.5 * std::sin(i * 0.7)), float(2.8 * std::cos(i * 1.3)));
  RecordingView view;
  Open(view, 400, 360);
  boost::shared_ptr<Plot3D> plot = MakePlot(view, points, &stored);
  for (int d = 0; d < 3; ++d) plot->GetAxis()->GetAxis(d).SetTitle(std::string("Title") + char('X' + d));
  view.SetPlot(plot);
  int pictures = 0;
  // Round the vertical, up and down, and turned about the line of sight.
  for (int roll : {0, 135})
    for (int elevation = -60; elevation <= 60; elevation += 30)
      for (int azimuth = 0; azimuth < 360; azimuth += 30) {
        SCOPED_TRACE("roll " + std::to_string(roll) + ", azimuth " + std::to_string(azimuth) + ", elevation " +
                     std::to_string(elevation));
        Camera* camera = view.GetCamera();
        TurnTheCamera(*camera, 6.0f, roll, azimuth, elevation);
        camera->ShowEntireScene();
        view.SendMessage(WM_PAINT);
        const fs::path svg = folder_ / "turned.svg";
        ASSERT_TRUE(view.SavePlot(svg.string()));
        const std::string text = ReadBytes(svg);
        const std::vector<PageText> texts = PageTexts(text, face);
        std::vector<PageText> numbers;
        for (const PageText& t : texts)
          if (IsNumber(t.text)) numbers.push_back(t);
        EXPECT_GT(numbers.size(), 6u);
        for (std::size_t i = 0; i < numbers.size(); ++i)
          for (std::size_t j = i + 1; j < numbers.size(); ++j) {
            const PageText &p = numbers[i], &q = numbers[j];
            const bool overlap = p.left < q.right && q.left < p.right && p.top < q.bottom && q.top < p.bottom;
            EXPECT_FALSE(overlap) << "\"" << p.text << "\" at " << p.left << "," << p.bottom << " and \"" << q.text
                                  << "\" at " << q.left << "," << q.bottom;
          }
        // Each title is in the window's picture where the vector picture has
        // it: the bitmap differs there from the one without titles.
        std::unique_ptr<CBitmap> with = view.CreateBitmap();
        for (int d = 0; d < 3; ++d) plot->GetAxis()->GetAxis(d).SetTitle(" ");
        view.SendMessage(WM_PAINT);
        std::unique_ptr<CBitmap> without = view.CreateBitmap();
        for (int d = 0; d < 3; ++d) plot->GetAxis()->GetAxis(d).SetTitle(std::string("Title") + char('X' + d));
        ASSERT_TRUE(with && without);
        const auto* shown = static_cast<const unsigned char*>(with->GetDibBits());
        const auto* bare = static_cast<const unsigned char*>(without->GetDibBits());
        for (const char* title : {"TitleX", "TitleY", "TitleZ"}) {
          const auto t = std::find_if(texts.begin(), texts.end(), [&](const PageText& p) { return p.text == title; });
          ASSERT_NE(t, texts.end()) << title << " is not in the picture";
          int differing = 0;
          for (int y = std::max(0, int(t->top)); y <= std::min(359, int(t->bottom)); ++y)
            for (int x = std::max(0, int(t->left)); x <= std::min(399, int(t->right)); ++x) {
              const std::size_t at = (std::size_t(359 - y) * 400 + std::size_t(x)) * 3;
              if (std::memcmp(shown + at, bare + at, 3) != 0) ++differing;
            }
          EXPECT_GT(differing, 0) << title << " is not drawn in the window's picture";
        }
        ++pictures;
      }
  EXPECT_EQ(pictures, 120);
}

namespace {

// The axis font as the axes draw with it, noting where each text lands on
// the screen: its box's corners through the model-view and projection in
// force as the glyphs are drawn, in window pixels.
class WatchedFont : public OvFont {
public:
  struct Drawn {
    std::string text;
    double left = 0, bottom = 0, right = 0, top = 0;
  };
  explicit WatchedFont(boost::shared_ptr<OvFont> inner) : inner_(std::move(inner)) {}
  const GLContext* GetContext() const override { return inner_->GetContext(); }
  void ResetGlyphs() override { inner_->ResetGlyphs(); }
  OvFont* Clone() const override { return inner_->Clone(); }
  OvFont* CloneWithInfo(const FontInfo& info) const override { return inner_->CloneWithInfo(info); }
  std::string GetName() const override { return inner_->GetName(); }
  FontStyle GetStyle() const override { return inner_->GetStyle(); }
  const FontInfo& GetFontInfo() const override { return inner_->GetFontInfo(); }
  FTFontType GetFontType() const override { return inner_->GetFontType(); }
  bool Is3D() const override { return inner_->Is3D(); }
  unsigned GetFaceSize() const override { return inner_->GetFaceSize(); }
  unsigned GetResolution() const override { return inner_->GetResolution(); }
  void BeginRender() override { inner_->BeginRender(); }
  void EndRender() override { inner_->EndRender(); }
  void Render(const std::string& text) override {
    float w = 0, h = 0;
    inner_->GetTextSize(text, w, h);
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    Drawn d{text, 1e9, 1e9, -1e9, -1e9};
    for (const auto& corner : {std::pair<float, float>{0, 0}, {w, 0}, {0, h}, {w, h}}) {
      GLdouble x = 0, y = 0, z = 0;
      gluProject(corner.first, corner.second, 0, model, projection, viewport, &x, &y, &z);
      d.left = std::min(d.left, x), d.right = std::max(d.right, x);
      d.bottom = std::min(d.bottom, y), d.top = std::max(d.top, y);
    }
    drawn.push_back(d);
    inner_->Render(text);
  }
  void ExportText(const std::string& text) override { inner_->ExportText(text); }
  float GetTextHeight(const std::string& text) override { return inner_->GetTextHeight(text); }
  float GetTextAdvance(const std::string& text) override { return inner_->GetTextAdvance(text); }
  void GetTextSize(const std::string& text, float& width, float& height) override {
    inner_->GetTextSize(text, width, height);
  }
  std::vector<Drawn> drawn;

private:
  boost::shared_ptr<OvFont> inner_;
};

}  // namespace

// Which axis a number of the plot below is of: X runs over 100, Y from -4
// to 4, Z about 10; a title is of none.
int AxisOfText(const std::string& text) {
  if (!IsNumber(text)) return -1;
  const double v = std::stod(text);
  return v >= 50 ? 0 : std::fabs(v) <= 5 ? 1 : 2;
}

// Turned every way, and seen from near and far, the axis numbers on the
// screen, as the window draws them, stand clear of one another by a third
// of their height, and of the numbers of other axes and of the axis titles
// by a whole height: closer, two numbers read as one ("-20" and "0" as
// "200"), where two edges' columns met at a corner their numbers ran on as
// one column ("-3 -1 1 3 4 3"), and a title lay over the numbers.
TEST_F(GLPlot3DViewTest, AxisNumbersOnTheScreenStandClearAfterTurns) {
  const FontInfo stored = SettingsAxisFont();
  if (FTHandler::Instance()->FontFile(stored.name, stored.style).empty()) GTEST_SKIP() << "no font for Arial";
  std::vector<Vector3D> points;
  for (int i = 0; i < 150; ++i)
    points.emplace_back(float(i + 101), float(3.5 * std::sin(i * 0.7)), float(10 + 0.28 * std::cos(i * 1.3)));
  RecordingView view;
  Open(view, 500, 420);
  boost::shared_ptr<Plot3D> plot = MakePlot(view, points, &stored);
  const auto axes = boost::dynamic_pointer_cast<GLAxis3D>(plot->GetAxis());
  ASSERT_TRUE(axes);
  const auto watched = boost::make_shared<WatchedFont>(axes->GetAnnotationFont());
  for (int d = 0; d < 3; ++d) axes->GetAxis(d).SetTitle(std::string("Title") + char('X' + d));
  view.SetPlot(plot);
  int turns = 0;
  for (float distance : {6.0f, 4.0f})
    for (int roll : {0, 135, 250})
      for (int elevation = -80; elevation <= 80; elevation += 20)
        for (int azimuth = 0; azimuth < 360; azimuth += 20) {
          Camera* camera = view.GetCamera();
          TurnTheCamera(*camera, distance, roll, azimuth, elevation);
          if (distance > 5) camera->ShowEntireScene();
          axes->SetAnnotationFont(watched);
          watched->drawn.clear();
          view.SendMessage(WM_PAINT);
          const std::string where = "roll " + std::to_string(roll) + ", azimuth " + std::to_string(azimuth) +
                                    ", elevation " + std::to_string(elevation) + ", distance " +
                                    std::to_string(int(distance));
          const std::vector<WatchedFont::Drawn>& texts = watched->drawn;
          ASSERT_GT(std::count_if(texts.begin(), texts.end(), [](const auto& t) { return IsNumber(t.text); }), 6)
              << where;
          for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
              const auto &p = texts[i], &q = texts[j];
              if (!IsNumber(p.text) && !IsNumber(q.text)) continue;
              const double height = std::min(p.top - p.bottom, q.top - q.bottom);
              const bool sameAxis = AxisOfText(p.text) == AxisOfText(q.text);
              // Half a pixel for the rounding of the projection.
              const double gap = (sameAxis ? std::max(2.0, height / 3) : height) - 0.5;
              const bool near = p.left < q.right + gap && q.left < p.right + gap && p.bottom < q.top + gap &&
                                q.bottom < p.top + gap;
              EXPECT_FALSE(near) << "\"" << p.text << "\" at " << p.left << "," << p.bottom << " and \"" << q.text
                                 << "\" at " << q.left << "," << q.bottom << ": " << where;
            }
          ++turns;
        }
  EXPECT_EQ(turns, 2 * 3 * 9 * 18);
}
