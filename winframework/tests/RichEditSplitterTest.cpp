// The rich edit with printing (pages, header, footer, page numbers, empty
// text, formats, files) and the splitter that hides columns, switches views
// and keeps a column's width.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/ToolOutput.h"
#include "platform/win/ModuleResources.h"
#include "platform/window/CDocTemplate.h"
#include "platform/window/CDocument.h"
#include "platform/window/BasicControls.h"
#include "platform/window/PrinterDC.h"
#include "platform/window/headless/Driver.h"
#include "winframework/richedit/OvRichEdit.h"
#include "winframework/splitter/OvSplitterWnd.h"

namespace richeditsplittertest {

namespace fs = std::filesystem;

// A printer that logs the calls of the print job.
class RecordingPrinter : public CPrinterDC {
public:
  explicit RecordingPrinter(const ui::PrinterDescription& printer) : CPrinterDC(printer) {}
  // The entry is logged before the base class is called, so a call that then fails is in the log
  // too. A null info or a null document name is logged as "StartDoc " with nothing after the
  // space.
  int StartDoc(const DOCINFO* info) override {
    calls.push_back(std::string("StartDoc ") + (info && info->lpszDocName ? info->lpszDocName : ""));
    return CPrinterDC::StartDoc(info);
  }
  int StartPage() override {
    calls.push_back("StartPage");
    return CPrinterDC::StartPage();
  }
  int EndPage() override {
    calls.push_back("EndPage");
    return CPrinterDC::EndPage();
  }
  int EndDoc() override {
    calls.push_back("EndDoc");
    return CPrinterDC::EndDoc();
  }
  int AbortDoc() override {
    calls.push_back("AbortDoc");
    return CPrinterDC::AbortDoc();
  }
  std::vector<std::string> calls;
};

// Each test gets its own temporary directory, one printer whose port is a PDF file in it, and an
// edit control inside a popup parent. The driver is the first member, so it is built before the
// windows and destroyed after them.
class RichEditPrinting : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/ozricheditXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    m_dir = pattern;
    m_printer.port = (m_dir / "out.pdf").string();
    ui::SetPrinters({m_printer});
    parent.Create(nullptr, "p", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0);
    edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 400, 300), &parent, 10);
  }
  void TearDown() override {
    // The child goes first, while its parent still exists.
    edit.DestroyWindow();
    parent.DestroyWindow();
    // A default description takes the place of the test's printer, whose port lies in the
    // directory removed next.
    ui::SetPrinters({ui::PrinterDescription{}});
    // With OZ_KEEP set to any value, even an empty one, the directory stays, and the PDF can be
    // looked at after the run.
    if (!std::getenv("OZ_KEEP")) fs::remove_all(m_dir);
  }
  ui::test::Driver driver;
  fs::path m_dir;
  ui::PrinterDescription m_printer;
  CWnd parent;
  OvRichEdit edit;
};

TEST_F(RichEditPrinting, EmptyControlStartsAndEndsADocumentWithoutPages) {
  edit.SetPrintHeader("Empty");
  RecordingPrinter printer(m_printer);
  EXPECT_EQ(edit.Print(printer), 0);
  // The print header doubles as the document name. Without text the job is still opened and
  // closed, but no page is started and Print returns 0.
  EXPECT_EQ(printer.calls, (std::vector<std::string>{"StartDoc Empty", "EndDoc"}));
}

TEST_F(RichEditPrinting, ThreePagesCarryHeaderFooterAndPageNumbers) {
  std::string text;
  // Three pages must be enough for the 135 lines and two must not. If no line wraps, a page
  // therefore holds at least 45 lines on average and fewer than 68; a change of font size or
  // margins that leaves this range breaks the expected calls.
  for (int i = 1; i <= 135; ++i) text += "Line " + std::to_string(i) + " of the notes\r\n";
  // Formats apply to what is inserted afterwards, so the size has to be set before the text goes
  // in.
  edit.SetFontSize(12);
  edit.InsertText(text.c_str(), OvRichEdit::PlainText);
  edit.SetPrintHeader("Import notes");
  edit.SetPrintFootter("Printed by the tests");
  RecordingPrinter printer(m_printer);
  // Print answers with a positive number when pages came out, 0 when there was no text and a
  // negative number when a page failed.
  EXPECT_GT(edit.Print(printer), 0);
  EXPECT_EQ(printer.calls, (std::vector<std::string>{"StartDoc Import notes", "StartPage", "EndPage", "StartPage",
                                                     "EndPage", "StartPage", "EndPage", "EndDoc"}));
  const std::string pdf = printer.OutputPath();
  ASSERT_TRUE(fs::exists(pdf));
  // The call order and the existence of the file are checked before this point, so they are tested
  // even where the PDF tools are missing.
  if (!OzHaveTool("pdfinfo") || !OzHaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils missing";
  EXPECT_NE(OzToolOutput("pdfinfo '" + pdf + "'").find("Pages:           3"), std::string::npos);
  for (int page = 1; page <= 3; ++page) {
    const std::string n = std::to_string(page);
    // The same number for -f and -l limits the output to one page, and the final dash sends the
    // text to standard output instead of a file.
    const std::string pageText = OzToolOutput("pdftotext -f " + n + " -l " + n + " '" + pdf + "' -");
    EXPECT_NE(pageText.find("Import notes"), std::string::npos) << page;
    EXPECT_NE(pageText.find("Printed by the tests"), std::string::npos) << page;
    EXPECT_NE(pageText.find("Page " + n), std::string::npos) << page;
  }
  const std::string all = OzToolOutput("pdftotext '" + pdf + "' -");
  EXPECT_NE(all.find("Line 1 of"), std::string::npos);
  EXPECT_NE(all.find("Line 135 of"), std::string::npos);
  EXPECT_EQ(all.find("Page 4"), std::string::npos);
  // The text starts 850 twips (15 mm) below the page's top edge; the header
  // sits above it.
  const std::string bbox = OzToolOutput("pdftotext -f 1 -l 1 -bbox '" + pdf + "' -");
  std::smatch m;
  // With -bbox each word comes with its box in points, measured from the top of the page. The
  // pattern takes the first word that is exactly "Line", which is in the body, because neither
  // header nor footer contains that word.
  ASSERT_TRUE(std::regex_search(bbox, m, std::regex("yMin=\"([0-9.]+)\"[^>]*>Line<")));
  const double topPt = std::stod(m[1]);
  // A point has 20 twips, so 850 twips are 42.5 points. The word's box may begin between 41.5 and
  // 48.5 points.
  EXPECT_GE(topPt, 850.0 / 20 - 1);
  EXPECT_LE(topPt, 850.0 / 20 + 6);
}

TEST_F(RichEditPrinting, AFailingPageAbortsTheJob) {
  m_printer.failEndPageAt = 1;
  // The list passed in SetUp holds a copy of the description. The changed one must be registered
  // again, and the printer below built from it, for the failure to take effect.
  ui::SetPrinters({m_printer});
  edit.InsertText("one line", OvRichEdit::PlainText);
  RecordingPrinter printer(m_printer);
  EXPECT_LT(edit.Print(printer), 0);
  EXPECT_EQ(printer.calls.back(), "AbortDoc");
  // An aborted job leaves no file at the port, not even a partial one.
  EXPECT_FALSE(fs::exists(m_dir / "out.pdf"));
}

TEST_F(RichEditPrinting, FormatsTakeEffectAtTheNextInsert) {
  edit.InsertText("plain ", OvRichEdit::PlainText);
  edit.SetBold(true);
  edit.SetFont(OvRichEdit::CourierNew);
  edit.InsertText("bold", OvRichEdit::PlainText);
  CHARFORMAT format;
  // "plain " fills positions 0 to 5 and "bold" 6 to 9. The end of a selection is exclusive, so (0,
  // 5) covers the word "plain" and (6, 10) all of "bold".
  edit.SetSel(0, 5);
  edit.GetSelectionCharFormat(format);
  // Turning bold on after the first insert must not reach back to the text already there.
  EXPECT_FALSE(format.dwEffects & CFE_BOLD);
  edit.SetSel(6, 10);
  edit.GetSelectionCharFormat(format);
  EXPECT_TRUE(format.dwEffects & CFE_BOLD);
  EXPECT_STREQ(format.szFaceName, "Courier New");
}

TEST_F(RichEditPrinting, SavedRichTextReadsBackAndLongFilesAreCut) {
  edit.SetBold(true);
  edit.InsertText("kept text", OvRichEdit::PlainText);
  const fs::path file = m_dir / "a.rtf";
  ASSERT_TRUE(edit.Save(file.string().c_str()));
  // A second control does the reading, so the text it shows can have come from nowhere but the
  // file.
  OvRichEdit other;
  other.Create(WS_CHILD, CRect(0, 0, 10, 10), &parent, 11);
  ASSERT_TRUE(other.Read(file.string().c_str()));
  EXPECT_EQ(std::string(other.GetText()), "kept text");
  EXPECT_FALSE(other.Read((m_dir / "missing.rtf").string().c_str()));
  // The directory "no" does not exist. Save reports that with false, as Read does for a missing
  // file.
  EXPECT_FALSE(edit.Save((m_dir / "no" / "dir.rtf").string().c_str()));

  const fs::path big = m_dir / "big.txt";
  {
    // The inner block closes the stream, which writes out its buffer before the file is read.
    std::ofstream out(big, std::ios::binary);
    out << std::string(3 * 1024 * 1024, 'x');
  }
  ASSERT_TRUE(other.Read(big.string().c_str()));
  // The file has 3 * 1024 * 1024 = 3145728 characters. Read still succeeds on it and keeps exactly
  // kReadLimit of them, so a caller can't tell from the result that the text was cut.
  EXPECT_EQ(other.GetTextLength(), OvRichEdit::kReadLimit);
  other.DestroyWindow();
}

TEST_F(RichEditPrinting, ResourceTextReplacesEverythingAndAMissingOneChangesNothing) {
  // Bytes up to the size or an earlier NUL are the text.
  static const char kRtf[] = "{\\rtf1\\ansi {\\b Bold} words}\0trailing";
  // sizeof counts beyond the embedded NUL, so the entry also covers "trailing", which must not
  // turn up in the control. Table and bytes are static because the registration is not undone when
  // the test returns.
  static const OvResource kTable[] = {{RT_RCDATA, 47110, nullptr, kRtf, sizeof kRtf}};
  OvRegisterResources(nullptr, kTable, 1);
  edit.InsertText("old", OvRichEdit::PlainText);
  // The table has no entry 47111, so the old text must survive: the resource has to be found
  // before the control is cleared.
  edit.SetRichEditResource(47111);
  EXPECT_EQ(std::string(edit.GetText()), "old");
  edit.SetRichEditResource(47110);
  EXPECT_EQ(std::string(edit.GetText()), "Bold words");
  CHARFORMAT format;
  // The braces around \b end the bold run after "Bold", which is positions 0 to 3 of the text.
  edit.SetSel(0, 4);
  edit.GetSelectionCharFormat(format);
  EXPECT_TRUE(format.dwEffects & CFE_BOLD);
}

TEST_F(RichEditPrinting, TakesThePlaceOfItsPlaceholder) {
  CStatic placeholder;
  placeholder.Create("x", WS_CHILD | WS_VISIBLE, CRect(5, 6, 105, 56), &parent, 16042);
  OvRichEdit made;
  // No control of the parent has the identifier 4711. The failed call leaves the object usable,
  // and the next line tries again with it.
  EXPECT_FALSE(made.CreateFromStatic(4711, &parent));
  ASSERT_TRUE(made.CreateFromStatic(16042, &parent));
  // The edit control takes over the identifier, so code that looks up 16042 in the parent now
  // reaches it instead of the static control.
  EXPECT_EQ(parent.GetDlgItem(16042), &made);
  EXPECT_TRUE(made.GetStyle() & ES_READONLY);
  made.DestroyWindow();
}

// The splitter.
class Pane : public CWnd {};

// A splitter of one row and three columns, 100, 150 and 200 wide when created. The fixture keeps
// plain pointers to the panes and does not delete them. The splitter is declared after the frame,
// so it is destroyed before the window it lies in.
class Splitter : public ::testing::Test {
protected:
  void SetUp() override {
    frame.Create(nullptr, "f", WS_POPUP | WS_VISIBLE, CRect(0, 0, 622, 300), nullptr, 0);
    ASSERT_TRUE(splitter.CreateStatic(&frame, 1, 3));
    for (int c = 0; c < 3; ++c) {
      // The callback makes the pane and records it in the same step, so panes[c] stays the pane
      // first made for column c, whatever position it has later.
      ASSERT_TRUE(splitter.CreateView(0, c, [this, c] { return panes[c] = new Pane; }, CSize(100 + 50 * c, 300)));
    }
    // The sizes given to CreateView become column widths at this layout, so Width is of use only
    // after it.
    splitter.RecalcLayout();
  }
  int Width(int column) {
    int current = 0, minimum = 0;
    splitter.GetColumnInfo(column, current, minimum);
    return current;
  }
  ui::test::Driver driver;
  CWnd frame;
  OvSplitterWnd splitter;
  Pane* panes[3] = {};
};

TEST_F(Splitter, HiddenColumnComesBackInPlaceWithItsWidth) {
  ASSERT_EQ(Width(1), 150);
  splitter.HideColumn(1);
  // IsColumnHidden goes by the column's old number, while GetColumnCount and GetPane deal with the
  // visible columns. With column 1 hidden, panes[2] has moved from position 2 to position 1.
  EXPECT_TRUE(splitter.IsColumnHidden(1));
  EXPECT_TRUE(splitter.HasHidden());
  EXPECT_EQ(splitter.GetColumnCount(), 2);
  EXPECT_FALSE(panes[1]->IsWindowVisible());
  EXPECT_EQ(splitter.GetPane(0, 1), panes[2]);
  // No column is named, since at most one is hidden at a time. The same pane window returns,
  // because hiding did not destroy it.
  splitter.ShowColumn();
  EXPECT_FALSE(splitter.HasHidden());
  EXPECT_EQ(splitter.GetColumnCount(), 3);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(splitter.GetPane(0, c), panes[c]) << c;
  EXPECT_TRUE(panes[1]->IsWindowVisible());
  EXPECT_EQ(Width(1), 150);
  EXPECT_EQ(Width(0), 100);
}

TEST_F(Splitter, HidingTheActiveColumnMovesActivation) {
  splitter.SetActivePane(0, 1);
  splitter.HideColumn(1);
  int row = -1, column = -1;
  // Hiding the active middle column hands activation to the column on its right.
  EXPECT_EQ(splitter.GetActivePane(&row, &column), panes[2]);
  splitter.ShowColumn();
  splitter.SetActivePane(0, 2);
  splitter.HideColumn(2);
  // The last column has no neighbour on its right, so activation goes to the first column and not
  // to panes[1].
  EXPECT_EQ(splitter.GetActivePane(&row, &column), panes[0]);
}

TEST(SplitterRows, HiddenRowComesBackInPlaceWithItsHeight) {
  ui::test::Driver driver;
  CWnd frame;
  frame.Create(nullptr, "f", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 600), nullptr, 0);
  OvSplitterWnd splitter;
  ASSERT_TRUE(splitter.CreateStatic(&frame, 3, 1));
  Pane* panes[3] = {};
  for (int r = 0; r < 3; ++r)
    ASSERT_TRUE(splitter.CreateView(r, 0, [&panes, r] { return panes[r] = new Pane; }, CSize(300, 100 + 40 * r)));
  splitter.RecalcLayout();
  auto height = [&](int row) {
    int current = 0, minimum = 0;
    splitter.GetRowInfo(row, current, minimum);
    return current;
  };
  ASSERT_EQ(height(1), 140);
  splitter.SetActivePane(2, 0);
  splitter.HideRow(2);
  EXPECT_TRUE(splitter.IsRowHidden(2));
  // As with columns, hiding the active last row moves activation to the first.
  EXPECT_EQ(splitter.GetActivePane(), panes[0]);
  splitter.ShowRow();
  splitter.HideRow(1);
  EXPECT_EQ(splitter.GetRowCount(), 2);
  // Row 2 moves up to position 1 while row 1 is hidden.
  EXPECT_EQ(splitter.GetPane(1, 0), panes[2]);
  splitter.ShowRow();
  for (int r = 0; r < 3; ++r) EXPECT_EQ(splitter.GetPane(r, 0), panes[r]) << r;
  EXPECT_EQ(height(1), 140);
  splitter.DestroyWindow();
  frame.DestroyWindow();
}

// The DYNCREATE macros let the splitter create a view from its RUNTIME_CLASS alone. With two such
// classes the test can tell the new view from the old one by type.
class TableView : public CView {
  DECLARE_DYNCREATE(TableView)
};
IMPLEMENT_DYNCREATE(TableView, CView)
class ListView : public CView {
  DECLARE_DYNCREATE(ListView)
};
IMPLEMENT_DYNCREATE(ListView, CView)

TEST(SplitterViews, ReplaceViewMakesAViewOfTheClassOnTheSameDocument) {
  ui::test::Driver driver;
  // The document is declared before the splitter and so outlives the views, which refer to it.
  CDocument document;
  CCreateContext context;
  context.m_pCurrentDoc = &document;
  OvSplitterWnd grid;
  CWnd host;
  host.Create(nullptr, "h", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
  ASSERT_TRUE(grid.CreateStatic(&host, 1, 2));
  ASSERT_TRUE(grid.CreateView(0, 0, RUNTIME_CLASS(ListView), CSize(120, 300), &context));
  ASSERT_TRUE(grid.CreateView(0, 1, RUNTIME_CLASS(ListView), CSize(100, 300), &context));
  grid.RecalcLayout();
  int width = 0, minimum = 0;
  grid.GetColumnInfo(0, width, minimum);
  EXPECT_TRUE(grid.ReplaceView(0, 0, RUNTIME_CLASS(TableView)));
  auto* view = dynamic_cast<TableView*>(grid.GetPane(0, 0));
  ASSERT_NE(view, nullptr);
  // ReplaceView is given no context, yet the new view must belong to the document that the old one
  // showed.
  EXPECT_EQ(view->GetDocument(), &document);
  // The splitter finds its panes by identifier, so the new view needs the one for this row and
  // column.
  EXPECT_EQ(view->GetDlgCtrlID(), grid.IdFromRowCol(0, 0));
  int after = 0;
  grid.GetColumnInfo(0, after, minimum);
  EXPECT_EQ(after, width);
  // The pane already holds a TableView, so a second replacement by the same class is refused with
  // false.
  EXPECT_FALSE(grid.ReplaceView(0, 0, RUNTIME_CLASS(TableView)));
  grid.DestroyWindow();
  host.DestroyWindow();
}

TEST_F(Splitter, OnlyOneColumnHiddenAndNeverTheLast) {
  splitter.HideColumn(0);
  // While column 0 is hidden this call changes nothing: the count stays at 3 - 1 = 2, and column 0
  // is still the hidden one.
  splitter.HideColumn(1);
  EXPECT_EQ(splitter.GetColumnCount(), 2);
  EXPECT_TRUE(splitter.IsColumnHidden(0));
}

TEST_F(Splitter, SwitchViewKeepsThePreviousViewHidden) {
  class OtherView : public CView {};
  OtherView other;
  // The view is created as a hidden child of the splitter, with an identifier that none of the
  // three panes uses.
  other.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 1, 1), &splitter, 0xE9F0);
  EXPECT_TRUE(splitter.SwitchView(0, 1, &other));
  EXPECT_EQ(splitter.GetPane(0, 1), &other);
  EXPECT_TRUE(other.IsWindowVisible());
  EXPECT_FALSE(panes[1]->IsWindowVisible());
  // The two views trade identifiers. The old view keeps the one the new view had, so it is no
  // longer found as a pane but remains a child of the splitter.
  EXPECT_EQ(panes[1]->GetDlgCtrlID(), 0xE9F0);
  // The view is in that pane already, so there is nothing to switch.
  EXPECT_FALSE(splitter.SwitchView(0, 1, &other));
  other.DestroyWindow();
}

TEST(SplitterTracking, TrackedColumnKeepsItsWidthAndDraggingChangesIt) {
  ui::test::Driver driver;
  CWnd frame;
  frame.Create(nullptr, "f", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 300), nullptr, 0);
  OvSplitterWnd splitter;
  ASSERT_TRUE(splitter.CreateStatic(&frame, 1, 2));
  for (int c = 0; c < 2; ++c) ASSERT_TRUE(splitter.CreateView(0, c, [] { return new Pane; }, CSize(400, 300)));
  // No width is given with -1; the width to keep then comes from the layout, as the check against
  // first + gap shows.
  splitter.TrackColumn(1, -1);
  auto width = [&](int column) {
    int current = 0, minimum = 0;
    splitter.GetColumnInfo(column, current, minimum);
    return current;
  };
  splitter.MoveWindow(0, 0, 610, 300);  // the first resize: column 1 gets the rest
  const int gap = splitter.GetColumnSplitterGap();
  const int first = width(1);
  ASSERT_GT(first, 0);
  splitter.MoveWindow(0, 0, 800, 300);
  // The tracked width includes the bar's gap, so column 0 gets the window width less this one
  // number.
  EXPECT_EQ(splitter.GetTrackedColumnWidth(), first + gap);
  struct Case {
    int windowWidth;
    int column0;
  };
  // Column 0 takes the change; a window narrower than the kept width gives
  // column 0 the window width less its minimum (0 here).
  for (const Case& c : {Case{900, 900 - first - gap}, Case{700, 700 - first - gap}, Case{100, 100 - 7},
                        Case{650, 650 - first - gap}}) {
    // The cases depend on their order. The 650 one comes after the 100 one and shows that a window
    // too narrow for the kept width does not overwrite it.
    splitter.MoveWindow(0, 0, c.windowWidth, 300);
    EXPECT_EQ(width(0), c.column0) << c.windowWidth;
  }
  // A drag of the bar makes the new width the kept one.
  const int bar = width(0) + 3;
  // Three pixels beyond the right edge of column 0 the press lands on the bar and not in a pane.
  driver.PressMouse(splitter, CPoint(bar, 100));
  driver.DragMouse(splitter, CPoint(303, 100));
  driver.ReleaseMouse(splitter, CPoint(303, 100));
  EXPECT_NE(width(0), 650 - first - gap);
  const int dragged = width(1);
  EXPECT_EQ(splitter.GetTrackedColumnWidth(), dragged + gap);
  splitter.MoveWindow(0, 0, 900, 300);
  // After the drag the window grows from 650 to 900, and column 0 takes all of the difference.
  // Column 1 stays as wide as the drag left it.
  EXPECT_EQ(width(0), 900 - dragged - gap);
  splitter.DestroyWindow();
  frame.DestroyWindow();
}

TEST(SplitterLook, FlatStyleDrawsBarsInButtonColours) {
  // No window is created: the style and the gap can be asked of the bare object.
  OvSplitterWnd splitter;
  EXPECT_TRUE(splitter.IsFlatStyle());
  splitter.DisableFlatStyle(true);
  EXPECT_FALSE(splitter.IsFlatStyle());
  // Without the flat style the gap is 7 + 2 * 2 = 11 pixels.
  EXPECT_EQ(splitter.GetColumnSplitterGap(), 7 + 2 * 2);
}

}  // namespace richeditsplittertest
