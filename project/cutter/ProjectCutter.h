#pragma once
// Makes a project file smaller: either a reduced copy of the project's file
// under a new path, or the project's own file reduced in place and
// compacted. The prediction set, the secondary datasets, the pipe data that
// models keep for their residuals, the primary dataset and the stored
// dendrograms can be taken out. A copy without model residuals keeps the
// column averages of every model's X residuals; a copy without the primary
// dataset keeps its variable identifiers and batch information, so that the
// reduced project still describes its models.
class NCProject;

struct ProjectCutter {
  // With an output path, the reduced copy is written to a new file beside
  // that path and renamed over it only when it is complete: a failure or a
  // stop half-way leaves whatever was at the path as it was. The open
  // project is not changed, and unsaved changes of it are not in the copy.
  // The path may not name the open project file under any spelling.
  //
  // Without an output path (null or empty), the project's own file is
  // reduced in place: only the prediction set, the secondary datasets and
  // the dendrograms can go there; the project is saved and its file
  // compacted, which replaces the file in one step. Removing model
  // residuals or the primary dataset in place is refused with
  // refuseNewFileOptions and ignored without it.
  //
  // Failures are thrown as Exception, except "Could not remove model
  // residuals.", an NCError.
  static void CutProject(NCProject& project, const char* outputPath, bool removePredictionSet,
                         bool removeSecondaryDatasets, bool removeModelResiduals, bool removePrimaryDataset,
                         bool removeDendrograms, bool refuseNewFileOptions);
};
