#pragma once
// A reading of the program's own sources for the checks that every dialog,
// menu and command has its resources and its way in: the message maps with
// their command handlers (entries a macro of the map adds included) and the
// commands that OnCmdMsg and OnCommand overrides take, the dialog classes
// with their template ids and the control ids they read, and the menus,
// accelerator tables and toolbars loaded by number. Ids are numbers or the names of constants, enumerators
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
  std::set<std::string> includes;  // the files its quoted includes name, from the root
};

// A handler entry of a message map: ids first..last.
struct CommandHandler {
  std::string className;
  std::string file;
  unsigned first = 0;
  unsigned last = 0;
  std::string token;  // as written
  // Empty for an entry of the message map; "OnCmdMsg" or "OnCommand" for a
  // command that an override of that name takes itself.
  std::string via;
};

// A dialog class with the template ids its sources name and the control ids
// its member functions and message map read.
struct DialogClass {
  std::string name;
  std::set<unsigned> templates;
  std::map<unsigned, std::string> controls;  // id -> how it is read
  // The items of the context menus the class builds in code.
  std::set<unsigned> menuItems;
  // Template ids handed on by a parameter or member whose values the scan
  // could not read, with where.
  std::vector<std::string> unreadTemplates;
  // Template parameters of constructors that nothing calls: no dialog is
  // made through them.
  std::vector<std::string> uncalledTemplates;
};

// The values an id expression takes, and what of it could not be read.
struct Values {
  std::set<unsigned> ids;
  std::vector<std::string> unread;
  std::set<std::string> followed;  // the parameters whose calls were read, against cycles
};

// A resource loaded by number: the type ("menu", "accelerators", "toolbar")
// and where.
struct LoadedResource {
  std::string kind;
  unsigned id = 0;
  std::string where;
  std::string file;
  std::size_t offset = 0;  // in the file's text
};

// Where a piece of code is: the class whose body or member function holds
// it (empty for free code) and the member function defined out of class.
struct Owner {
  std::string className, function;
};

class SourceTree {
public:
  // Reads the folders below root.
  SourceTree(const std::string& root, const std::vector<std::string>& folders);

  const std::vector<SourceFile>& Files() const { return m_files; }
  // The value of token as file reads it; false when it has none or the
  // definitions disagree.
  bool Resolve(const std::string& token, const std::string& file, unsigned& value) const;

  const std::vector<CommandHandler>& CommandHandlers() const;
  // With all set, also the dialog classes that name no template.
  std::vector<DialogClass> DialogClasses(bool all = false) const;
  // Also the program's own loaders (AddMenuPopup, PopupFromMenu, MenuButton, MakePage,
  // ShowContextMenuBars's popup, and LoadFrame as kind "frame").
  std::vector<LoadedResource> LoadedResources() const;
  // The loads by a variable id in code that runs, one for each id the
  // trace of the variable reads ("file:line (token)" where).
  const std::vector<LoadedResource>& TracedLoads() const;
  // The values Trace reads for a load of VariableLoadSites, read once.
  const Values& LoadValues(const LoadedResource& site) const;
  // The loads of the last LoadedResources whose id is a variable: "file:line
  // kind token".
  const std::vector<std::string>& VariableLoads() const { return m_variableLoads; }
  // The same loads, with the token in kind's place: the id is the token
  // as the file reads it at offset.
  const std::vector<LoadedResource>& VariableLoadSites() const { return m_variableLoadSites; }
  // The declared type of a parameter or variable as code at offset of file
  // sees it; empty when the scan finds no declaration.
  std::string TypeOf(const std::string& name, const std::string& file, std::size_t offset) const;
  // The template ids that the program's sources register: those set as a
  // template's id, or handed to a function that makes or registers one,
  // in a file that registers templates. Most dialogs register their
  // template when the first one is made.
  std::set<unsigned> RegisteredTemplateIds() const;
  // The ids of the menus ("menu"), accelerator tables ("accelerators") and
  // toolbars ("toolbar") in the program's resource tables, whether they are
  // registered at load or when their user first needs them.
  std::set<unsigned> RegisteredResourceIds(const std::string& kind) const;
  // The values of an id expression where it stands (file, offset in the
  // file's text): a number or constant; a parameter of the function around
  // it, read at that function's calls and in its declared default; or a
  // member or local, read at its initialisers and assignments in its file
  // and the file's companion. "-1" stands for none.
  void Trace(const std::string& expression, const std::string& file, std::size_t offset, Values& values,
             int depth = 0) const;
  // The class or member function around an offset of a file.
  Owner OwnerAt(const std::string& file, std::size_t offset) const;
  // The window classes (those derived from CWnd) the program makes, with
  // their bases: made by "new X", "make_unique<X>", "RUNTIME_CLASS(X)", an
  // object "X x;" or "X x(...)", or a subclass's constructor, in code that
  // runs: free code, a class that is no window, or a window the program
  // makes; not in a member function defined out of class that nothing
  // calls or names (and that overrides nothing).
  const std::set<std::string>& MadeWindows() const;
  bool IsWindowClass(const std::string& name) const;
  // Whether a word of text between from and to is the name of a window
  // class.
  bool NamesWindowClass(const std::string& text, std::size_t from, std::size_t to) const;
  // Whether code at offset of file runs in a window the program makes, or
  // in code that is no window's: code outside any function, or a free
  // function that code which runs calls or names.
  bool Runs(const std::string& file, std::size_t offset) const;
  // Tokens that stood where an id was expected and could not be resolved,
  // with their file.
  const std::vector<std::string>& Unresolved() const { return m_unresolved; }

private:
  struct Definition {
    std::string file;
    unsigned value;
    std::size_t offset = 0;  // in the file's text
  };
  struct FunctionHead {
    std::string name, type, fallback;
    std::string className;  // of a member function or constructor
    std::size_t index = 0, count = 0, required = 0;
    std::size_t offset = 0;  // of its parameter list
  };
  // The function whose parameter list names parameter, around offset.
  bool EnclosingFunction(const std::string& file, std::size_t offset, const std::string& parameter,
                         FunctionHead& head) const;
  // The body of the outermost function around offset: from its brace to
  // the one that closes it.
  bool FunctionBody(const std::string& file, std::size_t offset, std::size_t& from, std::size_t& to) const;
  struct CallSite {
    std::string file;
    std::size_t open = 0;  // its argument list's parenthesis or brace
    std::vector<std::string> arguments;
    bool declaration = false;  // a head with typed parameters
  };
  // Every call of a function or constructor by its bare name: "F(", "new
  // F(", "F name(", "make_shared<F>(", and a member object "F m_x;" made by
  // its owner's "m_x(...)".
  std::vector<CallSite> CallsOf(const std::string& function) const;
  // Whether a call may be one of the function of head: its class is seen
  // there, and a member function is called on an object of its class (or
  // by the class's own code).
  bool Reaches(const CallSite& call, const FunctionHead& head) const;
  // The class and its bases, nearest first.
  std::vector<std::string> Ancestry(const std::string& className) const;
  // Whether one class derives from the other (or they are one).
  bool Related(const std::string& a, const std::string& b) const;
  void ReadDefinitions(const SourceFile& file);
  void ReadMacros(const SourceFile& file);
  // The macros text names, expanded (those they name in turn too).
  std::string ExpandMacros(const std::string& text, int depth) const;
  struct Macro {
    bool functionLike = false;
    std::vector<std::string> parameters;
    std::string body;
  };
  std::map<std::string, Macro> m_macros;
  void ReadLayout(const SourceFile& file);
  bool Called(const std::string& className, const std::string& function) const;
  // The free function whose body holds offset; empty for code in none (or
  // in a window's member function).
  std::string FreeFunctionAt(const std::string& file, std::size_t offset) const;
  // Whether something that runs calls or names the free function.
  bool FreeFunctionRuns(const std::string& function, int depth) const;
  mutable std::map<std::string, bool> m_freeRuns;
  mutable std::map<std::string, bool> m_windowClasses;
  mutable std::map<std::string, std::set<unsigned>> m_registered;
  // The calls of a function are read once: the traces ask for the same
  // functions again and again.
  mutable std::map<std::string, std::vector<CallSite>> m_calls;
  mutable std::vector<LoadedResource> m_traced;
  mutable bool m_tracedRead = false;
  mutable std::map<std::string, Values> m_loadValues;
  mutable std::vector<CommandHandler> m_handlers;
  mutable bool m_handlersRead = false;
  struct Span {
    std::size_t from, to;
    Owner owner;
  };
  std::map<std::string, std::vector<Span>> m_bodies, m_sections;  // by file
  std::map<std::string, std::set<std::string>> m_bases;
  mutable std::set<std::string> m_made;
  mutable bool m_madeRead = false;
  bool ResolveOrNote(const std::string& token, const std::string& file, unsigned& value) const;

  std::vector<SourceFile> m_files;
  std::map<std::string, const SourceFile*> m_byPath;
  std::map<std::string, std::vector<Definition>> m_definitions;
  mutable std::vector<std::string> m_unresolved;
  mutable std::vector<std::string> m_variableLoads;
  mutable std::vector<LoadedResource> m_variableLoadSites;
};

}  // namespace sourcescan
