/*
 * Filters data by wavelet-transforming each row, keeping only the coefficients at the stored
 * positions and transforming back. DenoiseRows does the work for both classes: WDSModel hands it
 * the matrix as it is, WDTSModel the transposed one, so a row is a spectrum in the first and one
 * variable's series in the second. Each class writes its own header, then the base's part, then
 * its own directory of entries, and reads them back in that order. A started flag per class stops
 * a second pass through the same level until UStreamableReset clears it.
 */
#include "spectral/WDSModel.h"

#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>

#include "dataset/descriptors/VariableInfo.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/wavelet/Wavelet.h"
#include "spectral/SpectralStreamSupport.h"
#include "spectral/SpectralStrings.h"
#include "spectral/WCSModel.h"
#include "streams/persist/ClassCreatorRegistry.h"
#include "streams/persist/ReadObjectAs.h"
#include "utilities/Exception.h"
#include "utilities/strings/LanguageString.h"

// The number is the record version; raising it needs a new case in UStreamableStartRead, with the
// older cases kept for stored records.
OV_DEFINE_USTREAMABLE_DATA(WDSModel, 3, "WDSMODEL")
OV_DEFINE_USTREAMABLE_DATA(WDTSModel, 2, "WDTSMODEL")

namespace {

// Holds both filter sets for one DenoiseRows call, so that they are cleaned up on the normal
// return and also when a row throws.
struct DenoiseFilterPair {
  Wavelet::WaveletFilters analysis;
  Wavelet::WaveletFilters synthesis;
  ~DenoiseFilterPair() {
    analysis.CleanUp();
    synthesis.CleanUp();
  }
};

// Smallest power of two not below n: 700 gives 1024, 512 stays 512, and 0 or 1 gives 1.
int DenoiseNextPowerOfTwo(int n) {
  int p = 1;
  while (p < n) p *= 2;
  return p;
}

// The polymorphic target variable of a time-series record.
bool ReadTargetVariable(std::unique_ptr<VariableInfo>& target, std::istream& is) {
  // Read into a local first, so a failed read leaves the target already held in place.
  std::unique_ptr<VariableInfo> info = ReadObjectFromStreamAs<VariableInfo>(is);
  if (!info) return false;
  target = std::move(info);
  return true;
}

}  // namespace

WDSModel::WDSModel() = default;

// Copies whatever is passed; the caller keeps its objects. Any pointer may be null: the member
// then keeps its default, and null options also turn padding on in the base.
WDSModel::WDSModel(const IndexVector* kept, const BoolVector* basis, const WaveletOptions* options, float energy,
                   const IndexVector* detailLevels)
    : SpectralModel(options != nullptr ? options->GetUsePadding() : true), m_energy(energy) {
  if (kept != nullptr) m_kept = *kept;
  if (basis != nullptr) m_basis = *basis;
  if (options != nullptr) m_options = *options;
  if (detailLevels != nullptr) m_detailLevels = std::make_unique<IndexVector>(*detailLevels);
}

WDSModel::WDSModel(std::istream& is) { is >> *this; }

// UStreamBase is a virtual base, so the most derived class has to copy it by name or it would be
// default-constructed. The detail levels are cloned because a unique_ptr can't be shared, and
// m_wdsStarted is left out so the copy begins with no streaming pass under way.
WDSModel::WDSModel(const WDSModel& other)
    : UStreamBase(other),
      SpectralModel(other),
      m_kept(other.m_kept),
      m_basis(other.m_basis),
      m_options(other.m_options),
      m_energy(other.m_energy),
      m_detailLevels(other.m_detailLevels ? std::make_unique<IndexVector>(*other.m_detailLevels) : nullptr) {}

WDSModel::~WDSModel() = default;

const char* WDSModel::GetTransformName() const { return LanguageString::Get(SpectralText::WaveletDenoising); }

NCDataMatrix<float> WDSModel::DenoiseRows(const NCDataMatrix<float>& data) const {
  const int rows = data.SizeRows();
  const int columns = data.SizeColumns();
  // With 700 columns and no padding asked for, an empty basis gives a length of 700, while a
  // stored basis gives 1024.
  const bool bestBasis = m_basis.Size() > 0;
  // A wavelet-packet basis always splits the row padded to a power of two,
  // so its coefficients fill that length even without padding asked for.
  const int length = GetUsePadding() || bestBasis ? DenoiseNextPowerOfTwo(columns) : columns;
  // One buffer serves all rows; it has the full transform length, not the column count, because
  // kept positions count coefficients.
  NCDataVector<float> holder(length, 0.0f);
  const auto function = m_options.GetWaveletFunction();
  DenoiseFilterPair filters{Wavelet::GetDecompositionFilter(function, m_options.GetWaveletOrder()),
                            Wavelet::GetReconstructionFilter(function, m_options.GetWaveletOrder())};
  // Starts out all missing, so a cell that the back-transform doesn't reach stays missing instead
  // of reading as zero.
  NCDataMatrix<float> out(rows, columns, NCMisVal<float>);
  for (int i = 1; i <= rows; ++i) {
    // The forward transform fills these with the trend it removed; they are not used afterwards.
    double offset = 0, slope = 0;
    std::unique_ptr<NCDataVector<float>> coefficients(
        bestBasis ? Wavelet::ForwardTransformBestBasis(&data[i], &m_basis, filters.analysis, m_options.GetDetrend(),
                                                       offset, slope, nullptr)
                  : Wavelet::ForwardTransform(&data[i], filters.analysis, m_options.GetDetrend(), offset, slope,
                                              nullptr, GetUsePadding()));
    if (!coefficients)
      throw Exception(CString(LanguageString::Get(SpectralText::WaveletDenoiseMissingForward)));
    // Clears the previous row's coefficients; without this they would leak into the current row.
    holder.SetAllValues(0.0f);
    // Positions are one-based and are copied to the same place, so the order of m_kept doesn't
    // matter and a duplicate has no effect. Positions outside either vector are skipped: with a
    // length of 8 and kept positions 1, 3 and 9, only 1 and 3 are copied and the other six slots
    // stay zero.
    for (int k = 1; k <= m_kept.Size(); ++k) {
      const int position = m_kept[k];
      if (position >= 1 && position <= length && position <= coefficients->Size())
        holder(position, (*coefficients)[position]);
    }
    // DetrendNone with a zero offset and slope keeps the removed trend out of the result, so the
    // output is detrended even when m_options asks for detrending. The basis has to be the one
    // used in the forward step, since it defines what each position means.
    std::unique_ptr<NCDataVector<float>> row(
        bestBasis ? Wavelet::BackwardTransformBestBasis(&holder, &m_basis, filters.synthesis, Wavelet::DetrendNone,
                                                        columns, 0, 0, nullptr)
                  : Wavelet::BackwardTransform(&holder, filters.synthesis, Wavelet::DetrendNone, columns, 0, 0,
                                               nullptr));
    if (!row) throw Exception(CString(LanguageString::Get(SpectralText::WaveletDenoiseMissingBackward)));
    for (int k = 1; k <= columns && k <= row->Size(); ++k) out(i, k, (*row)[k]);
  }
  return out;
}

NCDataMatrix<float> WDSModel::Transform(const NCDataMatrix<float>* data) const {
  if (data == nullptr) return NCDataMatrix<float>();
  return DenoiseRows(*data);
}

// Body without the page frame, so that WDTSModel can put its own heading and paragraphs around it.
// An energy of -99 means that none was recorded, which the last argument passes on; the exact
// comparison works because a float holds -99 exactly.
std::string WDSModel::GetHTMLBody() const {
  return WaveletSummaryBody(m_options.GetDetrend(), m_options.GetWaveletFunction(), m_options.GetWaveletOrder(),
                            m_basis.Size() > 0, m_energy, m_detailLevels.get(), m_kept.Size(), m_energy != -99);
}

std::string WDSModel::GetModelSummary(const ModelProject*) const {
  return FramePage("<h1>Wavelet Denoising, Spectral</h1>\n" + GetHTMLBody());
}

// The flag is set before any output, so a repeated call in the same pass returns true and writes
// nothing. For a WDTSModel the order on the stream is its header, the WDS header, the
// SpectralModel part, the WDS directory and then its own directory.
bool WDSModel::UStreamableStartWrite(std::ostream& os) {
  if (m_wdsStarted) return true;
  m_wdsStarted = true;
  if (!MyStreamableData.Write(os) || !SpectralModel::UStreamableStartWrite(os)) return false;
  // The entry numbers are the format: ReadStreamDirectory looks them up by the same ids. Entry 4
  // gets no data when there are no detail levels.
  OutputStreamDirectory dir(os, 5);
  dir.GetOutput(0) << m_kept;
  dir.GetOutput(1) << m_options;
  dir.GetOutput(2) << m_basis;
  SpectralStream::WriteFloat(m_energy, dir.GetOutput(3));
  if (m_detailLevels) dir.GetOutput(4) << *m_detailLevels;
  dir.Close();
  return os.good();
}

bool WDSModel::UStreamableStartRead(std::istream& is) {
  if (m_wdsStarted) return true;
  m_wdsStarted = true;
  if (!MyStreamableData.Check(is) || !SpectralModel::UStreamableStartRead(is)) return false;
  switch (GetUStreamVersionNumber()) {
    // Version 1 stored the options as three text strings instead of a WaveletOptions record.
    case 1: {
      is >> m_kept;
      CString detrend, function, order;
      if (!ReadBinaryString(detrend, is) || !ReadBinaryString(function, is) || !ReadBinaryString(order, is))
        return false;
      m_options.SetDetrend(Wavelet::Detrend(detrend, Wavelet::DetrendNone));
      const auto type = Wavelet::WaveletFunction(function, Wavelet::Daubechies);
      m_options.SetWaveletFunction(type);
      // The order index is looked up within a function type, so the type has to be resolved first.
      m_options.SetWaveletOrder(Wavelet::GetFunctionOrderIndex(type, order));
      is >> m_basis;
      // This version carries neither value, so both are reset in case the object held others
      // before the read.
      m_energy = -99;
      m_detailLevels.reset();
      return is.good();
    }
    case 2: {
      is >> m_kept >> m_options >> m_basis;
      // Version 2 has no directory; one byte tells whether detail levels follow.
      unsigned char present = 0;
      if (!ReadFourBytes(&m_energy, 1, is) || !ReadBytes(&present, 1, is)) return false;
      m_detailLevels.reset();
      if (present != 0) {
        m_detailLevels = std::make_unique<IndexVector>();
        is >> *m_detailLevels;
      }
      return is.good();
    }
    case 3:
      return ReadStreamDirectory(is);
    default:
      return false;
  }
}

// Entries 0 to 3 are required and entry 4 is optional, as the last argument of each read says. A
// stream error becomes a false return, but members read before it keep their new values.
bool WDSModel::ReadStreamDirectory(std::istream& is) {
  try {
    using namespace SpectralStream;
    InputStreamDirectory dir(is);
    ReadObject(m_kept, dir, 0, true);
    ReadObject(m_options, dir, 1, true);
    ReadObject(m_basis, dir, 2, true);
    ReadFloat(m_energy, dir, 3, true);
    m_detailLevels.reset();
    // Read into a temporary, so that m_detailLevels stays null when the entry is absent.
    auto levels = std::make_unique<IndexVector>();
    if (ReadObject(*levels, dir, 4, false)) m_detailLevels = std::move(levels);
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return is.good();
}

// Needed between two passes: with the flag still set, the next write or read would return true at
// once without touching the stream.
void WDSModel::UStreamableReset() {
  m_wdsStarted = false;
  SpectralModel::UStreamableReset();
}

// ---- WDTSModel -----------------------------------------------------------

WDTSModel::WDTSModel() = default;

// The target is cloned, so the caller keeps its own. A null target is accepted here, but such a
// model can't be stored.
WDTSModel::WDTSModel(const IndexVector* kept, const BoolVector* basis, const WaveletOptions* options, float energy,
                     const IndexVector* detailLevels, int decimation, const VariableInfo* target)
    : WDSModel(kept, basis, options, energy, detailLevels),
      m_decimation(decimation),
      m_target(target != nullptr ? target->Clone() : nullptr) {}

// The WDS base is default-constructed; this single read fills its part too, through
// UStreamableStartRead.
WDTSModel::WDTSModel(std::istream& is) { is >> *this; }

WDTSModel::WDTSModel(const WDTSModel& other)
    : UStreamBase(other),
      WDSModel(other),
      m_decimation(other.m_decimation),
      m_target(other.m_target ? other.m_target->Clone() : nullptr) {}

// Defined here because the header only forward-declares VariableInfo, and the unique_ptr needs the
// full type to delete it.
WDTSModel::~WDTSModel() = default;

const char* WDTSModel::GetTransformName() const { return LanguageString::Get(SpectralText::WaveletDenoisingTS); }

// DenoiseRows works along rows, while a series runs down a column. A matrix of 1000 observations
// by 5 variables becomes 5 by 1000, is denoised as five series and is turned back to 1000 by 5.
NCDataMatrix<float> WDTSModel::Transform(const NCDataMatrix<float>* data) const {
  if (data == nullptr) return NCDataMatrix<float>();
  NCDataMatrix<float> series(*data);
  series.Transpose();
  NCDataMatrix<float> out = DenoiseRows(series);
  out.Transpose();
  return out;
}

std::string WDTSModel::GetModelSummary(const ModelProject*) const {
  std::ostringstream body;
  body << "<h1>Wavelet Denoising, Time Series</h1>\n" << GetHTMLBody();
  // A decimation of 4 means that one observation in four was kept and reads as "removing 3 out of
  // every 4".
  if (m_decimation == 1) {
    body << "<p>The dataset was not decimated.</p>";
  } else {
    body << "<p>The dataset was decimated by removing " << (m_decimation - 1) << " out of every " << m_decimation
         << " observations.";
  }
  if (GetDetailLevels() != nullptr)
    body << "<p>The target variable used was " << (m_target ? m_target->GetUserID(1) : "") << ".<p>\n";
  return FramePage(body.str());
}

bool WDTSModel::UStreamableStartWrite(std::ostream& os) {
  if (m_wdtsStarted) return true;
  m_wdtsStarted = true;
  if (!MyStreamableData.Write(os) || !WDSModel::UStreamableStartWrite(os)) return false;
  OutputStreamDirectory dir(os, 2);
  SpectralStream::WriteInt32(m_decimation, dir.GetOutput(0));
  std::ostream& target = dir.GetOutput(1);
  // The target is mandatory in the record; without one the write reports failure.
  if (!m_target || !WriteObjectToStream(m_target.get(), target)) return false;
  dir.Close();
  return os.good();
}

bool WDTSModel::UStreamableStartRead(std::istream& is) {
  if (m_wdtsStarted) return true;
  m_wdtsStarted = true;
  if (!MyStreamableData.Check(is) || !WDSModel::UStreamableStartRead(is)) return false;
  // Selects by the version of this class's own record, which is numbered apart from the WDS record
  // read just before.
  switch (WDTSModel::GetUStreamVersionNumber()) {
    case 1: {
      std::int32_t decimation = 1;
      if (!ReadFourBytes(&decimation, 1, is)) return false;
      m_decimation = decimation;
      return ReadTargetVariable(m_target, is) && is.good();
    }
    case 2: {
      InputStreamDirectory dir(is);
      std::istream* in = dir.GetInput(0);
      std::int32_t decimation = 1;
      if (in == nullptr || !ReadFourBytes(&decimation, 1, *in)) return false;
      m_decimation = decimation;
      in = dir.GetInput(1);
      if (in == nullptr || !ReadTargetVariable(m_target, *in)) return false;
      dir.Close();
      return is.good();
    }
    default:
      return false;
  }
}

void WDTSModel::UStreamableReset() {
  m_wdtsStarted = false;
  WDSModel::UStreamableReset();
}
