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
  std::string out = in;
  const std::size_t n = in.size();
  std::size_t i = 0;
  auto blank = [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to && k < n; ++k)
      if (out[k] != '\n') out[k] = ' ';
  };
  while (i < n) {
    const char c = in[i];
    if (c == '/' && i + 1 < n && in[i + 1] == '/') {
      const std::size_t end = in.find('\n', i);
      blank(i, end == std::string::npos ? n : end);
      i = end == std::string::npos ? n : end;
    } else if (c == '/' && i + 1 < n && in[i + 1] == '*') {
      const std::size_t end = in.find("*/", i + 2);
      const std::size_t stop = end == std::string::npos ? n : end + 2;
      blank(i, stop);
      i = stop;
    } else if (c == 'R' && i + 1 < n && in[i + 1] == '"' && (i == 0 || !std::isalnum(static_cast<unsigned char>(in[i - 1])))) {
      const std::size_t open = in.find('(', i + 2);
      if (open == std::string::npos) break;
      const std::string close = ")" + in.substr(i + 2, open - i - 2) + "\"";
      const std::size_t end = in.find(close, open);
      const std::size_t stop = end == std::string::npos ? n : end + close.size();
      blank(i + 2, stop - 1);
      i = stop;
    } else if (c == '"' || (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(in[i - 1]))))) {
      std::size_t k = i + 1;
      while (k < n && in[k] != c && in[k] != '\n') k += in[k] == '\\' ? 2 : 1;
      blank(i + 1, k);
      i = k + 1;
    } else {
      ++i;
    }
  }
  return out;
}

std::string Stem(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string Directory(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool ParseNumber(const std::string& text, unsigned& value) {
  if (text.empty()) return false;
  try {
    std::size_t used = 0;
    const unsigned long v = std::stoul(text, &used, 0);
    while (used < text.size() && (text[used] == 'u' || text[used] == 'U' || text[used] == 'l' || text[used] == 'L'))
      ++used;
    if (used != text.size()) return false;
    value = static_cast<unsigned>(v);
    return true;
  } catch (...) {
    return false;
  }
}

std::string Trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  std::size_t b = 0;
  while (b < s.size() && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  return s.substr(b);
}

// The position of the brace that closes the one at open.
std::size_t MatchingBrace(const std::string& text, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    if (text[i] == '{') ++depth;
    if (text[i] == '}' && --depth == 0) return i;
  }
  return text.size();
}

// The dialog bases at the root of the class tree.
const char* const kDialogRoots[] = {"CDialog", "CFormView", "CPropertySheet"};

}  // namespace

SourceTree::SourceTree(const std::string& root, const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    const fs::path base = fs::path(root) / folder;
    if (!fs::exists(base)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(base)) {
      if (!entry.is_regular_file()) continue;
      const std::string ext = entry.path().extension().string();
      if (ext != ".h" && ext != ".cpp") continue;
      const std::string relative = fs::relative(entry.path(), root).generic_string();
      if (relative.find("/tests/") != std::string::npos || relative.find("/ui-wx/") != std::string::npos ||
          relative.find("/headless/") != std::string::npos)
        continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream buffer;
      buffer << in.rdbuf();
      m_files.push_back({relative, Blank(buffer.str())});
    }
  }
  std::sort(m_files.begin(), m_files.end(), [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
  for (const SourceFile& file : m_files) {
    m_byPath[file.path] = &file;
    ReadDefinitions(file);
  }
}

void SourceTree::ReadDefinitions(const SourceFile& file) {
  static const std::regex constant(
      R"((?:constexpr|const)\s+(?:static\s+)?(?:unsigned\s+int|unsigned\s+long|unsigned|UINT|int|WORD|DWORD|long|short|std::uint32_t|uint32_t|UINT_PTR)\s+(\w+)\s*=\s*\(?\s*(0x[0-9A-Fa-f]+|\d+)[uUlL]*\s*\)?\s*[;,])");
  static const std::regex define(R"(#\s*define\s+(\w+)\s+\(?(0x[0-9A-Fa-f]+|\d+)[uUlL]*\)?\s*$)");
  static const std::regex member(R"((\w+)\s*(?:=\s*(0x[0-9A-Fa-f]+|\d+|\w+)[uUlL]*)?\s*$)");
  std::istringstream lines(file.text);
  std::string line;
  std::size_t offset = 0;
  while (std::getline(lines, line)) {
    if (line.find('=') != std::string::npos)
      for (std::sregex_iterator it(line.begin(), line.end(), constant), end; it != end; ++it) {
        unsigned v = 0;
        if (ParseNumber((*it)[2], v)) m_definitions[(*it)[1]].push_back({file.path, v, offset});
        // More names of the same declaration: "a = 1, b = 2;".
        static const std::regex more(R"(^\s*(\w+)\s*=\s*(0x[0-9A-Fa-f]+|\d+)[uUlL]*\s*[;,])");
        std::string rest = line.substr(static_cast<std::size_t>(it->position() + it->length()));
        std::smatch next;
        while ((*it)[0].str().back() == ',' && std::regex_search(rest, next, more)) {
          if (ParseNumber(next[2], v)) m_definitions[next[1]].push_back({file.path, v, offset});
          if (next[0].str().back() != ',') break;
          rest = next.suffix();
        }
      }
    std::smatch m;
    if (line.find("define") != std::string::npos && std::regex_search(line, m, define)) {
      unsigned v = 0;
      if (ParseNumber(m[2], v)) m_definitions[m[1]].push_back({file.path, v, offset});
    }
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
    long long next = 0;
    bool known = true;
    while (std::getline(body, item, ',')) {
      std::smatch m;
      item = Trim(item);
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
      if (known) m_definitions[m[1]].push_back({file.path, static_cast<unsigned>(next), open});
      ++next;
    }
  }
}

bool SourceTree::Resolve(const std::string& token, const std::string& file, unsigned& value) const {
  std::string t = Trim(token);
  static const std::regex cast(R"(^(?:\(\s*\w+\s*\)|static_cast<\s*\w+\s*>)\s*\(?\s*(.*?)\s*\)?$)");
  std::smatch m;
  if (std::regex_match(t, m, cast)) t = Trim(m[1]);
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
        if (at <= d.offset && d.offset - at < bestDistance) {
          bestDistance = d.offset - at;
          best = &d;
        }
      }
    }
    if (best != nullptr) return value = best->value, true;
  }
  for (const auto& d : defs)
    if (d.file == file) return value = d.value, true;
  for (const auto& d : defs)
    if (Stem(d.file) == Stem(file)) return value = d.value, true;
  bool all = true;
  for (const auto& d : defs) all = all && d.value == defs.front().value;
  if (all) return value = defs.front().value, true;
  std::set<unsigned> near;
  for (const auto& d : defs)
    if (Directory(d.file) == Directory(file)) near.insert(d.value);
  if (near.size() == 1) return value = *near.begin(), true;
  return false;
}

bool SourceTree::ResolveOrNote(const std::string& token, const std::string& file, unsigned& value) const {
  if (Resolve(token, file, value)) return true;
  m_unresolved.push_back(Trim(token) + " in " + file);
  return false;
}

std::vector<CommandHandler> SourceTree::CommandHandlers() const {
  std::vector<CommandHandler> handlers;
  static const std::regex begin(R"(BEGIN_MESSAGE_MAP\s*\(\s*([\w:<>]+)\s*,)");
  static const std::regex single(R"(\bON_COMMAND(?:_EX)?\s*\(\s*([^,]+?)\s*,)");
  static const std::regex range(R"(\bON_COMMAND(?:_EX)?_RANGE\s*\(\s*([^,]+?)\s*,\s*([^,]+?)\s*,)");
  for (const SourceFile& file : m_files) {
    const std::string& text = file.text;
    for (std::sregex_iterator it(text.begin(), text.end(), begin), end; it != end; ++it) {
      const std::size_t from = static_cast<std::size_t>(it->position());
      const std::size_t to = text.find("END_MESSAGE_MAP", from);
      const std::string map = text.substr(from, to == std::string::npos ? std::string::npos : to - from);
      const std::string className = (*it)[1];
      for (std::sregex_iterator h(map.begin(), map.end(), single), e; h != e; ++h) {
        CommandHandler c{className, file.path, 0, 0, (*h)[1]};
        if (ResolveOrNote(c.token, file.path, c.first)) handlers.push_back((c.last = c.first, c));
      }
      for (std::sregex_iterator h(map.begin(), map.end(), range), e; h != e; ++h) {
        CommandHandler c{className, file.path, 0, 0, std::string((*h)[1]) + ".." + std::string((*h)[2])};
        if (ResolveOrNote((*h)[1], file.path, c.first) && ResolveOrNote((*h)[2], file.path, c.last))
          handlers.push_back(c);
      }
    }
  }
  return handlers;
}

std::vector<DialogClass> SourceTree::DialogClasses(bool all) const {
  // Class -> bases, and the text of each class: its body and the bodies of
  // its member functions defined outside it, with the file each was in.
  std::map<std::string, std::set<std::string>> bases;
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> texts;
  struct Body {
    std::string file;
    std::size_t open, close;
  };
  std::map<std::string, std::vector<Body>> bodies;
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
      texts[name].push_back({file.path, text.substr(open, close - open + 1)});
      bodies[name].push_back({file.path, open, close});
    }
    // Out-of-class member definitions run from their first line to the
    // next definition at the start of a line.
    std::istringstream lines(text);
    std::string line, current, section;
    static const std::regex kBodyEnd(R"(^(?:class|struct|namespace|END_MESSAGE_MAP)\b)");
    auto flush = [&]() {
      if (!current.empty()) texts[current].push_back({file.path, section});
      section.clear();
    };
    while (std::getline(lines, line)) {
      std::smatch m;
      if (std::regex_search(line, m, definition) && line.rfind("BEGIN_MESSAGE_MAP", 0) != 0) {
        flush();
        current = m[1];
      } else if (std::regex_search(line, kBodyEnd)) {
        // A class's own body is read from its head; what follows a message
        // map belongs to no member until the next definition.
        flush();
        current.clear();
      } else if (line.rfind("BEGIN_MESSAGE_MAP", 0) == 0) {
        flush();
        std::smatch c;
        static const std::regex mapClass(R"(BEGIN_MESSAGE_MAP\s*\(\s*(\w+))");
        current = std::regex_search(line, c, mapClass) ? std::string(c[1]) : std::string();
      }
      section += line + "\n";
    }
    flush();
  }
  std::map<std::string, bool> isDialog;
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
    std::set<std::string> dialogBases;
    for (const std::string& b : bases[name])
      if (dialog(b, 0)) dialogBases.insert(b);
    for (const auto& piece : entry.second) {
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
          const std::string token = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
          // A parameter or a member passes on an id the class does not name
          // ("PropertiesDialog(info, nullptr)"); its names are constants.
          static const std::regex variable(R"(^[a-z]\w*$)");
          static const std::regex constant(R"(^k[A-Z]\w*$)");
          if (std::regex_match(token, variable) && !std::regex_match(token, constant)) continue;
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
            unsigned v = 0;
            if ((*it)[g].matched && resolveIn(name, (*it)[g], file, v) && v != 0 && v != 0xFFFF &&
                v != static_cast<unsigned>(-1))
              d.controls.emplace(v, file + ": " + it->str());
          }
    }
    // Controls the class makes itself with the dialog as their parent are
    // not looked for in its template.
    static const std::regex made(R"(\bCreate\w*\s*\([^;]*?\bthis\s*,\s*([\w:]+)\s*\))");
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
    if (all || !d.templates.empty()) result.push_back(d);
  }
  return result;
}

std::set<unsigned> SourceTree::RegisteredTemplateIds() const {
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

std::set<unsigned> SourceTree::RegisteredResourceIds(const std::string& kind) const {
  const std::string type = kind == "menu" ? "MENU" : kind == "toolbar" ? "TOOLBAR" : "ACCELERATOR";
  const std::regex entry("\\{\\s*RT_" + type + "\\s*,\\s*([\\w:]+)\\s*,");
  const std::regex macro(R"(\bOZ_MENU\s*\(\s*([\w:]+)\s*,)");
  std::set<unsigned> ids;
  for (const SourceFile& file : m_files) {
    if (file.path.find("Test") != std::string::npos) continue;
    for (const std::regex* r : {&entry, &macro}) {
      if (r == &macro && kind != "menu") continue;
      for (std::sregex_iterator it(file.text.begin(), file.text.end(), *r), end; it != end; ++it) {
        unsigned v = 0;
        if (Resolve((*it)[1], file.path, v)) ids.insert(v);
      }
    }
  }
  return ids;
}

std::vector<LoadedResource> SourceTree::LoadedResources() const {
  m_variableLoads.clear();
  struct Pattern {
    const char* kind;
    std::regex regex;
  };
  static const Pattern patterns[] = {
      {"menu", std::regex(R"(\bLoadMenu\w*\s*\(\s*([\w:]+)\s*\))")},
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
  };
  std::vector<LoadedResource> loads;
  for (const SourceFile& file : m_files) {
    // The toolkit's loaders themselves take their ids from callers.
    if (file.path.rfind("platform/", 0) == 0) continue;
    std::istringstream lines(file.text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
      ++number;
      // Most lines load nothing: the regular expressions only read those
      // that name a loader.
      bool names = false;
      for (const char* word : {"Menu", "menus", "Accelerators", "ToolBar", "LoadFrame", "MakePage", "BROWSE_MENU"})
        names = names || line.find(word) != std::string::npos;
      if (!names) continue;
      for (const Pattern& p : patterns)
        for (std::sregex_iterator it(line.begin(), line.end(), p.regex), end; it != end; ++it) {
          unsigned v = 0;
          if (Resolve((*it)[1], file.path, v) && v != 0)
            loads.push_back({p.kind, v, file.path + ":" + std::to_string(number)});
          else if (!Resolve((*it)[1], file.path, v))
            m_variableLoads.push_back(file.path + ":" + std::to_string(number) + " " + p.kind + " " +
                                      Trim((*it)[1]));
        }
    }
  }
  return loads;
}

}  // namespace sourcescan
