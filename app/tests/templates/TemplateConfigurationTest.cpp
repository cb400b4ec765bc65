/*
 * Checks the template configuration and its setting records: what survives being written as XML
 * and read back, how older and later layouts are read, and the rules for the model type, column
 * roles, grouping, scaling, filters and plots. Most round trips go through Serialise and Parse,
 * many of them starting from FullConfiguration, which fills every record. Fixture files supply the
 * layouts that the program does not write itself. The terminology and the display host are shared
 * by the whole process, so tests that depend on them set or reset them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <memory>

#include "app/core/Lingo.h"
#include "app/templates/TemplateConfiguration.h"
#include "TemplateTestSupport.h"
#include "utilities/config/XMLSection.h"
#include "utilities/strings/OvString.h"

namespace {

// A configuration that uses every record: roles, group-by with groups and a
// substring, per-variable scaling and transforms, filters, generated
// variables, plot settings, colour-by.
TemplateConfiguration FullConfiguration() {
  TemplateConfiguration c;
  c.name = "Tablets_pls_";
  c.description = "Tablet hardness";
  c.application = "Tablets";
  c.useOPLS = false;
  c.autoFitMaxNumComponents = 5;
  c.SetIdVariables({"Primary ID", "Lot"});
  c.SetYVariables({"Yield", "Hardness"});
  c.SetQualitativeVariables({"Site"});
  c.SetExcludedVariables({"Temp", "Yield"});
  c.groupBy.column = "Batch12-Day3";
  c.groupBy.start = 8;
  c.groupBy.groups.push_back({"Early", {"B1*", "B2?"}});
  c.groupBy.defaultGroup = "Late";
  c.scaling.kind = ScalingSettings::Individual;
  // Pareto as the default scaling, with one variable scaled otherwise. This is what the generic
  // configuration falls back to once the entry for "Flow" is dropped.
  c.scaling.defaultScaling = ScaleStruct(2, 2, 1.0f, 0, 0, -99.0f);
  c.scaling.variables["Flow"] = ScaleStruct(0, 2, 1.0f, 0, 0, -99.0f);
  c.transform.kind = TransformSettings::Individual;
  TransformStruct log;
  log.SetTransform(TransformE::Log);
  log.SetConstant(0, 1.0f);
  log.SetConstant(1, 0.5f);
  c.transform.variables["Flow"] = log;
  SpectralFilter golay(kFilterSavitzkyGolay);
  golay.polynomialOrder = 3;
  golay.pointsInSubModel = 11;
  SpectralFilter ewma(kFilterEWMA);
  ewma.lambda = 0.25;
  SpectralFilter third(kFilterDerivatives);
  third.derivativeOrder = 2;
  third.polynomialOrder = 3;
  third.distanceBetweenPoints = 0.5f;
  c.filterSettings.filters = {golay, SpectralFilter(kFilterSNV), ewma, third};
  c.filterSettings.xIncluded = true;
  c.batchImportSettings.batchColumn = "Lot";
  c.batchImportSettings.batchStart = 1;
  c.batchImportSettings.batchLength = 3;
  c.batchImportSettings.phaseColumn = "Phase";
  c.generatedVariables.recipe = {"v1*2"};
  c.generatedVariables.names = {"Twice"};
  c.generatedVariables.variableMap["v1"] = "Flow";
  PlotLimit limit;
  limit.xAxis = "Num";
  limit.yAxis = "t[1]";
  limit.name = "Spec";
  limit.limit = 3.5f;
  limit.type = PlotLimit::Limit;
  limit.axis = 0;
  limit.color = 0x0080ff;  // red 255, green 128, blue 0
  c.plotSettings.limits.push_back(limit);
  c.plotSettings.plotTypes["t"] = 0;
  c.plotSettings.plotTypes["p"] = 3;
  NumberFormat yield;
  yield.format = "%.2f";
  yield.variable = "Yield";
  yield.maxValue = 100.0f;
  yield.maxValueString = "Max Exceeded";
  c.plotSettings.numberFormats["pValues[Yield]"] = yield;
  NumberFormat plain;
  plain.format = "%.4g";
  c.plotSettings.numberFormats["t"] = plain;
  c.plotSettings.defaultNumberFormat = "%.3g";
  c.plotSettings.headerFormat = "$(PlotLongName)";
  c.plotSettings.defaultVariableLabel = 2;
  c.colorBy.type = ColorBySettings::Custom;
  c.colorBy.value = "ph*, temp";
  c.hideXVariables = true;
  return c;
}

CString Serialise(const TemplateConfiguration& c, bool generic) {
  // The document is declared before its section and so outlives it. The caller owns the section
  // that CreateSubSection returns.
  XMLSection document;
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Configuration"));
  c.Write(section.get(), generic);
  CString text;
  document.Flush(text, false, true);
  return text;
}

TemplateConfiguration Parse(const CString& text) {
  std::unique_ptr<XMLSection> xml(XMLSection::CreateXMLSectionFromString(text));
  // ASSERT cannot be used in a function that returns a value, so the check is repeated before the
  // pointer is used. Text that does not parse gives a default configuration, and the caller's
  // comparisons then fail.
  EXPECT_TRUE(xml);
  TemplateConfiguration c;
  if (xml && xml->ChangeSubSection("Configuration")) c.Read(xml.get());
  return c;
}

class TemplateConfigurationTest : public TemplateFolderTest {
protected:
  void SetUp() override {
    TemplateFolderTest::SetUp();
    // Terms set by one test would otherwise still be in force in the next.
    SetDefaultLingo(nullptr);
  }
};

TEST_F(TemplateConfigurationTest, FullConfigurationRoundTripsThroughValidXml) {
  // The term is set in the program and not in the record, yet it must come out in the XML, because
  // writing takes the terminology in force.
  SetLingoTerm("$(Observation)", "sample;samples", false);
  const TemplateConfiguration written = FullConfiguration();
  const CString text = Serialise(written, false);
#ifdef OZ_XMLLINT
  // Done only where the build names an xmllint. Reading back our own output would not show that
  // another parser accepts it.
  WriteFile(root / "configuration.xml", text.str());
  EXPECT_EQ(std::system((std::string(OZ_XMLLINT) + " --noout '" + (root / "configuration.xml").string() + "'").c_str()), 0);
#endif
  TemplateConfiguration read = Parse(text);
  EXPECT_EQ(read.lingo["$(Observation)"].text, "sample;samples");
  // The name is the file's, not stored; the terminology is the program's.
  read.name = written.name;
  TemplateConfiguration expected = written;
  expected.lingo = read.lingo;
  // The parts are compared one by one before the whole, so that a failure names the record that
  // differs.
  EXPECT_TRUE(read.filterSettings == expected.filterSettings);
  EXPECT_TRUE(read.plotSettings == expected.plotSettings);
  EXPECT_TRUE(read.groupBy == expected.groupBy);
  EXPECT_TRUE(read.scaling == expected.scaling);
  EXPECT_TRUE(read.transform == expected.transform);
  EXPECT_TRUE(read == expected);
  // Without groups the substring works on the value itself: position 8 of "Batch12-Day3" is the
  // "D".
  GroupBySettings ungrouped = read.groupBy;
  ungrouped.groups.clear();
  ungrouped.defaultGroup.Empty();
  EXPECT_EQ(ungrouped.GetGroupName("Batch12-Day3"), "Day3");
  // "B2?" matches exactly three characters, so this longer value belongs to no group and gets
  // "Late", whose four letters end before position 8.
  EXPECT_EQ(read.groupBy.GetGroupName("B2x-----Day9"), "");  // the default group, cut from position 8
  // The number keeps red in its lowest byte while the XML writes red first, so 0x0080ff becomes
  // ff8000.
  EXPECT_NE(text.Find("Color=\"#ff8000\""), -1);
  EXPECT_EQ(read.plotSettings.limits[0].color, 0x0080ffu);
  // 150 lies above the maximum of 100 kept for this variable, so the replacement text is printed
  // instead of a number.
  EXPECT_EQ(read.plotSettings.GetNumberFormat("Yield", "pValues").Format(150), "Max Exceeded");
  // "Weight" has no entry under "pValues[...]" and falls back to the default format, as does an
  // unknown plot.
  EXPECT_EQ(read.plotSettings.GetNumberFormat("Weight", "pValues").format, "%.3g");
  EXPECT_EQ(read.plotSettings.GetNumberFormat("", "unknown").format, "%.3g");
}

TEST_F(TemplateConfigurationTest, EwmaLambdaOutOfRangeReadsAsEstimated) {
  TemplateConfiguration c;
  SpectralFilter ewma(kFilterEWMA);
  ewma.lambda = 1.5;
  c.filterSettings.filters = {ewma};
  const TemplateConfiguration read = Parse(Serialise(c, false));
  ASSERT_EQ(read.filterSettings.filters.size(), 1u);
  EXPECT_EQ(read.filterSettings.filters[0].type, kFilterEWMA);
  // The step stays in the chain as an EWMA filter. Only its lambda is replaced, by -99, the mark
  // for a value to be estimated.
  EXPECT_EQ(read.filterSettings.filters[0].lambda, -99.0);
}

TEST_F(TemplateConfigurationTest, GenericConfigurationDropsDataSpecificSettings) {
  TemplateConfiguration written = FullConfiguration();
  // Colouring by a column depends on the data, so a generic template must fall back to the default
  // colouring.
  written.colorBy.type = ColorBySettings::ByColumn;
  written.colorBy.value = "Batch";
  const CString text = Serialise(written, true);
  EXPECT_NE(text.Find("<ColorBy Type=\"Default\"/>"), -1);
  const TemplateConfiguration read = Parse(text);
  EXPECT_TRUE(read.generic);
  EXPECT_TRUE(read.GetIdVariables().empty());
  EXPECT_TRUE(read.GetYVariables().empty());
  EXPECT_TRUE(read.GetExcludedVariables().empty());
  EXPECT_TRUE(read.groupBy == GroupBySettings());
  EXPECT_TRUE(read.scaling.variables.empty());
  EXPECT_TRUE(read.transform.variables.empty());
  EXPECT_TRUE(read.batchImportSettings == TemplateBatchImportSettings());
  EXPECT_TRUE(read.generatedVariables == GeneratedVariablesSettings());
  EXPECT_EQ(read.colorBy.type, ColorBySettings::Default);
  // Filters, plot settings and the default scaling are kept even in a generic template; the
  // per-variable entries are not.
  EXPECT_TRUE(read.filterSettings == written.filterSettings);
  EXPECT_TRUE(read.plotSettings == written.plotSettings);
  EXPECT_EQ(read.scaling.defaultScaling, written.scaling.defaultScaling);
  // Pareto by its default scaling, once the per-variable entries are gone.
  EXPECT_EQ(read.scaling.kind, ScalingSettings::Pareto);
  EXPECT_TRUE(read.hideXVariables);
}

TEST_F(TemplateConfigurationTest, VersionZeroFixtureReadsTheOlderLayout) {
  const CString text = ReadFile(std::filesystem::path(OZ_TEST_DATA_DIR) / "version0.xml");
  std::unique_ptr<XMLSection> xml(XMLSection::CreateXMLSectionFromString(text));
  ASSERT_TRUE(xml && xml->ChangeSubSection("Configuration"));
  TemplateConfiguration c;
  // The name has to be set before Read, because the choice of OPLS is taken from it when the
  // element does not state one.
  c.name = "default_opls_";
  c.Read(xml.get());
  EXPECT_TRUE(c.generic);
  EXPECT_TRUE(c.useOPLS);  // no "UseOPLS": the title has "_opls"
  EXPECT_EQ(c.groupBy.column, "Grade");
  // "Grade" is the grouping column, a response and a qualitative variable at once, and each lookup
  // ignores case.
  EXPECT_TRUE(c.IsYVariable("grade"));
  EXPECT_TRUE(c.IsYVariable("Yield"));
  EXPECT_TRUE(c.IsQualitativeVariable("GRADE"));
  EXPECT_TRUE(c.IsQualitativeVariable("Site"));
  EXPECT_TRUE(c.IsIdVariable("batch"));
  EXPECT_EQ(c.scaling.kind, ScalingSettings::Pareto);
  // The older "Scale" text names the kind alone; the scaling the record is
  // written with follows it, so that the record reads back as Pareto.
  EXPECT_EQ(c.scaling.defaultScaling.GetBaseScale(), 2);
  EXPECT_EQ(c.scaling.defaultScaling.GetCenterType(), 2);
  EXPECT_EQ(Parse(Serialise(c, false)).scaling.kind, ScalingSettings::Pareto);
  ASSERT_EQ(c.filterSettings.filters.size(), 1u);
  EXPECT_TRUE(c.filterSettings.xIncluded);
  EXPECT_EQ(c.colorBy.type, ColorBySettings::ByColumn);
  EXPECT_EQ(c.colorBy.value, "Batch");
  EXPECT_EQ(c.generatedVariables.variableMap.at("v1"), "Flow");
  EXPECT_EQ(c.plotSettings.headerFormat, "Old header");
  EXPECT_EQ(c.plotSettings.defaultObservationLabel, 3);
  EXPECT_EQ(c.lingo.at("$(Observation)").text, "sample;samples");
  // Version 0 reads only three terms.
  EXPECT_EQ(c.lingo.count("$(Batch)"), 0u);
}

TEST_F(TemplateConfigurationTest, LaterVersionReadsAsVersionOne) {
  const CString text = ReadFile(std::filesystem::path(OZ_TEST_DATA_DIR) / "version2.xml");
  const TemplateConfiguration c = Parse(text);
  EXPECT_EQ(c.description, "From a later program");
  EXPECT_EQ(c.application, "Tablets");
  EXPECT_FALSE(c.useOPLS);
  EXPECT_EQ(c.autoFitMaxNumComponents, 4);
  EXPECT_EQ(c.scaling.kind, ScalingSettings::Pareto);
  // Parse leaves the name empty, so the model type comes from the settings that were read.
  EXPECT_EQ(c.GetObjectiveName(), "PLS");
  EXPECT_EQ(c.lingo.at("$(Batch)").text, "batch;batches");
}

TEST(TemplateConfigurationRulesTest, ObjectiveFollowsNameThenSettings) {
  TemplateConfiguration c;
  EXPECT_EQ(c.GetObjectiveName(), "PCA");
  // Without a name that decides, the settings do: no response gives PCA, two give PLS, a single
  // one OPLS. A grouping column without responses gives the discriminant kinds, and useOPLS picks
  // between the two families.
  c.SetYVariables({"A", "B"});
  EXPECT_EQ(c.GetObjectiveName(), "PLS");
  c.SetYVariables({"A"});
  EXPECT_EQ(c.GetObjectiveName(), "OPLS");
  c.SetYVariables({});
  c.groupBy.column = "Class";
  EXPECT_EQ(c.GetObjectiveName(), "OPLS-DA");
  c.useOPLS = false;
  EXPECT_EQ(c.GetObjectiveName(), "PLS-DA");
  // The grouping column is still set here, so a response outranks it.
  c.SetYVariables({"A"});
  EXPECT_EQ(c.GetObjectiveName(), "PLS");
  // The suffix in the name decides, although the record still has a response and would be PLS by
  // its settings.
  c.name = "x_plsda_";
  EXPECT_TRUE(c.IsPLSDA());
  TemplateConfiguration locked;
  locked.name = "demo_pls_";
  locked.application = "Tablets";
  locked.password = "secret";
  // No response is set, which by the settings alone would mean PCA; the "PLS" shown comes from the
  // "_pls_" in the name, which is cut from the title. A password adds the last bracket.
  EXPECT_EQ(locked.GetDisplayName(true, true), "demo (PLS - Tablets) (locked)");
}

TEST(TemplateConfigurationRulesTest, RolesAreSortedAndLookedUpWithoutCase) {
  TemplateConfiguration c;
  // Making "A" a response takes it off the excluded list, while "a" stays there, even though the
  // role lookups ignore case.
  c.SetExcludedVariables({"A", "a", "b"});
  c.SetYVariables({"A"});
  EXPECT_EQ(c.GetExcludedVariables(), (std::vector<CString>{"a", "b"}));
  c.SetYVariables({"Yield"});
  EXPECT_TRUE(c.IsYVariable("YIELD"));
}

TEST(TemplateConfigurationRulesTest, FitsColumnsChecksTheRolesTheTableMustCarry) {
  TemplateConfiguration c;
  // A table without columns fits no template, not even one that asks for nothing.
  EXPECT_FALSE(c.FitsColumns({}));
  EXPECT_TRUE(c.FitsColumns({"x"}));
  c.SetYVariables({"Yield"});
  EXPECT_TRUE(c.FitsColumns({"yield"}));
  EXPECT_FALSE(c.FitsColumns({"Flow"}));
  // Of the identifiers only the first in sort order is asked for. Here that is "Primary ID", which
  // is exempt, so a table without "Run" still fits.
  c.SetIdVariables({"Primary ID", "Run"});
  EXPECT_TRUE(c.FitsColumns({"Yield"}));
  c.SetIdVariables({"Primary ID", "Batch"});  // "Batch" sorts first
  EXPECT_FALSE(c.FitsColumns({"Yield"}));
  EXPECT_TRUE(c.FitsColumns({"Yield", "Batch", "Primary ID"}));
  // The name of the primary identifier is not asked of the table: a table
  // read from a file names its identifier column only.
  EXPECT_TRUE(c.FitsColumns({"Yield", "Batch"}));
  c.generatedVariables.names = {"GV1"};
  // A response that the template generates itself is not expected in the table, and its name is
  // matched without case.
  c.SetYVariables({"gv1"});
  EXPECT_TRUE(c.FitsColumns({"Batch", "Primary ID"}));
  // The columns from which variables are generated must be there, though: "Flow" is now asked for
  // under its own name, not as "v1".
  c.generatedVariables.variableMap["v1"] = "Flow";
  EXPECT_FALSE(c.FitsColumns({"Batch", "Primary ID"}));
  EXPECT_TRUE(c.FitsColumns({"Batch", "Flow", "Primary ID"}));
  c.groupBy.column = "Class";
  EXPECT_FALSE(c.FitsColumns({"Batch", "Flow", "Primary ID"}));
}

// The refusal of a template says which of its columns the data lacks, each
// once, in the order of the roles that name them.
TEST(TemplateConfigurationRulesTest, AnUnfitTemplateNamesTheColumnsTheDataLacks) {
  TemplateConfiguration c;
  EXPECT_EQ(c.DescribeUnfitColumns({}), "The data has no columns.");
  EXPECT_EQ(c.DescribeUnfitColumns({"x"}), "");
  c.groupBy.column = "Class";
  c.SetIdVariables({"Batch"});
  c.SetYVariables({"Yield", "Purity"});
  // "Yield" is a response and also the source of a generated variable, but may be listed only
  // once.
  c.generatedVariables.variableMap["v1"] = "Yield";
  // The grouping column comes first, then identifiers, then responses. "Purity" is found in spite
  // of its case.
  EXPECT_EQ(c.MissingColumns({"purity", "x"}), (std::vector<CString>{"Class", "Batch", "Yield"}));
  EXPECT_EQ(c.DescribeUnfitColumns({"purity", "x"}),
            "The data has no columns 'Class', 'Batch' and 'Yield', which the template names.");
  EXPECT_EQ(c.DescribeUnfitColumns({"Purity", "Batch", "Class"}),
            "The data has no column 'Yield', which the template names.");
  EXPECT_EQ(c.DescribeUnfitColumns({"Purity", "Batch", "Class", "Yield"}), "");
  std::vector<CString> many;
  for (int i = 1; i <= 12; ++i) many.push_back("Y" + OvString::ToString(i));
  // Starting afresh drops the earlier columns, so that exactly twelve are missing.
  c = TemplateConfiguration();
  c.SetYVariables(many);
  const std::string text = c.DescribeUnfitColumns({"x"}).GetString();
  EXPECT_NE(text.find("' (12 in all), which the template names."), std::string::npos) << text;
  // Two quotation marks a name: 20 of them mean that ten names are listed, and the count in
  // brackets stands for the rest.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\''), 20) << text;
}

TEST(TemplateConfigurationRulesTest, SummaryTextListsTheSettings) {
  SetDefaultLingo(nullptr);
  TemplateConfiguration c;
  EXPECT_EQ(c.GetSummaryText(),
            "This template creates a PCA model with the following settings:\n\nScaling: Unit Variance\n"
            "Transformation: None\n");
  c.SetYVariables({"Yield"});
  // Three steps show both joints of the list, a comma and the final "and". The single response is
  // what turns PCA into OPLS.
  c.filterSettings.filters = {SpectralFilter(kFilterSNV), SpectralFilter(kFilterMSC), SpectralFilter(kFilterEWMA)};
  EXPECT_EQ(c.GetSummaryText(),
            "This template creates a OPLS model with the following settings:\n\n"
            "Preprocessing: Chained filters (SNV, MSC and EWMA)\nResponse: Yield\nScaling: Unit Variance\n"
            "Transformation: None\n");
  c.description = "Mine";
  // A description of the user's own replaces the generated text as a whole.
  EXPECT_EQ(c.GetSummaryText(), "Mine");
}

TEST(TemplateSettingsTest, GroupByNamesAndSubstrings) {
  GroupBySettings g;
  // Without a length the substring runs to the end of the value; with length 2 it gives "Da". A
  // start beyond the 12 characters gives an empty name and no error.
  g.start = 8;
  EXPECT_EQ(g.GetGroupName("Batch12-Day3"), "Day3");
  g.length = 2;
  EXPECT_EQ(g.GetGroupName("Batch12-Day3"), "Da");
  g.start = 20;
  EXPECT_EQ(g.GetGroupName("Batch12-Day3"), "");
  g = GroupBySettings();
  g.groups.push_back({"Early", {"B1*"}});
  EXPECT_EQ(g.GetGroupName("B12"), "Early");
  // Patterns are matched with case. Without a default group, a value that matches nothing becomes
  // its own group name.
  EXPECT_EQ(g.GetGroupName("b12"), "b12");
  g.start = 1;
  // The value is matched whole and the substring is then taken from the group's name: "B12" gives
  // "Early", and from position 1 "arly". Cutting first would leave "12", which matches nothing.
  EXPECT_EQ(g.GetGroupName("B12"), "arly");
}

TEST(TemplateSettingsTest, ScalingAndTransformKindsRoundTrip) {
  const auto roundTrip = [](const TemplateConfiguration& c) { return Parse(Serialise(c, false)); };
  TemplateConfiguration c;
  c.scaling.kind = ScalingSettings::PercentOfMean;
  c.scaling.percent = 7.5f;
  c.scaling.defaultScaling = ScaleStruct(5, 2, 7.5f, 0, 0, -99.0f);
  TemplateConfiguration read = roundTrip(c);
  EXPECT_EQ(read.scaling.kind, ScalingSettings::PercentOfMean);
  EXPECT_FLOAT_EQ(read.scaling.percent, 7.5f);
  c.scaling = ScalingSettings();
  // The default scaling decides what is read back, so a kind set without it is lost. Code that
  // changes the kind has to change both.
  c.scaling.kind = ScalingSettings::Pareto;  // default scaling still unit variance
  EXPECT_EQ(roundTrip(c).scaling.kind, ScalingSettings::UnitVariance);
  c.transform.kind = TransformSettings::AutomaticConditional;
  c.transform.c2 = 0.5f;
  read = roundTrip(c);
  EXPECT_EQ(read.transform.kind, TransformSettings::AutomaticConditional);
  EXPECT_FLOAT_EQ(read.transform.c2, 0.5f);
  // The constant is also carried over to the default transform, where it is the one at index 2.
  EXPECT_FLOAT_EQ(read.transform.defaultTransform.GetConstant(2), 0.5f);
  c.transform = TransformSettings();
  // No kind is set here; a default transform other than none is enough for the record to read back
  // as individual.
  c.transform.defaultTransform.SetTransform(TransformE::Log);
  EXPECT_EQ(roundTrip(c).transform.kind, TransformSettings::Individual);
}

TEST(TemplateSettingsTest, LegacyFilterFormsAndSteps) {
  const struct {
    const char* xml;
    std::size_t steps;
  } cases[] = {
      {"<P><FilterSettings FilterTypes=\"1;3\" DerivativesTypes=\"2\" PolynomialOrder=\"0\" PointsInSubModel=\"7\" "
       "DistanceBetweenPoints=\"1\"/></P>", 0},
      {"<P><FilterSettings FilterTypes=\"0;1\"/></P>", 0},
      {"<P><FilterSettings FilterTypes=\"1;2;3\" DerivativesTypes=\"1\" PolynomialOrder=\"1\" PointsInSubModel=\"9\" "
       "DistanceBetweenPoints=\"1\" IsXIncluded=\"1\"/></P>", 3},
      {"<P><SpectralFilters><Filter Type=\"Derivatives\" DerivativeOrder=\"Third\" PolynomialOrder=\"Quadratic\"/>"
       "<Filter Type=\"Purple\"/></SpectralFilters></P>", 2},
  };
  // The first three rows use the older form, which gives its whole chain or nothing: the first two
  // each list two filter types and still yield no step.
  for (const auto& c : cases) {
    std::unique_ptr<XMLSection> xml(XMLSection::CreateXMLSectionFromString(c.xml));
    ASSERT_TRUE(xml && xml->ChangeSubSection("P"));
    FilterSettings f;
    f.Read(xml.get());
    EXPECT_EQ(f.filters.size(), c.steps) << c.xml;
    if (c.steps == 2) {
      // A quadratic has no third derivative to speak of, so the order is raised to cubic.
      EXPECT_EQ(f.filters[0].polynomialOrder, 3);
      // An unknown type keeps its place in the chain as a step that does nothing, instead of being
      // dropped.
      EXPECT_EQ(f.filters[1].type, kFilterNone);
    }
    if (c.steps == 3) {
      EXPECT_TRUE(f.xIncluded);
    }
  }
}

// The project settings' elements as they are written and read: a
// Savitzky-Golay step writes its orders and points, an SNV step its type
// alone; a lambda beyond 1 reads as estimated; a batch record with only a
// phase column still writes the batch element, and reading an element
// that has only the phase resets the batch column.
TEST(TemplateSettingsTest, ProjectSettingsElementsWriteWhatTheirStepsNeed) {
  FilterSettings chain;
  SpectralFilter smooth(kFilterSavitzkyGolay);
  smooth.polynomialOrder = 3;
  smooth.pointsInSubModel = 11;
  chain.filters = {smooth, SpectralFilter(kFilterSNV)};
  XMLSection written;
  std::unique_ptr<ConfigurationSection> project(written.CreateSubSection("ProjectSettings"));
  chain.Write(project.get());
  CString xml;
  ASSERT_TRUE(written.Flush(xml, false, false));
  const std::string text = xml.GetString();
  // The writer orders attributes by name.
  EXPECT_NE(text.find("<Filter PointsInSubModel=\"11\" PolynomialOrder=\"Cubic\" Type=\"SavitzkyGolay\"/>"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("<Filter Type=\"SNV\"/>"), std::string::npos) << text;
  FilterSettings read;
  // Reads straight from the section just written, without going through the text.
  read.Read(project.get());
  EXPECT_TRUE(read == chain);

  std::unique_ptr<XMLSection> ewma(XMLSection::CreateXMLSectionFromString(
      "<P><SpectralFilters><Filter Type=\"EWMA\" Lambda=\"1.5\"/></SpectralFilters></P>"));
  ASSERT_TRUE(ewma && ewma->ChangeSubSection("P"));
  read.Read(ewma.get());
  // The object held two steps from the read before, so a single one shows that Read replaces the
  // chain and does not add to it.
  ASSERT_EQ(read.filters.size(), 1u);
  EXPECT_EQ(read.filters[0].type, kFilterEWMA);
  EXPECT_EQ(read.filters[0].lambda, -99.0);

  TemplateBatchImportSettings phases;
  phases.phaseColumn = "Phase";
  XMLSection batch;
  std::unique_ptr<ConfigurationSection> settings(batch.CreateSubSection("ProjectSettings"));
  phases.Write(settings.get());
  CString batchXml;
  ASSERT_TRUE(batch.Flush(batchXml, false, false));
  const std::string batchText = batchXml.GetString();
  EXPECT_NE(batchText.find("<BatchID Length=\"-1\" PrimaryID=\"\" StartPos=\"0\"/>"), std::string::npos) << batchText;
  EXPECT_NE(batchText.find("<PhaseID Length=\"-1\" PrimaryID=\"Phase\" StartPos=\"0\"/>"), std::string::npos)
      << batchText;
  std::unique_ptr<XMLSection> onlyPhase(XMLSection::CreateXMLSectionFromString(
      "<P><BatchImportSettings><PhaseID PrimaryID=\"Step\"/></BatchImportSettings></P>"));
  ASSERT_TRUE(onlyPhase && onlyPhase->ChangeSubSection("P"));
  TemplateBatchImportSettings before;
  // Filled in beforehand, so that the reset by Read can be seen.
  before.batchColumn = "Batch";
  before.Read(onlyPhase.get());
  EXPECT_TRUE(before.batchColumn.IsEmpty());
  EXPECT_EQ(before.phaseColumn, "Step");

  GeneratedVariablesSettings generated;
  generated.names = {"GV1"};
  EXPECT_TRUE(generated.Contains("gv1"));
  EXPECT_FALSE(generated.Contains("gv2"));
}

TEST(TemplateSettingsTest, PlotKindsAndNumberFormats) {
  TemplatePlotSettings p;
  EXPECT_EQ(p.GetPlotType("Batch1"), 1);
  EXPECT_EQ(p.GetPlotType("t1DModX"), 3);
  EXPECT_EQ(p.GetPlotType("p"), 3);
  EXPECT_EQ(p.GetPlotType("t"), 2);
  // The host is shared by all tests and has to lose this function again right after the check.
  // With a spectral filter in the project, "p" changes from kind 3 to kind 1.
  GetTemplateDisplayHost().currentProjectHasSpectralFilter = [] { return true; };
  EXPECT_EQ(p.GetPlotType("p"), 1);
  GetTemplateDisplayHost().currentProjectHasSpectralFilter = nullptr;
  // A kind stored in the template goes before the built-in choice.
  p.plotTypes["t"] = 4;
  EXPECT_EQ(p.GetPlotType("t"), 4);
  // Nothing is stored for this plot, so the limit of 10 000 and its text are built in.
  EXPECT_EQ(p.GetNumberFormat("", "MoC").Format(12345), "> 10 000");
  // A template's format that is not one double conversion prints with %g.
  NumberFormat hostile;
  hostile.format = "%s%n";
  EXPECT_EQ(hostile.Format(1.5), "1.5");
  EXPECT_EQ(p.GetHeaderFormat(),
            "$(PlotLongName) $if{$(ColorBy);colored by $(ColorBy)}$if{$(DataSources);\n$(DataSources)}");
}

TEST(TemplateSettingsTest, ColorByTypesReadInAnyCase) {
  const struct {
    const char* text;
    int type;
  } cases[] = {{"default", 1}, {"CLASS", 4}, {"Purple", 2}, {"", 0}, {"by column", 2}};
  for (const auto& c : cases) {
    // Starting from 2 shows that an unknown text such as "Purple" leaves the value alone, while an
    // empty one sets it to 0.
    int type = 2;
    ColorBySettings::ParseType(c.text, type);
    EXPECT_EQ(type, c.type) << c.text;
  }
}

}  // namespace
