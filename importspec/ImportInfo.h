#pragma once
// A configuration section ("ImportInfo") that lists the conditional-delete
// entries of an import: sub-section "ConditionalDeleteRows", one "Item"
// sub-section per entry, numbered from 1, with the keys "Item", "Condition",
// "Value" and, optionally, "Batches" ('$'-separated). What an entry selects
// is up to the caller that applies it.
#include <vector>

#include "platform/classlib/CString.h"

class ConfigurationSection;

class ImportInfo {
public:
  enum ESection { ConditionalDeleteRows = 0 };

  ImportInfo() = default;
  ImportInfo(const ImportInfo& other);
  ImportInfo& operator=(const ImportInfo& other);
  ~ImportInfo();

  static const char* GetSectionName() { return "ImportInfo"; }
  // The empty text for an unknown kind.
  static const char* GetSubSectionName(ESection kind);

  // Holds a copy of section (none for null).
  void SetSection(const ConfigurationSection* section);
  // A new copy owned by the caller; null when none is held.
  ConfigurationSection* GetSection() const;

  void WriteConditionalDeleteSection(const char* item, const char* condition, int value,
                                     const std::vector<CString>* batches);
  // index from 1; -1 reads the last entry. The batches are left as they
  // were when the entry has none.
  bool ReadConditionalDeleteSection(int index, CString& item, CString& condition, int& value,
                                    std::vector<CString>& batches) const;
  int GetNumConditionalDeleteEntries() const;
  void RemoveConditionalDeleteEntry(int index);
  void RemoveLastConditionalDeleteEntry();

private:
  ConfigurationSection* m_section = nullptr;
};
