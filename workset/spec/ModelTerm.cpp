/*
 * Builds, names, compares, expands and stores a product of variables with optional lags and an
 * optional set of classes. Setting the mothers also computes how many columns the term expands to,
 * and GetColumnTerm later decodes a column number against the settings of the same variables, so
 * both need the same variable list. Equality looks at mothers and lags alone, while the ordering
 * goes on to the column count and the classes. Reading clears lags and classes first and then
 * picks a reader by stream version.
 */
#include "workset/spec/ModelTerm.h"

#include <cstdint>
#include <vector>

#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/lists/NCVariables.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/WorksetStreamSupport.h"

OV_DEFINE_USTREAMABLE_DATA(ModelTerm, 3, "MT")

namespace {

// Yields 0 without a variable list and for a variable that is not qualitative; the callers take 0
// as a factor that does not expand.
int SettingsOfMother(const NCVariables* variables, unsigned long id) {
  if (variables == nullptr) return 0;
  const auto* qualitative = dynamic_cast<const QualitativeVariableInfo*>((*variables)[id]);
  return qualitative != nullptr ? qualitative->SizeSettings() : 0;
}

template <class V>
int CompareVectors(const V& a, const V& b) {
  if (a < b) return -1;
  if (b < a) return 1;
  return 0;
}

}  // namespace

ModelTerm::ModelTerm() = default;

ModelTerm::ModelTerm(const NCIntegralVector<unsigned long, 0>* mothers, const NCIntegralVector<int, -99>* lags,
                     const NCVariables* variables) {
  SetLags(lags);
  SetMotherVariables(mothers, variables);
}

// Takes over mothers and lags but not the chosen settings, so column terms that differ only in
// their settings give equal model terms.
ModelTerm::ModelTerm(const ColumnTerm& term, const NCVariables* variables) {
  NCIntegralVector<unsigned long, 0> mothers;
  for (int k = 1; k <= term.GetTermOrder(); ++k) mothers.push_back(term.GetMotherVariable(k));
  if (term.HasLags()) {
    NCIntegralVector<int, -99> lags;
    for (int k = 1; k <= term.GetTermOrder(); ++k) lags.push_back(term.GetLag(k));
    SetLags(&lags);
  }
  SetMotherVariables(&mothers, variables);
}

ModelTerm::ModelTerm(const ModelTerm& other, bool unlagged)
    : UStreamBase(),
      m_mothers(other.m_mothers),
      m_numExpandedColumns(other.m_numExpandedColumns),
      m_classes(other.m_classes) {
  m_mothers.ForceUnlink();
  if (!unlagged) SetLags(other.m_lags.get());
}

ModelTerm& ModelTerm::operator=(const ModelTerm& other) {
  // Without this test a self-assignment would reset m_lags before SetLags could copy from it, and
  // the lags would be lost.
  if (this != &other) {
    m_mothers = other.m_mothers;
    m_mothers.ForceUnlink();
    m_lags.reset();
    m_hasLags = false;
    SetLags(other.m_lags.get());
    m_numExpandedColumns = other.m_numExpandedColumns;
    m_classes = other.m_classes;
  }
  return *this;
}

ModelTerm::~ModelTerm() = default;

// Stores lags only if at least one is non-zero: {0, 2} is kept whole, {0, 0} counts as no lags, so
// such a term equals one built without lags. The argument must not be the term's own m_lags, which
// is released first.
void ModelTerm::SetLags(const NCIntegralVector<int, -99>* lags) {
  m_lags.reset();
  m_hasLags = false;
  if (lags == nullptr) return;
  for (int k = 1; k <= lags->Size(); ++k)
    if ((*lags)[k] != 0) {
      m_lags = std::make_unique<NCIntegralVector<int, -99>>(*lags);
      m_lags->ForceUnlink();
      m_hasLags = true;
      return;
    }
}

void ModelTerm::SetMotherVariables(const NCIntegralVector<unsigned long, 0>* mothers, const NCVariables* variables) {
  if (mothers != nullptr) {
    m_mothers = *mothers;
    m_mothers.ForceUnlink();
  } else {
    m_mothers.Clear();
  }
  // The count is the product of the settings: qualitative mothers with 3 and 2 settings give 6
  // columns. Other mothers leave it unchanged, and a term without mothers counts as 1.
  m_numExpandedColumns = 1;
  for (int k = 1; k <= m_mothers.Size(); ++k) {
    const int settings = SettingsOfMother(variables, m_mothers[k]);
    if (settings > 0) m_numExpandedColumns *= settings;
  }
}

std::string ModelTerm::GetUserID(const NCVariables* variables, int idIndex) const {
  std::string name;
  for (int k = 1; k <= GetTermOrder(); ++k) {
    const VariableInfo* info = variables != nullptr ? (*variables)[m_mothers[k]] : nullptr;
    // One unknown mother empties the whole name, so a caller never gets a partial one.
    if (info == nullptr) return std::string();
    if (!name.empty()) name += '*';
    name += info->GetUserID(idIndex);
    if (m_hasLags && (*m_lags)[k] != 0) name += ".L" + std::to_string((*m_lags)[k]);
  }
  return name;
}

std::unique_ptr<ColumnTerm> ModelTerm::GetColumnTerm(int k, const NCVariables* variables) const {
  if (k < 1 || k > m_numExpandedColumns) return nullptr;
  // With a single column there is no setting to choose, so the column term is built without
  // settings.
  if (m_numExpandedColumns == 1) return std::make_unique<ColumnTerm>(m_mothers, m_lags.get(), nullptr);
  const int order = GetTermOrder();
  NCIntegralVector<unsigned long, 0> settings(order, 0ul);
  long divisor = 1;
  // Decodes k - 1 as a number with mixed bases, the last mother varying fastest. With 3 and 2
  // settings, k = 5 gives 4 % 2 + 1 = 1 for the second mother and (4 / 2) % 3 + 1 = 3 for the
  // first. Mothers that do not expand keep setting 0.
  for (int m = order; m >= 1; --m) {
    const int d = SettingsOfMother(variables, m_mothers[m]);
    if (d <= 0) continue;
    settings(m) = static_cast<unsigned long>(((k - 1) / divisor) % d + 1);
    divisor *= d;
  }
  return std::make_unique<ColumnTerm>(m_mothers, m_lags.get(), &settings);
}

// Mothers are compared position by position, so A*B does not match B*A. Settings are ignored,
// which lets each expanded column match its model term.
bool ModelTerm::HasSameMothersAndLags(const ColumnTerm& term) const {
  if (!term.HasMotherVariables() || term.GetTermOrder() != GetTermOrder()) return false;
  for (int k = 1; k <= GetTermOrder(); ++k)
    if (term.GetMotherVariable(k) != m_mothers[k]) return false;
  if (term.HasLags() != m_hasLags) return false;
  if (m_hasLags)
    for (int k = 1; k <= GetTermOrder(); ++k)
      if (term.GetLag(k) != (*m_lags)[k]) return false;
  return true;
}

// Class 0 leaves the set empty, which means no restriction.
void ModelTerm::SetClass(int c) {
  m_classes.clear();
  if (c != 0) m_classes.insert(c);
}

void ModelTerm::AddClass(int c) {
  // Here 0 is stored and replaces the listed classes. A class added afterwards joins it without
  // narrowing the term, because BelongsToClass accepts everything while 0 is in the set.
  if (c == 0) {
    m_classes = {0};
    return;
  }
  m_classes.insert(c);
}

void ModelTerm::SetClasses(const std::set<int>* classes) {
  if (classes != nullptr)
    m_classes = *classes;
  else
    m_classes.clear();
}

bool ModelTerm::BelongsToClass(int c) const {
  return m_classes.empty() || m_classes.count(0) != 0 || m_classes.count(c) != 0;
}

// Asks for the listed number itself: with the set {0}, class 3 belongs but not explicitly. An
// empty set counts as an explicit 0.
bool ModelTerm::ExplicitelyBelongsToClass(int c) const {
  if (c == 0 && m_classes.empty()) return true;
  return m_classes.count(c) != 0;
}

bool ModelTerm::operator==(const ModelTerm& other) const {
  if (!(m_mothers == other.m_mothers)) return false;
  if (m_hasLags != other.m_hasLags) return false;
  return !m_hasLags || *m_lags == *other.m_lags;
}

// Orders by mothers, then terms without lags before lagged ones, then by lags and column count.
// The lag flags must be compared before the lags are dereferenced.
int ModelTerm::CompareWithoutClasses(const ModelTerm& other) const {
  if (int c = CompareVectors(m_mothers, other.m_mothers)) return c;
  if (m_hasLags != other.m_hasLags) return m_hasLags ? 1 : -1;
  if (m_hasLags)
    if (int c = CompareVectors(*m_lags, *other.m_lags)) return c;
  if (m_numExpandedColumns != other.m_numExpandedColumns)
    return m_numExpandedColumns < other.m_numExpandedColumns ? -1 : 1;
  return 0;
}

bool ModelTerm::CompLessWithoutClasses(const ModelTerm& other) const { return CompareWithoutClasses(other) < 0; }

// Classes break the tie, so two terms that are equal under == can still both stand in a sorted
// set.
bool ModelTerm::operator<(const ModelTerm& other) const {
  if (int c = CompareWithoutClasses(other)) return c < 0;
  return m_classes < other.m_classes;
}

OZ_WORKSET_STREAM_PROTOCOL(ModelTerm, m_started)

bool ModelTerm::UStreamableWrite(std::ostream& s) {
  // The entry numbers are shared with ReadStreamDirectory and must stay in step with it. Entry 2
  // is written only for a lagged term; entry 4 holds the number of classes followed by the
  // classes.
  OutputStreamDirectory dir(s, 5);
  dir.GetOutput(0) << m_mothers;
  WorksetStream::WriteByte(m_hasLags, dir.GetOutput(1));
  if (m_hasLags) dir.GetOutput(2) << *m_lags;
  WorksetStream::WriteInt(m_numExpandedColumns, dir.GetOutput(3));
  std::ostream& classes = dir.GetOutput(4);
  WorksetStream::WriteInt(static_cast<std::int32_t>(m_classes.size()), classes);
  for (int c : m_classes) WorksetStream::WriteInt(c, classes);
  dir.Close();
  return s.good();
}

bool ModelTerm::ReadStreamDirectory(std::istream& s) {
  try {
    InputStreamDirectory dir(s);
    if (!s.good()) return false;
    ReadFromStreamDir(static_cast<UStreamBase&>(m_mothers), dir, 0, true);
    std::uint8_t hasLags = 0;
    WorksetStream::ReadByteEntry(hasLags, dir, 1, true);
    auto lags = std::make_unique<NCIntegralVector<int, -99>>();
    // The lags are read into a local vector and moved in together with the flag, so m_hasLags is
    // never set without a vector behind it.
    if (WorksetStream::ReadPresentObject(*lags, dir, 2)) {
      m_lags = std::move(lags);
      m_hasLags = true;
    }
    std::int32_t expanded = 0;
    if (ReadFromStreamDir(expanded, dir, 3, false)) m_numExpandedColumns = expanded;
    std::istream* in = dir.GetInput(4);
    // Thrown so that the catch below turns it into a false result like the other stream errors.
    // The members read up to then keep their new values.
    if (in == nullptr) throw OvStreamError(CString("ReadFromStreamDir failed"));
    std::int32_t count = 0;
    if (!WorksetStream::ReadInt(count, *in) || count < 0) throw OvStreamError(CString("Error when reading from stream"));
    for (std::int32_t i = 0; i < count; ++i) {
      std::int32_t c = 0;
      if (!WorksetStream::ReadInt(c, *in)) throw OvStreamError(CString("Error when reading from stream"));
      m_classes.insert(c);
    }
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return true;
}

bool ModelTerm::OldUStreamableRead(std::istream& s, int version) {
  s >> m_mothers;
  std::uint8_t hasLags = 0;
  if (!s.good() || !WorksetStream::ReadByte(hasLags, s)) return false;
  if (hasLags == 1) {
    m_lags = std::make_unique<NCIntegralVector<int, -99>>();
    s >> *m_lags;
    m_hasLags = true;
  }
  std::int32_t expanded = 0;
  if (!s.good() || !WorksetStream::ReadInt(expanded, s)) return false;
  m_numExpandedColumns = expanded;
  std::int32_t value = 0;
  if (!WorksetStream::ReadInt(value, s)) return false;
  // Version 1 holds one class where version 2 holds a count: a 3 is class 3 in the former and
  // announces three class numbers in the latter.
  if (version == 1) {
    m_classes.insert(value);
    return true;
  }
  if (value < 0) return false;
  for (std::int32_t i = 0; i < value; ++i) {
    std::int32_t c = 0;
    if (!WorksetStream::ReadInt(c, s)) return false;
    m_classes.insert(c);
  }
  return true;
}

bool ModelTerm::UStreamableRead(std::istream& s) {
  if (!UStreamableReadBases(s)) return false;
  // The readers only add lags and classes, so what the term held before must go first.
  m_lags.reset();
  m_hasLags = false;
  m_classes.clear();
  const int version = GetUStreamVersionNumber();
  bool ok = false;
  if (version == 3)
    ok = ReadStreamDirectory(s);
  else if (version == 1 || version == 2)
    ok = OldUStreamableRead(s, version);
  return ok && s.good();
}
