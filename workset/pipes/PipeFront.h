#pragma once
// The first stage of every block pipe: picks each column term's variable out
// of the dataset, lags it, turns a qualitative variable into the indicator
// of the term's setting or takes fixed values, then applies the value
// exclusions.
#include <functional>
#include <iosfwd>
#include <list>
#include <map>
#include <memory>
#include <set>

#include "numeric/containers/NCIntegralVector.h"
#include "streams/persist/UStreamBase.h"
#include "utilities/OvPointer.h"
#include "workset/spec/ExcludeStruct.h"

template <typename T>
class NCDataMatrix;
class BlockData;
class ColumnTerm;
class ColumnTerms;
class NCProgress;
class NCProjectBase;
class NCVariables;
class PipeFrontFixedData;

// A (variable, lag, qualitative setting) triple, ordered field by field.
struct VariableLag {
  std::uint32_t variable = 0;
  std::int32_t lag = 0;
  std::uint32_t setting = 0;
  bool operator<(const VariableLag& other) const {
    if (variable != other.variable) return variable < other.variable;
    if (lag != other.lag) return lag < other.lag;
    return setting < other.setting;
  }
  bool operator==(const VariableLag& other) const {
    return variable == other.variable && lag == other.lag && setting == other.setting;
  }
};

class PipeFront : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  typedef std::list<OvPointer<ColumnTerm, StandardDeleter<ColumnTerm>>> TermPointerList;

  PipeFront();
  explicit PipeFront(const ColumnTerms* terms);
  PipeFront(const PipeFront& other);
  PipeFront& operator=(const PipeFront& other);
  ~PipeFront() override;

  int Size() const;
  const ColumnTerms* GetColumnTerms() const { return m_terms.get(); }
  void RemoveColumnTerms(const TermPointerList& terms);
  std::unique_ptr<std::list<unsigned long>> GetVariables(bool skipQualitative) const;
  std::unique_ptr<std::set<VariableLag>> GetLagedVariables() const;

  // A new block of one column per term, or null when cancelled or empty.
  // letDataGo, when given, is asked to let every other holder of data go
  // (true when it did) once the block shares data's storage: a block whose
  // columns are some of data's, in data's order, then takes data itself and
  // drops the columns it does not use, instead of copying the others.
  BlockData* Load(const NCDataMatrix<float>* data, const std::map<unsigned int, int>* columnMap,
                  const NCVariables* variables, const NCIntegralVector<unsigned long, 0>* observationIDs,
                  const NCIntegralVector<int, -99>* rowIndexes, const NCProjectBase* project, NCProgress* progress,
                  const VariableExcludeStructVecMap* exclusions, const PipeFrontFixedData* fixedData,
                  const ColumnTerms* fixedTerms, int* minimumLag,
                  const std::function<bool()>& letDataGo = std::function<bool()>()) const;

protected:
  bool CrossesPhaseBoundary(int fromRow, int toRow, const NCIntegralVector<unsigned long, 0>* observationIDs,
                            const NCProjectBase* project, NCIntegralVector<int, -99>& phaseBeginnings) const;

  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);
  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);

private:
  bool m_started = false;
  std::unique_ptr<ColumnTerms> m_terms;
};
