#pragma once
// The document view of one 3D plot: the OpenGL view of the plot engine with
// the plot's root settings handler, the link to the per-user plot settings
// file, the selection rectangle, marking and tool tips of the points under
// the mouse, the 3D tool commands, and the picture files and clipboard
// copies of the plot (GLPlot3DViewPictures.cpp). Program views derive from
// it: they create the plot, hand it over with SetPlot, give the view a
// settings file handler of its own and call LoadPlotSettings.
#include <memory>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include "glplot/base/OvGeometry.h"
#include "glplot/tools/MarkingDataHandler.h"
#include "glplot/view/GLView.h"
#include "glplotviews/pictures/PictureFormats.h"
#include "glplotviews/settings/OvSettingsHandler.h"
#include "winframework/dialogs/PropertyPageHelper.h"

class CCmdUI;
class CFrameWnd;
class InfoTipWnd;
struct NMHDR;

namespace OvPlot {

class ConfigHandler;
class GLContext;
class InfoLabelFormatter;
class Plot3D;
class Plot3DPropertiesHandler;

class GLPlot3DView : public GLView,
                     public BasePropertyPageHelper,
                     public PropertyPageListener,
                     public OvPropertyHandlerAdder {
public:
  GLPlot3DView();
  ~GLPlot3DView() override;

  // The settings file and the plot.
  virtual void SetConfigHandler(const boost::shared_ptr<ConfigHandler>& handler);
  virtual boost::shared_ptr<ConfigHandler> GetConfigHandler();
  virtual void SetPlot(boost::shared_ptr<Plot3D> plot);
  virtual boost::shared_ptr<Plot3D> GetPlot() const;
  // Opens the settings page of the plot part under the mouse (left button).
  virtual bool RunDefaultAction(OvMouseEvent* event);
  virtual void OnMarkedPointsUpdated(const MarkingDataHandler& handler);
  virtual void OnHighlightedPointsUpdated(const std::vector<unsigned>& points);
  // Asks for a file name and saves the picture.
  virtual void OnSavePlotAs();

  void LoadPlotSettings();
  void OnSavePlotSettings();
  void OnPlotSettings();
  void ShowProperties(const std::string& node);
  void ResetToDefaultCamera();
  const Plot3DPropertiesHandler& GetPropertiesHandler() const { return *m_propertiesHandler; }
  Plot3DPropertiesHandler& GetPropertiesHandler() { return *m_propertiesHandler; }
  CFrameWnd* GetFrameParent() const;
  InfoTipWnd* GetInfoTipWnd();

  // The texts of the tool tips; the plot engine's plain formatter until a
  // program view sets its own.
  void SetInfoLabelFormatter(const boost::shared_ptr<InfoLabelFormatter>& formatter) { m_formatter = formatter; }
  boost::shared_ptr<InfoLabelFormatter> GetInfoLabelFormatter() const;

  // The 3D tools.
  void OnZoomScale();
  void OnSelectTool();
  void OnNoTool();
  bool IsZoomScaleActive() const;
  bool IsSelectToolActive() const;
  void OnUpdateZoomScale(CCmdUI* ui);
  void OnUpdateSelectTool(CCmdUI* ui);
  void OnUpdateSavePlotAs(CCmdUI* ui);

  // (Re)connects the view to the current marking handler.
  void UpdateDataToStyleMapper();
  void AddSpecialMarkedLabels();
  void AddSpecialMarkedStyles();

  // Pictures: .bmp, .jpg, .png, .eps, .svg or .svgz by the extension after
  // the path's last dot, in any case. False when the extension is none of
  // these or the picture was not written.
  bool SavePlot(const std::string& path) const;
  // Copies with the copy dialog (or the options kept from the last one).
  void OnEditCopy() override;
  // False when the copy did not reach the clipboard; nothing is put on
  // it when the picture file could not be written.
  bool CopyPlotToClipboard(OvPictureFormatEnum::PictureFormat format);
  // The options of the 3D views' copies and whether the copy dialog is
  // shown, kept while the program runs.
  static CopyPictureOptions& CopyOptions();
  static bool& ShowCopyDialog();
  // The copy dialog over the options (offered formats, show flag); false
  // cancels. Without one the options are used as they stand.
  using CopyDialogFunction = bool (*)(CopyPictureOptions& options, bool& show, int formats, CWnd* parent);
  static void SetCopyDialog(CopyDialogFunction dialog);
  // Vector pictures of more points than this are sorted the simple way.
  static constexpr unsigned kManyPoints = 500;

  // Picking and drawing.
  void DrawWithNames() override;
  void SetSelection(int hits) override;
  unsigned GetSelectionColor() const override;
  void Init() override;
  void InitGLContext(GLContext& context) override;
  void Draw() override;
  void FastDraw() override;
  void DrawToGLContext(GLContext& context) override;
  void PreparePrinting(unsigned width, unsigned height, unsigned dpi) override;
  void EndPrinting() override;
  void InitFromConfig(const ConfigNode& node) override;
  void SaveToConfig(ConfigNode& node) const override;

  // Input: offered to the active 3D tool first.
  bool MousePressEvent(OvMouseEvent* e) override;
  bool MouseMoveEvent(OvMouseEvent* e) override;
  bool MouseReleaseEvent(OvMouseEvent* e) override;
  bool MouseClickEvent(OvMouseEvent* e) override;
  bool MouseDoubleClickEvent(OvMouseEvent* e) override;
  bool WheelEvent(OvWheelEvent* e) override;
  bool KeyPressEvent(OvKeyEvent* e) override;

  // BasePropertyPageHelper: the view's data or settings changed.
  bool Update() override;
  // PropertyPageListener: settings were applied to the plot.
  void ListenerUpdate() override { Redraw(); }
  // OvPropertyHandlerAdder, forwarded to the root handler.
  void AddProperties(OvSettingsDialog* dialog) override;
  std::string GetPreferredActiveHandler() override;

  BOOL PreTranslateMessage(void* msg) override;
  BOOL OnToolTipNotify(UINT id, NMHDR* header, LRESULT* result);
  void OnKillFocus(CWnd* newWindow);
  LRESULT OnMouseLeave(WPARAM, LPARAM);
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);

  // The selection under way: 0 none, else the mark type it passes on.
  int GetSelectionMode() const { return m_selectionMode; }
  const OvRectF& GetSelectionRectangle() const { return m_selectionRect; }
  // The tip text buffer: 1024 characters and the end.
  static constexpr std::size_t kTipLength = 1024;

  // Emitted after every picking pass with the selection mode and the
  // names hit, nearest first.
  boost::signals2::signal<void(MarkingDataHandler::MarkType, const std::vector<unsigned>&)> PointsPicked;

protected:
  DECLARE_MESSAGE_MAP()
  void OnSavePlotAsCommand() { OnSavePlotAs(); }
  void OnUpdateSavePlotAsCommand(CCmdUI* ui) { OnUpdateSavePlotAs(ui); }
  // Invalidates the whole client area.
  void Redraw();
  // The vector export of SavePlot: kind 0 EPS, 1 SVG, 2 compressed SVG.
  virtual bool SaveVectorPlot(const std::string& path, int kind, bool manyPoints) const;

private:
  void GrowSelectBuffer();
  boost::shared_ptr<Plot3D> DrawablePlot() const;

  OvRectF m_selectionRect;
  int m_selectionMode = 0;
  std::unique_ptr<InfoTipWnd> m_tip;
  boost::signals2::connection m_markingConnection;
  boost::signals2::connection m_markedConnection;
  boost::signals2::connection m_highlightedConnection;
  std::unique_ptr<Plot3DPropertiesHandler> m_propertiesHandler;
  boost::shared_ptr<ConfigHandler> m_configHandler;
  float m_savedFontScale = 1.0f;
  boost::shared_ptr<InfoLabelFormatter> m_formatter;
};

}  // namespace OvPlot
