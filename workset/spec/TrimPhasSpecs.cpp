/*
 * Holds the trims that drop observations from the runs of a batch phase, and the per-phase
 * collection that owns them. A trim turns segment starts and values into a sorted list of rows to
 * exclude, and describes itself in words. Both classes save themselves to numbered configuration
 * sections and to versioned stream records, of which they read layouts 1 and 2. The collection
 * keeps raw pointers in a map, so copying, replacing and removing go through methods that copy or
 * delete the trims along with their list.
 */
#include "workset/spec/TrimPhasSpecs.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <tuple>
#include <utility>

#include "numeric/containers/NCDataVector.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/strings/OvString.h"
#include "workset/spec/WorksetStreamSupport.h"

OV_DEFINE_USTREAMABLE_DATA(TrimPhasSpecs, 2, "TrimPhasSpecs")
OV_DEFINE_USTREAMABLE_DATA(TrimPhaseSpecsVector, 2, "TrimPhaseSpecsVector")

namespace {

// The same value a default trim holds as its variable, so a trim that was given no variable is
// recognised by it.
const unsigned long kTrimNoVariable = 0xC271D501ul;
// More specifications or phases than this in one record are damage, not data.
const std::uint32_t kTrimRecordLimit = 1000000u;

}  // namespace

// ---- TrimPhasSpecs ------------------------------------------------------

TrimPhasSpecs::TrimPhasSpecs() = default;

TrimPhasSpecs::TrimPhasSpecs(int type, int numInBeg, int numInEnd, int op, float limit1, float limit2,
                             unsigned long var, int samplingRate)
    : m_var(var),
      m_type(type),
      m_operator(op),
      m_limit1(limit1),
      m_limit2(limit2),
      m_numInBeg(numInBeg),
      m_numInEnd(numInEnd),
      m_samplingRate(samplingRate) {}

// m_started is left out: it is state of one object's streaming, and the copy begins with it false.
TrimPhasSpecs::TrimPhasSpecs(const TrimPhasSpecs& other)
    : UStreamBase(),
      m_var(other.m_var),
      m_type(other.m_type),
      m_operator(other.m_operator),
      m_limit1(other.m_limit1),
      m_limit2(other.m_limit2),
      m_numInBeg(other.m_numInBeg),
      m_numInEnd(other.m_numInEnd),
      m_samplingRate(other.m_samplingRate) {}

// Leaves m_started of the target as it is, for the same reason as in the copy constructor.
TrimPhasSpecs& TrimPhasSpecs::operator=(const TrimPhasSpecs& other) {
  m_var = other.m_var;
  m_type = other.m_type;
  m_operator = other.m_operator;
  m_limit1 = other.m_limit1;
  m_limit2 = other.m_limit2;
  m_numInBeg = other.m_numInBeg;
  m_numInEnd = other.m_numInEnd;
  m_samplingRate = other.m_samplingRate;
  return *this;
}

TrimPhasSpecs::~TrimPhasSpecs() = default;

bool TrimPhasSpecs::operator==(const TrimPhasSpecs& other) const {
  return std::tie(m_var, m_type, m_operator, m_limit1, m_limit2, m_numInBeg, m_numInEnd) ==
         std::tie(other.m_var, other.m_type, other.m_operator, other.m_limit1, other.m_limit2, other.m_numInBeg,
                  other.m_numInEnd);
}

// Compares field by field, the variable first, over the same fields as operator==, so that sorted
// lists of trims can be merged and subtracted.
bool TrimPhasSpecs::operator<(const TrimPhasSpecs& other) const {
  return std::tie(m_var, m_type, m_operator, m_limit1, m_limit2, m_numInBeg, m_numInEnd) <
         std::tie(other.m_var, other.m_type, other.m_operator, other.m_limit1, other.m_limit2, other.m_numInBeg,
                  other.m_numInEnd);
}

// The missing value is matched exactly as -99. For OutsideRange the limits may come in either
// order and are themselves inside: with 5 and 2, the values 1.9 and 5.1 meet the criterion while 2
// and 5 do not.
bool TrimPhasSpecs::MeetsCriterion(int op, float value, float limit1, float limit2) {
  if (value == -99.0f) return false;
  switch (op) {
    case Less:
      return value < limit1;
    case Greater:
      return value > limit1;
    case LessOrEqual:
      return value <= limit1;
    case GreaterOrEqual:
      return value >= limit1;
    case OutsideRange:
      return value < std::min(limit1, limit2) || value > std::max(limit1, limit2);
    default:
      return false;
  }
}

void TrimPhasSpecs::Save(ConfigurationSection* section) const {
  if (section == nullptr) return;
  // IDs of 2^31 and more, the no-variable value among them, are stored as negative numbers; Load
  // turns them back.
  section->WriteInt("Var", static_cast<int>(static_cast<std::uint32_t>(m_var)));
  section->WriteInt("Type", m_type);
  section->WriteInt("Operator", m_operator);
  section->WriteInt("NumInBeg", m_numInBeg);
  section->WriteInt("NumInEnd", m_numInEnd);
  section->WriteInt("SamplingRate", m_samplingRate);
  section->WriteFloat("Limit1", m_limit1);
  section->WriteFloat("Limit2", m_limit2);
}

// Starts from a default trim, so nothing of the earlier state survives and a null section leaves
// plain defaults.
void TrimPhasSpecs::Load(const ConfigurationSection* section) {
  *this = TrimPhasSpecs();
  if (section == nullptr) return;
  int var = 0;
  // The step through 32 unsigned bits undoes the sign. Converting a negative int straight to a
  // 64-bit unsigned long would fill the upper half with ones and give another ID.
  if (section->ReadInt("Var", var)) m_var = static_cast<std::uint32_t>(var);
  section->ReadInt("Type", m_type);
  section->ReadInt("Operator", m_operator);
  section->ReadInt("NumInBeg", m_numInBeg);
  section->ReadInt("NumInEnd", m_numInEnd);
  section->ReadInt("SamplingRate", m_samplingRate);
  section->ReadFloat("Limit1", m_limit1);
  section->ReadFloat("Limit2", m_limit2);
}

// Joins the parts that the type bits select. Type 3 with 5 and 2 gives "5 first observations
// excluded and 2 last observations excluded from each batch/phase."; a value trim follows as a
// sentence on its own line.
CString TrimPhasSpecs::GetExpression(const char* variableName) const {
  CString text;
  if ((m_type & TrimBeginning) != 0) text.Format("%i first observations excluded", m_numInBeg);
  if ((m_type & TrimEnd) != 0)
    text.AppendFormat(text.IsEmpty() ? "%i last observations excluded" : " and %i last observations excluded",
                      m_numInEnd);
  // A rate of 1 or less keeps every observation, so it is not mentioned; GetExcluded applies the
  // same bound.
  if ((m_type & Downsize) != 0 && m_samplingRate > 1) {
    const CString ordinal = OvString::FormatIndex(static_cast<unsigned long>(m_samplingRate));
    text.AppendFormat(text.IsEmpty() ? "Downsized to use every %s observation"
                                     : " and downsized to use every %s observation",
                      ordinal.GetString());
  }
  if (!text.IsEmpty()) text += " from each batch/phase.";
  if ((m_type & TrimByValue) != 0) {
    if (!text.IsEmpty()) text += "\n";
    if (variableName != nullptr)
      text.AppendFormat("Observations with '%s' ", variableName);
    else
      text.AppendFormat("Observations with var '%d' ", static_cast<int>(static_cast<std::uint32_t>(m_var)));
    switch (m_operator) {
      case Less:
        text.AppendFormat("< %g", m_limit1);
        break;
      case Greater:
        text.AppendFormat("> %g", m_limit1);
        break;
      case LessOrEqual:
        text.AppendFormat("<= %g", m_limit1);
        break;
      case GreaterOrEqual:
        text.AppendFormat(">= %g", m_limit1);
        break;
      case OutsideRange:
        text.AppendFormat("outside the range %g - %g", m_limit1, m_limit2);
        break;
      default:
        break;
    }
    text += " are excluded.";
  }
  return text;
}

bool TrimPhasSpecs::SupplyVar(unsigned long& id) {
  if ((m_type & TrimByValue) != 0 && m_var != kTrimNoVariable) {
    id = m_var;
    return true;
  }
  // The ID is set on this path too, so the caller's variable does not keep an old value.
  id = kTrimNoVariable;
  return false;
}

// Works segment by segment in three steps: the beginning, the middle with sampling and criterion,
// and the end. Rows are gathered in a set, which makes the result ascending and free of
// duplicates. The result holds just the newly dropped rows, while the caller's list receives the
// union.
NCIntegralVector<int, -99> TrimPhasSpecs::GetExcluded(int n, NCIntegralVector<int, -99>* excluded,
                                                      const NCIntegralVector<int, -99>* starts,
                                                      const NCDataVector<float>* values) {
  // With values at hand their count decides, and the n passed in is ignored.
  if (values != nullptr) n = values->Size();
  std::set<int> already;
  if (excluded != nullptr)
    for (int i = 1; i <= excluded->Size(); ++i) already.insert((*excluded)[i]);
  std::set<int> added;
  // Every dropped row passes through here, which keeps the result within 1..n and leaves out rows
  // excluded earlier. Such rows still count towards the numbers trimmed at either end and towards
  // the sampling rhythm.
  const auto drop = [&](int row) {
    if (row >= 1 && row <= n && already.count(row) == 0) added.insert(row);
  };
  // This alters the trim itself, so later comparisons, descriptions and saved records see the
  // limits in ascending order.
  if ((m_type & TrimByValue) != 0 && m_operator == OutsideRange && m_limit2 < m_limit1)
    std::swap(m_limit1, m_limit2);
  // Starts may come unsorted, repeated or out of range. With n = 20, the starts 11, 4, 4, 30 leave
  // 4 and 11, hence the segments 4-10 and 11-20; rows 1-3 belong to no segment and stay untouched.
  std::vector<int> segmentStarts;
  if (starts != nullptr)
    for (int i = 1; i <= starts->Size(); ++i)
      if ((*starts)[i] >= 1 && (*starts)[i] <= n) segmentStarts.push_back((*starts)[i]);
  std::sort(segmentStarts.begin(), segmentStarts.end());
  segmentStarts.erase(std::unique(segmentStarts.begin(), segmentStarts.end()), segmentStarts.end());
  // Without a usable start all rows form one segment.
  if (segmentStarts.empty() && n >= 1) segmentStarts.push_back(1);
  const bool sampling = (m_type & Downsize) != 0 && m_samplingRate >= 2;
  for (std::size_t s = 0; s < segmentStarts.size(); ++s) {
    int d = segmentStarts[s];
    const int e = s + 1 < segmentStarts.size() ? segmentStarts[s + 1] - 1 : n;
    // In segment 4-10 with 3 rows to drop, stop is 6, rows 4 to 6 go and d moves to 7. A count
    // beyond the segment stops at e, and d = e + 1 leaves nothing for the later steps.
    if ((m_type & TrimBeginning) != 0 && m_numInBeg > 0) {
      // Counts from stored records may be huge: no int overflow.
      const int stop = static_cast<int>(std::min<long long>(e, static_cast<long long>(d) + m_numInBeg - 1));
      for (int row = d; row <= stop; ++row) drop(row);
      d = stop + 1;
    }
    // r is the last row the middle step may look at. With d = 7, e = 10 and 2 rows off the end it
    // is 8; with 9 rows off the end it is held at d - 1 = 6, so the end trim does not reach back
    // past d.
    int r = e;
    if ((m_type & TrimEnd) != 0) r = std::max(d - 1, e - std::max(m_numInEnd, 0));
    // Without values the criterion cannot be tested, and a value trim falls through to the
    // sampling alone.
    if ((m_type & TrimByValue) != 0 && values != nullptr) {
      // The counter starts at the first row left by the beginning trim and that row is kept by the
      // sampling: with d = 7 and a rate of 3, row 7 stays, 8 and 9 go, 10 stays. Rows that survive
      // the sampling must still pass the criterion.
      for (int row = d, counter = 0; row <= r; ++row, ++counter) {
        if (sampling && counter % m_samplingRate != 0)
          drop(row);
        else if (MeetsCriterion(m_operator, (*values)[row], m_limit1, m_limit2))
          drop(row);
      }
    } else if (sampling) {
      for (int row = d, counter = 0; row <= r; ++row, ++counter)
        if (counter % m_samplingRate != 0) drop(row);
    }
    // Takes the rows behind r that the middle step left alone: with r = 8 and 2 rows, rows 9 and
    // 10.
    if ((m_type & TrimEnd) != 0) {
      const int stop =
          static_cast<int>(std::min<long long>(e, static_cast<long long>(r) + std::max(m_numInEnd, 0)));
      for (int row = r + 1; row <= stop; ++row) drop(row);
    }
  }
  NCIntegralVector<int, -99> result;
  for (int row : added) result.push_back(row);
  if (excluded != nullptr) {
    // Rewrites the caller's list as the sorted union, so several trims can be applied one after
    // the other to the same list.
    already.insert(added.begin(), added.end());
    NCIntegralVector<int, -99> all;
    for (int row : already) all.push_back(row);
    *excluded = all;
  }
  return result;
}

OZ_WORKSET_STREAM_PROTOCOL(TrimPhasSpecs, m_started)

bool TrimPhasSpecs::UStreamableWrite(std::ostream& s) {
  // Each field has its own directory entry. The indexes are part of the stored layout and must
  // agree with those in UStreamableRead.
  OutputStreamDirectory dir(s, 8);
  // Stored in 4 bytes whatever the width of unsigned long on the platform.
  const std::uint32_t var = static_cast<std::uint32_t>(m_var);
  WriteFourBytes(&var, 1, dir.GetOutput(0));
  WorksetStream::WriteFloat(m_limit1, dir.GetOutput(1));
  WorksetStream::WriteFloat(m_limit2, dir.GetOutput(2));
  WorksetStream::WriteInt(m_numInBeg, dir.GetOutput(3));
  WorksetStream::WriteInt(m_numInEnd, dir.GetOutput(4));
  WorksetStream::WriteInt(m_type, dir.GetOutput(5));
  WorksetStream::WriteInt(m_operator, dir.GetOutput(6));
  WorksetStream::WriteInt(m_samplingRate, dir.GetOutput(7));
  dir.Close();
  return s.good();
}

// Reads into locals and assigns them together near the end, so a return before that point leaves
// the trim's own fields as they were.
bool TrimPhasSpecs::UStreamableRead(std::istream& s) {
  if (!UStreamableReadBases(s)) return false;
  const int version = GetUStreamVersionNumber();
  std::uint32_t var = 0;
  std::int32_t numInBeg = 0, numInEnd = 0, type = 0, op = 0, rate = 1;
  float limit1 = 0, limit2 = 0;
  // Layout 1 has seven plain values in a row and no sampling rate; the rate keeps its initial 1,
  // which means no downsizing.
  if (version == 1) {
    ReadFourBytes(&var, 1, s);
    ReadFourBytes(&limit1, 1, s);
    ReadFourBytes(&limit2, 1, s);
    ReadFourBytes(&numInBeg, 1, s);
    ReadFourBytes(&numInEnd, 1, s);
    ReadFourBytes(&type, 1, s);
    ReadFourBytes(&op, 1, s);
    if (!s.good()) return false;
  } else if (version == 2) {
    try {
      InputStreamDirectory dir(s);
      if (!s.good()) return false;
      ReadFromStreamDir(var, dir, 0, true);
      ReadFromStreamDir(limit1, dir, 1, true);
      ReadFromStreamDir(limit2, dir, 2, true);
      ReadFromStreamDir(numInBeg, dir, 3, true);
      ReadFromStreamDir(numInEnd, dir, 4, true);
      ReadFromStreamDir(type, dir, 5, true);
      ReadFromStreamDir(op, dir, 6, true);
      // Unlike the entries before it, the rate has a fallback: if it cannot be read, 1 is used.
      if (!ReadFromStreamDir(rate, dir, 7, false)) rate = 1;
      dir.Close();
    } catch (const OvStreamError&) {
      return false;
    }
  } else {
    // A record of any other version is refused rather than read by a guessed layout.
    return false;
  }
  m_var = var;
  m_limit1 = limit1;
  m_limit2 = limit2;
  m_numInBeg = numInBeg;
  m_numInEnd = numInEnd;
  m_type = type;
  m_operator = op;
  m_samplingRate = rate;
  return s.good();
}

// ---- TrimPhaseSpecsVector -------------------------------------------------

TrimPhaseSpecsVector::TrimPhaseSpecsVector() = default;

// Copies the trims as well as the lists, since each vector deletes what its map points to. A phase
// with a null list gets an empty list in the copy, which operator== counts as equal.
TrimPhaseSpecsVector::TrimPhaseSpecsVector(const TrimPhaseSpecsVector& other) : UStreamBase() {
  for (const auto& [phase, list] : other.m_phases) {
    auto copy = std::make_unique<SpecList>();
    if (list != nullptr)
      for (const TrimPhasSpecs* spec : *list) copy->push_back(new TrimPhasSpecs(*spec));
    m_phases[phase] = copy.release();
  }
}

TrimPhaseSpecsVector& TrimPhaseSpecsVector::operator=(const TrimPhaseSpecsVector& other) {
  if (this != &other) {
    // The copy is complete before the swap, so an exception while copying leaves this vector
    // unchanged; the old contents are deleted with the temporary.
    TrimPhaseSpecsVector copy(other);
    swap(copy);
  }
  return *this;
}

TrimPhaseSpecsVector::~TrimPhaseSpecsVector() { Clear(); }

void TrimPhaseSpecsVector::swap(TrimPhaseSpecsVector& other) { m_phases.swap(other.m_phases); }

// Deletes the trims before the list that holds their pointers. Pointers to lists or trims obtained
// through Get are invalid afterwards.
void TrimPhaseSpecsVector::Clear() {
  for (auto& entry : m_phases) {
    if (entry.second != nullptr)
      for (TrimPhasSpecs* spec : *entry.second) delete spec;
    delete entry.second;
  }
  m_phases.clear();
}

void TrimPhaseSpecsVector::Add(SpecList* list, int phase) {
  // Deletes the list held so far, which the assignment below would otherwise lose. The list passed
  // in must therefore not be the one already held for this phase.
  Remove(phase);
  m_phases[phase] = list != nullptr ? list : new SpecList;
}

void TrimPhaseSpecsVector::Add(const TrimPhasSpecs* spec, int phase) {
  if (spec == nullptr) return;
  // A reference to the map's own slot: a new phase starts with null here, and the list made on the
  // next line lands directly in the map.
  SpecList*& list = m_phases[phase];
  if (list == nullptr) list = new SpecList;
  list->push_back(new TrimPhasSpecs(*spec));
}

// An unknown phase is no error; the map stays as it is.
void TrimPhaseSpecsVector::Remove(int phase) {
  const auto found = m_phases.find(phase);
  if (found == m_phases.end()) return;
  if (found->second != nullptr)
    for (TrimPhasSpecs* spec : *found->second) delete spec;
  delete found->second;
  m_phases.erase(found);
}

// Both maps are ordered by phase, so they can be walked side by side. A null list equals an empty
// one, but the order of trims within a list matters. The sampling rate is compared separately
// because the trims' own comparison leaves it out.
bool TrimPhaseSpecsVector::operator==(const TrimPhaseSpecsVector& other) const {
  if (m_phases.size() != other.m_phases.size()) return false;
  auto a = m_phases.begin();
  for (auto b = other.m_phases.begin(); b != other.m_phases.end(); ++a, ++b) {
    if (a->first != b->first) return false;
    const std::size_t na = a->second != nullptr ? a->second->size() : 0;
    const std::size_t nb = b->second != nullptr ? b->second->size() : 0;
    if (na != nb) return false;
    for (std::size_t k = 0; k < na; ++k)
      if (*(*a->second)[k] != *(*b->second)[k] ||
          (*a->second)[k]->GetSamplingRate() != (*b->second)[k]->GetSamplingRate())
        return false;
  }
  return true;
}

void TrimPhaseSpecsVector::Save(ConfigurationSection* section) const {
  if (section == nullptr) return;
  // Sections are numbered from 1 in map order and the phase is written inside: phases 3 and 7
  // become sections 1 and 2. Load counts up the same way and stops at the first number without a
  // section.
  int index = 0;
  for (const auto& [phase, list] : m_phases) {
    std::unique_ptr<ConfigurationSection> phaseSection(section->CreateSubSection("TrimPhaseSpecs", ++index));
    if (!phaseSection) continue;
    phaseSection->WriteInt("Phase", phase);
    if (list == nullptr) continue;
    int specIndex = 0;
    for (const TrimPhasSpecs* spec : *list) {
      std::unique_ptr<ConfigurationSection> specSection(phaseSection->CreateSubSection("TrimSpecs", ++specIndex));
      spec->Save(specSection.get());
    }
  }
}

void TrimPhaseSpecsVector::Load(ConfigurationSection* section) {
  Clear();
  if (section == nullptr) return;
  int phase = 1;
  for (int index = 1; section->HasSection("TrimPhaseSpecs", index); ++index) {
    std::unique_ptr<ConfigurationSection> phaseSection(section->CopyAndChangeSubSection("TrimPhaseSpecs", index));
    if (!phaseSection) break;
    phaseSection->ReadInt("Phase", phase);
    for (int specIndex = 1; phaseSection->HasSection("TrimSpecs", specIndex); ++specIndex) {
      std::unique_ptr<ConfigurationSection> specSection(phaseSection->CopyAndChangeSubSection("TrimSpecs", specIndex));
      if (!specSection) break;
      TrimPhasSpecs spec;
      spec.Load(specSection.get());
      // Add stores a copy, so the local trim may end with each pass. A phase comes into being with
      // its first trim; a section without trims adds none.
      Add(&spec, phase);
    }
  }
}

OZ_WORKSET_STREAM_PROTOCOL(TrimPhaseSpecsVector, m_started)

bool TrimPhaseSpecsVector::UStreamableWrite(std::ostream& s) {
  OutputStreamDirectory dir(s, 1);
  std::ostream& out = dir.GetOutput(0);
  WorksetStream::WriteInt(static_cast<std::int32_t>(m_phases.size()), out);
  for (const auto& [phase, list] : m_phases) {
    WorksetStream::WriteInt(phase, out);
    // Tells the reader whether a count and trims follow; for a null list the record goes straight
    // on to the next phase.
    WorksetStream::WriteByte(list != nullptr, out);
    if (list == nullptr) continue;
    WorksetStream::WriteInt(static_cast<std::int32_t>(list->size()), out);
    for (const TrimPhasSpecs* spec : *list) {
      WorksetStream::WriteByte(spec != nullptr, out);
      if (spec != nullptr) out << *spec;
    }
  }
  dir.Close();
  return s.good();
}

// Reads the phases of either layout into this (cleared) vector; false on
// a damaged record. The presence bytes are those of the current layout.
bool TrimPhaseSpecsVector::ReadPhases(std::istream& in, bool withPresenceBytes) {
  std::uint32_t phases = 0;
  // The count is read as unsigned, so a negative number turns into a huge one and fails the limit
  // before any loop runs on it.
  if (!ReadFourBytes(&phases, 1, in) || !in.good() || phases > kTrimRecordLimit) return false;
  for (std::uint32_t p = 0; p < phases; ++p) {
    std::int32_t phase = 0;
    if (!ReadFourBytes(&phase, 1, in) || !in.good()) return false;
    // Holds the trims of one phase until its list is complete, so a return on damage frees them.
    std::vector<std::unique_ptr<TrimPhasSpecs>> read;
    // Stays 1 for the older layout, which has no such bytes and where every list and trim is
    // present.
    std::uint8_t hasList = 1;
    if (withPresenceBytes && (!ReadBytes(&hasList, 1, in) || !in.good())) return false;
    if (hasList != 0) {
      std::uint32_t count = 0;
      if (!ReadFourBytes(&count, 1, in) || !in.good() || count > kTrimRecordLimit) return false;
      for (std::uint32_t k = 0; k < count; ++k) {
        std::uint8_t present = 1;
        if (withPresenceBytes && (!ReadBytes(&present, 1, in) || !in.good())) return false;
        if (present == 0) continue;
        auto spec = std::make_unique<TrimPhasSpecs>();
        in >> *spec;
        if (!in.good()) return false;
        read.push_back(std::move(spec));
      }
    }
    auto list = std::make_unique<SpecList>();
    for (auto& spec : read) list->push_back(spec.release());
    // Hands over the list. If a record names a phase twice, Add drops the earlier list and the
    // later one stays.
    Add(list.release(), phase);
  }
  return true;
}

bool TrimPhaseSpecsVector::UStreamableRead(std::istream& s) {
  if (!UStreamableReadBases(s)) return false;
  // Done before the version is looked at, so a refused version leaves the vector empty. A record
  // damaged further on leaves the phases read up to that point.
  Clear();
  const int version = GetUStreamVersionNumber();
  if (version == 1) return ReadPhases(s, false) && s.good();
  if (version != 2) return false;
  try {
    InputStreamDirectory dir(s);
    if (!s.good()) return false;
    std::istream* in = dir.GetInput(0);
    // Thrown so that these failures take the same way out as errors of the directory itself and
    // end as false below.
    if (in == nullptr) throw OvStreamError(CString("ReadFromStreamDir failed"));
    if (!ReadPhases(*in, true)) throw OvStreamError(CString("Error when reading from stream"));
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return s.good();
}
