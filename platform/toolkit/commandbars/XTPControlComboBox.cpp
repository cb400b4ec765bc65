/*
 * Keeps a combo box's entries in a popup bar it holds by reference, and builds the font variant's
 * entries from fontconfig and FreeType. Calls for entries pass through the combo box to its list,
 * and become no-ops or empty results once another kind of popup has replaced that list. A pick
 * runs from ChooseEntry through SetCurSel to OnExecute, so handlers already find the new selection
 * and edit text. The selection is an index into the current list, so replacing the popup clears it
 * and deleting an entry shifts it. Font families are scanned once per process and shared by the
 * font lists.
 */
#include "platform/toolkit/commandbars/XTPControlComboBox.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <set>

#include "platform/classlib/CMenu.h"
#include "platform/window/GdiObjects.h"

IMPLEMENT_DYNCREATE(CXTPControlComboBoxList, CXTPPopupBar)
IMPLEMENT_DYNCREATE(CXTPControlComboBoxPopupBar, CXTPPopupBar)
IMPLEMENT_DYNCREATE(CXTPControlComboBoxGalleryPopupBar, CXTPControlComboBoxPopupBar)
IMPLEMENT_DYNCREATE(CXTPControlComboBox, CXTPControl)
IMPLEMENT_DYNCREATE(CXTPControlFontComboBoxList, CXTPControlComboBoxList)
IMPLEMENT_DYNCREATE(CXTPControlFontComboBox, CXTPControlComboBox)

// ---- the list ----

int CXTPControlComboBoxList::AddString(LPCTSTR text) { return InsertString(GetCount(), text); }

// An index outside the list appends: with 3 entries, both -1 and 7 become 3. Text and data live in
// parallel vectors, so an insertion must touch both at the same place or later entries would pick
// up each other's data.
int CXTPControlComboBoxList::InsertString(int index, LPCTSTR text) {
  if (index < 0 || index > GetCount()) index = GetCount();
  m_items.insert(m_items.begin() + index, CString(text != nullptr ? text : ""));
  m_data.insert(m_data.begin() + index, 0);
  return index;
}

CString CXTPControlComboBoxList::GetText(int index) const {
  return index >= 0 && index < GetCount() ? m_items[static_cast<std::size_t>(index)] : CString();
}

// Circular search without case, beginning after start. With 5 entries and start 2 the order is 3,
// 4, 0, 1, 2, so start itself is tried last; with start -1 the first loop covers the whole list
// and the second does nothing.
int CXTPControlComboBoxList::FindStringExact(int start, LPCTSTR text) const {
  const CString wanted(text != nullptr ? text : "");
  for (int i = std::max(0, start + 1); i < GetCount(); ++i)
    if (m_items[static_cast<std::size_t>(i)].CompareNoCase(wanted) == 0) return i;
  // The bound is clamped so that a start past the end still searches the whole list without
  // reading beyond it.
  for (int i = 0; i <= std::min(start, GetCount() - 1); ++i)
    if (m_items[static_cast<std::size_t>(i)].CompareNoCase(wanted) == 0) return i;
  return -1;
}

void CXTPControlComboBoxList::DeleteString(int index) {
  if (index < 0 || index >= GetCount()) return;
  m_items.erase(m_items.begin() + index);
  m_data.erase(m_data.begin() + index);
}

void CXTPControlComboBoxList::SetItemData(int index, DWORD_PTR data) {
  if (index >= 0 && index < GetCount()) m_data[static_cast<std::size_t>(index)] = data;
}

// An index outside the list gives 0, the same value a new entry carries, so 0 cannot tell the two
// apart.
DWORD_PTR CXTPControlComboBoxList::GetItemData(int index) const {
  return index >= 0 && index < GetCount() ? m_data[static_cast<std::size_t>(index)] : 0;
}

// SetCommandBar of the combo box takes a reference of its own, so the caller still has to release
// the one from creation.
CXTPControlComboBoxPopupBar* CXTPControlComboBoxPopupBar::CreateComboBoxPopupBar(CXTPCommandBars* bars) {
  auto* popup = new CXTPControlComboBoxPopupBar;
  popup->SetCommandBars(bars);
  popup->SetPosition(xtpBarPopup);
  return popup;
}

CXTPControlComboBoxGalleryPopupBar* CXTPControlComboBoxGalleryPopupBar::CreateComboBoxGalleryPopupBar(
    CXTPCommandBars* bars) {
  auto* popup = new CXTPControlComboBoxGalleryPopupBar;
  popup->SetCommandBars(bars);
  popup->SetPosition(xtpBarPopup);
  return popup;
}

// ---- the combo box ----

CXTPControlComboBox::CXTPControlComboBox() : m_bar(new CXTPControlComboBoxList) {
  SetTypeInternal(xtpControlComboBox);
}

// Releases the popup, and clears its pointer back to this box where it has one, since a shared
// drop-down can outlive the box.
CXTPControlComboBox::~CXTPControlComboBox() {
  SetCommandBar(nullptr);
}

// Swaps the popup. The new bar is referenced before the old one is released, and null leaves the
// box without a popup.
void CXTPControlComboBox::SetCommandBar(CXTPCommandBar* bar) {
  if (bar == m_bar) return;
  if (bar != nullptr) bar->InternalAddRef();
  // Copies of a box share one drop-down, which points back at a single box. Only the box it
  // currently names may clear that pointer; otherwise destroying one copy would detach the
  // drop-down from another.
  if (auto* old = dynamic_cast<CXTPControlComboBoxPopupBar*>(m_bar); old != nullptr && old->GetComboBox() == this)
    old->SetComboBox(nullptr);
  if (m_bar != nullptr) m_bar->InternalRelease();
  m_bar = bar;
  if (auto* drop = dynamic_cast<CXTPControlComboBoxPopupBar*>(m_bar)) drop->SetComboBox(this);
  // The old index means nothing in the new popup. Callers that want to keep a selection must set
  // it after this call, as Copy does.
  m_selected = -1;
}

int CXTPControlComboBox::AddString(LPCTSTR text) { return GetList() != nullptr ? GetList()->AddString(text) : -1; }
int CXTPControlComboBox::InsertString(int index, LPCTSTR text) {
  return GetList() != nullptr ? GetList()->InsertString(index, text) : -1;
}
// With a replaced popup the count is 0, which makes SetCurSel and ChooseEntry turn down every
// index.
int CXTPControlComboBox::GetCount() const { return GetList() != nullptr ? GetList()->GetCount() : 0; }
CString CXTPControlComboBox::GetLBText(int index) const { return GetList() != nullptr ? GetList()->GetText(index) : CString(); }
int CXTPControlComboBox::FindStringExact(int start, LPCTSTR text) const {
  return GetList() != nullptr ? GetList()->FindStringExact(start, text) : -1;
}

void CXTPControlComboBox::DeleteItem(int index) {
  if (GetList() == nullptr) return;
  GetList()->DeleteString(index);
  // The selection follows its entry: with 4 selected, deleting entry 2 leaves 3 selected. Deleting
  // the selected entry leaves none, while the edit text stays.
  if (m_selected == index) m_selected = -1;
  else if (m_selected > index) --m_selected;
}

void CXTPControlComboBox::ResetContent() {
  if (GetList() != nullptr) GetList()->ResetContent();
  m_selected = -1;
}

void CXTPControlComboBox::SetItemData(int index, DWORD_PTR data) {
  if (GetList() != nullptr) GetList()->SetItemData(index, data);
}

DWORD_PTR CXTPControlComboBox::GetItemData(int index) const { return GetList() != nullptr ? GetList()->GetItemData(index) : 0; }

// An index outside the list clears the selection but keeps the edit text, so typed text survives
// SetCurSel(-1).
void CXTPControlComboBox::SetCurSel(int index) {
  if (index < 0 || index >= GetCount()) {
    m_selected = -1;
    return;
  }
  m_selected = index;
  m_editText = GetLBText(index);
}

// Closing only notifies OnListClosed. Opening needs a popup and a parent bar, and does nothing
// where either is missing.
void CXTPControlComboBox::DropDown(bool open) {
  if (!open) {
    OnListClosed();
    return;
  }
  CXTPCommandBar* parent = GetParent();
  if (m_bar == nullptr || parent == nullptr) return;
  // A popup made without command bars, such as the list from the constructor, takes those of the
  // parent before the site is told about it.
  if (m_bar->GetCommandBars() == nullptr) m_bar->SetCommandBars(parent->GetCommandBars());
  // SendMessage returns only after the site has handled the message, so whatever it fills in is
  // there when DropDown returns.
  if (CWnd* site = parent->GetSite()) site->SendMessage(WM_XTP_INITCOMMANDSPOPUP, 0, reinterpret_cast<LPARAM>(m_bar));
}

// Refuses when the control is disabled or the index is outside the list. The selection is set
// before OnExecute so that the handler reads the new one.
bool CXTPControlComboBox::ChooseEntry(int index) {
  if (!GetEnabled() || index < 0 || index >= GetCount()) return false;
  SetCurSel(index);
  OnExecute();
  return true;
}

int CXTPControlComboBox::TrackEntriesMenu(int x, int y, CWnd* owner) const {
  if (GetCount() == 0) return -1;
  CMenu menu;
  menu.CreatePopupMenu();
  // Command 0 means no choice: entry i is command i + 1.
  for (int i = 0; i < GetCount(); ++i)
    menu.AppendMenu(MF_STRING | (i == m_selected ? MF_CHECKED : MF_UNCHECKED), static_cast<UINT_PTR>(i + 1),
                    GetLBText(i));
  // TPM_RETURNCMD makes the call return the picked command instead of sending it to the owner; 0,
  // for a dismissed menu, becomes -1 below.
  const int chosen = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, x, y, owner);
  return chosen >= 1 && chosen <= GetCount() ? chosen - 1 : -1;
}

// Copies the settings, then the popup, then the selection. A source of another type contributes
// only what the base class copies.
void CXTPControlComboBox::Copy(CXTPControl* from, BOOL recursive) {
  CXTPControl::Copy(from, recursive);
  auto* other = dynamic_cast<CXTPControlComboBox*>(from);
  if (other == nullptr) return;
  m_dropDownList = other->m_dropDownList;
  m_autoComplete = other->m_autoComplete;
  m_dropDownWidth = other->m_dropDownWidth;
  m_dropDownCount = other->m_dropDownCount;
  m_editText = other->m_editText;
  if (other->m_bar != nullptr) {
    // The entries are the combo's own; another popup is shared.
    CXTPCommandBar* bar = other->GetList() != nullptr ? other->m_bar->Clone() : other->m_bar;
    if (other->GetList() != nullptr) {
      auto* list = dynamic_cast<CXTPControlComboBoxList*>(bar);
      // Texts and data are carried over entry by entry, so later changes to one box's list do not
      // show in the other.
      for (int i = 0; list != nullptr && i < other->GetCount(); ++i) {
        list->AddString(other->GetLBText(i));
        list->SetItemData(i, other->GetItemData(i));
      }
      SetCommandBar(bar);
      // SetCommandBar took its own reference, so the one from Clone is dropped here; without this
      // the list would never be freed.
      bar->InternalRelease();
    } else {
      SetCommandBar(bar);
    }
  }
  // Must come last, because SetCommandBar resets the selection to -1.
  m_selected = other->m_selected;
}

std::string CXTPControlComboBox::Describe() const {
  std::string line = CXTPControl::Describe();
  line += " [" + GetListBoxText().str() + "]";
  if (GetList() != nullptr) line += " " + std::to_string(GetCount()) + " entries";
  return line;
}

// ---- fonts ----

CXTPControlFontComboBoxList::CFontDescHolder& CXTPControlFontComboBoxList::CFontDescHolder::Instance() {
  static CFontDescHolder holder;
  static bool filled = false;
  if (!filled) {
    filled = true;
    holder.EnumerateFonts();
  }
  return holder;
}

// Rebuilds the list in three steps: collect each family once with the first file found for it,
// sort the names, then resolve the render face and the symbol flag of each.
void CXTPControlFontComboBoxList::CFontDescHolder::EnumerateFonts() {
  m_arrayFontDesc.clear();
  std::set<std::string> seen;
  std::vector<std::string> families;
  std::map<std::string, std::string> files;
  FcPattern* pattern = FcPatternCreate();
  // The argument list is variadic and ends at a null pointer; the cast makes sure a pointer is
  // passed there.
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FILE, static_cast<char*>(nullptr));
  FcFontSet* set = pattern != nullptr && objects != nullptr ? FcFontList(nullptr, pattern, objects) : nullptr;
  for (int i = 0; set != nullptr && i < set->nfont; ++i) {
    FcChar8* family = nullptr;
    // A font may carry several family names; the first is its own.
    if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch || family == nullptr) continue;
    // The strings belong to the font set, so they are copied before it is destroyed below.
    std::string name(reinterpret_cast<const char*>(family));
    // Regular, bold and italic files of one family arrive as separate fonts; only the first is
    // kept.
    if (name.empty() || !seen.insert(name).second) continue;
    families.push_back(name);
    FcChar8* file = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch && file != nullptr)
      files[name] = reinterpret_cast<const char*>(file);
  }
  if (set != nullptr) FcFontSetDestroy(set);
  if (objects != nullptr) FcObjectSetDestroy(objects);
  if (pattern != nullptr) FcPatternDestroy(pattern);
  // Names differing only in case compare equal without case, so the exact comparison settles their
  // order and keeps the result the same on each scan.
  std::sort(families.begin(), families.end(), [](const std::string& a, const std::string& b) {
    const int c = CString(a.c_str()).CompareNoCase(b.c_str());
    return c != 0 ? c < 0 : a < b;
  });
  for (const std::string& f : families) {
    const auto file = files.find(f);
    // A family without a known file counts as a text font.
    const bool symbol = file != files.end() && !DrawsLatinLetters(file->second.c_str());
    m_arrayFontDesc.push_back({CString(f.c_str()), ResolveFace(f.c_str()), symbol});
  }
}

bool CXTPControlFontComboBoxList::CFontDescHolder::IsSymbolFace(LPCTSTR faceName) const {
  for (const CXTPFontDesc& desc : m_arrayFontDesc)
    if (desc.m_strFaceName.CompareNoCase(faceName != nullptr ? faceName : "") == 0) return desc.m_bSymbolFont;
  return false;
}

// Answers true whenever the file cannot be examined (no name, FreeType not starting, face not
// opening), so such a font is treated as text. Otherwise the tests run from character map to glyph
// names to outlines, and the first failure decides.
bool CXTPControlFontComboBoxList::DrawsLatinLetters(const char* fontFile) {
  FT_Library library = nullptr;
  if (fontFile == nullptr || FT_Init_FreeType(&library) != 0) return true;
  FT_Face face = nullptr;
  bool letters = true;
  if (FT_New_Face(library, fontFile, 0, &face) == 0) {
    letters = FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0;
    for (int c = 'A'; letters && c <= 'z'; ++c) {
      // Skips the six characters between "Z" and "a", leaving 52 letters.
      if (c > 'Z' && c < 'a') continue;
      const FT_UInt glyph = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
      letters = glyph != 0;
      char name[64] = "";
      // The name must be exactly the one letter; a longer name fails on its second character.
      if (letters && FT_HAS_GLYPH_NAMES(face) && FT_Get_Glyph_Name(face, glyph, name, sizeof name) == 0)
        letters = name[0] == static_cast<char>(c) && name[1] == 0;
    }
    // Some fonts name their symbols after the letters whose places they
    // take: an "o" is one closed ring with a hole in it and an "l" one
    // stroke, in every text face.
    const auto contours = [face](char c) {
      const FT_UInt glyph = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
      // FT_LOAD_NO_SCALE loads the outline in font units, so no character size has to be set
      // first. A missing or unloadable glyph gives -1, which fails the count below; -2 marks a
      // glyph without an outline and skips that test.
      if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0) return -1;
      return face->glyph->format == FT_GLYPH_FORMAT_OUTLINE ? static_cast<int>(face->glyph->outline.n_contours) : -2;
    };
    const int o = letters ? contours('o') : 0, l = letters ? contours('l') : 0;
    // A bitmap face has no outline to count.
    if (letters && o != -2 && l != -2) letters = o == 2 && l == 1;
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return letters;
}

CString CXTPControlFontComboBoxList::ResolveFace(LPCTSTR faceName) {
  CFont font;
  // The size is in tenths of a point, so 100 is a 10-point font, made only to read back the face
  // it renders in.
  if (!font.CreatePointFont(100, faceName != nullptr ? faceName : "")) return "Liberation Sans";
  return font.GetRenderFace();
}

// Clears first, so calling it again does not double the entries. Entry i then matches font i of
// the holder until either changes.
void CXTPControlFontComboBoxList::EnumFontFamilies() {
  ResetContent();
  for (const CXTPFontDesc& desc : CFontDescHolder::Instance().GetFonts()) AddString(desc.m_strFaceName);
}

// The base constructor has already made a plain list; SetCommandBar releases it in favour of the
// font list and adds a reference, after which the creation reference is given up.
CXTPControlFontComboBox::CXTPControlFontComboBox(int fontTypes) : m_fontTypes(fontTypes) {
  auto* list = new CXTPControlFontComboBoxList;
  list->EnumFontFamilies();
  SetCommandBar(list);
  list->InternalRelease();
  SetDropDownListStyle(TRUE);
}

void CXTPControlFontComboBox::SetFontName(LPCTSTR face) {
  // Starting at -1 searches the whole list. A match puts the list's spelling into the edit part:
  // "arial" shows as "Arial" if that is how the family is listed.
  const int index = FindStringExact(-1, face);
  if (index >= 0)
    SetCurSel(index);
  else
    SetEditText(face);
}
