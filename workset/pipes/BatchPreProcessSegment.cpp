/*
 * Rewrites the first column of a block, the maturity, batch by batch. Forward finds where the
 * batches begin, marks non-finite values as missing, then smooths the column or forces it to keep
 * moving in one direction, and after that shifts and normalizes it if the treatment's flags ask
 * for it. Missing values are skipped throughout. The treatment takes its range from the first data
 * it sees and keeps it, so later calls are scaled by that same range.
 */
#include "workset/pipes/BatchPreProcessSegment.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/project/NCProjectBase.h"
#include "dataset/smoothing/Smooth.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCStringVector.h"
#include "workset/pipes/BlockData.h"
#include "workset/spec/WorksetStreamSupport.h"

OV_DEFINE_USTREAMABLE_DATA(BatchPreProcessSegment, 1, "BPPS")

namespace {

// Compared with == and != below, which works because -99 is exact as a float and is assigned, not
// computed.
constexpr float kMissingY = -99.0f;

// Equal within one float rounding step at the larger magnitude.
bool NearlyEqualFloats(float a, float b) {
  // The tolerance grows with the larger value: for 1.0 the exponent is 1 and the limit about
  // 2.4e-7, for 100 it is 7 and the limit about 1.5e-5. Compared with 0, only 0 itself passes.
  int exponent = 0;
  std::frexp(std::max(std::fabs(a), std::fabs(b)), &exponent);
  return std::fabs(a - b) <= 1.1920928955078125e-7 * std::ldexp(1.0, exponent);
}

// The identifiers of the block rows: the given ones, else those of the
// row subset's dataset rows in the project's first dataset.
NCIntegralVector<unsigned long, 0> RowIdentifiers(const NCProjectBase& project,
                                                  const NCIntegralVector<unsigned long, 0>* given,
                                                  const NCIntegralVector<int, -99>* subset) {
  if (given != nullptr) return *given;
  NCIntegralVector<unsigned long, 0> ids;
  if (subset == nullptr) return ids;
  const NCDataSet* dataSet = project.GetDataSet(1);
  if (dataSet == nullptr) return ids;
  const NCIntegralVector<unsigned long, 0>* all = dataSet->GetObsIDs();
  for (int k = 1; k <= subset->Size(); ++k) {
    const int row = (*subset)[k];
    // A row outside the dataset yields identifier 0 instead of being left out, so the result keeps
    // one identifier per subset row and Forward's size check still holds.
    ids.push_back(all != nullptr && row >= 1 && row <= all->Size() ? (*all)[row] : 0ul);
  }
  // Gives back the use of the dataset only after its identifiers have been copied, since the list
  // belongs to it.
  dataSet->DecrementUseCount();
  return ids;
}

}  // namespace

BatchPreProcessSegment::BatchPreProcessSegment() = default;

// Without a row subset, Forward depends on the identifiers its caller passes; if there are none,
// it treats the block as a single batch.
BatchPreProcessSegment::BatchPreProcessSegment(const NCProjectBase* project,
                                               const NCIntegralVector<int, -99>* rowSubset, int treatment)
    : PipeSegment(project), m_treatment(treatment) {
  if (rowSubset != nullptr) {
    m_rowSubset = std::make_unique<NCIntegralVector<int, -99>>(*rowSubset);
    m_rowSubset->ForceUnlink();
  }
}

BatchPreProcessSegment::BatchPreProcessSegment(const BatchPreProcessSegment& other)
    : UStreamBase(), PipeSegment(other), m_treatment(other.m_treatment) {
  if (other.m_rowSubset) m_rowSubset = std::make_unique<NCIntegralVector<int, -99>>(*other.m_rowSubset);
}

BatchPreProcessSegment& BatchPreProcessSegment::operator=(const BatchPreProcessSegment& other) {
  if (this != &other) {
    PipeSegment::operator=(other);
    m_rowSubset.reset(other.m_rowSubset ? new NCIntegralVector<int, -99>(*other.m_rowSubset) : nullptr);
    m_treatment = other.m_treatment;
  }
  return *this;
}

BatchPreProcessSegment::~BatchPreProcessSegment() = default;

bool BatchPreProcessSegment::Forward(BlockData& data, NCProgress* progress, const NCDataMatrix<float>*,
                                     const ColumnTerms*, const NCIntegralVector<unsigned long, 0>* observationIDs,
                                     const NCStringVector* names) const {
  return Forward(data.values, progress, observationIDs, names);
}

// Works on a copy of the column and writes it back at the end, so the steps build on each other in
// a fixed order. Without a project, rows or columns it succeeds and changes nothing.
bool BatchPreProcessSegment::Forward(NCDataMatrix<float>& values, NCProgress*,
                                     const NCIntegralVector<unsigned long, 0>* observationIDs,
                                     const NCStringVector* names) const {
  Clear();
  if (m_project == nullptr || values.SizeColumns() < 1 || values.SizeRows() < 1) return true;
  const int rows = values.SizeRows();
  const NCIntegralVector<unsigned long, 0> ids = RowIdentifiers(*m_project, observationIDs, m_rowSubset.get());

  // The first row of every batch (or phase of a batch) segment.
  NCIntegralVector<int, -99> starts;
  const BatchImportSettings* settings = m_project->GetBatchImportSettings();
  // Batch beginnings are row positions, so they are looked up only when there is exactly one
  // identifier per row.
  if (settings != nullptr && ids.Size() == rows) {
    std::unique_ptr<NCIntegralVector<int, -99>> found(settings->GetPhaseBeginnings(m_project->GetObservations(), &ids));
    if (found) starts = *found;
  }
  // Beginnings outside the rows or out of order name no segment.
  NCIntegralVector<int, -99> segmentStarts;
  // With 10 rows, beginnings of 4, 4, 12, 7 keep 4 and 7. Adding 1 in front gives the segments 1
  // to 3, 4 to 6 and 7 to 10, so the rows are covered without gaps or overlap.
  for (int k = 1; k <= starts.Size(); ++k)
    if (starts[k] >= 1 && starts[k] <= rows &&
        (segmentStarts.Size() == 0 || starts[k] > segmentStarts[segmentStarts.Size()]))
      segmentStarts.push_back(starts[k]);
  if (segmentStarts.Size() == 0 || segmentStarts[1] != 1) segmentStarts.InsertValues(1, 1, 1);
  const int n = segmentStarts.Size();
  auto first = [&](int s) { return segmentStarts[s]; };
  auto last = [&](int s) { return s < n ? segmentStarts[s + 1] - 1 : rows; };

  // A maturity that is no finite number is missing in its own row; kept,
  // it would carry into every later row of its batch.
  NCDataVector<float> column = values.GetColumn(1);
  for (int r = 1; r <= column.Size(); ++r)
    if (!std::isfinite(column[r])) column(r, kMissingY);
  // Remembered before initializing, because the shift step must know whether the range came from
  // this block or from an earlier one.
  const bool initializedOnEntry = m_treatment.IsInitialized();
  if (!initializedOnEntry) m_treatment.Initialize(column, segmentStarts);
  const float startMaturity = m_treatment.GetStartMaturity(), stopMaturity = m_treatment.GetStopMaturity();
  // Equal start and stop maturities count as decreasing.
  const int direction = stopMaturity > startMaturity ? 1 : -1;
  const int treatment = m_treatment.GetTreatment();

  // One element more than there are rows, so that the 1-based row numbers index it directly;
  // element 0 is unused.
  std::vector<float> m(rows + 1);
  for (int r = 1; r <= rows; ++r) m[r] = column[r];

  if (treatment & BatchYVarTreatment::Smoothed) {
    const NCDataMatrix<float> hat = Smooth::GetHatMatrix(m_treatment.GetAverageLength());
    const NCDataVector<float> smoothed = Smooth::SmoothVector(&column, &segmentStarts, startMaturity, stopMaturity, &hat);
    for (int r = 1; r <= rows && r <= smoothed.Size(); ++r) m[r] = smoothed[r];
  } else {
    // Makes the values from the first to the last present one move in the maturity's direction.
    // With an increasing maturity and 0, 1, 0.5, 3, the average step is 3 / 4 = 0.75 and the
    // smallest one allowed a fiftieth of that, 0.015. The 0.5 falls back, so it becomes 1.015, and
    // the 3 stays.
    for (int s = 1; s <= n; ++s) {
      int i = 0, j = 0;
      for (int r = first(s); r < last(s); ++r)
        if (m[r] != kMissingY) {
          i = r;
          break;
        }
      // A batch needs two present values; with fewer there is no step to measure and it is left as
      // it is.
      if (i == 0) continue;
      for (int r = last(s); r > i; --r)
        if (m[r] != kMissingY) {
          j = r;
          break;
        }
      if (j == 0) continue;
      // A batch that runs against the overall direction has a slope of the wrong sign, so the step
      // is taken from the treatment's start and stop maturities instead.
      const bool against = (m[j] > m[i] && direction == -1) || (m[j] < m[i] && direction == 1);
      const double q = against ? (static_cast<double>(stopMaturity) - startMaturity) / (j - i + 1)
                               : (static_cast<double>(m[j]) - m[i]) / (j - i + 1);
      const double d = q / 50.0;
      const double t = d * direction;
      double lastValue = m[i];
      for (int r = i; r < j; ++r) {
        // The last present value is carried over missing rows, so the value after a gap is
        // compared with the one before it. A corrected value becomes the reference for the next
        // row.
        if (m[r] != kMissingY) lastValue = m[r];
        if (m[r + 1] != kMissingY && (m[r + 1] - lastValue) * direction < t)
          m[r + 1] = NCComputedValue<float>(lastValue + d);
      }
    }
  }

  if (treatment & BatchYVarTreatment::Shifted) {
    for (int s = 1; s <= n; ++s) {
      // A batch whose first value is missing starts at its first present value.
      float w = kMissingY;
      for (int r = first(s); r <= last(s); ++r)
        if (m[r] != kMissingY) {
          w = m[r];
          break;
        }
      if (w == kMissingY || NearlyEqualFloats(w, 0.0f)) continue;
      // A batch of 5, 7, missing, 9 becomes 0, 2, missing, 4.
      for (int r = first(s); r <= last(s); ++r)
        if (m[r] != kMissingY) m[r] = NCComputedValue<float>(static_cast<double>(m[r]) - w);
    }
    // Shifting has moved the values, so a range taken from this block must be taken again before
    // normalizing. A range that was there on entry is kept. The direction found above does not
    // change.
    if ((treatment & BatchYVarTreatment::Normalized) && !initializedOnEntry) {
      NCDataVector<float> shifted(rows, 0.0f);
      for (int r = 1; r <= rows; ++r) shifted(r, m[r]);
      m_treatment.Initialize(shifted, segmentStarts);
    }
  }

  if (treatment & BatchYVarTreatment::Normalized) {
    const NCObservations* observations = m_project->GetObservations();
    const int batchColumn = observations != nullptr ? observations->GetBatchID() : 0;
    for (int s = 1; s <= n; ++s) {
      // A batch whose identifier is in the given names is not normalized, though it has already
      // been smoothed and shifted like the others.
      if (names != nullptr && observations != nullptr && first(s) <= ids.Size()) {
        const ObservationInfo* info = (*observations)[ids[first(s)]];
        if (info != nullptr && names->FindString(info->GetUserID(batchColumn), false, 1) > 0) continue;
      }
      float lo = std::numeric_limits<float>::max(), hi = -std::numeric_limits<float>::max();
      bool any = false;
      for (int r = first(s); r <= last(s); ++r)
        if (m[r] != kMissingY) {
          lo = std::min(lo, m[r]);
          hi = std::max(hi, m[r]);
          any = true;
        }
      if (!any) continue;
      // For a decreasing maturity the highest value is the start, so the swap makes it land on the
      // offset. With offset 0 and scale 100, 6, 4, 2 becomes 0, 50, 100, just as 2, 4, 6 does when
      // increasing.
      if (direction == -1) std::swap(lo, hi);
      // A batch with practically one value would divide by zero or nearly so; a factor of 1 puts
      // it at the offset instead.
      const double f = NearlyEqualFloats(lo, hi) ? 1.0 : 1.0 / (static_cast<double>(hi) - lo);
      for (int r = first(s); r <= last(s); ++r)
        if (m[r] != kMissingY)
          m[r] = NCComputedValue<float>(m_treatment.GetNormalizeOffset() +
                                        (static_cast<double>(m[r]) - lo) * m_treatment.GetNormalizeScale() * f);
    }
  }

  // Only the first column is replaced. Values that were not finite come back as the missing value
  // even when no treatment is set.
  for (int r = 1; r <= rows; ++r) values(r, 1, m[r]);
  return true;
}

OZ_WORKSET_STREAM_PROTOCOL(BatchPreProcessSegment, m_started)

bool BatchPreProcessSegment::UStreamableWrite(std::ostream& s) {
  // Only the treatment is written, including whatever range it has taken from data; the row subset
  // is not part of the record.
  OutputStreamDirectory dir(s, 1);
  dir.GetOutput(0) << m_treatment;
  dir.Close();
  return s.good();
}

// The base parts come first in the stream, and only version 1 is accepted. A damaged directory is
// reported as false, not as an exception.
bool BatchPreProcessSegment::UStreamableRead(std::istream& s) {
  if (!UStreamableReadBases(s)) return false;
  if (GetUStreamVersionNumber() != 1) return false;
  PipeSegment::Clear();
  try {
    InputStreamDirectory dir(s);
    if (!s.good()) return false;
    ReadFromStreamDir(static_cast<UStreamBase&>(m_treatment), dir, 0, true);
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return s.good();
}
