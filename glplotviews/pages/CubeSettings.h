#pragma once
// The "Cube" tab and the handler of the box around a 3D plot: coloured
// sides, grid lines, their width, pattern and colours.
#include <memory>

#include "glplotviews/settings/OvSettingsHandler.h"
#include "glplotviews/settings/OvSettingsPropertyPage.h"

class CColourPickerXP;

namespace OvPlot {
class Cube3D;
}

constexpr UINT IDD_CUBE_PAGE = 15002;
constexpr UINT IDC_CUBE_LINE_WIDTH = 15010;
constexpr UINT IDC_CUBE_SIDES = 15035;
constexpr UINT IDC_CUBE_GRID = 15038;
constexpr UINT IDC_CUBE_MINOR_GRID = 15039;
constexpr UINT IDC_CUBE_PATTERN = 15040;
constexpr UINT IDC_CUBE_LINE_COLOR = 15041;
constexpr UINT IDC_CUBE_SIDE_COLOR = 15042;

class CubeGeneralPage : public OvSettingsPropertyPage {
public:
  CubeGeneralPage();
  ~CubeGeneralPage() override;
  void SetCube(OvPlot::Cube3D* live, OvPlot::Cube3D* working, OvPlot::OvSettingsHandler* handler);
  BOOL OnInitDialog() override;
  void UpdateControls();

protected:
  void OnSides();
  void OnGrid();
  void OnMinorGrid();
  void OnLineWidth();
  void OnPattern();
  // A colour picker's selection ended with OK: wParam the colour, lParam
  // the picker's id.
  LRESULT OnColourChosen(WPARAM colour, LPARAM id);
  DECLARE_MESSAGE_MAP()

private:
  OvPlot::Cube3D* m_live = nullptr;
  OvPlot::Cube3D* m_working = nullptr;
  bool m_updating = false;
  std::unique_ptr<CColourPickerXP> m_lineColor, m_sideColor;
};

CubeGeneralPage* GetCubeGeneralPage();

namespace OvPlot {

class Cube3DHandler : public OvSettingsHandler {
public:
  Cube3DHandler(Cube3D* live, BasePropertyPageHelper* helper);
  ~Cube3DHandler() override;
  void AddPages(OvSettingsPropertySheet* sheet, const SubHandlerList& subHandlers) override;
  void UpdatePages() override;
  OvSettingsPropertyPage* ChoosePage(OvSettingsPropertyPage* previous) override;
  bool ApplyChanges() override;
  void ClearChanges() override;
  Cube3D& Working() { return *m_working; }

private:
  Cube3D* m_live;
  std::unique_ptr<Cube3D> m_working;
};

}  // namespace OvPlot
