#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/templates/TemplateConfiguration.h"
#include "app/templates/TemplateFiles.h"
#include "platform/win/MessageBox.h"
#include "TemplateTestSupport.h"
#include "utilities/config/XMLSection.h"

namespace {

int QuietMessageBox(CWnd*, const char*, const char*, UINT) { return IDOK; }

class TemplateFilesTest : public TemplateFolderTest {
protected:
  void SetUp() override {
    TemplateFolderTest::SetUp();
    previous = OvSetMessageBoxHandler(QuietMessageBox);
  }
  void TearDown() override {
    OvSetMessageBoxHandler(previous);
    TemplateFolderTest::TearDown();
  }
  OvMessageBoxHandler previous = nullptr;
};

TemplateConfiguration SmallConfiguration() {
  TemplateConfiguration c;
  c.description = "Hardness";
  c.useOPLS = false;
  c.SetYVariables({"Yield"});
  c.SetIdVariables({"Lot"});
  c.filterSettings.filters = {SpectralFilter(kFilterSNV)};
  return c;
}

TEST_F(TemplateFilesTest, ConfigurationLandsBeforeTheBodyAndReadsBackEqual) {
  const auto path = templates / "Hardness_pls_.oztemplate";
  WriteFile(path, "<html>\n<head><title>T</title></head>\n<BODY class=\"x\">\n<p>text</p>\n</body>\n</html>\n");
  const TemplateConfiguration written = SmallConfiguration();
  ASSERT_TRUE(WriteTemplateConfiguration(written, false, path.c_str()));
  const std::string page = ReadFile(path);
  ASSERT_GE(page.size(), 3u);
  EXPECT_EQ(page.substr(0, 3), "\xEF\xBB\xBF");
  const std::size_t comment = page.find("<!--NOCRYPT\n");
  ASSERT_NE(comment, std::string::npos);
  EXPECT_LT(comment, page.find("<BODY"));
  EXPECT_EQ(page.find("<?xml"), std::string::npos);
  EXPECT_NE(page.find("<p>text</p>"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));

  TemplateConfiguration read;
  bool found = false;
  ASSERT_TRUE(read.LoadFromFile(path.c_str(), false, found));
  EXPECT_TRUE(found);
  EXPECT_EQ(read.name, "Hardness_pls_");
  EXPECT_EQ(read.path, path.c_str());
  EXPECT_NE(read.fileTime, 0);
  TemplateConfiguration expected = written;
  expected.name = read.name;
  expected.path = read.path;
  expected.fileTime = read.fileTime;
  expected.lingo = read.lingo;
  EXPECT_TRUE(read == expected);

  // Writing again replaces the comment, it does not add one.
  ASSERT_TRUE(WriteTemplateConfiguration(written, false, path.c_str()));
  const std::string again = ReadFile(path);
  EXPECT_EQ(again.find("<!--NOCRYPT"), again.rfind("<!--NOCRYPT"));
}

TEST_F(TemplateFilesTest, CommentLayoutsAndMarkers) {
  const struct {
    const char* page;
    const char* xml;
  } cases[] = {
      {"<html><head>\n<!--NOCRYPT<Configuration Version=\"1\"/>-->\n</head></html>", "<Configuration Version=\"1\"/>"},
      {"<html>\n<!--NOCRYPT ignored\n<Configuration\n Version=\"1\"/>\n-->\n</html>", "<Configuration Version=\"1\"/>"},
      {"<!--DO NOT EDIT THIS SECTION!<Configuration/>-->", "<Configuration/>"},
      {"<!--CRYPT abc <!--NOCRYPT<Configuration/>-->", ""},
      {"<html>no comment</html>", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    const auto path = templates / "case.oztemplate";
    WriteFile(path, c.page);
    EXPECT_EQ(ReadTemplateConfigurationText(path.c_str()), c.xml);
  }
  // A page held in memory keeps the last character of XML written straight
  // before "-->", and drops the line end of the built-in layout.
  EXPECT_EQ(ReadConfigurationTextFromString("<!--NOCRYPT<Configuration/>-->"), "<Configuration/>");
  EXPECT_EQ(ReadConfigurationTextFromString("<!--NOCRYPT\r\n<Configuration/>\r\n-->"), "\r\n<Configuration/>");
  EXPECT_EQ(ReadConfigurationTextFromString("<!--NOCRYPT<Configuration/>"), "");
}

TEST_F(TemplateFilesTest, EncipheredCommentReadsAsNoConfigurationUntilTheCipherComes) {
  const auto path = templates / "Locked.oztemplate";
  WriteFile(path, "<html><head>\n<!--CRYPTq9x0c2Zz-->\n</head><body></body></html>\n");
  TemplateConfiguration read;
  read.description = "kept away";
  bool found = true;
  EXPECT_TRUE(read.LoadFromFile(path.c_str(), false, found));
  EXPECT_FALSE(found);
  EXPECT_EQ(read.description, "");
  EXPECT_EQ(read.name, "Locked");
  // A locked template is not written in plain text.
  TemplateConfiguration locked = SmallConfiguration();
  locked.password = "secret";
  const std::string before = ReadFile(path);
  EXPECT_FALSE(WriteTemplateConfiguration(locked, false, path.c_str()));
  EXPECT_EQ(ReadFile(path), before);
}

TEST_F(TemplateFilesTest, ChromiumWebArchiveYieldsTheSameXmlAndLeavesNoTemporaryFile) {
  const auto fixture = std::filesystem::path(OZ_TEST_DATA_DIR) / "chromium_template.oztemplate";
  ASSERT_TRUE(IsMhtFile(fixture.c_str()));
  // A temporary folder of this test's own, so that other programs' files
  // cannot come and go in it.
  setenv("TMPDIR", root.c_str(), 1);
  const auto temporary = std::filesystem::path(GetTempFolder().GetString());
  ASSERT_EQ(temporary, root / "Ozmira");
  std::set<std::string> before;
  for (const auto& entry : std::filesystem::directory_iterator(temporary)) before.insert(entry.path().string());
  const CString xml = ReadTemplateConfigurationText(fixture.c_str());
  EXPECT_EQ(xml,
            "<Configuration Version=\"1\"><TemplateSettings Description=\"Made in Chromium\" Application=\"\" "
            "IsGeneric=\"0\"/><ProjectSettings><ModelSettings UseOPLS=\"0\" AutoFitMaxNumComponents=\"3\"><Variables "
            "Qualitative=\"\" ID=\"\" YVariables=\"Yield\" Excluded=\"\"/></ModelSettings></ProjectSettings>"
            "</Configuration>");
  for (const auto& entry : std::filesystem::directory_iterator(temporary))
    EXPECT_TRUE(before.count(entry.path().string())) << entry.path();
  unsetenv("TMPDIR");
  TemplateConfiguration read;
  bool found = false;
  ASSERT_TRUE(read.LoadFromFile(fixture.c_str(), false, found));
  EXPECT_TRUE(found);
  EXPECT_EQ(read.description, "Made in Chromium");
  EXPECT_EQ(read.autoFitMaxNumComponents, 3);
  EXPECT_TRUE(read.IsYVariable("yield"));
}

// A configuration written into a web-archive template goes into the
// archive's page, which keeps its charset and transfer encoding (no byte-
// order mark); the archive's headers and its other parts stay byte for byte.
TEST_F(TemplateFilesTest, ConfigurationWrittenIntoWebArchivesReadsBackAndKeepsTheOtherParts) {
  const std::filesystem::path data(OZ_TEST_DATA_DIR);
  const std::string picture =
      "\r\n--b1\r\nContent-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n"
      "Content-Location: http://archive.invalid/p/dot.png\r\n\r\n"
      "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP438AAAAQBAYDFKhhdAAAAAElFTkSuQmCC\r\n--b1--\r\n";
  const std::string latinRoot =
      "MIME-Version: 1.0\r\nContent-Type: multipart/related; boundary=\"b1\"; type=\"text/html\"\r\n\r\n"
      "--b1\r\nContent-Type: text/html; charset=iso-8859-1\r\nContent-Transfer-Encoding: quoted-printable\r\n"
      "Content-Location: http://archive.invalid/p/index.htm\r\n\r\n"
      "<html><head><title>Caf=E9</title></head>\r\n<body><p>na=EFve</p><img src=3D\"dot.png\"></body></html>";
  struct Case {
    const char* what;
    std::string archive;
    std::size_t kept;        // bytes at the start that are not the page's
    std::string keptAtEnd;   // bytes at the end that are not the page's
    const char* oldPrefix;   // how the earlier configuration's description begins, if any
  };
  const std::string lost = ReadFile(data / "hostile" / "mht-template-config-lost.oztemplate");
  const std::string latin1 = ReadFile(data / "hostile" / "mht-template-latin1-part.oztemplate");
  const std::string chromium = ReadFile(data / "chromium_template.oztemplate");
  const std::size_t chromiumPicture = chromium.find("\r\n------MultipartBoundary", chromium.find("<body>"));
  const Case cases[] = {
      {"headers that hold <body", lost, lost.find("\n\n") + 2, "", nullptr},
      {"a single ISO-8859-1 part", latin1, latin1.find("\r\n\r\n") + 4, "", "A principal component overview \xC3\xBF"},
      {"a Chromium snapshot", chromium, chromium.find("\r\n\r\n", chromium.find("Content-Location")) + 4,
       chromium.substr(chromiumPicture), "Made in Chromium"},
      {"an ISO-8859-1 page and a picture", latinRoot + picture, latinRoot.size() - std::strlen(
           "<html><head><title>Caf=E9</title></head>\r\n<body><p>na=EFve</p><img src=3D\"dot.png\"></body></html>"),
       picture, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = templates / "Archive.oztemplate";
    WriteFile(path, c.archive);
    ASSERT_TRUE(IsMhtFile(path.c_str()));
    TemplateConfiguration before;
    bool found = false;
    ASSERT_TRUE(before.LoadFromFile(path.c_str(), false, found));
    if (c.oldPrefix) {
      ASSERT_TRUE(found);
      EXPECT_EQ(before.description.Left(static_cast<int>(std::strlen(c.oldPrefix))), c.oldPrefix);
    }
    TemplateConfiguration written = before;
    written.description = before.description + " - kept \xC3\xBF";
    written.SetYVariables({"Yield"});
    ASSERT_TRUE(WriteTemplateConfiguration(written, false, path.c_str()));
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));

    const std::string after = ReadFile(path);
    EXPECT_EQ(after.substr(0, c.kept), c.archive.substr(0, c.kept));
    ASSERT_GE(after.size(), c.keptAtEnd.size());
    EXPECT_EQ(after.substr(after.size() - c.keptAtEnd.size()), c.keptAtEnd);
    TemplateConfiguration read;
    ASSERT_TRUE(read.LoadFromFile(path.c_str(), false, found));
    EXPECT_TRUE(found);
    EXPECT_EQ(read.description, written.description);
    EXPECT_TRUE(read.IsYVariable("yield"));
    // A second write replaces the comment it wrote.
    ASSERT_TRUE(WriteTemplateConfiguration(written, false, path.c_str()));
    const std::string twice = ReadFile(path);
    EXPECT_EQ(twice.substr(0, c.kept), c.archive.substr(0, c.kept));
    TemplateConfiguration again;
    ASSERT_TRUE(again.LoadFromFile(path.c_str(), false, found));
    EXPECT_EQ(again.description, written.description);
  }

  // The ISO-8859-1 parts keep their "ÿ" as the one byte 0xFF, never as the
  // two bytes of UTF-8.
  const auto path = templates / "Latin.oztemplate";
  WriteFile(path, latin1);
  TemplateConfiguration latin;
  bool found = false;
  ASSERT_TRUE(latin.LoadFromFile(path.c_str(), false, found));
  ASSERT_TRUE(WriteTemplateConfiguration(latin, false, path.c_str()));
  const std::string after = ReadFile(path);
  EXPECT_NE(after.find("overview \xFF"), std::string::npos);
  EXPECT_EQ(after.find("\xC3\xBF"), std::string::npos);
  EXPECT_NE(after.substr(0, 3), "\xEF\xBB\xBF");
  WriteFile(path, latinRoot + picture);
  ASSERT_TRUE(latin.LoadFromFile(path.c_str(), false, found));
  latin.description = "\xC3\xBF";
  ASSERT_TRUE(WriteTemplateConfiguration(latin, false, path.c_str()));
  const std::string quoted = ReadFile(path);
  EXPECT_NE(quoted.find("=FF"), std::string::npos);
  EXPECT_EQ(quoted.find("=C3=BF"), std::string::npos);
  EXPECT_NE(quoted.find("Caf=E9"), std::string::npos);
  TemplateConfiguration quotedBack;
  ASSERT_TRUE(quotedBack.LoadFromFile(path.c_str(), false, found));
  EXPECT_EQ(quotedBack.description, "\xC3\xBF");
  // A letter the page's charset cannot hold is refused, and the template
  // stays as it was.
  latin.description = "\xE2\x82\xAC";
  EXPECT_FALSE(WriteTemplateConfiguration(latin, false, path.c_str()));
  EXPECT_EQ(ReadFile(path), quoted);
}

// A page without a comment and without "<body" (a fragment) keeps the
// configuration written into it: it goes at the end of the page instead of
// being dropped while the write reports success.
TEST_F(TemplateFilesTest, APageWithoutBodyTakesTheConfigurationAtItsEnd) {
  const auto path = templates / "Fragment.oztemplate";
  WriteFile(path, "<html><head><title>T</title></head>\n<p>x</p></body></html>\n");
  ASSERT_TRUE(WriteTemplateConfiguration(SmallConfiguration(), false, path.c_str()));
  const std::string page = ReadFile(path);
  EXPECT_LT(page.find("</html>"), page.find("<!--NOCRYPT"));
  TemplateConfiguration read;
  bool found = false;
  ASSERT_TRUE(read.LoadFromFile(path.c_str(), false, found));
  EXPECT_TRUE(found);
  EXPECT_EQ(read.description, "Hardness");
}

TEST_F(TemplateFilesTest, WriteIntoReadOnlyFolderKeepsTheOldTemplate) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
  const auto folder = root / "readonly";
  const auto path = folder / "Old.oztemplate";
  WriteFile(path, "<html><head>\n<!--NOCRYPT<Configuration Version=\"1\"/>-->\n</head><body></body></html>\n");
  const std::string before = ReadFile(path);
  chmod(folder.c_str(), 0555);
  EXPECT_FALSE(WriteTemplateConfiguration(SmallConfiguration(), false, path.c_str()));
  chmod(folder.c_str(), 0755);
  EXPECT_EQ(ReadFile(path), before);
}

TEST_F(TemplateFilesTest, RewriteFailureKeepsTheOldTemplate) {
  // The temporary file's place is taken by a folder: the new page cannot be
  // written, and the template stays as it was.
  const auto path = templates / "Old.oztemplate";
  WriteFile(path, "<html><head>\n<!--NOCRYPT<Configuration Version=\"1\"/>-->\n</head><body></body></html>\n");
  std::filesystem::create_directories(path.string() + ".tmp");
  const std::string before = ReadFile(path);
  EXPECT_FALSE(WriteTemplateConfiguration(SmallConfiguration(), false, path.c_str()));
  EXPECT_EQ(ReadFile(path), before);
}

TEST_F(TemplateFilesTest, EmptySectionRemovesTheCommentAndSingleLineLayout) {
  const auto path = templates / "T.oztemplate";
  WriteFile(path, "<html><head>before<!--DO NOT EDIT THIS SECTION!<Configuration/>-->after\n</head><body></body></html>\n");
  ASSERT_TRUE(ReplaceTemplateConfigurationSection(path.c_str(), ""));
  EXPECT_EQ(ReadFile(path), "\xEF\xBB\xBF<html><head>beforeafter\r\n</head><body></body></html>\r\n");
  std::unique_ptr<XMLSection> generic(BuildGenericConfigurationSection(SmallConfiguration()));
  ASSERT_TRUE(WriteConfigurationSection(*generic, path.c_str(), false));
  const std::string page = ReadFile(path);
  const std::size_t marker = page.find("<!--NOCRYPT<Configuration");
  ASSERT_NE(marker, std::string::npos);
  EXPECT_EQ(page.find('\n', marker), page.find("-->", marker) + 3);
  TemplateConfiguration read;
  bool found = false;
  ASSERT_TRUE(read.LoadFromFile(path.c_str(), false, found));
  EXPECT_TRUE(found);
  EXPECT_TRUE(read.generic);
  EXPECT_TRUE(read.GetYVariables().empty());
}

TEST_F(TemplateFilesTest, BuiltInTemplatesCarryTheirConfiguration) {
  const struct {
    int id;
    const char* name;
    bool useOPLS;
  } cases[] = {{145, "OPLS", true}, {146, "OPLS-DA", true}, {147, "PCA", false}, {148, "PLS", true},
               {150, "PLS-DA", true}, {149, "Batch PLS", false}};
  for (const auto& c : cases) {
    TemplateConfiguration t;
    t.LoadBuiltIn(c.id, false);
    EXPECT_EQ(t.name, c.name) << c.id;
    EXPECT_EQ(t.useOPLS, c.useOPLS) << c.id;
    EXPECT_FALSE(t.pageText.empty()) << c.id;
  }
}

// A site's customization package replaces a built-in page: its own
// configuration comment is read, the objective's name stays, and ids the
// package does not replace keep the program's page.
TEST_F(TemplateFilesTest, ACustomizedBuiltInPageReplacesTheProgramsOwn) {
  const std::string sitePage =
      "<html><head>\r\n<!--NOCRYPT\r\n<Configuration><ProjectSettings UseOPLS=\"1\"/></Configuration>\r\n-->\r\n"
      "</head><body>site PCA</body></html>";
  BuiltInTemplatePageSource previous = GetBuiltInTemplatePageSource();
  GetBuiltInTemplatePageSource() = [&sitePage](int id) { return id == 147 ? sitePage : std::string(); };
  TemplateConfiguration pca, pls;
  pca.LoadBuiltIn(147, false);
  pls.LoadBuiltIn(148, false);
  GetBuiltInTemplatePageSource() = previous;
  EXPECT_EQ(pca.name, "PCA");
  EXPECT_TRUE(pca.useOPLS) << "the site page's configuration";
  EXPECT_NE(pca.pageText.find(L"site PCA"), std::wstring::npos);
  EXPECT_EQ(pls.name, "PLS");
  EXPECT_TRUE(pls.useOPLS);
  EXPECT_EQ(pls.pageText.find(L"site PCA"), std::wstring::npos) << "the program's own PLS page";
}

TEST_F(TemplateFilesTest, MissingShortAndBinaryFilesAreNotTemplates) {
  TemplateConfiguration c;
  bool found = true;
  EXPECT_FALSE(c.LoadFromFile((templates / "none.oztemplate").c_str(), false, found));
  EXPECT_FALSE(found);
  WriteFile(templates / "short.oztemplate", "x");
  EXPECT_FALSE(c.LoadFromFile((templates / "short.oztemplate").c_str(), false, found));
  WriteFile(templates / "binary.oztemplate", std::string("ab\0cd", 5));
  EXPECT_FALSE(c.LoadFromFile((templates / "binary.oztemplate").c_str(), false, found));
  WriteFile(templates / "broken.oztemplate", "<!--NOCRYPT<Configuration><Open>-->");
  EXPECT_TRUE(c.LoadFromFile((templates / "broken.oztemplate").c_str(), false, found));
  EXPECT_FALSE(found);
}

TEST_F(TemplateFilesTest, TemplateBesideAPackageBelongsToItsApplication) {
  const auto path = templates / "Tablets" / "Hard_pls_.oztemplate";
  WriteFile(path, "<html><body></body></html>");
  TemplateConfiguration c;
  bool found = false;
  ASSERT_TRUE(c.LoadFromFile(path.c_str(), false, found));
  EXPECT_EQ(c.application, "");
  WriteFile(templates / "Tablets.ozapplication", "zip");
  ASSERT_TRUE(c.LoadFromFile(path.c_str(), false, found));
  EXPECT_EQ(c.application, "Tablets");
  EXPECT_EQ(ResolveConfigurationPath(c), path.c_str());
  c.path.Empty();
  EXPECT_EQ(ResolveConfigurationPath(c), path.c_str());
}

}  // namespace
