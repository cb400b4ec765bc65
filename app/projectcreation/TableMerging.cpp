/*
 * Joins two sheets on an observation identifier, and collapses a sheet to one row per identifier
 * with summaries of model scores in front. The join pairs data rows by identifier text and copies
 * the remaining columns, first those of a and then those of b. For the aggregation, AggregateTable
 * collapses the rows, ComputeFirstScores fits a model on the uncollapsed table, and
 * AddScoreSummaries writes the grouped scores into the collapsed sheet. The identifier text ties
 * these steps together, so scores and rows must carry the same spelling. Rows and columns of a
 * sheet count from 1, while its type vectors count from 0.
 */
#include "app/projectcreation/TableMerging.h"

#include <algorithm>

#include "app/project/OzmiraProject.h"
#include "app/project/ProjectUtilities.h"
#include "app/project/SpreadsheetLayout.h"
#include "app/projectcreation/CreateProjectView.h"
#include "app/projectcreation/OzImportSpec.h"
#include "app/templates/TemplateConfiguration.h"
#include "dataset/components/DatasetComponents.h"
#include "project/accessors/GetProjectData.h"
#include "project/seriestables/ProjectData.h"
#include "utilities/Exception.h"
#include "utilities/files/OvFile.h"
#include "utilities/files/OvPath.h"
#include "app/sheet/OzmiraSpreadSheet.h"
#include "numeric/containers/NCDataVector.h"
#include "platform/win/MessageBox.h"
#include "platform/window/WinDefs.h"

namespace {

constexpr float kMergeMissing = -99.0f;
// Types a merge leaves out: identifiers, excluded columns, batch and phase.
constexpr int kNotMergedMask = 0x6D80;
// Columns with any of these bits are copied as numbers by CopyCell; the others are copied as text.
constexpr int kNumericMergeMask = ContinuousX | ContinuousY | ContinuousExcluded;

void MergeMessage(const CString& text) { OvMessageBox(nullptr, text, nullptr, MB_OK | MB_ICONINFORMATION); }

// The data rows of the table in order, with the text of column c.
std::vector<std::pair<int, CString>> DataRowTexts(const OzmiraSpreadSheet& table, int c) {
  // Keeps the sheet's own row number beside each text, because name rows and other non-data rows
  // make the position in this list differ from the row.
  std::vector<std::pair<int, CString>> out;
  for (int r = 1; r <= table.RowCount(); ++r)
    if (table.GetRowType(r) == DataRow) out.emplace_back(r, table.GetCellText(r, c));
  return out;
}

std::vector<int> MergedColumns(const OzmiraSpreadSheet& table) {
  std::vector<int> out;
  for (int c = 1; c <= table.ColumnCount(); ++c)
    if ((table.GetColumnType(c) & kNotMergedMask) == 0) out.push_back(c);
  return out;
}

void CopyCell(const OzmiraSpreadSheet& from, int fromCol, int fromRow, OzmiraSpreadSheet& to, int toCol, int toRow) {
  // Identifiers made of digits in a text column must not pass through a float, so the column type
  // decides before the cell's content does.
  if ((from.GetColumnType(fromCol) & kNumericMergeMask) != 0) {
    // A number stays a number; a cell without one stays as its text.
    if (from.HasValue(fromCol, fromRow) || from.IsMissingValue(fromCol, fromRow))
      to.SetCellValue(toCol, toRow, from.GetCellValue(fromCol, fromRow));
    else
      to.SetCellText(toCol, toRow, from.GetStringValue(fromCol, fromRow));
  } else {
    to.SetCellText(toCol, toRow, from.GetStringValue(fromCol, fromRow));
  }
}

}  // namespace

std::shared_ptr<OzmiraSpreadSheet> MergeTables(const std::shared_ptr<OzmiraSpreadSheet>& a,
                                               const std::shared_ptr<OzmiraSpreadSheet>& b, const char* idColumn) {
  // With one table absent the other is handed back as the same shared object, not a copy, so later
  // edits to the result also change the input.
  if (!a) return b;
  if (!b) return a;
  const CString id(idColumn != nullptr ? idColumn : "");
  const int ca = a->FindColumn(id), cb = b->FindColumn(id);
  // A column that is not found fails here too, so a missing identifier gives the same message as a
  // repeated one. With 5 data rows and 4 distinct texts the sizes differ and the merge is refused.
  auto unique = [&id](const OzmiraSpreadSheet& t, int c) {
    return c >= 1 && static_cast<int>(t.GetDistinctColumnDataValues(id).size()) == t.CountRowsOfType(DataRow);
  };
  if (!unique(*a, ca) || !unique(*b, cb)) {
    CString message;
    message.Format(
        "The files cannot be merged: the observation ID %s does not uniquely identify the observations in the "
        "datasets.",
        static_cast<const char*>(id));
    MergeMessage(message);
    return nullptr;
  }
  const std::vector<std::pair<int, CString>> rowsA = DataRowTexts(*a, ca), rowsB = DataRowTexts(*b, cb);
  std::vector<std::pair<int, int>> pairs;  // row of a, row of b
  std::vector<CString> common;
  // Walking a's rows fixes the order of the result, and pairs and common grow together, so entry i
  // of both describes the same observation. A row of a without a partner is dropped, and rows of b
  // that nothing matches are never visited.
  for (const auto& [rowA, textA] : rowsA) {
    const CString& text = textA;  // clang 14 lets no lambda capture a structured binding
    const auto match = std::find_if(rowsB.begin(), rowsB.end(),
                                    [&text](const std::pair<int, CString>& e) { return e.second.CompareNoCase(text) == 0; });
    if (match == rowsB.end()) continue;
    pairs.emplace_back(rowA, match->first);
    common.push_back(text);
  }
  if (common.empty()) {
    MergeMessage("The files cannot be merged: the datasets have no common observations.");
    return nullptr;
  }
  if (common.size() < 3) {
    MergeMessage("The files cannot be merged: the datasets have too few common observations.");
    return nullptr;
  }
  const std::vector<int> columnsA = MergedColumns(*a), columnsB = MergedColumns(*b);
  const int p = static_cast<int>(common.size());
  // The two extra columns are the running number and the shared identifier, and the extra row
  // holds the names. Three common observations with 4 and 5 merged columns give 11 columns and 4
  // rows.
  const int columns = 2 + static_cast<int>(columnsA.size() + columnsB.size());
  auto result = std::make_shared<OzmiraSpreadSheet>();
  result->SetDataSize(columns, p + 1);
  result->mRowTypes.assign(static_cast<std::size_t>(p + 1), DataRow);
  result->mRowTypes.front() = PrimaryVarID;
  // ContinuousX is only a filler: the first two entries are set just below, and the rest take
  // their source column's type in the copy loop.
  result->mColumnTypes.assign(static_cast<std::size_t>(columns), ContinuousX);
  result->mColumnTypes[0] = PrimaryObsID;
  result->mColumnTypes[1] = SecondaryObsID;
  result->SetCellText(1, 1, "Primary ID");
  result->SetCellText(2, 1, id);
  for (int i = 1; i <= p; ++i) {
    result->SetCellValue(1, i + 1, static_cast<float>(i));
    result->SetCellText(2, i + 1, common[static_cast<std::size_t>(i - 1)]);
  }
  // Runs on across both passes, so b's columns follow directly after a's.
  int to = 3;
  for (int pass = 0; pass < 2; ++pass) {
    const OzmiraSpreadSheet& from = pass == 0 ? *a : *b;
    for (int c : pass == 0 ? columnsA : columnsB) {
      result->mColumnTypes[static_cast<std::size_t>(to - 1)] = from.GetColumnType(c);
      result->SetCellText(to, 1, from.GetVariableName(c));
      for (int i = 1; i <= p; ++i) {
        // The pair holds row numbers of the source sheets, which may differ between a and b for
        // the same observation; the target row is i + 1 because row 1 holds the names.
        const int row = pass == 0 ? pairs[static_cast<std::size_t>(i - 1)].first : pairs[static_cast<std::size_t>(i - 1)].second;
        CopyCell(from, c, row, *result, to, i + 1);
      }
      ++to;
    }
  }
  return result;
}

bool CanAggregateBy(const OzmiraSpreadSheet* table, const char* column) {
  if (table == nullptr || column == nullptr) return false;
  // A repeated text makes the distinct list shorter: the values A, A, B give 3 against 2, so the
  // column can collapse the table. An empty column gives 0 against 0 and cannot.
  return table->GetColumnDataValues(column).size() != table->GetDistinctColumnDataValues(column).size();
}

void AddScoreSummaries(OzmiraSpreadSheet& aggregated, const char* column, AggregateKind kind, float limit,
                       const ScoreGroups& scores, const std::vector<CString>& usedNames) {
  std::vector<CString> names = usedNames;
  // Each name handed out joins the list, so a second new column cannot take the name of the first.
  auto unique = [&names](const char* base) {
    const CString name = MakeUniqueName(names, base);
    names.push_back(name);
    return name;
  };
  const int inserted = kind == AggregateComplete ? 2 : 3;
  const int columns = aggregated.ColumnCount();
  // The types may cover fewer columns than the sheet has. They are padded at the end before the
  // insertion, so that the existing entries keep their columns when new ones are put in front.
  if (static_cast<int>(aggregated.mColumnTypes.size()) < columns)
    aggregated.mColumnTypes.resize(static_cast<std::size_t>(columns), ContinuousX);
  aggregated.InsertColumns(1, inserted);
  // Adds the types in front only if InsertColumns left them short. With 5 columns and 2 inserted,
  // a vector still holding 5 entries is moved up by two; one already holding 7 is left alone.
  if (static_cast<int>(aggregated.mColumnTypes.size()) < aggregated.ColumnCount())
    aggregated.mColumnTypes.insert(aggregated.mColumnTypes.begin(), static_cast<std::size_t>(inserted), ContinuousX);
  // A sheet without a primary name row gets its names in row 1.
  const int nameRow = std::max(aggregated.GetPrimaryVariableRow(), 1);
  if (kind == AggregateComplete) {
    aggregated.mColumnTypes[0] = aggregated.mColumnTypes[1] = ContinuousExcluded;
    aggregated.SetCellText(1, nameRow, unique("t1avg"));
    aggregated.SetCellText(2, nameRow, unique("t1std"));
  } else {
    const bool likers = kind == AggregateLikers;
    aggregated.mColumnTypes[0] = SecondaryObsID;
    aggregated.mColumnTypes[1] = aggregated.mColumnTypes[2] = ContinuousExcluded;
    aggregated.SetCellText(1, nameRow, "T_Limit");
    aggregated.SetCellText(2, nameRow, unique(likers ? "SegAv_T1_Over" : "SegAv_T1_Under"));
    aggregated.SetCellText(3, nameRow, unique(likers ? "NrObs_Over" : "NrObs_Under"));
  }
  // Looked up after the insertion, since the new columns have shifted the key column to the right.
  const int keyColumn = aggregated.FindColumn(column);
  for (int r = 1; r <= aggregated.RowCount(); ++r) {
    if (aggregated.GetRowType(r) != DataRow) continue;
    const CString key = keyColumn >= 1 ? aggregated.GetCellText(r, keyColumn) : CString();
    const auto found = scores.find(key);
    const std::vector<float> none;
    const std::vector<float>& group = found != scores.end() ? found->second : none;
    if (kind == AggregateComplete) {
      NCDataVector<float> values(static_cast<int>(group.size()), kMergeMissing);
      for (std::size_t i = 0; i < group.size(); ++i) values(static_cast<int>(i) + 1, group[i]);
      // An empty group gets the missing value instead of statistics over no numbers.
      aggregated.SetCellValue(1, r, group.empty() ? kMergeMissing : static_cast<float>(values.GetMean()));
      aggregated.SetCellValue(2, r, group.empty() ? kMergeMissing : static_cast<float>(values.GetStdDev()));
      continue;
    }
    const bool likers = kind == AggregateLikers;
    // A score equal to the limit counts on both sides. With limit 1, the scores 0.5, 1 and 2 give
    // likers an average of 1.5 over 2 observations; -3, -1 and 0.2 give non-likers an average of
    // -2 over 2.
    double sum = 0.0;
    int kept = 0;
    for (float s : group) {
      // Must come before the limit test: -99 lies below the usual negative limits and would
      // otherwise count as a strong non-liker.
      if (s == kMergeMissing) continue;
      if (likers ? s < limit : s > -limit) continue;
      sum += s;
      ++kept;
    }
    aggregated.SetCellValue(1, r, likers ? limit : -limit);
    // If no score passes, the average is missing but the count beside it is a plain 0.
    aggregated.SetCellValue(2, r, kept > 0 ? static_cast<float>(sum / kept) : kMergeMissing);
    aggregated.SetCellValue(3, r, static_cast<float>(kept));
  }
}

bool ComputeFirstScores(const OzmiraSpreadSheet& table, const char* column, const TemplateConfiguration& settings,
                        std::vector<float>& scores, std::vector<CString>& keys) {
  scores.clear();
  keys.clear();
  // The import gets a pointer it may write through, so it works on a copy and the caller's table
  // stays as it is.
  OzmiraSpreadSheet copy(table);
  OzImportSpec import(&copy, nullptr);
  std::unique_ptr<DatasetComponents> components;
  try {
    components = import.BuildDatasetComponents("N/A", false, false);
  } catch (const Exception&) {
    return false;
  }
  if (!components) return false;
  const CString path = OvFile::GetTempFileNameA(OvPathAppend(OvGetTempFolder(), "VORKE_tmp.otp"));
  // The temporary project never outlives this call.
  struct TemporaryProjectFile {
    CString path;
    // The project lives inside the try block below and is gone before this runs, so the file is
    // removed after its user, on a normal return as well as on an exception.
    ~TemporaryProjectFile() { OvFile::Remove(path); }
  } cleanup{path};
  TemplateConfiguration configuration(settings);
  // Set on the local copy, so the caller's settings keep their own limit.
  configuration.autoFitMaxNumComponents = 2;
  bool read = false;
  try {
    OzmiraProject project(false);
    if (OzmiraProject::Create(GetDatasetDescription(*components), components.get(), &project, path, &configuration,
                              false)) {
      GetProjectData accessor(project.GetProject(), nullptr);
      const GetProjectData::List first{1};
      GetProjectData::Table t = accessor.GetT(1, &first, -1);
      // Zero means that no identifier of the wanted name was found, and then nothing is read. The
      // scores lie in row 1 with one observation per column, hence the search among the column
      // identifiers.
      int alias = 0;
      for (int i = 1; t && i <= t->SizeColumnAliases() && alias == 0; ++i)
        if (t->GetColumnIDName(i, false) == column) alias = i;
      if (t && t->SizeRows() >= 1 && alias > 0) {
        for (int j = 1; j <= t->SizeColumns(); ++j) {
          scores.push_back(t->GetData(1, j));
          keys.push_back(t->GetColumnName(j, alias));
        }
        read = true;
      }
      project.Close();
    }
  } catch (const Exception&) {
    read = false;
  }
  // An exception can come after some scores were stored, so both lists are emptied and the caller
  // never sees half a result.
  if (!read) {
    scores.clear();
    keys.clear();
  }
  return read;
}

std::shared_ptr<OzmiraSpreadSheet> AggregateTable(CreateProjectView& page, const std::shared_ptr<OzmiraSpreadSheet>& table,
                                                  const char* column, int kind, float limit) {
  // Tested before the null table, so a template with filters throws even when there is nothing to
  // aggregate.
  if (!page.m_templateConfig.filterSettings.filters.empty()) {
    MergeMessage("Spectral filters are not supported by this application.");
    throw Exception("");
  }
  if (!table) return nullptr;
  std::shared_ptr<OzmiraSpreadSheet> aggregated = AggregateSpreadsheetRows(*table, column);
  if (!aggregated) return nullptr;
  // The slot is recognised by the identity of the shared sheet; an equal copy would not count as
  // the first table. Other tables, and results with fewer than 4 columns, are returned without
  // summaries or changed Y types.
  const bool first = !page.m_inputs.empty() && page.m_inputs[0].sheet == table;
  if (!first || aggregated->ColumnCount() < 4) return aggregated;
  std::vector<float> values;
  std::vector<CString> keys;
  // The fit needs the individual rows and so takes the original table. If it fails, the summaries
  // are left out but the Y types below are still set.
  if (ComputeFirstScores(*table, column, page.m_templateConfig, values, keys)) {
    ScoreGroups groups;
    for (std::size_t i = 0; i < values.size(); ++i) groups[keys[i]].push_back(values[i]);
    std::vector<CString> used;
    for (const InputSlot& slot : page.m_inputs)
      if (slot.sheet)
        for (const CString& name : slot.sheet->GetVariableColumnNames()) used.push_back(name);
    AddScoreSummaries(*aggregated, column, static_cast<AggregateKind>(std::clamp(kind, 0, 2)), limit, groups, used);
  }
  if (kind == AggregateLikers || kind == AggregateNonLikers) {
    // The old Y columns are excluded first and the template's names promoted second; the other way
    // round the promotion would be undone. A column named in both ends as Y.
    for (int& type : aggregated->mColumnTypes)
      if (type == ContinuousY) type = ContinuousExcluded;
    for (const CString& name : page.m_templateConfig.GetYVariables())
      for (int c = 1; c <= aggregated->ColumnCount() && c <= static_cast<int>(aggregated->mColumnTypes.size()); ++c)
        if (aggregated->GetVariableName(c).CompareNoCase(name) == 0)
          aggregated->mColumnTypes[static_cast<std::size_t>(c - 1)] = ContinuousY;
  }
  return aggregated;
}
