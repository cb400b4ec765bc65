#pragma once
// The callbacks through which the building of dataset components reports
// the problems it meets in an imported table. Every callback has a body:
// the base class answers conservatively (stop wherever stopping is
// possible). A front end derives its own handler, asks the user and repairs
// the sheet or the import specification. The order of the virtual operations is
// shared with every derived handler: append, never reorder.
#include <list>
#include <vector>

#include "platform/classlib/CString.h"

class ImportSpec;
class MaxStringValidator;
class NCStringVector;
class WriteSpreadSheetData;

class GenerateDatasetComponentsErrorHandler {
public:
  enum RetEnum { Ok = 0, Changed = 1, Restart = 2, Abort = 3 };
  enum IDType {
    PrimaryVariable = 0,
    SecondaryVariable = 1,
    PrimaryObservation = 2,
    SecondaryObservation = 3,
    Batch = 4,
    Phase = 5
  };

  GenerateDatasetComponentsErrorHandler() = default;
  virtual ~GenerateDatasetComponentsErrorHandler();

  virtual bool SecondaryVariableIDCountDiffers(ImportSpec& spec, WriteSpreadSheetData& sheet, int primaryCount,
                                               int newCount);
  virtual RetEnum BatchNotConsecutive(ImportSpec& spec, WriteSpreadSheetData& sheet, const char* batch);
  virtual bool PhaseNotConsecutive(ImportSpec& spec, WriteSpreadSheetData& sheet, const char* phase,
                                   const char* batch);
  virtual bool BatchExistsInProject(ImportSpec& spec, WriteSpreadSheetData& sheet, const char* batch);
  virtual bool ConflictingPhaseOrder(ImportSpec& spec);
  virtual bool VariablesDoNotMatchPrimary(const std::vector<CString>& notInPrimary,
                                          const std::vector<CString>& notInTable, int tableVariableCount);
  virtual bool NewQualitativeSetting(CString variable, CString setting);
  virtual bool DateTimeParseErrors(std::vector<std::vector<CString>>& errors);
  // Kept for derived handlers; the build does not call it.
  virtual bool UnusedTextPair(CString first, CString second);
  // The 1-based position of the candidate to put last.
  virtual int ChoosePhaseOrder(ImportSpec& spec, NCStringVector* candidates);
  virtual RetEnum SecondaryObservationIDCountDiffers(ImportSpec& spec, WriteSpreadSheetData& sheet,
                                                     int primaryCount, int newCount);
  virtual bool EmptyBatchIdentifier(ImportSpec& spec, WriteSpreadSheetData& sheet, int column, int row,
                                    int observationNumber);
  // An empty text on a true answer makes the cell missing; any other text
  // makes the cell be read again.
  virtual bool NotANumber(WriteSpreadSheetData& sheet, int column, int row, CString& text);
  virtual bool VariableKindConflict(ImportSpec& spec, WriteSpreadSheetData& sheet, int column, int row,
                                    CString projectKind, CString newKind);
  virtual void EmptyOrTextOnlyLines(ImportSpec& spec, std::list<int>& emptyRows, std::list<int>& emptyColumns,
                                    std::list<int>& textOnlyRows, std::list<int>& textOnlyColumns);
  virtual bool NoBatchIdentifier(ImportSpec& spec, WriteSpreadSheetData& sheet);
  virtual bool NoPhaseIdentifier(ImportSpec& spec, WriteSpreadSheetData& sheet);
  virtual bool NoPrimaryObservationIdentifier(ImportSpec& spec, WriteSpreadSheetData& sheet);
  virtual bool NoPrimaryVariableIdentifier(ImportSpec& spec, WriteSpreadSheetData& sheet);
  virtual bool EmptyPhaseIdentifier(ImportSpec& spec, WriteSpreadSheetData& sheet, int column, int row,
                                    int observationNumber);
  virtual RetEnum DuplicatePrimaryVariableID(ImportSpec& spec, WriteSpreadSheetData& sheet, int column, int row,
                                             CString& id);
  virtual bool InvalidVariableIdentifier(ImportSpec& spec, WriteSpreadSheetData& sheet, int column, int row,
                                         CString& id, MaxStringValidator& validator, int index, IDType kind);
  virtual RetEnum DuplicatePrimaryObservationID(ImportSpec& spec, WriteSpreadSheetData& sheet, int column,
                                                int row, CString& id);
  virtual bool InvalidObservationIdentifier(ImportSpec& spec, WriteSpreadSheetData& sheet, int column, int row,
                                            CString& id, MaxStringValidator& validator, int index, IDType kind);
  virtual bool MissingBatchConditionName(ImportSpec& spec, WriteSpreadSheetData& sheet, int column, int row,
                                         int index, CString& name);
  virtual bool DuplicateBatchConditionName(ImportSpec& spec, WriteSpreadSheetData& sheet, int column, int row,
                                           CString& name);
  virtual bool ObservationExistsInProject(ImportSpec& spec, WriteSpreadSheetData& sheet, int column, int row,
                                          CString& id);

  // The word naming an identifier kind in messages; empty outside 0 to 5.
  static const char* KindWord(IDType kind);
};
