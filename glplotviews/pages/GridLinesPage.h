#pragma once
// The "Gridlines" tab: the grid lines of one or more dimensions of a 2D
// axes object. It writes straight into the axes it is given; applying and
// discarding them is the axis handler's business.
#include <memory>
#include <vector>

#include "glplotviews/settings/OvSettingsPropertyPage.h"

class CColourPickerXP;

namespace OvPlot {
class GLAxis2D;
}

constexpr UINT IDD_GRID_LINES_PAGE = 15126;
constexpr UINT IDC_GRID_COLOR = 15139;
constexpr UINT IDC_GRID_SHOW = 15140;
constexpr UINT IDC_GRID_PATTERN = 15141;
constexpr UINT IDC_GRID_WIDTH = 15142;

class OvGridLinesPage : public OvSettingsPropertyPage {
public:
  OvGridLinesPage();
  ~OvGridLinesPage() override;
  // An empty dimension list keeps the previous one.
  void SetAxes(OvPlot::GLAxis2D* axes, const std::vector<int>& dimensions, OvPlot::OvSettingsHandler* handler);
  BOOL OnInitDialog() override;
  void UpdateControls();

protected:
  void OnShow();
  void OnPattern();
  void OnWidth();
  LRESULT OnColourChosen(WPARAM colour, LPARAM id);
  DECLARE_MESSAGE_MAP()

private:
  OvPlot::GLAxis2D* m_axes = nullptr;
  std::vector<int> m_dimensions;
  bool m_updating = false;
  std::unique_ptr<CColourPickerXP> m_colour;
};

OvGridLinesPage* GetGridLinesPage();
