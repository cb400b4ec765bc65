#pragma once
// Opening a file named inside a folder so that the file opened is one that
// lies in that folder, whatever is renamed or linked while it is opened: the
// name is resolved from the folder's descriptor, never checked first and
// opened by name afterwards.
#include <functional>
#include <string>

// Opens relative ("/" between its parts) for reading, found from folderFd:
// a ".." above the folder, an absolute symbolic link and a link that leads
// out are refused, with outside (when given) set true; links that stay in
// the folder are followed. Only a regular file opens. The descriptor is the
// caller's to close; -1 when nothing was opened. Uses openat2 with
// RESOLVE_BENEATH where the kernel has it, else OpenFileBeneathByWalk.
int OpenFileBeneath(int folderFd, const std::string& relative, bool* outside = nullptr);

// The same by walking the name one part at a time, each part opened with
// O_NOFOLLOW relative to the descriptor of the folder before it, and each
// symbolic link met read and resolved by the walk itself. afterStep, when
// given, is called after each folder on the way has been opened, with the
// path walked so far (tests change the folder there).
int OpenFileBeneathByWalk(int folderFd, const std::string& relative, bool* outside = nullptr,
                          const std::function<void(const std::string& walked)>& afterStep = {});
