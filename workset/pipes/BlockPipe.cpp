/*
 * Runs a block's data through a pipe front and then through an ordered chain of segments, and
 * takes values back through the chain in reverse. Load lets the front build the block, passes that
 * same block to each segment's Forward and hands the result to the caller. Back starts at the last
 * segment and collects failures and warnings for delivery. The pipe owns its front and segments,
 * while the project is a plain pointer that it passes on to them. Copying and streaming keep the
 * segment order, on which both directions depend.
 */
#include "workset/pipes/BlockPipe.h"

#include <cstdint>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "streams/persist/ClassCreatorRegistry.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/usercomm/UserComm.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/PipeMessages.h"
#include "workset/pipes/PipeSegment.h"
#include "workset/pipes/ScaleSegment.h"
#include "workset/pipes/TransformSegment.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/WorksetStreamSupport.h"

OV_DEFINE_USTREAMABLE_DATA(BlockPipe, 2, "BlockPipe")

BlockPipe::BlockPipe(const NCProjectBase* project) : m_project(project) {}

BlockPipe::BlockPipe(const BlockPipe& other) : UStreamBase() { CopyFrom(other); }

BlockPipe& BlockPipe::operator=(const BlockPipe& other) {
  if (this != &other) {
    // The copy is built in full before this pipe is touched; after the swaps it takes the old
    // front and segments with it when it goes out of scope.
    BlockPipe copy(other);
    m_front.swap(copy.m_front);
    m_segments.swap(copy.m_segments);
    m_project = copy.m_project;
    m_centred = copy.m_centred;
  }
  return *this;
}

BlockPipe::~BlockPipe() = default;

void BlockPipe::CopyFrom(const BlockPipe& other) {
  m_project = other.m_project;
  m_centred = other.m_centred;
  if (other.m_front) m_front = std::make_unique<PipeFront>(*other.m_front);
  for (const auto& segment : other.m_segments) {
    // A copy through the stream shares nothing with the segment it copies.
    std::unique_ptr<UStreamBase> copy(DuplicateObject(*segment));
    // The duplicate stays owned by the smart pointer until the cast has succeeded, so an object of
    // another type is freed and left out of the chain.
    auto* duplicate = dynamic_cast<PipeSegment*>(copy.get());
    if (duplicate == nullptr) continue;
    copy.release();
    // The project pointer is set by hand from the source segment, as it is a link to a live object
    // and not something to duplicate.
    duplicate->SetProject(segment->GetProject());
    m_segments.emplace_back(duplicate);
  }
}

// Leaves m_project alone: UStreamableRead clears the pipe first and ReadSegments then gives that
// project to the new segments.
void BlockPipe::Clear() {
  m_front.reset();
  m_segments.clear();
  m_centred = false;
}

// Takes ownership of the front and deletes the previous one; null leaves the pipe without a front,
// and Load then fails.
void BlockPipe::SetPipeFront(PipeFront* front) { m_front.reset(front); }

// Takes ownership. The position in the chain is the order of the calls, so segments must be added
// in forward order.
void BlockPipe::AddPipeSegment(PipeSegment* segment) {
  if (segment != nullptr) m_segments.emplace_back(segment);
}

void BlockPipe::SetProject(const NCProjectBase* project) {
  m_project = project;
  for (auto& segment : m_segments) segment->SetProject(project);
}

std::unique_ptr<std::set<VariableLag>> BlockPipe::GetLagedVariables() const {
  // Without a front this gives an empty set, whereas GetVariables gives null, so callers of the
  // latter have to test the pointer.
  if (!m_front) return std::make_unique<std::set<VariableLag>>();
  return m_front->GetLagedVariables();
}

std::unique_ptr<std::list<unsigned long>> BlockPipe::GetVariables(bool skipQualitative) const {
  if (!m_front) return nullptr;
  return m_front->GetVariables(skipQualitative);
}

BlockData* BlockPipe::Load(const NCDataMatrix<float>* data, const NCProjectBase* project,
                           const NCIntegralVector<unsigned long, 0>* variableIDs,
                           const NCIntegralVector<unsigned long, 0>* observationIDs, const NCVariables* variables,
                           VariableExcludeStructVecMap* exclusions, const PipeFrontFixedData* fixedData,
                           const ColumnTerms* fixedTerms, int* minimumLag, const NCDataMatrix<float>* centring,
                           const ColumnTerms* centringTerms, std::map<unsigned long, float>* offsetMap,
                           const NCStringVector* observationNames, const NCIntegralVector<int, -99>* rows) {
  // Maps a variable ID to its 1-based position: IDs 7 and 12 give 7 -> 1 and 12 -> 2. If an ID
  // occurs twice, the last position wins.
  std::map<unsigned int, int> columnMap;
  if (variableIDs != nullptr)
    for (int i = 1; i <= variableIDs->Size(); ++i) columnMap[static_cast<unsigned int>((*variableIDs)[i])] = i;
  UserComm* comm = UserComm::GetUserComm();
  if (!m_front) {
    comm->FatalError(LanguageString::Get(10287), LanguageString::Get(10288));
    return nullptr;
  }
  std::unique_ptr<BlockData> block(m_front->Load(data, &columnMap, variables, observationIDs, rows, project,
                                                 nullptr, exclusions, fixedData, fixedTerms, minimumLag));
  CString warnings;
  for (auto& segment : m_segments) {
    auto* scale = dynamic_cast<ScaleSegment*>(segment.get());
    // Offsets from the map are put into the base scaler before its Forward runs, so this very load
    // uses them. They stay in the segment afterwards. Entries whose variable is not in the map
    // keep the offset they had, and the step is done even if the front gave no block.
    if (offsetMap != nullptr && scale != nullptr && scale->GetType() == ScaleSegment::BaseScaler)
      for (PipeScaleStruct* entry = scale->First(); entry != nullptr; entry = scale->Next()) {
        if (!entry->term) continue;
        auto found = offsetMap->find(entry->term->GetMotherVariable(1));
        if (found != offsetMap->end()) entry->offset = found->second;
      }
    if (block) {
      if (!segment->Forward(*block, nullptr, centring, centringTerms, observationIDs, observationNames)) {
        // Returning here frees the half-processed block through its smart pointer, so the caller
        // gets null and nothing to clean up.
        comm->FatalError(segment->GetErrorMessage(), LanguageString::Get(10289));
        return nullptr;
      }
      warnings += segment->GetWarnings();
    }
  }
  // Warnings from the whole chain are put to the user as one question; an answer other than 1
  // drops the finished block and returns null.
  if (!warnings.IsEmpty()) {
    CString text = warnings;
    text += LanguageString::Get(10009);
    if (comm->AskUserYesNo(text, LanguageString::Get(10010), 1) != 1) return nullptr;
  }
  if (block) block->centered = m_centred;
  // Ownership passes to the caller. The result is null if the front produced no block.
  return block.release();
}

bool BlockPipe::Back(NCDataMatrix<float>* values, const ColumnTerms* terms, bool withTransformation,
                     NCProgress* progress, const NCDataMatrix<float>* centring, PipeMessages* kept) const {
  PipeMessages own;
  PipeMessages& messages = kept != nullptr ? *kept : own;
  CString warnings;
  bool done = true;
  // The step applied last must be undone first: a chain of A, B, C forward is taken back as C, B,
  // A.
  for (auto it = m_segments.rbegin(); it != m_segments.rend(); ++it) {
    const PipeSegment& segment = **it;
    // Compares the exact dynamic type, so a class derived from TransformSegment would not be
    // skipped.
    if (!withTransformation && typeid(segment) == typeid(TransformSegment)) continue;
    if (!segment.Back(values, terms, progress, centring)) {
      messages.KeepFailure(segment.GetErrorMessage(), LanguageString::Get(10284));
      // The first failure ends the walk. Warnings gathered up to then are not kept, because only a
      // completed run reports them.
      done = false;
      break;
    }
    warnings += segment.GetWarnings();
  }
  if (done && !warnings.IsEmpty()) messages.KeepWarning(warnings, LanguageString::Get(10286));
  if (kept == nullptr) own.Deliver();
  return done;
}

const PipeSegment* BlockPipe::GetPipeSegment(const std::type_info& type, int n) const {
  int found = 0;
  // The counter moves only on a type match: in a chain of scale, transform, scale, asking for
  // scale number 2 gives the third segment. Null, also returned for n below 1, is what ends the
  // loops in the methods below.
  for (const auto& segment : m_segments)
    if (typeid(*segment) == type && ++found == n) return segment.get();
  return nullptr;
}

PipeSegment* BlockPipe::GetNonConstPipeSegment(const std::type_info& type, int n) {
  // The cast only removes the const added by the shared lookup; the pipe itself is not const here.
  return const_cast<PipeSegment*>(GetPipeSegment(type, n));
}

NCDataVector<float> BlockPipe::GetTermOffsets(const ColumnTerms* terms) const {
  const int size = terms != nullptr ? terms->Size() : 0;
  NCDataVector<float> result(size, 0.0f);
  for (int n = 1;; ++n) {
    // A static_cast is enough, as the lookup has already matched the exact type.
    const auto* scale = static_cast<const ScaleSegment*>(GetPipeSegment(typeid(ScaleSegment), n));
    if (scale == nullptr) break;
    NCDataVector<float> part(size, 0.0f);
    scale->GetTermOffsets(terms, part);
    // Offsets add up over the scale segments, starting from 0: 1.5 and 0.5 give 2.
    for (int i = 1; i <= size; ++i) result(i, result[i] + part[i]);
  }
  return result;
}

NCDataVector<float> BlockPipe::GetTermWeights(const ColumnTerms* terms) const {
  const int size = terms != nullptr ? terms->Size() : 0;
  NCDataVector<float> result(size, 1.0f);
  for (int n = 1;; ++n) {
    const auto* scale = static_cast<const ScaleSegment*>(GetPipeSegment(typeid(ScaleSegment), n));
    if (scale == nullptr) break;
    NCDataVector<float> part(size, 1.0f);
    scale->GetTermWeights(terms, part);
    // Weights multiply, so they start from 1: 0.5 and 4 give 2, and a pipe with no scale segment
    // gives 1 for each term.
    for (int i = 1; i <= size; ++i) result(i, result[i] * part[i]);
  }
  return result;
}

void BlockPipe::SetTermOffsets(const ColumnTerms* terms, const NCDataVector<float>* offsets) {
  for (int n = 1;; ++n) {
    auto* scale = static_cast<ScaleSegment*>(GetNonConstPipeSegment(typeid(ScaleSegment), n));
    if (scale == nullptr) break;
    scale->SetTermOffsets(terms, offsets);
  }
}

// The front and the segments must all drop the terms, or they would no longer agree on what the
// block contains.
void BlockPipe::RemoveColumnTerms(const TermPointerList& terms) {
  if (m_front) m_front->RemoveColumnTerms(terms);
  for (auto& segment : m_segments) segment->RemoveColumnTerms(terms);
}

OZ_WORKSET_STREAM_PROTOCOL(BlockPipe, m_started)

bool BlockPipe::UStreamableWrite(std::ostream& s) {
  OutputStreamDirectory dir(s, 3);
  // Entry 0 stays empty when there is no front; the reader takes that as absence.
  if (m_front) dir.GetOutput(0) << *m_front;
  std::ostream& out = dir.GetOutput(1);
  // The count goes first because ReadSegments relies on it to know how many objects follow.
  WorksetStream::WriteInt(SizeSegments(), out);
  for (const auto& segment : m_segments)
    if (!WriteObjectToStream(segment.get(), out)) return false;
  WorksetStream::WriteByte(m_centred, dir.GetOutput(2));
  dir.Close();
  return s.good();
}

bool BlockPipe::ReadSegments(std::istream& s) {
  std::int32_t count = 0;
  if (!WorksetStream::ReadInt(count, s) || count < 0) return false;
  for (std::int32_t k = 0; k < count; ++k) {
    // Ownership moves to the chain only after the type and the stream have been checked. A failure
    // stops the read, with the segments accepted so far still in the chain.
    std::unique_ptr<UStreamBase> object(ReadObjectFromStream(s));
    auto* segment = dynamic_cast<PipeSegment*>(object.get());
    if (segment == nullptr || !s.good()) return false;
    object.release();
    segment->SetProject(m_project);
    m_segments.emplace_back(segment);
  }
  return true;
}

bool BlockPipe::UStreamableRead(std::istream& s) {
  if (!UStreamableReadBases(s)) return false;
  Clear();
  const int version = GetUStreamVersionNumber();
  // Version 1 is a plain sequence: a presence byte, the front if there is one, the segments, then
  // the centred flag.
  if (version == 1) {
    std::uint8_t present = 0;
    if (!WorksetStream::ReadByte(present, s)) return false;
    if (present != 0) {
      m_front = std::make_unique<PipeFront>();
      s >> *m_front;
      if (!s.good()) return false;
    }
    if (!ReadSegments(s)) return false;
    std::uint8_t centred = 0;
    if (!WorksetStream::ReadByte(centred, s)) return false;
    m_centred = centred != 0;
    return true;
  }
  if (version != 2) return false;
  try {
    InputStreamDirectory dir(s);
    if (!s.good()) return false;
    auto front = std::make_unique<PipeFront>();
    // The new front is kept only if the entry was present; otherwise m_front stays null after the
    // Clear above.
    if (WorksetStream::ReadPresentObject(*front, dir, 0)) m_front = std::move(front);
    std::istream* in = dir.GetInput(1);
    if (in == nullptr || !ReadSegments(*in)) return false;
    std::uint8_t centred = 0;
    WorksetStream::ReadByteEntry(centred, dir, 2, true);
    m_centred = centred != 0;
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return s.good();
}
