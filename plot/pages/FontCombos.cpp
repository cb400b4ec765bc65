/*
 * Fills and draws a combo box of font faces, and fills one of point sizes. Each font item's data
 * points to a FontEntry owned by the box, which drawing and selection read back, so the entries
 * must live as long as the items. Sizes are handled in twips, twentieths of a point, and shown in
 * whole or half points.
 */
#include "plot/pages/FontCombos.h"

#include <cstring>
#include <string>

#include "platform/win/Shell.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"
#include "utilities/strings/LanguageString.h"

namespace {
constexpr int kMacCharSet = 77;
constexpr int kTrueType = 0x300;
constexpr int kTrueTypeFlag = 0x200, kDeviceFlag = 0x400;
constexpr UINT kGlyphBitmap = 12001;
constexpr int kGlyphWidth = 16, kGlyphHeight = 15, kTextIndent = 22;
const int kStandardSizes[] = {7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48};

// With a list selection the item's own text is taken; otherwise whatever was typed in the edit
// field.
CString CurrentText(const CComboBox& box) {
  CString text;
  if (box.GetCurSel() >= 0)
    box.GetLBText(box.GetCurSel(), text);
  else
    box.GetWindowText(text);
  return text;
}
}  // namespace

CFontComboBox::CFontComboBox() : m_glyphs(std::make_unique<CBitmap>()) {
  // If the bitmap cannot be loaded the pointer becomes null, and DrawItem then draws names without
  // glyphs.
  if (!m_glyphs->LoadBitmap(kGlyphBitmap)) m_glyphs.reset();
}

CFontComboBox::~CFontComboBox() = default;

void CFontComboBox::MeasureItem(LPMEASUREITEMSTRUCT measure) {
  if (measure == nullptr) return;
  CRect r;
  GetWindowRect(&r);
  measure->itemWidth = static_cast<UINT>(r.Width());
  measure->itemHeight = kGlyphHeight;
}

int CFontComboBox::CompareItem(LPCOMPAREITEMSTRUCT compare) {
  const auto* first = compare ? reinterpret_cast<const char*>(compare->itemData1) : nullptr;
  const auto* second = compare ? reinterpret_cast<const char*>(compare->itemData2) : nullptr;
  return std::strcoll(first ? first : "", second ? second : "");
}

void CFontComboBox::DrawItem(LPDRAWITEMSTRUCT draw) {
  CDC* dc = draw ? CDC::FromHandle(draw->hDC) : nullptr;
  // Windows passes item id -1 for an empty box, hence the signed comparison.
  if (dc == nullptr || static_cast<int>(draw->itemID) < 0 || static_cast<int>(draw->itemID) >= GetCount()) return;
  const CRect row(draw->rcItem);
  if (draw->itemState & ODS_FOCUS) dc->DrawFocusRect(&row);
  const int saved = dc->SaveDC();
  if (draw->itemState & ODS_SELECTED) {
    dc->FillSolidRect(&row, GetSysColor(COLOR_HIGHLIGHT));
    dc->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else {
    dc->FillSolidRect(&row, dc->GetBkColor());
  }
  dc->SetBkMode(TRANSPARENT);
  const auto* entry = reinterpret_cast<const FontEntry*>(draw->itemData);
  // The bitmap holds two glyphs side by side, the device one at x 0 and the TrueType one at x 16.
  // FillFonts passes 0x300, which contains 0x200, so its fonts get the second.
  if (entry != nullptr && (entry->typeFlags & (kTrueTypeFlag | kDeviceFlag)) != 0 && m_glyphs) {
    CDC glyphs;
    glyphs.CreateCompatibleDC(dc);
    CBitmap* old = glyphs.SelectObject(m_glyphs.get());
    dc->BitBlt(row.left, row.top, kGlyphWidth, kGlyphHeight, &glyphs,
               (entry->typeFlags & kTrueTypeFlag) != 0 ? kGlyphWidth : 0, 0, SRCAND);
    // The glyph bitmap must leave the memory DC before that is destroyed, and it can be selected
    // into only one DC at a time.
    glyphs.SelectObject(old);
  }
  CString text;
  GetLBText(static_cast<int>(draw->itemID), text);
  dc->TextOut(row.left + kTextIndent, row.top, text);
  dc->RestoreDC(saved);
}

// Destroys the records that item data points to, so the list has to be emptied as well, as
// FillFonts does.
void CFontComboBox::ClearFonts() { m_entries.clear(); }

void CFontComboBox::AddFont(const char* faceName, const char* script, int charSet, int pitchAndFamily,
                            int typeFlags) {
  if (charSet == kMacCharSet || faceName == nullptr) return;
  // Each record is allocated on its own, so its address stays fixed while m_entries grows.
  auto entry = std::make_unique<FontEntry>();
  entry->faceName = faceName;
  entry->script = script ? script : "";
  entry->charSet = static_cast<unsigned char>(charSet);
  entry->pitchAndFamily = static_cast<unsigned char>(pitchAndFamily);
  entry->typeFlags = typeFlags;
  m_entries.push_back(std::move(entry));
}

void CFontComboBox::FillFonts(CDC*, int charSet) {
  // Read first, because ResetContent clears the selection and text restored at the end.
  const CString remembered = CurrentText(*this);
  ClearFonts();
  ResetContent();
  for (const std::string& family : OvFontFamilies()) AddFont(family.c_str(), "", charSet, 0, kTrueType);
  for (const auto& entry : m_entries) {
    // A face already listed gets no second item.
    if (FindStringExact(-1, entry->faceName) >= 0) continue;
    const int index = AddString(entry->faceName);
    SetItemData(index, reinterpret_cast<DWORD_PTR>(entry.get()));
  }
  // FindString matches beginnings and ignores case, so "cour" can select "Courier". Text without a
  // match goes back into the edit field.
  const int match = remembered.IsEmpty() ? -1 : FindString(-1, remembered);
  if (match >= 0)
    SetCurSel(match);
  else
    SetWindowText(remembered);
}

const FontEntry* CFontComboBox::EntryOf(int index) const {
  return index >= 0 && index < GetCount() ? reinterpret_cast<const FontEntry*>(GetItemData(index)) : nullptr;
}

void CFontComboBox::SelectFont(const char* faceName, int charSet) {
  const CString face = faceName ? faceName : "";
  const int first = face.IsEmpty() ? -1 : FindString(-1, face);
  // FindString wraps round at the end of the list, so meeting the first hit again means that all
  // candidates were tried. Character set 1 accepts any entry of that face.
  for (int at = first; at >= 0;) {
    const FontEntry* entry = EntryOf(at);
    if (entry && (charSet == 1 || charSet == entry->charSet) && entry->faceName == face) {
      if (GetCurSel() != at) SetCurSel(at);
      return;
    }
    at = FindString(at, face);
    if (at == first) break;
  }
  // Reached when no entry has both the exact name and the character set; the same face in another
  // set, or in other letter case, is still accepted before falling back to plain text.
  const int exact = face.IsEmpty() ? -1 : FindStringExact(-1, face);
  if (exact >= 0) {
    SetCurSel(exact);
    return;
  }
  SetCurSel(-1);
  SetWindowText(face);
}

void CSizeComboBox::FillSizes(CDC* dc, const char* faceName) {
  ResetContent();
  if (faceName == nullptr || *faceName == '\0') return;
  if (dc) m_resolution = dc->GetDeviceCaps(LOGPIXELSY);
  for (int size : kStandardSizes) {
    CString text;
    text.Format("%d", size);
    AddString(text);
  }
}

CString CSizeComboBox::FormatTwips(int twips) {
  CString text;
  if (twips < 0) return text;
  // Rounds to half points: 210 twips give 21, odd, so 10.5; 238 give 24, even, and 243 / 20 is 12.
  // A negative size gives an empty text.
  const int half = (twips + 5) / 10;
  if (half % 2 == 0)
    text.Format(LanguageString::Get(12296), static_cast<long>((twips + 5) / 20));
  else
    text.Format(LanguageString::Get(12297), half * 0.5);
  return text;
}

void CSizeComboBox::InsertSize(int twips) {
  const CString text = FormatTwips(twips);
  // Sizes are compared as displayed, so 238 twips are not added when 240 is listed, both being 12
  // points.
  if (FindStringExact(-1, text) >= 0) return;
  int at = 0;
  for (; at < GetCount(); ++at)
    if (static_cast<int>(GetItemData(at)) > twips) break;
  const int index = at < GetCount() ? InsertString(at, text) : AddString(text);
  // The item keeps the exact twips, not the rounded size in its text.
  SetItemData(index, static_cast<DWORD_PTR>(twips));
}
