/*
 * Bridges the host's spreadsheet tables and a plug-in's plain functions. Open obtains a handle
 * from the plug-in, and EstablishSize, Read and Write pass that handle back together with the
 * format number. For the transfer itself, Read and Write fill a record with the Host callbacks and
 * the table as its context, and the plug-in calls back through it cell by cell. A failure stays in
 * m_nStatus, which makes later Read and Write calls return at once, and GetErrorMessage turns it
 * into text. Close ends the handle and frees the records.
 */
#include "fileimport/DLLFile.h"

#include "fileimport/SpreadsheetData.h"

namespace {

ReadSpreadSheetData* HostSink(OvImportReadData* data) { return static_cast<ReadSpreadSheetData*>(data->context); }
WriteSpreadSheetData* HostSource(OvImportWriteData* data) {
  return static_cast<WriteSpreadSheetData*>(data->context);
}

// The plug-in side names the row first and the tables name the column first, so the callbacks here
// swap the two. A callback that passed them straight through would transpose the data.
void HostSetNumber(OvImportReadData* data, int row, int column, float value) {
  HostSink(data)->Set(column, row, value);
}
void HostSetText(OvImportReadData* data, int row, int column, const char* text) {
  // A null text is stored as an empty string, so the sink is not handed a null pointer.
  HostSink(data)->Set(column, row, text ? text : "");
}
void HostSetSize(OvImportReadData* data, int rows, int columns) {
  ReadSpreadSheetData* sink = HostSink(data);
  sink->SetDataSize(columns, rows);
  // The record takes the size the sink reports after the call, not the size asked for, so the
  // plug-in goes on with what the table really has.
  data->rows = sink->GetNumberOfRows();
  data->columns = sink->GetNumberOfColumns();
}
int HostNextRow(OvImportReadData* data, int row) { return HostSink(data)->GetNextRow(row); }

char HostCellKind(OvImportWriteData* data, int row, int column) {
  WriteSpreadSheetData* source = HostSource(data);
  // Missing is tested before the number test, so a missing cell is reported as 3 whatever IsFloat
  // says of it. Otherwise 1 means a number and 2 a text.
  if (source->IsMisVal(column, row)) return 3;
  return source->IsFloat(column, row) ? 1 : 2;
}
float HostGetNumber(OvImportWriteData* data, int row, int column) {
  return HostSource(data)->GetFloatData(column, row);
}
const char* HostGetText(OvImportWriteData* data, int row, int column) {
  return HostSource(data)->GetStringData(column, row);
}
char HostFirstDataCell(OvImportWriteData* data, int* column, int* row) {
  return HostSource(data)->GetFirstDataCell(column, row) ? 1 : 0;
}

}  // namespace

DLLFile::DLLFile(const ImportLibraryFunctions& functions, bool canWrite, bool multipleFiles, int format)
    : m_functions(functions), m_bCanWrite(canWrite), m_bMultipleFiles(multipleFiles), m_nFormat(format) {}

DLLFile::~DLLFile() { Close(); }

void DLLFile::Close() {
  // Clearing the handle makes a second Close, such as the destructor's after an explicit one, skip
  // the plug-in call. Take any error text before closing, because the status and the handle it
  // depends on are reset here.
  if (m_hHandle) {
    if (m_functions.close) m_functions.close(m_nFormat, m_hHandle);
    m_hHandle = 0;
    m_nStatus = 0;
  }
  delete m_pReadData;
  m_pReadData = nullptr;
  delete m_pWriteData;
  m_pWriteData = nullptr;
}

int DLLFile::GetStatus() { return m_nStatus; }

void DLLFile::GetErrorMessage(char* buffer, unsigned size) {
  int status = m_nStatus;
  if (status == StatusLibraryFailed) {
    if (m_functions.lastError) {
      CopyText(buffer, size, m_functions.lastError(m_nFormat, m_hHandle));
      return;
    }
    // Without a lastError function the plug-in's failure can't be described, so 2049 is reported
    // with the text of 2048.
    status = StatusMissingFunction;
  }
  if (status == StatusMissingFunction) {
    CopyText(buffer, size, "The import dll is missing a function.");
    return;
  }
  if (status == StatusNotOpen) {
    CopyText(buffer, size, "The file was not opened properly.");
    return;
  }
  SpreadsheetFile::GetErrorMessage(buffer, size);
}

const char* DLLFile::GetWarningMessage() {
  if (!m_hHandle || !m_functions.warning) return nullptr;
  return m_functions.warning(m_nFormat, m_hHandle);
}

int DLLFile::Open(bool read, const char* path, OvImportOpenOptions* options) {
  if (!read && !m_bCanWrite) {
    m_nStatus = StatusWrongMode;
  } else if (!m_functions.open) {
    m_nStatus = StatusMissingFunction;
  } else if (!m_functions.open(m_nFormat, path, read ? 1 : 0, &m_hHandle, options)) {
    m_nStatus = StatusLibraryFailed;
  }
  return m_nStatus;
}

int DLLFile::EstablishSize() {
  if (!m_hHandle) return m_nStatus = StatusNotOpen;
  if (!m_functions.establishSize) return StatusMissingFunction;
  // The plug-in fills locals, so a failed call leaves the known size as it was.
  int rows = 0, columns = 0;
  if (!m_functions.establishSize(m_nFormat, m_hHandle, &rows, &columns)) return m_nStatus = StatusLibraryFailed;
  m_nRows = rows;
  m_nColumns = columns;
  m_bSizeKnown = 1;
  return 0;
}

int DLLFile::Read(ReadSpreadSheetData* sink) {
  if (m_nStatus != 0) return m_nStatus;
  if (!m_hHandle) return StatusNotOpen;
  if (!m_functions.read) return m_nStatus = StatusMissingFunction;
  delete m_pReadData;
  m_pReadData = new OvImportReadData{};
  m_pReadData->SetNumber = &HostSetNumber;
  m_pReadData->SetText = &HostSetText;
  m_pReadData->SetSize = &HostSetSize;
  m_pReadData->NextRow = &HostNextRow;
  // The sink's present size goes to the plug-in, so the caller sets the table's size before Read,
  // as ImportHelper::ReadChecked does.
  m_pReadData->rows = sink->GetNumberOfRows();
  m_pReadData->columns = sink->GetNumberOfColumns();
  m_pReadData->context = sink;
  if (!m_functions.read(m_nFormat, m_hHandle, m_pReadData)) m_nStatus = StatusLibraryFailed;
  return m_nStatus;
}

int DLLFile::Write(WriteSpreadSheetData* source) {
  // An earlier failure is returned unchanged, which keeps the first cause for GetErrorMessage.
  if (m_nStatus != 0) return m_nStatus;
  if (!m_hHandle) return m_nStatus = StatusNotOpen;
  if (!m_bCanWrite) return m_nStatus = StatusWrongMode;
  if (!m_functions.write) return m_nStatus = StatusMissingFunction;
  delete m_pWriteData;
  m_pWriteData = new OvImportWriteData{};
  m_pWriteData->CellKind = &HostCellKind;
  m_pWriteData->GetNumber = &HostGetNumber;
  m_pWriteData->GetText = &HostGetText;
  m_pWriteData->FirstDataCell = &HostFirstDataCell;
  m_pWriteData->rows = source->GetNumberOfRows();
  m_pWriteData->columns = source->GetNumberOfColumns();
  m_pWriteData->context = source;
  if (!m_functions.write(m_nFormat, m_hHandle, m_pWriteData)) m_nStatus = StatusLibraryFailed;
  return m_nStatus;
}
