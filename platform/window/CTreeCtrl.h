#pragma once
// The tree view: items with text, images, data, state bits (selected,
// expanded, the check-box state image) and children. Selection and
// expansion go through TVN_SELCHANGING / TVN_ITEMEXPANDING (the parent may
// refuse them) and TVN_SELCHANGED / TVN_ITEMEXPANDED; deleting an item sends
// TVN_DELETEITEM for it and every descendant.
#include <map>
#include <memory>
#include <vector>

#include "platform/window/CWnd.h"

#define TVI_ROOT (reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x10000)))
#define TVI_FIRST (reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFF)))
#define TVI_LAST (reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFE)))
#define TVI_SORT (reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFD)))

constexpr UINT TVIF_TEXT = 0x0001;
constexpr UINT TVIF_IMAGE = 0x0002;
constexpr UINT TVIF_PARAM = 0x0004;
constexpr UINT TVIF_STATE = 0x0008;
constexpr UINT TVIF_HANDLE = 0x0010;
constexpr UINT TVIF_SELECTEDIMAGE = 0x0020;
constexpr UINT TVIF_CHILDREN = 0x0040;
constexpr UINT TVIS_SELECTED = 0x0002;
constexpr UINT TVIS_CUT = 0x0004;
constexpr UINT TVIS_DROPHILITED = 0x0008;
constexpr UINT TVIS_BOLD = 0x0010;
constexpr UINT TVIS_EXPANDED = 0x0020;
constexpr UINT TVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT TVE_COLLAPSE = 0x0001;
constexpr UINT TVE_EXPAND = 0x0002;
constexpr UINT TVE_TOGGLE = 0x0003;
constexpr UINT TVGN_ROOT = 0x0000;
constexpr UINT TVGN_NEXT = 0x0001;
constexpr UINT TVGN_PREVIOUS = 0x0002;
constexpr UINT TVGN_PARENT = 0x0003;
constexpr UINT TVGN_CHILD = 0x0004;
constexpr UINT TVGN_NEXTVISIBLE = 0x0006;
constexpr UINT TVGN_CARET = 0x0009;
constexpr UINT TVC_UNKNOWN = 0x0000;
constexpr UINT TVC_BYMOUSE = 0x0001;
constexpr UINT TVC_BYKEYBOARD = 0x0002;
constexpr UINT TVGN_DROPHILITE = 0x0008;
constexpr UINT TVGN_FIRSTVISIBLE = 0x0005;
constexpr UINT TVGN_PREVIOUSVISIBLE = 0x0007;
constexpr DWORD TVS_DISABLEDRAGDROP = 0x10;
constexpr DWORD TVS_SINGLEEXPAND = 0x400;
// Where a point lies relative to the items (HitTest).
constexpr UINT TVHT_NOWHERE = 0x0001;
constexpr UINT TVHT_ONITEMICON = 0x0002;
constexpr UINT TVHT_ONITEMLABEL = 0x0004;
constexpr UINT TVHT_ONITEMINDENT = 0x0008;
constexpr UINT TVHT_ONITEMBUTTON = 0x0010;
constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
constexpr UINT TVHT_ONITEMSTATEICON = 0x0040;
constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;
constexpr UINT TVHT_ABOVE = 0x0100;
constexpr UINT TVHT_BELOW = 0x0200;
constexpr UINT TVHT_TORIGHT = 0x0400;
constexpr UINT TVHT_TOLEFT = 0x0800;
constexpr UINT TVN_BEGINDRAG = static_cast<UINT>(-407);

struct TVITEM {
  UINT mask;
  HTREEITEM hItem;
  UINT state;
  UINT stateMask;
  LPTSTR pszText;
  int cchTextMax;
  int iImage;
  int iSelectedImage;
  int cChildren;
  LPARAM lParam;
};

struct TVHITTESTINFO {
  POINT pt;
  UINT flags;
  HTREEITEM hItem;
};

struct TVINSERTSTRUCT {
  HTREEITEM hParent;
  HTREEITEM hInsertAfter;
  TVITEM item;
};

struct NMTREEVIEW {
  NMHDR hdr;
  UINT action;
  TVITEM itemOld;
  TVITEM itemNew;
  POINT ptDrag;
};
typedef NMTREEVIEW* LPNMTREEVIEW;

constexpr int TVSIL_NORMAL = 0;
constexpr int TVSIL_STATE = 2;

class CImageList;

typedef int (*PFNTVCOMPARE)(LPARAM first, LPARAM second, LPARAM sortData);
struct TVSORTCB {
  HTREEITEM hParent;
  PFNTVCOMPARE lpfnCompare;
  LPARAM lParam;
};

class CTreeCtrl : public CWnd {
public:
  CTreeCtrl();
  ~CTreeCtrl() override;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  ui::WidgetKind GetWidgetKind() const override { return ui::WidgetKind::TreeCtrl; }

  // Image lists by role (TVSIL_…); the tree does not own them.
  CImageList* SetImageList(CImageList* images, int type);
  CImageList* GetImageList(int type) const;

  HTREEITEM InsertItem(const TVINSERTSTRUCT* insert);
  HTREEITEM InsertItem(LPCTSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
  HTREEITEM InsertItem(LPCTSTR text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                       HTREEITEM after = TVI_LAST);
  BOOL DeleteItem(HTREEITEM item);
  BOOL DeleteAllItems();

  UINT GetCount() const { return static_cast<UINT>(m_items.size()); }
  HTREEITEM GetRootItem() const;
  HTREEITEM GetChildItem(HTREEITEM item) const;
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
  HTREEITEM GetPrevSiblingItem(HTREEITEM item) const;
  HTREEITEM GetParentItem(HTREEITEM item) const;
  HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
  HTREEITEM GetNextVisibleItem(HTREEITEM item) const;
  BOOL ItemHasChildren(HTREEITEM item) const;

  CString GetItemText(HTREEITEM item) const;
  BOOL SetItemText(HTREEITEM item, LPCTSTR text);
  DWORD_PTR GetItemData(HTREEITEM item) const;
  BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
  BOOL GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
  BOOL SetItemImage(HTREEITEM item, int image, int selectedImage);
  UINT GetItemState(HTREEITEM item, UINT mask) const;
  BOOL SetItemState(HTREEITEM item, UINT state, UINT mask);
  BOOL GetItem(TVITEM* item) const;
  BOOL SetItem(TVITEM* item);
  BOOL GetCheck(HTREEITEM item) const;
  BOOL SetCheck(HTREEITEM item, BOOL check = TRUE);

  HTREEITEM GetSelectedItem() const { return m_selected; }
  // Selection through TVN_SELCHANGING / TVN_SELCHANGED; null clears it.
  BOOL SelectItem(HTREEITEM item);
  BOOL Select(HTREEITEM item, UINT code);
  BOOL Expand(HTREEITEM item, UINT code);
  BOOL EnsureVisible(HTREEITEM item);
  BOOL SortChildren(HTREEITEM item);
  BOOL SortChildrenCB(const TVSORTCB* sort);
  // What a user's click on an item does: selects it (by mouse), NM_CLICK.
  void ClickItem(HTREEITEM item);

  // Layout: one row of kRowHeight pixels per visible item from the top of
  // the client area (the first visible item at the vertical scroll
  // position); a row holds, from depth x indent on, the expand button
  // (TVS_HASBUTTONS), the state image (check boxes or a state list), the
  // image (a normal list) and the label, 16 pixels each but the label,
  // which is as wide as its text + 4.
  static constexpr int kRowHeight = 17;
  UINT GetIndent() const { return 16; }
  HTREEITEM GetFirstVisibleItem() const;
  HTREEITEM GetPrevVisibleItem(HTREEITEM item) const;
  UINT GetVisibleCount() const;
  // textOnly: the label; otherwise the whole row. False when the item is
  // not in an expanded branch.
  BOOL GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const;
  HTREEITEM HitTest(CPoint point, UINT* flags = nullptr) const;
  HTREEITEM HitTest(TVHITTESTINFO* info) const;
  // The drop highlight (TVIS_DROPHILITED on one item, null: none) and the
  // insertion mark shown while something is dragged over the tree.
  BOOL SelectDropTarget(HTREEITEM item);
  HTREEITEM GetDropHilightItem() const;
  BOOL SetInsertMark(HTREEITEM item, BOOL after = TRUE);
  HTREEITEM GetInsertMark(BOOL* after = nullptr) const;
  // A drag image of the item from the normal image list (image and
  // label), owned by the caller; null without a normal image list.
  CImageList* CreateDragImage(HTREEITEM item);

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
  void DrawDefault(CDC& dc) override;
  // The dotted frame round the label of the item the keyboard is on (the
  // selected one, else the first shown), while the tree has the focus;
  // drawn last, over what the tree and a class of its own drew.
  void DrawFocusMark(CDC& dc) const;
  void AdoptModel(CWnd& placeholder) override;

private:
  struct Node {
    HTREEITEM handle = nullptr;
    CString text;
    int image = 0;
    int selectedImage = 0;
    UINT state = 0;
    LPARAM data = 0;
    int childrenFlag = 0;
    Node* parent = nullptr;
    std::vector<Node*> children;
  };
  Node* Lookup(HTREEITEM item) const;
  std::vector<Node*>& SiblingsOf(Node* node);
  const std::vector<Node*>& SiblingsOf(const Node* node) const;
  TVITEM Describe(const Node* node) const;
  void DeleteNode(Node* node);
  void SelectByCode(HTREEITEM item, UINT action);
  void DrawNodes(CDC& dc, const std::vector<Node*>& nodes, int depth, int& y) const;
  // Where the item's label is drawn, its selection's box (from y, the
  // row's top); the text's colour there.
  CRect LabelBox(CDC& dc, const Node* node, int y) const;

  std::map<HTREEITEM, std::unique_ptr<Node>> m_items;
  std::vector<Node*> m_roots;
  HTREEITEM m_selected = nullptr;
  std::uintptr_t m_nextHandle = 0x10;
  int LabelLeft(const Node* node) const;
  int LabelWidth(const Node* node) const;
  int DepthOf(const Node* node) const;
  // The button press that may become a drag: the item and the point.
  HTREEITEM m_pressItem = nullptr;
  CPoint m_pressPoint;
  HTREEITEM m_insertMark = nullptr;
  bool m_insertAfter = true;
  CImageList* m_images[3] = {nullptr, nullptr, nullptr};
};
