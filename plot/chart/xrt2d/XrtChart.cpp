/*
 * Maps the chart model's calls onto numbered properties of one window of the 2D chart control.
 * Settings live mainly in the control: getters read them back through the xrt helpers and setters
 * write them, with small tables where the two sides number a choice differently. Kept here instead
 * are title text and visibility, the repaint flag, the axis proportions and the note that default
 * actions are set. The parts hold the chart's integer handle, so they have to be gone before that
 * handle is destroyed. Copying runs part by part through the model interfaces, not through control
 * properties of the source.
 */
#include "plot/chart/xrt2d/XrtChart.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

#include "plot/chart/ChartMessages.h"
#include "plot/chart/TextLists.h"
#include "plot/chart/xrt2d/XrtAlarmZones.h"
#include "plot/chart/xrt2d/XrtAxis.h"
#include "plot/chart/xrt2d/XrtChartGroup.h"
#include "plot/chart/xrt2d/XrtFont.h"
#include "plot/plots/PlotExceptions.h"
#include "plot/chart/xrt2d/XrtMarker.h"
#include "plot/chart/xrt2d/XrtProperties.h"
#include "platform/win/ModuleResources.h"
#include "platform/win/Resources.h"
#include "platform/window/CWnd.h"
#include "utilities/Exception.h"

namespace {

// Messages for the exceptions raised below, looked up by number.
const OvStringResource kXrtStrings[] = {
    {12640, "Not a 3D chart"},       {12641, "Wrong indexing of chart groups"},
    {12642, "Not a 3D chart"},       {12643, "Not a 3D Chart"},
    {12644, "Chart Region does not have a title."}, {12645, "Not supported by this chart type"},
};
// Runs during static initialization. The count is computed from the array, so a new row needs no
// second change.
const OvStringResourceRegistrar kRegisterXrtStrings(kXrtStrings, sizeof kXrtStrings / sizeof kXrtStrings[0]);

// Throws the registered text as an Exception; an id without text gives an empty message, so no
// CString is built from null. Being noreturn lets the 3D getters, which return references, end in
// this call.
[[noreturn]] void ThrowString(unsigned id) {
  const char* text = OvFindStringResource(id);
  throw Exception(CString(text ? text : ""));
}

using xrt::EnumPair;
// Each pair is the model's value, then the control's. The sides agree on 0 to 2 and 7 to 9 but not
// between: model 3 is written as 6, and 6 reads back as 3. No control value appears twice, so a
// listed type survives the round trip.
constexpr EnumPair kBorderTypes[] = {{0, 0}, {1, 1}, {2, 2}, {3, 6}, {4, 5}, {5, 3}, {6, 4}, {7, 7}, {8, 8}, {9, 9}};
constexpr EnumPair kAdjusts[] = {{0, 1}, {1, 2}, {2, 3}};
// Used for reading only. It has no entry for 256, so that control value falls back to anchor 0.
constexpr EnumPair kAnchors[] = {{1, 16}, {2, 32}, {3, 1}, {4, 2}, {5, 18}, {6, 17}, {7, 34}, {8, 33}, {10, 0}};
// Used for writing, with two more rows than kAnchors: models 0 and 9 both become 256 and so read
// back as 0, while 5 goes out as 18 and returns as 5.
constexpr EnumPair kAnchorsWrite[] = {{0, 256}, {1, 16}, {2, 32}, {3, 1}, {4, 2}, {5, 18}, {6, 17},
                                      {7, 34},  {8, 33}, {9, 256}, {10, 0}};

}  // namespace

// ---- borders, images, interiors ------------------------------------------------------

void Xrt2DBorder::CopyFrom(const Border& other) {
  // Copies in the model's numbering, so the source can be any Border, whatever numbers its own
  // control uses.
  SetBorderType(other.GetBorderType());
  SetBorderWidth(other.GetBorderWidth());
}
int Xrt2DBorder::GetBorderType() const { return xrt::ToModel(kBorderTypes, xrt::GetInt(m_chart, m_type), 0); }
int Xrt2DBorder::GetBorderWidth() const { return xrt::GetInt(m_chart, m_width); }
void Xrt2DBorder::SetBorderType(int type) { xrt::SetInt(m_chart, m_type, xrt::ToControl(kBorderTypes, type, 0)); }
void Xrt2DBorder::SetBorderWidth(int width) { xrt::SetInt(m_chart, m_width, width); }

void Xrt2DImage::SetFile(const char* path) { xrt::SetText(m_chart, m_image, path); }
int Xrt2DImage::GetLayout() {
  // The control counts layouts from 1 to 7 and the model from 0 to 6, so control 3 is layout 2.
  // Anything outside 1 to 7 reads as 0.
  const int control = xrt::GetInt(m_chart, m_layout);
  return control >= 1 && control <= 7 ? control - 1 : 0;
}
// The reverse shift: layout 6 is written as 7, and an out-of-range layout such as 9 is written as
// 1, the control's number for layout 0.
void Xrt2DImage::SetLayout(int layout) { xrt::SetInt(m_chart, m_layout, layout >= 0 && layout <= 6 ? layout + 1 : 1); }

void XrtInterior::CopyFrom(const Interior& other) {
  // Only the two colors are carried over; the image file and layout of this interior stay as they
  // are.
  SetBackgroundColor(other.GetBackgroundColor());
  SetForegroundColor(other.GetForegroundColor());
}
COLORREF XrtInterior::GetBackgroundColor() const { return static_cast<COLORREF>(xrt::GetInt(m_chart, m_background)); }
COLORREF XrtInterior::GetForegroundColor() const { return static_cast<COLORREF>(xrt::GetInt(m_chart, m_foreground)); }
// The closing 0 ends the list of property and value pairs.
void XrtInterior::SetBackgroundColor(COLORREF color) { XrtSetValues(m_chart, m_background, color, 0); }
void XrtInterior::SetForegroundColor(COLORREF color) { XrtSetValues(m_chart, m_foreground, color, 0); }

// ---- titles ---------------------------------------------------------------------------

namespace {
// The property ids one title needs. The tables are filled by position with plain ints, so their
// order has to follow this declaration.
struct TitleIds {
  int adjust, borderType, borderWidth, background, foreground, layout, image, font, x, y, width, height, lines;
};
constexpr TitleIds kHeaderIds{16384, 17665, 1545, 516, 517, 22018, 4100, 2049, 2818, 2821, 1538, 1539, 3332};
constexpr TitleIds kFooterIds{16385, 17666, 1546, 518, 519, 22019, 4098, 2050, 2820, 2821, 1540, 1541, 3333};
// Any kind other than 3 yields the footer's ids, so callers have to deal with kind 2 before
// asking.
const TitleIds& IdsOfTitle(int kind) { return kind == 3 ? kHeaderIds : kFooterIds; }
}  // namespace

// Accepts kinds 2, 3 and 4 and throws for the rest. Kind 2 returns before the border is made, and
// GetBorder relies on that null pointer; font and interior wait for their first use.
XrtTitle::XrtTitle(int chart, int kind) : m_chart(chart), m_kind(kind) {
  if (kind != 2 && kind != 3 && kind != 4) ThrowString(12644);
  if (kind == 2) return;
  const TitleIds& ids = IdsOfTitle(kind);
  m_border = std::make_unique<Xrt2DBorder>(chart, ids.borderType, ids.borderWidth);
}

// Defined here because the header only forward-declares Xrt2DFont, and unique_ptr needs the
// complete type to delete it.
XrtTitle::~XrtTitle() = default;

Font& XrtTitle::GetFont() {
  // Kind 2 has no ids to address, so the base class answers.
  if (m_kind == 2) return DummyTitle::GetFont();
  if (!m_font) m_font = std::make_unique<Xrt2DFont>(m_chart, IdsOfTitle(m_kind).font);
  return *m_font;
}

RECT* XrtTitle::GetRect(RECT* out) {
  if (!out) return out;
  *out = RECT{0, 0, 0, 0};
  // Kind 2 reports the zero rectangle set above.
  if (m_kind == 2) return out;
  const TitleIds& ids = IdsOfTitle(m_kind);
  // The control keeps position and size while RECT wants edges: x 10 and width 200 give a right
  // edge of 210.
  const int x = xrt::GetInt(m_chart, ids.x), y = xrt::GetInt(m_chart, ids.y);
  *out = RECT{x, y, x + xrt::GetInt(m_chart, ids.width), y + xrt::GetInt(m_chart, ids.height)};
  return out;
}

void XrtTitle::WriteLines(const char* text) {
  if (m_kind == 2) return;
  // The array from SplitLines belongs to this function and is released once the control call has
  // returned.
  char** lines = SplitLines(text);
  XrtSetValues(m_chart, IdsOfTitle(m_kind).lines, lines, 0);
  FreeLines(lines);
}

void XrtTitle::SetVisible(bool visible) {
  // m_visible starts out true, so a first SetVisible(true) writes nothing.
  if (visible == m_visible) return;
  m_visible = visible;
  // A title is hidden by giving the control an empty text; m_text keeps the real one for the next
  // time it is shown.
  WriteLines(visible ? static_cast<const char*>(m_text) : "");
}

void XrtTitle::SetText(const char* text) {
  // Stored even while hidden, so a later SetVisible(true) shows the newest text. Null counts as
  // empty.
  m_text = text ? text : "";
  if (m_visible) WriteLines(m_text);
}

int XrtTitle::GetTextAdjust() const {
  return m_kind == 2 ? 0 : xrt::ToModel(kAdjusts, xrt::GetInt(m_chart, IdsOfTitle(m_kind).adjust), 0);
}
void XrtTitle::SetTextAdjust(int adjust) {
  // An adjust missing from the table is written as 1, which reads back as 0.
  if (m_kind != 2) xrt::SetInt(m_chart, IdsOfTitle(m_kind).adjust, xrt::ToControl(kAdjusts, adjust, 1));
}

Border& XrtTitle::GetBorder() {
  // Null only for kind 2, see the constructor.
  if (!m_border) return DummyTitle::GetBorder();
  return *m_border;
}

Interior& XrtTitle::GetInterior() {
  if (m_kind == 2) return DummyTitle::GetInterior();
  if (!m_interior) {
    const TitleIds& ids = IdsOfTitle(m_kind);
    m_interior = std::make_unique<XrtInterior>(m_chart, ids.background, ids.foreground, ids.layout, ids.image);
  }
  return *m_interior;
}

void XrtTitle::CopyFrom(const Title& other) { chartlayer::CopyTitleLook(*this, other); }

// ---- legend ----------------------------------------------------------------------------

XrtLegend::XrtLegend(int chart)
    : m_chart(chart), m_border(chart, 17667, 1548), m_interior(chart, 520, 521, 22020, 4101) {}

XrtLegend::~XrtLegend() = default;

Font& XrtLegend::GetFont() {
  if (!m_font) m_font = std::make_unique<Xrt2DFont>(m_chart, 2051);
  return *m_font;
}

RECT* XrtLegend::GetRect(RECT* out) {
  if (!out) return out;
  const int x = xrt::GetInt(m_chart, 2822), y = xrt::GetInt(m_chart, 2823);
  *out = RECT{x, y, x + xrt::GetInt(m_chart, 1542), y + xrt::GetInt(m_chart, 1543)};
  return out;
}
bool XrtLegend::IsVisible() { return xrt::GetBool(m_chart, 257); }
void XrtLegend::SetVisible(bool visible) { xrt::SetInt(m_chart, 257, visible ? 1 : 0); }
int XrtLegend::GetAnchor() const { return xrt::ToModel(kAnchors, xrt::GetInt(m_chart, 16896), 0); }
// Writes through the wider table; an unlisted anchor also becomes 256 and reads back as 0.
void XrtLegend::SetAnchor(int anchor) { xrt::SetInt(m_chart, 16896, xrt::ToControl(kAnchorsWrite, anchor, 256)); }
// A refusal the copies of the chart model step over (RuntimeError).
Labels& XrtLegend::GetLabels() {
  const char* text = OvFindStringResource(12645);
  throw RuntimeError(CString(text ? text : ""));
}
// Only control value 1 reads as orientation 0. The setter writes 1 for 0 and 2 for everything
// else, so an orientation of 5 reads back as 1.
int XrtLegend::GetOrientation() const { return xrt::GetInt(m_chart, 16640) != 1 ? 1 : 0; }
void XrtLegend::SetOrientation(int orientation) { xrt::SetInt(m_chart, 16640, orientation ? 2 : 1); }
CString XrtLegend::GetTitle() const {
  const char* text = xrt::GetText(m_chart, 3089);
  // A null text from the control becomes an empty string.
  return text ? text : "";
}
void XrtLegend::SetTitle(const char* title) { xrt::SetText(m_chart, 3089, title); }
void XrtLegend::SetLocation(const POINT& topLeft) {
  xrt::SetInt(m_chart, 2822, topLeft.x);
  xrt::SetInt(m_chart, 2823, topLeft.y);
}
void XrtLegend::SetTop(int y) { xrt::SetInt(m_chart, 2823, y); }
void XrtLegend::SetLeft(int x) { xrt::SetInt(m_chart, 2822, x); }

void XrtLegend::CopyFrom(const Legend& other) {
  // The cast is needed because the part getters and IsVisible are not const. Title text and
  // position are not part of the copy.
  Legend& src = const_cast<Legend&>(other);
  GetFont().CopyFrom(src.GetFont());
  GetInterior().CopyFrom(src.GetInterior());
  GetBorder().CopyFrom(src.GetBorder());
  SetVisible(src.IsVisible());
  SetAnchor(other.GetAnchor());
  SetOrientation(other.GetOrientation());
}

// ---- chart area --------------------------------------------------------------------------

XrtChart2DArea::XrtChart2DArea(int chart)
    : m_chart(chart), m_interior(chart, 514, 515, 22017, 4099), m_border(chart, 17668, 1547),
      m_plotInterior(chart, 522, 523, 22021, 4097) {}

XrtChart2DArea::~XrtChart2DArea() = default;

RECT* XrtChart2DArea::GetRect(RECT* out) {
  if (!out) return out;
  const int x = xrt::GetInt(m_chart, 2816), y = xrt::GetInt(m_chart, 2817);
  *out = RECT{x, y, x + xrt::GetInt(m_chart, 1536), y + xrt::GetInt(m_chart, 1537)};
  return out;
}

// Maps model axis ids to slots: 2 goes to slot 1, 5 to slot 2, and every other id, 1 included, to
// slot 0, so an unknown id gets the first axis instead of an error. All axes are handed the same
// font object, which therefore has to exist before the first axis is made.
Xrt2DAxis& XrtChart2DArea::Axis2D(int id) {
  if (!m_axisFont) m_axisFont = std::make_shared<Xrt2DFont>(m_chart, 2048);
  const int kind = id == 2 ? 1 : id == 5 ? 2 : 0;
  if (!m_axes[kind]) m_axes[kind] = std::make_unique<Xrt2DAxis>(m_chart, kind, m_axisFont);
  return *m_axes[kind];
}

// The area keeps ownership; the pointer is good only as long as the area lives.
Marker* XrtChart2DArea::GetMarker(bool which) {
  const int n = which ? 1 : 0;
  if (!m_markers[n]) m_markers[n] = std::make_unique<XrtMarker>(m_chart, n);
  return m_markers[n].get();
}

bool* XrtChart2DArea::GetAreaSwitches(bool out[3]) const {
  if (!out) return out;
  // The switches map to 277, 275 and 276, not in numeric order. SetAreaSwitches has to use the
  // same order or a copy would mix them up.
  out[0] = xrt::GetBool(m_chart, 277);
  out[1] = xrt::GetBool(m_chart, 275);
  out[2] = xrt::GetBool(m_chart, 276);
  return out;
}

void XrtChart2DArea::SetAreaSwitches(const bool switches[3]) {
  if (!switches) return;
  xrt::SetInt(m_chart, 277, switches[0] ? 1 : 0);
  xrt::SetInt(m_chart, 275, switches[1] ? 1 : 0);
  xrt::SetInt(m_chart, 276, switches[2] ? 1 : 0);
}

Axis& XrtChart2DArea::GetAxis(int id) { return Axis2D(id); }

void XrtChart2DArea::SetLeft(int x) { xrt::SetInt(m_chart, 2816, x); }
void XrtChart2DArea::SetTop(int y) { xrt::SetInt(m_chart, 2817, y); }

void XrtChart2DArea::GetBubbleSettings(BubbleSettings* out) const {
  if (!out) return;
  out->minimumSize = xrt::GetReal(m_chart, 1826);
  out->maximumSize = xrt::GetReal(m_chart, 1827);
  // Control value 2 is type 1 and anything else type 0; the setter writes 2 for type 1 and 1
  // otherwise.
  out->type = xrt::GetInt(m_chart, 22272) == 2 ? 1 : 0;
}
void XrtChart2DArea::SetBubbleSettings(const BubbleSettings& settings) {
  xrt::SetReal(m_chart, 1826, settings.minimumSize);
  xrt::SetReal(m_chart, 1827, settings.maximumSize);
  xrt::SetInt(m_chart, 22272, settings.type == 1 ? 2 : 1);
}

void XrtChart2DArea::SetBarSettings(int overlap, int clusterWidth) {
  xrt::SetInt(m_chart, 2311, clusterWidth);
  // Overlaps below 100 are stored with 100 added, which GetBarSettings takes off again: 30 is
  // stored as 130 and read as 30.
  xrt::SetInt(m_chart, 2310, overlap < 100 ? overlap + 100 : overlap);
}
void XrtChart2DArea::GetBarSettings(int* overlap, int* clusterWidth) const {
  const int stored = xrt::GetInt(m_chart, 2310);
  if (overlap) *overlap = stored < 100 ? stored : stored - 100;
  if (clusterWidth) *clusterWidth = xrt::GetInt(m_chart, 2311);
}

void XrtChart2DArea::SetShowOutlines(bool show) { xrt::SetInt(m_chart, 281, show ? 1 : 0); }
bool XrtChart2DArea::GetShowOutlines() const { return xrt::GetBool(m_chart, 281); }

void XrtChart2DArea::GetMargins(RECT* margins, bool* leftDefault, bool* rightDefault, bool* topDefault,
                                bool* bottomDefault) const {
  // RECT is filled left, top, right, bottom, hence the order of the ids. The numbers are distances
  // inward from the area's edges, not coordinates.
  if (margins)
    *margins = RECT{xrt::GetInt(m_chart, 2825), xrt::GetInt(m_chart, 2827), xrt::GetInt(m_chart, 2826),
                    xrt::GetInt(m_chart, 2824)};
  if (leftDefault) *leftDefault = xrt::GetBool(m_chart, 3620);
  if (rightDefault) *rightDefault = xrt::GetBool(m_chart, 3621);
  if (topDefault) *topDefault = xrt::GetBool(m_chart, 3622);
  if (bottomDefault) *bottomDefault = xrt::GetBool(m_chart, 3619);
}

void XrtChart2DArea::SetMargins(const RECT& margins, bool leftDefault, bool rightDefault, bool topDefault,
                                bool bottomDefault) {
  // Each side is decided separately. A default side sets its flag and ignores the number: with
  // leftDefault true and margins.left 40, the 40 is dropped. Otherwise the number is written.
  if (leftDefault) xrt::SetInt(m_chart, 3620, 1);
  else xrt::SetInt(m_chart, 2825, margins.left);
  if (rightDefault) xrt::SetInt(m_chart, 3621, 1);
  else xrt::SetInt(m_chart, 2826, margins.right);
  if (topDefault) xrt::SetInt(m_chart, 3622, 1);
  else xrt::SetInt(m_chart, 2827, margins.top);
  if (bottomDefault) xrt::SetInt(m_chart, 3619, 1);
  else xrt::SetInt(m_chart, 2824, margins.bottom);
}

bool XrtChart2DArea::IsBoxed() const { return xrt::GetBool(m_chart, 265); }
void XrtChart2DArea::SetBoxed(bool boxed) { xrt::SetInt(m_chart, 265, boxed ? 1 : 0); }

RECT* XrtChart2DArea::GetPlotAreaRect(RECT* out) {
  if (!out) return out;
  RECT area;
  GetRect(&area);
  RECT m;
  // With an area of 10, 20, 410, 320 and margins of left 40, top 10, right 20, bottom 30, the plot
  // area is 50, 30, 390, 290. The flags are not wanted, so their pointers are null.
  GetMargins(&m, nullptr, nullptr, nullptr, nullptr);
  *out = RECT{area.left + m.left, area.top + m.top, area.right - m.right, area.bottom - m.bottom};
  return out;
}

AlarmZones& XrtChart2DArea::GetAlarmZones() {
  if (!m_zones) m_zones = std::make_unique<XrtAlarmZones>(m_chart);
  return *m_zones;
}

void XrtChart2DArea::CopyFrom(const Chart2DArea& other) {
  Chart2DArea& src = const_cast<Chart2DArea&>(other);
  GetBorder().CopyFrom(src.GetBorder());
  GetInterior().CopyFrom(src.GetInterior());
  GetPlotAreaInterior().CopyFrom(src.GetPlotAreaInterior());
  // These ids reach the three different slots of Axis2D, so each axis is copied once.
  for (int id : {1, 2, 5}) GetAxis(id).CopyFrom(src.GetAxis(id));
  GetAlarmZones().CopyFrom(src.GetAlarmZones());
  SetBoxed(other.IsBoxed());
  int overlap = 0, width = 0, ownOverlap = 0, ownWidth = 0;
  other.GetBarSettings(&overlap, &width);
  GetBarSettings(&ownOverlap, &ownWidth);
  // Written only on a difference, which spares the control a property change when both areas
  // already agree.
  if (overlap != ownOverlap || width != ownWidth) SetBarSettings(overlap, width);
  RECT margins{};
  // Starting as true means that a source which leaves these outputs untouched gives default
  // margins here, not margins of zero.
  bool l = true, r = true, t = true, b = true;
  other.GetMargins(&margins, &l, &r, &t, &b);
  SetMargins(margins, l, r, t, b);
  BubbleSettings bubble;
  other.GetBubbleSettings(&bubble);
  SetBubbleSettings(bubble);
  SetShowOutlines(other.GetShowOutlines());
}

// ---- actions -------------------------------------------------------------------------------

void XrtActions::RemoveAll() {
  XrtRemoveAllActions(m_chart);
  m_default = false;
}

void XrtActions::SetDefault() {
  // Clears earlier actions first. This also resets m_default, so the flag can be set only at the
  // end.
  RemoveAll();
  XrtSetAction(m_chart, 513, 0, 0, 1);
  XrtSetAction(m_chart, 512, 1, 0, 3);
  XrtSetAction(m_chart, 514, 0, 0, 2);
  m_default = true;
}

// ---- chart ---------------------------------------------------------------------------------

XrtChart::XrtChart(CWnd* parent, const CRect& rect, unsigned int id, unsigned long style) : m_id(id) {
  // Cleared so that a reason read below comes from this creation call and not from some earlier
  // failure.
  errno = 0;
  m_handle = XrtCreateWindow("", rect.left, rect.top, rect.right, rect.bottom, parent ? parent->GetSafeHwnd() : nullptr,
                             AfxGetInstanceHandle());
  if (m_handle == 0) {
    std::string reason = errno != 0 ? std::strerror(errno) : "the chart control refused the window";
    // Keeps the formatted message short whatever strerror returns.
    if (reason.size() > 200) reason.resize(200);
    CString message;
    message.Format("Failed to create plot window: %s", reason.c_str());
    // Thrown from the constructor, so the destructor does not run and XrtDestroy is not called
    // with a zero handle.
    throw Exception(message);
  }
  // Adds the given style bits and removes none.
  if (CWnd* window = CWnd::FromHandle(XrtGetWindow(m_handle))) window->ModifyStyle(0, static_cast<DWORD>(style));
  // Made here, not on first request, because GetChartLabels dereferences m_labels without a check.
  m_labels = std::make_unique<XrtChartLabels>(m_handle);
}

XrtChart::~XrtChart() {
  // Has to come before the resets: SetRepaint goes through Group, which creates a group that does
  // not exist yet and needs a valid handle.
  SetRepaint(false);
  // Released by hand because members are otherwise destroyed after this body, when XrtDestroy has
  // already ended the handle the parts hold.
  m_actions.reset();
  m_border.reset();
  m_area.reset();
  m_groups[0].reset();
  m_groups[1].reset();
  m_footer.reset();
  m_header.reset();
  m_interior.reset();
  m_legend.reset();
  m_labels.reset();
  XrtDestroy(m_handle);
}

RECT* XrtChart::GetRect(RECT* out) {
  if (!out) return out;
  *out = RECT{0, 0, 0, 0};
  // Client coordinates, so left and top are 0. Without a window the zero rectangle stays.
  if (CWnd* window = CWnd::FromHandle(XrtGetWindow(m_handle))) window->GetClientRect(out);
  return out;
}

bool XrtChart::IsVisible() {
  CWnd* window = CWnd::FromHandle(XrtGetWindow(m_handle));
  return window && window->IsWindowVisible();
}

void XrtChart::SetVisible(bool visible) {
  if (CWnd* window = CWnd::FromHandle(XrtGetWindow(m_handle))) window->ShowWindow(visible ? SW_SHOW : SW_HIDE);
}

void XrtChart::CopyFrom(const Chart& other, bool keepStyles) {
  Chart& src = other.Self();
  GetBorder().CopyFrom(src.GetBorder());
  GetHeader().CopyFrom(src.GetHeader());
  GetFooter().CopyFrom(src.GetFooter());
  GetInterior().CopyFrom(src.GetInterior());
  GetChart2DArea().CopyFrom(src.GetChart2DArea());
  // keepStyles matters only to the groups. Actions, layout and axis proportions of this chart are
  // not touched by the copy.
  Group(1).CopyFrom(src.GetChartGroup(1), keepStyles);
  Group(2).CopyFrom(src.GetChartGroup(2), keepStyles);
  GetLegend().CopyFrom(src.GetLegend());
  GetChartLabels().CopyFrom(src.GetChartLabels());
}

namespace {
// Format 0 becomes 1, 2 becomes 3 and any other number 4, so an unknown format is not refused.
int ControlFormat(int format) { return format == 0 ? 1 : format == 2 ? 3 : 4; }
}  // namespace

bool XrtChart::CopyToClipboard(int format) { return XrtDrawToClipboard(m_handle, ControlFormat(format)) != 0; }

int XrtChart::DrawToDC(HDC dc, int format, int x, int y, int width, int height) {
  return XrtDrawToDC(m_handle, dc, ControlFormat(format), 4, x, y, width, height);
}

Actions& XrtChart::GetActions() {
  if (!m_actions) m_actions = std::make_unique<XrtActions>(m_handle);
  return *m_actions;
}

Border& XrtChart::GetBorder() {
  if (!m_border) m_border = std::make_unique<Xrt2DBorder>(m_handle, 17664, 1544);
  return *m_border;
}

XrtChart2DArea& XrtChart::Area() {
  if (!m_area) m_area = std::make_unique<XrtChart2DArea>(m_handle);
  return *m_area;
}

Chart3DArea& XrtChart::GetChart3DArea() { ThrowString(12640); }
Chart3DGroup& XrtChart::GetChart3DGroup() { ThrowString(12642); }
Chart3DLabels& XrtChart::GetChart3DLabels() { ThrowString(12643); }
Chart3DLegend& XrtChart::GetChart3DLegend() {
  throw Exception(CString("GetChart3DLegend: Method not supported in 2D."));
}

ChartGroup& XrtChart::GetChartGroup(int n) { return Group(n); }

XrtChartGroup& XrtChart::Group(int n) {
  // Groups count from 1 and slots from 0. The check also keeps the index below inside m_groups.
  if (n != 1 && n != 2) ThrowString(12641);
  auto& group = m_groups[n - 1];
  if (!group) {
    group = std::make_unique<XrtChartGroup>(m_handle, n);
    // A new group takes over the chart's current state, so one first requested while repainting is
    // off does not start out updating.
    group->Data2D().SetAutoUpdate(m_update);
    if (!m_update) group->SetUpdate(false);
  }
  return *group;
}

Title& XrtChart::GetFooter() {
  if (!m_footer) m_footer = std::make_unique<XrtTitle>(m_handle, 4);
  return *m_footer;
}

Title& XrtChart::GetHeader() {
  if (!m_header) m_header = std::make_unique<XrtTitle>(m_handle, 3);
  return *m_header;
}

HWND XrtChart::GetWindow() { return XrtGetWindow(m_handle); }

Interior& XrtChart::GetInterior() {
  if (!m_interior) m_interior = std::make_unique<XrtInterior>(m_handle, 512, 513, 22016, 4096);
  return *m_interior;
}

Legend& XrtChart::GetLegend() {
  if (!m_legend) m_legend = std::make_unique<XrtLegend>(m_handle);
  return *m_legend;
}

void XrtChart::GetLayout(RECT* out, bool* defaultX, bool* defaultY, bool* defaultWidth, bool* defaultHeight) const {
  // These are the properties XrtChart2DArea::GetRect reads, so the layout is that of the chart
  // area, not of the window.
  const int x = xrt::GetInt(m_handle, 2816), y = xrt::GetInt(m_handle, 2817);
  if (out) *out = RECT{x, y, x + xrt::GetInt(m_handle, 1536), y + xrt::GetInt(m_handle, 1537)};
  if (defaultX) *defaultX = xrt::GetBool(m_handle, 3584);
  if (defaultY) *defaultY = xrt::GetBool(m_handle, 3585);
  if (defaultWidth) *defaultWidth = xrt::GetBool(m_handle, 3586);
  if (defaultHeight) *defaultHeight = xrt::GetBool(m_handle, 3587);
}

void XrtChart::SetLayout(const RECT& rect, bool defaultX, bool defaultY, bool defaultWidth, bool defaultHeight) {
  // Position and size are four separate choices, each either a default flag or a value. A rect of
  // 10, 20, 210, 120 without defaults writes x 10, y 20, width 200 and height 100.
  if (defaultX) xrt::SetInt(m_handle, 3584, 1);
  else xrt::SetInt(m_handle, 2816, rect.left);
  if (defaultY) xrt::SetInt(m_handle, 3585, 1);
  else xrt::SetInt(m_handle, 2817, rect.top);
  if (defaultWidth) xrt::SetInt(m_handle, 3586, 1);
  else xrt::SetInt(m_handle, 1536, rect.right - rect.left);
  if (defaultHeight) xrt::SetInt(m_handle, 3587, 1);
  else xrt::SetInt(m_handle, 1537, rect.bottom - rect.top);
}

void XrtChart::Print() { XrtPrint(m_handle, 3, 4, 0, 0, 0, 0); }
void XrtChart::Redraw() { XrtForceRedraw(m_handle); }

bool XrtChart::SaveImage(const char* path) {
  if (!path) return false;
  const std::string name(path);
  // The search covers the whole path and the first match wins: "a.png.bmp" is written as a PNG,
  // and so is "a.png/b.svg".
  if (name.find(".jpg") != std::string::npos) return XrtSaveImageAsJpeg(m_handle, path, 75, 0, 1, 1) == 1;
  if (name.find(".png") != std::string::npos) return XrtSaveImageAsPng(m_handle, path, 1) == 1;
  static const struct {
    const char* extension;
    int format;
  } kFormats[] = {{".wmf", 3}, {".emf", 4}, {".svg", 6}, {".bmp", 1}};
  for (const auto& f : kFormats)
    if (name.find(f.extension) != std::string::npos) return XrtDrawToFile(m_handle, path, f.format) != 0;
  return false;
}

void XrtChart::SetRect(const RECT& rect) {
  if (CWnd* window = CWnd::FromHandle(XrtGetWindow(m_handle))) window->MoveWindow(&rect, TRUE);
  // The fit depends on the size of the area, so it is worked out again after the window has
  // changed.
  if (m_proportions != -99.0) ApplyProportions();
}

void XrtChart::SetAxisProportions(double ratio) {
  // -99.0 stands for no fixed proportions. Any other ratio is stored and applied at once; -99.0
  // itself gives width and height back to the control's defaults, and does nothing if no ratio was
  // set.
  if (ratio != -99.0) {
    m_proportions = ratio;
    ApplyProportions();
    return;
  }
  if (m_proportions == -99.0) return;
  xrt::SetInt(m_handle, 273, 0);
  xrt::SetInt(m_handle, 3586, 1);
  xrt::SetInt(m_handle, 3587, 1);
  // Switched on again only if the chart is repainting, so an earlier SetRepaint(false) stays in
  // force.
  if (m_update) xrt::SetInt(m_handle, 273, 1);
  m_proportions = -99.0;
}

void XrtChart::ApplyProportions() {
  xrt::SetInt(m_handle, 273, 0);
  // Both sizes return to their defaults before they are read, so the fit does not start from the
  // result of the previous one.
  xrt::SetInt(m_handle, 3586, 1);
  xrt::SetInt(m_handle, 3587, 1);
  // A zero or negative ratio ends with both sizes at default, which also protects the division
  // below.
  if (m_proportions != -99.0 && m_proportions > 0) {
    const int height = xrt::GetInt(m_handle, 1537), width = xrt::GetInt(m_handle, 1536);
    const int bottom = xrt::GetInt(m_handle, 2824), left = xrt::GetInt(m_handle, 2825);
    const int right = xrt::GetInt(m_handle, 2826), top = xrt::GetInt(m_handle, 2827);
    const double plotWidth = width - left - right, plotHeight = height - top - bottom;
    // The ratio is plot width to plot height, without margins. A 400 by 300 area with margins left
    // 40, right 20, top 10, bottom 30 leaves 340 by 260. Ratio 1 wants 260, less than 340, so the
    // width becomes 260 + 60 = 320. Ratio 2 wants 520, more than 340, so the height becomes 170 +
    // 40 = 210. An exact match changes neither.
    const double wanted = plotHeight * m_proportions;
    if (wanted < plotWidth) {
      xrt::SetInt(m_handle, 1536, static_cast<int>(std::floor(wanted)) + left + right);
      xrt::SetInt(m_handle, 3587, 0);
    } else if (wanted > plotWidth) {
      xrt::SetInt(m_handle, 1537, static_cast<int>(std::floor(plotWidth / m_proportions)) + top + bottom);
      xrt::SetInt(m_handle, 3586, 0);
    }
  }
  if (m_update) xrt::SetInt(m_handle, 273, 1);
}

void XrtChart::SetRepaint(bool repaint) {
  // Set first, because Group reads it when it has to create a group.
  m_update = repaint;
  Group(1).SetUpdate(repaint);
  Group(2).SetUpdate(repaint);
  // Written last, so that when repainting is turned on both groups have been told before the chart
  // is.
  xrt::SetInt(m_handle, 273, repaint ? 1 : 0);
}
