#pragma once
// Builds the categories and items of an options page from an XML
// description, loads their values from a settings section, writes them
// back, resets them to their defaults and checks each edit.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "guicomponents/propertygrid/PropertyItems.h"
#include "guicomponents/propertygrid/PropertyListCtrl.h"

class ConfigurationSection;
class XMLOptionValidator;

struct OptionDescription {
  CString section;
  CString key;
  CString type;
  int sourceIndex = 0;
  CString defaultText;
  union {
    int i;
    float f;
    bool b;
  } defaultValue{0};
  std::shared_ptr<XMLOptionValidator> validator;
};

class XMLOptionsPropertyItemCustomList : public PropertyItemCustomList {
public:
  using PropertyItemCustomList::PropertyItemCustomList;
  void FillItemData(std::vector<CString>& texts, unsigned propertyId) override;
  virtual void SetDataByValue(const CString& value);
  virtual void GetDataValue(CString& value) const;
  // Position of text among the values (inNames false) or the names; -1 when absent.
  int FindIndex(const CString& text, bool inNames) const;
  void AddEntry(const CString& value, const CString& name) {
    m_values.push_back(value);
    m_names.push_back(name);
  }

private:
  std::vector<CString> m_values;
  std::vector<CString> m_names;
};

class XMLOptionsPropertyItemManager : public PropertyItemManager {
public:
  XMLOptionsPropertyItemManager(ConfigurationSection* settings, const ConfigurationSection* description,
                                const ConfigurationSection* defaults);
  ~XMLOptionsPropertyItemManager() override;

  void OnDataChanged(PropertyItem* item, PropertyListCtrl* list, int row) override;
  void InitItems(int) override {}
  void ExitItems(int) override {}
  virtual void BuildFromDescription(ConfigurationSection* settings, const ConfigurationSection* description,
                                    const ConfigurationSection* defaults);
  virtual bool SaveValues();
  virtual void LoadValues();
  virtual bool ValidateItem(PropertyItem* item);
  virtual bool ValidateAllItems();
  virtual void AddCategoryItems(int sourceIndex, ConfigurationSection* category, const ConfigurationSection* defaults,
                                PropertyItemCategory* target, std::uint32_t& nextId);
  virtual std::shared_ptr<XMLOptionValidator> CreateValidator(ConfigurationSection* item);
  virtual PropertyItem* CreateCustomListItem(ConfigurationSection* item, const char* name, std::uint32_t id,
                                             const char* description);

  void ResetToDefaults();
  void ResetItemToDefault(PropertyItem* item);
  ConfigurationSection* GetTargetSection(int sourceIndex, const CString& section);
  static bool ReadDefaultValue(const ConfigurationSection* defaults, const CString& section, const CString& key,
                               CString& text);

  void SetPage(CWnd* page) { m_page = page; }
  CWnd* GetPage() const { return m_page; }
  const OptionDescription* GetDescription(std::uint32_t id) const;
  // Every item in category order.
  std::vector<PropertyItem*> AllItems() const;

private:
  std::map<std::uint32_t, OptionDescription> m_descriptions;
  std::vector<ConfigurationSection*> m_targets;
  std::unique_ptr<ConfigurationSection> m_settings;
  std::unique_ptr<ConfigurationSection> m_description;
  CWnd* m_page = nullptr;
};
