#pragma once
// The desktop's visual-styles functions, called through the styles library
// loaded at run time. When the library or one of its entry points is
// missing, each call answers with a fixed failure so that callers draw their
// classic look instead.
#include <cstdint>

#include "platform/window/WinDefs.h"

struct HTHEME__;
typedef HTHEME__* HTHEME;
typedef std::int32_t HRESULT;
#ifndef E_FAIL
#define E_FAIL (static_cast<HRESULT>(0x80004005u))
#endif
#ifndef S_OK
#define S_OK (static_cast<HRESULT>(0))
#endif

// Library operations. ThemeEnsureLoaded loads the library on first use (a
// failed load is not retried) and answers whether it is loaded.
bool ThemeEnsureLoaded();
// The named entry point, or fallback when the library or the name is missing.
void* ThemeResolve(const char* name, void* fallback);
// Frees the library and forgets every cached entry point, so that the next
// call loads it again.
void ThemeUnload();
// How often loading the library was tried (for tests).
int ThemeLoadAttempts();

// Free functions of the styles library.
HTHEME OpenThemeData(HWND window, const wchar_t* classList);
HRESULT SetWindowTheme(HWND window, const wchar_t* subAppName, const wchar_t* subIdList);
BOOL IsThemeActive();
BOOL IsAppThemed();
HTHEME GetWindowTheme(HWND window);
HRESULT EnableThemeDialogTexture(HWND window, DWORD flags);
BOOL IsThemeDialogTextureEnabled(HWND window);
DWORD GetThemeAppProperties();
void SetThemeAppProperties(DWORD flags);
HRESULT GetCurrentThemeName(wchar_t* themeFile, int maxFile, wchar_t* color, int maxColor, wchar_t* size,
                            int maxSize);
HRESULT GetThemeDocumentationProperty(const wchar_t* themeName, const wchar_t* property, wchar_t* value,
                                      int maxValue);
HRESULT DrawThemeParentBackground(HWND window, HDC dc, const RECT* rect);
HRESULT EnableTheming(BOOL enable);

// One theme handle: opened by Open, closed by Close, reopening and the
// destructor.
class ThemeWrapper {
public:
  ThemeWrapper() = default;
  ~ThemeWrapper() { Close(); }
  ThemeWrapper(const ThemeWrapper&) = delete;
  ThemeWrapper& operator=(const ThemeWrapper&) = delete;

  // Closes the held handle and opens one for the class list; the handle is
  // null when the library is missing.
  HTHEME Open(HWND window, const wchar_t* classList);
  // Closes the held handle, if any.
  void Close();
  void Attach(HTHEME theme);
  HTHEME Detach();
  HTHEME GetHandle() const { return m_theme; }
  bool IsNull() const { return m_theme == nullptr; }

  HRESULT CloseThemeData();
  HRESULT DrawThemeBackground(HDC dc, int part, int state, const RECT* rect, const RECT* clip);
  HRESULT DrawThemeText(HDC dc, int part, int state, const wchar_t* text, int count, DWORD flags, DWORD flags2,
                        const RECT* rect);
  HRESULT GetThemeBackgroundContentRect(HDC dc, int part, int state, const RECT* bounds, RECT* content);
  HRESULT GetThemeBackgroundExtent(HDC dc, int part, int state, const RECT* content, RECT* extent);
  HRESULT GetThemePartSize(HDC dc, int part, int state, RECT* rect, int sizeKind, SIZE* size);
  HRESULT GetThemeTextExtent(HDC dc, int part, int state, const wchar_t* text, int count, DWORD flags,
                             const RECT* bounds, RECT* extent);
  HRESULT GetThemeTextMetrics(HDC dc, int part, int state, void* metrics);
  HRESULT GetThemeBackgroundRegion(HDC dc, int part, int state, const RECT* rect, void** region);
  HRESULT HitTestThemeBackground(HDC dc, int part, int state, DWORD options, const RECT* rect, void* region,
                                 POINT test, WORD* hitCode);
  HRESULT DrawThemeEdge(HDC dc, int part, int state, const RECT* dest, UINT edge, UINT flags, RECT* content);
  HRESULT DrawThemeIcon(HDC dc, int part, int state, const RECT* rect, void* imageList, int image);
  BOOL IsThemePartDefined(int part, int state);
  BOOL IsThemeBackgroundPartiallyTransparent(int part, int state);
  HRESULT GetThemeColor(int part, int state, int prop, COLORREF* color);
  HRESULT GetThemeMetric(HDC dc, int part, int state, int prop, int* value);
  HRESULT GetThemeString(int part, int state, int prop, wchar_t* buffer, int maxChars);
  HRESULT GetThemeBool(int part, int state, int prop, BOOL* value);
  HRESULT GetThemeInt(int part, int state, int prop, int* value);
  HRESULT GetThemeEnumValue(int part, int state, int prop, int* value);
  HRESULT GetThemePosition(int part, int state, int prop, POINT* point);
  HRESULT GetThemeFont(HDC dc, int part, int state, int prop, void* font);
  HRESULT GetThemeRect(int part, int state, int prop, RECT* rect);
  HRESULT GetThemeMargins(HDC dc, int part, int state, int prop, RECT* rect, void* margins);
  HRESULT GetThemeIntList(int part, int state, int prop, void* list);
  HRESULT GetThemePropertyOrigin(int part, int state, int prop, int* origin);
  HRESULT GetThemeFilename(int part, int state, int prop, wchar_t* buffer, int maxChars);
  COLORREF GetThemeSysColor(int colorId);
  void* GetThemeSysColorBrush(int colorId);
  BOOL GetThemeSysBool(int boolId);
  int GetThemeSysSize(int sizeId);
  HRESULT GetThemeSysFont(int fontId, void* font);
  HRESULT GetThemeSysString(int stringId, wchar_t* buffer, int maxChars);
  HRESULT GetThemeSysInt(int intId, int* value);

private:
  HTHEME m_theme = nullptr;
};
