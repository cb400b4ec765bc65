#pragma once
// The toolkit's recent-file list: the class library's list (entries in the
// profile section, "File%d" numbered from 1, most recent first) with the
// toolkit's shorter display names, cut at folder boundaries rather than in
// the middle of a name, so that a shortened entry still reads as a path.
#include "platform/window/CRecentFileList.h"

class CXTPRecentFileList : public CRecentFileList {
public:
  CXTPRecentFileList(UINT start, LPCTSTR section, LPCTSTR entryFormat, int size, int maxDisplayLength = 30);

  UINT GetStartIndex() const { return m_nStart; }
  const CString& GetSection() const { return m_strSectionName; }
  const CString& GetEntryFormat() const { return m_strEntryFormat; }
  int GetMaxDisplayLength() const { return m_nMaxDisplayLength; }
  // The number of entries in use (the list is packed, so the first empty
  // entry ends them).
  int GetCount() const;

  // An entry in currentDirectory shows as its name alone. A longer path
  // than the display length keeps its first folder, "...", and as many of
  // its last folders as fit ("/home/.../data/run.otp"); when not even the
  // name fits beside "...", the name alone ("...<name>" is not used, so the
  // text always names a whole file) with atLeastName, else the name cut to
  // the display length. False for an empty entry.
  BOOL GetDisplayName(CString& name, int index, LPCTSTR currentDirectory, int currentDirectoryLength,
                      BOOL atLeastName = TRUE) const override;
};
