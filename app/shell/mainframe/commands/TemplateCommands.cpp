#include "app/shell/mainframe/commands/TemplateCommands.h"

#include <string>

#include "app/document/OzmiraDoc.h"
#include "app/report/ReportTabbedView.h"
#include "app/report/ReportView.h"
#include "app/shell/CurrentDocument.h"
#include "app/shell/mail/MailMessage.h"
#include "app/shell/mainframe/MainFrame.h"
#include "app/shell/mainframe/commands/FilterCommands.h"
#include "app/templates/TemplateImport.h"
#include "app/templates/TemplateNames.h"
#include "app/templates/TemplateRegistry.h"
#include "app/templates/TemplatesFolder.h"
#include "guicomponents/dialogs/SelectItemDialog.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/toolkit/commandbars/XTPControl.h"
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

void TcSetVisible(CCmdUI* ui, bool visible) {
  if (CXTPControl* control = CXTPControl::FromUI(ui)) control->SetVisible(visible);
}

// The chosen entries of a multi-selection dialog over names; empty for
// Cancel or no choice.
std::vector<int> TcChoose(const char* caption, const char* prompt, const std::vector<CString>& names) {
  std::vector<std::string> items;
  for (const CString& n : names) items.emplace_back(n.GetString());
  std::vector<int> chosen;
  if (OvMultiSelectItemDialog(caption, prompt, "Templates:", items, &chosen, false, AfxGetMainWnd()) != IDOK)
    return {};
  std::vector<int> valid;
  for (int i : chosen)
    if (i >= 0 && i < static_cast<int>(names.size())) valid.push_back(i);
  return valid;
}

// Asks once for the chosen entries ("the %s template" or the list), removes
// their files and lists the ones that stayed.
void TcRemoveChosen(const std::vector<CString>& names, const std::vector<CString>& paths,
                    const std::vector<int>& chosen, const char* oneQuestion, const char* manyQuestion,
                    const char* failedIntro) {
  if (chosen.empty()) return;
  std::vector<CString> chosenNames;
  for (int i : chosen) chosenNames.push_back(names[i]);
  CString question;
  if (chosen.size() == 1) question.Format(oneQuestion, chosenNames.front().GetString());
  else question.Format(manyQuestion, OvString::FormatStringVector(chosenNames).GetString());
  if (TcBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  std::vector<CString> errors;
  for (int i : chosen) {
    CString error;
    if (!OvFile::Remove(paths[i], &error)) errors.push_back(error.IsEmpty() ? paths[i] : error);
  }
  if (!errors.empty())
    TcBox(CString(failedIntro) + OvString::FormatStringVector(errors, "\n* ", "\n* "), MB_OK | MB_ICONWARNING);
  GetTemplateChangeHandler().registry.Reload();
}

CView* TcReportView(OzmiraDoc* document) {
  auto* tabbed = dynamic_cast<ReportTabbedView*>(FindReportView(document));
  return tabbed != nullptr ? tabbed->GetReportView() : nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(TemplateCommands, CCmdTarget)
ON_COMMAND(TemplateCommands::kImport, &TemplateCommands::OnImport)
ON_COMMAND(TemplateCommands::kRestore, &TemplateCommands::OnRestore)
ON_COMMAND(TemplateCommands::kDelete, &TemplateCommands::OnDelete)
ON_COMMAND(TemplateCommands::kTemplatesFolder, &TemplateCommands::OnTemplatesFolder)
ON_COMMAND(TemplateCommands::kSendReport, &TemplateCommands::OnSendReport)
ON_COMMAND(TemplateCommands::kSendTemplates, &TemplateCommands::OnSendTemplates)
ON_COMMAND(TemplateCommands::kSendProject, &TemplateCommands::OnSendProject)
ON_COMMAND(TemplateCommands::kUsersGuide, &TemplateCommands::OnUsersGuide)
ON_UPDATE_COMMAND_UI(TemplateCommands::kSendReport, &TemplateCommands::OnUpdateSendReport)
ON_UPDATE_COMMAND_UI(TemplateCommands::kSendTemplates, &TemplateCommands::OnUpdateSendTemplates)
ON_UPDATE_COMMAND_UI(TemplateCommands::kSendMenu, &TemplateCommands::OnUpdateSendMenu)
ON_UPDATE_COMMAND_UI(TemplateCommands::kSendProject, &TemplateCommands::OnUpdateSendProject)
END_MESSAGE_MAP()

TemplateCommands& TemplateCommands::Instance() {
  static TemplateCommands commands;
  return commands;
}

BOOL RouteTemplateAndFilterCommands(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  if (TemplateCommands::Instance().OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  return FilterCommands::Instance().OnCmdMsg(id, code, extra, handlerInfo);
}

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

void TemplateCommands::GetRestorableTemplates(std::vector<CString>& names, std::vector<CString>& paths) {
  for (const auto& [path, configuration] : GetTemplateChangeHandler().registry.GetTemplates()) {
    if (!configuration.password.IsEmpty()) continue;
    if (StripTemplateObjectiveSuffix(OvGetFileTitle(path)).CompareNoCase("default") != 0) continue;
    CString text = GetDefaultTemplateObjective(path);
    if (!configuration.application.IsEmpty()) text += " (" + configuration.application + ")";
    names.push_back(text);
    paths.push_back(path);
  }
}

void TemplateCommands::OnImport() {
  CString filter;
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
  const std::vector<CString> names = registry.GetDisplayNames(false);
  const std::vector<CString> paths = registry.GetFilePaths(false);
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
  if (!folder.IsEmpty()) ShellExecute(nullptr, "explore", "\"" + folder + "\"", nullptr, nullptr, SW_SHOWNORMAL);
}

void TemplateCommands::OnSendReport() {
  OzmiraDoc* document = GetCurrentDocument(false);
  auto* view = dynamic_cast<ReportView*>(TcReportView(document));
  if (view == nullptr) return;
  const CString title = document->GetTitle();
  const CString path = OvFile::GetTempFileNameA(OvPathAppend(GetTempFolder(), OvGetFileTitle(title) + ".mht"));
  if (path.IsEmpty() || !SaveHtmlViewAsMht(path, *view)) {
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
  if (names.empty() || names.size() != paths.size()) {
    TcBox("There are no templates to send.", MB_OK | MB_ICONINFORMATION);
    return;
  }
  const std::vector<int> chosen = TcChoose("E-Mail Templates", "Select the templates you want to send.", names);
  if (chosen.empty()) return;
  MailMessage message;
  message.subject.Format("%s Report Templates", OvSystemInfo::GetApplicationName().GetString());
  for (int i : chosen) message.AddAttachment(paths[i]);
  message.Send();
}

void TemplateCommands::OnSendProject() { TcBox("Not implemented", MB_OK | MB_ICONINFORMATION); }

void TemplateCommands::OnUsersGuide() {
  const CString guide = OvPathAppend(OvGetExecutableDirectory(), "Ozmira.pdf");
  if (OvShellExecuteResult(ShellExecute(nullptr, "open", guide, nullptr, nullptr, SW_SHOWNORMAL)) <= 32) {
    CString text;
    text.Format("The user's guide '%s' could not be opened.", guide.GetString());
    TcBox(text, MB_OK | MB_ICONWARNING);
  }
}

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
