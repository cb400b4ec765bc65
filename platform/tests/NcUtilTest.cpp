/*
 * Checks that an error object keeps its text and level when it is copied, assigned, cloned or
 * thrown, and that a progress object turns values set inside nested sub-ranges into positions on
 * one outer scale. The progress tests share a fixture that installs a recording observer; a test
 * drives a progress object and then reads what the observer was told. The observer and the break
 * request are set through static calls and outlive a single progress object, so the fixture resets
 * both before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"

TEST(NCError, KeepsMessageAndLevelThroughCopiesAndClones) {
  // The rows cover a level left out, an explicit 0, which must stay 0, and an object built with no
  // arguments. The text with percent signs shows that a message is kept as it is and not run
  // through a formatter.
  struct Case { NCError error; NCError::Level level; const char* message; } cases[] = {
      {NCError(CString("Internal error")), NCError::DefaultLevel, "Internal error"},
      {NCError(CString("PC component aborted"), 0), 0, "PC component aborted"},
      {NCError(CString("no further component"), 1), 1, "no further component"},
      {NCError(CString("100% done %s"), 2), 2, "100% done %s"},
      {NCError(), NCError::DefaultLevel, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.error.GetLevel(), c.level);
    EXPECT_STREQ(c.error.Why(), c.message);
    NCError copy(c.error);
    EXPECT_EQ(copy.GetLevel(), c.level);
    NCError assigned;
    assigned = c.error;
    EXPECT_EQ(assigned.GetLevel(), c.level);
    EXPECT_STREQ(assigned.Why(), c.message);
    // Clone is called through the base reference and hands over ownership. The clone must still be
    // an NCError underneath, or the cast below gives null and the level is lost.
    std::unique_ptr<Exception> clone(static_cast<const Exception&>(c.error).Clone());
    auto* asError = dynamic_cast<NCError*>(clone.get());
    ASSERT_NE(asError, nullptr);
    EXPECT_EQ(asError->GetLevel(), c.level);
    EXPECT_STREQ(asError->Why(), c.message);
  }
}

TEST(NCError, IsCaughtAsTheSystemsException) {
  try {
    throw NCError(CString("The model could not be read"), 4);
  } catch (const Exception& e) {
    EXPECT_STREQ(e.Why(), "The model could not be read");
    // The cast on a reference throws if the caught object is not an NCError, so it also proves
    // that throwing kept the full type.
    EXPECT_EQ(dynamic_cast<const NCError&>(e).GetLevel(), 4);
    return;
  }
  FAIL() << "not caught";
}

namespace {

// Keeps what each callback delivers in order of arrival, so that a test can compare whole
// sequences and not just the last state.
struct Recorder : NCProgressObserver {
  std::vector<float> values, fractions;
  std::vector<std::string> texts;
  std::vector<int> spins;
  std::vector<bool> visibility;
  int started = 0, finished = 0, spinEnded = 0;
  void Started(const NCProgress&) override { ++started; }
  void Finished(const NCProgress&) override { ++finished; }
  // Builds a std::string from the pointer, so t must not be null; a null text given to SetText has
  // to arrive here as an empty one.
  void TextChanged(const NCProgress&, const char* t) override { texts.emplace_back(t); }
  void ValueChanged(const NCProgress&, float v, float f) override {
    values.push_back(v);
    fractions.push_back(f);
  }
  void Spun(const NCProgress&, int step) override { spins.push_back(step); }
  void SpinEnded(const NCProgress&) override { ++spinEnded; }
  void VisibilityChanged(bool v) override { visibility.push_back(v); }
};

// Installs a recorder for one test and restores what was there before.
class ProgressTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A break request left by an earlier test would make the first SetValue of this one return
    // false.
    NCProgress::ClearBreak();
    m_previous = NCProgress::SetObserver(&rec);
  }
  void TearDown() override {
    NCProgress::SetObserver(m_previous);
    NCProgress::ClearBreak();
  }
  Recorder rec;

private:
  NCProgressObserver* m_previous = nullptr;
};

}  // namespace

TEST_F(ProgressTest, NestedSubRangesMapIntoTheOutermostRange) {
  {
    // The inner block ends the life of p before the checks on the recorder, because Finished is
    // reported on destruction.
    NCProgress p("Fitting", 0, 100, true, false, false, "Stop?");
    EXPECT_EQ(rec.started, 1);
    EXPECT_EQ(p.GetBreakQuestion(), "Stop?");
    // A component that takes 40..60 of the whole, and inside it a
    // cross-validation round that takes 50..100 of the component.
    ASSERT_TRUE(p.SetValue(10));
    EXPECT_FLOAT_EQ(p.GetValue(), 10);
    ASSERT_TRUE(p.PushSubRange(40, 60));
    EXPECT_FLOAT_EQ(p.GetValue(), 40);
    // 50 of 0..100 is half of 40..60, so the outer position is 40 + 20 * 0.5 = 50.
    ASSERT_TRUE(p.SetValue(50));  // half of the sub-range
    EXPECT_FLOAT_EQ(p.GetValue(), 50);
    // The new range is given in units of the enclosing sub-range: 50..100 of 40..60 is 50..60 of
    // the whole.
    ASSERT_TRUE(p.PushSubRange(50, 100));
    EXPECT_EQ(p.GetSubRangeDepth(), 2);
    ASSERT_TRUE(p.SetValue(100));  // end of the round = end of the component
    EXPECT_FLOAT_EQ(p.GetValue(), 60);
    // Values may go backwards; 0 returns to the start of the inner range, which is 50 outside.
    ASSERT_TRUE(p.SetValue(0));
    EXPECT_FLOAT_EQ(p.GetValue(), 50);
    ASSERT_TRUE(p.PopSubRange());
    EXPECT_FLOAT_EQ(p.GetValue(), 60);  // a finished sub-range stands at its end
    ASSERT_TRUE(p.PopSubRange());
    EXPECT_FLOAT_EQ(p.GetValue(), 60);
    EXPECT_EQ(p.GetSubRangeDepth(), 0);
    ASSERT_TRUE(p.PopSubRange());  // one too many changes nothing
    EXPECT_EQ(p.GetSubRangeDepth(), 0);
    // A sub-range measured in its own units.
    ASSERT_TRUE(p.PushSubRange(60, 80));
    // Changes the units of the current sub-range only: 1 of 0..4 is a quarter of 60..80, hence 65.
    // After the pop the outer range is 0..100 again.
    p.SetRange(0, 4);
    ASSERT_TRUE(p.SetValue(1));
    EXPECT_FLOAT_EQ(p.GetValue(), 65);
    ASSERT_TRUE(p.PopSubRange());
    EXPECT_FLOAT_EQ(p.GetFrom(), 0);
    EXPECT_FLOAT_EQ(p.GetTo(), 100);
  }
  EXPECT_EQ(rec.finished, 1);
  ASSERT_FALSE(rec.fractions.empty());
  for (float f : rec.fractions) {
    EXPECT_GE(f, 0.0f);
    EXPECT_LE(f, 1.0f);
  }
}

TEST_F(ProgressTest, ObserverSeesTextSpinsAndVisibility) {
  NCProgress p("Loading", 1, 1);  // an empty range must not divide by zero
  p.SetText("Reading");
  p.SetText(nullptr);
  EXPECT_TRUE(p.NextSpin());
  EXPECT_TRUE(p.NextSpin());
  // Ends the running spin, so the next step counts from 1 again and the recorder holds 1, 2, 1.
  p.SpinDone();
  EXPECT_TRUE(p.NextSpin());
  EXPECT_TRUE(p.SetValue(1));
  NCProgress::Show();
  EXPECT_TRUE(NCProgress::IsShown());
  NCProgress::Hide();
  EXPECT_FALSE(NCProgress::IsShown());
  EXPECT_EQ(rec.texts, (std::vector<std::string>{"Reading", ""}));
  EXPECT_EQ(rec.spins, (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(rec.spinEnded, 1);
  EXPECT_EQ(rec.visibility, (std::vector<bool>{true, false}));
  EXPECT_FLOAT_EQ(rec.fractions.back(), 0.0f);
}

TEST_F(ProgressTest, BreakFromAnotherThreadStopsEveryPollingCall) {
  NCProgress p("Cross-validation", 0, 10);
  EXPECT_FALSE(p.IsBreakPressed());
  // Joining at once makes sure the request has been made before the next check.
  std::thread([] { NCProgress::RequestBreak(); }).join();
  EXPECT_TRUE(p.IsBreakPressed());
  EXPECT_FALSE(p.SetValue(3));
  EXPECT_FALSE(p.NextSpin());
  EXPECT_FALSE(p.PushSubRange(3, 4));
  EXPECT_FALSE(p.PopSubRange());
  // A progress object nested in the running computation keeps the request.
  NCProgress inner("Round", 0, 1);
  EXPECT_TRUE(inner.IsBreakPressed());
}

TEST_F(ProgressTest, NewComputationStartsWithoutAnEarlierBreak) {
  // No progress object exists yet, so this request belongs to no computation and the constructor
  // below must discard it.
  NCProgress::RequestBreak();
  NCProgress p("Next fit", 0, 1);
  EXPECT_FALSE(p.IsBreakPressed());
  EXPECT_TRUE(p.SetValue(0.5f));
}
