// The report editor's controls on the ribbon and the routing of its
// commands: the Font group's boxes, gallery and palette are the report
// generator's kinds; while a report page is the active window the update
// pass shows the caret's state and the ribbon's commands edit the page;
// without one the Font group rests and the clipboard is left to others.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "app/core/CurrentDocument.h"
#include "app/shell/mainframe/OzmiraTabClientWnd.h"
#include "app/shell/mainframe/PopupFillingButton.h"
#include "app/shell/mainframe/ReportEditorControls.h"
#include "app/shell/mainframe/RibbonLayout.h"
#include "app/taskpane/galleries/PlotLabelGallery.h"
#include "app/tests/shell/MainFrameChildrenFixture.h"
#include "platform/html/HtmlDocument.h"
#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "platform/toolkit/commandbars/XTPCommandBars.h"
#include "platform/toolkit/commandbars/XTPRibbonBar.h"
#include "platform/window/ColorDialog.h"
#include "platform/window/PrintDialog.h"
#include "platform/window/PrinterDC.h"
#include "reportgen/editor/GenerateReportView.h"

namespace {

class ReportEditorControlsTest : public MainFrameChildrenFixture {
protected:
  ReportEditorControlsTest() : MainFrameChildrenFixture("OzmiraReportEditorControlsTest") {}

  CXTPRibbonBar& Ribbon() const { return *frame->GetRibbonBar(); }
  CXTPControl* Font(UINT id) const { return Ribbon().FindGroup(57696)->FindControl(static_cast<int>(id)); }

  // A report page with body as the active child window.
  GenerateReportView* OpenReport(const std::string& body) {
    Child<GenerateReportView>("Report");
    CMDIChildWnd* child = frame->MDIGetActive();
    auto* view = dynamic_cast<GenerateReportView*>(GetFirstPaneView(child));
    if (view == nullptr) return nullptr;
    child->SetActiveView(view);
    const std::string path = folders.Temp() + "/page.htm";
    std::ofstream(path) << "<html><head></head><body>" << body << "</body></html>";
    view->Open(path.c_str(), false);
    return view;
  }
  static std::string Body(GenerateReportView& view) {
    std::wstring text = view.GetHtmlDocument()->Body()->InnerHTML();
    return std::string(text.begin(), text.end());
  }
  void Caret(GenerateReportView& view, const wchar_t* tag) {
    view.GetHtmlDocument()->SetCaret(*view.GetHtmlDocument()->All()->Tags(tag)->Item(0), true);
    ShowReportTab();
  }
  // The Report tab selected, after the idle pass that updates its controls.
  void ShowReportTab() {
    Ribbon().FindTab(32951)->SetVisible(TRUE);
    Ribbon().SetCurSel(0);
    driver.Idle();
  }
};

TEST_F(ReportEditorControlsTest, TheFontGroupHoldsTheReportGeneratorsControls) {
  auto* formats = dynamic_cast<ReportFormatComboBox*>(Font(29223));
  ASSERT_NE(formats, nullptr);
  EXPECT_EQ(formats->GetWidth(), 100);

  auto* font = dynamic_cast<ReportFontComboBox*>(Font(29321));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetWidth(), 145);
  EXPECT_TRUE(font->IsAutoComplete());
  EXPECT_FALSE(font->GetDropDownListStyle());
  auto* drop = dynamic_cast<CXTPControlComboBoxGalleryPopupBar*>(font->GetCommandBar());
  ASSERT_NE(drop, nullptr);
  auto* gallery = dynamic_cast<ReportFontGallery*>(drop->GetControls()->FindControl(32835));
  ASSERT_NE(gallery, nullptr);
  EXPECT_EQ(gallery->GetWidth(), 290);
  EXPECT_EQ(gallery->GetHeight(), 508);
  EXPECT_FALSE(gallery->IsResizable(FALSE));
  EXPECT_TRUE(gallery->IsResizable(TRUE));
  EXPECT_EQ(gallery->GetItems()->GetItemSize().cy, 26);
  const std::vector<CString> names = GetFontFaceGalleryNames();
  ASSERT_EQ(gallery->GetItemCount(), static_cast<int>(names.size()));
  EXPECT_TRUE(gallery->GetItem(0)->IsLabel());
  EXPECT_EQ(gallery->GetItem(0)->GetCaption(), CString("All Fonts"));
  for (int i = 1; i < gallery->GetItemCount(); ++i) EXPECT_FALSE(gallery->GetItem(i)->IsLabel());

  auto* size = dynamic_cast<CXTPControlComboBox*>(Font(29322));
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->GetWidth(), 40);
  std::vector<std::string> sizes;
  for (int i = 0; i < size->GetCount(); ++i) sizes.push_back(size->GetLBText(i).str());
  EXPECT_EQ(sizes, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));

  auto* colour = dynamic_cast<CXTPControlPopupColor*>(Font(29323));
  ASSERT_NE(colour, nullptr);
  EXPECT_TRUE(colour->GetBeginGroup());
  auto* palette = dynamic_cast<CXTPPopupBar*>(colour->GetCommandBar());
  ASSERT_NE(palette, nullptr);
  std::vector<int> ids;
  for (int i = 0; i < palette->GetControls()->GetCount(); ++i) ids.push_back(palette->GetControls()->GetAt(i)->GetID());
  EXPECT_EQ(ids, (std::vector<int>{9948, 1025, 9949}));
  EXPECT_NE(dynamic_cast<ReportColorSelector*>(palette->GetControls()->GetAt(1)), nullptr);
  EXPECT_TRUE(palette->IsTearOffPopup());
  EXPECT_EQ(palette->GetTearOffCaption(), CString("Text Color"));
  EXPECT_EQ(palette->GetTearOffId(), 1025u);
  EXPECT_FALSE(palette->IsCustomizable());
}

TEST_F(ReportEditorControlsTest, TheUpdatePassShowsTheCaretsStateAndTheRibbonEditsThePage) {
  GenerateReportView* view = OpenReport("<p><b>bold</b></p><h2>head</h2><p>text</p>");
  ASSERT_NE(view, nullptr);
  Caret(*view, L"B");
  EXPECT_TRUE(Font(29001)->GetEnabled());
  EXPECT_EQ(Font(29001)->GetChecked(), 1);
  EXPECT_EQ(Font(29002)->GetChecked(), 0);
  auto* formats = dynamic_cast<ReportFormatComboBox*>(Font(29223));
  const std::vector<CString> names = GenerateReportView::BlockFormatNames();
  ASSERT_EQ(formats->GetCount(), static_cast<int>(names.size()));
  for (int i = 0; i < formats->GetCount(); ++i) EXPECT_EQ(formats->GetLBText(i), names[static_cast<std::size_t>(i)]);
  EXPECT_EQ(formats->GetCurSel(), 0);
  Caret(*view, L"H2");
  EXPECT_EQ(Font(29001)->GetChecked(), 0);
  EXPECT_EQ(formats->GetCurSel(), 4);

  // A selected word: Italic from the ribbon; the size, font and colour
  // from their boxes, the gallery and the grid.
  HtmlDocument* page = view->GetHtmlDocument();
  ASSERT_EQ(page->SelectText(*page->All()->Tags(L"P")->Item(1), L"text"), HtmlResult::Ok);
  EXPECT_EQ(reporteditor::ActiveReportEditor(), view);
  frame->SendMessage(WM_COMMAND, 29002, 0);
  EXPECT_NE(Body(*view).find("<i>text</i>"), std::string::npos) << Body(*view);
  ShowReportTab();
  EXPECT_EQ(Font(29002)->GetChecked(), 1);
  ASSERT_TRUE(Font(29322)->ChooseEntry(4));
  EXPECT_NE(Body(*view).find("size=\"5\""), std::string::npos) << Body(*view);
  auto* gallery = dynamic_cast<ReportFontGallery*>(Font(29321)->GetCommandBar()->GetControls()->FindControl(32835));
  ASSERT_GE(gallery->GetItemCount(), 2);
  const CString face = gallery->GetItem(1)->GetCaption();
  ASSERT_TRUE(gallery->ChooseEntry(1));
  EXPECT_NE(Body(*view).find("face=\"" + face.str() + "\""), std::string::npos) << Body(*view);
  EXPECT_EQ(dynamic_cast<CXTPControlComboBox*>(Font(29321))->GetEditText(), face);
  CXTPControl* grid = Font(29323)->GetCommandBar()->GetControls()->FindControl(1025);
  ASSERT_TRUE(grid->ChooseEntry(0));
  EXPECT_NE(Body(*view).find("color="), std::string::npos) << Body(*view);

  // The third block format at the caret.
  Caret(*view, L"H2");
  ASSERT_TRUE(formats->ChooseEntry(2));
  EXPECT_NE(Body(*view).find("<address>head</address>"), std::string::npos) << Body(*view);
}

// The text-colour drop-down opened from the ribbon: its automatic colour
// and "More Colors..." rows are there by name and colour the selected
// word, the latter with the colour chosen in the colour dialog.
TEST_F(ReportEditorControlsTest, TheTextColourDropDownsRowsColourTheSelection) {
  GenerateReportView* view = OpenReport("<p>first</p><p>second</p>");
  ASSERT_NE(view, nullptr);
  HtmlDocument* page = view->GetHtmlDocument();
  ShowReportTab();
  auto* colour = dynamic_cast<CXTPControlPopup*>(Font(29323));
  ASSERT_NE(colour, nullptr);
  const auto rowsOfLastPopup = [this] {
    return driver.PopupMenus().empty() ? std::vector<std::string>() : driver.PopupMenus().back();
  };

  ASSERT_EQ(page->SelectText(*page->All()->Tags(L"P")->Item(0), L"first"), HtmlResult::Ok);
  driver.ChoosePopupCommand(9948);
  colour->OpenPopup();
  const std::vector<std::string> rows = rowsOfLastPopup();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "Automatic#9948");
  EXPECT_EQ(rows[2], "More Colors...#9949");
  char automatic[8];
  const COLORREF text = GetSysColor(COLOR_BTNTEXT);
  std::snprintf(automatic, sizeof automatic, "#%02x%02x%02x", GetRValue(text), GetGValue(text), GetBValue(text));
  EXPECT_NE(Body(*view).find(std::string("<font color=\"") + automatic + "\">first</font>"), std::string::npos)
      << Body(*view);

  ASSERT_EQ(page->SelectText(*page->All()->Tags(L"P")->Item(1), L"second"), HtmlResult::Ok);
  bool asked = false;
  driver.ScriptCommonDialog<CColorDialog>([&](CColorDialog& d) {
    asked = true;
    d.ChooseColorValue(RGB(0x12, 0x34, 0x56));
  });
  driver.ChoosePopupCommand(9949);
  colour->OpenPopup();
  EXPECT_TRUE(asked) << "More Colors... opens the colour dialog";
  EXPECT_NE(Body(*view).find("<font color=\"#123456\">second</font>"), std::string::npos) << Body(*view);
}

TEST_F(ReportEditorControlsTest, WithoutAReportTheFontGroupRestsAndTheClipboardIsLeftToOthers) {
  ShowReportTab();
  EXPECT_FALSE(Font(29001)->GetEnabled());
  EXPECT_FALSE(Font(29223)->GetEnabled());
  EXPECT_FALSE(reporteditor::RouteReportEditorCommand(57634, static_cast<int>(CN_COMMAND), nullptr));
  EXPECT_FALSE(reporteditor::RouteReportEditorCommand(29001, static_cast<int>(CN_COMMAND), nullptr));
}

// File Print and the quick-access Print reach the report page while it is
// the active window, and print it; without one they are left to others.
TEST_F(ReportEditorControlsTest, PrintFromTheFrameGoesToTheActiveReport) {
  EXPECT_FALSE(reporteditor::RouteReportEditorCommand(57607, static_cast<int>(CN_COMMAND), nullptr));
  GenerateReportView* view = OpenReport("<h1>Printed heading</h1><p>body text</p>");
  ASSERT_NE(view, nullptr);
  ShowReportTab();
  CXTPControls* quick = Ribbon().GetQuickAccessControls();
  CXTPControl* print = nullptr;
  for (int i = 0; i < quick->GetCount(); ++i)
    if (quick->GetAt(i)->GetID() == 57607) print = quick->GetAt(i);
  ASSERT_NE(print, nullptr);
  EXPECT_TRUE(print->GetEnabled());
  ui::PrinterDescription pdf;
  pdf.port = folders.Temp() + "/report.pdf";
  pdf.dpi = 150;
  ui::SetPrinters({pdf});
  bool asked = false;
  driver.ScriptCommonDialog<CPrintDialog>([&](CPrintDialog& d) {
    asked = true;
    if (!d.Choose({})) d.EndDialog(IDCANCEL);
  });
  frame->SendMessage(WM_COMMAND, 57607, 0);
  ui::SetPrinters({ui::PrinterDescription{}});
  EXPECT_TRUE(asked) << "the print dialog asks first";
  EXPECT_TRUE(std::filesystem::exists(folders.Temp() + "/report.pdf"));
}

TEST_F(ReportEditorControlsTest, TheCreateControlRequestMakesTheReportGeneratorsKinds) {
  XTP_COMMANDBARS_CREATECONTROL request{};
  CXTPToolBar* bar = frame->GetCommandBars()->Add("Report bar", xtpBarTop);
  request.pCommandBar = bar;
  request.bToolBar = TRUE;
  request.nID = 29223;
  ASSERT_EQ(ribbonlayout::CreateControl(request), 1);
  EXPECT_NE(dynamic_cast<ReportFormatComboBox*>(request.pControl), nullptr);
  request.pControl->InternalRelease();
  // A toolbar request for a bar that is not a toolkit toolbar: nothing.
  request.pControl = nullptr;
  request.pCommandBar = Ribbon().GetSystemButton()->GetCommandBar();
  EXPECT_EQ(ribbonlayout::CreateControl(request), 0);
  EXPECT_EQ(request.pControl, nullptr);
  // "Edit with" in a menu is a button popup.
  request.bToolBar = FALSE;
  request.nID = 29383;
  EXPECT_EQ(ribbonlayout::CreateControl(request), 1);
  EXPECT_EQ(request.controlType, xtpControlButtonPopup);
}

// The Report group's "Edit with" drop-down, on a desktop whose only HTML
// editor is a script of the test's own (its desktop entry in a private data
// folder, seen before the ribbon gathers the editors): with no report shown
// it offers nothing to run; with the report page active it lists the editor,
// and choosing it starts the editor on a copy of the page. (The drop-down
// had no popup at all, so the command did nothing.)
class ReportEditWithRibbonTest : public ReportEditorControlsTest {
protected:
  ReportEditWithRibbonTest() {
    char pattern[] = "/tmp/ozeditwith-XXXXXX";
    root = ::mkdtemp(pattern) ? pattern : "";
    for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS"})
      saved.emplace_back(name, std::getenv(name) ? std::getenv(name) : "");
    ::setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (root + "/system").c_str(), 1);
    std::filesystem::create_directories(root + "/data/applications");
    fifo = root + "/args.fifo";
    ::mkfifo(fifo.c_str(), 0600);
    const std::string script = root + "/record.sh";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << fifo << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    std::ofstream(root + "/data/applications/oz-walk-editor.desktop")
        << "[Desktop Entry]\nType=Application\nName=Walk Page Editor\nExec=" << script
        << " %f\nMimeType=text/html;\nTerminal=false\n";
  }
  ~ReportEditWithRibbonTest() override {
    for (const auto& [name, value] : saved) ::setenv(name.c_str(), value.c_str(), 1);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  // The drop-down opened: its visible entries as "id caption", disabled marked.
  std::vector<std::string> OpenEditWith() {
    CXTPControl* edit = Ribbon().FindGroup(32930)->FindControl(29383);
    if (edit == nullptr || edit->GetCommandBar() == nullptr) return {"(no drop-down)"};
    CXTPCommandBar& popup = *edit->GetCommandBar();
    FillDynamicControls(popup);
    std::vector<std::string> lines;
    for (int i = 0; i < popup.GetControls()->GetCount(); ++i) {
      CXTPControl* c = popup.GetControls()->GetAt(i);
      if (!c->IsVisible()) continue;
      lines.push_back(std::to_string(c->GetID()) + " " + c->GetCaption().str() + (c->GetEnabled() ? "" : " (disabled)"));
      entries.push_back(c);
    }
    return lines;
  }
  // With no report shown the drop-down offers nothing; with the report page
  // active it lists the editor, which starts on a copy of the page.
  void ListTheEditorAndStartIt() {
    EXPECT_TRUE(OpenEditWith().empty());
    GenerateReportView* view = OpenReport("<p>edit me</p>");
    ASSERT_NE(view, nullptr);
    ShowReportTab();
    entries.clear();
    ASSERT_EQ(OpenEditWith(), (std::vector<std::string>{"1124 Edit with Walk Page Editor"}));
    entries[0]->OnExecute();
    const std::string written = ReadFifo();
    ASSERT_EQ(written.rfind("1\n", 0), 0u) << written;
    const std::string copy = written.substr(2, written.size() - 3);
    std::ifstream in(copy);
    std::ostringstream page;
    page << in.rdbuf();
    EXPECT_NE(page.str().find("edit me"), std::string::npos) << copy;
  }
  std::string ReadFifo() const {
    std::ifstream in(fifo);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string root, fifo;
  std::vector<std::pair<std::string, std::string>> saved;
  std::vector<CXTPControl*> entries;
};

// GLib reads the XDG folders once in a process and keeps them, so the
// private data folder is seen only by a process that sets it before any
// look at the desktop's applications: the steps run in a process of their
// own (the death test's "threadsafe" style starts the program afresh for
// this test alone), whatever tests ran before in this one.
TEST_F(ReportEditWithRibbonTest, TheDropDownListsTheEditorsAndStartsOneOnACopyOfTheReport) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ListTheEditorAndStartIt();
        std::exit(HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
