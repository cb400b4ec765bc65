/*
 * Keeps a process-wide registry of resource tables, one per module, and answers lookups by type
 * and name from it. Registration turns each type and name into a normalized key and stores an
 * entry that points to the caller's bytes without copying them. A found entry serves as both the
 * resource handle and the loaded handle, so loading and locking are mere casts and a field read.
 * One mutex guards the tables and the current module.
 */
#include "platform/win/ModuleResources.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win/HtmlResources.h"
#include "platform/win/ResourceIds.h"

// Modules are told apart by the address of this object; the name takes no part in lookups.
struct OvModuleHandle {
  std::string name;
};

struct OvResourceEntry {
  const void* data;
  std::size_t size;
};

namespace {

// A type or name: a number, or a text compared without regard to case.
struct ResourceKey {
  bool isNumber = true;
  unsigned number = 0;
  std::string text;
  // Numbers sort before texts, so the two kinds never compare equal.
  bool operator<(const ResourceKey& o) const {
    if (isNumber != o.isNumber) return isNumber;
    return isNumber ? number < o.number : text < o.text;
  }
};

// Numbers and texts that mean the same resource get the same key: "#23" equals
// MAKEINTRESOURCE(23), and "menu" equals "MENU". A null pointer counts as number 0. The length
// test allows at most five digits after '#', so the conversion can't overflow; "#123456" stays a
// text.
ResourceKey KeyOf(LPCTSTR value) {
  ResourceKey key;
  if (IS_INTRESOURCE(value)) {
    key.number = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(value));
    return key;
  }
  key.isNumber = false;
  std::string text(value);
  // "#123" names resource 123, as the class library writes numbers as text.
  if (text.size() > 1 && text[0] == '#' && text.find_first_not_of("0123456789", 1) == std::string::npos &&
      text.size() < 7) {
    key.isNumber = true;
    key.number = static_cast<unsigned>(std::stoul(text.substr(1)));
    return key;
  }
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  key.text = text;
  return key;
}

struct ModuleTable {
  // (type, name) -> entry; entries are stable (never moved once made).
  std::map<std::pair<ResourceKey, ResourceKey>, std::unique_ptr<OvResourceEntry>> entries;
};

// Handles given out are addresses of program or of the objects owned by named, so neither may move
// or be erased while the process runs.
struct Registry {
  std::mutex mutex;
  OvModuleHandle program{"<program>"};
  std::map<std::string, std::unique_ptr<OvModuleHandle>> named;
  std::map<HINSTANCE, ModuleTable> tables;
  std::vector<HINSTANCE> order;  // modules in the order they registered
  HINSTANCE current = nullptr;   // null: the program's
  std::map<unsigned, std::unique_ptr<OvResourceEntry>> html;  // entries made for the HTML table
};

// Built on first use, so registrars that run before main, in whatever order, find it ready.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

HINSTANCE ProgramLocked(Registry& r) { return &r.program; }

// The caller must hold the mutex. It is not recursive, so code that already has it calls this
// instead of FindResource.
HRSRC FindLocked(Registry& r, HMODULE module, LPCTSTR name, LPCTSTR type) {
  if (name == nullptr || type == nullptr) return nullptr;
  if (module == nullptr) module = ProgramLocked(r);
  auto table = r.tables.find(module);
  const auto key = std::make_pair(KeyOf(type), KeyOf(name));
  if (table != r.tables.end()) {
    auto it = table->second.entries.find(key);
    if (it != table->second.entries.end()) return it->second.get();
  }
  // Type 23 is RT_HTML. The entry made for a page is kept, so repeated lookups return the same
  // handle as long as the HTML table gives the same bytes and size.
  if (module == ProgramLocked(r) && key.first.isNumber && key.first.number == 23 && key.second.isNumber) {
    const void* data = nullptr;
    std::size_t size = 0;
    if (OvFindHtmlResource(key.second.number, data, size)) {
      auto& entry = r.html[key.second.number];
      if (!entry || entry->data != data || entry->size != size) entry.reset(new OvResourceEntry{data, size});
      return entry.get();
    }
  }
  return nullptr;
}

}  // namespace

HINSTANCE AfxGetInstanceHandle() {
  Registry& r = TheRegistry();
  return &r.program;
}

HINSTANCE OvModuleNamed(const char* name) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.mutex);
  // A null name and an empty one share one module.
  auto& slot = r.named[name != nullptr ? name : ""];
  if (!slot) slot.reset(new OvModuleHandle{name != nullptr ? name : ""});
  return slot.get();
}

void OvRegisterResources(HINSTANCE module, const OvResource* table, std::size_t count) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.mutex);
  if (module == nullptr) module = ProgramLocked(r);
  // This must be tested before the next line creates the table; otherwise the module would never
  // get its place in the search order.
  if (r.tables.find(module) == r.tables.end()) r.order.push_back(module);
  ModuleTable& target = r.tables[module];
  for (std::size_t i = 0; i < count; ++i) {
    const OvResource& resource = table[i];
    if (resource.type == nullptr) continue;
    // The number is cut to 16 bits here, so id 65537 would be stored as 1.
    const LPCTSTR name = resource.name != nullptr ? resource.name : MAKEINTRESOURCE(resource.id);
    auto& entry = target.entries[std::make_pair(KeyOf(resource.type), KeyOf(name))];
    // Replacing an entry frees the earlier one, so a handle found for this key before the call
    // must not be used after it.
    entry.reset(new OvResourceEntry{resource.data, resource.size});
  }
}

HINSTANCE AfxGetResourceHandle() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.mutex);
  return r.current != nullptr ? r.current : ProgramLocked(r);
}

void AfxSetResourceHandle(HINSTANCE module) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.mutex);
  // Null is stored as it is and read back as the program's module.
  r.current = module;
}

HINSTANCE AfxFindResourceHandle(LPCTSTR name, LPCTSTR type) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.mutex);
  // A module may appear here more than once; that costs a second lookup but does not change the
  // answer, since the first hit returns.
  std::vector<HINSTANCE> search;
  search.push_back(r.current != nullptr ? r.current : ProgramLocked(r));
  search.push_back(ProgramLocked(r));
  search.insert(search.end(), r.order.begin(), r.order.end());
  for (HINSTANCE module : search)
    if (FindLocked(r, module, name, type) != nullptr) return module;
  return nullptr;
}

HRSRC FindResource(HMODULE module, LPCTSTR name, LPCTSTR type) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.mutex);
  return FindLocked(r, module, name, type);
}

// A resource's block is read-only: LockResource hands it out as const.
HGLOBAL LoadResource(HMODULE, HRSRC resource) { return const_cast<void*>(static_cast<const void*>(resource)); }

const void* LockResource(HGLOBAL data) {
  // The handle is the entry itself, as LoadResource passed it on.
  return data != nullptr ? static_cast<const OvResourceEntry*>(data)->data : nullptr;
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
  return resource != nullptr ? static_cast<DWORD>(resource->size) : 0;
}

// Nothing was allocated by loading, so there is nothing to free; FALSE is this call's success
// value on Windows.
BOOL FreeResource(HGLOBAL) { return FALSE; }

bool OvLoadToolBarResource(LPCTSTR name, OvToolBarLayout& layout, HINSTANCE* module) {
  layout = OvToolBarLayout();
  // Both lookups take the mutex themselves, so this function must be called without it.
  HINSTANCE from = AfxFindResourceHandle(name, RT_TOOLBAR);
  HRSRC resource = from != nullptr ? FindResource(from, name, RT_TOOLBAR) : nullptr;
  if (resource == nullptr) return false;
  const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(from, resource)));
  const std::size_t size = SizeofResource(from, resource);
  // Reads a little-endian WORD byte by byte, whatever the alignment: 0x10 0x01 gives 0x0110, or
  // 272.
  auto word = [&](std::size_t index) { return static_cast<WORD>(bytes[2 * index] | (bytes[2 * index + 1] << 8)); };
  // The pointer and the eight header bytes are checked before a word is read, and the order of the
  // tests matters.
  if (bytes == nullptr || size < 8 || word(0) != 1) return false;
  const std::size_t count = word(3);
  // With three items the resource needs 8 + 6 = 14 bytes. On failure layout stays empty and module
  // is not written.
  if (size < 8 + 2 * count) return false;
  layout.buttonWidth = word(1);
  layout.buttonHeight = word(2);
  for (std::size_t i = 0; i < count; ++i) layout.commands.push_back(word(4 + i));
  if (module != nullptr) *module = from;
  return true;
}

// Gathers the ids of all modules, sorted and without duplicates. Resources with text names, and
// pages known only to the HTML table, are not listed.
std::vector<unsigned> OvRegisteredResourceIds(LPCTSTR type) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.mutex);
  const ResourceKey wanted = KeyOf(type);
  std::vector<unsigned> ids;
  for (const auto& module : r.tables)
    for (const auto& entry : module.second.entries)
      if (!(entry.first.first < wanted) && !(wanted < entry.first.first) && entry.first.second.isNumber)
        ids.push_back(entry.first.second.number);
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}
