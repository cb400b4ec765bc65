// The in-process entry points: the import options of a command-line run and
// the automation server's creation from data, up to where it would write.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/project/SpreadsheetLayout.h"
#include "app/shell/CommandLineProjects.h"
#include "app/projectcreation/ImportOptionsSetter.h"
#include "app/sheet/OzmiraSpreadSheet.h"
#include "app/tests/sheet/SheetTestSupport.h"
#include "app/templates/TemplateConfiguration.h"
#include "plugin-interfaces/OvImportPlugin.h"
#include "utilities/Exception.h"

namespace {

namespace fs = std::filesystem;

// The options are state of the whole process: constructing a setter installs them and its
// destructor clears them, unless Release was called. The first assertion needs a process in which
// no earlier code left options behind.
TEST(ImportOptionsSetterTest, OptionsLiveWithTheSetterUnlessReleased) {
  ASSERT_EQ(ProcessImportOpenOptions(), nullptr);
  {
    ImportOptionsSetter setter(ImportOptionsSetter::TabSeparatedOptions());
    EXPECT_NE(ProcessImportOpenOptions(), nullptr);
  }
  EXPECT_EQ(ProcessImportOpenOptions(), nullptr) << "cleared with the setter";
  {
    ImportOptionsSetter setter(ImportOptionsSetter::TabSeparatedOptions());
    // Release gives up the clearing, so the options outlive the block and the setter itself.
    setter.Release();
  }
  EXPECT_NE(ProcessImportOpenOptions(), nullptr) << "kept for the page's later read";
  {
    // A new setter replaces what was left.
    ImportOptionsSetter setter(ImportOptionsSetter::TabSeparatedOptions());
  }
  // The unreleased setter in the block above also cleared what the released one had left, so the
  // process ends this test as it began it.
  EXPECT_EQ(ProcessImportOpenOptions(), nullptr);
}

TEST(ImportOptionsSetterTest, TabSeparatedReadingKeepsCommasInCells) {
  const char* tmp = std::getenv("TMPDIR");
  // The process id keeps parallel runs from sharing the file. An unset or empty TMPDIR falls back
  // to /tmp.
  const std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/oz_tab_" + std::to_string(::getpid()) + ".txt";
  // More commas than tabs: a guess would split at the commas.
  std::ofstream(path) << "Name\tx, left, top, front\ty, right, low, back\nr1\t1,5\t2\nr2\t3\t4\nr3\t5\t7\n";
  // The temporary stream above is destroyed at the end of its statement, so the text is written
  // and closed before the sheet is read.
  TemplateConfiguration configuration;
  {
    ImportOptionsSetter setter(ImportOptionsSetter::TabSeparatedOptions());
    std::unique_ptr<OzmiraSpreadSheet> sheet =
        ReadSpreadsheetFile({CString(path.c_str())}, configuration, nullptr, nullptr, false, 0);
    ASSERT_TRUE(sheet);
    // The header has two tabs and six commas: three columns when split at tabs, seven when split
    // at commas.
    EXPECT_EQ(sheet->ColumnCount(), 3);
    // GetStringValue takes the column first, then the row, both counted from 1.
    EXPECT_EQ(sheet->GetStringValue(2, 1), "x, left, top, front");
    EXPECT_EQ(sheet->GetStringValue(3, 1), "y, right, low, back");
  }
  fs::remove(path);
}

// Four rows by four columns, of which the first row and the first column are names, leaving three
// observations of three variables.
OzmiraSpreadSheet DataSheet() {
  OzmiraSpreadSheet sheet =
      sheettest::MakeSheet({{"Name", "a", "b", "c"}, {"o1", "1", "2", "3"}, {"o2", "4", "6", "5"}, {"o3", "7", "8", "2"}});
  sheet.mColumnTypes = {PrimaryObsID, ContinuousX, ContinuousX, ContinuousX};
  sheet.mRowTypes = {PrimaryVarID, DataRow, DataRow, DataRow};
  return sheet;
}

// Settings that address columns the sheet does not have are refused before
// anything is written.
TEST(CreateProjectFromDataTest, SettingsBeyondTheSheetAreRefused) {
  // Each row breaks one setting: five types for four columns, a label index of 0 or 9 where
  // columns run from 1 to 4, and a data index of -7. The last row also shows that a label index of
  // -1 is let through.
  const struct {
    std::vector<int> types;
    int observationLabel;
    int variableData;
    const char* message;
  } cases[] = {
      {{5, 5, 5, 5, 5}, -1, -1, "The variable type index is out of range."},
      {{}, 0, -1, "The observation label index is out of range."},
      {{}, 9, -1, "The observation label index is out of range."},
      {{}, -1, -7, "The variable data index is out of range."},
  };
  const std::string project = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/oz_data_" +
                              std::to_string(::getpid()) + ".otp";
  for (const auto& c : cases) {
    // A new sheet and new settings for each case, because the call gets pointers it could write
    // through.
    OzmiraSpreadSheet sheet = DataSheet();
    AutomationTemplateSettings settings;
    settings.variableTypes = c.types;
    settings.observationLabelIndex = c.observationLabel;
    settings.variableDataIndex = c.variableData;
    try {
      CreateProjectFromData(nullptr, project.c_str(), "[ Generic Template ]", &sheet, &settings);
      // Reached only if the call returned without throwing.
      ADD_FAILURE() << c.message;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Why(), c.message);
    }
    EXPECT_FALSE(fs::exists(project));
  }
}

TEST(CreateProjectFromDataTest, ATemplateThatIsNotThereIsAnInvalidTemplate) {
  OzmiraSpreadSheet sheet = DataSheet();
  // A missing template comes back as a result code, and the missing project below as a different
  // one. The last call, with a null sheet, throws instead.
  EXPECT_EQ(CreateProjectFromData(nullptr, "/nonexistent/x.otp", "no such template", &sheet, nullptr),
            static_cast<HRESULT>(0x80041007u));
  EXPECT_EQ(OpenProjectForAutomation(nullptr, "", "/nonexistent/x.otp"), static_cast<HRESULT>(0x80041006u));
  EXPECT_THROW(CreateProjectFromData(nullptr, "/nonexistent/x.otp", "", nullptr, nullptr), Exception);
}

}  // namespace
