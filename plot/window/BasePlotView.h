#pragma once
// The base of every view that shows chart-control plots: the commands that
// switch the mouse tool, the fitting of the view onto a printed page, the
// save-as-picture file dialog, the context menu, a lazily made info tip,
// and bringing the view's frame forward. The chart windows are children of
// the view and paint themselves.
#include "platform/classlib/CString.h"
#include "platform/window/CDocument.h"

class CCmdUI;
class CFrameWnd;
class CMenu;
class InfoTipWnd;

class BasePlotView : public CView {
  DECLARE_DYNCREATE(BasePlotView)

public:
  enum LatestZoomType { ZoomXY = 0, ZoomX = 1, ZoomY = 2 };

  BasePlotView();
  ~BasePlotView() override;

  // Set from the size dialog's check box: the copy, save and print commands
  // then reuse the previous choice for the rest of the session.
  static bool sbHideDialog;
  static LatestZoomType GetActiveZoomTool();
  // Activates the zoom tool of the direction; other values activate nothing.
  static void SetActiveZoomTool(LatestZoomType type);
  static bool IsZoomToolActive();

  virtual void ShowContextMenu(CWnd* window, const CPoint& point);
  // Draws the view's plots into a device context at a rectangle in device units.
  virtual void Print(HDC dc, const CRect& rect);
  virtual void OnMaximisePlotArea() {}
  // The plot context menu (resource 12201), owned by the caller; null when
  // the resource is missing.
  virtual CMenu* LoadMenuA();

  BOOL PreTranslateMessage(void* msg) override;
  void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
  void OnDraw(CDC*) override {}
  BOOL OnPreparePrinting(CPrintInfo* info) override;
  void OnBeginPrinting(CDC*, CPrintInfo*) override {}
  // Fits the client rectangle onto the printable page, keeping its aspect
  // ratio, centred, and calls Print.
  void OnPrint(CDC* dc, CPrintInfo* info) override;
  void OnEndPrinting(CDC*, CPrintInfo*) override {}

  // What OnPrint sets up for a client size on a page of HORZRES x VERTRES:
  // the device rectangle the client rectangle lands on.
  static CRect FittedPageRect(int width, int height, int horzRes, int vertRes);

protected:
  // The picture's path, or empty when cancelled.
  CString ShowFileSaveAsDialog();
  InfoTipWnd* GetInfoTipWnd();
  CFrameWnd* GetFrameParent() const;
  void ActivateView();
  void ActivateParent();

  void OnPlotviewPointer();
  void OnPlotviewZoomin();
  void OnPlotviewScaleXY();
  void OnPlotviewScaleX();
  void OnPlotviewScaleY();
  void OnPlotviewScreenreader();
  void OnPlotviewRotation();
  void OnPlotviewText();
  void OnPlotviewAlarmZone();
  void OnMarkmodeFreemark();
  void OnMarkmodeBlockmark();
  void OnMarkmodeXmark();
  void OnMarkmodeYmark();
  void OnMarkmodeNomark();
  void OnMaximiseCommand() { OnMaximisePlotArea(); }
  void OnUpdateActiveTool(CCmdUI* cmdUI);
  void OnUpdatePlotviewScaleXY(CCmdUI* cmdUI);
  void OnUpdatePlotviewScaleX(CCmdUI* cmdUI);
  void OnUpdatePlotviewScaleY(CCmdUI* cmdUI);
  void OnUpdateEnabled(CCmdUI* cmdUI);
  void OnKillFocus(CWnd* newWnd);
  void OnFilePrintCommand() { OnFilePrint(); }
  void OnFilePrintPreviewCommand() { OnFilePrintPreview(); }
  DECLARE_MESSAGE_MAP()

private:
  InfoTipWnd* m_tip = nullptr;
  void* m_warningIcon = nullptr;
};
