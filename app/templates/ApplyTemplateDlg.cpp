/*
 * Lets the user pick which parts of a template to apply, then applies them. Each constructor loads
 * the template's configuration, takes its summary, compares it with the current document's project
 * and builds the page last, because the page text is made from those results. Run shows the
 * dialog, turns the pressed button into a model flag and a report flag, and passes them to the
 * apply function for the kind of template the constructor stored.
 */
#include "app/templates/ApplyTemplateDlg.h"

#include "app/core/CurrentDocument.h"
#include "app/document/OzmiraDoc.h"
#include "app/project/OzmiraProject.h"
#include "app/templates/ApplicationPackage.h"
#include "app/templates/TemplateApply.h"
#include "platform/win/MessageBox.h"
#include "utilities/Exception.h"
#include "utilities/system/OvSystemInfo.h"

namespace {

OzmiraProject* ApplyDialogProject() {
  OzmiraDoc* document = GetCurrentDocument(false);
  return document ? document->GetProject() : nullptr;
}

}  // namespace

// The document's own configuration is the starting point and the built-in template is loaded over
// it. m_displayName keeps its initial "default", and the column check is left out.
ApplyTemplateDlg::ApplyTemplateDlg(int resourceId, CWnd* parent) : CXTPTaskDialog(parent), m_templateId(resourceId) {
  TemplateConfiguration configuration;
  if (OzmiraDoc* document = GetCurrentDocument(false)) configuration = document->GetTemplateConfiguration();
  configuration.LoadBuiltIn(resourceId, true);
  m_summary = configuration.GetSummaryText();
  TakeProjectState(configuration, false);
  BuildPage();
}

ApplyTemplateDlg::ApplyTemplateDlg(ApplicationPackage* package, int templateId, CWnd* parent)
    : CXTPTaskDialog(parent), m_templateId(templateId), m_package(package) {
  // Without a package the id is handled as in the built-in constructor. m_package stays null,
  // which later sends Run to ApplyTemplate.
  if (!package) {
    TemplateConfiguration configuration;
    if (OzmiraDoc* document = GetCurrentDocument(false)) configuration = document->GetTemplateConfiguration();
    configuration.LoadBuiltIn(templateId, true);
    m_summary = configuration.GetSummaryText();
    TakeProjectState(configuration, false);
    BuildPage();
    return;
  }
  TemplateConfiguration configuration;
  // The first template with the command id wins, and only its TemplateConfiguration part is
  // copied. When none matches, the configuration stays as default constructed.
  for (const ApplicationTemplate& t : package->templates)
    if (t.commandId == templateId) {
      configuration = t;
      break;
    }
  m_summary = configuration.GetSummaryText();
  m_displayName = configuration.GetDisplayName(true, false);
  TakeProjectState(configuration, true);
  BuildPage();
}

ApplyTemplateDlg::ApplyTemplateDlg(const char* path, CWnd* parent)
    : CXTPTaskDialog(parent), m_templatePath(path ? path : "") {
  // m_templateId stays 0 here, and Run takes that as the sign to apply m_templatePath.
  TemplateConfiguration configuration;
  bool found = false;
  // A failed load is reset so that no half-read values reach the summary. The path is set
  // afterwards, so it is there whether or not the load succeeded.
  if (!configuration.LoadFromFile(m_templatePath, false, found)) configuration.Reset();
  configuration.path = m_templatePath;
  m_summary = configuration.GetSummaryText();
  m_displayName = configuration.GetDisplayName(true, false);
  TakeProjectState(configuration, true);
  BuildPage();
}

// Must run before BuildPage, which reads both flags. Without a project they keep their initial
// values: the template fits and every choice is offered.
void ApplyTemplateDlg::TakeProjectState(const TemplateConfiguration& configuration, bool fromFile) {
  OzmiraProject* project = ApplyDialogProject();
  if (!project) return;
  if (fromFile) {
    // The fit is judged on the names of the project's grouping columns only; the column contents
    // play no part.
    ColumnNameSet columns;
    for (const auto& [name, column] : project->GetGroupingColumns()) columns.insert(name);
    m_fitsData = configuration.FitsColumns(columns);
  }
  m_reportOnly = project->IsBatchProject();
}

void ApplyTemplateDlg::BuildPage() {
  SetWindowTitle("Apply Template");
  SetContent("Select what to apply from the <A HREF=\"ViewModelSpecifications\">" + m_displayName + "</A> template.");
  // The ids given here are what DoModal returns for a pressed button, so they must stay the
  // constants Run compares with. In each text, the part before the line break is the link's
  // heading and the rest its note.
  AddButton("Apply Report\nKeep the current model but apply the report from the new template.", kApplyReport);
  AddButton(m_reportOnly ? CString("Apply Model Specifications and Report\nNot available for batch projects.")
                         : CString("Apply Model Specifications and Report\nRecreate the model according to the new "
                                   "template and apply the report."),
            kApplyBoth);
  AddButton(m_reportOnly ? CString("Apply Model Specifications\nNot available for batch projects.")
                         : CString("Apply Model Specifications Only\nKeep the current report but recreate the model "
                                   "according to the new template."),
            kApplyModelOnly);
  SetExpandedInformation(
      "A template consists of two parts: a model specification part (how to create the model: model type, "
      "transformations, scaling etc.) and a report including text, plots and formatting.");
  ExpandFooterArea(TRUE);
  SetExpandedControlText("Hide Information");
  SetCollapsedControlText("More Information");
  // A mismatch only adds this warning; the buttons stay usable.
  if (!m_fitsData) {
    SetFooter("Note: this template does not match the dataset of the current project.");
    SetFooterIcon(TD_WARNING_ICON);
  }
  SetCommonButtons(TDCBF_CANCEL_BUTTON);
  SetWidth(430, TRUE);
  EnableCommandLinks(TRUE, TRUE);
  EnableHyperlinks(TRUE);
  EnableCancellation(TRUE);
}

BOOL ApplyTemplateDlg::OnInitDialog() {
  CXTPTaskDialog::OnInitDialog();
  // Buttons can be disabled only once the dialog window exists, so BuildPage merely words them as
  // not available and the disabling is done here.
  if (m_reportOnly) {
    SendMessage(TDM_ENABLE_BUTTON, kApplyModelOnly, FALSE);
    SendMessage(TDM_ENABLE_BUTTON, kApplyBoth, FALSE);
  }
  return TRUE;
}

// The target is ignored because the page holds a single link, the one to the summary.
void ApplyTemplateDlg::OnHyperlinkClicked(LPCTSTR) {
  OvMessageBox(this, m_summary, OvSystemInfo::GetApplicationName(), MB_OK | MB_ICONINFORMATION);
}

// Any choice other than both or report gets the model text. With the name "default", kApplyReport
// gives "Applying the report from the default...".
CString ApplyTemplateDlg::WaitText(int choice) const {
  CString text;
  if (choice == kApplyBoth)
    text.Format("Please wait while the %s template is being applied...", m_displayName.GetString());
  else if (choice == kApplyReport)
    text.Format("Applying the report from the %s...", m_displayName.GetString());
  else
    text.Format("Applying the model from the %s...", m_displayName.GetString());
  return text;
}

bool ApplyTemplateDlg::Run() {
  const int result = static_cast<int>(DoModal());
  // Cancel and any other result end here, before anything is applied.
  if (result != kApplyReport && result != kApplyModelOnly && result != kApplyBoth) return false;
  const bool report = result == kApplyReport || result == kApplyBoth;
  // Batch projects never get a model: kApplyBoth (103) then gives report true and model false.
  const bool model = (result == kApplyModelOnly || result == kApplyBoth) && !m_reportOnly;
  const CString wait = WaitText(result);
  try {
    // The order of the tests matters: an id with a package is a command id, an id alone is a
    // built-in resource id, and id 0 means a file.
    if (m_templateId != 0 && m_package)
      ApplyApplicationTemplate(m_package, m_templateId, model, report, wait);
    else if (m_templateId != 0)
      ApplyTemplate(m_templateId, model, report, wait);
    else
      ApplyTemplateFile(m_templatePath, model, report, wait);
  } catch (const Exception&) {
    // Told to the user where it was raised.
    return false;
  }
  return true;
}
