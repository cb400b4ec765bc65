#pragma once
// Layout detection of imported spreadsheets: which rows of a sheet hold the
// variable names and which hold data, which columns are identifiers,
// quantitative or qualitative variables or not imported at all; the reading
// of data files into a new sheet; and the check and repair of the variable
// names. Free functions over a sheet, for the user-interface thread.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/classlib/CString.h"

class OzmiraSpreadSheet;
class TemplateConfiguration;
struct OvImportOpenOptions;

// Header name -> column type (SheetColumnTypeE), e.g. of the project's
// primary dataset.
typedef std::map<CString, int> KnownColumnRoles;

// Whether the numbers step evenly, as a wavelength axis does: the mean of the
// absolute differences of neighbours divided by their standard deviation
// plus that mean is above 0.99. An empty list is not evenly spaced.
bool IsEvenlySpaced(const std::vector<double>& numbers);

// The text that stands for a value that is not available; a cell holding it
// counts as empty. The document installs its own; until then "N/A".
void SetNotAvailableTextSource(std::function<CString()> source);
CString GetSheetNotAvailableText();

// The import choices every read through ReadSpreadsheetFile hands to the
// reader (null: none); the command-line run sets them.
std::unique_ptr<OvImportOpenOptions>& ProcessImportOpenOptions();

// Sets every row and column type of the sheet. May name empty header cells
// left of the first name "OBSID_<column>" and may transpose the sheet once
// (a sheet of at most two columns and more than ten rows). The template
// decides header columns unless known roles are used. Never fails: without
// a recognisable header every row is data.
void DetectSpreadsheetLayout(OzmiraSpreadSheet& sheet, const TemplateConfiguration& configuration,
                             const KnownColumnRoles* knownRoles, const std::vector<CString>* secondaryIdNames,
                             bool useKnownRoles, bool allowTranspose);

// What every imported table goes through before the page shows it, whether
// a file reader or the database import filled it: an imported -99 becomes
// -99.0001, so real values are not taken for missing ones, and the layout
// is detected.
void PrepareImportedSheet(OzmiraSpreadSheet& sheet, const TemplateConfiguration& configuration,
                          const KnownColumnRoles* knownRoles, const std::vector<CString>* secondaryIdNames,
                          bool useKnownRoles);

// The rows the detection took for secondary variable identifiers (an axis
// of wavelengths, say) rather than for observations, told so that no row of
// data goes unseen: "Rows taken as secondary variable identifiers, not as
// observations: row 2 (0, 10, 20, 30, 40)." with at most five texts of each
// row and ten rows. Empty when there is none.
CString DescribeVariableIdentifierRows(const OzmiraSpreadSheet& sheet);
// The rows and columns that hold something and are not imported, told for
// the same reason: a title over the names, a row without a number among
// the data, rows and columns of remarks ("/"), a column the template
// computes itself. One line for the rows ("Rows set apart, not imported as
// observations: row 1 (Plant 4, March)."), one for the columns ("Column
// not imported: column 9 (/note, z, z)."), each when there is one.
std::vector<CString> DescribeSetApartRowsAndColumns(const OzmiraSpreadSheet& sheet);
// Without a window nobody sees the page's summary: both descriptions above
// go to standard error, a line each. With a window nothing is written.
void TellLeftOutWithoutWindow(const OzmiraSpreadSheet& sheet);

// Reads the files through the file-import library into a new sheet (fileType
// a format position of the import registry, or 0 to detect the format from
// the file) and prepares it (PrepareImportedSheet). Null when the files
// cannot be read; the reader's exceptions pass on.
std::unique_ptr<OzmiraSpreadSheet> ReadSpreadsheetFile(const std::vector<CString>& fileNames,
                                                       const TemplateConfiguration& configuration,
                                                       const KnownColumnRoles* knownRoles,
                                                       const std::vector<CString>* secondaryIdNames,
                                                       bool useKnownRoles, int fileType);
// Why the last ReadSpreadsheetFile of this thread gave no sheet, as the
// reader said it; empty when it did not say.
CString GetLastReadFailure();
// Whether the last ReadSpreadsheetFile of this thread gave no sheet because
// the user cancelled a question of the import (a reader's dialog, the file
// type or order): nothing failed, so nothing is to be reported.
bool WasLastReadCancelled();
// "The input file 'path' could not be read." with that reason after it.
CString DescribeInputReadFailure(const char* path);

// Checks the variable names of the columns that are imported; asks to
// generate missing names (interactive only) and to make repeated or empty
// names unique (always). False when the user declines; then nothing changed.
bool ValidateSpreadsheetIDs(OzmiraSpreadSheet& sheet, bool interactive);

// A new top row of names: OBSID_n for identifier columns, VAR_n for other
// imported columns, nothing for columns that are not imported.
void GeneratePrimaryVariableNames(OzmiraSpreadSheet& sheet);
// Repeated names get "_2", "_3", ...; empty ones OBSID_n (identifier
// columns) or VAR_n.
void MakeColumnNamesUnique(const std::vector<int>& columnRoles, std::vector<CString>& names);
bool HasEmptyName(const std::vector<CString>& names);
// Up to 11 names that repeat; true when there is one.
bool FindDuplicateNames(const std::vector<CString>& names, std::vector<CString>& duplicates);
// base, or base_3, base_4, ... when base is taken.
CString MakeUniqueName(const std::vector<CString>& names, const CString& base);
// One data row per distinct text of the named column: means of the
// quantitative columns, running numbers in the primary identifier column,
// common texts elsewhere. Null when the column is not found.
std::shared_ptr<OzmiraSpreadSheet> AggregateSpreadsheetRows(const OzmiraSpreadSheet& sheet, const char* columnName);
