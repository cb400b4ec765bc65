// Line breaking, the standard fonts and pens, the text displayer's block
// layout, and the registry and system helpers.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <string>

#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/win/Guid.h"
#include "utilities/Exception.h"
#include "winframework/app/SystemHelpers.h"
#include "winframework/drawing/LimitLineLength.h"
#include "winframework/drawing/StandardFont.h"
#include "winframework/tests/FrameworkTestSupport.h"

namespace {

std::string Broken(const char* text, unsigned limit, bool* ok = nullptr) {
  std::string copy(text);
  const bool result = LimitLineLength::ByCharacters(copy.data(), limit);
  if (ok) *ok = result;
  return copy;
}

TEST(LimitLineLengthTest, ByCharactersBreaksAtTheLastBlankBeforeTheLimit) {
  struct Case {
    const char* text;
    unsigned limit;
    const char* broken;
    bool ok;
  };
  const Case cases[] = {{"abc def ghi", 5, "abc\ndef\nghi", true},
                        {"abcdefghij", 5, "abcdefghij", false},
                        {"ab\ncd\nef", 5, "ab\ncd\nef", true},
                        {"abcd\nabc def", 5, "abcd\nabc\ndef", true},
                        {"abcdefgh ij", 5, "abcdefgh\nij", false},
                        {"", 5, "", true}};
  for (const Case& c : cases) {
    bool ok = false;
    EXPECT_EQ(Broken(c.text, c.limit, &ok), c.broken) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
  }
}

TEST(LimitLineLengthTest, ByPixelsKeepsTextThatFitsAndBreaksTextThatDoesNot) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  std::string text = "alpha beta gamma";
  const LONG whole = dc.GetTextExtent("alpha beta gamma").cx;
  EXPECT_TRUE(LimitLineLength::ByPixels(text.data(), dc.GetSafeHdc(), static_cast<unsigned>(whole + 10)));
  EXPECT_EQ(text, "alpha beta gamma");
  const LONG two = dc.GetTextExtent("alpha beta").cx;
  EXPECT_TRUE(LimitLineLength::ByPixels(text.data(), dc.GetSafeHdc(), static_cast<unsigned>(two)));
  EXPECT_EQ(text, "alpha beta\ngamma");
  std::string word = "unbreakable";
  EXPECT_FALSE(LimitLineLength::ByPixels(word.data(), dc.GetSafeHdc(), 5));
  EXPECT_EQ(word, "unbreakable");
}

TEST(LimitLineLengthTest, TheBoundsAreAsWideAsTheLongestLineAndAsTallAsTheLines) {
  CFont font;
  font.CreatePointFont(80, "MS Sans Serif");
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(&font);
  const CRect one = LimitLineLength::GetBoundsRect("short", &font);
  const CRect two = LimitLineLength::GetBoundsRect("short\na longer line", &font);
  EXPECT_EQ(two.Width(), dc.GetTextExtent("a longer line").cx);
  // Two lines, as the text drawing spaces them: more than one and a half,
  // at most two single lines.
  EXPECT_GT(2 * two.Height(), 3 * one.Height());
  EXPECT_LE(two.Height(), 2 * one.Height());
  EXPECT_EQ(LimitLineLength::GetBoundsRect("", &font).Width(), 0);
}

TEST(StandardDrawingTest, FontsFollowTheMessageFontAndPensTheirStyles) {
  LOGFONT message{}, bold{}, courier{}, underline{};
  ASSERT_TRUE(StandardFont::GetLogFont(StandardFont::Message, message));
  ASSERT_TRUE(StandardFont::GetLogFont(StandardFont::MessageBold, bold));
  ASSERT_TRUE(StandardFont::GetLogFont(StandardFont::CourierLight9, courier));
  ASSERT_TRUE(StandardFont::GetLogFont(StandardFont::MessageUnderline, underline));
  EXPECT_EQ(bold.lfWeight, FW_BOLD);
  EXPECT_EQ(bold.lfHeight, message.lfHeight);
  EXPECT_STREQ(courier.lfFaceName, "Courier New");
  EXPECT_EQ(courier.lfWeight, 300);
  EXPECT_EQ(courier.lfHeight, StandardFont::HeightOfPoints(9));
  EXPECT_EQ(underline.lfUnderline, 1);
  EXPECT_NE(StandardFont::GetFont(StandardFont::Message12Bold), nullptr);
  EXPECT_EQ(StandardFont::GetFont(static_cast<StandardFont::FontType>(12)), nullptr);
  EXPECT_EQ(StandardFont::GetFont(StandardFont::Message), StandardFont::GetFont(StandardFont::Message));

  EXPECT_EQ(StandardPen::GetPen(0), nullptr);
  EXPECT_EQ(StandardPen::GetPen(9), nullptr);
  EXPECT_EQ(StandardPen::GetPen(8), static_cast<HPEN>(CGdiObject::Stock(NULL_PEN)->GetSafeHandle()));
  EXPECT_EQ(StandardPen::GetSolidPen(), static_cast<HPEN>(CGdiObject::Stock(BLACK_PEN)->GetSafeHandle()));
  CPen* thick = CPen::FromHandle(StandardPen::GetThickPen());
  ASSERT_NE(thick, nullptr);
  EXPECT_EQ(thick->m_width, 2);
  EXPECT_EQ(CPen::FromHandle(StandardPen::GetLightGrayPen())->m_color, RGB(192, 192, 192));
  StandardPen::UnloadPens();
  EXPECT_NE(StandardPen::GetDashPen(), nullptr);
  StandardFont::UnloadFonts();
  EXPECT_NE(StandardFont::GetFont(StandardFont::Message7), nullptr);
}

// A program that ends with the fonts and pens still loaded ends cleanly.
TEST(StandardDrawingTest, AProcessEndingWithTheFontsLoadedExitsCleanly) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    StandardFont::UnloadFonts();
    StandardPen::UnloadPens();
    const bool loaded = StandardFont::GetFont(StandardFont::Message7) != nullptr && StandardPen::GetDashPen() != nullptr;
    std::exit(loaded ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(StandardDrawingTest, TheTextBlockMeasuresItsLinesGapsAndMargins) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  TextDisplayer displayer;
  CSize size;
  displayer.GetTextExtent(dc, "one\r\ntwo\r\nthree", size);
  const LONG h = dc.GetTextExtent("three").cy;
  EXPECT_EQ(size.cy, 3 * h + 2 * 4 + 15 + 5);
  EXPECT_EQ(size.cx, dc.GetTextExtent("three").cx);
  displayer.GetTextExtent(dc, "", size);
  EXPECT_EQ(size.cy, dc.GetTextExtent("").cy + 20);
  TextDisplayer copy = displayer;
  copy.SetTextColor(RGB(1, 2, 3));
  EXPECT_EQ(displayer.GetTextColor(), 0u);
}

// The positions of the TextOut calls of one drawing.
std::vector<CPoint> TextPositions(TextDisplayer& displayer, const char* text) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  ui::DcRecording recording;
  dc.SetRecording(&recording);
  displayer.DrawText(dc, text);
  std::vector<CPoint> points;
  for (const std::string& call : recording.calls) {
    int x = 0, y = 0;
    if (std::sscanf(call.c_str(), "TextOut %d,%d", &x, &y) == 2) points.emplace_back(x, y);
  }
  return points;
}

TEST(StandardDrawingTest, LinesArePlacedByTheHeightAndLabelAdjustments) {
  CDC measure;
  measure.CreateCompatibleDC(nullptr);
  const LONG h = measure.GetTextExtent("ab").cy;
  const LONG wideWidth = measure.GetTextExtent("a much wider line").cx;
  const LONG shortWidth = measure.GetTextExtent("ab").cx;

  TextDisplayer bottom;
  bottom.SetDisplayRect(CRect(0, 0, 400, 200));
  bottom.SetHeightAdjustment(TextDisplayer::Bottom);
  std::vector<CPoint> at = TextPositions(bottom, "ab\r\ncd");
  ASSERT_EQ(at.size(), 2u);
  EXPECT_EQ(at[0].y, 200 - 5 - h);  // one line height above the bottom margin
  EXPECT_EQ(at[1].y, at[0].y + h + 4);

  TextDisplayer top;
  top.SetDisplayRect(CRect(10, 10, 400, 200));
  top.SetLabelAdjustment(TextDisplayer::LeftOfBlock);
  at = TextPositions(top, "a much wider line\r\nab");
  ASSERT_EQ(at.size(), 2u);
  EXPECT_EQ(at[0].y, 10 + 15);
  EXPECT_EQ(at[0].x, at[1].x);  // both start at the block's left edge
  EXPECT_EQ(at[0].x, 10 + 390 / 2 - static_cast<int>(wideWidth / 2));

  TextDisplayer right = top;
  right.SetLabelAdjustment(TextDisplayer::RightOfBlock);
  at = TextPositions(right, "a much wider line\r\nab");
  ASSERT_EQ(at.size(), 2u);
  EXPECT_EQ(at[1].x + shortWidth, at[0].x + wideWidth);  // both end at the block's right edge

  TextDisplayer narrow;
  narrow.SetDisplayRect(CRect(20, 0, 30, 100));
  narrow.SetLabelAdjustment(TextDisplayer::Centred);
  at = TextPositions(narrow, "a much wider line");
  ASSERT_EQ(at.size(), 1u);
  EXPECT_EQ(at[0].x, 20);
}

TEST(SystemHelpersTest, WindowPlacementsGoToTextAndBack) {
  WINDOWPLACEMENT p{};
  p.flags = 2;
  p.showCmd = 1;
  p.ptMinPosition = {-1, -1};
  p.ptMaxPosition = {-8, -30};
  p.rcNormalPosition = {10, 20, 810, 620};
  const CString text = WindowPlacementToString(p);
  EXPECT_EQ(text, CString("2,1,-1,-1,-8,-30,10,20,810,620"));
  WINDOWPLACEMENT back{};
  ASSERT_TRUE(ParseWindowPlacement(text, back));
  EXPECT_EQ(back.length, 44u);
  EXPECT_EQ(back.rcNormalPosition.right, 810);
  EXPECT_EQ(back.ptMaxPosition.y, -30);
  EXPECT_FALSE(ParseWindowPlacement("2,1,-1,-1,-8,-30,10,20,810", back));
  EXPECT_FALSE(ParseWindowPlacement(nullptr, back));
}

TEST(SystemHelpersTest, VersionChecksAnswerFromTheFixedPlatformVersion) {
  EXPECT_EQ(IsNTVersionOK(5, 0, 0), 1);
  EXPECT_EQ(IsNTVersionOK(6, 1, 0), 1);
  EXPECT_EQ(IsNTVersionOK(kOvPlatformMajorVersion + 1, 0, 0), 0);
  EXPECT_EQ(IsWindows95(), 0);
  EXPECT_EQ(OvIsAdmin(), ::geteuid() == 0);
  EXPECT_EQ(std::string(OvGetExecutablePath()).substr(std::string(OvGetExecutableDirectory()).size()),
            "/winframework_tests");
}

class RegistryHelpersTest : public wftest::FrameworkWorld {};

TEST_F(RegistryHelpersTest, ValuesAreReadAsTextAndTreesAreDeletedWhole) {
  ASSERT_TRUE(OvSetRegKey(HKEY_CURRENT_USER, "Software\\Test\\A", "value", "Name"));
  EXPECT_EQ(OvGetRegKey(HKEY_CURRENT_USER, "Software\\Test\\A", "Name", "none"), CString("value"));
  EXPECT_EQ(OvGetRegKey(HKEY_CURRENT_USER, "Software\\Test\\A", "Missing", "none"), CString("none"));
  EXPECT_EQ(OvGetRegKey(HKEY_CURRENT_USER, "Software\\Test\\Nowhere", "Name", "none"), CString("none"));

  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Test\\A\\B\\C", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                           &key, &disposition),
            ERROR_SUCCESS);
  const DWORD all = 4294967295u;
  RegSetValueEx(key, "Big", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&all), sizeof all);
  RegCloseKey(key);
  EXPECT_EQ(OvGetRegKey(HKEY_CURRENT_USER, "Software\\Test\\A\\B\\C", "Big", ""), CString("4294967295"));

  std::vector<CString> subKeys;
  ASSERT_TRUE(OvGetRegSubKeys(HKEY_CURRENT_USER, "Software\\Test\\A", subKeys));
  EXPECT_EQ(subKeys, std::vector<CString>{CString("B")});
  EXPECT_FALSE(OvGetRegSubKeys(HKEY_CURRENT_USER, "Software\\Test\\Nowhere", subKeys));

  EXPECT_EQ(OvDeleteRegKey(HKEY_CURRENT_USER, ""), ERROR_BADKEY);
  EXPECT_EQ(OvDeleteRegKey(HKEY_CURRENT_USER, nullptr), ERROR_BADKEY);
  EXPECT_EQ(OvDeleteRegKey(HKEY_CURRENT_USER, "Software\\Test\\A"), ERROR_SUCCESS);
  EXPECT_NE(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Test\\A", 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_TRUE(OvDeleteRegValue(HKEY_CURRENT_USER, "Software\\Test\\Nowhere", "Name"));
}

TEST_F(RegistryHelpersTest, AnUnregisteredClassIsReportedToTheUser) {
  GUID clsid{};
  OvUuidFromString("0a1b2c3d-0000-1111-2222-333344445555", &clsid);
  try {
    VerifyRegistered(clsid);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Why(), CString("The ActiveX control is not correctly registered. Make sure you have run the setup "
                               "program to install this program."));
  }
  ASSERT_TRUE(OvSetRegKey(HKEY_CLASSES_ROOT, "CLSID\\{0a1b2c3d-0000-1111-2222-333344445555}\\InProcServer32",
                          "/nonexistent/server.so", nullptr));
  try {
    VerifyRegistered(clsid, "chart control");
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Why(), CString("The chart control could not be found. Make sure you have run the setup program to "
                               "install this program."));
  }
}

}  // namespace
