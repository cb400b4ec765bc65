#pragma once
// The files a project's replacement removes after it: the filtered projects
// made from the old file. They go only once the new file has taken the old
// one's place, and a process killed between that rename and their removal
// must not leave them for the new project's filter commands to open. So
// they are recorded, durably, before the rename, together with the identity
// of the file that is to take the project's name; the next open of the
// project (or of one of those files) finishes the removal when the project
// is that file, and otherwise (the rename never happened) only drops the
// record.
#include <functional>
#include <vector>

#include "platform/classlib/CString.h"

// Records files to be removed once work is renamed onto target. False when
// the record could not be written durably (nothing is recorded then).
bool RecordFilesReplacedWith(const CString& work, const CString& target, const std::vector<CString>& files);

// Finishes what a record of target holds: when target is the recorded file,
// every recorded file still there is removed (onError hears each failure's
// text); the record goes in any case. Nothing without a record.
void RemoveFilesReplacedBy(const CString& target, const std::function<void(const CString&)>& onError = nullptr);

// The record's place: a hidden file beside target.
CString ReplacedFilesRecordOf(const CString& target);
