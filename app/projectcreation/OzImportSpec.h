#pragma once
// The import specification of a typed sheet, together with the answers to
// its questions: the sheet's row and column types become the roles of an
// ImportSpec, a primary observation identifier is made sure of, the
// components of the new dataset are built, and afterwards the variables
// that stay out of the model are marked. While the components are built the
// import specification reports each problem here and is answered by
// repairing the sheet, asking the user or refusing. One object serves one
// import; the sheet is repaired in place, so afterwards it shows what was
// imported.
#include <functional>
#include <memory>

#include "importspec/GenerateDatasetComponentsErrorHandler.h"
#include "platform/classlib/CString.h"

class DatasetComponents;
class ImportSpec;
class NCProjectBase;
class OzmiraSpreadSheet;

// The questions an import asks. The default asks through the message box
// and the program's input dialogs (so an unattended run answers them with
// their defaults); tests give scripted answers.
class ImportQuestions {
public:
  enum YesToAllAnswer { AnswerYes = 0, AnswerYesToAll = 1, AnswerCancel = 2 };
  virtual ~ImportQuestions() = default;
  virtual bool AskYesNo(const char* text) = 0;
  virtual YesToAllAnswer AskYesYesToAllCancel(const char* text) = 0;
  // True with the entered name in name (which holds the proposal on entry).
  virtual bool AskName(const char* title, const char* prompt, const char* label, CString& name) = 0;
  virtual void Tell(const char* text) = 0;
  // True when every question is answered by its default (a run without a
  // window): an answer that does not settle a question would come back the
  // same each time it is asked, so such a question ends the import instead.
  virtual bool AnswersByDefault() const { return false; }
};

// The questions through the platform's dialogs.
ImportQuestions& GetDialogImportQuestions();

class OzImportSpec : public GenerateDatasetComponentsErrorHandler {
public:
  OzImportSpec(OzmiraSpreadSheet* sheet, NCProjectBase* project, ImportQuestions* questions = nullptr);
  ~OzImportSpec() override;
  OzImportSpec(const OzImportSpec&) = delete;
  OzImportSpec& operator=(const OzImportSpec&) = delete;

  // The caller owns the components; the import specification's
  // ImportSpecException and CancelException pass on.
  std::unique_ptr<DatasetComponents> BuildDatasetComponents(const char* notAvailableText, bool batchData,
                                                            bool keepDefaultIdNames);

  // A new row of generated variable names on top of the sheet.
  void AddGeneratedVariableIdRow(int oldPrimaryRow, bool secondary);

  // The role of a sheet column or row type in the import specification.
  static int ConvertColumnType(int sheetColumnType);
  static int ConvertRowType(int sheetRowType);

  const ImportSpec* GetImportSpec() const { return mImportSpec.get(); }

  // GenerateDatasetComponentsErrorHandler
  bool SecondaryVariableIDCountDiffers(ImportSpec& spec, WriteSpreadSheetData& sheet, int primaryCount,
                                       int newCount) override;
  bool BatchExistsInProject(ImportSpec& spec, WriteSpreadSheetData& sheet, const char* batch) override;
  bool VariablesDoNotMatchPrimary(const std::vector<CString>& notInPrimary, const std::vector<CString>& notInTable,
                                  int tableVariableCount) override;
  RetEnum SecondaryObservationIDCountDiffers(ImportSpec& spec, WriteSpreadSheetData& sheet, int primaryCount,
                                             int newCount) override;
  bool NotANumber(WriteSpreadSheetData& sheet, int column, int row, CString& text) override;
  bool VariableKindConflict(ImportSpec& spec, WriteSpreadSheetData& sheet, int column, int row,
                            CString projectKind, CString newKind) override;
  bool NoPrimaryVariableIdentifier(ImportSpec& spec, WriteSpreadSheetData& sheet) override;
  RetEnum DuplicatePrimaryVariableID(ImportSpec& spec, WriteSpreadSheetData& sheet, int column, int row,
                                     CString& id) override;
  bool InvalidVariableIdentifier(ImportSpec& spec, WriteSpreadSheetData& sheet, int column, int row, CString& id,
                                 MaxStringValidator& validator, int index, IDType kind) override;
  bool InvalidObservationIdentifier(ImportSpec& spec, WriteSpreadSheetData& sheet, int column, int row,
                                    CString& id, MaxStringValidator& validator, int index, IDType kind) override;
  bool ObservationExistsInProject(ImportSpec& spec, WriteSpreadSheetData& sheet, int column, int row,
                                  CString& id) override;

private:
  bool RepairIdentifier(int column, int row, CString& id, MaxStringValidator& validator, int index, IDType kind);
  int HeaderRow() const;

  OzmiraSpreadSheet* mSheet;
  NCProjectBase* mProject;
  ImportQuestions* mQuestions;
  std::unique_ptr<ImportSpec> mImportSpec;
  bool mYesToAll = false;
};
