#pragma once
// One processing step of a block pipe: forward from raw values to the values
// a model works on, and back to raw units.
#include <iosfwd>
#include <list>

#include "platform/classlib/CString.h"
#include "streams/persist/UStreamBase.h"
#include "utilities/OvPointer.h"

template <typename T>
class NCDataMatrix;
template <typename T, T Missing>
class NCIntegralVector;
class BlockData;
class ColumnTerm;
class ColumnTerms;
class NCProgress;
class NCProjectBase;
class NCStringVector;

class PipeSegment : public virtual UStreamBase {
public:
  typedef std::list<OvPointer<ColumnTerm, StandardDeleter<ColumnTerm>>> TermPointerList;

  PipeSegment() = default;
  explicit PipeSegment(const NCProjectBase* project) : m_project(project) {}
  PipeSegment(const PipeSegment& other) = default;
  PipeSegment& operator=(const PipeSegment& other) = default;
  ~PipeSegment() override;

  CString GetErrorMessage() const { return m_errorMessage; }
  CString GetWarnings() const { return m_warnings; }
  void SetProject(const NCProjectBase* project) { m_project = project; }
  const NCProjectBase* GetProject() const { return m_project; }

  virtual bool Forward(BlockData& data, NCProgress* progress, const NCDataMatrix<float>* centring,
                       const ColumnTerms* centringTerms, const NCIntegralVector<unsigned long, 0>* observationIDs,
                       const NCStringVector* names) const = 0;
  virtual bool Back(NCDataMatrix<float>* values, const ColumnTerms* terms, NCProgress* progress,
                    const NCDataMatrix<float>* centring) const = 0;
  virtual void RemoveColumnTerms(const TermPointerList& terms) = 0;

protected:
  void Clear() const {
    m_errorMessage.Empty();
    m_warnings.Empty();
  }

  // Forward and Back are const but leave their texts for the caller.
  mutable CString m_errorMessage;
  mutable CString m_warnings;
  const NCProjectBase* m_project = nullptr;
};
