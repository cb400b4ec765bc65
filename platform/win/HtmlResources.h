#pragma once
// HTML resources (resource type 23): byte blocks compiled into the program
// and its libraries, found by numeric identifier. XML settings and templates
// that ship with the program are kept this way. Each library registers its
// table from a static initialiser; a later registration of an identifier wins.
#include <cstddef>

struct OvHtmlResource {
  unsigned id;
  const void* data;  // must outlive the process (static storage)
  std::size_t size;  // in bytes
};

void OvRegisterHtmlResources(const OvHtmlResource* table, std::size_t count);

// The block of resource id; false (and data, size untouched) when no table
// holds it.
bool OvFindHtmlResource(unsigned id, const void*& data, std::size_t& size);

struct OvHtmlResourceRegistrar {
  OvHtmlResourceRegistrar(const OvHtmlResource* table, std::size_t count) { OvRegisterHtmlResources(table, count); }
};
