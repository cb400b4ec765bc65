// The transformations of the series-table builder: each takes a built series
// table and returns a new one over the transformed axis (lags, frequencies,
// coefficients, subgroups, bins), one row per transformed series.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCIntegralVector.h"
#include "numeric/containers/NCStringVector.h"
#include "numeric/stats/ControlChart.h"
#include "numeric/stats/FrequencyHistogram.h"
#include "numeric/wavelet/Wavelet.h"
#include "project/seriesselection/CreateProjectData.h"
#include "project/seriesselection/ProjectDataBuilder.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriesselection/TransformationData.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/ProjectVectorHandler.h"

namespace ProjectDataUtilities {

namespace {

typedef NCIntegralVector<int, -99> Positions;

// The format must hold exactly one %s, which takes the row's first name: a row named "t1" becomes
// "EWMA(t1)" with the EWMA format.
CString NameOf(const char* format, const ProjectData* table, int row) {
  CString text;
  text.Format(format, table->GetRowName(row, 1).GetString());
  return text;
}

// The first row that is transformed: the axis row stays as it is.
int FirstRow(bool axis) { return axis ? 2 : 1; }

std::unique_ptr<ProjectData> MakeTable(const NCStringVector& names, const ColumnIDs& columns,
                                       const NCDataMatrix<float>& values, const NCProject* project) {
  return std::make_unique<ProjectData>(RowIDs(names, project, nullptr), columns, values);
}

// Copies the first values of source into row r of the matrix; the rest of
// the row stays missing.
void SetMatrixRow(NCDataMatrix<float>& matrix, int r, const NCDataVector<float>& source) {
  // The copy stops at the shorter of the row and the source, so a transformation that returns too
  // few or too many values cannot run past either. Values that are not finite become missing
  // cells.
  const int n = std::min(matrix.SizeColumns(), source.Size());
  for (int j = 1; j <= n; ++j) matrix(r, j, NCFiniteOrMisVal<float>(source[j]));
}

NCStringVector Strings(const std::vector<CString>& texts) { return NCStringVector(texts); }

// Both ends are included, so -2 to 2 gives five positions. When from is greater than to the result
// is empty.
Positions LagPositions(int from, int to) {
  Positions lags;
  for (int i = from; i <= to; ++i) lags.push_back(i);
  return lags;
}

// Halves the segment until it fits the columns: 256 over 100 columns goes to 128 and then 64. With
// no columns it ends at 0, which the callers reject with their minimum of 16. The table and its
// column identifiers both use this, which keeps their widths equal.
int SegmentSize(int columns, int segment) {
  while (segment > 0 && columns < segment) segment /= 2;
  return segment;
}

double FrequencyStep(const TransformationData& t, int segment) {
  // A sampling frequency of 0 means none was given, and the axis then simply counts 0, 1, 2.
  // Otherwise 100 with a segment of 64 gives steps of 1.5625. The segment must not be 0 here;
  // callers check it first.
  const int f = t.GetSamplingFrequency();
  return f != 0 ? static_cast<double>(f) / segment : 1.0;
}

const char* FrequencyTitle(const TransformationData& t) {
  return t.GetSamplingFrequency() != 0 ? "Frequency (Hz)" : "Frequency";
}

ColumnIDs FrequencyColumns(const TransformationData& t, int segment, const NCProject* project, int model) {
  const double step = FrequencyStep(t, segment);
  std::vector<CString> texts;
  // Runs from 0 up to and including segment / 2, so a segment of 64 gives 33 columns. This must
  // equal the value count in ToPowerSpectrumProjectData.
  for (int j = 0; j <= segment / 2; ++j) {
    CString text;
    text.Format("%g", j * step);
    texts.push_back(text);
  }
  return ColumnIDs(Strings(texts), FrequencyTitle(t), project, ColumnIDs::StringSource, model);
}

int CoefficientCount(int columns, bool padding) {
  // Padding rounds the number of values up to a power of two: 100 columns give 128 coefficients,
  // while 64 stay 64. Without padding there is one coefficient per column.
  if (!padding) return columns;
  int m = 1;
  while (m < columns) m *= 2;
  return m;
}

// The width of the histogram's bins in the units of the values, worked out
// as the histogram itself scales its range; used when there is only one bin
// to step by.
double HistogramBinWidth(const FrequencyHistogram& histogram, const NCDataVector<float>& values) {
  float low = 0.0f, high = 0.0f;
  bool any = false;
  // Missing and non-finite values take no part in the range. The any flag makes the first usable
  // value set both ends, so the starting zeros never count as data.
  for (int i = 1; i <= values.Size(); ++i) {
    const float v = values[i];
    if (IsNCMisVal(v) || !std::isfinite(v)) continue;
    if (!any || v < low) low = v;
    if (!any || v > high) high = v;
    any = true;
  }
  if (!any) return 1.0;
  double scale = 1.0;
  // A range below 1 is scaled up by a power of ten before binning. For values from 0.02 to 0.5 the
  // range is 0.48, its logarithm about -0.32, which rounds up in size to 1, so the scale is 10. A
  // range of 0 must skip this because it has no logarithm.
  if (low < high) {
    const float lr = static_cast<float>(std::log10(static_cast<double>(high) - low));
    if (lr < 0.0f) scale = std::pow(10.0, std::ceil(std::fabs(lr)));
  }
  const double scaledHigh = static_cast<float>(scale * high);
  // Only the low end is rounded down to a whole number: with scale 10, the range 0.02 to 0.5
  // becomes 0 to 5. The width found there is divided by the scale to return to the units of the
  // values.
  const double scaledLow = static_cast<float>(std::floor(scale * low));
  return histogram.binwidth(scaledLow, scaledHigh, values) / scale;
}

// Subtraction of (and division by) reference values; a missing value, a
// missing reference or a missing divisor leaves the cell missing.
float SubtractCell(float value, float reference, const float* divisor) {
  if (IsNCMisVal(value) || IsNCMisVal(reference)) return NCMisVal<float>;
  double result = static_cast<double>(value) - reference;
  if (divisor) {
    if (IsNCMisVal(*divisor)) return NCMisVal<float>;
    // A zero divisor counts as 1, so the cell keeps the plain difference: 7 minus 4 over 0 gives
    // 3, and over 2 gives 1.5. The arithmetic is done in double and narrowed once at the end.
    result /= *divisor == 0.0f ? 1.0 : static_cast<double>(*divisor);
  }
  return NCFiniteOrMisVal<float>(result);
}

bool RelativelyEqual(double a, double b) {
  int exponent = 0;
  // The tolerance grows with the larger of the two numbers. For 100 the exponent is 7, since 100
  // lies below 128, so numbers up to about 1.5e-5 apart count as equal. Two zeros give exponent 0
  // and compare equal.
  std::frexp(std::max(std::fabs(a), std::fabs(b)), &exponent);
  return std::fabs(a - b) <= std::ldexp(1.1920928955078125e-7, exponent);
}

// The straight line through (x1, y1) and (x2, y2) at x; with a missing end
// only the ends themselves are known.
float Interpolate(float x1, float y1, float x2, float y2, float x) {
  if (IsNCMisVal(x1) || IsNCMisVal(y1) || IsNCMisVal(x2) || IsNCMisVal(y2)) {
    if (RelativelyEqual(x, x1)) return y1;
    if (RelativelyEqual(x, x2)) return y2;
    return NCMisVal<float>;
  }
  // Ends that practically coincide would make the slope divide by almost zero, so the first value
  // is taken instead.
  if (RelativelyEqual(x1, x2)) return y1;
  // From (0, 0) to (10, 5) at x = 4 this gives 0 + 5 / 10 * 4 = 2.
  return NCFiniteOrMisVal<float>(y1 + (static_cast<double>(y2) - y1) / (static_cast<double>(x2) - x1) * (x - x1));
}

// The value of a curve of (position, value) pairs at x, walking the
// positions in order from (0, startValue).
float ValueAlong(const std::vector<std::pair<float, float>>& curve, float x, float startValue) {
  if (IsNCMisVal(x)) return NCMisVal<float>;
  // Without any curve each known position gets the start value. The callers choose it to be
  // neutral: 0 for a subtraction and 1 for a division.
  if (curve.empty()) return startValue;
  // The curve must be in ascending order of position, as the walk stops at the first one beyond x.
  // With points (10, 4) and (20, 8) and a start value of 0, x = 5 lies between (0, 0) and (10, 4)
  // and gives 2, and x = 15 gives 6.
  std::pair<float, float> previous(0.0f, startValue);
  for (const auto& [position, value] : curve) {
    if (RelativelyEqual(x, position)) return value;
    // A missing position becomes the previous point as well. Interpolate then sees a missing end,
    // so an x just after the gap stays missing unless it meets a known position.
    if (IsNCMisVal(position) || x > position) {
      previous = {position, value};
      continue;
    }
    return Interpolate(previous.first, previous.second, position, value, x);
  }
  // Past the last position the curve is not extended: its last value is held. In the example above
  // x = 25 gives 8.
  return curve.back().second;
}

}  // namespace

std::unique_ptr<ProjectData> ProjectDataBuilder::CreateAccProjectData(const char* name, const ProjectData* table,
                                                                      double start, double step) {
  // The row takes the column identifiers of the given table, so that it can be joined to that
  // table column by column. Start -3 and step 1 give -3, -2, -1 and so on, each worked out from
  // the start so that no rounding adds up.
  const int n = table->SizeColumns();
  NCDataMatrix<float> values(1, n, NCMisVal<float>);
  for (int j = 1; j <= n; ++j) values(1, j, NCFiniteOrMisVal<float>(start + (j - 1) * step));
  return std::make_unique<ProjectData>(RowIDs(name, table->GetProject()), table->GetColumnIDs(), values);
}

// Takes the whole matrix, so an axis row must be removed before the call or it would count towards
// the energies.
std::unique_ptr<NCDataVector<float>> ProjectDataBuilder::CalculateWCEnergy(const ProjectData* coefficients) {
  return std::make_unique<NCDataVector<float>>(Wavelet::CalcWCEnergy(&coefficients->GetMatrix()));
}

NCStringVector ProjectDataBuilder::CreateWSStrings(int n) {
  std::vector<CString> texts;
  for (int i = 1; i <= n; ++i) {
    CString text;
    text.Format("WC_%d", i);
    texts.push_back(text);
  }
  return Strings(texts);
}

// With the axis flag the result gets its own axis row on top.
std::unique_ptr<ProjectData> ProjectDataBuilder::WithAxisRow(bool axis, const char* name, double start, double step,
                                                             std::unique_ptr<ProjectData> result) {
  // Without the axis flag the result passes through untouched, even when null. With the flag it
  // must not be null, as its columns and project are read to make the axis row.
  if (!axis) return result;
  std::unique_ptr<ProjectData> axisRow = CreateAccProjectData(name, result.get(), start, step);
  axisRow->InterSection(*result);
  // The join keeps the axis row's side, which knows nothing of the columns
  // the result's columns stand for.
  if (result->HasOriginalColumnIDs() && result->GetOriginalColumnGroups() != nullptr)
    axisRow->AddOriginalColumnIDs(result->GetOriginalColumnIDs(), *result->GetOriginalColumnGroups());
  return axisRow;
}

std::unique_ptr<ProjectData> ProjectDataBuilder::ToTransformationProjectData(bool axis, const ProjectData* table,
                                                                             const TransformationData& t,
                                                                             bool prediction) const {
  if (!table) return nullptr;
  // No more lags are asked for than there are columns: 100 lags over 40 columns become 40.
  // ToTransformationColumnIDs applies the same cap, which keeps the announced columns and the
  // built ones alike.
  const int lags = std::min(t.GetNumLags(), table->SizeColumns());
  switch (t.GetTransformationType()) {
    case TransformationData::AutoCorrelation:
      return ToAutoCorrelationProjectData(axis, table, t.GetDetrendMode(), lags);
    case TransformationData::CrossCorrelation: {
      std::unique_ptr<ProjectData> result =
          ToCrossCorrelationProjectData(axis, table, t.GetCrossVector(), t.GetDetrendMode(), lags);
      // For this transformation a null result becomes an error that names the series, instead of a
      // silent fall back to the untransformed table. The cause is usually that the reference has
      // no matching data, but a negative lag count or a table without a series row ends here too.
      if (!result) {
        const NCProject* project = selection ? selection->GetProject() : table->GetProject();
        CString message;
        message.Format("%s can not be used for cross correlation with current data.",
                       t.GetCrossVector().GetFormattedName(project, -1).GetString());
        throw ProjectDataBuilderError(message);
      }
      return result;
    }
    case TransformationData::PowerSpectrum:
      return ToPowerSpectrumProjectData(axis, table, t);
    case TransformationData::WaveletCoefficients: {
      // The two outputs of the forward transform are needed only to transform back, so plain
      // coefficients drop them.
      double first = 0.0, second = 0.0;
      return ToWaveletCoefficientProjectData(axis, table, t, first, second);
    }
    case TransformationData::WaveletStructure:
      return ToWaveletStructureProjectData(axis, table, t);
    case TransformationData::SubtractVector:
      return ToSubtractProjectData(axis, table, t, prediction);
    case TransformationData::SubtractAndDivideVector:
      return ToSubtractAndDivideProjectData(axis, table, t, prediction);
    case TransformationData::EWMA:
      return ToEWMAProjectData(axis, table, t);
    case TransformationData::Histogram:
      return ToHistogramProjectData(axis, table, t);
    default:
      return nullptr;
  }
}

bool ProjectDataBuilder::TransformationHasAxis() const {
  if (!selection) return false;
  const TransformationData& t = selection->GetTransformationData();
  // The X axis type can be null, for instance when no axis series is chosen, and is tested before
  // it is asked for anything. Subtraction qualifies with any X axis, because it keeps the table's
  // columns and so the axis row still fits them.
  const ProjectVector* xType = selection->GetXAxis().GetProjectVector();
  return (selection->GetMode() & SelectDataSeriesData::AxisX) != 0 &&
         ((xType && xType->IsNumVector()) || t.GetTransformationType() == TransformationData::SubtractVector ||
          t.GetTransformationType() == TransformationData::SubtractAndDivideVector);
}

std::unique_ptr<ProjectData> ProjectDataBuilder::TransformProjectData(const ProjectData* table) const {
  if (!selection) return nullptr;
  return ToTransformationProjectData(TransformationHasAxis(), table, selection->GetTransformationData(),
                                     selection->GetObsPredType() == ProjectVector::Predicted);
}

std::unique_ptr<ProjectData> ProjectDataBuilder::ToAutoCorrelationProjectData(bool axis, const ProjectData* table,
                                                                              FFT::DetrendMode detrend,
                                                                              int lags) const {
  const int first = FirstRow(axis);
  // Rejected before the matrix is sized, since a negative lag count would give it a negative or
  // zero width. A table that holds nothing but the axis row has no series to transform.
  if (lags < 0 || table->SizeRows() < first) return nullptr;
  const int rows = table->SizeRows() - first + 1;
  // Lag 0 is included, so 10 lags take 11 columns. The width must match
  // ToAutoCorrelationColumnIDs.
  NCDataMatrix<float> values(rows, lags + 1, NCMisVal<float>);
  NCStringVector names;
  for (int r = first; r <= table->SizeRows(); ++r) {
    NCDataVector<float> out(lags + 1);
    FFT::AutoCorrelation(&table->GetMatrix()[r], detrend, lags, &out);
    // Output rows count from 1 whether or not there is an axis: with one, input row 2 becomes
    // output row 1, and WithAxisRow puts the new axis on top afterwards.
    SetMatrixRow(values, r - first + 1, out);
    names.push_back(NameOf("AutoCorrelation(%s)", table, r));
  }
  std::unique_ptr<ProjectData> result =
      MakeTable(names, ToAutoCorrelationColumnIDs(table->GetColumnIDs(), detrend, lags), values, table->GetProject());
  return WithAxisRow(axis, "Lag", 0.0, 1.0, std::move(result));
}

std::unique_ptr<ProjectData> ProjectDataBuilder::ToCrossCorrelationProjectData(bool axis, const ProjectData* table,
                                                                               const ProjectVectorData& other,
                                                                               FFT::DetrendMode detrend,
                                                                               int lags) const {
  const int first = FirstRow(axis);
  std::unique_ptr<ProjectData> reference = FetchOnColumns(other, table);
  // Restricting the reference to the table's columns can leave fewer of them. The correlation
  // pairs the two rows by position, so unequal lengths are refused.
  if (!reference || reference->SizeRows() < 1 || reference->SizeColumns() != table->SizeColumns()) return nullptr;
  if (lags < 0 || table->SizeRows() < first) return nullptr;
  const int rows = table->SizeRows() - first + 1;
  // Lags run in both directions around 0: 3 lags give 7 columns, from -3 to 3. The axis row below
  // therefore starts at -lags.
  NCDataMatrix<float> values(rows, 2 * lags + 1, NCMisVal<float>);
  NCStringVector names;
  for (int r = first; r <= table->SizeRows(); ++r) {
    NCDataVector<float> out(2 * lags + 1);
    // The reference goes first and the table's series second. Swapping them would mirror the
    // result around lag 0.
    FFT::CrossCorrelation(&reference->GetMatrix()[1], &table->GetMatrix()[r], detrend, lags, &out);
    SetMatrixRow(values, r - first + 1, out);
    names.push_back(NameOf("CrossCorrelation(%s)", table, r));
  }
  std::unique_ptr<ProjectData> result = MakeTable(
      names, ToCrossCorrelationColumnIDs(table->GetColumnIDs(), other, detrend, lags), values, table->GetProject());
  return WithAxisRow(axis, "Lag", -lags, 1.0, std::move(result));
}

std::unique_ptr<ProjectData> ProjectDataBuilder::ToPowerSpectrumProjectData(bool axis, const ProjectData* table,
                                                                            const TransformationData& t) const {
  const int first = FirstRow(axis);
  const int segment = SegmentSize(table->SizeColumns(), t.GetSegmentSize());
  // A table with fewer than 16 columns therefore gives no spectrum, whatever segment size was
  // chosen. ToPowerSpectrumColumnIDs uses the same limit.
  if (segment < 16 || table->SizeRows() < first) return nullptr;
  const int count = segment / 2 + 1;
  const int rows = table->SizeRows() - first + 1;
  NCDataMatrix<float> values(rows, count, NCMisVal<float>);
  NCStringVector names;
  for (int r = first; r <= table->SizeRows(); ++r) {
    NCDataVector<float> out(count);
    FFT::PowerSpectrum(&table->GetMatrix()[r], segment, t.IsOverlap(), t.GetDetrendMode(), t.GetScalingMode(),
                       t.GetWindowType(), &out);
    if (t.HasAmplitudeInDecibel()) {
      for (int j = 1; j <= out.Size(); ++j) {
        const float v = out[j];
        // Decibels are 10 times the base-10 logarithm, so a power of 100 becomes 20. Zero and
        // negative powers have no logarithm and become missing.
        out(j, !IsNCMisVal(v) && v > 0.0f ? NCFiniteOrMisVal<float>(10.0 * std::log10(static_cast<double>(v)))
                                          : NCMisVal<float>);
      }
    }
    SetMatrixRow(values, r - first + 1, out);
    names.push_back(NameOf(t.HasAmplitudeInDecibel() ? "PowerSpectrum(%s) (dB)" : "PowerSpectrum(%s)", table, r));
  }
  std::unique_ptr<ProjectData> result =
      MakeTable(names, ToPowerSpectrumColumnIDs(table->GetColumnIDs(), t), values, table->GetProject());
  // The axis step uses the segment after halving, the same one the column labels were made from,
  // so numbers and labels agree.
  return WithAxisRow(axis, FrequencyTitle(t), 0.0, FrequencyStep(t, segment), std::move(result));
}

std::unique_ptr<ProjectData> ProjectDataBuilder::ToWaveletCoefficientProjectData(bool axis, const ProjectData* table,
                                                                                 const TransformationData& t,
                                                                                 double& first,
                                                                                 double& second) const {
  const int firstRow = FirstRow(axis);
  if (table->SizeRows() < firstRow || table->SizeColumns() < 1) return nullptr;
  const WaveletOptions& options = t.GetWaveletOptions();
  Wavelet::WaveletFilters filter =
      Wavelet::GetDecompositionFilter(options.GetWaveletFunction(), options.GetWaveletOrder());
  // The filter holds memory that CleanUp gives back, so each way out after this point has to call
  // it, including this one where only half of the pair may exist.
  if (!filter.highPass || !filter.lowPass) {
    filter.CleanUp();
    return nullptr;
  }
  const int m = CoefficientCount(table->SizeColumns(), options.GetUsePadding());
  const int rows = table->SizeRows() - firstRow + 1;
  NCDataMatrix<float> values(rows, m, NCMisVal<float>);
  NCStringVector names;
  bool transformed = true;
  for (int r = firstRow; r <= table->SizeRows() && transformed; ++r) {
    NCDataVector<float> out;
    // One failed row ends the loop and drops the whole table, as a partial result would leave rows
    // without coefficients. The outputs first and second are written again by each row.
    transformed = Wavelet::ForwardTransform(&table->GetMatrix()[r], filter, options.GetDetrend(), first, second, &out,
                                            options.GetUsePadding()) != nullptr;
    SetMatrixRow(values, r - firstRow + 1, out);
    names.push_back(NameOf("Wavelet Coefficient(%s)", table, r));
  }
  filter.CleanUp();
  if (!transformed) return nullptr;
  std::unique_ptr<ProjectData> result = MakeTable(
      names,
      ColumnIDs(CreateWSStrings(m), "Wavelet Coefficient", table->GetProject(), ColumnIDs::StringSource,
                table->GetModelNumber()),
      values, table->GetProject());
  // The axis counts the coefficients from 0, while their column names start at WC_1.
  return WithAxisRow(axis, "Num", 0.0, 1.0, std::move(result));
}

std::unique_ptr<ProjectData> ProjectDataBuilder::ToWaveletStructureProjectData(bool axis, const ProjectData* table,
                                                                               const TransformationData& t) const {
  double first = 0.0, second = 0.0;
  std::unique_ptr<ProjectData> coefficients = ToWaveletCoefficientProjectData(axis, table, t, first, second);
  if (!coefficients) return nullptr;
  // The axis row numbers the coefficients: it is neither a series nor part
  // of their energies.
  if (axis) {
    // Rebuilds the table from row 2 on. The row names are mere placeholders, one for each
    // remaining row, because only the matrix is used from here on.
    std::unique_ptr<ProjectData> seriesOnly = std::make_unique<ProjectData>(
        RowIDs(CreateWSStrings(coefficients->SizeRows() - 1), table->GetProject(), nullptr),
        coefficients->GetColumnIDs(), coefficients->GetMatrix().GetRowSubMatrix(2, coefficients->SizeRows()));
    coefficients = std::move(seriesOnly);
  }
  // Stored before the selection is looked at, so GetWCEnergy can offer the energies to choose from
  // even when no selection exists yet and the function returns null.
  energies = CalculateWCEnergy(coefficients.get());
  const BoolVector& selected = t.GetWCEnergySelection();
  if (selected.Size() == 0) return nullptr;

  const WaveletOptions& options = t.GetWaveletOptions();
  Wavelet::WaveletFilters filter =
      Wavelet::GetReconstructionFilter(options.GetWaveletFunction(), options.GetWaveletOrder());
  if (!filter.highPass || !filter.lowPass) {
    filter.CleanUp();
    return nullptr;
  }
  // Only the first series is split into levels, although the energies were computed from all rows
  // of coefficients. The reference points into the coefficient table, which must live until the
  // last reconstruction.
  const NCDataVector<float>& c = coefficients->GetMatrix()[1];
  // N counts coefficients and n the series' own columns. With padding they differ: 100 columns
  // have N = 128 and n = 100, and the rows built below are n wide.
  const int N = c.Size();
  const int n = table->SizeColumns();
  const int levels = energies->Size();
  std::vector<int> chosen;
  // Bounded by both sizes, as the selection may have been made for a different number of levels.
  // Levels are gathered in ascending order, which the splitting loop below relies on.
  for (int j = 1; j <= levels && j <= selected.Size(); ++j)
    if (selected[j]) chosen.push_back(j);
  const int k = static_cast<int>(chosen.size());

  // Two fixed rows, A0 and SS (%), and then an approximation and a detail row for each chosen
  // level: two levels give 6 rows. With none chosen only the fixed rows remain.
  NCDataMatrix<float> values(2 * k + 2, n, NCMisVal<float>);
  NCStringVector names;
  const auto reconstruct = [&](int row, int from, int to) {
    // Transforms back only the coefficients from..to, with all others set to zero, so the row
    // shows the part of the series they carry. If the transform fails the row stays missing, but
    // its name is still added so that names and rows stay in step.
    NCDataVector<float> part(N, 0.0f);
    for (int i = std::max(1, from); i <= std::min(N, to); ++i) part(i, c[i]);
    NCDataVector<float> out(n);
    if (Wavelet::BackwardTransform(&part, filter, Wavelet::DetrendNone, n, first, second, &out))
      SetMatrixRow(values, row, out);
  };
  reconstruct(1, 1, N);
  names.push_back("A0");
  // The energies borrow the series' columns: column i holds the share of energy i, so 0.25 shows
  // as 25. Energies beyond the last column are left out and the other columns stay missing.
  for (int i = 1; i <= levels && i <= n; ++i) values(2, i, NCFiniteOrMisVal<float>((*energies)[i] * 100.0));
  names.push_back("SS (%)");
  int end = N;
  int row = 3;
  for (const int j : chosen) {
    // Coefficients below start belong to the approximation of level j. With N = 128, level 1 gives
    // 64, raised to 65: A1 uses 1 to 64 and D1 65 to 128. A start of 1 is raised to 2 so that the
    // approximation keeps the first coefficient.
    int start = N >> j;
    if (start % 2 == 0 || start == 1) ++start;
    reconstruct(row, 1, start - 1);
    CString name;
    name.Format("A%d", j);
    names.push_back(name);
    reconstruct(row + 1, start, end);
    name.Format("D%d", j);
    names.push_back(name);
    // The next detail ends where this approximation ended, so skipped levels fall into it. With N
    // = 128 and levels 1 and 3 chosen, D3 uses 17 to 64 and covers levels 2 and 3 together.
    end = start - 1;
    row += 2;
  }
  filter.CleanUp();
  return MakeTable(names, table->GetColumnIDs(), values, table->GetProject());
}

std::unique_ptr<ProjectData> ProjectDataBuilder::FetchOnColumns(const ProjectVectorData& series,
                                                                const ProjectData* table) const {
  // A selection's project takes precedence over the table's, which matters only for a builder that
  // has a selection.
  const NCProject* project = selection ? selection->GetProject() : table->GetProject();
  const ProjectVector* type = series.GetProjectVector();
  if (!project || !type) return nullptr;
  const CreateProjectData factory(project);
  std::unique_ptr<ProjectData> fetched = factory.GetProjectData(series.ToStdString(project), type->GetType());
  if (!fetched) return nullptr;
  // The result may have fewer columns than the table, so the caller has to compare the sizes
  // before it pairs values by position.
  return fetched->UseOnly(table->GetColumnIDs());
}

std::unique_ptr<ProjectData> ProjectDataBuilder::ToSubtractProjectData(bool axis, const ProjectData* table,
                                                                       const TransformationData& t,
                                                                       bool prediction) const {
  return SubtractReferences(axis, table, t, prediction, false);
}

std::unique_ptr<ProjectData> ProjectDataBuilder::ToSubtractAndDivideProjectData(bool axis, const ProjectData* table,
                                                                                const TransformationData& t,
                                                                                bool prediction) const {
  return SubtractReferences(axis, table, t, prediction, true);
}

std::unique_ptr<ProjectData> ProjectDataBuilder::SubtractReferences(bool axis, const ProjectData* table,
                                                                    const TransformationData& t, bool prediction,
                                                                    bool divide) const {
  const int n = table->SizeColumns();
  // One element more than there are columns, so that both vectors can be indexed from 1 like the
  // table; element 0 is never used.
  std::vector<float> references(static_cast<std::size_t>(n) + 1, NCMisVal<float>);
  std::vector<float> divisors(static_cast<std::size_t>(n) + 1, 1.0f);
  // The start values are neutral: ahead of the first known maturity the reference starts from 0
  // for subtraction and from 1 for division. If either reference is not available the whole
  // transformation gives null, not a half-finished one.
  if (!ReferenceValues(t.GetSubtractVector(), table, prediction, 0.0f, references)) return nullptr;
  if (divide && !ReferenceValues(t.GetDivideVector(), table, prediction, 1.0f, divisors)) return nullptr;
  // Working on a copy of the matrix carries the axis row over unchanged, as the loop starts below
  // it. Row names and columns are also kept, so the result can stand in for the input table.
  NCDataMatrix<float> values(table->GetMatrix());
  for (int r = FirstRow(axis); r <= table->SizeRows(); ++r)
    for (int j = 1; j <= n; ++j) {
      const float d = divisors[static_cast<std::size_t>(j)];
      values(r, j, SubtractCell(table->GetData(r, j), references[static_cast<std::size_t>(j)], divide ? &d : nullptr));
    }
  return std::make_unique<ProjectData>(table->GetRowIDs(), table->GetColumnIDs(), values);
}

// The output is written only after the last check has passed, so a false return leaves it as it
// was. It must have room for index n, since it is filled from 1.
bool ProjectDataBuilder::ReferenceValues(const ProjectVectorData& series, const ProjectData* table, bool prediction,
                                         float startValue, std::vector<float>& values) const {
  const NCProject* project = selection ? selection->GetProject() : table->GetProject();
  const ProjectVector* type = series.GetProjectVector();
  if (!project || !type) return false;
  const CreateProjectData factory(project);
  const std::unique_ptr<ProjectData> fetched = factory.GetProjectData(series.ToStdString(project), type->GetType());
  if (!fetched || fetched->SizeRows() < 1) return false;
  const int n = table->SizeColumns();
  // A table by observation and a reference by aligned maturity share no columns to match on, so
  // the reference is looked up through each observation's maturity instead.
  if (table->GetNameSource() == ColumnIDs::ObsDSSource && fetched->GetNameSource() == ColumnIDs::AlignedSource) {
    // A reference along the aligned maturity: each observation takes the
    // reference at its own maturity.
    const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
    const ModelInfo* model = series.GetModelInfo();
    const auto timeType = registry->Find("Time/Maturity", ProjectVector::AlignedVectors, ProjectVector::Model, model);
    // The maturity of the observations is read from the first Y variable, in its prediction-set
    // form when the table shows predicted observations.
    const auto yType = registry->Find(prediction ? "YVarPS" : "YVar", ProjectVector::VariablesAndScores,
                                      ProjectVector::Model, model);
    if (timeType == registry->end() || yType == registry->end()) return false;
    // Copies of the reference series, so that both helper series belong to the same model and
    // differ only in their type and number.
    ProjectVectorData timeSeries(series);
    timeSeries.SetProjectVector(*timeType);
    ProjectVectorData maturitySeries(series);
    maturitySeries.SetProjectVector(*yType);
    maturitySeries.SetNumber(1);
    const std::unique_ptr<ProjectData> positions =
        factory.GetProjectData(timeSeries.ToStdString(project), ProjectVector::AlignedVectors);
    std::unique_ptr<ProjectData> maturities =
        factory.GetProjectData(maturitySeries.ToStdString(project), ProjectVector::VariablesAndScores);
    // Matched to the table's columns so that maturity j belongs to observation j. A count other
    // than n would shift the values against the observations.
    if (maturities) maturities = maturities->UseOnly(table->GetColumnIDs());
    if (!maturities || maturities->SizeRows() < 1 || maturities->SizeColumns() != n) return false;
    std::vector<std::pair<float, float>> curve;
    // Pairs position k with reference value k and stops at the shorter of the two. Without
    // positions the curve stays empty, and each observation with a known maturity gets the start
    // value.
    if (positions && positions->SizeRows() >= 1)
      for (int k = 1; k <= std::min(positions->SizeColumns(), fetched->SizeColumns()); ++k)
        curve.emplace_back(positions->GetData(1, k), fetched->GetData(1, k));
    for (int j = 1; j <= n; ++j)
      values[static_cast<std::size_t>(j)] = ValueAlong(curve, maturities->GetData(1, j), startValue);
    return true;
  }
  const std::unique_ptr<ProjectData> onColumns = fetched->UseOnly(table->GetColumnIDs());
  // A reference that lacks some of the table's columns is refused as a whole, because its values
  // are assigned by position.
  if (!onColumns || onColumns->SizeRows() < 1 || onColumns->SizeColumns() != n) return false;
  for (int j = 1; j <= n; ++j) values[static_cast<std::size_t>(j)] = onColumns->GetData(1, j);
  return true;
}

std::unique_ptr<ProjectData> ProjectDataBuilder::ToEWMAProjectData(bool axis, const ProjectData* table,
                                                                   const TransformationData& t) const {
  const int first = FirstRow(axis);
  if (table->SizeRows() < first) return nullptr;
  // A sample size of 0 or less is treated as 1, which means no grouping and one value per column.
  const int s = std::max(1, t.GetSampleSize());
  const int n = table->SizeColumns();
  // Only whole subgroups count: 10 columns with size 3 give 3 subgroups, and column 10 is left
  // out.
  const int subgroups = s >= 2 ? n / s : n;
  const int rows = table->SizeRows() - first + 1;
  NCDataMatrix<float> values(rows, subgroups, NCMisVal<float>);
  NCStringVector names;
  for (int r = first; r <= table->SizeRows(); ++r) {
    // The division is in whole numbers: 11 columns give 5, so a size of 5 passes and 6 throws. A
    // single column gives 0 and throws even when ungrouped.
    if (n / 2 < s)
      throw NCError(
          "Control chart could not be calculated. The subgroup size must be smaller than half the number of "
          "observations.");
    ControlChart chart(ControlChart::EWMA, table->GetMatrix()[r], s);
    // Target, deviation and lambda are set before the EWMA is read from the chart, as they are
    // what the curve is calculated with.
    chart.SetTarget(t.GetTarget());
    chart.SetStdDevSubgroup(t.GetStdDev());
    chart.SetEWMALambda(t.GetLambda());
    SetMatrixRow(values, r - first + 1, *chart.GetEWMA());
    names.push_back(NameOf("EWMA(%s)", table, r));
  }
  std::unique_ptr<ProjectData> result =
      MakeTable(names, ToEWMAColumnIDs(table->GetColumnIDs(), t), values, table->GetProject());
  if (s >= 2) {
    ProjectData::ColumnGroups groups(static_cast<std::size_t>(subgroups));
    // Records which original columns each subgroup stands for: with size 3, subgroup 2 holds 4 to
    // 6. The upper end needs no cap because there are only whole subgroups.
    for (int k = 1; k <= subgroups; ++k)
      for (int i = (k - 1) * s + 1; i <= k * s; ++i) groups[static_cast<std::size_t>(k - 1)].insert(i);
    result->AddOriginalColumnIDs(table->GetColumnIDs(), groups);
  }
  return WithAxisRow(axis, "Subgroups", 1.0, 1.0, std::move(result));
}

std::unique_ptr<ProjectData> ProjectDataBuilder::ToHistogramProjectData(bool axis, const ProjectData* table,
                                                                        const TransformationData& /*t*/) const {
  if (!table) return nullptr;
  // Only the first series is counted; further rows of the table are ignored.
  const int row = FirstRow(axis);
  if (table->SizeRows() < row) return nullptr;
  const FrequencyHistogram histogram;
  FrequencyHistogram::HistogramInfo info;
  const NCDataVector<float>& values = table->GetMatrix()[row];
  histogram.CreateHistogram(values, info);
  const int bins = info.counts.Size();
  // Without bins there would be no first centre to start the axis from, so the caller gets null.
  if (bins < 1) return nullptr;
  NCDataMatrix<float> counts(1, bins, NCMisVal<float>);
  SetMatrixRow(counts, 1, info.counts);
  NCStringVector names;
  names.push_back(NameOf("Histogram of %s", table, row));
  std::unique_ptr<ProjectData> result =
      MakeTable(names, ColumnIDs(info.centres, "Bins", table->GetProject(), ColumnIDs::FloatSource, table->GetModelNumber()),
                counts, table->GetProject());
  // Each bin remembers the columns whose values fell into it. This has to be set before the axis
  // row is added, since WithAxisRow takes it over from the result.
  ProjectData::ColumnGroups groups(info.members.begin(), info.members.end());
  result->AddOriginalColumnIDs(table->GetColumnIDs(), groups);
  if (!axis) return result;
  // The bins are taken as evenly spaced, so the first two centres give the step: centres 0.5 and
  // 1.5 give 1.
  const double step = bins >= 2 ? static_cast<double>(info.centres[2]) - info.centres[1]
                                : HistogramBinWidth(histogram, values);
  return WithAxisRow(true, "Bins", info.centres[1], step, std::move(result));
}

// ---- columns alone

ColumnIDs ProjectDataBuilder::ToTransformationColumnIDs(const ColumnIDs& columns, const TransformationData& t,
                                                        bool /*prediction*/) const {
  const int lags = std::min(t.GetNumLags(), columns.Size());
  // Runs parallel to ToTransformationProjectData: a transformation that changes the columns needs
  // a case in both, or the announced columns will differ from the built ones.
  switch (t.GetTransformationType()) {
    case TransformationData::AutoCorrelation:
      return ToAutoCorrelationColumnIDs(columns, t.GetDetrendMode(), lags);
    case TransformationData::CrossCorrelation:
      return ToCrossCorrelationColumnIDs(columns, t.GetCrossVector(), t.GetDetrendMode(), lags);
    case TransformationData::PowerSpectrum:
      return ToPowerSpectrumColumnIDs(columns, t);
    case TransformationData::WaveletCoefficients: {
      // The number of coefficients depends on the series' data, not on the identifiers at hand, so
      // the first series is fetched. When that fails, the identifiers are made from the project
      // alone.
      const std::unique_ptr<ProjectData> first = FetchFirstSeries();
      return first ? ToWaveletCoefficientColumnIDs(first.get(), t) : ColumnIDs(columns.GetProject());
    }
    case TransformationData::EWMA:
      return ToEWMAColumnIDs(columns, t);
    case TransformationData::Histogram: {
      // The bin centres depend on the values themselves, so the histogram has to be worked out
      // here as well.
      const std::unique_ptr<ProjectData> first = FetchFirstSeries();
      return first ? ToHistogramColumnIDs(first.get(), t) : ColumnIDs(columns.GetProject());
    }
    default:
      // The energies and the multi-resolution rows lie over the series' own
      // columns, as do the differences.
      return columns;
  }
}

ColumnIDs ProjectDataBuilder::ToAutoCorrelationColumnIDs(const ColumnIDs& columns, FFT::DetrendMode /*detrend*/,
                                                         int lags) const {
  // A negative lag count is raised to 0 here, leaving the single lag 0, whereas the table version
  // returns null for it.
  return ColumnIDs(LagPositions(0, std::max(0, lags)), columns.GetProject(), columns.GetModelNumber());
}

ColumnIDs ProjectDataBuilder::ToCrossCorrelationColumnIDs(const ColumnIDs& columns, const ProjectVectorData& /*other*/,
                                                          FFT::DetrendMode /*detrend*/, int lags) const {
  // Clamped first, because a negative count would turn the range around and give no positions at
  // all.
  lags = std::max(0, lags);
  return ColumnIDs(LagPositions(-lags, lags), columns.GetProject(), columns.GetModelNumber());
}

ColumnIDs ProjectDataBuilder::ToPowerSpectrumColumnIDs(const ColumnIDs& columns, const TransformationData& t) const {
  const int segment = SegmentSize(columns.Size(), t.GetSegmentSize());
  if (segment < 16) return ColumnIDs(columns.GetProject());
  return FrequencyColumns(t, segment, columns.GetProject(), columns.GetModelNumber());
}

ColumnIDs ProjectDataBuilder::ToWaveletCoefficientColumnIDs(const ProjectData* table,
                                                            const TransformationData& t) const {
  // Uses the same count as the transformation itself, but neither transforms anything nor checks
  // that a filter exists.
  const int m = CoefficientCount(table->SizeColumns(), t.GetWaveletOptions().GetUsePadding());
  return ColumnIDs(CreateWSStrings(m), "Wavelet Coefficient", table->GetProject(), ColumnIDs::StringSource,
                   table->GetModelNumber());
}

ColumnIDs ProjectDataBuilder::ToEWMAColumnIDs(const ColumnIDs& columns, const TransformationData& t) const {
  const int s = t.GetSampleSize();
  // Sizes below 2 keep the series' own columns, which matches the ungrouped case of
  // ToEWMAProjectData. Otherwise 10 columns with size 3 become 3 subgroups.
  if (s < 2) return columns;
  return CreateSubgroupColumnIDs(columns.Size() / s, columns.GetProject(), columns.GetModelNumber());
}

ColumnIDs ProjectDataBuilder::ToHistogramColumnIDs(const ProjectData* table, const TransformationData& /*t*/) const {
  if (table->SizeRows() < 1) return ColumnIDs(table->GetProject());
  FrequencyHistogram::HistogramInfo info;
  // Reads row 1, as the table comes straight from FetchFirstSeries and has no axis row.
  FrequencyHistogram().CreateHistogram(table->GetMatrix()[1], info);
  return ColumnIDs(info.centres, "Bins", table->GetProject(), ColumnIDs::FloatSource, table->GetModelNumber());
}

std::unique_ptr<ProjectData> ProjectDataBuilder::FetchFirstSeries() const {
  // The selection is tested first because the other two conditions read from it. Null tells the
  // caller that no values can be had.
  if (!selection || selection->NumberOfSeries() < 1 || !selection->GetProject()) return nullptr;
  const CreateProjectData factory(selection->GetProject());
  return factory.GetProjectData(selection->GetSeries(1).ToStdString(selection->GetProject()),
                                selection->GetVectorType());
}

}  // namespace ProjectDataUtilities
