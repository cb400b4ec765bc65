// The report editor's dialog commands over the headless document: each
// dialog of the window layer is answered by a driver script, and what it
// answers lands in the page (links, pictures, fonts, colours, the found
// text, the style sheet), on paper and in the preview.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/html/HtmlDocument.h"
#include "platform/html/HtmlView.h"
#include "platform/testing/ToolOutput.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CPropertySheet.h"
#include "platform/window/ColorDialog.h"
#include "platform/window/FindTextDialog.h"
#include "platform/window/FontDialog.h"
#include "platform/window/HyperlinkDialog.h"
#include "platform/window/ImageDialog.h"
#include "platform/html/HtmlPrintPages.h"
#include "platform/window/PrintDialog.h"
#include "platform/window/PrintPreview.h"
#include "platform/window/PrinterDC.h"
#include "platform/window/headless/Driver.h"
#include "reportgen/GenerateReportHelper.h"
#include "reportgen/editor/GenerateReportView.h"
#include "reportgen/editor/StylesAndFormatting.h"
#include "reportgen/tests/ReportTestSupport.h"
#include "utilities/usercomm/ScriptedUserComm.h"

namespace {

using reporttest::ReadBytes;
using reporttest::TempFolder;
using reporttest::WriteBytes;

// Records what the view passes to its report helper. It adds no pages of its own, so the page
// count it notes is that of the sheet as the view built it.
class PropertiesHelper : public GenerateReportHelper {
public:
  void OnViewProperties(CPropertySheet& sheet) override {
    ++shown;
    pages = sheet.GetPageCount();
  }
  // The page count starts at -1 so that a sheet with 0 pages can be told from a helper that was
  // never called.
  int shown = 0, pages = -1;
};

// Shared setup for the dialog tests. A test opens a page, queues a script for the dialog it
// expects, and then sends the command to the view. The script has to be queued first, because the
// modal dialog opens and ends inside OnReportCommand, and the page is checked as soon as that call
// returns.
class ReportDialogsTest : public ::testing::Test {
protected:
  // Points the per-user data folder and the temporary folder into this test's own folder. The
  // members, the view among them, are already constructed by now, so only what reads these
  // variables later sees the new values.
  void SetUp() override {
    setenv("XDG_DATA_HOME", (temp / "data").c_str(), 1);
    setenv("TMPDIR", temp.path.c_str(), 1);
    // SetUserComm hands back the object it replaces. TearDown puts that one back, because comm is
    // a member and its address is not valid once the fixture is gone.
    previous = UserComm::SetUserComm(&comm);
    view.SetGenerateReportHelper(&helper);
  }
  void TearDown() override { UserComm::SetUserComm(previous); }

  // Writes a complete page around the two pieces of markup and opens it from disk. Both go in
  // unescaped. The ASSERT here ends only this helper when it fails, not the test that called it.
  void OpenBody(const std::string& body, const std::string& head = "") {
    // The counter goes up before it is used, so the first page is page1.htm and a second OpenBody
    // in the same test gets page2.htm instead of writing over the file that is open.
    const std::string path = temp / ("page" + std::to_string(++pages) + ".htm");
    WriteBytes(path, "<html><head>" + head + "</head><body>" + body + "</body></html>");
    view.Open(path.c_str(), false);
    ASSERT_NE(Doc(), nullptr);
  }
  HtmlDocument* Doc() { return view.GetHtmlDocument(); }
  std::string Body() { return HtmlUtf8FromWide(Doc()->Body()->InnerHTML()); }
  HtmlElementPtr First(const wchar_t* tag) { return Doc()->All()->Tags(tag)->Item(0); }
  std::string Selected() {
    auto range = Doc()->CreateRange();
    return range ? HtmlUtf8FromWide(range->Text()) : std::string("<none>");
  }

  // The order of these members matters. They are built from top to bottom and destroyed from
  // bottom to top, so the driver is there before the view and outlives it, and the helper the view
  // points to is still alive while the view is destroyed.
  ui::test::Driver driver{false};
  TempFolder temp;
  ScriptedUserComm comm;
  UserComm* previous = nullptr;
  PropertiesHelper helper;
  GenerateReportView view;
  int pages = 0;
};

TEST_F(ReportDialogsTest, TheHyperlinkDialogLinksTheSelectionOrInsertsTheAddress) {
  OpenBody("<p>see word here</p>");
  ASSERT_EQ(Doc()->SelectText(*First(L"P"), L"word"), 0);
  // The lambda is only stored here and runs once the command below opens the dialog. It may
  // capture by reference because the test's locals are still in scope then.
  driver.ScriptModal(CHyperlinkDialog::kTemplateId, [&](CDialog& d) {
    // A bare prefix is no address: the dialog stays open.
    driver.ReplaceText(d, CHyperlinkDialog::kUrlEdit, "http://");
    driver.Click(d, IDOK);
    EXPECT_FALSE(d.IsEnded());
    driver.ReplaceText(d, CHyperlinkDialog::kUrlEdit, "http://example.org/a?b=1&c=2");
    driver.Click(d, IDOK);
  });
  ASSERT_TRUE(view.OnReportCommand(ReportCommand::Hyperlink));
  HtmlElementPtr link = First(L"A");
  ASSERT_TRUE(link);
  std::wstring href;
  ASSERT_TRUE(link->GetAttribute(L"href", href));
  // The address is compared as an attribute value, not as markup, so the & between the two
  // parameters has to come back as a plain character.
  EXPECT_EQ(HtmlUtf8FromWide(href), "http://example.org/a?b=1&c=2");
  EXPECT_EQ(HtmlUtf8FromWide(link->InnerText()), "word");

  // Inside the link the dialog starts from its address, the type box follows
  // it, and choosing another kind changes the prefix.
  ASSERT_EQ(Doc()->SelectText(*link, L"or"), 0);
  // Only "or" inside "word" is selected, so the dialog has to find the link around the selection
  // to be able to show its address.
  driver.ScriptModal(CHyperlinkDialog::kTemplateId, [&](CDialog& d) {
    CString url;
    d.GetDlgItemText(CHyperlinkDialog::kUrlEdit, url);
    EXPECT_EQ(std::string(url.GetString()), "http://example.org/a?b=1&c=2");
    EXPECT_EQ(driver.Get<CComboBox>(d, CHyperlinkDialog::kTypeBox).GetCurSel(), 1);
    driver.ChooseComboEntry(d, CHyperlinkDialog::kTypeBox, 2);
    d.GetDlgItemText(CHyperlinkDialog::kUrlEdit, url);
    EXPECT_EQ(std::string(url.GetString()), "https://example.org/a?b=1&c=2");
    driver.Click(d, IDOK);
  });
  view.OnReportCommand(ReportCommand::Hyperlink);
  // One link before and one after shows that the existing element was changed, not wrapped in or
  // followed by a second one.
  EXPECT_EQ(Doc()->All()->Tags(L"A")->Length(), 1);
  ASSERT_TRUE(First(L"A")->GetAttribute(L"href", href));
  EXPECT_EQ(HtmlUtf8FromWide(href), "https://example.org/a?b=1&c=2");

  // Cancel changes nothing; with only a caret the address becomes the text.
  const std::string before = Body();
  driver.ScriptModal(CHyperlinkDialog::kTemplateId, [&](CDialog& d) { driver.Click(d, IDCANCEL); });
  view.OnReportCommand(ReportCommand::Hyperlink);
  EXPECT_EQ(Body(), before);
  Doc()->SetCaret(*First(L"P"), true);
  driver.ScriptModal(CHyperlinkDialog::kTemplateId, [&](CDialog& d) {
    // The quote in the address would end a double-quoted attribute early if it were written into
    // the markup as it is. Reading back both the href and the text shows that it survives in each.
    driver.ReplaceText(d, CHyperlinkDialog::kUrlEdit, "mailto:a\"b@example.org");
    driver.Click(d, IDOK);
  });
  view.OnReportCommand(ReportCommand::Hyperlink);
  auto links = Doc()->All()->Tags(L"A");
  // The caret was put at the end of the paragraph, after the first link, so the new link is item 1
  // and the old one stays item 0.
  ASSERT_EQ(links->Length(), 2);
  ASSERT_TRUE(links->Item(1)->GetAttribute(L"href", href));
  EXPECT_EQ(HtmlUtf8FromWide(href), "mailto:a\"b@example.org");
  EXPECT_EQ(HtmlUtf8FromWide(links->Item(1)->InnerText()), "mailto:a\"b@example.org");
}

TEST_F(ReportDialogsTest, ThePictureDialogInsertsAnImageAtTheCaret) {
  OpenBody("<p>before</p>");
  Doc()->SetCaret(*First(L"P"), true);
  const std::string picture = temp / "a b.png";
  WriteBytes(picture, "png");
  driver.ScriptModal(CImageDialog::kTemplateId, [&](CDialog& d) {
    driver.Click(d, IDOK);  // no source yet: stays open
    EXPECT_FALSE(d.IsEnded());
    // The answer to the file dialog has to be queued before Browse is clicked, since that click is
    // what opens it, nested in the picture dialog.
    driver.ScriptFileDialog({CString(picture.c_str())});
    driver.Click(d, CImageDialog::kBrowse);
    // Quotes and angle brackets both have a meaning in markup, so this text comes back unchanged
    // only if it is escaped on the way into the page.
    driver.ReplaceText(d, CImageDialog::kAltEdit, "a \"quoted\" <alt>");
    driver.ChooseComboEntry(d, CImageDialog::kAlignBox, 2);
    driver.Click(d, IDOK);
  });
  ASSERT_TRUE(view.OnReportCommand(ReportCommand::Image));
  HtmlElementPtr image = First(L"IMG");
  ASSERT_TRUE(image);
  std::wstring value;
  ASSERT_TRUE(image->GetAttribute(L"src", value));
  EXPECT_EQ(HtmlUtf8FromWide(value), "file://" + temp.path.string() + "/a%20b.png");
  ASSERT_TRUE(image->GetAttribute(L"alt", value));
  EXPECT_EQ(HtmlUtf8FromWide(value), "a \"quoted\" <alt>");
  ASSERT_TRUE(image->GetAttribute(L"align", value));
  EXPECT_EQ(HtmlUtf8FromWide(value), "right");
  // The picture has to land inside the paragraph that holds the caret, not beside it.
  EXPECT_EQ(HtmlUtf8FromWide(image->ParentElement()->TagName()), "P");

  // Cancel inserts nothing.
  driver.ScriptModal(CImageDialog::kTemplateId, [&](CDialog& d) { driver.Click(d, IDCANCEL); });
  view.OnReportCommand(ReportCommand::Image);
  EXPECT_EQ(Doc()->Images()->Length(), 1);
}

TEST_F(ReportDialogsTest, TheFontDialogStartsFromTheCaretAndAppliesOnlyWhatChanged) {
  OpenBody("<p><b>strong</b> plain</p>");
  ASSERT_EQ(Doc()->SelectText(*First(L"B"), L"strong"), 0);
  driver.ScriptCommonDialog<CFontDialog>([](CFontDialog& d) {
    // The text at the caret: bold, HTML size 3 (12 points), black.
    EXPECT_TRUE(d.IsBold());
    EXPECT_FALSE(d.IsItalic());
    // 12 points at 96 pixels per inch are 12 * 96 / 72 = 16 pixels. The minus sign is the LOGFONT
    // way of giving the character height instead of the cell height.
    EXPECT_EQ(d.m_lf.lfHeight, -16);
    LOGFONT font = d.m_lf;
    std::strcpy(font.lfFaceName, "Liberation Serif");
    font.lfWeight = FW_NORMAL;
    font.lfItalic = 1;
    // The size is in tenths of a point, so 180 means 18 points.
    d.ChooseFont(font, 180, RGB(255, 0, 0));
  });
  ASSERT_TRUE(view.OnReportCommand(ReportCommand::Font));
  // The selection covers the whole bold run, so taking the weight away must leave no B element
  // behind, not even an empty one.
  EXPECT_EQ(Doc()->All()->Tags(L"B")->Length(), 0);
  HtmlElementPtr font = First(L"FONT");
  ASSERT_TRUE(font);
  std::wstring value;
  ASSERT_TRUE(font->GetAttribute(L"face", value));
  EXPECT_EQ(HtmlUtf8FromWide(value), "Liberation Serif");
  ASSERT_TRUE(font->GetAttribute(L"size", value));
  EXPECT_EQ(HtmlUtf8FromWide(value), "5");  // 18 points
  ASSERT_TRUE(font->GetAttribute(L"color", value));
  EXPECT_EQ(HtmlUtf8FromWide(value), "#ff0000");
  EXPECT_EQ(Doc()->All()->Tags(L"I")->Length(), 1);
  EXPECT_NE(Body().find("plain"), std::string::npos);

  // Cancel leaves the page as it is.
  const std::string before = Body();
  // No script is queued for this second run, and the test counts on an unanswered font dialog
  // ending as cancelled.
  view.OnReportCommand(ReportCommand::Font);
  EXPECT_EQ(Body(), before);
}

TEST_F(ReportDialogsTest, MoreColoursSetsTheChosenColourAndCancelChangesNone) {
  OpenBody("<p>colour me</p>");
  ASSERT_EQ(Doc()->SelectText(*First(L"P"), L"colour"), 0);
  // Cancel first: no colour anywhere.
  view.OnReportCommand(ReportCommand::MoreColors);
  EXPECT_EQ(Doc()->All()->Tags(L"FONT")->Length(), 0);
  driver.ScriptCommonDialog<CColorDialog>([](CColorDialog& d) {
    EXPECT_EQ(d.GetInitialColor(), RGB(0, 0, 0));
    // All three channels differ so that a mix-up shows. 0, 128 and 255 are 00, 80 and ff in hex,
    // which gives #0080ff, while red and blue swapped would give #ff8000.
    d.ChooseColorValue(RGB(0, 128, 255));
  });
  view.OnReportCommand(ReportCommand::MoreColors);
  std::wstring value;
  ASSERT_TRUE(First(L"FONT") && First(L"FONT")->GetAttribute(L"color", value));
  EXPECT_EQ(HtmlUtf8FromWide(value), "#0080ff");
  // The dialog opens on the colour at the caret the next time.
  driver.ScriptCommonDialog<CColorDialog>([](CColorDialog& d) {
    EXPECT_EQ(d.GetInitialColor(), RGB(0, 128, 255));
    d.EndDialog(IDCANCEL);
  });
  view.OnReportCommand(ReportCommand::MoreColors);
  ASSERT_TRUE(First(L"FONT")->GetAttribute(L"color", value));
  EXPECT_EQ(HtmlUtf8FromWide(value), "#0080ff");
}

TEST_F(ReportDialogsTest, FindStepsThroughTheMatchesAndSaysWhenThereAreNoMore) {
  OpenBody("<h1>One report</h1><p>one, someone, <b>one</b> and ONE.</p>");
  // The page holds "One", "one", "someone", the bold "one" and "ONE". Ignoring case, all five
  // match. Matching case drops "One" and "ONE" and leaves 3, and whole words drop only "someone"
  // and leave 4, the same number in either direction.
  struct Case {
    const char* what;
    bool matchCase, wholeWord, down;
    int found;  // matches before the "Cannot find" box
  } cases[] = {
      {"one", false, false, true, 5}, {"one", true, false, true, 3}, {"one", false, true, true, 4},
      {"one", false, true, false, 4}, {"nothing", false, false, true, 0},
  };
  for (const Case& c : cases) {
    // Without this a case would start from the last match of the case before it and count too few.
    Doc()->ClearSelection();
    // The driver keeps the message boxes of the whole test, so a new one is noticed by the count
    // growing past this number.
    const std::size_t boxes = driver.MessageBoxes().size();
    // Stays at -1 if the script never runs, which no expected count can equal.
    int found = -1;
    driver.ScriptModal(CFindTextDialog::kTemplateId, [&](CDialog& d) {
      auto& dialog = static_cast<CFindTextDialog&>(d);
      driver.ReplaceText(d, CFindTextDialog::kFindWhat, c.what);
      if (c.matchCase) driver.Click(d, CFindTextDialog::kMatchCase);
      if (c.wholeWord) driver.Click(d, CFindTextDialog::kWholeWord);
      if (!c.down) driver.Click(d, CFindTextDialog::kUp);
      // Each click on OK goes to the next match until the message box appears. The largest case
      // needs six clicks, five matches and one miss, so the limit of 8 only stops a search that
      // would never end.
      for (int i = 0; i < 8 && driver.MessageBoxes().size() == boxes; ++i) driver.Click(d, IDOK);
      // The count is read while the dialog is still open, because the dialog belongs to the
      // command and must not be used after it has ended.
      found = dialog.GetFoundCount();
      driver.Click(d, IDCANCEL);
    });
    view.OnReportCommand(ReportCommand::Find);
    EXPECT_EQ(found, c.found) << c.what << c.matchCase << c.wholeWord << c.down;
    ASSERT_EQ(driver.MessageBoxes().size(), boxes + 1) << c.what;
  }
  // Going up from the end of the page the whole word comes as "ONE", then
  // the bold "one".
  Doc()->SetCaret(*First(L"P"), true);
  Doc()->ClearSelection();
  // The three flags are in the order of the case table above: match case, whole word, down.
  ASSERT_TRUE(Doc()->FindText(L"one", false, true, false));
  EXPECT_EQ(Selected(), "ONE");
  ASSERT_TRUE(Doc()->FindText(L"one", false, true, false));
  EXPECT_EQ(Selected(), "one");
  // The paragraph also starts with a plain "one", so the text alone does not tell which match was
  // selected. The B parent does.
  EXPECT_EQ(HtmlUtf8FromWide(Doc()->CreateRange()->ParentElement()->TagName()), "B");
}

TEST_F(ReportDialogsTest, TheSelectedTextStartsTheFindDialog) {
  OpenBody("<p>alpha beta</p>");
  ASSERT_EQ(Doc()->SelectText(*First(L"P"), L"beta"), 0);
  driver.ScriptModal(CFindTextDialog::kTemplateId, [&](CDialog& d) {
    CString text;
    d.GetDlgItemText(CFindTextDialog::kFindWhat, text);
    EXPECT_EQ(std::string(text.GetString()), "beta");
    driver.Click(d, IDCANCEL);
  });
  view.OnReportCommand(ReportCommand::Find);
  // An empty list shows that the command opened no dialog besides the one the script answered.
  EXPECT_TRUE(driver.UnscriptedModals().empty());
}

// Adds one printer that writes to a PDF file in the test's folder, so that printing can be checked
// by reading the file back.
class ReportPrintTest : public ReportDialogsTest {
protected:
  void SetUp() override {
    ReportDialogsTest::SetUp();
    ui::PrinterDescription pdf;
    pdf.name = "PDF";
    pdf.port = temp / "out.pdf";
    pdf.dpi = 150;
    ui::SetPrinters({pdf});
  }
  void TearDown() override {
    // The printer list is set by a free function and outlives the fixture. A plain description
    // replaces the one whose port is a file in this test's folder.
    ui::SetPrinters({ui::PrinterDescription{}});
    ReportDialogsTest::TearDown();
  }
  // The paragraphs are numbered so that a test can tell which of them landed on the first page and
  // which on the last.
  std::string LongPage() {
    std::string body = "<h1>Quarterly summary</h1><table><tr><td>cell one</td><td>cell two</td></tr></table>";
    for (int i = 1; i <= 120; ++i) body += "<p>paragraph number " + std::to_string(i) + " of the report</p>";
    return body;
  }
};

TEST_F(ReportPrintTest, PrintingWritesThePagesTextOverAsManyPagesAsItNeeds) {
  if (!OzHaveTool("pdftotext") || !OzHaveTool("pdfinfo")) GTEST_SKIP() << "poppler-utils is not installed";
  OpenBody(LongPage(), "<style>h1 { color: red }</style>");
  driver.ScriptCommonDialog<CPrintDialog>([](CPrintDialog& d) {
    // If the driver's choice is refused, the script ends the dialog itself, so that it is not left
    // waiting for an answer.
    if (!d.Choose({})) d.EndDialog(IDCANCEL);
  });
  ASSERT_TRUE(view.OnReportCommand(ReportCommand::Print));
  const std::string pdf = temp / "out.pdf";
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string info = OzToolOutput("pdfinfo '" + pdf + "'");
  const std::size_t at = info.find("Pages:");
  ASSERT_NE(at, std::string::npos) << info;
  // "Pages:" is six characters long, so the number is read from just behind it. atoi skips the
  // spaces there and stops at the end of the digits.
  const int count = std::atoi(info.c_str() + at + 6);
  // 120 paragraphs of one line with half a line between do not fit on one A4 page.
  EXPECT_GE(count, 2);
  const std::string first = OzToolOutput("pdftotext -f 1 -l 1 '" + pdf + "' -");
  EXPECT_NE(first.find("Quarterly summary"), std::string::npos) << first;
  EXPECT_NE(first.find("cell one"), std::string::npos);
  // The " of" at the end matters: without it, "number 1" would also be found in "number 10" or
  // "number 120".
  EXPECT_NE(first.find("paragraph number 1 of"), std::string::npos);
  const std::string last = OzToolOutput("pdftotext -f " + std::to_string(count) + " -l " + std::to_string(count) +
                                        " '" + pdf + "' -");
  EXPECT_NE(last.find("paragraph number 120 of"), std::string::npos) << last;
  EXPECT_EQ(last.find("Quarterly summary"), std::string::npos);
  // The style sheet's text is not part of the page.
  EXPECT_EQ(OzToolOutput("pdftotext '" + pdf + "' -").find("color"), std::string::npos);
}

TEST_F(ReportPrintTest, ThePreviewShowsThePagesThatPrintingWouldMake) {
  OpenBody(LongPage());
  ASSERT_TRUE(view.OnReportCommand(ReportCommand::PrintPreview));
  // The preview is not modal. It is still open when the command returns, so the test fetches it
  // through Active and has to close it itself.
  CPrintPreviewWnd* preview = CPrintPreviewWnd::Active();
  ASSERT_NE(preview, nullptr);
  EXPECT_GE(preview->GetPageCount(), 2);
  // The first page has ink near its top, where the heading is.
  const ui::PreviewPage& page = preview->GetPage(0);
  int ink = 0;
  // Looks only at the top twentieth of the page, so paragraphs further down cannot make up for a
  // missing heading.
  for (int y = 0; y < page.Height() / 20; ++y)
    for (int x = 0; x < page.Width(); ++x)
      if (page.Pixel(x, y) != RGB(255, 255, 255)) ++ink;
  EXPECT_GT(ink, 50);
  preview->DestroyWindow();
  EXPECT_EQ(CPrintPreviewWnd::Active(), nullptr);
}

// A web engine that lays the page out: each of its pages is a box of one
// colour over the whole page it is given.
class EngineLaidOutPages : public HtmlPrintedPages {
public:
  explicit EngineLaidOutPages(std::vector<COLORREF> colours) : m_colours(std::move(colours)) {}
  int PageCount() const override { return static_cast<int>(m_colours.size()); }
  // Fills the rectangle it is given and nothing else, so the pixels of the preview show where the
  // page was placed. An index outside the list draws nothing and returns false.
  bool DrawPage(cairo_t* cr, int index, double left, double top, double width, double height) override {
    if (index < 0 || index >= PageCount()) return false;
    const COLORREF c = m_colours[static_cast<std::size_t>(index)];
    // Cairo takes channels from 0 to 1, so a value of 200 becomes 200 / 255, about 0.78.
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
    cairo_rectangle(cr, left, top, width, height);
    cairo_fill(cr);
    return true;
  }

private:
  std::vector<COLORREF> m_colours;
};

TEST_F(ReportPrintTest, WhereAnEngineLaysThePageOutItsPagesArePrinted) {
  const std::vector<COLORREF> colours = {RGB(200, 30, 30), RGB(30, 160, 30), RGB(30, 30, 200)};
  std::vector<HtmlPrintPaper> asked;
  // This hook is set for the whole process, not for one view. The lambda notes the paper of each
  // call, so the test can check how often it was asked and for what size.
  SetHtmlPagePrinter([&](HtmlView&, const HtmlPrintPaper& paper, std::string&) -> std::unique_ptr<HtmlPrintedPages> {
    asked.push_back(paper);
    return std::make_unique<EngineLaidOutPages>(colours);
  });
  OpenBody("<h1>Short</h1>");
  ASSERT_TRUE(view.OnReportCommand(ReportCommand::PrintPreview));
  CPrintPreviewWnd* preview = CPrintPreviewWnd::Active();
  ASSERT_NE(preview, nullptr);
  ASSERT_EQ(preview->GetPageCount(), 3) << "the engine's pages, not the text layout's one";
  for (int i = 0; i < 3; ++i) {
    // Both points lie two pixels inside opposite corners, clear of blending at the very edge. Each
    // page has its own colour, so the check also proves the order of the pages.
    const ui::PreviewPage& page = preview->GetPage(i);
    // The engine's page covers the printable area, corner to corner.
    for (auto [x, y] : {std::pair{2, 2}, std::pair{page.Width() - 3, page.Height() - 3}})
      EXPECT_EQ(page.Pixel(x, y), colours[static_cast<std::size_t>(i)]) << "page " << i << " at " << x << "," << y;
  }
  preview->DestroyWindow();
  // One call has to serve all three pages: the engine lays the document out once and then only
  // draws page by page.
  ASSERT_EQ(asked.size(), 1u);
  // The paper is the printer's printable area (A4 without margin here).
  EXPECT_NEAR(asked[0].widthMm, 210, 0.5);
  // At 150 dpi a pixel is 25.4 / 150, about 0.17 mm, so half a millimetre leaves room for sizes
  // rounded to whole pixels.
  EXPECT_NEAR(asked[0].heightMm, 297, 0.5);

  // An engine that cannot print the page leaves the view's own layout.
  SetHtmlPagePrinter([&](HtmlView&, const HtmlPrintPaper&, std::string& error) -> std::unique_ptr<HtmlPrintedPages> {
    error = "no engine";
    return nullptr;
  });
  OpenBody(LongPage());
  ASSERT_TRUE(view.OnReportCommand(ReportCommand::PrintPreview));
  preview = CPrintPreviewWnd::Active();
  ASSERT_NE(preview, nullptr);
  EXPECT_GE(preview->GetPageCount(), 2);
  // The engine's pages had colour at this very point, while the view's own layout leaves the
  // corner white.
  EXPECT_EQ(preview->GetPage(0).Pixel(2, 2), RGB(255, 255, 255));
  preview->DestroyWindow();
  // Takes the hook out again, since it would otherwise stay in place for the tests that follow.
  SetHtmlPagePrinter(nullptr);
}

TEST_F(ReportDialogsTest, TheStylesSheetOpensOnTheCurrentFormatAndOkWritesTheReport) {
  OpenBody("<h2>Heading</h2><table><tr><td>cell</td></tr></table>", "<style>td { color: black }</style>");
  // The caret's element decides which entry the styles page opens on, here the H2.
  Doc()->SetCaret(*First(L"H2"), true);
  driver.ScriptSheet([&](CPropertySheet& sheet) {
    CPropertyPage* styles = sheet.GetActivePage();
    ASSERT_NE(styles, nullptr);
    // The page's texts: the sheet's two pages and the labels of their
    // controls, the kinds chosen in a drop-down list.
    EXPECT_EQ(sheet.GetPageCount(), 2);
    CString caption;
    styles->GetWindowText(caption);
    EXPECT_EQ(caption, "Styles And Formatting");
    CString label;
    styles->GetDlgItemText(GenerateReportStylesAndFormattingSheet::kFormatButton, label);
    EXPECT_EQ(label, "&Format Font");
    auto& list = driver.Get<CComboBox>(*styles, GenerateReportStylesAndFormattingSheet::kEntryList);
    EXPECT_EQ(list.GetCount(), 6);
    EXPECT_EQ(list.GetCurSel(), 2);  // "Heading 2"
    driver.ChooseComboEntry(*styles, GenerateReportStylesAndFormattingSheet::kEntryList, 5);  // Table Cells
    // Queued before the Format button is clicked, because that click opens the font dialog on top
    // of the sheet.
    driver.ScriptCommonDialog<GenerateReportFontDialog>([](GenerateReportFontDialog& d) {
      LOGFONT font{};
      std::strcpy(font.lfFaceName, "Liberation Serif");
      font.lfWeight = FW_BOLD;
      font.lfItalic = 1;
      // 120 tenths of a point are the 12pt looked for in the rule further down.
      d.ChooseFont(font, 120, RGB(255, 0, 0));
    });
    driver.Click(*styles, GenerateReportStylesAndFormattingSheet::kFormatButton);
    EXPECT_TRUE(sheet.IsApplyEnabled());
    sheet.PressButton(PSBTN_OK);
    driver.Idle();
  });
  ASSERT_TRUE(view.OnReportCommand(ReportCommand::ApplyStylesheet));
  std::wstring css;
  ASSERT_TRUE(Doc()->GetStyleSheetText(css));
  // Only the declarations of the first td rule are searched, so a value written to some other rule
  // cannot pass the checks. If there is no td rule, the string stays empty and the checks fail.
  std::string td;
  for (const ReportCss::Rule& rule : ReportCss::Parse(HtmlUtf8FromWide(css)))
    if (rule.selector == "td") {
      td = rule.declarations;
      break;
    }
  EXPECT_NE(td.find("Liberation Serif"), std::string::npos) << td;
  EXPECT_NE(td.find("#ff0000"), std::string::npos) << td;
  EXPECT_NE(td.find("12pt"), std::string::npos) << td;

  // The CSS page's typed text is what Cancel throws away.
  driver.ScriptSheet([&](CPropertySheet& sheet) {
    driver.SelectPage(sheet, 1);
    CString caption;
    sheet.GetActivePage()->GetWindowText(caption);
    EXPECT_EQ(caption, "Advanced (CSS)");
    driver.ReplaceText(*sheet.GetActivePage(), GenerateReportStylesAndFormattingSheet::kCssEdit, "p { color: blue }");
    sheet.PressButton(PSBTN_CANCEL);
    driver.Idle();
  });
  // css still holds the sheet that the first OK wrote, so an equal text afterwards shows that the
  // typed rule was dropped.
  const std::wstring before = css;
  view.OnReportCommand(ReportCommand::ApplyStylesheet);
  ASSERT_TRUE(Doc()->GetStyleSheetText(css));
  EXPECT_EQ(css, before);
  // ... and OK writes.
  driver.ScriptSheet([&](CPropertySheet& sheet) {
    driver.SelectPage(sheet, 1);
    driver.ReplaceText(*sheet.GetActivePage(), GenerateReportStylesAndFormattingSheet::kCssEdit, "p { color: blue }");
    sheet.PressButton(PSBTN_OK);
    driver.Idle();
  });
  view.OnReportCommand(ReportCommand::ApplyStylesheet);
  ASSERT_TRUE(Doc()->GetStyleSheetText(css));
  // The whole text is compared: what was typed replaces the style sheet, so the td rule written
  // earlier is gone as well.
  EXPECT_EQ(HtmlUtf8FromWide(css), "p { color: blue }");
}

// The styles page shows the working copy: its "Preview:" is a view of the
// sample paragraphs under the working style sheet, which a chosen font
// changes at once while the report keeps its own until OK. The CSS page
// writes in a fixed-pitch face, and the sheet opens again where and as
// large as it was left.
TEST_F(ReportDialogsTest, TheStylesPagePreviewsTheWorkingStyleSheetAndTheSheetKeepsItsPlace) {
  OpenBody("<p>x</p><table><tr><td>cell</td></tr></table>", "<style>td { color: black }</style>");
  Doc()->SetCaret(*First(L"P"), true);
  // Lives outside the scripts because the first sheet sets it and the second one is compared with
  // it.
  CRect grown;
  driver.ScriptSheet([&](CPropertySheet& sheet) {
    CPropertyPage* styles = sheet.GetActivePage();
    ASSERT_NE(styles, nullptr);
    bool labelled = false;
    for (CWnd* child : styles->GetChildren()) {
      CString text;
      child->GetWindowText(text);
      labelled = labelled || text == "Preview:";
    }
    EXPECT_TRUE(labelled);
    // The cast gives null if the control with this id is not an HtmlView, so it also checks that
    // the placeholder was replaced.
    auto* preview = dynamic_cast<HtmlView*>(styles->GetDlgItem(GenerateReportStylesAndFormattingSheet::kPreview));
    ASSERT_NE(preview, nullptr) << "no preview view in place of its placeholder";
    ASSERT_NE(preview->GetHtmlDocument(), nullptr);
    // Reads the preview's style sheet anew on each call, since the font chosen below changes it
    // while the sheet is open.
    const auto previewCss = [&] {
      std::wstring css;
      preview->GetHtmlDocument()->GetStyleSheetText(css);
      return HtmlUtf8FromWide(css);
    };
    // "Column 1" does not occur in the report opened above, so finding it shows that the preview
    // holds its own sample text.
    EXPECT_NE(HtmlUtf8FromWide(preview->GetHtmlDocument()->Body()->InnerHTML()).find("Column 1"), std::string::npos);
    // The colour comes from the report's td rule, so the working copy starts from the report's
    // style sheet.
    EXPECT_NE(previewCss().find("black"), std::string::npos) << previewCss();

    driver.ChooseComboEntry(*styles, GenerateReportStylesAndFormattingSheet::kEntryList, 5);  // Table Cells
    driver.ScriptCommonDialog<GenerateReportFontDialog>([](GenerateReportFontDialog& d) {
      LOGFONT font{};
      std::strcpy(font.lfFaceName, "Liberation Serif");
      d.ChooseFont(font, 120, RGB(255, 0, 0));
    });
    driver.Click(*styles, GenerateReportStylesAndFormattingSheet::kFormatButton);
    EXPECT_NE(previewCss().find("#ff0000"), std::string::npos) << previewCss();

    driver.SelectPage(sheet, 1);
    CWnd* edit = sheet.GetActivePage()->GetDlgItem(GenerateReportStylesAndFormattingSheet::kCssEdit);
    ASSERT_NE(edit, nullptr);
    LOGFONT face{};
    ASSERT_NE(edit->GetFont(), nullptr);
    edit->GetFont()->GetLogFont(&face);
    EXPECT_STREQ(face.lfFaceName, "COURIER");
    EXPECT_LT(face.lfHeight, 0);

    sheet.GetWindowRect(&grown);
    // Only the right and bottom edges move, so the sheet keeps its top left corner and grows by
    // 120 by 80.
    grown.right += 120;
    grown.bottom += 80;
    sheet.MoveWindow(&grown);
    // Cancel throws the style changes away, yet the place and size of the sheet have to be
    // remembered all the same.
    sheet.PressButton(PSBTN_CANCEL);
    driver.Idle();
  });
  ASSERT_TRUE(view.OnReportCommand(ReportCommand::ApplyStylesheet));
  std::wstring css;
  ASSERT_TRUE(Doc()->GetStyleSheetText(css));
  EXPECT_EQ(HtmlUtf8FromWide(css).find("#ff0000"), std::string::npos) << "Cancel wrote the preview's style sheet";

  driver.ScriptSheet([&](CPropertySheet& sheet) {
    CRect again;
    sheet.GetWindowRect(&again);
    EXPECT_EQ(again, grown);
    // The preview follows the larger page.
    CWnd* preview = sheet.GetActivePage()->GetDlgItem(GenerateReportStylesAndFormattingSheet::kPreview);
    ASSERT_NE(preview, nullptr);
    CRect inPage;
    preview->GetWindowRect(&inPage);
    CRect page;
    sheet.GetActivePage()->GetWindowRect(&page);
    // A preview that kept a small fixed size would fall short of half the width of the page.
    EXPECT_GT(inPage.Width(), page.Width() / 2);
    sheet.PressButton(PSBTN_CANCEL);
    driver.Idle();
  });
  ASSERT_TRUE(view.OnReportCommand(ReportCommand::ApplyStylesheet));
}

TEST_F(ReportDialogsTest, ReportPropertiesGoToTheHelperAndTheDialogCommandsAreEnabledWithAPage) {
  using namespace ReportCommand;
  // Without a page there is nothing to find, format or print.
  for (UINT id : {Image, Font, Find, Print, PrintPreview}) EXPECT_FALSE(view.QueryReportCommand(id).enabled) << id;
  OpenBody("<p>x</p>");
  Doc()->SetCaret(*First(L"P"), true);
  for (UINT id : {Image, Font, MoreColors, Find, Print, PrintPreview, ApplyStylesheet, ReportProperties})
    EXPECT_TRUE(view.QueryReportCommand(id).enabled) << id;
  ASSERT_TRUE(view.OnReportCommand(ReportProperties));
  EXPECT_EQ(helper.shown, 1);
  // The sheet reaches the helper empty, so any pages in it are for the helper to add.
  EXPECT_EQ(helper.pages, 0);
  view.SetGenerateReportHelper(nullptr);
  EXPECT_FALSE(view.QueryReportCommand(ReportProperties).enabled);
  // Sent although the command is disabled: without a helper it must do nothing, and the count
  // staying at 1 shows that the old helper is no longer called.
  view.OnReportCommand(ReportProperties);
  EXPECT_EQ(helper.shown, 1);
}

}  // namespace
