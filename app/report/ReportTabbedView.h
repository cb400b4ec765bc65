#pragma once
// The report window's tabs: the report page, the template settings of the
// document and, when the user has switched it on (profile "Settings",
// "EnableHtmlView"), the page's HTML source.
#include "reportgen/editor/TabbedView.h"

class ReportView;
class TemplateSettingsView2;

class ReportTabbedView : public CTabbedView {
  DECLARE_DYNCREATE(ReportTabbedView)

public:
  ReportTabbedView();
  ~ReportTabbedView() override;

  // The report page's view, once the tabs exist.
  ReportView* GetReportView() const { return m_report; }
  TemplateSettingsView2* GetTemplateSettingsView() const { return m_settings; }

  // The report page is no view of the document itself: the document's
  // updates reach it through its window.
  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, LPARAM hint, CObject* object) override;

protected:
  void InitViews() override;

private:
  ReportView* m_report = nullptr;
  TemplateSettingsView2* m_settings = nullptr;
};
