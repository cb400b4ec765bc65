// The report view on screen: WebKitGTK under a real (virtual) X server, in
// this process. The filled report looks exactly as the headless document's
// page looks in the landed HTML view, the placeholders are read-only and
// selected whole there (the view's own style sheet, never in the page), and
// what the user types reaches the document. Without a display the tests
// skip (CI runs them under xvfb-run).
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <string>

#include "platform/html/HtmlDocument.h"
#include "platform/html/HtmlView.h"
#include "platform/ui-wx/WxBackend.h"
#include "platform/ui-wx/WxHtmlView.h"
#include "platform/ui-wx/tests/WxScreenBackend.h"
#include "platform/testing/ToolOutput.h"
#include "platform/window/PrintDialog.h"
#include "platform/window/PrinterDC.h"
#include "platform/window/UiContext.h"
#include "reportgen/GenerateReportHelper.h"
#include "reportgen/editor/GenerateReportView.h"
#include "reportgen/tests/ReportTestSupport.h"
#include "utilities/usercomm/ScriptedUserComm.h"

namespace {

// Only a hang meets it.
constexpr int kReportEngineWaitMs = 60000;


class ScreenFillingHelper : public GenerateReportHelper {
public:
  CString OnUpdatePlaceholder(const PlaceholderItem& item) override {
    return CString("<b>") + item.GetPlaceholderID() + CString(" value</b>");
  }
  CString OnResetPlaceholder(const PlaceholderItem& item) override { return item.GetPlaceholderID(); }
};

// A plain HTML view: the landed backend showing a page as it is.
class PlainScreenView : public HtmlView {};

class WxScreenReport : public testing::Test {
protected:
  static void SetUpTestSuite() {
    std::string why;
    WxScreenBackendStarted(why);
  }
  void SetUp() override {
    std::string why;
    if (!WxScreenBackendStarted(why)) GTEST_SKIP() << why;
    previous = UserComm::SetUserComm(&comm);
    commInstalled = true;
    ASSERT_TRUE(frame.CreateEx(0, "", Title().c_str(), WS_VISIBLE, CRect(0, 0, 700, 500), nullptr, 0));
    ASSERT_TRUE(view.Create(nullptr, "report", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 500), &frame, 1));
    view.SetGenerateReportHelper(&helper);
  }
  void TearDown() override {
    if (view.GetSafeHwnd()) view.DestroyWindow();
    if (frame.GetSafeHwnd()) frame.DestroyWindow();
    if (commInstalled) UserComm::SetUserComm(previous);
  }
  static std::string Title() { return "Report " + std::to_string(getpid()); }
  static std::string Fixture() { return std::string(OZ_TEST_DATA_DIR) + "/screen_report.htm"; }
  bool OpenFilled() {
    view.Open(Fixture().c_str(), true);
    return ui::wx::RunLoopUntil([&] { return view.IsComplete() && !view.GetBusy(); }, kReportEngineWaitMs);
  }
  static std::string Script(HtmlView& on, const std::string& script) {
    std::string json;
    EXPECT_TRUE(on.Backend().RunScript(script, json)) << script << ": " << json;
    return json;
  }
  // What the engine shows, with no caret or selection drawn.
  static bool Snapshot(HtmlView& on, const std::string& png) {
    Script(on, "getSelection().removeAllRanges(); if (document.activeElement) document.activeElement.blur(); 0");
    if (!ui::wx::RunLoopUntil([&] { return !on.GetBusy(); }, kReportEngineWaitMs)) return false;
    std::string error;
    const bool ok = ui::wx::SnapshotHtmlView(on, png, error);
    EXPECT_TRUE(ok) << error;
    return ok;
  }

  reporttest::TempFolder temp;
  ScriptedUserComm comm;
  UserComm* previous = nullptr;
  bool commInstalled = false;
  ScreenFillingHelper helper;
  CWnd frame;
  GenerateReportView view;
};

}  // namespace

TEST_F(WxScreenReport, TheFilledReportLooksAsTheHeadlessPageDoes) {
  ASSERT_TRUE(OpenFilled());
  HtmlDocument* doc = view.GetHtmlDocument();
  ASSERT_NE(doc, nullptr);
  const std::string shown = doc->Serialize();
  EXPECT_NE(shown.find("<b>Title value</b>"), std::string::npos) << shown;
  EXPECT_NE(shown.find("<b>Model value</b>"), std::string::npos);

  // The same template filled without a window: the page without a screen.
  GenerateReportView headless;
  headless.SetGenerateReportHelper(&helper);
  headless.Open(Fixture().c_str(), true);
  ASSERT_NE(headless.GetHtmlDocument(), nullptr);
  const std::string page = headless.GetHtmlDocument()->Serialize();
  EXPECT_EQ(shown, page);

  // That page in the landed view, at the report view's size.
  PlainScreenView plain;
  ASSERT_TRUE(plain.Create(nullptr, "plain", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 500), &frame, 2));
  ASSERT_TRUE(plain.LoadHTML(page, ("file://" + Fixture()).c_str()));
  ASSERT_TRUE(ui::wx::RunLoopUntil([&] { return plain.GetReadyState() == 4 && !plain.GetBusy(); }, kReportEngineWaitMs));

  const std::string reportPng = temp / "report.png", plainPng = temp / "plain.png";
  ASSERT_TRUE(Snapshot(view, reportPng));
  ASSERT_TRUE(Snapshot(plain, plainPng));
  ui::PreviewPage a, b;
  a.image = cairo_image_surface_create_from_png(reportPng.c_str());
  b.image = cairo_image_surface_create_from_png(plainPng.c_str());
  ASSERT_EQ(a.Width(), b.Width());
  ASSERT_EQ(a.Height(), b.Height());
  ASSERT_GT(a.Width(), 100);
  int differ = 0, ink = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      if (a.Pixel(x, y) != b.Pixel(x, y)) ++differ;
      if (a.Pixel(x, y) != RGB(255, 255, 255)) ++ink;
    }
  EXPECT_EQ(differ, 0);
  EXPECT_GT(ink, 500);  // the page is drawn at all
  plain.DestroyWindow();
}

TEST_F(WxScreenReport, PlaceholdersAreReadOnlyAndWholeOnScreenOnly) {
  ASSERT_TRUE(OpenFilled());
  EXPECT_EQ(Script(view, "getComputedStyle(document.querySelector('span.OvUpdatedPlaceholder')).webkitUserModify"),
            "\"read-only\"");
  EXPECT_EQ(Script(view, "getComputedStyle(document.querySelector('span.OvComment')).webkitUserSelect"), "\"all\"");
  EXPECT_EQ(Script(view, "getComputedStyle(document.getElementById('typing')).webkitUserModify"), "\"read-write\"");
  EXPECT_EQ(Script(view, "document.getElementById('typing').isContentEditable"), "true");
  // The sheet is the view's own: not in the page, its document or a save.
  EXPECT_EQ(Script(view, "document.documentElement.outerHTML").find("user-modify"), std::string::npos);
  EXPECT_EQ(view.GetHtmlDocument()->Serialize().find("user-modify"), std::string::npos);
  const std::string saved = temp / "saved.htm";
  comm.AddAnswer(UserComm::AnswerNo);
  ASSERT_TRUE(view.Save(saved.c_str()));
  EXPECT_EQ(reporttest::ReadBytes(saved).find("user-modify"), std::string::npos);
}

TEST_F(WxScreenReport, AWordTypedIntoThePageReachesTheDocument) {
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is missing";
  ASSERT_TRUE(OpenFilled());
  view.MarkSaved();
  EXPECT_FALSE(view.IsModified());
  ui::wx::ScreenRect rect;
  ASSERT_TRUE(ui::wx::GetScreenRect(view, rect));
  // A click just after the paragraph's text puts the caret there.
  const std::string at = Script(view,
                                "var b = document.getElementById('typing').getBoundingClientRect();"
                                "Math.round(b.left + 200) + ' ' + Math.round(b.top + b.height / 2)");
  int x = 0, y = 0;
  ASSERT_EQ(std::sscanf(at.c_str(), "\"%d %d\"", &x, &y), 2) << at;
  ui::wx::FlushDisplay();
  // Without a window manager the keyboard goes where the focus is put.
  const std::string typing = "timeout 60 xdotool search --onlyvisible --name '^" + Title() +
                             "$' windowfocus --sync %1 mousemove " + std::to_string(rect.x + x) + " " +
                             std::to_string(rect.y + y) + " click 1 type --delay 20 Zebra";
  ASSERT_EQ(std::system(typing.c_str()), 0);
  auto typed = [&] {
    HtmlDocument* doc = view.GetHtmlDocument();
    for (long i = 0; doc && i < doc->All()->Tags(L"P")->Length(); ++i) {
      HtmlElementPtr p = doc->All()->Tags(L"P")->Item(i);
      std::wstring id;
      if (p->GetAttribute(L"id", id) && id == L"typing") return HtmlUtf8FromWide(p->InnerText());
    }
    return std::string();
  };
  ASSERT_TRUE(ui::wx::RunLoopUntil([&] { return typed().find("Zebra") != std::string::npos; }, kReportEngineWaitMs))
      << typed() << " / the page: " << Script(view, "document.getElementById('typing').textContent");
  EXPECT_EQ(typed(), "Notes:Zebra");
  EXPECT_TRUE(view.IsModified());

  // A click into a placeholder takes it whole, and typing there changes
  // nothing: the next update replaces its contents as they stand.
  const std::string inside = Script(view,
                                    "var b = document.querySelector('span[placeholderid=NumComp]').getBoundingClientRect();"
                                    "Math.round(b.left + b.width / 2) + ' ' + Math.round(b.top + b.height / 2)");
  ASSERT_EQ(std::sscanf(inside.c_str(), "\"%d %d\"", &x, &y), 2) << inside;
  const std::string intoPlaceholder = "timeout 60 xdotool mousemove " + std::to_string(rect.x + x) + " " +
                                      std::to_string(rect.y + y) + " click 1 type --delay 20 Qx";
  ASSERT_EQ(std::system(intoPlaceholder.c_str()), 0);
  ASSERT_TRUE(ui::wx::RunLoopUntil(
      [&] { return Script(view, "getSelection().toString()").find("NumComp value") != std::string::npos; },
      kReportEngineWaitMs))
      << Script(view, "getSelection().toString()");
  ASSERT_TRUE(ui::wx::RunLoopUntil([&] { return !view.GetBusy(); }, kReportEngineWaitMs));
  HtmlDocument* doc = view.GetHtmlDocument();
  std::string placeholderText;
  for (long i = 0; i < doc->All()->Tags(L"SPAN")->Length(); ++i) {
    HtmlElementPtr span = doc->All()->Tags(L"SPAN")->Item(i);
    std::wstring id;
    if (span->GetAttribute(L"placeholderid", id) && id == L"NumComp") placeholderText = HtmlUtf8FromWide(span->InnerText());
  }
  EXPECT_EQ(placeholderText, "NumComp value");
  EXPECT_EQ(Script(view, "document.querySelector('span[placeholderid=NumComp]').textContent"), "\"NumComp value\"");
}

// File Print of a report shown by the web engine: the PDF holds the page's
// text in its own styles (the heading in its colour, the paragraph in its
// own) and its picture, which the view's text layout alone would drop.
TEST_F(WxScreenReport, APrintedReportKeepsItsPictureAndItsStyles) {
  for (const char* tool : {"pdftotext", "pdfimages", "pdftoppm", "pdffonts"})
    if (!OzHaveTool(tool)) GTEST_SKIP() << tool << " is missing";
  // A picture of one colour beside the page, by a relative address.
  cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 120, 80);
  cairo_t* cr = cairo_create(picture);
  cairo_set_source_rgb(cr, 0.1, 0.7, 0.2);
  cairo_paint(cr);
  cairo_destroy(cr);
  ASSERT_EQ(cairo_surface_write_to_png(picture, (temp / "scores.png").c_str()), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(picture);
  reporttest::WriteBytes(temp / "printed.htm",
                         "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Printed</title>"
                         "<style>h1 { color: rgb(200, 0, 0); font-size: 40px } p.note { font-style: italic }</style>"
                         "</head><body><h1>Scores of the model</h1><p class=\"note\">Fitted on the work set.</p>"
                         "<p><img src=\"scores.png\" width=\"240\" height=\"160\"></p></body></html>");
  view.Open((temp / "printed.htm").c_str(), false);
  ASSERT_TRUE(ui::wx::RunLoopUntil([&] { return view.IsComplete() && !view.GetBusy(); }, kReportEngineWaitMs));
  ASSERT_TRUE(ui::wx::RunLoopUntil([&] { return Script(view, "document.images[0].complete") == "true"; },
                                   kReportEngineWaitMs));

  ui::PrinterDescription pdf;
  pdf.port = temp / "report.pdf";
  pdf.dpi = 150;
  ui::SetPrinters({pdf});
  // The print dialog is answered with the printer as it stands.
  ui::Context& context = ui::Context::Get();
  const ui::ModalRunner screenRunner = context.GetModalRunner();
  context.SetModalRunner([&](CWnd& modal) {
    if (auto* dialog = dynamic_cast<CPrintDialog*>(&modal)) {
      if (!dialog->Choose({})) dialog->EndDialog(IDCANCEL);
    } else if (screenRunner) {
      screenRunner(modal);
    }
  });
  const bool printed = view.OnReportCommand(ReportCommand::Print);
  context.SetModalRunner(screenRunner);
  ui::SetPrinters({ui::PrinterDescription{}});
  ASSERT_TRUE(printed);
  const std::string out = temp / "report.pdf";
  ASSERT_TRUE(std::filesystem::exists(out));

  const std::string text = OzToolOutput("pdftotext '" + out + "' -");
  EXPECT_NE(text.find("Scores of the model"), std::string::npos) << text;
  EXPECT_NE(text.find("Fitted on the work set."), std::string::npos) << text;
  // The note keeps its slanted face.
  const std::string fonts = OzToolOutput("pdffonts '" + out + "'");
  EXPECT_TRUE(fonts.find("Italic") != std::string::npos || fonts.find("Oblique") != std::string::npos) << fonts;
  // The picture is in the file as a picture.
  const std::string images = OzToolOutput("pdfimages -list '" + out + "'");
  EXPECT_NE(images.find("image"), std::string::npos) << images;
  // The page drawn from the file: the heading's colour and the picture's.
  ASSERT_EQ(std::system(("pdftoppm -r 50 -f 1 -l 1 -png '" + out + "' '" + (temp / "page") + "'").c_str()), 0);
  std::string pagePng;
  for (const auto& entry : std::filesystem::directory_iterator(temp.path))
    if (entry.path().filename().string().rfind("page", 0) == 0) pagePng = entry.path().string();
  ASSERT_FALSE(pagePng.empty());
  ui::PreviewPage page;
  page.image = cairo_image_surface_create_from_png(pagePng.c_str());
  int heading = 0, green = 0;
  for (int y = 0; y < page.Height(); ++y)
    for (int x = 0; x < page.Width(); ++x) {
      const COLORREF c = page.Pixel(x, y);
      if (GetRValue(c) > 150 && GetGValue(c) < 80 && GetBValue(c) < 80) ++heading;
      if (GetGValue(c) > 140 && GetRValue(c) < 80 && GetBValue(c) < 100) ++green;
    }
  EXPECT_GT(heading, 40) << "the heading is printed in its colour";
  // 240 by 160 CSS pixels at 50 dpi: about 125 by 83 pixels, less the edges.
  EXPECT_GT(green, 100 * 60) << "the picture is printed at its size";
}

// "Insert Here" after a click in the report: the element goes where the
// click was. The page is asked for the caret at the click's point (the
// engine's own selection then may still be the one before the click, or a
// placeholder taken whole), and a caret between elements is the end of the
// one before it: both had put the plot into the title block at the page's
// top, before the title.
TEST_F(WxScreenReport, AnElementInsertedAtAClickedPointFollowsWhatWasClicked) {
  const std::string page = (temp.path / "clicked.htm").string();
  reporttest::WriteBytes(
      page,
      "<html><head><meta charset=\"utf-8\"></head><body>\n"
      "<span class=\"OvUpdatedPlaceholder\" placeholderid=\"Header\" type=\"Template\"><div class=\"ovheader\">"
      "<h1>The title</h1><p>PCA</p></div></span>\n"
      "<span class=\"OvUpdatedPlaceholder\" placeholderid=\"SummaryPCA\" type=\"Template\"><h2>Summary</h2>"
      "<table><tr><td>Model</td><td>M1</td></tr></table></span>\n"
      "<h2 id=\"scores\">Scores</h2>\n<p id=\"last\">The end of the page</p>\n</body></html>");
  const std::string summaryEnd = "<td>M1</td></tr></table></span>";
  const std::string inserted = "<div align=\"center\">plot</div>";
  // Where the page shows an element: a script of the page's own geometry.
  const std::string word = "var b = document.querySelector('h2').getBoundingClientRect();";
  const std::string besideTable = "var b = document.querySelector('table').getBoundingClientRect();";
  // The heading's text, not its line: a click just after the text's end.
  const std::string scores = "var q = document.createRange(); q.selectNodeContents(document.getElementById('scores'));"
                             "var b = q.getBoundingClientRect();";
  const struct {
    const char* what;
    std::string geometry;  // empty: a caret put by script after the summary
    const char* x;         // the click's x from the box b
    std::string follows;
  } cases[] = {
      {"the word Summary", word, "b.left + 8", summaryEnd},
      {"beside the summary table", besideTable, "b.right + 40", summaryEnd},
      {"just after the Scores heading", scores, "b.right + 4", "<h2 id=\"scores\">Scores"},
      {"a caret between two elements", "", "", summaryEnd},
  };
  for (const auto& c : cases) {
    view.Open(page.c_str(), false);
    ASSERT_TRUE(ui::wx::RunLoopUntil([&] { return view.IsComplete() && !view.GetBusy(); }, kReportEngineWaitMs));
    // The engine's caret at the page's start, as a fresh page has it.
    Script(view, "var r = document.createRange(); r.setStart(document.body, 0);"
                 "getSelection().removeAllRanges(); getSelection().addRange(r); 0");
    if (c.geometry.empty()) {
      Script(view, "var r = document.createRange(); r.setStartAfter(document.querySelectorAll('span')[1]);"
                   "getSelection().removeAllRanges(); getSelection().addRange(r); 0");
    } else {
      const std::string at =
          Script(view, c.geometry + "Math.round(" + c.x + ") + ' ' + Math.round(b.top + b.height / 2)");
      int x = 0, y = 0;
      ASSERT_EQ(std::sscanf(at.c_str(), "\"%d %d\"", &x, &y), 2) << at;
      EXPECT_TRUE(view.PlaceCaretAtPoint(CPoint(x, y))) << c.what;
    }
    ASSERT_EQ(view.InsertHTMLElement(L"<div align='center'>plot</div>"), HtmlResult::Ok) << c.what;
    const std::string html = view.GetHtmlDocument()->Serialize();
    const std::size_t before = html.find(c.follows), div = html.find(inserted);
    ASSERT_NE(before, std::string::npos) << c.what << ": " << html;
    ASSERT_NE(div, std::string::npos) << c.what << ": " << html;
    EXPECT_EQ(html.find_first_not_of(" \r\n", before + c.follows.size()), div) << c.what << ": " << html;
    // The placeholders stay whole, the title block keeps the title alone.
    EXPECT_NE(html.find("<h2>Summary</h2><table>"), std::string::npos) << c.what;
    EXPECT_NE(html.find("<div class=\"ovheader\"><h1>The title</h1>"), std::string::npos) << c.what << ": " << html;
  }
}
