// The models of the text import wizard's page and of the file order dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fileimport/ChooseDelimiters.h"
#include "fileimport/SelectDelimiterDlg.h"
#include "fileimport/SortFilesDialog.h"
#include "fileimport/SpreadsheetOpenOptions.h"
#include "fileimport/TextFile.h"
#include "fileimport/tests/ImportTestSupport.h"

namespace {

using importtest::ScriptedImportUi;
using importtest::TempFolder;

// A text reader open on bytes, options given so no wizard runs.
void OpenTextReader(TextFile& reader, const std::string& path) {
  // ASSERT_EQ can stand only in a function that returns void, so the reader comes in by reference
  // instead of being returned. The options are deleted after Open has come back, because Open is
  // handed the pointer.
  OvImportOpenOptions* options = TextFile::GetImportOptions("\t", false);
  ASSERT_EQ(reader.Open(true, path.c_str(), options), 0);
  SpreadsheetOpenOptions::DeleteOpenOptions(options);
}

// Shown takes the row first and then the column, both counted from 0. The first line has two
// commas in a row, which makes four fields with an empty third one, so the same line can show the
// tab, the comma and the merging of delimiters.
TEST(ChooseDelimitersModel, PreviewFollowsTheChosenDelimiter) {
  ScriptedImportUi ui;
  TempFolder folder;
  TextFile reader;
  OpenTextReader(reader, folder.Write("c.csv", "a,1.50,,x\nb,2,3,y\n"));
  ChooseDelimiters page(&reader);
  page.OnInitDialog();
  EXPECT_EQ(page.GetChecked(), ChooseDelimiters::RadioTab);
  EXPECT_EQ(page.GetPreview().Shown(0, 0), "a,1.50,,x") << "the whole line in column 1 under the tab";
  // A cell outside the data is eight blanks, one more than the empty field checked under the
  // comma. Row 5 lies past the two lines of the file and reads the same way as a missing column.
  EXPECT_EQ(page.GetPreview().Shown(0, 1), "        ");
  EXPECT_EQ(page.GetPreview().Shown(5, 0), "        ");

  page.OnClicked(ChooseDelimiters::RadioComma);
  EXPECT_EQ(page.GetDelimiter(), ",");
  EXPECT_EQ(page.GetPreview().Shown(0, 0), "a");
  // The file holds 1.50, so the preview shows the number and not the characters of the field.
  EXPECT_EQ(page.GetPreview().Shown(0, 1), "1.5");
  EXPECT_EQ(page.GetPreview().Shown(0, 2), "       ") << "an empty cell shows blanks";
  EXPECT_EQ(page.GetPreview().Shown(1, 3), "y");

  // With a run of delimiters taken as one, "a,1.50,,x" splits into a, 1.50 and x, and x moves from
  // column 3 to column 2. The setting is in the reader at once, before OnApply is called.
  page.OnIgnoreConsecutiveClicked(true);
  EXPECT_TRUE(reader.GetIgnoreConsecutiveDelimiters());
  EXPECT_EQ(page.GetPreview().Shown(0, 2), "x");
  EXPECT_TRUE(page.OnApply());
  EXPECT_TRUE(ui.messages.empty());
}

TEST(ChooseDelimitersModel, TheOtherBoxChoosesOtherAndAnEmptyOneIsRefused) {
  ScriptedImportUi ui;
  TempFolder folder;
  TextFile reader;
  OpenTextReader(reader, folder.Write("o.txt", "a|b\n"));
  ChooseDelimiters page(&reader);
  page.OnInitDialog();
  // No OnClicked comes first: typing into the box moves the choice to Other by itself.
  page.OnOtherTextChanged("|");
  EXPECT_EQ(page.GetChecked(), ChooseDelimiters::RadioOther);
  EXPECT_EQ(page.GetPreview().Shown(0, 1), "b");
  page.OnOtherTextChanged("");
  EXPECT_EQ(page.GetPreview().Shown(0, 1), "b") << "an empty box leaves the preview";
  // The preview still shows the split by "|", yet OnApply goes by the box as it is now and refuses
  // with one message.
  EXPECT_FALSE(page.OnApply());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "No delimiter specified");
  // Thirteen characters go in and the first nine are kept.
  page.OnOtherTextChanged("0123456789abc");
  EXPECT_EQ(page.GetDelimiter(), "012345678");
}

TEST(SelectDelimiterModel, ItStartsOnTheGivenDelimiterAndOtherTakesOneCharacter) {
  int count = 0;
  // Controls hands back a table and sets count to its length. Entries with an empty text are
  // skipped below, so the comparison covers just the captions, in table order.
  const SelectDelimiterDlg::ControlText* controls = SelectDelimiterDlg::Controls(count);
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i)
    if (controls[i].text[0] != '\0') texts.push_back(controls[i].text);
  EXPECT_EQ(std::string(SelectDelimiterDlg::Caption()), "Select Delimiter");
  EXPECT_EQ(texts, (std::vector<std::string>{"File text:", "Tab", "Comma", "Semicolon", "Space", "Other"}));

  // A character without a button of its own, such as '|', selects Other, the one choice that
  // enables the box. '\0' falls back to the comma.
  const struct {
    char given;
    SelectDelimiterDlg::Control checked;
    bool otherEnabled;
  } starts[] = {
      {',', SelectDelimiterDlg::RadioComma, false},  {'\t', SelectDelimiterDlg::RadioTab, false},
      {';', SelectDelimiterDlg::RadioSemicolon, false}, {' ', SelectDelimiterDlg::RadioSpace, false},
      {'|', SelectDelimiterDlg::RadioOther, true},  {'\0', SelectDelimiterDlg::RadioComma, false},
  };
  for (const auto& c : starts) {
    SelectDelimiterDlg dialog("a;b;c", c.given);
    // The character is printed as a number because a tab or '\0' could not be read in a failure
    // message.
    EXPECT_EQ(dialog.GetChecked(), c.checked) << int(c.given);
    EXPECT_EQ(dialog.IsOtherEnabled(), c.otherEnabled) << int(c.given);
    EXPECT_EQ(dialog.GetFileText(), "a;b;c");
  }
  SelectDelimiterDlg byDefault("x");
  EXPECT_EQ(byDefault.GetChecked(), SelectDelimiterDlg::RadioComma);

  SelectDelimiterDlg dialog("a;b;c");
  dialog.OnClicked(SelectDelimiterDlg::RadioSemicolon);
  ASSERT_TRUE(dialog.OnOK());
  EXPECT_EQ(dialog.GetDelimiter(), ';');
  dialog.OnClicked(SelectDelimiterDlg::RadioOther);
  EXPECT_TRUE(dialog.IsOtherEnabled());
  // A refused OnOK leaves the delimiter of the last accepted one, so ';' stays although Other is
  // now selected.
  EXPECT_FALSE(dialog.OnOK());  // nothing typed: no delimiter to take
  EXPECT_EQ(dialog.GetDelimiter(), ';');
  dialog.OnOtherTextChanged("#!");
  EXPECT_EQ(dialog.GetOtherText(), "#");
  ASSERT_TRUE(dialog.OnOK());
  EXPECT_EQ(dialog.GetDelimiter(), '#');
  dialog.OnClicked(SelectDelimiterDlg::RadioTab);
  EXPECT_FALSE(dialog.IsOtherEnabled());
  ASSERT_TRUE(dialog.OnOK());
  EXPECT_EQ(dialog.GetDelimiter(), '\t');
}

TEST(SortFilesModel, RowsMoveWithinTheList) {
  TempFolder folder;
  const std::string a = folder.Write("a10.dat", "12345");
  const std::string b = folder.Write("a9.dat", "1");
  const std::string missing = (folder.Path() / "gone.dat").string();
  // The rows keep the order given, and a path that does not exist still gets its row.
  SortFilesDialog dialog({a, b, missing});
  ASSERT_EQ(dialog.GetRows().size(), 3u);
  EXPECT_EQ(dialog.GetRows()[0].name, "a10.dat");
  EXPECT_EQ(dialog.GetRows()[0].size, "5");
  EXPECT_EQ(dialog.GetRows()[2].size, "") << "a file not found shows no size";

  EXPECT_FALSE(dialog.CanMoveUp());
  EXPECT_FALSE(dialog.CanMoveDown()) << "nothing selected";
  dialog.Select(0);
  EXPECT_FALSE(dialog.CanMoveUp());
  // The selection travels with the row: a moves from 0 to 1 and stays selected.
  dialog.MoveDown();
  EXPECT_EQ(dialog.GetSelection(), 1);
  EXPECT_EQ(dialog.GetPaths(), (std::vector<std::string>{b, a, missing}));
  dialog.Select(2);
  EXPECT_FALSE(dialog.CanMoveDown());
  // MoveDown on the last row does nothing, so a caller that has not asked CanMoveDown does no
  // damage to the order.
  dialog.MoveDown();
  EXPECT_EQ(dialog.GetPaths(), (std::vector<std::string>{b, a, missing}));
  // Row 2 is still selected after the move that did nothing, so the missing file changes places
  // with a.
  dialog.MoveUp();
  EXPECT_EQ(dialog.GetPaths(), (std::vector<std::string>{b, missing, a}));

  // Digits in a name compare as a number; as plain text "a10" would come before "a9". The sort
  // also drops the selection.
  dialog.SortByName(true);
  EXPECT_EQ(dialog.GetPaths(), (std::vector<std::string>{b, a, missing})) << "a9 before a10";
  EXPECT_EQ(dialog.GetSelection(), -1);

  // The size header: by bytes, not by the size's text ("12" before "9"
  // as text); the file not found first when rising, last when falling.
  const std::string c = folder.Write("c.dat", "123456789012");
  // The sizes are 5 for a, 12 for c, none for the missing file and 1 for b, so rising order is
  // missing, 1, 5, 12.
  SortFilesDialog sized({a, c, missing, b});
  sized.Select(1);
  sized.SortBySize(true);
  EXPECT_EQ(sized.GetPaths(), (std::vector<std::string>{missing, b, a, c}));
  EXPECT_EQ(sized.GetSelection(), -1);
  sized.SortBySize(false);
  EXPECT_EQ(sized.GetPaths(), (std::vector<std::string>{c, a, b, missing}));
}

}  // namespace
