// Filtered projects made from a small spectral project through the program's
// document: the filtered X values against numpy/scipy/pandas (reference/
// filtered_projects.py), the sibling names, and a failed creation that leaves
// the source and no work file behind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/OzmiraDoc.h"
#include "app/document/OzmiraDocTemplate.h"
#include "app/project/FilteredProjects.h"
#include "app/project/OzmiraProject.h"
#include "app/projectcreation/FilterDialogs.h"
#include "app/projectcreation/FilteredProjectCreation.h"
#include "app/core/CurrentDocument.h"
#include "app/core/HeadlessMode.h"
#include "app/shell/OzmiraApp.h"
#include "app/shell/mainframe/commands/FilterCommands.h"
#include "app/shell/mainframe/commands/PlotCommands.h"
#include "app/project/OzmiraModel.h"
#include "app/templates/ProjectSettings.h"
#include "app/templates/TemplateApply.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/tests/project/ProjectObjectSupport.h"
#include "app/tests/ReferenceRows.h"
#include "dataset/dataset/NCDataSet.h"
#include "spectral/ChainedSModel.h"
#include "spectral/MSCModel.h"
#include "spectral/SavitzkyGolayTransform.h"
#include "platform/classlib/AppModule.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/win/Registry.h"
#include "platform/toolkit/TaskDialog.h"
#include "platform/window/CDialog.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/headless/Driver.h"

namespace {

namespace fs = std::filesystem;
using namespace projectobjecttest;

// Three levels up from the test data directory. A trailing slash in the macro would use up one of
// these steps, as parent_path first removes the empty last part.
const std::string kFpcSource = fs::path(OZ_TEST_DATA_DIR).parent_path().parent_path().parent_path().string();

// Rows of columns counted from 0, while the NCDataMatrix objects compared with it count from 1.
typedef std::vector<std::vector<double>> FpcMatrix;

// The tables are looked up by name with at(), so a name missing from the file ends a test with an
// exception instead of comparing against an empty table.
std::map<std::string, FpcMatrix> FpcReference() {
  return referencerows::ReadNamedRows(kFpcSource + "/app/tests/projectcreation/data/filtered_projects_reference.txt");
}

// Spectra w1..w12 of observations o1..o8 (as the reference script makes them).
std::unique_ptr<DatasetComponents> FpcSpectra() {
  static const char* const kNames[] = {"w1", "w2", "w3", "w4", "w5", "w6", "w7", "w8", "w9", "w10", "w11", "w12"};
  std::vector<projecttest::Column> columns;
  for (const char* name : kNames) columns.push_back({name, {}});
  std::vector<std::vector<CString>> ids;
  std::vector<std::vector<float>> values;
  for (int r = 1; r <= 8; ++r) {
    ids.push_back({CString(("o" + std::to_string(r)).c_str())});
    std::vector<float> row;
    // The values must stay as the reference tables expect them. For r = 1 and j = 1: sin(0.7) *
    // 1.1 + 0.05 + 0.01 = 0.7686. Each observation has its own scale (1 + 0.1 r) and offset (0.05
    // r), the kind of difference SNV and MSC even out.
    for (int j = 1; j <= 12; ++j)
      row.push_back(static_cast<float>(std::sin(0.4 * j + 0.3 * r) * (1.0 + 0.1 * r) + 0.05 * r + 0.01 * j * j));
    values.push_back(row);
  }
  return projecttest::Parts("Data", columns, ids, values);
}

// Each test starts with run.otp written to its own folder and open in the program's document.
// Questions and error reports land in taskDialogs, so an empty list after a command means that
// nothing was reported through that hook.
class FilteredProjectCreationTest : public ProjectFolderTest {
protected:
  void SetUp() override {
    ProjectFolderTest::SetUp();
    fs::create_directories(folder + "/config");
    // Set before the application is created, so that the settings it reads and writes belong to
    // this test's folder.
    OvRegistryStore::SetFolder(folder + "/config");
    app = std::make_unique<OzmiraApp>();
    app->SetRegistryKey("OzmiraFilteredProjectTest");
    app->AddDocTemplate(
        new OzmiraDocTemplate(kOzmiraDocResource, RUNTIME_CLASS(OzmiraDoc), RUNTIME_CLASS(CMDIChildWnd), nullptr));
    // The former output is kept for TearDown, which must put it back before this file is closed.
    out = std::tmpfile();
    previousOut = SetHeadlessOutput(out);
    // The driver answers the dialogs; message boxes are written out.
    OvSetMessageBoxHandler(&HeadlessMessageBox);
    // The project code sees the document's projects, as in the program.
    CurrentObjectHooks hooks = InstallCurrentObjectHooks(CurrentObjectHooks());
    // Only two entries of the returned set are replaced; the others are installed again as they
    // came. Without a document the answer is a null project, and the secondary project is the
    // raw-data one.
    hooks.getCurrentProject = [](bool secondary) -> OzmiraProject* {
      OzmiraDoc* document = GetCurrentDocument(false);
      if (document == nullptr) return nullptr;
      return secondary ? OzmiraDoc::GetRawDataProject(document) : document->GetProject();
    };
    // Records each request, then takes the next queued answer. With no answer left it returns the
    // request's default button, so a test that queues nothing still runs on.
    hooks.showTaskDialog = [this](const TaskDialogRequest& request) {
      taskDialogs.push_back(request);
      if (answers.empty()) return request.defaultButton;
      const int answer = answers.front();
      answers.pop_front();
      return answer;
    };
    InstallCurrentObjectHooks(hooks);
    // The wrapper is needed because a fatal assertion inside a helper only returns from the
    // helper. The project goes through a real file since the names of the filtered siblings are
    // derived from the document's path.
    ASSERT_NO_FATAL_FAILURE(MakeProjectFile(PathOf("run.otp"), nullptr, true, FpcSpectra()));
    ASSERT_NE(app->OpenDocumentFile(PathOf("run.otp").c_str()), nullptr);
    document = GetCurrentDocument(false);
    ASSERT_NE(document, nullptr);
    ASSERT_NE(document->GetProject(), nullptr);
  }
  void TearDown() override {
    // The project is closed while the application still exists, and the application goes before
    // the output file and the registry folder it was set up with.
    if (OzmiraDoc* d = GetCurrentDocument(false)) d->DeleteContents();
    app.reset();

    SetHeadlessOutput(previousOut);
    std::fclose(out);
    OvRegistryStore::SetFolder("");
    OvSetAppName(nullptr);
    ProjectFolderTest::TearDown();
  }

  // The file name without its folder, by which the tests tell which of the sibling projects is
  // open.
  std::string OpenPath() const { return fs::path(document->GetPathName().GetString()).filename().string(); }

  // Copies the primary data into rows counted from 0. Without a project or data set the result is
  // empty, which ExpectValues then reports as a wrong size.
  FpcMatrix OpenValues() {
    FpcMatrix m;
    NCDataSet* data = document->GetProject() ? document->GetProject()->GetPrimaryDataSet() : nullptr;
    if (data == nullptr) return m;
    const NCDataMatrix<float> X = data->GetDataMatrix(-1);
    for (int r = 1; r <= X.SizeRows(); ++r) {
      m.emplace_back();
      for (int c = 1; c <= X.SizeColumns(); ++c) m.back().push_back(X[r][c]);
    }
    return m;
  }

  // The sizes are asserted before any element is read, so the indexing stays in range. A fatal
  // failure here leaves only this helper; the calling test goes on.
  void ExpectValues(const FpcMatrix& expected, const char* what) {
    const FpcMatrix got = OpenValues();
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (size_t r = 0; r < got.size(); ++r) {
      ASSERT_EQ(got[r].size(), expected[r].size()) << what;
      // The tolerance is absolute and leaves room for the float storage of the project against the
      // double reference. Rows and columns in the message count from 1.
      for (size_t c = 0; c < got[r].size(); ++c)
        EXPECT_NEAR(got[r][c], expected[r][c], 1e-5) << what << " row " << r + 1 << " column " << c + 1;
    }
  }

  // Sends the command straight to its handler. The enabled state is not asked for first, so a
  // command that is greyed in the menu would run here too.
  void Run(UINT command) { FilterCommands::Instance().OnCmdMsg(command, CN_COMMAND, nullptr, nullptr); }

  ui::test::Driver driver;
  // Answers for the task dialog hook, used from the front. Dialogs that are really shown are
  // answered through the driver's scripts instead.
  std::deque<int> answers;
  std::unique_ptr<OzmiraApp> app;
  // Borrowed, not owned. Creating a filtered project changes the project inside this same
  // document, so the pointer stays in use after it; tests that open another file themselves fetch
  // it again.
  OzmiraDoc* document = nullptr;
  std::FILE* out = nullptr;
  std::FILE* previousOut = nullptr;
};

TEST_F(FilteredProjectCreationTest, FiltersGiveTheReferenceValuesAndSiblingNames) {
  const std::map<std::string, FpcMatrix> reference = FpcReference();
  ASSERT_EQ(reference.size(), 4u);

  CreateFilteredProject(PathOf("run.otp").c_str(), MakeFilterSettings(kFilterSNV));
  // The text after the assertion is evaluated only when it fails, so taskDialogs[0] is not touched
  // while the list is empty.
  ASSERT_TRUE(taskDialogs.empty()) << taskDialogs[0].content.GetString();
  EXPECT_EQ(OpenPath(), "run_SNV.otp");
  ExpectValues(reference.at("SNV"), "SNV");
  // The settings are stored in the filtered project, from where a later redo takes them.
  EXPECT_EQ(document->GetProject()->GetFilterSettings(), MakeFilterSettings(kFilterSNV));
  // The result is built under a work name with "tmp" before the extension, which must be gone
  // after success.
  EXPECT_FALSE(fs::exists(PathOf("run_SNVtmp.otp")));

  // From the filtered project the next filter starts again from the raw data.
  const CString raw = GetFilteredProjectPath(kFilterNone, document->GetPathName());
  // With kFilterNone the path function leads from run_SNV.otp back to run.otp. Filtering the open
  // project instead would stack MSC on SNV and miss the reference table.
  EXPECT_EQ(fs::path(raw.GetString()).filename().string(), "run.otp");
  CreateFilteredProject(raw, MakeFilterSettings(kFilterMSC));
  ASSERT_TRUE(taskDialogs.empty()) << taskDialogs[0].content.GetString();
  EXPECT_EQ(OpenPath(), "run_MSC.otp");
  ExpectValues(reference.at("MSC"), "MSC");

  SpectralFilter derivative(kFilterDerivatives);  // 7 points, quadratic, first
  CreateFilteredProject(GetFilteredProjectPath(kFilterNone, document->GetPathName()), MakeFilterSettings(derivative));
  ASSERT_TRUE(taskDialogs.empty()) << taskDialogs[0].content.GetString();
  EXPECT_EQ(OpenPath(), "run_dydx.otp");
  ExpectValues(reference.at("dydx"), "first derivative");

  SpectralFilter ewma(kFilterEWMA);
  // The weight belongs to the EWMA reference table; changing one means making the other again.
  ewma.lambda = 0.3;
  CreateFilteredProject(GetFilteredProjectPath(kFilterNone, document->GetPathName()), MakeFilterSettings(ewma));
  ASSERT_TRUE(taskDialogs.empty()) << taskDialogs[0].content.GetString();
  EXPECT_EQ(OpenPath(), "run_EWMA.otp");
  ExpectValues(reference.at("EWMA"), "EWMA");

  std::vector<CString> siblings;
  EXPECT_TRUE(FindFilteredProjects(siblings, PathOf("run.otp").c_str()));
  // SNV, MSC, dydx and EWMA. The raw file run.otp lies in the same folder but is not counted.
  EXPECT_EQ(siblings.size(), 4u);
  // Asked with run_EWMA.otp open, this finds run.otp. The text is the heading of the dialog for
  // the case that the file is missing.
  EXPECT_TRUE(FindUnfilteredProject(document->GetPathName(), "The SNV filter cannot be applied."));
}

TEST_F(FilteredProjectCreationTest, RedoReplacesTheOpenFilteredProjectInOneStep) {
  CreateFilteredProject(PathOf("run.otp").c_str(), MakeFilterSettings(kFilterSNV));
  // From here the target path is the file the document has open, so the creation has to give that
  // file up before it can put the new one in its place.
  ASSERT_EQ(OpenPath(), "run_SNV.otp");
  // The open filtered project is the target: it is closed and replaced.
  CreateFilteredProject(GetFilteredProjectPath(kFilterNone, document->GetPathName()), MakeFilterSettings(kFilterSNV));
  ASSERT_TRUE(taskDialogs.empty()) << taskDialogs[0].content.GetString();
  EXPECT_EQ(OpenPath(), "run_SNV.otp");
  // Reading the values again shows that the document holds a loaded project and not just the right
  // path.
  EXPECT_EQ(OpenValues().size(), 8u);
  EXPECT_FALSE(fs::exists(PathOf("run_SNVtmp.otp")));
}

TEST_F(FilteredProjectCreationTest, FailedCreationKeepsTheSourceAndLeavesNoWorkFile) {
  // Taken before anything runs, as the measure for the source being untouched at the end.
  const std::string before = FileBytes(PathOf("run.otp"));
  SpectralFilter wide(kFilterSavitzkyGolay);
  // The window has to fit into one spectrum, so the creation fails after it has started, which is
  // the case that could leave files behind.
  wide.pointsInSubModel = 15;  // wider than the 12 spectral points
  CreateFilteredProject(PathOf("run.otp").c_str(), MakeFilterSettings(wide));
  // The failure arrives as one task dialog and not as an exception out of the call.
  ASSERT_EQ(taskDialogs.size(), 1u);
  EXPECT_EQ(taskDialogs[0].mainInstruction, "The filtered project could not be created.");
  EXPECT_FALSE(taskDialogs[0].content.IsEmpty());
  EXPECT_EQ(OpenPath(), "run.otp") << "the source stays open";
  EXPECT_EQ(OpenValues().size(), 8u);
  EXPECT_FALSE(fs::exists(PathOf("run_Savitzky-Golay.otp")));
  EXPECT_FALSE(fs::exists(PathOf("run_Savitzky-Golaytmp.otp")));
  // Closing first means that a write made on closing would show up in the comparison as well.
  document->DeleteContents();
  EXPECT_EQ(FileBytes(PathOf("run.otp")), before);
}

TEST_F(FilteredProjectCreationTest, UnfilteredAndFilteredSiblingsAreLookedFor) {
  std::vector<CString> none;
  // Neither a raw project without filtered siblings nor a file that does not exist is an error:
  // both give false, without a dialog.
  EXPECT_FALSE(FindFilteredProjects(none, PathOf("run.otp").c_str()));
  EXPECT_FALSE(FindFilteredProjects(none, PathOf("missing.otp").c_str()));
  // run_MSC.otp does not exist here. Only its name is used, to arrive at run.otp, which does.
  EXPECT_TRUE(FindUnfilteredProject(PathOf("run_MSC.otp").c_str(), "x"));
  EXPECT_TRUE(taskDialogs.empty());
  // other_MSC.otp leads to other.otp, which is missing. The given text becomes the heading, and
  // the file looked for stands as a link in the expanded information.
  EXPECT_FALSE(FindUnfilteredProject(PathOf("other_MSC.otp").c_str(), "The MSC filter cannot be applied."));
  ASSERT_EQ(taskDialogs.size(), 1u);
  EXPECT_EQ(taskDialogs[0].mainInstruction, "The MSC filter cannot be applied.");
  EXPECT_NE(std::string(taskDialogs[0].expandedInformation.GetString()).find("other.otp</A>"), std::string::npos);
}

// The raw spectrum of a filtered project whose raw-data file has gone opens
// nothing and says which file it looks for.
TEST_F(FilteredProjectCreationTest, TheRawSpectrumWithoutTheRawDataFileTellsWhichFileItLooksFor) {
  CreateFilteredProject(PathOf("run.otp").c_str(), MakeFilterSettings(kFilterSNV));
  ASSERT_EQ(OpenPath(), "run_SNV.otp");
  fs::rename(PathOf("run.otp"), PathOf("moved.otp"));
  // Emptied so that the count below covers the plot command alone.
  taskDialogs.clear();
  PlotCommands plots;
  plots.OnCmdMsg(PlotCommands::kRawSpectrum, CN_COMMAND, nullptr, nullptr);
  ASSERT_EQ(taskDialogs.size(), 1u);
  EXPECT_EQ(taskDialogs[0].content, "The unfiltered spectral project could not be found.");
  EXPECT_NE(std::string(taskDialogs[0].expandedInformation.GetString()).find("run.otp</A>"), std::string::npos);
  EXPECT_EQ(OpenPath(), "run_SNV.otp");
}

// The model part of a template with a spectral filter makes the filtered
// project from the raw data and opens it (not in a run from the command
// line); without the raw-data file it says which file it looks for and
// opens nothing.
TEST_F(FilteredProjectCreationTest, ATemplatesFilterMakesTheFilteredProjectOfTheRawData) {
  const std::map<std::string, FpcMatrix> reference = FpcReference();
  TemplateConfiguration configuration;
  configuration.filterSettings = MakeFilterSettings(kFilterSNV);
  // The model is fetched anew on each call because the call before may have changed the document's
  // project. The shared pointer keeps the model alive while the filtered project replaces the one
  // it came from.
  const auto rebuild = [&] {
    std::shared_ptr<OzmiraModel> model = document->GetProject()->GetActiveModel();
    ASSERT_NE(model, nullptr);
    // Starts as true, so the check below proves that the function itself sets it to false. Both
    // results are false in all three uses: kept to the project, filtered project made, and raw
    // data missing.
    bool changed = true;
    EXPECT_FALSE(ApplyTemplateModelSettings(*model, configuration, changed));
    EXPECT_FALSE(changed);
  };
  // A run from the command line keeps to its project.
  document->SetApplyingCommandLineTemplate(true);
  ASSERT_NO_FATAL_FAILURE(rebuild());
  // With the flag off, the same call on the same project now makes and opens run_SNV.otp.
  document->SetApplyingCommandLineTemplate(false);
  EXPECT_EQ(OpenPath(), "run.otp");
  EXPECT_FALSE(fs::exists(PathOf("run_SNV.otp")));
  ASSERT_NO_FATAL_FAILURE(rebuild());
  ASSERT_TRUE(taskDialogs.empty()) << taskDialogs[0].content.GetString();
  ASSERT_EQ(OpenPath(), "run_SNV.otp");
  ExpectValues(reference.at("SNV"), "SNV");
  EXPECT_EQ(document->GetProject()->GetFilterSettings(), MakeFilterSettings(kFilterSNV));

  fs::rename(PathOf("run.otp"), PathOf("moved.otp"));
  // The open project is run_SNV.otp, so the raw file is again looked for as run.otp, which has
  // just been renamed.
  ASSERT_NO_FATAL_FAILURE(rebuild());
  ASSERT_EQ(taskDialogs.size(), 1u);
  EXPECT_EQ(taskDialogs[0].mainInstruction, "The chained filter cannot be applied.");
  EXPECT_EQ(taskDialogs[0].content, "The raw data project could not be found.");
  EXPECT_NE(std::string(taskDialogs[0].expandedInformation.GetString()).find("run.otp</A>"), std::string::npos);
  EXPECT_EQ(OpenPath(), "run_SNV.otp");
}

TEST_F(FilteredProjectCreationTest, SparseVariablesAndObservationsAreLeftOut) {
  // w1 is present in observations 1 and 2 only; observation 2 keeps 5 of
  // its 12 values (w1..w5).
  auto parts = FpcSpectra();
  // A reference into the parts, so the changes have to be made before the parts are moved into the
  // project file.
  NCDataMatrix<float>& values = *parts->data;
  // The marker -99 makes a value count as missing, as the checks below rely on.
  for (int r = 3; r <= 8; ++r) values(r, 1, -99.0f);
  for (int c = 6; c <= 12; ++c) values(2, c, -99.0f);
  document->DeleteContents();
  ASSERT_NO_FATAL_FAILURE(MakeProjectFile(PathOf("sparse.otp"), nullptr, true, std::move(parts)));
  ASSERT_NE(app->OpenDocumentFile(PathOf("sparse.otp").c_str()), nullptr);
  document = GetCurrentDocument(false);
  ASSERT_NE(document->GetProject(), nullptr);
  NCDataSet* data = document->GetProject()->GetPrimaryDataSet();
  ASSERT_NE(data, nullptr);

  // A derivative needs 6 values per observation, 1 per variable.
  FilterSettings derivative = MakeFilterSettings(SpectralFilter(kFilterDerivatives));
  // Observation 2 has 5 values and falls short of 6, so it is left out. w1 has 2 values and needs
  // only 1, so all 12 variables stay.
  OzmiraSpectralProject forDerivative(data, document->GetProject()->GetProject(), &derivative);
  EXPECT_EQ(forDerivative.GetXVariables().size(), 12u);
  EXPECT_EQ(forDerivative.GetObservations(), (std::vector<int>{1, 3, 4, 5, 6, 7, 8}));
  // Any other step needs 3 per variable and 3 per observation.
  FilterSettings snv = MakeFilterSettings(kFilterSNV);
  // w1 has 2 values and falls short of 3, so it is left out. That takes one value from observation
  // 2, whose remaining 4 are still enough.
  OzmiraSpectralProject forSnv(data, document->GetProject()->GetProject(), &snv);
  // Variables are given by their column number counted from 1, so 2 is w2.
  EXPECT_EQ(forSnv.GetXVariables().front(), 2) << "w1 is left out";
  EXPECT_EQ(forSnv.GetXVariables().size(), 11u);
  EXPECT_EQ(forSnv.GetObservations().size(), 8u) << "observation 2 keeps 4 values of w2..w12";
}

// The spectra of FpcSpectra named by their wavelengths 1000, 1002, ... 1022
// after a temperature column "Temp" (20 + 1.5 r), as an instrument's export
// with one process value in front of the spectrum has them.
std::unique_ptr<DatasetComponents> FpcSpectraAfterTemperature() {
  static const char* const kWavelengths[] = {"1000", "1002", "1004", "1006", "1008", "1010",
                                             "1012", "1014", "1016", "1018", "1020", "1022"};
  std::vector<projecttest::Column> columns{{"Temp", {}}};
  for (const char* name : kWavelengths) columns.push_back({name, {}});
  // The same spectra are reused value for value, so the reference tables made without a
  // temperature still apply to them.
  std::unique_ptr<DatasetComponents> spectra = FpcSpectra();
  std::vector<std::vector<CString>> ids;
  std::vector<std::vector<float>> values;
  for (int r = 1; r <= 8; ++r) {
    ids.push_back({CString(("o" + std::to_string(r)).c_str())});
    // Gives 21.5 for o1 up to 32 for o8, followed by the 12 points: 13 values in a row.
    std::vector<float> row{static_cast<float>(20.0 + 1.5 * r)};
    for (int j = 1; j <= 12; ++j) row.push_back((*spectra->data)[r][j]);
    values.push_back(row);
  }
  return projecttest::Parts("Data", columns, ids, values);
}

// A row-wise filter works on the points of the spectra only: the temperature
// beside them is neither filtered nor part of any spectrum's mean, spread or
// reference; it keeps its values and its place. The filtered spectra are the
// numpy values of the table without the temperature.
TEST_F(FilteredProjectCreationTest, ANumericColumnBesideTheSpectraIsCarriedUnfiltered) {
  const std::map<std::string, FpcMatrix> reference = FpcReference();
  document->DeleteContents();
  ASSERT_NO_FATAL_FAILURE(MakeProjectFile(PathOf("temp.otp"), nullptr, true, FpcSpectraAfterTemperature()));
  ASSERT_NE(app->OpenDocumentFile(PathOf("temp.otp").c_str()), nullptr);
  document = GetCurrentDocument(false);
  ASSERT_NE(document->GetProject(), nullptr);

  {
    // The selection is built from pointers into the open project. The block ends its life before
    // the loop below replaces that project.
    FilterSettings snv = MakeFilterSettings(kFilterSNV);
    OzmiraSpectralProject selection(document->GetProject()->GetPrimaryDataSet(), document->GetProject()->GetProject(),
                                    &snv);
    // The temperature is column 1, so the 12 points are columns 2 to 13.
    EXPECT_EQ(selection.GetXVariables(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
  }
  struct Case {
    int kind;
    const char* name;
  };
  for (const Case& c : {Case{kFilterSNV, "SNV"}, Case{kFilterMSC, "MSC"}}) {
    const FilterSettings settings = MakeFilterSettings(c.kind);
    // The first round starts from temp.otp itself, the second from the SNV project, and
    // kFilterNone leads both to the raw file.
    CreateFilteredProject(GetFilteredProjectPath(kFilterNone, document->GetPathName()), settings);
    ASSERT_TRUE(taskDialogs.empty()) << taskDialogs[0].content.GetString();
    FpcMatrix expected = reference.at(c.name);
    // Puts the untouched temperature in front of each reference row. r counts from 0, hence r + 1:
    // the first row gets 20 + 1.5 = 21.5.
    for (size_t r = 0; r < expected.size(); ++r)
      expected[r].insert(expected[r].begin(), 20.0 + 1.5 * static_cast<double>(r + 1));
    ExpectValues(expected, c.name);
  }

  // Spectra without wavelength names give no way to tell: every X column is
  // filtered, as before.
  document->DeleteContents();
  ASSERT_NO_FATAL_FAILURE(MakeProjectFile(PathOf("plain.otp"), nullptr, true, FpcSpectra()));
  ASSERT_NE(app->OpenDocumentFile(PathOf("plain.otp").c_str()), nullptr);
  document = GetCurrentDocument(false);
  FilterSettings snv = MakeFilterSettings(kFilterSNV);
  OzmiraSpectralProject plain(document->GetProject()->GetPrimaryDataSet(), document->GetProject()->GetProject(), &snv);
  // Names such as w1 are not numbers, so no column is set apart and all 12 are filtered.
  EXPECT_EQ(plain.GetXVariables().size(), 12u);
}

TEST_F(FilteredProjectCreationTest, DataSourceHandsOverTheWholeSelection) {
  NCDataSet* data = document->GetProject()->GetPrimaryDataSet();
  ASSERT_NE(data, nullptr);
  FilterSettings derivative = MakeFilterSettings(SpectralFilter(kFilterDerivatives));
  OzmiraSpectralProject both(data, document->GetProject()->GetProject(), &derivative);
  EXPECT_EQ(both.GetXVariables().size(), 12u);
  EXPECT_EQ(both.GetObservations().size(), 8u);
  // The source works on the selection and settings it is given by pointer, so both are declared
  // before it and outlive it.
  OzmiraDataSelectedSource source(&both, &derivative);
  NCDataMatrix<float> x, y;
  source.GetFilteredData(x, y, -1);
  EXPECT_EQ(x.SizeRows(), 8);
  EXPECT_EQ(x.SizeColumns(), 12);
  // -1 asked for the whole selection above; 99 is refused with an exception instead of giving
  // empty matrices.
  EXPECT_THROW(source.GetFilteredData(x, y, 99), Exception);

  // Savitzky-Golay, then MSC: the MSC reference is the mean of the smoothed
  // spectra.
  FilterSettings chained;
  // The order of the list is the order of the steps. With MSC first, its reference would be the
  // mean of the raw spectra.
  chained.filters = {SpectralFilter(kFilterSavitzkyGolay), SpectralFilter(kFilterMSC)};
  OzmiraSpectralProject smoothThenMsc(data, document->GetProject()->GetProject(), &chained);
  OzmiraDataSelectedSource chainSource(&smoothThenMsc, &chained);
  // The chain is use-counted, so the pointer gives back its use with DecrementUseCount and does
  // not delete the model. A null chain would skip this and fail at the cast check below.
  std::unique_ptr<SpectralModel, void (*)(SpectralModel*)> chain(CreateFilterChain(chainSource, chained),
                                                                   [](SpectralModel* m) { m->DecrementUseCount(); });
  auto* links = dynamic_cast<ChainedSModel*>(chain.get());
  ASSERT_NE(links, nullptr);
  ASSERT_EQ(links->GetNumberOfChains(), 2u);
  // Links are counted from 1, so 2 is the MSC step at the end of the chain.
  auto* msc = dynamic_cast<const MSCModel*>(links->GetChainedModel(2));
  ASSERT_NE(msc, nullptr);
  NCDataMatrix<float> raw, unused;
  chainSource.GetFilteredData(raw, unused, -1);
  // Repeats the first step by hand. Quadratic and 7 points have to equal the defaults of the
  // Savitzky-Golay filter used in the chain, or the two means would belong to different spectra.
  const NCDataMatrix<float> smooth = SavitzkyGolayTransform(Derivate<float>::Quadratic, 7).Transform(&raw);
  ASSERT_EQ(msc->GetReference().Size(), 12);
  for (int c = 1; c <= 12; ++c) {
    // The mean of one spectral point over the 8 smoothed observations, summed in double to keep
    // rounding well below the tolerance.
    double mean = 0;
    for (int r = 1; r <= smooth.SizeRows(); ++r) mean += smooth[r][c];
    EXPECT_NEAR(msc->GetReference()[c], mean / smooth.SizeRows(), 1e-5) << c;
  }
}

TEST_F(FilteredProjectCreationTest, ChainedAndSmoothingCommandsAskTheirSettings) {
  // The script has to be in place before the command runs, because the command returns only after
  // its modal dialog has closed.
  driver.ScriptModal(ChainedFilterDlg::kTemplateId, [&](CDialog& d) {
    auto& dialog = static_cast<ChainedFilterDlg&>(d);
    // The filter constants serve as row numbers of the available list, so its order and the
    // constants have to stay in step.
    driver.ClickListItem(dialog.GetAvailableList(), kFilterSNV);
    driver.Click(d, ChainedFilterDlg::kAddId);
    driver.ClickListItem(dialog.GetAvailableList(), kFilterRowCenter);
    driver.Click(d, ChainedFilterDlg::kAddId);
    driver.Click(d, IDOK);
  });
  Run(FilterCommands::kChained);
  ASSERT_TRUE(taskDialogs.empty()) << taskDialogs[0].content.GetString();
  ASSERT_EQ(OpenPath(), "run_Chained-Filters.otp");
  ASSERT_EQ(document->GetProject()->GetFilterSettings().filters.size(), 2u);
  EXPECT_EQ(document->GetProject()->GetFilterSettings().filters[1].type, kFilterRowCenter);

  // A chained project is made again without the redo question.
  driver.ScriptModal(ChainedFilterDlg::kTemplateId, [&](CDialog& d) { driver.Click(d, IDCANCEL); });
  // A redo question would have been recorded in taskDialogs, and a dialog without a script in
  // UnscriptedModals. Both are empty, so the settings dialog came up directly.
  Run(FilterCommands::kChained);
  EXPECT_TRUE(taskDialogs.empty());
  EXPECT_TRUE(driver.UnscriptedModals().empty());

  Run(FilterCommands::kUnfiltered);
  ASSERT_EQ(OpenPath(), "run.otp");
  int points = 0;
  // Reads the number of points the dialog starts with before replacing it. The 5 typed here has to
  // arrive in the settings of the new project below.
  driver.ScriptModal(SavitzkyGolayDlg::kTemplateId, [&](CDialog& d) {
    CString text;
    d.GetDlgItemText(SavitzkyGolayDlg::kPointsId, text);
    points = std::atoi(text);
    driver.ReplaceText(d, SavitzkyGolayDlg::kPointsId, "5");
    driver.Click(d, IDOK);
  });
  Run(FilterCommands::kSavitzkyGolay);
  EXPECT_EQ(points, 7) << "the default record";
  ASSERT_EQ(OpenPath(), "run_Savitzky-Golay.otp");
  ASSERT_EQ(document->GetProject()->GetFilterSettings().filters.size(), 1u);
  EXPECT_EQ(document->GetProject()->GetFilterSettings().filters[0].pointsInSubModel, 5);

  // Redo starts from the project's own settings.
  answers = {IDYES};
  // The queued yes answers the redo question, after which this dialog opens. Cancel ends it
  // without making a project again.
  driver.ScriptModal(SavitzkyGolayDlg::kTemplateId, [&](CDialog& d) {
    CString text;
    d.GetDlgItemText(SavitzkyGolayDlg::kPointsId, text);
    points = std::atoi(text);
    driver.Click(d, IDCANCEL);
  });
  Run(FilterCommands::kRedo);
  // The variable still held 7 from the first dialog, so 5 also proves that the second one was
  // shown.
  EXPECT_EQ(points, 5);
}

TEST_F(FilteredProjectCreationTest, FilterCommandsAskBeforeRedoingOrReplacing) {
  Run(FilterCommands::kSNV);
  ASSERT_TRUE(taskDialogs.empty()) << taskDialogs[0].content.GetString();
  ASSERT_EQ(OpenPath(), "run_SNV.otp");

  CCmdUI redo;
  redo.m_nID = FilterCommands::kRedo;
  // Asks for the state of the command as a menu does before showing it; the handler writes the
  // result into the object.
  FilterCommands::Instance().OnCmdMsg(redo.m_nID, CN_UPDATE_COMMAND_UI, &redo, nullptr);
  EXPECT_EQ(redo.GetEnabledState(), 1);
  EXPECT_EQ(redo.GetText(), "Redo " + GetSpectralFilterName(2, kFilterSNV));

  // The filter the project has: redo it only when the user says so; Redo
  // Filter runs the same command.
  answers = {IDNO};
  // The answer no leaves the project as it is. The one recorded dialog is the question itself.
  Run(FilterCommands::kRedo);
  ASSERT_EQ(taskDialogs.size(), 1u);
  EXPECT_EQ(taskDialogs[0].mainInstruction, "Do you want to redo the filter?");
  EXPECT_EQ(OpenPath(), "run_SNV.otp");

  // Back to the raw data; an existing filtered project is offered, not
  // recomputed unasked.
  Run(FilterCommands::kUnfiltered);
  EXPECT_EQ(OpenPath(), "run.otp");
  // Kept to show that cancelling does not write the existing filtered project again.
  const std::string snvBytes = FileBytes(PathOf("run_SNV.otp"));
  taskDialogs.clear();
  std::string instruction;
  // This question is shown as a real dialog and does not pass through the recording hook, so the
  // driver answers it. The cast to a reference throws if another kind of dialog appears.
  driver.ScriptModal(0, [&](CDialog& d) {
    auto& task = dynamic_cast<CXTPTaskDialog&>(d);
    // Only marks that the dialog ran; its text is not read.
    instruction = "shown";
    task.ClickButton(IDCANCEL);
  });
  Run(FilterCommands::kSNV);
  EXPECT_EQ(instruction, "shown");
  EXPECT_EQ(OpenPath(), "run.otp") << "Cancel does nothing";
  EXPECT_EQ(FileBytes(PathOf("run_SNV.otp")), snvBytes);
  std::vector<std::string> buttons;
  driver.ScriptModal(0, [&](CDialog& d) {
    auto& task = dynamic_cast<CXTPTaskDialog&>(d);
    // The button texts are read from the computed layout, in the order in which the dialog
    // arranges them.
    for (const auto& b : task.ComputeLayout().buttons) buttons.push_back(b.text.GetString());
    task.ClickButton(IDNO);  // "Open project"
  });
  Run(FilterCommands::kSNV);
  EXPECT_EQ(buttons, (std::vector<std::string>{"Re-create project", "Open project", "Cancel"}));
  EXPECT_EQ(OpenPath(), "run_SNV.otp");

  // From the filtered project another filter's existing project is opened.
  Run(FilterCommands::kUnfiltered);
  // No MSC project exists yet, so this one is made without a question.
  Run(FilterCommands::kMSC);
  ASSERT_EQ(OpenPath(), "run_MSC.otp");
  taskDialogs.clear();
  // Starting from a filtered project, an existing sibling is opened unasked, while the same
  // command on run.otp asked first.
  Run(FilterCommands::kSNV);
  EXPECT_TRUE(taskDialogs.empty());
  EXPECT_EQ(OpenPath(), "run_SNV.otp");

  // Unfiltered on the raw-data project does nothing.
  Run(FilterCommands::kUnfiltered);
  // The first call went from run_SNV.otp to run.otp; this one finds the raw data already open.
  Run(FilterCommands::kUnfiltered);
  EXPECT_EQ(OpenPath(), "run.otp");
  EXPECT_TRUE(taskDialogs.empty());
  // The raw project has no filter to repeat, so the command is disabled and its text loses the
  // filter name set earlier on the same object.
  FilterCommands::Instance().OnCmdMsg(redo.m_nID, CN_UPDATE_COMMAND_UI, &redo, nullptr);
  EXPECT_EQ(redo.GetEnabledState(), 0);
  EXPECT_EQ(redo.GetText(), "Redo Filter");
}

}  // namespace
