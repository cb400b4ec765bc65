/*
 * Holds the state of the delimiter question without a window: the constructor turns a character
 * into a checked button, the event methods change the button and the box, and OnOK turns them back
 * into a character. Until OnOK succeeds, GetDelimiter keeps answering with the starting delimiter.
 */
#include "fileimport/SelectDelimiterDlg.h"

namespace {

const SelectDelimiterDlg::ControlText kSelectDelimiterControls[] = {
    {-1, "File text:"},
    {SelectDelimiterDlg::FileText, ""},
    {SelectDelimiterDlg::RadioTab, "Tab"},
    {SelectDelimiterDlg::RadioComma, "Comma"},
    {SelectDelimiterDlg::RadioSemicolon, "Semicolon"},
    {SelectDelimiterDlg::RadioSpace, "Space"},
    {SelectDelimiterDlg::RadioOther, "Other"},
    {SelectDelimiterDlg::OtherText, ""},
};

// Comma is the default branch. OnOK handles RadioOther before calling, as that character comes
// from the box.
char SelectedDelimiterOf(SelectDelimiterDlg::Control radio) {
  switch (radio) {
    case SelectDelimiterDlg::RadioTab: return '\t';
    case SelectDelimiterDlg::RadioSemicolon: return ';';
    case SelectDelimiterDlg::RadioSpace: return ' ';
    default: return ',';
  }
}

}  // namespace

const SelectDelimiterDlg::ControlText* SelectDelimiterDlg::Controls(int& count) {
  count = static_cast<int>(sizeof kSelectDelimiterControls / sizeof kSelectDelimiterControls[0]);
  return kSelectDelimiterControls;
}

SelectDelimiterDlg::SelectDelimiterDlg(const std::string& fileLine, char delimiter)
    : m_fileLine(fileLine), m_delimiter(delimiter) {
  switch (delimiter) {
    case '\t': m_checked = RadioTab; break;
    case ',': m_checked = RadioComma; break;
    case ';': m_checked = RadioSemicolon; break;
    case ' ': m_checked = RadioSpace; break;
    // NUL needs its own case, or the default branch would put it into the box as a character, as
    // it does with '|'.
    case '\0':
      m_checked = RadioComma;
      m_delimiter = ',';
      break;
    default:
      m_checked = RadioOther;
      m_otherText = std::string(1, delimiter);
      break;
  }
}

void SelectDelimiterDlg::OnClicked(Control radio) {
  // The text fields share the enum with the buttons, so their ids must not become the checked one.
  if (radio == FileText || radio == OtherText) return;
  m_checked = radio;
}

void SelectDelimiterDlg::OnOtherTextChanged(const std::string& text) {
  // The box takes one character.
  m_otherText = text.substr(0, 1);
}

bool SelectDelimiterDlg::OnOK() {
  if (m_checked != RadioOther) {
    m_delimiter = SelectedDelimiterOf(m_checked);
    return true;
  }
  if (m_otherText.empty()) return false;
  m_delimiter = m_otherText[0];
  return true;
}
