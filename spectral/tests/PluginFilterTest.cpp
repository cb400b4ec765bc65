// The plug-in folder is fixed by the catalogue's first call for the rest of
// a process, so each scenario runs in a process of its own (a death-test
// child started afresh) and reports its first failed check by exit code and
// text.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "platform/win/DynamicLibrary.h"
#include "spectral/ChainedSModel.h"
#include "spectral/DerivateModel.h"
#include "spectral/EWMATransform.h"
#include "spectral/MSCModel.h"
#include "spectral/OSCModel.h"
#include "spectral/PLuginTransform.h"
#include "spectral/RowCenterTransform.h"
#include "spectral/SNVModel.h"
#include "spectral/SavitzkyGolayTransform.h"
#include "spectral/SpectralFilterLoader.h"
#include "spectral/WCSModel.h"
#include "spectral/WDSModel.h"
#include "spectral/WaveletOptions.h"
#include "spectral/tests/SpectralTestSupport.h"
#include "utilities/Exception.h"

namespace {

namespace fs = std::filesystem;
using spectraltest::IDs;
using spectraltest::Values;

// EXPECT_EXIT sees only the child's exit code and stderr text, so a failed check has to end the
// process itself. _Exit runs no destructors or atexit handlers and need not flush streams, which
// is why the text is flushed first.
void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "failed: %s\n", what);
  std::fflush(stderr);
  std::_Exit(1);
}

// mkdtemp replaces the six X characters in the buffer it is given and creates the folder under
// that name. The pattern therefore has to be a writable string, and after the call it holds the
// real path.
fs::path MakeFolder() {
  std::string pattern = (fs::temp_directory_path() / "oz-spectral-plugins-XXXXXX").string();
  Require(mkdtemp(pattern.data()) != nullptr, "temporary folder");
  return pattern;
}

// The plug-in folder holds the doubling filter as "doubler.so" and the
// misbehaving one as "zbad.so"; another folder outside holds a copy of the
// doubling filter that must never be loaded.
struct PluginFolders {
  // Both folders are made by the member initializers, so they exist before the constructor body
  // copies libraries into them.
  fs::path folder = MakeFolder();
  fs::path outside = MakeFolder();
  PluginFolders() {
    fs::copy_file(OZ_SPECTRAL_TEST_FILTER, folder / "doubler.so");
    fs::copy_file(OZ_SPECTRAL_BAD_FILTER, folder / "zbad.so");
    fs::copy_file(OZ_SPECTRAL_TEST_FILTER, outside / "elsewhere.so");
  }
  // Runs when the scenario function returns, before the test calls std::exit(0). A scenario must
  // keep this object alive for as long as it still binds plug-ins by file name.
  ~PluginFolders() {
    fs::remove_all(folder);
    fs::remove_all(outside);
  }
};

// A stored plug-in filter naming the given path.
std::string PluginRecord(const char* path) {
  // Written from a bound filter, then the path entry swapped: the record of
  // a filter made elsewhere.
  PLuginTransform filter("doubler.so");
  // Binding needs a plug-in folder that is already known and holds doubler.so, so a scenario has
  // to set the folder before it asks for a record.
  Require(filter.IsInitialized(), "bind doubler.so for the record");
  std::string bytes = spectraltest::Write(filter);
  const std::string stored = "doubler.so";
  // The last occurrence is taken, because the same text could also stand earlier in the record. At
  // least two bytes must precede it, since the length is patched there.
  const std::size_t at = bytes.rfind(stored);
  Require(at != std::string::npos && at >= 2, "path entry");
  const std::string replacement(path);
  bytes.replace(at, stored.size(), replacement);
  // The string is stored behind a two-byte length, low byte first, which must match the new path
  // or the reader would take too few or too many bytes. For "../doubler.so/" the length is 14,
  // stored as 14 and 0; a path of 300 characters would be stored as 44 and 1. Both bytes lie
  // before the replaced text, so their positions hold whatever the new length is.
  const std::uint16_t length = static_cast<std::uint16_t>(replacement.size());
  bytes[at - 2] = static_cast<char>(length & 0xFF);
  bytes[at - 1] = static_cast<char>(length >> 8);
  return bytes;
}

// Tells whether reading the record raises the library's own Exception. The message is set only in
// that case and otherwise keeps its earlier content; an exception of another type passes through
// to the caller.
bool ReadRecordThrows(const std::string& bytes, std::string& message) {
  std::istringstream in(bytes, std::ios::binary);
  try {
    PLuginTransform back;
    in >> back;
    return false;
  } catch (const Exception& e) {
    message = e.Why().GetString();
    return true;
  }
}

void CatalogueAndDatasetScenario() {
  PluginFolders folders;
  // This has to be the first call in the process, as it settles the folder. The next line offers a
  // different folder, and the check after it shows that the first one stayed.
  const SpectralFilterLoader* catalogue = SpectralFilterLoader::Instance(folders.folder.string().c_str());
  SpectralFilterLoader::Instance("/somewhere/else");  // later folders are ignored
  Require(SpectralFilterLoader::GetPluginFolder() == CString(folders.folder.string().c_str()), "folder fixed");
  const auto* filters = catalogue->GetFilters();
  // Built-in filters take the indices 0 to 8, so the plug-ins are expected at 9 (doubler.so) and
  // 10 (zbad.so).
  Require(filters->size() == 11, "nine built-in kinds and two plug-ins");
  const auto* doubler = dynamic_cast<const PLuginTransform*>((*filters)[9]);
  Require(doubler != nullptr, "plug-in at index 9");
  Require(std::string(doubler->GetTransformName()) == "doubler", "named after its file stem");
  Require(doubler->GetTransformedVariablePreefix(1).IsEmpty(), "empty prefix");
  Require(doubler->GetOptions().IsEmpty(), "empty options");
  Require(!doubler->TransformsToNewVariables(), "outputs replace inputs");
  // Two entries are of the plug-in kind, at 9 and 10, and the lookup is expected to give the
  // first.
  Require(catalogue->GetFilterIndex(SpectralModel::FilterPlugin) == 9, "index of the plug-in kind");
  // The file stem is "zbad", so this name cannot have been derived from the file as the doubler's
  // was.
  Require(std::string((*filters)[10]->GetTransformName()) == "Bad filter", "second plug-in");

  // Applied to a dataset: V2 and V3 doubled in place.
  spectraltest::ProjectFixture fixture(2, 4);
  auto dataSet = fixture.Make();
  // The catalogue hands out pointers to const filters, so the test works on a copy that it can
  // give variable IDs.
  spectraltest::Holder<PLuginTransform> filter(new PLuginTransform(*doubler));
  Require(filter->IsInitialized(), "a copy binds its own reference");
  // The same IDs are set as original and as transformed ones, which suits a filter whose outputs
  // replace its inputs. The fixture's cells are ten times the row plus the column, so V2 holds 12
  // and 22 and comes out as 24 and 44.
  filter->SetOriginalIDs(new SpectralModel::IDVector(IDs({fixture.varIDs[2], fixture.varIDs[3]})));
  filter->SetTransformedIDs(new SpectralModel::IDVector(IDs({fixture.varIDs[2], fixture.varIDs[3]})));
  Require(filter->TransformDataSet(dataSet.get()), "transform the dataset");
  Require(datasettest::Column(*dataSet, 2) == std::vector<float>({24, 44}), "V2 doubled");
  Require(datasettest::Column(*dataSet, 3) == std::vector<float>({26, 46}), "V3 doubled");
  Require(datasettest::Column(*dataSet, 1) == std::vector<float>({11, 21}), "V1 untouched");

  // Stored filters are bound by file name from the plug-in folder only.
  std::string message;
  const std::string outsidePath = (folders.outside / "elsewhere.so").string();
  // The file exists and is a working library, so the refusal can only come from where it lies.
  // What counts is its name looked up in the plug-in folder, and there is no elsewhere.so there.
  Require(ReadRecordThrows(PluginRecord(outsidePath.c_str()), message), "outside path not loaded");
  Require(message == "Unable to load a plugin filter (" + outsidePath + ")", "error names the path");
  Require(!PLuginTransform(outsidePath.c_str()).IsInitialized(), "constructed from an outside path: unbound");
  // Folders are cut off at either kind of slash, so both old paths come down to doubler.so, which
  // the plug-in folder holds.
  Require(!ReadRecordThrows(PluginRecord("C:\\old\\place\\doubler.so"), message), "moved library found by name");
  Require(!ReadRecordThrows(PluginRecord("/old/place/doubler.so"), message), "moved library found by name (/)");
  // The path ends in a separator, so nothing is left as a file name once the folders are cut off,
  // although doubler.so appears in it.
  Require(ReadRecordThrows(PluginRecord("../doubler.so/"), message), "no file name");
}

void MisbehavingPluginScenario() {
  PluginFolders folders;
  SpectralFilterLoader::Instance(folders.folder.string().c_str());
  // The test loads the library for itself as well, in order to reach the exported counter of
  // records the plug-in has made and not yet got back. The filter bound below works with the same
  // loaded library, so its records show in this counter.
  HMODULE module = OvPlugins::LoadFromFolder(folders.folder, "zbad.so");
  Require(module != nullptr, "load zbad.so");
  // The cast has to match the export's real signature, as GetProcAddress returns an untyped
  // function pointer.
  auto live = reinterpret_cast<int (*)()>(GetProcAddress(module, "OvBadFilterLiveRecords"));
  Require(live != nullptr, "record counter");

  spectraltest::ProjectFixture fixture(2, 3);
  spectraltest::Holder<PLuginTransform> bad(new PLuginTransform("zbad.so"));
  Require(bad->IsInitialized(), "bind zbad.so");
  Require(std::string(bad->GetTransformedVariablePreefix(1)) == "BAD:", "prefix from the plug-in");
  bad->SetOriginalIDs(new SpectralModel::IDVector(fixture.varIDs));
  bad->SetTransformedIDs(new SpectralModel::IDVector(fixture.varIDs));
  // The IDs are copied out as plain values, so later comparisons don't depend on the fixture or a
  // dataset staying as they were.
  const std::vector<unsigned long> before = Values(fixture.varIDs);

  {
    auto dataSet = fixture.Make();
    // The options text selects how the plug-in behaves. Each block sets it anew and makes a fresh
    // dataset, so one case cannot colour the next, while the filter itself is reused throughout.
    bad->SetOptions("null");
    bool thrown = false;
    try {
      bad->TransformDataSet(dataSet.get());
    } catch (const Exception& e) {
      // The flag is set only if the text matches too, so an exception with another message also
      // fails the check.
      thrown = std::string(e.Why().GetString()) == "The bad filter refused the data.";
    }
    Require(thrown, "a null result raises the plug-in's text");
    Require(Values(dataSet->GetVariableIDs(-1)) == before, "unchanged after a null result");
  }
  {
    auto dataSet = fixture.Make();
    bad->SetOptions("narrow");
    // A result of the wrong shape is reported by returning false, unlike the null result above,
    // which raises an exception. The dataset must be left alone in both cases.
    Require(!bad->TransformDataSet(dataSet.get()), "a narrower result is refused");
    Require(Values(dataSet->GetVariableIDs(-1)) == before, "unchanged after a wrong shape");
    Require(datasettest::Column(*dataSet, 1) == std::vector<float>({11, 21}), "values unchanged");
    // The record has to go back to the plug-in even though its content was refused; a count above
    // 0 here would mean a leak on the failure path.
    Require(live() == 0, "the plug-in's record was handed back");
  }
  {
    auto dataSet = fixture.Make();
    bad->SetOptions("same");
    // Input and result are one and the same record in this case, so code that released both would
    // release it twice. V2 keeps its 12 and 22.
    Require(bad->TransformDataSet(dataSet.get()), "the host's own record handed back");
    Require(datasettest::Column(*dataSet, 2) == std::vector<float>({12, 22}), "values as given");
  }
  {
    auto dataSet = fixture.Make();
    bad->SetOptions("negate");
    Require(bad->TransformDataSet(dataSet.get()), "negating filter");
    Require(datasettest::Column(*dataSet, 3) == std::vector<float>({-13, -23}), "negated");
    Require(live() == 0, "every record handed back");
  }
  // Gives up only the reference taken by LoadFromFolder above. The filter is destroyed after this
  // line, when the scope ends.
  FreeLibrary(module);
}

void ChainWithEveryCreatableKindScenario() {
  PluginFolders folders;
  SpectralFilterLoader::Instance(folders.folder.string().c_str());
  // The MSC member is fitted on this matrix and needs column means that differ; here they are 1.5,
  // 2.5, 4 and 6.5.
  const NCDataMatrix<float> fit = spectraltest::Matrix({{1, 2, 3, 4}, {2, 3, 5, 9}});
  NCIntegralVector<int, -99> kept;
  kept.push_back(1);
  kept.push_back(3);
  WaveletOptions options;
  // One of the ten members is a plug-in filter, so the folder must be set both for building this
  // chain and for reading it back.
  ChainedSModel chain({new DerivateModel(), new EWMATransform(0.4f), new MSCModel(nullptr, nullptr, &fit),
                       new OSCModel(), new PLuginTransform("doubler.so"), new RowCenterTransform(),
                       new SavitzkyGolayTransform(), new SNVModel(),
                       new WCSModel(4, &kept, nullptr, &options, nullptr, nullptr, 80.0),
                       new WDSModel(&kept, nullptr, &options, 80.0f, nullptr)});
  chain.SetObsIDs(new SpectralModel::IDVector(IDs({3, 4})));
  const std::string bytes = spectraltest::Write(chain);
  Require(!bytes.empty(), "chain written");
  std::istringstream in(bytes, std::ios::binary);
  ChainedSModel back(in);
  Require(in.good(), "chain read");
  Require(back.GetNumberOfChains() == 10, "ten members");
  for (int n = 1; n <= 10; ++n)
    Require(typeid(*back.GetChainedModel(n)) == typeid(*chain.GetChainedModel(n)), "member class");
  // Comparing the bytes catches a setting that was lost or altered in reading, which the
  // comparison of classes above would not show.
  Require(spectraltest::Write(back) == bytes, "rewritten byte for byte");
}

// Uses a folder of its own holding just rowsum.so, which is removed by hand at the end.
void NewVariablePluginScenario() {
  const fs::path folder = MakeFolder();
  fs::copy_file(OZ_SPECTRAL_SUM_FILTER, folder / "rowsum.so");
  SpectralFilterLoader::Instance(folder.string().c_str());
  spectraltest::Holder<PLuginTransform> sum(new PLuginTransform("rowsum.so"));
  Require(sum->IsInitialized(), "bind rowsum.so");
  // The output name decides this: the doubler gives an empty prefix and replaces its inputs,
  // whereas this plug-in names its output.
  Require(sum->TransformsToNewVariables(), "a named output is a new variable");
  Require(std::string(sum->GetTransformedVariablePreefix(1)) == "RowSum", "output named by the plug-in");
  Require(std::string(sum->GetVariableName(1)) == "RowSum", "variable name");
  Require(std::string(sum->GetOptions()) == "sum settings v2", "empty options taken from the plug-in");

  const NCDataMatrix<float> data = spectraltest::Matrix({{1, 2, -99}, {4, 5, 6}});
  sum->SetOptions("user options");
  const NCDataMatrix<float> out = sum->Transform(&data);
  // -99 marks a missing value and is left out of the sum, so the first row gives 1 + 2 = 3 and the
  // second 4 + 5 + 6 = 15.
  Require(out.SizeColumns() == 1 && out[1][1] == 3 && out[2][1] == 15, "row sums");
  Require(std::string(sum->GetOptions()) == "sum settings v2", "options replaced by the plug-in's settings");
  // Plain option text was overwritten by Transform above. Text with a PluginSettings element is
  // recognised as settings and has to survive the same call unchanged.
  const char* xml = "<Root><PluginSettings a=\"1\"/></Root>";
  sum->SetOptions(xml);
  Require(sum->HasTarvoSection(), "settings section found");
  sum->Transform(&data);
  Require(std::string(sum->GetOptions()) == xml, "a settings section stays as it is");
  Require(sum->GetModelSummary(nullptr).find("<h1>rowsum</h1><p>Sums with [") != std::string::npos, "summary");

  // New variables follow the untouched ones.
  spectraltest::ProjectFixture fixture(2, 4);
  auto dataSet = fixture.Make();
  // The new variable gets its ID from the project first, because the filter must be told which ID
  // its output column takes.
  const unsigned long total = fixture.NewVariable("RowSum");
  sum->SetOriginalIDs(new SpectralModel::IDVector(IDs({fixture.varIDs[2], fixture.varIDs[3]})));
  sum->SetTransformedIDs(new SpectralModel::IDVector(IDs({total})));
  Require(sum->TransformDataSet(dataSet.get()), "transform the dataset");
  Require(Values(dataSet->GetVariableIDs(-1)) ==
              std::vector<unsigned long>({fixture.varIDs[1], fixture.varIDs[4], total}),
          "outputs after the remaining variables");
  // V2 and V3 leave the dataset, so V1 and V4 are columns 1 and 2 and the sums come third: 12 + 13
  // = 25 and 22 + 23 = 45.
  Require(datasettest::Column(*dataSet, 3) == std::vector<float>({25, 45}), "sums of V2 and V3");
  fs::remove_all(folder);
}

void FolderAfterTheFirstCallScenario() {
  PluginFolders folders;
  // This call without a folder already settles the matter, so the real folder passed next has no
  // effect.
  SpectralFilterLoader::Instance();
  const SpectralFilterLoader* catalogue = SpectralFilterLoader::Instance(folders.folder.string().c_str());
  Require(catalogue->GetFilters()->size() == 9, "no plug-ins once made without a folder");
  Require(SpectralFilterLoader::GetPluginFolder().IsEmpty(), "no plug-in folder");
  Require(!PLuginTransform("doubler.so").IsInitialized(), "nothing bound without a folder");
}

// The program makes the catalogue without a folder and gives its own
// plug-in folder apart: stored plug-in filters are bound from there.
void ApplicationFolderScenario() {
  PluginFolders folders;
  const SpectralFilterLoader* catalogue = SpectralFilterLoader::Instance();
  Require(catalogue->GetFilters()->size() == 9, "catalogue without plug-ins");
  Require(!PLuginTransform("doubler.so").IsInitialized(), "nothing bound before the application folder is known");
  // The same file name is tried before and after this call, which shows that the call alone makes
  // binding possible. PluginRecord below depends on it too, since it binds doubler.so itself.
  SpectralFilterLoader::SetApplicationPluginFolder(folders.folder.string().c_str());
  Require(PLuginTransform("doubler.so").IsInitialized(), "bound from the application folder");
  std::string message;
  Require(!ReadRecordThrows(PluginRecord("C:\\old\\place\\doubler.so"), message), "a stored filter binds by name");
  const std::string outsidePath = (folders.outside / "elsewhere.so").string();
  Require(ReadRecordThrows(PluginRecord(outsidePath.c_str()), message), "still never from the stored path");
}

// The threadsafe style runs the test program again for each death test. The fast style merely
// forks, so a child would inherit a catalogue already made in the parent. The flag has to be set
// before EXPECT_EXIT is reached, hence in SetUp.
class PluginProcess : public ::testing::Test {
protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(PluginProcess, CatalogueListsTheFoldersPluginAndFiltersADataset) {
  // Exit code 0 is reached only if the scenario returns, which means that each check in it has
  // passed.
  EXPECT_EXIT({ CatalogueAndDatasetScenario(); std::exit(0); }, ::testing::ExitedWithCode(0), "");
}

TEST_F(PluginProcess, FailedOrMisshapenResultsLeaveTheDatasetUnchanged) {
  EXPECT_EXIT({ MisbehavingPluginScenario(); std::exit(0); }, ::testing::ExitedWithCode(0), "");
}

TEST_F(PluginProcess, PluginNamingItsOutputsMakesNewVariables) {
  EXPECT_EXIT({ NewVariablePluginScenario(); std::exit(0); }, ::testing::ExitedWithCode(0), "");
}

TEST_F(PluginProcess, FolderGivenAfterTheFirstCallIsIgnored) {
  EXPECT_EXIT({ FolderAfterTheFirstCallScenario(); std::exit(0); }, ::testing::ExitedWithCode(0), "");
}

TEST_F(PluginProcess, StoredFiltersBindFromTheApplicationsPluginFolder) {
  EXPECT_EXIT({ ApplicationFolderScenario(); std::exit(0); }, ::testing::ExitedWithCode(0), "");
}

TEST_F(PluginProcess, ChainOfEveryCreatableKindRoundTrips) {
  EXPECT_EXIT({ ChainWithEveryCreatableKindScenario(); std::exit(0); }, ::testing::ExitedWithCode(0), "");
}

}  // namespace
