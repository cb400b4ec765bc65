#pragma once
// Lays out short texts as a plot footer: every text padded to the width of
// the longest one, several to a row, rows ended by "\r\n".
#include <vector>

#include "platform/classlib/CString.h"

class FooterFormatter {
public:
  FooterFormatter() = default;

  void SetColumnsPerRow(int n) { m_columnsPerRow = n; }
  int GetColumnsPerRow() const { return m_columnsPerRow; }
  int GetColumnWidth() const { return m_columnWidth; }
  // Empty texts are not kept. A text wider than the others widens every
  // column; when the rows would pass 80 characters, a row loses a column
  // (one per call).
  void AddColumn(const CString& text);
  void MergeFormatters(const FooterFormatter& other);
  // Forgets the texts and their width; the columns per row stay.
  void Clear();
  CString FormatFooter() const;

private:
  // Takes the texts of a chart's line list as they are.
  friend void AddListToFooter(const char* const* list, FooterFormatter& footer);
  std::vector<CString> m_columns;
  int m_columnWidth = 0;
  int m_columnsPerRow = 4;
};
