// The null chart and its parts: values kept in memory, copies through the
// interfaces, collections counted from 1.
#include <gtest/gtest.h>

#include <memory>

#include "plot/chart/DummyChart.h"
#include "plot/plots/PlotExceptions.h"
#include "plot/tests/CountingScalingListener.h"

// The tests build null chart objects on the stack, change them through their setters, and check
// what getters, return values, copies or exceptions then report. No fixture is shared, so a test
// relies only on what it sets up itself. The copy tests mostly give the source values that differ
// from the target's defaults, so that a value carried over can be told from one left alone. Where
// a copy depends on something the setters do not produce, a local subclass overrides one virtual
// getter, which CopyFrom reads from its source.
TEST(DummyChartStyle, CopyWithoutSymbolPartKeepsTheLine) {
  DummyChartStyle source;
  source.SetSymbolShape(7);
  source.SetFillColor(0x123456);
  source.GetLine().SetWidth(4);
  DummyChartStyle target;
  target.CopyFrom(source, false);
  EXPECT_EQ(target.GetSymbolShape(), 7);
  EXPECT_EQ(target.GetFillColor(), 0x123456u);
  // The flag governs the line alone: shape and fill were copied above, while the width is still
  // the target's own 1.
  EXPECT_EQ(target.GetLine().GetWidth(), 1);
  target.CopyFrom(source, true);
  EXPECT_EQ(target.GetLine().GetWidth(), 4);
}

TEST(DummyLegend, LocationMovesTheRectangleAndOwnTextsSurviveClearLabels) {
  DummyLegend legend;
  legend.SetLocation(POINT{10, 20});  // right 10, bottom 20
  // Moving the left or top edge leaves the opposite edge in place, which is what gives the
  // rectangle a size here.
  legend.SetLeft(0);
  legend.SetTop(0);                   // now 10 wide and 20 high
  // The size must survive the move: left 10 plus width 10 gives right 20, and top 20 plus height
  // 20 gives bottom 40.
  legend.SetLocation(POINT{10, 20});
  RECT r;
  legend.GetRect(&r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.right, 20);
  EXPECT_EQ(r.bottom, 40);

  legend.SetLevelTexts({CString("a"), CString("b")});
  legend.ClearLevelTexts();
  EXPECT_FALSE(legend.HasLevelTexts());
  // GetLevelTexts appends to the vector it is given. The "x" stays at index 0, the two texts
  // follow, and so "a" is expected at index 1 of 3.
  std::vector<CString> out{CString("x")};
  legend.GetLevelTexts(out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[1], "a");
}

TEST(DummyLegend, CopyIntoItselfDoesNotCorruptItsTexts) {
  DummyLegend legend;
  legend.SetLevelTexts({CString("a"), CString("b")});
  // Source and target lists are the same object here. A copy that emptied its list before reading
  // would end with 0 texts, and one that appended would end with more than 2.
  legend.CopyFrom(legend);
  std::vector<CString> out;
  legend.GetLevelTexts(out);
  EXPECT_EQ(out.size(), 2u);
}

TEST(DummyLabels, RemoveAndReplace) {
  DummyLabels labels;
  labels.SetLabels(StringList({CString("a"), CString("b"), CString("c")}));
  // Removal closes the gap: "a" goes, and "b" moves from position 2 to 1.
  labels.RemoveLabel(1);
  ASSERT_EQ(labels.GetNumLabels(), 2);
  EXPECT_EQ(labels.GetLabel(1), "b");
  labels.SetLabels(StringList({CString("z")}));
  EXPECT_EQ(labels.GetNumLabels(), 1);
  // An empty list is a real value that clears the labels, not a request to leave them as they are.
  labels.SetLabels(StringList());
  EXPECT_EQ(labels.GetNumLabels(), 0);
  EXPECT_EQ(labels.GetLabel(5), "");  // outside the list: empty, no read past it
}

TEST(DummyAxis, MinAndMaxTellTheListenersOthersDoNot) {
  DummyAxis axis;
  plottest::CountingListener listener;
  axis.AddListener(&listener);
  axis.AddListener(&listener);
  axis.SetMin(1.0);
  axis.SetMax(2.0);
  axis.SetDataMin(0.5);
  // One call comes from SetMin and one from SetMax. Had the second AddListener registered the same
  // pointer again, the count would be 4.
  EXPECT_EQ(listener.calls, 2);
  DummyAxis copy;
  // The listener is attached before the copy, so a notification sent by CopyFrom would raise the
  // count above 2.
  copy.AddListener(&listener);
  copy.CopyFrom(axis);
  EXPECT_EQ(listener.calls, 2);  // copies store the range directly
  EXPECT_EQ(copy.GetMin(), 1.0);
}

TEST(DummyAxis, DefaultsAndTheY2Copy) {
  DummyAxis axis;
  EXPECT_EQ(axis.GetAnnotationMethod(), 2);
  EXPECT_EQ(axis.GetAnnotationRotation(2), 0.0);
  // The rotation follows the method passed in, not the axis's current one, which is 2 at this
  // point.
  EXPECT_EQ(axis.GetAnnotationRotation(0), 90.0);
  EXPECT_EQ(axis.GetAxisType(), 1);
  EXPECT_TRUE(axis.HasFont(2));
  EXPECT_FALSE(axis.HasFont(0));
  EXPECT_THROW(axis.GetValueLabels(), RuntimeError);

  DummyAxis source;
  source.SetTitleVisible(false);
  ValueFormat format = source.GetValueFormat();
  format.SetFormatType(0);
  format.SetDecimals(5);
  format.SetRaisedExponent(1);
  source.SetValueFormat(format);
  EXPECT_EQ(source.GetValueFormat().GetDecimals(), 5);
  EXPECT_EQ(source.GetValueFormat().GetRaisedExponent(), 0);  // only from a scientific format
  DummyAxis copy;
  copy.CopyFrom(source);
  EXPECT_TRUE(copy.IsTitleVisible());  // a copy always shows the title
}

TEST(DummyChartGroup, StyleCountAndRange) {
  DummyChartGroup group;
  EXPECT_THROW(group.GetChartStyle(1), OutOfRange);
  group.SetNumChartStyles(3);
  group.GetChartStyle(1).SetSymbolSize(9);
  // Shrinking drops styles from the end, so style 1 keeps the size 9 it was given.
  group.SetNumChartStyles(1);
  EXPECT_EQ(group.GetNumChartStyles(), 1);
  EXPECT_EQ(group.GetChartStyle(1).GetSymbolSize(), 9);
  EXPECT_THROW(group.GetChartStyle(2), OutOfRange);
  EXPECT_THROW(group.GetChartStyle(0), OutOfRange);

  DummyChartGroup other;
  other.SetNumChartStyles(4);
  // With true the group keeps its own count of 1; with false, below, it takes the 4 of the source.
  group.CopyFrom(other, true);
  EXPECT_EQ(group.GetNumChartStyles(), 1);
  group.CopyFrom(other, false);
  EXPECT_EQ(group.GetNumChartStyles(), 4);
}

TEST(DummyChartLabels, FindRemoveAndCopiesThatDoNotAlias) {
  DummyChartLabels labels;
  labels.GetDefaultLabel().Get2DImp()->SetOffset(11);
  // A new label starts from the default label's settings, here offset 11, even with false as the
  // second argument.
  Chart2DLabel first = labels.AddLabel("a", false);
  labels.AddLabel("b", false);
  labels.AddLabel("b", false);
  EXPECT_EQ(first.Get2DImp()->GetOffset(), 11);
  // The returned label does not share its settings with the stored one. This 1 stays in first, and
  // FindLabel below still reports 11.
  first.Get2DImp()->SetOffset(1);
  Chart2DLabel found;
  EXPECT_EQ(labels.FindLabel("a", &found), 1);
  EXPECT_EQ(found.Get2DImp()->GetOffset(), 11);
  // The output pointer may be null when only the position is wanted. Of two labels with the same
  // name, the first one's position is returned.
  EXPECT_EQ(labels.FindLabel("b", nullptr), 2);
  // Names are compared with case. Since positions start at 1, 0 can stand for not found.
  EXPECT_EQ(labels.FindLabel("B", nullptr), 0);
  EXPECT_FALSE(labels.HasLabel("A"));
  // One call removes one match: three labels become two, and the other "b" remains.
  EXPECT_TRUE(labels.RemoveLabel("b"));
  EXPECT_EQ(labels.GetNumLabels(), 2);
  EXPECT_TRUE(labels.HasLabel("b"));
}

TEST(DummyChartLabelImp, AttachmentsAnswerByType) {
  DummyChartLabelImp label;
  float x = 0, y = 0;
  label.AttachPixel(4, 5);
  label.GetAttachCoord(&x, &y);
  // A getter of the wrong attachment type still writes its outputs, replacing the initial 0 with a
  // marker value: -99 for coordinates, -1 for pixels below.
  EXPECT_EQ(x, -99.0f);
  label.AttachCoord(1.1, 2.2);
  label.GetAttachCoord(&x, &y);
  // The outputs are floats, so they are compared with 1.1f; the double 1.1 is not equal to it.
  EXPECT_EQ(x, 1.1f);
  EXPECT_EQ(y, 2.2f);
  int px = 0, py = 0;
  label.GetAttachPixel(&px, &py);
  EXPECT_EQ(px, -1);
}

TEST(DummyAlarmZones, SelectionFollowsTheZoneByName) {
  DummyAlarmZones zones;
  AlarmZone& a = zones.AddZone("a", false);
  EXPECT_EQ(a.GetLineColor(), static_cast<COLORREF>(-1));
  zones.AddZone("b", false);
  zones.SelectZone(zones.GetZone(2));
  for (int i = 0; i < 50; ++i) {
    CString name;
    name.Format("z%d", i);
    zones.AddZone(name, false);  // clears the selection, moves nothing
  }
  EXPECT_FALSE(zones.HasSelection());
  zones.SelectZone(zones.GetZone(2));
  EXPECT_EQ(zones.GetSelectedZone()->GetName(), "b");
  // Zone "b" moves from position 2 to 1 and must stay selected. A selection kept as a bare
  // position would now point at "z0".
  zones.RemoveZone(1);
  ASSERT_TRUE(zones.HasSelection());
  EXPECT_EQ(zones.GetSelectedZone()->GetName(), "b");
  EXPECT_TRUE(zones.RemoveZone("b"));
  EXPECT_FALSE(zones.HasSelection());
}

TEST(DummyAlarmZones, UnknownNamesBecomeOutOfRangeWithTheName) {
  DummyAlarmZones zones;
  zones.AddZone("a", false);
  // EXPECT_THROW would check only the type. The catch block is there to compare the message, and
  // FAIL covers the case where nothing is thrown.
  try {
    zones.GetZone("missing");
    FAIL();
  } catch (const OutOfRange& e) {
    EXPECT_EQ(e.Why(), "No alarm zone is named \"missing\".");
  }
  DummyAlarmZones other;
  // This zone belongs to another collection, so zones must refuse to select it although the
  // reference itself is valid.
  AlarmZone& stray = other.AddZone("stray", false);
  EXPECT_THROW(zones.SelectZone(stray), OutOfRange);
}

TEST(DummyAlarmZones, DefaultZoneStyle) {
  DummyAlarmZones zones;
  DummyAlarmZones source;
  AlarmZone& styled = source.AddZone("s", false);
  styled.SetLineColor(1);
  styled.SetFillColor(2);
  styled.SetFillStyle(3);
  zones.SetDefaultZone(styled);
  // The default style applies only on request: false leaves the fill style at -1, while true below
  // takes over all three settings.
  AlarmZone& plain = zones.AddZone("p", false);
  EXPECT_EQ(plain.GetFillStyle(), -1);
  AlarmZone& applied = zones.AddZone("q", true);
  EXPECT_EQ(applied.GetLineColor(), 1u);
  EXPECT_EQ(applied.GetFillColor(), 2u);
  EXPECT_EQ(applied.GetFillStyle(), 3);
  styled.SetText("t");
  // Copy construction carries the name but not the text, so "t" does not appear in the clone.
  AlarmZone clone(styled);
  EXPECT_EQ(clone.GetText(), "");
  EXPECT_EQ(clone.GetName(), "s");
}

TEST(Dummy3DContour, LevelsInOrderWithinTheTolerance) {
  Dummy3DContour contour;
  // AddLevel returns the position the level takes in ascending order, so 1.0 also gets 1 by going
  // in front of 2.0.
  EXPECT_EQ(contour.AddLevel(2.0), 1);
  EXPECT_EQ(contour.AddLevel(1.0), 1);
  EXPECT_EQ(contour.AddLevel(3.0), 3);
  // The next level above is 2.0, only 0.0000001 away, so nothing is stored and 0 is returned.
  EXPECT_EQ(contour.AddLevel(1.9999999), 0);
  // The next level above is now 3.0, so the closeness to 2.0 below does not matter. The list
  // becomes 1.0, 2.0, 2.0000001, 3.0, which puts 2.5 at position 4.
  EXPECT_EQ(contour.AddLevel(2.0000001), 3) << "only the level above is compared";
  EXPECT_EQ(contour.GetLevel(3), 2.0000001);
  EXPECT_EQ(contour.AddLevel(2.5), 4);
  EXPECT_EQ(contour.GetNumLevels(), 5);
  // Setting a count discards the stored levels and returns to default ones. The count reads 5, yet
  // there is no value to fetch, so GetLevel throws.
  contour.SetNumLevels(5);
  EXPECT_EQ(contour.GetNumLevels(), 5);
  EXPECT_EQ(contour.GetNumStoredLevels(), 0);
  EXPECT_TRUE(contour.IsDefaultLevels());
  EXPECT_THROW(contour.GetLevel(1), OutOfRange);
}

TEST(DummyChart3DContourStyles, StylesStayValidWhenMoreAreAdded) {
  DummyChart3DContourStyles styles;
  ContourStyle& first = styles.AddStyle(-1);
  first.SetColor(0x10);
  // Enough additions to make contiguous storage reallocate, which would leave the reference first
  // dangling.
  for (int i = 0; i < 200; ++i) styles.AddStyle(-1).SetColor(i);
  first.SetColor(0x20);  // still the same object
  EXPECT_EQ(styles.GetStyle(1).GetColor(), 0x20u);
  // While -1 appends, a position inserts there and shifts the later styles up, so the old first
  // style is found at 2.
  ContourStyle& inserted = styles.AddStyle(1);
  inserted.SetColor(7);
  EXPECT_EQ(styles.GetStyle(1).GetColor(), 7u);
  EXPECT_EQ(styles.GetStyle(2).GetColor(), 0x20u);
}

TEST(DummyChart, DefaultsAndRefusals) {
  DummyChart chart;
  EXPECT_EQ(chart.GetAxisProportions(), -99.0);
  EXPECT_TRUE(chart.GetUseTrueType());
  EXPECT_TRUE(chart.IsVisible());
  EXPECT_FALSE(chart.HasWindow());
  EXPECT_FALSE(chart.CopyToClipboard(0));
  // Success is reported even for this path, so true is no proof that a file was written.
  EXPECT_TRUE(chart.SaveImage("/nonexistent/x.png"));
  // Index 7 yields the same group as index 2 instead of throwing.
  EXPECT_EQ(&chart.GetChartGroup(2), &chart.GetChartGroup(7));
  EXPECT_NE(&chart.GetChartGroup(1), &chart.GetChartGroup(2));
  EXPECT_EQ(&chart.GetChart3DGroup().GetContour(), &chart.GetChart3DGroup().GetContour());
}

TEST(DummyChart, CopyOfABarChartTakesTheBarSettings) {
  DummyChart source;
  source.GetChartGroup(1).SetChartType(2);
  source.GetChart2DArea().SetBarSettings(30, 60);
  source.GetChart2DArea().SetBubbleSettings(BubbleSettings{1, 2.0, 3.0});
  RECT r{1, 2, 3, 4};
  DummyChart copy;
  copy.SetRect(r);
  copy.CopyFrom(source, false);
  int overlap = 0, width = 0;
  copy.GetChart2DArea().GetBarSettings(&overlap, &width);
  EXPECT_EQ(overlap, 30);
  EXPECT_EQ(width, 60);
  BubbleSettings bubble;
  copy.GetChart2DArea().GetBubbleSettings(&bubble);
  // The bubble settings are not copied for this chart type: 20.0 is the copy's own value, not one
  // of the source's.
  EXPECT_EQ(bubble.maximumSize, 20.0);
  RECT back;
  copy.GetRect(&back);
  EXPECT_EQ(back.right, 3);
}

TEST(Dummy3DContour, CopyOfDefaultOrExplicitLevels) {
  Dummy3DContour target;
  target.GetContourStyles().AddStyle(-1).SetColor(9);
  Dummy3DContour defaults;
  defaults.SetNumLevels(4);
  target.CopyFrom(defaults);
  EXPECT_EQ(target.GetContourStyles().GetNumStyles(), 1);  // styles untouched
  // The source's 4 is a count of default levels with none stored, and it is not taken over.
  EXPECT_EQ(target.GetNumLevels(), 0);
  Dummy3DContour explicitLevels;
  explicitLevels.ClearLevels();
  explicitLevels.AddLevel(1.0);
  explicitLevels.AddLevel(2.0);
  explicitLevels.SetContoured(true);
  // AddLevel leaves the default flag; the levels count as explicit once the
  // flag is off, which only a copy from a chart control sets. Mimic it.
  struct Explicit : Dummy3DContour {
    bool IsDefaultLevels() const override { return false; }
  } source;
  source.AddLevel(1.0);
  source.AddLevel(2.0);
  source.GetContourStyles().AddStyle(-1).SetColor(3);
  source.GetContourStyles().AddStyle(-1).SetColor(4);
  target.CopyFrom(source);
  EXPECT_EQ(target.GetNumLevels(), 2);
  EXPECT_EQ(target.GetLevel(2), 2.0);
  ASSERT_EQ(target.GetContourStyles().GetNumStyles(), 2);
  // Copying explicit levels replaces the styles too: the target's style with color 9 is gone, and
  // the source's two stand in its place.
  EXPECT_EQ(target.GetContourStyles().GetStyle(1).GetColor(), 3u);
}

TEST(DummyChart, CopyOfA3DChartKeepsThe2DParts) {
  // Only a copy sets a null chart's dimension; a chart that says 2 stands in
  // for a 3D chart control.
  struct ThreeD : DummyChart {
    int GetDimension() const override { return 2; }
  } source;
  source.GetChart3DGroup().SetChartType(2);
  source.GetChart3DGroup().SetNumChartStyles(2);
  source.GetChart3DGroup().GetChartStyle(2).SetSymbolShape(11);
  source.GetChart3DArea().GetPlotCube().SetCeilZoned(true);
  source.GetChart3DArea().GetPlotCube().GetInterior().SetForegroundColor(5);
  source.GetChart2DArea().SetBoxed(false);
  DummyChart copy;
  copy.CopyFrom(source, false);
  EXPECT_EQ(copy.GetDimension(), 2);
  ASSERT_EQ(copy.GetChart3DGroup().GetNumChartStyles(), 2);
  EXPECT_EQ(copy.GetChart3DGroup().GetChartStyle(2).GetSymbolShape(), 11);
  EXPECT_TRUE(copy.GetChart3DArea().GetPlotCube().IsCeilZoned());
  // The copy takes the cube's ceiling flag but not its interior color, which stays at the unset
  // value rather than 5.
  EXPECT_EQ(copy.GetChart3DArea().GetPlotCube().GetInterior().GetForegroundColor(), static_cast<COLORREF>(-1));
  EXPECT_TRUE(copy.GetChart2DArea().IsBoxed());  // the 2D area keeps its values
}
