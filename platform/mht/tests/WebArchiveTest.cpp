#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/html/HtmlDocument.h"
#include "platform/html/LibxmlHtmlDocument.h"
#include "platform/mht/WebArchive.h"
#include "utilities/tests/FileTestSupport.h"

namespace {

namespace fs = std::filesystem;

// The build supplies OZ_TEST_DATA_DIR as a string literal. The tests expect red.png, blue.png and
// style.css at fixed places below this page folder, and the Python scripts in a "reference" folder
// beside the data.
const std::string kPageFolder = std::string(OZ_TEST_DATA_DIR) + "/page";
const std::string kReferenceFolder = std::string(OZ_TEST_DATA_DIR) + "/../reference";

// Owns one new folder for as long as the object lives. Do not copy it: the first copy destroyed
// would remove the folder while the other still names it.
struct MhtTempFolder {
  fs::path path;
  MhtTempFolder() {
    // mkdtemp writes the name it chose over the six X's, so this has to be a writable array and
    // not a pointer to a literal.
    char name[] = "/tmp/ozmhtXXXXXX";
    path = ::mkdtemp(name);
  }
  ~MhtTempFolder() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

void WriteText(const fs::path& path, const std::string& text) {
  // Binary mode keeps the line breaks as given. The stream closes when the function returns, so
  // the file is complete before another process reads it.
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Every file below root, as paths relative to it.
std::set<std::string> FilesBelow(const fs::path& root) {
  // A set makes the comparison independent of the order in which the folder is walked. Folders are
  // left out, so an empty one does not show in the result.
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (!entry.is_directory()) files.insert(fs::relative(entry.path(), root).string());
  return files;
}

// Inside single quotes the shell takes everything literally except the quote itself, which is
// written by closing, escaping and reopening: it's becomes 'it'\''s'. Paths with spaces, such as
// "my report_files", stay one argument.
std::string ShellQuoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// An ASSERT cannot be used in a function that returns a value, so a page that fails to parse is
// reported here and returned as null. Callers stop on that with their own ASSERT_TRUE.
std::unique_ptr<HtmlDocument> ReadPage(const fs::path& path) {
  std::string error;
  auto page = ParseHtmlDocument(filetest::ReadAll(path.string()), &error);
  EXPECT_TRUE(page) << error;
  return page;
}

// Gives the first element whose id matches exactly, case included, or null. Attribute accepts that
// null, so the two calls can be nested.
HtmlElementPtr ElementById(HtmlDocument& page, const std::wstring& id) {
  const auto all = page.All();
  for (long i = 0; i < all->Length(); ++i) {
    std::wstring value;
    if (all->Item(i)->GetAttribute(L"id", value) && value == id) return all->Item(i);
  }
  return nullptr;
}

std::string Attribute(const HtmlElementPtr& element, const std::wstring& name) {
  std::wstring value;
  if (!element || !element->GetAttribute(name, value)) return "<none>";
  return HtmlUtf8FromWide(value);
}

std::string FirstStylesheetHref(HtmlDocument& page) {
  const auto links = page.All()->Tags(L"LINK");
  return links->Length() ? Attribute(links->Item(0), L"href") : "<none>";
}

// Turns a reference from a page into a file name: "bild%20%C3%B6" gives "bild ", then the bytes C3
// and B6, which are one UTF-8 letter. The escapes must hold hex digits, since std::stoi throws
// when it finds none.
std::string PercentDecoded(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Two characters must follow the percent sign; in a shorter tail such as "%4" it is copied as
    // it stands.
    if (s[i] == '%' && i + 2 < s.size()) {
      out += char(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// An archive made by hand, so that the reader meets what other writers
// (and hostile ones) put in archives.
std::string Archive(const std::vector<std::string>& parts, const std::string& rootType = "text/html") {
  // Each part brings its own headers, blank line and body. No "start" parameter is written, so the
  // first part is the root. rootType only fills the "type" parameter and does not change the part
  // itself.
  std::string text = "MIME-Version: 1.0\r\nContent-Type: multipart/related; boundary=\"BB\"; type=\"" + rootType +
                     "\"\r\n\r\n";
  for (const std::string& part : parts) text += "--BB\r\n" + part + "\r\n";
  return text + "--BB--\r\n";
}

std::string HtmlPart(const std::string& body, const std::string& headers = "") {
  // Extra headers must each end with a line break, because the break that follows them forms the
  // blank line before the body.
  return "Content-Type: text/html; charset=utf-8\r\n" + headers + "\r\n<html><body>" + body + "</body></html>";
}

std::string Base64Part(const std::string& location, const std::string& base64, const std::string& more = "") {
  // An empty location leaves the Content-Location header out altogether, for parts that are to be
  // found by another header passed in more.
  return "Content-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n" +
         (location.empty() ? std::string() : "Content-Location: " + location + "\r\n") + more + "\r\n" + base64;
}

// "aGVsbG8=" is "hello".
const char* const kHello = "aGVsbG8=";

TEST(WebArchiveTest, APageBecomesOneArchiveWithItsPicturesAndStyleSheet) {
  MhtTempFolder temp;
  std::string archive, error;
  ASSERT_TRUE(HtmlToMht(filetest::ReadAll(kPageFolder + "/page.htm"), kPageFolder, archive, &error)) << error;
  // rfind with position 0 can match only at the start of the text, so this tests the very first
  // line.
  EXPECT_EQ(archive.rfind("MIME-Version: 1.0\r\n", 0), 0u);
  // Only local files that exist are embedded: no web address, no missing picture.
  EXPECT_EQ(archive.find("example.invalid/none.png\r\n"), std::string::npos);
  // The line break in the search text aims at a header line ending in this name, as a
  // Content-Location would. The name alone may still occur, since the page keeps its reference.
  EXPECT_EQ(archive.find("missing.png\r\n"), std::string::npos);
  const fs::path file = temp.path / "report.mht";
  WriteText(file, archive);
  // Python's own email package is the independent reader.
  const std::string command = "python3 " + ShellQuoted(kReferenceFolder + "/check_archive.py") + " " +
                              ShellQuoted(file.string()) + " " + ShellQuoted(kPageFolder + "/my report_files/red.png") +
                              " " + ShellQuoted(kPageFolder + "/pictures/blue.png") + " " +
                              ShellQuoted(kPageFolder + "/style.css") + " > /dev/null";
  // Only standard output is discarded, so what the script writes to standard error still reaches
  // the test log.
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

TEST(WebArchiveTest, AnUnpackedPageRefersToItsUnpackedFiles) {
  MhtTempFolder temp;
  const fs::path archive = temp.path / "report.mht";
  std::string error;
  ASSERT_TRUE(SaveHtmlAsMhtFile(filetest::ReadAll(kPageFolder + "/page.htm"), kPageFolder, archive.string(), &error))
      << error;
  const fs::path out = temp.path / "out";
  // Unpacking makes the parts folder itself but expects the target folder to exist.
  fs::create_directory(out);
  ASSERT_TRUE(UnpackMhtFile(archive.string(), out.string(), "my report.htm", "my report_files", &error)) << error;
  // Parts lose their original folders: blue.png came from "pictures" and now lies beside red.png.
  // The missing and the web picture leave no file.
  EXPECT_EQ(FilesBelow(out), (std::set<std::string>{"my report.htm", "my report_files/red.png",
                                                    "my report_files/blue.png", "my report_files/style.css"}));
#ifdef OZ_XMLLINT
  const std::string lint = std::string(OZ_XMLLINT) + " --html --noout " + ShellQuoted((out / "my report.htm").string());
  EXPECT_EQ(std::system(lint.c_str()), 0);
#endif
  auto page = ReadPage(out / "my report.htm");
  ASSERT_TRUE(page);
  // The bytes C3 A9 are an accented e in UTF-8. Finding them shows that the page's text kept its
  // letters on the way through the archive and back.
  EXPECT_NE(HtmlUtf8FromWide(page->Body()->InnerText()).find("Observation t[1] \xc3\xa9t\xc3\xa9"), std::string::npos);
  struct Case {
    std::wstring id;
    std::string src, source;
  } cases[] = {{L"red", "my%20report_files/red.png", "my report_files/red.png"},
               {L"blue", "my%20report_files/blue.png", "pictures/blue.png"}};
  for (const Case& c : cases) {
    const std::string src = Attribute(ElementById(*page, c.id), L"src");
    EXPECT_EQ(src, c.src);
    // The reference is percent-escaped and the file name on disk is not, so it is decoded before
    // the file is opened. Comparing bytes with the source picture shows that the base64 round trip
    // lost nothing and that the two pictures were not swapped.
    EXPECT_EQ(filetest::ReadAll((out / PercentDecoded(src)).string()), filetest::ReadAll(kPageFolder + "/" + c.source));
  }
  EXPECT_EQ(FirstStylesheetHref(*page), "my%20report_files/style.css");
  // What was not embedded keeps its address.
  EXPECT_EQ(Attribute(ElementById(*page, L"web"), L"src"), "http://example.invalid/none.png");
  EXPECT_EQ(Attribute(ElementById(*page, L"missing"), L"src"), "pictures/missing.png");
}

TEST(WebArchiveTest, AnArchiveABrowserWroteUnpacksToTheSamePage) {
  // Chromium's own snapshot of data/page/page.htm (reference/chromium_snapshot.mjs).
  MhtTempFolder temp;
  std::string error;
  ASSERT_TRUE(UnpackMhtFile(std::string(OZ_TEST_DATA_DIR) + "/chromium_snapshot.mht", temp.path.string(), "page.htm",
                            "page_files", &error))
      << error;
  auto page = ReadPage(temp.path / "page.htm");
  ASSERT_TRUE(page);
  const std::string text = HtmlUtf8FromWide(page->Body()->InnerText());
  EXPECT_NE(text.find("Scores of M1"), std::string::npos);
  EXPECT_NE(text.find("Observation t[1] \xc3\xa9t\xc3\xa9"), std::string::npos);
  // The first pair fixes the element type of the list; the braces after it are converted to that
  // type.
  for (const auto& [id, source] : {std::pair{L"red", "my report_files/red.png"}, {L"blue", "pictures/blue.png"}}) {
    const std::string src = Attribute(ElementById(*page, id), L"src");
    // Only the folder is checked, not the file name; the byte comparison below decides whether the
    // reference leads to the right picture.
    EXPECT_EQ(src.rfind("page_files/", 0), 0u) << src;
    EXPECT_EQ(filetest::ReadAll((temp.path / PercentDecoded(src)).string()),
              filetest::ReadAll(kPageFolder + "/" + source));
  }
}

// Names with a space and a letter beyond ASCII, as users name pictures.
const char* const kPlainName = "bild 1.png";
const char* const kUmlautName = "bild \xc3\xb6 1.png";

TEST(WebArchiveTest, PicturesNamedWithSpacesAndLettersAreFoundByTheirReferences) {
  MhtTempFolder temp;
  const fs::path page = temp.path / "page";
  fs::create_directory(page);
  fs::copy_file(kPageFolder + "/my report_files/red.png", page / kPlainName);
  // The two names get different pictures, so a reference resolved to the wrong one shows up as
  // different bytes.
  fs::copy_file(kPageFolder + "/pictures/blue.png", page / kUmlautName);
  // Raw names as a page may hold them, and the second once more escaped.
  const std::string html = std::string("<html><body><img id=\"plain\" src=\"") + kPlainName +
                           "\"><img id=\"umlaut\" src=\"" + kUmlautName +
                           "\"><img id=\"escaped\" src=\"bild%20%C3%B6%201.png\"></body></html>";
  std::string archive, error;
  ASSERT_TRUE(HtmlToMht(html, page.string(), archive, &error)) << error;
  const fs::path file = temp.path / "report.mht";
  WriteText(file, archive);
  // A browser finds a picture by the reference resolved against the root's
  // location, byte for byte: Python's email package looks them up so.
  const std::string command = "python3 " + ShellQuoted(kReferenceFolder + "/check_references.py") + " " +
                              ShellQuoted(file.string()) + " " + ShellQuoted("plain=" + (page / kPlainName).string()) +
                              " " + ShellQuoted("umlaut=" + (page / kUmlautName).string()) + " " +
                              ShellQuoted("escaped=" + (page / kUmlautName).string()) + " > /dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;

  // Unpacked, the page's references open the pictures, which keep their names.
  const fs::path out = temp.path / "out";
  fs::create_directory(out);
  ASSERT_TRUE(UnpackMhtText(archive, out.string(), "report.htm", "report_files", &error)) << error;
  // Three references give two files, because the raw and the escaped spelling of the second name
  // mean the same picture.
  EXPECT_EQ(FilesBelow(out), (std::set<std::string>{"report.htm", std::string("report_files/") + kPlainName,
                                                    std::string("report_files/") + kUmlautName}));
  auto unpacked = ReadPage(out / "report.htm");
  ASSERT_TRUE(unpacked);
  for (const auto& [id, name] : {std::pair{L"plain", kPlainName}, {L"umlaut", kUmlautName}, {L"escaped", kUmlautName}}) {
    const std::string src = Attribute(ElementById(*unpacked, id), L"src");
    SCOPED_TRACE(src);
    EXPECT_EQ(filetest::ReadAll((out / PercentDecoded(src)).string()), filetest::ReadAll((page / name).string()));
  }
}

TEST(WebArchiveTest, AnArchiveOfPythonsEmailPackageWithUnescapedNamesUnpacks) {
  // reference/make_email_archive.py: raw names in the page and in the
  // parts' locations, the second as an encoded word of the header.
  MhtTempFolder temp;
  std::string error;
  ASSERT_TRUE(UnpackMhtFile(std::string(OZ_TEST_DATA_DIR) + "/email_unescaped.mht", temp.path.string(), "page.htm",
                            "page_files", &error))
      << error;
  EXPECT_EQ(FilesBelow(temp.path), (std::set<std::string>{"page.htm", std::string("page_files/") + kPlainName,
                                                          std::string("page_files/") + kUmlautName}));
  auto page = ReadPage(temp.path / "page.htm");
  ASSERT_TRUE(page);
  std::set<std::string> pictures;
  for (const auto& [id, name] : {std::pair{L"plain", kPlainName}, {L"umlaut", kUmlautName}}) {
    const std::string src = Attribute(ElementById(*page, id), L"src");
    // The decoded reference must equal the file's path byte for byte, whichever characters the
    // writer chose to escape.
    EXPECT_EQ(PercentDecoded(src), std::string("page_files/") + name);
    const std::string bytes = filetest::ReadAll((temp.path / PercentDecoded(src)).string());
    // These are the first six bytes of the PNG signature; they would differ if the transfer
    // encoding had not been undone.
    EXPECT_EQ(bytes.rfind("\x89PNG\r\n", 0), 0u) << src;
    pictures.insert(bytes);
  }
  // The set drops equal contents, so two entries prove that the names lead to two different
  // pictures.
  EXPECT_EQ(pictures.size(), 2u);
}

TEST(WebArchiveTest, PartsAreFoundByLocationRelativeToTheRootAndByContentId) {
  MhtTempFolder temp;
  const std::string archive = Archive({
      HtmlPart("<img id=\"a\" src=\"img/a.png\"><img id=\"b\" src=\"cid:pic@x\"><img id=\"c\" src=\"other.png\">",
               "Content-Location: http://host.invalid/dir/page.htm\r\n"),
      Base64Part("http://host.invalid/dir/img/a.png", kHello),
      Base64Part("", kHello, "Content-ID: <pic@x>\r\n"),
      Base64Part("unreferenced.png", kHello),
  });
  std::string error;
  ASSERT_TRUE(UnpackMhtText(archive, temp.path.string(), "p.htm", "p_files", &error)) << error;
  // The unreferenced part is written too. A part without a location takes its file name from the
  // Content-ID, where "@" is dropped: "pic@x" becomes "picx".
  EXPECT_EQ(FilesBelow(temp.path),
            (std::set<std::string>{"p.htm", "p_files/a.png", "p_files/picx", "p_files/unreferenced.png"}));
  EXPECT_EQ(filetest::ReadAll((temp.path / "p_files/a.png").string()), "hello");
  auto page = ReadPage(temp.path / "p.htm");
  ASSERT_TRUE(page);
  EXPECT_EQ(Attribute(ElementById(*page, L"a"), L"src"), "p_files/a.png");
  EXPECT_EQ(Attribute(ElementById(*page, L"b"), L"src"), "p_files/picx");
  // A reference without a matching part stays as the page had it.
  EXPECT_EQ(Attribute(ElementById(*page, L"c"), L"src"), "other.png");
}

TEST(WebArchiveTest, PartNamesFromOtherPeopleStayInsideThePartsFolder) {
  // Each case gives part locations and the names expected on disk. A name reduced to nothing, such
  // as "....", becomes "part". Repeated names are numbered and compared without regard to case, so
  // "PIC.png" after two "pic.png" becomes "PIC_3.png" and cannot overwrite one on a file system
  // that ignores case.
  struct Case {
    const char* name;
    std::vector<std::string> locations;
    std::set<std::string> files;  // below the parts folder
  } cases[] = {
      {"parent folders", {"../../escape.png"}, {"escape.png"}},
      {"absolute path", {"/etc/x"}, {"x"}},
      {"file address", {"file:///etc/passwd"}, {"passwd"}},
      {"Windows path", {"C:\\x"}, {"x"}},
      {"only dots", {"...."}, {"part"}},
      {"dot and dot-dot", {".", ".."}, {"part", "part_2"}},
      {"odd characters", {"a b$`;|&<>*.png"}, {"a b.png"}},
      {"letters of any script, spaces kept inside", {"%20bild%20%C3%B6%201.png%20"}, {"bild \xc3\xb6 1.png"}},
      {"a header in Latin-1 is read as such", {"bild \xf6.png"}, {"bild \xc3\xb6.png"}},
      {"letters only", {"\xe2\x80\xae\xe2\x9c\x93.png"}, {".png"}},
      {"same name twice", {"a/pic.png", "b/pic.png", "PIC.png"}, {"pic.png", "pic_2.png", "PIC_3.png"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MhtTempFolder temp;
    // The target lies three folders down, so that a name like "../../escape.png", if it were
    // followed, would still land inside the temporary folder, where the listing can see it.
    const fs::path out = temp.path / "a" / "b" / "out";
    fs::create_directories(out);
    std::vector<std::string> parts = {HtmlPart("<p>x</p>")};
    for (const std::string& location : c.locations) parts.push_back(Base64Part(location, kHello));
    std::string error;
    ASSERT_TRUE(UnpackMhtText(Archive(parts), out.string(), "page.htm", "parts", &error)) << error;
    std::set<std::string> expected = {"a/b/out/page.htm"};
    for (const std::string& file : c.files) expected.insert("a/b/out/parts/" + file);
    // The listing starts at the temporary folder and not at the target, which is what would reveal
    // a file written above the target.
    EXPECT_EQ(FilesBelow(temp.path), expected);
  }
}

TEST(WebArchiveTest, ArchivesBeyondTheBoundsOrWithoutAPageWriteNothing) {
  std::vector<std::string> manyParts = {HtmlPart("<p>x</p>")};
  // About a megabyte of text in all, far below the default size bound, so the bound that this
  // archive meets is the one of 4096 parts.
  for (int i = 0; i < 10000; ++i) manyParts.push_back(Base64Part("p" + std::to_string(i) + ".png", kHello));
  std::string deep = HtmlPart("<p>x</p>");
  // Wraps the page from the inside out, N0 innermost and N49 outermost. The boundaries all differ,
  // so the delimiters of one level do not end another. The default allows 8 levels.
  for (int i = 0; i < 50; ++i)
    deep = "Content-Type: multipart/related; boundary=\"N" + std::to_string(i) + "\"\r\n\r\n--N" + std::to_string(i) +
           "\r\n" + deep + "\r\n--N" + std::to_string(i) + "--\r\n";
  MhtLimits small;
  // Only the size bound is lowered; the other limits keep their defaults. The page body alone has
  // 200 characters.
  small.maxBytes = 100;
  struct Case {
    const char* name;
    std::string archive;
    MhtLimits limits;
  } cases[] = {
      {"10,000 parts", Archive(manyParts), MhtLimits()},
      {"nested 50 deep", "MIME-Version: 1.0\r\n" + deep, MhtLimits()},
      {"larger than the size bound", Archive({HtmlPart(std::string(200, 'x'))}), small},
      {"root is not HTML", Archive({Base64Part("a.png", kHello), HtmlPart("<p>x</p>")}, "image/png"), MhtLimits()},
      {"no parts", "MIME-Version: 1.0\r\nContent-Type: multipart/related; boundary=\"BB\"\r\n\r\n--BB--\r\n",
       MhtLimits()},
      {"not an archive", "", MhtLimits()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MhtTempFolder temp;
    std::string error;
    EXPECT_FALSE(UnpackMhtText(c.archive, temp.path.string(), "page.htm", "parts", &error, c.limits));
    // A refusal has to come with a message, not just with false.
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(FilesBelow(temp.path).empty());
    // The file listing does not show empty folders, so a parts folder made too early needs a check
    // of its own.
    EXPECT_FALSE(fs::exists(temp.path / "parts"));
  }
}

TEST(WebArchiveTest, ATruncatedBodyIsUnpackedAsFarAsItGoes) {
  MhtTempFolder temp;
  std::string archive = Archive({HtmlPart("<img src=\"a.png\">"), Base64Part("a.png", "aGVsbG8gd29y")});
  // The whole body encodes "hello wor". Eight characters are two complete base64 groups, "aGVs"
  // and "bG8g", which decode to "hello " with the space.
  archive = archive.substr(0, archive.find("aGVsbG8gd29y") + 8);  // cut inside the body, no closing boundary
  std::string error;
  EXPECT_TRUE(UnpackMhtText(archive, temp.path.string(), "page.htm", "parts", &error)) << error;
  EXPECT_EQ(FilesBelow(temp.path), (std::set<std::string>{"page.htm", "parts/a.png"}));
  EXPECT_EQ(filetest::ReadAll((temp.path / "parts/a.png").string()).rfind("hello", 0), 0u);
}

TEST(WebArchiveTest, AFailedSaveLeavesTheEarlierArchiveAsItWas) {
  MhtTempFolder temp;
  const fs::path target = temp.path / "report.mht";
  WriteText(target, "the earlier archive");
  // A page the HTML layer refuses (deeper than its parser keeps).
  std::string deep;
  // The elements are left open, so each one nests inside the one before, 300 levels deep.
  for (int i = 0; i < 300; ++i) deep += "<div>";
  std::string error;
  EXPECT_FALSE(SaveHtmlAsMhtFile("<html><body>" + deep + "</body></html>", kPageFolder, target.string(), &error));
  EXPECT_EQ(filetest::ReadAll(target.string()), "the earlier archive");
  // A write that fails half way (a file-size limit, which holds for root too).
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The limit and the signal setting apply to a whole process, so they are set in a child and the
  // test run keeps its own. By default SIGXFSZ would end the child; with the signal ignored, a
  // write beyond the limit returns an error that the save can report.
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // Both the soft and the hard limit are 256 bytes, less than the archive of this page with its
    // pictures needs.
    const rlimit limit{256, 256};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // The child answers through its exit status, 0 meaning that the save failed as expected. It
    // leaves by _exit, so that exit handlers and buffered output inherited from the parent do not
    // run a second time.
    const bool saved = SaveHtmlAsMhtFile(filetest::ReadAll(kPageFolder + "/page.htm"), kPageFolder, target.string());
    ::_exit(saved ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // WIFEXITED tells a normal end from a death by signal, so a crash in the child is not taken for
  // an orderly failure.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(filetest::ReadAll(target.string()), "the earlier archive");
  // The target is the only file left, so the failed write did not leave its temporary file behind.
  EXPECT_EQ(FilesBelow(temp.path), (std::set<std::string>{"report.mht"}));
  // An archive cannot be unpacked into a folder that is not there.
  EXPECT_FALSE(UnpackMhtFile(target.string(), (temp.path / "absent").string(), "p.htm", "p_files", &error));
}

}  // namespace
