#pragma once
// How the observations of a project's datasets form batches and phases:
// which observation identifier columns hold the batch and the phase
// identifier, the batch names, the default phase list with each phase's Y
// variable and excluded variables, the phase names of a batch-level
// project, the variables smoothing made and what they were made from, the
// downsizing of the imported rows and the joined file columns. From these
// it finds where batches and phases begin in a dataset.
//
// Record "WSINFO" version 2: a directory of capacity 13 (see the .cpp);
// version 1 is read from its sequential layout.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "dataset/batch/ClassInfo.h"
#include "dataset/batch/ColumnConcatenateInfo.h"
#include "numeric/containers/NCIntegralVector.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/classlib/CString.h"
#include "streams/persist/UStreamBase.h"
#include "utilities/OvPointer.h"

class BatchInfoVector;
class NCObservations;
class NCVariables;
class VarObs;

class BatchImportSettings : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  typedef std::vector<OvPointer<ClassInfo>> PhaseList;

  // Phases are in use only for a batch project.
  enum EProjectType : std::int16_t { ProjectTypeNone = 0, ProjectTypeBatch = 1 };

  // The rows of one batch: first and one past the last position of its
  // non-empty phases, and per requested phase its first and one-past-last
  // position (0 and 0 when the batch lacks it). Positions count from 1.
  struct BatchIndex {
    int first = 0;
    int end = 0;
    std::vector<std::pair<int, int>> phases;
  };

  BatchImportSettings();
  BatchImportSettings(const BatchImportSettings& other);
  BatchImportSettings& operator=(const BatchImportSettings& other);
  ~BatchImportSettings() override;

  // Back to a project without batches; the project type and the column
  // concatenations stay when keepTypeAndConcatenations.
  void Reset(bool keepTypeAndConcatenations);

  bool IsBatch() const { return m_batchID > 0; }
  bool HasPhases() const { return m_phaseID > 0 && m_projectType == ProjectTypeBatch; }

  EProjectType GetProjectType() const { return m_projectType; }
  void SetProjectType(EProjectType type) { m_projectType = type; }
  int GetBatchID() const { return m_batchID; }
  void SetBatchID(int column) { m_batchID = column; }
  int GetPhaseID() const { return m_phaseID; }
  void SetPhaseID(int column) { m_phaseID = column; }
  int GetBatchIDImportColumn() const { return m_batchIDImportColumn; }
  void SetBatchIDImportColumn(int column) { m_batchIDImportColumn = column; }
  int GetPhaseIDImportColumn() const { return m_phaseIDImportColumn; }
  void SetPhaseIDImportColumn(int column) { m_phaseIDImportColumn = column; }
  bool GetHasBeenDownSized() const { return m_hasBeenDownSized; }
  void SetHasBeenDownSized(bool downSized) { m_hasBeenDownSized = downSized; }
  int GetDownSizeHeader() const { return m_downSizeHeader; }
  void SetDownSizeHeader(int header) { m_downSizeHeader = header; }
  int GetDownSizeInterval() const { return m_downSizeInterval; }
  void SetDownSizeInterval(int interval) { m_downSizeInterval = interval; }

  const NCStringVector* GetBatchNames() const { return &m_batchNames; }
  // The batch names become those of batches (not null), of the included
  // ones only when onlyIncluded.
  void SetBatchInfoVector(const BatchInfoVector* batches, bool onlyIncluded);
  const NCStringVector* GetBLPhaseNames() const { return &m_blPhaseNames; }
  void SetBLPhaseNames(const NCStringVector* names);

  // Null when onlyWithPhases and there is no phase column; otherwise the
  // default phase list, which may be null.
  PhaseList* GetDefaultClassInfoVector(bool onlyWithPhases);
  const PhaseList* GetDefaultClassInfoVector(bool onlyWithPhases) const;
  // Holds a new list sharing the phase objects of phases (null deletes the
  // list); the list already held is kept as it is.
  void SetDefaultClassInfoVector(const PhaseList* phases);

  // 1-based positions where the batches (or the phases within batches)
  // begin among observationIDs; new vectors owned by the caller, null when
  // the settings name no batches (no phases and no batches).
  NCIntegralVector<int, -99>* GetBatchBeginnings(const VarObs* observations,
                                                 const NCIntegralVector<unsigned long, 0>* observationIDs) const;
  NCIntegralVector<int, -99>* GetPhaseBeginnings(const VarObs* observations,
                                                 const NCIntegralVector<unsigned long, 0>* observationIDs) const;
  // The phase (class) number of each observation; phaseCount the largest.
  // Null without a phase column.
  NCIntegralVector<int, -99>* GetObsPhases(int& phaseCount, const NCObservations* observations,
                                           NCIntegralVector<unsigned long, 0> observationIDs) const;
  std::vector<BatchIndex> GetBatchAndPhaseIndices(const std::vector<CString>& phaseNames,
                                                  const VarObs* observations,
                                                  const NCIntegralVector<unsigned long, 0>* observationIDs) const;

  // The variable that id was made from, when it is among variables; else
  // the no-ID value.
  unsigned long GetSourceVar(unsigned long id, const NCVariables* variables) const;
  bool IsSmoothed(unsigned long sourceID) const;
  // The first (smallest) ID made from sourceID, or the no-ID value.
  unsigned long GetSmoothed(unsigned long sourceID) const;
  bool HasSmoothedYs() const { return !m_smoothedVariables.empty(); }
  const std::map<unsigned long, unsigned long>& GetSmoothedVariables() const { return m_smoothedVariables; }

  void ExcludeVar(unsigned long id, NCVariables* variables);
  void IncludeNewVar(unsigned long newID, unsigned long sourceID, NCVariables* variables, bool recordSource,
                     bool include, bool isY);

  int SizeColumnConcatInfos() const { return static_cast<int>(m_columnConcatenations.size()); }
  // Concatenation n (from 1); null outside 1..SizeColumnConcatInfos().
  const ColumnConcatenateInfo* GetColumnConcatInfo(int n) const;
  void PushBackColumnConcatInfo(const ColumnConcatenateInfo& info) { m_columnConcatenations.push_back(info); }
  void PopBackColumnConcatInfo() {
    if (!m_columnConcatenations.empty()) m_columnConcatenations.pop_back();
  }

protected:
  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& os);
  bool UStreamableReadBases(std::istream& is);
  bool UStreamableWrite(std::ostream& os);
  bool UStreamableRead(std::istream& is);

private:
  bool ReadStreamDirectory(std::istream& is);
  bool ReadSequential(std::istream& is);
  void CopyFrom(const BatchImportSettings& other);
  NCIntegralVector<int, -99>* CollectBeginnings(const VarObs* observations,
                                                const NCIntegralVector<unsigned long, 0>* observationIDs,
                                                bool comparePhases, int phaseColumn, int batchColumn,
                                                int expected) const;

  bool m_started = false;
  std::int32_t m_batchID = -1;
  std::int32_t m_phaseID = -1;
  std::int32_t m_batchIDImportColumn = -1;
  std::int32_t m_phaseIDImportColumn = -1;
  std::map<unsigned long, unsigned long> m_smoothedVariables;
  std::vector<ColumnConcatenateInfo> m_columnConcatenations;
  bool m_hasBeenDownSized = false;
  std::int32_t m_downSizeHeader = 1;
  std::int32_t m_downSizeInterval = 1;
  EProjectType m_projectType = ProjectTypeNone;
  std::unique_ptr<PhaseList> m_defaultPhases;
  NCStringVector m_blPhaseNames;
  NCStringVector m_batchNames;
};
