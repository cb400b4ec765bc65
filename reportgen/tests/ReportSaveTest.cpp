/*
 * Saves reports and templates to real files in a temporary folder and reads them back to check the
 * page, the pictures beside it and the messages. The fixture points the environment and the
 * UserComm into the test, a model helper answers the placeholders, and the saved bytes are parsed
 * again rather than trusting the document in memory. Failures come in two forms that callers must
 * tell apart: SaveReport throws when the source cannot be loaded or filled, but returns false with
 * a message when the page cannot be written, while UpdateTemplate turns the first two into a
 * message and an empty result. The last tests need no fixture and check the address, path and
 * style sheet functions from tables of inputs and results.
 */
#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "platform/html/HtmlAddress.h"
#include "platform/html/HtmlDocument.h"
#include "platform/html/LibxmlHtmlDocument.h"
#include "reportgen/ConditionalCalculator.h"
#include "reportgen/GenerateReportHelper.h"
#include "reportgen/GenerateReportUtilities.h"
#include "reportgen/HtmlHelpers.h"
#include "reportgen/PlaceholderUtilities.h"
#include "reportgen/ReportPaths.h"
#include "reportgen/tests/ReportTestSupport.h"
#include "streams/compound/SaveTemporary.h"
#include "utilities/Exception.h"
#include "utilities/usercomm/ScriptedUserComm.h"

namespace {

namespace fs = std::filesystem;
using reporttest::ReadBytes;
using reporttest::TempFolder;
using reporttest::WriteBytes;

const std::string kTemplate = std::string(OZ_TEST_DATA_DIR) + "/report_template.htm";
const std::string kSubTemplate = std::string(OZ_TEST_DATA_DIR) + "/sub_template.htm";

// A host with a conditional section, a sub-template and a plot that it
// writes as a picture into the report's files folder.
class ModelReportHelper : public GenerateReportHelper {
public:
  // Answers by the item's type first, then by its id; whatever is not named here falls through to
  // the base class, so the ordinary placeholders are still filled by the real code.
  CString OnUpdatePlaceholder(const PlaceholderItem& item) override {
    if (item.GetType() == Conditional) {
      ConditionalCalculator calculator;
      // A condition that cannot be parsed gives empty text, the same as one that is false.
      if (!calculator.Convert_From_Infix_To_Postfix(item.GetData().GetString())) return CString();
      // The calculator knows only names, so each NumComp term gets its value between the
      // conversion and Evaluate. With 2 here, a condition such as NumComp > 1 keeps the section's
      // contents.
      for (PolishGroup& term : calculator.postfix)
        if (term.type == stTerm && term.text == "NumComp") term.value = 2;
      return calculator.Evaluate() ? item.GetContents() : CString();
    }
    // Only what stands inside the sub-template's body is inserted, as a whole page cannot be
    // nested in another one.
    if (item.GetPlaceholderID() == "SUB")
      return utils::html::GetBodyTagContents(ReadBytes(kSubTemplate).c_str());
    if (item.GetPlaceholderID() == "ScorePlot") {
      // The picture is named by its full path in the page; the save has to turn this into an
      // address relative to the report, which the first test checks.
      const std::string picture = std::string(GetFilesDir().GetString()) + "/plot.png";
      WriteBytes(picture, reporttest::FromHex("89504e470d0a1a0a"));
      return CString(("<img id=\"plot\" src=\"" + picture + "\">").c_str());
    }
    return GenerateReportHelper::OnUpdatePlaceholder(item);
  }
};

// Gives each test its own folder, environment and message recorder. The temporary folder is
// declared first among the members and so is destroyed last, after everything that might still
// refer to it.
class ReportSaveTest : public ::testing::Test {
protected:
  void SetUp() override {
    unsetenv("DISPLAY");
    setenv("XDG_DATA_HOME", (temp / "data").c_str(), 1);
    setenv("TMPDIR", temp.path.c_str(), 1);
    // The records of the saves' work files, gone with the test's folder.
    if (const char* state = std::getenv("XDG_STATE_HOME")) previousState = state;
    setenv("XDG_STATE_HOME", (temp / "state").c_str(), 1);
    // The global UserComm points at a member of the fixture from here on, so TearDown must put the
    // previous one back before the fixture is destroyed.
    previous = UserComm::SetUserComm(&comm);
  }
  void TearDown() override {
    UserComm::SetUserComm(previous);
    // An empty previousState stands for a variable that was not set, so it is removed rather than
    // set to an empty text.
    if (previousState.empty())
      unsetenv("XDG_STATE_HOME");
    else
      setenv("XDG_STATE_HOME", previousState.c_str(), 1);
  }

  // A failed parse is recorded with its error but does not end the test: the result is then null,
  // and callers check it before they use the page.
  std::unique_ptr<HtmlDocument> Read(const std::string& path) {
    std::string error;
    auto page = ParseHtmlDocument(ReadBytes(path), &error);
    EXPECT_TRUE(page) << error;
    return page;
  }
  // Each class attribute is taken whole, without splitting it at blanks: class="a b" gives the one
  // entry "a b", so count() finds only elements whose attribute is exactly the name asked for.
  std::set<std::string> ClassesOf(HtmlDocument& page) {
    std::set<std::string> classes;
    const auto all = page.All();
    for (long i = 0; i < all->Length(); ++i) {
      std::wstring c;
      if (all->Item(i)->GetAttribute(L"class", c)) classes.insert(HtmlUtf8FromWide(c));
    }
    return classes;
  }

  TempFolder temp;
  ScriptedUserComm comm;
  UserComm* previous = nullptr;
  std::string previousState;
};

// The blank in the report's name is deliberate: it carries over into the files folder's name and
// must be escaped in the picture's address.
TEST_F(ReportSaveTest, AReportIsFilledAndSavedWithItsPictureBesideIt) {
  ModelReportHelper helper;
  const std::string path = temp / "my report.html";
  ASSERT_TRUE(GenerateReportUtilities::SaveReport(kTemplate.c_str(), &helper, path.c_str()));
  const std::string bytes = ReadBytes(path);
  // The page starts with the UTF-8 byte order mark.
  EXPECT_EQ(bytes.substr(0, 3), "\xef\xbb\xbf");
#ifdef OZ_XMLLINT
  EXPECT_EQ(std::system((std::string(OZ_XMLLINT) + " --html --noout '" + path + "'").c_str()), 0);
#endif
  auto page = Read(path);
  ASSERT_TRUE(page);
  // Filled placeholders carry another class, so a single OvPlaceholder left over means that one
  // was not filled.
  EXPECT_EQ(ClassesOf(*page).count("OvPlaceholder"), 0u);
  char year[8];
  const std::time_t now = std::time(nullptr);
  std::strftime(year, sizeof year, "%Y", std::localtime(&now));
  const std::string text = HtmlUtf8FromWide(page->Body()->InnerText());
  EXPECT_NE(text.find(std::string("Year: ") + year), std::string::npos) << text;
  // Both sections depend on conditions: with NumComp at 2 the first one is kept, and the other's
  // contents must be gone from the page.
  EXPECT_NE(text.find("More than one component."), std::string::npos);
  EXPECT_EQ(text.find("Hidden section."), std::string::npos);
  EXPECT_NE(text.find("From the sub-template: "), std::string::npos);
  EXPECT_NE(text.find("Edit this report as you like"), std::string::npos);
  const auto images = page->Images();
  ASSERT_EQ(images->Length(), 1);
  std::wstring src;
  images->Item(0)->GetAttribute(L"src", src);
  // The folder is the report's name without its extension plus "_files", and the address is
  // relative, so that report and folder can be moved together.
  EXPECT_EQ(src, L"my%20report_files/plot.png");
  EXPECT_TRUE(fs::exists(temp / "my report_files/plot.png"));
  EXPECT_EQ(comm.GetEntries().size(), 0u);

  // The same report through the template path gives the same document.
  ASSERT_TRUE(GenerateReportUtilities::UpdateAndSaveTemplateAs(kTemplate.c_str(), &helper, path.c_str()));
  // Byte for byte equality also shows that saving over an existing report and its files folder
  // changes nothing, such as giving the picture a second name.
  EXPECT_EQ(ReadBytes(path), bytes);
}

// A page the disk refuses (here a bound on file sizes below the page's
// size): the message names the report, not the work file it is written to
// beside it, and gives the system's reason; the earlier report stays.
TEST_F(ReportSaveTest, APageThatCannotBeWrittenSaysWhyAndNamesTheReport) {
  // 6000 letters make the page well over the 2048 bytes allowed below, while the source itself is
  // written before the limit applies.
  const std::string source = temp / "long.htm";
  std::ofstream(source) << "<html><body><p>" << std::string(6000, 'x') << "</p></body></html>";
  const std::string path = temp / "kept.html";
  std::ofstream(path) << "earlier";
  ModelReportHelper helper;
  rlimit before {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  // By default SIGXFSZ ends the process at the first write over the limit. Ignored, it lets that
  // write fail with EFBIG, the reason the message is expected to give.
  const auto previousSignal = ::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered; the copied hard limit stays, so that the process may raise the
  // soft one again without privileges.
  rlimit limited = before;
  limited.rlim_cur = 2048;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  // The result is kept and checked only after the limit and the signal are restored, so that a
  // failing check cannot leave them in force for later tests or cut off the test's own output.
  const bool saved = GenerateReportUtilities::SaveReport(source.c_str(), &helper, path.c_str());
  ::setrlimit(RLIMIT_FSIZE, &before);
  ::signal(SIGXFSZ, previousSignal);
  EXPECT_FALSE(saved);
  ASSERT_EQ(comm.GetEntries().size(), 1u);
  const std::string text = comm.GetEntries()[0].text.GetString();
  EXPECT_EQ(text, "The report " + path + " could not be written: " + std::strerror(EFBIG) + ".");
  EXPECT_EQ(ReportPaths::LastReportMessage(), CString(text.c_str()));
  EXPECT_EQ(ReadBytes(path), "earlier");
}

// A page whose sub-template includes itself cannot be filled completely: no
// page filled in part is written as the report; the earlier one stays, and
// nothing is left beside it. The page shown instead (UpdateTemplate) is
// none either, with one message.
TEST_F(ReportSaveTest, APageThatCannotBeFilledCompletelyIsNotWritten) {
  // Every answer for SUB brings a new unfilled SUB placeholder with it, so filling would go on
  // without end and the update has to give up.
  struct SelfHelper : ModelReportHelper {
    CString OnUpdatePlaceholder(const PlaceholderItem& item) override {
      if (item.GetPlaceholderID() == "SUB")
        return "<p>again</p><span class='OvPlaceholder' type='Template' placeholderid='SUB'>x</span>";
      return ModelReportHelper::OnUpdatePlaceholder(item);
    }
  } helper;
  const std::string path = temp / "kept.html";
  std::ofstream(path) << "earlier";
  try {
    GenerateReportUtilities::SaveReport(kTemplate.c_str(), &helper, path.c_str());
    // Reached only if SaveReport returned at all; even a false result would be wrong here, as an
    // incomplete page has to be told by the exception.
    ADD_FAILURE() << "a page filled in part was saved";
  } catch (const ReportNotFilled& e) {
    EXPECT_EQ(e.Why(), PlaceholderUtilities::UnfinishedUpdateReason());
  }
  EXPECT_EQ(ReadBytes(path), "earlier");
  // The work file's name starts with a dot and the report's name. rfind with position 0 tests only
  // the beginning, and 0 would mean that such a file was left.
  for (const auto& entry : fs::directory_iterator(temp.path))
    EXPECT_NE(entry.path().filename().string().rfind(".kept.html.", 0), 0u) << entry.path();
  EXPECT_EQ(GenerateReportUtilities::UpdateTemplate(kTemplate.c_str(), &helper), "");
  // One entry after both calls: the save that threw showed no message itself and left that to its
  // caller.
  ASSERT_EQ(comm.GetEntries().size(), 1u);
  EXPECT_EQ(comm.GetEntries()[0].text,
            "The report could not be filled completely: " + PlaceholderUtilities::UnfinishedUpdateReason() + ".");
}

// The work file a save writes its page to beside the report (".<name>."
// and six letters), left by a writer that was killed, is removed by the
// next save of that report; that of a writer still at work stays, and so
// does a file that merely has a name like one (another program's).
TEST_F(ReportSaveTest, AWorkFileThatAKilledSaveLeftIsRemovedByTheNextSaveOfTheReport) {
  const std::string path = temp / "r.html";
  std::ofstream(path) << "earlier";
  // Has the form of a work file's name, a dot, the report's name and six characters, but was not
  // made by SaveTemporary, so a clean-up that went by names alone would delete it.
  const std::string foreign = temp / ".r.html.Ab12Cd";
  std::ofstream(foreign) << "another program's file";
  // A writer that makes its work file, writes half a page into it, tells
  // and then waits to be let go: ended by _exit, it finishes nothing, as
  // a killed one does.
  int made[2], release[2];
  // Two pipes keep the processes in step: the child sends its work file's name through the first
  // and then waits on the second until the test lets it end.
  ASSERT_EQ(::pipe(made), 0);
  ASSERT_EQ(::pipe(release), 0);
  const auto writer = [&]() {
    // The parent returns at once with the child's id, or with -1 if the fork failed, which the
    // check on the id catches; everything below runs in the child only.
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    // Allocated and never deleted, so that no destructor can remove the work file when the child
    // ends.
    SaveTemporary& work = *new SaveTemporary;
    const int fd = work.CreateBeside(temp.path.string(), "r.html", {path});
    // If no file could be made, an empty name is sent, so the parent fails its check instead of
    // waiting for a name that never comes.
    const std::string name = fd >= 0 ? work.Path() : std::string();
    if (fd >= 0) (void)!::write(fd, "<html><body>half", 16);
    (void)!::write(made[1], name.c_str(), name.size() + 1);
    // The child inherited the write end of this pipe too, so it would never see an end of file;
    // only the byte from the test lets it go on.
    char go = 0;
    (void)!::read(release[0], &go, 1);
    _exit(0);
  };
  // Reads up to the terminating zero, which the child sends with the name. The parent's own write
  // end is still open, so there would be no end of file to mark where the name stops.
  const auto workFile = [&]() {
    std::string name;
    char c = 0;
    while (::read(made[0], &c, 1) == 1 && c != '\0') name += c;
    return name;
  };
  const pid_t live = writer();
  ASSERT_GT(live, 0);
  const std::string liveFile = workFile();
  ASSERT_FALSE(liveFile.empty());
  ASSERT_TRUE(fs::exists(liveFile));

  ModelReportHelper helper;
  // First save with the writer still waiting: its half-written file must be recognised as in use
  // and left alone.
  ASSERT_TRUE(GenerateReportUtilities::SaveReport(kTemplate.c_str(), &helper, path.c_str()));
  EXPECT_TRUE(fs::exists(liveFile)) << "a live writer's work file stays";
  // Its writer ends without finishing: killed.
  ASSERT_EQ(::write(release[1], "g", 1), 1);
  int status = 0;
  // The child must have ended and been collected before the next save; otherwise that save could
  // still find a live writer and would be right to keep the file.
  ASSERT_EQ(::waitpid(live, &status, 0), live);
  ASSERT_TRUE(fs::exists(liveFile)) << "the killed writer left its work file";
  ASSERT_TRUE(GenerateReportUtilities::SaveReport(kTemplate.c_str(), &helper, path.c_str()));
  EXPECT_FALSE(fs::exists(liveFile)) << "the next save removed it";
  EXPECT_EQ(ReadBytes(foreign), "another program's file");
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(temp.path))
    if (entry.path().filename().string().rfind(".r.html.", 0) == 0) left.insert(entry.path().string());
  // The foreign file alone is left, so the saves' own work files are gone as well as that of the
  // killed writer.
  EXPECT_EQ(left, std::set<std::string>{foreign});
  // The page keeps the earlier report's permissions.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(GenerateReportUtilities::SaveReport(kTemplate.c_str(), &helper, path.c_str()));
  EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  for (int fd : {made[0], made[1], release[0], release[1]}) ::close(fd);
}

// Resetting is checked from both sides: on a template that was never filled, and on a report whose
// placeholders were, which must lose every trace of it.
TEST_F(ReportSaveTest, ASavedTemplateHasEveryPlaceholderReset) {
  ModelReportHelper helper;
  const std::string report = temp / "report.html";
  ASSERT_TRUE(GenerateReportUtilities::SaveReport(kTemplate.c_str(), &helper, report.c_str()));
  const std::string path = temp / "template.htm";
  ASSERT_TRUE(GenerateReportUtilities::SaveTemplate(kTemplate.c_str(), &helper, path.c_str()));
  auto page = Read(path);
  ASSERT_TRUE(page);
  EXPECT_EQ(ClassesOf(*page).count("OvUpdatedPlaceholder"), 0u);
  int notUpdated = 0;
  // Returns the number of all placeholders and sets notUpdated to how many of them are unfilled.
  EXPECT_EQ(PlaceholderUtilities::CountPlaceholders(page.get(), notUpdated), 7);
  EXPECT_EQ(notUpdated, 6);  // the comment counts as filled
  EXPECT_NE(HtmlUtf8FromWide(page->Body()->InnerText()).find("Application name report"), std::string::npos);
  // A live document saved as a template is written, read back, reset and written again.
  auto filled = Read(report);
  const std::string again = temp / "again.htm";
  // Takes a parsed document instead of a path; this one comes from the saved report, so its
  // placeholders are filled ones and there is something to reset.
  ASSERT_TRUE(GenerateReportUtilities::SaveTemplate(filled.get(), &helper, again.c_str()));
  auto reread = Read(again);
  EXPECT_EQ(ClassesOf(*reread).count("OvUpdatedPlaceholder"), 0u);
}

// Covers in one page a plain copy, a clash of names, a picture already in place, a missing file
// and a web address.
TEST_F(ReportSaveTest, PicturesAreCopiedBesideTheReportOnceEach) {
  fs::create_directories(temp.path / "a");
  fs::create_directories(temp.path / "b");
  fs::create_directories(temp.path / "out/r_files");
  // Same file name, different contents: copying both under one name would lose a picture without
  // any message.
  WriteBytes(temp / "a/p.png", "A");
  WriteBytes(temp / "b/p.png", "B");
  WriteBytes(temp / "out/r_files/q.png", "Q");
  const std::string html = "<html><body><img id='1' src='file://" + (temp / "a/p.png") + "'><img id='2' src='file://" +
                           (temp / "b/p.png") + "'><img id='3' src='r_files/q.png'><img id='4' src='file://" +
                           (temp / "a/missing.png") + "'><img id='5' src='http://example.invalid/x.png'></body></html>";
  auto page = ParseHtmlDocument(html);
  ASSERT_TRUE(page);
  const std::string path = temp / "out/r.html";
  // The address the page is shown from. Against it r_files/q.png resolves to out/r_files/q.png,
  // which is already where the export would put it.
  const std::string url = "file://" + (temp / "out/r.html");
  // A picture that is missing does not make the export fail: the result is still 0, and the loss
  // is told only through the message checked below.
  ASSERT_EQ(GenerateReportUtilities::ExportReportImages(page.get(), path.c_str(), "", url.c_str()), 0);
  // Looks the pictures up anew at each call, so the same lambda shows the addresses after the
  // export and again after the restore.
  auto src = [&](long i) {
    std::wstring value;
    page->Images()->Item(i)->GetAttribute(L"src", value);
    return HtmlUtf8FromWide(value);
  };
  EXPECT_EQ(src(0), "r_files/p.png");
  // The name p.png is taken by a different picture, so the second gets a number before its
  // extension.
  EXPECT_EQ(src(1), "r_files/p2.png");
  EXPECT_EQ(src(2), "r_files/q.png");
  EXPECT_EQ(src(3), "file://" + (temp / "a/missing.png"));  // kept, and reported
  EXPECT_EQ(src(4), "http://example.invalid/x.png");
  EXPECT_EQ(ReadBytes(temp / "out/r_files/p.png"), "A");
  EXPECT_EQ(ReadBytes(temp / "out/r_files/p2.png"), "B");
  // Three files, p.png, p2.png and q.png: the last was neither copied a second time nor removed.
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.path / "out/r_files"), fs::directory_iterator()), 3);
  ASSERT_EQ(comm.GetEntries().size(), 1u);
  EXPECT_NE(std::string(comm.GetEntries()[0].text.GetString()).find("missing.png"), std::string::npos);
  // After the save the pictures show their earlier addresses again.
  GenerateReportUtilities::RestoreImageSources(page.get());
  EXPECT_EQ(src(0), "file://" + (temp / "a/p.png"));
  std::wstring orig;
  // The restore also takes away the orig_src attribute, so no trace of the export stays in the
  // page.
  EXPECT_FALSE(page->Images()->Item(0)->GetAttribute(L"orig_src", orig));
  // A page without pictures makes no folder.
  auto plain = ParseHtmlDocument("<html><body><p>x</p></body></html>");
  const std::string plainPath = temp / "plain.html";
  EXPECT_EQ(GenerateReportUtilities::ExportReportImages(plain.get(), plainPath.c_str(), "", nullptr), 0);
  EXPECT_FALSE(fs::exists(temp / "plain_files"));
}

// The view's save: the saved page's pictures lie beside it whatever way
// the shown page named them (its own path, relative to a page shown from
// its path as a stored report is, relative to a file address), and the
// shown page names them as it did before, so that the view goes on showing
// them.
TEST_F(ReportSaveTest, TheViewsSaveCopiesThePicturesAndLeavesThePageNamingThemAsBefore) {
  // The blank in this folder's name makes the plain and the escaped spelling of the path differ,
  // which the cases below rely on.
  fs::create_directories(temp.path / "shown here/iris_files");
  fs::create_directories(temp.path / "out");
  WriteBytes(temp / "shown here/iris_files/plot.png", "P");
  const std::string page = temp / "shown here/iris.htm";
  const std::string escapedFolder = HtmlPercentEncodePath(temp / "shown here");
  struct Case {
    const char* what;
    std::string src, location;
  };
  // All four spellings mean the same file; location is what the two relative ones are resolved
  // against, once as a plain path and once as a file address.
  const Case cases[] = {
      {"its own path", temp / "shown here/iris_files/plot.png", page},
      {"its path escaped, as a page read back from the screen names it", escapedFolder + "/iris_files/plot.png",
       page},
      {"relative to a page shown from its path", "iris_files/plot.png", page},
      {"relative to a page's file address", "iris_files/plot.png", "file://" + escapedFolder + "/iris.htm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied for each case, as a picture left by the one before would hide that this one copied
    // nothing.
    fs::remove_all(temp.path / "out");
    fs::create_directories(temp.path / "out");
    auto shown = ParseHtmlDocument("<html><body><p>x</p><img src=\"" + c.src + "\"></body></html>");
    ASSERT_TRUE(shown);
    const std::string saved = temp / "out/iris report.htm";
    ASSERT_TRUE(GenerateReportUtilities::SaveReportDocument(shown.get(), saved.c_str(), "", c.location.c_str()));
    auto written = Read(saved);
    ASSERT_TRUE(written);
    std::wstring src;
    ASSERT_TRUE(written->Images()->Item(0)->GetAttribute(L"src", src));
    EXPECT_EQ(HtmlUtf8FromWide(src), "iris%20report_files/plot.png");
    EXPECT_EQ(ReadBytes(temp / "out/iris report_files/plot.png"), "P");
    std::wstring now, orig;
    ASSERT_TRUE(shown->Images()->Item(0)->GetAttribute(L"src", now));
    // The address must come back in the very spelling it had, escaped or not, and not merely as
    // one that leads to the same file.
    EXPECT_EQ(HtmlUtf8FromWide(now), c.src);
    EXPECT_FALSE(shown->Images()->Item(0)->GetAttribute(L"orig_src", orig));
  }
  EXPECT_TRUE(comm.GetEntries().empty());
}

TEST_F(ReportSaveTest, SourcesThatCannotBeLoadedSayWhy) {
  GenerateReportHelper helper;
  const std::string path = temp / "r.html";
  // One source is a web address and the other a file that does not exist; both must give the same
  // reason.
  for (const std::string& source : {std::string("http://example.invalid/t.htm"), temp / "absent.htm"}) {
    try {
      GenerateReportUtilities::SaveReport(source.c_str(), &helper, path.c_str());
      ADD_FAILURE() << source << " loaded";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Why(), "Could not load the file.");
    }
  }
  EXPECT_EQ(GenerateReportUtilities::UpdateTemplate((temp / "absent.htm").c_str(), &helper), "");
  // The only message comes from UpdateTemplate; the two saves before it threw and showed nothing.
  ASSERT_EQ(comm.GetEntries().size(), 1u);
  EXPECT_EQ(comm.GetEntries()[0].text, "Could not load the file.");
  EXPECT_FALSE(fs::exists(path));
  // The built-in style sheet is a resource the hidden browser can load.
  EXPECT_NE(GenerateReportUtilities::UpdateTemplate("res:29403", &helper), "");
  EXPECT_NE(std::string(helper.GetDefaultStyleSheet().GetString()).find("body"), std::string::npos);
}

// A source that starts with a number names a resource of the module, and only the leading digits
// count: 12abc.htm becomes resource 12. A negative number gives the blank page, and any other text
// passes unchanged.
TEST(ReportAddressTest, SourcesBecomeAddresses) {
  const std::string module = GenerateReportUtilities::GetResourceModulePath().GetString();
  struct Case {
    const char* source;
    std::string url;
  } cases[] = {
      {"29400", "res://" + module + "/29400"},
      {"12abc.htm", "res://" + module + "/12"},
      {"-3", "about:blank"},
      {"/home/u/t.htm", "/home/u/t.htm"},
      {"t.htm", "t.htm"},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(GenerateReportUtilities::MakeDocumentURL(c.source).GetString()), c.url);
}

// Both kinds of slash separate folders, and the result uses forward ones. An extension is cut off
// only if it is the one asked for, whatever its case: Report.HTM loses htm but keeps its ending
// for txt. A dot in a folder's name starts no extension.
TEST(ReportAddressTest, PathPiecesFollowTheLinuxForms) {
  using namespace ReportPaths;
  // Escapes are decoded once only: %2541 becomes %41 and not A. An escape without hex digits is
  // dropped, so /a%zzb gives /ab. The other way, blanks and hyphens are escaped while slashes,
  // dots and letters outside ASCII stay.
  struct Case {
    CString got;
    const char* expected;
  } cases[] = {
      {GetParentFolder("/x"), "/"},
      {GetParentFolder("/a/b"), "/a"},
      {GetParentFolder("x"), ""},
      {GetParentFolder("C:\\a\\b"), "C:/a"},
      {CombinePath("/tmp/", "a.txt"), "/tmp/a.txt"},
      {CombinePath("/tmp", "/a.txt"), "/tmp/a.txt"},
      {CombinePath("", "a.txt"), "a.txt"},
      {GetFileTitlePart("/r/Report.HTM", "htm"), "Report"},
      {GetFileTitlePart("/r/Report.HTM", "txt"), "Report.HTM"},
      {GetFileExtension("/a.b/c"), ""},
      {EscapeURLPath("/My Report/a-1.htm"), "/My%20Report/a%2d1.htm"},
      {EscapeURLPath("\u00e9t\u00e9"), "\u00e9t\u00e9"},
      {HtmlHelpers::FileURLToPath("file:///home/u/my%20report.htm"), "/home/u/my report.htm"},
      {HtmlHelpers::FileURLToPath("file:///a%2541"), "/a%41"},
      {HtmlHelpers::FileURLToPath("/a%zzb"), "/ab"},
      {utils::html::GetBodyTagContents("<HTML><BODY>in</BODY></HTML>"), "in"},
      {utils::html::GetBodyTagContents("plain"), "plain"},
      {NumberToText(unsigned(-99), nullptr, "missing"), "missing"},
      {NumberToText(7, "%03u", "missing"), "007"},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(c.got.GetString()), c.expected);
  // Stricter than IsBlockTag below: a table counts, in either case, but div and p do not, although
  // IsBlockTag accepts DIV.
  EXPECT_TRUE(ContainsBlockElement("a<TABLE>b"));
  EXPECT_FALSE(ContainsBlockElement("<div>x</div>"));
  EXPECT_FALSE(ContainsBlockElement("<p class='x'>y</p>"));
  EXPECT_TRUE(HtmlHelpers::IsBlockTag("DIV"));
  // Takes a bare name or a complete tag with attributes; without its closing bracket, as in the
  // last check, a tag is not recognised.
  EXPECT_TRUE(HtmlHelpers::IsBlockTag("<table border=1>"));
  EXPECT_FALSE(HtmlHelpers::IsBlockTag("span"));
  EXPECT_FALSE(HtmlHelpers::IsBlockTag("<table"));
}

// Selectors are compared without regard to case, so the h1 rule finds H1 in the sheet and is not
// merged.
TEST(ReportAddressTest, StyleRulesMergeOnlyWhereTheSheetHasNone) {
  std::wstring sheet = L"H1 { color: red }\n";
  HtmlHelpers::MergeStyleSheetText("h1{color:blue} p {margin:0} p {margin:1px} @media print { x }", sheet);
  std::wstring style;
  // FindStyleRule returns 0 when it finds the rule, and gives its text without the braces and the
  // blanks around it.
  EXPECT_EQ(HtmlHelpers::FindStyleRule(sheet, "h1", style), 0);
  EXPECT_EQ(style, L"color: red");
  EXPECT_EQ(HtmlHelpers::FindStyleRule(sheet, "P", style), 0);
  // The sheet had no rule for p, so both in the merged text apply and the later one wins: margin:0
  // gives way to margin:1px.
  EXPECT_EQ(style, L"margin:1px");
  // Rules that start with @ are left out of the merge altogether.
  EXPECT_EQ(sheet.find(L"@media"), std::wstring::npos);
  EXPECT_NE(HtmlHelpers::FindStyleRule(sheet, "td", style), 0);
}

}  // namespace
