#include "utilities/files/FileErrorText.h"

#include <cerrno>
#include <cstring>

CString OvFileErrorText(int error, const char* path) {
  const char* file = (path && *path) ? path : "an unnamed file";
  CString text;
  switch (error) {
    case ENOENT:
      text.Format("%s was not found.", file);
      break;
    case ENOTDIR:
    case ENAMETOOLONG:
      text.Format("%s contains an invalid path.", file);
      break;
    case EMFILE:
    case ENFILE:
      text.Format("%s could not be opened because there are too many open files.", file);
      break;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      text.Format("Access to %s was denied.", file);
      break;
    case EBUSY:
    case ETXTBSY:
    case EAGAIN:
      text.Format("A sharing violation occurred while accessing %s.", file);
      break;
    case ENOSPC:
    case EDQUOT:
      text.Format("There is not enough space on the disk to write %s.", file);
      break;
    case EEXIST:
      text.Format("%s already exists.", file);
      break;
    default:
      text.Format("An unexpected error occurred while accessing %s (%s).", file,
                  std::strerror(error));
      break;
  }
  return text;
}
