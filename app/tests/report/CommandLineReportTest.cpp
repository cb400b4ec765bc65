// The program run as a child without a display, writing the report of the
// example template ("/r"): the values it shows against numbers computed
// with numpy, its pictures beside it, and the report requests it refuses
// without leaving anything half-written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/core/ProgramFolderTest.h"
#include "platform/html/HtmlDocument.h"
#include "platform/html/LibxmlHtmlDocument.h"

namespace {

namespace fs = std::filesystem;
using namespace programrunner;

// The repository, from the test data folder (app/tests/data) the build names in
// full; __FILE__ may be relative to the build folder.
const std::string kSource = fs::path(OZ_TEST_DATA_DIR).parent_path().parent_path().parent_path().string();
const std::string kIris = kSource + "/examples/iris.csv";
const std::string kTemplate = kSource + "/examples/iris_overview.oztemplate";

std::map<int, double> IrisR2X() {
  std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/report_values_reference.txt");
  std::map<int, double> shares;
  for (std::string kind; in >> kind;) {
    if (kind == "iris_r2x") {
      int a = 0;
      double value = 0;
      in >> a >> value;
      shares[a] = value;
    } else {
      std::string rest;
      std::getline(in, rest);
    }
  }
  return shares;
}

// The text a filled placeholder holds.
std::string ValueOf(const std::string& html, const std::string& id) {
  const std::regex filled("placeholderid=\"" + id + "\"[^>]*>([^<]*)<");
  std::smatch match;
  return std::regex_search(html, match, filled) ? match[1].str() : std::string("(missing)");
}

class CommandLineReportTest : public ProgramFolderTest {
protected:
  CommandLineReportTest() : ProgramFolderTest("ozreport") {}
};

TEST_F(CommandLineReportTest, TheExampleReportShowsTheModelsValuesAndItsPicturesBesideIt) {
  const RunResult made = Run(OZ_OZMIRA_PROGRAM, {"/i", kIris, "/o", "out/iris.otp", "/a", kTemplate, "/r",
                                                 "out/iris_report.html", "/Y", "/hide"});
  ASSERT_EQ(made.status, 0) << made.err;
  // Nothing to report (the plot layer writes an empty line for each plot
  // that finds no stored plot settings).
  EXPECT_EQ(made.err.find_first_not_of("\n"), std::string::npos) << made.err;
  const std::string html = ReadAll(folder + "/out/iris_report.html");
  ASSERT_FALSE(html.empty());
  // Every placeholder was filled.
  EXPECT_EQ(html.find("class=\"OvPlaceholder\""), std::string::npos);

  EXPECT_EQ(ValueOf(html, "DatasetNumObservations"), "150");
  // The four measurements are the model's X variables; Species, the fifth
  // column, is counted apart as the qualitative one (the row "Variables 5"
  // counted it among them).
  EXPECT_EQ(ValueOf(html, "ModelNumXVariables"), "4");
  EXPECT_EQ(ValueOf(html, "DatasetNumQualVariables"), "1");
  const int components = std::atoi(ValueOf(html, "ModelNumComponents").c_str());
  ASSERT_GE(components, 1);
  const std::map<int, double> r2x = IrisR2X();
  ASSERT_TRUE(r2x.count(components));
  // The percentage is truncated; the stored fit itself agrees to 0.001.
  EXPECT_EQ(ValueOf(html, "R2XCum"), std::to_string(static_cast<int>(r2x.at(components) * 100.0)) + "%");
  const RunResult summary = Run(OZ_PROJECT_SUMMARY_TOOL, {"out/iris.otp"});
  const std::regex fit("R2X\\(cum\\): ([0-9.]+)");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(summary.out, match, fit)) << summary.out;
  EXPECT_NEAR(std::stod(match[1]), r2x.at(components), 0.001);
  // The report's Q2(cum) is the predictive ability over Y: a PCA has none
  // to show, though the summary prints the cross-validated value it keeps.
  const std::regex q2("Q2\\(cum\\): ([-0-9.e]+)");
  EXPECT_TRUE(std::regex_search(summary.out, match, q2)) << summary.out;
  EXPECT_EQ(ValueOf(html, "Q2Cum"), "");
  EXPECT_NE(html.find("placeholderid=\"Q2Cum\" atomicselection=\"true\"><strong>N/A</strong>"), std::string::npos);
  // The summary names the scaling the model was fitted with.
  EXPECT_NE(summary.out.find("scaling: Unit Variance\nX scaling: UV\n"), std::string::npos) << summary.out;

  // Both plots are pictures in the folder beside the report, named
  // relative to it, so the page outlives the program's temporary folder.
  const std::regex image("<img src=\"([^\"]+)\"");
  int pictures = 0;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), image); it != std::sregex_iterator(); ++it) {
    const std::string src = (*it)[1];
    EXPECT_EQ(src.rfind("iris_report_files/", 0), 0u) << src;
    EXPECT_TRUE(fs::is_regular_file(folder + "/out/" + src)) << src;
    ++pictures;
  }
  EXPECT_EQ(pictures, 2);
  // Their headers are those of the plot windows: the distance to the model
  // drawn along the point number is titled as its window is.
  const std::regex alt("<img [^>]*alt=\"([^\"]*)\"");
  std::vector<std::string> headers;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), alt); it != std::sregex_iterator(); ++it)
    headers.push_back((*it)[1].str());
  EXPECT_EQ(headers, (std::vector<std::string>{"Scores Comp[1] vs. Comp[2]", "Distance to Model"}));
  // The section over the observations beyond the critical distance was
  // written once per such flower, each with its number: the page's text
  // holds no marker (the section itself is kept with its placeholder, so
  // that the page can be filled again).
  EXPECT_NE(html.find("<p>Flower "), std::string::npos);
  {
    std::string error;
    std::unique_ptr<HtmlDocument> page = ParseHtmlDocument(html, &error);
    ASSERT_TRUE(page && page->Body()) << error;
    EXPECT_EQ(page->Body()->InnerText().find(L"iObs"), std::wstring::npos);
  }
  // The loadings list: one row per variable, its cells the loadings as the
  // series tool prints them, written with seven significant digits.
  const RunResult loadings = Run(OZ_PRINT_SERIES_TOOL, {"out/iris.otp", "P", "1"});
  ASSERT_EQ(loadings.status, 0) << loadings.err;
  std::istringstream lines(loadings.out);
  std::string header, line;
  std::getline(lines, header);
  std::vector<std::string> variables;
  {
    std::istringstream cells(header);
    std::string cell;
    std::getline(cells, cell, ',');
    while (std::getline(cells, cell, ',')) variables.push_back(cell);
  }
  std::vector<std::vector<double>> p;
  while (std::getline(lines, line)) {
    std::istringstream cells(line);
    std::string cell;
    std::getline(cells, cell, ',');
    p.emplace_back();
    while (std::getline(cells, cell, ',')) p.back().push_back(std::stod(cell));
  }
  ASSERT_EQ(p.size(), 2u) << loadings.out;
  ASSERT_EQ(variables.size(), 4u);
  for (std::size_t j = 0; j < variables.size(); ++j) {
    char first[32], second[32];
    std::snprintf(first, sizeof first, "%.7g", p[0][j]);
    std::snprintf(second, sizeof second, "%.7g", p[1][j]);
    const std::string row = ">" + variables[j] + "</td>\n<td align=\"right\">" + programrunner::NumberOfAProgram(first) +
                            "</td>\n<td align=\"right\">" + programrunner::NumberOfAProgram(second) + "</td>";
    EXPECT_NE(html.find(row), std::string::npos) << row;
  }
  // Opening the project writes a report too (here from a page without
  // model settings, so the model stays); a bare report name goes beside the
  // project.
  std::ofstream(folder + "/plain.htm") << "<html><body><p>N = <span class=\"OvPlaceholder\" "
                                          "placeholderid=\"DatasetNumObservations\"></span></p></body></html>\n";
  const RunResult opened = Run(OZ_OZMIRA_PROGRAM, {"/u", "out/iris.otp", "/a", "plain.htm", "/r", "opened.html", "/hide"});
  ASSERT_EQ(opened.status, 0) << opened.err;
  EXPECT_EQ(ValueOf(ReadAll(folder + "/out/opened.html"), "DatasetNumObservations"), "150");
#ifdef OZ_XMLLINT
  const RunResult lint = Run(OZ_XMLLINT, {"--html", "--noout", "out/iris_report.html"});
  EXPECT_EQ(lint.status, 0) << lint.err;
#endif
}

// A report named like a file the run reads or makes (its data, template,
// project or prediction set) would replace that file with the page: the run
// is refused and every one of them stays as it was.
TEST_F(CommandLineReportTest, AReportIsNeverWrittenOverAFileOfTheRun) {
  const std::string data = folder + "/data.csv", templ = folder + "/t.oztemplate";
  fs::copy_file(kIris, data);
  fs::copy_file(kTemplate, templ);
  ASSERT_EQ(Run(OZ_OZMIRA_PROGRAM, {"/i", data, "/o", "out/p.otp", "/a", templ, "/hide"}).status, 0);
  const std::string project = folder + "/out/p.otp";
  const std::vector<std::string> kept = {data, templ, project};
  std::vector<std::string> before;
  for (const std::string& file : kept) before.push_back(ReadAll(file));
  const std::vector<std::string> cases[] = {
      {"/i", data, "/o", "out/q.otp", "/a", templ, "/r", data},
      {"/i", data, "/o", "out/q.otp", "/a", templ, "/r", "./t.oztemplate"},
      {"/i", data, "/o", "out/p.otp", "/a", templ, "/r", "p.otp", "/Y"},
      {"/u", "out/p.otp", "/r", "p.otp"},
      {"/u", "out/p.otp", "/a", templ, "/r", templ},
      {"/u", "out/p.otp", "/p", data, "/r", data},
  };
  for (const auto& arguments : cases) {
    std::vector<std::string> run = arguments;
    run.push_back("/hide");
    const RunResult refused = Run(OZ_OZMIRA_PROGRAM, run);
    const std::string shown = arguments.back();
    EXPECT_EQ(refused.status, 1) << shown << "\n" << refused.err;
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
    EXPECT_NE(refused.err.find("a file this run uses."), std::string::npos) << refused.err;
    for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(ReadAll(kept[i]), before[i]) << kept[i] << " " << shown;
    EXPECT_FALSE(fs::exists(folder + "/out/q.otp")) << shown;
  }
}

TEST_F(CommandLineReportTest, ReportsThatCannotBeWrittenEndWithOneLineAndLeaveNothing) {
  // A page with a configuration but no HTML around it.
  const std::string page = ReadAll(kTemplate);
  const std::size_t start = page.find("<!--NOCRYPT"), end = page.find("-->", start);
  std::ofstream(folder + "/notpage.oztemplate") << page.substr(start, end + 3 - start) << "\nplain text\n";
  // Settings that are not well-formed: refused with the file and the line,
  // not run as a template without settings.
  std::ofstream(folder + "/broken.oztemplate")
      << "<html><head>\n<!--NOCRYPT\n<Configuration Version=\"1\">\n"
         "<TemplateSettings Description=\"x\" IsGeneric=\"0\"/>\n"
         "<ProjectSettings><ModelSettings UseOPLS=\"0\" <Variables/></ModelSettings></ProjectSettings>\n"
         "</Configuration>-->\n</head><body><p>x</p></body></html>\n";
  // A template cut short inside the first line of its settings: what is
  // left of them is no settings at all, and the run must not go on without.
  std::ofstream(folder + "/cut.oztemplate") << page.substr(0, page.find("<!--NOCRYPT") + 40);
  std::ofstream(folder + "/afile") << "a file, not a folder";
  fs::create_directories(folder + "/blocked.html/inside");
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{"/a", "notpage.oztemplate", "/r", "out/report.html"}, "The template notpage.oztemplate is not an HTML page"},
      {{"/a", kTemplate, "/r", "afile/report.html"}, "The report afile/report.html cannot be written"},
      {{"/a", kTemplate, "/r", "./blocked.html"}, "a folder of that name is in the way."},
      {{"/a", "broken.oztemplate", "/r", "out/report.html"},
       "The template broken.oztemplate could not be read: its settings are not well-formed at line 5: "},
      {{"/a", "broken.oztemplate"}, "The template broken.oztemplate could not be read: its settings are not "
                                    "well-formed at line 5: "},
      {{"/a", "cut.oztemplate"},
       "The template cut.oztemplate could not be read: its settings section has no closing \"-->\".\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"/i", kIris, "/o", "out/iris.otp"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    arguments.push_back("/hide");
    const RunResult refused = Run(OZ_OZMIRA_PROGRAM, arguments);
    EXPECT_NE(refused.status, 0) << c.message;
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
    EXPECT_NE(refused.err.find(c.message), std::string::npos) << refused.err;
    // Refused before anything is written: no project, no report, no pictures.
    EXPECT_TRUE(fs::is_empty(folder + "/out")) << c.message;
    EXPECT_TRUE(fs::is_directory(folder + "/blocked.html/inside"));
  }

  // An opened project: the same checks, the project left as it was.
  ASSERT_EQ(Run(OZ_OZMIRA_PROGRAM, {"/i", kIris, "/o", "out/iris.otp", "/a", kTemplate, "/hide"}).status, 0);
  const std::string before = ReadAll(folder + "/out/iris.otp");
  const RunResult refused =
      Run(OZ_OZMIRA_PROGRAM, {"/u", "out/iris.otp", "/a", kTemplate, "/r", "./blocked.html", "/hide"});
  EXPECT_NE(refused.status, 0);
  EXPECT_NE(refused.LastErrorLine().find("a folder of that name is in the way."), std::string::npos) << refused.err;
  EXPECT_EQ(ReadAll(folder + "/out/iris.otp"), before);
  EXPECT_TRUE(fs::is_directory(folder + "/blocked.html/inside"));
}

// A project made from a template with its report: the page names the
// template and the settings the model was made with, not those of a blank
// template (opening the new project had emptied the document's settings, so
// a Pareto model was reported as scaled to unit variance, from the "Default
// PCA-X template").
TEST_F(CommandLineReportTest, TheReportOfANewProjectNamesItsTemplateAndItsScaling) {
  std::string page = ReadAll(kTemplate);
  const std::string settings = "AutoFitMaxNumComponents=\"-1\">";
  const std::size_t at = page.find(settings);
  ASSERT_NE(at, std::string::npos);
  page.insert(at + settings.size(),
              "<Scaling><Default BaseScale=\"2\" BlockNo=\"0\" BlockScale=\"0\" CenterType=\"2\" "
              "Modifier=\"1\" Offset=\"-99\"/></Scaling>");
  const std::size_t body = page.find("<body>");
  ASSERT_NE(body, std::string::npos);
  page.insert(body + 6,
              "\n<p><span class=\"OvPlaceholder\" placeholderid=\"Scaling\"></span></p>"
              "\n<p><span class=\"OvPlaceholder\" placeholderid=\"TemplateName\"></span></p>");
  std::ofstream(folder + "/iris_pareto.oztemplate") << page;
  const RunResult made = Run(OZ_OZMIRA_PROGRAM, {"/i", kIris, "/o", "out/iris.otp", "/a", "iris_pareto.oztemplate",
                                                 "/r", "out/report.html", "/Y", "/hide"});
  ASSERT_EQ(made.status, 0) << made.err;
  const std::string html = ReadAll(folder + "/out/report.html");
  EXPECT_EQ(ValueOf(html, "Scaling"), "Pareto");
  EXPECT_EQ(ValueOf(html, "TemplateName"), "iris_pareto (PCA)");
  // The template's own sentence about the model takes its type and scaling
  // from the model, so it stays true when either changes (it said "a
  // principal component model ... scaled to unit variance" whatever the
  // model was).
  const std::size_t sentence = html.find("model of the sepal and petal measurements");
  ASSERT_NE(sentence, std::string::npos) << html;
  const std::size_t open = html.rfind("<p>", sentence), close = html.find("</p>", sentence);
  ASSERT_TRUE(open != std::string::npos && close != std::string::npos);
  const std::string paragraph = html.substr(open, close - open);
  EXPECT_EQ(ValueOf(paragraph, "ModelType"), "PCA-X") << paragraph;
  EXPECT_EQ(ValueOf(paragraph, "Scaling"), "Pareto") << paragraph;
  EXPECT_EQ(paragraph.find("unit variance"), std::string::npos) << paragraph;
  // Opened again, the project's model brings its template back: the
  // model's default report names it and its scaling too.
  const RunResult opened = Run(OZ_OZMIRA_PROGRAM, {"/u", "out/iris.otp", "/r", "opened.html", "/hide"});
  ASSERT_EQ(opened.status, 0) << opened.err;
  const std::string again = ReadAll(folder + "/out/opened.html");
  EXPECT_EQ(ValueOf(again, "TemplateName"), "iris_pareto (PCA)");
  EXPECT_EQ(ValueOf(again, "Scaling"), "Pareto");
}

// What a report says, without its markup and its moments (the model's and
// the report's times change from run to run).
std::string TextOf(const std::string& html) {
  std::string text = std::regex_replace(html, std::regex("<[^>]*>"), "\n");
  text = std::regex_replace(text, std::regex("[0-9]{2}:[0-9]{2}:[0-9]{2}"), "T");
  return std::regex_replace(text, std::regex("\\s*\n\\s*"), "\n");
}

// The example template with its whole body inside levels of divisions (an
// editor's wrapper, a styled page): as deep as a page is read, the report
// is the same as the plain template's, every placeholder filled and in its
// place (from 31 levels on, seven stayed unfilled, one table and most of
// the "beyond the critical distance" lines were missing, and the run said
// a sub-template included itself and ended with 0).
TEST_F(CommandLineReportTest, ATemplateWhoseBodyIsNestedDeepGivesTheWholeReportInItsOrder) {
  const std::string page = ReadAll(kTemplate);
  const std::size_t body = page.find("<body>") + 6, end = page.find("</body>");
  ASSERT_NE(end, std::string::npos);
  std::string plain;
  for (const int levels : {0, 31, 100}) {
    SCOPED_TRACE(std::to_string(levels) + " levels");
    std::string open, close;
    for (int i = 0; i < levels; ++i) {
      open += "<div>";
      close += "</div>";
    }
    // One name for every template: the report names it.
    fs::create_directories(folder + "/t" + std::to_string(levels));
    const std::string nested = "t" + std::to_string(levels) + "/iris_overview.oztemplate";
    std::ofstream(folder + "/" + nested)
        << page.substr(0, body) << open << page.substr(body, end - body) << close << page.substr(end);
    const RunResult made =
        Run(OZ_OZMIRA_PROGRAM, {"/i", kIris, "/o", "out/iris.otp", "/a", nested, "/r", "out/r.html", "/Y", "/hide"});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.err.find_first_not_of("\n"), std::string::npos) << made.err;
    const std::string html = ReadAll(folder + "/out/r.html");
    EXPECT_EQ(html.find("class=\"OvPlaceholder\""), std::string::npos);
    const std::string text = TextOf(html);
    EXPECT_NE(text.find("lies beyond the critical distance"), std::string::npos);
    if (levels == 0)
      plain = text;
    else
      EXPECT_EQ(text, plain);
    if (std::system("python3 -c 'import html.parser' >/dev/null 2>&1") == 0) {
      const RunResult checked = Run("/usr/bin/python3", {kSource + "/examples/check_report.py", "out/r.html"});
      EXPECT_EQ(checked.status, 0) << checked.err;
    }
  }
}

// A template whose page nests its elements deeper than a page is read (the
// html and body elements and 254 more make 256 levels) cannot give a report;
// the project it made, or the project it was applied to, stands. The
// message names the template by the name the user gave, says why, and says
// that the project was saved, so that nobody makes it again for the report.
TEST_F(CommandLineReportTest, ATemplateNestedBeyondTheLimitNamesItselfTheLimitAndTheSavedProject) {
  const std::string page = ReadAll(kTemplate);
  const std::size_t body = page.find("<body>");
  ASSERT_NE(body, std::string::npos);
  const auto nested = [&](int levels, const std::string& name) {
    std::string deep;
    for (int i = 0; i < levels; ++i) deep += "<div>";
    deep += "deep";
    for (int i = 0; i < levels; ++i) deep += "</div>";
    std::ofstream(folder + "/" + name) << page.substr(0, body + 6) << deep << page.substr(body + 6);
  };
  nested(253, "nested253.oztemplate");
  nested(254, "nested254.oztemplate");
  struct Case {
    std::vector<std::string> arguments;
    bool written;
    const char* saved;
  };
  const Case cases[] = {
      {{"/i", kIris, "/o", "out/iris.otp", "/a", "nested253.oztemplate", "/r", "out/r.html", "/Y"}, true, ""},
      {{"/i", kIris, "/o", "out/iris.otp", "/a", "nested254.oztemplate", "/r", "out/r.html", "/Y"}, false,
       "was created and saved; no report was written."},
      {{"/u", "out/iris.otp", "/a", "nested254.oztemplate", "/r", "out/r.html"}, false,
       "is saved; no report was written."},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    SCOPED_TRACE(arguments[0] + " " + arguments[5]);
    arguments.push_back("/hide");
    fs::remove(folder + "/out/r.html");
    const RunResult run = Run(OZ_OZMIRA_PROGRAM, arguments);
    EXPECT_EQ(fs::exists(folder + "/out/r.html"), c.written);
    const RunResult summary = Run(OZ_PROJECT_SUMMARY_TOOL, {"out/iris.otp"});
    EXPECT_EQ(summary.status, 0) << "the project stands: " << summary.err;
    if (c.written) {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_NE(ReadAll(folder + "/out/r.html").find("deep"), std::string::npos);
      continue;
    }
    EXPECT_EQ(run.status, 1) << run.err;
    const std::string told = run.LastErrorLine();
    EXPECT_NE(told.find("The template nested254.oztemplate could not be loaded."), std::string::npos) << run.err;
    EXPECT_NE(told.find("more than 255 levels deep"), std::string::npos) << run.err;
    // The project by the name the run was given.
    EXPECT_NE(told.find(std::string("out/iris.otp ") + c.saved), std::string::npos) << run.err;
  }
}

}  // namespace
