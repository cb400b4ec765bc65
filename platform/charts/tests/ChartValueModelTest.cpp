// The property-list value model of both chart controls: every value kind
// set and read back, lists with doubles between integers, unknown
// identifiers refused, and the values the control copies on set.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "platform/charts/ch2d/Chart2DControl.h"
#include "platform/charts/ch2d/Xrt2d.h"
#include "platform/charts/ch3d/Chart3DControl.h"
#include "platform/charts/ch3d/Xrt3d.h"
#include "platform/window/GdiObjects.h"

namespace {

// Owns one chart through its handle: the initializer creates it and the destructor destroys it,
// also when a fatal ASSERT leaves the test early. Strings, lists and records read back from the
// control belong to it, so they must not be used after this object goes out of scope. Do not copy
// it, or the same handle is destroyed twice.
struct OffScreenChart2D {
  int handle = XrtCreateWindow("", 0, 0, 400, 300, nullptr, nullptr);
  ~OffScreenChart2D() { XrtDestroy(handle); }
};

struct OffScreenChart3D {
  int handle = Xrt3dCreateWindow("", 0, 0, 400, 300, nullptr, nullptr);
  ~OffScreenChart3D() { Xrt3dDestroy(handle); }
};

// The two sets are made anew for each table, so identifiers need to be unique only within one
// table. The same number may stand for different things in different tables: 768 takes a data
// handle in the 2D chart and a contour style list in the 3D chart.
TEST(ChartPropertyTables, IdentifiersAreUniqueAndNamed) {
  for (const ovch::PropertyTable* table : {&ovch::ChartTable2D(), &ovch::TextAreaTable2D(), &ovch::PointStyleTable2D(),
                                           &ovch::ChartTable3D(), &ovch::TextTable3D()}) {
    std::set<int> ids;
    std::set<std::string> names;
    for (const ovch::PropertyInfo& info : table->All()) {
      EXPECT_TRUE(ids.insert(info.id).second) << "identifier " << info.id << " twice";
      EXPECT_TRUE(names.insert(info.name).second) << "name " << info.name << " twice";
      // Zero ends the variadic lists, so a property with identifier 0 could never be set or read.
      EXPECT_GT(info.id, 0);
      if (info.kind == ovch::ValueKind::Record) {
        EXPECT_GT(info.recordBytes, 0) << info.name;
      }
    }
  }
  // The callers' fixed record sizes.
  EXPECT_EQ(sizeof(XrtDataStyle), 36u);
  // Five 4-byte numbers, eight single bytes and a 32-byte face name: 20 + 8 + 32 = 60. This holds
  // only while LONG is 4 bytes and the face name uses single-byte characters.
  EXPECT_EQ(sizeof(LOGFONT), 60u);
  // The byte counts in the table must match the structures measured above; changing a structure
  // without its table entry fails here.
  EXPECT_EQ(ovch::ChartTable2D().Find(1026)->recordBytes, 36);
  EXPECT_EQ(ovch::ChartTable2D().Find(2048)->recordBytes, 60);
}

TEST(ChartValueModel2D, EveryKindRoundTrips) {
  OffScreenChart2D chart;
  ASSERT_NE(chart.handle, 0);
  // Int, Bool, Color, Real, Int64, Text and TextList in one list, doubles
  // between integers.
  const char* lines[] = {"first", "second", nullptr};
  // The identifier decides how the argument after it is taken from the variadic list, so the
  // argument's C++ type must fit the property: 45.5 travels as a double, the time base needs its
  // LL suffix to travel as 64 bits, and 0 ends the list. A wrong type would also spoil the values
  // after it. Doubles stand between integers to catch that.
  ASSERT_EQ(XrtSetValues(chart.handle, 2304, 3, 266, 1, 512, 0x00336699, 1829, 45.5, 2560, 1234567890123LL, 3072,
                         "Time [s]", 3332, lines, 1817, 2.0, 0),
            1);
  int precision = 0, logarithmic = 0, colour = 0;
  // Real values of the 2D chart are given as doubles, since variadic calls promote float, but are
  // read back through float pointers. The 3D chart reads its reals through double pointers.
  float rotation = 0, multiplier = 0;
  long long timeBase = 0;
  const char* title = nullptr;
  // Receives the control's own list, which ends with a null pointer like the one given, so no
  // count is passed.
  char* const* header = nullptr;
  ASSERT_EQ(XrtGetValues(chart.handle, 2304, &precision, 266, &logarithmic, 512, &colour, 1829, &rotation, 2560,
                         &timeBase, 3072, &title, 3332, &header, 1817, &multiplier, 0),
            1);
  EXPECT_EQ(precision, 3);
  EXPECT_EQ(logarithmic, 1);
  EXPECT_EQ(colour, 0x00336699);
  EXPECT_FLOAT_EQ(rotation, 45.5f);
  EXPECT_EQ(timeBase, 1234567890123LL);
  ASSERT_NE(title, nullptr);
  EXPECT_STREQ(title, "Time [s]");
  ASSERT_NE(header, nullptr);
  EXPECT_STREQ(header[0], "first");
  EXPECT_STREQ(header[1], "second");
  EXPECT_EQ(header[2], nullptr);
  EXPECT_FLOAT_EQ(multiplier, 2.0f);

  // Image: a file name, copied; a file that cannot be read fails the call
  // but the name and the rest of the list are still stored.
  ASSERT_EQ(XrtSetValues(chart.handle, 4097, "plot.png", 22021, 3, 0), 0);
  const char* image = nullptr;
  int layout = 0;
  XrtGetValues(chart.handle, 4097, &image, 22021, &layout, 0);
  EXPECT_STREQ(image, "plot.png");
  EXPECT_EQ(layout, 3);

  // Record: copied on set; read back as the control's own record.
  XrtDataStyle grid{2, 1, 0x00808080, 1, 1, 0, 0, 77, 88};
  ASSERT_EQ(XrtSetValues(chart.handle, 1026, &grid, 0), 1);
  // Changes the caller's record after the set; the stored colour must still be the earlier
  // 0x00808080.
  grid.color = 0x00FFFFFF;
  const XrtDataStyle* stored = nullptr;
  ASSERT_EQ(XrtGetValues(chart.handle, 1026, &stored, 0), 1);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->color, 0x00808080u);
  // The reserved fields come back unchanged, which shows that the record is kept whole and not
  // only the fields with a known use.
  EXPECT_EQ(stored->reserved1, 77);
  EXPECT_EQ(stored->reserved2, 88);

  // Data: the control keeps its own copy.
  XrtDataHandle data = XrtDataCreate(1, 2, 3);
  // Marks the last point of the last set, so a copy that stops short in either dimension is
  // noticed.
  XrtDataSetYElement(data, 1, 2, 7.5);
  ASSERT_EQ(XrtSetValues(chart.handle, 768, data, 0), 1);
  // Destroyed before the read, so the value found below can come only from the control's copy.
  XrtDataDestroy(data);
  XrtDataHandle kept = nullptr;
  ASSERT_EQ(XrtGetValues(chart.handle, 768, &kept, 0), 1);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(XrtDataGetNSets(kept), 2);
  EXPECT_FLOAT_EQ(XrtDataGetYElement(kept, 1, 2), 7.5f);
}

TEST(ChartValueModel2D, TextIsCopiedOnSet) {
  OffScreenChart2D chart;
  char title[] = "Scores";
  ASSERT_EQ(XrtSetValues(chart.handle, 3073, title, 0), 1);
  // Overwrites the buffer in place with a text of the same length, so it still fits in the array's
  // seven bytes.
  std::strcpy(title, "XXXXXX");
  const char* stored = nullptr;
  XrtGetValues(chart.handle, 3073, &stored, 0);
  EXPECT_STREQ(stored, "Scores");
}

TEST(ChartValueModel2D, UnknownIdentifierIsRefusedAfterTheValuesBeforeIt) {
  OffScreenChart2D chart;
  // The type of the argument after an unknown identifier is not known, so the list cannot be
  // decoded beyond it. Here 266 is stored, 9999 makes the call return 0, and 267 is never reached.
  // A result of 0 therefore does not mean that nothing changed.
  EXPECT_EQ(XrtSetValues(chart.handle, 266, 1, 9999, 1, 267, 1, 0), 0);
  int xLog = 0, yLog = 0;
  XrtGetValues(chart.handle, 266, &xLog, 267, &yLog, 0);
  EXPECT_EQ(xLog, 1);
  EXPECT_EQ(yLog, 0) << "nothing after the unknown identifier is decoded";
  int unused = 0;
  EXPECT_EQ(XrtGetValues(chart.handle, 12345, &unused, 0), 0);
  // An unknown handle is refused too.
  EXPECT_EQ(XrtSetValues(chart.handle + 100000, 2305, 1, 0), 0);
  const auto& log = ovch::FindChart2D(chart.handle)->Log();
  bool refusedLogged = false;
  for (const std::string& line : log) refusedLogged |= line.find("refused 9999") != std::string::npos;
  EXPECT_TRUE(refusedLogged);
}

// The flag 3620 starts at 1. Setting the placement 2825 to 80 turns it to 0 and the 80 is read
// back; setting the flag to 1 again makes the same placement read as the automatic margin instead
// of 80.
TEST(ChartValueModel2D, SettingAPlacementSwitchesItsAutomaticFlagOff) {
  OffScreenChart2D chart;
  int automatic = 0;
  XrtGetValues(chart.handle, 3620, &automatic, 0);
  EXPECT_EQ(automatic, 1);
  XrtSetValues(chart.handle, 2825, 80, 0);
  int left = 0;
  XrtGetValues(chart.handle, 3620, &automatic, 2825, &left, 0);
  EXPECT_EQ(automatic, 0);
  EXPECT_EQ(left, 80);
  XrtSetValues(chart.handle, 3620, 1, 0);
  XrtGetValues(chart.handle, 2825, &left, 0);
  EXPECT_EQ(left, ovch::kAutoMarginLeft);
}

TEST(ChartValueModel2D, TextAreaAndPointStyleKeepTheirOwnValues) {
  OffScreenChart2D chart;
  // A text area has its own handle and its own calls, separate from those of the chart it is made
  // on.
  int text = XrtTextAreaCreate(chart.handle);
  ASSERT_NE(text, 0);
  const char* lines[] = {"Outlier", nullptr};
  ASSERT_EQ(XrtTextAreaSetValues(text, 21248, 1, 1821, 2.5, 1822, -1.25, 3334, lines, 283, 1, 0), 1);
  int method = 0;
  float x = 0, y = 0;
  char* const* stored = nullptr;
  ASSERT_EQ(XrtTextAreaGetValues(text, 21248, &method, 1821, &x, 1822, &y, 3334, &stored, 0), 1);
  EXPECT_EQ(method, 1);
  EXPECT_FLOAT_EQ(x, 2.5f);
  EXPECT_FLOAT_EQ(y, -1.25f);
  EXPECT_STREQ(stored[0], "Outlier");
  EXPECT_EQ(XrtTextAreaSetValues(text, 258, 1, 0), 0) << "a chart identifier is not a text-area identifier";
  XrtTextAreaDestroy(text);
  // The identifier 283 was accepted above, so the refusal here is due to the destroyed handle.
  EXPECT_EQ(XrtTextAreaSetValues(text, 283, 0, 0), 0);

  int style = XrtPointStyleCreate(chart.handle);
  XrtDataStyle look{1, 2, 0x00FF0000, 1, 4, 0x000000FF, 9, 0, 0};
  ASSERT_EQ(XrtPointStyleSetValues(style, 17920, 1, 2304, 0, 2305, 3, 1792, 0.0, 1027, &look, 0), 1);
  const XrtDataStyle* whole = nullptr;
  XrtPointStyleGetValues(style, 1024, &whole, 0);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->point, 4) << "1027 writes the same record as 1024";
  EXPECT_EQ(whole->psize, 9);
  XrtPointStyleDestroy(style);
}

// Each pair joins a placement with the flag it must switch off. Every case starts from a fresh
// chart and then reads all four flags: after setting 3074, flag 4356 must be 0 while 4357, 4355
// and 4354 remain 1.
TEST(ChartValueModel3D, SettingAnAreaPlacementSwitchesOnlyItsAutomaticFlagOff) {
  struct Case {
    int value, flag;
  };
  const Case cases[] = {{3074, 4356}, {3075, 4357}, {1032, 4355}, {1031, 4354}};
  for (const Case& c : cases) {
    OffScreenChart3D chart;
    ASSERT_NE(chart.handle, 0);
    ASSERT_EQ(Xrt3dSetValues(chart.handle, c.value, 120, 0), 1) << c.value;
    int placed = 0;
    ASSERT_EQ(Xrt3dGetValues(chart.handle, c.value, &placed, 0), 1);
    EXPECT_EQ(placed, 120) << c.value;
    for (const Case& other : cases) {
      // Starts at a value that is neither 0 nor 1, so a flag the call did not write cannot pass
      // for a result.
      int automatic = -1;
      ASSERT_EQ(Xrt3dGetValues(chart.handle, other.flag, &automatic, 0), 1);
      EXPECT_EQ(automatic, other.flag == c.flag ? 0 : 1) << "set " << c.value << ", flag " << other.flag;
    }
  }
}

TEST(ChartValueModel3D, EveryKindRoundTrips) {
  OffScreenChart3D chart;
  ASSERT_NE(chart.handle, 0);
  ASSERT_EQ(Xrt3dSetValues(chart.handle, 1803, 30.0, 2816, 4, 263, 1, 519, 0x00112233, 3584, "X", 1804, 150.0, 0), 1);
  double rotation = 0, scale = 0;
  int levels = 0, legend = 0, colour = 0;
  const char* title = nullptr;
  ASSERT_EQ(Xrt3dGetValues(chart.handle, 1803, &rotation, 2816, &levels, 263, &legend, 519, &colour, 3584, &title,
                           1804, &scale, 0),
            1);
  EXPECT_DOUBLE_EQ(rotation, 30.0);
  EXPECT_EQ(levels, 4);
  EXPECT_EQ(legend, 1);
  EXPECT_EQ(colour, 0x00112233);
  EXPECT_STREQ(title, "X");
  EXPECT_DOUBLE_EQ(scale, 150.0);

  // A grid record: the control copies it; the caller frees its own.
  Xrt3dData* grid = Xrt3dMakeGridData(2, 3, -99, 1, 1, 0, 0, 1);
  // Only the last cell is given a value. The others keep the -99 passed when the grid was made,
  // which is why cell [0][0] is expected to read -99 from the copy.
  grid->grid.values[1][2] = 4.5;
  ASSERT_EQ(Xrt3dSetValues(chart.handle, 1536, grid, 0), 1);
  Xrt3dDestroyData(grid, 1);
  Xrt3dData* kept = nullptr;
  Xrt3dGetValues(chart.handle, 1536, &kept, 0);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->type, XRT3D_DATA_GRID);
  EXPECT_EQ(kept->grid.nrows, 2);
  EXPECT_DOUBLE_EQ(kept->grid.values[1][2], 4.5);
  EXPECT_DOUBLE_EQ(kept->grid.values[0][0], -99);

  // A level table, set with the explicit-levels switch.
  double values[] = {0.5, 1, 2.25};
  // The table only points at the caller's array, so the control has to copy the levels as well as
  // the structure. The change to values[0] after the set tests this.
  Xrt3dDistnTable table{3, values};
  ASSERT_EQ(Xrt3dSetValues(chart.handle, 18176, 1, 2816, 3, 1280, &table, 0), 1);
  values[0] = 99;
  // Unlike the pointers read with Xrt3dGetValues, this table is handed to the caller, who releases
  // it with Xrt3dFreeDistnTable.
  Xrt3dDistnTable* read = Xrt3dGetDistnTable(chart.handle);
  ASSERT_EQ(read->nlevels, 3);
  EXPECT_DOUBLE_EQ(read->levels[0], 0.5);
  EXPECT_DOUBLE_EQ(read->levels[2], 2.25);
  Xrt3dFreeDistnTable(read);
  // The index counts the levels below the value: 1.5 lies above 0.5 and 1 but below 2.25, giving
  // 2, and 0.1 lies below them all, giving 0.
  EXPECT_EQ(Xrt3dDistnIndex(chart.handle, 1.5), 2);
  EXPECT_EQ(Xrt3dDistnIndex(chart.handle, 0.1), 0);

  // A contour style list: copied; single styles edited in the control's copy.
  Xrt3dContourStyle first{0x0000FF, 0, 1, 2}, second{0x00FF00, 0, 2, 3};
  // The list holds pointers and ends with null, so both the list and the styles it points at must
  // be copied; the later change to first.width must not reach the control.
  Xrt3dContourStyle* list[] = {&first, &second, nullptr};
  ASSERT_EQ(Xrt3dSetValues(chart.handle, 768, list, 0), 1);
  first.width = 9;
  Xrt3dContourStyle* nth = Xrt3dGetNthContourStyle(chart.handle, 0, 0);
  ASSERT_NE(nth, nullptr);
  EXPECT_EQ(nth->width, 1);
  Xrt3dContourStyle changed{0x0000FF, 0x00FFFFFF, 3, 1};
  EXPECT_EQ(Xrt3dSetNthContourStyle(chart.handle, 1, &changed, 0), 1);
  EXPECT_EQ(Xrt3dGetNthContourStyle(chart.handle, 1, 0)->width, 3);
  // The list has two styles, so index 2 is just past its end and gives null.
  EXPECT_EQ(Xrt3dGetNthContourStyle(chart.handle, 2, 0), nullptr);
  // Pointer: kept as given.
  static int marker = 0;
  // In the 3D chart 4097 is a plain pointer whose target is not copied, so the caller must keep
  // the target alive. In the 2D chart the same number is an image name.
  ASSERT_EQ(Xrt3dSetValues(chart.handle, 4097, &marker, 5378, "backdrop.png", 0), 1);
  void* pointer = nullptr;
  const char* image = nullptr;
  Xrt3dGetValues(chart.handle, 4097, &pointer, 5378, &image, 0);
  EXPECT_EQ(pointer, &marker);
  EXPECT_STREQ(image, "backdrop.png");
  EXPECT_EQ(Xrt3dSetValues(chart.handle, 4444, 1, 0), 0);
}

TEST(ChartValueModel3D, FontHandleIsCopiedOnSet) {
  OffScreenChart3D chart;
  HFONT given = nullptr;
  {
    CFont font;
    font.CreateFont(-17, 0, 0, 0, 700, 1, 0, 0, 0, 0, 0, 0, 0, "Courier New");
    given = static_cast<HFONT>(font);
    // The set must happen inside this block, while the font still exists, because CFont deletes
    // its GDI object when it is destroyed.
    ASSERT_EQ(Xrt3dSetValues(chart.handle, 2052, given, 0), 1);
  }  // the caller's font is gone
  HFONT stored = nullptr;
  ASSERT_EQ(Xrt3dGetValues(chart.handle, 2052, &stored, 0), 1);
  ASSERT_NE(stored, nullptr);
  // The control's font was made while the caller's was still alive, so the two handles must
  // differ.
  EXPECT_NE(stored, given);
  CFont* kept = CFont::FromHandle(stored);
  ASSERT_NE(kept, nullptr);
  LOGFONT logFont{};
  kept->GetLogFont(&logFont);
  EXPECT_STREQ(logFont.lfFaceName, "Courier New");
  EXPECT_EQ(logFont.lfHeight, -17);
  EXPECT_EQ(logFont.lfWeight, 700);

  // Every font property has a font before any is set; a text area starts
  // with the chart's.
  HFONT title = nullptr;
  Xrt3dGetValues(chart.handle, 2053, &title, 0);
  EXPECT_NE(title, nullptr);
  int text = Xrt3dTextCreate(chart.handle);
  HFONT textFont = nullptr;
  ASSERT_EQ(Xrt3dTextGetValues(text, 2051, &textFont, 0), 1);
  EXPECT_NE(textFont, nullptr);
  const char* lines[] = {"peak", nullptr};
  // The three coordinates are written as 1.0, 2.0 and 3.0 because the call takes doubles for them;
  // plain integers would be read wrongly from the variadic list.
  ASSERT_EQ(Xrt3dTextSetValues(text, 17408, 2, 1795, 1.0, 1796, 2.0, 1797, 3.0, 3843, lines, 0), 1);
  double z = 0;
  Xrt3dTextGetValues(text, 1797, &z, 0);
  EXPECT_DOUBLE_EQ(z, 3.0);
  Xrt3dTextDestroy(text);
}

TEST(ChartValueModel3D, PointRecordsGrowAndCopy) {
  // The last argument decides whether the points count as present: with 1 each series starts with
  // its 3 points, while the record made with 0 further down reports none although 4 were asked
  // for.
  Xrt3dData* points = Xrt3dMakePointData(2, 3, -99, 1);
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(points->point.nseries, 2);
  EXPECT_EQ(points->point.series[1].npoints, 3);
  // Marks the last of the three points. Growing the series to 5 must keep it, and the copy must
  // still hold it after the source has been destroyed.
  points->point.series[1].points[2] = {1, 2, 3};
  ASSERT_EQ(Xrt3dMakePointDataSeries(&points->point.series[1], 5), 1);
  EXPECT_EQ(points->point.series[1].npoints, 5);
  EXPECT_DOUBLE_EQ(points->point.series[1].points[2].z, 3);
  Xrt3dData* copy = Xrt3dDataCopy(points);
  Xrt3dDestroyData(points, 1);
  EXPECT_DOUBLE_EQ(copy->point.series[1].points[2].y, 2);
  Xrt3dDestroyData(copy, 1);
  Xrt3dData* empty = Xrt3dMakePointData(1, 4, -99, 0);
  EXPECT_EQ(empty->point.series[0].npoints, 0);
  Xrt3dDestroyData(empty, 1);
}

TEST(ChartValueModel2D, SetLabelFunctionsEditTheSeriesNameList) {
  OffScreenChart2D chart;
  // Inserting at 0 moves the later names up, so B followed by A gives A, B. Setting index 3 then
  // extends the list to A, B, an empty name and D.
  XrtInsertSetLabel(chart.handle, 0, "B");
  XrtInsertSetLabel(chart.handle, 0, "A");
  XrtSetNthSetLabel(chart.handle, 3, "D");
  char* const* names = nullptr;
  XrtGetValues(chart.handle, 3328, &names, 0);
  ASSERT_NE(names, nullptr);
  EXPECT_STREQ(names[0], "A");
  EXPECT_STREQ(names[1], "B");
  EXPECT_STREQ(names[2], "") << "a gap is filled with an empty name";
  EXPECT_STREQ(names[3], "D");
  EXPECT_EQ(names[4], nullptr);
  EXPECT_EQ(XrtDeleteSetLabel(chart.handle, 1), 1);
  // Deleting index 1 removed B and moved the rest down, so the empty name now stands there. Index
  // 7 is beyond the list and the deletion returns 0.
  EXPECT_STREQ(XrtGetNthSetLabel(chart.handle, 1), "");
  EXPECT_EQ(XrtDeleteSetLabel(chart.handle, 7), 0);
  // A null list removes all the names, after which even index 0 gives null.
  XrtSetValues(chart.handle, 3328, static_cast<const char* const*>(nullptr), 0);
  EXPECT_EQ(XrtGetNthSetLabel(chart.handle, 0), nullptr);

  // Fonts and grid lines start with a usable look.
  const LOGFONT* axisFont = nullptr;
  const XrtDataStyle* grid = nullptr;
  XrtGetValues(chart.handle, 2048, &axisFont, 1027, &grid, 0);
  EXPECT_STREQ(axisFont->lfFaceName, "Arial");
  EXPECT_EQ(axisFont->lfHeight, -12);
  EXPECT_EQ(grid->lpat, 1) << "no grid line until one is asked for";
}

TEST(ChartRecording, EveryCallIsLoggedOnItsChart) {
  OffScreenChart2D chart;
  XrtSetValues(chart.handle, 3072, "x", 1811, 5.0, 0);
  XrtSetAction(chart.handle, 513, 0, 0, 1);
  XrtInsertSetLabel(chart.handle, 0, "Series 1");
  const auto& log = ovch::FindChart2D(chart.handle)->Log();
  // Must be fatal, since the lines below index the first four entries.
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[0], "XrtCreateWindow \"\" 0 0 400 300");
  // The log's text is part of what is tested: strings are quoted, reals have six decimals, and the
  // ending 0 of the list is left out.
  EXPECT_EQ(log[1], "XrtSetValues 3072=\"x\" 1811=5.000000");
  EXPECT_EQ(log[2], "XrtSetAction 513 0 1");
  EXPECT_EQ(log[3], "XrtInsertSetLabel 0 \"Series 1\"");
  EXPECT_STREQ(XrtGetNthSetLabel(chart.handle, 0), "Series 1");
}

}  // namespace

// The geometry (a scan of all the points for the scales) is kept until a
// value changes; the repaint switch, which the plot turns off and on
// around every change it makes, is no such value.
TEST(ChartGeometry2D, TheRepaintSwitchKeepsTheGeometryAndAScaleValueBuildsItAgain) {
  OffScreenChart2D chart;
  ovch::Chart2DControl* c = ovch::FindChart2D(chart.handle);
  ASSERT_NE(c, nullptr);
  // Builds the geometry once before the count is taken, so that the comparisons below do not
  // depend on whether creating the chart had already built it.
  c->Geometry();
  const long built = c->GeometryBuilds();
  XrtSetValues(chart.handle, 273, 0, 0);
  XrtSetValues(chart.handle, 273, 1, 0);
  c->Geometry();
  EXPECT_EQ(c->GeometryBuilds(), built) << "the repaint switch made the geometry again";
  // One list holds both the switch and a scale value. The switch alone keeps the geometry, but
  // 1811 must still cause a rebuild, so the decision cannot rest on the first identifier only.
  XrtSetValues(chart.handle, 273, 0, 1811, 5.0, 0);
  c->Geometry();
  EXPECT_EQ(c->GeometryBuilds(), built + 1) << "a scale value given with the switch kept the geometry of before";
  XrtSetValues(chart.handle, 273, 1, 0);
  c->Geometry();
  // Turning the switch on again adds no second build to the one made for the scale value.
  EXPECT_EQ(c->GeometryBuilds(), built + 1);
}

// A chart's log keeps its latest calls, not every call it was ever given.
TEST(ChartRecording, TheLogKeepsTheLatestCalls) {
  OffScreenChart2D chart;
  const std::size_t kept = ovch::ChartControlBase::kKeptCalls;
  // More than twice the kept number, so the upper bound below can hold only if older entries were
  // dropped.
  const int calls = static_cast<int>(3 * kept + 7);
  for (int i = 1; i <= calls; ++i) XrtSetValues(chart.handle, 2305, i, 0);
  const auto& log = ovch::FindChart2D(chart.handle)->Log();
  EXPECT_GE(log.size(), kept);
  // The log may grow to twice the kept number, which leaves room for dropping old calls in batches
  // instead of one at each call.
  EXPECT_LE(log.size(), 2 * kept);
  // Checks the newest entry, the one before it and the oldest that must still be there. Counted
  // from the end, entry back holds the value calls - back, so a wrong order or a lost call shows
  // up.
  for (std::size_t back : {std::size_t(0), std::size_t(1), kept - 1})
    EXPECT_EQ(log[log.size() - 1 - back], "XrtSetValues 2305=" + std::to_string(calls - static_cast<int>(back)));
}
