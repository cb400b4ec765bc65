/*
 * Gathers the entries that static Registrar objects add at start-up into one shared list and hands
 * out a sorted copy without duplicates.
 */
#include "app/core/DialogCommands.h"

#include <algorithm>

namespace dialogcommands {
namespace {

// Built on first use, so a Registrar in another source file can run before this file's statics
// exist.
std::vector<Entry>& Registered() {
  static std::vector<Entry> entries;
  return entries;
}

}  // namespace

Registrar::Registrar(std::initializer_list<Entry> entries) {
  Registered().insert(Registered().end(), entries.begin(), entries.end());
}

std::vector<Entry> All() {
  std::vector<Entry> all = Registered();
  auto key = [](const Entry& e) { return std::make_pair(static_cast<int>(e.needs), e.id); };
  std::sort(all.begin(), all.end(), [&](const Entry& a, const Entry& b) { return key(a) < key(b); });
  all.erase(std::unique(all.begin(), all.end(), [&](const Entry& a, const Entry& b) { return key(a) == key(b); }),
            all.end());
  return all;
}

}  // namespace dialogcommands
