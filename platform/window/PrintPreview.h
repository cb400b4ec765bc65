#pragma once
// Print preview: the view's pages drawn through the printer code path onto
// images at screen resolution (the printer's layout, its device units and
// page size, only smaller), shown one at a time in a window of their own
// (a top-level frame over the owner): a tool bar of buttons (Print, Next
// Page, Prev Page, Zoom In, Zoom Out, Close) above the page. Escape and the
// window's close box close it, Page Down and Page Up turn the pages.
#include <memory>
#include <vector>

#include "platform/window/BasicControls.h"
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
  // The page's size: 0 fits the page into the window, each step in
  // enlarges it by half the fitted size, up to kMostZoom.
  void ZoomIn();
  void ZoomOut();
  int GetZoom() const { return m_zoom; }
  // Prints from the preview (the view's print command) and closes it.
  void Print();
  // Closes the preview; the view's window shows again as it was.
  void Close();
  // The preview open now; null when none is.
  static CPrintPreviewWnd* Active();

  // The tool bar's buttons, by their command ids.
  enum : UINT {
    kPrintButton = 0xE10F,
    kNextButton = 0xE110,
    kPrevButton = 0xE111,
    kZoomInButton = 0xE113,
    kZoomOutButton = 0xE114,
    kCloseButton = 0xE115,
  };
  static constexpr int kMostZoom = 4;
  // The height of the tool bar above the page.
  static constexpr int kBarHeight = 34;
  CButton* GetButton(UINT id);
  // Where the page of the current zoom lies in the page area (client
  // coordinates of the page area's window).
  CRect PagePlace(const CRect& area) const;

  ui::WidgetKind GetWidgetKind() const override { return ui::WidgetKind::Frame; }
  BOOL PreTranslateMessage(void* msg) override;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

private:
  class PageArea;
  void Layout();
  void UpdateButtons();
  void Redraw();

  CView* m_view;
  std::vector<ui::PreviewPage> m_pages;
  int m_current = 0;
  int m_zoom = 0;
  std::vector<std::unique_ptr<CButton>> m_buttons;
  std::unique_ptr<CWnd> m_area;
};
