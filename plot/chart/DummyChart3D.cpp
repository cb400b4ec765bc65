/*
 * Copies and stores the settings of a 3D chart's parts without drawing them. CopyFrom carries most
 * of the work: an area takes over axes, cube, interior, border and view, while a group takes
 * either its chart styles or its contour, and then the elevation. Sources are read through their
 * base interfaces, so they may be of another implementation; where such a source throws
 * RuntimeError for a value it does not keep, the area, contour and group catch it and go on with
 * what they have. Styles and levels are numbered from 1. Group calls for picking, mapping, labels
 * or data throw RuntimeError.
 */
#include "plot/chart/DummyChart3D.h"

#include <algorithm>

#include "plot/chart/ChartMessages.h"
#include "plot/views/CompareDoubles.h"

using chartlayer::kLevelTolerance;
using chartlayer::kStyleIndexOutOfRange;

// ---- DummyPlotCube ----------------------------------------------------------

void DummyPlotCube::CopyFrom(const PlotCube& other) {
  // Each axis has two scales, one for the contour and one for the rest, and the flag picks between
  // them. Both passes are needed to copy all six.
  for (bool contour : {false, true}) {
    SetXScale(contour, other.GetXScale(contour));
    SetYScale(contour, other.GetYScale(contour));
    SetZScale(contour, other.GetZScale(contour));
  }
  m_interior.SetBackgroundColor(other.GetInterior().GetBackgroundColor());
  SetCeilContoured(other.IsCeilContoured());
  SetCeilZoned(other.IsCeilZoned());
  SetFloorContoured(other.IsFloorContoured());
  SetFloorZoned(other.IsFloorZoned());
}

// ---- DummyChart3DArea -------------------------------------------------------

RECT* DummyChart3DArea::GetRect(RECT* out) {
  // A null out is allowed and is simply returned; otherwise the caller gets a copy of the
  // rectangle.
  if (out) *out = m_rect;
  return out;
}

// Any kind other than 1 or 2 gives the z axis, so a wrong number is not reported. CopyFrom below
// asks for z with 3.
Axis& DummyChart3DArea::GetAxis(int kind) {
  if (kind == 1) return m_x;
  if (kind == 2) return m_y;
  return m_z;
}

Bar3D& DummyChart3DArea::GetBar() { throw RuntimeError("DummyChart3DGroup: Not applicable"); }

void DummyChart3DArea::CopyFrom(const Chart3DArea& other) {
  if (&other == this) return;
  // The cast is there because getters such as GetAxis and GetView are called on a non-const area.
  // The source is only read.
  Chart3DArea& o = const_cast<Chart3DArea&>(other);
  m_x.CopyFrom(o.GetAxis(1));
  m_y.CopyFrom(o.GetAxis(2));
  m_z.CopyFrom(o.GetAxis(3));
  m_cube.CopyFrom(o.GetPlotCube());
  m_interior.CopyFrom(o.GetInterior());
  m_border.CopyFrom(o.GetBorder());
  o.GetView(&m_view);
  // A configuration-backed area keeps neither visibility nor rectangle.
  try {
    // Visibility is read first. If that throws, both own values stay; if only GetRect throws, the
    // new visibility has already been taken.
    m_visible = o.IsVisible();
    o.GetRect(&m_rect);
  } catch (const RuntimeError&) {
  }
}

// ---- DummyChartElevation ----------------------------------------------------

void DummyChartElevation::CopyFrom(const Elevation& other) {
  SetColor1(other.GetColor1());
  SetColor2(other.GetColor2());
  SetColor3(other.GetColor3());
  SetColor4(other.GetColor4());
  SetMeshed(other.IsMeshed());
  SetOption2(other.IsOption2());
  SetOption3(other.IsOption3());
  SetOption4(other.IsOption4());
}

// ---- DummyChart3DContourStyles ----------------------------------------------

ContourStyle& DummyChart3DContourStyles::AddStyle(int position) {
  auto style = std::make_unique<Dummy3DContourStyle>();
  // The reference is taken before the pointer is moved into the vector. It stays valid because the
  // move passes on ownership and leaves the style at its address.
  Dummy3DContourStyle& added = *style;
  // A position outside 1..count appends, which is why CopyFrom can pass -1. With three styles,
  // position 2 inserts at index 1 and pushes the old second style to third place, while position 4
  // appends.
  if (position < 1 || position > GetNumStyles())
    m_styles.push_back(std::move(style));
  else
    m_styles.insert(m_styles.begin() + (position - 1), std::move(style));
  return added;
}

void DummyChart3DContourStyles::RemoveStyle(int n) {
  // A number out of range is ignored here, whereas GetStyle throws OutOfRange for it.
  if (n < 1 || n > GetNumStyles()) return;
  m_styles.erase(m_styles.begin() + (n - 1));
}

ContourStyle& DummyChart3DContourStyles::GetStyle(int n) {
  if (n < 1 || n > GetNumStyles()) throw OutOfRange("Contour style index out of range.");
  return *m_styles[static_cast<std::size_t>(n - 1)];
}

// ---- Dummy3DContour ---------------------------------------------------------

int Dummy3DContour::AddLevel(double value) {
  // The binary search relies on m_levels being in ascending order, and inserting at the position
  // it finds keeps it so.
  auto position = std::lower_bound(m_levels.begin(), m_levels.end(), value);
  // Only the first level not below the value is compared: a value just under a
  // level is that level, one just above it is a level of its own.
  if (position != m_levels.end() && CompareDoubles(value, *position, kLevelTolerance) == 0) return 0;
  position = m_levels.insert(position, value);
  ++m_numLevels;
  // The result is the 1-based place of the new level, and 0 means it was already there. Adding 3
  // to {1, 2, 5} finds the 5 at index 2, inserts before it and returns 3.
  return static_cast<int>(position - m_levels.begin()) + 1;
}

double Dummy3DContour::GetLevel(int n) const {
  // Checked against the stored values, not m_numLevels. After SetNumLevels(4) the count is 4 but
  // no value is stored, so GetLevel(1) throws.
  if (n < 1 || n > GetNumStoredLevels()) throw OutOfRange("Contour level index out of range.");
  return m_levels[static_cast<std::size_t>(n - 1)];
}

void Dummy3DContour::ClearLevels() {
  m_levels.clear();
  m_numLevels = 0;
}

bool Dummy3DContour::RemoveLevel(int n) {
  if (n < 1 || n > GetNumStoredLevels()) return false;
  m_levels.erase(m_levels.begin() + (n - 1));
  --m_numLevels;
  return true;
}

void Dummy3DContour::SetNumLevels(int n) {
  // Only a number of levels is given, so the old values are dropped and the count stands alone in
  // m_numLevels.
  m_levels.clear();
  m_defaultLevels = true;
  m_numLevels = n;
}

void Dummy3DContour::SetDefaultLevels() {
  ClearLevels();
  m_defaultLevels = true;
}

void Dummy3DContour::CopyFrom(const Contour& other) {
  if (&other == this) return;
  Contour& o = const_cast<Contour&>(other);
  const int n = o.GetNumLevels();
  // Done before the default check because a source that throws there ends the copy early, and this
  // count is then what remains of its levels.
  if (n > 0) SetNumLevels(n);
  SetContoured(o.IsContoured());
  SetZoned(o.IsZoned());
  SetZoneType(o.GetZoneType());
  // A configuration-backed contour keeps no levels of its own.
  bool defaults = true;
  try {
    defaults = o.IsDefaultLevels();
  } catch (const RuntimeError&) {
    return;
  }
  if (defaults) {
    SetDefaultLevels();
    return;
  }
  m_styles.RemoveAllStyles();
  ContourStyles& styles = o.GetContourStyles();
  for (int i = 1; i <= styles.GetNumStyles(); ++i) {
    ContourStyle& source = styles.GetStyle(i);
    // -1 appends, so the copied styles keep the order of the source. Colour and line are copied
    // through the interface.
    ContourStyle& added = m_styles.AddStyle(-1);
    added.SetColor(source.GetColor());
    added.GetLine().CopyFrom(source.GetLine());
  }
  // Needed because SetNumLevels above already set the count and AddLevel raises it by one each
  // time. With three source levels the count would otherwise end at 6.
  ClearLevels();
  const int levels = o.GetNumLevels();
  for (int i = 1; i <= levels; ++i) AddLevel(o.GetLevel(i));
}

// ---- DummyChart3DGroup ------------------------------------------------------

namespace {
// Being noreturn, it lets the functions that return a reference or an int consist of this call
// alone, with no return value.
[[noreturn]] void Group3DNotApplicable() { throw RuntimeError("DummyChart3DGroup: Not applicable"); }
}  // namespace

ChartStyle& DummyChart3DGroup::GetChartStyle(int n) {
  if (n < 1 || n > GetNumChartStyles()) throw OutOfRange(kStyleIndexOutOfRange);
  return *m_styles[static_cast<std::size_t>(n - 1)];
}

void DummyChart3DGroup::SetNumChartStyles(int n) {
  // A negative number counts as 0. Without this the cast to size_t would make it huge and the loop
  // below would go on adding styles.
  if (n < 0) n = 0;
  const auto wanted = static_cast<std::size_t>(n);
  while (m_styles.size() < wanted) m_styles.push_back(std::make_unique<DummyChartStyle>());
  if (m_styles.size() > wanted) m_styles.resize(wanted);
}

Contour& DummyChart3DGroup::GetContour() {
  // The contour is made on first use, so a group that never needs one holds a null m_contour. Go
  // through this method instead of the member.
  if (!m_contour) m_contour = std::make_unique<Dummy3DContour>();
  return *m_contour;
}

void DummyChart3DGroup::CopyFrom(const Chart3DGroup& other) {
  if (&other == this) return;
  Chart3DGroup& o = const_cast<Chart3DGroup&>(other);
  // A configuration-backed group keeps no chart type; a copy from it takes
  // its contour.
  int type = m_chartType;
  try {
    type = o.GetChartType();
    m_chartType = type;
  } catch (const RuntimeError&) {
    // 0 is a local marker that leads to the contour branch below; m_chartType keeps its earlier
    // value.
    type = 0;
  }
  if (type == 2) {
    // Empties the list first, since the loop appends. With two old styles and three copied ones,
    // the group would otherwise end up with five.
    SetNumChartStyles(0);
    const int count = o.GetNumChartStyles();
    for (int n = 1; n <= count; ++n) {
      const ChartStyle& source = o.GetChartStyle(n);
      auto style = std::make_unique<DummyChartStyle>();
      style->SetSymbolShape(source.GetSymbolShape());
      style->SetSymbolSize(source.GetSymbolSize());
      style->SetSymbolColor(source.GetSymbolColor());
      style->SetSymbolVisible(source.IsSymbolVisible());
      style->GetLine().CopyFrom(source.GetLine());
      m_styles.push_back(std::move(style));
    }
  } else {
    GetContour().CopyFrom(o.GetContour());
  }
  try {
    // A source without an elevation throws in GetElevation, before anything is copied, and
    // m_elevation stays as it was.
    m_elevation.CopyFrom(o.GetElevation());
  } catch (const RuntimeError&) {
  }
}

void DummyChart3DGroup::Unmap(int, int, int, int[2]) { Group3DNotApplicable(); }
Labels& DummyChart3DGroup::GetPointLabels() { Group3DNotApplicable(); }
Data3D& DummyChart3DGroup::GetGridData() { Group3DNotApplicable(); }
int DummyChart3DGroup::GetRegion(const POINT&) { Group3DNotApplicable(); }
Labels& DummyChart3DGroup::GetSeriesLabels() { Group3DNotApplicable(); }
int DummyChart3DGroup::Map(const POINT&, double*, double*, double*) { Group3DNotApplicable(); }
int DummyChart3DGroup::Pick(const POINT&, int*, int*, int*) { Group3DNotApplicable(); }
bool DummyChart3DGroup::Unpick(int, int, POINT*) { Group3DNotApplicable(); }
Data3D& DummyChart3DGroup::GetPointData() { Group3DNotApplicable(); }

// ---- DummyChart3DLabel ------------------------------------------------------

namespace {
[[noreturn]] void Label3DNotApplicable() { throw RuntimeError("DummyChart3DLabel: Not applicable"); }
}  // namespace

RECT* DummyChart3DLabel::GetRect(RECT* out) {
  if (out) *out = m_rect;
  return out;
}

void DummyChart3DLabel::GetAttachDataIndex(int*, int*) const { Label3DNotApplicable(); }
void DummyChart3DLabel::GetAttachPixel(int*, int*) const { Label3DNotApplicable(); }
void DummyChart3DLabel::GetLabelAttachment() { Label3DNotApplicable(); }

void DummyChart3DLabel::CopyFrom(const Chart3DLabel& other) {
  const Chart3DLabelImp* source = other.Get3DImp();
  // A label may have no 3D implementation, and then nothing is copied. The second test stops a
  // label from copying onto itself.
  if (!source || source == this) return;
  m_border.CopyFrom(source->GetBorder());
  m_interior.CopyFrom(source->GetInterior());
  m_font.CopyFrom(source->GetFont());
  SetFont3DSize(source->GetFont3DSize());
  SetFont3DType(source->GetFont3DType());
  source->GetOffset(&m_offset);
  SetConnected(source->IsConnected());
  SetAdjust(source->GetAdjust());
  SetName(source->GetName());
  SetText(source->GetText());
}

DummyChart3DLabel* DummyChart3DLabel::Clone() const {
  // The copy constructor takes every member, including m_rect, which CopyFrom leaves alone. The
  // caller receives a new object.
  auto* copy = new DummyChart3DLabel(*this);
  return copy;
}

// ---- DummyChart3DLabels -----------------------------------------------------

DummyChart3DLabels::DummyChart3DLabels() : m_default(new DummyChart3DLabel) {}

Chart3DLabel DummyChart3DLabels::AddLabel() { throw RuntimeError("DummyChart3DLabels: Not applicable"); }

void DummyChart3DLabels::SetDefaultLabel(const Chart3DLabel& label) {
  // Copies values into the existing default implementation instead of replacing it, so m_default
  // keeps its own object. The address test skips a copy onto itself.
  if (m_default.Get3DImp() && &label != &m_default) m_default.Get3DImp()->CopyFrom(label);
}

void DummyChart3DLabels::ApplyDefaultLabel(Chart3DLabel& label) const {
  if (label.Get3DImp() && &label != &m_default) label.Get3DImp()->CopyFrom(m_default);
}

void DummyChart3DLabels::CopyFrom(const Chart3DLabels& other) {
  if (&other == this) return;
  // Only the default label is carried over, as AddLabel throws and there are no others to copy. If
  // the source has no default, the present one stays.
  if (other.HasDefaultLabel()) other.ApplyDefaultLabel(m_default);
}
