/*
 * Answers the controls' questions about colours, metrics, cursor, keys and mouse position from
 * values held in the process, without asking the desktop. The setters in ui write into one shared
 * record, and the query functions read it back. Colours given to SetSysColors live in a map of
 * their own, which GetSysColor consults before its built-in table. None of this state is guarded
 * by a lock, and SetCursor is the one function that checks its thread.
 */
#include "platform/window/SystemServices.h"

#include <map>
#include <set>

#include "platform/window/UiContext.h"

namespace {

struct SystemInputState {
  std::set<int> keysDown;
  std::set<int> keysToggled;
  CPoint cursorPosition;
  HCURSOR cursor = nullptr;
  void (*shower)(int cursorId) = nullptr;
  int screenBits = 32;
};

// The record is built on the first call, so code that runs during static initialisation elsewhere
// can already use it.
SystemInputState& InputState() {
  static SystemInputState state;
  return state;
}

std::map<int, COLORREF>& SetColours() {
  static std::map<int, COLORREF> colours;
  return colours;
}

}  // namespace

BOOL SetSysColors(int count, const int* elements, const COLORREF* values) {
  // A count of zero succeeds even with null arrays. The arguments are checked before the first
  // store, so a refused call changes no colour.
  if (count < 0 || (count > 0 && (elements == nullptr || values == nullptr))) return FALSE;
  // An index listed twice keeps its last value.
  for (int i = 0; i < count; ++i) SetColours()[elements[i]] = values[i];
  return TRUE;
}

COLORREF GetSysColor(int index) {
  // A set colour wins over the table. Names that share an index share the entry: setting
  // COLOR_3DFACE (15) also changes COLOR_BTNFACE (15).
  const auto set = SetColours().find(index);
  if (set != SetColours().end()) return set->second;
  switch (index) {
    case COLOR_SCROLLBAR: return RGB(200, 200, 200);
    case COLOR_BACKGROUND: return RGB(0, 0, 0);
    case COLOR_MENU: return RGB(240, 240, 240);
    case COLOR_APPWORKSPACE: return RGB(171, 171, 171);
    case COLOR_MENUHILIGHT: return RGB(0, 120, 215);
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME: return RGB(100, 100, 100);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT: return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(240, 240, 240);
    case COLOR_BTNSHADOW: return RGB(160, 160, 160);
    case COLOR_GRAYTEXT: return RGB(109, 109, 109);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW: return RGB(105, 105, 105);
    case COLOR_3DLIGHT: return RGB(227, 227, 227);
    case COLOR_INFOTEXT: return RGB(0, 0, 0);
    case COLOR_INFOBK: return RGB(255, 255, 225);
    case COLOR_HOTLIGHT: return RGB(0, 102, 204);
    // An index without a case reads as black until SetSysColors gives it a value.
    default: return RGB(0, 0, 0);
  }
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return 1920;
    case SM_CYSCREEN: return 1080;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION: return 23;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 20;
    case SM_SWAPBUTTON: return 0;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    // Zero stands for an unlisted metric, so a caller cannot tell it from a real zero such as
    // SM_SWAPBUTTON.
    default: return 0;
  }
}

HCURSOR LoadStandardCursor(int id) {
  // The id itself becomes the pointer value: IDC_ARROW, 32512, gives the handle 0x7F00. Such a
  // handle points at nothing and must not be dereferenced; CursorId turns it back into the number.
  return id > 0 ? reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(id)) : nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
  ui::Context::Get().AssertUiThread();
  HCURSOR old = InputState().cursor;
  InputState().cursor = cursor;
  // The new cursor is stored before the shower runs, so GetCursor called from there returns the
  // new one. Setting the same handle again is not reported, but a change from one picture to
  // another is, with id 0 both times.
  if (old != cursor && InputState().shower != nullptr) InputState().shower(CursorId(cursor));
  return old;
}

HCURSOR GetCursor() { return InputState().cursor; }

int CursorId(HCURSOR cursor) {
  // Resource cursors are pictures, not standard ids.
  const auto value = reinterpret_cast<std::uintptr_t>(cursor);
  // Values up to 0xFFFF are taken as ids, and a null handle yields 0 this way too.
  return value <= 0xFFFF ? static_cast<int>(value) : 0;
}

short GetKeyState(int key) {
  const int down = InputState().keysDown.count(key) ? 0x8000 : 0;
  const int toggled = InputState().keysToggled.count(key) ? 1 : 0;
  // Bit 15 is the sign bit of a short, so a key that is down gives a negative result: down and
  // toggled is 0x8001, or -32767.
  return static_cast<short>(down | toggled);
}

namespace {
bool (*g_asyncKeyReader)(int key, bool& down) = nullptr;
}  // namespace

void ui::SetAsyncKeyReader(bool (*reader)(int key, bool& down)) { g_asyncKeyReader = reader; }

short GetAsyncKeyState(int key) {
  bool down = false;
  // The reader supplies the down bit alone; the toggle bit still comes from the input events. A
  // reader that returns false leaves the whole answer to GetKeyState.
  if (g_asyncKeyReader != nullptr && g_asyncKeyReader(key, down))
    return static_cast<short>((down ? 0x8000 : 0) | (GetKeyState(key) & 1));
  return GetKeyState(key);
}

BOOL GetCursorPos(LPPOINT point) {
  if (point == nullptr) return FALSE;
  *point = InputState().cursorPosition;
  return TRUE;
}

namespace ui {

void SetKeyToggled(int key, bool on) {
  if (on)
    InputState().keysToggled.insert(key);
  else
    InputState().keysToggled.erase(key);
}

void SetKeyDown(int key, bool down) {
  if (down)
    InputState().keysDown.insert(key);
  else
    InputState().keysDown.erase(key);
}

void SetCursorPosition(CPoint screenPoint) { InputState().cursorPosition = screenPoint; }

void SetCursorShower(void (*shower)(int cursorId)) { InputState().shower = shower; }

}  // namespace ui

namespace ui {
int ScreenBitsPerPixel() { return InputState().screenBits; }
// Zero or a negative depth puts the default of 32 back.
void SetScreenBitsPerPixel(int bits) { InputState().screenBits = bits > 0 ? bits : 32; }
}  // namespace ui
