#pragma once
// What the score and distance series-type tests share: a series text on a
// fixture model against the accessor call its catalogue row names, and the
// fixture models reopened from their saved project file.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "project/accessors/GetProjectData.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/tests/ProjectOnDiskFixture.h"
#include "project/tests/SeriesModelsFixture.h"
#include "project/tests/SeriesTypeCatalogueSupport.h"

namespace projecttest {

// A series id with its parameter text on one model, and what the accessor
// gives for it.
struct SeriesTextCase {
  const char* id;
  int model;
  std::string text;
  std::function<GetProjectData::Table(GetProjectData&)> expected;
};

// The same rows, labels, columns and values (missing values equal).
inline void ExpectSameSeriesTable(const ProjectData& actual, const ProjectData& expected) {
  EXPECT_EQ(TableRowLabels(actual), TableRowLabels(expected));
  EXPECT_TRUE(actual.GetColumnIDs().IsEqualColumnIDs(expected.GetColumnIDs()));
  ASSERT_EQ(actual.SizeRows(), expected.SizeRows());
  ASSERT_EQ(actual.SizeColumns(), expected.SizeColumns());
  for (int i = 1; i <= actual.SizeRows(); ++i)
    for (int j = 1; j <= actual.SizeColumns(); ++j) {
      const float a = actual.GetData(i, j), e = expected.GetData(i, j);
      if (std::isnan(a) && std::isnan(e)) continue;
      EXPECT_EQ(a, e) << "row " << i << " column " << j;
    }
}

// Each case's type as the series tables find it for its model; its table
// from the text (whose columns equal CreateColumnIDsRaw's) equals the
// accessor's.
// The type's table from the text (whose columns equal CreateColumnIDsRaw's)
// equals the accessor's; what either raises fails the case alone.
inline void ExpectTextAsAccessor(const NCProject& project, const ProjectVector& type, const std::string& text,
                                 const std::function<GetProjectData::Table(GetProjectData&)>& accessor) {
  std::unique_ptr<ProjectData> table, expected;
  const std::string raised = RaisedText([&] {
    table = SeriesFromText(project, type, text);
    GetProjectData access(&project, nullptr);
    expected = accessor(access);
  });
  ASSERT_EQ(raised, "(no error)");
  ASSERT_NE(table, nullptr);
  ASSERT_NE(expected, nullptr);
  ExpectSameSeriesTable(*table, *expected);
}

inline void ExpectSeriesTextsAsAccessors(const NCProject& project, const std::vector<SeriesTextCase>& cases) {
  for (const SeriesTextCase& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.text);
    const ProjectVector* type = SeriesTypeFor(project, c.id, ProjectVector::VariablesAndScores, c.model);
    ASSERT_NE(type, nullptr);
    ExpectTextAsAccessor(project, *type, c.text, c.expected);
  }
}

// A series text on a fixture model with the vector type its type is found
// by, and what the accessor gives for it.
struct TypedSeriesTextCase {
  const char* id;
  int vectorType;
  int model;
  std::string text;
  std::function<GetProjectData::Table(GetProjectData&)> expected;
};

// Each case's type as the series tables find it for its model and vector
// type; its table from the text equals the accessor's.
inline void ExpectTypedSeriesTextsAsAccessors(const NCProject& project,
                                              const std::vector<TypedSeriesTextCase>& cases) {
  for (const TypedSeriesTextCase& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " vector type " + std::to_string(c.vectorType) + " " + c.text);
    const ProjectVector* type = SeriesTypeFor(project, c.id, c.vectorType, c.model);
    ASSERT_NE(type, nullptr);
    ExpectTextAsAccessor(project, *type, c.text, c.expected);
  }
}

// Every observation-wise type of the ids gives no table for texts that name
// no model of the project.
inline void ExpectNoSeriesWithoutAModel(const NCProject& project, const std::vector<const char*>& ids) {
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  for (const char* id : ids)
    for (auto it = registry->begin(); it != registry->end(); ++it) {
      if (std::string((*it)->GetName()) != id || (*it)->GetType() != ProjectVector::VariablesAndScores) continue;
      for (const char* text : {"M99,1,1,0,1", "M,1,1,0,1", "", "DS1,1,1,0,1", "BM1,1,1,0,1"})
        EXPECT_EQ((*it)->CreateVectorRaw(project, text), nullptr) << id << " " << text;
    }
}

// The fixture's models with an O2PLS model of one predictive and one X-side
// orthogonal component, all saved; Reopen lets them go and opens the saved
// file again, so that the series come from what was stored.
class ScoreDistanceSeriesFixture : public SeriesModelsFixture {
protected:
  void SetUp() override {
    SeriesModelsFixture::SetUp();
    if (HasFatalFailure()) return;
    NCO2PLSModel* fitted = nullptr;
    o2plsNumber = AddFittedO2PLS(&fitted);
    ASSERT_GT(o2plsNumber, 0);
    ASSERT_TRUE(project->Save());
  }

  void Reopen() {
    for (ProjectionModel* model : held) model->DecrementUseCount();
    held.clear();
    ASSERT_TRUE(project->Save());
    project->RemoveProject();
    project = ProjectHold();
    ASSERT_EQ(CloseSourceKeepingChanges(), "");
    ASSERT_TRUE(OpenSource());
    project = OpenedProject(*source);
    ASSERT_NE(project.Get(), nullptr);
  }

  static std::string Text(int model, const std::string& rest) { return "M" + std::to_string(model) + "," + rest; }

  int o2plsNumber = 0;
};

// USArrests as model 1, PCA of three components, saved and read back, in a
// project of its own.
class ArrestsPCAFixture : public ScoreDistanceSeriesFixture {
protected:
  void SetUpArrests(const char* folder, const char* file) {
    ASSERT_NO_FATAL_FAILURE(CreateProjectOnDisk(folder, file));
    arrests = AddArrestsPCA();
    ASSERT_EQ(arrests, 1);
    Fit(arrests, 3);
    ASSERT_NO_FATAL_FAILURE(Reopen());
  }

  int arrests = 0;
};

}  // namespace projecttest
