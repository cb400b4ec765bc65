/*
 * Collects names, data and variable roles that a client hands over and turns them into one
 * spreadsheet for project creation. The Add methods copy a label and its names side by side, so
 * entry i of a label list belongs to entry i of its name list, and they book the memory through
 * HoldBytes before storing. TemplateSettings gathers types and group indexes that meet the real
 * column counts in BuildImportSpreadsheet. That function checks the shape, fills the cells, then
 * sets the column and row kinds. It also fits the settings' type list to the data, so
 * ToCreationSettings belongs after it.
 */
#include "app/automation/ImportObjects.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/automation/AutomationTypes.h"
#include "app/automation/Vectors.h"
#include "app/document/OzmiraDoc.h"
#include "app/shell/CommandLineProjects.h"
#include "app/core/CurrentDocument.h"
#include "app/sheet/OzmiraSpreadSheet.h"
#include "utilities/Exception.h"
#include "utilities/strings/OvString.h"

namespace OzCOM {

namespace {

// The not-available text of the document at the first conversion, kept for
// the rest of the process.
const std::string& ImportNotAvailableText() {
  // The text is copied into a std::string because the static outlives the document it came from.
  static const std::string text = [] {
    OzmiraDoc* document = GetCurrentDocument(false);
    return std::string(document != nullptr ? static_cast<const char*>(document->GetNotAvailableText()) : "N/A");
  }();
  return text;
}

std::string TrimmedImportText(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  const auto last = text.find_last_not_of(" \t\r\n");
  // A character was found from the front, so the search from the back finds one too and last needs
  // no check. For " -99 " first is 1 and last is 3, which gives a length of 3.
  return text.substr(first, last - first + 1);
}

// Equal within a relative tolerance of 2^-23 scaled by the binary exponent
// of the larger magnitude.
bool NearlyMinus99(double value) {
  // Taking at least 99 keeps the exponent from dropping below 7, since 99 is about 0.773 times
  // 2^7. Near -99 the tolerance is thus 2^(7-23), about 0.000015: -99.00001 counts as -99, while
  // -99.0001 is 0.0001 away and does not.
  const double larger = std::max(std::fabs(value), 99.0);
  int exponent = 0;
  std::frexp(larger, &exponent);
  return std::fabs(value + 99.0) <= std::ldexp(1.0, exponent - 23);
}

}  // namespace

std::string NormaliseImportCell(const std::string& text, const char* notAvailableText) {
  // The trimmed copy serves the tests only: a text that is kept goes back with its own blanks.
  const std::string trimmed = TrimmedImportText(text);
  if (trimmed.empty() || trimmed == notAvailableText) return text;
  char* end = nullptr;
  // Cleared first, as an ERANGE left by an earlier call could make a good number look out of
  // range.
  errno = 0;
  const double value = OvString::ovstrtod(trimmed.c_str(), &end);
  // Keeps text that holds no number, has something after the number ("-99 kg") or is out of range.
  if (end == trimmed.c_str() || *end != '\0' || errno == ERANGE) return text;
  if (!NearlyMinus99(value)) return text;
  char buffer[32];
  // Gives "-99.000100", far enough from -99 that NearlyMinus99 does not match it, so a second pass
  // leaves the cell alone.
  std::snprintf(buffer, sizeof buffer, "%f", -99.0001);
  return buffer;
}

// Import.

Import::Import() : AutomationObject(ImportType(), kKind) {}

// HoldBytes is given the new total, not the increase, so the bytes already held are added in. A
// null label weighs as an empty one, which is what gets stored for it.
std::size_t Import::AddedListBytes(BSTR label, const StringVector& names) const {
  return AutomationMemory::Sum(HeldByteCount(), TextBytes(label ? std::strlen(label) : 0) + names.HeldByteCount());
}

HRESULT Import::AddObservationNames(BSTR label, IDispatch* names) {
  return RunFramed([&]() -> HRESULT {
    if (names == nullptr) return E_NULL_POINTER;
    StringVector* vector = Lookup<StringVector>(names);
    if (vector == nullptr) return E_INVALID_OBJECT_USED;
    if (vector->Storage() == nullptr) return E_INTERNAL_UNKNOWN;
    // Booked before either list grows, so a refusal leaves the import as it was.
    if (!HoldBytes(AddedListBytes(label, *vector))) return E_OUTOFMEMORY;
    // BuildImportSpreadsheet counts the labels and indexes the columns with that count, so both
    // lists must grow together. A repeated label is not merged but adds one more ID column.
    observationLabels.push_back(label ? label : "");
    observationColumns.push_back(*vector->Storage());
    return S_OK;
  });
}

// Works as AddObservationNames does, but each call adds an ID row above the data, its names
// running over the data columns from the left.
HRESULT Import::AddVariableNames(BSTR label, IDispatch* names) {
  return RunFramed([&]() -> HRESULT {
    if (names == nullptr) return E_NULL_POINTER;
    StringVector* vector = Lookup<StringVector>(names);
    if (vector == nullptr) return E_INVALID_OBJECT_USED;
    if (vector->Storage() == nullptr) return E_INTERNAL_UNKNOWN;
    if (!HoldBytes(AddedListBytes(label, *vector))) return E_OUTOFMEMORY;
    variableLabels.push_back(label ? label : "");
    variableRows.push_back(*vector->Storage());
    return S_OK;
  });
}

// A second matrix replaces the first, whereas the name lists grow. The new total leaves out the
// old rows: with 1000 bytes held, 400 of them data, a matrix of 700 asks for 1300.
HRESULT Import::AddDataMatrix(IDispatch* matrix) {
  return RunFramed([&]() -> HRESULT {
    if (matrix == nullptr) return E_NULL_POINTER;
    StringMatrix* data = Lookup<StringMatrix>(matrix);
    if (data == nullptr) return E_INVALID_OBJECT_USED;
    if (data->Storage() == nullptr) return E_INTERNAL_UNKNOWN;
    // The copy weighs what the matrix holds; the old rows go before it is
    // made, so that both are never held at once.
    if (!HoldBytes(AutomationMemory::Sum(HeldByteCount() - m_dataBytes, data->HeldByteCount()))) return E_OUTOFMEMORY;
    // Swapping with an empty temporary gives the storage back at once; clear() would keep the
    // outer vector's capacity.
    std::vector<std::vector<std::string>>().swap(dataRows);
    dataRows = *data->Storage();
    m_dataBytes = data->HeldByteCount();
    return S_OK;
  });
}

HRESULT Import::CheckShape() const {
  if (dataRows.empty()) return S_OK;  // the conversion says what is missing
  const std::size_t columns = dataRows.front().size();
  for (const auto& row : dataRows)
    if (row.size() != columns) return E_SIZE_MISSMATCH;
  // Names may be fewer than the rows they label: with 3 data rows an ID column of 2 names passes
  // and one of 4 does not.
  for (const auto& column : observationColumns)
    if (column.size() > dataRows.size()) return E_INDEX_OUT_OF_BOUNDS;
  for (const auto& row : variableRows)
    if (row.size() > columns) return E_INDEX_OUT_OF_BOUNDS;
  return S_OK;
}

// The union members are read without a look at vt, so the arguments must already have the types
// used here.
HRESULT Import::InvokeMember(const AutomationMember& member, const VARIANT* args, VARIANT*) {
  switch (member.dispid) {
    case import::AddObservationNames: return AddObservationNames(args[0].bstrVal, args[1].pdispVal);
    case import::AddVariableNames: return AddVariableNames(args[0].bstrVal, args[1].pdispVal);
    case import::AddDataMatrix: return AddDataMatrix(args[0].pdispVal);
    default: return DISP_E_MEMBERNOTFOUND;
  }
}

// Template settings.

TemplateSettings::TemplateSettings() : AutomationObject(TemplateSettingsType(), kKind) {}

HRESULT TemplateSettings::SetVariableType(long index, long type) {
  return RunFramed([&]() -> HRESULT {
    if (index < 1) return E_INDEX_OUT_OF_BOUNDS;
    // Everything between the two ends passes as valid, so the check depends on how the VART_
    // values are ordered.
    if (type < VART_CONTINUOUS_X || type > VART_NOT_SET) return E_INVALIDARG;
    if (!HoldBytes(AutomationMemory::Product(std::size_t(index), sizeof(int)))) return E_OUTOFMEMORY;
    variableTypes.resize(static_cast<std::size_t>(index), VART_NOT_SET);
    variableTypes[index - 1] = int(type);
    return S_OK;
  });
}

HRESULT TemplateSettings::SetGroupIndex(long index, long group) {
  return RunFramed([&]() -> HRESULT {
    if (group != GI_VAR_DATA_INDEX && index == 1) return E_FAIL;
    if (group == GI_VAR_DATA_INDEX)
      variableDataIndex = index;
    else
      observationLabelIndex = index;
    return S_OK;
  });
}

HRESULT TemplateSettings::SetModelType(long type) {
  if (type < MT_DEFAULT || type > MT_OPLS) return E_INVALIDARG;
  modelType = type;
  return S_OK;
}

// The type list is copied as it stands. CreateProject calls this after BuildImportSpreadsheet,
// when the list has one entry for each data column.
AutomationTemplateSettings TemplateSettings::ToCreationSettings() const {
  AutomationTemplateSettings settings;
  settings.modelType = int(modelType);
  settings.observationLabelIndex = int(observationLabelIndex);
  settings.variableDataIndex = int(variableDataIndex);
  settings.variableTypes = variableTypes;
  return settings;
}

HRESULT TemplateSettings::InvokeMember(const AutomationMember& member, const VARIANT* args, VARIANT*) {
  switch (member.dispid) {
    case templatesettings::SetVariableType: return SetVariableType(args[0].lVal, args[1].lVal);
    case templatesettings::SetGroupIndex: return SetGroupIndex(args[0].lVal, args[1].lVal);
    case templatesettings::SetModelType: return SetModelType(args[0].lVal);
    default: return DISP_E_MEMBERNOTFOUND;
  }
}

// The conversion.

std::unique_ptr<OzmiraSpreadSheet> BuildImportSpreadsheet(const Import& import, TemplateSettings* settings) {
  // The checks come before the sheet is made; once they pass, front() and the indexes used to fill
  // the cells are in range.
  if (import.dataRows.empty()) throw Exception("No dataset.");
  if (import.variableRows.empty()) throw Exception("No variable names set.");
  if (import.observationColumns.empty()) throw Exception("No observation names set.");
  if (import.CheckShape() != S_OK) throw Exception("The sizes of the imported names and data do not match.");

  const int O = int(import.observationLabels.size());
  const int V = int(import.variableLabels.size());
  const int N = int(import.dataRows.size());
  const int M = int(import.dataRows.front().size());
  auto sheet = std::make_unique<OzmiraSpreadSheet>();
  // Columns come first, then rows, and cells count from 1. With 2 observation labels, 1 variable
  // label and 3 rows of 4 values the sheet is 6 columns by 4 rows, and the first value lands in
  // column 3, row 2.
  sheet->SetDataSize(O + M, V + N);

  const std::string& notAvailable = ImportNotAvailableText();
  for (int r = 0; r < N; ++r)
    for (int j = 0; j < M; ++j)
      sheet->Set(O + j + 1, V + r + 1, NormaliseImportCell(import.dataRows[r][j], notAvailable.c_str()).c_str());
  for (int i = 0; i < V; ++i) sheet->Set(1, i + 1, import.variableLabels[i].c_str());
  for (int i = 0; i < V; ++i)
    for (std::size_t k = 0; k < import.variableRows[i].size(); ++k)
      sheet->Set(O + int(k) + 1, i + 1, import.variableRows[i][k].c_str());
  // Runs after the variable labels, so in cell (1, 1), which both loops write, the first
  // observation label stays.
  for (int i = 0; i < O; ++i) sheet->Set(i + 1, 1, import.observationLabels[i].c_str());
  for (int i = 0; i < O; ++i)
    for (std::size_t k = 0; k < import.observationColumns[i].size(); ++k)
      sheet->Set(i + 1, V + int(k) + 1, import.observationColumns[i][k].c_str());

  sheet->mColumnTypes.assign(O, SecondaryObsID);
  // Without settings each data column counts as continuous X; with settings, a column that was
  // given no type becomes NotSet instead.
  sheet->mColumnTypes.insert(sheet->mColumnTypes.end(), M, ContinuousX);
  if (settings != nullptr) {
    // Changes the caller's settings object: a short list is filled up with VART_NOT_SET and a long
    // one is cut to the data columns.
    settings->variableTypes.resize(M, VART_NOT_SET);
    for (int i = 0; i < M; ++i) {
      int flag = NotSet;
      switch (settings->variableTypes[i]) {
        case VART_CONTINUOUS_X: flag = ContinuousX; break;
        case VART_CONTINUOUS_Y: flag = ContinuousY; break;
        case VART_DISCRETE_X: flag = CategoricalX; break;
        case VART_CONTINUOUS_EXCLUDED: flag = ContinuousExcluded; break;
        case VART_DISCRETE_EXCLUDED: flag = CategoricalExcluded; break;
        default: flag = NotSet; break;
      }
      sheet->mColumnTypes[O + i] = flag;
    }
    const long g = settings->observationLabelIndex;
    const long h = settings->variableDataIndex;
    // The observation group goes first, and the variable group counts only while g is below 1, as
    // it is by default. With O = 2, g = 2 marks the second ID column; g = -1 and h = 3 mark the
    // third data column, element 4, replacing its kind from the loop.
    if (g >= 1 && g <= O)
      sheet->mColumnTypes[g - 1] = ObsIDGroup;
    else if (g < 1 && h > 0 && h <= M)
      sheet->mColumnTypes[O + h - 1] = CategoricalGroup;
  }
  sheet->mRowTypes.assign(V + N, DataRow);
  // V is at least 1, as an import without variable rows was refused above, so row 0 is an ID row.
  sheet->mRowTypes[0] = PrimaryVarID;
  for (int i = 1; i < V; ++i) sheet->mRowTypes[i] = SecondaryVarID;
  return sheet;
}

}  // namespace OzCOM
