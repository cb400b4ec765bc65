/*
 * Holds the scaling choice of a term as six plain values and moves it between memory,
 * configuration sections and two stream layouts. Copying, comparing, ordering, saving and
 * streaming each list the fields by hand, so a new field has to be added to every one of them. The
 * current stream layout is a directory with one numbered entry per field, while OldRead takes an
 * older flat layout and converts its centring flag. The naming methods turn the stored numbers
 * into short texts and return null for numbers they do not know.
 */
#include "workset/pipes/ScaleStruct.h"

#include <cstdint>
#include <tuple>

#include "utilities/config/ConfigurationSection.h"
#include "utilities/strings/LanguageString.h"
#include "workset/spec/WorksetStreamSupport.h"

OV_DEFINE_USTREAMABLE_DATA(ScaleStruct, 1, "SS")

ScaleStruct::ScaleStruct() = default;

// The block scale type and block number are neighbouring ints, so swapping them compiles silently.
// The arguments (1, 2, 1.0f, 0, 0, -99.0f) give the same values as the default constructor.
ScaleStruct::ScaleStruct(int scaleType, int centerType, float modifier, int blockScaleType, int blockNumber,
                         float offset)
    : m_baseScale(scaleType),
      m_centerType(centerType),
      m_modifier(modifier),
      m_offset(offset),
      m_blockScaleType(blockScaleType),
      m_blockNumber(blockNumber) {}

// Only the six values are copied. UStreamBase is constructed afresh and m_started keeps its
// initial false, so a copy never inherits a streaming operation in progress.
ScaleStruct::ScaleStruct(const ScaleStruct& other)
    : UStreamBase(),
      m_baseScale(other.m_baseScale),
      m_centerType(other.m_centerType),
      m_modifier(other.m_modifier),
      m_offset(other.m_offset),
      m_blockScaleType(other.m_blockScaleType),
      m_blockNumber(other.m_blockNumber) {}

// The target keeps its own streaming state; only the scaling values change.
ScaleStruct& ScaleStruct::operator=(const ScaleStruct& other) {
  m_baseScale = other.m_baseScale;
  m_centerType = other.m_centerType;
  m_modifier = other.m_modifier;
  m_offset = other.m_offset;
  m_blockScaleType = other.m_blockScaleType;
  m_blockNumber = other.m_blockNumber;
  return *this;
}

ScaleStruct::~ScaleStruct() = default;

bool ScaleStruct::IsEqualExceptOffset(const ScaleStruct& other) const {
  return m_baseScale == other.m_baseScale && m_centerType == other.m_centerType &&
         m_modifier == other.m_modifier && m_blockScaleType == other.m_blockScaleType &&
         m_blockNumber == other.m_blockNumber;
}

// Floats are compared exactly, so offsets that differ by a rounding error make two scalings
// unequal.
bool ScaleStruct::operator==(const ScaleStruct& other) const {
  return IsEqualExceptOffset(other) && m_offset == other.m_offset;
}

// Compares field by field in the listed order: with equal base, centring and modifier, offset 0
// sorts before offset 5 whatever the block fields hold. It covers the same fields as operator==,
// which keeps ordering and equality in step for ordinary numbers.
bool ScaleStruct::operator<(const ScaleStruct& other) const {
  return std::tie(m_baseScale, m_centerType, m_modifier, m_offset, m_blockScaleType, m_blockNumber) <
         std::tie(other.m_baseScale, other.m_centerType, other.m_modifier, other.m_offset, other.m_blockScaleType,
                  other.m_blockNumber);
}

const char* ScaleStruct::GetScaleName() const {
  // The centring value indexes the tables below, and neither the setter nor Load limits its range,
  // so it must be checked first.
  if (m_centerType < 0 || m_centerType > 2) return nullptr;
  const int c = m_centerType;
  switch (m_baseScale) {
    case ScaleE::NoScaling: {
      // The middle 0 is a filler that is never looked up, because frozen centring takes the
      // literal instead. Pareto, for example, gives text 10082 for centring 2 and "ParF" for
      // centring 1.
      static const unsigned ids[3] = {10079, 0, 10078};
      return c == 1 ? "NoneF" : LanguageString::Get(ids[c]);
    }
    case ScaleE::UnitVariance: {
      static const unsigned ids[3] = {10081, 0, 10080};
      return c == 1 ? "UVF" : LanguageString::Get(ids[c]);
    }
    case ScaleE::Pareto: {
      static const unsigned ids[3] = {10083, 0, 10082};
      return c == 1 ? "ParF" : LanguageString::Get(ids[c]);
    }
    case ScaleE::Frozen: {
      static const char* const names[3] = {"FrozenN", "Frozen", "FrozenC"};
      return names[c];
    }
    // Centring makes no difference here once it has passed the range check.
    case ScaleE::Lag:
      return "Lag";
    case ScaleE::PercentOfCenter: {
      // Without centring the result is an empty string, not null, so callers testing for null see
      // a valid name.
      static const char* const names[3] = {"", "%Frozen", "%Mean"};
      return names[c];
    }
    default:
      return nullptr;
  }
}

const char* ScaleStruct::GetBlockScaleTypeName(int type) {
  switch (type) {
    case BlockScaleTypeE::NoBlockScaling:
      return "---";
    case BlockScaleTypeE::InverseSquareRoot:
      return LanguageString::Get(10076);
    case BlockScaleTypeE::InverseFourthRoot:
      return LanguageString::Get(10077);
    default:
      return nullptr;
  }
}

// The key names and value types must match those in Load, or saved settings will not be found
// again. A null section is ignored.
void ScaleStruct::Save(ConfigurationSection* section) const {
  if (section == nullptr) return;
  section->WriteInt("BaseScale", m_baseScale);
  section->WriteInt("CenterType", m_centerType);
  section->WriteFloat("Modifier", m_modifier);
  section->WriteFloat("Offset", m_offset);
  section->WriteInt("BlockScale", m_blockScaleType);
  section->WriteInt("BlockNo", m_blockNumber);
}

void ScaleStruct::Load(const ConfigurationSection* section) {
  if (section == nullptr) return;
  section->ReadInt("BaseScale", m_baseScale);
  section->ReadInt("CenterType", m_centerType);
  section->ReadFloat("Modifier", m_modifier);
  section->ReadFloat("Offset", m_offset);
  section->ReadInt("BlockScale", m_blockScaleType);
  section->ReadInt("BlockNo", m_blockNumber);
}

// Reads the flat layout in fixed order: base scale, a one-byte centring flag, modifier, offset,
// block scale, block number. Everything goes into locals first, so a failed read leaves the object
// as it was and the caller learns of it from the stream state.
std::istream& ScaleStruct::OldRead(std::istream& s) {
  std::int32_t baseScale = 0, blockScale = 0, blockNumber = 0;
  std::uint8_t centred = 0;
  float modifier = 0, offset = 0;
  ReadFourBytes(&baseScale, 1, s);
  ReadBytes(&centred, 1, s);
  ReadFourBytes(&modifier, 1, s);
  ReadFourBytes(&offset, 1, s);
  ReadFourBytes(&blockScale, 1, s);
  ReadFourBytes(&blockNumber, 1, s);
  if (!s.good()) return s;
  m_baseScale = baseScale;
  // The old flag knows only centred or not, so the frozen case comes from the base scale and wins
  // over the flag: base 3 gives FrozenCenter even with flag 0, while base 2 with flag 1 gives
  // Centered.
  m_centerType = baseScale == ScaleE::Frozen ? CenterTypeE::FrozenCenter
                 : centred != 0              ? CenterTypeE::Centered
                                             : CenterTypeE::NotCentered;
  m_modifier = modifier;
  m_offset = offset;
  m_blockScaleType = blockScale;
  m_blockNumber = blockNumber;
  return s;
}

OZ_WORKSET_STREAM_PROTOCOL(ScaleStruct, m_started)

bool ScaleStruct::UStreamableWrite(std::ostream& s) {
  // The entry numbers are the file format. UStreamableRead must use the same number and width for
  // each field: shorts for the three enumerated values, four bytes for the block number.
  OutputStreamDirectory dir(s, 6);
  WorksetStream::WriteShort(m_baseScale, dir.GetOutput(0));
  WorksetStream::WriteShort(m_centerType, dir.GetOutput(1));
  WorksetStream::WriteFloat(m_modifier, dir.GetOutput(2));
  WorksetStream::WriteFloat(m_offset, dir.GetOutput(3));
  WorksetStream::WriteShort(m_blockScaleType, dir.GetOutput(4));
  WorksetStream::WriteInt(m_blockNumber, dir.GetOutput(5));
  dir.Close();
  return s.good();
}

bool ScaleStruct::UStreamableRead(std::istream& s) {
  if (!UStreamableReadBases(s)) return false;
  // Must agree with the version given in the stream definition at the top; raising that one alone
  // makes every newly written object unreadable.
  if (GetUStreamVersionNumber() != 1) return false;
  try {
    InputStreamDirectory dir(s);
    if (!s.good()) return false;
    WorksetStream::ReadShortEntry(m_baseScale, dir, 0, true);
    WorksetStream::ReadShortEntry(m_centerType, dir, 1, true);
    ReadFromStreamDir(m_modifier, dir, 2, true);
    ReadFromStreamDir(m_offset, dir, 3, true);
    WorksetStream::ReadShortEntry(m_blockScaleType, dir, 4, true);
    // The entry is read through a 32-bit local so that its width in the stream does not depend on
    // the size of int.
    std::int32_t blockNumber = 0;
    ReadFromStreamDir(blockNumber, dir, 5, true);
    m_blockNumber = blockNumber;
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return s.good();
}
