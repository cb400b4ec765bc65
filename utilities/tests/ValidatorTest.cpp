/*
 * Feeds texts to the name, path and number validators and compares the verdict and the message
 * each one leaves behind. Most tests pass a list to RunChecks, which uses one validator for the
 * whole list, so the message read is that of the latest IsValid call. The remaining tests cover
 * the message length limit, copying, the full set of illegal characters and the error box, whose
 * call is caught by a handler set for that test.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/win/MessageBox.h"
#include "utilities/validation/NordveFilterValidator.h"

namespace {

struct Check {
  std::string text;
  bool valid;
  std::string message;  // empty: not checked
};

// The order of the checks matters, because the validator keeps its message between calls: where
// kValid is expected after a failure, the success must have replaced the old message. The text is
// passed as a C string, so it would end at an embedded zero.
void RunChecks(NordveFilterValidator& validator, std::initializer_list<Check> checks) {
  for (const Check& c : checks) {
    EXPECT_EQ(validator.IsValid(c.text.c_str()), c.valid) << "'" << c.text << "'";
    if (!c.message.empty()) {
      EXPECT_EQ(validator.GetErrorMessage(), c.message) << "'" << c.text << "'";
    }
  }
}

// Also the message of a new validator that has not checked anything yet.
const char* const kValid = "The string is valid";

}  // namespace

TEST(Validator, VariableNames) {
  NCVariableNameValidator validator;
  EXPECT_STREQ(validator.GetErrorMessage(), kValid);
  EXPECT_EQ(validator.GetMaxLength(), 1023u);
  // The limit is inclusive: 1023 characters pass and 1024 fail. Tab is accepted although other
  // control characters are refused, and bytes above ASCII pass. An empty text and one made of
  // blanks are both refused, with different messages.
  RunChecks(validator, {
      {std::string(1023, 'v'), true, kValid},
      {std::string(1024, 'v'), false, "A variable ID cannot contain more than 1023 characters."},
      {"cost$", false, "A variable ID cannot contain any of the following characters:\n$"},
      {"a\tb", true, kValid},
      {"a\nb", false, "A variable ID cannot contain non printable characters"},
      {"a\x1f", false, "A variable ID cannot contain non printable characters"},
      {"caf\xC3\xA9", true, kValid},
      {"   ", false, "A variable ID cannot be blank."},
      {"", false, "A variable ID can not be blank"},
      {"a?*=\\", true, kValid},  // the family's own set is replaced
  });
}

TEST(Validator, ObservationNames) {
  NCObservationNameValidator validator;
  RunChecks(validator, {
      {"Obs 12", true, kValid},
      {"$1", false, "An observation ID cannot contain any of the following characters:\n$"},
      {std::string(1024, 'o'), false, "An observation ID cannot contain more than 1023 characters."},
  });
}

TEST(Validator, DatasetNames) {
  DatasetNameValidator validator;
  EXPECT_STREQ(validator.GetIllegalChars(), "?*=\\/:*\"<>|");
  // Eight characters pass and nine fail. The empty message for "a:b" means that only the verdict
  // is compared.
  RunChecks(validator, {
      {"abcdefgh", true, kValid},
      {"abcdefghi", false, "A dataset ID cannot contain more than 8 characters."},
      {"a/b", false, "A dataset ID cannot contain any of the following characters:\n?*=\\/:*\"<>|"},
      {"a:b", false, ""},
      {"a-b.c", true, kValid},
  });
}

TEST(Validator, ModelTitlesAcceptAnyPrintableText) {
  NCTarvoModelNameValidator validator;
  EXPECT_STREQ(validator.GetIllegalChars(), "");
  // With an empty illegal set, the length and the control characters are what is left to refuse a
  // title.
  RunChecks(validator, {
      {"M1 $ ? * = \\ / :", true, kValid},
      {std::string(1023, 'm'), true, kValid},
      {std::string(1024, 'm'), false, "A model title cannot contain more than 1023 characters."},
      {"line\rfeed", false, "A model title cannot contain non printable characters"},
  });
}

TEST(Validator, InvestigationProjectAndVariableIdNames) {
  InvestigationNameValidator investigation;
  // The set and its order differ from the dataset names, and the message prints the characters in
  // the order the validator holds them.
  RunChecks(investigation, {
      {"My project", true, kValid},
      {"a|b", false,
       "An investigation name cannot contain any of the following characters:\n\\/:*\"?<>|"},
      {"", false, "An investigation name can not be blank"},
      // No length rule and no control-character rule in this family.
      {std::string(5000, 'x') + "\n", true, kValid},
  });
  NCProjectNameValidator project;
  RunChecks(project, {{"a<b", false, "A project name cannot contain any of the following characters:\n\\/:*\"?<>|"}});
  PemloVariableNameValidator variable;
  RunChecks(variable, {
      {"x[1]", false, "A variable ID cannot contain any of the following characters:\n~*?\\=[]$"},
      {"x_1", true, kValid},
  });
}

TEST(Validator, ProjectPathsOnlyNeedText) {
  NCProjectPathValidator validator;
  RunChecks(validator, {
      {"C:\\dir/*?:file", true, kValid},
      {"", false, "The path cannot be blank."},
      {" \t", false, "The path cannot be blank."},
  });
}

TEST(Validator, FloatValues) {
  FloatValidator validator;
  // The message for "1.5" is left unchecked because this validator does not reset it on success.
  RunChecks(validator, {
      {"", false, "A floating point value cannot be blank."},
      {"1.5", true, ""},
      {"abc", false, "Invalid floating point value."},
  });
  // A success leaves the message of the last failure as it was.
  EXPECT_TRUE(validator.IsValid("2,5"));
  EXPECT_STREQ(validator.GetErrorMessage(), "Invalid floating point value.");

  // The C run-time of this process writes a point.
  char minus[] = "-";
  char plus[] = "+";
  char comma[] = "2,5";
  char point[] = "2.5";
  char bad[] = "x";
  // A lone sign is accepted as the start of a number still being typed. The comma is refused here
  // although IsValid accepts "2,5" above.
  EXPECT_TRUE(validator.IsValidInput(minus, false));
  EXPECT_TRUE(validator.IsValidInput(plus, false));
  EXPECT_FALSE(validator.IsValidInput(comma, false));
  EXPECT_TRUE(validator.IsValidInput(point, false));
  EXPECT_FALSE(validator.IsValidInput(bad, false));
}

TEST(Validator, MessagesNeverOverrunTheirBuffer) {
  // A derived validator with an oversized subject still gets a terminated,
  // cut message.
  struct LongSubject : NCVariableNameValidator {
    std::string text = std::string(3000, 's');
    // The member text is initialised before the constructor body runs, so subject points at a
    // finished string that lives as long as the validator.
    LongSubject() { subject = text.c_str(); }
  } validator;
  EXPECT_FALSE(validator.IsValid("$"));
  // The subject alone has 3000 characters, so the message is cut to 999 plus the terminator.
  EXPECT_EQ(std::string(validator.GetErrorMessage()).size(), 999u);
}

TEST(Validator, AllIllegalCharsAddControlCharactersInTheLengthFamily) {
  NCVariableNameValidator variable;
  const CString all = variable.GetAllIllegalChars();
  // One for '$' and 30 for the control codes: 1 to 31 are 31 codes, less the tab, which is
  // allowed.
  EXPECT_EQ(all.GetLength(), 1 + 30);
  EXPECT_EQ(all[0], '$');
  EXPECT_EQ(all.Find('\t'), -1);
  EXPECT_NE(all.Find('\n'), -1);
  InvestigationNameValidator investigation;
  EXPECT_STREQ(investigation.GetAllIllegalChars(), "\\/:*\"?<>|");
}

TEST(Validator, CopiesKeepSettingsAndMessage) {
  DatasetNameValidator original("Dataset");
  // Eleven characters exceed the limit of 8, so there is a failure message for the copy to take
  // over.
  original.IsValid("toolongname");
  DatasetNameValidator copy(original);
  EXPECT_STREQ(copy.GetErrorMessage(), original.GetErrorMessage());
  EXPECT_EQ(copy.GetMaxLength(), 8u);
  EXPECT_STREQ(copy.GetIllegalChars(), original.GetIllegalChars());
  EXPECT_TRUE(copy.IsValid("ok"));
}

namespace {
std::string g_caption, g_text;
unsigned g_type = 0;
// Takes the place of the real message box, so no window waits for a click. It is passed as a plain
// function pointer and so leaves what it received in the variables above.
int CaptureBox(CWnd*, const char* text, const char* caption, UINT type) {
  g_caption = caption;
  g_text = text;
  g_type = type;
  return IDOK;
}
}  // namespace

TEST(Validator, ErrorShowsTheLastMessageWithCaption) {
  // The handler is shared state and has to be put back at the end. The checks between are EXPECT,
  // not ASSERT, so a failed one does not skip that step.
  const OvMessageBoxHandler previous = OvSetMessageBoxHandler(&CaptureBox);
  NCVariableNameValidator untitled;
  untitled.IsValid("");
  untitled.Error(nullptr);
  EXPECT_EQ(g_caption, "Invalid String");
  EXPECT_EQ(g_text, "A variable ID can not be blank");
  EXPECT_TRUE(g_type & MB_ICONERROR);

  NCVariableNameValidator titled("Rename variable");
  // No text was checked, so the box shows the initial message; the caption comes from the
  // constructor and replaces "Invalid String".
  titled.Error(nullptr);
  EXPECT_EQ(g_caption, "Rename variable");
  EXPECT_EQ(g_text, kValid);
  OvSetMessageBoxHandler(previous);
}
