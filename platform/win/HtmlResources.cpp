/*
 * Keeps one process-wide map from identifier to byte block, filled by registration and read by
 * lookup under the same mutex.
 */
#include "platform/win/HtmlResources.h"

#include <mutex>
#include <unordered_map>

namespace {

struct Block {
  const void* data;
  std::size_t size;
};

// Function-local statics: registrars run from other libraries' static
// initialisers, in no fixed order relative to this file's.
std::mutex& HtmlTableMutex() {
  static std::mutex mutex;
  return mutex;
}

std::unordered_map<unsigned, Block>& HtmlTable() {
  static std::unordered_map<unsigned, Block> table;
  return table;
}

}  // namespace

void OvRegisterHtmlResources(const OvHtmlResource* table, std::size_t count) {
  if (!table) return;
  std::lock_guard<std::mutex> lock(HtmlTableMutex());
  // Only the pointer and size are stored, not the bytes; assignment replaces an earlier entry.
  for (std::size_t i = 0; i < count; ++i) HtmlTable()[table[i].id] = Block{table[i].data, table[i].size};
}

bool OvFindHtmlResource(unsigned id, const void*& data, std::size_t& size) {
  std::lock_guard<std::mutex> lock(HtmlTableMutex());
  const auto found = HtmlTable().find(id);
  // An entry with null data counts as absent, so registering one hides an earlier block.
  if (found == HtmlTable().end() || !found->second.data) return false;
  data = found->second.data;
  size = found->second.size;
  return true;
}
