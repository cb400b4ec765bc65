/*
 * Applies a spectral filter to a selection of the source dataset m_source and stores the result,
 * either as a dataset in a new project or as extra observations in the source itself. Both ways
 * start in GetTransformedPart, which cuts the selected cells out and runs the filter on them.
 * CreateSpectralDataset then widens that matrix with untransformed columns or rows and builds the
 * descriptions in the same order, because matrix and descriptions are paired by position alone. On
 * the way it also hands the filter the identifiers it has to remember. UpdateProject carries an
 * earlier filter, the transform state and the project links over to the target. Positions count
 * from 1, and -99 marks a value that is not there.
 */
#include "spectral/SpectralProject.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/batch/ClassInfo.h"
#include "dataset/components/DatasetComponents.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/InfosByUserID.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "dataset/project/NCProjectBase.h"
#include "spectral/DataShuffler.h"
#include "spectral/OSCDataSelected.h"
#include "spectral/OSCDataSourceAdapter.h"
#include "spectral/SpectralModel.h"
#include "spectral/WCSModel.h"
#include "spectral/WCTSModel.h"
#include "spectral/WDSModel.h"
#include "spectral/WOSCModel.h"
#include "utilities/OvPointer.h"
#include "utilities/identifiers/GetUniqueID.h"
#include "utilities/streamsource/OvStreamSource.h"

namespace {

// Stands for "no variable" where an ID is expected; batchY keeps it when no included Y variable is
// found.
constexpr unsigned long kNoVariable = 0xC271D501ul;

typedef NCIntegralVector<int, -99> Positions;
typedef NCIntegralVector<unsigned long, 0> IDList;

// A null list holds nothing, so PositionsOutside with a null list returns all positions from 1 to
// last. The scan is linear and does not need a sorted list.
bool HoldsPosition(const Positions* list, int value) {
  if (list == nullptr) return false;
  for (int i = 1; i <= list->Size(); ++i)
    if ((*list)[i] == value) return true;
  return false;
}

// 1..last without the entries of list, ascending.
Positions PositionsOutside(const Positions* list, int last) {
  Positions out;
  // With list = {4, 2} and last = 5 the result is {1, 3, 5}. The ascending order matters to
  // callers that insert columns one after the other at these positions.
  for (int v = 1; v <= last; ++v)
    if (!HoldsPosition(list, v)) out.push_back(v);
  return out;
}

// The copy that keeps a selected variable's name, type, unit and block but
// has an identity of its own.
VariableInfo* RenamedCopy(const VariableInfo* source, bool included) {
  VariableInfo* copy = source->Clone();
  // Without a new ID the copy would answer to the same ID as its source.
  copy->SetUniqueID(::GetUniqueID());
  const bool y = source->IsY();
  // The source decides between X and Y, the argument between included and excluded: an included X
  // variable copied with included = false ends up in XExcluded.
  copy->SetVariableBlock(y ? (included ? VariableInfo::YIncluded : VariableInfo::YExcluded)
                           : (included ? VariableInfo::XIncluded : VariableInfo::XExcluded));
  return copy;
}

void InsertAt(std::vector<VariableInfo*>& list, int position, VariableInfo* info) {
  // The position counts from 1 and is clamped to the list, which keeps the iterator in range. In a
  // list of three, position 2 inserts before the second entry, position 0 goes to the front and
  // position 9 appends.
  const size_t at = std::min(list.size(), static_cast<size_t>(std::max(position, 1) - 1));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), info);
}

// Gives back one use count instead of deleting, so a dataset that others still hold survives the
// end of the smart pointer.
struct DataSetRelease {
  void operator()(const NCDataSet* d) const {
    if (d != nullptr) d->DecrementUseCount();
  }
};

struct FilterRelease {
  void operator()(const SpectralModel* f) const {
    if (f != nullptr) f->DecrementUseCount();
  }
};

}  // namespace

// Builds a fresh description rather than a clone: the identifiers, the default class and the batch
// are what is carried over. The prefix goes in front of each identifier, and an empty prefix
// counts as none. The int is ignored. A null source gives null, which callers use either to skip
// the entry or to put a substitute in its place. The caller owns the result.
ObservationInfo* SpectralProject::GetObservationInfo(const ObservationInfo* source, int, const char* prefix) {
  if (source == nullptr) return nullptr;
  const bool prefixed = prefix != nullptr && *prefix != '\0';
  auto name = [&](int n) {
    const CString id(source->GetUserID(n));
    return prefixed ? CString((std::string(prefix) + id.GetString()).c_str()) : id;
  };
  auto* info = new ObservationInfo(name(1));
  info->SetDefaultClass(source->GetDefaultClass());
  info->SetBatch(source->GetBatch());
  for (int n = 2; n <= source->GetNumIDs(); ++n) info->AddID(name(n));
  return info;
}

// Runs the filter on the selected X columns and on either the selected rows or, with complement,
// the rows left out. On return the caller owns both objects; rows lists the source rows that were
// fed to the filter, in the order of the matrix given to it. A missing source, filter or selection
// throws SelectionNotInDataSet; a missing Y list does not matter here.
void SpectralProject::GetTransformedPart(NCDataMatrix<float>*& transformed, NCIntegralVector<int, -99>*& rows,
                                         OSCDataSourceAdapter* adapter, SpectralModel* filter, bool complement) {
  // Cleared before anything can throw, so a caller never sees stale pointers after an exception.
  transformed = nullptr;
  rows = nullptr;
  const OSCDataSelected* sel = adapter != nullptr ? adapter->GetSelection(-1) : nullptr;
  if (sel == nullptr || m_source == nullptr || filter == nullptr || sel->m_xIndices == nullptr ||
      sel->m_obsIndices == nullptr)
    throw SelectionNotInDataSet;
  const NCDataMatrix<float> S = m_source->GetDataMatrix(-1);
  // Of six source rows with 1, 2 and 5 selected, complement = true picks 3, 4 and 6.
  std::unique_ptr<Positions> selectedRows(complement
                                              ? new Positions(PositionsOutside(sel->m_obsIndices, S.SizeRows()))
                                              : new Positions(*sel->m_obsIndices));
  // Sized to the selection and prefilled with -99, so a cell that receives no value reads as
  // missing. The sources wrapped around M go out of scope before the filter reads it.
  NCDataMatrix<float> M(selectedRows->Size(), sel->m_xIndices->Size(), -99.0f);
  {
    NCMatrixDataSource part(&M, selectedRows.get(), sel->m_xIndices);
    DataSetDataSource whole(m_source);
    DataShuffler shuffler(&part, &whole);
    if (!shuffler.Fill1(false)) throw SelectionNotInDataSet;
  }
  auto result = std::make_unique<NCDataMatrix<float>>(filter->Transform(&M));
  // Ownership passes to the caller after Transform has succeeded; if it throws, the row list is
  // freed here and both outputs stay null.
  transformed = result.release();
  rows = selectedRows.release();
}

// Copies a variable under a new ID in one of two ways. With a prefix the first identifier changes
// and the unit, type and block stay as cloned. Without one the name stays and state governs the
// block: CopyOnly leaves the inclusion alone, while the other states set it from the source's
// block, with exclude forcing it off. A null source gives null.
VariableInfo* SpectralProject::GetVariableInfo(const VariableInfo* source, const char* prefix, CopyState state,
                                               bool exclude) {
  if (source == nullptr) return nullptr;
  VariableInfo* copy = source->Clone();
  const bool prefixed = prefix != nullptr && *prefix != '\0';
  if (prefixed) copy->SetUserID(CString((std::string(prefix) + source->GetUserID(1)).c_str()), 1, nullptr);
  copy->SetUniqueID(::GetUniqueID());
  if (!prefixed) {
    copy->SetVariableType(source->GetVariableType());
    copy->SetUnit(source->GetUnit());
    if (state == KeepBlock) copy->SetVariableBlock(source->GetVariableBlock());
    const bool included = !exclude && (source->GetVariableBlock() == VariableInfo::XIncluded ||
                                       source->GetVariableBlock() == VariableInfo::YIncluded);
    if (state != CopyOnly) copy->SetIncluded(included);
  }
  if (state == MakeY) {
    // A variable already on the Y side keeps its block, so an excluded Y stays excluded. An X
    // variable moves to YIncluded even if it was excluded, unless it is qualitative.
    const bool isY = copy->GetVariableBlock() == VariableInfo::YIncluded ||
                     copy->GetVariableBlock() == VariableInfo::YExcluded;
    if (!isY && !copy->IsQualitative()) copy->SetVariableBlock(VariableInfo::YIncluded);
  }
  return copy;
}

// The pattern supplies nothing but the number of identifier levels, and each level gets the same
// text; a null pattern means one level. The result is never null, which makes it the substitute
// for a description that cannot be found.
VariableInfo* SpectralProject::GetWCVariableInfo(const VariableInfo* pattern, const char* name) {
  const CString text(name != nullptr ? name : "");
  auto* info = new QuantitativeVariableInfo(text, CString(), -1, -1, VariableInfo::Ordinary);
  const int levels = pattern != nullptr ? pattern->GetNumIDs() : 1;
  for (int n = 2; n <= levels; ++n) info->AddID(text);
  return info;
}

// Deletes a file that already exists at the path, so call it only when the old project may go. If
// the existence check itself fails, the path counts as free and is returned. A removal that does
// not succeed throws a CString. A null path gives an empty string.
CString SpectralProject::ValidateFileName(const char* path) {
  if (path == nullptr) return CString();
  std::error_code error;
  if (std::filesystem::exists(path, error) && !std::filesystem::remove(path, error))
    throw CString("Failed to remove the old project");
  return CString(path);
}

// Works in a fixed order: filter the selection, complete the matrix, describe variables and
// observations, teach the filter its IDs, create the dataset, then adjust the batch settings.
// Failures arrive as different exception types: an empty CString for missing arguments,
// SelectionNotInDataSet for an unusable selection and a plain string literal when the project
// creates no dataset.
void SpectralProject::CreateSpectralDataset(const char* name, NCProjectBase* newProject,
                                            OSCDataSourceAdapter* adapter, SpectralModel* filter,
                                            bool includeOriginal, bool complement, int datasetNumber) {
  if (m_source == nullptr || newProject == nullptr || adapter == nullptr || filter == nullptr) throw CString("");
  const OSCDataSelected* sel = adapter->GetSelection(-1);
  if (sel == nullptr || sel->m_xIndices == nullptr || sel->m_obsIndices == nullptr) throw SelectionNotInDataSet;
  const NCDataMatrix<float> S = m_source->GetDataMatrix(-1);
  const Positions& x = *sel->m_xIndices;
  const Positions empty;
  // An absent Y selection reads as an empty list, so the loops below need no null test.
  const Positions& y = sel->m_yIndices != nullptr ? *sel->m_yIndices : empty;
  const bool secondary = datasetNumber != 1;
  char suffixText[32];
  // Dataset 2 gets the text "[2]"; dataset 1 gets none.
  std::snprintf(suffixText, sizeof suffixText, "[%d]", datasetNumber);
  const std::string suffix(secondary ? suffixText : "");
  const bool isWCTS = dynamic_cast<const WCTSModel*>(filter) != nullptr;
  const bool isWDTS = dynamic_cast<const WDTSModel*>(filter) != nullptr;
  // This flag decides which way the result grows: original data joins a time-series result as
  // extra rows, and other results as extra columns.
  const bool timeSeries = isWCTS || isWDTS;
  const bool newVariables = filter->TransformsToNewVariables();

  const NCProjectBase* sourceProject = m_source->GetProject();
  const NCVariables* sourceVariables = sourceProject != nullptr ? sourceProject->GetVariables() : nullptr;
  const NCObservations* sourceObservations = sourceProject != nullptr ? sourceProject->GetObservations() : nullptr;
  const IDList sourceVarIDs = m_source->GetVariableIDs(-1);
  const IDList* sourceObsIDs = m_source->GetObservationIDs();
  // Null for a position outside the dataset or when the project has no variable list, so callers
  // have to test the result.
  auto varInfo = [&](int position) -> const VariableInfo* {
    if (sourceVariables == nullptr || position < 1 || position > sourceVarIDs.Size()) return nullptr;
    return (*sourceVariables)[sourceVarIDs[position]];
  };
  auto obsInfo = [&](int position) -> const ObservationInfo* {
    if (sourceObservations == nullptr || sourceObsIDs == nullptr || position < 1 || position > sourceObsIDs->Size())
      return nullptr;
    return (*sourceObservations)[(*sourceObsIDs)[position]];
  };

  DatasetComponents parts;
  parts.name = name != nullptr ? name : "";
  parts.variableIDLabels = new std::vector<std::string>;
  parts.observationIDLabels = new std::vector<std::string>;
  if (sourceVariables != nullptr)
    for (int i = 1; i <= sourceVariables->GetNumVarObsIDs(); ++i)
      parts.variableIDLabels->push_back(m_source->GetVariableIDLabel(i, false).GetString());
  if (sourceObservations != nullptr)
    for (int i = 1; i <= sourceObservations->GetNumVarObsIDs(); ++i)
      parts.observationIDLabels->push_back(m_source->GetObservationIDLabel(i, false).GetString());

  NCDataMatrix<float>* transformedPart = nullptr;
  Positions* rowPart = nullptr;
  GetTransformedPart(transformedPart, rowPart, adapter, filter, complement);
  // The raw results go into owners at once, so an exception further down does not leak them.
  std::unique_ptr<NCDataMatrix<float>> T(transformedPart);
  std::unique_ptr<Positions> rowsHeld(rowPart);
  const Positions noRows;
  const Positions& rows = rowsHeld ? *rowsHeld : noRows;
  // Both counts are taken before the matrix grows and go on meaning the filter's own output. A
  // WCTS result ends with the Y columns, which are not counted: 12 columns with 2 Y variables give
  // n = 10.
  const int n = T->SizeColumns() - (isWCTS ? y.Size() : 0);
  const int m = T->SizeRows();
  // A result row beyond the list maps to -99, which S_at in turn answers with a missing value
  // instead of reading outside the matrix.
  auto sourceRow = [&](int r) { return r >= 1 && r <= rows.Size() ? rows[r] : -99; };
  auto S_at = [&](int row, int column) {
    return row >= 1 && row <= S.SizeRows() && column >= 1 && column <= S.SizeColumns() ? S[row][column] : -99.0f;
  };

  // The data.
  const Positions kept = isWCTS ? Positions() : PositionsOutside(&x, S.SizeColumns());
  if (!isWCTS) {
    // Ascending insertion puts the columns back in their source places. With five source columns
    // and x = {2, 4}, the kept columns 1, 3 and 5 go in at 1, 3 and 5, and the filtered ones end
    // up at 2 and 4. When the filter makes new variables, the kept columns go to 1, 2 and 3 and
    // the new ones follow.
    for (int i = 1; i <= kept.Size(); ++i) {
      NCDataVector<float> column(T->SizeRows(), -99.0f);
      for (int r = 1; r <= T->SizeRows(); ++r) column(r, S_at(sourceRow(r), kept[i]));
      T->InsertColumn(newVariables ? i : kept[i], column);
    }
  }
  // The appended rows must have the column layout T already has: selected X then selected Y for
  // WCTS, source column order otherwise. Cells without a source column stay at -99.
  auto appendSourceRows = [&](const Positions& sourceRows, bool selectedColumnsOnly) {
    for (int k = 1; k <= sourceRows.Size(); ++k) {
      NCDataVector<float> row(T->SizeColumns(), -99.0f);
      if (selectedColumnsOnly) {
        int c = 0;
        for (int j = 1; j <= x.Size(); ++j) row(++c, S_at(sourceRows[k], x[j]));
        for (int j = 1; j <= y.Size(); ++j) row(++c, S_at(sourceRows[k], y[j]));
      } else {
        for (int c = 1; c <= T->SizeColumns() && c <= S.SizeColumns(); ++c) row(c, S_at(sourceRows[k], c));
      }
      T->push_back(row);
    }
  };
  Positions allRows;
  for (int r = 1; r <= S.SizeRows(); ++r) allRows.push_back(r);
  // The descriptions further down are appended under the same conditions and in the same order;
  // change both together. WCTS gets the unselected rows even when the original data is not asked
  // for.
  if (includeOriginal) {
    if (!timeSeries) {
      for (int i = 1; i <= x.Size(); ++i) {
        NCDataVector<float> column(T->SizeRows(), -99.0f);
        for (int r = 1; r <= T->SizeRows(); ++r) column(r, S_at(sourceRow(r), x[i]));
        T->InsertColumn(T->SizeColumns() + 1, column);
      }
    } else {
      appendSourceRows(allRows, isWCTS);
    }
  } else if (isWCTS) {
    appendSourceRows(PositionsOutside(sel->m_obsIndices, S.SizeRows()), true);
  }

  // Descriptions of the variables.
  parts.variables = new std::vector<VariableInfo*>;
  std::vector<VariableInfo*>& variables = *parts.variables;
  auto transformedIDs = std::make_unique<IDList>();
  const Positions* compressed = filter->GetCompressedIndex();
  // Adds one description per filtered column, with a substitute where the source has none, since a
  // gap would shift all later columns. Time-series filters keep the variables as they are; the
  // others create new identities, whose IDs are collected for the filter.
  for (int j = 1; j <= n; ++j) {
    VariableInfo* info = nullptr;
    if (timeSeries) {
      const VariableInfo* source = varInfo(j <= x.Size() ? x[j] : -1);
      info = source != nullptr ? source->Clone() : GetWCVariableInfo(nullptr, "");
    } else if (newVariables) {
      // With a compressed index of {3, 7}, output column 2 is named as transformed variable 7, not
      // 2.
      const int k = compressed != nullptr && j <= compressed->Size() ? (*compressed)[j] : j;
      info = GetWCVariableInfo(varInfo(1), filter->GetTransformedVariablePreefix(k).GetString());
      transformedIDs->push_back(info->GetUniqueID());
    } else {
      info = GetVariableInfo(varInfo(x[j]), filter->GetTransformedVariablePreefix(0).GetString(), CopyOnly, false);
      if (info == nullptr) info = GetWCVariableInfo(nullptr, "");
      transformedIDs->push_back(info->GetUniqueID());
    }
    variables.push_back(info);
  }
  if (isWCTS) {
    for (int j = 1; j <= y.Size(); ++j)
      if (const VariableInfo* source = varInfo(y[j])) {
        VariableInfo* copy = source->Clone();
        copy->SetVariableBlock(VariableInfo::YIncluded);
        variables.push_back(copy);
      }
  } else {
    for (int i = 1; i <= kept.Size(); ++i) {
      const VariableInfo* source = varInfo(kept[i]);
      if (source == nullptr) continue;
      VariableInfo* copy = isWDTS ? source->Clone()
                                  : GetVariableInfo(source, nullptr, HoldsPosition(&y, kept[i]) ? MakeY : KeepBlock,
                                                    false);
      // For filters other than WDTS these are the positions used for InsertColumn above, which
      // keeps description and column paired.
      InsertAt(variables, newVariables && !isWDTS ? i : kept[i], copy);
    }
  }

  // Descriptions of the observations.
  parts.observations = new std::vector<ObservationInfo*>;
  std::vector<ObservationInfo*>& observations = *parts.observations;
  auto filteredObsIDs = std::make_unique<IDList>();
  for (int i = 1; i <= m; ++i) {
    ObservationInfo* info = nullptr;
    if (isWCTS)
      info = GetObservationInfo(obsInfo(1), i, suffix.c_str());
    else
      info = GetObservationInfo(obsInfo(sourceRow(i)), -1,
                                timeSeries ? filter->GetTransformedVariablePreefix(0).GetString() : nullptr);
    // The row number serves as the name when the source observation is unknown, so there is a
    // description for each of the m filtered rows.
    if (info == nullptr) info = new ObservationInfo(CString(std::to_string(i).c_str()));
    filteredObsIDs->push_back(info->GetUniqueID());
    observations.push_back(info);
  }
  // Only the first dataset made from the selected rows may set the filter's IDs; a later or
  // complementary one would redirect the filter to other observations and variables.
  const bool primary = !complement && !secondary;
  if (primary) filter->SetObsIDs(filteredObsIDs.release());
  NCObservations* newObservations = newProject->GetObservations();
  // For WCTS the filter remembers the selected source observations rather than its output rows.
  // Copies of them enter the new project, and this list replaces the one set just above, which the
  // setter frees.
  if (isWCTS && !secondary && newObservations != nullptr) {
    auto selectedIDs = std::make_unique<IDList>();
    for (int i = 1; i <= sel->m_obsIndices->Size(); ++i)
      if (const ObservationInfo* source = obsInfo((*sel->m_obsIndices)[i])) {
        auto* copy = new ObservationInfo(*source);
        selectedIDs->push_back(copy->GetUniqueID());
        newObservations->Add(copy, nullptr);
      }
    filter->SetObsIDs(selectedIDs.release());
  }
  if (includeOriginal) {
    if (timeSeries) {
      for (int r = 1; r <= S.SizeRows(); ++r)
        if (ObservationInfo* copy = GetObservationInfo(obsInfo(r), -1, nullptr)) observations.push_back(copy);
    } else {
      // The untransformed columns come in as excluded variables with IDs of their own, beside
      // their filtered counterparts.
      for (int i = 1; i <= x.Size(); ++i)
        if (const VariableInfo* source = varInfo(x[i])) variables.push_back(RenamedCopy(source, false));
    }
  } else if (isWCTS) {
    const Positions outside = PositionsOutside(sel->m_obsIndices, S.SizeRows());
    for (int i = 1; i <= outside.Size(); ++i)
      if (ObservationInfo* copy = GetObservationInfo(obsInfo(outside[i]), -1, nullptr)) observations.push_back(copy);
  }

  // The filter learns its identifiers from the primary dataset.
  NCVariables* newVariablesList = newProject->GetVariables();
  // Collects the source IDs of the filtered variables, which are needed again when the batch
  // settings are adjusted. It stays empty unless this is the primary dataset.
  IDList rememberedSources;
  if (!isWCTS && primary && newVariablesList != nullptr) {
    filter->SetTransformedIDs(transformedIDs.release());
    // The filter's original variables are copies registered in the new project, so the IDs it
    // holds can be looked up there.
    auto originalIDs = std::make_unique<IDList>();
    for (int i = 1; i <= x.Size(); ++i) {
      const VariableInfo* source = varInfo(x[i]);
      if (source == nullptr) continue;
      VariableInfo* copy = RenamedCopy(source, source->GetVariableBlock() < 2);
      originalIDs->push_back(copy->GetUniqueID());
      rememberedSources.push_back(source->GetUniqueID());
      newVariablesList->Add(copy, nullptr);
    }
    filter->SetOriginalIDs(originalIDs.release());
    // Has to follow SetOriginalIDs, because the loop reads the list just stored. Each original
    // gets a second copy with "$" before its first identifier, so "v7" becomes "$v7", and the WCS
    // model receives the IDs of these copies.
    if (newVariables && includeOriginal && filter->GetWCSModel() != nullptr) {
      IDList unique;
      const IDList* originals = filter->GetOriginalVarVec();
      for (int i = 1; originals != nullptr && i <= originals->Size(); ++i) {
        const VariableInfo* original = (*newVariablesList)[(*originals)[i]];
        if (original == nullptr) continue;
        VariableInfo* copy = original->Clone();
        copy->SetUserID(CString((std::string("$") + original->GetUserID(1)).c_str()), 1, nullptr);
        copy->SetUniqueID(::GetUniqueID());
        unique.push_back(copy->GetUniqueID());
        newVariablesList->Add(copy, newVariablesList->GetInfosByUserID(1).get());
      }
      const_cast<WCSModel*>(filter->GetWCSModel())->SetUniqieOriginalVars(unique);
    }
    filter->SetIncludeOriginalData(includeOriginal);
  }

  // In a batch project one Y variable, the last included one, stays.
  unsigned long batchY = kNoVariable;
  if (sourceProject != nullptr && sourceProject->IsBatchProject()) {
    // Walking backwards makes the last included Y the first one met. If Y1, Y2 and Y3 are all
    // included, Y3 is remembered and the other two become excluded.
    for (auto it = variables.rbegin(); it != variables.rend(); ++it) {
      if ((*it)->GetVariableBlock() != VariableInfo::YIncluded) continue;
      if (batchY == kNoVariable)
        batchY = (*it)->GetUniqueID();
      else
        (*it)->SetVariableBlock(VariableInfo::YExcluded);
    }
  }
  // The source's batch list names its batch-condition variables by their
  // IDs: the new project must know those variables before the list joins
  // the new dataset (a later dataset of the same source finds them there).
  const BatchInfoVector* batches = m_source->GetBatchInfoVector();
  if (batches != nullptr && sourceVariables != nullptr && newVariablesList != nullptr) {
    const IDList& conditions = batches->GetBCVariableIDs();
    for (int i = 1; i <= conditions.Size(); ++i) {
      const VariableInfo* condition = (*sourceVariables)[conditions[i]];
      const NCVariables& known = *newVariablesList;
      // The clone deliberately gets no new ID, as the batch list refers to the variable by the old
      // one. The lookup before it prevents a second entry when another dataset of the same source
      // is created.
      if (condition != nullptr && known[conditions[i]] == nullptr) newVariablesList->Add(condition->Clone(), nullptr);
    }
  }

  if (sourceProject != nullptr && sourceProject->GetBatchImportSettings() != nullptr)
    parts.batchImportSettings = new BatchImportSettings(*sourceProject->GetBatchImportSettings());
  // T is null from here on; later code must use the created dataset or the counts taken earlier.
  parts.data = T.release();
  std::unique_ptr<NCDataSet, DataSetRelease> created(newProject->CreateDataset(&parts, false));
  if (!created) throw "";
  if (sourceProject != nullptr) newProject->SetClassNames(sourceProject->GetClassNames());

  if (!timeSeries && newProject->GetBatchImportSettings() != nullptr) {
    BatchImportSettings settings(*newProject->GetBatchImportSettings());
    const IDList* own = filter->GetVarVec();
    for (int i = 1; primary && own != nullptr && i <= own->Size(); ++i)
      settings.IncludeNewVar((*own)[i], kNoVariable, newVariablesList, false, true, false);
    // When the original data stays behind, the unfiltered variables must leave the settings too,
    // since filtered ones have taken their place.
    if (!includeOriginal)
      for (int i = 1; i <= rememberedSources.Size(); ++i) settings.ExcludeVar(rememberedSources[i], newVariablesList);
    if (BatchImportSettings::PhaseList* classes = settings.GetDefaultClassInfoVector(false))
      for (auto& phase : *classes)
        if (phase.Get() != nullptr) {
          // Copies of the settings share their class objects, the source
          // project's among them: the new project's classes are its own.
          phase = OvPointer<ClassInfo>(new ClassInfo(*phase));
          phase->SetYVariableID(batchY);
          phase->SetIncluded(batchY, true);
        }
    newProject->SetBatchImportSettings(&settings);
  }
  // The conditions of each batch come along; the batch list itself then
  // follows the new dataset's own rows (a selection may leave rows out).
  if (batches != nullptr) {
    created->SetBatchInfoVector(batches);
    created->SetBatchInfoVecDirty();
    created->SetPhaseInfoVector(m_source->GetPhaseInfoVector());
  }
}

// With flag set, the target's state becomes 1, or 4 if the source was already transformed; without
// it, 2 or 3. AppendFilteredObservations uses the same numbers, 1 and 4 for time series. A null
// source counts as untransformed, and a null target ends the call at once.
void SpectralProject::UpdateProject(NCProjectBase* source, NCProjectBase* target, SpectralModel* filter, bool flag,
                                    NCProjectBase* observationLevelProject) {
  if (target == nullptr) return;
  const int state = source != nullptr ? source->GetTransformState() : 0;
  std::unique_ptr<SpectralModel, FilterRelease> sourceFilter;
  NCProjectBase::StreamTypes kind = NCProjectBase::AnySpectralModelStream;
  if (state != 0) sourceFilter.reset(source->GetSpectralModel(kind));
  if (flag) {
    target->SetTransformState(state != 0 ? 4 : 1);
    if (sourceFilter) {
      target->SaveSpectralModel(sourceFilter.get(), kind);
      NCVariables* targetVariables = target->GetVariables();
      const NCVariables* sourceVariables = source->GetVariables();
      // The carried-over filter names its variables by ID, so the target needs clones that keep
      // those IDs. A null list or a target without variables copies nothing.
      auto copyVariables = [&](const IDList* ids) {
        for (int i = 1; ids != nullptr && targetVariables != nullptr && i <= ids->Size(); ++i)
          if (const VariableInfo* info = (*sourceVariables)[(*ids)[i]]) targetVariables->Add(info->Clone(), nullptr);
      };
      copyVariables(sourceFilter->GetOriginalVarVec());
      // This kind of filter contains a WCS model with a list of original variables of its own,
      // which the first call does not cover.
      if (dynamic_cast<const OSCWModel*>(sourceFilter.get()) != nullptr && sourceFilter->GetWCSModel() != nullptr)
        copyVariables(sourceFilter->GetWCSModel()->GetWCSOriginalVarVec(false));
    }
  } else {
    target->SetTransformState(state != 0 ? 3 : 2);
    if (sourceFilter) target->SaveSpectralModel(sourceFilter.get(), kind);
  }
  // Applies to upper-level projects whose filter keeps the variables. The target takes over the
  // source's link to the observation-level project, and that project, if given, is told to replace
  // the source's ID by the target's.
  if (source != nullptr && filter != nullptr && !filter->TransformsToNewVariables() && source->IsUpperLevel()) {
    target->SetConnectedProjectPathAndID(source->GetObservationLevelProjectID(),
                                         source->GetObservationLevelProjectPath().GetString(),
                                         source->GetNumObservationLevelModels());
    if (observationLevelProject != nullptr) {
      const OvStreamSource* stream = target->GetDataSource();
      observationLevelProject->ConnectedProjectChanged(source->GetProjectID(), target->GetProjectID(),
                                                       stream != nullptr ? stream->GetStreamFileName() : "", true);
    }
  }
  if (source != nullptr) target->SetBatchImportSettings(source->GetBatchImportSettings());
}

// Extends m_source in place instead of creating a dataset. Without a source, a filter or a project
// with observations it returns silently, but an unusable selection throws from GetTransformedPart
// before anything has been changed.
void SpectralProject::AppendFilteredObservations(OSCDataSourceAdapter* adapter, SpectralModel* filter,
                                                 bool timeSeries) {
  if (m_source == nullptr || filter == nullptr) return;
  NCProjectBase* project = m_source->GetProject();
  NCObservations* projectObservations = project != nullptr ? project->GetObservations() : nullptr;
  if (projectObservations == nullptr) return;
  // Row count and matrix are taken before the observations are added: the count locates the first
  // new row, so 100 old rows put it at 101.
  const int before = m_source->SizeObservations();
  const NCDataMatrix<float> S = m_source->GetDataMatrix(-1);
  const IDList* sourceObsIDs = m_source->GetObservationIDs();
  NCDataMatrix<float>* transformedPart = nullptr;
  Positions* rowPart = nullptr;
  GetTransformedPart(transformedPart, rowPart, adapter, filter, false);
  std::unique_ptr<NCDataMatrix<float>> T(transformedPart);
  std::unique_ptr<Positions> rows(rowPart);
  // The adapter needs no null test here, because GetTransformedPart has already thrown for a null
  // one.
  const OSCDataSelected* sel = adapter->GetSelection(-1);
  const CString prefix = filter->GetTransformedVariablePreefix(0);

  IDList added;
  for (int i = 1; i <= T->SizeRows(); ++i) {
    const int r = rows && i <= rows->Size() ? (*rows)[i] : -99;
    const ObservationInfo* source =
        sourceObsIDs != nullptr && r >= 1 && r <= sourceObsIDs->Size() ? (*projectObservations)[(*sourceObsIDs)[r]]
                                                                       : nullptr;
    if (source == nullptr) continue;
    ObservationInfo* copy = GetObservationInfo(source, -1, prefix.GetString());
    // A name the project already has is made unique.
    const auto byName = projectObservations->GetInfosByUserID(1);
    const bool taken = byName && byName->GetInfo(copy->GetUserID(1)) != nullptr;
    projectObservations->Add(copy, taken ? byName.get() : nullptr);
    added.push_back(copy->GetUniqueID());
  }
  m_source->AddObservations(&added, -1, true);
  // Read before the state is overwritten. In the time-series case only dataset number 1 changes
  // the state; the others leave it alone.
  const bool transformed = project->GetTransformState() >= 1;
  if (!timeSeries)
    project->SetTransformState(transformed ? 3 : 2);
  else if (m_source->GetNumber() == 1)
    project->SetTransformState(transformed ? 4 : 1);

  for (int i = 1; i <= added.Size() && i <= T->SizeRows(); ++i) {
    const int row = before + i;
    const int r = (*rows)[i];
    // Counts through the filtered columns while c runs over the source columns. With columns 2 and
    // 4 selected, c = 4 takes filtered column 2, and unselected columns copy the value from source
    // row r. A selected column beyond the filter's output becomes -99.
    int selected = 1;
    for (int c = 1; c <= S.SizeColumns(); ++c) {
      const bool isX = sel != nullptr && HoldsPosition(sel->m_xIndices, c);
      const float value = isX ? (selected <= T->SizeColumns() ? (*T)[i][selected] : -99.0f) : S[r][c];
      if (isX) ++selected;
      m_source->SetValue(row, c, value, false, false);
    }
  }
}
