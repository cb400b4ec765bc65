/*
 * Loads picture collections once and answers queries about painters and paintings by index. The
 * public queries first call Init, which fills the shared catalogue under g_lock and then returns
 * at once on later calls. Those that read the catalogue then take g_lock themselves, and Resolve
 * turns a random-painter number into a real collection and picture before the lookup. The mutex is
 * not recursive, so Init and the public queries must not be called while g_lock is held, whereas
 * Resolve, LoadPainters and Count expect the caller to hold it already.
 */
#include "winframework/pictures/ProgressArt.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "winframework/app/OvApp.h"
#include "winframework/pictures/ArtInfo.h"

namespace {

std::mutex g_lock;
ArtInfo* g_catalogue = nullptr;  // lives until the process ends
bool g_initialised = false;
int g_preferred = 0;
CPoint g_maxPainting(0, 0), g_maxPortrait(0, 0);
// Unset means the normal folders. Set but empty is a different state: Init then loops over nothing
// and the catalogue stays empty.
std::optional<std::vector<std::string>> g_testFolders;

// Creates the catalogue on first use without locking, so callers must already hold g_lock.
ArtInfo& Catalogue() {
  if (g_catalogue == nullptr) g_catalogue = new ArtInfo;
  return *g_catalogue;
}

int Count() { return static_cast<int>(Catalogue().GetCollections().size()); }

// Follows the /proc/self/exe link to the running program. On failure the result is empty, which
// LoadPainters takes as nothing to load.
std::string ProgramFolder() {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : exe.parent_path().string();
}

}  // namespace

// Appends the collections of each readable ".oart" file. The extension must match in case, and a
// file that reads as null is skipped without stopping the rest. Painter numbers follow the
// directory's iteration order, which the standard leaves unspecified, so they need not be
// alphabetical.
void ProgressArt::LoadPainters(const std::string& folder) {
  std::error_code error;
  if (folder.empty() || !std::filesystem::is_directory(folder, error)) return;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() != ".oart") continue;
    std::unique_ptr<ArtInfo> info(ArtInfo::ReadArtInfo(entry.path().string().c_str()));
    if (info) Catalogue().AddArtInfo(*info);
  }
}

void ProgressArt::Init() {
  std::lock_guard<std::mutex> lock(g_lock);
  if (g_initialised) return;
  if (g_testFolders) {
    for (const std::string& folder : *g_testFolders) LoadPainters(folder);
  } else {
    LoadPainters(ProgramFolder());
    if (OvApp* app = OvGetApp()) LoadPainters(static_cast<const char*>(app->GetPluginDirectory()));
  }
  // Width and height are maximised separately, so the two may come from different collections:
  // 400x200 and 300x350 give 400x350, a box that holds either one.
  for (const CollectionInfo& c : Catalogue().GetCollections()) {
    g_maxPainting.x = std::max<LONG>(g_maxPainting.x, c.paintingWidth);
    g_maxPainting.y = std::max<LONG>(g_maxPainting.y, c.paintingHeight);
    g_maxPortrait.x = std::max<LONG>(g_maxPortrait.x, c.portraitWidth);
    g_maxPortrait.y = std::max<LONG>(g_maxPortrait.y, c.portraitHeight);
  }
  g_initialised = true;
}

// Only empties the state; the next query loads the folders through Init. The maxima must go back
// to zero because Init can only raise them.
void ProgressArt::ResetForFolders(const std::vector<std::string>& folders) {
  std::lock_guard<std::mutex> lock(g_lock);
  Catalogue().Clear();
  g_initialised = false;
  g_preferred = 0;
  g_maxPainting = g_maxPortrait = CPoint(0, 0);
  g_testFolders = folders;
}

int ProgressArt::GetNumArtists() {
  Init();
  std::lock_guard<std::mutex> lock(g_lock);
  int n = Count();
  // The extra entry for the random painter exists only when there is a choice: 0 gives 0, 1 gives
  // 1, 2 gives 3.
  return n <= 1 ? n : n + 1;
}

int ProgressArt::GetNumPaintings(int painter) {
  Init();
  std::lock_guard<std::mutex> lock(g_lock);
  const auto& all = Catalogue().GetCollections();
  if (painter >= 0 && painter < static_cast<int>(all.size()))
    return static_cast<int>(all[static_cast<std::size_t>(painter)].pictures.size());
  // A painter outside the collections, negative ones included, counts as the random painter and
  // gets the sum of the paintings.
  int total = 0;
  for (const CollectionInfo& c : all) total += static_cast<int>(c.pictures.size());
  return total;
}

// Rewrites both arguments in place to a real collection and a picture within it. With collections
// of 3 and 5 pictures, painter 2 and painting 4 skip the first collection (4 - 3 = 1) and become
// painter 1, painting 1. On false the arguments are unchanged and must not be used as indices.
bool ProgressArt::Resolve(int& painter, int& painting) {
  const auto& all = Catalogue().GetCollections();
  int n = static_cast<int>(all.size());
  if (n == 0) return false;
  if (painter >= 0 && painter < n)
    return painting >= 0 && painting < static_cast<int>(all[static_cast<std::size_t>(painter)].pictures.size());
  if (painting < 0) return false;
  int k = painting;
  for (int p = 0; p < n; ++p) {
    int count = static_cast<int>(all[static_cast<std::size_t>(p)].pictures.size());
    if (k < count) {
      painter = p;
      painting = k;
      return true;
    }
    k -= count;
  }
  return false;
}

std::string ProgressArt::GetArtistName(int painter, int painting) {
  Init();
  std::lock_guard<std::mutex> lock(g_lock);
  const auto& all = Catalogue().GetCollections();
  bool real = painter >= 0 && painter < static_cast<int>(all.size());
  // A negative painting asks about the painter alone, without any picture. Otherwise Resolve
  // replaces painter, so the random painter yields the name of whoever made that painting.
  if (painting < 0) return real ? all[static_cast<std::size_t>(painter)].name : "<Random>";
  if (!Resolve(painter, painting)) return "";
  return all[static_cast<std::size_t>(painter)].name;
}

std::string ProgressArt::GetArtistLifeSpan(int painter, int painting) {
  Init();
  std::lock_guard<std::mutex> lock(g_lock);
  const auto& all = Catalogue().GetCollections();
  bool real = painter >= 0 && painter < static_cast<int>(all.size());
  if (painting < 0) return real ? all[static_cast<std::size_t>(painter)].lifeSpan : "";
  if (!Resolve(painter, painting)) return "";
  return all[static_cast<std::size_t>(painter)].lifeSpan;
}

HBITMAP ProgressArt::GetArtistPortrait(int painter, int painting) {
  Init();
  std::lock_guard<std::mutex> lock(g_lock);
  const auto& all = Catalogue().GetCollections();
  bool real = painter >= 0 && painter < static_cast<int>(all.size());
  if (painting < 0) return real ? Catalogue().GetIcon(painter) : nullptr;
  if (!Resolve(painter, painting)) return nullptr;
  return Catalogue().GetIcon(painter);
}

HBITMAP ProgressArt::GetPainting(int painter, int painting) {
  Init();
  std::lock_guard<std::mutex> lock(g_lock);
  if (!Resolve(painter, painting)) return nullptr;
  return Catalogue().GetImage(painter, painting);
}

std::string ProgressArt::GetPaintingName(int painter, int painting) {
  Init();
  std::lock_guard<std::mutex> lock(g_lock);
  if (!Resolve(painter, painting)) return "";
  return Catalogue().GetCollections()[static_cast<std::size_t>(painter)].pictures[static_cast<std::size_t>(painting)].title;
}

int ProgressArt::GetPreferedArtist() {
  Init();
  return g_preferred;
}

// GetNumArtists counts the random painter too, so that number can be stored.
void ProgressArt::SetPreferedArtist(int painter) { g_preferred = painter < GetNumArtists() ? painter : 0; }

CPoint ProgressArt::GetMaxBitmapSize() {
  Init();
  std::lock_guard<std::mutex> lock(g_lock);
  return g_maxPainting;
}

CPoint ProgressArt::GetMaxPortraitSize() {
  Init();
  std::lock_guard<std::mutex> lock(g_lock);
  return g_maxPortrait;
}
