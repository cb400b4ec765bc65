#include "app/shell/OzmiraCommandLineInfo.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "app/core/HeadlessMode.h"
#include "platform/win/MessageBox.h"
#include "utilities/system/OvSystemInfo.h"

namespace {

const char kUsageText[] =
    "Usage - creating projects: Ozmira.exe /i filepath /o filepath [/a template] [/Y] [/t] [/hide]\n"
    "/i\tInput file name and path\n"
    "/o\tOutput file name and path\n"
    "/a\tTemplate name\n"
    "/Y\tOverwrite existing output files\n"
    "/t\t Input file is tab separated text\n"
    "/hide\tDon't show Ozmira main window\n"
    "\n"
    "Usage - opening projects: Ozmira.exe /u filepath [/p filepath] [/po filepath] [/r filepath] [/hide]\n"
    "/u\tInput project file name and path (*.otp file)\n"
    "/p\tInput prediction set file name and path\n"
    "/po\tInput prediction set file name and path - the prediction set will be set as the only active\n"
    "/r\tOutput report file name and path - path must be a path to a html file.";

const char kMissingValueText[] = "A switch was specified on the command line\nbut no parameter was supplied.";

bool EqualsNoCase(const char* a, const char* b) { return CString(a).CompareNoCase(b) == 0; }

// The class library's print and DDE switches, which IsKnownSwitch leaves
// out so that "/pt" and "/dde" stay paths when such files exist.
bool IsClassLibraryFlag(const char* name) { return EqualsNoCase(name, "pt") || EqualsNoCase(name, "dde"); }

// A "/"-token that names no switch but holds another "/" or names
// something that exists is a path.
bool LooksLikePath(const CString& token, const char* param) {
  struct stat st;
  return std::strchr(param, '/') != nullptr || ::stat(token, &st) == 0;
}

CString RefusalText(const char* format, const char* value) {
  CString text;
  text.Format(format, value);
  return text;
}

}  // namespace

const char* GetCommandLineUsageText() { return kUsageText; }
const char* GetMissingCommandLineValueText() { return kMissingValueText; }

void ShowCommandLineMessage(const char* text) {
  const CString caption = OvSystemInfo::GetApplicationName();
  OvMessageBox(nullptr, text, caption, MB_OK);
}

OzmiraCommandLineInfo::OzmiraCommandLineInfo() = default;
OzmiraCommandLineInfo::~OzmiraCommandLineInfo() = default;

bool OzmiraCommandLineInfo::IsKnownSwitch(const char* name) {
  if (name == nullptr) return false;
  if (std::strcmp(name, "?") == 0) return true;
  static const char* const kNames[] = {"Y",           "t",          "hide",     "a",         "o",
                                       "r",           "i",          "u",        "p",         "po",
                                       "n",           "register",   "unregister", "regserver", "unregserver",
                                       "embedding",   "automation"};
  for (const char* known : kNames) {
    if (EqualsNoCase(name, known)) return true;
  }
  return false;
}

void OzmiraCommandLineInfo::ShowMessage(const char* text) const {
  if (!m_quiet) ShowCommandLineMessage(text);
}

void OzmiraCommandLineInfo::ParseParam(const char* param, BOOL isSwitch, BOOL isLast) {
  if (param == nullptr) param = "";
  CString whole;
  if (isSwitch && !IsKnownSwitch(param)) {
    const bool slashToken = m_strToken.GetLength() > 0 && m_strToken[0] == '/';
    if (slashToken && (m_pending != PendingNone || LooksLikePath(m_strToken, param))) {
      // A path (the value of a switch, or a file to open): hand it on whole.
      whole = m_strToken;
      param = whole;
      isSwitch = FALSE;
    } else if (m_pending == PendingNone && !IsClassLibraryFlag(param)) {
      // Ignoring it would run something other than what was asked.
      m_unknownSwitches.push_back(m_strToken.IsEmpty() ? CString("/") + param : m_strToken);
      if (isLast) CCommandLineInfo::ParseLast(TRUE);
      return;
    }
  }
  ParseOwnParam(param, isSwitch != FALSE, isLast);
  if (isLast && m_pending != PendingNone) m_valueLeftPending = true;
}

void OzmiraCommandLineInfo::ParseOwnParam(const char* param, bool isSwitch, BOOL isLast) {
  if (m_pending == PendingNone) {
    if (std::strcmp(param, "?") == 0) {
      m_usageShown = true;
      if (!m_quiet) {
        // The usage goes to standard output in every run; a screen also
        // shows it in its box.
        std::fputs(kUsageText, stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
        if (!IsHeadlessRun()) ShowCommandLineMessage(kUsageText);
      }
    } else if (EqualsNoCase(param, "Y")) {
      m_overwrite = true;
    } else if (EqualsNoCase(param, "t")) {
      m_tabSeparated = true;
    } else if (EqualsNoCase(param, "hide")) {
      m_hide = true;
    } else if (EqualsNoCase(param, "a")) {
      m_pending = PendingTemplate;
    } else if (!isSwitch) {
      // The class library keeps the first file name (and the printer of
      // print-to); a further word would be dropped without a word.
      if (!m_strFileName.IsEmpty() && m_nShellCommand != FilePrintTo) m_strayWords.emplace_back(param);
      CCommandLineInfo::ParseParam(param, FALSE, isLast);
      return;
    } else if (EqualsNoCase(param, "o")) {
      m_pending = PendingOutputFile;
    } else if (EqualsNoCase(param, "r")) {
      m_pending = PendingReportFile;
    } else if (EqualsNoCase(param, "i")) {
      m_pending = PendingInputFile;
    } else if (EqualsNoCase(param, "u")) {
      m_pending = PendingProject;
    } else if (EqualsNoCase(param, "p")) {
      m_pending = PendingPredictionSet;
    } else if (EqualsNoCase(param, "po")) {
      m_pending = PendingPredictionSet;
      m_onlyActive = true;
    } else if (EqualsNoCase(param, "n")) {
      m_pending = PendingApplicationName;
    } else {
      CCommandLineInfo::ParseParam(param, TRUE, isLast);
      return;
    }
    // The class library finishes its record on the last token whoever took it.
    if (isLast) CCommandLineInfo::ParseLast(TRUE);
    return;
  }
  if (isSwitch) {
    ++m_missingValues;
    ShowMessage(kMissingValueText);
    if (isLast) CCommandLineInfo::ParseLast(TRUE);
    return;
  }
  switch (m_pending) {
    case PendingInputFile: m_inputFile = param; break;
    case PendingOutputFile: m_outputFile = param; break;
    case PendingReportFile: m_reportFile = param; break;
    case PendingTemplate: m_template = param; break;
    case PendingProject: m_project = param; break;
    case PendingPredictionSet: m_predictionSet = param; break;
    case PendingApplicationName: m_applicationName = param; break;
    default: break;
  }
  m_pending = PendingNone;
  if (isLast) CCommandLineInfo::ParseLast(TRUE);
}

CString OzmiraCommandLineInfo::GetRefusal() const {
  if (!m_unknownSwitches.empty())
    return RefusalText("The switch %s is not known; /? shows the usage.", m_unknownSwitches.front());
  CString stray = m_strayWords.empty() ? CString() : m_strayWords.front();
  // A file to open beside "/i" or "/u" would be opened instead of (or on
  // top of) the unattended run's project.
  if (stray.IsEmpty() && !m_strFileName.IsEmpty() && (!m_inputFile.IsEmpty() || !m_project.IsEmpty()))
    stray = m_strFileName;
  if (!stray.IsEmpty()) return RefusalText("The word %s on the command line belongs to no switch; /? shows the usage.", stray);
  // Start-up creates the project of "/i" and would drop "/u" and its
  // prediction sets without a word; a prediction set needs a project.
  if (!m_inputFile.IsEmpty() && !m_project.IsEmpty())
    return "The switches /i and /u cannot be used together; /? shows the usage.";
  if (!m_predictionSet.IsEmpty() && m_project.IsEmpty())
    return RefusalText("The switch %s needs a project to open with /u; /? shows the usage.", m_onlyActive ? "/po" : "/p");
  return CString();
}
