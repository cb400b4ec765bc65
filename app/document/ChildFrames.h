#pragma once
// Opening the document's windows: every page, plot and list is a view in a
// child frame of the main window's MDI client, made from resource 128 with
// the document and its template in the creation context. Without an MDI
// main window (a run without a screen) nothing opens and null is returned.
#include <memory>

class CFrameWnd;
class CWnd;
class ConfigurationSection;
class OzDataSeries;
class OzViewOptions;
class OzmiraDoc;
class OzmiraListInterface;
class PlotInfo;
struct CRuntimeClass;

// The parts of the windows come from the rooms above the document, each
// installed when the program loads: the child frame (app/shell), the list
// view (app/lists) and the 2D plot view (app/plotviews). Without a part
// the windows that need it do not open.
// A new child frame, not yet loaded.
void InstallChildFrameMaker(CFrameWnd* (*make)());
// Hands list (ownership passes) and title to the list view in pane; false
// when pane is no list view. With pane null the list is only deleted.
void InstallListViewAttacher(bool (*attach)(CWnd* pane, OzmiraListInterface* list, const char* title));
// The 2D plot view class, and what fills a view of it in frame: its title,
// the frame's title and its plot from info, which passes to the view; false
// when pane is no such view (info then stays).
void InstallPlotViewMaker(CRuntimeClass* viewClass, bool (*show)(CWnd* pane, CFrameWnd* frame,
                                                                 std::unique_ptr<PlotInfo>& info, const char* title));

// A child frame with a view of viewClass on document, titled title; null
// when it cannot be made. A list interface passes to the list view
// (viewClass an OzmiraListView), also when no frame is made; a data series
// goes to the 3D plot view, which comes with the 3D plot window, so until
// then such a request opens nothing.
CFrameWnd* OpenChildFrame(const OzDataSeries* dataSeries, CRuntimeClass* viewClass, OzmiraDoc* document,
                          const char* title, OzmiraListInterface* listInterface, const OzViewOptions* viewOptions);
// The frames of data-series holders: null until those views exist.
CFrameWnd* OpenDataSeriesFrame(CRuntimeClass* viewClass, OzmiraDoc* document, const OzDataSeries* dataSeries);
// A 2D plot window: an OzmiraPlotView titled title that owns plotInfo (also
// when no frame is made) and is filled by its initial update.
CFrameWnd* OpenPlotFrame(OzmiraDoc* document, PlotInfo* plotInfo, const char* title);
// A window of a data-series holder view read from a stored description
// (the section positioned on it); null when the view does not read it.
CFrameWnd* OpenChildFrameFromSection(CRuntimeClass* viewClass, OzmiraDoc* document, ConfigurationSection& section);
