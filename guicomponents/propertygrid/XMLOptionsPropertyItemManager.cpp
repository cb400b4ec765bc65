#include "guicomponents/propertygrid/XMLOptionsPropertyItemManager.h"

#include <cstdlib>

#include "guicomponents/propertygrid/XMLOptionValidator.h"
#include "guicomponents/propertygrid/XMLOptionsPage.h"
#include "platform/win/MessageBox.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/strings/OvString.h"
#include "winframework/dialogs/OvPropertySheet.h"

namespace {
using Section = std::unique_ptr<ConfigurationSection>;

CString Read(const ConfigurationSection* section, const char* key, bool& present) {
  CString text;
  present = section->ReadKey(key, text);
  return text;
}

bool IsTwoEntry(const CString& type) {
  return type == "YesNo" || type == "TrueFalse" || type == "EnabledDisabled";
}
bool IsText(const CString& type) { return type == "String" || type == "FolderPath" || type == "FilePath"; }
}  // namespace

// ---------------------------------------------------------------- custom list

void XMLOptionsPropertyItemCustomList::FillItemData(std::vector<CString>& texts, unsigned) { texts = m_names; }

void XMLOptionsPropertyItemCustomList::SetDataByValue(const CString& value) {
  SetData(FindIndex(value, false));
}

void XMLOptionsPropertyItemCustomList::GetDataValue(CString& value) const {
  int index = 0;
  GetData(index);
  value = index >= 0 && index < static_cast<int>(m_values.size()) ? m_values[index] : CString();
}

int XMLOptionsPropertyItemCustomList::FindIndex(const CString& text, bool inNames) const {
  const std::vector<CString>& list = inNames ? m_names : m_values;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].Compare(text) == 0) return static_cast<int>(i);
  return -1;
}

// ---------------------------------------------------------------- manager

XMLOptionsPropertyItemManager::XMLOptionsPropertyItemManager(ConfigurationSection* settings,
                                                             const ConfigurationSection* description,
                                                             const ConfigurationSection* defaults) {
  if (settings != nullptr) m_settings.reset(settings->Copy());
  const ConfigurationSection* source = description != nullptr ? description : settings;
  if (source != nullptr) m_description.reset(source->Copy());
  if (m_settings != nullptr && m_description != nullptr)
    BuildFromDescription(m_settings.get(), m_description.get(), defaults);
}

XMLOptionsPropertyItemManager::~XMLOptionsPropertyItemManager() {
  for (ConfigurationSection* target : m_targets)
    if (target != m_settings.get()) delete target;
}

void XMLOptionsPropertyItemManager::BuildFromDescription(ConfigurationSection* settings,
                                                         const ConfigurationSection* description,
                                                         const ConfigurationSection* defaults) {
  const int sourceIndex = static_cast<int>(m_targets.size());
  std::uint32_t nextId = 1;
  const int categories = description->NumSubSections("PropertyCategory");
  for (int i = 1; i <= categories; ++i) {
    Section category(const_cast<ConfigurationSection*>(description)->CopyAndChangeSubSection("PropertyCategory", i));
    if (category == nullptr) continue;
    bool hasName = false, hasLong = false;
    const CString name = Read(category.get(), "ShortDescription", hasName);
    if (!hasName) continue;
    const CString longText = Read(category.get(), "LongDescription", hasLong);
    PropertyItemCategory* target = AddPropertyCategory(name, longText, true);
    AddCategoryItems(sourceIndex, category.get(), defaults, target, nextId);
  }
  m_targets.push_back(sourceIndex == 0 ? settings : settings->Copy());
  ResetToDefaults();
  LoadValues();
}

bool XMLOptionsPropertyItemManager::ReadDefaultValue(const ConfigurationSection* defaults, const CString& section,
                                                     const CString& key, CString& text) {
  if (defaults == nullptr) return false;
  Section copy(defaults->Copy());
  copy->ChangeSubSection(section);  // stays where it is when there is no such child
  if (!copy->ReadKey(key, text) || text.IsEmpty()) return false;
  return true;
}

void XMLOptionsPropertyItemManager::AddCategoryItems(int sourceIndex, ConfigurationSection* category,
                                                     const ConfigurationSection* defaults,
                                                     PropertyItemCategory* target, std::uint32_t& nextId) {
  const int count = category->NumSubSections("PropertyItem");
  for (int i = 1; i <= count; ++i) {
    Section element(category->CopyAndChangeSubSection("PropertyItem", i));
    if (element == nullptr) continue;
    bool hasSection = false, hasKey = false, hasType = false, hasName = false, hasLong = false, hasDefault = false;
    const CString section = Read(element.get(), "Section", hasSection);
    const CString key = Read(element.get(), "Key", hasKey);
    const CString type = Read(element.get(), "Type", hasType);
    if (!hasSection || !hasKey || !hasType) continue;
    CString name = Read(element.get(), "ShortDescription", hasName);
    if (name.IsEmpty()) name = key;
    const CString description = Read(element.get(), "LongDescription", hasLong);
    CString defaultText = Read(element.get(), "Default", hasDefault);
    if (!hasDefault && !ReadDefaultValue(defaults, section, key, defaultText)) defaultText.Empty();

    const std::uint32_t id = nextId;
    PropertyItem* item = nullptr;
    if (type == "Number") item = new PropertyItemNumber(name, id, description);
    else if (type == "Float") item = new PropertyItemFloat(name, id, description);
    else if (type == "YesNo") item = new PropertyItemListYesNo(name, id, description);
    else if (type == "TrueFalse") item = new PropertyItemListTrueFalse(name, id, description);
    else if (type == "EnabledDisabled") item = new PropertyItemListEnabledDisabled(name, id, description);
    else if (type == "String") item = new PropertyItemString(name, id, description);
    else if (type == "FolderPath") item = new PropertyItemFolderPath(name, id, description);
    else if (type == "FilePath") item = new PropertyItemFilePath(name, id, description);
    else if (type == "ColorPopup") item = new PropertyItemColorPopup(name, id, description);
    else if (type == "CustomList") item = CreateCustomListItem(element.get(), name, id, description);
    if (item == nullptr) continue;

    OptionDescription record;
    record.section = section;
    record.key = key;
    record.type = type;
    record.sourceIndex = sourceIndex;
    record.defaultText = defaultText;
    if (!defaultText.IsEmpty()) {
      const int asInt = std::atoi(defaultText.GetString());
      if (type == "Float") record.defaultValue.f = static_cast<float>(OvString::ovstrtod(defaultText, nullptr));
      else if (type == "YesNo") record.defaultValue.b = asInt != 0 || defaultText == "Yes";
      else if (type == "TrueFalse") record.defaultValue.b = asInt != 0 || defaultText == "True";
      else if (type == "EnabledDisabled") record.defaultValue.b = asInt != 0 || defaultText == "Enabled";
      else if (type == "Number" || type == "ColorPopup") record.defaultValue.i = asInt;
    }
    record.validator = CreateValidator(element.get());
    target->AddPropertyItem(item);
    m_descriptions[id] = record;
    ++nextId;
  }
}

std::shared_ptr<XMLOptionValidator> XMLOptionsPropertyItemManager::CreateValidator(ConfigurationSection* item) {
  Section element(item->CopyAndChangeSubSection("Validator"));
  if (element == nullptr) return nullptr;
  CString type;
  if (!element->ReadKey("Type", type)) return nullptr;
  std::shared_ptr<XMLOptionValidator> validator;
  if (type == "Float") validator = std::make_shared<XMLOptionFloatValidator>();
  else if (type == "Number") validator = std::make_shared<XMLOptionNumberValidator>();
  if (validator != nullptr && !validator->ReadLimits(element.get())) validator.reset();
  return validator;
}

PropertyItem* XMLOptionsPropertyItemManager::CreateCustomListItem(ConfigurationSection* item, const char* name,
                                                                  std::uint32_t id, const char* description) {
  Section list(item->CopyAndChangeSubSection("CustomList"));
  if (list == nullptr) return nullptr;
  auto* custom = new XMLOptionsPropertyItemCustomList(name, id, description);
  const int count = list->NumSubSections("Item");
  for (int j = 1; j <= count; ++j) {
    Section entry(list->CopyAndChangeSubSection("Item", j));
    CString value, text;
    if (entry != nullptr && entry->ReadKey("Value", value) && entry->ReadKey("Name", text))
      custom->AddEntry(value, text);
  }
  return custom;
}

const OptionDescription* XMLOptionsPropertyItemManager::GetDescription(std::uint32_t id) const {
  auto it = m_descriptions.find(id);
  return it == m_descriptions.end() ? nullptr : &it->second;
}

std::vector<PropertyItem*> XMLOptionsPropertyItemManager::AllItems() const {
  std::vector<PropertyItem*> items;
  for (PropertyItemCategory* category : m_categories)
    for (PropertyItem* item : *category) items.push_back(item);
  return items;
}

void XMLOptionsPropertyItemManager::ResetItemToDefault(PropertyItem* item) {
  const OptionDescription* d = item != nullptr ? GetDescription(item->GetPropertyID()) : nullptr;
  if (d == nullptr || d->defaultText.IsEmpty()) return;
  if (d->type == "Number") static_cast<PropertyItemNumber*>(item)->SetData(d->defaultValue.i);
  else if (d->type == "Float") static_cast<PropertyItemFloat*>(item)->SetData(d->defaultValue.f);
  else if (d->type == "ColorPopup")
    static_cast<PropertyItemColorPopup*>(item)->SetData(static_cast<unsigned long>(d->defaultValue.i));
  else if (IsTwoEntry(d->type)) static_cast<PropertyItemTwoEntryList*>(item)->SetData(d->defaultValue.b);
  else if (d->type == "CustomList") static_cast<XMLOptionsPropertyItemCustomList*>(item)->SetDataByValue(d->defaultText);
  else if (d->type == "String") static_cast<PropertyItemString*>(item)->SetData(d->defaultText);
  else if (d->type == "FolderPath" || d->type == "FilePath") static_cast<PropertyItemPath*>(item)->SetData(d->defaultText);
}

void XMLOptionsPropertyItemManager::ResetToDefaults() {
  for (PropertyItem* item : AllItems()) ResetItemToDefault(item);
}

void XMLOptionsPropertyItemManager::LoadValues() {
  if (m_settings == nullptr) return;
  CString previous;
  Section current;
  for (PropertyItem* item : AllItems()) {
    const OptionDescription* d = GetDescription(item->GetPropertyID());
    if (d == nullptr) continue;
    if (d->section != previous) {
      previous = d->section;
      current.reset(m_settings->CopyAndChangeSubSection(d->section));
    }
    if (current == nullptr) continue;
    if (d->type == "Number" || d->type == "ColorPopup" || IsTwoEntry(d->type)) {
      int value = 0;
      if (!current->ReadInt(d->key, value)) continue;
      if (d->type == "Number") static_cast<PropertyItemNumber*>(item)->SetData(value);
      else if (d->type == "ColorPopup") static_cast<PropertyItemColorPopup*>(item)->SetData(static_cast<unsigned long>(value));
      else static_cast<PropertyItemTwoEntryList*>(item)->SetData(value != 0);
    } else if (d->type == "Float") {
      float value = 0.0f;
      if (current->ReadFloat(d->key, value)) static_cast<PropertyItemFloat*>(item)->SetData(value);
    } else {
      CString text;
      if (!current->ReadKey(d->key, text)) continue;
      if (d->type == "CustomList") static_cast<XMLOptionsPropertyItemCustomList*>(item)->SetDataByValue(text);
      else if (d->type == "String") static_cast<PropertyItemString*>(item)->SetData(text);
      else static_cast<PropertyItemPath*>(item)->SetData(text);
    }
  }
}

ConfigurationSection* XMLOptionsPropertyItemManager::GetTargetSection(int sourceIndex, const CString& section) {
  if (sourceIndex < 0 || sourceIndex >= static_cast<int>(m_targets.size())) return nullptr;
  ConfigurationSection* target = m_targets[sourceIndex];
  if (ConfigurationSection* child = target->CopyAndChangeSubSection(section)) return child;
  return target->CreateSubSection(section);
}

bool XMLOptionsPropertyItemManager::SaveValues() {
  CString previous;
  Section current;
  for (PropertyItem* item : AllItems()) {
    const OptionDescription* d = GetDescription(item->GetPropertyID());
    if (d == nullptr) continue;
    if (d->section != previous) {
      previous = d->section;
      current.reset(GetTargetSection(d->sourceIndex, d->section));
    }
    if (current == nullptr) continue;
    if (d->type == "Number") {
      int value = 0;
      static_cast<PropertyItemNumber*>(item)->GetData(value);
      current->WriteInt(d->key, value);
    } else if (d->type == "ColorPopup") {
      unsigned long value = 0;
      static_cast<PropertyItemColorPopup*>(item)->GetData(value);
      current->WriteInt(d->key, static_cast<int>(value));
    } else if (d->type == "Float") {
      float value = 0.0f;
      static_cast<PropertyItemFloat*>(item)->GetData(value);
      current->WriteFloat(d->key, value);
    } else if (IsTwoEntry(d->type)) {
      bool value = false;
      static_cast<PropertyItemTwoEntryList*>(item)->GetData(value);
      current->WriteInt(d->key, value ? 1 : 0);
    } else if (d->type == "CustomList") {
      CString value;
      static_cast<XMLOptionsPropertyItemCustomList*>(item)->GetDataValue(value);
      if (!value.IsEmpty()) current->WriteKey(d->key, value.GetString());
    } else if (IsText(d->type)) {
      CString value;
      if (d->type == "String") static_cast<PropertyItemString*>(item)->GetData(value);
      else static_cast<PropertyItemPath*>(item)->GetData(value);
      current->WriteKey(d->key, value.GetString());
    }
  }
  return true;
}

bool XMLOptionsPropertyItemManager::ValidateItem(PropertyItem* item) {
  const OptionDescription* d = item != nullptr ? GetDescription(item->GetPropertyID()) : nullptr;
  if (d == nullptr || d->validator == nullptr || d->validator->IsValid(item)) return true;
  CString message = d->validator->GetErrorText(item);
  auto* page = dynamic_cast<XMLOptionsPage*>(m_page);
  if (page != nullptr) {
    OvPropertySheet* sheet = page->GetSheet();
    if (sheet != nullptr && sheet->GetActivePage() != page) sheet->SetActivePage(page);
  }
  if (!message.IsEmpty()) {
    message += " The value will be reset to default.";
    OvMessageBox(nullptr, message, nullptr, MB_OK);
  }
  ResetItemToDefault(item);
  if (page != nullptr) page->RefreshList();
  return false;
}

bool XMLOptionsPropertyItemManager::ValidateAllItems() {
  for (PropertyItem* item : AllItems())
    if (!ValidateItem(item)) return false;
  return true;
}

void XMLOptionsPropertyItemManager::OnDataChanged(PropertyItem* item, PropertyListCtrl*, int) {
  if (auto* page = dynamic_cast<OvPropertyPage*>(m_page)) page->Changed();
  ValidateItem(item);
}
