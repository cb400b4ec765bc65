#pragma once
// A model of the class library's menu: an ordered list of items, each with
// flags (checked, greyed, disabled, separator, popup), a command ID, a text
// and, for a popup item, its sub-menu. No window is behind it; code that
// builds or updates menus works on it and tests read it back.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/classlib/WinTypes.h"

typedef std::uintptr_t UINT_PTR;

// Item flags and the selectors of by-command or by-position addressing.
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
// The menu's default item (shown in bold; what a double click on the
// thing the menu belongs to does), as GetMenuState reports it.
constexpr UINT MF_DEFAULT = 0x1000;
// In a menu resource: the last item of its level.
constexpr UINT MF_END = 0x0080;

// A menu resource (RT_MENU) is an array of these, level by level as in a
// menu template: a popup item is followed by its own items, whose last one
// carries MF_END; the top level's last item carries it too.
struct OvMenuTemplateItem {
  UINT flags;
  UINT id;
  const char* text;
};

// TrackPopupMenu flags.
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

class CMenu;
class CWnd;
// Shows a popup menu for the window layer and returns what TrackPopupMenu
// returns; installed by the window layer. Without one no menu can be
// shown and TrackPopupMenu returns 0.
typedef int (*OvPopupMenuHandler)(CMenu* menu, UINT flags, int x, int y, CWnd* owner);
OvPopupMenuHandler OvSetPopupMenuHandler(OvPopupMenuHandler handler);

class CMenu {
public:
  CMenu();
  ~CMenu();
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  // Starts an empty popup menu; false when the menu already exists.
  BOOL CreatePopupMenu();
  BOOL CreateMenu() { return CreatePopupMenu(); }
  // Removes every item and forgets the menu.
  BOOL DestroyMenu();
  bool IsCreated() const { return m_created; }
  // Builds the menu from the RT_MENU resource of the first module that has
  // it (AfxFindResourceHandle); false when none has or the menu exists.
  BOOL LoadMenu(UINT id);
  BOOL LoadMenu(LPCTSTR name);

  // Appends an item; with MF_POPUP the id is taken as a CMenu* whose items
  // are moved into a sub-menu owned by this menu.
  BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCTSTR text = nullptr);
  BOOL InsertMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCTSTR text = nullptr);
  // Deletes an item (and its sub-menu); false when there is no such item.
  BOOL DeleteMenu(UINT position, UINT flags);
  BOOL RemoveMenu(UINT position, UINT flags) { return DeleteMenu(position, flags); }

  int GetMenuItemCount() const;
  // The command ID of the item at the position; (UINT)-1 for a popup item or
  // a position without item, 0 for a separator.
  UINT GetMenuItemID(int position) const;
  // The item's flags; (UINT)-1 when there is no such item.
  UINT GetMenuState(UINT id, UINT flags) const;
  int GetMenuString(UINT id, CString& text, UINT flags) const;
  CMenu* GetSubMenu(int position) const;

  // Return the item's previous check or enable state; (UINT)-1 when there
  // is no such item.
  UINT CheckMenuItem(UINT id, UINT check);
  UINT EnableMenuItem(UINT id, UINT enable);
  BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCTSTR text = nullptr);
  // Makes the item of this menu (by command, or by position with byPosition)
  // its one default item; (UINT)-1 leaves it without one. FALSE when the
  // menu has no such item.
  BOOL SetDefaultItem(UINT item, BOOL byPosition = FALSE);
  // The default item's command (or position); (UINT)-1 when there is none.
  UINT GetDefaultItem(UINT flags, BOOL byPosition = FALSE) const;

  // Shows the menu as a popup owned by owner. With TPM_RETURNCMD the
  // chosen command is returned (0: none); otherwise it goes to the owner
  // and the result says whether one was chosen.
  BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const void* rect = nullptr);

private:
  struct Item {
    UINT flags = 0;
    UINT id = 0;
    CString text;
    std::unique_ptr<CMenu> popup;
  };

  // Index of the item, -1 when there is none. By command, sub-menus are
  // searched too; owner receives the menu that holds the item.
  int Find(UINT position, UINT flags, const CMenu** owner) const;
  Item* ItemAt(UINT position, UINT flags);
  const Item* ItemAt(UINT position, UINT flags) const;
  Item MakeItem(UINT flags, UINT_PTR id, LPCTSTR text);

  std::vector<Item> m_items;
  bool m_created = false;
};
