#pragma once
// The report window's tabs: the report page and, when the user has switched
// it on (profile "Settings", "EnableHtmlView"), its HTML source.
#include "reportgen/editor/TabbedView.h"

class ReportView;

class ReportTabbedView : public CTabbedView {
  DECLARE_DYNCREATE(ReportTabbedView)

public:
  ReportTabbedView();
  ~ReportTabbedView() override;

  // The report page's view, once the tabs exist.
  ReportView* GetReportView() const { return m_report; }

protected:
  void InitViews() override;

private:
  ReportView* m_report = nullptr;
};
