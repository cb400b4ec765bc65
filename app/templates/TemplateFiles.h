#pragma once
// Template files (".oztemplate"): one HTML page, plain or packed as a
// single-file web archive, that carries the template's "Configuration" XML
// in a comment marked "<!--NOCRYPT" (plain), "<!--CRYPT" (enciphered) or the
// older "<!--DO NOT EDIT THIS SECTION!" (plain).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/classlib/CString.h"

class TemplateConfiguration;
class XMLSection;

// The template cipher comes with the program; until it is installed an
// enciphered comment reads as no configuration and a locked template is
// not written.
struct TemplateCipher {
  std::function<CString(const CString&)> encipher;
  std::function<CString(const CString&)> decipher;
};
TemplateCipher& GetTemplateCipher();

// A site's customization package may replace the page of a built-in
// template; the program installs the look-up at start-up. An empty answer
// (or no look-up) leaves the program's own page.
using BuiltInTemplatePageSource = std::function<std::string(int resourceId)>;
BuiltInTemplatePageSource& GetBuiltInTemplatePageSource();

bool FindTemplateSectionMarker(const char* line, int& position, CString& marker, bool& enciphered);
CString ReadTemplateConfigurationText(const char* path);
// Where a line of the template file begins in its settings text.
struct TemplateSettingsLine {
  std::size_t offset = 0;
  int fileLine = 0;
};
// The same, with where each line of the file begins in the text (none for
// enciphered settings and web archives).
CString ReadTemplateConfigurationText(const char* path, std::vector<TemplateSettingsLine>* lines);
// Why the settings a template file holds cannot be read ("its settings are
// not well-formed at line 5: ..."); empty when they can or there are none.
CString DescribeTemplateSettingsFault(const char* path);
CString ReadConfigurationTextFromString(const std::string& pageText);
bool IsMhtFile(const char* path);
// The archive's page becomes htmlPath, its parts the folder beside it named
// after htmlPath's title and "_files" (given back in partsFolder).
bool UnpackMhtFile(const char* archivePath, const char* htmlPath, CString* partsFolder);
bool UnpackMhtText(const std::string& archiveText, const char* htmlPath);

bool ReplaceTemplateConfigurationSection(const char* path, const char* sectionText);
bool WriteTemplateConfiguration(const TemplateConfiguration& configuration, bool generic, const char* path);
bool WriteConfigurationSection(const XMLSection& section, const char* path, bool encipher);
// A new "Configuration" section of configuration made generic; the caller
// deletes it (the document it stands in goes with it).
XMLSection* BuildGenericConfigurationSection(const TemplateConfiguration& configuration);

CString ResolveConfigurationPath(const TemplateConfiguration& configuration);

// Modification time of a file in seconds since 1970; false when its status
// cannot be read.
bool GetFileModificationTime(const char* path, std::int64_t& seconds);
