#include "app/projectcreation/ProjectCreation.h"

#include <memory>
#include <new>
#include <set>
#include <vector>

#include "app/core/CurrentDocument.h"
#include "app/core/CurrentObjects.h"
#include "app/core/feedback/RunStage.h"
#include "app/document/OzmiraDoc.h"
#include "app/project/FilteredProjects.h"
#include "app/project/OzmiraProject.h"
#include "app/project/ProjectUtilities.h"
#include "app/project/SpreadsheetLayout.h"
#include "app/projectcreation/BatchProjectColumns.h"
#include "app/projectcreation/FilteredProjectCreation.h"
#include "app/projectcreation/OzImportSpec.h"
#include "app/sheet/OzmiraSpreadSheet.h"
#include "app/templates/ProjectSettings.h"
#include "app/templates/TemplateConfiguration.h"
#include "dataset/components/DatasetComponents.h"
#include "platform/classlib/AppModule.h"
#include "platform/win/MessageBox.h"
#include "utilities/Exception.h"
#include "utilities/files/OvFile.h"
#include "utilities/files/OvPath.h"

const char kForbiddenFileNameCharacters[] = "*\\/?<>:\"|";

std::vector<CString> ListFilteredProjects(const char* projectPath) {
  std::vector<CString> found;
  const CString own = OvGetCanonicalPath(projectPath);
  for (int kind = kFilterSNV; kind < kFilterNone; ++kind) {
    const CString path = GetFilteredProjectPath(kind, projectPath);
    if (path.IsEmpty() || FileExist(path) != 2) continue;
    const CString canonical = OvGetCanonicalPath(path);
    if (canonical == own) continue;
    bool listed = false;
    for (const CString& other : found) listed = listed || OvGetCanonicalPath(other) == canonical;
    if (!listed) found.push_back(path);
  }
  return found;
}

void ShowCreationErrorBox(const char* text) {
  if (text == nullptr || *text == '\0') return;
  OvMessageBox(nullptr, text, OvGetAppName(), MB_OK | MB_ICONERROR);
}

CString GetCreatedProjectPath(const char* projectPath) {
  const CString folder = OvGetDirectory(projectPath);
  const CString title = OvGetFileTitle(projectPath);
  const CString joined = folder.IsEmpty() ? title : OvPathAppend(folder, title);
  return joined + ".otp";
}

void RefuseTableWithoutModel(const OzmiraSpreadSheet& sheet) {
  const int observations = sheet.CountRowsOfType(DataRow);
  if (observations >= kFewestObservationsOfAModel) return;
  int x = 0, y = 0, group = 0;
  sheet.CountXYColumns(x, y, group);
  CString text;
  if (observations == 0)
    text = "The table has no observations (no row of data): no model can be made from it.";
  else
    text.Format("The table has one observation and %d variables: no model can be made from one observation. A file "
                "whose rows are not on lines of their own is read as one row.",
                x + y);
  throw Exception(text);
}

bool CreateProjectFromSheet(OzmiraSpreadSheet& sheet, const char* projectPath, TemplateConfiguration& configuration,
                            CString* openPath) {
  RefuseTableWithoutModel(sheet);
  OzmiraDoc* document = GetOrCreateCurrentDocument();
  const CString notAvailable = document != nullptr ? document->GetNotAvailableText() : CString("N/A");
  const bool spectral = !configuration.filterSettings.filters.empty();
  std::unique_ptr<DatasetComponents> components;
  {
    RunStage building("Building the dataset");
    const bool batch = MarkBatchProjectColumns(sheet, configuration);
    OzImportSpec import(&sheet, nullptr);
    components = import.BuildDatasetComponents(notAvailable, batch, false);
  }
  if (!components) return false;
  // A spectral template's project stays open: the filtered project is made
  // from its primary dataset before it is closed.
  const bool close = !spectral;
  RunStage fitting("Fitting the model");
  OzmiraProject project(false);
  const bool made =
      OvFile::FileExists(projectPath)
          ? OzmiraProject::CreateReplacing(GetDatasetDescription(*components), components.get(), &project,
                                           projectPath, &configuration, close, ListFilteredProjects(projectPath))
          : OzmiraProject::Create(GetDatasetDescription(*components), components.get(), &project, projectPath,
                                  &configuration, close);
  if (!made) return false;
  CString opened(projectPath);
  if (spectral) {
    SetMessageBarText("Creating project... creating spectra project...");
    opened = CreateFilteredProjectOf(project, configuration.filterSettings);
  }
  project.Close();
  if (openPath != nullptr) *openPath = opened;
  return true;
}

namespace {

bool CheckCreationPaths(const char* projectPath, const char* inputPath, CString* writtenPath) {
  if (!OvFile::FileExists(inputPath)) {
    CString text;
    text.Format("The input file '%s' does not exist.", inputPath);
    ShowCreationErrorBox(text);
    return false;
  }
  if (!OvFile::IsValidFileName(OvGetFileTitle(projectPath))) {
    ShowCreationErrorBox(CString("The project name may not contain any of the following characters: ") +
                         kForbiddenFileNameCharacters);
    return false;
  }
  // "out/" names a folder: the project would be the hidden "out/.otp".
  if (OvGetFileTitle(projectPath).IsEmpty()) {
    CString text;
    text.Format("The project file '%s' has no name.", projectPath);
    ShowCreationErrorBox(text);
    return false;
  }
  if (writtenPath != nullptr) *writtenPath = GetCreatedProjectPath(projectPath);
  return true;
}

bool CreateFromSheetOrShow(std::unique_ptr<OzmiraSpreadSheet>& sheet, const char* projectPath, bool overwrite,
                           TemplateConfiguration& configuration) {
  const CString path = GetCreatedProjectPath(projectPath);
  // An existing project is replaced only by the creation's final rename:
  // until the new file is whole, the old one and its filtered projects
  // stay as they are.
  const bool replacing = OvFile::FileExists(path);
  if (replacing && !overwrite) {
    sheet.reset();
    return false;
  }

  RefuseTableWithoutModel(*sheet);
  OzmiraDoc* document = GetOrCreateCurrentDocument();
  const CString notAvailable = document != nullptr ? document->GetNotAvailableText() : CString("N/A");
  std::unique_ptr<DatasetComponents> components;
  {
    RunStage building("Building the dataset");
    // The sheet goes after the build whatever its outcome: the rows the
    // dataset holds need not stay twice meanwhile.
    const bool batch = MarkBatchProjectColumns(*sheet, configuration);
    sheet->LetGoOfTakenRows(true);
    OzImportSpec import(sheet.get(), nullptr);
    components = import.BuildDatasetComponents(notAvailable, batch, false);
  }
  // The dataset holds the numbers now: the sheet's cells are not needed
  // while the model is fitted and the project written. Their memory stays
  // in the heap for the fit's tables (AllocatorPolicy.h), which would
  // otherwise fault in again what was just handed back.
  sheet.reset();
  if (!components) return false;
  RunStage fitting("Fitting the model");
  OzmiraProject project(false);
  const CString description = GetDatasetDescription(*components);
  if (!replacing) return OzmiraProject::Create(description, components.get(), &project, path, &configuration, true);
  // The filtered projects of the old file go with it, so that none of
  // them is later taken for a filtered project of the new one.
  return OzmiraProject::CreateReplacing(description, components.get(), &project, path, &configuration, true,
                                        ListFilteredProjects(path));
}

}  // namespace

namespace {
constexpr const char* kNotEnoughMemory = "The table is too large for the memory this program may take.";
}  // namespace

bool CreateProjectFromFile(const char* projectPath, const char* inputPath, bool overwrite,
                           TemplateConfiguration& configuration, CString* writtenPath) {
  try {
    if (!CheckCreationPaths(projectPath, inputPath, writtenPath)) return false;
    // Read and build everything before any file is touched, so that a data
    // file the import refuses leaves an existing project as it was.
    std::unique_ptr<OzmiraSpreadSheet> sheet =
        ReadSpreadsheetFile({CString(inputPath)}, configuration, nullptr, nullptr, false, -1);
    if (!sheet) {
      ShowCreationErrorBox(DescribeInputReadFailure(inputPath));
      return false;
    }
    return CreateFromSheetOrShow(sheet, projectPath, overwrite, configuration);
  } catch (const CancelException&) {
    return false;
  } catch (const Exception& e) {
    ShowCreationErrorBox(e.Why());
    return false;
  } catch (const std::bad_alloc&) {
    ShowCreationErrorBox(kNotEnoughMemory);
    return false;
  }
}

bool CreateProjectFromReadFile(std::unique_ptr<OzmiraSpreadSheet>& sheet, const char* projectPath,
                               const char* inputPath, bool overwrite, TemplateConfiguration& configuration,
                               CString* writtenPath) {
  try {
    if (!sheet || !CheckCreationPaths(projectPath, inputPath, writtenPath)) {
      sheet.reset();
      return false;
    }
    return CreateFromSheetOrShow(sheet, projectPath, overwrite, configuration);
  } catch (const CancelException&) {
    sheet.reset();
    throw;
  } catch (const Exception& e) {
    sheet.reset();
    ShowCreationErrorBox(e.Why());
    return false;
  } catch (const std::bad_alloc&) {
    // An allocation the memory cannot give, anywhere in the build (on a
    // helper thread of the thread team too): told, not a crash.
    sheet.reset();
    ShowCreationErrorBox(kNotEnoughMemory);
    return false;
  }
}

