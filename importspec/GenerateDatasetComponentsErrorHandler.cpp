/*
 * Answers each reported import problem with a fixed false, true or Abort, looking at none of the
 * arguments. Two methods do more: ChoosePhaseOrder returns a count and KindWord a word for a kind
 * of identifier. Nothing here reads or writes a member, so no answer depends on earlier calls.
 */
#include "importspec/GenerateDatasetComponentsErrorHandler.h"

#include "numeric/containers/NCStringVector.h"

// Return types stand before the class scope opens and so need the Handler prefix, while parameter
// types such as IDType are looked up inside the class.
typedef GenerateDatasetComponentsErrorHandler Handler;

Handler::~GenerateDatasetComponentsErrorHandler() = default;

bool Handler::SecondaryVariableIDCountDiffers(ImportSpec&, WriteSpreadSheetData&, int, int) { return false; }
// Abort is the answer of all four methods that return a RetEnum.
Handler::RetEnum Handler::BatchNotConsecutive(ImportSpec&, WriteSpreadSheetData&, const char*) { return Abort; }
bool Handler::PhaseNotConsecutive(ImportSpec&, WriteSpreadSheetData&, const char*, const char*) { return false; }
bool Handler::BatchExistsInProject(ImportSpec&, WriteSpreadSheetData&, const char*) { return false; }
bool Handler::ConflictingPhaseOrder(ImportSpec&) { return false; }
// One of the four methods that answer true, with the three that follow NewQualitativeSetting's
// pattern below; the remaining bool methods answer false.
bool Handler::VariablesDoNotMatchPrimary(const std::vector<CString>&, const std::vector<CString>&, int) {
  return true;
}
bool Handler::NewQualitativeSetting(CString, CString) { return true; }
bool Handler::DateTimeParseErrors(std::vector<std::vector<CString>>&) { return true; }
bool Handler::UnusedTextPair(CString, CString) { return true; }
// Three candidates give 3; a null list gives 0, just as an empty one does. The candidates keep
// their order.
int Handler::ChoosePhaseOrder(ImportSpec&, NCStringVector* candidates) {
  return candidates != nullptr ? candidates->Size() : 0;
}
Handler::RetEnum Handler::SecondaryObservationIDCountDiffers(ImportSpec&, WriteSpreadSheetData&, int, int) {
  return Abort;
}
bool Handler::EmptyBatchIdentifier(ImportSpec&, WriteSpreadSheetData&, int, int, int) { return false; }
// The text comes in by reference but is left as it was, so false arrives with no replacement
// value.
bool Handler::NotANumber(WriteSpreadSheetData&, int, int, CString&) { return false; }
bool Handler::VariableKindConflict(ImportSpec&, WriteSpreadSheetData&, int, int, CString, CString) { return false; }
// There is no result to return, and the four lists go back to the caller unchanged.
void Handler::EmptyOrTextOnlyLines(ImportSpec&, std::list<int>&, std::list<int>&, std::list<int>&,
                                   std::list<int>&) {}
bool Handler::NoBatchIdentifier(ImportSpec&, WriteSpreadSheetData&) { return false; }
bool Handler::NoPhaseIdentifier(ImportSpec&, WriteSpreadSheetData&) { return false; }
bool Handler::NoPrimaryObservationIdentifier(ImportSpec&, WriteSpreadSheetData&) { return false; }
bool Handler::NoPrimaryVariableIdentifier(ImportSpec&, WriteSpreadSheetData&) { return false; }
bool Handler::EmptyPhaseIdentifier(ImportSpec&, WriteSpreadSheetData&, int, int, int) { return false; }
Handler::RetEnum Handler::DuplicatePrimaryVariableID(ImportSpec&, WriteSpreadSheetData&, int, int, CString&) {
  return Abort;
}
// The validator is not consulted and the identifier is not altered.
bool Handler::InvalidVariableIdentifier(ImportSpec&, WriteSpreadSheetData&, int, int, CString&, MaxStringValidator&,
                                        int, IDType) {
  return false;
}
Handler::RetEnum Handler::DuplicatePrimaryObservationID(ImportSpec&, WriteSpreadSheetData&, int, int, CString&) {
  return Abort;
}
bool Handler::InvalidObservationIdentifier(ImportSpec&, WriteSpreadSheetData&, int, int, CString&,
                                           MaxStringValidator&, int, IDType) {
  return false;
}
bool Handler::MissingBatchConditionName(ImportSpec&, WriteSpreadSheetData&, int, int, int, CString&) {
  return false;
}
bool Handler::DuplicateBatchConditionName(ImportSpec&, WriteSpreadSheetData&, int, int, CString&) { return false; }
bool Handler::ObservationExistsInProject(ImportSpec&, WriteSpreadSheetData&, int, int, CString&) { return false; }

// The words are string literals, so the caller must not free them. A value outside the six kinds
// reaches the empty string at the end, so the result is never null.
const char* Handler::KindWord(IDType kind) {
  switch (kind) {
    case PrimaryVariable: return "primary variable";
    case SecondaryVariable: return "secondary variable";
    case PrimaryObservation: return "primary observation";
    case SecondaryObservation: return "secondary observation";
    case Batch: return "batch";
    case Phase: return "phase";
  }
  return "";
}
