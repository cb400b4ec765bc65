/*
 * Applies a transformation or its inverse to single values and to whole matrix columns, and
 * compares, prints and stores its settings. Both column calls share one loop that sends each cell
 * through the matching single-value function, writes the outcome back and gathers failures in a
 * list made on demand. Results are computed in double and must pass a range test before they are
 * narrowed to float. Settings go to a configuration section or to a versioned stream record with
 * two entries, and an older flat record can also be read.
 */
#include "numeric/scaling/TransformStruct.h"

#include <cmath>
#include <cstdint>
#include <istream>
#include <limits>
#include <memory>
#include <ostream>

#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataMatrix.h"
#include "platform/win/Resources.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/strings/LanguageString.h"

namespace {

// ProcessColumn looks these up by number: 10100 for a failed forward step, 10165 for a failed way
// back, 10101 for a column number the matrix does not have.
const OvStringResource kTransformMessages[] = {
    {10100, "Value could not be transformed."},
    {10101, "Matrix is of wrong size."},
    {10165, "Value could not be backtransformed."},
};
const OvStringResourceRegistrar kRegisterTransformMessages(kTransformMessages,
                                                           sizeof kTransformMessages / sizeof kTransformMessages[0]);

// Writer and reader find the two parts of the record by these numbers, so they are part of the
// stored format.
constexpr unsigned short kTypeEntry = 0;
constexpr unsigned short kConstantsEntry = 1;

// The largest magnitude that still rounds to a float.
constexpr double kFloatRange = 3.4028235e38;

// Rejects NaN, infinity and subnormal numbers. Zero has a class of its own in fpclassify and would
// fail the FP_NORMAL test, so it is admitted separately.
bool FiniteNormalOrZero(double x) { return x == 0.0 || std::fpclassify(x) == FP_NORMAL; }

bool InFloatRange(double x) { return FiniteNormalOrZero(x) && x <= kFloatRange && x >= -kFloatRange; }

// Relies on the formula kinds being the consecutive codes 2 to 7. Codes 0 and 1, and any stray
// number read from settings or a stream, therefore count as no transformation.
bool HasFormula(TransformE::Transform type) { return type >= TransformE::Linear && type <= TransformE::Power; }

NCTransformError::Error FailTransform(float* value) {
  *value = NCMisVal<float>;
  return NCTransformError::CouldNotTransform;
}

// Stores a result that passed the range test. A result of exactly -99 would
// read as missing: it is kept as the nearest float below the marker.
NCTransformError::Error Store(float* value, double r) {
  *value = NCComputedValue<float>(r);
  return NCTransformError::NoError;
}

NCTransformError::Error StoreInRange(float* value, double r) {
  if (!InFloatRange(r)) return FailTransform(value);
  return Store(value, r);
}

}  // namespace

OV_DEFINE_USTREAMABLE_DATA(TransformStruct, 1, "TS")

TransformStruct::TransformStruct() {
  for (float& c : m_constants) c = NCMisVal<float>;
}

// m_started is left at its initial false: it tells how far this one object has got in a stream
// pass and is no part of the transformation. Assignment leaves it alone for the same reason.
TransformStruct::TransformStruct(const TransformStruct& other) : UStreamBase(), m_type(other.m_type) {
  for (int k = 0; k < NumConstants; ++k) m_constants[k] = other.m_constants[k];
}

// Delegates to the default constructor first, so a null pointer leaves a complete object.
TransformStruct::TransformStruct(const TransformStruct* other) : TransformStruct() {
  if (other != nullptr) *this = *other;
}

TransformStruct& TransformStruct::operator=(const TransformStruct& other) {
  m_type = other.m_type;
  for (int k = 0; k < NumConstants; ++k) m_constants[k] = other.m_constants[k];
  return *this;
}

TransformStruct::~TransformStruct() = default;

float TransformStruct::GetConstant(int index) const {
  if (index < 0 || index >= NumConstants) return NCMisVal<float>;
  return m_constants[index];
}

void TransformStruct::SetConstant(int index, float value) {
  if (index < 0 || index >= NumConstants) return;
  m_constants[index] = value;
}

bool TransformStruct::operator==(const TransformStruct& other) const {
  if (m_type != other.m_type) return false;
  for (int k = 0; k < NumConstants; ++k)
    if (m_constants[k] != other.m_constants[k]) return false;
  return true;
}

// The first difference decides: any Linear sorts before any Log, whatever their constants, and
// constants matter only between equal types.
bool TransformStruct::operator<(const TransformStruct& other) const {
  if (m_type < other.m_type) return true;
  if (other.m_type < m_type) return false;
  for (int k = 0; k < NumConstants; ++k) {
    if (m_constants[k] < other.m_constants[k]) return true;
    if (other.m_constants[k] < m_constants[k]) return false;
  }
  return false;
}

// Logarithms and powers are not checked beforehand. log10 gives minus infinity for zero and NaN
// for a negative number, and pow gives NaN for a negative base with a fractional exponent; the
// range test after the switch turns all of these into a missing value.
NCTransformError::Error TransformStruct::TransformValue(float* value) const {
  if (value == nullptr || IsNCMisVal(*value) || !HasFormula(m_type)) return NCTransformError::NoError;
  const double x = *value;
  const double c1 = m_constants[1];
  const double c2 = m_constants[2];
  const double c3 = m_constants[3];
  double r = 0.0;
  switch (m_type) {
    case TransformE::Linear:
      // A result beyond the float range would land in the table as inf.
      return StoreInRange(value, c1 * x + c2);
    case TransformE::Logit:
      // At x = C2 the quotient has no value. With C1 = 0 and C2 = 10, x = 5 gives log10(5/5) = 0,
      // while x = 12 gives a negative quotient and fails in the range test below.
      if (c2 - x == 0.0) return FailTransform(value);
      r = std::log10((x - c1) / (c2 - x));
      break;
    case TransformE::Log:
    case TransformE::NegLog:
      r = std::log10(c1 * x + c2);
      break;
    case TransformE::Exponential:
      r = std::exp(c1 * x + c2);
      break;
    case TransformE::Power:
      r = std::pow(c1 * x + c2, c3);
      break;
    default:
      return NCTransformError::NoError;
  }
  if (!InFloatRange(r)) return FailTransform(value);
  // The sign may change after the test because the accepted range is symmetric. With C1 = 1 and C2
  // = 0, 100 becomes 2 under Log and -2 under NegLog.
  return Store(value, m_type == TransformE::NegLog ? -r : r);
}

NCTransformError::Error TransformStruct::BackTransformValue(float* value) const {
  if (value == nullptr || IsNCMisVal(*value) || !HasFormula(m_type)) return NCTransformError::NoError;
  const double y = *value;
  const double c1 = m_constants[1];
  const double c2 = m_constants[2];
  const double c3 = m_constants[3];
  switch (m_type) {
    case TransformE::Linear:
      // Without a slope there is no way back; the value stays as it was.
      if (c1 == 0.0) return NCTransformError::CouldNotTransform;
      return StoreInRange(value, (y - c2) / c1);
    case TransformE::Log:
    case TransformE::NegLog: {
      // Undoes the logarithm first, then the line. For Log with C1 = 2 and C2 = 10, y = 2 gives c
      // = 100 and x = (100 - 10) / 2 = 45. A y too large for a double power gives infinity and
      // fails.
      const double c = std::pow(10.0, m_type == TransformE::NegLog ? -y : y);
      if (!FiniteNormalOrZero(c) || c1 == 0.0) return FailTransform(value);
      return StoreInRange(value, (c - c2) / c1);
    }
    case TransformE::Logit: {
      // Solving c = (x - C1) / (C2 - x) for x gives (c*C2 + C1) / (c + 1). With C1 = 0 and C2 =
      // 10, y = 0 gives c = 1 and x = 10 / 2 = 5.
      const double c = std::pow(10.0, y);
      if (!FiniteNormalOrZero(c) || c == -1.0) return FailTransform(value);
      return StoreInRange(value, (c * c2 + c1) / (c + 1.0));
    }
    case TransformE::Exponential: {
      // For y of zero or below, log gives minus infinity or NaN, which the next test rejects. C1 =
      // 0 needs no test of its own here: the division then gives infinity or NaN, and StoreInRange
      // refuses both.
      const float l = static_cast<float>(std::log(y));
      if (!(l == 0.0f || std::fpclassify(l) == FP_NORMAL)) return FailTransform(value);
      return StoreInRange(value, (l - c2) / c1);
    }
    case TransformE::Power: {
      // Takes the C3-th root: with C1 = 1, C2 = 1 and C3 = 2, y = 9 gives c = 3 and x = 2. A
      // negative y with a fractional exponent gives NaN and fails.
      const double c = std::pow(y, 1.0 / c3);
      if (!FiniteNormalOrZero(c) || c1 == 0.0) return FailTransform(value);
      return StoreInRange(value, (c - c2) / c1);
    }
    default:
      return NCTransformError::NoError;
  }
}

// The list is created at the first failure, so a null result means that nothing was reported; a
// null matrix gives null too. The unique_ptr holds the list until release() hands it to the
// caller.
NCTransformErrors* TransformStruct::ProcessColumn(NCDataMatrix<float>* matrix, int column, bool backwards) const {
  if (matrix == nullptr) return nullptr;
  // Columns and rows count from 1. A wrong column number leaves the matrix untouched and yields a
  // single report with row 0.
  if (column < 1 || column > matrix->SizeColumns()) {
    auto errors = std::make_unique<NCTransformErrors>();
    errors->AddError(
        NCTransformError(0, column, NCTransformError::WrongSize, CString(LanguageString::Get(10101))));
    return errors.release();
  }
  std::unique_ptr<NCTransformErrors> errors;
  const unsigned textId = backwards ? 10165 : 10100;
  for (int i = 1; i <= matrix->SizeRows(); ++i) {
    // The value is worked on as a copy and written back whether or not the step succeeded, which
    // is how the missing marker of a failed value reaches the matrix.
    float value = (*matrix)[i][column];
    const NCTransformError::Error code = backwards ? BackTransformValue(&value) : TransformValue(&value);
    if (code != NCTransformError::NoError) {
      if (!errors) errors = std::make_unique<NCTransformErrors>();
      errors->AddError(NCTransformError(i, column, code, CString(LanguageString::Get(textId))));
    }
    (*matrix)(i, column, value);
  }
  return errors.release();
}

NCTransformErrors* TransformStruct::TransformColumn(NCDataMatrix<float>* matrix, int column) const {
  return ProcessColumn(matrix, column, false);
}

NCTransformErrors* TransformStruct::BackTransformColumn(NCDataMatrix<float>* matrix, int column) const {
  return ProcessColumn(matrix, column, true);
}

// Builds the inner line C1*x + C2 first, leaving out a factor of 1 and an offset of 0, then wraps
// it by type. C1 = 2 and C2 = -3 give "2*x - 3". Types without a formula give an empty text.
CString TransformStruct::ToString(bool html) const {
  const double c1 = m_constants[1];
  const double c2 = m_constants[2];
  const double c3 = m_constants[3];
  CString inner;
  if (c1 == 1.0)
    inner = "x";
  else if (c1 == 0.0)
    inner = "0";
  else
    inner.Format("%g*x", c1);
  if (c2 > 0.0)
    inner.AppendFormat(" + %g", c2);
  else if (c2 < 0.0)
    inner.AppendFormat(" - %g", std::fabs(c2));

  CString text;
  switch (m_type) {
    case TransformE::Linear:
      text = inner;
      break;
    case TransformE::Log:
      text.Format(html ? "log<sub>10</sub>(%s)" : "10log(%s)", inner.GetString());
      break;
    case TransformE::NegLog:
      text.Format(html ? "-log<sub>10</sub>(%s)" : "-10log(%s)", inner.GetString());
      break;
    // Numerator and denominator both have their signs turned compared with the formula
    // TransformValue computes, so the quotient is the same.
    case TransformE::Logit:
      if (html)
        text.Format(
            "<table style='display: inline; margin-top: 0pt; margin-bottom: 0pt; text-align: center; "
            "vertical-align: middle;' cellpadding='0' cellspacing='0'><tr><td rowspan='2' "
            "nowrap='nowrap'>log<sub>10</sub></td><td nowrap='nowrap'>%g - x</td></tr><tr><td "
            "style='border-top: 1px solid black;' nowrap='nowrap'>x - %g</td></tr></table>",
            c1, c2);
      else
        text.Format("10log((%g - x)/(x - %g))", c1, c2);
      break;
    case TransformE::Exponential:
      text.Format(html ? "e<sup>%s</sup>" : "e^(%s)", inner.GetString());
      break;
    case TransformE::Power:
      // The trivial exponents 0 and 1 are simplified away. HTML drops the brackets when the base
      // is a bare x, as the superscript then cannot be misread; plain text keeps them.
      if (c3 == 0.0)
        text = "1";
      else if (c3 == 1.0)
        text = inner;
      else if (!html)
        text.Format("(%s)^%g", inner.GetString(), c3);
      else if (c1 == 1.0 && c2 == 0.0)
        text.Format("%s<sup>%g</sup>", inner.GetString(), c3);
      else
        text.Format("(%s)<sup>%g</sup>", inner.GetString(), c3);
      break;
    default:
      break;
  }
  return text;
}

void TransformStruct::Save(ConfigurationSection* section) const {
  if (section == nullptr) return;
  section->WriteInt("TransformType", static_cast<int>(m_type));
  // The settings layer takes arrays from element 1 on.
  float values[NumConstants + 1] = {};
  for (int k = 0; k < NumConstants; ++k) values[k + 1] = m_constants[k];
  section->WriteFloatVector("Constants", values, NumConstants);
}

// The buffer starts out with the current constants, so whatever the settings do not supply is
// copied back unchanged. The type is taken over only when its key was read.
void TransformStruct::Load(ConfigurationSection* section) {
  if (section == nullptr) return;
  int type = 0;
  if (section->ReadInt("TransformType", type)) m_type = static_cast<TransformE::Transform>(type);
  float values[NumConstants + 1] = {};
  for (int k = 0; k < NumConstants; ++k) values[k + 1] = m_constants[k];
  section->ReadFloatVector("Constants", values, NumConstants);
  for (int k = 0; k < NumConstants; ++k) m_constants[k] = values[k + 1];
}

// Reads into locals and assigns only after both reads succeeded, so a truncated record cannot
// leave a new type with old constants.
std::istream& TransformStruct::OldRead(std::istream& s) {
  std::int32_t type = 0;
  float constants[3];
  if (ReadFourBytes(&type, 1, s) && ReadFourBytes(constants, 3, s)) {
    m_type = static_cast<TransformE::Transform>(type);
    for (int k = 0; k < 3; ++k) m_constants[k + 1] = constants[k];
  }
  return s;
}

// ---------------------------------------------------------------------------
// Stream

bool TransformStruct::UStreamableStartWrite(std::ostream& s) {
  // A second call in the same pass reports success without writing again, until UStreamableReset
  // clears the flag. The order is header, base part, own part, and the reader must follow it.
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Write(s) && UStreamableWriteBases(s) && UStreamableWrite(s);
}

bool TransformStruct::UStreamableStartRead(std::istream& s) {
  if (m_started) return true;
  m_started = true;
  // The base part is read inside UStreamableRead, not here as on the writing side; calling it here
  // as well would break the order.
  return MyStreamableData.Check(s) && UStreamableRead(s);
}

void TransformStruct::UStreamableReset() {
  m_started = false;
  UStreamBase::UStreamableReset();
}

bool TransformStruct::UStreamableWriteBases(std::ostream& s) { return UStreamBase::UStreamableStartWrite(s); }

bool TransformStruct::UStreamableReadBases(std::istream& s) { return UStreamBase::UStreamableStartRead(s); }

bool TransformStruct::UStreamableWrite(std::ostream& s) {
  OutputStreamDirectory dir(s, 2);
  // The record holds the type in 16 bits, which is ample for the codes 0 to 7.
  const std::int16_t type = static_cast<std::int16_t>(m_type);
  WriteTwoBytes(&type, 1, dir.GetOutput(kTypeEntry));
  WriteFourBytes(m_constants, NumConstants, dir.GetOutput(kConstantsEntry));
  dir.Close();
  return s.good();
}

bool TransformStruct::UStreamableRead(std::istream& s) {
  if (!UStreamableReadBases(s)) return false;
  // Any other version is refused before the directory is opened, so a change to the entries needs
  // this test changed along with the writer.
  if (GetUStreamVersionNumber() != 1) return false;
  InputStreamDirectory dir(s);
  if (!s.good()) return false;
  std::int16_t type = 0;
  float constants[NumConstants];
  std::istream* in = dir.GetInput(kTypeEntry);
  if (in == nullptr || !ReadTwoBytes(&type, 1, *in)) return false;
  in = dir.GetInput(kConstantsEntry);
  if (in == nullptr || !ReadFourBytes(constants, NumConstants, *in)) return false;
  dir.Close();
  if (!s.good()) return false;
  // Members change only from here on, after both entries were read and the stream is still good; a
  // failure above leaves type and constants as they were.
  m_type = static_cast<TransformE::Transform>(type);
  for (int k = 0; k < NumConstants; ++k) m_constants[k] = constants[k];
  return true;
}
