#include "winframework/services/LibraryLoader.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/classlib/CException.h"
#include "platform/win/DynamicLibrary.h"
#include "platform/win/Shell.h"
#include "platform/window/WinDefs.h"
#include "utilities/Exception.h"

LibraryLoader::LibraryLoader(const char* path) {
  m_module = LoadLibrary(path);
  if (m_module) return;
  struct stat info {};
  if (!path || ::stat(path, &info) != 0) {
    CString text;
    text.Format("The file %s does not exist.", path ? path : "");
    throw Exception(text);
  }
  throw CFileException(CFileException::genericException, 0, path);
}

LibraryLoader::~LibraryLoader() {
  if (m_module) FreeLibrary(m_module);
}

bool LibraryLoader::Open(const char* path) {
  if (!Close()) return false;
  m_module = LoadLibrary(path);
  return m_module != nullptr;
}

bool LibraryLoader::Close() {
  if (!m_module) return true;
  if (!FreeLibrary(m_module)) return false;
  m_module = nullptr;
  return true;
}

LibraryLoader::Function LibraryLoader::GetFunction(const char* name) const {
  // No library is an invalid handle.
  if (!m_module) throw CFileException(CFileException::genericException, EBADF, nullptr);
  return reinterpret_cast<Function>(GetProcAddress(m_module, name));
}

bool LaunchURL(const char* address, bool) {
  // False where nothing opened it (OvShellExecuteError tells why), not a
  // success whatever the desktop answered.
  return OvShellExecuteResult(ShellExecute(nullptr, "open", address, nullptr, nullptr, SW_SHOWNORMAL)) > 32;
}
