#include "app/lists/PredictionsetListInterface.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <boost/signals2/shared_connection_block.hpp>

#include "app/lists/ListCellFormats.h"
#include "app/plotviews/OzDataSeriesHolder.h"
#include "app/project/ApplicationSignals.h"
#include "app/project/CurrentObjects.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/project/ProjectUtilities.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/VarObsInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "numeric/containers/NCIntegralVector.h"
#include "worksheet/window/VirtualWorksheet.h"
#include "utilities/strings/OvString.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CWnd.h"
#include "platform/window/WinDefs.h"
#include "project/core/NCProject.h"
#include "utilities/Exception.h"
#include "utilities/config/ConfigurationSection.h"

namespace {

constexpr float kPredictionListMissing = -99.0f;

// The number a whole text reads as; false for an empty or other text.
bool ReadPredictionNumber(const CString& text, float& value) {
  CString trimmed(text);
  trimmed.Trim();
  if (trimmed.IsEmpty()) return false;
  // A number beyond float's range would be stored as infinite.
  return OvString::ToFloat(trimmed, value) && std::isfinite(value) && value != kPredictionListMissing;
}

}  // namespace

PredictionsetListInterface::PredictionsetListInterface(bool readOnly) : m_readOnly(readOnly) {
  SetDefaultType(FieldDef::DynamicField);
  if (OzmiraProject* project = GetCurrentProject(false)) {
    m_removedConnection = project->ConnectPredictionSetsRemoved([this](const std::vector<int>& removed) {
      if (std::find(removed.begin(), removed.end(), m_predictionSet) == removed.end()) return;
      boost::signals2::shared_connection_block block(m_removedConnection);
      if (auto* view = dynamic_cast<CWnd*>(GetWorksheet())) OzDataSeriesHolder::PostCloseToFrame(*view);
    });
  }
  m_observationInfoConnection = ApplicationSignals::Instance().ObservationInfoChanged.connect([this](int) {
    // Edits not yet applied are kept rather than replaced by the dataset.
    if (m_predictionSet >= 1 && !m_valuesModified) Refill();
  });
}

PredictionsetListInterface::~PredictionsetListInterface() {
  m_removedConnection.disconnect();
  m_observationInfoConnection.disconnect();
}

void PredictionsetListInterface::SetProjectSource(bool raw) {
  OzmiraListInterface::SetProjectSource(raw);
  Refill();
}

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
  m_valuesModified = false;
  m_caption = dataSet->GetName();
  m_values = *dataSet->GetData();
  NCProject* nc = project->GetProject();
  const NCObservations* observations = nc->GetObservations();
  const NCVariables* variables = nc->GetVariables();
  const std::vector<CString> obsLabels = project->GetObservationIDLabels();
  const std::vector<CString> varLabels = project->GetVariableIDLabels();
  m_idColumns = std::max<int>(1, static_cast<int>(obsLabels.size()));
  m_headerRows = std::max<int>(1, static_cast<int>(varLabels.size()));
  const NCIntegralVector<unsigned long, 0>& obsIds = *dataSet->GetObsIDs();
  const NCIntegralVector<unsigned long, 0>& varIds = *dataSet->GetVarIDs();
  const int n = obsIds.Size(), v = varIds.Size();

  std::vector<CString> yNames;
  if (std::shared_ptr<OzmiraModel> model = project->GetActiveModel()) {
    const OzmiraProject::NameRows& ys = model->GetYVariables();
    if (!ys.empty()) yNames = ys.front();
  }

  const int columns = m_idColumns + v, rows = m_headerRows + n;
  m_texts.assign(static_cast<std::size_t>(rows), std::vector<CString>(static_cast<std::size_t>(columns)));
  m_kinds.assign(static_cast<std::size_t>(columns), PrimaryId);
  m_datasetColumns.assign(static_cast<std::size_t>(columns), -1);
  auto at = [this](int col, int row) -> CString& {
    return m_texts[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)];
  };
  for (int r = 2; r <= m_headerRows && r <= static_cast<int>(varLabels.size()); ++r) at(1, r) = varLabels[r - 1];
  for (int k = 1; k <= m_idColumns; ++k) {
    if (k <= static_cast<int>(obsLabels.size())) at(k, 1) = obsLabels[k - 1];
    m_kinds[static_cast<std::size_t>(k - 1)] = k == 1 ? PrimaryId : SecondaryId;
    for (int i = 1; i <= n; ++i) {
      const VarObsInfo* info = observations ? static_cast<const VarObsInfo*>((*observations)[obsIds[i]]) : nullptr;
      if (info != nullptr) at(k, m_headerRows + i) = info->GetUserID(k);
    }
  }
  for (int j = 1; j <= v; ++j) {
    const int col = m_idColumns + j;
    const VarObsInfo* info = variables ? static_cast<const VarObsInfo*>((*variables)[varIds[j]]) : nullptr;
    for (int r = 1; r <= m_headerRows; ++r)
      if (info != nullptr) at(col, r) = info->GetUserID(r);
    const bool isY = std::find(yNames.begin(), yNames.end(), at(col, 1)) != yNames.end();
    m_kinds[static_cast<std::size_t>(col - 1)] = isY ? ObservedY : XValue;
    m_datasetColumns[static_cast<std::size_t>(col - 1)] = j;
    for (int i = 1; i <= n && i <= m_values.SizeRows(); ++i) {
      const float value = j <= m_values.SizeColumns() ? m_values[i][j] : kPredictionListMissing;
      if (value != kPredictionListMissing) at(col, m_headerRows + i) = FormatNumber7(value);
    }
  }
  ResetOff();
  SetSize(columns, rows);
  SetLockedCols(m_idColumns > 4 ? 1 : m_idColumns);
  SetLockedRows(m_headerRows > 4 ? 1 : m_headerRows);
  ResetWorksheetWindow();
  ResetOn();
}

int PredictionsetListInterface::KindOf(int col) const {
  return col >= 1 && col <= static_cast<int>(m_kinds.size()) ? m_kinds[static_cast<std::size_t>(col - 1)] : -1;
}

CString PredictionsetListInterface::CellText(int col, int row) const {
  if (row < 1 || row > static_cast<int>(m_texts.size())) return CString();
  const std::vector<CString>& line = m_texts[static_cast<std::size_t>(row - 1)];
  if (col < 1 || col > static_cast<int>(line.size())) return CString();
  return line[static_cast<std::size_t>(col - 1)];
}

CString PredictionsetListInterface::GetData(int col, int row) {
  const CString text = CellText(col, row);
  return text == "-99" ? CString() : text;
}

bool PredictionsetListInterface::IsVariableColumn(int column) {
  const int kind = KindOf(column);
  return kind == XValue || kind == ObservedY;
}

bool PredictionsetListInterface::UserChangedData(int col, int row, const char* text) {
  const int kind = KindOf(col);
  if (row <= 1 || kind < 0 || row > static_cast<int>(m_texts.size())) return false;
  // Identifiers are shown here; changes to them would need the project's
  // identifier kinds as well, so they are refused rather than dropped.
  if (row <= m_headerRows || kind == PrimaryId || kind == SecondaryId) return false;
  if (m_readOnly) return false;
  const CString trimmed = [text] {
    CString t(text != nullptr ? text : "");
    t.Trim();
    return t;
  }();
  float value = 0.0f;
  if (!trimmed.IsEmpty() && !ReadPredictionNumber(trimmed, value)) {
    OvMessageBox(nullptr, "Please enter a number.", nullptr, MB_OK | MB_ICONWARNING);
    return false;
  }
  UpdateValue(col, row, trimmed);
  return true;
}

void PredictionsetListInterface::UpdateValue(int col, int row, const char* text) {
  const int kind = KindOf(col);
  if (kind != XValue && kind != ObservedY) return;
  const int datasetRow = row - m_headerRows;
  const int datasetColumn = m_datasetColumns[static_cast<std::size_t>(col - 1)];
  float value = kPredictionListMissing;
  const CString given(text != nullptr ? text : "");
  if (!ReadPredictionNumber(given, value)) value = kPredictionListMissing;
  if (datasetRow >= 1 && datasetRow <= m_values.SizeRows() && datasetColumn >= 1 &&
      datasetColumn <= m_values.SizeColumns())
    m_values(datasetRow, datasetColumn, value);
  m_texts[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)] =
      value == kPredictionListMissing ? CString() : given;
  const bool first = !m_valuesModified;
  m_valuesModified = true;
  if (first) ApplicationSignals::Instance().DatasetEdited();
}

bool PredictionsetListInterface::Apply() {
  if (!m_valuesModified) return true;
  OzmiraProject* project = GetCurrentProject(GetProjectSource());
  NCDataSet* dataSet = project != nullptr ? project->GetDataSet(m_predictionSet) : nullptr;
  if (dataSet == nullptr || dataSet->GetData() == nullptr ||
      dataSet->GetData()->SizeRows() != m_values.SizeRows() ||
      dataSet->GetData()->SizeColumns() != m_values.SizeColumns()) {
    OvMessageBox(nullptr, "The predictionset has changed and the edits cannot be stored.", nullptr,
                 MB_OK | MB_ICONERROR);
    return false;
  }
  if (!dataSet->SetValues(&m_values) || !dataSet->Save()) {
    OvMessageBox(nullptr, "The changes of the predictionset could not be stored.", nullptr, MB_OK | MB_ICONERROR);
    return false;
  }
  m_valuesModified = false;
  // The list shows the stored values from here on.
  ApplicationSignals::Instance().ObservationInfoChanged(m_predictionSet);
  return true;
}

bool PredictionsetListInterface::CanClose() {
  if (!IsModified()) return true;
  const int answer = OvMessageBox(nullptr, "The predictionset has been changed. Do you want to save the changes?",
                                  nullptr, MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDCANCEL) return false;
  if (answer == IDYES) return Apply();
  m_valuesModified = false;
  return true;
}

const FieldDef* PredictionsetListInterface::GetDynamicFieldDef(int col, int row, int&) const {
  auto make = [this](int entry, int type) {
    m_cellFormat = type < 0 ? GetListCellFormat(entry)
                            : CopyListCellFormat(entry, static_cast<FieldDef::FieldType>(type));
    return &m_cellFormat;
  };
  const int kind = KindOf(col);
  if (kind < 0) return make(13, -1);
  if (col == 1 && row == 1) return make(13, 0);
  if (row <= m_headerRows) {
    switch (kind) {
      case PrimaryId: return make(row == 1 ? 13 : 15, 0);
      case SecondaryId: return make(row == 1 ? 14 : 16, 0);
      case XValue: return row == 1 ? make(2, 0) : make(3, 0);
      case ObservedY: return row == 1 ? make(4, 0) : make(5, 0);
      default: return make(21, -1);
    }
  }
  if (kind == PrimaryId) return make(11, 0);
  if (kind == SecondaryId) return make(12, 0);
  if (CellText(col, row).IsEmpty()) return make(0, m_readOnly ? 1 : -1);
  return make(24, m_readOnly ? 1 : -1);
}

void PredictionsetListInterface::WriteSettings(ConfigurationSection& section) {
  OzmiraListInterface::WriteSettings(section);
  section.WriteInt("Source", m_predictionSet);
}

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
  if (source < 1 || source > sets) source = sets < 2 ? 1 : 2;
  m_predictionSet = source;
}
