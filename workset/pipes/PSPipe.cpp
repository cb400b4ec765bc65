/*
 * Runs raw data through a model's X and Y block pipes and drops rows that have too few values, or
 * sends model values back through the pipe of one block. Load feeds both pipes, lets CheckMissing
 * ask the user about sparse X rows, then cuts the chosen rows from X, Y and the observation IDs
 * together so that they stay aligned. The block pipes and the limit map sit in a counted Shared
 * that copies hold in common, while a separate use count governs the life of the PSPipe object.
 * Stream reading starts from a fresh Shared and accepts two layouts, of which the directory form
 * is the one written.
 */
#include "workset/pipes/PSPipe.h"

#include <cstdint>
#include <string>

#include "dataset/auxiliary/AuxiliaryData.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/project/NCProjectBase.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "platform/ncutil/NCError.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/strings/OvString.h"
#include "utilities/usercomm/UserComm.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/BlockPipe.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PipeLimitRecords.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/WorksetStreamSupport.h"

// The 2 is the layout UStreamableWrite produces. A changed layout needs a new number here and its
// own branch in UStreamableRead, which refuses numbers it doesn't know.
OV_DEFINE_USTREAMABLE_DATA(PSPipe, 2, "PSPipe")

bool PSPipe::sbCheckMissing = true;
// Null while no scope is open. The map belongs to whoever opened the scope and must outlive it.
PSPipe::MissingAnswers* PSPipe::spMissingAnswers = nullptr;

// Keeping the outer scope's map lets the destructor put it back, so scopes must close in the
// reverse order of their opening.
PSPipe::MissingAnswersScope::MissingAnswersScope(MissingAnswers& answers) : previous(spMissingAnswers) {
  spMissingAnswers = &answers;
}

PSPipe::MissingAnswersScope::~MissingAnswersScope() { spMissingAnswers = previous; }

PSPipe::Shared::Shared() = default;
PSPipe::Shared::~Shared() = default;

// Shared starts with a count of 1, which stands for this pipe.
PSPipe::PSPipe(const NCProjectBase* project) : m_shared(new Shared), m_project(project) {}

PSPipe::PSPipe(BlockPipe* x, BlockPipe* y, const NCProjectBase* project, int modelNumber, int classNumber,
               VariableExcludeStructVecMap* map)
    : m_shared(new Shared), m_project(project), m_modelNumber(modelNumber), m_class(classNumber) {
  m_shared->x.reset(x);
  m_shared->y.reset(y);
  m_shared->map.reset(map);
}

// The copy has a use count of its own, starting at 1; only the count in Shared links the two
// pipes.
PSPipe::PSPipe(const PSPipe& other)
    : UStreamBase(),
      ConstructDestructMessage(),
      m_shared(other.m_shared),
      m_project(other.m_project),
      m_modelNumber(other.m_modelNumber),
      m_plsDA(other.m_plsDA),
      m_class(other.m_class) {
  ++m_shared->count;
}

PSPipe& PSPipe::operator=(const PSPipe& other) {
  // This also covers self-assignment, where Release would null the very pointer that is read next.
  if (m_shared != other.m_shared) {
    Release();
    m_shared = other.m_shared;
    ++m_shared->count;
  }
  return *this;
}

PSPipe::~PSPipe() { Release(); }

// Leaves m_shared null. Other methods use it without a test, so a caller that goes on using the
// pipe must set a new one at once.
void PSPipe::Release() {
  if (m_shared != nullptr && --m_shared->count == 0) delete m_shared;
  m_shared = nullptr;
}

// The pipe must live on the heap, and a caller must not touch it after giving up its use, since
// this may have been the last one.
void PSPipe::DecrementUseCount() const {
  if (--m_useCount <= 0) delete this;
}

// Deletes whatever the use count says, so pointers still held elsewhere dangle afterwards.
void PSPipe::ForceDelete() { delete this; }

// Gives this pipe deep copies of the block pipes and the map. With a count of 3, the old Shared
// drops to 2 and stays with the other two pipes, while the new one starts at 1. A sole holder has
// nothing to separate.
void PSPipe::Unlink() {
  if (m_shared->count <= 1) return;
  auto* own = new Shared;
  if (m_shared->x) own->x = std::make_unique<BlockPipe>(*m_shared->x);
  if (m_shared->y) own->y = std::make_unique<BlockPipe>(*m_shared->y);
  if (m_shared->map) own->map = std::make_unique<VariableExcludeStructVecMap>(*m_shared->map);
  --m_shared->count;
  m_shared = own;
}

// Other pipes that shared the old blocks keep them. m_project is left alone because the stream
// readers build their block pipes with it.
void PSPipe::ResetFields() {
  Release();
  m_shared = new Shared;
  m_plsDA = false;
  m_class = 0;
  m_modelNumber = -1;
  m_useCount = 1;
}

void PSPipe::Clear() { ResetFields(); }

ClassID* PSPipe::GetClassID() {
  static ClassID id("PSPipe");
  return &id;
}

// Level 0 is this class; a higher level is passed to the base with one step taken off.
ClassID* PSPipe::IsClass(int level) const {
  if (level <= 0) return GetClassID();
  return ConstructDestructMessage::IsClass(level - 1);
}

// Acts on every PSPipe in the process, and nothing in this class turns the check on again.
void PSPipe::DisableMissingCheck() { sbCheckMissing = false; }

const BlockPipe* PSPipe::PipeOf(BlockE::Block block) const {
  if (block == BlockE::XBlock) return m_shared->x.get();
  if (block == BlockE::YBlock) return m_shared->y.get();
  return nullptr;
}

// Returns a new PSData that the caller owns, or null when a block fails to load or the user
// cancels the missing-value question.
PSData* PSPipe::Load(const NCDataMatrix<float>* data, const NCProjectBase* project,
                     const NCIntegralVector<unsigned long, 0>* variableIDs,
                     const NCIntegralVector<unsigned long, 0>* observationIDs, float missingThreshold,
                     bool useLimits, const PipeFrontFixedData* fixedData, const ColumnTerms* fixedTerms,
                     bool checkMissing, const NCDataMatrix<float>* centring, const ColumnTerms* centringTerms,
                     std::map<unsigned long, float>* offsetMap, const NCStringVector* observationNames,
                     const NCIntegralVector<int, -99>* rows) const {
  const NCVariables* variables = m_project != nullptr ? m_project->GetVariables() : nullptr;
  // A lag reaches back along the data's own rows, and the front tells a
  // phase's start by the observation of a data row: such a pipe takes the
  // picked rows as a table of their own.
  NCDataMatrix<float> picked;
  if (rows != nullptr && data != nullptr) {
    const auto laggedX = GetLagedXVariables();
    const auto laggedY = GetLagedYVariables();
    if ((laggedX && !laggedX->empty()) || (laggedY && !laggedY->empty())) {
      // With rows 5 and 6 and a lag of 1, picked row 2 takes its value from data row 5 and picked
      // row 1 has no earlier row to take from. The table is declared outside this block because
      // both loads below still read it.
      picked = NCDataMatrix<float>::FromRowPlaces(*data, *rows);
      data = &picked;
      // The picked table already holds just these rows; passing the places on would select a
      // second time.
      rows = nullptr;
    }
  }
  int minimumLag = 0;
  VariableExcludeStructVecMap* limits = useLimits ? m_shared->map.get() : nullptr;
  std::unique_ptr<BlockData> x, y;
  if (m_shared->x) {
    // Only X reports its smallest lag; the rows cut for lags below are judged by X alone.
    x.reset(m_shared->x->Load(data, project, variableIDs, observationIDs, variables, limits, fixedData, fixedTerms,
                              &minimumLag, centring, centringTerms, offsetMap, nullptr, rows));
    if (!x) return nullptr;
  }
  if (m_shared->y) {
    y.reset(m_shared->y->Load(data, project, variableIDs, observationIDs, variables, limits, fixedData, fixedTerms,
                              nullptr, nullptr, nullptr, offsetMap, observationNames, rows));
    if (!y) return nullptr;
  }
  NCIntegralVector<unsigned long, 0> ids;
  if (observationIDs != nullptr) {
    // The IDs are shortened along with the blocks, so this is a detached copy and the caller's
    // vector keeps its length.
    ids = *observationIDs;
    ids.ForceUnlink();
  }
  if (checkMissing && x) {
    std::set<int> rowsToRemove;
    // This count of the X block's rows hides the parameter of the same name.
    const int rows = x->values.SizeRows();
    // With lags 2 and 3 the smallest is 2: rows 1 and 2 reach before the data in both columns and
    // go without a question. Row 3 has a value for lag 2, so it is left to CheckMissing.
    for (int r = 1; r <= minimumLag && r <= rows; ++r) rowsToRemove.insert(r);
    // Nothing has been removed yet, so row numbers still match the positions in observationIDs.
    if (!CheckMissing(x.get(), minimumLag + 1, missingThreshold, rowsToRemove, observationIDs)) return nullptr;
    // Goes from the last row to the first, so a removal doesn't shift the rows still to come. For
    // rows 2 and 5, removing 2 first would make the old row 5 row 4.
    for (auto it = rowsToRemove.rbegin(); it != rowsToRemove.rend(); ++it) {
      const int row = *it;
      if (row < 1 || row > rows) continue;
      x->values.RemoveRows(row, 1);
      if (y && row <= y->values.SizeRows()) y->values.RemoveRows(row, 1);
      if (row <= ids.Size()) ids.RemoveValues(row, 1);
    }
  }
  return new PSData(x.release(), y.release(), &ids, nullptr, variables);
}

// Adds the rows to leave out to rowsToRemove and removes nothing itself. False means just that the
// user cancelled; every early way out returns true, and the lag rows already in the set are still
// cut by Load.
bool PSPipe::CheckMissing(const BlockData* block, int firstRow, float threshold, std::set<int>& rowsToRemove,
                          const NCIntegralVector<unsigned long, 0>* observationIDs) const {
  if (!sbCheckMissing || block == nullptr) return true;
  const int columns = block->values.SizeColumns();
  // Also keeps the fraction below from dividing by zero.
  if (columns == 0) return true;
  // Without a missing value every row's fraction is 0: only a threshold
  // below 0 asks about rows then.
  if (block->values.GetNumMisVal() == 0 && !(0.0f > threshold)) return true;
  const NCObservations* observations = m_project != nullptr ? m_project->GetObservations() : nullptr;
  bool yesToAll = false;
  // After "No to all" the rest are kept without a question; with answers
  // kept, that is recorded for them too.
  bool noToAll = false;
  MissingAnswers* answers = spMissingAnswers;
  // A negative smallest lag would give a first row below 1.
  for (int r = std::max(firstRow, 1); r <= block->values.SizeRows(); ++r) {
    int missing = 0;
    const NCDataVector<float>& row = block->values[r];
    for (int c = 1; c <= columns; ++c)
      if (row[c] == -99.0f) ++missing;
    const float fraction = static_cast<float>(missing) / static_cast<float>(columns);
    // The threshold itself is still accepted: at 0.5 with four columns, two missing values pass
    // (0.5) and three raise the question (0.75).
    if (!(fraction > threshold)) continue;
    // A row without an ID is neither looked up nor recorded, or all such rows would share one
    // answer under ID 0.
    const bool known = observationIDs != nullptr && r <= observationIDs->Size();
    const unsigned long id = known ? (*observationIDs)[r] : 0;
    if (answers != nullptr && known) {
      const auto given = answers->find(id);
      // An earlier answer goes before "Yes to all" and "No to all" given in this run, so an
      // observation once kept stays kept.
      if (given != answers->end()) {
        if (given->second) rowsToRemove.insert(r);
        continue;
      }
    }
    const auto record = [&](bool exclude) {
      if (answers != nullptr && known) (*answers)[id] = exclude;
    };
    if (yesToAll || noToAll) {
      if (yesToAll) rowsToRemove.insert(r);
      record(yesToAll);
      continue;
    }
    const ObservationInfo* info = observations != nullptr && observationIDs != nullptr && r <= observationIDs->Size()
                                      ? (*observations)[(*observationIDs)[r]]
                                      : nullptr;
    // The observation's name is outside text: it is an argument, never the format.
    const CString details =
        info != nullptr
            ? OvString::Format(LanguageString::Get(10327), info->GetUserID(1), fraction * 100.0)
            : OvString::Format("Observation number %i has %.2f%% missing values.", r, fraction * 100.0);
    const int answer = UserComm::GetUserComm()->AskUserYesYesToAllNoNoToAllCancel(
        LanguageString::Get(10328), details, LanguageString::Get(10329), 3);
    switch (answer) {
      case 1:
        rowsToRemove.insert(r);
        record(true);
        break;
      case 2:
        rowsToRemove.insert(r);
        record(true);
        yesToAll = true;
        break;
      case 4:
        record(false);
        // Without answers to keep nothing more is asked or changed.
        if (answers == nullptr) return true;
        noToAll = true;
        break;
      // Answers recorded before the cancel stay in the scope's map, so a new run resumes at this
      // observation.
      case 5:
        // A cancelled question is no answer: it is asked again.
        return false;
      // A plain "No" lands here, as would an unexpected value: the row is kept.
      default:
        record(false);
        break;
    }
  }
  return true;
}

bool PSPipe::Back(NCDataMatrix<float>* values, const ColumnTerms* terms, bool withTransformation,
                  BlockE::Block block, NCProgress* progress, const NCDataMatrix<float>* centring) const {
  const BlockPipe* pipe = PipeOf(block);
  return pipe != nullptr && pipe->Back(values, terms, withTransformation, progress, centring);
}

// Wraps the vector as a one-column matrix with a one-term list and uses the block pipe's matrix
// form. The values are written back only on success, so a failure leaves the caller's vector as it
// was.
bool PSPipe::Back(NCDataVector<float>* values, const ColumnTerm* term, bool withTransformation, BlockE::Block block,
                  NCProgress* progress, const NCDataVector<float>* centring) const {
  const BlockPipe* pipe = PipeOf(block);
  if (pipe == nullptr || values == nullptr || term == nullptr) return false;
  const int rows = values->Size();
  NCDataMatrix<float> matrix(rows, 1, -99.0f);
  for (int r = 1; r <= rows; ++r) matrix(r, 1, (*values)[r]);
  ColumnTerms terms;
  terms.AppendTerm(*term);
  std::unique_ptr<NCDataMatrix<float>> centringMatrix;
  if (centring != nullptr) {
    centringMatrix = std::make_unique<NCDataMatrix<float>>(centring->Size(), 1, -99.0f);
    for (int r = 1; r <= centring->Size(); ++r) (*centringMatrix)(r, 1, (*centring)[r]);
  }
  if (!pipe->Back(&matrix, &terms, withTransformation, progress, centringMatrix.get())) return false;
  for (int r = 1; r <= rows; ++r) (*values)(r, matrix[r][1]);
  return true;
}

const PipeSegment* PSPipe::GetPipeSegment(const std::type_info& type, BlockE::Block block, int n) const {
  const BlockPipe* pipe = PipeOf(block);
  return pipe != nullptr ? pipe->GetPipeSegment(type, n) : nullptr;
}

NCDataVector<float> PSPipe::GetTermOffsets(const ColumnTerms* terms, BlockE::Block block) const {
  const BlockPipe* pipe = PipeOf(block);
  // Without a block pipe the result still has one entry per term: offset 0 here, weight 1 in
  // GetTermWeights.
  if (pipe == nullptr) return NCDataVector<float>(terms != nullptr ? terms->Size() : 0, 0.0f);
  return pipe->GetTermOffsets(terms);
}

NCDataVector<float> PSPipe::GetTermWeights(const ColumnTerms* terms, BlockE::Block block) const {
  const BlockPipe* pipe = PipeOf(block);
  if (pipe == nullptr) return NCDataVector<float>(terms != nullptr ? terms->Size() : 0, 1.0f);
  return pipe->GetTermWeights(terms);
}

// Writes into the shared block pipe, so copies see the new offsets too unless Unlink was called
// first.
void PSPipe::SetTermOffsets(const ColumnTerms* terms, const NCDataVector<float>* offsets, BlockE::Block block) {
  // Repeats the choice made in PipeOf because that one hands out a const pointer.
  BlockPipe* pipe = block == BlockE::XBlock ? m_shared->x.get() : block == BlockE::YBlock ? m_shared->y.get() : nullptr;
  if (pipe != nullptr) pipe->SetTermOffsets(terms, offsets);
}

std::unique_ptr<std::set<VariableLag>> PSPipe::GetLagedXVariables() const {
  // A missing block gives an empty set rather than null.
  return m_shared->x ? m_shared->x->GetLagedVariables() : std::make_unique<std::set<VariableLag>>();
}

std::unique_ptr<std::set<VariableLag>> PSPipe::GetLagedYVariables() const {
  return m_shared->y ? m_shared->y->GetLagedVariables() : std::make_unique<std::set<VariableLag>>();
}

namespace {

// Leaves out the model's own auxiliary variables.
void RemoveAuxiliaryVariables(std::list<unsigned long>& list, const NCDataSet& dataSet, int model) {
  const AuxiliaryData* auxiliary = dataSet.GetAuxiliaryData();
  if (auxiliary == nullptr) return;
  const NCIntegralVector<unsigned long, 0> ids = auxiliary->GetAuxiliaryVarIDs(model);
  for (int k = 1; k <= ids.Size(); ++k) list.remove(ids[k]);
}

}  // namespace

// Null means there is no X pipe. Without a dataset the list comes back with the auxiliary
// variables still in it.
std::unique_ptr<std::list<unsigned long>> PSPipe::GetXVariables(bool skipQualitative) const {
  if (!m_shared->x) return nullptr;
  auto list = m_shared->x->GetVariables(skipQualitative);
  const NCDataSet* dataSet = m_project != nullptr ? m_project->GetDataSet(1) : nullptr;
  if (dataSet != nullptr) {
    if (list) RemoveAuxiliaryVariables(*list, *dataSet, m_modelNumber);
    // Gives back the use taken by GetDataSet; dataSet must not be touched after this.
    dataSet->DecrementUseCount();
  }
  return list;
}

std::unique_ptr<std::list<unsigned long>> PSPipe::GetYVariables() const {
  if (!m_shared->y) return nullptr;
  auto list = m_shared->y->GetVariables(false);
  const NCDataSet* dataSet = m_project != nullptr ? m_project->GetDataSet(1) : nullptr;
  // Unlike GetXVariables, this doesn't return an unfiltered list when the project or its dataset
  // is absent.
  if (dataSet == nullptr) throw NCError(CString("The primary dataset could not be loaded."));
  if (list) RemoveAuxiliaryVariables(*list, *dataSet, m_modelNumber);
  dataSet->DecrementUseCount();
  return list;
}

OZ_WORKSET_STREAM_PROTOCOL(PSPipe, m_started)

bool PSPipe::UStreamableWrite(std::ostream& s) {
  OutputStreamDirectory dir(s, 5);
  if (m_shared->x) dir.GetOutput(0) << *m_shared->x;
  if (m_shared->y) dir.GetOutput(1) << *m_shared->y;
  WorksetStream::WriteByte(m_plsDA, dir.GetOutput(2));
  WorksetStream::WriteInt(m_class, dir.GetOutput(3));
  if (m_shared->map) {
    std::ostream& out = dir.GetOutput(5);
    // The number of variables comes first, then for each one its ID, its number of entries and the
    // entries. Two variables with one and three entries give five integers and four entries.
    WorksetStream::WriteInt(static_cast<std::int32_t>(m_shared->map->size()), out);
    for (const auto& [variable, entries] : *m_shared->map) {
      WorksetStream::WriteInt(static_cast<std::int32_t>(variable), out);
      WorksetStream::WriteInt(static_cast<std::int32_t>(entries.size()), out);
      for (const ExcludeStruct& entry : entries) out << entry;
    }
  }
  dir.Close();
  return s.good();
}

// The first layout's map: one exclusion per variable.
bool PSPipe::ReadOldMap(std::istream& in, bool oldLayout) {
  auto map = std::make_unique<VariableExcludeStructVecMap>();
  if (!PipeLimitRecords::ReadOneEach(in, oldLayout, *map)) return false;
  // The map is installed only after a complete read, so a failed one leaves m_shared->map
  // untouched.
  m_shared->map = std::move(map);
  return true;
}

bool PSPipe::ReadStreamDirectory(std::istream& s) {
  try {
    InputStreamDirectory dir(s);
    if (!s.good()) return false;
    // Built apart and moved in only if the entry is present, so an absent block stays null and
    // HasXPipe tells the truth.
    auto x = std::make_unique<BlockPipe>(m_project);
    if (WorksetStream::ReadPresentObject(*x, dir, 0)) m_shared->x = std::move(x);
    auto y = std::make_unique<BlockPipe>(m_project);
    if (WorksetStream::ReadPresentObject(*y, dir, 1)) m_shared->y = std::move(y);
    std::uint8_t plsDA = 0;
    WorksetStream::ReadByteEntry(plsDA, dir, 2, true);
    m_plsDA = plsDA != 0;
    std::int32_t classNumber = 0;
    ReadFromStreamDir(classNumber, dir, 3, true);
    m_class = classNumber;
    auto map = std::make_unique<VariableExcludeStructVecMap>();
    bool limits = false;
    if (!PipeLimitRecords::ReadFromDirectory(dir, *map, limits)) return false;
    // A stream without limits leaves the map null, not empty.
    if (limits) m_shared->map = std::move(map);
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return true;
}

bool PSPipe::UStreamableRead(std::istream& s) {
  if (!UStreamableReadBases(s)) return false;
  // Must come before any field is read: it detaches this pipe from its copies, which would
  // otherwise receive the loaded blocks.
  ResetFields();
  const int version = GetUStreamVersionNumber();
  if (version == 2) return ReadStreamDirectory(s) && s.good();
  if (version != 1) return false;
  // Version 1 has no directory: a presence byte stands before X, before Y and before the map, with
  // the PLS-DA byte and the class between Y and the map. The reads must keep this order, since one
  // skipped value would shift all that follow.
  std::uint8_t present = 0;
  if (!WorksetStream::ReadByte(present, s)) return false;
  if (present != 0) {
    m_shared->x = std::make_unique<BlockPipe>(m_project);
    if (!(s >> *m_shared->x).good()) return false;
  }
  if (!WorksetStream::ReadByte(present, s)) return false;
  if (present != 0) {
    m_shared->y = std::make_unique<BlockPipe>(m_project);
    if (!(s >> *m_shared->y).good()) return false;
  }
  std::uint8_t plsDA = 0;
  std::int32_t classNumber = 0;
  if (!WorksetStream::ReadByte(plsDA, s) || !WorksetStream::ReadInt(classNumber, s)) return false;
  m_plsDA = plsDA != 0;
  m_class = classNumber;
  if (!WorksetStream::ReadByte(present, s)) return false;
  if (present != 0 && !ReadOldMap(s, true)) return false;
  return s.good();
}
