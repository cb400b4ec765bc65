#pragma once
// The base of every spectral filter: a row-wise pre-processing step that
// turns the columns it was made for (its original variables) into filtered
// columns (its transformed variables). The base holds the identifiers of
// those variables and of the observations the filter was made from, the
// owning project, a use count, the persistent base record "SPECMODEL"
// (version 3), and the two operations every filter shares: applying the
// filter to a whole dataset in place and mapping identifiers to positions.
//
// A filter is shared by use count: it starts at 1 and DecrementUseCount
// deletes it at 0. It is not announced in the object registry until its
// creator calls IAmCreated; the registry finds every filter under the
// "SpectralModel" class identity.
#include <iosfwd>
#include <string>

#include "numeric/containers/NCDataMatrix.h"
#include "platform/classlib/CString.h"
#include "streams/persist/UStreamBase.h"
#include "utilities/registry/ConstructDestructMessage.h"

template <typename T, T Missing>
class NCIntegralVector;
class ModelProject;
class NCDataSet;
class NCProjectBase;
class OSCModel;
class WCSModel;

class SpectralModel : public virtual UStreamBase, public ConstructDestructMessage {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  typedef NCIntegralVector<unsigned long, 0> IDVector;
  typedef NCIntegralVector<int, -99> IndexVector;

  enum EFilterType : int {
    FilterOSC = 0,
    FilterSNV = 1,
    FilterMSC = 2,
    FilterWCS = 3,
    FilterWOSC = 4,
    FilterOSCW = 5,
    FilterWDS = 6,
    FilterDerivate = 7,
    FilterWCTS = 8,
    FilterWDTS = 9,
    FilterChained = 10,
    FilterRowCenter = 11,
    FilterEWMA = 12,
    FilterSavitzkyGolay = 13,
    FilterPlugin = 14,
  };

  // The frame of every filter summary page.
  static const char* const szHTMLStart;
  static const char* const szHTMLEnd;

  static ClassID* GetClassID();

  explicit SpectralModel(bool usePadding = true);
  // Deep copies of the three lists, both flags and the project; use count 1,
  // not announced.
  SpectralModel(const SpectralModel& other);
  // Deep copies of the three lists, both flags and the project; the use
  // count and the registry state stay the target's own.
  SpectralModel& operator=(const SpectralModel& other);
  ~SpectralModel() override;

  void IncrementUseCount() const { ++m_useCount; }
  // Deletes the filter when the last holder lets go.
  void DecrementUseCount() const;
  int GetUseCount() const { return m_useCount; }

  const IDVector* GetVarVec() const { return m_transformedIDs; }
  const IDVector* GetOriginalVarVec() const { return m_originalIDs; }
  const IDVector* GetObsIDs() const { return m_obsIDs; }
  // Each setter takes ownership of the list (null allowed) and frees the one
  // held before.
  virtual void SetTransformedIDs(IDVector* ids);
  virtual void SetOriginalIDs(IDVector* ids);
  virtual void SetObsIDs(IDVector* ids);

  void SetIncludeOriginalData(bool include) { m_includeOriginalData = include; }
  int GetIncludeOriginalData() const { return m_includeOriginalData ? 1 : 0; }
  bool GetUsePadding() const { return m_usePadding; }

  const NCProjectBase* GetProject() const { return m_project; }
  void SetProject(const NCProjectBase* project) { m_project = project; }

  // For each ID of the filter's list (transformed with true, original with
  // false) that occurs in ids, its 1-based position in ids (the last one when
  // it occurs more than once), in the order of the filter's list. A new
  // vector owned by the caller; empty when the chosen list is absent.
  IndexVector* GetTransformedIndexVector(const IDVector* ids, bool transformed) const;

  // Replaces the filter's input columns of the dataset by its output columns
  // (Transform over every observation). False, with the dataset unchanged,
  // when the dataset lacks an input variable, when the filter's output does
  // not have the dataset's rows and the expected columns, or when the
  // dataset refuses the removal of the inputs. Exceptions of Transform pass
  // on before anything is changed.
  bool TransformDataSet(NCDataSet* dataSet);

  ClassID* IsClass(int level) const override;

  // Filter interface.
  virtual const IndexVector* GetCompressedIndex() const { return nullptr; }
  // The project is only passed on; SNV and MSC name their variables through
  // the filter's own project.
  virtual std::string GetModelSummary(const ModelProject* project) const = 0;
  virtual const WCSModel* GetWCSModel() const { return nullptr; }
  virtual const OSCModel* GetOSCModel() const { return nullptr; }
  // The text put in front of the name of transformed variable n.
  virtual CString GetTransformedVariablePreefix(int n) const = 0;
  virtual const char* GetTransformName() const = 0;
  virtual NCDataMatrix<float> Transform(const NCDataMatrix<float>* data) const = 0;
  virtual bool TransformsToNewVariables() const { return false; }
  virtual EFilterType GetFilterType() const = 0;
  virtual int GetMinNumObservations() const { return 3; }
  virtual int GetMinNumXVariables() const { return 3; }
  virtual int GetMinNumYVariables() const { return 0; }

protected:
  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& os);
  bool UStreamableReadBases(std::istream& is);
  bool UStreamableWrite(std::ostream& os);
  bool UStreamableRead(std::istream& is);

  // The page head (szHTMLStart and a line feed), the body and szHTMLEnd.
  static std::string FramePage(const std::string& body);
  // The first identifier of a variable of the filter's project; empty when
  // there is no project or the project does not know the ID.
  CString GetVariableName(unsigned long id) const;

  void SetUsePadding(bool usePadding) { m_usePadding = usePadding; }

private:
  bool ReadStreamDirectory(std::istream& is);

  bool m_started = false;
  IDVector* m_transformedIDs = nullptr;
  IDVector* m_originalIDs = nullptr;
  IDVector* m_obsIDs = nullptr;
  bool m_includeOriginalData = false;
  bool m_usePadding = true;
  mutable int m_useCount = 1;
  const NCProjectBase* m_project = nullptr;
};
