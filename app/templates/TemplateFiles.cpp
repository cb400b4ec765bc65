#include "app/templates/TemplateFiles.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "app/templates/TemplateConfiguration.h"
#include "app/templates/TemplateNames.h"
#include "app/templates/TemplatesFolder.h"
#include "platform/mht/WebArchive.h"
#include "platform/win/HtmlResources.h"
#include "platform/win/MessageBox.h"
#include "reportgen/TextFile.h"
#include "utilities/config/XMLSection.h"
#include "utilities/files/OvFile.h"
#include "utilities/files/OvPath.h"

namespace {

const char kCryptMarker[] = "<!--CRYPT";
const char kOldMarker[] = "<!--DO NOT EDIT THIS SECTION!";
const char kPlainMarker[] = "<!--NOCRYPT";

CString FindBodyTag(const CString& line, int& position) {
  CString lower = line;
  lower.MakeLower();
  position = lower.Find("<body");
  return lower;
}

// Deciphers an enciphered section; without the cipher there is none.
CString DecipherSection(const CString& text) {
  const auto& decipher = GetTemplateCipher().decipher;
  return decipher ? decipher(text) : CString();
}

// The comment text of a serialised "Configuration", marker and "-->"
// included; empty when a locked template cannot be enciphered.
bool MakeSectionComment(CString xml, bool encipher, const char* format, CString& comment) {
  const char* marker = kPlainMarker;
  if (encipher) {
    const auto& cipher = GetTemplateCipher().encipher;
    if (!cipher) return false;
    xml = cipher(xml);
    marker = kCryptMarker;
  }
  comment.Format(format, marker, xml.GetString(), "-->");
  return true;
}

}  // namespace

TemplateCipher& GetTemplateCipher() {
  static TemplateCipher cipher;
  return cipher;
}

BuiltInTemplatePageSource& GetBuiltInTemplatePageSource() {
  static BuiltInTemplatePageSource source;
  return source;
}

bool FindTemplateSectionMarker(const char* line, int& position, CString& marker, bool& enciphered) {
  const CString text(line);
  for (const char* candidate : {kCryptMarker, kOldMarker, kPlainMarker}) {
    const int at = text.Find(candidate);
    if (at >= 0) {
      position = at;
      marker = candidate;
      enciphered = candidate == kCryptMarker;
      return true;
    }
  }
  return false;
}

bool GetFileModificationTime(const char* path, std::int64_t& seconds) {
  struct stat status;
  if (::stat(path, &status) != 0) return false;
  seconds = static_cast<std::int64_t>(status.st_mtime);
  return true;
}

bool IsMhtFile(const char* path) {
  CTextFileRead file(path);
  if (!file.IsOpen()) return false;
  std::string line;
  if (!file.ReadLine(line)) return false;
  return line.rfind("From:", 0) == 0 || line.rfind("MIME-Version: 1.0", 0) == 0 ||
         line.rfind("Content-Type: multipart/related;", 0) == 0;
}

bool UnpackMhtFile(const char* archivePath, const char* htmlPath, CString* partsFolder) {
  const CString folder = OvGetDirectory(htmlPath);
  const CString parts = OvGetFileTitle(htmlPath) + "_files";
  if (partsFolder) *partsFolder = OvPathAppend(folder, parts);
  return ::UnpackMhtFile(archivePath, folder.str(), OvGetFileName(htmlPath).str(), parts.str());
}

bool UnpackMhtText(const std::string& archiveText, const char* htmlPath) {
  const CString folder = OvGetDirectory(htmlPath);
  return ::UnpackMhtText(archiveText, folder.str(), OvGetFileName(htmlPath).str(),
                         (OvGetFileTitle(htmlPath) + "_files").str());
}

CString ReadTemplateConfigurationText(const char* path) { return ReadTemplateConfigurationText(path, nullptr); }

CString ReadTemplateConfigurationText(const char* path, std::vector<TemplateSettingsLine>* lines) {
  if (lines != nullptr) lines->clear();
  CString page = path;
  CString partsFolder;
  const bool archive = IsMhtFile(path);
  if (archive) {
    page = OvGetTempFileName(GetTempFolder(), "oztmp", "htm");
    if (page.IsEmpty()) return CString();
    if (!UnpackMhtFile(path, page, &partsFolder)) {
      OvFile::Remove(page);
      OvRemoveDirectory(partsFolder);
      return CString();
    }
  }
  CString section;
  {
    CTextFileRead file(page);
    std::string line;
    int number = 0;
    while (file.IsOpen() && file.ReadLine(line)) {
      ++number;
      int position = 0;
      CString marker;
      bool enciphered = false;
      if (!FindTemplateSectionMarker(line.c_str(), position, marker, enciphered)) continue;
      // Where each line of the file begins in the text (the marker counted,
      // as it is taken away below at the front).
      std::vector<TemplateSettingsLine> starts;
      CString text;
      const std::size_t end = line.find("-->", static_cast<std::size_t>(position));
      starts.push_back({0, number});
      if (end != std::string::npos) {
        text = line.substr(static_cast<std::size_t>(position), end - static_cast<std::size_t>(position));
      } else {
        // The rest of the marker's line is not part of the settings.
        text = marker;
        while (file.ReadLine(line)) {
          ++number;
          starts.push_back({static_cast<std::size_t>(text.GetLength()), number});
          text += line.c_str();
          if (line.find("-->") != std::string::npos) break;
        }
      }
      if (text.Left(marker.GetLength()) == marker) {
        text = text.Mid(marker.GetLength());
        for (TemplateSettingsLine& start : starts)
          start.offset = start.offset > static_cast<std::size_t>(marker.GetLength())
                             ? start.offset - static_cast<std::size_t>(marker.GetLength())
                             : 0;
      }
      text.Replace(marker, "");
      if (const int close = text.Find("-->"); close >= 0) text = text.Left(close);
      section = enciphered ? DecipherSection(text) : text;
      if (lines != nullptr && !enciphered && !archive) *lines = starts;
    }
  }
  if (archive) {
    OvFile::Remove(page);
    if (FileExist(partsFolder) == 1) OvRemoveDirectory(partsFolder);
  }
  return section;
}

namespace {

// Whether a page opens a settings comment that never closes: a template cut
// short reads as one without settings, and would run as a plain page.
bool HasUnclosedSettingsSection(const char* path) {
  if (IsMhtFile(path)) return false;
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream read;
  read << file.rdbuf();
  const std::string text = read.str();
  for (const char* marker : {kCryptMarker, kOldMarker, kPlainMarker}) {
    const std::size_t at = text.find(marker);
    if (at != std::string::npos) return text.find("-->", at) == std::string::npos;
  }
  return false;
}

}  // namespace

CString DescribeTemplateSettingsFault(const char* path) {
  std::vector<TemplateSettingsLine> lines;
  const CString text = ReadTemplateConfigurationText(path, &lines);
  if (text.IsEmpty() && HasUnclosedSettingsSection(path)) return "its settings section has no closing \"-->\"";
  if (text.IsEmpty()) return CString();
  XMLSection::ParseFailure failure;
  std::unique_ptr<XMLSection> xml(XMLSection::CreateXMLSectionFromString(text, &failure));
  if (xml) return xml->HasSection("Configuration", 1) ? CString() : CString("its settings hold no Configuration element");
  // The text is the file's lines joined: its first line holds them all, so
  // the column tells the place in the file.
  int fileLine = 0;
  if (failure.line == 1 && failure.column > 0) {
    const std::size_t offset = static_cast<std::size_t>(failure.column - 1);
    for (const TemplateSettingsLine& start : lines)
      if (start.offset <= offset) fileLine = start.fileLine;
  }
  CString why;
  if (fileLine > 0)
    why.Format("its settings are not well-formed at line %d: %s", fileLine, failure.message.GetString());
  else
    why.Format("its settings are not well-formed: %s", failure.message.GetString());
  return why;
}

CString ReadConfigurationTextFromString(const std::string& pageText) {
  int position = -1;
  const char* marker = nullptr;
  for (const char* candidate : {kCryptMarker, kOldMarker, kPlainMarker}) {
    const std::size_t at = pageText.find(candidate);
    if (at != std::string::npos) {
      position = static_cast<int>(at);
      marker = candidate;
      break;
    }
  }
  if (!marker) return CString();
  const std::size_t end = pageText.find("-->", static_cast<std::size_t>(position));
  if (end == std::string::npos) return CString();
  // Only the blanks and line ends before "-->" are dropped: pages written
  // with "-->" straight after the XML keep their last character.
  std::size_t stop = end;
  while (stop > static_cast<std::size_t>(position) &&
         (pageText[stop - 1] == '\r' || pageText[stop - 1] == '\n' || pageText[stop - 1] == ' ' ||
          pageText[stop - 1] == '\t'))
    --stop;
  CString text = pageText.substr(static_cast<std::size_t>(position), stop - static_cast<std::size_t>(position));
  text.Replace(marker, "");
  return marker == kCryptMarker ? DecipherSection(text) : text;
}

namespace {

// The page's lines with its configuration comment replaced by the section
// text (or taken out when that is empty), or, when the page has none, the
// text put on lines of its own before the first "<body", else at the end.
// The first of the two that a line holds decides.
std::vector<std::string> PageLinesWithSection(const std::vector<std::string>& lines, const CString& section) {
  std::vector<std::string> out;
  std::string current;
  const auto endLine = [&] {
    out.push_back(current);
    current.clear();
  };
  bool handled = false;
  for (std::size_t next = 0; next < lines.size(); ++next) {
    const std::string& line = lines[next];
    int position = 0;
    CString marker;
    bool enciphered = false;
    int body = -1;
    if (handled) {
      current = line;
      endLine();
    } else if (FindTemplateSectionMarker(line.c_str(), position, marker, enciphered)) {
      current = line.substr(0, static_cast<std::size_t>(position));
      std::size_t close = line.find("-->", static_cast<std::size_t>(position));
      while (close == std::string::npos && next + 1 < lines.size()) close = lines[++next].find("-->");
      if (!section.IsEmpty()) {
        current += section.GetString();
        endLine();
      }
      if (close != std::string::npos) current += lines[next].substr(close + 3);
      endLine();
      handled = true;
    } else if (!section.IsEmpty() && (FindBodyTag(line.c_str(), body), body >= 0)) {
      current = line.substr(0, static_cast<std::size_t>(body));
      endLine();
      current = section.GetString();
      endLine();
      current = line.substr(static_cast<std::size_t>(body));
      endLine();
      handled = true;
    } else {
      current = line;
      endLine();
    }
  }
  // A page with neither (a fragment without "<body") would lose the
  // configuration while the write reports success: it goes at the end.
  if (!handled && !section.IsEmpty()) {
    current = section.GetString();
    endLine();
  }
  return out;
}

// The same for a page held in memory, keeping its line ends (CR LF when its
// first line ends so) and whether its last line has one.
std::string PageWithSection(const std::string& page, const CString& section) {
  const std::size_t firstEnd = page.find('\n');
  const bool dos = firstEnd != std::string::npos && firstEnd > 0 && page[firstEnd - 1] == '\r';
  const std::string end = dos ? "\r\n" : "\n";
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < page.size()) {
    std::size_t stop = page.find('\n', from);
    if (stop == std::string::npos) stop = page.size();
    std::string line = page.substr(from, stop - from);
    if (dos && !line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    from = stop + 1;
  }
  const bool finalEnd = !page.empty() && page.back() == '\n';
  const std::vector<std::string> edited = PageLinesWithSection(lines, section);
  std::string text;
  for (std::size_t n = 0; n < edited.size(); ++n) {
    // The section's own lines end as the page's do.
    for (char c : edited[n]) {
      if (c == '\n' && dos && (text.empty() || text.back() != '\r')) text += '\r';
      text += c;
    }
    if (n + 1 < edited.size() || finalEnd) text += end;
  }
  return text;
}

bool ReadWholeFile(const char* path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  bytes = text.str();
  return !in.bad();
}

void ReportTemporaryFileFailure() {
  OvMessageBox(nullptr, "Could not create the temporary template file.", "Ozmira", MB_OK | MB_ICONERROR);
}

// The new page replaces the old one in one step: a failure keeps the old
// template whole.
bool RenameOverTemplate(const CString& temporary, const CString& path) {
  if (std::rename(temporary, path) == 0) return true;
  OvFile::Remove(temporary);
  ReportTemporaryFileFailure();
  return false;
}

// Writes the bytes to the temporary name and renames it over the template.
bool ReplaceFileBytes(const CString& path, const CString& temporary, const std::string& bytes) {
  {
    std::ofstream out(temporary.str(), std::ios::binary | std::ios::trunc);
    if (!out) {
      ReportTemporaryFileFailure();
      return false;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      OvFile::Remove(temporary);
      ReportTemporaryFileFailure();
      return false;
    }
  }
  return RenameOverTemplate(temporary, path);
}

// A web-archive template: the section goes into the archive's page, which
// keeps its charset and transfer encoding, and the archive is packed again
// with its other parts as they were.
bool ReplaceArchiveConfigurationSection(const CString& path, const CString& temporary, const CString& section) {
  std::string archive;
  if (!ReadWholeFile(path, archive)) {
    OvMessageBox(nullptr, "Could not open template file.", "Ozmira", MB_OK | MB_ICONERROR);
    return false;
  }
  std::string rebuilt, error;
  const auto edit = [&](std::string& page) {
    page = PageWithSection(page, section);
    return true;
  };
  if (!EditMhtRootPage(archive, edit, rebuilt, &error)) {
    OvMessageBox(nullptr, CString("Could not write the configuration into the template's page. ") + error.c_str(),
                 "Ozmira", MB_OK | MB_ICONERROR);
    return false;
  }
  return ReplaceFileBytes(path, temporary, rebuilt);
}

}  // namespace

bool ReplaceTemplateConfigurationSection(const char* path, const char* sectionText) {
  if (!OvFile::FileExists(path)) return false;
  const CString temporary = CString(path) + ".tmp";
  const CString newSection(sectionText);
  if (IsMhtFile(path)) return ReplaceArchiveConfigurationSection(path, temporary, newSection);
  {
    CTextFileRead reader(path);
    if (!reader.IsOpen()) {
      OvMessageBox(nullptr, "Could not open template file.", "Ozmira", MB_OK | MB_ICONERROR);
      return false;
    }
    CTextFileWrite writer(temporary, CTextFileBase::TE_UTF8);
    if (!writer.IsOpen()) {
      ReportTemporaryFileFailure();
      return false;
    }
    // The page's lines; the empty text after a final line end is no line
    // of its own, so rewriting never makes the page grow.
    std::vector<std::string> lines;
    for (std::string line; reader.ReadLine(line);) lines.push_back(line);
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    for (const std::string& line : PageLinesWithSection(lines, newSection)) {
      writer.Write(line);
      writer.WriteEndl();
    }
    reader.Close();
    if (!writer.Close()) {
      OvFile::Remove(temporary);
      ReportTemporaryFileFailure();
      return false;
    }
  }
  return RenameOverTemplate(temporary, path);
}

bool WriteTemplateConfiguration(const TemplateConfiguration& configuration, bool generic, const char* path) {
  XMLSection document;
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Configuration"));
  configuration.Write(section.get(), generic);
  CString xml;
  if (!document.Flush(xml, false, true)) return false;
  if (const int at = xml.Find("?>"); at >= 1) xml = xml.Mid(at + 2);
  CString comment;
  if (!MakeSectionComment(xml, !configuration.password.IsEmpty(), "%s\n%s%s\n", comment)) return false;
  return ReplaceTemplateConfigurationSection(path, comment);
}

bool WriteConfigurationSection(const XMLSection& section, const char* path, bool encipher) {
  CString xml;
  if (!section.Flush(xml, true, false)) return false;
  CString comment;
  if (!MakeSectionComment(xml, encipher, "%s%s%s\n", comment)) return false;
  return ReplaceTemplateConfigurationSection(path, comment);
}

XMLSection* BuildGenericConfigurationSection(const TemplateConfiguration& configuration) {
  TemplateConfiguration copy = configuration;
  copy.ClearDataSpecificSettings();
  XMLSection document;
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Configuration"));
  copy.Write(section.get(), true);
  return static_cast<XMLSection*>(section.release());
}

CString ResolveConfigurationPath(const TemplateConfiguration& configuration) {
  if (!configuration.path.IsEmpty() && OvFile::FileExists(configuration.path)) return configuration.path;
  CString folder = GetTemplatesFolder();
  if (!configuration.application.IsEmpty()) {
    const CString sub = OvPathAppend(folder, configuration.application);
    if (FileExist(sub) == 1) folder = sub;
  }
  CString path = OvPathAppend(folder, configuration.name);
  if (path.GetLength() < 11 || path.Mid(path.GetLength() - 11).CompareNoCase(".oztemplate") != 0)
    path += ".oztemplate";
  return OvFile::FileExists(path) ? path : CString();
}

bool TemplateConfiguration::LoadFromFile(const char* file, bool keepCurrent, bool& found) {
  if (!keepCurrent) Reset();
  found = false;
  if (!OvFile::FileExists(file) || OvFile::GetEncoding(file, true) == OvFile::EncodingUnknown) return false;
  const CString text = ReadTemplateConfigurationText(file);
  name = OvGetFileTitle(file);
  if (!text.IsEmpty()) {
    std::unique_ptr<XMLSection> xml(XMLSection::CreateXMLSectionFromString(text));
    if (xml) {
      if (xml->ChangeSubSection("Configuration")) {
        Read(xml.get());
        found = true;
      }
    }
  }
  std::int64_t seconds = 0;
  fileTime = GetFileModificationTime(file, seconds) ? seconds : 0;
  const CString folder = OvGetDirectory(file);
  const CString templates = GetTemplatesFolder();
  if (!OvComparePaths(folder, templates) && OvFile::FileExists(folder + ".ozapplication"))
    application = OvGetFileName(folder);
  path = file;
  return true;
}

void TemplateConfiguration::LoadBuiltIn(int resourceId, bool keepCurrent) {
  if (!keepCurrent) Reset();
  const BuiltInTemplatePageSource& customized = GetBuiltInTemplatePageSource();
  std::string page = customized ? customized(resourceId) : std::string();
  if (page.empty()) {
    const void* data = nullptr;
    std::size_t size = 0;
    if (!OvFindHtmlResource(static_cast<unsigned>(resourceId), data, size)) return;
    page.assign(static_cast<const char*>(data), size);
  }
  ReadFromString(page);
  name = GetDefaultTemplateObjective(resourceId);
}

void TemplateConfiguration::ReadFromString(const std::string& page) {
  const CString text = ReadConfigurationTextFromString(page);
  if (!text.IsEmpty()) {
    std::unique_ptr<XMLSection> xml(XMLSection::CreateXMLSectionFromString(text));
    if (xml) {
      name.Empty();
      if (xml->ChangeSubSection("Configuration")) Read(xml.get());
    }
  }
  std::wstring wide;
  CTextFileBase::ConvertCharToWstring(page.c_str(), wide);
  pageText = wide;
}
