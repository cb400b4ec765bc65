// The data step: numbers, missing values and encoded qualitative and
// date/time cells.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>
#include <strings.h>

#include "dataset/components/DatasetComponents.h"
#include "dataset/descriptors/DescriptorConstants.h"
#include "dataset/descriptors/VariableInfo.h"
#include "fileimport/SpreadsheetData.h"
#include "importspec/ImportSpec.h"
#include "importspec/ImportSpecException.h"
#include "importspec/ImportSpecTexts.h"
#include "numeric/containers/LargeBlocks.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/TaskTeam.h"
#include "utilities/strings/OvString.h"

namespace {
// A cell that reads as the missing value itself stays a value just below it.
constexpr float kMissing = -99.0f;
constexpr float kMissingAsValue = -99.0f - 0.0001f;

// A number as the sheet holds it, as the matrix takes it: the missing value
// written as a number stays a value just below it, and an infinity or NaN
// of the file (a model can take neither) is missing, as on the cell-by-cell
// road.
float TakenNumber(float value) {
  if (value == kMissing) return kMissingAsValue;
  return std::isfinite(value) ? value : kMissing;
}

// Whether a cell that holds a number can show the missing-value text: only
// when that text is itself a number (or a name of infinity or NaN as a
// stored number prints). Otherwise a numeric cell needs no text at all,
// which spares formatting every number of the table. Kept for the last
// text asked about: one build asks about one text for all its cells.
bool NumberMayShowAs(const char* missingValueText) {
  thread_local std::string last;
  thread_local bool lastAnswer = false;
  thread_local bool asked = false;
  if (asked && last == missingValueText) return lastAnswer;
  asked = true;
  last = missingValueText;
  float number = 0.0f;
  lastAnswer = OvString::ToFloat(missingValueText, number);
  for (const char* name : {"inf", "-inf", "nan", "-nan"})
    if (strcasecmp(missingValueText, name) == 0) lastAnswer = true;
  return lastAnswer;
}

// What ParseFloat reads without its handler: false (and the cell's text)
// when the cell holds a text that is neither a number nor missing.
bool ReadNumberWithoutHandler(WriteSpreadSheetData& sheet, int column, int row, const char* missingValueText,
                              float& value, CString& text) {
  const bool isFloat = sheet.IsFloat(column, row);
  if (missingValueText != nullptr && *missingValueText != '\0' && (!isFloat || NumberMayShowAs(missingValueText))) {
    const char* cell = sheet.GetStringData(column, row);
    if (cell != nullptr && std::string(cell) == missingValueText) {
      value = kMissing;
      return true;
    }
  }
  if (isFloat) {
    value = sheet.GetFloatData(column, row);
    if (value == kMissing) value = kMissingAsValue;
    // A number beyond the float range (1e39) or an infinity or NaN of the
    // file means nothing a model can take: that cell is missing, its
    // neighbours keep their values.
    if (!std::isfinite(value)) value = kMissing;
    return true;
  }
  // The sheets answer IsMisVal for every cell without a number, text cells
  // included, and never IsFloat for the number -99 itself: text is told
  // apart first, so that it reaches the handler instead of becoming
  // missing, and a -99 written in the cell stays a value.
  text = sheet.GetStringData(column, row);
  if (!sheet.IsString(column, row) && sheet.IsMisVal(column, row)) {
    value = text.IsEmpty() ? kMissing : kMissingAsValue;
    return true;
  }
  if (text.IsEmpty()) {
    value = kMissing;
    return true;
  }
  return false;
}

Exception TooLargeForMemory(int observations, int variables) {
  return Exception(importspectexts::Fill("The data of %s observations and %s variables are too large to be held in memory.",
                                         {importspectexts::Number(observations), importspectexts::Number(variables)}));
}

}  // namespace

bool ImportSpec::ParseFloat(WriteSpreadSheetData& sheet, int column, int row,
                            GenerateDatasetComponentsErrorHandler* handler, const char* missingValueText,
                            float& value) {
  CString text;
  if (ReadNumberWithoutHandler(sheet, column, row, missingValueText, value, text)) return true;
  if (handler == nullptr || !handler->NotANumber(sheet, column, row, text))
    throw ImportSpecException(importspectexts::Fill("'%s' is not a valid number.", {text.str()}), 11);
  if (text.IsEmpty()) {
    value = kMissing;
    return true;
  }
  return false;
}

void ImportSpec::AddToErrorMatrix(std::vector<std::vector<CString>>& list, const CString& variableName,
                                  const CString& text) {
  for (std::vector<CString>& entry : list)
    if (entry.size() >= 2 && entry[0].str() == variableName.str() && entry[1].str() == text.str()) {
      entry.push_back(text);
      return;
    }
  list.push_back({variableName, text});
}

namespace {

// A block of rows' numbers, a row after another: every number is written
// before it is read, so the memory is not cleared first, and a block of
// several megabytes gets large pages (LargeBlocks.h).
class RowBlockNumbers {
public:
  explicit RowBlockNumbers(std::size_t size)
      : m_data(static_cast<float*>(NCLargeBlocks::Allocate(size * sizeof(float)))), m_size(size) {
    if (m_data == nullptr && size > 0) throw std::bad_alloc();
  }
  float* data() { return m_data.get(); }
  std::size_t size() const { return m_size; }
  float& operator[](std::size_t i) { return m_data.get()[i]; }
  // Handed back once the matrix holds the block's rows.
  void Release() {
    m_data.reset();
    m_size = 0;
  }

private:
  struct Free {
    void operator()(float* p) const { std::free(p); }
  };
  std::unique_ptr<float, Free> m_data;
  std::size_t m_size;
};

}  // namespace

void ImportSpec::GetDataMatrix(DatasetComponents* components, WriteSpreadSheetData& sheet,
                               GenerateDatasetComponentsErrorHandler* handler, const char* missingValueText,
                               bool upperLevel) {
  const int observations = components->observations != nullptr ? static_cast<int>(components->observations->size()) : 0;
  const int variableCount = components->variables != nullptr ? static_cast<int>(components->variables->size()) : 0;
  delete components->data;
  components->data = nullptr;
  const int columns = std::min(sheet.GetNumberOfColumns(), SizeCols());
  const int rows = std::min(sheet.GetNumberOfRows(), SizeRows());
  // The data rows, in order, once for every column.
  std::vector<int> dataRows;
  dataRows.reserve(static_cast<std::size_t>(std::max(observations, 0)));
  for (int row = 1; row <= rows && static_cast<int>(dataRows.size()) < observations; ++row)
    if (GetRowType(row) == Data) dataRows.push_back(row);
  // A missing-value text that a number can show needs every numeric cell's
  // text: then the cells are asked one by one.
  const bool numbersByColumn =
      missingValueText == nullptr || *missingValueText == '\0' || !NumberMayShowAs(missingValueText);
  if (numbersByColumn && static_cast<int>(dataRows.size()) == observations &&
      GetNumericMatrixByRowBlocks(components, sheet, handler, missingValueText, upperLevel, dataRows))
    return;
  try {
    components->data = new NCDataMatrix<float>(observations, variableCount, kMissing);
  } catch (const std::bad_alloc&) {
    // A dataset is one dense table: one that does not fit is refused with
    // its size, not with the allocator's exception.
    throw TooLargeForMemory(observations, variableCount);
  }
  NCDataMatrix<float>& matrix = *components->data;

  std::vector<std::vector<CString>> dateTimeErrors, qualitativeErrors;
  const int primaryRow = GetFirstRow(PrimaryVarID);
  std::vector<float> columnValues(numbersByColumn ? dataRows.size() : 0);
  // A column as the matrix takes it in one sweep: values[1..observations].
  std::vector<float> matrixColumn(numbersByColumn ? static_cast<std::size_t>(observations) + 1 : 0, kMissing);
  std::unique_ptr<bool[]> columnIsFloat(new bool[numbersByColumn ? dataRows.size() : 0]);
  int v = 0;
  for (int column = 1; column <= columns; ++column) {
    const RowColType role = GetColType(column);
    if (!IsVariable(role, upperLevel)) continue;
    ++v;
    if (v > variableCount) break;
    const VariableInfo* info = (*components->variables)[static_cast<std::size_t>(v - 1)];
    const bool numeric = !(role == Qualitative || role == YQualitative || role == YDateTime || role == DateTime);
    if (numeric && numbersByColumn &&
        sheet.GetFloatColumn(column, dataRows.data(), static_cast<int>(dataRows.size()), columnValues.data(),
                             columnIsFloat.get())) {
      // The same answers ParseFloat gives, without a call per number; a
      // cell without one goes through ParseFloat and its handler.
      for (std::size_t i = 0; i < dataRows.size(); ++i) {
        float value = columnValues[i];
        if (columnIsFloat[i]) {
          value = TakenNumber(value);
        } else {
          while (!ParseFloat(sheet, column, dataRows[i], handler, missingValueText, value)) {
          }
        }
        matrixColumn[i + 1] = value;
      }
      matrix.SetColumn(v, matrixColumn.data());
      continue;
    }
    int o = 0;
    for (int row = 1; row <= rows && o < observations; ++row) {
      if (GetRowType(row) != Data) continue;
      ++o;
      float value = kMissing;
      if (role == Qualitative || role == YQualitative || role == YDateTime || role == DateTime) {
        const CString text = sheet.GetStringData(column, row);
        value = info->Encode(text);
        if (value == NCNotAValue) {
          const CString name = primaryRow > 0 ? CString(sheet.GetStringData(column, primaryRow)) : CString();
          if (role == YDateTime || role == DateTime) {
            AddToErrorMatrix(dateTimeErrors, name, text);
            value = kMissing;
          } else {
            AddToErrorMatrix(qualitativeErrors, name, text);
          }
        }
      } else {
        while (!ParseFloat(sheet, column, row, handler, missingValueText, value)) {
        }
      }
      matrix(o, v, value);
    }
  }
  if (!dateTimeErrors.empty() && handler != nullptr) handler->DateTimeParseErrors(dateTimeErrors);
  for (const std::vector<CString>& entry : qualitativeErrors)
    if (handler != nullptr && !handler->NewQualitativeSetting(entry[0], entry[1]))
      throw ImportSpecException("New qualitative setting", 21);
}

bool ImportSpec::GetNumericMatrixByRowBlocks(DatasetComponents* components, WriteSpreadSheetData& sheet,
                                             GenerateDatasetComponentsErrorHandler* handler,
                                             const char* missingValueText, bool upperLevel,
                                             const std::vector<int>& dataRows) {
  const int observations = static_cast<int>(dataRows.size());
  const int variableCount = components->variables != nullptr ? static_cast<int>(components->variables->size()) : 0;
  std::vector<int> variableColumns;
  // A qualitative variable's cells are its categories' texts, encoded a
  // block at a time like the numbers, so that a text column does not keep
  // the whole sheet alive beside the whole matrix.
  std::vector<char> qualitative;
  const int columns = std::min(sheet.GetNumberOfColumns(), SizeCols());
  for (int column = 1; column <= columns && static_cast<int>(variableColumns.size()) < variableCount; ++column) {
    const RowColType role = GetColType(column);
    if (!IsVariable(role, upperLevel)) continue;
    if (role == YDateTime || role == DateTime) return false;
    variableColumns.push_back(column);
    qualitative.push_back(role == Qualitative || role == YQualitative ? 1 : 0);
  }
  if (variableCount == 0 || observations == 0 || static_cast<int>(variableColumns.size()) != variableCount)
    return false;
  const int primaryRow = GetFirstRow(PrimaryVarID);
  // The texts no category reads, by variable (the column-by-column reading's
  // order: a variable's entries, then the next variable's).
  std::vector<std::vector<std::vector<CString>>> qualitativeErrors(static_cast<std::size_t>(variableCount));
  std::vector<CString> variableNames(static_cast<std::size_t>(variableCount));
  for (int v = 1; v <= variableCount; ++v)
    if (qualitative[static_cast<std::size_t>(v - 1)] && primaryRow > 0)
      variableNames[static_cast<std::size_t>(v - 1)] =
          CString(sheet.GetStringData(variableColumns[static_cast<std::size_t>(v - 1)], primaryRow));

  // The rows a block at a time, every variable of them, so that the sheet
  // may let a block's cells go once the matrix holds them: the table is not
  // held twice. A cell that only the handler can read waits, with the rows
  // of its block and all later ones, until every block is in; the handler
  // then sees the cells in the order of the column-by-column reading.
  constexpr int kBlockRows = 1 << 16;
  const std::size_t stride = static_cast<std::size_t>(variableCount) + 1;
  struct Waiting {
    int variable, observation;  // from 1
  };
  std::vector<Waiting> waiting;
  bool letGo = true;
  try {
    // Each block's numbers, a row after another, [0] of each row unused.
    std::vector<RowBlockNumbers> blocks;
    // A block's rows by parts on the thread team, each part every variable
    // of its rows: one job per block, not one per column of it. The parts
    // only read the sheet's numbers; a cell without one is noted and read
    // afterwards on this thread, in the column-by-column order.
    constexpr int kPartRows = 1 << 12;
    struct Unread {
      int variable, k;  // the variable from 1, the row of the block from 0
      bool operator<(const Unread& other) const {
        return variable != other.variable ? variable < other.variable : k < other.k;
      }
    };
    std::vector<std::vector<Unread>> unreadOfPart;
    std::vector<char> wholeColumns;
    for (int first = 0; first < observations; first += kBlockRows) {
      const int count = std::min(kBlockRows, observations - first);
      const std::size_t waitingBefore = waiting.size();
      RowBlockNumbers& block = blocks.emplace_back(stride * static_cast<std::size_t>(count));
      const int parts = (count + kPartRows - 1) / kPartRows;
      unreadOfPart.assign(static_cast<std::size_t>(parts), {});
      wholeColumns.assign(static_cast<std::size_t>(parts), 1);
      NCMultiThreading::RunTasks(parts, [&](int part) {
        const int from = part * kPartRows;
        const int n = std::min(kPartRows, count - from);
        std::vector<float> values(static_cast<std::size_t>(n));
        std::unique_ptr<bool[]> isFloat(new bool[static_cast<std::size_t>(n)]);
        std::vector<Unread>& unread = unreadOfPart[static_cast<std::size_t>(part)];
        // Every variable of a row at once where the sheet offers it: one
        // pass over the part's rows, not one per variable.
        std::unique_ptr<bool[]> known(new bool[static_cast<std::size_t>(n) * static_cast<std::size_t>(variableCount)]);
        if (sheet.GetFloatRows(variableColumns.data(), variableCount, dataRows.data() + first + from, n,
                               block.data() + static_cast<std::size_t>(from) * stride + 1, stride, known.get())) {
          for (int i = 0; i < n; ++i) {
            float* row = block.data() + static_cast<std::size_t>(from + i) * stride;
            const bool* rowKnown = known.get() + static_cast<std::size_t>(i) * static_cast<std::size_t>(variableCount);
            for (int v = 1; v <= variableCount; ++v) {
              if (qualitative[static_cast<std::size_t>(v - 1)]) continue;  // encoded below
              if (rowKnown[v - 1]) {
                row[v] = TakenNumber(row[v]);
              } else {
                unread.push_back({v, from + i});
                row[v] = kMissing;
              }
            }
          }
          return;
        }
        for (int v = 1; v <= variableCount; ++v) {
          if (qualitative[static_cast<std::size_t>(v - 1)]) continue;  // encoded below
          const int column = variableColumns[static_cast<std::size_t>(v - 1)];
          if (!sheet.GetFloatColumn(column, dataRows.data() + first + from, n, values.data(), isFloat.get())) {
            wholeColumns[static_cast<std::size_t>(part)] = 0;
            std::fill(isFloat.get(), isFloat.get() + n, false);
          }
          for (int i = 0; i < n; ++i) {
            const std::size_t k = static_cast<std::size_t>(from + i);
            float value = values[static_cast<std::size_t>(i)];
            if (isFloat[i]) {
              value = TakenNumber(value);
            } else {
              unread.push_back({v, from + i});
              value = kMissing;
            }
            block[k * stride + static_cast<std::size_t>(v)] = value;
          }
        }
      });
      // A sheet without whole columns is read column by column instead.
      if (first == 0 && std::find(wholeColumns.begin(), wholeColumns.end(), 0) != wholeColumns.end()) return false;
      std::vector<Unread> unread;
      for (std::vector<Unread>& ofPart : unreadOfPart) unread.insert(unread.end(), ofPart.begin(), ofPart.end());
      std::sort(unread.begin(), unread.end());
      for (const Unread& cell : unread) {
        const int column = variableColumns[static_cast<std::size_t>(cell.variable - 1)];
        float value = kMissing;
        CString text;
        if (!ReadNumberWithoutHandler(sheet, column, dataRows[static_cast<std::size_t>(first + cell.k)],
                                      missingValueText, value, text)) {
          waiting.push_back({cell.variable, first + cell.k + 1});
          value = kMissing;
        }
        block[static_cast<std::size_t>(cell.k) * stride + static_cast<std::size_t>(cell.variable)] = value;
      }
      // The block's qualitative cells, before the sheet lets its rows go:
      // the code of each text's category, as the column-by-column reading
      // gives it.
      std::vector<std::string> texts;
      for (int v = 1; v <= variableCount; ++v) {
        if (!qualitative[static_cast<std::size_t>(v - 1)]) continue;
        const int column = variableColumns[static_cast<std::size_t>(v - 1)];
        const VariableInfo* info = (*components->variables)[static_cast<std::size_t>(v - 1)];
        const int* rowsOfBlock = dataRows.data() + first;
        texts.assign(static_cast<std::size_t>(count), std::string());
        const bool whole = sheet.GetStringColumn(column, rowsOfBlock, count, texts.data());
        for (int k = 0; k < count; ++k) {
          const CString text = whole ? CString(texts[static_cast<std::size_t>(k)].c_str())
                                     : CString(sheet.GetStringData(column, rowsOfBlock[k]));
          const float value = info->Encode(text);
          if (value == NCNotAValue)
            AddToErrorMatrix(qualitativeErrors[static_cast<std::size_t>(v - 1)],
                             variableNames[static_cast<std::size_t>(v - 1)], text);
          block[static_cast<std::size_t>(k) * stride + static_cast<std::size_t>(v)] = value;
        }
      }
      if (waiting.size() > waitingBefore) letGo = false;
      if (letGo) sheet.RowsTaken(dataRows.data() + first, count);
    }
    // The matrix is made once the sheet's rows have gone: its row list at
    // once, then block by block its rows, each block's numbers freed as
    // soon as the matrix holds them (the next block's rows take their
    // place in the heap).
    NCDataMatrix<float> whole(0, variableCount, kMissing);
    whole.ReserveRows(observations);
    std::vector<const float*> rowsOfBlock;
    for (RowBlockNumbers& block : blocks) {
      const int count = static_cast<int>(block.size() / stride);
      rowsOfBlock.resize(static_cast<std::size_t>(count));
      for (int k = 0; k < count; ++k) rowsOfBlock[static_cast<std::size_t>(k)] = block.data() + static_cast<std::size_t>(k) * stride;
      {
        const NCDataMatrix<float> part = NCDataMatrix<float>::FromRows(variableCount, rowsOfBlock);
        for (int k = 1; k <= count; ++k) whole.push_back(part[k]);
      }
      block.Release();
    }
    delete components->data;
    components->data = new NCDataMatrix<float>();
    components->data->swap(whole);
  } catch (const std::bad_alloc&) {
    throw TooLargeForMemory(observations, variableCount);
  }
  std::stable_sort(waiting.begin(), waiting.end(),
                   [](const Waiting& a, const Waiting& b) { return a.variable < b.variable; });
  for (const Waiting& cell : waiting) {
    float value = kMissing;
    const int column = variableColumns[static_cast<std::size_t>(cell.variable - 1)];
    while (!ParseFloat(sheet, column, dataRows[static_cast<std::size_t>(cell.observation - 1)], handler,
                       missingValueText, value)) {
    }
    (*components->data)(cell.observation, cell.variable, value);
  }
  for (const std::vector<std::vector<CString>>& ofVariable : qualitativeErrors)
    for (const std::vector<CString>& entry : ofVariable)
      if (handler != nullptr && !handler->NewQualitativeSetting(entry[0], entry[1]))
        throw ImportSpecException("New qualitative setting", 21);
  return true;
}
