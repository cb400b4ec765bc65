// Default and plot-bound settings, named series styles and named line
// styles, over settings files in a temporary $XDG_CONFIG_HOME.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <memory>
#include <string>

#include "platform/win/Registry.h"
#include "plot/chart/ChartModel.h"
#include "plot/chart/ChartUtilities.h"
#include "plot/chart/ConfigDataChart.h"
#include "plot/chart/DummyChartParts.h"
#include "plot/plots/NamedLineStyle.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/plots/PlotSettings.h"
#include "plot/tests/Plot2DTestSupport.h"
#include "plot/views/NamedColors.h"
#include "plot/views/NamedSeriesStyles.h"
#include "plot/views/PlotSettingsHandler.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/config/XMLSection.h"

namespace {

// n stored series styles in group 1 of a configuration, symbol colours base + 1 ...
void StoreStyles(const ConfigurationSection& section, int n, COLORREF base) {
  // The chart works on the section itself, so setting a style's colour stores it there.
  ConfigDataChart chart(section, 1, 1);
  // Styles count from 1: with base 0x100 and n = 6, style 1 gets 0x101 and style 6 gets 0x106.
  // Tests can read the style number off the colour.
  for (int i = 1; i <= n; ++i) chart.GetChartGroup(1).GetChartStyle(i).SetSymbolColor(base + i);
}

// Appends an entry without looking for the name, so calling it twice with one name stores two
// entries. The fixture uses that for "Class A".
void AddNamedSeries(ConfigurationSection& section, const char* name, COLORREF colour) {
  // Opens the list that is there or makes the first one, which is why the count below can be more
  // than zero.
  std::unique_ptr<ConfigurationSection> list(section.CreateSubSection("NamedSeries"));
  const int count = list->NumSubSections("Series");
  std::unique_ptr<ConfigurationSection> entry(list->CreateSubSection("Series", count + 1));
  entry->WriteKey("Name", name);
  ConfigDataChartStyle style(entry->CreateSubSection("Style"), 1);
  style.SetSymbolColor(colour);
}

// Counts the named series of a section without changing it.
int NamedEntries(const ConfigurationSection& section) {
  // Asked first because CreateSubSection would add an empty list to the very section being
  // inspected.
  if (!section.HasSection("NamedSeries", -1)) return 0;
  std::unique_ptr<ConfigurationSection> list(section.CreateSubSection("NamedSeries"));
  return list->NumSubSections("Series");
}

// The user's folder holds a default configuration with six series styles,
// two named series ("Class A" twice) and a zero-line style.
class PlotSettingsFixture : public plottest::PlotWindow {
protected:
  // The order matters. The folders are redirected first, then the default file is written and
  // saved, then the shared default settings are reloaded from it, and the plot window comes last
  // so that it starts with these values.
  void SetUp() override {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    m_hadConfig = old != nullptr;
    if (old) m_oldConfig = old;
    ::setenv("XDG_CONFIG_HOME", m_config.Path().c_str(), 1);
    OvRegistryStore::SetFolder(m_config.File("registry"));
    // A folder without a shipped file, so the default configuration holds just what is stored
    // below.
    PlotSettingsHandler::SetDataFolder(m_config.File("no-shipped-file"));
    {
      PlotSettingsHandler handler;
      std::unique_ptr<ConfigurationSection> section(handler.GetConfigSection());
      ASSERT_NE(section, nullptr);
      StoreStyles(*section, 6, 0x100);
      AddNamedSeries(*section, "Class A", 0x0000AA);
      AddNamedSeries(*section, "Class A", 0x0000BB);
      AddNamedSeries(*section, "Known", 0x00CC00);
      // A pattern and a colour but no width, so that the line style test sees what a missing width
      // reads as.
      section->WriteInt("LimitLineZero", 3);
      section->WriteInt("LimitColorZero", 0x123456);
      ASSERT_TRUE(handler.Save());
    }
    // The instance is shared by the whole process and may still hold an earlier test's
    // configuration.
    DefaultPlot2DSettings::ReloadInstance();
    PlotWindow::SetUp();
  }
  // The plot goes before the settings it may use. The reload comes last, after the environment is
  // restored, so the shared instance doesn't keep this test's configuration.
  void TearDown() override {
    PlotWindow::TearDown();
    PlotSettingsHandler::SetDataFolder("");
    OvRegistryStore::SetFolder("");
    if (m_hadConfig) ::setenv("XDG_CONFIG_HOME", m_oldConfig.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
    DefaultPlot2DSettings::ReloadInstance();
  }

  plottest::TempDir m_config;
  bool m_hadConfig = false;
  std::string m_oldConfig;
};

}  // namespace

TEST_F(PlotSettingsFixture, DefaultSettingsReadTheDefaultConfiguration) {
  DefaultPlot2DSettings* defaults = DefaultPlot2DSettings::Instance();
  EXPECT_EQ(defaults->NumberOfSeries(), 6);
  SeriesData out[3];
  // Starts at style 5 with room for three, but six are stored: styles 5 and 6 are filled in and
  // the count returned is 2. A start beyond the last style, such as 7, gives 0.
  EXPECT_EQ(defaults->GetSeriesData(out, 5, 3), 2) << "styles 5 and 6 only";
  EXPECT_EQ(out[0].symbolColor, 0x105u);
  EXPECT_EQ(defaults->GetSeriesData(out, 7, 3), 0);
  SeriesData named;
  ASSERT_TRUE(defaults->GetNamedSeriesData(&named, "Class A"));
  // The first entry has 0x0000AA and the second 0x0000BB, so the colour tells which one was found.
  EXPECT_EQ(named.symbolColor, 0x0000AAu) << "the first of two entries of one name";
  EXPECT_FALSE(defaults->GetNamedSeriesData(&named, "class a")) << "names compare exactly";

  defaults->SetHeaderAdjustment(2);
  EXPECT_EQ(defaults->GetHeaderAdjustment(), 2);
  std::unique_ptr<ConfigurationSection> config(defaults->GetPlotConfig());
  // Writes the 7 straight into the configuration, past SetHeaderAdjustment. The value is checked
  // on reading, so a damaged or edited file can't bring in an unknown adjustment.
  ConfigDataChart(*config, 1, 1).GetHeader().SetTextAdjust(7);
  EXPECT_EQ(defaults->GetHeaderAdjustment(), 0) << "a stored adjustment of 7 reads 0";
  // The caller owns the copy.
  std::unique_ptr<PlotSettings> copy(defaults->Copy());
  EXPECT_EQ(copy->NumberOfSeries(), 6);
}

TEST_F(PlotSettingsFixture, PlotBoundSettingsFallBackToTheConfiguration) {
  Plot2D& plot = *m_plot;
  plot.SetNumSeries(4);
  // The plot's colours are 0x901 to 0x904 and the configuration's 0x101 to 0x106, so a colour
  // shows its source and its style number.
  for (int s = 1; s <= 4; ++s) plot.SetSymbolColor(s, 0x900 + s);
  Plot2DPlotSettings settings(&plot, nullptr);
  EXPECT_EQ(settings.NumberOfSeries(), 4);
  SeriesData out[6];
  // The numbering runs on across the two sources: after the plot's series 3 and 4 come the
  // configuration's styles 5 and 6, not 1 and 2. out[2] is therefore 0x105, and of the six places
  // the last two stay unfilled.
  EXPECT_EQ(settings.GetSeriesData(out, 3, 6), 4) << "2 from the plot, 2 (styles 5, 6) from the configuration";
  EXPECT_EQ(out[0].symbolColor, 0x903u);
  EXPECT_EQ(out[2].symbolColor, 0x105u);
  EXPECT_FALSE(settings.IsDefault()) << "a plot never saved or loaded";
  // The plot has taken over no settings section, so there is no configuration to hand out.
  EXPECT_EQ(settings.GetPlotConfig(), nullptr);
}

TEST_F(PlotSettingsFixture, NewSeriesTakeStoredStyles) {
  XMLSection document;
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Plot"));
  StoreStyles(*section, 2, 0x200);
  Plot2D& plot = *m_plot;
  // The section is adopted before the series are made, because new series take their look from it
  // as they are added.
  plot.GetImp2D()->AdoptSettingsSection(*section);
  EXPECT_TRUE(plot.GetImp2D()->IsDefaultSettings()) << "no \"Name\": the default configuration";
  plot.SetNumSeries(3);
  // Grown in a second step, so series 4 and 5 show that the repetition goes on from the series
  // already there. With two stored styles, series s takes (s - 1) mod 2 + 1: 4 gives 2 and 5 gives
  // 1.
  plot.SetNumSeries(5);
  ChartGroup& group = plot.GetChart()->GetChartGroup(1);
  EXPECT_EQ(group.GetChartStyle(4).GetSymbolColor(), 0x202u) << "style 4 repeats stored style 2";
  EXPECT_EQ(group.GetChartStyle(5).GetSymbolColor(), 0x201u) << "style 5 repeats stored style 1";

  // A named configuration: stored styles as far as they go, then the defaults.
  section->WriteKey("Name", "Mine");
  // A new plot, since the series of the first one already have their styles.
  Plot2D other(&m_parent, CRect(0, 0, 200, 200), 5, WS_VISIBLE);
  other.GetImp2D()->AdoptSettingsSection(*section);
  other.SetNumSeries(4);
  ChartGroup& second = other.GetChart()->GetChartGroup(1);
  EXPECT_EQ(second.GetChartStyle(2).GetSymbolColor(), 0x202u);
  // A named configuration does not repeat its two styles. Style 3 comes from the default settings
  // with its own number, hence 0x103.
  EXPECT_EQ(second.GetChartStyle(3).GetSymbolColor(), 0x103u) << "default series style 3";
  EXPECT_EQ(second.GetChartStyle(4).GetSymbolColor(), 0x104u);
}

TEST_F(PlotSettingsFixture, NamedSeriesStylesFoundMadeAndKept) {
  XMLSection document;
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Plot"));
  section->WriteKey("Name", "Mine");
  StoreStyles(*section, 2, 0x300);
  Plot2D& plot = *m_plot;
  plot.GetImp2D()->AdoptSettingsSection(*section);
  plot.SetNumSeries(3);
  ConfigurationSection& own = *plot.GetImp2D()->SettingsSection();

  // The plot's section has no "Known", so the look comes from the default configuration, 0x00CC00,
  // and is also stored as an entry in the plot's section.
  EXPECT_TRUE(plot.SetNamedSeries(1, "Known", true, 1, nullptr));
  EXPECT_EQ(plot.GetChart()->GetChartGroup(1).GetChartStyle(1).GetSymbolColor(), 0x00CC00u)
      << "the default settings' look of the name";
  EXPECT_EQ(NamedEntries(own), 1) << "and an entry of its own in the plot's section";
  // Stands for a change by the user, which naming the series the same again must not undo.
  plot.SetSymbolColor(1, 0x777);
  EXPECT_TRUE(plot.SetNamedSeries(1, "Known", true, 1, nullptr)) << "the same name again";
  EXPECT_EQ(plot.GetChart()->GetChartGroup(1).GetChartStyle(1).GetSymbolColor(), 0x777u) << "applies nothing";

  // Neither configuration knows "New", so the series takes a stored style: (3 - 1) mod 2 + 1 = 1,
  // whose colour is 0x301.
  EXPECT_TRUE(plot.SetNamedSeries(3, "New", true, 3, nullptr));
  EXPECT_EQ(plot.GetChart()->GetChartGroup(1).GetChartStyle(3).GetSymbolColor(), 0x301u)
      << "stored style (3 - 1) mod 2 + 1";

  plot.SetSymbolColor(3, 0x555);
  // Stores the present look of the named series under their names before it drops the names. The
  // colour set just above is therefore what the next lookup finds.
  plot.ClearNamedSeries();
  EXPECT_EQ(plot.GetImp2D()->GetSeriesNameAt(3), CString(""));
  std::unique_ptr<ConfigDataChartStyle> kept(plot.GetImp2D()->NamedStyles().GetNamedStyle("New", 0));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->GetSymbolColor(), 0x555u) << "the look at clearing is kept for the next plot";

  // Loading named styles leaves unnamed series and unknown names alone.
  Plot2D next(&m_parent, CRect(0, 0, 200, 200), 6, WS_VISIBLE);
  // Takes over the first plot's section, with the looks kept under "Known" and "New".
  next.GetImp2D()->AdoptSettingsSection(own);
  next.SetNumSeries(3);
  // Three colours of its own, so that any series touched by loading stands out.
  next.SetSymbolColor(1, 0x111);
  next.SetSymbolColor(2, 0x222);
  next.SetSymbolColor(3, 0x333);
  next.SetNamedSeries(2, "New", false, 0, nullptr);
  next.SetNamedSeries(3, "Nobody", false, 0, nullptr);
  // Series 2 gets the stored 0x555. Series 1 has no name and series 3 a name without an entry, so
  // both keep their colours.
  next.LoadNamedSeries();
  ChartGroup& group = next.GetChart()->GetChartGroup(1);
  EXPECT_EQ(group.GetChartStyle(1).GetSymbolColor(), 0x111u);
  EXPECT_EQ(group.GetChartStyle(2).GetSymbolColor(), 0x555u);
  EXPECT_EQ(group.GetChartStyle(3).GetSymbolColor(), 0x333u);
}

TEST_F(PlotSettingsFixture, NamedLineStylesAndTheirLookup) {
  Plot2DImp& imp = *m_plot->GetImp2D();
  DummyLine line;
  // Hidden beforehand, so a visible line afterwards shows that the lookup switched it on.
  line.SetVisible(false);
  ASSERT_TRUE(imp.LookupNamedLineStyle("Zero", line)) << "a plot never saved looks in the default configuration";
  EXPECT_TRUE(line.IsVisible());
  EXPECT_EQ(line.GetPattern(), 3);
  EXPECT_EQ(line.GetWidth(), 1) << "no width stored";
  EXPECT_EQ(line.GetColor(), 0x123456u);

  XMLSection document;
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Plot"));
  DummyLine dotted;
  dotted.SetPattern(2);
  dotted.SetWidth(3);
  dotted.SetColor(0x00FF00);
  WriteNamedLineStyle(section.get(), "Cluster", dotted);
  // Stores a pattern under the key "LimitLine" plus the style's name, with neither width nor
  // colour. The pattern is enough for the style to be found.
  section->WriteInt("LimitLineDropline", 1);
  imp.AdoptSettingsSection(*section);
  // The section has no "Name" and so counts as the default configuration itself. There is nothing
  // further to fall back to, although the user's default file does hold "Zero".
  EXPECT_FALSE(imp.LookupNamedLineStyle("Zero", line)) << "a default configuration looks nowhere else";
  DummyLine read;
  ASSERT_TRUE(imp.LookupNamedLineStyle("Cluster", read));
  EXPECT_EQ(read.GetPattern(), 2);
  EXPECT_EQ(read.GetWidth(), 3);
  EXPECT_EQ(read.GetColor(), 0x00FF00u);
  ASSERT_TRUE(imp.LookupNamedLineStyle("Dropline", read));
  EXPECT_EQ(read.GetColor(), OvPlot::GetRGB(static_cast<OvPlot::Color>(6))) << "Black when no colour is stored";
  // No section at all counts as not found.
  EXPECT_FALSE(ReadNamedLineStyle(nullptr, "Zero", read));

  // With a name the section is no longer the default configuration, so "Zero", missing here, is
  // found in the user's default file.
  section->WriteKey("Name", "Mine");
  imp.AdoptSettingsSection(*section);
  EXPECT_TRUE(imp.LookupNamedLineStyle("Zero", line)) << "a named configuration falls back";
}
