#include "fileimport/SpreadsheetFile.h"

#include <algorithm>
#include <cstring>

void SpreadsheetFile::Close() { m_nStatus = 0; }

int SpreadsheetFile::GetNumCols() {
  if (!m_bSizeKnown && EstablishSize() != 0) return -1;
  return m_nColumns;
}

int SpreadsheetFile::GetNumRows() {
  if (!m_bSizeKnown && EstablishSize() != 0) return -1;
  return m_nRows;
}

int SpreadsheetFile::GetStatus() { return m_nStatus; }

const char* SpreadsheetFile::GetWarningMessage() { return nullptr; }

int SpreadsheetFile::Write(WriteSpreadSheetData*) {
  m_nStatus = StatusNotImplemented;
  return m_nStatus;
}

void SpreadsheetFile::CopyText(char* buffer, unsigned size, const char* text) {
  if (!buffer || size == 0) return;
  if (!text) text = "";
  const std::size_t length = std::min<std::size_t>(std::strlen(text), size - 1);
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';
}
