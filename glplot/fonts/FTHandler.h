#pragma once
// The font manager: finds TrueType files in the font directories fontconfig
// lists and builds FTGL fonts from them. "Arial", "Courier New" and
// "Times New Roman" stand for the Liberation families where the originals are
// missing, so the default fonts always exist.

#include "glplot/fonts/FontInfo.h"

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class FTFont;

namespace OvPlot {

class GLContext;
class OvFont;

class FTHandler {
public:
  struct FTFontInfo {
    std::string path;
    FontStyle style = Regular;
  };
  using FamilyMap = std::map<std::string, std::list<FTFontInfo>>;
  using const_iterator = FamilyMap::const_iterator;  // dereference ->first for the family name

  static FTHandler* Instance();

  // A new font (the caller owns it), or null for an unknown family.
  OvFont* GetFont(const FontInfo& info, const GLContext* context, unsigned resolution = 0);
  // The FTGL font behind such a font at this resolution (0: the default),
  // its glyphs kept in display lists or drawn afresh each time; null for
  // an unknown family. The caller owns it.
  FTFont* MakeGlyphFont(const FontInfo& info, unsigned resolution, bool displayLists);
  const_iterator begin();
  const_iterator end();
  static std::string GetDefaultFontName() { return "Arial"; }
  static std::string GetDefaultMonospaceName() { return "Courier New"; }
  void SetDefaultResolution(unsigned r) { defaultResolution_ = r; }
  unsigned DefaultResolution() const { return defaultResolution_; }

  // The file GetFont would use for a description; empty when unknown.
  std::string FontFile(const std::string& family, FontStyle style);
  // Reads these folders instead of fontconfig's (tests, and a later rescan).
  void ScanFolders(const std::vector<std::string>& folders);
  // Reads fontconfig's folders again (fonts installed since the first scan).
  void Rescan();

  ~FTHandler();
  FTHandler(const FTHandler&) = delete;
  FTHandler& operator=(const FTHandler&) = delete;

private:
  FTHandler();
  void EnsureScanned();

  struct Impl;
  std::unique_ptr<Impl> impl_;
  FamilyMap families_;
  bool scanned_ = false;
  unsigned defaultResolution_ = 96;
};

// The default font name of the font manager, for the view's text font.
std::string DefaultFontName();

}  // namespace OvPlot
