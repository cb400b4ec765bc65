#pragma once
// The one-line delimiter question: a line of the file, the usual delimiters
// as radio buttons and a box for any other single character. The library
// keeps it for programs that ask for a delimiter without the wizard's
// preview; the window layer shows the controls below and forwards their
// events, tests drive the model directly.
#include <string>

class SelectDelimiterDlg {
public:
  enum Control {
    FileText = 14046,
    RadioTab = 14039,
    RadioComma = 14042,
    RadioSemicolon = 14040,
    RadioSpace = 14043,
    RadioOther = 14044,
    OtherText = 14041,
  };
  static constexpr unsigned kTemplateId = 14035;

  struct ControlText {
    int id;  // -1 for the label without a number
    const char* text;
  };
  static const char* Caption() { return "Select Delimiter"; }
  // Every control with a text, in tab order.
  static const ControlText* Controls(int& count);

  // The line shown and the delimiter the dialog starts on (comma when none
  // or an unknown one is given: any other character starts on "Other").
  explicit SelectDelimiterDlg(const std::string& fileLine, char delimiter = ',');

  void OnClicked(Control radio);
  void OnOtherTextChanged(const std::string& text);
  // OK: the chosen delimiter, with "Other" the first character of its box.
  // False (and the delimiter unchanged) for "Other" with an empty box.
  bool OnOK();

  Control GetChecked() const { return m_checked; }
  bool IsOtherEnabled() const { return m_checked == RadioOther; }
  const std::string& GetFileText() const { return m_fileLine; }
  const std::string& GetOtherText() const { return m_otherText; }
  char GetDelimiter() const { return m_delimiter; }

private:
  std::string m_fileLine;
  std::string m_otherText;
  Control m_checked = RadioComma;
  char m_delimiter = ',';
};
