/*
 * Loads report packages from disk, through the registry or one at a time, and checks what becomes
 * of their settings, templates, pictures and numbers. The copy tests build a small installation
 * under a temporary root, let CopyApplications bring its packages into the templates folder, and
 * look at both the files and the reloaded registry. A mark in the profile decides whether a later
 * start copies again, so those tests depend on the order of start, change and restart. Further
 * tests write zip files byte by byte to see which ones are refused, and fill template lists by
 * hand to check the choice by model type and kind.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "app/templates/ApplicationPackage.h"
#include "app/templates/PackageArchive.h"
#include "platform/win/Registry.h"
#include "platform/window/CWinApp.h"
#include "TemplateTestSupport.h"

namespace {

// Tests read packages here in place or copy them out, and write only below their temporary
// folders, so the data stays the same from test to test.
const std::filesystem::path kData(OZ_TEST_DATA_DIR);

// Gives each test its own in-memory profile, so a copy mark left by one test cannot stop the
// copying in the next.
class ApplicationPackageTest : public TemplateFolderTest {
protected:
  void SetUp() override {
    TemplateFolderTest::SetUp();
    SetApplicationProfileStore(&profile);
  }
  void TearDown() override {
    // The store is a member of the fixture and dies with it, so the global pointer is cleared
    // while the store still exists.
    SetApplicationProfileStore(nullptr);
    TemplateFolderTest::TearDown();
  }
  InMemoryProfileStore profile;
};

TEST_F(ApplicationPackageTest, RegistryNumbersPackagesAndTemplatesAndSkipsBrokenOnes) {
  ApplicationRegistry registry;
  registry.folder = (kData / "packages").c_str();
  ASSERT_TRUE(registry.Reload());
  // The text file with the package extension and the package whose
  // settings are no XML are left out; the others load.
  ASSERT_EQ(registry.packages.size(), 2u);
  // One counter runs through packages and templates in list order: package 1, its templates 2 and
  // 3, package 4, its template 5. The same numbers serve as command ids and as keys for the
  // pictures below.
  const ApplicationPackage& listed = registry.packages[0];
  EXPECT_EQ(listed.GetName(), "Tablet Lab");
  EXPECT_EQ(listed.GetDescription(), "Hardness and yield");
  EXPECT_EQ(listed.settings.createProjectPage, "321");
  EXPECT_EQ(listed.id, 1);
  ASSERT_EQ(listed.templates.size(), 2u);  // the "Template" without "File" is ignored
  EXPECT_EQ(listed.templates[0].file, "pages/Hardness_pls_.oztemplate");
  EXPECT_EQ(listed.templates[0].commandId, 2);
  EXPECT_EQ(listed.templates[1].commandId, 3);
  // The name is the file name without folder and extension, so "pages/Hardness_pls_.oztemplate"
  // gives "Hardness_pls_". The application is the title of the package file, A_listed, and not the
  // "Tablet Lab" of the settings.
  EXPECT_EQ(listed.templates[0].name, "Hardness_pls_");
  EXPECT_EQ(listed.templates[0].application, "A_listed");
  EXPECT_EQ(listed.templates[0].toolTip, "Hardness");
  EXPECT_TRUE(listed.templates[0].IsYVariable("hardness"));
  EXPECT_EQ(listed.templates[0].GetObjective(), "PLS/OPLS");
  EXPECT_TRUE(listed.templates[0].FitsModelType(8));
  const ApplicationPackage& found = registry.packages[1];
  EXPECT_EQ(found.GetName(), "B_found");  // no settings: the file title
  EXPECT_EQ(found.id, 4);
  ASSERT_EQ(found.templates.size(), 1u);
  EXPECT_EQ(found.templates[0].commandId, 5);
  EXPECT_EQ(found.templates[0].GetModelType(), 88);

  // Pictures: the package's own (4 x 3, orange), the first template's, and
  // the default for a missing entry.
  const PackagePicture* app = registry.imageManager.GetIcon(1);
  // GetIcon returns a pointer, so the test stops here on null instead of reading through it.
  ASSERT_TRUE(app);
  EXPECT_FALSE(app->isDefault);
  EXPECT_EQ(app->width, 4);
  EXPECT_EQ(app->height, 3);
  // The bytes run red, green, blue: 255, 128, 0 is the orange of the package picture.
  EXPECT_EQ(app->rgba[0], 255);
  EXPECT_EQ(app->rgba[1], 128);
  EXPECT_EQ(app->rgba[2], 0);
  ASSERT_TRUE(registry.imageManager.GetIcon(2));
  EXPECT_EQ(registry.imageManager.GetIcon(2)->width, 2);
  EXPECT_EQ(registry.imageManager.GetIcon(2)->rgba[2], 255);
  ASSERT_TRUE(registry.imageManager.GetIcon(3));
  EXPECT_TRUE(registry.imageManager.GetIcon(3)->isDefault);
  EXPECT_TRUE(registry.imageManager.GetIcon(4)->isDefault);
  // Two packages and three templates make five pictures, since an entry without its own picture
  // still takes up a default one.
  EXPECT_EQ(registry.imageManager.GetCount(), 5u);
  // The copy is handed over as a raw pointer that the caller must delete, hence the unique_ptr.
  std::unique_ptr<PackageImageManager> copy(registry.CreateImageManagerCopy());
  EXPECT_EQ(copy->GetCount(), 5u);

  // The finders return the address of the element inside packages and not a copy, so a result
  // should not be kept across a Reload.
  EXPECT_EQ(registry.FindById(4), &registry.packages[1]);
  // The lookup ignores case and takes the displayed name, which is the settings' name for the
  // first package and the file title for the second.
  EXPECT_EQ(registry.FindByName("tablet lab"), &registry.packages[0]);
  EXPECT_EQ(registry.FindByName("b_found"), &registry.packages[1]);
  EXPECT_EQ(registry.FindByTemplateId(3), &registry.packages[0]);
  // 4 is the number of a package, and the template lookup does not accept it even though both
  // kinds share one counter.
  EXPECT_EQ(registry.FindByTemplateId(4), nullptr);
  // No default is made up from the first package: the result is null here, whereas the discovery
  // folder below, with its Default.ozapplication, yields one.
  EXPECT_EQ(registry.FindDefault(), nullptr);
}

TEST_F(ApplicationPackageTest, DiscoveredPagesPutPcaFirstAndIgnoreOtherEntries) {
  ApplicationPackage package((kData / "discovery" / "Default.ozapplication").c_str());
  ASSERT_TRUE(package.IsOpen());
  // The size is asserted first because the lines below index up to 3.
  ASSERT_EQ(package.templates.size(), 4u);
  // The mark in the file name outranks the alphabet: y_pca_ comes before x_pls_, and the two pages
  // without a mark follow. "b.HTM" shows that the extension is matched without regard to case.
  EXPECT_EQ(package.templates[0].file, "y_pca_.htm");
  EXPECT_EQ(package.templates[1].file, "x_pls_.htm");
  std::vector<CString> rest = {package.templates[2].file, package.templates[3].file};
  EXPECT_EQ(rest, (std::vector<CString>{"a.mhtml", "b.HTM"}));
  ApplicationRegistry registry;
  registry.folder = (kData / "discovery").c_str();
  ASSERT_TRUE(registry.Reload());
  EXPECT_EQ(registry.FindDefault(), &registry.packages[0]);
}

TEST(ApplicationTemplateTest, TemplatesForModelTypes) {
  // pls and plsda have useOPLS cleared by hand. The other two keep the member's default, which
  // must count as OPLS for the choices below to come out.
  ApplicationTemplate pls, opls, plsda, oplsda;
  pls.file = "a_pls_.htm";
  pls.useOPLS = false;
  opls.file = "b_opls_.htm";
  plsda.file = "c_plsda_.htm";
  plsda.useOPLS = false;
  oplsda.file = "d_oplsda_.htm";
  // The path does not exist, so the package stays closed and brings no templates of its own. The
  // choice works on the public templates list alone, which the test then fills.
  ApplicationPackage package("/no/such/package.ozapplication");
  EXPECT_FALSE(package.IsOpen());
  package.templates = {pls, opls};
  // Both files fit the PLS/OPLS objective, and useOPLS separates them: type 8 gets b_opls_, type 2
  // gets a_pls_, and neither gets both.
  ASSERT_EQ(package.GetTemplatesForModelType(8).size(), 1u);
  EXPECT_EQ(package.GetTemplatesForModelType(8)[0].file, "b_opls_.htm");
  ASSERT_EQ(package.GetTemplatesForModelType(2).size(), 1u);
  EXPECT_EQ(package.GetTemplatesForModelType(2)[0].file, "a_pls_.htm");
  package.templates = {plsda, oplsda};
  ASSERT_EQ(package.GetTemplatesForModelType(82).size(), 1u);
  EXPECT_EQ(package.GetTemplatesForModelType(82)[0].file, "c_plsda_.htm");
  // 17 is the type the PCA template reports in the iris test, so a list of discriminant templates
  // has nothing for it.
  EXPECT_TRUE(package.GetTemplatesForModelType(17).empty());
  // A discriminant template first in the package is no report for a plain
  // PLS or OPLS model.
  package.templates = {plsda, oplsda, pls, opls};
  ASSERT_EQ(package.GetTemplatesForModelType(2).size(), 1u);
  EXPECT_EQ(package.GetTemplatesForModelType(2)[0].file, "a_pls_.htm");
  ASSERT_EQ(package.GetTemplatesForModelType(8).size(), 1u);
  EXPECT_EQ(package.GetTemplatesForModelType(8)[0].file, "b_opls_.htm");
  package.templates = {plsda, oplsda};
  // With only discriminant templates left the result is empty; the nearest relative is not offered
  // as a substitute.
  EXPECT_TRUE(package.GetTemplatesForModelType(2).empty());
  ApplicationTemplate mht;
  mht.file = "x_pls_.mht";
  // The objective is read from the "_pls_" in the file name, whatever the page's extension is.
  EXPECT_EQ(mht.GetObjective(), "PLS/OPLS");
  EXPECT_TRUE(mht.FitsModelType(8));
  EXPECT_TRUE(mht.FitsModelType(255));
  EXPECT_FALSE(mht.FitsModelType(17));
}

// Follows CopyApplications through four starts: a first one, a repeat with the same program, and
// two with a changed program time, where the age of the user's copy decides whether it is
// replaced.
TEST_F(ApplicationPackageTest, CopyApplicationsOncePerProgramBuild) {
  const auto program = root / "bin" / "ozmira";
  WriteFile(program, "program");
  std::filesystem::create_directories(root / "bin" / "Applications");
  std::filesystem::copy_file(kData / "packages" / "A_listed.ozapplication",
                             root / "bin" / "Applications" / "A_listed.ozapplication");
  WriteFile(root / "bin" / "Applications" / "notes.txt", "not copied");
  ApplicationRegistry registry;
  CopyApplications(registry, templates.c_str(), program.c_str());
  EXPECT_TRUE(std::filesystem::exists(templates / "A_listed.ozapplication"));
  EXPECT_FALSE(std::filesystem::exists(templates / "notes.txt"));
  ASSERT_EQ(registry.packages.size(), 1u);
  std::vector<std::uint8_t> stored;
  // The mark is the modification time of the program file, stored as eight bytes. Comparing it
  // with the file's present time tells a new build from a repeated start.
  ASSERT_TRUE(profile.GetProfileBinary("Settings", "CopyApplications", stored));
  ASSERT_EQ(stored.size(), 8u);
  std::int64_t programTime = 0;
  ASSERT_TRUE(GetFileTime64(program.c_str(), programTime));
  std::int64_t storedTime = 0;
  // The bytes are stored lowest first, so the loop starts at the highest, index 7, and shifts each
  // one up as the next comes in. Stored bytes 01 02 followed by six zeros would give 0x0201, which
  // is 513.
  for (int n = 7; n >= 0; --n) storedTime = (storedTime << 8) | stored[static_cast<std::size_t>(n)];
  EXPECT_EQ(storedTime, programTime);
  // A FILETIME: 100 ns steps since 1601.
  EXPECT_GT(storedTime, 116444736000000000LL);

  // A second start with the same program copies nothing, even when the user
  // deleted the copy.
  std::filesystem::remove(templates / "A_listed.ozapplication");
  CopyApplications(registry, templates.c_str(), program.c_str());
  EXPECT_FALSE(std::filesystem::exists(templates / "A_listed.ozapplication"));
  // The registry is reloaded even when nothing is copied, which is why the deleted package is gone
  // from the list as well.
  EXPECT_TRUE(registry.packages.empty());

  // A newer program copies again; a user's copy newer than the shipped one
  // is kept.
  std::filesystem::last_write_time(program, std::filesystem::last_write_time(program) + std::chrono::hours(1));
  WriteFile(templates / "A_listed.ozapplication", "the user's own");
  std::filesystem::last_write_time(templates / "A_listed.ozapplication",
                                   std::filesystem::last_write_time(program) + std::chrono::hours(1));
  CopyApplications(registry, templates.c_str(), program.c_str());
  EXPECT_EQ(ReadFile(templates / "A_listed.ozapplication"), "the user's own");
  // Now the user's file is set to T+1h-100h, that is T-99h and older than the shipped one. The
  // program moves on to T+2h, because without a new time the mark would stop the copying before
  // the ages matter.
  std::filesystem::last_write_time(templates / "A_listed.ozapplication",
                                   std::filesystem::last_write_time(program) - std::chrono::hours(100));
  std::filesystem::last_write_time(program, std::filesystem::last_write_time(program) + std::chrono::hours(1));
  CopyApplications(registry, templates.c_str(), program.c_str());
  // The whole contents are compared, since a file of that name exists whether or not it was
  // replaced.
  EXPECT_EQ(ReadFile(templates / "A_listed.ozapplication"),
            ReadFile(kData / "packages" / "A_listed.ozapplication"));
}

// The shipped example package where an installation puts it (the data
// folder's "Applications" beside the program's bin) is copied at start-up
// and read with its settings' name, its two templates in the settings'
// order, their objectives, and the iris table's columns as their fit.
TEST_F(ApplicationPackageTest, TheInstalledExamplePackageIsCopiedAndReadFromTheDataFolder) {
  const auto program = root / "bin" / "ozmira";
  WriteFile(program, "program");
  // The program is in root/bin and the packages are in root/share/ozmira/Applications, with no
  // Applications folder in bin, so this copy can only come from the data folder.
  std::filesystem::create_directories(root / "share" / "ozmira" / "Applications");
  std::filesystem::copy_file(OZ_EXAMPLE_APPLICATION, root / "share" / "ozmira" / "Applications" / "Iris.ozapplication");
  ApplicationRegistry registry;
  CopyApplications(registry, templates.c_str(), program.c_str());
  ASSERT_TRUE(std::filesystem::exists(templates / "Iris.ozapplication"));
  ASSERT_EQ(registry.packages.size(), 1u);
  const ApplicationPackage& iris = registry.packages[0];
  EXPECT_EQ(iris.GetName(), "Iris Flowers");
  // Find returns -1 when the text is absent, so any other result means it was found.
  EXPECT_NE(iris.GetDescription().Find("three species"), -1) << iris.GetDescription();
  ASSERT_EQ(iris.templates.size(), 2u);
  const ApplicationTemplate& overview = iris.templates[0];
  const ApplicationTemplate& species = iris.templates[1];
  // The field objective holds the wording from the settings, while GetObjective gives the analysis
  // the template is for: "Flower Overview" against "PCA".
  EXPECT_EQ(overview.objective, "Flower Overview");
  EXPECT_EQ(overview.GetObjective(), "PCA");
  EXPECT_EQ(overview.GetModelType(), 17);
  EXPECT_EQ(overview.application, "Iris");
  EXPECT_TRUE(overview.IsQualitativeVariable("Species"));
  EXPECT_EQ(species.objective, "Species Differences");
  EXPECT_EQ(species.GetObjective(), "PLS-DA");
  EXPECT_EQ(species.GetModelType(), 82);
  EXPECT_EQ(species.groupBy.column, "Species");
  const ColumnNameSet irisColumns{"Flower", "Sepal.Length", "Sepal.Width", "Petal.Length", "Petal.Width", "Species"};
  EXPECT_TRUE(overview.FitsColumns(irisColumns));
  EXPECT_TRUE(species.FitsColumns(irisColumns));
  // This table lacks Species, the column the template groups by, along with most of the
  // measurements.
  EXPECT_FALSE(species.FitsColumns({"Flower", "Sepal.Length"}));
}

// The program's own store: the copy's mark is in the application's profile,
// so a second run of the same build (a new application object over the same
// profile) copies nothing, even after the user deleted the copy.
TEST_F(ApplicationPackageTest, TheCopyMarkOutlastsTheRunInTheApplicationsProfile) {
  // Takes away the fixture's in-memory store, so that the mark goes through the profile of the
  // running CWinApp.
  SetApplicationProfileStore(nullptr);
  // The profile files go below the test's root, which keeps them out of the user's own settings.
  OvRegistryStore::SetFolder((root / "config").string());
  const auto program = root / "bin" / "ozmira";
  WriteFile(program, "program");
  std::filesystem::create_directories(root / "bin" / "Applications");
  std::filesystem::copy_file(kData / "packages" / "A_listed.ozapplication",
                             root / "bin" / "Applications" / "A_listed.ozapplication");
  ApplicationRegistry registry;
  {
    // The block ends the first application object before the second is created, as two separate
    // runs would.
    CWinApp firstRun("Ozmira");
    firstRun.SetRegistryKey("OzmiraCopyApplicationsTest");
    CopyApplications(registry, templates.c_str(), program.c_str());
    EXPECT_TRUE(std::filesystem::exists(templates / "A_listed.ozapplication"));
  }
  std::filesystem::remove(templates / "A_listed.ozapplication");
  OvRegistryStore::SetFolder((root / "config").string());  // read again from the files
  {
    CWinApp secondRun("Ozmira");
    // The key must be the same as in the first run, because it selects the profile in which the
    // mark is looked up.
    secondRun.SetRegistryKey("OzmiraCopyApplicationsTest");
    LPBYTE data = nullptr;
    UINT bytes = 0;
    ASSERT_TRUE(secondRun.GetProfileBinary("Settings", "CopyApplications", &data, &bytes));
    // GetProfileBinary allocates the buffer with new[] and leaves it to the caller to free.
    delete[] data;
    EXPECT_EQ(bytes, 8u);
    CopyApplications(registry, templates.c_str(), program.c_str());
    EXPECT_FALSE(std::filesystem::exists(templates / "A_listed.ozapplication")) << "copied once per build";
  }
  // SetFolder is static and its setting outlives this test, so the folder below root is not left
  // in place.
  OvRegistryStore::SetFolder("");
}

// A zip of stored entries, each with the name its central directory record
// and its local header carry.
struct ZipEntry {
  // The two names are separate so that a case can leave one empty and keep the other.
  std::string centralName, localName, data;
};

// Writes a number lowest byte first, as zip headers need it: Le(0x04034b50, 4) gives the bytes 50
// 4b 03 04. At most four bytes may be asked for, because a longer shift is undefined for a 32-bit
// value.
std::string Le(std::uint32_t value, int bytes) {
  std::string text;
  for (int n = 0; n < bytes; ++n) text += static_cast<char>((value >> (8 * n)) & 0xff);
  return text;
}

// Builds the archive in the order a zip has: local headers each followed by their data, then the
// central directory, then the end record.
std::string StoredZip(const std::vector<ZipEntry>& entries) {
  std::string locals, central;
  for (const ZipEntry& e : entries) {
    // Taken before the entry is appended, so it is where this local header starts. A header of 30
    // bytes, a 10-byte name and a 27-byte page put the second entry at 67.
    const std::uint32_t offset = static_cast<std::uint32_t>(locals.size());
    // Compressed and uncompressed size are equal because the data is stored as it is.
    const std::string sizes = Le(0, 4) + Le(static_cast<std::uint32_t>(e.data.size()), 4) +
                              Le(static_cast<std::uint32_t>(e.data.size()), 4);  // CRC left 0
    locals += Le(0x04034b50, 4) + Le(20, 2) + Le(0, 2) + Le(0, 2) + Le(0, 4) + sizes +
              Le(static_cast<std::uint32_t>(e.localName.size()), 2) + Le(0, 2) + e.localName + e.data;
    central += Le(0x02014b50, 4) + Le(20, 2) + Le(20, 2) + Le(0, 2) + Le(0, 2) + Le(0, 4) + sizes +
               Le(static_cast<std::uint32_t>(e.centralName.size()), 2) + Le(0, 2) + Le(0, 2) + Le(0, 2) +
               Le(0, 2) + Le(0, 4) + Le(offset, 4) + e.centralName;
  }
  const auto count = static_cast<std::uint32_t>(entries.size());
  // The entry count appears twice, for this disk and for the whole archive. The directory starts
  // right after the local part, so locals.size() is its offset.
  return locals + central + Le(0x06054b50, 4) + Le(0, 2) + Le(0, 2) + Le(count, 2) + Le(count, 2) +
         Le(static_cast<std::uint32_t>(central.size()), 4) + Le(static_cast<std::uint32_t>(locals.size()), 4) +
         Le(0, 2);
}

// The zip library asserts on an entry without a name and so ends the
// program: such a package is refused, by name, before the library sees it.
TEST_F(ApplicationPackageTest, PackagesWithANamelessEntryAreRefusedWithoutEndingTheProgram) {
  const std::string page = "<html><body>x</body></html>";
  struct Case {
    const char* what;
    std::vector<ZipEntry> entries;
    bool opens;
  } cases[] = {
      {"named entries", {{"a_pca_.htm", "a_pca_.htm", page}, {"readme.txt", "readme.txt", "r"}}, true},
      {"nameless in the central directory", {{"a_pca_.htm", "a_pca_.htm", page}, {"", "b.htm", page}}, false},
      {"nameless local header", {{"a_pca_.htm", "", page}}, false},
      {"nameless in both", {{"", "", ""}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = root / "case.ozapplication";
    WriteFile(path, StoredZip(c.entries));
    std::string refusal;
    // Open returns null for a refused file and puts the reason into the string. An opened archive
    // lasts until the end of the loop body, so it is gone before the next case overwrites the same
    // path.
    const auto archive = PackageArchive::Open(path.string(), &refusal);
    EXPECT_EQ(archive != nullptr, c.opens);
    if (archive) {
      EXPECT_EQ(archive->GetEntryNames(), (std::vector<std::string>{"a_pca_.htm", "readme.txt"}));
      std::string bytes;
      // Asking for an empty name must come back as a plain failure, even on an archive that
      // opened.
      EXPECT_FALSE(archive->ReadEntry("", bytes));
    } else {
      EXPECT_EQ(refusal, "it holds a zip entry without a name");
    }
    const ApplicationPackage package(path.c_str());
    EXPECT_EQ(package.IsOpen(), c.opens);
    // Only a_pca_.htm counts as a template; readme.txt is an entry but not a page.
    EXPECT_EQ(package.templates.size(), c.opens ? 1u : 0u);
  }

  // The package that was found to end the program, in the templates folder
  // beside a sound one: the registry reloads and lists only the sound one.
  std::filesystem::copy_file(kData / "hostile" / "package-nameless-entry.ozapplication",
                             templates / "package-nameless-entry.ozapplication");
  std::filesystem::copy_file(kData / "packages" / "B_found.ozapplication", templates / "B_found.ozapplication");
  const ApplicationPackage hostile((templates / "package-nameless-entry.ozapplication").c_str());
  EXPECT_FALSE(hostile.IsOpen());
  EXPECT_EQ(hostile.GetRefusal(), "it holds a zip entry without a name");
  ApplicationRegistry registry;
  registry.folder = templates.c_str();
  ASSERT_TRUE(registry.Reload());
  ASSERT_EQ(registry.packages.size(), 1u);
  EXPECT_EQ(registry.packages[0].GetName(), "B_found");
}

// The kind that sorts a package under the template chooser's headings, read
// from its templates: a batch template makes a batch package, a spectral
// filter a spectral one, anything else a general one.
TEST(ApplicationPackageKindTest, TheTemplatesTellThePackagesKind) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, int>> templates;  // file, 0 plain 1 batch column 2 filter
    ApplicationPackage::Kind kind;
  };
  const std::vector<Case> cases = {
      {"plain templates", {{"Hardness_pls_.oztemplate", 0}, {"Yield_pca_.oztemplate", 0}}, ApplicationPackage::General},
      {"a batch column", {{"Overview_pca_.oztemplate", 0}, {"Runs_pls_.oztemplate", 1}}, ApplicationPackage::Batch},
      {"a batch file name", {{"Evolution_batch_.oztemplate", 0}}, ApplicationPackage::Batch},
      {"a spectral filter", {{"Spectra_pls_.oztemplate", 2}, {"Plain_pca_.oztemplate", 0}}, ApplicationPackage::Spectral},
      {"batch before spectral", {{"Spectra_pca_.oztemplate", 2}, {"Runs_pca_.oztemplate", 1}}, ApplicationPackage::Batch},
      {"no templates", {}, ApplicationPackage::General},
  };
  for (const Case& c : cases) {
    // The file does not exist, so the templates pushed below are the only thing the kind can
    // depend on.
    ApplicationPackage package("/nonexistent/none.ozapplication");
    for (const auto& [file, what] : c.templates) {
      ApplicationTemplate t;
      t.file = file;
      if (what == 1) t.batchImportSettings.batchColumn = "Batch";
      if (what == 2) t.filterSettings = MakeFilterSettings(kFilterSNV);
      package.templates.push_back(t);
    }
    // A match on the first template is not enough: in "batch before spectral" the filter comes
    // first and the batch column second, and the answer is still Batch.
    EXPECT_EQ(package.GetKind(), c.kind) << c.name;
  }
}

// Empty text counts as blank, and a single visible character between spaces makes it not blank.
TEST(ApplicationPackageHelpersTest, BlankTexts) {
  EXPECT_TRUE(IsBlankText(""));
  EXPECT_TRUE(IsBlankText(" \t\r\n"));
  EXPECT_FALSE(IsBlankText(" x "));
}

}  // namespace
