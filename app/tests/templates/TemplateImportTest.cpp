// Files imported into the templates folder: UTF-16 pages stored as UTF-8
// with a byte-order mark, web archives unpacked beside their page (and
// never outside the folder), files that cannot be templates refused, and
// the questions and summaries around the copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/templates/TemplateImport.h"
#include "app/templates/TemplatesFolder.h"
#include "app/tests/core/ShellTestSupport.h"
#include "platform/win/MessageBox.h"
#include "platform/window/headless/Driver.h"

namespace {

namespace fs = std::filesystem;

// Binary mode hands the bytes back untouched, so a byte-order mark or a CR LF can be compared
// exactly. A file that cannot be opened gives an empty string, so a template that was never
// written shows up as a failed comparison.
std::string TitReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The length comes from the std::string, so zero bytes inside UTF-16 or UTF-32 text are written
// too. The temporary stream closes at the end of the statement, which puts the file on disk before
// the next step reads it.
void TitWrite(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Sources go into "incoming" and results are looked for in "templates", side by side under one
// root, so a write that leaves the templates folder can be noticed. The folder setting lives
// outside the fixture, which is why TearDown has to replace it.
class TemplateImportTest : public ::testing::Test {
protected:
  void SetUp() override {
    templates = fs::path(shell.Root()) / "templates";
    incoming = fs::path(shell.Root()) / "incoming";
    fs::create_directories(templates);
    fs::create_directories(incoming);
    SetTemplatesFolder(templates.string().c_str());
  }
  void TearDown() override { SetTemplatesFolder(""); }

  // Imports files through the dialog, accepting it as the records stand.
  void ImportAccepting(const std::vector<CString>& files) {
    // The script is registered first because the import runs the dialog modally and returns only
    // after it has closed. Only OK is clicked, so a record that starts unselected stays
    // unselected.
    driver.ScriptModal(ImportTemplatesDlg::kTemplateId, [this](CDialog& d) { driver.Click(d, IDOK); });
    ImportTemplateFiles(files);
  }
  // Calling back() on an empty list is undefined, so a run without a message box gives an empty
  // text instead.
  std::string LastMessage() const {
    return driver.MessageBoxes().empty() ? std::string() : driver.MessageBoxes().back().text;
  }

  ScopedShellFolders shell;
  ui::test::Driver driver;
  fs::path templates, incoming;
};

TEST_F(TemplateImportTest, Utf16PageBecomesUtf8TemplateWithByteOrderMark) {
  // "<html>é</html>" in UTF-16 little-endian with its mark.
  const std::string page = "<html>\xC3\xA9</html>";
  std::string utf16 = "\xFF\xFE";
  // Each ASCII character is followed by its zero high byte, so '<' becomes 3C 00.
  for (char c : std::string("<html>")) utf16 += std::string{c, '\0'};
  // The explicit length 2 keeps the zero byte, at which a plain C string would end. E9 00 is
  // U+00E9, which UTF-8 writes as C3 A9, the two bytes in the expected page.
  utf16 += std::string("\xE9\x00", 2);
  for (char c : std::string("</html>")) utf16 += std::string{c, '\0'};
  TitWrite(incoming / "page.html", utf16);
  TitWrite(incoming / "plain.htm", page);
  ImportAccepting({(incoming / "page.html").string().c_str(), (incoming / "plain.htm").string().c_str()});
  // The converted page gains the mark EF BB BF in front, while the page below, which had no mark,
  // gains none. Both .html and .htm turn into .oztemplate.
  EXPECT_EQ(TitReadAll(templates / "page.oztemplate"), "\xEF\xBB\xBF" + page);
  EXPECT_EQ(TitReadAll(templates / "plain.oztemplate"), page) << "a UTF-8 page is copied as it is";
  EXPECT_EQ(LastMessage(), "Your templates are now imported and ready to be used.");
}

TEST_F(TemplateImportTest, Utf32PagesBecomeUtf8TemplatesToo) {
  const std::string page = "<p>\xC3\xA9\xF0\x9F\x98\x80</p>";  // e-acute and an emoji
  // 0x1F600 lies above 0xFFFF, so it checks that a whole 32-bit unit is read; UTF-8 needs the four
  // bytes F0 9F 98 80 for it.
  const std::vector<std::uint32_t> points = {'<', 'p', '>', 0xE9, 0x1F600, '<', '/', 'p', '>'};
  // Both marks contain zero bytes, hence the explicit length 4. The little-endian one begins with
  // FF FE, which is also the UTF-16 mark, so an importer has to rule out the longer mark before it
  // settles for the shorter.
  std::string le = std::string("\xFF\xFE\0\0", 4), be = std::string("\0\0\xFE\xFF", 4);
  for (std::uint32_t c : points) {
    // The low byte goes first here and last in the loop below: 0x1F600 becomes 00 F6 01 00 in "le"
    // and 00 01 F6 00 in "be".
    for (int k = 0; k < 4; ++k) le += static_cast<char>((c >> (8 * k)) & 0xFF);
    for (int k = 3; k >= 0; --k) be += static_cast<char>((c >> (8 * k)) & 0xFF);
  }
  TitWrite(incoming / "le.html", le);
  TitWrite(incoming / "be.html", be);
  ImportAccepting({(incoming / "le.html").string().c_str(), (incoming / "be.html").string().c_str()});
  EXPECT_EQ(TitReadAll(templates / "le.oztemplate"), "\xEF\xBB\xBF" + page);
  EXPECT_EQ(TitReadAll(templates / "be.oztemplate"), "\xEF\xBB\xBF" + page);
}

TEST_F(TemplateImportTest, WebArchiveIsUnpackedInsideTheTemplatesFolder) {
  // Three parts: the page, a picture located beside it, and a picture whose location climbs out
  // with "../". The last one is the case that must not end up above the folder of the unpacked
  // files.
  const std::string archive =
      "MIME-Version: 1.0\r\n"
      "Content-Type: multipart/related; boundary=\"b1\"; type=\"text/html\"\r\n\r\n"
      "--b1\r\nContent-Type: text/html; charset=utf-8\r\nContent-Location: file:///r/report.htm\r\n\r\n"
      "<html><body><img src=\"pic.png\"/><img src=\"../x.png\"/></body></html>\r\n"
      "--b1\r\nContent-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n"
      "Content-Location: file:///r/pic.png\r\n\r\niVBORw0KGgo=\r\n"
      "--b1\r\nContent-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n"
      "Content-Location: ../x.png\r\n\r\niVBORw0KGgo=\r\n"
      "--b1--\r\n";
  TitWrite(incoming / "report.mht", archive);
  // Lists the regular files under the whole root, not just the templates folder, so that a stray
  // file is found wherever it lands below it.
  auto filesNow = [this] {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(shell.Root()))
      if (entry.is_regular_file()) files.push_back(entry.path());
    return files;
  };
  // Taken after the archive has been written, so report.mht itself does not count as a file the
  // import made.
  const std::vector<fs::path> before = filesNow();
  ImportAccepting({(incoming / "report.mht").string().c_str()});
  EXPECT_TRUE(fs::exists(templates / "report.oztemplate"));
  EXPECT_TRUE(fs::is_directory(templates / "report_files"));
  EXPECT_FALSE(fs::exists(templates / "report.mht"));
  EXPECT_FALSE(fs::exists(fs::path(shell.Root()) / "x.png")) << "nothing outside the templates folder";
  EXPECT_FALSE(fs::exists(templates / "x.png"));
  // Every file the import wrote lies inside the templates folder.
  for (const fs::path& file : filesNow()) {
    if (std::find(before.begin(), before.end(), file) != before.end()) continue;
    // Inside the folder the relative path reads like "report_files/pic.png"; a file beside the
    // folder would read "../x.png". Searching with rfind from position 0 matches only a leading
    // "..".
    const std::string where = file.lexically_relative(templates).string();
    EXPECT_EQ(where.rfind("..", 0), std::string::npos) << file;
  }
  EXPECT_EQ(LastMessage(), "Your template is now imported and ready to be used.");
}

TEST_F(TemplateImportTest, RecordsSayWhatCannotBeImported) {
  // Eleven bytes: the eight of the PNG signature and three zeros, which need the explicit length
  // to survive.
  TitWrite(incoming / "picture.png", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11));
  TitWrite(incoming / "Old.oztemplate", "<html>new</html>");
  TitWrite(templates / "Old.oztemplate", "<html>old</html>");
  TitWrite(templates / "Here.oztemplate", "<html>here</html>");
  TitWrite(incoming / "Pack.ozapplication", "PK");
  // Builds the records without opening the dialog. They come back in the order of the files, so
  // items[0] is the picture and items[3] the application.
  const std::vector<TemplateImportItem> items = MakeTemplateImportItems(
      {(incoming / "picture.png").string().c_str(), (incoming / "Old.oztemplate").string().c_str(),
       (templates / "Here.oztemplate").string().c_str(), (incoming / "Pack.ozapplication").string().c_str()},
      templates.string().c_str());
  ASSERT_EQ(items.size(), 4u);
  EXPECT_TRUE(items[0].disabled);
  EXPECT_EQ(items[0].comment, "This file cannot be used as a template.");
  // A refused file still gets a target name, with its extension replaced by the template's.
  EXPECT_EQ(fs::path(items[0].targetPath.GetString()).filename(), "picture.oztemplate");
  // A name that is already taken only starts unselected; it is not disabled, so the user may still
  // choose to overwrite.
  EXPECT_FALSE(items[1].import);
  EXPECT_FALSE(items[1].disabled);
  EXPECT_EQ(items[1].comment, "This template already exists");
  // This source already lies in the templates folder, so there is nothing to copy and the record
  // cannot be selected.
  EXPECT_TRUE(items[2].disabled);
  EXPECT_EQ(items[2].comment, "This template already exists in the template directory.");
  EXPECT_TRUE(items[3].import);
  EXPECT_EQ(fs::path(items[3].targetPath.GetString()).filename(), "Pack.ozapplication");

  // Nothing selected but the application: the existing template stays.
  ImportAccepting({(incoming / "picture.png").string().c_str(), (incoming / "Old.oztemplate").string().c_str(),
                   (incoming / "Pack.ozapplication").string().c_str()});
  EXPECT_EQ(TitReadAll(templates / "Old.oztemplate"), "<html>old</html>");
  EXPECT_EQ(TitReadAll(templates / "Pack.ozapplication"), "PK");
  EXPECT_FALSE(fs::exists(templates / "picture.oztemplate"));
}

TEST_F(TemplateImportTest, OneOpenedFileIsCopiedAfterTheReplaceQuestion) {
  TitWrite(incoming / "A.oztemplate", "<html>a</html>");
  // The result tells the outcomes apart: 0 for a copy made, 2 for a source that already is the
  // target, 3 when the user declines to replace.
  EXPECT_EQ(ImportTemplateFile((incoming / "A.oztemplate").string().c_str(), false), 0);
  EXPECT_EQ(TitReadAll(templates / "A.oztemplate"), "<html>a</html>");
  EXPECT_EQ(ImportTemplateFile((templates / "A.oztemplate").string().c_str(), false), 2) << "the file itself";
  EXPECT_TRUE(driver.MessageBoxes().empty());

  TitWrite(incoming / "A.oztemplate", "<html>b</html>");
  // The answer is queued before the call, because the question is asked and answered inside it.
  driver.AnswerMessageBox(IDNO);
  EXPECT_EQ(ImportTemplateFile((incoming / "A.oztemplate").string().c_str(), false), 3);
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].text, "The template 'A.oztemplate' already exists. Do you want to replace it?");
  EXPECT_EQ(TitReadAll(templates / "A.oztemplate"), "<html>a</html>");
  driver.AnswerMessageBox(IDYES);
  EXPECT_EQ(ImportTemplateFile((incoming / "A.oztemplate").string().c_str(), false), 0);
  EXPECT_EQ(TitReadAll(templates / "A.oztemplate"), "<html>b</html>");

  TitWrite(incoming / "Kit.ozapplication", "PK1");
  TitWrite(templates / "Kit.ozapplication", "PK0");
  driver.AnswerMessageBox(IDNO);
  EXPECT_EQ(ImportTemplateFile((incoming / "Kit.ozapplication").string().c_str(), true), 3);
  // The application is named without its extension, unlike the template in the question above.
  EXPECT_EQ(driver.MessageBoxes().back().text, "The application 'Kit' already exists. Do you want to replace it?");
}

}  // namespace
