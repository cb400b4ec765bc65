/*
 * Implements the application object, whose largest part is a profile store with two back ends.
 * While m_pszRegistryKey is empty, reads and writes go to an INI file; once SetRegistryKey has
 * stored a key, the same calls work on registry keys below HKEY_CURRENT_USER, so it belongs before
 * the first profile access. Readers open a section without creating it, writers go through
 * GetSectionKey, which does create it. Document and recent-file calls are forwarded to two owned
 * helpers that may be null. At start-up ParseCommandLine fills a CCommandLineInfo from the process
 * arguments and ProcessShellCommand then acts on it.
 */
#include "platform/window/CWinApp.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/classlib/AppModule.h"
#include "platform/win/PrivateProfile.h"
#include "platform/window/CCommandLineInfo.h"
#include "platform/window/CDocTemplate.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CRecentFileList.h"
#include "platform/window/CWnd.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

namespace {
// The constructor sets this and the destructor clears it; AfxGetApp and AfxGetMainWnd read it and
// give null outside that span.
CWinApp* g_currentApp = nullptr;
std::vector<std::string> g_arguments;
// Kept apart from the vector so that an empty list handed in by the program still counts as set.
bool g_argumentsSet = false;

// Returns the list from AfxSetCommandLine if there is one, else splits /proc/self/cmdline, where a
// zero byte ends each argument. For the 7 bytes "app\0-x\0" the zeros at 3 and 6 give "app" and
// "-x", and start reaches 7, which ends the loop. An empty argument between two zeros is kept as
// an empty token.
std::vector<std::string> ProcessArguments() {
  if (g_argumentsSet) return g_arguments;
  std::vector<std::string> arguments;
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t start = 0;
  while (start < all.size()) {
    const std::size_t zero = all.find('\0', start);
    arguments.push_back(all.substr(start, zero == std::string::npos ? std::string::npos : zero - start));
    // A last argument without its closing zero was taken whole above; going on would wrap start
    // round to 0 and loop for ever.
    if (zero == std::string::npos) break;
    start = zero + 1;
  }
  return arguments;
}

// Binary values in the INI file: two letters per byte, 'A' + low nibble
// then 'A' + high nibble.
std::string EncodeBinary(const BYTE* data, UINT bytes) {
  // Byte 0x3C becomes "MD": the low nibble 12 gives 'M', the high nibble 3 gives 'D'.
  std::string text;
  for (UINT i = 0; i < bytes; ++i) {
    text += static_cast<char>('A' + (data[i] & 0x0F));
    text += static_cast<char>('A' + ((data[i] >> 4) & 0x0F));
  }
  return text;
}

// The inverse of EncodeBinary: "MD" gives 12 | (3 << 4) = 0x3C. An odd length or a letter outside
// 'A' to 'P' fails, and data may then hold the bytes decoded so far. Empty text is a valid value
// of no bytes.
bool DecodeBinary(const std::string& text, std::string& data) {
  if (text.size() % 2 != 0) return false;
  data.clear();
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int low = text[i] - 'A', high = text[i + 1] - 'A';
    if (low < 0 || low > 15 || high < 0 || high > 15) return false;
    data += static_cast<char>(low | (high << 4));
  }
  return true;
}

// Opens section below the application's key without creating anything:
// reads leave the store as it is.
HKEY OpenSectionForReading(CWinApp& app, LPCTSTR section) {
  if (section == nullptr) return nullptr;
  // The whole path is opened in one step, so a missing level anywhere in it looks the same as a
  // missing section: null.
  CString path = "Software\\" + app.m_pszRegistryKey + "\\" + app.m_pszProfileName + "\\" + section;
  HKEY key = nullptr;
  return RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) == ERROR_SUCCESS ? key : nullptr;
}

// The raw value and its type, or false.
bool QueryProfileValue(CWinApp& app, LPCTSTR section, LPCTSTR entry, DWORD& type, std::string& data) {
  HKEY key = OpenSectionForReading(app, section);
  if (key == nullptr) return false;
  // The first query asks only for the size, the second fetches the bytes into a buffer of that
  // size.
  DWORD size = 0;
  bool found = RegQueryValueEx(key, entry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
  if (found) {
    data.assign(size, '\0');
    found = RegQueryValueEx(key, entry, nullptr, &type, reinterpret_cast<LPBYTE>(data.data()), &size) ==
            ERROR_SUCCESS;
    // The second query may report fewer bytes than the first; data must end where the value does,
    // since callers check its length.
    data.resize(size);
  }
  RegCloseKey(key);
  return found;
}

// Creates the section when needed, writes one value and closes the key again on success and
// failure alike.
BOOL SetProfileValue(CWinApp& app, LPCTSTR section, LPCTSTR entry, DWORD type, const void* data, DWORD size) {
  HKEY key = app.GetSectionKey(section);
  if (key == nullptr) return FALSE;
  const LONG result = RegSetValueEx(key, entry, 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? TRUE : FALSE;
}
}  // namespace

CWinApp::CWinApp(LPCTSTR appName) : m_pszAppName(appName) { g_currentApp = this; }

// Frees the helpers without saving; the recent-file list reaches the profile only through
// SaveStdProfileSettings, which ExitInstance calls.
CWinApp::~CWinApp() {
  delete m_pDocManager;
  delete m_pRecentFileList;
  // An application object constructed later may have taken the place already and must keep it.
  if (g_currentApp == this) g_currentApp = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() {
  SaveStdProfileSettings();
  return 0;
}

BOOL CWinApp::OnIdle(LONG count) {
  // The work is done on the first pass of an idle period only, and FALSE says that no further pass
  // is wanted.
  if (count != 0 || m_pMainWnd == nullptr || m_pMainWnd->m_hWnd == nullptr) return FALSE;
  m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  // Handlers run by the first message can destroy the window, which leaves its handle null.
  if (m_pMainWnd->m_hWnd != nullptr) m_pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  return FALSE;
}

// ------------------------------------------------------------- profile

void CWinApp::SetRegistryKey(LPCTSTR key) {
  m_pszRegistryKey = key != nullptr ? key : "";
  m_pszProfileName = m_pszAppName.IsEmpty() ? OvGetAppName() : m_pszAppName;
}

void CWinApp::SetRegistryKey(UINT idKey) {
  CString key;
  key.LoadString(idKey);
  SetRegistryKey(key);
}

// Picks the INI path: the profile name, else the application's name with ".ini". A name with a
// slash or backslash is used as it stands; any other is put in the folder of the HKEY_CURRENT_USER
// store file. If that path has no slash, rfind gives npos, npos + 1 wraps to 0 and the folder is
// empty.
CString CWinApp::ProfileFile() const {
  CString name = m_pszProfileName;
  if (name.IsEmpty()) name = (m_pszAppName.IsEmpty() ? OvGetAppName() : m_pszAppName) + ".ini";
  if (name.Find('/') >= 0 || name.Find('\\') >= 0) return name;
  const std::string folder = OvRegistryStore::FilePath(HKEY_CURRENT_USER);
  return CString(folder.substr(0, folder.rfind('/') + 1).c_str()) + name;
}

// Walks down level by level, creating what is missing, and closes the handles of the levels above.
// Only the last handle leaves the method; a failure on the way gives null with nothing left open.
HKEY CWinApp::GetAppRegistryKey() {
  if (m_pszRegistryKey.IsEmpty()) return nullptr;
  HKEY software = nullptr, company = nullptr, app = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_ALL_ACCESS, &software) != ERROR_SUCCESS &&
      RegCreateKeyEx(HKEY_CURRENT_USER, "Software", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                     &software, nullptr) != ERROR_SUCCESS)
    return nullptr;
  if (RegCreateKeyEx(software, m_pszRegistryKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                     &company, nullptr) == ERROR_SUCCESS) {
    if (RegCreateKeyEx(company, m_pszProfileName, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &app,
                       nullptr) != ERROR_SUCCESS)
      app = nullptr;
    RegCloseKey(company);
  }
  RegCloseKey(software);
  return app;
}

HKEY CWinApp::GetSectionKey(LPCTSTR section) {
  if (section == nullptr) return nullptr;
  HKEY app = GetAppRegistryKey();
  if (app == nullptr) return nullptr;
  HKEY key = nullptr;
  if (RegCreateKeyEx(app, section, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    key = nullptr;
  // The section's handle does not depend on its parent's, so the parent can be closed before the
  // caller uses it.
  RegCloseKey(app);
  return key;
}

UINT CWinApp::GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue) {
  if (section == nullptr || entry == nullptr) return static_cast<UINT>(defaultValue);
  if (!m_pszRegistryKey.IsEmpty()) {
    DWORD type = REG_NONE;
    std::string data;
    // A missing value, another type or a length other than 4 gives the default, so the copy below
    // always has its 4 bytes.
    if (!QueryProfileValue(*this, section, entry, type, data) || type != REG_DWORD || data.size() != 4)
      return static_cast<UINT>(defaultValue);
    DWORD value = 0;
    std::memcpy(&value, data.data(), 4);
    return value;
  }
  std::string text;
  if (!GetPrivateProfileValue(section, entry, text, ProfileFile())) return static_cast<UINT>(defaultValue);
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // strtol stops at the first character that is no digit: "12abc" gives 12, while "abc" leaves end
  // at the start and gives the default.
  return end == text.c_str() ? static_cast<UINT>(defaultValue) : static_cast<UINT>(value);
}

CString CWinApp::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue) {
  const CString fallback(defaultValue != nullptr ? defaultValue : "");
  if (section == nullptr || entry == nullptr) return fallback;
  if (!m_pszRegistryKey.IsEmpty()) {
    DWORD type = REG_NONE;
    std::string data;
    if (!QueryProfileValue(*this, section, entry, type, data) || type != REG_SZ) return fallback;
    // The stored text normally carries its closing zero; cutting at the first one, or taking all
    // when there is none, keeps it out of the result.
    return CString(data.substr(0, data.find('\0')).c_str());
  }
  std::string text;
  return GetPrivateProfileValue(section, entry, text, ProfileFile()) ? CString(text.c_str()) : fallback;
}

BOOL CWinApp::GetProfileBinary(LPCTSTR section, LPCTSTR entry, LPBYTE* data, UINT* bytes) {
  if (data == nullptr || bytes == nullptr) return FALSE;
  *data = nullptr;
  *bytes = 0;
  if (section == nullptr || entry == nullptr) return FALSE;
  std::string value;
  if (!m_pszRegistryKey.IsEmpty()) {
    DWORD type = REG_NONE;
    if (!QueryProfileValue(*this, section, entry, type, value) || type != REG_BINARY) return FALSE;
  } else {
    std::string text;
    if (!GetPrivateProfileValue(section, entry, text, ProfileFile()) || !DecodeBinary(text, value)) return FALSE;
  }
  *data = new BYTE[value.empty() ? 1 : value.size()];
  // An empty value still gets a one-byte block, so success always hands back a pointer to delete,
  // with a length of 0.
  if (!value.empty()) std::memcpy(*data, value.data(), value.size());
  *bytes = static_cast<UINT>(value.size());
  return TRUE;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value) {
  if (section == nullptr || entry == nullptr) return FALSE;
  if (!m_pszRegistryKey.IsEmpty()) {
    const DWORD stored = static_cast<DWORD>(value);
    return SetProfileValue(*this, section, entry, REG_DWORD, &stored, 4);
  }
  return WritePrivateProfileString(section, entry, std::to_string(value).c_str(), ProfileFile());
}

BOOL CWinApp::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value) {
  if (section == nullptr) return FALSE;
  if (!m_pszRegistryKey.IsEmpty()) {
    if (entry == nullptr) {
      HKEY app = GetAppRegistryKey();
      if (app == nullptr) return FALSE;
      const LONG result = RegDeleteTree(app, section);
      RegCloseKey(app);
      // A section that was not there counts as deleted.
      return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND ? TRUE : FALSE;
    }
    if (value == nullptr) {
      // Probes without creating, because GetSectionKey alone would make an empty section just to
      // delete from it. The probe's handle is for reading only, hence the second open.
      HKEY key = OpenSectionForReading(*this, section);
      if (key == nullptr) return TRUE;  // nothing to delete
      RegCloseKey(key);
      key = GetSectionKey(section);
      if (key == nullptr) return FALSE;
      const LONG result = RegDeleteValue(key, entry);
      RegCloseKey(key);
      return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND ? TRUE : FALSE;
    }
    // The closing zero is stored too: "abc" takes 4 bytes.
    return SetProfileValue(*this, section, entry, REG_SZ, value, static_cast<DWORD>(std::strlen(value) + 1));
  }
  return WritePrivateProfileString(section, entry, value, ProfileFile());
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR section, LPCTSTR entry, LPBYTE data, UINT bytes) {
  // Null data is accepted only together with a length of 0, which stores an empty value.
  if (section == nullptr || entry == nullptr || (data == nullptr && bytes != 0)) return FALSE;
  if (!m_pszRegistryKey.IsEmpty()) return SetProfileValue(*this, section, entry, REG_BINARY, data, bytes);
  return WritePrivateProfileString(section, entry, EncodeBinary(data, bytes).c_str(), ProfileFile());
}

LONG CWinApp::DelRegTree(HKEY parent, const CString& keyName) { return RegDeleteTree(parent, keyName); }

// ------------------------------------------------------------ documents

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate) {
  // The manager is made with the first template; until then the document methods here find null
  // and answer as if there were no documents.
  if (m_pDocManager == nullptr) m_pDocManager = new CDocManager;
  m_pDocManager->AddDocTemplate(docTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const {
  return m_pDocManager != nullptr ? m_pDocManager->GetFirstDocTemplatePosition() : nullptr;
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& position) const {
  if (m_pDocManager == nullptr) {
    position = nullptr;
    return nullptr;
  }
  return m_pDocManager->GetNextDocTemplate(position);
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR path) {
  return m_pDocManager != nullptr ? m_pDocManager->OpenDocumentFile(path) : nullptr;
}

void CWinApp::AddToRecentFileList(LPCTSTR path) {
  if (m_pRecentFileList != nullptr) m_pRecentFileList->Add(path);
}

void CWinApp::LoadStdProfileSettings(UINT maxRecent) {
  delete m_pRecentFileList;
  // Cleared at once, because a maxRecent of 0 returns before a new list is made and would
  // otherwise leave a pointer to the freed one.
  m_pRecentFileList = nullptr;
  if (maxRecent == 0) return;
  m_pRecentFileList = new CRecentFileList(0, "Recent File List", "File%d", static_cast<int>(maxRecent));
  m_pRecentFileList->ReadList();
}

void CWinApp::SaveStdProfileSettings() {
  if (m_pRecentFileList != nullptr) m_pRecentFileList->WriteList();
}

void CWinApp::OnFileNew() {
  if (m_pDocManager != nullptr) m_pDocManager->OnFileNew();
}

// Without a manager there is nothing to save, so TRUE lets the closing go on.
BOOL CWinApp::SaveAllModified() { return m_pDocManager != nullptr ? m_pDocManager->SaveAllModified() : TRUE; }

void CWinApp::CloseAllDocuments(BOOL endSession) {
  if (m_pDocManager != nullptr) m_pDocManager->CloseAllDocuments(endSession);
}

// ------------------------------------------------------------- start-up

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
  const std::vector<std::string> arguments = ProcessArguments();
  // Starts at 1 to pass over the program's name. A switch loses its first character: "-x" arrives
  // as "x" with TRUE, and the last token is marked as such.
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& token = arguments[i];
    const bool isSwitch = !token.empty() && (token[0] == '/' || token[0] == '-');
    info.m_strToken = token.c_str();
    info.ParseParam(token.c_str() + (isSwitch ? 1 : 0), isSwitch ? TRUE : FALSE,
                    i + 1 == arguments.size() ? TRUE : FALSE);
  }
  info.m_strToken.Empty();
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
  switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
      // Through the command map, so that a program's own File New runs.
      if (!OnCmdMsg(ID_FILE_NEW, static_cast<int>(CN_COMMAND), nullptr, nullptr)) OnFileNew();
      // Success is judged by the main window, whichever handler made the document.
      return m_pMainWnd != nullptr ? TRUE : FALSE;
    // The print commands do no more here than open the file; printing is left to the caller.
    case CCommandLineInfo::FileOpen:
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
      return OpenDocumentFile(info.m_strFileName) != nullptr ? TRUE : FALSE;
    case CCommandLineInfo::AppRegister:
    case CCommandLineInfo::AppUnregister:
      return FALSE;
    case CCommandLineInfo::FileDDE:
    case CCommandLineInfo::FileNothing:
    default:
      return TRUE;
  }
}

HICON CWinApp::LoadIcon(UINT id) const { return ::LoadIcon(nullptr, MAKEINTRESOURCE(id)); }
HICON CWinApp::LoadIcon(LPCTSTR name) const { return ::LoadIcon(nullptr, name); }
HCURSOR CWinApp::LoadCursor(UINT id) const { return ::LoadCursor(nullptr, MAKEINTRESOURCE(id)); }

CWinApp* AfxGetApp() { return g_currentApp; }

CWnd* AfxGetMainWnd() { return g_currentApp ? g_currentApp->m_pMainWnd : nullptr; }

// Has to run before ParseCommandLine, which takes its tokens at the moment of the call.
void AfxSetCommandLine(const std::vector<std::string>& arguments) {
  g_arguments = arguments;
  g_argumentsSet = true;
}
