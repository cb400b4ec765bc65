#pragma once
// Paths taken apart and put together, files and folders created, tested,
// copied, compared and removed. Paths are accepted with "/" or "\" and
// returned with "/". None of the functions throws; each reports by its
// result.
#include "platform/classlib/CString.h"

class CWnd;
struct ITEMIDLIST;

// ---- Path text (no file-system access) ----------------------------------

// first, a "/" unless one of them already stands at the joint, then second.
CString OvPathAppend(const char* first, const char* second);
// The folder part: without the trailing separator, except that a root
// ("/" or "C:/") keeps it.
CString OvGetDirectory(const char* path);
// What follows the last separator.
CString OvGetFileName(const char* path);
// The file name without its extension; with extension (given without its
// dot) only that extension, compared without regard to case, is cut.
CString OvGetFileTitle(const char* path, const char* extension = nullptr);
// What follows the last "." of the whole text, without the dot.
CString OvGetFileExtension(const char* path);

// ---- File-system queries -------------------------------------------------

// 0 nothing there, 1 a folder, 2 anything else.
int FileExist(const char* path);
// False for a missing or unreadable file and for one with a zero byte before
// its end (a Ctrl-Z byte ends the text like the end of the file).
bool IsTextFile(const char* path);
// Whether a file can be written at path: an existing file is opened for
// reading and writing with writing denied to others, a missing one is
// created and removed again. kind receives what is there (as FileExist);
// errorText the reason when the file cannot be opened or created.
bool OvCanCreateFile(const char* path, CString* errorText = nullptr, int* kind = nullptr);
// Whether two differently written paths name the same existing file or
// folder.
bool OvComparePaths(const char* a, const char* b);
// The shell's item list of what exists at path, in its absolute form; null
// when nothing is there. The caller frees it with ILFree or CoTaskMemFree.
ITEMIDLIST* OvGetIDListFromPath(const char* path);
// The target of a symbolic link (followed to its end); false when path is
// not a link or its target does not exist.
bool OvResolveShortcut(const char* link, CString& target);
// The absolute form of an existing path; empty when nothing is there.
CString OvGetLongPathName(const char* path);
// The absolute path of what exists at path, with links resolved and "." and
// ".." removed; empty when nothing exists there.
CString OvGetCanonicalPath(const char* path);

// ---- Files and folders ---------------------------------------------------

// The temporary folder: TMPDIR when it names a folder, else "/tmp".
CString OvGetTempFolder();
// Creates a new empty file with a unique name in folder (null: the
// temporary folder), named after the first three characters of prefix
// ("tmp" when null or empty); with an extension (without its dot) the file
// is renamed to carry it. The full name, or empty on failure.
CString OvGetTempFileName(const char* folder, const char* prefix, const char* extension);
// Creates a folder and every missing folder above it; true when the folder
// exists afterwards. Something else than a folder at path gives false.
bool CreateFolder(const char* path);
// Removes a folder with everything in it; links are removed, not followed.
// True only when everything was removed.
bool OvRemoveDirectory(const char* path);
// Copies source onto target. False when the source cannot be opened, when
// keepExisting is set and the target exists, or when writing fails. A file
// copied onto itself (by any spelling) is left as it is.
bool OvCopyFile(const char* source, const char* target, bool keepExisting);

// Checks a folder path typed by the user, asking through the calling
// thread's user communication whether a missing folder is to be created.
bool ValidateFolder(const char* path, CWnd* parent);

// ---- Folder browsing -------------------------------------------------------

// What the window layer's folder browser is asked to show: its owner, the
// folder it starts at (empty: none), its title, and the call-back it tells
// of every selection; the call-back gives the status text to show and
// whether OK may be pressed for that folder.
struct FolderBrowseRequest {
  CWnd* owner = nullptr;
  CString startFolder;
  CString title;
  void (*selectionChanged)(const char* folder, CString& status, bool& okEnabled) = nullptr;
};
// Shows the browser; true with the chosen folder, false when cancelled.
using FolderBrowser = bool (*)(const FolderBrowseRequest& request, CString& chosen);
// Installed by the window layer; without one (headless) nothing is browsed.
void SetFolderBrowser(FolderBrowser browser);
// The status text and OK state of a folder selected in the browser:
// read-only folders, folders on read-only or optical media and folders
// whose file system cannot be asked cannot take files.
void DescribeBrowsedFolder(const char* folder, CString& status, bool& okEnabled);
// Lets the user choose a folder. path (a buffer of at least 260
// characters) gives the start folder: when it is not empty it is checked
// with ValidateFolder first, and fallbackFolder is the start instead when
// that fails. The title is text 17078 when null or empty. True with the
// chosen folder in path; false, path unchanged, when cancelled.
bool BrowseForFolder(char* path, CWnd* parent, const char* fallbackFolder, const char* title);
