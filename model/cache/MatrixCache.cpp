/*
 * Keeps copies of matrices in an ordered map whose keys compare by type and then by the two
 * indices. Lookups and stores both ask IsOn first, so entries kept before the cache state went off
 * stay in the map and are found again once it is back on, unless ClearCache ran.
 */
#include "model/cache/MatrixCache.h"

#include <tuple>

#include "dataset/project/NCProjectBase.h"
#include "numeric/containers/NCDataMatrix.h"

bool MatrixID::operator<(const MatrixID& other) const {
  return std::tie(m_type, m_first, m_second) < std::tie(other.m_type, other.m_first, other.m_second);
}

MatrixCache::MatrixCache(const NCProjectBase* project) : m_map(new Entries), m_project(project) {}

MatrixCache::MatrixCache(const MatrixCache& other) : m_map(new Entries(*other.m_map)), m_project(other.m_project) {}

MatrixCache& MatrixCache::operator=(const MatrixCache& other) {
  if (this != &other) {
    // The new map is built before the swap, so a failed allocation leaves this cache as it was.
    auto copy = std::make_unique<Entries>(*other.m_map);
    m_map.swap(copy);
    m_project = other.m_project;
  }
  return *this;
}

MatrixCache::~MatrixCache() = default;

bool MatrixCache::IsOn() const { return m_project != nullptr && m_project->GetCacheState(); }

const NCDataMatrix<float>* MatrixCache::GetCachedMatrix(MatrixID id) const {
  if (!IsOn()) return nullptr;
  const auto found = m_map->find(id);
  return found == m_map->end() ? nullptr : found->second.Get();
}

void MatrixCache::CacheMatrix(const MatrixID& id, const NCDataMatrix<float>* matrix) {
  if (matrix == nullptr || !IsOn()) return;
  OvPointer<NCDataMatrix<float>> copy(new NCDataMatrix<float>(*matrix));
  m_map->insert_or_assign(id, copy);
}

void MatrixCache::ClearCache() { m_map->clear(); }
