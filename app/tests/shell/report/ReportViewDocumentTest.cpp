// Which page the report view shows for the open document: the model's
// stored report as it was stored (not filled again), else a copy of the
// document's template as "oztemplate.htm", filled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <libxml/HTMLparser.h>
#include <libxml/xpath.h>

#include "app/core/CurrentDocument.h"
#include "app/core/CurrentObjects.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraModelUtilities.h"
#include "app/project/OzmiraProject.h"
#include "app/project/ProjectUtilities.h"
#include "app/report/CommandLineReport.h"
#include "app/plottasks/ReportControls.h"
#include "app/report/ReportView.h"
#include "app/shell/mainframe/ApplyPredSetComboBox.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "app/tests/shell/templates/OpenDocumentFixture.h"
#include "model/info/ModelInfo.h"
#include "platform/html/HtmlDocument.h"
#include "platform/mht/WebArchive.h"
#include "project/core/NCProject.h"
#include "reportgen/GenerateReportUtilities.h"

namespace {

namespace fs = std::filesystem;

// The texts of the page's spans, read with libxml2.
std::vector<std::string> ReportDocumentTestSpans(const std::string& html) {
  std::vector<std::string> texts;
  htmlDocPtr doc = htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8",
                                  HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
  if (!doc) return texts;
  xmlXPathContextPtr context = xmlXPathNewContext(doc);
  xmlXPathObjectPtr found = xmlXPathEvalExpression(BAD_CAST "//span", context);
  if (found && found->nodesetval)
    for (int i = 0; i < found->nodesetval->nodeNr; ++i) {
      xmlChar* text = xmlNodeGetContent(found->nodesetval->nodeTab[i]);
      texts.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
      xmlFree(text);
    }
  xmlXPathFreeObject(found);
  xmlXPathFreeContext(context);
  xmlFreeDoc(doc);
  return texts;
}

class ReportViewDocumentTest : public opendocumenttest::OpenDocumentTest {
protected:
  void MakeView() {
    ASSERT_TRUE(target.Create(nullptr, "target", 0, CRect(0, 0, 400, 300), nullptr, 0));
    ASSERT_TRUE(view.Create(nullptr, "report", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &target, 1));
    view.OnInitialUpdate();
  }
  std::string Page() { return view.GetHtmlDocument() ? view.GetHtmlDocument()->Serialize() : std::string(); }
  // A template page of the test's, its path.
  std::string WriteTemplatePage(const char* name, const std::string& html) {
    const std::string file = PathOf(name);
    std::ofstream out(file, std::ios::binary);
    out << html;
    return file;
  }
  // The program's current project is the document's; the hooks before.
  CurrentObjectHooks AnswerWithTheDocumentsProject() {
    CurrentObjectHooks hooks = InstallCurrentObjectHooks(CurrentObjectHooks());
    const CurrentObjectHooks kept = hooks;
    hooks.getCurrentProject = [this](bool secondary) { return secondary ? nullptr : document->GetProject(); };
    InstallCurrentObjectHooks(hooks);
    return kept;
  }

  CWnd target;
  ReportView view;
};

// A template page of the user's.
const char kTemplatePage[] =
    "<html><head><title>t</title></head><body><p>From the template</p></body></html>";

TEST_F(ReportViewDocumentTest, WithoutAStoredReportTheTemplateCopyIsShown) {
  const std::string file = PathOf("Mine.oztemplate");
  {
    std::ofstream out(file, std::ios::binary);
    out << kTemplatePage;
  }
  document->GetTemplateConfiguration().path = file.c_str();
  MakeView();
  view.Refresh();
  EXPECT_TRUE(view.GetShownSavedReport().IsEmpty());
  // Asked before the page is serialised, which gives it a charset META.
  EXPECT_FALSE(view.IsModified()) << "the checksum is kept after loading";
  // A copy of the view's own in the report folder, named after the template.
  const std::string url = view.GetLocationURL().GetString();
  const fs::path copy = fs::path(GenerateReportUtilities::GetTempFilesFolder().GetString()) /
                        fs::path(url.substr(url.find_last_of('/') + 1));
  ASSERT_TRUE(fs::exists(copy)) << url;
  EXPECT_EQ(copy.filename().string().rfind("oztemplate", 0), 0u) << url;
  EXPECT_NE(Page().find("From the template"), std::string::npos);

}

TEST_F(ReportViewDocumentTest, AStoredReportIsShownAsStored) {
  NCProject* layer = document->GetProject()->GetProject();
  ASSERT_NE(layer, nullptr);
  const std::string stored =
      "<html><head><title>PLS</title></head><body><p>kept by the user</p><p>second</p></body></html>";
  ASSERT_TRUE(StoreModelReport(layer->GetDataSource(), document->GetProject()->GetActiveModelNumber(), stored, nullptr));
  document->GetTemplateConfiguration().path = PathOf("none.oztemplate").c_str();
  MakeView();
  view.Refresh();
  ASSERT_FALSE(view.GetShownSavedReport().IsEmpty());
  EXPECT_FALSE(view.QueryViewCommand(ReportView::kRevertToSaved).enabled) << "nothing changed yet";
  const std::string page = Page();
  EXPECT_NE(page.find("<p>kept by the user</p><p>second</p>"), std::string::npos) << page;

  // While a template is applied from the command line the stored report is
  // not used.
  document->SetApplyingCommandLineTemplate(true);
  view.Refresh();
  EXPECT_TRUE(view.GetShownSavedReport().IsEmpty());
  document->SetApplyingCommandLineTemplate(false);
}

// A colour-by choice on the Report tab fills the shown report anew and
// leaves it so: the document's other views follow, but the report is not
// loaded again from its stored page (which undid the choice until Refresh).
TEST_F(ReportViewDocumentTest, AColourByChoiceKeepsTheReportItFilledAnew) {
  NCProject* layer = document->GetProject()->GetProject();
  ASSERT_NE(layer, nullptr);
  const std::string stored = "<html><head><title>PLS</title></head><body><p>kept by the user</p></body></html>";
  ASSERT_TRUE(StoreModelReport(layer->GetDataSource(), document->GetProject()->GetActiveModelNumber(), stored, nullptr));
  document->GetTemplateConfiguration().path = PathOf("none.oztemplate").c_str();
  const CurrentObjectHooks kept = AnswerWithTheDocumentsProject();
  MakeView();
  document->AddView(&view);
  view.Refresh();
  ASSERT_FALSE(view.GetShownSavedReport().IsEmpty());
  // What the choice's filling wrote into the page.
  ASSERT_NE(view.GetHtmlDocument(), nullptr);
  HtmlElementPtr body = view.GetHtmlDocument()->Body();
  ASSERT_TRUE(body);
  body->InsertAdjacentHTML(L"beforeEnd", L"<p>filled anew</p>");
  ReportColorByComboBox combo;
  combo.Refill();
  ASSERT_GE(combo.GetCount(), 2);
  combo.SetCurSel(1);  // None
  combo.OnExecute();
  EXPECT_EQ(document->GetTemplateConfiguration().colorBy.type, ColorBySettings::NoColor);
  EXPECT_NE(Page().find("filled anew"), std::string::npos) << Page();
  document->RemoveView(&view);
  InstallCurrentObjectHooks(kept);
}

TEST_F(ReportViewDocumentTest, SavingTheModelStoresTheEditedReportWithTheProject) {
  const std::string file = PathOf("Mine.oztemplate");
  {
    std::ofstream out(file, std::ios::binary);
    out << kTemplatePage;
  }
  document->GetTemplateConfiguration().path = file.c_str();
  MakeView();
  document->AddView(&view);
  view.Refresh();
  // The program's answer for the current project: the document's.
  CurrentObjectHooks hooks = InstallCurrentObjectHooks(CurrentObjectHooks());
  const CurrentObjectHooks kept = hooks;
  hooks.getCurrentProject = [this](bool secondary) { return secondary ? nullptr : document->GetProject(); };
  InstallCurrentObjectHooks(hooks);
  NCProject* layer = document->GetProject()->GetProject();
  const int model = document->GetProject()->GetActiveModelNumber();
  ASSERT_FALSE(HasModelReport(layer, model));
  // Nothing stored yet: the first save stores the page as it is.
  ASSERT_TRUE(document->GetProject()->GetActiveModel()->SaveModelData());
  ASSERT_TRUE(HasModelReport(layer, model));
  EXPECT_NE(std::string(ReadModelReport(layer, model).GetString()).find("From the template"), std::string::npos);
  EXPECT_FALSE(view.IsModified()) << "stored";

  // An edit is stored by the next save; the stored archive unpacks to it.
  auto paragraph = view.GetHtmlDocument()->All()->Tags(L"P")->Item(0);
  ASSERT_TRUE(paragraph);
  paragraph->SetInnerHTML(L"edited by the user");
  EXPECT_TRUE(IsModelReportModified());
  ASSERT_TRUE(document->GetProject()->GetActiveModel()->SaveModelData());
  EXPECT_FALSE(IsModelReportModified());
  const CString unpacked = UnpackStoredModelReport(layer, model, "stored", PathOf("").c_str());
  ASSERT_FALSE(unpacked.IsEmpty());
  std::ifstream in(unpacked.GetString(), std::ios::binary);
  const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(page.find("edited by the user"), std::string::npos) << page;
  document->RemoveView(&view);

  // Only the open document's project has the view's report.
  EXPECT_FALSE(SaveModelReport(nullptr, model));
  InstallCurrentObjectHooks(kept);
}

// Closing asks to save only what the user changed in the report: the
// program's loads and refills of the page are no edit, nor is a save of the
// page into a report file of its own (the project still lacks it). The
// edit goes with the project's next save, which ends it.
TEST_F(ReportViewDocumentTest, ClosingAsksForTheUsersEditsOfTheReportOnly) {
  const std::string file = WriteTemplatePage(
      "Edits.oztemplate",
      "<html><head><title>e</title></head><body><p>Observations: <span class=\"OvPlaceholder\" "
      "placeholderid=\"DatasetNumObservations\"></span></p><p>Plain words</p></body></html>");
  const CurrentObjectHooks kept = AnswerWithTheDocumentsProject();
  document->GetTemplateConfiguration().path = file.c_str();
  MakeView();
  document->AddView(&view);
  auto selectPlainWords = [this] {
    HtmlDocument* page = view.GetHtmlDocument();
    HtmlElementPtr words = page->All()->Tags(L"P")->Item(1);
    ASSERT_TRUE(words);
    page->SelectContents(*words);
  };
  struct Case {
    const char* what;
    std::function<void()> act;
    bool edit;
  };
  const Case cases[] = {
      {"the page as loaded and filled", [] {}, false},
      {"the program filling the placeholders again", [this] { view.UpdateContents(); }, false},
      {"Update report", [this] { view.OnReportCommand(ReportCommand::UpdateReport); }, false},
      {"a copy of a selection", [&] { selectPlainWords(); view.OnReportCommand(ReportCommand::Copy); }, false},
      {"the page saved as a report file", [this] { view.SaveReportAs(PathOf("page.htm").c_str()); }, false},
      {"typing into the page on screen", [this] { view.PageEdited(); }, true},
      {"bold words", [&] { selectPlainWords(); view.OnReportCommand(ReportCommand::Bold); }, true},
      {"the placeholders removed", [this] { view.OnReportCommand(ReportCommand::RemoveAll); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view.Refresh();
    ASSERT_FALSE(document->IsModified()) << "a page just loaded";
    c.act();
    EXPECT_EQ(c.edit, IsModelReportEditedByUser());
    EXPECT_EQ(c.edit, document->IsModified() != FALSE);
  }

  // An edit saved into a report file of its own still goes with the
  // project's save, which stores it and ends the edit.
  view.Refresh();
  HtmlElementPtr words = view.GetHtmlDocument()->All()->Tags(L"P")->Item(1);
  ASSERT_TRUE(words);
  words->SetInnerHTML(L"words of the user");
  view.PageEdited();
  ASSERT_TRUE(view.SaveReportAs(PathOf("edited.htm").c_str()));
  EXPECT_TRUE(document->IsModified()) << "the project does not hold the edit yet";
  ASSERT_TRUE(document->GetProject()->GetActiveModel()->SaveModelData());
  EXPECT_FALSE(IsModelReportEditedByUser());
  const CString unpacked = UnpackStoredModelReport(document->GetProject()->GetProject(),
                                                   document->GetProject()->GetActiveModelNumber(), "stored",
                                                   PathOf("").c_str());
  ASSERT_FALSE(unpacked.IsEmpty());
  std::ifstream in(unpacked.GetString(), std::ios::binary);
  const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(stored.find("words of the user"), std::string::npos) << stored;
  document->RemoveView(&view);
  InstallCurrentObjectHooks(kept);
}

TEST_F(ReportViewDocumentTest, TheFilledTemplateGivesTheValuesOfTheUnattendedReport) {
  const std::string file = WriteTemplatePage(
      "Values.oztemplate",
      "<html><head><title>v</title></head><body><p>Observations: <span class=\"OvPlaceholder\" "
      "placeholderid=\"DatasetNumObservations\"></span></p><p>Responses: <span class=\"OvPlaceholder\" "
      "placeholderid=\"ModelYVariableNames\"></span></p></body></html>");
  const CurrentObjectHooks kept = AnswerWithTheDocumentsProject();
  document->GetTemplateConfiguration().path = file.c_str();
  MakeView();
  view.Refresh();
  ASSERT_TRUE(view.GetShownSavedReport().IsEmpty()) << "no stored report: the template is filled";
  const std::string shown = Page();
  CString error;
  const std::string unattended = PathOf("unattended.html");
  ASSERT_TRUE(WriteReportFromTemplate(file.c_str(), unattended.c_str(), error)) << error.GetString();
  std::ifstream in(unattended, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  InstallCurrentObjectHooks(kept);
  const std::vector<std::string> values = ReportDocumentTestSpans(shown);
  EXPECT_EQ(values, (std::vector<std::string>{"20", "Weight, Waist, Pulse"})) << shown;
  EXPECT_EQ(values, ReportDocumentTestSpans(written)) << written;
  EXPECT_EQ(shown.find("OvPlaceholder\""), std::string::npos) << "every placeholder filled";
}

// The text of the page's element of class cls, read with libxml2 as a
// browser shows it: runs of white space become one blank.
std::string ReportDocumentTestShownText(const std::string& html, const char* cls) {
  std::string shown;
  htmlDocPtr doc = htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8",
                                  HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
  if (!doc) return shown;
  xmlXPathContextPtr context = xmlXPathNewContext(doc);
  const std::string path = std::string("//*[@class='") + cls + "']";
  xmlXPathObjectPtr found = xmlXPathEvalExpression(BAD_CAST path.c_str(), context);
  if (found && found->nodesetval && found->nodesetval->nodeNr > 0) {
    xmlChar* text = xmlNodeGetContent(found->nodesetval->nodeTab[0]);
    for (const char* c = text ? reinterpret_cast<const char*>(text) : ""; *c; ++c) {
      const bool blank = std::isspace(static_cast<unsigned char>(*c)) != 0;
      if (!blank) shown += *c;
      else if (!shown.empty() && shown.back() != ' ') shown += ' ';
    }
    xmlFree(text);
  }
  xmlXPathFreeObject(found);
  xmlXPathFreeContext(context);
  xmlFreeDoc(doc);
  return shown;
}

// The footer of the objective's own page, saved as a report file, names
// the model and its creation as one sentence: "Model M1, created ...", no
// blank before the comma, whichever road filled and saved it.
TEST_F(ReportViewDocumentTest, TheSavedReportsFooterNamesTheModelBeforeItsComma) {
  const CurrentObjectHooks kept = AnswerWithTheDocumentsProject();
  document->GetTemplateConfiguration().path.Empty();
  MakeView();
  document->AddView(&view);
  view.Refresh();
  OzmiraProject* project = document->GetProject();
  const std::unique_ptr<ModelInfo> info(project->GetProject()->GetModelInfo(project->GetActiveModelNumber()));
  ASSERT_NE(info, nullptr);
  const std::string name = info->name.GetString();
  ASSERT_FALSE(name.empty());
  struct Road {
    const char* what;
    bool fillAgain;
    const char* file;
  };
  const Road roads[] = {{"shown, saved as HTML", false, "saved.htm"},
                        {"filled again, saved as HTML", true, "again.htm"},
                        {"saved as a web archive", false, "saved.mht"}};
  for (const Road& road : roads) {
    SCOPED_TRACE(road.what);
    if (road.fillAgain) view.UpdateContents();
    std::string file = PathOf(road.file);
    ASSERT_TRUE(view.SaveReportAs(file.c_str()));
    if (fs::path(file).extension() == ".mht") {
      std::string error;
      fs::create_directories(PathOf("unpacked"));
      ASSERT_TRUE(UnpackMhtFile(file, PathOf("unpacked"), "page.htm", "parts", &error)) << error;
      file = PathOf("unpacked") + "/page.htm";
    }
    std::ifstream in(file, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string footer = ReportDocumentTestShownText(saved, "ovfooter");
    EXPECT_NE(footer.find("Model " + name + ", created "), std::string::npos) << footer;
  }
  document->RemoveView(&view);
  InstallCurrentObjectHooks(kept);
}

// A model command's refresh of the report (Add component, Remove
// component) gives the page on screen the model's new values: the model's
// stored report too, which loaded afresh would show the values it was
// stored with.
TEST_F(ReportViewDocumentTest, AModelCommandsRefreshGivesThePageTheModelsNewValues) {
  const char kComponents[] =
      "<html><head><title>c</title></head><body><p>Components: <span class=\"OvUpdatedPlaceholder\" "
      "placeholderid=\"ModelNumComponents\">2</span></p></body></html>";
  struct Case {
    const char* what;
    bool stored;
  };
  // The template's page first: the project holds no report of the model
  // until the second case stores one.
  const Case cases[] = {{"the template's page", false}, {"the model's stored report", true}};
  const CurrentObjectHooks kept = AnswerWithTheDocumentsProject();
  document->GetTemplateConfiguration().path = WriteTemplatePage("Components.oztemplate", kComponents).c_str();
  NCProject* layer = document->GetProject()->GetProject();
  const int number = document->GetProject()->GetActiveModelNumber();
  MakeView();
  document->AddView(&view);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.stored) {
      ASSERT_TRUE(StoreModelReport(layer->GetDataSource(), number, kComponents, nullptr));
    }
    view.Refresh();
    ASSERT_EQ(!view.GetShownSavedReport().IsEmpty(), c.stored);
    ASSERT_EQ(ReportDocumentTestSpans(Page()), std::vector<std::string>{"2"});
    ProjectionModel* model = document->GetProject()->GetActiveModel()->GetModel();
    ASSERT_NE(model, nullptr);
    OzmiraModelUtilities::FitNextComponent(model);
    UpdateReport(false, "Updating report after adding a component.");
    EXPECT_EQ(ReportDocumentTestSpans(Page()), std::vector<std::string>{"3"}) << Page();
    OzmiraModelUtilities::DeleteComponent(model);
    UpdateReport(false, "Updating report after removing a component.");
    EXPECT_EQ(ReportDocumentTestSpans(Page()), std::vector<std::string>{"2"}) << Page();
  }
  document->RemoveView(&view);
  InstallCurrentObjectHooks(kept);
}

}  // namespace

// A stored page whose placeholders were never filled (the template's page a
// project made on the command line stores) is filled when shown and stored
// again filled; a page filled before, even in part, shows as it was stored.
TEST_F(ReportViewDocumentTest, AStoredPageNeverFilledIsFilledOnceAndStored) {
  struct Case {
    const char* what;
    const char* observations;  // the first span as stored
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"never filled", "<span class=\"OvPlaceholder\" placeholderid=\"DatasetNumObservations\"></span>", {"20", "20"}},
      {"filled in part", "<span class=\"OvUpdatedPlaceholder\" placeholderid=\"DatasetNumObservations\">7</span>",
       {"7", ""}},
  };
  CurrentObjectHooks hooks = InstallCurrentObjectHooks(CurrentObjectHooks());
  const CurrentObjectHooks kept = hooks;
  hooks.getCurrentProject = [this](bool secondary) { return secondary ? nullptr : document->GetProject(); };
  InstallCurrentObjectHooks(hooks);
  document->GetTemplateConfiguration().path = PathOf("none.oztemplate").c_str();
  MakeView();
  document->AddView(&view);
  NCProject* layer = document->GetProject()->GetProject();
  const int model = document->GetProject()->GetActiveModelNumber();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string stored = std::string("<html><head><title>t</title></head><body><p>") + c.observations +
                               "</p><p><span class=\"OvPlaceholder\" placeholderid=\"DatasetNumObservations\">"
                               "</span></p></body></html>";
    ASSERT_TRUE(StoreModelReport(layer->GetDataSource(), model, stored, nullptr));
    ASSERT_TRUE(document->GetProject()->Save());
    ASSERT_FALSE(document->IsModified());
    view.Refresh();
    ASSERT_FALSE(view.GetShownSavedReport().IsEmpty());
    EXPECT_EQ(ReportDocumentTestSpans(Page()), c.shown) << Page();
    EXPECT_FALSE(view.IsModified());
    EXPECT_FALSE(document->IsModified()) << "the program's own store is no change to save on closing";
    // What the next opening shows: the page as the project holds it now.
    const CString unpacked = UnpackStoredModelReport(layer, model, "again", PathOf("").c_str());
    ASSERT_FALSE(unpacked.IsEmpty());
    std::ifstream in(unpacked.GetString(), std::ios::binary);
    const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(ReportDocumentTestSpans(now), c.shown) << now;
  }
  document->RemoveView(&view);
  InstallCurrentObjectHooks(kept);
}

namespace {

// The alternative texts of the page's pictures (each says what its
// picture's header says), in page order.
std::vector<std::string> ReportDocumentTestPictureTexts(const std::string& html) {
  std::vector<std::string> texts;
  const std::regex alt("<img[^>]* alt=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), alt); it != std::sregex_iterator(); ++it)
    texts.push_back((*it)[1]);
  return texts;
}

}  // namespace

// The Report tab's prediction-set list over a report stored with the
// project: each entry names a set (the training set first: the workset),
// a pick toggles that entry alone, and closing the list makes exactly the
// checked sets the ones the report's pictures show, the page filled again
// where it stands (not the stored page loaded again). A picture whose
// placeholder kept a set list of its own follows the choice too. The text
// of the closed control is read between the picks, as the ribbon reads it
// whenever it is drawn: that is no reason to forget the picks.
TEST_F(ReportViewDocumentTest, ThePredictionSetListMakesTheReportShowTheCheckedSets) {
  const CurrentObjectHooks kept = AnswerWithTheDocumentsProject();
  OzmiraProject* project = document->GetProject();
  {
    auto parts = linnerudtest::LinnerudParts("Newcomers", 1, 5);
    ASSERT_TRUE(project->ImportPredictionSet(parts.get(), "Newcomers"));
    // As the program's import does: its predictions made and kept.
    ASSERT_NE(nullptr, project->CreatePredictions(2, 0, true));
  }
  const std::string file = WriteTemplatePage(
      "Sets.oztemplate",
      "<html><head><title>s</title></head><body>"
      "<div><span class=\"OvPlaceholder\" data=\"<Plot PlotUniqueID='4'><Group><Series Name='t' component1='2'/>"
      "<XAxisSeries Name='t' component1='1'/></Group></Plot>\"></span></div>"
      "<div><span class=\"OvPlaceholder\" data=\"<Plot PlotUniqueID='5' Predictions='2'><Group><Series Name='t' "
      "component1='2'/><XAxisSeries Name='t' component1='1'/></Group></Plot>\"></span></div></body></html>");
  document->GetTemplateConfiguration().path = file.c_str();
  MakeView();
  document->AddView(&view);
  view.Refresh();
  project->SetActivePredictionSets({0});
  view.UpdateContents();
  const std::string training = project->GetDataSetName(1, true).GetString();
  std::vector<std::string> shown = ReportDocumentTestPictureTexts(Page());
  ASSERT_EQ(2u, shown.size()) << Page();
  EXPECT_EQ(std::string::npos, shown[0].find("Data source")) << "the workset alone: " << shown[0];
  EXPECT_NE(std::string::npos, shown[1].find("Newcomers")) << "its own set: " << shown[1];
  // The report goes with the project: a reload would show this page.
  ASSERT_TRUE(project->GetActiveModel()->SaveModelData());

  ApplyPredSetComboBox sets;
  sets.OnSetPopup(true);
  OvControlCheckComboBoxList* list = sets.GetCheckList();
  ASSERT_EQ(2, list->GetCount());
  EXPECT_EQ(training, list->GetText(0).GetString());
  EXPECT_EQ("Newcomers", std::string(list->GetText(1).GetString()));
  sets.OnSetPopup(false);

  struct Pick {
    std::vector<int> toggled;  // entries clicked while the list is open
    std::vector<int> active;   // the project's sets after the list closed
    bool names[2];             // whether the pictures name the training set, the new set
  };
  const Pick picks[] = {
      {{1}, {0, 2}, {true, true}},
      {{0}, {2}, {false, true}},
      {{0, 0}, {2}, {false, true}},  // back where it was: nothing changes
      {{1}, {0}, {false, false}},    // none checked: the workset
      {{0, 1}, {2}, {false, true}},
  };
  for (const Pick& pick : picks) {
    std::string what = "toggled";
    for (int item : pick.toggled) what += " " + std::to_string(item);
    SCOPED_TRACE(what);
    sets.OnSetPopup(true);
    std::vector<bool> before;
    for (int i = 0; i < list->GetCount(); ++i) before.push_back(list->IsChecked(i));
    for (int item : pick.toggled) {
      list->ClickItem(item);
      sets.GetListBoxText();
    }
    for (int i = 0; i < list->GetCount(); ++i) {
      const auto times = std::count(pick.toggled.begin(), pick.toggled.end(), i);
      EXPECT_EQ(before[static_cast<std::size_t>(i)] != (times % 2 == 1), list->IsChecked(i)) << "entry " << i;
    }
    sets.OnSetPopup(false);
    EXPECT_EQ(pick.active, project->GetActivePredictionSets());
    shown = ReportDocumentTestPictureTexts(Page());
    ASSERT_EQ(2u, shown.size()) << Page();
    for (const std::string& picture : shown) {
      EXPECT_EQ(pick.names[0], picture.find(training) != std::string::npos) << picture;
      EXPECT_EQ(pick.names[1], picture.find("Newcomers") != std::string::npos) << picture;
    }
  }
  document->RemoveView(&view);
  InstallCurrentObjectHooks(kept);
}
