/*
 * Brings batches of different lengths onto one common maturity axis. Init samples that axis from
 * the sorted maturities of all batches together and notes whether maturity rises or falls; Align
 * then interpolates a batch's values at each axis point, giving every batch the same number of
 * rows. The matrix and vector forms of Align all end in the one that takes plain arrays. Init, or
 * a successful read from a stream, has to come first: without an axis the results have no rows.
 * The aligner owns the axis and replaces it on each Init or read.
 */
#include "dataset/batch/BatchAlignment.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <vector>

#include "dataset/batch/BatchUtilities.h"
#include "dataset/descriptors/DirectoryEntries.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "platform/classlib/CString.h"
#include "platform/ncutil/NCError.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/streamsource/OvStreamError.h"

OV_DEFINE_USTREAMABLE_DATA(BatchAligner, 2, "Aligner")

namespace {

// Relative comparison at single-precision resolution of the larger
// magnitude; the missing value is compared exactly.
bool ApproxEqual(float x, float y) {
  if (IsNCMisVal(x) || IsNCMisVal(y)) return x == y;
  const double dx = x;
  const double dy = y;
  const double m = std::fabs(dx) > std::fabs(dy) ? dx : dy;
  int e = 0;
  std::frexp(m, &e);
  // frexp places the magnitude between 2^(e-1) and 2^e, so the tolerance is two float steps there:
  // for 100, e is 7 and delta is 2^-16, about 0.000015.
  const double delta = std::ldexp(1.0, e - 23);
  const double diff = dx - dy;
  return !(diff > delta) && !(diff < -delta);
}

// Beginnings that the size estimate, the medians and Init can rely on: at
// least one batch, every position inside the maturity vector, strictly
// ascending. Stored settings feed these, so nothing is taken on trust.
bool BeginningsUsable(const NCDataVector<float>* maturity, const NCIntegralVector<int, -99>* beginnings) {
  if (maturity == nullptr || beginnings == nullptr) return false;
  const int n = maturity->Size();
  const int b = beginnings->Size();
  if (b < 1 || n < 1) return false;
  // Positions count from 1, so starting from 0 refuses a first position below 1. For n = 10, the
  // beginnings 1, 4, 8 pass, while 1, 4, 4 and 1, 11 fail.
  int previous = 0;
  for (int i = 1; i <= b; ++i) {
    const int p = (*beginnings)[i];
    if (p <= previous || p > n) return false;
    previous = p;
  }
  return true;
}

float Interpolate(float x, float x0, float y0, float x1, float y1, bool hold) {
  if (IsNCMisVal(y0) || IsNCMisVal(y1) || IsNCMisVal(x0) || IsNCMisVal(x1)) {
    // With a coordinate missing no line can be drawn. A value is given only where x sits on one of
    // the points, and that value may itself be missing.
    if (ApproxEqual(x, x0)) return y0;
    if (ApproxEqual(x, x1)) return y1;
    return NCMisVal<float>;
  }
  // Rows may repeat a maturity; this keeps the slope from dividing by zero.
  if (ApproxEqual(x1, x0)) return y0;
  // With hold set, an x outside both points takes the nearer point's value instead of following
  // the line further. For (8, 1) and (10, 3), x = 12 gives 3, where the line would give 5.
  // Comparing x0 with x1 serves rising and falling maturities alike.
  if (hold) {
    if (x0 < x && x1 < x) return x0 > x1 ? y0 : y1;
    if (x0 > x && x1 > x) return x0 < x1 ? y0 : y1;
  }
  const double slope = (static_cast<double>(y1) - y0) / (static_cast<double>(x1) - x0);
  return NCFiniteOrMisVal<float>(y0 + slope * (static_cast<double>(x) - x0));
}

}  // namespace

BatchAligner::BatchAligner() = default;

BatchAligner::~BatchAligner() { delete m_timeMaturity; }

int BatchAligner::EstimateTimeMaturityVectorSize(const NCDataVector<float>* maturity,
                                                 const NCIntegralVector<int, -99>* batchBeginnings,
                                                 bool* ascending) {
  // The ascending flag is not written on this path, so Init then keeps the direction it had.
  if (!BeginningsUsable(maturity, batchBeginnings)) return 0;
  const int n = maturity->Size();
  const int b = batchBeginnings->Size();
  NCIntegralVector<int, -99> lengths(b, 0);
  for (int i = 1; i < b; ++i) lengths(i) = (*batchBeginnings)[i + 1] - (*batchBeginnings)[i];
  // The last batch has no next beginning and runs to the end of the vector. Beginnings 1, 3, 5
  // over 15 rows give lengths 2, 2 and 11.
  lengths(b) = n - (*batchBeginnings)[b] + 1;
  if (ascending != nullptr) *ascending = BatchUtilities::IsAscending(maturity, &lengths);
  std::vector<int> sorted(lengths.begin(), lengths.end());
  std::sort(sorted.begin(), sorted.end());
  // For an even count this is the lower median, the second of four. Lengths 2, 2 and 11 have
  // median 2 and average 5, and the smaller is returned, so one long batch does not stretch the
  // axis.
  const int median = sorted[static_cast<std::size_t>((b + 1) / 2 - 1)];
  const int average = n / b;
  return std::min(median, average);
}

float BatchAligner::GetMedianStartPoint(const NCDataVector<float>* maturity,
                                        const NCIntegralVector<int, -99>* batchBeginnings) {
  if (!BeginningsUsable(maturity, batchBeginnings)) return NCMisVal<float>;
  const int b = batchBeginnings->Size();
  NCDataVector<float> starts(b);
  for (int i = 1; i <= b; ++i) starts(i, (*maturity)[(*batchBeginnings)[i]]);
  return NCFiniteOrMisVal<float>(starts.GetMedian());
}

float BatchAligner::GetMedianEndPoint(const NCDataVector<float>* maturity,
                                      const NCIntegralVector<int, -99>* batchBeginnings) {
  if (!BeginningsUsable(maturity, batchBeginnings)) return NCMisVal<float>;
  const int b = batchBeginnings->Size();
  NCDataVector<float> ends(b);
  // A batch ends one row before the next begins: beginnings 1, 4, 9 over 12 rows have their ends
  // at rows 3, 8 and 12.
  for (int i = 1; i < b; ++i) ends(i, (*maturity)[(*batchBeginnings)[i + 1] - 1]);
  ends(b, (*maturity)[maturity->Size()]);
  return NCFiniteOrMisVal<float>(ends.GetMedian());
}

void BatchAligner::Init(const NCDataVector<float>* maturity, const NCIntegralVector<int, -99>* batchBeginnings,
                        bool useMedianEnds) {
  const int s = EstimateTimeMaturityVectorSize(maturity, batchBeginnings, &m_ascending);
  delete m_timeMaturity;
  // Stays null until the new axis is complete, so an exception on the way cannot leave a dangling
  // pointer.
  m_timeMaturity = nullptr;
  if (s < 1) {
    // Nothing to spread points over: an empty axis aligns every batch to
    // nothing rather than dividing by a zero length.
    m_timeMaturity = new NCDataVector<float>();
    m_startValue = m_endValue = NCMisVal<float>;
    return;
  }
  const int n = maturity->Size();
  // The axis takes s evenly spaced ranks of the sorted maturities, starting half a stride in. For
  // n = 10 and s = 4 the offset is 1 and the step 2.5, so positions 1, 3.5, 6 and 8.5 give the
  // 0-based ranks 1, 3, 6 and 8.
  const int stride = n / s;
  const float offset = static_cast<float>(stride / 2);
  const float step = static_cast<float>(static_cast<double>(n) / s);

  auto axis = std::make_unique<NCDataVector<float>>(s);
  std::vector<float> sorted(maturity->begin(), maturity->end());
  if (m_ascending)
    std::sort(sorted.begin(), sorted.end());
  else
    std::sort(sorted.begin(), sorted.end(), std::greater<float>());

  float lo = NCMisVal<float>, hi = NCMisVal<float>;
  maturity->GetMinMax(lo, hi);
  m_startValue = m_ascending ? lo : hi;
  m_endValue = m_ascending ? hi : lo;

  int d = 1;
  float previous = NCMisVal<float>;
  for (int k = 0; k < s; ++k) {
    const double position = static_cast<double>(offset) + static_cast<double>(k) * static_cast<double>(step);
    const long long idx = static_cast<long long>(std::trunc(position));
    if (idx > n - 1) break;
    const float v = sorted[static_cast<std::size_t>(idx)];
    // A missing maturity never becomes a point of the axis, whichever end
    // of the sorted list the missing values gather at.
    if (v != previous && !IsNCMisVal(v)) axis->operator()(d++, v);
    previous = v;
  }
  // Skipped repeats and missing values leave the tail unused: samples 1, 1, 2, 3 with s = 4 fill
  // three places, and one is removed from position 4.
  if (d - 1 < s) axis->RemoveValues(d, s - (d - 1));
  if (useMedianEnds && axis->Size() > 0) {
    axis->operator()(1, GetMedianStartPoint(maturity, batchBeginnings));
    axis->operator()(axis->Size(), GetMedianEndPoint(maturity, batchBeginnings));
  }
  m_timeMaturity = axis.release();
}

void BatchAligner::Align(const float* values, const float* maturity, int n, NCDataVector<float>& out) const {
  const int length = m_timeMaturity != nullptr ? m_timeMaturity->Size() : 0;
  if (out.Size() != length) out.SetSize(length);
  if (length == 0 || n <= 0 || values == nullptr || maturity == nullptr) {
    out.SetAllValues(NCMisVal<float>);
    return;
  }
  std::vector<float> keptValues, keptMaturity;
  // Copies are made only if some maturity is missing; otherwise the pointers stay on the caller's
  // arrays. Rows that lack only their value are kept, as the loop below steps over them.
  if (std::any_of(maturity, maturity + n, [](float m) { return IsNCMisVal(m); })) {
    keptValues.reserve(static_cast<std::size_t>(n));
    keptMaturity.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      if (IsNCMisVal(maturity[i])) continue;
      keptValues.push_back(values[i]);
      keptMaturity.push_back(maturity[i]);
    }
    values = keptValues.data();
    maturity = keptMaturity.data();
    n = static_cast<int>(keptValues.size());
  }
  if (n < 2) {
    out.SetAllValues(NCMisVal<float>);
    return;
  }
  // The direction is the aligner's, not this batch's own, and the bisection below depends on it.
  // Equal neighbours are allowed.
  for (int i = 1; i < n; ++i) {
    const bool ordered = m_ascending ? maturity[i] >= maturity[i - 1] : maturity[i] <= maturity[i - 1];
    if (!ordered) throw NCError(CString("Data can not be aligned since the maturity isn't monotone."));
  }

  for (int i = 1; i <= length; ++i) {
    const float x = (*m_timeMaturity)[i];
    // Finds the first row at or past x in the axis direction. The clamp then keeps j within 1 to n
    // - 1, so that row j - 1 exists even for an x before the first row or after the last.
    const float* found = m_ascending ? std::lower_bound(maturity, maturity + n, x)
                                     : std::lower_bound(maturity, maturity + n, x, std::greater<float>());
    int j = static_cast<int>(found - maturity);
    if (j == n)
      j = n - 1;
    else if (j == 0)
      j = 1;
    bool hold;
    // When x matches the row before it within rounding, that row becomes the upper end and the
    // value comes from the line. j must be at least 2, so that j - 1 is still a row after the step
    // back.
    if (j >= 2 && ApproxEqual(x, maturity[j - 1])) {
      --j;
      hold = false;
    } else {
      hold = !ApproxEqual(x, maturity[j]);
    }
    // Both ends move outwards over missing values. For maturities 0, 1, 2, 3 with values 10, 20,
    // missing, 40 and x = 1.5, k is 1 and j moves from 2 to 3, and the line from (1, 20) to (3,
    // 40) gives 25. If no value is found on a side, that end stays missing.
    int k = j - 1;
    while (k > 0 && IsNCMisVal(values[k])) --k;
    while (j < n - 1 && IsNCMisVal(values[j])) ++j;
    out(i, Interpolate(x, maturity[k], values[k], maturity[j], values[j], hold));
  }
}

NCDataVector<float>* BatchAligner::Align(const NCDataVector<float>& values, const NCDataVector<float>& maturity) const {
  const int length = m_timeMaturity != nullptr ? m_timeMaturity->Size() : 0;
  auto out = std::make_unique<NCDataVector<float>>(length);
  // Only rows that carry both a value and a maturity can be aligned.
  const int n = std::min(values.Size(), maturity.Size());
  Align(values.begin(), maturity.begin(), n, *out);
  return out.release();
}

void BatchAligner::Align(const NCDataMatrix<float>& values, const NCDataVector<float>& maturity,
                         NCDataMatrix<float>& out) const {
  const int length = m_timeMaturity != nullptr ? m_timeMaturity->Size() : 0;
  // Extra columns in out are allowed and left as they are, but the rows must match exactly, since
  // each axis point fills one.
  if (out.SizeRows() != length || out.SizeColumns() < values.SizeColumns())
    throw NCError(CString("The aligned matrix does not have the shape of the time-maturity vector."));
  NCDataVector<float> aligned(length);
  const int rows = std::min(values.SizeRows(), maturity.Size());
  for (int c = 1; c <= values.SizeColumns(); ++c) {
    const NCDataVector<float> column = values.GetColumn(c);
    Align(column.begin(), maturity.begin(), rows, aligned);
    for (int r = 1; r <= length; ++r) out(r, c, aligned[r]);
  }
}

NCDataMatrix<float>* BatchAligner::Align(const NCDataMatrix<float>& values, const NCDataVector<float>& maturity) const {
  const int length = m_timeMaturity != nullptr ? m_timeMaturity->Size() : 0;
  // This shape meets the check in the call below. The caller owns the returned matrix.
  auto out = std::make_unique<NCDataMatrix<float>>(length, values.SizeColumns(), NCMisVal<float>);
  Align(values, maturity, *out);
  return out.release();
}

// ---------------------------------------------------------------------------
// Persistence

bool BatchAligner::UStreamableStartWrite(std::ostream& os) {
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Write(os) && UStreamableWriteBases(os) && UStreamableWrite(os);
}

bool BatchAligner::UStreamableStartRead(std::istream& is) {
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Check(is) && UStreamableRead(is);
}

void BatchAligner::UStreamableReset() {
  m_started = false;
  UStreamBase::UStreamableReset();
}

bool BatchAligner::UStreamableWriteBases(std::ostream& os) { return UStreamBase::UStreamableStartWrite(os); }

bool BatchAligner::UStreamableReadBases(std::istream& is) { return UStreamBase::UStreamableStartRead(is); }

bool BatchAligner::UStreamableWrite(std::ostream& os) {
  OutputStreamDirectory dir(os, 4);
  // Without an axis, nothing is written to entry 0, and the other entries keep their numbers.
  if (m_timeMaturity != nullptr) dir.GetOutput(0) << *m_timeMaturity;
  WriteFourBytes(&m_startValue, 1, dir.GetOutput(1));
  WriteFourBytes(&m_endValue, 1, dir.GetOutput(2));
  const std::uint8_t ascending = m_ascending ? 1 : 0;
  WriteBytes(&ascending, 1, dir.GetOutput(3));
  dir.Close();
  return os.good();
}

bool BatchAligner::UStreamableRead(std::istream& is) {
  if (!UStreamableReadBases(is)) return false;
  // A failed read must not leave the previous axis looking current.
  delete m_timeMaturity;
  m_timeMaturity = nullptr;
  const short version = GetUStreamVersionNumber();
  bool ok = false;
  if (version == 2)
    ok = ReadStreamDirectory(is);
  else if (version == 1)
    ok = ReadSequential(is);
  if (!ok) {
    // An axis read before the failure belongs to a damaged record.
    delete m_timeMaturity;
    m_timeMaturity = nullptr;
  }
  return ok;
}

bool BatchAligner::ReadStreamDirectory(std::istream& is) {
  try {
    InputStreamDirectory dir(is);
    if (dir.GetInput(0) != nullptr) {
      auto axis = std::make_unique<NCDataVector<float>>();
      // Handed over before the other entries are read; if one of those fails, UStreamableRead
      // deletes the axis again.
      if (ReadDirEntryObject(*axis, dir, 0, false)) m_timeMaturity = axis.release();
    }
    float start = NCMisVal<float>, end = NCMisVal<float>;
    std::uint8_t ascending = 1;
    ReadDirEntryFloat(start, dir, 1, true);
    ReadDirEntryFloat(end, dir, 2, true);
    ReadDirEntryByte(ascending, dir, 3, true);
    m_startValue = start;
    m_endValue = end;
    m_ascending = ascending != 0;
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return is.good();
}

bool BatchAligner::ReadSequential(std::istream& is) {
  std::uint8_t hasAxis = 0;
  if (!ReadBytes(&hasAxis, 1, is)) return false;
  if (hasAxis != 0) {
    auto axis = std::make_unique<NCDataVector<float>>();
    is >> *axis;
    if (!is.good()) return false;
    m_timeMaturity = axis.release();
  }
  // Version 1 has four bytes here that go into no member. They must still be read, or the start,
  // end and direction would be taken from the wrong place.
  std::uint32_t ignored = 0;
  float start = NCMisVal<float>, end = NCMisVal<float>;
  std::uint8_t ascending = 1;
  if (!ReadFourBytes(&ignored, 1, is) || !ReadFourBytes(&start, 1, is) || !ReadFourBytes(&end, 1, is) ||
      !ReadBytes(&ascending, 1, is))
    return false;
  m_startValue = start;
  m_endValue = end;
  m_ascending = ascending != 0;
  return is.good();
}
