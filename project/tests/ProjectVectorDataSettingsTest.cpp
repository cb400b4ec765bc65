// Series specifications against a real project: the stored settings written
// to a settings file and read back, the older stored forms, the refusals of
// stored settings that do not fit the project, the names that need the
// project, the defaults a plot starts from and the number checks.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/info/ModelInfo.h"
#include "model/options/NCModelOptions.h"
#include "model/predictions/NCPredictions.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/SeriesModelsFixture.h"
#include "utilities/config/XMLSection.h"
#include "utilities/locale/Locales.h"
#include "utilities/tests/IsolatedRun.h"

namespace {

using Data = ProjectVectorData;
using projecttest::RaisedText;

// Gives the tests short ways to name, store and read a series on the fixture's fitted models.
// Prototype looks a type up, ModelSeries makes a series from it, RoundTrip sends a series through
// a file, and Read parses hand-written attributes for stored forms that WriteSection would not
// produce. The inherited plsNumber, oplsNumber and pcaNumber tell which model a series belongs to.
class ProjectVectorDataSettingsTest : public projecttest::SeriesModelsFixture {
protected:
  Data::ModelInfoPtr Record(int number) const { return Data::ModelInfoPtr(project->GetModelInfo(number)); }

  // Returns the registry's own object, or null when nothing matches, so callers can compare
  // pointers to see whether two lookups gave the same type. The data type is a plain int because
  // some callers pass a stored number, such as 4, instead of an enumerator.
  const ProjectVector* Prototype(const char* id, ProjectVector::VectorTypeEnum vectorType, int dataType,
                                 const ModelInfo* model) const {
    const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
    const auto found = registry->Find(id, vectorType, static_cast<ProjectVector::DataTypeEnum>(dataType), model);
    return found == registry->end() ? nullptr : *found;
  }

  Data ModelSeries(const char* id, ProjectVector::VectorTypeEnum vectorType, int model) const {
    Data data;
    // The model record is set first because the lookup on the next line uses it: which type is
    // found can depend on the model.
    data.SetModelInfoPtr(Record(model));
    data.SetProjectVector(Prototype(id, vectorType, ProjectVector::Model, data.GetModelInfoPtr().Get()));
    // An ASSERT cannot be used in a function that returns a value, so a missing type is recorded
    // as a failure and the series is returned without one.
    EXPECT_NE(data.GetProjectVector(), nullptr) << id;
    return data;
  }

  // Written to a settings file, the file closed, reopened and read.
  bool RoundTrip(const Data& written, Data& read) {
    const std::string path = folder.File("plot.xml");
    // The same path serves each round trip of a test, and keys left from an earlier series could
    // hide one that was not written.
    std::remove(path.c_str());
    {
      // The section and then the document end with this block. The second document therefore
      // starts from what Flush put into the file and shares nothing with the first in memory.
      XMLSection document(path.c_str());
      std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Series"));
      written.WriteSection(section.get());
      EXPECT_TRUE(document.Flush());
    }
    XMLSection reopened(path.c_str());
    std::unique_ptr<ConfigurationSection> section(reopened.CreateSubSection("Series"));
    return read.ReadSection(*project, section.get(), false);
  }

  // A stored series given as the attributes of its element.
  static std::unique_ptr<XMLSection> Stored(const std::string& attributes) {
    return std::unique_ptr<XMLSection>(
        XMLSection::CreateXMLSectionFromString(("<Series " + attributes + "/>").c_str()));
  }

  // Returns what ReadSection returns, false for incomplete settings, and lets its exceptions pass
  // to the caller, which the refusal tests catch with RaisedText. Attributes that are not
  // well-formed XML count as a test failure, since they would be a mistake in the test's own text.
  // The document is declared before the section and so outlives it.
  bool Read(const std::string& attributes, Data& read) {
    std::unique_ptr<XMLSection> stored = Stored(attributes);
    EXPECT_NE(stored, nullptr) << attributes;
    if (!stored) return false;
    std::unique_ptr<ConfigurationSection> section(stored->CreateSubSection("Series"));
    return read.ReadSection(*project, section.get(), false);
  }

  // The stored keys every series needs, for model series of model n.
  std::string Common(const char* id, const char* vectorType, int model, const char* number = "-1") const {
    // The result ends with a space so that callers can append their own attributes directly. An
    // attribute given here must not be appended again, since XML forbids repeating one in an
    // element; that is why the number is a parameter, and why tests that damage or leave out one
    // of these keys build their own string.
    return std::string("ProjectVector=\"") + id + "\" ProjectVectorType=\"" + vectorType +
           "\" DataType=\"4\" Model=\"" + std::to_string(model) + "\" NumberID=\"" + number +
           "\" NumberID2=\"-1\" Unscaled=\"1\" BackTransformed=\"1\" SelCV=\"1\" ";
  }

  isolated::TempDir folder;
};

// Every series type that the fixture's models have and that needs no batch
// model, dataset beyond the primary one or filter: written and read back
// equal, with the same key text.
TEST_F(ProjectVectorDataSettingsTest, EverySeriesTypeOfTheModelsRoundTripsThroughASettingsFile) {
  NCO2PLSModel* o2pls = nullptr;
  const int o2plsNumber = AddFittedO2PLS(&o2pls);
  ASSERT_GT(o2plsNumber, 0);
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  int checked = 0;
  for (auto it = registry->begin(); it != registry->end(); ++it) {
    const ProjectVector* type = *it;
    // These types need a batch model or a filter, which the fixture's models do not offer.
    if (type->UseBatchIx() || type->GetType() == ProjectVector::AlignedVectors ||
        type->GetType() == ProjectVector::BatchVectors || type->GetDataType() == ProjectVector::SpectralFilter)
      continue;
    const int numberType = type->GetNumberType();
    if (numberType == ProjectVector::YVariableAndPhase || numberType == ProjectVector::PhaseOnly ||
        numberType == ProjectVector::BatchConditionVariable || numberType == ProjectVector::IdentifierColumn)
      continue;
    Data written;
    const bool modelSeries = (type->GetDataType() & ProjectVector::Model) != 0;
    if (modelSeries) {
      // The first model the type is found for and whose components its
      // default numbers fit (component pairs may need orthogonal ones).
      int model = 0;
      // The candidates are tried in this order and the first that passes all the checks is used,
      // so a type that fits several models is tested on the PLS model. The O2PLS model comes last
      // and serves types that the others lack.
      for (int candidate : {plsNumber, oplsNumber, pcaNumber, o2plsNumber}) {
        const Data::ModelInfoPtr info = Record(candidate);
        // Find may return a different type for the same name and data type, depending on the
        // model. Only a model for which it returns this very object can restore the series,
        // because reading looks the type up by name again.
        if (Prototype(type->GetName(), type->GetType(), type->GetDataType(), info.Get()) != type) continue;
        // Types that exist only in cross-validated form are tried on the PLS model alone.
        if (type->OnlyCrossValidated() && candidate != plsNumber) continue;
        bool hasComponents = true;
        // A type can combine several component kinds, and the model must have at least one
        // component of each. A type pairing a predictive with an orthogonal component, for
        // example, is not tried on a model without orthogonal ones. Types whose first component is
        // 0 are exempt, as they can stand without a component.
        for (int kind : {ProjectVector::Predictive, ProjectVector::XSideOrthogonal, ProjectVector::YSideOrthogonal})
          if ((type->GetComponentType() & kind) && type->GetFirstComponent() != 0 &&
              ProjectVector::SelectMaxComponents(kind, *info) == 0)
            hasComponents = false;
        if (!hasComponents) continue;
        // A throwaway series tests whether the default numbers are valid for this candidate, so a
        // rejected model leaves nothing behind in the series that is written later.
        Data trial;
        trial.SetModelInfoPtr(info);
        trial.SetProjectVector(type);
        trial.SetDefaultNumberID(*project);
        if (!trial.CheckNumberIDs(*project)) continue;
        model = candidate;
        break;
      }
      if (model == 0) continue;
      written.SetModelInfoPtr(Record(model));
    } else {
      // Types that belong to no model are looked up with a null model; the same pointer comparison
      // drops those that would not be found again on reading.
      if (Prototype(type->GetName(), type->GetType(), type->GetDataType(), nullptr) != type) continue;
      if (type->GetDataType() == ProjectVector::DataSet) written.SetDataSet(1);
    }
    written.SetProjectVector(type);
    SCOPED_TRACE(std::string(type->GetName()) + " vector type " + std::to_string(type->GetType()));
    written.SetDefaultNumberID(*project);
    // Component 1 is set only for kinds of which the chosen model has at least one, which leaves
    // the types that begin at component 0 alone on models without such components.
    for (int kind : {ProjectVector::Predictive, ProjectVector::XSideOrthogonal, ProjectVector::YSideOrthogonal})
      if ((type->GetComponentType() & kind) && written.GetMaxComponents(project.Get(), kind) > 0)
        written.SetComponent(kind, 1);
    // These values are exact in binary and can be compared for equality after the trip through
    // text.
    written.scaling = 2.5;
    written.offset = -0.125;
    written.unscaled = false;
    if (type->IsContribution()) {
      written.weightType = Data::PP;
      written.componentList = {1, 2};
      // Contribution types from 5 on name their points by batch and weight, while the lower ones
      // list observation numbers. The name "B:2" contains the separator itself: with weight 3 it
      // must come back as "B:2" and 3, not as "B" and a damaged weight. The two observation lists
      // differ in length and content, so a swap would show.
      if (type->ContributionType >= 5) {
        written.referenceItems = {{CString("B1"), 0.25f}};
        written.groupItems = {{CString("B:2"), 3.0f}};
      } else {
        written.firstObservations = {1, 2};
        written.secondObservations = {3};
      }
    }
    if (type->HasResolvableCoefficients()) written.SetCoefficientStatus(ProjectData::CoefficientsResolved);
    Data read;
    // Starts as false so that a read that raises an error cannot be taken for a complete one.
    bool complete = false;
    const std::string raised = RaisedText([&] { complete = RoundTrip(written, read); });
    ASSERT_EQ(raised, "(no error)");
    ASSERT_TRUE(complete);
    // Equality of the whole series is the real requirement. The single comparisons that follow
    // tell which field was lost, and would also catch a field that the equality operator leaves
    // out.
    EXPECT_TRUE(read == written);
    EXPECT_EQ(read.ToStdString(project.Get()), written.ToStdString(project.Get()));
    EXPECT_EQ(read.scaling, 2.5);
    EXPECT_EQ(read.offset, -0.125);
    EXPECT_FALSE(read.unscaled);
    EXPECT_EQ(read.componentList, written.componentList);
    EXPECT_EQ(read.firstObservations, written.firstObservations);
    EXPECT_EQ(read.secondObservations, written.secondObservations);
    EXPECT_EQ(read.referenceItems, written.referenceItems);
    EXPECT_EQ(read.groupItems, written.groupItems);
    EXPECT_EQ(read.weightType, written.weightType);
    EXPECT_EQ(read.GetCoefficientStatus(), written.GetCoefficientStatus());
    ++checked;
  }
  // Guards against filters that skip every type, which would let the loop pass without testing
  // anything.
  EXPECT_GT(checked, 0);
}

TEST_F(ProjectVectorDataSettingsTest, OlderStoredForms) {
  // Data type 8 is a model series; no "BatchIx" reads as batch 1;
  // "Component" stands for "PredictiveComp".
  Data score;
  ASSERT_TRUE(Read("ProjectVector=\"t\" ProjectVectorType=\"Variables and Scores\" DataType=\"8\" Model=\"" +
                       std::to_string(plsNumber) +
                       "\" Component=\"2\" NumberID=\"0\" NumberID2=\"0\" Unscaled=\"1\" BackTransformed=\"1\" "
                       "SelCV=\"1\"",
                   score));
  const Data::ModelInfoPtr pls = Record(plsNumber);
  EXPECT_EQ(score.GetProjectVector(), Prototype("t", ProjectVector::VariablesAndScores, 4, pls.Get()));
  EXPECT_EQ(score.GetPredComponent(false), 2);
  EXPECT_EQ(score.batchIndex, 1);
  EXPECT_EQ(score.GetModelNumber(), plsNumber);
  // A stored component past the model's is capped.
  ASSERT_TRUE(Read(Common("t", "Variables and Scores", plsNumber) + "PredictiveComp=\"9\"", score));
  EXPECT_EQ(score.GetPredComponent(false), 2);

  // Batch points as single maturities.
  Data points;
  // The older form holds one batch and one maturity for each side. Batch1 with Maturity1 becomes
  // the single reference item B1 with 5.5; Batch2 has no maturity here, so its weight reads as 0
  // and the item is still kept.
  ASSERT_TRUE(Read(Common("AlContSc", "Observations and Loadings", plsNumber) +
                       "WeightType=\"p\" Maturity1=\"5.5\" Batch1=\"B1\" Batch2=\"B2\"",
                   points));
  ASSERT_EQ(points.referenceItems.size(), 1u);
  EXPECT_EQ(points.referenceItems[0], Data::NamedWeight(CString("B1"), 5.5f));
  ASSERT_EQ(points.groupItems.size(), 1u);
  EXPECT_EQ(points.groupItems[0], Data::NamedWeight(CString("B2"), 0.0f));
  EXPECT_EQ(points.weightType, Data::P);

  // Named weights: the last colon separates; items without one or with a
  // damaged weight are skipped.
  ASSERT_TRUE(Read(Common("AlContSc", "Observations and Loadings", plsNumber) +
                       "WeightType=\"None\" ContRef=\"B:1:2;plain;B2:x;B3:-1.5\" ContGroup=\"\"",
                   points));
  // Of the four stored items two survive. "B:1:2" splits at its last colon into the name "B:1" and
  // the weight 2, and "B3:-1.5" gives B3 with -1.5. "plain" has no colon and the x in "B2:x" is no
  // number, so both are dropped without making the read fail.
  ASSERT_EQ(points.referenceItems.size(), 2u);
  EXPECT_EQ(points.referenceItems[0], Data::NamedWeight(CString("B:1"), 2.0f));
  EXPECT_EQ(points.referenceItems[1], Data::NamedWeight(CString("B3"), -1.5f));
  EXPECT_TRUE(points.groupItems.empty());
}

TEST_F(ProjectVectorDataSettingsTest, ReadForTheCurrentModel) {
  Data score = ModelSeries("t", ProjectVector::VariablesAndScores, plsNumber);
  // Component 3 is one more than the PLS model has. It is written as it stands, and the limit is
  // applied on reading, against whichever model the series is read for.
  score.SetPredComponent(3);
  XMLSection document;
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Series"));
  score.WriteSection(section.get());
  project->SetActiveModel(oplsNumber, false);
  Data read;
  // With the last argument true the stored model number gives way to the active model, so a plot
  // set up on one model can be opened on another. With false, further down, the stored model is
  // used again from the same section, although the OPLS model is still the active one.
  ASSERT_TRUE(read.ReadSection(*project, section.get(), true));
  EXPECT_EQ(read.GetModelNumber(), oplsNumber);
  // The OPLS model's third component is orthogonal; its scores are still
  // component 3 of t.
  ASSERT_LT(Record(oplsNumber)->SizePredictiveComponents(), 3);
  EXPECT_EQ(read.GetPredComponent(false), 3);
  ASSERT_TRUE(read.ReadSection(*project, section.get(), false));
  EXPECT_EQ(read.GetModelNumber(), plsNumber);
  // Component 3 of the two-component model is its last.
  EXPECT_EQ(read.GetPredComponent(false), 2);
}

TEST_F(ProjectVectorDataSettingsTest, NamedWeightsAreStoredWithAPointUnderADecimalCommaLocale) {
  Data points = ModelSeries("AlContSc", ProjectVector::ObservationsAndLoadings, plsNumber);
  points.referenceItems = {{CString("B1"), 0.25f}};
  points.groupItems = {{CString("B2"), 1250.5f}, {CString("B3"), 2.0f}};
  XMLSection document;
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Series"));
  {
    // Both sources of a decimal comma are switched on: the global C++ locale, which streams take
    // when they are created, and the program's own separator setting. The weights must ignore
    // both, since a file written under one setting has to be readable under another. The global
    // locale is put back inside the block, before the keys are read.
    const std::locale previous = std::locale::global(Locales::GetLocale(Locales::DecComma));
    Locales::SetDecimalSeparatorClass comma(Locales::DecComma);
    points.WriteSection(section.get());
    std::locale::global(previous);
  }
  CString text;
  ASSERT_TRUE(section->ReadKey("ContRef", text));
  EXPECT_EQ(text, CString("B1:0.25"));
  ASSERT_TRUE(section->ReadKey("ContGroup", text));
  // The weight 2 is stored without decimals and 1250.5 without a thousands separator; the items
  // are joined by semicolons.
  EXPECT_EQ(text, CString("B2:1250.5;B3:2"));
}

// Settings that can be parsed but name something the project does not have raise an error with a
// text for the user. Damaged or missing keys, in the test after this one, give a plain false
// instead. The cases go from the model, through the type, to the Y variable, the observations and
// the numbers of the series.
TEST_F(ProjectVectorDataSettingsTest, StoredSeriesThatDoNotFitTheProjectAreRefused) {
  // The model is stored but never fitted, so it is found by its number and refused for having no
  // results, which keeps this case apart from the missing model 999.
  const int unfitted = AddModel("Unfitted", ModelTypeE::PLSModel, true);
  ASSERT_GT(unfitted, 0);
  const std::string pls = std::to_string(plsNumber);
  // The contribution cases share this start and add one bad key each, so the message can only come
  // from that key. Observation 16 lies past the model's last one, and 0 and -3 lie below the
  // first.
  const std::string contribution = Common("ContSc", "Observations and Loadings", plsNumber);
  struct Case {
    std::string attributes;
    const char* raised;
  };
  const Case cases[] = {
      {Common("t", "Variables and Scores", unfitted) + "PredictiveComp=\"1\"",
       "Cannot display vector t with an unfitted model."},
      {Common("t", "Variables and Scores", 999) + "PredictiveComp=\"1\"", "Model could not be found for vector t."},
      {Common("Coeff", "Observations and Loadings", pcaNumber) + "PredictiveComp=\"1\"",
       "Vector is not available for this model: Coeff"},
      {"ProjectVector=\"Nothing\" ProjectVectorType=\"Variables and Scores\" DataType=\"1\" Dataset=\"1\" "
       "NumberID=\"1\" NumberID2=\"0\" Unscaled=\"1\" BackTransformed=\"1\" SelCV=\"1\"",
       "Unknown vector: Nothing"},
      {"ProjectVector=\"t\" ProjectVectorType=\"Variables and Scores\" NumberID=\"0\" NumberID2=\"0\"",
       "Unknown vector: t"},
      {contribution + "WeightType=\"CoeffCS\" YVar=\"2\"",
       "Selected contribution Y variable is outside the legal range."},
      {contribution + "WeightType=\"abs(CoeffCS)\" YVar=\"-2\"",
       "Selected contribution Y variable is outside the legal range."},
      {contribution + "WeightType=\"p\" Obs1=\"1;16\"",
       "One of the first selected observations are outside observation range."},
      {contribution + "WeightType=\"p\" Obs1=\"0\"",
       "One of the first selected observations are outside observation range."},
      {contribution + "WeightType=\"p\" Obs2=\"-3\"",
       "One of the second selected observations are outside observation range."},
      {Common("XVar", "Variables and Scores", plsNumber, "99"), "The selected number(s) are not available"},
      {Common("YVar", "Variables and Scores", plsNumber, "0"), "The selected number(s) are not available"},
  };
  for (const Case& c : cases) {
    Data read;
    EXPECT_EQ(RaisedText([&] { Read(c.attributes, read); }), c.raised) << c.attributes;
  }
  // The refusal is an exception of its own kind where the stored series
  // does not fit the model.
  Data read;
  EXPECT_THROW(Read(cases[0].attributes, read), ReadVectorException);

  // The stored Y variable 0 is accepted, as is one within the model's.
  for (const char* y : {"0", "1", "-1"}) {
    // Together with the refused values 2 and -2 this fixes the accepted range: -1 stands for the
    // default Y variable, 0 is tolerated, and 1 is the model's one Y variable.
    EXPECT_TRUE(Read(contribution + "WeightType=\"CoeffCS\" YVar=\"" + y + "\"", read)) << y;
    EXPECT_EQ(read.yVar, std::stoi(y));
  }
}

TEST_F(ProjectVectorDataSettingsTest, DamagedOrMissingNumbersGiveAFalseRead) {
  // The start is written out here instead of taken from Common, because the cases must be able to
  // damage or omit NumberID and NumberID2.
  const std::string score = "ProjectVector=\"t\" ProjectVectorType=\"Variables and Scores\" DataType=\"4\" Model=\"" +
                            std::to_string(plsNumber) + "\" ";
  const std::string tail = "Unscaled=\"1\" BackTransformed=\"1\" SelCV=\"1\" ";
  const std::string contribution = std::string(
                                       "ProjectVector=\"ContSc\" ProjectVectorType=\"Observations and "
                                       "Loadings\" DataType=\"4\" Model=\"") +
                                   std::to_string(plsNumber) + "\" NumberID=\"0\" NumberID2=\"0\" " + tail;
  // Each entry has one defect. In turn they are a number followed by a letter, a missing NumberID,
  // a missing component, a component of -7, a batch index below the special values -1 and 0, a
  // batch index in words, and a scaling and a start lag that are not numbers.
  const char* const damaged[] = {
      "PredictiveComp=\"1\" NumberID=\"1x\" NumberID2=\"0\" ",
      "PredictiveComp=\"1\" NumberID2=\"0\" ",
      "NumberID=\"0\" NumberID2=\"0\" ",
      "PredictiveComp=\"-7\" NumberID=\"0\" NumberID2=\"0\" ",
      "PredictiveComp=\"1\" NumberID=\"0\" NumberID2=\"0\" BatchIx=\"-4\" ",
      "PredictiveComp=\"1\" NumberID=\"0\" NumberID2=\"0\" BatchIx=\"two\" ",
      "PredictiveComp=\"1\" NumberID=\"0\" NumberID2=\"0\" Scaling=\"x2\" ",
      "PredictiveComp=\"1\" NumberID=\"0\" NumberID2=\"0\" StartLag=\"x\" ",
  };
  for (const char* keys : damaged) {
    Data read;
    const std::string attributes = score + keys + (std::string(keys).find("SelCV") == std::string::npos ? tail : "");
    // Starts as true, so the check for false also fails when the read ends early by an exception.
    bool complete = true;
    EXPECT_EQ(RaisedText([&] { complete = Read(attributes, read); }), "(no error)") << keys;
    EXPECT_FALSE(complete) << keys;
  }
  // A required flag missing.
  Data read;
  // BackTransformed is the flag left out; the remaining keys are the valid ones used above.
  EXPECT_FALSE(Read(score + "PredictiveComp=\"1\" NumberID=\"0\" NumberID2=\"0\" Unscaled=\"1\" SelCV=\"1\"", read));

  const char* const contributions[] = {
      "",  // no weight type
      "WeightType=\"p\" Obs1=\"1;x\"",
      "WeightType=\"p\" Obs2=\"2;;3\"",
      "WeightType=\"p\" CompList=\"0\"",
      "WeightType=\"p\" CompList=\"1;-1\"",
      "WeightType=\"CoeffCS\" YVar=\"1.5\"",
  };
  // Lists are taken whole or not at all: one bad entry, as in "1;x", or an empty one, as in
  // "2;;3", fails the read and is not skipped the way a damaged named weight is. Component entries
  // start at 1, so 0 and -1 fail, and a Y variable must be a whole number.
  for (const char* keys : contributions) {
    Data contributionRead;
    bool complete = true;
    EXPECT_EQ(RaisedText([&] { complete = Read(contribution + keys, contributionRead); }), "(no error)") << keys;
    EXPECT_FALSE(complete) << keys;
  }
  // Component entries past the model's are capped at its count.
  Data capped;
  ASSERT_TRUE(Read(contribution + "WeightType=\"pp\" CompList=\"1;5\"", capped));
  // The PLS model has two components, so entry 5 becomes 2.
  EXPECT_EQ(capped.componentList, (std::vector<int>{1, 2}));
}

TEST_F(ProjectVectorDataSettingsTest, PredictedContributionsAreCheckedAgainstThePredictedObservations) {
  const NCPredictions* predictions = project->GetPredictions(plsNumber, false);
  ASSERT_NE(predictions, nullptr);
  // The count is copied out before the predictions object is released on the next line, after
  // which the pointer must not be used.
  const int count = predictions->GetObsIDs()->Size();
  predictions->DecrementUseCount();
  // The predicted type numbers the observations of the prediction set, not those of the model. The
  // last position, equal to count, must be accepted and count + 1 refused, which pins the limit to
  // that set.
  const std::string stored = Common("ContScPS", "Observations and Loadings", plsNumber) + "WeightType=\"p\" ";
  Data read;
  EXPECT_TRUE(Read(stored + "Obs2=\"" + std::to_string(count) + "\"", read));
  EXPECT_EQ(RaisedText([&] { Read(stored + "Obs2=\"" + std::to_string(count + 1) + "\"", read); }),
            "One of the second selected observations are outside observation range.");
  EXPECT_EQ(RaisedText([&] { Read(stored + "Obs1=\"0\"", read); }),
            "One of the first selected observations are outside observation range.");
}

TEST_F(ProjectVectorDataSettingsTest, ContributionNames) {
  Data contribution = ModelSeries("ContSc", ProjectVector::ObservationsAndLoadings, plsNumber);
  const std::string prefix = "M" + std::to_string(plsNumber) + ".Score Contrib";
  struct Case {
    std::vector<int> first, second;
    Data::WeightType weight;
    std::vector<int> components;
    int title;
    std::string suffix;
  };
  // The name reads as the second selection minus the first, with an empty first selection shown as
  // "Average". Two observations are listed in braces, while four are shortened to "Group",
  // numbered only when both sides are groups. Title form 2 drops the word "Obs". Range weights
  // show the first and last entries of the list, not the smallest and largest: {1, 3, 2} gives
  // w*[1]-w*[2]. The other weights list the components in their stored order, so {2, 1} gives
  // p[2]p[1].
  const Case cases[] = {
      {{}, {1, 2}, Data::None, {}, 1, "(Obs {Response1, Response2} - Average)"},
      {{}, {3}, Data::None, {}, 2, "(Response3 - Average)"},
      {{1}, {2}, Data::None, {}, 1, "(Obs Response2 - Obs Response1)"},
      {{1, 2, 3, 4}, {5, 6, 7, 8}, Data::None, {}, 1, "(Group 2 - Group 1)"},
      {{1, 2, 3, 4}, {5}, Data::None, {}, 1, "(Obs Response5 - Group)"},
      {{}, {1}, Data::PP, {1, 2}, 1, "(Obs Response1 - Average), Weight=p[1]p[2]"},
      {{}, {1}, Data::PRange, {1, 2}, 1, "(Obs Response1 - Average), Weight=p[1]-p[2]"},
      {{}, {1}, Data::WStarRange, {1, 3, 2}, 1, "(Obs Response1 - Average), Weight=w*[1]-w*[2]"},
      {{}, {1}, Data::P, {2, 1}, 1, "(Obs Response1 - Average), Weight=p[2]p[1]"},
      {{}, {1}, Data::WStarWStar, {1, 2}, 1, "(Obs Response1 - Average), Weight=w*[1]w*[2]"},
      // A position outside the model's observations labels nothing.
      {{}, {1, 99}, Data::None, {}, 1, "(Obs {Response1, } - Average)"},
  };
  for (const Case& c : cases) {
    contribution.firstObservations = c.first;
    contribution.secondObservations = c.second;
    contribution.weightType = c.weight;
    contribution.componentList = c.components;
    EXPECT_EQ(contribution.GetFormattedName(project.Get(), c.title).str(), prefix + c.suffix) << c.suffix;
  }
  // Weighted by the coefficients of a Y variable.
  contribution.firstObservations.clear();
  contribution.secondObservations = {1};
  contribution.weightType = Data::CoeffCS;
  contribution.componentList = {2};
  contribution.yVar = 1;
  // With CoeffCS the series is called a YPred contribution and the Y variable is named as well.
  // With AbsCoeffCS, below, the name goes back to Score Contrib but keeps the Y variable.
  EXPECT_EQ(contribution.GetFormattedName(project.Get(), 1).str(),
            "M" + std::to_string(plsNumber) + ".YPred Contrib(Obs Response1 - Average)(YVar Y), Weight=CoeffCS[2]");
  // The default Y variable is the project's.
  contribution.yVar = -1;
  contribution.weightType = Data::AbsCoeffCS;
  EXPECT_EQ(contribution.GetFormattedName(project.Get(), 1).str(),
            prefix + "(Obs Response1 - Average)(YVar Y), Weight=abs(CoeffCS)[2]");
}

TEST_F(ProjectVectorDataSettingsTest, NamesOfItemsAndDistances) {
  Data variable = ModelSeries("XVar", ProjectVector::VariablesAndScores, plsNumber);
  variable.SetNumber(2);
  const std::string model = "M" + std::to_string(plsNumber);
  EXPECT_EQ(variable.GetFormattedName(project.Get(), 1).str(), model + ".XVar(B)");
  variable.backTransformed = false;
  EXPECT_EQ(variable.GetFormattedName(project.Get(), 1).str(), model + ".XVar(B)(trans)");
  // The back-transformed flag is still false here, yet the name ends in "(as WS)" alone: a scaled
  // series shows that suffix in place of "(trans)".
  variable.unscaled = false;
  EXPECT_EQ(variable.GetFormattedName(project.Get(), 1).str(), model + ".XVar(B)(as WS)");

  Data distance = ModelSeries("DModX", ProjectVector::VariablesAndScores, plsNumber);
  distance.SetPredComponent(2);
  EXPECT_EQ(distance.GetFormattedName(project.Get(), 1).str(), model + ".DModX[Comp. 2](Normalized)");

  Data values;
  values.SetDataSet(1);
  values.SetProjectVector(Prototype("VarDS", ProjectVector::VariablesAndScores, ProjectVector::DataSet, nullptr));
  values.SetDefaultNumberID(*project);
  const std::string name = values.GetFormattedName(project.Get(), 1).str();
  // Searching backwards from position 0 can only match at the start, so this tests the prefix and
  // leaves the variable's own name open.
  EXPECT_EQ(name.rfind("DS1.Variable(", 0), 0u) << name;
}

// The distance series are named by the model's own options; DModY has no
// weighted form whatever the option says.
TEST_F(ProjectVectorDataSettingsTest, DistanceNamesFollowTheModelsOptions) {
  const std::string model = "M" + std::to_string(plsNumber);
  ProjectionModel* pls = held[1];
  ASSERT_EQ(pls->GetModelNumber(), plsNumber);
  // A copy, so the loop can change the model's options and the last step can put the old ones
  // back.
  const NCModelOptions original = *pls->GetModelOptions();
  struct Case {
    bool normalized, weighted;
    const char* dmodx;
    const char* dmody;
  };
  for (const Case& c : {Case{true, true, "(Weighted and Normalized)", "(Normalized)"},
                        Case{true, false, "(Normalized)", "(Normalized)"},
                        Case{false, true, "(Weighted residuals)", "(Abs)"},
                        Case{false, false, "(Abs)", "(Abs)"}}) {
    SCOPED_TRACE(c.dmodx);
    NCModelOptions options = original;
    options.normalizedDModX = c.normalized;
    options.dmodXWeightedByModelingPower = c.weighted;
    pls->SetModelOptions(&options);
    // The series are made after the options are set, so their model records are fetched once the
    // change is in place.
    Data dmodx = ModelSeries("DModX", ProjectVector::VariablesAndScores, plsNumber);
    dmodx.SetPredComponent(2);
    EXPECT_EQ(dmodx.GetFormattedName(project.Get(), 1).str(), model + ".DModX[Comp. 2]" + c.dmodx);
    Data dmody = ModelSeries("DModY", ProjectVector::VariablesAndScores, plsNumber);
    dmody.SetPredComponent(2);
    EXPECT_EQ(dmody.GetFormattedName(project.Get(), 1).str(), model + ".DModY[Comp. 2]" + c.dmody);
  }
  pls->SetModelOptions(&original);
}

TEST_F(ProjectVectorDataSettingsTest, NumberChecks) {
  Data y = ModelSeries("YVar", ProjectVector::VariablesAndScores, plsNumber);
  ASSERT_EQ(y.GetProjectVector()->GetNumberType(), ProjectVector::YVariable);
  struct Case {
    // The PLS model has one Y variable and four X variables, so the valid numbers are 1 for YVar
    // and 1 to 4 for XVar. The default number is valid for both, while 0 and the first number past
    // the end are not.
    Data::Number number;
    bool valid;
  };
  for (const Case& c : {Case{Data::DefaultNumber, true}, Case{0, false}, Case{1, true}, Case{2, false}}) {
    y.SetNumber(c.number);
    EXPECT_EQ(y.CheckNumberIDs(*project), c.valid) << c.number;
  }
  Data x = ModelSeries("XVar", ProjectVector::VariablesAndScores, plsNumber);
  for (const Case& c : {Case{Data::DefaultNumber, true}, Case{0, false}, Case{4, true}, Case{5, false}}) {
    x.SetNumber(c.number);
    EXPECT_EQ(x.CheckNumberIDs(*project), c.valid) << c.number;
  }
  // A batch series without a batch model names no batch.
  Data batch;
  batch.SetModelInfoPtr(Record(plsNumber));
  batch.SetProjectVector(
      Prototype("XVarBatch", ProjectVector::VariablesAndScores, ProjectVector::Model, batch.GetModelInfoPtr().Get()));
  ASSERT_NE(batch.GetProjectVector(), nullptr);
  batch.SetNumber(1);
  // The type itself is found for the PLS model, so finding a type does not yet mean that its
  // numbers are valid; CheckNumberIDs has to be asked as well.
  EXPECT_FALSE(batch.CheckNumberIDs(*project));
  // The batch average and standard deviation are named without a batch.
  batch.batchIndex = -1;
  EXPECT_EQ(batch.GetBatchName(*project), CString("Average"));
  batch.batchIndex = 0;
  EXPECT_EQ(batch.GetBatchName(*project), CString("Std.Dev."));
  batch.batchIndex = 7;
  EXPECT_EQ(batch.GetBatchName(*project), CString());
}

TEST_F(ProjectVectorDataSettingsTest, DefaultSeriesOfAPlot) {
  // The calls that pass no model and start from a new series take the active model, so the
  // expected numbers depend on this line.
  project->SetActiveModel(plsNumber, false);
  Data scores;
  ASSERT_TRUE(Data::SetProjectVectorDataDefault(*project, ProjectVector::VariablesAndScores, scores,
                                                ProjectVector::Model, nullptr, ProjectVector::Observed));
  ASSERT_NE(scores.GetProjectVector(), nullptr);
  EXPECT_STREQ(scores.GetProjectVector()->GetName(), "t");
  EXPECT_EQ(scores.GetModelNumber(), plsNumber);
  EXPECT_EQ(scores.GetPredComponent(false), 1);

  Data predicted;
  ASSERT_TRUE(Data::SetProjectVectorDataDefault(*project, ProjectVector::VariablesAndScores, predicted,
                                                ProjectVector::Model, nullptr, ProjectVector::Predicted));
  EXPECT_STREQ(predicted.GetProjectVector()->GetName(), "tPS");

  const Data::ModelInfoPtr pca = Record(pcaNumber);
  Data loadings;
  // A model passed by the caller goes before the active one: the PLS model is active, but the
  // series must belong to the PCA model.
  ASSERT_TRUE(Data::SetProjectVectorDataDefault(*project, ProjectVector::ObservationsAndLoadings, loadings,
                                                ProjectVector::Model, pca.Get(), ProjectVector::Observed));
  EXPECT_STREQ(loadings.GetProjectVector()->GetName(), "p");
  EXPECT_EQ(loadings.GetModelNumber(), pcaNumber);

  Data summary;
  ASSERT_TRUE(Data::SetProjectVectorDataDefault(*project, ProjectVector::FComponent, summary, ProjectVector::Model,
                                                nullptr, ProjectVector::Observed));
  EXPECT_STREQ(summary.GetProjectVector()->GetName(), "R2Xcum");
  // The summary starts at item 1, whereas the score and loading series are checked by type, model
  // or component.
  EXPECT_EQ(summary.number, 1u);

  Data values;
  ASSERT_TRUE(Data::SetProjectVectorDataDefault(*project, ProjectVector::VariablesAndScores, values,
                                                ProjectVector::DataSet, nullptr, ProjectVector::Observed));
  EXPECT_STREQ(values.GetProjectVector()->GetName(), "VarDS");
  EXPECT_EQ(values.GetDataSet(), 1);
  EXPECT_TRUE(values.CheckNumberIDs(*project));

  // A series already chosen keeps its model.
  Data kept = ModelSeries("XVar", ProjectVector::VariablesAndScores, oplsNumber);
  // Only the type changes, from XVar to the default t. The order of preference seen here is the
  // model already in the series, then the active one.
  ASSERT_TRUE(Data::SetProjectVectorDataDefault(*project, ProjectVector::VariablesAndScores, kept, ProjectVector::Model,
                                                nullptr, ProjectVector::Observed));
  EXPECT_STREQ(kept.GetProjectVector()->GetName(), "t");
  EXPECT_EQ(kept.GetModelNumber(), oplsNumber);

  // Batch plots need a batch model.
  Data batch;
  // The active model is a PLS model, so the function returns false instead of choosing a type that
  // the model cannot fill.
  EXPECT_FALSE(Data::SetProjectVectorDataDefault(*project, ProjectVector::BatchVectors, batch, ProjectVector::Model,
                                                 nullptr, ProjectVector::Observed));
  // Nor is there a lagged model.
  Data lags;
  EXPECT_FALSE(Data::SetProjectVectorDataDefault(*project, ProjectVector::FLag, lags, ProjectVector::Model, nullptr,
                                                 ProjectVector::Observed));
}

}  // namespace
