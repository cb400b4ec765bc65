/*
 * Runs CTextFileWrite and CTextFileRead on real files and compares raw bytes and decoded text with
 * fixed expectations. Most tests walk a table of cases, with a new TempFolder for each case and a
 * trace that names the failing one. Since the writer buffers its output, the bytes on disk are
 * compared after Close or the destructor, except where the buffering itself is under test. The
 * reading tests put exact bytes down first and then check the encoding, the characters and the
 * line splitting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reportgen/TextFile.h"
#include "reportgen/tests/ReportTestSupport.h"

namespace {

using reporttest::FromHex;
using reporttest::ReadBytes;
using reporttest::TempFolder;
using reporttest::WriteBytes;

// Collects lines until ReadLine returns false. The loop relies on that result alone, so an empty
// line is kept and does not end it.
std::vector<std::wstring> WideLines(const std::string& path) {
  CTextFileRead file(path.c_str());
  std::vector<std::wstring> lines;
  std::wstring line;
  while (file.ReadLine(line)) lines.push_back(line);
  return lines;
}

// Expected bytes from Python's codecs (reference/text_file_bytes.py).
TEST(TextFileTest, WritersPutTheMarkAndTheCharactersInTheirEncoding) {
  struct Case {
    const char* name;
    CTextFileBase::TEXTENCODING encoding;
    unsigned codePage;
    std::wstring text;
    // The whole expected file, mark included. The last case is U+1F600 as a surrogate pair: less
    // 0x10000 it is 0xF600, which gives D83D and DE00, stored low byte first as 3d d8 00 de.
    // TE_ANSI writes no mark, and with code page 0 it writes UTF-8.
    const char* hex;
  } cases[] = {
      {"empty UTF-8", CTextFileBase::TE_UTF8, 0, L"", "efbbbf"},
      {"empty UTF-16LE", CTextFileBase::TE_UTF16LE, 0, L"", "fffe"},
      {"empty UTF-16BE", CTextFileBase::TE_UTF16BE, 0, L"", "feff"},
      {"empty ANSI", CTextFileBase::TE_ANSI, 0, L"", ""},
      {"e acute UTF-8", CTextFileBase::TE_UTF8, 0, L"\u00e9", "efbbbfc3a9"},
      {"e acute UTF-16BE", CTextFileBase::TE_UTF16BE, 0, L"\u00e9", "feff00e9"},
      {"e acute UTF-16LE", CTextFileBase::TE_UTF16LE, 0, L"\u00e9", "fffee900"},
      {"e acute ANSI 1252", CTextFileBase::TE_ANSI, 1252, L"\u00e9", "e9"},
      {"euro ANSI 1252", CTextFileBase::TE_ANSI, 1252, L"\u20ac", "80"},
      {"e acute ANSI is UTF-8", CTextFileBase::TE_ANSI, 0, L"\u00e9", "c3a9"},
      {"beyond U+FFFF UTF-8", CTextFileBase::TE_UTF8, 0, L"\U0001F600", "efbbbff09f9880"},
      {"beyond U+FFFF UTF-16LE", CTextFileBase::TE_UTF16LE, 0, L"\U0001F600", "fffe3dd800de"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder temp;
    const std::string path = temp / "t.txt";
    CTextFileWrite file(path.c_str(), c.encoding);
    // The code page must be set before the text is written, as the characters are converted with
    // it.
    file.SetCodePage(c.codePage);
    file.Write(c.text);
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.IsDataLost());
    EXPECT_EQ(ReadBytes(path), FromHex(c.hex));
    CTextFileRead reader(path.c_str());
    // An ANSI file carries no mark that names its code page, so the reader has to be given the one
    // used for writing.
    reader.SetCodePage(c.codePage);
    std::wstring back;
    reader.ReadLine(back);
    EXPECT_EQ(back, c.text);
  }
}

// Narrow text is the system's UTF-8 (a byte that is no UTF-8 reads as
// Windows-1252): a UTF-8 file holds the same characters, ASCII or not, also
// when the text is longer than the writer's buffer.
TEST(TextFileTest, NarrowTextGoesIntoAUtf8FileAsItsCharacters) {
  const std::string longAscii(3000, 'a');
  struct Case {
    const char* name;
    // In the last case the byte e9 would open a three-byte UTF-8 sequence, but nothing follows it.
    // It is therefore read as the Windows-1252 e acute and stored as c3 a9.
    std::string text;
    std::string bytes;  // after the byte-order mark
  } cases[] = {
      {"ASCII", "<p>1 &lt; 2</p>\r\n", "<p>1 &lt; 2</p>\r\n"},
      {"ASCII beyond the buffer", longAscii, longAscii},
      {"UTF-8", "R\xc2\xb2X " + longAscii, "R\xc2\xb2X " + longAscii},
      {"Windows-1252", "caf\xe9", "caf\xc3\xa9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder temp;
    const std::string path = temp / "t.txt";
    CTextFileWrite file(path.c_str(), CTextFileBase::TE_UTF8);
    file.Write(c.text.c_str());
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(ReadBytes(path), FromHex("efbbbf") + c.bytes);
  }
}

// UTF-8 text written whole gives the bytes its characters give, in every
// encoding: a UTF-8 file takes them as they are.
TEST(TextFileTest, Utf8TextGoesInAsItsCharacters) {
  // A space or '<' follows each run of hex escapes on purpose: a hex escape takes in every hex
  // digit after it, so a letter from a to f there would change the byte.
  const std::string utf8 = "<p>\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80</p>\r\n" + std::string(3000, 'a');
  const std::wstring wide = L"<p>\u00e9 \u20ac \U0001F600</p>\r\n" + std::wstring(3000, L'a');
  for (auto encoding : {CTextFileBase::TE_UTF8, CTextFileBase::TE_UTF16LE, CTextFileBase::TE_UTF16BE,
                        CTextFileBase::TE_ANSI}) {
    SCOPED_TRACE(static_cast<int>(encoding));
    TempFolder temp;
    const std::string fromUtf8 = temp / "narrow.txt", fromWide = temp / "wide.txt";
    CTextFileWrite narrow(fromUtf8.c_str(), encoding), reference(fromWide.c_str(), encoding);
    narrow.WriteUtf8(utf8);
    reference.Write(wide);
    EXPECT_TRUE(narrow.Close());
    EXPECT_TRUE(reference.Close());
    // The wide writer serves as the reference, so no bytes are spelled out here; its own output is
    // pinned by the first test.
    EXPECT_EQ(ReadBytes(fromUtf8), ReadBytes(fromWide));
  }
}

TEST(TextFileTest, ACharacterTheCodePageCannotHoldIsReplacedAndFlagged) {
  TempFolder temp;
  const std::string path = temp / "t.txt";
  CTextFileWrite file(path.c_str(), CTextFileBase::TE_ANSI);
  file.SetCodePage(1252);
  file.Write(L"a\u4e2db");
  // Checked before Close, so the flag must already be set by Write.
  EXPECT_TRUE(file.IsDataLost());
  file.Close();
  EXPECT_EQ(ReadBytes(path), "a?b");
}

TEST(TextFileTest, MarksChooseTheEncodingAndTheRestIsAnsi) {
  struct Case {
    const char* name;
    std::string bytes;
    CTextFileBase::TEXTENCODING encoding;
    // A mark counts only when complete: ef bb 41 42 is read as four Windows-1252 characters. In
    // the surrogate form, ed a0 bd is D83D and ed b8 80 is DE00, which join to U+1F600. A stray 80
    // becomes U+FFFD in a file marked as UTF-8, while a stray e9 without a mark falls back to
    // Windows-1252.
    std::wstring text;
  } cases[] = {
      {"UTF-8 mark", FromHex("efbbbf610d0a62"), CTextFileBase::TE_UTF8, L"a\r\nb"},
      {"no mark", FromHex("610d0a62"), CTextFileBase::TE_ANSI, L"a\r\nb"},
      {"broken mark", FromHex("efbb4142"), CTextFileBase::TE_ANSI, L"\u00ef\u00bbAB"},
      {"UTF-16LE odd byte dropped", FromHex("fffe610062"), CTextFileBase::TE_UTF16LE, L"a"},
      {"UTF-16BE", FromHex("feff00e9"), CTextFileBase::TE_UTF16BE, L"\u00e9"},
      {"Windows-1252 without mark", FromHex("e9"), CTextFileBase::TE_ANSI, L"\u00e9"},
      {"UTF-8 without mark", FromHex("c3a9"), CTextFileBase::TE_ANSI, L"\u00e9"},
      {"4-byte UTF-8", FromHex("efbbbff09f9880"), CTextFileBase::TE_UTF8, L"\U0001F600"},
      {"6-byte surrogate form", FromHex("efbbbfeda0bdedb880"), CTextFileBase::TE_UTF8, L"\U0001F600"},
      {"UTF-16 surrogate pair", FromHex("fffe3dd800de"), CTextFileBase::TE_UTF16LE, L"\U0001F600"},
      {"lone continuation byte", FromHex("efbbbf80"), CTextFileBase::TE_UTF8, L"\ufffd"},
      {"short file", FromHex("61"), CTextFileBase::TE_ANSI, L"a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder temp;
    const std::string path = temp / "t.txt";
    WriteBytes(path, c.bytes);
    CTextFileRead file(path.c_str());
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.GetEncoding(), c.encoding);
    std::wstring all;
    EXPECT_TRUE(file.Read(all, L"\r\n"));
    EXPECT_EQ(all, c.text);
  }
}

// The number of lines is the number of line ends plus one. CR LF is one end, but LF CR is two and
// so leaves an empty line between a and b; an empty file has no end and gives one empty line.
TEST(TextFileTest, LinesEndAtCrLfOrCrLfAndAFinalEndGivesAnEmptyLine) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::wstring> lines;
  } cases[] = {
      {"CR LF", "a\r\nb", {L"a", L"b"}},
      {"LF CR", "a\n\rb", {L"a", L"", L"b"}},
      {"CR alone", "a\rb", {L"a", L"b"}},
      {"final end", "a\r\n", {L"a", L""}},
      {"empty file", "", {L""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder temp;
    const std::string path = temp / "t.txt";
    WriteBytes(path, c.bytes);
    EXPECT_EQ(WideLines(path), c.lines);
    CTextFileRead file(path.c_str());
    std::string all;
    file.Read(all, "\r\n");
    // Only this case checks the joined text: its lines "a" and "" give "a\r\n", with no second end
    // after the empty line.
    if (std::string(c.name) == "final end") {
      EXPECT_EQ(all, "a\r\n");
    }
  }
}

TEST(TextFileTest, TheBufferGoesOutWhenFullAndAtClose) {
  TempFolder temp;
  const std::string path = temp / "t.txt";
  {
    CTextFileWrite file(path.c_str(), CTextFileBase::TE_ANSI);
    file.Write(std::string(1024, 'x'));
    // Exactly 1024 characters fill the buffer but do not yet send it out.
    EXPECT_EQ(ReadBytes(path).size(), 0u);
    // One character more pushes out the 1024 that wait, and is itself held back until the file
    // closes.
    file << 'y';
    EXPECT_EQ(ReadBytes(path).size(), 1024u);
  }  // the destructor closes
  EXPECT_EQ(ReadBytes(path), std::string(1024, 'x') + "y");
  // A file that cannot be opened: nothing is written, Close says so.
  CTextFileWrite nowhere((temp / "no/such/folder/t.txt").c_str(), CTextFileBase::TE_UTF8);
  EXPECT_FALSE(nowhere.IsOpen());
  nowhere.Write("text");
  EXPECT_FALSE(nowhere.Close());
  CTextFileRead absent((temp / "absent.txt").c_str());
  // A preset value shows that a failed Read leaves the caller's string as it was.
  std::string text = "kept";
  EXPECT_FALSE(absent.IsOpen());
  EXPECT_TRUE(absent.Eof());
  EXPECT_FALSE(absent.Read(text));
  EXPECT_EQ(text, "kept");
}

// Texts longer than the buffer go out whole, after what waits in the
// buffer; the bytes keep their order whatever the lengths.
TEST(TextFileTest, LongTextsKeepTheirOrderWithTheBufferedOnes) {
  TempFolder temp;
  const std::string path = temp / "long.txt";
  std::string page;
  // The alphabet repeats every 26 letters and 1024 is no multiple of 26, so swapped neighbouring
  // blocks of buffer size would show up in the comparison.
  for (int i = 0; i < 200000; ++i) page += static_cast<char>('a' + i % 26);
  std::string expected;
  {
    CTextFileWrite file(path.c_str(), CTextFileBase::TE_UTF8);
    // The lengths lie around the buffer's 1024: 1023 and 2 together pass it by one, and 1025
    // passes it alone while shorter text may still be waiting.
    for (const std::string& piece : {std::string("<p>"), page, std::string(1023, 'q'), std::string(2, 'r'),
                                     std::string(1025, 's'), std::string("end")}) {
      file.WriteUtf8(piece);
      expected += piece;
    }
    EXPECT_TRUE(file.Close());
  }
  EXPECT_EQ(ReadBytes(path), FromHex("efbbbf") + expected);
}

TEST(TextFileTest, NarrowLinesAreTheSystemsUtf8Text) {
  TempFolder temp;
  const std::string path = temp / "t.txt";
  WriteBytes(path, FromHex("e90d0a") + FromHex("c3a9"));  // a Windows-1252 line and a UTF-8 one
  CTextFileRead file(path.c_str());
  std::string line;
  // ASSERT rather than EXPECT, because after a failed read the next comparison would look at stale
  // text.
  ASSERT_TRUE(file.ReadLine(line));
  EXPECT_EQ(line, "\xc3\xa9");
  ASSERT_TRUE(file.ReadLine(line));
  EXPECT_EQ(line, "\xc3\xa9");
  // The second line has no line end after it, so no empty third line follows.
  EXPECT_FALSE(file.ReadLine(line));
}

}  // namespace
