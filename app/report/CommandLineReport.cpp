#include "app/report/CommandLineReport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/core/CurrentObjects.h"
#include "app/report/OzmiraReportHelper.h"
#include "platform/html/HtmlAddress.h"
#include "platform/html/HtmlDocument.h"
#include "platform/mht/WebArchive.h"
#include "reportgen/GenerateReportUtilities.h"
#include "reportgen/HtmlHelpers.h"
#include "utilities/Exception.h"
#include "utilities/files/OvFile.h"
#include "utilities/files/OvPath.h"

namespace {

CString Formatted(const char* format, const char* a, const char* b = "") {
  CString text;
  text.Format(format, a, b);
  return text;
}

// A page the HTML parser would take whatever it holds: it must at least
// say it is HTML before any text that is not markup.
bool LooksLikeHtml(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string head(64 * 1024, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  if (head.find('\0') != std::string::npos) return false;
  std::string lower;
  lower.reserve(head.size());
  for (char c : head) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("<html") != std::string::npos || lower.find("<body") != std::string::npos;
}

CString FolderOf(const char* path) {
  const CString folder = OvGetDirectory(path);
  return folder.IsEmpty() ? CString(".") : folder;
}

CString PicturesFolderOf(const char* reportPath) {
  return OvPathAppend(FolderOf(reportPath), OvGetFileTitle(reportPath) + "_files");
}

bool IsWebArchivePath(const char* path) {
  const CString extension = OvGetFileExtension(path);
  return extension.CompareNoCase("mht") == 0 || extension.CompareNoCase("mhtml") == 0;
}

std::string ReadText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string bytes = text.str();
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);  // the page's byte-order mark
  return bytes;
}

// A folder of this run's own, "report-" and six letters, inside the
// program's private temporary folder; removed with all it holds when the
// object goes.
class ReportRunFolder {
public:
  ReportRunFolder() = default;
  ReportRunFolder(const ReportRunFolder&) = delete;
  ReportRunFolder& operator=(const ReportRunFolder&) = delete;
  ~ReportRunFolder() {
    if (m_path.empty()) return;
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
  }

  bool Make(CString& errorText) {
    const CString base = GetProjectTempFolder();
    std::string pattern = std::string(OvPathAppend(base, "report-XXXXXX").GetString());
    if (base.IsEmpty() || ::mkdtemp(pattern.data()) == nullptr) {
      errorText = Formatted("No working folder for the report could be made in the temporary folder %s.",
                            base.IsEmpty() ? "(none)" : base.GetString());
      return false;
    }
    m_path = pattern;
    return true;
  }
  CString Path() const { return CString(m_path.c_str()); }
  CString File(const char* name) const { return OvPathAppend(Path(), name); }

private:
  std::string m_path;
};

// The files of the report's "<title>_files" folder that the page at
// reportPath shows; none when there is no such page.
std::vector<CString> PicturesNamedBy(const char* reportPath) {
  std::vector<CString> named;
  if (FileExist(reportPath) != 2) return named;
  const std::string folder = OvGetCanonicalPath(PicturesFolderOf(reportPath)).GetString();
  if (folder.empty()) return named;
  ReportBrowser browser;
  if (!browser.Navigate(CString(reportPath)) || browser.Document() == nullptr) return named;
  const auto images = browser.Document()->Images();
  for (long i = 0, n = images ? images->Length() : 0; i < n; ++i) {
    HtmlElementPtr image = images->Item(i);
    std::wstring src;
    if (!image || !image->GetAttribute(L"src", src) || src.empty()) continue;
    const std::string address = HtmlResolveAddress(browser.LocationURL().GetString(), HtmlUtf8FromWide(src));
    if (address.rfind("file:", 0) != 0) continue;
    const CString local = HtmlHelpers::FileURLToPath(address.c_str());
    if (std::string(OvGetCanonicalPath(OvGetDirectory(local)).GetString()) != folder) continue;
    if (FileExist(local) == 2) named.push_back(local);
  }
  return named;
}

// After a failed run: the pictures it copied beside the report (those of
// its own folder's names) go, and the pictures folder when that leaves it
// empty.
void RemoveRunPictures(const char* reportPath, const CString& runPictures) {
  const std::filesystem::path beside(PicturesFolderOf(reportPath).GetString());
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(runPictures.GetString(), error))
    std::filesystem::remove(beside / entry.path().filename(), error);
  if (std::filesystem::is_empty(beside, error)) std::filesystem::remove(beside, error);
}

}  // namespace

CString PlaceReportPath(const char* reportPath, const char* projectPath) {
  if (!OvGetDirectory(reportPath).IsEmpty()) return reportPath;
  const CString folder = OvGetDirectory(projectPath);
  return folder.IsEmpty() ? CString(reportPath) : OvPathAppend(folder, reportPath);
}

bool CheckReportRequest(const char* templatePath, const char* reportPath, CString& errorText) {
  if (templatePath == nullptr || *templatePath == '\0') {
    errorText = "An existing template is required to save a report from the command line.";
    return false;
  }
  if (!LooksLikeHtml(templatePath)) {
    errorText = Formatted("The template %s is not an HTML page; no report was written.", templatePath);
    return false;
  }
  const CString folder = FolderOf(reportPath);
  std::error_code error;
  if (!std::filesystem::is_directory(folder.GetString(), error)) {
    errorText = Formatted("The report %s cannot be written: the folder %s does not exist.", reportPath, folder);
    return false;
  }
  if (std::filesystem::is_directory(reportPath, error)) {
    errorText = Formatted("The report %s cannot be written: a folder of that name is in the way.", reportPath);
    return false;
  }
  // A probe file shows whether the folder takes new files, whoever runs.
  std::string probe = std::string(OvPathAppend(folder, ".ozreport-XXXXXX").GetString());
  const int fd = mkstemp(probe.data());
  if (fd < 0) {
    errorText = Formatted("The report %s cannot be written: %s.", reportPath, std::strerror(errno));
    return false;
  }
  close(fd);
  unlink(probe.c_str());
  return true;
}

bool WriteReportFromTemplate(const char* templatePath, const char* reportPath, CString& errorText) {
  if (!CheckReportRequest(templatePath, reportPath, errorText)) return false;
  // Everything the run makes on the way (the template's copy, the pictures,
  // the page an archive is packed from) lies in a folder of its own inside
  // the program's private temporary folder, and goes with it.
  ReportRunFolder run;
  if (!run.Make(errorText)) return false;
  const bool archive = IsWebArchivePath(reportPath);
  // The pictures an earlier report of this name left beside it are not this
  // report's: they go before this run's are copied there.
  const std::vector<CString> earlier = archive ? std::vector<CString>() : PicturesNamedBy(reportPath);
  CString removeError;
  if (!OvFile::Remove(reportPath, &removeError)) {
    errorText = removeError.IsEmpty() ? Formatted("The report %s could not be removed.", reportPath) : removeError;
    return false;
  }
  for (const CString& picture : earlier) std::remove(picture);

  const CString copy = run.File("oztemplate.htm");
  std::error_code error;
  std::filesystem::copy_file(templatePath, copy.GetString(), std::filesystem::copy_options::overwrite_existing, error);
  if (error) {
    errorText = Formatted("The template %s could not be copied: %s.", templatePath, error.message().c_str());
    return false;
  }
  const CString pictures = run.File("pictures");
  // A web archive is packed from a page written in the run's folder, with
  // its pictures beside it there.
  const CString page = archive ? run.File(OvGetFileTitle(reportPath) + ".htm") : CString(reportPath);
  bool saved = false;
  {
    OzmiraReportHelper* helper = OzmiraReportHelper::Instance();
    helper->SetFilesFolderOverride(pictures);
    struct Restore {
      OzmiraReportHelper* helper;
      ~Restore() { helper->SetFilesFolderOverride(CString()); }
    } restore{helper};
    try {
      saved = GenerateReportUtilities::SaveReport(copy, helper, page);
      if (!saved) errorText = Formatted("The report %s could not be written.", reportPath);
    } catch (const Exception& e) {
      errorText = e.Why();
    } catch (const std::exception& e) {
      errorText = Formatted("The report %s could not be written: %s.", reportPath, e.what());
    }
  }
  if (saved && archive) {
    std::string packError;
    saved = SaveHtmlAsMhtFile(ReadText(page), run.Path().GetString(), reportPath, &packError);
    if (!saved) errorText = Formatted("The report %s could not be written: %s.", reportPath, packError.c_str());
  }
  if (!saved && !archive) RemoveRunPictures(reportPath, pictures);
  if (!saved) std::filesystem::remove(reportPath, error);
  return saved;
}
