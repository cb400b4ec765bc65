#include "reportgen/GenerateReportUtilities.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/html/HtmlAddress.h"
#include "platform/win/FileUrl.h"
#include "platform/html/HtmlDocument.h"
#include "platform/html/LibxmlHtmlDocument.h"
#include "platform/win/HtmlResources.h"
#include "platform/win/MessageBox.h"
#include "reportgen/GenerateReportHelper.h"
#include "reportgen/HtmlHelpers.h"
#include "reportgen/PlaceholderUtilities.h"
#include "reportgen/ReportPaths.h"
#include "reportgen/ReportProfile.h"
#include "reportgen/TextFile.h"
#include "streams/compound/SaveTemporary.h"
#include "utilities/Exception.h"
#include "utilities/files/OvPath.h"
#include "utilities/files/TemporaryFolder.h"

namespace {



// The absolute address of a picture: its "src" resolved against the page's
// address; empty when it cannot be resolved.
std::string AbsoluteImageAddress(const std::string& src, const std::string& documentUrl) {
  if (src.empty()) return "";
  if (!HtmlAddressScheme(src).empty()) return src;
  if (src[0] == '/') {
    // The report's helper names a picture by its path; a page that has
    // been through an HTML writer (the page read back from the screen)
    // names it by the path's escaped form, whose escapes stay as they are.
    struct stat st {};
    const std::string path = HtmlRemoveDotSegments(src);
    return "file://" + (::stat(path.c_str(), &st) == 0 ? HtmlPercentEncodePath(path)
                                                        : OvPercentEncode(path, "-._~/!$&'()*+,;=:@%"));
  }
  // A page shown from its path (a stored report unpacked, a template's
  // copy) names its pictures relative to its own folder, as one read from
  // a file address does.
  std::string base;
  if (documentUrl.rfind("file://", 0) == 0)
    base = documentUrl.substr(7);
  else if (!documentUrl.empty() && documentUrl[0] == '/')
    base = HtmlPercentEncodePath(documentUrl);
  else
    return "";
  const std::size_t slash = base.rfind('/');
  return "file://" + HtmlRemoveDotSegments(base.substr(0, slash + 1) + src);
}

CString LocalImagePath(const std::string& address) { return HtmlHelpers::FileURLToPath(address.c_str()); }

// Where a picture of a page comes from: its "src", its absolute address
// (the "src" itself when it cannot be resolved), that address as a local
// path and the folder of that path.
struct ImageSource {
  std::string src, address;
  CString local, folder;
};

std::vector<HtmlElementPtr> ImagesOf(HtmlDocument* document) {
  std::vector<HtmlElementPtr> images;
  const auto collection = document ? document->Images() : nullptr;
  for (long i = 0, n = collection ? collection->Length() : 0; i < n; ++i)
    if (HtmlElementPtr image = collection->Item(i)) images.push_back(image);
  return images;
}

std::string AttributeText(const HtmlElementPtr& element, const wchar_t* name) {
  std::wstring value;
  return element->GetAttribute(name, value) ? HtmlUtf8FromWide(value) : std::string();
}

ImageSource SourceOf(const HtmlElementPtr& image, const std::string& documentUrl) {
  ImageSource source;
  source.src = AttributeText(image, L"src");
  source.address = AbsoluteImageAddress(source.src, documentUrl);
  if (source.address.empty()) source.address = source.src;
  source.local = LocalImagePath(source.address);
  source.folder = ReportPaths::GetParentFolder(source.local);
  return source;
}

// A folder made private to the user: created with mode 0700, and refused
// when what stands there is a link or belongs to someone else.
bool MakePrivateFolder(const std::string& path) {
  const int made = ::mkdir(path.c_str(), 0700) == 0 ? 0 : errno;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    // Not there: why the making failed (a full disk), not that it is missing.
    if (made != 0 && made != EEXIST) errno = made;
    return false;
  }
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

// The folders of this process below the report generator's shared
// temporary folders, one for each shared one (the temporary folder can
// change while the program runs): temporary folders whose names start with
// the process id, held by a lock on a file inside for the process's life,
// and removed at exit. Folders whose owner has gone (its lock free, or,
// before the lock was taken, its process gone) are removed when a new one
// is made beside them, so that a crashed run leaves nothing for long.
class ReportProcessFolders {
public:
  static ReportProcessFolders& Get() {
    // Never destroyed: the exit handler below still needs it.
    static ReportProcessFolders* folders = [] {
      auto* made = new ReportProcessFolders;
      std::atexit([] { Get().RemoveAll(); });
      return made;
    }();
    return *folders;
  }

  // This process's folder below shared; empty when it cannot be made.
  std::string Below(const std::string& shared) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const pid_t self = ::getpid();
    for (const Owned& owned : m_owned)
      if (owned.shared == shared && owned.pid == self && ReportFolderStillOurs(owned.folder->Path()))
        return owned.folder->Path();
    SweepDeadOwners(shared);
    auto folder = std::make_unique<TemporaryFolder>(shared, std::to_string(self) + "-");
    if (!folder->IsMade()) {
      errno = folder->Error();
      return std::string();
    }
    const int fd = ::open((folder->Path() + "/.owner").c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 || ::flock(fd, LOCK_SH | LOCK_NB) != 0) {
      // The caller is told why (a full disk), not what removing the
      // folder again met on its way.
      const int error = errno;
      if (fd >= 0) ::close(fd);
      folder.reset();
      errno = error;
      return std::string();
    }
    const std::string path = folder->Path();
    m_owned.push_back(Owned{shared, std::move(folder), fd, self});
    return path;
  }

  void RemoveAll() {
    std::lock_guard<std::mutex> lock(m_mutex);
    const pid_t self = ::getpid();
    for (Owned& owned : m_owned) {
      // A child made by fork shares the parent's folders: only the process
      // that made one removes it.
      if (owned.pid != self) {
        (void)owned.folder.release();
        continue;
      }
      ::close(owned.fd);
      owned.folder.reset();
    }
    m_owned.clear();
  }

private:
  struct Owned {
    std::string shared;
    std::unique_ptr<TemporaryFolder> folder;
    int fd = -1;
    pid_t pid = 0;
  };

  static bool ReportFolderStillOurs(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
  }

  // The process id a folder's name starts with ("<pid>-" and the six
  // letters of a temporary folder); 0 when it has none.
  static pid_t OwnerOfName(const std::string& name) {
    const std::size_t dash = name.find('-');
    if (dash == 0 || dash == std::string::npos || name.size() != dash + 7) return 0;
    pid_t pid = 0;
    for (std::size_t i = 0; i < dash; ++i) {
      if (name[i] < '0' || name[i] > '9' || pid > 100000000) return 0;
      pid = pid * 10 + (name[i] - '0');
    }
    return pid;
  }

  static bool OwnerHasGone(const std::filesystem::path& folder, pid_t pid) {
    const int fd = ::open((folder / ".owner").c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      // Made but not yet locked, or never locked: its process tells.
      return errno == ENOENT && ::kill(pid, 0) != 0 && errno == ESRCH;
    }
    // The owner holds a shared lock while it lives.
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
  }

  void SweepDeadOwners(const std::string& shared) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(shared, ec)) {
      const std::string name = entry.path().filename().string();
      const pid_t pid = OwnerOfName(name);
      if (pid == 0 || entry.is_symlink(ec) || !entry.is_directory(ec)) continue;
      bool ours = false;
      for (const Owned& owned : m_owned) ours = ours || (owned.folder && owned.folder->Path() == entry.path().string());
      if (ours || !ReportFolderStillOurs(entry.path().string()) || !OwnerHasGone(entry.path(), pid)) continue;
      std::error_code ignored;
      std::filesystem::remove_all(entry.path(), ignored);
    }
  }

  std::mutex m_mutex;
  std::vector<Owned> m_owned;
};

std::string FolderWithSlash(const CString& folder) {
  std::string text = folder.GetString();
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

// Loads source into a browser of its own and gives its document; throws the
// loading errors.
std::unique_ptr<ReportBrowser> LoadIntoHiddenBrowser(const char* source) {
  std::unique_ptr<ReportBrowser> browser = GenerateReportUtilities::GetBrowser();
  if (!browser) throw Exception(CString("Could not create a web browser instance."));
  if (!browser->Navigate(GenerateReportUtilities::MakeDocumentURL(source))) {
    if (!browser->LoadFailure().IsEmpty())
      throw Exception(CString("Could not load the file."), Exception(browser->LoadFailure()));
    throw Exception(CString("Could not load the file."));
  }
  GenerateReportUtilities::WaitWhileLoadingDocument(browser.get());
  HtmlDocument* document = nullptr;
  if (GenerateReportUtilities::GetDocument(browser.get(), &document) < 0)
    throw Exception(CString("Could not get document."));
  return browser;
}

// Throws ReportNotFilled when placeholders are left unfilled: a page
// filled in part would be written as a whole report.
void FillHiddenDocument(HtmlDocument* document, GenerateReportHelper* helper) {
  long filled = HtmlResult::Ok;
  if (helper && helper->OnStartUpdate()) {
    // The host ends its generation also when a placeholder's failure ends it.
    struct EndUpdate {
      GenerateReportHelper* helper;
      ~EndUpdate() { helper->OnEndUpdate(); }
    } end{helper};
    filled = PlaceholderUtilities::UpdateAllPlaceholders(document, helper, true, false);
  } else {
    // The host declined: only the built-in placeholders get contents.
    GenerateReportHelper plain;
    filled = PlaceholderUtilities::UpdateAllPlaceholders(document, &plain, true, false);
  }
  if (filled == PlaceholderUtilities::kUpdateUnfinished)
    throw ReportNotFilled(PlaceholderUtilities::UnfinishedUpdateReason());
}

CString FilesDirOf(GenerateReportHelper* helper) {
  if (helper) return helper->GetFilesDir();
  return CString();
}

// What the file holds is on the disk before a name points at it. False
// with errno set; the caller tells of the file it is for.
bool SyncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  errno = error;
  return synced;
}

// The picture at from in folder, under its own name when nothing there
// has it, else under a numbered one (as MakeUniqueFileName numbers): a
// file of the folder is never written over, but one that holds the same
// bytes already is taken as it is (reused), so that saving a report again
// keeps its pictures' names. made receives the path. False, with nothing
// left, when the copy cannot be written.
bool CopyUnderNewName(const CString& from, const std::string& folder, std::string& made, bool& reused) {
  std::ifstream in(from.GetString(), std::ios::binary);
  if (!in) return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const CString name = ReportPaths::GetFileNamePart(from);
  const CString title = ReportPaths::GetFileTitlePart(name), extension = ReportPaths::GetFileExtension(name);
  for (int n = 1; n <= 999; ++n) {
    std::string candidate = folder + "/" + name.GetString();
    if (n > 1)
      candidate = folder + "/" + title.GetString() + std::to_string(n) +
                  (extension.IsEmpty() ? std::string() : "." + std::string(extension.GetString()));
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno != EEXIST) return false;
      struct stat st {};
      if (::lstat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
          static_cast<std::size_t>(st.st_size) == bytes.size()) {
        std::ifstream there(candidate, std::ios::binary);
        if (std::string((std::istreambuf_iterator<char>(there)), std::istreambuf_iterator<char>()) == bytes) {
          made = candidate;
          reused = true;
          return true;
        }
      }
      continue;
    }
    FILE* out = ::fdopen(fd, "wb");
    bool written = out != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() &&
                   std::fflush(out) == 0 && ::fsync(fd) == 0;
    const int error = errno;
    written = (out != nullptr ? std::fclose(out) : ::close(fd)) == 0 && written;
    if (!written) {
      ::unlink(candidate.c_str());
      errno = error;
      return false;
    }
    made = candidate;
    reused = false;
    return true;
  }
  errno = EEXIST;
  return false;
}

// What one report write made on its way, removed unless it is kept: the
// new pictures, the page written beside the target, the pictures folder
// when the write made it.
struct ReportPageWrite {
  std::string imagesFolder, page;
  std::vector<std::string> pictures;
  bool madeFolder = false;
  ~ReportPageWrite() {
    if (!page.empty()) ::unlink(page.c_str());
    for (const std::string& picture : pictures) ::unlink(picture.c_str());
    if (madeFolder && !imagesFolder.empty()) ::rmdir(imagesFolder.c_str());
  }
  void Keep() {
    page.clear();
    pictures.clear();
    madeFolder = false;
  }
};

}  // namespace

OV_DEFINE_EXCEPTION(ReportNotFilled)

// ---- ReportBrowser ------------------------------------------------------------

ReportBrowser::ReportBrowser() = default;
ReportBrowser::~ReportBrowser() = default;

bool ReportBrowser::Navigate(const CString& url) {
  const std::string address = url.GetString();
  m_failure = CString();
  std::string error;
  std::unique_ptr<HtmlDocument> document;
  std::string location;
  if (address == "about:blank") {
    document = CreateBlankHtmlDocument();
    location = address;
  } else if (address.rfind("res:", 0) == 0) {
    // "res://module/id" or "res:id": the number at the end names the resource.
    const std::size_t slash = address.find_last_of("/:");
    const unsigned id = unsigned(std::strtoul(address.c_str() + slash + 1, nullptr, 10));
    const void* data = nullptr;
    std::size_t size = 0;
    if (id == 0 || !OvFindHtmlResource(id, data, size)) return false;
    document = ParseHtmlDocument(std::string(static_cast<const char*>(data), size), &error);
    location = address;
  } else {
    std::string path;
    if (address.rfind("file:", 0) == 0) {
      path = HtmlHelpers::FileURLToPath(address.c_str()).GetString();
    } else if (HtmlAddressScheme(address).empty()) {
      path = address;
      for (char& c : path)
        if (c == '\\') c = '/';
    } else {
      return false;  // nothing is fetched from anywhere else
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    document = ParseHtmlDocument(bytes, &error);
    const CString absolute = OvGetCanonicalPath(path.c_str());
    location = "file://" + HtmlPercentEncodePath(absolute.IsEmpty() ? path : std::string(absolute.GetString()));
  }
  if (!document) {
    m_failure = error.c_str();
    return false;
  }
  m_document = std::move(document);
  m_url = location.c_str();
  return true;
}

// ---- folders and defaults -------------------------------------------------

namespace GenerateReportUtilities {

CString GetAppDataDir() {
  std::string base;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
    base = data;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.local/share";
  } else {
    throw std::runtime_error("Could not get application path.");
  }
  const ReportProfile& profile = ReportProfile::Get();
  const CString folder = ReportPaths::CombinePath(
      ReportPaths::CombinePath(ReportPaths::CombinePath(base.c_str(), profile.RegistryKey()), profile.ProfileName()), "Report generator");
  ReportPaths::CreateFolderPath(folder);
  return CString(FolderWithSlash(folder).c_str());
}

CString GetTempFilesFolder() {
  const ReportProfile& profile = ReportProfile::Get();
  std::string folder = OvGetTempFolder().GetString();
  for (const CString& part : {profile.RegistryKey(), profile.ProfileName(), CString("Report generator")}) {
    folder = ReportPaths::CombinePath(folder.c_str(), part).GetString();
    if (!MakePrivateFolder(folder)) throw std::runtime_error("Could not get system temp path.");
  }
  // Pages are unpacked there under the project's name: two instances of the
  // program with projects of one name would read or delete each other's,
  // so each process has its own folder below the shared one.
  const std::string own = ReportProcessFolders::Get().Below(folder);
  if (own.empty()) throw std::runtime_error("Could not get system temp path.");
  return CString(FolderWithSlash(CString(own.c_str())).c_str());
}

CString ReserveTempFile(const char* name) {
  CString folder;
  try {
    folder = GetTempFilesFolder();
  } catch (const std::exception&) {
    return CString();
  }
  for (int attempt = 0; attempt < 8; ++attempt) {
    const CString path = ReportPaths::MakeUniqueFileName(ReportPaths::CombinePath(folder, name));
    if (path.IsEmpty()) return CString();
    const int fd = ::open(path.GetString(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    if (errno != EEXIST) return CString();
  }
  return CString();
}

CString GetCustomCssFilePath() { return GetAppDataDir() + CString("default.css"); }

CString ReadDefault(unsigned int resourceId, const char* path) {
  if (path && *path && ReportPaths::FileExists(path)) {
    CTextFileRead file(path);
    CString text;
    if (file.IsOpen() && file.Read(text, "\r\n")) return text;
  }
  const void* data = nullptr;
  std::size_t size = 0;
  if (!OvFindHtmlResource(resourceId, data, size)) return CString();
  return CString(std::string(static_cast<const char*>(data), size).c_str());
}

CString GetResourceModulePath() {
  char buffer[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return CString();
  buffer[n] = 0;
  return CString(buffer);
}

// ---- the hidden browser ---------------------------------------------------

std::unique_ptr<ReportBrowser> GetBrowser() {
  auto browser = std::make_unique<ReportBrowser>();
  browser->Navigate("about:blank");
  return browser;
}

bool WaitWhileLoadingDocument(ReportBrowser* browser) { return browser && browser->Document(); }

long GetDocument(ReportBrowser* browser, HtmlDocument** document) {
  if (!browser || !browser->Document() || !document) return HtmlResult::Fail;
  *document = browser->Document();
  return HtmlResult::Ok;
}

std::wstring GetDocumentHTML(HtmlDocument* document) { return document ? document->DocumentHTML() : std::wstring(); }

namespace {

// Writes the document's HTML to path; false with the system's reason in why.
bool WriteDocumentHTML(HtmlDocument* document, const char* path, std::string& why) {
  why.clear();
  if (!document) return false;
  // The editor's editable state must not end up in the file.
  const HtmlElementPtr body = document->Body();
  std::wstring editable;
  const bool hadEditable = body && body->GetAttribute(L"contentEditable", editable);
  if (body) body->SetAttribute(L"contentEditable", L"false");
  const std::string html = document->DocumentHTMLUtf8();
  if (body) {
    if (hadEditable) body->SetAttribute(L"contentEditable", editable);
    else body->RemoveAttribute(L"contentEditable");
  }
  errno = 0;
  CTextFileWrite file(path, CTextFileBase::TE_UTF8);
  if (!file.IsOpen()) {
    why = errno != 0 ? std::strerror(errno) : "";
    return false;
  }
  errno = 0;
  file.WriteUtf8(html);
  if (!file.Close()) {
    why = errno != 0 ? std::strerror(errno) : "";
    return false;
  }
  return true;
}

}  // namespace

bool SaveDocumentHTML(HtmlDocument* document, const char* path) {
  if (!document) return false;
  std::string why;
  if (WriteDocumentHTML(document, path, why)) return true;
  CString text;
  if (why.empty())
    text.Format("Could not open file %s for writing.", path ? path : "");
  else
    text.Format("Could not open file %s for writing: %s.", path ? path : "", why.c_str());
  ReportPaths::ReportMessageBox(text, MB_OK);
  return false;
}

// ---- reports and templates --------------------------------------------------

CString UpdateTemplate(const char* source, GenerateReportHelper* helper) {
  try {
    std::unique_ptr<ReportBrowser> browser = LoadIntoHiddenBrowser(source);
    FillHiddenDocument(browser->Document(), helper);
    return CString(HtmlUtf8FromWide(GetDocumentHTML(browser->Document())).c_str());
  } catch (const ReportNotFilled& e) {
    CString text;
    text.Format("The report could not be filled completely: %s.", e.Why().GetString());
    ReportPaths::ReportMessageBox(text, MB_OK | MB_ICONERROR);
    return CString();
  } catch (const Exception& e) {
    ReportPaths::ReportMessageBox(e.RecursiveWhy(), MB_OK | MB_ICONERROR);
    return CString();
  }
}

bool SaveReport(const char* source, GenerateReportHelper* helper, const char* path) {
  std::unique_ptr<ReportBrowser> browser = LoadIntoHiddenBrowser(source);
  HtmlDocument* document = browser->Document();
  FillHiddenDocument(document, helper);
  return ReplaceReportPage(document, path, FilesDirOf(helper), browser->LocationURL());
}

bool UpdateAndSaveTemplateAs(const char* source, GenerateReportHelper* helper, const char* path) {
  return SaveReport(source, helper, path);
}

bool SaveTemplate(const char* source, GenerateReportHelper* helper, const char* path) {
  std::unique_ptr<ReportBrowser> browser = LoadIntoHiddenBrowser(source);
  HtmlDocument* document = browser->Document();
  GenerateReportHelper plain;
  PlaceholderUtilities::UpdateAllPlaceholders(document, helper ? helper : &plain, false, false);
  ExportReportImages(document, path, FilesDirOf(helper), browser->LocationURL());
  return SaveDocumentHTML(document, path);
}

bool SaveTemplate(HtmlDocument* document, GenerateReportHelper* helper, const char* path) {
  if (!SaveDocumentHTML(document, path)) return false;
  return SaveTemplate(path, helper, path);
}

CString MakeDocumentURL(const char* source) {
  const std::string text = source ? source : "";
  const long number = std::strtol(text.c_str(), nullptr, 10);
  if (number == 0) return CString(text.c_str());
  if (number < 0) return CString("about:blank");
  const CString module = GetResourceModulePath();
  if (module.IsEmpty()) return CString(text.c_str());
  return CString(("res://" + std::string(module.GetString()) + "/" + std::to_string(number)).c_str());
}

bool SaveReportDocument(HtmlDocument* document, const char* path, const char* filesFolder, const char* documentUrl) {
  // The page goes on naming its pictures as it did: the absolute address
  // kept for the restore is a file address, which the view on screen (it
  // loads only the program's own schemes) would not show, so the pictures
  // would be gone from the page until it was loaded again.
  std::vector<std::pair<HtmlElementPtr, std::wstring>> earlier;
  for (const HtmlElementPtr& image : ImagesOf(document)) {
    std::wstring src;
    if (image->GetAttribute(L"src", src)) earlier.emplace_back(image, src);
  }
  const bool saved = ReplaceReportPage(document, path, filesFolder, documentUrl);
  for (const auto& [image, src] : earlier) {
    std::wstring original;
    if (!image->GetAttribute(L"orig_src", original)) continue;
    if (!ReportPaths::FileExists(LocalImagePath(HtmlUtf8FromWide(original)))) continue;
    image->SetAttribute(L"src", src);
    image->RemoveAttribute(L"orig_src");
  }
  // Pictures whose earlier file has gone keep the saved copy's address.
  RestoreImageSources(document);
  return saved;
}

bool ReplaceReportPage(HtmlDocument* document, const char* path, const char* filesFolder, const char* documentUrl) {
  if (!document || !path || !*path) return false;
  const std::vector<CString> earlier = PicturesNamedBy(path);
  const CString title = ReportPaths::GetFileTitlePart(path);
  const CString parent = ReportPaths::GetParentFolder(path);
  const std::string folder = parent.IsEmpty() ? std::string(".") : std::string(parent.GetString());
  const CString imagesFolder = ReportPaths::CombinePath(folder.c_str(), title + CString("_files"));
  ReportPageWrite write;
  const std::vector<HtmlElementPtr> images = ImagesOf(document);
  if (!images.empty()) {
    struct stat st {};
    write.madeFolder = ::stat(imagesFolder.GetString(), &st) != 0;
    errno = 0;
    if (!ReportPaths::CreateFolderPath(imagesFolder)) {
      CString text;
      if (errno != 0)
        text.Format("The folder %s for the report's pictures could not be made: %s.", imagesFolder.GetString(),
                    std::strerror(errno));
      else
        text = "Folder for images could not be created.";
      ReportPaths::ReportMessageBox(text, MB_OK);
      return false;
    }
    write.imagesFolder = imagesFolder.GetString();
  }
  const std::string escapedTitle = ReportPaths::EscapeURLPath(title).GetString();
  const std::string base = documentUrl ? documentUrl : "";
  std::set<std::string> shown;  // the pictures of the folder the new page shows
  for (const HtmlElementPtr& image : images) {
    const auto [src, address, local, localFolder] = SourceOf(image, base);
    std::string newAddress;
    const bool fromFilesFolder = filesFolder && *filesFolder && ReportPaths::IsSameFolder(localFolder, filesFolder);
    const bool inPlace = !fromFilesFolder && address.rfind("file:///", 0) == 0 &&
                         ReportPaths::IsSameFolder(localFolder, imagesFolder);
    if (inPlace) {
      // Already beside the report (a page saved where it was opened).
      const CString name = ReportPaths::GetFileNamePart(local);
      newAddress = escapedTitle + "_files/" + ReportPaths::EscapeURLPath(name).GetString();
      shown.insert(ReportPaths::CombinePath(imagesFolder, name).GetString());
    } else if (fromFilesFolder || address.rfind("file:///", 0) == 0) {
      if (!ReportPaths::FileExists(local)) {
        CString text;
        text.Format("The image %s could not be copied. ", local.GetString());
        ReportPaths::ReportMessageBox(text, MB_OK);
        newAddress = src;
      } else {
        std::string made;
        bool reused = false;
        if (!CopyUnderNewName(local, write.imagesFolder, made, reused)) {
          // Said of the folder beside the report: where the picture was
          // made is the program's own temporary place.
          CString text;
          text.Format("The picture %s could not be copied into %s: %s.",
                      ReportPaths::GetFileNamePart(local).GetString(), imagesFolder.GetString(), std::strerror(errno));
          ReportPaths::ReportMessageBox(text, MB_OK);
          return false;
        }
        if (!reused) write.pictures.push_back(made);
        shown.insert(made);
        newAddress = escapedTitle + "_files/" +
                     ReportPaths::EscapeURLPath(ReportPaths::GetFileNamePart(made.c_str())).GetString();
      }
    } else {
      newAddress = local.GetString();
    }
    image->SetAttribute(L"src", HtmlWideFromUtf8(newAddress));
    image->SetAttribute(L"orig_src", HtmlWideFromUtf8(address));
  }
  // The page is written beside its target under a name of its own and
  // takes the target's place in one step. The work file is recorded while
  // it exists, so that one left by a write killed on its way is known as
  // such (its writer gone) and removed by the next write of the report;
  // a file that only has a name like it, or one still being written, stays.
  SaveTemporary::RemoveLeftoversOf(path);
  const std::string name = ReportPaths::GetFileNamePart(path).GetString();
  SaveTemporary work;
  const int fd = work.CreateBeside(folder, name, {path});
  if (fd < 0) {
    // Said of the report: the work file beside it is this write's own.
    CString text;
    text.Format("The report %s could not be written: %s.", path, std::strerror(errno));
    ReportPaths::ReportMessageBox(text, MB_OK);
    return false;
  }
  write.page = work.Path();
  // Read as the report it becomes: with the earlier report's permissions.
  ::fchmod(fd, SaveTemporary::ModeReplacing(path));
  ::close(fd);
  // The pictures' earlier addresses serve the restore after the save, not
  // the page: they name files of this run (a working folder that goes once
  // the report is written) that nobody who opens the page has.
  std::vector<std::pair<HtmlElementPtr, std::wstring>> earlierAddresses;
  for (const HtmlElementPtr& image : images) {
    std::wstring original;
    if (!image->GetAttribute(L"orig_src", original)) continue;
    earlierAddresses.emplace_back(image, original);
    image->RemoveAttribute(L"orig_src");
  }
  std::string why;
  bool written = WriteDocumentHTML(document, write.page.c_str(), why);
  for (const auto& [image, original] : earlierAddresses) image->SetAttribute(L"orig_src", original);
  if (written) {
    errno = 0;
    written = SyncFile(write.page);
    if (!written) why = errno != 0 ? std::strerror(errno) : "";
  }
  if (!written) {
    // Said of the report: the page's work file beside it is this run's own.
    CString text;
    if (why.empty())
      text.Format("The report %s could not be written.", path);
    else
      text.Format("The report %s could not be written: %s.", path, why.c_str());
    ReportPaths::ReportMessageBox(text, MB_OK);
    return false;
  }
  if (::rename(write.page.c_str(), path) != 0) {
    CString text;
    text.Format("The report %s could not be saved: %s.", path, std::strerror(errno));
    ReportPaths::ReportMessageBox(text, MB_OK);
    return false;
  }
  write.Keep();
  // The new page stands: the pictures of the earlier one that it does not
  // show go, and the folder when nothing is left in it.
  for (const CString& picture : earlier)
    if (shown.count(picture.GetString()) == 0) ::unlink(picture.GetString());
  ::rmdir(imagesFolder.GetString());
  return true;
}

std::vector<CString> PicturesNamedBy(const char* path) {
  std::vector<CString> named;
  struct stat st {};
  if (!path || ::stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return named;
  const CString title = ReportPaths::GetFileTitlePart(path);
  const CString parent = ReportPaths::GetParentFolder(path);
  const CString imagesFolder = ReportPaths::CombinePath(parent.IsEmpty() ? "." : parent.GetString(), title + CString("_files"));
  if (!ReportPaths::FileExists(imagesFolder)) return named;
  ReportBrowser browser;
  if (!browser.Navigate(CString(path)) || browser.Document() == nullptr) return named;
  const std::string base = browser.LocationURL().GetString();
  for (const HtmlElementPtr& image : ImagesOf(browser.Document())) {
    const std::string address = AbsoluteImageAddress(AttributeText(image, L"src"), base);
    if (address.rfind("file:", 0) != 0) continue;
    const CString local = LocalImagePath(address);
    if (!ReportPaths::IsSameFolder(ReportPaths::GetParentFolder(local), imagesFolder)) continue;
    const CString kept = ReportPaths::CombinePath(imagesFolder, ReportPaths::GetFileNamePart(local));
    if (::lstat(kept.GetString(), &st) == 0 && S_ISREG(st.st_mode)) named.push_back(kept);
  }
  return named;
}

long ExportReportImages(HtmlDocument* document, const char* path, const char* filesFolder, const char* documentUrl) {
  if (!document) return HtmlResult::Fail;
  const std::vector<HtmlElementPtr> images = ImagesOf(document);
  if (images.empty()) return HtmlResult::Ok;
  const CString title = ReportPaths::GetFileTitlePart(path);
  const CString imagesFolder = ReportPaths::CombinePath(ReportPaths::GetParentFolder(path), title + CString("_files"));
  if (!ReportPaths::CreateFolderPath(imagesFolder)) {
    ReportPaths::ReportMessageBox("Folder for images could not be created.", MB_OK);
    return HtmlResult::Fail;
  }
  const std::string escapedTitle = ReportPaths::EscapeURLPath(title).GetString();
  const std::string base = documentUrl ? documentUrl : "";
  for (const HtmlElementPtr& image : images) {
    const auto [src, address, local, localFolder] = SourceOf(image, base);
    std::string newAddress;
    // Named captures: a structured binding cannot be captured as it is.
    auto missing = [&newAddress, &src = src, &local = local] {
      CString text;
      text.Format("The image %s could not be copied. ", local.GetString());
      ReportPaths::ReportMessageBox(text, MB_OK);
      newAddress = src;
    };
    if (filesFolder && *filesFolder && ReportPaths::IsSameFolder(localFolder, filesFolder)) {
      const CString name = ReportPaths::GetFileNamePart(local);
      if (ReportPaths::FileExists(local) && OvCopyFile(local, ReportPaths::CombinePath(imagesFolder, name), false)) {
        newAddress = escapedTitle + "_files/" + ReportPaths::EscapeURLPath(name).GetString();
      } else {
        missing();
      }
    } else if (address.rfind("file:///", 0) == 0) {
      if (ReportPaths::IsSameFolder(localFolder, imagesFolder)) {
        newAddress = escapedTitle + "_files/" + ReportPaths::EscapeURLPath(ReportPaths::GetFileNamePart(local)).GetString();
      } else if (!ReportPaths::FileExists(local)) {
        missing();
      } else {
        const CString target = ReportPaths::MakeUniqueFileName(ReportPaths::CombinePath(imagesFolder, ReportPaths::GetFileNamePart(local)));
        if (target.IsEmpty() || !OvCopyFile(local, target, false)) {
          missing();
        } else {
          newAddress = escapedTitle + "_files/" + ReportPaths::EscapeURLPath(ReportPaths::GetFileNamePart(target)).GetString();
        }
      }
    } else {
      newAddress = local.GetString();
    }
    image->SetAttribute(L"src", HtmlWideFromUtf8(newAddress));
    image->SetAttribute(L"orig_src", HtmlWideFromUtf8(address));
  }
  return HtmlResult::Ok;
}

void RestoreImageSources(HtmlDocument* document) {
  for (const HtmlElementPtr& image : ImagesOf(document)) {
    std::wstring original;
    if (!image->GetAttribute(L"orig_src", original)) continue;
    if (ReportPaths::FileExists(LocalImagePath(HtmlUtf8FromWide(original)))) image->SetAttribute(L"src", original);
    image->RemoveAttribute(L"orig_src");
  }
}

void ResolveImageSources(HtmlDocument* document, const char* documentUrl) {
  const std::string base = documentUrl ? documentUrl : "";
  for (const HtmlElementPtr& image : ImagesOf(document)) {
    const std::string address = AbsoluteImageAddress(AttributeText(image, L"src"), base);
    if (!address.empty()) image->SetAttribute(L"src", HtmlWideFromUtf8(LocalImagePath(address).GetString()));
  }
}

}  // namespace GenerateReportUtilities
