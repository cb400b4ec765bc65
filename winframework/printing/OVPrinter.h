#pragma once
// A print job for any PrintOut: the print dialog (or the current printer),
// the printer context, copies negotiated with the driver, documents and
// pages. A page that fails aborts the document (no file is left) and the
// job reports false. MakePrintFooter is the line the system prints on its
// pages.
#include <ctime>
#include <memory>

#include "platform/classlib/CString.h"
#include "platform/window/PrintDialog.h"

class CDC;
class CWnd;
class PrintOut;

class OVPrinter {
public:
  OVPrinter();
  OVPrinter(const OVPrinter& other);
  OVPrinter& operator=(const OVPrinter& other);
  virtual ~OVPrinter();

  // True when every page printed. Raises Exception when no printer
  // context can be had.
  virtual bool Print(CWnd* window, PrintOut& out, bool showDialog);
  bool ExecPrintDialog(CWnd* window);
  bool PrinterSetup(CWnd* window);
  PRINTDLG GetSetup() const;
  // The dialog's context in a new CDC the caller owns; null without one.
  CDC* TransferDC();
  int GetSetupError() const { return m_setupError; }
  CPrintDialog& Dialog() { return *m_dialog; }

protected:
  void ClearDevice();

private:
  std::shared_ptr<CPrintDialog> m_dialog;
  int m_pageLeft = 0, m_pageTop = 0, m_pageRight = 0, m_pageBottom = 0;
  int m_result = 1;
  int m_setupError = 0;
  int m_pageWidth = 0, m_pageHeight = 0;
};

// "<application> <version> - [<text> - ]YYYY-mm-dd HH:MM:SS (UTC<offset>) ",
// the offset the zone's standard offset in hours.
CString MakePrintFooter(const char* text);
CString MakePrintFooter(const char* text, std::time_t now);
