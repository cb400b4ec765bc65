/*
 * Loads the bubble settings of the working chart area into the controls, writes accepted edits
 * straight back there, and copies them to the plot's area on Apply. The edit handlers read the
 * whole BubbleSettings, change one member and set it again, so the other members keep their
 * values. Setting an edit's text raises EN_CHANGE, so filling the size fields runs the same
 * handlers as typing does.
 */
#include "plot/pages/BubbleSettingsPage.h"

#include "guicomponents/InfoTipWnd.h"
#include "platform/window/BasicControls.h"
#include "plot/chart/ChartModel.h"
#include "plot/pages/PageCommands.h"
#include "plot/pages/PlotAreaPageTemplates.h"
#include "utilities/strings/OvString.h"

using namespace PlotPages;
using namespace PlotAreaPageIds;

BEGIN_MESSAGE_MAP(BubbleSettingsPage, PlotSettingsPropertyPage)
  ON_CBN_SELCHANGE(kBubbleType, &BubbleSettingsPage::OnTypeChange)
  ON_EN_CHANGE(kBubbleMin, &BubbleSettingsPage::OnMinSizeChange)
  ON_EN_CHANGE(kBubbleMax, &BubbleSettingsPage::OnMaxSizeChange)
END_MESSAGE_MAP()

BubbleSettingsPage::BubbleSettingsPage(Chart2DArea* plotArea, Chart2DArea* workArea)
    : PlotSettingsPropertyPage((OvRegisterPlotAreaPageTemplates(), kBubblePage)), m_plot(plotArea),
      m_work(workArea) {}

BOOL BubbleSettingsPage::OnInitDialog() {
  PlotSettingsPropertyPage::OnInitDialog();
  auto* types = dynamic_cast<CComboBox*>(GetDlgItem(kBubbleType));
  if (types) {
    types->ResetContent();
    types->AddString("Diameter");
    types->AddString("Area");
  }
  BubbleSettings settings;
  m_work->GetBubbleSettings(&settings);
  SetItemText(*this, kBubbleMin, Format("%g", settings.minimumSize));
  SetItemText(*this, kBubbleMax, Format("%g", settings.maximumSize));
  if (types) types->SetCurSel(settings.type != 0 ? 1 : 0);
  // Filling the two size fields has already called Changed through their handlers, so the mark is
  // cleared only after that.
  Unchanged();
  AddAnchor(12762, TOP_LEFT, TOP_RIGHT);
  return TRUE;
}

void BubbleSettingsPage::OnTypeChange() {
  BubbleSettings settings;
  m_work->GetBubbleSettings(&settings);
  auto* types = dynamic_cast<CComboBox*>(GetDlgItem(kBubbleType));
  // "Diameter" at index 0 is stored as 0 and "Area" as 1; without the combo box the type becomes
  // 0.
  settings.type = types && types->GetCurSel() != 0 ? 1 : 0;
  m_work->SetBubbleSettings(settings);
  Changed();
}

void BubbleSettingsPage::OnSize(bool minimum) {
  BubbleSettings settings;
  m_work->GetBubbleSettings(&settings);
  double value = 0;
  // Runs at each keystroke, so text that does not parse leaves the working settings as they were.
  if (!OvString::ToDouble(ItemText(*this, minimum ? kBubbleMin : kBubbleMax), value)) return;
  if (value < 0) {
    InfoTipWnd::InfoTipMessageBox(minimum ? "Min bubble size must be 0 or greater"
                                          : "Max bubble size must be 0 or greater",
                                  0, "", 0, false);
    if (minimum) Changed();
    return;
  }
  (minimum ? settings.minimumSize : settings.maximumSize) = value;
  m_work->SetBubbleSettings(settings);
  Changed();
}

void BubbleSettingsPage::OnMinSizeChange() { OnSize(true); }
void BubbleSettingsPage::OnMaxSizeChange() { OnSize(false); }

// Takes the settings from the working area and not from the fields, so a refused entry gives way
// to the last accepted size. Without a window only the copy is made.
BOOL BubbleSettingsPage::OnApply() {
  BubbleSettings settings;
  m_work->GetBubbleSettings(&settings);
  m_plot->SetBubbleSettings(settings);
  if (m_hWnd) {
    SetItemText(*this, kBubbleMin, Format("%g", settings.minimumSize));
    SetItemText(*this, kBubbleMax, Format("%g", settings.maximumSize));
  }
  return OvPropertyPage::OnApply();
}
