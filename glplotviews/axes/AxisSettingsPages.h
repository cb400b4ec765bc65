/*
 * Declares property pages that show an axis, or one scale of it, as dialog controls and take the
 * user's input through protected message handlers. A page keeps plain pointers to what it edits,
 * and SetAxis or SetScale points an existing page at other data. UpdateControls goes the opposite
 * way, from the data to the controls. The 2D page extends the scale page with a pointer to the 2D
 * axes and with combo boxes that UpdateCombos refreshes.
 */
#pragma once
// The axis tabs of the plot settings dialog: "Axis General" (the settings
// of the whole axis object, one page for the program), and the scale tab
// of one dimension ("Axis X", "Axis Y", "Axis Z"), owned by its handler,
// with the annotation rotation and title position of a 2D dimension on
// the 2D version. They edit the handler's working axis only.
#include <memory>
#include <string>

#include <boost/signals2/connection.hpp>

#include "glplotviews/settings/OvSettingsPropertyPage.h"

class CColourPickerXP;

namespace OvPlot {
class Axis;
class AxisScale;
class GLAxis2D;
class PlotTitles;
}  // namespace OvPlot

constexpr UINT IDD_AXIS_SCALE_PAGE = 15001;
constexpr UINT IDD_AXIS_GENERAL_PAGE = 15007;
// PlotPartPicture in the settings dialog uses 15125 as a bitmap number too. Templates and bitmaps
// are looked up separately, so the two do not collide.
constexpr UINT IDD_AXIS2D_SCALE_PAGE = 15125;
constexpr UINT IDC_AXIS_DISTANCE = 15009;
constexpr UINT IDC_AXIS_AUTO_ADJUST = 15013;
constexpr UINT IDC_AXIS_MIN = 15019;
constexpr UINT IDC_AXIS_MAX = 15020;
constexpr UINT IDC_AXIS_VISIBLE = 15023;
constexpr UINT IDC_AXIS_SHOW_TICKS = 15024;
constexpr UINT IDC_AXIS_SHOW_MINOR_TICKS = 15025;
constexpr UINT IDC_AXIS_TICK_DIRECTION = 15026;
constexpr UINT IDC_AXIS_LINE_WIDTH = 15028;
constexpr UINT IDC_AXIS_TICK_SIZE = 15029;
constexpr UINT IDC_AXIS_MINOR_TICK_SIZE = 15030;
constexpr UINT IDC_AXIS_AUTOSCALE = 15033;
constexpr UINT IDC_AXIS_STEP = 15034;
constexpr UINT IDC_AXIS_LINE_COLOR = 15061;
constexpr UINT IDC_AXIS_ANNOTATION_COLOR = 15063;
constexpr UINT IDC_AXIS_SHOW_ARROWS = 15074;
constexpr UINT IDC_AXIS_ARROWS_COLOR = 15075;
constexpr UINT IDC_AXIS_SHOW_TITLE = 15078;
constexpr UINT IDC_AXIS_TITLE = 15079;
constexpr UINT IDC_AXIS_ROTATION = 15137;
constexpr UINT IDC_AXIS_TITLE_POSITION = 15138;

class AxisGeneralPage : public OvSettingsPropertyPage {
public:
  AxisGeneralPage();
  // Has to be defined where CColourPickerXP is a complete type, because the unique_ptr members
  // delete their pickers there; this header only forward declares it.
  ~AxisGeneralPage() override;
  void SetAxis(OvPlot::Axis* live, OvPlot::Axis* working, OvPlot::OvSettingsHandler* handler);
  OvPlot::Axis* GetWorkingAxis() const { return m_working; }
  BOOL OnInitDialog() override;
  void UpdateControls();

protected:
  void OnLineWidth();
  void OnAutoAdjust();
  void OnDistance();
  void OnTickSize();
  void OnMinorTickSize();
  void OnAutoScale();
  void OnShowTicks();
  void OnShowMinorTicks();
  void OnShowArrows();
  void OnTickDirection();
  // The message carries the colour in its first parameter and an id in its second, so one handler
  // can serve the three pickers.
  LRESULT OnColourChosen(WPARAM colour, LPARAM id);
  DECLARE_MESSAGE_MAP()

private:
  bool ReadField(UINT id, double& value);

  OvPlot::Axis* m_live = nullptr;
  OvPlot::Axis* m_working = nullptr;
  CColourPickerXP* Picker(UINT id) const;
  std::unique_ptr<CColourPickerXP> m_lineColor;
  std::unique_ptr<CColourPickerXP> m_annotationColor;
  std::unique_ptr<CColourPickerXP> m_arrowsColor;
};

// The page is shared, so it works on whichever axis SetAxis was given last.
AxisGeneralPage* GetAxisGeneralPage();

class AxisScalePage : public OvSettingsPropertyPage {
public:
  // templateId lets a derived page bring its own dialog layout while keeping the handlers of this
  // class.
  AxisScalePage(OvPlot::AxisScale* scale, int dimension, OvPlot::PlotTitles* titles, BasePropertyPageHelper* helper,
                unsigned templateId = IDD_AXIS_SCALE_PAGE);
  ~AxisScalePage() override;
  void SetScale(OvPlot::AxisScale* scale, int dimension, OvPlot::PlotTitles* titles, OvPlot::OvSettingsHandler* handler);
  OvPlot::AxisScale* GetScale() const { return m_scale; }
  int GetDimension() const { return m_dimension; }
  BOOL OnInitDialog() override;
  void UpdateControls();
  // The scale's own title, else the default title of the dimension.
  std::string GetTitleText() const;

protected:
  void OnScaleChanged();
  void OnMin();
  void OnMax();
  void OnStep();
  void OnAutoAdjust();
  void OnVisible();
  void OnShowTitle();
  void OnTitle();
  DECLARE_MESSAGE_MAP()

  OvPlot::AxisScale* m_scale;
  int m_dimension;
  OvPlot::PlotTitles* m_titles;

private:
  void OnRangeField(bool minimum);

  // A plain connection, unlike a scoped_connection, does not disconnect when it is destroyed. It
  // must be ended explicitly before the page goes away or moves to another scale.
  boost::signals2::connection m_scaleConnection;
  bool m_fieldsReady = true;
};

class Axis2DScalePage : public AxisScalePage {
public:
  Axis2DScalePage(OvPlot::GLAxis2D* axes, int dimension, OvPlot::PlotTitles* titles, BasePropertyPageHelper* helper);
  // Takes the 2D axes where the base overload takes a scale. The base overload cannot reach
  // m_axes, so moving the page to other axes has to go through this one.
  void SetScale(OvPlot::GLAxis2D* axes, int dimension, OvPlot::PlotTitles* titles, OvPlot::OvSettingsHandler* handler);
  using AxisScalePage::SetScale;
  BOOL OnInitDialog() override;
  // Runs each time the tab is activated, whereas OnInitDialog runs once for the page's window.
  BOOL OnSetActive() override;
  void UpdateCombos();

protected:
  void OnRotation();
  void OnTitlePosition();
  DECLARE_MESSAGE_MAP()

private:
  OvPlot::GLAxis2D* m_axes;
};
