#pragma once
// Favourites: commands of the main window, document files and folders that
// group them, as the favourites tree keeps them. Each kind saves its keys
// into a configuration section (an element of the favourites document) and
// reads them back; FavouriteBuilder recreates a favourite from the "Type"
// stored with it.
#include <map>

#include "platform/classlib/CString.h"
#include "platform/window/WinDefs.h"

class CFrameWnd;
class ConfigurationSection;

class FavouriteItem {
public:
  FavouriteItem() = default;
  explicit FavouriteItem(const char* name) { SetName(name); }
  FavouriteItem(const FavouriteItem& other) = default;
  FavouriteItem& operator=(const FavouriteItem& other) = default;
  virtual ~FavouriteItem();

  virtual void Save(ConfigurationSection& section) const;
  virtual void Load(const ConfigurationSection& section);
  virtual FavouriteItem* Copy() const = 0;
  virtual CString GetType() const = 0;
  // Whether the favourite may move from one favourite node into another.
  virtual bool IsGlobal() const { return false; }
  virtual bool IsDraggable() const { return true; }
  // Whether the favourite can be opened now.
  virtual bool Enable() { return true; }
  // Opens the favourite; the frame window it brought up, or null.
  virtual CFrameWnd* Open() { return nullptr; }
  virtual CString GetToolTipText() { return m_name; }

  const CString& GetName() const { return m_name; }
  // Stores the name without white space at either end.
  void SetName(const char* name);

private:
  CString m_name;
};

class FavouriteCommandItem : public FavouriteItem {
public:
  FavouriteCommandItem(const char* name, UINT commandID);
  // Named by the command's string resource (its short part after a line
  // feed), or "Favorites" when the command has none.
  explicit FavouriteCommandItem(UINT commandID);

  void Save(ConfigurationSection& section) const override;
  void Load(const ConfigurationSection& section) override;
  FavouriteItem* Copy() const override { return new FavouriteCommandItem(*this); }
  CString GetType() const override { return "CommandItem"; }
  bool IsGlobal() const override { return true; }
  bool Enable() override;
  CFrameWnd* Open() override;
  CString GetToolTipText() override;
  UINT GetCommandID() const { return m_commandID; }

private:
  struct Prototype {};
  explicit FavouriteCommandItem(Prototype);
  static FavouriteCommandItem sItem;
  UINT m_commandID = 0;
};

class FavouriteFileItem : public FavouriteItem {
public:
  FavouriteFileItem(const char* name, const char* path);

  void Save(ConfigurationSection& section) const override;
  void Load(const ConfigurationSection& section) override;
  FavouriteItem* Copy() const override { return new FavouriteFileItem(*this); }
  CString GetType() const override { return "FileItem"; }
  bool IsGlobal() const override { return true; }
  // Whether the file exists.
  bool Enable() override;
  // Opens the file as a document; says so when it is gone.
  CFrameWnd* Open() override;
  CString GetToolTipText() override { return m_path; }
  const CString& GetFileName() const { return m_path; }

private:
  struct Prototype {};
  explicit FavouriteFileItem(Prototype);
  static FavouriteFileItem sItem;
  CString m_path;
};

class FavouriteFolderItem : public FavouriteItem {
public:
  FavouriteFolderItem(const char* name, const char* emptyFolderText);

  void Save(ConfigurationSection& section) const override;
  void Load(const ConfigurationSection& section) override;
  FavouriteItem* Copy() const override { return new FavouriteFolderItem(*this); }
  CString GetType() const override { return "FavouritesFolder"; }
  bool IsGlobal() const override { return true; }

  bool GetTreatAsItem() const { return m_treatAsItem; }
  void SetTreatAsItem(bool treat) { m_treatAsItem = treat; }
  const CString& GetEmptyFolderText() const { return m_emptyFolderText; }
  void SetEmptyFolderText(const char* text) { m_emptyFolderText = text != nullptr ? text : ""; }
  const CString& GetDefaultItemType() const { return m_defaultItemType; }
  void SetDefaultItemType(const char* type) { m_defaultItemType = type != nullptr ? type : ""; }

private:
  struct Prototype {};
  explicit FavouriteFolderItem(Prototype);
  static FavouriteFolderItem sItem;
  bool m_treatAsItem = false;
  CString m_emptyFolderText;
  CString m_defaultItemType;
};

// The boundary between two favourite nodes: never saved, read or copied.
class SeparatorItem : public FavouriteItem {
public:
  SeparatorItem() = default;
  void Save(ConfigurationSection&) const override {}
  void Load(const ConfigurationSection&) override {}
  FavouriteItem* Copy() const override { return nullptr; }
  CString GetType() const override { return "SeparatorItem"; }
  bool IsDraggable() const override { return false; }
};

// Owns a copy of another favourite (or nothing).
class FavouriteItemHandle : public FavouriteItem {
public:
  FavouriteItemHandle() = default;
  explicit FavouriteItemHandle(const FavouriteItem& item);
  FavouriteItemHandle(const FavouriteItemHandle& other);
  FavouriteItemHandle& operator=(const FavouriteItemHandle& other);
  FavouriteItemHandle& operator=(const FavouriteItem& item);
  ~FavouriteItemHandle() override;

  // A copy of the held favourite, or null.
  FavouriteItem* Copy() const override { return m_item != nullptr ? m_item->Copy() : nullptr; }
  CString GetType() const override { return m_item != nullptr ? m_item->GetType() : CString(); }
  const FavouriteItem* Get() const { return m_item; }

private:
  FavouriteItem* m_item = nullptr;
};

// The process's prototypes of the favourite kinds, by type text.
class FavouriteBuilder {
public:
  static FavouriteBuilder& Instance();
  // Registers a copy of item under type, replacing an earlier prototype.
  void Add(const CString& type, const FavouriteItem* item);
  // A new favourite read from section, or null when its "Type" is missing or
  // unknown. The caller owns it.
  FavouriteItem* Load(const ConfigurationSection& section) const;

private:
  FavouriteBuilder() = default;
  std::map<CString, FavouriteItemHandle> m_prototypes;
};
