/*
 * Chains a wavelet compression and an orthogonal signal correction into one filter, in either
 * order: WOSCModel compresses and then corrects, OSCWModel corrects and then compresses. Transform
 * feeds the first part's result to the second, and the identifier setters follow the same chain,
 * so the second part's original variables come from the first part. Copies of a model share the
 * two use-counted parts, so a change made to a part through one copy is seen by the others. Both
 * classes store their parts through the same helpers and in the same layout, whichever part is
 * applied first.
 */
#include "spectral/WOSCModel.h"

#include <istream>
#include <ostream>

#include "numeric/containers/NCIntegralVector.h"
#include "spectral/OSCModel.h"
#include "spectral/SpectralStreamSupport.h"
#include "spectral/WCSModel.h"
#include "utilities/Exception.h"

OV_DEFINE_USTREAMABLE_DATA(WOSCModel, 2, "WOSCMODEL")
OV_DEFINE_USTREAMABLE_DATA(OSCWModel, 2, "OSCWMODEL")

namespace {

// Gives each receiver a vector of its own, so that the model and its parts never hold the same
// pointer. A null list becomes an empty vector, not a null pointer.
SpectralModel::IDVector* CopyOrEmpty(const SpectralModel::IDVector* ids) {
  return ids != nullptr ? new SpectralModel::IDVector(*ids) : new SpectralModel::IDVector();
}

// Gives back the one use count held on the part. The part isn't deleted directly because a copy of
// the model may still hold it; clearing the pointer prevents a second release.
template <class Part>
void ReleasePart(Part*& part) {
  if (part != nullptr) part->DecrementUseCount();
  part = nullptr;
}

// Reads a part's record into the part held, or into a new part.
template <class Part>
bool ReadPart(Part*& part, std::istream& is) {
  // A part already held is read in place, so other holders of it see the new contents. A new part
  // starts with the use count that ReleasePart later gives back, and it stays assigned even when
  // the read fails, so the destructor still releases it.
  if (part == nullptr) {
    part = new Part(is);
  } else {
    is >> *part;
  }
  return is.good();
}

// An absent entry counts as a failure, since a stored filter needs both parts.
template <class Part>
bool ReadPartEntry(Part*& part, InputStreamDirectory& dir, unsigned short id) {
  std::istream* in = dir.GetInput(id);
  return in != nullptr && ReadPart(part, *in);
}

// The two parts' records, compression first, in a stream directory.
bool WriteParts(WCSModel& compression, OSCModel& correction, std::ostream& os) {
  // Entry 0 is the compression for OSCWModel as well, although that class applies it second;
  // ReadParts relies on this.
  OutputStreamDirectory dir(os, 2);
  dir.GetOutput(0) << compression;
  dir.GetOutput(1) << correction;
  dir.Close();
  return os.good();
}

// Version 1 stored the two records one after the other, version 2 in a
// stream directory.
bool ReadParts(int version, WCSModel*& compression, OSCModel*& correction, std::istream& is) {
  switch (version) {
    // Nothing marks where the first record ends, so the correction can be read only after the
    // compression has consumed exactly its own bytes; the && stops at the first failure.
    case 1:
      return ReadPart(compression, is) && ReadPart(correction, is);
    case 2: {
      InputStreamDirectory dir(is);
      if (!ReadPartEntry(compression, dir, 0) || !ReadPartEntry(correction, dir, 1)) return false;
      dir.Close();
      return is.good();
    }
    default:
      return false;
  }
}

// Always throws; the matrix return type only lets both Transform methods use it in a return
// statement.
NCDataMatrix<float> NoPartTransform() { throw Exception(CString("The combined wavelet and OSC filter has no parts.")); }

}  // namespace

// ---- WOSCModel -----------------------------------------------------------

WOSCModel::WOSCModel(WCSModel* compression, OSCModel* correction)
    : m_compression(compression), m_correction(correction) {}

// Both part pointers are still null at this point, so the read creates both parts.
WOSCModel::WOSCModel(std::istream& is) { is >> *this; }

// Takes an additional count on each part, which the destructor of this copy gives back. Without
// it, the first model destroyed would release parts the other still uses. UStreamBase is named
// because a virtual base is initialised by the most derived class.
WOSCModel::WOSCModel(const WOSCModel& other)
    : UStreamBase(other), SpectralModel(other), m_compression(other.m_compression), m_correction(other.m_correction) {
  if (m_compression != nullptr) m_compression->IncrementUseCount();
  if (m_correction != nullptr) m_correction->IncrementUseCount();
}

WOSCModel::~WOSCModel() {
  ReleasePart(m_correction);
  ReleasePart(m_compression);
}

int WOSCModel::GetComponents() const { return m_correction != nullptr ? m_correction->GetComponents() : 0; }
const SpectralModel::IndexVector* WOSCModel::GetCompressedIndex() const {
  return m_compression != nullptr ? m_compression->GetCompressedIndex() : nullptr;
}
const WCSModel* WOSCModel::GetWCSModel() const { return m_compression; }
const OSCModel* WOSCModel::GetOSCModel() const { return m_correction; }

// The step applied last comes first in the name: a compression prefix of "X" gives "OSC:X:", and
// without a compression part the result is "OSC::".
CString WOSCModel::GetTransformedVariablePreefix(int n) const {
  const CString part = m_compression != nullptr ? m_compression->GetTransformedVariablePreefix(n) : CString();
  return CString("OSC:") + part + ":";
}

// Both parts must be present, otherwise an exception is thrown. The data pointer goes to the
// compression unchecked, so null is left for that part to handle.
NCDataMatrix<float> WOSCModel::Transform(const NCDataMatrix<float>* data) const {
  if (m_compression == nullptr || m_correction == nullptr) return NoPartTransform();
  const NCDataMatrix<float> compressed = m_compression->Transform(data);
  return m_correction->Transform(&compressed);
}

// The parts get copies made after the base call, so ids has to be still valid when that call
// returns.
void WOSCModel::SetTransformedIDs(IDVector* ids) {
  SpectralModel::SetTransformedIDs(ids);
  if (m_compression != nullptr) m_compression->SetTransformedIDs(CopyOrEmpty(ids));
  if (m_correction != nullptr) m_correction->SetTransformedIDs(CopyOrEmpty(ids));
}

// The correction works on the compressed variables, so it gets the compression's variable list
// instead of ids. The compression is given its own identifiers first, before that list is asked
// for.
void WOSCModel::SetOriginalIDs(IDVector* ids) {
  SpectralModel::SetOriginalIDs(ids);
  if (m_compression != nullptr) m_compression->SetOriginalIDs(CopyOrEmpty(ids));
  if (m_correction != nullptr)
    m_correction->SetOriginalIDs(CopyOrEmpty(m_compression != nullptr ? m_compression->GetVarVec() : nullptr));
}

// Neither step changes which observations there are, so both parts get the same list.
void WOSCModel::SetObsIDs(IDVector* ids) {
  SpectralModel::SetObsIDs(ids);
  if (m_compression != nullptr) m_compression->SetObsIDs(CopyOrEmpty(ids));
  if (m_correction != nullptr) m_correction->SetObsIDs(CopyOrEmpty(ids));
}

// Uses the parts' summary bodies, not their full summaries, so that the page is framed only once.
// A missing part leaves its heading with nothing below it.
std::string WOSCModel::GetModelSummary(const ModelProject*) const {
  std::string body = "<h1>Wavelet Compression - Orthogonal Signal Correction</h1>\n";
  body += "<p>The filter is a combination of spectral wavelet compression and OSC.</p>";
  body += "<h2><br>Summary of the spectral wavelet compression part of the filter</h2>\n";
  if (m_compression != nullptr) body += m_compression->GetModelSummaryBody();
  body += "<h2><br>Summary of the OSC part of the filter</h2>\n";
  if (m_correction != nullptr) body += m_correction->GetModelSummaryBody();
  return FramePage(body);
}

// The parts are checked before the first byte goes out, so a model without both of them leaves the
// stream untouched and returns false.
bool WOSCModel::UStreamableStartWrite(std::ostream& os) {
  if (m_woscStarted) return true;
  m_woscStarted = true;
  if (m_compression == nullptr || m_correction == nullptr) return false;
  if (!MyStreamableData.Write(os) || !SpectralModel::UStreamableStartWrite(os)) return false;
  return WriteParts(*m_compression, *m_correction, os);
}

// A false return can leave one part read and the other not, for instance when the second record is
// cut short.
bool WOSCModel::UStreamableStartRead(std::istream& is) {
  if (m_woscStarted) return true;
  m_woscStarted = true;
  if (!MyStreamableData.Check(is) || !SpectralModel::UStreamableStartRead(is)) return false;
  return ReadParts(GetUStreamVersionNumber(), m_compression, m_correction, is);
}

// Clears the flag that would make the next write or read return early; the parts are not reset
// here.
void WOSCModel::UStreamableReset() {
  m_woscStarted = false;
  SpectralModel::UStreamableReset();
}

// ---- OSCWModel -----------------------------------------------------------

OSCWModel::OSCWModel(OSCModel* correction, WCSModel* compression)
    : m_correction(correction), m_compression(compression) {}

OSCWModel::OSCWModel(std::istream& is) { is >> *this; }

// Shares both parts like the WOSCModel copy, with one more use count on each.
OSCWModel::OSCWModel(const OSCWModel& other)
    : UStreamBase(other), SpectralModel(other), m_correction(other.m_correction), m_compression(other.m_compression) {
  if (m_compression != nullptr) m_compression->IncrementUseCount();
  if (m_correction != nullptr) m_correction->IncrementUseCount();
}

OSCWModel::~OSCWModel() {
  ReleasePart(m_correction);
  ReleasePart(m_compression);
}

const SpectralModel::IndexVector* OSCWModel::GetCompressedIndex() const {
  return m_compression != nullptr ? m_compression->GetCompressedIndex() : nullptr;
}
const WCSModel* OSCWModel::GetWCSModel() const { return m_compression; }
const OSCModel* OSCWModel::GetOSCModel() const { return m_correction; }

// Mirrors the order of the steps: a compression prefix of "X" gives "X:OSC:", and without a
// compression part the result is ":OSC:".
CString OSCWModel::GetTransformedVariablePreefix(int n) const {
  const CString part = m_compression != nullptr ? m_compression->GetTransformedVariablePreefix(n) : CString();
  return part + ":OSC:";
}

// The reverse chain: the compression has to be given corrected data, not the raw input.
NCDataMatrix<float> OSCWModel::Transform(const NCDataMatrix<float>* data) const {
  if (m_compression == nullptr || m_correction == nullptr) return NoPartTransform();
  const NCDataMatrix<float> corrected = m_correction->Transform(data);
  return m_compression->Transform(&corrected);
}

void OSCWModel::SetTransformedIDs(IDVector* ids) {
  SpectralModel::SetTransformedIDs(ids);
  if (m_compression != nullptr) m_compression->SetTransformedIDs(CopyOrEmpty(ids));
  if (m_correction != nullptr) m_correction->SetTransformedIDs(CopyOrEmpty(ids));
}

// Here the correction sees the original variables and gets ids, while the compression gets a copy
// of the correction's variable list, or an empty one if there is none.
void OSCWModel::SetOriginalIDs(IDVector* ids) {
  SpectralModel::SetOriginalIDs(ids);
  if (m_compression != nullptr)
    m_compression->SetOriginalIDs(CopyOrEmpty(m_correction != nullptr ? m_correction->GetVarVec() : nullptr));
  if (m_correction != nullptr) m_correction->SetOriginalIDs(CopyOrEmpty(ids));
}

void OSCWModel::SetObsIDs(IDVector* ids) {
  SpectralModel::SetObsIDs(ids);
  if (m_compression != nullptr) m_compression->SetObsIDs(CopyOrEmpty(ids));
  if (m_correction != nullptr) m_correction->SetObsIDs(CopyOrEmpty(ids));
}

std::string OSCWModel::GetModelSummary(const ModelProject*) const {
  std::string body = "<h1>Orthogonal Signal Correction - Wavelet Compression</h1>\n";
  body += "<p>The filter is a combination of OSC and spectral wavelet compression.</p>";
  body += "<h2><br>Summary of the OSC part of the filter</h2>\n";
  if (m_correction != nullptr) body += m_correction->GetModelSummaryBody();
  body += "<h2><br>Summary of the spectral wavelet compression part of the filter</h2>\n";
  if (m_compression != nullptr) body += m_compression->GetModelSummaryBody();
  return FramePage(body);
}

// Checks for both parts before writing, then uses the shared layout with the compression as entry
// 0, not in the order of application.
bool OSCWModel::UStreamableStartWrite(std::ostream& os) {
  if (m_oscwStarted) return true;
  m_oscwStarted = true;
  if (m_compression == nullptr || m_correction == nullptr) return false;
  if (!MyStreamableData.Write(os) || !SpectralModel::UStreamableStartWrite(os)) return false;
  return WriteParts(*m_compression, *m_correction, os);
}

// ReadParts takes the compression first, matching WriteParts; swapping the arguments here would
// not compile, as the part types differ.
bool OSCWModel::UStreamableStartRead(std::istream& is) {
  if (m_oscwStarted) return true;
  m_oscwStarted = true;
  if (!MyStreamableData.Check(is) || !SpectralModel::UStreamableStartRead(is)) return false;
  return ReadParts(GetUStreamVersionNumber(), m_compression, m_correction, is);
}

void OSCWModel::UStreamableReset() {
  m_oscwStarted = false;
  SpectralModel::UStreamableReset();
}
