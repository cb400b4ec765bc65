#include "app/report/CommandLineReport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "app/report/OzmiraReportHelper.h"
#include "reportgen/GenerateReportUtilities.h"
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
  CString removeError;
  if (!OvFile::Remove(reportPath, &removeError)) {
    errorText = removeError.IsEmpty() ? Formatted("The report %s could not be removed.", reportPath) : removeError;
    return false;
  }
  // A copy of this run's own: two unattended runs at once each fill theirs.
  const CString copy = GenerateReportUtilities::ReserveTempFile("oztemplate.htm");
  if (copy.IsEmpty()) {
    errorText = "No working copy of the template could be made in the temporary folder.";
    return false;
  }
  std::error_code error;
  std::filesystem::copy_file(templatePath, copy.GetString(), std::filesystem::copy_options::overwrite_existing, error);
  if (error) {
    errorText = Formatted("The template %s could not be copied: %s.", templatePath, error.message().c_str());
    return false;
  }
  bool saved = false;
  try {
    saved = GenerateReportUtilities::SaveReport(copy, OzmiraReportHelper::Instance(), reportPath);
    if (!saved) errorText = Formatted("The report %s could not be written.", reportPath);
  } catch (const Exception& e) {
    errorText = e.Why();
  } catch (const std::exception& e) {
    errorText = Formatted("The report %s could not be written: %s.", reportPath, e.what());
  }
  std::filesystem::remove(copy.GetString(), error);
  if (!saved) {
    // Nothing half-written stays: neither the page nor its pictures.
    std::filesystem::remove(reportPath, error);
    std::filesystem::remove_all(PicturesFolderOf(reportPath).GetString(), error);
  }
  return saved;
}
