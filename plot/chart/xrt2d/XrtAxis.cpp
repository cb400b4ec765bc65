/*
 * Carries out the axis calls by reading and writing numbered properties of the control, so most
 * values live there and not in the objects. One row of property numbers per axis, picked in the
 * constructor, lets the same methods serve x, y and second y, and pair tables translate between
 * model codes and control codes. Kept on this side are the title, the rotations of annotation
 * methods not in use, the parts of the number format and the value labels. The format's parts go
 * out together as one text, and the grid line, format and label objects are made on first use.
 */
#include "plot/chart/xrt2d/XrtAxis.h"

#include <cmath>
#include <string>

#include "plot/chart/xrt2d/XrtProperties.h"
#include "plot/chart/xrt2d/XrtStyles.h"

namespace {

using xrt::EnumPair;

// Pairs hold the model code first and the control code second: model method 2 is control 0, model
// method 0 is control 1.
constexpr EnumPair kAnnotationMethods[] = {{0, 1}, {1, 2}, {2, 0}, {3, 3}};
constexpr EnumPair kAnnotationPlacements[] = {{0, 0}, {5, 1}, {2, 2}, {1, 3}};
constexpr EnumPair kOriginPlacements[] = {{0, 0}, {1, 3}, {2, 2}, {3, 1}};
constexpr EnumPair kRotations[] = {{0, 1}, {1, 2}, {2, 3}};
constexpr int kOriginAtValue = 4;

CString Zeros(int decimals) {
  CString z;
  for (int i = 0; i < decimals; ++i) z += "0";
  return z;
}

}  // namespace

// Field order is the column order of kAxisIds, which is filled by position (max comes before min),
// so a field added or moved here needs the same change in all three rows.
struct Xrt2DAxis::Ids {
  int visible, logarithmic, reversed, gridLine, dataMin, dataMax, numberSpacing, tickSpacing, origin, gridSpacing,
      max, min, rotation, precision, title, numberFormat, tickAuto, numberAuto, gridAuto, precisionAuto, method,
      placement, option, originPlacement, titleRotation;
};

namespace {
// One property for the whole chart, hence outside the per-axis rows: each axis object reads and
// writes the same number.
constexpr int kMultiplier = 1817;
const Xrt2DAxis::Ids* IdsOf(int kind);
}  // namespace

// ---- number formats ----------------------------------------------------------

CString XrtNumberFormatText(int format, int decimals, bool raised) {
  const CString z = Zeros(decimals);
  // The point is written only when digits follow it: code 1 gives 0.00 with two decimals and 0
  // with none. Code 5 ignores decimals.
  const bool some = decimals > 0;
  CString out;
  switch (format) {
  case 1: out = some ? CString("0.") + z : CString("0"); break;
  case 2: out = some ? "$#,##0." + z + ";-$#.##0." + z : CString("$#,##0;-$#.##0"); break;
  case 3: out = some ? "$* #,##0." + z + ";-$* #,##0." + z : CString("$* #,##0;-$* #,##0"); break;
  case 4: out = some ? "0." + z + "%;-0." + z : CString("0%;-0%"); break;
  case 5: out = "0 ?/?"; break;
  case 6:
    if (raised)
      out = (some ? "0." + z : CString("0")) + "[hide]E[show][height 75%][align top(0)]-00[height 100%]";
    else
      out = (some ? "0." + z : CString("0")) + "E+00";
    break;
  default: break;
  }
  return out;
}

XrtValueFormat::XrtValueFormat(int chart, int property, int* formatCode)
    : m_chart(chart), m_property(property), m_format(formatCode) {}

// The copy has its own decimals and exponent flag but shares the format code and the property, so
// a setter called on it changes the control's text at once.
XrtValueFormat* XrtValueFormat::Clone() const {
  auto* copy = new XrtValueFormat(m_chart, m_property, m_format);
  copy->m_decimals = m_decimals;
  copy->m_raised = m_raised;
  return copy;
}

void XrtValueFormat::Rebuild() {
  const CString text = XrtNumberFormatText(*m_format, m_decimals, m_raised);
  // An empty text is no text: the control's own format.
  xrt::SetText(m_chart, m_property, text.IsEmpty() ? nullptr : static_cast<const char*>(text));
}

void XrtValueFormat::SetFormatType(int type) {
  *m_format = type;
  Rebuild();
}
void XrtValueFormat::SetDecimals(int decimals) {
  m_decimals = decimals;
  Rebuild();
}
void XrtValueFormat::SetRaisedExponent(int raised) {
  m_raised = raised != 0;
  Rebuild();
}

void XrtValueFormat::CopyFrom(const ValueFormat::ValueFormatImp& other) {
  // Read before the assignment overwrites it. With code 0 before and after, the control's text is
  // left alone; going from 2 to 0 rebuilds, which sends null in place of the old text.
  const int before = *m_format;
  *m_format = other.GetFormatType();
  m_decimals = other.GetDecimals();
  m_raised = other.GetRaisedExponent() != 0;
  if (before != 0 || *m_format != 0) Rebuild();
}

// ---- time scale --------------------------------------------------------------

std::int64_t XrtTimeScale::GetTimeBase() const {
  long long base = 0;
  XrtGetValues(m_chart, 2560, &base, 0);
  return base;
}
CString XrtTimeScale::GetTimeFormat() const {
  const char* text = xrt::GetText(m_chart, 3076);
  return text ? text : "";
}
bool XrtTimeScale::IsAutoFormat() const { return xrt::GetBool(m_chart, 3629); }
int XrtTimeScale::GetTimeUnit() const {
  // The control counts units from 1, the model from 0: control 4 reads 3. Control values outside
  // 1..7 read 0, and SetTimeUnit writes 1 for a unit outside 0..6.
  const int unit = xrt::GetInt(m_chart, 20480);
  return unit >= 1 && unit <= 7 ? unit - 1 : 0;
}
int XrtTimeScale::GetTimeStep() const { return xrt::GetInt(m_chart, 2318); }
void XrtTimeScale::SetTimeBase(std::int64_t base) { XrtSetValues(m_chart, 2560, static_cast<long long>(base), 0); }
void XrtTimeScale::SetTimeFormat(const char* format) { xrt::SetText(m_chart, 3076, format); }
void XrtTimeScale::SetAutoFormat(bool automatic) { xrt::SetInt(m_chart, 3629, automatic ? 1 : 0); }
void XrtTimeScale::SetTimeUnit(int unit) { xrt::SetInt(m_chart, 20480, unit >= 0 && unit <= 6 ? unit + 1 : 1); }
void XrtTimeScale::SetTimeStep(int step) { xrt::SetInt(m_chart, 2318, step); }
std::int64_t XrtTimeScale::ValueToTime(double value) const { return XrtValueToTime(m_chart, value); }
double XrtTimeScale::TimeToValue(std::int64_t time) const {
  // The time goes over as two 32-bit halves, low first: 0x100000002 is passed as 2 and 1. The
  // unsigned form makes the shift fill with zeros for negative times too.
  const auto bits = static_cast<std::uint64_t>(time);
  return XrtTimeToValue(m_chart, static_cast<int32_t>(static_cast<std::uint32_t>(bits & 0xFFFFFFFFu)),
                        static_cast<int32_t>(static_cast<std::uint32_t>(bits >> 32)));
}

// ---- value labels --------------------------------------------------------------

void XrtValueLabels::AddLabel(double value, const char* text) {
  // The record is filled from the map entry, where a null argument has already become an empty
  // text; a null text in a record is what Clear sends to take a label off.
  m_labels[value] = text ? text : "";
  XrtValueLabel record{static_cast<float>(value), m_labels[value]};
  XrtSetValueLabel(m_chart, m_axis, &record);
}

void XrtValueLabels::Clear() {
  // The map is the only list kept of the values sent, so the removals go out before it is emptied.
  // The value is narrowed to float as in AddLabel, so both records name the same one.
  for (const auto& [value, text] : m_labels) {
    XrtValueLabel record{static_cast<float>(value), nullptr};
    XrtSetValueLabel(m_chart, m_axis, &record);
  }
  m_labels.clear();
}

void XrtValueLabels::GetLabels(std::vector<ValueLabel>* out) const {
  if (!out) return;
  // Appends in ascending order of value; what out already holds stays.
  for (const auto& [value, text] : m_labels) out->push_back(ValueLabel{value, text});
}

// ---- axis ------------------------------------------------------------------------

namespace {
// Rows are x, y and second y. Most numbers rise by one from row to row, but the second y axis has
// 1819, 1820 and 3633 for origin, grid spacing and automatic grid, so a row cannot be computed
// from another.
const Xrt2DAxis::Ids kAxisIds[3] = {
    {258, 266, 269, 1026, 1792, 1795, 1798, 1801, 1804, 1809, 1811, 1814, 1829, 2304, 3072, 3078, 3600, 3603, 3614,
     3616, 17152, 17408, 18944, 19200, 20224},
    {259, 267, 270, 1027, 1793, 1796, 1799, 1802, 1805, 1810, 1812, 1815, 1830, 2305, 3073, 3079, 3601, 3604, 3615,
     3617, 17153, 17409, 18945, 19201, 20225},
    {260, 268, 271, 1028, 1794, 1797, 1800, 1803, 1819, 1820, 1813, 1816, 1831, 2306, 3074, 3080, 3602, 3605, 3633,
     3618, 17154, 17410, 18946, 19202, 20226},
};
const Xrt2DAxis::Ids* IdsOf(int kind) { return &kAxisIds[kind >= 0 && kind <= 2 ? kind : 0]; }
}  // namespace

// The id is 1 for x, 2 for y and 5 for second y; later branches test it, not kind. An unknown kind
// becomes x in both the id and the property row.
Xrt2DAxis::Xrt2DAxis(int chart, int kind, std::shared_ptr<Font> font)
    : m_chart(chart), m_id(kind == 1 ? 2 : kind == 2 ? 5 : 1), m_ids(IdsOf(kind)), m_font(std::move(font)) {}

Font& Xrt2DAxis::GetFont(int kind) {
  // Without a shared font the base class answers. With one, kind is not looked at, and a change
  // reaches each axis holding that font.
  if (!m_font) return DummyAxis::GetFont(kind);
  return *m_font;
}

// Defined here because deleting m_gridLine needs the full XrtLine type, which the header only
// declares.
Xrt2DAxis::~Xrt2DAxis() = default;

RECT* Xrt2DAxis::GetRect(RECT* out) {
  if (!out) return out;
  // With x 10, y 20, w 400, h 300 and margins bottom 40, left 50, right 30, top 25, the x axis
  // gets 60, 280, 380, 320, the y axis 10, 45, 60, 280 and the second y axis 380, 45, 410, 280.
  const int x = xrt::GetInt(m_chart, 2816), y = xrt::GetInt(m_chart, 2817);
  const int w = xrt::GetInt(m_chart, 1536), h = xrt::GetInt(m_chart, 1537);
  const int bottom = xrt::GetInt(m_chart, 2824), left = xrt::GetInt(m_chart, 2825);
  const int right = xrt::GetInt(m_chart, 2826), top = xrt::GetInt(m_chart, 2827);
  // The band along the plot rectangle where the axis's numbers lie.
  if (m_id == 1) *out = RECT{x + left, y + h - bottom, x + w - right, y + h};
  else if (m_id == 2) *out = RECT{x, y + top, x + left, y + h - bottom};
  else *out = RECT{x + w - right, y + top, x + w, y + h - bottom};
  return out;
}

bool Xrt2DAxis::IsVisible() { return xrt::GetBool(m_chart, m_ids->visible); }
void Xrt2DAxis::SetVisible(bool visible) { xrt::SetInt(m_chart, m_ids->visible, visible ? 1 : 0); }

int Xrt2DAxis::GetAnnotationMethod() const {
  return xrt::ToModel(kAnnotationMethods, xrt::GetInt(m_chart, m_ids->method), 0);
}

void Xrt2DAxis::SetAnnotationMethod(int method) {
  // Must be read before the write, since it comes from the control. On a change, the remembered
  // rotation of the new method is written, as the axis has a single rotation property for all
  // methods.
  const int before = GetAnnotationMethod();
  xrt::SetInt(m_chart, m_ids->method, xrt::ToControl(kAnnotationMethods, method, 1));
  if (method != before) xrt::SetReal(m_chart, m_ids->rotation, method == 2 ? m_rotationMethod2 : m_rotationOther);
}

int Xrt2DAxis::GetAnnotationPlacement() const {
  return xrt::ToModel(kAnnotationPlacements, xrt::GetInt(m_chart, m_ids->placement), 0);
}
void Xrt2DAxis::SetAnnotationPlacement(int placement) {
  xrt::SetInt(m_chart, m_ids->placement, xrt::ToControl(kAnnotationPlacements, placement, 0));
}

double Xrt2DAxis::GetAnnotationRotation(int method) const {
  // Only the method in use has its rotation on the control; for the others the remembered numbers
  // answer, one for method 2 and one shared by the rest.
  if (method == GetAnnotationMethod()) return xrt::GetReal(m_chart, m_ids->rotation);
  return method == 2 ? m_rotationMethod2 : m_rotationOther;
}

void Xrt2DAxis::SetAnnotationRotation(int method, double degrees) {
  int current = GetAnnotationMethod();
  if (xrt::GetInt(m_chart, m_ids->method) == 1) current = 0;
  // An angle of 45 set for method 2 while method 0 is in use is only remembered;
  // SetAnnotationMethod(2) writes it later.
  if (method == current) xrt::SetReal(m_chart, m_ids->rotation, degrees);
  (method == 2 ? m_rotationMethod2 : m_rotationOther) = degrees;
}

double Xrt2DAxis::GetGridLineSpacing() const { return xrt::GetReal(m_chart, m_ids->gridSpacing); }
void Xrt2DAxis::SetGridLineSpacing(double spacing) { xrt::SetReal(m_chart, m_ids->gridSpacing, spacing); }
void Xrt2DAxis::SetGridLineDefaultSpacing() { xrt::SetInt(m_chart, m_ids->gridAuto, 1); }

Line& Xrt2DAxis::GetGridLines() {
  if (!m_gridLine) m_gridLine = std::make_unique<XrtLine>(m_chart, m_ids->gridLine);
  return *m_gridLine;
}
// The cast is needed because the first call may create the line object.
bool Xrt2DAxis::IsShowGridLines() const { return const_cast<Xrt2DAxis*>(this)->GetGridLines().IsVisible(); }
void Xrt2DAxis::SetShowGridLines(bool show) { GetGridLines().SetVisible(show); }

double Xrt2DAxis::GetDataMin() const { return xrt::GetReal(m_chart, m_ids->dataMin); }
double Xrt2DAxis::GetDataMax() const { return xrt::GetReal(m_chart, m_ids->dataMax); }
void Xrt2DAxis::SetDataMin(double value) { xrt::SetReal(m_chart, m_ids->dataMin, value); }
void Xrt2DAxis::SetDataMax(double value) { xrt::SetReal(m_chart, m_ids->dataMax, value); }
double Xrt2DAxis::GetMin() const { return xrt::GetReal(m_chart, m_ids->min); }
double Xrt2DAxis::GetMax() const { return xrt::GetReal(m_chart, m_ids->max); }

void Xrt2DAxis::SetMin(double value) {
  xrt::SetReal(m_chart, m_ids->min, value);
  // Comes after the write so that a listener reading the range gets the new minimum. Setting the
  // data limits gives no such notice.
  UpdateListeners();
}
void Xrt2DAxis::SetMax(double value) {
  xrt::SetReal(m_chart, m_ids->max, value);
  UpdateListeners();
}

double Xrt2DAxis::GetMultiplier() const { return xrt::GetReal(m_chart, kMultiplier); }
void Xrt2DAxis::SetMultiplier(double multiplier) { xrt::SetReal(m_chart, kMultiplier, multiplier); }

int Xrt2DAxis::GetOriginPlacement(double* originValue) const {
  // The pointer alone picks the answer: non-null gives the origin value and 4, null gives the
  // translated placement.
  if (originValue) {
    *originValue = xrt::GetReal(m_chart, m_ids->origin);
    return kOriginAtValue;
  }
  return xrt::ToModel(kOriginPlacements, xrt::GetInt(m_chart, m_ids->originPlacement), 0);
}

void Xrt2DAxis::SetOriginPlacement(int placement, double value) {
  if (placement == kOriginAtValue) xrt::SetReal(m_chart, m_ids->origin, value);
  else xrt::SetInt(m_chart, m_ids->originPlacement, xrt::ToControl(kOriginPlacements, placement, 0));
}

bool Xrt2DAxis::IsTickDefault() const { return xrt::GetBool(m_chart, m_ids->tickAuto); }
void Xrt2DAxis::SetUseTickDefault() { xrt::SetInt(m_chart, m_ids->tickAuto, 1); }
double Xrt2DAxis::GetTickSpacing() const { return xrt::GetReal(m_chart, m_ids->tickSpacing); }
void Xrt2DAxis::SetTickSpacing(double spacing) { xrt::SetReal(m_chart, m_ids->tickSpacing, spacing); }
double Xrt2DAxis::GetNumberSpacing() const { return xrt::GetReal(m_chart, m_ids->numberSpacing); }
void Xrt2DAxis::SetNumberSpacing(double spacing) { xrt::SetReal(m_chart, m_ids->numberSpacing, spacing); }
bool Xrt2DAxis::IsDefaultNumberSpacing() const { return xrt::GetBool(m_chart, m_ids->numberAuto); }
void Xrt2DAxis::SetDefaultNumberSpacing() { xrt::SetInt(m_chart, m_ids->numberAuto, 1); }
int Xrt2DAxis::GetPrecision() const { return xrt::GetInt(m_chart, m_ids->precision); }
void Xrt2DAxis::SetPrecision(int precision) { xrt::SetInt(m_chart, m_ids->precision, precision); }
bool Xrt2DAxis::IsDefaultPrecision() const { return xrt::GetBool(m_chart, m_ids->precisionAuto); }
void Xrt2DAxis::SetDefaultPrecision() { xrt::SetInt(m_chart, m_ids->precisionAuto, 1); }
bool Xrt2DAxis::GetAnnotationFlag() const { return xrt::GetBool(m_chart, m_ids->option); }
void Xrt2DAxis::SetAnnotationFlag(bool flag) { xrt::SetInt(m_chart, m_ids->option, flag ? 1 : 0); }

void Xrt2DAxis::SetTitle(const char* text) {
  m_title = text ? text : "";
  if (m_titleVisible) xrt::SetText(m_chart, m_ids->title, m_title);
}

void Xrt2DAxis::SetTitleVisible(bool visible) {
  if (visible == m_titleVisible) return;
  m_titleVisible = visible;
  // Hiding sends an empty text but keeps m_title. A title set while hidden is stored only, and
  // showing it again sends the latest text.
  xrt::SetText(m_chart, m_ids->title, visible ? static_cast<const char*>(m_title) : "");
}

int Xrt2DAxis::GetTitleRotation() const {
  const int control = xrt::GetInt(m_chart, m_ids->titleRotation);
  // Controls 4 and 5 have no pair and read as model 1, as control 2 does; writing that 1 back
  // sends 2.
  if (control == 4 || control == 5) return 1;
  return xrt::ToModel(kRotations, control, 0);
}
void Xrt2DAxis::SetTitleRotation(int rotation) {
  xrt::SetInt(m_chart, m_ids->titleRotation, xrt::ToControl(kRotations, rotation, 1));
}

bool Xrt2DAxis::IsLogarithmic() const { return xrt::GetBool(m_chart, m_ids->logarithmic); }
void Xrt2DAxis::SetIsLogarithmic(bool logarithmic) { xrt::SetInt(m_chart, m_ids->logarithmic, logarithmic ? 1 : 0); }
bool Xrt2DAxis::IsReversed() const { return xrt::GetBool(m_chart, m_ids->reversed); }
void Xrt2DAxis::SetReversed(bool reversed) { xrt::SetInt(m_chart, m_ids->reversed, reversed ? 1 : 0); }

XrtValueFormat& Xrt2DAxis::Format() const {
  if (!m_format) m_format = std::make_unique<XrtValueFormat>(m_chart, m_ids->numberFormat, &m_formatCode);
  return *m_format;
}
ValueFormat Xrt2DAxis::GetValueFormat() const { return ValueFormat(Format().Clone()); }
void Xrt2DAxis::SetValueFormat(const ValueFormat& format) {
  // Brings decimals and exponent flag into the axis's own object, which setters on a clone from
  // GetValueFormat do not touch. A format without an implementation is ignored.
  if (format.GetImp()) Format().CopyFrom(*format.GetImp());
}

XrtValueLabels& Xrt2DAxis::Labels() {
  // Label calls number the axes 0, 1 and 2, unlike the ids 1, 2 and 5.
  if (!m_valueLabels) m_valueLabels = std::make_unique<XrtValueLabels>(m_chart, m_id == 1 ? 0 : m_id == 2 ? 1 : 2);
  return *m_valueLabels;
}

void Xrt2DAxis::SetTimeScale(const TimeScale& scale) {
  if (!scale.GetImp()) return;
  // The object holds only the chart number, so a temporary will do. The settings belong to the
  // chart, whichever axis is asked.
  TimeScale own(new XrtTimeScale(m_chart));
  own.CopyFrom(scale);
}

// Takes over part of the look only: title text, range, spacing and number format stay as they are.
void Xrt2DAxis::CopyFrom(const Axis& other) {
  Axis& src = const_cast<Axis&>(other);
  if (src.HasFont(2)) GetFont(2).CopyFrom(src.GetFont(2));
  SetVisible(src.IsVisible());
  SetTitleRotation(other.GetTitleRotation());
  SetTitleVisible(other.IsTitleVisible());
  // Methods 2 and 0 together fill both remembered rotations.
  SetAnnotationRotation(2, other.GetAnnotationRotation(2));
  SetAnnotationRotation(0, other.GetAnnotationRotation(0));
  // The second y axis alone takes the multiplier, and its grid lines are not touched.
  if (m_id == 5) {
    SetMultiplier(other.GetMultiplier());
    return;
  }
  const int type = xrt::ToModel(xrt::kChartTypes, xrt::GetInt(m_chart, 20736), 1);
  // For types 1 and 7 both x and y follow the source's grid flag; for type 2 only y does. An
  // unknown control type counts as 1.
  const bool keepGrid = type == 1 || type == 7 || (type == 2 && m_id == 2);
  SetShowGridLines(keepGrid ? other.IsShowGridLines() : false);
  GetGridLines().CopyFrom(other.GetGridLines());
}
