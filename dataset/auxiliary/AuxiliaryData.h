#pragma once
// Model-derived columns that a dataset carries beside its own variables:
// scores and X residuals of hierarchical and O2PLS base models (stored
// under model 0, they belong to every model) and the class-indicator
// responses of a discriminant-analysis model (stored under that model's
// number). Every column is also a variable of the dataset's variable list;
// its values live here.
//
// Record "AuxiliaryData" version 2: a directory of one entry holding the
// record count and, per record in map order, its model number (i32) and a
// record directory of six entries (ID, score flag, component, source
// model, kind, values). Written directly by its owner.
#include <cstdint>
#include <iosfwd>
#include <map>

#include "dataset/descriptors/VariableInfo.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCIntegralVector.h"
#include "streams/persist/UStreamBase.h"
#include "utilities/OvPointer.h"

class InfosByUserID;
class NCVariables;

// Which auxiliary variables a removal takes.
struct VarTypeE {
  enum VarType : std::int32_t { AnyKind = 0, DiscriminantClass = 1, OtherAuxiliary = 2 };
};

// One auxiliary variable.
struct AuxiliaryRecord {
  std::uint32_t variableID = 0;
  std::int16_t scoreFlag = -1;   // 1 for a base-model score (type 14)
  std::int16_t component = -1;   // component or class number; -1 where none
  std::int32_t sourceModel = -1; // model whose results it holds; 0 for class variables
  std::int32_t kind = 0;         // a VarTypeE::VarType other than AnyKind
  NCDataVector<float> values;    // one per observation, -99 where missing
};

class AuxiliaryData : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  explicit AuxiliaryData(NCVariables* variables);
  // Copies share the records: a change of values through one is seen by the
  // other.
  AuxiliaryData(const AuxiliaryData& other);
  AuxiliaryData& operator=(const AuxiliaryData& other);
  ~AuxiliaryData() override;

  // Registers a new quantitative variable named after name (made unique in
  // index, or in the list's own index of primary IDs, by a number suffix)
  // and stores a copy of values for it under the model. Types 14 to 19
  // only; others raise NCError and change nothing. Returns the unique ID.
  unsigned long AddAuxiliaryData(int model, const char* name, const NCDataVector<float>* values, short component,
                                 VariableInfo::EVariableType type, int sourceModel, InfosByUserID* index);
  // Removes the variables derived from the model (and the class variables
  // stored under it) of the kind, from here and from the variable list.
  int RemoveModelData(int model, VarTypeE::VarType kind);
  bool HasAuxiliaryData(int model) const;
  // Looks among the records stored under the model only.
  bool FindAuxiliaryData(int model, unsigned long variableID, bool& isScore, short& component,
                         int& sourceModel) const;
  // One row per auxiliary variable of the model (those under 0 first), one
  // column per observation.
  NCDataMatrix<float> GetAuxiliaryData(int model) const;
  NCIntegralVector<unsigned long, 0> GetAuxiliaryVarIDs(int model) const;
  int SizeModel(int model) const;

  // Inserts count missing values at position into every record.
  void AddObservations(int position, int count);
  // Keeps, drops or reorders the observations of every record.
  void Reduce(const NCIntegralVector<int, -99>& selection);
  // Forgets every record; the variables stay in the variable list.
  void Clear();

protected:
  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& os);
  bool UStreamableReadBases(std::istream& is);
  bool UStreamableWrite(std::ostream& os);
  bool UStreamableRead(std::istream& is);

private:
  typedef std::multimap<std::int32_t, OvPointer<AuxiliaryRecord>> Records;

  unsigned long AddVariable(const CString& name, int sourceModel, int component, VariableInfo::EVariableType type,
                            InfosByUserID* index);
  void ClearCachedData();
  bool ReadStreamDirectory(std::istream& is);
  bool ReadSequential(std::istream& is);
  // The records of the model in order: those under 0, then, for a model
  // other than 0, those under it.
  template <class Visit>
  void ForEachOfModel(int model, Visit visit) const;

  bool m_started = false;
  Records m_records;
  NCVariables* m_variables;
  mutable std::map<int, NCIntegralVector<unsigned long, 0>> m_idCache;
  mutable std::map<int, int> m_sizeCache;
};
