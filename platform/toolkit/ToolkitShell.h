#pragma once
// The toolkit's shell helpers: item lists of paths with their icon index
// in the system image list, path splitting, and the resource manager that
// reads the program's string and HTML resources.
#include "platform/classlib/CString.h"
#include "platform/win/Shell.h"

// GetItemIcon flags.
constexpr UINT SHGFI_SMALLICON = 0x0001;
constexpr UINT SHGFI_SYSICONINDEX = 0x4000;

class CXTPShellPidl {
public:
  // The item of path (free with ILFree); null for an empty path.
  static LPITEMIDLIST IDLFromPath(LPCTSTR path);
  // The item's index in the system image list: 0 a file, 1 a folder, 2 a
  // program, 3 a web page, 4 a document of another kind known by its
  // extension; -1 for an item without a path or one that does not exist.
  static int GetItemIcon(LPCITEMIDLIST item, UINT flags = SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
};

// A path as drive, folder, name and extension; both separators are taken.
class CXTPSplitPath {
public:
  explicit CXTPSplitPath(LPCTSTR path = nullptr);
  void SplitPath(LPCTSTR path);
  CString GetDrive() const { return m_drive; }
  CString GetDir() const { return m_dir; }
  CString GetFName() const { return m_name; }
  CString GetExt() const { return m_ext; }
  // Name and extension.
  CString GetFullName() const { return m_name + m_ext; }
  CString GetFullPath() const { return m_drive + m_dir + m_name + m_ext; }

private:
  CString m_drive, m_dir, m_name, m_ext;
};

class CXTPResourceManager {
public:
  // The HTML resource id as text; false (text emptied) when there is none.
  BOOL LoadHTML(CString* text, UINT id) const;
  // The string resource; empty when there is none.
  CString LoadString(UINT id) const;
};

CXTPResourceManager* XTPResourceManager();
