/*
 * Reads and writes INI files by loading the whole file into a list of lines on each call; nothing
 * is cached between calls. Lookups use the parsed names and values, while saving writes each
 * line's text, so comments and unknown lines survive an edit. The public functions hold one mutex
 * from load to end, which keeps the load, edit and save of a write together among the threads of
 * this process. Other processes are not held off by it.
 */
#include "platform/win/PrivateProfile.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The mutex is not recursive, so a public function that holds it must not call another one that
// takes it.
std::mutex& FileMutex() {
  static std::mutex mutex;
  return mutex;
}

// A null path becomes an empty one, which can't be opened, so readers see a file without lines.
std::string NativePath(const char* path) {
  std::string native(path ? path : "");
  for (char& c : native)
    if (c == '\\') c = '/';
  return native;
}

std::string Trim(const std::string& text) {
  const char* blanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return std::string();
  const std::size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

// Ignores case for the letters A to Z only; other bytes must match exactly.
bool SameName(const std::string& a, const char* b) {
  const std::size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Save writes text alone, so a changed name or value reaches the file only if text is rebuilt too.
struct Line {
  // Other stands for blank lines, comments and lines without '='.
  enum Kind { Other, Section, Key } kind = Other;
  std::string text;   // the line as read, for lines kept unchanged
  std::string name;   // section or key name
  std::string value;  // key value, trimmed
};

struct IniFile {
  std::vector<Line> lines;
  bool crlf = false;
  bool exists = false;

  // Returns false when the file can't be opened. Callers go on with an empty list, so a reader
  // falls back to its default and a writer starts a new file.
  bool Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return false;
    exists = true;
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t start = 0;
    while (start < content.size()) {
      std::size_t end = content.find('\n', start);
      if (end == std::string::npos) end = content.size();
      std::string text = content.substr(start, end - start);
      if (!text.empty() && text.back() == '\r') {
        text.pop_back();
        // One line ending in CR LF is enough to make Save write every line that way.
        crlf = true;
      }
      lines.push_back(Parse(text));
      // The loop stops right after a final line break, so "a\nb" and "a\nb\n" both load as two
      // lines; Save ends the last one with a break in either case.
      start = end + 1;
    }
    return true;
  }

  // "[ Main ] x" is a section named "Main", and "a = b = c" is a key "a" with the value "b = c",
  // since the first '=' divides. A header without ']' takes the rest of the line as its name.
  static Line Parse(const std::string& text) {
    Line line;
    line.text = text;
    const std::string trimmed = Trim(text);
    if (!trimmed.empty() && trimmed[0] == '[') {
      line.kind = Line::Section;
      const std::size_t close = trimmed.find(']');
      // substr takes a length: in "[Main]" the bracket is at 5, and 5 - 1 = 4 characters start at
      // 1.
      line.name = Trim(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    } else if (!trimmed.empty() && trimmed[0] != ';') {
      const std::size_t equals = trimmed.find('=');
      if (equals != std::string::npos) {
        line.kind = Line::Key;
        line.name = Trim(trimmed.substr(0, equals));
        line.value = Trim(trimmed.substr(equals + 1));
      }
    }
    return line;
  }

  // Index of the first header of section, or -1.
  long FindSection(const char* section) const {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].kind == Line::Section && SameName(lines[i].name, section)) return static_cast<long>(i);
    // When a section name occurs twice, only the first is found; keys under the second are out of
    // reach.
    return -1;
  }

  // One past the last line belonging to the section that starts at header.
  std::size_t SectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < lines.size() && lines[i].kind != Line::Section) ++i;
    return i;
  }

  // Takes the result of FindSection as it is, so a missing section simply gives a missing key. The
  // first of several equal keys wins.
  long FindKey(long header, const char* key) const {
    if (header < 0) return -1;
    const std::size_t end = SectionEnd(static_cast<std::size_t>(header));
    for (std::size_t i = static_cast<std::size_t>(header) + 1; i < end; ++i)
      if (lines[i].kind == Line::Key && SameName(lines[i].name, key)) return static_cast<long>(i);
    return -1;
  }

  bool Save(const std::string& path) const {
    const char* eol = crlf ? "\r\n" : "\n";
    std::string content;
    for (const Line& line : lines) {
      content += line.text;
      content += eol;
    }
    // Written beside the file and moved over it, so a failed write leaves
    // the old file whole.
    std::string temp = path + ".XXXXXX";
    // The temporary file lies in the same folder, so the rename stays within one file system and
    // replaces the old file in one step.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    // mkstemp creates the file for its owner alone; the old file's mode is carried over, and a new
    // file gets 0644.
    struct stat old;
    ::fchmod(fd, ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    bool ok = true;
    std::size_t done = 0;
    // write may take fewer bytes than asked, so it is repeated from where it stopped.
    while (ok && done < content.size()) {
      const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
      if (n <= 0) ok = false;
      else done += static_cast<std::size_t>(n);
    }
    // fsync and close stand left of && so that they run even after a failed write. The data is on
    // disk before the rename makes it the real file.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
  }
};

// Names, values and sections that a line of the file could not give back.
bool Writable(const char* text, const char* forbidden) {
  // With forbidden null, only line breaks are refused.
  return std::strpbrk(text, "\r\n") == nullptr && (!forbidden || std::strpbrk(text, forbidden) == nullptr);
}

// Copies a list of names as zero-terminated entries with a final zero.
DWORD CopyList(const std::vector<std::string>& names, LPSTR buffer, DWORD size) {
  // Names "ab" and "cd" in ten bytes give "ab\0cd\0\0" and the result 6, which leaves out the
  // final zero. In six bytes the second name is cut: "ab\0c\0\0", with the result 4, size - 2, as
  // the sign of a cut list.
  if (!buffer || size == 0) return 0;
  if (size == 1) {
    buffer[0] = '\0';
    return 0;
  }
  DWORD used = 0;
  for (const std::string& name : names) {
    // Room for the name, its terminator and the final terminator.
    if (used + name.size() + 2 > size) {
      // Earlier entries may already fill size - 1 bytes, so the subtraction is guarded against
      // wrapping below zero. The room is always less than the name's length, so the copy stays
      // inside the name.
      const DWORD room = used < size - 2 ? size - 2 - used : 0;
      std::memcpy(buffer + used, name.data(), room);
      buffer[size - 2] = '\0';
      buffer[size - 1] = '\0';
      return size - 2;
    }
    std::memcpy(buffer + used, name.c_str(), name.size() + 1);
    used += static_cast<DWORD>(name.size() + 1);
  }
  buffer[used] = '\0';
  // An empty list still ends in two zeros for callers that look for the pair.
  if (used == 0 && size > 1) buffer[1] = '\0';
  return used;
}

// Cuts the text to fit and always terminates it: "hello" in four bytes gives "hel" and the result
// 3.
DWORD CopyText(const std::string& text, LPSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  const std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<DWORD>(n);
}

}  // namespace

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                              LPCSTR fileName) {
  std::lock_guard<std::mutex> lock(FileMutex());
  IniFile file;
  file.Load(NativePath(fileName));
  std::vector<std::string> names;
  // Without a section the section names are listed, and without a key the key names of the
  // section.
  if (!section) {
    for (const Line& line : file.lines)
      if (line.kind == Line::Section) names.push_back(line.name);
    return CopyList(names, buffer, size);
  }
  const long header = file.FindSection(section);
  if (!key) {
    if (header >= 0) {
      const std::size_t end = file.SectionEnd(static_cast<std::size_t>(header));
      for (std::size_t i = static_cast<std::size_t>(header) + 1; i < end; ++i)
        if (file.lines[i].kind == Line::Key) names.push_back(file.lines[i].name);
      return CopyList(names, buffer, size);
    }
    // A missing section gives the default as one plain text, not as a list with two final zeros.
    return CopyText(Trim(defaultValue ? defaultValue : ""), buffer, size);
  }
  const long found = file.FindKey(header, key);
  if (found < 0) return CopyText(Trim(defaultValue ? defaultValue : ""), buffer, size);
  std::string value = file.lines[static_cast<std::size_t>(found)].value;
  // One matching pair of quotes is removed after trimming, so quotes let a value keep blanks at
  // its ends. A lone quote character is shorter than two and stays.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return CopyText(value, buffer, size);
}

// Unlike the buffer version, this tells a missing key from an empty value and never cuts the text.
// On false, value is unchanged.
bool GetPrivateProfileValue(LPCSTR section, LPCSTR key, std::string& value, LPCSTR fileName) {
  if (!section || !key) return false;
  std::lock_guard<std::mutex> lock(FileMutex());
  IniFile file;
  file.Load(NativePath(fileName));
  const long found = file.FindKey(file.FindSection(section), key);
  if (found < 0) return false;
  value = file.lines[static_cast<std::size_t>(found)].value;
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return true;
}

// Returns the names uncut and in file order, with repeated ones repeated.
std::vector<std::string> GetPrivateProfileNames(LPCSTR section, LPCSTR fileName) {
  std::lock_guard<std::mutex> lock(FileMutex());
  IniFile file;
  file.Load(NativePath(fileName));
  std::vector<std::string> names;
  if (!section) {
    for (const Line& line : file.lines)
      if (line.kind == Line::Section) names.push_back(line.name);
    return names;
  }
  const long header = file.FindSection(section);
  if (header < 0) return names;
  const std::size_t end = file.SectionEnd(static_cast<std::size_t>(header));
  for (std::size_t i = static_cast<std::size_t>(header) + 1; i < end; ++i)
    if (file.lines[i].kind == Line::Key) names.push_back(file.lines[i].name);
  return names;
}

DWORD GetPrivateProfileSectionNames(LPSTR buffer, DWORD size, LPCSTR fileName) {
  // Takes no lock itself, because the function it calls does.
  return GetPrivateProfileString(nullptr, nullptr, "", buffer, size, fileName);
}

// A null key deletes the whole section and a null value deletes the key; deleting what is not
// there succeeds without touching the file.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
  if (!section && !key && !value) return TRUE;  // every write is on disk already
  if (!section || !fileName) return FALSE;
  if (!Writable(section, "]")) return FALSE;
  // Such a key would be read back as another key, a section header or a comment.
  if (key && (!Writable(key, "=") || Trim(key).empty() || key[0] == '[' || key[0] == ';')) return FALSE;
  if (value && !Writable(value, nullptr)) return FALSE;

  std::lock_guard<std::mutex> lock(FileMutex());
  const std::string path = NativePath(fileName);
  IniFile file;
  file.Load(path);
  long header = file.FindSection(section);

  if (!key) {
    if (header < 0) return TRUE;
    const std::size_t end = file.SectionEnd(static_cast<std::size_t>(header));
    // The range runs from the header to just before the next one, so comments inside the section
    // go too.
    file.lines.erase(file.lines.begin() + header, file.lines.begin() + static_cast<long>(end));
    return file.Save(path) ? TRUE : FALSE;
  }
  const long found = file.FindKey(header, key);
  if (!value) {
    if (found < 0) return TRUE;
    file.lines.erase(file.lines.begin() + found);
    return file.Save(path) ? TRUE : FALSE;
  }

  Line line;
  line.kind = Line::Key;
  line.name = Trim(key);
  line.value = Trim(value);
  // The text keeps blanks as given, while name and value are trimmed as Parse would do on the next
  // load. An existing line is replaced whole, so its old spacing is lost.
  line.text = std::string(key) + "=" + value;
  if (found >= 0) {
    file.lines[static_cast<std::size_t>(found)] = line;
  } else {
    if (header < 0) {
      Line head;
      head.kind = Line::Section;
      head.name = Trim(section);
      head.text = "[" + std::string(section) + "]";
      file.lines.push_back(head);
      header = static_cast<long>(file.lines.size() - 1);
    }
    // After the section's last key, before any blank lines that close it.
    std::size_t at = file.SectionEnd(static_cast<std::size_t>(header));
    // With the header at 0, a key at 1, a blank line at 2 and the next header at 3, at goes from 3
    // to 2, and the blank line still separates the sections. A comment stops the walk, so the key
    // goes below it.
    while (at > static_cast<std::size_t>(header) + 1 && file.lines[at - 1].kind == Line::Other &&
           Trim(file.lines[at - 1].text).empty())
      --at;
    file.lines.insert(file.lines.begin() + static_cast<long>(at), line);
  }
  return file.Save(path) ? TRUE : FALSE;
}
