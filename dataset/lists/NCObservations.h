#pragma once
// The observation list of a project. Lookups of unique IDs it does not hold
// answer with placeholders named "Unknown obs. n", which belong to the list
// but are neither stored, visited nor counted. Stored as a "VO" record.
#include <map>
#include <memory>

#include "dataset/lists/VarObs.h"

class ObservationInfo;

class NCObservations : public VarObs {
public:
  NCObservations();
  ~NCObservations() override;

  ObservationInfo* Add(ObservationInfo* info, InfosByUserID* index);
  // The observation, or a placeholder; never null.
  ObservationInfo* operator[](unsigned long uniqueID);
  const ObservationInfo* operator[](unsigned long uniqueID) const;
  // Whether the list holds a descriptor with that ID (placeholders do not
  // count): an ID read from a stored list that the list lacks is damage,
  // not an observation to make up a name for.
  bool Holds(unsigned long uniqueID) const { return VarObs::operator[](uniqueID) != nullptr; }
  boost::shared_ptr<InfosByUserID> GetInfosByUserID(int column) const { return VarObs::GetInfosByUserID(column); }
  using VarObs::AddUserID;

  CString GetIDLabelDescription(int column) const override;

  static ClassID* GetClassID();
  ClassID* IsClass(int level) const override;

private:
  ObservationInfo* Placeholder(unsigned long uniqueID) const;

  mutable std::map<unsigned long, std::unique_ptr<ObservationInfo>> m_placeholders;
};
