// The plot information object over a live 2D plot: the coordinate texts
// under the mouse, the info label in plain text and HTML (parsed back with
// libxml2), marks replaced, added and intersected, the listeners, pictures
// recognised by file(1), and the named settings with their fallback.
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <boost/signals2/connection.hpp>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/ToolOutput.h"
#include "platform/window/CWnd.h"
#include "platform/window/headless/Driver.h"
#include "plot/info/PlotInfo.h"
#include "plot/plots/Plot2D.h"
#include "plot/tests/Plot2DTestSupport.h"
#include "plot/tests/PlotWindowTestSupport.h"
#include "plot/views/PlotSettingsHandler.h"
#include "utilities/config/ConfigurationSection.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

// Counts what the listeners are told.
class RecordingListener : public PlotInfoListener {
public:
  // Holds one entry per notification, in order of arrival. The callbacks are const, so what they
  // record has to be mutable.
  mutable std::vector<Points> marks;
  mutable int labels = 0;
  void OnMarkValues(const Points& points) const override { marks.push_back(points); }
  void UpdateInfoLabelData(const InfoLabelFormatter::InfoLabelData*) const override { ++labels; }
};

// Puts a live plot behind the information object. The window is declared first and so outlives the
// object and its plot, and m_plot is a borrowed pointer that is valid as long as m_info keeps that
// plot.
class PlotInfoTest : public ::testing::Test {
protected:
  void SetUp() override {
    plottest::RegisterPlotWindowResources();
    ASSERT_TRUE(m_parent.Create(nullptr, "Plot", WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0));
    m_info = std::make_unique<plottest::ScoresInfo>();
    ASSERT_NE(m_info->CreatePlot(&m_parent, CRect(0, 0, 600, 400), 1), nullptr);
    // The cast gives null if the information object made another kind of plot. A fatal failure in
    // SetUp keeps the test body from running, so the tests can use m_plot unchecked.
    m_plot = dynamic_cast<Plot2D*>(m_info->GetPlot());
    ASSERT_NE(m_plot, nullptr);
  }

  ui::test::Driver m_driver;
  CWnd m_parent;
  std::unique_ptr<plottest::ScoresInfo> m_info;
  Plot2D* m_plot = nullptr;
};

TEST_F(PlotInfoTest, ValueUnderThePixelReadsBrieflyWithXAndYAndInFullWithTheAxisTitles) {
  // 100 pixels per unit on both axes of the 516 x 340 plot rectangle.
  m_plot->SetXScale(0, 5.16, -99);
  // With 5.16 units over 516 pixels and 3.4 over 340, one pixel is 0.01 units. The values 1.5 and
  // 2 then fall on whole pixels and are read back without rounding noise.
  m_plot->SetYScale(0, 3.4, -99);
  CPoint pixel;
  ASSERT_TRUE(m_plot->GetPixel(1.5, 2.0, pixel));
  CString text;
  ASSERT_TRUE(m_info->GetValue(pixel, &text, true));
  EXPECT_EQ(text, CString("x = 1.5, y = 2"));
  ASSERT_TRUE(m_info->GetValue(pixel, &text, false));
  EXPECT_EQ(text, CString("x = 1.5, y = 2")) << "empty titles read as x and y";
  m_plot->SetXAxis("A");
  m_plot->SetYAxis("B");
  ASSERT_TRUE(m_info->GetValue(pixel, &text, false));
  EXPECT_EQ(text, CString("A = 1.5, B = 2"));
  // Asked again now that the axes have titles: the brief form keeps x and y, and only the full
  // form takes the titles.
  ASSERT_TRUE(m_info->GetValue(pixel, &text, true));
  EXPECT_EQ(text, CString("x = 1.5, y = 2"));
  EXPECT_TRUE(m_info->GetValue(pixel, nullptr, true)) << "without a text it only answers";
}

TEST_F(PlotInfoTest, InfoLabelOfAPointListsItsSeriesAndCoordinates) {
  RecordingListener listener;
  listener.Connect(m_info.get());
  EXPECT_EQ(m_info->Format(m_plot, 1, 2), CString("X = 1.5\nY = -0.5")) << "no labels, no names, no titles";
  // Formatting a label tells the listeners by itself, once per call.
  EXPECT_EQ(listener.labels, 1);
  // Markup characters in the name must come through unchanged in the plain text. The HTML form is
  // covered by the next test.
  m_plot->SetSeriesName(1, "Batch <7> & 'old'");
  m_plot->SetXAxis(std::string(21, 't').c_str());
  m_plot->SetYAxis(std::string(20, 'u').c_str());
  const CString text = m_info->Format(m_plot, 1, 3);
  EXPECT_EQ(text, CString("Series = Batch <7> & 'old'\nX = 2\n" + std::string(20, 'u') + " = 2.5"))
      << "a title of 21 characters is X, one of 20 stays";
}

TEST_F(PlotInfoTest, HtmlLabelShowsAHostileNameAsTextInsideTheFixedMarkup) {
  m_plot->SetSeriesName(1, "<script>alert(\"x\")</script> & 'q'");
  // Two points of the same series, so the label has to repeat its block: one table each, with a
  // rule after a table.
  m_info->FormatIndexVectorData(m_plot, {{1, 1}, {1, 4}});
  const CString html = m_info->GetInfoLabelData()->FormatHTMLData(true);
  EXPECT_EQ(html.Find("<TABLE CELLSPACING='0' CELLPADDING='0' width='100%'><TR><TD noWrap>"), 0);
  EXPECT_NE(html.Find("</TABLE><HR>"), -1);

  // Wrapped in a page so that the parser sees a whole document. It builds a script element from
  // any real script tag, which is how a name that was not escaped would show up.
  const std::string page = "<html><body>" + html.str() + "</body></html>";
  htmlDocPtr doc = htmlReadMemory(page.data(), static_cast<int>(page.size()), nullptr, "UTF-8",
                                  HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
  ASSERT_NE(doc, nullptr);
  int scripts = 0, tables = 0;
  std::vector<std::string> cells;
  // A std::function, because the lambda has to call itself. It takes siblings in a loop and
  // children by recursion, so the cells are collected in document order.
  std::function<void(xmlNode*)> walk = [&](xmlNode* node) {
    for (xmlNode* n = node; n; n = n->next) {
      // Text nodes are passed over here. The HTML parser turns element names into lower case, so
      // the label's TABLE and TD match the names compared below.
      if (n->type == XML_ELEMENT_NODE) {
        const std::string name = reinterpret_cast<const char*>(n->name);
        if (name == "script") ++scripts;
        if (name == "table") ++tables;
        if (name == "td") {
          // Returns an allocated string that the caller must free, with the entities already
          // turned back into characters. The text is copied into the vector before it is released.
          xmlChar* content = xmlNodeGetContent(n);
          cells.emplace_back(reinterpret_cast<const char*>(content));
          xmlFree(content);
        }
      }
      walk(n->children);
    }
  };
  walk(xmlDocGetRootElement(doc));
  // The cells hold their own copies, so the tree can go before the checks. An ASSERT that returned
  // early would otherwise leak it.
  xmlFreeDoc(doc);
  EXPECT_EQ(scripts, 0) << "the name is text, not markup";
  EXPECT_EQ(tables, 2) << "one table per point";
  // Each table gives three cells: series, X and Y. Cells 0 to 2 belong to point 1 and cells 3 to 5
  // to point 4, which is why the last check uses index 5.
  ASSERT_EQ(cells.size(), 6u);
  EXPECT_EQ(cells[0], "Series = <script>alert(\"x\")</script> & 'q'");
  EXPECT_EQ(cells[1], "X = 0.5");
  EXPECT_EQ(cells[5], "Y = 0.75");
}

TEST_F(PlotInfoTest, MarksAreReplacedAddedAndIntersectedAsSets) {
  RecordingListener listener;
  listener.Connect(m_info.get());
  // Reads the marks as a set, so these checks do not depend on order. The order is checked
  // separately through the listener.
  auto marked = [&] {
    Points out;
    m_plot->GetMarkedPoints(0, out);
    return std::set<std::pair<int, int>>(out.begin(), out.end());
  };
  using Set = std::set<std::pair<int, int>>;
  // Three clicks: replace with 1, 2; add 3, 4; intersect with 2, 4, 5.
  m_info->MarkValues(PlotInfo::Replace, {{1, 1}, {1, 2}});
  EXPECT_EQ(marked(), (Set{{1, 1}, {1, 2}}));
  m_info->MarkValues(PlotInfo::Add, {{1, 3}, {1, 4}});
  EXPECT_EQ(marked(), (Set{{1, 1}, {1, 2}, {1, 3}, {1, 4}}));
  // Points 1 to 4 are marked and 4, 2, 5 are given. Points 1 and 3 are dropped for not being
  // given, and 5 is not added because it was not marked.
  m_info->MarkValues(PlotInfo::Intersect, {{1, 4}, {1, 2}, {1, 5}});
  EXPECT_EQ(marked(), (Set{{1, 2}, {1, 4}}));
  // Each of the three modes has told the listener once. The check is fatal because the next line
  // reads index 2.
  ASSERT_EQ(listener.marks.size(), 3u);
  EXPECT_EQ(listener.marks[2], (Points{{1, 4}, {1, 2}})) << "the kept points in the order given";
  m_info->MarkValues(PlotInfo::Replace, {{1, 5}});
  EXPECT_EQ(marked(), (Set{{1, 5}}));
  // The marked point 5 and the given point 1 have nothing in common, so no mark is left.
  m_info->MarkValues(PlotInfo::Intersect, {{1, 1}});
  EXPECT_TRUE(marked().empty());
  EXPECT_TRUE(listener.marks.back().empty()) << "the listeners hear of the empty intersection";
  EXPECT_TRUE(m_plot->IsUpdate()) << "redrawing is back on";
}

TEST(PlotInfoListenerTest, ListenersAreKeptOnceAndForgottenWhenTheInformationGoes) {
  ui::test::Driver driver;
  auto info = std::make_unique<plottest::ScoresInfo>();
  PlotInfoListener a;
  a.Connect(info.get());
  // Connecting again to the same object must not add a second entry, or the listener would be told
  // twice.
  a.Connect(info.get());
  EXPECT_EQ(info->ListenerCount(), 1);
  // Copying a listener connects the copy too, so the object now counts two.
  PlotInfoListener copy(a);
  EXPECT_EQ(copy.GetPlotInfo(), info.get());
  EXPECT_EQ(info->ListenerCount(), 2);
  {
    PlotInfoListener scoped;
    // Assignment connects like copying does and raises the count to 3. Leaving the block destroys
    // this listener, and its end brings the count back to 2.
    scoped = a;
    EXPECT_EQ(info->ListenerCount(), 3);
  }
  EXPECT_EQ(info->ListenerCount(), 2);
  // The information object goes before its listeners and must clear their pointers. Otherwise
  // their own destructors, which run later, would reach for an object that is gone.
  info.reset();
  EXPECT_FALSE(a.IsConnected());
  EXPECT_FALSE(copy.IsConnected());
}

TEST_F(PlotInfoTest, SavedPicturesAreWhatTheirExtensionsSay) {
  plottest::TempDir dir;
  struct Case {
    const char* name;
    const char* kind;  // what file(1) says, empty: nothing written
  };
  const Case cases[] = {{"p.png", "PNG image data, 600 x 400"},
                        {"p.bmp", "PC bitmap"},
                        {"p.jpg", "JPEG image data"},
                        {"P.PNG", "PNG image data"},
                        {"p.EMF", "Windows Enhanced Metafile"},
                        {"p.svg", "SVG"},
                        {"p.gif", ""},
                        {"noextension", ""}};
  for (const Case& c : cases) {
    const std::string path = dir.File(c.name);
    const bool saved = m_info->SavePlot(path.c_str());
    EXPECT_EQ(saved, *c.kind != 0) << c.name;
    EXPECT_EQ(std::filesystem::exists(path), *c.kind != 0) << c.name;
    // Asking file(1) is an extra check for machines that have the tool. The return value and the
    // file's existence are checked either way.
    if (*c.kind && OzHaveTool("file")) {
      EXPECT_NE(OzToolOutput("file -b '" + path + "'").find(c.kind), std::string::npos)
          << c.name << ": " << OzToolOutput("file -b '" + path + "'");
    }
  }
  // Eight names less the two refused ones make 6 files. This counts p.png and P.PNG as two files,
  // so it needs a file system that tells case apart.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 6)
      << "no temporary files are left";
  // The names that give no picture say why, each with the formats there are.
  ASSERT_EQ(m_driver.MessageBoxes().size(), 2u);
  for (const auto& box : m_driver.MessageBoxes())
    EXPECT_NE(box.text.find("was not saved: a plot is saved as an EMF, SVG, BMP, JPEG or PNG picture"), std::string::npos)
        << box.text;
}

TEST_F(PlotInfoTest, APictureThatCannotBeWrittenIsReportedAsFailed) {
  plottest::TempDir dir;
  // A folder that does not exist cannot take a file, whatever the rights.
  const std::string missing = dir.File("gone") + "/";
  for (const char* name : {"p.png", "p.bmp", "p.jpg"}) EXPECT_FALSE(m_info->SavePlot((missing + name).c_str())) << name;
  EXPECT_FALSE(m_info->SavePlot((missing + "p.emf").c_str()));
  // The four failed saves leave one message box between them, so a caller has to go by the return
  // value and not wait for a message.
  ASSERT_EQ(m_driver.MessageBoxes().size(), 1u);
  EXPECT_NE(m_driver.MessageBoxes()[0].text.find("You do not have permission to save"), std::string::npos);
}

// Settings files in a folder of the test's own.
class PlotSettingsFallbackTest : public PlotInfoTest {
protected:
  // The configuration folder is redirected before the base creates the plot, so no step of the
  // test reads or writes the user's own settings.
  void SetUp() override {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied into a string at once, since the pointer from getenv may become invalid when setenv
    // changes the variable.
    if (old) m_oldConfig = old;
    ::setenv("XDG_CONFIG_HOME", m_dir.Path().c_str(), 1);
    PlotInfoTest::SetUp();
  }
  // The environment belongs to the whole process, so tests that run later would otherwise look
  // into a temporary folder that is gone. An empty saved value counts as a variable that was not
  // set.
  void TearDown() override {
    if (m_oldConfig.empty())
      ::unsetenv("XDG_CONFIG_HOME");
    else
      ::setenv("XDG_CONFIG_HOME", m_oldConfig.c_str(), 1);
  }
  void Corrupt(const char* file) {
    // The folder may not exist yet, and opening a file does not create it. The stream is a
    // temporary that closes at the end of its statement, so the broken file is on disk when this
    // returns.
    std::filesystem::create_directories(m_dir.Path() + "/ozmira");
    std::ofstream(m_dir.Path() + "/ozmira/" + file) << "<not xml";
  }
  // Counts the boxes with exactly this text, line break included, and passes over others. The
  // records add up during a test, so the callers compare running totals.
  int Boxes12426() const {
    return static_cast<int>(std::count_if(m_driver.MessageBoxes().begin(), m_driver.MessageBoxes().end(),
                                          [](const ui::test::MessageBoxRecord& r) {
                                            return r.text == "Failed to fetch plot settings.\n";
                                          }));
  }
  // With no handler of its own the plot takes the defaults quietly, while a
  // configuration the user named and that has nothing to give is told.
  void ExpectDefaultsQuietAndANamedConfigurationTold() {
    // Drops the present handler, so the loads below have to find their settings through a new one.
    // The counts of 0 and 1 hold only if the test has shown no such message before calling this.
    m_info->SetPlotSettingsHandler(nullptr);
    EXPECT_TRUE(m_info->LoadDefaultPlotSettings());
    EXPECT_TRUE(m_info->LoadPlotSettings(""));
    EXPECT_EQ(Boxes12426(), 0);
    EXPECT_FALSE(m_info->LoadPlotSettings("NoSuchConfiguration"));
    EXPECT_EQ(Boxes12426(), 1);
  }
  plottest::TempDir m_dir;
  std::string m_oldConfig;
};

TEST_F(PlotSettingsFallbackTest, AMissingNamedConfigurationFallsBackToTheDefaultWithoutAMessage) {
  m_info->SaveDefaultPlotSettings(true);  // the default configuration holds an appearance
  m_info->SetPlotSettingsHandler(nullptr);
  // True although the name does not exist, because the default configuration has something to
  // load. With an empty default the same call returns false and shows the message, as the helper
  // above checks.
  EXPECT_TRUE(m_info->LoadPlotSettings("NoSuchConfiguration"));
  EXPECT_EQ(Boxes12426(), 0);
  // Afterwards the object works with the default configuration, so the handler does not keep the
  // name that was not found.
  auto handler = m_info->GetPlotSettingsHandler(nullptr);
  ASSERT_TRUE(handler);
  EXPECT_TRUE(handler->IsDefault());
}

TEST_F(PlotSettingsFallbackTest, AnUnreadableNamedConfigurationFallsBackAndOnlyTheDefaultFailingShowsTheMessage) {
  m_info->SaveDefaultPlotSettings(true);
  // Named configurations and the default one are kept in separate files. Breaking this one leaves
  // the default readable, and the load can still succeed through it.
  Corrupt("customsettings.oxl");
  m_info->SetPlotSettingsHandler(std::make_shared<PlotSettingsHandler>());
  EXPECT_TRUE(m_info->LoadPlotSettings("Mine"));
  EXPECT_EQ(Boxes12426(), 0) << "the default configuration was loaded";
  EXPECT_TRUE(m_info->GetPlotSettingsHandler(nullptr)->IsDefault());

  // Now both files are unreadable and there is nothing left to fall back to.
  Corrupt("plotsettings.oxl");
  // A new object with a new handler, so that nothing loaded in the first half can stand in for the
  // broken files.
  auto fresh = std::make_unique<plottest::ScoresInfo>();
  ASSERT_NE(fresh->CreatePlot(&m_parent, CRect(0, 0, 300, 200), 2), nullptr);
  fresh->SetPlotSettingsHandler(std::make_shared<PlotSettingsHandler>());
  EXPECT_FALSE(fresh->LoadPlotSettings("Mine"));
  EXPECT_EQ(Boxes12426(), 1);
  EXPECT_FALSE(fresh->LoadDefaultPlotSettings()) << "a failed default load is not reported as loaded";
  // A running total: one message from the named load and one more from the default load.
  EXPECT_EQ(Boxes12426(), 2);
}

TEST_F(PlotSettingsFallbackTest, AFreshProfileKeepsTheBuiltInLookWithoutAMessage) {
  // Nothing saved and nothing shipped: the plot draws as built, and a report
  // that draws many plots does not print a warning for each.
  ExpectDefaultsQuietAndANamedConfigurationTold();
}

TEST_F(PlotSettingsFallbackTest, DefaultSettingsWithoutA2DAppearanceAreNothingStoredForA2DPlot) {
  // What a plot of another kind left in the default configuration: a
  // header and a scaling option, but no 2D chart area.
  {
    // Lives in a block of its own, so that the handler and its sections are gone before the plot
    // reads the configuration.
    PlotSettingsHandler other;
    other.SetDefaultPath();
    std::unique_ptr<ConfigurationSection> section(other.GetConfigSection());
    ASSERT_TRUE(section);
    std::unique_ptr<ConfigurationSection> header(section->CreateSubSection("Header"));
    ASSERT_TRUE(header);
    header->WriteKey("Text", "Scores");
    // With these entries the section exists and is not empty. The plot therefore has to look for a
    // 2D appearance and not just for a section.
    section->WriteKey("AlwaysRecalcScale", "1");
    // Comes after the keys, since they have to be in the section when it is written out.
    ASSERT_TRUE(other.Save());
  }
  ExpectDefaultsQuietAndANamedConfigurationTold();

  // Once a 2D plot saved its appearance there, it is loaded as before.
  m_info->SaveDefaultPlotSettings(true);
  // A second object that has not saved anything, so what it loads comes from the stored
  // configuration.
  auto fresh = std::make_unique<plottest::ScoresInfo>();
  ASSERT_NE(fresh->CreatePlot(&m_parent, CRect(0, 0, 300, 200), 2), nullptr);
  // The caller owns the section it is handed, hence the unique_ptr.
  std::unique_ptr<ConfigurationSection> stored(fresh->GetPlotSettingsHandler(nullptr)->GetConfigSection());
  ASSERT_TRUE(stored);
  EXPECT_TRUE(Plot2D::HasSavedAppearance(stored.get()));
  EXPECT_TRUE(fresh->LoadDefaultPlotSettings());
  // Still the one message from the helper above: this load has added none.
  EXPECT_EQ(Boxes12426(), 1);
}

TEST_F(PlotSettingsFallbackTest, SavedSettingsNameTheirConfiguration) {
  std::vector<std::string> saved;
  // Records the names in the order they are announced. The slot refers to a local vector, so saves
  // are made only while that vector exists.
  m_info->ConnectToSettingsSaved([&](std::string name) { saved.push_back(name); });
  m_info->SavePlotSettings("Report look", true);
  m_info->SaveDefaultPlotSettings(true);
  EXPECT_EQ(saved, (std::vector<std::string>{"Report look", ""}));
  std::vector<std::string> names;
  // A separate handler looks the names up, so the name has to be found in what was stored and not
  // in the state of m_info.
  PlotSettingsHandler custom;
  custom.SetCustomConfig("");
  custom.GetConfigNames(names);
  EXPECT_NE(std::find(names.begin(), names.end(), "Report look"), names.end());
}

}  // namespace

namespace {

// Supplies a notice text of its own, so the test does not depend on what the base class returns.
class NoticeInfo : public plottest::ScoresInfo {
public:
  CString CustomCopyrightNotice() const override { return "Made with care"; }
};

// Dark pixels in the strip along the picture's bottom edge, right half.
int DarkInCorner(const plottest::Pixels& png) {
  // For a picture of 600 x 400 this covers rows 388 to 399 and columns 300 to 599. Only the lowest
  // colour byte is compared with 128, so a strong colour with a small value there counts as dark
  // too.
  int dark = 0;
  for (int y = png.height - 12; y < png.height; ++y)
    for (int x = png.width / 2; x < png.width; ++x)
      if ((png.At(x, y) & 0xFF) < 128) ++dark;
  return dark;
}

TEST(PlotInfoNoticeTest, ExportedPicturesCarryTheNoticeInTheirLowerRightCorner) {
  ui::test::Driver driver;
  CWnd parent;
  ASSERT_TRUE(parent.Create(nullptr, "Plot", WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0));
  NoticeInfo info;
  ASSERT_NE(info.CreatePlot(&parent, CRect(0, 0, 600, 400), 1), nullptr);
  plottest::TempDir dir;
  // The same object saves both pictures, first with the notice and then without. Apart from the
  // notice setting nothing changes between them, so a difference comes from the notice.
  ASSERT_TRUE(info.SavePlot(dir.File("with.png").c_str()));
  // Setting this variable to a path keeps a copy for a look by eye. It is taken before the notice
  // is switched off, and its result does not affect the test.
  if (const char* keep = std::getenv("OZ_KEEP_PNG")) info.SavePlot(keep);
  info.SetShowCopyrightNotice(false);
  ASSERT_TRUE(info.SavePlot(dir.File("without.png").c_str()));
  const int with = DarkInCorner(plottest::ReadPngPixels(dir.File("with.png")));
  const int without = DarkInCorner(plottest::ReadPngPixels(dir.File("without.png")));
  // This is the baseline: with no ink here without the notice, the dark pixels counted in the
  // other picture belong to its text.
  EXPECT_EQ(without, 0) << "nothing of the chart lies in the bottom strip";
  EXPECT_GT(with, 20) << "the notice text is drawn there";
  // The notice takes a band of its own: the chart (its axis numbers and
  // titles, in the left third where the notice never reaches) ends above
  // it, where without the notice it reaches lower.
  const auto lowestDark = [](const plottest::Pixels& png) {
    // Rows are scanned from the top and y grows downwards, so the last row that sets this is the
    // lowest one with ink. It stays -1 for a blank area.
    int lowest = -1;
    for (int y = 0; y < png.height; ++y)
      for (int x = 0; x < png.width / 3; ++x)
        if ((png.At(x, y) & 0xFF) < 128) lowest = y;
    return lowest;
  };
  const int chartWith = lowestDark(plottest::ReadPngPixels(dir.File("with.png")));
  const int chartWithout = lowestDark(plottest::ReadPngPixels(dir.File("without.png")));
  // Rules out a blank picture, whose -1 would make the comparison below meaningless.
  EXPECT_GT(chartWithout, 0);
  // The chart has to end at least 8 rows higher with the notice: if it reaches row 390 without, it
  // may reach row 382 at most.
  EXPECT_LE(chartWith, chartWithout - 8) << "the chart is drawn under the notice";
}

}  // namespace
