#pragma once
// A worksheet's content as HTML: the rows for the clipboard's "HTML Format"
// and for report pages (SaveAsHtml), and a stand-alone XHTML file.
#include "platform/classlib/CString.h"
#include "platform/win/ModuleResources.h"

class BaseWorksheetInterface;
class SelectionData;

class ListToHtml {
public:
  explicit ListToHtml(const BaseWorksheetInterface* sheet);
  ListToHtml(const ListToHtml&) = default;
  ListToHtml& operator=(const ListToHtml&) = default;
  virtual ~ListToHtml() = default;

  // -1 as a last value means the sheet's last column or row.
  void SetSelection(int firstColumn, int lastColumn, int firstRow, int lastRow);
  CString SaveAsHtml(bool asTable) const;

  // The whole sheet (or the primary selection), wrapped in the clipboard
  // header; null when the memory cannot be had. Without a window there is
  // no selection and the whole sheet is taken.
  static HGLOBAL MakeClipString(const BaseWorksheetInterface* sheet, bool selectionOnly);
  // A complete XHTML file; false when the file cannot be opened (after a
  // message), written or closed.
  static bool SaveAsHtml(const BaseWorksheetInterface* sheet, const char* path, int firstColumn, int lastColumn,
                         int firstRow, int lastRow);

private:
  const BaseWorksheetInterface* m_sheet;
  int m_firstRow = 1;
  int m_lastRow = -1;
  int m_firstColumn = 1;
  int m_lastColumn = -1;
};

// A CSS-styled table writer over the same interface.
class InterfaceToHTMLConverter {
public:
  explicit InterfaceToHTMLConverter(const BaseWorksheetInterface* sheet) : m_sheet(sheet) {}
  void SetCellSpacing(int spacing) { m_cellSpacing = spacing; }
  void ShowHeader(bool show) { m_showHeader = show; }
  // -1 as a first value means 1, as a last value the last column or row.
  CString ToHTML(int firstColumn, int lastColumn, int firstRow, int lastRow) const;

private:
  const BaseWorksheetInterface* m_sheet;
  int m_cellSpacing = -1;
  bool m_showHeader = true;
};
