/*
 * Keeps one map from identifier to text, filled by registration and read by lookup under the same
 * mutex.
 */
#include "platform/win/Resources.h"

#include <mutex>
#include <unordered_map>

namespace {

struct ResourceTable {
  std::mutex mutex;
  std::unordered_map<unsigned, const char*> strings;
};

// Built on first call, so static initialisers can register in any order.
ResourceTable& Table() {
  static ResourceTable* table = new ResourceTable;  // outlives static destructors
  return *table;
}

}  // namespace

void OvRegisterStringResources(const OvStringResource* table, std::size_t count) {
  ResourceTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  // Only the pointer is stored, so the text itself must stay alive too.
  for (std::size_t i = 0; i < count; ++i) t.strings[table[i].id] = table[i].text;
}

const char* OvFindStringResource(unsigned id) {
  ResourceTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.strings.find(id);
  return it == t.strings.end() ? nullptr : it->second;
}
