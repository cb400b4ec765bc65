#pragma once
// The tree that holds and shows favourites. Each tree item carries a
// FavouritesTreeData record (the favourite it shows and the favourite node
// it belongs to) or nothing: an item without one is the placeholder line of
// an empty folder. Several favourite nodes may be shown one below the
// other, parted by separator lines.
#include <memory>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/Accelerators.h"
#include "platform/window/DropFiles.h"
#include "winframework/controls/tree/OvTreeCtrl.h"

class AddCommandToFavouritesDlg;
class CCmdUI;
class CEdit;
class ConfigurationSection;
class FavouriteItem;
class FavouritesManager;

struct FavouritesTreeData {
  FavouriteItem* item = nullptr;  // owned
  int collectionID = -1;
};

class FavouritesTree : public OvTreeCtrl {
public:
  // Commands of the context menus.
  enum Command : UINT {
    kOpen = 16181,
    kRename = 16182,
    kDelete = 21501,
    kAddCommand = 16178,
    kNewFolder = 16180,
    kExport = 16272,
    kImport = 16274,
    kTreatAsItem = 16179,
    kBold = 16205,
    kMoveLeft = 16207,
    kMoveUp = 16209,
    kMoveRight = 16208,
    kMoveDown = 16206,
  };
  static constexpr UINT kMenu = 16093;
  static constexpr UINT kArrangeMenu = 16094;
  static constexpr UINT kOpenSelectedText = 16119;
  static constexpr UINT kOpenFolderText = 16118;
  // Resource ids of the texts the tree shows.
  static constexpr UINT kNewFolderText = 16136;
  static constexpr UINT kNewFolderNumberedText = 16137;
  static constexpr UINT kCannotDeleteText = 16170;
  // The keys of the commands (Enter, F2, Delete, Ctrl+B, Ctrl+arrows).
  static constexpr UINT kAccelerators = 16260;

  FavouritesTree();
  ~FavouritesTree() override;

  // ---- the OvTreeCtrl hooks ----
  void DeleteSelectedItems(bool ask) override;
  void DeleteItemData(HTREEITEM item) override;
  void OnItemCopied(HTREEITEM source, HTREEITEM copy) override;
  bool IsDropSource(HTREEITEM item) override;
  HTREEITEM GetDropTarget(HTREEITEM target, bool& into) override;

  FavouriteItem* GetFavouriteItem(HTREEITEM item) const;
  FavouritesTreeData* GetRecord(HTREEITEM item) const;
  int GetDefaultCollectionID(HTREEITEM item) const;
  bool IsFolderNode(HTREEITEM item) const;
  bool IsTrueFolderNode(HTREEITEM item) const;
  bool IsEnabled(HTREEITEM item) const;
  // Bit 0 bold, bit 1 expanded. Setting never collapses.
  int GetItemStyle(HTREEITEM item) const;
  void SetItemStyle(HTREEITEM item, int style);

  // Takes ownership of item and inserts it where the selection says; the
  // new tree item, or null when nothing was added.
  HTREEITEM AddToFavourites(FavouriteItem* item);
  // Adds a folder named "New Folder", "New Folder (2)", ...
  HTREEITEM AddNewFolder();
  // The end of a label edit: the new text trimmed; refused when empty.
  bool ApplyLabelEdit(HTREEITEM item, const char* text);
  // Renames the first selected item (tells the manager its node changed).
  bool RenameSelectedItem(const char* text);
  // In-place label editing. Only the tree itself starts edits (Rename, a
  // new folder), and only with the label-editing style: an edit asked for
  // otherwise is refused (null). The box takes at most 127 characters;
  // Enter or leaving it ends the edit, Escape cancels it.
  CEdit* EditLabel(HTREEITEM item);
  CEdit* GetEditControl() const;
  bool IsEditingLabel() const { return m_editItem != nullptr; }
  HTREEITEM GetEditItem() const { return m_editItem; }
  // Ends the edit: unless cancelled the text goes through ApplyLabelEdit,
  // and a new name is reported to the manager.
  void EndLabelEdit(bool cancel);
  // The Rename command: starts editing the first selected item's label.
  bool BeginRenameSelectedItem();
  // While a label is edited, Enter, Escape and Delete go to its box;
  // otherwise the accelerators (16260) apply to the tree.
  BOOL PreTranslateMessage(void* message) override;
  // The item under the pointer, drawn in the hot-track colour.
  HTREEITEM GetHotItem() const { return m_hotItem; }
  void DeleteFavouriteNode(int id);
  void DeleteTree();
  HTREEITEM MoveItem(HTREEITEM item, HTREEITEM parent, HTREEITEM after);
  // The four move commands on the first selected item; whether it moved.
  bool CanMoveUp() const;
  bool CanMoveDown() const;
  bool CanMoveLeft() const;
  bool CanMoveRight() const;
  bool MoveUp();
  bool MoveDown();
  bool MoveLeft();
  bool MoveRight();
  void ToggleTreatAsItem();
  void ToggleBold();
  // Adds the files (not the folders) as favourites; says once when folders
  // were skipped.
  void AddDroppedFiles(const std::vector<CString>& paths);
  // Export... and Import...: the node of the first top-level item.
  void ExportFavourites();
  void ImportFavourites();

  void Serialize(ConfigurationSection* section, bool save, int id);
  using OvTreeCtrl::Serialize;
  void UpdateAllItems();

  // Offers the commands of the menu resources in the add-command dialog;
  // until then "Add Command to Favorites..." is disabled.
  void EnableCommandItems(const UINT* menuIDs, int count);
  AddCommandToFavouritesDlg* GetAddCommandDialog() const { return m_addDialog.get(); }
  // Hands copies of the selected favourites (a folder: everything below
  // it) to the manager's Open.
  void OpenSelectedFavourites();
  // The copies OpenSelectedFavourites hands over, in display order; the
  // caller owns them.
  std::vector<FavouriteItem*> CollectSelectedFavourites() const;
  // The context menu at a screen point: the menu 16093, or 16094 with
  // Ctrl held, with the Open text and the treat-as-item entry as the
  // selection asks.
  void OnContextMenu(CWnd* window, CPoint point);
  bool IsHoverMode() const { return m_hoverMode; }

  void SetFavouritesManager(FavouritesManager* manager);
  FavouritesManager* GetFavouritesManager() const { return m_manager; }

  // The images of a favourite through the manager's icons.
  void GetItemImage(const FavouriteItem* item, int& normal, int& expanded);
  using CTreeCtrl::GetItemImage;
  int AddIconToImageList(HICON icon);
  CImageList& GetIconList() { return m_icons; }

protected:
  // Makes the icon list (small-icon size) the tree's normal image list.
  void PreSubclassWindow() override;
  void OnOpenCommand();
  void OnRenameCommand();
  void OnDeleteCommand();
  void OnAddCommandCommand();
  void OnNewFolderCommand();
  void OnExportCommand();
  void OnImportCommand();
  void OnTreatAsItemCommand();
  void OnBoldCommand();
  void OnMoveLeftCommand();
  void OnMoveUpCommand();
  void OnMoveRightCommand();
  void OnMoveDownCommand();
  void OnUpdateOpen(CCmdUI* cmdUI);
  void OnUpdateRename(CCmdUI* cmdUI);
  void OnUpdateAddCommand(CCmdUI* cmdUI);
  void OnUpdateAlways(CCmdUI* cmdUI);
  void OnUpdateTreatAsItem(CCmdUI* cmdUI);
  void OnUpdateBold(CCmdUI* cmdUI);
  void OnUpdateMoveLeft(CCmdUI* cmdUI);
  void OnUpdateMoveUp(CCmdUI* cmdUI);
  void OnUpdateMoveRight(CCmdUI* cmdUI);
  void OnUpdateMoveDown(CCmdUI* cmdUI);
  BOOL OnClickItem(NMHDR* hdr, LRESULT* result);
  BOOL OnDoubleClickItem(NMHDR* hdr, LRESULT* result);
  BOOL OnRightClick(NMHDR* hdr, LRESULT* result);
  void OnMouseMove(UINT flags, CPoint point);
  void OnTimer(UINT_PTR id);
  void OnDropFiles(HDROP drop);
  void OnDestroy();
  BOOL OnItemExpandingFavourite(NMHDR* hdr, LRESULT* result);
  void OnItemGone(HTREEITEM item, LPARAM data) override;
  // Separators as etched bands, labels in the colours of their state.
  void PaintItems(CDC& dc) override;
  DECLARE_MESSAGE_MAP()

private:
  class LabelEdit;
  bool StartLabelEdit(HTREEITEM item);
  void DeleteChildItemData(HTREEITEM item);
  bool CanDeleteItem(HTREEITEM item) const;
  HTREEITEM GetDefaultParent(const CString& type, int id) const;
  HTREEITEM FindFile(HTREEITEM folder, const CString& path) const;
  void SetImages(HTREEITEM item);
  void Changed(int id);

  FavouritesManager* m_manager = nullptr;
  bool m_labelEditAllowed = false;
  CImageList m_icons;
  std::shared_ptr<AddCommandToFavouritesDlg> m_addDialog;
  bool m_hoverMode = true;
  bool m_contextMenuShowing = false;
  std::vector<HICON> m_iconHandles;
  std::unique_ptr<LabelEdit> m_edit;
  HTREEITEM m_editItem = nullptr;
  HTREEITEM m_hotItem = nullptr;
  HACCEL m_accelerators = nullptr;
};
