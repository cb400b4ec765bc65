/*
 * Copies values between chart parts through their interfaces, so the source may be any
 * implementation and not just an in-memory one. Larger parts copy by delegating to their embedded
 * border, font, interior and line. Clone makes a new object on the heap, and label numbers are
 * 1-based at the interface and shifted by one for the vector. A field added to one of these
 * classes has to be added to its CopyFrom or Clone as well, or copies lose it.
 */
#include "plot/chart/DummyChartParts.h"

#include "plot/chart/ChartMessages.h"

void DummyBorder::CopyFrom(const Border& other) {
  SetBorderType(other.GetBorderType());
  SetBorderWidth(other.GetBorderWidth());
}

// Colours only: asking a source for its picture could throw, as GetImage below does.
void DummyInterior::CopyFrom(const Interior& other) {
  SetBackgroundColor(other.GetBackgroundColor());
  SetForegroundColor(other.GetForegroundColor());
}

Image& DummyInterior::GetImage() { throw RuntimeError("DummyInterior: Not applicable"); }

void DummyFont::CopyFrom(const Font& other) {
  SetName(other.GetName());
  SetSize(other.GetSize());
  SetCharSet(other.GetCharSet());
  SetWeight(other.GetWeight());
  SetBold(other.IsBold());
  SetUnderline(other.IsUnderline());
  SetItalic(other.IsItalic());
  SetStrikeThrough(other.IsStrikeThrough());
}

void DummyLine::CopyFrom(const Line& other) {
  SetPattern(other.GetPattern());
  SetColor(other.GetColor());
  SetVisible(other.IsVisible());
  SetWidth(other.GetWidth());
}

// Despite its name, symbolPart decides about the line. With false the own line keeps its pattern,
// colour, width and visibility, while the symbol values are still taken over.
void DummyChartStyle::CopyFrom(const ChartStyle& other, bool symbolPart) {
  SetFillColor(other.GetFillColor());
  SetFillStyle(other.GetFillStyle());
  SetSymbolShape(other.GetSymbolShape());
  SetSymbolSize(other.GetSymbolSize());
  SetSymbolColor(other.GetSymbolColor());
  SetSymbolVisible(other.IsSymbolVisible());
  if (symbolPart) m_line.CopyFrom(other.GetLine());
}

// The caller owns the returned object. Going through the setters applies the same narrowing of the
// raised exponent as a direct call would.
DummyValueFormat* DummyValueFormat::Clone() const {
  auto* copy = new DummyValueFormat;
  copy->SetFormatType(GetFormatType());
  copy->SetDecimals(GetDecimals());
  copy->SetRaisedExponent(GetRaisedExponent());
  return copy;
}

DummyTimeScale* DummyTimeScale::Clone() const {
  auto* copy = new DummyTimeScale;
  copy->SetTimeBase(GetTimeBase());
  copy->SetTimeFormat(GetTimeFormat());
  copy->SetAutoFormat(IsAutoFormat());
  copy->SetTimeUnit(GetTimeUnit());
  copy->SetTimeStep(GetTimeStep());
  return copy;
}

// Later texts move down by one: after RemoveLabel(2) on three texts, the former third is number 2.
// A loop that removes several must run from the highest number down.
void DummyLabels::RemoveLabel(int n) {
  if (n < 1 || n > GetNumLabels()) return;
  m_texts.erase(m_texts.begin() + (n - 1));
}

CString DummyLabels::GetLabel(int n) const {
  if (n < 1 || n > GetNumLabels()) return CString();
  return m_texts[static_cast<std::size_t>(n - 1)];
}

// Replaces an existing text only; a number past the end is ignored and does not lengthen the list,
// which is AddLabel's job.
void DummyLabels::SetLabel(int n, const char* text) {
  if (n < 1 || n > GetNumLabels()) return;
  m_texts[static_cast<std::size_t>(n - 1)] = text ? text : "";
}

RECT* DummyTitle::GetRect(RECT* out) {
  if (out) *out = m_rect;
  return out;
}

// The cast is needed because IsVisible is not const in the interface; the source is only read. The
// rectangle is left out, so the copy keeps its own position.
void DummyTitle::CopyFrom(const Title& other) {
  Title& source = const_cast<Title&>(other);
  SetTextAdjust(source.GetTextAdjust());
  m_border.CopyFrom(source.GetBorder());
  m_font.CopyFrom(source.GetFont());
  m_interior.CopyFrom(source.GetInterior());
  SetText(source.GetText());
  SetVisible(source.IsVisible());
}

RECT* DummyLegend::GetRect(RECT* out) {
  if (out) *out = m_rect;
  return out;
}

void DummyLegend::CopyFrom(const Legend& other) {
  // A copy into itself would append its own texts once more.
  if (&other == this) return;
  Legend& source = const_cast<Legend&>(other);
  m_font.CopyFrom(source.GetFont());
  SetVisible(source.IsVisible());
  m_border.CopyFrom(source.GetBorder());
  m_interior.CopyFrom(source.GetInterior());
  SetAnchor(source.GetAnchor());
  SetOrientation(source.GetOrientation());
  // Level texts, their flags and the labels exist only in a 3D legend. With a plain 2D source the
  // cast gives null and the values held here stay unchanged.
  if (auto* legend3D = dynamic_cast<Chart3DLegend*>(&source)) {
    // The other fills the vector its own way: a null legend appends.
    legend3D->GetLevelTexts(m_texts);
    m_hasTexts = legend3D->HasLevelTexts();
    m_distribAll = legend3D->IsDistribRangeAll();
    // A configuration-backed legend keeps no text list.
    chartlayer::CopyIfKept([&] {
      Labels& labels = legend3D->GetLabels();
      StringList list;
      // Labels are numbered from 1, so the loop includes the count itself.
      for (int i = 1; i <= labels.GetNumLabels(); ++i) list.Add(labels.GetLabel(i));
      m_labels.SetLabels(list);
    });
  }
}

// Width and height are read before any edge changes. A rectangle 10, 10, 30, 20 moved to 50, 60
// has width 20 and height 10 and becomes 50, 60, 70, 70.
void DummyLegend::SetLocation(const POINT& topLeft) {
  const LONG width = m_rect.right - m_rect.left;
  const LONG height = m_rect.bottom - m_rect.top;
  m_rect.left = topLeft.x;
  m_rect.top = topLeft.y;
  m_rect.right = topLeft.x + width;
  m_rect.bottom = topLeft.y + height;
}

void DummyLegend::SetLevelTexts(const std::vector<CString>& texts) {
  m_texts = texts;
  m_hasTexts = true;
}

void DummyLegend::GetLevelTexts(std::vector<CString>& out) const {
  // out may be this legend's own list (a legend copied into itself).
  const std::vector<CString> texts = m_texts;
  // The insert reads from the local copy because a vector may reallocate while it grows, which
  // would invalidate iterators into the same list.
  out.insert(out.end(), texts.begin(), texts.end());
}
