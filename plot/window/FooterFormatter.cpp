/*
 * Collects texts while tracking one common column width, then lays them out row by row; merged
 * texts pass through AddColumn and so meet the same width rule.
 */
#include "plot/window/FooterFormatter.h"

void FooterFormatter::AddColumn(const CString& text) {
  if (text.IsEmpty()) return;
  if (text.GetLength() > m_columnWidth) {
    m_columnWidth = text.GetLength();
    // At 4 columns, width 20 makes 80 and fits; width 21 makes 84, leaving 3.
    if (m_columnWidth * m_columnsPerRow > 80) --m_columnsPerRow;
  }
  m_columns.push_back(text);
}

void FooterFormatter::MergeFormatters(const FooterFormatter& other) {
  for (const CString& text : other.m_columns) AddColumn(text);
}

void FooterFormatter::Clear() {
  m_columns.clear();
  m_columnWidth = 0;
}

CString FooterFormatter::FormatFooter() const {
  CString out;
  int counter = 0;
  for (const CString& text : m_columns) {
    // Padded by hand: the text never becomes part of a format.
    CString field = text;
    while (field.GetLength() < m_columnWidth + 1) field += ' ';
    out += field;
    if (++counter == m_columnsPerRow) {
      out += "\r\n";
      counter = 0;
    }
  }
  return out;
}
