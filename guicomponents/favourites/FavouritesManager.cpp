#include "guicomponents/favourites/FavouritesManager.h"

#include <memory>

#include "guicomponents/favourites/FavouriteItem.h"
#include "guicomponents/favourites/FavouritesTree.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "utilities/Exception.h"
#include "utilities/config/XMLSection.h"
#include "winframework/dialogs/DetailsDialog.h"

namespace {
constexpr UINT kNotAllOpened = 16149;
constexpr UINT kNoneOpened = 16150;
constexpr UINT kOneNotOpened = 16151;
constexpr UINT kItemInvalid = 16152;
// The framework's window arrangement commands: cascade, tile horizontally,
// tile vertically.
constexpr UINT kArrangeCommands[] = {57650, 57651, 57652};

CString ResourceText(UINT id, const char* fallback) {
  CString text;
  if (!text.LoadString(id) || text.IsEmpty()) text = fallback;
  return text;
}
}  // namespace

FavouritesManager::~FavouritesManager() = default;

bool FavouritesManager::SaveFavourites(const CString& path, int id) const {
  try {
    XMLSection document(path.GetString());
    if (m_tree != nullptr) m_tree->Serialize(&document, true, id);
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
    return true;
  } catch (const Exception& error) {
    OvMessageBox(AfxGetMainWnd(), error.Why(), nullptr, MB_OK | MB_ICONWARNING);
    return false;
  }
}

void FavouritesManager::GetIcon(const FavouriteItem*, HICON& normal, HICON& expanded) const {
  normal = nullptr;
  expanded = nullptr;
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

bool FavouritesManager::OnAddToFavourites(FavouriteItem*, int& id) {
  id = -1;
  return true;
}

void FavouritesManager::Open(std::vector<FavouriteItem*>* items) {
  m_lastMessage.Empty();
  m_lastDetails.Empty();
  if (items == nullptr) return;
  std::vector<std::unique_ptr<FavouriteItem>> owned;
  for (FavouriteItem* item : *items) owned.emplace_back(item);
  const size_t n = items->size();
  CWnd* main = AfxGetMainWnd();
  const bool locked = n > 1 && main != nullptr;
  if (locked) main->SetRedraw(FALSE);

  CString report;
  size_t failures = 0;
  std::vector<CFrameWnd*> frames;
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
      try {
        if (!item->Enable()) {
          failure = "Not available.";
          failed = true;
        } else if (CFrameWnd* frame = item->Open()) {
          frames.push_back(frame);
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
      line.Format(report.IsEmpty() ? "%s: %s" : "\r\n%s: %s", name.GetString(), failure.GetString());
      report += line;
    }
  }
  if (locked && AfxGetMainWnd() == main) {
    main->SetRedraw(TRUE);
    main->Invalidate();
  }
  if (!report.IsEmpty()) {
    if (n == 1)
      m_lastMessage = ResourceText(kOneNotOpened, "The selected favorite could not be opened.");
    else if (failures == n)
      m_lastMessage = ResourceText(kNoneOpened, "The selected favorites could not be opened.");
    else
      m_lastMessage = ResourceText(kNotAllOpened, "Not all favorites could be opened.");
    m_lastDetails = report;
    DetailsDialog(m_lastMessage, m_lastDetails, MB_ICONERROR);
  }
  items->clear();
}
