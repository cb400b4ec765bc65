#pragma once
// Small helpers over ConfigurationSection for the template settings readers
// and writers: children as owned objects, found by name and 1-based index.
#include <memory>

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
