#pragma once
// Resources by type and number (or name) per module, and the class
// library's current resource module. The program's own resources belong to
// the program's module (AfxGetInstanceHandle); a library that keeps
// resources of its own registers them under a module handle named after it
// (OvModuleNamed). Lookups that name no module go to the current resource
// module, which AfxSetResourceHandle switches (the program's module until
// then).
//
// The string and HTML tables of Resources.h and HtmlResources.h stay the
// process-wide tables they are: an RT_HTML lookup in the program's module
// that finds nothing here ends in the HTML table.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/classlib/WinTypes.h"
#include "platform/win/Module.h"

#define MAKEINTRESOURCE(id) (reinterpret_cast<LPCTSTR>(static_cast<std::uintptr_t>(static_cast<WORD>(id))))
#define IS_INTRESOURCE(p) ((reinterpret_cast<std::uintptr_t>(p) >> 16) == 0)

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_HTML MAKEINTRESOURCE(23)
#define RT_TOOLBAR MAKEINTRESOURCE(241)

struct OvResourceEntry;
typedef const OvResourceEntry* HRSRC;
typedef void* HGLOBAL;

// One resource: its type (an RT_ value or a type name), its number (or, with
// name set, its name) and its bytes. A table must outlive the process.
struct OvResource {
  LPCTSTR type;
  unsigned id;
  const char* name;  // null: found by id
  const void* data;
  std::size_t size;
};

// The program's module, and a stable handle for the module of that name.
HINSTANCE AfxGetInstanceHandle();
HINSTANCE OvModuleNamed(const char* name);

// Adds table to module (null: the program's). A later entry of the same
// type and id or name wins.
void OvRegisterResources(HINSTANCE module, const OvResource* table, std::size_t count);

struct OvResourceRegistrar {
  OvResourceRegistrar(HINSTANCE module, const OvResource* table, std::size_t count) {
    OvRegisterResources(module, table, count);
  }
};

// The current resource module and its switch.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);
// The first module holding the resource: the current resource module, then
// the program's, then the other modules in the order they registered; null
// when none has it.
HINSTANCE AfxFindResourceHandle(LPCTSTR name, LPCTSTR type);

// The resource of module (null: the program's) by name or
// MAKEINTRESOURCE(number); null when the module has none.
HRSRC FindResource(HMODULE module, LPCTSTR name, LPCTSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
const void* LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL data);

// A toolbar resource (RT_TOOLBAR): WORDs version (1), button width, button
// height, item count, then one command id per item (0: a separator). The
// bitmap of its buttons is the RT_BITMAP of the same number. False when
// the first module that has it holds no well-formed toolbar.
struct OvToolBarLayout {
  int buttonWidth = 0;
  int buttonHeight = 0;
  std::vector<UINT> commands;
};
bool OvLoadToolBarResource(LPCTSTR name, OvToolBarLayout& layout, HINSTANCE* module = nullptr);

// Switches the current resource module for the life of the object and
// restores the previous one on every way out of the scope.
class OvResourceModuleScope {
public:
  explicit OvResourceModuleScope(HINSTANCE module) : m_previous(AfxGetResourceHandle()) {
    AfxSetResourceHandle(module);
  }
  ~OvResourceModuleScope() { AfxSetResourceHandle(m_previous); }
  OvResourceModuleScope(const OvResourceModuleScope&) = delete;
  OvResourceModuleScope& operator=(const OvResourceModuleScope&) = delete;

private:
  HINSTANCE m_previous;
};
