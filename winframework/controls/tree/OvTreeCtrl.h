#pragma once
// The system's tree: walks in display order, copies of items and branches,
// deletion of the selected items, a copy call-back for Ctrl+C, the tree as
// tab-indented text; three-state check boxes that cascade through a branch;
// single, multiple and leaf-per-parent selection; dragging a branch to move
// or copy it; text search; per-item fonts and colours and a tiled
// background picture. Items are the platform tree's handles: the control
// keeps no list of its own items.
#include <functional>
#include <map>
#include <memory>

#include "platform/classlib/CString.h"
#include "platform/window/CImageList.h"
#include "platform/window/CTreeCtrl.h"
#include "platform/window/GdiObjects.h"

class CArchive;
struct HCURSOR__;
typedef HCURSOR__* HCURSOR;

// The colour and font one item was given; colour -1 and an empty face name
// mean none.
struct TreeItemAttributes {
  COLORREF colour = 0xFFFFFFFF;
  LOGFONT font{};
};

class OvTreeCtrl : public CTreeCtrl {
public:
  enum SelectionState { SingleSelection = 0, MultipleSelection = 1, LeafPerParentSelection = 2 };
  // State-image indexes of the check boxes (bits 12 to 15 of the state).
  enum CheckState { NoCheck = 0, Unchecked = 1, Checked = 2, PartlyChecked = 3, ChildrenChecked = 4, CheckDisabled = 5 };
  enum CheckType { NoCheckBox = 0, Check = 1, Uncheck = 2, ToggleCheck = 3, DisableCheck = 4 };

  // Resource ids the control uses.
  static constexpr UINT kCheckBitmap = 13007;
  static constexpr UINT kCopyCursor = 13045;
  static constexpr UINT kAskDeleteText = 13329;
  static constexpr UINT_PTR kHoverTimer = 2;
  static constexpr UINT kHoverMs = 750;

  OvTreeCtrl();
  ~OvTreeCtrl() override;

  // ---- overridable behaviour ----
  virtual void SetStateImageList();
  virtual void DeleteSelectedItems(bool ask);
  virtual void DeleteItemData(HTREEITEM item);
  virtual HTREEITEM FindItem(const char* text, bool matchCase, bool searchDown, bool wholeWord, HTREEITEM start);
  virtual void SetItemFont(HTREEITEM item, LOGFONT& font);
  virtual void SetItemBold(HTREEITEM item, int bold);
  virtual void SetItemColor(HTREEITEM item, COLORREF colour);
  virtual int GetItemFont(HTREEITEM item, LOGFONT* font);
  virtual int GetItemBold(HTREEITEM item) const;
  virtual COLORREF GetItemColor(HTREEITEM item);
  virtual HTREEITEM GetPrevSelectedItem(HTREEITEM item) const;
  virtual HTREEITEM GetNextSelectedItem(HTREEITEM item) const;
  virtual HTREEITEM GetFirstSelectedItem() const;
  virtual void ClearSelection();
  virtual void EnableMultiSelect(bool enable);
  virtual void SetSelectionState(SelectionState state);
  virtual SelectionState GetSelectionState() const { return m_selectionState; }
  virtual void EnableDelete(bool enable) { m_deleteEnabled = enable; }
  virtual int SelectItems(HTREEITEM from, HTREEITEM to);
  virtual void OnItemCopied(HTREEITEM source, HTREEITEM copy);
  virtual bool IsFindValid(HTREEITEM item);
  virtual bool IsDropSource(HTREEITEM item);
  virtual HTREEITEM GetDropTarget(HTREEITEM item, bool& onItem);
  virtual void OnSelectionChanged();
  virtual void UpdateDropTarget(CPoint point);

  // The tree as text: one line per item in display order, a tab per
  // ancestor before the text, "\r\n" after it. Loading appends to what the
  // control holds.
  virtual void Serialize(CArchive& archive);

  // ---- walking (collapsed branches included) ----
  using CTreeCtrl::GetNextItem;
  HTREEITEM GetNextItem(HTREEITEM item) const;
  HTREEITEM GetPrevItem(HTREEITEM item) const;
  HTREEITEM GetLastItem(HTREEITEM item) const;
  int GetIndentLevel(HTREEITEM item) const;
  int GetNumChildren(HTREEITEM item) const;
  void ExpandBranch(HTREEITEM item, UINT code);
  void ExpandAll(UINT code);

  // ---- copies and the selection ----
  HTREEITEM CopyItem(HTREEITEM item, HTREEITEM newParent, HTREEITEM insertAfter);
  HTREEITEM CopyBranch(HTREEITEM item, HTREEITEM newParent, HTREEITEM insertAfter);
  void SetUserHasCopiedDataCallBack(std::function<void()> callback) { m_copyCallback = std::move(callback); }
  void CopySelection();
  int GetSelectedItemCount() const;

  // ---- check boxes ----
  BOOL GetCheck(HTREEITEM item) const;
  int SetCheck(HTREEITEM item, CheckType type);
  int GetCheckState(HTREEITEM item) const;
  void CheckAllChildItems(HTREEITEM item, CheckState state);
  bool AllChildrenChecked(HTREEITEM item, bool checked) const;
  HTREEITEM GetFirstCheckedItem() const;
  HTREEITEM GetNextCheckedItem(HTREEITEM item) const;
  HTREEITEM GetPrevCheckedItem(HTREEITEM item) const;

  // ---- drag and drop ----
  CImageList* CreateDragImageEx(HTREEITEM item);
  bool IsDragging() const { return m_dragging; }
  HTREEITEM GetDragItem() const { return m_dragItem; }
  HTREEITEM GetCurrentDropTarget() const { return m_dropTarget; }
  HCURSOR GetMoveCursor() const { return m_moveCursor; }
  HCURSOR GetCopyCursor() const { return m_copyCursor; }
  HCURSOR GetNoDropCursor() const { return m_noDropCursor; }

  // ---- background picture ----
  int SetBkImage(const char* resourceName);
  int SetBkImage(UINT resourceId);
  bool HasBkImage() const { return m_hasPicture; }
  CSize GetBkImageSize() const { return CSize(m_pictureWidth, m_pictureHeight); }
  CImageList& GetStateImages() { return m_stateImages; }

protected:
  int OnCreate(void* createStruct);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnTimer(UINT_PTR id);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  LRESULT OnKeyUpMessage(WPARAM key, LPARAM);
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnKillFocus(CWnd* newWnd);
  BOOL OnItemExpanding(NMHDR* hdr, LRESULT* result);
  void OnBeginDrag(NMHDR* hdr, LRESULT* result);
  BOOL OnDeleteItemNotify(NMHDR* hdr, LRESULT* result);
  DECLARE_MESSAGE_MAP()

  // An item is leaving the control (every deletion path tells it):
  // releases what the control keeps for it.
  virtual void OnItemGone(HTREEITEM item, LPARAM data);
  // Paints the items' own texts over what the platform drew (dc holds the
  // platform's picture of the client area).
  virtual void PaintItems(CDC& dc);
  // The memory picture of the whole control, as the paint handler builds it.
  void PaintInto(CDC& dc);
  void EndDrag(bool clearMarks);
  void SetDragCursor();

  // ---- state ----
  std::function<void()> m_copyCallback;
  std::map<HTREEITEM, TreeItemAttributes> m_attributes;
  CImageList m_stateImages;
  std::unique_ptr<CImageList> m_dragImage;
  bool m_dragging = false;
  HTREEITEM m_dragItem = nullptr;
  HTREEITEM m_dropTarget = nullptr;
  HCURSOR m_moveCursor = nullptr;
  HCURSOR m_copyCursor = nullptr;
  HCURSOR m_noDropCursor = nullptr;
  UINT_PTR m_hoverTimer = 0;
  CPoint m_lastMouse;
  HTREEITEM m_anchor = nullptr;
  SelectionState m_selectionState = SingleSelection;
  bool m_deleteEnabled = false;
  CBitmap m_picture;
  bool m_hasPicture = false;
  int m_pictureWidth = 0;
  int m_pictureHeight = 0;

private:
  void SetCheckIndex(HTREEITEM item, int index);
  bool IsBelow(HTREEITEM item, HTREEITEM ancestor) const;
};
