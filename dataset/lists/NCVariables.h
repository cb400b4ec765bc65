#pragma once
// The variable list of a project. It always holds the constant variable
// (unique ID NCConstantUniqueID, primary ID "$constant") and names one
// date/time variable as the default time variable.
//
// Record "NCV" version 1 after the "VO" layer: a directory of capacity 2
// whose entry 1 holds the default time ID. Variable lists of older files
// have no "NCV" layer and are read as a plain "VO" record.
#include <cstdint>
#include <set>

#include "dataset/lists/VarObs.h"

class DateTimeVariableInfo;
class VariableInfo;

class NCVariables : public VarObs {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  NCVariables();
  ~NCVariables() override;

  VariableInfo* Add(VariableInfo* info, InfosByUserID* index);
  VariableInfo* operator[](unsigned long uniqueID);
  const VariableInfo* operator[](unsigned long uniqueID) const;
  // Identifier column of that variable; the empty text when there is none.
  const char* GetUserID(unsigned long uniqueID, int column) const;
  boost::shared_ptr<InfosByUserID> GetInfosByUserID(int column) const { return VarObs::GetInfosByUserID(column); }
  using VarObs::AddUserID;

  unsigned long GetConstantInfoID() const;
  // Null when the setting is NCNoDefaultTimeID; else the date/time variable
  // whose unique ID is the setting, or failing that the first one.
  const DateTimeVariableInfo* GetDefaultTimeVariable() const;
  void SetDefaultTimeID(unsigned long id);
  unsigned long GetDefaultTimeID() const { return m_defaultTimeID; }
  void SetIsDirty(bool dirty) override;
  // The classes of the included Y variables (batch conditions left out); a
  // variable without classes gives {0}. False when there is none.
  bool IncludedYExsists(std::set<int>& classes) const;
  CString GetIDLabelDescription(int column) const override;

  static ClassID* GetClassID();
  ClassID* IsClass(int level) const override;

protected:
  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& os);
  bool UStreamableReadBases(std::istream& is);
  bool UStreamableWrite(std::ostream& os);
  bool UStreamableRead(std::istream& is);
  void AfterRead() override;

private:
  void AddConstantVariable();

  bool m_started = false;
  mutable bool m_defaultTimeKnown = false;
  mutable const DateTimeVariableInfo* m_defaultTime = nullptr;
  std::uint32_t m_defaultTimeID;
};
