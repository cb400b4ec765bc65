#pragma once
// Owns one dynamically loaded library; and opening a document or address
// with the desktop's handler.
#include "platform/win/Module.h"

class LibraryLoader {
public:
  typedef void (*Function)();
  LibraryLoader() = default;
  explicit LibraryLoader(HMODULE module) : m_module(module) {}
  // Raises Exception "The file %s does not exist." when there is no file,
  // CFileException for any other failure.
  explicit LibraryLoader(const char* path);
  ~LibraryLoader();
  LibraryLoader(const LibraryLoader&) = delete;
  LibraryLoader& operator=(const LibraryLoader&) = delete;

  bool Open(const char* path);
  bool Close();
  // Null for a missing export; raises CFileException (invalid handle)
  // without a library.
  Function GetFunction(const char* name) const;
  HMODULE GetModule() const { return m_module; }

private:
  HMODULE m_module = nullptr;
};

// Opens the address or file with the desktop's default application for it;
// false when none was started (OvShellExecuteError tells why).
bool LaunchURL(const char* address, bool unused = false);
