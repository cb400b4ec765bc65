// The rich edit control's formats and its streams of plain and rich text,
// including files written for an independent reader and hostile input.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/window/CDC.h"
#include "platform/window/CRichEditCtrl.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/headless/Driver.h"

namespace {

const std::string kReference = std::string(OZ_SOURCE_ROOT) + "/platform/window/tests/reference/";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Buffer {
  std::string data;
  std::size_t pos = 0;
};

DWORD ReadFrom(DWORD_PTR cookie, BYTE* buffer, LONG count, LONG* transferred) {
  auto* b = reinterpret_cast<Buffer*>(cookie);
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count), b->data.size() - b->pos);
  std::memcpy(buffer, b->data.data() + b->pos, n);
  b->pos += n;
  *transferred = static_cast<LONG>(n);
  return 0;
}

DWORD WriteTo(DWORD_PTR cookie, BYTE* buffer, LONG count, LONG* transferred) {
  reinterpret_cast<Buffer*>(cookie)->data.append(reinterpret_cast<const char*>(buffer),
                                                 static_cast<std::size_t>(count));
  *transferred = count;
  return 0;
}

class RichEditTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 400, 300), &parent, 12146));
  }

  long In(CRichEditCtrl& control, const std::string& data, int format, DWORD* error = nullptr) {
    Buffer b{data};
    EDITSTREAM es;
    es.dwCookie = reinterpret_cast<DWORD_PTR>(&b);
    es.pfnCallback = &ReadFrom;
    const long n = control.StreamIn(format, es);
    if (error) *error = es.dwError;
    return n;
  }
  std::string Out(CRichEditCtrl& control, int format) {
    Buffer b;
    EDITSTREAM es;
    es.dwCookie = reinterpret_cast<DWORD_PTR>(&b);
    es.pfnCallback = &WriteTo;
    control.StreamOut(format, es);
    return b.data;
  }
  void Format(long start, long end, DWORD mask, DWORD effects, COLORREF color = 0) {
    edit.SetSel(start, end);
    CHARFORMAT cf;
    cf.dwMask = mask;
    cf.dwEffects = effects;
    cf.crTextColor = color;
    edit.SetSelectionCharFormat(cf);
  }
  // Three paragraphs: a centred bold title, a line with a bold red and a
  // blue number, and one of characters outside ASCII.
  void BuildSample() {
    edit.SetWindowText("Model summary\r\nR2 is 0.93 and Q2 is 0.88\r\nCaf\xC3\xA9 \xE2\x82\xAC 5 \xE2\x80\x93 "
                       "\xCE\xB1\xCE\xB2");
    Format(0, 13, CFM_BOLD, CFE_BOLD);
    edit.SetSel(0, 0);
    PARAFORMAT pf;
    pf.dwMask = PFM_ALIGNMENT;
    pf.wAlignment = PFA_CENTER;
    edit.SetParaFormat(pf);
    // "R2 is " starts at 14; "0.93" at 20..24, "0.88" at 35..39.
    Format(20, 24, CFM_BOLD | CFM_COLOR, CFE_BOLD, RGB(255, 0, 0));
    Format(35, 39, CFM_COLOR, 0, RGB(0, 0, 255));
  }

  ui::test::Driver driver;
  CWnd parent;
  CRichEditCtrl edit;
};

TEST_F(RichEditTest, FormatsOfTheSelectionAndOfTheInsertionPoint) {
  BuildSample();
  CHARFORMAT cf;
  edit.SetSel(20, 24);
  edit.GetSelectionCharFormat(cf);
  EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
  EXPECT_EQ(cf.crTextColor, RGB(255, 0, 0));
  EXPECT_TRUE(cf.dwMask & CFM_BOLD);
  // Over mixed text the mask drops what differs.
  edit.SetSel(14, 30);
  edit.GetSelectionCharFormat(cf);
  EXPECT_FALSE(cf.dwMask & CFM_BOLD);
  EXPECT_FALSE(cf.dwMask & CFM_COLOR);
  EXPECT_TRUE(cf.dwMask & CFM_FACE);
  // A format set on an empty selection is what the next text gets.
  edit.SetSel(-1, 0);
  edit.SetSel(edit.GetTextLength(), edit.GetTextLength());
  CHARFORMAT bold;
  bold.dwMask = CFM_BOLD | CFM_FACE;
  bold.dwEffects = CFE_BOLD;
  std::strcpy(bold.szFaceName, "Courier New");
  edit.SetSelectionCharFormat(bold);
  edit.ReplaceSel("!");
  edit.SetSel(edit.GetTextLength() - 1, edit.GetTextLength());
  edit.GetSelectionCharFormat(cf);
  EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
  EXPECT_STREQ(cf.szFaceName, "Courier New");
  // Paragraph formats: the title is centred, the rest left.
  PARAFORMAT pf;
  edit.SetSel(2, 2);
  EXPECT_EQ(edit.GetParaFormat(pf), PFM_ALIGNMENT);
  EXPECT_EQ(pf.wAlignment, PFA_CENTER);
  edit.SetSel(16, 16);
  edit.GetParaFormat(pf);
  EXPECT_EQ(pf.wAlignment, PFA_LEFT);
  EXPECT_EQ(edit.GetLineCount(), 3);
}

TEST_F(RichEditTest, PlainTextStreamsSplitParagraphsAndKeepTheLimit) {
  EXPECT_EQ(In(edit, "one\r\ntwo\nthree", SF_TEXT), 13);
  EXPECT_EQ(edit.GetLineCount(), 3);
  EXPECT_EQ(Out(edit, SF_TEXT), "one\r\ntwo\r\nthree");
  EXPECT_EQ(edit.GetText(), "one\r\ntwo\r\nthree");
  // At the selection the stream replaces only the selection.
  edit.SetSel(4, 7);
  In(edit, "2", SF_TEXT | SFF_SELECTION);
  EXPECT_EQ(edit.GetText(), "one\r\n2\r\nthree");
  edit.SetSel(4, 5);
  EXPECT_EQ(Out(edit, SF_TEXT | SFF_SELECTION), "2");
  // The limit cuts what comes in.
  edit.SendMessage(EM_EXLIMITTEXT, 0, 5);
  In(edit, "abcdefgh", SF_TEXT);
  EXPECT_EQ(edit.GetText(), "abcde");
  // Rich text asked for but plain text given: read as plain text.
  In(edit, "no header", SF_RTF);
  EXPECT_EQ(edit.GetText(), "no he");
}

TEST_F(RichEditTest, ALargeStreamKeepsTheFirstCharactersUpToTheLimit) {
  edit.SendMessage(EM_EXLIMITTEXT, 0, 1048576);
  std::string line(98, 'a');
  line += "\r\n";
  std::string plain;
  while (plain.size() < (3u << 20)) plain += line;
  In(edit, plain, SF_TEXT);
  EXPECT_EQ(edit.GetTextLength(), 1048576);
  std::string rtf = "{\\rtf1 ";
  while (rtf.size() < (3u << 20)) rtf += "\\b bold\\b0  plain\\par\n";
  rtf += "}";
  DWORD error = 1;
  In(edit, rtf, SF_RTF, &error);
  EXPECT_EQ(error, 0u);
  EXPECT_EQ(edit.GetTextLength(), 1048576);
  edit.SetSel(0, 4);
  CHARFORMAT cf;
  edit.GetSelectionCharFormat(cf);
  EXPECT_TRUE((cf.dwMask & CFM_BOLD) && (cf.dwEffects & CFE_BOLD));
}

// The writer's output is committed (reference/sample.rtf); the committed
// script make_unrtf_reference.sh runs unrtf on it.
TEST_F(RichEditTest, WritesTheCommittedRichTextFile) {
  BuildSample();
  const std::string rtf = Out(edit, SF_RTF);
  EXPECT_EQ(rtf, ReadFile(kReference + "sample.rtf")) << rtf;
}

TEST_F(RichEditTest, UnrtfReadsTheSameParagraphsBoldRunsAndColours) {
  // unrtf --text: the three paragraphs in order, after its comment header.
  const std::string text = ReadFile(kReference + "sample.unrtf.txt");
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#' && line.find("-----") == std::string::npos) lines.push_back(line);
  BuildSample();
  const ui::RichDocument doc = edit.GetDocument();
  ASSERT_EQ(doc.paragraphs.size(), 3u);
  ASSERT_GE(lines.size(), 3u) << text;
  EXPECT_EQ(lines[0], doc.paragraphs[0].Text());
  EXPECT_EQ(lines[1], doc.paragraphs[1].Text());
  // unrtf's text mode writes Latin-1 and "?" for the rest; the HTML below
  // shows the characters themselves.
  EXPECT_EQ(lines[2], "Caf\xE9 ? 5 ? ??");
  // unrtf --html: the bold runs, the colours and the centred title.
  const std::string html = ReadFile(kReference + "sample.unrtf.html");
  EXPECT_NE(html.find("<b><center>Model summary<br>\n</b></center>"), std::string::npos) << html;
  EXPECT_NE(html.find("R2 is <b><font color=\"#ff0000\">0.93</font></b>"), std::string::npos) << html;
  EXPECT_NE(html.find("<font color=\"#000000\"> and Q2 is </font><font color=\"#0000ff\">0.88"), std::string::npos)
      << html;
  EXPECT_NE(html.find("Caf&eacute; &euro; 5 &ndash; &alpha;&beta;"), std::string::npos) << html;
}

TEST_F(RichEditTest, RichTextComesBackAsItWent) {
  BuildSample();
  const std::string rtf = Out(edit, SF_RTF);
  CRichEditCtrl other;
  ASSERT_TRUE(other.Create(WS_CHILD, CRect(0, 0, 10, 10), &parent, 2));
  DWORD error = 1;
  In(other, rtf, SF_RTF, &error);
  EXPECT_EQ(error, 0u);
  const ui::RichDocument a = edit.GetDocument();
  const ui::RichDocument b = other.GetDocument();
  ASSERT_EQ(a.paragraphs.size(), b.paragraphs.size());
  for (std::size_t p = 0; p < a.paragraphs.size(); ++p) {
    EXPECT_EQ(a.paragraphs[p].align, b.paragraphs[p].align) << p;
    ASSERT_EQ(a.paragraphs[p].runs.size(), b.paragraphs[p].runs.size()) << p;
    for (std::size_t r = 0; r < a.paragraphs[p].runs.size(); ++r) {
      EXPECT_EQ(a.paragraphs[p].runs[r].text, b.paragraphs[p].runs[r].text);
      EXPECT_TRUE(a.paragraphs[p].runs[r].format == b.paragraphs[p].runs[r].format) << p << " " << r;
    }
  }
}

TEST(RichTextReader, ReadsTheSubsetAndSkipsTheRest) {
  struct Case {
    const char* name;
    std::string rtf;
    std::string text;  // paragraphs joined by '\n'
  };
  const std::vector<Case> cases = {
      {"hex and unicode", "{\\rtf1\\ansi \\'80 \\'e9\\u945?\\u-10179?\\u-8704?}", "\xE2\x82\xAC \xC3\xA9\xCE\xB1\xF0\x9F\x98\x80"},
      {"escapes", "{\\rtf1 a\\{b\\}c\\\\d\\tab e}", "a{b}c\\d\te"},
      {"paragraphs", "{\\rtf1 one\\par two\\par\nthree\\par\n four}", "one\ntwo\nthree\n four"},
      {"unknown words", "{\\rtf1\\foo12 a\\bar-3 b\\zzz c}", "abc"},
      {"starred group", "{\\rtf1 a{\\*\\generator Hidden;}b}", "ab"},
      {"embedded object", "{\\rtf1 a{\\object\\objemb{\\*\\objclass Excel}{\\*\\objdata 0102ff}{\\result{r}}}b}", "ab"},
      {"picture", "{\\rtf1 a{\\pict\\pngblip 89504e47}b}", "ab"},
      {"binary", "{\\rtf1 a{\\*\\x\\bin4 }}}}}b}", "ab"},
      {"field result shown", "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}", "link"},
      {"info skipped", "{\\rtf1{\\info{\\title T}{\\author A}}body}", "body"},
  };
  for (const Case& c : cases) {
    ui::RichDocument doc;
    std::string error;
    ASSERT_TRUE(ui::ReadRtf(c.rtf, doc, &error)) << c.name << ": " << error;
    EXPECT_EQ(doc.PlainText(), c.text) << c.name;
  }
  // Fonts, colours, sizes and effects.
  ui::RichDocument doc;
  ASSERT_TRUE(ui::ReadRtf("{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern Courier New;}}"
                          "{\\colortbl;\\red0\\green128\\blue0;}\\qr\\f1\\fs28\\cf1\\b\\i\\ul x\\plain y}",
                          doc));
  ASSERT_EQ(doc.paragraphs.size(), 1u);
  EXPECT_EQ(doc.paragraphs[0].align, ui::RichAlign::Right);
  ASSERT_EQ(doc.paragraphs[0].runs.size(), 2u);
  const ui::RichCharFormat& x = doc.paragraphs[0].runs[0].format;
  EXPECT_EQ(x.face, "Courier New");
  EXPECT_EQ(x.heightTwips, 280);
  EXPECT_FALSE(x.autoColor);
  EXPECT_EQ(x.color, RGB(0, 128, 0));
  EXPECT_TRUE(x.bold && x.italic && x.underline);
  const ui::RichCharFormat& y = doc.paragraphs[0].runs[1].format;
  EXPECT_FALSE(y.bold || y.italic || y.underline);
  EXPECT_TRUE(y.autoColor);
  EXPECT_EQ(y.face, "Arial");
}

// Hostile files: each is refused or read, in time linear in its size and
// without deep recursion (the reader keeps its groups on a bounded stack).
TEST(RichTextReader, HostileFilesAreRefusedOrReadWithoutHarm) {
  constexpr std::size_t kTenMegabytes = 10u << 20;
  struct Case {
    const char* name;
    std::string rtf;
    bool accepted;
  };
  std::vector<Case> cases;
  cases.push_back({"nested 100000 deep", "{\\rtf1 " + std::string(100000, '{') + "x" + std::string(100000, '}') + "}",
                   false});
  cases.push_back({"one control word of 10 MB", "{\\rtf1 \\" + std::string(kTenMegabytes, 'a') + " x}", false});
  cases.push_back({"a parameter of 10 MB", "{\\rtf1 \\fs" + std::string(kTenMegabytes, '9') + " x}", false});
  std::string repeated = "{\\rtf1 ";
  while (repeated.size() < kTenMegabytes) repeated += "\\b ";
  repeated += "x}";
  cases.push_back({"10 MB of one control word repeated", repeated, true});
  cases.push_back({"unterminated", "{\\rtf1 {{x", false});
  cases.push_back({"a bin length past the end", "{\\rtf1 \\bin999999999 x}", false});
  cases.push_back({"deep but within the limit", "{\\rtf1 " + std::string(200, '{') + "x" + std::string(200, '}') + "}",
                   true});
  for (const Case& c : cases) {
    ui::RichDocument doc;
    std::string error;
    EXPECT_EQ(ui::ReadRtf(c.rtf, doc, &error), c.accepted) << c.name << ": " << error;
    if (c.accepted) EXPECT_EQ(doc.PlainText(), "x") << c.name;
    else EXPECT_TRUE(doc.paragraphs.empty()) << c.name;
  }
}

TEST_F(RichEditTest, ARefusedStreamLeavesTheControlAsItWas) {
  edit.SetWindowText("kept");
  DWORD error = 0;
  EXPECT_EQ(In(edit, "{\\rtf1 " + std::string(100000, '{'), SF_RTF, &error), 0);
  EXPECT_EQ(error, kRichEditStreamRefused);
  EXPECT_EQ(edit.GetText(), "kept");
}

// ---- laying out pages (FormatRange) ----

class RichEditPagesTest : public RichEditTest {
protected:
  void SetUp() override {
    RichEditTest::SetUp();
    ASSERT_TRUE(page.CreateBitmap(400, 300, 1, 32, nullptr));
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&page);
    dc.FillSolidRect(0, 0, 400, 300, RGB(255, 255, 255));
    // The fixed-pitch face makes every advance the same, so lines can be
    // counted by hand.
    CFont mono;
    mono.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Courier New");
    dc.SelectObject(&mono);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    lineHeight = tm.tmHeight;
    advance = dc.GetTextExtent("a").cx;
    dc.SelectStockObject(DEFAULT_GUI_FONT);
  }
  void SetText(const char* text) {
    edit.SetWindowText(text);
    edit.SetSel(0, -1);
    CHARFORMAT cf;
    cf.dwMask = CFM_FACE | CFM_SIZE;
    cf.yHeight = 200;  // 10 points: 13 pixels at 96 pixels per inch
    std::strcpy(cf.szFaceName, "Courier New");
    edit.SetSelectionCharFormat(cf);
    edit.SetSel(0, 0);
  }
  // A page rectangle in twips (15 a pixel at 96 pixels per inch) of the
  // given size in characters and lines, with room to spare short of one
  // more of each.
  FORMATRANGE Range(int chars, int lines, LONG from = 0, LONG to = -1) {
    FORMATRANGE fr;
    fr.hdc = fr.hdcTarget = dc.GetSafeHdc();
    fr.rc = {150, 150, 150 + (chars * advance + advance / 2) * 15, 150 + (lines * lineHeight + lineHeight / 2) * 15};
    fr.rcPage = {0, 0, 400 * 15, 300 * 15};
    fr.chrg = {from, to};
    return fr;
  }
  std::vector<std::uint32_t> Pixels() {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x) out.push_back(dc.GetPixel(x, y));
    return out;
  }

  CBitmap page;
  CDC dc;
  int lineHeight = 0;
  int advance = 0;
};

TEST_F(RichEditPagesTest, PagesHoldWholeLinesAndEachStartsWhereTheLastEnded) {
  // Ten paragraphs of six characters: paragraph k starts at 7k.
  SetText("line 0\r\nline 1\r\nline 2\r\nline 3\r\nline 4\r\nline 5\r\nline 6\r\nline 7\r\nline 8\r\nline 9");
  std::vector<long> starts{0};
  for (int guard = 0; guard < 10; ++guard) {
    FORMATRANGE fr = Range(20, 3, starts.back());
    const long next = edit.FormatRange(&fr, FALSE);
    if (next <= starts.back()) break;
    starts.push_back(next);
  }
  EXPECT_EQ(starts, (std::vector<long>{0, 21, 42, 63, 69}));
  edit.FormatRange(nullptr);
}

TEST_F(RichEditPagesTest, LinesBreakAfterBlanksOrInsideWordsLongerThanTheLine) {
  struct Case {
    const char* text;
    int chars, lines;
    LONG from, to;
    long next;
  } cases[] = {
      {"aaaa bbbb cccc", 10, 1, 0, -1, 10},  // "aaaa bbbb " fits, "cccc" goes on
      {"aaaa bbbb cccc", 12, 1, 0, -1, 10},  // the break is after the last blank that fits
      {"aaaa bbbb cccc", 10, 2, 0, -1, 14},
      {"abcdefg", 3, 1, 0, -1, 3},           // a word longer than the line is cut
      {"abcdefg", 3, 2, 2, -1, 7},           // from the middle: "cde", "fg"
      {"abcdefg", 20, 1, 0, 4, 4},           // the range's end
      {"abc\r\n\r\ndef", 20, 2, 0, -1, 5},  // an empty paragraph takes a line
      {"abc", 20, 0, 0, -1, 0},              // not even one line fits: no progress
      {"", 20, 5, 0, -1, 0},
  };
  for (const Case& c : cases) {
    SetText(c.text);
    FORMATRANGE fr = Range(c.chars, c.lines, c.from, c.to);
    EXPECT_EQ(edit.FormatRange(&fr, FALSE), c.next) << c.text << " " << c.chars << "x" << c.lines;
    EXPECT_EQ(edit.SendMessage(EM_FORMATRANGE, FALSE, reinterpret_cast<LPARAM>(&fr)), c.next) << c.text;
  }
  EXPECT_EQ(edit.SendMessage(EM_FORMATRANGE, FALSE, 0), 0);
}

TEST_F(RichEditPagesTest, DrawsOnlyInsideTheTextRectangleAndOnlyWhenAskedTo) {
  SetText("Left\r\nRight aligned\r\nwrapped words that run past the edge of the page");
  edit.SetSel(6, 6);
  PARAFORMAT pf;
  pf.dwMask = PFM_ALIGNMENT;
  pf.wAlignment = PFA_RIGHT;
  edit.SetParaFormat(pf);
  edit.SetSel(6, 11);
  CHARFORMAT red;
  red.dwMask = CFM_COLOR | CFM_BOLD;
  red.dwEffects = CFE_BOLD;
  red.crTextColor = RGB(255, 0, 0);
  edit.SetSelectionCharFormat(red);

  dc.SetMapMode(MM_ANISOTROPIC);  // the caller's mapping is no concern of the layout, and comes back
  const std::vector<std::uint32_t> blank = Pixels();
  FORMATRANGE fr = Range(20, 3);
  const long measured = edit.FormatRange(&fr, FALSE);
  EXPECT_EQ(Pixels(), blank);
  EXPECT_EQ(edit.FormatRange(&fr, TRUE), measured);
  EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);

  const CRect area(fr.rc.left / 15, fr.rc.top / 15, fr.rc.right / 15, fr.rc.bottom / 15);
  const std::vector<std::uint32_t> drawn = Pixels();
  int redInk = 0, rightmostRed = -1;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) {
      const COLORREF c = drawn[static_cast<std::size_t>(y * 400 + x)];
      if (!area.PtInRect(CPoint(x, y))) {
        ASSERT_EQ(c, RGB(255, 255, 255)) << x << "," << y;
        continue;
      }
      if (GetRValue(c) > 200 && GetGValue(c) < 80 && GetBValue(c) < 80) {
        ++redInk;
        rightmostRed = std::max(rightmostRed, x);
        EXPECT_GE(y, area.top + lineHeight) << "red is on the second line";
        EXPECT_LT(y, area.top + 2 * lineHeight);
      }
    }
  EXPECT_GT(redInk, 20);
  // "Right" is followed by " aligned" (8 characters) on a right-aligned line.
  EXPECT_NEAR(rightmostRed, area.right - 8 * advance, advance);
  // The third paragraph was cut at a blank: the page ends inside it.
  EXPECT_GT(measured, 20);
  EXPECT_LT(measured, edit.GetTextLength());
  edit.SetSel(measured - 1, measured);
  EXPECT_EQ(edit.GetSelText(), " ");
}

}  // namespace
