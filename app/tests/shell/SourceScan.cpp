/*
 * Reads a C++ source tree as plain text with regular expressions, without compiling it, and works
 * out which windows, dialogs, commands and menus its code uses and under which ids. The
 * constructor loads the files and fills the indexes; the const queries read them, and several keep
 * their answers in members. Offsets are positions in the blanked text, which is as long as the
 * file, so the methods can hand them to each other. Resolve turns a constant into its number, and
 * Trace follows a variable back through callers and assignments to such constants. Runs and
 * MadeWindows sort out code that nothing is found to reach.
 */
#include "app/tests/shell/SourceScan.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

namespace sourcescan {

namespace {

namespace fs = std::filesystem;

// Blanks comments and the contents of string and character literals, so
// that ids in comments and texts do not count; line breaks stay.
std::string Blank(const std::string& in) {
  // The copy keeps the input's length, so an offset found in the blanked text is also the offset
  // in the file. Scanning reads from the input and writes to the copy, so what is blanked already
  // cannot change what follows.
  std::string out = in;
  const std::size_t n = in.size();
  std::size_t i = 0;
  // Clamped to the text's size, since an escape at the very end can carry the caller's position
  // beyond it.
  auto blank = [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to && k < n; ++k)
      if (out[k] != '\n') out[k] = ' ';
  };
  while (i < n) {
    const char c = in[i];
    if (c == '/' && i + 1 < n && in[i + 1] == '/') {
      // The line break that ends the comment is left for the next turn. Without one the comment
      // runs to the end of the text.
      const std::size_t end = in.find('\n', i);
      blank(i, end == std::string::npos ? n : end);
      i = end == std::string::npos ? n : end;
    } else if (c == '/' && i + 1 < n && in[i + 1] == '*') {
      const std::size_t end = in.find("*/", i + 2);
      const std::size_t stop = end == std::string::npos ? n : end + 2;
      blank(i, stop);
      i = stop;
    } else if (c == 'R' && i + 1 < n && in[i + 1] == '"' && (i == 0 || !std::isalnum(static_cast<unsigned char>(in[i - 1])))) {
      // A raw string ends at its own delimiter, not at the next quote: for R"re(a"b)re" the
      // delimiter is re and the closing text is )re", so the quote between a and b does not end
      // it.
      const std::size_t open = in.find('(', i + 2);
      if (open == std::string::npos) break;
      const std::string close = ")" + in.substr(i + 2, open - i - 2) + "\"";
      const std::size_t end = in.find(close, open);
      const std::size_t stop = end == std::string::npos ? n : end + close.size();
      // The opening R" and the last character of the literal stay; the delimiter and both
      // parentheses are blanked with the contents, so they cannot upset the counting of
      // parentheses later.
      blank(i + 2, stop - 1);
      i = stop;
    } else if (c == '"' || (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(in[i - 1]))))) {
      // A single quote after a hexadecimal digit does not get here, so the separator in 1'000
      // opens no literal. A backslash moves two places on, which keeps an escaped quote from
      // ending the text, and a line break ends a literal that was not closed.
      std::size_t k = i + 1;
      while (k < n && in[k] != c && in[k] != '\n') k += in[k] == '\\' ? 2 : 1;
      // The quotes themselves stay: several patterns, such as those of RegisteredTemplateIds, look
      // for a quote to know that a text follows an id.
      blank(i + 1, k);
      i = k + 1;
    } else {
      ++i;
    }
  }
  return out;
}

// A header and its source share a stem: "app/Plot.h" and "app/Plot.cpp" both give "app/Plot". The
// scan treats files with the same stem as companions.
std::string Stem(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  return dot == std::string::npos ? path : path.substr(0, dot);
}

// Empty for a path without a slash, so files at the root count as being in one directory.
std::string Directory(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Accepts what a C++ integer literal looks like and nothing after it; value is left alone when the
// answer is false, which callers use to try something else.
bool ParseNumber(const std::string& text, unsigned& value) {
  if (text.empty()) return false;
  try {
    std::size_t used = 0;
    // Base 0 lets the prefix decide: "0x1F4" is 500, "500" is 500 and "010" is 8. A text that is
    // no number, or one too large, throws and is answered with false below.
    const unsigned long v = std::stoul(text, &used, 0);
    // stoul stops before the suffix: for "0x1F4u" it has used 5 characters, and the loop takes the
    // sixth. Anything else left over, as in "12px", makes the text no number.
    while (used < text.size() && (text[used] == 'u' || text[used] == 'U' || text[used] == 'l' || text[used] == 'L'))
      ++used;
    if (used != text.size()) return false;
    value = static_cast<unsigned>(v);
    return true;
  } catch (...) {
    return false;
  }
}

// The casts to unsigned char are needed because isspace is undefined for negative values, which a
// plain char can hold for text outside ASCII.
std::string Trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  std::size_t b = 0;
  while (b < s.size() && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  return s.substr(b);
}

// The position of the brace that closes the one at open.
std::size_t MatchingBrace(const std::string& text, std::size_t open) {
  // Counts on blanked text, where a brace in a string or comment is gone. The text must have an
  // opening brace at open, or the count starts wrong.
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    if (text[i] == '{') ++depth;
    if (text[i] == '}' && --depth == 0) return i;
  }
  // An unclosed block runs to the end of the text. Callers take a substr up to this position,
  // which is valid at the size itself.
  return text.size();
}

// The dialog bases at the root of the class tree.
const char* const kDialogRoots[] = {"CDialog", "CFormView", "CPropertySheet"};

}  // namespace

// Reads the files under the given folders of root, then builds the indexes in a second pass. The
// queries depend on the indexes being complete, since a class in one file may have its base in
// another.
SourceTree::SourceTree(const std::string& root, const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    const fs::path base = fs::path(root) / folder;
    // A folder that does not exist is passed over without an error and adds no files.
    if (!fs::exists(base)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(base)) {
      if (!entry.is_regular_file()) continue;
      const std::string ext = entry.path().extension().string();
      if (ext != ".h" && ext != ".cpp") continue;
      // Paths are kept relative to root and with forward slashes on each platform, because the
      // filters below, Directory and the comparison with include paths all work on that form.
      const std::string relative = fs::relative(entry.path(), root).generic_string();
      // The slashes on both sides match whole folder names: "app/tests/shell/A.cpp" is left out,
      // while "app/shell/tests.cpp" is read.
      if (relative.find("/tests/") != std::string::npos || relative.find("/ui-wx/") != std::string::npos ||
          relative.find("/headless/") != std::string::npos)
        continue;
      // Binary mode keeps the bytes as they are stored, so offsets in the text are offsets in the
      // file.
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream buffer;
      buffer << in.rdbuf();
      const std::string raw = buffer.str();
      // The blanked text is the one later searches read; the raw text serves just for the includes
      // and is then dropped.
      SourceFile file{relative, Blank(raw), {}};
      // Read from the raw text, because Blank empties the quoted path of an include.
      static const std::regex include(R"re(#\s*include\s*"([^"]+)")re");
      for (std::sregex_iterator it(raw.begin(), raw.end(), include), end; it != end; ++it) file.includes.insert((*it)[1]);
      m_files.push_back(std::move(file));
    }
  }
  // The directory iterator gives files in no fixed order. Sorting by path makes the order of
  // results, and the choice between equal candidates, the same on each run.
  std::sort(m_files.begin(), m_files.end(), [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
  // The index holds pointers into m_files, so it is filled after the last push_back and after the
  // sort; either would leave the pointers on moved or other elements.
  for (const SourceFile& file : m_files) {
    m_byPath[file.path] = &file;
    ReadDefinitions(file);
    ReadLayout(file);
    ReadMacros(file);
  }
}

// Indexes who owns which text: m_bases maps a class to its direct bases, m_bodies holds the braces
// of class bodies, and m_sections the member functions defined outside them. OwnerAt answers from
// the last two, and the window and dialog questions from the first.
void SourceTree::ReadLayout(const SourceFile& file) {
  // The optional word before the name allows for an export macro: "class API CPlotDlg : public
  // CDialog {" gives CPlotDlg and the list "public CDialog". A forward declaration has no brace
  // and does not match.
  static const std::regex head(R"(\b(?:class|struct)\s+(?:\w+\s+)?(\w+)\s*(?:final\s*)?(?::\s*([^;{()]+))?\{)");
  // A base counts when it is written with its access word; "struct A : B" adds no entry.
  static const std::regex base(R"((?:public|protected|private)\s+(?:virtual\s+)?([\w:]+))");
  static const std::regex definition(R"(^(?:[^\s#][^;]*?[\s*&])?(\w+)::(~?\w+)\s*\()");
  static const std::regex bodyEnd(R"(^(?:class|struct|namespace|END_MESSAGE_MAP|BEGIN_MESSAGE_MAP)\b)");
  const std::string& text = file.text;
  for (std::sregex_iterator it(text.begin(), text.end(), head), end; it != end; ++it) {
    const std::string name = (*it)[1];
    const std::string list = (*it)[2];
    for (std::sregex_iterator b(list.begin(), list.end(), base), e; b != e; ++b) {
      // Names are indexed without their namespace: "ui::CPanel" becomes "CPanel". Classes of the
      // same name in different namespaces therefore share one entry, with the bases of both.
      std::string baseName = (*b)[1];
      const std::size_t colons = baseName.rfind("::");
      if (colons != std::string::npos) baseName = baseName.substr(colons + 2);
      m_bases[name].insert(baseName);
    }
    // The pattern ends with the opening brace, so the last character of the match is its position.
    const std::size_t open = static_cast<std::size_t>(it->position() + it->length() - 1);
    // The function name stays empty for code in a class body. Called takes an empty name as code
    // that runs, so inline members are not judged by their own names.
    m_bodies[file.path].push_back({open, MatchingBrace(text, open), {name, ""}});
  }
  std::istringstream lines(text);
  std::string line;
  // The offset of the current line. The added 1 in the loop stands for the line break that getline
  // takes away.
  std::size_t at = 0;
  std::vector<Span>& sections = m_sections[file.path];
  // A member function defined out of class runs to the brace that closes
  // its body: free code after it is no member's.
  int depth = 0;
  bool opened = false;
  for (; std::getline(lines, line); at += line.size() + 1) {
    std::smatch m;
    // A definition names its class with "::": the many lines without one
    // are not searched.
    const bool starts = line.find("::") != std::string::npos && std::regex_search(line, m, definition) &&
                        line.rfind("BEGIN_MESSAGE_MAP", 0) != 0;
    // An end of npos marks the section that is still being read. At most the last one is open,
    // because a new one is pushed after the old one has been closed at the line where it starts.
    const bool open = !sections.empty() && sections.back().to == std::string::npos;
    if ((starts || std::regex_search(line, bodyEnd)) && open) sections.back().to = at;
    if (starts) {
      sections.push_back({at, std::string::npos, {m[1], m[2]}});
      depth = 0;
      opened = false;
    }
    // A head on a line of its own has seen no brace yet, so the section stays open. For "void
    // CFoo::OnOK()", "{", "}" the depth goes 0, 1, 0, and the section ends after the third line.
    if (!sections.empty() && sections.back().to == std::string::npos) {
      for (char c : line) {
        // Remembering that a brace was opened tells the end of a body from a head whose body has
        // not begun: the depth is 0 in both cases.
        if (c == '{') ++depth, opened = true;
        if (c == '}') --depth;
      }
      // "X::~X() = default;" has no body.
      if ((opened && depth <= 0) || (!opened && line.find(';') != std::string::npos))
        sections.back().to = at + line.size() + 1;
    }
  }
  if (!sections.empty() && sections.back().to == std::string::npos) sections.back().to = text.size();
}

// Class bodies are asked before out-of-class sections. The result is an empty Owner for free code,
// which callers test by its className.
Owner SourceTree::OwnerAt(const std::string& file, std::size_t offset) const {
  Owner owner;
  std::size_t narrowest = std::string::npos;
  auto bodies = m_bodies.find(file);
  if (bodies != m_bodies.end())
    for (const Span& s : bodies->second)
      if (s.from <= offset && offset <= s.to && s.to - s.from < narrowest) {
        // The narrowest body wins, so code in a nested class belongs to that class and not to the
        // one around it.
        narrowest = s.to - s.from;
        owner = s.owner;
      }
  if (!owner.className.empty()) return owner;
  // A section excludes its end, which is where the next one may begin; a class body includes both
  // of its braces.
  auto sections = m_sections.find(file);
  if (sections != m_sections.end())
    for (const Span& s : sections->second)
      if (s.from <= offset && offset < s.to) return s.owner;
  return owner;
}

// Follows the bases upwards until CWnd is found, and keeps the answer for each name asked. A base
// that the tree does not define ends its branch with false.
bool SourceTree::IsWindowClass(const std::string& name) const {
  if (auto known = m_windowClasses.find(name); known != m_windowClasses.end()) return known->second;
  std::set<std::string> seen;
  std::function<bool(const std::string&)> window = [&](const std::string& n) {
    if (n == "CWnd") return true;
    // A name is visited once. Because namespaces are dropped, "class CPanel : public base::CPanel"
    // makes CPanel its own base, and without this the search would not end.
    if (!seen.insert(n).second) return false;
    auto b = m_bases.find(n);
    if (b == m_bases.end()) return false;
    for (const std::string& parent : b->second)
      if (window(parent)) return true;
    return false;
  };
  return m_windowClasses[name] = window(name);
}

// Decides by text alone whether anything names the function outside its own heads and
// declarations. A function of the same name in another class counts too, so the answer leans
// towards true.
bool SourceTree::Called(const std::string& className, const std::string& function) const {
  // No name can be searched for code in a class body, and constructors and destructors run with
  // the object, without a call by name of their own.
  if (function.empty() || function == className || function[0] == '~') return true;
  // Named anywhere but in its own heads: a call, a message map's entry, a
  // pointer to it. A declaration that overrides or is virtual is called by
  // its base.
  const std::regex named("\\b" + function + "\\b");
  const std::regex declaration("^\\s*(?:static\\s+|inline\\s+|explicit\\s+)*[\\w:<>*&, ]+[\\s*&]" + function +
                               "\\s*\\([^;{]*\\)\\s*(?:const\\s*)?;");
  const std::regex head("^(?:[^\\s#][^;]*?[\\s*&])?\\w+::" + function + "\\s*\\(");
  for (const SourceFile& file : m_files) {
    // A plain find is much cheaper than a regular expression per line, and it rules out the files
    // that do not hold the name.
    if (file.text.find(function) == std::string::npos) continue;
    std::istringstream lines(file.text);
    std::string line;
    while (std::getline(lines, line)) {
      if (!std::regex_search(line, named)) continue;
      // Must come before the check for declarations, which would otherwise pass over "void
      // OnDraw() override;" as a mere declaration.
      if (line.find("virtual") != std::string::npos || line.find("override") != std::string::npos) return true;
      if (std::regex_search(line, head) || std::regex_search(line, declaration)) continue;
      return true;
    }
  }
  return false;
}

// Cuts the range into words by hand and asks IsWindowClass about each, which is mostly a lookup in
// its cache. MadeWindows calls it for each statement of the tree, before any of its patterns runs.
bool SourceTree::NamesWindowClass(const std::string& text, std::size_t from, std::size_t to) const {
  const auto word = [&](std::size_t at) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    return std::isalnum(c) != 0 || c == '_';
  };
  for (std::size_t i = from; i < to;) {
    if (!word(i)) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < to && word(end)) ++end;
    // A word that starts with a digit is a number such as 0x10 and is stepped over as a whole.
    if (std::isdigit(static_cast<unsigned char>(text[i])) == 0 && IsWindowClass(text.substr(i, end - i))) return true;
    i = end;
  }
  return false;
}

// Works in two steps: first it collects the places that make a window, with the code that owns
// them, then it repeats over those places until no new window turns up. The set is computed once
// and kept.
const std::set<std::string>& SourceTree::MadeWindows() const {
  if (m_madeRead) return m_made;
  m_madeRead = true;
  struct Site {
    std::string made;
    Owner owner;
    bool called;
  };
  std::vector<Site> sites;
  // The forms are an object by new, by make_shared or make_unique, by RUNTIME_CLASS, a declared
  // variable such as "CPlotDlg dialog(this)", and a base named in an initialiser list. They also
  // match ordinary code, which the check for a window class drops.
  static const std::regex forms[] = {
      std::regex(R"(\bnew\s+(?:[\w]*::)*(\w+))"),
      std::regex(R"(\bmake_(?:shared|unique)\s*<\s*(?:\w*::)*(\w+)\s*>)"),
      std::regex(R"(\bRUNTIME_CLASS\s*\(\s*(\w+)\s*\))"),
      std::regex(R"((?:^|[^\w:<,])\s*(?:\w*::)*(\w+)\s+\w+\s*(?:;|\(|\{|=\s*\w+\s*\())"),
      // A subclass's constructor makes its base.
      std::regex(R"((?::|,)\s*(?:\w*::)*(\w+)\s*\()"),
  };
  // Called reads the tree for each question, so its answer is kept for each pair of class and
  // function.
  std::map<std::pair<std::string, std::string>, bool> called;
  for (const SourceFile& file : m_files) {
    const std::string& text = file.text;
    // What a form makes is a whole word of one statement (no form spans a
    // semicolon or a brace, which only end one): the forms are searched for
    // only in the statements that name a window class, so that the few
    // that do are not sought through the whole tree's text.
    for (std::size_t from = 0; from < text.size();) {
      const std::size_t stop = text.find_first_of(";{}", from);
      // The terminator is part of the statement, because the form for a variable needs it:
      // "CPlotDlg dialog;" matches by its semicolon.
      const std::size_t to = stop == std::string::npos ? text.size() : stop + 1;
      if (!NamesWindowClass(text, from, to)) {
        from = to;
        continue;
      }
      // Past the start of the text, the flag tells the expression that a character precedes the
      // range, so that a word boundary at its start is judged by that character.
      const auto flags = from == 0 ? std::regex_constants::match_default : std::regex_constants::match_prev_avail;
      for (const std::regex& r : forms)
        for (std::sregex_iterator it(text.begin() + static_cast<std::ptrdiff_t>(from),
                                     text.begin() + static_cast<std::ptrdiff_t>(to), r, flags),
             end;
             it != end; ++it) {
          const std::string made = (*it)[1];
          if (!IsWindowClass(made)) continue;
          // The match position counts from the start of the statement; adding from turns it into
          // an offset in the file, which is what OwnerAt needs.
          Site site{made, OwnerAt(file.path, from + static_cast<std::size_t>(it->position(1))), true};
          // A window's member functions run when the window does: the
          // toolkit calls its handlers and overrides. Other code runs when
          // something names it.
          if (!IsWindowClass(site.owner.className)) {
            const auto key = std::make_pair(site.owner.className, site.owner.function);
            auto c = called.find(key);
            if (c == called.end()) c = called.emplace(key, Called(key.first, key.second)).first;
            site.called = c->second;
          }
          sites.push_back(site);
        }
      from = to;
    }
  }
  // A window's code runs when the window or one of its subclasses is made.
  std::map<std::string, std::set<std::string>> subclasses;
  // m_bases leads from a class to its bases; the question here runs the other way, so the map is
  // turned round once.
  for (const auto& b : m_bases)
    for (const std::string& parent : b.second) subclasses[parent].insert(b.first);
  // Code that no window owns passes here, as its call was judged when the site was collected. A
  // window's code passes once the window or some descendant of it is in m_made.
  const auto runs = [&](const std::string& name) {
    if (name.empty() || !IsWindowClass(name)) return true;
    std::set<std::string> seen;
    std::function<bool(const std::string&)> any = [&](const std::string& n) {
      if (!seen.insert(n).second) return false;
      if (m_made.count(n)) return true;
      for (const std::string& sub : subclasses[n])
        if (any(sub)) return true;
      return false;
    };
    return any(name);
  };
  // Each window found can make the code of others run. If free code makes CFrame and CFrame makes
  // CPlotDlg, but the second site is listed first, round one adds CFrame, round two CPlotDlg, and
  // round three adds nothing and ends the loop. The set just grows and the sites are finite, so it
  // does end.
  for (bool grew = true; grew;) {
    grew = false;
    // A window made by its own code alone proves nothing: a static CPlotDlg::Show that declares a
    // CPlotDlg needs another maker, or a caller elsewhere that makes one.
    for (const Site& site : sites)
      if (!m_made.count(site.made) && site.called && site.owner.className != site.made && runs(site.owner.className))
        grew = m_made.insert(site.made).second || grew;
  }
  return m_made;
}

// Records named integers from three sources: constants, defines and enumerators. One name may get
// several entries, each with its file and offset; choosing between them is left to Resolve.
void SourceTree::ReadDefinitions(const SourceFile& file) {
  // The value must be a literal that ends the declaration or is followed by a comma. A constant
  // set from another name, such as "const UINT kB = kA;", is not recorded.
  static const std::regex constant(
      R"((?:constexpr|const)\s+(?:static\s+)?(?:unsigned\s+int|unsigned\s+long|unsigned|UINT|int|WORD|DWORD|long|short|std::uint32_t|uint32_t|UINT_PTR)\s+(\w+)\s*=\s*\(?\s*(0x[0-9A-Fa-f]+|\d+)[uUlL]*\s*\)?\s*[;,])");
  // The number must be the last thing on the line. Comments are blanks by now, so one behind the
  // value does not hinder the match.
  static const std::regex define(R"(#\s*define\s+(\w+)\s+\(?(0x[0-9A-Fa-f]+|\d+)[uUlL]*\)?\s*$)");
  static const std::regex member(R"((\w+)\s*(?:=\s*(0x[0-9A-Fa-f]+|\d+|\w+)[uUlL]*)?\s*$)");
  std::istringstream lines(file.text);
  std::string line;
  std::size_t offset = 0;
  // More names of the same declaration: "a = 1, b = 2;", also on the
  // lines that follow one ending in a comma.
  static const std::regex more(R"(^\s*(\w+)\s*=\s*(0x[0-9A-Fa-f]+|\d+)[uUlL]*\s*[;,])");
  bool continues = false;
  // Reads the further names of a declaration and tells whether it goes on in the next line. After
  // "const UINT kA = 1," the rest " kB = 2," records kB as 2, leaves nothing and returns true; a
  // rest that ends with a semicolon returns false.
  const auto readMore = [&](std::string rest, std::size_t at) {
    std::smatch next;
    unsigned v = 0;
    while (std::regex_search(rest, next, more)) {
      if (ParseNumber(next[2], v)) m_definitions[next[1]].push_back({file.path, v, at});
      // The match ends with its separator, so its last character is a comma or the semicolon that
      // ends the declaration.
      if (next[0].str().back() != ',') return false;
      rest = next.suffix();
    }
    return Trim(rest).empty();
  };
  while (std::getline(lines, line)) {
    // Comes before the search for new constants, as this line may belong to a declaration begun
    // above it.
    if (continues) continues = readMore(line, offset);
    if (line.find('=') != std::string::npos)
      for (std::sregex_iterator it(line.begin(), line.end(), constant), end; it != end; ++it) {
        unsigned v = 0;
        if (ParseNumber((*it)[2], v)) m_definitions[(*it)[1]].push_back({file.path, v, offset});
        if ((*it)[0].str().back() == ',')
          continues = readMore(line.substr(static_cast<std::size_t>(it->position() + it->length())), offset);
      }
    std::smatch m;
    if (line.find("define") != std::string::npos && std::regex_search(line, m, define)) {
      unsigned v = 0;
      if (ParseNumber(m[2], v)) m_definitions[m[1]].push_back({file.path, v, offset});
    }
    // Constants and defines are recorded with the offset of their line's start, not of the name
    // itself.
    offset += line.size() + 1;
  }
  // Enumerators, with the values that follow an initialised one.
  const std::string& text = file.text;
  static const std::regex enumHead(R"(\benum\b(?:\s+class)?(?:\s+\w+)?\s*(?::\s*[\w:]+)?\s*\{)");
  for (std::sregex_iterator it(text.begin(), text.end(), enumHead), end; it != end; ++it) {
    const std::size_t open = static_cast<std::size_t>(it->position() + it->length() - 1);
    const std::size_t close = MatchingBrace(text, open);
    std::stringstream body(text.substr(open + 1, close - open - 1));
    std::string item;
    // Wider than the recorded values, so counting on after the largest unsigned value does not
    // overflow.
    long long next = 0;
    // False while the running value is not known. "A = 5, B, C = kBase, D, E = 9" records A as 5,
    // B as 6, nothing for C and D, whose values hang on a name, and E as 9.
    bool known = true;
    while (std::getline(body, item, ',')) {
      std::smatch m;
      item = Trim(item);
      // An item that is empty or set by an expression such as "A | B" breaks the count until an
      // enumerator with a number restores it.
      if (item.empty() || !std::regex_match(item, m, member)) {
        known = false;
        continue;
      }
      unsigned v = 0;
      if (m[2].matched) {
        if (ParseNumber(m[2], v)) {
          next = v;
          known = true;
        } else {
          known = false;
        }
      }
      // Enumerators share the offset of the enum's brace. For a qualified name Resolve measures
      // from a head to this offset, so the enum's own head is the closest one before it.
      if (known) m_definitions[m[1]].push_back({file.path, static_cast<unsigned>(next), open});
      ++next;
    }
  }
}

// Tries, in order, a cast, a sum, a literal and a name; for a name it goes from the closest
// definition to the most distant. Value is written just on success. False means that the token is
// no constant or that its definitions disagree.
bool SourceTree::Resolve(const std::string& token, const std::string& file, unsigned& value) const {
  std::string t = Trim(token);
  static const std::regex cast(R"(^(?:\(\s*\w+\s*\)|static_cast<\s*\w+\s*>)\s*\(?\s*(.*?)\s*\)?$)");
  std::smatch m;
  // Takes the cast off first, so that "(UINT)(kBase + 1)" is seen as the sum inside it.
  if (std::regex_match(t, m, cast)) t = Trim(m[1]);
  // Split at the first plus; the right half may be a sum again. With kBase at 100, "kBase + 1 + 2"
  // becomes 100 and 3 and gives 103. Both halves must resolve.
  const std::size_t plus = t.find('+');
  if (plus != std::string::npos) {
    unsigned a = 0, b = 0;
    if (Resolve(t.substr(0, plus), file, a) && Resolve(t.substr(plus + 1), file, b)) {
      value = a + b;
      return true;
    }
    return false;
  }
  if (ParseNumber(t, value)) return true;
  // Just the innermost qualifier is kept: "app::PlotDlg::kId" gives the scope PlotDlg and the name
  // kId.
  const std::size_t colons = t.rfind("::");
  std::string scope;
  if (colons != std::string::npos) {
    scope = t.substr(0, colons);
    const std::size_t outer = scope.rfind("::");
    if (outer != std::string::npos) scope = scope.substr(outer + 2);
    t = t.substr(colons + 2);
  }
  auto it = m_definitions.find(t);
  if (it == m_definitions.end()) return false;
  const std::vector<Definition>& defs = it->second;
  // A qualified name: the definition that follows the class's (or
  // namespace's) head most closely in a file that has one.
  if (!scope.empty()) {
    const std::regex head("\\b(?:class|struct|namespace|enum)\\s+(?:class\\s+)?" + scope + "\\b[^;]*?\\{");
    const Definition* best = nullptr;
    std::size_t bestDistance = std::string::npos;
    for (const auto& d : defs) {
      auto f = m_byPath.find(d.file);
      if (f == m_byPath.end()) continue;
      const std::string& text = f->second->text;
      for (std::sregex_iterator h(text.begin(), text.end(), head), end; h != end; ++h) {
        const std::size_t at = static_cast<std::size_t>(h->position());
        // A head behind the definition cannot contain it and is skipped. With heads at 100 and 400
        // and a definition at 450, the distance is 50, and the smallest over the candidates wins.
        if (at <= d.offset && d.offset - at < bestDistance) {
          bestDistance = d.offset - at;
          best = &d;
        }
      }
    }
    if (best != nullptr) return value = best->value, true;
  }
  // Without a scope, or with one that no file declares, nearness decides: the same file first,
  // then its companion by stem.
  for (const auto& d : defs)
    if (d.file == file) return value = d.value, true;
  for (const auto& d : defs)
    if (Stem(d.file) == Stem(file)) return value = d.value, true;
  // Several definitions that agree on the value leave nothing to choose, wherever they are.
  bool all = true;
  for (const auto& d : defs) all = all && d.value == defs.front().value;
  if (all) return value = defs.front().value, true;
  // The last try is the directory of the asking file. Values are gathered in a set, so equal ones
  // count once; two different ones leave the token unresolved rather than picking either.
  std::set<unsigned> near;
  for (const auto& d : defs)
    if (Directory(d.file) == Directory(file)) near.insert(d.value);
  if (near.size() == 1) return value = *near.begin(), true;
  return false;
}

// For ids that ought to be constants: a failure is written to m_unresolved with its file instead
// of being lost.
bool SourceTree::ResolveOrNote(const std::string& token, const std::string& file, unsigned& value) const {
  if (Resolve(token, file, value)) return true;
  m_unresolved.push_back(Trim(token) + " in " + file);
  return false;
}

namespace {

// These words can stand before a parenthesis as a function's name does, so "if (ready) {" would
// otherwise be read as the head of a function called if.
bool IsKeyword(const std::string& name) {
  static const std::set<std::string> keywords = {"if",     "for",   "while",  "switch", "catch",
                                                 "return", "sizeof", "decltype", "alignof", "defined"};
  return keywords.count(name) != 0;
}

// The position of the parenthesis that closes the one at open.
std::size_t MatchingParen(const std::string& text, std::size_t open) {
  // Stays within one statement: a semicolon or a brace before the closing parenthesis gives npos.
  // Callers must test for that, unlike with MatchingBrace, which returns the size.
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')' && --depth == 0) return i;
    if (text[i] == ';' || text[i] == '{' || text[i] == '}') return std::string::npos;
  }
  return std::string::npos;
}

// The arguments of a call or the parameters of a head, split at the commas
// outside parentheses, braces and angle brackets.
std::vector<std::string> SplitArguments(const std::string& list) {
  // A comma counts at depth 0: "a, f(b, c), {1, 2}" gives three parts.
  std::vector<std::string> parts;
  int depth = 0;
  std::string current;
  for (char c : list) {
    if (c == '(' || c == '{' || c == '[') ++depth;
    if (c == ')' || c == '}' || c == ']') --depth;
    if (c == ',' && depth == 0) {
      parts.push_back(Trim(current));
      current.clear();
    } else {
      current += c;
    }
  }
  // An empty list gives no parts, while "a," gives "a" and an empty one. The number of parts is
  // thus the number of arguments, which Trace compares with a head's parameters.
  if (!Trim(current).empty() || !parts.empty()) parts.push_back(Trim(current));
  return parts;
}

// "UINT templateId = kId" -> name "templateId", default "kId".
struct Parameter {
  // The fallback is empty when the parameter has no default.
  std::string type, name, fallback;
};
// Needs a type and a name, so a plain argument such as "kId" fails. CallsOf relies on this to tell
// a declaration "Load(UINT id)" from a call "Load(kId)".
bool ParseParameter(const std::string& text, Parameter& p) {
  static const std::regex form(
      R"(^((?:const\s+)?(?:unsigned\s+|signed\s+)?[\w:]+(?:\s*<[^=]*>)?(?:\s*[*&]+\s*|\s+)(?:const\s+)?)(\w+)\s*(?:\[\s*\])?\s*(?:=\s*([\s\S]+))?$)");
  std::smatch m;
  if (!std::regex_match(text, m, form)) return false;
  const std::string first = Trim(m[1]);
  // "new CPlotDlg" has the shape of a type and a name but is an expression.
  if (first == "new" || first == "return" || first == "delete" || first == "sizeof") return false;
  p.type = first;
  p.name = m[2];
  p.fallback = m[3].matched ? Trim(m[3]) : std::string();
  return true;
}

// The types that can carry an id. The whole type must match, so a pointer, a reference or a class
// is none of them.
bool IntegralType(const std::string& type) {
  static const std::regex integral(
      R"(^(?:const\s+)?(?:unsigned(?:\s+int|\s+long)?|int|long|short|UINT|WORD|DWORD|UINT_PTR|std::uint32_t|uint32_t|std::size_t|size_t)$)");
  return std::regex_match(Trim(type), integral);
}

// Lines count from 1. Blank keeps the line breaks, so the number is also right for the file on
// disk.
std::string LineOf(const std::string& text, std::size_t offset) {
  return std::to_string(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min(offset, text.size())), '\n') + 1);
}

}  // namespace

// Names the function whose body holds the offset. Empty means that the place is outside any
// function, or that the function is a window's member, which is judged by its window instead.
std::string SourceTree::FreeFunctionAt(const std::string& file, std::size_t offset) const {
  std::size_t from = 0, to = 0;
  if (!FunctionBody(file, offset, from, to)) return std::string();
  const std::string& text = m_byPath.at(file)->text;
  // The head is the text between the end of the previous statement or block and the body's brace.
  // A brace at offset 0 has nothing before it, and from - 1 would wrap.
  std::size_t start = from == 0 ? std::string::npos : text.find_last_of(";{}", from - 1);
  start = start == std::string::npos ? 0 : start + 1;
  const std::string head = text.substr(start, from - start);
  // Anchored at the end of the head, so the name is the one whose parameter list stands right
  // before the body. One level of parentheses inside the list is allowed.
  static const std::regex name(R"(([A-Za-z_]\w*)\s*\([^()]*(?:\([^()]*\)[^()]*)*\)\s*(?:const\s*)?(?:noexcept\s*)?(?:->\s*[\w:<>*& ]+)?\s*$)");
  std::smatch m;
  if (!std::regex_search(head, m, name) || IsKeyword(m[1])) return std::string();
  // A member function defined out of class belongs to its class.
  const std::size_t at = static_cast<std::size_t>(m.position(1));
  // Asks whether the name is qualified. A member of a class that is no window keeps its bare name
  // and is followed like a free function.
  if (at >= 2 && head.compare(at - 2, 2, "::") == 0 && head.find("namespace") == std::string::npos) {
    static const std::regex qualified(R"((\w+)::\w+\s*\($)");
    const std::string before = head.substr(0, at + m[1].length()) + "(";
    std::smatch q;
    if (std::regex_search(before, q, qualified) && IsWindowClass(q[1])) return std::string();
  }
  return m[1];
}

// Goes from caller to caller until it meets main, a window's code that runs, or a use outside any
// function. Finding one such path is enough; the answer is kept by the function's bare name.
bool SourceTree::FreeFunctionRuns(const std::string& function, int depth) const {
  if (function == "main") return true;
  auto known = m_freeRuns.find(function);
  if (known != m_freeRuns.end()) return known->second;
  // A chain this long is given up as not running. The answer is not stored here, so a later
  // question that reaches the function by a shorter way is judged anew.
  if (depth > 6) return false;
  m_freeRuns[function] = false;  // against cycles: a function that only calls itself runs not
  const std::regex named("\\b" + function + "\\b");
  const std::regex head("^(?:[^\\s#][^;]*?[\\s*&])?(?:\\w+::)*" + function + "\\s*\\([^;]*$");
  // A declaration names a type first: "void F(int);", not the call "  F(x);"
  // nor "return F(x);".
  const std::regex declaration("^\\s*(?!return\\b|else\\b|case\\b|throw\\b)(?:static\\s+|inline\\s+|extern\\s+)*"
                               "[\\w:<>]+[\\w:<>*&, ]*[\\s*&]" + function + "\\s*\\([^;{]*\\)\\s*;");
  bool runs = false;
  for (const SourceFile& file : m_files) {
    if (runs) break;
    if (file.text.find(function) == std::string::npos) continue;
    for (std::sregex_iterator it(file.text.begin(), file.text.end(), named), end; it != end && !runs; ++it) {
      const std::size_t at = static_cast<std::size_t>(it->position());
      // The whole line around the use is cut out, because the patterns for heads and declarations
      // start at a line's beginning.
      const std::size_t lineStart = file.text.rfind('\n', at == 0 ? 0 : at - 1);
      const std::size_t begin = lineStart == std::string::npos || at == 0 ? 0 : lineStart + 1;
      const std::size_t lineEnd = file.text.find('\n', at);
      const std::size_t stop = lineEnd == std::string::npos ? file.text.size() : lineEnd;
      const std::string line = file.text.substr(begin, stop - begin);
      // The function's own head or declaration is no use of it.
      if (std::regex_search(line, head) || std::regex_search(line, declaration)) continue;
      const Owner owner = OwnerAt(file.path, at);
      // Inside a window class the question is whether the window is made. Runs does not come back
      // to this method for such a place, so the two cannot call each other without end.
      if (!owner.className.empty() && IsWindowClass(owner.className)) {
        runs = Runs(file.path, at);
        continue;
      }
      // No caller means a use at file level, such as an initialiser, which runs. A caller that is
      // the function itself adds nothing; another one is asked in turn.
      const std::string caller = FreeFunctionAt(file.path, at);
      runs = caller.empty() || caller == function ? caller.empty() : FreeFunctionRuns(caller, depth + 1);
    }
  }
  m_freeRuns[function] = runs;
  return runs;
}

// The filter for places that Trace and TracedLoads find: free code is judged by its function, a
// window's code by whether the window is made, and the code of other classes is taken to run.
bool SourceTree::Runs(const std::string& file, std::size_t offset) const {
  const Owner owner = OwnerAt(file, offset);
  // Free code runs when its function is called from code that runs (a
  // test's call is none: the tests are not read).
  if (owner.className.empty()) {
    const std::string function = FreeFunctionAt(file, offset);
    return function.empty() || FreeFunctionRuns(function, 0);
  }
  if (!IsWindowClass(owner.className)) return true;
  // Called for its effect: it fills m_made, which the search below reads.
  MadeWindows();
  std::set<std::string> seen;
  std::function<bool(const std::string&)> any = [&](const std::string& n) {
    if (!seen.insert(n).second) return false;
    if (m_made.count(n)) return true;
    // Looks for classes that have n among their bases, since a window's code also runs in an
    // object of a subclass.
    for (const auto& b : m_bases)
      if (b.second.count(n) && any(b.first)) return true;
    return false;
  };
  return any(owner.className);
}

void SourceTree::ReadMacros(const SourceFile& file) {
  // The toolkit's own entry macros (ON_COMMAND and the rest) are read as
  // they stand; the program's macros are expanded where a map names them.
  if (file.path.rfind("platform/", 0) == 0) return;
  // The parameter list must touch the name, as in the language: "#define A(x)" takes a parameter,
  // "#define A (1)" does not. The body includes the lines continued by a backslash.
  static const std::regex define(R"(#\s*define\s+(\w+)(\(([^()]*)\))?[ \t]*((?:[^\n]*\\\n)*[^\n]*))");
  for (std::sregex_iterator it(file.text.begin(), file.text.end(), define), end; it != end; ++it) {
    Macro macro;
    macro.functionLike = (*it)[2].matched;
    for (const std::string& p : SplitArguments((*it)[3])) macro.parameters.push_back(Trim(p));
    // Joins the continued lines, so the patterns for map entries see one line.
    macro.body = std::regex_replace((*it)[4].str(), std::regex(R"(\\\n)"), " ");
    // A macro without parameters is kept when its body could add an entry to a map. One with
    // parameters is kept whatever it holds, as an entry may appear once it is expanded.
    if (macro.body.find("ON_") == std::string::npos && macro.body.find("WM_COMMAND") == std::string::npos &&
        !macro.functionLike)
      continue;
    // A later definition of the same name replaces an earlier one, in the order of the sorted
    // paths.
    m_macros[(*it)[1]] = macro;
  }
}

// Returns the expansions alone, not the text they were found in, so the caller appends them to it.
// The depth limit ends the expansion of macros that name each other or themselves.
std::string SourceTree::ExpandMacros(const std::string& text, int depth) const {
  if (depth > 4 || m_macros.empty()) return std::string();
  static const std::regex word(R"(\b([A-Za-z_]\w*)\b)");
  std::string expanded;
  for (std::sregex_iterator it(text.begin(), text.end(), word), end; it != end; ++it) {
    const std::string name = (*it)[1];
    auto macro = m_macros.find(name);
    if (macro == m_macros.end()) continue;
    std::string body = macro->second.body;
    if (macro->second.functionLike) {
      const std::size_t at = static_cast<std::size_t>(it->position() + it->length());
      // A macro with parameters is expanded just where a parenthesis follows its name; elsewhere
      // the name is ordinary text.
      const std::size_t open = text.find_first_not_of(" \t\n", at);
      if (open == std::string::npos || text[open] != '(') continue;
      int level = 0;
      std::size_t close = open;
      for (; close < text.size(); ++close) {
        if (text[close] == '(') ++level;
        if (text[close] == ')' && --level == 0) break;
      }
      if (close >= text.size()) continue;
      const std::vector<std::string> arguments = SplitArguments(text.substr(open + 1, close - open - 1));
      // Parameters are replaced as whole words. With "#define ROW(id) ON_COMMAND(id, OnRow)", the
      // text "ROW(kA)" gives "ON_COMMAND(kA, OnRow)". Missing arguments leave their parameter's
      // name in the body.
      for (std::size_t i = 0; i < macro->second.parameters.size() && i < arguments.size(); ++i)
        body = std::regex_replace(body, std::regex("\\b" + macro->second.parameters[i] + "\\b"), arguments[i]);
    }
    // The body is searched again for macros, so a table macro made of row macros yields its rows
    // too.
    expanded += body + "\n" + ExpandMacros(body, depth + 1);
  }
  return expanded;
}

// Collects command ids from two places: the entries of message maps, and the overrides of OnCmdMsg
// and OnCommand that look at the id themselves. Each file is read once, and the list is kept for
// later calls.
const std::vector<CommandHandler>& SourceTree::CommandHandlers() const {
  if (m_handlersRead) return m_handlers;
  m_handlersRead = true;
  std::vector<CommandHandler>& handlers = m_handlers;
  static const std::regex begin(R"(BEGIN_MESSAGE_MAP\s*\(\s*([\w:<>]+)\s*,)");
  static const std::regex single(R"(\bON_COMMAND(?:_EX)?\s*\(\s*([^,]+?)\s*,)");
  static const std::regex range(R"(\bON_COMMAND(?:_EX)?_RANGE\s*\(\s*([^,]+?)\s*,\s*([^,]+?)\s*,)");
  // An entry written out: "{WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(last), ...}".
  static const std::regex raw(R"(\{\s*WM_COMMAND\s*,\s*CN_COMMAND\s*,\s*([^,]+?)\s*,\s*([^,]+?)\s*,)");
  for (const SourceFile& file : m_files) {
    const std::string& text = file.text;
    for (std::sregex_iterator it(text.begin(), text.end(), begin), end; it != end; ++it) {
      const std::size_t from = static_cast<std::size_t>(it->position());
      const std::size_t to = text.find("END_MESSAGE_MAP", from);
      // The map ends at its end macro, or at the end of the file when there is none.
      std::string map = text.substr(from, to == std::string::npos ? std::string::npos : to - from);
      // Entries a macro of the map's adds, a table of entries included.
      map += "\n" + ExpandMacros(map.substr(static_cast<std::size_t>(it->length())), 0);
      const std::string className = (*it)[1];
      for (std::sregex_iterator h(map.begin(), map.end(), single), e; h != e; ++h) {
        CommandHandler c{className, file.path, 0, 0, (*h)[1], {}};
        // A single command is a range of one: last is set to first before the entry is copied into
        // the list. An id that does not resolve is noted and gives no entry.
        if (ResolveOrNote(c.token, file.path, c.first)) handlers.push_back((c.last = c.first, c));
      }
      for (const std::regex* r : {&range, &raw})
        for (std::sregex_iterator h(map.begin(), map.end(), *r), e; h != e; ++h) {
          CommandHandler c{className, file.path, 0, 0, std::string((*h)[1]) + ".." + std::string((*h)[2]), {}};
          if (ResolveOrNote((*h)[1], file.path, c.first) && ResolveOrNote((*h)[2], file.path, c.last)) {
            // A written-out entry has two ids even for one command; when both are equal, the
            // single name is kept instead of "kA..kA".
            if (r == &raw && c.first == c.last) c.token = (*h)[1];
            handlers.push_back(c);
          }
        }
    }
    // Commands an override of OnCmdMsg or OnCommand takes itself: the
    // labels of a switch over the command and the ids it is compared with.
    static const std::regex override(R"(\b(?:(\w+)::)?(OnCmdMsg|OnCommand)\s*\(([^()]*)\)\s*(?:const\s*)?(?:override\s*)?\{)");
    for (std::sregex_iterator it(text.begin(), text.end(), override), end; it != end; ++it) {
      const std::size_t open = static_cast<std::size_t>(it->position() + it->length() - 1);
      const std::string body = text.substr(open, MatchingBrace(text, open) - open);
      const std::string function = (*it)[2];
      std::string className = (*it)[1];
      // An override defined inside its class has no qualifier, so the class is taken from the body
      // that contains it.
      if (className.empty()) className = OwnerAt(file.path, open).className;
      const std::vector<std::string> parameters = SplitArguments((*it)[3]);
      Parameter first;
      // A parameter without a name cannot be compared with anything in the body, so such an
      // override gives no commands.
      if (parameters.empty() || !ParseParameter(parameters[0], first)) continue;
      // The command: OnCmdMsg's first parameter; for OnCommand the low word
      // of its first, and the names that hold it.
      std::vector<std::string> names;
      // The names are pieces of regular expressions. For "const UINT id = LOWORD(wParam);" in
      // OnCommand, both the LOWORD expression and id are searched for in what follows.
      if (function == "OnCmdMsg") {
        names.push_back(first.name);
      } else {
        names.push_back("LOWORD\\s*\\(\\s*" + first.name + "\\s*\\)");
        const std::regex held("\\b(\\w+)\\s*=\\s*(?:static_cast\\s*<\\s*\\w+\\s*>\\s*\\()?\\s*LOWORD\\s*\\(\\s*" + first.name + "\\s*\\)");
        for (std::sregex_iterator h(body.begin(), body.end(), held), e; h != e; ++h) names.push_back((*h)[1]);
      }
      std::vector<std::string> tokens;
      for (const std::string& name : names) {
        const std::regex over("\\bswitch\\s*\\(\\s*" + name + "\\s*\\)\\s*\\{");
        for (std::sregex_iterator h(body.begin(), body.end(), over), e; h != e; ++h) {
          const std::size_t brace = static_cast<std::size_t>(h->position() + h->length() - 1);
          // Limited to the braces of the switch, so that the labels of another switch in the same
          // function are not taken for commands.
          const std::string cases = body.substr(brace, MatchingBrace(body, brace) - brace);
          static const std::regex label(R"(\bcase\s+([\w:]+)\s*:)");
          for (std::sregex_iterator l(cases.begin(), cases.end(), label), e2; l != e2; ++l) tokens.push_back((*l)[1]);
        }
        // Either order is read: "id == kA" fills the first group, "kA == id" the second.
        const std::regex compared("(?:\\b" + name + "\\s*==\\s*([\\w:]+)|\\b([\\w:]+)\\s*==\\s*" + name + "\\b)");
        for (std::sregex_iterator h(body.begin(), body.end(), compared), e; h != e; ++h)
          tokens.push_back((*h)[1].matched ? (*h)[1].str() : (*h)[2].str());
      }
      // An id that is both a label and compared gives one entry for this override. An id of 0 is
      // left out.
      std::set<unsigned> seen;
      for (const std::string& token : tokens) {
        CommandHandler c{className, file.path, 0, 0, token, function};
        if (ResolveOrNote(token, file.path, c.first) && c.first != 0 && seen.insert(c.first).second)
          handlers.push_back((c.last = c.first, c));
      }
    }
  }
  return handlers;
}

// Gathers the text of each class, picks those that descend from a dialog root, and reads from it
// the templates, the controls and the menu items they name. With all set, a dialog for which no
// template was found or reported is listed too.
std::vector<DialogClass> SourceTree::DialogClasses(bool all) const {
  // Class -> bases, and the text of each class: its body and the bodies of
  // its member functions defined outside it, with the file each was in.
  std::map<std::string, std::set<std::string>> bases;
  // A piece of a class's text: file, text, and where it starts in the file.
  struct Piece {
    std::string first, second;
    // Needed to turn a position in the piece back into an offset in the file, which TypeOf and
    // Trace ask for.
    std::size_t start = 0;
  };
  std::map<std::string, std::vector<Piece>> texts;
  struct Body {
    std::string file;
    std::size_t open, close;
  };
  std::map<std::string, std::vector<Body>> bodies;
  // Requires a base list, unlike the pattern in ReadLayout: a class without bases cannot be a
  // dialog.
  static const std::regex head(R"(\b(?:class|struct)\s+(?:\w+\s+)?(\w+)\s*(?:final\s*)?:\s*([^;{()]+)\{)");
  static const std::regex base(R"((?:public|protected|private)\s+(?:virtual\s+)?([\w:]+))");
  // "Class::Class(" and "Class::~Class(" at the start of a line as well as
  // "Type Class::Member(".
  static const std::regex definition(R"(^(?:[^\s#][^;]*?[\s*&])?(\w+)::~?\w+\s*\()");
  for (const SourceFile& file : m_files) {
    const std::string& text = file.text;
    for (std::sregex_iterator it(text.begin(), text.end(), head), end; it != end; ++it) {
      const std::string name = (*it)[1];
      const std::string list = (*it)[2];
      for (std::sregex_iterator b(list.begin(), list.end(), base), e; b != e; ++b) {
        std::string baseName = (*b)[1];
        const std::size_t colons = baseName.rfind("::");
        if (colons != std::string::npos) baseName = baseName.substr(colons + 2);
        bases[name].insert(baseName);
      }
      const std::size_t open = static_cast<std::size_t>(it->position() + it->length() - 1);
      const std::size_t close = MatchingBrace(text, open);
      texts[name].push_back({file.path, text.substr(open, close - open + 1), open});
      bodies[name].push_back({file.path, open, close});
    }
    // Out-of-class member definitions run from their first line to the
    // next definition at the start of a line.
    std::istringstream lines(text);
    std::string line, current, section;
    std::size_t lineStart = 0, sectionStart = 0;
    static const std::regex kBodyEnd(R"(^(?:class|struct|namespace|END_MESSAGE_MAP)\b)");
    // Stores the section under the class it was read for and starts the next one at the current
    // line. It must run before current changes and before the line is added, or the line would
    // land in the wrong class.
    auto flush = [&]() {
      if (!current.empty()) texts[current].push_back({file.path, section, sectionStart});
      section.clear();
      sectionStart = lineStart;
    };
    for (; std::getline(lines, line); lineStart += line.size() + 1) {
      std::smatch m;
      if (line.find("::") != std::string::npos && std::regex_search(line, m, definition) &&
          line.rfind("BEGIN_MESSAGE_MAP", 0) != 0) {
        flush();
        current = m[1];
      } else if (std::regex_search(line, kBodyEnd)) {
        // A class's own body is read from its head; what follows a message
        // map belongs to no member until the next definition.
        flush();
        current.clear();
      } else if (line.rfind("BEGIN_MESSAGE_MAP", 0) == 0) {
        flush();
        // A message map belongs to the class its macro names, so its control entries count as that
        // class's reads.
        std::smatch c;
        static const std::regex mapClass(R"(BEGIN_MESSAGE_MAP\s*\(\s*(\w+))");
        current = std::regex_search(line, c, mapClass) ? std::string(c[1]) : std::string();
      }
      // Restores the line break that getline took, which keeps positions in the section in step
      // with the file.
      section += line + "\n";
    }
    flush();
  }
  std::map<std::string, bool> isDialog;
  // True for a root or for a class with a base that is one. The depth limit guards against names
  // that are each other's base, and the answers are kept in isDialog.
  std::function<bool(const std::string&, int)> dialog = [&](const std::string& name, int depth) -> bool {
    for (const char* root : kDialogRoots)
      if (name == root) return true;
    if (depth > 20) return false;
    auto it = isDialog.find(name);
    if (it != isDialog.end()) return it->second;
    bool result = false;
    auto b = bases.find(name);
    if (b != bases.end())
      for (const std::string& parent : b->second) result = result || dialog(parent, depth + 1);
    isDialog[name] = result;
    return result;
  };

  static const std::regex templateMember(R"(\b(?:IDD\w*|constexpr\s+\w+\s+kTemplate\w*)\s*=\s*([\w:]+))");
  // Each group of these patterns is a control id; CheckRadioButton has two, the first and the last
  // button of a group.
  static const std::regex reads[] = {
      // The dialog's own controls: not those of another window it asks.
      std::regex(R"((?:^|[^\w.>:])GetDlgItem\s*\(\s*([\w:]+)\s*\))"),
      std::regex(R"(\bDDX_\w+\s*\(\s*\w+\s*,\s*([\w:]+)\s*,)"),
      std::regex(R"(\b(?:GetDlgItemText|SetDlgItemText|GetDlgItemInt|SetDlgItemInt|IsDlgButtonChecked|CheckDlgButton|SendDlgItemMessage)\w*\s*\(\s*([\w:]+)\s*[,)])"),
      std::regex(R"(\bCheckRadioButton\s*\(\s*([\w:]+)\s*,\s*([\w:]+)\s*,)"),
      std::regex(R"(\bON_(?:BN|EN|CBN|LBN)_\w+\s*\(\s*([\w:]+)\s*,)"),
      std::regex(R"(\bON_CONTROL\s*\(\s*\w+\s*,\s*([\w:]+)\s*,)"),
      std::regex(R"(\bON_NOTIFY(?:_EX)?\s*\(\s*[\w:]+\s*,\s*([\w:]+)\s*,)"),
  };
  // A name the class itself defines (its IDD, its control ids) is the
  // class's own, whichever class of the file defined the same name first.
  const auto resolveIn = [&](const std::string& className, const std::string& token, const std::string& file,
                             unsigned& value) {
    // A name without a qualifier is looked up inside the class's own braces first. If two dialogs
    // of one file each define kTemplate, as 300 and 310, each gets its own; a plain Resolve would
    // give both the first.
    const std::string bare = Trim(token);
    auto defs = m_definitions.find(bare);
    if (bare.find("::") == std::string::npos && defs != m_definitions.end())
      for (const Body& body : bodies[className])
        for (const Definition& d : defs->second)
          if (d.file == body.file && d.offset > body.open && d.offset < body.close) return value = d.value, true;
    return Resolve(token, file, value);
  };
  std::vector<DialogClass> result;
  for (const auto& entry : texts) {
    const std::string& name = entry.first;
    if (!dialog(name, 0)) continue;
    DialogClass d;
    d.name = name;
    // The direct bases that are dialogs. The template id is usually an argument to one of their
    // constructors, so their names form the patterns below.
    std::set<std::string> dialogBases;
    for (const std::string& b : bases[name])
      if (dialog(b, 0)) dialogBases.insert(b);
    for (const Piece& piece : entry.second) {
      const std::string& file = piece.first;
      const std::string& text = piece.second;
      for (std::sregex_iterator it(text.begin(), text.end(), templateMember), end; it != end; ++it) {
        unsigned v = 0;
        if (resolveIn(name, (*it)[1], file, v)) d.templates.insert(v);
      }
      // The template id handed to a dialog base by a constructor or named to
      // Create, also after the call that registers it:
      // "CDialog((RegisterTemplate(), kTemplateId), parent)".
      for (const std::string& b : dialogBases) {
        const std::regex call("\\b" + b +
                              "\\s*(?:::\\s*Create\\s*)?\\(\\s*(?:\\(\\s*[\\w:]+\\s*\\([^()]*\\)\\s*,\\s*([\\w:]+)\\s*\\)|"
                              "([\\w:]+))\\s*[,)]");
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
          unsigned v = 0;
          // The first group is the id behind a registering call, the second a plain first
          // argument; one of them has matched.
          const bool wrapped = (*it)[1].matched;
          const std::string token = wrapped ? (*it)[1].str() : (*it)[2].str();
          // A parameter or a member passes on an id the class does not name:
          // its values are read where the constructor is called, or where
          // the member is set ("X::X(UINT templateId, CWnd* parent) :
          // CDialog(templateId, parent)", called as "X dialog(kId, this)").
          // A sheet's first argument is its caption, not a template.
          static const std::regex variable(R"(^[a-z]\w*$|^m_\w+$)");
          // A constant such as kPlotDialog also begins with a small letter, so it is taken out of
          // the variables here and resolved directly.
          static const std::regex constant(R"(^k[A-Z]\w*$)");
          if (std::regex_match(token, variable) && !std::regex_match(token, constant)) {
            // The toolkit's dialog classes take their templates from the
            // program's classes, which are read themselves.
            if (Related(b, "CPropertySheet") || file.rfind("platform/", 0) == 0) continue;
            // The offset of the token itself, not of the match, so that Trace starts inside the
            // initialiser where the parameter is visible.
            const std::size_t at = piece.start + static_cast<std::size_t>(it->position((*it)[1].matched ? 1 : 2));
            // A template named by text ("LPCTSTR templateName") is not one
            // of the numbered templates.
            const std::string type = TypeOf(token, file, at);
            // An unknown type is still traced; just a type that is known and cannot hold an id
            // ends here.
            if (!type.empty() && !IntegralType(type)) continue;
            Values values;
            Trace(token, file, at, values);
            for (unsigned id : values.ids)
              if (id != 0) d.templates.insert(id);
            // Sorts the messages by the ending that Trace writes for a parameter without a caller.
            // The wording there and here must stay the same.
            for (const std::string& u : values.unread)
              (u.ends_with("that no call gives") ? d.uncalledTemplates : d.unreadTemplates).push_back(u);
            continue;
          }
          if (resolveIn(name, token, file, v) && v != 0) d.templates.insert(v);
        }
        // One of two templates by mode: "CDialog(options ? kWithOptions : kPlain, parent)".
        const std::regex choice("\\b" + b + "\\s*\\(\\s*[^;?]*?\\?\\s*([\\w:]+)\\s*:\\s*([\\w:]+)\\s*[,)]");
        for (std::sregex_iterator it(text.begin(), text.end(), choice), end; it != end; ++it)
          for (int g = 1; g <= 2; ++g) {
            unsigned v = 0;
            if (resolveIn(name, (*it)[g], file, v) && v != 0) d.templates.insert(v);
          }
      }
      for (const std::regex& r : reads)
        for (std::sregex_iterator it(text.begin(), text.end(), r), end; it != end; ++it)
          for (std::size_t g = 1; g < it->size(); ++g) {
            // The values 0, 0xFFFF and -1 are not recorded as controls.
            unsigned v = 0;
            if ((*it)[g].matched && resolveIn(name, (*it)[g], file, v) && v != 0 && v != 0xFFFF &&
                v != static_cast<unsigned>(-1))
              d.controls.emplace(v, file + ": " + it->str());
          }
    }
    // Controls the class makes itself with the dialog as their parent are
    // not looked for in its template.
    static const std::regex made(R"(\bCreate\w*\s*\([^;]*?\bthis\s*,\s*([\w:]+)\s*\))");
    // Runs after the reads above, because it takes ids out of what they have put in.
    for (const auto& piece : entry.second)
      for (std::sregex_iterator it(piece.second.begin(), piece.second.end(), made), end; it != end; ++it) {
        unsigned v = 0;
        if (resolveIn(name, (*it)[1], piece.first, v)) d.controls.erase(v);
      }
    // Menus built in code: "AppendMenu(MF_STRING, kId, ...)", or an item per
    // case of a switch over the ids: "case kId: menu.AppendMenu(MF_STRING, id, ...)".
    static const std::regex appended[] = {
        std::regex(R"(\bAppendMenu\s*\(\s*MF_STRING[^,;]*,\s*([\w:]+)\s*,)"),
        std::regex(R"(\bcase\s+([\w:]+)\s*:\s*\w+\s*(?:\.|->)\s*AppendMenu\s*\(\s*MF_STRING)"),
    };
    for (const auto& piece : entry.second)
      for (const std::regex& r : appended)
        for (std::sregex_iterator it(piece.second.begin(), piece.second.end(), r), end; it != end; ++it) {
          unsigned v = 0;
          if (resolveIn(name, (*it)[1], piece.first, v)) d.menuItems.insert(v);
        }
    // The same message can come from several calls in the class's text. Sorting first is needed,
    // since unique drops just neighbours.
    std::sort(d.uncalledTemplates.begin(), d.uncalledTemplates.end());
    d.uncalledTemplates.erase(std::unique(d.uncalledTemplates.begin(), d.uncalledTemplates.end()),
                              d.uncalledTemplates.end());
    std::sort(d.unreadTemplates.begin(), d.unreadTemplates.end());
    d.unreadTemplates.erase(std::unique(d.unreadTemplates.begin(), d.unreadTemplates.end()), d.unreadTemplates.end());
    if (all || !d.templates.empty() || !d.unreadTemplates.empty() || !d.uncalledTemplates.empty()) result.push_back(d);
  }
  return result;
}


// Finds the function around an offset that has the named parameter, and describes the head. False
// means that the name is no parameter there. The required count is added to what head holds, so a
// fresh FunctionHead must be passed.
bool SourceTree::EnclosingFunction(const std::string& file, std::size_t offset, const std::string& parameter,
                                   FunctionHead& head) const {
  auto f = m_byPath.find(file);
  if (f == m_byPath.end()) return false;
  const std::string& text = f->second->text;
  std::size_t pos = std::min(offset, text.size());
  // The head of an out-of-class constructor sits before its initialisers,
  // so a token in them is not inside a block yet: look at the text from
  // the last statement's end as a head first.
  for (int guard = 0; guard < 64; ++guard) {
    // Goes backwards to the brace of the block that holds pos. A closing brace raises the depth,
    // so blocks that ended before pos are stepped over.
    int depth = 0;
    std::size_t i = pos;
    bool found = false;
    while (i > 0) {
      --i;
      if (text[i] == '}') ++depth;
      if (text[i] == '{') {
        if (depth == 0) {
          found = true;
          break;
        }
        --depth;
      }
    }
    // The text before the block (or before the token, for initialisers).
    const std::size_t stop = guard == 0 ? pos : i;
    if (guard > 0 && !found) return false;
    std::size_t from = stop == 0 ? std::string::npos : text.find_last_of(";{}", stop - 1);
    from = from == std::string::npos ? 0 : from + 1;
    const std::string headText = text.substr(from, stop - from);
    static const std::regex name(R"(([A-Za-z_][\w:~]*)\s*\()");
    // What may stand between the parameter list and the body, including a colon with initialisers.
    // This tells a head from a call whose parentheses also close before the body.
    static const std::regex tail(
        R"(^\s*(?:const\s*)?(?:noexcept\s*)?(?:override\s*)?(?:final\s*)?(?:->\s*[\w:<>*& ]+)?(?::[\s\S]*)?$)");
    bool function = false;
    // Read from the left, so in "X::X(UINT id) : CDialog(id, nullptr)" the constructor is found
    // before its base's initialiser.
    for (std::sregex_iterator it(headText.begin(), headText.end(), name), end; it != end; ++it) {
      const std::size_t open = from + static_cast<std::size_t>(it->position() + it->length() - 1);
      const std::size_t close = MatchingParen(text, open);
      if (close == std::string::npos || close >= stop) continue;
      if (!std::regex_match(text.substr(close + 1, stop - close - 1), tail)) continue;
      std::string fullName = (*it)[1];
      std::string bare = fullName.substr(fullName.rfind(':') == std::string::npos ? 0 : fullName.rfind(':') + 1);
      // An if or a for is a block within a function: the search goes on outwards from it.
      if (IsKeyword(bare)) break;
      function = true;
      const std::vector<std::string> params = SplitArguments(text.substr(open + 1, close - open - 1));
      for (std::size_t k = 0; k < params.size(); ++k) {
        Parameter p;
        if (ParseParameter(params[k], p) && p.name == parameter) {
          // The class comes from the qualifier, or from the class body around an inline function;
          // it is empty for a free function.
          head.name = bare;
          head.className = fullName.find("::") != std::string::npos
                               ? fullName.substr(0, fullName.find("::"))
                               : OwnerAt(file, open).className;
          if (head.className.rfind(':') != std::string::npos)
            head.className = head.className.substr(head.className.rfind(':') + 1);
          head.index = k;
          head.count = params.size();
          head.type = p.type;
          head.fallback = p.fallback;
          // The position of the opening parenthesis identifies the head: Trace uses it to follow
          // each parameter once.
          head.offset = open;
          // Counts the parameters without a default, which is the least number of arguments a call
          // can have.
          for (const std::string& q : params) head.required += Trim(q).find('=') == std::string::npos;
          return true;
        }
      }
      break;
    }
    // The function is found but has no such parameter, so the name is a local or a member. A
    // lambda's head has no name before its parenthesis and does not stop the search, so the
    // function around it is still reached.
    if (function) return false;
    if (guard > 0) {
      if (std::regex_search(headText, std::regex(R"(\b(?:class|struct|namespace|enum|union)\b)"))) return false;
      pos = i;
    }
  }
  return false;
}

// Goes outwards block by block and keeps the last one before a class, a namespace or an
// initialiser list. That is the function's whole body, even when the offset lies in a nested loop.
// From and to are set just when such a block exists.
bool SourceTree::FunctionBody(const std::string& file, std::size_t offset, std::size_t& from, std::size_t& to) const {
  auto f = m_byPath.find(file);
  if (f == m_byPath.end()) return false;
  const std::string& text = f->second->text;
  std::size_t pos = std::min(offset, text.size());
  bool found = false;
  while (pos > 0) {
    int depth = 0;
    std::size_t i = pos;
    bool open = false;
    while (i > 0) {
      --i;
      if (text[i] == '}') ++depth;
      if (text[i] == '{') {
        if (depth == 0) {
          open = true;
          break;
        }
        --depth;
      }
    }
    if (!open) break;
    std::size_t start = i == 0 ? std::string::npos : text.find_last_of(";{}", i - 1);
    start = start == std::string::npos ? 0 : start + 1;
    // The "=" at the end stands for a braced initialiser, such as a table at file level, which is
    // no function body.
    static const std::regex scope(R"(\b(?:class|struct|namespace|enum|union)\b|=\s*$)");
    if (std::regex_search(text.substr(start, i - start), scope)) break;
    from = i;
    to = MatchingBrace(text, i);
    found = true;
    pos = i;
  }
  return found;
}

// The class itself comes first, then its bases, nearest first. Trace relies on this order, so that
// a class's own constant goes before a base's of the same name. A name is added once, which also
// ends cycles.
std::vector<std::string> SourceTree::Ancestry(const std::string& className) const {
  std::vector<std::string> line{className};
  for (std::size_t i = 0; i < line.size() && i < 32; ++i) {
    auto b = m_bases.find(line[i]);
    if (b != m_bases.end())
      for (const std::string& parent : b->second)
        if (std::find(line.begin(), line.end(), parent) == line.end()) line.push_back(parent);
  }
  return line;
}

// True when one class is the other or descends from it, in either direction: a call through a base
// pointer may reach a subclass, and a subclass may call its base. Two subclasses of one base are
// not related.
bool SourceTree::Related(const std::string& a, const std::string& b) const {
  if (a.empty() || b.empty()) return false;
  const std::vector<std::string> up = Ancestry(a), down = Ancestry(b);
  return std::find(up.begin(), up.end(), b) != up.end() || std::find(down.begin(), down.end(), a) != down.end();
}

// Tells whether a call found by name can mean the function described by head. Where the text does
// not show the type, the answer is true, so a doubtful call is followed rather than lost.
bool SourceTree::Reaches(const CallSite& call, const FunctionHead& head) const {
  if (head.className.empty()) return true;
  const std::string& text = m_byPath.at(call.file)->text;
  // A function of a namespace is found by its name.
  bool isClass = false;
  for (const auto& b : m_bodies)
    for (const Span& span : b.second) isClass = isClass || span.owner.className == head.className;
  if (!isClass) return true;
  // The class must be known where it is called: the call is in one of its
  // files, or a file that includes one of them, directly or through one
  // header.
  std::set<std::string> own;
  for (const SourceFile& f : m_files) {
    auto bodies = m_bodies.find(f.path);
    if (bodies != m_bodies.end())
      for (const Span& b : bodies->second)
        if (b.owner.className == head.className) own.insert(Stem(f.path));
  }
  // Include paths are compared with paths relative to root, so an include has to be written that
  // way to count.
  const auto sees = [&](const SourceFile& f) {
    for (const std::string& inc : f.includes)
      if (own.count(Stem(inc))) return true;
    return own.count(Stem(f.path)) != 0;
  };
  const SourceFile& caller = *m_byPath.at(call.file);
  bool visible = sees(caller);
  // One header in between is allowed: a caller that includes "Dialogs.h", which includes the
  // class's header, still sees the class.
  for (const std::string& inc : caller.includes) {
    if (visible) break;
    auto f = m_byPath.find(inc);
    visible = f != m_byPath.end() && sees(*f->second);
  }
  if (!visible) return false;
  // A constructor is called by the class's name, so seeing the class is enough.
  if (head.name == head.className) return true;
  // A member function: called on an object of its class, or by the class's
  // own code.
  std::size_t i = call.open;
  while (i > 0 && std::isspace(static_cast<unsigned char>(text[i - 1]))) --i;
  while (i > 0 && (std::isalnum(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == '_')) --i;
  // From the parenthesis the loops go back over the function's name; j then stands behind a dot,
  // an arrow, a double colon or something else.
  std::size_t j = i;
  while (j > 0 && std::isspace(static_cast<unsigned char>(text[j - 1]))) --j;
  const bool dot = j > 0 && text[j - 1] == '.';
  const bool arrow = j > 1 && text[j - 1] == '>' && text[j - 2] == '-';
  if (!dot && !arrow) {
    // A qualified call is accepted without a look at the qualifier.
    if (j > 1 && text[j - 1] == ':' && text[j - 2] == ':') return true;
    // A bare call belongs to the class whose code contains it, so that class must be related to
    // the function's.
    return Related(OwnerAt(call.file, call.open).className, head.className);
  }
  std::size_t r = j - (dot ? 1 : 2);
  while (r > 0 && std::isspace(static_cast<unsigned char>(text[r - 1]))) --r;
  std::size_t from = r;
  while (from > 0 && (std::isalnum(static_cast<unsigned char>(text[from - 1])) || text[from - 1] == '_')) --from;
  const std::string receiver = text.substr(from, r - from);
  if (receiver.empty()) return true;  // an expression: its type is not read
  if (receiver == "this") return Related(OwnerAt(call.file, call.open).className, head.className);
  std::string type = TypeOf(receiver, call.file, from);
  static const std::regex bare(R"((?:const\s+)?(?:[\w]+::)*(\w+)(?:\s*<[^>]*>)?\s*[*&]*\s*$)");
  std::smatch m;
  if (type.empty() || type.rfind("auto", 0) == 0) return true;
  // Reduces the type to its last name: "const ui::CMenu*" becomes "CMenu", the form that m_bases
  // uses.
  if (std::regex_search(type, m, bare)) type = m[1];
  return Related(type, head.className);
}

// Asks the parameters of the function around the place first, then the declarations before it in
// the file. An empty result means that the type is not known.
std::string SourceTree::TypeOf(const std::string& name, const std::string& file, std::size_t offset) const {
  FunctionHead head;
  if (EnclosingFunction(file, offset, name, head)) return head.type;
  auto f = m_byPath.find(file);
  if (f == m_byPath.end()) return std::string();
  // The nearest declaration before it: "CMenu* popup = ...", "CPoint at;".
  const std::regex declared("((?:const\\s+)?[A-Za-z_][\\w:<>]*\\s*[*&]*)\\s*\\b" + name + "\\s*(?:=|;|\\(|\\{|:)");
  const std::string before = f->second->text.substr(0, std::min(offset, f->second->text.size()));
  std::string type;
  for (std::sregex_iterator it(before.begin(), before.end(), declared), end; it != end; ++it) {
    const std::string t = Trim((*it)[1]);
    // "return id;" has the shape of a declaration and is passed over. Each later match replaces
    // the earlier one, so the declaration closest to the offset remains.
    if (t != "return" && t != "case" && t != "else") type = t;
  }
  return type;
}

// Finds each place that names the function or class before an opening parenthesis or brace, by
// name alone. Heads and declarations are among them; the caller sorts them out by the declaration
// flag and by Reaches. The list is kept by name, as the search covers the whole tree.
std::vector<SourceTree::CallSite> SourceTree::CallsOf(const std::string& function) const {
  if (auto known = m_calls.find(function); known != m_calls.end()) return known->second;
  std::vector<CallSite> calls;
  const std::string bare = function;
  // The first group is the parenthesis of "F(" or "make_unique<F>(", the second the bracket behind
  // a variable, as in "F dialog(" or "F dialog{". Its position becomes the call's open.
  const std::regex call("(?:\\bmake_(?:shared|unique)\\s*<\\s*(?:[\\w:]*::)?" + bare + "\\s*>|(?:[^\\w~]|^)" + bare +
                        ")\\s*(\\()|(?:[^\\w:~]|^)" + bare + "\\s+\\w+\\s*([({])");
  const std::regex member("\\b" + bare + "\\s+(m_\\w+)\\s*;");
  for (const SourceFile& file : m_files) {
    const std::string& text = file.text;
    if (text.find(bare) == std::string::npos) continue;
    std::vector<std::size_t> opens;
    for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it)
      opens.push_back(static_cast<std::size_t>(it->position((*it)[1].matched ? 1 : 2)));
    // A member object made by its owner's initialisers: "X m_page;" and
    // "m_page(kId, this)".
    for (std::sregex_iterator it(text.begin(), text.end(), member), end; it != end; ++it) {
      const std::regex init("\\b" + (*it)[1].str() + "\\s*([({])");
      for (const SourceFile& other : m_files) {
        // A member is set up in its own class's files, so just those with the same stem are
        // searched for its initialiser.
        if (Stem(other.path) != Stem(file.path)) continue;
        for (std::sregex_iterator i(other.text.begin(), other.text.end(), init), e; i != e; ++i)
          calls.push_back({other.path, static_cast<std::size_t>(i->position(1)), {}, false});
      }
    }
    for (std::size_t open : opens) calls.push_back({file.path, open, {}, false});
  }
  for (CallSite& c : calls) {
    const std::string& text = m_byPath.at(c.file)->text;
    // Parentheses and braces are counted together, but the one that ends the list must be of the
    // kind that began it.
    const char closer = text[c.open] == '(' ? ')' : '}';
    int depth = 0;
    std::size_t close = std::string::npos;
    for (std::size_t i = c.open; i < text.size(); ++i) {
      if (text[i] == '(' || text[i] == '{') ++depth;
      if ((text[i] == ')' || text[i] == '}') && --depth == 0) {
        if (text[i] == closer) close = i;
        break;
      }
    }
    // A call that does not close keeps an empty argument list.
    if (close == std::string::npos) continue;
    c.arguments = SplitArguments(text.substr(c.open + 1, close - c.open - 1));
    Parameter p;
    // One argument with a type and a name is enough to take the place for a declaration or a head.
    for (const std::string& a : c.arguments) c.declaration = c.declaration || ParseParameter(a, p);
  }
  m_calls.emplace(function, calls);
  return calls;
}

// Collects in values.ids the numbers an expression can have, and in values.unread the reasons
// where it finds none. It peels the expression one layer at a time, and each layer is a call with
// a higher depth. For "X::X(UINT id) : CDialog(id)" with "X dialog(kId);" and kId at 300, it goes
// from id to the caller's kId and adds 300.
void SourceTree::Trace(const std::string& expression, const std::string& file, std::size_t offset, Values& values,
                       int depth) const {
  std::string e = Trim(expression);
  auto f = m_byPath.find(file);
  const std::string where = file + ":" + (f == m_byPath.end() ? std::string("?") : LineOf(f->second->text, offset));
  // "static_cast<UINT>(-1)" and "-1" stand for none.
  static const std::regex none(R"(^(?:static_cast\s*<\s*\w+\s*>\s*\(\s*-1\s*\)|\(\s*\w+\s*\)\s*-1|-1|~0u?)$)");
  if (std::regex_match(e, none)) return;
  unsigned v = 0;
  // Comes before the depth check, so a constant at the end of a long chain is still read.
  if (Resolve(e, file, v)) {
    // The value with all bits set is -1 as unsigned and means no id here either.
    if (v != 0xFFFFFFFFu) values.ids.insert(v);
    return;
  }
  // Ends chains that lead back to themselves, such as two members assigned from each other, and
  // leaves a message instead of dropping the value.
  if (depth > 8) {
    values.unread.push_back(e + " at " + where + " (too deep)");
    return;
  }
  // A template or resource named by text, or none.
  if (e.empty() || e[0] == '"' || e == "nullptr" || e == "NULL") return;
  // An argument of a call that cannot be an id belongs to another overload.
  if (depth > 0 && (e == "this" || e[0] == '&' || e == "true" || e == "false")) return;
  static const std::regex wrapped(R"(^(?:MAKEINTRESOURCE\w*|static_cast\s*<\s*\w+\s*>|UINT|unsigned)\s*\(\s*([\s\S]+?)\s*\)$)");
  std::smatch w;
  if (std::regex_match(e, w, wrapped)) {
    Trace(w[1], file, offset, values, depth + 1);
    return;
  }
  // The id after the call that registers it: "(RegisterTemplates(), kId)".
  static const std::regex after(R"(^\(\s*[\w:]+\s*\([^()]*\)\s*,\s*([\s\S]+?)\s*\)$)");
  if (std::regex_match(e, w, after)) {
    Trace(w[1], file, offset, values, depth + 1);
    return;
  }
  // One of two: "a ? b : c".
  static const std::regex choice(R"(^[^?]+\?\s*([\w:]+)\s*:\s*([\w:()<>\-]+)$)");
  std::smatch m;
  if (std::regex_match(e, m, choice)) {
    Trace(m[1], file, offset, values, depth + 1);
    Trace(m[2], file, offset, values, depth + 1);
    return;
  }
  // What a function returns: "m_identifier->GetMenuID()", read in the
  // bodies of every function of that name without parameters.
  static const std::regex result(R"(^(?:[\w.]+(?:->|\.)|\w+::)*([A-Za-z_]\w*)\s*\(\s*\)$)");
  if (std::regex_match(e, m, result)) {
    // The object before the arrow is not examined: functions of that name without parameters are
    // read in each class, so a virtual function gives the values of its overrides.
    const std::string function = m[1];
    const std::regex body("\\b" + function + "\\s*\\(\\s*\\)\\s*(?:const\\s*)?(?:override\\s*)?(?:final\\s*)?\\{");
    static const std::regex returned(R"(\breturn\s+([^;]+);)");
    bool given = false;
    for (const SourceFile& other : m_files) {
      if (other.text.find(function) == std::string::npos) continue;
      for (std::sregex_iterator it(other.text.begin(), other.text.end(), body), end; it != end; ++it) {
        const std::size_t open = static_cast<std::size_t>(it->position() + it->length() - 1);
        const std::string text = other.text.substr(open, MatchingBrace(other.text, open) - open);
        for (std::sregex_iterator r(text.begin(), text.end(), returned), e2; r != e2; ++r) {
          // Traced at the place of the return in its own file, so that a local or member there is
          // looked up where it lives.
          Trace((*r)[1], other.path, open + static_cast<std::size_t>(r->position(1)), values, depth + 1);
          given = true;
        }
      }
    }
    if (!given) values.unread.push_back(e + " at " + where + ": no body of " + function + " returns a value");
    return;
  }
  // A field of a member: "m_data.uID", read at its assignments in the
  // member's files.
  static const std::regex field(R"(^(?:this\s*->\s*)?(m_\w+)\s*(?:\.|->)\s*(\w+)$)");
  if (std::regex_match(e, m, field) && f != m_byPath.end()) {
    // The lookahead keeps a comparison with "==" from being read as an assignment.
    const std::regex set("\\b" + m[1].str() + "\\s*(?:\\.|->)\\s*" + m[2].str() + "\\s*=(?!=)\\s*([^;{}]+?)\\s*;");
    bool given = false;
    for (const SourceFile& other : m_files) {
      if (Stem(other.path) != Stem(file)) continue;
      for (std::sregex_iterator it(other.text.begin(), other.text.end(), set), end; it != end; ++it) {
        Trace((*it)[1], other.path, static_cast<std::size_t>(it->position(1)), values, depth + 1);
        given = true;
      }
    }
    if (!given) values.unread.push_back(e + " at " + where + ", set nowhere in its files");
    return;
  }
  static const std::regex identifier(R"(^(?:this\s*->\s*)?([A-Za-z_]\w*)$)");
  if (!std::regex_match(e, m, identifier) || f == m_byPath.end()) {
    values.unread.push_back(e + " at " + where);
    return;
  }
  const std::string name = m[1];
  // Read under the labels of a switch over it: "switch (id) { case kA:
  // case kB: Load(id); }" gives kA and kB.
  {
    // The text since the last semicolon or brace holds the labels that stand directly before this
    // statement. Both those labels and a switch over the name earlier in the file are needed.
    std::size_t from = offset == 0 ? std::string::npos : f->second->text.find_last_of(";{}", offset - 1);
    from = from == std::string::npos ? 0 : from + 1;
    const std::string statement = f->second->text.substr(from, offset - from);
    static const std::regex label(R"(\bcase\s+([\w:]+)\s*:)");
    const std::regex over("\\bswitch\\s*\\(\\s*" + name + "\\s*\\)");
    const std::string before = f->second->text.substr(0, from);
    if (std::regex_search(statement, label) && std::regex_search(before, over)) {
      for (std::sregex_iterator it(statement.begin(), statement.end(), label), end; it != end; ++it)
        Trace((*it)[1], file, from, values, depth + 1);
      return;
    }
  }
  // A constant of the class whose code names it.
  {
    // Looks through the class and then its bases for a constant defined within their braces, and
    // stops at the first.
    const std::string owner = OwnerAt(file, offset).className;
    auto defs = m_definitions.find(name);
    if (!owner.empty() && defs != m_definitions.end())
      for (const std::string& cls : Ancestry(owner))
        for (const Definition& d : defs->second) {
          auto bodies = m_bodies.find(d.file);
          if (bodies == m_bodies.end()) continue;
          for (const Span& b : bodies->second)
            if (b.owner.className == cls && b.from < d.offset && d.offset < b.to) {
              values.ids.insert(d.value);
              return;
            }
        }
  }
  // A parameter gets its values from the callers, from the default in its own head, and from
  // defaults in declarations elsewhere.
  FunctionHead head;
  if (EnclosingFunction(file, offset, name, head)) {
    const std::string in = head.name + " (" + file + ":" + LineOf(f->second->text, head.offset) + ")";
    if (!IntegralType(head.type)) {
      // Given to a parameter that holds no id, the call was to another
      // overload.
      if (depth == 0) values.unread.push_back(name + ", a parameter of " + in + " of type " + head.type);
      return;
    }
    bool given = false;
    if (!head.fallback.empty()) {
      Trace(head.fallback, file, head.offset, values, depth + 1);
      given = true;
    }
    // A function that passes its parameter on to its own name (a base's
    // override, a recursion) is read once.
    if (!values.followed.insert(file + ":" + std::to_string(head.offset) + ":" + name).second) return;
    const std::vector<CallSite> calls = CallsOf(head.name);
    // A declaration may give the later parameters defaults.
    for (const CallSite& c : calls)
      if (c.declaration && c.arguments.size() == head.count) {
        std::size_t required = 0;
        for (const std::string& a : c.arguments) required += a.find('=') == std::string::npos;
        head.required = std::min(head.required, required);
      }
    for (const CallSite& c : calls) {
      // A call in a window the program never makes gives nothing.
      if (!Reaches(c, head) || !Runs(c.file, c.open)) continue;
      if (c.declaration) {
        // A declaration elsewhere may give the parameter its default.
        Parameter p;
        // The number of parameters must agree, or the declaration is that of another overload.
        if (head.index < c.arguments.size() && c.arguments.size() == head.count &&
            ParseParameter(c.arguments[head.index], p) && !p.fallback.empty()) {
          Trace(p.fallback, c.file, c.open, values, depth + 1);
          given = true;
        }
        continue;
      }
      // A call with too few or too many arguments means another overload.
      if (c.arguments.size() < head.required || c.arguments.size() > head.count) continue;
      // A call that leaves this argument out gives no value here; it takes the default, which is
      // read on its own.
      if (head.index < c.arguments.size()) {
        Trace(c.arguments[head.index], c.file, c.open, values, depth + 1);
        given = true;
      }
    }
    // DialogClasses tells this case by the end of the message, so its last words are part of what
    // it depends on.
    if (!given) values.unread.push_back(name + ", a parameter of " + in + " that no call gives");
    return;
  }
  // A member: its initialisers and assignments in its file and the file's
  // companion; a local: those in the function around it.
  std::size_t from = 0, to = std::string::npos;
  if (name.rfind("m_", 0) != 0) {
    if (!FunctionBody(file, offset, from, to)) {
      values.unread.push_back(name + " at " + where + ": a name the scan cannot place");
      return;
    }
  }
  // Reads "name = value;" and "name{value}"; the pattern after it reads "name(value)" in an
  // initialiser list.
  const std::regex set("\\b" + name + "\\s*(?:=(?!=)\\s*([^;{}]+?)\\s*;|\\{\\s*([^{};]+?)\\s*\\}\\s*[;,)])");
  const std::regex init("(?:[:,]\\s*)" + name + "\\s*\\(\\s*([^();]+?)\\s*\\)\\s*[,{]");
  bool given = false;
  for (const SourceFile& other : m_files) {
    if (to == std::string::npos ? Stem(other.path) != Stem(file) : other.path != file) continue;
    for (const std::regex* r : {&set, &init})
      for (std::sregex_iterator it(other.text.begin(), other.text.end(), *r), end; it != end; ++it) {
        const std::size_t at = static_cast<std::size_t>(it->position());
        // For a local, an assignment to the same name in another function of the file does not
        // count.
        if (to != std::string::npos && (at < from || at > to)) continue;
        const std::string value = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
        Trace(value, other.path, at, values, depth + 1);
        given = true;
      }
  }
  if (!given) values.unread.push_back(name + " at " + where + ", set nowhere in its files");
}

// Reads ids from the files that register dialog templates. The forms are broad and match many
// calls and table rows; what Resolve cannot turn into a number falls away.
std::set<unsigned> SourceTree::RegisteredTemplateIds() const {
  // Three of the forms expect a quote after the id. They work on blanked text because Blank leaves
  // the quotes in place.
  static const std::regex forms[] = {
      std::regex(R"(\.id\s*=\s*([\w:]+)\s*;)"),
      std::regex(R"(\b\w*(?:Template|Register)\w*\s*\(\s*([\w:]+)\s*[,)])"),
      std::regex(R"(\{\s*([\w:]+)\s*,\s*")"),
      std::regex(R"(\(\s*([\w:]+)\s*,\s*")"),
      std::regex(R"((?:^|\n)\s*([\w:]+)\s*,\s*")"),
  };
  std::set<unsigned> ids;
  for (const SourceFile& file : m_files) {
    if (file.text.find("DialogTemplates::Register") == std::string::npos) continue;
    for (const std::regex& r : forms)
      for (std::sregex_iterator it(file.text.begin(), file.text.end(), r), end; it != end; ++it) {
        const std::string token = (*it)[1];
        unsigned v = 0;
        if (token.find("WidgetKind") == std::string::npos && Resolve(token, file.path, v)) ids.insert(v);
      }
  }
  return ids;
}

// Collects the ids in resource tables such as "{RT_MENU, kPlotMenu, ...}". The kind is "menu" or
// "toolbar"; any other value means accelerators. The set is kept for each kind.
std::set<unsigned> SourceTree::RegisteredResourceIds(const std::string& kind) const {
  if (auto known = m_registered.find(kind); known != m_registered.end()) return known->second;
  const std::string type = kind == "menu" ? "MENU" : kind == "toolbar" ? "TOOLBAR" : "ACCELERATOR";
  const std::regex entry("\\{\\s*RT_" + type + "\\s*,\\s*([\\w:]+)\\s*,");
  const std::regex macro(R"(\bOZ_MENU\s*\(\s*([\w:]+)\s*,)");
  std::set<unsigned> ids;
  for (const SourceFile& file : m_files) {
    // Files with "Test" in their path are left out, so a table set up for a test does not count as
    // the program's.
    if (file.path.find("Test") != std::string::npos) continue;
    for (const std::regex* r : {&entry, &macro}) {
      // The macro form registers menus, so it is read for that kind alone.
      if (r == &macro && kind != "menu") continue;
      if (file.text.find(r == &entry ? "RT_" + type : std::string("OZ_MENU")) == std::string::npos) continue;
      for (std::sregex_iterator it(file.text.begin(), file.text.end(), *r), end; it != end; ++it) {
        unsigned v = 0;
        if (Resolve((*it)[1], file.path, v)) ids.insert(v);
      }
    }
  }
  m_registered.emplace(kind, ids);
  return ids;
}

// Traces a load whose id is a variable and keeps the result. For these sites the field where holds
// the expression, not a place, so it is what gets traced and is part of the key.
const Values& SourceTree::LoadValues(const LoadedResource& site) const {
  const std::string key = site.file + ":" + std::to_string(site.offset) + ":" + site.where;
  auto known = m_loadValues.find(key);
  if (known != m_loadValues.end()) return known->second;
  Values& values = m_loadValues[key];
  Trace(site.where, site.file, site.offset, values);
  return values;
}

// Adds what LoadedResources cannot read directly: loads whose id is a variable, with one entry for
// each value that Trace finds. Sites in code that is not found to run are left out.
const std::vector<LoadedResource>& SourceTree::TracedLoads() const {
  if (m_tracedRead) return m_traced;
  m_tracedRead = true;
  // Called for its effect: it fills m_variableLoadSites, which the loop reads. Its own result is
  // not needed here.
  LoadedResources();
  std::vector<LoadedResource>& loads = m_traced;
  for (const LoadedResource& site : m_variableLoadSites) {
    // Sites of the kind "frame" are not traced here.
    if (site.kind == "frame" || !Runs(site.file, site.offset)) continue;
    const Values& values = LoadValues(site);
    const std::string line = LineOf(m_byPath.at(site.file)->text, site.offset);
    // One site can give several ids, and each entry names both the line and the expression. An id
    // of 0 means no resource.
    for (unsigned id : values.ids)
      if (id != 0)
        loads.push_back({site.kind, id, site.file + ":" + line + " (" + site.where + ")", site.file, site.offset});
  }
  return loads;
}

// Returns the loads whose id is a constant, and notes those with a variable for TracedLoads. It
// reads the tree anew on each call and clears both lists of variable loads first, so it must not
// be called while one of them is being walked.
std::vector<LoadedResource> SourceTree::LoadedResources() const {
  m_variableLoads.clear();
  m_variableLoadSites.clear();
  struct Pattern {
    const char* kind;
    std::regex regex;
  };
  // Each pattern has one group, the id, and is matched within a single line; its arguments have to
  // stand on that line.
  static const Pattern patterns[] = {
      {"menu", std::regex(R"(\bLoadMenu\w*\s*\(\s*([\w:]+(?:\s*(?:\.|->)\s*\w+)*)\s*\))")},
      // A choice between two menus: "LoadMenu(ctrl ? kArrangeMenu : kMenu)".
      {"menu", std::regex(R"(\bLoadMenu\w*\s*\([^()?;]*\?\s*([\w:]+)\s*:)")},
      {"menu", std::regex(R"(\bLoadMenu\w*\s*\([^()?;]*\?\s*[\w:]+\s*:\s*([\w:]+)\s*\))")},
      {"menu", std::regex(R"(\bDisplayContextMenu\s*\(\s*[^,()]+\s*,\s*([\w:]+)\s*,)")},
      {"menu", std::regex(R"(GetContextMenus\s*\(\s*\)\s*->\s*Add\s*\(\s*([\w:]+)\s*,)")},
      {"accelerators", std::regex(R"(\bLoadAccelerators\s*\(\s*[^,]+,\s*MAKEINTRESOURCE\s*\(\s*([\w:]+)\s*\))")},
      {"accelerators", std::regex(R"(\bSetAccelerators\s*\(\s*([\w:]+)\s*\))")},
      {"toolbar", std::regex(R"(\bLoadToolBar\s*\(\s*([\w:]+)\s*\))")},
      // The program's own loaders, which take the id from their callers.
      {"menu", std::regex(R"(\bAddMenuPopup\s*\(\s*[^,;()]+,\s*[^,;()]+,\s*[^,;()]+,\s*([\w:]+)\s*,)")},
      {"menu", std::regex(R"(\bPopupFromMenu\s*\(\s*[^,;()]+,\s*([\w:]+)\s*[,)])")},
      {"menu", std::regex(R"(\bMenuButton\s*\(\s*[^,;()]+,\s*[^,;()]+,\s*([\w:]+)\s*\))")},
      {"menu", std::regex(R"(\bMakePage\s*\(\s*[^,;()]+,\s*[^,;()]+,\s*"[^"]*"\s*,\s*([\w:]+)\s*\))")},
      {"menu", std::regex(R"(\bShowContextMenuBars\s*\(\s*([\w:]+)\s*,)")},
      {"menu", std::regex(R"(\bShowContextMenuBars\s*\(\s*[\w:]+\s*,\s*([\w:]+)\s*,)")},
      {"menu", std::regex(R"(\bShowContextMiniToolBar\s*\(\s*([\w:]+)\s*,)")},
      // The frame's context menus: "menus->Add(kPlotContextMenu, ...)".
      {"menu", std::regex(R"(\b\w*[mM]enus\s*->\s*Add\s*\(\s*([\w:]+)\s*,)")},
      {"frame", std::regex(R"(\bLoadFrame\s*\(\s*([\w:]+)\s*[,)])")},
      // A browse button with a menu: "m_browse.Create(&edit, BROWSE_MENU, kMenuId, ...)".
      {"menu", std::regex(R"(\.Create\s*\(\s*[^,;()]+,\s*BROWSE_MENU\s*,\s*([\w:]+)\s*[,)])")},
      // A browse control's menu: "m_find.SetResourceID(static_cast<int>(kMenuId))", the id its
      // button loads when the control is of the menu kind.
      {"menu", std::regex(R"(\.SetResourceID\s*\(\s*(?:static_cast<int>\s*\(\s*)?([\w:]+)\s*\)?\s*\))")},
  };
  std::vector<LoadedResource> loads;
  for (const SourceFile& file : m_files) {
    // The toolkit's loaders themselves take their ids from callers.
    if (file.path.rfind("platform/", 0) == 0) continue;
    std::istringstream lines(file.text);
    std::string line;
    int number = 0;
    std::size_t lineStart = 0, nextLine = 0;
    while (std::getline(lines, line)) {
      ++number;
      // Line start and next line move together, so the offset of a match is the line's start plus
      // its position in the line.
      lineStart = nextLine;
      nextLine += line.size() + 1;
      // Most lines load nothing: the regular expressions only read those
      // that name a loader.
      bool names = false;
      // Each pattern contains one of these words. A new pattern needs its word here too, or its
      // lines are skipped before it is tried.
      for (const char* word : {"Menu", "menus", "Accelerators", "ToolBar", "LoadFrame", "MakePage", "BROWSE_MENU", "SetResourceID"})
        names = names || line.find(word) != std::string::npos;
      if (!names) continue;
      for (const Pattern& p : patterns)
        for (std::sregex_iterator it(line.begin(), line.end(), p.regex), end; it != end; ++it) {
          // Three outcomes: a number other than 0 is a load, 0 is dropped, and a token that does
          // not resolve is noted as a variable.
          unsigned v = 0;
          if (Resolve((*it)[1], file.path, v) && v != 0)
            loads.push_back({p.kind, v, file.path + ":" + std::to_string(number), file.path,
                             lineStart + static_cast<std::size_t>(it->position(1))});
          else if (!Resolve((*it)[1], file.path, v)) {
            // The text is for reading; the entry after it keeps the kind, the expression and the
            // offset that TracedLoads needs to follow it.
            m_variableLoads.push_back(file.path + ":" + std::to_string(number) + " " + p.kind + " " +
                                      Trim((*it)[1]));
            m_variableLoadSites.push_back({p.kind, 0, Trim((*it)[1]), file.path,
                                           lineStart + static_cast<std::size_t>(it->position(1))});
          }
        }
    }
  }
  return loads;
}

}  // namespace sourcescan
