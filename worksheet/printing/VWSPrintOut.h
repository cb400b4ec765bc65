#pragma once
// The worksheet's print job: it adapts the printer's calls to the window's
// page layout and maps every page so that the window lays it out in screen
// pixels (anisotropic mapping from screen to printer resolution).
#include "platform/classlib/CString.h"
#include "platform/window/WinDefs.h"
#include "winframework/printing/PrintOut.h"

class CDC;
class OVPrinter;
class VWS_VWSPrintOutAccess;

class VWSPrintOut : public PrintOut {
public:
  VWSPrintOut(const char* title, VWS_VWSPrintOutAccess* source, OVPrinter* printer);
  VWSPrintOut(const VWSPrintOut&) = delete;
  VWSPrintOut& operator=(const VWSPrintOut&) = delete;

  void BeginPrinting() override;
  const char* GetTitle() override { return m_title; }
  bool HasPage(int page) override;
  void PrintPage(int page, CRect& rect, unsigned flags) override;
  void GetDialogInfo(unsigned short& minPage, unsigned short& maxPage, unsigned short& selectionFirst,
                     unsigned short& selectionLast) override;
  // The page mapping: rect becomes the page in screen pixels.
  void BeginPage(CRect& rect) override;
  void EndPage();
  void SetPrintParams(CDC* dc, CSize pageSize) override;
  void BeginDocument(int, int, unsigned) override {}
  void EndDocument() override {}
  void EndPrinting() override {}

  void SetPrintDC(CDC* dc) { m_dc = dc; }
  void SetPageSize(const CSize& size) { m_pageWidth = size.cx; m_pageHeight = size.cy; }
  // The screen resolution the pages are laid out in (96 unless set).
  static void SetScreenResolution(int x, int y);

private:
  VWS_VWSPrintOutAccess* m_source;
  int m_savedMapMode = 0;
  CString m_title;
  int m_savedViewportX = 0, m_savedViewportY = 0;
  int m_savedWindowX = 0, m_savedWindowY = 0;
  int m_pageWidth = 0, m_pageHeight = 0;
  OVPrinter* m_printer;
  CDC* m_dc = nullptr;
};

// a * b / c rounded to the nearest integer, as the system's MulDiv.
int WorksheetMulDiv(int a, int b, int c);
