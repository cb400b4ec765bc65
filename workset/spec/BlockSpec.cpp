/*
 * Keeps the terms of one block in sorter order, with scalings and transformations held beside them
 * as sparse lists keyed by zero-based term position. Adding or removing a term therefore also
 * shifts those keys and updates the class and block-scaling use counts and the term summaries.
 * Lookups by term are binary searches and rely on the sorter order. Dataset values are fetched
 * lazily into a cache, which is emptied when the model number or the dataset changes. The stream
 * code writes the block as a directory of sections and reads two record versions, recounting the
 * uses after a successful read.
 */
#include "workset/spec/BlockSpec.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <set>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/project/NCProjectBase.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/usercomm/UserComm.h"
#include "workset/pipes/BatchPreProcessSegment.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/BlockPipe.h"
#include "workset/pipes/ExpandSegment.h"
#include "workset/pipes/PipeFront.h"
#include "workset/pipes/ScaleSegment.h"
#include "workset/pipes/TransformSegment.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/WorksetStreamSupport.h"

OV_DEFINE_USTREAMABLE_DATA(BlockSpec, 2, "BlockSpec")

namespace {

// A scaling that neither centres nor scales is not stored.
bool IsNeutralBlockScale(const ScaleStruct& s) {
  return s.GetBaseScale() == ScaleE::NoScaling && s.GetCenterType() == CenterTypeE::NotCentered &&
         s.GetBlockScaleType() == BlockScaleTypeE::NoBlockScaling && s.GetModifier() == 1.0f;
}

// The entries are a vector of pairs in ascending key order, and all four key helpers depend on
// that. The result is the first entry whose key is not below the one asked for: with keys 0, 3 and
// 7, asking for 4 gives the entry of 7.
template <class Entries, class Key>
typename Entries::iterator LowerBoundOfKey(Entries& entries, Key key) {
  return std::lower_bound(entries.begin(), entries.end(), key,
                          [](const typename Entries::value_type& e, Key k) { return e.first < k; });
}

// The returned pointer leads into the vector itself, so it becomes invalid once an entry is
// inserted or erased.
template <class Entries, class Key>
const typename Entries::value_type* FindKey(const Entries& entries, Key key) {
  auto it = std::lower_bound(entries.begin(), entries.end(), key,
                             [](const typename Entries::value_type& e, Key k) { return e.first < k; });
  return it != entries.end() && it->first == key ? &*it : nullptr;
}

// Inserting at the lower bound keeps the keys ascending and unique. With keys 0, 3 and 7, storing
// 4 puts it before 7, while storing 3 replaces the value already there.
template <class Entries, class Key, class Value>
void StoreKey(Entries& entries, Key key, const Value& value) {
  auto it = LowerBoundOfKey(entries, key);
  if (it != entries.end() && it->first == key)
    it->second = value;
  else
    entries.insert(it, typename Entries::value_type(key, value));
}

template <class Entries, class Key>
void EraseKey(Entries& entries, Key key) {
  auto it = LowerBoundOfKey(entries, key);
  if (it != entries.end() && it->first == key) entries.erase(it);
}

ModelTerm SimpleModelTerm(unsigned long variableID, int lag, const NCVariables* variables) {
  NCIntegralVector<unsigned long, 0> mothers;
  mothers.push_back(variableID);
  // Lag 0 is expressed by passing no lag vector at all, which keeps an unlagged term distinct from
  // one that carries lags.
  if (lag == 0) return ModelTerm(&mothers, nullptr, variables);
  NCIntegralVector<int, -99> lags;
  lags.push_back(lag);
  return ModelTerm(&mothers, &lags, variables);
}

const NCVariables* VariablesOf(const NCProjectBase* project) {
  return project != nullptr ? project->GetVariables() : nullptr;
}

}  // namespace

// ---- data cache --------------------------------------------------------

const NCDataMatrix<float>& BlockDataCache::GetDataMatrix() {
  // A negative model number is read as model 0. The returned reference points into the cache and
  // must not be used after Empty, unless another block still shares the entry.
  if (!dataMatrix)
    dataMatrix = std::make_shared<NCDataMatrix<float>>(
        owner->GetDataSet()->GetDataMatrix(std::max(owner->GetModelNumber(), 0)));
  return *dataMatrix;
}

const NCIntegralVector<unsigned long, 0>& BlockDataCache::GetVariableIDs() {
  if (!variableIDs)
    variableIDs = std::make_shared<NCIntegralVector<unsigned long, 0>>(
        owner->GetDataSet()->GetVariableIDs(std::max(owner->GetModelNumber(), 0)));
  return *variableIDs;
}

const std::map<unsigned int, int>& BlockDataCache::GetVariableIndexMap() {
  if (!variableIndexMap) {
    const NCIntegralVector<unsigned long, 0>& ids = GetVariableIDs();
    auto map = std::make_shared<std::map<unsigned int, int>>();
    // Maps each variable ID to its 1-based column: IDs 7 and 9 give 7 to 1 and 9 to 2. If an ID
    // occurs twice, emplace keeps the first column.
    for (int k = 1; k <= ids.Size(); ++k) map->emplace(static_cast<unsigned int>(ids[k]), k);
    variableIndexMap = map;
  }
  return *variableIndexMap;
}

void BlockDataCache::Empty() {
  dataMatrix.reset();
  variableIDs.reset();
  variableIndexMap.reset();
}

// ---- construction ------------------------------------------------------

BlockSpec::BlockSpec(const NCDataSet* set) : m_dataSet(set) {
  m_cache.owner = this;
  if (m_dataSet != nullptr) {
    m_dataSet->IncrementUseCount();
    // A non-null treatment list marks a block on a batch dataset. Without it the batch Y setter
    // does nothing and the getter returns null.
    if (m_dataSet->GetBatchInfoVector() != nullptr) m_batchYTreatments = std::make_unique<BatchYEntries>();
  }
  m_sorter.SetDataSetAndModel(m_dataSet, 0);
  // Besides the changes of the table, the release of its values from
  // memory: the cache shares their storage and would keep it alive.
  IWantToKnow(NCDataSet::GetClassID(), this,
              NCDataSet::Merged | NCDataSet::Added | NCDataSet::Removed | NCDataSet::ValuesReleased);
}

BlockSpec::BlockSpec(const BlockSpec& other) : UStreamBase(), ConstructDestructMessage(), m_dataSet(other.m_dataSet) {
  // The copy starts with an empty cache that names itself as owner. Taking over the owner pointer
  // of the other block would fetch data by that block's model number.
  m_cache.owner = this;
  // Each block holds its own use of the dataset, matched by the decrement in the destructor.
  if (m_dataSet != nullptr) m_dataSet->IncrementUseCount();
  IWantToKnow(NCDataSet::GetClassID(), this,
              NCDataSet::Merged | NCDataSet::Added | NCDataSet::Removed | NCDataSet::ValuesReleased);
  // Terms are cloned one by one, since each block owns its terms. Their order carries over, so the
  // position keys of the copied scalings and transformations still fit.
  for (const auto& t : other.m_terms) m_terms.push_back(std::make_unique<ModelTerm>(*t));
  if (other.m_observations) m_observations = std::make_unique<NCIntegralVector<int, -99>>(*other.m_observations);
  m_scales = other.m_scales;
  m_transforms = other.m_transforms;
  if (other.m_batchYTreatments) m_batchYTreatments = std::make_unique<BatchYEntries>(*other.m_batchYTreatments);
  m_blockScalingUses = other.m_blockScalingUses;
  m_classUses = other.m_classUses;
  m_modelNumber = other.m_modelNumber;
  m_sorter = other.m_sorter;
}

BlockSpec::~BlockSpec() {
  // The terms are destroyed while the dataset is still counted as in use; only then is this
  // block's use given up.
  m_terms.clear();
  if (m_dataSet != nullptr) m_dataSet->DecrementUseCount();
}

void BlockSpec::Clear() {
  m_terms.clear();
  // The terms are dropped without TermCounted, so the lag count and the order bound have to be
  // marked unknown here.
  TermsChanged();
  m_scales.clear();
  m_transforms.clear();
  m_batchYTreatments.reset();
  if (m_dataSet != nullptr && m_dataSet->GetBatchInfoVector() != nullptr)
    m_batchYTreatments = std::make_unique<BatchYEntries>();
  m_blockScalingUses.clear();
  m_classUses.clear();
  m_observations.reset();
  m_sorter = TermSorter();
  // The fresh sorter has no dataset yet. The block keeps its dataset and model number through a
  // Clear, so both are handed to the sorter again.
  m_sorter.SetDataSetAndModel(m_dataSet, m_modelNumber);
  m_cache.Empty();
}

void BlockSpec::CopyTermsFrom(const BlockSpec& other) {
  for (int i = 1; i <= other.SizeTerms(); ++i) {
    // AddTerm sorts the term in, so its position here can differ from i, and the scaling must go
    // to the returned position. Later insertions shift the stored keys along with their terms.
    // Where an equal term was already present and the other block has no scaling for it, the
    // present scaling stays.
    const int position = AddTerm(new ModelTerm(*other.GetModelTerm(i)));
    if (const ScaleStruct* scale = other.GetScale(i)) SetScale(position, scale);
    if (const TransformStruct* transform = other.GetTransform(i)) SetTransform(position, transform);
  }
}

void BlockSpec::MakeDefaultBlock(NCWSOptions::ScaleTypes choice) {
  Clear();
  if (m_dataSet == nullptr) return;
  const NCVariables* variables = VariablesOf(GetProject());
  const NCIntegralVector<unsigned long, 0> ids = m_dataSet->GetVariableIDs(0);
  for (int k = 1; k <= ids.Size(); ++k)
    m_terms.push_back(std::make_unique<ModelTerm>(SimpleModelTerm(ids[k], 0, variables)));
  // The loop appends to m_terms directly instead of calling AddTerm, so the summaries must be
  // invalidated by hand.
  TermsChanged();
  if (choice == NCWSOptions::NoScale) return;
  const ScaleStruct scale(NCWSOptions::GetBaseScaleType(choice), NCWSOptions::GetCenterType(choice), 1.0f, 0, 0,
                          -99.0f);
  for (int i = 1; i <= SizeTerms(); ++i) SetScale(i, &scale);
}

const NCProjectBase* BlockSpec::GetProject() const {
  return m_dataSet != nullptr ? m_dataSet->GetProject() : nullptr;
}

// ---- terms -------------------------------------------------------------

const ModelTerm* BlockSpec::GetModelTerm(int i) const {
  return i >= 1 && i <= SizeTerms() ? m_terms[i - 1].get() : nullptr;
}

// Class 0 means no class and is not counted. Entries that fall to zero are erased, so that the
// last key of the map is the highest class in use, which GetMaxClassNum returns.
void BlockSpec::AddClassUses(const ModelTerm& term, int change) {
  if (change == 0) return;
  for (int c : term.GetClasses()) {
    if (c == 0) continue;
    const int count = (m_classUses[c] += change);
    if (count == 0) m_classUses.erase(c);
  }
}

// As with the classes, a count of zero is erased, because IsBlockScalingBlockUsed only asks
// whether the key is present.
void BlockSpec::AddBlockScalingUse(int blockNumber, int change) {
  const int count = (m_blockScalingUses[blockNumber] += change);
  if (count == 0) m_blockScalingUses.erase(blockNumber);
}

// Takes ownership of the term in every case: if an equal term is already held, its content is
// overwritten and the passed object is deleted on return. The result is the 1-based position, or
// -1 for null.
int BlockSpec::AddTerm(ModelTerm* term) {
  std::unique_ptr<ModelTerm> owned(term);
  if (term == nullptr) return -1;
  const int existing = GetIndex(term);
  if (existing > 0) {
    ModelTerm& old = *m_terms[existing - 1];
    // The uses of the old content must be released before the assignment, since its classes and
    // lags cannot be read afterwards.
    AddClassUses(old, -1);
    TermCounted(old, -1);
    old = *term;
    AddClassUses(old, 1);
    TermCounted(old, 1);
    return existing;
  }
  std::size_t position = m_terms.size();
  // A term that sorts after the last one is appended without a search, which makes filling a block
  // in sorted order cheap.
  if (!m_terms.empty() && !m_sorter(m_terms.back().get(), term)) {
    auto it = std::lower_bound(m_terms.begin(), m_terms.end(), term,
                               [this](const std::unique_ptr<ModelTerm>& a, const ModelTerm* b) {
                                 return m_sorter(a.get(), b);
                               });
    position = static_cast<std::size_t>(it - m_terms.begin());
  }
  const int p = static_cast<int>(position);
  // Entries at or behind the insertion point move up by one with their terms. With keys 1 and 4
  // and a term inserted at p = 2, key 1 stays and key 4 becomes 5. Adding one to a whole tail
  // leaves the keys ascending.
  for (auto it = LowerBoundOfKey(m_scales, p); it != m_scales.end(); ++it) ++it->first;
  for (auto it = LowerBoundOfKey(m_transforms, p); it != m_transforms.end(); ++it) ++it->first;
  m_terms.insert(m_terms.begin() + p, std::move(owned));
  // The raw pointer is still valid here: m_terms now owns the object, and moving the unique_ptr
  // did not move the term.
  AddClassUses(*term, 1);
  TermCounted(*term, 1);
  return p + 1;
}

void BlockSpec::RemoveTerm(int i) {
  if (i < 1 || i > SizeTerms()) return;
  const int p = i - 1;
  // Uses are released before the erase, which destroys the term.
  AddClassUses(*m_terms[p], -1);
  TermCounted(*m_terms[p], -1);
  m_terms.erase(m_terms.begin() + p);
  auto scale = LowerBoundOfKey(m_scales, p);
  if (scale != m_scales.end() && scale->first == p) {
    if (scale->second.GetBlockNumber() != 0) AddBlockScalingUse(scale->second.GetBlockNumber(), -1);
    // Erase returns the next entry, so the loop below lowers just the keys behind the removed
    // term: removing position 3 (p = 2) turns key 5 into 4.
    scale = m_scales.erase(scale);
  }
  for (; scale != m_scales.end(); ++scale) --scale->first;
  auto transform = LowerBoundOfKey(m_transforms, p);
  if (transform != m_transforms.end() && transform->first == p) transform = m_transforms.erase(transform);
  for (; transform != m_transforms.end(); ++transform) --transform->first;
}

void BlockSpec::RemoveTerms(std::vector<int> positions) {
  // Duplicates must go, or the uses of one term would be released twice. Positions outside the
  // block are ignored.
  std::sort(positions.begin(), positions.end());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  std::erase_if(positions, [this](int i) { return i < 1 || i > SizeTerms(); });
  if (positions.empty()) return;
  std::vector<char> gone(m_terms.size(), 0);
  for (int i : positions) {
    gone[static_cast<std::size_t>(i - 1)] = 1;
    AddClassUses(*m_terms[static_cast<std::size_t>(i - 1)], -1);
    TermCounted(*m_terms[static_cast<std::size_t>(i - 1)], -1);
  }
  // The new position of each kept one: its old one less the removed before it.
  std::vector<int> before(m_terms.size() + 1, 0);
  // For five terms with positions 2 and 4 removed, gone is 0 1 0 1 0 and before is 0 0 1 1 2 2.
  // The term at index 4 has two removed ones ahead of it and lands at index 2, and its scaling key
  // drops from 4 to 2 in the same way.
  for (std::size_t p = 0; p < m_terms.size(); ++p) before[p + 1] = before[p] + gone[p];
  std::size_t kept = 0;
  for (std::size_t p = 0; p < m_terms.size(); ++p)
    if (!gone[p]) m_terms[kept++] = std::move(m_terms[p]);
  m_terms.resize(kept);
  // Entries of removed terms are erased before the others are renumbered. Otherwise a shifted key
  // could collide with one that is about to go.
  std::erase_if(m_scales, [&](const auto& entry) {
    const std::size_t p = static_cast<std::size_t>(entry.first);
    if (p >= gone.size() || !gone[p]) return false;
    if (entry.second.GetBlockNumber() != 0) AddBlockScalingUse(entry.second.GetBlockNumber(), -1);
    return true;
  });
  for (auto& entry : m_scales)
    if (static_cast<std::size_t>(entry.first) < gone.size()) entry.first -= before[static_cast<std::size_t>(entry.first)];
  std::erase_if(m_transforms, [&](const auto& entry) {
    const std::size_t p = static_cast<std::size_t>(entry.first);
    return p < gone.size() && gone[p];
  });
  for (auto& entry : m_transforms)
    if (static_cast<std::size_t>(entry.first) < gone.size())
      entry.first -= before[static_cast<std::size_t>(entry.first)];
}

int BlockSpec::GetIndex(const ModelTerm* term) const {
  if (term == nullptr) return -1;
  auto it = std::lower_bound(m_terms.begin(), m_terms.end(), term,
                             [this](const std::unique_ptr<ModelTerm>& a, const ModelTerm* b) {
                               return m_sorter(a.get(), b);
                             });
  // The lower bound is only the place where the term would stand, so equality is checked before
  // the position counts as a match.
  if (it == m_terms.end() || !(**it == *term)) return -1;
  return static_cast<int>(it - m_terms.begin()) + 1;
}

int BlockSpec::GetIndex(const ColumnTerm* term) const {
  if (term == nullptr) return -1;
  const ModelTerm model(*term, VariablesOf(GetProject()));
  return GetIndex(&model);
}

// Tries the neighbourhood of a guessed position before the full search, which pays off when a
// caller walks through columns in block order. With start 5 in a block of 1000 terms it looks at
// positions 5 to 105. A start below 1 begins at 1.
int BlockSpec::GetIndex(const ColumnTerm* term, int start) const {
  if (term == nullptr) return -1;
  const int last = std::min(start + 100, SizeTerms());
  for (int i = std::max(start, 1); i <= last; ++i)
    if (m_terms[i - 1]->HasSameMothersAndLags(*term)) return i;
  return GetIndex(term);
}

int BlockSpec::SizeExpanded() const {
  return static_cast<int>(std::count_if(m_terms.begin(), m_terms.end(),
                                        [](const std::unique_ptr<ModelTerm>& t) { return t->GetTermOrder() >= 2; }));
}

// The sorter order puts simple unlagged terms first, then simple lagged ones, then expanded ones.
// This count is therefore also the end of the first group, which the position translations and
// FindSimpleTermWithoutLags use.
int BlockSpec::SizeSimpleTermsNonLagged() const {
  return static_cast<int>(std::count_if(m_terms.begin(), m_terms.end(), [](const std::unique_ptr<ModelTerm>& t) {
    return t->GetTermOrder() == 1 && !t->HasLags();
  }));
}

int BlockSpec::SizeSimpleTermsLagged() const {
  return static_cast<int>(std::count_if(m_terms.begin(), m_terms.end(), [](const std::unique_ptr<ModelTerm>& t) {
    return t->GetTermOrder() == 1 && t->HasLags();
  }));
}

// The position of the simple unlagged term of a variable among the simple
// terms, compared without lags; -1 when there is none.
int BlockSpec::FindSimpleTermWithoutLags(unsigned long variableID) const {
  const ModelTerm probe = SimpleModelTerm(variableID, 0, VariablesOf(GetProject()));
  const auto end = m_terms.begin() + SizeSimpleTermsNonLagged();
  // The comparison mode is a setting of the shared sorter, so it must be switched back right after
  // the search; the other lookups and AddTerm depend on lags being compared.
  m_sorter.SetUseLags(false);
  auto it = std::lower_bound(m_terms.begin(), end, &probe,
                             [this](const std::unique_ptr<ModelTerm>& a, const ModelTerm* b) {
                               return m_sorter(a.get(), b);
                             });
  m_sorter.SetUseLags(true);
  if (it == end) return -1;
  const ModelTerm& found = **it;
  // The search may stop at a neighbouring term when the variable has no plain term in the block,
  // hence the check of order, lags and variable.
  if (found.GetTermOrder() != 1 || found.HasLags() || found.GetMotherVariable(1) != variableID) return -1;
  return static_cast<int>(it - m_terms.begin()) + 1;
}

// The column is the 1-based position in the dataset's variable list, not a term position; a column
// outside the list gives -1.
int BlockSpec::GetSimpleNonLaggedTermIndex(int column) {
  const NCIntegralVector<unsigned long, 0>& ids = m_cache.GetVariableIDs();
  if (column < 1 || column > ids.Size()) return -1;
  return FindSimpleTermWithoutLags(ids[column]);
}

void BlockSpec::SummarizeTerms() const {
  int lagged = 0, highest = 0;
  for (const auto& t : m_terms) {
    if (t->HasLags()) ++lagged;
    highest = std::max(highest, t->GetTermOrder());
  }
  m_laggedTerms.store(lagged, std::memory_order_relaxed);
  m_highestOrder.store(highest, std::memory_order_relaxed);
}

void BlockSpec::TermCounted(const ModelTerm& term, int change) {
  if (term.HasLags()) {
    const int lagged = m_laggedTerms.load(std::memory_order_relaxed);
    // A count of -1 means unknown and stays so; adjusting it would turn it into a wrong number
    // that looks valid. The next CountLaggedTerms then counts afresh.
    if (lagged >= 0) m_laggedTerms.store(lagged + change, std::memory_order_relaxed);
  }
  const int highest = m_highestOrder.load(std::memory_order_relaxed);
  if (change > 0 && highest >= 0 && term.GetTermOrder() > highest)
    m_highestOrder.store(term.GetTermOrder(), std::memory_order_relaxed);
}

int BlockSpec::CountLaggedTerms() const {
  if (m_laggedTerms.load(std::memory_order_relaxed) < 0) SummarizeTerms();
  return m_laggedTerms.load(std::memory_order_relaxed);
}

int BlockSpec::HighestTermOrder() const {
  if (m_highestOrder.load(std::memory_order_relaxed) < 0) SummarizeTerms();
  return m_highestOrder.load(std::memory_order_relaxed);
}

// Only the mother variables are compared, so the lags of the given term play no part, and the
// given term itself is listed if it is lagged and in the block.
NCIntegralVector<int, -99> BlockSpec::FindMatchingLaggedTerms(const ModelTerm* term) const {
  NCIntegralVector<int, -99> positions;
  if (term == nullptr || CountLaggedTerms() == 0) return positions;
  for (int i = 1; i <= SizeTerms(); ++i) {
    const ModelTerm& t = *m_terms[i - 1];
    if (t.HasLags() && t.GetMotherVariables() == term->GetMotherVariables()) positions.push_back(i);
  }
  return positions;
}

std::unique_ptr<std::vector<int>> BlockSpec::FindExpandedTerms(const ModelTerm* term) const {
  auto positions = std::make_unique<std::vector<int>>();
  if (term == nullptr) return positions;
  const int order = term->GetTermOrder();
  // No term can contain the given one unless its order is higher, so the bound avoids the scan. A
  // bound that is too high after removals merely costs a scan that finds nothing.
  if (HighestTermOrder() <= order) return positions;
  for (int i = 1; i <= SizeTerms(); ++i) {
    const ModelTerm& t = *m_terms[i - 1];
    if (t.GetTermOrder() <= order) continue;
    bool holdsAll = true;
    for (int k = 1; k <= order && holdsAll; ++k) {
      bool found = false;
      for (int j = 1; j <= t.GetTermOrder() && !found; ++j)
        found = t.GetMotherVariable(j) == term->GetMotherVariable(k) && t.GetLag(j) == term->GetLag(k);
      holdsAll = found;
    }
    if (holdsAll) positions->push_back(i);
  }
  return positions;
}

std::unique_ptr<std::vector<const ModelTerm*>> BlockSpec::GetModelTerms(int classNumber) const {
  auto terms = std::make_unique<std::vector<const ModelTerm*>>();
  for (const auto& t : m_terms)
    if (t->BelongsToClass(classNumber)) terms->push_back(t.get());
  return terms;
}

// ---- scaling, transformation, batch Y ------------------------------------

const ScaleStruct* BlockSpec::GetScale(int i) const {
  const auto* entry = FindKey(m_scales, i - 1);
  return entry != nullptr ? &entry->second : nullptr;
}

// Null or a neutral scaling removes the entry, so GetScale returns null for a term without
// scaling. A position outside the block is ignored.
void BlockSpec::SetScale(int i, const ScaleStruct* scale) {
  if (i < 1 || i > SizeTerms()) return;
  const ScaleStruct* old = GetScale(i);
  const bool store = scale != nullptr && !IsNeutralBlockScale(*scale);
  // A use is counted only for an entry that is kept, so that every counted
  // use is released again when its entry goes.
  const int oldBlock = old != nullptr ? old->GetBlockNumber() : 0;
  const int newBlock = store ? scale->GetBlockNumber() : 0;
  if (oldBlock != newBlock) {
    if (oldBlock != 0) AddBlockScalingUse(oldBlock, -1);
    if (newBlock != 0) AddBlockScalingUse(newBlock, 1);
  }
  if (store)
    StoreKey(m_scales, i - 1, *scale);
  else
    EraseKey(m_scales, i - 1);
}

const TransformStruct* BlockSpec::GetTransform(int i) const {
  const auto* entry = FindKey(m_transforms, i - 1);
  return entry != nullptr ? &entry->second : nullptr;
}

void BlockSpec::SetTransform(int i, const TransformStruct* transform) {
  if (i < 1 || i > SizeTerms()) return;
  // TransformNone is treated like null, so every transformation stored through here is a real one.
  if (transform == nullptr || transform->GetTransform() == TransformE::TransformNone)
    EraseKey(m_transforms, i - 1);
  else
    StoreKey(m_transforms, i - 1, *transform);
}

const BatchYVarTreatment* BlockSpec::GetBatchYVarTreatment(unsigned long variableID) const {
  if (!m_batchYTreatments) return nullptr;
  const auto* entry = FindKey(*m_batchYTreatments, variableID);
  return entry != nullptr ? &entry->second : nullptr;
}

void BlockSpec::SetBatchYVarTreatment(unsigned long variableID, const BatchYVarTreatment* treatment) {
  if (!m_batchYTreatments) return;
  if (treatment != nullptr)
    StoreKey(*m_batchYTreatments, variableID, *treatment);
  else
    EraseKey(*m_batchYTreatments, variableID);
}

// ---- uses, observations, model number ------------------------------------

int BlockSpec::GetMaxClassNum() const { return m_classUses.empty() ? 0 : m_classUses.rbegin()->first; }

int BlockSpec::GetClassUseCount(int classNumber) const {
  auto it = m_classUses.find(classNumber);
  return it != m_classUses.end() ? it->second : 0;
}

bool BlockSpec::IsBlockScalingBlockUsed(int blockNumber) const {
  return m_blockScalingUses.count(blockNumber) != 0;
}

void BlockSpec::SetObservations(const NCIntegralVector<int, -99>* observations) {
  if (observations == nullptr)
    m_observations.reset();
  else if (m_observations)
    *m_observations = *observations;
  else
    m_observations = std::make_unique<NCIntegralVector<int, -99>>(*observations);
}

void BlockSpec::SetModelNumber(int m) {
  m_modelNumber = m;
  // The sorter and the cache both depend on the model number and must change together with it.
  m_sorter.SetDataSetAndModel(m_dataSet, m);
  m_cache.Empty();
}

void BlockSpec::ShareDataCache(BlockSpec& other) {
  // Both calls fill the other cache first, so that there is something to share. The index map is
  // built from the variable IDs, which fetches those too. The owner is not copied, so this block
  // still fetches by its own model number once its cache is emptied.
  other.m_cache.GetDataMatrix();
  other.m_cache.GetVariableIndexMap();
  m_cache.dataMatrix = other.m_cache.dataMatrix;
  m_cache.variableIDs = other.m_cache.variableIDs;
  m_cache.variableIndexMap = other.m_cache.variableIndexMap;
}

void BlockSpec::CDMessage(int message, ClassID* senderClass, ConstructDestructMessageWrapper* wrapper) {
  if (senderClass == NCDataSet::GetClassID() &&
      (message == NCDataSet::Merged || message == NCDataSet::Added || message == NCDataSet::Removed ||
       message == NCDataSet::ValuesReleased)) {
    const auto* sender = wrapper != nullptr ? dynamic_cast<const NCDataSet*>(wrapper->sender) : nullptr;
    // Other datasets send the same messages, so only the block's own dataset empties the cache. A
    // shared entry stays alive until every block holding it has let go.
    if (sender != nullptr && sender == m_dataSet) m_cache.Empty();
    return;
  }
  ConstructDestructMessage::CDMessage(message, senderClass, wrapper);
}

// ---- stream ------------------------------------------------------------

bool BlockSpec::UStreamableStartWrite(std::ostream& s) {
  // The flag makes a repeated call within one pass do nothing; UStreamableReset clears it for the
  // next pass.
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Write(s) && UStreamableWriteBases(s) && WriteBody(s);
}

bool BlockSpec::UStreamableStartRead(std::istream& s) {
  if (m_started) return true;
  m_started = true;
  if (!MyStreamableData.Check(s)) return false;
  if (!UStreamableReadBases(s)) return false;
  // The record replaces the content entirely, so old terms, entries and cached data go before the
  // first term is read.
  Clear();
  bool ok = false;
  switch (GetUStreamVersionNumber()) {
    case 2:
      ok = ReadVersion2(s);
      break;
    case 1:
      ok = ReadVersion1(s);
      break;
    default:
      return false;
  }
  if (!ok) {
    // Leave a consistent empty block rather than half a record.
    Clear();
    return false;
  }
  // The readers fill the term and scaling lists directly, so the use counts are still empty at
  // this point.
  RebuildUses();
  m_sorter.SetDataSetAndModel(m_dataSet, m_modelNumber);
  return true;
}

void BlockSpec::UStreamableReset() {
  m_started = false;
  UStreamBase::UStreamableReset();
}

bool BlockSpec::UStreamableWriteBases(std::ostream& s) { return UStreamBase::UStreamableStartWrite(s); }
bool BlockSpec::UStreamableReadBases(std::istream& s) { return UStreamBase::UStreamableStartRead(s); }

bool BlockSpec::WriteBody(std::ostream& s) {
  // The sections are 0 terms, 1 scalings, 2 transformations, 3 observations, 4 model number and 5
  // batch Y treatments. Sections 3 and 5 are written only if the block has them, and ReadVersion2
  // relies on the same numbering.
  OutputStreamDirectory dir(s, 6);
  {
    std::ostream& out = dir.GetOutput(0);
    const std::uint32_t count = static_cast<std::uint32_t>(m_terms.size());
    WriteFourBytes(&count, 1, out);
    for (const auto& term : m_terms) {
      WorksetStream::WriteByte(true, out);
      out << *term;
    }
  }
  {
    std::ostream& out = dir.GetOutput(1);
    const std::uint32_t count = static_cast<std::uint32_t>(m_scales.size());
    WriteFourBytes(&count, 1, out);
    for (const auto& entry : m_scales) {
      // The key is the zero-based term position, so it has meaning only together with the term
      // order of section 0.
      WorksetStream::WriteInt(entry.first, out);
      out << entry.second;
    }
  }
  {
    std::ostream& out = dir.GetOutput(2);
    const std::uint32_t count = static_cast<std::uint32_t>(m_transforms.size());
    WriteFourBytes(&count, 1, out);
    for (const auto& entry : m_transforms) {
      WorksetStream::WriteInt(entry.first, out);
      out << entry.second;
    }
  }
  if (m_observations) dir.GetOutput(3) << *m_observations;
  WorksetStream::WriteInt(m_modelNumber, dir.GetOutput(4));
  if (m_batchYTreatments) {
    std::ostream& out = dir.GetOutput(5);
    const std::uint32_t count = static_cast<std::uint32_t>(m_batchYTreatments->size());
    WriteFourBytes(&count, 1, out);
    for (const auto& entry : *m_batchYTreatments) {
      const std::uint32_t id = static_cast<std::uint32_t>(entry.first);
      WriteFourBytes(&id, 1, out);
      out << entry.second;
    }
  }
  dir.Close();
  return s.good();
}

namespace {

// A count read from a record, checked against what the rest of the stream
// can hold at all.
bool ReadBlockEntryCount(std::istream& in, std::uint32_t& count) {
  // A failed read throws and an excessive count returns false; both readers turn either into a
  // failed record. The limit is a fixed 100,000,000 entries.
  if (!ReadFourBytes(&count, 1, in) || !in.good()) throw OvStreamError(CString("Error when reading from stream"));
  return count <= 100000000u;
}

}  // namespace

// Returns false with the block partly filled when anything fails; UStreamableStartRead then clears
// it.
bool BlockSpec::ReadVersion2(std::istream& s) {
  try {
    InputStreamDirectory dir(s);
    if (!s.good()) return false;
    std::istream* in = dir.GetInput(0);
    if (in == nullptr) throw OvStreamError(CString("ReadFromStreamDir failed"));
    std::uint32_t count = 0;
    if (!ReadBlockEntryCount(*in, count)) return false;
    for (std::uint32_t k = 0; k < count; ++k) {
      std::uint8_t present = 0;
      if (!WorksetStream::ReadByte(present, *in) || !in->good())
        throw OvStreamError(CString("Error when reading from stream"));
      // A zero byte stands for a slot without a term: nothing more is read for it and nothing is
      // added.
      if (present == 0) continue;
      auto term = std::make_unique<ModelTerm>();
      ReadFromStream(static_cast<UStreamBase&>(*term), *in, true);
      m_terms.push_back(std::move(term));
      TermsChanged();
    }
    in = dir.GetInput(1);
    if (in == nullptr) throw OvStreamError(CString("ReadFromStreamDir failed"));
    if (!ReadBlockEntryCount(*in, count)) return false;
    for (std::uint32_t k = 0; k < count; ++k) {
      std::int32_t key = 0;
      ReadFromStream(key, *in, true);
      ScaleStruct scale;
      ReadFromStream(static_cast<UStreamBase&>(scale), *in, true);
      // The terms were read first, so the key can be checked against them: with five terms, 0 to 4
      // are valid. A key outside that range or a repeated one rejects the whole record.
      if (key < 0 || key >= SizeTerms() || FindKey(m_scales, key) != nullptr) return false;
      StoreKey(m_scales, key, scale);
    }
    in = dir.GetInput(2);
    if (in == nullptr) throw OvStreamError(CString("ReadFromStreamDir failed"));
    if (!ReadBlockEntryCount(*in, count)) return false;
    for (std::uint32_t k = 0; k < count; ++k) {
      std::int32_t key = 0;
      ReadFromStream(key, *in, true);
      TransformStruct transform;
      ReadFromStream(static_cast<UStreamBase&>(transform), *in, true);
      if (key < 0 || key >= SizeTerms() || FindKey(m_transforms, key) != nullptr) return false;
      StoreKey(m_transforms, key, transform);
    }
    auto observations = std::make_unique<NCIntegralVector<int, -99>>();
    if (WorksetStream::ReadPresentObject(*observations, dir, 3)) m_observations = std::move(observations);
    std::int32_t model = 0;
    ReadFromStreamDir(model, dir, 4, true);
    m_modelNumber = model;
    m_batchYTreatments.reset();
    in = dir.GetInput(5);
    // A missing section 5 is valid and leaves the block without a treatment list, whereas sections
    // 0 to 2 must be present.
    if (in != nullptr) {
      m_batchYTreatments = std::make_unique<BatchYEntries>();
      if (!ReadBlockEntryCount(*in, count)) return false;
      for (std::uint32_t k = 0; k < count; ++k) {
        std::uint32_t id = 0;
        ReadFromStream(id, *in, true);
        BatchYVarTreatment treatment;
        ReadFromStream(static_cast<UStreamBase&>(treatment), *in, true);
        // A repeated variable ID is not an error here: the later treatment replaces the earlier
        // one.
        StoreKey(*m_batchYTreatments, static_cast<unsigned long>(id), treatment);
      }
    }
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return s.good();
}

// Version 1 has no directory: the parts follow one another in the stream, so they must be read in
// exactly this order. Scalings and transformations use their older layout through OldRead, and a
// byte tells whether observations follow.
bool BlockSpec::ReadVersion1(std::istream& s) {
  try {
    std::uint32_t count = 0;
    if (!ReadBlockEntryCount(s, count)) return false;
    for (std::uint32_t k = 0; k < count; ++k) {
      auto term = std::make_unique<ModelTerm>();
      ReadFromStream(static_cast<UStreamBase&>(*term), s, true);
      m_terms.push_back(std::move(term));
      TermsChanged();
    }
    if (!ReadBlockEntryCount(s, count)) return false;
    for (std::uint32_t k = 0; k < count; ++k) {
      std::int32_t key = 0;
      ReadFromStream(key, s, true);
      ScaleStruct scale;
      scale.OldRead(s);
      // OldRead gives no result that is checked here, so the stream state decides before the entry
      // is used.
      if (!s.good()) return false;
      if (key < 0 || key >= SizeTerms() || FindKey(m_scales, key) != nullptr) return false;
      StoreKey(m_scales, key, scale);
    }
    if (!ReadBlockEntryCount(s, count)) return false;
    for (std::uint32_t k = 0; k < count; ++k) {
      std::int32_t key = 0;
      ReadFromStream(key, s, true);
      TransformStruct transform;
      transform.OldRead(s);
      if (!s.good()) return false;
      if (key < 0 || key >= SizeTerms() || FindKey(m_transforms, key) != nullptr) return false;
      StoreKey(m_transforms, key, transform);
    }
    std::uint8_t hasObservations = 0;
    if (!WorksetStream::ReadByte(hasObservations, s) || !s.good()) return false;
    if (hasObservations != 0) {
      m_observations = std::make_unique<NCIntegralVector<int, -99>>();
      ReadFromStream(static_cast<UStreamBase&>(*m_observations), s, true);
    }
    std::int32_t model = 0;
    ReadFromStream(model, s, true);
    m_modelNumber = model;
    m_batchYTreatments.reset();
  } catch (const OvStreamError&) {
    return false;
  }
  return s.good();
}

void BlockSpec::RebuildUses() {
  // Both maps are emptied first, so calling this again does not count a term twice.
  m_classUses.clear();
  m_blockScalingUses.clear();
  for (const auto& term : m_terms) AddClassUses(*term, 1);
  for (const auto& entry : m_scales)
    if (entry.second.GetBlockScaleType() != BlockScaleTypeE::NoBlockScaling)
      AddBlockScalingUse(entry.second.GetBlockNumber(), 1);
}
