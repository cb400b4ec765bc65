/*
 * Builds the tabs in InitViews and relays the initial and later updates to the report view through
 * the pointer kept there; while that pointer is null, both relays skip it.
 */
#include "app/report/ReportTabbedView.h"

#include <memory>

#include "app/report/ReportView.h"
#include "app/templates/settings/TemplateSettingsView.h"
#include "platform/window/CWinApp.h"
#include "reportgen/editor/GenerateReportSourceView.h"

IMPLEMENT_DYNCREATE(ReportTabbedView, CView)

ReportTabbedView::ReportTabbedView() = default;
ReportTabbedView::~ReportTabbedView() = default;

void ReportTabbedView::OnInitialUpdate() {
  CTabbedView::OnInitialUpdate();
  if (m_report == nullptr) return;
  // ReportView::OnUpdate returns at once until this call has marked the view initialised, so an
  // update relayed earlier loads no page.
  m_report->OnInitialUpdate();
  m_report->Refresh();
}

void ReportTabbedView::OnUpdate(CView* sender, LPARAM hint, CObject* object) {
  // An update the report page itself sent is not handed back to it.
  if (m_report != nullptr && sender != m_report) m_report->OnUpdate(sender, hint, object);
}

void ReportTabbedView::InitViews() {
  // Ownership passes to AddView; the member is a plain pointer that the destructor does not
  // delete.
  m_report = static_cast<ReportView*>(AddView(std::make_unique<ReportView>(), "Report", 0));
  m_settings = static_cast<TemplateSettingsView2*>(
      AddView(std::make_unique<TemplateSettingsView2>(), "Template Settings", 1));
  if (m_settings) m_settings->OnInitialUpdate();
  CWinApp* app = AfxGetApp();
  // A missing entry reads as 0 and leaves the source tab out.
  const bool source = app && app->GetProfileInt("Settings", "EnableHtmlView", 0) != 0;
  if (!source) return;
  // The source view edits the report page's HTML.
  auto* view = static_cast<GenerateReportSourceView*>(
      AddView(std::make_unique<GenerateReportSourceView>(), "HTML Source", 2));
  if (view && m_report) view->SetReportView(m_report);
}
