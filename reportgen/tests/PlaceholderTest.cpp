/*
 * Exercises placeholders from the single item to the filled page: items, catalogues, the helper's
 * answers, the SPAN form in HTML and the passes that fill, reset and count them. The fixture gives
 * a test its own temporary folder and a scripted UserComm whose entries show whether a message was
 * raised. Page tests parse a small body, run UpdateAllPlaceholders with a helper, often one that
 * answers its own ids, and then look at the markup and at CountPlaceholders. In that call the
 * third argument fills when true and resets when false, and the fourth limits the pass to
 * placeholders not yet filled.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/html/HtmlDocument.h"
#include "platform/html/LibxmlHtmlDocument.h"
#include "platform/win/HtmlResources.h"
#include "platform/window/PaintPump.h"
#include "platform/window/SystemServices.h"
#include "platform/window/WinDefs.h"
#include "reportgen/GenerateReportHelper.h"
#include "reportgen/GenerateReportUtilities.h"
#include "reportgen/PlaceholderContainer.h"
#include "reportgen/PlaceholderItem.h"
#include "reportgen/PlaceholderUtilities.h"
#include "reportgen/ReportProfile.h"
#include "reportgen/tests/ReportTestSupport.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/usercomm/ScriptedUserComm.h"

namespace {

using reporttest::TempFolder;

// The id Twice stands in both categories with different data, so a lookup shows which one is found
// first. The hasproperties attribute appears as 0, as 1 and not at all, to pin down its default.
const char kTestCatalogue[] =
    "<GenerateReportPlaceholders name=\"Test\" description=\"For tests\">"
    "<PlaceholderCategory name=\"First\">"
    "<PlaceholderItem name=\"One\" placeholderid=\"Twice\" data=\"first\" hasproperties=\"0\"/>"
    "<PlaceholderItem name=\"Flagged\" placeholderid=\"Flagged\" hasproperties=\"1\"/>"
    "<PlaceholderItem name=\"Plain\" placeholderid=\"Plain\"/>"
    "<PlaceholderItem name=\"Lower\" placeholderid=\"Lower\" type=\"text/html\"/>"
    "<PlaceholderItem name=\"Sub\" placeholderid=\"Sub\" type=\"Template\"/>"
    "</PlaceholderCategory>"
    "<PlaceholderCategory name=\"Second\">"
    "<PlaceholderItem name=\"Two\" placeholderid=\"Twice\" data=\"second\"/>"
    "</PlaceholderCategory></GenerateReportPlaceholders>";
// The size leaves out the terminating null, so the resource is the XML text alone.
const OvHtmlResource kTestResources[] = {{39001, kTestCatalogue, sizeof kTestCatalogue - 1}};
const OvHtmlResourceRegistrar kTestResourcesRegistrar(kTestResources, 1);

// The folders of the report generator in a private place.
class PlaceholderTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Set before the test body makes a helper, so that the templates and report files it keeps
    // land in this test's own folder.
    setenv("XDG_DATA_HOME", (temp / "data").c_str(), 1);
    setenv("TMPDIR", temp.path.c_str(), 1);
    previous = UserComm::SetUserComm(&comm);
  }
  // comm is a member of the fixture and dies with it, so the former UserComm must be back before
  // then or the global pointer would dangle.
  void TearDown() override { UserComm::SetUserComm(previous); }

  // Uses EXPECT because an ASSERT cannot stand in a function that returns a value. The caller gets
  // a null page when parsing fails.
  std::unique_ptr<HtmlDocument> Page(const std::string& body) {
    std::string error;
    auto page = ParseHtmlDocument("<html><head></head><body>" + body + "</body></html>", &error);
    EXPECT_TRUE(page) << error;
    return page;
  }
  HtmlElementPtr FirstSpan(HtmlDocument& page) { return page.All()->Tags(L"SPAN")->Item(0); }
  size_t Messages() const { return comm.GetEntries().size(); }

  TempFolder temp;
  ScriptedUserComm comm;
  UserComm* previous = nullptr;
};

TEST_F(PlaceholderTest, ItemsCopyAndClearOnlyTheirIdAndData) {
  PlaceholderItem item("Name", "Description", "Id", "Data");
  item.SetType(Comment);
  item.SetProperties("<GenerateReport/>");
  item.SetContents("<b>x</b>");
  item.HasProperties(true);
  PlaceholderItem copy;
  copy = item;
  // Assigning an item to itself must leave it whole. The checks on copy come after item.Clear(),
  // so they also show that the copy keeps its own id.
  copy = copy;
  item.Clear();
  EXPECT_EQ(item.GetPlaceholderID(), "");
  EXPECT_EQ(item.GetData(), "");
  EXPECT_EQ(item.GetName(), "Name");
  EXPECT_EQ(item.GetType(), Comment);
  EXPECT_EQ(item.GetPropertiesString(), "<GenerateReport/>");
  EXPECT_EQ(item.GetContents(), "<b>x</b>");
  EXPECT_EQ(copy.GetPlaceholderID(), "Id");
  EXPECT_TRUE(copy.HasProperties());
  EXPECT_EQ(HtmlPlaceholderItem("<HR />").GetType(), TextHtml);
  EXPECT_EQ(HtmlPlaceholderItem("<HR />").GetData(), "<HR />");
}

TEST_F(PlaceholderTest, FavouritesLoseTheirDeclaration) {
  // In the first case the declaration and the outer blanks go and the double quotes become single
  // ones. Text without a declaration is kept exactly as given, double quotes included.
  struct Case {
    const char* xml;
    const char* data;
  } cases[] = {
      {"  <?xml version=\"1.0\"?>  <Fav a=\"1\"/> ", "<Fav a='1'/>"},
      {"<Fav a=\"1\"/>", "<Fav a=\"1\"/>"},
      // An apostrophe in the text: the swap would make it ill-formed.
      {"<?xml version=\"1.0\"?><Fav a=\"it's\"/>", "<Fav a=\"it's\"/>"},
  };
  for (const Case& c : cases) {
    XMLPlaceholderItem item("n", "d", c.xml);
    EXPECT_EQ(item.GetPlaceholderID(), "OvFavourite");
    EXPECT_EQ(item.GetData(), c.data) << c.xml;
  }
}

TEST_F(PlaceholderTest, CataloguesLoadFromResourcesAndAreSearchedInOrder) {
  PlaceholderContainer container;
  container.LoadFromXMLResource(39001);
  EXPECT_EQ(container.GetName(), "Test");
  EXPECT_EQ(container.GetDescription(), "For tests");
  ASSERT_EQ(container.GetCategories().size(), 2u);
  // Both categories hold this id; the search takes them in catalogue order and stops at the first
  // match.
  EXPECT_EQ(container.GetPlaceholderItem("Twice")->GetData(), "first");
  EXPECT_FALSE(container.GetPlaceholderItem("Twice")->HasProperties());
  EXPECT_TRUE(container.GetPlaceholderItem("Flagged")->HasProperties());
  EXPECT_FALSE(container.GetPlaceholderItem("Plain")->HasProperties());
  // The type text "text/html" is not taken for TextHtml and leaves the item Standard, while
  // "Template" in the next check is recognised.
  EXPECT_EQ(container.GetPlaceholderItem("Lower")->GetType(), Standard);
  EXPECT_EQ(container.GetPlaceholderItem("Sub")->GetType(), Template);
  EXPECT_EQ(container.GetPlaceholderItem(nullptr), nullptr);
  EXPECT_EQ(container.GetPlaceholderItem("None"), nullptr);
  container.LoadFromXMLResource(39999);  // missing: nothing added
  EXPECT_EQ(container.GetCategories().size(), 2u);
  container.Clear();
  EXPECT_TRUE(container.GetCategories().empty());
  // Clear drops the categories but leaves the container's name.
  EXPECT_EQ(container.GetName(), "Test");
}

TEST_F(PlaceholderTest, TheBuiltInCatalogueOffersTheGeneralPlaceholders) {
  GenerateReportHelper helper;
  ASSERT_FALSE(helper.GetPlaceholderContainerVector().empty());
  // The built-in catalogue is there as soon as the helper is made, at the front, with no call to
  // add it.
  const PlaceholderContainer* builtIn = helper.GetPlaceholderContainerVector().front();
  EXPECT_EQ(builtIn->GetName(), "General");
  ASSERT_EQ(builtIn->GetCategories().size(), 2u);
  EXPECT_EQ(builtIn->GetCategories()[0]->GetName(), "General HTML");
  EXPECT_EQ(builtIn->GetPlaceholderItem("HR")->GetType(), TextHtml);
  EXPECT_EQ(builtIn->GetPlaceholderItem("HR")->GetData(), "<HR />");
  const PlaceholderItem* date = builtIn->GetPlaceholderItem("CurrentDate");
  ASSERT_TRUE(date);
  EXPECT_EQ(date->GetData(), "%A, %B %d, %Y");
  EXPECT_TRUE(date->HasProperties());
  // The expected text is 21 characters long, so just the opening of the description is fixed and
  // the rest may change freely.
  EXPECT_EQ(date->GetDataDescription().Left(21), "Specifies the format:");
  for (const char* id : {"AppName", "AppVersion", "UserName", "ComputerName", "CurrentTime", "ProjectTitle",
                         "ProjectFileName", "ProjectPath", "BR"})
    EXPECT_TRUE(builtIn->GetPlaceholderItem(id)) << id;
}

TEST_F(PlaceholderTest, PlotPropertiesComeFromTheItemOrTheProfile) {
  // GetProperties hands over a section that the caller must delete, hence the unique_ptr. It may
  // be null, and the lambda then answers an empty string.
  auto read = [](const PlaceholderItem& item, const char* key) {
    std::unique_ptr<ConfigurationSection> section(item.GetProperties());
    CString value;
    if (section) section->ReadKey(key, value);
    return std::string(value.GetString());
  };
  // An item without properties still yields a section, filled with the defaults: a 600 by 480 png
  // with one subplot.
  PlaceholderItem item;
  EXPECT_EQ(read(item, "PlotWidth"), "600");
  EXPECT_EQ(read(item, "PlotHeight"), "480");
  EXPECT_EQ(read(item, "PlotExtension"), "png");
  EXPECT_EQ(read(item, "NumSubPlots"), "1");
  EXPECT_EQ(read(item, "AllResponses"), "0");
  ReportProfile profile;
  // This profile answers 800 for PlotWidth and passes back the default it is given for other
  // integer keys, so a read of 800 proves that the value came from the profile.
  profile.readInt = [](const char*, const char* key, int def) { return std::string(key) == "PlotWidth" ? 800 : def; };
  const ReportProfile old = ReportProfile::Set(profile);
  EXPECT_EQ(read(item, "PlotWidth"), "800");
  // The profile is shared by the whole process, so the former one goes back before the item's own
  // properties are tried.
  ReportProfile::Set(old);
  item.SetProperties("<GenerateReport PlotWidth=\"320\" PlotExtension=\"svg\"/>");
  EXPECT_EQ(read(item, "PlotWidth"), "320");
  EXPECT_EQ(read(item, "PlotExtension"), "svg");
  // Properties that are not well-formed XML give no section at all rather than one with defaults.
  item.SetProperties("<GenerateReport");
  EXPECT_EQ(std::unique_ptr<ConfigurationSection>(item.GetProperties()), nullptr);
}

TEST_F(PlaceholderTest, TheDefaultHelperAnswersTheBuiltInPlaceholders) {
  GenerateReportHelper helper;
  char year[8];
  const std::time_t now = std::time(nullptr);
  std::strftime(year, sizeof year, "%Y", std::localtime(&now));
  // updated is the answer when filling and reset the text put back afterwards. Reset gives the
  // name, or the id when there is no name, as with HR; a comment gives its data both ways. An id
  // nobody knows fills with an empty text.
  struct Case {
    EPlaceholderType type;
    const char* id;
    const char* data;
    const char* name;
    std::string updated, reset;
  } cases[] = {
      {Standard, "CurrentDate", "%Y", "Current date", year, "Current date"},
      {Standard, "Lingo:Project", "", "", "project", "Lingo:Project"},
      {Standard, "Unknown", "", "Shown", "", "Shown"},
      {Comment, "", "A remark", "", "A remark", "A remark"},
      {TextHtml, "HR", "<HR />", "", "", "HR"},
      {Template, "/x.htm", "/x.htm", "x.htm", "", "x.htm"},
  };
  for (const Case& c : cases) {
    PlaceholderItem item(c.name, "", c.id, c.data);
    item.SetType(c.type);
    EXPECT_EQ(std::string(helper.OnUpdatePlaceholder(item).GetString()), c.updated) << c.id;
    EXPECT_EQ(std::string(helper.OnResetPlaceholder(item).GetString()), c.reset) << c.id;
  }
  // With no format in its data, the date falls back to one that at least contains the year.
  PlaceholderItem longDate("", "", "CurrentDate", "");
  EXPECT_NE(std::string(helper.OnUpdatePlaceholder(longDate).GetString()).find(year), std::string::npos);
  // Longer than the 127 characters of a formatted time: empty.
  PlaceholderItem tooLong("", "", "CurrentTime", std::string(200, 'x').c_str());
  EXPECT_EQ(helper.OnUpdatePlaceholder(tooLong), "");
}

TEST_F(PlaceholderTest, DefaultTemplatesAreTheUsersCopyOrTheBuiltInOne) {
  GenerateReportHelper helper;
  EXPECT_EQ(helper.GetDefaultTemplateFileName(), "DefaultTemplate.htm");
  // Until a template is added, the helper offers a blank page under a general file name.
  EXPECT_EQ(helper.GetDefaultTemplate(), "about:blank");
  helper.AddDefaultTemplate(29400, "PLS", "pls.htm");
  EXPECT_EQ(helper.GetDefaultTemplateFileName(), "pls.htm");
  EXPECT_EQ(helper.GetDefaultTemplate(), "29400");
  EXPECT_EQ(helper.GetDefaultTemplate(29401), "");
  const std::string builtIn = helper.GetDefaultTemplate(29400).GetString();
  EXPECT_EQ(builtIn.rfind("res://", 0), 0u);
  // "/29400" is six characters, so the last six of the address are compared.
  EXPECT_EQ(builtIn.substr(builtIn.size() - 6), "/29400");
  const std::string userCopy = std::string(helper.GetDefaultTemplateDir().GetString()) + "/pls.htm";
  // The file is looked for at each call: the same helper that just answered with the resource now
  // answers with the user's copy, in both forms of the call.
  reporttest::WriteBytes(userCopy, "<html></html>");
  EXPECT_EQ(helper.GetDefaultTemplate(29400), userCopy.c_str());
  EXPECT_EQ(helper.GetDefaultTemplate(), userCopy.c_str());
  EXPECT_NE(std::string(helper.GetDefaultTemplateDir().GetString()).find("Report generator/Default templates"),
            std::string::npos);
}

TEST_F(PlaceholderTest, TheReportFilesFolderIsFreshAndPrivateAndGoesWithTheHelper) {
  // The plain name and the one ending in 2 are both taken before the helper asks, so the folder
  // must come out as ReportTmpFiles3.
  std::filesystem::create_directory(temp / "ReportTmpFiles");
  std::filesystem::create_symlink(temp / "elsewhere", temp / "ReportTmpFiles2");  // a dangling link is taken too
  const std::string outside = temp / "outside.txt";
  reporttest::WriteBytes(outside, "keep");
  std::string folder;
  {
    // The inner block ends the helper's life, and its folder must be gone right after.
    GenerateReportHelper helper;
    folder = helper.GetFilesDir().GetString();
    EXPECT_EQ(folder, temp / "ReportTmpFiles3");
    // Masked to the permission bits: the owner has full access, group and others have none.
    EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    // A second call returns the folder already made, not a new one.
    EXPECT_EQ(helper.GetFilesDir(), folder.c_str());
    // This link leads out of the folder. Removing the folder must delete the link itself and not
    // follow it, which the unchanged content of outside.txt proves.
    std::filesystem::create_symlink(outside, folder + "/link.txt");
  }
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_EQ(reporttest::ReadBytes(outside), "keep");
}

TEST_F(PlaceholderTest, CustomTemplatesBecomeTemplatePlaceholders) {
  GenerateReportHelper helper;
  const std::string folder = helper.GetCustomTemplateDir().GetString();
  reporttest::WriteBytes(folder + "/a.htm", "<p>a</p>");
  std::filesystem::create_directory(folder + "/sub");
  helper.AddTemplatePlaceholderContainer(0);
  helper.AddTemplatePlaceholderContainer(0);
  // The built-in catalogue comes first, and each of the two calls adds a container of its own,
  // even for the same folder: 1 + 2 = 3.
  ASSERT_EQ(helper.GetPlaceholderContainerVector().size(), 3u);
  const PlaceholderContainer* templates = helper.GetPlaceholderContainerVector()[1];
  EXPECT_EQ(templates->GetName(), "Custom Templates");
  // A template's id is the full path of its file, while its name is the file name alone.
  const PlaceholderItem* item = templates->GetPlaceholderItem((folder + "/a.htm").c_str());
  ASSERT_TRUE(item);
  EXPECT_EQ(item->GetType(), Template);
  EXPECT_EQ(item->GetName(), "a.htm");
  EXPECT_EQ(templates->GetCategories().front()->GetItems().size(), 1u);  // the folder is no template
}

TEST_F(PlaceholderTest, ElementsAreWrittenInTheirFixedFormAndReadBack) {
  // Empty attributes are left out. Name and id stand in single quotes, with an apostrophe written
  // as &#39;. Data and properties stand in double quotes, where quotes, < and & are escaped but >
  // is not. Data that already holds 1&amp;2 becomes 1&amp;amp;2, so that one round of parsing
  // gives back the original text.
  struct Case {
    const char* name;
    const char* id;
    const char* data;
    const char* properties;
    EPlaceholderType type;
    bool updated;
    std::wstring html;
  } cases[] = {
      {"", "", "", "", Standard, false, L"<SPAN class='OvPlaceholder' ATOMICSELECTION='true'>c</SPAN>"},
      {"Date", "CurrentDate", "%Y", "", Standard, true,
       L"<SPAN class='OvUpdatedPlaceholder' name='Date' placeholderid='CurrentDate' data=\"%Y\" "
       L"ATOMICSELECTION='true'>c</SPAN>"},
      {"Bob's plot", "Bob's", "", "", Standard, false,
       L"<SPAN class='OvPlaceholder' name='Bob&#39;s plot' placeholderid='Bob&#39;s' ATOMICSELECTION='true'>c</SPAN>"},
      {"", "OvFavourite", "<Fav a=\"1&amp;2\" b='x'/>", "<GenerateReport PlotWidth=\"300\"/>", Standard, false,
       L"<SPAN class='OvPlaceholder' placeholderid='OvFavourite' data=\"&lt;Fav a=&quot;1&amp;amp;2&quot; b='x'/>\" "
       L"properties=\"&lt;GenerateReport PlotWidth=&quot;300&quot;/>\" ATOMICSELECTION='true'>c</SPAN>"},
      {"", "", "note", "", Comment, true, L"<SPAN class='OvComment' data=\"note\" ATOMICSELECTION='true'>c</SPAN>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlaceholderItem item(c.name, "", c.id, c.data);
    item.SetProperties(c.properties);
    item.SetType(c.type);
    const std::wstring html = PlaceholderUtilities::ToHTML(item, L"c", c.updated);
    EXPECT_EQ(html, c.html);
    auto page = Page(HtmlUtf8FromWide(html));
    const HtmlElementPtr span = FirstSpan(*page);
    PlaceholderItem back;
    // Without a helper there is no catalogue to add anything, so what is read comes from the
    // element alone.
    ASSERT_TRUE(PlaceholderUtilities::GetPlaceholderFromElement(nullptr, span.get(), back));
    EXPECT_EQ(back.GetName(), c.name);
    // The condition groups as (no data or an id) ? id : "OvFavourite". Data without an id, such as
    // the comment's "note", therefore reads back with the id OvFavourite.
    EXPECT_EQ(back.GetPlaceholderID(), std::string(c.data).empty() || *c.id ? c.id : "OvFavourite");
    EXPECT_EQ(back.GetData(), c.data);
    EXPECT_EQ(back.GetPropertiesString(), c.properties);
    EXPECT_EQ(back.GetType(), c.type);
    EXPECT_EQ(PlaceholderUtilities::IsUpdated(span.get()), c.updated);
  }
  PlaceholderItem html("", "", "HR", "<HR />");
  html.SetType(TextHtml);
  // An HTML item becomes its own data, without a SPAN around it; the inner text passed in is
  // ignored.
  EXPECT_EQ(PlaceholderUtilities::ToHTML(html, L"ignored", true), L"<HR />");
}

TEST_F(PlaceholderTest, ElementsReadWithWhatTheCatalogueAdds) {
  GenerateReportHelper helper;
  // The class must match exactly: another case or a second class name disqualifies the element,
  // and so does a tag other than SPAN. For the id HR the catalogue supplies the type, and the data
  // too when the element has none; data on the element wins.
  struct Case {
    const char* html;
    bool placeholder;
    EPlaceholderType type;
    const char* id;
    const char* data;
  } cases[] = {
      {"<span class=\"OvPlaceholder extra\">x</span>", false, Standard, "", ""},
      {"<span class=\"ovplaceholder\">x</span>", false, Standard, "", ""},
      {"<div class=\"OvPlaceholder\">x</div>", false, Standard, "", ""},
      {"<span class=\"OvComment\">x</span>", true, Comment, "", ""},
      {"<span class=\"OvPlaceholder\" data=\"&lt;Fav/&gt;\">x</span>", true, Standard, "OvFavourite", "<Fav/>"},
      {"<span class=\"OvPlaceholder\" type=\"Conditional\" data=\"[A]>1\">x</span>", true, Conditional, "", "[A]>1"},
      {"<span class=\"OvPlaceholder\" placeholderid=\"HR\">x</span>", true, TextHtml, "HR", "<HR />"},
      {"<span class=\"OvPlaceholder\" placeholderid=\"HR\" data=\"own\">x</span>", true, TextHtml, "HR", "own"},
      {"<span class=\"OvPlaceholder\" type=\"Template\" placeholderid=\"/t.htm\">x</span>", true, Template, "/t.htm",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html);
    auto page = Page(c.html);
    // Takes the first child of the body rather than the first SPAN, because one of the cases is a
    // DIV.
    const HtmlElementPtr element = page->Body()->Children().front();
    PlaceholderItem item;
    EXPECT_EQ(PlaceholderUtilities::GetPlaceholderFromElement(&helper, element.get(), item), c.placeholder);
    if (!c.placeholder) continue;
    EXPECT_EQ(item.GetType(), c.type);
    EXPECT_EQ(item.GetPlaceholderID(), c.id);
    EXPECT_EQ(item.GetData(), c.data);
  }
  auto conditional = Page("<span class=\"OvPlaceholder\" type=\"Conditional\"><b>shown</b></span>");
  PlaceholderItem item;
  PlaceholderUtilities::GetPlaceholderFromElement(&helper, FirstSpan(*conditional).get(), item);
  // For a conditional placeholder the inner HTML is the section itself, so it is read into the
  // contents with its markup.
  EXPECT_EQ(item.GetContents(), "<b>shown</b>");
}

// A host that answers its own placeholders.
class TableHelper : public GenerateReportHelper {
public:
  // Counts the fills, so a test can tell a table that was moved from one that was made a second
  // time.
  int tablesMade = 0;
  CString OnUpdatePlaceholder(const PlaceholderItem& item) override {
    if (item.GetPlaceholderID() == "Table") {
      ++tablesMade;
      return "<table><tr><td>R2X</td></tr></table>";
    }
    if (item.GetPlaceholderID() == "Self") return "<div><span class='OvPlaceholder' type='Template' placeholderid='Self'>x</span></div>";
    return GenerateReportHelper::OnUpdatePlaceholder(item);
  }
};

TEST_F(PlaceholderTest, BlockContentsLeaveTheirParagraphAndAreFilledThere) {
  TableHelper helper;
  auto alone = Page("<p><span class=\"OvPlaceholder\" placeholderid=\"Table\">x</span></p>");
  ASSERT_EQ(PlaceholderUtilities::UpdateAllPlaceholders(alone.get(), &helper, true, false), 0);
  // A paragraph cannot hold a table, so the placeholder moves out; the paragraph had nothing else
  // in it and goes too.
  EXPECT_EQ(alone->Body()->InnerHTML().find(L"<p>"), std::wstring::npos);
  EXPECT_NE(alone->Body()->InnerHTML().find(L"R2X"), std::wstring::npos);
  // The fill made before the move is the one shown at the new place: a
  // fill that predicts a whole set is not made twice.
  EXPECT_EQ(helper.tablesMade, 1);
  auto withText = Page("<p>Before <span class=\"OvPlaceholder\" placeholderid=\"Table\">x</span></p>");
  ASSERT_EQ(PlaceholderUtilities::UpdateAllPlaceholders(withText.get(), &helper, true, false), 0);
  const std::wstring body = withText->Body()->InnerHTML();
  // Here the paragraph has text of its own, so it stays with that text and the table follows after
  // its closing tag.
  EXPECT_NE(body.find(L"<p>Before </p>"), std::wstring::npos) << HtmlUtf8FromWide(body);
  EXPECT_GT(body.find(L"R2X"), body.find(L"</p>"));
  EXPECT_EQ(helper.tablesMade, 2);
  // Starts at -1 so that the check for 0 passes only if the count really wrote the variable.
  int notUpdated = -1;
  EXPECT_EQ(PlaceholderUtilities::CountPlaceholders(withText.get(), notUpdated), 1);
  EXPECT_EQ(notUpdated, 0);
  // Resetting puts the name (or id) back and the class of a placeholder not filled.
  PlaceholderUtilities::UpdateAllPlaceholders(withText.get(), &helper, false, false);
  EXPECT_EQ(PlaceholderUtilities::CountPlaceholders(withText.get(), notUpdated), 1);
  EXPECT_EQ(notUpdated, 1);
  // The element has no name, so the reset shows its id.
  EXPECT_EQ(FirstSpan(*withText)->InnerHTML(), L"Table");
  EXPECT_EQ(Messages(), 0u);
}

// A host whose conditional sections hold for three observations: the
// section is written three times.
class RepeatingHelper : public GenerateReportHelper {
public:
  std::vector<CString> sections;
  CString OnUpdatePlaceholder(const PlaceholderItem& item) override {
    if (item.GetType() != Conditional) return GenerateReportHelper::OnUpdatePlaceholder(item);
    // Records the section each fill was handed, which shows whether it was the original or an
    // earlier result.
    sections.push_back(item.GetContents());
    return item.GetContents() + item.GetContents() + item.GetContents();
  }
};

// A page filled again (a label or prediction-set pick refills the shown
// page in place) repeats the section, not the copies it wrote last time:
// those grew by the number of observations at each fill until the page
// was too large to show or print. The section goes with the page as
// written, and a section read from an older page is its inner HTML.
TEST_F(PlaceholderTest, AConditionalSectionFilledAgainStartsFromItsOwnHtml) {
  RepeatingHelper helper;
  auto page = Page("<div><span class=\"OvPlaceholder\" type=\"Conditional\" data=\"[A] &gt; 1\">"
                   "<p>Flower iObs</p></span></div>");
  // Counts opening paragraph tags. The section has exactly one, so the number equals the copies on
  // the page.
  auto copies = [&] {
    const std::wstring body = page->Body()->InnerHTML();
    int n = 0;
    for (std::size_t at = body.find(L"<p>"); at != std::wstring::npos; at = body.find(L"<p>", at + 1)) ++n;
    return n;
  };
  // Had a fill started from the output of the one before, the copies would go 3, 9, 27; starting
  // from the section, they stay at 3.
  for (int fill = 0; fill < 3; ++fill) {
    ASSERT_EQ(PlaceholderUtilities::UpdateAllPlaceholders(page.get(), &helper, true, false), 0);
    EXPECT_EQ(copies(), 3) << "fill " << fill;
  }
  ASSERT_EQ(helper.sections.size(), 3u);
  for (const CString& section : helper.sections) EXPECT_EQ(section, "<p>Flower iObs</p>");
  // Written out and read back (a stored report, the engine's copy of the
  // page), reset and filled again: still the section.
  std::string error;
  page = ParseHtmlDocument(page->Serialize(), &error);
  ASSERT_TRUE(page) << error;
  PlaceholderUtilities::UpdateAllPlaceholders(page.get(), &helper, false, false);
  ASSERT_EQ(PlaceholderUtilities::UpdateAllPlaceholders(page.get(), &helper, true, false), 0);
  EXPECT_EQ(copies(), 3);
  EXPECT_EQ(helper.sections.back(), "<p>Flower iObs</p>");
  // A placeholder written from an item keeps its type and section.
  PlaceholderItem item;
  ASSERT_TRUE(PlaceholderUtilities::GetPlaceholderFromElement(&helper, FirstSpan(*page).get(), item));
  // The inner text given here, two finished paragraphs, differs from the section on purpose. What
  // is read back must be the section and not the text on display.
  page = Page("<div>" + HtmlUtf8FromWide(PlaceholderUtilities::ToHTML(item, L"<p>Flower 1</p><p>Flower 2</p>", true)) +
              "</div>");
  PlaceholderItem back;
  ASSERT_TRUE(PlaceholderUtilities::GetPlaceholderFromElement(&helper, FirstSpan(*page).get(), back));
  EXPECT_EQ(back.GetType(), Conditional);
  EXPECT_EQ(back.GetContents(), "<p>Flower iObs</p>");
  EXPECT_EQ(Messages(), 0u);
}

// A host whose first placeholder takes so long that the user holds Esc
// down while it is made.
class EscapeHelper : public GenerateReportHelper {
public:
  int made = 0;
  CString OnUpdatePlaceholder(const PlaceholderItem&) override {
    // The key goes down during the first fill and nothing here lets it go, so the test must
    // release it. A test that sets made to 1 beforehand never gets the key press.
    if (++made == 1) ui::SetKeyDown(VK_ESCAPE, true);
    return "filled";
  }
};

// The Esc that closed a list and so asked for the update is still down as
// the update starts: it fills the page all the same; let go and pressed
// again, the key stops it.
TEST_F(PlaceholderTest, AnEscAlreadyDownAsTheUpdateStartsStopsNothingUntilPressedAgain) {
  struct AgainHelper : GenerateReportHelper {
    int made = 0;
    CString OnUpdatePlaceholder(const PlaceholderItem&) override {
      ++made;
      if (made == 1) ui::SetKeyDown(VK_ESCAPE, false);
      if (made == 2) ui::SetKeyDown(VK_ESCAPE, true);
      return "filled";
    }
  } again;
  auto page = Page("<p><span class=\"OvPlaceholder\" placeholderid=\"A\">a</span></p>"
                   "<p><span class=\"OvPlaceholder\" placeholderid=\"B\">b</span></p>"
                   "<p><span class=\"OvPlaceholder\" placeholderid=\"C\">c</span></p>");
  // Down before the update begins, released during the first fill and pressed again during the
  // second. The stop takes effect before the third, so made ends at 2 and one placeholder is left.
  ui::SetKeyDown(VK_ESCAPE, true);
  PlaceholderUtilities::UpdateAllPlaceholders(page.get(), &again, true, false);
  // The key state outlives this test, so it is released here whatever the update did with it.
  ui::SetKeyDown(VK_ESCAPE, false);
  EXPECT_EQ(again.made, 2) << "the first two filled, the third stopped by the second press";
  int notUpdated = -1;
  EXPECT_EQ(PlaceholderUtilities::CountPlaceholders(page.get(), notUpdated), 3);
  EXPECT_EQ(notUpdated, 1);
}

TEST_F(PlaceholderTest, EscHeldDownStopsTheUpdateAndLeavesTheRestAsItWas) {
  EscapeHelper helper;
  auto page = Page("<p><span class=\"OvPlaceholder\" placeholderid=\"A\">a</span></p>"
                   "<p><span class=\"OvPlaceholder\" placeholderid=\"B\">b</span></p>"
                   "<p><span class=\"OvPlaceholder\" placeholderid=\"C\">c</span></p>");
  PlaceholderUtilities::UpdateAllPlaceholders(page.get(), &helper, true, false);
  // Released before the second update below, which is meant to run without Esc.
  ui::SetKeyDown(VK_ESCAPE, false);
  EXPECT_EQ(helper.made, 1);
  int notUpdated = -1;
  EXPECT_EQ(PlaceholderUtilities::CountPlaceholders(page.get(), notUpdated), 3);
  EXPECT_EQ(notUpdated, 2) << "the placeholders after the Esc stay as they were";
  // Without Esc the next update fills the rest.
  PlaceholderUtilities::UpdateAllPlaceholders(page.get(), &helper, true, true);
  // The last argument limits this pass to unfilled placeholders: B and C bring the count from 1 to
  // 3, where filling A again would make it 4.
  EXPECT_EQ(helper.made, 3);
  EXPECT_EQ(PlaceholderUtilities::CountPlaceholders(page.get(), notUpdated), 3);
  EXPECT_EQ(notUpdated, 0);
}

// How many placeholders had been made each time the windows were painted.
std::vector<int> gMadeAtPaint;
// The paint pump is a plain function without arguments, so it reaches the helper through this
// pointer.
const EscapeHelper* gPaintedHelper = nullptr;
void RecordPaint() { gMadeAtPaint.push_back(gPaintedHelper != nullptr ? gPaintedHelper->made : -1); }

TEST_F(PlaceholderTest, TheWindowsArePaintedWhileTheUpdateRuns) {
  EscapeHelper helper;
  helper.made = 1;  // no Esc this time
  gPaintedHelper = &helper;
  gMadeAtPaint.clear();
  ui::SetPaintPump(&RecordPaint);
  auto page = Page("<p><span class=\"OvPlaceholder\" placeholderid=\"A\">a</span></p>"
                   "<p><span class=\"OvPlaceholder\" placeholderid=\"B\">b</span></p>"
                   "<p><span class=\"OvPlaceholder\" placeholderid=\"C\">c</span></p>");
  PlaceholderUtilities::UpdateAllPlaceholders(page.get(), &helper, true, false);
  // The pump and the pointer are cleared together, because the helper they lead to is local to
  // this test.
  ui::SetPaintPump(nullptr);
  gPaintedHelper = nullptr;
  // Three placeholders on top of the starting value of 1.
  EXPECT_EQ(helper.made, 4);
  // Before each placeholder, not only once the page is done.
  for (int made : {1, 2, 3}) EXPECT_NE(std::find(gMadeAtPaint.begin(), gMadeAtPaint.end(), made), gMadeAtPaint.end()) << made;
}

// A page of sections: a header, a table, a closing line, all inside levels
// of divisions (a page wrapped in a styled division, written by an editor
// that nests one per paragraph ...).
std::string NestedPage(const char* holder, int levels) {
  // The closing tags are put in front of those already there, so they mirror the opening ones.
  std::string open, close;
  for (int i = 0; i < levels; ++i) {
    open += std::string("<") + holder + ">";
    close = std::string("</") + holder + ">" + close;
  }
  return open +
         "<span class=\"OvPlaceholder\" placeholderid=\"AppName\">x</span><h1>Title</h1>"
         "<span class=\"OvPlaceholder\" placeholderid=\"Table\">x</span><p>The end</p>" +
         close;
}

// The same with the table's placeholder in a paragraph of its own text.
std::string InParagraph(std::string page) {
  const std::string table = "<span class=\"OvPlaceholder\" placeholderid=\"Table\">x</span>";
  // Relies on NestedPage writing the table's placeholder exactly like this; if the text were not
  // found, replace would throw. page is a by-value copy, so the caller's string is unchanged.
  return page.replace(page.find(table), table.size(), "<p>Before " + table + "</p>");
}

// However deep the elements around them nest, every placeholder is filled
// where it stands, the page in its order: a table leaves a paragraph or a
// heading (which cannot hold it), never the division it stands in with the
// rest of the page (the header then stood after everything, and a page
// nested 31 deep came back with its placeholders unfilled).
TEST_F(PlaceholderTest, PlaceholdersAreFilledWhereTheyStandHoweverDeepThePageNests) {
  const struct {
    const char* what;
    std::string body;
    const wchar_t* around;  // the element the table ends up in
  } cases[] = {
      {"one division", NestedPage("div", 1), L"DIV"},
      {"31 divisions", NestedPage("div", 31), L"DIV"},
      {"200 divisions", NestedPage("div", 200), L"DIV"},
      {"40 quotations", NestedPage("blockquote", 40), L"BLOCKQUOTE"},
      {"a paragraph in 60 divisions", InParagraph(NestedPage("div", 60)), L"DIV"},
      {"a heading alone", "<h2><span class=\"OvPlaceholder\" placeholderid=\"Table\">x</span></h2>"
                          "<span class=\"OvPlaceholder\" placeholderid=\"AppName\">x</span>"
                          "<h1>Title</h1><p>The end</p>",
       L"BODY"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TableHelper helper;
    auto page = Page(c.body);
    ASSERT_TRUE(page);
    EXPECT_EQ(PlaceholderUtilities::UpdateAllPlaceholders(page.get(), &helper, true, false), 0);
    int notUpdated = -1;
    // AppName and Table: moving a placeholder out of its paragraph or heading neither loses nor
    // doubles it.
    EXPECT_EQ(PlaceholderUtilities::CountPlaceholders(page.get(), notUpdated), 2);
    EXPECT_EQ(notUpdated, 0);
    // Even where the table had to move, it was made once.
    EXPECT_EQ(helper.tablesMade, 1);
    const std::wstring body = page->Body()->InnerHTML();
    const std::wstring appName =
        HtmlWideFromUtf8(helper.OnUpdatePlaceholder(PlaceholderItem("", "", "AppName", "")).GetString());
    // The application's name is asked of the helper, since the test does not know it. The > and <
    // around it require it to be the entire text of an element and not part of a longer one.
    const std::size_t name = body.find(L">" + appName + L"<");
    const std::size_t title = body.find(L"Title"), table = body.find(L"R2X"), end = body.find(L"The end");
    ASSERT_NE(name, std::wstring::npos) << HtmlUtf8FromWide(body);
    ASSERT_NE(table, std::wstring::npos);
    // In the heading case the table stands ahead of the name and the title, so this order does not
    // apply.
    if (std::string(c.what) != "a heading alone") {
      EXPECT_LT(name, title) << "the header first";
      EXPECT_LT(title, table);
      EXPECT_LT(table, end) << HtmlUtf8FromWide(body);
    }
    const HtmlElementPtr filled = page->All()->Tags(L"TABLE")->Item(0);
    ASSERT_TRUE(filled);
    // The table's parent is the placeholder's own SPAN, so the element that holds the placeholder
    // is one step further up. For the heading alone that is BODY, as the emptied H2 is gone.
    const HtmlElementPtr span = filled->ParentElement();
    ASSERT_TRUE(span && span->ParentElement());
    EXPECT_EQ(span->ParentElement()->TagName(), c.around);
    EXPECT_EQ(Messages(), 0u) << "the pass says nothing itself";
  }
}

// A host whose sub-templates "L0", "L1" ... each hold a placeholder of
// their own and the next one, down to a given depth; "Self" includes itself.
class ChainHelper : public GenerateReportHelper {
public:
  explicit ChainHelper(int depth) : m_depth(depth) {}
  CString OnUpdatePlaceholder(const PlaceholderItem& item) override {
    const std::string id = item.GetPlaceholderID().GetString();
    if (id == "Name") return "named";
    if (id == "Self") return "<span class='OvPlaceholder' type='Template' placeholderid='Self'>x</span>";
    if (id.rfind("L", 0) != 0) return GenerateReportHelper::OnUpdatePlaceholder(item);
    // Levels count from 0, so a depth of 31 gives L0 to L30. Each level brings a Name placeholder,
    // and each but the last also the sub-template of the next level.
    const int level = std::stoi(id.substr(1));
    std::string html = "<p>level " + id + " <span class='OvPlaceholder' placeholderid='Name'>n</span></p>";
    if (level + 1 < m_depth)
      html += "<div><span class='OvPlaceholder' type='Template' placeholderid='L" + std::to_string(level + 1) +
              "'>x</span></div>";
    return html.c_str();
  }

private:
  int m_depth;
};

// Sub-templates are filled as deep as they nest, up to the passes' bound
// (31 levels, each with a placeholder of its own); deeper, or a sub-template
// that includes itself, the update says the page is unfinished (and says
// nothing itself: who shows or writes the page tells the user) rather than
// give a page filled in part as a whole one. The elements around them do
// not count against the bound.
TEST_F(PlaceholderTest, SubTemplatesNestedBeyondTheBoundLeaveThePageUnfinished) {
  const struct {
    const char* what;
    int depth;
    int divisions;
    const char* first;
    long result;
  } cases[] = {
      {"31 levels", 31, 0, "L0", HtmlResult::Ok},
      {"31 levels inside 100 divisions", 31, 100, "L0", HtmlResult::Ok},
      {"32 levels", 32, 0, "L0", PlaceholderUtilities::kUpdateUnfinished},
      {"one that includes itself", 1, 0, "Self", PlaceholderUtilities::kUpdateUnfinished},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ChainHelper helper(c.depth);
    std::string open;
    // The divisions are left open; the HTML parser closes them at the end of the body.
    for (int i = 0; i < c.divisions; ++i) open += "<div>";
    auto page = Page(open + "<span class=\"OvPlaceholder\" type=\"Template\" placeholderid=\"" + c.first + "\">x</span>");
    ASSERT_TRUE(page);
    EXPECT_EQ(PlaceholderUtilities::UpdateAllPlaceholders(page.get(), &helper, true, false), c.result);
    int notUpdated = -1;
    PlaceholderUtilities::CountPlaceholders(page.get(), notUpdated);
    // Holds in both directions: a finished page has no unfilled placeholder, and an unfinished one
    // has at least one.
    EXPECT_EQ(notUpdated == 0, c.result == HtmlResult::Ok);
    if (c.result == HtmlResult::Ok) {
      const std::wstring body = page->Body()->InnerHTML();
      // Looks for the deepest level, "level L30 " at depth 31. The blank at the end keeps a
      // shorter number such as L3 from matching a longer one.
      EXPECT_NE(body.find(L"level L" + std::to_wstring(c.depth - 1) + L" "), std::wstring::npos);
    }
    EXPECT_EQ(Messages(), 0u);
  }
  EXPECT_NE(std::string(PlaceholderUtilities::UnfinishedUpdateReason().GetString()).find("more than 31 levels deep"),
            std::string::npos);
}

TEST_F(PlaceholderTest, AnXmlSettingIsWrittenIntoEveryXmlPlaceholder) {
  auto page = Page(
      "<span class=\"OvPlaceholder\" data=\"&lt;Fav&gt;&lt;Plot Width='1'/&gt;&lt;/Fav&gt;\">a</span>"
      "<span class=\"OvPlaceholder\" placeholderid=\"AppName\">b</span>");
  // An empty path names nothing to set, and the call answers 1 instead of 0.
  EXPECT_EQ(PlaceholderUtilities::SetPlaceholderXMLValue(page.get(), {}, "2"), 1);
  // The path runs from the root element through Plot to its attribute Width. The second
  // placeholder holds no XML, and that does not make the call fail.
  EXPECT_EQ(PlaceholderUtilities::SetPlaceholderXMLValue(page.get(), {"Fav", "Plot", "Width"}, "2"), 0);
  PlaceholderItem item;
  PlaceholderUtilities::GetPlaceholderFromElement(nullptr, FirstSpan(*page).get(), item);
  // The attribute came in with single quotes and is found with double ones, so the XML is written
  // anew and not patched as text.
  EXPECT_NE(std::string(item.GetData().GetString()).find("Width=\"2\""), std::string::npos) << item.GetData();
  EXPECT_TRUE(PlaceholderUtilities::HasPlaceholders(page.get()));
}

}  // namespace
