// Stored selections: a selection written to a settings file and read back
// against the open project or another one, the order of what is written,
// older and damaged stored forms, and the choice of one batch and phase
// among observation columns.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "dataset/testing/MemoryStreamSource.h"
#include "model/info/ModelInfo.h"
#include "model/projection/OnionModel.h"
#include "project/core/NCProject.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/BatchProjectTestSupport.h"
#include "project/tests/SelectionTestSupport.h"
#include "project/tests/SeriesModelsFixture.h"
#include "utilities/config/XMLSection.h"
#include "utilities/tests/IsolatedRun.h"
#include "utilities/usercomm/ScriptedUserComm.h"

namespace selectionsettingstest {

using Selection = SelectDataSeriesData;
using Data = ProjectVectorData;
using Section = std::unique_ptr<ConfigurationSection>;

using selectiontest::Prototype;

Data ModelSeries(NCProject& project, const char* id, int model, int component = 1) {
  const Data::ModelInfoPtr info(project.GetModelInfo(model));
  Data data;
  data.SetModelInfoPtr(info);
  data.SetProjectVector(Prototype(id, ProjectVector::VariablesAndScores, ProjectVector::Model, info.Get()));
  EXPECT_NE(data.GetProjectVector(), nullptr) << id << " of model " << model;
  data.SetComponent(component);
  return data;
}

std::vector<bool> Flags(const BoolVector& flags) {
  std::vector<bool> values;
  for (int i = 1; i <= flags.Size(); ++i) values.push_back(flags[i]);
  return values;
}

std::vector<bool> FlagsOf(const char* pattern) {
  std::vector<bool> values;
  for (const char* p = pattern; *p != '\0'; ++p) values.push_back(*p == '1');
  return values;
}

using SortKey = std::tuple<int, int, int, int, int>;  // order, type, index, start, length

std::vector<SortKey> Sortings(const Selection& selection) {
  std::vector<SortKey> keys;
  for (int i = 0; i < selection.NumberOfSortings(); ++i) {
    Selection::SortInfo info;
    selection.GetSorting(i, info);
    keys.emplace_back(info.sortOrder, info.sortType, info.sortIndex, info.startPos, info.length);
  }
  return keys;
}

Selection::SortInfo Key(int order, int type, int index, int start, int length) {
  return Selection::SortInfo{order, type, index, start, length};
}

// The names a selection writes directly into its section, in the order of
// writing: keys, sub-sections, and "-" before a deleted key. A name written
// several times in a row (numbered children) is noted once.
class RecordingSection : public XMLSection {
public:
  RecordingSection(const XMLSection& at, std::vector<std::string>& log) : XMLSection(at), log(log) {}

  using XMLSection::WriteKey;
  bool WriteKey(const char* key, const char* value) override {
    Note(key);
    return XMLSection::WriteKey(key, value);
  }
  bool WriteInt(const char* key, int value) override {
    Note(key);
    return XMLSection::WriteInt(key, value);
  }
  bool DeleteKey(const char* key) override {
    Note(std::string("-") + key);
    return XMLSection::DeleteKey(key);
  }
  ConfigurationSection* CreateSubSection(const char* name, int index) const override {
    Note(name);
    return XMLSection::CreateSubSection(name, index);
  }
  ConfigurationSection* CreateSubSection(const char* name) const override {
    Note(name);
    return XMLSection::CreateSubSection(name);
  }

private:
  void Note(const std::string& name) const {
    if (log.empty() || log.back() != name) log.push_back(name);
  }
  std::vector<std::string>& log;
};

int Children(const ConfigurationSection& section, const char* list, const char* child) {
  Section opened(section.CopyAndChangeSubSection(list));
  return opened ? opened->NumSubSections(child) : -1;
}

class SelectDataSeriesSettingsTest : public projecttest::SeriesModelsFixture {
protected:
  Selection ScoreSelection(Selection::Mode mode) {
    return Selection(project.Get(), mode, ProjectVector::VariablesAndScores, -1, ProjectVector::Observed);
  }

  // A selection of three series of the PLS model with every stored setting
  // away from its default.
  Selection Elaborate(Selection::Mode mode) {
    Selection selection = ScoreSelection(mode);
    EXPECT_TRUE(selection.AddSeries(ModelSeries(*project, "t", plsNumber, 1), true));
    EXPECT_TRUE(selection.AddSeries(ModelSeries(*project, "t", plsNumber, 2), true));
    EXPECT_TRUE(selection.AddSeries(ModelSeries(*project, "XVar", plsNumber), true));
    selection.SetMaximumNumberOfSeries(5);
    selection.SetScoreLoadingType(ProjectVector::SCORE);
    selection.SetScaleType(Selection::ScaleMinus11);
    selection.SetRawHeader(CString("Scores of %s"), true);
    TransformationData transformation;
    transformation.SetTransformationType(TransformationData::PowerSpectrum);
    transformation.SetSegmentSize(8);
    transformation.SetOverlap(true);
    selection.SetTransformationData(transformation);
    selection.SetSupportsTransformation(false);
    ControlChartData chart;
    chart.SetControlChartType(ControlChartData::EWMA);
    chart.SetLambda(0.3);
    chart.SetTarget(1.5);
    selection.SetControlChartData(chart);
    selection.SetDisplayDataInverted(true);
    selection.AddSorting(Key(Selection::Descending, 0, 2, 0, -1));
    selection.AddSorting(Key(Selection::Ascending, 2, 1, 1, 3));
    selection.GetNumberFormatA() = "%.3f";
    selection.UseConfidenceInterval() = true;
    selection.SetAxisAspectRatio(2, 1.5, 0.25, -99.0);
    selection.SetUseDefaultSelectObjects(false);
    selection.SetLimits(false);
    selection.SetSDLimitsVec({{-2.5f, true}, {-1.0f, false}, {0.0f, true}, {1.0f, false}, {2.5f, true}});
    return selection;
  }

  // What the stored form keeps is the same in both.
  static void ExpectSameStored(const Selection& read, const Selection& written) {
    // Both build their columns before the flags are compared.
    read.GetSelectObjects();
    written.GetSelectObjects();
    EXPECT_TRUE(read == written);
    EXPECT_EQ(read.GetMode(), written.GetMode());
    EXPECT_EQ(read.NumberOfSeries(), written.NumberOfSeries());
    for (int i = 1; i <= written.NumberOfSeries() && i <= read.NumberOfSeries(); ++i)
      EXPECT_TRUE(read.GetSeries(i) == written.GetSeries(i)) << "series " << i;
    EXPECT_EQ(read.MaximumNumberOfSeries(), written.MaximumNumberOfSeries());
    EXPECT_EQ(read.GetScoreLoadingType(), written.GetScoreLoadingType());
    EXPECT_EQ(read.GetScaleType(), written.GetScaleType());
    EXPECT_STREQ(read.GetRawHeader().GetString(), written.GetRawHeader().GetString());
    EXPECT_EQ(read.UseFormattedDefault(), written.UseFormattedDefault());
    EXPECT_TRUE(read.GetTransformationData() == written.GetTransformationData());
    EXPECT_EQ(read.SupportsTransformation(), written.SupportsTransformation());
    EXPECT_TRUE(read.GetControlChartData() == written.GetControlChartData());
    EXPECT_EQ(read.IsDisplayDataInverted(), written.IsDisplayDataInverted());
    EXPECT_EQ(Sortings(read), Sortings(written));
    EXPECT_EQ(read.GetNumberFormatA(), written.GetNumberFormatA());
    EXPECT_EQ(read.UseConfidenceInterval(), written.UseConfidenceInterval());
    double x[2], y[2], z[2];
    EXPECT_EQ(read.GetAxisAspectRatio(x[0], y[0], z[0]), written.GetAxisAspectRatio(x[1], y[1], z[1]));
    EXPECT_EQ(x[0], x[1]);
    EXPECT_EQ(y[0], y[1]);
    EXPECT_EQ(z[0], z[1]);
    EXPECT_EQ(read.UseDefaultSelectObjects(), written.UseDefaultSelectObjects());
    EXPECT_EQ(read.IsLimitsVisible(), written.IsLimitsVisible());
    EXPECT_EQ(read.GetSDLimitsVec(), written.GetSDLimitsVec());
    EXPECT_EQ(Flags(read.GetSelectObjects()), Flags(written.GetSelectObjects()));
  }

  // A selection to read into: nothing of it may survive the read.
  Selection Blank() {
    return Selection(project.Get(), Selection::Normal, ProjectVector::None, -1, ProjectVector::Predicted);
  }

  // Written to a settings file that is closed, reopened and read.
  bool RoundTrip(const Selection& written, Selection& read, bool activeModel = false) {
    const std::string path = folder.File("plot.xml");
    std::remove(path.c_str());
    {
      XMLSection document(path.c_str());
      Section section(document.CreateSubSection("Selection"));
      written.WriteSection(section.get(), activeModel);
      EXPECT_TRUE(document.Flush());
    }
    XMLSection reopened(path.c_str());
    Section section(reopened.CreateSubSection("Selection"));
    return read.ReadSection(section.get());
  }

  // The selection written into a document held in memory; the section the
  // selection stands on.
  static Section Written(XMLSection& document, const Selection& selection, bool activeModel = false) {
    Section section(document.CreateSubSection("Selection"));
    selection.WriteSection(section.get(), activeModel);
    return section;
  }

  isolated::TempDir folder;
};

TEST_F(SelectDataSeriesSettingsTest, EveryModeRoundTripsThroughASettingsFile) {
  for (Selection::Mode mode : {Selection::Normal, Selection::AxisX, Selection::AxisY, Selection::AxisXY}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    const Selection written = Elaborate(mode);
    Selection read = Blank();
    ASSERT_TRUE(RoundTrip(written, read));
    ExpectSameStored(read, written);
    EXPECT_EQ(read.GetCurrentModel(), plsNumber);
  }
}

TEST_F(SelectDataSeriesSettingsTest, KeysAreWrittenInTheirOrder) {
  XMLSection document;
  Section top(document.CreateSubSection("Selection"));
  std::vector<std::string> log;
  RecordingSection recording(*dynamic_cast<XMLSection*>(top.get()), log);
  Elaborate(Selection::AxisXY).WriteSection(&recording, false);
  const std::vector<std::string> expected = {
      "Mode",           "ActiveModel",  "AxisXInfo",
      "AxisYInfo",      "SeriesInfo",   "VectorType",
      "MaxNumSeries",   "ScoreLoadingType", "ScaleZeroOne",
      "ObsPredType",    "FormattedHeader",  "UseFormattedDefault",
      "Transformation", "SupportTransformation", "ControlChart",
      "InvertData",     "-SortType",    "-SortSeries",
      "SortInfo",       "Format",       "UseConfidenceInterval",
      "Batch",          "Phase",        "AspectRatioType",
      "XScale",         "YScale",       "ZScale",
      "UseDefaultSelectObjects", "ShowLimits", "SDLimits"};
  EXPECT_EQ(log, expected);
}

// Writing over an older stored selection leaves nothing of it that the
// new one does not have: no unused axis, no surplus series, sortings or
// limits, no older single-sorting keys.
TEST_F(SelectDataSeriesSettingsTest, ARewriteLeavesNothingOfTheOlderSelection) {
  XMLSection document;
  Section section = Written(document, Elaborate(Selection::AxisXY));
  section->WriteInt("SortSeries", 2);
  section->WriteInt("SortType", 2);
  ASSERT_EQ(section->NumSubSections("AxisYInfo"), 1);
  ASSERT_EQ(section->NumSubSections("SeriesInfo"), 3);
  ASSERT_EQ(Children(*section, "SDLimits", "SDLimits"), 5);

  Selection smaller = ScoreSelection(Selection::AxisX);
  ASSERT_TRUE(smaller.AddSeries(ModelSeries(*project, "t", plsNumber, 2), true));
  smaller.SetSDLimitsVec({{3.0f, true}, {-3.0f, false}});
  smaller.WriteSection(section.get(), false);

  EXPECT_EQ(section->NumSubSections("AxisXInfo"), 1);
  EXPECT_EQ(section->NumSubSections("AxisYInfo"), 0);
  EXPECT_EQ(section->NumSubSections("SeriesInfo"), 1);
  EXPECT_EQ(Children(*section, "SortInfo", "SortInfo"), 0);
  EXPECT_EQ(Children(*section, "SDLimits", "SDLimits"), 2);
  EXPECT_FALSE(section->HasKey("SortSeries"));
  EXPECT_FALSE(section->HasKey("SortType"));

  Selection read = Blank();
  ASSERT_TRUE(read.ReadSection(section.get()));
  ExpectSameStored(read, smaller);
}

TEST_F(SelectDataSeriesSettingsTest, TheOlderSingleSortingReadsAsOneSorting) {
  struct Case {
    const char* what;
    int sortSeries;
    int sortType;  // -1: no "SortType" key
    std::vector<SortKey> expected;
  };
  const std::vector<Case> cases = {
      {"series 3 without a sort order", 3, -1, {SortKey(1, 0, 3, 0, -1)}},
      {"series 2 descending", 2, 2, {SortKey(2, 0, 2, 0, -1)}},
      // 0 is no older sorting: the list in "SortInfo" is read instead.
      {"series 0", 0, 2, {SortKey(2, 0, 2, 0, -1), SortKey(1, 2, 1, 1, 3)}},
      {"a series past the three selected", 4, 1, {}},
      {"an unknown sort order", 1, 7, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    XMLSection document;
    Section section = Written(document, Elaborate(Selection::AxisX));
    section->WriteInt("SortSeries", c.sortSeries);
    if (c.sortType >= 0) section->WriteInt("SortType", c.sortType);
    Selection read = Blank();
    ASSERT_TRUE(read.ReadSection(section.get()));
    EXPECT_EQ(Sortings(read), c.expected);
  }
}

// Stored sort keys come from outside: a child that lacks a key, or whose
// numbers do not fit the selection, is passed over.
TEST_F(SelectDataSeriesSettingsTest, StoredSortKeysThatDoNotFitAreSkipped) {
  XMLSection document;
  Selection written = Elaborate(Selection::Normal);
  written.ClearSorting();
  const std::vector<Selection::SortInfo> stored = {
      Key(1, 0, 3, 0, -1),   // the third series: kept
      Key(1, 0, 4, 0, -1),   // past the series: skipped
      Key(2, 1, 0, 0, -1),   // series 0: skipped
      Key(3, 2, 1, 0, -1),   // no such order: skipped
      Key(1, 4, 1, 0, -1),   // no such type: skipped
      Key(2, 2, 0, 0, -1),   // identifier 0: skipped
      Key(1, 2, 2, -1, -1),  // start before the name: skipped
      Key(1, 2, 2, 0, -2),   // length below -1: skipped
      Key(0, 3, 99, 2, 5),   // by class, the index unused: kept
      Key(2, 2, 2, 1, 4),    // kept
  };
  for (const Selection::SortInfo& info : stored) written.AddSorting(info);
  Section section = Written(document, written);
  // One more child without its "Length".
  {
    Section list(section->CopyAndChangeSubSection("SortInfo"));
    ASSERT_NE(list, nullptr);
    Section child(list->CreateSubSection("SortInfo", 11));
    for (const char* key : {"SortOrder", "SortType", "SortIndex", "StartPos"}) child->WriteInt(key, 1);
    ASSERT_EQ(list->NumSubSections("SortInfo"), 11);
  }
  Selection read = Blank();
  ASSERT_TRUE(read.ReadSection(section.get()));
  EXPECT_EQ(Sortings(read), (std::vector<SortKey>{SortKey(1, 0, 3, 0, -1), SortKey(0, 3, 99, 2, 5),
                                                  SortKey(2, 2, 2, 1, 4)}));
}

TEST_F(SelectDataSeriesSettingsTest, StandardDeviationLimitsComeBackInOrderOrStayAsTheyWere) {
  const std::vector<Selection::SDLimit> five = {{-2.5f, true}, {-1.0f, false}, {0.0f, true}, {1.0f, false}, {2.5f, true}};
  const std::vector<Selection::SDLimit> current = {{-4.0f, false}, {4.0f, true}};
  XMLSection document;
  Section section = Written(document, Elaborate(Selection::AxisX));

  Selection read = Blank();
  read.SetSDLimitsVec(current);
  ASSERT_TRUE(read.ReadSection(section.get()));
  EXPECT_EQ(read.GetSDLimitsVec(), five);

  // A child without "Visible" is not taken; the others keep their order.
  {
    Section list(section->CopyAndChangeSubSection("SDLimits"));
    Section second(list->CopyAndChangeSubSection("SDLimits", 2));
    ASSERT_NE(second, nullptr);
    second->DeleteKey("Visible");
  }
  read.SetSDLimitsVec(current);
  ASSERT_TRUE(read.ReadSection(section.get()));
  EXPECT_EQ(read.GetSDLimitsVec(), (std::vector<Selection::SDLimit>{five[0], five[2], five[3], five[4]}));

  // Without children, and without the sub-section, the limits stay.
  for (bool removeList : {false, true}) {
    Section list(section->CopyAndChangeSubSection("SDLimits"));
    ASSERT_NE(list, nullptr);
    if (removeList) {
      list->DeleteSection();
    } else {
      for (int i = list->NumSubSections("SDLimits"); i >= 1; --i) {
        Section child(list->CopyAndChangeSubSection("SDLimits", i));
        child->DeleteSection();
      }
    }
    read.SetSDLimitsVec(current);
    ASSERT_TRUE(read.ReadSection(section.get()));
    EXPECT_EQ(read.GetSDLimitsVec(), current) << (removeList ? "no sub-section" : "no children");
  }
}

// A stored series is read against the open project: one that names a model
// the project lacks, or numbers outside its model, is skipped; when none of
// the stored series fits, the read fails.
TEST_F(SelectDataSeriesSettingsTest, StoredSeriesThatDoNotFitAreSkipped) {
  XMLSection document;
  Section section = Written(document, Elaborate(Selection::AxisX));
  const auto child = [&section](int i) {
    Section opened(section->CopyAndChangeSubSection("SeriesInfo", i));
    EXPECT_NE(opened, nullptr) << i;
    return opened;
  };
  child(1)->WriteInt("Model", 77);
  child(3)->WriteInt("NumberID", 99999);

  Selection read = Blank();
  // A plot reopened after its model was deleted shows what is left without
  // a message from the project about the missing model.
  ScriptedUserComm user;
  UserComm* const previous = UserComm::SetUserComm(&user);
  const bool wasRead = read.ReadSection(section.get());
  UserComm::SetUserComm(previous);
  for (const auto& entry : user.GetEntries()) ADD_FAILURE() << "the user was told: " << entry.text.GetString();
  ASSERT_TRUE(wasRead);
  ASSERT_EQ(read.NumberOfSeries(), 1);
  EXPECT_TRUE(read.GetSeries(1) == ModelSeries(*project, "t", plsNumber, 2));
  // Sortings by a series position are checked against what was read.
  EXPECT_EQ(Sortings(read), std::vector<SortKey>{SortKey(1, 2, 1, 1, 3)});

  child(2)->WriteKey("ProjectVector", "NoSuchSeries");
  EXPECT_FALSE(read.ReadSection(section.get()));
  EXPECT_EQ(read.NumberOfSeries(), 0);

  // A selection that stores no series at all reads fine.
  XMLSection empty;
  Section none = Written(empty, ScoreSelection(Selection::AxisX));
  EXPECT_TRUE(read.ReadSection(none.get()));
  EXPECT_EQ(read.NumberOfSeries(), 0);
}

// Each stored series is read on its own: an optional key that one lacks
// comes from the defaults, not from the series stored before it.
TEST_F(SelectDataSeriesSettingsTest, AKeyOneStoredSeriesLacksIsNotTakenFromTheOneBefore) {
  Selection written = Elaborate(Selection::Normal);
  Data first = written.GetSeries(1);
  first.startLag = 4;
  first.endLag = 6;
  written.SetSeries(1, first);
  XMLSection document;
  Section section = Written(document, written);
  {
    Section second(section->CopyAndChangeSubSection("SeriesInfo", 2));
    ASSERT_NE(second, nullptr);
    second->DeleteKey("StartLag");
    second->DeleteKey("EndLag");
  }
  Selection read = Blank();
  ASSERT_TRUE(read.ReadSection(section.get()));
  ASSERT_EQ(read.NumberOfSeries(), 3);
  EXPECT_EQ(read.GetSeries(1).startLag, 4);
  EXPECT_EQ(read.GetSeries(1).endLag, 6);
  const Data defaults;
  EXPECT_EQ(read.GetSeries(2).startLag, defaults.startLag);
  EXPECT_EQ(read.GetSeries(2).endLag, defaults.endLag);
}

// An axis that does not fit the project is left without a series, as
// clearing the selection leaves it, never half read with numbers that were
// not checked; the series are read all the same.
TEST_F(SelectDataSeriesSettingsTest, AnAxisThatDoesNotFitIsLeftWithoutASeries) {
  const std::vector<std::pair<const char*, const char*>> damages = {
      {"Model", "77"},       // a model the project lacks
      {"BatchIx", "-5"},     // refused before the numbers are checked
      {"NumberID", "many"},  // no number at all
  };
  for (const auto& [key, value] : damages) {
    SCOPED_TRACE(key);
    Selection written = Elaborate(Selection::AxisX);
    Data axis = ModelSeries(*project, "t", plsNumber, 2);
    axis.SetNumber(99999);
    written.SetXAxis(axis);
    XMLSection document;
    Section section = Written(document, written);
    {
      Section stored(section->CopyAndChangeSubSection("AxisXInfo"));
      ASSERT_NE(stored, nullptr);
      stored->WriteKey(key, value);
    }
    Selection read = Blank();
    ASSERT_TRUE(read.ReadSection(section.get()));
    EXPECT_EQ(read.GetXAxis().GetProjectVector(), nullptr);
    EXPECT_EQ(read.NumberOfSeries(), 3);
  }
}

TEST_F(SelectDataSeriesSettingsTest, MissingOrDamagedRequiredSettingsRefuseTheRead) {
  struct Case {
    const char* what;
    const char* key;
    const char* value;  // null: the key is deleted
    bool read;
  };
  const std::vector<Case> cases = {
      {"no mode", "Mode", nullptr, false},
      {"no vector type", "VectorType", nullptr, false},
      {"no maximum", "MaxNumSeries", nullptr, false},
      {"a maximum that is no number", "MaxNumSeries", "many", false},
      {"no score/loading type", "ScoreLoadingType", nullptr, false},
      {"no scale type", "ScaleZeroOne", nullptr, false},
      {"scale type 3", "ScaleZeroOne", "3", false},
      {"scale type -1", "ScaleZeroOne", "-1", false},
      {"no observed/predicted type", "ObsPredType", nullptr, false},
      {"an inverted flag that is no number", "InvertData", "yes", false},
      {"an X scale that is no number", "XScale", "wide", false},
      {"an infinite Y scale", "YScale", "inf", false},
      {"no active-model key", "ActiveModel", nullptr, true},
      {"no transformation flag", "SupportTransformation", nullptr, true},
      {"no format", "Format", nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    XMLSection document;
    Section section = Written(document, Elaborate(Selection::AxisX));
    if (c.value == nullptr)
      section->DeleteKey(c.key);
    else
      section->WriteKey(c.key, c.value);
    Selection read = Blank();
    EXPECT_EQ(read.ReadSection(section.get()), c.read);
  }

  // An axis the mode needs must be stored; the control chart too.
  for (const char* name : {"AxisXInfo", "ControlChart"}) {
    SCOPED_TRACE(name);
    XMLSection document;
    Section section = Written(document, Elaborate(Selection::AxisX));
    Section child(section->CopyAndChangeSubSection(name));
    ASSERT_NE(child, nullptr);
    child->DeleteSection();
    Selection read = Blank();
    EXPECT_FALSE(read.ReadSection(section.get()));
  }
}

TEST_F(SelectDataSeriesSettingsTest, OnlyAFloatFormatIsTakenAsTheNumberFormat) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"%.2e", "%.2e"}, {"%8.1f%%", "%8.1f%%"}, {"%s", "%g"}, {"%d", "%g"}, {"%f %f", "%g"}, {"%n", "%g"}};
  for (const auto& [stored, taken] : cases) {
    SCOPED_TRACE(stored);
    XMLSection document;
    Section section = Written(document, Elaborate(Selection::AxisX));
    section->WriteKey("Format", stored);
    Selection read = Blank();
    ASSERT_TRUE(read.ReadSection(section.get()));
    EXPECT_EQ(read.GetNumberFormatA(), taken);
  }
}

// ---------------------------------------------------------------- another project

// A project of its own with one PCA model of two components: model 1 there
// is not the PLS model the fixture's selections are made of.
class OtherProject {
public:
  OtherProject() {
    project = projecttest::CreatedProject(source);
    if (project.Get() == nullptr) return;
    auto parts = projecttest::SmallTableParts();
    projecttest::DataSetHold dataSet(project->CreateDataset(parts.get(), false));
    if (dataSet.Get() == nullptr) return;
    model = projecttest::SaveDefaultWorkset(*project, dataSet.Get(), ModelTypeE::PCA_X);
    if (model <= 0) return;
    ProjectionModel* fitted = project->GetModel(model);
    auto* onion = dynamic_cast<OnionModel*>(fitted);
    bool ok = onion != nullptr;
    for (int a = 1; ok && a <= 2; ++a) ok = onion->NextComponent(nullptr, true, false);
    // The record follows the model while it is loaded.
    if (ok) project->ComponentsChanged(model);
    if (fitted != nullptr) fitted->DecrementUseCount();
    if (!ok) {
      ADD_FAILURE() << "the other project's model " << model << " could not be fitted";
      model = 0;
      return;
    }
    project->SetActiveModel(model, false);
  }
  ~OtherProject() {
    if (project.Get() != nullptr) project->RemoveProject();
  }

  MemoryStreamSource source;
  projecttest::ProjectHold project;
  int model = 0;
};

TEST_F(SelectDataSeriesSettingsTest, ASelectionReadsIntoAnotherProjectByModelNumberOrActiveModel) {
  OtherProject other;
  ASSERT_GT(other.model, 0);
  ASSERT_EQ(plsNumber, other.model) << "the PLS model and the other project's PCA model share their number";
  Selection written = ScoreSelection(Selection::AxisX);
  ASSERT_TRUE(written.AddSeries(ModelSeries(*project, "t", plsNumber, 2), true));
  ASSERT_TRUE(written.AddSeries(ModelSeries(*project, "t", oplsNumber, 3), true));
  const auto readInOther = [](const Selection& stored, bool activeModel, Selection& read) {
    XMLSection document;
    Section section = Written(document, stored, activeModel);
    return read.ReadSection(section.get());
  };
  const auto modelOf = [](const Selection& selection, int i) { return selection.GetSeries(i).GetModelNumber(); };

  // By number: model 1 there is the PCA model; the OPLS model's number is
  // not there, so its series is skipped.
  Selection byNumber(other.project.Get(), Selection::Normal, ProjectVector::None, -1, ProjectVector::Observed);
  ASSERT_TRUE(readInOther(written, false, byNumber));
  ASSERT_EQ(byNumber.NumberOfSeries(), 1);
  EXPECT_EQ(modelOf(byNumber, 1), other.model);
  EXPECT_EQ(byNumber.GetSeries(1).GetModelInfo()->modelType, ModelTypeE::PCA_X);
  EXPECT_EQ(byNumber.GetSeries(1).GetComponent(false), 2);
  EXPECT_EQ(byNumber.GetCurrentModel(), other.model);
  // Columns and the numbering axis follow the other project's model.
  ASSERT_NE(byNumber.GetColumnIDs(), nullptr);
  EXPECT_EQ(byNumber.GetColumnIDs()->Size(), 12);
  EXPECT_EQ(byNumber.GetXAxis().GetModelNumber(), other.model);

  // With the active model asked for, every model series becomes a series of
  // the other project's active model, its component capped at its two.
  Selection byActive(other.project.Get(), Selection::Normal, ProjectVector::None, -1, ProjectVector::Observed);
  ASSERT_TRUE(readInOther(written, true, byActive));
  ASSERT_EQ(byActive.NumberOfSeries(), 2);
  EXPECT_EQ(modelOf(byActive, 1), other.model);
  EXPECT_EQ(modelOf(byActive, 2), other.model);
  EXPECT_EQ(byActive.GetSeries(2).GetComponent(false), 2);

  // Only series of a model the other project lacks: nothing fits.
  Selection onlyOPLS = ScoreSelection(Selection::Normal);
  ASSERT_TRUE(onlyOPLS.AddSeries(ModelSeries(*project, "t", oplsNumber, 1), true));
  Selection none(other.project.Get(), Selection::Normal, ProjectVector::None, -1, ProjectVector::Observed);
  EXPECT_FALSE(readInOther(onlyOPLS, false, none));
  EXPECT_TRUE(readInOther(onlyOPLS, true, none));
}

// ---------------------------------------------------------------- batches and phases

// A batch project in memory: rows o1..o7 in batches B1 (phases P1 P1 P2),
// B2 (P1 P2 P2) and B3 (P1), or the same batches without phases; a
// selection of one variable of its dataset over these observations.
class BatchSelectionSettings {
public:
  explicit BatchSelectionSettings(bool phases) {
    project = projecttest::CreatedProject(source);
    if (project.Get() == nullptr) return;
    const char* p1 = phases ? "P1" : nullptr;
    const char* p2 = phases ? "P2" : nullptr;
    dataSet = projecttest::CreateBatchDataSet(*project, "Batches",
                                              {{"o1", "B1", p1},
                                               {"o2", "B1", p1},
                                               {"o3", "B1", p2},
                                               {"o4", "B2", p1},
                                               {"o5", "B2", p2},
                                               {"o6", "B2", p2},
                                               {"o7", "B3", p1}},
                                              {"V1", "V2"});
  }
  ~BatchSelectionSettings() {
    dataSet = projecttest::DataSetHold();
    if (project.Get() != nullptr) project->RemoveProject();
  }

  Selection VariableSelection() {
    Selection selection(project.Get(), Selection::AxisX, ProjectVector::VariablesAndScores, -1,
                        ProjectVector::Observed);
    Data variable;
    variable.SetProjectVector(Prototype("VarDS", ProjectVector::VariablesAndScores, ProjectVector::DataSet, nullptr));
    variable.SetDataSet(project->GetDataSetNumber(project->GetNumDataSets()));
    variable.SetDefaultNumberID(*project);
    EXPECT_TRUE(selection.AddSeries(variable, true));
    return selection;
  }

  MemoryStreamSource source;
  projecttest::ProjectHold project;
  projecttest::DataSetHold dataSet;
};

TEST(SelectDataSeriesBatchSettingsTest, ABatchAndPhaseSelectTheirColumns) {
  struct Case {
    const char* batch;
    const char* phase;
    const char* withPhases;
    const char* withoutPhases;
  };
  const std::vector<Case> cases = {
      {"", "", "1100000", "1110000"},       // the first phase of the first batch
      {"B2", "", "0001000", "0001110"},     // the phase of the batch's first column
      {"B2", "P2", "0000110", "0001110"},
      {"B1", "P2", "0010000", "1110000"},
      {"B3", "", "0000001", "0000001"},     // the last phase runs to the last column
      {"B3", "P2", "0000000", "0000001"},   // a phase the batch does not have
      {"B9", "", "0000000", "0000000"},     // a batch the columns do not have
      {"b2", "P2", "0000000", "0000000"},   // names compare exactly
  };
  for (bool phases : {true, false}) {
    BatchSelectionSettings fixture(phases);
    ASSERT_NE(fixture.dataSet.Get(), nullptr);
    Selection selection = fixture.VariableSelection();
    ASSERT_NE(selection.GetColumnIDs(), nullptr);
    ASSERT_EQ(selection.GetColumnIDs()->GetNameSource(), ColumnIDs::ObsDSSource);
    ASSERT_EQ(selection.GetColumnIDs()->Size(), 7);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(phases ? "phases, " : "no phases, ") + "batch '" + c.batch + "' phase '" + c.phase +
                   "'");
      selection.SetSelectObjects(BoolVector(7, true));
      selection.SetSelectedBatchAndPhase(c.batch, c.phase);
      EXPECT_EQ(Flags(selection.GetSelectObjects()), FlagsOf(phases ? c.withPhases : c.withoutPhases));
    }
  }
}

TEST(SelectDataSeriesBatchSettingsTest, AStoredBatchAndPhaseAreSelectedOnReading) {
  BatchSelectionSettings fixture(true);
  ASSERT_NE(fixture.dataSet.Get(), nullptr);
  XMLSection document;
  Section section(document.CreateSubSection("Selection"));
  fixture.VariableSelection().WriteSection(section.get(), false);
  section->WriteKey("Batch", "B2");
  section->WriteKey("Phase", "P2");
  Selection read(fixture.project.Get(), Selection::Normal, ProjectVector::None, -1, ProjectVector::Observed);
  ASSERT_TRUE(read.ReadSection(section.get()));
  EXPECT_EQ(Flags(read.GetSelectObjects()), FlagsOf("0000110"));

  // Without "Phase" the batch's first phase.
  section->DeleteKey("Phase");
  ASSERT_TRUE(read.ReadSection(section.get()));
  EXPECT_EQ(Flags(read.GetSelectObjects()), FlagsOf("0001000"));

  // The chosen columns themselves are not stored: an empty batch chooses
  // none, so a new selection shows every column, and one that already had
  // these columns keeps its choice.
  section->WriteKey("Batch", "");
  Selection fresh(fixture.project.Get(), Selection::Normal, ProjectVector::None, -1, ProjectVector::Observed);
  ASSERT_TRUE(fresh.ReadSection(section.get()));
  EXPECT_EQ(Flags(fresh.GetSelectObjects()), FlagsOf("1111111"));
  ASSERT_TRUE(read.ReadSection(section.get()));
  EXPECT_EQ(Flags(read.GetSelectObjects()), FlagsOf("0001000"));
}

// A selection showing one phase of one batch stores the batch and phase by
// name, and they choose the same columns when read back.
TEST(SelectDataSeriesBatchSettingsTest, OneSelectedBatchAndPhaseRoundTrip) {
  BatchSelectionSettings fixture(true);
  ASSERT_NE(fixture.dataSet.Get(), nullptr);
  struct Case {
    const char* flags;
    const char* batch;
    const char* phase;
  };
  const std::vector<Case> cases = {
      {"0000110", "B2", "P2"},
      {"1100000", "B1", "P1"},
      {"0000001", "B3", "P1"},
      {"0001110", "", ""},  // two phases of one batch: nothing stored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    Selection selection = fixture.VariableSelection();
    ASSERT_NE(selection.GetColumnIDs(), nullptr);
    const std::vector<bool> wanted = FlagsOf(c.flags);
    BoolVector chosen(7, false);
    for (int i = 0; i < 7; ++i) chosen(i + 1) = wanted[i];
    selection.SetSelectObjects(chosen);
    XMLSection document;
    Section section(document.CreateSubSection("Selection"));
    selection.WriteSection(section.get(), false);
    CString batch, phase;
    ASSERT_TRUE(section->ReadKey("Batch", batch));
    ASSERT_TRUE(section->ReadKey("Phase", phase));
    EXPECT_STREQ(batch.GetString(), c.batch);
    EXPECT_STREQ(phase.GetString(), c.phase);
    if (*c.batch == '\0') continue;
    Selection read(fixture.project.Get(), Selection::Normal, ProjectVector::None, -1, ProjectVector::Observed);
    ASSERT_TRUE(read.ReadSection(section.get()));
    EXPECT_EQ(Flags(read.GetSelectObjects()), FlagsOf(c.flags));
  }
}

// Batches need observation columns of a project with a batch identifier;
// anything else leaves the columns as they were.
TEST_F(SelectDataSeriesSettingsTest, BatchSelectionWithoutBatchesChangesNothing) {
  Selection observations = ScoreSelection(Selection::AxisX);
  Data variable;
  variable.SetProjectVector(Prototype("VarDS", ProjectVector::VariablesAndScores, ProjectVector::DataSet, nullptr));
  variable.SetDataSet(1);
  variable.SetDefaultNumberID(*project);
  ASSERT_TRUE(observations.AddSeries(variable, true));
  ASSERT_NE(observations.GetColumnIDs(), nullptr);
  ASSERT_EQ(observations.GetColumnIDs()->GetNameSource(), ColumnIDs::ObsDSSource);
  BoolVector chosen = observations.GetSelectObjects();
  chosen(2) = false;
  observations.SetSelectObjects(chosen);
  observations.SetSelectedBatchAndPhase("", "");
  EXPECT_EQ(Flags(observations.GetSelectObjects()), Flags(chosen));
  observations.SetSelectedBatchAndPhase("Response1", "");
  EXPECT_EQ(Flags(observations.GetSelectObjects()), Flags(chosen));

  Selection variables(project.Get(), Selection::AxisX, ProjectVector::ObservationsAndLoadings, -1,
                      ProjectVector::Observed);
  Data loading;
  const Data::ModelInfoPtr info(project->GetModelInfo(plsNumber));
  loading.SetModelInfoPtr(info);
  loading.SetProjectVector(Prototype("p", ProjectVector::ObservationsAndLoadings, ProjectVector::Model, info.Get()));
  ASSERT_NE(loading.GetProjectVector(), nullptr);
  loading.SetComponent(1);
  ASSERT_TRUE(variables.AddSeries(loading, true));
  ASSERT_NE(variables.GetColumnIDs(), nullptr);
  const std::vector<bool> before = Flags(variables.GetSelectObjects());
  variables.SetSelectedBatchAndPhase("", "");
  EXPECT_EQ(Flags(variables.GetSelectObjects()), before);

  const Selection detached(nullptr, Selection::Normal, ProjectVector::VariablesAndScores, -1, ProjectVector::Observed);
  Selection copy(detached);
  copy.SetSelectedBatchAndPhase("B1", "");
  EXPECT_EQ(copy.GetSelectObjects().Size(), 0);
}

}  // namespace selectionsettingstest
