/*
 * Builds, compares and stores one component as a tagged record: a tag and version, then a
 * directory of three entries. Writing and reading share the entry numbers, with the type in 0, the
 * mask in 1 and the index in 2, so the two must stay in step. Reading goes through local values
 * and changes the object only once the whole record has come through.
 */
#include "dataset/batch/BatchLevelComponent.h"

#include <istream>
#include <ostream>

#include "streams/persist/StreamDirectory.h"
#include "streams/persist/UStreamLight.h"
#include "utilities/bytestream/ByteStream.h"

// (Summary, 5) gives mask 5 and index -1, while (Scores, 2) gives index 2 and mask 0.
// SummaryExcluded also takes the value as an index, so a mask for it needs the three-argument
// form.
BatchLevelComponent::BatchLevelComponent(EType type, int value)
    : m_type(type), m_index(type == Summary ? -1 : value), m_summaryMask(type == Summary ? value : 0) {}

BatchLevelComponent::BatchLevelComponent(EType type, int mask, int index)
    : m_type(type), m_index(index), m_summaryMask(mask) {}

bool BatchLevelComponent::operator==(const BatchLevelComponent& other) const {
  // The version read is left out, so a component loaded from a stream equals one built in memory
  // with the same three values.
  return m_type == other.m_type && m_index == other.m_index && m_summaryMask == other.m_summaryMask;
}

bool BatchLevelComponent::WriteObject(std::ostream& os) const {
  if (!UStreamLight::WriteMagicStringAndVersionNumber(os, m_version, m_tag)) return false;
  OutputStreamDirectory dir(os, 3);
  const std::int16_t type = static_cast<std::int16_t>(m_type);
  WriteTwoBytes(&type, 1, dir.GetOutput(0));
  const std::int32_t mask = m_summaryMask;
  WriteFourBytes(&mask, 1, dir.GetOutput(1));
  const std::int32_t index = m_index;
  WriteFourBytes(&index, 1, dir.GetOutput(2));
  dir.Close();
  return os.good();
}

bool BatchLevelComponent::ReadObject(std::istream& is) {
  std::uint16_t version = 0;
  if (!UStreamLight::CheckMagicStringAndVersionNumber(is, version, m_tag)) return false;
  // Into temporaries: a damaged entry leaves the component as it was.
  std::int16_t type = static_cast<std::int16_t>(m_type);
  std::int32_t mask = m_summaryMask;
  std::int32_t index = m_index;
  InputStreamDirectory dir(is);
  if (std::istream* in = dir.GetInput(0))
    if (!ReadTwoBytes(&type, 1, *in)) return false;
  if (std::istream* in = dir.GetInput(1))
    if (!ReadFourBytes(&mask, 1, *in)) return false;
  if (std::istream* in = dir.GetInput(2))
    if (!ReadFourBytes(&index, 1, *in)) return false;
  dir.Close();
  if (!is.good()) return false;
  m_versionRead = version;
  m_type = static_cast<EType>(type);
  m_summaryMask = mask;
  m_index = index;
  return true;
}
