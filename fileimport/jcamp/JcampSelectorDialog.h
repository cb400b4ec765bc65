#pragma once
// The "Interpolation Dialog" of the JCAMP-DX reader as a state model: one
// list row per page of every selected block (File, Title, Series, Points,
// FirstX, LastX); the user picks the series whose axis every series is
// interpolated onto. The window layer draws it through
// SpectralImportUserInterface::ChooseSeries; tests script it the same way.
#include <string>
#include <vector>

#include "fileimport/jcamp/JCAMPFile.h"

class JcampSelectorDialog {
public:
  static constexpr int kColumnCount = 6;
  static const char* const kColumnTitles[kColumnCount];
  static const float kColumnWidths[kColumnCount];

  JcampSelectorDialog(const std::vector<JCAMPFile::JCAMPData>& blocks, std::string message);

  // Fills the list and selects its first row.
  void OnInitDialog();
  // Shows the dialog; true after OK with a row chosen.
  bool DoModal();
  // Maps the selected row back to its block and page; false without rows.
  bool OnOK();

  const std::string& Message() const { return m_message; }
  const std::vector<std::vector<std::string>>& Rows() const { return m_rows; }
  int SelectedRow() const { return m_selectedRow; }
  void SelectRow(int row) { m_selectedRow = row; }
  // After OK: the block index into the reader's blocks and the 1-based page.
  int ChosenBlock() const { return m_chosenBlock; }
  int ChosenPage() const { return m_chosenPage; }

private:
  std::vector<JCAMPFile::JCAMPData> m_blocks;
  std::string m_message;
  std::vector<std::vector<std::string>> m_rows;
  int m_selectedRow = -1;
  int m_chosenBlock = -1;
  int m_chosenPage = 0;
};
