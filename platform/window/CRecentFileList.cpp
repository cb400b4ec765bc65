/*
 * Keeps the recent files in a fixed array, most recent first, where an empty string marks a free
 * slot. Add and Remove shift the entries within it, and ReadList and WriteList exchange them with
 * the application's profile under numbered entry names. Nothing is saved until WriteList is
 * called. For display, StartDisplayName settles the simple cases and hands a path that is too long
 * back to GetDisplayName, which cuts it.
 */
#include "platform/window/CRecentFileList.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/window/CDocTemplate.h"
#include "platform/window/CWinApp.h"

namespace {
// The entry name for number: the format's "%d" replaced by it (the format is
// never handed to printf).
CString EntryName(const CString& format, int number) {
  CString name = format;
  const int at = name.Find("%d");
  if (at >= 0) {
    name.Delete(at, 2);
    name.Insert(at, std::to_string(number).c_str());
  } else {
    name += std::to_string(number).c_str();
  }
  return name;
}
}  // namespace

// A negative size counts as 0, both in m_nSize and in the array; Add then does nothing and
// operator[] throws for any index.
CRecentFileList::CRecentFileList(UINT start, LPCTSTR section, LPCTSTR entryFormat, int size, int maxDisplayLength)
    : m_strSectionName(section),
      m_strEntryFormat(entryFormat),
      m_nStart(start),
      m_nSize(std::max(size, 0)),
      m_nMaxDisplayLength(maxDisplayLength),
      m_arrNames(static_cast<std::size_t>(std::max(size, 0))) {}

CRecentFileList::~CRecentFileList() = default;

CString& CRecentFileList::operator[](int index) {
  if (index < 0 || index >= m_nSize) throw std::out_of_range("recent-file list index");
  return m_arrNames[static_cast<std::size_t>(index)];
}

void CRecentFileList::Add(LPCTSTR path) {
  if (path == nullptr || *path == '\0' || m_nSize == 0) return;
  // The same file further down moves up; otherwise the last one drops out.
  int found = m_nSize - 1;
  for (int i = 0; i < m_nSize; ++i)
    if (!m_arrNames[i].IsEmpty() && AfxComparePath(m_arrNames[i], path)) {
      found = i;
      break;
    }
  // Entries above the found slot move down by one and overwrite it. With A, B, C and C added
  // again, found is 2 and the result is C, A, B.
  for (int i = found; i > 0; --i) m_arrNames[i] = m_arrNames[i - 1];
  m_arrNames[0] = path;
}

void CRecentFileList::Remove(int index) {
  if (index < 0 || index >= m_nSize) throw std::out_of_range("recent-file list index");
  for (int i = index; i + 1 < m_nSize; ++i) m_arrNames[i] = m_arrNames[i + 1];
  m_arrNames[m_nSize - 1].Empty();
}

void CRecentFileList::ReadList() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return;
  int next = 0;
  for (int i = 0; i < m_nSize; ++i) m_arrNames[i].Empty();
  // Paths are packed from the front, so a gap in the profile closes: with entries 1 and 3 filled
  // they land at indexes 0 and 1.
  for (int i = 0; i < m_nSize; ++i) {
    const CString entry = EntryName(m_strEntryFormat, i + 1);
    const CString path = app->GetProfileString(m_strSectionName, entry, "");
    if (!path.IsEmpty()) m_arrNames[next++] = path;
  }
}

void CRecentFileList::WriteList() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return;
  // Entries that fell out must not come back at the next start.
  app->WriteProfileString(m_strSectionName, nullptr, nullptr);
  for (int i = 0; i < m_nSize; ++i) {
    if (m_arrNames[i].IsEmpty()) continue;
    const CString entry = EntryName(m_strEntryFormat, i + 1);
    app->WriteProfileString(m_strSectionName, entry, m_arrNames[i]);
  }
}

// Both sides are compared in '/' form. Trailing slashes are cut from the folder, since
// path.Left(slash) ends before its slash.
CRecentFileList::DisplayStart CRecentFileList::StartDisplayName(CString& name, int index, LPCTSTR currentDirectory,
                                                              int currentDirectoryLength, CString& path,
                                                              CString& fileName) const {
  name.Empty();
  if (index < 0 || index >= m_nSize || m_arrNames[static_cast<std::size_t>(index)].IsEmpty())
    return DisplayStart::NoEntry;
  path = m_arrNames[static_cast<std::size_t>(index)];
  path.Replace('\\', '/');
  const int slash = path.ReverseFind('/');
  fileName = slash >= 0 ? path.Mid(slash + 1) : path;
  if (currentDirectory != nullptr && currentDirectoryLength > 0 && slash >= 0) {
    CString folder(currentDirectory);
    folder.Replace('\\', '/');
    folder = folder.Left(currentDirectoryLength);
    while (folder.GetLength() > 1 && folder[folder.GetLength() - 1] == '/') folder = folder.Left(folder.GetLength() - 1);
    if (path.Left(slash) == folder) {
      name = fileName;
      return DisplayStart::Done;
    }
  }
  if (m_nMaxDisplayLength <= 0 || path.GetLength() <= m_nMaxDisplayLength) {
    name = path;
    return DisplayStart::Done;
  }
  return DisplayStart::Shorten;
}

BOOL CRecentFileList::GetDisplayName(CString& name, int index, LPCTSTR currentDirectory, int currentDirectoryLength,
                                     BOOL atLeastName) const {
  CString path, fileName;
  const DisplayStart start = StartDisplayName(name, index, currentDirectory, currentDirectoryLength, path, fileName);
  if (start != DisplayStart::Shorten) return start == DisplayStart::Done ? TRUE : FALSE;
  // Too long: the start of the path, "...", and as much of its end as fits,
  // never less than the file's name when atLeastName.
  const int keepEnd = std::max(0, m_nMaxDisplayLength - 3 - 3);
  CString tail = path.Right(std::min(keepEnd, path.GetLength()));
  if (atLeastName && tail.GetLength() < fileName.GetLength()) tail = fileName;
  // A file name longer than the tail takes room from the head first; once the head is 0, the
  // result may exceed the display length.
  const int head = std::max(0, m_nMaxDisplayLength - 3 - tail.GetLength());
  name = path.Left(head) + "..." + tail;
  return TRUE;
}
