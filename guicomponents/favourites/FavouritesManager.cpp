/*
 * Connects the favourites tree with files, icons and the main window. Saving, loading and deleting
 * are passed on to the tree and do nothing to it when there is none. Icons come from two image
 * lists, one for the general pictures and one gathered from the application's toolbars; both are
 * filled on first use, and the icons extracted from them are cached until the manager goes.
 * Opening takes over a list of favourites, opens them in order, arranges the windows they brought
 * up and reports the failures together at the end.
 */
#include "guicomponents/favourites/FavouritesManager.h"

#include <memory>

#include "guicomponents/favourites/FavouriteItem.h"
#include "guicomponents/favourites/FavouritesTree.h"
#include "guicomponents/GuiUtilities.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ModuleResources.h"
#include "platform/window/CDC.h"
#include "platform/window/CImageList.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/ImageResources.h"
#include "platform/window/SystemServices.h"
#include "winframework/app/OvApp.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "utilities/Exception.h"
#include "utilities/config/XMLSection.h"
#include "guicomponents/workspace/TabbedWorkspace.h"
#include "winframework/dialogs/DetailsDialog.h"

namespace {
constexpr UINT kNotAllOpened = 16149;
constexpr UINT kNoneOpened = 16150;
constexpr UINT kOneNotOpened = 16151;
constexpr UINT kItemInvalid = 16152;
// The framework's window arrangement commands: cascade, tile horizontally,
// tile vertically.
constexpr UINT kArrangeCommands[] = {57650, 57651, 57652};
constexpr UINT kTileVertically = 57652;

bool IsArrangeCommand(const FavouriteItem* item) {
  const auto* command = dynamic_cast<const FavouriteCommandItem*>(item);
  if (command == nullptr) return false;
  for (UINT id : kArrangeCommands)
    if (command->GetCommandID() == id) return true;
  return false;
}

// The fallback serves when the string resource is missing or empty, so the messages are not blank.
CString ResourceText(UINT id, const char* fallback) {
  CString text;
  if (!text.LoadString(id) || text.IsEmpty()) text = fallback;
  return text;
}
}  // namespace

FavouritesManager::FavouritesManager() = default;

FavouritesManager::~FavouritesManager() {
  // The manager owns the icons that IconOf extracted. Callers of GetIcon must not destroy them,
  // nor use them once the manager is gone.
  for (auto& [key, icon] : m_extracted) DestroyIcon(icon);
}

void FavouritesManager::LoadIconList() const {
  // The list is set even when neither bitmap loads, so a failed attempt is not repeated on each
  // request for an icon.
  if (m_icons) return;
  m_icons = std::make_unique<CImageList>();
  CBitmap bitmap;
  if (bitmap.LoadBitmap(kIconBitmap) && m_icons->Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 10)) {
    // Magenta is the mask colour: those pixels become transparent.
    m_icons->Add(&bitmap, RGB(255, 0, 255));
    return;
  }
  m_icons = std::make_unique<CImageList>();
  CBitmap few;
  if (few.LoadBitmap(kIconBitmapFewColours) && m_icons->Create(16, 15, ILC_COLOR24 | ILC_MASK, 0, 1))
    m_icons->Add(&few, RGB(255, 0, 255));
}

HICON FavouritesManager::IconOf(const CImageList* list, int index) const {
  if (list == nullptr || index < 0 || index >= list->GetImageCount()) return nullptr;
  // The list's address is part of the key because both image lists share this cache. A list must
  // therefore not be replaced once icons have been taken from it.
  const auto key = std::make_pair(list, index);
  auto found = m_extracted.find(key);
  if (found != m_extracted.end()) return found->second;
  HICON icon = list->ExtractIcon(index);
  // Failures are not cached, so a later call tries the extraction again.
  if (icon != nullptr) m_extracted[key] = icon;
  return icon;
}

bool FavouritesManager::LoadToolBar(unsigned id) const {
  CBitmap bitmap;
  if (!LoadSysColorBitmap(bitmap, id)) return false;
  OvToolBarLayout layout;
  if (!OvLoadToolBarResource(MAKEINTRESOURCE(id), layout)) return false;
  // Toolbar images are 16 x 15; the list's are 16 x 16, the last row the
  // button face.
  const CSize size = bitmap.GetBitmapDimension();
  CBitmap tall;
  if (!tall.CreateBitmap(size.cx, 16, 1, 32, nullptr)) return false;
  CDC source, target;
  if (!source.CreateCompatibleDC(nullptr) || !target.CreateCompatibleDC(nullptr)) return false;
  CBitmap* oldSource = source.SelectObject(&bitmap);
  CBitmap* oldTarget = target.SelectObject(&tall);
  const COLORREF face = GetSysColor(COLOR_3DFACE);
  // Filling all 16 rows first leaves the last one in the face colour after the copy of at most 15
  // rows; the same colour is the mask below, so that row turns transparent.
  target.FillSolidRect(0, 0, size.cx, 16, face);
  target.BitBlt(0, 0, size.cx, size.cy < 15 ? size.cy : 15, &source, 0, 0, SRCCOPY);
  // Both bitmaps leave the device contexts before the image list uses the tall one, as GDI lets a
  // bitmap be selected into only one context at a time.
  source.SelectObject(oldSource);
  target.SelectObject(oldTarget);
  // Taken before Add, this is the index the strip's first picture will get. With 5 images present
  // and commands 100, 0, 101, command 100 maps to 5 and 101 to 6: a separator (0) has no picture
  // and uses up no index.
  int index = m_commandImages->GetImageCount();
  m_commandImages->Add(&tall, face);
  for (UINT command : layout.commands) {
    if (command == 0) continue;
    // emplace keeps an existing entry, so a command found on several toolbars shows the picture of
    // the first one loaded.
    m_commandMap.emplace(command, index);
    ++index;
  }
  return true;
}

bool FavouritesManager::LoadCommandImageList() const {
  if (!m_commandImages) {
    m_commandImages = std::make_unique<CImageList>();
    m_commandImages->Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 10);
  }
  // The first toolbar that fails ends the loading, but the pictures gathered before it stay
  // usable. GetCommandImage ignores the result for that reason.
  auto* app = dynamic_cast<OvApp*>(AfxGetApp());
  if (app == nullptr) return false;
  const unsigned int* ids = nullptr;
  unsigned int count = 0;
  app->GetToolbarIDs(ids, count);
  for (unsigned int i = 0; ids != nullptr && i < count; ++i)
    if (!LoadToolBar(ids[i] & 0xFFFF)) return false;
  return true;
}

int FavouritesManager::GetCommandImage(unsigned commandID) const {
  if (!m_commandImagesLoaded) {
    LoadCommandImageList();
    // Set whatever the outcome, so the toolbars are gone through only once.
    m_commandImagesLoaded = true;
  }
  auto found = m_commandMap.find(commandID);
  // The index is also checked against the list, since a strip may hold fewer pictures than its
  // toolbar has commands. On -1 GetIcon falls back to the general command picture.
  if (found == m_commandMap.end() || !m_commandImages || found->second >= m_commandImages->GetImageCount())
    return -1;
  return found->second;
}

bool FavouritesManager::SaveFavourites(const CString& path, int id) const {
  try {
    XMLSection document(path.GetString());
    if (m_tree != nullptr) m_tree->Serialize(&document, true, id);
    // A false from Flush is passed on without a message; only an Exception is shown to the user.
    return document.Flush();
  } catch (const Exception& error) {
    OvMessageBox(AfxGetMainWnd(), error.Why(), nullptr, MB_OK | MB_ICONWARNING);
    return false;
  }
}

bool FavouritesManager::LoadFavourites(const CString& path, int id) {
  // The whole document is parsed before the tree is touched, so a damaged
  // file leaves the favourites as they were.
  try {
    XMLSection document(path.GetString());
    if (m_tree != nullptr) {
      m_tree->DeleteFavouriteNode(id);
      m_tree->Serialize(&document, false, id);
    }
    // Without a tree the document is merely parsed, and that still counts as success.
    return true;
  } catch (const Exception& error) {
    OvMessageBox(AfxGetMainWnd(), error.Why(), nullptr, MB_OK | MB_ICONWARNING);
    return false;
  }
}

// Picks the pictures by the favourite's dynamic type; expanded differs from normal only for
// folders not treated as items. Pass the favourite itself: a FavouriteItemHandle matches none of
// the casts and would get the local icon.
void FavouritesManager::GetIcon(const FavouriteItem* item, HICON& normal, HICON& expanded) const {
  LoadIconList();
  normal = nullptr;
  expanded = nullptr;
  if (item == nullptr) {
    normal = expanded = IconOf(m_icons.get(), kEmptyIcon);
    return;
  }
  if (auto* folder = dynamic_cast<const FavouriteFolderItem*>(item)) {
    if (folder->GetTreatAsItem()) {
      normal = IconOf(m_icons.get(), kFolderItemIcon);
    } else {
      normal = IconOf(m_icons.get(), kFolderIcon);
      expanded = IconOf(m_icons.get(), kOpenFolderIcon);
    }
  } else if (auto* command = dynamic_cast<const FavouriteCommandItem*>(item)) {
    const int image = GetCommandImage(command->GetCommandID());
    normal = image >= 0 ? IconOf(m_commandImages.get(), image) : IconOf(m_icons.get(), kCommandIcon);
  } else if (dynamic_cast<const FavouriteFileItem*>(item) != nullptr) {
    // The desktop's file icons are not at hand here: files show the
    // strip's application picture.
    normal = IconOf(m_icons.get(), kFileIcon);
  }
  // The order matters: normal gets its fallback first, so that expanded can then take it over.
  if (normal == nullptr) normal = IconOf(m_icons.get(), item->IsGlobal() ? kGlobalIcon : kLocalIcon);
  if (expanded == nullptr) expanded = normal;
}

void FavouritesManager::LoadFavouriteNode(ConfigurationSection* section, int id) {
  if (m_tree != nullptr) m_tree->Serialize(section, false, id);
}

void FavouritesManager::SaveFavouriteNode(ConfigurationSection* section, int id) const {
  if (m_tree != nullptr) m_tree->Serialize(section, true, id);
}

void FavouritesManager::DeleteFavouriteNode(int id) {
  if (m_tree != nullptr) m_tree->DeleteFavouriteNode(id);
}

void FavouritesManager::Serialize(ConfigurationSection* section, bool save) {
  if (m_tree != nullptr) m_tree->Serialize(section, save, -1);
}

void FavouritesManager::RemoveAll() {
  if (m_tree != nullptr) m_tree->DeleteTree();
}

// Accepts any favourite without looking at it and answers with id -1, the value Serialize also
// hands to the tree.
bool FavouritesManager::OnAddToFavourites(FavouriteItem*, int& id) {
  id = -1;
  return true;
}

// Takes ownership of the favourites in the list and leaves the list empty; with a null list only
// the last report is reset. Each pointer must come from new and appear only once, as each is
// deleted when the function returns.
void FavouritesManager::Open(std::vector<FavouriteItem*>* items) {
  m_lastMessage.Empty();
  m_lastDetails.Empty();
  if (items == nullptr) return;
  std::vector<std::unique_ptr<FavouriteItem>> owned;
  for (FavouriteItem* item : *items) owned.emplace_back(item);
  const size_t n = items->size();
  CWnd* main = AfxGetMainWnd();
  // Redrawing is held back only for several favourites, to spare the user the intermediate states.
  const bool locked = n > 1 && main != nullptr;
  if (locked) main->SetRedraw(FALSE);

  CString report;
  size_t failures = 0;
  std::vector<CFrameWnd*> frames;
  // A favourite that arranges the windows itself keeps its arrangement.
  bool tile = true;
  // Counted from 1 because the number appears in the message about an invalid item.
  for (size_t k = 1; k <= n; ++k) {
    FavouriteItem* item = owned[k - 1].get();
    CString name;
    CString failure;
    bool failed = false;
    if (item == nullptr) {
      failure.Format(ResourceText(kItemInvalid,
                                  "'Open Favorites' was cancelled. The item number %d became invalid.\r\n"),
                     static_cast<int>(k));
      failed = true;
    } else {
      name = item->GetName();
      // Caught for each favourite separately, so one failure does not keep the following ones from
      // being opened.
      try {
        // A missing file stops here and goes into the common report, so the message box in
        // FavouriteFileItem::Open does not normally appear.
        if (!item->Enable()) {
          failure = "Not available.";
          failed = true;
        } else {
          if (IsArrangeCommand(item)) tile = false;
          if (CFrameWnd* frame = item->Open()) frames.push_back(frame);
        }
      } catch (const Exception& error) {
        failure = error.Why();
        failed = true;
      }
    }
    if (!failed) continue;
    ++failures;
    if (name.IsEmpty() && item == nullptr) {
      report += failure;
    } else {
      CString line;
      // Only lines after the first start with a line break: two failures give "A: Not
      // available.\r\nB: Not available."
      line.Format(report.IsEmpty() ? "%s: %s" : "\r\n%s: %s", name.GetString(), failure.GetString());
      report += line;
    }
  }
  // Several new windows are shown side by side over the main window, each
  // brought forward in the order it was opened.
  if (frames.size() > 1) {
    // Restored before tiling, because tiling leaves minimised child windows out.
    for (CFrameWnd* frame : frames)
      if (OvMdiState::IsMinimized(frame)) OvMdiState::Restore(frame);
    if (tile && main != nullptr && AfxGetMainWnd() == main) main->SendMessage(WM_COMMAND, kTileVertically, 0);
    for (CFrameWnd* frame : frames) frame->ActivateFrame();
  }
  // An opened command may have closed or replaced the main window, so the old pointer is used only
  // while it is still the current one. Invalidate repaints what was held back.
  if (locked && AfxGetMainWnd() == main) {
    main->SetRedraw(TRUE);
    main->Invalidate();
  }
  if (!report.IsEmpty()) {
    // One favourite chosen, all failed, or some failed: with 3 chosen and 1 failure the last text
    // is used.
    if (n == 1)
      m_lastMessage = ResourceText(kOneNotOpened, "The selected favorite could not be opened.");
    else if (failures == n)
      m_lastMessage = ResourceText(kNoneOpened, "The selected favorites could not be opened.");
    else
      m_lastMessage = ResourceText(kNotAllOpened, "Not all favorites could be opened.");
    m_lastDetails = report;
    DetailsDialog(m_lastMessage, m_lastDetails, MB_ICONERROR);
    // The user goes on from the favourites, not from the closed report.
    if (m_tree != nullptr && m_tree->GetSafeHwnd() != nullptr) m_tree->SetFocus();
  }
  // Emptied before the owned favourites are deleted on return, so the caller is not left with
  // dangling pointers.
  items->clear();
}
