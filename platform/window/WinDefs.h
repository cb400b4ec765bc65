/*
 * Declares the vocabulary shared by the window code: parameter types, handles, message and style
 * values, plain records and small geometry classes. CPoint, CSize and CRect derive from the plain
 * records and add no data, so they pass wherever a pointer to the record is wanted. Messages often
 * pack two 16-bit values into one parameter; the MAKE functions join them and LOWORD and HIWORD
 * take them apart. Constants of different families reuse the same numbers, so a value has meaning
 * only beside the message, style word or field it belongs to.
 */
#pragma once
// The window layer's integer types, handles, geometry and the internal
// enumeration of window messages, notification codes and styles, with the
// values the callers use. Light on purpose: every window header includes it.
#include <cstdint>

#include "platform/classlib/WinTypes.h"

// Pointer-sized, so that a message parameter can carry an address as well as a number.
// Driver::Resize sends the address of its MINMAXINFO this way, as an LPARAM.
typedef std::uintptr_t UINT_PTR;
typedef std::intptr_t INT_PTR;
typedef std::uintptr_t DWORD_PTR;
typedef std::uintptr_t WPARAM;
typedef std::intptr_t LPARAM;
typedef std::intptr_t LRESULT;
typedef DWORD COLORREF;

// Handles are opaque tokens looked up in the handle tables of ui::Context;
// each kind is its own type so that one cannot pass for another.
struct HWND__;
struct HDC__;
struct HFONT__;
struct HBITMAP__;
struct HPEN__;
struct HBRUSH__;
struct HMENU__;
struct HTREEITEM__;
typedef HWND__* HWND;
typedef HDC__* HDC;
typedef HFONT__* HFONT;
typedef HBITMAP__* HBITMAP;
typedef HPEN__* HPEN;
typedef HBRUSH__* HBRUSH;
typedef HMENU__* HMENU;
// Any of the typed handles above converts to this without a cast, but the way back needs one, and
// there the compiler no longer tells a pen from a font.
typedef void* HGDIOBJ;
typedef void* HANDLE;
typedef HTREEITEM__* HTREEITEM;

// Red sits in the lowest byte: RGB(255, 128, 0) is 0x0080FF. Each part is cut to 8 bits and not
// clamped, so 256 becomes 0.
constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
// Its top byte is set, which RGB leaves at zero, so no colour made by RGB can equal it.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
constexpr int GetRValue(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }
// The result is unsigned. A coordinate of -5 is packed as 0xFFFB and comes back as 65531; a
// receiver must cast it to a signed 16-bit type to get -5 again.
constexpr WORD LOWORD(DWORD_PTR v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(DWORD_PTR v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
// The high half is widened before the shift so that no bits are lost: MAKELONG(0x1234, 1) is
// 0x00011234.
constexpr DWORD MAKELONG(WORD lo, WORD hi) { return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16); }
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return MAKELONG(lo, hi); }
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return static_cast<LPARAM>(MAKELONG(lo, hi)); }

struct POINT {
  LONG x;
  LONG y;
};
struct SIZE {
  LONG cx;
  LONG cy;
};
// Right and bottom lie just outside the area, as PtInRect applies them: {0, 0, 10, 5} covers
// columns 0 to 9 and rows 0 to 4.
struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;
typedef POINT* LPPOINT;
typedef int* LPINT;

// A message as a message loop takes it from the queue.
struct MSG {
  // The defaults matter to code that fills in only some fields: Driver::PressKey sets the first
  // four and leaves time and pt at zero.
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt{0, 0};
};
typedef MSG* LPMSG;

// WM_GETMINMAXINFO's record: what a window allows for its size when the
// user drags its frame or maximises it.
struct MINMAXINFO {
  // The sender fills in starting limits, the window's handler may overwrite them, and the sender
  // reads them back after SendMessage. There are no default values, so the sender must initialise
  // the record.
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

// The conversion from POINT is implicit, so a plain record can be given to any function that takes
// a CPoint.
class CPoint : public POINT {
public:
  CPoint() : POINT{0, 0} {}
  CPoint(int px, int py) : POINT{px, py} {}
  CPoint(POINT p) : POINT(p) {}
  // Moves this point in place, whereas operator+ and operator- leave both operands alone and
  // return a new one.
  void Offset(int dx, int dy) { x += dx, y += dy; }
  bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
  bool operator!=(const CPoint& o) const { return !(*this == o); }
  CPoint operator+(const CPoint& o) const { return CPoint(x + o.x, y + o.y); }
  CPoint operator-(const CPoint& o) const { return CPoint(x - o.x, y - o.y); }
};

// Extents are stored as given, negative ones included: the Size of CRect(10, 10, 4, 4) is (-6,
// -6).
class CSize : public SIZE {
public:
  CSize() : SIZE{0, 0} {}
  CSize(int w, int h) : SIZE{w, h} {}
  CSize(SIZE s) : SIZE(s) {}
  bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
  bool operator!=(const CSize& o) const { return !(*this == o); }
};

// Four edges are stored and the size is derived from them, so assigning left alone changes the
// width as well as the position.
class CRect : public RECT {
public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  CRect(const RECT& r) : RECT(r) {}
  // The far edges are computed: a corner of (10, 20) with a size of (30, 40) gives {10, 20, 40,
  // 60}.
  CRect(CPoint topLeft, CSize size) : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
  // Negative when the edges are swapped; call NormalizeRect first where a real extent is needed.
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  CPoint TopLeft() const { return CPoint(left, top); }
  CPoint BottomRight() const { return CPoint(right, bottom); }
  // Integer division drops the fraction towards zero: edges 0 and 5 give 2, edges -5 and 0 give
  // -2.
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
  // Swapped edges count as empty too, so a rectangle dragged from right to left must be normalised
  // before this test.
  bool IsRectEmpty() const { return right <= left || bottom <= top; }
  // Stricter than IsRectEmpty: {5, 5, 5, 5} is empty but not null.
  bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  // With the far edges excluded, two rectangles side by side never both claim a point: x = 10
  // belongs to {10, 0, 20, 10} and not to {0, 0, 10, 10}.
  bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  void SetRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
  void SetRectEmpty() { SetRect(0, 0, 0, 0); }
  // Both edges of an axis move by the same amount, which keeps the size.
  void OffsetRect(int dx, int dy) { left += dx, right += dx, top += dy, bottom += dy; }
  void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
  // Each side moves, so the width grows by twice dx: {10, 10, 20, 20} inflated by (3, 2) becomes
  // {7, 8, 23, 22}.
  void InflateRect(int dx, int dy) { left -= dx, right += dx, top -= dy, bottom += dy; }
  // Nothing stops at zero. A width of 10 deflated by 6 leaves left at 6 and right at 4, which
  // IsRectEmpty reports as empty.
  void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
  // Stores the common area in this object and returns TRUE; without one it zeroes this object and
  // returns FALSE.
  BOOL IntersectRect(LPCRECT a, LPCRECT b);
  // An empty input is left out and does not stretch the result to its corner: {0, 0, 0, 0} with
  // {50, 50, 60, 60} gives the second unchanged. FALSE means both were empty.
  BOOL UnionRect(LPCRECT a, LPCRECT b);
  void NormalizeRect();
  // Compares edges, not areas, so two empty rectangles at different places are unequal.
  bool operator==(const CRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  bool operator!=(const CRect& o) const { return !(*this == o); }
  // Hands out the address of this object, so a callee that writes through it changes the rectangle
  // directly, and the pointer lasts no longer than the object.
  operator LPRECT() { return this; }
  operator LPCRECT() const { return this; }
};

// A place in an enumeration (selected items, chosen files).
struct OzPositionTag;
// The tag type has no definition here, so a position can be kept, compared and passed back, but
// not dereferenced or stepped by arithmetic.
typedef OzPositionTag* POSITION;

// Button and dialog results.
#ifndef IDOK
#define IDOK 1
// The guard tests IDOK alone, so a header that defines IDOK earlier has to bring the other three
// as well.
#define IDCANCEL 2
#define IDYES 6
#define IDNO 7
#endif
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDCLOSE = 8;
constexpr int IDHELP = 9;
// Shared by controls that nobody addresses, so it cannot serve to look up one of them.
constexpr UINT IDC_STATIC = static_cast<UINT>(-1);

// Window messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
// The session with the window system ends (wParam TRUE): the program must
// close down without asking anything. lParam ENDSESSION_CLOSEAPP: only the
// program's windows went (its main window destroyed on the display).
constexpr UINT WM_ENDSESSION = 0x0016;
constexpr LPARAM ENDSESSION_CLOSEAPP = 0x00000001;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_MEASUREITEM = 0x002C;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_INITMENUPOPUP = 0x0117;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_CLICK = 0x00F5;
constexpr UINT WM_MOUSEMOVE = 0x0200;
// A press added to these messages ends ongoing work such as a spinning plot only once IsUserPress
// in UserActions.cpp lists it too.
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
constexpr UINT WM_KICKIDLE = 0x036A;
constexpr UINT WM_USER = 0x0400;
// A system setting changed (wParam: the SPI_ code of the setting).
constexpr UINT WM_SETTINGCHANGE = 0x001A;
// RedrawWindow flags.
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_FRAME = 0x0400;
constexpr UINT WM_APP = 0x8000;
// A notification handed back to the control that sent it.
constexpr UINT WM_REFLECT_BASE = 0xBC00;

// Mouse key flags of the mouse messages.
constexpr UINT MK_LBUTTON = 0x0001;
// These are bits that travel together in wParam: a left press with Ctrl held is MK_LBUTTON |
// MK_CONTROL, 0x0009.
constexpr UINT MK_RBUTTON = 0x0002;
constexpr UINT MK_SHIFT = 0x0004;
constexpr UINT MK_CONTROL = 0x0008;

// Virtual keys the controls react to.
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
// The Alt key; Driver::PressKey sets it for kAlt.
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
constexpr UINT VK_F2 = 0x71;
// Keys with a toggle (GetKeyState bit 0).
constexpr UINT VK_CAPITAL = 0x14;
constexpr UINT VK_NUMLOCK = 0x90;
constexpr UINT VK_SCROLL = 0x91;

// Command notification codes (high word of WM_COMMAND's wParam).
constexpr UINT CN_COMMAND = 0;
// Does not fit the 16 bits of a notification code. HIWORD yields at most 0xFFFF, so no code
// unpacked from a WM_COMMAND compares equal to this value.
constexpr UINT CN_UPDATE_COMMAND_UI = static_cast<UINT>(-1);
// Equal to CN_COMMAND, so a button click and a menu command carry the same high word and are told
// apart by their id or by lParam.
constexpr UINT BN_CLICKED = 0;
constexpr UINT BN_DOUBLECLICKED = 5;
constexpr UINT EN_SETFOCUS = 0x0100;
constexpr UINT EN_KILLFOCUS = 0x0200;
constexpr UINT EN_CHANGE = 0x0300;
constexpr UINT EN_UPDATE = 0x0400;
// The numbers overlap between control kinds: 5 is both CBN_EDITCHANGE and BN_DOUBLECLICKED. A
// handler must know which control sent the code.
constexpr UINT CBN_SELCHANGE = 1;
constexpr UINT CBN_DBLCLK = 2;
constexpr UINT CBN_SETFOCUS = 3;
constexpr UINT CBN_KILLFOCUS = 4;
constexpr UINT CBN_EDITCHANGE = 5;
constexpr UINT CBN_EDITUPDATE = 6;
constexpr UINT CBN_DROPDOWN = 7;
constexpr UINT CBN_CLOSEUP = 8;
constexpr UINT CBN_SELENDOK = 9;
constexpr UINT LBN_SELCHANGE = 1;
constexpr UINT LBN_DBLCLK = 2;

// WM_NOTIFY codes; text is 8-bit, so the names carry the 8-bit values.
constexpr UINT NM_CLICK = static_cast<UINT>(-2);
// With a 32-bit UINT, -3 becomes 0xFFFFFFFD, far from the small WM_COMMAND codes. Compare against
// these constants as unsigned values.
constexpr UINT NM_DBLCLK = static_cast<UINT>(-3);
constexpr UINT NM_RETURN = static_cast<UINT>(-4);
constexpr UINT NM_RCLICK = static_cast<UINT>(-5);
constexpr UINT NM_RDBLCLK = static_cast<UINT>(-6);
constexpr UINT NM_SETFOCUS = static_cast<UINT>(-7);
constexpr UINT NM_KILLFOCUS = static_cast<UINT>(-8);
constexpr UINT NM_CUSTOMDRAW = static_cast<UINT>(-12);
constexpr UINT LVN_ITEMCHANGING = static_cast<UINT>(-100);
constexpr UINT LVN_ITEMCHANGED = static_cast<UINT>(-101);
constexpr UINT LVN_INSERTITEM = static_cast<UINT>(-102);
constexpr UINT LVN_DELETEITEM = static_cast<UINT>(-103);
constexpr UINT LVN_DELETEALLITEMS = static_cast<UINT>(-104);
constexpr UINT LVN_BEGINLABELEDIT = static_cast<UINT>(-105);
constexpr UINT LVN_ENDLABELEDIT = static_cast<UINT>(-106);
constexpr UINT LVN_COLUMNCLICK = static_cast<UINT>(-108);
constexpr UINT LVN_BEGINDRAG = static_cast<UINT>(-109);
constexpr UINT LVN_ITEMACTIVATE = static_cast<UINT>(-114);
constexpr UINT LVN_GETDISPINFO = static_cast<UINT>(-150);
constexpr UINT LVN_KEYDOWN = static_cast<UINT>(-155);
constexpr UINT LVN_MARQUEEBEGIN = static_cast<UINT>(-156);
constexpr UINT HDN_ITEMCHANGING = static_cast<UINT>(-300);
constexpr UINT HDN_ITEMCHANGED = static_cast<UINT>(-301);
constexpr UINT HDN_ITEMCLICK = static_cast<UINT>(-302);
constexpr UINT HDN_ITEMDBLCLICK = static_cast<UINT>(-303);
constexpr UINT HDN_DIVIDERDBLCLICK = static_cast<UINT>(-305);
constexpr UINT HDN_BEGINTRACK = static_cast<UINT>(-306);
constexpr UINT HDN_ENDTRACK = static_cast<UINT>(-307);
constexpr UINT HDN_TRACK = static_cast<UINT>(-308);
// The W codes lie 20 below their plain partners, -300 against -320 for instance, so a handler that
// matches one form does not see the other.
constexpr UINT HDN_ITEMCHANGINGW = static_cast<UINT>(-320);
constexpr UINT HDN_ITEMCLICKW = static_cast<UINT>(-322);
constexpr UINT HDN_DIVIDERDBLCLICKW = static_cast<UINT>(-325);
constexpr UINT HDN_BEGINTRACKW = static_cast<UINT>(-326);
constexpr UINT TCN_SELCHANGE = static_cast<UINT>(-551);
constexpr UINT TCN_SELCHANGING = static_cast<UINT>(-552);
constexpr UINT TVN_SELCHANGING = static_cast<UINT>(-401);
constexpr UINT TVN_SELCHANGED = static_cast<UINT>(-402);
constexpr UINT TVN_ITEMEXPANDING = static_cast<UINT>(-405);
constexpr UINT TVN_ITEMEXPANDED = static_cast<UINT>(-406);
constexpr UINT TVN_DELETEITEM = static_cast<UINT>(-409);
constexpr UINT TVN_KEYDOWN = static_cast<UINT>(-412);

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
// The same bit as WS_MAXIMIZEBOX, just as WS_GROUP shares its bit with WS_MINIMIZEBOX. Which one
// is meant depends on whether the style belongs to a control or to a frame.
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_BORDER = 0x00800000;
// Two bits, one of them WS_BORDER. A merely bordered window gives a nonzero style & WS_CAPTION, so
// compare the masked value with the whole constant.
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
// Comes to 0x00CF0000. WS_OVERLAPPED adds nothing, being zero, and so cannot be tested with a
// bitwise and.
constexpr DWORD WS_OVERLAPPEDWINDOW = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
// Frame style: the frame's title shows its document's title.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
// The first pane of a frame (its view) and the standard command ids of the
// File menu and of its recent-file entries.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
constexpr UINT ID_FILE_NEW = 0xE100;
constexpr UINT ID_FILE_OPEN = 0xE101;
constexpr UINT ID_FILE_CLOSE = 0xE102;
constexpr UINT ID_FILE_SAVE = 0xE103;
constexpr UINT ID_FILE_SAVE_AS = 0xE104;
constexpr UINT ID_FILE_PRINT_SETUP = 0xE106;
constexpr UINT ID_FILE_PRINT = 0xE107;
constexpr UINT ID_FILE_PRINT_DIRECT = 0xE108;
// The recent-file ids run without a gap up to ID_FILE_MRU_FILE16, 16 in all, so an entry's index
// is its id less this one: 0xE113 is index 3.
constexpr UINT ID_FILE_MRU_FILE1 = 0xE110;
constexpr UINT ID_FILE_MRU_FILE16 = 0xE11F;
constexpr UINT ID_APP_ABOUT = 0xE140;
constexpr UINT ID_APP_EXIT = 0xE141;
constexpr DWORD BS_PUSHBUTTON = 0x0;
constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
constexpr DWORD BS_CHECKBOX = 0x2;
constexpr DWORD BS_AUTOCHECKBOX = 0x3;
constexpr DWORD BS_RADIOBUTTON = 0x4;
constexpr DWORD BS_3STATE = 0x5;
constexpr DWORD BS_AUTO3STATE = 0x6;
constexpr DWORD BS_GROUPBOX = 0x7;
constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
constexpr DWORD BS_OWNERDRAW = 0xB;
// The button kinds above are numbers, not flags: 0x9 contains the bit of 0x1. Mask first and then
// compare: 0x50010003 & 0xF is 0x3, BS_AUTOCHECKBOX.
constexpr DWORD BS_TYPEMASK = 0xF;
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_NUMBER = 0x2000;
constexpr DWORD SS_LEFT = 0x0;
constexpr DWORD SS_CENTER = 0x1;
constexpr DWORD SS_RIGHT = 0x2;
// Also a number within the low bits and not a flag: 0xD contains the bit of SS_CENTER. SS_NOPREFIX
// is a separate bit that can be added to any kind.
constexpr DWORD SS_OWNERDRAW = 0xD;
// A picture static: it shows the bitmap given by CStatic::SetBitmap and takes its size.
constexpr DWORD SS_BITMAP = 0xE;
constexpr DWORD SS_NOPREFIX = 0x80;
constexpr DWORD CBS_SIMPLE = 0x1;
constexpr DWORD CBS_DROPDOWN = 0x2;
// Holds the bits of both kinds above, so testing style & CBS_DROPDOWN is true for this one as
// well.
constexpr DWORD CBS_DROPDOWNLIST = 0x3;
constexpr DWORD CBS_OWNERDRAWFIXED = 0x10;
constexpr DWORD CBS_SORT = 0x100;
constexpr DWORD CBS_HASSTRINGS = 0x200;
constexpr DWORD SBS_HORZ = 0x0;
constexpr DWORD SBS_VERT = 0x1;
constexpr DWORD LBS_SORT = 0x2;
constexpr DWORD LBS_MULTIPLESEL = 0x8;
constexpr DWORD LBS_EXTENDEDSEL = 0x800;
constexpr DWORD LVS_ICON = 0x0;
constexpr DWORD LVS_REPORT = 0x1;
constexpr DWORD LVS_SMALLICON = 0x2;
constexpr DWORD LVS_LIST = 0x3;
// Masks out the view kind, which is then compared as a number; LVS_ICON is zero and cannot be
// found by a bit test.
constexpr DWORD LVS_TYPEMASK = 0x3;
constexpr DWORD LVS_SINGLESEL = 0x4;
constexpr DWORD LVS_SHOWSELALWAYS = 0x8;
constexpr DWORD LVS_OWNERDATA = 0x1000;
constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
// The extended styles form a word of their own: LVS_EX_CHECKBOXES has the value of LVS_SINGLESEL,
// so the two sets must not be mixed.
constexpr DWORD LVS_EX_GRIDLINES = 0x1;
constexpr DWORD LVS_EX_CHECKBOXES = 0x4;
constexpr DWORD LVS_EX_TRACKSELECT = 0x8;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x20;
constexpr DWORD LVS_EX_LABELTIP = 0x4000;
constexpr DWORD TVS_HASBUTTONS = 0x1;
constexpr DWORD TVS_HASLINES = 0x2;
constexpr DWORD TVS_LINESATROOT = 0x4;
constexpr DWORD TVS_EDITLABELS = 0x8;
constexpr DWORD TVS_SHOWSELALWAYS = 0x20;
constexpr DWORD TVS_CHECKBOXES = 0x100;

// ShowWindow commands and SetWindowPos flags.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
// A set SWP_NO bit makes the call ignore the matching arguments. Driver::Resize passes zeros for
// the position and relies on SWP_NOMOVE to keep the window where it is.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

// WM_SIZE kinds.
constexpr UINT SIZE_RESTORED = 0;
constexpr UINT SIZE_MINIMIZED = 1;
constexpr UINT SIZE_MAXIMIZED = 2;

// Button check states.
constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;
// This and BST_FOCUS are bits above the check state, which needs the low two: 0x9 is checked with
// the focus.
constexpr UINT BST_PUSHED = 0x4;
constexpr UINT BST_FOCUS = 0x8;
constexpr int BST_INDETERMINATE = 2;

// List and combo results.
constexpr int LB_ERR = -1;
// Zero is a valid index, so results are compared with -1 and not tested for truth.
constexpr int CB_ERR = -1;

// The header of every WM_NOTIFY.
struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};
typedef NMHDR* LPNMHDR;

// Scroll bars: which bar, what the record holds, and the WM_HSCROLL /
// WM_VSCROLL codes.
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
constexpr int SB_BOTH = 3;
constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
constexpr UINT SIF_TRACKPOS = 0x0010;
// Comes to 0x17. SIF_DISABLENOSCROLL is left out because it is an option and not a field of the
// record.
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
constexpr UINT SB_LINEUP = 0;
// The horizontal names repeat the vertical values, so one switch can serve both bars, but naming
// both in it would be a duplicate case.
constexpr UINT SB_LINELEFT = 0;
constexpr UINT SB_LINEDOWN = 1;
constexpr UINT SB_LINERIGHT = 1;
constexpr UINT SB_PAGEUP = 2;
constexpr UINT SB_PAGELEFT = 2;
constexpr UINT SB_PAGEDOWN = 3;
constexpr UINT SB_PAGERIGHT = 3;
constexpr UINT SB_THUMBPOSITION = 4;
constexpr UINT SB_THUMBTRACK = 5;
constexpr UINT SB_TOP = 6;
constexpr UINT SB_LEFT = 6;
constexpr UINT SB_BOTTOM = 7;
constexpr UINT SB_RIGHT = 7;
constexpr UINT SB_ENDSCROLL = 8;
// fMask tells which of the fields count. nPage is unsigned among signed neighbours, so nMax -
// nPage is computed unsigned: 3 less 5 gives 4294967294, not -2.
struct SCROLLINFO {
  UINT cbSize;
  UINT fMask;
  int nMin;
  int nMax;
  UINT nPage;
  int nPos;
  int nTrackPos;
};
typedef SCROLLINFO* LPSCROLLINFO;
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;

// Custom draw (NM_CUSTOMDRAW): the stages and the answers.
constexpr DWORD CDDS_PREPAINT = 0x00000001;
constexpr DWORD CDDS_POSTPAINT = 0x00000002;
constexpr DWORD CDDS_ITEM = 0x00010000;
// Stages combine, here to 0x00010001. Compare the whole value, since a test of the CDDS_PREPAINT
// bit alone matches both the control's stage and the item's.
constexpr DWORD CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;
constexpr DWORD CDDS_ITEMPOSTPAINT = CDDS_ITEM | CDDS_POSTPAINT;
constexpr DWORD CDDS_SUBITEM = 0x00020000;
constexpr LRESULT CDRF_DODEFAULT = 0x00;
constexpr LRESULT CDRF_NEWFONT = 0x02;
constexpr LRESULT CDRF_SKIPDEFAULT = 0x04;
constexpr LRESULT CDRF_NOTIFYPOSTPAINT = 0x10;
constexpr LRESULT CDRF_NOTIFYITEMDRAW = 0x20;
// The same value as CDRF_NOTIFYITEMDRAW; the stage being answered decides whether items or
// subitems are asked for.
constexpr LRESULT CDRF_NOTIFYSUBITEMDRAW = 0x20;
struct NMCUSTOMDRAW {
  // Must stay first: a WM_NOTIFY handler reads lParam as an NMHDR pointer and casts to the larger
  // record once it knows the code.
  NMHDR hdr;
  DWORD dwDrawStage;
  HDC hdc;
  RECT rc;
  DWORD_PTR dwItemSpec;
  UINT uItemState;
  LPARAM lItemlParam;
};
typedef NMCUSTOMDRAW* LPNMCUSTOMDRAW;

// WM_DRAWITEM's record.
constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODT_COMBOBOX = 3;
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODT_STATIC = 5;
constexpr UINT ODA_DRAWENTIRE = 0x1;
constexpr UINT ODS_SELECTED = 0x1;
constexpr UINT ODS_DISABLED = 0x4;
constexpr UINT ODS_FOCUS = 0x10;
struct DRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  DWORD_PTR itemData;
};
typedef DRAWITEMSTRUCT* LPDRAWITEMSTRUCT;
// WM_MEASUREITEM's and WM_COMPAREITEM's records.
struct MEASUREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemWidth;
  // The handler writes its answer into itemWidth and itemHeight; the other fields tell it which
  // item is being measured.
  UINT itemHeight;
  DWORD_PTR itemData;
};
typedef MEASUREITEMSTRUCT* LPMEASUREITEMSTRUCT;
struct COMPAREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  HWND hwndItem;
  UINT itemID1;
  DWORD_PTR itemData1;
  UINT itemID2;
  DWORD_PTR itemData2;
  DWORD dwLocaleId;
};
typedef COMPAREITEMSTRUCT* LPCOMPAREITEMSTRUCT;

// Window procedures: a subclass chain ends in the class's procedure, which
// dispatches through the window object's message map.
typedef std::intptr_t LONG_PTR;
// A plain function pointer, so a lambda with captures does not fit; a procedure has to find its
// object through the window handle.
typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
constexpr int GWLP_WNDPROC = -4;
constexpr int GWLP_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWLP_USERDATA = -21;
constexpr UINT WM_MOUSEHOVER = 0x02A1;
constexpr UINT WM_MOUSELEAVE = 0x02A3;
// Sent to the MDI child losing and to the one gaining activation: wParam
// the child deactivated, lParam the child activated.
constexpr UINT WM_MDIACTIVATE = 0x0222;
// ScrollWindowEx flags.
constexpr UINT SW_SCROLLCHILDREN = 0x0001;
// Despite the prefix this is no ShowWindow command: SW_SHOWMINIMIZED has the same value, 2.
constexpr UINT SW_INVALIDATE = 0x0002;
constexpr UINT SW_ERASE = 0x0004;

// A window's placement as stored and restored (the show command and the
// normal rectangle); defaults are a normally shown window nowhere yet.
struct WINDOWPLACEMENT {
  // Member initialisers are compiled with the class complete, so sizeof gives the full size of the
  // record here.
  UINT length = sizeof(WINDOWPLACEMENT);
  UINT flags = 0;
  UINT showCmd = 1;  // SW_SHOWNORMAL
  POINT ptMinPosition{-1, -1};
  POINT ptMaxPosition{-1, -1};
  RECT rcNormalPosition{0, 0, 0, 0};
};
