#pragma once
// What the columns of a series table are: variables, column terms,
// observations, lags, components, free strings, aligned batch positions,
// float bins, phase, batch or model names. Also serves as a selection
// object: a sorted set of columns that other column identifiers are merged
// into and looked up in.
//
// Names come back by value and whole. A value type: copies are deep.
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCIntegralVector.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/classlib/CString.h"
#include "workset/spec/BlockE.h"
#include "workset/spec/ColumnTerms.h"

class ColumnTerm;
class DateTimeVariableInfo;
class NCProject;

class ColumnIDs {
public:
  // Single bits, so that two Sources combine into one key.
  enum Source {
    NoSource = 0,
    VarDSSource = 1,
    ColumnTermSource = 2,
    ObsDSSource = 4,
    LagSource = 8,
    ComponentSource = 16,
    StringSource = 32,
    AlignedSource = 64,
    PhaseStrSource = 128,
    BatchStrSource = 256,
    FloatSource = 512,
    ModelStrSource = 1024
  };
  enum InterSectionResult { NoInterSection = 0, PartialInterSection = 1, EqualInterSection = 2 };

  typedef NCIntegralVector<int, -99> Positions;
  typedef NCIntegralVector<unsigned long, 0> Numbers;

  // One aligned batch position and the batches (sorted, no duplicates when
  // filled through AddBatch) that share it.
  struct AlignmentObject {
    AlignmentObject() = default;
    AlignmentObject(float position, const std::vector<CString>& batchList) : value(position), batches(batchList) {}
    bool operator==(const AlignmentObject& other) const;
    bool operator!=(const AlignmentObject& other) const { return !(*this == other); }
    bool operator<(const AlignmentObject& other) const;
    // False when the name is there already.
    bool AddBatch(const CString& name);

    float value = 0.0f;
    std::vector<CString> batches;
  };

  // Sources 1, 4, 8 or 16.
  ColumnIDs(Source source, const Numbers& numbers, const NCProject* project, int model);
  ColumnIDs(const Positions& lags, const NCProject* project, int model);
  ColumnIDs(const ColumnTerms& terms, const NCProject* project, int model);
  // Sources 32, 128, 256 or 1024.
  ColumnIDs(const NCStringVector& strings, const char* idLabel, const NCProject* project, Source source, int model);
  // Source 512.
  ColumnIDs(const NCDataVector<float>& floatIDs, const char* idLabel, const NCProject* project, Source source,
            int model);
  ColumnIDs(const std::vector<AlignmentObject>& objects, const NCProject* project, bool ascending, int model,
            const DateTimeVariableInfo* info);
  // An empty selection object.
  explicit ColumnIDs(const NCProject* project);
  ColumnIDs(const ColumnIDs& other);
  ColumnIDs& operator=(const ColumnIDs& other);
  ~ColumnIDs();

  int Size() const { return size; }
  int SizeAliases() const { return numAliases; }
  Source GetNameSource() const { return source; }
  int GetModelNumber() const { return modelNumber; }
  void SetModelNumber(int model) { modelNumber = model; }
  const NCProject* GetProject() const { return project; }
  const NCDataVector<float>& GetFloatIDs() const { return floatIDs; }
  bool IsAlignmentAscending() const { return alignmentAscending; }
  const DateTimeVariableInfo* GetDateTimeVarInfo() const { return dateTimeInfo.get(); }
  bool IsSelectionObject() const { return selectionObject; }
  int GetNumPredictiveComponents() const { return predictiveComponents; }

  unsigned long GetColumnID(int i) const;
  std::unique_ptr<Numbers> GetColumnIDs() const;
  const ColumnTerm* GetColumnTerm(int i) const;
  std::unique_ptr<ColumnTerms> GetColumnTerms() const;
  const Positions* GetLags() const;
  const NCStringVector& GetStrings() const { return strings; }
  const std::vector<AlignmentObject>& GetAlignmentObjects() const { return aligned; }

  bool HasClasses() const { return classes != nullptr; }
  int GetClassNo(int i) const;
  void SetClasses(const Positions* newClasses);
  BlockE::Block GetBlock(int i) const;
  void SetBlockMembership(const Positions* blocks);

  // Throws NCError "Not an aligned vector" unless the columns are aligned.
  const std::vector<CString>& GetBatches(int i) const;
  bool IsIDNumeric(int alias) const;
  bool IsEqualColumnIDs(const ColumnIDs& other) const;

  CString GetName(int i, int alias) const;
  CString GetIDName(int alias, bool description) const;
  float GetFloatValue(int i, int alias) const;

  void Concat(const ColumnIDs& other);
  void Remove(const Positions& positions);
  void Reduce(const Positions& positions);
  void Clear();

  // ---- Matching against other column identifiers.
  // Pairs of positions that denote the same column, sorted by the position
  // here. For observations against batch names the lists have one entry
  // per observation and one per batch.
  InterSectionResult InterSection(const ColumnIDs& other, Positions& thisPositions, Positions& otherPositions,
                                  bool alwaysList) const;
  // As InterSection, but the lists always pair one column here with one
  // there (observations against batch names: each observation with its
  // batch; batch names against observations: each batch with its first
  // observation), so that a table can take values column by column.
  InterSectionResult InterSectionByColumn(const ColumnIDs& other, Positions& thisPositions,
                                          Positions& otherPositions, bool alwaysList) const;
  // The same kind of columns holding the same items in the same order.
  bool HasSameColumnsInOrder(const ColumnIDs& other) const;
  bool Difference(const ColumnIDs& other, Positions& thisRest, Positions& otherRest) const;
  void MergeStringIDs(const ColumnIDs& other);
  void MergeBatches(const ColumnIDs& other);
  void ReduceBatches(const ColumnIDs& other);
  bool HasBatch(int i, const CString& name) const;

  // ---- Selection objects.
  void UpdateSelected(const ColumnIDs& other, const std::list<int>* positions);
  std::unique_ptr<std::map<int, int>> FindIndexMap(const ColumnIDs& other, bool priorPositions);
  std::unique_ptr<std::list<int>> Find(const ColumnIDs& other, std::list<int>* thisPositions);

private:
  void CopyFrom(const ColumnIDs& other);
  int CountAliases() const;

  InterSectionResult NumbersInterSection(const Numbers& mine, const Numbers& theirs, Positions& p, Positions& q,
                                         bool alwaysList) const;
  InterSectionResult LagsInterSection(const ColumnIDs& other, Positions& p, Positions& q, bool alwaysList) const;
  InterSectionResult StringStringInterSection(const ColumnIDs& other, Positions& p, Positions& q,
                                              bool alwaysList) const;
  InterSectionResult ColumnTermColumnTermInterSection(const ColumnIDs& other, Positions& p, Positions& q,
                                                      bool alwaysList) const;
  InterSectionResult FloatFloatInterSection(const ColumnIDs& other, Positions& p, Positions& q,
                                            bool alwaysList) const;
  InterSectionResult AlignedAlignedInterSection(const ColumnIDs& other, Positions& p, Positions& q,
                                                bool alwaysList) const;
  // Observations here, batch names in batches: for every observation of a
  // batch that batches holds, its position here and its batch's position.
  InterSectionResult ObsDSBatchStrPairs(const ColumnIDs& batches, std::vector<int>& observationPositions,
                                        std::vector<int>& batchPositions) const;
  std::unique_ptr<Positions> BatchBeginnings() const;
  CString BatchNameAt(int position, int batchAlias) const;

  void TransformToSelectionObject(std::vector<int>* priorPositions);
  void StringUnion(const NCStringVector& other, const std::list<int>* positions);
  void ColumnTermUnion(const ColumnTerms& other, const std::list<int>* positions);
  void ColumnTermVarDSUnion(const Numbers& other, const std::list<int>* positions);
  void FloatUnion(const NCDataVector<float>& other, const std::list<int>* positions);
  void AlignedUnion(const ColumnIDs& other, const std::list<int>* positions);
  void NumberUnion(const Numbers& other, const std::list<int>* positions);
  void LagUnion(const Positions& other, const std::list<int>* positions);
  // Where an aligned object belongs in this (sorted) selection: the first
  // object not below it in the selection's direction (0-based, may be the end).
  std::size_t AlignedPlace(float value) const;
  // The 1-based position of other's column i here, 0 when absent; batch
  // names against observations are handled by the callers.
  int LookUp(const ColumnIDs& other, int i) const;
  void LookUpAll(const ColumnIDs& other, std::vector<std::pair<int, int>>& found) const;

  Source source = NoSource;
  int size = 0;
  int numAliases = 0;
  std::unique_ptr<Positions> classes;
  int modelNumber = 0;
  const NCProject* project = nullptr;
  Numbers numbers;
  ColumnTerms terms;
  Positions lags;
  std::unique_ptr<Positions> blockMembership;
  bool selectionObject = false;
  NCStringVector strings;
  NCDataVector<float> floatIDs;
  std::vector<AlignmentObject> aligned;
  std::unique_ptr<CString> idLabel;
  bool alignmentAscending = false;
  int predictiveComponents = -1;
  std::unique_ptr<DateTimeVariableInfo> dateTimeInfo;
};
