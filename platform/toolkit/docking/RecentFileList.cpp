#include "platform/toolkit/docking/RecentFileList.h"

#include <vector>

CXTPRecentFileList::CXTPRecentFileList(UINT start, LPCTSTR section, LPCTSTR entryFormat, int size, int maxDisplayLength)
    : CRecentFileList(start, section, entryFormat, size, maxDisplayLength) {}

int CXTPRecentFileList::GetCount() const {
  int count = 0;
  while (count < m_nSize && !m_arrNames[static_cast<std::size_t>(count)].IsEmpty()) ++count;
  return count;
}

BOOL CXTPRecentFileList::GetDisplayName(CString& name, int index, LPCTSTR currentDirectory, int currentDirectoryLength,
                                        BOOL atLeastName) const {
  CString path, fileName;
  const DisplayStart start = StartDisplayName(name, index, currentDirectory, currentDirectoryLength, path, fileName);
  if (start != DisplayStart::Shorten) return start == DisplayStart::Done ? TRUE : FALSE;
  const int limit = m_nMaxDisplayLength;
  // The path's parts between slashes; the head is everything up to and
  // with the first folder ("/home/", "C:/Data/").
  std::vector<CString> parts;
  int from = 0;
  for (int at = path.Find('/'); at >= 0; at = path.Find('/', from)) {
    parts.push_back(path.Mid(from, at - from));
    from = at + 1;
  }
  parts.push_back(path.Mid(from));
  const std::size_t headParts = parts.size() > 1 && parts[0].IsEmpty() ? 2 : 1;
  CString head;
  for (std::size_t i = 0; i < headParts && i + 1 < parts.size(); ++i) head += parts[i] + "/";
  CString tail = fileName;
  if (head.GetLength() + 3 + 1 + tail.GetLength() <= limit) {
    // Add whole folders from the end while they fit.
    for (std::size_t i = parts.size() - 1; i-- > headParts;) {
      const CString longer = parts[i] + "/" + tail;
      if (head.GetLength() + 3 + 1 + longer.GetLength() > limit) break;
      tail = longer;
    }
    name = head + ".../" + tail;
    return TRUE;
  }
  name = atLeastName ? fileName : fileName.Left(limit);
  return TRUE;
}
