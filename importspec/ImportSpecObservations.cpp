// The observation step of the dataset-components build, and its finishing
// steps: observation classes and identifier labels.
#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/ClassInfo.h"
#include "dataset/components/DatasetComponents.h"
#include "dataset/descriptors/DescriptorConstants.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/InfosByUserID.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "dataset/project/NCProjectBase.h"
#include "fileimport/SpreadsheetData.h"
#include "importspec/ImportSpec.h"
#include "importspec/ImportSpecException.h"
#include "importspec/ImportSpecTexts.h"
#include "numeric/containers/TaskTeam.h"
#include "utilities/identifiers/GetUniqueID.h"
#include "utilities/strings/PositionTextSet.h"
#include "utilities/validation/NordveFilterValidator.h"

using importspectexts::Fill;
typedef GenerateDatasetComponentsErrorHandler Handler;

namespace {

// The first identifier of the observation at a position (from 1).
struct FirstIDOf {
  const std::vector<ObservationInfo*>* infos;
  const char* operator()(std::size_t position) const {
    const char* id = (*infos)[position - 1]->GetUserID(1);
    return id != nullptr ? id : "";
  }
};

// The identifiers of the rows from the current one on, read a block of rows
// at a time on the thread team with their check as names, so that the
// build's own pass only makes the observations; the slot of each primary
// identifier in the set is fetched some rows before it is looked up (in a
// long table every look-up is a visit to a far slot). A handler's answer may
// change cells and roles, so what was read ahead is dropped after each
// question put to it; a sheet that cannot be read from several threads is
// read here cell by cell.
class IdentifiersAhead {
public:
  // columns: the primary identifier's column first (below 1 when none),
  // then the secondary ones.
  // idCount: the identifiers an observation holds; when above zero, the
  // observations of the rows whose identifiers all pass are made ahead as
  // well, with these identifiers in column order and empty ones after them.
  IdentifiersAhead(WriteSpreadSheetData& sheet, std::vector<int> columns, int lastRow,
                   const NCObservationNameValidator& validator, int idCount)
      : m_sheet(sheet), m_columns(std::move(columns)), m_lastRow(lastRow), m_validator(validator),
        m_idCount(idCount) {}

  // The text of (col, row) and whether it passed the check; null when it
  // was not read ahead (a column not of the block, a block dropped).
  const std::string* Find(int col, int row, bool& valid) {
    if (row < m_first || row >= m_first + m_count) Read(row);
    if (row < m_first || row >= m_first + m_count) return nullptr;
    for (std::size_t k = 0; k < m_columns.size(); ++k) {
      if (m_columns[k] != col) continue;
      const std::size_t at = k * kBlockRows + static_cast<std::size_t>(row - m_first);
      valid = m_valid[at] != 0;
      return &m_texts[at];
    }
    return nullptr;
  }

  // The observation made ahead for the row, without its unique ID (the
  // caller gives the numbers in the order of the rows); null when none was.
  ObservationInfo* TakeMade(int row) {
    if (row < m_first || row >= m_first + m_count || m_made.empty()) return nullptr;
    return m_made[static_cast<std::size_t>(row - m_first)].release();
  }

  // Brings the slot of the primary identifier some rows on into the cache.
  template <typename Set>
  void PrefetchAhead(int row, const Set& set) const {
    const int ahead = row + kPrefetchRows;
    if (m_columns.empty() || m_columns[0] < 1 || ahead >= m_first + m_count) return;
    set.Prefetch(m_texts[static_cast<std::size_t>(ahead - m_first)]);
  }

  // After a handler's answer the next block is short, and it grows again as
  // blocks are used up: a handler that repairs row after row does not have
  // each block read again for every row.
  void Drop() {
    m_count = 0;
    m_blockRows = kFewRows;
    m_made.clear();
  }

private:
  static constexpr int kBlockRows = 1 << 12;
  static constexpr int kFewRows = 16;
  static constexpr int kPartRows = 1 << 10;
  static constexpr int kPrefetchRows = 16;

  void Read(int row) {
    if (m_count > 0 && row == m_first + m_count) m_blockRows = std::min(kBlockRows, 2 * m_blockRows);
    m_first = row;
    m_count = 0;
    const int count = std::min(m_blockRows, m_lastRow - row + 1);
    if (count < 1 || m_columns.empty()) return;
    m_texts.resize(m_columns.size() * kBlockRows);
    m_valid.assign(m_columns.size() * kBlockRows, 0);
    m_rows.resize(static_cast<std::size_t>(count));
    m_made.clear();
    if (m_idCount > 0) m_made.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) m_rows[static_cast<std::size_t>(i)] = row + i;
    const int parts = (count + kPartRows - 1) / kPartRows;
    std::vector<char> read(static_cast<std::size_t>(parts), 1);
    NCMultiThreading::RunTasks(parts, [&](int part) {
      const int from = part * kPartRows;
      const int n = std::min(kPartRows, count - from);
      NCObservationNameValidator validator(m_validator);
      for (std::size_t k = 0; k < m_columns.size(); ++k) {
        const std::size_t at = k * kBlockRows + static_cast<std::size_t>(from);
        if (m_columns[k] < 1) {
          for (int i = 0; i < n; ++i) m_texts[at + static_cast<std::size_t>(i)].clear();
        } else if (!m_sheet.GetStringColumn(m_columns[k], m_rows.data() + from, n, m_texts.data() + at)) {
          read[static_cast<std::size_t>(part)] = 0;
          return;
        }
        for (int i = 0; i < n; ++i)
          m_valid[at + static_cast<std::size_t>(i)] = validator.IsValid(m_texts[at + static_cast<std::size_t>(i)].c_str());
      }
      if (m_idCount > 0) MakeAhead(from, n);
    });
    if (std::find(read.begin(), read.end(), 0) != read.end()) {
      // Read cell by cell on this thread, the check left to the build.
      std::fill(m_valid.begin(), m_valid.end(), 0);
      m_made.clear();
      for (std::size_t k = 0; k < m_columns.size(); ++k)
        for (int i = 0; i < count; ++i) {
          std::string& text = m_texts[k * kBlockRows + static_cast<std::size_t>(i)];
          if (m_columns[k] < 1) {
            text.clear();
          } else {
            const char* cell = m_sheet.GetStringData(m_columns[k], row + i);
            text = cell != nullptr ? cell : "";
          }
        }
    }
    m_count = count;
  }

  // The observations of rows [from, from + n) of the block whose primary
  // identifier passed and whose secondary ones are empty or pass.
  void MakeAhead(int from, int n) {
    const std::size_t secondaries = m_columns.size() - 1;
    for (int i = from; i < from + n; ++i) {
      const std::size_t k = static_cast<std::size_t>(i);
      if (m_columns[0] < 1 || m_valid[k] == 0) continue;
      bool passed = true;
      for (std::size_t c = 1; c <= secondaries && passed; ++c)
        passed = m_valid[c * kBlockRows + k] != 0 || m_texts[c * kBlockRows + k].c_str()[0] == '\0';
      if (!passed) continue;
      auto info = std::make_unique<ObservationInfo>();
      info->AddID(CString(m_texts[k].c_str()));
      for (std::size_t c = 1; c <= secondaries && info->GetNumIDs() < m_idCount; ++c)
        info->AddID(CString(m_texts[c * kBlockRows + k].c_str()));
      while (info->GetNumIDs() < m_idCount) info->AddID(CString());
      m_made[k] = std::move(info);
    }
  }

  WriteSpreadSheetData& m_sheet;
  const std::vector<int> m_columns;
  const int m_lastRow;
  const NCObservationNameValidator& m_validator;
  const int m_idCount;
  int m_first = 0;
  int m_count = 0;
  int m_blockRows = kBlockRows;
  std::vector<int> m_rows;
  // Column by column, kBlockRows texts each.
  std::vector<std::string> m_texts;
  std::vector<char> m_valid;
  std::vector<std::unique_ptr<ObservationInfo>> m_made;
};

// Gives a text the spelling it first had in the set, or stores it.
void UseFirstSpelling(std::set<CString, importspectexts::LessNoCase>& seen, CString& text) {
  auto found = seen.find(text);
  if (found != seen.end()) text = *found;
  else seen.insert(text);
}

}  // namespace

bool ImportSpec::GetObservationIDs(DatasetComponents* components, WriteSpreadSheetData& sheet,
                                   const NCProjectBase* project, Handler* handler) {
  const int primaryCol = GetFirstCol(PrimaryObsID);
  const int batchCol = GetFirstCol(BatchID);
  const int phaseCol = GetFirstCol(PhaseID);
  const NCObservations* projectObservations = project != nullptr ? project->GetObservations() : nullptr;
  const int phaseGap =
      projectObservations != nullptr && projectObservations->GetPhaseID() >= 1 && phaseCol < 1 ? 1 : 0;
  const int tableCount = SizeCols(SecondaryObsID) + (batchCol > 0 ? 1 : 0) + (phaseCol > 0 ? 1 : 0) + phaseGap;
  // The count is the primary dataset's: a project without observations has
  // no dataset yet, and its first dataset sets the count.
  const bool hasPrimary = projectObservations != nullptr && projectObservations->GetNumberOfVarObs() > 0;
  const int expected = hasPrimary ? projectObservations->GetNumVarObsIDs() : tableCount + 1;
  if (hasPrimary && tableCount != expected - 1) {
    const Handler::RetEnum answer =
        handler->SecondaryObservationIDCountDiffers(*this, sheet, expected - 1 - phaseGap, tableCount - phaseGap);
    if (answer == Handler::Abort)
      throw ImportSpecException("The number of secondary observation identifiers differs from the primary dataset.",
                                8);
    if (answer == Handler::Restart) return false;
  }
  boost::shared_ptr<InfosByUserID> projectIndex;
  if (projectObservations != nullptr) projectIndex = projectObservations->GetInfosByUserID(1);

  struct Owned {
    std::vector<ObservationInfo*> list;
    ~Owned() {
      for (ObservationInfo* info : list) delete info;
    }
  } created;
  const int rows = std::min(sheet.GetNumberOfRows(), SizeRows());
  // The primary identifiers read so far, compared without regard to case,
  // kept as the observations made of them.
  PositionTextSet<FirstIDOf> primaryIDs(static_cast<std::size_t>(std::max(rows, 0)), true, FirstIDOf{&created.list});
  std::set<CString, importspectexts::LessNoCase> batches, phases;
  NCObservationNameValidator validator;
  std::vector<int> aheadColumns{primaryCol};
  for (int c = GetFirstCol(SecondaryObsID); c > 0; c = GetNextCol(SecondaryObsID, c)) aheadColumns.push_back(c);
  // With batches or phases an observation's identifiers come from more
  // than the identifier columns: those are made here one by one.
  const bool madeAhead = batchCol < 1 && phaseCol < 1 && phaseGap == 0;
  IdentifiersAhead ahead(sheet, std::move(aheadColumns), rows, validator, madeAhead ? expected : 0);
  for (int row = 1; row <= rows; ++row) {
    const RowColType role = GetRowType(row);
    if (role == Excluded) {
      const CString id = primaryCol > 0 ? CString(sheet.GetStringData(primaryCol, row)) : CString();
      AddEvent("Excluded row", Fill("Excluded row: '%s'", {id.str()}), nullptr);
      continue;
    }
    if (role != Data) continue;
    // A handler may have let the build go on without an identifier column.
    bool checked = false;
    const std::string* read = primaryCol > 0 ? ahead.Find(primaryCol, row, checked) : nullptr;
    CString id = read != nullptr      ? CString(read->c_str())
                 : primaryCol > 0 ? CString(sheet.GetStringData(primaryCol, row))
                                  : CString();
    if ((read == nullptr || !checked) &&
        CheckValidIdentifier(id, validator, primaryCol, row, sheet, Handler::PrimaryObservation, handler,
                             &Handler::InvalidObservationIdentifier,
                             static_cast<int>(created.list.size()) + 1) != Handler::Ok)
      ahead.Drop();
    ahead.PrefetchAhead(row, primaryIDs);
    if (projectIndex && projectIndex->GetUniqueID(id) != NCNoUniqueID) {
      ahead.Drop();
      if (!handler->ObservationExistsInProject(*this, sheet, primaryCol, row, id))
        throw ImportSpecException(Fill("The project already contains an observation called '%s'.", {id.str()}), 10);
    }
    // One look-up for a new identifier. The position inserted is that of
    // the observation made next; no look-up asks for its text before then.
    const std::size_t position = created.list.size() + 1;
    while (!primaryIDs.Insert(id.GetString(), position)) {
      ahead.Drop();
      const Handler::RetEnum answer = handler->DuplicatePrimaryObservationID(*this, sheet, primaryCol, row, id);
      if (answer == Handler::Abort) throw ImportSpecException("Primary observation identifiers are not unique", 9);
      if (answer == Handler::Restart) return false;
    }
    // Made ahead only when nothing was asked of the handler for it, so
    // its identifiers are the texts read.
    if (ObservationInfo* made = read != nullptr ? ahead.TakeMade(row) : nullptr) {
      made->SetUniqueID(::GetUniqueID());
      created.list.push_back(made);
      continue;
    }
    ObservationInfo* info = new ObservationInfo(id);
    created.list.push_back(info);
    const int n = static_cast<int>(created.list.size());

    if (batchCol > 0) {
      CString b = sheet.GetStringData(batchCol, row);
      UseFirstSpelling(batches, b);
      if (CheckValidIdentifier(b, validator, batchCol, row, sheet, Handler::Batch, handler,
                               &Handler::InvalidObservationIdentifier, n) != Handler::Ok)
        ahead.Drop();
      info->AddID(b);
      if (b.IsEmpty()) {
        if (!handler->EmptyBatchIdentifier(*this, sheet, batchCol, row, n))
          throw ImportSpecException(Fill("The batch ID for observation number %i is empty!", {importspectexts::Number(n)}),
                                    12);
        return false;
      }
    }
    if (phaseCol > 0) {
      CString p = sheet.GetStringData(phaseCol, row);
      UseFirstSpelling(phases, p);
      if (CheckValidIdentifier(p, validator, phaseCol, row, sheet,
                               batchCol > 0 ? Handler::Phase : Handler::SecondaryObservation, handler,
                               &Handler::InvalidObservationIdentifier, n) != Handler::Ok)
        ahead.Drop();
      info->AddID(p);
      if (batchCol > 0 && p.IsEmpty()) {
        if (!handler->EmptyPhaseIdentifier(*this, sheet, phaseCol, row, n))
          throw ImportSpecException(Fill("The phase ID for observation number %i is empty!", {importspectexts::Number(n)}),
                                    13);
        return false;
      }
    } else if (phaseGap == 1) {
      info->AddID(CString());
    }
    for (int c = GetFirstCol(SecondaryObsID); c > 0; c = GetNextCol(SecondaryObsID, c)) {
      bool checkedSecondary = false;
      const std::string* readSecondary = ahead.Find(c, row, checkedSecondary);
      CString s = readSecondary != nullptr ? CString(readSecondary->c_str()) : CString(sheet.GetStringData(c, row));
      if (!s.IsEmpty() && !(readSecondary != nullptr && checkedSecondary) && !validator.IsValid(s)) {
        ahead.Drop();
        CheckValidIdentifier(s, validator, c, row, sheet, Handler::SecondaryObservation, handler,
                             &Handler::InvalidVariableIdentifier, n);
      }
      if (info->GetNumIDs() < expected) info->AddID(s);
    }
    while (info->GetNumIDs() < expected) info->AddID(CString());
  }

  BatchImportSettings* settings = components->batchImportSettings;
  if (settings != nullptr) {
    settings->SetProjectType(batchCol > 0 ? BatchImportSettings::ProjectTypeBatch : BatchImportSettings::ProjectTypeNone);
    if (batchCol > 0) {
      settings->SetBatchID(2);
      settings->SetBatchIDImportColumn(batchCol);
    }
    if (phaseCol > 0) {
      settings->SetPhaseID(batchCol > 0 ? 3 : 2);
      settings->SetPhaseIDImportColumn(phaseCol);
    }
  }
  components->DeleteObservations();
  // Moved, not copied: a list of a million is not held twice.
  components->observations = new std::vector<ObservationInfo*>(std::move(created.list));
  created.list.clear();
  return true;
}

void ImportSpec::SetObservationClasses(DatasetComponents* components, const char* missingValueText) {
  const int pos = components->batchImportSettings != nullptr ? components->batchImportSettings->GetPhaseID() : -1;
  if (pos < 1 || components->observations == nullptr) return;
  std::vector<std::string> names;
  std::map<std::string, int> counts;
  for (const ObservationInfo* info : *components->observations) {
    const std::string t = info->GetUserID(pos) != nullptr ? info->GetUserID(pos) : "";
    if (importspectexts::EqualNoCase(t.c_str(), missingValueText)) continue;
    if (counts[t]++ == 0) names.push_back(t);
  }
  if (names.empty()) return;
  auto* classes = new DatasetComponents::PhaseList();
  for (const std::string& name : names) {
    ClassInfo* info = new ClassInfo(name.c_str());
    info->SetNumObs(counts[name]);
    classes->push_back(OvPointer<ClassInfo>(info));
  }
  delete components->phases;
  components->phases = classes;
}

void ImportSpec::GetIDNames(DatasetComponents* components, WriteSpreadSheetData& sheet,
                            const NCProjectBase* project) {
  delete components->observationIDLabels;
  delete components->variableIDLabels;
  components->observationIDLabels = nullptr;
  components->variableIDLabels = nullptr;
  const int obsIDs = components->observations != nullptr && !components->observations->empty()
                         ? components->observations->front()->GetNumIDs()
                         : 1;
  const int varIDs = components->variables != nullptr && !components->variables->empty()
                         ? components->variables->front()->GetNumIDs()
                         : 1;
  std::vector<std::string> obsLabels(static_cast<std::size_t>(std::max(1, obsIDs)));
  std::vector<std::string> varLabels(static_cast<std::size_t>(std::max(1, varIDs)));
  obsLabels[0] = "Primary ID";
  varLabels[0] = "Primary ID";
  auto put = [](std::vector<std::string>& labels, int position, const std::string& text) {
    if (position >= 1 && position <= static_cast<int>(labels.size()))
      labels[static_cast<std::size_t>(position - 1)] = text;
  };
  auto source = [](std::string text) { return text == "Primary ID" ? std::string("Primary ID Source") : text; };

  if (project != nullptr) {
    if (const NCObservations* observations = project->GetObservations())
      for (int k = 2; k <= observations->GetNumVarObsIDs(); ++k) put(obsLabels, k, observations->GetIDLabel(k, false).str());
    if (const NCVariables* variables = project->GetVariables())
      for (int k = 2; k <= variables->GetNumVarObsIDs(); ++k) put(varLabels, k, variables->GetIDLabel(k, false).str());
  } else {
    const int batchCol = GetFirstCol(BatchID), phaseCol = GetFirstCol(PhaseID);
    const int primaryRow = GetFirstRow(PrimaryVarID), firstData = GetFirstRow(Data);
    int position = 2;
    if (batchCol > 0) put(obsLabels, position++, "$BatchID");
    if (phaseCol > 0) put(obsLabels, position++, batchCol > 0 ? "$PhaseID" : "$ClassID");
    int labelRow = -1;
    int k = 1;
    for (int c = GetFirstCol(SecondaryObsID); c > 0; c = GetNextCol(SecondaryObsID, c), ++k) {
      std::string label = primaryRow > 0 ? importspectexts::CellText(sheet.GetStringData(c, primaryRow)) : "";
      if (label.empty() && firstData > 1) {
        label = importspectexts::CellText(sheet.GetStringData(c, firstData - 1));
        labelRow = firstData - 1;
      }
      if (label.empty()) label = "Obs. Sec. ID:" + std::to_string(k);
      put(obsLabels, position++, source(label));
    }
    const int primaryCol = GetFirstCol(PrimaryObsID);
    position = 2;
    k = 1;
    for (int r = GetFirstRow(SecondaryVarID); r > 0; r = GetNextRow(SecondaryVarID, r), ++k) {
      std::string label;
      if (r != labelRow) {
        label = importspectexts::CellText(sheet.GetStringData(1, r));
        if (label.empty() && primaryCol != 1 && primaryCol > 0) label = importspectexts::CellText(sheet.GetStringData(primaryCol, r));
      }
      if (label.empty()) label = "Var. Sec. ID:" + std::to_string(k);
      put(varLabels, position++, source(label));
    }
  }
  components->observationIDLabels = new std::vector<std::string>(obsLabels);
  components->variableIDLabels = new std::vector<std::string>(varLabels);
}
