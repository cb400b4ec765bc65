/*
 * Runs candidate column names through a validator built from taken names, checking the verdict for
 * length, illegal characters and exact-case clashes, and then the message a refusal leaves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/taskpane/settings/SecondaryIDNameValidator.h"

namespace {

TEST(SecondaryIDNameValidatorTest, RefusesIllegalLongAndTakenNames) {
  const std::vector<CString> taken = {"Batch", "Primary ID"};
  SecondaryIDNameValidator validator(taken, "Invalid Column Name");
  const struct {
    std::string name;
    bool accepted;
  } cases[] = {{"Site", true},       {"a?b*c", true},  {"cost$", false},
               {std::string(1023, 'x'), true},       {std::string(1024, 'x'), false},
               {"Batch", false},     {"batch", true}};
  for (const auto& c : cases)
    EXPECT_EQ(validator.IsValid(c.name.c_str()), c.accepted) << c.name.substr(0, 20) << " " << c.name.size();
  // GetErrorMessage is read after a refusing IsValid: a taken name gives the clash text, "a$"
  // another one.
  ASSERT_FALSE(validator.IsValid("Primary ID"));
  EXPECT_STREQ(validator.GetErrorMessage(), "The name already exist.");
  ASSERT_FALSE(validator.IsValid("a$"));
  EXPECT_STRNE(validator.GetErrorMessage(), "The name already exist.");
}

}  // namespace
