#include "guicomponents/ThemeWrapper.h"

#include <vector>

#include "platform/win/DynamicLibrary.h"

namespace {

struct ThemeLibrary {
  HMODULE module = nullptr;
  bool tried = false;
  int attempts = 0;
  // Every cached entry-point slot, so that unloading can forget them.
  std::vector<void**> slots;
};

ThemeLibrary& Library() {
  static ThemeLibrary library;
  return library;
}

// Fills a function's cache slot on its first call: the library's entry
// point, or the function's fallback.
template <typename Fn>
Fn Cached(Fn& slot, const char* name, Fn fallback) {
  if (slot == nullptr) {
    slot = reinterpret_cast<Fn>(ThemeResolve(name, reinterpret_cast<void*>(fallback)));
    Library().slots.push_back(reinterpret_cast<void**>(&slot));
  }
  return slot;
}

}  // namespace

bool ThemeEnsureLoaded() {
  ThemeLibrary& lib = Library();
  if (lib.module == nullptr && !lib.tried) {
    lib.tried = true;
    ++lib.attempts;
    lib.module = LoadLibrary("UxTheme.dll");
  }
  return lib.module != nullptr;
}

void* ThemeResolve(const char* name, void* fallback) {
  if (!ThemeEnsureLoaded()) return fallback;
  void* entry = GetProcAddress(Library().module, name);
  return entry != nullptr ? entry : fallback;
}

void ThemeUnload() {
  ThemeLibrary& lib = Library();
  if (lib.module != nullptr) FreeLibrary(lib.module);
  lib.module = nullptr;
  lib.tried = false;
  for (void** slot : lib.slots) *slot = nullptr;
  lib.slots.clear();
}

int ThemeLoadAttempts() { return Library().attempts; }

// Each wrapped function keeps one cache slot of its own type; the fallback is
// a captureless lambda of the same signature.
HTHEME OpenThemeData(HWND window, const wchar_t* classList) {
  using Fn = HTHEME (*)(HWND, const wchar_t*);
  static Fn slot = nullptr;
  Fn fallback = [](HWND, const wchar_t*) -> HTHEME { return nullptr; };
  return Cached(slot, "OpenThemeData", fallback)(window, classList);
}

HRESULT SetWindowTheme(HWND window, const wchar_t* subAppName, const wchar_t* subIdList) {
  using Fn = HRESULT (*)(HWND, const wchar_t*, const wchar_t*);
  static Fn slot = nullptr;
  Fn fallback = [](HWND, const wchar_t*, const wchar_t*) -> HRESULT { return E_FAIL; };
  return Cached(slot, "SetWindowTheme", fallback)(window, subAppName, subIdList);
}

BOOL IsThemeActive() {
  using Fn = BOOL (*)();
  static Fn slot = nullptr;
  Fn fallback = []() -> BOOL { return FALSE; };
  return Cached(slot, "IsThemeActive", fallback)();
}

BOOL IsAppThemed() {
  using Fn = BOOL (*)();
  static Fn slot = nullptr;
  Fn fallback = []() -> BOOL { return FALSE; };
  return Cached(slot, "IsAppThemed", fallback)();
}

HTHEME GetWindowTheme(HWND window) {
  using Fn = HTHEME (*)(HWND);
  static Fn slot = nullptr;
  Fn fallback = [](HWND) -> HTHEME { return nullptr; };
  return Cached(slot, "GetWindowTheme", fallback)(window);
}

HRESULT EnableThemeDialogTexture(HWND window, DWORD flags) {
  using Fn = HRESULT (*)(HWND, DWORD);
  static Fn slot = nullptr;
  Fn fallback = [](HWND, DWORD) -> HRESULT { return E_FAIL; };
  return Cached(slot, "EnableThemeDialogTexture", fallback)(window, flags);
}

BOOL IsThemeDialogTextureEnabled(HWND window) {
  using Fn = BOOL (*)(HWND);
  static Fn slot = nullptr;
  Fn fallback = [](HWND) -> BOOL { return FALSE; };
  return Cached(slot, "IsThemeDialogTextureEnabled", fallback)(window);
}

DWORD GetThemeAppProperties() {
  using Fn = DWORD (*)();
  static Fn slot = nullptr;
  Fn fallback = []() -> DWORD { return 0; };
  return Cached(slot, "GetThemeAppProperties", fallback)();
}

void SetThemeAppProperties(DWORD flags) {
  using Fn = void (*)(DWORD);
  static Fn slot = nullptr;
  Fn fallback = [](DWORD) -> void {};
  Cached(slot, "SetThemeAppProperties", fallback)(flags);
}

HRESULT GetCurrentThemeName(wchar_t* themeFile, int maxFile, wchar_t* color, int maxColor, wchar_t* size, int maxSize) {
  using Fn = HRESULT (*)(wchar_t*, int, wchar_t*, int, wchar_t*, int);
  static Fn slot = nullptr;
  Fn fallback = [](wchar_t*, int, wchar_t*, int, wchar_t*, int) -> HRESULT { return E_FAIL; };
  return Cached(slot, "GetCurrentThemeName", fallback)(themeFile, maxFile, color, maxColor, size, maxSize);
}

HRESULT GetThemeDocumentationProperty(const wchar_t* themeName, const wchar_t* property, wchar_t* value, int maxValue) {
  using Fn = HRESULT (*)(const wchar_t*, const wchar_t*, wchar_t*, int);
  static Fn slot = nullptr;
  Fn fallback = [](const wchar_t*, const wchar_t*, wchar_t*, int) -> HRESULT { return E_FAIL; };
  return Cached(slot, "GetThemeDocumentationProperty", fallback)(themeName, property, value, maxValue);
}

HRESULT DrawThemeParentBackground(HWND window, HDC dc, const RECT* rect) {
  using Fn = HRESULT (*)(HWND, HDC, const RECT*);
  static Fn slot = nullptr;
  Fn fallback = [](HWND, HDC, const RECT*) -> HRESULT { return E_FAIL; };
  return Cached(slot, "DrawThemeParentBackground", fallback)(window, dc, rect);
}

HRESULT EnableTheming(BOOL enable) {
  using Fn = HRESULT (*)(BOOL);
  static Fn slot = nullptr;
  Fn fallback = [](BOOL) -> HRESULT { return E_FAIL; };
  return Cached(slot, "EnableTheming", fallback)(enable);
}

HTHEME ThemeWrapper::Open(HWND window, const wchar_t* classList) {
  Close();
  m_theme = ::OpenThemeData(window, classList);
  return m_theme;
}

void ThemeWrapper::Close() {
  if (m_theme != nullptr) CloseThemeData();
}

void ThemeWrapper::Attach(HTHEME theme) {
  Close();
  m_theme = theme;
}

HTHEME ThemeWrapper::Detach() {
  HTHEME theme = m_theme;
  m_theme = nullptr;
  return theme;
}

HRESULT ThemeWrapper::CloseThemeData() {
  using Fn = HRESULT (*)(HTHEME);
  static Fn slot = nullptr;
  Fn fallback = [](HTHEME) -> HRESULT { return E_FAIL; };
  const HRESULT result = Cached(slot, "CloseThemeData", fallback)(m_theme);
  m_theme = nullptr;
  return result;
}

HRESULT ThemeWrapper::DrawThemeBackground(HDC dc, int part, int state, const RECT* rect, const RECT* clip) {
  using Fn = HRESULT (*)(HTHEME, HDC, int, int, const RECT*, const RECT*);
  static Fn slot = nullptr;
  Fn fallback = [](HTHEME, HDC, int, int, const RECT*, const RECT*) -> HRESULT { return E_FAIL; };
  return Cached(slot, "DrawThemeBackground", fallback)(m_theme, dc, part, state, rect, clip);
}

HRESULT ThemeWrapper::DrawThemeText(HDC dc, int part, int state, const wchar_t* text, int count, DWORD flags, DWORD flags2, const RECT* rect) {
  using Fn = HRESULT (*)(HTHEME, HDC, int, int, const wchar_t*, int, DWORD, DWORD, const RECT*);
  static Fn slot = nullptr;
  Fn fallback = [](HTHEME, HDC, int, int, const wchar_t*, int, DWORD, DWORD, const RECT*) -> HRESULT { return E_FAIL; };
  return Cached(slot, "DrawThemeText", fallback)(m_theme, dc, part, state, text, count, flags, flags2, rect);
}

HRESULT ThemeWrapper::GetThemeBackgroundContentRect(HDC dc, int part, int state, const RECT* bounds, RECT* content) {
  using Fn = HRESULT (*)(HTHEME, HDC, int, int, const RECT*, RECT*);
  static Fn slot = nullptr;
  Fn fallback = [](HTHEME, HDC, int, int, const RECT*, RECT*) -> HRESULT { return E_FAIL; };
  return Cached(slot, "GetThemeBackgroundContentRect", fallback)(m_theme, dc, part, state, bounds, content);
}

HRESULT ThemeWrapper::GetThemeBackgroundExtent(HDC dc, int part, int state, const RECT* content, RECT* extent) {
  using Fn = HRESULT (*)(HTHEME, HDC, int, int, const RECT*, RECT*);
  static Fn slot = nullptr;
  Fn fallback = [](HTHEME, HDC, int, int, const RECT*, RECT*) -> HRESULT { return E_FAIL; };
  return Cached(slot, "GetThemeBackgroundExtent", fallback)(m_theme, dc, part, state, content, extent);
}

HRESULT ThemeWrapper::GetThemePartSize(HDC dc, int part, int state, RECT* rect, int sizeKind, SIZE* size) {
  using Fn = HRESULT (*)(HTHEME, HDC, int, int, RECT*, int, SIZE*);
  static Fn slot = nullptr;
  Fn fallback = [](HTHEME, HDC, int, int, RECT*, int, SIZE*) -> HRESULT { return E_FAIL; };
  return Cached(slot, "GetThemePartSize", fallback)(m_theme, dc, part, state, rect, sizeKind, size);
}

HRESULT ThemeWrapper::GetThemeTextExtent(HDC dc, int part, int state, const wchar_t* text, int count, DWORD flags, const RECT* bounds, RECT* extent) {
  using Fn = HRESULT (*)(HTHEME, HDC, int, int, const wchar_t*, int, DWORD, const RECT*, RECT*);
  static Fn slot = nullptr;
  Fn fallback = [](HTHEME, HDC, int, int, const wchar_t*, int, DWORD, const RECT*, RECT*) -> HRESULT { return E_FAIL; };
  return Cached(slot, "GetThemeTextExtent", fallback)(m_theme, dc, part, state, text, count, flags, bounds, extent);
}

HRESULT ThemeWrapper::GetThemeTextMetrics(HDC dc, int part, int state, void* metrics) {
  using Fn = HRESULT (*)(HTHEME, HDC, int, int, void*);
  static Fn slot = nullptr;
  Fn fallback = [](HTHEME, HDC, int, int, void*) -> HRESULT { return E_FAIL; };
  return Cached(slot, "GetThemeTextMetrics", fallback)(m_theme, dc, part, state, metrics);
}

HRESULT ThemeWrapper::GetThemeBackgroundRegion(HDC dc, int part, int state, const RECT* rect, void** region) {
  using Fn = HRESULT (*)(HTHEME, HDC, int, int, const RECT*, void**);
  static Fn slot = nullptr;
  Fn fallback = [](HTHEME, HDC, int, int, const RECT*, void**) -> HRESULT { return E_FAIL; };
  return Cached(slot, "GetThemeBackgroundRegion", fallback)(m_theme, dc, part, state, rect, region);
}

HRESULT ThemeWrapper::HitTestThemeBackground(HDC dc, int part, int state, DWORD options, const RECT* rect, void* region, POINT test, WORD* hitCode) {
  using Fn = HRESULT (*)(HTHEME, HDC, int, int, DWORD, const RECT*, void*, POINT, WORD*);
  static Fn slot = nullptr;
  Fn fallback = [](HTHEME, HDC, int, int, DWORD, const RECT*, void*, POINT, WORD*) -> HRESULT { return E_FAIL; };
  return Cached(slot, "HitTestThemeBackground", fallback)(m_theme, dc, part, state, options, rect, region, test, hitCode);
}

HRESULT ThemeWrapper::DrawThemeEdge(HDC dc, int part, int state, const RECT* dest, UINT edge, UINT flags, RECT* content) {
  using Fn = HRESULT (*)(HTHEME, HDC, int, int, const RECT*, UINT, UINT, RECT*);
  static Fn slot = nullptr;
  Fn fallback = [](HTHEME, HDC, int, int, const RECT*, UINT, UINT, RECT*) -> HRESULT { return E_FAIL; };
  return Cached(slot, "DrawThemeEdge", fallback)(m_theme, dc, part, state, dest, edge, flags, content);
}

HRESULT ThemeWrapper::DrawThemeIcon(HDC dc, int part, int state, const RECT* rect, void* imageList, int image) {
  using Fn = HRESULT (*)(HTHEME, HDC, int, int, const RECT*, void*, int);
  static Fn slot = nullptr;
  Fn fallback = [](HTHEME, HDC, int, int, const RECT*, void*, int) -> HRESULT { return E_FAIL; };
  return Cached(slot, "DrawThemeIcon", fallback)(m_theme, dc, part, state, rect, imageList, image);
}

BOOL ThemeWrapper::IsThemePartDefined(int part, int state) {
  using Fn = BOOL (*)(HTHEME, int, int);
  static Fn slot = nullptr;
  Fn fallback = [](HTHEME, int, int) -> BOOL { return FALSE; };
  return Cached(slot, "IsThemePartDefined", fallback)(m_theme, part, state);
}

BOOL ThemeWrapper::IsThemeBackgroundPartiallyTransparent(int part, int state) {
  using Fn = BOOL (*)(HTHEME, int, int);
  static Fn slot = nullptr;
  Fn fallback = [](HTHEME, int, int) -> BOOL { return FALSE; };
  return Cached(slot, "IsThemeBackgroundPartiallyTransparent", fallback)(m_theme, part, state);
}

HRESULT ThemeWrapper::GetThemeColor(int part, int state, int prop, COLORREF* color) {
  using Fn = HRESULT (*)(HTHEME, int, int, int, COLORREF*);
  static Fn slot = nullptr;
  Fn fallback = [](HTHEME, int, int, int, COLORREF*) -> HRESULT { return E_FAIL; };
  return Cached(slot, "GetThemeColor", fallback)(m_theme, part, state, prop, color);
}

HRESULT ThemeWrapper::GetThemeMetric(HDC dc, int part, int state, int prop, int* value) {
  using Fn = HRESULT (*)(HTHEME, HDC, int, int, int, int*);
  static Fn slot = nullptr;
  Fn fallback = [](HTHEME, HDC, int, int, int, int*) -> HRESULT { return E_FAIL; };
  return Cached(slot, "GetThemeMetric", fallback)(m_theme, dc, part, state, prop, value);
}

HRESULT ThemeWrapper::GetThemeString(int part, int state, int prop, wchar_t* buffer, int maxChars) {
  using Fn = HRESULT (*)(HTHEME, int, int, int, wchar_t*, int);
  static Fn slot = nullptr;
  Fn fallback = [](HTHEME, int, int, int, wchar_t*, int) -> HRESULT { return E_FAIL; };
  return Cached(slot, "GetThemeString", fallback)(m_theme, part, state, prop, buffer, maxChars);
}

HRESULT ThemeWrapper::GetThemeBool(int part, int state, int prop, BOOL* value) {
  using Fn = HRESULT (*)(HTHEME, int, int, int, BOOL*);
  static Fn slot = nullptr;
  Fn fallback = [](HTHEME, int, int, int, BOOL*) -> HRESULT { return E_FAIL; };
  return Cached(slot, "GetThemeBool", fallback)(m_theme, part, state, prop, value);
}

HRESULT ThemeWrapper::GetThemeInt(int part, int state, int prop, int* value) {
  using Fn = HRESULT (*)(HTHEME, int, int, int, int*);
  static Fn slot = nullptr;
  Fn fallback = [](HTHEME, int, int, int, int*) -> HRESULT { return E_FAIL; };
  return Cached(slot, "GetThemeInt", fallback)(m_theme, part, state, prop, value);
}

HRESULT ThemeWrapper::GetThemeEnumValue(int part, int state, int prop, int* value) {
  using Fn = HRESULT (*)(HTHEME, int, int, int, int*);
  static Fn slot = nullptr;
  Fn fallback = [](HTHEME, int, int, int, int*) -> HRESULT { return E_FAIL; };
  return Cached(slot, "GetThemeEnumValue", fallback)(m_theme, part, state, prop, value);
}

HRESULT ThemeWrapper::GetThemePosition(int part, int state, int prop, POINT* point) {
  using Fn = HRESULT (*)(HTHEME, int, int, int, POINT*);
  static Fn slot = nullptr;
  Fn fallback = [](HTHEME, int, int, int, POINT*) -> HRESULT { return E_FAIL; };
  return Cached(slot, "GetThemePosition", fallback)(m_theme, part, state, prop, point);
}

HRESULT ThemeWrapper::GetThemeFont(HDC dc, int part, int state, int prop, void* font) {
  using Fn = HRESULT (*)(HTHEME, HDC, int, int, int, void*);
  static Fn slot = nullptr;
  Fn fallback = [](HTHEME, HDC, int, int, int, void*) -> HRESULT { return E_FAIL; };
  return Cached(slot, "GetThemeFont", fallback)(m_theme, dc, part, state, prop, font);
}

HRESULT ThemeWrapper::GetThemeRect(int part, int state, int prop, RECT* rect) {
  using Fn = HRESULT (*)(HTHEME, int, int, int, RECT*);
  static Fn slot = nullptr;
  Fn fallback = [](HTHEME, int, int, int, RECT*) -> HRESULT { return E_FAIL; };
  return Cached(slot, "GetThemeRect", fallback)(m_theme, part, state, prop, rect);
}

HRESULT ThemeWrapper::GetThemeMargins(HDC dc, int part, int state, int prop, RECT* rect, void* margins) {
  using Fn = HRESULT (*)(HTHEME, HDC, int, int, int, RECT*, void*);
  static Fn slot = nullptr;
  Fn fallback = [](HTHEME, HDC, int, int, int, RECT*, void*) -> HRESULT { return E_FAIL; };
  return Cached(slot, "GetThemeMargins", fallback)(m_theme, dc, part, state, prop, rect, margins);
}

HRESULT ThemeWrapper::GetThemeIntList(int part, int state, int prop, void* list) {
  using Fn = HRESULT (*)(HTHEME, int, int, int, void*);
  static Fn slot = nullptr;
  Fn fallback = [](HTHEME, int, int, int, void*) -> HRESULT { return E_FAIL; };
  return Cached(slot, "GetThemeIntList", fallback)(m_theme, part, state, prop, list);
}

HRESULT ThemeWrapper::GetThemePropertyOrigin(int part, int state, int prop, int* origin) {
  using Fn = HRESULT (*)(HTHEME, int, int, int, int*);
  static Fn slot = nullptr;
  Fn fallback = [](HTHEME, int, int, int, int*) -> HRESULT { return E_FAIL; };
  return Cached(slot, "GetThemePropertyOrigin", fallback)(m_theme, part, state, prop, origin);
}

HRESULT ThemeWrapper::GetThemeFilename(int part, int state, int prop, wchar_t* buffer, int maxChars) {
  using Fn = HRESULT (*)(HTHEME, int, int, int, wchar_t*, int);
  static Fn slot = nullptr;
  Fn fallback = [](HTHEME, int, int, int, wchar_t*, int) -> HRESULT { return E_FAIL; };
  return Cached(slot, "GetThemeFilename", fallback)(m_theme, part, state, prop, buffer, maxChars);
}

COLORREF ThemeWrapper::GetThemeSysColor(int colorId) {
  using Fn = COLORREF (*)(HTHEME, int);
  static Fn slot = nullptr;
  Fn fallback = [](HTHEME, int) -> COLORREF { return 0xFFFFFFu; };
  return Cached(slot, "GetThemeSysColor", fallback)(m_theme, colorId);
}

void* ThemeWrapper::GetThemeSysColorBrush(int colorId) {
  using Fn = void* (*)(HTHEME, int);
  static Fn slot = nullptr;
  Fn fallback = [](HTHEME, int) -> void* { return nullptr; };
  return Cached(slot, "GetThemeSysColorBrush", fallback)(m_theme, colorId);
}

BOOL ThemeWrapper::GetThemeSysBool(int boolId) {
  using Fn = BOOL (*)(HTHEME, int);
  static Fn slot = nullptr;
  Fn fallback = [](HTHEME, int) -> BOOL { return FALSE; };
  return Cached(slot, "GetThemeSysBool", fallback)(m_theme, boolId);
}

int ThemeWrapper::GetThemeSysSize(int sizeId) {
  using Fn = int (*)(HTHEME, int);
  static Fn slot = nullptr;
  Fn fallback = [](HTHEME, int) -> int { return 0; };
  return Cached(slot, "GetThemeSysSize", fallback)(m_theme, sizeId);
}

HRESULT ThemeWrapper::GetThemeSysFont(int fontId, void* font) {
  using Fn = HRESULT (*)(HTHEME, int, void*);
  static Fn slot = nullptr;
  Fn fallback = [](HTHEME, int, void*) -> HRESULT { return E_FAIL; };
  return Cached(slot, "GetThemeSysFont", fallback)(m_theme, fontId, font);
}

HRESULT ThemeWrapper::GetThemeSysString(int stringId, wchar_t* buffer, int maxChars) {
  using Fn = HRESULT (*)(HTHEME, int, wchar_t*, int);
  static Fn slot = nullptr;
  Fn fallback = [](HTHEME, int, wchar_t*, int) -> HRESULT { return E_FAIL; };
  return Cached(slot, "GetThemeSysString", fallback)(m_theme, stringId, buffer, maxChars);
}

HRESULT ThemeWrapper::GetThemeSysInt(int intId, int* value) {
  using Fn = HRESULT (*)(HTHEME, int, int*);
  static Fn slot = nullptr;
  Fn fallback = [](HTHEME, int, int*) -> HRESULT { return E_FAIL; };
  return Cached(slot, "GetThemeSysInt", fallback)(m_theme, intId, value);
}
