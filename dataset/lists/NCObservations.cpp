/*
 * Keeps observations on top of VarObs and answers a lookup that misses with a made-up item instead
 * of null. Both lookup operators ask VarObs first and turn to Placeholder only when it finds
 * nothing. The made-up items are owned by a map of this class, apart from the list proper.
 */
#include "dataset/lists/NCObservations.h"

#include "dataset/descriptors/ObservationInfo.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/strings/OvString.h"

NCObservations::NCObservations() = default;

NCObservations::~NCObservations() = default;

ObservationInfo* NCObservations::Add(ObservationInfo* info, InfosByUserID* index) {
  VarObs::Add(info, index);
  return info;
}

ObservationInfo* NCObservations::operator[](unsigned long uniqueID) {
  if (VarObsInfo* info = VarObs::operator[](uniqueID)) return static_cast<ObservationInfo*>(info);
  return Placeholder(uniqueID);
}

const ObservationInfo* NCObservations::operator[](unsigned long uniqueID) const {
  if (const VarObsInfo* info = VarObs::operator[](uniqueID)) return static_cast<const ObservationInfo*>(info);
  return Placeholder(uniqueID);
}

// A miss adds to the mutable map, even when it comes from the const lookup. The number in the name
// is the map's size plus one: the first unknown ID gives "Unknown obs. 1", the next "Unknown obs.
// 2", and asking for the first again returns the same object.
ObservationInfo* NCObservations::Placeholder(unsigned long uniqueID) const {
  auto found = m_placeholders.find(uniqueID);
  if (found != m_placeholders.end()) return found->second.get();
  const CString name = OvString::Format("Unknown obs. %i", static_cast<int>(m_placeholders.size() + 1));
  std::unique_ptr<ObservationInfo> placeholder(new ObservationInfo(name));
  placeholder->SetUniqueID(uniqueID);
  ObservationInfo* result = placeholder.get();
  m_placeholders.emplace(uniqueID, std::move(placeholder));
  return result;
}

CString NCObservations::GetIDLabelDescription(int column) const {
  if (column == 1) return CString(LanguageString::Get(10148));
  return OvString::Format(LanguageString::Get(10149), GetIDLabel(column, false).GetString());
}

ClassID* NCObservations::GetClassID() {
  static ClassID id("NCObservations");
  return &id;
}

ClassID* NCObservations::IsClass(int level) const {
  if (level <= 0) return GetClassID();
  return VarObs::IsClass(level - 1);
}
