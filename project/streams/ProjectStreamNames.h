#pragma once
// How a project file names its streams: a kind of stream and a number give
// the name, in the arrangement of the project-format version that created
// the file. The project object answers NCProjectBase::GetStreamName with
// these names.
#include <vector>

#include "dataset/project/NCProjectBase.h"
#include "platform/classlib/CString.h"

class OvStreamSource;

class ProjectStreamNames {
public:
  // The name prefixes, indexed by stream kind (0-30).
  static const char* const StreamNames[31];
  static constexpr int NumStreamNames = 31;

  // The stream name of a kind and number for a file created by the given
  // project-format version (0 for a file without version record). Version 4
  // files kept the wavelet, derivative and chain filters under other
  // kinds. A kind outside 0-30 gives the empty text.
  static CString GetStreamName(NCProjectBase::StreamTypes type, int number, int projectVersion);

  // Whether the kind's stream name carries the number.
  static bool IsNumbered(NCProjectBase::StreamTypes type);

  // "ncdataset" followed by one more than the highest dataset number in use:
  // in the names of the source's streams and among the numbers of the
  // temporary datasets kept in memory.
  static CString GetFirstFreeDataSetStreamName(const OvStreamSource& source,
                                               const std::vector<int>& temporaryDataSetNumbers);

  // The number that follows prefix in name (its leading decimal digits), or
  // -1 when name does not begin with prefix followed by a digit or the
  // number does not fit an int.
  static int NumberAfterPrefix(const char* name, const char* prefix);
};
