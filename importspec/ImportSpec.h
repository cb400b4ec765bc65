#pragma once
// What each row and each column of an imported table is: a data row, the
// row of variable names, an excluded column, an X or Y variable, an
// identifier, a batch or phase column, a date/time variable, a batch
// condition. Rows and columns count from 1, as the sheet's cells do. The
// import specification keeps, per role, the first row (column) that holds it, and
// a unique role (the primary identifiers, batch and phase) is held by one
// row (column) at most: giving it to another demotes the old holder to
// Excluded. From the roles and the sheet it builds the components of a new
// dataset.
#include <functional>
#include <map>
#include <vector>

#include "dataset/descriptors/DateTimeVariableInfo.h"
#include "importspec/GenerateDatasetComponentsErrorHandler.h"
#include "platform/classlib/CString.h"
#include "utilities/OvPointer.h"
#include "utilities/audit/AuditTrailAble.h"
#include "utilities/datetime/SimpDateTime.h"

class BatchInfoVector;
class ClassInfo;
class DatasetComponents;
class NCProjectBase;
class MaxStringValidator;
class NCStringVector;
class SpreadsheetData;
class WriteSpreadSheetData;

class ImportSpec : public AuditTrailAble {
public:
  enum RowColType {
    Data = 0,
    Excluded = 1,
    Qualitative = 2,
    YQualitative = 3,
    YVariable = 4,
    PrimaryObsID = 5,
    SecondaryObsID = 6,
    BatchID = 7,
    PhaseID = 8,
    YDateTime = 9,
    DateTime = 10,
    Time = 11,
    Maturity = 12,
    BatchCondition = 13,
    QualBatchCondition = 14,
    YQualBatchCondition = 15,
    YBatchCondition = 16,
    PrimaryVarID = 17,
    SecondaryVarID = 18
  };

  // How the texts of a date/time column are read.
  struct DateTimeInfo {
    DateTimeVariableInfo::eParseType parseType = DateTimeVariableInfo::ParseLocale;
    CString format;
    CString displayFormat;
    OvTimeUtl::SimpDateTime referenceTime;
    DateTimeVariableInfo::eTimeAccuracy timeAccuracy = DateTimeVariableInfo::NotSet;
  };

  typedef std::function<void(int)> RoleCallback;
  typedef std::vector<OvPointer<ClassInfo>> PhaseList;

  explicit ImportSpec(int rows = 1, int columns = 1);
  ImportSpec(const ImportSpec& other);
  ImportSpec& operator=(const ImportSpec& other);
  ~ImportSpec();

  // Queries. Positions outside 1 to the count raise InvalidArgument.
  int SizeRows() const { return static_cast<int>(m_rowRoles.size()); }
  int SizeCols() const { return static_cast<int>(m_colRoles.size()); }
  RowColType GetRowType(int row) const;
  RowColType GetColType(int column) const;
  int GetFirstRow(RowColType role) const;
  int GetNextRow(RowColType role, int row) const;
  int GetFirstCol(RowColType role) const;
  int GetNextCol(RowColType role, int column) const;
  int SizeRows(RowColType role) const;
  int SizeCols(RowColType role) const;
  int GetNextBCColumn(int column) const;
  static bool IsVariable(RowColType role, bool withBatchConditions);
  static bool IsBatchCondition(RowColType role);
  bool HasDefaults() const { return m_defaults != nullptr; }
  const ImportSpec* GetDefaults() const { return m_defaults; }
  int GetFileIndexRow() { return m_fileIndexRow; }
  int GetFileIndexColumn() { return m_fileIndexColumn; }
  void SetFileIndexRow(int row) { m_fileIndexRow = row; }
  void SetFileIndexColumn(int column) { m_fileIndexColumn = column; }

  // Role changes. A role the axis cannot hold raises InvalidArgument.
  void SetRow(int row, RowColType role, bool notify);
  void SetCol(int column, RowColType role, bool alsoDefaults, bool notify);
  void SetSetColumnTypeCallBack(RoleCallback callback) { m_colCallback = std::move(callback); }
  void SetSetRowTypeCallBack(RoleCallback callback) { m_rowCallback = std::move(callback); }

  // Date/time information per column; a column keeps the first it gets.
  static DateTimeInfo CreateDateTimeInfo(DateTimeVariableInfo::eParseType parseType, const CString& format,
                                         const CString& displayFormat, const OvTimeUtl::SimpDateTime& referenceTime,
                                         DateTimeVariableInfo::eTimeAccuracy accuracy);
  void AddDateTimeInfo(int column, const DateTimeInfo& info);
  const std::map<int, DateTimeInfo>& GetDateTimeInfos() const { return m_dateTimeInfos; }
  // Keeps the infos with their columns when one column is inserted at
  // (inserted) or removed from (not inserted) the given position.
  void UpdateDateTimeInfoColumnIx(int column, bool inserted);

  // Editing of the shape.
  void Reset(int rows, int columns, bool useDefaults);
  void SetDefaults(const ImportSpec* defaults) const;
  void AddRow(int start, int count, RowColType role, bool alsoDefaults);
  void AddColumn(int start, int count, RowColType role, bool alsoDefaults);
  void RemoveRow(int start, int count, bool alsoDefaults);
  void RemoveColumn(int start, int count, bool alsoDefaults);
  // Rows become columns; the date/time infos, which belonged to columns
  // that are now rows, are dropped.
  void Transpose();

  // Identifier generation into the caller's table.
  void GeneratePrimaryVarIDs(SpreadsheetData& sheet, int row, bool numbersOnly);
  void GeneratePrimaryObsIDs(SpreadsheetData& sheet, int column, const NCProjectBase* project);

  // Guesses the roles from the cells; reports rows and columns without
  // numbers to the handler.
  void AutoFormat(WriteSpreadSheetData& sheet, bool detectBatchAndPhase,
                  GenerateDatasetComponentsErrorHandler* handler, int firstColumn, int firstRow);

  // The components of a new dataset (owned by the caller); throws
  // ImportSpecException or Exception and never returns null.
  DatasetComponents* GetDatasetComponents(WriteSpreadSheetData& sheet, bool batchProject,
                                          const NCProjectBase* project, const char* missingValueText,
                                          GenerateDatasetComponentsErrorHandler* handler);

  // Reads one numeric cell: false when the handler accepted a text that
  // must be read again. Throws code 11.
  bool ParseFloat(WriteSpreadSheetData& sheet, int column, int row, GenerateDatasetComponentsErrorHandler* handler,
                  const char* missingValueText, float& value);
  static void AddToErrorMatrix(std::vector<std::vector<CString>>& list, const CString& variableName,
                               const CString& text);
  // The settings of a qualitative column; a new vector owned by the caller.
  NCStringVector* GetQualSettings(WriteSpreadSheetData& sheet, int column);

  typedef bool (GenerateDatasetComponentsErrorHandler::*IdentifierCallback)(
      ImportSpec&, WriteSpreadSheetData&, int, int, CString&, MaxStringValidator&, int,
      GenerateDatasetComponentsErrorHandler::IDType);
  GenerateDatasetComponentsErrorHandler::RetEnum CheckValidIdentifier(
      CString& id, MaxStringValidator& validator, int column, int row, WriteSpreadSheetData& sheet,
      GenerateDatasetComponentsErrorHandler::IDType kind, GenerateDatasetComponentsErrorHandler* handler,
      IdentifierCallback callback, int index);

  // Builds the phase order; a new list owned by the caller.
  PhaseList* BuildDefaultPhaseInfo(BatchInfoVector* batches, GenerateDatasetComponentsErrorHandler* handler,
                                   const PhaseList* defaults);

private:
  typedef std::map<RowColType, int> FirstTable;

  void Set(FirstTable& first, std::vector<RowColType>& roles, int n, RowColType role, bool column);
  static void RebuildFirst(FirstTable& first, const std::vector<RowColType>& roles, bool column);
  void CheckRow(int row) const;
  void CheckCol(int column) const;
  void InsertLines(bool column, int start, int count, RowColType role);
  void RemoveLines(bool column, int start, int count);

  bool GetVariableIDs(DatasetComponents* components, WriteSpreadSheetData& sheet, const NCProjectBase* project,
                      GenerateDatasetComponentsErrorHandler* handler, bool upperLevel);
  bool GetObservationIDs(DatasetComponents* components, WriteSpreadSheetData& sheet, const NCProjectBase* project,
                         GenerateDatasetComponentsErrorHandler* handler);
  bool DoBatchSanityCheckAndSetBatchAndPhaseInfo(DatasetComponents* components, WriteSpreadSheetData& sheet,
                                                 const NCProjectBase* project,
                                                 GenerateDatasetComponentsErrorHandler* handler,
                                                 const char* missingValueText);
  void SetBatchConditions(DatasetComponents* components, BatchInfoVector* batches, WriteSpreadSheetData& sheet,
                          GenerateDatasetComponentsErrorHandler* handler, const char* missingValueText,
                          const NCProjectBase* project);
  void SetObservationClasses(DatasetComponents* components, const char* missingValueText);
  void GetDataMatrix(DatasetComponents* components, WriteSpreadSheetData& sheet,
                     GenerateDatasetComponentsErrorHandler* handler, const char* missingValueText, bool upperLevel);
  // The data step for numeric and qualitative variables, by blocks of rows;
  // false (nothing done) when the variables or the sheet do not allow it.
  bool GetNumericMatrixByRowBlocks(DatasetComponents* components, WriteSpreadSheetData& sheet,
                                   GenerateDatasetComponentsErrorHandler* handler, const char* missingValueText,
                                   bool upperLevel, const std::vector<int>& dataRows);
  void SetBatchDefaultInclusions(DatasetComponents* components, const NCProjectBase* project);
  void GetIDNames(DatasetComponents* components, WriteSpreadSheetData& sheet, const NCProjectBase* project);

  FirstTable m_firstRow;
  FirstTable m_firstCol;
  std::vector<RowColType> m_rowRoles;
  std::vector<RowColType> m_colRoles;
  int m_fileIndexRow = -1;
  int m_fileIndexColumn = -1;
  mutable ImportSpec* m_defaults = nullptr;
  RoleCallback m_colCallback;
  RoleCallback m_rowCallback;
  std::map<int, DateTimeInfo> m_dateTimeInfos;
};
