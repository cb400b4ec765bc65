/*
 * Owns one configuration section and lets callers append, read and count the conditional-delete
 * entries in it. SetSection and GetSection copy in both directions, so no section is shared with a
 * caller or with another ImportInfo. Until SetSection has supplied a section, writing does
 * nothing, reading fails and the count is 0. Reading and counting step down into the sub-sections
 * on a temporary copy.
 */
#include "importspec/ImportInfo.h"

#include <memory>

#include "utilities/config/ConfigurationSection.h"

namespace {
constexpr const char* kItem = "Item";
constexpr char kBatchSeparator = '$';
}  // namespace

// GetSection returns a new copy, so it can be stored directly; each object then deletes its own
// section.
ImportInfo::ImportInfo(const ImportInfo& other) : m_section(other.GetSection()) {}

ImportInfo& ImportInfo::operator=(const ImportInfo& other) {
  if (this != &other) SetSection(other.m_section);
  return *this;
}

ImportInfo::~ImportInfo() { delete m_section; }

const char* ImportInfo::GetSubSectionName(ESection kind) {
  return kind == ConditionalDeleteRows ? "ConditionalDeleteRows" : "";
}

// The copy is made before the old section is deleted, so passing the held section itself works.
void ImportInfo::SetSection(const ConfigurationSection* section) {
  ConfigurationSection* copy = section != nullptr ? section->Copy() : nullptr;
  delete m_section;
  m_section = copy;
}

ConfigurationSection* ImportInfo::GetSection() const { return m_section != nullptr ? m_section->Copy() : nullptr; }

void ImportInfo::WriteConditionalDeleteSection(const char* item, const char* condition, int value,
                                               const std::vector<CString>* batches) {
  if (m_section == nullptr) return;
  std::unique_ptr<ConfigurationSection> rows(m_section->CreateSubSection(GetSubSectionName(ConditionalDeleteRows)));
  if (!rows) return;
  // New entries go to the end: with two present, the next gets number 3.
  std::unique_ptr<ConfigurationSection> entry(rows->CreateSubSection(kItem, rows->NumSubSections(kItem) + 1));
  if (!entry) return;
  entry->WriteKey("Item", item != nullptr ? item : "");
  entry->WriteKey("Condition", condition != nullptr ? condition : "");
  entry->WriteInt("Value", value);
  if (batches != nullptr) entry->WriteStringVector("Batches", *batches, kBatchSeparator);
}

// Once a section is held, a failed read leaves item and condition empty and value 0. Without one
// the outputs are not touched.
bool ImportInfo::ReadConditionalDeleteSection(int index, CString& item, CString& condition, int& value,
                                              std::vector<CString>& batches) const {
  if (m_section == nullptr) return false;
  item.Empty();
  condition.Empty();
  value = 0;
  // ChangeSubSection moves the object it is called on, so the descent uses a copy and m_section
  // keeps its position.
  std::unique_ptr<ConfigurationSection> section(m_section->Copy());
  if (!section->ChangeSubSection(GetSubSectionName(ConditionalDeleteRows))) return false;
  // With three entries -1 becomes 3; with none it becomes 0, which the next test rejects.
  if (index == -1) index = section->NumSubSections(kItem);
  if (index < 1 || !section->ChangeSubSection(kItem, index)) return false;
  section->ReadKey("Item", item);
  section->ReadKey("Condition", condition);
  section->ReadInt("Value", value);
  if (section->HasKey("Batches")) {
    batches.clear();
    section->ReadStringVector("Batches", batches, kBatchSeparator);
  }
  return true;
}

int ImportInfo::GetNumConditionalDeleteEntries() const {
  if (m_section == nullptr) return 0;
  std::unique_ptr<ConfigurationSection> section(m_section->Copy());
  if (!section->ChangeSubSection(GetSubSectionName(ConditionalDeleteRows))) return 0;
  return section->NumSubSections(kItem);
}

void ImportInfo::RemoveConditionalDeleteEntry(int index) {
  if (m_section == nullptr || index < 1) return;
  std::unique_ptr<ConfigurationSection> section(m_section->Copy());
  if (!section->ChangeSubSection(GetSubSectionName(ConditionalDeleteRows))) return;
  if (!section->ChangeSubSection(kItem, index)) return;
  section->DeleteSection();
}

// With no entries the count is 0, and RemoveConditionalDeleteEntry returns at once for that.
void ImportInfo::RemoveLastConditionalDeleteEntry() { RemoveConditionalDeleteEntry(GetNumConditionalDeleteEntries()); }
