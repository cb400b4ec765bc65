/*
 * Carries out the main window's template commands: saving the current report as a template,
 * importing, restoring, deleting and applying templates, mailing reports and templates, and
 * opening the user's guide. Command messages come in through RouteTemplateAndFilterCommands, which
 * offers them to one shared TemplateCommands object and then to FilterCommands. The restore,
 * delete and send commands work on two parallel vectors, display names and file paths: the user
 * picks names, and the chosen indices select the paths. Commands that need a document or a report
 * view look it up when they are called and do nothing when it is missing. Saving runs in a fixed
 * order: find the model, bring the configuration up to date, ask for the kind, settle the path,
 * write the report, then write the configuration to the same path.
 */
#include "app/shell/mainframe/commands/TemplateCommands.h"

#include "app/core/DialogCommands.h"

#include <filesystem>
#include <memory>
#include <string>

#include "app/document/OzmiraDoc.h"
#include "app/core/CurrentObjects.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/report/OzmiraReportHelper.h"
#include "app/templates/ApplyTemplateDlg.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/templates/TemplateFiles.h"
#include "app/templates/TemplateHelpers.h"
#include "platform/html/HtmlDocument.h"
#include "platform/html/HtmlView.h"
#include "reportgen/PlaceholderItem.h"
#include "reportgen/PlaceholderUtilities.h"
#include "utilities/config/XMLSection.h"
#include "platform/toolkit/TaskDialog.h"
#include "project/core/NCProject.h"
#include "reportgen/GenerateReportUtilities.h"
#include "utilities/Exception.h"
#include "winframework/dialogs/OvInputDialog.h"
#include "app/report/ReportTabbedView.h"
#include "app/report/ReportView.h"
#include "app/core/CurrentDocument.h"
#include "app/shell/mail/MailMessage.h"
#include "app/shell/mainframe/DatasetChoosers.h"
#include "app/shell/mainframe/MainFrame.h"
#include "app/shell/mainframe/commands/FilterCommands.h"
#include "app/shell/mainframe/commands/UsersGuide.h"
#include "app/templates/TemplateImport.h"
#include "app/templates/TemplateNames.h"
#include "app/templates/TemplateRegistry.h"
#include "app/templates/TemplatesFolder.h"
#include "guicomponents/dialogs/SelectItemDialog.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/toolkit/commandbars/XTPControl.h"
#include "platform/win/DefaultApplication.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Shell.h"
#include "platform/window/CWinApp.h"
#include "utilities/files/OvFile.h"
#include "utilities/files/OvPath.h"
#include "utilities/strings/OvString.h"
#include "utilities/system/OvSystemInfo.h"
#include "winframework/app/SystemHelpers.h"
#include "winframework/dialogs/OvFileDialog.h"

namespace {

int TcBox(const CString& text, UINT type) {
  return OvMessageBox(nullptr, text, OvSystemInfo::GetApplicationName(), type);
}

// FromUI gives null when the update does not concern a toolkit control. Visibility is then left
// alone and only the caller's Enable call has an effect.
void TcSetVisible(CCmdUI* ui, bool visible) {
  if (CXTPControl* control = CXTPControl::FromUI(ui)) control->SetVisible(visible);
}

// The chosen entries of a multi-selection dialog over names; empty for
// Cancel or no choice.
std::vector<int> TcChoose(const char* caption, const char* prompt, const std::vector<CString>& names) {
  // The items keep the order of names, so an index chosen in the dialog is also an index into
  // names and into any vector parallel to it.
  std::vector<std::string> items;
  for (const CString& n : names) items.emplace_back(n.GetString());
  std::vector<int> chosen;
  if (OvMultiSelectItemDialog(caption, prompt, "Templates:", items, &chosen, false, AfxGetMainWnd()) != IDOK)
    return {};
  std::vector<int> valid;
  // Callers use the result to index names and paths directly, without checks of their own. With
  // three names, a returned 3 or -1 is dropped here.
  for (int i : chosen)
    if (i >= 0 && i < static_cast<int>(names.size())) valid.push_back(i);
  return valid;
}

// Asks once for the chosen entries ("the %s template" or the list), removes
// their files and lists the ones that stayed.
void TcRemoveChosen(const std::vector<CString>& names, const std::vector<CString>& paths,
                    const std::vector<int>& chosen, const char* oneQuestion, const char* manyQuestion,
                    const char* failedIntro) {
  // Cancel and an empty choice both arrive as an empty vector and end here, before any question
  // and without a registry reload.
  if (chosen.empty()) return;
  std::vector<CString> chosenNames;
  for (int i : chosen) chosenNames.push_back(names[i]);
  CString question;
  // Both question texts are format strings and need exactly one %s each: it takes the single name,
  // or the formatted list when several entries are chosen.
  if (chosen.size() == 1) question.Format(oneQuestion, chosenNames.front().GetString());
  else question.Format(manyQuestion, OvString::FormatStringVector(chosenNames).GetString());
  if (TcBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  std::vector<CString> errors;
  // A failed removal does not stop the loop: the other chosen files are still removed and the
  // failures are reported together afterwards. Where no error text was given, the path stands in
  // for it, so the user can still tell which file stayed.
  for (int i : chosen) {
    CString error;
    if (!OvFile::Remove(paths[i], &error)) errors.push_back(error.IsEmpty() ? paths[i] : error);
  }
  if (!errors.empty())
    TcBox(CString(failedIntro) + OvString::FormatStringVector(errors, "\n* ", "\n* "), MB_OK | MB_ICONWARNING);
  // Runs after partial failures too, because some files may be gone by then. It comes after the
  // last use of the chosen indices, which belong to the lists taken before the reload.
  GetTemplateChangeHandler().registry.Reload();
}

// Unwraps the tabbed report window to the view inside it. The cast yields null both for a missing
// view and for one of another type, so callers have a single null test.
CView* TcReportView(OzmiraDoc* document) {
  auto* tabbed = dynamic_cast<ReportTabbedView*>(FindReportView(document));
  return tabbed != nullptr ? tabbed->GetReportView() : nullptr;
}

}  // namespace

// The four apply ranges share one handler, which receives the id and works out the template from
// it. A template entry with an id outside these ranges would not reach OnApplyChosenTemplate.
BEGIN_MESSAGE_MAP(TemplateCommands, CCmdTarget)
ON_COMMAND(TemplateCommands::kSaveTemplate, &TemplateCommands::OnSaveTemplate)
ON_UPDATE_COMMAND_UI(TemplateCommands::kSaveTemplate, &TemplateCommands::OnUpdateSaveTemplate)
ON_COMMAND(TemplateCommands::kImport, &TemplateCommands::OnImport)
ON_COMMAND(TemplateCommands::kRestore, &TemplateCommands::OnRestore)
ON_COMMAND(TemplateCommands::kDelete, &TemplateCommands::OnDelete)
ON_COMMAND(TemplateCommands::kTemplatesFolder, &TemplateCommands::OnTemplatesFolder)
ON_COMMAND(TemplateCommands::kSendReport, &TemplateCommands::OnSendReport)
ON_COMMAND(TemplateCommands::kSendTemplates, &TemplateCommands::OnSendTemplates)
ON_COMMAND(TemplateCommands::kSendProject, &TemplateCommands::OnSendProject)
ON_COMMAND(TemplateCommands::kUsersGuide, &TemplateCommands::OnUsersGuide)
ON_COMMAND(TemplateCommands::kHelpForDialog, &TemplateCommands::OnHelpForDialog)
ON_UPDATE_COMMAND_UI(TemplateCommands::kSendReport, &TemplateCommands::OnUpdateSendReport)
ON_UPDATE_COMMAND_UI(TemplateCommands::kSendTemplates, &TemplateCommands::OnUpdateSendTemplates)
ON_UPDATE_COMMAND_UI(TemplateCommands::kSendMenu, &TemplateCommands::OnUpdateSendMenu)
ON_UPDATE_COMMAND_UI(TemplateCommands::kSendProject, &TemplateCommands::OnUpdateSendProject)
ON_COMMAND_RANGE(ApplyTemplateButton::kBuiltInDefaultFirst, ApplyTemplateButton::kBuiltInDefaultLast,
                 &TemplateCommands::OnApplyChosenTemplate)
ON_COMMAND_RANGE(ApplyTemplateButton::kCustomDefaultFirst, ApplyTemplateButton::kCustomDefaultLast,
                 &TemplateCommands::OnApplyChosenTemplate)
ON_COMMAND_RANGE(ApplyTemplateButton::kRegisteredFirst, ApplyTemplateButton::kRegisteredLast,
                 &TemplateCommands::OnApplyChosenTemplate)
ON_COMMAND_RANGE(ApplyTemplateButton::kApplicationFirst, ApplyTemplateButton::kApplicationLast,
                 &TemplateCommands::OnApplyChosenTemplate)
END_MESSAGE_MAP()

// The commands above that open a dialog.
const dialogcommands::Registrar kTemplateDialogCommands{
    {32932, dialogcommands::Needs::Project},  // Save template
    {32993, dialogcommands::Needs::Project},  // Import templates
    {32992, dialogcommands::Needs::Project},  // Delete templates
    {32996, dialogcommands::Needs::Project},  // Restore templates
    // Templates, Default templates, Overview of Data (PCA): the question of
    // what to apply, as every entry of that popup asks it.
    {ApplyTemplateButton::kBuiltInDefaultFirst, dialogcommands::Needs::Project},
};

// Built on the first call and kept until the program ends. Message routing uses this one object,
// so any state added to the class would be shared by all commands and documents.
TemplateCommands& TemplateCommands::Instance() {
  static TemplateCommands commands;
  return commands;
}

// The order decides who wins: an id that both classes handle goes to TemplateCommands, and
// FilterCommands sees only what was left unhandled.
BOOL RouteTemplateAndFilterCommands(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  if (TemplateCommands::Instance().OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  return FilterCommands::Instance().OnCmdMsg(id, code, extra, handlerInfo);
}

// Gives the objective's display name for the first marker found in the lowercased path, or an
// empty string for null or no match. The underscores keep similar markers apart:
// "default_opls_x.oztemplate" contains "_opls_" but not "_pls_", since an "o" stands before the
// "p". "_batch" has no closing underscore and so also matches at the end of a name. With two
// markers the earlier table entry wins, so "_pca_" goes before "_batch".
CString TemplateCommands::GetDefaultTemplateObjective(const char* path) {
  CString lower(path ? path : "");
  lower.MakeLower();
  const struct {
    const char* marker;
    const char* name;
  } kObjectives[] = {{"_pca_", "PCA"},         {"_pls_", "PLS"},          {"_opls_", "OPLS"},
                     {"_plsda_", "PLS-DA"},    {"_oplsda_", "OPLS-DA"},   {"_batch", "Batch"}};
  for (const auto& o : kObjectives)
    if (lower.Find(o.marker) >= 0) return o.name;
  return CString();
}

// Selects registered templates without a password whose file title, once its objective suffix is
// stripped, is "default" in any letter case. Entries are appended to both vectors together, so
// names[i] describes paths[i]; the vectors are not cleared first, and the caller passes them in
// empty.
void TemplateCommands::GetRestorableTemplates(std::vector<CString>& names, std::vector<CString>& paths) {
  for (const auto& [path, configuration] : GetTemplateChangeHandler().registry.GetTemplates()) {
    if (!configuration.password.IsEmpty()) continue;
    if (StripTemplateObjectiveSuffix(OvGetFileTitle(path)).CompareNoCase("default") != 0) continue;
    CString text = GetDefaultTemplateObjective(path);
    // The application is added to tell apart defaults with the same objective: a PCA default for
    // an application X is listed as "PCA (X)", one without an application as "PCA".
    if (!configuration.application.IsEmpty()) text += " (" + configuration.application + ")";
    names.push_back(text);
    paths.push_back(path);
  }
}

void TemplateCommands::OnApplyChosenTemplate(UINT id) {
  // Templates apply to the open document's project.
  OzmiraDoc* document = GetCurrentDocument(false);
  if (document == nullptr || document->GetProject() == nullptr) return;
  const ApplyTemplateButton::Choice choice = ApplyTemplateButton::ChoiceOf(static_cast<int>(id));
  // Each case either fills dialog or returns, which is what makes the call to Run below valid. A
  // further kind of choice needs its own case, or Run would be called through a null pointer.
  std::unique_ptr<ApplyTemplateDlg> dialog;
  switch (choice.kind) {
    case ApplyTemplateButton::Choice::BuiltIn:
      dialog = std::make_unique<ApplyTemplateDlg>(choice.resourceId, AfxGetMainWnd());
      break;
    case ApplyTemplateButton::Choice::File:
      dialog = std::make_unique<ApplyTemplateDlg>(choice.path.GetString(), AfxGetMainWnd());
      break;
    case ApplyTemplateButton::Choice::Application:
      dialog = std::make_unique<ApplyTemplateDlg>(choice.package, choice.templateId, AfxGetMainWnd());
      break;
    case ApplyTemplateButton::Choice::None: return;
  }
  dialog->Run();
}

void TemplateCommands::OnImport() {
  CString filter;
  // The filter consists of description and pattern pairs separated by bars, with a double bar at
  // the end; patterns within one entry are separated by semicolons. The first pair takes the
  // application's name through %s.
  filter.Format("%s Applications and Templates (*.ozapplication; *.oztemplate) |*.ozapplication;*.oztemplate|"
                "HTML Files (*.html) |*.html;*htm;*.mht;*.mhtml|All Files|*.*||",
                OvSystemInfo::GetApplicationName().GetString());
  OvFileDialog dialog(OvFileDialog::Import, TRUE, ".oztemplate", nullptr,
                      OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_ENABLESIZING, filter, AfxGetMainWnd());
  if (dialog.DoModal() != IDOK) return;
  std::vector<CString> files;
  dialog.GetFileNames(files);
  if (!files.empty()) ImportTemplateFiles(files);
}

// Restoring works by removal: the chosen default files are deleted by the same helper that
// OnDelete uses, and the registry is then read again. That is why the user is asked to confirm.
void TemplateCommands::OnRestore() {
  std::vector<CString> names, paths;
  GetRestorableTemplates(names, paths);
  if (names.empty()) {
    TcBox("There are no templates to restore.", MB_OK | MB_ICONINFORMATION);
    return;
  }
  const std::vector<int> chosen =
      TcChoose("Restore Templates",
               "Select the templates to restore. Only templates that are different from the default templates are "
               "shown here.",
               names);
  TcRemoveChosen(names, paths, chosen, "Are you sure you want to restore the %s template?",
                 "Are you sure you want to restore the following templates?\n\n %s.",
                 "The following templates could not be restored:\n\n* ");
}

void TemplateCommands::OnDelete() {
  const TemplateRegistry& registry = GetTemplateChangeHandler().registry;
  // Both lists are fetched with the same argument so that they describe the same templates in the
  // same order.
  const std::vector<CString> names = registry.GetDisplayNames(false);
  const std::vector<CString> paths = registry.GetFilePaths(false);
  // The dialog's indices come from names but are used on paths. Lists of different length cannot
  // be paired, so they are treated like an empty list and nothing is offered for deletion.
  if (names.empty() || names.size() != paths.size()) {
    TcBox("There are no custom templates to delete.", MB_OK | MB_ICONINFORMATION);
    return;
  }
  const std::vector<int> chosen = TcChoose("Delete Templates", "Select the templates to delete.", names);
  TcRemoveChosen(names, paths, chosen, "Are you sure you want to delete the %s template?",
                 "Are you sure you want to delete the following templates?\n\n %s.",
                 "The following templates could not be deleted:\n\n* ");
}

void TemplateCommands::OnTemplatesFolder() {
  const CString folder = GetTemplatesFolder();
  if (folder.IsEmpty()) return;
  // The desktop's file manager opens it; where none answers, the user is
  // told which folder it is and why, so that it can be opened by hand.
  std::string why;
  if (OvOpenWithDefaultApplication(folder, &why)) return;
  CString text;
  text.Format("The templates folder could not be opened:\n%s\n\n%s", folder.GetString(), why.c_str());
  OvMessageBox(nullptr, text, OvSystemInfo::GetApplicationName(), MB_OK | MB_ICONWARNING);
}

void TemplateCommands::OnSendReport() {
  OzmiraDoc* document = GetCurrentDocument(false);
  auto* view = dynamic_cast<ReportView*>(TcReportView(document));
  if (view != nullptr) MailReport(document, *view);
}

// Saves the report as a single .mht file in the temporary folder and attaches it to a new message.
// The full title goes into the subject, while the file gets the shortened one.
void TemplateCommands::MailReport(OzmiraDoc* document, ReportView& view) {
  if (document == nullptr) return;
  const CString title = document->GetTitle();
  // A file name has room for 255 bytes; a long title is cut for the file
  // (the subject keeps its own limit).
  CString fileTitle = OvGetFileTitle(title);
  if (fileTitle.GetLength() > 200) fileTitle = fileTitle.Left(200);
  // The extension is added after the cut: 200 characters plus ".mht" make 204, which leaves 51 of
  // the 255 bytes free.
  const CString path = OvFile::GetTempFileNameA(OvPathAppend(GetTempFolder(), fileTitle + ".mht"));
  // The empty path is tested first, so the view is not saved when no temporary name could be made.
  // Both failures lead to the same message and no mail is started.
  if (path.IsEmpty() || !SaveHtmlViewAsMht(path, view)) {
    TcBox("The report could not be saved for the e-mail message.", MB_OK | MB_ICONWARNING);
    return;
  }
  MailMessage message;
  message.subject = OvGetFileTitle(title) + " report";
  message.AddAttachment(path);
  message.Send();
  // The mail program may read the attachment after it returned, so the file
  // stays in the program's temporary folder.
}

void TemplateCommands::OnSendTemplates() {
  const TemplateRegistry& registry = GetTemplateChangeHandler().registry;
  const std::vector<CString> names = registry.GetDisplayNames(true);
  const std::vector<CString> paths = registry.GetFilePaths(true);
  // As in OnDelete, the lists must match in length before an index from one may be used on the
  // other.
  if (names.empty() || names.size() != paths.size()) {
    TcBox("There are no templates to send.", MB_OK | MB_ICONINFORMATION);
    return;
  }
  const std::vector<int> chosen = TcChoose("E-Mail Templates", "Select the templates you want to send.", names);
  if (chosen.empty()) return;
  MailMessage message;
  message.subject.Format("%s Report Templates", OvSystemInfo::GetApplicationName().GetString());
  // All chosen templates go into one message. The indices were range-checked by TcChoose against
  // names, which has the same length as paths.
  for (int i : chosen) message.AddAttachment(paths[i]);
  message.Send();
}

void TemplateCommands::OnSendProject() { TcBox("Not implemented", MB_OK | MB_ICONINFORMATION); }

void TemplateCommands::OnUsersGuide() { OpenUsersGuide(OvGetExecutableDirectory(), AfxGetMainWnd()); }

// The dialog asking is the one that holds the focus: its caption picks the
// guide's section.
void TemplateCommands::OnHelpForDialog() {
  // The focus is usually on a control inside the dialog, so the loop climbs through the parents
  // until it meets a window without the child style. From an edit field in a dialog, for example,
  // it stops at the dialog itself.
  CWnd* dialog = CWnd::GetFocus();
  while (dialog != nullptr && (dialog->GetStyle() & WS_CHILD) != 0) dialog = dialog->GetParent();
  CString caption;
  // The caption stays empty when no window has the focus or when the climb ended at the main
  // window; only another top-level window supplies a caption to look up.
  if (dialog != nullptr && dialog != AfxGetMainWnd()) dialog->GetWindowText(caption);
  // Without a focus window the main window serves as the parent for the guide.
  OpenUsersGuideForDialog(OvGetExecutableDirectory(), dialog != nullptr ? dialog : AfxGetMainWnd(), caption);
}

// Without mail the entry is hidden as well as disabled. With mail it stays visible and is enabled
// only while the current document has a report view, the same lookup that OnSendReport makes.
void TemplateCommands::OnUpdateSendReport(CCmdUI* ui) {
  const bool mail = IsMailAvailable();
  TcSetVisible(ui, mail);
  ui->Enable(mail && TcReportView(GetCurrentDocument(false)) != nullptr ? TRUE : FALSE);
}

void TemplateCommands::OnUpdateSendTemplates(CCmdUI* ui) {
  const bool mail = IsMailAvailable();
  TcSetVisible(ui, mail);
  ui->Enable(mail && GetCurrentDocument(false) != nullptr ? TRUE : FALSE);
}

// The menu itself depends on mail alone. Its entries add their own conditions, so an open menu can
// hold disabled entries.
void TemplateCommands::OnUpdateSendMenu(CCmdUI* ui) {
  const bool mail = IsMailAvailable();
  TcSetVisible(ui, mail);
  ui->Enable(mail ? TRUE : FALSE);
}

void TemplateCommands::OnUpdateSendProject(CCmdUI* ui) {
  const bool mail = IsMailAvailable();
  OzmiraDoc* document = GetCurrentDocument(false);
  TcSetVisible(ui, mail);
  ui->Enable(mail && document != nullptr && document->GetProject() != nullptr ? TRUE : FALSE);
}

// ---- Save template ----

namespace {

// The task dialog of Save Template, with "Dataset specific" disabled for
// batch projects.
class TcSaveTemplateDialog : public CXTPTaskDialog {
public:
  TcSaveTemplateDialog(bool batch, CWnd* parent) : CXTPTaskDialog(parent), m_batch(batch) {}
  BOOL OnInitDialog() override {
    const BOOL result = CXTPTaskDialog::OnInitDialog();
    // Sent after the base class has done its initialisation, since the message acts on a button of
    // the finished dialog. The id must be the one passed to AddButton for the dataset entry.
    if (m_batch) SendMessage(TDM_ENABLE_BUTTON, TemplateCommands::kDatasetChoice, FALSE);
    return result;
  }

private:
  bool m_batch;
};

// 80 to 95 is 0x50 to 0x5F, so the test is true when the type's upper hex digit is 5, whatever the
// lower one is. Type 82 (0x52) passes, type 98 (0x62) does not.
bool TcIsDiscriminant(int type) { return type >= 80 && type <= 95; }

}  // namespace

// Scans the report's SPAN elements for placeholders whose data is XML with a Plot or List section
// holding a ProjectID key. The first such placeholder settles the answer; elements that fail a
// step are skipped, and a report without elements gives false.
bool ReportHasSelectionPlaceholder(HtmlDocument& report) {
  std::shared_ptr<HtmlElementCollection> all = report.All();
  std::shared_ptr<HtmlElementCollection> spans = all ? all->Tags(L"SPAN") : nullptr;
  for (long i = 0; spans && i < spans->Length(); ++i) {
    HtmlElementPtr element = spans->Item(i);
    PlaceholderItem item;
    if (!element || !PlaceholderUtilities::GetPlaceholderFromElement(nullptr, element.get(), item)) continue;
    const CString data = item.GetData();
    // Only data beginning with "<" is handed to the XML parser. The emptiness test must come
    // first, because the next one reads the first character.
    if (data.IsEmpty() || data.GetString()[0] != '<') continue;
    std::unique_ptr<XMLSection> section(XMLSection::CreateXMLSectionFromString(data));
    if (!section) continue;
    const char* name = section->HasSection("Plot", 1) ? "Plot" : section->HasSection("List", 1) ? "List" : nullptr;
    if (name == nullptr) continue;
    // Declared after section, so it is destroyed before the section it was created from.
    std::unique_ptr<ConfigurationSection> top(section->CreateSubSection(name, 1));
    CString project;
    // Only the presence of the key counts; the value read into project is not used.
    if (top && top->ReadKey("ProjectID", project)) return true;
  }
  return false;
}

// The returned path is not needed here. A missing report view is passed on as null and ends
// SaveReportAsTemplate at its first check.
void TemplateCommands::OnSaveTemplate() {
  OzmiraDoc* document = GetOrCreateCurrentDocument();
  auto* view = dynamic_cast<ReportView*>(TcReportView(document));
  SaveReportAsTemplate(document, view);
}

void TemplateCommands::OnUpdateSaveTemplate(CCmdUI* ui) {
  auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  ui->Enable(frame != nullptr && frame->GetWorkspaceMode() == 2 ? TRUE : FALSE);
}

// Returns the path of the written template, or an empty string when something needed is missing,
// the user cancels or declines, or saving fails. A caller can therefore test the result with
// IsEmpty.
CString TemplateCommands::SaveReportAsTemplate(OzmiraDoc* document, ReportView* view) {
  OzmiraProject* project = document != nullptr ? document->GetProject() : nullptr;
  if (project == nullptr || view == nullptr || view->GetHtmlDocument() == nullptr) return CString();
  const bool batch = project->IsBatchProject();
  std::shared_ptr<OzmiraModel> model;
  // With a connected project, the raw data project's active model is preferred. If that project is
  // missing, has no active model or throws, model stays empty and the project's own active model
  // is used below.
  if (project->HasConnectedProject(nullptr)) {
    try {
      if (OzmiraProject* raw = OzmiraDoc::GetRawDataProject(document)) model = raw->GetActiveModel();
    } catch (const Exception&) {
      model.reset();
    }
  }
  if (!model) model = project->GetActiveModel();
  if (!model) return CString();
  const CString application = OvSystemInfo::GetApplicationName();
  const int type = model->GetModelType(false);
  // A discriminant model without a variable name lacks the record of how its observations were
  // categorized. The user gets an explanation and the method ends before any save dialog appears.
  if (TcIsDiscriminant(type) && model->GetDAVariableName().IsEmpty()) {
    TaskDialogRequest request;
    request.caption = application;
    request.content = application +
                      " cannot create templates from PLS-DA models created in its earlier versions. If any of the observation "
                      "names or categorical data columns were used to create the model, you may re-create the model "
                      "using the 'Change Model' command and then try again.";
    request.expandedInformation =
        "To create a template from a PLS-DA model, information how the observations were categorized needs to have "
        "been saved. This information is not available in models created by earlier versions.";
    ShowTaskDialog(request);
    return CString();
  }
  // Must be brought up to date before the dialog is built: useOPLS and application, read from it
  // below, decide the texts, the target path and whether the template counts as generic.
  TemplateConfiguration configuration(document->GetTemplateConfiguration());
  UpdateTemplateConfigurationFromProject(configuration, document);

  CString objective;
  // The lower hex digit of the type is the method, separate from the discriminant test on the
  // upper one. Type 18 (0x12) gives 2 and reads as PLS, type 17 (0x11) gives 1 and falls through
  // to PCA.
  const int method = type & 0xF;
  // Has to be asked first: type 82 (0x52) also has method 2 and would otherwise be labelled plain
  // PLS.
  if (TcIsDiscriminant(type)) objective = configuration.useOPLS ? "PLS-DA/OPLS-DA" : "PLS-DA";
  else if (method == 2 || method == 4 || method == 8) objective = configuration.useOPLS ? "PLS/OPLS" : "PLS";
  else objective = "PCA";

  TcSaveTemplateDialog dialog(batch, AfxGetMainWnd());
  dialog.SetWindowTitle("Save Template");
  dialog.SetWidth(480);
  CString instruction;
  if (!configuration.application.IsEmpty())
    instruction.Format("What kind of '%s' template do you want to save?", configuration.application.GetString());
  else
    instruction = "What kind of template do you want to save?";
  dialog.SetMainInstruction(instruction);
  // With command links on, the text before the line break in each button becomes its title and the
  // rest the smaller note below it. The breaks in the texts that follow are needed for this.
  dialog.EnableCommandLinks(TRUE);
  dialog.SetCommonButtons(TDCBF_CANCEL_BUTTON);
  dialog.EnableCancellation(TRUE);
  if (batch) {
    dialog.AddButton("Generic batch template\nSave a template that can be applied on other batch project not "
                     "necessarily matching the batches and phases of the current project.",
                     kGenericChoice);
    // Added for batch projects too, but TcSaveTemplateDialog disables it once the dialog is
    // initialised.
    dialog.AddButton("Dataset specific batch template\nNot available for batch projects.", kDatasetChoice);
    dialog.AddButton("Default template for batch models\nSave a template that will be used as the default template "
                     "when creating reports for batch projects.",
                     kDefaultChoice);
  } else {
    CString generic, specific, fallback;
    generic.Format("Generic %s template\nSave a template that can be applied on other datasets not necessarily "
                   "matching the variables and observation names of the current project.",
                   objective.GetString());
    specific.Format("Dataset specific %s template\nSave a template that can only be applied on datasets matching "
                    "the dataset of the current project.",
                    objective.GetString());
    fallback.Format("Default template for %s models\nSave a default template that will be used when creating new "
                    "%s models.",
                    objective.GetString(), objective.GetString());
    dialog.AddButton(generic, kGenericChoice);
    dialog.AddButton(specific, kDatasetChoice);
    dialog.AddButton(fallback, kDefaultChoice);
  }
  // This only adds a warning to the dialog; the report can still be saved in each of the offered
  // ways.
  if (ReportHasSelectionPlaceholder(*view->GetHtmlDocument())) {
    dialog.SetFooter("Note: the current report contains plots or lists created from a selection of points or displays "
                     "labels on selected points) and cannot always be properly applied on other projects. Affected "
                     "plots and lists will show all points and/or labels on all points.");
    dialog.SetFooterIcon(TD_WARNING_ICON);
  }
  // Cancelling or closing the dialog returns an id other than the three choices, and nothing is
  // saved.
  const int choice = static_cast<int>(dialog.DoModal());
  if (choice != kGenericChoice && choice != kDatasetChoice && choice != kDefaultChoice) return CString();
  // Repeats in code what the disabled button enforces on screen, so a batch project cannot get a
  // dataset specific template even if that id comes back.
  if (choice == kDatasetChoice && batch) return CString();

  // A default template is generic only while the configuration names no application; with one it
  // is written as not generic. A dataset specific choice is never generic. The flag also picks the
  // suggested title and is stored with the configuration.
  const bool generic = choice == kGenericChoice || (choice == kDefaultChoice && configuration.application.IsEmpty());
  const bool upperLevel = project->GetProject() != nullptr && project->GetProject()->IsUpperLevel();
  CString path, question;
  if (choice == kDefaultChoice) {
    OzmiraReportHelper* helper = OzmiraReportHelper::Instance();
    // The helper's file name has priority. Only when it has none is a name built from the model
    // type, the batch flag and the level.
    CString name = helper->GetDefaultTemplateFileName();
    if (name.IsEmpty()) name = BuildDefaultTemplateBaseName("default", type, model->IsBatchModel(), upperLevel) + ".oztemplate";
    path = GetCustomDefaultTemplatePath(helper->GetDefaultTemplateDir(), name, configuration.application);
    if (path.IsEmpty()) return CString();
    if (configuration.application.IsEmpty())
      question.Format("There already exists a custom default template for this objective (%s).\nDo you want to "
                      "replace it?",
                      model->GetModelTypeName().GetString());
    else
      question.Format("There already exists a custom default template for this objective (%s) and application "
                      "(%s).\nDo you want to replace it?",
                      model->GetModelTypeName().GetString(), configuration.application.GetString());
  } else {
    // The project's name is suggested for a generic template, the configuration's display name for
    // a dataset specific one. The default choice skips this dialog, as its file name is not the
    // user's to choose.
    CString title = generic ? project->GetName() : configuration.GetDisplayName(false, false);
    TemplateNameValidator validator;
    OvInputDialog input("Template Title", "Enter the new template title in the edit field below.", "Template title",
                        title, 1024, &validator);
    if (input.DoModal() != IDOK) return CString();
    // Trimming can empty a title made of spaces, so the check for an empty title has to follow it;
    // such a title ends the command like Cancel.
    title.Trim();
    if (title.IsEmpty()) return CString();
    path = GetDefaultTemplateFilePath(title, type, model->IsBatchModel(), upperLevel);
    question.Format("The template '%s' already exist. \nDo you want to replace it?", title.GetString());
  }
  // Both branches above have prepared the question for their own case, and it is shown only when
  // the file exists. Any answer but Yes leaves the existing template untouched.
  if (OvFile::FileExists(path)) {
    if (TcBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return CString();
    OvFile::Remove(path);
  }
  if (!GenerateReportUtilities::SaveTemplate(view->GetHtmlDocument(), OzmiraReportHelper::Instance(), path)) {
    TcBox("Internal error: The template could not be saved.", MB_OK | MB_ICONERROR);
    return CString();
  }
  // Comes after the report has been saved because it works on the file at the same path. When
  // saving failed, this point is not reached.
  WriteTemplateConfiguration(configuration, generic, path);
  // The file's name carries the objective's marker and lies in the
  // templates folder: the user is told where to find it.
  CString saved;
  saved.Format("The template was saved as %s", path.GetString());
  SetMessageBarText(saved);
  return path;
}
