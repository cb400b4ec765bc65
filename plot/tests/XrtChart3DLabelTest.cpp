// Text labels of the 3D chart: one text area of the control per label,
// shared by every clone, released with the last one.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plot/chart/ChartModel.h"
#include "plot/chart/xrt3d/XrtChart3D.h"
#include "plot/chart/xrt3d/XrtChart3DLabel.h"
#include "platform/charts/ch3d/Chart3DControl.h"
#include "platform/charts/ch3d/Xrt3d.h"
#include "platform/charts/common/ChartProperty.h"
#include "platform/window/CWnd.h"
#include "platform/window/GdiObjects.h"
#include "plot/plots/PlotExceptions.h"

namespace {

// Tests look at labels from two sides: the model's label list, and the text areas that the control
// itself holds. Comparing the two shows areas that are left behind or released too early.
class XrtChart3DLabelFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_parent.Create(nullptr, "Plot", WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0));
    m_chart = std::make_unique<XrtChart3D>(&m_parent, CRect(0, 0, 600, 400), 7, WS_VISIBLE);
  }
  int H() const { return m_chart->Handle(); }
  size_t TextAreas() const { return ovch::FindChart3D(H())->Texts().size(); }
  XrtChart3DLabels& Labels() { return dynamic_cast<XrtChart3DLabels&>(m_chart->GetChart3DLabels()); }
  static int TextInt(const Chart3DLabel& label, int id) {
    // Starts at -1, so a value that the control did not write does not pass for a 0.
    int v = -1;
    Xrt3dTextGetValues(Handle(label), id, &v, 0);
    return v;
  }
  // Works for labels made by this chart's list, whose implementation is an XrtChart3DLabel; the
  // cast is not checked.
  static int Handle(const Chart3DLabel& label) {
    return dynamic_cast<const XrtChart3DLabel*>(label.Get3DImp())->TextHandle();
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    struct Collect : Chart3DLabelFunctor {
      std::vector<std::string>* out;
      void operator()(Chart3DLabel& l) override { out->push_back(static_cast<const char*>(l.Get3DImp()->GetName())); }
    } collect;
    // A local struct cannot reach the function's variables, so it is given a pointer to the list
    // to fill. The names come in the order of the labels.
    collect.out = &names;
    Labels().ForEach(collect);
    return names;
  }

  // Declared before the chart, so that it is destroyed after it and the chart does not outlive its
  // parent window.
  CWnd m_parent;
  std::unique_ptr<XrtChart3D> m_chart;
};

// One test serves both roles: as a finder true means found, as a filter true means keep. With keep
// set to false the answer is turned round, so the filter drops the labels of that name and keeps
// the others.
struct NameIs : Chart3DLabelFinder, Chart3DLabelFilter {
  explicit NameIs(std::string n, bool keep = true) : name(std::move(n)), keepMatch(keep) {}
  bool operator()(const Chart3DLabel& l) override {
    return (std::string(static_cast<const char*>(l.Get3DImp()->GetName())) == name) == keepMatch;
  }
  std::string name;
  bool keepMatch;
};

TEST_F(XrtChart3DLabelFixture, AddFindRemoveKeepOrderAndTextAreas) {
  Chart3DLabel a = Labels().AddLabel("a");
  Labels().AddLabel("b");
  Chart3DLabel a2 = Labels().AddLabel("a");
  EXPECT_EQ(Labels().GetNumLabels(), 3);
  EXPECT_EQ(TextAreas(), 3u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "a"}));

  // Same name twice: the first is found and only the first removed.
  Chart3DLabel found;
  EXPECT_EQ(Labels().Find("a", &found), 1);
  // Comparing text area handles tells the two labels named a apart, which their names cannot.
  EXPECT_EQ(Handle(found), Handle(a));
  // Positions count from 1, which leaves 0 free to mean not found. The label itself need not be
  // asked for.
  EXPECT_EQ(Labels().Find("b", nullptr), 2);
  NameIs isB("b");
  Chart3DLabel byFinder;
  EXPECT_TRUE(Labels().FindLabel(isB, &byFinder));
  EXPECT_EQ(byFinder.Get3DImp()->GetName(), CString("b"));

  // A missing name answers 0 and leaves out alone.
  Chart3DLabel untouched = a2;
  // The object passed in already holds the third label, so a search that overwrote it on failure
  // would show.
  EXPECT_EQ(Labels().Find("zz", &untouched), 0);
  EXPECT_EQ(Handle(untouched), Handle(a2));
  EXPECT_FALSE(Labels().RemoveLabel("zz"));

  EXPECT_TRUE(Labels().RemoveLabel("a"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"b", "a"}));
  // With two labels left, 0 and 3 lie just outside the valid positions 1 and 2, and both calls
  // must change nothing.
  Labels().RemoveLabel(0);
  Labels().RemoveLabel(3);
  EXPECT_EQ(Labels().GetNumLabels(), 2);
  Labels().RemoveLabel(1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a"}));
}

TEST_F(XrtChart3DLabelFixture, TextAreaLivesAsLongAsAnyLabelObjectOnIt) {
  {
    Chart3DLabel clone = Labels().AddLabel("kept");
    Labels().AddLabel("dropped");
    ASSERT_EQ(TextAreas(), 2u);
    // Empties the list, but an area goes only when its last label object does: the one named
    // dropped had no other holder, while clone still holds its own.
    Labels().RemoveAll();
    // Only the area nobody holds is gone.
    EXPECT_EQ(TextAreas(), 1u);
    EXPECT_EQ(ovch::FindChart3D(H())->Texts().front(), Handle(clone));
    EXPECT_EQ(clone.Get3DImp()->GetName(), CString("kept"));
  }
  // The clone went out of scope at the brace above and took the last area with it.
  EXPECT_EQ(TextAreas(), 0u);

  // A filter that keeps nothing releases every unshared area.
  Labels().AddLabel("x");
  Labels().AddLabel("y");
  NameIs allButX("x", false);
  NameIs keepNothing("");
  // The filter answers true for y and false for x, so y stays.
  Labels().RemoveIf(allButX);
  EXPECT_EQ(Names(), (std::vector<std::string>{"y"}));
  EXPECT_EQ(TextAreas(), 1u);
  Labels().RemoveIf(keepNothing);
  EXPECT_EQ(Labels().GetNumLabels(), 0);
  EXPECT_EQ(TextAreas(), 0u);

  // A label held past its chart is let go without fault.
  Chart3DLabel survivor = Labels().AddLabel("late");
  // The chart goes first, which leaves the label as the last holder. The assignment after it then
  // releases a text area whose chart no longer exists.
  m_chart.reset();
  survivor = Chart3DLabel();
  SUCCEED();
}

TEST_F(XrtChart3DLabelFixture, PropertiesGoThroughTheControlTables) {
  Chart3DLabel label = Labels().AddLabel("t");
  Chart3DLabel::Chart3DLabelImp* imp = label.Get3DImp();
  // One property of a label: the control's identifier for it, how to set and read it through the
  // model, and pairs of a model value with the control value it must become.
  struct Case {
    const char* what;
    int id;
    std::function<void(int)> set;
    std::function<int()> get;
    std::vector<std::pair<int, int>> modelToControl;
  };
  const std::vector<Case> cases = {
      {"adjust", 16386, [&](int v) { imp->SetAdjust(v); }, [&] { return imp->GetAdjust(); },
       {{0, 1}, {1, 2}, {2, 3}}},
      {"attach", 17408, [&](int v) { imp->SetAttachType(v); }, [&] { return imp->GetAttachType(); },
       {{0, 1}, {1, 2}, {2, 0}}},
      {"mode", 20224, [&](int v) { imp->SetTextOrientation(v); }, [&] { return imp->GetTextOrientation(); },
       {{0, 1}, {1, 2}, {2, 4}}},
      {"font type", 19458, [&](int v) { imp->SetFont3DType(v); }, [&] { return imp->GetFont3DType(); },
       {{0, 0}, {5, 6}, {6, 5}, {9, 8}, {12, 13}, {11, 11}}},
      // Etched out and in, shadow and plain sit in another order on the control.
      {"border type", 17925, [&](int v) { imp->GetBorder().SetBorderType(v); },
       [&] { return imp->GetBorder().GetBorderType(); },
       {{0, 0}, {1, 1}, {2, 2}, {3, 6}, {4, 5}, {5, 3}, {6, 4}, {7, 7}, {8, 8}, {9, 9}}},
  };
  for (const Case& c : cases)
    for (auto [model, control] : c.modelToControl) {
      // Both directions are checked: border type 3 must reach the control as 6, and that 6 must be
      // read back as 3.
      c.set(model);
      EXPECT_EQ(TextInt(label, c.id), control) << c.what << " " << model;
      EXPECT_EQ(c.get(), model) << c.what << " " << model;
    }
  // Values outside a table are written as the default and read as 0.
  imp->SetAdjust(7);
  // The default is control value 1, which is what model value 0 is written as.
  EXPECT_EQ(TextInt(label, 16386), 1);
  // Written straight to the control, because the model's own setter would replace a value outside
  // its table before it got there.
  Xrt3dTextSetValues(Handle(label), 17408, 9, 0);
  EXPECT_EQ(imp->GetAttachType(), 0);
  imp->GetBorder().SetBorderType(10);
  EXPECT_EQ(TextInt(label, 17925), 0) << "no such border: none";
  Xrt3dTextSetValues(Handle(label), 17925, 12, 0);
  EXPECT_EQ(imp->GetBorder().GetBorderType(), 0);

  imp->AttachPixel(12, 34);
  int x = 0, y = 0;
  imp->GetAttachPixel(&x, &y);
  // Attaching by pixel also sets the attachment type: control value 1 is model type 0. The
  // coordinate and grid calls below switch it to 1 and 2.
  EXPECT_EQ(TextInt(label, 17408), 1);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(12, 34));
  imp->AttachCoord3D(0.5, 1.5, 2.5);
  double cx = 0, cy = 0, cz = 0;
  imp->GetAttachCoord3D(&cx, &cy, &cz);
  EXPECT_EQ(imp->GetAttachType(), 1);
  EXPECT_DOUBLE_EQ(cy, 1.5);
  EXPECT_DOUBLE_EQ(cz, 2.5);
  // Rows, columns, sets and points count from 1 here and from 0 in the control.
  imp->AttachGridPoint(3, 4);
  int row = 0, column = 0;
  imp->GetAttachGridPoint(&row, &column);
  EXPECT_EQ(imp->GetAttachType(), 2);
  // Row 3 and column 4 reach the control as 2 and 3, and the getter adds the 1 again.
  EXPECT_EQ(std::make_pair(TextInt(label, 2828), TextInt(label, 2827)), std::make_pair(2, 3));
  EXPECT_EQ(std::make_pair(row, column), std::make_pair(3, 4));
  imp->AttachDataIndex(2, 5, 1);
  int set = 0, point = 0;
  imp->GetAttachDataIndex(&set, &point);
  // Set 2 and point 5 become 1 and 4 in the control.
  EXPECT_EQ(std::make_pair(TextInt(label, 2820), TextInt(label, 2819)), std::make_pair(1, 4));
  EXPECT_EQ(std::make_pair(set, point), std::make_pair(2, 5));
  imp->SetOffset(POINT{5, -6});
  POINT offset{0, 0};
  imp->GetOffset(&offset);
  // A negative offset has to keep its sign on the way to the control.
  EXPECT_EQ(TextInt(label, 3083), -6);
  EXPECT_EQ(offset.x, 5);
  // The obsolete attachment query says so, as a plain Exception: callers
  // that refuse a 2D-only operation by RuntimeError must not take it for one.
  try {
    // Returning normally counts as a failure. Handlers are tried in order, so RuntimeError is
    // caught ahead of the more general Exception, which could otherwise hide it.
    imp->GetLabelAttachment();
    ADD_FAILURE() << "GetLabelAttachment did not throw";
  } catch (const RuntimeError& e) {
    ADD_FAILURE() << "a RuntimeError: " << static_cast<const char*>(e.Why());
  } catch (const Exception& e) {
    EXPECT_STREQ(e.Why().GetString(), "Obsolete method: GetLabelAttachment");
  }
}

TEST_F(XrtChart3DLabelFixture, TextReachesTheControlCutAtHundredLines) {
  Chart3DLabel label = Labels().AddLabel("t");
  std::string text;
  // Lines are numbered from 0 to 129 with no break before the first, so after the cut the
  // hundredth and last line reads 99.
  for (int i = 0; i < 130; ++i) text += (i ? "\n" : "") + std::to_string(i);
  label.Get3DImp()->SetText(text.c_str());
  const auto lines = ovch::FindText3D(Handle(label))->values->GetLines(3843);
  ASSERT_EQ(lines.size(), 100u);
  EXPECT_EQ(lines.back(), "99");
  // The whole text is kept in the model.
  EXPECT_EQ(std::string(static_cast<const char*>(label.Get3DImp()->GetText())), text);
  label.Get3DImp()->SetText("one\ntwo");
  // A shorter text replaces the former lines completely; none of the hundred may remain behind the
  // two.
  EXPECT_EQ(ovch::FindText3D(Handle(label))->values->GetLines(3843), (std::vector<std::string>{"one", "two"}));
}

TEST_F(XrtChart3DLabelFixture, DefaultLabelIsAppliedOnlyOnceSet) {
  Chart3DLabel plain = Labels().AddLabel("plain");
  EXPECT_FALSE(Labels().HasDefaultLabel());
  // Without a default the control's own values stay.
  EXPECT_EQ(TextInt(plain, 16386), 1);
  EXPECT_EQ(TextInt(plain, 266), 0);

  // The pattern for the default is itself an ordinary label of the chart, which is why the count
  // at the end is 3.
  Chart3DLabel model = Labels().AddLabel("model");
  model.Get3DImp()->SetAdjust(2);
  model.Get3DImp()->SetConnected(true);
  model.Get3DImp()->SetOffset(POINT{7, 8});
  model.Get3DImp()->SetFont3DType(5);
  Labels().SetDefaultLabel(model);
  EXPECT_TRUE(Labels().HasDefaultLabel());

  Chart3DLabel styled = Labels().AddLabel("styled");
  // The name given to AddLabel wins; the default passes on its settings but not its own name.
  EXPECT_EQ(styled.Get3DImp()->GetName(), CString("styled"));
  EXPECT_EQ(styled.Get3DImp()->GetAdjust(), 2);
  EXPECT_TRUE(styled.Get3DImp()->IsConnected());
  POINT offset{0, 0};
  styled.Get3DImp()->GetOffset(&offset);
  EXPECT_EQ(offset.x, 7);
  EXPECT_EQ(offset.y, 8);
  EXPECT_EQ(styled.Get3DImp()->GetFont3DType(), 5);

  Labels().SetEnabled(false);
  EXPECT_FALSE(Labels().IsEnabled());
  // Disabling the labels takes none out of the list.
  EXPECT_EQ(Labels().GetNumLabels(), 3);
}

}  // namespace

namespace {

// A text's font counts any strike-out byte but 0; the chart's own fonts
// only the value 1.
TEST_F(XrtChart3DLabelFixture, TextFontReadsStrikeOutFromTheTextArea) {
  Chart3DLabel label = Labels().AddLabel("struck");
  LOGFONT font{};
  font.lfHeight = -16;
  font.lfWeight = 400;
  // The value 2 is neither 0 nor 1, so it separates the two ways of reading the byte: the text's
  // font takes it as struck out, the legend's does not.
  font.lfStrikeOut = 2;
  std::strcpy(font.lfFaceName, "Serif");
  CFont made;
  ASSERT_TRUE(made.CreateFontIndirect(&font));
  Xrt3dTextSetValues(Handle(label), 2051, static_cast<HFONT>(made), 0);
  // The font object is deleted before the label is asked, so what is read below must come from
  // what the text area kept for itself.
  made.DeleteObject();
  const Font& textFont = label.Get3DImp()->GetFont();
  EXPECT_TRUE(textFont.IsStrikeThrough());
  // A negative height gives the character size in pixels: 16 * 72 / 96 is 12 points.
  EXPECT_EQ(textFont.GetSize(), 12) << "height -16 at 96 pixels per inch";
  EXPECT_EQ(textFont.GetName(), CString("Serif")) << "started from the text's own font";

  Font& legendFont = m_chart->GetLegend().GetFont();
  // The same LOGFONT is used again, so the different answer comes from the kind of font and not
  // from the data.
  legendFont.SetLogFont(font);
  EXPECT_FALSE(legendFont.IsStrikeThrough());
}

}  // namespace
