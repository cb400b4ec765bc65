#pragma once
// The recent-file list: up to a fixed number of paths, most recent first,
// kept in the application's profile under a section with one entry per
// path (entry format "File%d", numbered from 1). Adding a path that is in
// the list already moves it to the front.
#include <vector>

#include "platform/classlib/CString.h"

class CMenu;

class CRecentFileList {
public:
  // start: the first entry's index in the menu; size: the most entries.
  CRecentFileList(UINT start, LPCTSTR section, LPCTSTR entryFormat, int size, int maxDisplayLength = 30);
  virtual ~CRecentFileList();

  // The most entries; entries not in use are empty.
  int GetSize() const { return m_nSize; }
  // Entry index (0 is the most recent); an index out of range throws
  // std::out_of_range.
  CString& operator[](int index);
  virtual void Add(LPCTSTR path);
  virtual void Remove(int index);
  // Reads the list from the profile (empty entries end nothing: they are
  // skipped) and writes it back: the section is replaced as a whole.
  virtual void ReadList();
  virtual void WriteList();
  // The text shown for entry index: its name alone when the file lies in
  // currentDirectory (of length currentDirectoryLength), else its path cut
  // in the middle to the display length. False for an empty entry.
  virtual BOOL GetDisplayName(CString& name, int index, LPCTSTR currentDirectory, int currentDirectoryLength,
                              BOOL atLeastName = TRUE) const;

  CString m_strSectionName;
  CString m_strEntryFormat;
  UINT m_nStart;
  int m_nSize;
  int m_nMaxDisplayLength;

protected:
  // The part of GetDisplayName every list shares: no entry (NoEntry), a
  // name already final (Done: the file lies in the current folder, or the
  // path fits the display length), else Shorten with the entry's path in
  // '/' form and its file name, for the list's own way of cutting.
  enum class DisplayStart { NoEntry, Done, Shorten };
  DisplayStart StartDisplayName(CString& name, int index, LPCTSTR currentDirectory, int currentDirectoryLength,
                                CString& path, CString& fileName) const;

  std::vector<CString> m_arrNames;  // m_nSize entries, the unused ones empty
};
