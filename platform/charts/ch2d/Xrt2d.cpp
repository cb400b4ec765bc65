// The flat functions of the 2D chart control over the controls' registry.
// Every call is logged on its chart (the recording the tests read).
#include "platform/charts/ch2d/Xrt2d.h"

#include <cairo.h>

#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include <unistd.h>

#include "platform/charts/ch2d/Chart2DControl.h"
#include "platform/charts/common/ChartImage.h"
#include "platform/charts/common/ChartPicture.h"
#include "platform/charts/common/ChartPrint.h"
#include "platform/window/CDC.h"
#include "platform/window/CWnd.h"
#include "platform/window/UiContext.h"

namespace ovch {

namespace {
// One counter numbers charts, text areas and point styles together, so a handle names one object
// of one kind and is not given out again after a destroy. Counting starts at 1 because the create
// functions return 0 for failure. Text areas and point styles refer to their chart by handle, not
// by pointer.
struct Registry2D {
  int next = 1;
  std::map<int, std::unique_ptr<Chart2DControl>> charts;
  std::map<int, std::unique_ptr<TextArea2D>> texts;
  std::map<int, std::unique_ptr<PointStyle2D>> pointStyles;
};

Registry2D& Charts2D() {
  // Never destroyed: charts still open at exit must not outlive the window
  // layer's context in the order of static destruction.
  static Registry2D* registry = new Registry2D;
  return *registry;
}

template <typename T>
T* FindIn(std::map<int, std::unique_ptr<T>>& map, int handle) {
  auto it = map.find(handle);
  return it == map.end() ? nullptr : it->second.get();
}

std::string Join(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : " ") + p;
  return out;
}

bool ValidDataSet(const XrtDataObject* data, int set) {
  return data && set >= 0 && set < static_cast<int>(data->y.size());
}

// Data of type 1 keeps one x array, x[0], shared by all its sets; otherwise each set has its own.
// The set must have passed ValidDataSet, since the index is not checked here.
std::vector<float>& XValues(XrtDataObject* data, int set) {
  return data->type == 1 ? data->x[0] : data->x[static_cast<size_t>(set)];
}

// At least one x array remains even with no sets, so that x[0] exists for type 1. Sets that are
// added start without points and with display 1, while the sets that stay keep their contents.
void ResizeSets(XrtDataObject* data, int sets) {
  data->y.resize(static_cast<size_t>(sets));
  data->x.resize(static_cast<size_t>(std::max(1, sets)));
  data->display.resize(static_cast<size_t>(sets), 1);
}

// Shared x values only grow, because other sets may still use the tail: with 10 shared values,
// cutting one set to 4 points leaves all 10. For separate x values the array follows the set's
// point count exactly. Added places in both arrays hold the hole value.
void ResizePoints(XrtDataObject* data, int set, int points) {
  const float hole = static_cast<float>(data->hole);
  data->y[static_cast<size_t>(set)].resize(static_cast<size_t>(points), hole);
  std::vector<float>& xs = XValues(data, set);
  if (static_cast<int>(xs.size()) < points) xs.resize(static_cast<size_t>(points), hole);
  if (data->type != 1) xs.resize(static_cast<size_t>(points), hole);
}

// The picture a chart draws, at its window size.
bool DrawChartTo(Chart2DControl& chart, const std::string& path, PictureFormat format, int quality) {
  RECT r = chart.Rect();
  return WritePicture(path, format, r.right - r.left, r.bottom - r.top,
                      [&](cairo_t* cr) { chart.Draw(cr, r.right - r.left, r.bottom - r.top); }, quality);
}

// An unlisted code clears known yet still returns Png, so each caller decides: XrtDrawToClipboard
// goes on with that format, XrtDrawToFile refuses. A WMF request is written as SVG.
PictureFormat FileFormat2D(int format, bool* known) {
  *known = true;
  switch (format) {
  case XRT_FORMAT_BMP: return PictureFormat::Bmp;
  case XRT_FORMAT_EMF: return PictureFormat::Emf;
  case XRT_FORMAT_WMF:
  case XRT_FORMAT_SVG: return PictureFormat::Svg;
  case XRT_FORMAT_PDF: return PictureFormat::Pdf;
  case XRT_FORMAT_JPEG: return PictureFormat::Jpeg;
  case XRT_FORMAT_PNG: return PictureFormat::Png;
  default: *known = false; return PictureFormat::Png;
  }
}

// Units 6 and 7 have fixed lengths of 30 and 365 days, not calendar ones, so that value and time
// convert by one factor in both directions. A unit that is not listed counts as one second.
double TimeUnitSeconds(int unit) {
  switch (unit) {
  case 2: return 60;
  case 3: return 3600;
  case 4: return 86400;
  case 5: return 7 * 86400.0;
  case 6: return 30 * 86400.0;
  case 7: return 365 * 86400.0;
  default: return 1;
  }
}
}  // namespace

// Unknown and already destroyed handles give null, which is how the entry points below turn them
// away. The registry owns the objects, so a pointer found here is good only until its handle is
// erased.
Chart2DControl* FindChart2D(int handle) { return FindIn(Charts2D().charts, handle); }
TextArea2D* FindTextArea2D(int handle) { return FindIn(Charts2D().texts, handle); }
PointStyle2D* FindPointStyle2D(int handle) { return FindIn(Charts2D().pointStyles, handle); }

}  // namespace ovch

namespace {

// Whether an "id, address, ..., 0" list of a text area asks for a value of
// its box (2828, 2829, 1551, 1552).
bool AsksForBox(va_list args) {
  va_list ap;
  // The walk uses a copy, so the caller's list still stands at its first id when GetList reads it.
  va_copy(ap, args);
  bool asks = false;
  for (int id = va_arg(ap, int); id != 0 && !asks; id = va_arg(ap, int)) {
    asks = id == 2828 || id == 2829 || id == 1551 || id == 1552;
    // An id the table does not know ends the walk, and pairs after it are not looked at: 2828
    // behind such an id leaves the answer false.
    if (!ovch::TextAreaTable2D().Find(id)) break;
    va_arg(ap, void*);
  }
  va_end(ap);
  return asks;
}

}  // namespace

using ovch::Chart2DControl;
using ovch::FindChart2D;

extern "C" {

int XrtCreateWindow(const char* name, int left, int top, int right, int bottom, HWND parent, void*) {
  if (right < left || bottom < top) return 0;
  if (parent && !CWnd::FromHandle(parent)) return 0;
  auto& registry = ovch::Charts2D();
  const int handle = registry.next++;
  RECT rect{left, top, right, bottom};
  auto chart = std::make_unique<Chart2DControl>(handle, rect, parent);
  // Only a chart that was given a parent must have a window; without a parent it is accepted as it
  // is. The chart enters the registry at the very end, so a failed creation leaves nothing behind
  // except a handle number that is skipped.
  if (parent && !chart->Window()) return 0;
  chart->Record(ovch::Join({"XrtCreateWindow", ovch::QuotedArgument(name), std::to_string(left), std::to_string(top),
                            std::to_string(right), std::to_string(bottom)}));
  registry.charts[handle] = std::move(chart);
  return handle;
}

HWND XrtGetWindow(int chart) {
  Chart2DControl* c = FindChart2D(chart);
  return c ? c->Window() : nullptr;
}

void XrtDestroy(int chart) {
  auto& registry = ovch::Charts2D();
  // Text areas and point styles sit in maps of their own, so erasing the chart alone would leave
  // them behind with the handle of a chart that is gone. Continuing from the iterator that erase
  // returns keeps the loop valid while entries disappear.
  for (auto it = registry.texts.begin(); it != registry.texts.end();)
    it = it->second->chart == chart ? registry.texts.erase(it) : std::next(it);
  for (auto it = registry.pointStyles.begin(); it != registry.pointStyles.end();)
    it = it->second->chart == chart ? registry.pointStyles.erase(it) : std::next(it);
  registry.charts.erase(chart);
}

int XrtSetValues(int chart, ...) {
  Chart2DControl* c = FindChart2D(chart);
  if (!c) return 0;
  va_list args;
  va_start(args, chart);
  bool ok = c->SetValues(args);
  va_end(args);
  return ok ? 1 : 0;
}

int XrtGetValues(int chart, ...) {
  Chart2DControl* c = FindChart2D(chart);
  if (!c) return 0;
  va_list args;
  va_start(args, chart);
  bool ok = c->GetValues(args);
  va_end(args);
  return ok ? 1 : 0;
}

int XrtTextAreaCreate(int chart) {
  Chart2DControl* c = FindChart2D(chart);
  if (!c) return 0;
  auto& registry = ovch::Charts2D();
  auto text = std::make_unique<ovch::TextArea2D>();
  text->handle = registry.next++;
  text->chart = chart;
  text->values = std::make_unique<ovch::PropertyStore>(ovch::TextAreaTable2D());
  // A new text area starts with the default font record, so it has a font before the caller sets
  // one.
  unsigned char font[60];
  ovch::DefaultChartFont(font);
  text->values->SetRecord(2052, font);
  const int handle = text->handle;
  registry.texts[handle] = std::move(text);
  // The handle is held twice, in the registry that owns the object and in the chart's own set.
  // XrtTextAreaDestroy has to remove it from both.
  c->TextAreas().insert(handle);
  c->Record("XrtTextAreaCreate " + std::to_string(handle));
  return handle;
}

int XrtTextAreaSetValues(int text, ...) {
  ovch::TextArea2D* t = ovch::FindTextArea2D(text);
  if (!t) return 0;
  va_list args;
  va_start(args, text);
  std::string log = "XrtTextAreaSetValues " + std::to_string(text);
  std::vector<int> changed;
  bool ok = t->values->SetList(args, &changed, &log);
  va_end(args);
  // Only ids reported as changed are looked at, so the picture file is read again only when 4102
  // was among them. Negative widths and heights are kept as 0, and an empty path drops the
  // picture.
  for (int id : changed) {
    if (id == 1551) t->givenWidth = std::max(0, t->values->GetInt(1551));
    if (id == 1552) t->givenHeight = std::max(0, t->values->GetInt(1552));
    if (id != 4102) continue;
    // As the chart's interiors: an unreadable picture fails the call and
    // leaves the label plain.
    const std::string path = t->values->GetText(4102);
    t->image.reset(path.empty() ? nullptr : ovch::ReadImageFile(path).release());
    if (!path.empty() && !t->image) ok = false;
  }
  // The values set so far stay even when the call fails, so the chart is logged and redrawn
  // whatever ok says.
  if (Chart2DControl* c = FindChart2D(t->chart)) {
    c->Record(std::move(log));
    c->Redraw();
  }
  return ok ? 1 : 0;
}

int XrtTextAreaGetValues(int text, ...) {
  ovch::TextArea2D* t = ovch::FindTextArea2D(text);
  if (!t) return 0;
  va_list args;
  va_start(args, text);
  // The box is laid out for the chart as it stands now, when it is asked
  // for: placing measures the text, which a read of its attachment or its
  // text (as every label's before it is removed) does not need.
  if (Chart2DControl* c = FindChart2D(t->chart); c && AsksForBox(args)) c->ReportTextArea(*t);
  std::string log = "XrtTextAreaGetValues " + std::to_string(text);
  bool ok = t->values->GetList(args, &log);
  va_end(args);
  if (Chart2DControl* c = FindChart2D(t->chart)) c->Record(std::move(log));
  return ok ? 1 : 0;
}

void XrtTextAreaDestroy(int text) {
  ovch::TextArea2D* t = ovch::FindTextArea2D(text);
  if (!t) return;
  if (Chart2DControl* c = FindChart2D(t->chart)) {
    // The chart gives up the handle before it is asked to redraw, and the object is freed last
    // because t is still needed to find the chart.
    c->TextAreas().erase(text);
    c->Record("XrtTextAreaDestroy " + std::to_string(text));
    c->Redraw();
  }
  ovch::Charts2D().texts.erase(text);
}

int XrtPointStyleCreate(int chart) {
  Chart2DControl* c = FindChart2D(chart);
  if (!c) return 0;
  auto& registry = ovch::Charts2D();
  auto style = std::make_unique<ovch::PointStyle2D>();
  style->handle = registry.next++;
  style->chart = chart;
  style->values = std::make_unique<ovch::PropertyStore>(ovch::PointStyleTable2D());
  // The style starts from the complete default record, so one read or partly changed before the
  // caller has set everything still has all its fields.
  XrtDataStyle initial = ovch::DefaultDataStyle(0);
  style->values->SetRecord(1024, &initial);
  const int handle = style->handle;
  registry.pointStyles[handle] = std::move(style);
  c->PointStyles().insert(handle);
  c->Record("XrtPointStyleCreate " + std::to_string(handle));
  return handle;
}

int XrtPointStyleSetValues(int style, ...) {
  ovch::PointStyle2D* s = ovch::FindPointStyle2D(style);
  if (!s) return 0;
  va_list args;
  va_start(args, style);
  std::vector<int> changed;
  std::string log = "XrtPointStyleSetValues " + std::to_string(style);
  bool ok = s->values->SetList(args, &changed, &log);
  va_end(args);
  // 1025 to 1027 are the same record written after a partial change.
  for (int id : changed)
    if (id >= 1025 && id <= 1027) s->values->SetRecord(1024, s->values->GetRecord(id));
  if (Chart2DControl* c = FindChart2D(s->chart)) {
    c->Record(std::move(log));
    c->Redraw();
  }
  return ok ? 1 : 0;
}

int XrtPointStyleGetValues(int style, ...) {
  ovch::PointStyle2D* s = ovch::FindPointStyle2D(style);
  if (!s) return 0;
  va_list args;
  va_start(args, style);
  std::string log = "XrtPointStyleGetValues " + std::to_string(style);
  bool ok = s->values->GetList(args, &log);
  va_end(args);
  if (Chart2DControl* c = FindChart2D(s->chart)) c->Record(std::move(log));
  return ok ? 1 : 0;
}

void XrtPointStyleDestroy(int style) {
  ovch::PointStyle2D* s = ovch::FindPointStyle2D(style);
  if (!s) return;
  if (Chart2DControl* c = FindChart2D(s->chart)) {
    c->PointStyles().erase(style);
    c->Record("XrtPointStyleDestroy " + std::to_string(style));
    c->Redraw();
  }
  ovch::Charts2D().pointStyles.erase(style);
}

void XrtForceRedraw(int chart) {
  if (Chart2DControl* c = FindChart2D(chart)) {
    c->Record("XrtForceRedraw");
    // Invalidating only marks the window, and the painting follows with its next paint message. A
    // chart without a window just gets the log entry.
    if (CWnd* window = c->WindowObject()) window->Invalidate(FALSE);
  }
}

int XrtPrint(int chart, int a, int b, int, int, int, int) {
  // One page on the default printer, the chart at its window size fitted
  // to the page; 0 without a printer or when the job fails.
  Chart2DControl* c = FindChart2D(chart);
  if (!c) return 0;
  c->Record("XrtPrint " + std::to_string(a) + " " + std::to_string(b));
  const RECT r = c->Rect();
  const int width = r.right - r.left, height = r.bottom - r.top;
  const std::vector<std::string> header = c->Values().GetLines(3332);
  // The first header line names the print job; a missing or empty one is replaced by a fixed name.
  const std::string name = header.empty() || header[0].empty() ? "Chart" : header[0];
  return ovch::PrintChartPage(name, width, height, [&](cairo_t* cr) { c->Draw(cr, width, height); }) ? 1 : 0;
}

int XrtDrawToClipboard(int chart, int format) {
  Chart2DControl* c = FindChart2D(chart);
  if (!c) return 0;
  c->Record("XrtDrawToClipboard " + std::to_string(format));
  bool known = false;
  ovch::PictureFormat kind = ovch::FileFormat2D(format, &known);
  // A bitmap or unlisted format goes to the clipboard as PNG.
  if (!known || kind == ovch::PictureFormat::Bmp) kind = ovch::PictureFormat::Png;
  // The desktop's clipboard has no metafile kind: the vector picture goes as SVG.
  if (kind == ovch::PictureFormat::Emf) kind = ovch::PictureFormat::Svg;
  const char* dir = std::getenv("TMPDIR");
  std::string path = std::string(dir && *dir ? dir : "/tmp") + "/ozchartXXXXXX";
  // mkstemp writes the final name into path and creates the file. Its descriptor is closed at once
  // because the picture is written by name.
  int fd = mkstemp(path.data());
  if (fd < 0) return 0;
  close(fd);
  bool ok = ovch::DrawChartTo(*c, path, kind, 90);
  std::string bytes;
  if (ok) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The temporary file is removed before the result is tested, so a failed drawing leaves no file
  // behind either.
  unlink(path.c_str());
  if (!ok) return 0;
  ui::Clipboard& clipboard = ui::Context::Get().GetClipboard();
  // The clipboard is cleared only once the picture exists; a failure earlier on leaves its
  // previous contents in place.
  clipboard.Clear();
  clipboard.SetData(kind == ovch::PictureFormat::Svg ? "image/svg+xml" : "image/png", bytes);
  return 1;
}

int XrtDrawToFile(int chart, const char* path, int format) {
  Chart2DControl* c = FindChart2D(chart);
  if (!c || !path) return 0;
  c->Record("XrtDrawToFile " + ovch::QuotedArgument(path) + " " + std::to_string(format));
  bool known = false;
  ovch::PictureFormat kind = ovch::FileFormat2D(format, &known);
  // An unlisted format fails without touching the file, though the call has already been logged.
  return known && ovch::DrawChartTo(*c, path, kind, 90) ? 1 : 0;
}

int XrtDrawToDC(int chart, HDC dc, int format, int, int x, int y, int width, int height) {
  Chart2DControl* c = FindChart2D(chart);
  CDC* target = CDC::FromHandle(dc);
  if (!c || !target || !target->GetCairo() || width <= 0 || height <= 0) return 0;
  c->Record("XrtDrawToDC " + std::to_string(format) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
            std::to_string(width) + " " + std::to_string(height));
  // The page may call for another size than the window has. The window size is noted first and set
  // again after drawing, because file output and printing take their picture size from Rect.
  const RECT keep = c->Rect();
  ovch::DrawAtPageResolution(*target, x, y, width, height, [c](cairo_t* cr, int w, int h) { c->Draw(cr, w, h); });
  c->SetSize(keep.right - keep.left, keep.bottom - keep.top);
  return 1;
}

int XrtSaveImageAsJpeg(int chart, const char* path, int quality, int, int, int) {
  Chart2DControl* c = FindChart2D(chart);
  if (!c || !path) return 0;
  c->Record("XrtSaveImageAsJpeg " + ovch::QuotedArgument(path) + " " + std::to_string(quality));
  return ovch::DrawChartTo(*c, path, ovch::PictureFormat::Jpeg, quality) ? 1 : 0;
}

int XrtSaveImageAsPng(int chart, const char* path, int) {
  Chart2DControl* c = FindChart2D(chart);
  if (!c || !path) return 0;
  c->Record("XrtSaveImageAsPng " + ovch::QuotedArgument(path));
  return ovch::DrawChartTo(*c, path, ovch::PictureFormat::Png, 90) ? 1 : 0;
}

int XrtSetAction(int chart, UINT message, int keyState, int, int action) {
  Chart2DControl* c = FindChart2D(chart);
  if (!c) return 0;
  // Actions are appended without looking for an earlier one, so two calls for the same message and
  // key state leave two entries until XrtRemoveAllActions.
  c->Actions().push_back({message, keyState, action});
  c->Record("XrtSetAction " + std::to_string(message) + " " + std::to_string(keyState) + " " + std::to_string(action));
  return 1;
}

void XrtRemoveAllActions(int chart) {
  if (Chart2DControl* c = FindChart2D(chart)) {
    c->Actions().clear();
    c->Record("XrtRemoveAllActions");
  }
}

// The caller owns the result and frees it with XrtDataDestroy. Type 1 with 3 sets of 100 points
// gives one shared x array and three y arrays of 100 holes each; a type other than 1 is taken as
// 2, where XrtDataSetType would refuse it.
XrtDataHandle XrtDataCreate(int type, int sets, int points) {
  if (sets < 0 || points < 0) return nullptr;
  try {
    // The object stays in a unique_ptr until it is complete, so running out of memory halfway
    // frees what was already built.
    auto data = std::make_unique<XrtDataObject>();
    data->type = type == 1 ? 1 : 2;
    ovch::ResizeSets(data.get(), sets);
    for (int s = 0; s < sets; ++s) ovch::ResizePoints(data.get(), s, points);
    return data.release();
  } catch (const std::exception&) {
    return nullptr;  // more than memory holds
  }
}

void XrtDataDestroy(XrtDataHandle data) { delete data; }
int XrtDataGetType(XrtDataHandle data) { return data ? data->type : 0; }

// Going from type 2 to 1 leaves the first set's x values as the shared ones. The other arrays are
// then unread, and a change back to 2 overwrites them from x[0], so the round trip does not
// restore them.
int XrtDataSetType(XrtDataHandle data, int type) {
  if (!data || (type != 1 && type != 2)) return 0;
  if (type == data->type) return 1;
  if (type == 2) {
    // Every set gets its own copy of the shared x values.
    std::vector<float> shared = data->x.empty() ? std::vector<float>() : data->x[0];
    for (size_t s = 0; s < data->x.size(); ++s) data->x[s] = shared;
    // Each copy is cut or padded to its set's point count: from 10 shared x values a set of 4
    // points keeps the first 4, and a set of 12 gets two holes at the end.
    for (size_t s = 0; s < data->y.size(); ++s) data->x[s].resize(data->y[s].size(), static_cast<float>(data->hole));
  }
  data->type = type;
  return 1;
}

int XrtDataGetNSets(XrtDataHandle data) { return data ? static_cast<int>(data->y.size()) : 0; }

int XrtDataSetNSets(XrtDataHandle data, int sets) {
  if (!data || sets < 0) return 0;
  try {
    ovch::ResizeSets(data, sets);
  } catch (const std::exception&) {
    return 0;
  }
  return 1;
}

int XrtDataGetNPoints(XrtDataHandle data, int set) {
  return ovch::ValidDataSet(data, set) ? static_cast<int>(data->y[static_cast<size_t>(set)].size()) : 0;
}

int XrtDataSetNPoints(XrtDataHandle data, int set, int points) {
  if (!ovch::ValidDataSet(data, set) || points < 0) return 0;
  try {
    ovch::ResizePoints(data, set, points);
  } catch (const std::exception&) {
    return 0;
  }
  return 1;
}

double XrtDataGetHole(XrtDataHandle data) { return data ? data->hole : -99; }

// Only the marker changes. Places already filled with the old hole value keep it and then count as
// ordinary numbers, so the hole belongs before the sizing and filling of the data.
int XrtDataSetHole(XrtDataHandle data, double hole) {
  if (!data) return 0;
  data->hole = hole;
  return 1;
}

// A point outside the array reads as the hole value, while a null handle or a wrong set reads as
// 0. Even with shared x values the set must exist.
float XrtDataGetXElement(XrtDataHandle data, int set, int point) {
  if (!ovch::ValidDataSet(data, set)) return 0;
  const std::vector<float>& xs = ovch::XValues(data, set);
  return point >= 0 && point < static_cast<int>(xs.size()) ? xs[static_cast<size_t>(point)] : static_cast<float>(data->hole);
}

float XrtDataGetYElement(XrtDataHandle data, int set, int point) {
  if (!ovch::ValidDataSet(data, set)) return 0;
  const std::vector<float>& ys = data->y[static_cast<size_t>(set)];
  return point >= 0 && point < static_cast<int>(ys.size()) ? ys[static_cast<size_t>(point)] : static_cast<float>(data->hole);
}

// Only the x array grows here; the set's point count follows y and stays the same. Setting point
// 12 of 10 values makes 13, with holes at 10 and 11. INT_MAX is refused because point + 1 must
// still fit an int.
int XrtDataSetXElement(XrtDataHandle data, int set, int point, double value) {
  if (!ovch::ValidDataSet(data, set) || point < 0 || point == INT_MAX) return 0;
  std::vector<float>& xs = ovch::XValues(data, set);
  if (point >= static_cast<int>(xs.size())) xs.resize(static_cast<size_t>(point) + 1, static_cast<float>(data->hole));
  xs[static_cast<size_t>(point)] = static_cast<float>(value);
  return 1;
}

int XrtDataSetYElement(XrtDataHandle data, int set, int point, double value) {
  if (!ovch::ValidDataSet(data, set) || point < 0 || point == INT_MAX) return 0;
  // Growing through ResizePoints extends the x values along with y, so the new point has an x
  // place, a hole until it is set.
  if (point >= XrtDataGetNPoints(data, set)) ovch::ResizePoints(data, set, point + 1);
  data->y[static_cast<size_t>(set)][static_cast<size_t>(point)] = static_cast<float>(value);
  return 1;
}

// The pointer leads into the data object's own storage and is good only until a call resizes that
// array or destroys the object. With type 1 it is the same array for each set.
float* XrtDataGetXData(XrtDataHandle data, int set) {
  return ovch::ValidDataSet(data, set) ? ovch::XValues(data, set).data() : nullptr;
}

float* XrtDataGetYData(XrtDataHandle data, int set) {
  return ovch::ValidDataSet(data, set) ? data->y[static_cast<size_t>(set)].data() : nullptr;
}

// The arrays handed out stay the data object's own; nothing to release.
void XrtDataRelease(XrtDataHandle) {}

int XrtDataSetXData(XrtDataHandle data, int set, const float* values, int count, int offset) {
  // The last test keeps offset + count within an int before the sum is formed below.
  if (!ovch::ValidDataSet(data, set) || !values || count < 0 || offset < 0 || count > INT_MAX - offset) return 0;
  std::vector<float>& xs = ovch::XValues(data, set);
  if (static_cast<int>(xs.size()) < offset + count) xs.resize(static_cast<size_t>(offset + count), static_cast<float>(data->hole));
  std::copy(values, values + count, xs.begin() + offset);
  // The set gets as many points as the x values reach: offset 5 and count 10 on an empty set make
  // 15 points, all holes in y, with x holes in the first 5 places.
  if (XrtDataGetNPoints(data, set) < offset + count) ovch::ResizePoints(data, set, offset + count);
  return 1;
}

// Values must not point into the array being filled, since growing it may move its storage before
// the copy. Points outside offset .. offset + count - 1 keep their values, and a gap before offset
// is filled with holes.
int XrtDataSetYData(XrtDataHandle data, int set, const float* values, int count, int offset) {
  if (!ovch::ValidDataSet(data, set) || !values || count < 0 || offset < 0 || count > INT_MAX - offset) return 0;
  if (XrtDataGetNPoints(data, set) < offset + count) ovch::ResizePoints(data, set, offset + count);
  std::copy(values, values + count, data->y[static_cast<size_t>(set)].begin() + offset);
  return 1;
}

int XrtDataGetDisplay(XrtDataHandle data, int set) {
  return ovch::ValidDataSet(data, set) ? data->display[static_cast<size_t>(set)] : 0;
}

int XrtDataSetDisplay(XrtDataHandle data, int set, int display) {
  if (!ovch::ValidDataSet(data, set) || (display != 1 && display != 2)) return 0;
  data->display[static_cast<size_t>(set)] = display;
  return 1;
}

XrtDataStyle* XrtGetNthDataStyle(int chart, int n) {
  Chart2DControl* c = FindChart2D(chart);
  return c ? c->Style(1, n) : nullptr;
}

XrtDataStyle* XrtGetNthDataStyle2(int chart, int n) {
  Chart2DControl* c = FindChart2D(chart);
  return c ? c->Style(2, n) : nullptr;
}

namespace {
int SetNthStyle(int chart, int group, int n, const XrtDataStyle* style) {
  Chart2DControl* c = FindChart2D(chart);
  if (!c || !style || n < 0 || n > 100000) return 0;
  c->SetStyle(group, n, *style);
  // The log line bears the name of the public function that was called, so group 2 puts a 2
  // directly behind the name.
  c->Record("XrtSetNthDataStyle" + std::string(group == 2 ? "2 " : " ") + std::to_string(n) + " lpat=" +
            std::to_string(style->lpat) + " color=" + std::to_string(style->color) + " point=" +
            std::to_string(style->point) + " pcolor=" + std::to_string(style->pcolor) + " psize=" +
            std::to_string(style->psize));
  c->Redraw();
  return 1;
}

// Works on a copy of the labels and stores it back whole; the labels behind the removed one move
// down by one index. An index outside the list changes and logs nothing.
int DeleteSetLabel(int chart, int group, int index) {
  Chart2DControl* c = FindChart2D(chart);
  if (!c) return 0;
  std::vector<std::string> labels = c->SetLabels(group);
  if (index < 0 || index >= static_cast<int>(labels.size())) return 0;
  labels.erase(labels.begin() + index);
  c->StoreSetLabels(group, labels);
  c->Record("XrtDeleteSetLabel" + std::string(group == 2 ? "2 " : " ") + std::to_string(index));
  c->Redraw();
  return 1;
}
}  // namespace

int XrtSetNthDataStyle(int chart, int n, const XrtDataStyle* style) { return SetNthStyle(chart, 1, n, style); }
int XrtSetNthDataStyle2(int chart, int n, const XrtDataStyle* style) { return SetNthStyle(chart, 2, n, style); }

int XrtRemoveNthDataStyle(int chart, int n, int group) {
  Chart2DControl* c = FindChart2D(chart);
  if (!c) return 0;
  c->Record("XrtRemoveNthDataStyle " + std::to_string(n) + " " + std::to_string(group));
  return c->RemoveStyle(group, n) ? 1 : 0;
}

int XrtInsertSetLabel(int chart, int index, const char* text) {
  Chart2DControl* c = FindChart2D(chart);
  if (!c || index < 0) return 0;
  std::vector<std::string> labels = c->SetLabels(1);
  // An index past the end is filled up with empty labels first: inserting at 4 into two labels
  // gives five, with 2 and 3 empty. Labels from index on move up by one, unlike in
  // XrtSetNthSetLabel, which replaces.
  if (index > static_cast<int>(labels.size())) labels.resize(static_cast<size_t>(index));
  labels.insert(labels.begin() + index, text ? text : "");
  c->StoreSetLabels(1, labels);
  c->Record("XrtInsertSetLabel " + std::to_string(index) + " " + ovch::QuotedArgument(text));
  c->Redraw();
  return 1;
}

int XrtSetNthSetLabel(int chart, int index, const char* text) {
  Chart2DControl* c = FindChart2D(chart);
  if (!c || index < 0) return 0;
  std::vector<std::string> labels = c->SetLabels(1);
  if (index >= static_cast<int>(labels.size())) labels.resize(static_cast<size_t>(index) + 1);
  labels[static_cast<size_t>(index)] = text ? text : "";
  c->StoreSetLabels(1, labels);
  c->Record("XrtSetNthSetLabel " + std::to_string(index) + " " + ovch::QuotedArgument(text));
  c->Redraw();
  return 1;
}

const char* XrtGetNthSetLabel(int chart, int index) {
  Chart2DControl* c = FindChart2D(chart);
  return c ? c->SetLabelText(1, index) : nullptr;
}

int XrtDeleteSetLabel(int chart, int index) { return DeleteSetLabel(chart, 1, index); }
int XrtDeleteSetLabel2(int chart, int index) { return DeleteSetLabel(chart, 2, index); }

int XrtSetValueLabel(int chart, int axis, const XrtValueLabel* label) {
  Chart2DControl* c = FindChart2D(chart);
  if (!c || !label || axis < 0 || axis > 2) return 0;
  // Labels are keyed by their exact axis value: a second text at the same value replaces the
  // first, and a null text removes it. Removing one that is not there still succeeds.
  auto& labels = c->ValueLabels(axis);
  if (label->text) labels[label->value] = label->text;
  else labels.erase(label->value);
  c->Record("XrtSetValueLabel " + std::to_string(axis) + " " + std::to_string(label->value) + " " +
            ovch::QuotedArgument(label->text));
  c->Redraw();
  return 1;
}

int XrtPick(int chart, int group, int x, int y, XrtPickResult* result, int focus) {
  Chart2DControl* c = FindChart2D(chart);
  return c ? c->Pick(group, x, y, result, focus) : 0;
}

int XrtUnpick(int chart, int group, int set, int point, XrtPickResult* result) {
  Chart2DControl* c = FindChart2D(chart);
  return c ? c->Unpick(group, set, point, result) : 0;
}

// For an unknown chart the result record is left unwritten, so the caller has to look at the
// returned region before using it.
int XrtMap(int chart, int group, int x, int y, XrtMapResult* result) {
  Chart2DControl* c = FindChart2D(chart);
  return c ? c->Map(group, x, y, result) : XRT_REGION_NONE;
}

int XrtUnmap(int chart, int group, double x, double y, XrtMapResult* result) {
  Chart2DControl* c = FindChart2D(chart);
  return c ? c->Unmap(group, x, y, result) : XRT_REGION_NONE;
}

int XrtAddAlarmZone(int chart, const char* name) {
  Chart2DControl* c = FindChart2D(chart);
  if (!c || !name || !*name) return 0;
  // Zones are looked up by name, so a name already taken is refused here and in
  // XrtRenameAlarmZone.
  for (const auto& zone : c->Zones())
    if (zone->name == name) return 0;
  auto zone = std::make_unique<ovch::AlarmZone2D>();
  zone->name = name;
  zone->record.visible = 1;
  zone->record.line_color = 0x0000FF;
  zone->record.fill_color = 0xC0C0FF;
  zone->record.fill_pattern = 2;
  // The record's name points into the zone's own string. Each zone is allocated separately, so
  // neither this pointer nor a record handed out by XrtGetAlarmZone moves when the list grows.
  zone->record.name = zone->name.data();
  c->Zones().push_back(std::move(zone));
  c->Record("XrtAddAlarmZone " + ovch::QuotedArgument(name));
  c->Redraw();
  return 1;
}

// The record stays the chart's own and is valid until the zone or the chart is removed. Its
// address is also what XrtRenameAlarmZone uses to recognise the zone.
XrtAlarmZone* XrtGetAlarmZone(int chart, const char* name) {
  Chart2DControl* c = FindChart2D(chart);
  if (!c || !name) return nullptr;
  for (const auto& zone : c->Zones())
    if (zone->name == name) return &zone->record;
  return nullptr;
}

int XrtRemoveAlarmZone(int chart, const char* name) {
  Chart2DControl* c = FindChart2D(chart);
  if (!c || !name) return 0;
  auto& zones = c->Zones();
  for (auto it = zones.begin(); it != zones.end(); ++it) {
    if ((*it)->name != name) continue;
    // Erasing invalidates the iterator, so the function returns from inside the loop instead of
    // going on.
    zones.erase(it);
    c->Record("XrtRemoveAlarmZone " + ovch::QuotedArgument(name));
    c->Redraw();
    return 1;
  }
  return 0;
}

int XrtRenameAlarmZone(int chart, XrtAlarmZone* zone, const char* name) {
  Chart2DControl* c = FindChart2D(chart);
  if (!c || !zone || !name || !*name) return 0;
  ovch::AlarmZone2D* target = nullptr;
  for (const auto& z : c->Zones()) {
    // A name held by another zone is refused, but giving a zone its present name again succeeds.
    // The pointer passed in is only compared, never read, so one that matches no zone of this
    // chart simply fails.
    if (z->name == name && &z->record != zone) return 0;
    if (&z->record == zone) target = z.get();
  }
  if (!target) return 0;
  target->name = name;
  // Assigning the new text may move the string's storage, so the record's pointer has to be taken
  // again.
  target->record.name = target->name.data();
  c->Record("XrtRenameAlarmZone " + ovch::QuotedArgument(name));
  return 1;
}

long long XrtValueToTime(int chart, double value) {
  Chart2DControl* c = FindChart2D(chart);
  if (!c) return 0;
  // The value counts units from the base time in 2560, and the result is rounded to whole seconds.
  // With unit 4, a value of 1.5 lies 129600 seconds after the base.
  const double seconds = value * ovch::TimeUnitSeconds(c->Values().GetInt(20480));
  return c->Values().GetInt64(2560) + static_cast<long long>(std::llround(seconds));
}

double XrtTimeToValue(int chart, int32_t low, int32_t high) {
  Chart2DControl* c = FindChart2D(chart);
  if (!c) return 0;
  // The low half goes through uint32_t so that a negative int is not sign-extended over the high
  // half: low -1 with high 0 means 4294967295.
  const long long time = static_cast<long long>((static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) |
                                                static_cast<uint32_t>(low));
  // The inverse of XrtValueToTime: 129600 seconds after the base gives 1.5 with unit 4. A time
  // before the base gives a negative value.
  return static_cast<double>(time - c->Values().GetInt64(2560)) / ovch::TimeUnitSeconds(c->Values().GetInt(20480));
}

}  // extern "C"
