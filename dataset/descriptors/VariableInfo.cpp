/*
 * Carries a column descriptor through copying, type-dependent queries and storage.
 * UStreamableStartWrite and UStreamableStartRead are the entry points: both handle the record
 * header first, then the VarObsInfo part, then the fields kept here. Reading branches on the
 * record version into a directory layout or a sequential one, and each finishes with rules that
 * can derive a type and component from the identifiers. Those rules call GetUserID, so the base
 * part has to be read before them.
 */
#include "dataset/descriptors/VariableInfo.h"

#include <cstdio>
#include <cstring>
#include <istream>
#include <ostream>

#include "dataset/descriptors/DirectoryEntries.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/streamsource/OvStreamError.h"
#include "utilities/strings/OvString.h"

// The 4 is the layout UStreamableWrite produces. A new layout needs a new number here and its own
// branch in UStreamableRead, which refuses numbers it does not list.
OV_DEFINE_USTREAMABLE_DATA(VariableInfo, 4, "VIO")

VariableInfo::VariableInfo() = default;

VariableInfo::VariableInfo(const CString& primaryID, const CString& recipe, int sourceModel, int component,
                           EVariableType type)
    : VarObsInfo(primaryID), m_type(type), m_recipe(recipe), m_sourceModel(sourceModel), m_component(component) {}

VariableInfo::VariableInfo(const std::vector<CString>& ids, EVariableType type, const CString& recipe,
                           int sourceModel, int component, float maturity)
    : VarObsInfo(ids),
      m_type(type),
      m_recipe(recipe),
      m_sourceModel(sourceModel),
      m_component(component),
      m_maturity(maturity) {}

// UStreamBase can be named in this list because it is a virtual base, which the most-derived class
// constructs. m_started is left out on purpose of the list: a copy starts with false and can be
// streamed even if it was taken while the source was being written.
VariableInfo::VariableInfo(const VariableInfo& other)
    : UStreamBase(),
      VarObsInfo(other),
      m_block(other.m_block),
      m_type(other.m_type),
      m_unit(other.m_unit),
      m_recipe(other.m_recipe),
      m_sourceModel(other.m_sourceModel),
      m_component(other.m_component),
      m_treatment(other.m_treatment),
      m_classes(other.m_classes),
      m_maturity(other.m_maturity) {}

// Leaves m_started as it is, since that flag describes the target's own streaming pass and not its
// contents. A new field has to be added both here and in the copy constructor.
VariableInfo& VariableInfo::operator=(const VariableInfo& other) {
  if (this == &other) return *this;
  VarObsInfo::operator=(other);
  m_block = other.m_block;
  m_type = other.m_type;
  m_unit = other.m_unit;
  m_recipe = other.m_recipe;
  m_sourceModel = other.m_sourceModel;
  m_component = other.m_component;
  m_treatment = other.m_treatment;
  m_classes = other.m_classes;
  m_maturity = other.m_maturity;
  return *this;
}

VariableInfo::~VariableInfo() = default;

void VariableInfo::SetClasses(const std::set<int>& classes) {
  if (&classes != &m_classes) m_classes = classes;
}

// m_component has several meanings, so it is given out by type: with m_component 2, a
// HierarchicalScore answers 2 here, while a ClassIndicator answers -1 here and 2 from GetDAClass.
int VariableInfo::GetComponent() const {
  switch (m_type) {
    case BatchEvolutionScore:
    case HierarchicalScore:
    case HierarchicalXResidual:
    case HierarchicalYOrthResidual:
    case HierarchicalYRelatedResidual:
    case HierarchicalOrthScore:
      return m_component;
    default:
      return -1;
  }
}

int VariableInfo::GetDAClass() const { return m_type == ClassIndicator ? m_component : -1; }

// Switches between the two halves of the same side, so an X variable stays X and a Y variable
// stays Y. A block already in the wanted state matches neither test and is unchanged.
void VariableInfo::SetIncluded(bool included) {
  if (included) {
    if (m_block == XExcluded) m_block = XIncluded;
    else if (m_block == YExcluded) m_block = YIncluded;
  } else {
    if (m_block == XIncluded) m_block = XExcluded;
    else if (m_block == YIncluded) m_block = YExcluded;
  }
}

// Narrower than the list in GetComponent: a BatchEvolutionScore has a component but is not
// hierarchical.
bool VariableInfo::IsHierarchical() const {
  return m_type == HierarchicalScore || m_type == HierarchicalXResidual || m_type == HierarchicalYOrthResidual ||
         m_type == HierarchicalYRelatedResidual || m_type == HierarchicalOrthScore;
}

// ---------------------------------------------------------------------------
// Persistence

bool VariableInfo::UStreamableStartWrite(std::ostream& os) {
  // The flag makes a second call in the same pass succeed without writing the record again. It
  // stays set after a failure too, so UStreamableReset must run before the object is streamed
  // anew.
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Write(os) && UStreamableWriteBases(os) && UStreamableWrite(os);
}

bool VariableInfo::UStreamableStartRead(std::istream& is) {
  if (m_started) return true;
  m_started = true;
  // The base part is read inside UStreamableRead, not here, but the order in the stream still
  // matches the writer: header, base, own fields.
  return MyStreamableData.Check(is) && UStreamableRead(is);
}

void VariableInfo::UStreamableReset() {
  m_started = false;
  VarObsInfo::UStreamableReset();
}

bool VariableInfo::UStreamableWriteBases(std::ostream& os) { return VarObsInfo::UStreamableStartWrite(os); }

bool VariableInfo::UStreamableReadBases(std::istream& is) { return VarObsInfo::UStreamableStartRead(is); }

bool VariableInfo::UStreamableWrite(std::ostream& os) {
  // The nine entries written below fill the directory's capacity. Their numbers identify them to
  // ReadStreamDirectory and leave out 3 and 4, so they must not be renumbered.
  OutputStreamDirectory dir(os, 9);
  WriteBinaryString(m_unit.GetString(), dir.GetOutput(1));
  // Fields go through fixed-width locals because the write functions take the address of the raw
  // bytes; the block and type enums are 32 bits wide in memory but 16 in the record.
  const std::int16_t block = static_cast<std::int16_t>(m_block);
  WriteTwoBytes(&block, 1, dir.GetOutput(2));
  WriteBinaryString(m_recipe.GetString(), dir.GetOutput(5));
  const std::int32_t sourceModel = m_sourceModel;
  WriteFourBytes(&sourceModel, 1, dir.GetOutput(6));
  const std::int16_t type = static_cast<std::int16_t>(m_type);
  WriteTwoBytes(&type, 1, dir.GetOutput(7));
  const std::int32_t component = m_component;
  WriteFourBytes(&component, 1, dir.GetOutput(8));
  std::ostream& classes = dir.GetOutput(9);
  // The count precedes the values so the reader knows where to stop. The set iterates in ascending
  // order: classes {3, 1} are stored as 2, 1, 3.
  const std::uint32_t count = static_cast<std::uint32_t>(m_classes.size());
  WriteFourBytes(&count, 1, classes);
  for (int c : m_classes) {
    const std::int32_t value = c;
    WriteFourBytes(&value, 1, classes);
  }
  const std::int32_t treatment = m_treatment;
  WriteFourBytes(&treatment, 1, dir.GetOutput(10));
  WriteFourBytes(&m_maturity, 1, dir.GetOutput(11));
  // The directory is closed before the state of the stream is tested, so the result also covers
  // the closing.
  dir.Close();
  return os.good();
}

bool VariableInfo::UStreamableRead(std::istream& is) {
  if (!UStreamableReadBases(is)) return false;
  const short version = GetUStreamVersionNumber();
  if (version == 4) return ReadStreamDirectory(is);
  if (version >= 1 && version <= 3) return ReadSequential(is, version);
  return false;
}

bool VariableInfo::ReadStreamDirectory(std::istream& is) {
  try {
    InputStreamDirectory dir(is);
    ReadDirEntryString(m_unit, dir, 1, true);
    std::int16_t block = 0;
    ReadDirEntryInt16(block, dir, 2, true);
    m_block = static_cast<EVariableBlock>(block);
    ReadDirEntryString(m_recipe, dir, 5, true);
    // The locals hold the value a field gets if its entry yields nothing; for the optional entries
    // 10 and 11 this is how a record without them ends up with TreatNotDecided and -99.
    std::int32_t sourceModel = -1;
    ReadDirEntryInt32(sourceModel, dir, 6, true);
    m_sourceModel = sourceModel;
    std::int16_t type = 0;
    ReadDirEntryInt16(type, dir, 7, true);
    m_type = static_cast<EVariableType>(type);
    std::int32_t component = -1;
    ReadDirEntryInt32(component, dir, 8, true);
    m_component = component;

    m_classes.clear();
    if (std::istream* in = GetDirEntry(dir, 9, false)) {
      std::uint32_t n = 0;
      // Values collect in a local set and reach m_classes only when the whole entry was read, so a
      // truncated list leaves no classes instead of some. The loop ends at the first failed read,
      // whatever count the entry claims.
      std::set<int> classes;
      bool ok = ReadFourBytes(&n, 1, *in);
      for (std::uint32_t i = 0; ok && i < n; ++i) {
        std::int32_t c = 0;
        ok = ReadFourBytes(&c, 1, *in);
        if (ok) classes.insert(c);
      }
      if (FinishDirEntry(ok, *in, false)) m_classes.swap(classes);
    }
    std::int32_t treatment = TreatNotDecided;
    ReadDirEntryInt32(treatment, dir, 10, false);
    m_treatment = treatment;
    float maturity = -99.0f;
    ReadDirEntryFloat(maturity, dir, 11, false);
    m_maturity = maturity;
    dir.Close();
  } catch (const OvStreamError&) {
    // Fields read before the error keep their new values, so after false the object is a mixture
    // and should not be used as a description.
    return false;
  }
  if (!is.good()) return false;
  ApplyHierarchicalNameRules();
  return true;
}

void VariableInfo::ApplyHierarchicalNameRules() {
  // A component of 1 or more is taken as already known, and without a positive source model the
  // name is not considered at all. An ordinary column that happens to be called "$M1.t1" is thus
  // left alone.
  if (m_component >= 1 || m_sourceModel <= 0) return;
  const char* id = GetUserID(1);
  int model = 0;
  int number = 0;
  // Both numbers must convert for a match: "$M3.t2" gives a HierarchicalScore with component 2.
  // "$M3.XVarRes2" stops at the X after one conversion and falls through to the next pattern. The
  // model number is parsed only to get past it.
  if (std::sscanf(id, "$M%i.t%i", &model, &number) == 2) {
    m_type = HierarchicalScore;
    m_component = number;
    return;
  }
  if (std::sscanf(id, "$M%i.XVarRes%i", &model, &number) == 2) {
    m_type = HierarchicalXResidual;
    m_component = number;
  }
}

bool VariableInfo::ReadSequential(std::istream& is, short version) {
  // These layouts store no maturity or type, and version 1 no block either, so the defaults are
  // set first and the name rules may then refine the type.
  m_maturity = -99.0f;
  m_type = Ordinary;
  m_block = XIncluded;
  bool included = true;
  if (version == 3) {
    std::uint8_t flag = 1;
    if (!ReadBytes(&flag, 1, is)) return false;
    included = flag != 0;
  }
  if (version >= 2) {
    if (!ReadBinaryString(m_unit, is)) return false;
    std::uint8_t code = 0;
    if (!ReadBytes(&code, 1, is)) return false;
    bool y = false;
    // Codes 1, 5 and 6 mean a Y variable, and any other an X variable. After 5 or 6 come two
    // 32-bit values that are not kept but must be consumed, or the recipe flag would be read from
    // the wrong place. Version 3 with flag 0 and code 5 gives YExcluded.
    if (code == 1) {
      y = true;
    } else if (code == 5 || code == 6) {
      y = true;
      std::int32_t skipped[2] = {0, 0};
      if (!ReadFourBytes(skipped, 2, is)) return false;
    }
    if (y) m_block = included ? YIncluded : YExcluded;
    else m_block = included ? XIncluded : XExcluded;
  }
  std::uint8_t hasRecipe = 0;
  if (!ReadBytes(&hasRecipe, 1, is)) return false;
  // Emptied first so that a record without a recipe does not keep the one the object held before.
  m_recipe.Empty();
  if (hasRecipe == 1 && !ReadBinaryString(m_recipe, is)) return false;
  std::int32_t sourceModel = -1;
  if (!ReadFourBytes(&sourceModel, 1, is)) return false;
  m_sourceModel = sourceModel;
  ApplyLegacyNameRules();
  return is.good();
}

void VariableInfo::ApplyLegacyNameRules() {
  const CString primary = GetUserID(1);
  // The time variables gain a recipe here, which makes IsGenerated true for them. One that was
  // stored with a recipe keeps it.
  if (primary.GetLength() > 0 && primary[0] == '$' && (primary == "$Time" || primary == "$TimeB") &&
      m_recipe.IsEmpty()) {
    m_recipe = "IndexByPhase(0)";
    return;
  }
  // The remaining rules look at the fourth identifier, so shorter lists keep the Ordinary type.
  if (GetNumIDs() < 4) return;
  const CString s = GetUserID(4);
  if (s == "$Initial Condition" || s == "$Final Condition" || s == "$UserDefined") {
    // Three older names are merged into one; the type itself is not changed.
    SetUserID(CString("$Batch Condition"), 4, nullptr);
    return;
  }
  if (std::strncmp(s.GetString(), "$t[", 3) == 0) {
    int component = 0;
    // "$t[2]" gives component 2. If no number follows the bracket, the type is still set and the
    // component keeps its value.
    if (std::sscanf(s.GetString() + 3, "%d", &component) == 1) m_component = component;
    m_type = BatchEvolutionScore;
  } else if (s == "$Duration") {
    m_type = BatchDuration;
  } else if (s == "$EndPoint") {
    m_type = BatchEndPoint;
  } else if (s.GetLength() < primary.GetLength() &&
             std::strncmp(primary.GetString(), s.GetString(), static_cast<std::size_t>(s.GetLength())) == 0) {
    // Reached when the fourth identifier is a proper prefix of the primary one. The third then
    // names the statistic: "AVG", "SD", or a number such as "12.5", which marks a value at a
    // maturity. The number only decides the type and is not stored.
    const CString third = GetUserID(3);
    float value = 0.0f;
    if (third == "AVG") m_type = PhaseAverage;
    else if (third == "SD") m_type = PhaseStdDev;
    else if (OvString::ToFloat(third.GetString(), value)) m_type = ValueAtMaturity;
  }
}
