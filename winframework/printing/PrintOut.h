#pragma once
// A printable document that OVPrinter drives page by page.
class CDC;
class CRect;
class CSize;

class PrintOut {
public:
  PrintOut() = default;
  PrintOut(const PrintOut&) {}
  PrintOut& operator=(const PrintOut&) { return *this; }
  virtual ~PrintOut() = default;

  virtual void BeginPrinting() = 0;
  virtual const char* GetTitle() = 0;
  virtual bool HasPage(int page) = 0;
  virtual void PrintPage(int page, CRect& rect, unsigned flags) = 0;
  // The page limits (0: no page numbers) and the selection (0: none).
  virtual void GetDialogInfo(unsigned short& minPage, unsigned short& maxPage, unsigned short& selectionFrom,
                             unsigned short& selectionTo) = 0;
  virtual void BeginPage(CRect& rect) = 0;
  virtual void SetPrintParams(CDC* dc, CSize pageSize) = 0;
  virtual void BeginDocument(int fromPage, int toPage, unsigned flags) = 0;
  virtual void EndDocument() = 0;
  virtual void EndPrinting() = 0;
};
