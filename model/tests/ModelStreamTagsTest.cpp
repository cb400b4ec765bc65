// The tag-and-version records of the model library's classes against their
// table, and the one tag two classes of two libraries share.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "model/info/ModelInfo.h"
#include "model/options/NCModelOptions.h"
#include "model/options/NCPredictionOptions.h"
#include "model/projection/ProjectionModel.h"
#include "model/tags/ModelStreamTags.h"
#include "model/tests/RecordTestSupport.h"

namespace {

template <class C>
void ExpectTag(const ModelStreamTags::Tag& tag) {
  EXPECT_STREQ(C::MyStreamableData.GetMagicString(), tag.magic) << tag.className;
  EXPECT_EQ(C::GetMyUStreamVersionNumber(), tag.version) << tag.className;
}

}  // namespace

TEST(ModelStreamTagsTest, EveryClassCarriesItsRowOfTheTable) {
  ExpectTag<ModelInfo>(ModelStreamTags::ModelInfoTag);
  ExpectTag<NCModelOptions>(ModelStreamTags::ModelOptionsTag);
  ExpectTag<NCPredictionOptions>(ModelStreamTags::PredictionOptionsTag);
  ExpectTag<ProjectionModel>(ModelStreamTags::ProjectionModelTag);

  // The start-up order and values, one tag per class.
  const char* const order[] = {"BATCHMODEL", "ModelInfo", "MO", "O2", "OnMo", "OPLS",
                               "PCA",        "PLS",       "PO", "PMo", "PModel"};
  const short versions[] = {2, 7, 1, 1, 1, 1, 4, 5, 1, 1, 3};
  ASSERT_EQ(std::size(ModelStreamTags::All), std::size(order));
  std::set<std::string> magics;
  for (std::size_t i = 0; i < std::size(order); ++i) {
    EXPECT_STREQ(ModelStreamTags::All[i].magic, order[i]);
    EXPECT_EQ(ModelStreamTags::All[i].version, versions[i]) << order[i];
    magics.insert(ModelStreamTags::All[i].magic);
  }
  EXPECT_EQ(magics.size(), std::size(order));
}

TEST(ModelStreamTagsTest, AnotherTagFailsTheCheckAndLeavesTheFields) {
  // A prediction options' record where model options are expected, and the
  // reverse: each reader checks only its own tag.
  NCModelOptions options;
  options.cvRounds = 3;
  options.iterationLimit = 50;
  EXPECT_FALSE(modelrecordtest::Read(modelrecordtest::Bytes(NCPredictionOptions()), options));
  EXPECT_EQ(options.cvRounds, 3);
  EXPECT_EQ(options.iterationLimit, 50);

  NCPredictionOptions prediction;
  prediction.iterationLimit = 60;
  EXPECT_FALSE(modelrecordtest::Read(modelrecordtest::Bytes(NCModelOptions()), prediction));
  EXPECT_EQ(prediction.iterationLimit, 60);

  ModelInfo info;
  info.name = "kept";
  EXPECT_FALSE(modelrecordtest::Read(modelrecordtest::Bytes(NCModelOptions()), info));
  EXPECT_EQ(info.name, CString("kept"));

  // The version read is kept per class.
  EXPECT_TRUE(modelrecordtest::Read(modelrecordtest::Bytes(NCPredictionOptions()), prediction));
  EXPECT_EQ(NCPredictionOptions::GetUStreamVersionNumber(), 1);
}
