/*
 * Shows a data series as a worksheet in which the vectors of each data table become columns and
 * its items become rows. Fill fetches one table per series group and data source and places the
 * resulting blocks side by side; cell texts and formats are then worked out on demand from a
 * cell's position. Identifier columns can be hidden, so that position first goes through
 * TableRowOfColumn. Marks, selection and project numbers follow the first block. The list owns its
 * series, and changes to the series or to the shown identifiers appear after a refill.
 */
#include "app/lists/OzmiraGeneralListInterface.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <list>
#include <set>

#include "app/core/CurrentDocument.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/document/OzmiraDoc.h"
#include "app/lists/ListCellFormats.h"
#include "app/projectdata/OzProjectData.h"
#include "app/templates/DisplaySettings.h"
#include "app/templates/TemplateConfiguration.h"
#include "project/seriesselection/ProjectDataUtilities.h"
#include "project/seriestables/ProjectData.h"
#include "utilities/Exception.h"
#include "utilities/config/ConfigurationSection.h"

namespace {

// Compared exactly in ValueText, where such a value gives an empty cell.
constexpr float kGeneralListMissing = -99.0f;
// The program's default number format prints six digits; a list shows the
// seven a float holds.
constexpr const char* kListNumberFormat = "%.7g";

bool IsNumRow(const ProjectData& table, int row) {
  return table.GetRowName(row, 1).CompareNoCase("Num") == 0;
}

// A trailing "Num" row gets no column of its own in Fill, and its presence decides the column
// order in GetData. An empty table counts as having none.
bool LastRowIsNum(const ProjectData& table) {
  return table.SizeRows() > 0 && IsNumRow(table, table.SizeRows());
}

}  // namespace

OzmiraGeneralListInterface::OzmiraGeneralListInterface(OzDataSeries* series)
    : m_plotSettings(std::make_unique<TemplatePlotSettings>()) {
  // Copied first: the column widths are fitted to the formatted values.
  CopyDocumentPlotSettings();
  if (series != nullptr) Fill(series);
}

OzmiraGeneralListInterface::OzmiraGeneralListInterface(ConfigurationSection& settings)
    : m_plotSettings(std::make_unique<TemplatePlotSettings>()) {
  CopyDocumentPlotSettings();
  ReadSettings(settings);
}

OzmiraGeneralListInterface::~OzmiraGeneralListInterface() = default;

void OzmiraGeneralListInterface::CopyDocumentPlotSettings() {
  if (OzmiraDoc* document = GetOrCreateCurrentDocument())
    *m_plotSettings = document->GetTemplateConfiguration().plotSettings;
  // Only the plain default is exchanged; another format chosen in the document stays.
  if (m_plotSettings->defaultNumberFormat == "%g") m_plotSettings->defaultNumberFormat = kListNumberFormat;
}

int OzmiraGeneralListInterface::FirstSource() const {
  return m_series && !m_series->Predictions.empty() ? m_series->Predictions.front() : 0;
}

// Kind 1 means a request over observations and kind 2 one over variables. Without a series or a
// first request the result is 0, which counts as neither.
int OzmiraGeneralListInterface::FirstRequestKind() const {
  const OzProjectData* first = m_series ? m_series->GetSeries(0, 0) : nullptr;
  return first != nullptr ? first->miKind : 0;
}

bool OzmiraGeneralListInterface::FirstRequestIsVariableWise() const { return FirstRequestKind() == 2; }

// Takes ownership of a new series. Null, or the series already held, keeps the present one and
// builds the blocks again, fetching the tables anew.
void OzmiraGeneralListInterface::Fill(OzDataSeries* series) {
  ResetOff();
  if (series != nullptr && series != m_series.get()) {
    if (series->GetGroupCount() < 1) {
      // Nothing to show: the list keeps what it shows and the series goes.
      delete series;
      ResetOn();
      return;
    }
    m_series.reset(series);
  }
  m_groups.clear();
  if (m_series) {
    const OzProjectData* first = m_series->GetSeries(0, 0);
    const CString firstName = first != nullptr ? first->GetName() : CString();
    // The prefix goes into the column headers: the two data set requests get DS1, others the model
    // number, such as M3.
    if (firstName == "ObsDS" || firstName == "VarDS") m_modelPrefix = "DS1";
    else m_modelPrefix.Format("M%d", m_series->GetModelNumber());
    m_useModelPrefix = true;
    m_series->ViewType = OzDataSeries::List;
  }
  // Dynamic cells get their format from GetDynamicFieldDef by position, so no format is stored per
  // cell.
  SetDefaultType(FieldDef::DynamicField);

  int largestRowCount = 0;
  const bool variableWise = FirstRequestIsVariableWise();
  // A series of observations shows the rows of every data source it
  // names, as its plot does: one block per source beside the first's,
  // which the marks and the selection follow. Variables are the same in
  // every source.
  std::vector<int> sources{FirstSource()};
  if (m_series && FirstRequestKind() == 1 && m_series->Predictions.size() > 1)
    sources.assign(m_series->Predictions.begin(), m_series->Predictions.end());
  for (int g = 0; m_series && g < m_series->GetGroupCount(); ++g) {
    for (std::size_t at = 0; at < sources.size(); ++at) {
      std::shared_ptr<ProjectData> table;
      try {
        m_series->GetGroupData(table, static_cast<int>(at), g, false, true);
      } catch (const Exception&) {
        // A group or source that cannot deliver its data is left out and the others are still
        // shown.
        continue;
      }
      if (!table || table->SizeRows() < 1) continue;
      auto group = std::make_shared<GroupData>();
      group->table = table;
      group->seriesGroup = g;
      group->source = sources[at];
      // A block has the caption rows on top and one row per table column below. Across, it has the
      // identifiers and then one column per table row.
      group->rowCount = table->SizeRowAliases() + table->SizeColumns();
      group->columnCount = table->SizeColumnAliases() + table->SizeRows() - (LastRowIsNum(*table) ? 1 : 0);
      // Blocks join without a gap: if the first ends at column 7, the next starts at 8. The ranges
      // count all identifier columns, hidden ones too.
      group->firstColumn = m_groups.empty() ? 1 : m_groups.back()->lastColumn + 1;
      group->lastColumn = group->firstColumn - 1 + group->columnCount;
      // Maps project numbers to worksheet rows for RowOfObservation. With 2 caption rows, the
      // first item is in row 3.
      for (int i = 1; i <= table->SizeColumns(); ++i)
        group->rowOfItem[m_series->GetProjectIndex(i, group->source, 0, variableWise)] = table->SizeRowAliases() + i;
      largestRowCount = std::max(largestRowCount, group->rowCount);
      m_groups.push_back(group);
    }
  }

  if (m_groups.empty()) {
    SetSize(1, 1);
    SetLockedRows(0);
    SetLockedCols(0);
  } else {
    const GroupData& last = *m_groups.back();
    const int shown = ShownIdColumnCount(static_cast<int>(m_groups.size()) - 1);
    // Hidden identifier columns are taken off the end. With 3 identifiers, 1 of them shown, and 4
    // vectors, a single block ends at column 7 and the sheet gets 7 + 1 - 3 = 5 columns. Rows
    // follow the tallest block; shorter ones show empty cells below their end.
    SetSize(last.lastColumn + shown - last.table->SizeColumnAliases(), largestRowCount);
    const int rows = last.table->SizeRowAliases();
    // Up to four identifier columns stay locked; with five or more just the first is, which leaves
    // room for scrolling. Caption rows follow the same rule.
    SetLockedCols(shown > 4 ? 1 : shown);
    SetLockedRows(rows > 4 ? 1 : rows);
  }
  // Comes after the blocks and the size are set, because the widths are fitted to the cell texts.
  AutoFormatColumns(1, GetCols(), 0, GetRows());
  ResetOn();
}

// A single -1 stands for all identifiers, whose number is known from the block's table. Without
// blocks the length of the stored list is returned.
int OzmiraGeneralListInterface::ShownIdColumnCount(int group) const {
  const bool all = m_shownVariableIds.size() == 1 && m_shownVariableIds.front() == -1;
  if (all && !m_groups.empty()) {
    if (group < 0 || group >= static_cast<int>(m_groups.size())) return 0;
    return m_groups[static_cast<std::size_t>(group)]->table->SizeColumnAliases();
  }
  return static_cast<int>(m_shownVariableIds.size());
}

int OzmiraGeneralListInterface::GroupOfColumn(int column) const {
  for (std::size_t g = 0; g < m_groups.size(); ++g)
    if (m_groups[g]->firstColumn <= column && column <= m_groups[g]->lastColumn) return static_cast<int>(g);
  return -1;
}

// An empty list means that all observation identifiers are shown, whereas for variable identifiers
// an empty list means none.
bool OzmiraGeneralListInterface::IsObservationIdShown(int id) const {
  return m_shownObservationIds.empty() ||
         std::find(m_shownObservationIds.begin(), m_shownObservationIds.end(), id) != m_shownObservationIds.end();
}

bool OzmiraGeneralListInterface::IsVariableIdShown(int id) const {
  if (m_shownVariableIds.size() == 1 && m_shownVariableIds.front() == -1) return true;
  return std::find(m_shownVariableIds.begin(), m_shownVariableIds.end(), id) != m_shownVariableIds.end();
}

// Translates a worksheet column into a position within its block: numbers up to the identifier
// count are identifiers, larger ones are vectors. With 3 identifiers and only the first shown,
// column 1 gives 1 and column 2 gives 3 + 2 - 1 = 4, the first vector. With identifiers 2 and 3
// shown, columns 1, 2 and 3 give 2, 3 and 4. A column outside the blocks gives -1.
int OzmiraGeneralListInterface::TableRowOfColumn(int column) const {
  const int g = GroupOfColumn(column);
  if (g < 0) return -1;
  const GroupData& group = *m_groups[static_cast<std::size_t>(g)];
  const int r = column - group.firstColumn + 1;
  if (column == group.firstColumn && IsVariableIdShown(r)) return r;
  return group.table->SizeColumnAliases() + r - ShownIdColumnCount(g);
}

// Finds the request behind table row k, so that its number format can be looked up. The group
// index is that of the series, which differs from the block index when a group has several
// sources. With two requests, a third axis and an X axis other than "Num", rows 1 and 2 are the
// requests, 3 the third axis and 4 the X axis. With "Num" or no X axis, a row out of range falls
// back to the first request.
CString OzmiraGeneralListInterface::RequestNameOfRow(int groupIndex, int k) const {
  if (!m_series || groupIndex < 0 || groupIndex >= m_series->GetGroupCount()) return CString();
  const OzProjectData* x = m_series->GetXAxisSeries(groupIndex);
  const OzProjectData* third = m_series->GetAxis3DSeries(groupIndex);
  const int requests = m_series->GetSeriesCount(groupIndex);
  const OzProjectData* request = nullptr;
  if (x == nullptr || x->GetName() == "Num") {
    request = m_series->GetSeries(groupIndex, k >= 1 && k <= requests ? k - 1 : 0);
  } else if (k >= 1 && k <= requests) {
    request = m_series->GetSeries(groupIndex, k - 1);
  } else if (third != nullptr && k == requests + 1) {
    // The group's table holds the requests, then the third axis, then the
    // X axis.
    request = third;
  } else if (k == requests + (third != nullptr ? 2 : 1)) {
    request = x;
  }
  return request != nullptr ? request->GetName() : CString();
}

CString OzmiraGeneralListInterface::VectorHeader(const GroupData& group, int k, int row) const {
  CString name = ProjectDataUtilities::GetProjectVectorName(group.table.get(), m_useModelPrefix, m_modelPrefix, k, row);
  const OzProjectData* x = m_series ? m_series->GetXAxisSeries(0) : nullptr;
  if (x != nullptr && x->GetName() == "YPred") {
    CString shown;
    if (name.Find("Predicted ") < 0) {
      shown.Format("YVar(%s)", static_cast<const char*>(name));
    } else {
      // The component is resolved for display; if that fails, the stored number is shown.
      // "Predicted Yield" with component 2 becomes YPred[2](Yield), the first ten characters being
      // cut off.
      int component = x->miComponent1;
      try {
        component = x->ResolveComponent(x->miComponent1);
      } catch (const Exception&) {
      }
      shown.Format("YPred[%d](%s)", component, static_cast<const char*>(name.Mid(10)));
    }
    name = shown;
  }
  return name;
}

// Missing and non-finite values are sorted out first, before a decoder or number format sees them.
// Class and time values are then decoded to text, and the remaining numbers take the format that
// the plot settings hold for the term and the request.
CString OzmiraGeneralListInterface::ValueText(const GroupData& group, int groupIndex, int k, int column) const {
  const ProjectData& table = *group.table;
  const float value = table.GetData(k, column);
  if (value == kGeneralListMissing || !std::isfinite(value)) return CString();
  const RowIDs& rows = table.GetRowIDs();
  if (rows.IsQualitative(k)) return rows.Decode(k, value);
  // Times are decoded by the table as the project describes the variable.
  if (rows.IsDecodeTime(k)) return table.GetDataAsString(k, column);
  CString term;
  if (rows.GetColumnTerm(k) != nullptr) term = table.GetOriginalRowName(k, 1);
  const NumberFormat format = m_plotSettings->GetNumberFormat(term, RequestNameOfRow(groupIndex, k));
  return format.Format(value);
}

CString OzmiraGeneralListInterface::GetData(int col, int row) {
  // A series that gave no block shows the no-data text in the first cell; without a series the
  // sheet stays blank.
  if (m_groups.empty()) return col == 1 && row == 1 && m_series ? CString(NoDataText()) : CString();
  const int g = GroupOfColumn(col);
  if (g < 0) return CString();
  const GroupData& group = *m_groups[static_cast<std::size_t>(g)];
  if (row < 1 || row > group.rowCount) return CString();
  const ProjectData& table = *group.table;
  const int aliases = table.SizeRowAliases();
  const int identifiers = table.SizeColumnAliases();
  const int h = TableRowOfColumn(col);
  if (h > identifiers) {
    int k = h - identifiers;
    // Without a trailing "Num" row, the last table row is the X axis and is moved to the front:
    // four table rows appear in the order 4, 1, 2, 3. With "Num" the table order stays.
    if (!LastRowIsNum(table)) k = k == 1 ? table.SizeRows() : k - 1;
    if (k < 1 || k > table.SizeRows()) return CString();
    if (row <= aliases) return VectorHeader(group, k, row);
    return ValueText(group, group.seriesGroup, k, row - aliases);
  }
  if (h < 1) return CString();
  if (row > aliases) {
    const CString name = table.GetColumnName(row - aliases, h);
    return m_series ? m_series->GetTitleText(name) : name;
  }
  if (row == 1) return table.GetColumnIDName(h, false);
  // The names of the further caption rows appear in the first column of the block alone.
  if (col == group.firstColumn) return table.GetRowIDs().GetIDName(row, false);
  return CString();
}

// Rows and columns swap their colours with the kind of the first request. Over observations, the
// headers take the variable formats (2, 3) and the row identifiers the observation formats (11,
// 12); otherwise it is the reverse. The captions where both meet use 13 and 14.
const FieldDef* OzmiraGeneralListInterface::GetDynamicFieldDef(int col, int row, int&) const {
  const bool observationWise = FirstRequestKind() == 1;
  const int g = GroupOfColumn(col);
  if (g < 0 || row > m_groups[static_cast<std::size_t>(g)]->rowCount || row < 1) return &GetListCellFormat(24);
  const ProjectData& table = *m_groups[static_cast<std::size_t>(g)]->table;
  const int aliases = table.SizeRowAliases();
  const int h = TableRowOfColumn(col);
  int entry = 24;
  if (h > table.SizeColumnAliases()) {
    if (row == 1 && aliases >= 1) entry = observationWise ? 2 : 11;
    else if (row <= aliases) entry = observationWise ? 3 : 12;
  } else if (row == 1 && aliases >= 1) {
    entry = 13;
  } else if (row <= aliases) {
    entry = 14;
  } else if (h == 1) {
    entry = observationWise ? 11 : 2;
  } else {
    entry = observationWise ? 12 : 3;
  }
  // The result points into a member that the next call overwrites, so a caller that needs the
  // format for longer must copy it.
  m_cellFormat = CopyListCellFormat(entry, FieldDef::StaticField);
  return &m_cellFormat;
}

// With several blocks, identifiers recur between the values and no single corner separates them,
// so the answer is false and the outputs stay untouched.
bool OzmiraGeneralListInterface::GetFirstDataCell(int* col, int* row) const {
  if (m_groups.size() != 1) return false;
  *col = ShownIdColumnCount(0) + 1;
  *row = m_groups.front()->table->SizeRowAliases() + 1;
  return true;
}

// Returns a copy that the caller owns. With selected rows, the copy is restricted to their items,
// given as project numbers; caption rows are skipped.
OzDataSeries* OzmiraGeneralListInterface::CreateDataSeries(bool fromSelection) {
  if (!m_series) return nullptr;
  auto copy = std::make_unique<OzDataSeries>(*m_series);
  std::set<int> rows, columns;
  if (fromSelection) GetSelectedRowsAndColumns(rows, columns, *this);
  if (!rows.empty() && !m_groups.empty()) {
    const int aliases = m_groups.front()->table->SizeRowAliases();
    const bool variableWise = FirstRequestIsVariableWise();
    const int source = FirstSource();
    std::list<int> numbers;
    for (int row : rows)
      if (row > aliases) numbers.push_back(m_series->GetProjectIndex(row - aliases, source, 0, variableWise));
    copy->SetSelection(source, variableWise, numbers);
    // The row numbers were translated with the first source, so a copy over several sources is
    // narrowed to that one.
    if (copy->Predictions.size() >= 2) copy->SetPredictions(std::list<int>{source});
  }
  return copy.release();
}

void OzmiraGeneralListInterface::WriteSettings(ConfigurationSection& section) {
  OzmiraListInterface::WriteSettings(section);
  // An empty list is written as a single 0, which ReadSettings turns back into an empty one.
  if (m_shownObservationIds.empty()) section.WriteInt("ShowObservationIds", 0);
  else section.WriteIntVector("ShowObservationIds", m_shownObservationIds);
  if (m_shownVariableIds.empty()) section.WriteInt("ShowVariableIds", 0);
  else section.WriteIntVector("ShowVariableIds", m_shownVariableIds);
  if (m_series) m_series->WriteXML(section);
}

void OzmiraGeneralListInterface::ReadSettings(ConfigurationSection& section) {
  auto read = [&section](const char* key, std::vector<int>& out) {
    std::vector<int> values;
    // A missing key leaves the present choice as it is.
    if (!section.ReadIntVector(key, values)) return;
    if (values.size() == 1 && values.front() == 0) values.clear();
    out = values;
  };
  read("ShowObservationIds", m_shownObservationIds);
  read("ShowVariableIds", m_shownVariableIds);
  auto series = std::make_unique<OzDataSeries>(OzDataSeries::Default, nullptr);
  if (!series->ReadXML(section)) throw Exception("Failed to load the list settings.");
  // The old series is replaced after the new one has been read completely, so a failed read keeps
  // it. The Refill that follows is virtual and may run a derived class's version.
  m_series = std::move(series);
  Refill();
}

int OzmiraGeneralListInterface::GetPredictionSet() { return FirstSource(); }

// Takes ownership without building the blocks again: the cells keep the old tables until the next
// refill. The series already held must not be passed, as the reset would delete it.
void OzmiraGeneralListInterface::SetDataSeries(OzDataSeries* series) { m_series.reset(series); }

bool OzmiraGeneralListInterface::ObservationsInRows() { return FirstRequestKind() == 1; }

// Looks in the first block alone. 0 means that the number has no row there.
int OzmiraGeneralListInterface::RowOfObservation(int number) {
  if (m_groups.empty()) return 0;
  const auto found = m_groups.front()->rowOfItem.find(number);
  return found != m_groups.front()->rowOfItem.end() ? found->second : 0;
}

bool OzmiraGeneralListInterface::IsObservationRow(int row) {
  return !m_groups.empty() && row > m_groups.front()->table->SizeRowAliases();
}

bool OzmiraGeneralListInterface::IsVariableColumn(int column) {
  return !m_groups.empty() && column <= m_groups.front()->table->SizeColumnAliases();
}

// Inverse of RowOfObservation: it gives the project number for a worksheet row, or 0 for caption
// rows and for lists that are not over observations.
int OzmiraGeneralListInterface::ObservationOfRow(int position) {
  if (m_groups.empty() || FirstRequestKind() != 1) return 0;
  const int aliases = m_groups.front()->table->SizeRowAliases();
  if (position <= aliases) return 0;
  return m_series->GetProjectIndex(position - aliases, FirstSource(), 0, false);
}

// Variables lie in rows here, so the position is a worksheet row. The result holds one project
// variable number, or nothing for a caption row or an unknown variable.
std::vector<int> OzmiraGeneralListInterface::ColumnsOfVariable(int position) {
  if (!FirstRequestIsVariableWise() || !IsObservationRow(position)) return {};
  const int aliases = m_groups.front()->table->SizeRowAliases();
  const int number = m_series->GetProjectIndex(position - aliases, FirstSource(), 0, true);
  if (number > 0) return {number};
  return {};
}

void OzmiraGeneralListInterface::ShowIdentifierColumns(bool primary, bool show) {
  if (m_groups.empty()) return;
  std::vector<int>& ids = m_shownVariableIds;
  const int identifiers = m_groups.front()->table->SizeColumnAliases();
  // The "all" mark is first written out as numbers, so that single identifiers can be taken out.
  // With 3 identifiers, hiding the primary one leaves 2 and 3, and hiding the secondary ones
  // leaves 1.
  if (ids.size() == 1 && ids.front() == -1) {
    ids.clear();
    for (int n = 1; n <= identifiers; ++n) ids.push_back(n);
  }
  const bool startsWithPrimary = !ids.empty() && ids.front() == 1;
  if (primary) {
    if (show && !startsWithPrimary) ids.insert(ids.begin(), 1);
    if (!show && startsWithPrimary) ids.erase(ids.begin());
  } else {
    // The secondary identifiers are rebuilt as a whole, and the primary one is put back in front
    // if it was shown before.
    ids.clear();
    if (show)
      for (int n = 2; n <= identifiers; ++n) ids.push_back(n);
    if (startsWithPrimary) ids.insert(ids.begin(), 1);
  }
  Refill();
}
