#include "app/report/ReportView.h"

#include "app/core/ApplicationSignals.h"
#include "app/core/DialogCommands.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>

#include "app/document/OzmiraDoc.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/project/ProjectUtilities.h"
#include "app/report/OzmiraReportHelper.h"
#include "app/plotviews/OpenSeriesWindow.h"
#include "app/report/ReportTabbedView.h"
#include "dataset/project/NCProjectBase.h"
#include "project/core/NCProject.h"
#include "utilities/Exception.h"
#include "utilities/config/XMLSection.h"
#include "utilities/files/OvFile.h"
#include "utilities/system/OvSystemInfo.h"
#include "utilities/streamsource/OvStreamSource.h"
#include "app/core/CurrentObjects.h"
#include "app/core/CurrentDocument.h"
#include "app/core/feedback/OzmiraWaitPopup.h"
#include "app/templates/ApplicationPackage.h"
#include "app/templates/ApplyTemplateDlg.h"
#include "app/templates/TemplateApply.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/templates/TemplateFiles.h"
#include "app/templates/TemplateNames.h"
#include "app/templates/TemplateRegistry.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/classlib/MarkupEscape.h"
#include "platform/classlib/CMenu.h"
#include "platform/html/HtmlDocument.h"
#include "platform/html/LibxmlHtmlDocument.h"
#include "platform/mht/WebArchive.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/CWinApp.h"
#include "reportgen/GenerateReportUtilities.h"
#include "reportgen/PlaceholderUtilities.h"
#include "reportgen/ReportPaths.h"
#include "winframework/dialogs/OvFileDialog.h"

namespace {

namespace fs = std::filesystem;

bool ReportViewStartsNoCase(const std::string& text, const char* prefix) {
  for (std::size_t i = 0; prefix[i]; ++i)
    if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) !=
                                std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

std::string ReportViewLowerExtension(const std::string& path) {
  std::string extension = fs::path(path).extension().string();
  if (!extension.empty()) extension.erase(0, 1);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

}  // namespace

// The report page's commands that open a dialog (the editor's among them).
const dialogcommands::Registrar kReportDialogCommands{
    {33052, dialogcommands::Needs::Project},  // Save as a report
    {57607, dialogcommands::Needs::Project},  // Print
    {32840, dialogcommands::Needs::Project},  // the Font group's option button: the font dialog
    {29219, dialogcommands::Needs::Project},  // Insert Image
    {29200, dialogcommands::Needs::Project},  // Styles and formatting: the style sheet and its preview
};

std::string ReportFileForFilter(const std::string& path, int filterIndex, const std::string& proposedName) {
  // The desktop's save dialog keeps the proposed name as it is when another
  // type is picked: a proposed name left as it was follows the picked type,
  // so that an HTML page is not written under an archive's extension (and
  // the other way round). A name the user typed keeps its extension.
  const fs::path chosen(path);
  if (chosen.stem().string() != fs::path(proposedName).stem().string()) return path;
  const std::string extension = ReportViewLowerExtension(path);
  const bool archive = extension == "mht" || extension == "mhtml";
  const bool page = extension == "htm" || extension == "html";
  if (filterIndex == 1 && page) return fs::path(path).replace_extension(".mht").string();
  if (filterIndex == 2 && archive) return fs::path(path).replace_extension(".htm").string();
  return path;
}

namespace {

// The folder local references of the shown page resolve against: the page's
// own folder when it is a local file, else the report generator's
// temporary folder (where the report's files folders lie).
std::string ReportViewBaseFolder(const CString& location) {
  std::string url = location.GetString();
  if (ReportViewStartsNoCase(url, "file://")) url.erase(0, 7);
  if (!url.empty() && url[0] == '/') {
    std::error_code ec;
    if (fs::is_regular_file(url, ec)) return fs::path(url).parent_path().string();
  }
  try {
    return GenerateReportUtilities::GetTempFilesFolder().GetString();
  } catch (const std::exception&) {
    return std::string();
  }
}

// The open document's project, else the current project of the program.
OzmiraProject* ReportViewProject() {
  if (OzmiraDoc* document = GetCurrentDocument(false))
    if (document->GetProject()) return document->GetProject();
  return GetCurrentProject(false);
}

// The project stores the page of the open document's report view with the
// model's data.
bool ReportViewStoreForModel(NCProjectBase* project, int model) {
  ReportView* view = FindDocumentReportView();
  HtmlDocument* page = view ? view->GetHtmlDocument() : nullptr;
  if (!page || !project) return false;
  const std::string html = HtmlUtf8FromWide(GenerateReportUtilities::GetDocumentHTML(page));
  if (!StoreModelReport(project->GetDataSource(), model, html, ReportViewBaseFolder(view->GetLocationURL()).c_str()))
    return false;
  view->StoreChecksum();
  return true;
}

// The page file holds placeholders none of which was ever filled: the
// template's page that the unattended creation stores as it is.
bool ReportViewFileNeverFilled(const CString& path) {
  std::ifstream in(path.GetString(), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::unique_ptr<HtmlDocument> page = text.empty() ? nullptr : ParseHtmlDocument(text);
  return page && PlaceholderUtilities::IsNeverFilled(page.get());
}

// The page goes with the model's data when it differs from the one last
// loaded or stored, and when the user edited it (a page saved as a report
// file of its own since then is still not in the project).
bool ReportViewIsModified() {
  ReportView* view = FindDocumentReportView();
  return view && view->GetHtmlDocument() && (view->IsEditedByUser() || view->IsModified());
}

bool ReportViewIsEditedByUser() {
  ReportView* view = FindDocumentReportView();
  return view && view->GetHtmlDocument() && view->IsEditedByUser();
}

// A model command's refresh of the report (a component added or removed,
// the scaling changed, prediction sets applied): the placeholders of the
// page on screen take the model's present values (a page being filled is
// filled once more when done). A page not loaded yet is left to the
// document's update.
CView* ReportViewTakePresentValues(bool regenerate, const char* text) {
  if (regenerate) return nullptr;
  ReportView* view = FindDocumentReportView();
  if (view == nullptr || view->GetHtmlDocument() == nullptr) return nullptr;
  if (text != nullptr && *text != '\0')
    if (OzmiraReportHelper* helper = OzmiraReportHelper::Instance()) helper->m_waitText = text;
  view->UpdateContents();
  return view;
}

}  // namespace

ReportView::ReportView()
    : m_appCommandNames{{"ChangeModel", kChangeModel}, {"AutoFit", kAutoFit}} {
  SetGenerateReportHelper(OzmiraReportHelper::Instance());
  static const bool installed = [] {
    ModelReportHooks hooks;
    hooks.saveReport = &ReportViewStoreForModel;
    hooks.isReportModified = &ReportViewIsModified;
    hooks.isReportEditedByUser = &ReportViewIsEditedByUser;
    InstallModelReportHooks(hooks);
    InstallReportPageUpdater(&ReportViewTakePresentValues);
    return true;
  }();
  (void)installed;
  m_titleConnection = ApplicationSignals::Instance().ModelTitleChanged.connect([this] {
    if (GetHtmlDocument() != nullptr) UpdateContents();
  });
}

ReportView::~ReportView() {
  if (!m_templateCopy.IsEmpty()) std::remove(m_templateCopy.GetString());
}

void ReportView::ExecuteAppCommand(const CString& name) {
  auto it = m_appCommandNames.find(name);
  if (it == m_appCommandNames.end()) return;
  CWnd* target = m_commandTarget ? m_commandTarget : AfxGetMainWnd();
  if (target) target->PostMessage(WM_COMMAND, it->second, 0);
}

void ReportView::OnBeforeNavigate2(LPCTSTR url, DWORD, LPCTSTR, CByteArray&, LPCTSTR, BOOL* cancel) {
  const std::string address = url ? url : "";
  if (!ReportViewStartsNoCase(address, "app:")) return;
  // The page never goes there: the rest of the address names a command.
  if (cancel) *cancel = TRUE;
  ExecuteAppCommand(address.substr(4).c_str());
}

void ReportView::OnInitialUpdate() {
  GenerateReportView::OnInitialUpdate();
  m_initialised = true;
}

void ReportView::BlankAndNavigate(const CString& path, bool autoUpdate) {
  Open("", false);
  Open(path, autoUpdate);
}

void ReportView::OnUpdate(CView* sender, LPARAM hint, CObject*) {
  if ((sender == nullptr && hint == 10) || !m_initialised || m_generating) return;
  m_savedReportPath.Empty();
  OzmiraDoc* document = GetCurrentDocument(false);
  OzmiraProject* project = document ? document->GetProject() : nullptr;
  if (!project) {
    Open("", false);
    LoadFromResource(136);
    return;
  }
  const std::string path = document->GetPathName().GetString();
  std::shared_ptr<OzmiraModel> model = project->GetActiveModel();
  const int type = model ? model->GetModelType() : 0;
  const int resource =
      (type < 2 || type > 88) ? 147 : GetDefaultTemplateResourceId(model && model->IsBatchModel(), type);
  auto loadDefault = [&] {
    CString copy;
    if (GetDefaultTemplatePath(resource, copy))
      BlankAndNavigate(copy, true);
    else
      BlankAndNavigate(CString(std::to_string(resource).c_str()), true);
  };
  if (path.empty()) return loadDefault();
  if (ReportViewLowerExtension(path) != "otp") return BlankAndNavigate(path.c_str(), true);
  if (!document->IsApplyingCommandLineTemplate()) m_savedReportPath = GetSavedReportFile();
  // The report stored with a project the create-project page has just made
  // is its template's page: it is filled once when first shown. So is a
  // stored page that was never filled (a project made on the command line
  // stores its template's page): it is stored again filled, so that the
  // next opening shows it as it is.
  m_storeWhenFilled = false;
  if (!m_savedReportPath.IsEmpty()) {
    const bool fill = document->GetSaveAfterReportLoad() || ReportViewFileNeverFilled(m_savedReportPath);
    m_storeWhenFilled = fill && !document->GetSaveAfterReportLoad();
    return BlankAndNavigate(m_savedReportPath, fill);
  }
  const CString templateFile = ResolveConfigurationPath(document->GetTemplateConfiguration());
  if (!templateFile.IsEmpty()) {
    // A file of this view's own in the report folder: another window or
    // another instance of the program copying its template at the same
    // time must not write over the page this one is loading.
    if (m_templateCopy.IsEmpty()) m_templateCopy = GenerateReportUtilities::ReserveTempFile("oztemplate.htm");
    if (!m_templateCopy.IsEmpty()) {
      std::error_code ec;
      fs::copy_file(templateFile.GetString(), m_templateCopy.GetString(), fs::copy_options::overwrite_existing, ec);
      if (!ec) return BlankAndNavigate(m_templateCopy, true);
    }
  }
  loadDefault();
}

CString UnpackStoredModelReport(NCProjectBase* project, int model, const char* name, const char* folder) {
  if (!project || !folder || !*folder || !name || !*name) return CString();
  // The archive is read as it was stored: its line breaks are part of the
  // MIME structure.
  OvStreamSource* source = project->GetDataSource();
  if (!source || !HasModelReport(source, model)) return CString();
  std::unique_ptr<std::istream> stream(source->GetIStream(GetModelReportStreamName(source, model)));
  if (!stream) return CString();
  const std::string text((std::istreambuf_iterator<char>(*stream)), std::istreambuf_iterator<char>());
  if (text.empty()) return CString();
  const std::string page = std::string(name) + ".htm";
  const std::string parts = std::string(name) + "_files";
  // The parts stay inside their folder (the archive layer sees to that).
  std::string error;
  if (!UnpackMhtText(text, folder, page, parts, &error)) {
    std::fprintf(stderr, "The stored report could not be unpacked: %s\n", error.c_str());
    return CString();
  }
  return CString((fs::path(folder) / page).string().c_str());
}

CString ReportView::GetSavedReportFile() {
  OzmiraProject* project = ReportViewProject();
  if (!project || !project->GetProject()) return CString();
  std::string folder;
  try {
    folder = GenerateReportUtilities::GetTempFilesFolder().GetString();
  } catch (const std::exception&) {
    return CString();
  }
  return UnpackStoredModelReport(project->GetProject(), project->GetActiveModelNumber(), project->GetName(),
                                 folder.c_str());
}

void ReportView::OnDocumentComplete(LPCTSTR url) {
  // Asked before the base fills the placeholders: on screen the filled
  // page is still to be shown then, which reads as busy, and the steps
  // below (the kept checksum among them) are for the page as filled.
  const bool complete = !GetBusy() && GetReadyState() == 4;
  GenerateReportView::OnDocumentComplete(url);
  if (!complete) return;
  if (CString(url ? url : "") == CString("about:blank")) return;
  // A new project keeps the report filled for it: it is saved once, which
  // stores the page with the model.
  if (OzmiraDoc* owner = GetCurrentDocument(false); owner && owner->GetSaveAfterReportLoad()) {
    owner->SetSaveAfterReportLoad(false);
    if (OzmiraProject* project = owner->GetProject()) {
      try {
        project->Save();
      } catch (const Exception& e) {
        ReportPaths::ReportMessageBox(e.Why(), MB_OK | MB_ICONERROR);
      }
    }
  }
  if (HtmlDocument* document = GetHtmlDocument()) {
    OzmiraProject* project = ReportViewProject();
    std::shared_ptr<OzmiraModel> model = project ? project->GetActiveModel() : nullptr;
    auto titles = document->All() ? document->All()->Tags(L"TITLE") : nullptr;
    HtmlElementPtr title = titles ? titles->Item(0) : nullptr;
    if (model && title) {
      const std::string text = markup::Escaped(model->GetModelTypeName().GetString());
      if (HtmlUtf8FromWide(document->Title()) != text) title->SetInnerHTML(HtmlWideFromUtf8(text));
    }
  }
  if (m_storeWhenFilled) {
    m_storeWhenFilled = false;
    // The program's store, not the user's change: closing the project
    // without a change of the user's asks nothing.
    if (OzmiraProject* project = ReportViewProject(); project && project->GetProject())
      project->StoreUnchanged(
          [project] { return ReportViewStoreForModel(project->GetProject(), project->GetActiveModelNumber()); });
  }
  StoreChecksum();
}

void ReportView::OnPageEdited() {
  if (OzmiraDoc* document = GetCurrentDocument(false); document && ReportViewProject()) {
    m_userEdited = true;
    document->SetModifiedFlag(TRUE);
  }
}

bool ReportView::RevertToSaved() {
  m_savedReportPath = GetSavedReportFile();
  std::error_code ec;
  if (m_savedReportPath.IsEmpty() || !fs::exists(m_savedReportPath.GetString(), ec)) {
    ReportPaths::ReportMessageBox("There where no previous version saved with the project.", MB_OK);
    return false;
  }
  BlankAndNavigate(m_savedReportPath, false);
  return true;
}

bool ReportView::SaveReportAs(const char* path) {
  CString target = path ? CString(path) : CString();
  if (target.IsEmpty()) {
    // The dialog starts in the projects' folder.
    OvFileDialog dialog(OvFileDialog::Project, FALSE, "htm", GetDefaultFileName(),
                        OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        "Web Archive, single file (*.mht)|*.mht;*.mhtml|Web page (*.htm, *.html) |*.htm;*.html|All "
                        "Files (*.*)|*.*|",
                        this);
    if (dialog.DoModal() != IDOK) return false;
    target = ReportFileForFilter(dialog.GetPathName().GetString(), static_cast<int>(dialog.GetOFN().nFilterIndex),
                                 GetDefaultFileName().GetString());
  }
  const std::string extension = ReportViewLowerExtension(target.GetString());
  if (extension == "mht" || extension == "mhtml") return SaveHtmlViewAsMht(target, *this);
  return Save(target);
}

ReportCommandState ReportView::QueryViewCommand(UINT id) {
  ReportCommandState state;
  switch (id) {
    case kRevertToSaved:
      state.enabled = !m_savedReportPath.IsEmpty() && IsModified();
      break;
    case kUpdateReport:
    case kSaveReportAs:
      state.enabled = true;
      break;
    case kRevertToDefault: {
      OzmiraProject* project = ReportViewProject();
      std::shared_ptr<OzmiraModel> model = project ? project->GetActiveModel() : nullptr;
      const int type = model ? model->GetModelType() : 0;
      state.enabled = (type & 0x0F) == 1 || (type & 0x0F) == 2 || (type & 0x0F) == 4 || (type & 0x0F) == 8 ||
                      (type >= 80 && type <= 95);
      break;
    }
    case kSaveAsDefault:
      state.enabled = !CustomDefaultTemplatePath().IsEmpty();
      break;
    case kRestoreTemplate: {
      const CString target = CustomDefaultTemplatePath();
      state.enabled = !target.IsEmpty() && OvFile::FileExists(target);
      break;
    }
    default:
      return QueryReportCommand(id);
  }
  return state;
}

namespace {

// The active model of the current project, or null.
std::shared_ptr<OzmiraModel> ReportViewModel() {
  OzmiraProject* project = ReportViewProject();
  return project != nullptr ? project->GetActiveModel() : nullptr;
}

}  // namespace

CString ReportView::CustomDefaultTemplatePath() const {
  if (!ReportViewModel()) return CString();
  OzmiraReportHelper* helper = OzmiraReportHelper::Instance();
  return GetCustomDefaultTemplatePath(helper->GetDefaultTemplateDir(), helper->GetDefaultTemplateFileName());
}

bool ReportView::SaveAsDefaultTemplate() {
  const std::shared_ptr<OzmiraModel> model = ReportViewModel();
  const CString target = CustomDefaultTemplatePath();
  if (!model || target.IsEmpty()) return false;
  // The document's template settings, or the defaults for a project that
  // no document shows.
  OzmiraDoc* document = GetCurrentDocument(false);
  const TemplateConfiguration configuration =
      document != nullptr ? document->GetTemplateConfiguration() : TemplateConfiguration();
  const CString objective = model->GetModelTypeName();
  CString question;
  if (OvFile::FileExists(target))
    question.Format("There already exists a custom default template for this objective (%s).\nDo you want to replace "
                    "it?",
                    objective.GetString());
  else
    question.Format("This command will use your current model settings and report and save it as a default template "
                    "for all future projects with the %s objective. \nDo you want to continue?",
                    objective.GetString());
  if (ReportPaths::ReportMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
  CString wait;
  wait.Format("Please wait while %s creates and saves a default template from the current project.",
              OvSystemInfo::GetApplicationName().GetString());
  OzmiraWaitPopup popup(wait);
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(target.GetString()).parent_path(), ignored);
  if (!GenerateReportUtilities::SaveTemplate(GetHtmlDocument(), OzmiraReportHelper::Instance(), target) ||
      !WriteTemplateConfiguration(configuration, true, target)) {
    ReportPaths::ReportMessageBox("Internal error: The template could not be saved.", MB_OK | MB_ICONERROR);
    return false;
  }
  return true;
}

bool ReportView::RestoreDefaultTemplate() {
  const std::shared_ptr<OzmiraModel> model = ReportViewModel();
  const CString target = CustomDefaultTemplatePath();
  if (!model || target.IsEmpty()) return false;
  CString question;
  question.Format("This command will replace the custom template for the current objective (%s) with the template "
                  "provided with the software.\nDo you want to continue?",
                  model->GetModelTypeName().GetString());
  if (ReportPaths::ReportMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDNO) return false;
  CString error;
  if (!OvFile::Remove(target, &error)) {
    ReportPaths::ReportMessageBox(error, MB_OK | MB_ICONERROR);
    return false;
  }
  // The page is not the user's to lose here: the default replaces it.
  StoreChecksum();
  ApplyDefaultReportTemplate(this);
  return true;
}

BOOL ReportView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  // The Report tab's label, colour-by and prediction-set choosers act on
  // the report: usable while it is shown. Their choices are theirs.
  if ((id == kLabelChooser || id == kColorByChooser || id == kPredictionSetChooser) &&
      code == static_cast<int>(CN_UPDATE_COMMAND_UI) && handlerInfo == nullptr) {
    if (auto* ui = static_cast<CCmdUI*>(extra)) ui->Enable(IsWindowVisible() ? TRUE : FALSE);
    return TRUE;
  }
  const bool own = id == kRevertToSaved || id == kRevertToDefault || id == kUpdateReport || id == kSaveReportAs ||
                   id == kSaveAsDefault || id == kRestoreTemplate;
  if (!own) return GenerateReportView::OnCmdMsg(id, code, extra, handlerInfo);
  if (handlerInfo) {
    handlerInfo->pTarget = this;
    return TRUE;
  }
  if (code == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
    if (auto* ui = static_cast<CCmdUI*>(extra)) ui->Enable(QueryViewCommand(id).enabled ? TRUE : FALSE);
    return TRUE;
  }
  if (code != static_cast<int>(CN_COMMAND)) return FALSE;
  switch (id) {
    case kRevertToSaved:
      RevertToSaved();
      break;
    case kUpdateReport:
      UpdateContents();
      break;
    case kSaveReportAs:
      SaveReportAs(nullptr);
      break;
    case kSaveAsDefault:
      SaveAsDefaultTemplate();
      break;
    case kRestoreTemplate:
      RestoreDefaultTemplate();
      break;
    case kRevertToDefault: {
      if (IsModified() &&
          ReportPaths::ReportMessageBox(
              "Your changes in the report will be lost if you revert to the default. Do you want to continue?",
              MB_YESNO) != IDYES)
        break;
      ApplyDefaultReportTemplate(this);
      break;
    }
  }
  return TRUE;
}

void ApplyDefaultReportTemplate(CWnd* parent) {
  OzmiraDoc* document = GetCurrentDocument(false);
  OzmiraProject* project = document ? document->GetProject() : nullptr;
  std::shared_ptr<OzmiraModel> model = project ? project->GetActiveModel() : nullptr;
  const int type = model ? model->GetModelType() : 0;
  // A report made from an application's template reverts to that
  // application's default for the objective.
  const CString application = document ? document->GetTemplateConfiguration().application : CString();
  if (!application.IsEmpty())
    if (ApplicationPackage* package = ApplicationRegistry::Instance().FindByName(application)) {
      CString file;
      if (GetTemplateChangeHandler().registry.FindApplicationDefaultTemplate(application, type, file)) {
        ApplyTemplateDlg dialog(file.GetString(), parent);
        dialog.Run();
        return;
      }
      if (const int id = SelectApplicationTemplate(package, type); id != 0) {
        ApplyTemplateDlg dialog(package, id, parent);
        dialog.Run();
        return;
      }
      if (ReportPaths::ReportMessageBox("This application has no default template for the current objective. Do you "
                                        "want to apply the generic report instead?",
                                        MB_YESNO) != IDYES)
        return;
    }
  const int resource =
      (type < 2 || type > 88) ? 147 : GetDefaultTemplateResourceId(model && model->IsBatchModel(), type);
  CString copy;
  if (GetDefaultTemplatePath(resource, copy)) {
    ApplyTemplateDlg dialog(copy.GetString(), parent);
    dialog.Run();
  } else {
    ApplyTemplateDlg dialog(resource, parent);
    dialog.Run();
  }
}

bool SaveHtmlViewAsMht(const char* path, GenerateReportView& view) {
  std::string target = path ? path : "";
  if (target.empty()) return false;
  const std::string extension = fs::path(target).extension().string();
  if (extension != ".mht" && extension != ".mhtml") target = fs::path(target).replace_extension(".mht").string();
  HtmlDocument* document = view.GetHtmlDocument();
  if (!document) {
    ReportPaths::ReportMessageBox("Internal Error: saving as MHT failed.", MB_OK);
    return false;
  }
  const std::string html = HtmlUtf8FromWide(GenerateReportUtilities::GetDocumentHTML(document));
  std::string archive, error;
  if (!HtmlToMht(html, ReportViewBaseFolder(view.GetLocationURL()), archive, &error)) {
    ReportPaths::ReportMessageBox("Internal Error: saving as MHT failed.", MB_OK);
    return false;
  }
  // Written beside the target and renamed over it: an earlier report at the
  // path stays as it was when the write fails.
  const std::string temporary = target + ".part";
  FILE* file = std::fopen(temporary.c_str(), "wb");
  bool written = file != nullptr;
  if (file) {
    written = std::fwrite(archive.data(), 1, archive.size(), file) == archive.size();
    written = (std::fclose(file) == 0) && written;
  }
  std::error_code ec;
  if (written) fs::rename(temporary, target, ec);
  if (!written || ec) {
    fs::remove(temporary, ec);
    ReportPaths::ReportMessageBox("Internal Error: the file could not be saved.", MB_OK);
    return false;
  }
  view.MarkSaved();
  return true;
}

// ------------------------------------------------------------ insertion

void ReportView::BeginInsert(const PlaceholderItem& placeholder, const char* text) {
  m_waitingPlaceholder = placeholder;
  m_insertWaiting = true;
  m_popupText = text;
}

void ReportView::BeginInsertList(const PlaceholderItem& placeholder) {
  BeginInsert(placeholder, "Click in the report where you want to insert the list");
}

void ReportView::BeginInsertPlot(const PlaceholderItem& placeholder) {
  BeginInsert(placeholder, "Click in the report where you want to insert this plot");
}

void ReportView::EndInsert() {
  m_insertWaiting = false;
  m_popupText.Empty();
}

bool ReportView::OpenPlaceholderAtPoint(CPoint) {
  std::shared_ptr<HtmlElement> element;
  if (GetActiveElement(element) != HtmlResult::Ok) return false;
  for (std::shared_ptr<HtmlElement> up = element; up; up = up->ParentElement()) {
    const std::wstring tag = up->TagName();
    const std::string name = HtmlUtf8FromWide(tag);
    if (name.empty() || (name.size() == 4 && ReportViewStartsNoCase(name, "body"))) break;
    if (!PlaceholderUtilities::IsPlaceholder(up.get())) continue;
    PlaceholderItem placeholder;
    if (!PlaceholderUtilities::GetPlaceholderFromElement(nullptr, up.get(), placeholder)) return false;
    const CString data = placeholder.GetData();
    if (data.IsEmpty() || data.GetString()[0] != '<') return false;
    std::unique_ptr<XMLSection> section(XMLSection::CreateXMLSectionFromString(data));
    if (!section || !(section->HasSection("Plot", 1) || section->HasSection("Plot3D", 1) ||
                      section->HasSection("List", 1)))
      return false;
    OpenStoredView(section.get());
    return true;
  }
  return false;
}

BOOL ReportView::PreTranslateMessage(void* message) {
  auto* msg = static_cast<MSG*>(message);
  if (msg && !m_insertWaiting && msg->message == WM_LBUTTONDBLCLK && OpenPlaceholderAtPoint(msg->pt)) return TRUE;
  if (!msg || !m_insertWaiting) return GenerateReportView::PreTranslateMessage(message);
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
    EndInsert();
    return TRUE;
  }
  if (msg->message != WM_LBUTTONUP) return GenerateReportView::PreTranslateMessage(message);
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, kInsertHere, "Insert Here");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, kMoveCursorHere, "Move Cursor Here");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, kCancelInsert, "Cancel");
  const UINT choice = static_cast<UINT>(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY,
                                                            msg->pt.x, msg->pt.y, this));
  if (choice == kInsertHere) {
    // The element goes where the click was: the page is asked for that
    // place now that the engine has long handled the click, and the
    // selection the engine had left (a placeholder taken whole, a caret it
    // had not yet moved) does not decide it.
    PlaceCaretAtPoint(CPoint(static_cast<short>(LOWORD(msg->lParam)), static_cast<short>(HIWORD(msg->lParam))));
    // Lists go in as they are; a plot is centred with a space either side.
    const bool list = ReportViewStartsNoCase(m_waitingPlaceholder.GetData().GetString(), "<List");
    const bool inserted = InsertPlaceholder(
        m_waitingPlaceholder, list ? nullptr : L"<div align='center'>&nbsp;%s&nbsp;</div>");
    if (inserted) {
      EndInsert();
      OnPageEdited();
      return TRUE;
    }
    return FALSE;
  }
  if (choice == kMoveCursorHere) return FALSE;
  EndInsert();
  return FALSE;
}

void ReportView::OnActivateView(BOOL activate, CView* activated, CView* deactivated) {
  if (!activate) EndInsert();
  GenerateReportView::OnActivateView(activate, activated, deactivated);
}

ReportView* FindDocumentReportView() {
  OzmiraDoc* document = GetCurrentDocument(false);
  if (!document) return nullptr;
  POSITION position = document->GetFirstViewPosition();
  while (position != nullptr) {
    CView* view = document->GetNextView(position);
    if (auto* tabs = dynamic_cast<ReportTabbedView*>(view)) {
      if (tabs->GetReportView()) return tabs->GetReportView();
    } else if (auto* report = dynamic_cast<ReportView*>(view)) {
      return report;
    }
  }
  return nullptr;
}

bool LoadReportPageText(ReportView* view, const std::wstring& pageText) {
  if (!view) return false;
  return view->LoadHTML(HtmlUtf8FromWide(pageText), view->GetLocationURL());
}

namespace {

bool ShowTemplateReportPage(bool applyReport, const char* waitText, const std::wstring* pageText, const char* path) {
  OzmiraReportHelper* helper = OzmiraReportHelper::Instance();
  if (waitText && *waitText) helper->m_waitText = waitText;
  ReportView* view = applyReport ? FindDocumentReportView() : nullptr;
  if (!view) return false;
  view->Open("", false);
  view->SetAutoUpdate(true);
  if (pageText)
    LoadReportPageText(view, *pageText);
  else if (path)
    view->Open(path, true);
  return true;
}

// Templates open their report page through the report views.
const bool kTemplateReportPageInstalled = [] {
  InstallTemplateReportPage(&ShowTemplateReportPage);
  return true;
}();

}  // namespace
