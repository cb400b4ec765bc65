/*
 * Checks how per-model settings are written to, read back from and removed from a project's XML
 * configuration, where a ModelData element holds one child element for each model number. The
 * earlier tests call the save, load and delete functions on an in-memory stream source and then
 * parse the stored text again, so both the returned values and the stored layout are covered. The
 * later ones build a project through a fixture, work through its active-model object and copy the
 * project's configuration text into the same kind of source, so that the same helpers apply. Where
 * OZ_XMLLINT is defined, XPath queries also check the order of the elements.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/project/ProjectConfiguration.h"
#include "app/project/ProjectUtilities.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/tests/project/ModelTestSupport.h"
#include "dataset/testing/MemoryStreamSource.h"
#include "workset/spec/WorksetSpec.h"
#include "utilities/config/XMLSection.h"

namespace {

// The functions under test must use this same stream name. Tests plant text under it and
// StoredText looks it up, so a different spelling would show as an empty configuration, not as a
// lookup error.
const char kStream[] = "ozmira_project_config.xml";

// A source that was never written to gives an empty string, so callers cannot tell a missing
// stream from an empty one.
std::string StoredText(const MemoryStreamSource& source) {
  const auto it = source.Streams().find(kStream);
  return it == source.Streams().end() ? std::string() : it->second;
}

// The component limit of 4 and the false useOPLS are what SettingsRoundTrip expects to read back,
// so a change here has to be made there too.
TemplateConfiguration NamedTemplate(const char* name) {
  TemplateConfiguration configuration;
  configuration.name = name;
  configuration.autoFitMaxNumComponents = 4;
  configuration.useOPLS = false;
  return configuration;
}

// The parsed configuration standing on its model element; null when absent.
std::unique_ptr<XMLSection> ModelElement(const MemoryStreamSource& source, const char* name) {
  // An XMLSection is also a position in the document: each ChangeSubSection moves it one level
  // down. The object returned therefore stands on the model's element, and its keys can be read
  // without a path.
  std::unique_ptr<XMLSection> xml(XMLSection::CreateXMLSectionFromString(StoredText(source).c_str()));
  if (!xml || !xml->ChangeSubSection("ModelData") || !xml->ChangeSubSection(name)) return nullptr;
  return xml;
}

#ifdef OZ_XMLLINT
// What xmllint --xpath prints for the stored configuration.
std::string XPath(const MemoryStreamSource& source, const std::string& expression) {
  // The folder and file names are fixed, so each call overwrites the file of the one before.
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "ozmira_project_config_xpath";
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "config.xml";
  // The stream is a temporary, destroyed at the end of this statement. That flushes and closes the
  // file before xmllint opens it.
  std::ofstream(file, std::ios::binary) << StoredText(source);
  // Single quotes keep the shell from touching the brackets, parentheses and asterisks of the
  // expression, so an expression must not contain a single quote itself.
  const std::string command = std::string(OZ_XMLLINT) + " --xpath '" + expression + "' '" + file.string() + "'";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    // pclose waits for xmllint and gives its exit status. A failure is reported with the command,
    // yet the function still returns whatever was printed.
    EXPECT_EQ(0, pclose(pipe)) << command;
  }
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
  return output;
}
#endif

// Models are saved in the order 3, 5, 5, 3, so neither the highest number nor the first one saved
// can pass for the last one.
TEST(ProjectConfigurationTest, ModelSavedLastComesLastAndIsActive) {
  MemoryStreamSource source;
  StoredModelSettings settings;
  settings.activePredictionSets = {0, 2};
  ASSERT_TRUE(SaveProjectConfiguration(&source, 3, 17, settings, NamedTemplate("first")));
  ASSERT_TRUE(SaveProjectConfiguration(&source, 5, 17, settings, NamedTemplate("second")));
  ASSERT_TRUE(SaveProjectConfiguration(&source, 5, 17, settings, NamedTemplate("second")));
  // M3 already stands before M5 at this point. Saving it again must move it behind M5 and replace
  // the template name "first" with "third", not add a second M3.
  ASSERT_TRUE(SaveProjectConfiguration(&source, 3, 17, settings, NamedTemplate("third")));

  EXPECT_EQ(3, ReadStoredActiveModel(&source));
  std::unique_ptr<XMLSection> xml(XMLSection::CreateXMLSectionFromString(StoredText(source).c_str()));
  ASSERT_TRUE(xml);
  ASSERT_TRUE(xml->ChangeSubSection("ModelData"));
  EXPECT_EQ(1, xml->NumSubSections("M5"));  // saving twice keeps one element
  EXPECT_EQ(1, xml->NumSubSections("M3"));
#ifdef OZ_XMLLINT
  EXPECT_EQ("3", XPath(source, "string(/ModelData/@ActiveModel)"));
  EXPECT_EQ("M3", XPath(source, "name(/ModelData/*[last()])"));
  EXPECT_EQ("M5", XPath(source, "name(/ModelData/*[1])"));
  EXPECT_EQ("third", XPath(source, "string(/ModelData/M3/Template/@Name)"));
  // The list {0, 2} is stored as one attribute with semicolons between the numbers.
  EXPECT_EQ("0;2", XPath(source, "string(/ModelData/M3/@ActivePredictionsets)"));
#endif
}

TEST(ProjectConfigurationTest, SettingsRoundTrip) {
  MemoryStreamSource source;
  StoredModelSettings saved;
  saved.activePredictionSets = {0, 1, 4};
  saved.oplsdaVariable = "Class";
  saved.plsdaVariable = "Group";
  saved.oplsdaGenerated = true;
  saved.labels = {2, 1, 3, 4, 2, 1, 5};
  const TemplateConfiguration configuration = NamedTemplate("Spectra");
  // Model type 4 matters here: it is one of the types for which the OPLS-DA keys are written. With
  // type 8 the variable "Class" would not be stored and could not come back.
  ASSERT_TRUE(SaveProjectConfiguration(&source, 2, 4, saved, configuration));

  StoredModelSettings read;
  TemplateConfiguration readConfiguration;
  ASSERT_TRUE(LoadProjectConfiguration(&source, 2, read, readConfiguration));
  EXPECT_TRUE(read.hasTemplate);
  EXPECT_TRUE(read.hasActivePredictionSets);
  EXPECT_EQ(saved.activePredictionSets, read.activePredictionSets);
  EXPECT_EQ("Class", read.oplsdaVariable);
  EXPECT_EQ("Group", read.plsdaVariable);
  EXPECT_TRUE(read.hasPlsdaVariable);
  EXPECT_TRUE(read.oplsdaGenerated);
  // No color-by variable was set before saving, so its flag has to stay false. The flags tell a
  // key that was absent from one that was read.
  EXPECT_FALSE(read.hasColorByVariable);
  EXPECT_EQ(saved.labels, read.labels);
  EXPECT_EQ("Spectra", readConfiguration.GetName());
  EXPECT_EQ(4, readConfiguration.autoFitMaxNumComponents);
  EXPECT_FALSE(readConfiguration.useOPLS);

  // Another model has no element: nothing is read.
  StoredModelSettings untouched;
  // The 7 is a marker: if a failed load cleared or overwrote its output, the comparison below
  // would show it.
  untouched.activePredictionSets = {7};
  EXPECT_FALSE(LoadProjectConfiguration(&source, 9, untouched, readConfiguration));
  EXPECT_EQ(std::vector<int>{7}, untouched.activePredictionSets);
  EXPECT_FALSE(untouched.hasActivePredictionSets);
}

TEST(ProjectConfigurationTest, OplsdaVariableOnlyForModelsThatAreNoO2PLS) {
  StoredModelSettings settings;
  settings.oplsdaVariable = "Class";
  const struct {
    int type;
    bool written;
  } cases[] = {{4, true}, {2, true}, {8, false}, {88, false}, {72, false}};
  for (const auto& c : cases) {
    // A new source for each type, so that keys written for an earlier type cannot be mistaken for
    // keys of this one.
    MemoryStreamSource source;
    ASSERT_TRUE(SaveProjectConfiguration(&source, 1, c.type, settings, TemplateConfiguration()));
    const std::unique_ptr<XMLSection> element = ModelElement(source, "M1");
    ASSERT_TRUE(element);
    // Both OPLS-DA keys come and go together: types 4 and 2 get them, while 8, 88 and 72 get
    // neither, although the settings name a variable every time.
    EXPECT_EQ(c.written, element->HasKey("OPLSDAVariable")) << c.type;
    EXPECT_EQ(c.written, element->HasKey("IsOPLSDAGenerated")) << c.type;
    EXPECT_TRUE(element->HasKey("XAxisLabel"));
    // StoreNewModelConfiguration puts this key on the model element; a plain save of a default
    // template configuration does not.
    EXPECT_FALSE(element->HasKey("AutoFitMaxNumComponents"));
  }
}

TEST(ProjectConfigurationTest, MissingKeysKeepValuesAndOlderTextsAreRead) {
  MemoryStreamSource source;
  source.Streams()[kStream] =
      "<ModelData ActiveModel=\"x\"><M4 VariableIDLabel=\"2 rows\" XAxisLabel=\"3 a\" ObsLabelLimitStart=\"b\""
      " ColorByVariable=\"Temp\" PLSDAVariable=\"Site\" IsOPLSDAGenerated=\"yes\" ActivePredictionsets=\"\"/>"
      "</ModelData>";
  StoredModelSettings settings;
  // These presets are there to survive the load. "3 a" and "b" are refused as numbers, so 1 and 6
  // stay, and varLabelLimitLength has no key in the text, so 9 stays.
  settings.labels.xAxisLabel = 1;
  settings.labels.obsLabelLimitStart = 6;
  settings.labels.varLabelLimitLength = 9;
  settings.activePredictionSets = {3};
  TemplateConfiguration configuration = NamedTemplate("kept");
  ASSERT_TRUE(LoadProjectConfiguration(&source, 4, settings, configuration));
  EXPECT_EQ(2, settings.labels.variableIDLabel);   // the number before the text
  EXPECT_EQ(1, settings.labels.xAxisLabel);        // only a whole number counts here
  EXPECT_EQ(6, settings.labels.obsLabelLimitStart);
  EXPECT_EQ(9, settings.labels.varLabelLimitLength);
  EXPECT_TRUE(settings.hasColorByVariable);
  EXPECT_EQ("Temp", settings.colorByVariable);
  EXPECT_TRUE(settings.hasPlsdaVariable);
  EXPECT_EQ("Site", settings.plsdaVariable);
  EXPECT_TRUE(settings.oplsdaGenerated);           // anything but "0"
  EXPECT_TRUE(settings.oplsdaVariable.IsEmpty());
  // A key that is present but empty counts as read: it replaces the preset {3} with an empty list,
  // where a missing key would have left {3} in place.
  EXPECT_TRUE(settings.hasActivePredictionSets);
  EXPECT_TRUE(settings.activePredictionSets.empty());
  // The element has no Template child, which does not make the load fail. The flag stays false and
  // the caller's configuration keeps its name.
  EXPECT_FALSE(settings.hasTemplate);
  EXPECT_EQ("kept", configuration.GetName());
  EXPECT_EQ(-1, ReadStoredActiveModel(&source));    // "x" is no number
}

TEST(ProjectConfigurationTest, ConfigurationThatIsNoXmlIsReplaced) {
  // The first text does not parse at all; the second is sound XML but has no ModelData. Loading
  // fails for both, and saving has to start a new document for both.
  for (const char* stored : {"this is not XML <", "<Other A=\"1\"/>"}) {
    MemoryStreamSource source;
    source.Streams()[kStream] = stored;
    StoredModelSettings settings;
    TemplateConfiguration configuration;
    EXPECT_FALSE(LoadProjectConfiguration(&source, 1, settings, configuration));
    EXPECT_EQ(-1, ReadStoredActiveModel(&source));
    ASSERT_TRUE(SaveProjectConfiguration(&source, 6, 17, settings, TemplateConfiguration()));
    std::unique_ptr<XMLSection> xml(XMLSection::CreateXMLSectionFromString(StoredText(source).c_str()));
    ASSERT_TRUE(xml) << stored;
    // The old root must be gone, not kept beside the new ModelData.
    EXPECT_FALSE(xml->HasSection("Other", 1));
    ASSERT_TRUE(xml->ChangeSubSection("ModelData"));
    EXPECT_EQ(1, xml->NumSubSections("M6"));
    EXPECT_EQ(6, ReadStoredActiveModel(&source));
  }
}

TEST(ProjectConfigurationTest, NewModelSettingsKeepOtherAttributes) {
  MemoryStreamSource source;
  StoredModelSettings settings;
  // This value is not among the arguments of StoreNewModelConfiguration, so finding 3 afterwards
  // shows that the existing element was updated and not rebuilt.
  settings.labels.variableIDLabel = 3;
  ASSERT_TRUE(SaveProjectConfiguration(&source, 2, 17, settings, NamedTemplate("old")));
  TemplateConfiguration configuration = NamedTemplate("PCA overview");
  configuration.path = "/templates/PCA overview.oztemplate";
  ASSERT_TRUE(StoreNewModelConfiguration(&source, 2, {0, 1}, 5, configuration));

  const std::unique_ptr<XMLSection> element = ModelElement(source, "M2");
  ASSERT_TRUE(element);
  int value = 0;
  EXPECT_TRUE(element->ReadInt("VariableIDLabel", value));
  EXPECT_EQ(3, value);
  // The 5 comes from the argument of the call, not from the template configuration, whose own
  // limit is 4.
  EXPECT_TRUE(element->ReadInt("AutoFitMaxNumComponents", value));
  EXPECT_EQ(5, value);
  // The template "old" was stored first, so a count of one means that it was replaced.
  EXPECT_EQ(1, element->NumSubSections("Template"));
  EXPECT_EQ(2, ReadStoredActiveModel(&source));

  StoredModelSettings read;
  TemplateConfiguration readConfiguration;
  ASSERT_TRUE(LoadProjectConfiguration(&source, 2, read, readConfiguration));
  EXPECT_EQ("PCA overview", readConfiguration.GetName());
  EXPECT_EQ("/templates/PCA overview.oztemplate", readConfiguration.path);
  EXPECT_EQ((std::vector<int>{0, 1}), read.activePredictionSets);

  // A configuration without "ModelData" starts afresh.
  MemoryStreamSource other;
  other.Streams()[kStream] = "<Settings A=\"1\"/>";
  ASSERT_TRUE(StoreNewModelConfiguration(&other, 1, {0}, -1, configuration));
  EXPECT_EQ(1, ReadStoredActiveModel(&other));
  EXPECT_TRUE(ModelElement(other, "M1"));
}

TEST(ProjectConfigurationTest, DeletingModelData) {
  MemoryStreamSource source;
  StoredModelSettings settings;
  ASSERT_TRUE(SaveProjectConfiguration(&source, 1, 17, settings, TemplateConfiguration()));
  ASSERT_TRUE(SaveProjectConfiguration(&source, 2, 17, settings, TemplateConfiguration()));
  ASSERT_TRUE(DeleteModelData(&source, 1));
  EXPECT_FALSE(ModelElement(source, "M1"));
  EXPECT_TRUE(ModelElement(source, "M2"));
  // Model 2 was saved last and is therefore active; deleting another model must not change that.
  EXPECT_EQ(2, ReadStoredActiveModel(&source));

  MemoryStreamSource empty;
  // Deleting from a source without a configuration succeeds and leaves an empty ModelData element
  // behind, which the checks below parse.
  ASSERT_TRUE(DeleteModelData(&empty, 3));
  std::unique_ptr<XMLSection> xml(XMLSection::CreateXMLSectionFromString(StoredText(empty).c_str()));
  ASSERT_TRUE(xml);
  ASSERT_TRUE(xml->ChangeSubSection("ModelData"));
  EXPECT_TRUE(xml->IsEmpty());

  MemoryStreamSource readOnly;
  readOnly.SetReadOnly(true);
  EXPECT_TRUE(DeleteModelData(&readOnly, 1));  // a source without streams to write writes nothing
}

// The answers about a prediction set's observations with too many missing
// values: kept beside the model elements, read back only for the set they
// were given for, and an older configuration without them reads none.
TEST(ProjectConfigurationTest, PredictionSetAnswersAreKeptForTheirSetOnly) {
  MemoryStreamSource source;
  StoredModelSettings settings;
  settings.activePredictionSets = {0, 2};
  ASSERT_TRUE(SaveProjectConfiguration(&source, 1, 17, settings, NamedTemplate("model")));
  std::map<unsigned long, bool> none;
  EXPECT_FALSE(LoadPredictionSetAnswers(&source, 2, "Samples", none)) << "an older file: no answers stored";
  EXPECT_TRUE(none.empty());

  // The flag decides the list: observations with true go to ExcludedObservations, those with false
  // to KeptObservations. The map is ordered by number, which matches the ascending
  // "4000017;4000020" expected below.
  const std::map<unsigned long, bool> given{{4000017, true}, {4000018, false}, {4000020, true}};
  ASSERT_TRUE(SavePredictionSetAnswers(&source, 2, "Samples", given));
  ASSERT_TRUE(SavePredictionSetAnswers(&source, 2, "Samples", given)) << "written anew, once";
  std::map<unsigned long, bool> read;
  EXPECT_TRUE(LoadPredictionSetAnswers(&source, 2, "Samples", read));
  EXPECT_EQ(read, given);
  const std::unique_ptr<XMLSection> element = ModelElement(source, "PS2");
  ASSERT_TRUE(element);
  CString excluded, kept;
  EXPECT_TRUE(element->ReadKey("ExcludedObservations", excluded));
  EXPECT_TRUE(element->ReadKey("KeptObservations", kept));
  EXPECT_EQ(std::string(excluded.GetString()), "4000017;4000020");
  EXPECT_EQ(std::string(kept.GetString()), "4000018");

  // Another set under a reused number, or another number: nothing.
  std::map<unsigned long, bool> other;
  // Both the number and the name must match what was stored: here the number 2 is right and the
  // name is not, and in the next call it is the other way round.
  EXPECT_FALSE(LoadPredictionSetAnswers(&source, 2, "Other samples", other));
  EXPECT_FALSE(LoadPredictionSetAnswers(&source, 3, "Samples", other));
  EXPECT_TRUE(other.empty());

  // The model's settings are untouched, and it stays the active one.
  StoredModelSettings model;
  TemplateConfiguration configuration;
  ASSERT_TRUE(LoadProjectConfiguration(&source, 1, model, configuration));
  EXPECT_EQ(model.activePredictionSets, (std::vector<int>{0, 2}));
  EXPECT_EQ(std::string(configuration.name.GetString()), "model");
  EXPECT_EQ(1, ReadStoredActiveModel(&source));

  // No answers left: no element.
  ASSERT_TRUE(SavePredictionSetAnswers(&source, 2, "Samples", {}));
  EXPECT_FALSE(ModelElement(source, "PS2"));
}

TEST(ProjectConfigurationTest, ClassesNarrowedToTheModel) {
  const std::vector<unsigned long> dataset = {10, 11, 12, 13, 14};
  std::vector<CString> names = {"A", "B", "C"};
  std::vector<int> classes = {3, 1, 0, 3, 2};
  // Observations 11, 12 and 13 are at positions 1 to 3 of the dataset, so their classes are 1, 0
  // and 3. No remaining observation uses class 2, so "B" leaves the names, while the class numbers
  // stay as they were.
  NarrowClassesToModel(dataset, {11, 12, 13}, names, classes);
  EXPECT_EQ((std::vector<int>{1, 0, 3}), classes);  // the observation without class keeps 0
  EXPECT_EQ((std::vector<CString>{"A", "C"}), names);

  std::vector<CString> all = {"A", "B"};
  std::vector<int> allClasses = {1, 2};
  // With every observation in the model and every class in use, nothing may change.
  NarrowClassesToModel({1, 2}, {1, 2}, all, allClasses);
  EXPECT_EQ((std::vector<int>{1, 2}), allClasses);
  EXPECT_EQ(2u, all.size());

  std::vector<CString> bad = {"A"};
  // Class 5 lies beyond the single name, and the list has two entries for three dataset
  // observations. The two observations of the model are still covered.
  std::vector<int> badClasses = {5, 1};
  NarrowClassesToModel({1, 2, 3}, {1, 2}, bad, badClasses);
  EXPECT_EQ((std::vector<int>{5, 1}), badClasses);  // an unknown class adds no name
  EXPECT_EQ(std::vector<CString>{"A"}, bad);
}

// ---- The active-model object's settings in a project file ----------------------

class ModelSettingsInProjectTest : public modeltest::ProjectFixture {
protected:
  // The configuration stream of the open project, as MemoryStreamSource
  // keeps it for XPath.
  MemoryStreamSource Stored() const {
    MemoryStreamSource copy;
    // This is a snapshot: a save made after this call does not appear in the copy, so take it
    // after the last save to be checked.
    copy.Streams()[kStream] = std::string(ReadProjectConfigurationText(static_cast<NCProjectBase*>(Project())));
    return copy;
  }
};

TEST_F(ModelSettingsInProjectTest, SavingModelThreeAfterModelFive) {
  // An ASSERT inside the lambda only leaves the lambda, so the outer macro is needed to stop the
  // test when building the project fails.
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) {
    // Five models, so that the numbers 3 and 5 used below exist.
    for (int i = 0; i < 5; ++i) b.AddModel(ModelTypeE::PCA_X);
    // A template stored for model 3 before.
    ASSERT_TRUE(StoreNewModelConfiguration(b.project.GetDataSource(), 3, {0}, 2, NamedTemplate("Kept")));
  }));
  program->SetActiveModel(5);
  ASSERT_TRUE(Active()->SaveModelData());
  program->SetActiveModel(3);
  ASSERT_TRUE(Active()->SaveModelData());
  const MemoryStreamSource stored = Stored();
  EXPECT_EQ(3, ReadStoredActiveModel(&stored));
#ifdef OZ_XMLLINT
  EXPECT_EQ("3", XPath(stored, "string(/ModelData/@ActiveModel)"));
  EXPECT_EQ("M3", XPath(stored, "name(/ModelData/*[last()])"));
  EXPECT_EQ("M5", XPath(stored, "name(/ModelData/*[last()-1])"));
  EXPECT_EQ("1", XPath(stored, "count(/ModelData/M3)"));
  // Without a document the template stored for the model is kept.
  EXPECT_EQ("Kept", XPath(stored, "string(/ModelData/M3/Template/@Name)"));
#endif
}

TEST_F(ModelSettingsInProjectTest, StoredClassVariableGivesTheModelsClasses) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) {
    b.AddModel(ModelTypeE::PCA_X);
    // Observations 3, 6, 9, ... (D = 0) left out.
    b.AddModel(ModelTypeE::PCA_X, 2, [](WorksetSpec& spec) {
      NCIntegralVector<int, -99> observations;
      // Of the 16 observations this drops 3, 6, 9, 12 and 15, which leaves 11 in the second
      // model's workset.
      for (int i = 1; i <= 16; ++i)
        if (i % 3 != 0) observations.push_back(i);
      spec.SetObservations(&observations);
    });
    // An older configuration: a PLS-DA variable alone, which saving never
    // writes.
    ASSERT_TRUE(WriteProjectConfigurationText(b.project.GetDataSource(),
                                              "<ModelData ActiveModel=\"1\"><M2 PLSDAVariable=\"D\"/></ModelData>"));
  }));
  program->SetActiveModel(2);
  const std::shared_ptr<OzmiraModel> model = Active();
  ASSERT_TRUE(model);
  // The stored PLS-DA variable becomes the grouping column, even though no classes can be made
  // from it.
  EXPECT_EQ("D", model->groupBy.column);
  EXPECT_FALSE(model->oplsdaVariableRead);
  // D is measured, not named: a grouping column of numbers gives no
  // classes, as the group-by rules refuse it everywhere.
  EXPECT_TRUE(model->worksetClassNames.empty());
  EXPECT_TRUE(model->classNames.empty());
  EXPECT_TRUE(model->observationClasses.empty());
}

TEST_F(ModelSettingsInProjectTest, OnlyTheActiveModelMakesItsPredictionSetsActive) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) {
    b.AddModel(ModelTypeE::PCA_X);
    b.AddModel(ModelTypeE::PCA_X);
    ASSERT_TRUE(WriteProjectConfigurationText(
        b.project.GetDataSource(),
        "<ModelData ActiveModel=\"1\"><M1 ActivePredictionsets=\"0\"/><M2 ActivePredictionsets=\"1\"/></ModelData>"));
  }));
  ASSERT_EQ(1, Active()->GetModelNumber());
  // Opening the project applied the sets stored for model 1, the one named as active; the checks
  // below need this starting point.
  ASSERT_EQ(std::vector<int>{0}, program->GetActivePredictionSets());
  // Asking about model 2 leaves the project's sets alone.
  OzmiraModel other(program.get(), 2);
  // The object made directly for model 2 reads that model's own stored sets, {1}, but must not
  // pass them on to the project.
  EXPECT_EQ(std::vector<int>{1}, other.activePredictionSets);
  EXPECT_EQ(std::vector<int>{0}, program->GetActivePredictionSets());
  // Only this switch hands model 2's sets to the project, which changes them from {0} to {1}.
  program->SetActiveModel(2);
  EXPECT_EQ(std::vector<int>{1}, program->GetActivePredictionSets());
}

}  // namespace
