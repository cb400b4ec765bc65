/*
 * Supplies shared fonts and pens from file-level tables, and lays out blocks of text. The first
 * GetFont call builds the whole font table through InitFonts, which gets its descriptions from
 * GetLogFont; GetPen fills its table in the same way but answers three styles from stock objects.
 * Unloading empties a table and clears its flag, so handles given out before become invalid and
 * the next request builds anew. TextDisplayer does not use the tables: it owns its font, and both
 * drawing and measuring run through CalculateText. The tables have no locking.
 */
#include "winframework/drawing/StandardFont.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/Monitor.h"

namespace {

// Indexed by FontType, so the enum must stay gapless from 0 and kFontCount must match it.
std::unique_ptr<CFont> g_fonts[StandardFont::kFontCount];
bool g_fontsMade = false;

// Nine slots let a PenStyle of 1 to 8 serve directly as index. Slot 0 and those of Solid, White
// and None stay empty.
std::unique_ptr<CPen> g_createdPens[9];
bool g_pensMade = false;

constexpr int kPenDashDot = 3;  // the platform's PS_DASHDOT
constexpr LONG kLightWeight = 300;
constexpr BYTE kRomanFamily = 0x10;
constexpr BYTE kModernFamily = 0x30;
constexpr BYTE kFixedPitch = 0x01;
constexpr COLORREF kStandardBlack = RGB(0, 0, 0);
constexpr COLORREF kStandardLightGray = RGB(192, 192, 192);

LOGFONT SystemMessageFont() {
  NONCLIENTMETRICS metrics{};
  // The size must be set before the call, which uses it to recognise the structure's layout. If
  // the call fails, the zeroed font description is what callers get.
  metrics.cbSize = kNonClientMetricsSize;
  SystemParametersInfo(SPI_GETNONCLIENTMETRICS, kNonClientMetricsSize, &metrics, 0);
  return metrics.lfMessageFont;
}

LOGFONT FixedFaceFont(const char* face, int points, LONG weight, BYTE italic, BYTE family) {
  LOGFONT font{};
  font.lfHeight = StandardFont::HeightOfPoints(points);
  font.lfWeight = weight;
  font.lfItalic = italic;
  font.lfPitchAndFamily = family;
  // Copies at most one byte less than the field holds; the zeroed structure then guarantees the
  // terminating null.
  std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
  return font;
}

// At exit the fonts and pens are let go of, not deleted: the window layer's
// handle tables they would unregister from are made lazily, after this
// library's statics, and so are destroyed before them.
struct FontCleanup {
  // Defined after both tables, so this destructor runs before theirs and leaves them nothing to
  // delete.
  ~FontCleanup() {
    for (auto& font : g_fonts) (void)font.release();
    for (auto& pen : g_createdPens) (void)pen.release();
  }
} g_fontCleanup;

}  // namespace

// At 96 pixels per inch, 8 points give 768, plus 36 is 804, divided by 72 is 11, so the result is
// -11. The negative sign asks for a character height instead of a cell height.
LONG StandardFont::HeightOfPoints(int points) {
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  const long long dpi = screen.GetDeviceCaps(LOGPIXELSY);
  const long long product = static_cast<long long>(points) * dpi;
  return -static_cast<LONG>((product + 36) / 72);  // MulDiv's rounding
}

// Starts from the system's message font and changes just what the type calls for; the Times and
// Courier types replace the description entirely. For an unknown type, out is left untouched.
bool StandardFont::GetLogFont(FontType type, LOGFONT& out) {
  LOGFONT font = SystemMessageFont();
  switch (type) {
    case Message: break;
    case Message12: font.lfHeight = HeightOfPoints(12); break;
    case MessageBold: font.lfWeight = FW_BOLD; break;
    case Message12Bold:
      font.lfHeight = HeightOfPoints(12);
      font.lfWeight = FW_BOLD;
      break;
    case TimesTitle: font = FixedFaceFont("Times New Roman", 16, FW_BOLD, 1, kRomanFamily); break;
    case Message22Bold:
      font.lfHeight = HeightOfPoints(22);
      font.lfWeight = FW_BOLD;
      break;
    case MessageItalic: font.lfItalic = 1; break;
    case Message8: font.lfHeight = HeightOfPoints(8); break;
    case Message7: font.lfHeight = HeightOfPoints(7); break;
    case CourierBold8: font = FixedFaceFont("Courier New", 8, FW_BOLD, 0, kModernFamily | kFixedPitch); break;
    case CourierLight9: font = FixedFaceFont("Courier New", 9, kLightWeight, 0, kModernFamily | kFixedPitch); break;
    case MessageUnderline: font.lfUnderline = 1; break;
    default: return false;
  }
  out = font;
  return true;
}

void StandardFont::InitFonts() {
  for (int i = 0; i < kFontCount; ++i) {
    LOGFONT description{};
    // The result is not checked, so a type added to the enum needs its case in GetLogFont, or its
    // font is made from a zeroed description.
    GetLogFont(static_cast<FontType>(i), description);
    g_fonts[i] = std::make_unique<CFont>();
    g_fonts[i]->CreateFontIndirect(&description);
  }
  g_fontsMade = true;
}

HFONT StandardFont::GetFont(FontType type) {
  if (type < 0 || type >= kFontCount) return nullptr;
  if (!g_fontsMade) InitFonts();
  return static_cast<HFONT>(g_fonts[type]->GetSafeHandle());
}

// Deletes the fonts, so handles obtained from GetFont must no longer be in use. The next GetFont
// reads the system's message font again, which is how a changed system setting gets picked up.
void StandardFont::UnloadFonts() {
  for (auto& font : g_fonts) font.reset();
  g_fontsMade = false;
}

HPEN StandardPen::GetPen(int style) {
  if (style < Solid || style > None) return nullptr;
  if (!g_pensMade) {
    // Width 0 means one pixel, and the dashed and dotted styles need it: a wider pen of this kind
    // draws solid.
    g_createdPens[Dash] = std::make_unique<CPen>(PS_DASH, 0, kStandardBlack);
    g_createdPens[DashDot] = std::make_unique<CPen>(kPenDashDot, 0, kStandardBlack);
    g_createdPens[Dot] = std::make_unique<CPen>(PS_DOT, 0, kStandardBlack);
    g_createdPens[LightGray] = std::make_unique<CPen>(PS_SOLID, 0, kStandardLightGray);
    g_createdPens[Thick] = std::make_unique<CPen>(PS_SOLID, 2, kStandardBlack);
    g_pensMade = true;
  }
  switch (style) {
    case Solid: return static_cast<HPEN>(CGdiObject::Stock(BLACK_PEN)->GetSafeHandle());
    case White: return static_cast<HPEN>(CGdiObject::Stock(WHITE_PEN)->GetSafeHandle());
    case None: return static_cast<HPEN>(CGdiObject::Stock(NULL_PEN)->GetSafeHandle());
    // Reached by the five created styles only; the range check at the top keeps the index inside
    // the table.
    default: return static_cast<HPEN>(g_createdPens[style]->GetSafeHandle());
  }
}

void StandardPen::UnloadPens() {
  for (auto& pen : g_createdPens) pen.reset();
  g_pensMade = false;
}

// ---- TextDisplayer ----

namespace {

// A copy of a font the displayer owns, so that copies of the displayer do
// not share (and doubly delete) one font.
HFONT CopyDisplayerFont(HFONT font) {
  if (font == nullptr) return nullptr;
  CFont* source = CFont::FromHandle(font);
  if (source == nullptr) return nullptr;
  LOGFONT description{};
  source->GetLogFont(&description);
  // Only the handle is handed on; the CFont object stays allocated until ReleaseDisplayerFont
  // finds it again through that handle.
  auto* copy = new CFont;
  copy->CreateFontIndirect(&description);
  return static_cast<HFONT>(copy->GetSafeHandle());
}

// Looks the object up while the handle still exists, then deletes both. A handle from StandardFont
// must therefore not be given to a TextDisplayer, because the shared table would still own what is
// deleted here.
void ReleaseDisplayerFont(HFONT font) {
  if (font == nullptr) return;
  CFont* object = CFont::FromHandle(font);
  DeleteObject(font);
  delete object;
}

}  // namespace

TextDisplayer::TextDisplayer(const TextDisplayer& other)
    : m_rect(other.m_rect),
      m_lineGap(other.m_lineGap),
      m_bottomMargin(other.m_bottomMargin),
      m_topMargin(other.m_topMargin),
      m_labelAdjustment(other.m_labelAdjustment),
      m_font(CopyDisplayerFont(other.m_font)),
      m_heightAdjustment(other.m_heightAdjustment),
      m_fillBackground(other.m_fillBackground),
      m_background(other.m_background),
      m_textColour(other.m_textColour) {}

TextDisplayer& TextDisplayer::operator=(const TextDisplayer& other) {
  if (this == &other) return *this;
  // The font is duplicated before anything in this object changes. The swap then gives the old
  // font to the local copy, whose destructor deletes it on return.
  TextDisplayer copy(other);
  std::swap(m_font, copy.m_font);
  m_rect = other.m_rect;
  m_lineGap = other.m_lineGap;
  m_bottomMargin = other.m_bottomMargin;
  m_topMargin = other.m_topMargin;
  m_labelAdjustment = other.m_labelAdjustment;
  m_heightAdjustment = other.m_heightAdjustment;
  m_fillBackground = other.m_fillBackground;
  m_background = other.m_background;
  m_textColour = other.m_textColour;
  return *this;
}

TextDisplayer::~TextDisplayer() { ReleaseDisplayerFont(m_font); }

void TextDisplayer::SetFont(HFONT font) {
  // Without this test, setting the same font again would delete it and keep the dead handle. A
  // null font is accepted: the old one is deleted and the DC's own font is used from then on.
  if (font == m_font) return;
  ReleaseDisplayerFont(m_font);
  m_font = font;
}

// Measures the block and, if draw is set, also draws it, so both uses agree on the layout. Lines
// end at CR LF only; a bare line feed, such as LimitLineLength writes, does not start a new line
// here. A null or empty text counts as one empty line.
CSize TextDisplayer::CalculateText(CDC& dc, const char* text, bool draw) {
  const UINT previousAlign = dc.SetTextAlign(TA_LEFT);
  CFont* previousFont = m_font != nullptr ? dc.SelectObject(CFont::FromHandle(m_font)) : nullptr;
  std::vector<std::string> lines;
  const std::string all = text ? text : "";
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = all.find("\r\n", start);
    lines.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  // "a\r\nb\r\n" splits into "a", "b" and an empty rest, which is dropped, leaving two lines.
  // "a\r\n\r\n" loses just one of its two empty lines, so an intended blank line stays.
  if (lines.size() > 1 && lines.back().empty() && all.size() >= 2 && all.compare(all.size() - 2, 2, "\r\n") == 0)
    lines.pop_back();  // a text ending in a line end has no further line
  std::vector<LONG> widths;
  LONG widest = 0, tallest = 0;
  for (const std::string& line : lines) {
    const CSize size = dc.GetTextExtent(CString(line.c_str()));
    widths.push_back(size.cx);
    widest = std::max(widest, size.cx);
    // One height serves the whole block, so empty lines take as much room as the others.
    tallest = std::max(tallest, size.cy);
  }
  const int n = static_cast<int>(lines.size());
  if (draw) {
    const CRect& r = m_rect;
    int y;
    if (m_heightAdjustment == Centre)
      y = r.top + (r.bottom - r.top) / 2 - tallest / 2;
    else if (m_heightAdjustment == Bottom)
      y = r.bottom - m_bottomMargin - tallest;
    else
      y = r.top + m_topMargin;
    // Whatever the placement, the text starts no higher than the top margin; in a low rectangle it
    // runs out at the bottom instead.
    y = std::max(y, static_cast<int>(r.top + m_topMargin));
    const COLORREF previousColour = dc.SetTextColor(m_textColour);
    const int middle = r.left + (r.right - r.left) / 2;
    const int halfBlock = static_cast<int>(static_cast<unsigned long>(widest) / 2);
    for (int i = 0; i < n; ++i) {
      const int w = widths[i];
      // In a rectangle from 0 to 200 with a widest line of 80, a line of 50 starts at 60 for
      // LeftOfBlock, at 90 for RightOfBlock (ending at 140 like the widest) and at 75 when
      // centred.
      int x;
      if (m_labelAdjustment == LeftOfBlock)
        x = middle - halfBlock;
      else if (m_labelAdjustment == RightOfBlock)
        x = w < widest ? middle + halfBlock - w : middle - halfBlock;
      else
        x = middle - w / 2;
      // A line wider than the rectangle keeps its beginning visible and overflows to the right.
      x = std::max(x, static_cast<int>(r.left));
      dc.TextOut(x, y, CString(lines[i].c_str()));
      y += m_lineGap + tallest;
    }
    dc.SetTextColor(previousColour);
  }
  // The displayer may delete its font later, so the font must not stay selected in the caller's
  // DC.
  if (previousFont != nullptr) dc.SelectObject(previousFont);
  dc.SetTextAlign(previousAlign);
  // Gaps lie between lines only: two lines of 16 with the default settings give 32 + 4 + 15 + 5 =
  // 56. The width has no margin added.
  return CSize(widest, n * tallest + (n - 1) * m_lineGap + m_topMargin + m_bottomMargin);
}

void TextDisplayer::DrawText(CDC& dc, const char* text) {
  // A background of -1 means no colour was set. The rectangle is filled if a colour is set or
  // ClearBackground was called; in the latter case alone, the DC's background colour is used.
  if (m_fillBackground || m_background != static_cast<COLORREF>(-1))
    dc.FillSolidRect(&m_rect, m_background != static_cast<COLORREF>(-1) ? m_background : dc.GetBkColor());
  CalculateText(dc, text, true);
}

// Works without a display rectangle, as m_rect is read for drawing only.
void TextDisplayer::GetTextExtent(CDC& dc, const char* text, CSize& out) { out = CalculateText(dc, text, false); }
