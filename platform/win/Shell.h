#pragma once
// The shell's services: opening a document, folder or address with the
// desktop's default application, the well-known folders, item lists of
// folders and small file icons. Nothing here goes through a command
// interpreter, and only targets the desktop can open safely (local paths
// and the http, https, mailto and file schemes) are handed on at all.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/classlib/WinTypes.h"
#include "platform/win/Module.h"

struct HWND__;
typedef HWND__* HWND;
typedef void* HANDLE;
typedef std::int32_t HRESULT;

#ifndef MAX_PATH
#define MAX_PATH 260
#endif

#ifndef SUCCEEDED
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)
#endif

// Result codes the shell functions return; each is the platform's value.
namespace ov_shell_codes {
constexpr HRESULT kOk = 0;
constexpr HRESULT kFalse = 1;
constexpr HRESULT kFail = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT kInvalidArg = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT kNoInterface = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT kPointer = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT kFileNotFound = static_cast<HRESULT>(0x80070002u);
constexpr HRESULT kInsufficientBuffer = static_cast<HRESULT>(0x8007007Au);
}  // namespace ov_shell_codes

// ShellExecute's results of 32 and below are errors.
constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_PNF = 3;
constexpr int SE_ERR_ACCESSDENIED = 5;
constexpr int SE_ERR_OOM = 8;
constexpr int SE_ERR_NOASSOC = 31;
// The value a successful ShellExecute returns (any value above 32 is success).
constexpr int kOvShellExecuteOk = 42;

// Opens file (a local file or folder, or an http, https, mailto or file
// address) with the desktop's default application for it (GIO's, as
// OvOpenWithDefaultApplication). verb: null, "open" or "explore" (both
// open). parameters must be null or empty: programs are not started with
// argument lines. A target in double quotes loses them; "\" in a local
// path becomes "/", and a relative path is taken from directory (or the
// current folder) and made absolute. Returns a value above 32 when an
// application was started; otherwise SE_ERR_NOASSOC for a scheme or verb
// that is not handled or when no application answers, SE_ERR_ACCESSDENIED
// for a target holding control characters or parameters, SE_ERR_FNF for a
// local file that does not exist; OvShellExecuteError then tells why.
HINSTANCE ShellExecute(HWND owner, LPCTSTR verb, LPCTSTR file, LPCTSTR parameters, LPCTSTR directory, int showCommand);
// The same result as a number (the value ShellExecute's handle carries).
int OvShellExecuteResult(HINSTANCE result);
// Why the last ShellExecute of this thread failed (the desktop's own text
// where it gave one); empty after a success.
std::string OvShellExecuteError();

// The well-known folders.
constexpr int CSIDL_DESKTOP = 0x0000;
constexpr int CSIDL_PROGRAMS = 0x0002;
constexpr int CSIDL_PERSONAL = 0x0005;
constexpr int CSIDL_NETWORK = 0x0012;
constexpr int CSIDL_PRINTERS = 0x0004;
constexpr int CSIDL_FONTS = 0x0014;
constexpr int CSIDL_APPDATA = 0x001A;
constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
constexpr int CSIDL_COMMON_APPDATA = 0x0023;
constexpr int CSIDL_WINDOWS = 0x0024;
constexpr int CSIDL_PROGRAM_FILES = 0x0026;
constexpr int CSIDL_COMMON_DOCUMENTS = 0x002E;
constexpr int CSIDL_FLAG_CREATE = 0x8000;
constexpr DWORD SHGFP_TYPE_CURRENT = 0;
constexpr DWORD SHGFP_TYPE_DEFAULT = 1;

// The folder of csidl into path (MAX_PATH characters): XDG locations
// (documents: XDG_DOCUMENTS_DIR of user-dirs.dirs, else the home folder;
// application data: $XDG_DATA_HOME, for all users the first of
// $XDG_DATA_DIRS; fonts: the first folder fontconfig lists; program files:
// the folder above the one holding the program). The "Windows" folder and
// the virtual folders (network, printers) have no path: E_FAIL. With
// CSIDL_FLAG_CREATE a missing folder is created. A path longer than
// MAX_PATH - 1 gives E_FAIL and an empty text.
HRESULT SHGetFolderPath(HWND owner, int csidl, HANDLE token, DWORD flags, LPTSTR path);
BOOL SHGetSpecialFolderPath(HWND owner, LPTSTR path, int csidl, BOOL create);
// The same folder as a growable text; empty when it has none.
std::string OvShellFolderPath(int csidl);
// Every folder fontconfig reads fonts from, in its order.
std::vector<std::string> OvFontFolders();
// The font families installed for the user, each once, in fontconfig's
// order: a font that carries several family names counts under its first.
// Every face is scalable; character sets are not told apart.
std::vector<std::string> OvFontFamilies();
// The temporary folder ($TMPDIR, else /tmp) with a trailing "/".
DWORD GetTempPath(DWORD size, LPTSTR buffer);

// Item lists: here one owned record holding a path (or, for a virtual
// folder, none). Made by the shell functions, freed by ILFree or
// CoTaskMemFree.
struct ITEMIDLIST;
typedef ITEMIDLIST* LPITEMIDLIST;
typedef const ITEMIDLIST* LPCITEMIDLIST;
typedef ITEMIDLIST* PIDLIST_ABSOLUTE;
typedef const ITEMIDLIST* PCIDLIST_ABSOLUTE;
// The item of a well-known folder; E_FAIL (and null) for the virtual
// folders this system has no counterpart of (network, printers).
HRESULT SHGetSpecialFolderLocation(HWND owner, int csidl, LPITEMIDLIST* item);
LPITEMIDLIST OvItemFromPath(const char* path);
// Copies the item's file-system path into path (MAX_PATH characters);
// FALSE, with an empty text, for an item without one or a longer path.
BOOL SHGetPathFromIDList(LPCITEMIDLIST item, LPTSTR path);
std::string OvItemPath(LPCITEMIDLIST item);
void ILFree(LPITEMIDLIST item);
void CoTaskMemFree(void* memory);
