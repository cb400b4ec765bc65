/*
 * Holds the settings and results of a wavelet compression of time series, and centres data, names
 * compressed observations, writes an HTML summary and streams itself. Transform does not compute
 * wavelet coefficients; it only removes column means. The write and read methods must agree on the
 * numbered directory entries, and both use m_wctsStarted so that the record is handled once until
 * UStreamableReset clears it.
 */
#include "spectral/WCTSModel.h"

#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>

#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/project/NCProjectBase.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCStringVector.h"
#include "numeric/wavelet/Wavelet.h"
#include "spectral/SpectralStreamSupport.h"
#include "spectral/SpectralStrings.h"
#include "spectral/WCSModel.h"
#include "streams/persist/ClassCreatorRegistry.h"
#include "streams/persist/ReadObjectAs.h"
#include "utilities/strings/LanguageString.h"

// Raising this version number needs a new case in UStreamableStartRead, which refuses versions it
// does not know.
OV_DEFINE_USTREAMABLE_DATA(WCTSModel, 2, "WCTSMODEL")

namespace {

// The target is replaced only after a successful read; on failure the caller's old one remains.
bool ReadSeriesTarget(std::unique_ptr<VariableInfo>& target, std::istream& is) {
  std::unique_ptr<VariableInfo> info = ReadObjectFromStreamAs<VariableInfo>(is);
  if (!info) return false;
  target = std::move(info);
  return true;
}

}  // namespace

WCTSModel::WCTSModel() = default;

// Everything passed in is copied or cloned, so the caller keeps its objects. Each pointer may be
// null; without options, padding is on.
WCTSModel::WCTSModel(const NCDataVector<float>* means, const WaveletOptions* options, const IndexVector* detailLevels,
                     float energy, int coefficientCount, const VariableInfo* target)
    : SpectralModel(options != nullptr ? options->GetUsePadding() : true),
      m_energy(energy),
      m_coefficientCount(coefficientCount),
      m_target(target != nullptr ? target->Clone() : nullptr) {
  if (means != nullptr) m_means = *means;
  if (options != nullptr) m_options = *options;
  if (detailLevels != nullptr) m_detailLevels = std::make_unique<IndexVector>(*detailLevels);
}

WCTSModel::WCTSModel(std::istream& is) { is >> *this; }

WCTSModel::WCTSModel(const WCTSModel& other)
    : UStreamBase(other),
      SpectralModel(other),
      m_means(other.m_means),
      m_options(other.m_options),
      m_detailLevels(other.m_detailLevels ? std::make_unique<IndexVector>(*other.m_detailLevels) : nullptr),
      m_energy(other.m_energy),
      m_coefficientCount(other.m_coefficientCount),
      m_target(other.m_target ? other.m_target->Clone() : nullptr) {}

WCTSModel::~WCTSModel() = default;

const char* WCTSModel::GetTransformName() const { return LanguageString::Get(SpectralText::WaveletCompressionTS); }

// An empty basis counts as none, so callers can pass the basis of a plain transform without
// checking it.
NCStringVector* WCTSModel::MakeObsNames(const IndexVector* kept, const BoolVector* basis) {
  if (basis != nullptr && basis->Size() > 0) return Wavelet::MakeVarNames("$WTS", kept, basis);
  return Wavelet::MakeVarNames("$WTS", kept);
}

NCDataMatrix<float> WCTSModel::Transform(const NCDataMatrix<float>* data) const {
  if (data == nullptr) return NCDataMatrix<float>();
  NCDataMatrix<float> out(*data);
  // With more than 10 rows the data supply their own column means; with 10 or fewer the stored
  // means are used, since a mean over so few rows would say little about the series. So 11 rows
  // are centred on themselves, while a single row is compared with the model's means instead of
  // becoming all zeros.
  const bool ownMeans = data->SizeRows() > 10;
  for (int j = 1; j <= out.SizeColumns(); ++j) {
    NCDataVector<float> column = out.GetColumn(j);
    if (ownMeans) {
      double mean = 0;
      column.DetrendMean(mean);
    } else {
      // Stored means are matched by column position. A column beyond them, such as the fourth when
      // three means are stored, becomes missing throughout instead of passing uncentred.
      const float mean = j <= m_means.Size() ? m_means[j] : NCMisVal<float>;
      for (int i = 1; i <= column.Size(); ++i) {
        const float x = column[i];
        column(i, IsNCMisVal(x) || IsNCMisVal(mean) ? NCMisVal<float> : x - mean);
      }
    }
    out.SetColumn(j, column);
  }
  return out;
}

std::string WCTSModel::GetModelSummary(const ModelProject*) const {
  std::ostringstream body;
  body << "<h1>Wavelet Compression, Time Series</h1>\n" << "<p>The following observations were compressed:<br>\n";
  const IDVector* obs = GetObsIDs();
  const NCObservations* observations = GetProject() != nullptr ? GetProject()->GetObservations() : nullptr;
  for (int i = 1; obs != nullptr && i <= obs->Size(); ++i) {
    // An observation that cannot be found still takes its place in the list, with an empty name.
    const ObservationInfo* info = observations != nullptr ? (*observations)[(*obs)[i]] : nullptr;
    body << (i > 1 ? ", " : "") << (info != nullptr ? info->GetUserID(1) : "");
  }
  body << ".</p>\n";
  std::string table = WaveletSummaryBody(m_options.GetDetrend(), m_options.GetWaveletFunction(),
                                         m_options.GetWaveletOrder(), m_options.GetIsBestBasis(), m_energy,
                                         m_detailLevels.get(), m_coefficientCount, true);
  // The target variable row goes before the end of the table.
  const std::string tableEnd = "</table>\n";
  // The shared summary is adapted by searching its text, so these literals must match what
  // WaveletSummaryBody produces, to the character. If its wording changes, the row or sentence is
  // left out without an error.
  const std::size_t at = table.find(tableEnd);
  if (at != std::string::npos)
    table.insert(at, std::string("<tr><th>Target variable<td>") + (m_target ? m_target->GetUserID(1) : "") +
                         "</tr>\n");
  // The time-series page always words the paragraph with " retaining ".
  const std::string plain = " wavelet coefficients were used.</p>\n";
  // Searched only after the row has been inserted, because the insertion shifts the positions
  // behind it.
  const std::size_t p = table.find(plain);
  if (p != std::string::npos) {
    char energy[64];
    std::snprintf(energy, sizeof energy, "%.2f", static_cast<double>(m_energy));
    table.replace(p, plain.size(),
                  std::string(" wavelet coefficients were used retaining ") + energy +
                      "% of the total energy (sum of squares).</p>\n");
  }
  body << table;
  return FramePage(body.str());
}

bool WCTSModel::UStreamableStartWrite(std::ostream& os) {
  // A repeated call within one write succeeds without writing the record twice.
  if (m_wctsStarted) return true;
  m_wctsStarted = true;
  if (!MyStreamableData.Write(os) || !SpectralModel::UStreamableStartWrite(os)) return false;
  OutputStreamDirectory dir(os, 6);
  dir.GetOutput(0) << m_means;
  dir.GetOutput(1) << m_options;
  // Entry 2 stays empty when there are no detail levels, and the reader treats it as optional.
  if (m_detailLevels) dir.GetOutput(2) << *m_detailLevels;
  SpectralStream::WriteFloat(m_energy, dir.GetOutput(3));
  SpectralStream::WriteInt32(m_coefficientCount, dir.GetOutput(4));
  // The target is mandatory: without one the write fails, just as reading fails when no target can
  // be restored.
  if (!m_target || !WriteObjectToStream(m_target.get(), dir.GetOutput(5))) return false;
  dir.Close();
  return os.good();
}

bool WCTSModel::UStreamableStartRead(std::istream& is) {
  if (m_wctsStarted) return true;
  m_wctsStarted = true;
  if (!MyStreamableData.Check(is) || !SpectralModel::UStreamableStartRead(is)) return false;
  switch (GetUStreamVersionNumber()) {
    case 1: {
      is >> m_means >> m_options;
      // Version 1 has no directory: the fields follow each other, so the reading order is fixed,
      // and one byte tells whether detail levels come next.
      unsigned char present = 0;
      if (!ReadBytes(&present, 1, is)) return false;
      m_detailLevels.reset();
      if (present != 0) {
        m_detailLevels = std::make_unique<IndexVector>();
        is >> *m_detailLevels;
      }
      std::int32_t count = 0;
      if (!ReadFourBytes(&m_energy, 1, is) || !ReadFourBytes(&count, 1, is)) return false;
      m_coefficientCount = count;
      return ReadSeriesTarget(m_target, is) && is.good();
    }
    case 2:
      try {
        using namespace SpectralStream;
        InputStreamDirectory dir(is);
        ReadObject(m_means, dir, 0, true);
        ReadObject(m_options, dir, 1, true);
        m_detailLevels.reset();
        // Read into a local list first, so that m_detailLevels stays null when the entry is absent
        // and "no levels" does not turn into an empty list.
        auto levels = std::make_unique<IndexVector>();
        if (ReadObject(*levels, dir, 2, false)) m_detailLevels = std::move(levels);
        ReadFloat(m_energy, dir, 3, true);
        ReadInt32(m_coefficientCount, dir, 4, true);
        // The target is an object with its own record, so it is read straight from the entry's
        // stream.
        std::istream* in = Entry(dir, 5, true);
        if (!ReadSeriesTarget(m_target, *in)) return false;
        dir.Close();
      } catch (const OvStreamError&) {
        return false;
      }
      return is.good();
    default:
      return false;
  }
}

// Clears the mark here and in the base class so that the same object can be written or read again;
// with the mark still set, the next call would return true without touching the stream.
void WCTSModel::UStreamableReset() {
  m_wctsStarted = false;
  SpectralModel::UStreamableReset();
}
