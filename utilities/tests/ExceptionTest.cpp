#include <gtest/gtest.h>

#include <stdexcept>

#include "utilities/Exception.h"

TEST(Exception, MessageAloneHasNoInner) {
  Exception e("plain");
  EXPECT_STREQ(e.Why(), "plain");
  EXPECT_STREQ(e.RecursiveWhy(), "plain");
  EXPECT_EQ(e.GetInnerException(), nullptr);
}

TEST(Exception, ThreeLevelChainKeepsOrderAndPercentSigns) {
  Exception inner("third 100%s");
  Exception middle("second %d", inner);
  Exception outer("first", middle);
  EXPECT_STREQ(outer.RecursiveWhy(), "first\nsecond %d\nthird 100%s");
}

TEST(Exception, EmptyInnerMessageStillAddsLineFeed) {
  Exception outer("outer", Exception(""));
  EXPECT_STREQ(outer.RecursiveWhy(), "outer\n");
}

TEST(Exception, InnerKeepsDynamicType) {
  Exception outer("wrapped", CancelException("user said no"));
  const Exception* inner = outer.GetInnerException();
  ASSERT_NE(inner, nullptr);
  EXPECT_NE(dynamic_cast<const CancelException*>(inner), nullptr);
  EXPECT_STREQ(inner->Why(), "user said no");
}

TEST(Exception, CopiesShareTheInnerException) {
  auto* source = new Exception("outer", Exception("inner"));
  Exception copy(*source);
  EXPECT_EQ(copy.GetInnerException(), source->GetInnerException());
  delete source;
  ASSERT_NE(copy.GetInnerException(), nullptr);
  EXPECT_STREQ(copy.GetInnerException()->Why(), "inner");
  Exception assigned;
  assigned = copy;
  assigned = assigned;
  EXPECT_STREQ(assigned.RecursiveWhy(), "outer\ninner");
}

TEST(Exception, StandardHandlerDoesNotCatchIt) {
  bool caughtAsSystem = false;
  try {
    try {
      throw InvalidArgument("not a number");
    } catch (const std::exception&) {
      FAIL() << "a standard handler caught the system's exception";
    }
  } catch (const Exception& e) {
    caughtAsSystem = true;
    EXPECT_STREQ(e.Why(), "not a number");
  }
  EXPECT_TRUE(caughtAsSystem);
}
