/*
 * Declares a dialog page for a legend and the settings handler that goes with it. Both hold a live
 * and a working legend through shared pointers, and the page receives its pair, together with a
 * handler, through SetLegend.
 */
#pragma once
// The "Legend" tab and the handler behind a plot's legend node; the font
// tab of its font-handler base follows the legend tab.
#include <memory>

#include <boost/shared_ptr.hpp>

#include "glplotviews/fonts/OvFreetypeFontHandler.h"

class CColourPickerXP;

namespace OvPlot {
class OvLegend;
}

constexpr UINT IDD_LEGEND_PAGE = 15116;
constexpr UINT IDC_LEGEND_ANCHOR = 15108;
constexpr UINT IDC_LEGEND_BORDER_VISIBLE = 15110;
constexpr UINT IDC_LEGEND_MARGIN = 15112;
constexpr UINT IDC_LEGEND_WIDTH = 15114;
constexpr UINT IDC_LEGEND_ORIENTATION = 15115;
constexpr UINT IDC_LEGEND_BACKGROUND = 15117;
constexpr UINT IDC_LEGEND_BORDER_COLOR = 15118;
constexpr UINT IDC_LEGEND_SHOW = 15119;
constexpr UINT IDC_LEGEND_ADJUST = 15123;

class OvLegendPage : public OvSettingsPropertyPage {
public:
  OvLegendPage();
  // CColourPickerXP is only declared here, and a unique_ptr needs the full type to delete it. The
  // destructor therefore has to be defined in a source file that includes the picker's header.
  ~OvLegendPage() override;
  void SetLegend(const boost::shared_ptr<OvPlot::OvLegend>& live, const boost::shared_ptr<OvPlot::OvLegend>& working,
                 OvPlot::OvSettingsHandler* handler);
  BOOL OnInitDialog() override;
  void UpdateControls();

protected:
  void OnShow();
  void OnAnchor();
  void OnOrientation();
  void OnAdjust();
  void OnBorderVisible();
  void OnMargin();
  void OnWidth();
  LRESULT OnColourChosen(WPARAM colour, LPARAM id);
  DECLARE_MESSAGE_MAP()

private:
  int Selection(UINT id) const;
  boost::shared_ptr<OvPlot::OvLegend> m_live, m_working;
  bool m_updating = false;
  std::unique_ptr<CColourPickerXP> m_background, m_border;
};

OvLegendPage* GetLegendPage();

namespace OvPlot {

class LegendHandler : public OvFreetypeFontHandler {
public:
  LegendHandler(const boost::shared_ptr<OvLegend>& legend, BasePropertyPageHelper* helper);
  ~LegendHandler() override;
  void AddPages(OvSettingsPropertySheet* sheet, const SubHandlerList& subHandlers) override;
  void UpdatePages() override;
  OvSettingsPropertyPage* ChoosePage(OvSettingsPropertyPage* previous) override;
  bool ApplyChanges() override;
  void ClearChanges() override;
  // Hands out the working legend itself, not a copy, so changes through the reference reach
  // everyone who shares it.
  OvLegend& Working() { return *m_working; }
  // Writes into an existing legend instead of returning a new one, so shared pointers to the
  // target stay good.
  static void CopyLegend(const OvLegend& from, OvLegend& to);

private:
  boost::shared_ptr<OvLegend> m_live, m_working;
};

}  // namespace OvPlot
