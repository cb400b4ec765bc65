// Adaptive model options: the summary the user reads, what takes part in a
// comparison, and the stored record, whose missing entries keep defaults.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "project/options/AdaptiveModelOptions.h"
#include "streams/persist/OldStreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "workset/spec/ColumnTerms.h"

namespace {

// With a fixed lambda the text has no lines for the bounds and the number of observations, and
// without an offset project none about opening it. The last line ends without a line break.
TEST(AdaptiveModelOptionsTest, SummaryOfTheDefaults) {
  const AdaptiveModelOptions options;
  EXPECT_STREQ(options.ToString().GetString(),
               "The initial lambda value is 0.100000\n"
               "Fixed lambda is used\n"
               "Don't create a new project containing the center vectors\n"
               "There are 0 included variables that will be modified during the predictions");
}

// The values differ from the defaults, so the lines must show what was set. Compared with the
// default summary, the automatic lambda adds three lines and the offset project adds the one about
// opening it.
TEST(AdaptiveModelOptionsTest, SummaryWithAutomaticLambdaAndAnOffsetProject) {
  AdaptiveModelOptions options;
  options.SetLambda(0.25f);
  options.SetAutoAdaptiveLambda(true);
  options.SetAutoAdaptiveMinLambda(0.05f);
  options.SetAutoAdaptiveMaxLambda(0.5f);
  options.SetAutoAdaptiveIntervall(20);
  options.SetCreateOffsetProject(true);
  options.SetOpenOffsetProject(false);
  EXPECT_STREQ(options.ToString().GetString(),
               "The initial lambda value is 0.250000\n"
               "Automatically update the lambda\n"
               "The minimum lambda used is 0.050000\n"
               "The maximum lambda used is 0.500000\n"
               "The number of observations used to estimate the optimal lambda is 20\n"
               "Create a new project containing the center vectors\n"
               "Don't open the new project\n"
               "There are 0 included variables that will be modified during the predictions");
}

// b is changed in everything that concerns the offset project, and in the pipe flag, yet has to
// stay equal to a. Only then does a lambda bound make the two differ.
TEST(AdaptiveModelOptionsTest, OnlyTheAdaptationTakesPartInAComparison) {
  AdaptiveModelOptions a, b;
  b.SetOpenOffsetProject(false);
  b.SetCreateOffsetProject(true);
  b.SetOffsetProjectPath("Centres.otp");
  b.SetIsModifyPipe(true);
  EXPECT_TRUE(a == b);
  b.SetAutoAdaptiveMaxLambda(0.9f);
  EXPECT_TRUE(a != b);
  // b is already unequal to a at this point, so the update interval needs a fresh object to show
  // its own effect: 11 against the default of 10.
  AdaptiveModelOptions c;
  c.SetAutoAdaptiveIntervall(11);
  EXPECT_FALSE(a == c);
}

// These are settings that the comparison leaves out, so equality of a and b would not prove that
// they were copied; each is read back by itself.
TEST(AdaptiveModelOptionsTest, CopiesCarryEverySetting) {
  struct Creator : CreateOffsetProject {
    void Create(const AdaptiveModelOptions&, const NCDataMatrix<float>&, const NCDataVector<float>&) override {}
  } creator;
  AdaptiveModelOptions a;
  a.SetIsModifyPipe(true);
  a.SetOffsetProjectCreator(&creator);
  a.SetOffsetProjectPath("P.otp");
  const AdaptiveModelOptions b(a);
  EXPECT_TRUE(b.GetIsModifyPipe());
  // The copy holds the same creator pointer and no creator of its own, so the creator must outlive
  // both objects; here it is declared before them.
  EXPECT_EQ(b.GetOffsetProjectCreator(), &creator);
  EXPECT_STREQ(b.GetOffsetProjectPath().GetString(), "P.otp");
}

// Every stored setting is given a value other than its default, so a setting lost in writing or
// reading cannot pass as a default.
TEST(AdaptiveModelOptionsTest, StoredOptionsReadBackWithoutTheCreator) {
  struct Creator : CreateOffsetProject {
    void Create(const AdaptiveModelOptions&, const NCDataMatrix<float>&, const NCDataVector<float>&) override {}
  } creator;
  AdaptiveModelOptions written;
  written.SetLambda(0.3f);
  written.SetCreateOffsetProject(true);
  written.SetOpenOffsetProject(false);
  written.SetOffsetProjectPath("Centres.otp");
  written.SetAutoAdaptiveLambda(true);
  written.SetAutoAdaptiveIntervall(15);
  written.SetAutoAdaptiveMinLambda(0.02f);
  written.SetAutoAdaptiveMaxLambda(0.7f);
  written.SetOffsetProjectCreator(&creator);
  std::stringstream stream;
  stream << written;
  ASSERT_TRUE(stream.good());

  AdaptiveModelOptions read;
  // The target has a creator beforehand, so the null expected at the end shows that reading clears
  // it; on a fresh object the null would prove nothing.
  read.SetOffsetProjectCreator(&creator);
  stream >> read;
  ASSERT_FALSE(stream.fail());
  // Equality does not cover the offset project's flags and path, which is why they are checked one
  // by one below.
  EXPECT_TRUE(read == written);
  EXPECT_FLOAT_EQ(read.GetLambda(), 0.3f);
  EXPECT_TRUE(read.GetCreateOffsetProject());
  EXPECT_FALSE(read.GetOpenOffsetProject());
  EXPECT_STREQ(read.GetOffsetProjectPath().GetString(), "Centres.otp");
  EXPECT_EQ(read.GetAutoAdaptiveUpdateIntervall(), 15);
  EXPECT_EQ(read.GetOffsetProjectCreator(), nullptr);
}

TEST(AdaptiveModelOptionsTest, MissingLambdaBoundsKeepTheirDefaults) {
  // A record whose directory holds the lambda only.
  std::stringstream stream;
  // The record is built by hand: the header of the options class, then that of its base, then the
  // directory. Reading below takes the ordinary operator, so both headers have to be there.
  ASSERT_TRUE(AdaptiveModelOptions::MyStreamableData.Write(stream));
  ASSERT_TRUE(UStreamBase::MyStreamableData.Write(stream));
  OldOutputStreamDirectory dir(stream);
  const float lambda = 0.4f;
  WriteFourBytes(&lambda, 1, dir.GetOutput("Lambda"));
  dir.Close();

  AdaptiveModelOptions read;
  stream >> read;
  ASSERT_FALSE(stream.fail());
  // 0.4 is not the default of 0.1, so it must come from the record. The values that follow are the
  // defaults: bounds 0 and 1, an interval of 10, and the new project opened.
  EXPECT_FLOAT_EQ(read.GetLambda(), 0.4f);
  EXPECT_FLOAT_EQ(read.GetAutoAdaptiveMinLambda(), 0.0f);
  EXPECT_FLOAT_EQ(read.GetAutoAdaptiveMaxLambda(), 1.0f);
  EXPECT_EQ(read.GetAutoAdaptiveUpdateIntervall(), 10);
  EXPECT_TRUE(read.GetOpenOffsetProject());
}

}  // namespace
