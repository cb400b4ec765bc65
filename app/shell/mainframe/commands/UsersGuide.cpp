/*
 * Finds the user's guide on disk, as a PDF and as HTML pages, and opens one of them. The Help
 * command goes through OpenUsersGuide, which tries the PDF first and offers the pages when it is
 * absent or will not open. F1 in a dialog goes through OpenUsersGuideForDialog, which turns the
 * caption into a section of the pages and falls back to the Help command's way without them.
 * Nothing is remembered between calls: both ways search the folders anew through FindUsersGuide.
 */
#include "app/shell/mainframe/commands/UsersGuide.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/win/MessageBox.h"
#include "platform/win/Shell.h"
#include "platform/window/CWnd.h"
#include "platform/window/HtmlHelp.h"
#include "utilities/files/OvPath.h"
#include "utilities/system/OvSystemInfo.h"

#ifndef OZ_PROGRAM_DATA_FOLDER
// Relative to the program's own folder, not to the current directory; GetProgramDataFolder joins
// the two. The build may define another value.
#define OZ_PROGRAM_DATA_FOLDER "../share/ozmira"
#endif

namespace {

constexpr const char* kGuidePdf = "Ozmira.pdf";
constexpr const char* kGuidePage = "guide/index.html";

bool GuideIsFile(const CString& path) {
  std::error_code ec;
  // The error code overload answers false for a path that cannot be examined instead of throwing.
  // A folder of that name does not count either.
  return !path.IsEmpty() && std::filesystem::is_regular_file(path.GetString(), ec);
}

// The first of folder/name and data/name that is a file; empty when neither.
CString GuideFind(const CString& folder, const CString& data, const char* name) {
  // The order decides: a file beside the program wins over the same file in the data folder.
  for (const CString& base : {folder, data}) {
    if (base.IsEmpty()) continue;
    const CString path = OvPathAppend(base, name);
    if (GuideIsFile(path)) return path;
  }
  return CString();
}

int GuideBox(CWnd* owner, const CString& text, UINT type) {
  return OvMessageBox(owner, text, OvSystemInfo::GetApplicationName(), type);
}

void GuideShowHtml(CWnd* owner, const CString& page) {
  // A null result means that no help window came up; the user is then told which page was meant.
  // The owner may be null.
  if (HtmlHelp(owner != nullptr ? owner->GetSafeHwnd() : nullptr, page, HH_DISPLAY_TOC, 0) == nullptr) {
    CString text;
    text.Format("The user's guide could not be shown in the help window (%s).", page.GetString());
    GuideBox(owner, text, MB_OK | MB_ICONWARNING);
  }
}

}  // namespace

CString GetProgramDataFolder(const CString& programFolder) {
  if (programFolder.IsEmpty()) return CString();
  // The ".." is resolved in the text alone, without touching the disk: "/opt/oz/bin" gives
  // "/opt/oz/share/ozmira". So the folder need not exist, and symbolic links are not followed.
  const std::filesystem::path folder =
      (std::filesystem::path(programFolder.GetString()) / OZ_PROGRAM_DATA_FOLDER).lexically_normal();
  return CString(folder.string().c_str());
}

UsersGuideFiles FindUsersGuide(const CString& programFolder) {
  const CString data = GetProgramDataFolder(programFolder);
  // The two files are searched for independently, so the PDF may come from one folder and the
  // pages from the other.
  return {GuideFind(programFolder, data, kGuidePdf), GuideFind(programFolder, data, kGuidePage)};
}

void OpenUsersGuide(const CString& programFolder, CWnd* owner) {
  const UsersGuideFiles guide = FindUsersGuide(programFolder);
  const CString offer = "\n\nDo you want to read the guide in the help window instead?";
  if (!guide.pdf.IsEmpty()) {
    // ShellExecute reports success with a value above 32; values up to 32 are error codes.
    if (OvShellExecuteResult(ShellExecute(nullptr, "open", guide.pdf, nullptr, nullptr, SW_SHOWNORMAL)) > 32) return;
    // The desktop's reason: most often that it has no program for PDF files.
    CString text;
    text.Format("The user's guide '%s' could not be opened: %s", guide.pdf.GetString(),
                OvShellExecuteError().c_str());
    // Without the pages there is nothing to offer, so the message has only an OK button.
    if (guide.html.IsEmpty()) {
      GuideBox(owner, text, MB_OK | MB_ICONWARNING);
      return;
    }
    if (GuideBox(owner, text + offer, MB_YESNO | MB_ICONQUESTION) == IDYES) GuideShowHtml(owner, guide.html);
    return;
  }
  if (guide.html.IsEmpty()) {
    CString text;
    text.Format("The user's guide is not installed: neither %s nor the guide's pages were found beside the "
                "program or in %s.",
                kGuidePdf, GetProgramDataFolder(programFolder).GetString());
    GuideBox(owner, text, MB_OK | MB_ICONWARNING);
    return;
  }
  // Only reached when the PDF is missing and the pages are there.
  CString text;
  text.Format("The PDF of the user's guide (%s) is not installed with the program.", kGuidePdf);
  if (GuideBox(owner, text + offer, MB_YESNO | MB_ICONQUESTION) == IDYES) GuideShowHtml(owner, guide.html);
}

CString GetGuideSectionForDialog(const CString& caption) {
  CString lower = caption;
  lower.MakeLower();
  // The first entry whose word the caption holds; the more particular
  // words first ("batch" before "model", "predict" before "plot").
  static const struct {
    const char* word;
    const char* section;
  } kSections[] = {{"batch", "batch"},      {"phase", "batch"},       {"predict", "predict"},
                   {"report", "report"},     {"template", "report"},   {"create", "create-page"},
                   {"import", "create"},     {"spreadsheet", "create"}, {"model", "fit"},
                   {"component", "fit"},     {"scaling", "fit"},       {"transform", "fit"},
                   {"group", "fit"},         {"contribution", "plots-contrib"}, {"plot", "plots"},
                   {"axis", "plots"},        {"axes", "plots"},        {"header", "plots"},
                   {"legend", "plots"},      {"label", "plots"},       {"copy", "plots"},
                   {"format", "plots"},      {"option", "files"}};
  // The words are sought anywhere in the lower-case caption, and the order of the table settles a
  // caption that holds several: "Import Template" gives "report", as "template" stands before
  // "import". A new entry must therefore stand before the more general words it may occur with.
  for (const auto& entry : kSections)
    if (lower.Find(entry.word) >= 0) return entry.section;
  return CString();
}

void OpenUsersGuideForDialog(const CString& programFolder, CWnd* owner, const CString& caption) {
  const UsersGuideFiles guide = FindUsersGuide(programFolder);
  if (guide.html.IsEmpty()) {
    // This searches for the files again and finds the PDF, or tells the user that no guide is
    // installed.
    OpenUsersGuide(programFolder, owner);
    return;
  }
  const CString section = GetGuideSectionForDialog(caption);
  // The topic is the file's name with the section as its anchor, such as "index.html#fit", or the
  // name alone when no section fits. The string must outlive the HtmlHelp call, which gets a bare
  // pointer to it.
  const CString page = OvGetFileName(guide.html) + (section.IsEmpty() ? CString() : "#" + section);
  if (HtmlHelp(owner != nullptr ? owner->GetSafeHwnd() : nullptr, guide.html, HH_DISPLAY_TOPIC,
               reinterpret_cast<DWORD_PTR>(page.GetString())) == nullptr) {
    CString text;
    text.Format("The user's guide could not be shown in the help window (%s).", guide.html.GetString());
    GuideBox(owner, text, MB_OK | MB_ICONWARNING);
  }
}
