/*
 * Keeps a registry of keys and typed values in one XML file for each of three root keys and offers
 * it through the Reg* calls. Each call takes g_storeMutex, turns its handle into a root and a path
 * of names, and looks that path up in a tree that LoadRoot caches until the file's stamp changes.
 * Changes go through Mutate, which holds a lock file, edits a copy of the tree and renames a
 * finished new file over the old one. Handles hold paths, not pointers, so they outlast a reload.
 * A file that does not parse is moved aside where possible and read as empty.
 */
#include "platform/win/Registry.h"

#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "platform/classlib/MarkupEscape.h"

namespace {

// ---------------------------------------------------------------- the tree

struct Value {
  // Empty for a key's unnamed value, which callers reach with a null or empty value name.
  std::string name;
  DWORD type = REG_NONE;
  // The raw bytes as stored: a string includes its terminator when the caller passed one, and
  // numbers are in the machine's byte order.
  std::string data;
};

// A root's own Key has an empty name. Sub-keys are held by value, so inserting or erasing one may
// move its siblings and invalidates pointers to them.
struct Key {
  std::string name;
  std::vector<Key> keys;  // in name order (CompareNames)
  std::vector<Value> values;  // in the order first written
};

// Folds ASCII only and ignores the locale, so the bytes of a multi-byte UTF-8 character pass
// through unchanged.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Decides whether two names are the same key or value. It does not read digits as numbers: "a1"
// and "a01" are two different names here, and CompareNames keeps them apart as well.
bool NamesEqual(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// Case-insensitive, with runs of digits compared by their numbers, so that
// indexed sub-keys ("name 2", "name 10") enumerate in index order.
int CompareNames(const std::string& a, const std::string& b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      std::size_t ie = i, je = j;
      while (ie < a.size() && IsDigit(a[ie])) ++ie;
      while (je < b.size() && IsDigit(b[je])) ++je;
      // Skips leading zeros but leaves at least one digit, so "000" is compared as "0".
      std::size_t is = i, js = j;
      while (is + 1 < ie && a[is] == '0') ++is;
      while (js + 1 < je && b[js] == '0') ++js;
      // Without leading zeros the longer run is the larger number: "2" has one digit and "10" has
      // two, so "name 2" sorts first. Nothing is converted to an integer, so a run of any length
      // compares without overflow.
      if (ie - is != je - js) return ie - is < je - js ? -1 : 1;
      const int c = a.compare(is, ie - is, b, js, je - js);
      if (c != 0) return c < 0 ? -1 : 1;
      if (ie - i != je - j) return ie - i < je - j ? -1 : 1;  // "01" after "1"
      i = ie;
      j = je;
      continue;
    }
    const char ca = Lower(a[i]), cb = Lower(b[j]);
    // Compared as unsigned bytes, so that non-ASCII bytes sort after ASCII whether or not plain
    // char is signed.
    if (ca != cb) return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb) ? -1 : 1;
    ++i;
    ++j;
  }
  // One name is the start of the other; the shorter sorts first.
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

// A linear search by NamesEqual. The pointer is good only until key.keys is next changed.
Key* FindChild(Key& key, const std::string& name) {
  for (Key& child : key.keys)
    if (NamesEqual(child.name, name)) return &child;
  return nullptr;
}

// Walks down one component at a time. An empty path gives the root itself, and the first missing
// component ends the search with null.
Key* FindPath(Key& root, const std::vector<std::string>& path) {
  Key* key = &root;
  for (const std::string& name : path) {
    key = FindChild(*key, name);
    if (key == nullptr) return nullptr;
  }
  return key;
}

// Inserts before the first child that sorts after name, which keeps keys in CompareNames order. It
// does not look for a duplicate, so callers use FindChild first. The insertion invalidates earlier
// pointers into key.keys; the returned reference holds until the next one.
Key& AddChild(Key& key, const std::string& name) {
  auto at = std::find_if(key.keys.begin(), key.keys.end(),
                         [&](const Key& child) { return CompareNames(child.name, name) > 0; });
  Key child;
  child.name = name;
  return *key.keys.insert(at, std::move(child));
}

Value* FindValue(Key& key, const std::string& name) {
  for (Value& value : key.values)
    if (NamesEqual(value.name, name)) return &value;
  return nullptr;
}

// Sub-key paths: components between backslashes; empty ones are skipped.
bool SplitPath(LPCSTR text, std::vector<std::string>& out) {
  out.clear();
  // A null path is the empty path, that is, the key of the handle itself.
  if (text == nullptr) return true;
  std::string current;
  for (const char* p = text;; ++p) {
    if (*p == '\\' || *p == '\0') {
      if (!current.empty()) {
        // The limit is 255 bytes for each component, not for the whole path. On failure out may
        // already hold the earlier components.
        if (current.size() > 255) return false;
        out.push_back(current);
      }
      current.clear();
      if (*p == '\0') break;
    } else {
      current += *p;
    }
  }
  return true;
}

// ------------------------------------------------------------ text forms

// Text that XML 1.0 carries as it stands: valid UTF-8 of XML characters.
bool IsXmlText(const std::string& s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  while (p < end) {
    unsigned c = *p;
    int extra = 0;
    if (c < 0x80) {
      // Of the control characters only tab, line feed and carriage return are allowed in XML 1.0.
      // A zero byte fails here too, so callers strip a string's terminator before they ask.
      if (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) return false;
      ++p;
      continue;
    }
    if ((c & 0xE0) == 0xC0) {
      c &= 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      c &= 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      c &= 0x07;
      extra = 3;
    } else {
      return false;
    }
    // The sequence needs extra more bytes after this one; a text cut off in the middle of a
    // character is refused before p[k] could read past the end.
    if (end - p <= extra) return false;
    for (int k = 1; k <= extra; ++k) {
      if ((p[k] & 0xC0) != 0x80) return false;
      c = (c << 6) | (p[k] & 0x3F);
    }
    // The smallest code point that needs each length. It rejects overlong forms: C0 AF decodes to
    // 0x2F, which is below 0x80 and belongs in one byte.
    static const unsigned minimum[] = {0, 0x80, 0x800, 0x10000};
    if (c < minimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF)
      return false;
    p += extra + 1;
  }
  return true;
}

// An attribute value keeps its line breaks and tabs as references (a
// reader normalises them to spaces otherwise); a carriage return is one
// everywhere, since a reader drops it from text.
void AppendEscaped(std::string& out, const std::string& s, bool attribute) {
  const markup::Quotes quotes = attribute ? markup::Quotes::Double : markup::Quotes::Kept;
  std::size_t start = 0;
  // Runs one step past the last character so that the tail after the last reference is written as
  // well. For the attribute "a<tab>b" it appends "a", then "&#9;", then "b".
  for (std::size_t i = 0; i <= s.size(); ++i) {
    const char c = i < s.size() ? s[i] : '\0';
    const char* reference = c == '\r' ? "&#13;" : !attribute ? nullptr : c == '\n' ? "&#10;" : c == '\t' ? "&#9;" : nullptr;
    if (reference == nullptr && i < s.size()) continue;
    markup::AppendEscaped(out, std::string_view(s).substr(start, i - start), quotes);
    if (reference != nullptr) out += reference;
    start = i + 1;
  }
}

// Two lower-case digits for each byte, high half first. The loop variable is unsigned so that
// bytes from 0x80 up do not give a negative index.
std::string ToHex(const std::string& data) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(data.size() * 2);
  for (unsigned char c : data) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// The reverse of ToHex, which also takes upper-case digits and skips blanks and line breaks, so a
// hand-wrapped file can be read: "4f 6B" gives the two bytes 4F and 6B. An odd number of digits or
// any other character gives false, and out may then be partly filled.
bool FromHex(const std::string& text, std::string& out) {
  out.clear();
  int high = -1;
  for (char c : text) {
    int v;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    else if (c == ' ' || c == '\n' || c == '\t' || c == '\r') continue;
    else return false;
    if (high < 0) {
      high = v;
    } else {
      out += static_cast<char>(high * 16 + v);
      high = -1;
    }
  }
  return high < 0;
}

// Null for a type without a name; WriteKey then writes the number and ParseType reads it back.
const char* TypeName(DWORD type) {
  switch (type) {
    case REG_NONE: return "REG_NONE";
    case REG_SZ: return "REG_SZ";
    case REG_EXPAND_SZ: return "REG_EXPAND_SZ";
    case REG_BINARY: return "REG_BINARY";
    case REG_DWORD: return "REG_DWORD";
    case REG_MULTI_SZ: return "REG_MULTI_SZ";
    case REG_QWORD: return "REG_QWORD";
    default: return nullptr;
  }
}

bool ParseType(const std::string& text, DWORD& type) {
  for (DWORD t : {REG_NONE, REG_SZ, REG_EXPAND_SZ, REG_BINARY, REG_DWORD, REG_MULTI_SZ, REG_QWORD})
    if (text == TypeName(t)) {
      type = t;
      return true;
    }
  // Ten digits are enough for the largest DWORD, 4294967295. They also keep n far from overflowing
  // before the range check below.
  if (text.empty() || text.size() > 10) return false;
  unsigned long long n = 0;
  for (char c : text) {
    if (!IsDigit(c)) return false;
    n = n * 10 + static_cast<unsigned>(c - '0');
  }
  if (n > 0xFFFFFFFFull) return false;
  type = static_cast<DWORD>(n);
  return true;
}

// The pieces of a REG_MULTI_SZ that has its text form ("a\0b\0\0"; "\0" is
// the empty list), or false.
bool MultiStringPieces(const std::string& data, std::vector<std::string>& pieces) {
  pieces.clear();
  if (data.empty() || data.back() != '\0') return false;
  // Drops the zero that ends the list. "a\0b\0\0" leaves "a\0b\0", which the loop cuts into "a"
  // and "b"; "\0" leaves nothing and yields no pieces.
  const std::string body = data.substr(0, data.size() - 1);
  if (!body.empty() && body.back() != '\0') return false;
  std::size_t start = 0;
  while (start < body.size()) {
    const std::size_t zero = body.find('\0', start);
    const std::string piece = body.substr(start, zero - start);
    // An empty piece, or one that XML cannot carry, sends the whole value to the hex form instead.
    if (piece.empty() || !IsXmlText(piece)) return false;
    pieces.push_back(piece);
    start = zero + 1;
  }
  return true;
}

// A name that XML cannot hold, such as one with a control character or invalid UTF-8, is written
// as hex under another attribute. ReadName accepts either.
void WriteName(std::string& out, const std::string& name) {
  if (IsXmlText(name)) {
    out += " name=\"";
    AppendEscaped(out, name, true);
    out += '"';
  } else {
    out += " namehex=\"" + ToHex(name) + "\"";
  }
}

// Writes the values of key before its sub-keys and recurses for each sub-key that has content. The
// text forms are used only where ReadValue rebuilds the same bytes; everything else is written as
// hex, so a value keeps its exact data even when that does not fit its type.
void WriteKey(std::string& out, const Key& key, int depth) {
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  for (const Value& value : key.values) {
    out += indent + "<value";
    WriteName(out, value.name);
    const char* typeName = TypeName(value.type);
    out += " type=\"" + (typeName ? std::string(typeName) : std::to_string(value.type)) + "\"";
    const std::string& d = value.data;
    std::vector<std::string> pieces;
    // Text is used only when the sole zero is the last byte, because ReadValue adds exactly one.
    // "ab\0" becomes ab, while "ab" without a terminator or "a\0b\0" goes to hex.
    if ((value.type == REG_SZ || value.type == REG_EXPAND_SZ) && !d.empty() && d.back() == '\0' &&
        d.find('\0') == d.size() - 1 && IsXmlText(d.substr(0, d.size() - 1))) {
      out += ">";
      AppendEscaped(out, d.substr(0, d.size() - 1), false);
      out += "</value>\n";
    } else if (value.type == REG_DWORD && d.size() == 4) {
      DWORD v = 0;
      std::memcpy(&v, d.data(), 4);
      out += ">" + std::to_string(v) + "</value>\n";
    } else if (value.type == REG_QWORD && d.size() == 8) {
      std::uint64_t v = 0;
      std::memcpy(&v, d.data(), 8);
      out += ">" + std::to_string(v) + "</value>\n";
    } else if (value.type == REG_MULTI_SZ && MultiStringPieces(d, pieces)) {
      out += ">";
      for (const std::string& piece : pieces) {
        out += "<string>";
        AppendEscaped(out, piece, false);
        out += "</string>";
      }
      out += "</value>\n";
    } else {
      out += " encoding=\"hex\">" + ToHex(d) + "</value>\n";
    }
  }
  for (const Key& child : key.keys) {
    out += indent + "<key";
    WriteName(out, child.name);
    if (child.keys.empty() && child.values.empty()) {
      out += "/>\n";
    } else {
      out += ">\n";
      WriteKey(out, child, depth + 1);
      out += indent + "</key>\n";
    }
  }
}

std::string Serialize(const Key& root, const char* rootName) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<registry root=\"";
  out += rootName;
  out += "\">\n";
  WriteKey(out, root, 1);
  out += "</registry>\n";
  return out;
}

// present tells a missing attribute from an empty one, which the returned string alone cannot.
// libxml2 allocates the text, so it is copied and released with xmlFree.
std::string Attribute(xmlNode* node, const char* name, bool* present = nullptr) {
  xmlChar* text = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (present) *present = text != nullptr;
  if (text == nullptr) return std::string();
  std::string result(reinterpret_cast<const char*>(text));
  xmlFree(text);
  return result;
}

std::string Content(xmlNode* node) {
  xmlChar* text = xmlNodeGetContent(node);
  if (text == nullptr) return std::string();
  std::string result(reinterpret_cast<const char*>(text));
  xmlFree(text);
  return result;
}

bool IsElement(xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// Goes by the presence of the name attribute and not by its text, since an empty name is valid for
// a key's unnamed value.
bool ReadName(xmlNode* node, std::string& name) {
  bool present = false;
  name = Attribute(node, "name", &present);
  if (present) return true;
  const std::string hex = Attribute(node, "namehex", &present);
  return present && FromHex(hex, name);
}

// A value whose text cannot be read is left out; the rest of the file
// stays readable.
bool ReadValue(xmlNode* node, Value& value) {
  if (!ReadName(node, value.name) || !ParseType(Attribute(node, "type"), value.type)) return false;
  const std::string text = Content(node);
  // Checked before the type, because WriteKey may use hex for any type whose data does not have
  // its text form.
  if (Attribute(node, "encoding") == "hex") return FromHex(text, value.data);
  switch (value.type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
      // Puts back the terminator that WriteKey left out.
      value.data = text + '\0';
      return true;
    case REG_DWORD:
    case REG_QWORD: {
      if (text.empty() || text.size() > 20) return false;
      unsigned long long n = 0;
      for (char c : text) {
        if (!IsDigit(c)) return false;
        n = n * 10 + static_cast<unsigned>(c - '0');
      }
      if (value.type == REG_DWORD) {
        if (n > 0xFFFFFFFFull) return false;
        const DWORD v = static_cast<DWORD>(n);
        value.data.assign(reinterpret_cast<const char*>(&v), 4);
      } else {
        const std::uint64_t v = n;
        value.data.assign(reinterpret_cast<const char*>(&v), 8);
      }
      return true;
    }
    case REG_MULTI_SZ:
      value.data.clear();
      // Each string element gives its text and a zero, and one more zero closes the list. Text
      // outside the string elements is ignored, and a value with none of them gives the empty list
      // "\0".
      for (xmlNode* child = node->children; child; child = child->next)
        if (IsElement(child, "string")) value.data += Content(child) + '\0';
      value.data += '\0';
      return true;
    default:
      // REG_NONE, REG_BINARY and types without a name are read as hex even when the encoding
      // attribute is missing.
      return FromHex(text, value.data);
  }
}

// Fills key from the child elements of node; unknown elements are passed over. The depth limit
// bounds the recursion.
void ReadKey(xmlNode* node, Key& key, int depth) {
  for (xmlNode* child = node->children; child; child = child->next) {
    if (IsElement(child, "value")) {
      Value value;
      // The first of two values with the same name wins and the later one is dropped, so that
      // names stay unique within a key.
      if (ReadValue(child, value) && FindValue(key, value.name) == nullptr) key.values.push_back(std::move(value));
    } else if (IsElement(child, "key") && depth < 512) {
      std::string name;
      // A key without a name is skipped, since SplitPath drops empty components and no path could
      // reach it. A repeated key is skipped with all its content, not merged.
      if (!ReadName(child, name) || name.empty() || FindChild(key, name) != nullptr) continue;
      ReadKey(child, AddChild(key, name), depth + 1);
    }
  }
}

// True only for a well-formed document whose top element is registry. An empty file is not one, so
// it counts as damaged; a file that does not exist never gets here, because LoadRoot handles it
// first.
bool ParseStore(const std::string& bytes, Key& root) {
  static std::once_flag once;
  // libxml2 wants its global set-up done once, before parsing starts.
  std::call_once(once, [] { xmlInitParser(); });
  root = Key();
  // xmlReadMemory takes the length as an int, so anything larger is refused before the cast.
  if (bytes.empty() || bytes.size() > 0x7FFFFFFF) return false;
  xmlDoc* doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (doc == nullptr) return false;
  xmlNode* top = xmlDocGetRootElement(doc);
  const bool ok = top != nullptr && IsElement(top, "registry");
  if (ok) ReadKey(top, root, 0);
  xmlFreeDoc(doc);
  return ok;
}

// ---------------------------------------------------------------- files

struct FileStamp {
  dev_t dev = 0;
  ino_t ino = 0;
  long long size = -1;
  long long mtimeSec = 0, mtimeNsec = 0;
  bool operator==(const FileStamp& o) const {
    return dev == o.dev && ino == o.ino && size == o.size && mtimeSec == o.mtimeSec && mtimeNsec == o.mtimeNsec;
  }
  // An order with no meaning of its own, needed to keep stamps in the set g_reported.
  bool operator<(const FileStamp& o) const {
    return std::tie(dev, ino, size, mtimeSec, mtimeNsec) < std::tie(o.dev, o.ino, o.size, o.mtimeSec, o.mtimeNsec);
  }
};

// stamp.size -1: no file.
bool Stat(const std::string& path, FileStamp& stamp) {
  struct stat st;
  stamp = FileStamp();
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
  stamp.dev = st.st_dev;
  stamp.ino = st.st_ino;
  stamp.size = st.st_size;
  stamp.mtimeSec = st.st_mtim.tv_sec;
  stamp.mtimeNsec = st.st_mtim.tv_nsec;
  return true;
}

bool ReadWhole(const std::string& path, std::string& out) {
  out.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return n == 0;
    }
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

// write may take only part of the bytes, so the loop goes on from where the last call stopped; a
// call interrupted by a signal is repeated.
bool WriteWhole(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Creates each missing folder from the top down. For "/a/b" the part before the first slash is
// empty and skipped, then "/a" and "/a/b" are made; those that exist already are accepted.
bool MakeFolders(const std::string& folder) {
  std::string path;
  std::size_t start = 0;
  while (start <= folder.size()) {
    const std::size_t slash = folder.find('/', start);
    path = folder.substr(0, slash == std::string::npos ? folder.size() : slash);
    if (!path.empty() && ::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// An advisory lock on "<file>.lock", held while it lives.
class FileLock {
public:
  // A file of its own is locked because the data file is replaced by rename: a lock on the old
  // file would say nothing about the new one. flock belongs to the open file, so a second FileLock
  // on the same path in this process would wait for the first; code that already holds one must
  // pass that on, as lockHeld does.
  FileLock(const std::string& file, bool exclusive) {
    m_fd = ::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_fd < 0) return;
    while (::flock(m_fd, exclusive ? LOCK_EX : LOCK_SH) != 0) {
      if (errno != EINTR) {
        ::close(m_fd);
        m_fd = -1;
        return;
      }
    }
  }
  ~FileLock() {
    if (m_fd >= 0) ::close(m_fd);  // closing releases the lock
  }
  bool Held() const { return m_fd >= 0; }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

private:
  int m_fd = -1;
};

// ---------------------------------------------------------------- store

const char* const kRootNames[3] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"};
// Indexes into kRootNames and g_roots, and also the offset of each predefined root handle from
// 0x80000000. The three orders must stay the same.
enum { kClasses = 0, kUser = 1, kMachine = 2 };

// One root key: its file and the last tree read from it. tree belongs to the file state in stamp,
// and only while cached is true.
struct RootFile {
  std::string path;
  bool writable = true;
  bool cached = false;
  FileStamp stamp;
  Key tree;
};

// What an open HKEY stands for. The path is looked up afresh in each call, so a handle whose key
// was deleted gives ERROR_KEY_DELETED and works again if a key of that path is created later.
struct Handle {
  int root = kUser;
  std::vector<std::string> path;
  REGSAM access = KEY_ALL_ACCESS;
};

// Guards all the globals below and the trees in g_roots. It is not recursive: the internal
// functions expect it to be held already, and the Reg* functions take it themselves, so none of
// them may be called while it is held.
std::mutex g_storeMutex;
std::string g_folder;  // set by a test; empty: the XDG locations
bool g_machineWritable = false;
RootFile g_roots[3];
bool g_rootsSet = false;
std::map<std::uintptr_t, Handle> g_handles;
// Counts upward and is not set back, so a closed handle stays invalid instead of coming to mean
// another key.
std::uintptr_t g_nextHandle = 0x1000;
// File states whose damage was reported while the file could not be moved, so that later reads of
// the same state do not repeat the message.
std::set<std::pair<std::string, FileStamp>> g_reported;
// Called with g_storeMutex held, as is g_beforeRename; neither may call back into the registry
// functions.
OvRegistryStore::DamageHandler g_damageHandler;
std::function<void()> g_beforeRename;

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// Works out the three file paths on first use and again after SetFolder. It must run before
// g_roots is used.
void SetRootsLocked() {
  if (g_rootsSet) return;
  std::string user, machine;
  if (!g_folder.empty()) {
    user = machine = g_folder;
  } else {
    user = Env("XDG_CONFIG_HOME");
    // A relative path in the variable is ignored, as the XDG base directory rules ask; the
    // fallback is .config in the home folder.
    if (user.empty() || user[0] != '/') {
      const std::string home = Env("HOME");
      user = (home.empty() ? std::string("/tmp") : home) + "/.config";
    }
    user += "/ozmira";
    std::string dirs = Env("XDG_CONFIG_DIRS");
    // Only the first folder of the colon-separated list is used: "/a:/b" gives "/a". Without a
    // colon, find returns npos and substr takes the whole text.
    machine = dirs.substr(0, dirs.find(':'));
    if (machine.empty() || machine[0] != '/') machine = "/etc/xdg";
    machine += "/ozmira";
  }
  for (int i = 0; i < 3; ++i) {
    // Starts from a fresh RootFile, which drops any tree cached for an earlier path.
    g_roots[i] = RootFile();
    g_roots[i].path = (i == kMachine ? machine : user) + "/" + kRootNames[i] + ".xml";
  }
  // The machine root can be written only with a folder set through SetFolder and the flag given
  // there; at the XDG location it is read-only.
  g_roots[kMachine].writable = !g_folder.empty() && g_machineWritable;
  g_rootsSet = true;
}

void Report(const std::string& file, const std::string& keptAs) {
  if (g_damageHandler) {
    g_damageHandler(file, keptAs);
    return;
  }
  if (keptAs.empty())
    std::fprintf(stderr, "The settings file %s is damaged; it is read as empty.\n", file.c_str());
  else
    std::fprintf(stderr, "The settings file %s is damaged; it was kept as %s and is read as empty.\n", file.c_str(),
                 keptAs.c_str());
}

// Moves a damaged file aside (under the writers' lock, so that a good file
// renamed in meanwhile is not the one moved) and reports it once.
void SetAside(RootFile& root, const FileStamp& stamp, bool lockHeld) {
  // Stays empty when nothing was moved, which Report then says in its message.
  std::string keptAs;
  {
    std::optional<FileLock> lock;
    // Mutate's own lock is already in place when lockHeld is true, and taking a second one here
    // would wait for it forever.
    if (!lockHeld) lock.emplace(root.path, true);
    const bool held = lockHeld || lock->Held();
    FileStamp now;
    // The stamp is compared again under the lock, since a writer may have put a good file in place
    // after the damaged one was read.
    if (held && Stat(root.path, now) && now == stamp) {
      for (int n = 1; n < 1000 && keptAs.empty(); ++n) {
        // The first copy is named ".damaged", the next ".damaged.2" and so on up to 999, so
        // earlier copies are kept. lstat is used so that even a dangling link counts as a name in
        // use.
        const std::string candidate = root.path + ".damaged" + (n == 1 ? std::string() : "." + std::to_string(n));
        struct stat st;
        if (::lstat(candidate.c_str(), &st) == 0) continue;
        if (::rename(root.path.c_str(), candidate.c_str()) == 0) keptAs = candidate;
        else break;
      }
    } else if (held) {
      return;  // another process replaced it; the next read sees that file
    }
  }
  // A file that was moved is reported each time. One that had to stay is damaged at every fresh
  // reading, so it is reported once for each state of the file.
  if (keptAs.empty() && !g_reported.insert({root.path, stamp}).second) return;
  Report(root.path, keptAs);
}

// The current tree of a root, from the cache when the file is unchanged.
// lockHeld: the caller holds the writers' lock on the file.
Key& LoadRoot(RootFile& root, bool lockHeld = false) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    FileStamp stamp;
    if (!Stat(root.path, stamp)) break;
    // The usual path: one stat call and no reading. This is also how changes made by other
    // processes are noticed.
    if (root.cached && root.stamp == stamp) return root.tree;
    root.cached = true;
    root.stamp = stamp;
    root.tree = Key();
    // No file yet is an empty root, not an error.
    if (stamp.size < 0) return root.tree;
    std::string bytes;
    if (!ReadWhole(root.path, bytes)) continue;
    FileStamp after;
    // The stamp must be the same before and after the reading, or the bytes could belong to a
    // different state of the file than the one recorded.
    if (!Stat(root.path, after) || !(after == stamp)) continue;  // replaced while read
    if (ParseStore(bytes, root.tree)) return root.tree;
    root.tree = Key();
    SetAside(root, stamp, lockHeld);
    return root.tree;
  }
  root.cached = false;
  root.tree = Key();
  return root.tree;
}

// One change as a transaction on the file; change returns ERROR_SUCCESS
// when it changed the tree it was handed.
template <typename Change>
LSTATUS Mutate(RootFile& root, Change change) {
  if (!root.writable) return ERROR_ACCESS_DENIED;
  if (!MakeFolders(FolderOf(root.path))) return ERROR_ACCESS_DENIED;
  FileLock lock(root.path, true);
  if (!lock.Held()) return ERROR_ACCESS_DENIED;
  // A copy, so that a change that fails halfway, or a write that fails, leaves the cached tree as
  // it was. The true tells LoadRoot that the lock is already held.
  Key tree = LoadRoot(root, true);
  bool changed = false;
  const LSTATUS result = change(tree, changed);
  // A change that altered nothing succeeds without touching the file, so setting a value to what
  // it already is costs no write.
  if (result != ERROR_SUCCESS || !changed) return result;
  const std::string bytes = Serialize(tree, kRootNames[&root - g_roots]);
  // In the same folder as the target, because rename replaces a file in one step only within a
  // file system. The fixed name is enough since the lock admits one writer at a time.
  const std::string temporary = root.path + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return ERROR_CANTWRITE;
  // The data must reach the disk before the rename; otherwise a crash could leave the new name on
  // an incomplete file.
  const bool written = WriteWhole(fd, bytes) && ::fsync(fd) == 0;
  ::close(fd);
  if (!written) {
    ::unlink(temporary.c_str());
    return ERROR_CANTWRITE;
  }
  if (g_beforeRename) g_beforeRename();
  if (::rename(temporary.c_str(), root.path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return ERROR_CANTWRITE;
  }
  // Syncing the folder makes the rename itself last through a crash. The new file is already in
  // place, so a failure here is not reported.
  const int dir = ::open(FolderOf(root.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  // Taken while the lock is still held, so the stamp describes the file just written and the next
  // read can use the tree without parsing it.
  FileStamp stamp;
  if (Stat(root.path, stamp)) {
    root.cached = true;
    root.stamp = stamp;
    root.tree = std::move(tree);
  } else {
    root.cached = false;
  }
  return ERROR_SUCCESS;
}

// The predefined roots need no entry in g_handles: 0x80000001 gives root 1 with an empty path and
// full access. Other values must be in the table. The result is a copy, so it stays good if the
// table changes.
std::optional<Handle> Resolve(HKEY key) {
  const auto value = reinterpret_cast<std::uintptr_t>(key);
  if (value >= 0x80000000u && value <= 0x80000002u) {
    Handle handle;
    handle.root = static_cast<int>(value - 0x80000000u);
    return handle;
  }
  auto it = g_handles.find(value);
  if (it == g_handles.end()) return std::nullopt;
  return it->second;
}

HKEY NewHandle(const Handle& handle) {
  const std::uintptr_t value = g_nextHandle;
  g_nextHandle += 8;
  g_handles[value] = handle;
  return reinterpret_cast<HKEY>(value);
}

// Any one of these rights in a request makes OpenLocked refuse to open a key of a read-only root.
constexpr REGSAM kWriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | 0x00010000u /* DELETE */ |
                                0x00040000u /* WRITE_DAC */ | 0x00080000u /* WRITE_OWNER */;

struct Target {
  Handle handle;
  RootFile* root = nullptr;
};

// The handle's key and its root file, or the error of a bad or deleted one.
LSTATUS Locate(HKEY key, Target& target, Key** node) {
  SetRootsLocked();
  const std::optional<Handle> handle = Resolve(key);
  if (!handle) return ERROR_INVALID_HANDLE;
  target.handle = *handle;
  target.root = &g_roots[handle->root];
  if (node != nullptr) {
    *node = FindPath(LoadRoot(*target.root), handle->path);
    if (*node == nullptr) return ERROR_KEY_DELETED;
  }
  return ERROR_SUCCESS;
}

// A null name means the unnamed value, which is stored under the empty string.
std::string NameOf(LPCSTR name) { return name != nullptr ? std::string(name) : std::string(); }

// The size convention for value data. Without a buffer, *size receives the length needed; with one
// that is too small, it receives that length with ERROR_MORE_DATA and nothing is copied: 5 bytes
// into room for 4 sets *size to 5. With neither buffer nor size the call only confirms that the
// value exists.
LSTATUS CopyOut(const std::string& data, LPBYTE buffer, LPDWORD size) {
  if (size == nullptr) return buffer == nullptr ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
  const DWORD needed = static_cast<DWORD>(data.size());
  if (buffer == nullptr) {
    *size = needed;
    return ERROR_SUCCESS;
  }
  if (*size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  if (needed > 0) std::memcpy(buffer, data.data(), needed);
  *size = needed;
  return ERROR_SUCCESS;
}

// Unlike CopyOut, the size going in counts the terminator and the size coming out does not: "abc"
// needs 4 and returns 3. When the room is too small, *size is left alone.
LSTATUS CopyName(const std::string& name, LPSTR buffer, LPDWORD size) {
  if (buffer == nullptr || size == nullptr) return ERROR_INVALID_PARAMETER;
  if (*size <= name.size()) return ERROR_MORE_DATA;
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  *size = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

// Asks for every right the key allows (read only on a read-only root).
constexpr REGSAM kMaximumAllowed = 0x02000000u;

// Opens subKey below key, or creates it when create is true. The handle's own key must still
// exist, which Locate checks. An empty subKey gives a second handle to the same key.
LSTATUS OpenLocked(HKEY key, LPCSTR subKey, REGSAM access, PHKEY result, bool create, LPDWORD disposition) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  Target target;
  Key* parent = nullptr;
  const LSTATUS located = Locate(key, target, &parent);
  if (located != ERROR_SUCCESS) return located;
  std::vector<std::string> relative;
  if (!SplitPath(subKey, relative)) return ERROR_INVALID_PARAMETER;
  // Matches only a request for exactly this value; combined with other bits it is kept as given.
  if (access == kMaximumAllowed) access = target.root->writable ? KEY_ALL_ACCESS : KEY_READ;
  Handle handle = target.handle;
  handle.access = access;
  // The new handle carries the full path from the root, so it does not depend on the handle it was
  // opened from and outlives its closing.
  handle.path.insert(handle.path.end(), relative.begin(), relative.end());
  const bool readOnly = !target.root->writable;
  Key* existing = FindPath(LoadRoot(*target.root), handle.path);
  if (existing == nullptr) {
    if (!create) return ERROR_FILE_NOT_FOUND;
    if (readOnly) return ERROR_ACCESS_DENIED;
    if ((target.handle.access & KEY_CREATE_SUB_KEY) == 0) return ERROR_ACCESS_DENIED;
    const LSTATUS made = Mutate(*target.root, [&](Key& tree, bool& changed) {
      // Looked up again in the tree that Mutate hands over, because another process may have
      // changed the file since the check above.
      Key* node = FindPath(tree, target.handle.path);
      if (node == nullptr) return ERROR_KEY_DELETED;
      // Creates all missing components in one transaction, so "A\B\C" becomes visible as a whole.
      // Each insertion goes into the child found last, so node stays valid.
      for (const std::string& name : relative) {
        Key* child = FindChild(*node, name);
        if (child == nullptr) {
          child = &AddChild(*node, name);
          changed = true;
        }
        node = child;
      }
      return ERROR_SUCCESS;
    });
    if (made != ERROR_SUCCESS) return made;
    if (disposition) *disposition = REG_CREATED_NEW_KEY;
  } else {
    if (readOnly && (access & kWriteRights) != 0) return ERROR_ACCESS_DENIED;
    if (disposition) *disposition = REG_OPENED_EXISTING_KEY;
  }
  *result = NewHandle(handle);
  return ERROR_SUCCESS;
}

// The common path of setting and deleting a value: checks the root and the handle's KEY_SET_VALUE
// right, then hands change the key as it stands under the file lock. change must set changed, or
// nothing is written.
LSTATUS ChangeValues(HKEY key, const std::function<LSTATUS(Key&, bool&)>& change) {
  Target target;
  Key* node = nullptr;
  const LSTATUS located = Locate(key, target, &node);
  if (located != ERROR_SUCCESS) return located;
  if (!target.root->writable || (target.handle.access & KEY_SET_VALUE) == 0) return ERROR_ACCESS_DENIED;
  return Mutate(*target.root, [&](Key& tree, bool& changed) {
    Key* current = FindPath(tree, target.handle.path);
    if (current == nullptr) return ERROR_KEY_DELETED;
    return change(*current, changed);
  });
}

// tree false removes a key that has no sub-keys; its values go with it. tree true removes the key
// and everything below it, or with a null subKey empties the handle's key and leaves it in place.
LSTATUS DeleteLocked(HKEY key, LPCSTR subKey, bool tree) {
  Target target;
  Key* node = nullptr;
  const LSTATUS located = Locate(key, target, &node);
  if (located != ERROR_SUCCESS) return located;
  std::vector<std::string> relative;
  if (!SplitPath(subKey, relative)) return ERROR_INVALID_PARAMETER;
  std::vector<std::string> path = target.handle.path;
  path.insert(path.end(), relative.begin(), relative.end());
  Key* victim = FindPath(LoadRoot(*target.root), path);
  if (victim == nullptr) return ERROR_FILE_NOT_FOUND;
  if (!target.root->writable) return ERROR_ACCESS_DENIED;
  const bool clearOnly = tree && subKey == nullptr;
  if (!clearOnly) {
    if (path.empty()) return ERROR_ACCESS_DENIED;  // a root key stays
    if (!tree && !victim->keys.empty()) return ERROR_ACCESS_DENIED;
  }
  // The checks made above are repeated here, since the tree under the lock may be newer than the
  // one they saw.
  return Mutate(*target.root, [&](Key& whole, bool& changed) {
    if (clearOnly) {
      Key* current = FindPath(whole, path);
      if (current == nullptr) return ERROR_KEY_DELETED;
      changed = !current->keys.empty() || !current->values.empty();
      current->keys.clear();
      current->values.clear();
      return ERROR_SUCCESS;
    }
    // path has at least one component at this point, because the empty path was refused above;
    // end() - 1 relies on that.
    std::vector<std::string> parentPath(path.begin(), path.end() - 1);
    Key* parent = FindPath(whole, parentPath);
    if (parent == nullptr) return ERROR_FILE_NOT_FOUND;
    auto it = std::find_if(parent->keys.begin(), parent->keys.end(),
                           [&](const Key& child) { return NamesEqual(child.name, path.back()); });
    if (it == parent->keys.end()) return ERROR_FILE_NOT_FOUND;
    if (!tree && !it->keys.empty()) return ERROR_ACCESS_DENIED;
    parent->keys.erase(it);
    changed = true;
    return ERROR_SUCCESS;
  });
}

}  // namespace

LSTATUS RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
  std::lock_guard<std::mutex> guard(g_storeMutex);
  return OpenLocked(key, subKey, access, result, false, nullptr);
}

LSTATUS RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result) {
  std::lock_guard<std::mutex> guard(g_storeMutex);
  // No rights are named, so the handle gets full access, or read access on a read-only root.
  return OpenLocked(key, subKey, kMaximumAllowed, result, false, nullptr);
}

// The reserved, class, options and security arguments are accepted and ignored.
LSTATUS RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access, const void*, PHKEY result,
                       LPDWORD disposition) {
  std::lock_guard<std::mutex> guard(g_storeMutex);
  return OpenLocked(key, subKey, access, result, true, disposition);
}

LSTATUS RegCreateKey(HKEY key, LPCSTR subKey, PHKEY result) {
  std::lock_guard<std::mutex> guard(g_storeMutex);
  return OpenLocked(key, subKey, kMaximumAllowed, result, true, nullptr);
}

LSTATUS RegCloseKey(HKEY key) {
  std::lock_guard<std::mutex> guard(g_storeMutex);
  const auto value = reinterpret_cast<std::uintptr_t>(key);
  // The predefined roots are not in the table and are never closed. Closing any other handle twice
  // gives ERROR_INVALID_HANDLE.
  if (value >= 0x80000000u && value <= 0x80000002u) return ERROR_SUCCESS;
  return g_handles.erase(value) == 1 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegFlushKey(HKEY key) {
  std::lock_guard<std::mutex> guard(g_storeMutex);
  SetRootsLocked();
  return Resolve(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;  // every write is on disk already
}

LSTATUS RegDeleteKey(HKEY key, LPCSTR subKey) {
  std::lock_guard<std::mutex> guard(g_storeMutex);
  // DeleteLocked would take a null name as the handle's own key, so it is refused first.
  if (subKey == nullptr) return ERROR_INVALID_PARAMETER;
  return DeleteLocked(key, subKey, false);
}

LSTATUS RegDeleteTree(HKEY key, LPCSTR subKey) {
  std::lock_guard<std::mutex> guard(g_storeMutex);
  return DeleteLocked(key, subKey, true);
}

LSTATUS RegQueryValueEx(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  std::lock_guard<std::mutex> guard(g_storeMutex);
  Target target;
  Key* node = nullptr;
  const LSTATUS located = Locate(key, target, &node);
  if (located != ERROR_SUCCESS) return located;
  const Value* value = FindValue(*node, NameOf(valueName));
  if (value == nullptr) return ERROR_FILE_NOT_FOUND;
  // Set before the data is copied, so the caller learns the type even when the buffer is too small
  // or absent.
  if (type != nullptr) *type = value->type;
  return CopyOut(value->data, data, dataSize);
}

LSTATUS RegSetValueEx(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
  // Null data with size 0 is allowed and stores an empty value.
  if (data == nullptr && dataSize != 0) return ERROR_INVALID_PARAMETER;
  const std::string name = NameOf(valueName);
  if (name.size() > 16383) return ERROR_INVALID_PARAMETER;
  const std::string bytes = data != nullptr ? std::string(reinterpret_cast<const char*>(data), dataSize) : std::string();
  std::lock_guard<std::mutex> guard(g_storeMutex);
  return ChangeValues(key, [&](Key& node, bool& changed) {
    // An existing value keeps its place in the order and the spelling of its name; only type and
    // data are replaced.
    Value* value = FindValue(node, name);
    if (value == nullptr) {
      node.values.push_back(Value{name, type, bytes});
      changed = true;
    } else if (value->type != type || value->data != bytes) {
      value->type = type;
      value->data = bytes;
      changed = true;
    }
    return ERROR_SUCCESS;
  });
}

LSTATUS RegDeleteValue(HKEY key, LPCSTR valueName) {
  const std::string name = NameOf(valueName);
  std::lock_guard<std::mutex> guard(g_storeMutex);
  return ChangeValues(key, [&](Key& node, bool& changed) {
    auto it = std::find_if(node.values.begin(), node.values.end(),
                           [&](const Value& value) { return NamesEqual(value.name, name); });
    if (it == node.values.end()) return ERROR_FILE_NOT_FOUND;
    node.values.erase(it);
    changed = true;
    return ERROR_SUCCESS;
  });
}

LSTATUS RegSetValue(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD) {
  if (type != REG_SZ || data == nullptr) return ERROR_INVALID_PARAMETER;
  HKEY target = nullptr;
  LSTATUS result = ERROR_SUCCESS;
  {
    // The lock ends with this block because RegSetValueEx takes the same mutex again.
    std::lock_guard<std::mutex> guard(g_storeMutex);
    result = OpenLocked(key, subKey, KEY_SET_VALUE | KEY_CREATE_SUB_KEY, &target, true, nullptr);
  }
  if (result != ERROR_SUCCESS) return result;
  // The length is measured here, terminator included; the caller's size argument is ignored.
  result = RegSetValueEx(target, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(data),
                         static_cast<DWORD>(std::strlen(data) + 1));
  RegCloseKey(target);
  return result;
}

LSTATUS RegQueryValue(HKEY key, LPCSTR subKey, LPSTR data, PLONG dataSize) {
  HKEY target = nullptr;
  LSTATUS result = RegOpenKeyEx(key, subKey, 0, KEY_QUERY_VALUE, &target);
  if (result != ERROR_SUCCESS) return result;
  // The caller's size is signed; zero or a negative number becomes 0, so it cannot turn into a
  // huge unsigned size.
  DWORD size = dataSize != nullptr && *dataSize > 0 ? static_cast<DWORD>(*dataSize) : 0;
  DWORD type = REG_NONE;
  result = RegQueryValueEx(target, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(data), dataSize ? &size : nullptr);
  RegCloseKey(target);
  if (dataSize != nullptr) *dataSize = static_cast<LONG>(size);
  return result;
}

// Looks up the key, checks the type and copies the data under one lock, without opening a handle
// for subKey.
LSTATUS RegGetValue(HKEY key, LPCSTR subKey, LPCSTR valueName, DWORD typeFilter, LPDWORD type, void* data,
                    LPDWORD dataSize) {
  if (data != nullptr && dataSize == nullptr) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> guard(g_storeMutex);
  Target target;
  Key* node = nullptr;
  LSTATUS located = Locate(key, target, &node);
  if (located != ERROR_SUCCESS) return located;
  std::vector<std::string> relative;
  if (!SplitPath(subKey, relative)) return ERROR_INVALID_PARAMETER;
  node = FindPath(*node, relative);
  if (node == nullptr) return ERROR_FILE_NOT_FOUND;
  const Value* value = FindValue(*node, NameOf(valueName));
  if (value == nullptr) return ERROR_FILE_NOT_FOUND;
  DWORD allowed = 0;
  switch (value->type) {
    case REG_NONE: allowed = RRF_RT_REG_NONE; break;
    case REG_SZ: allowed = RRF_RT_REG_SZ; break;
    case REG_EXPAND_SZ: allowed = RRF_RT_REG_EXPAND_SZ; break;
    case REG_BINARY: allowed = RRF_RT_REG_BINARY; break;
    // A number whose stored data has the wrong length matches no filter, so a caller asking for a
    // REG_DWORD receives 4 bytes or an error.
    case REG_DWORD: allowed = value->data.size() == 4 ? RRF_RT_REG_DWORD : 0; break;
    case REG_MULTI_SZ: allowed = RRF_RT_REG_MULTI_SZ; break;
    case REG_QWORD: allowed = value->data.size() == 8 ? RRF_RT_REG_QWORD : 0; break;
    default: break;
  }
  if ((allowed & typeFilter) == 0) return ERROR_UNSUPPORTED_TYPE;
  if (type != nullptr) *type = value->type;
  std::string bytes = value->data;
  // Strings may be stored without a terminator, and here the caller is sure to get one: the two
  // bytes "ab" come back as three, and the size reported counts the added zero.
  if ((value->type == REG_SZ || value->type == REG_EXPAND_SZ) && (bytes.empty() || bytes.back() != '\0'))
    bytes += '\0';
  // A list must end in two zeros: "a\0" becomes "a\0\0", and empty data becomes "\0\0".
  if (value->type == REG_MULTI_SZ) {
    while (bytes.size() < 2 || bytes[bytes.size() - 1] != '\0' || bytes[bytes.size() - 2] != '\0') bytes += '\0';
  }
  return CopyOut(bytes, static_cast<LPBYTE>(data), dataSize);
}

LSTATUS RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD, LPSTR keyClass, LPDWORD classSize,
                     FILETIME* lastWriteTime) {
  std::lock_guard<std::mutex> guard(g_storeMutex);
  Target target;
  Key* node = nullptr;
  const LSTATUS located = Locate(key, target, &node);
  if (located != ERROR_SUCCESS) return located;
  // index is a position in the sorted list at this moment, so creating or deleting keys between
  // calls shifts what follows. A caller that deletes while it enumerates should go from the last
  // index down.
  if (index >= node->keys.size()) return ERROR_NO_MORE_ITEMS;
  const LSTATUS copied = CopyName(node->keys[index].name, name, nameSize);
  if (copied != ERROR_SUCCESS) return copied;
  if (keyClass != nullptr && classSize != nullptr && *classSize > 0) keyClass[0] = '\0';
  if (classSize != nullptr) *classSize = 0;
  // The store keeps neither key classes nor write times, so both are returned as empty.
  if (lastWriteTime != nullptr) *lastWriteTime = FILETIME{0, 0};
  return ERROR_SUCCESS;
}

LSTATUS RegEnumKey(HKEY key, DWORD index, LPSTR name, DWORD nameSize) {
  // nameSize is a copy of the caller's number, so the length written back to it is lost.
  return RegEnumKeyEx(key, index, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
}

LSTATUS RegEnumValue(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameSize, LPDWORD, LPDWORD type,
                     LPBYTE data, LPDWORD dataSize) {
  std::lock_guard<std::mutex> guard(g_storeMutex);
  Target target;
  Key* node = nullptr;
  const LSTATUS located = Locate(key, target, &node);
  if (located != ERROR_SUCCESS) return located;
  // Values are numbered in the order they were first written, not by name.
  if (index >= node->values.size()) return ERROR_NO_MORE_ITEMS;
  const Value& value = node->values[index];
  const LSTATUS copied = CopyName(value.name, valueName, valueNameSize);
  if (copied != ERROR_SUCCESS) return copied;
  if (type != nullptr) *type = value.type;
  return CopyOut(value.data, data, dataSize);
}

// The name lengths leave out the terminator, so a buffer for RegEnumKeyEx or RegEnumValue needs
// one more: a longest name of 3 needs 4. The data length is the full byte count. Each output
// pointer may be null.
LSTATUS RegQueryInfoKey(HKEY key, LPSTR keyClass, LPDWORD classSize, LPDWORD, LPDWORD subKeys,
                        LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values, LPDWORD maxValueNameLength,
                        LPDWORD maxValueLength, LPDWORD securityDescriptorSize, FILETIME* lastWriteTime) {
  std::lock_guard<std::mutex> guard(g_storeMutex);
  Target target;
  Key* node = nullptr;
  const LSTATUS located = Locate(key, target, &node);
  if (located != ERROR_SUCCESS) return located;
  DWORD longestKey = 0, longestName = 0, longestData = 0;
  for (const Key& child : node->keys) longestKey = std::max<DWORD>(longestKey, static_cast<DWORD>(child.name.size()));
  for (const Value& value : node->values) {
    longestName = std::max<DWORD>(longestName, static_cast<DWORD>(value.name.size()));
    longestData = std::max<DWORD>(longestData, static_cast<DWORD>(value.data.size()));
  }
  if (keyClass != nullptr && classSize != nullptr && *classSize > 0) keyClass[0] = '\0';
  if (classSize != nullptr) *classSize = 0;
  if (subKeys != nullptr) *subKeys = static_cast<DWORD>(node->keys.size());
  if (maxSubKeyLength != nullptr) *maxSubKeyLength = longestKey;
  if (maxClassLength != nullptr) *maxClassLength = 0;
  if (values != nullptr) *values = static_cast<DWORD>(node->values.size());
  if (maxValueNameLength != nullptr) *maxValueNameLength = longestName;
  if (maxValueLength != nullptr) *maxValueLength = longestData;
  if (securityDescriptorSize != nullptr) *securityDescriptorSize = 0;
  if (lastWriteTime != nullptr) *lastWriteTime = FILETIME{0, 0};
  return ERROR_SUCCESS;
}

void OvRegistryStore::SetFolder(const std::string& folder, bool machineWritable) {
  std::lock_guard<std::mutex> guard(g_storeMutex);
  g_folder = folder;
  g_machineWritable = machineWritable;
  // The paths are rebuilt and the cached trees dropped at the next use. Open handles remain and
  // then refer to the same paths in the new files.
  g_rootsSet = false;
  g_reported.clear();
}

std::string OvRegistryStore::FilePath(HKEY root) {
  std::lock_guard<std::mutex> guard(g_storeMutex);
  SetRootsLocked();
  const auto value = reinterpret_cast<std::uintptr_t>(root);
  // Only the three predefined roots have a file; any other handle gives an empty string.
  if (value < 0x80000000u || value > 0x80000002u) return std::string();
  return g_roots[value - 0x80000000u].path;
}

OvRegistryStore::DamageHandler OvRegistryStore::SetDamageHandler(DamageHandler handler) {
  std::lock_guard<std::mutex> guard(g_storeMutex);
  // The swap leaves the previous handler in the parameter to be returned, so a caller can put it
  // back later. With an empty handler, damage is reported on stderr.
  std::swap(handler, g_damageHandler);
  return handler;
}

std::function<void()> OvRegistryStore::SetBeforeRenameHook(std::function<void()> hook) {
  std::lock_guard<std::mutex> guard(g_storeMutex);
  std::swap(hook, g_beforeRename);
  return hook;
}
