#pragma once
// The program's window of a 2D scatter plot drawn by the OpenGL plot
// engine through GDI+ (the engine's GDI+ 2D view): the points of a data
// series' first two numeric axes (Gdi2DScatter), with the plot tools of
// the program's plot windows routed to the engine's 2D tools (select and
// its mark modes, zoom, zoom out, screen reader), from the ribbon's tool
// commands and from the window's context menu. User-interface thread only.
#include <boost/shared_ptr.hpp>

#include "glplotviews/gdi2d/GDI2DView.h"

class CFrameWnd;
class DataSeriesPlot3DData;
class OzDataSeries;

class OzmiraGdi2DView : public OvPlot::GDI2DView {
  DECLARE_DYNCREATE(OzmiraGdi2DView)

public:
  OzmiraGdi2DView();
  ~OzmiraGdi2DView() override;

  // Shows the series' points (the table keeps the series); the axis
  // titles are its vector names.
  void SetScatter(const boost::shared_ptr<DataSeriesPlot3DData>& table);

  // The context menu's entries (the plot tools' command numbers).
  void OnContextMenu(CWnd* window, CPoint point);
  void OnToolCommand(UINT id);
  BOOL OnToolCommandEx(UINT id);
  void OnUpdateToolCommand(CCmdUI* ui);

protected:
  DECLARE_MESSAGE_MAP()
};

// A GDI+ 2D plot window over series (ownership passes) titled title, of the
// scatter of its first two numeric axes; null when no window opened (no
// main window, or the series yields no data: then the reason is shown).
CFrameWnd* OpenGdi2DPlotFrame(OzDataSeries* series, const char* title);
// The same for the active model's scores t[1] against t[2].
CFrameWnd* OpenGdi2DScoresFrame();
