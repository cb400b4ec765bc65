// Parses arbitrary bytes as an XML settings text and walks every section,
// key and list it yields. Nothing may crash, hang, read outside files or
// leave the library as anything but the system's exception.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "utilities/Exception.h"
#include "utilities/config/XMLInputStream.h"
#include "utilities/config/XMLSection.h"

namespace {

void Walk(ConfigurationSection& section, int depth) {
  if (depth > 16) return;
  CString text;
  int i = 0;
  double d = 0;
  std::vector<int> ints;
  std::vector<CString> strings;
  double values[5];
  for (const char* key : {"a", "k", "id", "n", "v"}) {
    section.ReadKey(key, text);
    section.ReadInt(key, i);
    section.ReadDouble(key, d);
    section.ReadIntVector(key, ints);
    section.ReadStringVector(key, strings, ';');
    section.ReadDoubleVector(key, values, 4);
  }
  XMLSection* xml = dynamic_cast<XMLSection*>(&section);
  if (xml) {
    CString flushed;
    xml->Flush(flushed, true, false);
  }
  XMLSection target;
  std::unique_ptr<ConfigurationSection> root(target.CreateSubSection("Copy"));
  section.WriteToSection(root.get());
  for (const char* name : {"R", "A", "B", "Series", "Settings"}) {
    std::unique_ptr<ConfigurationSectionVector> all(section.GetAllSubSections(name));
    if (!all) continue;
    for (auto& child : *all) Walk(*child, depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MemoryXMLInputStream bytes(data, static_cast<unsigned int>(size));
  try {
    XMLSection section(&bytes, false);
    Walk(section, 0);
    std::unique_ptr<ConfigurationSectionVector> roots(section.GetAllSubSections("R"));
  } catch (const Exception&) {
  }
  return 0;
}
