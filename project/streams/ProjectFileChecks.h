#pragma once
// Checks that run on a project file's streams before, or instead of, opening
// the project.
class OvStreamSource;

class ProjectFileChecks {
public:
  // What a reduced project file lacks, as flags: 1 when dataset 1 is
  // missing, 2 when a model lacks its pipe data; 0 for a complete file and
  // for a source without any stream. The program opens only files for which
  // this is 0.
  enum OnlineFlags { NoPrimaryDataSet = 1, ModelWithoutPipeData = 2 };
  static int IsOnlineProject(const OvStreamSource& source);
};
