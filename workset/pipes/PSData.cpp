/*
 * Bundles the X and Y blocks of a model with their observation IDs, classes and the numbers of the
 * models their variables come from. The constructor takes over the blocks, copies the two vectors
 * and gathers the source models from the terms. Ordinary copies detach the block matrices, while
 * SharingCopy leaves them linked to the source. X, Y and classes may be absent, and the stream
 * formats record that; the source model list is kept non-null throughout.
 */
#include "workset/pipes/PSData.h"

#include <cstdint>
#include <set>

#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/NCVariables.h"
#include "workset/pipes/BlockData.h"
#include "workset/spec/WorksetStreamSupport.h"

OV_DEFINE_USTREAMABLE_DATA(PSData, 2, "PSData")

namespace {

// Copies through the copy constructor, which for a BlockData also unlinks its matrix. Null stays
// null, so an absent part remains absent in the copy.
template <class T>
std::unique_ptr<T> CopyOwned(const T* source) {
  if (source == nullptr) return nullptr;
  auto copy = std::make_unique<T>(*source);
  return copy;
}

void CollectSourceModels(const BlockData* block, const NCVariables* variables, std::set<int>& models) {
  if (block == nullptr || variables == nullptr) return;
  for (int i = 1; i <= block->terms.Size(); ++i) {
    const ColumnTerm& term = block->terms[i];
    // A term of higher order has several mother variables, and each may come from a different
    // model, so all its factors are checked.
    for (int k = 1; k <= term.GetTermOrder(); ++k) {
      const VariableInfo* info = (*variables)[term.GetMotherVariable(k)];
      if (info != nullptr && info->GetSourceModel() > 0) models.insert(info->GetSourceModel());
    }
  }
}

}  // namespace

PSData::PSData() : m_sourceModels(std::make_unique<NCIntegralVector<int, -99>>()) {}

// Takes ownership of x and y, either of which may be null. The vectors are copied, and variables
// is used only during this call.
PSData::PSData(BlockData* x, BlockData* y, const NCIntegralVector<unsigned long, 0>* observationIDs,
               const NCIntegralVector<int, -99>* classes, const NCVariables* variables)
    : m_x(x),
      m_y(y),
      m_observationIDs(CopyOwned(observationIDs)),
      m_classes(CopyOwned(classes)),
      m_sourceModels(std::make_unique<NCIntegralVector<int, -99>>()) {
  // The set removes duplicates and sorts: source models 3, 1, 3 over both blocks end up as 1, 3.
  std::set<int> models;
  CollectSourceModels(m_x.get(), variables, models);
  CollectSourceModels(m_y.get(), variables, models);
  for (int model : models) m_sourceModels->push_back(model);
}

PSData::PSData(const PSData& other)
    : UStreamBase(),
      m_x(CopyOwned(other.m_x.get())),
      m_y(CopyOwned(other.m_y.get())),
      m_observationIDs(CopyOwned(other.m_observationIDs.get())),
      m_classes(CopyOwned(other.m_classes.get())),
      m_reconstructable(other.m_reconstructable),
      m_sourceModels(CopyOwned(other.m_sourceModels.get())) {}

std::unique_ptr<PSData> PSData::SharingCopy() const {
  const auto share = [](const BlockData* block) -> std::unique_ptr<BlockData> {
    if (block == nullptr) return nullptr;
    auto copy = std::make_unique<BlockData>();
    // Assigned member by member on purpose: copying the BlockData as a whole would call
    // ForceUnlink and duplicate the values. Changing values in one of the two blocks therefore
    // needs care.
    copy->values = block->values;
    copy->terms = block->terms;
    copy->centered = block->centered;
    return copy;
  };
  auto copy = std::make_unique<PSData>();
  copy->m_x = share(m_x.get());
  copy->m_y = share(m_y.get());
  copy->m_observationIDs = CopyOwned(m_observationIDs.get());
  copy->m_classes = CopyOwned(m_classes.get());
  copy->m_reconstructable = m_reconstructable;
  copy->m_sourceModels = CopyOwned(m_sourceModels.get());
  return copy;
}

PSData& PSData::operator=(const PSData& other) {
  if (this != &other) {
    // Copy first, then swap: this object is unchanged until the copy is complete, and the old
    // parts are freed with it.
    PSData copy(other);
    m_x.swap(copy.m_x);
    m_y.swap(copy.m_y);
    m_observationIDs.swap(copy.m_observationIDs);
    m_classes.swap(copy.m_classes);
    m_reconstructable = copy.m_reconstructable;
    m_sourceModels.swap(copy.m_sourceModels);
  }
  return *this;
}

PSData::~PSData() = default;

// Numbers the terms of X and Y as one 1-based row, X first. With 4 X terms and 2 Y terms, 5 gives
// the first Y term, and 0 or 7 gives null. A missing block counts as no terms. The pointer leads
// into the block and is valid only as long as its term list is.
const ColumnTerm* PSData::GetColumnTerm(int j) const {
  const int xTerms = m_x ? m_x->terms.Size() : 0;
  if (j >= 1 && j <= xTerms) return &m_x->terms[j];
  const int yTerms = m_y ? m_y->terms.Size() : 0;
  if (j > xTerms && j <= xTerms + yTerms) return &m_y->terms[j - xTerms];
  return nullptr;
}

void PSData::Reset() {
  m_x.reset();
  m_y.reset();
  m_observationIDs.reset();
  m_classes.reset();
  m_reconstructable = false;
  // Replaced by an empty list rather than null, because writing and reading dereference it without
  // a test.
  m_sourceModels = std::make_unique<NCIntegralVector<int, -99>>();
}

OZ_WORKSET_STREAM_PROTOCOL(PSData, m_started)

bool PSData::UStreamableWrite(std::ostream& s) {
  OutputStreamDirectory dir(s, 6);
  if (m_x) dir.GetOutput(0) << *m_x;
  if (m_y) dir.GetOutput(1) << *m_y;
  // Observation IDs are written even when absent, as an empty vector, so a null pointer comes back
  // from the stream as an empty list. X, Y and classes instead leave their entry empty.
  const NCIntegralVector<unsigned long, 0> none;
  dir.GetOutput(2) << (m_observationIDs ? *m_observationIDs : none);
  if (m_classes) dir.GetOutput(3) << *m_classes;
  WorksetStream::WriteByte(m_reconstructable, dir.GetOutput(4));
  dir.GetOutput(5) << *m_sourceModels;
  dir.Close();
  return s.good();
}

bool PSData::ReadStreamDirectory(std::istream& s) {
  try {
    InputStreamDirectory dir(s);
    if (!s.good()) return false;
    auto x = std::make_unique<BlockData>();
    // The member is set only if the entry was present; otherwise it keeps the null that Reset gave
    // it.
    if (WorksetStream::ReadPresentObject(*x, dir, 0)) m_x = std::move(x);
    auto y = std::make_unique<BlockData>();
    if (WorksetStream::ReadPresentObject(*y, dir, 1)) m_y = std::move(y);
    m_observationIDs = std::make_unique<NCIntegralVector<unsigned long, 0>>();
    ReadFromStreamDir(static_cast<UStreamBase&>(*m_observationIDs), dir, 2, true);
    auto classes = std::make_unique<NCIntegralVector<int, -99>>();
    if (WorksetStream::ReadPresentObject(*classes, dir, 3)) m_classes = std::move(classes);
    std::uint8_t flag = 0;
    WorksetStream::ReadByteEntry(flag, dir, 4, true);
    m_reconstructable = flag != 0;
    ReadFromStreamDir(static_cast<UStreamBase&>(*m_sourceModels), dir, 5, true);
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return true;
}

bool PSData::UStreamableRead(std::istream& s) {
  if (!UStreamableReadBases(s)) return false;
  // Parts absent from the stream are not touched below, so old ones must be dropped first.
  Reset();
  const int version = GetUStreamVersionNumber();
  if (version == 2) return ReadStreamDirectory(s) && s.good();
  if (version != 1) return false;
  // Version 1 is sequential: X, Y, observation IDs, classes, flag, source models. A presence byte
  // stands before X, Y and classes, and skipping one would put all later reads out of step.
  std::uint8_t present = 0;
  if (!WorksetStream::ReadByte(present, s)) return false;
  if (present != 0) {
    m_x = std::make_unique<BlockData>();
    if (!(s >> *m_x).good()) return false;
  }
  if (!WorksetStream::ReadByte(present, s)) return false;
  if (present != 0) {
    m_y = std::make_unique<BlockData>();
    if (!(s >> *m_y).good()) return false;
  }
  m_observationIDs = std::make_unique<NCIntegralVector<unsigned long, 0>>();
  if (!(s >> *m_observationIDs).good() || !WorksetStream::ReadByte(present, s)) return false;
  if (present != 0) {
    m_classes = std::make_unique<NCIntegralVector<int, -99>>();
    if (!(s >> *m_classes).good()) return false;
  }
  std::uint8_t flag = 0;
  if (!WorksetStream::ReadByte(flag, s)) return false;
  m_reconstructable = flag != 0;
  s >> *m_sourceModels;
  return s.good();
}
