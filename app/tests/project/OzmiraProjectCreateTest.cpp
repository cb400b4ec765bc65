/*
 * Creates whole projects from the mtcars table and a template configuration, then reopens them or
 * reads their raw streams to check what was stored. MtcarsParts and PcaTemplate supply the input
 * of OzmiraProject::Create, and ReadReference supplies the figures for the fitted model. Creations
 * that fail are judged by what they leave behind: the target file, work files and unpack folders.
 * The configuration and the report are also checked by outside tools where these are present.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/project/ProjectUtilities.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/tests/core/FileSizeLimit.h"
#include "app/tests/project/ProjectObjectSupport.h"
#include "model/projection/ProjectionModel.h"
#include "utilities/config/XMLSection.h"

#ifndef OZ_SOURCE_DIR
#define OZ_SOURCE_DIR "."
#endif

namespace {

using namespace projectobjecttest;

std::string DataFile(const char* name) {
  return (std::filesystem::path(OZ_TEST_DATA_DIR) / name).string();
}

// R's mtcars as imported parts: the car as observation ID, eleven numbers.
std::unique_ptr<DatasetComponents> MtcarsParts() {
  std::ifstream in(DataFile("mtcars.csv"));
  std::string line;
  std::getline(in, line);
  static std::vector<std::string> header;
  // The header is static and keeps its names between calls; without this a second call would add
  // the eleven names again.
  header.clear();
  {
    std::stringstream cells(line);
    std::string cell;
    // The first cell heads the car names and is no variable, so it is read and dropped.
    std::getline(cells, cell, ',');
    while (std::getline(cells, cell, ',')) header.push_back(cell);
  }
  std::vector<projecttest::Column> columns;
  for (const std::string& name : header) columns.push_back({name.c_str(), {}});
  std::vector<std::vector<CString>> ids;
  std::vector<std::vector<float>> values;
  while (std::getline(in, line)) {
    std::stringstream cells(line);
    std::string cell;
    std::getline(cells, cell, ',');
    ids.push_back({CString(cell.c_str())});
    // A cell that is not a number becomes 0, because strtof reports no error here.
    std::vector<float> row;
    while (std::getline(cells, cell, ',')) row.push_back(std::strtof(cell.c_str(), nullptr));
    values.push_back(row);
  }
  return projecttest::Parts("mtcars", columns, ids, values);
}

// Both lists count from 0 while the model counts components and observations from 1, so the
// comparisons subtract 1 from each index.
struct Reference {
  std::vector<double> r2x;
  std::vector<std::vector<double>> scores;  // per car, |t1| |t2| |t3|
};

// Lines starting with R2X give the explained variation, and each T line gives one car's scores;
// other lines are skipped. Cars are matched by position, so the T lines must follow the order of
// mtcars.csv. A file that can't be opened gives empty lists, which the check for 32 rows catches.
Reference ReadReference() {
  Reference reference;
  std::ifstream in(DataFile("mtcars_pca_reference.txt"));
  std::string line;
  while (std::getline(in, line)) {
    std::stringstream words(line);
    std::string tag;
    words >> tag;
    double value;
    if (tag == "R2X")
      while (words >> value) reference.r2x.push_back(value);
    if (tag == "T") {
      std::vector<double> row;
      while (words >> value) row.push_back(value);
      reference.scores.push_back(row);
    }
  }
  return reference;
}

TemplateConfiguration PcaTemplate() {
  TemplateConfiguration configuration;
  configuration.name = "Cars";
  configuration.useOPLS = false;
  configuration.autoFitMaxNumComponents = -1;
  configuration.pageText = L"<html><head><title>Cars</title></head><body><h1>The cars \u00e5</h1></body></html>";
  return configuration;
}

// Runs a command; its exit status and standard output.
int RunCommand(const std::string& command, std::string* output = nullptr) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return -1;
  std::string text;
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
  // The output has been read to its end by now, so the command can't be stuck on a full pipe while
  // pclose waits for it.
  const int status = ::pclose(pipe);
  if (output) *output = text;
  // A command ended by a signal has no exit status and gives -1, the same as one that could not be
  // started.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class OzmiraProjectCreateTest : public ProjectFolderTest {
protected:
  // The files in the private folder besides the unpack and base folders.
  std::vector<std::string> FolderFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before they are compared
    // with a literal list.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(OzmiraProjectCreateTest, MtcarsProjectWithAFittedPcaModelMatchesPrcomp) {
  // The path asks for .txt, but the project is expected under .otp: Create replaces the extension.
  const std::string path = PathOf("cars.txt");
  const std::string made = PathOf("cars.otp");
  TemplateConfiguration configuration = PcaTemplate();
  {
    auto parts = MtcarsParts();
    OzmiraProject project(false);
    ASSERT_TRUE(OzmiraProject::Create("imported from mtcars.csv", parts.get(), &project, path.c_str(), &configuration,
                                      true));
    EXPECT_EQ(project.GetProject(), nullptr) << "closed after creation";
  }
  EXPECT_EQ(FolderFiles(), std::vector<std::string>{"cars.otp"}) << "the extension is otp, no work file is left";
  EXPECT_EQ(UnpackFolders(), 0);

  const Reference reference = ReadReference();
  ASSERT_EQ(reference.scores.size(), 32u);
  {
    OzmiraProject project(false);
    ASSERT_TRUE(project.Open(made.c_str()));
    ASSERT_EQ(project.GetActiveModelNumber(), 1);
    EXPECT_EQ(project.GetActiveModel()->GetModelType(), 17);
    EXPECT_EQ(project.GetNumObservations(), 32);
    EXPECT_EQ(project.GetNumVariables(), 11);
    EXPECT_EQ(project.GetDataSetName(1, true), "cars - Trainingset");
    const ProjectionModel* model = project.GetActiveModel()->GetModel();
    ASSERT_NE(model, nullptr);
    const int components = model->GetComponents();
    ASSERT_GE(components, 2);
    for (int a = 1; a <= components; ++a) EXPECT_NEAR(model->GetR2X(a), reference.r2x[a - 1], 1e-4) << a;
    // One row per component, one column per observation.
    const NCDataMatrix<float> t = model->GetT();
    ASSERT_EQ(t.SizeColumns(), 32);
    ASSERT_EQ(t.SizeRows(), components);
    // The sign of a principal component is arbitrary, so absolute values are compared. The
    // reference holds three scores per car, which limits the inner loop even if more components
    // were fitted.
    for (int i = 1; i <= 32; ++i)
      for (int a = 1; a <= std::min(components, 3); ++a)
        EXPECT_NEAR(std::fabs(t[a][i]), reference.scores[i - 1][a - 1], 1e-4) << "car " << i << " component " << a;
    project.Close();
  }

  // The configuration stream: well-formed XML with ModelData, ActiveModel 1 and M1.
  const std::string config = StoredStream(made, "ozmira_project_config.xml");
  ASSERT_FALSE(config.empty());
  std::unique_ptr<XMLSection> xml(XMLSection::CreateXMLSectionFromString(config.c_str()));
  ASSERT_NE(xml, nullptr);
  // This moves the section itself to ModelData, so ActiveModel and M1 are looked up inside it.
  ASSERT_TRUE(xml->ChangeSubSection("ModelData"));
  int active = 0;
  EXPECT_TRUE(xml->ReadInt("ActiveModel", active));
  EXPECT_EQ(active, 1);
  EXPECT_NE(std::unique_ptr<ConfigurationSection>(xml->CopyAndChangeSubSection("M1")), nullptr);
#ifdef OZ_XMLLINT
  {
    const std::string file = PathOf("config.xml");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // xmllint reads it.
    std::ofstream(file, std::ios::binary) << config;
    EXPECT_EQ(RunCommand(std::string(OZ_XMLLINT) + " --noout '" + file + "' 2>&1"), 0);
    std::string count;
    EXPECT_EQ(RunCommand(std::string(OZ_XMLLINT) + " --xpath 'count(//ModelData[@ActiveModel=\"1\"]/M1)' '" + file + "'", &count), 0);
    // The command's output may end with a newline, so only the first character is compared.
    EXPECT_EQ(count.substr(0, 1), "1") << count;
  }
#endif

  // The stored report: a web archive of the template's page.
  const std::string report = StoredStream(made, "ozmira_report_M1.mht");
  ASSERT_FALSE(report.empty());
  const std::string archive = PathOf("report.mht");
  std::ofstream(archive, std::ios::binary) << report;
  if (std::filesystem::exists("/usr/bin/python3")) {
    // The script takes the first part of the archive, decodes it with the charset that part
    // declares and looks for the heading. The doubled backslash leaves the escape for Python to
    // resolve, so the script file itself is plain ASCII.
    const std::string script =
        "import email,sys\n"
        "m=email.message_from_binary_file(open(sys.argv[1],'rb'))\n"
        "assert m.get_content_type()=='multipart/related', m.get_content_type()\n"
        "root=m.get_payload()[0]\n"
        "assert root.get_content_type()=='text/html', root.get_content_type()\n"
        "html=root.get_payload(decode=True).decode(root.get_content_charset() or 'utf-8')\n"
        "assert 'The cars \\u00e5' in html, html\n"
        "print('ok')\n";
    const std::string scriptFile = PathOf("check_mht.py");
    std::ofstream(scriptFile) << script;
    std::string output;
    EXPECT_EQ(RunCommand("/usr/bin/python3 '" + scriptFile + "' '" + archive + "' 2>&1", &output), 0) << output;
  }
}

TEST_F(OzmiraProjectCreateTest, FailedCreationLeavesTheExistingFileByteForByte) {
  const std::string path = PathOf("existing.otp");
  ASSERT_NO_FATAL_FAILURE(MakeProjectFile(path));
  const std::string before = FileBytes(path);
  TemplateConfiguration configuration = PcaTemplate();
  // The table has no column named price, so the response can't be found and the creation fails
  // after the input has been accepted.
  configuration.SetYVariables({CString("price")});
  auto parts = MtcarsParts();
  OzmiraProject project(false);
  // This failure is reported by the return value; a file system error raises an exception instead,
  // as the next test shows.
  EXPECT_FALSE(OzmiraProject::Create(nullptr, parts.get(), &project, path.c_str(), &configuration, true));
  EXPECT_EQ(project.GetProject(), nullptr);
  // Compared as a plain condition, so a failure doesn't print two binary files.
  EXPECT_TRUE(FileBytes(path) == before);
  EXPECT_EQ(FolderFiles(), std::vector<std::string>{"existing.otp"}) << "no work file left";
  EXPECT_EQ(UnpackFolders(), 0) << "the unpack folder of the failed creation is removed";
}

// A creation the file system refuses says why, as a save does: the
// system's reason follows the message after a blank line, and neither the
// project nor its work file is left.
TEST_F(OzmiraProjectCreateTest, ACreationTheFileSystemRefusesTellsTheSystemsReason) {
  std::ofstream(PathOf("plain")) << "a file, not a folder";
  std::filesystem::create_directory(PathOf("full"));
  // None of these rests on permission bits, which a privileged user passes.
  const struct {
    const char* name;
    std::string target;
    // The errno value whose strerror text must appear in the message.
    int error;
    bool boundedFiles;
  } cases[] = {
      {"a file where the folder should be", PathOf("plain/new.otp"), ENOTDIR, false},
      {"a folder that is gone", PathOf("gone/new.otp"), ENOENT, false},
      // Room for the table's records, not for the model after them.
      {"no room for the project", PathOf("full/new.otp"), EFBIG, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TemplateConfiguration configuration = PcaTemplate();
    auto parts = MtcarsParts();
    OzmiraProject project(false);
    std::string text;
    {
      // The limit lasts until the end of this block, so it covers the creation but not the checks
      // or the cases after it.
      std::unique_ptr<FileSizeLimit> limit;
      if (c.boundedFiles) {
        limit = std::make_unique<FileSizeLimit>(24576);
        ASSERT_TRUE(limit->IsSet());
      }
      text = RaisedText([&] {
        OzmiraProject::Create(nullptr, parts.get(), &project, c.target.c_str(), &configuration, true);
      });
    }
    const std::size_t gap = text.find("\n\n");
    ASSERT_NE(gap, std::string::npos) << text;
    EXPECT_FALSE(text.substr(0, gap).empty()) << text;
    // The search starts at the blank line, so a reason given earlier in the message doesn't count.
    EXPECT_NE(text.find(std::strerror(c.error), gap), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(c.target));
    EXPECT_EQ(project.GetProject(), nullptr);
  }
  EXPECT_TRUE(std::filesystem::is_empty(PathOf("full"))) << "no work file left";
  EXPECT_EQ(UnpackFolders(), 0);
  // Where there is room the same creation succeeds.
  TemplateConfiguration configuration = PcaTemplate();
  // This is the folder that had no room before; success now shows that the failed attempt left
  // nothing in the way.
  auto parts = MtcarsParts();
  OzmiraProject project(false);
  EXPECT_TRUE(OzmiraProject::Create(nullptr, parts.get(), &project, PathOf("full/new.otp").c_str(), &configuration,
                                    true));
}

TEST_F(OzmiraProjectCreateTest, ProjectStaysOpenWithoutCloseAfter) {
  const std::string path = PathOf("open.otp");
  TemplateConfiguration configuration = PcaTemplate();
  configuration.pageText.clear();
  configuration.generic = true;
  auto parts = MtcarsParts();
  OzmiraProject project(false);
  ASSERT_TRUE(OzmiraProject::Create(nullptr, parts.get(), &project, path.c_str(), &configuration, false));
  ASSERT_NE(project.GetProject(), nullptr);
  EXPECT_EQ(project.GetActiveModelNumber(), 1);
  EXPECT_EQ(project.GetFilePath(), CString(path.c_str()));
  EXPECT_FALSE(HasModelReport(project.GetProject(), 1)) << "a generic template without a page stores none";
  // With false as the last argument of Create the project stays open, and its unpack folder is
  // removed only by this call.
  project.Close();
  EXPECT_EQ(UnpackFolders(), 0);
  OzmiraProject reopened(false);
  // The file can be opened by a second object, so the creation had saved it although the project
  // stayed open.
  EXPECT_TRUE(reopened.Open(path.c_str()));
}

}  // namespace

namespace {

TEST(GeneratedVariableExpressions, TokensAreRewrittenToTheirNewPositions) {
  // Tokens are looked up by number, without leading zeros: v01 finds v1 and becomes v4. A letter
  // after the digits doesn't protect a token, so v2x becomes v7x, while a v without digits stays.
  const std::map<CString, CString> map{{"v1", "v4"}, {"v2", "v7"}};
  const struct {
    const char* expression;
    const char* expected;
  } cases[] = {
      {"v1+v2", "v4+v7"},
      {"log(v01) * v2", "log(v4) * v7"},
      {"lev2 + v1", "lev2 + v4"},  // a v after a letter is part of a word
      {"v3 + v1", " + v4"},        // a token the map lacks disappears
      {"v + v2x", "v + v7x"},
  };
  for (const auto& c : cases) EXPECT_EQ(RewriteExpressionTokens(c.expression, map), c.expected) << c.expression;
}

TEST_F(OzmiraProjectCreateTest, TemplateVariablesAreGeneratedBeforeTheModel) {
  TemplateConfiguration configuration = PcaTemplate();
  configuration.generatedVariables.names = {"power", "hp"};
  // Names and recipes run in parallel: power is v1 / v2, and hp would be a copy of v1.
  configuration.generatedVariables.recipe = {"v1 / v2", "v1"};
  // The tokens stand for columns by name, so v1 / v2 is computed as hp / wt wherever these columns
  // lie in the table.
  configuration.generatedVariables.variableMap = {{"v1", "hp"}, {"v2", "wt"}};
  auto parts = MtcarsParts();
  OzmiraProject project(false);
  ASSERT_TRUE(OzmiraProject::Create(nullptr, parts.get(), &project, PathOf("power").c_str(), &configuration, false));
  // The table brings 11 variables and only power is added, which makes 12 and puts power last.
  EXPECT_EQ(project.GetNumVariables(), 12) << "the taken name hp is not made again";
  const int power = project.FindVariable("power");
  ASSERT_EQ(power, 12);
  const std::vector<float> values = project.GetVariableValues(power);
  ASSERT_EQ(values.size(), 32u);
  // The first car has hp 110 and wt 2.62, which gives about 41.98.
  EXPECT_NEAR(values[0], 110.0 / 2.62, 1e-3);
  // All 12 variables are in the X block, so power existed before the model's workset was made.
  EXPECT_EQ(project.GetActiveModel()->GetXVariables().front().size(), 12u);
  project.Close();
}

}  // namespace

namespace {

TEST_F(OzmiraProjectCreateTest, TemplateFileThatIsAWebArchiveIsStoredAsItIs) {
  const std::string archive =
      "MIME-Version: 1.0\nContent-Type: multipart/related; boundary=\"b\"\n\n--b\nContent-Type: text/html\n\n"
      "<html><body>kept</body></html>\n--b--\n";
  const std::string file = PathOf("Cars.oztemplate");
  std::ofstream(file, std::ios::binary) << archive;
  TemplateConfiguration configuration = PcaTemplate();
  // With no page text the report has to come from the file named by path.
  configuration.pageText.clear();
  configuration.path = file.c_str();
  auto parts = MtcarsParts();
  OzmiraProject project(false);
  ASSERT_TRUE(OzmiraProject::Create(nullptr, parts.get(), &project, PathOf("archived.otp").c_str(), &configuration,
                                    true));
  // The stored stream equals the file's text exactly, so an archive is not wrapped into another
  // one.
  EXPECT_EQ(StoredStream(PathOf("archived.otp"), "ozmira_report_M1.mht"), archive);
}

}  // namespace
