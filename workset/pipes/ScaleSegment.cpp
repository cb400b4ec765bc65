/*
 * Scales block columns forward to (value - offset) * weight and takes values back with value /
 * weight + offset. Entries are tied to columns by term, looked up in the ColumnTerms each call
 * brings, so an entry whose term is not among them is passed over. Forward gathers its entries
 * into steps and then works row by row, with one sweep per row for the simple case; Back works
 * column by column. The lookup map and the First/Next position are state that const methods
 * change.
 */
#include "workset/pipes/ScaleSegment.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/linalg/KernelSupport.h"
#include "platform/ncutil/NCProgress.h"
#include "workset/pipes/BlockData.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/WorksetStreamSupport.h"

namespace {

// One cell scaled by its column's offset and weight: a missing cell stays
// missing, a result out of float's range becomes missing.
inline float ScaledCell(float cell, double offset, double weight) {
  // With offset 2 and weight 0.5 a cell of 5 becomes (5 - 2) * 0.5 = 1.5; without this test a
  // missing cell would become (-99 - 2) * 0.5 = -50.5 and pass as a real value.
  if (cell == -99.0f) return cell;
  return NCComputedValue<float>((static_cast<double>(cell) - offset) * weight);
}

void ScaleRunScalar(float* cells, const double* offsets, const double* weights, int from, int n) {
  for (int k = from; k < n; ++k) cells[k] = ScaledCell(cells[k], offsets[k], weights[k]);
}

#if defined(__x86_64__)
// Four cells at a time with the same double arithmetic as ScaledCell, so
// the results are the same bits.
__attribute__((target("avx2"))) void ScaleRunAvx2(float* cells, const double* offsets, const double* weights, int n) {
  const __m128 missing = _mm_set1_ps(-99.0f);
  // What a real result that lands on the marker is kept as.
  const __m128 belowMissing = _mm_set1_ps(std::nextafter(-99.0f, -std::numeric_limits<float>::infinity()));
  const __m256d largest = _mm256_set1_pd(static_cast<double>(std::numeric_limits<float>::max()));
  // Clearing the sign bit gives the absolute value, so one comparison covers both ends of the
  // range.
  const __m256d noSign = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffffLL));
  // Picks the low 32 bits of each 64-bit lane, which narrows the four double masks to four float
  // masks.
  const __m256i evenLanes = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
  int k = 0;
  // Ten cells are done as 0 to 3 and 4 to 7, with 8 and 9 left to the scalar loop.
  for (; k + 3 < n; k += 4) {
    const __m128 cell = _mm_loadu_ps(cells + k);
    const __m256d x =
        _mm256_mul_pd(_mm256_sub_pd(_mm256_cvtps_pd(cell), _mm256_loadu_pd(offsets + k)), _mm256_loadu_pd(weights + k));
    // |x| <= the largest float: false for infinities and NaN as well.
    const __m256d inRange = _mm256_cmp_pd(_mm256_and_pd(x, noSign), largest, _CMP_LE_OQ);
    const __m128 fits =
        _mm256_castps256_ps128(_mm256_permutevar8x32_ps(_mm256_castpd_ps(inRange), evenLanes));
    __m128 value = _mm256_cvtpd_ps(x);
    // Must come before the missing cells are blended in, or their markers would be shifted off -99
    // as well.
    value = _mm_blendv_ps(value, belowMissing, _mm_cmpeq_ps(value, missing));
    const __m128 toMissing = _mm_or_ps(_mm_cmpeq_ps(cell, missing), _mm_andnot_ps(fits, _mm_castsi128_ps(_mm_set1_epi32(-1))));
    _mm_storeu_ps(cells + k, _mm_blendv_ps(value, missing, toMissing));
  }
  _mm256_zeroupper();
  ScaleRunScalar(cells, offsets, weights, k, n);
}
#endif

// cells[0..n) scaled by the columns' offsets and weights.
void ScaleRun(float* cells, const double* offsets, const double* weights, int n) {
#if defined(__x86_64__)
  if (NCCpuHasAvx2Fma()) return ScaleRunAvx2(cells, offsets, weights, n);
#endif
  ScaleRunScalar(cells, offsets, weights, 0, n);
}

}  // namespace

OV_DEFINE_USTREAMABLE_DATA(PipeScaleStruct, 1, "PSS")
OV_DEFINE_USTREAMABLE_DATA(ScaleSegment, 2, "ScaleSegment")

PipeScaleStruct::PipeScaleStruct() = default;

// The entry takes ownership of term, which may be null; such an entry matches no column.
PipeScaleStruct::PipeScaleStruct(ColumnTerm* term, float weight, float offset)
    : weight(weight), offset(offset), term(term) {}

PipeScaleStruct::~PipeScaleStruct() = default;

OZ_WORKSET_STREAM_PROTOCOL(PipeScaleStruct, m_started)

bool PipeScaleStruct::UStreamableWrite(std::ostream& s) {
  OutputStreamDirectory dir(s, 3);
  WorksetStream::WriteFloat(weight, dir.GetOutput(0));
  WorksetStream::WriteFloat(offset, dir.GetOutput(1));
  if (term) dir.GetOutput(2) << *term;
  dir.Close();
  return s.good();
}

bool PipeScaleStruct::UStreamableRead(std::istream& s) {
  if (!UStreamableReadBases(s)) return false;
  if (GetUStreamVersionNumber() != 1) return false;
  term.reset();
  try {
    InputStreamDirectory dir(s);
    if (!s.good()) return false;
    ReadFromStreamDir(weight, dir, 0, true);
    ReadFromStreamDir(offset, dir, 1, true);
    auto read = std::make_unique<ColumnTerm>();
    if (WorksetStream::ReadPresentObject(*read, dir, 2)) term = std::move(read);
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return s.good();
}

// Compares the terms and not their addresses, so a caller can find an entry with its own equal
// copy of the term.
bool ScaleSegment::TermLess::operator()(const ColumnTerm* a, const ColumnTerm* b) const { return *a < *b; }

ScaleSegment::ScaleSegment() : m_position(m_entries.end()) {}

ScaleSegment::ScaleSegment(const NCProjectBase* project, ScalerType type)
    : PipeSegment(project), m_position(m_entries.end()), m_type(type) {}

ScaleSegment::~ScaleSegment() = default;

// The lookup holds plain pointers into the entries, so it has to go with them.
void ScaleSegment::ClearEntries() {
  m_lookup.reset();
  m_entries.clear();
  m_position = m_entries.end();
}

// Takes ownership of term. A lookup already built is kept up to date; emplace leaves an equal term
// already there in place, so GetWeight answers with the first of two entries for one term.
void ScaleSegment::AddScale(ColumnTerm* term, float weight, float offset) {
  m_entries.push_back(std::make_unique<PipeScaleStruct>(term, weight, offset));
  if (m_lookup && term != nullptr) m_lookup->emplace(term, m_entries.back().get());
}

// Runs when GetWeight finds no lookup, at first use or after entries were cleared or removed, and
// writes m_lookup although the method is const.
void ScaleSegment::BuildLookupMap() const {
  m_lookup = std::make_unique<std::map<const ColumnTerm*, PipeScaleStruct*, TermLess>>();
  for (const auto& entry : m_entries)
    if (entry->term) m_lookup->emplace(entry->term.get(), entry.get());
}

float ScaleSegment::GetWeight(const ColumnTerm* term) const {
  if (term == nullptr) return -99.0f;
  if (!m_lookup) BuildLookupMap();
  auto found = m_lookup->find(term);
  return found != m_lookup->end() ? found->second->weight : -99.0f;
}

// Columns no entry names keep what offsets held, which is why the overload below starts from
// zeros. When two entries name one term the later offset wins.
void ScaleSegment::GetTermOffsets(const ColumnTerms* terms, NCDataVector<float>& offsets) const {
  if (terms == nullptr) return;
  for (const auto& entry : m_entries) {
    const int c = entry->term ? (*terms)[*entry->term] : 0;
    if (c > 0 && c <= offsets.Size()) offsets(c, entry->offset);
  }
}

NCDataVector<float> ScaleSegment::GetTermOffsets(const ColumnTerms* terms) const {
  NCDataVector<float> offsets(terms != nullptr ? terms->Size() : 0, 0.0f);
  GetTermOffsets(terms, offsets);
  return offsets;
}

// Weights multiply into what is there, so the start value must be 1: two entries for one term with
// weights 2 and 3 give 6.
void ScaleSegment::GetTermWeights(const ColumnTerms* terms, NCDataVector<float>& weights) const {
  if (terms == nullptr) return;
  for (const auto& entry : m_entries) {
    const int c = entry->term ? (*terms)[*entry->term] : 0;
    if (c > 0 && c <= weights.Size()) weights(c, weights[c] * entry->weight);
  }
}

NCDataVector<float> ScaleSegment::GetTermWeights(const ColumnTerms* terms) const {
  NCDataVector<float> weights(terms != nullptr ? terms->Size() : 0, 1.0f);
  GetTermWeights(terms, weights);
  return weights;
}

// Entries whose term is not in terms, or lies past the end of offsets, keep their offset. The
// lookup stays valid, since it points to the entries and holds no copies.
void ScaleSegment::SetTermOffsets(const ColumnTerms* terms, const NCDataVector<float>* offsets) {
  if (terms == nullptr || offsets == nullptr) return;
  for (const auto& entry : m_entries) {
    const int c = entry->term ? (*terms)[*entry->term] : 0;
    if (c > 0 && c <= offsets->Size()) entry->offset = (*offsets)[c];
  }
}

// First and Next share one position per segment, so two walks over the same segment cannot be
// nested.
const PipeScaleStruct* ScaleSegment::First() const {
  m_position = m_entries.begin();
  return m_position != m_entries.end() ? m_position->get() : nullptr;
}

const PipeScaleStruct* ScaleSegment::Next() const {
  if (m_position == m_entries.end()) return nullptr;
  ++m_position;
  return m_position != m_entries.end() ? m_position->get() : nullptr;
}

PipeScaleStruct* ScaleSegment::First() { return const_cast<PipeScaleStruct*>(std::as_const(*this).First()); }

PipeScaleStruct* ScaleSegment::Next() { return const_cast<PipeScaleStruct*>(std::as_const(*this).Next()); }

bool ScaleSegment::Forward(BlockData& data, NCProgress* progress, const NCDataMatrix<float>* centring,
                           const ColumnTerms* centringTerms, const NCIntegralVector<unsigned long, 0>*,
                           const NCStringVector*) const {
  Clear();
  NCDataMatrix<float>& x = data.values;
  const int rows = x.SizeRows();
  const int columns = x.SizeColumns();
  // What each entry does to its column, in the entries' order; then the
  // rows are scaled one after the other through one buffer, which reads
  // and writes the table in the order it is stored.
  struct Step {
    int column, centringColumn;
    float offset, weight;
    bool missing;
  };
  std::vector<Step> steps;
  int k = 0;
  for (const auto& entry : m_entries) {
    ++k;
    if (progress != nullptr && k % 10 == 0) progress->NextSpin();
    const int c = entry->term ? data.terms[*entry->term] : 0;
    if (c <= 0 || c > columns) continue;
    const int j = entry->term && centring != nullptr && centringTerms != nullptr ? (*centringTerms)[*entry->term] : 0;
    // With a centring column the centre comes from the table, so a missing offset does not matter
    // here; a missing weight empties the column either way.
    const bool missing = (j == 0 && entry->offset == -99.0f) || entry->weight == -99.0f;
    steps.push_back({c, j, entry->offset, entry->weight, missing});
  }
  if (steps.empty() || rows == 0) return true;
  // Where every entry scales a column of its own by its offset and weight
  // (no centring table, no missing entry) and the columns are adjacent, a
  // row's run of cells is scaled in one sweep; each cell depends on its
  // column's entry alone, so the entries' order does not matter there.
  {
    // One slot per 1-based column, with slot 0 unused; a slot already filled shows a second entry
    // for the same column and ends the plain case.
    std::vector<const Step*> byColumn(static_cast<std::size_t>(columns) + 1, nullptr);
    bool plain = true;
    int first = columns + 1, last = 0;
    for (const Step& step : steps) {
      plain = step.centringColumn == 0 && !step.missing && byColumn[static_cast<std::size_t>(step.column)] == nullptr;
      if (!plain) break;
      byColumn[static_cast<std::size_t>(step.column)] = &step;
      first = std::min(first, step.column);
      last = std::max(last, step.column);
    }
    // The columns are distinct here, so they are adjacent exactly when the span equals the count:
    // 3, 4, 5 span 3 with 3 steps, while 3 and 5 span 3 with 2 steps and take the general path.
    if (plain && last - first + 1 == static_cast<int>(steps.size())) {
      const int n = last - first + 1;
      std::vector<double> offsets(static_cast<std::size_t>(n)), weights(static_cast<std::size_t>(n));
      for (int c = first; c <= last; ++c) {
        offsets[static_cast<std::size_t>(c - first)] = byColumn[static_cast<std::size_t>(c)]->offset;
        weights[static_cast<std::size_t>(c - first)] = byColumn[static_cast<std::size_t>(c)]->weight;
      }
      // row is indexed from 1 by column, so row + first is the cell that offsets[0] and weights[0]
      // belong to.
      x.UpdateRowsValues(1, rows, [&](int, float* row) { ScaleRun(row + first, offsets.data(), weights.data(), n); });
      return true;
    }
  }
  // Centred on the table itself, a column reads its centre as the entries
  // before it left it.
  const bool selfCentred = centring == &x;
  // Each row is scaled where it is, through a row's worth of scratch, on
  // the thread team (a row depends on nothing but itself and its centring
  // row).
  x.UpdateRowsValues(1, rows, [&](int r, float* row) {
    // Steps run in the entries' order because a second entry for a column scales the first one's
    // result: 5 with offset 2 and weight 0.5, then offset 1 and weight 4, gives 1.5 and then 2.
    for (const Step& step : steps) {
      float& cell = row[step.column];
      if (step.missing) {
        cell = -99.0f;
        continue;
      }
      if (cell == -99.0f) continue;
      float centre = step.offset;
      // Rows past the end of the centring table fall back on the entry's offset, and if that is
      // missing too the cell becomes missing.
      if (step.centringColumn > 0 && r <= centring->SizeRows())
        centre = selfCentred ? row[step.centringColumn] : (*centring)[r][step.centringColumn];
      cell = centre == -99.0f ? -99.0f : NCComputedValue<float>((static_cast<double>(cell) - centre) * step.weight);
    }
  });
  return true;
}

// Undoes Forward: 1.5 with weight 0.5 and offset 2 gives 1.5 / 0.5 + 2 = 5. The centring table is
// read at the same row and column as values, and a missing centre there falls back on the entry's
// offset.
bool ScaleSegment::Back(NCDataMatrix<float>* values, const ColumnTerms* terms, NCProgress* progress,
                        const NCDataMatrix<float>* centring) const {
  Clear();
  if (values == nullptr || terms == nullptr) return true;
  const int rows = values->SizeRows();
  float minimum = std::numeric_limits<float>::max();
  float maximum = -std::numeric_limits<float>::max();
  int k = 0;
  for (const auto& entry : m_entries) {
    ++k;
    if (progress != nullptr && k % 10 == 0) progress->NextSpin();
    const int c = entry->term ? (*terms)[*entry->term] : 0;
    // A table narrower than the terms (the empty predictions of a model
    // without components) has no such column to scale back.
    if (c <= 0 || c > values->SizeColumns()) continue;
    // A zero weight sends each raw value to 0, so the column cannot be recovered and is set to
    // missing instead of dividing by zero.
    if (entry->weight == 0.0f) {
      values->SetColumn(c, -99.0f);
      continue;
    }
    bool nearZero = false;
    for (int r = 1; r <= rows; ++r) {
      const float f = (*values)[r][c];
      if (f == -99.0f) continue;
      float centre = entry->offset;
      if (centring != nullptr && r <= centring->SizeRows() && c <= centring->SizeColumns() &&
          (*centring)[r][c] != -99.0f)
        centre = (*centring)[r][c];
      const float back = NCComputedValue<float>(static_cast<double>(f) / entry->weight + centre);
      values->operator()(r, c, back);
      if (back == -99.0f) continue;
      minimum = std::min(minimum, back);
      maximum = std::max(maximum, back);
      if (std::fabs(back) < 1e-6f) nearZero = true;
    }
    if (nearZero && (minimum <= -1.0f || maximum >= 1.0f) && rows > 4)
      for (int r = 1; r <= rows; ++r) {
        const float v = (*values)[r][c];
        if (v != -99.0f && std::fabs(v) < 1e-6f) values->operator()(r, c, 0.0f);
      }
  }
  return true;
}

// Each term's search starts where the last removal ended and goes round the list at most once, so
// terms given in the entries' order are found at once: with entries A, B, C, D and terms B, C to
// remove, C is the first one tried after B. A listed term removes at most one entry.
void ScaleSegment::RemoveColumnTerms(const TermPointerList& terms) {
  m_lookup.reset();
  if (m_entries.empty()) return;
  auto p = m_entries.begin();
  for (const auto& pointer : terms) {
    // After the last entry is erased p is the end, which must not be dereferenced.
    if (m_entries.empty()) break;
    if (pointer.Get() == nullptr) continue;
    auto it = p;
    do {
      if ((*it)->term && *(*it)->term == *pointer) {
        auto next = m_entries.erase(it);
        p = next != m_entries.end() ? next : m_entries.begin();
        break;
      }
      ++it;
      if (it == m_entries.end()) it = m_entries.begin();
    } while (it != p);
  }
  m_position = m_entries.end();
}

OZ_WORKSET_STREAM_PROTOCOL(ScaleSegment, m_started)

bool ScaleSegment::UStreamableWrite(std::ostream& s) {
  OutputStreamDirectory dir(s, 2);
  std::ostream& out = dir.GetOutput(0);
  WorksetStream::WriteInt(Size(), out);
  for (const auto& entry : m_entries) {
    WorksetStream::WriteByte(true, out);
    out << *entry;
  }
  WorksetStream::WriteShort(m_type, dir.GetOutput(1));
  dir.Close();
  return s.good();
}

// Appends to m_entries, so the caller clears them first; entries read before a failure stay.
bool ScaleSegment::ReadStreamDirectory(std::istream& s) {
  try {
    InputStreamDirectory dir(s);
    if (!s.good()) return false;
    std::istream* in = dir.GetInput(0);
    if (in == nullptr) throw OvStreamError(CString("ReadFromStreamDir failed"));
    std::int32_t count = 0;
    if (!WorksetStream::ReadInt(count, *in) || count < 0) return false;
    for (std::int32_t k = 0; k < count; ++k) {
      std::uint8_t present = 0;
      if (!WorksetStream::ReadByte(present, *in)) return false;
      if (present == 0) continue;
      auto entry = std::make_unique<PipeScaleStruct>();
      *in >> *entry;
      if (!in->good()) return false;
      m_entries.push_back(std::move(entry));
    }
    int type = UnsetScaler;
    WorksetStream::ReadShortEntry(type, dir, 1, true);
    m_type = static_cast<ScalerType>(type);
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return true;
}

// Version 2 is a directory; version 1 is a flat run of the count, then weight, offset and term of
// each entry, then the type in one byte. The old entries go before either is read, so a failed
// read does not bring them back.
bool ScaleSegment::UStreamableRead(std::istream& s) {
  if (!UStreamableReadBases(s)) return false;
  ClearEntries();
  PipeSegment::Clear();
  const int version = GetUStreamVersionNumber();
  if (version == 2) return ReadStreamDirectory(s) && s.good();
  if (version != 1) return false;
  std::int32_t count = 0;
  if (!WorksetStream::ReadInt(count, s) || count < 0) return false;
  for (std::int32_t k = 0; k < count; ++k) {
    auto entry = std::make_unique<PipeScaleStruct>();
    ReadFourBytes(&entry->weight, 1, s);
    ReadFourBytes(&entry->offset, 1, s);
    entry->term = std::make_unique<ColumnTerm>();
    // Also catches a failure of the two reads above, whose results are not tested on their own.
    if (s.good()) s >> *entry->term;
    if (!s.good()) return false;
    m_entries.push_back(std::move(entry));
  }
  std::uint8_t type = 0;
  if (!WorksetStream::ReadByte(type, s)) return false;
  m_type = static_cast<ScalerType>(type);
  return s.good();
}
