#pragma once
// Spectrally filtered projects made from the user's side: the selection of
// the source data a filter chain runs on, the new project file beside the
// source ("run_SNV.otp" beside "run.otp") with its datasets, stored filter
// chain, workset and first model, and the searches for the unfiltered and
// the filtered siblings of a project file.
//
// The new project is built in a work file ("...tmp.otp") and renamed over
// its target only once it was saved and closed, so a failure never leaves
// a half-written project under the target's name, and a target that was
// there stays until the finished file replaces it in one step.
#include <memory>
#include <vector>

#include "numeric/containers/NCDataMatrix.h"
#include "spectral/OSCDataSelected.h"
#include "spectral/OSCDataSourceAdapter.h"
#include "spectral/SpectralProjectForms.h"
#include "platform/classlib/CString.h"

class NCDataSet;
class NCProject;
class NCProjectBase;
class OzmiraProject;
class SpectralModel;
struct FilterSettings;

// The selection a filter chain runs on: the X variables to filter, the Y
// variables carried along and the observations, as 1-based positions in the
// source dataset. Variables and observations with too few present values
// for the chain are left out; throws Exception when fewer than 3 X
// variables or 3 observations remain.
class OzmiraSpectralProject : public FChainedSModel {
public:
  OzmiraSpectralProject(NCDataSet* dataSet, NCProject* project, const FilterSettings* settings);

  const FilterSettings& GetSettings() const { return *m_settings; }
  NCProject* GetSourceProject() const { return m_project; }
  NCDataSet* GetDataSet() const { return m_source; }
  OSCDataSelected& GetSelection() { return m_selection; }
  const std::vector<int>& GetXVariables() const { return m_x; }
  const std::vector<int>& GetYVariables() const { return m_y; }
  const std::vector<int>& GetObservations() const { return m_observations; }

  // Moves the selection to another dataset of the project (a prediction
  // set): every observation, the variables found by the names of those
  // selected now. Throws Exception when an X variable is missing there.
  void UseDataSet(NCDataSet* dataSet);

  // The new dataset in target from the selection run through chain.
  void CreateDataset(const char* name, NCProjectBase* target, OSCDataSourceAdapter* adapter, SpectralModel* chain,
                     bool includeOriginal, int number);
  void ConnectTarget(NCProjectBase* target, SpectralModel* chain, NCProjectBase* observationLevel);

private:
  void FillSelection();

  const FilterSettings* m_settings;  // not owned
  NCProject* m_project;              // not owned
  OSCDataSelected m_selection;
  std::vector<int> m_x, m_y, m_observations;
};

// Hands the filter models the selected data, pre-processed by the steps of
// the settings ahead of the one asking.
class OzmiraDataSelectedSource : public OSCDataSourceAdapter {
public:
  OzmiraDataSelectedSource(OzmiraSpectralProject* project, const FilterSettings* settings)
      : m_project(project), m_settings(settings) {}

  NCProject* GetProject() const;
  // filterType is the filter models' type (1 SNV, 2 MSC, 7 derivatives, 13
  // Savitzky-Golay, 11 row centre, 12 EWMA) or -1 for the unfiltered data;
  // the steps before the first one of that type are applied. Throws
  // Exception "Illegal filter." for any other type.
  void GetFilteredData(NCDataMatrix<float>& x, NCDataMatrix<float>& y, int filterType);

  OSCDataSelected* GetSelection(int) override;
  void GetSelectedXY(NCDataMatrix<float>& x, NCDataMatrix<float>& y, int filterType) override;

private:
  OzmiraSpectralProject* m_project;  // not owned
  const FilterSettings* m_settings;  // not owned
};

// The filter models of the settings' steps as one chain (a new object with
// one use for the caller); throws Exception "Illegal filter in chained
// filters." for a step of no known kind.
SpectralModel* CreateFilterChain(OzmiraDataSelectedSource& source, const FilterSettings& settings);

// Writes the filtered project of spectralProject into the work file beside
// the target of sourcePath ("run_SNVtmp.otp" for "run_SNV.otp") and returns
// the work file's path, saved and closed; the caller renames it over the
// target once nothing holds the target open. On failure no work file is
// left and the exception passes on.
CString CreateFilteredProjectFile(OzmiraSpectralProject& spectralProject, const char* sourcePath);

// The path of the filtered project that settings make beside sourcePath
// ("run_SNV.otp" beside "run.otp").
CString GetFilteredProjectTarget(const FilterSettings& settings, const char* sourcePath);
// Puts the work file of CreateFilteredProjectFile in the place of target in
// one step; throws Exception when the rename fails (the work file stays).
void InstallFilteredProjectFile(const CString& work, const CString& target);

// Makes the filtered project of the open project from its primary dataset,
// closes the project and returns the filtered project's path. A failure
// passes on as Exception: a failed write leaves no work file, a failed
// rename leaves the written one.
CString CreateFilteredProjectOf(OzmiraProject& project, const FilterSettings& settings);

// Creates the filtered project of sourcePath (the open project or its
// raw-data project) and opens it as the document. Failures are shown in one
// task dialog; the source project is left as it was.
void CreateFilteredProject(const char* sourcePath, const FilterSettings& settings);

// True when the unfiltered project of path exists; otherwise shows where it
// was looked for under instruction (the main instruction).
bool FindUnfilteredProject(const char* path, const char* instruction);
// The filtered siblings of an existing ".otp" file that exist; false when
// there are none.
bool FindFilteredProjects(std::vector<CString>& list, const char* path);
