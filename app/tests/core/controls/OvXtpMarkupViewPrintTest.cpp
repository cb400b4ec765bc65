// A markup page printed through the view's print command: one page, laid
// out at 96 logical units per inch whatever the printer's resolution.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <regex>
#include <string>

#include "app/core/controls/OvXtpMarkupView.h"
#include "platform/testing/ToolOutput.h"
#include "platform/window/PrintDialog.h"
#include "platform/window/WinDefs.h"
#include "platform/window/headless/Driver.h"

namespace {

namespace fs = std::filesystem;

// Differs from 96 so that a layout in printer dots would show: 96 dots at 300 per inch are about
// 23 points, not the 72 expected below.
constexpr int kDpi = 300;

TEST(OvXtpMarkupViewPrintTest, ThePrintCommandPrintsOnePageAtScreenProportions) {
  if (!OzHaveTool("pdfinfo") || !OzHaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
  char pattern[] = "/tmp/ozmarkupprintXXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path folder = pattern;
  ui::PrinterDescription pdf;
  pdf.name = "PDF";
  // The port is a file path, so the printed page lands in the test's own folder.
  pdf.port = (folder / "out.pdf").string();
  pdf.dpi = kDpi;
  ui::SetPrinters({pdf});
  ui::test::Driver driver;
  // Answers the print dialog while the print command is still running; if the choice fails, the
  // dialog is cancelled.
  driver.ScriptCommonDialog<CPrintDialog>([](CPrintDialog& d) {
    if (!d.Choose({})) d.EndDialog(IDCANCEL);
  });

  OvXtpMarkupView view;
  ASSERT_TRUE(view.CreateEx(0, "", "", WS_CHILD, CRect(0, 0, 400, 300), nullptr, 1));
  ASSERT_TRUE(view.SetMarkup("<Page><StackPanel Margin='96,96,0,0'><TextBlock>Welcomepage</TextBlock></StackPanel>"
                             "</Page>"));
  // The standard command reaches the view's printing.
  EXPECT_TRUE(view.OnCmdMsg(ID_FILE_PRINT, CN_COMMAND, nullptr, nullptr));

  const fs::path out = folder / "out.pdf";
  ASSERT_TRUE(fs::exists(out));
  const std::string info = OzToolOutput("pdfinfo '" + out.string() + "'");
  EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +1\n"))) << info;
  const std::string bbox = OzToolOutput("pdftotext -bbox '" + out.string() + "' -");
  std::smatch found;
  // The match holds iterators into bbox, so that string must outlive it. The assertion stops the
  // test before the captured numbers are read from a failed match.
  ASSERT_TRUE(std::regex_search(bbox, found, std::regex("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>Welcomepage"))) << bbox;
  // 96 logical units are an inch: 72 points from the page's corner.
  EXPECT_NEAR(std::stod(found[1]), 72.0, 3.0);
  // Accepts 66 to 78 points down the page, against 69 to 75 across it.
  EXPECT_NEAR(std::stod(found[2]), 72.0, 6.0);
  EXPECT_TRUE(driver.MessageBoxes().empty());

  view.DestroyWindow();
  // The printer list outlives the test, so the PDF entry is replaced before the folder it points
  // to is removed.
  ui::SetPrinters({ui::PrinterDescription{}});
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

}  // namespace
