/*
 * Holds a product term as up to three parallel vectors, indexed from 1, that give each factor its
 * mother variable, lag and setting. Flags beside the vectors say which of them count. Comparisons
 * and sub-term extraction go by the flags, because the reusable sub-terms keep their lag and
 * setting vectors allocated even when those are all zero. GetName caches its text, so code that
 * changes the vectors must drop that text too. Reading clears the term, fills the vectors from one
 * of two stream layouts and then derives the flags.
 */
#include "workset/spec/ColumnTerm.h"

#include <typeinfo>
#include <utility>

#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/NCVariables.h"
#include "utilities/Exception.h"
#include "utilities/strings/OvString.h"
#include "workset/spec/WorksetStreamSupport.h"

OV_DEFINE_USTREAMABLE_DATA(ColumnTerm, 2, "CT")

namespace {

template <class V>
bool HasNonZeroEntry(const V& v) {
  for (int k = 1; k <= v.Size(); ++k)
    if (v[k] != 0) return true;
  return false;
}

template <class V>
std::unique_ptr<V> CopyVector(const std::unique_ptr<V>& v) {
  return v ? std::make_unique<V>(*v) : nullptr;
}

// Vectors in force: none before present, then the vector order.
template <class V>
int CompareInForce(const V* a, const V* b) {
  // An absent vector against {0, 2} gives -1, which is what puts an unlagged term ahead of its
  // lagged forms.
  if (a == nullptr) return b == nullptr ? 0 : -1;
  if (b == nullptr) return 1;
  if (*a < *b) return -1;
  if (*b < *a) return 1;
  return 0;
}

}  // namespace

ColumnTerm::ColumnTerm() = default;

// Builds the working term of GetSubTerm and GetInteractionSubTerm. Lags and settings are allocated
// although their flags stay false, so that those methods can write entries in place; they
// overwrite every entry and set both flags on each call.
ColumnTerm::ColumnTerm(int order)
    : m_mothers(std::make_unique<NCIntegralVector<unsigned long, 0>>(order, 0ul)),
      m_lags(std::make_unique<NCIntegralVector<int, -99>>(order, 0)),
      m_settings(std::make_unique<NCIntegralVector<unsigned long, 0>>(order, 1ul)),
      m_hasMothers(true) {}

ColumnTerm::ColumnTerm(const NCIntegralVector<unsigned long, 0>& mothers, const NCIntegralVector<int, -99>* lags,
                       const NCIntegralVector<unsigned long, 0>* settings)
    : m_mothers(std::make_unique<NCIntegralVector<unsigned long, 0>>(mothers)), m_hasMothers(true) {
  m_mothers->ForceUnlink();
  // Lags of {0, 0} leave m_lags null and m_hasLags false, so the term equals one built with no
  // lags at all.
  if (lags != nullptr && HasNonZeroEntry(*lags)) {
    m_lags = std::make_unique<NCIntegralVector<int, -99>>(*lags);
    m_lags->ForceUnlink();
    m_hasLags = true;
  }
  if (settings != nullptr && HasNonZeroEntry(*settings)) {
    m_settings = std::make_unique<NCIntegralVector<unsigned long, 0>>(*settings);
    m_settings->ForceUnlink();
    m_hasQualitative = true;
  }
}

// Drops the lags but keeps the settings: x(A).L2 becomes x(A).
ColumnTerm::ColumnTerm(const ColumnTerm& other, UnlaggedCopyTag)
    : UStreamBase(),
      m_mothers(CopyVector(other.m_mothers)),
      m_settings(CopyVector(other.m_settings)),
      m_hasMothers(other.m_hasMothers),
      m_hasQualitative(other.m_hasQualitative && m_settings != nullptr) {}

// The name cache starts empty in the copy. The flags are carried over, so a sub-term's all-zero
// lags stay out of force here as well.
ColumnTerm::ColumnTerm(const ColumnTerm& other)
    : UStreamBase(),
      m_mothers(CopyVector(other.m_mothers)),
      m_lags(CopyVector(other.m_lags)),
      m_settings(CopyVector(other.m_settings)),
      m_hasMothers(other.m_hasMothers && m_mothers != nullptr),
      m_hasLags(other.m_hasLags && m_lags != nullptr),
      m_hasQualitative(other.m_hasQualitative && m_settings != nullptr) {}

ColumnTerm& ColumnTerm::operator=(const ColumnTerm& other) {
  if (this != &other) {
    // The copy is complete before anything here changes, so a failed allocation leaves this term
    // as it was.
    ColumnTerm copy(other);
    swap(copy);
  }
  return *this;
}

ColumnTerm::~ColumnTerm() = default;

void ColumnTerm::swap(ColumnTerm& other) {
  std::swap(m_mothers, other.m_mothers);
  std::swap(m_lags, other.m_lags);
  std::swap(m_settings, other.m_settings);
  std::swap(m_hasMothers, other.m_hasMothers);
  std::swap(m_hasLags, other.m_hasLags);
  std::swap(m_hasQualitative, other.m_hasQualitative);
  std::swap(m_name, other.m_name);
  std::swap(m_nameIdIndex, other.m_nameIdIndex);
}

void ColumnTerm::Clear() {
  m_mothers.reset();
  m_lags.reset();
  m_settings.reset();
  m_hasMothers = m_hasLags = m_hasQualitative = false;
  m_name.clear();
  m_nameIdIndex = 0;
}

// Joins the factors with '*', each written as identifier, setting in parentheses, then lag: x with
// setting A and lag 2, times a plain y, gives x(A).L2*y. A setting whose name cannot be found
// shows as empty parentheses.
const char* ColumnTerm::GetName(const NCVariables* variables, int idIndex) const {
  // Index 0 is never answered from the cache, because 0 also marks that no name has been built.
  if (m_nameIdIndex == idIndex && idIndex != 0) return m_name.c_str();
  m_nameIdIndex = idIndex;
  std::string name;
  const int order = GetTermOrder();
  for (int k = 1; k <= order; ++k) {
    const VariableInfo* info = variables != nullptr ? (*variables)[GetMotherVariable(k)] : nullptr;
    if (info == nullptr) {
      // A name made of the other mothers alone would pass for another term.
      name.clear();
      break;
    }
    // A plain product keeps its separators even where its variables have no
    // identifier at this index: "*" still shows an interaction, not nothing.
    if (!name.empty() || (k > 1 && !m_lags && !m_settings)) name += '*';
    name += info->GetUserID(idIndex);
    const int lag = m_lags ? (*m_lags)[k] : 0;
    if (m_settings && (*m_settings)[k] != 0) {
      const auto* qualitative = dynamic_cast<const QualitativeVariableInfo*>(info);
      const char* setting =
          qualitative != nullptr ? qualitative->GetSettingName(static_cast<int>((*m_settings)[k])) : nullptr;
      name += '(';
      name += setting != nullptr ? setting : "";
      name += ')';
      if (lag != 0) name += ".L" + std::to_string(lag);
    } else if (lag != 0) {
      name += ".L" + std::to_string(lag);
    }
  }
  m_name = std::move(name);
  return m_name.c_str();
}

const VariableInfo* ColumnTerm::GetVariableFromObsLevelInBatchLevel(const NCVariables* variables) const {
  if (GetTermOrder() != 1 || variables == nullptr) return nullptr;
  const VariableInfo* info = (*variables)[GetMotherVariable(1)];
  if (info == nullptr) return nullptr;
  const int type = info->GetVariableType();
  return type == 4 || type == 5 ? info : nullptr;
}

// Cuts out factor k with its lag and setting. From mothers {3, 7} and lags {0, 2}, k = 2 gives
// mother 7 with lag 2, and k = 1 gives mother 3 with no lags in force. A term of order 1 returns
// itself, not the shared object.
const ColumnTerm& ColumnTerm::GetSubTerm(int k) const {
  if (!m_mothers) throw Exception(CString("ColumnTerm has no mother variables."));
  const int order = GetTermOrder();
  if (order == 1) {
    if (k == 1) return *this;
    throw Exception(CString("Invalid sub term."));
  }
  if (k < 1 || k > order) throw Exception(CString("Invalid sub term."));
  static ColumnTerm sub(1);
  // The shared term may still carry the text of the factor it held before; without this reset
  // GetName would return it for the same idIndex.
  sub.m_name.clear();
  sub.m_nameIdIndex = 0;
  (*sub.m_mothers)(1) = (*m_mothers)[k];
  const int lag = m_hasLags ? (*m_lags)[k] : 0;
  (*sub.m_lags)(1) = lag;
  // The vector stays allocated with a 0 in it, so this flag is what lets the sub-term compare
  // equal to a stored term without lags.
  sub.m_hasLags = lag != 0;
  const unsigned long setting = m_hasQualitative ? (*m_settings)[k] : 0;
  (*sub.m_settings)(1) = setting;
  sub.m_hasQualitative = setting != 0;
  return sub;
}

const ColumnTerm& ColumnTerm::GetInteractionSubTerm(int i, int j) const {
  // Swapping keeps the chosen mothers in the order they have in this term: (3, 1) and (1, 3) both
  // give the first mother followed by the third.
  if (j < i) std::swap(i, j);
  if (!m_mothers) throw Exception(CString("ColumnTerm has no mother variables."));
  const int order = GetTermOrder();
  if (order == 1) throw Exception(CString("Invalid number of mother variables."));
  if (order == 2) {
    if (i == 1 && j == 2) return *this;
    throw Exception(CString("Invalid interaction sub term."));
  }
  if (i < 1 || j > order || i == j) throw Exception(CString("Invalid interaction sub term."));
  static ColumnTerm sub(2);
  sub.m_name.clear();
  sub.m_nameIdIndex = 0;
  (*sub.m_mothers)(1) = (*m_mothers)[i];
  (*sub.m_mothers)(2) = (*m_mothers)[j];
  const int li = m_hasLags ? (*m_lags)[i] : 0, lj = m_hasLags ? (*m_lags)[j] : 0;
  (*sub.m_lags)(1) = li;
  (*sub.m_lags)(2) = lj;
  sub.m_hasLags = li != 0 || lj != 0;
  const unsigned long si = m_hasQualitative ? (*m_settings)[i] : 0, sj = m_hasQualitative ? (*m_settings)[j] : 0;
  (*sub.m_settings)(1) = si;
  (*sub.m_settings)(2) = sj;
  sub.m_hasQualitative = si != 0 || sj != 0;
  return sub;
}

bool ColumnTerm::HasSameMothers(const ColumnTerm& other) const {
  if (!m_mothers || !other.m_mothers) return !m_mothers && !other.m_mothers;
  return *m_mothers == *other.m_mothers;
}

bool ColumnTerm::HasSameLags(const ColumnTerm& other) const {
  return CompareInForce(m_hasLags ? m_lags.get() : nullptr, other.m_hasLags ? other.m_lags.get() : nullptr) == 0;
}

bool ColumnTerm::HasSameQualSettings(const ColumnTerm& other) const {
  return CompareInForce(m_hasQualitative ? m_settings.get() : nullptr,
                        other.m_hasQualitative ? other.m_settings.get() : nullptr) == 0;
}

bool ColumnTerm::operator==(const ColumnTerm& other) const {
  if (m_hasMothers != other.m_hasMothers) return false;
  if (!m_hasMothers) return true;
  return HasSameMothers(other) && HasSameLags(other) && HasSameQualSettings(other);
}

// Sorts by mothers, then settings, then lags. Lags must come last: ColumnTerms::GetLaggedTerms
// relies on terms that differ only in their lags being neighbours, the unlagged one first.
bool ColumnTerm::operator<(const ColumnTerm& other) const {
  if (!m_hasMothers || !other.m_hasMothers) return !m_hasMothers && other.m_hasMothers;
  if (int c = CompareInForce(m_mothers.get(), other.m_mothers.get())) return c < 0;
  if (int c = CompareInForce(m_hasQualitative ? m_settings.get() : nullptr,
                             other.m_hasQualitative ? other.m_settings.get() : nullptr))
    return c < 0;
  return CompareInForce(m_hasLags ? m_lags.get() : nullptr, other.m_hasLags ? other.m_lags.get() : nullptr) < 0;
}

// Brings vectors and flags back in step after a read; an all-zero lag or setting vector from the
// stream is dropped, as on construction.
void ColumnTerm::SetFlagsFromVectors() {
  m_hasMothers = m_mothers != nullptr;
  if (m_lags && !HasNonZeroEntry(*m_lags)) m_lags.reset();
  m_hasLags = m_lags != nullptr;
  if (m_settings && !HasNonZeroEntry(*m_settings)) m_settings.reset();
  m_hasQualitative = m_settings != nullptr;
}

OZ_WORKSET_STREAM_PROTOCOL(ColumnTerm, m_started)

bool ColumnTerm::UStreamableWrite(std::ostream& s) {
  OutputStreamDirectory dir(s, 3);
  // Each vector has a fixed slot, left unwritten when the vector is absent. The pointers decide
  // here, not the flags, so a sub-term's all-zero lags are written too and dropped on reading.
  if (m_mothers) dir.GetOutput(0) << *m_mothers;
  if (m_lags) dir.GetOutput(1) << *m_lags;
  if (m_settings) dir.GetOutput(2) << *m_settings;
  dir.Close();
  return s.good();
}

// Each vector is read into a local and moved into the term only when its slot held one. Vectors
// stored before a stream error stay in the term, which is why the caller sets the flags even on
// failure.
bool ColumnTerm::ReadStreamDirectory(std::istream& s) {
  try {
    InputStreamDirectory dir(s);
    if (!s.good()) return false;
    auto mothers = std::make_unique<NCIntegralVector<unsigned long, 0>>();
    if (WorksetStream::ReadPresentObject(*mothers, dir, 0)) m_mothers = std::move(mothers);
    auto lags = std::make_unique<NCIntegralVector<int, -99>>();
    if (WorksetStream::ReadPresentObject(*lags, dir, 1)) m_lags = std::move(lags);
    auto settings = std::make_unique<NCIntegralVector<unsigned long, 0>>();
    if (WorksetStream::ReadPresentObject(*settings, dir, 2)) m_settings = std::move(settings);
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return true;
}

bool ColumnTerm::UStreamableRead(std::istream& s) {
  if (!UStreamableReadBases(s)) return false;
  Clear();
  const int version = GetUStreamVersionNumber();
  if (version == 1) {
    // Version 1 has no directory: a presence byte stands before each vector, in the order mothers,
    // lags, settings.
    std::uint8_t present = 0;
    if (WorksetStream::ReadByte(present, s) && present != 0) {
      m_mothers = std::make_unique<NCIntegralVector<unsigned long, 0>>();
      s >> *m_mothers;
    }
    if (s.good() && WorksetStream::ReadByte(present, s) && present != 0) {
      m_lags = std::make_unique<NCIntegralVector<int, -99>>();
      s >> *m_lags;
    }
    if (s.good() && WorksetStream::ReadByte(present, s) && present != 0) {
      m_settings = std::make_unique<NCIntegralVector<unsigned long, 0>>();
      s >> *m_settings;
    }
  } else if (version == 2) {
    if (!ReadStreamDirectory(s)) {
      SetFlagsFromVectors();
      return false;
    }
  } else {
    return false;
  }
  SetFlagsFromVectors();
  return s.good();
}
