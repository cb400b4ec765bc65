#pragma once
// The creation of a project file from a data file without a window: the
// checks of the input and the destination, the replacement of an existing
// project (and the filtered projects made from it), and the creation
// itself through the import specification and the project object.
#include <memory>
#include <vector>

#include "platform/classlib/CString.h"

class OzmiraSpreadSheet;
class TemplateConfiguration;

// The characters a project name may not hold, as the messages list them.
extern const char kForbiddenFileNameCharacters[];

// The filtered projects made from the project at path that lie beside it.
std::vector<CString> ListFilteredProjects(const char* projectPath);

// An error box without owner, captioned with the application name (one line
// on standard error without a window).
void ShowCreationErrorBox(const char* text);

// Reads the input file, builds the dataset and writes the project with its
// first model fitted. The project is written as "<folder>/<title>.otp";
// writtenPath receives that path (the caller opens it). An existing project
// is replaced only with overwrite, together with its filtered projects, and
// only once the new project is complete; without overwrite the answer is
// false and nothing is said. Every other failure is shown and answers
// false; the old files stay and no work file is left behind.
bool CreateProjectFromFile(const char* projectPath, const char* inputPath, bool overwrite,
                           TemplateConfiguration& configuration, CString* writtenPath = nullptr);
// The same with the input already read into sheet (by a caller that had to
// look at its columns first), so that the file is read once. The sheet is
// released as soon as the dataset holds its data, before the model is
// fitted and the project written: sheet is null on return. A break asked
// for meanwhile (Ctrl-C) passes on as CancelException, nothing written.
bool CreateProjectFromReadFile(std::unique_ptr<OzmiraSpreadSheet>& sheet, const char* projectPath,
                               const char* inputPath, bool overwrite, TemplateConfiguration& configuration,
                               CString* writtenPath = nullptr);

// Writes the project at projectPath from the sheet's data with its first
// model fitted. An existing project there (and its filtered projects) goes
// only with the creation's final rename, so a failed creation leaves it as
// it was. False when nothing was made (the reason was shown). When the
// configuration holds spectral filters, the filtered project made from the
// new project's primary dataset with the configuration's filter chain is
// written beside it; a failure of that step is thrown as Exception, the
// new project staying. openPath receives the project to open: the filtered
// one when there is one.
bool CreateProjectFromSheet(OzmiraSpreadSheet& sheet, const char* projectPath, TemplateConfiguration& configuration,
                            CString* openPath = nullptr);

// A table of fewer observations than this has no variance in any column:
// no model can be fitted on it.
inline constexpr int kFewestObservationsOfAModel = 2;

// Throws Exception with the reason when the sheet's table can give no model
// (too few observations), before the dataset and the workset are built:
// for a table of one long line of numbers they would take a thousand times
// the file's size in memory, only to fail at the fit.
void RefuseTableWithoutModel(const OzmiraSpreadSheet& sheet);

// The path the creation writes for a given project path.
CString GetCreatedProjectPath(const char* projectPath);
