/*
 * Shows property values in a list and lets them be edited in place, each item holding its value in
 * a member. DrawValue paints that member, CreateInPlaceControl opens a child window filled from
 * it, and SetData(CWnd*) reads the window back into it. Validation call-backs only put text back
 * into an edit; the member itself changes in SetData. A null editor, or one that fails the
 * dynamic_cast of the list, path and colour items, leaves the stored value as it was.
 */
#include "guicomponents/propertygrid/PropertyItems.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>

#include "guicomponents/InfoTipWnd.h"
#include "guicomponents/propertygrid/PropertyInPlaceEdit.h"
#include "guicomponents/propertygrid/PropertyListCtrl.h"
#include "platform/win/Shell.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/strings/OvString.h"

namespace {
CString Format(const char* format, int value) {
  CString text;
  text.Format(format, value);
  return text;
}

// The user's decimal separator, for floats as they are shown and typed.
char DecimalSeparator() {
  // localeconv reflects the C locale set for the process, so without a setlocale call this yields
  // the point of the "C" locale. Only the first byte of the separator is used.
  const lconv* conv = std::localeconv();
  return conv != nullptr && conv->decimal_point != nullptr && conv->decimal_point[0] != '\0' ? conv->decimal_point[0]
                                                                                               : '.';
}

// A path cut to MAX_PATH - 1 characters and shortened in the middle until it
// fits the width.
CString CompactPath(CDC* dc, const CString& path, int width) {
  std::string text = path.str().substr(0, MAX_PATH - 1);
  if (dc->GetTextExtent(CString(text)).cx <= width) return CString(text);
  const std::string ellipsis = "...";
  // The last separator stays with the tail, so the file name survives longest: "C:\dir\file.txt"
  // splits into "C:\dir" and "\file.txt", and the first candidate is "C:\di...\file.txt". Without
  // a separator the whole text is head and is shortened from its end.
  std::string head = text, tail;
  const std::size_t slash = text.find_last_of("/\\");
  if (slash != std::string::npos) {
    head = text.substr(0, slash);
    tail = text.substr(slash);
  }
  while (!head.empty()) {
    head.pop_back();
    if (dc->GetTextExtent(CString(head + ellipsis + tail)).cx <= width) return CString(head + ellipsis + tail);
  }
  // Reached once even "..." plus the whole tail is too wide; the tail then loses characters from
  // its front, keeping the extension to the last.
  while (!tail.empty()) {
    tail.erase(0, 1);
    if (dc->GetTextExtent(CString(ellipsis + tail)).cx <= width) return CString(ellipsis + tail);
  }
  // The bare ellipsis is returned even if it doesn't fit, so a tiny or negative width still ends
  // the search.
  return CString(ellipsis);
}
}  // namespace

// ---------------------------------------------------------------- base

PropertyItem::PropertyItem(const char* name, std::uint32_t propertyId, const char* description)
    : m_name(name), m_showName(name), m_propertyId(propertyId), m_description(description) {}

PropertyItem::PropertyItem(unsigned nameId, std::uint32_t propertyId, unsigned descriptionId)
    : PropertyItem(LanguageString::Get(nameId), propertyId, LanguageString::Get(descriptionId)) {}

PropertyItem::~PropertyItem() = default;

// The defaults describe an item that paints nothing and can't be edited: a null control means
// there is no editor, and there is nothing to read back.
void PropertyItem::DrawValue(CDC*, CRect) {}
CWnd* PropertyItem::CreateInPlaceControl(CWnd*, CRect) { return nullptr; }
void PropertyItem::SetData(CWnd*) {}

void PropertyItem::DrawValueText(CDC* dc, CRect valueRect, const CString& text) {
  CRect r(valueRect.left + 3, valueRect.top, valueRect.right - 3, valueRect.bottom);
  dc->DrawText(text, &r, DT_SINGLELINE | DT_VCENTER);
}

CWnd* PropertyItem::CreateEdit(CWnd* parent, CRect valueRect, const CString& text, DWORD style,
                               void (*validate)(PropertyInPlaceEdit*, void*), void* user) {
  PropertyInPlaceEdit* edit = PropertyInPlaceEdit::CreateInPlaceControl(text, parent, valueRect, style, validate, user);
  if (edit == nullptr) return nullptr;
  edit->SetText(text);
  edit->SetFocus();
  // An empty selection at the end puts the caret behind the text, so typing appends instead of
  // replacing the value.
  edit->SetSel(text.GetLength(), text.GetLength());
  return edit;
}

// ---------------------------------------------------------------- texts and numbers

void PropertyItemString::DrawValue(CDC* dc, CRect r) { DrawValueText(dc, r, m_value); }
CWnd* PropertyItemString::CreateInPlaceControl(CWnd* parent, CRect r) {
  return CreateEdit(parent, r, m_value, 0, nullptr, nullptr);
}
void PropertyItemString::SetData(CWnd* editor) {
  if (editor != nullptr) editor->GetWindowText(m_value);
}

void PropertyItemNumber::DrawValue(CDC* dc, CRect r) { DrawValueText(dc, r, Format("%d", m_value)); }
CWnd* PropertyItemNumber::CreateInPlaceControl(CWnd* parent, CRect r) {
  // ES_NUMBER keeps anything but digits from being typed, which also rules out a minus sign;
  // pasted text can still hold other characters.
  return CreateEdit(parent, r, Format("%d", m_value), ES_NUMBER, nullptr, nullptr);
}

void PropertyItemNumber::SetData(CWnd* editor) {
  if (editor == nullptr) return;
  CString text;
  editor->GetWindowText(text);
  // A checked conversion of the leading number: a text beyond the 32-bit
  // range is reported and dropped rather than wrapped or clamped into a value.
  errno = 0;
  char* end = nullptr;
  // Conversion stops at the first character that is no digit, so "12abc" gives 12, and an empty
  // text gives 0.
  const long long parsed = std::strtoll(text.GetString(), &end, 10);
  // errno catches what overflows long long, the comparisons what overflows int. Both limits
  // themselves are refused, so 2147483646 is the largest value accepted.
  const bool outOfRange = errno == ERANGE || parsed <= INT_MIN || parsed >= INT_MAX;
  if (outOfRange) {
    InfoTipWnd::InfoTipMessageBox("Value out of range", 0, "", 0, false);
    // The edit goes back to the stored number, so that display and member agree after the refusal.
    editor->SetWindowText(Format("%d", m_value));
    return;
  }
  m_value = static_cast<int>(parsed);
}

CWnd* PropertyItemNegNumber::CreateInPlaceControl(CWnd* parent, CRect r) {
  // No ES_NUMBER here, since it would block the minus sign; the call-back checks the text instead.
  // It receives this item as its user pointer, so the item must outlive the edit.
  return CreateEdit(parent, r, Format("%d", m_value), 0, &PropertyItemNegNumber::ValidateFunc, this);
}

void PropertyItemNegNumber::ValidateFunc(PropertyInPlaceEdit* edit, void* user) {
  auto* item = static_cast<PropertyItemNegNumber*>(user);
  CString text;
  edit->GetWindowText(text);
  int value = 0;
  if (!OvString::ToInt(text.GetString(), value)) {
    // Out of the 32-bit range counts as a number here, so SetData reports it.
    errno = 0;
    char* end = nullptr;
    std::strtoll(text.GetString(), &end, 10);
    // True only if strtoll read at least one digit and consumed the whole text. "99999999999"
    // passes and stays in the edit for SetData to refuse, while "12x" or an empty text is replaced
    // by the stored number.
    const bool digitsOnly = end != text.GetString() && *end == '\0';
    if (!digitsOnly) edit->SetWindowText(Format("%d", item->m_value));
  }
}

CString PropertyItemFloat::FormatValue() const {
  CString text;
  // %g keeps six significant digits, so 1234567 is shown as 1.23457e+06.
  text.Format("%g", static_cast<double>(m_value));
  return text;
}

void PropertyItemFloat::DrawValue(CDC* dc, CRect r) { DrawValueText(dc, r, FormatValue()); }
CWnd* PropertyItemFloat::CreateInPlaceControl(CWnd* parent, CRect r) {
  return CreateEdit(parent, r, FormatValue(), 0, &PropertyItemFloat::ValidateFunc, this);
}

namespace {
// A typed float: the user's decimal separator is the one that counts.
bool ParseTypedFloat(const CString& text, float& value) {
  std::string s = text.str();
  const char sep = DecimalSeparator();
  // With a comma as separator, "1,5" becomes "1.5" for the conversion, while the point in a typed
  // "1.5" is replaced by a control character so that it can't pass as a decimal separator.
  if (sep != '.') {
    for (char& c : s)
      if (c == sep) c = '.';
      else if (c == '.') c = '\x01';  // a point is no decimal separator here
  }
  return OvString::ToFloat(s.c_str(), value);
}
}  // namespace

void PropertyItemFloat::SetData(CWnd* editor) {
  if (editor == nullptr) return;
  CString text;
  editor->GetWindowText(text);
  float value = 0.0f;
  // Text that can't be parsed leaves the member alone; ValidateFunc uses the same parser, so both
  // agree on what counts as a float.
  if (ParseTypedFloat(text, value)) m_value = value;
}

void PropertyItemFloat::ValidateFunc(PropertyInPlaceEdit* edit, void* user) {
  auto* item = static_cast<PropertyItemFloat*>(user);
  CString text;
  edit->GetWindowText(text);
  float value = 0.0f;
  if (!ParseTypedFloat(text, value)) edit->SetWindowText(item->FormatValue());
}

// ---------------------------------------------------------------- lists

CString PropertyItemList::GetItemData(unsigned) const { return CString(); }

void PropertyItemList::DrawValue(CDC* dc, CRect r) {
  // The sign is tested before the cast, as -1 would otherwise turn into a huge unsigned index. An
  // index outside the list, such as -1 for no selection, draws as empty text.
  const CString text = m_index >= 0 && static_cast<unsigned>(m_index) < GetNumItems() ? GetItemData(m_index) : CString();
  DrawValueText(dc, r, text);
}

void PropertyItemList::SetItemListData(PropertyInPlaceComboBox* combo) const {
  // Entries go in by ascending index because m_index serves both as the argument of GetItemData
  // and as the selection in the combo box.
  for (unsigned i = 0; i < GetNumItems(); ++i) combo->AddString(GetItemData(i), 0);
}

CWnd* PropertyItemList::CreateInPlaceControl(CWnd* parent, CRect r) {
  PropertyInPlaceComboBox* combo = PropertyInPlaceComboBox::CreateInPlaceControl(parent, r);
  if (combo == nullptr) return nullptr;
  SetItemListData(combo);
  // The entries must be in place before one can be selected or the list height worked out. Passing
  // false for notify keeps this initial selection from being reported as a user's choice.
  combo->SetCurSel(m_index, false);
  combo->ResetListBoxHeight();
  return combo;
}

void PropertyItemList::SetData(CWnd* editor) {
  if (auto* combo = dynamic_cast<PropertyInPlaceComboBox*>(editor)) m_index = combo->GetCurSel();
}

CString PropertyItemTwoEntryList::GetItemData(unsigned index) const {
  return index < 2 ? CString(LanguageString::Get(m_ids[index])) : CString();
}

void PropertyItemCustomList::DrawValue(CDC* dc, CRect r) {
  // The texts are fetched on the first draw and kept, so later repaints don't call FillItemData
  // again. This has to come before the base class draws, which reads them through GetItemData.
  if (!m_filled) {
    FillItemData(m_texts, GetPropertyID());
    m_filled = true;
  }
  PropertyItemList::DrawValue(dc, r);
}

CString PropertyItemCustomList::GetItemData(unsigned index) const {
  return index < m_texts.size() ? m_texts[index] : CString();
}

void PropertyItemCustomList::SetData(int index) {
  FillItemData(m_texts, 0);
  m_index = index;
}

// ---------------------------------------------------------------- paths and colours

void PropertyItemPath::DrawValue(CDC* dc, CRect r) {
  // The 6 pixels are the 3-pixel insets DrawValueText leaves on either side, so the path is fitted
  // to the width it really gets.
  DrawValueText(dc, r, CompactPath(dc, m_path, r.Width() - 6));
}

void PropertyItemPath::SetData(CWnd* editor) {
  if (auto* browse = dynamic_cast<PropertyInPlaceEditAndBrowse*>(editor)) browse->GetData(m_path);
}

namespace {
// CreateInPlaceControl is static in each editor class and can't be called virtually, hence the
// template. The path is set before the selection, because the caret position refers to the text
// already in the edit.
template <class Editor>
CWnd* CreatePathEditor(CWnd* parent, CRect r, const CString& path) {
  Editor* editor = Editor::CreateInPlaceControl(parent, r);
  if (editor == nullptr) return nullptr;
  editor->SetData(path);
  editor->GetEdit().SetSel(path.GetLength(), path.GetLength());
  editor->GetEdit().SetFocus();
  return editor;
}
}  // namespace

CWnd* PropertyItemFolderPath::CreateInPlaceControl(CWnd* parent, CRect r) {
  return CreatePathEditor<PropertyInPlaceBrowseForFolder>(parent, r, m_path);
}
CWnd* PropertyItemFilePath::CreateInPlaceControl(CWnd* parent, CRect r) {
  return CreatePathEditor<PropertyInPlaceBrowseForFile>(parent, r, m_path);
}

void PropertyItemColorPopup::DrawValue(CDC* dc, CRect r) {
  // With r.left at 100 the swatch spans 101 to 131, the text starts at 137 and the editor, placed
  // by CreateInPlaceControl, at 133. Changing one offset means checking the others, or the editor
  // covers the swatch.
  CRect swatch(r.left + 1, r.top + 1, r.left + 31, r.bottom - 1);
  dc->FillSolidRect(&swatch, m_color);
  dc->Draw3dRect(&swatch, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE));
  // FillSolidRect leaves the swatch colour as the background colour of the device context, and the
  // text would be drawn on it without this reset.
  dc->SetBkColor(GetSysColor(COLOR_WINDOW));
  CRect text(r.left + 37, r.top, r.right - 3, r.bottom);
  dc->DrawText(PropertyInPlaceBrowseForColor::FormatEditString(m_color), &text, DT_SINGLELINE | DT_VCENTER);
}

CWnd* PropertyItemColorPopup::CreateInPlaceControl(CWnd* parent, CRect r) {
  // The value is painted first because the editor covers only the part right of the swatch, which
  // must show the current colour while editing.
  if (parent != nullptr) {
    CClientDC dc(parent);
    if (parent->GetFont() != nullptr) dc.SelectObject(parent->GetFont());
    DrawValue(&dc, r);
  }
  CRect editorRect = r;
  editorRect.left += 33;
  PropertyInPlaceBrowseForColor* editor = PropertyInPlaceBrowseForColor::CreateInPlaceControl(parent, editorRect);
  if (editor != nullptr) editor->SetData(m_color);
  return editor;
}

void PropertyItemColorPopup::SetData(CWnd* editor) {
  auto* colour = dynamic_cast<PropertyInPlaceBrowseForColor*>(editor);
  if (colour == nullptr) return;
  // The colour must be stored before the list is asked for a new editor, since that one is filled
  // from m_color.
  colour->GetData(m_color);
  // A fresh editor shows the new colour; the list defers the old one's end.
  if (auto* list = dynamic_cast<PropertyListCtrl*>(editor->GetParent())) list->ShowInPlaceControl(true);
}

// ---------------------------------------------------------------- category

PropertyItemCategory::PropertyItemCategory(const char* name, const char* description, bool expanded)
    : PropertyItem(name, 0, description), m_visible(expanded) {}

PropertyItemCategory::PropertyItemCategory(unsigned nameId, unsigned descriptionId, bool expanded)
    : PropertyItem(nameId, 0, descriptionId), m_visible(expanded) {}

PropertyItemCategory::~PropertyItemCategory() {
  // The category owns its children: they must come from new, belong to one category only and not
  // be deleted elsewhere.
  for (PropertyItem* item : m_children) delete item;
}
