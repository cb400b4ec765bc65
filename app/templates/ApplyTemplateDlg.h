#pragma once
// The question asked before a template is applied: its report only, its
// model specification only, or both. Shows the template's name with a link
// to a summary of its model specification, warns when the template does not
// fit the project's data, and offers only the report for batch projects.
#include "app/templates/TemplateConfiguration.h"
#include "platform/classlib/CString.h"
#include "platform/toolkit/TaskDialog.h"

class ApplicationPackage;

class ApplyTemplateDlg : public CXTPTaskDialog {
public:
  static constexpr int kApplyReport = 101, kApplyModelOnly = 102, kApplyBoth = 103;

  // A built-in template by resource id.
  ApplyTemplateDlg(int resourceId, CWnd* parent);
  // A template of an application package by its command id; without a
  // package the id is a built-in template's resource id.
  ApplyTemplateDlg(ApplicationPackage* package, int templateId, CWnd* parent);
  // A template file.
  ApplyTemplateDlg(const char* path, CWnd* parent);

  // Shows the dialog and applies what the user chose. False when nothing
  // was applied.
  bool Run();

  const CString& GetDisplayName() const { return m_displayName; }
  bool FitsData() const { return m_fitsData; }
  bool IsReportOnly() const { return m_reportOnly; }
  // The wait text for a choice.
  CString WaitText(int choice) const;

protected:
  BOOL OnInitDialog() override;
  void OnHyperlinkClicked(LPCTSTR target) override;

private:
  void BuildPage();
  void TakeProjectState(const TemplateConfiguration& configuration, bool fromFile);

  int m_templateId = 0;
  CString m_templatePath;
  CString m_displayName = "default";
  CString m_summary;
  bool m_fitsData = true;
  bool m_reportOnly = false;
  ApplicationPackage* m_package = nullptr;
};
