#pragma once
// The application's side of a favourites tree: where new favourites go,
// what happens when a favourite node changed, and opening a list of
// favourites with one report of what failed. The tree itself attaches
// through SetFavouritesTree; without one, the node operations do nothing.
#include <map>
#include <memory>
#include <vector>

#include "platform/classlib/CString.h"

class CImageList;
class ConfigurationSection;
struct HICON__;
typedef HICON__* HICON;
class FavouriteItem;
class FavouritesTree;

class FavouritesManager {
public:
  FavouritesManager();
  FavouritesManager(const FavouritesManager&) = delete;
  FavouritesManager& operator=(const FavouritesManager&) = delete;
  virtual ~FavouritesManager();

  // Writes node id of the tree into the XML file at path; whether the file
  // was written.
  virtual bool SaveFavourites(const CString& path, int id) const;
  // Replaces node id of the attached tree by the content of the XML file at
  // path. The file is parsed whole first: one that cannot be parsed is
  // reported and leaves the node as it was (false).
  virtual bool LoadFavourites(const CString& path, int id);
  virtual void OnInitialUpdate() {}
  virtual void OnDestroy() {}
  // Opens the favourites and deletes them; failures are collected and shown
  // once in the details dialog.
  virtual void Open(std::vector<FavouriteItem*>* items);
  // Images of the favourites strip by index.
  enum IconIndex { kEmptyIcon = 0, kFolderIcon = 1, kOpenFolderIcon = 2, kLocalIcon = 3, kGlobalIcon = 4,
                   kFolderItemIcon = 5, kCommandIcon = 7, kFileIcon = 8 };
  static constexpr unsigned kIconBitmap = 16004;
  static constexpr unsigned kIconBitmapFewColours = 16003;
  // The icons a favourite shows (null item: the empty image); expanded is
  // the normal icon unless the favourite has its own. The manager keeps
  // the icons: one handle per image, so the tree adds each image once.
  virtual void GetIcon(const FavouriteItem* item, HICON& normal, HICON& expanded) const;
  // Decides whether item is added and into which node; base: node -1.
  virtual bool OnAddToFavourites(FavouriteItem* item, int& id);
  virtual void OnFavouritesChanged(int /*id*/) {}

  // Node id read from or written into a section; Serialize does node -1.
  void LoadFavouriteNode(ConfigurationSection* section, int id);
  void SaveFavouriteNode(ConfigurationSection* section, int id) const;
  void DeleteFavouriteNode(int id);
  void Serialize(ConfigurationSection* section, bool save);
  void RemoveAll();

  static const char* GetRootSectionKey() { return "Favourites"; }
  static const char* GetFavouriteItemSectionKey() { return "FavouriteItem"; }
  FavouritesTree* GetFavouritesTree() const { return m_tree; }

  // The texts of the last Open's report (empty when nothing failed), for the
  // application's log.
  const CString& GetLastMessage() const { return m_lastMessage; }
  const CString& GetLastDetails() const { return m_lastDetails; }

  // The image of a command in the toolbar image list; -1 for none. Fills
  // the list at the first call.
  int GetCommandImage(unsigned commandID) const;

protected:
  friend class FavouritesTree;
  void SetFavouritesTree(FavouritesTree* tree) { m_tree = tree; }
  bool LoadCommandImageList() const;

private:
  bool LoadToolBar(unsigned id) const;
  void LoadIconList() const;
  HICON IconOf(const CImageList* list, int index) const;

  FavouritesTree* m_tree = nullptr;
  mutable std::unique_ptr<CImageList> m_icons;
  mutable std::unique_ptr<CImageList> m_commandImages;
  mutable std::map<unsigned, int> m_commandMap;
  mutable bool m_commandImagesLoaded = false;
  mutable std::map<std::pair<const CImageList*, int>, HICON> m_extracted;
  CString m_lastMessage;
  CString m_lastDetails;
};
