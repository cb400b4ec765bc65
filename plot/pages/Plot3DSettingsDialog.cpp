/*
 * Assembles the 3D plot settings dialog from a working copy of the chart, the pages that edit it
 * and five sheets reached from a tree. The constructor builds whatever needs no window;
 * OnInitDialog then adds the tree items and sheets. The pages get plain pointers to the live
 * chart, the working chart and the stored-settings chart, so the latter two must exist before the
 * pages that take them and stay alive as long as those are used. Applying goes sheet by sheet and
 * touches only modified ones.
 */
#include "plot/pages/Plot3DSettingsDialog.h"

#include "plot/chart/ChartModel.h"
#include "plot/chart/ConfigDataChart.h"
#include "plot/chart/DummyChart.h"
#include "plot/grid/GridLayout.h"
#include "plot/info/PlotInfo.h"
#include "plot/pages/ContourLevelPages.h"
#include "plot/pages/FontPage.h"
#include "plot/pages/LegendPage.h"
#include "plot/pages/PageCommands.h"
#include "plot/pages/Plot3DPages.h"
#include "plot/pages/Plot3DPageTemplates.h"
#include "plot/views/PlotSettingsHandler.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/strings/LanguageString.h"

using namespace PlotPages;

namespace {

// The first label at data coordinates, the look new 3D labels take.
class FindChart3DLabelFunctor : public Chart3DLabelFunctor {
public:
  void operator()(Chart3DLabel& label) override {
    // The functor returns nothing and so cannot end the ForEach; found makes it ignore every match
    // after the first.
    if (!found && label.GetAttachType() == 1) {
      copy = label;
      found = true;
    }
  }
  Chart3DLabel copy;
  bool found = false;
};

// A label added only to take the chart's default look: it goes again
// however the work in between ends.
class RemoveLabel3DOnExit {
public:
  // Stores the pointer and not a copy of the text, so the name must outlive this object. Removal
  // goes by name, so the added label has to be given exactly this one.
  RemoveLabel3DOnExit(Chart3DLabels& labels, const char* name) : m_labels(labels), m_name(name) {}
  ~RemoveLabel3DOnExit() { m_labels.RemoveLabel(m_name); }

private:
  Chart3DLabels& m_labels;
  const char* m_name;
};

// The working chart's default 3D label, which the label page edits.
void EnsureDefault3DLabel(Chart& live, DummyChart& work) {
  Chart3DLabels& labels = live.GetChart3DLabels();
  if (labels.HasDefaultLabel()) return;
  FindChart3DLabelFunctor find;
  labels.ForEach(find);
  if (find.found) {
    work.GetChart3DLabels().SetDefaultLabel(find.copy);
    return;
  }
  static constexpr const char* kName = "thetestlabel";
  // Locals are destroyed in reverse order: the temporary label is removed first and the hold ends
  // after that, so the label comes and goes within one hold.
  RepaintHold hold(&live);
  RemoveLabel3DOnExit remove(labels, kName);
  Chart3DLabel added = labels.AddLabel();
  added.SetName(kName);
  work.GetChart3DLabels().SetDefaultLabel(added);
}

}  // namespace

Plot3DSettingsDialog::Plot3DSettingsDialog(PlotInfo* info, Chart* liveChart, Plot3DImp* plot, int initialElement,
                                           GridLayout* grid, CWnd* parent)
    : PropertiesDialog(info, parent), m_chart(liveChart), m_plot(plot), m_initial(initialElement), m_grid(grid),
      m_work(std::make_unique<DummyChart>()) {
  OvRegisterPlot3DPageTemplates();
  if (m_chart) {
    // The working chart must be filled before the pages are made below, and EnsureDefault3DLabel
    // comes after the copy so that the label it sets is not overwritten.
    m_work->CopyFrom(*m_chart, false);
    EnsureDefault3DLabel(*m_chart, *m_work);
  }
  m_labelPage = std::make_unique<Select3DLabelPage>(m_chart, m_work.get(), m_grid);
  m_labelFont = std::make_unique<TrueTypeFontHelper>(m_chart, m_grid);
  // Zeroed at the start, so that without a chart the font helper gets an empty LOGFONT and not
  // stray bytes.
  LOGFONT font{};
  if (m_chart) m_chart->GetChart3DLabels().GetDefaultLabel().GetFont().GetLogFont(&font);
  m_labelFont->SetLogFont(font);
  m_labelFontPage = std::make_unique<FontPage>();
  // The page gets a plain pointer to the helper; the dialog keeps ownership of both.
  m_labelFontPage->SetHelper(m_labelFont.get());
  m_legendPage = std::make_unique<LegendPage>(m_chart, m_work.get(), info, m_grid);
  m_legendFont = std::make_unique<LegendFontHelper>(m_chart, m_grid);
  m_contourLevels = std::make_unique<ContourLevelsPage>(m_plot, m_grid);
  m_contourColors = std::make_unique<ContourLevelColorsPage>(m_chart, m_work.get(), m_plot, m_grid);
  m_background = std::make_unique<Plot3DAreaPage>(m_chart, m_work.get(), m_grid);
  LOGFONT legendFont{};
  if (m_chart) m_chart->GetLegend().GetFont().GetLogFont(&legendFont);
  m_legendFont->SetLogFont(legendFont);
  m_legendFontPage = std::make_unique<FontPage>();
  m_legendFontPage->SetHelper(m_legendFont.get());
  // The stored settings, for the view page's "As Plot Settings"; the chart
  // keeps its own copy of the section.
  if (info) {
    if (std::shared_ptr<PlotSettingsHandler> handler = info->GetPlotSettingsHandler(nullptr)) {
      std::unique_ptr<ConfigurationSection> section(handler->GetConfigSection());
      if (section) m_config = std::make_unique<ConfigDataChart>(*section, 2);
    }
  }
  // Made last because it takes the plain m_config pointer. Built before the block above, it would
  // get null, and its "As Plot Settings" button would stay disabled.
  m_view = std::make_unique<View3DPage>(m_chart, m_work.get(), m_config.get(), m_grid);
}

Plot3DSettingsDialog::~Plot3DSettingsDialog() = default;

BOOL Plot3DSettingsDialog::OnInitDialog() {
  PropertiesDialog::OnInitDialog();
  // With a single plot, Apply to All would offer nothing beyond Apply.
  if (m_grid == nullptr || PlotCount(m_grid) == 1) HideApplyToAll();
  OvPlotTreeCtrl& tree = GetTree();
  m_labelItem = tree.InsertItem(LanguageString::Get(12392));
  m_legendItem = tree.InsertItem(LanguageString::Get(12393));
  m_contourItem = tree.InsertItem(LanguageString::Get(12394));
  m_backgroundItem = tree.InsertItem(LanguageString::Get(12390));
  m_viewItem = tree.InsertItem(LanguageString::Get(12391));
  m_labelSheet.AddPage(m_labelPage.get());
  m_labelSheet.AddPage(m_labelFontPage.get());
  m_legendSheet.AddPage(m_legendPage.get());
  m_legendSheet.AddPage(m_legendFontPage.get());
  m_contourSheet.AddPage(m_contourColors.get());
  m_contourSheet.AddPage(m_contourLevels.get());
  m_backgroundSheet.AddPage(m_background.get());
  m_viewSheet.AddPage(m_view.get());
  AddSheet(&m_labelSheet, m_labelItem, false);
  AddSheet(&m_legendSheet, m_legendItem, false);
  AddSheet(&m_contourSheet, m_contourItem, false);
  AddSheet(&m_backgroundSheet, m_backgroundItem, true);
  AddSheet(&m_viewSheet, m_viewItem, true);
  LayoutSheets();
  // An initial element of 2 opens the legend; any other value opens the labels.
  SelectItem(m_initial == 2 ? m_legendItem : m_labelItem);
  return TRUE;
}

// The same five sheets are listed here, in OnApply and in OnApplyToAll. A sheet missing from this
// list would not enable Apply by its own changes.
bool Plot3DSettingsDialog::AnyModified() const {
  for (const PlotSettingsPropertySheet* sheet : {&m_labelSheet, &m_legendSheet, &m_contourSheet, &m_backgroundSheet,
                                                 &m_viewSheet})
    if (sheet->IsModified()) return true;
  return false;
}

BOOL Plot3DSettingsDialog::CanApply() { return AnyModified(); }

BOOL Plot3DSettingsDialog::CanApplyToAll() { return m_grid != nullptr && AnyModified(); }

void Plot3DSettingsDialog::OnApply() {
  if (!AnyModified() || m_chart == nullptr) return;
  {
    // The inner block ends the hold before m_info is told about the change.
    RepaintHold hold(m_chart);
    // A sheet that stops at a refusing page leaves the others to apply.
    for (PlotSettingsPropertySheet* sheet :
         {&m_labelSheet, &m_legendSheet, &m_contourSheet, &m_backgroundSheet, &m_viewSheet})
      if (sheet->IsModified()) sheet->ApplyChanges(false);
  }
  if (m_info) {
    m_info->OnPlotSettingsChanged();
    m_info->UpdateListeners();
  }
}

void Plot3DSettingsDialog::OnApplyToAll() {
  if (m_grid == nullptr) {
    OnApply();
    return;
  }
  if (!AnyModified() || m_chart == nullptr) return;
  // The grid is switched off and on again only if this chart repaints now. If repainting was
  // already off, both steps are skipped and the grid is not switched on behind the back of whoever
  // stopped it.
  const bool redraws = m_chart->GetRepaint();
  if (redraws) m_grid->ForEach(ChangeUpdateManip(false, false));
  for (PlotSettingsPropertySheet* sheet :
       {&m_labelSheet, &m_legendSheet, &m_contourSheet, &m_backgroundSheet, &m_viewSheet})
    if (sheet->IsModified()) sheet->ApplyChanges(true);
  if (redraws) m_grid->ForEach(ChangeUpdateManip(true, false));
}

void Plot3DSettingsDialog::OnOK() {
  // OK applies to this plot alone, never to the grid; with nothing modified, OnApply returns at
  // once.
  OnApply();
  EndDialog(IDOK);
}
