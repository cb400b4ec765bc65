/*
 * Carries a plot from the Copy command to a picture of the wanted size, and supplies the files,
 * clipboard blocks and file names that go with it. RunCopyCommand records the view's size, lets
 * the dialog change the options, and has CopyPlotAtSize run the caller's copy function on the
 * resized view. PrepareCopyPictureFile makes an empty file in a folder of this process, and
 * PutFileOnClipboard offers a path as a dropped file. The folder's path is kept between copies and
 * the folder is removed at exit. GetSavePlotFileName only asks for a path and writes nothing.
 */
#include "glplotviews/pictures/PictureFormats.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/win/FileUrl.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/Clipboard.h"
#include "platform/window/DropFiles.h"
#include "platform/window/PrintDialog.h"

namespace OvPlot {

namespace {

// The texts are also keys: the copy dialog lists them and turns the chosen one back into a format
// with FromString, so each must stay unique.
const std::pair<OvPictureFormatEnum::PictureFormat, const char*> kPictureFormatTexts[] = {
    {OvPictureFormatEnum::BMP, "Bitmap (BMP)"},
    {OvPictureFormatEnum::EMF, "EMF (EMF)"},
    {OvPictureFormatEnum::JPEG, "JPEG"},
    {OvPictureFormatEnum::PNG, "PNG"},
    {OvPictureFormatEnum::EPS, "Encapsulated PostScript (EPS)"}};

// The index is the stored size choice. GetWidth, GetHeight and the table in
// CopyToClipboardDialog::OnSizeChoice rely on the same order, so a change here must be made there
// too.
const char* const kPictureSizeTexts[OvPictureSizeEnum::kCount] = {"Custom", "640x480", "800x600", "1024x768",
                                                                  "Original size"};

// A folder of the user's own, reached without a link, closed to others.
bool IsPrivateCopyFolder(const std::string& folder) {
  struct stat st;
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
  // Mode bits for group and others are taken away rather than refused: a folder at 0755 becomes
  // 0700 and passes, and it fails only if chmod does.
  if ((st.st_mode & 0077) != 0 && ::chmod(folder.c_str(), 0700) != 0) return false;
  return true;
}

}  // namespace

OvPictureFormatEnum::PictureFormat OvPictureFormatEnum::FromString(const std::string& text) {
  for (const auto& entry : kPictureFormatTexts)
    if (text == entry.second) return entry.first;
  return BMP;
}

std::string OvPictureFormatEnum::ToString(PictureFormat format) {
  for (const auto& entry : kPictureFormatTexts)
    if (format == entry.first) return entry.second;
  return std::string();
}

const std::vector<OvPictureFormatEnum::PictureFormat>& OvPictureFormatEnum::All() {
  static const std::vector<PictureFormat> all = {BMP, EMF, JPEG, PNG, EPS};
  return all;
}

int OvPictureSizeEnum::FromString(const std::string& text) {
  for (int i = 0; i < kCount; ++i)
    if (text == kPictureSizeTexts[i]) return i;
  return 4;
}

std::string OvPictureSizeEnum::ToString(int choice) {
  return choice >= 0 && choice < kCount ? kPictureSizeTexts[choice] : std::string();
}

// Until SetOriginalSize is called the original size is 0 x 0, which CopyPlotAtSize takes as a
// request to copy the view as it is.
int CopyPictureOptions::GetWidth() const {
  switch (m_choice) {
    case 0: return m_customWidth;
    case 1: return 640;
    case 2: return 800;
    case 3: return 1024;
    default: return m_originalWidth;
  }
}

int CopyPictureOptions::GetHeight() const {
  switch (m_choice) {
    case 0: return m_customHeight;
    case 1: return 480;
    case 2: return 600;
    case 3: return 768;
    default: return m_originalHeight;
  }
}

void CopyPictureOptions::SetCustomSize(int width, int height) {
  m_customWidth = width;
  m_customHeight = height;
  m_choice = 0;
}

void CopyPictureOptions::SetOriginalSize(int width, int height) {
  m_originalWidth = width;
  m_originalHeight = height;
}

void DropFileList::AddFile(const std::string& name) {
  m_files.push_back(name);
  // An empty block makes the next GetBuffer or GetSize build it anew, so a pointer from an earlier
  // GetBuffer must not be used after this.
  m_block.clear();
}

void DropFileList::Build() {
  std::size_t names = 0;
  for (const std::string& f : m_files) names += f.size() + 1;
  // One path of 10 characters gives names = 11 and a size of (33 / 32 + 1) * 32 = 64: 20 bytes of
  // header, 11 of list, 33 of zeros. The 22 leaves at least three zero bytes after the last name,
  // so the list's end mark always fits.
  const std::size_t size = ((names + 22) / 32 + 1) * 32;
  m_block.assign(size, 0);
  DROPFILES header{};
  // The other header fields stay zero, and a zero fWide marks the names as 8-bit text.
  header.pFiles = sizeof(DROPFILES);
  std::memcpy(m_block.data(), &header, sizeof header);
  std::size_t at = sizeof(DROPFILES);
  for (const std::string& f : m_files) {
    std::memcpy(m_block.data() + at, f.data(), f.size());
    at += f.size() + 1;
  }
}

const unsigned char* DropFileList::GetBuffer() {
  if (m_block.empty()) Build();
  return m_block.data();
}

std::size_t DropFileList::GetSize() {
  if (m_block.empty()) Build();
  return m_block.size();
}

std::string DropFileList::GetUriList() const {
  std::string out;
  for (const std::string& f : m_files) out += OvPathToFileUrl(f) + "\r\n";
  return out;
}

namespace {

// The copies' folder of this process, made on the first copy.
std::string& MadeCopyFolder() {
  static std::string folder;
  return folder;
}

}  // namespace

std::string CopyPictureFolder() {
  // The session's runtime folder is looked at on every copy, so a folder
  // made in the temporary folder while it was missing is not kept once the
  // session has one.
  std::string base;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
    struct stat st;
    if (::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode)) base = runtime;
  }
  if (base.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    base = tmp && *tmp ? tmp : "/tmp";
  }
  std::string& folder = MadeCopyFolder();
  // The slash is part of the comparison, so that a base of /tmp does not match a folder under
  // /tmp2. The folder is checked again because it may have been deleted or replaced since the last
  // copy.
  if (!folder.empty() && folder.compare(0, base.size() + 1, base + "/") == 0 && IsPrivateCopyFolder(folder))
    return folder;
  // This also forgets the old path, so a failing mkdtemp below does not leave a stale one behind.
  RemoveCopyPictureFolder();
  // A folder of its own for each process: the copies of one go with it and
  // no other program's are touched.
  std::string pattern = base + "/ozmira-copy-XXXXXX";
  // mkdtemp writes the final name over the X characters, so it needs a writable, zero-terminated
  // copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back(0);
  if (::mkdtemp(buffer.data()) == nullptr) return std::string();
  // The string was constructed before the exit handler below is registered, so the handler runs
  // before the string is destroyed.
  folder = buffer.data();
  // The pictures handed on are the program's to clear away when it ends.
  static const bool removedAtExit = std::atexit([] { RemoveCopyPictureFolder(); }) == 0;
  (void)removedAtExit;
  return folder;
}

void RemoveCopyPictureFolder() {
  std::string& folder = MadeCopyFolder();
  if (folder.empty()) return;
  std::error_code ignored;
  // A link at a copy's name is removed, not followed.
  std::filesystem::remove_all(folder, ignored);
  folder.clear();
}

bool PutFileOnClipboard(HWND window, const std::string& path) {
  if (!::OpenClipboard(window)) return false;
  EmptyClipboard();
  DropFileList list;
  list.AddFile(path);
  bool ok = false;
  if (HGLOBAL drop = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, list.GetSize())) {
    std::memcpy(GlobalLock(drop), list.GetBuffer(), list.GetSize());
    GlobalUnlock(drop);
    // Once this succeeds the clipboard owns the memory, so it is not freed here. Only the file
    // list decides the result; the URI list below is an extra.
    ok = SetClipboardData(CF_HDROP, drop) != nullptr;
  }
  // Desktop programs take files as a URI list.
  const std::string uris = list.GetUriList();
  if (HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, uris.size() + 1)) {
    std::memcpy(GlobalLock(text), uris.c_str(), uris.size() + 1);
    GlobalUnlock(text);
    SetClipboardData(RegisterClipboardFormat("text/uri-list"), text);
  }
  CloseClipboard();
  return ok;
}

std::string PrepareCopyPictureFile(const std::string& name) {
  const std::string folder = CopyPictureFolder();
  if (folder.empty()) return std::string();
  const std::string path = folder + "/" + name;
  // Whatever stands at the name goes (a link is removed, not followed).
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return std::string();
  // O_EXCL makes this fail if something has appeared at the name since the unlink. The file has
  // mode 0600 before any picture data goes into it.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return std::string();
  ::close(fd);
  return path;
}

bool CopyPlotAtSize(CWnd& view, int width, int height, const std::function<bool()>& copy) {
  CRect client;
  view.GetClientRect(&client);
  // With "Original size" chosen, RunCopyCommand passes the client size, so the view is copied
  // without being hidden or resized.
  if (width <= 0 || height <= 0 || (width == client.Width() && height == client.Height())) return copy();
  const bool shown = view.IsWindowVisible() != FALSE;
  view.ShowWindow(SW_HIDE);
  // Taken before the resize, as the restore below needs the old outer size.
  CRect window;
  view.GetWindowRect(&window);
  view.SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
  const bool copied = copy();
  view.SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(), SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
  view.ShowWindow(shown ? SW_SHOW : SW_HIDE);
  return copied;
}

void RunCopyCommand(CWnd& view, CopyPictureOptions& options, bool& showDialog, CopyOptionsDialog dialog, int formats,
                    const std::function<bool(OvPictureFormatEnum::PictureFormat)>& copy) {
  CRect client;
  view.GetClientRect(&client);
  // Comes before the dialog, which shows this size and offers it as "Original size".
  options.SetOriginalSize(client.Width(), client.Height());
  // A cancel ends the command without a message. The format is read only afterwards, since the
  // dialog may have changed it.
  if (showDialog && dialog != nullptr && !dialog(options, showDialog, formats, &view)) return;
  const OvPictureFormatEnum::PictureFormat format = options.GetFormat();
  // Every format is drawn at the size asked for.
  const bool copied =
      CopyPlotAtSize(view, options.GetWidth(), options.GetHeight(), [&copy, format] { return copy(format); });
  if (!copied) OvMessageBox(&view, "The plot could not be copied.", "", MB_OK | MB_ICONWARNING);
}

}  // namespace OvPlot

namespace glguiutilities {

std::string SavePlotFilter(int formats, std::string* defaultExtension) {
  // These bits are not those of OvPictureFormatEnum: 4 is PNG here but JPEG there, so a set made
  // for one must not be passed to the other.
  static const struct {
    int bit;
    const char* entry;
    const char* extension;
  } entries[] = {{1, "Bitmap (*.bmp)|*.bmp|", "bmp"},   {64, "EMF (*.emf)|*.emf|", "emf"},
                 {2, "Jpeg (*.jpg)|*.jpg|", "jpg"},     {4, "PNG (*.png)|*.png|", "png"},
                 {8, "EPS Files (*.eps)|*.eps|", "eps"}, {16, "SVG Files (*.svg)|*.svg|", "svg"},
                 {32, "SVGZ Files (*.svgz)|*.svgz|", "svgz"}};
  std::string filter;
  if (defaultExtension) defaultExtension->clear();
  for (const auto& e : entries) {
    if ((formats & e.bit) == 0) continue;
    // The filter is empty only at the first match, so table order decides: formats 66 (64 and 2)
    // gives "emf", not "jpg".
    if (filter.empty() && defaultExtension) *defaultExtension = e.extension;
    filter += e.entry;
  }
  return filter;
}

std::string SavePlotInitialName(const std::string& frameTitle) {
  std::string name = frameTitle;
  for (char& c : name)
    if (c == '/' || c == ':') c = ' ';
  return name;
}

std::string GetSavePlotFileName(CWnd* view, int formats) {
  CFrameWnd* frame = nullptr;
  for (CWnd* parent = view ? view->GetParent() : nullptr; parent && !frame; parent = parent->GetParent())
    frame = dynamic_cast<CFrameWnd*>(parent);
  CString title;
  if (frame) frame->GetWindowText(title);
  const std::string initial = frame ? SavePlotInitialName(title.GetString()) : std::string();
  std::string extension;
  const std::string filter = SavePlotFilter(formats, &extension);
  CFileDialog dialog(FALSE, extension.empty() ? nullptr : extension.c_str(), initial.c_str(),
                     OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str(), view);
  const std::string caption = "Save " + (frame ? std::string(title.GetString()) : std::string("Plot")) + " As";
  // The structure holds only the pointer, so caption must live until DoModal has returned.
  dialog.GetOFN().lpstrTitle = caption.c_str();
  if (dialog.DoModal() == IDOK) return dialog.GetPathName().GetString();
  // The error code is zero after a plain cancel, so the message appears only when the dialog
  // itself failed.
  if (const DWORD error = CommDlgExtendedError())
    OvMessageBox(view, ("Common dialog failed with error: " + std::to_string(error) + "\n").c_str(), "", MB_OK);
  return std::string();
}

}  // namespace glguiutilities
