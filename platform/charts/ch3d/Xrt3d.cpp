// The flat functions of the 3D chart control over the controls' registry.
// Every call is logged on its chart.
#include "platform/charts/ch3d/Xrt3d.h"

#include <cairo.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "platform/charts/ch2d/Xrt2d.h"
#include "platform/charts/ch3d/Chart3DControl.h"
#include "platform/charts/ch3d/ChartContours3D.h"
#include "platform/charts/ch3d/ChartProjection3D.h"
#include "platform/charts/common/ChartPicture.h"
#include "platform/charts/common/ChartPrint.h"
#include "platform/window/CDC.h"
#include "platform/window/CWnd.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/UiContext.h"

namespace ovch {

namespace {
// One counter numbers both charts and text areas, so a handle names one or the other, never both,
// and a number is not given out again after its owner is destroyed. Counting starts at 1, which
// leaves 0 free as the failure result of the create functions.
struct Registry3D {
  int next = 1;
  std::map<int, std::unique_ptr<Chart3DControl>> charts;
  std::map<int, std::unique_ptr<TextArea3D>> texts;
};

Registry3D& Charts3D() {
  // Never destroyed: charts still open at exit must not outlive the window
  // layer's context in the order of static destruction.
  static Registry3D* registry = new Registry3D;
  return *registry;
}

// The picture takes the control's present width and height, so a file or clipboard image has the
// proportions of the chart rectangle. The result is that of WritePicture.
bool DrawChart3DTo(Chart3DControl& chart, const std::string& path, PictureFormat format, int quality) {
  RECT r = chart.Rect();
  return WritePicture(path, format, r.right - r.left, r.bottom - r.top,
                      [&](cairo_t* cr) { chart.Draw(cr, r.right - r.left, r.bottom - r.top); }, quality);
}
}  // namespace

// The registry keeps ownership: the pointer holds until Xrt3dDestroy erases the chart, so look the
// handle up again in each call rather than keep the result. An unknown or destroyed handle gives
// null.
Chart3DControl* FindChart3D(int handle) {
  auto it = Charts3D().charts.find(handle);
  return it == Charts3D().charts.end() ? nullptr : it->second.get();
}

// Text areas live in their own map, so a chart handle passed here finds nothing. The pointer holds
// until the text or its chart is destroyed.
TextArea3D* FindText3D(int handle) {
  auto it = Charts3D().texts.find(handle);
  return it == Charts3D().texts.end() ? nullptr : it->second.get();
}

}  // namespace ovch

using ovch::Chart3DControl;
using ovch::FindChart3D;

extern "C" {

// Returns the new handle, or 0 for a reversed rectangle, an unknown parent or a window that could
// not be made. A rectangle of zero width or height passes. Without a parent the chart is accepted
// even if it has no window.
int Xrt3dCreateWindow(const char* name, int left, int top, int right, int bottom, HWND parent, void*) {
  if (right < left || bottom < top) return 0;
  if (parent && !CWnd::FromHandle(parent)) return 0;
  auto& registry = ovch::Charts3D();
  // The number is spent before success is known, since the constructor needs it. If chart 7 fails
  // to get its window, the next one made is 8.
  const int handle = registry.next++;
  auto chart = std::make_unique<Chart3DControl>(handle, RECT{left, top, right, bottom}, parent);
  // The chart is not registered yet, so leaving here lets the unique_ptr destroy it and no handle
  // to it exists.
  if (parent && !chart->Window()) return 0;
  chart->Record("Xrt3dCreateWindow " + ovch::QuotedArgument(name) + " " + std::to_string(left) + " " + std::to_string(top) +
                " " + std::to_string(right) + " " + std::to_string(bottom));
  // Registration comes last: until this line FindChart3D does not know the handle, not even while
  // the constructor runs.
  registry.charts[handle] = std::move(chart);
  return handle;
}

HWND Xrt3dGetWindow(int chart) {
  Chart3DControl* c = FindChart3D(chart);
  return c ? c->Window() : nullptr;
}

// Text areas refer to their chart by number only, so they are erased along with it; left behind,
// they would stay in the registry with a chart that can no longer be found. An unknown handle
// changes nothing.
void Xrt3dDestroy(int chart) {
  auto& registry = ovch::Charts3D();
  // Erasing invalidates the current iterator, so the loop goes on from the one erase returns and
  // steps forward itself only when the entry stays.
  for (auto it = registry.texts.begin(); it != registry.texts.end();)
    it = it->second->chart == chart ? registry.texts.erase(it) : std::next(it);
  registry.charts.erase(chart);
}

// The handle is checked before va_start, so the early return leaves no open argument list. The
// control walks the list, and its result becomes 1 or 0.
int Xrt3dSetValues(int chart, ...) {
  Chart3DControl* c = FindChart3D(chart);
  if (!c) return 0;
  va_list args;
  va_start(args, chart);
  bool ok = c->SetValues(args);
  va_end(args);
  return ok ? 1 : 0;
}

// Works as Xrt3dSetValues does, with the control reading the list as places to store the values.
int Xrt3dGetValues(int chart, ...) {
  Chart3DControl* c = FindChart3D(chart);
  if (!c) return 0;
  va_list args;
  va_start(args, chart);
  bool ok = c->GetValues(args);
  va_end(args);
  return ok ? 1 : 0;
}

// The text is known in two places: the registry owns it, and the chart's Texts list holds its
// handle. Xrt3dTextDestroy must undo both. The chart is not redrawn here; Xrt3dTextSetValues does
// that once the text has properties.
int Xrt3dTextCreate(int chart) {
  Chart3DControl* c = FindChart3D(chart);
  if (!c) return 0;
  auto& registry = ovch::Charts3D();
  auto text = std::make_unique<ovch::TextArea3D>();
  text->handle = registry.next++;
  text->chart = chart;
  text->values = std::make_unique<ovch::PropertyStore>(ovch::TextTable3D());
  // The new text starts with the chart's font from property 2050, when there is one, as its own
  // property 2051.
  if (CFont* font = c->Values().GetFont(2050)) text->values->SetFontCopy(2051, static_cast<HFONT>(*font));
  const int handle = text->handle;
  registry.texts[handle] = std::move(text);
  // The handle was saved in a local because the text pointer is empty once moved into the
  // registry.
  c->Texts().push_back(handle);
  c->Record("Xrt3dTextCreate " + std::to_string(handle));
  return handle;
}

// The values belong to the text, but the call is logged on its chart and the chart is redrawn.
// Both happen even when SetList reports failure.
int Xrt3dTextSetValues(int text, ...) {
  ovch::TextArea3D* t = ovch::FindText3D(text);
  if (!t) return 0;
  va_list args;
  va_start(args, text);
  // The entry begins with the function and handle, and SetList gets the string to add to. It is
  // recorded only after the list has been walked.
  std::string log = "Xrt3dTextSetValues " + std::to_string(text);
  bool ok = t->values->SetList(args, nullptr, &log);
  va_end(args);
  if (Chart3DControl* c = FindChart3D(t->chart)) {
    c->Record(log);
    c->Redraw();
  }
  return ok ? 1 : 0;
}

// Reading leaves the picture as it is, so the call is logged on the chart without a redraw.
int Xrt3dTextGetValues(int text, ...) {
  ovch::TextArea3D* t = ovch::FindText3D(text);
  if (!t) return 0;
  va_list args;
  va_start(args, text);
  std::string log = "Xrt3dTextGetValues " + std::to_string(text);
  bool ok = t->values->GetList(args, &log);
  va_end(args);
  if (Chart3DControl* c = FindChart3D(t->chart)) c->Record(log);
  return ok ? 1 : 0;
}

// The handle leaves the chart's list before the text itself is erased, so the list does not name a
// text that is gone. The chart is not redrawn here.
void Xrt3dTextDestroy(int text) {
  ovch::TextArea3D* t = ovch::FindText3D(text);
  if (!t) return;
  if (Chart3DControl* c = FindChart3D(t->chart)) {
    std::erase(c->Texts(), text);
    c->Record("Xrt3dTextDestroy " + std::to_string(text));
  }
  ovch::Charts3D().texts.erase(text);
}

// Returns 0 for an unknown text, a null out, or when the chart reports no rectangle for the text.
int Xrt3dTextGetRect(int text, RECT* out) {
  const ovch::TextArea3D* t = ovch::FindText3D(text);
  if (!t || !out) return 0;
  const Chart3DControl* c = FindChart3D(t->chart);
  return c && c->TextRect(text, out) ? 1 : 0;
}

Xrt3dData* Xrt3dDataContours(int chart, int first, int last, int) {
  // One series per level first .. last (from 0) of the level table in
  // force: the contour segments of grid data set 1 as point pairs, pairs
  // separated by a hole point (all three coordinates -99).
  Chart3DControl* c = FindChart3D(chart);
  // A bad handle or range gives an empty record with no series instead of null, so the caller has
  // something to read and to free with Xrt3dDestroyData.
  if (!c || first < 0 || last < first) return Xrt3dMakePointData(0, 0, -99, 0);
  c->Record("Xrt3dDataContours " + std::to_string(first) + " " + std::to_string(last));
  const std::vector<double> levels = c->Levels();
  const auto* data = static_cast<const Xrt3dData*>(c->Values().GetOwned(1536));
  // Both ends count, so first 2 and last 4 ask for three series. At most 100000 are made, whatever
  // last says.
  const int count = std::min(last - first + 1, 100000);
  Xrt3dData* out = Xrt3dMakePointData(count, 0, -99, 0);
  if (!out) return nullptr;
  for (int i = 0; i < count; ++i) {
    const int index = first + i;
    // The series stays in the record with no points, so series i always stands for level first +
    // i, even where the table has ended or the data is not a grid.
    if (!data || data->type != XRT3D_DATA_GRID || index >= static_cast<int>(levels.size())) continue;
    const double level = levels[static_cast<size_t>(index)];
    const std::vector<ovch::ContourSegment3D> segments = ovch::ContourSegments(data->grid, level);
    if (segments.empty()) continue;
    // Each segment takes two points, and a hole point stands between neighbours: two segments give
    // 2 * 3 - 1 = 5 points, in the order start, end, hole, start, end. The empty case has to be
    // skipped above, as it would give -1.
    const int points = static_cast<int>(segments.size() * 3 - 1);
    if (!Xrt3dMakePointDataSeries(&out->point.series[i], points)) continue;
    Xrt3dPoint* p = out->point.series[i].points;
    for (size_t k = 0; k < segments.size(); ++k) {
      if (k > 0) *p++ = Xrt3dPoint{-99, -99, -99};
      *p++ = Xrt3dPoint{segments[k].x0, segments[k].y0, level};
      *p++ = Xrt3dPoint{segments[k].x1, segments[k].y1, level};
    }
    out->point.series[i].npoints = points;
  }
  return out;
}

// Hands out the pointer that Xrt3dSetNthDataStyle writes through, not a copy, so the caller must
// not free it. A change made directly through it is neither logged nor redrawn by these functions.
Xrt3dDataStyle* Xrt3dGetNthDataStyle(int chart, int n) {
  Chart3DControl* c = FindChart3D(chart);
  return c ? c->Style(n) : nullptr;
}

// The record is overwritten in place, so pointers obtained from Xrt3dGetNthDataStyle see the new
// look.
int Xrt3dSetNthDataStyle(int chart, int n, const Xrt3dDataStyle* style) {
  Chart3DControl* c = FindChart3D(chart);
  Xrt3dDataStyle* own = c && style ? c->Style(n) : nullptr;
  if (!own) return 0;
  *own = *style;
  c->Record("Xrt3dSetNthDataStyle " + std::to_string(n));
  c->Redraw();
  return 1;
}

// The call is logged before it is tried, so the log also shows removals that returned 0.
int Xrt3dRemoveNthDataStyle(int chart, int n) {
  Chart3DControl* c = FindChart3D(chart);
  if (!c) return 0;
  c->Record("Xrt3dRemoveNthDataStyle " + std::to_string(n));
  return c->RemoveStyle(n) ? 1 : 0;
}

Xrt3dContourStyle* Xrt3dGetNthContourStyle(int chart, int n, int) {
  Chart3DControl* c = FindChart3D(chart);
  if (!c || n < 0) return nullptr;
  // Property 768 holds an array of pointers ended by a null one. The array carries no count, so
  // the search walks from the start and an n past the end gives null instead of reading beyond the
  // terminator.
  auto* list = static_cast<Xrt3dContourStyle* const*>(c->Values().GetOwned(768));
  for (int i = 0; list && list[i]; ++i)
    if (i == n) return list[i];
  return nullptr;
}

// Only a style already in the list can be changed; the list does not grow here. A non-null own
// also proves that the chart exists, which is why c is used below without a check.
int Xrt3dSetNthContourStyle(int chart, int n, const Xrt3dContourStyle* style, int) {
  Xrt3dContourStyle* own = Xrt3dGetNthContourStyle(chart, n, 0);
  if (!own || !style) return 0;
  *own = *style;
  Chart3DControl* c = FindChart3D(chart);
  c->Record("Xrt3dSetNthContourStyle " + std::to_string(n));
  c->Redraw();
  return 1;
}

// Reads levels separated by white space into a table the caller frees with Xrt3dFreeDistnTable. On
// failure it returns null with the reason in message, which may be null but otherwise needs room
// for 300 bytes. Success leaves message empty.
Xrt3dDistnTable* Xrt3dDistnTableFromFile(const char* path, char* message) {
  auto fail = [&](const std::string& text) -> Xrt3dDistnTable* {
    if (message) std::snprintf(message, 300, "%s", text.c_str());
    return nullptr;
  };
  if (!path) return fail("No file name given.");
  std::ifstream in(path);
  if (!in) return fail(std::string("Cannot open ") + path + ".");
  std::vector<double> levels;
  std::string word;
  while (in >> word) {
    // A level reads the same whatever the user's numeric locale: a decimal
    // point, or one comma as a decimal-comma locale writes it.
    std::string number = word;
    // With "1,5" the comma becomes a point and the value is 1.5. "1,234.5" has a point already, so
    // its comma stays and the word is refused below; "1,2,3" has only its first comma changed and
    // is refused too.
    if (const std::size_t comma = number.find(','); comma != std::string::npos && number.find('.') == std::string::npos)
      number[comma] = '.';
    // from_chars takes no leading plus sign, so "+3" is read from the 3. "+-3" keeps its plus and
    // therefore fails rather than passing as -3.
    const char* first = number.c_str() + (number.size() > 1 && number[0] == '+' && number[1] != '-' ? 1 : 0);
    const char* last = number.c_str() + number.size();
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // The whole word must be used up: "12abc" parses as 12 but stops before the end, so it is an
    // error.
    if (error != std::errc() || end != last) return fail("Not a number: " + word.substr(0, 200));
    levels.push_back(value);
  }
  if (levels.empty()) return fail("The file holds no levels.");
  // Equal neighbours pass this test. The order matters because Xrt3dDistnIndex finds bands by
  // binary search.
  if (!std::is_sorted(levels.begin(), levels.end())) return fail("The levels are not in ascending order.");
  if (message) message[0] = '\0';
  return ovch::MakeDistnTable(levels);
}

int Xrt3dDistnIndex(int chart, double z) {
  Chart3DControl* c = FindChart3D(chart);
  if (!c) return -1;
  // The band of z counted from 0: band 0 lies below the first level and
  // band k from level k to k + 1, the index of its style (as the renderer
  // colours it); the chart layer adds 1 for its 1-based styles.
  std::vector<double> levels = c->Levels();
  // upper_bound counts the levels not above z, so a value on a level belongs to the band that
  // starts there. With levels 10, 20, 30, z = 5 gives 0, z = 20 gives 2 and z = 35 gives 3.
  return static_cast<int>(std::upper_bound(levels.begin(), levels.end(), z) - levels.begin());
}

// Labels are kept per axis, 0 to 2, under their value, so setting a second text at the same value
// replaces the first.
int Xrt3dSetValueLabel(int chart, int axis, const Xrt3dValueLabel* label) {
  Chart3DControl* c = FindChart3D(chart);
  if (!c || !label || axis < 0 || axis > 2) return 0;
  if (label->text) c->ValueLabels(axis)[label->value] = label->text;
  else c->ValueLabels(axis).erase(label->value);
  c->Record("Xrt3dSetValueLabel " + std::to_string(axis) + " " + std::to_string(label->value) + " " +
            ovch::QuotedArgument(label->text));
  c->Redraw();
  return 1;
}

// A bar without a colour of its own takes the chart's property 523. The lookup uses find, so
// asking does not add an entry.
COLORREF Xrt3dGetXYColor(int chart, int x, int y) {
  Chart3DControl* c = FindChart3D(chart);
  if (!c) return 0;
  auto it = c->BarColours().find({x, y});
  return it == c->BarColours().end() ? static_cast<COLORREF>(c->Values().GetInt(523)) : it->second;
}

// Stores the colour without a redraw, so many bars can be coloured in a row and Xrt3dForceRedraw
// called once at the end.
int Xrt3dSetXYColor(int chart, int x, int y, COLORREF color) {
  Chart3DControl* c = FindChart3D(chart);
  if (!c) return 0;
  c->BarColours()[{x, y}] = color;
  c->Record("Xrt3dSetXYColor " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(color));
  return 1;
}

// A pixel lies on the data when a grid node is drawn within a few pixels
// of it; map gives that node's coordinates, pick its row and column.
int Xrt3dMap(int chart, int x, int y, double* values) {
  Chart3DControl* c = FindChart3D(chart);
  // Filled in before anything can return, so values holds 1e308 in all three places whenever the
  // result is not XRT3D_REGION_DATA.
  if (values) values[0] = values[1] = values[2] = 1e308;
  if (!c) return XRT3D_REGION_NONE;
  c->Record("Xrt3dMap " + std::to_string(x) + " " + std::to_string(y));
  // The header, footer and legend bands lie over the view.
  if (int band = c->BandAt(x, y); band != XRT3D_REGION_NONE) return band;
  int row = 0, column = 0, distance = 0;
  double xyz[3];
  if (!c->NearestNode(x, y, 6, &row, &column, xyz, &distance)) return XRT3D_REGION_NONE;
  if (values) std::copy(xyz, xyz + 3, values);
  return XRT3D_REGION_DATA;
}

// Turns chart coordinates into pixels by the control's projection. lround takes halves away from
// zero, so 12.5 becomes 13 and -12.5 becomes -13. With a null values the call only tells whether
// the chart exists.
int Xrt3dUnmap(int chart, double x, double y, double z, int* values) {
  Chart3DControl* c = FindChart3D(chart);
  if (!c) return 0;
  ovch::Projected3D p = c->Project(x, y, z);
  if (values) {
    values[0] = static_cast<int>(std::lround(p.sx));
    values[1] = static_cast<int>(std::lround(p.sy));
  }
  return 1;
}

// Unlike Xrt3dMap, this ignores the bands over the view and searches within 1 << 20 pixels, so it
// finds the nearest node even for a click far from the data. The result starts as row and column
// -1 for the cases where none is found.
int Xrt3dPick(int chart, int x, int y, Xrt3dPickResult* result) {
  Chart3DControl* c = FindChart3D(chart);
  if (result) *result = Xrt3dPickResult{-1, -1, 1 << 30};
  if (!c) return XRT3D_REGION_NONE;
  c->Record("Xrt3dPick " + std::to_string(x) + " " + std::to_string(y));
  int row = 0, column = 0, distance = 0;
  double xyz[3];
  if (!c->NearestNode(x, y, 1 << 20, &row, &column, xyz, &distance)) return XRT3D_REGION_NONE;
  if (result) *result = Xrt3dPickResult{row, column, distance};
  return XRT3D_REGION_DATA;
}

// Columns run along x and rows along y: with col_origin 10 and col_delta 2, column 3 lies at x =
// 16. Returns 0 for data that is not a grid or an index outside it.
int Xrt3dUnpick(int chart, int row, int column, int* values) {
  Chart3DControl* c = FindChart3D(chart);
  const auto* data = c ? static_cast<const Xrt3dData*>(c->Values().GetOwned(1536)) : nullptr;
  if (!data || data->type != XRT3D_DATA_GRID || row < 0 || column < 0 || row >= data->grid.nrows ||
      column >= data->grid.ncols)
    return 0;
  const Xrt3dGridData& g = data->grid;
  return Xrt3dUnmap(chart, g.col_origin + column * g.col_delta, g.row_origin + row * g.row_delta,
                    g.values[row][column], values);
}

void Xrt3dRemoveAllActions(int chart) {
  if (Chart3DControl* c = FindChart3D(chart)) {
    c->Actions().clear();
    c->Record("Xrt3dRemoveAllActions");
  }
}

// Entries are added at the end and earlier ones for the same message stay; Xrt3dRemoveAllActions
// empties the list.
int Xrt3dSetAction(int chart, UINT message, int modifier, int, int action) {
  Chart3DControl* c = FindChart3D(chart);
  if (!c) return 0;
  c->Actions().push_back({message, modifier, action});
  c->Record("Xrt3dSetAction " + std::to_string(message) + " " + std::to_string(modifier) + " " + std::to_string(action));
  return 1;
}

int Xrt3dPrint(int chart, int, int, int, int, int, int) {
  // As XrtPrint: one page on the default printer, fitted.
  Chart3DControl* c = FindChart3D(chart);
  if (!c) return 0;
  c->Record("Xrt3dPrint");
  const RECT r = c->Rect();
  const int width = r.right - r.left, height = r.bottom - r.top;
  // The job is named after the first header line, as in 2D.
  const std::vector<std::string> header = c->Values().GetLines(3841);
  // The job falls back to "Chart" when there is no header or its first line is empty.
  const std::string job = header.empty() || header[0].empty() ? "Chart" : header[0];
  return ovch::PrintChartPage(job, width, height, [&](cairo_t* cr) { c->Draw(cr, width, height); }) ? 1 : 0;
}

int Xrt3dDrawToDC(int chart, HDC dc, int format, int, int x, int y, int width, int height) {
  Chart3DControl* c = FindChart3D(chart);
  CDC* target = CDC::FromHandle(dc);
  if (!c || !target || !target->GetCairo() || width <= 0 || height <= 0) return 0;
  c->Record("Xrt3dDrawToDC " + std::to_string(format));
  // Drawing at the page's resolution uses other widths and heights, so the control's own size is
  // noted here and put back afterwards.
  const RECT keep = c->Rect();
  ovch::DrawAtPageResolution(*target, x, y, width, height, [c](cairo_t* cr, int w, int h) { c->Draw(cr, w, h); });
  c->SetSize(keep.right - keep.left, keep.bottom - keep.top);
  return 1;
}

int Xrt3dDrawToClipboard(int chart, int format) {
  // As XrtDrawToClipboard: PNG, or SVG for the vector formats.
  Chart3DControl* c = FindChart3D(chart);
  if (!c) return 0;
  c->Record("Xrt3dDrawToClipboard " + std::to_string(format));
  const bool vector = format == XRT_FORMAT_WMF || format == XRT_FORMAT_EMF || format == XRT_FORMAT_SVG;
  const ovch::PictureFormat kind = vector ? ovch::PictureFormat::Svg : ovch::PictureFormat::Png;
  const char* dir = std::getenv("TMPDIR");
  std::string path = std::string(dir && *dir ? dir : "/tmp") + "/ozchart3dXXXXXX";
  // mkstemp replaces the X characters in path itself and creates the file. Only the name is
  // needed, so the descriptor is closed and the picture is written by path.
  int fd = mkstemp(path.data());
  if (fd < 0) return 0;
  close(fd);
  const bool ok = ovch::DrawChart3DTo(*c, path, kind, 90);
  std::string bytes;
  if (ok) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Removed before the result is checked, so a failed drawing leaves no file behind either.
  unlink(path.c_str());
  if (!ok) return 0;
  ui::Clipboard& clipboard = ui::Context::Get().GetClipboard();
  // The old contents are cleared only once the new picture is in memory; a failure above leaves
  // the clipboard as it was.
  clipboard.Clear();
  clipboard.SetData(vector ? "image/svg+xml" : "image/png", bytes);
  return 1;
}

// WMF is written as SVG, while EMF has a format of its own here, unlike on the clipboard. An
// unlisted format returns 0, but the call is already in the log.
int Xrt3dDrawToFile(int chart, const char* path, int format) {
  Chart3DControl* c = FindChart3D(chart);
  if (!c || !path) return 0;
  c->Record("Xrt3dDrawToFile " + ovch::QuotedArgument(path) + " " + std::to_string(format));
  switch (format) {
  case XRT_FORMAT_BMP: return ovch::DrawChart3DTo(*c, path, ovch::PictureFormat::Bmp, 90);
  case XRT_FORMAT_EMF: return ovch::DrawChart3DTo(*c, path, ovch::PictureFormat::Emf, 90);
  case XRT_FORMAT_WMF:
  case XRT_FORMAT_SVG: return ovch::DrawChart3DTo(*c, path, ovch::PictureFormat::Svg, 90);
  case XRT_FORMAT_PDF: return ovch::DrawChart3DTo(*c, path, ovch::PictureFormat::Pdf, 90);
  case XRT_FORMAT_JPEG: return ovch::DrawChart3DTo(*c, path, ovch::PictureFormat::Jpeg, 90);
  case XRT_FORMAT_PNG: return ovch::DrawChart3DTo(*c, path, ovch::PictureFormat::Png, 90);
  default: return 0;
  }
}

int Xrt3dSaveImageAsPng(int chart, const char* path, int) {
  Chart3DControl* c = FindChart3D(chart);
  if (!c || !path) return 0;
  c->Record("Xrt3dSaveImageAsPng " + ovch::QuotedArgument(path));
  return ovch::DrawChart3DTo(*c, path, ovch::PictureFormat::Png, 90) ? 1 : 0;
}

// The caller's quality goes straight to the picture writer, where the other file functions pass
// 90.
int Xrt3dSaveImageAsJpeg(int chart, const char* path, int quality, int, int, int) {
  Chart3DControl* c = FindChart3D(chart);
  if (!c || !path) return 0;
  c->Record("Xrt3dSaveImageAsJpeg " + ovch::QuotedArgument(path));
  return ovch::DrawChart3DTo(*c, path, ovch::PictureFormat::Jpeg, quality) ? 1 : 0;
}

void Xrt3dForceRedraw(int chart) {
  if (Chart3DControl* c = FindChart3D(chart)) {
    c->Record("Xrt3dForceRedraw");
    // Invalidate only marks the window for repainting, without erasing the background first. A
    // chart with no window just logs the call.
    if (CWnd* window = c->WindowObject()) window->Invalidate(FALSE);
  }
}

}  // extern "C"
