#pragma once
// A read-only table of values with observation and variable identities,
// implemented by the dataset and by the prediction set, so that plots,
// lists and identifier labels work on either. Rows and columns count from 1.
#include "platform/classlib/CString.h"

class BatchInfoVector;
class NCProjectBase;
class NCStringVector;
class ObservationInfo;
template <typename T, T Missing>
class NCIntegralVector;
template <class T>
class NCDataMatrix;

class NCDataContainerBase {
public:
  NCDataContainerBase() = default;

  virtual int SizeObservations() const = 0;
  virtual int SizeVariables() const = 0;
  // The container's number; -1 unless an implementation has one.
  virtual int GetNumber() const;
  virtual const NCIntegralVector<unsigned long, 0>* GetObsIDs() const = 0;
  virtual const NCIntegralVector<unsigned long, 0>* GetVarIDs() const = 0;
  virtual const NCProjectBase* GetProjectBase() const = 0;
  virtual const ObservationInfo* GetObservationInfo(int row) const = 0;
  // Identifier number index (1 = primary) of a column or row; 0 gives the
  // empty text.
  virtual const char* GetVariableID(int column, int index) const = 0;
  virtual const char* GetObservationID(int row, int index) const = 0;
  // Headings of the identifier columns, by value (see VarObs::GetIDLabel).
  virtual CString GetObservationIDLabel(int index, bool description) const = 0;
  virtual CString GetVariableIDLabel(int index, bool description) const = 0;
  // Rows by columns, -99 for missing.
  virtual const NCDataMatrix<float>* GetData() const = 0;
  // Null when there is no batch list.
  virtual const BatchInfoVector* GetBatchInfoVector() const = 0;
  // A new vector owned by the caller; null when there is no batch list.
  virtual NCStringVector* GetNewBCVariableNames() const = 0;
  // The number of the dataset the row comes from.
  virtual int GetDSSource(int row) const = 0;

protected:
  virtual ~NCDataContainerBase();

private:
  NCDataContainerBase(const NCDataContainerBase&) = delete;
  NCDataContainerBase& operator=(const NCDataContainerBase&) = delete;
};
