/*
 * Turns the page's control events into a delimiter, hands it to the reader and rereads the start
 * of the text into a grid of preview strings. Each event handler updates its own state first and
 * then ends in Refresh, which does the reading. The reader is borrowed and may be null, in which
 * case choices are still recorded but nothing is previewed.
 */
#include "fileimport/ChooseDelimiters.h"

#include <cstdio>

#include "fileimport/ImportUserInterface.h"
#include "fileimport/TextFile.h"
#include "platform/win/MessageBox.h"
#include "utilities/strings/OvString.h"

namespace {

constexpr std::size_t kMaxDelimiterChars = 9;
constexpr char kWizardTitle[] = "Text Import Wizard";

// "%g" keeps six significant digits, so 1234567 shows as 1.23457e+06.
std::string PreviewNumber(float value) {
  char text[48];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

}  // namespace

SpreadsheetListView::SpreadsheetListView()
    : m_cells(static_cast<std::size_t>(kItems * kColumns), std::string(1, ' ')) {}

// Takes 1-based positions and stores row by row: column 3, row 2 lands in cell (2 - 1) * 10 + 2 =
// 12.
void SpreadsheetListView::Show(int col, int row, const std::string& text) {
  if (col < 1 || row < 1 || col > kColumns || row > kItems) return;
  m_cells[static_cast<std::size_t>((row - 1) * kColumns + (col - 1))] = text;
}

void SpreadsheetListView::Set(int col, int row, float value) { Show(col, row, PreviewNumber(value)); }

void SpreadsheetListView::Set(int col, int row, const char* text) {
  if (!text || !*text) {
    Show(col, row, std::string(7, ' '));
    return;
  }
  float value = 0.0f;
  if (OvString::ToFloat(text, value))
    Show(col, row, PreviewNumber(value));
  else
    Show(col, row, text);
}

void SpreadsheetListView::Fill(const char* text) {
  for (std::string& cell : m_cells) cell = text ? text : "";
}

const std::string& SpreadsheetListView::Shown(int item, int column) const {
  // Static, so the reference returned for an outside position stays valid after the call.
  static const std::string none;
  if (item < 0 || column < 0 || item >= kItems || column >= kColumns) return none;
  return m_cells[static_cast<std::size_t>(item * kColumns + column)];
}

ChooseDelimiters::ChooseDelimiters(TextFile* reader) : m_pReader(reader) {}

void ChooseDelimiters::OnInitDialog() {
  m_checked = RadioTab;
  m_delimiter = "\t";
  Refresh();
}

void ChooseDelimiters::OnClicked(Control radio) {
  m_checked = radio;
  switch (radio) {
    case RadioTab: m_delimiter = "\t"; break;
    case RadioSemicolon: m_delimiter = ";"; break;
    case RadioComma: m_delimiter = ","; break;
    case RadioSpace: m_delimiter = " "; break;
    // Brings back the text last typed, which may be empty; Refresh then leaves reader and preview
    // untouched, and OnApply refuses.
    case RadioOther: m_delimiter = m_otherText; break;
  }
  Refresh();
}

void ChooseDelimiters::OnOtherTextChanged(const std::string& text) {
  m_otherText = text.substr(0, kMaxDelimiterChars);
  OnClicked(RadioOther);
}

void ChooseDelimiters::OnIgnoreConsecutiveClicked(bool checked) {
  m_bIgnoreConsecutive = checked;
  if (m_pReader) m_pReader->IgnoreConsecutiveDelimiters(checked);
  Refresh();
}

bool ChooseDelimiters::OnApply() {
  if (m_delimiter.empty()) {
    ImportUserInterface::Get().MessageBox(nullptr, "No delimiter specified", kWizardTitle, MB_ICONERROR);
    return false;
  }
  return true;
}

void ChooseDelimiters::Refresh() {
  if (m_delimiter.empty() || !m_pReader) return;
  m_pReader->SetDelimiter(m_delimiter.c_str());
  // Blanks the grid first, as cells the new read does not set would otherwise keep text from the
  // previous split.
  m_preview.Fill("        ");
  if (m_pReader->Read(&m_preview, SpreadsheetListView::kColumns, SpreadsheetListView::kItems, 1, 1) != 0)
    ImportUserInterface::Get().MessageBox(
        nullptr,
        "An unknown problem occurred when reading from the text file to preview window in the Text Import Wizard.",
        kWizardTitle, MB_ICONERROR);
}
