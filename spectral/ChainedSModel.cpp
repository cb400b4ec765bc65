/*
 * Makes a list of spectral models behave as one model: Transform sends the data through the
 * members in order, each taking the result of the one before. Other queries are answered from the
 * members, by the first one of a given type, by the largest value or by joining their texts. The
 * chain holds one use of each member and gives it back in ReleaseMembers. Writing and reading
 * share the flag m_chainStarted, so UStreamableReset must run between two passes.
 */
#include "spectral/ChainedSModel.h"

#include <algorithm>
#include <memory>
#include <string>
#include <istream>
#include <ostream>
#include <sstream>

#include "numeric/containers/NCIntegralVector.h"
#include "spectral/OSCModel.h"
#include "spectral/SpectralStreamSupport.h"
#include "spectral/WCSModel.h"
#include "streams/persist/ClassCreatorRegistry.h"

OV_DEFINE_USTREAMABLE_DATA(ChainedSModel, 1, "CHAINEDSMODEL")

ChainedSModel::ChainedSModel(const std::vector<SpectralModel*>& members) : SpectralModel(true) {
  // The use count is not raised here although ReleaseMembers lowers it, so the caller hands over
  // one use per entry, and a model listed twice needs two. Null entries are dropped and later ones
  // move up: {A, null, B} makes B member 2.
  for (SpectralModel* member : members)
    if (member != nullptr) m_members.push_back(member);
}

// The chain's own base part starts as a copy of base; the members are taken over as they are.
ChainedSModel::ChainedSModel(const std::vector<SpectralModel*>& members, SpectralModel& base) : SpectralModel(base) {
  for (SpectralModel* member : members)
    if (member != nullptr) m_members.push_back(member);
}

ChainedSModel::ChainedSModel(SpectralModel* first, SpectralModel* second) : SpectralModel(true) {
  for (SpectralModel* member : {first, second})
    if (member != nullptr) m_members.push_back(member);
}

ChainedSModel::ChainedSModel(std::istream& is) : SpectralModel(true) {
  // A member that raises while it is read (a plug-in filter whose library
  // cannot be bound) ends the read; the members read so far are released,
  // as no destructor runs for a chain that was never made.
  try {
    is >> *this;
  } catch (...) {
    ReleaseMembers();
    throw;
  }
}

ChainedSModel::~ChainedSModel() { ReleaseMembers(); }

// Emptying the list makes a second call harmless and keeps pointers that may no longer be valid
// from being used again.
void ChainedSModel::ReleaseMembers() {
  for (SpectralModel* member : m_members) member->DecrementUseCount();
  m_members.clear();
}

// Counts from 1: with three members, 1 to 3 are valid, and 0 or 4 gives null. The range check
// comes before the cast, which would turn a negative n into a huge index.
const SpectralModel* ChainedSModel::GetChainedModel(int n) const {
  if (n < 1 || n > static_cast<int>(m_members.size())) return nullptr;
  return m_members[static_cast<std::size_t>(n - 1)];
}

// -1 means that the chain has no OSCModel.
int ChainedSModel::GetComponents() const {
  const OSCModel* osc = GetOSCModel();
  return osc != nullptr ? osc->GetComponents() : -1;
}

const SpectralModel::IndexVector* ChainedSModel::GetCompressedIndex() const {
  const WCSModel* wcs = GetWCSModel();
  return wcs != nullptr ? wcs->GetCompressedIndex() : nullptr;
}

// The first match in chain order wins. A chain that is itself a member is not searched inside.
const WCSModel* ChainedSModel::GetWCSModel() const {
  for (const SpectralModel* member : m_members)
    if (const auto* wcs = dynamic_cast<const WCSModel*>(member)) return wcs;
  return nullptr;
}

const OSCModel* ChainedSModel::GetOSCModel() const {
  for (const SpectralModel* member : m_members)
    if (const auto* osc = dynamic_cast<const OSCModel*>(member)) return osc;
  return nullptr;
}

CString ChainedSModel::GetTransformedVariablePreefix(int n) const {
  CString prefix;
  // Goes from the last filter back to the first, so the latest prefix stands in front. With
  // prefixes "a" and "b" the result is "ba", or just "b" if the second filter makes new variables,
  // as the walk stops there.
  for (auto it = m_members.rbegin(); it != m_members.rend(); ++it) {
    prefix += (*it)->GetTransformedVariablePreefix(n);
    if ((*it)->TransformsToNewVariables()) break;
  }
  return prefix;
}

const char* ChainedSModel::GetTransformName() const {
  return m_members.size() == 1 ? m_members.front()->GetTransformName() : "Chained Filter";
}

NCDataMatrix<float> ChainedSModel::Transform(const NCDataMatrix<float>* data) const {
  NCDataMatrix<float> current = data != nullptr ? *data : NCDataMatrix<float>();
  // The member reads current through the pointer, and the assignment happens only once it has
  // returned. An empty chain returns the input unchanged.
  for (const SpectralModel* member : m_members) current = member->Transform(&current);
  return current;
}

bool ChainedSModel::TransformsToNewVariables() const {
  return std::any_of(m_members.begin(), m_members.end(),
                     [](const SpectralModel* m) { return m->TransformsToNewVariables(); });
}

void ChainedSModel::SetTransformedIDs(IDVector* ids) {
  if (ids == nullptr) return;
  SpectralModel::SetTransformedIDs(ids);
  // Each member gets a vector of its own, while the base class receives the caller's. That one is
  // still read here, so the base class must not have freed it.
  for (SpectralModel* member : m_members) member->SetTransformedIDs(new IDVector(*ids));
}

// Members up to and including the first WCSModel see the original variables; those after it see
// its coefficients. In X, W, Y with W the WCSModel, X and W get copies of ids and Y gets a copy of
// W's GetVarVec.
void ChainedSModel::SetOriginalIDs(IDVector* ids) {
  if (ids == nullptr) return;
  SpectralModel::SetOriginalIDs(ids);
  const SpectralModel* wavelet = nullptr;
  for (SpectralModel* member : m_members) {
    if (wavelet == nullptr) {
      member->SetOriginalIDs(new IDVector(*ids));
      if (dynamic_cast<const WCSModel*>(member) != nullptr) wavelet = member;
    } else {
      // Asked only after the wavelet has received its own IDs in an earlier round; a null answer
      // becomes an empty vector.
      const IDVector* coefficients = wavelet->GetVarVec();
      member->SetOriginalIDs(coefficients != nullptr ? new IDVector(*coefficients) : new IDVector());
    }
  }
}

void ChainedSModel::SetObsIDs(IDVector* ids) {
  if (ids == nullptr) return;
  SpectralModel::SetObsIDs(ids);
  for (SpectralModel* member : m_members) member->SetObsIDs(new IDVector(*ids));
}

// The chain needs as many observations as its most demanding member: 3 and 10 give 10. An empty
// chain gives 0.
int ChainedSModel::GetMinNumObservations() const {
  int n = 0;
  for (const SpectralModel* m : m_members) n = std::max(n, m->GetMinNumObservations());
  return n;
}

int ChainedSModel::GetMinNumXVariables() const {
  int n = 0;
  for (const SpectralModel* m : m_members) n = std::max(n, m->GetMinNumXVariables());
  return n;
}

int ChainedSModel::GetMinNumYVariables() const {
  int n = 0;
  for (const SpectralModel* m : m_members) n = std::max(n, m->GetMinNumYVariables());
  return n;
}

std::string ChainedSModel::GetModelSummary(const ModelProject* project) const {
  std::string body;
  if (m_members.size() >= 2) {
    body += "<h1>Chained Spectral Filters</h1>\n";
    body += "<p>A combination of the following filters.</p>";
  }
  for (const SpectralModel* member : m_members) body += member->GetModelSummary(project);
  return FramePage(body);
}

bool ChainedSModel::UStreamableStartWrite(std::ostream& os) {
  // The flag is set before anything is written, so another call in the same pass reports success
  // without writing the data twice.
  if (m_chainStarted) return true;
  m_chainStarted = true;
  if (!MyStreamableData.Write(os) || !SpectralModel::UStreamableStartWrite(os)) return false;
  OutputStreamDirectory dir(os, 1);
  std::ostream& out = dir.GetOutput(0);
  // The count goes first, then the members in chain order; UStreamableStartRead depends on exactly
  // this layout.
  SpectralStream::WriteInt32(static_cast<int>(m_members.size()), out);
  for (const SpectralModel* member : m_members)
    if (!WriteObjectToStream(member, out)) return false;
  dir.Close();
  return os.good();
}

bool ChainedSModel::UStreamableStartRead(std::istream& is) {
  if (m_chainStarted) return true;
  m_chainStarted = true;
  if (!MyStreamableData.Check(is) || !SpectralModel::UStreamableStartRead(is)) return false;
  // Reading replaces the members instead of adding to them. This waits until the header and the
  // base part have been read, so a failure there leaves the old members in place.
  ReleaseMembers();
  InputStreamDirectory dir(is);
  std::istream* in = dir.GetInput(0);
  if (in == nullptr) return false;
  std::int32_t count = 0;
  if (!ReadFourBytes(&count, 1, *in)) return false;
  for (std::int32_t k = 0; k < count; ++k) {
    UStreamBase* object = ReadObjectFromStream(*in);
    if (object == nullptr) return false;
    auto* member = dynamic_cast<SpectralModel*>(object);
    if (member == nullptr) {
      // The object is not in the list yet, so ReleaseMembers would not reach it and it has to be
      // deleted here.
      delete object;
      return false;
    }
    // Stored before the stream is checked, so that a member read just before a failure is still
    // released with the chain.
    m_members.push_back(member);
    if (!in->good()) return false;
  }
  dir.Close();
  return is.good();
}

void ChainedSModel::UStreamableReset() {
  // Without this the next write or read would return true at once and do nothing.
  m_chainStarted = false;
  SpectralModel::UStreamableReset();
}
