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
#include "platform/mht/WebArchive.h"
#include "reportgen/GenerateReportUtilities.h"
#include "reportgen/ReportPaths.h"
#include "utilities/Exception.h"
#include "utilities/files/OvPath.h"
#include "utilities/files/TemporaryFolder.h"

namespace {

CString ReportFormatted(const char* format, const char* a, const char* b = "") {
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

}  // namespace

CString PlaceReportPath(const char* reportPath, const char* projectPath) {
  if (!OvGetDirectory(reportPath).IsEmpty()) return reportPath;
  const CString folder = OvGetDirectory(projectPath);
  return folder.IsEmpty() ? CString(reportPath) : OvPathAppend(folder, reportPath);
}

namespace {

// Whether two paths name one file: the same place once made absolute and
// resolved, or (both existing) one file under two names.
bool SameFile(const char* a, const char* b) {
  std::error_code error;
  if (std::filesystem::equivalent(a, b, error)) return true;
  const std::filesystem::path left = std::filesystem::weakly_canonical(std::filesystem::absolute(a, error), error);
  if (error) return false;
  const std::filesystem::path right = std::filesystem::weakly_canonical(std::filesystem::absolute(b, error), error);
  return !error && left == right;
}

}  // namespace

bool CheckReportRequest(const char* templatePath, const char* reportPath, CString& errorText,
                        const std::vector<CString>& runFiles) {
  for (const CString& file : runFiles) {
    if (file.IsEmpty() || !SameFile(reportPath, file)) continue;
    errorText = ReportFormatted("The report %s cannot be written over %s, a file this run uses.", reportPath, file);
    return false;
  }
  if (templatePath == nullptr || *templatePath == '\0') {
    errorText = "An existing template is required to save a report from the command line.";
    return false;
  }
  if (!LooksLikeHtml(templatePath)) {
    errorText = ReportFormatted("The template %s is not an HTML page; no report was written.", templatePath);
    return false;
  }
  const CString folder = FolderOf(reportPath);
  std::error_code error;
  if (!std::filesystem::is_directory(folder.GetString(), error)) {
    errorText = ReportFormatted("The report %s cannot be written: the folder %s does not exist.", reportPath, folder);
    return false;
  }
  if (std::filesystem::is_directory(reportPath, error)) {
    errorText = ReportFormatted("The report %s cannot be written: a folder of that name is in the way.", reportPath);
    return false;
  }
  // A probe file shows whether the folder takes new files, whoever runs:
  // one without a name where the file system makes such files, so that a
  // run killed meanwhile leaves nothing there.
  int fd = ::open(folder.GetString(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
    return true;
  }
  if (errno != EOPNOTSUPP && errno != EISDIR) {
    errorText = ReportFormatted("The report %s cannot be written: %s.", reportPath, std::strerror(errno));
    return false;
  }
  std::string probe = std::string(OvPathAppend(folder, ".ozreport-XXXXXX").GetString());
  fd = mkstemp(probe.data());
  if (fd < 0) {
    errorText = ReportFormatted("The report %s cannot be written: %s.", reportPath, std::strerror(errno));
    return false;
  }
  close(fd);
  unlink(probe.c_str());
  return true;
}

CString ReportWriteFailure(const char* reportPath, const CString& why) {
  const CString report = ReportFormatted("The report %s", reportPath);
  if (why.Left(report.GetLength() + 1) == report + " ") return why;
  const CString first = report + " could not be written.";
  return why.IsEmpty() ? first : first + " " + why;
}

bool WriteReportFromTemplate(const char* templatePath, const char* reportPath, CString& errorText) {
  if (!CheckReportRequest(templatePath, reportPath, errorText)) return false;
  // Everything the run makes on the way (the template's copy, the pictures,
  // the page an archive is packed from) lies in a folder of its own inside
  // the program's private temporary folder, and goes with it.
  const CString base = GetProjectTempFolder();
  if (base.IsEmpty()) {
    errorText = ReportWriteFailure(reportPath, "No working folder for the report could be made in the temporary folder (none).");
    return false;
  }
  // Owned: a run killed before it ends leaves a folder that the next start
  // of the program recognises as abandoned and removes.
  TemporaryFolder run(base.GetString(), kReportFolderPrefix, TemporaryFolder::Owned);
  if (!run.IsMade()) {
    errorText = ReportWriteFailure(
        reportPath, ReportFormatted("No working folder for the report could be made in the temporary folder %s: %s.",
                                    base, run.Reason().c_str()));
    return false;
  }
  const CString runFolder(run.Path().c_str());
  const bool archive = IsWebArchivePath(reportPath);
  const CString copy = OvPathAppend(runFolder, "oztemplate.htm");
  std::error_code error;
  std::filesystem::copy_file(templatePath, copy.GetString(), std::filesystem::copy_options::overwrite_existing, error);
  if (error) {
    errorText = ReportWriteFailure(
        reportPath, ReportFormatted("The template %s could not be copied: %s.", templatePath, error.message().c_str()));
    return false;
  }
  const CString pictures = OvPathAppend(runFolder, "pictures");
  // A web archive is packed from a page written in the run's folder, with
  // its pictures beside it there.
  const CString page = archive ? OvPathAppend(runFolder, OvGetFileTitle(reportPath) + ".htm") : CString(reportPath);
  bool saved = false;
  {
    OzmiraReportHelper* helper = OzmiraReportHelper::Instance();
    helper->SetFilesFolderOverride(pictures);
    // A plot whose picture cannot be written ends the report: a page
    // without it would be written as a success.
    helper->SetRefuseUnwrittenPictures(true);
    struct Restore {
      OzmiraReportHelper* helper;
      ~Restore() {
        helper->SetFilesFolderOverride(CString());
        helper->SetRefuseUnwrittenPictures(false);
      }
    } restore{helper};
    try {
      ReportPaths::ClearLastReportMessage();
      saved = GenerateReportUtilities::SaveReport(copy, helper, page);
      // The writer told why as it stopped; that is the run's reason. An
      // archive's page is written in the run's folder first: the user
      // knows it as the archive.
      CString why = ReportPaths::LastReportMessage();
      if (archive) why.Replace(page, reportPath);
      if (!saved) errorText = ReportWriteFailure(reportPath, why);
    } catch (const ReportNotFilled& e) {
      // Also the template's: a report without some of its parts is none.
      errorText = ReportFormatted("The template %s could not be filled completely: %s.", templatePath, e.Why());
    } catch (const Exception& e) {
      // A page refused for what it holds (nested too deep, too large) is the
      // template's fault: the user knows it by its own name, not by the
      // copy the run loaded.
      if (const Exception* reason = e.GetInnerException())
        errorText = ReportFormatted("The template %s could not be loaded. %s", templatePath, reason->Why());
      else
        errorText = ReportWriteFailure(reportPath, e.Why());
    } catch (const std::exception& e) {
      errorText = ReportFormatted("The report %s could not be written: %s.", reportPath, e.what());
    }
  }
  if (saved && archive) {
    std::string packError;
    saved = SaveHtmlAsMhtFile(ReadText(page), run.Path().c_str(), reportPath, &packError);
    if (!saved) errorText = ReportFormatted("The report %s could not be written: %s.", reportPath, packError.c_str());
  }
  // A failed write left an earlier report at the path as it was.
  return saved;
}
