/*
 * Keeps menus as trees: a CMenu holds its items in order, and a popup item owns its sub-menu.
 * Lookup by position stays within one menu, while lookup by command descends into sub-menus and
 * reports which menu holds the match. Appending, inserting and modifying all build their item in
 * MakeItem, which empties the menu a popup is made from. LoadMenu turns the flat item array of a
 * resource into such a tree, and showing a menu is left to the installed handler.
 */
#include "platform/classlib/CMenu.h"

#include <atomic>
#include <cstddef>

#include "platform/win/ModuleResources.h"
#include <utility>

namespace {
std::atomic<OvPopupMenuHandler> g_popupMenuHandler{nullptr};
}  // namespace

OvPopupMenuHandler OvSetPopupMenuHandler(OvPopupMenuHandler handler) {
  // Hands back the handler that was installed before, so a caller can restore it later.
  return g_popupMenuHandler.exchange(handler);
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const void*) {
  // Loaded once, so that the null test and the call use the same handler even if another thread
  // swaps it in between.
  OvPopupMenuHandler handler = g_popupMenuHandler.load();
  return handler ? handler(this, flags, x, y, owner) : 0;
}

CMenu::CMenu() = default;

CMenu::~CMenu() = default;

BOOL CMenu::CreatePopupMenu() {
  if (m_created) return FALSE;
  m_created = true;
  m_items.clear();
  return TRUE;
}

BOOL CMenu::DestroyMenu() {
  const bool was = m_created;
  m_items.clear();
  m_created = false;
  return was ? TRUE : FALSE;
}

CMenu::Item CMenu::MakeItem(UINT flags, UINT_PTR id, LPCTSTR text) {
  Item item;
  // MF_BYPOSITION tells how the caller addressed an item and is no part of the item's state.
  item.flags = flags & ~MF_BYPOSITION;
  if (flags & MF_POPUP) {
    item.popup.reset(new CMenu);
    item.popup->m_created = true;
    // For a popup the id carries a CMenu pointer. The items move into the new sub-menu and the
    // source is left empty and not created, so the caller may let it go out of scope. A null
    // pointer gives an empty sub-menu.
    if (CMenu* source = reinterpret_cast<CMenu*>(id)) {
      item.popup->m_items = std::move(source->m_items);
      source->m_items.clear();
      source->m_created = false;
    }
    item.id = static_cast<UINT>(-1);
  } else if (flags & MF_SEPARATOR) {
    item.id = 0;
  } else {
    item.id = static_cast<UINT>(id);
  }
  if (text != nullptr && !(flags & MF_SEPARATOR)) item.text = text;
  return item;
}

namespace {
// Reads one level from items[at]; returns false on a template that ends in
// the middle of a level. Nesting is bounded by the item count.
bool ReadLevel(CMenu& menu, const OvMenuTemplateItem* items, std::size_t count, std::size_t& at, int depth) {
  // Limits the recursion to 64 levels below the top, however many items the template has.
  if (depth > 64) return false;
  while (at < count) {
    const OvMenuTemplateItem& item = items[at++];
    const UINT flags = item.flags & ~MF_END;
    if (flags & MF_POPUP) {
      CMenu popup;
      popup.CreatePopupMenu();
      // The sub-items are read before the append because AppendMenu moves them out of popup. at is
      // shared by all levels: for a popup, two items (the second with MF_END) and a last top item,
      // the inner call takes items 1 and 2 and returns with at = 3, where this level goes on.
      if (!ReadLevel(popup, items, count, at, depth + 1)) return false;
      menu.AppendMenu(flags, reinterpret_cast<UINT_PTR>(&popup), item.text);
    } else {
      menu.AppendMenu(flags, (flags & MF_SEPARATOR) ? 0 : item.id, item.text);
    }
    // Tested on the original flags after any sub-items are read, so MF_END on a popup item ends
    // the level the popup stands in, not its own.
    if (item.flags & MF_END) return true;
  }
  // Running out of items without MF_END is accepted at the top level only.
  return depth == 0;
}
}  // namespace

// The number travels inside a pointer-sized name, so one overload does the work for both kinds of
// name.
BOOL CMenu::LoadMenu(UINT id) { return LoadMenu(MAKEINTRESOURCE(id)); }

BOOL CMenu::LoadMenu(LPCTSTR name) {
  if (m_created) return FALSE;
  HINSTANCE module = AfxFindResourceHandle(name, RT_MENU);
  HRSRC resource = module != nullptr ? FindResource(module, name, RT_MENU) : nullptr;
  if (resource == nullptr) return FALSE;
  const auto* items = static_cast<const OvMenuTemplateItem*>(LockResource(LoadResource(module, resource)));
  const std::size_t count = SizeofResource(module, resource) / sizeof(OvMenuTemplateItem);
  if (items == nullptr || count == 0) return FALSE;
  std::size_t at = 0;
  CreatePopupMenu();
  if (!ReadLevel(*this, items, count, at, 0)) {
    // Discards the items read so far and clears the created mark, so LoadMenu can be tried again
    // on this menu.
    DestroyMenu();
    return FALSE;
  }
  return TRUE;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, LPCTSTR text) {
  // Adding an item brings the menu into being, with no CreatePopupMenu needed first.
  m_created = true;
  m_items.push_back(MakeItem(flags, id, text));
  return TRUE;
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR id, LPCTSTR text) {
  m_created = true;
  // The end is the fallback place: a position past the last item, an unknown command and a command
  // that sits in a sub-menu all append.
  std::size_t at = m_items.size();
  if (flags & MF_BYPOSITION) {
    if (position < m_items.size()) at = position;
  } else {
    const CMenu* owner = nullptr;
    const int found = Find(position, MF_BYCOMMAND, &owner);
    if (found >= 0 && owner == this) at = static_cast<std::size_t>(found);
  }
  m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), MakeItem(flags, id, text));
  return TRUE;
}

int CMenu::Find(UINT position, UINT flags, const CMenu** owner) const {
  if (flags & MF_BYPOSITION) {
    *owner = this;
    return position < m_items.size() ? static_cast<int>(position) : -1;
  }
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    const Item& item = m_items[i];
    // Popups and separators carry the placeholder ids (UINT)-1 and 0, so they are skipped here and
    // can be addressed by position only.
    if (!item.popup && !(item.flags & MF_SEPARATOR) && item.id == position) {
      *owner = this;
      return static_cast<int>(i);
    }
    if (item.popup) {
      // The search goes depth first in item order, so with duplicate commands the first one met
      // wins. The menu holding the match sets owner, and this level passes it on untouched.
      const int inner = item.popup->Find(position, flags, owner);
      if (inner >= 0) return inner;
    }
  }
  return -1;
}

CMenu::Item* CMenu::ItemAt(UINT position, UINT flags) {
  const CMenu* owner = nullptr;
  const int index = Find(position, flags, &owner);
  if (index < 0) return nullptr;
  // The cast is sound because owner is this menu or one below it, reached from a non-const object.
  // The pointer holds only until the holder's item list changes.
  return &const_cast<CMenu*>(owner)->m_items[static_cast<std::size_t>(index)];
}

const CMenu::Item* CMenu::ItemAt(UINT position, UINT flags) const {
  const CMenu* owner = nullptr;
  const int index = Find(position, flags, &owner);
  if (index < 0) return nullptr;
  return &owner->m_items[static_cast<std::size_t>(index)];
}

BOOL CMenu::DeleteMenu(UINT position, UINT flags) {
  const CMenu* owner = nullptr;
  const int index = Find(position, flags, &owner);
  if (index < 0) return FALSE;
  CMenu* holder = const_cast<CMenu*>(owner);
  holder->m_items.erase(holder->m_items.begin() + index);
  return TRUE;
}

// An existing menu without items gives 0, one that was not created gives -1.
int CMenu::GetMenuItemCount() const { return m_created ? static_cast<int>(m_items.size()) : -1; }

UINT CMenu::GetMenuItemID(int position) const {
  if (position < 0 || static_cast<std::size_t>(position) >= m_items.size()) return static_cast<UINT>(-1);
  const Item& item = m_items[static_cast<std::size_t>(position)];
  if (item.popup) return static_cast<UINT>(-1);
  return item.id;
}

UINT CMenu::GetMenuState(UINT id, UINT flags) const {
  const Item* item = ItemAt(id, flags);
  return item != nullptr ? item->flags : static_cast<UINT>(-1);
}

int CMenu::GetMenuString(UINT id, CString& text, UINT flags) const {
  const Item* item = ItemAt(id, flags);
  if (item == nullptr) {
    text.Empty();
    return 0;
  }
  text = item->text;
  return text.GetLength();
}

CMenu* CMenu::GetSubMenu(int position) const {
  if (position < 0 || static_cast<std::size_t>(position) >= m_items.size()) return nullptr;
  return m_items[static_cast<std::size_t>(position)].popup.get();
}

UINT CMenu::CheckMenuItem(UINT id, UINT check) {
  Item* item = ItemAt(id, check & MF_BYPOSITION);
  if (item == nullptr) return static_cast<UINT>(-1);
  const UINT previous = item->flags & MF_CHECKED;
  item->flags = (item->flags & ~MF_CHECKED) | (check & MF_CHECKED);
  return previous;
}

UINT CMenu::EnableMenuItem(UINT id, UINT enable) {
  Item* item = ItemAt(id, enable & MF_BYPOSITION);
  if (item == nullptr) return static_cast<UINT>(-1);
  const UINT mask = MF_GRAYED | MF_DISABLED;
  const UINT previous = item->flags & mask;
  // Both bits are replaced together: MF_ENABLED is 0, so passing it clears grey and disabled
  // alike.
  item->flags = (item->flags & ~mask) | (enable & mask);
  return previous;
}

BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR id, LPCTSTR text) {
  // The whole item is replaced: flags and text that are not passed again are lost, and a sub-menu
  // it owned is destroyed.
  Item* item = ItemAt(position, flags & MF_BYPOSITION);
  if (item == nullptr) return FALSE;
  *item = MakeItem(flags, id, text);
  return TRUE;
}

BOOL CMenu::SetDefaultItem(UINT item, BOOL byPosition) {
  int index = -1;
  if (item != static_cast<UINT>(-1)) {
    const CMenu* owner = nullptr;
    index = Find(item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND, &owner);
    // A command found in a sub-menu is refused, since the default mark is kept per menu.
    if (index < 0 || owner != this) return FALSE;
  }
  // Clearing the mark on the other items keeps at most one default; index -1 matches none and so
  // clears them all.
  for (std::size_t i = 0; i < m_items.size(); ++i)
    m_items[i].flags = static_cast<int>(i) == index ? (m_items[i].flags | MF_DEFAULT) : (m_items[i].flags & ~MF_DEFAULT);
  return TRUE;
}

UINT CMenu::GetDefaultItem(UINT, BOOL byPosition) const {
  for (std::size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i].flags & MF_DEFAULT) return byPosition ? static_cast<UINT>(i) : m_items[i].id;
  return static_cast<UINT>(-1);
}
