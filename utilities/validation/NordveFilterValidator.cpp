#include "utilities/validation/NordveFilterValidator.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/win/MessageBox.h"
#include "platform/win/Resources.h"
#include "utilities/locale/Locales.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/strings/OvString.h"

namespace {

enum : unsigned {
  IDS_VALID = 17054,
  IDS_INVALID_CAPTION = 17055,
  IDS_VALID_AFTER_CHECK = 17056,
  IDS_BLANK = 17057,
  IDS_ILLEGAL_CHARS = 17058,
  IDS_SUBJECT_INVESTIGATION = 17059,
  IDS_SUBJECT_VARIABLE = 17060,
  IDS_SUBJECT_FLOAT = 17061,
  IDS_FLOAT_BLANK = 17062,
  IDS_FLOAT_INVALID = 17063,
  IDS_ONLY_WHITE_SPACE = 17064,
  IDS_TOO_LONG = 17065,
  IDS_SUBJECT_OBSERVATION = 17066,
  IDS_SUBJECT_VARIABLE_ID = 17067,
  IDS_SUBJECT_DATASET = 17070,
  IDS_SUBJECT_MODEL = 17071,
};

const OvStringResource kValidatorStrings[] = {
    {IDS_VALID, "The string is valid"},
    {IDS_INVALID_CAPTION, "Invalid String"},
    {IDS_VALID_AFTER_CHECK, "The string is valid"},
    {IDS_BLANK, "%s can not be blank"},
    {IDS_ILLEGAL_CHARS, "%s cannot contain any of the following characters:\n%s"},
    {IDS_SUBJECT_INVESTIGATION, "An investigation name"},
    {IDS_SUBJECT_VARIABLE, "A variable ID"},
    {IDS_SUBJECT_FLOAT, "A floating point value"},
    {IDS_FLOAT_BLANK, "%s cannot be blank."},
    {IDS_FLOAT_INVALID, "Invalid floating point value."},
    {IDS_ONLY_WHITE_SPACE, "%s cannot be blank."},
    {IDS_TOO_LONG, "%s cannot contain more than %i characters."},
    {IDS_SUBJECT_OBSERVATION, "An observation ID"},
    {IDS_SUBJECT_VARIABLE_ID, "A variable ID"},
    {IDS_SUBJECT_DATASET, "A dataset ID"},
    {IDS_SUBJECT_MODEL, "A model title"},
};
const OvStringResourceRegistrar kValidatorStringsRegistrar(
    kValidatorStrings, sizeof kValidatorStrings / sizeof kValidatorStrings[0]);

const char* Text(unsigned id) { return LanguageString::Get(id); }

bool IsBlankText(const char* text) {
  for (; *text; ++text)
    if (!std::isspace(static_cast<unsigned char>(*text))) return false;
  return true;
}

// A control character other than tab; bytes above 127 are text.
bool HasControlCharacter(const char* text) {
  for (; *text; ++text) {
    const unsigned char c = static_cast<unsigned char>(*text);
    if (c >= 1 && c <= 31 && c != '\t') return true;
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------

NordveFilterValidator::NordveFilterValidator(const char* caption_) : caption(caption_) {
  std::memset(illegalChars, 0, sizeof illegalChars);
  std::memset(errorMessage, 0, sizeof errorMessage);
  OvString::ovsnprintf(errorMessage, sizeof errorMessage, "%s", Text(IDS_VALID));
}

NordveFilterValidator::~NordveFilterValidator() = default;

void NordveFilterValidator::SetIllegalChars(const char* chars) {
  std::memset(illegalChars, 0, sizeof illegalChars);
  if (chars) std::strncpy(illegalChars, chars, sizeof illegalChars - 1);
}

void NordveFilterValidator::SetErrorText(const char* text) {
  const std::size_t length = std::min(std::strlen(text), sizeof errorMessage - 1);
  std::memcpy(errorMessage, text, length);
  errorMessage[length] = '\0';
}

void NordveFilterValidator::SetErrorMessage(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(errorMessage, sizeof errorMessage, format, args);
  va_end(args);
  errorMessage[sizeof errorMessage - 1] = '\0';
}

const char* NordveFilterValidator::Subject() const { return subject ? subject : "The text"; }

bool NordveFilterValidator::IsValid(const char* text) {
  // A column of a million identifiers is checked one by one: the text of a
  // valid one is looked up once and copied, not printed each time.
  static const char* const valid = Text(IDS_VALID_AFTER_CHECK);
  SetErrorText(valid);
  if (!text || !*text) {
    SetErrorMessage(Text(IDS_BLANK), Subject());
    return false;
  }
  if (illegalChars[0] && std::strpbrk(text, illegalChars)) {
    SetErrorMessage(Text(IDS_ILLEGAL_CHARS), Subject(), illegalChars);
    return false;
  }
  return true;
}

bool NordveFilterValidator::IsValidInput(char* text, bool) { return IsValid(text); }

const char* NordveFilterValidator::GetErrorMessage() const { return errorMessage; }

CString NordveFilterValidator::GetAllIllegalChars() const { return CString(illegalChars); }

void NordveFilterValidator::Error(CWnd* parent) {
  OvMessageBox(parent, GetErrorMessage(), caption ? caption : Text(IDS_INVALID_CAPTION),
               MB_OK | MB_ICONERROR);
}

// ---------------------------------------------------------------------------

InvestigationNameValidator::InvestigationNameValidator(const char* caption_)
    : NordveFilterValidator(caption_) {
  SetIllegalChars("\\/:*\"?<>|");
  subject = Text(IDS_SUBJECT_INVESTIGATION);
}

NCProjectNameValidator::NCProjectNameValidator(const char* caption_)
    : InvestigationNameValidator(caption_) {
  subject = "A project name";
}

PemloVariableNameValidator::PemloVariableNameValidator(const char* caption_)
    : NordveFilterValidator(caption_) {
  SetIllegalChars("~*?\\=[]$");
  subject = Text(IDS_SUBJECT_VARIABLE);
}

// ---------------------------------------------------------------------------

FloatValidator::FloatValidator(const char* caption_) : NordveFilterValidator(caption_) {
  subject = Text(IDS_SUBJECT_FLOAT);
}

bool FloatValidator::IsValid(const char* text) {
  float value = 0.0f;
  if (OvString::ToFloat(text, value)) return true;
  if (!text || !*text)
    SetErrorMessage(Text(IDS_FLOAT_BLANK), Subject());
  else
    SetErrorMessage("%s", Text(IDS_FLOAT_INVALID));
  return false;
}

bool FloatValidator::IsValidInput(char* text, bool) {
  const bool sign = text && (std::strcmp(text, "+") == 0 || std::strcmp(text, "-") == 0);
  if (!sign && !IsValid(text)) return false;
  const char refused = Locales::GetDecimalSeparator() == Locales::DecComma ? '.' : ',';
  return std::strchr(text, refused) == nullptr;
}

// ---------------------------------------------------------------------------

MaxStringValidator::MaxStringValidator(const char* caption_) : NordveFilterValidator(caption_) {
  SetIllegalChars("?*=\\$");
}

bool MaxStringValidator::IsValid(const char* text) {
  if (!NordveFilterValidator::IsValid(text)) return false;
  if (IsBlankText(text)) {
    SetErrorMessage(Text(IDS_ONLY_WHITE_SPACE), Subject());
    return false;
  }
  if (std::strlen(text) > maxLength) {
    SetErrorMessage(Text(IDS_TOO_LONG), Subject(), static_cast<int>(maxLength));
    return false;
  }
  if (HasControlCharacter(text)) {
    SetErrorMessage("%s cannot contain non printable characters", Subject());
    return false;
  }
  return true;
}

CString MaxStringValidator::GetAllIllegalChars() const {
  CString all(illegalChars);
  for (char c = 1; c <= 31; ++c)
    if (c != '\t') all += c;
  return all;
}

NCObservationNameValidator::NCObservationNameValidator(const char* caption_)
    : MaxStringValidator(caption_) {
  SetIllegalChars("$");
  maxLength = 1023;
  subject = Text(IDS_SUBJECT_OBSERVATION);
}

NCVariableNameValidator::NCVariableNameValidator(const char* caption_)
    : MaxStringValidator(caption_) {
  SetIllegalChars("$");
  maxLength = 1023;
  subject = Text(IDS_SUBJECT_VARIABLE_ID);
}

DatasetNameValidator::DatasetNameValidator(const char* caption_) : MaxStringValidator(caption_) {
  SetIllegalChars("?*=\\/:*\"<>|");
  maxLength = 8;
  subject = Text(IDS_SUBJECT_DATASET);
}

NCTarvoModelNameValidator::NCTarvoModelNameValidator(const char* caption_)
    : MaxStringValidator(caption_) {
  SetIllegalChars(nullptr);
  maxLength = 1023;
  subject = Text(IDS_SUBJECT_MODEL);
}

// ---------------------------------------------------------------------------

NCProjectPathValidator::NCProjectPathValidator(const char* caption_)
    : NordveFilterValidator(caption_) {
  subject = "A project path";
}

bool NCProjectPathValidator::IsValid(const char* text) {
  if (!text || IsBlankText(text)) {
    SetErrorMessage("%s", "The path cannot be blank.");
    return false;
  }
  return true;
}
