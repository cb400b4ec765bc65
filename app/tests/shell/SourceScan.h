#pragma once
// A reading of the program's own sources for the checks that every dialog,
// menu and command has its resources and its way in: the message maps with
// their command handlers, the dialog classes with their template ids and
// the control ids they read, and the menus, accelerator tables and toolbars
// loaded by number. Ids are numbers or the names of constants, enumerators
// and macros, resolved through the definitions in the same file, its
// companion header or source, or a definition that every file agrees on.
// Test sources and the toolkit backend are not read.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace sourcescan {

struct SourceFile {
  std::string path;  // from the tree's root
  std::string text;  // comments and string literals blanked
};

// A handler entry of a message map: ids first..last.
struct CommandHandler {
  std::string className;
  std::string file;
  unsigned first = 0;
  unsigned last = 0;
  std::string token;  // as written
};

// A dialog class with the template ids its sources name and the control ids
// its member functions and message map read.
struct DialogClass {
  std::string name;
  std::set<unsigned> templates;
  std::map<unsigned, std::string> controls;  // id -> how it is read
  // The items of the context menus the class builds in code.
  std::set<unsigned> menuItems;
};

// A resource loaded by number: the type ("menu", "accelerators", "toolbar")
// and where.
struct LoadedResource {
  std::string kind;
  unsigned id = 0;
  std::string where;
};

class SourceTree {
public:
  // Reads the folders below root.
  SourceTree(const std::string& root, const std::vector<std::string>& folders);

  const std::vector<SourceFile>& Files() const { return m_files; }
  // The value of token as file reads it; false when it has none or the
  // definitions disagree.
  bool Resolve(const std::string& token, const std::string& file, unsigned& value) const;

  std::vector<CommandHandler> CommandHandlers() const;
  // With all set, also the dialog classes that name no template.
  std::vector<DialogClass> DialogClasses(bool all = false) const;
  // Also the program's own loaders (AddMenuPopup, PopupFromMenu, MenuButton, MakePage,
  // ShowContextMenuBars's popup, and LoadFrame as kind "frame").
  std::vector<LoadedResource> LoadedResources() const;
  // The loads of the last LoadedResources whose id is a variable: "file:line
  // kind token".
  const std::vector<std::string>& VariableLoads() const { return m_variableLoads; }
  // The template ids that the program's sources register: those set as a
  // template's id, or handed to a function that makes or registers one,
  // in a file that registers templates. Most dialogs register their
  // template when the first one is made.
  std::set<unsigned> RegisteredTemplateIds() const;
  // The ids of the menus ("menu"), accelerator tables ("accelerators") and
  // toolbars ("toolbar") in the program's resource tables, whether they are
  // registered at load or when their user first needs them.
  std::set<unsigned> RegisteredResourceIds(const std::string& kind) const;
  // Tokens that stood where an id was expected and could not be resolved,
  // with their file.
  const std::vector<std::string>& Unresolved() const { return m_unresolved; }

private:
  struct Definition {
    std::string file;
    unsigned value;
    std::size_t offset = 0;  // in the file's text
  };
  void ReadDefinitions(const SourceFile& file);
  bool ResolveOrNote(const std::string& token, const std::string& file, unsigned& value) const;

  std::vector<SourceFile> m_files;
  std::map<std::string, const SourceFile*> m_byPath;
  std::map<std::string, std::vector<Definition>> m_definitions;
  mutable std::vector<std::string> m_unresolved;
  mutable std::vector<std::string> m_variableLoads;
};

}  // namespace sourcescan
