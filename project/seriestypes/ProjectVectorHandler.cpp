/*
 * Keeps pointers to the series-type prototypes in one vector ordered by id, and answers look-ups
 * with a binary search on the id followed by a filter on the other properties. The first Instance
 * call runs RegisterSeriesTypes, and prototypes built there come back through RegisterPrototype
 * into Add on the same Storage object. The vector owns nothing, so a prototype must live as long
 * as it can be looked up.
 */
#include "project/seriestypes/ProjectVectorHandler.h"

#include <algorithm>
#include <cstring>

#include "model/info/ModelInfo.h"
#include "project/seriestypes/SeriesTypeFamilies.h"
#include "utilities/Exception.h"

namespace {

// Byte by byte as unsigned characters; a prefix sorts first.
bool IdLess(const char* left, const char* right) {
  // A null id compares as the empty text and so sorts before all others.
  const auto* a = reinterpret_cast<const unsigned char*>(left ? left : "");
  const auto* b = reinterpret_cast<const unsigned char*>(right ? right : "");
  for (; *a != 0 && *a == *b; ++a, ++b) {
  }
  return *a < *b;
}

bool IdBefore(const ProjectVector* entry, const char* id) { return IdLess(entry->GetName(), id); }
bool IdAfter(const char* id, const ProjectVector* entry) { return IdLess(id, entry->GetName()); }

}  // namespace

const ProjectVector* ProjectVectorHandler::Iterator::operator*() const {
  if (owner == nullptr || position >= owner->entries.size())
    throw InvalidOperationException("A series-type iterator at the end was dereferenced.");
  return owner->entries[position];
}

ProjectVectorHandler::Iterator& ProjectVectorHandler::Iterator::operator++() {
  ++position;
  return *this;
}

ProjectVectorHandler::Iterator ProjectVectorHandler::Iterator::operator++(int) {
  Iterator before = *this;
  ++position;
  return before;
}

ProjectVectorHandler& ProjectVectorHandler::Storage() {
  static ProjectVectorHandler registry;
  return registry;
}

ProjectVectorHandler* ProjectVectorHandler::Instance() {
  ProjectVectorHandler& registry = Storage();
  // The static runs the registration once. Prototype constructors must reach the registry through
  // Storage, because calling Instance from here would re-enter this initialisation before it has
  // finished.
  static const bool registered = (RegisterSeriesTypes(), true);
  (void)registered;
  return &registry;
}

ProjectVectorHandler::~ProjectVectorHandler() = default;

void RegisterPrototype(const ProjectVector* prototype) { ProjectVectorHandler::Storage().Add(prototype); }

void ProjectVectorHandler::Add(const ProjectVector* prototype) {
  // The lower bound is the first equal id, so of the two "tcv" prototypes the one added later
  // stands first.
  const auto at = std::lower_bound(entries.begin(), entries.end(), prototype->GetName(), IdBefore);
  entries.insert(at, prototype);
}

ProjectVectorHandler::Iterator ProjectVectorHandler::Find(const char* id, ProjectVector::VectorTypeEnum vectorType,
                                                          ProjectVector::DataTypeEnum dataType,
                                                          const ModelInfo* model) const {
  const ProjectVector key(vectorType, id, dataType, ProjectVector::NoComponent, ProjectVector::NoNumber);
  const auto first = std::lower_bound(entries.begin(), entries.end(), key.GetName(), IdBefore);
  const auto last = std::upper_bound(first, entries.end(), key.GetName(), IdAfter);
  const int modelType = model != nullptr ? static_cast<int>(model->modelType) : 0;
  for (auto at = first; at != last; ++at) {
    const ProjectVector* entry = *at;
    if (entry->GetType() != key.GetType()) continue;
    if ((entry->GetDataType() & key.GetDataType()) == 0) continue;
    const int mask = entry->GetModelType();
    // A mask of 0 fits with or without a model; a non-zero mask needs one. With a PLS model the
    // PCA "tcv" is skipped and the predictive one is found.
    if (mask != 0 && (model == nullptr || (mask & modelType) == 0)) continue;
    return Iterator(this, static_cast<std::size_t>(at - entries.begin()));
  }
  return end();
}

const ProjectVector* ProjectVectorHandler::GetNumVector(int vectorType) const {
  return NumberingPrototype(vectorType >= 2 && vectorType <= 6 ? vectorType : 1);
}

bool ProjectVectorHandler::IsNumVector(const char* id) const { return id != nullptr && std::strcmp(id, "Num") == 0; }
