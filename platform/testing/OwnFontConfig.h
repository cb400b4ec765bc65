#pragma once
// A fontconfig configuration of a test's own for as long as the object
// lives: the machine's fonts and one more family whose name holds a '-'
// (a copy of one of the machine's font files renamed when fontconfig
// scans it), the character fontconfig's own tools escape when they print a
// pattern. It is the process's current configuration and, through
// FONTCONFIG_FILE, that of the programs the test runs (fc-list); both are
// put back afterwards.
#include <fontconfig/fontconfig.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

class OzOwnFontConfig {
public:
  // The family the copied font file is listed under.
  static constexpr const char* kDashedFamily = "Ozmira-Test Sans";

  OzOwnFontConfig() {
    const std::string font = AScalableFontFile();
    if (font.empty()) return;
    // TMPDIR may name a folder that is gone: /tmp then.
    std::error_code tmp;
    std::filesystem::path temporary = std::filesystem::temp_directory_path(tmp);
    if (tmp || !std::filesystem::is_directory(temporary, tmp)) temporary = "/tmp";
    std::string pattern = (temporary / "ozfonts-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    m_folder = pattern;
    std::error_code ec;
    std::filesystem::create_directories(m_folder + "/fonts", ec);
    const std::string copy = m_folder + "/fonts/dashed" + std::filesystem::path(font).extension().string();
    if (ec || !std::filesystem::copy_file(font, copy, ec)) return;
    // The configuration in force so far (the machine's, or the one
    // FONTCONFIG_FILE names) is the new one's base.
    std::string base = "/etc/fonts/fonts.conf";
    if (FcChar8* name = FcConfigGetFilename(nullptr, nullptr)) {
      base = reinterpret_cast<const char*>(name);
      FcStrFree(name);
    }
    {
      // Its own cache folder first: fontconfig writes the new folder's
      // cache to the first it may write to, not to the machine's.
      std::ofstream out(m_folder + "/fonts.conf");
      out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
          << "  <cachedir>" << m_folder << "/cache</cachedir>\n"
          << "  <include ignore_missing=\"yes\">" << base << "</include>\n"
          << "  <dir>" << m_folder << "/fonts</dir>\n"
          << "  <match target=\"scan\">\n    <test name=\"file\"><string>" << copy << "</string></test>\n"
          << "    <edit name=\"family\" mode=\"assign_replace\"><string>" << kDashedFamily << "</string></edit>\n"
          << "  </match>\n</fontconfig>\n";
      if (!out) return;
    }
    // Taken before FONTCONFIG_FILE changes: a process that has not used
    // fontconfig yet loads the machine's configuration here.
    m_before = FcConfigReference(nullptr);
    if (const char* before = ::getenv("FONTCONFIG_FILE")) {
      m_hadFile = true;
      m_fileBefore = before;
    }
    ::setenv("FONTCONFIG_FILE", (m_folder + "/fonts.conf").c_str(), 1);
    m_envChanged = true;
    FcConfig* own = FcInitLoadConfigAndFonts();
    if (own == nullptr) return;
    m_active = FcConfigSetCurrent(own) == FcTrue;
    // The library holds the configuration now.
    FcConfigDestroy(own);
  }
  ~OzOwnFontConfig() {
    if (m_before != nullptr) {
      FcConfigSetCurrent(m_before);
      FcConfigDestroy(m_before);
    }
    if (m_envChanged && m_hadFile)
      ::setenv("FONTCONFIG_FILE", m_fileBefore.c_str(), 1);
    else if (m_envChanged)
      ::unsetenv("FONTCONFIG_FILE");
    std::error_code ignored;
    if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
  }
  OzOwnFontConfig(const OzOwnFontConfig&) = delete;
  OzOwnFontConfig& operator=(const OzOwnFontConfig&) = delete;

  // False where the machine has no font file to copy or the configuration
  // could not be made.
  bool Active() const { return m_active; }

private:
  // The first by name of the machine's TrueType and OpenType files, so
  // that every run copies the same one.
  static std::string AScalableFontFile() {
    std::vector<std::string> files;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, static_cast<char*>(nullptr));
    FcFontSet* set = pattern != nullptr && objects != nullptr ? FcFontList(nullptr, pattern, objects) : nullptr;
    for (int i = 0; set != nullptr && i < set->nfont; ++i) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || file == nullptr) continue;
      const std::string path(reinterpret_cast<const char*>(file));
      const std::string extension = std::filesystem::path(path).extension().string();
      if (extension == ".ttf" || extension == ".otf") files.push_back(path);
    }
    if (set != nullptr) FcFontSetDestroy(set);
    if (objects != nullptr) FcObjectSetDestroy(objects);
    if (pattern != nullptr) FcPatternDestroy(pattern);
    return files.empty() ? std::string() : *std::min_element(files.begin(), files.end());
  }

  std::string m_folder;
  std::string m_fileBefore;
  bool m_hadFile = false;
  bool m_envChanged = false;
  bool m_active = false;
  FcConfig* m_before = nullptr;
};

// The first family of every font the current fontconfig configuration
// lists, as fc-list prints it unescaped (its plain pattern form writes a
// '-' in a name as "\-").
inline std::string OzFontFamiliesCommand() { return "fc-list --format '%{family[0]}\\n' : family"; }
