/*
 * Composes the stream names of a project file from a prefix table and a number, and reads the
 * number back out of a name. The search for a free dataset name relies on that reading to find the
 * highest number in use.
 */
#include "project/streams/ProjectStreamNames.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "utilities/streamsource/OvStreamSource.h"

// The position of an entry is the numeric value of its stream kind, so moving or inserting one
// changes the names under which existing files are read.
const char* const ProjectStreamNames::StreamNames[31] = {
    "ncvariables",          "ncobservations",         "ncdataset",          "ncdsinfo",
    "ncproject",            "ncmodelinfo",            "ncwsspec",           "ncpspipe",
    "ncwsdata",             "ncmodel",                "ncpredset",          "ncpredsetdata",
    "ncauxiliarydata",      "ncOSCModel",             "ncSNVModel",         "ncMSCModel",
    "ncWCSModel",           "ncWOSCModel",            "ncOSCWModel",        "ncWDSModel",
    "ncDerivate",           "ncWCTSModel",            "ncWDTSModel",        "ncChainedModel",
    "ncLocalCenteringInfo", "ncAdaptiveModelOptions", "ncDataSetVariables", "ncModelXAverages",
    "ncAdaptivePipe",       "ncCVgroups",             "ncROTPData"};

// Kind 2 with number 3 is "ncdataset3", whereas kind 4 is plain "ncproject" whatever number is
// passed.
bool ProjectStreamNames::IsNumbered(NCProjectBase::StreamTypes type) {
  const int t = static_cast<int>(type);
  return t == 2 || t == 3 || (t >= 5 && t <= 10) || t == 12 || (t >= 24 && t <= 29);
}

CString ProjectStreamNames::GetStreamName(NCProjectBase::StreamTypes type, int number, int projectVersion) {
  int t = static_cast<int>(type);
  if (t < 0 || t >= NumStreamNames) return CString();
  if (projectVersion == 4) {
    // Version 4 numbered the five filter kinds from 19 to 23 in another order.
    static const int kVersion4Kinds[] = {23, 19, 20, 21, 22};
    // In version 4, kind 19 therefore takes entry 23, "ncChainedModel", and kind 20 takes entry
    // 19, "ncWDSModel".
    if (t >= 19 && t <= 23) t = kVersion4Kinds[t - 19];
  }
  std::string name = StreamNames[t];
  // The kind as passed is tested, not the rearranged one; both lie within 19 to 23 then, where no
  // name is numbered, so the answer is the same.
  if (IsNumbered(type)) name += std::to_string(number);
  return CString(name.c_str());
}

// Text after the digits is ignored: "ncdataset12x" gives 12 just as "ncdataset12" does.
int ProjectStreamNames::NumberAfterPrefix(const char* name, const char* prefix) {
  if (name == nullptr || prefix == nullptr) return -1;
  const std::size_t length = std::strlen(prefix);
  if (std::strncmp(name, prefix, length) != 0) return -1;
  const char* digits = name + length;
  if (*digits < '0' || *digits > '9') return -1;
  long long value = 0;
  for (; *digits >= '0' && *digits <= '9'; ++digits) {
    value = value * 10 + (*digits - '0');
    if (value > INT_MAX) return -1;
  }
  return static_cast<int>(value);
}

CString ProjectStreamNames::GetFirstFreeDataSetStreamName(const OvStreamSource& source,
                                                          const std::vector<int>& temporaryDataSetNumbers) {
  const char* prefix = StreamNames[NCProjectBase::DataSetStream];
  // Starting from 0 makes "ncdataset1" the first name and lets the -1 of foreign streams drop out.
  // Gaps are not refilled: datasets 1 and 4 lead to "ncdataset5".
  int highest = 0;
  for (const char* name = source.GetFirstStreamName(); name != nullptr; name = source.GetNextStreamName())
    highest = std::max(highest, NumberAfterPrefix(name, prefix));
  for (int number : temporaryDataSetNumbers) highest = std::max(highest, number);
  // A name at the top of the range has no successor; the caller's stream
  // lookup then fails instead of overwriting a dataset.
  if (highest == INT_MAX) return CString();
  return CString((std::string(prefix) + std::to_string(highest + 1)).c_str());
}
