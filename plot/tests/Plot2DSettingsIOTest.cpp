// Saving the appearance of a 2D plot into a settings section and loading it
// into another plot: the saved section is the same after a load and a second
// save (compared in canonical XML), the options are checked as the setters
// check them, and a section without a saved 2D appearance is refused.
#include <gtest/gtest.h>

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "plot/chart/ChartModel.h"
#include "plot/chart/xrt2d/XrtChart.h"
#include "plot/chart/xrt2d/XrtChartGroup.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/tests/Plot2DTestSupport.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/config/XMLSection.h"

namespace {

// Canonical XML puts attributes in a fixed order and unifies quoting and empty tags, so two files
// compare equal when they differ only in how they were written down. White space between elements
// still counts. A file that cannot be parsed yields a text with its own path, so two unreadable
// files of different names do not pass for equal.
std::string Canonical(const std::string& path) {
  xmlDocPtr doc = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET);
  if (!doc) return "<unreadable " + path + ">";
  xmlChar* out = nullptr;
  // The zero before the output pointer leaves XML comments out of the result. The buffer is
  // allocated by libxml2 and is copied into the string by its byte count before xmlFree releases
  // it.
  const int n = xmlC14NDocDumpMemory(doc, nullptr, XML_C14N_1_0, nullptr, 0, &out);
  std::string text = n > 0 ? std::string(reinterpret_cast<const char*>(out), static_cast<size_t>(n)) : std::string();
  xmlFree(out);
  xmlFreeDoc(doc);
  return text;
}

// Works with up to three plots on one parent: m_plot from the base fixture and those from NewPlot.
// The folder is a fixture member, so it outlives the documents and plots that a test body declares
// and is deleted after them.
class SettingsPlot : public plottest::PlotWindow {
protected:
  // A second plot in the same parent.
  std::unique_ptr<Plot2D> NewPlot() { return std::make_unique<Plot2D>(&m_parent, CRect(0, 0, 600, 400), 2, WS_VISIBLE); }

  // Gives a plot one or more of each thing the tests look for in a saved section: limits, an
  // ellipse, a label, an alarm zone, marked points and changed options. The names "Upper",
  // "Target", "T2", "MyNote" and "Warn" are searched for by the tests, so renaming one here means
  // changing them too.
  static void Dress(Plot2D& plot) {
    Plot2DImp& imp = *plot.GetImp2D();
    plot.SetNumSeries(2);
    for (int s = 1; s <= 2; ++s) {
      plot.SetNumRows(s, 4);
      for (int r = 1; r <= 4; ++r) {
        plot.SetXVal(s, r, r);
        // Series 1 gets -1, 0, 1, 2 and series 2 gets 0, 2, 4, 6, so the two differ in slope and
        // each touches the zero line.
        plot.SetYVal(s, r, s * r - 2);
      }
      plot.SetSeriesLineVisible(s, false);
    }
    plot.SetSeriesColor(1, RGB(200, 10, 10));
    plot.SetSeriesSymbolStyle(2, 4, 9);
    imp.SetXLimit(1, 2.5, "x limit", "Upper", RGB(0, 0, 255), 2);
    imp.SetYLimit(1, 1.0, nullptr, "Target", RGB(0, 128, 0), 3);
    imp.SetEllipse(1, 2.5, 1.8, 0, 0, "T2");
    imp.SetZeroLine(true);
    imp.ShowRegressionLine(true, true);
    plot.AddLabel(1.5, 2.0, "note", "MyNote", 0);
    plot.AddAlarmZone("Warn");
    plot.SetAlarmZoneLocation(1, 1, 2, 5, 2);
    plot.SetAlarmZoneFillColor(1, RGB(250, 200, 0));
    plot.AddMarkedPoints(-1, {{1, 1}, {2, 2}});
    // GetMarkingStyle gives a reference, so these assignments change the plot's own style 0. The
    // symbol 5 is what the saved section shows as MarkedPointSymbol.
    imp.GetMarkingStyle(0).symbolColor = RGB(1, 2, 3);
    imp.GetMarkingStyle(0).symbol = 5;
    // 1.25 has an exact binary form, so it survives the way through text and can be searched for
    // as "1.25".
    plot.SetAutoscaleMargin(1.25);
    plot.SetAlwaysRecalcScale(true);
    plot.TransferData();
  }

  plottest::TempDir m_dir;
};

}  // namespace

// The first plot saves, its file is copied, and a fresh plot loads the copy and saves back into
// it. As the copy starts with the first save's content, the comparison catches whatever the second
// save adds, removes or writes differently.
TEST_F(SettingsPlot, SavingAfterALoadGivesTheSameSection) {
  Dress(*m_plot);
  const std::string first = m_dir.File("first.xml"), second = m_dir.File("second.xml");
  {
    // The inner scope ends the section and then its document before the file is copied, so nothing
    // still holds the file open or has changes pending.
    XMLSection document(first.c_str());
    std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Plot"));
    section->WriteKey("Name", "mine");
    EXPECT_TRUE(m_plot->SavePlotSettings(section.get(), true)) << "the flush result";
  }
  std::filesystem::copy_file(first, second);
  auto fresh = NewPlot();
  {
    XMLSection document(second.c_str());
    std::unique_ptr<ConfigurationSection> section(document.CopyAndChangeSubSection("Plot"));
    ASSERT_TRUE(section);
    ASSERT_TRUE(fresh->LoadPlotSettings(section.get()));
    // Reading the options from the plot itself shows that the load applied them. The file
    // comparison alone could not tell this from a value merely left standing in the copy.
    EXPECT_DOUBLE_EQ(fresh->GetImp2D()->GetAutoscaleMargin(), 1.25);
    EXPECT_TRUE(fresh->IsAlwaysRecalcScale());
    EXPECT_TRUE(fresh->SavePlotSettings(section.get(), true));
  }
  const std::string a = Canonical(first), b = Canonical(second);
  // Equality would also hold if both sections lacked a part, so the parts are looked up by name as
  // well. Searching one text is enough once the two are equal.
  EXPECT_EQ(a, b);
  // What the section holds, by name.
  for (const char* part : {"<NamedLimits", "Name=\"Upper\"", "Name=\"Target\"", "<NamedEllipses", "Name=\"T2\"",
                           "<NamedLabels", "Name=\"MyNote\"", "<NamedAlarmZones", "Name=\"Warn\"", "<MarkedStyle",
                           "MarkedPointSymbol=\"5\"", "LimitLineZero", "LimitLineRegression", "AutoscaleMargin=\"1.25\"",
                           "AlwaysRecalcScale=\"1\"", "<ChartArea"})
    EXPECT_NE(a.find(part), std::string::npos) << part;
}

// Covers two ways a stored look arrives: a limit and a zone that exist before the load are
// restyled by their names, while labels and marks made after the load pick up their look when they
// are created.
TEST_F(SettingsPlot, LoadedLooksReachTheNewPlotsLinesAndZones) {
  Dress(*m_plot);
  {
    // The user gave the regression label a look of its own.
    Chart2DLabel label;
    // FindLabel returns a positive position when the label exists and points the label object at
    // it. A change made through that object is a change to the plot's label, which the save then
    // writes.
    ASSERT_GT(m_plot->GetChart()->GetChartLabels().FindLabel("Regression Label", &label), 0);
    label.Get2DImp()->GetInterior().SetBackgroundColor(RGB(12, 34, 56));
  }
  XMLSection document(m_dir.File("settings.xml").c_str());
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Plot"));
  section->WriteKey("Name", "mine");
  m_plot->SavePlotSettings(section.get(), true);

  auto other = NewPlot();
  Plot2DImp& imp = *other->GetImp2D();
  other->SetNumSeries(1);
  other->SetNumRows(1, 2);
  other->SetXVal(1, 1, 0);
  other->SetYVal(1, 1, 0);
  other->SetXVal(1, 2, 5);
  other->SetYVal(1, 2, 5);
  // The colour and width differ from the stored green line of width 3, so the checks after the
  // load cannot pass on the values given here.
  imp.SetYLimit(1, 1.0, nullptr, "Target", RGB(9, 9, 9), 1);
  other->AddAlarmZone("Warn");
  ASSERT_TRUE(other->LoadPlotSettings(section.get()));
  // A limit line is drawn as a series of chart group 2, and GetYLimitSeries tells which series
  // belongs to limit 1.
  const Line& limit = imp.Xrt().Group(2).GetChartStyle(imp.GetYLimitSeries(1)).GetLine();
  EXPECT_EQ(limit.GetColor(), RGB(0, 128, 0)) << "the named limit's stored line";
  EXPECT_EQ(limit.GetWidth(), 3);
  EXPECT_EQ(other->GetAlarmZoneFillColor(1), RGB(250, 200, 0)) << "the zone's stored look, by style name";
  // A named limit found in the loaded section labels itself under its name;
  // the look given to that label comes back on the next plot's limit.
  imp.SetXLimit(1, 2.5, "x limit", "Upper", RGB(0, 0, 255), 2);
  // The label is found under "Limit " and the limit's series number, which depends on the plot it
  // is in. The limit's own name is kept as the label's unique name, and that is what ties it to
  // its stored look in another plot.
  const auto limitLabelOf = [](Plot2D& plot, Chart2DLabel& label) {
    const std::string name = "Limit " + std::to_string(plot.GetImp2D()->GetXLimitSeries(1));
    return plot.GetChart()->GetChartLabels().FindLabel(name.c_str(), &label) > 0;
  };
  {
    Chart2DLabel label;
    ASSERT_TRUE(limitLabelOf(*other, label));
    EXPECT_EQ(label.GetUniqueName(), CString("Upper"));
    label.Get2DImp()->GetInterior().SetBackgroundColor(RGB(65, 43, 21));
    ASSERT_TRUE(other->SavePlotSettings(section.get(), true));
  }
  {
    // The third plot has no limit when it loads, so the colour checked below can only come from
    // the section at the moment SetXLimit makes the label.
    auto third = NewPlot();
    ASSERT_TRUE(third->LoadPlotSettings(section.get()));
    third->GetImp2D()->SetXLimit(1, 2.5, "x limit", "Upper", RGB(0, 0, 255), 2);
    Chart2DLabel label;
    ASSERT_TRUE(limitLabelOf(*third, label));
    EXPECT_EQ(label.Get2DImp()->GetInterior().GetBackgroundColor(), RGB(65, 43, 21));
  }
  // A regression label made after the load takes its stored look.
  imp.ShowRegressionLine(true, true);
  Chart2DLabel regression;
  ASSERT_GT(other->GetChart()->GetChartLabels().FindLabel("Regression Label", &regression), 0);
  EXPECT_EQ(regression.Get2DImp()->GetInterior().GetBackgroundColor(), RGB(12, 34, 56));
  // New marks take the stored marking style.
  other->AddMarkedPoints(-1, {{1, 1}});
  EXPECT_EQ(imp.GetMarkingStyle(0).symbol, 5);
  EXPECT_EQ(imp.GetMarkingStyle(0).symbolColor, RGB(1, 2, 3));
}

// A refused load must leave the plot as it was: no section is adopted and the options keep their
// values.
TEST_F(SettingsPlot, SectionsWithoutASaved2DAppearanceAreRefused) {
  XMLSection document(m_dir.File("settings.xml").c_str());
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Plot"));
  section->WriteKey("Name", "empty");
  // A near miss: the subsection is present and holds a value, yet lacks the axis part a saved
  // appearance has, so its mere presence must not be enough.
  std::unique_ptr<ConfigurationSection> area(section->CreateSubSection("ChartArea"));
  area->WriteInt("Boxed", 1);
  m_plot->SetAutoscaleMargin(1.5);
  EXPECT_FALSE(m_plot->LoadPlotSettings(section.get())) << "\"ChartArea\" without \"X\"";
  EXPECT_EQ(m_plot->GetImp2D()->SettingsSection(), nullptr) << "the plot's section is not changed";
  EXPECT_EQ(m_plot->GetImp2D()->GetConfigChart(section.get()), nullptr);
  EXPECT_DOUBLE_EQ(m_plot->GetImp2D()->GetAutoscaleMargin(), 1.5);
}

// The two keys are overwritten with texts in a section that is otherwise complete, so each load
// succeeds and only the handling of the values is tested.
TEST_F(SettingsPlot, StoredOptionsTurnTheRecalculationOnOnlyWithOneAndKeepTheMarginPositive) {
  XMLSection document(m_dir.File("settings.xml").c_str());
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Plot"));
  // Without a full save first, the section would hold no appearance and every load below would be
  // refused.
  m_plot->SavePlotSettings(section.get(), true);
  struct Case {
    const char* recalc;
    const char* margin;
    bool recalcAfter;
    double marginAfter;
  } cases[] = {
      // Any stored number but 1 is off; what is no number leaves the option.
      {"1", "1.3", true, 1.3}, {"0", "2", false, 2.0}, {"2", "0", false, 1.2}, {"-1", "-0.5", false, 1.2}, {"x", "y", true, 1.2},
  };
  for (const Case& c : cases) {
    // Both options are set afresh for each case, so a value that is kept can be told from one left
    // by the case before. A margin of "0" or "-0.5" is rejected and 1.2 stays, while "2" is taken.
    m_plot->SetAlwaysRecalcScale(true);
    m_plot->SetAutoscaleMargin(1.2);
    section->WriteKey("AlwaysRecalcScale", c.recalc);
    section->WriteKey("AutoscaleMargin", c.margin);
    ASSERT_TRUE(m_plot->LoadPlotSettings(section.get())) << c.recalc;
    EXPECT_EQ(m_plot->IsAlwaysRecalcScale(), c.recalcAfter) << c.recalc;
    EXPECT_DOUBLE_EQ(m_plot->GetImp2D()->GetAutoscaleMargin(), c.marginAfter) << c.margin;
  }
}

TEST_F(SettingsPlot, SavingWithoutTitlesKeepsTheStoredHeader) {
  XMLSection document(m_dir.File("settings.xml").c_str());
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Plot"));
  m_plot->GetChart()->GetHeader().GetFont().SetSize(14);
  m_plot->SavePlotSettings(section.get(), true);
  m_plot->GetChart()->GetHeader().GetFont().SetSize(20);
  // This save goes into the same section with the titles flag off. The header's size 14 must stay
  // there although the plot now shows 20.
  m_plot->SavePlotSettings(section.get(), false);
  auto other = NewPlot();
  ASSERT_TRUE(other->LoadPlotSettings(section.get()));
  EXPECT_EQ(other->GetChart()->GetHeader().GetFont().GetSize(), 14);
}

TEST_F(SettingsPlot, ReusedLimitNamesKeepTheirEntries) {
  Plot2DImp& imp = *m_plot->GetImp2D();
  XMLSection document(m_dir.File("settings.xml").c_str());
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Plot"));
  imp.SetXLimit(1, 1, nullptr, "A", 0, 1);
  m_plot->SavePlotSettings(section.get(), true);
  // Saving twice must find the entry "A" again by its name and rewrite it; appending on each save
  // would give a count of 2.
  m_plot->SavePlotSettings(section.get(), true);
  std::unique_ptr<ConfigurationSection> named(section->CopyAndChangeSubSection("NamedLimits"));
  ASSERT_TRUE(named);
  EXPECT_EQ(named->NumSubSections("Limit"), 1);
  // A y limit goes into the same "NamedLimits" list as the x limit, so "A" and "B" make two
  // entries after the next save.
  imp.SetYLimit(1, 2, nullptr, "B", 0, 1);
  m_plot->SavePlotSettings(section.get(), true);
  named.reset(section->CopyAndChangeSubSection("NamedLimits"));
  EXPECT_EQ(named->NumSubSections("Limit"), 2) << "a new name appends one";
}

TEST_F(SettingsPlot, ALoadGivesLimitsWithoutAStoredStyleThePlainLimitLine) {
  XMLSection document(m_dir.File("settings.xml").c_str());
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Plot"));
  // The section will know just this one limit style: red, width 3, under the name "Upper".
  m_plot->GetImp2D()->SetXLimit(1, 2.0, nullptr, "Upper", RGB(255, 0, 0), 3);
  ASSERT_TRUE(m_plot->SavePlotSettings(section.get(), true));

  auto other = NewPlot();
  Plot2DImp& imp = *other->GetImp2D();
  Dress(*other);  // x limit 1 "Upper", y limit 1 "Target", ellipse, zero lines, ...
  // Limits with striking lines but no stored style. Loading must drop the colours and widths given
  // here, not keep them, and fall back to black, width 1, pattern 0.
  imp.SetXLimit(2, 3.0, nullptr, "", RGB(255, 255, 0), 5);
  imp.SetYLimit(2, 0.5, nullptr, "NoSuchStyleAnywhere", RGB(0, 0, 255), 4);
  ASSERT_TRUE(other->LoadPlotSettings(section.get()));
  XrtChartGroup& group2 = static_cast<XrtChart*>(other->GetChart())->Group(2);
  struct Case {
    const char* what;
    int series;
    COLORREF colour;
    int width;
  } cases[] = {
      {"the stored style of its name", imp.GetXLimitSeries(1), RGB(255, 0, 0), 3},
      {"no name", imp.GetXLimitSeries(2), 0, 1},
      {"a name stored nowhere", imp.GetYLimitSeries(2), 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Line& line = group2.GetChartStyle(c.series).GetLine();
    EXPECT_EQ(line.GetColor(), c.colour);
    EXPECT_EQ(line.GetWidth(), c.width);
    EXPECT_EQ(line.GetPattern(), 0);
  }
}

TEST_F(SettingsPlot, WithSeriesSettingsOffASaveKeepsTheStoredSeriesStyles) {
  XMLSection document(m_dir.File("settings.xml").c_str());
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Plot"));
  m_plot->SetNumSeries(1);
  m_plot->SetNumRows(1, 2);
  m_plot->SetSeriesColor(1, RGB(10, 20, 30));
  m_plot->GetChart()->GetHeader().SetText("first");
  ASSERT_TRUE(m_plot->SavePlotSettings(section.get(), true));

  m_plot->SetIfSavePlotSettingsSeriesSettings(false);
  m_plot->SetSeriesColor(1, RGB(200, 100, 0));
  // The header font is the witness that the save still ran: 19 must arrive in the other plot while
  // the series colour stays that of the first save.
  m_plot->GetChart()->GetHeader().GetFont().SetSize(19);
  ASSERT_TRUE(m_plot->SavePlotSettings(section.get(), true));
  auto other = NewPlot();
  // The stored series style needs a series to land on, so one is made before the load.
  other->SetNumSeries(1);
  other->SetNumRows(1, 2);
  ASSERT_TRUE(other->LoadPlotSettings(section.get()));
  EXPECT_EQ(other->GetSeriesColor(1), RGB(10, 20, 30)) << "the series style of the first save";
  EXPECT_EQ(other->GetChart()->GetHeader().GetFont().GetSize(), 19) << "the rest is saved as ever";

  // With the option on again the next save replaces the stored series style, and loading a second
  // time replaces the look that the other plot had already taken.
  m_plot->SetIfSavePlotSettingsSeriesSettings(true);
  ASSERT_TRUE(m_plot->SavePlotSettings(section.get(), true));
  ASSERT_TRUE(other->LoadPlotSettings(section.get()));
  EXPECT_EQ(other->GetSeriesColor(1), RGB(200, 100, 0));
}
