// The score series types: their catalogue rows, their values from series
// texts equal to the accessors' with the accessors' labels and columns, and
// texts that name no series.
#include <gtest/gtest.h>

#include <list>
#include <string>

#include "project/accessors/GetProjectData.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/tests/SeriesModelsFixture.h"
#include "project/tests/SeriesTypeCatalogueSupport.h"

namespace {

using projecttest::CatalogueRow;

TEST(ScoreSeriesTypesTest, CatalogueRows) {
  projecttest::ExpectCatalogueRows({
      {"t", nullptr, 1, 4, 15, 1, 0, 2, 1, 1, "D P1"},
  });
}

class ScoreSeriesTextTest : public projecttest::SeriesModelsFixture {
protected:
  static std::string Text(int model, const std::string& rest) { return "M" + std::to_string(model) + "," + rest; }
};

TEST_F(ScoreSeriesTextTest, ScoresFromTheirTextEqualTheAccessorWithItsLabelsAndColumns) {
  for (int model : {pcaNumber, plsNumber, oplsNumber}) {
    SCOPED_TRACE(model);
    const ProjectVector* t = projecttest::SeriesTypeFor(*project, "t", 1, model);
    ASSERT_NE(t, nullptr);
    const auto table = projecttest::SeriesFromText(*project, *t, Text(model, "2,0,0"));
    ASSERT_NE(table, nullptr);
    GetProjectData access(project.Get(), nullptr);
    const std::list<int> second{2};
    const auto expected = access.GetT(model, &second, -1);
    ASSERT_EQ(table->SizeRows(), 1);
    const std::string label = projecttest::TableRowLabels(*table)[0];
    EXPECT_EQ(label, projecttest::TableRowLabels(*expected)[0]);
    EXPECT_EQ(label.rfind("M" + std::to_string(model) + ".t[2]", 0), 0u) << label;
    ASSERT_EQ(table->SizeColumns(), expected->SizeColumns());
    for (int j = 1; j <= table->SizeColumns(); ++j) EXPECT_EQ(table->GetData(1, j), expected->GetData(1, j)) << j;
  }
}

TEST_F(ScoreSeriesTextTest, TextsThatNameNoSeriesGiveTheEmptyPointer) {
  const ProjectVector* t = projecttest::SeriesTypeFor(*project, "t", 1, plsNumber);
  ASSERT_NE(t, nullptr);
  for (const std::string& text : {std::string("M99,1,0,0"), Text(plsNumber, "0,0,0"), Text(plsNumber, "-1,0,0"),
                                  std::string("M,1,0,0"), std::string(""), std::string("DS1,1,0,0"),
                                  "M0" + std::to_string(plsNumber) + ",1,0,0"})
    EXPECT_EQ(t->CreateVectorRaw(*project, text.c_str()), nullptr) << text;
}

}  // namespace
