/*
 * Gives the default answers to the report generator's questions: placeholder texts, templates,
 * folders and the catalogues on offer. m_containers mixes the addresses of the helper's own
 * m_builtIn and m_templates with containers that belong to the caller. Templates registered
 * through AddDefaultTemplate feed the lookups, and the first one registered serves as the default.
 * The folder for report files is made on the first request and its path kept in m_filesDir, by
 * which the destructor removes it.
 */
#include "reportgen/GenerateReportHelper.h"

#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <string>

#include "platform/classlib/AppModule.h"
#include "platform/win/MessageBox.h"
#include "reportgen/GenerateReportUtilities.h"
#include "reportgen/HtmlHelpers.h"
#include "reportgen/ReportPaths.h"
#include "utilities/files/OvPath.h"
#include "utilities/system/OvSystemInfo.h"

namespace {

constexpr unsigned kBuiltInCatalogue = 29305;
constexpr unsigned kBuiltInStyleSheet = 29403;

// strftime answers 0 when the text does not fit the 128 bytes, and buffer is then not usable, so
// the result is empty.
CString FormattedNow(const CString& format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[128];
  const std::size_t n = std::strftime(buffer, sizeof buffer, format.GetString(), &local);
  return n == 0 ? CString() : CString(buffer);
}

// Calls CreateFolderPath on every request, so even the const folder getters touch the disk.
CString TemplateFolder(const char* name) {
  const CString folder = ReportPaths::CombinePath(GenerateReportUtilities::GetAppDataDir(), name);
  ReportPaths::CreateFolderPath(folder);
  return folder;
}

}  // namespace

GenerateReportHelper::GenerateReportHelper() {
  m_builtIn.LoadFromXMLResource(kBuiltInCatalogue);
  // The list points into this object, so a copied helper would hold the address of the other one's
  // member; the header deletes copying.
  m_containers.push_back(&m_builtIn);
}

GenerateReportHelper::~GenerateReportHelper() {
  // Goes by m_filesDir and not by GetFilesDir, which would make a folder just to delete it.
  if (!m_filesDir.IsEmpty()) HtmlHelpers::DeleteFolder(m_filesDir);
}

CString GenerateReportHelper::GetDefaultStyleSheet() const {
  return GenerateReportUtilities::ReadDefault(kBuiltInStyleSheet, GenerateReportUtilities::GetCustomCssFilePath());
}

// The path is remembered only after success. A failed call leaves m_filesDir empty, so the next
// one tries again and may show the message again.
CString GenerateReportHelper::GetFilesDir() const {
  if (!m_filesDir.IsEmpty()) return m_filesDir;
  // Made afresh, private to the user, below the shared temporary folder: a
  // name that is there already (a link included) is someone else's.
  const CString temp = OvGetTempFolder();
  for (int n = 1; n <= 999; ++n) {
    const CString name = n == 1 ? CString("ReportTmpFiles") : CString(("ReportTmpFiles" + std::to_string(n)).c_str());
    const CString candidate = ReportPaths::CombinePath(temp, name);
    // mkdir checks for the name and creates the folder in one step, so nothing can take the name
    // between a test and the creation. Mode 0700 keeps other users out.
    if (::mkdir(candidate, 0700) == 0) {
      m_filesDir = candidate;
      return m_filesDir;
    }
    // Only a taken name is worth another number. Any other error, such as missing write access,
    // would meet the next candidate as well, so the search ends here.
    if (errno != EEXIST) {
      CString text;
      text.Format("A temporary directory could not be created. Please make sure you have access to '%s'",
                  temp.GetString());
      ReportPaths::ReportMessageBox(text, MB_OK | MB_ICONERROR);
      return CString();
    }
  }
  ReportPaths::ReportMessageBox(
      "An unexpected error occurred. A temporary directory for the report generator could not be created.",
      MB_OK | MB_ICONERROR);
  return CString();
}

CString GenerateReportHelper::GetDefaultTemplateDir() const { return TemplateFolder("Default templates"); }

CString GenerateReportHelper::GetCustomTemplateDir() const { return TemplateFolder("Custom templates"); }

CString GenerateReportHelper::GetDefaultTemplateFileName() const {
  return m_defaultTemplates.empty() ? CString("DefaultTemplate.htm") : m_defaultTemplates.front().fileName;
}

// Leaves the vector untouched; the registered templates come from the overload without parameters.
bool GenerateReportHelper::GetDefaultTemplateVector(std::vector<CString>&) const { return false; }

CString GenerateReportHelper::GetDefaultTemplate(unsigned int resourceId) const {
  for (const ReportTemplate& entry : m_defaultTemplates) {
    if (entry.resourceId != resourceId) continue;
    const CString path = ReportPaths::CombinePath(GetDefaultTemplateDir(), entry.fileName);
    if (ReportPaths::FileExists(path)) return path;
    const CString module = GenerateReportUtilities::GetResourceModulePath();
    if (module.IsEmpty()) return path;
    return CString(("res://" + std::string(module.GetString()) + "/" + std::to_string(resourceId)).c_str());
  }
  return CString();
}

CString GenerateReportHelper::GetDefaultTemplate() const {
  const CString path = ReportPaths::CombinePath(GetDefaultTemplateDir(), GetDefaultTemplateFileName());
  if (ReportPaths::FileExists(path)) return path;
  if (m_defaultTemplates.empty()) return CString("about:blank");
  return CString(std::to_string(m_defaultTemplates.front().resourceId).c_str());
}

CString GenerateReportHelper::GetDefaultFileName() const { return CString("Report"); }

// A comment gives back its own data, and an item that is neither Comment nor Standard gives empty
// text, as does an unknown id. For CurrentDate and CurrentTime the item's data is a strftime
// format: %Y yields the year alone.
CString GenerateReportHelper::OnUpdatePlaceholder(const PlaceholderItem& item) {
  if (item.GetType() == Comment) return item.GetData();
  if (item.GetType() != Standard) return CString();
  const CString id = item.GetPlaceholderID();
  if (id == "AppName") return OvSystemInfo::GetApplicationName();
  if (id == "AppVersion") return OvSystemInfo::GetApplicationVersion(OvSystemInfo::VersionAuto);
  if (id == "UserName") return OvSystemInfo::GetUserNameA();
  if (id == "ComputerName") return OvSystemInfo::GetComputerNameA();
  if (id == "CurrentDate") return FormattedNow(item.GetData().IsEmpty() ? CString("%A, %B %d, %Y") : item.GetData());
  if (id == "CurrentTime") return FormattedNow(item.GetData().IsEmpty() ? CString("%H:%M:%S") : item.GetData());
  if (id == "Lingo:Project")
    return OvSystemInfo::GetApplicationName().CompareNoCase("Pemlo") == 0 ? CString("investigation")
                                                                           : CString("project");
  return CString();
}

CString GenerateReportHelper::OnResetPlaceholder(const PlaceholderItem& item) {
  if (item.GetType() == Comment) return item.GetData();
  return item.GetName().IsEmpty() ? item.GetPlaceholderID() : item.GetName();
}

bool GenerateReportHelper::OnBeforeInsertPlaceholder(PlaceholderItem&) { return true; }
void GenerateReportHelper::OnProperties(PlaceholderItem&) {}
bool GenerateReportHelper::HasProperties(const PlaceholderItem*) const { return false; }
bool GenerateReportHelper::OnStartUpdate() { return true; }
void GenerateReportHelper::OnEndUpdate() {}
void GenerateReportHelper::OnDocumentComplete() {}
void GenerateReportHelper::OnViewProperties(CPropertySheet&) {}

// Null texts are stored as empty ones. The order of the calls matters, because the front entry is
// the default template.
void GenerateReportHelper::AddDefaultTemplate(unsigned int resourceId, const char* name, const char* fileName) {
  m_defaultTemplates.push_back({CString(name ? name : ""), CString(fileName ? fileName : ""), resourceId});
}

void GenerateReportHelper::AddPlaceholderContainer(PlaceholderContainer* container) {
  if (container) m_containers.push_back(container);
}

// The id has to be stored before the update, which reads it to choose the catalogue. Each call
// appends m_templates to the list again, so one call per helper is enough; later refreshes go
// through UpdateTemplatePlaceholderContainer.
void GenerateReportHelper::AddTemplatePlaceholderContainer(unsigned int resourceId) {
  m_templateCatalogueId = resourceId;
  UpdateTemplatePlaceholderContainer();
  m_containers.push_back(&m_templates);
}

// Refills the same m_templates object, so the pointer in m_containers stays valid and the method
// can run again when the folder's files have changed. Without custom files no category is added.
void GenerateReportHelper::UpdateTemplatePlaceholderContainer() {
  m_templates.Clear();
  if (m_templateCatalogueId) {
    m_templates.LoadFromXMLResource(m_templateCatalogueId);
  } else {
    m_templates.SetName("Custom Templates");
  }
  std::vector<CString> files;
  GetCustomTemplateFileNames(files, true);
  if (files.empty()) return;
  PlaceholderCategory* category = m_templates.AddPlaceholderCategory("Custom Templates", "");
  for (const CString& path : files) {
    auto* item = new PlaceholderItem(ReportPaths::GetFileNamePart(path), "", path, path);
    item->SetType(Template);
    category->AddPlaceholderItem(item);
  }
}

// Appends to names without clearing it, in the order readdir gives, which is not sorted. A folder
// that cannot be opened adds nothing.
void GenerateReportHelper::GetCustomTemplateFileNames(std::vector<CString>& names, bool fullPaths) const {
  const CString folder = GetCustomTemplateDir();
  DIR* dir = ::opendir(folder);
  if (!dir) return;
  while (dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const CString path = ReportPaths::CombinePath(folder, name.c_str());
    struct stat st {};
    // stat follows links, so a link to a file is listed and a link to a folder is not. A broken
    // link or an entry deleted meanwhile fails stat and is skipped.
    if (::stat(path, &st) != 0 || S_ISDIR(st.st_mode)) continue;
    names.push_back(fullPaths ? path : CString(name.c_str()));
  }
  ::closedir(dir);
}

// The same placeholder HTML can occur more than once, so the fills queue up under one key and
// TakeMovedFill hands them out in the order they were kept.
void GenerateReportHelper::KeepMovedFill(const std::wstring& placeholder, const CString& html) {
  m_movedFills[placeholder].push_back(html);
}

bool GenerateReportHelper::TakeMovedFill(const std::wstring& placeholder, CString& html) {
  const auto found = m_movedFills.find(placeholder);
  if (found == m_movedFills.end()) return false;
  html = found->second.front();
  found->second.pop_front();
  // No empty queue stays in the map: front above relies on that, and so does HasMovedFills. After
  // keeping A and B under one key, two calls give A and B, and a third returns false with html
  // unchanged.
  if (found->second.empty()) m_movedFills.erase(found);
  return true;
}
