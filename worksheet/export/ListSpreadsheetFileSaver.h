#pragma once
// Saves what a worksheet shows into one of the spreadsheet and text formats
// the import library writes, through a save dialog that remembers the
// chosen format ("List", "FilterIndex").
#include "platform/classlib/CString.h"

class BaseWorksheetInterface;

class ListSpreadsheetFileSaver {
public:
  explicit ListSpreadsheetFileSaver(BaseWorksheetInterface* sheet) : m_sheet(sheet) {}
  ListSpreadsheetFileSaver(const ListSpreadsheetFileSaver&) = default;
  ListSpreadsheetFileSaver& operator=(const ListSpreadsheetFileSaver&) = default;

  // filterIndex -1: the remembered format. Without a dialog (askUser false
  // and a file name) the file is written directly. A cancelled dialog
  // writes nothing and answers true.
  bool Save(int filterIndex, const char* fileName, bool askUser, const char* title);
  const CString& GetFileName() const { return m_fileName; }

private:
  BaseWorksheetInterface* m_sheet;
  CString m_fileName;
};

// A worksheet as delimited text, and such a text read back.
class TextFileListSaverReader {
public:
  TextFileListSaverReader() = default;
  TextFileListSaverReader& operator=(const TextFileListSaverReader&) { return *this; }

  // Each row's texts up to its last non-empty cell, delimiter between them,
  // one line a row; no quoting, no header row or column.
  static bool Save(const BaseWorksheetInterface* sheet, const char* path, char delimiter);
  // Sizes the sheet to the lines and their largest field count and fills
  // it; false when the file cannot be opened or holds no line.
  static bool Read(BaseWorksheetInterface* sheet, const char* path, char delimiter);
};
