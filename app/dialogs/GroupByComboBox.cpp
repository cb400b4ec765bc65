/*
 * Shows grouping columns in a combo box whose own list holds at most one string, while the entries
 * and the choice live in the gallery member. Filling the box rebuilds the entries and drops the
 * cached popup, so that the next press builds one that matches them. Mouse presses are caught in
 * WindowProc and open the popup; a click in it returns there as WM_NOTIFY, selects the entry and
 * is then reported to the parent.
 */
#include "app/dialogs/GroupByComboBox.h"

#include <algorithm>
#include <set>

#include "app/project/OzmiraProject.h"
#include "app/templates/ModelSettings.h"
#include "platform/classlib/CMenu.h"
#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "platform/toolkit/commandbars/XTPCommandBars.h"
#include "platform/toolkit/commandbars/XTPControlGallery.h"
#include "utilities/strings/OvString.h"

GroupByComboBox::GroupByComboBox() = default;

GroupByComboBox::~GroupByComboBox() { ReleasePopup(); }

// Clearing the pointer makes a second call harmless and tells GetGalleryPopup to build a new
// popup.
void GroupByComboBox::ReleasePopup() {
  if (m_popup != nullptr) m_popup->InternalRelease();
  m_popup = nullptr;
}

int GroupByComboBox::CountGroups(const GroupingColumn& column, const GroupBySettings& setting) {
  // The set counts equal names once: values named "A", "A", "B" and "" give 2, since an empty name
  // joins no group.
  std::set<CString> names;
  for (const auto& value : column.values) {
    const CString name = setting.GetGroupName(value.first);
    if (!name.IsEmpty()) names.insert(name);
  }
  return static_cast<int>(names.size());
}

void GroupByComboBox::Fill(const std::map<CString, GroupingColumn>& columns, const GroupBySettings& setting) {
  // The columns in natural order; the gallery's entries leave out the
  // primary identifier and columns of one value, group the values by the
  // setting's group names and choose the entry to show.
  std::vector<const std::pair<const CString, GroupingColumn>*> ordered;
  for (const auto& column : columns) ordered.push_back(&column);
  // The stable sort keeps the map's order for names that compare equal.
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto* a, const auto* b) {
    return OvString::ovstrnumbercmp(a->first, b->first) < 0;
  });
  GroupByGallery::Columns offered;
  for (const auto* column : ordered) offered.emplace_back(column->first, column->second.values);
  m_gallery.Fill(offered, setting);
  // The old popup carries captions and tips of the previous entries, so it must go before the box
  // is pressed again.
  ReleasePopup();
  SelectEntry(m_gallery.GetSelectedEntry());
}

void GroupByComboBox::SelectEntry(int index) {
  // Clearing first leaves the box blank for an index outside the entries. The combo's own
  // selection is 0 whenever there is one, so the chosen entry has to be asked of the gallery.
  ResetContent();
  m_gallery.SelectEntry(index);
  if (index < 0 || index >= GetEntryCount()) return;
  AddString(m_gallery.GetShownText());
  SetCurSel(0);
}

CString GroupByComboBox::GetSelectedColumn() const { return m_gallery.GetSelectedColumnName(); }

int GroupByComboBox::GetSelectedGroupCount() const {
  const int selected = m_gallery.GetSelectedEntry();
  if (selected < 0 || selected >= GetEntryCount()) return -1;
  return m_gallery.GetEntries()[static_cast<std::size_t>(selected)].Groups;
}

CString GroupByComboBox::GetEntryTip(int index) const {
  if (index < 0 || index >= GetEntryCount()) return CString();
  return m_gallery.GetEntries()[static_cast<std::size_t>(index)].Details;
}

CXTPPopupBar* GroupByComboBox::GetGalleryPopup() {
  const std::vector<GroupByGalleryEntry>& entries = m_gallery.GetEntries();
  if (entries.empty()) return nullptr;
  // The popup is built once and kept until ReleasePopup; its width and items are those of the
  // moment it was built.
  if (m_popup != nullptr) return m_popup;
  if (!m_bars) m_bars = std::make_unique<CXTPCommandBars>();
  CRect box;
  if (GetSafeHwnd() != nullptr) GetWindowRect(&box);
  const int width = std::max(box.Width() - 2, 0);
  m_popup = CXTPPopupBar::CreatePopupBar(m_bars.get());
  m_popup->SetWidth(width);
  // The gallery tells the box when an item is picked.
  m_popup->SetOwnerWindow(this);
  CXTPControlGalleryItems* items = CXTPControlGalleryItems::CreateItems(m_bars.get(), kGalleryId);
  items->SetItemSize(CSize(width, kItemHeight));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    CXTPControlGalleryItem* item =
        items->AddItem(entries[i].GetCaption(), GroupByGallery::ItemId(static_cast<int>(i)), -1);
    item->SetToolTip(entries[i].Details);
  }
  auto* gallery = new CXTPControlGallery;
  // The popup's name on the screen.
  gallery->SetCaption("Group by");
  // Nine entries need 198 pixels and fit; ten need 220, so the gallery is cut to 200 and scrolls.
  const int height = kItemHeight * static_cast<int>(entries.size());
  gallery->SetControlSize(CSize(width, std::min(height, kMaxGalleryHeight)));
  // A list taller than the cap scrolls inside it.
  gallery->ShowScrollBar(height > kMaxGalleryHeight ? TRUE : FALSE);
  gallery->SetResizable(TRUE, TRUE);
  gallery->SetFlags(xtpFlagManualUpdate);
  gallery->SetItems(items);
  // The reference from CreateItems may go only after SetItems has given the list to the gallery.
  items->InternalRelease();
  m_popup->GetControls()->Add(gallery, kGalleryId);
  return m_popup;
}

void GroupByComboBox::ShowGalleryPopup() {
  CXTPPopupBar* popup = GetGalleryPopup();
  if (popup == nullptr) return;
  CRect box;
  GetWindowRect(&box);
  popup->Popup(box.right - popup->GetWidth(), box.bottom + 2, TPM_LEFTALIGN, this);
}

void GroupByComboBox::OnGalleryExecute(CXTPControl* control) {
  auto* gallery = dynamic_cast<CXTPControlGallery*>(control);
  if (gallery == nullptr) return;
  const int selected = gallery->GetSelectedItem();
  CXTPControlGalleryItem* item = selected >= 0 ? gallery->GetItem(selected) : nullptr;
  if (item == nullptr) return;
  // Items are numbered from ItemId(0), so the difference is the entry's index. Selecting comes
  // before the message, because SendMessage runs the parent's handler at once and the handler may
  // ask for the new column.
  SelectEntry(item->GetID() - GroupByGallery::ItemId(0));
  if (CWnd* parent = GetParent()) parent->SendMessage(kGroupColumnChosen, static_cast<WPARAM>(GetDlgCtrlID()), 0);
}

LRESULT GroupByComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A press shows the gallery in place of the list.
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
    // Returning without the base class keeps the combo from dropping its own list.
    ShowGalleryPopup();
    return 0;
  }
  if (message == WM_NOTIFY && lParam != 0) {
    const auto* note = reinterpret_cast<const NMXTPCONTROL*>(lParam);
    if (note->hdr.code == XTP_FN_CLICK && note->hdr.idFrom == static_cast<UINT_PTR>(kGalleryId)) {
      OnGalleryExecute(note->pControl);
      return TRUE;
    }
  }
  return CComboBox::WindowProc(message, wParam, lParam);
}
