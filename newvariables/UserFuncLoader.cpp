#include "newvariables/UserFuncLoader.h"

#include <strings.h>

#include <filesystem>
#include <string>

#include "platform/win/DynamicLibrary.h"
#include "plugin-interfaces/UserFunctionPlugin.h"

namespace {

bool SameUserFuncName(const CString& a, const char* b) { return strcasecmp(a.GetString(), b) == 0; }

std::string StripHtmlTags(const std::string& html) {
  std::string text;
  bool inTag = false;
  for (char c : html) {
    if (c == '<') inTag = true;
    else if (c == '>') inTag = false;
    else if (!inTag) text += c;
  }
  return text;
}

std::filesystem::path NormalisedFolder(const std::filesystem::path& p) {
  std::error_code error;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(p, error);
  return error ? p.lexically_normal() : canonical;
}

}  // namespace

UserFuncLoader& UserFuncLoader::Instance() {
  static UserFuncLoader loader;
  return loader;
}

UserFuncLoader::~UserFuncLoader() { Unload(); }

void UserFuncLoader::SetPluginDir(const char* dir) {
  pluginDir = dir != nullptr ? dir : "";
  Unload();
}

void UserFuncLoader::Load() {
  if (pluginDir.IsEmpty()) return;
  if (loaded) Unload();
  for (const std::filesystem::path& path : OvPlugins::ListLibraries(pluginDir.GetString())) AddFile(path.c_str());
  loaded = true;
}

void UserFuncLoader::Unload() {
  if (!loaded) return;
  for (auto& library : libraries) FreeLibrary(library.first);
  libraries.clear();
  functions.clear();
  loaded = false;
}

void UserFuncLoader::AddFile(const char* path) {
  if (path == nullptr || pluginDir.IsEmpty()) return;
  const std::filesystem::path file(path);
  if (NormalisedFolder(file.parent_path()) != NormalisedFolder(pluginDir.GetString())) return;
  const std::string shortName = file.filename().string();
  HMODULE library = OvPlugins::LoadFromFolder(pluginDir.GetString(), shortName);
  if (library == nullptr) return;
  auto enumerate = reinterpret_cast<EnumUserFuncFunc>(GetProcAddress(library, "EnumUserFunc"));
  if (enumerate == nullptr) {
    FreeLibrary(library);
    return;
  }
  const std::size_t firstNew = functions.size();
  try {
    for (int index = 0;; ++index) {
      int32_t types[USERFUNC_MAX_ARGUMENTS];
      for (int32_t& t : types) t = -1;
      UserFuncRecord record{};
      record.size = sizeof(UserFuncRecord);
      record.argTypes = types;
      if (enumerate(index, &record) == 0) break;
      UserFuncStruct entry;
      entry.dllName = shortName.c_str();
      if (record.size == sizeof(UserFuncRecord)) {
        entry.name = record.name != nullptr ? record.name : "";
        entry.description = record.description != nullptr ? record.description : "";
        entry.argCount = record.argCount;
        if (record.argCount < 0 || record.argCount > USERFUNC_MAX_ARGUMENTS) {
          lastError += CString(("The function " + std::string(entry.name.GetString()) + " in " + shortName +
                                " declares " + std::to_string(record.argCount) +
                                " arguments; at most 32 are supported.\n")
                                   .c_str());
          continue;
        }
        if (record.argTypes != nullptr)
          for (int a = 0; a < record.argCount; ++a) entry.argTypes.push_back(record.argTypes[a]);
      }
      const UserFuncStruct* existing = GetUserFuncStruct(entry.name.GetString());
      if (existing != nullptr && !entry.name.IsEmpty()) {
        lastError += CString(("The function " + std::string(entry.name.GetString()) + " in " + shortName +
                              " already exists in " + existing->dllName.GetString() + ".\n")
                                 .c_str());
        continue;
      }
      functions.push_back(entry);
    }
  } catch (...) {
    lastError = CString(("An error occurred while loading the plugin '" + std::string(path) +
                         "' for generate variables. The user defined functions in this plugin will not be "
                         "available.\n\nDetails: The function EnumUserFunc() plugin threw an exception.You should "
                         "correct the problem in the dll or remove the dll from the plugin directory to avoid this "
                         "message. ")
                            .c_str());
    functions.resize(firstNew);
    FreeLibrary(library);
    return;
  }
  if (functions.size() == firstNew) {
    FreeLibrary(library);
    return;
  }
  libraries.emplace_back(library, CString(shortName.c_str()));
}

const UserFuncStruct* UserFuncLoader::GetUserFuncStruct(const char* name) const {
  if (name == nullptr) return nullptr;
  for (const UserFuncStruct& f : functions)
    if (SameUserFuncName(f.name, name)) return &f;
  return nullptr;
}

HINSTANCE UserFuncLoader::GetUserFuncDllInstance(const char* dllName) const {
  if (dllName == nullptr) return nullptr;
  for (const auto& library : libraries)
    if (SameUserFuncName(library.second, dllName)) return library.first;
  return nullptr;
}

CString UserFuncLoader::GetFunctionPrototype(const UserFuncStruct* entry, bool html) {
  if (entry == nullptr) return CString();
  std::string text = "<b>" + std::string(entry->name.GetString()) + "</b>(";
  int counts[5] = {0, 0, 0, 0, 0};
  static const char* const kPieces[5][2] = {{"<i>set-of-variables</i>", "<i>set-of-variables%d</i>"},
                                            {"v<i>n</i>", "v<i>n%d</i>"},
                                            {"<i>value</i>", "<i>value%d</i>"},
                                            {"<i>int</i>", "<i>int%d</i>"},
                                            {"<i>arg</i>", "<i>arg%d</i>"}};
  for (int a = 0; a < entry->argCount; ++a) {
    int kind = 4;
    if (!entry->argTypes.empty() && static_cast<std::size_t>(a) < entry->argTypes.size() && entry->argTypes[a] >= 0 &&
        entry->argTypes[a] <= 3)
      kind = entry->argTypes[a];
    const int n = ++counts[kind];
    std::string piece = kPieces[kind][n == 1 ? 0 : 1];
    const std::size_t at = piece.find("%d");
    if (at != std::string::npos) piece.replace(at, 2, std::to_string(n));
    text += piece + ", ";
  }
  if (entry->argCount > 0) text.resize(text.size() - 2);
  text += ")";
  return CString((html ? text : StripHtmlTags(text)).c_str());
}

CString UserFuncLoader::GetUserFuncHelpString(const char* text, const char* placeholder) const {
  if (functions.empty()) return CString();
  std::string table;
  const bool several = libraries.size() > 1;
  std::string currentLibrary;
  bool open = false;
  if (!several) {
    table = "<table>\n";
    open = true;
  }
  for (const UserFuncStruct& f : functions) {
    if (several && currentLibrary != f.dllName.GetString()) {
      if (open) table += "</table>\n";
      currentLibrary = f.dllName.GetString();
      table += "<h3>Functions defined in " + currentLibrary + ":</h3>\n<table>";
      open = true;
    }
    table += "<tr><td>" + std::string(GetFunctionPrototype(&f, true).GetString()) + "</td><td>" +
             f.description.GetString() + "</td></tr>\n";
  }
  table += "</table>\n";
  if (text == nullptr || *text == '\0') return CString(table.c_str());
  std::string result = text;
  const std::string key = placeholder != nullptr ? placeholder : "";
  if (key.empty()) return CString(result.c_str());
  for (std::size_t at = result.find(key); at != std::string::npos; at = result.find(key, at + table.size()))
    result.replace(at, key.size(), table);
  return CString(result.c_str());
}

const char* UserFuncLoader::UserFuncGetLastError(HINSTANCE library) {
  auto f = reinterpret_cast<UserFuncGetLastErrorFunc>(GetProcAddress(library, "UserFuncGetLastError"));
  return f != nullptr ? f() : nullptr;
}

void UserFuncLoader::UserFuncSetMissingValue(HINSTANCE library, float missing) {
  auto f = reinterpret_cast<UserFuncSetMissingValueFunc>(GetProcAddress(library, "UserFuncSetMissingValue"));
  if (f != nullptr) f(missing);
}

bool UserFuncLoader::UserFuncDeleteMatrix(HINSTANCE library, UserFuncMatrix* matrix) {
  auto f = reinterpret_cast<UserFuncDeleteMatrixFunc>(GetProcAddress(library, "UserFuncDeleteMatrix"));
  if (f == nullptr) return false;
  f(matrix);
  return true;
}
