#pragma once
// The application's side of a favourites tree: where new favourites go,
// what happens when a favourite node changed, and opening a list of
// favourites with one report of what failed. The tree itself attaches
// through SetFavouritesTree; without one, the node operations do nothing.
#include <vector>

#include "platform/classlib/CString.h"

class ConfigurationSection;
struct HICON__;
typedef HICON__* HICON;
class FavouriteItem;
class FavouritesTree;

class FavouritesManager {
public:
  FavouritesManager() = default;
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
  // The icons a favourite shows (null item: the empty image); expanded is
  // the normal icon unless the favourite has its own. Base: none.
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

protected:
  friend class FavouritesTree;
  void SetFavouritesTree(FavouritesTree* tree) { m_tree = tree; }

private:
  FavouritesTree* m_tree = nullptr;
  CString m_lastMessage;
  CString m_lastDetails;
};
