#pragma once
// What the worksheet's print job asks of the window that lays the pages
// out.
#include "platform/window/WinDefs.h"

class CRect;

class VWS_VWSPrintOutAccess {
public:
  virtual ~VWS_VWSPrintOutAccess() = default;
  virtual void BeginPrint(bool selection, int firstPage, int lastPage) = 0;
  virtual void GetPrintDialogInfo(CRect& page, unsigned short& minPage, unsigned short& maxPage,
                                  unsigned short& fromPage, unsigned short& toPage, HDC dc) = 0;
  virtual bool HasMoreToPrint(int page) = 0;
  virtual void PrintPage(int page, HDC dc, CRect* pageRect) = 0;
};
