#include "app/templates/TemplateHelpers.h"

#include <cmath>
#include <istream>

#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/streamsource/OvStreamError.h"

namespace {

const char kTemplatePhraseMessage[] =
    "The template title can not contain any of the following phrases:\n_pca, _pls, _plsda, _opls, _oplsda";

}  // namespace

TemplateNameValidator::TemplateNameValidator() : NordveFilterValidator("Invalid Template Title") {
  subject = "A template name";
  SetIllegalChars("~*?\\=[]$");
}

bool TemplateNameValidator::IsValid(const char* name) {
  phraseFailed = false;
  if (!NordveFilterValidator::IsValid(name)) return false;
  CString lower(name);
  lower.MakeLower();
  if (lower.Find("_pca") >= 0 || lower.Find("_pls") >= 0 || lower.Find("_opls") >= 0) {
    phraseFailed = true;
    return false;
  }
  return true;
}

const char* TemplateNameValidator::GetErrorMessage() const {
  return phraseFailed ? kTemplatePhraseMessage : NordveFilterValidator::GetErrorMessage();
}

int CompareWithTolerance(double a, double b, double epsilon) {
  int exponent = 0;
  std::frexp(std::fabs(a) > std::fabs(b) ? a : b, &exponent);
  const double delta = std::ldexp(epsilon, exponent);
  const double difference = a - b;
  if (difference > delta) return 1;
  if (difference < -delta) return -1;
  return 0;
}

bool ReadStringFromStreamDirectory(InputStreamDirectory& directory, CString& text) {
  std::istream* input = directory.GetInput(1);
  if (!input) throw OvStreamError("ReadFromStreamDir failed");
  return ReadStringFromStream(*input, text);
}

bool ReadStringFromStream(std::istream& stream, CString& text) {
  if (!ReadBinaryString(text, stream)) throw OvStreamError("Error when reading from stream");
  return true;
}
