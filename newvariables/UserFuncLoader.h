#pragma once
// The catalogue of user functions: the plug-in libraries in the plug-in
// folder and the functions each declares through EnumUserFunc.
#include <string>
#include <utility>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/win/Module.h"

struct UserFuncMatrix;

struct UserFuncStruct {
  CString dllName;  // the library's file name without folder
  CString name;
  CString description;
  int argCount = 0;
  std::vector<int> argTypes;
};

class UserFuncLoader {
public:
  static UserFuncLoader& Instance();
  ~UserFuncLoader();
  UserFuncLoader(const UserFuncLoader&) = delete;
  UserFuncLoader& operator=(const UserFuncLoader&) = delete;

  // Stores the folder and unloads (the next formula loads again).
  void SetPluginDir(const char* dir);
  CString GetPluginDir() const { return pluginDir; }
  bool IsLoaded() const { return loaded; }
  // The messages of loading, accumulated for the life of the process.
  CString GetLastError() const { return lastError; }
  // Nothing while the folder is empty; otherwise (re)loads every regular
  // "*.so" file directly inside it, in name order.
  void Load();
  void Unload();
  void Reload() {
    Unload();
    Load();
  }

  // The first function of that name (without regard to case), or null.
  const UserFuncStruct* GetUserFuncStruct(const char* name) const;
  // The library of that file name (without regard to case), or null.
  HINSTANCE GetUserFuncDllInstance(const char* dllName) const;
  // "<b>name</b>(vn, value, value2)"; without html the tags are removed.
  static CString GetFunctionPrototype(const UserFuncStruct* entry, bool html);
  // An HTML table of all functions, put in place of placeholder in text
  // (or the table alone when text is empty); empty without functions.
  CString GetUserFuncHelpString(const char* text, const char* placeholder) const;

  static const char* UserFuncGetLastError(HINSTANCE library);
  static void UserFuncSetMissingValue(HINSTANCE library, float missing);
  static bool UserFuncDeleteMatrix(HINSTANCE library, UserFuncMatrix* matrix);

protected:
  // Catalogues the functions of one library; a path outside the plug-in
  // folder is never opened.
  void AddFile(const char* path);

private:
  UserFuncLoader() = default;

  CString pluginDir;
  CString lastError;
  std::vector<UserFuncStruct> functions;
  std::vector<std::pair<HINSTANCE, CString>> libraries;
  bool loaded = false;
};
