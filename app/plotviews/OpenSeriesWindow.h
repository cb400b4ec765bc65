#pragma once
// The road from a plot command to an open window: two result-vector names
// or a ready data series become a list, a 2D plot or a 3D plot window in
// the main frame's plots workspace, optionally linked to the view they were
// opened from; stored plot and list descriptions (reports, templates) open
// one window each, or one per variable, observation or component when they
// loop; a series is converted into another kind of plot or list on request.
// A series passes with its window: to the plot description, the list
// content or the 3D view. User-interface thread only.
//
// Without a main window (a run without a screen) no window opens; the
// report's pictures are then drawn by SaveStoredPlotPicture, through the
// same plot description and plot library the window uses.
#include <functional>

#include "platform/classlib/CString.h"

class CFrameWnd;
class CWnd;
class ConfigurationSection;
class OzDataSeries;
class OzDataSeriesHolder;
class OzmiraListInterface;
class OzmiraPlotInfo;
struct CRuntimeClass;

// What the 3D plot window gives this road, installed by its code. Until it
// is installed a 3D request shows that the window is not available.
struct SeriesWindowHooks {
  // The view class of stored 3D plot descriptions.
  CRuntimeClass* plot3DViewClass = nullptr;
  // A 3D plot window over series (ownership passes); null when none opened.
  std::function<CFrameWnd*(OzDataSeries* series, const char* title)> open3DFrame;
};

// Installs hooks and returns those they replace.
SeriesWindowHooks InstallSeriesWindowHooks(SeriesWindowHooks hooks);

// What a plot command asks for: the Y vector against the X vector ("Num":
// the point number), with their components, in a window titled title of
// view kind (OzDataSeries::ViewKind).
void ShowVectorPlot(const char* yName, const char* xName, int xComponent, int yComponent, const char* title,
                    int kind);
// The ribbon's vector-plot commands: 32891 "Scores t[1] vs. t[2]", 32890
// "Scores t[1]", 32896 "Scores t[1] vs u[1]" and 32879 "Distance to Model".
// False for any other command.
bool ShowCommandVectorPlot(unsigned command);
// Shows series (ownership passes) as a list (view kind 4) or a 2D plot.
// keep false binds every request of a batch project to the document's
// connected project as the document currently shows it.
void ShowDataSeries(OzDataSeries* series, const char* title, bool keep);
// A 2D plot window over info (ownership passes), linked to source when
// given and the user wants connected plots; the view's window or null.
CWnd* OpenPlotView(OzmiraPlotInfo* info, const char* title, OzDataSeriesHolder* source);
// A list window (an OzmiraListView) over content (ownership passes); its
// view's window or null.
CWnd* OpenListView(OzmiraListInterface* content, const char* title);
// The window commands' conversion of a copy of a view's series (ownership
// passes) into requested (a view kind; 7 asks the user).
void ShowDataSeriesAs(OzDataSeries* series, const char* title, int requested);
// The number of numeric axes of group 0 (2 or 3 for a scatter), or -1 when
// there is no series or a 2- or 3-axis group needs a single index.
int GetScatterDimension(const OzDataSeries* series);

// Stored descriptions: a section positioned on the element that holds a
// "Plot", "Plot3D" or "List" sub-section.
OzDataSeriesHolder* OpenStoredView(ConfigurationSection* section);
OzDataSeriesHolder* OpenViewFromSection(ConfigurationSection& section);
// The number of windows a looping description opens ("LoopOver" of
// section, the "Plot" or "List" element): true when it loops over
// "YVariables", "XVariables", "Observations" or "Components" of the active
// model, the count is above 0 and there is a first series to index.
bool GetLoopOverCount(ConfigurationSection& section, int& count);
// Writes Index1 = index into the first series of the first group of the
// description (section on the "Plot" or "List" element); false without one.
bool SetLoopIndex(ConfigurationSection& section, int index);

// Draws the stored "Plot" description (section on the "Plot" element) into
// a PNG file of width x height pixels without a screen or main window: the
// picture the plot window would show. A plot whose filling fails is saved
// with its plot message. False, with the reason in error, when the
// description cannot be read or the picture cannot be written. header,
// when given, gets the header the picture shows (its title and data
// sources). notWritten, when given, tells whether the plot was drawn but
// its file could not be written (a full disk, a file-size limit): the
// reason is then the system's.
bool SaveStoredPlotPicture(ConfigurationSection& section, const char* path, int width, int height,
                           CString* error = nullptr, CString* header = nullptr, bool* notWritten = nullptr);

// The counted lock that holds the main frame's redrawing while plot windows
// open; IsDesktopUpdateLocked tells whether one is held.
class DesktopUpdateLock {
public:
  DesktopUpdateLock() = default;
  ~DesktopUpdateLock() { Release(); }
  DesktopUpdateLock(const DesktopUpdateLock&) = delete;
  DesktopUpdateLock& operator=(const DesktopUpdateLock&) = delete;
  void Take();
  void Release();
  bool IsHeld() const { return m_held; }
  static bool IsDesktopUpdateLocked();

private:
  bool m_held = false;
};
