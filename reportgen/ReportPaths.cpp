/*
 * Turns path texts into folder, name, title and extension, finds free file names, escapes paths
 * for addresses, detects block-level HTML and puts up the generator's messages. The path functions
 * first run their input through SlashedPath, so they can look for "/" alone and take a null path
 * as an empty one. MakeUniqueFileName builds on the splitting functions, CombinePath and
 * FileExists. ReportMessageBox stores its text in one process-wide string before it shows
 * anything, and LastReportMessage hands out that string until the next message or a clear.
 */
#include "reportgen/ReportPaths.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/win/MessageBox.h"
#include "reportgen/GenerateReportUtilities.h"
#include "reportgen/editor/GenerateReportView.h"
#include "utilities/files/OvPath.h"
#include "utilities/usercomm/UserComm.h"

namespace {

std::string SlashedPath(const char* path) {
  std::string text = path ? path : "";
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}

const char* const kReportCaption = "Generate Report";

}  // namespace

namespace ReportPaths {

namespace {
// A function-local static is built on first use, so a message raised during static initialisation
// finds it ready.
CString& LastMessage() {
  static CString last;
  return last;
}
}  // namespace

CString LastReportMessage() { return LastMessage(); }
void ClearLastReportMessage() { LastMessage().Empty(); }

int ReportMessageBox(const char* text, UINT type) {
  LastMessage() = text != nullptr ? text : "";
  // Over the report view, when there is one: a plain message warns.
  if (GenerateReportView* view = GenerateReportUtilities::GetWebView(nullptr)) {
    const UINT buttons = type & 0x0Fu;
    // The low four bits of type choose the buttons and the next four the icon. Only a type without
    // an icon and with one of these four button sets gains the warning icon; any other type goes
    // through unchanged.
    const bool plain = (type & 0xF0u) == 0 &&
                       (buttons == MB_OK || buttons == MB_OKCANCEL || buttons == MB_YESNOCANCEL || buttons == MB_YESNO);
    return OvMessageBox(view, text, kReportCaption, plain ? type | MB_ICONWARNING : type);
  }
  UserComm* comm = UserComm::GetUserComm();
  switch (type & 0x0Fu) {
    case MB_YESNO:
      // Any answer other than Yes counts as No.
      return comm->AskUserYesNo(text, kReportCaption, UserComm::AnswerYes) == UserComm::AnswerYes ? IDYES : IDNO;
    case MB_YESNOCANCEL: {
      const int answer = comm->AskUserYesYesToAllNoNoToAllCancel(text, "", kReportCaption, UserComm::AnswerYes);
      return answer == UserComm::AnswerCancel ? IDCANCEL : answer == UserComm::AnswerNo ? IDNO : IDYES;
    }
    case MB_OKCANCEL:
      return comm->AskUserYesCancel(text, "", kReportCaption, UserComm::AnswerYes) == UserComm::AnswerCancel
                 ? IDCANCEL
                 : IDOK;
    default:
      comm->InformUser(text, kReportCaption, 0);
      return IDOK;
  }
}

CString NumberToText(unsigned int number, const char* format, const char* missingText) {
  // A signed -99 passed by a caller arrives here as 4294967197, hence the cast before comparing.
  if (number == static_cast<unsigned int>(-99)) return CString(missingText ? missingText : "");
  // Only the caller's fixed formats come here, never outside text.
  char buffer[64];
  // The format must consume exactly one unsigned int; a null or empty one means "%u". Text beyond
  // 63 characters is cut.
  std::snprintf(buffer, sizeof buffer, format && *format ? format : "%u", number);
  return CString(buffer);
}

CString CombinePath(const char* folder, const char* name) {
  const std::string f = SlashedPath(folder), n = SlashedPath(name);
  // The slash goes in only when neither side brings one: "out" and "a.png" give "out/a.png". An
  // empty folder adds none, otherwise a relative name would turn into a path from the root.
  const bool joint = !f.empty() && f.back() != '/' && (n.empty() || n.front() != '/');
  return CString((f + (joint ? "/" : "") + n).c_str());
}

CString GetParentFolder(const char* path) {
  const std::string p = SlashedPath(path);
  const std::size_t slash = p.rfind('/');
  if (slash == std::string::npos) return CString();
  // Cutting at position 0 would leave an empty text, which MakeUniqueFileName takes for a bare
  // name and moves to the temporary folder.
  if (slash == 0) return CString("/");
  return CString(p.substr(0, slash).c_str());
}

CString GetFileNamePart(const char* path) {
  const std::string p = SlashedPath(path);
  const std::size_t slash = p.rfind('/');
  return CString((slash == std::string::npos ? p : p.substr(slash + 1)).c_str());
}

CString GetFileExtension(const char* path) {
  const std::string name = GetFileNamePart(path).GetString();
  const std::size_t dot = name.rfind('.');
  return CString(dot == std::string::npos ? "" : name.substr(dot + 1).c_str());
}

CString GetFileTitlePart(const char* path, const char* extension) {
  const std::string name = GetFileNamePart(path).GetString();
  const std::size_t dot = name.rfind('.');
  // Only the last dot counts: "a.tar.gz" has the title "a.tar". The wanted extension is compared
  // without its dot, so pass "gz", not ".gz".
  if (dot == std::string::npos) return CString(name.c_str());
  if (extension) {
    CString own(name.substr(dot + 1).c_str()), wanted(extension);
    if (own.CompareNoCase(wanted) != 0) return CString(name.c_str());
  }
  return CString(name.substr(0, dot).c_str());
}

bool IsSameFolder(const char* a, const char* b) {
  std::error_code ec;
  // The error_code overload reports a missing path as false instead of throwing.
  return std::filesystem::equivalent(SlashedPath(a), SlashedPath(b), ec) && !ec;
}

bool FileExists(const char* path) {
  struct stat st {};
  // lstat does not follow links, so a link whose target is gone still occupies its name.
  return ::lstat(SlashedPath(path).c_str(), &st) == 0;
}

CString MakeUniqueFileName(const char* path) {
  CString folder = GetParentFolder(path);
  const CString title = GetFileTitlePart(path), extension = GetFileExtension(path);
  CString first(SlashedPath(path).c_str());
  if (folder.IsEmpty()) {
    folder = OvGetTempFolder();
    first = CombinePath(folder, path);
  }
  if (!FileExists(first)) return first;
  // With "out/plot.png" taken, the tries are "out/plot2.png", "out/plot3.png" and so on. The name
  // is only found, not reserved, so the caller creates the file.
  for (int n = 2; n <= 999; ++n) {
    CString name = title + CString(std::to_string(n).c_str());
    if (!extension.IsEmpty()) name += CString(".") + extension;
    const CString candidate = CombinePath(folder, name);
    if (!FileExists(candidate)) return candidate;
  }
  return CString();
}

bool CreateFolderPath(const char* path) {
  const std::string p = SlashedPath(path);
  if (p.empty()) return false;
  return CreateFolder(p.c_str());
}

CString EscapeURLPath(const char* path) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  // The unsigned type keeps c >> 4 within 0 to 15 and the byte valid for isalnum. "My
  // Plots\a-1.png" becomes "My%20Plots/a%2d1.png". A "%" is itself escaped to "%25", so a path
  // must pass through here only once.
  for (unsigned char c : SlashedPath(path)) {
    if (std::isalnum(c) || c >= 0x80 || c == '.' || c == '/' || c == ':' || c == '_') {
      out += char(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return CString(out.c_str());
}

bool ContainsBlockElement(const char* html) {
  std::string text = html ? html : "";
  if (text.find('<') == std::string::npos) return false;
  for (char& c : text) c = char(std::tolower((unsigned char)c));
  // The closing bracket belongs to the search text, so "<p>" is not found in "<param>".
  for (const char* tag : {"<p>", "<h1>", "<h2>", "<h3>", "<h4>", "<h5>", "<h6>", "<hr>", "<pre>", "<table>", "<ol>",
                          "<ul>", "<address>", "<blockquote>", "<center>", "<dir>", "<dl>", "<fieldset>", "<form>"})
    if (text.find(tag) != std::string::npos) return true;
  return false;
}

}  // namespace ReportPaths
