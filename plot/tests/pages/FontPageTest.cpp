// The font page over plain font helpers: the face list against fontconfig,
// sizes in half points, what several fonts show in common, and edits that
// change one property of every font and leave the rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/OwnFontConfig.h"
#include "platform/win/ModuleResources.h"
#include "platform/win/Resources.h"
#include "platform/window/CDC.h"
#include "platform/window/CRichEditCtrl.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"
#include "platform/testing/ToolOutput.h"
#include "plot/chart/DummyChart.h"
#include "plot/pages/FontCombos.h"
#include "plot/pages/FontPage.h"
#include "plot/tests/pages/PageTestSupport.h"

namespace {

LOGFONT Font(const char* face, int points, int weight = 400, bool italic = false) {
  LOGFONT f;
  std::memset(&f, 0, sizeof f);
  PlotFonts::SetFaceName(f, face);
  f.lfHeight = -PlotFonts::MulDiv(points, 96, 72);
  f.lfWeight = weight;
  f.lfItalic = italic ? 1 : 0;
  return f;
}

class FontPageTest : public pagetest::PageFixture {
protected:
  // The page alone in a modal sheet, driven by script.
  void Run(FontPage& page, std::function<void(CPropertyPage&)> script) {
    PlotSettingsPropertySheet sheet("Font");
    sheet.AddPage(&page);
    m_driver.ScriptSheet([&](CPropertySheet& s) {
      script(*s.GetActivePage());
      m_driver.Click(s, IDCANCEL);
    });
    sheet.DoModal();
  }
  // The page over one helper holding DejaVu Sans 10, driven by script.
  void RunOnOneFont(std::function<void(CPropertyPage&)> script) {
    FontPage::FontPageHelper helper;
    helper.SetLogFont(Font("DejaVu Sans", 10));
    FontPage page;
    page.SetHelper(&helper);
    Run(page, std::move(script));
  }
  static CString Text(CWnd& page, int id) {
    CString text;
    page.GetDlgItem(id)->GetWindowText(text);
    return text;
  }
};

TEST(FontCombosTest, TwipsShowInHalfPointsAndTheMulDivRoundsHalfAway) {
  struct Case {
    int twips;
    const char* text;
  };
  for (const Case& c : {Case{190, "9.5"}, Case{200, "10"}, Case{160, "8"}, Case{185, "9.5"}, Case{-1, ""}})
    EXPECT_EQ(CSizeComboBox::FormatTwips(c.twips), CString(c.text)) << c.twips;
  EXPECT_EQ(PlotFonts::MulDiv(10, 96, 72), 13);
  EXPECT_EQ(PlotFonts::MulDiv(-13, 72, 96), -10);
  EXPECT_EQ(PlotFonts::MulDiv(3, 1, 2), 2);
  EXPECT_EQ(PlotFonts::MulDiv(-3, 1, 2), -2);
  EXPECT_EQ(PlotFonts::MulDiv(1, 1, 0), -1);
}

TEST(FontCombosTest, ALongFaceNameIsCutAtACharacterBoundary) {
  LOGFONT f;
  std::string name(29, 'a');
  name += "\xc3\xa9\xc3\xa9";  // two two-byte characters: 33 bytes in all
  PlotFonts::SetFaceName(f, name.c_str());
  EXPECT_EQ(std::string(f.lfFaceName), std::string(29, 'a') + "\xc3\xa9");
  PlotFonts::SetFaceName(f, "Arial");
  EXPECT_EQ(std::string(f.lfFaceName), "Arial");
}

TEST_F(FontPageTest, TheFaceListHoldsEveryFontconfigFamilyOnceAndScalableSizes) {
  if (!OzHaveTool("fc-list")) GTEST_SKIP() << "fc-list is not installed";
  // The machine's families and one whose name holds a '-'.
  const OzOwnFontConfig fonts;
  if (!fonts.Active()) GTEST_SKIP() << "no font file to list under a family of the test's own";
  std::set<std::string> expected;
  std::istringstream lines(OzToolOutput(OzFontFamiliesCommand()));
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) expected.insert(line);
  EXPECT_EQ(1u, expected.count(OzOwnFontConfig::kDashedFamily));
  RunOnOneFont([&](CPropertyPage& p) {
    auto& faces = ui::test::Driver::Get<CComboBox>(p, 12054);
    std::set<std::string> listed;
    for (int i = 0; i < faces.GetCount(); ++i) {
      CString text;
      faces.GetLBText(i, text);
      EXPECT_TRUE(listed.insert(std::string(text)).second) << "listed twice: " << text;
    }
    EXPECT_EQ(listed, expected);
    auto& sizes = ui::test::Driver::Get<CComboBox>(p, 12055);
    EXPECT_EQ(sizes.GetCount(), 16);
    EXPECT_LT(sizes.FindStringExact(-1, "48"), 0 + sizes.GetCount());
    EXPECT_LT(sizes.FindStringExact(-1, "72"), 0) << "72 is no standard size";
    EXPECT_EQ(Text(p, 12055), CString("10"));
  });
}

TEST_F(FontPageTest, SeveralFontsShowWhatTheyShareAndAnEditKeepsTheRest) {
  FontPage::FontPageHelper plain, bold;
  plain.SetLogFont(Font("DejaVu Sans", 10));
  bold.SetLogFont(Font("DejaVu Sans", 12, 700));
  FontPage page;
  page.SetHelpers({&plain, &bold});
  Run(page, [&](CPropertyPage& p) {
    EXPECT_EQ(Text(p, 12054), CString("DejaVu Sans"));
    EXPECT_EQ(Text(p, 12055), CString("")) << "the sizes differ";
    EXPECT_EQ(ui::test::Driver::Get<CComboBox>(p, 12056).GetCurSel(), -1) << "the styles differ";
    EXPECT_EQ(Text(p, 12146), CString("")) << "no sample for fonts that differ";
    EXPECT_FALSE(page.IsChanged());
    auto& sizes = ui::test::Driver::Get<CComboBox>(p, 12055);
    m_driver.ChooseComboEntry(p, 12055, sizes.FindStringExact(-1, "14"));
    EXPECT_TRUE(page.IsChanged());
  });
  LOGFONT a, b;
  plain.GetLogFont(a);
  bold.GetLogFont(b);
  EXPECT_EQ(a.lfHeight, -PlotFonts::MulDiv(14, 96, 72));
  EXPECT_EQ(b.lfHeight, a.lfHeight);
  EXPECT_EQ(a.lfWeight, 400);
  EXPECT_EQ(b.lfWeight, 700) << "the other properties stay";
}

TEST_F(FontPageTest, StylesCheckBoxesAndSizeTextsEditEveryFont) {
  FontPage::FontPageHelper one, two;
  one.SetLogFont(Font("DejaVu Sans", 10));
  LOGFONT struck = Font("DejaVu Serif", 10);
  struck.lfStrikeOut = 1;
  two.SetLogFont(struck);
  FontPage page;
  page.SetHelpers({&one, &two});
  Run(page, [&](CPropertyPage& p) {
    EXPECT_EQ(Text(p, 12054), CString("")) << "the faces differ";
    EXPECT_EQ(ui::test::Driver::Get<CButton>(p, 12076).GetCheck(), BST_INDETERMINATE);
    m_driver.Click(p, 12076);
    EXPECT_EQ(ui::test::Driver::Get<CButton>(p, 12076).GetCheck(), BST_UNCHECKED);
    m_driver.Click(p, 12076);
    EXPECT_EQ(ui::test::Driver::Get<CButton>(p, 12076).GetCheck(), BST_CHECKED);
    m_driver.ChooseComboEntry(p, 12056, 3);  // Bold Italic
    m_driver.ChooseComboEntry(p, 12056, 2);  // Italic
    pagetest::EditCombo(p, 12055, "10.5");
  });
  for (FontPage::FontPageHelper* h : {&one, &two}) {
    LOGFONT f;
    h->GetLogFont(f);
    EXPECT_EQ(f.lfWeight, 400);
    EXPECT_EQ(f.lfItalic, 1);
    EXPECT_EQ(f.lfStrikeOut, 1);
    EXPECT_EQ(f.lfHeight, -PlotFonts::MulDiv(10, 96, 72)) << "whole points before the fraction";
  }
  LOGFONT f;
  one.GetLogFont(f);
  EXPECT_STREQ(f.lfFaceName, "DejaVu Sans") << "no face was chosen";
  FontPage::FontPageHelper three;
  three.SetLogFont(Font("DejaVu Sans", 10));
  FontPage other;
  other.SetHelpers({&three});
  Run(other, [&](CPropertyPage& p) { pagetest::EditCombo(p, 12055, "abc"); });
  three.GetLogFont(f);
  EXPECT_EQ(f.lfHeight, 0);
}

// The sample shows the text in the font as it is now: each choice of a
// style, a typed size or an effect redraws the whole sample in it.
TEST_F(FontPageTest, TheSampleFollowsEveryChoiceOfStyleSizeAndEffect) {
  RunOnOneFont([&](CPropertyPage& p) {
    auto& sample = ui::test::Driver::Get<CRichEditCtrl>(p, 12146);
    auto sampleFormat = [&] {
      const ui::RichDocument doc = sample.GetDocument();
      EXPECT_EQ(doc.paragraphs.size(), 1u);
      EXPECT_EQ(doc.paragraphs.front().runs.size(), 1u) << "the whole sample in one format";
      return doc.paragraphs.front().runs.front().format;
    };
    ASSERT_FALSE(Text(p, 12146).IsEmpty());
    EXPECT_FALSE(sampleFormat().bold);
    EXPECT_NEAR(sampleFormat().heightTwips, 200, 20);
    m_driver.ChooseComboEntry(p, 12056, 1);  // Bold
    EXPECT_TRUE(sampleFormat().bold);
    EXPECT_FALSE(sampleFormat().italic);
    m_driver.Type(p, 12055, "123456");
    EXPECT_EQ(Text(p, 12055), CString("1234"));
    // 1234 points are 24680 twips; the font holds its height in whole
    // pixels, so the sample may be a pixel's worth (15 twips at 96 dpi) off.
    EXPECT_NEAR(sampleFormat().heightTwips, 24680, 20);
    EXPECT_TRUE(sampleFormat().bold) << "a typed size keeps the style";
    m_driver.ChooseComboEntry(p, 12056, 3);  // Bold Italic
    m_driver.Click(p, 12083);
    m_driver.Click(p, 12076);
    const ui::RichCharFormat last = sampleFormat();
    EXPECT_TRUE(last.bold && last.italic && last.underline && last.strikeOut);
    EXPECT_EQ(last.face, "DejaVu Sans");
  });
}

// The face, style and size boxes show their lists open beside each other; a
// press on a row of the style list is the user's choice of that style.
TEST_F(FontPageTest, TheThreeListsStayOpenAndAPressOnAStyleRowSetsEveryFont) {
  FontPage::FontPageHelper one, two;
  one.SetLogFont(Font("DejaVu Sans", 10));
  two.SetLogFont(Font("DejaVu Serif", 12, 400, true));
  FontPage page;
  page.SetHelpers({&one, &two});
  Run(page, [&](CPropertyPage& p) {
    for (int id : {12054, 12056, 12055}) {
      auto& box = ui::test::Driver::Get<CComboBox>(p, id);
      EXPECT_TRUE(box.IsSimple()) << id;
      EXPECT_GE(box.SimpleVisibleRows(), 4) << id << ": room for the four styles at least";
    }
    auto& styles = ui::test::Driver::Get<CComboBox>(p, 12056);
    EXPECT_EQ(styles.GetCurSel(), CB_ERR) << "the styles differ";
    const CPoint bold(10, CComboBox::kSimpleEditHeight + 2 + CComboBox::kSimpleRowHeight +
                              CComboBox::kSimpleRowHeight / 2);
    ASSERT_EQ(styles.SimpleEntryAt(bold), 1);
    m_driver.PressMouse(styles, bold);
    m_driver.ReleaseMouse(styles, bold);
    EXPECT_EQ(Text(p, 12056), CString("Bold"));
  });
  for (FontPage::FontPageHelper* h : {&one, &two}) {
    LOGFONT f;
    h->GetLogFont(f);
    EXPECT_EQ(f.lfWeight, 700);
    EXPECT_EQ(f.lfItalic, 0);
  }
  LOGFONT f;
  two.GetLogFont(f);
  EXPECT_EQ(f.lfHeight, -PlotFonts::MulDiv(12, 96, 72)) << "the size stays each font's own";
}

// The program's glyph bitmap (12001), registered for the test as the
// program registers its pictures.
void RegisterFontGlyphs() {
  static const std::string bytes = [] {
    std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/../../../app/resources/images/strip12001.png",
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  static const OvResource table[] = {{RT_BITMAP, 12001, nullptr, bytes.data(), bytes.size()}};
  OvRegisterResources(nullptr, table, 1);
}

// The face list draws its rows itself: 15 pixels high, each TrueType face
// with the TrueType glyph (the right half of bitmap 12001, copied with AND)
// at the row's left and its name 22 pixels in; the faces stand in the
// locale's collation order.
TEST_F(FontPageTest, TheFaceListDrawsEachFaceWithItsTrueTypeGlyph) {
  RegisterFontGlyphs();
  RunOnOneFont([&](CPropertyPage& p) {
    auto& faces = ui::test::Driver::Get<CComboBox>(p, 12054);
    ASSERT_GT(faces.GetCount(), 0) << "fontconfig lists no family";
    EXPECT_EQ(faces.SimpleRowHeight(), 15);
    for (int i = 1; i < faces.GetCount(); ++i) {
      CString before, after;
      faces.GetLBText(i - 1, before);
      faces.GetLBText(i, after);
      EXPECT_LE(std::strcoll(before, after), 0) << before << " before " << after;
    }
    faces.SetTopIndex(0);
    ui::DcRecording recording;
    CBitmap bits;
    CRect client;
    faces.GetClientRect(&client);
    ASSERT_TRUE(bits.CreateBitmap(client.Width(), client.Height(), 1, 32, nullptr));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bits);
    dc.SetRecording(&recording);
    faces.PaintTree(dc);
    const int rowTop = CComboBox::kSimpleEditHeight + 2;
    CString first;
    faces.GetLBText(0, first);
    const std::string glyph = "BitBlt 1," + std::to_string(rowTop) + ",17," + std::to_string(rowTop + 15) +
                              " from 16,0 and";
    const std::string name = "TextOut 23," + std::to_string(rowTop) + " \"" + std::string(first) + "\"";
    std::string calls;
    for (const std::string& call : recording.calls) calls += call + "\n";
    EXPECT_NE(calls.find(glyph), std::string::npos) << calls;
    // An unchosen row lies on the list's own ground.
    const int plain = faces.GetCurSel() == 0 ? 1 : 0;
    if (plain < faces.GetCount()) {
      EXPECT_EQ(dc.GetPixel(19, rowTop + plain * 15 + 1), GetSysColor(COLOR_WINDOW))
          << "an unchosen row's ground between its glyph and its name";
    }
    EXPECT_NE(calls.find(name), std::string::npos) << calls;
  });
}

// The size box takes at most four characters as the user types them; the
// size typed becomes the size of every font.
TEST_F(FontPageTest, TheSizeBoxTakesAtMostFourTypedCharacters) {
  const struct {
    const char* typed;
    const char* shown;
    int points;
  } cases[] = {{"14", "14", 14}, {"1000", "1000", 1000}, {"123456", "1234", 1234}, {"12\b8", "18", 18}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    FontPage::FontPageHelper one, two;
    one.SetLogFont(Font("DejaVu Sans", 10));
    two.SetLogFont(Font("DejaVu Serif", 10, 700));
    FontPage page;
    page.SetHelpers({&one, &two});
    Run(page, [&](CPropertyPage& p) {
      EXPECT_EQ(Text(p, 12055), CString("10"));
      m_driver.Type(p, 12055, c.typed);
      EXPECT_EQ(Text(p, 12055), CString(c.shown));
    });
    for (FontPage::FontPageHelper* h : {&one, &two}) {
      LOGFONT f;
      h->GetLogFont(f);
      EXPECT_EQ(f.lfHeight, -PlotFonts::MulDiv(c.points, 96, 72));
    }
  }
}

TEST_F(FontPageTest, WithoutHelpersEveryControlIsDisabled) {
  FontPage page;
  Run(page, [&](CPropertyPage& p) {
    for (int id : {12054, 12055, 12056, 12076, 12083}) EXPECT_FALSE(p.GetDlgItem(id)->IsWindowEnabled()) << id;
  });
}

// A page made wider and taller: the face list takes the left half and
// grows down, style and size the right, the effects stay at the bottom
// left and the sample at the bottom right; each label and line goes with
// its controls, so none overlaps another.
TEST_F(FontPageTest, AGrownPageKeepsEachLabelWithItsControls) {
  FontPage page;
  Run(page, [&](CPropertyPage& p) {
    const auto rect = [&](int id) { return p.GetDlgItem(id)->GetRectInParent(); };
    struct Case {
      int id;
      int left, top, right, bottom;  // percent of the growth each edge moves by
    };
    const Case cases[] = {
        {12705, 0, 0, 50, 0},      {12706, 50, 0, 50, 0},     {12707, 50, 0, 100, 0},
        {12708, 100, 0, 100, 0},   {12709, 100, 0, 100, 0},   {12054, 0, 0, 50, 100},
        {12056, 50, 0, 100, 50},   {12055, 100, 0, 100, 50},  {12710, 0, 100, 0, 100},
        {12076, 0, 100, 0, 100},   {12083, 0, 100, 0, 100},   {12711, 0, 100, 50, 100},
        {12712, 50, 50, 100, 50},  {12713, 50, 50, 50, 50},   {12146, 50, 50, 100, 100},
    };
    std::vector<CRect> before;
    for (const Case& c : cases) before.push_back(rect(c.id));
    CRect grown = p.GetRectInParent();
    const int dx = 200, dy = 100;
    grown.right += dx;
    grown.bottom += dy;
    p.MoveWindow(&grown);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      const CRect now = rect(c.id);
      EXPECT_EQ(now.left - before[i].left, dx * c.left / 100) << c.id;
      EXPECT_EQ(now.top - before[i].top, dy * c.top / 100) << c.id;
      EXPECT_EQ(now.right - before[i].right, dx * c.right / 100) << c.id;
      EXPECT_EQ(now.bottom - before[i].bottom, dy * c.bottom / 100) << c.id;
    }
  });
}

TEST_F(FontPageTest, LiveHelpersWriteTheirFontAtOnceAndTheLabelsMarkTheirPageChanged) {
  DummyChartLabelImp first, second;
  first.GetFont().SetName("DejaVu Sans");
  first.GetFont().SetSize(10);
  second.GetFont().SetName("DejaVu Sans");
  second.GetFont().SetSize(10);
  second.GetFont().SetItalic(true);
  FontPage labelsPage;  // stands for the label page that carries the fonts
  LabelFontHelper a(&labelsPage, &first), b(&labelsPage, &second);
  FontPage page;
  page.SetHelpers({&a, &b});
  EXPECT_EQ(page.GetPropertyPageHelper(), nullptr) << "live helpers apply nothing themselves";
  Run(page, [&](CPropertyPage& p) {
    m_driver.ChooseComboEntry(p, 12056, 1);  // Bold
  });
  EXPECT_EQ(first.GetFont().GetWeight(), 700);
  EXPECT_EQ(second.GetFont().GetWeight(), 700);
  EXPECT_FALSE(first.GetFont().IsItalic());
  EXPECT_TRUE(labelsPage.IsChanged());

  DummyChart chart;
  AlarmZonesFontHelper missing(&chart, 3);
  LOGFONT f;
  missing.GetLogFont(f);
  EXPECT_EQ(f.lfFaceName[0], '\0') << "no zone 3: the zeroed font";
  ASSERT_NO_THROW(missing.SetLogFont(Font("DejaVu Sans", 12)));
}

}  // namespace
