// The configuration-backed chart: the stored tree and its absent values, the
// round trip through an XML file, what it refuses, and the mended style
// lists and labels.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plot/chart/ConfigDataLabels.h"
#include "plot/chart/DummyChart.h"
#include "plot/plots/PlotExceptions.h"
#include "plot/views/NamedColors.h"
#include "utilities/config/XMLSection.h"

namespace {

// CreateSubSection hands back a raw pointer that the caller must delete; the unique_ptr takes care
// of it, and a bare Sub(...) inside an expression lives until the end of that full expression.
std::unique_ptr<ConfigurationSection> Sub(const ConfigurationSection& s, const char* name) {
  return std::unique_ptr<ConfigurationSection>(s.CreateSubSection(name));
}

std::unique_ptr<ConfigurationSection> SubN(const ConfigurationSection& s, const char* name, int n) {
  return std::unique_ptr<ConfigurationSection>(s.CreateSubSection(name, n));
}

// Starts from a value that no check expects, so a key that is absent or unreadable does not pass
// for a stored 0 or 1.
int IntKey(const ConfigurationSection& s, const char* key) {
  int value = -12345;
  s.ReadInt(key, value);
  return value;
}

// The process id keeps test runs that go on side by side from using the same file. A TMPDIR that
// is set but empty counts as unset.
std::string TempFile(const char* name) {
  const char* base = std::getenv("TMPDIR");
  return std::string(base && *base ? base : "/tmp") + "/oz-plot-" + std::to_string(::getpid()) + "-" + name;
}

struct Outcome {
  std::string type;
  std::string message;
};

// The first handler that matches wins, so the general Exception stands behind the named types;
// placed first, it would also take types derived from it and report them under the wrong name.
// Without a throw the type is "none", which makes a row that expects a refusal fail instead of
// passing silently.
Outcome RunOp(const std::function<void()>& op) {
  try {
    op();
  } catch (const RuntimeError& e) {
    return {"RuntimeError", std::string(e.Why())};
  } catch (const OutOfRange& e) {
    return {"OutOfRange", std::string(e.Why())};
  } catch (const Exception& e) {
    return {"Exception", std::string(e.Why())};
  } catch (...) {
    return {"other", ""};
  }
  return {"none", ""};
}

// COLORREF is unsigned, so -1 becomes 0xFFFFFFFF. As a double in the table below that is
// 4294967295, which a double holds exactly, so EXPECT_EQ stays reliable.
const COLORREF kAuto = static_cast<COLORREF>(-1);

}  // namespace

// Every part and property of the chart, read from a new null chart and from a
// configuration-backed chart over an empty section. Where the two columns
// differ, the null objects and the stored format each keep their own
// long-standing defaults.
TEST(ChartDefaults, NullChartAndEmptyConfigurationSection) {
  // The section starts without keys, so the configuration column shows what the getters return for
  // absent values.
  XMLSection doc;
  auto root = Sub(doc, "Chart");
  ConfigDataChart stored(*root, 1);
  DummyChart null;
  // One double per column is enough for the different kinds of result: a bool becomes 0 or 1, and
  // ints and colours fit without rounding. The reader takes the Chart interface, so the same
  // lambda runs against both implementations.
  struct Row {
    const char* what;
    std::function<double(Chart&)> read;
    double null;
    double config;
  };
  auto area = [](Chart& c) -> Chart2DArea& { return c.GetChart2DArea(); };
  // Sides 0 to 3 pick the left, right, top and bottom margin, 4 to 7 the default flag of the same
  // side. The margins start at -7, so a getter that leaves its output alone is told apart from one
  // that writes 0: the left margin is 0 from the null chart and still -7 from the stored one.
  auto margins = [&](Chart& c, int side) {
    RECT m{-7, -7, -7, -7};
    bool d[4] = {false, false, false, false};
    area(c).GetMargins(&m, &d[0], &d[1], &d[2], &d[3]);
    return side < 4 ? (side == 0 ? m.left : side == 1 ? m.right : side == 2 ? m.top : m.bottom) : d[side - 4];
  };
  // The helpers area and margins are captured by reference, which holds because the rows live and
  // run inside this test. Bar overlap and cluster width use the -7 start value too: the null chart
  // writes 0 and 75, the stored chart writes neither. A row may expect two different values, for
  // instance the legend anchor 5 against 3, so a change to one class's default calls for a change
  // in one column.
  const std::vector<Row> rows = {
      {"border type", [](Chart& c) { return c.GetBorder().GetBorderType(); }, 0, 0},
      {"border width", [](Chart& c) { return c.GetBorder().GetBorderWidth(); }, 1, 1},
      {"interior background", [](Chart& c) { return c.GetInterior().GetBackgroundColor(); }, kAuto, 0xFFFFFF},
      {"interior foreground", [](Chart& c) { return c.GetInterior().GetForegroundColor(); }, kAuto, 0},
      {"header visible", [](Chart& c) { return c.GetHeader().IsVisible(); }, 1, 1},
      {"header adjust", [](Chart& c) { return c.GetHeader().GetTextAdjust(); }, 0, 0},
      {"header text empty", [](Chart& c) { return c.GetHeader().GetText().IsEmpty(); }, 1, 1},
      {"header border width", [](Chart& c) { return c.GetHeader().GetBorder().GetBorderWidth(); }, 1, 1},
      {"header font size", [](Chart& c) { return c.GetHeader().GetFont().GetSize(); }, 0, -1},
      {"header font weight", [](Chart& c) { return c.GetHeader().GetFont().GetWeight(); }, 0, 0},
      {"header font bold", [](Chart& c) { return c.GetHeader().GetFont().IsBold(); }, 0, 0},
      {"header font name empty", [](Chart& c) { return c.GetHeader().GetFont().GetName().IsEmpty(); }, 1, 1},
      {"footer visible", [](Chart& c) { return c.GetFooter().IsVisible(); }, 1, 1},
      {"legend visible", [](Chart& c) { return c.GetLegend().IsVisible(); }, 1, 1},
      {"legend anchor", [](Chart& c) { return c.GetLegend().GetAnchor(); }, 5, 3},
      {"legend orientation", [](Chart& c) { return c.GetLegend().GetOrientation(); }, 0, 0},
      {"legend distributes all", [](Chart& c) { return c.GetChart3DLegend().IsDistribRangeAll(); }, 0, 0},
      {"legend has own texts", [](Chart& c) { return c.GetChart3DLegend().HasLevelTexts(); }, 1, 0},
      {"legend interior background", [](Chart& c) { return c.GetLegend().GetInterior().GetBackgroundColor(); },
       kAuto, 0xFFFFFF},
      {"area border type", [&](Chart& c) { return area(c).GetBorder().GetBorderType(); }, 0, 0},
      {"area visible", [&](Chart& c) { return area(c).IsVisible(); }, 1, 1},
      {"area boxed", [&](Chart& c) { return area(c).IsBoxed(); }, 1, 1},
      {"area outlines", [&](Chart& c) { return area(c).GetShowOutlines(); }, 1, 1},
      {"bar overlap", [&](Chart& c) { int o = -7, w = -7; area(c).GetBarSettings(&o, &w); return o; }, 0, -7},
      {"bar cluster width", [&](Chart& c) { int o = -7, w = -7; area(c).GetBarSettings(&o, &w); return w; }, 75, -7},
      {"bubble type", [&](Chart& c) { BubbleSettings b; area(c).GetBubbleSettings(&b); return b.type; }, 0, 0},
      {"bubble minimum", [&](Chart& c) { BubbleSettings b; area(c).GetBubbleSettings(&b); return b.minimumSize; }, 5, 5},
      {"bubble maximum", [&](Chart& c) { BubbleSettings b; area(c).GetBubbleSettings(&b); return b.maximumSize; }, 20, 20},
      {"left margin", [&](Chart& c) { return margins(c, 0); }, 0, -7},
      {"left margin default", [&](Chart& c) { return margins(c, 4); }, 1, 1},
      {"bottom margin default", [&](Chart& c) { return margins(c, 7); }, 1, 1},
      {"plot area background", [&](Chart& c) { return area(c).GetPlotAreaInterior().GetBackgroundColor(); }, kAuto,
       0xFFFFFF},
      {"has default zone", [&](Chart& c) { return area(c).GetAlarmZones().HasDefaultZone(); }, 0, 0},
      {"zones", [&](Chart& c) { return area(c).GetAlarmZones().GetNumZones(); }, 0, 0},
      {"axis visible", [&](Chart& c) { return area(c).GetAxis(1).IsVisible(); }, 1, 1},
      {"axis annotation method", [&](Chart& c) { return area(c).GetAxis(1).GetAnnotationMethod(); }, 2, 2},
      {"axis annotation placement", [&](Chart& c) { return area(c).GetAxis(1).GetAnnotationPlacement(); }, 0, 0},
      {"axis value rotation", [&](Chart& c) { return area(c).GetAxis(1).GetAnnotationRotation(2); }, 0, 0},
      {"axis text rotation", [&](Chart& c) { return area(c).GetAxis(1).GetAnnotationRotation(0); }, 90, 0},
      {"axis grid spacing", [&](Chart& c) { return area(c).GetAxis(2).GetGridLineSpacing(); }, 0, -99},
      {"axis multiplier", [&](Chart& c) { return area(c).GetAxis(5).GetMultiplier(); }, 1, -99},
      {"axis origin placement", [&](Chart& c) { return area(c).GetAxis(1).GetOriginPlacement(nullptr); }, 0, 0},
      {"axis reversed", [&](Chart& c) { return area(c).GetAxis(1).IsReversed(); }, 0, 1},
      {"axis title visible", [&](Chart& c) { return area(c).GetAxis(1).IsTitleVisible(); }, 1, 1},
      {"axis title rotation", [&](Chart& c) { return area(c).GetAxis(1).GetTitleRotation(); }, 0, 0},
      {"axis show grid lines", [&](Chart& c) { return area(c).GetAxis(1).IsShowGridLines(); }, 0, 1},
      {"axis logarithmic", [&](Chart& c) { return area(c).GetAxis(1).IsLogarithmic(); }, 0, 0},
      {"axis axis type", [&](Chart& c) { return area(c).GetAxis(1).GetAxisType(); }, 1, 0},
      {"axis dimension", [&](Chart& c) { return area(c).GetAxis(1).GetDimension(); }, 0, 1},
      {"axis grid line pattern", [&](Chart& c) { return area(c).GetAxis(1).GetGridLines().GetPattern(); }, 0, 0},
      {"axis grid line width", [&](Chart& c) { return area(c).GetAxis(1).GetGridLines().GetWidth(); }, 1, 1},
      {"axis grid line colour", [&](Chart& c) { return area(c).GetAxis(1).GetGridLines().GetColor(); }, 0, 0},
      {"axis grid line visible", [&](Chart& c) { return area(c).GetAxis(1).GetGridLines().IsVisible(); }, 1, 1},
      {"group 1 styles", [](Chart& c) { return c.GetChartGroup(1).GetNumChartStyles(); }, 0, 0},
      {"group 1 type", [](Chart& c) { return c.GetChartGroup(1).GetChartType(); }, 1, 0},
      {"labels use symbol colour", [](Chart& c) { return c.GetChartLabels().GetUseSymbolColor(); }, 1, 1},
      {"labels have a default", [](Chart& c) { return c.GetChartLabels().HasDefaultLabel(); }, 1, 0},
      {"default label anchor", [](Chart& c) { return c.GetChartLabels().GetDefaultLabel().Get2DImp()->GetAnchor(); }, 3, 3},
      {"default label offset", [](Chart& c) { return c.GetChartLabels().GetDefaultLabel().Get2DImp()->GetOffset(); }, 3, 5},
      {"default label rotation", [](Chart& c) { return c.GetChartLabels().GetDefaultLabel().Get2DImp()->GetRotation(); }, 0, 0},
      {"default label connected", [](Chart& c) { return c.GetChartLabels().GetDefaultLabel().Get2DImp()->IsConnected(); }, 0, 0},
      {"axis proportions", [](Chart& c) { return c.GetAxisProportions(); }, -99, -99},
      {"use TrueType", [](Chart& c) { return c.GetUseTrueType(); }, 1, 0},
      {"has window", [](Chart& c) { return c.HasWindow(); }, 0, 0},
  };
  // EXPECT_EQ goes on after a mismatch, so one run can list several defaults that moved; the row
  // name in the message says which.
  for (const Row& row : rows) {
    EXPECT_EQ(row.read(null), row.null) << "null chart: " << row.what;
    EXPECT_EQ(row.read(stored), row.config) << "configuration-backed chart: " << row.what;
  }
  // Reading wrote only what chart groups write at construction: nothing here.
  EXPECT_FALSE(Sub(*root, "Chartgroup")->HasKey("NumChartStyle"));
}

TEST(ChartDefaults, StylesAndThe3DParts) {
  XMLSection doc;
  auto root = Sub(doc, "Chart");
  // Kind 2 is needed for the 3D parts read below; a chart made with 1 refuses GetChart3DArea.
  ConfigDataChart stored(*root, 2);
  DummyChart null;
  // The section objects passed here are destroyed at the end of each statement, so a style must
  // not keep a reference to them. The second argument changes a default: symbol size 5 with 1, but
  // 8 with 2.
  ConfigDataChartStyle style2D(*Sub(*root, "Style2D"), 1);
  ConfigDataChartStyle style3D(*Sub(*root, "Style3D"), 2);
  DummyChartStyle nullStyle;
  EXPECT_EQ(nullStyle.GetSymbolShape(), 2);
  EXPECT_EQ(style2D.GetSymbolShape(), 3);
  EXPECT_EQ(nullStyle.GetSymbolSize(), 5);
  EXPECT_EQ(style2D.GetSymbolSize(), 5);
  EXPECT_EQ(style3D.GetSymbolSize(), 8);
  EXPECT_EQ(style2D.GetFillStyle(), 1);
  EXPECT_FALSE(style2D.HasFillColor());
  EXPECT_TRUE(nullStyle.HasFillColor());
  style2D.SetSymbolColor(0x123);
  EXPECT_EQ(style2D.GetFillColor(), 0x123u);  // absent fill colour reads the symbol colour

  auto* label3D = stored.GetChart3DLabels().GetDefaultLabel().Get3DImp();
  auto* null3D = null.GetChart3DLabels().GetDefaultLabel().Get3DImp();
  EXPECT_TRUE(label3D->IsConnected());
  EXPECT_FALSE(null3D->IsConnected());
  EXPECT_EQ(label3D->GetFont3DSize(), 50);
  EXPECT_EQ(null3D->GetFont3DSize(), 50);
  EXPECT_EQ(label3D->GetFont3DType(), 12);
  EXPECT_EQ(null3D->GetFont3DType(), 12);
  // Non-zero start values, so that a getter writing 0 for the absent keys would be noticed.
  POINT offset{4, 9};
  label3D->GetOffset(&offset);
  EXPECT_EQ(offset.x, 4);  // absent keys keep the caller's values
  EXPECT_EQ(offset.y, 9);
  EXPECT_EQ(stored.GetChart3DArea().GetPlotCube().GetXScale(false), 100.0);
  EXPECT_EQ(null.GetChart3DArea().GetPlotCube().GetXScale(false), 0.0);
  EXPECT_EQ(stored.GetChart3DGroup().GetContour().GetNumLevels(), -1);
  EXPECT_EQ(null.GetChart3DGroup().GetContour().GetNumLevels(), 0);
  View3D view;
  stored.GetChart3DArea().GetView(&view);
  EXPECT_EQ(view.perspective, -99.0);
  EXPECT_EQ(stored.GetChart3DArea().GetAxis(3).GetAnnotationFont3DType(), 12);

  // Checked in the section itself, not through the getter: false is stored as 0, and the unrelated
  // key TextAdjust does not appear beside it. The label writes into Chart3DLabels under the same
  // root, which a second section object then reads.
  label3D->SetConnected(false);
  auto labels3D = Sub(*root, "Chart3DLabels");
  EXPECT_EQ(IntKey(*labels3D, "IsConnected"), 0);
  EXPECT_FALSE(labels3D->HasKey("TextAdjust"));
  label3D->SetFont3DType(Font3DTypeEnum::RomanDuplex);
  CString text;
  ASSERT_TRUE(labels3D->ReadKey("Font3DType", text));
  EXPECT_EQ(text, "RomanDuplex");  // stored as its display text
  // A text that matches no font name, as from a settings file edited by hand, must read as font 0
  // and not as the value stored before.
  labels3D->WriteKey("Font3DType", "NoSuchFont");
  EXPECT_EQ(label3D->GetFont3DType(), 0);
}

TEST(ConfigChart, RoundTripThroughAnXmlFile) {
  // A null 2D chart whose group 1 has chart type 2 and three styles.
  DummyChart original;
  ChartGroup& group = original.GetChartGroup(1);
  group.SetChartType(2);
  group.SetNumChartStyles(3);
  // Fill colours 0x010101, 0x020202, 0x030303 and patterns 2, 3, 4 differ per style, so swapped or
  // merged style sections show up after the trip.
  for (int i = 1; i <= 3; ++i) {
    group.GetChartStyle(i).SetFillColor(0x010101u * static_cast<COLORREF>(i));
    group.GetChartStyle(i).SetFillStyle(i + 1);
  }
  // Changes spread over the parts of the chart, at values unlike the null chart's defaults, since
  // a part that CopyFrom or the file drops would otherwise come back looking right.
  original.GetBorder().SetBorderType(3);
  original.GetHeader().SetTextAdjust(2);
  original.GetHeader().GetFont().SetName("Sans");
  original.GetHeader().GetFont().SetSize(14);
  original.GetInterior().SetBackgroundColor(0x00FF00);
  original.GetLegend().SetAnchor(7);
  original.GetChart2DArea().GetAxis(1).SetAnnotationMethod(1);
  original.GetChart2DArea().GetAxis(2).GetGridLines().SetWidth(3);
  original.GetChart2DArea().SetBoxed(false);
  original.GetChart2DArea().SetMargins(RECT{1, 2, 3, 4}, false, true, false, true);
  original.GetChartLabels().GetDefaultLabel().Get2DImp()->SetOffset(9);
  original.SetAxisProportions(1.5);

  const std::string path = TempFile("roundtrip.xml");
  // With this variable set the file goes to that path and is left there after the test; otherwise
  // a temporary file is used and deleted after reading.
  const char* keep = std::getenv("OZ_PLOT_ROUNDTRIP_FILE");
  // Whatever an earlier run left at this path is removed before writing, as its keys would be
  // loaded and could hide a value that was not written.
  const std::string file = keep && *keep ? keep : path;
  ::unlink(file.c_str());
  {
    // Document, section and chart of the writing half end with this scope, so the reading half
    // below can draw on nothing but the file. Flush is asserted, since a failed write would make
    // the later checks meaningless.
    XMLSection doc(file.c_str());
    auto root = Sub(doc, "PlotSettings");
    ConfigDataChart stored(*root, 1);
    stored.CopyFrom(original, false);
    ASSERT_TRUE(doc.Flush());
  }
  XMLSection reread(file.c_str());
  auto root = Sub(reread, "PlotSettings");
  ConfigDataChart stored(*root, 1);
  DummyChart back;
  back.CopyFrom(stored, false);
  if (!(keep && *keep)) ::unlink(file.c_str());

  EXPECT_EQ(IntKey(*SubN(*root, "Chartgroup", 1), "NumChartStyle"), 3);
  // What the stored format keeps comes back part by part.
  ChartGroup& backGroup = back.GetChartGroup(1);
  // Must stop here on a wrong count, as GetChartStyle throws OutOfRange for an index the null
  // group does not have.
  ASSERT_EQ(backGroup.GetNumChartStyles(), 3);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(backGroup.GetChartStyle(i).GetFillColor(), group.GetChartStyle(i).GetFillColor());
    EXPECT_EQ(backGroup.GetChartStyle(i).GetFillStyle(), group.GetChartStyle(i).GetFillStyle());
  }
  EXPECT_EQ(back.GetBorder().GetBorderType(), 3);
  EXPECT_EQ(back.GetHeader().GetTextAdjust(), 2);
  EXPECT_EQ(back.GetHeader().GetFont().GetName(), "Sans");
  EXPECT_EQ(back.GetHeader().GetFont().GetSize(), 14);
  EXPECT_EQ(back.GetInterior().GetBackgroundColor(), 0x00FF00u);
  // The original's foreground is the null default of -1, while an absent key would read as 0, so
  // this also proves that the value was written and read back as the same unsigned colour.
  EXPECT_EQ(back.GetInterior().GetForegroundColor(), kAuto);
  EXPECT_EQ(back.GetLegend().GetAnchor(), 7);
  EXPECT_EQ(back.GetChart2DArea().GetAxis(1).GetAnnotationMethod(), 1);
  EXPECT_EQ(back.GetChart2DArea().GetAxis(2).GetGridLines().GetWidth(), 3);
  EXPECT_FALSE(back.GetChart2DArea().IsBoxed());
  RECT m;
  bool d[4];
  back.GetChart2DArea().GetMargins(&m, &d[0], &d[1], &d[2], &d[3]);
  EXPECT_EQ(m.left, 1);
  EXPECT_EQ(m.bottom, 4);
  EXPECT_FALSE(d[0]);
  EXPECT_TRUE(d[1]);
  EXPECT_EQ(back.GetChartLabels().GetDefaultLabel().Get2DImp()->GetOffset(), 9);
}

TEST(ConfigChart, RefusedOperations) {
  XMLSection doc;
  auto root = Sub(doc, "Chart");
  // Both charts work on the same section and differ in the second argument; the one made with 1
  // serves the row about GetChart3DArea.
  ConfigDataChart config(*root, 2);
  ConfigDataChart config2D(*root, 1);
  DummyChart null;
  DummyChartLabelImp nullLabel;
  DummyChart3DLabel null3DLabel;
  DummyAlarmZones zones;
  RECT r;
  double d = 0;
  int i = 0;
  // Type and message are the exact expected outcome. Operations are wrapped in lambdas, so they
  // run one at a time inside RunOp and not while the table is built.
  struct Row {
    const char* what;
    std::function<void()> op;
    const char* type;
    const char* message;
  };
  // Messages are compared word for word and need not name the class in the row's title: the
  // ConfigDataTitle row, for example, expects the text of ConfigDataChart. Whoever changes such a
  // text has to change the row with it. Index errors are kept apart from refusals: style 0, or
  // style 1 of an empty null group, gives OutOfRange, whereas GetAxis(3) on the 2D area is a
  // RuntimeError.
  const std::vector<Row> rows = {
      {"ConfigDataChart::GetRect", [&] { config.GetRect(&r); }, "RuntimeError", "ConfigDataChart: Not applicable"},
      {"ConfigDataChart::GetActions", [&] { config.GetActions(); }, "RuntimeError", "ConfigDataChart: Not applicable"},
      {"ConfigDataChart::SetRect", [&] { config.SetRect(r); }, "RuntimeError", "ConfigDataChart: Not applicable"},
      {"ConfigDataChart::GetChartArea", [&] { config.GetChartArea(); }, "RuntimeError", "ConfigDataChart: Not applicable"},
      {"ConfigDataChart (2D)::GetChart3DArea", [&] { config2D.GetChart3DArea(); }, "RuntimeError",
       "ConfigDataChart: Not applicable"},
      {"ConfigDataTitle::SetText", [&] { config.GetHeader().SetText("x"); }, "RuntimeError",
       "ConfigDataChart: Not applicable"},
      {"ConfigDataLegend::SetLocation", [&] { config.GetLegend().SetLocation(POINT{0, 0}); }, "RuntimeError",
       "ConfigDataChart: Not applicable"},
      {"ConfigDataChartArea::GetAxis(3)", [&] { config.GetChart2DArea().GetAxis(3); }, "RuntimeError",
       "ConfigDataChart: Not applicable"},
      {"ConfigDataChartArea::GetMarker", [&] { config.GetChart2DArea().GetMarker(true); }, "RuntimeError",
       "ConfigDataChart: Not applicable"},
      {"ConfigDataAxis::GetMin", [&] { d = config.GetChart2DArea().GetAxis(1).GetMin(); }, "RuntimeError",
       "ConfigDataChart: Not applicable"},
      {"ConfigDataAxis::SetValueFormat",
       [&] { config.GetChart2DArea().GetAxis(1).SetValueFormat(ValueFormat(new DummyValueFormat)); }, "RuntimeError",
       "ConfigDataChart: Not applicable"},
      {"ConfigDataAxis::GetTimeScale", [&] { config.GetChart2DArea().GetAxis(1).GetTimeScale(); }, "RuntimeError",
       "XrtChart3DAxis::GetTimeScale"},
      {"ConfigDataChartGroup::Pick", [&] { config.GetChartGroup(1).Pick(0, 0, 0, nullptr); }, "RuntimeError",
       "ConfigDataChart: Not applicable"},
      {"ConfigDataChartGroup::GetChartStyle(0)", [&] { config.GetChartGroup(1).GetChartStyle(0); }, "OutOfRange",
       "Chart Style index out of range."},
      {"ConfigDataChart3DArea::IsVisible", [&] { config.GetChart3DArea().IsVisible(); }, "RuntimeError",
       "ConfigDataChart3DArea: Not applicable"},
      {"ConfigDataChart3DArea::GetBar", [&] { config.GetChart3DArea().GetBar(); }, "RuntimeError",
       "ConfigDataChart3DArea::GetBar"},
      {"ConfigDataChart3DArea::GetAxis(5)", [&] { config.GetChart3DArea().GetAxis(5); }, "RuntimeError",
       "ConfigDataChart: Not applicable"},
      {"ConfigDataChart3DGroup::GetChartType", [&] { i = config.GetChart3DGroup().GetChartType(); }, "RuntimeError",
       "ConfigDataChart3DGroup: Not applicable"},
      {"ConfigDataChart3DGroup::GetElevation", [&] { config.GetChart3DGroup().GetElevation(); }, "RuntimeError",
       "ConfigDataChart3DGroup: Not applicable"},
      {"ConfigDataContour::AddLevel", [&] { config.GetChart3DGroup().GetContour().AddLevel(1.0); }, "RuntimeError",
       "ConfigDataContour: Not applicable"},
      {"ConfigDataChartLabels::AddLabel", [&] { config.GetChartLabels().AddLabel("a", false); }, "RuntimeError",
       "ConfigDataChartLabels: Not applicable"},
      {"ConfigDataChartLabels::ApplyDefaultLabel (none stored)",
       [&] {
         // A valid label of its own, so the refusal comes from the chart having no default stored,
         // not from the argument.
         Chart2DLabel label(new DummyChartLabelImp);
         config.GetChartLabels().ApplyDefaultLabel(label);
       },
       "RuntimeError", "ConfigDataChartLabels: Not applicable"},
      {"ConfigDataChartLabelImp::GetRect",
       [&] { config.GetChartLabels().GetDefaultLabel().Get2DImp()->GetRect(&r); }, "RuntimeError",
       "DummyInterior: Not applicable"},
      {"ConfigDataChartLabelImp::IsValid", [&] { config.GetChartLabels().GetDefaultLabel().Get2DImp()->IsValid(); },
       "RuntimeError", "ConfigDataChartLabelImp: Not applicable"},
      {"ConfigDataChart3DLabels::AddLabel", [&] { config.GetChart3DLabels().AddLabel(); }, "RuntimeError",
       "ConfigDataChart3DGroup: Not applicable"},
      {"ConfigDataChart3DLabel::GetLabelAttachment",
       [&] { config.GetChart3DLabels().GetDefaultLabel().Get3DImp()->GetLabelAttachment(); }, "RuntimeError",
       "ConfigDataChart3DLabel: Not applicable"},
      {"ConfigAlarmZones::AddZone", [&] { config.GetChart2DArea().GetAlarmZones().AddZone("z", false); },
       "RuntimeError", "ConfigAlarmZones: Not applicable"},
      {"ConfigAlarmZoneImp::GetName",
       [&] { config.GetChart2DArea().GetAlarmZones().GetDefaultZone()->GetName(); }, "RuntimeError",
       "ConfigAlarmZoneImp: Not applicable"},
      {"DummyChart::DrawToDC", [&] { null.DrawToDC(nullptr, 0, 0, 0, 1, 1); }, "RuntimeError",
       "DummyChart: Not applicable"},
      {"DummyChart::GetActions", [&] { null.GetActions(); }, "RuntimeError", "DummyChart: Not applicable"},
      {"DummyInterior::GetImage", [&] { null.GetInterior().GetImage(); }, "RuntimeError",
       "DummyInterior: Not applicable"},
      {"DummyChartArea::GetMarker", [&] { null.GetChart2DArea().GetMarker(false); }, "RuntimeError",
       "DummyChartArea: Not applicable"},
      {"DummyAxis::GetValueLabels", [&] { null.GetChart2DArea().GetAxis(1).GetValueLabels(); }, "RuntimeError",
       "OleChart3DAxis::GetValueLabels"},
      {"DummyChartGroup::GetData", [&] { null.GetChartGroup(1).GetData(); }, "RuntimeError",
       "DummyChartGroup: Not applicable"},
      {"DummyChartGroup::GetChartStyle(1) of none", [&] { null.GetChartGroup(1).GetChartStyle(1); }, "OutOfRange",
       "Chart Style index out of range."},
      {"DummyChartLabelImp::IsValid", [&] { nullLabel.IsValid(); }, "RuntimeError",
       "DummyChartLabelImp: Not applicable"},
      {"DummyChart3DArea::GetBar", [&] { null.GetChart3DArea().GetBar(); }, "RuntimeError",
       "DummyChart3DGroup: Not applicable"},
      {"DummyChart3DGroup::Map", [&] { null.GetChart3DGroup().Map(POINT{0, 0}, &d, &d, &d); }, "RuntimeError",
       "DummyChart3DGroup: Not applicable"},
      {"DummyChart3DLabels::AddLabel", [&] { null.GetChart3DLabels().AddLabel(); }, "RuntimeError",
       "DummyChart3DLabels: Not applicable"},
      {"DummyChart3DLabel::GetAttachPixel", [&] { null3DLabel.GetAttachPixel(&i, &i); }, "RuntimeError",
       "DummyChart3DLabel: Not applicable"},
      {"DummyAlarmZones::GetZone(name)", [&] { zones.GetZone("none"); }, "OutOfRange",
       "No alarm zone is named \"none\"."},
  };
  for (const Row& row : rows) {
    const Outcome outcome = RunOp(row.op);
    EXPECT_EQ(outcome.type, row.type) << row.what;
    EXPECT_EQ(outcome.message, row.message) << row.what;
  }
  // Refusals write nothing.
  EXPECT_FALSE(Sub(*root, "Header")->HasKey("Text"));
}

TEST(ConfigChart, StyleCountsAndIndexedSections) {
  XMLSection doc;
  auto root = Sub(doc, "Chart");
  ConfigDataChartGroup group(*root, 1);
  // Asking for style 3 of an empty group and setting its shape is enough to raise the count from 0
  // to 3 and make the section, in contrast to the null group, which throws.
  group.GetChartStyle(3).SetSymbolShape(8);
  auto stored = SubN(*root, "Chartgroup", 1);
  EXPECT_EQ(IntKey(*stored, "NumChartStyle"), 3);
  EXPECT_TRUE(stored->HasSection("ChartStyle", 3));
  // Style 1 is its own section, not the one just written for style 3.
  EXPECT_EQ(group.GetChartStyle(1).GetSymbolShape(), 3);
  EXPECT_EQ(group.GetChartStyle(3).GetSymbolShape(), 8);
  // The count grows but does not shrink: 5 is accepted, the following 2 is ignored.
  group.SetNumChartStyles(5);
  group.SetNumChartStyles(2);
  EXPECT_EQ(group.GetNumChartStyles(), 5);
  // Group 2 made first is still "Chartgroup" 2.
  XMLSection other;
  auto otherRoot = Sub(other, "Chart");
  ConfigDataChart chart(*otherRoot, 1);
  // Group 2 is touched before group 1, so a number taken from the order of creation instead of the
  // index would store this style under Chartgroup 1.
  chart.GetChartGroup(2).GetChartStyle(1).SetSymbolSize(11);
  EXPECT_FALSE(SubN(*otherRoot, "Chartgroup", 1)->HasSection("ChartStyle", 1));
  EXPECT_EQ(chart.GetChartGroup(1).GetNumChartStyles(), 0);
}

TEST(ConfigChart, ManyStyleSectionsWithoutACount) {
  XMLSection doc;
  auto root = Sub(doc, "Chart");
  {
    auto groupSection = SubN(*root, "Chartgroup", 1);
    // Size equals index, so style 120 read from any other section would show another number.
    for (int i = 1; i <= 150; ++i) SubN(*groupSection, "ChartStyle", i)->WriteInt("SymbolSize", i);
  }
  // The constructor finds no NumChartStyle, counts the 150 sections and stores the result; the
  // count is already there before any style is asked for.
  ConfigDataChartGroup group(*root, 1);
  EXPECT_EQ(IntKey(*SubN(*root, "Chartgroup", 1), "NumChartStyle"), 150);
  EXPECT_EQ(group.GetChartStyle(120).GetSymbolSize(), 120);
  EXPECT_EQ(group.GetChartStyle(150).GetSymbolSize(), 150);
  EXPECT_EQ(group.GetChartStyle(151).GetSymbolSize(), 5);
  EXPECT_EQ(group.GetNumChartStyles(), 151);
}

TEST(ConfigChart, AnUnbelievableStoredCountIsNotCopied) {
  XMLSection doc;
  auto root = Sub(doc, "Chart");
  auto groupSection = SubN(*root, "Chartgroup", 1);
  SubN(*groupSection, "ChartStyle", 1)->WriteInt("SymbolSize", 7);
  SubN(*groupSection, "ChartStyle", 2);
  ConfigDataChart stored(*root, 1);
  ChartGroup& group = stored.GetChartGroup(1);  // its constructor writes the real count
  // Written past the group through a second section object; the group sees the new value at its
  // next call. 2000000000 is replaced by the 2 sections that exist, and the copy below therefore
  // makes 2 styles rather than trying to create two billion.
  groupSection->WriteInt("NumChartStyle", 2000000000);
  EXPECT_EQ(group.GetNumChartStyles(), 2);
  DummyChart copy;
  copy.CopyFrom(stored, false);
  EXPECT_EQ(copy.GetChartGroup(1).GetNumChartStyles(), 2);
  EXPECT_EQ(copy.GetChartGroup(1).GetChartStyle(1).GetSymbolSize(), 7);
  // A negative count gives 0, not the number of sections, unlike the one that is too large.
  groupSection->WriteInt("NumChartStyle", -4);
  EXPECT_EQ(group.GetNumChartStyles(), 0);
  // 40 exceeds the 2 existing sections, so the sections are not an upper limit for an accepted
  // count.
  groupSection->WriteInt("NumChartStyle", 40);
  EXPECT_EQ(group.GetNumChartStyles(), 40);  // a believable count stands
}

TEST(ConfigChart, KeysWrittenBySetters) {
  XMLSection doc;
  auto root = Sub(doc, "Chart");
  ConfigDataChart chart(*root, 1);
  Axis& y = chart.GetChart2DArea().GetAxis(2);
  // Setting a spacing also clears the default flag. Going back to the default raises the flag to 1
  // but keeps the number, so GetGridLineSpacing still gives 2.5 and does not tell whether the
  // default is in force.
  y.SetGridLineSpacing(2.5);
  auto area = Sub(*root, "ChartArea");
  auto ySection = Sub(*area, "Y");
  EXPECT_EQ(IntKey(*ySection, "GridDefaultSpacing"), 0);
  EXPECT_EQ(y.GetGridLineSpacing(), 2.5);
  y.SetGridLineDefaultSpacing();
  EXPECT_EQ(IntKey(*ySection, "GridDefaultSpacing"), 1);
  EXPECT_EQ(y.GetGridLineSpacing(), 2.5);
  // The 9.0 given with placement 2 is not stored; with placement 4 the 1.5 is kept and comes back.
  y.SetOriginPlacement(2, 9.0);
  EXPECT_FALSE(ySection->HasKey("OriginPlacementValue"));
  y.SetOriginPlacement(4, 1.5);
  double value = 0;
  EXPECT_EQ(y.GetOriginPlacement(&value), 4);
  EXPECT_EQ(value, 1.5);
  chart.GetChart2DArea().SetBubbleSettings(BubbleSettings{3, 1.0, 2.0});
  BubbleSettings bubble;
  chart.GetChart2DArea().GetBubbleSettings(&bubble);
  EXPECT_EQ(bubble.type, 1);
  chart.GetLegend().SetVisible(false);
  EXPECT_TRUE(chart.GetLegend().IsVisible());
  // Face names from a settings file are cut to the LOGFONT field.
  Font& font = chart.GetHeader().GetFont();
  // 70 characters go in and 31 come out, as the field keeps one of its 32 places for the
  // terminator.
  const std::string longName(70, 'F');
  font.SetName(longName.c_str());
  LOGFONT lf;
  font.GetLogFont(&lf);
  EXPECT_EQ(std::string(lf.lfFaceName), std::string(31, 'F'));
}

TEST(ConfigChart, DefaultLabelAndZoneTemplates) {
  XMLSection doc;
  auto root = Sub(doc, "Chart");
  ConfigDataChart chart(*root, 1);
  ChartLabels& labels = chart.GetChartLabels();
  // The values differ from the stored defaults of anchor 3 and offset 5, and from the in-memory
  // defaults of 3 and 3, so a step that copies nothing cannot pass.
  Chart2DLabel source(new DummyChartLabelImp);
  source.Get2DImp()->SetAnchor(6);
  source.Get2DImp()->SetOffset(12);
  source.Get2DImp()->SetConnected(true);
  source.Get2DImp()->GetFont().SetSize(17);
  labels.SetDefaultLabel(source);
  EXPECT_TRUE(labels.HasDefaultLabel());
  Chart2DLabel target(new DummyChartLabelImp);
  // Differs from the refusal tested above in one point: a default label has been stored, so the
  // call now succeeds. The font travels with the rest here.
  labels.ApplyDefaultLabel(target);
  EXPECT_EQ(target.Get2DImp()->GetAnchor(), 6);
  EXPECT_EQ(target.Get2DImp()->GetOffset(), 12);
  EXPECT_TRUE(target.Get2DImp()->IsConnected());
  EXPECT_EQ(target.Get2DImp()->GetFont().GetSize(), 17);
  {
    // The clone dies at the closing brace and must take only its own implementation with it;
    // otherwise the read after the scope would touch freed memory.
    Chart2DLabel clone(labels.GetDefaultLabel());
    EXPECT_EQ(clone.Get2DImp()->GetOffset(), 12);
  }
  EXPECT_EQ(labels.GetDefaultLabel().Get2DImp()->GetOffset(), 12);  // the source outlives its clone

  AlarmZones& zones = chart.GetChart2DArea().GetAlarmZones();
  // With nothing stored, GetDefaultZone still gives a zone that can be read, filled in the pale
  // green of the named colours.
  EXPECT_EQ(zones.GetDefaultZone()->GetFillColor(), OvPlot::GetRGB(OvPlot::PaleGreen));
  DummyAlarmZones memory;
  AlarmZone& zone = memory.AddZone("z", false);
  zone.SetFillColor(0x77);
  zone.SetFillStyle(4);
  zones.SetDefaultZone(zone);
  EXPECT_TRUE(zones.HasDefaultZone());
  AlarmZone& fresh = memory.AddZone("y", false);
  zones.ApplyDefaultZone(fresh);
  EXPECT_EQ(fresh.GetFillColor(), 0x77u);
  EXPECT_EQ(fresh.GetFillStyle(), 4);
  {
    AlarmZone clone(*zones.GetDefaultZone());
    EXPECT_EQ(clone.GetFillStyle(), 4);
  }
  EXPECT_EQ(zones.GetDefaultZone()->GetFillStyle(), 4);
}

TEST(LimitLineStyle, SavedAndLoaded) {
  XMLSection doc;
  auto root = Sub(doc, "Root");
  auto section = Sub(*root, "Limits");
  // The name is part of the keys, as LimitColorLower below shows, so Load needs the name that was
  // used for Save.
  LimitLineStyle style("Upper");
  style.color = 0x123456;
  style.pattern = 3;
  style.width = 4;
  style.visible = false;
  style.Save(*section);
  LimitLineStyle back("Upper");
  ASSERT_TRUE(back.Load(*section));
  EXPECT_EQ(back.name, "Upper");
  EXPECT_EQ(back.color, 0x123456u);
  EXPECT_EQ(back.pattern, 3);
  EXPECT_EQ(back.width, 4);
  EXPECT_FALSE(back.visible);

  auto colourOnly = Sub(*root, "ColourOnly");
  // One key of the set is not enough: Load returns false and must leave the style as constructed,
  // so the stored colour 5 does not get in and colour 0 and width 1 remain.
  colourOnly->WriteInt("LimitColorLower", 5);
  LimitLineStyle lower("Lower");
  EXPECT_FALSE(lower.Load(*colourOnly));
  EXPECT_EQ(lower.color, 0u);
  EXPECT_EQ(lower.width, 1);
}
