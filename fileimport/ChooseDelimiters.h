#pragma once
// The "Text Import Wizard"'s one page as a model without a window: the
// delimiter choice, the consecutive-delimiters box and a preview of the first
// 20 rows and 10 columns as the open reader would split them. The window
// layer shows it and forwards the controls' events; tests drive it directly.
#include <string>
#include <vector>

#include "fileimport/SpreadsheetData.h"

class TextFile;

// The preview list: 20 items of 10 columns of shown texts. Cells outside are
// dropped; the preview is never read back.
class SpreadsheetListView : public SpreadsheetData {
public:
  using ReadSpreadSheetData::Set;
  static constexpr int kItems = 20;
  static constexpr int kColumns = 10;

  SpreadsheetListView();
  int GetNumberOfColumns() override { return -1; }
  int GetNumberOfRows() override { return -1; }
  void Set(int col, int row, float value) override;
  // Empty text shows seven spaces, a number its "%g" form, any other text
  // itself.
  void Set(int col, int row, const char* text) override;
  void SetDataSize(int, int) override {}
  float GetFloatData(int, int) override { return 0.0f; }
  const char* GetStringData(int, int) override { return nullptr; }
  bool GetFirstDataCell(int*, int*) const override { return false; }
  bool IsFloat(int, int) override { return false; }
  bool IsMisVal(int, int) override { return false; }
  bool IsString(int, int) override { return false; }

  void Fill(const char* text);
  // The shown text of item (0-based) and column (0-based).
  const std::string& Shown(int item, int column) const;

private:
  void Show(int col, int row, const std::string& text);
  std::vector<std::string> m_cells;
};

class ChooseDelimiters {
public:
  // The controls of the page, by their resource numbers.
  enum Control {
    RadioTab = 14018,
    RadioSemicolon = 14016,
    RadioComma = 14014,
    RadioSpace = 14017,
    RadioOther = 14015,
  };

  explicit ChooseDelimiters(TextFile* reader);

  // Tab checked, the tab as delimiter, the preview filled.
  void OnInitDialog();
  void OnClicked(Control radio);
  // The other-delimiter box changed: its text (at most 9 characters) becomes
  // the delimiter and "&Other:" is chosen.
  void OnOtherTextChanged(const std::string& text);
  void OnIgnoreConsecutiveClicked(bool checked);
  // Confirming the sheet: false, with the message "No delimiter specified",
  // while there is no delimiter.
  bool OnApply();

  Control GetChecked() const { return m_checked; }
  const std::string& GetDelimiter() const { return m_delimiter; }
  bool GetIgnoreConsecutive() const { return m_bIgnoreConsecutive; }
  const SpreadsheetListView& GetPreview() const { return m_preview; }

private:
  void Refresh();

  TextFile* m_pReader;
  std::string m_delimiter;
  std::string m_otherText;
  bool m_bIgnoreConsecutive = false;
  Control m_checked = RadioTab;
  SpreadsheetListView m_preview;
};
