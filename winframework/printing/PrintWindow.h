#pragma once
// Printing a device-independent bitmap on a printer context (band by band
// when the driver bands), and printing a window's picture with the footer
// and a title on a printer the user picks.
#include "platform/window/WinDefs.h"

class CWnd;
typedef void* HGLOBAL;
typedef HGLOBAL HDIB;

// Result codes of PrintDIB.
enum PrintDIBResult : unsigned short {
  kPrintDibOk = 0,
  kPrintDibCannotLock = 3,
  kPrintDibNoDC = 6,
  kPrintDibStretchFailed = 9,
  kPrintDibNewFrameFailed = 15,
  kPrintDibNull = 20,
};

// mode 1: the page width, keeping the aspect ratio; 3: scaled by the
// integer factors and centred; other: the whole page. top: device units
// from the top of the page where the picture starts.
unsigned short PrintDIB(HDIB dib, unsigned short mode, unsigned short xScale, unsigned short yScale, HDC dc, int top);

// The print rectangle PrintDIB uses (left, top, right, bottom).
RECT PrintDIBRect(HDC dc, long width, long height, unsigned short mode, unsigned short xScale,
                  unsigned short yScale, int top);

// The integer factors PrintWindow prints a w × h picture with: the
// printer's dots per inch over 100, divided alike by how far the picture
// would overrun the page width or the image area's height.
struct PrintWindowFactors {
  unsigned short x, y;
};
PrintWindowFactors PrintWindowScale(int dpiX, int dpiY, long w, long h, int pageWidth, int imageHeight);
// Captures the window and prints it (every copy alike: the footer on line
// 3, the title on line 4, the picture from line 7). False when the user
// cancelled or a page failed (the job then leaves no file).
bool PrintWindow(const CWnd* window, const char* title, const char* documentName);
