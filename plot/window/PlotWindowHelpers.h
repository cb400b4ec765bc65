#pragma once
// Helpers shared by the plot windows: the settings dialog of a clicked
// region, fonts by face name, the corner notice of printed and exported
// plots, a lister of names in lines of limited width, and the colour shown
// by a colour-picker button.
#include "platform/classlib/CString.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/WinDefs.h"
#include <functional>
#include <utility>
#include <vector>

#include "plot/chart/ChartModel.h"
#include "plot/plots/PlotTypes.h"

class CColourPickerXP;
class CEdit;
class OvPropertyPage;
class CDC;
class CWnd;
class Chart;
class GridLayout;
class PlotInfo;
class Plot2D;

namespace OvPlot {

// The property dialogs the settings regions open. They belong to the
// property pages, which install them; without them no dialog opens.
class PlotSettingsDialogs {
public:
  virtual ~PlotSettingsDialogs() = default;
  // axis 6 x, 7 y.
  virtual void ShowAxisDialog(PlotInfo* info, int axis, Chart* chart, GridLayout* layout, CWnd* parent) = 0;
  // part 0 header, 1 footer.
  virtual void ShowLabelDialog(PlotInfo* info, Chart* chart, int part, GridLayout* layout) = 0;
  // page 1 plot area and data, 2 legend; series -1 for none.
  virtual void ShowPlotAreaDialog(PlotInfo* info, Chart* chart, int page, GridLayout* layout, int series) = 0;
  // The same dialog opened on the chart label of that name.
  virtual void ShowPlotAreaDialogOnLabel(PlotInfo* info, Chart* chart, const char* label, GridLayout* layout) {
    (void)label;
    ShowPlotAreaDialog(info, chart, 1, layout, -1);
  }
  // The settings of a 3D surface or contour plot; element 2 the legend,
  // any other the 3D labels.
  virtual void ShowPlot3DSettingsDialog(PlotInfo* info, Chart* chart, int element, GridLayout* layout) {
    (void)info, (void)chart, (void)element, (void)layout;
  }
};
// Not owned; null removes them.
void SetPlotSettingsDialogs(PlotSettingsDialogs* dialogs);

// Regions: 2 and 5 x axis, 6 y axis, 3 and 9 header, 10 footer, 4 plot
// area (on the label under point when there is one and point is not the
// origin), 11 legend, 12 the data (on the series picked at point); 13 and 14
// the header and footer of a layout without a plot. A 3D surface or contour
// plot opens its settings from the window (1), the legend (11) and the
// plot area (12), its axis dialog from 5 (x) and 6 (y). Others open nothing.
void ShowPlotSettingsDialog(PlotInfo* info, PlotSettingsEnum::SettingsType type, const CPoint& point,
                            GridLayout* layout);

// Number fields of the property pages. A failed check makes the page the
// active one, shows the message (caption, error icon), selects the field's
// text and gives it the focus; the page may be null (a dialog's field).
// Floats: 12483 for a number out of a double's range, 12480 otherwise.
bool CheckValidFloatField(OvPropertyPage* page, CEdit* edit, const char* caption);
// Integers: 12484 for characters after the number, 12485 for INT_MAX,
// INT_MIN or beyond, or a negative value when only positive ones are
// allowed. An empty field passes as 0.
bool CheckValidIntField(OvPropertyPage* page, CEdit* edit, const char* caption, bool positiveOnly);
// Edits 12130, 12139, 12140 and 12125 of an alarm-zone page: each that is
// enabled and not empty must hold a float (caption 12405).
bool CheckAlarmZoneFields(OvPropertyPage* page);

// Counts the chart's labels up to the one attached to data point (series,
// point); the counter is that label's 1-based position.
class FindLabelIndexes : public ChartLabelFinder {
public:
  FindLabelIndexes(int series, int point) : m_series(series), m_point(point) {}
  bool operator()(const BaseChartLabel& label) override;
  int GetCounter() const { return m_counter; }

private:
  int m_series;
  int m_point;
  int m_counter = 1;
};

// Times New Roman, Arial and Courier New at points for the device; any
// other face gives the zeroed font description.
void CreateFontA(HDC dc, const char* face, int points, LOGFONT& out);

// The notice (the print footer when text is empty) in the lower right
// corner of area; draws it when draw is set. Returns its extent.
CSize DisplayCopyrightNotice(CDC& dc, const CRect& area, const LOGFONT& font, bool draw, bool clearBackground,
                             CString text);

// Names joined by ", " in lines of at most the column width (50).
class StringListFormatter {
public:
  explicit StringListFormatter(const CString& initial);
  void AddString(const CString& item);
  void SetColumnWidth(unsigned width) { m_maxLength = width; }
  const CString& GetFormattedString() const { return m_text; }

private:
  CString m_text;
  unsigned m_maxLength = 50;
  unsigned m_lineLength = 0;
  bool m_first = true;
};

// Shows colour in the picker: -1 and 0xFF000000 (automatic) the default
// text, any other its palette name (or nothing). -1 for automatic, else
// the colour.
unsigned long SetPickerColor(CColourPickerXP* picker, unsigned long colour, const char* defaultText);

// Zooms a 2D plot to the range with one redraw and one scale notice: a
// zoomed plot takes the range as its scales, an unzoomed one starts a zoom.
void SetPlot2DZoomRange(Plot2D* plot, float xmin, float xmax, float ymin, float ymax);

// A device-independent bitmap of the window's client size, white, with
// draw(dc, client) drawn into it; null for a window without size.
void* DrawWindowSizedDIB(CWnd* window, const std::function<void(CDC&, const CRect&)>& draw);

// Puts the picture on the clipboard as a bitmap and, for programs that take
// pictures by type, as PNG. The clipboard owns dib afterwards (it is freed
// when the clipboard cannot take it).
void PutPictureOnClipboard(HWND owner, void* dib);

}  // namespace OvPlot

// The 1-based position in the chart's label list of each (series, point)'s
// data label, or -1; true when at least one was found.
bool FindDataLabelIndexes(Chart* chart, const std::vector<std::pair<int, int>>& points, std::vector<int>& out);
