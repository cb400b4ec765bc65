#pragma once
// The HTML of the report in the syntax-colouring editor, as a tab beside the
// report view. Becoming active it takes the report's current HTML; typing
// sets its modified flag, and the report view reloads from the text when it
// is activated straight from here.
#include "platform/toolkit/SyntaxEdit.h"
#include "reportgen/editor/GenerateReportView.h"

class GenerateReportSourceView : public CXTPSyntaxEditView, public ReportTabActivation {
public:
  // Writes "source_view.ini" and the colouring scheme into the report
  // generator's data folder when they are missing, and configures the
  // editor from them.
  GenerateReportSourceView();
  ~GenerateReportSourceView() override;

  bool IsModified() const { return m_modified; }
  // The report view whose HTML this view shows (the host sets it).
  void SetReportView(GenerateReportView* view) { m_report = view; }
  // The editor's text becomes the report's HTML; not modified after.
  void UpdateView();
  void OnActivateView(BOOL activate, CView* activated, CView* deactivated) override;

  static const char* ConfigText();

protected:
  void OnSetDocModified(BOOL modified) override;

private:
  GenerateReportView* m_report = nullptr;
  bool m_modified = false;
};
