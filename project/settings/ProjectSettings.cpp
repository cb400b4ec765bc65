/*
 * Keeps settings in one XML stream whose name, StreamName(), is also the name of its root section.
 * Loading first moves an older layout under that root, so later code meets one shape; saving
 * reports failure through its result.
 */
#include "project/settings/ProjectSettings.h"

#include <istream>
#include <memory>
#include <ostream>

#include "utilities/Exception.h"
#include "utilities/config/XMLSection.h"
#include "utilities/streamsource/OvStreamSource.h"

ConfigurationSection* ProjectSettings::Load(const OvStreamSource& source) {
  std::unique_ptr<XMLSection> document;
  {
    // A null stream is no error: an empty document stands in.
    std::unique_ptr<std::istream> in(source.GetIStream(StreamName()));
    document = in ? std::make_unique<XMLSection>(*in, false) : std::make_unique<XMLSection>();
  }
  if (document->HasSection("ImportInfo", -1)) {
    // Older programs kept only the import description, as the root.
    XMLSection copy;
    {
      // The detour through a second document lets the old root be deleted before the new one is
      // created.
      std::unique_ptr<ConfigurationSection> copyRoot(copy.CreateSubSection("ImportInfo"));
      std::unique_ptr<ConfigurationSection> oldRoot(document->CreateSubSection("ImportInfo"));
      oldRoot->WriteToSection(copyRoot.get());
      oldRoot->DeleteSection();
    }
    std::unique_ptr<ConfigurationSection> root(document->CreateSubSection(StreamName()));
    std::unique_ptr<ConfigurationSection> importInfo(root->CreateSubSection("ImportInfo"));
    std::unique_ptr<ConfigurationSection> copied(copy.CreateSubSection("ImportInfo"));
    copied->WriteToSection(importInfo.get());
  }
  return document->CreateSubSection(StreamName());
}

ConfigurationSection* ProjectSettings::LoadOrDefaults(const OvStreamSource& source, CString& problem) {
  problem.Empty();
  try {
    return Load(source);
  } catch (const Exception& error) {
    // Only Exception ends up here; other exception types pass to the caller.
    problem = error.Why();
  }
  XMLSection defaults;
  return defaults.CreateSubSection(StreamName());
}

bool ProjectSettings::Save(const ConfigurationSection& section, const OvStreamSource& source) {
  // Checked before the output stream is requested, so a section of another kind fails without
  // touching the source.
  const XMLSection* xml = dynamic_cast<const XMLSection*>(&section);
  if (xml == nullptr) return false;
  std::unique_ptr<std::ostream> out(source.GetOStream(StreamName()));
  if (!out) return false;
  return xml->Flush(*out) && out->good();
}
