/*
 * Applies the changed pages of a property sheet and tells whether any page still holds an edit.
 * ApplyChanges sends each changed plot page to OnApply or OnApplyToAll; the base OnApplyToAll
 * falls back to OnApply, so only pages that reach the grid need to override it.
 */
#include "plot/pages/PlotSettingsPropertyPage.h"

#include "plot/pages/PlotPageTemplates.h"

PlotSettingsPropertyPage::PlotSettingsPropertyPage(UINT templateId, UINT captionId, BasePropertyPageHelper* helper,
                                                   unsigned int helpTopicId)
    : OvPropertyPage(templateId, captionId, helper, helpTopicId) {
  // Pages find their templates in the window layer's table.
  OvRegisterPlotPageTemplates();
}

PlotSettingsPropertyPage::~PlotSettingsPropertyPage() = default;

BOOL PlotSettingsPropertyPage::OnApplyToAll() { return OnApply(); }

PlotSettingsPropertySheet::PlotSettingsPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : OvPropertySheet(captionId, parent, selectPage) {}

PlotSettingsPropertySheet::PlotSettingsPropertySheet(LPCTSTR caption, CWnd* parent, UINT selectPage)
    : OvPropertySheet(caption, parent, selectPage) {}

PlotSettingsPropertySheet::~PlotSettingsPropertySheet() = default;

bool PlotSettingsPropertySheet::ApplyChanges(bool toAllPlots) {
  for (int i = 0; i < GetPageCount(); ++i) {
    auto* page = dynamic_cast<PlotSettingsPropertyPage*>(GetPage(i));
    if (page == nullptr || !page->IsChanged()) continue;
    // Nothing is rolled back: if pages 0, 1 and 2 are changed and 1 refuses, 0 stays applied and 2
    // is not called.
    if (!(toAllPlots ? page->OnApplyToAll() : page->OnApply())) return false;
  }
  return true;
}

bool PlotSettingsPropertySheet::IsModified() const {
  for (int i = 0; i < GetPageCount(); ++i)
    if (auto* page = dynamic_cast<OvPropertyPage*>(GetPage(i)); page != nullptr && page->IsChanged()) return true;
  return false;
}
