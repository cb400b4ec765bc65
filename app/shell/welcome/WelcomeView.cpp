/*
 * Shows the start page and reacts to what the user does on it. WindowProc turns window messages
 * into calls of DropPaths and ShowContextMenu, and BuildPage sets the markup and fills in the
 * recent files. A new or removed background picture is kept only as a file in the application-data
 * folder. BuildPage looks that file up again on each run, so whatever changes the picture changes
 * the file first and then calls BuildPage. The "MRU" names the constructor maps to commands are
 * the names BuildPage looks up in the page and writes into the links.
 */
#include "app/shell/welcome/WelcomeView.h"

#include <unistd.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "app/core/AppFolders.h"
#include "app/shell/welcome/OzmiraCustomization.h"
#include "platform/classlib/CMenu.h"
#include "platform/gdiplus/GdiplusImage.h"
#include "platform/window/GdiObjects.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CRecentFileList.h"
#include "platform/window/CWinApp.h"
#include "platform/window/DropFiles.h"
#include "utilities/system/OvSystemInfo.h"

namespace {

constexpr UINT kCommandNew = 57600;
constexpr UINT kCommandOpen = 57601;
constexpr UINT kCommandFirstRecentFile = 57616;
constexpr UINT kCommandAbout = 57664;
constexpr UINT kCommandHelp = 32847;
constexpr UINT kRemoveBackground = 1;
// Bounds both the commands registered in the constructor and the rows filled by BuildPage, so a
// filled row has a command.
constexpr int kMostRecentFiles = 16;
constexpr std::size_t kLongestFolder = 60;

// A folder of more than kLongestFolder characters as its start, "..." and
// its end (the end names the folder, so it keeps the most).
std::string ShortenedFolder(const std::string& folder) {
  if (folder.size() <= kLongestFolder) return folder;
  // The tail gets 60 - 20 - 3 = 37 characters. A folder of 80 characters becomes its first 20, the
  // three dots and its last 37, exactly 60 again.
  const std::size_t head = 20, tail = kLongestFolder - head - 3;
  return folder.substr(0, head) + "..." + folder.substr(folder.size() - tail);
}

// The extension without its dot and with its case kept: "plot.JPG" gives "JPG", a name without an
// extension gives "". Callers that compare it lower it first.
std::string Extension(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  if (!extension.empty() && extension[0] == '.') extension.erase(0, 1);
  return extension;
}

std::string LowerCase(std::string text) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes above 127 are where char is signed.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

void Tell(const CString& text) { OvMessageBox(nullptr, text, OvSystemInfo::GetApplicationName(), MB_OK); }

// The first hyperlink inside element, depth first.
CXTPMarkupUIElement* FirstHyperlink(CXTPMarkupUIElement& element) {
  if (element.GetType() == "Hyperlink") return &element;
  for (auto& child : element.GetChildren())
    if (CXTPMarkupUIElement* link = FirstHyperlink(*child)) return link;
  return nullptr;
}

// The element kinds BuildPage accepts as the place of a recent file; an element of another kind
// ends the filling there.
bool IsUiElement(const CXTPMarkupUIElement& element) {
  static const char* const kinds[] = {"Page", "Border", "Grid", "StackPanel", "WrapPanel", "TextBlock", "Image"};
  for (const char* kind : kinds)
    if (element.GetType() == kind) return true;
  return false;
}

CDocument* OpenFile(const CString& path) {
  CWinApp* app = AfxGetApp();
  return app != nullptr ? app->OpenDocumentFile(path) : nullptr;
}

}  // namespace

IMPLEMENT_DYNCREATE(WelcomeView, OvXtpMarkupView)

WelcomeView::WelcomeView() {
  m_linkMap["CreateProject"] = kCommandNew;
  m_linkMap["OpenProject"] = kCommandOpen;
  // Names count from 1 and commands from 0: "MRU1" is 57616 and "MRU16" is 57631.
  for (int i = 0; i < kMostRecentFiles; ++i) m_linkMap["MRU" + std::to_string(i + 1)] = kCommandFirstRecentFile + i;
  m_linkMap["About"] = kCommandAbout;
  m_linkMap["Help"] = kCommandHelp;
}

WelcomeView::~WelcomeView() {
  if (m_background != nullptr) DeleteObject(m_background);
}

// Reads the whole file into memory and decodes it from there. A file that is missing, empty or not
// decodable leaves the previous bitmap and image in place.
void WelcomeView::LoadBackground(const CString& path) {
  std::ifstream in(path.str(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::unique_ptr<Gdiplus::Bitmap> picture(
      bytes.empty() ? nullptr : Gdiplus::Bitmap::FromMemory(bytes.data(), bytes.size()));
  HBITMAP bitmap = nullptr;
  if (picture == nullptr || picture->GetHBITMAP(Gdiplus::Color(255, 255, 255), &bitmap) != Gdiplus::Ok) return;
  // The view owns the bitmap handle. The old one is released only once the new one exists, and the
  // last one goes in the destructor.
  if (m_background != nullptr) DeleteObject(m_background);
  m_background = bitmap;
  SetImage("file://" + path, CXTPMarkupImage{CSize(static_cast<int>(picture->GetWidth()),
                                                    static_cast<int>(picture->GetHeight())),
                                              bitmap});
}

void WelcomeView::OnInitialUpdate() {
  OvXtpMarkupView::OnInitialUpdate();
  // Without this the window gets no WM_DROPFILES, and WindowProc would never reach DropPaths.
  DragAcceptFiles(m_hWnd, TRUE);
  std::map<int, CXTPMarkupImage> images;
  // The package's pictures are registered with their sizes and a null bitmap, before BuildPage
  // sets the markup.
  for (const auto& [id, picture] : OzmiraCustomization::Instance().GetImages())
    images[id] = CXTPMarkupImage{CSize(picture.width, picture.height), nullptr};
  SetImageManager(images);
  BuildPage();
}

// The wanted names form the outer loop, so the jpg wins over the png whatever order the folder
// lists them in. With the error code given, a folder that does not exist yields no entries instead
// of an exception, and the result is empty.
CString WelcomeView::GetBackgroundImagePath() {
  const std::filesystem::path folder(GetApplicationDataFolder().str());
  std::error_code error;
  // The picture keeps the case of the extension it was dropped with.
  for (const char* wanted : {"background_image.jpg", "background_image.png"})
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
      if (LowerCase(entry.path().filename().string()) == wanted && entry.is_regular_file(error))
        return CString(entry.path().string().c_str());
  return CString();
}

void WelcomeView::BuildPage() {
  SetMarkup(OzmiraCustomization::Instance().GetWelcomePage());
  CXTPMarkupUIElement* root = GetRoot();
  // Without a root element there is nothing to fill in.
  if (root == nullptr) return;
  const CString background = GetBackgroundImagePath();
  // The picture is loaded only when the page has an Image element named "BackgroundImage"; other
  // pages stay without one.
  if (!background.IsEmpty())
    if (CXTPMarkupUIElement* image = root->FindName("BackgroundImage"); image != nullptr && image->GetType() == "Image") {
      LoadBackground(background);
      image->SetAttribute("Source", "file://" + background);
    }

  int shown = 0;
  CWinApp* app = AfxGetApp();
  CRecentFileList* recent = app != nullptr ? app->m_pRecentFileList : nullptr;
  char folder[4096] = "";
  // If the current folder cannot be read, here is empty and every recent file with a folder shows
  // it.
  const std::string here = ::getcwd(folder, sizeof folder) != nullptr ? std::string(folder) : std::string();
  if (recent != nullptr) {
    // Rows are filled from the first without gaps. An empty path, or a row that is missing or has
    // no hyperlink, ends the loop, so shown is also the number of the last filled row.
    for (int e = 0; e < recent->GetSize() && e < kMostRecentFiles; ++e) {
      const std::string path = (*recent)[e].str();
      if (path.empty()) break;
      // Every entry the same way: the file's name and its whole folder,
      // shortened in the middle only when the folder alone is long; the
      // tooltip holds the whole path.
      const std::filesystem::path entry(path);
      CString text(entry.filename().string().c_str());
      const std::string parent = entry.parent_path().string();
      // The folder is left out for files in the current folder. Elsewhere "/data/run1/a.otp" reads
      // "a.otp  (/data/run1)".
      if (!parent.empty() && parent != here) text += CString("  (") + ShortenedFolder(parent).c_str() + ")";
      const CString name = "MRU" + CString(std::to_string(e + 1).c_str());
      CXTPMarkupUIElement* element = root->FindName(name);
      if (element == nullptr || !IsUiElement(*element)) break;
      CXTPMarkupUIElement* link = FirstHyperlink(*element);
      if (link == nullptr) break;
      element->SetAttribute("Visibility", "Visible");
      link->SetAttribute("ToolTip", (*recent)[e]);
      // The tag is the key of the constructor's link map: the third file carries "MRU3", which
      // stands for command 57618.
      link->SetAttribute("Tag", name);
      link->SetContentText(text);
      ++shown;
    }
  }
  if (CXTPMarkupUIElement* list = root->FindName("MRUList"))
    list->SetAttribute("Visibility", shown == 0 ? "Collapsed" : "Visible");
  // Hides the rows left over: with 3 files shown it starts at "MRU4" and goes on until the page
  // has no element of the next number. The page may therefore hold more rows than
  // kMostRecentFiles, but must number them without gaps.
  if (shown >= 1 && shown <= kMostRecentFiles)
    for (int k = shown + 1;; ++k) {
      CXTPMarkupUIElement* element = root->FindName("MRU" + CString(std::to_string(k).c_str()));
      if (element == nullptr) break;
      element->SetAttribute("Visibility", "Collapsed");
    }
  if (GetSafeHwnd() != nullptr) Invalidate();
}

// Sorts all paths before opening any, so one folder in the drop rejects the whole drop. Templates
// are opened first, even when the rest is then refused: one template and two projects import the
// template and then show the message. A single project takes precedence, and data files dropped
// with it are not opened.
void WelcomeView::DropPaths(const std::vector<CString>& paths) {
  std::vector<CString> templates, projects, dataFiles;
  for (const CString& path : paths) {
    std::error_code error;
    if (std::filesystem::is_directory(path.str(), error)) {
      CString text;
      text.Format("Folders cannot be dropped in %s.", OvSystemInfo::GetApplicationName().GetString());
      Tell(text);
      return;
    }
    const std::string extension = LowerCase(Extension(path.str()));
    if (extension == "oztemplate")
      templates.push_back(path);
    else if (extension == "otp")
      projects.push_back(path);
    else
      dataFiles.push_back(path);
  }
  // The application imports templates when they are opened.
  for (const CString& path : templates) OpenFile(path);
  if (projects.size() > 1) {
    Tell(OvSystemInfo::GetApplicationName() + " project files can only be open one at a time.");
    return;
  }
  if (projects.size() == 1) {
    OpenFile(projects.front());
    return;
  }
  if (dataFiles.size() > 1) {
    Tell("Data files can only be open one at a time when using drag & drop.");
    return;
  }
  if (dataFiles.empty()) return;
  const CString& file = dataFiles.front();
  // The original case is kept for the target's name, while the comparisons use the lowered copy.
  // "photo.JPG" is stored as "background_image.JPG", which GetBackgroundImagePath finds regardless
  // of case.
  const std::string extension = Extension(file.str());
  const std::string lower = LowerCase(extension);
  // All these picture kinds are caught here so that they are not opened as data files; those other
  // than "jpg", "jpeg" included, get the message.
  if (lower == "jpg" || lower == "jpeg" || lower == "png" || lower == "gif" || lower == "bmp") {
    if (lower != "jpg") {
      Tell("Only jpg files are accepted as background images.");
      return;
    }
    const std::filesystem::path target =
        std::filesystem::path(GetApplicationDataFolder().str()) / ("background_image." + extension);
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    if (std::filesystem::copy_file(file.str(), target, std::filesystem::copy_options::overwrite_existing, error))
      BuildPage();
    return;
  }
  OpenFile(file);
}

void WelcomeView::ShowContextMenu(CPoint point) {
  const CString picture = GetBackgroundImagePath();
  if (picture.IsEmpty()) return;
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, kRemoveBackground, "Remove background image");
  // TPM_RETURNCMD makes the call return the chosen item's number instead of posting a command; it
  // is 0 when the menu is dismissed.
  if (menu.TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, this) != static_cast<int>(kRemoveBackground))
    return;
  std::error_code error;
  // remove also returns false when the file is already gone, but then without an error. Only a
  // real error is told; otherwise the page is rebuilt.
  if (!std::filesystem::remove(picture.str(), error) && error) {
    Tell(CString(error.message().c_str()));
    return;
  }
  BuildPage();
}

LRESULT WelcomeView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DROPFILES) {
    auto drop = reinterpret_cast<HDROP>(wParam);
    std::vector<CString> paths;
    // The index 0xFFFFFFFF asks for the number of dropped files.
    const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
      // The length excludes the terminating null, so the buffer gets one more character and is cut
      // back after the copy.
      const UINT length = DragQueryFile(drop, i, nullptr, 0);
      std::string path(length + 1, '\0');
      DragQueryFile(drop, i, path.data(), length + 1);
      path.resize(length);
      paths.emplace_back(path.c_str());
    }
    // Releases the drop handle. The paths have been copied by now, so DropPaths can show message
    // boxes without holding it.
    DragFinish(drop);
    DropPaths(paths);
    return 0;
  }
  if (message == WM_CONTEXTMENU) {
    // Screen coordinates are signed: on a monitor left of the primary one, the low word 0xFFF6
    // must become -10 and not 65526.
    ShowContextMenu(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
    return 0;
  }
  return OvXtpMarkupView::WindowProc(message, wParam, lParam);
}
