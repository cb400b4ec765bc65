#pragma once
// Shell links (shortcut files). A link is a desktop entry of type Link: a
// ".desktop" file whose URL is the target, with the description as its
// Comment and the working folder and arguments in keys of their own. A name
// ending in ".lnk" is stored with ".desktop" in its place
// (OvShellLinkFileName), so callers keep their names. The objects have the
// shape of the platform's link interfaces: made by OvCreateShellLink,
// counted with AddRef/Release, and IPersistFile reached through
// QueryInterface.
#include <string>

#include "platform/win/Guid.h"
#include "platform/win/Shell.h"

struct HWND__;
typedef HWND__* HWND;
typedef const GUID& REFIID;

extern const GUID IID_IShellLink;
extern const GUID IID_IPersistFile;

constexpr DWORD SLR_NO_UI = 0x0001;
constexpr DWORD SLGP_UNCPRIORITY = 0x0002;
constexpr DWORD SLGP_RAWPATH = 0x0004;
constexpr DWORD STGM_READ = 0x00000000;

class IOvUnknown {
public:
  virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

protected:
  virtual ~IOvUnknown() = default;
};

class IShellLink : public IOvUnknown {
public:
  virtual HRESULT SetPath(LPCTSTR path) = 0;
  virtual HRESULT GetPath(LPTSTR path, int size, void* findData, DWORD flags) = 0;
  virtual HRESULT SetWorkingDirectory(LPCTSTR folder) = 0;
  virtual HRESULT GetWorkingDirectory(LPTSTR folder, int size) = 0;
  virtual HRESULT SetDescription(LPCTSTR description) = 0;
  virtual HRESULT GetDescription(LPTSTR description, int size) = 0;
  virtual HRESULT SetArguments(LPCTSTR arguments) = 0;
  virtual HRESULT GetArguments(LPTSTR arguments, int size) = 0;
  // S_OK when the target exists; E_FAIL (with the link unchanged) when it
  // does not. No search is made for a moved target.
  virtual HRESULT Resolve(HWND owner, DWORD flags) = 0;
};

// Names are UTF-8 here (the platform's form is UTF-16).
class IPersistFile : public IOvUnknown {
public:
  virtual HRESULT Save(const char* fileName, BOOL remember) = 0;
  // E_FAIL for a file that is not a desktop entry of type Link; the object
  // is unchanged then.
  virtual HRESULT Load(const char* fileName, DWORD mode) = 0;
  virtual HRESULT GetCurFile(std::string& fileName) = 0;
};

// A new link object with a count of one.
HRESULT OvCreateShellLink(IShellLink** link);
// The file a link of this name is stored in: ".lnk" becomes ".desktop".
std::string OvShellLinkFileName(const std::string& name);
