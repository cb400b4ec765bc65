/*
 * Keeps a dataset as a sheet of cells with kinds for its columns and rows, and shows it in a
 * worksheet list that works in one of two modes. In project mode Fill builds the sheet from the
 * current project and its active model, and Store asks its questions and then writes identifiers
 * and new variables back. In format mode the sheet is the user's own: cells are typed or pasted,
 * kinds are set by command or found by DetectLayout, and changes can be undone. Structural changes
 * go to the sheet and to the worksheet base class alike, between ResetOff and ResetOn. Identifier
 * columns and rows stand in front, so their counts are the offsets between sheet positions and
 * dataset numbers.
 */
#include "app/lists/DatasetListInterface.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "app/dataseries/OzDataSeries.h"
#include "app/document/OzmiraDoc.h"
#include "app/lists/ColumnModels.h"
#include "app/lists/ListCellFormats.h"
#include "app/projectdata/OzProjectData.h"
#include "guicomponents/dialogs/SelectItemDialog.h"
#include "app/core/ApplicationSignals.h"
#include "app/core/CurrentObjects.h"
#include "app/core/feedback/OzmiraWaitPopup.h"
#include "app/project/ModelChange.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/project/ProjectUtilities.h"
#include "app/project/SelectedItems.h"
#include "app/project/SpreadsheetLayout.h"
#include "app/sheet/OzmiraSpreadSheet.h"
#include "app/core/CurrentDocument.h"
#include "app/templates/ModelSettings.h"
#include "app/templates/TemplateConfiguration.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/descriptors/VarObsInfo.h"
#include "dataset/lists/InfosByUserID.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "numeric/containers/NCIntegralVector.h"
#include "project/core/NCProject.h"
#include "model/projection/ProjectionModel.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/classlib/CMenu.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ModuleResources.h"
#include "platform/win/Resources.h"
#include "platform/window/WinDefs.h"
#include "utilities/strings/OvString.h"
#include "platform/classlib/CMenu.h"
#include "utilities/Exception.h"
#include "utilities/config/ConfigurationSection.h"
#include "worksheet/window/Selections.h"
#include "worksheet/window/VirtualWorksheet.h"

namespace {

constexpr UINT kDatasetEditPaste = 57637;
constexpr UINT kDatasetEditClear = 57632;
constexpr UINT kDatasetEditCopy = 57634;
constexpr UINT kDatasetEditCut = 57635;
constexpr float kDatasetMissing = -99.0f;
// Undo keeps whole sheets: at most this many steps, and fewer while the
// sheets kept hold more cells than the bound (the newest always stays); a
// sheet larger than the bound keeps none.
constexpr std::size_t kDatasetUndoSteps = 20;
constexpr long long kDatasetUndoCells = 4'000'000;

// The row count is widened before the multiplication, so the product is computed in 64 bits:
// 100,000 rows by 50,000 columns give 5,000,000,000, more than a 32-bit int can hold.
long long DatasetSheetCells(const OzmiraSpreadSheet& sheet) {
  return static_cast<long long>(sheet.RowCount()) * sheet.ColumnCount();
}

bool DatasetSheetsEqual(const OzmiraSpreadSheet& a, const OzmiraSpreadSheet& b) {
  // Sizes and kinds are compared first: they are cheap, and equal sizes let the cell loops below
  // use the bounds of one sheet for both. A change of kinds alone already makes the sheets differ,
  // so it gets its own undo step.
  if (a.RowCount() != b.RowCount() || a.ColumnCount() != b.ColumnCount() || a.mColumnTypes != b.mColumnTypes ||
      a.mRowTypes != b.mRowTypes || a.mTransposed != b.mTransposed)
    return false;
  for (int r = 1; r <= a.RowCount(); ++r)
    for (int c = 1; c <= a.ColumnCount(); ++c) {
      const float x = a.GetCellValue(c, r), y = b.GetCellValue(c, r);
      if (x != y || a.GetStringValue(c, r) != b.GetStringValue(c, r)) return false;
    }
  return true;
}

// The list's menu (format mode): its "Column" and "Row" popups are what the
// header buttons drop down. The column kinds of a batch project (batch and
// phase identifiers) are offered beside the others, as on the ribbon's
// "Format Columns".
constexpr UINT kFormatMenu = 168;
constexpr UINT kFormatMenuString = MF_STRING, kFormatMenuPopup = MF_POPUP, kFormatMenuEnd = MF_END;
// An item with the end flag is the last of its level. The order of the popups matters:
// GetWorksheetButtonDropDownMenu fetches "Column" as position 0 and "Row" as position 1, so a
// popup put before them would appear under the wrong header button.
const OvMenuTemplateItem kFormatMenuItems[] = {
    {kFormatMenuPopup, 0, "Column"},
    {kFormatMenuString, DatasetListInterface::kObservationName, "Observation name"},
    {kFormatMenuString, DatasetListInterface::kContinuousData, "Continuous data"},
    {kFormatMenuString, DatasetListInterface::kCategoricalData, "Categorical data"},
    {kFormatMenuString, DatasetListInterface::kBatchIdColumn, "Batch ID"},
    {kFormatMenuString, DatasetListInterface::kPhaseIdColumn, "Phase ID"},
    {MF_SEPARATOR, 0, nullptr},
    {kFormatMenuString | kFormatMenuEnd, DatasetListInterface::kExcludeColumn, "Exclude column"},
    {kFormatMenuPopup, 0, "Row"},
    {kFormatMenuString, DatasetListInterface::kPrimaryVariableName, "Variable Name (Primary)"},
    {kFormatMenuString, DatasetListInterface::kSecondaryVariableName, "Variable Name (Secondary)"},
    {MF_SEPARATOR, 0, nullptr},
    {kFormatMenuString, DatasetListInterface::kExcludeRow, "Exclude Row"},
    {kFormatMenuString | kFormatMenuEnd, DatasetListInterface::kIncludeRow, "Include Row"},
    {kFormatMenuPopup, 0, "Commands"},
    {kFormatMenuString, DatasetListInterface::kTranspose, "Transpose"},
    {kFormatMenuString, DatasetListInterface::kClearFormatting, "Clear Formatting"},
    {kFormatMenuString, DatasetListInterface::kAutoFormat, "Auto Format"},
    {MF_SEPARATOR, 0, nullptr},
    {kFormatMenuString, DatasetListInterface::kDeleteColumn, "Delete Column"},
    {kFormatMenuString | kFormatMenuEnd, DatasetListInterface::kDeleteRow, "Delete Row"},
    {kFormatMenuPopup | kFormatMenuEnd, 0, "Close"},
    {kFormatMenuString | kFormatMenuEnd, 33088, "Close Format Spreadsheet View"},
};
const OvResource kFormatMenuResource[] = {
    {RT_MENU, kFormatMenu, nullptr, kFormatMenuItems, sizeof kFormatMenuItems}};
const OvResourceRegistrar kFormatMenuRegistrar(nullptr, kFormatMenuResource, 1);
// The delete commands' status texts (the description before the line feed,
// the short name after it); the ribbon's table holds the other commands'.
const OvStringResource kFormatMenuStrings[] = {
    {DatasetListInterface::kDeleteColumn, "Delete columns from the spreadsheet. \nDelete Column"},
    {DatasetListInterface::kDeleteRow, "Delete rows from the spreadsheet. \nDelete Row"},
};
const OvStringResourceRegistrar kFormatMenuStringRegistrar(kFormatMenuStrings, std::size(kFormatMenuStrings));

// Kinds of rows and columns beyond the kind vectors.
constexpr int kRowBeyond = 4;
// These values stand in for a kind when a line lies past the end of the kind vectors.
// GetDynamicFieldDef then draws its cells with list format 1, and IsVariableColumn accepts 16, so
// such a column still counts as a variable.
constexpr int kColumnBeyond = 16;

// The first selection region as a range of cells; whole rows or columns
// reach over the whole sheet.
struct DatasetRegion {
  int c1 = 0, c2 = 0, r1 = 0, r2 = 0;
  bool wholeRows = false, wholeColumns = false;
};

// Reads selection region n, counted from 1, into ordered, 1-based bounds. When there is no such
// region it returns false and leaves the output untouched, so callers must test the result before
// they use the bounds.
bool ReadDatasetRegion(const BaseWorksheetInterface& list, int n, DatasetRegion& out) {
  if (n > list.SizeSelectionRegions()) return false;
  const SelectionData* region = list.GetSelection(n);
  if (region == nullptr) return false;
  out.wholeRows = region->IsAllColsSelected();
  out.wholeColumns = region->IsAllRowsSelected();
  region->GetColSelection(&out.c1, &out.c2);
  region->GetRowSelection(&out.r1, &out.r2);
  if (out.c1 > out.c2) std::swap(out.c1, out.c2);
  if (out.r1 > out.r2) std::swap(out.r1, out.r2);
  // A start below 1 means the region has no proper first column. With 10 columns, a region 0 to 3
  // becomes 1 to 3, while 0 to 0 becomes 1 to 10; a selection of whole rows becomes 1 to 10
  // whatever its own bounds say.
  if (out.wholeRows || out.c1 < 1) {
    out.c1 = 1;
    if (out.wholeRows || out.c2 < 1) out.c2 = list.GetCols();
  }
  if (out.wholeColumns || out.r1 < 1) {
    out.r1 = 1;
    if (out.wholeColumns || out.r2 < 1) out.r2 = list.GetRows();
  }
  // Clipping the end alone is enough: a region of columns 12 to 14 in a list of 10 becomes 12 to
  // 10, and loops from first to last then do nothing.
  out.c2 = std::min(out.c2, list.GetCols());
  out.r2 = std::min(out.r2, list.GetRows());
  return true;
}

void EnableCommand(CCmdUI* cmd, bool on) {
  if (cmd != nullptr) cmd->Enable(on ? TRUE : FALSE);
}

}  // namespace

// One undo step: a full copy of the sheet with its kinds, and the flag that tells whether the
// sheet had been formatted yet. The flag has to travel with the cells, since it decides how they
// are drawn and what auto format does.
struct DatasetListInterface::UndoState {
  OzmiraSpreadSheet sheet;
  bool unformatted = false;
};

BEGIN_MESSAGE_MAP(DatasetListInterface, OzmiraListInterface)
  ON_COMMAND(DatasetListInterface::kObservationName, &DatasetListInterface::OnObservationNameColumn)
  ON_UPDATE_COMMAND_UI(DatasetListInterface::kObservationName, &DatasetListInterface::OnUpdateColumnCommand)
  ON_COMMAND(DatasetListInterface::kContinuousData, &DatasetListInterface::OnContinuousColumn)
  ON_UPDATE_COMMAND_UI(DatasetListInterface::kContinuousData, &DatasetListInterface::OnUpdateColumnCommand)
  ON_COMMAND(DatasetListInterface::kCategoricalData, &DatasetListInterface::OnCategoricalColumn)
  ON_UPDATE_COMMAND_UI(DatasetListInterface::kCategoricalData, &DatasetListInterface::OnUpdateColumnCommand)
  ON_COMMAND(DatasetListInterface::kExcludeColumn, &DatasetListInterface::OnExcludeColumn)
  ON_UPDATE_COMMAND_UI(DatasetListInterface::kExcludeColumn, &DatasetListInterface::OnUpdateColumnCommand)
  ON_COMMAND(DatasetListInterface::kBatchIdColumn, &DatasetListInterface::OnBatchIdColumn)
  ON_UPDATE_COMMAND_UI(DatasetListInterface::kBatchIdColumn, &DatasetListInterface::OnUpdateIdentifierColumn)
  ON_COMMAND(DatasetListInterface::kPhaseIdColumn, &DatasetListInterface::OnPhaseIdColumn)
  ON_UPDATE_COMMAND_UI(DatasetListInterface::kPhaseIdColumn, &DatasetListInterface::OnUpdateIdentifierColumn)
  ON_COMMAND(DatasetListInterface::kPrimaryVariableName, &DatasetListInterface::OnPrimaryVariableNames)
  ON_UPDATE_COMMAND_UI(DatasetListInterface::kPrimaryVariableName, &DatasetListInterface::OnUpdatePrimaryVariableNames)
  ON_COMMAND(DatasetListInterface::kSecondaryVariableName, &DatasetListInterface::OnSecondaryVariableRow)
  ON_UPDATE_COMMAND_UI(DatasetListInterface::kSecondaryVariableName, &DatasetListInterface::OnUpdateRowCommand)
  ON_COMMAND(DatasetListInterface::kDeleteColumn, &DatasetListInterface::OnDeleteColumns)
  ON_UPDATE_COMMAND_UI(DatasetListInterface::kDeleteColumn, &DatasetListInterface::OnUpdateColumnCommand)
  ON_COMMAND(DatasetListInterface::kExcludeRow, &DatasetListInterface::OnExcludeRow)
  ON_UPDATE_COMMAND_UI(DatasetListInterface::kExcludeRow, &DatasetListInterface::OnUpdateRowCommand)
  ON_COMMAND(DatasetListInterface::kIncludeRow, &DatasetListInterface::OnIncludeRow)
  ON_UPDATE_COMMAND_UI(DatasetListInterface::kIncludeRow, &DatasetListInterface::OnUpdateRowCommand)
  ON_COMMAND(DatasetListInterface::kDeleteRow, &DatasetListInterface::OnDeleteRows)
  ON_UPDATE_COMMAND_UI(DatasetListInterface::kDeleteRow, &DatasetListInterface::OnUpdateRowCommand)
  ON_COMMAND(DatasetListInterface::kTranspose, &DatasetListInterface::OnTranspose)
  ON_COMMAND(DatasetListInterface::kClearFormatting, &DatasetListInterface::OnClearFormatting)
  ON_COMMAND(DatasetListInterface::kAutoFormat, &DatasetListInterface::OnAutoFormat)
  ON_COMMAND(kDatasetEditPaste, &DatasetListInterface::OnEditPasteList)
  ON_UPDATE_COMMAND_UI(kDatasetEditPaste, &DatasetListInterface::OnUpdateEditPasteList)
  ON_COMMAND(kDatasetEditClear, &DatasetListInterface::OnEditClear)
  ON_UPDATE_COMMAND_UI(kDatasetEditClear, &DatasetListInterface::OnUpdateEditClear)
  ON_COMMAND(kDatasetEditCopy, &DatasetListInterface::OnEditCopyList)
  ON_UPDATE_COMMAND_UI(kDatasetEditCopy, &DatasetListInterface::OnUpdateAlwaysEnabled)
  ON_COMMAND(kDatasetEditCut, &DatasetListInterface::OnEditCutList)
  ON_UPDATE_COMMAND_UI(kDatasetEditCut, &DatasetListInterface::OnUpdateEditCutList)
  ON_COMMAND(DatasetListInterface::kUndo, &DatasetListInterface::OnEditUndo)
  ON_UPDATE_COMMAND_UI(DatasetListInterface::kUndo, &DatasetListInterface::OnUpdateEditUndo)
END_MESSAGE_MAP()

DatasetListInterface::DatasetListInterface(bool projectMode, bool useRawProject)
    : m_projectMode(projectMode), m_sheet(std::make_unique<OzmiraSpreadSheet>()) {
  // The base class version is called because this class's own SetProjectSource also refills the
  // list, which is too early while the list is still being set up.
  OzmiraListInterface::SetProjectSource(useRawProject);
  if (!projectMode) {
    m_menu = std::make_unique<CMenu>();
    // Without the menu the list still works: the pointer is dropped and the header buttons get no
    // drop-down.
    if (!m_menu->LoadMenu(kFormatMenu)) m_menu.reset();
    EnableWorksheetButtonDropDownMenu(true);
    SetEnableAutomaticResize(true, false);
    SetEnableAutomaticColumnResize(true, false);
  }
  SetDefaultType(FieldDef::DynamicField);
  OzmiraDoc* document = GetCurrentDocument(false);
  m_notAvailableText = document != nullptr ? document->GetNotAvailableText() : CString("N/A");
  // The format sheet does not come from a project, so the signal refills the list in project mode
  // alone.
  m_observationInfoConnection = ApplicationSignals::Instance().ObservationInfoChanged.connect([this](int) {
    if (m_projectMode) Refill();
  });
  // The format list starts at once with a blank sheet. A project list keeps its empty sheet until
  // it is filled.
  if (!projectMode) SetSheet(nullptr);
}

// The slot holds a plain pointer to this list. It is cut here, before the members are destroyed,
// so that a later signal cannot run on a list that is gone.
DatasetListInterface::~DatasetListInterface() { m_observationInfoConnection.disconnect(); }

CMenu* DatasetListInterface::GetWorksheetButtonDropDownMenu(int col, int row) {
  // A header cell has exactly one of its two coordinates at 0. Cell (3, 0) is a column header and
  // gets popup 0, (0, 5) is a row header and gets popup 1; the corner (0, 0) and inner cells such
  // as (3, 5) get none.
  if (m_projectMode || !m_menu || (col != 0) == (row != 0)) return nullptr;
  return m_menu->GetSubMenu(col != 0 ? 0 : 1);
}

// These two counts are taken from the kinds on each call, so a change of kinds changes them at
// once. They are the offsets used throughout: dataset variable j stands in sheet column
// IdColumnCount() + j and observation i in row IdRowCount() + i, which holds as long as the
// identifiers come first.
int DatasetListInterface::IdColumnCount() const { return m_sheet->CountMaskedColumns(); }
int DatasetListInterface::IdRowCount() const { return m_sheet->CountRowsOfType(PrimaryVarID | SecondaryVarID); }

// ---- filling ----

void DatasetListInterface::Fill() {
  // Builds the sheet in three passes: names and labels, then values, then the kinds that the
  // active model gives to columns and rows. The new sheet replaces the old one at the end, so an
  // exception on the way leaves the old one in place.
  if (!m_projectMode) return;
  OzmiraProject* project = GetCurrentProject(GetProjectSource());
  if (project == nullptr || project->GetProject() == nullptr) {
    // The source goes back to the default before the exception leaves, so the next fill does not
    // look for the same absent project. The base version is used because this class's own setter
    // would refill from within the fill.
    OzmiraListInterface::SetProjectSource(false);
    throw Exception("No connected project found.");
  }
  // From now on an edited cell announces itself through DatasetEdited; edits before the first fill
  // do not.
  m_filled = true;
  SetMessageBarText("Opening the primary dataset...");
  const std::vector<CString> obsLabels = project->GetObservationIDLabels();
  const std::vector<CString> varLabels = project->GetVariableIDLabels();
  const OzmiraProject::NameRows varNames = project->GetVariableNames();
  const OzmiraProject::NameRows obsNames = project->GetObservationNames();
  // At least one identifier column and one name row are laid out even when the project has no
  // labels, so the first entries of the kind vectors, written below, exist.
  const int s = std::max<int>(1, static_cast<int>(obsLabels.size()));
  const int w = std::max<int>(1, static_cast<int>(varLabels.size()));
  const int n = project->GetNumObservations();
  const int v = project->GetNumVariables();

  auto sheet = std::make_unique<OzmiraSpreadSheet>();
  // With 2 observation labels, 1 variable label, 4 variables and 10 observations the sheet has 6
  // columns and 11 rows; variable 3 is then in column 5 and observation 7 in row 8.
  sheet->SetDataSize(s + v, w + n);
  sheet->mColumnTypes.assign(static_cast<std::size_t>(s + v), ContinuousX);
  // Observation rows start as excluded and are turned into data rows further down, where it is
  // known which of them the model uses. Columns start as ContinuousX and keep that kind unless a
  // later step overrides it.
  sheet->mRowTypes.assign(static_cast<std::size_t>(w + n), ExcludedRow);
  for (int c = 1; c <= s && c <= static_cast<int>(obsLabels.size()); ++c) sheet->SetCellText(c, 1, obsLabels[c - 1]);
  // The labels of the secondary variable identifiers stand in column 1 from row 2. Cell (1, 1)
  // belongs to the first observation label, so the primary variable label has no place in the
  // sheet.
  for (int r = 2; r <= w && r <= static_cast<int>(varLabels.size()); ++r) sheet->SetCellText(1, r, varLabels[r - 1]);
  for (int c = 1; c <= s && c <= static_cast<int>(obsNames.size()); ++c) {
    const std::vector<CString>& ids = obsNames[c - 1];
    for (int i = 1; i <= n && i <= static_cast<int>(ids.size()); ++i) sheet->SetCellText(c, w + i, ids[i - 1]);
  }
  for (int r = 1; r <= w && r <= static_cast<int>(varNames.size()); ++r) {
    const std::vector<CString>& ids = varNames[r - 1];
    for (int j = 1; j <= v && j <= static_cast<int>(ids.size()); ++j) sheet->SetCellText(s + j, r, ids[j - 1]);
  }
  sheet->mRowTypes[0] = PrimaryVarID;
  for (int r = 2; r <= w; ++r) sheet->mRowTypes[r - 1] = SecondaryVarID;
  sheet->mColumnTypes[0] = PrimaryObsID;
  for (int c = 2; c <= s; ++c) sheet->mColumnTypes[c - 1] = SecondaryObsID;

  std::vector<int> qualitative;
  project->GetQualitativeVariableNames(&qualitative);
  const std::set<int> qualitativeSet(qualitative.begin(), qualitative.end());
  for (int j = 1; j <= v; ++j) {
    // A qualitative variable is shown by its texts and its column becomes categorical. The others
    // are shown as numbers, with the missing code turned into an empty cell so that -99 is not
    // read as a measurement.
    if (qualitativeSet.count(j) != 0) {
      const std::vector<CString> texts = project->GetQualitativeValues(j);
      for (int i = 1; i <= n && i <= static_cast<int>(texts.size()); ++i) sheet->SetCellText(s + j, w + i, texts[i - 1]);
      sheet->mColumnTypes[s + j - 1] = CategoricalX;
      continue;
    }
    const std::vector<float> values = project->GetVariableValues(j);
    for (int i = 1; i <= n && i <= static_cast<int>(values.size()); ++i) {
      if (values[i - 1] == kDatasetMissing) sheet->SetCellText(s + j, w + i, "");
      else sheet->SetCellValue(s + j, w + i, values[i - 1]);
    }
  }

  // Roles from the active model.
  if (std::shared_ptr<OzmiraModel> model = project->GetActiveModel()) {
    const int type = model->GetModelType();
    // The conditional makes a temporary list, which this reference keeps alive to the end of the
    // block. The lambda below can therefore use it by reference.
    const std::vector<CString>& primaryNames = varNames.empty() ? std::vector<CString>() : varNames.front();
    auto columnOf = [&](const CString& name) {
      for (int j = 1; j <= static_cast<int>(primaryNames.size()); ++j)
        if (primaryNames[j - 1] == name) return s + j;
      return -1;
    };
    // For types 80 to 95 the Y variables get no kind of their own here; the class column found
    // further down is marked in their place.
    if (type < 80 || type > 95) {
      const OzmiraProject::NameRows& ys = model->GetYVariables();
      if (!ys.empty())
        for (const CString& name : ys.front())
          if (const int c = columnOf(name); c > 0) sheet->mColumnTypes[c - 1] = ContinuousY;
    }
    // The order of these steps decides conflicts, since each overwrites the kind left before: an
    // excluded variable loses its Y kind, and the class column, marked after this, loses its
    // excluded kind.
    for (const CString& name : model->GetExcludedVariables())
      if (const int c = columnOf(name); c > 0) sheet->mColumnTypes[c - 1] = ContinuousExcluded;
    const CString classes = ObjectiveColumnOf(*model);
    if (!classes.IsEmpty()) {
      bool found = false;
      // An identifier label is looked for before a variable name, so when both bear the class
      // column's name the identifier is marked and the variable keeps its kind.
      for (int c = 1; c <= s && c <= static_cast<int>(obsLabels.size()); ++c)
        if (obsLabels[c - 1] == classes) {
          sheet->mColumnTypes[c - 1] = ObsIDGroup;
          found = true;
        }
      if (!found)
        if (const int c = columnOf(classes); c > 0) sheet->mColumnTypes[c - 1] = CategoricalGroup;
    }
    // The observations of the work set are the rows the model uses.
    ProjectionModel* fitted = model->GetModel();
    NCDataSet* dataSet = project->GetPrimaryDataSet();
    if (fitted != nullptr && fitted->GetObsIDs() != nullptr && dataSet != nullptr && dataSet->GetObsIDs() != nullptr) {
      const NCIntegralVector<unsigned long, 0>& used = *fitted->GetObsIDs();
      std::set<unsigned long> usedSet;
      // The model and the dataset are matched by the observations' unique numbers, not by
      // position. With 11, 12 and 13 in the dataset and 11 and 13 in the model, the first and
      // third observation rows become data rows and the second stays excluded.
      for (int i = 1; i <= used.Size(); ++i) usedSet.insert(used[i]);
      const NCIntegralVector<unsigned long, 0>& all = *dataSet->GetObsIDs();
      for (int i = 1; i <= all.Size() && i <= n; ++i)
        if (usedSet.count(all[i]) != 0) sheet->mRowTypes[w + i - 1] = DataRow;
    }
  } else {
    for (int i = 1; i <= n; ++i) sheet->mRowTypes[w + i - 1] = DataRow;
  }
  // SetSheet takes over the sheet. The marks follow it because their places in the list depend on
  // the new sheet's size and identifier counts.
  SetSheet(sheet.release());
  SyncMarks(false);
  ResetMessageBarText();
}

// Takes ownership of the sheet given; null puts a blank sheet of 20 columns by 50 rows in its
// place. The undo steps are dropped first, since they hold states of the sheet that is being
// replaced.
void DatasetListInterface::SetSheet(OzmiraSpreadSheet* sheet) {
  m_undo.clear();
  ResetOff();
  if (sheet != nullptr) {
    m_sheet.reset(sheet);
    m_unformatted = false;
    ResizeWorksheetToSheet();
    int c = 1, r = 1;
    if (m_sheet->GetFirstDataCell(&c, &r)) {
      c = std::max(c, 1);
      r = std::max(r, 1);
      // The columns before the first data cell stay in view when the list scrolls. With data
      // starting in column 4, 3 columns are locked; with data starting in column 7 there would be
      // 6, more than 4, so just the first is locked and room is left for the data.
      SetLockedCols(c - 1 > 4 ? 1 : c - 1);
      SetLockedRows(r - 1 > 4 ? 1 : r - 1);
    }
    RefreshFormat();
  } else {
    m_sheet = std::make_unique<OzmiraSpreadSheet>();
    m_sheet->SetDataSize(20, 50);
    m_sheet->mRowTypes.assign(50, DataRow);
    m_sheet->mColumnTypes.assign(20, ContinuousX);
    // This flag marks a sheet with no kinds of its own yet: its cells are drawn as plain text, and
    // the first paste or auto format cuts it to its contents.
    m_unformatted = true;
    ResizeWorksheetToSheet();
    ResetWorksheetWindow();
  }
  ResetOn();
  PlaceActiveCell(1, 1);
}

void DatasetListInterface::ResizeWorksheetToSheet() {
  // The flag covers just the call of SetSize. Additions and deletions made by that call then reach
  // the worksheet alone; without the flag they would change the sheet a second time.
  m_resizing = true;
  SetSize(m_sheet->ColumnCount(), m_sheet->RowCount());
  m_resizing = false;
}

void DatasetListInterface::UpdateWorksheet() {
  if (m_projectMode) Fill();
}

// A new source makes the present contents stale, so the list is refilled at once. Code that must
// not trigger a fill calls the base class version.
void DatasetListInterface::SetProjectSource(bool raw) {
  OzmiraListInterface::SetProjectSource(raw);
  Refill();
}

// ---- undo ----

DatasetListInterface::UndoStep::UndoStep(DatasetListInterface& list)
    : m_list(list), m_outermost(!list.m_projectMode && list.m_undoNesting == 0) {
  // The nesting is counted in project mode too, and before any early return, because the
  // destructor lowers it without a test. OnPrimaryVariableNames, for example, opens a step and
  // calls SetRowKind, which opens another; just the outer one copies the sheet, so both changes
  // are undone together.
  ++m_list.m_undoNesting;
  if (!m_outermost) return;
  if (DatasetSheetCells(*m_list.m_sheet) > kDatasetUndoCells) {
    // A sheet too large to keep a copy of: this change cannot be taken
    // back, and so neither can those before it.
    m_list.m_undo.clear();
    m_outermost = false;
    return;
  }
  auto state = std::make_unique<UndoState>();
  state->sheet = *m_list.m_sheet;
  state->unformatted = m_list.m_unformatted;
  m_list.m_undo.push_back(std::move(state));
}

// Closes the step. If the sheet is still equal to the copy, the copy is thrown away, so a command
// that ended early, for instance after a "No", leaves no empty step behind. The list of steps may
// already be empty here when SetSheet ran inside the step.
DatasetListInterface::UndoStep::~UndoStep() {
  --m_list.m_undoNesting;
  if (!m_outermost || m_list.m_undo.empty()) return;
  const UndoState& before = *m_list.m_undo.back();
  if (before.unformatted == m_list.m_unformatted && DatasetSheetsEqual(before.sheet, *m_list.m_sheet)) {
    m_list.m_undo.pop_back();
    return;
  }
  long long cells = 0;
  for (const auto& kept : m_list.m_undo) cells += DatasetSheetCells(kept->sheet);
  // The oldest steps go first. With sheets of 1,500,000 cells a third copy makes 4,500,000, over
  // the bound of 4,000,000, so the first copy is dropped and two remain.
  while (m_list.m_undo.size() > 1 && (m_list.m_undo.size() > kDatasetUndoSteps || cells > kDatasetUndoCells)) {
    cells -= DatasetSheetCells(m_list.m_undo.front()->sheet);
    m_list.m_undo.pop_front();
  }
}

void DatasetListInterface::OnEditUndo() {
  // Undo is refused while a step is open: that step's destructor compares the sheet with the last
  // copy in the list, which must still be its own.
  if (m_projectMode || m_undo.empty() || m_undoNesting > 0) return;
  std::unique_ptr<UndoState> state = std::move(m_undo.back());
  m_undo.pop_back();
  ResetOff();
  *m_sheet = state->sheet;
  m_unformatted = state->unformatted;
  // The worksheet takes the restored size before the format is refreshed, because RefreshFormat
  // fills the kind vectors up to the worksheet's number of columns and rows.
  ResizeWorksheetToSheet();
  RefreshFormat();
  ResetOn();
  m_modified = true;
}

void DatasetListInterface::OnUpdateEditUndo(CCmdUI* cmd) { EnableCommand(cmd, !m_projectMode && !m_undo.empty()); }

// ---- cells ----

CString DatasetListInterface::GetData(int col, int row) {
  if (col < 1 || row < 1 || col > m_sheet->ColumnCount() || row > m_sheet->RowCount()) return CString();
  // GetCellText takes the row first, whereas GetStringValue, GetCellValue and SetCellText take the
  // column first. Swapping the two compiles without complaint and shows the wrong cell.
  return m_sheet->GetCellText(row, col);
}

bool DatasetListInterface::GetFirstDataCell(int* col, int* row) const { return m_sheet->GetFirstDataCell(col, row); }

bool DatasetListInterface::UserChangedData(int col, int row, const char* text) {
  // The step is opened before the checks; a refused edit changes nothing, so the step removes its
  // own copy again.
  UndoStep step(*this);
  if (m_projectMode) {
    // Only identifiers and the values of new variables are stored back; an
    // edit of a fixed cell would be lost on the next fill.
    int flags = 0;
    // The cell's format doubles as its edit permission: GetDynamicFieldDef gives fixed cells a
    // static type, and those are refused here.
    const FieldDef* format = GetDynamicFieldDef(col, row, flags);
    if (format != nullptr &&
        (format->GetType() == FieldDef::StaticField || format->GetType() == FieldDef::StaticNumberField))
      return false;
    if (row == 1) {
      CString caption(text != nullptr ? text : "");
      caption.Trim();
      // Row 1 holds the names by which columns are found, so a name that another column has, in
      // whatever case, is refused: "temp " typed into column 5 fails when column 3 is "Temp". An
      // empty name passes this test.
      for (int c = 1; c <= m_sheet->ColumnCount(); ++c)
        if (c != col && !caption.IsEmpty() && m_sheet->GetStringValue(c, 1).CompareNoCase(caption) == 0) return false;
    }
  }
  return OzmiraListInterface::UserChangedData(col, row, text);
}

void DatasetListInterface::UpdateValue(int col, int row, const char* text) {
  m_modified = true;
  const int s = IdColumnCount(), w = IdRowCount();
  // Sorts the edit by what Store must write. With 2 identifier columns and 2 name rows, (2, 1) and
  // (2, 5) are observation identifiers, (1, 2) and (4, 2) belong to the variable identifiers, and
  // (2, 2) and (4, 7) to neither. The edited column is remembered so that Store can ask about the
  // models built from it.
  if (col <= s && (row > w || row == 1)) {
    m_editedIdColumns.insert(col);
    m_obsIdsModified = true;
  } else if (row <= w && (col == 1 || col > s)) {
    m_varIdsModified = true;
  }
  m_sheet->SetCellText(col, row, text);
  if (m_filled) EmitDatasetEdited();
}

// Returns a pointer to one member that the next call overwrites, so a caller must be done with one
// cell's format before it asks for another. The kinds are tested in order and the first match
// decides.
const FieldDef* DatasetListInterface::GetDynamicFieldDef(int col, int row, int&) const {
  const bool project = m_projectMode;
  auto make = [this](int entry, int type) {
    // A negative type keeps the list format's own field type; any other type replaces it in a
    // copy, and that is how the same look can be editable in one mode and fixed in the other.
    m_cellFormat = type < 0 ? GetListCellFormat(entry)
                            : CopyListCellFormat(entry, static_cast<FieldDef::FieldType>(type));
    return &m_cellFormat;
  };
  constexpr int kFixed = FieldDef::StaticNumberField;
  constexpr int kStatic = FieldDef::StaticField;
  constexpr int kKeep = -1;
  if (m_unformatted) return make(24, FieldDef::TextField);
  if (m_sheet->RowCount() == 0) return make(24, kFixed);
  const int r = row >= 1 && row <= static_cast<int>(m_sheet->mRowTypes.size()) ? m_sheet->GetRowType(row) : kRowBeyond;
  const int c = col >= 1 && col <= static_cast<int>(m_sheet->mColumnTypes.size()) ? m_sheet->GetColumnType(col)
                                                                                   : kColumnBeyond;
  // Cells that go through this helper are fixed in project mode and keep their editable or other
  // own type on the format sheet.
  auto inProject = [project](int type) { return project ? type : kKeep; };
  if (r == 4 || c == 16 || c == 64 || c == 2048) return make(1, project || c == 128 ? kStatic : kKeep);
  if (c == 32) return make(1, kKeep);
  if (c == 128) {
    if (r == 1) return make(13, inProject(kStatic));
    if (r == 8) return make(15, kKeep);
    return make(11, inProject(kStatic));
  }
  if (c == 256 || c == 1024) return make(r == 1 ? 14 : r == 8 ? 16 : 12, kKeep);
  if (c == PhaseID || c == BatchID) {
    m_cellFormat = GetBatchColumnCellFormat(c == PhaseID, r);
    return &m_cellFormat;
  }
  if (r == 1) {
    if (c == 2) return make(4, inProject(kFixed));
    return make(c == 4 ? 6 : c == 512 ? 9 : 2, inProject(kStatic));
  }
  if (r == 8) return make(c == 2 ? 5 : c == 4 ? 7 : c == 512 ? 10 : 3, kKeep);
  // A missing value is shown as an empty cell.
  if (m_sheet->GetCellText(row, col).IsEmpty()) return make(0, inProject(kFixed));
  if (c == 4 || c == 512) return make(8, inProject(kStatic));
  return make(24, inProject(kFixed));
}

// ---- structure ----

// While the worksheet takes the size of the sheet only the worksheet
// changes: the sheet already has the size.
void DatasetListInterface::AddColumn(int first, int count) {
  if (m_resizing) return OzmiraListInterface::AddColumn(first, count);
  UndoStep step(*this);
  ResetOff();
  // The sheet grows before the worksheet does, so when the base class makes the new columns
  // visible their cells already exist in the sheet.
  m_sheet->InsertColumns(first, count);
  OzmiraListInterface::AddColumn(first, count);
  ResetOn();
}

void DatasetListInterface::AddRow(int first, int count) {
  if (m_resizing) return OzmiraListInterface::AddRow(first, count);
  UndoStep step(*this);
  ResetOff();
  m_sheet->InsertRows(first, count);
  OzmiraListInterface::AddRow(first, count);
  ResetOn();
}

void DatasetListInterface::DeleteColumn(int first, int count) {
  if (m_resizing) return OzmiraListInterface::DeleteColumn(first, count);
  UndoStep step(*this);
  // One column is kept: asked to delete 5 of 5 columns, the count becomes 4, and with a single
  // column it becomes 0 and nothing is done.
  if (count >= m_sheet->ColumnCount()) count = m_sheet->ColumnCount() - 1;
  if (count <= 0) return;
  ResetOff();
  if (first <= static_cast<int>(m_sheet->mColumnTypes.size())) {
    // The kind vector can be shorter than the sheet, so the cut is clipped to it. With 5 kinds,
    // deleting 4 columns from column 3 on gives a last of 5 and removes kinds 3, 4 and 5.
    const int last = std::min<int>(first + count - 1, static_cast<int>(m_sheet->mColumnTypes.size()));
    m_sheet->mColumnTypes.erase(m_sheet->mColumnTypes.begin() + (first - 1), m_sheet->mColumnTypes.begin() + last);
  }
  // The sheet keeps its column types only when they are in step; they were
  // cut above, so only the cells go here.
  const std::vector<int> types = m_sheet->mColumnTypes;
  m_sheet->mColumnTypes.clear();
  m_sheet->DeleteColumns(first, count);
  m_sheet->mColumnTypes = types;
  OzmiraListInterface::DeleteColumn(first, count);
  // The column is noted as edited even though it is gone: Store looks up its former label in the
  // project to find the models that use it.
  m_editedIdColumns.insert(first);
  ResetOn();
}

void DatasetListInterface::DeleteRow(int first, int count) {
  if (m_resizing) return OzmiraListInterface::DeleteRow(first, count);
  UndoStep step(*this);
  if (count >= m_sheet->RowCount()) count = m_sheet->RowCount() - 1;
  if (count <= 0) return;
  ResetOff();
  if (first <= static_cast<int>(m_sheet->mRowTypes.size())) {
    const int last = std::min<int>(first + count - 1, static_cast<int>(m_sheet->mRowTypes.size()));
    m_sheet->mRowTypes.erase(m_sheet->mRowTypes.begin() + (first - 1), m_sheet->mRowTypes.begin() + last);
  }
  // As for columns, the kinds are already cut, so they are set aside while the sheet deletes its
  // cells and put back afterwards; otherwise they could be cut twice.
  const std::vector<int> types = m_sheet->mRowTypes;
  m_sheet->mRowTypes.clear();
  m_sheet->DeleteRows(first, count);
  m_sheet->mRowTypes = types;
  OzmiraListInterface::DeleteRow(first, count);
  ResetOn();
}

bool DatasetListInterface::CanClose() {
  if (!IsModified()) return true;
  const int answer = OvMessageBox(nullptr, "The dataset has been changed. Do you want to save the changes?", nullptr,
                                  MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDCANCEL) return false;
  if (answer == IDNO) {
    // "No" clears the flags alone and leaves the cells as they are; with the flags down the list
    // may close without anything being stored.
    m_modified = m_obsIdsModified = m_varIdsModified = false;
    return true;
  }
  // The format sheet's edits are the sheet itself, which the page that owns
  // the list reads. The project's edits are stored; when the user stopped
  // the store the list stays open rather than lose them.
  if (!m_projectMode) return true;
  Store();
  return !IsModified();
}

void DatasetListInterface::EmitDatasetEdited() { ApplicationSignals::Instance().DatasetEdited(); }

// ---- settings ----

void DatasetListInterface::WriteSettings(ConfigurationSection& section) {
  section.WriteBool("ConnectedProject", GetProjectSource());
  OzmiraListInterface::WriteSettings(section);
}

void DatasetListInterface::ReadSettings(ConfigurationSection& section) {
  bool raw = GetProjectSource();
  // The base class version records the source without the refill that this class's own setter
  // would start while settings are still being read.
  if (section.ReadBool("ConnectedProject", raw)) OzmiraListInterface::SetProjectSource(raw);
}

void DatasetListInterface::AddObservationIdColumn(const char* name) {
  UndoStep step(*this);
  // The new column goes directly behind the present identifier columns, so that they stay together
  // in front and the offsets to the variables remain valid.
  const int at = IdColumnCount() + 1;
  ResetOff();
  AddColumn(at, 1);
  // The inserted column may or may not have received a kind, depending on whether the kind vector
  // reached that far. In the first case the entry is overwritten, in the second the vector is
  // lengthened with this kind.
  if (static_cast<int>(m_sheet->mColumnTypes.size()) >= at) m_sheet->mColumnTypes[at - 1] = SecondaryObsID;
  else m_sheet->mColumnTypes.resize(static_cast<std::size_t>(at), SecondaryObsID);
  m_sheet->SetCellText(at, 1, name);
  m_obsIdsModified = m_modified = true;
  ResetWorksheetWindow();
  ResetOn();
  EmitDatasetEdited();
}

void DatasetListInterface::AddVariableIdRow(const char* name) {
  UndoStep step(*this);
  const int at = IdRowCount() + 1;
  ResetOff();
  AddRow(at, 1);
  if (static_cast<int>(m_sheet->mRowTypes.size()) >= at) m_sheet->mRowTypes[at - 1] = SecondaryVarID;
  else m_sheet->mRowTypes.resize(static_cast<std::size_t>(at), SecondaryVarID);
  // The label goes into column 1, where UpdateValue and Store expect the names of the secondary
  // variable identifiers.
  m_sheet->SetCellText(1, at, name);
  m_varIdsModified = m_modified = true;
  ResetWorksheetWindow();
  ResetOn();
  EmitDatasetEdited();
}

void DatasetListInterface::AddNewVariable(const char* name, int afterColumn) {
  UndoStep step(*this);
  const CString wanted(name != nullptr ? name : "");
  for (int c = 1; c <= m_sheet->ColumnCount(); ++c) {
    const int kind = m_sheet->GetColumnType(c);
    // Only secondary identifier columns and variable columns take part in the comparison of names.
    // On a clash the user is told and the sheet stays as it was.
    const bool named = (kind & (static_cast<int>(SecondaryObsID) | static_cast<int>(AllVariableColumnsMask))) != 0;
    if (named && m_sheet->GetStringValue(c, 1).CompareNoCase(wanted) == 0) {
      CString message;
      message.Format("An observation name column or a variable with the name '%s' already exists in the dataset.",
                     static_cast<const char*>(wanted));
      OvMessageBox(nullptr, message, nullptr, MB_OK | MB_ICONINFORMATION);
      return;
    }
  }
  bool hasNew = false;
  for (int kind : m_sheet->mColumnTypes) hasNew = hasNew || kind == AddedVariable;
  // The first new variable goes behind the given column but not in among the identifiers: with 2
  // identifier columns, 5 gives place 6 and 0 gives place 3. Once the sheet has a new variable,
  // further ones go to the end, so with 10 columns the next is column 11.
  const int at = hasNew ? m_sheet->ColumnCount() + 1 : std::max(afterColumn, IdColumnCount()) + 1;
  ResetOff();
  AddColumn(at, 1);
  if (static_cast<int>(m_sheet->mColumnTypes.size()) < at) m_sheet->mColumnTypes.resize(static_cast<std::size_t>(at), 1);
  m_sheet->mColumnTypes[at - 1] = AddedVariable;
  m_sheet->SetCellText(at, 1, wanted);
  m_modified = true;
  PlaceActiveCell(at, 1);
  ResetWorksheetWindow();
  ResetOn();
  EmitDatasetEdited();
}

int DatasetListInterface::GetDefaultVariableColumn() const { return m_sheet->ColumnCount(); }

// ---- items ----

int DatasetListInterface::ColumnOfVariable(int number) {
  OzmiraProject* project = GetCurrentProject(GetProjectSource());
  std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
  if (!model) return -1;
  // The model numbers its variables through both lists, the second following the first. With {3,
  // 5} and {1}, number 3 is dataset variable 1, which behind 2 identifier columns is sheet column
  // 3.
  std::vector<int> xs = model->GetXTermNames(0, true);
  const std::vector<int> ys = model->GetXTermNames(0, false);
  xs.insert(xs.end(), ys.begin(), ys.end());
  if (number < 1 || number > static_cast<int>(xs.size())) return -1;
  return IdColumnCount() + xs[static_cast<std::size_t>(number - 1)];
}

int DatasetListInterface::RowOfObservation(int number) {
  OzmiraProject* project = GetCurrentProject(GetProjectSource());
  std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
  if (!model) return -1;
  // The model may use some of the observations only, so its number is first turned into the
  // dataset's and then moved down by the name rows; -1 tells that there is no such row.
  const int o = model->ModelToDatasetObservation(number, 0);
  return o > 0 ? IdRowCount() + o : -1;
}

bool DatasetListInterface::IsObservationRow(int row) {
  if (row < 1 || row > m_sheet->RowCount()) return false;
  const int kind = row <= static_cast<int>(m_sheet->mRowTypes.size()) ? m_sheet->GetRowType(row) : kRowBeyond;
  // A row that is not a name row is an observation row, including one the model leaves out, since
  // the list shows the whole dataset.
  return kind != PrimaryVarID && kind != SecondaryVarID;
}

bool DatasetListInterface::IsVariableColumn(int column) {
  if (column < 1 || column > m_sheet->ColumnCount()) return false;
  const int kind =
      column <= static_cast<int>(m_sheet->mColumnTypes.size()) ? m_sheet->GetColumnType(column) : kColumnBeyond;
  return kind == 1 || kind == 2 || kind == 4 || kind == 16 || kind == 512;
}

int DatasetListInterface::ObservationOfRow(int position) {
  OzmiraProject* project = GetCurrentProject(GetProjectSource());
  std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
  if (!model) return -1;
  // The way back from RowOfObservation: the name rows are taken off first, then the dataset's
  // number is turned into the model's.
  return model->DatasetToModelObservation(position - IdRowCount());
}

std::vector<int> DatasetListInterface::ColumnsOfVariable(int position) {
  OzmiraProject* project = GetCurrentProject(GetProjectSource());
  std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
  if (!model) return {};
  const int term = model->FindXTerm(position - IdColumnCount());
  if (term < 1) return {};
  return {term};
}

void DatasetListInterface::SyncMarks(bool toStore) {
  if (!m_projectMode) return;
  if (toStore) {
    OzmiraListInterface::SyncMarks(true);
    return;
  }
  OzmiraProject* project = GetCurrentProject(GetProjectSource());
  if (project == nullptr) return;
  // The list shows the dataset: the marks in dataset numbering, whichever
  // observations and variables the model uses.
  SelectedItems& store = project->GetMarkedItems();
  // Both sets are copied before the list's own marks are cleared, so the loops below still walk
  // the project's marks if the clearing should reach the store.
  const SelectedItems::Marks observations = store.PrimaryDatasetMarks[0];
  const SelectedItems::Marks variables = store.MarkedDatasetVariables;
  const int s = IdColumnCount(), w = IdRowCount();
  ResetOff();
  SetDefaultMarked(false);
  int firstRow = -1, firstColumn = -1;
  for (int o : observations) {
    // Marks outside the present list are passed over. The sum is compared with the row count
    // because the name rows push the observations down: with 2 name rows and 12 rows, observation
    // 10 is the last one accepted.
    if (o < 1 || o + w > GetRows()) continue;
    SetRowMarked(o + w, true);
    if (firstRow < 0 || o + w < firstRow) firstRow = o + w;
  }
  for (int v : variables) {
    if (v < 1 || v + s > GetCols()) continue;
    SetColumnMarked(v + s, true);
    if (firstColumn < 0 || v + s < firstColumn) firstColumn = v + s;
  }
  ResetOn();
  // The list scrolls to the topmost and leftmost mark. In a direction without a mark it stays at
  // the active cell, so marking observations alone does not move the columns.
  if (firstRow > 0 || firstColumn > 0) {
    CPoint cell(1, 1);
    GetActiveCell(&cell);
    // A window without an active cell yet keeps the sheet's first.
    MakeVisible(firstColumn > 0 ? firstColumn : std::max<int>(cell.x, 1),
                firstRow > 0 ? firstRow : std::max<int>(cell.y, 1));
  }
}

// The caller owns the series returned. Null comes back in format mode, when the selection holds no
// data lines, and when the user gives up the choice between observations and variables.
OzDataSeries* DatasetListInterface::CreateDataSeries(bool fromSelection) {
  if (!m_projectMode) return nullptr;
  const int s = IdColumnCount(), w = IdRowCount();
  auto request = [this](const char* name) {
    OzProjectData* data = OzProjectDataRegistry::Instance().Create(name);
    if (data != nullptr) data->mbConnectedProject = GetProjectSource();
    return data;
  };
  auto series = std::make_unique<OzDataSeries>(OzDataSeries::List, nullptr);
  series->SetXAxisSeries(0, request("Num"));
  std::set<int> rows, columns;
  GetSelectedRowsAndColumns(rows, columns, *this);
  if (fromSelection && (!rows.empty() || !columns.empty())) {
    // When columns and rows are both selected, the columns decide. Each selected variable becomes
    // a series of its own: with 2 identifier columns, sheet columns 4 and 5 give the dataset
    // variables 2 and 3, and an identifier column gives none.
    if (!columns.empty()) {
      for (int c : columns)
        if (c - s > 0)
          if (OzProjectData* data = request("VarDS")) {
            data->mIndexes1 = {c - s};
            series->AddSeries(data, 0);
          }
    } else {
      for (int r : rows)
        if (r - w > 0)
          if (OzProjectData* data = request("ObsDS")) {
            data->mIndexes1 = {r - w};
            data->miPredictionSet = 1;
            series->AddSeries(data, 0);
          }
    }
    return series->GetSeriesCount(0) > 0 ? series.release() : nullptr;
  }
  bool observations = false;
  if (!ChooseObservationSeries(*this, observations)) return nullptr;
  // Without a selection the choice gives a single series that carries the numbers of all matching
  // lines, unlike the selection above, which gives one series per line.
  OzProjectData* data = request(observations ? "ObsDS" : "VarDS");
  if (data == nullptr) return nullptr;
  data->miPredictionSet = 1;
  if (observations) {
    for (int r = w + 1; r <= m_sheet->RowCount(); ++r)
      if (IsObservationRow(r)) data->mIndexes1.push_back(r - w);
  } else {
    for (int c = s + 1; c <= m_sheet->ColumnCount(); ++c)
      if (IsVariableColumn(c)) data->mIndexes1.push_back(c - s);
  }
  series->AddSeries(data, 0);
  return series.release();
}

// ---- commands ----

void DatasetListInterface::SetColumnKind(int kind) {
  UndoStep step(*this);
  // Gives the kind to the columns of all selected regions. A region that spans whole rows reaches
  // over every column, which is why OnUpdateColumnCommand turns the commands off for it.
  for (int n = 1; n <= SizeSelectionRegions(); ++n) {
    DatasetRegion region;
    if (!ReadDatasetRegion(*this, n, region)) continue;
    for (int c = region.c1; c <= region.c2; ++c) {
      // The kind vector is lengthened when a selected column lies behind its end; the columns in
      // between get kind 1.
      if (c > static_cast<int>(m_sheet->mColumnTypes.size())) m_sheet->mColumnTypes.resize(static_cast<std::size_t>(c), 1);
      m_sheet->mColumnTypes[static_cast<std::size_t>(c - 1)] = kind;
    }
  }
  // A kind set by hand counts as formatting, so the next paste or auto format no longer cuts the
  // sheet down to its filled cells.
  m_unformatted = false;
  m_modified = true;
  if (kind == SecondaryObsID) m_obsIdsModified = true;
  RefreshFormat();
}

void DatasetListInterface::SetRowKind(int kind) {
  UndoStep step(*this);
  for (int n = 1; n <= SizeSelectionRegions(); ++n) {
    DatasetRegion region;
    if (!ReadDatasetRegion(*this, n, region)) continue;
    for (int r = region.r1; r <= region.r2; ++r) {
      // The same for rows, where the rows between the old end and the selected one get kind 2.
      if (r > static_cast<int>(m_sheet->mRowTypes.size())) m_sheet->mRowTypes.resize(static_cast<std::size_t>(r), 2);
      m_sheet->mRowTypes[static_cast<std::size_t>(r - 1)] = kind;
    }
  }
  m_unformatted = false;
  m_modified = true;
  if (kind == SecondaryVarID) m_varIdsModified = true;
  RefreshFormat();
}

void DatasetListInterface::OnPrimaryVariableNames() {
  // This outer step joins the removal of the old primary row and the setting of the new one, so a
  // single undo brings back both.
  UndoStep step(*this);
  // Only one row holds the primary names.
  for (int& kind : m_sheet->mRowTypes)
    if (kind == PrimaryVarID) kind = ExcludedRow;
  SetRowKind(PrimaryVarID);
}

void DatasetListInterface::SetIdentifierColumn(int kind) {
  UndoStep step(*this);
  // A project tells its batches by the first column of the kind, so a
  // second one would be ignored without a word.
  for (int& type : m_sheet->mColumnTypes)
    if (type == kind) type = SecondaryObsID;
  // Set here because SetColumnKind raises this flag for SecondaryObsID alone, whereas batch and
  // phase columns are identifiers too.
  m_obsIdsModified = true;
  SetColumnKind(kind);
}

void DatasetListInterface::OnUpdateIdentifierColumn(CCmdUI* cmd) {
  DatasetRegion region;
  // The kind may belong to one column only, so the command needs exactly one region of exactly one
  // column. A selection of whole rows is refused even in a sheet that has a single column.
  EnableCommand(cmd, ReadDatasetRegion(*this, 1, region) && !region.wholeRows && region.c1 == region.c2 &&
                         region.c1 >= 1 && SizeSelectionRegions() == 1);
}

void DatasetListInterface::OnUpdateColumnCommand(CCmdUI* cmd) {
  DatasetRegion region;
  // The test refuses whole rows and nothing else, so the command also stays enabled when there is
  // no selection; SetColumnKind then finds no region to change.
  EnableCommand(cmd, !(ReadDatasetRegion(*this, 1, region) && region.wholeRows));
}

void DatasetListInterface::OnUpdateRowCommand(CCmdUI* cmd) {
  DatasetRegion region;
  EnableCommand(cmd, !(ReadDatasetRegion(*this, 1, region) && region.wholeColumns));
}

void DatasetListInterface::OnUpdatePrimaryVariableNames(CCmdUI* cmd) {
  DatasetRegion region;
  EnableCommand(cmd, ReadDatasetRegion(*this, 1, region) && region.r1 == region.r2 && region.r1 >= 1);
}

void DatasetListInterface::RefreshFormat() {
  ResetOff();
  // Columns and rows without a kind get the plain data kinds; present kinds are kept. The bounds
  // are the worksheet's, so after a change of the sheet's size ResizeWorksheetToSheet must run
  // first.
  if (static_cast<int>(m_sheet->mColumnTypes.size()) < GetCols())
    m_sheet->mColumnTypes.resize(static_cast<std::size_t>(GetCols()), ContinuousX);
  if (static_cast<int>(m_sheet->mRowTypes.size()) < GetRows())
    m_sheet->mRowTypes.resize(static_cast<std::size_t>(GetRows()), DataRow);
  ResetWorksheetWindow();
  ResetOn();
}

void DatasetListInterface::OnClearFormatting() {
  UndoStep step(*this);
  // The kinds are replaced over the whole sheet, name rows and identifier columns included, so the
  // identifier counts follow the new kinds. The cells themselves are not touched.
  m_sheet->mRowTypes.assign(static_cast<std::size_t>(m_sheet->RowCount()), DataRow);
  m_sheet->mColumnTypes.assign(static_cast<std::size_t>(m_sheet->ColumnCount()), ContinuousX);
  RefreshFormat();
}

void DatasetListInterface::DetectLayout() {
  OzmiraDoc* document = GetCurrentDocument(false);
  if (document != nullptr) {
    DetectSpreadsheetLayout(*m_sheet, document->GetTemplateConfiguration(), nullptr, nullptr, false, false);
  } else {
    // Without an open document the detection runs on a default configuration, so the layout is
    // still found, just without the document's own settings.
    const TemplateConfiguration plain;
    DetectSpreadsheetLayout(*m_sheet, plain, nullptr, nullptr, false, false);
  }
}

void DatasetListInterface::OnAutoFormat() {
  // A sheet that was never formatted still has its blank margin of the initial 20 by 50 cells, so
  // it is cut to what was typed before its layout is found. A formatted sheet keeps its size.
  if (m_unformatted) return FormatTypedSheet();
  UndoStep step(*this);
  DetectLayout();
  RefreshFormat();
}

void DatasetListInterface::FormatTypedSheet() {
  if (m_projectMode || !m_unformatted) return;
  bool typed = false;
  // The search stops at the first column that holds something. A sheet with nothing in it is left
  // alone, as there would be no block to cut it to.
  for (int c = 1; c <= GetCols() && !typed; ++c) typed = !IsBlankColumn(c, -1, -1);
  if (!typed) return;
  UndoStep step(*this);
  // As for a block pasted into the empty sheet: the sheet is cut to what
  // was typed and its names and kinds are found from the cells.
  ResetOff();
  FormatFirstBlock();
  m_modified = true;
  ResetWorksheetWindow();
  ResetOn();
}

void DatasetListInterface::OnTranspose() {
  UndoStep step(*this);
  ResetOff();
  // The cells live in the sheet, so the transposed sheet is all there is
  // to show.
  m_sheet->Transpose();
  // The number of columns and rows has changed places, so the worksheet is resized first; the
  // layout is then detected anew, because names that stood in a row now stand in a column.
  ResizeWorksheetToSheet();
  DetectLayout();
  ResetOn();
  RefreshFormat();
}

std::vector<int> DatasetListInterface::SelectedLines(bool rows) const {
  // Sorted and each once: deleting from the last up keeps every number
  // valid, whatever order the regions were selected in.
  std::set<int> lines;
  for (int n = 1; n <= SizeSelectionRegions(); ++n) {
    DatasetRegion region;
    if (!ReadDatasetRegion(*this, n, region)) continue;
    const int first = rows ? region.r1 : region.c1, last = rows ? region.r2 : region.c2;
    for (int k = std::max(first, 1); k <= last; ++k) lines.insert(k);
  }
  return std::vector<int>(lines.begin(), lines.end());
}

void DatasetListInterface::DeleteSelectedLines(bool rows) {
  UndoStep step(*this);
  const char* question = rows ? "Are you sure you want to delete the selected rows?"
                              : "Are you sure you want to delete the selected columns?";
  std::vector<int> lines = SelectedLines(rows);
  if (lines.empty()) return;
  // The selection was read before the question, so nothing that happens to it while the message is
  // open can change what is deleted.
  if (OvMessageBox(nullptr, question, nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  const int total = rows ? GetRows() : GetCols();
  // When everything is selected the highest line is spared, since the sheet must keep one: of 10
  // selected rows, 9 down to 1 are deleted and row 10 stays.
  if (static_cast<int>(lines.size()) >= total) lines.pop_back();
  ResetOff();
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    if (rows) DeleteRow(*it, 1);
    else DeleteColumn(*it, 1);
  }
  ResetWorksheetWindow();
  ResetOn();
  m_modified = true;
}

// The first block of data in the empty sheet, pasted or typed: the sheet
// is cut to it and its names and kinds are found from its cells.
void DatasetListInterface::FormatFirstBlock() {
  m_unformatted = false;
  // The blank lines go first, while the kinds are still in place. Then the kinds are emptied so
  // that the detection does not build on those of the blank sheet, and RefreshFormat gives the
  // plain data kinds to whatever the detection left open. Both callers hold an undo step open, so
  // the paste or typing command and this cut are undone together.
  DeleteBlankColumns();
  DeleteBlankRows();
  m_sheet->mColumnTypes.clear();
  m_sheet->mRowTypes.clear();
  DetectLayout();
  RefreshFormat();
}

void DatasetListInterface::OnDeleteRows() { DeleteSelectedLines(true); }
void DatasetListInterface::OnDeleteColumns() { DeleteSelectedLines(false); }

void DatasetListInterface::OnEditPasteList() {
  UndoStep step(*this);
  WorksheetWindowLink* window = GetWindowLink();
  if (window == nullptr) return;
  ResetOff();
  // Cell changes and added lines that come back to this list during the paste open steps inside
  // the one above, so the whole paste is one undo step.
  window->EditPaste();
  if (m_unformatted) FormatFirstBlock();
  m_modified = true;
  ResetWorksheetWindow();
  ResetOn();
}

void DatasetListInterface::OnUpdateEditPasteList(CCmdUI* cmd) {
  WorksheetWindowLink* window = GetWindowLink();
  // Pasting is offered on the format sheet alone, and there only when the window says that it can
  // paste.
  EnableCommand(cmd, window != nullptr && !m_projectMode && window->EditPasteEnable());
}

void DatasetListInterface::OnEditCopyList() {
  if (WorksheetWindowLink* window = GetWindowLink()) window->EditCopy();
}

void DatasetListInterface::OnUpdateAlwaysEnabled(CCmdUI* cmd) { EnableCommand(cmd, true); }

void DatasetListInterface::OnEditCutList() {
  UndoStep step(*this);
  WorksheetWindowLink* window = GetWindowLink();
  if (window == nullptr) return;
  // Cut copies in both modes, but clears the cells on the format sheet only; in project mode it
  // does the same as Copy.
  window->EditCopy();
  if (m_projectMode) return;
  ResetOff();
  window->EditClear();
  ResetOn();
}

void DatasetListInterface::OnUpdateEditCutList(CCmdUI* cmd) { EnableCommand(cmd, GetWindowLink() != nullptr); }

void DatasetListInterface::OnEditClear() {
  UndoStep step(*this);
  WorksheetWindowLink* window = GetWindowLink();
  DatasetRegion region;
  if (window == nullptr || !ReadDatasetRegion(*this, 1, region)) return;
  if (!m_projectMode) {
    ResetOff();
    window->EditClear();
    ResetOn();
    return;
  }
  const int s = IdColumnCount(), w = IdRowCount();
  // In project mode the place of the selection decides what is cleared: whole identifier columns,
  // cell values, or secondary name rows. Just the first region is looked at.
  if (!region.wholeRows && region.c2 <= s) {
    // Secondary identifier columns go; the primary one never does.
    const int first = std::max(region.c1, 2);
    // With columns 1 to 3 selected and 3 identifier columns, the deletion starts at 2 and takes 2
    // columns. With column 1 alone the end lies before the start and nothing happens.
    if (region.c2 >= first) {
      ResetOff();
      DeleteColumn(first, region.c2 - first + 1);
      ResetWorksheetWindow();
      ResetOn();
      m_obsIdsModified = m_modified = true;
      EmitDatasetEdited();
    }
    return;
  }
  if (region.wholeColumns || region.r2 > w) {
    // The worksheet skips the fixed cells, which are not stored back.
    ResetOff();
    window->EditClear();
    ResetOn();
    return;
  }
  const int first = std::max(region.r1, 2);
  // Reached when the selection lies within the name rows. Row 1 is spared as the primary name row,
  // so rows 1 to 2 delete row 2 and row 1 alone deletes nothing.
  if (region.r2 >= first) {
    ResetOff();
    DeleteRow(first, region.r2 - first + 1);
    ResetWorksheetWindow();
    ResetOn();
    m_varIdsModified = m_modified = true;
    EmitDatasetEdited();
  }
}

void DatasetListInterface::OnUpdateEditClear(CCmdUI* cmd) {
  DatasetRegion region;
  if (GetWindowLink() == nullptr || !ReadDatasetRegion(*this, 1, region)) return EnableCommand(cmd, false);
  if (!m_projectMode) return EnableCommand(cmd, true);
  const int s = IdColumnCount(), w = IdRowCount();
  // The selection must touch a secondary name row: with 2 name rows, rows 2 to 5 pass, while row 1
  // alone and rows 3 to 5 fail.
  const bool rowTest = region.r2 > 1 && region.r1 <= w;
  bool on = false;
  // The columns are tested in the same way. With 2 identifier columns, columns 2 to 4 turn the
  // command on; column 1 alone and column 5 turn it off. When the whole sheet is selected, either
  // test is enough.
  if (!region.wholeRows) on = region.c2 > 1 && region.c1 <= s;
  else if (!region.wholeColumns) on = rowTest;
  else on = region.c1 <= s || rowTest;
  EnableCommand(cmd, on);
}

void DatasetListInterface::RemoveEmptyRowsAndColumns() {
  UndoStep step(*this);
  ResetOff();
  std::vector<int> rows;
  // The rows are walked from the last to the first, so the list is in falling order and each
  // deletion leaves the numbers still to come valid.
  for (int r = m_sheet->RowCount(); r >= 1; --r) {
    bool allMissing = true;
    for (int c = 1; c <= m_sheet->ColumnCount() && allMissing; ++c) allMissing = m_sheet->IsMissingValue(c, r);
    if (allMissing) rows.push_back(r);
  }
  // If all rows are empty, the last one collected is row 1; it is taken off the list so that the
  // sheet keeps a row. The columns below get the same treatment.
  if (!rows.empty() && static_cast<int>(rows.size()) >= m_sheet->RowCount()) rows.pop_back();
  for (int r : rows) DeleteRow(r, 1);

  std::vector<int> columns;
  for (int c = m_sheet->ColumnCount(); c >= 1; --c) {
    bool kept = false;
    for (int r = 1; r <= m_sheet->RowCount(); ++r) {
      if (m_sheet->IsMissingValue(c, r)) {
        // A value that happens to be -99 stays a value.
        m_sheet->SetCellValue(c, r, -99.0001f);
        kept = true;
        continue;
      }
      const CString text = m_sheet->GetStringValue(c, r);
      // A text in the "not available" wording, in whatever case, counts as empty here, so a column
      // that holds nothing but blanks and that wording is removed.
      if (!text.IsEmpty() && text.CompareNoCase(m_notAvailableText) != 0) kept = true;
    }
    if (!kept) columns.push_back(c);
  }
  if (!columns.empty() && static_cast<int>(columns.size()) >= m_sheet->ColumnCount()) columns.pop_back();
  for (int c : columns) DeleteColumn(c, 1);
  ResetWorksheetWindow();
  ResetOn();
}

// ---- storing into the project ----

void DatasetListInterface::Store() {
  // Writes the edits back in a fixed order: questions, deletion of dependent models, observation
  // identifiers, variable identifiers, new variables, saving, and the rebuild of the active model.
  // An early return leaves the modified flags up, by which CanClose sees that the edits are still
  // unsaved.
  if (!m_projectMode) return;
  OzmiraProject* project = GetCurrentProject(GetProjectSource());
  NCProject* nc = project != nullptr ? project->GetProject() : nullptr;
  NCDataSet* dataSet = project != nullptr ? project->GetPrimaryDataSet() : nullptr;
  if (nc == nullptr || dataSet == nullptr || dataSet->GetObsIDs() == nullptr || dataSet->GetVarIDs() == nullptr) return;
  NCObservations* observations = nc->GetObservations();
  NCVariables* variables = nc->GetVariables();
  if (observations == nullptr || variables == nullptr) return;
  const int s = IdColumnCount(), w = IdRowCount();
  std::shared_ptr<OzmiraModel> model = project->GetActiveModel();
  // Read before anything is stored, because afterwards the labels and the models may no longer be
  // those the questions are about.
  const CString objectiveId = model ? ObjectiveColumnOf(*model) : CString();
  bool regenerate = false;

  // Every question is asked before anything is stored, so that a "No"
  // leaves the project as it was.
  std::vector<int> modelsToDelete;
  if (m_obsIdsModified) {
    const std::vector<CString> labels = project->GetObservationIDLabels();
    std::vector<CString> modelNames, idNames;
    for (int column : m_editedIdColumns) {
      // The labels come from the project and thus from before the edit. A column beyond them was
      // added in this list, has no former name in the project, and needs no question.
      if (column < 1 || column > static_cast<int>(labels.size()) || labels[column - 1].IsEmpty()) continue;
      const CString& name = labels[column - 1];
      if (!objectiveId.IsEmpty() && name.CompareNoCase(objectiveId) == 0) {
        bool present = false;
        // The objective's column may have been edited or removed altogether. If its label is no
        // longer in row 1 of any identifier column, the store is refused; if it is still there,
        // the user is asked about the rebuild.
        for (int c = 1; c <= s; ++c) present = present || m_sheet->GetStringValue(c, 1).CompareNoCase(name) == 0;
        if (!present) {
          RefuseDeletingObjectiveColumn(name);
          return;
        }
        if (OvMessageBox(nullptr,
                         "You are about to save changes in a column that is used to generate groups. This will "
                         "re-generate your model. \nDo you want to continue?",
                         nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES)
          return;
        // The active model is built again from the new groups; it is not
        // deleted with the others.
        regenerate = true;
        continue;
      }
      // A column is named in the message only if it adds a model not listed yet, so two edited
      // columns used by the same model show up as the first column and that model.
      if (AddModelsUsingColumn(*project, name, modelsToDelete, modelNames)) idNames.push_back(name);
    }
    if (!modelsToDelete.empty()) {
      CString message;
      message.Format("You are about to change values in column %s. This will delete the following model %s. \nDo you "
                     "want to continue?",
                     static_cast<const char*>(OvString::JoinWithAnd(idNames)), static_cast<const char*>(OvString::JoinWithAnd(modelNames)));
      if (OvMessageBox(nullptr, message, nullptr, MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES) return;
    }
  }
  // Models go only after all questions have been answered with "Yes".
  for (int number : modelsToDelete) project->DeleteModel(number);

  // The observation numbers are copied, so the loops below do not depend on the dataset's own
  // vector while the dataset is being changed.
  const NCIntegralVector<unsigned long, 0> obsIds = *dataSet->GetObsIDs();
  const int n = obsIds.Size();
  if (m_obsIdsModified) {
    // The project's identifier kinds follow the sheet's identifier columns.
    while (observations->GetNumVarObsIDs() < s)
      nc->AddSecondaryObservationID(m_sheet->GetStringValue(observations->GetNumVarObsIDs() + 1, 1));
    // Surplus identifier kinds are taken from the end and the rest is then rewritten from the
    // sheet. If the project has A, B, C, D and B was deleted, D is removed first; the second kind
    // is then labelled C and the third D, and the observations' texts follow. The first kind stays
    // in any case.
    while (observations->GetNumVarObsIDs() > std::max(s, 1))
      nc->RemoveSecondaryObservationID(observations->GetIDLabel(observations->GetNumVarObsIDs(), false));
    for (int k = 2; k <= s; ++k) observations->SetIDLabel(k, m_sheet->GetStringValue(k, 1));
    for (int i = 1; i <= n && w + i <= m_sheet->RowCount(); ++i) {
      VarObsInfo* info = (*observations)[obsIds[i]];
      if (info == nullptr) continue;
      for (int k = 2; k <= s; ++k) info->SetUserID(m_sheet->GetStringValue(k, w + i), k, observations);
    }
    // Runs after all texts are set, since whether an identifier is numerical can only be judged
    // from its new values.
    for (int k = 2; k <= s; ++k) observations->UpdateIDNumericalState(k);
    observations->SetIsDirty(true);
    project->ResetObservationCaches();
    project->ResetIDLabelCaches();
  }

  // Sheet columns of the dataset's variables, in dataset order; new
  // columns are not yet variables of the dataset.
  std::vector<int> variableColumns;
  // With 2 identifier columns, a variable in column 3, a new one in column 4 and a variable in
  // column 5, the list is {3, 5}; the dataset's second variable thus takes its names from column 5
  // and not from column 4.
  for (int c = s + 1; c <= m_sheet->ColumnCount(); ++c)
    if (m_sheet->GetColumnType(c) != AddedVariable) variableColumns.push_back(c);
  const NCIntegralVector<unsigned long, 0> varIds = *dataSet->GetVarIDs();
  if (m_varIdsModified) {
    while (variables->GetNumVarObsIDs() < w)
      nc->AddSecondaryVariableID(m_sheet->GetStringValue(1, variables->GetNumVarObsIDs() + 1));
    while (variables->GetNumVarObsIDs() > std::max(w, 1))
      variables->RemoveSecondaryID(variables->GetIDLabel(variables->GetNumVarObsIDs(), false));
    for (int r = 2; r <= w; ++r) variables->SetIDLabel(r, m_sheet->GetStringValue(1, r));
    // The bounds are those of both lists, so names are written only where the dataset and the
    // sheet each have the variable. Rows start at 2, which leaves the primary name as it is.
    for (int j = 1; j <= varIds.Size() && j <= static_cast<int>(variableColumns.size()); ++j) {
      VarObsInfo* info = (*variables)[varIds[j]];
      if (info == nullptr) continue;
      for (int r = 2; r <= w; ++r) info->SetUserID(m_sheet->GetStringValue(variableColumns[j - 1], r), r, variables);
    }
    variables->SetIsDirty(true);
    project->ResetIDLabelCaches();
  }

  // New variables, from the left, at their places among the variables.
  int position = 0;
  bool added = false;
  for (int c = s + 1; c <= m_sheet->ColumnCount(); ++c) {
    // Counts old and new columns alike. As the columns are taken from the left, the new ones
    // before this one are already in the dataset, and the count is the final place: behind 2
    // identifier columns, a new variable in column 4 goes to place 2.
    ++position;
    if (m_sheet->GetColumnType(c) != AddedVariable) continue;
    std::vector<CString> texts;
    for (int r = 1; r <= std::max(w, 1); ++r) texts.push_back(m_sheet->GetStringValue(c, r));
    // The variable gets one name for each identifier kind the project has; those the sheet does
    // not supply are left empty.
    for (int r = static_cast<int>(texts.size()) + 1; r <= variables->GetNumVarObsIDs(); ++r) texts.push_back(CString());
    auto* info = new QuantitativeVariableInfo(texts, VariableInfo::Ordinary, "", -1, -1, kDatasetMissing);
    const VariableInfo* stored = variables->Add(info, variables->GetInfosByUserID(1).get());
    if (stored == nullptr) continue;
    NCIntegralVector<unsigned long, 0> one;
    // The number is taken from the entry that Add returned, which is the one the project keeps.
    one.push_back(stored->GetUniqueID());
    dataSet->AddVariables(&one, position, false);
    for (int i = 1; i <= n && w + i <= m_sheet->RowCount(); ++i) {
      float value = m_sheet->GetCellValue(c, w + i);
      // A cell that gives no finite number is stored with the missing code, which Fill shows as an
      // empty cell again.
      if (!std::isfinite(value)) value = kDatasetMissing;
      dataSet->SetValue(i, position, value, false, false);
    }
    // The column is a variable of the dataset from here on, and no model uses it yet. The new kind
    // also keeps the next Store from adding it a second time.
    m_sheet->mColumnTypes[static_cast<std::size_t>(c - 1)] = ContinuousExcluded;
    added = true;
  }
  if (added) {
    variables->SetIsDirty(true);
    project->ResetIDLabelCaches();
    // The qualitative variables' places moved with the new ones: the list
    // filled again must find them where they are now, not show a new
    // variable as the old qualitative one and that one by its codes.
    project->ResetQualitativeCache();
  }
  if (m_obsIdsModified || m_varIdsModified || added) nc->SetIsDirty(true);
  dataSet->Save();
  // The flags go down before the rebuild below, because the dataset has been saved by then and the
  // edits count as stored even if the rebuild fails.
  m_modified = m_obsIdsModified = m_varIdsModified = false;
  m_editedIdColumns.clear();
  // Done last, so that the model is built from the stored identifiers. The shared pointer taken at
  // the start keeps the model alive until then.
  if (regenerate && model) RegenerateModelFromGroups(*model, objectiveId);
  UpdateReport(false, nullptr);
}

// The model whose groups come from an edited identifier column is made
// again from the column's new values; a failed rebuild has told the user
// and left the previous model.
void DatasetListInterface::RegenerateModelFromGroups(OzmiraModel& model, const CString& column) {
  OzmiraDoc* document = GetCurrentDocument(false);
  GroupBySettings groupBy = model.groupBy;
  // If the model was grouped by this column its rules are used again. If it had kept just the name
  // of its class column, the rules are reset and the column alone decides, each value standing for
  // itself.
  if (groupBy.column.CompareNoCase(column) != 0) {
    groupBy.Reset();
    groupBy.column = column;
  }
  OzmiraWaitPopup popup("Please wait while the model is being re-generated.");
  ModelChange change(model, document != nullptr ? &document->GetTemplateConfiguration() : nullptr);
  // The work set has to be prepared before the groups are applied to it, and the model is fitted
  // last; a failed preparation ends the rebuild before the model's groups are touched.
  if (!change.PrepareWorkset(true, false)) return;
  change.ApplyGroupBy(groupBy);
  // The method is in the low four bits of the model type: type 84 gives 4 and type 88 gives 8,
  // which both set the first argument of Apply, while type 83 gives 3 and does not.
  const int method = model.GetModelType(false) & 0x0F;
  change.Apply(method == 4 || method == 8, 0, true, false, nullptr, false);
}
