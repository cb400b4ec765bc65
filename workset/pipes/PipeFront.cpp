#include "workset/pipes/PipeFront.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/project/NCProjectBase.h"
#include "numeric/containers/NCDataMatrix.h"
#include "platform/ncutil/NCProgress.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/PipeFrontFixedData.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/WorksetStreamSupport.h"

OV_DEFINE_USTREAMABLE_DATA(PipeFront, 2, "PipeFront")

PipeFront::PipeFront() = default;

PipeFront::PipeFront(const ColumnTerms* terms) : m_terms(std::make_unique<ColumnTerms>()) {
  // A deep copy: a front never shares its terms.
  if (terms != nullptr)
    for (int i = 1; i <= terms->Size(); ++i) m_terms->AppendTerm((*terms)[i]);
}

PipeFront::PipeFront(const PipeFront& other) : UStreamBase(other), m_started(other.m_started) {
  if (other.m_terms) {
    m_terms = std::make_unique<ColumnTerms>();
    for (int i = 1; i <= other.m_terms->Size(); ++i) m_terms->AppendTerm((*other.m_terms)[i]);
  }
}

PipeFront& PipeFront::operator=(const PipeFront& other) {
  if (this != &other) {
    PipeFront copy(other);
    m_terms.swap(copy.m_terms);
    m_started = other.m_started;
  }
  return *this;
}

PipeFront::~PipeFront() = default;

int PipeFront::Size() const { return m_terms ? m_terms->Size() : 0; }

void PipeFront::RemoveColumnTerms(const TermPointerList& terms) {
  if (m_terms) m_terms->RemoveColumnTerms(terms);
}

std::unique_ptr<std::list<unsigned long>> PipeFront::GetVariables(bool skipQualitative) const {
  if (!m_terms) return std::make_unique<std::list<unsigned long>>();
  return m_terms->GetVariables(skipQualitative);
}

std::unique_ptr<std::set<VariableLag>> PipeFront::GetLagedVariables() const {
  auto result = std::make_unique<std::set<VariableLag>>();
  for (int i = 1; i <= Size(); ++i) {
    const ColumnTerm& term = (*m_terms)[i];
    if (!term.HasLags()) continue;
    for (int j = 1; j <= term.GetTermOrder(); ++j)
      if (term.GetLag(j) != 0)
        result->insert(VariableLag{static_cast<std::uint32_t>(term.GetMotherVariable(j)), term.GetLag(j),
                                   static_cast<std::uint32_t>(term.GetQualSetting(j))});
  }
  return result;
}

bool PipeFront::CrossesPhaseBoundary(int fromRow, int toRow, const NCIntegralVector<unsigned long, 0>* observationIDs,
                                     const NCProjectBase* project, NCIntegralVector<int, -99>& beginnings) const {
  if (fromRow == toRow || observationIDs == nullptr || project == nullptr || !project->IsBatchProject() ||
      project->IsUpperLevel())
    return false;
  if (beginnings.Size() == 0) {
    const BatchImportSettings* settings = project->GetBatchImportSettings();
    if (settings == nullptr) return false;
    std::unique_ptr<NCIntegralVector<int, -99>> found(
        settings->GetPhaseBeginnings(project->GetObservations(), observationIDs));
    if (!found) return false;
    beginnings = *found;
    beginnings.ForceUnlink();
  }
  const int* begin = beginnings.begin();
  const int* end = beginnings.end();
  return std::upper_bound(begin, end, fromRow) != std::upper_bound(begin, end, toRow);
}

BlockData* PipeFront::Load(const NCDataMatrix<float>* data, const std::map<unsigned int, int>* columnMap,
                           const NCVariables*, const NCIntegralVector<unsigned long, 0>* observationIDs,
                           const NCIntegralVector<int, -99>* rowIndexes, const NCProjectBase* project,
                           NCProgress* progress, const VariableExcludeStructVecMap* exclusions,
                           const PipeFrontFixedData* fixedData, const ColumnTerms* fixedTerms,
                           int* minimumLag, const std::function<bool()>& letDataGo) const {
  auto block = std::make_unique<BlockData>();
  if (exclusions != nullptr && exclusions->empty()) exclusions = nullptr;
  const int dataRows = data != nullptr ? data->SizeRows() : 0;
  const int dataColumns = data != nullptr ? data->SizeColumns() : 0;
  const int rows = rowIndexes != nullptr ? rowIndexes->Size() : dataRows;
  const int columns = Size();
  if (m_terms) block->terms = *m_terms;
  if (minimumLag != nullptr) *minimumLag = 0;
  int smallestLag = INT_MAX;
  NCIntegralVector<int, -99> phaseBeginnings;

  // Where each column's values come from, so that the cells can be filled
  // row by row: a row's cells are adjacent, a column's are not.
  struct ColumnSource {
    int fixedPosition = 0;
    int dataColumn = 0;  // 0: the column keeps its initial values
    int lag = 0;
    bool qualitative = false;
    int setting = 0;
  };
  std::vector<ColumnSource> sources(static_cast<std::size_t>(columns) + 1);
  for (int t = 1; t <= columns; ++t) {
    const ColumnTerm& term = (*m_terms)[t];
    ColumnSource& source = sources[static_cast<std::size_t>(t)];
    source.lag = term.HasLags() ? term.GetLag(1) : 0;
    smallestLag = std::min(smallestLag, source.lag);
    source.fixedPosition = fixedTerms != nullptr && fixedData != nullptr ? (*fixedTerms)[term] : 0;
    if (source.fixedPosition >= 1) continue;
    source.fixedPosition = 0;
    if (columnMap == nullptr || data == nullptr) continue;
    auto mapped = columnMap->find(static_cast<unsigned int>(term.GetMotherVariable(1)));
    if (mapped == columnMap->end()) continue;
    const int c = mapped->second;
    if (c < 1 || c > dataColumns) continue;
    source.dataColumn = c;
    source.qualitative = term.HasQualitative();
    source.setting = static_cast<int>(term.GetQualSetting(1));
  }

  // The user may cancel once for every ten columns' worth of cells.
  const long long spins = columns / 10;
  long long spun = 0;
  for (; rows == 0 && spun < spins; ++spun)
    if (progress != nullptr && !progress->NextSpin()) return nullptr;
  // A row's cells are gathered first and stored in one sweep: setting them
  // one at a time checked the storage and the counts for every cell.
  std::vector<float> cells(static_cast<std::size_t>(columns) + 1, -99.0f);
  // Where every column is a plain copy of a data column (no lag, no
  // expansion, no fixed values), a row's cells are those of its data row.
  std::vector<int> plainColumn(static_cast<std::size_t>(columns) + 1, 0);
  bool plain = true;
  for (int t = 1; t <= columns && plain; ++t) {
    const ColumnSource& source = sources[static_cast<std::size_t>(t)];
    plain = source.fixedPosition < 1 && (source.dataColumn == 0 || (source.lag == 0 && !source.qualitative));
    plainColumn[static_cast<std::size_t>(t)] = source.dataColumn;
  }
  // Where column t is data column t + shift for every t (a block of
  // adjacent data columns in their order), a row's cells are a run of its
  // data row as it stands.
  const int shift = columns >= 1 ? plainColumn[1] - 1 : 0;
  bool adjacent = plain && columns >= 1 && shift >= 0 && shift + columns <= dataColumns;
  for (int t = 1; t <= columns && adjacent; ++t) adjacent = plainColumn[static_cast<std::size_t>(t)] == t + shift;
  // Such rows are filled as they are made, by blocks on the team; other
  // rows are made missing by blocks on the team (one allocation per block,
  // first touched in parallel) and set below.
  int setRows = 0;
  // A block of the whole table as it stands shares the table's rows: the
  // first change copies them as made rows would be, and a table whose
  // dataset lets go of it meanwhile is changed where it is.
  bool whole = adjacent && shift == 0 && columns == dataColumns && rows == dataRows;
  for (int i = 1; whole && i <= rows; ++i)
    whole = (rowIndexes == nullptr || (*rowIndexes)[i] == i) && (*data)[i].Size() == columns;
  // Some of the table's columns in its order, of every row as it stands (a
  // table with a qualitative column, which the model takes apart): when the
  // other holders let it go, the block takes the table and drops the other
  // columns where they are, instead of holding a copy beside it.
  bool ordered = plain && !whole && letDataGo && exclusions == nullptr && rows == dataRows && columns >= 1;
  for (int t = 1; t <= columns && ordered; ++t)
    ordered = plainColumn[static_cast<std::size_t>(t)] > plainColumn[static_cast<std::size_t>(t - 1)];
  for (int i = 1; ordered && i <= rows; ++i)
    ordered = (rowIndexes == nullptr || (*rowIndexes)[i] == i) && (*data)[i].Size() == dataColumns;
  bool taken = false;
  if (ordered) {
    block->values = *data;
    taken = letDataGo();
    if (taken) {
      std::vector<char> used(static_cast<std::size_t>(dataColumns) + 1, 0);
      for (int t = 1; t <= columns; ++t) used[static_cast<std::size_t>(plainColumn[static_cast<std::size_t>(t)])] = 1;
      // Each run of unused columns at once, from the right.
      for (int c = dataColumns; c >= 1;) {
        if (used[static_cast<std::size_t>(c)]) {
          --c;
          continue;
        }
        const int last = c;
        while (c >= 1 && !used[static_cast<std::size_t>(c)]) --c;
        block->values.RemoveColumns(c + 1, last - c);
      }
    } else {
      NCDataMatrix<float> none;
      block->values.swap(none);
    }
  }
  if (taken) {
    for (; spun < spins; ++spun)
      if (progress != nullptr && !progress->NextSpin()) return nullptr;
    setRows = rows;
  } else if (adjacent) {
    if (whole) {
      block->values = *data;
    } else {
      std::vector<const float*> from(static_cast<std::size_t>(rows), nullptr);
      for (int i = 1; i <= rows; ++i) {
        const int r = rowIndexes != nullptr ? (*rowIndexes)[i] : i;
        // A row outside the data stays missing.
        if (r >= 1 && r <= dataRows) from[static_cast<std::size_t>(i - 1)] = (*data)[r].GetVector() + shift;
      }
      NCDataMatrix<float> made = NCDataMatrix<float>::FromRows(columns, from);
      block->values.swap(made);
    }
    for (; spun < spins; ++spun)
      if (progress != nullptr && !progress->NextSpin()) return nullptr;
    setRows = rows;
  } else {
    NCDataMatrix<float> empty(rows, columns, NCMisVal<float>);
    block->values.swap(empty);
  }
  for (int i = setRows + 1; i <= rows; ++i) {
    for (const long long due = spins * i / rows; spun < due; ++spun)
      if (progress != nullptr && !progress->NextSpin()) return nullptr;
    const int r = rowIndexes != nullptr ? (*rowIndexes)[i] : i;
    if (plain) {
      const float* from = r >= 1 && r <= dataRows ? (*data)[r].GetVector() : nullptr;
      if (adjacent && from != nullptr) {
        block->values.SetRowValues(i, from + shift);
        continue;
      }
      const int* column = plainColumn.data();
      float* out = cells.data();
      for (int t = 1; t <= columns; ++t) out[t] = column[t] != 0 && from != nullptr ? from[column[t]] : -99.0f;
      block->values.SetRowValues(i, cells.data());
      continue;
    }
    for (int t = 1; t <= columns; ++t) {
      const ColumnSource& source = sources[static_cast<std::size_t>(t)];
      float& cell = cells[static_cast<std::size_t>(t)];
      if (source.fixedPosition >= 1) {
        cell = fixedData->Get(i, source.fixedPosition);
        continue;
      }
      cell = -99.0f;  // a column without data keeps the missing start
      if (source.dataColumn == 0) continue;
      const int from = r - source.lag;
      float value = -99.0f;
      if (from >= 1 && from <= dataRows && r >= 1 && r <= dataRows &&
          (from == r || !CrossesPhaseBoundary(from, r, observationIDs, project, phaseBeginnings)))
        value = (*data)[from][source.dataColumn];
      if (source.qualitative) value = QualitativeVariableInfo::Expand(value, source.setting);
      cell = value;
    }
    block->values.SetRowValues(i, cells.data());
  }

  if (exclusions != nullptr) {
    std::set<int> blankRows;
    for (int i = 1; i <= columns; ++i) {
      auto found = exclusions->find((*m_terms)[i].GetMotherVariable(1));
      if (found == exclusions->end()) continue;
      for (const ExcludeStruct& stored : found->second) {
        ExcludeStruct entry(stored);
        entry.TransformObsVectorByDSAndWSIndex(rowIndexes, false);
        float lastGood = -99.0f;
        for (int j = 1; j <= rows; ++j) {
          float value = block->values[j][i];
          bool remove = false;
          if (!entry.TrimValue(value, lastGood, j, remove)) continue;
          if (remove)
            blankRows.insert(j);
          else
            block->values(j, i, value);
        }
      }
    }
    for (int j : blankRows) block->values.SetRow(j, -99.0f);
  }

  if (minimumLag != nullptr) *minimumLag = smallestLag;
  if (rows == 0 || columns == 0) return nullptr;
  return block.release();
}

OZ_WORKSET_STREAM_PROTOCOL(PipeFront, m_started)

bool PipeFront::UStreamableWrite(std::ostream& s) {
  OutputStreamDirectory dir(s, 1);
  if (m_terms) dir.GetOutput(0) << *m_terms;
  dir.Close();
  return s.good();
}

bool PipeFront::UStreamableRead(std::istream& s) {
  if (!UStreamableReadBases(s)) return false;
  if (!m_terms) m_terms = std::make_unique<ColumnTerms>();
  const int version = GetUStreamVersionNumber();
  if (version == 1) {
    s >> *m_terms;
    return s.good();
  }
  if (version != 2) return false;
  try {
    InputStreamDirectory dir(s);
    if (!s.good()) return false;
    ReadFromStreamDir(static_cast<UStreamBase&>(*m_terms), dir, 0, true);
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return s.good();
}
