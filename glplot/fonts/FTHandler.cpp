/*
 * Reads the font directories once, sorts the .ttf files into families_ by the family name FreeType
 * finds in them, and answers a request for a family, style and size with a new FTGL font. Control
 * runs from GetFont through MakeGlyphFont to FontFile, which starts the scan if none has happened.
 * ScanFolders throws the whole map away and fills it anew, so iterators from begin and end do not
 * outlive a call to it or to Rescan.
 */
#include "glplot/fonts/FTHandler.h"

#include "glplot/fonts/BitmapTextBatch.h"
#include "glplot/fonts/OvFont.h"

#include <FTGL/ftgl.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <dirent.h>
#include <sys/stat.h>

namespace OvPlot {

// Owns the FreeType library handle, which the scan uses to read names and styles. It stays null
// when FreeType cannot start, and ScanFolders then skips each file.
struct FTHandler::Impl {
  FT_Library library = nullptr;
  Impl() { FT_Init_FreeType(&library); }
  ~Impl() {
    if (library) FT_Done_FreeType(library);
  }
};

namespace {

bool HasTtf(const std::string& path) {
  std::string lower(path);
  // The unsigned char parameter matters: tolower on a negative char, as a byte of a non-ASCII path
  // can be, is undefined.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return lower.find(".ttf") != std::string::npos;
}

// The font directories fontconfig knows, sub-directories included.
std::vector<std::string> FontconfigFolders() {
  std::vector<std::string> folders;
  if (!FcInit()) return folders;
  FcConfig* config = FcConfigGetCurrent();
  FcStrList* dirs = FcConfigGetFontDirs(config);
  if (!dirs) return folders;
  while (FcChar8* d = FcStrListNext(dirs)) folders.emplace_back(reinterpret_cast<const char*>(d));
  FcStrListDone(dirs);
  return folders;
}

// Families the system's documents name, and the metric-compatible families
// that stand in for them.
const std::pair<const char*, const char*> kAliases[] = {
    {"Arial", "Liberation Sans"}, {"Courier New", "Liberation Mono"}, {"Times New Roman", "Liberation Serif"}};

}  // namespace

FTHandler* FTHandler::Instance() {
  static FTHandler handler;
  return &handler;
}

FTHandler::FTHandler() : impl_(std::make_unique<Impl>()) {}
FTHandler::~FTHandler() = default;

void FTHandler::EnsureScanned() {
  if (!scanned_) ScanFolders(FontconfigFolders());
}

void FTHandler::ScanFolders(const std::vector<std::string>& folders) {
  families_.clear();
  for (const std::string& folder : folders) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) continue;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) names.emplace_back(e->d_name);
    ::closedir(dir);
    // Directory order differs between file systems; name order keeps the
    // choice of file the same on every machine.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      std::string path = folder + "/" + name;
      if (!HasTtf(path)) continue;
      struct stat fs {};
      if (::stat(path.c_str(), &fs) != 0 || !S_ISREG(fs.st_mode)) continue;
      FT_Face face = nullptr;
      if (!impl_->library || FT_New_Face(impl_->library, path.c_str(), 0, &face) != 0) continue;
      // The flags add up to the FontStyle value: italic 2 and bold 1 give 3, BoldItalic.
      int style = 0;
      if (face->style_flags & FT_STYLE_FLAG_ITALIC) style += 2;
      if (face->style_flags & FT_STYLE_FLAG_BOLD) style += 1;
      if (face->family_name) families_[face->family_name].push_back({path, FontStyle(style)});
      FT_Done_Face(face);
    }
  }
  // Runs after all folders are read, so an installed family of that name keeps its own files. The
  // alias gets a copy of the target's list, and without the target it stays absent.
  for (const auto& [alias, target] : kAliases) {
    auto it = families_.find(target);
    if (!families_.count(alias) && it != families_.end()) families_[alias] = it->second;
  }
  // Set even when nothing was found, so an empty result is kept until ScanFolders or Rescan runs.
  scanned_ = true;
}

void FTHandler::Rescan() { ScanFolders(FontconfigFolders()); }

FTHandler::const_iterator FTHandler::begin() {
  EnsureScanned();
  return families_.cbegin();
}

FTHandler::const_iterator FTHandler::end() {
  EnsureScanned();
  return families_.cend();
}

std::string FTHandler::FontFile(const std::string& family, FontStyle style) {
  EnsureScanned();
  auto it = families_.find(family);
  if (it == families_.end() || it->second.empty()) return std::string();
  for (const FTFontInfo& f : it->second)
    if (f.style == style) return f.path;
  // No file has the wanted style, so the last one listed serves: with X-Bold.ttf and X-Regular.ttf
  // in one folder, a request for Italic gets X-Regular.ttf.
  return it->second.back().path;
}

FTFont* FTHandler::MakeGlyphFont(const FontInfo& info, unsigned resolution, bool displayLists) {
  const std::string path = FontFile(info.name, info.style);
  if (path.empty()) return nullptr;
  std::unique_ptr<FTFont> font;
  switch (info.type) {
    case Bitmap: font = std::make_unique<BatchableBitmapFont>(path.c_str()); break;
    case Pixmap: font = std::make_unique<FTPixmapFont>(path.c_str()); break;
    case Outline: font = std::make_unique<FTOutlineFont>(path.c_str()); break;
    case Polygonal: font = std::make_unique<FTPolygonFont>(path.c_str()); break;
    case ExtrudePolygon: font = std::make_unique<FTExtrudeFont>(path.c_str()); break;
    case Texture: font = std::make_unique<FTTextureFont>(path.c_str()); break;
    default: return nullptr;
  }
  // A file FreeType read during the scan but FTGL cannot load gives no font.
  if (font->Error() != 0) return nullptr;
  // Set before any glyph is made: FTGL decides per glyph when it makes it.
  font->UseDisplayList(displayLists);
  if (info.type == ExtrudePolygon) font->Depth(info.depth);
  const unsigned res = resolution ? resolution : defaultResolution_;
  // FTGL 2.4 takes the resolution argument but sets the face at 72 dpi, so
  // the size goes in as pixels at 72 dpi: points * resolution / 72.
  const unsigned pixels = unsigned(std::max(1.0, std::round(double(std::max(info.size, 1)) * res / 72.0)));
  if (!font->FaceSize(pixels, 72)) return nullptr;
  if (info.type == Bitmap) {
    std::string all;
    for (int c = 32; c < 127; ++c) all += char(c);
    font->Advance(all.c_str());  // builds the glyphs at once
  }
  return font.release();
}

OvFont* FTHandler::GetFont(const FontInfo& info, const GLContext* context, unsigned resolution) {
  FTFont* font = MakeGlyphFont(info, resolution, true);
  if (!font) return nullptr;
  // The resolved resolution is stored, not the 0, so a clone keeps it when the default changes
  // later.
  return new OvFTFont(info, font, context, resolution ? resolution : defaultResolution_);
}

std::string DefaultFontName() { return FTHandler::GetDefaultFontName(); }

}  // namespace OvPlot
