/*
 * Shows favourites in a tree control and turns clicks, commands, drops and drags into changes of
 * that tree. Each node's item data points to a FavouritesTreeData record with the favourite and
 * its collection id; nodes whose data is 0 are placeholders that stand for no favourite. The tree
 * owns the records and the favourites in them, so whoever frees a record first sets the node's
 * data to 0, which keeps OnItemGone from freeing it again. Edits end in Changed, which hands the
 * collection id to the attached manager. Serialize writes one collection as a flat list with
 * indent levels and rebuilds the nesting from it, and UpdateAllItems tidies the tree between user
 * actions.
 */
#include "guicomponents/favourites/FavouritesTree.h"

#include <filesystem>
#include <memory>
#include <set>
#include <system_error>

#include "guicomponents/CCJMenu.h"
#include "guicomponents/GuiUtilities.h"
#include "guicomponents/favourites/AddCommandToFavouritesDlg.h"
#include "guicomponents/favourites/FavouriteItem.h"
#include "guicomponents/favourites/FavouritesManager.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/win/MessageBox.h"
#include "platform/window/SystemServices.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CDC.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/ImageResources.h"
#include "utilities/Exception.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/files/OvPath.h"
#include "winframework/app/OvApp.h"

namespace {

// Takes the text from the string resources, and the built-in English one when the resource is
// absent or empty, so menus and messages are never blank.
CString TreeText(UINT id, const char* fallback) {
  CString text;
  if (!text.LoadString(id) || text.IsEmpty()) text = fallback;
  return text;
}

constexpr const char* kFoldersNotDropped = "Folders cannot be dropped as a favourite.";
constexpr const char* kXmlFilter = "XML Files (*.xml)|*.xml|";
// The platform's longest path, as the drop list hands paths over.
constexpr UINT kMaxPath = 260;

// The error_code overload reports a path that cannot be examined as false instead of throwing, so
// such a path goes on as a file.
bool IsFolderPath(const CString& path) {
  std::error_code error;
  return std::filesystem::is_directory(std::filesystem::path(path.GetString()), error);
}

// An error also counts as not existing. UpdateAllItems removes the favourites for which this
// returns false, so a change here decides what disappears from the tree.
bool FileExists(const CString& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::path(path.GetString()), error);
}

constexpr UINT kLabelEditID = 1;
// The width of the image cell left of a label, as the tree lays it out.
constexpr int kImageCell = 16;
// EditLabel limits the box to this length and ApplyLabelEdit cuts at the literal 127; the two have
// to stay equal, or a typed name would be shortened after the edit.
constexpr int kMaxLabelLength = 127;
// The platform's colour table has no caption colours: the system defaults
// of the inactive caption and its text.
constexpr COLORREF kInactiveCaption = RGB(191, 205, 219);
constexpr COLORREF kInactiveCaptionText = RGB(0, 0, 0);

}  // namespace

// The box over an item's label while it is edited: Enter ends the edit,
// Escape cancels it, Delete deletes the character after the caret, and
// leaving the box ends the edit as Enter does.
class FavouritesTree::LabelEdit : public CEdit {
public:
  explicit LabelEdit(FavouritesTree& tree) : m_tree(tree) {}

  // Handles the three editing keys itself and leaves everything else to CEdit. The keys arrive
  // here through FavouritesTree::PreTranslateMessage, which sends them on before accelerators or
  // dialog keys can take them.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_KEYDOWN) {
      switch (wParam) {
        case VK_RETURN: m_tree.EndLabelEdit(false); return 0;
        case VK_ESCAPE: m_tree.EndLabelEdit(true); return 0;
        // With no selection the character after the caret is selected first and then replaced by
        // nothing: in "abc" with the caret at 1, SetSel(1, 2) leaves "ac". At the end of the text
        // nothing gets selected and the text stays as it is.
        case VK_DELETE: {
          int start = 0, end = 0;
          GetSel(start, end);
          if (start == end && end < GetWindowTextLength()) SetSel(start, end + 1);
          ReplaceSel("");
          return 0;
        }
        default: break;
      }
    }
    // CEdit handles the focus loss before the edit is ended. EndLabelEdit itself takes the focus
    // away from the box, and the IsEditingLabel test keeps that second focus loss from ending the
    // edit twice.
    const LRESULT result = CEdit::DefWindowProc(message, wParam, lParam);
    if (message == WM_KILLFOCUS && m_tree.IsEditingLabel()) m_tree.EndLabelEdit(false);
    return result;
  }

private:
  FavouritesTree& m_tree;
};

// Each command id has two entries, one that runs it and one that sets its menu state; a new
// command needs both. The reflected notifications use the _EX form, where returning TRUE ends the
// handling and FALSE lets the parent window see the notification too.
BEGIN_MESSAGE_MAP(FavouritesTree, OvTreeCtrl)
  ON_WM_DROPFILES()
  ON_WM_DESTROY()
  ON_NOTIFY_REFLECT_EX(TVN_ITEMEXPANDING, &FavouritesTree::OnItemExpandingFavourite)
  ON_NOTIFY_REFLECT_EX(NM_CLICK, &FavouritesTree::OnClickItem)
  ON_NOTIFY_REFLECT_EX(NM_DBLCLK, &FavouritesTree::OnDoubleClickItem)
  ON_NOTIFY_REFLECT_EX(NM_RCLICK, &FavouritesTree::OnRightClick)
  ON_WM_CONTEXTMENU()
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
  ON_COMMAND(kOpen, &FavouritesTree::OnOpenCommand)
  ON_COMMAND(kRename, &FavouritesTree::OnRenameCommand)
  ON_COMMAND(kDelete, &FavouritesTree::OnDeleteCommand)
  ON_COMMAND(kAddCommand, &FavouritesTree::OnAddCommandCommand)
  ON_COMMAND(kNewFolder, &FavouritesTree::OnNewFolderCommand)
  ON_COMMAND(kExport, &FavouritesTree::OnExportCommand)
  ON_COMMAND(kImport, &FavouritesTree::OnImportCommand)
  ON_COMMAND(kTreatAsItem, &FavouritesTree::OnTreatAsItemCommand)
  ON_COMMAND(kBold, &FavouritesTree::OnBoldCommand)
  ON_COMMAND(kMoveLeft, &FavouritesTree::OnMoveLeftCommand)
  ON_COMMAND(kMoveUp, &FavouritesTree::OnMoveUpCommand)
  ON_COMMAND(kMoveRight, &FavouritesTree::OnMoveRightCommand)
  ON_COMMAND(kMoveDown, &FavouritesTree::OnMoveDownCommand)
  ON_UPDATE_COMMAND_UI(kOpen, &FavouritesTree::OnUpdateOpen)
  ON_UPDATE_COMMAND_UI(kRename, &FavouritesTree::OnUpdateRename)
  ON_UPDATE_COMMAND_UI(kDelete, &FavouritesTree::OnUpdateOpen)
  ON_UPDATE_COMMAND_UI(kAddCommand, &FavouritesTree::OnUpdateAddCommand)
  ON_UPDATE_COMMAND_UI(kNewFolder, &FavouritesTree::OnUpdateAlways)
  ON_UPDATE_COMMAND_UI(kExport, &FavouritesTree::OnUpdateAlways)
  ON_UPDATE_COMMAND_UI(kImport, &FavouritesTree::OnUpdateAlways)
  ON_UPDATE_COMMAND_UI(kTreatAsItem, &FavouritesTree::OnUpdateTreatAsItem)
  ON_UPDATE_COMMAND_UI(kBold, &FavouritesTree::OnUpdateBold)
  ON_UPDATE_COMMAND_UI(kMoveLeft, &FavouritesTree::OnUpdateMoveLeft)
  ON_UPDATE_COMMAND_UI(kMoveUp, &FavouritesTree::OnUpdateMoveUp)
  ON_UPDATE_COMMAND_UI(kMoveRight, &FavouritesTree::OnUpdateMoveRight)
  ON_UPDATE_COMMAND_UI(kMoveDown, &FavouritesTree::OnUpdateMoveDown)
END_MESSAGE_MAP()

FavouritesTree::FavouritesTree() { m_accelerators = LoadAccelerators(nullptr, MAKEINTRESOURCE(kAccelerators)); }

// Frees what OnDestroy did not. After a normal WM_DESTROY the nodes have no data left and the loop
// finds nothing to delete.
FavouritesTree::~FavouritesTree() {
  if (m_accelerators != nullptr) DestroyAcceleratorTable(m_accelerators);
  // Records left by a tree whose window never got WM_DESTROY.
  for (HTREEITEM item = GetRootItem(); item != nullptr; item = GetNextItem(item)) {
    auto* record = reinterpret_cast<FavouritesTreeData*>(CTreeCtrl::GetItemData(item));
    if (record == nullptr) continue;
    CTreeCtrl::SetItemData(item, 0);
    delete record->item;
    delete record;
  }
}

// ---- queries ----

FavouritesTreeData* FavouritesTree::GetRecord(HTREEITEM item) const {
  // Null for a null item and for a placeholder, whose data is 0. Callers use this result to tell
  // real favourites from placeholders.
  if (item == nullptr) return nullptr;
  return reinterpret_cast<FavouritesTreeData*>(CTreeCtrl::GetItemData(item));
}

FavouriteItem* FavouritesTree::GetFavouriteItem(HTREEITEM item) const {
  FavouritesTreeData* record = GetRecord(item);
  return record != nullptr ? record->item : nullptr;
}

// Finds the collection an action at item belongs to. A null item stands for the end of the tree
// and takes the last item's id; a placeholder has no id of its own and takes its parent's. Without
// either the answer is -1, the same node the manager's Serialize uses.
int FavouritesTree::GetDefaultCollectionID(HTREEITEM item) const {
  if (item == nullptr) {
    FavouritesTreeData* last = GetRecord(GetLastItem(nullptr));
    return last != nullptr ? last->collectionID : -1;
  }
  if (FavouritesTreeData* record = GetRecord(item)) return record->collectionID;
  if (FavouritesTreeData* parent = GetRecord(GetParentItem(item))) return parent->collectionID;
  return -1;
}

// A null item or a placeholder gives a null favourite, and dynamic_cast of null is null, so
// callers may pass either without a test.
bool FavouritesTree::IsFolderNode(HTREEITEM item) const {
  return dynamic_cast<FavouriteFolderItem*>(GetFavouriteItem(item)) != nullptr;
}

// A folder set to be treated as an item is left out: it does not expand and takes no new children
// by adding or MoveRight, and a click opens it like a file.
bool FavouritesTree::IsTrueFolderNode(HTREEITEM item) const {
  auto* folder = dynamic_cast<FavouriteFolderItem*>(GetFavouriteItem(item));
  return folder != nullptr && !folder->GetTreatAsItem();
}

bool FavouritesTree::IsEnabled(HTREEITEM item) const {
  FavouriteItem* favourite = GetFavouriteItem(item);
  return favourite != nullptr && favourite->Enable();
}

// Packs the look of a node into the number that Serialize stores as _Style: 1 for bold, 2 for
// expanded, so a bold open folder gives 3.
int FavouritesTree::GetItemStyle(HTREEITEM item) const {
  int style = 0;
  if (GetItemBold(item) != 0) style |= 1;
  if (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) style |= 2;
  return style;
}

// Bold is set or cleared, but a missing expanded bit does not collapse the node. Expanding needs
// children, so the style has to be applied after a folder's content has been inserted.
void FavouritesTree::SetItemStyle(HTREEITEM item, int style) {
  if (item == nullptr) return;
  SetItemBold(item, (style & 1) != 0 ? 1 : 0);
  if ((style & 2) != 0) Expand(item, TVE_EXPAND);
}

bool FavouritesTree::CanDeleteItem(HTREEITEM item) const { return GetFavouriteItem(item) != nullptr; }

// ---- adding ----

HTREEITEM FavouritesTree::GetDefaultParent(const CString& type, int id) const {
  // Chooses where a favourite of this type goes in collection id. A folder made for the type wins
  // at once, wherever it stands; otherwise the collection's first folder is taken, and without
  // folders the parent of its first item. Null means the top level, or that the collection has no
  // items yet.
  HTREEITEM firstFolder = nullptr;
  HTREEITEM firstItem = nullptr;
  for (HTREEITEM item = GetRootItem(); item != nullptr; item = GetNextItem(item)) {
    FavouritesTreeData* record = GetRecord(item);
    if (record == nullptr || record->collectionID != id) continue;
    if (firstItem == nullptr) firstItem = item;
    if (auto* folder = dynamic_cast<FavouriteFolderItem*>(record->item)) {
      if (folder->GetDefaultItemType() == type) return item;
      if (firstFolder == nullptr) firstFolder = item;
    }
  }
  if (firstFolder != nullptr) return firstFolder;
  if (firstItem == nullptr) return nullptr;
  return IsFolderNode(firstItem) ? firstItem : GetParentItem(firstItem);
}

// Searches the whole branch below folder, depth first, and compares paths without regard to case.
// It descends into every child, so files in nested folders are found as well.
HTREEITEM FavouritesTree::FindFile(HTREEITEM folder, const CString& path) const {
  for (HTREEITEM child = GetChildItem(folder); child != nullptr; child = GetNextSiblingItem(child)) {
    if (auto* file = dynamic_cast<FavouriteFileItem*>(GetFavouriteItem(child)))
      if (file->GetFileName().CompareNoCase(path) == 0) return child;
    if (HTREEITEM found = FindFile(child, path)) return found;
  }
  return nullptr;
}

// A favourite without an icon falls back to image 0, and one without an open icon uses its normal
// image for both states.
void FavouritesTree::SetImages(HTREEITEM item) {
  int normal = -1, expanded = -1;
  GetItemImage(GetFavouriteItem(item), normal, expanded);
  if (normal < 0) normal = 0;
  if (expanded < 0) expanded = normal;
  CTreeCtrl::SetItemImage(item, normal, expanded);
}

void FavouritesTree::Changed(int id) {
  if (m_manager != nullptr) m_manager->OnFavouritesChanged(id);
}

// Takes ownership of item in every case: owned deletes it when the manager refuses, when the file
// is already there or when the insertion fails. Callers must not use the pointer afterwards. Null
// means that nothing was added.
HTREEITEM FavouritesTree::AddToFavourites(FavouriteItem* item) {
  if (item == nullptr) return nullptr;
  std::unique_ptr<FavouriteItem> owned(item);
  // The anchor's collection is kept apart from id because the manager may change id; the
  // difference between the two later shows that the item goes to another collection.
  HTREEITEM anchor = GetFirstSelectedItem();
  const int anchorID = GetDefaultCollectionID(anchor);
  int id = anchorID;
  if (m_manager != nullptr && !m_manager->OnAddToFavourites(item, id)) return nullptr;
  const CString type = item->GetType();
  // With nothing selected, the default folder for this type acts as if the user had selected it.
  // This runs after the manager's decision, so the folder is looked up in the collection that was
  // finally chosen.
  if (anchor == nullptr) anchor = GetDefaultParent(type, id);

  HTREEITEM parent = nullptr;
  HTREEITEM after = TVI_LAST;
  // Another collection has no relation to the selection, so the item goes to the end of that
  // collection's default place. In the same collection it goes into an open or empty folder, and
  // beside a closed folder that has children or any other item.
  if (id != anchorID) {
    parent = GetDefaultParent(type, id);
  } else if (anchor != nullptr && IsTrueFolderNode(anchor)) {
    parent = anchor;
    // A folder with children that is closed takes the new item beside it:
    // the user would not see it go in.
    if (ItemHasChildren(anchor) && (GetItemState(anchor, TVIS_EXPANDED) & TVIS_EXPANDED) == 0) {
      parent = GetParentItem(anchor);
      after = anchor;
    }
  } else if (anchor != nullptr) {
    parent = GetParentItem(anchor);
    after = anchor;
  }

  // A file already present anywhere below the target folder is not added twice; the existing node
  // is selected instead. The check is made for folders alone, so the same file may stand more than
  // once at the top level.
  if (auto* file = dynamic_cast<FavouriteFileItem*>(item); file != nullptr && parent != nullptr && IsFolderNode(parent)) {
    if (HTREEITEM existing = FindFile(parent, file->GetFileName())) {
      ClearSelection();
      SelectItem(existing);
      SetItemState(existing, TVIS_SELECTED, TVIS_SELECTED);
      return nullptr;
    }
  }

  ClearSelection();
  // The node must exist before the record is attached, and owned is released into the record at
  // that moment. From then on the node's data is the owner.
  HTREEITEM inserted = CTreeCtrl::InsertItem(item->GetName(), parent != nullptr ? parent : TVI_ROOT, after);
  if (inserted == nullptr) return nullptr;
  CTreeCtrl::SetItemData(inserted, reinterpret_cast<DWORD_PTR>(new FavouritesTreeData{owned.release(), id}));
  SetImages(inserted);
  SelectItem(inserted);
  SetItemState(inserted, TVIS_SELECTED, TVIS_SELECTED);
  EnsureVisible(inserted);
  // A new folder is named by the user at once.
  if (dynamic_cast<FavouriteFolderItem*>(GetFavouriteItem(inserted)) != nullptr) StartLabelEdit(inserted);
  Changed(id);
  return inserted;
}

// Tries names until one is free: the base name, then the numbered text starting at 2. With the
// fallback texts and "New Folder" already taken, the next folder is "New Folder (2)", then "New
// Folder (3)". AddToFavourites places it and opens the label for editing.
HTREEITEM FavouritesTree::AddNewFolder() {
  const CString base = TreeText(kNewFolderText, "New Folder");
  const CString numbered = TreeText(kNewFolderNumberedText, "New Folder (%d)");
  CString name = base;
  // The find searches from the selection round the tree; an empty
  // selection starts at the top.
  auto taken = [this](const CString& text) {
    HTREEITEM start = GetSelectedItem() != nullptr ? GetSelectedItem() : GetRootItem();
    return start != nullptr && FindItem(text, false, true, false, start) != nullptr;
  };
  for (int n = 2; taken(name); ++n) name.Format(numbered, n);
  return AddToFavourites(new FavouriteFolderItem(name, ""));
}

// Writes one name to both the favourite and the node's text, which have to agree because saving
// copies the node's text back into the favourite. A name of nothing but spaces is refused and the
// old one stays; placeholders cannot be renamed.
bool FavouritesTree::ApplyLabelEdit(HTREEITEM item, const char* text) {
  if (item == nullptr || text == nullptr) return false;
  CString trimmed(text);
  trimmed.Trim();
  if (trimmed.IsEmpty()) return false;
  if (trimmed.GetLength() > 127) trimmed = trimmed.Left(127);
  FavouriteItem* favourite = GetFavouriteItem(item);
  if (favourite == nullptr) return false;
  favourite->SetName(trimmed);
  SetItemText(item, trimmed);
  return true;
}

// Renames without showing the edit box. The manager is told after the new name is in place, and
// not at all when the name was refused.
bool FavouritesTree::RenameSelectedItem(const char* text) {
  HTREEITEM item = GetFirstSelectedItem();
  if (item == nullptr) return false;
  m_labelEditAllowed = true;
  const bool renamed = ApplyLabelEdit(item, text);
  m_labelEditAllowed = false;
  if (renamed) Changed(GetDefaultCollectionID(item));
  return renamed;
}

CEdit* FavouritesTree::EditLabel(HTREEITEM item) {
  // Slow clicks and outside callers do not start edits: only the tree does.
  if (!m_labelEditAllowed || item == nullptr || (GetStyle() & TVS_EDITLABELS) == 0) return nullptr;
  // A single box serves all nodes, so an edit in progress is ended, keeping its text, before the
  // box moves to another item.
  if (IsEditingLabel()) EndLabelEdit(false);
  EnsureVisible(item);
  // The box covers the label but is widened to 120 pixels if the window has room. A label from 40
  // to 70 in a window 300 wide ends at 160; in a window 100 wide it ends at 100. A label that is
  // longer already keeps its width.
  CRect label;
  if (!GetItemRect(item, &label, TRUE)) return nullptr;
  CRect client;
  GetClientRect(&client);
  // Room to type beyond a short name, within the window.
  label.right = std::max(label.right, std::min<LONG>(client.right, label.left + 120));
  // The box object is made once and reused. Its window is checked separately, because the object
  // can exist while its window does not.
  if (!m_edit) m_edit = std::make_unique<LabelEdit>(*this);
  if (m_edit->GetSafeHwnd() == nullptr &&
      !m_edit->Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, label, this, kLabelEditID))
    return nullptr;
  m_edit->MoveWindow(label);
  m_edit->LimitText(kMaxLabelLength);
  m_edit->SetWindowText(GetItemText(item).Left(kMaxLabelLength));
  m_edit->SetSel(0, -1);
  // Recorded before the box is shown and gets the focus, so the keys and focus messages that
  // follow already find the edit in progress.
  m_editItem = item;
  m_edit->ShowWindow(SW_SHOW);
  m_edit->SetFocus();
  return m_edit.get();
}

CEdit* FavouritesTree::GetEditControl() const { return IsEditingLabel() ? m_edit.get() : nullptr; }

// Opens the gate in EditLabel for the length of this one call. The flag has to be cleared again on
// success and failure alike, because hovering, painting of the hot item and the idle clean-up also
// stop while it is set.
bool FavouritesTree::StartLabelEdit(HTREEITEM item) {
  m_labelEditAllowed = true;
  const bool started = EditLabel(item) != nullptr;
  m_labelEditAllowed = false;
  return started;
}

// Hides the box and, unless cancelled, applies its text. Calling it with no edit in progress does
// nothing, which the key and focus handlers depend on.
void FavouritesTree::EndLabelEdit(bool cancel) {
  if (!IsEditingLabel()) return;
  HTREEITEM item = m_editItem;
  // Cleared before the box is hidden and the focus moves: both can send WM_KILLFOCUS to the box,
  // whose handler would otherwise end the same edit again. The item is kept in a local for the
  // rename below.
  m_editItem = nullptr;
  CString text;
  m_edit->GetWindowText(text);
  m_edit->ShowWindow(SW_HIDE);
  if (GetFocus() == m_edit.get()) SetFocus();
  // The manager heard of the rename when it began, before the new name
  // existed; it hears again once the name is in, so what it saves is current.
  if (!cancel && ApplyLabelEdit(item, text)) Changed(GetDefaultCollectionID(item));
  Invalidate();
}

bool FavouritesTree::BeginRenameSelectedItem() {
  HTREEITEM item = GetFirstSelectedItem();
  if (item == nullptr || (GetStyle() & TVS_EDITLABELS) == 0) return false;
  const bool started = StartLabelEdit(item);
  Changed(GetDefaultCollectionID(item));
  return started;
}

// Decides who sees a key first. During an edit, Enter, Escape and Delete go straight to the box
// and the accelerators are off; otherwise Delete could remove the favourite instead of a
// character. Outside an edit the tree's accelerators come first and the base class takes the rest.
BOOL FavouritesTree::PreTranslateMessage(void* message) {
  MSG* msg = static_cast<MSG*>(message);
  if (msg != nullptr && IsEditingLabel() && msg->message == WM_KEYDOWN &&
      (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE || msg->wParam == VK_DELETE)) {
    // The keys belong to the box: not the tree's accelerators, not the
    // dialog keys of a form around it.
    m_edit->SendMessage(WM_KEYDOWN, msg->wParam, msg->lParam);
    return TRUE;
  }
  if (msg != nullptr && !IsEditingLabel() && m_accelerators != nullptr && GetSafeHwnd() != nullptr &&
      TranslateAccelerator(GetSafeHwnd(), m_accelerators, msg))
    return TRUE;
  return OvTreeCtrl::PreTranslateMessage(message);
}

// ---- deleting ----

void FavouritesTree::DeleteSelectedItems(bool ask) {
  // Every selected line without a favourite is deselected (the first one
  // named to the user), and the nodes of all the other selected items are
  // reported changed: stopping at the first placeholder would let the base
  // delete later placeholders and leave the changed nodes unsaved.
  std::set<int> ids;
  bool told = false;
  HTREEITEM item = GetFirstSelectedItem();
  while (item != nullptr) {
    // Fetched before the item is deselected, since GetNextSelectedItem continues from a node by
    // its selection.
    HTREEITEM next = GetNextSelectedItem(item);
    if (FavouritesTreeData* record = GetRecord(item)) ids.insert(record->collectionID);
    if (!CanDeleteItem(item)) {
      if (!told) {
        CString message;
        message.Format(TreeText(kCannotDeleteText, "The item '%s' cannot be deleted."), GetItemText(item).GetString());
        OvMessageBox(this, message, nullptr, MB_OK | MB_ICONWARNING);
        told = true;
      }
      SetItemState(item, 0, TVIS_SELECTED);
      // The current item is kept apart from the selected state, so clearing the state alone would
      // leave the placeholder current.
      if (GetSelectedItem() == item) SelectItem(nullptr);
      SetFocus();
    }
    item = next;
  }
  OvTreeCtrl::DeleteSelectedItems(ask);
  // Reported after the deletion, so a manager that saves in response writes the tree as it now
  // stands. The set makes each collection heard once, however many of its items were selected.
  for (int id : ids) Changed(id);
}

// Frees the records of the whole branch below item, deepest first, but leaves the nodes and item's
// own record. The data is set to 0 before the delete so that a later OnItemGone finds nothing to
// free.
void FavouritesTree::DeleteChildItemData(HTREEITEM item) {
  for (HTREEITEM child = GetChildItem(item); child != nullptr; child = GetNextSiblingItem(child)) {
    DeleteChildItemData(child);
    if (FavouritesTreeData* record = GetRecord(child)) {
      CTreeCtrl::SetItemData(child, 0);
      delete record->item;
      delete record;
    }
  }
}

// Frees the record of item and of everything below it; the nodes stay until the caller removes
// them. A placeholder ends it at once, as it carries no record.
void FavouritesTree::DeleteItemData(HTREEITEM item) {
  FavouritesTreeData* record = GetRecord(item);
  if (record == nullptr) return;
  DeleteChildItemData(item);
  CTreeCtrl::SetItemData(item, 0);
  delete record->item;
  delete record;
}

// Drops every reference to a node that is leaving: the hot item, the label edit and the record.
// The record is freed if the node still carries it, so removal after DeleteItemData does not
// delete it a second time.
void FavouritesTree::OnItemGone(HTREEITEM item, LPARAM data) {
  if (item == m_hotItem) m_hotItem = nullptr;
  if (item == m_editItem) {
    // The item went while its label was edited: the edit goes with it.
    m_editItem = nullptr;
    if (m_edit && m_edit->GetSafeHwnd() != nullptr) m_edit->ShowWindow(SW_HIDE);
  }
  // Every way an item leaves the tree frees its record.
  if (auto* record = reinterpret_cast<FavouritesTreeData*>(data); record != nullptr && GetRecord(item) == record) {
    CTreeCtrl::SetItemData(item, 0);
    delete record->item;
    delete record;
  }
  OvTreeCtrl::OnItemGone(item, data);
}

// Looks at the top-level items and removes matching ones with their whole branch. The handle is
// gone after DeleteItem, so the walk starts again at the root; it ends because each restart has
// one item fewer.
void FavouritesTree::DeleteFavouriteNode(int id) {
  HTREEITEM item = GetRootItem();
  while (item != nullptr) {
    FavouritesTreeData* record = GetRecord(item);
    if (record != nullptr && record->collectionID == id) {
      DeleteItemData(item);
      DeleteItem(item);
      item = GetRootItem();
    } else {
      item = GetNextSiblingItem(item);
    }
  }
}

// DeleteItemData frees each top-level branch completely, so walking the siblings of the root
// reaches all records. Redrawing stays off until the nodes are gone, so no item is painted between
// losing its record and being removed.
void FavouritesTree::DeleteTree() {
  SetRedraw(FALSE);
  for (HTREEITEM item = GetRootItem(); item != nullptr; item = GetNextSiblingItem(item)) DeleteItemData(item);
  DeleteAllItems();
  SetRedraw(TRUE);
}

void FavouritesTree::OnDestroy() {
  // The manager is told first, while the nodes and their favourites still exist and can be read.
  // The records are freed after that and before the base class goes on with the destruction.
  if (m_manager != nullptr) m_manager->OnDestroy();
  for (HTREEITEM item = GetRootItem(); item != nullptr; item = GetNextSiblingItem(item)) DeleteItemData(item);
  CWnd::OnDestroy();
}

// ---- moving ----

HTREEITEM FavouritesTree::MoveItem(HTREEITEM item, HTREEITEM parent, HTREEITEM after) {
  // Moves by copying the node or its branch to the new place and then removing the original. Item
  // is no longer valid afterwards, and the returned handle is the one to use. When the copy fails
  // the original stays where it was. OnItemCopied gives the copied nodes their own records, so
  // freeing the original's takes nothing from them.
  if (item == nullptr) return nullptr;
  SetRedraw(FALSE);
  // Read before the original is touched and restored on the copy, so an open folder is still open
  // after the move.
  const bool expanded = (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
  HTREEITEM copy = ItemHasChildren(item) ? CopyBranch(item, parent, after) : CopyItem(item, parent, after);
  if (copy != nullptr) {
    if (expanded) Expand(copy, TVE_EXPAND);
    DeleteItemData(item);
    DeleteItem(item);
    ClearSelection();
    SelectItem(copy);
    SetItemState(copy, TVIS_SELECTED, TVIS_SELECTED);
  }
  SetRedraw(TRUE);
  Invalidate();
  return copy;
}

bool FavouritesTree::CanMoveUp() const {
  HTREEITEM item = GetFirstSelectedItem();
  return item != nullptr && GetSelectedItemCount() == 1 && GetPrevSiblingItem(item) != nullptr;
}
bool FavouritesTree::CanMoveDown() const {
  HTREEITEM item = GetFirstSelectedItem();
  return item != nullptr && GetSelectedItemCount() == 1 && GetNextItem(item) != nullptr;
}
bool FavouritesTree::CanMoveLeft() const {
  HTREEITEM item = GetFirstSelectedItem();
  return item != nullptr && GetSelectedItemCount() == 1 && GetParentItem(item) != nullptr;
}
// The item directly above among its siblings has to be a folder that takes children. A first child
// has no such sibling, and the null passed on then counts as no folder.
bool FavouritesTree::CanMoveRight() const {
  HTREEITEM item = GetFirstSelectedItem();
  return item != nullptr && GetSelectedItemCount() == 1 && IsTrueFolderNode(GetPrevSiblingItem(item));
}

bool FavouritesTree::MoveUp() {
  if (!CanMoveUp()) return false;
  HTREEITEM item = GetFirstSelectedItem();
  // The new place is after the sibling two above. Among A, B, C, moving C gives A as before and
  // the order A, C, B; moving B finds nothing two above, so TVI_FIRST puts it in front of A.
  HTREEITEM before = GetPrevSiblingItem(GetPrevSiblingItem(item));
  return MoveItem(item, GetParentItem(item), before != nullptr ? before : TVI_FIRST) != nullptr;
}

// Passes the next sibling if there is one. The last child of a folder leaves it and lands directly
// after the folder, one level up; the last top-level item has nowhere to go and the result is
// false.
bool FavouritesTree::MoveDown() {
  HTREEITEM item = GetFirstSelectedItem();
  if (item == nullptr) return false;
  if (HTREEITEM next = GetNextSiblingItem(item)) return MoveItem(item, GetParentItem(item), next) != nullptr;
  HTREEITEM parent = GetParentItem(item);
  if (parent == nullptr) return false;
  return MoveItem(item, GetParentItem(parent), parent) != nullptr;
}

// Takes the item out of its folder and puts it directly after that folder, one level up.
bool FavouritesTree::MoveLeft() {
  if (!CanMoveLeft()) return false;
  HTREEITEM item = GetFirstSelectedItem();
  HTREEITEM parent = GetParentItem(item);
  return MoveItem(item, GetParentItem(parent), parent) != nullptr;
}

// Makes the item the last child of the folder directly above it, the opposite of MoveLeft.
bool FavouritesTree::MoveRight() {
  if (!CanMoveRight()) return false;
  HTREEITEM item = GetFirstSelectedItem();
  return MoveItem(item, GetPrevSiblingItem(item), TVI_LAST) != nullptr;
}

// ---- dragging ----

bool FavouritesTree::IsDropSource(HTREEITEM item) {
  // A placeholder has no record and cannot be dragged, and neither can a selection of several
  // items.
  return GetSelectedItemCount() <= 1 && GetRecord(item) != nullptr;
}

// Returns the node a drop would relate to, or null when it is not allowed there; into tells
// whether the item goes inside the node or beside it. A placeholder target is judged by the
// collection of its folder.
HTREEITEM FavouritesTree::GetDropTarget(HTREEITEM target, bool& into) {
  if (target == nullptr) return nullptr;
  HTREEITEM dragged = GetDragItem();
  FavouriteItem* favourite = GetFavouriteItem(dragged);
  if (favourite == nullptr || !favourite->IsDraggable()) return nullptr;
  FavouritesTreeData* targetRecord = GetRecord(target);
  if (targetRecord == nullptr) targetRecord = GetRecord(GetParentItem(target));
  if (targetRecord == nullptr) return nullptr;
  // A favourite that is not global may move within its own collection but not to another. For a
  // folder its content decides: one item inside that is not global keeps the whole folder in its
  // collection, while an empty folder may go anywhere.
  bool global = favourite->IsGlobal();
  if (IsFolderNode(dragged)) {
    global = true;
    // The first node after the dragged branch: the next sibling, or that of the nearest ancestor
    // that has one. Null means the branch runs to the end of the tree. GetNextItem walks on past
    // the branch, so the loop needs this limit.
    HTREEITEM end = GetNextSiblingItem(dragged);
    for (HTREEITEM p = GetParentItem(dragged); end == nullptr && p != nullptr; p = GetParentItem(p))
      end = GetNextSiblingItem(p);
    for (HTREEITEM inside = GetNextItem(dragged); inside != nullptr && inside != end; inside = GetNextItem(inside)) {
      FavouriteItem* f = GetFavouriteItem(inside);
      if (f != nullptr && !f->IsGlobal()) global = false;
    }
  }
  if (!global && targetRecord->collectionID != GetRecord(dragged)->collectionID) return nullptr;
  // The base class can still refuse the place. Its choice of into is replaced below: a drop goes
  // inside a folder that is open or has no children, since in a closed full one the item would
  // vanish from view.
  if (OvTreeCtrl::GetDropTarget(target, into) == nullptr) return nullptr;
  into = IsFolderNode(target) &&
         ((GetItemState(target, TVIS_EXPANDED) & TVIS_EXPANDED) != 0 || !ItemHasChildren(target));
  return target;
}

// Gives a copied node its own record with its own duplicate of the favourite, so that original and
// copy can be freed independently. The copy of a placeholder is a placeholder as well.
void FavouritesTree::OnItemCopied(HTREEITEM source, HTREEITEM copy) {
  FavouritesTreeData* original = GetRecord(source);
  if (original == nullptr) {
    CTreeCtrl::SetItemData(copy, 0);
    return;
  }
  int id = original->collectionID;
  // The copy joins the collection of its new parent and keeps its old one at the top level. When
  // the two differ both are reported, because one lost an item and the other gained it.
  if (FavouritesTreeData* parent = GetRecord(GetParentItem(copy))) id = parent->collectionID;
  FavouriteItem* duplicate = original->item != nullptr ? original->item->Copy() : nullptr;
  CTreeCtrl::SetItemData(copy, reinterpret_cast<DWORD_PTR>(new FavouritesTreeData{duplicate, id}));
  Changed(id);
  if (id != original->collectionID) Changed(original->collectionID);
}

// Keeps a folder that is treated as an item from opening: the TRUE in result refuses the
// expansion. Collapsing is still allowed, so a folder that was open when it got the flag can be
// closed.
BOOL FavouritesTree::OnItemExpandingFavourite(NMHDR* hdr, LRESULT* result) {
  auto* nm = reinterpret_cast<NMTREEVIEW*>(hdr);
  HTREEITEM item = nm->itemNew.hItem;
  auto* folder = dynamic_cast<FavouriteFolderItem*>(GetFavouriteItem(item));
  if (folder != nullptr && folder->GetTreatAsItem() && nm->action == TVE_EXPAND) {
    if (result) *result = TRUE;
    return TRUE;
  }
  if (folder != nullptr) {
    int normal = -1, expanded = -1;
    GetItemImage(folder, normal, expanded);
    // The notification comes before the state changes, so the image follows the requested action
    // and not the node's current state.
    const int image = nm->action == TVE_EXPAND ? expanded : normal;
    if (image >= 0) CTreeCtrl::SetItemImage(item, image, image);
  }
  return OnItemExpanding(hdr, result);
}

// ---- folder flags and bold ----

void FavouritesTree::ToggleTreatAsItem() {
  // Flips the flag for each selected folder and passes over other items. The flag is changed
  // before Expand, because OnItemExpandingFavourite refuses to open a folder that still has it
  // set.
  for (HTREEITEM item = GetFirstSelectedItem(); item != nullptr; item = GetNextSelectedItem(item)) {
    auto* folder = dynamic_cast<FavouriteFolderItem*>(GetFavouriteItem(item));
    if (folder == nullptr) continue;
    folder->SetTreatAsItem(!folder->GetTreatAsItem());
    if (folder->GetTreatAsItem())
      Expand(item, TVE_COLLAPSE);
    else
      Expand(item, TVE_EXPAND);
    int normal = -1, expanded = -1;
    GetItemImage(folder, normal, expanded);
    // Tests the state actually reached instead of the one requested: a folder without children
    // keeps its closed image even after the call to expand it.
    const bool open = (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0 && ItemHasChildren(item);
    const int image = open ? expanded : normal;
    if (image >= 0) CTreeCtrl::SetItemImage(item, image, image);
    Changed(GetDefaultCollectionID(item));
  }
}

// The first selected item decides for all, so a mixed selection becomes uniform: with bold, plain,
// bold selected the first is bold and all three turn plain.
void FavouritesTree::ToggleBold() {
  HTREEITEM first = GetFirstSelectedItem();
  if (first == nullptr) return;
  const int bold = GetItemBold(first) != 0 ? 0 : 1;
  for (HTREEITEM item = first; item != nullptr; item = GetNextSelectedItem(item)) SetItemBold(item, bold);
  Changed(GetDefaultCollectionID(first));
}

// ---- files from the shell, export and import ----

void FavouritesTree::AddDroppedFiles(const std::vector<CString>& paths) {
  // The message about folders appears once per drop, however many folders are in it; the files
  // among them are still added.
  bool folderSeen = false;
  for (const CString& path : paths) {
    if (path.IsEmpty() || path.GetLength() > static_cast<int>(kMaxPath)) continue;
    if (IsFolderPath(path)) {
      if (!folderSeen) OvMessageBox(this, kFoldersNotDropped, nullptr, MB_OK | MB_ICONWARNING);
      folderSeen = true;
      continue;
    }
    // AddToFavourites selects what it adds, and the next file uses that selection as its anchor.
    // Files a and b dropped with an ordinary item x selected therefore stand as x, a, b, in the
    // order of the drop.
    AddToFavourites(new FavouriteFileItem(OvGetFileName(path), path));
  }
}

void FavouritesTree::OnDropFiles(HDROP drop) {
  std::vector<CString> paths;
  const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    // Without a buffer DragQueryFile returns the length without the terminating zero, so the
    // buffer gets one character more, which is cut off again before the path is stored.
    const UINT length = DragQueryFile(drop, i, nullptr, 0);
    if (length == 0 || length > kMaxPath) continue;
    std::string buffer(length + 1, '\0');
    DragQueryFile(drop, i, buffer.data(), length + 1);
    buffer.resize(length);
    paths.emplace_back(buffer.c_str());
  }
  // The drop handle is released once all paths are copied and before they are added, as adding can
  // show a message box and wait for the user.
  DragFinish(drop);
  AddDroppedFiles(paths);
}

// Writes the collection of the first item in the tree, or node -1 when the tree is empty.
void FavouritesTree::ExportFavourites() {
  if (m_manager == nullptr) return;
  const int id = GetDefaultCollectionID(GetRootItem() != nullptr ? GetRootItem() : nullptr);
  CFileDialog dialog(FALSE, "xml", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kXmlFilter, this);
  if (dialog.DoModal() != IDOK) return;
  m_manager->SaveFavourites(dialog.GetPathName(), GetRootItem() != nullptr ? id : -1);
}

// The content of the file replaces the collection of the first item in the tree, or node -1 when
// the tree is empty.
void FavouritesTree::ImportFavourites() {
  if (m_manager == nullptr) return;
  const int id = GetRootItem() != nullptr ? GetDefaultCollectionID(GetRootItem()) : -1;
  CFileDialog dialog(TRUE, "xml", nullptr, OFN_HIDEREADONLY, kXmlFilter, this);
  if (dialog.DoModal() != IDOK) return;
  m_manager->LoadFavourites(dialog.GetPathName(), id);
}

// ---- the favourites document ----

void FavouritesTree::Serialize(ConfigurationSection* section, bool save, int id) {
  if (section == nullptr) return;
  try {
    if (save) {
      // The old list is removed through a copy of the section, so that section itself stays at its
      // place and can create the new list. Without the removal, entries of a longer earlier list
      // would remain behind the new ones.
      std::unique_ptr<ConfigurationSection> old(section->Copy());
      if (old->ChangeSubSection(FavouritesManager::GetRootSectionKey()))
        old->DeleteSection();
      else if (old->ChangeSubSection("GlobalFavourites"))
        old->DeleteSection();
      std::unique_ptr<ConfigurationSection> root(section->CreateSubSection(FavouritesManager::GetRootSectionKey()));
      if (!root) return;
      OvApp::WriteAppInfo(root.get());
      int n = 0;
      // The walk visits a parent before its children, so the order of the entries and their indent
      // levels are enough to rebuild the nesting. Placeholders, separators and items of other
      // collections are not written.
      for (HTREEITEM item = GetRootItem(); item != nullptr; item = GetNextItem(item)) {
        FavouritesTreeData* record = GetRecord(item);
        if (record == nullptr || record->collectionID != id || record->item == nullptr) continue;
        if (dynamic_cast<SeparatorItem*>(record->item) != nullptr) continue;
        std::unique_ptr<ConfigurationSection> element(
            root->CreateSubSection(FavouritesManager::GetFavouriteItemSectionKey(), ++n));
        if (!element) continue;
        // The node's text is the name the user sees, so it is copied into the favourite before
        // that saves itself.
        record->item->SetName(GetItemText(item));
        record->item->Save(*element);
        element->WriteInt("_IndentLevel", GetIndentLevel(item));
        element->WriteInt("_Style", GetItemStyle(item));
      }
      return;
    }

    // When the tree already shows something, a separator sets the loaded collection apart. It
    // carries the collection's id, so DeleteFavouriteNode removes it together with the items, and
    // saving leaves it out.
    if (GetRootItem() != nullptr) {
      HTREEITEM separator = CTreeCtrl::InsertItem("", 0, 0, TVI_ROOT, TVI_LAST);
      if (separator != nullptr)
        CTreeCtrl::SetItemData(separator, reinterpret_cast<DWORD_PTR>(new FavouritesTreeData{new SeparatorItem, id}));
    }
    std::unique_ptr<ConfigurationSection> root(section->Copy());
    // A section without the root key is taken to hold the entries directly; a fresh copy is used
    // for that case.
    if (!root->ChangeSubSection(FavouritesManager::GetRootSectionKey())) root.reset(section->Copy());
    const char* key = FavouritesManager::GetFavouriteItemSectionKey();
    const int count = root->NumSubSections(key);
    HTREEITEM last = nullptr;
    HTREEITEM first = nullptr;
    for (int i = 1; i <= count; ++i) {
      std::unique_ptr<ConfigurationSection> element(root->CopyAndChangeSubSection(key, i));
      if (!element) continue;
      int level = 0;
      // An entry with no level or a negative one becomes a top-level item.
      if (!element->ReadInt("_IndentLevel", level) || level < 0) level = 0;
      FavouriteItem* favourite = FavouriteBuilder::Instance().Load(*element);
      if (favourite == nullptr) continue;
      HTREEITEM parent = nullptr;
      // The parent follows from the item inserted last. Levels 0, 1, 1, 0 give A, then B under A,
      // then C with B's parent A, then D, for which one step up from A reaches the top. A jump
      // from 0 to 3 still goes just one level deeper.
      if (last != nullptr) {
        const int depth = GetIndentLevel(last);
        if (level > depth) {
          parent = last;
        } else {
          parent = GetParentItem(last);
          for (int d = depth; d > level && parent != nullptr; --d) parent = GetParentItem(parent);
        }
      }
      HTREEITEM inserted = CTreeCtrl::InsertItem(favourite->GetName(), parent != nullptr ? parent : TVI_ROOT, TVI_LAST);
      // The favourite has no owner until it is in a record, so it is deleted here. Last keeps its
      // value, and the next entry is placed as if this one had not been there.
      if (inserted == nullptr) {
        delete favourite;
        continue;
      }
      CTreeCtrl::SetItemData(inserted, reinterpret_cast<DWORD_PTR>(new FavouritesTreeData{favourite, id}));
      SetImages(inserted);
      if (first == nullptr) first = inserted;
      last = inserted;
    }
    // Styles need a second pass, since a folder can be expanded only after its children, which
    // come later in the list, are in the tree. Item walks the new nodes in the order they were
    // inserted, in step with the entries.
    HTREEITEM item = first;
    for (int i = 1; i <= count && item != nullptr; ++i) {
      std::unique_ptr<ConfigurationSection> element(root->CopyAndChangeSubSection(key, i));
      if (!element) continue;
      CString type;
      if (!element->ReadKey("Type", type) || type == "SeparatorItem") continue;
      int style = 0;
      // Entries without _Style may hold two separate flags instead; they are put together into the
      // same bits, so Bold and Expanded both true give 3.
      if (!element->ReadInt("_Style", style)) {
        bool bold = false, expanded = false;
        element->ReadBool("Bold", bold);
        element->ReadBool("Expanded", expanded);
        style = (bold ? 1 : 0) | (expanded ? 2 : 0);
      }
      // Entries that gave no item (an unknown type) take no item's style.
      std::unique_ptr<FavouriteItem> probe(FavouriteBuilder::Instance().Load(*element));
      if (!probe) continue;
      SetItemStyle(item, style);
      item = GetNextItem(item);
    }
  } catch (const Exception& error) {
    OvMessageBox(this, error.Why(), nullptr, MB_OK | MB_ICONWARNING);
  }
}

// ---- the idle clean-up ----

void FavouritesTree::UpdateAllItems() {
  // Does nothing while a mouse button is down, a label is edited or an item is dragged: the
  // clean-up deletes nodes, and those actions hold on to the handles of nodes.
  if ((GetKeyState(VK_LBUTTON) & 0x8000) != 0 || (GetKeyState(VK_RBUTTON) & 0x8000) != 0) return;
  if (m_labelEditAllowed || IsEditingLabel() || IsDragging()) return;
  bool deleted = false;
  HTREEITEM item = GetRootItem();
  while (item != nullptr) {
    HTREEITEM next = GetNextItem(item);
    FavouritesTreeData* record = GetRecord(item);
    if (record == nullptr) {
      HTREEITEM parent = GetParentItem(item);
      // A placeholder goes once its folder has at least one real child beside it. As the sole
      // child it stays, because it holds the text that explains the empty folder.
      if (parent != nullptr && GetNumChildren(parent) >= 2) {
        DeleteItem(item);
        deleted = true;
      }
    } else if (auto* file = dynamic_cast<FavouriteFileItem*>(record->item);
               file != nullptr && !FileExists(file->GetFileName())) {
      // The next node is looked up outside the branch and before the deletion, because GetNextItem
      // could name a child that goes away together with the item.
      HTREEITEM after = GetNextSiblingItem(item);
      for (HTREEITEM p = GetParentItem(item); after == nullptr && p != nullptr; p = GetParentItem(p))
        after = GetNextSiblingItem(p);
      next = after;
      DeleteItemData(item);
      DeleteItem(item);
      deleted = true;
    } else if (auto* folder = dynamic_cast<FavouriteFolderItem*>(record->item);
               folder != nullptr && !folder->GetTreatAsItem() && !folder->GetEmptyFolderText().IsEmpty() &&
               GetChildItem(item) == nullptr) {
      // The placeholder is inserted without item data, and that is what marks it as one everywhere
      // else. The folder is opened so its text can be seen; the walk goes on to the placeholder,
      // which is an only child and stays.
      CTreeCtrl::InsertItem(folder->GetEmptyFolderText(), 0, 0, item, TVI_LAST);
      Expand(item, TVE_EXPAND);
      next = GetNextItem(item);
    }
    item = next;
  }
  if (deleted) Invalidate();
}

// ---- manager and icons ----

void FavouritesTree::PreSubclassWindow() {
  // The image list is created once, with the system's small icon size, or 16 by 16 if the system
  // reports none.
  if (!m_icons.IsCreated()) {
    int cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
    if (cx <= 0) cx = 16;
    if (cy <= 0) cy = 16;
    if (m_icons.Create(cx, cy, ILC_COLOR24 | ILC_MASK, 4, 4)) SetImageList(&m_icons, TVSIL_NORMAL);
  }
  OvTreeCtrl::PreSubclassWindow();
}

void FavouritesTree::SetFavouritesManager(FavouritesManager* manager) {
  m_manager = manager;
  if (manager != nullptr) {
    // The manager gets its tree before OnInitialUpdate, so it can already load favourites into the
    // tree from there.
    manager->SetFavouritesTree(this);
    manager->OnInitialUpdate();
  }
}

// Both indexes are -1 without a manager or an icon. Callers decide what that means: SetImages
// falls back to image 0, while the folder handlers leave the image as it is.
void FavouritesTree::GetItemImage(const FavouriteItem* item, int& normal, int& expanded) {
  normal = expanded = -1;
  if (m_manager == nullptr) return;
  HICON normalIcon = nullptr, expandedIcon = nullptr;
  m_manager->GetIcon(item, normalIcon, expandedIcon);
  normal = AddIconToImageList(normalIcon);
  expanded = AddIconToImageList(expandedIcon);
}

// Adds an icon once and returns the same index from then on. Position i in m_iconHandles belongs
// to image i of m_icons, so images may be added to the list here and nowhere else. A failure
// returns -1 and records nothing, so the next call tries again.
int FavouritesTree::AddIconToImageList(HICON icon) {
  if (icon == nullptr) return -1;
  for (size_t i = 0; i < m_iconHandles.size(); ++i)
    if (m_iconHandles[i] == icon) return static_cast<int>(i);
  if (!m_icons.IsCreated()) return -1;
  SIZE size{16, 16};
  OvGetIconSize(icon, &size);
  const CSize cell = m_icons.GetImageSize();
  CBitmap bitmap;
  if (!bitmap.CreateBitmap(cell.cx, cell.cy, 1, 32, nullptr)) return -1;
  CDC dc;
  if (!dc.CreateCompatibleDC(nullptr)) return -1;
  CBitmap* old = dc.SelectObject(&bitmap);
  // Magenta is the list's transparent colour.
  dc.FillSolidRect(0, 0, cell.cx, cell.cy, RGB(255, 0, 255));
  DrawIconEx(dc.GetSafeHdc(), 0, 0, icon, cell.cx, cell.cy, 0, nullptr, DI_NORMAL);
  // The bitmap has to leave the device context before the image list can read it.
  dc.SelectObject(old);
  const int index = m_icons.Add(&bitmap, RGB(255, 0, 255));
  if (index < 0) return -1;
  m_iconHandles.push_back(icon);
  return index;
}

// ---- the pane: opening, commands, menus, clicks and hovering ----

void FavouritesTree::EnableCommandItems(const UINT* menuIDs, int count) {
  // Just the dialog object is made here; its window is created when the command is first used.
  // Until this has been called the add command stays disabled.
  m_addDialog = std::make_shared<AddCommandToFavouritesDlg>(this, menuIDs, count, nullptr);
}

// Returns copies that belong to the caller. A selected folder stands for the favourites below it
// and is not returned itself; separators and placeholders are passed over. With folder F holding a
// and b selected together with c, the result is copies of a, b and c.
std::vector<FavouriteItem*> FavouritesTree::CollectSelectedFavourites() const {
  std::vector<FavouriteItem*> copies;
  HTREEITEM item = GetFirstSelectedItem();
  while (item != nullptr) {
    if (IsFolderNode(item)) {
      // Everything below the folder, depth first; the walk then goes on
      // after the folder's branch, so nothing inside is taken twice.
      HTREEITEM end = GetNextSiblingItem(item);
      for (HTREEITEM p = GetParentItem(item); end == nullptr && p != nullptr; p = GetParentItem(p))
        end = GetNextSiblingItem(p);
      for (HTREEITEM inside = GetNextItem(item); inside != nullptr && inside != end; inside = GetNextItem(inside)) {
        FavouriteItem* favourite = GetFavouriteItem(inside);
        if (favourite == nullptr || IsFolderNode(inside) || dynamic_cast<SeparatorItem*>(favourite) != nullptr) continue;
        if (FavouriteItem* copy = favourite->Copy()) copies.push_back(copy);
      }
      // The search for the next selected node starts behind the branch, because nodes selected
      // inside the folder have already been taken.
      HTREEITEM next = nullptr;
      for (HTREEITEM at = end; at != nullptr; at = GetNextItem(at))
        if (GetItemState(at, TVIS_SELECTED) & TVIS_SELECTED) {
          next = at;
          break;
        }
      item = next;
      continue;
    }
    FavouriteItem* favourite = GetFavouriteItem(item);
    if (favourite != nullptr && dynamic_cast<SeparatorItem*>(favourite) == nullptr)
      if (FavouriteItem* copy = favourite->Copy()) copies.push_back(copy);
    item = GetNextSelectedItem(item);
  }
  return copies;
}

void FavouritesTree::OpenSelectedFavourites() {
  std::vector<FavouriteItem*> copies = CollectSelectedFavourites();
  if (copies.empty()) return;
  if (m_manager == nullptr) {
    // Open deletes the copies it gets; without a manager nobody else would, so it is done here.
    for (FavouriteItem* copy : copies) delete copy;
    return;
  }
  // Opening a favourite can destroy this tree. The window handle and the focus are therefore read
  // beforehand, and FromHandle has to confirm that the handle still belongs to this object before
  // any member is used again.
  const HWND self = GetSafeHwnd();
  const bool focused = GetFocus() == this;
  m_manager->Open(&copies);
  if (focused && CWnd::FromHandle(self) == this && GetFocus() != this) SetFocus();
}

void FavouritesTree::OnOpenCommand() { OpenSelectedFavourites(); }
void FavouritesTree::OnRenameCommand() { BeginRenameSelectedItem(); }
void FavouritesTree::OnDeleteCommand() { DeleteSelectedItems(true); }
void FavouritesTree::OnAddCommandCommand() {
  if (!m_addDialog) return;
  // The window is created at the first use and kept; later calls just centre and show it.
  if (!m_addDialog->GetSafeHwnd()) m_addDialog->Create(AddCommandToFavouritesDlg::kTemplate, this);
  if (m_addDialog->GetSafeHwnd()) {
    m_addDialog->CenterWindow();
    m_addDialog->ShowWindow(SW_SHOW);
  }
}
void FavouritesTree::OnNewFolderCommand() { AddNewFolder(); }
void FavouritesTree::OnExportCommand() { ExportFavourites(); }
void FavouritesTree::OnImportCommand() { ImportFavourites(); }
void FavouritesTree::OnTreatAsItemCommand() { ToggleTreatAsItem(); }
void FavouritesTree::OnBoldCommand() { ToggleBold(); }
void FavouritesTree::OnMoveLeftCommand() { MoveLeft(); }
void FavouritesTree::OnMoveUpCommand() { MoveUp(); }
void FavouritesTree::OnMoveRightCommand() { MoveRight(); }
void FavouritesTree::OnMoveDownCommand() { MoveDown(); }

// Used for both opening and deleting, which each work on one or more selected items.
void FavouritesTree::OnUpdateOpen(CCmdUI* cmdUI) { cmdUI->Enable(GetSelectedItemCount() >= 1); }
void FavouritesTree::OnUpdateRename(CCmdUI* cmdUI) { cmdUI->Enable(GetSelectedItemCount() == 1); }
void FavouritesTree::OnUpdateAddCommand(CCmdUI* cmdUI) { cmdUI->Enable(m_addDialog != nullptr); }
void FavouritesTree::OnUpdateAlways(CCmdUI* cmdUI) { cmdUI->Enable(TRUE); }
void FavouritesTree::OnUpdateTreatAsItem(CCmdUI* cmdUI) {
  HTREEITEM first = GetFirstSelectedItem();
  cmdUI->Enable(GetSelectedItemCount() == 1 && IsFolderNode(first));
  auto* folder = dynamic_cast<FavouriteFolderItem*>(GetFavouriteItem(first));
  cmdUI->SetCheck(folder != nullptr && folder->GetTreatAsItem() ? 1 : 0);
}
void FavouritesTree::OnUpdateBold(CCmdUI* cmdUI) {
  HTREEITEM first = GetFirstSelectedItem();
  cmdUI->Enable(first != nullptr);
  cmdUI->SetCheck(first != nullptr && GetItemBold(first) != 0 ? 1 : 0);
}
void FavouritesTree::OnUpdateMoveLeft(CCmdUI* cmdUI) { cmdUI->Enable(CanMoveLeft()); }
void FavouritesTree::OnUpdateMoveUp(CCmdUI* cmdUI) { cmdUI->Enable(CanMoveUp()); }
void FavouritesTree::OnUpdateMoveRight(CCmdUI* cmdUI) { cmdUI->Enable(CanMoveRight()); }
void FavouritesTree::OnUpdateMoveDown(CCmdUI* cmdUI) { cmdUI->Enable(CanMoveDown()); }

void FavouritesTree::OnContextMenu(CWnd*, CPoint point) {
  SetFocus();
  CPoint at = point;
  // A position of -1, -1 means the menu was asked for by the keyboard, so the cursor's position is
  // used. Either way no menu appears unless that point lies on an item.
  if (at.x == -1 && at.y == -1) GetCursorPos(&at);
  CPoint client = at;
  ScreenToClient(&client);
  if (HitTest(client) == nullptr) return;
  const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  CCJMenu menu;
  if (!menu.LoadMenu(ctrl ? kArrangeMenu : kMenu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (popup == nullptr) return;
  // The wording of the open command follows the selection: several items without a folder, or
  // folders alone. A single item or a mixture keeps the text of the menu resource. Placeholders
  // count as other items.
  int folders = 0, others = 0;
  for (HTREEITEM item = GetFirstSelectedItem(); item != nullptr; item = GetNextSelectedItem(item))
    (IsFolderNode(item) ? folders : others)++;
  if (others > 1 && folders == 0) {
    popup->ModifyMenu(kOpen, MF_BYCOMMAND | MF_STRING, kOpen, TreeText(kOpenSelectedText, "&Open Selected Items"));
  } else if (others == 0 && folders > 0) {
    popup->ModifyMenu(kOpen, MF_BYCOMMAND | MF_STRING, kOpen, TreeText(kOpenFolderText, "&Open All Items in Folder"));
    // Offered for exactly one folder, the same condition under which OnUpdateTreatAsItem enables
    // the command.
    if (folders == 1)
      popup->InsertMenu(1, MF_BYPOSITION | MF_STRING, kTreatAsItem, TreeText(kTreatAsItem, "&Treat Folder as Item"));
  }
  // The menu shows its first submenu's items.
  CCJMenu shown;
  shown.CreatePopupMenu();
  for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
    CString text;
    popup->GetMenuString(i, text, MF_BYPOSITION);
    const UINT state = popup->GetMenuState(i, MF_BYPOSITION);
    if (state & MF_SEPARATOR)
      shown.AppendMenu(MF_SEPARATOR);
    else
      shown.AppendMenu(MF_STRING, popup->GetMenuItemID(i), text);
  }
  // While this is set, OnMouseMove leaves a selection of several items alone; otherwise moving the
  // mouse to the menu would shrink it before the chosen command runs.
  m_contextMenuShowing = true;
  GUI::DisplayContextMenu(this, at, &shown, false, this);
  m_contextMenuShowing = false;
}

BOOL FavouritesTree::OnRightClick(NMHDR*, LRESULT* result) {
  CPoint at;
  GetCursorPos(&at);
  // The context menu is requested directly with the cursor's screen position, and the result of 1
  // tells the control that the click has been dealt with.
  SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(GetSafeHwnd()), MAKELPARAM(at.x, at.y));
  if (result) *result = 1;
  return TRUE;
}

// A single click opens a favourite or toggles a folder. With Ctrl held, or with the add dialog
// visible, a click is used for selecting and opens nothing.
BOOL FavouritesTree::OnClickItem(NMHDR*, LRESULT* result) {
  if (result) *result = 0;
  if ((GetKeyState(VK_CONTROL) & 0x8000) != 0) return TRUE;
  if (m_addDialog && m_addDialog->GetSafeHwnd() && m_addDialog->IsWindowVisible()) return TRUE;
  CPoint at;
  GetCursorPos(&at);
  ScreenToClient(&at);
  UINT hit = 0;
  HTREEITEM item = HitTest(at, &hit);
  if (GetFavouriteItem(item) == nullptr) return TRUE;
  if (IsTrueFolderNode(item)) {
    // The control toggles the folder itself when its button is hit; toggling here as well would
    // undo that.
    if (hit & TVHT_ONITEMBUTTON) return FALSE;
    Expand(item, TVE_TOGGLE);
    ClearSelection();
    SelectItem(item);
    SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
    return FALSE;
  }
  if ((hit & TVHT_ONITEMLABEL) == 0) return FALSE;
  // Posted and not sent, so that SelectItem below has run by the time OnOpenCommand reads the
  // selection.
  if (IsEnabled(item)) PostMessage(WM_COMMAND, kOpen, 0);
  SelectItem(item);
  return FALSE;
}

BOOL FavouritesTree::OnDoubleClickItem(NMHDR*, LRESULT* result) {
  if (result) *result = 0;
  CPoint at;
  GetCursorPos(&at);
  ScreenToClient(&at);
  HTREEITEM item = HitTest(at);
  if (!IsEnabled(item)) return TRUE;
  // One favourite that can be opened is enough, since OpenSelectedFavourites handles the whole
  // selection. The loop must stop there, because opening can change the tree it walks.
  for (HTREEITEM s = GetFirstSelectedItem(); s != nullptr; s = GetNextSelectedItem(s)) {
    if (GetFavouriteItem(s) != nullptr && !IsTrueFolderNode(s)) {
      OpenSelectedFavourites();
      break;
    }
  }
  return FALSE;
}

void FavouritesTree::OnMouseMove(UINT flags, CPoint point) {
  if (m_labelEditAllowed || IsEditingLabel()) return;
  UINT hit = 0;
  HTREEITEM hot = HitTest(point, &hit);
  if ((hit & TVHT_ONITEM) == 0) hot = nullptr;
  // Repaints only when the mouse reaches another item, not at every move; PaintItems then draws
  // the hot item in its own colour.
  if (hot != m_hotItem) {
    m_hotItem = hot;
    Invalidate(FALSE);
  }
  const bool dialogVisible = m_addDialog && m_addDialog->GetSafeHwnd() && m_addDialog->IsWindowVisible();
  // Hover mode is off while Ctrl is held or the add dialog is visible, so a selection of several
  // items can be built. When the mouse moves without either, such a selection shrinks to the
  // current item.
  m_hoverMode = !dialogVisible && (flags & MK_CONTROL) == 0;
  if (m_hoverMode && !m_contextMenuShowing && !IsDragging() && GetSelectedItemCount() > 1) {
    HTREEITEM keep = GetSelectedItem();
    ClearSelection();
    if (keep != nullptr) SetItemState(keep, TVIS_SELECTED, TVIS_SELECTED);
  }
  OvTreeCtrl::OnMouseMove(flags, point);
}

void FavouritesTree::OnTimer(UINT_PTR id) {
  if (id == kHoverTimer && !m_labelEditAllowed && !IsEditingLabel() && !IsDragging() && m_hoverMode) {
    CPoint now;
    GetCursorPos(&now);
    ScreenToClient(&now);
    UINT hit = 0;
    HTREEITEM item = HitTest(m_lastMouse, &hit);
    // Selects the item under the mouse once the cursor has rested: its present position must equal
    // the remembered one and lie on a label, not on the icon or the expand button.
    if (now == m_lastMouse && item != nullptr && (hit & TVHT_ONITEMLABEL) != 0) {
      ClearSelection();
      SelectItem(item);
      SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
    }
  }
  OvTreeCtrl::OnTimer(id);
}

// ---- drawing ----

void FavouritesTree::PaintItems(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  CFont* controlFont = GetFont();
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  // While a label is edited no item shows as selected: the box is the focus.
  const bool editing = IsEditingLabel();
  HTREEITEM item = GetFirstVisibleItem();
  // The limit is one more than the visible count, which includes a last row that is partly cut
  // off.
  for (UINT n = 0; item != nullptr && n <= GetVisibleCount(); ++n, item = GetNextVisibleItem(item)) {
    CRect row, label;
    if (!GetItemRect(item, &row, FALSE) || !GetItemRect(item, &label, TRUE)) continue;
    FavouriteItem* favourite = GetFavouriteItem(item);
    if (dynamic_cast<SeparatorItem*>(favourite) != nullptr) {
      // A band three pixels high across the row, in the 3D face colour.
      dc.FillSolidRect(&row, window);
      // The band is centred in the row: with top 20 and height 16 it starts at 20 + 6 = 26 and
      // ends at 29.
      CRect band(client.left, row.top + (row.Height() - 3) / 2, client.right, 0);
      band.bottom = band.top + 3;
      dc.DrawEdge(&band, EDGE_ETCHED, BF_MIDDLE);
      continue;
    }
    // A drop target is drawn like a selected item, so the user sees where a dragged favourite
    // would go.
    const bool selected = !editing && GetItemState(item, TVIS_SELECTED | TVIS_DROPHILITED) != 0;
    const bool disabled = favourite != nullptr && !favourite->Enable();
    // A selected item shows its second image (a folder's open one).
    int image = 0, selectedImage = 0;
    CImageList* images = GetImageList(TVSIL_NORMAL);
    if (images != nullptr && GetItemState(item, TVIS_SELECTED) != 0 && GetItemImage(item, image, selectedImage) &&
        selectedImage != image) {
      const CPoint cell(label.left - kImageCell, row.top);
      dc.FillSolidRect(cell.x, cell.y, kImageCell, row.Height(), window);
      images->Draw(&dc, selectedImage, cell, ILD_TRANSPARENT);
    }
    COLORREF text = GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
    COLORREF back = window;
    // A disabled item that is selected gets the inactive caption colours, so it stays distinct
    // both from a usable selected item and from an unselected grey one.
    if (selected) {
      text = disabled ? kInactiveCaptionText : GetSysColor(COLOR_HIGHLIGHTTEXT);
      back = disabled ? kInactiveCaption : GetSysColor(COLOR_HIGHLIGHT);
    } else if (item == m_hotItem) {
      text = GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_HOTLIGHT);
    }
    LOGFONT logFont{};
    if (controlFont != nullptr) controlFont->GetLogFont(&logFont);
    // Declared inside the loop and destroyed at the end of each turn. The old font must be
    // selected back before that, as a GDI font may not be deleted while a device context uses it.
    CFont bold;
    const bool isBold = GetItemBold(item) != 0;
    if (isBold) {
      logFont.lfWeight = 700;
      bold.CreateFontIndirect(&logFont);
    }
    CFont* old = isBold ? dc.SelectObject(&bold) : (controlFont != nullptr ? dc.SelectObject(controlFont) : nullptr);
    const CString caption = GetItemText(item);
    // What the platform drew goes; the label is as wide as its own text.
    dc.FillSolidRect(&label, window);
    // Measured after the font is selected, so bold text gets its full width. A text 50 pixels wide
    // gives a background of 54, with the text starting 2 pixels in and 2 left over behind it.
    CRect own(label.left, label.top, label.left + dc.GetTextExtent(caption).cx + 4, label.bottom);
    dc.FillSolidRect(&own, back);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(text);
    dc.TextOut(own.left + 2, own.top + 1, caption);
    if (old != nullptr) dc.SelectObject(old);
  }
}
