#include "platform/window/CTreeCtrl.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include "platform/window/CDC.h"
#include "platform/window/CImageList.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"

namespace {
constexpr int kTreeRowHeight = CTreeCtrl::kRowHeight;
constexpr int kTreeIndent = 16;
constexpr int kTreeBox = 16;
}  // namespace

CTreeCtrl::CTreeCtrl() = default;
CTreeCtrl::~CTreeCtrl() = default;

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateModel(0, "", style, rect, parent, id);
}

void CTreeCtrl::AdoptModel(CWnd& placeholder) {
  if (auto* other = dynamic_cast<CTreeCtrl*>(&placeholder)) {
    m_items = std::move(other->m_items);
    m_roots = std::move(other->m_roots);
    m_selected = other->m_selected;
    m_nextHandle = other->m_nextHandle;
  }
}

CImageList* CTreeCtrl::SetImageList(CImageList* images, int type) {
  if (type != TVSIL_NORMAL && type != TVSIL_STATE) return nullptr;
  CImageList* old = m_images[type];
  m_images[type] = images;
  Invalidate();
  return old;
}

CImageList* CTreeCtrl::GetImageList(int type) const {
  return type == TVSIL_NORMAL || type == TVSIL_STATE ? m_images[type] : nullptr;
}

CTreeCtrl::Node* CTreeCtrl::Lookup(HTREEITEM item) const {
  auto it = m_items.find(item);
  return it == m_items.end() ? nullptr : it->second.get();
}

std::vector<CTreeCtrl::Node*>& CTreeCtrl::SiblingsOf(Node* node) {
  return node->parent ? node->parent->children : m_roots;
}

const std::vector<CTreeCtrl::Node*>& CTreeCtrl::SiblingsOf(const Node* node) const {
  return node->parent ? node->parent->children : m_roots;
}

TVITEM CTreeCtrl::Describe(const Node* node) const {
  TVITEM item{};
  if (node == nullptr) return item;
  item.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  item.hItem = node->handle;
  item.state = node->state;
  item.stateMask = 0xFFFF;
  item.iImage = node->image;
  item.iSelectedImage = node->selectedImage;
  item.lParam = node->data;
  return item;
}

HTREEITEM CTreeCtrl::InsertItem(const TVINSERTSTRUCT* insert) {
  if (insert == nullptr || m_hWnd == nullptr) return nullptr;
  Node* parent = nullptr;
  if (insert->hParent != nullptr && insert->hParent != TVI_ROOT) {
    parent = Lookup(insert->hParent);
    if (parent == nullptr) return nullptr;
  }
  auto node = std::make_unique<Node>();
  node->handle = reinterpret_cast<HTREEITEM>(m_nextHandle);
  m_nextHandle += 0x10;
  const TVITEM& item = insert->item;
  if ((item.mask & TVIF_TEXT) && item.pszText) node->text = item.pszText;
  if (item.mask & TVIF_IMAGE) node->image = item.iImage;
  if (item.mask & TVIF_SELECTEDIMAGE) node->selectedImage = item.iSelectedImage;
  if (item.mask & TVIF_PARAM) node->data = item.lParam;
  if (item.mask & TVIF_STATE) node->state = item.state & item.stateMask & ~TVIS_SELECTED;
  if (item.mask & TVIF_CHILDREN) node->childrenFlag = item.cChildren;
  if ((GetStyle() & TVS_CHECKBOXES) && (node->state & TVIS_STATEIMAGEMASK) == 0) node->state |= 1u << 12;
  node->parent = parent;
  std::vector<Node*>& siblings = parent ? parent->children : m_roots;
  auto at = siblings.end();
  if (insert->hInsertAfter == TVI_FIRST) {
    at = siblings.begin();
  } else if (insert->hInsertAfter == TVI_SORT) {
    at = std::find_if(siblings.begin(), siblings.end(),
                      [&](const Node* n) { return n->text.CompareNoCase(node->text) > 0; });
  } else if (insert->hInsertAfter != TVI_LAST && insert->hInsertAfter != nullptr) {
    auto after = std::find_if(siblings.begin(), siblings.end(),
                              [&](const Node* n) { return n->handle == insert->hInsertAfter; });
    at = after == siblings.end() ? siblings.end() : after + 1;
  }
  Node* raw = node.get();
  siblings.insert(at, raw);
  m_items[raw->handle] = std::move(node);
  NotifyPeer(ui::Change::Items);
  Invalidate();
  return raw->handle;
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, HTREEITEM parent, HTREEITEM after) {
  TVINSERTSTRUCT insert{};
  insert.hParent = parent;
  insert.hInsertAfter = after;
  insert.item.mask = TVIF_TEXT;
  insert.item.pszText = const_cast<LPTSTR>(text);
  return InsertItem(&insert);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after) {
  TVINSERTSTRUCT insert{};
  insert.hParent = parent;
  insert.hInsertAfter = after;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  insert.item.pszText = const_cast<LPTSTR>(text);
  insert.item.iImage = image;
  insert.item.iSelectedImage = selectedImage;
  return InsertItem(&insert);
}

void CTreeCtrl::DeleteNode(Node* node) {
  for (Node* child : std::vector<Node*>(node->children)) DeleteNode(child);
  NMTREEVIEW nm{};
  nm.itemOld = Describe(node);
  NotifyParent(nm.hdr, TVN_DELETEITEM);
  if (m_selected == node->handle) m_selected = nullptr;
  if (m_pressItem == node->handle) m_pressItem = nullptr;
  if (m_insertMark == node->handle) m_insertMark = nullptr;
  auto& siblings = SiblingsOf(node);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), node), siblings.end());
  m_items.erase(node->handle);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM item) {
  if (item == TVI_ROOT) return DeleteAllItems();
  Node* node = Lookup(item);
  if (node == nullptr) return FALSE;
  DeleteNode(node);
  NotifyPeer(ui::Change::Items);
  Invalidate();
  return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems() {
  for (Node* root : std::vector<Node*>(m_roots)) DeleteNode(root);
  NotifyPeer(ui::Change::Items);
  Invalidate();
  return TRUE;
}

HTREEITEM CTreeCtrl::GetRootItem() const { return m_roots.empty() ? nullptr : m_roots.front()->handle; }

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const {
  const std::vector<Node*>* children = &m_roots;
  if (item != nullptr && item != TVI_ROOT) {
    const Node* node = Lookup(item);
    if (node == nullptr) return nullptr;
    children = &node->children;
  }
  return children->empty() ? nullptr : children->front()->handle;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const {
  const Node* node = Lookup(item);
  if (node == nullptr) return nullptr;
  const auto& s = SiblingsOf(node);
  auto it = std::find(s.begin(), s.end(), node);
  return (it == s.end() || it + 1 == s.end()) ? nullptr : (*(it + 1))->handle;
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM item) const {
  const Node* node = Lookup(item);
  if (node == nullptr) return nullptr;
  const auto& s = SiblingsOf(node);
  auto it = std::find(s.begin(), s.end(), node);
  return (it == s.end() || it == s.begin()) ? nullptr : (*(it - 1))->handle;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const {
  const Node* node = Lookup(item);
  return node && node->parent ? node->parent->handle : nullptr;
}

HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM item) const {
  const Node* node = Lookup(item);
  if (node == nullptr) return nullptr;
  if ((node->state & TVIS_EXPANDED) && !node->children.empty()) return node->children.front()->handle;
  for (const Node* n = node; n != nullptr; n = n->parent)
    if (HTREEITEM next = GetNextSiblingItem(n->handle)) return next;
  return nullptr;
}

HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM item) const {
  const Node* node = Lookup(item);
  if (node == nullptr) return nullptr;
  HTREEITEM prev = GetPrevSiblingItem(item);
  if (prev == nullptr) return node->parent ? node->parent->handle : nullptr;
  const Node* p = Lookup(prev);
  while ((p->state & TVIS_EXPANDED) && !p->children.empty()) p = p->children.back();
  return p->handle;
}

HTREEITEM CTreeCtrl::GetFirstVisibleItem() const {
  HTREEITEM item = GetRootItem();
  for (int skip = GetScrollPos(SB_VERT); item != nullptr && skip > 0; --skip) item = GetNextVisibleItem(item);
  return item;
}

UINT CTreeCtrl::GetVisibleCount() const {
  CRect client;
  GetClientRect(&client);
  return static_cast<UINT>(std::max(0, client.Height() / kTreeRowHeight));
}

int CTreeCtrl::DepthOf(const Node* node) const {
  int depth = 0;
  for (const Node* p = node->parent; p != nullptr; p = p->parent) ++depth;
  return depth;
}

int CTreeCtrl::LabelLeft(const Node* node) const {
  int x = DepthOf(node) * kTreeIndent;
  if (GetStyle() & TVS_HASBUTTONS) x += kTreeBox;
  if ((GetStyle() & TVS_CHECKBOXES) || m_images[TVSIL_STATE] != nullptr) x += kTreeBox;
  if (m_images[TVSIL_NORMAL] != nullptr) x += kTreeBox;
  return x;
}

int CTreeCtrl::LabelWidth(const Node* node) const {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  if (CFont* font = GetFont()) dc.SelectObject(font);
  return dc.GetTextExtent(node->text).cx + 4;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const {
  const Node* node = Lookup(item);
  if (node == nullptr || rect == nullptr) return FALSE;
  for (const Node* p = node->parent; p != nullptr; p = p->parent)
    if (!(p->state & TVIS_EXPANDED)) return FALSE;
  int row = 0;
  HTREEITEM at = GetRootItem();
  while (at != nullptr && at != item) {
    at = GetNextVisibleItem(at);
    ++row;
  }
  if (at == nullptr) return FALSE;
  row -= GetScrollPos(SB_VERT);
  CRect client;
  GetClientRect(&client);
  const int top = row * kTreeRowHeight;
  if (textOnly) {
    const int left = LabelLeft(node);
    *rect = CRect(left, top, left + LabelWidth(node), top + kTreeRowHeight);
  } else {
    *rect = CRect(0, top, client.right, top + kTreeRowHeight);
  }
  return TRUE;
}

HTREEITEM CTreeCtrl::HitTest(CPoint point, UINT* flags) const {
  TVHITTESTINFO info{};
  info.pt = point;
  HTREEITEM item = HitTest(&info);
  if (flags) *flags = info.flags;
  return item;
}

HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* info) const {
  if (info == nullptr) return nullptr;
  info->hItem = nullptr;
  CRect client;
  GetClientRect(&client);
  const CPoint p = info->pt;
  info->flags = 0;
  if (p.y < 0) info->flags |= TVHT_ABOVE;
  if (p.y >= client.bottom) info->flags |= TVHT_BELOW;
  if (p.x < 0) info->flags |= TVHT_TOLEFT;
  if (p.x >= client.right) info->flags |= TVHT_TORIGHT;
  if (info->flags != 0) return nullptr;
  HTREEITEM item = GetFirstVisibleItem();
  for (int row = p.y / kTreeRowHeight; item != nullptr && row > 0; --row) item = GetNextVisibleItem(item);
  if (item == nullptr) {
    info->flags = TVHT_NOWHERE;
    return nullptr;
  }
  const Node* node = Lookup(item);
  int x = DepthOf(node) * kTreeIndent;
  UINT where = TVHT_ONITEMINDENT;
  if (p.x >= x) {
    if (GetStyle() & TVS_HASBUTTONS) {
      if (p.x < x + kTreeBox) where = TVHT_ONITEMBUTTON;
      x += kTreeBox;
    }
    if ((GetStyle() & TVS_CHECKBOXES) || m_images[TVSIL_STATE] != nullptr) {
      if (p.x >= x && p.x < x + kTreeBox) where = TVHT_ONITEMSTATEICON;
      x += kTreeBox;
    }
    if (m_images[TVSIL_NORMAL] != nullptr) {
      if (p.x >= x && p.x < x + kTreeBox) where = TVHT_ONITEMICON;
      x += kTreeBox;
    }
    if (p.x >= x) where = p.x < x + LabelWidth(node) ? TVHT_ONITEMLABEL : TVHT_ONITEMRIGHT;
  }
  info->flags = where;
  info->hItem = item;
  return item;
}

BOOL CTreeCtrl::SelectDropTarget(HTREEITEM item) {
  if (item != nullptr && Lookup(item) == nullptr) return FALSE;
  for (auto& [handle, node] : m_items) {
    const bool on = handle == item;
    node->state = on ? (node->state | TVIS_DROPHILITED) : (node->state & ~TVIS_DROPHILITED);
  }
  Invalidate();
  return TRUE;
}

HTREEITEM CTreeCtrl::GetDropHilightItem() const {
  for (const auto& [handle, node] : m_items)
    if (node->state & TVIS_DROPHILITED) return handle;
  return nullptr;
}

BOOL CTreeCtrl::SetInsertMark(HTREEITEM item, BOOL after) {
  if (item != nullptr && Lookup(item) == nullptr) return FALSE;
  m_insertMark = item;
  m_insertAfter = after != FALSE;
  Invalidate();
  return TRUE;
}

HTREEITEM CTreeCtrl::GetInsertMark(BOOL* after) const {
  if (after) *after = m_insertAfter ? TRUE : FALSE;
  return m_insertMark;
}

CImageList* CTreeCtrl::CreateDragImage(HTREEITEM item) {
  const Node* node = Lookup(item);
  CImageList* images = m_images[TVSIL_NORMAL];
  if (node == nullptr || images == nullptr || !images->IsCreated()) return nullptr;
  const CSize icon = images->GetImageSize();
  const int width = icon.cx + LabelWidth(node);
  const int height = std::max<int>(icon.cy, kTreeRowHeight);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  if (!bitmap.CreateBitmap(width, height, 1, 32, nullptr)) return nullptr;
  CBitmap* old = dc.SelectObject(&bitmap);
  dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
  images->Draw(&dc, node->image, CPoint(0, 0), ILD_TRANSPARENT);
  if (CFont* font = GetFont()) dc.SelectObject(font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  dc.TextOut(icon.cx + 2, 1, node->text);
  dc.SelectObject(old);
  auto drag = std::make_unique<CImageList>();
  if (!drag->Create(width, height, ILC_COLOR24 | ILC_MASK, 0, 1) || drag->Add(&bitmap, RGB(255, 255, 255)) < 0)
    return nullptr;
  return drag.release();
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const {
  switch (code) {
    case TVGN_ROOT: return GetRootItem();
    case TVGN_NEXT: return GetNextSiblingItem(item);
    case TVGN_PREVIOUS: return GetPrevSiblingItem(item);
    case TVGN_PARENT: return GetParentItem(item);
    case TVGN_CHILD: return GetChildItem(item);
    case TVGN_NEXTVISIBLE: return GetNextVisibleItem(item);
    case TVGN_CARET: return m_selected;
    case TVGN_FIRSTVISIBLE: return GetFirstVisibleItem();
    case TVGN_PREVIOUSVISIBLE: return GetPrevVisibleItem(item);
    case TVGN_DROPHILITE: return GetDropHilightItem();
    default: return nullptr;
  }
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const {
  const Node* node = Lookup(item);
  return node && (!node->children.empty() || node->childrenFlag > 0) ? TRUE : FALSE;
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const {
  const Node* node = Lookup(item);
  return node ? node->text : CString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCTSTR text) {
  Node* node = Lookup(item);
  if (node == nullptr) return FALSE;
  node->text = text ? text : "";
  NotifyPeer(ui::Change::Items);
  Invalidate();
  return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
  const Node* node = Lookup(item);
  return node ? static_cast<DWORD_PTR>(node->data) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) {
  Node* node = Lookup(item);
  if (node == nullptr) return FALSE;
  node->data = static_cast<LPARAM>(data);
  return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const {
  const Node* node = Lookup(item);
  if (node == nullptr) return FALSE;
  image = node->image;
  selectedImage = node->selectedImage;
  return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage) {
  Node* node = Lookup(item);
  if (node == nullptr) return FALSE;
  node->image = image;
  node->selectedImage = selectedImage;
  Invalidate();
  return TRUE;
}

UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const {
  const Node* node = Lookup(item);
  return node ? (node->state & mask) : 0;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask) {
  Node* node = Lookup(item);
  if (node == nullptr) return FALSE;
  node->state = (node->state & ~mask) | (state & mask);
  NotifyPeer(ui::Change::Selection);
  Invalidate();
  return TRUE;
}

BOOL CTreeCtrl::GetItem(TVITEM* item) const {
  if (item == nullptr) return FALSE;
  const Node* node = Lookup(item->hItem);
  if (node == nullptr) return FALSE;
  if (item->mask & TVIF_TEXT) {
    if (item->pszText == nullptr || item->cchTextMax <= 0) return FALSE;
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(node->text.GetLength()),
                                                static_cast<std::size_t>(item->cchTextMax - 1));
    std::memcpy(item->pszText, node->text.GetString(), n);
    item->pszText[n] = '\0';
  }
  if (item->mask & TVIF_IMAGE) item->iImage = node->image;
  if (item->mask & TVIF_SELECTEDIMAGE) item->iSelectedImage = node->selectedImage;
  if (item->mask & TVIF_PARAM) item->lParam = node->data;
  if (item->mask & TVIF_STATE) item->state = node->state & item->stateMask;
  if (item->mask & TVIF_CHILDREN) item->cChildren = node->children.empty() ? node->childrenFlag : 1;
  return TRUE;
}

BOOL CTreeCtrl::SetItem(TVITEM* item) {
  if (item == nullptr) return FALSE;
  Node* node = Lookup(item->hItem);
  if (node == nullptr) return FALSE;
  if ((item->mask & TVIF_TEXT) && item->pszText) node->text = item->pszText;
  if (item->mask & TVIF_IMAGE) node->image = item->iImage;
  if (item->mask & TVIF_SELECTEDIMAGE) node->selectedImage = item->iSelectedImage;
  if (item->mask & TVIF_PARAM) node->data = item->lParam;
  if (item->mask & TVIF_STATE) node->state = (node->state & ~item->stateMask) | (item->state & item->stateMask);
  if (item->mask & TVIF_CHILDREN) node->childrenFlag = item->cChildren;
  NotifyPeer(ui::Change::Items);
  Invalidate();
  return TRUE;
}

BOOL CTreeCtrl::GetCheck(HTREEITEM item) const { return (GetItemState(item, TVIS_STATEIMAGEMASK) >> 12) == 2; }

BOOL CTreeCtrl::SetCheck(HTREEITEM item, BOOL check) {
  return SetItemState(item, (check ? 2u : 1u) << 12, TVIS_STATEIMAGEMASK);
}

void CTreeCtrl::SelectByCode(HTREEITEM item, UINT action) {
  if (item == m_selected) return;
  Node* next = Lookup(item);
  if (item != nullptr && next == nullptr) return;
  NMTREEVIEW nm{};
  nm.action = action;
  nm.itemOld = Describe(Lookup(m_selected));
  nm.itemNew = Describe(next);
  if (NotifyParent(nm.hdr, TVN_SELCHANGING) != 0) return;
  if (m_hWnd == nullptr) return;
  if (Node* old = Lookup(m_selected)) old->state &= ~TVIS_SELECTED;
  next = Lookup(item);
  if (next) next->state |= TVIS_SELECTED;
  m_selected = next ? item : nullptr;
  // The new selection is shown: its ancestors open.
  for (Node* p = next ? next->parent : nullptr; p != nullptr; p = p->parent)
    if (!(p->state & TVIS_EXPANDED)) Expand(p->handle, TVE_EXPAND);
  NotifyPeer(ui::Change::Selection);
  Invalidate();
  NMTREEVIEW done{};
  done.action = action;
  done.itemOld = nm.itemOld;
  done.itemNew = Describe(next);
  NotifyParent(done.hdr, TVN_SELCHANGED);
}

BOOL CTreeCtrl::SelectItem(HTREEITEM item) {
  SelectByCode(item, TVC_UNKNOWN);
  return item == m_selected ? TRUE : FALSE;
}

BOOL CTreeCtrl::Select(HTREEITEM item, UINT code) {
  if (code == TVGN_CARET) return SelectItem(item);
  return FALSE;
}

BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code) {
  Node* node = Lookup(item);
  if (node == nullptr) return FALSE;
  const bool open = (node->state & TVIS_EXPANDED) != 0;
  const bool wantOpen = code == TVE_TOGGLE ? !open : (code & 0x3) == TVE_EXPAND;
  if (open == wantOpen) return TRUE;
  NMTREEVIEW nm{};
  nm.action = wantOpen ? TVE_EXPAND : TVE_COLLAPSE;
  nm.itemNew = Describe(node);
  if (NotifyParent(nm.hdr, TVN_ITEMEXPANDING) != 0) return FALSE;
  node = Lookup(item);
  if (node == nullptr) return FALSE;
  node->state = wantOpen ? (node->state | TVIS_EXPANDED) : (node->state & ~TVIS_EXPANDED);
  NotifyPeer(ui::Change::Items);
  Invalidate();
  NMTREEVIEW done{};
  done.action = nm.action;
  done.itemNew = Describe(node);
  NotifyParent(done.hdr, TVN_ITEMEXPANDED);
  return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM item) {
  Node* node = Lookup(item);
  if (node == nullptr) return FALSE;
  for (Node* p = node->parent; p != nullptr; p = p->parent) Expand(p->handle, TVE_EXPAND);
  return TRUE;
}

BOOL CTreeCtrl::SortChildren(HTREEITEM item) {
  std::vector<Node*>* children = &m_roots;
  if (item != nullptr && item != TVI_ROOT) {
    Node* node = Lookup(item);
    if (node == nullptr) return FALSE;
    children = &node->children;
  }
  std::stable_sort(children->begin(), children->end(),
                   [](const Node* a, const Node* b) { return a->text.CompareNoCase(b->text) < 0; });
  Invalidate();
  return TRUE;
}

BOOL CTreeCtrl::SortChildrenCB(const TVSORTCB* sort) {
  if (sort == nullptr || sort->lpfnCompare == nullptr) return FALSE;
  std::vector<Node*>* children = &m_roots;
  if (sort->hParent != nullptr && sort->hParent != TVI_ROOT) {
    Node* node = Lookup(sort->hParent);
    if (node == nullptr) return FALSE;
    children = &node->children;
  }
  std::stable_sort(children->begin(), children->end(), [&](const Node* a, const Node* b) {
    return sort->lpfnCompare(a->data, b->data, sort->lParam) < 0;
  });
  Invalidate();
  return TRUE;
}

void CTreeCtrl::ClickItem(HTREEITEM item) {
  const HWND self = m_hWnd;
  SetFocus();
  SelectByCode(item, TVC_BYMOUSE);
  if (FromHandle(self) != this) return;
  NMHDR hdr{};
  NotifyParent(hdr, NM_CLICK);
}

LRESULT CTreeCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN) {
    Node* node = Lookup(m_selected);
    if (wParam == VK_SPACE && (GetStyle() & TVS_CHECKBOXES) && node) SetCheck(m_selected, !GetCheck(m_selected));
    else if (wParam == VK_RIGHT && node) Expand(m_selected, TVE_EXPAND);
    else if (wParam == VK_LEFT && node) Expand(m_selected, TVE_COLLAPSE);
    else if (wParam == VK_DOWN && node) {
      if (HTREEITEM next = GetNextVisibleItem(m_selected)) SelectByCode(next, TVC_BYKEYBOARD);
    } else if (wParam == VK_UP && node) {
      if (HTREEITEM prev = GetPrevVisibleItem(m_selected)) SelectByCode(prev, TVC_BYKEYBOARD);
    }
    return 0;
  }
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
    const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    UINT flags = 0;
    HTREEITEM item = HitTest(point, &flags);
    m_pressItem = nullptr;
    if (item == nullptr) return 0;
    const HWND self = m_hWnd;
    SetFocus();
    if (FromHandle(self) != this) return 0;
    if ((flags & TVHT_ONITEMBUTTON) || message == WM_LBUTTONDBLCLK) {
      Expand(item, TVE_TOGGLE);
      return 0;
    }
    if (flags & (TVHT_ONITEM | TVHT_ONITEMRIGHT | TVHT_ONITEMINDENT)) {
      SelectByCode(item, TVC_BYMOUSE);
      if (FromHandle(self) != this) return 0;
      if (flags & TVHT_ONITEM) {
        m_pressItem = item;
        m_pressPoint = point;
      }
    }
    return 0;
  }
  if (message == WM_MOUSEMOVE) {
    // A press on an item that moves past the drag distance with the button
    // held starts a drag: the parent (or the tree, reflected) is told once.
    const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    if (m_pressItem != nullptr && (wParam & MK_LBUTTON) && !(GetStyle() & TVS_DISABLEDRAGDROP) &&
        (std::abs(point.x - m_pressPoint.x) >= GetSystemMetrics(SM_CXDRAG) ||
         std::abs(point.y - m_pressPoint.y) >= GetSystemMetrics(SM_CYDRAG))) {
      NMTREEVIEW nm{};
      nm.action = 0;
      nm.itemNew = Describe(Lookup(m_pressItem));
      nm.ptDrag = m_pressPoint;
      m_pressItem = nullptr;
      NotifyParent(nm.hdr, TVN_BEGINDRAG);
    } else if (!(wParam & MK_LBUTTON)) {
      m_pressItem = nullptr;
    }
    return 0;
  }
  if (message == WM_LBUTTONUP) {
    m_pressItem = nullptr;
    return 0;
  }
  // The focus mark comes and goes with the focus.
  if (message == WM_SETFOCUS || message == WM_KILLFOCUS) Invalidate(FALSE);
  return CWnd::DefWindowProc(message, wParam, lParam);
}

void CTreeCtrl::DrawNodes(CDC& dc, const std::vector<Node*>& nodes, int depth, int& y) const {
  for (const Node* node : nodes) {
    const int left = LabelLeft(node);
    // The state image (check box) and the image stand left of the label.
    int x = left;
    if (m_images[TVSIL_NORMAL] != nullptr) {
      x -= kTreeBox;
      m_images[TVSIL_NORMAL]->Draw(&dc, node->image, CPoint(x, y), ILD_TRANSPARENT);
    }
    const int stateIndex = static_cast<int>((node->state & TVIS_STATEIMAGEMASK) >> 12);
    if (m_images[TVSIL_STATE] != nullptr && stateIndex > 0)
      m_images[TVSIL_STATE]->Draw(&dc, stateIndex, CPoint(x - kTreeBox, y), ILD_TRANSPARENT);
    CRect r(left, y, left + 400, y + kTreeRowHeight);
    const bool selected = (node->state & (TVIS_SELECTED | TVIS_DROPHILITED)) != 0;
    if (selected) dc.FillSolidRect(LabelBox(dc, node, y), RGB(0, 120, 215));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
    CRect t(r.left + 2, r.top, r.right, r.bottom);
    dc.DrawText(node->text, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    y += kTreeRowHeight;
    if ((node->state & TVIS_EXPANDED)) DrawNodes(dc, node->children, depth + 1, y);
  }
}

CRect CTreeCtrl::LabelBox(CDC& dc, const Node* node, int y) const {
  const int left = LabelLeft(node);
  return CRect(left, y, left + dc.GetTextExtent(node->text).cx + 4, y + kTreeRowHeight);
}

void CTreeCtrl::DrawDefault(CDC& dc) {
  CRect r;
  GetClientRect(&r);
  dc.FillSolidRect(&r, RGB(255, 255, 255));
  int y = 0;
  DrawNodes(dc, m_roots, 0, y);
  DrawFocusMark(dc);
}

void CTreeCtrl::DrawFocusMark(CDC& dc) const {
  if (m_hWnd == nullptr || GetFocus() != this) return;
  const Node* node = Lookup(m_selected);
  if (node == nullptr && !m_roots.empty()) node = m_roots.front();
  if (node == nullptr) return;
  // The row the item is drawn on, as DrawNodes counts the shown rows.
  int row = 0;
  bool found = false;
  std::function<void(const std::vector<Node*>&)> count = [&](const std::vector<Node*>& nodes) {
    for (const Node* n : nodes) {
      if (found) return;
      if (n == node) {
        found = true;
        return;
      }
      ++row;
      if (n->state & TVIS_EXPANDED) count(n->children);
    }
  };
  count(m_roots);
  if (!found) return;
  const bool selected = (node->state & (TVIS_SELECTED | TVIS_DROPHILITED)) != 0;
  dc.SetTextColor(selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
  const CRect box = LabelBox(dc, node, row * kTreeRowHeight);
  dc.DrawFocusRect(&box);
}
