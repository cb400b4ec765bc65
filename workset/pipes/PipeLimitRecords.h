#pragma once
// The variable limits of a stored model pipe, read by the whole pipe's
// reader and by the reader of its Y side alone (PipeYSide), so that both
// accept and refuse the same records.
#include <iosfwd>

#include "workset/spec/ExcludeStruct.h"

class InputStreamDirectory;

namespace PipeLimitRecords {

// Reads the limits of a pipe record's directory into map, which is left
// empty when the record has none: the current entry (every variable's
// exclusions), else the earlier one (one exclusion per variable). False
// when an entry is there but cannot be read.
bool ReadFromDirectory(InputStreamDirectory& dir, VariableExcludeStructVecMap& map, bool& present);
// The earlier form, one exclusion per variable, in the current exclusion
// layout or (oldLayout) in the one that ExcludeStruct::OldRead reads.
bool ReadOneEach(std::istream& in, bool oldLayout, VariableExcludeStructVecMap& map);

}  // namespace PipeLimitRecords
