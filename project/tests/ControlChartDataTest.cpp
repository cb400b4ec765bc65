// Control-chart settings: the subgroup rules, names, the stored form in a
// settings file and the refusal of series too short for a chart.
#include <gtest/gtest.h>

#include <memory>

#include "numeric/containers/NCDataVector.h"
#include "platform/ncutil/NCError.h"
#include "project/seriestables/ControlChartData.h"
#include "utilities/config/XMLSection.h"
#include "utilities/tests/IsolatedRun.h"

namespace {

// Checks how ControlChartData keeps its settings consistent, converts names, stores itself in a
// section and builds a chart. The chart type and the Shewhart chart type both adjust the subgroup
// size when set, so the order of the setter calls matters throughout. Reading a section follows
// stricter rules, and a refused read may or may not leave earlier values changed. ChartSeries
// supplies the input for chart creation: n values cycling through 1, 2, 0.
NCDataVector<float> ChartSeries(int n) {
  NCDataVector<float> values;
  for (int i = 1; i <= n; ++i) values.push_back(static_cast<float>(i % 3));
  return values;
}

TEST(ControlChartDataTest, DefaultsAndSubgroupRules) {
  ControlChartData data;
  EXPECT_EQ(data.GetControlChartType(), ControlChartData::NoChart);
  EXPECT_EQ(data.GetSubgroupSize(), 1);
  EXPECT_FALSE(data.IsControlChart());
  EXPECT_EQ(data.GetTarget(), -99.0);

  struct Case {
    ControlChart::ControlType shewhartChart;
    int sizeBefore;
    ControlChartData::ControlChartType type;
    int sizeAfter;
    bool isChart;
  };
  // With Shewhart, an Individual chart forces size 1 and does not count as a control chart, while
  // MeanRange raises 1 to 5 and keeps 8. EWMA, CUSUM and EWMAShewhart reset 8 to 1, and NoChart
  // leaves it alone.
  const Case cases[] = {
      {ControlChart::Individual, 5, ControlChartData::Shewhart, 1, false},
      {ControlChart::MeanRange, 1, ControlChartData::Shewhart, 5, true},
      {ControlChart::MeanRange, 8, ControlChartData::Shewhart, 8, true},
      {ControlChart::MeanRange, 8, ControlChartData::EWMA, 1, true},
      {ControlChart::MeanRange, 8, ControlChartData::CUSUM, 1, true},
      {ControlChart::MeanRange, 8, ControlChartData::EWMAShewhart, 1, true},
      {ControlChart::MeanRange, 8, ControlChartData::NoChart, 8, false},
  };
  for (const Case& c : cases) {
    ControlChartData settings;
    settings.SetShewhartChartType(c.shewhartChart);
    // The size follows the Shewhart chart type, whose setter can change it, and precedes the
    // control chart type, whose effect on it is measured here.
    settings.SetSubgroupSize(c.sizeBefore);
    settings.SetControlChartType(c.type);
    EXPECT_EQ(settings.GetSubgroupSize(), c.sizeAfter) << c.type << " " << c.sizeBefore;
    EXPECT_EQ(settings.IsControlChart(), c.isChart) << c.type << " " << c.sizeBefore;
  }
  ControlChartData shewhart;
  shewhart.SetSubgroupSize(5);
  // The chart type is still NoChart here, so this setter applies the size rule by itself: 5
  // becomes 1, and MeanStdDev then brings it back to 5.
  shewhart.SetShewhartChartType(ControlChart::Individual);
  EXPECT_EQ(shewhart.GetSubgroupSize(), 1);
  shewhart.SetShewhartChartType(ControlChart::MeanStdDev);
  EXPECT_EQ(shewhart.GetSubgroupSize(), 5);
}

TEST(ControlChartDataTest, Names) {
  EXPECT_EQ(ControlChartData::ToControlChartType("EWMA"), ControlChartData::EWMA);
  // Control chart names match in any of these cases; an empty or unknown name gives NoChart
  // instead of an error.
  EXPECT_EQ(ControlChartData::ToControlChartType("ewma"), ControlChartData::EWMA);
  EXPECT_EQ(ControlChartData::ToControlChartType("ewma/shewhart"), ControlChartData::EWMAShewhart);
  EXPECT_EQ(ControlChartData::ToControlChartType(""), ControlChartData::NoChart);
  EXPECT_EQ(ControlChartData::ToControlChartType("Pareto"), ControlChartData::NoChart);
  EXPECT_EQ(ControlChartData::FromControlChartType(ControlChartData::NoChart), CString());
  EXPECT_EQ(ControlChartData::FromControlChartType(ControlChartData::CUSUM), CString("CUSUM"));
  EXPECT_EQ(ControlChartData::ToShewhartType("Mean"), ControlChartData::Mean);
  // Shewhart type names are case-sensitive, unlike the control chart names, and a name that does
  // not match falls back to Individual.
  EXPECT_EQ(ControlChartData::ToShewhartType("mean"), ControlChartData::Individual);
  EXPECT_EQ(ControlChartData::ToShewhartType("StdDev"), ControlChartData::StdDev);
  // 7 stands for a value without a name, which converts to the empty string.
  EXPECT_EQ(ControlChartData::FromShewhartType(static_cast<ControlChartData::ShewhartType>(7)), CString());
}

TEST(ControlChartDataTest, RoundTripThroughASettingsFile) {
  isolated::TempDir folder;
  ASSERT_FALSE(folder.path().empty());
  const std::string path = folder.File("plot.xml");
  ControlChartData written;
  written.SetShewhartChartType(ControlChart::MeanStdDev);
  written.SetControlChartType(ControlChartData::Shewhart);
  written.SetSubgroupSize(7);
  written.SetTarget(2.5);
  written.SetStdDev(0.125);
  written.SetShewhartType(ControlChartData::Range);
  {
    XMLSection document(path.c_str());
    std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("ControlChart"));
    ASSERT_NE(section, nullptr);
    written.WriteSection(section.get());
    // Flush writes the file, and the block ends the first document before the path is opened
    // again, so the values below come from disk.
    ASSERT_TRUE(document.Flush());
  }
  XMLSection reopened(path.c_str());
  // CreateSubSection also opens a section that already exists, as it does here for reading.
  std::unique_ptr<ConfigurationSection> section(reopened.CreateSubSection("ControlChart"));
  ControlChartData read;
  ASSERT_TRUE(read.ReadSection(section.get()));
  EXPECT_EQ(read, written);
  // Lambda was never set, so its default of -99 made the trip as well.
  EXPECT_EQ(read.GetLambda(), -99.0);

  // The default writes the empty name, which reads back as no chart.
  XMLSection plain;
  std::unique_ptr<ConfigurationSection> defaults(plain.CreateSubSection("ControlChart"));
  ControlChartData().WriteSection(defaults.get());
  // Starts non-empty, so the empty result below must come from the stored key.
  CString name("x");
  ASSERT_TRUE(defaults->ReadKey("ControlChartType", name));
  EXPECT_EQ(name, CString());
  ControlChartData back;
  // Starts as EWMA, so the read has to overwrite the type with NoChart for the comparison to hold.
  back.SetControlChartType(ControlChartData::EWMA);
  ASSERT_TRUE(back.ReadSection(defaults.get()));
  EXPECT_EQ(back, ControlChartData());
}

TEST(ControlChartDataTest, ReadingStoredTexts) {
  std::unique_ptr<XMLSection> stored(XMLSection::CreateXMLSectionFromString(
      "<ControlChart ControlChartType=\"ewma\" SubgroupSize=\"1\" Target=\"-99\" StdDev=\"-99\" "
      "Lambda=\"0.25\" ShewhartType=\"mean\" ShewhartChartType=\"mean/range\"/>"));
  ASSERT_NE(stored, nullptr);
  std::unique_ptr<ConfigurationSection> section(stored->CreateSubSection("ControlChart"));
  ControlChartData read;
  ASSERT_TRUE(read.ReadSection(section.get()));
  EXPECT_EQ(read.GetControlChartType(), ControlChartData::EWMA);
  EXPECT_EQ(read.GetShewhartType(), ControlChartData::Individual);
  // "mean/range" in lower case is not recognised and falls back to Individual, as "mean" does for
  // the Shewhart type.
  EXPECT_EQ(read.GetShewhartChartType(), ControlChart::Individual);
  EXPECT_EQ(read.GetLambda(), 0.25);

  // A missing key stops the read: what came before it is kept.
  std::unique_ptr<XMLSection> partial(XMLSection::CreateXMLSectionFromString(
      "<ControlChart ControlChartType=\"CUSUM\" SubgroupSize=\"3\" Target=\"4\"/>"));
  std::unique_ptr<ConfigurationSection> partialSection(partial->CreateSubSection("ControlChart"));
  ControlChartData kept;
  // StdDev is the first key missing after Target. The 9 set here must survive, which shows that
  // the read stopped there.
  kept.SetStdDev(9);
  EXPECT_FALSE(kept.ReadSection(partialSection.get()));
  EXPECT_EQ(kept.GetControlChartType(), ControlChartData::CUSUM);
  // The stored size is taken as it is: 3 stays with CUSUM, where SetControlChartType would have
  // made it 1.
  EXPECT_EQ(kept.GetSubgroupSize(), 3);
  EXPECT_EQ(kept.GetTarget(), 4.0);
  EXPECT_EQ(kept.GetStdDev(), 9.0);

  // A subgroup size below 1 refuses the section and changes nothing.
  for (const char* size : {"0", "-4"}) {
    const std::string text = std::string("<ControlChart ControlChartType=\"EWMA\" SubgroupSize=\"") + size +
                             "\" Target=\"1\" StdDev=\"1\" Lambda=\"1\" ShewhartType=\"Mean\" "
                             "ShewhartChartType=\"CuSum\"/>";
    std::unique_ptr<XMLSection> bad(XMLSection::CreateXMLSectionFromString(text.c_str()));
    std::unique_ptr<ConfigurationSection> badSection(bad->CreateSubSection("ControlChart"));
    ControlChartData unchanged;
    // The target 3 differs from both the default and the stored 1. The stored EWMA precedes the
    // size, so a read that applied keys one by one before refusing would show up in the
    // comparison.
    unchanged.SetTarget(3);
    EXPECT_FALSE(unchanged.ReadSection(badSection.get())) << size;
    ControlChartData expected;
    expected.SetTarget(3);
    EXPECT_EQ(unchanged, expected) << size;
  }
}

TEST(ControlChartDataTest, CreateControlChart) {
  ControlChartData data;
  data.SetShewhartChartType(ControlChart::MeanRange);
  data.SetControlChartType(ControlChartData::Shewhart);
  data.SetSubgroupSize(5);
  const NCDataVector<float> nine = ChartSeries(9);
  try {
    // Half of 9 is 4.5, so size 5 is refused with an exception, while size 4 below is accepted.
    data.CreateControlChart(&nine);
    FAIL() << "9 values made subgroups of 5";
  } catch (const NCError& error) {
    EXPECT_STREQ(error.Why(),
                 "Control chart could not be calculated. The subgroup size must be smaller than half the number of "
                 "observations.");
  }
  data.SetSubgroupSize(4);
  const std::unique_ptr<ControlChart> chart = data.CreateControlChart(&nine);
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->GetControlType(), ControlChart::MeanRange);

  ControlChartData ewma;
  ewma.SetControlChartType(ControlChartData::EWMA);
  ewma.SetLambda(0.3);
  const std::unique_ptr<ControlChart> weighted = ewma.CreateControlChart(&nine);
  ASSERT_NE(weighted, nullptr);
  EXPECT_EQ(weighted->GetControlType(), ControlChart::EWMA);

  // With no chart type chosen the result is a null pointer, not an exception.
  EXPECT_EQ(ControlChartData().CreateControlChart(&nine), nullptr);
  ControlChartData none;
  none.SetSubgroupSize(0);
  none.SetControlChartType(ControlChartData::CUSUM);
  // Set again because choosing CUSUM moves the size to 1, as the cases above show for 8; the 0
  // must be in place when the chart is created.
  none.SetSubgroupSize(0);
  EXPECT_THROW(none.CreateControlChart(&nine), NCError);
}

}  // namespace
