/*
 * Carries the model's calls on borders, interiors, axes, bars and the plot cube over to numbered
 * properties of the 3D control, addressed by the chart handle. The control holds the live
 * settings; the objects keep beside it a hidden line's pattern, the title text, the value labels
 * and the plot cube's scales for the mode not in force. The area is the entry point: it makes its
 * parts on first request and hands its axes the same two font objects. Copying runs from the area
 * down through its parts and reads the source through the model's interfaces. Axis operations
 * without a 3D counterpart throw.
 */
#include "plot/chart/xrt3d/XrtChart3DArea.h"

#include <cstring>

#include "plot/chart/xrt3d/Xrt3dValues.h"
#include "plot/plots/PlotExceptions.h"
#include "platform/charts/ch3d/Xrt3d.h"
#include "utilities/Exception.h"

// ---- borders, pictures, interiors --------------------------------------------------

void Xrt3DBorder::CopyFrom(const Border& other) {
  SetBorderType(other.GetBorderType());
  SetBorderWidth(other.GetBorderWidth());
}
// The type is numbered differently in the model and the control, so it is translated both here and
// in the setter; the width passes unchanged.
int Xrt3DBorder::GetBorderType() const { return xrt3d::BorderTypeOfControl(xrt3d::GetInt(m_chart, m_type)); }
int Xrt3DBorder::GetBorderWidth() const { return xrt3d::GetInt(m_chart, m_width); }
void Xrt3DBorder::SetBorderType(int type) { xrt3d::SetInt(m_chart, m_type, xrt3d::ControlOfBorderType(type)); }
void Xrt3DBorder::SetBorderWidth(int width) { xrt3d::SetInt(m_chart, m_width, width); }

// The property call takes a variable list of number and value pairs closed by 0. A null path goes
// out as an empty text, so the control gets a valid pointer.
void Xrt3DImage::SetFile(const char* path) { Xrt3dSetValues(m_chart, m_file, path ? path : "", 0); }
// The control counts layouts from 1 and the model from 0: control 3 reads as 2. A control value
// outside 1 to 7 reads as 0.
int Xrt3DImage::GetLayout() {
  const int control = xrt3d::GetInt(m_chart, m_layout);
  return control >= 1 && control <= 7 ? control - 1 : 0;
}
// A layout outside 0 to 6 is written as 1, which reads back as 0.
void Xrt3DImage::SetLayout(int layout) { xrt3d::SetInt(m_chart, m_layout, layout >= 0 && layout <= 6 ? layout + 1 : 1); }

void Xrt3DInterior::CopyFrom(const Interior& other) {
  SetBackgroundColor(other.GetBackgroundColor());
  SetForegroundColor(other.GetForegroundColor());
}
COLORREF Xrt3DInterior::GetBackgroundColor() const { return static_cast<COLORREF>(xrt3d::GetInt(m_chart, m_background)); }
COLORREF Xrt3DInterior::GetForegroundColor() const { return static_cast<COLORREF>(xrt3d::GetInt(m_chart, m_foreground)); }
void Xrt3DInterior::SetBackgroundColor(COLORREF color) { Xrt3dSetValues(m_chart, m_background, color, 0); }
void Xrt3DInterior::SetForegroundColor(COLORREF color) { Xrt3dSetValues(m_chart, m_foreground, color, 0); }

// ---- axis grid lines ------------------------------------------------------------------

namespace {
using xrt3d::PatternOfStyle;
using xrt3d::StyleOfPattern;
}  // namespace

// Takes the starting state from the control: pattern 1 means the line is hidden, any other pattern
// that it is shown.
XrtChart3DLine::XrtChart3DLine(int chart, int property) : m_chart(chart), m_property(property) {
  const Record r = Read();
  m_visible = r.pattern != 1;
  m_pattern = StyleOfPattern(r.pattern);
}
// The control hands out a pointer to its own record, which is copied at once so that callers can
// change their copy freely. Record must match the control's layout byte for byte, since it is
// copied raw. If no pointer comes back, the default record is returned.
XrtChart3DLine::Record XrtChart3DLine::Read() const {
  const void* own = nullptr;
  Xrt3dGetValues(m_chart, m_property, &own, 0);
  Record r{2, 0, 1};
  if (own) std::memcpy(&r, own, sizeof r);
  return r;
}
// Sends all fields together. The setters therefore read the record first and change one field;
// writing a fresh record would reset the other two.
void XrtChart3DLine::Write(const Record& record) { Xrt3dSetValues(m_chart, m_property, &record, 0); }
void XrtChart3DLine::CopyFrom(const Line& other) {
  SetPattern(other.GetPattern());
  SetColor(other.GetColor());
  SetWidth(other.GetWidth());
  SetVisible(other.IsVisible());
}
// While the line is hidden the control holds only the marker 1, so the remembered pattern is the
// answer. If the control reports 1 although the line was taken as visible, the flag is corrected
// here, even in a const call.
int XrtChart3DLine::GetPattern() const {
  if (!m_visible) return m_pattern;
  const int pattern = Read().pattern;
  if (pattern == 1) {
    m_visible = false;
    return m_pattern;
  }
  return StyleOfPattern(pattern);
}
void XrtChart3DLine::SetPattern(int pattern) {
  // Remembered even while the line is hidden; SetVisible(true) sends it later. Writing it to the
  // control now would make the line appear.
  m_pattern = pattern;
  if (!m_visible) return;
  Record r = Read();
  r.pattern = PatternOfStyle(pattern);
  Write(r);
}
COLORREF XrtChart3DLine::GetColor() const { return Read().color; }
void XrtChart3DLine::SetColor(COLORREF color) {
  Record r = Read();
  r.color = color;
  Write(r);
}
int XrtChart3DLine::GetWidth() const { return Read().width; }
void XrtChart3DLine::SetWidth(int width) {
  Record r = Read();
  r.width = width;
  Write(r);
}
void XrtChart3DLine::SetVisible(bool visible) {
  if (visible == m_visible) return;
  // Must be set before SetPattern runs, because SetPattern writes to the control only when the
  // line counts as visible.
  m_visible = visible;
  if (visible) {
    SetPattern(m_pattern);
    return;
  }
  // Hiding replaces just the pattern. Colour and width stay in the control's record, and m_pattern
  // keeps the style for showing the line again.
  Record r = Read();
  r.pattern = 1;
  Write(r);
}

// ---- axes ------------------------------------------------------------------------------

namespace {
// Each refusal names the operation in full, so that a message seen in a log
// leads straight to it.
[[noreturn]] void RefuseAxis3D(const char* message) { throw RuntimeError(message); }
// Declared noreturn, like its neighbours, so that methods with a result can end in a call to it
// without a return statement.
[[noreturn]] void Axis3DNotApplicable() { throw RuntimeError("XrtChart3DAxis: Not applicable"); }
// The four precision methods throw Exception, while the other refusals throw RuntimeError.
[[noreturn]] void NoPrecision3D(const char* message) { throw Exception(CString(message)); }
// Annotation methods: control 2, 3, 1 are the model's 0, 1, 2.
int Method3DToModel(int control) { return control == 2 ? 0 : control == 3 ? 1 : control == 1 ? 2 : 0; }
// Inverse of Method3DToModel: model 1 goes out as 3 and comes back as 1. An unknown method becomes
// 2, which reads back as 0.
int Method3DToControl(int model) { return model == 0 ? 2 : model == 1 ? 3 : model == 2 ? 1 : 2; }
// 3D font types: the same numbers except 5/6, 8/9 and 12/13 exchanged.
int SwapFont3DType(int value) {
  // The exchange is its own inverse, so one function serves reading and writing: 5 becomes 6, and
  // 6 becomes 5 again. Numbers outside 0 to 13 become 0.
  switch (value) {
    case 5: return 6;
    case 6: return 5;
    case 8: return 9;
    case 9: return 8;
    case 12: return 13;
    case 13: return 12;
    default: return value >= 0 && value <= 13 ? value : 0;
  }
}
}  // namespace

// An empty text removes the label at that value: the control gets a null text and the entry leaves
// m_labels. Otherwise a label already at that value is replaced. The record only borrows the text,
// which lives until the method returns.
void Xrt3DValueLabels::SetLabel(ValueLabel label) {
  const bool remove = label.text.IsEmpty();
  Xrt3dValueLabel record{label.value, remove ? nullptr : static_cast<const char*>(label.text)};
  Xrt3dSetValueLabel(m_chart, m_axis, &record);
  if (remove) m_labels.erase(label.value);
  else m_labels[label.value] = label.text;
}

// Appends to the list without emptying it, so a caller who wants only these labels passes an empty
// one. The answer comes from m_labels, not from the control; a null list is ignored.
void Xrt3DValueLabels::GetLabels(std::vector<ValueLabel>* out) const {
  if (!out) return;
  for (const auto& [value, text] : m_labels) {
    ValueLabel label;
    label.value = value;
    label.text = text;
    out->push_back(label);
  }
}

// Without fonts from the caller the axis makes its own on the same chart properties. Value labels
// count axes from 0, hence type - 1. The type is checked in the body, after the members are built;
// anything but 1, 2 or 3 throws.
XrtChart3DAxis::XrtChart3DAxis(int chart, int type, std::shared_ptr<Xrt3DFont> annotationFont,
                               std::shared_ptr<Xrt3DFont> titleFont)
    : m_chart(chart), m_type(type), m_annotationFont(annotationFont ? annotationFont : std::make_shared<Xrt3DFont>(chart, 2052)),
      m_titleFont(titleFont ? titleFont : std::make_shared<Xrt3DFont>(chart, 2053)), m_valueLabels(chart, type - 1) {
  switch (type) {
    case 1: m_ids = Ids{17152, 1802, 1801, 2821, 3, 1, 3584, 269}; break;
    case 2: m_ids = Ids{17153, 1806, 1805, 2823, 5, 1, 3585, 271}; break;
    case 3: m_ids = Ids{17154, 1810, 1809, 2825, 6, 2, 3586, 273}; break;
    default: throw RuntimeError("XrtChart3DAxis: Illegal Axis Type");
  }
}

bool XrtChart3DAxis::IsVisible() { return xrt3d::GetBool(m_chart, m_ids.shown); }
void XrtChart3DAxis::SetVisible(bool visible) { xrt3d::SetBool(m_chart, m_ids.shown, visible); }

// Range, title text, annotation method and value labels are not taken over. Font sizes and 3D font
// types use the same properties for all three axes, so when several axes are copied in turn the
// last one decides them.
void XrtChart3DAxis::CopyFrom(const Axis& other) {
  m_annotationFont->CopyFrom(other.GetFont(0));
  m_titleFont->CopyFrom(other.GetFont(1));
  SetVisible(other.IsVisibleOf());
  SetTitleVisible(other.IsTitleVisible());
  SetShowGridLines(other.IsShowGridLines());
  GetGridLines().CopyFrom(other.GetGridLines());
  SetAnnotationFontSize(other.GetAnnotationFontSize());
  SetTitleFontSize(other.GetTitleFontSize());
  SetAnnotationFont3DType(other.GetAnnotationFont3DType());
  SetTitleFont3DType(other.GetTitleFont3DType());
}

double XrtChart3DAxis::GetMin() const { return xrt3d::GetDouble(m_chart, m_ids.minimum); }
double XrtChart3DAxis::GetMax() const { return xrt3d::GetDouble(m_chart, m_ids.maximum); }
// Listeners are told after the control has the new limit, so one that reads it back sees the new
// value. The limit is not compared with the other end of the range.
void XrtChart3DAxis::SetMin(double value) {
  xrt3d::SetDouble(m_chart, m_ids.minimum, value);
  UpdateListeners();
}
void XrtChart3DAxis::SetMax(double value) {
  xrt3d::SetDouble(m_chart, m_ids.maximum, value);
  UpdateListeners();
}

// The placement is always 4, with the value read from the control. Property 1811 does not depend
// on the axis type, so the three axes share one origin value. A null pointer skips the value.
int XrtChart3DAxis::GetOriginPlacement(double* originValue) const {
  if (originValue) *originValue = xrt3d::GetDouble(m_chart, 1811);
  return 4;
}
void XrtChart3DAxis::SetOriginPlacement(int placement, double value) {
  // Checked before the write, so a refused placement leaves the origin value unchanged.
  if (placement != 4) throw RuntimeError("OleChart3DAxis::SetOriginPlacement");
  xrt3d::SetDouble(m_chart, 1811, value);
}

bool XrtChart3DAxis::IsShowGridLines() const { return (xrt3d::GetInt(m_chart, m_ids.grid) & m_ids.gridBit) != 0; }
// Changes all bits of the mask together but leaves the rest of the property alone, as it may carry
// other settings. IsShowGridLines tests gridBit only.
void XrtChart3DAxis::SetShowGridLines(bool show) {
  const int value = xrt3d::GetInt(m_chart, m_ids.grid);
  xrt3d::SetInt(m_chart, m_ids.grid, show ? value | m_ids.gridMask : value & ~m_ids.gridMask);
}

// A hidden title is an empty text in the control, so the kept copy is returned then.
CString XrtChart3DAxis::GetTitle() const {
  if (!m_titleVisible) return m_title;
  const char* text = nullptr;
  Xrt3dGetValues(m_chart, m_ids.title, &text, 0);
  return CString(text ? text : "");
}
// A title set while hidden is only stored; SetTitleVisible(true) sends it.
void XrtChart3DAxis::SetTitle(const char* text) {
  m_title = text ? text : "";
  if (m_titleVisible) Xrt3dSetValues(m_chart, m_ids.title, static_cast<const char*>(m_title), 0);
}
// The control is given an empty text to hide the title, and m_title to show it again. A repeated
// call with the same state writes nothing.
void XrtChart3DAxis::SetTitleVisible(bool visible) {
  if (visible == m_titleVisible) return;
  m_titleVisible = visible;
  Xrt3dSetValues(m_chart, m_ids.title, visible ? static_cast<const char*>(m_title) : "", 0);
}

int XrtChart3DAxis::GetAnnotationMethod() const { return Method3DToModel(xrt3d::GetInt(m_chart, m_ids.method)); }
void XrtChart3DAxis::SetAnnotationMethod(int method) { xrt3d::SetInt(m_chart, m_ids.method, Method3DToControl(method)); }

Font& XrtChart3DAxis::GetFont(int kind) {
  if (kind == 0) return *m_annotationFont;
  if (kind == 1) return *m_titleFont;
  RefuseAxis3D("XrtChart3DAxis::GetFont");
}
// Sizes are held per chart, not per axis: a size set through one axis is read back through the
// others.
int XrtChart3DAxis::GetAnnotationFontSize() const { return xrt3d::GetInt(m_chart, 1024); }
void XrtChart3DAxis::SetAnnotationFontSize(int size) { xrt3d::SetInt(m_chart, 1024, size); }
int XrtChart3DAxis::GetTitleFontSize() const { return xrt3d::GetInt(m_chart, 1025); }
void XrtChart3DAxis::SetTitleFontSize(int size) { xrt3d::SetInt(m_chart, 1025, size); }
int XrtChart3DAxis::GetAnnotationFont3DType() const { return SwapFont3DType(xrt3d::GetInt(m_chart, 19456)); }
void XrtChart3DAxis::SetAnnotationFont3DType(int type) { xrt3d::SetInt(m_chart, 19456, SwapFont3DType(type)); }
int XrtChart3DAxis::GetTitleFont3DType() const { return SwapFont3DType(xrt3d::GetInt(m_chart, 19457)); }
void XrtChart3DAxis::SetTitleFont3DType(int type) { xrt3d::SetInt(m_chart, 19457, SwapFont3DType(type)); }

Line& XrtChart3DAxis::GetGridLines() {
  // The three axes use neighbouring properties: type 1 gives 4864, type 3 gives 4866. The line is
  // made once, so the reference stays good for the life of the axis.
  if (!m_gridLine) m_gridLine = std::make_unique<XrtChart3DLine>(m_chart, 4864 + m_type - 1);
  return *m_gridLine;
}

int XrtChart3DAxis::GetPrecision() const { NoPrecision3D("XrtChart3DAxis::GetPrecision not applicable"); }
void XrtChart3DAxis::SetPrecision(int) { NoPrecision3D("XrtChart3DAxis::SetPrecision not applicable"); }
void XrtChart3DAxis::SetDefaultPrecision() { NoPrecision3D("XrtChart3DAxis::SetDefaultPrecision not applicable"); }
bool XrtChart3DAxis::IsDefaultPrecision() const { NoPrecision3D("XrtChart3DAxis::IsDefaultPrecision not applicable"); }
void XrtChart3DAxis::SetAnnotationFlag(bool) { Axis3DNotApplicable(); }
bool XrtChart3DAxis::GetAnnotationFlag() const { Axis3DNotApplicable(); }
void XrtChart3DAxis::SetDefaultNumberSpacing() { Axis3DNotApplicable(); }
bool XrtChart3DAxis::IsDefaultNumberSpacing() const { Axis3DNotApplicable(); }
int XrtChart3DAxis::GetAnnotationPlacement() const { RefuseAxis3D("XrtChart3DAxis::GetAnnotationPlacement"); }
double XrtChart3DAxis::GetAnnotationRotation(int) const { RefuseAxis3D("XrtChart3DAxis::GetAnnotationRotation"); }
double XrtChart3DAxis::GetAnnotationRotation() const { RefuseAxis3D("XrtChart3DAxis::GetAnnotationRotation"); }
double XrtChart3DAxis::GetGridLineSpacing() const { RefuseAxis3D("XrtChart3DAxis::GetGridLineSpacing"); }
double XrtChart3DAxis::GetDataMin() const { RefuseAxis3D("XrtChart3DAxis::GetDataMin"); }
double XrtChart3DAxis::GetDataMax() const { RefuseAxis3D("XrtChart3DAxis::GetDataMax"); }
double XrtChart3DAxis::GetMultiplier() const { RefuseAxis3D("XrtChart3DAxis::GetMultiplier"); }
double XrtChart3DAxis::GetNumberSpacing() const { RefuseAxis3D("XrtChart3DAxis::GetNumberSpacing"); }
bool XrtChart3DAxis::IsTickDefault() const { RefuseAxis3D("XrtChart3DAxis::IsTickDefault"); }
void XrtChart3DAxis::SetUseTickDefault() { RefuseAxis3D("XrtChart3DAxis::SetUseTickDefault"); }
double XrtChart3DAxis::GetTickSpacing() const { RefuseAxis3D("XrtChart3DAxis::GetTickSpacing"); }
int XrtChart3DAxis::GetTitleRotation() const { RefuseAxis3D("XrtChart3DAxis::GetTitleRotation"); }
ValueFormat XrtChart3DAxis::GetValueFormat() const { RefuseAxis3D("XrtChart3DAxis::GetValueFormat"); }
TimeScale XrtChart3DAxis::GetTimeScale() const { RefuseAxis3D("XrtChart3DAxis::GetTimeScale"); }
void XrtChart3DAxis::SetAnnotationPlacement(int) { RefuseAxis3D("XrtChart3DAxis::SetAnnotationPlacement"); }
void XrtChart3DAxis::SetAnnotationRotation(int, double) { RefuseAxis3D("XrtChart3DAxis::SetAnnotationRotation"); }
void XrtChart3DAxis::SetAnnotationRotation(double) { RefuseAxis3D("XrtChart3DAxis::SetAnnotationRotation"); }
void XrtChart3DAxis::SetGridLineDefaultSpacing() { RefuseAxis3D("XrtChart3DAxis::SetGridLineDefaultSpacing"); }
void XrtChart3DAxis::SetGridLineSpacing(double) { RefuseAxis3D("XrtChart3DAxis::SetGridLineSpacing"); }
void XrtChart3DAxis::SetDataMin(double) { RefuseAxis3D("XrtChart3DAxis::SetDataMin"); }
void XrtChart3DAxis::SetDataMax(double) { RefuseAxis3D("XrtChart3DAxis::SetDataMax"); }
void XrtChart3DAxis::SetIsLogarithmic(bool) { RefuseAxis3D("XrtChart3DAxis::SetIsLogarithmic"); }
void XrtChart3DAxis::SetMultiplier(double) { RefuseAxis3D("XrtChart3DAxis::SetMultiplier"); }
void XrtChart3DAxis::SetNumberSpacing(double) { RefuseAxis3D("XrtChart3DAxis::SetNumberSpacing"); }
void XrtChart3DAxis::SetReversed(bool) { RefuseAxis3D("XrtChart3DAxis::SetReversed"); }
void XrtChart3DAxis::SetTickSpacing(double) { RefuseAxis3D("XrtChart3DAxis::SetTickSpacing"); }
void XrtChart3DAxis::SetTitleRotation(int) { RefuseAxis3D("XrtChart3DAxis::SetTitleRotation"); }
// Refuses by way of the getter, which throws, so the message names GetValueFormat. SetTimeScale
// does the same with GetTimeScale.
void XrtChart3DAxis::SetValueFormat(const ValueFormat&) { GetValueFormat(); }
void XrtChart3DAxis::SetTimeScale(const TimeScale&) { GetTimeScale(); }

// ---- bar and plot cube ----------------------------------------------------------------

COLORREF XrtChartBar3D::GetBarColor(int row, int column) { return Xrt3dGetXYColor(m_chart, column, row); }
// The control takes the column before the row, the reverse of the model: row 2, column 5 is passed
// as 5, 2.
void XrtChartBar3D::SetBarColor(int row, int column, COLORREF color) { Xrt3dSetXYColor(m_chart, column, row, color); }
bool XrtChartBar3D::IsOption1() { return xrt3d::GetInt(m_chart, 17665) != 0; }
bool XrtChartBar3D::IsOption2() { return xrt3d::GetInt(m_chart, 17664) != 0; }
void XrtChartBar3D::SetOption1(bool on) { xrt3d::SetInt(m_chart, 17665, on ? 1 : 0); }
void XrtChartBar3D::SetOption2(bool on) { xrt3d::SetInt(m_chart, 17664, on ? 1 : 0); }
double XrtChartBar3D::GetBarWidth1() { return xrt3d::GetDouble(m_chart, 1792); }
double XrtChartBar3D::GetBarWidth2() { return xrt3d::GetDouble(m_chart, 1793); }
void XrtChartBar3D::SetBarWidth1(double width) { xrt3d::SetDouble(m_chart, 1792, width); }
void XrtChartBar3D::SetBarWidth2(double width) { xrt3d::SetDouble(m_chart, 1793, width); }

namespace {
// Indexed by axis 0 to 2, and the same three properties the constructor fills.
constexpr int kCubeScaleIds[3] = {1804, 1808, 1813};
}

// Building the cube writes to the control, setting each scale to 100. The values must be written
// as doubles, since a variable argument list would not convert an int. Three of the four interior
// properties are also used by the area's interior, so a change to one of them shows in both.
Xrt3DPlotCube::Xrt3DPlotCube(int chart) : m_chart(chart), m_interior(chart, 513, 518, 20481, 5377) {
  Xrt3dSetValues(chart, 1804, 100.0, 1808, 100.0, 1813, 100.0, 0);
}

double Xrt3DPlotCube::Scale(int axis, bool contour) const {
  // The control holds the normal scale while meshed, the contour one otherwise.
  const bool controlHoldsContour = !xrt3d::GetBool(m_chart, 260);
  // With property 260 on, the normal scale comes from the control and the contour scale from
  // m_kept[1]; with it off, the contour scale comes from the control and the normal one from
  // m_kept[0]. The property is read on each call because the mode can change in between. The axis
  // must be 0, 1 or 2, as it indexes the arrays directly.
  if (contour == controlHoldsContour) return xrt3d::GetDouble(m_chart, kCubeScaleIds[axis]);
  return m_kept[contour ? 1 : 0][axis];
}

void Xrt3DPlotCube::SetScale(int axis, bool contour, double scale) {
  const bool controlHoldsContour = !xrt3d::GetBool(m_chart, 260);
  // Uses the same test as Scale, so a value set is read back from the same place while the mode
  // stays the same. A scale for the other mode does not touch the control.
  if (contour == controlHoldsContour) xrt3d::SetDouble(m_chart, kCubeScaleIds[axis], scale);
  else m_kept[contour ? 1 : 0][axis] = scale;
}

// Contours (bit 1) and zones (bit 2) share one property, so the old value is read first: switching
// contours off in 3 leaves 2, and the zones stay.
void Xrt3DPlotCube::SetBit(int property, int bit, bool on) {
  const int value = xrt3d::GetInt(m_chart, property);
  xrt3d::SetInt(m_chart, property, on ? value | bit : value & ~bit);
}
bool Xrt3DPlotCube::IsCeilContoured() const { return (xrt3d::GetInt(m_chart, 2817) & 1) != 0; }
bool Xrt3DPlotCube::IsCeilZoned() const { return (xrt3d::GetInt(m_chart, 2817) & 2) != 0; }
bool Xrt3DPlotCube::IsFloorContoured() const { return (xrt3d::GetInt(m_chart, 2818) & 1) != 0; }
bool Xrt3DPlotCube::IsFloorZoned() const { return (xrt3d::GetInt(m_chart, 2818) & 2) != 0; }
void Xrt3DPlotCube::SetCeilContoured(bool on) { SetBit(2817, 1, on); }
void Xrt3DPlotCube::SetCeilZoned(bool on) { SetBit(2817, 2, on); }
void Xrt3DPlotCube::SetFloorContoured(bool on) { SetBit(2818, 1, on); }
void Xrt3DPlotCube::SetFloorZoned(bool on) { SetBit(2818, 2, on); }

void Xrt3DPlotCube::CopyFrom(const PlotCube& other) {
  // Both scale sets are copied, each going to the control or to m_kept according to this chart's
  // own mode, so the source may be in the other mode.
  for (bool contour : {false, true}) {
    SetXScale(contour, other.GetXScale(contour));
    SetYScale(contour, other.GetYScale(contour));
    SetZScale(contour, other.GetZScale(contour));
  }
  // Only the background is taken over; the cube's foreground colour is left as it is.
  m_interior.SetBackgroundColor(other.GetInterior().GetBackgroundColor());
  SetCeilContoured(other.IsCeilContoured());
  SetCeilZoned(other.IsCeilZoned());
  SetFloorContoured(other.IsFloorContoured());
  SetFloorZoned(other.IsFloorZoned());
}

// ---- area ---------------------------------------------------------------------------------

XrtChart3DArea::XrtChart3DArea(int chart) : m_chart(chart) {}
XrtChart3DArea::~XrtChart3DArea() = default;

// The control gives a position and a size, while RECT wants edges: left 10 and width 200 make
// right 210. A null pointer is returned untouched.
RECT* XrtChart3DArea::GetRect(RECT* out) {
  if (!out) return out;
  int left = 0, top = 0, width = 0, height = 0;
  Xrt3dGetValues(m_chart, 3074, &left, 3075, &top, 1032, &width, 1031, &height, 0);
  *out = RECT{left, top, left + width, top + height};
  return out;
}

XrtChart3DAxis* XrtChart3DArea::FindAxis(int kind) {
  if (kind < 1 || kind > 3) return nullptr;
  auto& axis = m_axes[kind - 1];
  // The fonts must exist before the first axis is made. An axis given null would create its own,
  // and the axes would no longer share one font object.
  if (!m_annotationFont) m_annotationFont = std::make_shared<Xrt3DFont>(m_chart, 2052);
  if (!m_titleFont) m_titleFont = std::make_shared<Xrt3DFont>(m_chart, 2053);
  if (!axis) axis = std::make_unique<XrtChart3DAxis>(m_chart, kind, m_annotationFont, m_titleFont);
  return axis.get();
}
// Turns the null that FindAxis returns for a kind outside 1 to 3 into an exception, so callers get
// a valid reference or none.
Axis& XrtChart3DArea::GetAxis(int kind) {
  if (XrtChart3DAxis* axis = FindAxis(kind)) return *axis;
  throw OutOfRange("Axis index out of range.");
}

Interior& XrtChart3DArea::GetInterior() {
  if (!m_interior) m_interior = std::make_unique<Xrt3DInterior>(m_chart, 517, 518, 20481, 5377);
  return *m_interior;
}
Border& XrtChart3DArea::GetBorder() {
  if (!m_border) m_border = std::make_unique<Xrt3DBorder>(m_chart, 17922, 1030);
  return *m_border;
}
void XrtChart3DArea::SetLeft(int x) { xrt3d::SetInt(m_chart, 3074, x); }
void XrtChart3DArea::SetTop(int y) { xrt3d::SetInt(m_chart, 3075, y); }

// Bar settings and the area's position are not copied.
void XrtChart3DArea::CopyFrom(const Chart3DArea& other) {
  GetBorder().CopyFrom(other.GetBorder());
  GetInterior().CopyFrom(other.GetInterior());
  for (int kind = 1; kind <= 3; ++kind) GetAxis(kind).CopyFrom(other.GetAxisOf(kind));
  GetPlotCube().CopyFrom(other.GetPlotCubeOf());
  View3D view;
  other.GetView(&view);
  // A perspective of -99.0 in the source skips the whole view, rotations included, and this area
  // keeps its own.
  if (view.perspective != -99.0) SetView(view);
}

Bar3D& XrtChart3DArea::GetBar() {
  if (!m_bar) m_bar = std::make_unique<XrtChartBar3D>(m_chart);
  return *m_bar;
}
PlotCube& XrtChart3DArea::GetPlotCube() {
  // The first request has a side effect: the constructor sets the three scales in the control to
  // 100, replacing whatever was there.
  if (!m_cube) m_cube = std::make_unique<Xrt3DPlotCube>(m_chart);
  return *m_cube;
}

View3D* XrtChart3DArea::GetView(View3D* out) const {
  if (!out) return out;
  // The control writes straight into the caller's fields, so their types must match what it stores
  // for these properties.
  Xrt3dGetValues(m_chart, 1803, &out->rotationX, 1807, &out->rotationY, 1812, &out->rotationZ, 1794,
                 &out->perspective, 0);
  return out;
}
void XrtChart3DArea::SetView(const View3D& view) {
  // Rotations and perspective go out in one call, under the same property numbers that GetView
  // reads.
  Xrt3dSetValues(m_chart, 1803, view.rotationX, 1807, view.rotationY, 1812, view.rotationZ, 1794, view.perspective, 0);
}
