/*
 * Keeps accelerator tables on the heap behind plain pointer handles and turns matching keyboard
 * messages into WM_COMMAND. Creating a table enters its pointer in a mutex-guarded set and
 * destroying it takes the pointer out, so membership of that set is what makes a handle usable.
 * Loading from a resource goes through the same creation step. Translation matches against a copy
 * of the entries, so the lock is not held while the window handles the command.
 */
#include "platform/window/Accelerators.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <vector>

#include "platform/window/CWnd.h"
#include "platform/window/SystemServices.h"

struct OvAcceleratorTable {
  std::vector<ACCEL> entries;
};

namespace {
// Live tables; a handle not among them is never followed.
std::mutex g_tablesMutex;
std::set<OvAcceleratorTable*> g_tables;

bool Live(HACCEL table) {
  std::lock_guard<std::mutex> guard(g_tablesMutex);
  return g_tables.count(table) != 0;
}

// The high bit of GetKeyState's result means held down; the low bit is only the toggle state.
bool Down(int key) { return (GetKeyState(key) & 0x8000) != 0; }
}  // namespace

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
  if (entries == nullptr || count <= 0) return nullptr;
  auto* table = new OvAcceleratorTable{std::vector<ACCEL>(entries, entries + count)};
  std::lock_guard<std::mutex> guard(g_tablesMutex);
  g_tables.insert(table);
  return table;
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  std::lock_guard<std::mutex> guard(g_tablesMutex);
  // Erasing first makes a second destroy of the same handle return FALSE instead of freeing twice.
  if (g_tables.erase(table) == 0) return FALSE;
  delete table;
  return TRUE;
}

HACCEL LoadAccelerators(HINSTANCE module, LPCTSTR name) {
  if (module == nullptr) module = AfxGetResourceHandle();
  HRSRC resource = FindResource(module, name, RT_ACCELERATOR);
  if (resource == nullptr) return nullptr;
  const DWORD size = SizeofResource(module, resource);
  const void* data = LockResource(LoadResource(module, resource));
  // With entries of 6 bytes, 20 bytes of data give 3 entries, and fewer than 6 bytes give no
  // table.
  if (data == nullptr || size < sizeof(ACCEL)) return nullptr;
  // Only whole entries; a trailing part of one is not read.
  return CreateAcceleratorTable(static_cast<const ACCEL*>(data), static_cast<int>(size / sizeof(ACCEL)));
}

int CopyAcceleratorTable(HACCEL table, ACCEL* entries, int count) {
  if (!Live(table)) return 0;
  const int total = static_cast<int>(table->entries.size());
  // A null buffer asks for the number of entries, so that a caller can size its array.
  if (entries == nullptr) return total;
  const int copied = std::min(total, count);
  for (int i = 0; i < copied; ++i) entries[i] = table->entries[static_cast<std::size_t>(i)];
  return copied;
}

int TranslateAccelerator(HWND window, HACCEL table, LPMSG message) {
  if (window == nullptr || message == nullptr || !Live(table)) return 0;
  const bool keyDown = message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN;
  const bool character = message->message == WM_CHAR;
  if (!keyDown && !character) return 0;
  std::vector<ACCEL> entries;
  {
    std::lock_guard<std::mutex> guard(g_tablesMutex);
    entries = table->entries;
  }
  const bool control = Down(VK_CONTROL), shift = Down(VK_SHIFT), alt = Down(VK_MENU);
  for (const ACCEL& entry : entries) {
    const bool virtualKey = (entry.fVirt & FVIRTKEY) != 0;
    if (virtualKey) {
      if (!keyDown || entry.key != static_cast<WORD>(message->wParam)) continue;
      // The modifiers must match exactly: an entry for Ctrl+S is passed over while Shift is held
      // as well.
      if (((entry.fVirt & FCONTROL) != 0) != control || ((entry.fVirt & FSHIFT) != 0) != shift ||
          ((entry.fVirt & FALT) != 0) != alt)
        continue;
    } else {
      // An entry without FVIRTKEY is compared with the character of WM_CHAR, and its modifier
      // flags are not looked at.
      if (!character || entry.key != static_cast<WORD>(message->wParam)) continue;
    }
    CWnd* target = CWnd::FromHandle(window);
    if (target == nullptr) return 0;
    target->SendMessage(WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
    return 1;
  }
  return 0;
}
