#pragma once
// Small helpers over ConfigurationSection for the template settings readers
// and writers: children as owned objects, found by name and 1-based index.
#include <map>
#include <memory>

#include "platform/classlib/CString.h"

#include "utilities/config/ConfigurationSection.h"

typedef std::unique_ptr<ConfigurationSection> SectionPtr;

// The index-th child of that name, or null; the parent is not moved.
inline SectionPtr ChildSection(const ConfigurationSection* parent, const char* name, int index = 1) {
  if (!parent) return nullptr;
  SectionPtr copy(parent->Copy());
  if (!copy || !copy->ChangeSubSection(name, index)) return nullptr;
  return copy;
}

// A child of that name, appended when the parent has none at that index.
inline SectionPtr NewChildSection(const ConfigurationSection* parent, const char* name, int index = 1) {
  return SectionPtr(parent->CreateSubSection(name, index));
}

// The per-variable entries under parent: each child named childName holds a
// "Variable" key and a record that loads itself from the child. With
// keepFirst a variable named twice keeps its first record, else its last.
// The number of children read.
template <typename Record>
int ReadPerVariable(const ConfigurationSection* parent, const char* childName, std::map<CString, Record>& into,
                    bool keepFirst) {
  const int count = parent ? parent->NumSubSections(childName) : 0;
  for (int n = 1; n <= count; ++n) {
    SectionPtr child = ChildSection(parent, childName, n);
    if (!child) continue;
    CString name;
    child->ReadKey("Variable", name);
    Record record;
    record.Load(child.get());
    if (keepFirst) into.emplace(name, record);
    else into[name] = record;
  }
  return count;
}
