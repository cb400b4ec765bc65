/*
 * Moves the settings of a PLS tree node between memory and two stored forms: a configuration
 * section with named keys and a binary stream directory with numbered entries. WriteObject and
 * ReadObject put a tag and version in front of the directory that UnLoad and ReLoad handle. Both
 * forms carry the same nine members, so a new one has to be added to each writer, its reader and
 * operator==. Both readers clear the depth-changed mark once they finish.
 */
#include "model/info/PLSTreeProperties.h"

#include <istream>
#include <ostream>

#include "streams/persist/UStreamLight.h"
#include "utilities/config/ConfigurationSection.h"
#include "workset/spec/WorksetStreamSupport.h"

PLSTreeProperties::PLSTreeProperties(float alpha, float beta, int parentModel, int minNumObservations)
    : m_alpha(alpha), m_beta(beta), m_parentModel(parentModel), m_minNumObservations(minNumObservations) {}

// Compares raw members, so a depth of -1 differs from a stored 4 although GetDepth returns 4 for
// both.
bool PLSTreeProperties::operator==(const PLSTreeProperties& other) const {
  return m_alpha == other.m_alpha && m_beta == other.m_beta && m_parentModel == other.m_parentModel &&
         m_minNumObservations == other.m_minNumObservations && m_tSplit == other.m_tSplit &&
         m_depth == other.m_depth && m_numComponents == other.m_numComponents && m_yMin == other.m_yMin &&
         m_yMax == other.m_yMax;
}

void PLSTreeProperties::SetDepth(int depth) {
  // The test must come before the assignment. The mark is never cleared here: going from 3 to 5
  // and back to 3 leaves it set.
  if (depth != m_depth) m_depthDirty = true;
  m_depth = depth;
}

void PLSTreeProperties::WriteToSection(ConfigurationSection* section) const {
  if (section == nullptr) return;
  section->WriteFloat("alpha", m_alpha);
  section->WriteFloat("beta", m_beta);
  section->WriteInt("ParentModel", m_parentModel);
  section->WriteFloat("TSplit", m_tSplit);
  section->WriteFloat("YMin", m_yMin);
  section->WriteFloat("YMax", m_yMax);
  section->WriteInt("MinNumObservations", m_minNumObservations);
  // The raw value is written, so an unset depth stays -1 on reading back instead of becoming the 4
  // that GetDepth reports.
  section->WriteInt("Depth", m_depth);
  section->WriteInt("NumComponents", m_numComponents);
}

bool PLSTreeProperties::ReadFromSection(ConfigurationSection* section) {
  if (section != nullptr) {
    section->ReadFloat("alpha", m_alpha);
    section->ReadFloat("beta", m_beta);
    int value = m_parentModel;
    if (section->ReadInt("ParentModel", value)) m_parentModel = value;
    section->ReadFloat("TSplit", m_tSplit);
    section->ReadFloat("YMin", m_yMin);
    section->ReadFloat("YMax", m_yMax);
    value = m_minNumObservations;
    if (section->ReadInt("MinNumObservations", value)) m_minNumObservations = value;
    value = m_depth;
    if (section->ReadInt("Depth", value)) m_depth = value;
    value = m_numComponents;
    if (section->ReadInt("NumComponents", value)) m_numComponents = value;
  }
  // Reached for a null section too, which therefore counts as a successful read that changes no
  // setting.
  m_depthDirty = false;
  return true;
}

bool PLSTreeProperties::WriteObject(std::ostream& os) const {
  return UStreamLight::WriteMagicStringAndVersionNumber(os, m_version, m_tag) && UnLoad(os);
}

bool PLSTreeProperties::ReadObject(std::istream& is) {
  if (!UStreamLight::CheckMagicStringAndVersionNumber(is, m_versionRead, m_tag)) return false;
  try {
    ReLoad(is);
  } catch (const OvStreamError&) {
    return false;
  }
  return is.good();
}

bool PLSTreeProperties::UnLoad(std::ostream& os) const {
  OutputStreamDirectory dir(os, 9);
  WorksetStream::WriteFloat(m_alpha, dir.GetOutput(0));
  WorksetStream::WriteFloat(m_beta, dir.GetOutput(1));
  WorksetStream::WriteInt(m_parentModel, dir.GetOutput(2));
  WorksetStream::WriteFloat(m_tSplit, dir.GetOutput(3));
  WorksetStream::WriteFloat(m_yMin, dir.GetOutput(4));
  WorksetStream::WriteFloat(m_yMax, dir.GetOutput(5));
  // Entry numbers jump from 5 to 8; ReLoad looks entries up by these same numbers, so the two
  // lists must stay in step.
  WorksetStream::WriteInt(m_minNumObservations, dir.GetOutput(8));
  WorksetStream::WriteInt(m_depth, dir.GetOutput(9));
  WorksetStream::WriteInt(m_numComponents, dir.GetOutput(10));
  dir.Close();
  return os.good();
}

bool PLSTreeProperties::ReLoad(std::istream& is) {
  InputStreamDirectory dir(is);
  ReadFromStreamDir(m_alpha, dir, 0, true);
  ReadFromStreamDir(m_beta, dir, 1, true);
  ReadFromStreamDir(m_parentModel, dir, 2, true);
  ReadFromStreamDir(m_tSplit, dir, 3, true);
  ReadFromStreamDir(m_yMin, dir, 4, true);
  ReadFromStreamDir(m_yMax, dir, 5, true);
  ReadFromStreamDir(m_minNumObservations, dir, 8, true);
  // Depth and component count are optional: a record lacking them resets both to their unset
  // values, whatever the object held before.
  if (!ReadFromStreamDir(m_depth, dir, 9, false)) m_depth = -1;
  if (!ReadFromStreamDir(m_numComponents, dir, 10, false)) m_numComponents = 0;
  dir.Close();
  m_depthDirty = false;
  return true;
}
