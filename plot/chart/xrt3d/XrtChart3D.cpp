/*
 * Implements the chart, its titles, its legend and its actions over one window of the 3D control.
 * The chart makes its parts on first request and owns them; each gets the control's handle and
 * covers its own set of property numbers. Settings mostly live in the control, and the code here
 * translates between its numbering and the model's. Since the parts depend on the handle, the
 * destructor releases them before destroying the control. Requests for parts that a 3D chart does
 * not have throw.
 */
#include "plot/chart/xrt3d/XrtChart3D.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "plot/chart/ChartMessages.h"
#include "plot/chart/TextLists.h"
#include "plot/chart/xrt3d/Xrt3DFont.h"
#include "plot/chart/xrt3d/Xrt3dValues.h"
#include "plot/chart/xrt3d/XrtChart3DArea.h"
#include "plot/chart/xrt3d/XrtChart3DGroup.h"
#include "plot/chart/xrt3d/XrtChart3DLabel.h"
#include "plot/plots/PlotExceptions.h"
#include "platform/charts/ch3d/Xrt3d.h"
#include "platform/win/ModuleResources.h"
#include "platform/win/Resources.h"
#include "platform/window/CWnd.h"
#include "utilities/Exception.h"

namespace {

const OvStringResource kXrt3DStrings[] = {
    {12638, "Chart 2D Area is not supported by this chart type."},
    {12639, "Chart Region does not have a title."},
};
const OvStringResourceRegistrar kRegisterXrt3DStrings(kXrt3DStrings, sizeof kXrt3DStrings / sizeof kXrt3DStrings[0]);

// An id with no registered text throws with an empty message. Being noreturn lets GetChart2DArea
// end without a return statement.
[[noreturn]] void ThrowString3D(unsigned id) {
  const char* text = OvFindStringResource(id);
  throw Exception(CString(text ? text : ""));
}

// The model's picture formats 0 (bitmap) and 2 (enhanced metafile) against
// the control's; any other is the control's Windows-metafile form.
int ControlFormat3D(int format) { return format == 0 ? 1 : format == 2 ? 3 : 4; }

// The two tables below fill these fields by position, so a field added or moved here must be added
// or moved in both. Width comes before height although its number is the higher one: 1035 and 1034
// for the header.
struct Title3DIds {
  int adjust, borderType, borderWidth, background, foreground, layout, image, x, y, width, height, lines;
};
// The header reads its top from 3077, its own y property.
constexpr Title3DIds kHeader3DIds{16385, 17923, 1033, 519, 520, 20482, 5378, 3076, 3077, 1035, 1034, 3841};
constexpr Title3DIds kFooter3DIds{16384, 17921, 1027, 514, 515, 20483, 5379, 3072, 3073, 1029, 1028, 3840};
// Every kind other than 3 gets the footer's numbers, so callers must deal with kind 2 before
// asking.
const Title3DIds& Ids3DOf(int kind) { return kind == 3 ? kHeader3DIds : kFooter3DIds; }

}  // namespace

// ---- actions ------------------------------------------------------------------------

void XrtChart3DActions::SetDefault() {
  Xrt3dSetAction(m_chart, 513, 0, 0, 1);
  Xrt3dSetAction(m_chart, 512, 1, 0, 4);
  Xrt3dSetAction(m_chart, 514, 0, 0, 2);
  m_default = true;
}

// Without a chart handle just the flag is cleared.
void XrtChart3DActions::RemoveAll() {
  if (m_chart) Xrt3dRemoveAllActions(m_chart);
  m_default = false;
}

// ---- titles ---------------------------------------------------------------------------

Xrt3DTitle::Xrt3DTitle(int chart, int kind) : m_chart(chart), m_kind(kind) {
  if (kind != 2 && kind != 3 && kind != 4) ThrowString3D(12639);
  if (kind == 2) return;
  // Made at once, unlike font and interior, so a null m_border later stands for kind 2 in
  // GetBorder.
  m_border = std::make_unique<Xrt3DBorder>(chart, Ids3DOf(kind).borderType, Ids3DOf(kind).borderWidth);
}
Xrt3DTitle::~Xrt3DTitle() = default;

// The control gives position and size, which become edges: x 10 and width 200 give right 210. Kind
// 2 yields an empty rectangle, and a null out is returned as it is.
RECT* Xrt3DTitle::GetRect(RECT* out) {
  if (!out) return out;
  *out = RECT{0, 0, 0, 0};
  if (m_kind == 2) return out;
  const Title3DIds& ids = Ids3DOf(m_kind);
  int x = 0, y = 0, width = 0, height = 0;
  Xrt3dGetValues(m_chart, ids.x, &x, ids.y, &y, ids.width, &width, ids.height, &height, 0);
  *out = RECT{x, y, x + width, y + height};
  return out;
}

void Xrt3DTitle::WriteLines(const char* text) {
  if (m_kind == 2) return;
  char** lines = SplitLines(text);
  Xrt3dSetValues(m_chart, Ids3DOf(m_kind).lines, lines, 0);
  // The split lines belong to this method and are released once the control has been given them.
  FreeLines(lines);
}

// The title is hidden by sending empty text. m_text keeps the real text, so showing the title
// again can write it back.
void Xrt3DTitle::SetVisible(bool visible) {
  if (visible == m_visible) return;
  m_visible = visible;
  WriteLines(visible ? static_cast<const char*>(m_text) : "");
}

void Xrt3DTitle::SetText(const char* text) {
  m_text = text ? text : "";
  // Text set while the title is hidden is only stored, and reaches the control when
  // SetVisible(true) runs.
  if (m_visible) WriteLines(m_text);
}

// The model's 0, 1 and 2 are the control's 1, 2 and 3. An unknown value reads as 0, and
// SetTextAdjust writes an unknown one as 1.
int Xrt3DTitle::GetTextAdjust() const {
  if (m_kind == 2) return 0;
  const int control = xrt3d::GetInt(m_chart, Ids3DOf(m_kind).adjust);
  return control == 1 ? 0 : control == 2 ? 1 : control == 3 ? 2 : 0;
}
void Xrt3DTitle::SetTextAdjust(int adjust) {
  if (m_kind == 2) return;
  xrt3d::SetInt(m_chart, Ids3DOf(m_kind).adjust, adjust == 1 ? 2 : adjust == 2 ? 3 : 1);
}

Border& Xrt3DTitle::GetBorder() {
  if (!m_border) return DummyTitle::GetBorder();
  return *m_border;
}
Font& Xrt3DTitle::GetFont() {
  if (m_kind == 2) return DummyTitle::GetFont();
  // 2049 is the header's font property and 2048 the footer's.
  if (!m_font) m_font = std::make_unique<Xrt3DFont>(m_chart, m_kind == 3 ? 2049 : 2048);
  return *m_font;
}

Interior& Xrt3DTitle::GetInterior() {
  if (m_kind == 2) return DummyTitle::GetInterior();
  if (!m_interior) {
    const Title3DIds& ids = Ids3DOf(m_kind);
    m_interior = std::make_unique<Xrt3DInterior>(m_chart, ids.background, ids.foreground, ids.layout, ids.image);
  }
  return *m_interior;
}

void Xrt3DTitle::CopyFrom(const Title& other) { chartlayer::CopyTitleLook(*this, other); }

// ---- legend -----------------------------------------------------------------------------

XrtChart3DLegend::XrtChart3DLegend(int chart) : m_chart(chart) {}
XrtChart3DLegend::~XrtChart3DLegend() = default;

RECT* XrtChart3DLegend::GetRect(RECT* out) {
  if (!out) return out;
  int x = 0, y = 0, width = 0, height = 0;
  // Here too the higher number, 1038, is the width and 1037 the height.
  Xrt3dGetValues(m_chart, 3078, &x, 3079, &y, 1038, &width, 1037, &height, 0);
  *out = RECT{x, y, x + width, y + height};
  return out;
}
bool XrtChart3DLegend::IsVisible() { return xrt3d::GetBool(m_chart, 263); }
void XrtChart3DLegend::SetVisible(bool visible) { xrt3d::SetBool(m_chart, 263, visible); }
Border& XrtChart3DLegend::GetBorder() {
  if (!m_border) m_border = std::make_unique<Xrt3DBorder>(m_chart, 17924, 1036);
  return *m_border;
}
Interior& XrtChart3DLegend::GetInterior() {
  if (!m_interior) m_interior = std::make_unique<Xrt3DInterior>(m_chart, 521, 522, 20484, 5380);
  return *m_interior;
}
Font& XrtChart3DLegend::GetFont() {
  if (!m_font) m_font = std::make_unique<Xrt3DFont>(m_chart, 2050);
  return *m_font;
}
// The control's 1 is the model's 0 and anything else reads as 1. Writing sends 2 for any non-zero
// orientation.
int XrtChart3DLegend::GetOrientation() const { return xrt3d::GetInt(m_chart, 16640) == 1 ? 0 : 1; }
void XrtChart3DLegend::SetOrientation(int orientation) { xrt3d::SetInt(m_chart, 16640, orientation ? 2 : 1); }
CString XrtChart3DLegend::GetTitle() const {
  const char* text = nullptr;
  Xrt3dGetValues(m_chart, 3595, &text, 0);
  // The text is copied into the result, so callers do not hold a pointer from the control; a null
  // pointer gives an empty title.
  return CString(text ? text : "");
}
void XrtChart3DLegend::SetTitle(const char* title) { Xrt3dSetValues(m_chart, 3595, title ? title : "", 0); }
void XrtChart3DLegend::SetLocation(const POINT& p) { Xrt3dSetValues(m_chart, 3078, p.x, 3079, p.y, 0); }
void XrtChart3DLegend::SetTop(int y) { xrt3d::SetInt(m_chart, 3079, y); }
void XrtChart3DLegend::SetLeft(int x) { xrt3d::SetInt(m_chart, 3078, x); }
// A null list and a list holding just its closing null both count as having no texts, the same
// test GetLevelTexts uses before falling back to numbers.
bool XrtChart3DLegend::HasLevelTexts() const {
  char** list = nullptr;
  Xrt3dGetValues(m_chart, 3842, &list, 0);
  return list != nullptr && list[0] != nullptr;
}
void XrtChart3DLegend::ClearLevelTexts() {
  char* end[2] = {nullptr, nullptr};
  Xrt3dSetValues(m_chart, 3842, end, 0);
}
// The base class keeps all the texts, while the control gets them without the first: {"p", "low",
// "high"} arrives there as "low" and "high".
void XrtChart3DLegend::SetLevelTexts(const std::vector<CString>& texts) {
  DummyLegend::SetLevelTexts(texts);
  char** list = MakeTextList(texts);
  // The control shows every text it is given: the placeholder stays here.
  Xrt3dSetValues(m_chart, 3842, list ? list + 1 : nullptr, 0);
  // Needs the pointer MakeTextList returned, not the one moved past the placeholder.
  FreeTextList(list);
}
namespace {
// Model anchors 1..8 (North .. Southeast) and the control's values.
constexpr int kLegendAnchors[][2] = {{1, 16}, {2, 32}, {3, 1}, {4, 2}, {5, 18}, {6, 17}, {7, 34}, {8, 33}};
}  // namespace

// Looks the control's value up in the second column; one that is not in the table reads as 1,
// North. The corner values are sums of two sides, as in 33 for Southeast, which is South 32 plus
// 1.
int XrtChart3DLegend::GetAnchor() const {
  const int control = xrt3d::GetInt(m_chart, 16896);
  for (const auto& pair : kLegendAnchors)
    if (pair[1] == control) return pair[0];
  return 1;
}

void XrtChart3DLegend::SetAnchor(int anchor) {
  // An anchor outside 1..8 keeps this start value and is placed North, matching what GetAnchor
  // returns for unknown values.
  int control = 16;
  for (const auto& pair : kLegendAnchors)
    if (pair[0] == anchor) control = pair[1];
  xrt3d::SetInt(m_chart, 16896, control);
}

// Prefers the texts set in the control. Without any it builds them from the level table, and with
// no table either, out stays empty.
void XrtChart3DLegend::GetLevelTexts(std::vector<CString>& out) const {
  out.clear();
  char** list = nullptr;
  Xrt3dGetValues(m_chart, 3842, &list, 0);
  if (list != nullptr && list[0] != nullptr) {
    for (char** text = list; *text != nullptr; ++text) out.emplace_back(*text);
    return;
  }
  Xrt3dDistnTable* table = Xrt3dGetDistnTable(m_chart);
  if (!table) return;
  // The table's own size and the level count 2816 are read separately; taking the smaller keeps
  // the loop inside the table.
  const int count = std::min(table->nlevels, xrt3d::GetInt(m_chart, 2816));
  for (int i = 0; i < count && table->levels; ++i) {
    CString text;
    // %g drops trailing zeros and turns to exponents for large values: 0.5 gives "0.5" and 1000000
    // gives "1e+06".
    text.Format("%g", table->levels[i]);
    out.push_back(text);
  }
  Xrt3dFreeDistnTable(table);
}

// The control stores 2 for the whole range and 1 otherwise, so this cannot go through the yes/no
// helpers, which write 1 and 0.
void XrtChart3DLegend::SetDistribRangeAll(bool all) { xrt3d::SetInt(m_chart, 20736, all ? 2 : 1); }
bool XrtChart3DLegend::IsDistribRangeAll() const { return xrt3d::GetInt(m_chart, 20736) == 2; }

// ---- chart ------------------------------------------------------------------------------

XrtChart3D::XrtChart3D(CWnd* parent, const CRect& rect, unsigned int id, unsigned long style) : m_id(id) {
  // Cleared first so that an error left by an earlier call is not reported as the reason below.
  errno = 0;
  m_handle = Xrt3dCreateWindow("", rect.left, rect.top, rect.right, rect.bottom,
                               parent ? parent->GetSafeHwnd() : nullptr, AfxGetInstanceHandle());
  if (m_handle == 0) {
    std::string reason = errno != 0 ? std::strerror(errno) : "the chart control refused the window";
    if (reason.size() > 200) reason.resize(200);
    CString message;
    message.Format("Failed to create plot window: %s", reason.c_str());
    // Throwing from the constructor means the destructor does not run, so nothing tries to destroy
    // a handle of 0.
    throw Exception(message);
  }
  // The style bits are added to those the window already has; none are removed.
  if (CWnd* window = CWnd::FromHandle(Xrt3dGetWindow(m_handle))) window->ModifyStyle(0, static_cast<DWORD>(style));
}

XrtChart3D::~XrtChart3D() {
  // Nothing is sent while the chart goes away.
  m_update = false;
  // Group() makes the group if it does not exist yet, so even a chart that never used one creates
  // it here.
  Group().SetUpdate(false);
  xrt3d::SetInt(m_handle, 264, 0);
  m_actions.reset();
  m_border.reset();
  m_area.reset();
  m_interior.reset();
  m_header.reset();
  m_footer.reset();
  m_group.reset();
  m_labels.reset();
  m_legend.reset();
  // Comes last because the parts released above were given this handle.
  Xrt3dDestroy(m_handle);
}

// These are client coordinates, so left and top are 0 and right and bottom are the size. Without a
// window the rectangle stays empty.
RECT* XrtChart3D::GetRect(RECT* out) {
  if (!out) return out;
  *out = RECT{0, 0, 0, 0};
  if (CWnd* window = CWnd::FromHandle(Xrt3dGetWindow(m_handle))) window->GetClientRect(out);
  return out;
}
bool XrtChart3D::IsVisible() {
  CWnd* window = CWnd::FromHandle(Xrt3dGetWindow(m_handle));
  return window && window->IsWindowVisible();
}
void XrtChart3D::SetVisible(bool visible) {
  if (CWnd* window = CWnd::FromHandle(Xrt3dGetWindow(m_handle))) window->ShowWindow(visible ? SW_SHOW : SW_HIDE);
}
HWND XrtChart3D::GetWindow() { return Xrt3dGetWindow(m_handle); }

// Takes a position relative to the parent for a child window, unlike GetRect. Feeding GetRect's
// result back in would move such a window to the parent's corner.
void XrtChart3D::SetRect(const RECT& rect) {
  if (CWnd* window = CWnd::FromHandle(Xrt3dGetWindow(m_handle))) window->MoveWindow(&rect, TRUE);
}

// Works through the model's interfaces, so the source need not be a 3D chart. Layout, visibility
// and actions are not copied, and the second argument is not used.
void XrtChart3D::CopyFrom(const Chart& other, bool) {
  Chart& from = other.Self();
  GetBorder().CopyFrom(from.GetBorder());
  GetHeader().CopyFrom(from.GetHeader());
  GetFooter().CopyFrom(from.GetFooter());
  GetInterior().CopyFrom(from.GetInterior());
  // For a source of dimension 1 the 3D area, labels and group are not asked for and keep their
  // settings here.
  if (from.GetDimension() != 1) {
    GetChart3DArea().CopyFrom(from.GetChart3DArea());
    GetChart3DLabels().CopyFrom(from.GetChart3DLabels());
  }
  GetLegend().CopyFrom(from.GetLegend());
  if (from.GetDimension() != 1) GetChart3DGroup().CopyFrom(from.GetChart3DGroup());
  SetUseTrueType(from.GetUseTrueType());
}

bool XrtChart3D::CopyToClipboard(int format) { return Xrt3dDrawToClipboard(m_handle, ControlFormat3D(format)) != 0; }
int XrtChart3D::DrawToDC(HDC dc, int format, int x, int y, int width, int height) {
  return Xrt3dDrawToDC(m_handle, dc, ControlFormat3D(format), 4, x, y, width, height);
}

Actions& XrtChart3D::GetActions() {
  if (!m_actions) m_actions = std::make_unique<XrtChart3DActions>(m_handle);
  return *m_actions;
}
Border& XrtChart3D::GetBorder() {
  if (!m_border) m_border = std::make_unique<Xrt3DBorder>(m_handle, 17920, 1026);
  return *m_border;
}
// GetChartArea and GetChart3DArea both return this one object, so changes made through either are
// seen through the other.
XrtChart3DArea& XrtChart3D::Area() {
  if (!m_area) m_area = std::make_unique<XrtChart3DArea>(m_handle);
  return *m_area;
}
ChartArea& XrtChart3D::GetChartArea() { return Area(); }
Chart3DArea& XrtChart3D::GetChart3DArea() { return Area(); }
Chart2DArea& XrtChart3D::GetChart2DArea() { ThrowString3D(12638); }
// This and GetChartLabels throw, so code that handles several chart types has to use the 3D group
// and labels for this one.
ChartGroup& XrtChart3D::GetChartGroup(int) { throw Exception("GetChartGroup is not supported by XrtChart3D"); }
ChartLabels& XrtChart3D::GetChartLabels() { throw RuntimeError("XrtChart3D::GetChartLabels"); }

// The group receives m_update when it is made, so one first requested while repainting is off
// starts that way.
XrtChart3DGroup& XrtChart3D::Group() {
  if (!m_group) m_group = std::make_unique<XrtChart3DGroup>(m_handle, m_update);
  return *m_group;
}
Chart3DGroup& XrtChart3D::GetChart3DGroup() { return Group(); }

Chart3DLabels& XrtChart3D::GetChart3DLabels() {
  if (!m_labels) m_labels = std::make_unique<XrtChart3DLabels>(m_handle);
  return *m_labels;
}
Title& XrtChart3D::GetFooter() {
  if (!m_footer) m_footer = std::make_unique<Xrt3DTitle>(m_handle, 4);
  return *m_footer;
}
Title& XrtChart3D::GetHeader() {
  if (!m_header) m_header = std::make_unique<Xrt3DTitle>(m_handle, 3);
  return *m_header;
}
Interior& XrtChart3D::GetInterior() {
  // 5376 is the picture file, 20480 its layout.
  if (!m_interior) m_interior = std::make_unique<Xrt3DInterior>(m_handle, 512, 516, 20480, 5376);
  return *m_interior;
}
Chart3DLegend& XrtChart3D::GetChart3DLegend() {
  if (!m_legend) m_legend = std::make_unique<XrtChart3DLegend>(m_handle);
  return *m_legend;
}

void XrtChart3D::GetLayout(RECT* out, bool* defaultX, bool* defaultY, bool* defaultWidth, bool* defaultHeight) const {
  int left = 0, top = 0, width = 0, height = 0, autoX = 0, autoY = 0, autoWidth = 0, autoHeight = 0;
  // Each automatic flag belongs to one part of the rectangle: 4356 to left, 4357 to top, 4355 to
  // width and 4354 to height. The outputs are optional, and null ones are skipped.
  Xrt3dGetValues(m_handle, 3074, &left, 3075, &top, 1032, &width, 1031, &height, 4356, &autoX, 4357, &autoY, 4355,
                 &autoWidth, 4354, &autoHeight, 0);
  if (out) *out = RECT{left, top, left + width, top + height};
  if (defaultX) *defaultX = autoX == 1;
  if (defaultY) *defaultY = autoY == 1;
  if (defaultWidth) *defaultWidth = autoWidth == 1;
  if (defaultHeight) *defaultHeight = autoHeight == 1;
}

// Each part is sent either as its automatic flag or as a number, and rect is ignored for the
// automatic ones. With {10, 20, 210, 120} and only defaultX set, 4356 becomes 1, top 20, width 200
// and height 100.
void XrtChart3D::SetLayout(const RECT& rect, bool defaultX, bool defaultY, bool defaultWidth, bool defaultHeight) {
  if (defaultX) xrt3d::SetInt(m_handle, 4356, 1);
  else xrt3d::SetInt(m_handle, 3074, rect.left);
  if (defaultY) xrt3d::SetInt(m_handle, 4357, 1);
  else xrt3d::SetInt(m_handle, 3075, rect.top);
  if (defaultWidth) xrt3d::SetInt(m_handle, 4355, 1);
  else xrt3d::SetInt(m_handle, 1032, rect.right - rect.left);
  if (defaultHeight) xrt3d::SetInt(m_handle, 4354, 1);
  else xrt3d::SetInt(m_handle, 1031, rect.bottom - rect.top);
}

void XrtChart3D::Print() { Xrt3dPrint(m_handle, 3, 4, 0, 0, 0, 0); }
void XrtChart3D::Redraw() { Xrt3dForceRedraw(m_handle); }

// The extension decides the format. It is looked for anywhere in the path, case-sensitively and in
// the order listed here, so "a.PNG" matches nothing and returns false without writing.
bool XrtChart3D::SaveImage(const char* path) {
  if (!path) return false;
  const std::string name(path);
  // The JPEG and PNG calls succeed only with 1, whereas Xrt3dDrawToFile below reports success with
  // any non-zero value.
  if (name.find(".jpg") != std::string::npos) return Xrt3dSaveImageAsJpeg(m_handle, path, 75, 0, 1, 1) == 1;
  if (name.find(".png") != std::string::npos) return Xrt3dSaveImageAsPng(m_handle, path, 1) == 1;
  static const struct {
    const char* extension;
    int format;
  } kFormats[] = {{".wmf", 3}, {".emf", 4}, {".svg", 6}, {".bmp", 1}};
  for (const auto& f : kFormats)
    if (name.find(f.extension) != std::string::npos) return Xrt3dDrawToFile(m_handle, path, f.format) != 0;
  return false;
}

void XrtChart3D::SetRepaint(bool repaint) {
  // Set before Group(), which may make the group in this very call and hands it this flag. The
  // flag, the group and the control's switch 264 are changed together so that they agree.
  m_update = repaint;
  Group().SetUpdate(repaint);
  xrt3d::SetInt(m_handle, 264, repaint ? 1 : 0);
}

bool XrtChart3D::GetUseTrueType() const { return xrt3d::GetBool(m_handle, 277); }
void XrtChart3D::SetUseTrueType(bool use) { xrt3d::SetBool(m_handle, 277, use); }
