/*
 * Shows one prediction set as an editable sheet and writes the edits back to the project on
 * request. Fill lays out identifier, class, Y, predicted and X columns and copies their texts and
 * values into members; hiding a column group changes only the map from data columns to visible
 * ones. Edits go to these copies and set modified flags, while inserted and deleted observations
 * are remembered by id. Apply then stores observation identifiers, variable identifiers and values
 * in that order, clears the flags and announces the change. Vectors here are 0-based, but column,
 * row and dataset numbers are 1-based.
 */
#include "app/lists/PredictionsetListInterface.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cmath>
#include <memory>
#include <utility>

#include <boost/signals2/shared_connection_block.hpp>

#include "app/lists/ColumnModels.h"
#include "app/lists/ListCellFormats.h"
#include "app/dataseries/OzDataSeries.h"
#include "guicomponents/dialogs/SelectItemDialog.h"
#include "app/document/OzmiraDoc.h"
#include "app/core/CurrentDocument.h"
#include "app/dataseries/OzDataSeriesHolder.h"
#include "app/core/ApplicationSignals.h"
#include "app/core/CurrentObjects.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/project/ProjectUtilities.h"
#include "app/projectdata/OzProjectData.h"
#include "project/seriestables/ProjectData.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/descriptors/VarObsInfo.h"
#include "dataset/lists/InfosByUserID.h"
#include "dataset/lists/VarObs.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "numeric/containers/NCIntegralVector.h"
#include "platform/classlib/CCmdUI.h"
#include "winframework/dialogs/OvInputDialog.h"
#include "worksheet/window/VirtualWorksheet.h"
#include "utilities/strings/OvString.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CWnd.h"
#include "platform/window/WinDefs.h"
#include "project/core/NCProject.h"
#include "utilities/Exception.h"
#include "utilities/config/ConfigurationSection.h"

namespace {

// Stands for "no value" in the value matrix. For that reason a typed -99 is not accepted as a
// number, and GetData shows a cell reading "-99" as empty.
constexpr float kPredictionListMissing = -99.0f;

// The number a whole text reads as; false for an empty or other text.
bool ReadPredictionNumber(const CString& text, float& value) {
  CString trimmed(text);
  trimmed.Trim();
  if (trimmed.IsEmpty()) return false;
  // A number beyond float's range would be stored as infinite.
  return OvString::ToFloat(trimmed, value) && std::isfinite(value) && value != kPredictionListMissing;
}

CString TrimmedText(const char* text) {
  CString out(text != nullptr ? text : "");
  out.Trim();
  return out;
}

// The whole text as an integer.
bool ReadInteger(const CString& text, long& value) {
  // The whole text must be a number: "42" is read as 42, while "42a" leaves the end pointer on the
  // "a" and fails.
  if (text.IsEmpty()) return false;
  char* end = nullptr;
  // strtol reports an overflow through errno but does not clear it on success, so a value left by
  // an earlier call would look like a failure.
  errno = 0;
  value = std::strtol(text, &end, 10);
  return errno == 0 && end != nullptr && *end == 0 && end != text.GetString();
}

// The same numbers that the list view's popup menu and editing keys send, so the message map below
// receives those commands.
constexpr UINT kPredictionEditClear = 57632;
constexpr UINT kPredictionEditPaste = 57637;
constexpr UINT kPredictionEditCut = 57635;

}  // namespace

BEGIN_MESSAGE_MAP(PredictionsetListInterface, OzmiraListInterface)
  ON_COMMAND(kPredictionEditClear, &PredictionsetListInterface::OnEditClear)
  ON_UPDATE_COMMAND_UI(kPredictionEditClear, &PredictionsetListInterface::OnUpdateEditCommand)
  ON_COMMAND(kPredictionEditPaste, &PredictionsetListInterface::OnEditPaste)
  ON_UPDATE_COMMAND_UI(kPredictionEditPaste, &PredictionsetListInterface::OnUpdateEditCommand)
  ON_COMMAND(kPredictionEditCut, &PredictionsetListInterface::OnEditCut)
  ON_UPDATE_COMMAND_UI(kPredictionEditCut, &PredictionsetListInterface::OnUpdateEditCommand)
END_MESSAGE_MAP()

PredictionsetListInterface::PredictionsetListInterface(bool readOnly) : m_readOnly(readOnly) {
  // With dynamic fields the format of a cell is looked up in GetDynamicFieldDef rather than stored
  // with the cell.
  SetDefaultType(FieldDef::DynamicField);
  if (OzmiraProject* project = GetCurrentProject(false)) {
    m_removedConnection = project->ConnectPredictionSetsRemoved([this](const std::vector<int>& removed) {
      // The removal of other prediction sets does not concern this list.
      if (std::find(removed.begin(), removed.end(), m_predictionSet) == removed.end()) return;
      // The block keeps this slot from being entered again while it runs. The close is posted, so
      // the list is not destroyed inside its own handler.
      boost::signals2::shared_connection_block block(m_removedConnection);
      if (auto* view = dynamic_cast<CWnd*>(GetWorksheet())) OzDataSeriesHolder::PostCloseToFrame(*view);
    });
  }
  // Apply raises this signal after clearing its flags, which is how the list comes to show the
  // stored values again.
  m_observationInfoConnection = ApplicationSignals::Instance().ObservationInfoChanged.connect([this](int) {
    // Edits not yet applied are kept rather than replaced by the dataset.
    if (m_predictionSet >= 1 && !IsModified()) Refill();
  });
}

PredictionsetListInterface::~PredictionsetListInterface() {
  // Both slots capture this, so they are cut off before the members they read are destroyed.
  m_removedConnection.disconnect();
  m_observationInfoConnection.disconnect();
}

void PredictionsetListInterface::SetProjectSource(bool raw) {
  // The flag is stored first, because Fill chooses its project by it.
  OzmiraListInterface::SetProjectSource(raw);
  Refill();
}

// Builds the whole sheet anew from the project: it fixes the column layout first, then sizes the
// arrays, fills the texts column by column and last sets up the window. Zero or a negative number
// keeps the current set. It throws when the project or the set cannot be read; that happens before
// flags and texts are touched, so the old sheet survives, although m_predictionSet already holds
// the new number.
void PredictionsetListInterface::Fill(int predictionSet) {
  OzmiraProject* project = GetCurrentProject(GetProjectSource());
  if (project == nullptr || project->GetProject() == nullptr) throw Exception("No connected project found.");
  if (predictionSet > 0) m_predictionSet = predictionSet;
  if (m_predictionSet < 1) m_predictionSet = 1;
  NCDataSet* dataSet = project->GetDataSet(m_predictionSet);
  if (dataSet == nullptr || dataSet->GetObsIDs() == nullptr || dataSet->GetVarIDs() == nullptr ||
      dataSet->GetData() == nullptr) {
    CString message;
    message.Format("The predictionset %d could not be opened.", m_predictionSet);
    throw Exception(message);
  }
  // A refill keeps the groups the user hid; the first fill takes the saved
  // settings' choice.
  std::set<int> hidden;
  // m_visible is empty until the first fill has ended, which tells a refill from a first fill.
  const bool refill = !m_visible.empty();
  // IsGroupShown is false for a hidden group and also for one without columns. The count tells
  // them apart, so a group missing from the old layout is not taken as hidden by the user.
  for (int group : {0, 1, 9, 7, 3, 5, 6})
    if (refill && GroupCount(group) > 0 && !IsGroupShown(group)) hidden.insert(group);
  // From here on edits not yet applied are gone. Callers that want to keep them must check before
  // filling, as the ObservationInfoChanged slot does.
  m_valuesModified = m_obsIdsModified = m_varIdsModified = false;
  m_observationsDeleted = m_observationsInserted = false;
  m_deletedObservations.clear();
  m_deletedIdColumns.clear();
  m_caption = dataSet->GetName();
  // Cell edits change m_values, and StoreValues hands it to the dataset. Its rows keep the
  // dataset's order even after rows of the sheet are deleted or inserted.
  m_values = *dataSet->GetData();
  NCProject* nc = project->GetProject();
  const NCObservations* observations = nc->GetObservations();
  const NCVariables* variables = nc->GetVariables();
  const std::vector<CString> obsLabels = project->GetObservationIDLabels();
  const std::vector<CString> varLabels = project->GetVariableIDLabels();
  // At least one identifier column and one header row exist even without labels, so column 1 and
  // row 1 can be relied on.
  m_idColumns = std::max<int>(1, static_cast<int>(obsLabels.size()));
  m_headerRows = std::max<int>(1, static_cast<int>(varLabels.size()));
  const NCIntegralVector<unsigned long, 0>& obsIds = *dataSet->GetObsIDs();
  const NCIntegralVector<unsigned long, 0>& varIds = *dataSet->GetVarIDs();
  const int n = obsIds.Size(), v = varIds.Size();
  m_datasetObservations.clear();
  // The dataset's order is kept apart from the sheet's. m_rowObservations follows insertions and
  // deletions in the sheet, while m_datasetObservations still gives the row in m_values.
  for (int i = 1; i <= n; ++i) m_datasetObservations.push_back(obsIds[i]);
  m_rowObservations = m_datasetObservations;

  std::vector<CString> yNames;
  std::shared_ptr<OzmiraModel> model = project->GetActiveModel();
  m_componentCount = model ? model->GetNumComponents() : 0;
  const int type = model ? model->GetModelType() : 0;
  // Model types 80 to 95 are handled as class models: they get classification columns instead of
  // pairs of observed and predicted Y.
  m_isClassModel = type >= 80 && type <= 95;
  if (model && !m_isClassModel) {
    const OzmiraProject::NameRows& ys = model->GetYVariables();
    if (!ys.empty()) yNames = ys.front();
  }
  // The dataset's variables: the model's Y variables in the model's order,
  // then the others as X.
  auto primaryOf = [&](int j) {
    const VarObsInfo* info = variables ? static_cast<const VarObsInfo*>((*variables)[varIds[j]]) : nullptr;
    return info != nullptr ? CString(info->GetUserID(1)) : CString();
  };
  std::vector<int> yColumns, xColumns;
  // A Y name the set does not hold is passed over. With model Y variables B, A and set variables
  // A, X1, B, yColumns becomes {3, 1} and xColumns {2}.
  for (const CString& name : yNames)
    for (int j = 1; j <= v; ++j)
      if (primaryOf(j) == name && std::find(yColumns.begin(), yColumns.end(), j) == yColumns.end()) {
        yColumns.push_back(j);
        break;
      }
  for (int j = 1; j <= v; ++j)
    if (std::find(yColumns.begin(), yColumns.end(), j) == yColumns.end()) xColumns.push_back(j);

  // Predictions of the prediction set by the active model.
  std::unique_ptr<ProjectData> predicted;
  // Without components there is nothing to predict with, and outside class models the set must
  // also hold a Y variable of the model.
  if (m_componentCount > 0 && (m_isClassModel || !yColumns.empty())) {
    std::unique_ptr<OzProjectData> request(OzProjectDataRegistry::Instance().Create("YPredPS"));
    if (request) {
      request->miPredictionSet = m_predictionSet;
      request->miIndex1 = 0;
      request->miComponent1 = m_componentCount;
      request->mbConnectedProject = GetProjectSource();
      try {
        predicted = request->GetData();
      } catch (const Exception&) {
        // The list shows the observed values; predictions come with a model
        // that can make them.
      }
    }
  }
  const bool classes = m_isClassModel && predicted != nullptr;
  const bool predictions = !m_isClassModel && predicted != nullptr;

  // Each observation's correlation with the average spectrum, in a
  // spectral project.
  const bool spectral = project->HasSpectralFilter();
  std::unique_ptr<ProjectData> waveCorrelation;
  if (spectral) {
    std::unique_ptr<OzProjectData> request(OzProjectDataRegistry::Instance().Create("WaveCorr"));
    if (request) {
      request->miPredictionSet = m_predictionSet;
      request->mbConnectedProject = GetProjectSource();
      try {
        waveCorrelation = request->GetData();
      } catch (const Exception&) {
        // The column stays, empty, as it does for an observation without one.
      }
    }
  }
  // The observed class: the set's own values of the class model's class
  // variable, when the set holds that variable.
  CString classVariable;
  std::vector<int> observedClasses;
  const std::vector<CString> classNames = m_isClassModel && model ? model->GetClasses(false) : std::vector<CString>();
  if (m_isClassModel && model) {
    const CString name = ObjectiveColumnOf(*model);
    bool held = false;
    // The class column is looked up by name without regard to case, and the search ends at the
    // first variable that matches.
    for (int j = 1; j <= v && !held; ++j) held = primaryOf(j).CompareNoCase(name) == 0;
    if (!name.IsEmpty() && held && project->FindVariable(name) > 0) {
      classVariable = name;
      observedClasses = DataSourceObservationClasses(*project, *model, m_predictionSet, classNames);
    }
  }

  struct Column {
    int kind;
    int datasetColumn;
    int predictedRow;
  };
  // The order built here is the data column order used everywhere else. Two identifiers, one
  // predicted Y and two X variables give PrimaryId, SecondaryId, ObservedY, PredictedY, XValue,
  // XValue as data columns 1 to 6.
  std::vector<Column> layout;
  for (int k = 1; k <= m_idColumns; ++k) layout.push_back({k == 1 ? PrimaryId : SecondaryId, -1, 0});
  if (spectral) layout.push_back({WavelengthCorrelation, -1, 0});
  if (!classVariable.IsEmpty()) layout.push_back({ObservedClass, -1, 0});
  // The 1-based data column the first classification column will take. With two identifiers and an
  // observed class the layout holds 3 entries, so likely is 4 and the less likely classes go to 5.
  const int likely = static_cast<int>(layout.size()) + 1;
  if (classes) {
    layout.push_back({Classification, -1, 0});
    layout.push_back({Classification, -1, 0});
  }
  for (std::size_t y = 0; y < yColumns.size(); ++y) {
    layout.push_back({ObservedY, yColumns[y], 0});
    if (predictions) layout.push_back({PredictedY, -1, static_cast<int>(y) + 1});
  }
  auto qualitativeOf = [&](int j) {
    return variables ? dynamic_cast<const QualitativeVariableInfo*>(
                           static_cast<const VarObsInfo*>((*variables)[varIds[j]]))
                     : nullptr;
  };
  for (int j : xColumns) layout.push_back({qualitativeOf(j) != nullptr ? QualitativeX : XValue, j, 0});

  const int columns = static_cast<int>(layout.size()), rows = m_headerRows + n;
  // The grid must have its full size before any text is set, because SetCellText silently ignores
  // positions outside it.
  m_texts.assign(static_cast<std::size_t>(rows), std::vector<CString>(static_cast<std::size_t>(columns)));
  m_kinds.assign(static_cast<std::size_t>(columns), PrimaryId);
  m_datasetColumns.assign(static_cast<std::size_t>(columns), -1);
  m_categories.assign(static_cast<std::size_t>(columns), {});
  // Starts at row 2, because the cell in column 1, row 1 takes the label of the first observation
  // identifier.
  for (int r = 2; r <= m_headerRows && r <= static_cast<int>(varLabels.size()); ++r) SetCellText(1, r, varLabels[r - 1]);
  for (int col = 1; col <= columns; ++col) {
    const Column& column = layout[static_cast<std::size_t>(col - 1)];
    m_kinds[static_cast<std::size_t>(col - 1)] = column.kind;
    m_datasetColumns[static_cast<std::size_t>(col - 1)] = column.datasetColumn;
    if (column.kind == PrimaryId || column.kind == SecondaryId) {
      // Identifier columns come first in the layout, so the column number is also the number of
      // the identifier.
      const int k = col;
      if (k <= static_cast<int>(obsLabels.size())) SetCellText(col, 1, obsLabels[k - 1]);
      for (int i = 1; i <= n; ++i) {
        const VarObsInfo* info = observations ? static_cast<const VarObsInfo*>((*observations)[obsIds[i]]) : nullptr;
        if (info != nullptr) SetCellText(col, m_headerRows + i, info->GetUserID(k));
      }
    } else if (column.kind == XValue || column.kind == QualitativeX || column.kind == ObservedY) {
      const int j = column.datasetColumn;
      const VarObsInfo* info = variables ? static_cast<const VarObsInfo*>((*variables)[varIds[j]]) : nullptr;
      for (int r = 1; r <= m_headerRows; ++r)
        if (info != nullptr) SetCellText(col, r, info->GetUserID(r));
      const QualitativeVariableInfo* qualitative = column.kind == QualitativeX ? qualitativeOf(j) : nullptr;
      if (qualitative != nullptr)
        for (int k = 1; k <= qualitative->SizeSettings(); ++k)
          m_categories[static_cast<std::size_t>(col - 1)].push_back(qualitative->GetSettingName(k));
      for (int i = 1; i <= n && i <= m_values.SizeRows(); ++i) {
        const float value = j <= m_values.SizeColumns() ? m_values[i][j] : kPredictionListMissing;
        // A missing value leaves the cell empty, as the grid was created.
        if (value == kPredictionListMissing) continue;
        // A qualitative value shows as its category.
        const std::vector<CString>& categories = m_categories[static_cast<std::size_t>(col - 1)];
        // Codes count categories from 1: with categories low, mid and high, the value 2 shows
        // "mid". A value outside 1 to 3 shows as a number. CodeOf does the reverse when the cell
        // is edited.
        const int code = static_cast<int>(value);
        if (qualitative != nullptr && code >= 1 && code <= static_cast<int>(categories.size()))
          SetCellText(col, m_headerRows + i, categories[static_cast<std::size_t>(code - 1)]);
        else
          SetCellText(col, m_headerRows + i, FormatNumber7(value));
      }
    } else if (column.kind == WavelengthCorrelation) {
      SetCellText(col, 1, "Wavelength correlation");
      for (int c = 1; waveCorrelation && waveCorrelation->SizeRows() >= 1 && c <= waveCorrelation->SizeColumns(); ++c) {
        // Results are matched by observation id, not by position, so an observation without a
        // result keeps an empty cell. With 2 header rows, a match at index 4 goes to row 2 + 1 + 4
        // = 7.
        const auto it = std::find(m_rowObservations.begin(), m_rowObservations.end(), waveCorrelation->GetColumnID(c));
        const float value = waveCorrelation->GetData(1, c);
        if (it != m_rowObservations.end() && value != kPredictionListMissing && std::isfinite(value))
          SetCellText(col, m_headerRows + 1 + static_cast<int>(it - m_rowObservations.begin()), FormatNumber7(value));
      }
    } else if (column.kind == ObservedClass) {
      SetCellText(col, 1, classVariable);
      for (int i = 1; i <= n; ++i) {
        // Class numbers start at 1. Zero, a number beyond the names or a missing entry shows as
        // "---".
        const int k = i <= static_cast<int>(observedClasses.size()) ? observedClasses[static_cast<std::size_t>(i - 1)] : 0;
        SetCellText(col, m_headerRows + i,
                    k >= 1 && k <= static_cast<int>(classNames.size()) ? classNames[static_cast<std::size_t>(k - 1)]
                                                                         : CString("---"));
      }
    } else if (column.kind == PredictedY && predicted) {
      // A 1-based row of the prediction result. Its columns are observations and are matched by
      // id, as for the correlation above.
      const int row = column.predictedRow;
      if (row <= predicted->SizeRows()) SetCellText(col, 1, predicted->GetRowName(row, 0));
      for (int c = 1; c <= predicted->SizeColumns() && row <= predicted->SizeRows(); ++c) {
        const auto it = std::find(m_rowObservations.begin(), m_rowObservations.end(), predicted->GetColumnID(c));
        if (it == m_rowObservations.end()) continue;
        const float value = predicted->GetData(row, c);
        if (value != kPredictionListMissing && std::isfinite(value))
          SetCellText(col, m_headerRows + 1 + static_cast<int>(it - m_rowObservations.begin()), FormatNumber7(value));
      }
    }
  }
  if (classes) {
    // A class takes an observation above 0.65; above 0.35 it is less likely.
    SetCellText(likely, 1, "Likely Classification");
    SetCellText(likely + 1, 1, "Less Likely Classification");
    const std::vector<CString> names = model->GetClasses(false);
    for (int c = 1; c <= predicted->SizeColumns(); ++c) {
      const auto it = std::find(m_rowObservations.begin(), m_rowObservations.end(), predicted->GetColumnID(c));
      if (it == m_rowObservations.end()) continue;
      CString more, less;
      for (int k = 1; k <= predicted->SizeRows() && k <= static_cast<int>(names.size()); ++k) {
        const float p = predicted->GetData(k, c);
        // A probability of 0.7 puts the class name among the likely ones, 0.5 among the less
        // likely, and 0.2 in neither. Exactly 0.65 is still less likely. Several classes in one
        // cell are joined by ", ".
        CString& into = p > 0.65f ? more : less;
        // Written as a negated comparison so that a NaN, for which every comparison is false, is
        // skipped as well.
        if (!(p > 0.35f)) continue;
        if (!into.IsEmpty()) into += ", ";
        into += names[static_cast<std::size_t>(k - 1)];
      }
      const int row = m_headerRows + 1 + static_cast<int>(it - m_rowObservations.begin());
      SetCellText(likely, row, more);
      SetCellText(likely + 1, row, less);
    }
  }
  m_visible.resize(static_cast<std::size_t>(columns));
  // Every column starts out shown, numbered like its data column; hidden groups are taken out at
  // the end of the fill.
  for (int col = 1; col <= columns; ++col) m_visible[static_cast<std::size_t>(col - 1)] = col;
  ResetOff();
  SetSize(columns, rows);
  // Up to four identifier columns stay locked; with more, only the first does, so that they do not
  // fill the window. Header rows follow the same rule.
  SetLockedCols(m_idColumns > 4 ? 1 : m_idColumns);
  SetLockedRows(m_headerRows > 4 ? 1 : m_headerRows);
  SetQualitativeDropDowns();
  ResetWorksheetWindow();
  ResetOn();
  // Groups are hidden last, since ShowColumnGroup needs the finished kinds, texts and visible
  // numbers. On a first fill an empty m_initialGroups hides nothing.
  if (refill) {
    for (int group : hidden) ShowColumnGroup(group, false);
  } else if (!m_initialGroups.empty()) {
    for (int group : {0, 1, 9, 7, 3, 5, 6})
      if (m_initialGroups.count(group) == 0) ShowColumnGroup(group, false);
  }
}

// ---- column groups ----

bool PredictionsetListInterface::InGroup(int kind, int group) {
  // The group numbers are those used by Fill's loops and by the settings keys. Group 3 covers
  // plain and qualitative X columns, and group 7 covers both classification columns and the
  // observed class, so each pair is shown and hidden together.
  switch (group) {
    case 0: return kind == PrimaryId;
    case 1: return kind == SecondaryId;
    case 3: return kind == XValue || kind == QualitativeX;
    case 5: return kind == ObservedY;
    case 6: return kind == PredictedY;
    case 7: return kind == Classification || kind == ObservedClass;
    case 9: return kind == WavelengthCorrelation;
    default: return false;
  }
}

int PredictionsetListInterface::GroupCount(int group) const {
  int count = 0;
  // Counts by group membership first; for groups 3, 4, 7 and 8 the lines below replace that count
  // with the number of columns of one kind.
  for (int kind : m_kinds) count += InGroup(kind, group) ? 1 : 0;
  // Qualitative X columns and the observed class are counted apart.
  if (group == 3) count = static_cast<int>(std::count(m_kinds.begin(), m_kinds.end(), XValue));
  if (group == 4) count = static_cast<int>(std::count(m_kinds.begin(), m_kinds.end(), QualitativeX));
  if (group == 7) count = static_cast<int>(std::count(m_kinds.begin(), m_kinds.end(), Classification));
  if (group == 8) count = static_cast<int>(std::count(m_kinds.begin(), m_kinds.end(), ObservedClass));
  return count;
}

bool PredictionsetListInterface::IsGroupShown(int group) const {
  // The first column of the group answers for the whole group, which works because ShowColumnGroup
  // switches all its columns together.
  for (std::size_t c = 0; c < m_kinds.size(); ++c)
    if (InGroup(m_kinds[c], group)) return c < m_visible.size() && m_visible[c] > 0;
  return false;
}

void PredictionsetListInterface::RenumberVisible() {
  // m_visible holds 0 for a hidden column and otherwise its number in the window. Any positive
  // entry serves as "shown" before this pass: {1, 0, 1, 1} becomes {1, 0, 2, 3}.
  int next = 1;
  for (int& number : m_visible)
    if (number > 0) number = next++;
}

int PredictionsetListInterface::DataColumnOfVisibleColumn(int visible) const {
  // Translates a column number of the window into a data column, or -1 when there is none. With
  // m_visible {1, 0, 2, 3}, visible column 2 is data column 3.
  if (visible < 1) return -1;
  for (std::size_t c = 0; c < m_visible.size(); ++c)
    if (m_visible[c] == visible) return static_cast<int>(c) + 1;
  return -1;
}

// Shows or hides a group without touching texts, kinds or values, so edits in hidden columns are
// kept. When no column changes its state, the window is not reset.
void PredictionsetListInterface::ShowColumnGroup(int group, bool show) {
  bool changed = false;
  for (std::size_t c = 0; c < m_kinds.size() && c < m_visible.size(); ++c) {
    if (!InGroup(m_kinds[c], group)) continue;
    const bool shown = m_visible[c] > 0;
    if (shown == show) continue;
    // The 1 is only a mark for "shown"; RenumberVisible gives the real number once all the columns
    // are switched.
    m_visible[c] = show ? 1 : 0;
    changed = true;
  }
  if (!changed) return;
  RenumberVisible();
  const int visibleCount = static_cast<int>(std::count_if(m_visible.begin(), m_visible.end(), [](int v) { return v > 0; }));
  ResetOff();
  // The identifier columns that show stay locked.
  int lastIdShown = 0;
  // Searches from the last identifier column backwards and takes the visible number of the first
  // one that shows. Identifiers lead the layout, so that number is also how many of them are
  // visible; 5 or more lock just one column.
  for (int c = m_idColumns; c >= 1 && lastIdShown == 0; --c) lastIdShown = m_visible[static_cast<std::size_t>(c - 1)];
  SetLockedCols(lastIdShown == 0 ? 0 : lastIdShown < 5 ? lastIdShown : 1);
  // With every group hidden the sheet has no rows either.
  SetSize(visibleCount, visibleCount == 0 ? 0 : static_cast<int>(m_texts.size()));
  SetQualitativeDropDowns();
  ResetWorksheetWindow();
  ResetOn();
}

std::vector<CString> PredictionsetListInterface::CategoriesOf(int column) const {
  return column >= 1 && column <= static_cast<int>(m_categories.size()) ? m_categories[static_cast<std::size_t>(column - 1)]
                                                                       : std::vector<CString>();
}

float PredictionsetListInterface::CodeOf(int column, const CString& text) const {
  // Category names come before numbers: with categories low, mid and high, "mid" gives 2. Text
  // that is no category is read as a number, and anything else gives the missing value.
  const std::vector<CString> categories = CategoriesOf(column);
  for (std::size_t k = 0; k < categories.size(); ++k)
    if (categories[k] == text) return static_cast<float>(k + 1);
  float value = kPredictionListMissing;
  return ReadPredictionNumber(text, value) ? value : kPredictionListMissing;
}

void PredictionsetListInterface::SetQualitativeDropDowns() {
  // Drop-downs belong to visible numbers, which shift when a group is hidden or shown, so the old
  // ones are cleared before new ones are set. SetSize must run first, as GetCols bounds this loop.
  for (int visible = 1; visible <= GetCols(); ++visible) ClearColumnComboSetting(visible);
  if (m_readOnly) return;
  for (std::size_t c = 0; c < m_kinds.size() && c < m_visible.size(); ++c) {
    if (m_kinds[c] != QualitativeX || m_visible[c] < 1 || m_datasetColumns[c] < 1) continue;
    for (const CString& category : m_categories[c]) AddColumnComboSetting(m_visible[c], category);
  }
}

int PredictionsetListInterface::KindOf(int col) const {
  return col >= 1 && col <= static_cast<int>(m_kinds.size()) ? m_kinds[static_cast<std::size_t>(col - 1)] : -1;
}

int PredictionsetListInterface::DatasetColumnOf(int col) const {
  return col >= 1 && col <= static_cast<int>(m_datasetColumns.size()) ? m_datasetColumns[static_cast<std::size_t>(col - 1)]
                                                                       : -1;
}

CString PredictionsetListInterface::CellText(int col, int row) const {
  // Positions outside the grid give an empty text, so callers may pass on the -1 that
  // DataColumnOfVisibleColumn returns for an unknown column.
  if (row < 1 || row > static_cast<int>(m_texts.size())) return CString();
  const std::vector<CString>& line = m_texts[static_cast<std::size_t>(row - 1)];
  if (col < 1 || col > static_cast<int>(line.size())) return CString();
  return line[static_cast<std::size_t>(col - 1)];
}

void PredictionsetListInterface::SetCellText(int col, int row, const CString& text) {
  if (row < 1 || row > static_cast<int>(m_texts.size())) return;
  std::vector<CString>& line = m_texts[static_cast<std::size_t>(row - 1)];
  if (col < 1 || col > static_cast<int>(line.size())) return;
  line[static_cast<std::size_t>(col - 1)] = text;
}

int PredictionsetListInterface::DatasetRowOf(int row) const {
  // Gives the row in m_values for a row of the sheet, or 0 for header rows and for observations
  // the dataset does not hold yet. The search by id is needed because deleted rows shift the sheet
  // but not m_values.
  const int index = row - m_headerRows;
  if (index < 1 || index > static_cast<int>(m_rowObservations.size())) return 0;
  const unsigned long observation = m_rowObservations[static_cast<std::size_t>(index - 1)];
  if (observation == kNewObservation) return 0;
  const auto it = std::find(m_datasetObservations.begin(), m_datasetObservations.end(), observation);
  return it == m_datasetObservations.end() ? 0 : static_cast<int>(it - m_datasetObservations.begin()) + 1;
}

CString PredictionsetListInterface::GetData(int col, int row) {
  const CString text = CellText(DataColumnOfVisibleColumn(col), row);
  return text == "-99" ? CString() : text;
}

bool PredictionsetListInterface::IsVariableColumn(int column) {
  const int kind = KindOf(DataColumnOfVisibleColumn(column));
  return kind == XValue || kind == QualitativeX || kind == ObservedY || kind == PredictedY;
}

// ---- cell edits ----

bool PredictionsetListInterface::UserChangedData(int visible, int row, const char* text) {
  // The window counts visible columns, while every array here is indexed by data column; from here
  // on col is the data column.
  const int col = DataColumnOfVisibleColumn(visible);
  const int kind = KindOf(col);
  // Row 1 holds the primary names and labels and is refused, as is a column that does not exist.
  if (row <= 1 || kind < 0 || row > static_cast<int>(m_texts.size())) return false;
  const CString trimmed = TrimmedText(text);
  // Secondary identifiers, of observations or of variables, may always be
  // edited; they are stored by Apply.
  if (row <= m_headerRows || kind == SecondaryId) {
    UpdateValue(col, row, trimmed);
    return true;
  }
  if (kind != XValue && kind != QualitativeX && kind != ObservedY) return false;
  if (m_readOnly) return false;
  if (DatasetColumnOf(col) < 1) return false;
  if (kind == QualitativeX) {
    // Only the variable's categories (or nothing) are values of it.
    const std::vector<CString> categories = CategoriesOf(col);
    if (!trimmed.IsEmpty() && std::find(categories.begin(), categories.end(), trimmed) == categories.end()) return false;
    UpdateValue(col, row, trimmed);
    return true;
  }
  float value = 0.0f;
  // An empty text passes the check and clears the value.
  if (!trimmed.IsEmpty() && !ReadPredictionNumber(trimmed, value)) {
    OvMessageBox(nullptr, "Please enter a number.", nullptr, MB_OK | MB_ICONWARNING);
    return false;
  }
  UpdateValue(col, row, trimmed);
  return true;
}

// Writes an edit into the sheet's text and, for an observation the dataset already holds, into
// m_values too. It expects a data column. The dataset itself is left alone until Apply.
void PredictionsetListInterface::UpdateValue(int col, int row, const char* text) {
  const int kind = KindOf(col);
  if (kind < 0 || row < 1 || row > static_cast<int>(m_texts.size())) return;
  const CString given(text != nullptr ? text : "");
  CString shown = given;
  if (row > m_headerRows) {
    const int datasetRow = DatasetRowOf(row);
    if (kind == SecondaryId) m_obsIdsModified = true;
    if (kind == XValue || kind == QualitativeX || kind == ObservedY) {
      float value = kPredictionListMissing;
      if (kind == QualitativeX) value = CodeOf(col, given);
      else if (!ReadPredictionNumber(given, value)) value = kPredictionListMissing;
      // Text that gives no value empties the cell, so sheet and matrix agree that the value is
      // missing.
      if (value == kPredictionListMissing) shown.Empty();
      const int datasetColumn = DatasetColumnOf(col);
      // Rows not yet in the dataset keep their values in the sheet until
      // Apply adds them.
      if (datasetRow >= 1 && datasetRow <= m_values.SizeRows() && datasetColumn >= 1 &&
          datasetColumn <= m_values.SizeColumns())
        m_values(datasetRow, datasetColumn, value);
    }
  } else {
    m_varIdsModified = true;
  }
  SetCellText(col, row, shown);
  MarkEdited();
}

// Identifier edits also pass through here and set m_valuesModified, so Apply runs StoreValues, and
// with it the dataset's Save, after them too. The signal goes out for the first edit only, until
// the flag is cleared again.
void PredictionsetListInterface::MarkEdited() {
  const bool first = !m_valuesModified;
  m_valuesModified = true;
  if (first) ApplicationSignals::Instance().DatasetEdited();
}

// ---- rows and columns ----

void PredictionsetListInterface::AddRow(int first, int count) {
  // m_pasting tells rows requested during a paste from other calls. Pasted rows go below the last
  // row whatever first says.
  if (!m_pasting) return OzmiraListInterface::AddRow(first, count);
  InsertObservations(GetRows(), count);
}

// Proposes the identifier after that of the last observation in the project's last dataset. After
// "41" it tries "42", then "43" and so on while column 1 holds them. A text such as "S7" is tried
// as it stands and then as "S7_1", "S7_2"; without any last identifier it starts from "1".
CString PredictionsetListInterface::MakeNewObservationId() {
  OzmiraProject* project = GetCurrentProject(GetProjectSource());
  NCProject* nc = project != nullptr ? project->GetProject() : nullptr;
  CString last;
  if (nc != nullptr) {
    NCDataSet* lastSet = project->GetDataSet(nc->GetNumDataSets());
    if (lastSet != nullptr && lastSet->GetObsIDs() != nullptr && lastSet->GetObsIDs()->Size() > 0)
      last = lastSet->GetObservationID(lastSet->GetObsIDs()->Size(), 1);
  }
  auto inColumnOne = [this](const CString& text) {
    // Searches the sheet's own rows, because new observations there are not in the project until
    // Apply. Case is ignored.
    for (int r = m_headerRows + 1; r <= static_cast<int>(m_texts.size()); ++r)
      if (CellText(1, r).CompareNoCase(text) == 0) return true;
    return false;
  };
  long number = 0;
  const bool integer = ReadInteger(last, number);
  CString candidate;
  if (integer) candidate.Format("%ld", number + 1);
  else candidate = last.IsEmpty() ? CString("1") : last;
  for (int counter = 1; inColumnOne(candidate); ++counter) {
    if (integer) candidate.Format("%ld", number + 1 + counter);
    else candidate.Format("%s_%d", static_cast<const char*>(last.IsEmpty() ? CString("1") : last), counter);
  }
  // Without the project's observations, uniqueness within the sheet is all that can be checked.
  if (nc == nullptr || nc->GetObservations() == nullptr) return candidate;
  // Unique among the project's observations too, and then once more
  // against the list's own new rows.
  CString unique = VarObs::GetUniquePrimaryID(candidate, nc->GetObservations()->GetInfosByUserID(1).get());
  for (int counter = 1; inColumnOne(unique); ++counter) {
    CString next;
    next.Format("%s_%d", static_cast<const char*>(candidate), counter);
    unique = VarObs::GetUniquePrimaryID(next, nc->GetObservations()->GetInfosByUserID(1).get());
  }
  return unique;
}

void PredictionsetListInterface::InsertObservations(int afterRow, int count) {
  if (afterRow < 1 || count < 1) return;
  // Never above the first observation row: a position within the header rows is moved to their
  // end, and one past the sheet to the last row.
  afterRow = std::min<int>(std::max(afterRow, m_headerRows), static_cast<int>(m_texts.size()));
  const std::size_t columns = m_kinds.size();
  ResetOff();
  for (int k = 0; k < count; ++k) {
    const int row = afterRow + 1 + k;
    m_texts.insert(m_texts.begin() + (row - 1), std::vector<CString>(columns));
    // Header rows have no entry in m_rowObservations. With 2 header rows, inserting after row 5
    // makes row 6, whose index is 6 - 2 - 1 = 3.
    const std::size_t index = static_cast<std::size_t>(row - m_headerRows - 1);
    m_rowObservations.insert(m_rowObservations.begin() + static_cast<std::ptrdiff_t>(index), kNewObservation);
    // Set inside the loop, so that the next new row finds this identifier in column 1 and takes
    // another.
    SetCellText(1, row, MakeNewObservationId());
  }
  // The base class is called by name; while m_pasting is set, this class's own AddRow would come
  // back here without end.
  OzmiraListInterface::AddRow(afterRow + 1, count);
  m_observationsInserted = true;
  MarkEdited();
  ResetWorksheetWindow();
  ResetOn();
}

void PredictionsetListInterface::DeleteRows(const std::set<int>& rows) {
  int removed = 0;
  ResetOff();
  // From the bottom up, so that the rows still to come keep their numbers. It also handles
  // observation rows before a header row goes and m_headerRows, on which their index depends,
  // shrinks.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    const int row = *it;
    // Row 1 stays, since it carries the primary names.
    if (row < 2 || row > static_cast<int>(m_texts.size())) continue;
    if (row > m_headerRows) {
      const std::size_t index = static_cast<std::size_t>(row - m_headerRows - 1);
      const unsigned long observation = m_rowObservations[index];
      // A new observation was never in the dataset, so dropping its row is enough; the others are
      // remembered by id for StoreValues.
      if (observation != kNewObservation) {
        m_deletedObservations.push_back(observation);
        m_observationsDeleted = true;
      }
      m_rowObservations.erase(m_rowObservations.begin() + static_cast<std::ptrdiff_t>(index));
    } else {
      // Later code finds observation rows by m_headerRows, so it must shrink together with the
      // texts.
      --m_headerRows;
      m_varIdsModified = true;
    }
    m_texts.erase(m_texts.begin() + (row - 1));
    OzmiraListInterface::DeleteRow(row, 1);
    ++removed;
  }
  if (removed > 0) MarkEdited();
  SetLockedRows(m_headerRows > 4 ? 1 : m_headerRows);
  ResetWorksheetWindow();
  ResetOn();
}

// Takes data columns, not visible numbers. The parallel arrays for texts, kinds, dataset columns,
// categories and visibility must lose the same position, or every later column would be read as
// its neighbour.
void PredictionsetListInterface::DeleteIdColumns(const std::set<int>& columns) {
  int removed = 0;
  ResetOff();
  // From the right, so that erasing one column does not move those still to be deleted, and the
  // numbers recorded in m_deletedIdColumns are those of the start of the call.
  for (auto it = columns.rbegin(); it != columns.rend(); ++it) {
    const int col = *it;
    // The primary identifiers stay.
    if (col < 2 || col > m_idColumns) continue;
    for (std::vector<CString>& line : m_texts) line.erase(line.begin() + (col - 1));
    m_kinds.erase(m_kinds.begin() + (col - 1));
    m_datasetColumns.erase(m_datasetColumns.begin() + (col - 1));
    if (col <= static_cast<int>(m_categories.size())) m_categories.erase(m_categories.begin() + (col - 1));
    // Read before the entry is erased, because the window deletes by visible number. A hidden
    // column has none, and the window needs no change for it.
    const int visible = m_visible[static_cast<std::size_t>(col - 1)];
    m_visible.erase(m_visible.begin() + (col - 1));
    --m_idColumns;
    m_obsIdsModified = true;
    m_deletedIdColumns.insert(col);
    if (visible > 0) {
      RenumberVisible();
      OzmiraListInterface::DeleteColumn(visible, 1);
    }
    ++removed;
  }
  if (removed > 0) MarkEdited();
  SetLockedCols(m_idColumns > 4 ? 1 : m_idColumns);
  ResetWorksheetWindow();
  ResetOn();
}

void PredictionsetListInterface::AddObservationIdColumn(const char* name) {
  // The new column goes after the last identifier, keeping the identifiers together at the front,
  // as Fill and the locking expect.
  const int col = m_idColumns + 1;
  ResetOff();
  for (std::vector<CString>& line : m_texts) line.insert(line.begin() + (col - 1), CString());
  m_kinds.insert(m_kinds.begin() + (col - 1), SecondaryId);
  m_datasetColumns.insert(m_datasetColumns.begin() + (col - 1), -1);
  if (col - 1 <= static_cast<int>(m_categories.size())) m_categories.insert(m_categories.begin() + (col - 1), {});
  // Shown when the column before it is.
  const bool shown = col == 1 || m_visible[static_cast<std::size_t>(col - 2)] > 0;
  // The 1 is provisional; RenumberVisible replaces it and moves the columns after it up by one, so
  // the number must be read again below.
  m_visible.insert(m_visible.begin() + (col - 1), shown ? 1 : 0);
  RenumberVisible();
  ++m_idColumns;
  SetCellText(col, 1, name != nullptr ? name : "");
  if (shown) OzmiraListInterface::AddColumn(m_visible[static_cast<std::size_t>(col - 1)], 1);
  SetLockedCols(m_idColumns > 4 ? 1 : m_idColumns);
  m_obsIdsModified = true;
  ResetWorksheetWindow();
  ResetOn();
  MarkEdited();
}

void PredictionsetListInterface::AddVariableIdRow(const char* name) {
  // The new row follows the last header row. Raising m_headerRows with it keeps m_rowObservations
  // valid: with 2 header rows the first observation moves from row 3 to row 4, and 4 - 3 is still
  // index 1.
  const int row = m_headerRows + 1;
  ResetOff();
  m_texts.insert(m_texts.begin() + (row - 1), std::vector<CString>(m_kinds.size()));
  ++m_headerRows;
  SetCellText(1, row, name != nullptr ? name : "");
  OzmiraListInterface::AddRow(row, 1);
  SetLockedRows(m_headerRows > 4 ? 1 : m_headerRows);
  m_varIdsModified = true;
  ResetWorksheetWindow();
  ResetOn();
  MarkEdited();
}

// ---- edit commands ----

void PredictionsetListInterface::OnEditClear() {
  if (SizeSelectionRegions() < 1) return;
  std::set<int> rows, columns;
  bool wholeRows = false, wholeColumns = false;
  for (int n = 1; n <= SizeSelectionRegions(); ++n) {
    const SelectionData* region = GetSelection(n);
    if (region == nullptr) continue;
    int c1 = 0, c2 = 0, r1 = 0, r2 = 0;
    region->GetColSelection(&c1, &c2);
    region->GetRowSelection(&r1, &r2);
    // A region may have been dragged upwards or to the left, so its ends are put in order.
    if (c1 > c2) std::swap(c1, c2);
    if (r1 > r2) std::swap(r1, r2);
    if (n == 1) {
      wholeRows = region->IsAllColsSelected() && !region->IsAllRowsSelected();
      wholeColumns = region->IsAllRowsSelected() && !region->IsAllColsSelected();
    }
    if (region->IsAllColsSelected() && !region->IsAllRowsSelected())
      for (int r = std::max(r1, 1); r <= std::min(r2, GetRows()); ++r) rows.insert(r);
    if (region->IsAllRowsSelected() && !region->IsAllColsSelected())
      for (int c = std::max(c1, 1); c <= std::min(c2, GetCols()); ++c)
        if (const int data = DataColumnOfVisibleColumn(c); data > 0) columns.insert(data);
  }
  if (wholeRows) {
    // In a read-only list only header rows can go, so observation rows are dropped from the set.
    // Going on with the iterator erase returns keeps the loop valid.
    if (m_readOnly)
      for (auto it = rows.begin(); it != rows.end();) it = *it > m_headerRows ? rows.erase(it) : std::next(it);
    DeleteRows(rows);
    return;
  }
  if (wholeColumns) {
    // Value columns in the selection are ignored there, so selecting an X column and pressing
    // Delete removes nothing.
    DeleteIdColumns(columns);
    return;
  }
  if (m_readOnly) return;
  if (WorksheetWindowLink* window = GetWindowLink()) {
    ResetOff();
    window->EditClear();
    ResetOn();
  }
}

void PredictionsetListInterface::OnEditPaste() {
  WorksheetWindowLink* window = GetWindowLink();
  if (window == nullptr || m_readOnly) return;
  // The worksheet's resize settings are changed just for the paste and put back on both ways out.
  const bool resize = GetEnableAutomaticResize();
  const bool emptyRow = GetUseEmptyRow();
  // The worksheet asks for the rows the block needs below the last one;
  // they become new observations.
  SetEnableAutomaticResize(true, false);
  // Makes AddRow turn the extra rows into new observations with identifiers of their own. It must
  // be cleared afterwards, or ordinary row requests would insert observations as well.
  m_pasting = true;
  ResetOff();
  try {
    window->EditPaste();
  } catch (...) {
    m_pasting = false;
    SetEnableAutomaticResize(resize, emptyRow);
    ResetOn();
    throw;
  }
  m_pasting = false;
  SetEnableAutomaticResize(resize, emptyRow);
  ResetOn();
}

void PredictionsetListInterface::OnEditCut() {
  WorksheetWindowLink* window = GetWindowLink();
  if (window == nullptr) return;
  ResetOff();
  window->EditCopy();
  // In a read-only list a cut is just a copy.
  if (!m_readOnly) window->EditClear();
  ResetOn();
}

void PredictionsetListInterface::OnUpdateEditCommand(CCmdUI* cmd) {
  if (cmd == nullptr) return;
  cmd->Enable(GetWindowLink() != nullptr ? TRUE : FALSE);
}

// ---- name ----

void PredictionsetListInterface::Rename() {
  CString name = m_caption;
  OvInputDialog dialog("Rename", "Enter a new predictionset name.", "Name:", name, 1024);
  if (dialog.DoModal() != IDOK) return;
  name.Trim();
  if (name.IsEmpty()) return;
  // SetCaption may keep the old name, so the title below is taken from m_caption and not from what
  // the user typed.
  SetCaption(name);
  if (auto* view = dynamic_cast<CWnd*>(GetWorksheet())) {
    if (auto* holder = dynamic_cast<OzDataSeriesHolder*>(view)) holder->SetTitle(m_caption);
  }
}

void PredictionsetListInterface::SetCaption(const char* name) {
  const CString wanted = TrimmedText(name);
  if (wanted.IsEmpty() || wanted == m_caption) return;
  // The caption changes only when the project accepts the new name; the first prediction set is
  // never renamed. The base class is given m_caption either way, so a refusal shows the old name.
  if (m_predictionSet > 1 && RenamePredictionSet(m_caption, wanted)) m_caption = wanted;
  OzmiraListInterface::SetCaption(m_caption);
}

// ---- storing ----

bool PredictionsetListInterface::StoreObservationIds(OzmiraProject& project) {
  NCProject* nc = project.GetProject();
  NCObservations* observations = nc->GetObservations();
  if (observations == nullptr) return false;
  const std::vector<CString> labels = project.GetObservationIDLabels();
  // Only needed when the sheet has fewer identifier columns than the project, as models may depend
  // on a deleted one.
  if (m_idColumns < static_cast<int>(labels.size())) {
    std::shared_ptr<OzmiraModel> model = project.GetActiveModel();
    const CString objectiveId = model ? ObjectiveColumnOf(*model) : CString();
    std::vector<int> models;
    std::vector<CString> modelNames, idNames;
    for (int column : m_deletedIdColumns) {
      if (column < 1 || column > static_cast<int>(labels.size())) continue;
      const CString& name = labels[column - 1];
      // A column the active model takes its classes from cannot be deleted, so the whole store is
      // refused.
      if (!objectiveId.IsEmpty() && name.CompareNoCase(objectiveId) == 0) {
        RefuseDeletingObjectiveColumn(name);
        return false;
      }
      if (AddModelsUsingColumn(project, name, models, modelNames)) idNames.push_back(name);
    }
    if (!models.empty()) {
      CString message;
      message.Format("You are about to delete column %s. This will delete the following model %s. \nDo you want to "
                     "continue?",
                     static_cast<const char*>(OvString::JoinWithAnd(idNames)), static_cast<const char*>(OvString::JoinWithAnd(modelNames)));
      // No and Cancel both refuse; the models are deleted only after a Yes.
      if (OvMessageBox(nullptr, message, nullptr, MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES) return false;
      for (int number : models) project.DeleteModel(number);
    }
  }
  // Identifiers are added and removed at the end only, and the loops below set the right contents.
  // If Batch goes from Id, Batch, Site, Day, the project drops the fourth, and the second and
  // third are rewritten as Site and Day.
  while (observations->GetNumVarObsIDs() > m_idColumns)
    nc->RemoveSecondaryObservationID(observations->GetIDLabel(observations->GetNumVarObsIDs(), false));
  while (observations->GetNumVarObsIDs() < m_idColumns)
    nc->AddSecondaryObservationID(CellText(observations->GetNumVarObsIDs() + 1, 1));
  // The kinds take the captions of their columns: after a deletion in the
  // middle the later columns move down.
  for (int k = 2; k <= m_idColumns; ++k) observations->SetIDLabel(k, CellText(k, 1));
  for (std::size_t i = 0; i < m_rowObservations.size(); ++i) {
    // New observations are not in the project yet; StoreValues adds them with their identifiers.
    if (m_rowObservations[i] == kNewObservation) continue;
    VarObsInfo* info = (*observations)[m_rowObservations[i]];
    if (info == nullptr) continue;
    const int row = m_headerRows + 1 + static_cast<int>(i);
    // Starts at 2, because primary identifiers are not changed from the sheet.
    for (int k = 2; k <= m_idColumns; ++k) info->SetUserID(CellText(k, row), k, observations);
  }
  for (int k = 2; k <= m_idColumns; ++k) observations->UpdateIDNumericalState(k);
  observations->SetIsDirty(true);
  nc->SetIsDirty(true);
  project.ResetObservationCaches();
  project.ResetIDLabelCaches();
  m_obsIdsModified = false;
  m_deletedIdColumns.clear();
  return true;
}

// Works like StoreObservationIds, with header rows in place of columns: the number of identifiers
// is adjusted at the end, then labels and texts are rewritten from row 2 down.
void PredictionsetListInterface::StoreVariableIds(OzmiraProject& project) {
  NCProject* nc = project.GetProject();
  NCVariables* variables = nc->GetVariables();
  NCDataSet* dataSet = project.GetDataSet(m_predictionSet);
  if (variables == nullptr || dataSet == nullptr || dataSet->GetVarIDs() == nullptr) return;
  while (variables->GetNumVarObsIDs() > m_headerRows)
    variables->RemoveSecondaryID(variables->GetIDLabel(variables->GetNumVarObsIDs(), false));
  while (variables->GetNumVarObsIDs() < m_headerRows)
    nc->AddSecondaryVariableID(CellText(1, variables->GetNumVarObsIDs() + 1));
  for (int r = 2; r <= m_headerRows; ++r) variables->SetIDLabel(r, CellText(1, r));
  const NCIntegralVector<unsigned long, 0>& varIds = *dataSet->GetVarIDs();
  for (int col = 1; col <= static_cast<int>(m_kinds.size()); ++col) {
    const int kind = KindOf(col), j = DatasetColumnOf(col);
    if ((kind != XValue && kind != ObservedY) || j < 1 || j > varIds.Size()) continue;
    VarObsInfo* info = (*variables)[varIds[j]];
    if (info == nullptr) continue;
    for (int r = 2; r <= m_headerRows; ++r) info->SetUserID(CellText(col, r), r, variables);
  }
  variables->SetIsDirty(true);
  nc->SetIsDirty(true);
  project.ResetIDLabelCaches();
}

// Stores in a fixed order: values first, while the rows of m_values still match the dataset, then
// deletions, then insertions, and last the save. Each failure is shown to the user.
bool PredictionsetListInterface::StoreValues(OzmiraProject& project) {
  NCDataSet* dataSet = project.GetDataSet(m_predictionSet);
  NCProject* nc = project.GetProject();
  // A different size means the dataset changed behind the list, and its values would land in the
  // wrong rows or columns.
  if (dataSet == nullptr || dataSet->GetData() == nullptr || dataSet->GetObsIDs() == nullptr ||
      dataSet->GetData()->SizeRows() != m_values.SizeRows() ||
      dataSet->GetData()->SizeColumns() != m_values.SizeColumns()) {
    OvMessageBox(nullptr, "The predictionset has changed and the edits cannot be stored.", nullptr,
                 MB_OK | MB_ICONERROR);
    return false;
  }
  if (!dataSet->SetValues(&m_values)) {
    OvMessageBox(nullptr, "The changes of the predictionset could not be stored.", nullptr, MB_OK | MB_ICONERROR);
    return false;
  }
  if (m_observationsDeleted) {
    NCIntegralVector<int, -99> rows;
    std::vector<int> positions;
    for (unsigned long observation : m_deletedObservations) {
      const auto it = std::find(m_datasetObservations.begin(), m_datasetObservations.end(), observation);
      if (it != m_datasetObservations.end()) positions.push_back(static_cast<int>(it - m_datasetObservations.begin()) + 1);
    }
    // The positions refer to the dataset before any removal, so they are collected first, freed of
    // duplicates and removed in one call.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    for (int position : positions) rows.push_back(position);
    if (rows.Size() > 0) dataSet->RemoveObservation(&rows, false, true);
    // Read again from the dataset, so that the insert positions below count the observations that
    // remain.
    m_datasetObservations.clear();
    for (int i = 1; i <= dataSet->GetObsIDs()->Size(); ++i) m_datasetObservations.push_back((*dataSet->GetObsIDs())[i]);
    m_deletedObservations.clear();
  }
  if (m_observationsInserted) {
    NCObservations* observations = nc->GetObservations();
    for (std::size_t i = 0; i < m_rowObservations.size() && observations != nullptr; ++i) {
      if (m_rowObservations[i] != kNewObservation) continue;
      const int row = m_headerRows + 1 + static_cast<int>(i);
      std::vector<CString> ids;
      for (int k = 1; k <= m_idColumns; ++k) ids.push_back(CellText(k, row));
      // An observation is created with a text for every identifier the project has, empty where
      // the sheet has no column.
      for (int k = m_idColumns + 1; k <= observations->GetNumVarObsIDs(); ++k) ids.push_back(CString());
      ObservationInfo* added = observations->Add(new ObservationInfo(ids), observations->GetInfosByUserID(1).get());
      if (added == nullptr) continue;
      // The new observation goes after the one of the row above it.
      int position = 1;
      if (i > 0) {
        const unsigned long previous = m_rowObservations[i - 1];
        const auto it = std::find(m_datasetObservations.begin(), m_datasetObservations.end(), previous);
        position = it != m_datasetObservations.end() ? static_cast<int>(it - m_datasetObservations.begin()) + 2
                                                     : static_cast<int>(m_datasetObservations.size()) + 1;
      }
      NCIntegralVector<unsigned long, 0> one;
      one.push_back(added->GetUniqueID());
      dataSet->AddObservations(&one, position, false);
      // Repeats the insertion in the list's own order, so that the next new row computes its
      // position from the present state.
      m_datasetObservations.insert(m_datasetObservations.begin() + (position - 1), added->GetUniqueID());
      // Replaces the mark for a new observation. A second new row directly below then finds this
      // one as its predecessor and follows it.
      m_rowObservations[i] = added->GetUniqueID();
      // The primary identifier may have been made unique.
      SetCellText(1, row, added->GetUserID(1));
      for (int col = 1; col <= static_cast<int>(m_kinds.size()); ++col) {
        const int kind = KindOf(col), j = DatasetColumnOf(col);
        if ((kind != XValue && kind != QualitativeX && kind != ObservedY) || j < 1) continue;
        float value = kPredictionListMissing;
        // m_values has no row for a new observation, so its values are read from the sheet's
        // texts.
        if (kind == QualitativeX) value = CodeOf(col, CellText(col, row));
        else if (!ReadPredictionNumber(CellText(col, row), value)) value = kPredictionListMissing;
        dataSet->SetValue(position, j, value, false, false);
      }
    }
    observations->SetIsDirty(true);
    nc->SetIsDirty(true);
    project.ResetObservationCaches();
  }
  if (!dataSet->Save()) {
    OvMessageBox(nullptr, "The changes of the predictionset could not be stored.", nullptr, MB_OK | MB_ICONERROR);
    return false;
  }
  return true;
}

// Stores all pending edits and returns false when something was refused or failed. Identifiers go
// first, because StoreValues creates new observations with the identifier columns the project then
// has. A part that was stored has its flag cleared, so a second try after a failure does not
// repeat it.
bool PredictionsetListInterface::Apply() {
  if (!IsModified()) return true;
  OzmiraProject* project = GetCurrentProject(GetProjectSource());
  if (project == nullptr || project->GetProject() == nullptr || project->GetDataSet(m_predictionSet) == nullptr) {
    OvMessageBox(nullptr, "The predictionset has changed and the edits cannot be stored.", nullptr,
                 MB_OK | MB_ICONERROR);
    return false;
  }
  {
    // The values are checked before anything is stored, so that a refusal
    // leaves the project as it was.
    NCDataSet* dataSet = project->GetDataSet(m_predictionSet);
    if (m_valuesModified && (dataSet->GetData() == nullptr || dataSet->GetData()->SizeRows() != m_values.SizeRows() ||
                             dataSet->GetData()->SizeColumns() != m_values.SizeColumns())) {
      OvMessageBox(nullptr, "The predictionset has changed and the edits cannot be stored.", nullptr,
                   MB_OK | MB_ICONERROR);
      return false;
    }
  }
  // A refusal here, such as declining to delete a model, stops before variable identifiers and
  // values are written.
  if (m_obsIdsModified && !StoreObservationIds(*project)) return false;
  if (m_varIdsModified) StoreVariableIds(*project);
  m_varIdsModified = false;
  if (m_valuesModified && !StoreValues(*project)) return false;
  // The flags must be cleared before the signal below, since the list's own slot refills only when
  // nothing is modified.
  m_valuesModified = false;
  m_observationsDeleted = m_observationsInserted = false;
  if (std::shared_ptr<OzmiraModel> model = project->GetActiveModel()) {
    try {
      project->CreatePredictions(m_predictionSet, model->GetModelNumber(), true);
    } catch (const Exception&) {
      // The list shows the stored values; predictions follow when they can.
    }
  }
  // The list shows the stored values from here on.
  ApplicationSignals::Instance().ObservationInfoChanged(m_predictionSet);
  UpdateReport(false, nullptr);
  return true;
}

bool PredictionsetListInterface::CanClose() {
  if (!IsModified()) return true;
  const int answer = OvMessageBox(nullptr, "The predictionset has been changed. Do you want to save the changes?",
                                  nullptr, MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDCANCEL) return false;
  // A failed store keeps the window open, so the edits are not lost.
  if (answer == IDYES) return Apply();
  // Answering No drops the flags, so a later call does not ask again.
  m_valuesModified = m_obsIdsModified = m_varIdsModified = false;
  return true;
}

const FieldDef* PredictionsetListInterface::GetDynamicFieldDef(int visible, int row, int&) const {
  const int col = DataColumnOfVisibleColumn(visible);
  // Every call fills the same m_cellFormat and returns its address, so the result holds only until
  // the next call. A negative type keeps the entry's own field type.
  auto make = [this](int entry, int type) {
    m_cellFormat = type < 0 ? GetListCellFormat(entry)
                            : CopyListCellFormat(entry, static_cast<FieldDef::FieldType>(type));
    return &m_cellFormat;
  };
  const int kind = KindOf(col);
  if (kind < 0) return make(13, -1);
  // This corner cell belongs to the first observation identifier and has the same format whatever
  // the other header rows hold.
  if (col == 1 && row == 1) return make(13, 0);
  if (row <= m_headerRows) {
    switch (kind) {
      case PrimaryId: return make(row == 1 ? 13 : 15, 0);
      case SecondaryId: return make(row == 1 ? 14 : 16, 0);
      case XValue: return row == 1 ? make(2, 0) : make(3, -1);
      case ObservedY: return row == 1 ? make(4, 0) : make(5, -1);
      case QualitativeX: return row == 1 ? make(6, 0) : make(7, -1);
      default: return make(21, -1);
    }
  }
  if (kind == PrimaryId) return make(11, 0);
  if (kind == SecondaryId) return make(12, -1);
  if (kind == Classification || kind == ObservedClass) return make(22, -1);
  if (kind == PredictedY || kind == WavelengthCorrelation) return make(20, -1);
  // The text decides as well as the kind: an empty value cell has a format of its own, so it
  // changes as soon as a value is entered or cleared.
  if (CellText(col, row).IsEmpty()) return make(0, m_readOnly || DatasetColumnOf(col) < 1 ? 1 : -1);
  // A category is chosen from its drop-down in an editable list.
  if (kind == QualitativeX) return make(24, m_readOnly ? 0 : -1);
  return make(24, m_readOnly ? 1 : -1);
}

namespace {
// Shared by writing and reading, so that a key means the same group both ways. The numbers are
// those InGroup understands and must cover the groups Fill hides.
const std::pair<const char*, int> kGroupKeys[] = {{"ShowPrimaryID", 0},      {"ShowSecondaryID", 1}, {"ShowClassification", 7},
                                                  {"ShowXVariables", 3},     {"ShowYVarPS", 5},      {"ShowYPredPS", 6},
                                                  {"ShowWaveCorr", 9}};
}  // namespace

void PredictionsetListInterface::WriteSettings(ConfigurationSection& section) {
  OzmiraListInterface::WriteSettings(section);
  section.WriteInt("Source", m_predictionSet);
  for (const auto& [key, group] : kGroupKeys) section.WriteBool(key, IsGroupShown(group));
}

// Only records the choices; Fill applies them later. Without a usable source it takes the first
// active prediction set with a positive number.
void PredictionsetListInterface::ReadSettings(ConfigurationSection& section) {
  OzmiraProject* project = GetCurrentProject(GetProjectSource());
  int source = 0;
  if (!section.ReadInt("Source", source) || source < 1) {
    source = 0;
    if (project != nullptr)
      for (int set : project->GetActivePredictionSets())
        if (set > 0) {
          source = set;
          break;
        }
  }
  const int sets = project != nullptr ? project->GetNumPredictionSets() : 0;
  // A number the project does not have falls back to set 2, or to 1 when there are fewer than two
  // sets. Source 5 in a project with 3 sets therefore becomes 2.
  if (source < 1 || source > sets) source = sets < 2 ? 1 : 2;
  m_predictionSet = source;
  m_initialGroups.clear();
  for (const auto& [key, group] : kGroupKeys) {
    // A missing key counts as not shown.
    bool shown = false;
    if (section.ReadBool(key, shown) && shown) m_initialGroups.insert(group);
  }
}

// ---- series ----

OzDataSeries* PredictionsetListInterface::CreateDataSeries(bool fromSelection) {
  // Every data request is tied to this list's project source and prediction set here. The result
  // may be null for a name the registry does not know, so callers test it before use.
  auto request = [this](const char* name) {
    OzProjectData* data = OzProjectDataRegistry::Instance().Create(name);
    if (data != nullptr) {
      data->mbConnectedProject = GetProjectSource();
      data->miPredictionSet = m_predictionSet;
    }
    return data;
  };
  // Held by a smart pointer, so that the early return on a cancelled question and an empty result
  // free it.
  auto series = std::make_unique<OzDataSeries>(OzDataSeries::List, nullptr);
  series->SetXAxisSeries(0, request("Num"));
  series->SetPredictions({m_predictionSet});
  // The number of a value column among the columns of its kind.
  auto indexOf = [this](int column) {
    const int kind = KindOf(column);
    int index = 0;
    for (int c = 1; c <= column; ++c) {
      const int k = KindOf(c);
      // Plain and qualitative X columns count as one kind, as they share one data source. For the
      // kinds PrimaryId, ObservedY, XValue, QualitativeX, XValue, column 5 has index 3.
      const bool same = kind == XValue || kind == QualitativeX ? (k == XValue || k == QualitativeX) : k == kind;
      if (same) ++index;
    }
    return index;
  };
  std::set<int> rows, columns;
  GetSelectedRowsAndColumns(rows, columns, *this);
  if (fromSelection && (!rows.empty() || !columns.empty())) {
    for (int visible : columns) {
      // The selection counts visible columns, so each is translated first; identifier and class
      // columns have no series and are skipped.
      const int column = DataColumnOfVisibleColumn(visible), kind = KindOf(column);
      const char* name = kind == ObservedY ? "YVarPS"
                         : kind == PredictedY ? "YPredPS"
                         : kind == XValue || kind == QualitativeX ? "CodedXVarPS"
                                                                  : nullptr;
      if (name == nullptr) continue;
      if (OzProjectData* data = request(name)) {
        data->miIndex1 = indexOf(column);
        if (kind == PredictedY) data->miComponent1 = m_componentCount;
        series->AddSeries(data, 0);
      }
    }
    // Selected rows count only when no column is selected. With 2 header rows, row 5 asks for
    // observation 5 - 2 = 3, and header rows are skipped.
    if (columns.empty())
      for (int row : rows)
        if (row > m_headerRows)
          if (OzProjectData* data = request("ObsDS")) {
            data->mIndexes1 = {row - m_headerRows};
            series->AddSeries(data, 0);
          }
  } else {
    bool observations = false;
    // Without a usable selection the whole list is taken, and cancelling the question gives no
    // series at all.
    if (!ChooseObservationSeries(*this, observations)) return nullptr;
    if (observations) {
      if (OzProjectData* data = request("ObsDS")) series->AddSeries(data, 0);
    } else {
      // Only column groups that are shown contribute, so hiding a group also leaves it out of the
      // series.
      if (IsYVarPSShown())
        if (OzProjectData* data = request("YVarPS")) series->AddSeries(data, 0);
      if (IsYPredPSShown())
        if (OzProjectData* data = request("YPredPS")) {
          data->miComponent1 = -1;
          series->AddSeries(data, 0);
        }
      if (IsXVariablesShown())
        if (OzProjectData* data = request("CodedXVarPS")) series->AddSeries(data, 0);
    }
  }
  // A series without content is not handed out; otherwise ownership passes to the caller.
  return series->GetSeriesCount(0) > 0 ? series.release() : nullptr;
}
