#pragma once
// Print preview: the view's pages drawn through the printer code path onto
// images at screen resolution (the printer's layout, its device units and
// page size, only smaller), shown one at a time in a preview window.
#include <memory>
#include <vector>

#include "platform/window/CWnd.h"
#include "platform/window/PrinterDC.h"

class CView;

class CPrintPreviewWnd : public CWnd {
public:
  // Takes the pages; view is the one they come from (its OnFilePrint
  // prints them for real).
  CPrintPreviewWnd(CView* view, std::vector<ui::PreviewPage> pages);
  ~CPrintPreviewWnd() override;

  // Shows the preview window over owner.
  BOOL Show(CWnd* owner);
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  int GetCurrentPage() const { return m_current; }  // 0-based
  const ui::PreviewPage& GetPage(int index) const { return m_pages.at(static_cast<std::size_t>(index)); }
  void NextPage();
  void PrevPage();
  // Prints from the preview (the view's print command) and closes it.
  void Print();
  // The preview open now; null when none is.
  static CPrintPreviewWnd* Active();

protected:
  void DrawDefault(CDC& dc) override;
  void PostNcDestroy() override;

private:
  CView* m_view;
  std::vector<ui::PreviewPage> m_pages;
  int m_current = 0;
};
