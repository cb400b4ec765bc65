#pragma once
// One 2D plot of the plot engine in a document view, drawn with GDI+
// through the GDI+ drawing context instead of OpenGL: window messages
// become the engine's mouse, wheel and key events for its tool control,
// zoom scroll bars follow the axes, tips show the points under the mouse,
// the plot settings open in the settings dialog and load from and save to
// a settings file, and the plot is saved as a picture, copied and printed
// (GDI2DViewPictures.cpp). The picture is rendered into an off-screen
// bitmap only when its cache was dropped. GDI2DFrame is the MDI child
// frame of one such view.
#include <memory>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include "glplot/draw/GLObject.h"
#include "glplotviews/gdi2d/Plot2DViewHandler.h"
#include "glplotviews/pictures/PictureFormats.h"
#include "platform/window/CDocument.h"
#include "platform/window/CFrameWnd.h"

class CDC;
class CPrintInfo;
class CScrollBar;
class CCmdUI;
class CClientDC;
class InfoTipWnd;
class ZoomScrollBarViewer;
struct NMHDR;

namespace Gdiplus {
class Bitmap;
class CachedBitmap;
class Graphics;
}  // namespace Gdiplus

namespace OvPlot {

class ConfigHandler;
class ConfigNode;
class GLContext;
class GDIGLContext;
class OvRectF;
class Plot2D;
struct OvKeyEvent;
struct OvMouseEvent;
struct OvWheelEvent;

class GDI2DView : public CView,
                  public GLContextItem,
                  public BasePropertyPageHelper,
                  public PropertyPageListener,
                  public OvPropertyHandlerAdder {
public:
  explicit GDI2DView(const boost::shared_ptr<Plot2D>& plot);
  explicit GDI2DView(const boost::shared_ptr<Plot2DViewHandler>& handler);
  ~GDI2DView() override;

  unsigned GetBackgroundColor() const { return m_background; }
  void SetBackgroundColor(unsigned c) { m_background = c; }
  unsigned GetForegroundColor() const { return m_foreground; }
  void SetForegroundColor(unsigned c) { m_foreground = c; }
  boost::shared_ptr<GLContext> GetContext() const { return m_context; }
  boost::shared_ptr<Plot2D> GetPlot() const;
  const boost::shared_ptr<Plot2DViewHandler>& GetHandler() const { return m_handler; }

  virtual void InitFromConfig(const ConfigNode& node);
  virtual void SaveToConfig(ConfigNode& node) const;
  virtual void SetConfigHandler(const boost::shared_ptr<PlotSettingsFile>& file) { m_settings = file; }
  virtual boost::shared_ptr<PlotSettingsFile> GetConfigHandler() { return m_settings; }
  // The per-user plot settings file ("glplotconfig.xml") as the view's
  // settings file; the handler's document is shared with it.
  virtual void SetConfigHandler(const boost::shared_ptr<ConfigHandler>& handler);
  void LoadPlotSettings();
  void OnSavePlotSettings();

  // GLContextItem: what every picture of the view draws.
  void InitGLContext(GLContext& context) override;
  void PreDrawGLContext(GLContext& context) override;
  void PostDrawGLContext(GLContext&) override {}
  void DrawToGLContext(GLContext& context, const OvRectF& rect) override;

  // BasePropertyPageHelper: settings were applied.
  bool Update() override;
  // PropertyPageListener: the handler's helper was updated, or the plot
  // asked to be drawn again.
  void ListenerUpdate() override { Repaint(); }
  void AddProperties(OvSettingsDialog* dialog) override;
  std::string GetPreferredActiveHandler() override;

  virtual bool MouseDoubleClickEvent(OvMouseEvent* event);
  virtual bool MouseHoverEvent(OvMouseEvent* event);
  virtual bool MouseMoveEvent(OvMouseEvent* event);
  virtual bool MousePressEvent(OvMouseEvent* event);
  virtual bool MouseReleaseEvent(OvMouseEvent* event);
  virtual bool WheelEvent(OvWheelEvent* event);
  virtual bool KeyPressEvent(OvKeyEvent* event);
  // The engine's key code of a virtual key.
  static int TranslateKey(UINT virtualKey);
  // Gives the newest marked points a label style of their own and opens the
  // settings page of that style when the plot's settings tree has one.
  void AddSpecialMarkedLabels();

  InfoTipWnd* GetInfoTipWnd();
  void GetClientOvRect(OvRectF& rect) const;
  void ClearGraphicsCache();
  bool HasPictureCache() const { return m_cache != nullptr; }
  // The rendered picture (null before the first rendering).
  Gdiplus::Bitmap* GetOffScreenBitmap() const { return m_offscreen.get(); }

  // Tool commands for callers that route them.
  void OnZoomScale();
  void OnZoomXScale();
  void OnZoomYScale();
  void OnUpdateZoomScale(CCmdUI* ui);
  void OnUpdateZoomXYScale(CCmdUI* ui);
  void OnUpdateZoomXScale(CCmdUI* ui);
  void OnUpdateZoomYScale(CCmdUI* ui);
  void OnSelectTool();
  void OnUpdateSelectTool(CCmdUI* ui);
  void OnMarkmodeXYMark();
  void OnUpdateMarkmodeXYMark(CCmdUI* ui);
  void OnMarkmodeXmark();
  void OnUpdateMarkmodeXmark(CCmdUI* ui);
  void OnMarkmodeYmark();
  void OnUpdateMarkmodeYmark(CCmdUI* ui);
  void OnNoTool();
  void OnScreenReader();
  void OnUpdateScreenReader(CCmdUI* ui);
  void OnZoomBack();
  void OnUpdateZoomBack(CCmdUI* ui);

  // Pictures, copies and printing (GDI2DViewPictures.cpp). SavePlot
  // writes .emf, .png, .jpg or .bmp (by the extension found anywhere in
  // the path, in any case); false when nothing or not all was written.
  bool SavePlot(const std::string& path);
  void OnSavePlotAs();
  virtual void OnEditCopy();
  // False when the copy did not reach the clipboard.
  bool CopyPlotToClipboard(OvPictureFormatEnum::PictureFormat format);
  // The copy options and the show-the-copy-dialog flag all 2D views share
  // (the 3D view keeps its own), and the dialog that edits them: the
  // "Copy to clipboard" dialog unless replaced; false cancels the copy.
  static CopyPictureOptions& CopyOptions();
  static bool& ShowCopyDialog();
  using CopyDialogFunction = bool (*)(CopyPictureOptions& options, bool& show, int formats, CWnd* parent);
  static void SetCopyDialog(CopyDialogFunction dialog);
  // The formats the 2D view offers: in the copy dialog BMP, EMF, JPEG and
  // PNG; in the Save-As dialog Bitmap, EMF, Jpeg and PNG.
  static constexpr int kCopyFormats = 15;
  static constexpr int kSaveFormats = 71;
  bool OnEditCopyBMP();
  bool OnEditCopyEMF();
  BOOL OnPreparePrinting(CPrintInfo* info) override;
  void OnBeginPrinting(CDC*, CPrintInfo*) override {}
  void OnPrint(CDC* dc, CPrintInfo* info) override;
  void OnEndPrinting(CDC*, CPrintInfo*) override {}

  void OnDraw(CDC* dc) override;
  BOOL PreTranslateMessage(void* msg) override;

  // Handlers of the message map.
  int OnCreate(void* createStruct);
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  void OnSize(UINT type, int cx, int cy);
  void OnContextMenu(CWnd* window, CPoint point);
  void OnKillFocus(CWnd* newWindow);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnHScroll(UINT code, UINT position, CScrollBar* bar);
  void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  BOOL OnToolTipNotify(UINT id, NMHDR* header, LRESULT* result);
  void OnPlotSettings();
  void OnEditCopyCommand() { OnEditCopy(); }
  void OnSavePlotAsCommand() { OnSavePlotAs(); }
  void OnPrintCommand() { OnFilePrint(); }
  void OnPrintPreviewCommand() { OnFilePrintPreview(); }
  LRESULT OnMouseMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT ForwardMouseMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnWheelMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetCursor(WPARAM under, LPARAM);

  // The tip text buffer all views share: 1024 characters and the end.
  static constexpr std::size_t kTipLength = 1024;

protected:
  DECLARE_MESSAGE_MAP()

private:
  void Init();
  void Repaint();
  void CreateGraphics();
  void CreateOffScreenGraphics(const CRect& rect, Gdiplus::Graphics* target);
  void OnScaleAdjusted(int axis);
  // What the active tool shows while the mouse works over the window (the
  // rectangle being dragged, the screen reader's cross-hair, the marking
  // line), drawn over the rendered picture on the window as it is shown;
  // the plain picture again once there is nothing to show. cursor is the
  // mouse in client pixels, null when it left the window.
  void ShowToolFeedback(const CPoint* cursor);
  // The quality modes every graphics of the view draws with.
  static void SetQuality(Gdiplus::Graphics& graphics);
  // A fresh drawing context for one picture, copy or page. The plot's
  // parts keep the fonts they made for a context by the context's address:
  // a context of a picture therefore stays (with no graphics, so the fonts
  // still made for it draw nothing) as long as the view, so that no later
  // context takes its address and with it fonts of a context that is gone.
  GDIGLContext& MakeOutputContext(const boost::shared_ptr<Gdiplus::Graphics>& graphics);
  void EndOutputContext(GDIGLContext& context);
  friend struct GDI2DPictures;

  unsigned m_background = 0xFFFFFF;
  unsigned m_foreground = 0xB4B4B4;
  boost::shared_ptr<GLContext> m_context;
  boost::shared_ptr<Plot2DViewHandler> m_handler;
  boost::shared_ptr<PlotSettingsFile> m_settings;
  std::unique_ptr<Gdiplus::Bitmap> m_offscreen;
  std::unique_ptr<Gdiplus::CachedBitmap> m_cache;
  std::unique_ptr<InfoTipWnd> m_tip;
  std::unique_ptr<ZoomScrollBarViewer> m_scrollBars;
  boost::signals2::scoped_connection m_plotConnection;
  boost::shared_ptr<Gdiplus::Graphics> m_windowGraphics;
  std::unique_ptr<CClientDC> m_windowDc;
  std::vector<boost::shared_ptr<GDIGLContext>> m_outputContexts;
  bool m_feedbackShown = false;
};

class GDI2DFrame : public CMDIChildWnd {
public:
  explicit GDI2DFrame(const boost::shared_ptr<Plot2D>& plot);
  ~GDI2DFrame() override;
  int OnCreate(void* createStruct);
  void OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated);
  static void MDIActivate(CMDIChildWnd* frame, BOOL activate, CWnd* activated, CWnd* deactivated);
  GDI2DView* GetView() const { return m_view; }

protected:
  DECLARE_MESSAGE_MAP()

private:
  boost::shared_ptr<Plot2D> m_plot;
  GDI2DView* m_view = nullptr;
};

}  // namespace OvPlot
