#pragma once
// The base of every page that edits a plot's appearance, and the sheet that
// hosts such pages inside a properties dialog. A page edits a working copy
// of the plot's chart; Apply copies the edit into the plot's own chart,
// Apply to All into every plot of the grid through a command object.
#include "winframework/dialogs/OvPropertySheet.h"

class PlotSettingsPropertyPage : public OvPropertyPage {
public:
  PlotSettingsPropertyPage(UINT templateId, UINT captionId = 0, BasePropertyPageHelper* helper = nullptr,
                           unsigned int helpTopicId = 0xFFFFFFFFu);
  ~PlotSettingsPropertyPage() override;

  // Applies the page's edit to every plot of the grid. Pages that do not
  // reach the grid apply to their own plot only.
  virtual BOOL OnApplyToAll();
};

class PlotSettingsPropertySheet : public OvPropertySheet {
public:
  explicit PlotSettingsPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
  explicit PlotSettingsPropertySheet(LPCTSTR caption = "", CWnd* parent = nullptr, UINT selectPage = 0);
  ~PlotSettingsPropertySheet() override;

  // Every changed plot page in page order, to its own plot or (toAllPlots)
  // to every plot of the grid; false at the first page that refuses, whose
  // followers are left as they are.
  bool ApplyChanges(bool toAllPlots);
  // Whether any page of the sheet is changed.
  bool IsModified() const;
};
