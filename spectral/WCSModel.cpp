/*
 * Compresses spectra to a chosen set of wavelet coefficients, rebuilds spectra from them, and
 * stores the model in a stream. Transform applies the variable transformation, runs the wavelet
 * transform and picks the positions in m_kept; BackwardTransform takes the same steps in reverse.
 * A non-empty m_basis switches both directions, and the variable names, to the best-basis form.
 * m_kept also fixes the order of the output columns and of the names. An energy of -99 stands for
 * unknown, which the summary and the old stream versions rely on.
 */
#include "spectral/WCSModel.h"

#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>

#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/NCVariables.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCStringVector.h"
#include "numeric/wavelet/Wavelet.h"
#include "spectral/SpectralStreamSupport.h"
#include "spectral/SpectralStrings.h"
#include "spectral/WaveletOptions.h"
#include "utilities/Exception.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/strings/OvString.h"
#include "utilities/usercomm/UserComm.h"

OV_DEFINE_USTREAMABLE_DATA(WCSModel, 3, "WCSMODEL")

namespace {

// Releases a filter pair on every way out.
struct WaveletFilterHolder {
  Wavelet::WaveletFilters filters;
  ~WaveletFilterHolder() { filters.CleanUp(); }
};

}  // namespace

void InformTransformErrors(NCTransformErrors& errors) {
  std::string text(LanguageString::Get(SpectralText::WaveletTransformErrors));
  text += "\n";
  int shown = 0;
  for (const NCTransformError* e = errors.GetFirstError(); e != nullptr; e = errors.GetNextError()) {
    // Lists 100 errors at most; if there is a 101st, a row of dots takes its place and the loop
    // ends.
    if (shown == 100) {
      text += "............";
      break;
    }
    text += OvString::Format("row:%d, column:%d %s\n", e->GetRow(), e->GetColumn(), e->Why().GetString()).str();
    ++shown;
  }
  UserComm::GetUserComm()->InformUser(text.c_str(), LanguageString::Get(SpectralText::WaveletTransforming), 0);
}

// A null detailLevels means the coefficients were not chosen by whole levels, which changes both
// the table row and the closing sentence. For levels 2 and 5 the text lists "D2, D5".
std::string WaveletSummaryBody(int detrend, int function, int order, bool bestBasis, double energy,
                               const NCIntegralVector<int, -99>* detailLevels, int coefficients, bool energyRow) {
  const auto type = static_cast<Wavelet::WaveletFunctionType>(function);
  std::ostringstream body;
  // Inserting a null character pointer into a stream is undefined, so a missing name is written as
  // empty text.
  auto text = [](const char* s) { return s != nullptr ? s : ""; };
  body << "<table border=\"1\" cellspacing=\"0\" cellpading=\"0\">\n"
       << "<tr><th>Detrend mode<td>" << text(Wavelet::DetrendStr(static_cast<Wavelet::DetrendMode>(detrend)))
       << "</tr>\n"
       << "<tr><th>Wavelet function<td>" << text(Wavelet::WaveletFunctionStr(type)) << "</tr>\n"
       << "<tr><th>Wavelet order<td>" << text(Wavelet::GetFunctionOrderName(type, order)) << "</tr>\n"
       << "<tr><th>Compression method<td>" << (bestBasis ? "Best basis</tr>\n" : "DWT</tr>\n");
  if (energyRow)
    body << "<tr><th>Energy retained<td>" << (detailLevels != nullptr ? "By detail</tr>\n" : "By variance</tr>\n");
  body << "</table>\n";
  char energyText[64];
  std::snprintf(energyText, sizeof energyText, "%.2f", energy);
  if (detailLevels != nullptr) {
    body << "<p>The following detail levels were used:<br>\n";
    for (int i = 1; i <= detailLevels->Size(); ++i) body << (i > 1 ? ", " : "") << "D" << (*detailLevels)[i];
    body << ".</br>\n"
         << "These detail levels contained " << coefficients << " wavelet coefficients that retained " << energyText
         << "% of the total energy (sum of squares).</p>\n";
  } else {
    body << "<p>" << coefficients << " wavelet coefficients were used";
    // Exact comparison works because -99 is assigned as a marker, not calculated.
    if (energy == -99)
      body << ".</p>\n";
    else
      body << " retaining " << energyText << "% of the total energy (sum of squares).</p>\n";
  }
  return body.str();
}

WCSModel::WCSModel() = default;

// The arguments are copied and stay the caller's, and each pointer may be null. Without a
// transformation, one sized to length is made; without options, padding is on and the function,
// order and detrend members keep their initial values.
WCSModel::WCSModel(int length, const IndexVector* kept, const BoolVector* basis, const WaveletOptions* options,
                   const NCTransform* transformation, const IndexVector* detailLevels, double energy)
    : SpectralModel(options != nullptr ? options->GetUsePadding() : true),
      m_length(length),
      m_energy(energy),
      m_transform(transformation != nullptr ? *transformation : NCTransform(length)) {
  if (kept != nullptr) m_kept = *kept;
  if (basis != nullptr) m_basis = *basis;
  if (options != nullptr) {
    m_function = options->GetWaveletFunction();
    m_order = options->GetWaveletOrder();
    m_detrend = options->GetDetrend();
  }
  if (detailLevels != nullptr) m_detailLevels = std::make_unique<IndexVector>(*detailLevels);
}

WCSModel::WCSModel(std::istream& is) { is >> *this; }

// The owned lists are copied deeply. m_unique is shared instead, which works because the list is
// const and its setter replaces the pointer, not the contents. The streaming flag is not copied.
WCSModel::WCSModel(const WCSModel& other)
    : UStreamBase(other),
      SpectralModel(other),
      m_length(other.m_length),
      m_wcsOriginalIDs(other.m_wcsOriginalIDs ? std::make_unique<IDVector>(*other.m_wcsOriginalIDs) : nullptr),
      m_kept(other.m_kept),
      m_basis(other.m_basis),
      m_function(other.m_function),
      m_order(other.m_order),
      m_detrend(other.m_detrend),
      m_names(other.m_names ? std::make_unique<NCStringVector>(*other.m_names) : nullptr),
      m_detailLevels(other.m_detailLevels ? std::make_unique<IndexVector>(*other.m_detailLevels) : nullptr),
      m_energy(other.m_energy),
      m_transform(other.m_transform),
      m_unique(other.m_unique) {}

WCSModel::~WCSModel() = default;

const char* WCSModel::GetTransformName() const { return LanguageString::Get(SpectralText::WaveletCompression); }

// Gives one row per row of data and one column per entry of m_kept, in that order: with positions
// 1, 5 and 9 kept, column 2 holds coefficient 5. Null data give an empty matrix.
NCDataMatrix<float> WCSModel::Transform(const NCDataMatrix<float>* data) const {
  if (data == nullptr) return NCDataMatrix<float>();
  // The transformation works in place, so it gets a copy and the caller's data stay as they were.
  NCDataMatrix<float> copy(*data);
  if (m_transform.Size() > 0) {
    std::unique_ptr<NCTransformErrors> errors(m_transform.TransformMatrixNoBreak(&copy));
    // Values that fail to transform are reported to the user but do not stop the compression.
    if (errors && errors->Size() > 0) InformTransformErrors(*errors);
  }
  WaveletFilterHolder analysis{Wavelet::GetDecompositionFilter(static_cast<Wavelet::WaveletFunctionType>(m_function),
                                                               m_order)};
  NCDataVector<float>* offsets = nullptr;
  NCDataVector<float>* slopes = nullptr;
  const auto mode = static_cast<Wavelet::DetrendMode>(m_detrend);
  std::unique_ptr<NCDataMatrix<float>> coefficients(
      m_basis.Size() > 0
          ? Wavelet::ForwardTransformBestBasisObswise(&copy, &m_basis, analysis.filters, mode, offsets, slopes, nullptr)
          : Wavelet::ForwardTransformObswise(&copy, analysis.filters, mode, offsets, slopes, nullptr, GetUsePadding()));
  // The trend's offsets and slopes are dropped here, so BackwardTransform has none to work with.
  delete offsets;
  delete slopes;
  // No coefficients at all ends in an exception; single missing cells do not.
  if (!coefficients) throw Exception(CString(LanguageString::Get(SpectralText::WaveletMissingRow)));
  const int rows = data->SizeRows();
  const int kept = m_kept.Size();
  NCDataMatrix<float> out(rows, kept, NCMisVal<float>);
  for (int k = 1; k <= kept; ++k) {
    const int position = m_kept[k];
    // A position outside the coefficients leaves its column missing rather than shifting the later
    // columns, which must stay in step with m_kept.
    if (position < 1 || position > coefficients->SizeColumns()) continue;
    for (int i = 1; i <= rows && i <= coefficients->SizeRows(); ++i) out(i, k, (*coefficients)[i][position]);
  }
  return out;
}

// Returns a new vector of the original spectrum, which the caller owns. Any step that fails throws
// an NCError with the same text, and the smart pointers free what was made until then.
NCDataVector<float>* WCSModel::BackwardTransform(const NCDataVector<float>* v) const {
  const CString failure(LanguageString::Get(SpectralText::WaveletBackTransform));
  // Puts the kept values back at their positions in a full-length coefficient vector. A best basis
  // counts as padded here whatever the padding option says.
  std::unique_ptr<NCDataVector<float>> full(
      Wavelet::UncompressVector(v, &m_kept, m_length, nullptr, GetUsePadding() || m_basis.Size() > 0));
  if (!full) throw NCError(failure);
  WaveletFilterHolder synthesis{
      Wavelet::GetReconstructionFilter(static_cast<Wavelet::WaveletFunctionType>(m_function), m_order)};
  // Runs without detrending and with zero offset and slope, so a trend that Transform removed is
  // not added back.
  std::unique_ptr<NCDataVector<float>> spectrum(
      m_basis.Size() > 0 ? Wavelet::BackwardTransformBestBasis(full.get(), &m_basis, synthesis.filters,
                                                               Wavelet::DetrendNone, m_length, 0, 0, nullptr)
                         : Wavelet::BackwardTransform(full.get(), synthesis.filters, Wavelet::DetrendNone, m_length,
                                                      0, 0, nullptr));
  if (!spectrum) throw NCError(failure);
  // Undoes the variable transformation last, since Transform applied it first. Missing values are
  // passed over; a value that cannot be transformed back fails the whole call.
  for (int i = 1; i <= m_transform.Size() && i <= spectrum->Size(); ++i) {
    float value = (*spectrum)[i];
    if (IsNCMisVal(value)) continue;
    if (m_transform[i].BackTransformValue(&value) != NCTransformError::NoError) throw NCError(failure);
    (*spectrum)(i, value);
  }
  return spectrum.release();
}

// Reorders values, which are labelled by ids, into this model's own variable order. With own IDs
// 10, 20, 30, ids 30, 10 and values 1.5, 2, the result is 2, 0, 1.5. An ID that is not found gives
// 0, and of duplicates the first counts. The caller owns the result, which has the full length
// even if an argument is null.
NCDataVector<float>* WCSModel::GetTransformedVector(const NCDataVector<float>* values, const IDVector* ids) const {
  const IDVector* own = GetVarVec();
  const int n = own != nullptr ? own->Size() : 0;
  auto* out = new NCDataVector<float>(n, 0.0f);
  if (values == nullptr || ids == nullptr) return out;
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= ids->Size() && j <= values->Size(); ++j) {
      if ((*ids)[j] == (*own)[i]) {
        (*out)(i, (*values)[j]);
        break;
      }
    }
  }
  return out;
}

// Falls back step by step: the unique list if asked for and set, then the IDs set for this model,
// then the base class's list. The result stays owned by the model.
const SpectralModel::IDVector* WCSModel::GetWCSOriginalVarVec(bool unique) const {
  if (unique && m_unique) return m_unique.get();
  if (m_wcsOriginalIDs) return m_wcsOriginalIDs.get();
  return GetOriginalVarVec();
}

// Takes ownership of ids and frees the list held before; null clears it.
void WCSModel::SetWCSOriginalIDs(IDVector* ids) { m_wcsOriginalIDs.reset(ids); }

// Makes a new list instead of changing the old one, which copies of this model may still share.
void WCSModel::SetUniqieOriginalVars(const IDVector& ids) { m_unique = std::make_shared<const IDVector>(ids); }

CString WCSModel::GetVarName(int n) { return OvString::Format("WC_%d", n); }

// Names the variables in ids with the transformed ones replaced by the originals they came from.
// If variables 3 to 5 are transformed and stand for 8 originals, the result holds names 1 and 2,
// the 8 original names, then the names from 6 on. The caller owns the result; it is null without
// variables or ids, or if idIndex exceeds the ID levels.
NCStringVector* WCSModel::GetOriginalVarIDs(const NCVariables* variables, const IDVector* ids, int idIndex,
                                            const NCStringVector* names) const {
  if (variables == nullptr || ids == nullptr) return nullptr;
  if (idIndex > variables->GetNumVarObsIDs()) return nullptr;
  const IDVector* originals = GetWCSOriginalVarVec(true);
  const int m = originals != nullptr ? originals->Size() : 0;
  // An unknown ID gives an empty name, so the later names keep their places.
  auto nameOf = [&](unsigned long id) {
    const VarObsInfo* info = (*variables)[id];
    return info != nullptr ? CString(info->GetUserID(idIndex)) : CString();
  };
  std::unique_ptr<IndexVector> positions(GetTransformedIndexVector(ids, true));
  const int k = positions->Size();
  auto result = std::make_unique<NCStringVector>();
  // Nothing in ids comes from this filter, so the names are looked up one for one.
  if (k == 0) {
    for (int i = 1; i <= ids->Size(); ++i) result->push_back(nameOf((*ids)[i]));
    return result.release();
  }
  // The transformed variables are treated as one unbroken run from first to last; whatever lies
  // between is replaced with them.
  const int first = (*positions)[1];
  const int last = (*positions)[k];
  if (names != nullptr) {
    *result = *names;
    // The run would start beyond the end of the given names, so they are returned unchanged.
    if (first > result->Size() + 1) return result.release();
    // Resizes the run from k to m entries before it is overwritten. With k = 3 and m = 8, five
    // strings are inserted at first, and the names after the run move up by five.
    if (k > m)
      result->RemoveStrings(first, k - m);
    else if (m > k)
      result->InsertStrings(first, m - k);
    for (int j = 1; j <= m && first + j - 1 <= result->Size(); ++j) (*result)(first + j - 1, nameOf((*originals)[j]));
    return result.release();
  }
  for (int i = 1; i < first; ++i) result->push_back(nameOf((*ids)[i]));
  for (int j = 1; j <= m; ++j) result->push_back(nameOf((*originals)[j]));
  for (int i = last + 1; i <= ids->Size(); ++i) result->push_back(nameOf((*ids)[i]));
  return result.release();
}

// Looks up the name of a coefficient by its position in the full transform, not by its column. The
// names are made on the first call and kept; entry n belongs to m_kept[n]. A position that was not
// kept gives an empty string.
CString WCSModel::GetTransformedVariablePreefix(int position) const {
  if (!m_names) {
    m_names.reset(m_basis.Size() > 0 ? Wavelet::MakeVarNames("$WC", &m_kept, &m_basis)
                                     : Wavelet::MakeVarNames("$WC", &m_kept));
    // An empty list is stored if no names could be made, so the attempt is not repeated on each
    // call.
    if (!m_names) m_names = std::make_unique<NCStringVector>();
  }
  const int index = m_kept.Find(position, Unsorted, 1, -1);
  if (index < 1 || index > m_names->Size()) return CString();
  return (*m_names)[index];
}

std::string WCSModel::GetModelSummaryBody() const {
  return WaveletSummaryBody(m_detrend, m_function, m_order, m_basis.Size() > 0, m_energy, m_detailLevels.get(),
                            m_kept.Size(), m_energy != -99);
}

std::string WCSModel::GetModelSummary(const ModelProject*) const {
  return FramePage("<h1>Wavelet Compression, Spectral</h1>" + GetModelSummaryBody());
}

// ---- Stream record -------------------------------------------------------

bool WCSModel::UStreamableStartWrite(std::ostream& os) {
  // A second call within one pass succeeds without writing again. UStreamableReset clears the
  // flag, which reading uses as well, and must run before the next pass.
  if (m_wcsStarted) return true;
  m_wcsStarted = true;
  // The type's header comes first, then the base class's record, then this class's directory;
  // reading follows the same order.
  if (!MyStreamableData.Write(os) || !SpectralModel::UStreamableStartWrite(os)) return false;
  using namespace SpectralStream;
  // 11 entries cover the ids 0 to 10. A new entry needs a larger count here and a matching read in
  // ReadStreamDirectory.
  OutputStreamDirectory dir(os, 11);
  WriteInt32(m_length, dir.GetOutput(0));
  dir.GetOutput(1) << m_kept;
  // The width written must match the one read: detrend and function take 16 bits, length and order
  // 32.
  WriteInt16(m_detrend, dir.GetOutput(2));
  WriteInt16(m_function, dir.GetOutput(3));
  WriteInt32(m_order, dir.GetOutput(4));
  dir.GetOutput(5) << m_basis;
  dir.GetOutput(6) << m_transform;
  // Entries 7, 9 and 10 are written only if their list exists; the reader takes their absence as
  // null.
  if (m_wcsOriginalIDs) dir.GetOutput(7) << *m_wcsOriginalIDs;
  WriteDouble(m_energy, dir.GetOutput(8));
  if (m_detailLevels) dir.GetOutput(9) << *m_detailLevels;
  if (m_unique) dir.GetOutput(10) << *m_unique;
  dir.Close();
  return os.good();
}

bool WCSModel::UStreamableStartRead(std::istream& is) {
  if (m_wcsStarted) return true;
  m_wcsStarted = true;
  if (!MyStreamableData.Check(is) || !SpectralModel::UStreamableStartRead(is)) return false;
  // Cached names belong to the coefficients held before and would no longer fit the positions
  // about to be read.
  m_names.reset();
  const int version = GetUStreamVersionNumber();
  // Version 3 is the directory form; versions 1 and 2 are plain sequences. Other versions are
  // refused.
  if (version == 3) return ReadStreamDirectory(is);
  if (version == 1 || version == 2) return ReadOldVersion(is, version);
  return false;
}

bool WCSModel::ReadStreamDirectory(std::istream& is) {
  // A required entry that is missing or unreadable throws and ends as false. Members read before
  // that point keep their new values, so the object is then only partly filled.
  try {
    using namespace SpectralStream;
    InputStreamDirectory dir(is);
    ReadInt32(m_length, dir, 0, true);
    ReadObject(m_kept, dir, 1, true);
    ReadInt16(m_detrend, dir, 2, true);
    ReadInt16(m_function, dir, 3, true);
    ReadInt32(m_order, dir, 4, true);
    ReadObject(m_basis, dir, 5, true);
    ReadObject(m_transform, dir, 6, true);
    // Reset first, because a missing optional entry leaves its destination alone and the old list
    // would otherwise survive.
    m_wcsOriginalIDs.reset();
    auto originals = std::make_unique<IDVector>();
    // Read into a temporary that is adopted only on success, so a failed read leaves null and not
    // a half-filled list.
    if (ReadObject(*originals, dir, 7, false)) m_wcsOriginalIDs = std::move(originals);
    ReadDouble(m_energy, dir, 8, true);
    m_detailLevels.reset();
    auto levels = std::make_unique<IndexVector>();
    if (ReadObject(*levels, dir, 9, false)) m_detailLevels = std::move(levels);
    m_unique.reset();
    auto unique = std::make_shared<IDVector>();
    if (ReadObject(*unique, dir, 10, false)) m_unique = unique;
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return is.good();
}

// These versions have no directory, so each field must be read in exactly this order. Detrend
// mode, function and order were stored as text and are turned back into numbers here.
bool WCSModel::ReadOldVersion(std::istream& is, int version) {
  std::int32_t length = 0;
  if (!ReadFourBytes(&length, 1, is)) return false;
  m_length = length;
  is >> m_kept;
  CString detrend, function, order;
  if (!ReadBinaryString(detrend, is) || !ReadBinaryString(function, is) || !ReadBinaryString(order, is)) return false;
  m_detrend = Wavelet::Detrend(detrend, Wavelet::DetrendNone);
  const auto type = Wavelet::WaveletFunction(function, Wavelet::Daubechies);
  m_function = type;
  m_order = Wavelet::GetFunctionOrderIndex(type, order);
  // An order name that gives a negative index falls back to index 0.
  if (m_order < 0) m_order = 0;
  is >> m_basis >> m_transform;
  // One byte says whether the list follows; with 0 the stream goes straight on to the next field.
  unsigned char present = 0;
  if (!ReadBytes(&present, 1, is)) return false;
  m_wcsOriginalIDs.reset();
  if (present != 0) {
    m_wcsOriginalIDs = std::make_unique<IDVector>();
    is >> *m_wcsOriginalIDs;
  }
  // Version 1 carries neither energy nor levels. Setting -99 marks the energy as unknown, so the
  // summary leaves out its energy row.
  m_energy = -99;
  m_detailLevels.reset();
  if (version == 2) {
    if (!ReadEightBytes(&m_energy, 1, is)) return false;
    if (!ReadBytes(&present, 1, is)) return false;
    if (present != 0) {
      m_detailLevels = std::make_unique<IndexVector>();
      is >> *m_detailLevels;
    }
  }
  return is.good();
}

void WCSModel::UStreamableReset() {
  // This class's flag and the base class's must both be cleared, or the next pass would skip one
  // of the two records.
  m_wcsStarted = false;
  SpectralModel::UStreamableReset();
}
