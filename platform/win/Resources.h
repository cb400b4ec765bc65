#pragma once
// String resources: texts compiled into the program and its libraries and
// looked up by numeric identifier. Each library registers its table from a
// static initialiser; a later registration of the same identifier wins.
#include <cstddef>

struct OvStringResource {
  unsigned id;
  const char* text;
};

// Adds a table of string resources. The table must outlive the process
// (a static array).
void OvRegisterStringResources(const OvStringResource* table, std::size_t count);

// The text of a string resource, or null when no table holds the identifier.
const char* OvFindStringResource(unsigned id);

// Registers a static table at load time of the library that defines it.
struct OvStringResourceRegistrar {
  OvStringResourceRegistrar(const OvStringResource* table, std::size_t count) {
    OvRegisterStringResources(table, count);
  }
};
