#pragma once
// The free-form settings of a project file: one XML document in the stream
// "ProjectSettings" whose root element "ProjectSettings" holds one child
// element per section (the import description, default selections, the
// audit trail, ...). The project loads the document once and writes it back
// whole on every save; it reads no key of it itself.
#include "platform/classlib/CString.h"

class ConfigurationSection;
class OvStreamSource;

class ProjectSettings {
public:
  static const char* StreamName() { return "ProjectSettings"; }

  // The section on the root "ProjectSettings" of the source's document,
  // owned by the caller; never null. A source without the stream gives an
  // empty document; a document of older programs, whose root was the import
  // description "ImportInfo", is moved under a new root. A parse error
  // throws the XML layer's exception.
  static ConfigurationSection* Load(const OvStreamSource& source);
  // As Load, but a document that cannot be read (damaged, or refused as
  // hostile: entities, an expansion bomb, deep nesting) gives the empty
  // document with the root "ProjectSettings", and problem receives the
  // reason; problem is emptied otherwise. The stream is left as it is.
  static ConfigurationSection* LoadOrDefaults(const OvStreamSource& source, CString& problem);

  // Writes the whole document of section (an XML section) into the stream;
  // false when the stream cannot be written or section is not XML.
  static bool Save(const ConfigurationSection& section, const OvStreamSource& source);
};
