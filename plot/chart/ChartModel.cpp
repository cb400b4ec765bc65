// What the interfaces of the chart model implement themselves: destructors,
// the LOGFONT conversions of Font, Labels::SetLabels, and the value wrappers
// that own one implementation and copy by cloning it.
#include "plot/chart/ChartModel.h"

#include <cstring>

#include "platform/window/CDC.h"
#include "plot/chart/ChartMessages.h"
#include "plot/plots/PlotExceptions.h"

namespace {

// MulDiv of the Windows API: a x b / c rounded half away from zero.
int MulDivRounded(int a, int b, int c) {
  // A zero divisor gives -1, as the Windows function does.
  if (c == 0) return -1;
  // The product is formed in 64 bits because two large int factors would overflow 32.
  const long long product = static_cast<long long>(a) * b;
  // Half the divisor is added to the magnitude and the sign put back last, so both signs round
  // alike: 11 x 96 / 72 is (1056 + 36) / 72 = 15, and -11 gives -15.
  const long long half = (c > 0 ? c : -c) / 2;
  const bool negative = (product < 0) != (c < 0);
  const long long magnitude = (product < 0 ? -product : product) + half;
  const long long quotient = magnitude / (c > 0 ? c : -c);
  return static_cast<int>(negative ? -quotient : quotient);
}

// Vertical pixels per logical inch of the screen. Both LOGFONT conversions use it, so a size
// survives the round trip only while this value stays the same.
int ScreenPixelsPerInch() {
  CDC screen;
  return screen.GetDeviceCaps(LOGPIXELSY);
}

}  // namespace

// These destructors are declared in the header and defaulted here; an interface that declares one
// there without a definition fails to link.
ChartObject::~ChartObject() = default;
Border::~Border() = default;
Interior::~Interior() = default;
Font::~Font() = default;
Line::~Line() = default;
Image::~Image() = default;
Labels::~Labels() = default;
ValueFormat::ValueFormatImp::~ValueFormatImp() = default;
TimeScale::TimeScaleImp::~TimeScaleImp() = default;
ChartStyle::~ChartStyle() = default;
ChartBaseGroup::~ChartBaseGroup() = default;
ChartGroup::ChartStyleIterator::~ChartStyleIterator() = default;
ChartLabelFunctor::~ChartLabelFunctor() = default;
ChartLabelFinder::~ChartLabelFinder() = default;
ChartLabels::~ChartLabels() = default;
Chart3DLabels::~Chart3DLabels() = default;
AlarmZones::~AlarmZones() = default;
ValueLabels::~ValueLabels() = default;
PlotCube::~PlotCube() = default;
Bar3D::~Bar3D() = default;
Elevation::~Elevation() = default;
ContourStyle::~ContourStyle() = default;
ContourStyles::~ContourStyles() = default;
Contour::~Contour() = default;
PointSeries::PointSeriesImp::~PointSeriesImp() = default;
Data3D::~Data3D() = default;
Actions::~Actions() = default;
Data::~Data() = default;

// ---- Font -------------------------------------------------------------------

void Font::CopyFaceName(const char* name, char* buffer) {
  // The buffer must hold FaceNameSize characters. A longer name is cut to FaceNameSize - 1 so the
  // terminator fits, and a null name gives an empty string.
  if (!buffer) return;
  std::size_t length = name ? std::strlen(name) : 0;
  if (length > static_cast<std::size_t>(FaceNameSize - 1)) length = FaceNameSize - 1;
  if (length) std::memcpy(buffer, name, length);
  buffer[length] = '\0';
}

void Font::GetLogFont(LOGFONT* out) const {
  if (!out) return;
  // Clears the fields that are not set below, such as width and escapement, so they hold the
  // defaults of the font mapper.
  std::memset(out, 0, sizeof(LOGFONT));
  // A negative height asks for the character height rather than the cell height. With 72 points to
  // the inch, size 10 at 96 pixels per inch becomes -(960 / 72), rounded to -13.
  out->lfHeight = -MulDivRounded(GetSize(), ScreenPixelsPerInch(), 72);
  out->lfWeight = GetWeight();
  out->lfItalic = IsItalic() ? 1 : 0;
  out->lfUnderline = IsUnderline() ? 1 : 0;
  out->lfStrikeOut = IsStrikeThrough() ? 1 : 0;
  out->lfCharSet = static_cast<BYTE>(GetCharSet());
  // GetName(char*) cuts the name to the field.
  GetName(out->lfFaceName);
}

void Font::SetLogFont(const LOGFONT& font) {
  // The face-name field may come unterminated from a stored record.
  char name[FaceNameSize];
  // The search for the terminator stops at the end of the field, and the next line leaves room for
  // one in the local copy.
  std::size_t length = strnlen(font.lfFaceName, sizeof font.lfFaceName);
  if (length > static_cast<std::size_t>(FaceNameSize - 1)) length = FaceNameSize - 1;
  std::memcpy(name, font.lfFaceName, length);
  name[length] = '\0';
  SetName(name);
  SetCharSet(font.lfCharSet);
  // The inverse of GetLogFont: a height of -13 at 96 pixels per inch gives 936 / 96, rounded to 10
  // points.
  SetSize(-MulDivRounded(font.lfHeight, 72, ScreenPixelsPerInch()));
  // LOGFONT weights run from 0 to 1000, so they fit a short.
  SetWeight(static_cast<short>(font.lfWeight));
  SetItalic(font.lfItalic != 0);
  SetUnderline(font.lfUnderline != 0);
  SetStrikeThrough(font.lfStrikeOut != 0);
}

// ---- Labels and groups ------------------------------------------------------

void Labels::AddLabels(const Labels& other) {
  // Counted first: other may be this list.
  const int count = other.GetNumLabels();
  // Labels are numbered from 1. With the count fixed beforehand, adding a list of three to itself
  // makes three additions instead of chasing its own growing end.
  for (int i = 1; i <= count; ++i) AddLabel(other.GetLabel(i));
}

void Labels::SetLabels(const StringList& list) {
  // The old labels go first, so an empty list leaves no labels at all.
  ClearLabels();
  for (int i = 1; i <= list.GetCount(); ++i) AddLabel(list.GetItem(i));
}

// The base versions refuse with a RuntimeError, the type that chartlayer::CopyIfKept catches, so a
// copy step wrapped in it passes over a group that cannot change its number of styles.
void ChartGroup::SetNumChartStyles(int) { throw RuntimeError("ChartGroup::SetNumChartStyles"); }
void Chart3DGroup::SetNumChartStyles(int) { throw RuntimeError("Chart3DGroup::SetNumChartStyles"); }

// ---- ValueFormat ------------------------------------------------------------

ValueFormat::ValueFormat(const ValueFormat& other) : m_imp(other.m_imp ? other.m_imp->Clone() : nullptr) {}

ValueFormat& ValueFormat::operator=(const ValueFormat& other) {
  if (this == &other) return *this;
  // With an implementation on both sides the target keeps its own object and takes over only the
  // settings. Otherwise it is replaced by a clone, or becomes empty when the source is empty.
  if (m_imp && other.m_imp) {
    CopyFrom(other);
  } else {
    ValueFormatImp* copy = other.m_imp ? other.m_imp->Clone() : nullptr;
    // The clone exists before the old object is deleted, so a throwing Clone leaves this format
    // unchanged.
    delete m_imp;
    m_imp = copy;
  }
  return *this;
}

ValueFormat::~ValueFormat() { delete m_imp; }

void ValueFormat::CopyFrom(const ValueFormat& other) {
  if (!m_imp || !other.m_imp) return;
  m_imp->SetFormatType(other.m_imp->GetFormatType());
  m_imp->SetDecimals(other.m_imp->GetDecimals());
  // The raised exponent is carried over only for format type 6; with other types the target keeps
  // the one it had.
  if (other.m_imp->GetFormatType() == 6) m_imp->SetRaisedExponent(other.m_imp->GetRaisedExponent());
}

// ---- TimeScale --------------------------------------------------------------

TimeScale::TimeScale(const TimeScale& other) : m_imp(other.m_imp ? other.m_imp->Clone() : nullptr) {}

TimeScale& TimeScale::operator=(const TimeScale& other) {
  if (this == &other) return *this;
  // Unlike ValueFormat, assignment here swaps the whole implementation, so pointers to the old one
  // become invalid. Cloning comes before deleting in case Clone throws.
  TimeScaleImp* copy = other.m_imp ? other.m_imp->Clone() : nullptr;
  delete m_imp;
  m_imp = copy;
  return *this;
}

TimeScale::~TimeScale() { delete m_imp; }

void TimeScale::CopyFrom(const TimeScale& other) {
  // Copies settings into the existing implementation instead of replacing it; nothing happens when
  // either side is empty.
  if (!m_imp || !other.m_imp) return;
  m_imp->SetTimeBase(other.m_imp->GetTimeBase());
  m_imp->SetTimeFormat(other.m_imp->GetTimeFormat());
  m_imp->SetAutoFormat(other.m_imp->IsAutoFormat());
  m_imp->SetTimeUnit(other.m_imp->GetTimeUnit());
  m_imp->SetTimeStep(other.m_imp->GetTimeStep());
}

// ---- PointSeries ------------------------------------------------------------

PointSeries::PointSeries(const PointSeries& other) : m_imp(other.m_imp ? other.m_imp->Clone() : nullptr) {}

PointSeries& PointSeries::operator=(const PointSeries& other) {
  if (this == &other) return *this;
  // Clone first, delete second, as for TimeScale: a failed clone leaves the series as it was.
  PointSeriesImp* copy = other.m_imp ? other.m_imp->Clone() : nullptr;
  delete m_imp;
  m_imp = copy;
  return *this;
}

PointSeries::~PointSeries() { delete m_imp; }

// ---- Labels wrappers --------------------------------------------------------

BaseChartLabel::BaseChartLabel(const BaseChartLabel& other)
    : ChartObject(other), m_imp(other.m_imp ? other.m_imp->Clone() : nullptr) {}

BaseChartLabel& BaseChartLabel::operator=(const BaseChartLabel& other) {
  if (this == &other) return *this;
  // The argument is cloned in full before Reset deletes the current implementation.
  Reset(other.m_imp ? other.m_imp->Clone() : nullptr);
  return *this;
}

// The base owns the implementation. The typed pointers of the 2D and 3D labels refer to the same
// object and must not be deleted as well.
BaseChartLabel::~BaseChartLabel() { delete m_imp; }

void BaseChartLabel::Reset(BaseChartLabelImp* imp) {
  // Takes ownership of imp. Passing the pointer already held must do nothing, or the label would
  // delete the object it goes on using.
  if (imp == m_imp) return;
  delete m_imp;
  m_imp = imp;
}

// A label may be empty. The forwarding calls then do nothing or return a neutral value: the
// caller's rectangle untouched, false, 0 or an empty string.
RECT* BaseChartLabel::GetRect(RECT* out) { return m_imp ? m_imp->GetRect(out) : out; }
bool BaseChartLabel::IsVisible() { return m_imp && m_imp->IsVisible(); }
void BaseChartLabel::SetVisible(bool visible) {
  if (m_imp) m_imp->SetVisible(visible);
}
CString BaseChartLabel::GetName() const { return m_imp ? m_imp->GetName() : CString(); }
CString BaseChartLabel::GetText() const { return m_imp ? m_imp->GetText() : CString(); }
CString BaseChartLabel::GetUniqueName() const { return m_imp ? m_imp->GetUniqueName() : CString(); }
void BaseChartLabel::SetName(const char* name) {
  if (m_imp) m_imp->SetName(name);
}
void BaseChartLabel::SetText(const char* text) {
  if (m_imp) m_imp->SetText(text);
}
void BaseChartLabel::AttachToPixel(int x, int y) {
  if (m_imp) m_imp->AttachPixel(x, y);
}
void BaseChartLabel::AttachToCoord(double x, double y) {
  if (m_imp) m_imp->AttachCoord(x, y);
}
void BaseChartLabel::AttachToPoint(int set, int point, int group) {
  if (m_imp) m_imp->AttachDataIndex(set, point, group);
}
int BaseChartLabel::GetAdjust() const { return m_imp ? m_imp->GetAdjust() : 0; }
// On an empty label x and y are not written, so a caller that may meet one should set them
// beforehand.
void BaseChartLabel::GetAttachPixel(int* x, int* y) const {
  if (m_imp) m_imp->GetAttachPixel(x, y);
}
// A reference has no empty form, so the border, font and interior getters need an implementation
// to be present; they do not check for one.
Border& BaseChartLabel::GetBorder() { return m_imp->GetBorder(); }
const Border& BaseChartLabel::GetBorder() const { return m_imp->GetBorder(); }
Font& BaseChartLabel::GetFont() { return m_imp->GetFont(); }
const Font& BaseChartLabel::GetFont() const { return m_imp->GetFont(); }
Interior& BaseChartLabel::GetInterior() { return m_imp->GetInterior(); }
const Interior& BaseChartLabel::GetInterior() const { return m_imp->GetInterior(); }
bool BaseChartLabel::IsConnected() const { return m_imp && m_imp->IsConnected(); }
void BaseChartLabel::SetAdjust(int adjust) {
  if (m_imp) m_imp->SetAdjust(adjust);
}
void BaseChartLabel::SetConnected(bool connected) {
  if (m_imp) m_imp->SetConnected(connected);
}
void BaseChartLabel::SetUniqueName(const char* name) {
  if (m_imp) m_imp->SetUniqueName(name);
}

void Chart2DLabel::CopyFrom(const Chart2DLabel& other) {
  // m_imp2D is the typed view of the object in m_imp, used for calls that only the 2D interface
  // has. It is null when the label is empty.
  if (m_imp2D) m_imp2D->CopyFrom(other);
}
int Chart2DLabel::GetAnchor() const { return m_imp2D ? m_imp2D->GetAnchor() : 0; }
int Chart2DLabel::GetOffset() const { return m_imp2D ? m_imp2D->GetOffset() : 0; }
void Chart2DLabel::GetAttachCoord(float* x, float* y) const {
  if (m_imp2D) m_imp2D->GetAttachCoord(x, y);
}
void Chart2DLabel::SetAnchor(int anchor) {
  if (m_imp2D) m_imp2D->SetAnchor(anchor);
}
void Chart2DLabel::SetOffset(int offset) {
  if (m_imp2D) m_imp2D->SetOffset(offset);
}
void Chart2DLabel::SetRotation(int rotation) {
  if (m_imp2D) m_imp2D->SetRotation(rotation);
}

void AlarmZone::SetLeft(double x) {
  // The width is read before an edge moves, since the new right edge depends on it. A zone from 2
  // to 5 with width 3, set to left 10, ends at 13.
  const double width = GetWidth();
  SetXMin(x);
  SetXMax(x + width);
}
void AlarmZone::SetTop(double y) {
  // The top is the larger y value, so the bottom is found by subtracting: height 4 and top 10 give
  // 6 to 10.
  const double height = GetHeight();
  SetYMax(y);
  SetYMin(y - height);
}

int BaseChartLabel::GetAttachType() const { return m_imp ? m_imp->GetAttachType() : 0; }
// Like GetAttachPixel, this leaves the outputs as they were when the label is empty.
void BaseChartLabel::GetAttachDataIndex(int* set, int* point) const {
  if (m_imp) m_imp->GetAttachDataIndex(set, point);
}

namespace {
// Clone returns the base type, so the copy is cast back to the wanted interface. A copy that lacks
// it is deleted here, since no one else holds it, and the result is null, as for a null input.
template <class Typed>
Typed* CloneTyped(const BaseChartLabel::BaseChartLabelImp* imp) {
  if (!imp) return nullptr;
  BaseChartLabel::BaseChartLabelImp* copy = imp->Clone();
  Typed* typed = dynamic_cast<Typed*>(copy);
  if (!typed) delete copy;
  return typed;
}
}  // namespace

// Base and typed pointer start on the same object, which the label now owns.
Chart2DLabel::Chart2DLabel(Chart2DLabelImp* imp) : BaseChartLabel(imp), m_imp2D(imp) {}

// The base starts empty on purpose: its copy constructor would make a clone of its own, while both
// pointers must share a single one.
Chart2DLabel::Chart2DLabel(const Chart2DLabel& other) : BaseChartLabel() {
  m_imp2D = CloneTyped<Chart2DLabelImp>(other.m_imp2D);
  m_imp = m_imp2D;
}

Chart2DLabel& Chart2DLabel::operator=(const Chart2DLabel& other) {
  if (this == &other) return *this;
  // The clone is made before SetImp releases the old implementation.
  SetImp(CloneTyped<Chart2DLabelImp>(other.m_imp2D));
  return *this;
}

Chart2DLabel::~Chart2DLabel() = default;

void Chart2DLabel::SetImp(Chart2DLabelImp* imp) { Reset(imp); }

// Takes ownership even of an implementation it cannot use: one that is not a 2D type is deleted
// and the label ends up empty. The typed pointer is set together with the base one, so the two
// never refer to different objects.
void Chart2DLabel::Reset(BaseChartLabelImp* imp) {
  Chart2DLabelImp* typed = dynamic_cast<Chart2DLabelImp*>(imp);
  if (imp && !typed) {
    delete imp;
    imp = nullptr;
  }
  BaseChartLabel::Reset(imp);
  m_imp2D = typed;
}

Chart3DLabel::Chart3DLabel(Chart3DLabelImp* imp) : BaseChartLabel(imp), m_imp3D(imp) {}

// Follows the 2D label: an empty base, then one clone shared by both pointers.
Chart3DLabel::Chart3DLabel(const Chart3DLabel& other) : BaseChartLabel() {
  m_imp3D = CloneTyped<Chart3DLabelImp>(other.m_imp3D);
  m_imp = m_imp3D;
}

Chart3DLabel& Chart3DLabel::operator=(const Chart3DLabel& other) {
  if (this == &other) return *this;
  SetImp(CloneTyped<Chart3DLabelImp>(other.m_imp3D));
  return *this;
}

Chart3DLabel::~Chart3DLabel() = default;

void Chart3DLabel::SetImp(Chart3DLabelImp* imp) { Reset(imp); }

// The same rule as in Chart2DLabel::Reset, for the 3D interface: an object of another type is
// deleted and leaves the label empty.
void Chart3DLabel::Reset(BaseChartLabelImp* imp) {
  Chart3DLabelImp* typed = dynamic_cast<Chart3DLabelImp*>(imp);
  if (imp && !typed) {
    delete imp;
    imp = nullptr;
  }
  BaseChartLabel::Reset(imp);
  m_imp3D = typed;
}

// ---- AlarmZone --------------------------------------------------------------

AlarmZone::AlarmZone(const AlarmZone& other) : ChartObject(other), m_imp(other.m_imp ? other.m_imp->Clone() : nullptr) {}

AlarmZone& AlarmZone::operator=(const AlarmZone& other) {
  if (this == &other) return *this;
  // The zone is replaced by a clone made before the old implementation goes; CopyFrom is the way
  // to keep the object and change its settings.
  AlarmZoneImp* copy = other.m_imp ? other.m_imp->Clone() : nullptr;
  delete m_imp;
  m_imp = copy;
  return *this;
}

AlarmZone::~AlarmZone() { delete m_imp; }

RECT* AlarmZone::GetRect(RECT* out) { return m_imp ? m_imp->GetRect(out) : out; }
bool AlarmZone::IsVisible() { return m_imp && m_imp->IsVisible(); }
// The const overload asks IsVisibleOf, not IsVisible, so the constness of the zone decides which
// method of the implementation answers. CopyFrom reads its source through this one.
bool AlarmZone::IsVisible() const { return m_imp && m_imp->IsVisibleOf(); }
void AlarmZone::SetVisible(bool visible) {
  if (m_imp) m_imp->SetVisible(visible);
}
Font& AlarmZone::GetFont() { return m_imp->GetFont(); }
// Constness of the zone does not reach through the pointer; the cast picks the const GetFont of
// the implementation.
const Font& AlarmZone::GetFont() const { return static_cast<const AlarmZoneImp*>(m_imp)->GetFont(); }
void AlarmZone::SetText(const char* text) {
  if (m_imp) m_imp->SetText(text);
}

// With styleOnly the target keeps its name and its x and y range and takes just colors, fill
// style, visibility and font. The text, its visibility and the movable setting are not copied in
// either mode. Both zones need an implementation.
void AlarmZone::CopyFrom(const AlarmZone& other, bool styleOnly) {
  if (!styleOnly) {
    SetName(other.GetName());
    SetXMin(other.GetXMin());
    SetXMax(other.GetXMax());
    SetYMin(other.GetYMin());
    SetYMax(other.GetYMax());
  }
  SetLineColor(other.GetLineColor());
  SetFillColor(other.GetFillColor());
  SetFillStyle(other.GetFillStyle());
  SetVisible(other.IsVisible());
  GetFont().CopyFrom(other.GetFont());
}

// From here to SetFillStyle the calls go straight through without a null check, so the zone must
// hold an implementation; the movable pair below accepts an empty one.
CString AlarmZone::GetName() const { return m_imp->GetName(); }
double AlarmZone::GetXMin() const { return m_imp->GetXMin(); }
double AlarmZone::GetXMax() const { return m_imp->GetXMax(); }
double AlarmZone::GetYMin() const { return m_imp->GetYMin(); }
double AlarmZone::GetYMax() const { return m_imp->GetYMax(); }
COLORREF AlarmZone::GetLineColor() const { return m_imp->GetLineColor(); }
COLORREF AlarmZone::GetFillColor() const { return m_imp->GetFillColor(); }
int AlarmZone::GetFillStyle() const { return m_imp->GetFillStyle(); }
CString AlarmZone::GetText() const { return m_imp->GetText(); }
bool AlarmZone::IsTextVisible() const { return m_imp->IsTextVisible(); }
void AlarmZone::SetTextVisible(bool visible) { m_imp->SetTextVisible(visible); }
void AlarmZone::SetName(const char* name) { m_imp->SetName(name); }
void AlarmZone::SetXMin(double value) { m_imp->SetXMin(value); }
void AlarmZone::SetXMax(double value) { m_imp->SetXMax(value); }
void AlarmZone::SetYMin(double value) { m_imp->SetYMin(value); }
void AlarmZone::SetYMax(double value) { m_imp->SetYMax(value); }
void AlarmZone::SetLineColor(COLORREF color) { m_imp->SetLineColor(color); }
void AlarmZone::SetFillColor(COLORREF color) { m_imp->SetFillColor(color); }
void AlarmZone::SetFillStyle(int style) { m_imp->SetFillStyle(style); }
bool AlarmZone::IsMovable() const { return m_imp && m_imp->IsMovable(); }
void AlarmZone::SetMovable(bool movable) {
  if (m_imp) m_imp->SetMovable(movable);
}

// ---- Titles -----------------------------------------------------------------

void chartlayer::CopyTitleLook(Title& target, const Title& source) {
  // The cast gives access to the non-const getters; the source is only read through it.
  Title& from = const_cast<Title&>(source);
  target.GetBorder().CopyFrom(from.GetBorder());
  target.GetInterior().CopyFrom(from.GetInterior());
  target.GetFont().CopyFrom(from.GetFont());
  target.SetTextAdjust(from.GetTextAdjust());
  target.SetVisible(from.IsVisible());
}
