#include "numeric/scaling/NCScale.h"

#include <cmath>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>

#include "numeric/containers/BoundedRead.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/ReadFromStreamDir.h"
#include "platform/win/Resources.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/streamsource/OvStreamError.h"
#include "utilities/strings/LanguageString.h"

namespace {

const OvStringResource kScaleStrings[] = {
    {10066, "None"},
    {10067, "Center"},
    {10068, "Pareto"},
    {10069, "Unit Variance"},
    {10070, "Could not scale matrix. The matrix has the wrong number of columns."},
    {10071, "Could not scale matrix. Too few non missing values."},
    {10072, "Could not scale matrix. Too little variance."},
    {10073, "Could not scale matrix. Too little variance."},
    {10074, "Could not scale matrix. The values are too large."},
};
const OvStringResourceRegistrar kRegisterScaleStrings(kScaleStrings, sizeof kScaleStrings / sizeof kScaleStrings[0]);

constexpr unsigned kScaleIds[] = {OvLanguageStringVector::NullEntry, 10066, 10067, 10068, 10069};
constexpr int kNumScaleCodes = 5;

constexpr unsigned short kCentreEntry = 0;
constexpr unsigned short kWeightEntry = 1;
constexpr unsigned short kCodeEntry = 2;

// A scaled value that happens to equal the missing marker would turn into a
// missing cell; it is kept as the nearest float below the marker instead.
float KeepAsValue(double x) { return NCComputedValue<float>(x); }

void SubtractCentres(NCDataMatrix<float>& matrix, const NCDataVector<float>& centres) {
  for (int j = 1; j <= matrix.SizeColumns(); ++j) {
    const float centre = centres[j];
    if (IsNCMisVal(centre)) continue;
    matrix.SubtractFromColumn(j, centre);
  }
}

void MultiplyWeights(NCDataMatrix<float>& matrix, const NCDataVector<float>& weights) {
  for (int j = 1; j <= matrix.SizeColumns(); ++j) {
    const float weight = weights[j];
    if (IsNCMisVal(weight) || matrix.GetColumnMisVal(j) == matrix.SizeRows()) continue;
    for (int i = 1; i <= matrix.SizeRows(); ++i) {
      const float cell = matrix[i][j];
      if (IsNCMisVal(cell)) continue;
      matrix(i, j, KeepAsValue(static_cast<double>(cell) * weight));
    }
  }
}

NCScaleError MakeError(int column, NCScaleError::Error code, unsigned textId) {
  return NCScaleError(column, code, CString(LanguageString::Get(textId)));
}

}  // namespace

// ---------------------------------------------------------------------------
// NCScaleError

NCScaleError::NCScaleError() = default;

NCScaleError::NCScaleError(int column, Error code, const CString& message)
    : NCError(message), m_column(column), m_code(code) {}

NCScaleError::NCScaleError(const NCScaleError& other) = default;

NCScaleError& NCScaleError::operator=(const NCScaleError& other) {
  NCError::operator=(other);
  m_column = other.m_column;
  m_code = other.m_code;
  return *this;
}

NCScaleError::~NCScaleError() = default;

NCScaleError* NCScaleError::Clone() const { return new NCScaleError(*this); }

// ---------------------------------------------------------------------------
// NCScale

OV_DEFINE_USTREAMABLE_DATA(NCScale, 2, "NCS")

const OvLanguageStringVector NCScale::szScaleStrings(OvLanguageStringVector::NullEntry, 10066u, 10067u, 10068u,
                                                     10069u, 0u);

NCScale::NCScale()
    : m_centres(std::make_unique<NCDataVector<float>>()),
      m_weights(std::make_unique<NCDataVector<float>>()),
      m_codes(1, ScaleUndefined) {}

NCScale::NCScale(int n) : NCScale() {
  if (n < 0) n = 0;
  m_n = n;
  m_centres = std::make_unique<NCDataVector<float>>(n);
  m_weights = std::make_unique<NCDataVector<float>>(n);
  m_codes.assign(static_cast<std::size_t>(n) + 1, ScaleNone);
  m_codes[0] = ScaleUndefined;
}

NCScale::NCScale(const NCScale& other)
    : UStreamBase(),
      m_centres(std::make_unique<NCDataVector<float>>(*other.m_centres)),
      m_weights(std::make_unique<NCDataVector<float>>(*other.m_weights)),
      m_codes(other.m_codes),
      m_n(other.m_weights->Size()) {
  // The copies must not share storage with the other's vectors: scaling one
  // model must never move the centres of another.
  m_centres->ForceUnlink();
  m_weights->ForceUnlink();
}

NCScale& NCScale::operator=(const NCScale& other) {
  if (this == &other) return *this;
  NCScale copy(other);
  m_centres = std::move(copy.m_centres);
  m_weights = std::move(copy.m_weights);
  m_codes = std::move(copy.m_codes);
  m_n = copy.m_n;
  return *this;
}

NCScale::~NCScale() = default;

void NCScale::SetType(int column, Scaling code) {
  if (column < 1 || column > m_n) return;
  if (m_codes[static_cast<std::size_t>(column)] == code) return;
  (*m_centres)(column, NCMisVal<float>);
  (*m_weights)(column, NCMisVal<float>);
  m_codes[static_cast<std::size_t>(column)] = code;
}

NCScale::Scaling NCScale::GetScaleType(int column) const {
  if (column < 1 || column > m_n) return ScaleUndefined;
  return m_codes[static_cast<std::size_t>(column)];
}

const char* NCScale::GetScaleString(Scaling k) {
  const int index = static_cast<int>(k);
  if (index <= 0 || index >= kNumScaleCodes) return nullptr;
  // Before the language tables are loaded the text comes from the resources
  // directly, so that names work from the start.
  const char* text = szScaleStrings[index];
  return text ? text : LanguageString::Get(kScaleIds[index]);
}

float NCScale::GetCentre(int column) const {
  if (column < 1 || column > m_n) return NCMisVal<float>;
  return (*m_centres)[column];
}

float NCScale::GetWeight(int column) const {
  if (column < 1 || column > m_n) return NCMisVal<float>;
  return (*m_weights)[column];
}

void NCScale::ScaleMatrix(NCDataMatrix<float>* matrix, bool recompute) {
  if (matrix == nullptr) return;
  if (recompute)
    ScaleWithNewModel(matrix);
  else
    ScaleWithCurrentModel(matrix);
}

void NCScale::CheckWidth(const NCDataMatrix<float>& matrix) const {
  if (matrix.SizeColumns() != m_n) throw MakeError(0, NCScaleError::WrongNumberOfColumns, 10070);
}

void NCScale::ScaleWithCurrentModel(NCDataMatrix<float>* matrix) {
  CheckWidth(*matrix);
  SubtractCentres(*matrix, *m_centres);
  MultiplyWeights(*matrix, *m_weights);
}

void NCScale::ScaleWithNewModel(NCDataMatrix<float>* matrix) {
  CheckWidth(*matrix);
  NCDataMatrix<float>& x = *matrix;

  for (int i = 1; i <= m_n; ++i) {
    switch (m_codes[static_cast<std::size_t>(i)]) {
      case ScaleNone:
        (*m_centres)(i, NCMisVal<float>);
        break;
      case ScaleCenter:
      case ScalePareto:
      case ScaleUnitVariance: {
        // An all-missing column has the mean -99 and so stays uncentred. A
        // real mean of exactly -99 would read as "not centred": it is kept
        // as the nearest float below, a centre one float step away.
        const double mean = x.GetColumnMean(i);
        const bool allMissing = x.SizeRows() > 0 && x.GetColumnMisVal(i) == x.SizeRows();
        (*m_centres)(i, allMissing ? NCMisVal<float> : KeepAsValue(mean));
        break;
      }
      default:
        break;
    }
  }

  SubtractCentres(x, *m_centres);

  for (int i = 1; i <= m_n; ++i) {
    const Scaling code = m_codes[static_cast<std::size_t>(i)];
    switch (code) {
      case ScaleNone:
      case ScaleCenter:
        (*m_weights)(i, NCMisVal<float>);
        break;
      case ScalePareto:
      case ScaleUnitVariance: {
        const int m = x.SizeRows() - x.GetColumnMisVal(i);
        if (m < 2) throw MakeError(i, NCScaleError::TooFewValues, 10071);
        const double ss = x.GetColumnSS(i, 0.0);
        if (ss == 0.0) throw MakeError(i, NCScaleError::TooLittleVariance, 10072);
        const double v = ss / (m - 1);
        const double c = code == ScalePareto ? std::sqrt(std::sqrt(v)) : std::sqrt(v);
        const double w = 1.0 / c;
        // A sum of squares beyond the double range leaves no usable weight:
        // the values are too large.
        if (!std::isfinite(ss) || !std::isfinite(c)) throw MakeError(i, NCScaleError::ValuesTooLarge, 10074);
        if (w > 1e35) throw MakeError(i, NCScaleError::TooLittleVariance, 10073);
        if (w < 1e-35) throw MakeError(i, NCScaleError::ValuesTooLarge, 10074);
        (*m_weights)(i, static_cast<float>(w));
        break;
      }
      default:
        break;
    }
  }

  MultiplyWeights(x, *m_weights);
}

// ---------------------------------------------------------------------------
// Stream

bool NCScale::UStreamableStartWrite(std::ostream& s) {
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Write(s) && UStreamableWriteBases(s) && UStreamableWrite(s);
}

bool NCScale::UStreamableStartRead(std::istream& s) {
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Check(s) && UStreamableRead(s);
}

void NCScale::UStreamableReset() {
  m_started = false;
  UStreamBase::UStreamableReset();
}

bool NCScale::UStreamableWriteBases(std::ostream& s) { return UStreamBase::UStreamableStartWrite(s); }

bool NCScale::UStreamableReadBases(std::istream& s) { return UStreamBase::UStreamableStartRead(s); }

bool NCScale::UStreamableWrite(std::ostream& s) {
  OutputStreamDirectory dir(s, 3);
  dir.GetOutput(kCentreEntry) << *m_centres;
  dir.GetOutput(kWeightEntry) << *m_weights;
  std::ostream& codes = dir.GetOutput(kCodeEntry);
  if (m_n > 0) WriteFourBytes(&m_codes[1], m_n, codes);
  dir.Close();
  return s.good();
}

bool NCScale::ReadCodes(const NCDataVector<float>& centres, const NCDataVector<float>& weights,
                        std::istream& codeStream, std::vector<Scaling>& codes) {
  const int n = centres.Size();
  // Every column has a centre, a weight and a code; a record whose vectors
  // disagree cannot say which column is meant.
  if (weights.Size() != n) return false;
  codes.assign(1, ScaleUndefined);
  return ReadBoundedArray<std::int32_t>(codeStream, n, codes,
                                        [](std::int32_t c) { return static_cast<Scaling>(c); });
}

void NCScale::Adopt(std::unique_ptr<NCDataVector<float>> centres, std::unique_ptr<NCDataVector<float>> weights,
                    std::vector<Scaling> codes) {
  m_n = centres->Size();
  m_centres = std::move(centres);
  m_weights = std::move(weights);
  m_codes = std::move(codes);
}

bool NCScale::ReadStreamDirectory(std::istream& s) {
  InputStreamDirectory dir(s);
  if (!s.good()) return false;
  auto centres = std::make_unique<NCDataVector<float>>();
  auto weights = std::make_unique<NCDataVector<float>>();
  std::vector<Scaling> codes;
  try {
    ReadFromStreamDir(static_cast<UStreamBase&>(*centres), dir, kCentreEntry, true);
    ReadFromStreamDir(static_cast<UStreamBase&>(*weights), dir, kWeightEntry, true);
    // Without columns the code entry is empty, and an empty last entry is
    // not kept in the directory.
    std::istringstream noCodes;
    std::istream* in = dir.GetInput(kCodeEntry);
    if (in == nullptr && centres->Size() == 0) in = &noCodes;
    if (in == nullptr || !ReadCodes(*centres, *weights, *in, codes)) return false;
  } catch (const OvStreamError&) {
    return false;
  }
  // The scaling changes only once the whole record was read.
  dir.Close();
  if (!s.good()) return false;
  Adopt(std::move(centres), std::move(weights), std::move(codes));
  return true;
}

bool NCScale::UStreamableRead(std::istream& s) {
  if (!UStreamableReadBases(s)) return false;
  switch (GetUStreamVersionNumber()) {
    case 1: {
      auto centres = std::make_unique<NCDataVector<float>>();
      auto weights = std::make_unique<NCDataVector<float>>();
      s >> *centres;
      if (!s.good()) return false;
      s >> *weights;
      if (!s.good()) return false;
      std::vector<Scaling> codes;
      if (!ReadCodes(*centres, *weights, s, codes) || !s.good()) return false;
      Adopt(std::move(centres), std::move(weights), std::move(codes));
      return true;
    }
    case 2:
      return ReadStreamDirectory(s);
    default:
      return false;
  }
}
