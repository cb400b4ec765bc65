/*
 * Reads an optional customization package, a zip archive named "*.appconfig", and keeps what it
 * brings: the welcome page, the application's name, default templates and pictures. Read must run
 * first; it clears the earlier state, loads the package and completes the page, with built-in
 * values for what is missing. The button picture and the icon are not kept but read from the
 * package again at each request, through the path that Read stored. Icons take two steps,
 * ParseIconFile to cut the first image out of the file and DecodeIconPicture to turn it into
 * pixels. Problems all pass through Report, which records each and shows the first.
 */
#include "app/shell/welcome/OzmiraCustomization.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "app/core/AppFolders.h"
#include "app/templates/PackageArchive.h"
#include "platform/toolkit/Markup.h"
#include "platform/toolkit/commandbars/XTPCommandBars.h"
#include "platform/toolkit/commandbars/XTPImageManager.h"
#include "platform/win/MessageBox.h"
#include "utilities/config/XMLSection.h"
#include "utilities/system/OvSystemInfo.h"
#include "winframework/app/SystemHelpers.h"

namespace {

// SetApplicationButtonImage puts the same picture under both of these ids.
constexpr int kApplicationButtonImage = 132;
constexpr int kMainFrameImage = 128;

// Ties a file name in the package to the number under which GetDefaultTemplate finds its text.
struct TemplateEntry {
  const char* name;
  int resourceNumber;
};
const TemplateEntry kTemplateEntries[] = {
    {"default_pca_.htm", 147}, {"default_pls_.htm", 148},     {"default_opls_.htm", 145},
    {"default_plsda_.htm", 150}, {"default_oplsda_.htm", 146},
};

std::string Lower(std::string text) {
  // The parameter is unsigned char because tolower is undefined for negative values, which a plain
  // char above 127 may have.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool EndsWith(const std::string& name, const std::string& tail) {
  // Only the name is lowered, so tail must be given in lower case: "Logo.PNG" ends with ".png".
  // The size test comes first, as the subtraction would wrap for a shorter name.
  return name.size() >= tail.size() && Lower(name.substr(name.size() - tail.size())) == tail;
}

// The archive with its entries found without regard to case.
class Package {
public:
  // An empty path or a file that does not open leaves the archive null. The object can still be
  // used: it has no names and every Read fails.
  explicit Package(const CString& path) : m_archive(path.IsEmpty() ? nullptr : PackageArchive::Open(path.str())) {}
  bool IsOpen() const { return m_archive != nullptr; }
  std::vector<std::string> Names() const { return m_archive ? m_archive->GetEntryNames() : std::vector<std::string>(); }
  // The entry whose name is name in any case.
  bool Read(const std::string& name, std::string& bytes) const {
    if (!m_archive) return false;
    const std::string wanted = Lower(name);
    // The entry is read by its own spelling, so "Welcome.XAML" answers to "welcome.xaml". Of
    // entries that differ only in case, the first listed is taken.
    for (const std::string& entry : m_archive->GetEntryNames())
      if (Lower(entry) == wanted) return m_archive->ReadEntry(entry, bytes);
    return false;
  }

private:
  std::shared_ptr<PackageArchive> m_archive;
};

// "AppName" of an "appconfig.xml" text; empty when it gives none.
CString ReadAppName(const std::string& xml) {
  std::unique_ptr<XMLSection> section(XMLSection::CreateXMLSectionFromString(xml.c_str()));
  CString name;
  if (!section) return name;
  // The key sits in the section "AppConfig", which may be the root itself.
  section->ChangeSubSection("AppConfig");
  section->ReadKey("AppName", name);
  // A name of blanks becomes empty, and the caller then keeps the default name.
  name.Trim();
  return name;
}

// The first "*.appconfig" of folder by name; empty when none.
CString FindPackage(const CString& folder) {
  std::error_code error;
  if (folder.IsEmpty() || !std::filesystem::is_directory(folder.str(), error)) return CString();
  std::vector<std::string> found;
  // With the error code, a folder that cannot be opened gives an empty iteration.
  for (const auto& entry : std::filesystem::directory_iterator(folder.str(), error))
    if (entry.is_regular_file(error) && EndsWith(entry.path().filename().string(), ".appconfig"))
      found.push_back(entry.path().string());
  if (found.empty()) return CString();
  // Directory order is unspecified, so sorting makes the choice repeatable. It compares bytes:
  // "B.appconfig" comes before "a.appconfig".
  std::sort(found.begin(), found.end());
  return CString(found.front().c_str());
}

// A 16-bit number stored low byte first: the bytes 34 12 (hex) give 0x1234. The casts to unsigned
// keep bytes above 127 from being sign-extended. Nothing is checked here; the caller must know
// that both bytes exist.
std::uint32_t Word(const std::string& b, std::size_t at) {
  return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 1])) << 8;
}
// Two words, the low one first; the caller must have made sure of four bytes.
std::uint32_t DWord(const std::string& b, std::size_t at) { return Word(b, at) | Word(b, at + 2) << 16; }

// Turns the bytes red, green, blue, alpha into 0xAARRGGBB: 10 20 30 FF (hex) becomes 0xFF102030.
// The colours are not multiplied by alpha, unlike those of DecodeIconPicture. The picture must
// hold four bytes for each pixel.
std::vector<std::uint32_t> ToArgb(const PackagePicture& picture) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(picture.width) * picture.height);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const std::uint8_t* p = &picture.rgba[i * 4];
    pixels[i] = static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[0]) << 16 |
                static_cast<std::uint32_t>(p[1]) << 8 | p[2];
  }
  return pixels;
}

}  // namespace

OzmiraCustomization& OzmiraCustomization::Instance() {
  // Created at the first call and shared by all callers; it holds no customization until Read has
  // run.
  static OzmiraCustomization instance;
  return instance;
}

void OzmiraCustomization::Reset() {
  m_welcomePage.Empty();
  m_images.clear();
  m_imageMap.clear();
  m_defaultTemplates.clear();
  m_packagePath.Empty();
  m_applicationName.Empty();
  m_problems.clear();
  // After a reset the next problem is shown again, so each Read may bring up one message.
  m_reported = false;
}

void OzmiraCustomization::Read() {
  const char* program = OvGetExecutableDirectory();
  Read(program != nullptr ? CString(program) : CString(), GetApplicationDataFolder());
}

void OzmiraCustomization::Read(const CString& programFolder, const CString& appDataFolder) {
  Reset();
  m_packagePath = FindPackage(programFolder);
  // The application data folder counts only when the program's folder has no package. The two are
  // not merged, and a package that proves unreadable is not replaced by one from the other folder.
  if (m_packagePath.IsEmpty()) m_packagePath = FindPackage(appDataFolder);
  if (!m_packagePath.IsEmpty()) ReadPackage();

  CString page = m_welcomePage;
  if (!page.IsEmpty()) {
    CXTPMarkupContext context;
    // The page is tested as it stands in the package, before the replacements below, so its markup
    // must be well formed with the placeholders in it.
    if (!context.Parse(page)) {
      Report("The welcome page of the customization package could not be read: " + context.GetLastError());
      page.Empty();
    }
  }
  // Serves both a package without a page and a page that was just refused.
  if (page.IsEmpty()) page = BuiltInWelcomePage();
  if (m_applicationName.IsEmpty()) m_applicationName = OvSystemInfo::GetApplicationName();
  page.Replace("$(AppName)", m_applicationName);
  for (const auto& [name, id] : m_imageMap) page.Replace(name, id);
  m_welcomePage = page;
}

void OzmiraCustomization::ReadPackage() {
  Package package(m_packagePath);
  if (!package.IsOpen()) {
    Report("The customization package " + m_packagePath + " is no zip archive and is ignored.");
    // With the path empty, the later requests for the button picture and the icon find no package
    // and simply fail.
    m_packagePath.Empty();
    return;
  }
  std::string bytes;
  if (package.Read("welcome.xaml", bytes)) m_welcomePage = CString(bytes.c_str());
  // Templates that the package lacks get no entry, and GetDefaultTemplate then returns an empty
  // text.
  for (const TemplateEntry& entry : kTemplateEntries)
    if (package.Read(entry.name, bytes)) m_defaultTemplates[entry.resourceNumber] = CString(bytes.c_str());
  // Counts only the pictures that could be decoded. Of logo.png, a damaged bad.png and back.png,
  // the first gets 1 and the last gets 2.
  int counter = 1;
  for (const std::string& name : package.Names()) {
    if (Lower(name) == "appconfig.xml") {
      if (package.Read(name, bytes)) {
        const CString appName = ReadAppName(bytes);
        if (!appName.IsEmpty()) m_applicationName = appName;
      }
    } else if (EndsWith(name, ".png")) {
      PackagePicture picture;
      if (!package.Read(name, bytes) || !DecodePngPicture(bytes, picture)) {
        Report(CString("The picture ") + name.c_str() + " of the customization package could not be read.");
        continue;
      }
      m_images[counter] = picture;
      CString id;
      id.Format("%d", counter);
      // The key keeps the spelling of the archive entry, so the page must write the name in the
      // same case. The value is the number under which m_images holds the picture.
      m_imageMap[CString("file://") + name.c_str()] = id;
      ++counter;
    }
  }
}

CString OzmiraCustomization::GetDefaultTemplate(int resourceNumber) const {
  auto it = m_defaultTemplates.find(resourceNumber);
  return it != m_defaultTemplates.end() ? it->second : CString();
}

bool OzmiraCustomization::GetApplicationButtonImage(PackagePicture& picture) const {
  Package package(m_packagePath);
  std::string bytes;
  // Decoding is tried only when the entry was found. A missing entry is no problem to report, as
  // the picture is optional.
  return package.Read("application_button.png", bytes) && DecodePngPicture(bytes, picture);
}

void OzmiraCustomization::SetApplicationButtonImage(CXTPCommandBars* bars) const {
  CXTPImageManager* images = bars != nullptr ? bars->GetImageManager() : nullptr;
  if (images == nullptr) return;
  PackagePicture picture;
  // Without a picture in the package the icons stay as they are.
  if (!GetApplicationButtonImage(picture)) return;
  for (UINT id : {static_cast<UINT>(kApplicationButtonImage), static_cast<UINT>(kMainFrameImage)})
    images->SetIcon(CXTPImageManagerIcon(id, picture.width, picture.height, ToArgb(picture)), id);
}

// Checks the directory entry of every image but hands over only the first image. On failure why
// says what was wrong, in words that fit into the caller's sentence.
bool OzmiraCustomization::ParseIconFile(const std::string& bytes, CustomizationIcon& icon, CString& why) {
  // Header: reserved 0, type 1, image count; then 16 bytes per image.
  if (bytes.size() < 6) {
    why = "the icon file is shorter than its header";
    return false;
  }
  const std::uint32_t count = Word(bytes, 4);
  if (Word(bytes, 0) != 0 || Word(bytes, 2) != 1 || count == 0) {
    why = "the file is no icon file";
    return false;
  }
  // Makes the reads of the directory below valid: with two images the file needs at least 6 + 32 =
  // 38 bytes.
  if (bytes.size() < 6 + 16 * static_cast<std::size_t>(count)) {
    why = "the icon file is shorter than its directory";
    return false;
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t at = 6 + 16 * static_cast<std::size_t>(i);
    const std::uint64_t size = DWord(bytes, at + 8), offset = DWord(bytes, at + 12);
    // Forty bytes are the smallest bitmap header, which the reads of width, height and bit count
    // below rely on. The end is tested by subtraction after offset is known to lie within the
    // file, so that the comparison cannot wrap.
    if (size < 40 || offset > bytes.size() || size > bytes.size() - offset) {
      why = "an image of the icon file lies beyond the end of the file";
      return false;
    }
  }
  // The first directory entry starts at byte 6, with the image's size 8 bytes into it and its
  // offset 12 bytes into it.
  const std::size_t offset = DWord(bytes, 6 + 12);
  const std::size_t size = DWord(bytes, 6 + 8);
  icon.data = bytes.substr(offset, size);
  // The bitmap header gives the width and twice the height (colour and mask).
  icon.width = static_cast<int>(DWord(icon.data, 4));
  icon.height = static_cast<int>(DWord(icon.data, 8)) / 2;
  icon.bitCount = static_cast<int>(Word(icon.data, 14));
  return true;
}

namespace {

std::uint32_t Premultiplied(unsigned r, unsigned g, unsigned b, unsigned a) {
  // The channels must lie in 0..255. A red of 200 at alpha 128 is stored as 200 * 128 / 255 = 100;
  // alpha 0 gives a pixel of 0 whatever the colour.
  return static_cast<std::uint32_t>(a) << 24 | (r * a / 255) << 16 | (g * a / 255) << 8 | (b * a / 255);
}

// How a bitmap image's bits are stored (the bitmap header's compression).
enum IconCompression : std::uint32_t { kIconRgb = 0, kIconRle8 = 1, kIconRle4 = 2, kIconBitFields = 3 };

// The channel of a packed pixel that mask selects, widened to 0..255.
unsigned MaskedChannel(std::uint32_t pixel, std::uint32_t mask) {
  // The loop below looks for the lowest set bit and would find no end for a mask of 0.
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1u) == 0) ++shift;
  // The largest value the channel can take. For the mask 0x03E0 and the pixel 0x0200 the shift is
  // 5, the value 16 and top 31, which gives (16 * 255 + 15) / 31 = 132. The product is formed in
  // 64 bits because a wide mask would overflow 32.
  const std::uint64_t top = mask >> shift;
  return static_cast<unsigned>((static_cast<std::uint64_t>((pixel & mask) >> shift) * 255 + top / 2) / top);
}

// The palette indices of run-length encoded bits (4 or 8 bits a pixel),
// rows bottom first as the file holds them; -1 where the runs leave a pixel
// out (a jump, a line or the picture ended early). False when a run claims
// more bytes than the bits hold.
bool DecodeIconRuns(const std::string& d, std::size_t from, std::size_t size, unsigned bits, int w, int h,
                    std::vector<int>& indices) {
  indices.assign(static_cast<std::size_t>(w) * h, -1);
  const auto byte = [&d](std::size_t at) { return static_cast<unsigned>(static_cast<std::uint8_t>(d[at])); };
  // Pixels outside the picture are dropped, so a run that is too long neither writes out of bounds
  // nor spills into the next row.
  const auto put = [&](int x, int y, unsigned index) {
    if (x >= 0 && x < w && y >= 0 && y < h) indices[static_cast<std::size_t>(y) * w + x] = static_cast<int>(index);
  };
  // The i-th index of a run whose bytes start at at (or, repeated, of byte value).
  const auto nth = [bits](unsigned value, std::size_t i) {
    // With 4 bits the high half of a byte comes first: a run of five with the byte 0x35 gives 3,
    // 5, 3, 5, 3.
    return bits == 8 ? value : (i % 2 == 0 ? value >> 4 : value & 0x0F);
  };
  const std::size_t end = from + size;
  std::size_t at = from;
  int x = 0, y = 0;
  // The runs are read in pairs of bytes; a single byte left at the end is ignored.
  while (at + 1 < end) {
    const unsigned count = byte(at), value = byte(at + 1);
    at += 2;
    // A count above 0 repeats the value byte; a count of 0 makes that byte a command or the length
    // of a literal run.
    if (count > 0) {
      for (unsigned i = 0; i < count; ++i) put(x++, y, nth(value, i));
      continue;
    }
    if (value == 0) {  // end of the line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of the picture
      return true;
    } else if (value == 2) {  // a jump right and up
      if (at + 1 >= end) return false;
      x += static_cast<int>(byte(at));
      y += static_cast<int>(byte(at + 1));
      at += 2;
    } else {  // value indices as they are, padded to a 16-bit word
      const std::size_t bytes = bits == 8 ? value : (value + 1) / 2;
      // Tested without the padding byte, which may be absent at the very end.
      if (at + bytes > end) return false;
      for (unsigned i = 0; i < value; ++i) put(x++, y, nth(byte(at + (bits == 8 ? i : i / 2)), i));
      // Rounds up to an even number of bytes: five 4-bit indices take 3 bytes, and 4 are skipped.
      at += (bytes + 1) / 2 * 2;
    }
  }
  // Bits that end without an end mark are accepted; the pixels not reached stay at -1.
  return true;
}

}  // namespace

// Takes the data that ParseIconFile cut out, either a PNG or a bitmap laid out as header, optional
// masks, palette, colour rows and a one-bit mask. The result has the top row first, in 0xAARRGGBB
// with colours multiplied by alpha. The sizes are checked against the data before any row is read.
// After a false result the output arguments may be partly filled and must not be used.
bool OzmiraCustomization::DecodeIconPicture(const CustomizationIcon& icon, std::vector<std::uint32_t>& argb,
                                            int& width, int& height) {
  const std::string& d = icon.data;
  argb.clear();
  if (d.size() >= 8 && d.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) == 0) {
    PackagePicture picture;
    if (!DecodePngPicture(d, picture) || picture.width <= 0 || picture.height <= 0) return false;
    width = picture.width;
    height = picture.height;
    argb.reserve(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4)
      argb.push_back(Premultiplied(picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2], picture.rgba[i + 3]));
    // Fails when the decoder's bytes do not match the size it stated.
    return argb.size() == static_cast<std::size_t>(width) * height;
  }
  // The fixed part of the header, from which all the fields below are read.
  if (d.size() < 40) return false;
  const std::size_t header = DWord(d, 0);
  const std::int32_t w = static_cast<std::int32_t>(DWord(d, 4));
  // Read as signed, so that a negative height, which bitmaps use for rows stored top first, fails
  // the range check instead of seeming huge.
  const std::int32_t doubled = static_cast<std::int32_t>(DWord(d, 8));
  const unsigned bits = Word(d, 14);
  const std::uint32_t compression = DWord(d, 16);
  // Windows icons are at most 256 pixels a side; a larger claim is damage.
  if (header < 40 || header > d.size() || w < 1 || w > 256 || doubled < 2 || doubled > 512) return false;
  // Each compression goes only with its own depths; run-length bits for 4-bit indices, for
  // instance, are refused at 8 bits a pixel.
  const bool known = (compression == kIconRgb && (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 ||
                                                  bits == 32)) ||
                     (compression == kIconRle8 && bits == 8) || (compression == kIconRle4 && bits == 4) ||
                     (compression == kIconBitFields && (bits == 16 || bits == 32));
  if (!known) return false;
  // The stored height covers colour and mask rows: 64 stands for an icon of 32 rows.
  const int h = doubled / 2;
  // Packed pixels of 16 and 32 bits: the channels' masks. Without masks of
  // their own 16 bits are 5 each of red, green and blue.
  std::uint32_t masks[4] = {0x7C00, 0x03E0, 0x001F, 0};
  if (bits == 32) {
    masks[0] = 0xFF0000;
    masks[1] = 0xFF00;
    masks[2] = 0xFF;
    masks[3] = 0xFF000000u;
  }
  // Where the palette begins: after the header and, further down, after masks that follow it.
  std::size_t table = header;
  if (compression == kIconBitFields) {
    // A plain header is followed by the three masks; a longer one holds
    // them (and, longer still, the alpha mask) itself.
    if (d.size() < 52) return false;
    for (int k = 0; k < 3; ++k) masks[k] = DWord(d, 40 + 4 * static_cast<std::size_t>(k));
    // A header too short for an alpha mask leaves it 0, and the transparency then comes from the
    // one-bit mask.
    masks[3] = header >= 56 ? DWord(d, 52) : 0;
    // Three masks of 4 bytes follow the plain header, so the palette starts at 40 + 12 = 52.
    if (header == 40) table += 12;
  }
  std::size_t colours = 0;
  if (bits <= 8) {
    colours = DWord(d, 32);
    // A count of 0 means the full palette, 16 colours at 4 bits; a larger count than the depth can
    // address is cut to that too.
    if (colours == 0 || colours > (1u << bits)) colours = std::size_t(1) << bits;
  } else {
    // Deeper pixels may still carry a (display) palette: it is skipped.
    colours = std::min<std::size_t>(DWord(d, 32), 256);
  }
  const std::size_t palette = table, pixels = palette + 4 * colours;
  // Rows are padded to 4 bytes: 17 pixels of 24 bits need 51 bytes and take (408 + 31) / 32 * 4 =
  // 52.
  const std::size_t stride = (static_cast<std::size_t>(w) * bits + 31) / 32 * 4;
  const std::size_t maskStride = (static_cast<std::size_t>(w) + 31) / 32 * 4;
  const bool runs = compression == kIconRle8 || compression == kIconRle4;
  // The length of run-length bits cannot be computed and is taken from the header; for plain rows
  // that field is not consulted.
  const std::size_t bitsSize = runs ? DWord(d, 20) : stride * h;
  // The order matters: pixels must be known to lie within the data before it is subtracted, or the
  // difference would wrap. The mask's test below relies on this one in the same way.
  if (pixels > d.size() || (runs && bitsSize == 0) || bitsSize > d.size() - pixels) return false;
  const std::size_t mask = pixels + bitsSize;
  if (maskStride * h > d.size() - mask) return false;
  const auto byte = [&d](std::size_t at) { return static_cast<unsigned>(static_cast<std::uint8_t>(d[at])); };
  std::vector<int> indices;
  if (runs && !DecodeIconRuns(d, pixels, bitsSize, bits, w, h, indices)) return false;
  const auto packed = [&](std::size_t row, int x) -> std::uint32_t {
    const std::size_t at = row + static_cast<std::size_t>(x) * (bits / 8);
    return bits == 16 ? Word(d, at) : DWord(d, at);
  };
  // Packed pixels whose alpha is 0 throughout take their transparency from
  // the mask, as the older icons do.
  bool ownAlpha = false;
  // A single pixel with alpha is enough, and both loops stop there.
  if ((bits == 16 || bits == 32) && masks[3] != 0)
    for (int y = 0; y < h && !ownAlpha; ++y)
      for (int x = 0; x < w && !ownAlpha; ++x) ownAlpha = (packed(pixels + stride * y, x) & masks[3]) != 0;
  width = w;
  height = h;
  argb.resize(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    // The file stores the bottom row first, so output row 0 comes from stored row h - 1, in the
    // colours and in the mask alike.
    const std::size_t row = pixels + stride * (h - 1 - y), maskRow = mask + maskStride * (h - 1 - y);
    for (int x = 0; x < w; ++x) {
      unsigned r = 0, g = 0, b = 0, a = 255;
      bool drawn = true;
      if (bits == 16 || bits == 32) {
        const std::uint32_t pixel = packed(row, x);
        r = MaskedChannel(pixel, masks[0]);
        g = MaskedChannel(pixel, masks[1]);
        b = MaskedChannel(pixel, masks[2]);
        if (ownAlpha) a = MaskedChannel(pixel, masks[3]);
      } else if (bits == 24) {
        const std::size_t at = row + static_cast<std::size_t>(x) * 3;
        // The file stores blue, green, red.
        b = byte(at);
        g = byte(at + 1);
        r = byte(at + 2);
      } else {
        int index = 0;
        if (runs) {
          // The decoded runs keep the file's row order and need the same flip. A negative index
          // marks a pixel that the runs left out, which becomes transparent.
          index = indices[static_cast<std::size_t>(h - 1 - y) * w + x];
          drawn = index >= 0;
        } else {
          const std::size_t bit = static_cast<std::size_t>(x) * bits;
          // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 begins at bit 12, that
          // is in byte 1 with a shift of 8 - 4 - 4 = 0, the low half.
          index = static_cast<int>((byte(row + bit / 8) >> (8 - bits - bit % 8)) & ((1u << bits) - 1));
        }
        if (drawn) {
          // An index outside the palette refuses the whole picture, since the bytes read for it
          // would belong to the pixels.
          if (static_cast<std::size_t>(index) >= colours) return false;
          b = byte(palette + 4 * index);
          g = byte(palette + 4 * index + 1);
          r = byte(palette + 4 * index + 2);
        }
      }
      // A set mask bit means transparent, the highest bit being the leftmost pixel: x = 10 is bit
      // 5 of byte 1. The mask is ignored when the pixels bring their own alpha.
      if (!drawn || (!ownAlpha && (byte(maskRow + x / 8) >> (7 - x % 8) & 1) != 0)) a = 0;
      argb[static_cast<std::size_t>(y) * w + x] = Premultiplied(r, g, b, a);
    }
  }
  return true;
}

bool OzmiraCustomization::GetApplicationIcon(CustomizationIcon& icon) const {
  Package package(m_packagePath);
  for (const std::string& name : package.Names()) {
    // The first ".ico" entry decides. If it is unreadable or refused the search ends with a report
    // and later icons are not tried; a package without an icon gives false silently.
    if (!EndsWith(name, ".ico")) continue;
    std::string bytes;
    CString why;
    if (!package.Read(name, bytes)) {
      Report(CString("The icon ") + name.c_str() + " of the customization package could not be read.");
      return false;
    }
    if (!ParseIconFile(bytes, icon, why)) {
      Report(CString("The icon ") + name.c_str() + " of the customization package is refused: " + why + ".");
      return false;
    }
    return true;
  }
  return false;
}

void OzmiraCustomization::Report(const CString& problem) const {
  // Recorded before the early return, so the list is complete even when only the first problem is
  // shown.
  m_problems.push_back(problem);
  // One message per run, whatever else turns out to be wrong.
  if (m_reported) return;
  m_reported = true;
  OvMessageBox(nullptr, problem, OvSystemInfo::GetApplicationName(), MB_OK | MB_ICONWARNING);
}

const char* OzmiraCustomization::BuiltInWelcomePage() {
  // Read fills in $(AppName) but does not put this text through the parse test, so a change here
  // must keep the markup well formed.
  return "<Page Background='White'>\n"
         "<Grid>\n"
         "<Image Name='BackgroundImage' Source=''/>\n"
         "<StackPanel Margin='40,30,40,30'>\n"
         "<TextBlock FontSize='24' FontWeight='Bold' Margin='0,0,0,16'>Welcome to $(AppName)</TextBlock>\n"
         "<TextBlock Margin='0,4,0,4'><Hyperlink Tag='CreateProject'>Create a new project</Hyperlink></TextBlock>\n"
         "<TextBlock Margin='0,4,0,4'><Hyperlink Tag='OpenProject'>Open a project</Hyperlink></TextBlock>\n"
         "<StackPanel Name='MRUList' Margin='0,16,0,0'>\n"
         "<TextBlock FontWeight='Bold' Margin='0,0,0,4'>Recent projects</TextBlock>\n"
         "<TextBlock Name='MRU1'><Hyperlink>1</Hyperlink></TextBlock>\n"
         "<TextBlock Name='MRU2'><Hyperlink>2</Hyperlink></TextBlock>\n"
         "<TextBlock Name='MRU3'><Hyperlink>3</Hyperlink></TextBlock>\n"
         "</StackPanel>\n"
         "<TextBlock Margin='0,16,0,4'><Hyperlink Tag='About'>About $(AppName)</Hyperlink></TextBlock>\n"
         "<TextBlock Margin='0,4,0,4'><Hyperlink Tag='Help'>Help</Hyperlink></TextBlock>\n"
         "</StackPanel>\n"
         "</Grid>\n"
         "</Page>\n";
}
