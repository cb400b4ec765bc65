/*
 * Checks how a customization package, a zip archive ending in .appconfig, changes the program's
 * name, welcome page, report templates and icon, and how damaged input falls back to the built-in
 * parts. The free functions build icon files and icon images byte by byte, so a test can get one
 * field wrong and keep the rest right. The fixture writes loose files with Part, packs them with
 * Zip into the program or data folder, then calls Read on the one shared OzmiraCustomization. That
 * object outlives a test, so TearDown resets it. Problems are observed as message boxes counted by
 * the headless driver.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/shell/welcome/OzmiraCustomization.h"
#include "app/tests/core/ShellTestSupport.h"
#include "platform/classlib/AppModule.h"
#include "platform/window/headless/Driver.h"

namespace {

namespace fs = std::filesystem;

// Holds zero bytes, so it must be turned into a string with sizeof; a constructor that stops at
// the first zero would cut it short. The tests expect a picture of 2 by 2 pixels from it.
const unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x11, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x84, 0x41, 0x08, 0x0c, 0x01, 0x45, 0xcc, 0x07,
    0xf9, 0xca, 0x27, 0x19, 0xcf, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Low byte first, as icon and bitmap files store numbers: 0x7C00 becomes 00 7C. Bits above the
// sixteenth are dropped.
void Put16(std::string& b, unsigned v) {
  b.push_back(static_cast<char>(v & 0xFF));
  b.push_back(static_cast<char>((v >> 8) & 0xFF));
}
// The low half goes first, so 0x00FF0000 is written as 00 00 FF 00.
void Put32(std::string& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// An icon file of one 16 by 16 image whose directory claims size bytes at
// offset 22 (what follows is a real bitmap header and bits of 40 + 64
// bytes, short of nothing when size is 104).
std::string IconFile(std::uint32_t size, unsigned type = 1) {
  // The directory takes 6 bytes and its single entry 16, which gives the image offset 22. The
  // whole file is 22 + 40 + 64 = 126 bytes whatever size claims, so a size above 104 points past
  // the end.
  std::string b;
  Put16(b, 0);
  Put16(b, type);
  Put16(b, 1);
  // The braces make a string of four characters, zeros included; a literal would end at the first
  // zero.
  b += std::string{16, 16, 0, 0};
  Put16(b, 1);
  Put16(b, 32);
  Put32(b, size);
  Put32(b, 22);
  Put32(b, 40);
  Put32(b, 16);
  // Twice the 16 rows of the image, since the height in an icon's bitmap header covers the colour
  // rows and the mask rows together.
  Put32(b, 32);
  Put16(b, 1);
  Put16(b, 32);
  b += std::string(24, '\0');
  // Enough for the check of the file's size but not for a picture: 16 by 16 pixels of 32 bits need
  // 1024 bytes. Decoding this image must therefore fail although parsing the file succeeds.
  b += std::string(64, '\x7f');
  return b;
}

// The 40-byte bitmap header of an icon image of w x h pixels (the header
// counts the mask's rows too), with palette colours.
std::string IconHeader(unsigned bits, int w, int h, std::uint32_t compression, std::uint32_t bitsSize,
                       std::size_t colours) {
  // The fields add up to the 40 bytes announced in the first one. A field added or dropped here
  // would shift the palette and pixels of the images built on it.
  std::string b;
  Put32(b, 40);
  Put32(b, static_cast<std::uint32_t>(w));
  Put32(b, static_cast<std::uint32_t>(2 * h));
  Put16(b, 1);
  Put16(b, bits);
  Put32(b, compression);
  Put32(b, bitsSize);
  b += std::string(8, '\0');
  Put32(b, static_cast<std::uint32_t>(colours));
  Put32(b, 0);
  return b;
}

// Rows given top first as the file holds them, bottom first, each padded
// to 32 bits.
std::string BottomUp(const std::vector<std::string>& rows) {
  std::string b;
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    std::string row = *it;
    // Rounds up to a multiple of four: a 24-bit row of two pixels has 6 bytes and becomes 8, a
    // mask row of 1 byte becomes 4, and a row of 4 stays as it is.
    row.resize((row.size() + 3) / 4 * 4, '\0');
    b += row;
  }
  return b;
}

// A bitmap icon image of w x h pixels: rows given top first, each row's
// bytes as the depth packs them, and the transparency mask's rows likewise.
std::string IconImage(unsigned bits, int w, int h, const std::vector<std::string>& rows,
                      const std::vector<std::string>& maskRows, const std::string& palette = "",
                      std::uint32_t compression = 0, const std::string& channelMasks = "") {
  // The order is fixed by the format: header, channel masks, palette, colour rows, mask rows. A
  // palette entry takes four bytes, hence the division. The size of the bits is left at 0, which
  // the format allows for uncompressed images.
  return IconHeader(bits, w, h, compression, 0, palette.size() / 4) + channelMasks + palette + BottomUp(rows) +
         BottomUp(maskRows);
}

// A run-length encoded icon image (compression 1 for 8 bits, 2 for 4): the
// runs as the file holds them, bottom row first, then the mask's rows (top
// first).
std::string RunImage(unsigned bits, int w, int h, const std::string& palette, const std::string& runs,
                     const std::vector<std::string>& maskRows) {
  // The runs skip BottomUp because they carry their own row order and ends of line, and their
  // length goes into the header since it can't be worked out from width and height. In a 4-bit run
  // the two halves of the byte alternate: 3, 0x10 stands for the colours 1, 0, 1.
  return IconHeader(bits, w, h, bits == 8 ? 1 : 2, static_cast<std::uint32_t>(runs.size()), palette.size() / 4) +
         palette + runs + BottomUp(maskRows);
}

// Each value gives two bytes, for 16-bit pixels; the upper half of a value is lost.
std::string Words(std::initializer_list<std::uint32_t> values) {
  std::string b;
  for (std::uint32_t v : values) Put16(b, v);
  return b;
}

// Each value gives four bytes, for 32-bit pixels and for the three channel masks in the order red,
// green, blue.
std::string DWords(std::initializer_list<std::uint32_t> values) {
  std::string b;
  for (std::uint32_t v : values) Put32(b, v);
  return b;
}

// Serves for 32-bit pixels and for palette entries alike. The casts are needed because braces
// refuse to narrow unsigned char to char.
std::string Bgra(unsigned char blue, unsigned char green, unsigned char red, unsigned char alpha) {
  return std::string{static_cast<char>(blue), static_cast<char>(green), static_cast<char>(red), static_cast<char>(alpha)};
}

// Gives each test its own program and data folders and a headless driver that records message
// boxes. The parts folder collects the files that go into the next archive.
class OzmiraCustomizationTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The name the tests expect wherever no package supplies another.
    OvSetAppName("Ozmira");
    program = folders.Root() + "/program";
    appData = folders.Root() + "/appdata";
    fs::create_directories(program);
    fs::create_directories(appData);
    fs::create_directories(folders.Root() + "/parts");
  }
  void TearDown() override {
    // Without this the next test would start with the package read by this one, as the instance is
    // shared by the whole process.
    OzmiraCustomization::Instance().Reset();
    OvSetAppName(nullptr);
  }
  void Part(const std::string& name, const std::string& bytes) {
    // The stream is a temporary, so the file is closed and complete at the end of the statement,
    // before Zip can run. Writing a name again replaces the earlier contents.
    std::ofstream(folders.Root() + "/parts/" + name, std::ios::binary) << bytes;
    parts.push_back(name);
  }
  // Zips the parts written so far into folder/name with the zip program.
  void Zip(const std::string& folder, const std::string& name) {
    // The command changes folder first, so the entries are stored without a path and the target
    // folder has to be absolute. The single quotes allow spaces in paths, but not a quote
    // character.
    std::string command = "cd '" + folders.Root() + "/parts' && zip -q -X '" + folder + "/" + name + "'";
    for (const std::string& part : parts) command += " '" + part + "'";
    // A fatal failure only leaves this function, which is why the callers wrap Zip in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(0, std::system(command.c_str()));
    // The files stay on disk, but the next archive takes only the parts named after this point.
    parts.clear();
  }
  // Has to come after the archives are in place, as it hands both folders to the shared instance
  // to be read.
  OzmiraCustomization& Read() {
    OzmiraCustomization::Instance().Read(program.c_str(), appData.c_str());
    return OzmiraCustomization::Instance();
  }

  ScopedShellFolders folders;
  ui::test::Driver driver;
  std::string program, appData;
  std::vector<std::string> parts;
};

const char* const kAppConfig = "<?xml version='1.0'?><AppConfig AppName='Acme Analyst'/>";

TEST_F(OzmiraCustomizationTest, APackageNameRenamesTheProgramAndKeepsTheBuiltInPage) {
  // Mixed case on purpose of the check: later tests use appconfig.xml in small letters, and the
  // name must be found in both spellings.
  Part("AppConfig.XML", kAppConfig);
  Part("default_pca_.htm", "<html>PCA of the site</html>");
  ASSERT_NO_FATAL_FAILURE(Zip(program, "site.appconfig"));
  OzmiraCustomization& c = Read();
  EXPECT_EQ(program + "/site.appconfig", c.GetPackagePath().str());
  EXPECT_EQ("Acme Analyst", c.GetApplicationName());
  const std::string page = c.GetWelcomePage().str();
  EXPECT_NE(std::string::npos, page.find("Welcome to Acme Analyst")) << page;
  EXPECT_EQ(std::string::npos, page.find("$(AppName)"));
  // Number 147 is answered by default_pca_.htm. A number without a file in the package, such as
  // 148, gives an empty string and no message box.
  EXPECT_EQ("<html>PCA of the site</html>", c.GetDefaultTemplate(147));
  EXPECT_EQ("", c.GetDefaultTemplate(148)) << "no PLS replacement in the package";
  EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(OzmiraCustomizationTest, APackagePageNamesItsPicturesByNumber) {
  Part("welcome.xaml",
       "<Page><StackPanel><TextBlock>Hello $(AppName)</TextBlock><Image Source='file://logo.png'/></StackPanel></Page>");
  Part("logo.png", std::string(reinterpret_cast<const char*>(kPng), sizeof kPng));
  ASSERT_NO_FATAL_FAILURE(Zip(appData, "brand.appconfig"));
  OzmiraCustomization& c = Read();
  EXPECT_EQ(appData + "/brand.appconfig", c.GetPackagePath().str()) << "none beside the program";
  const std::string page = c.GetWelcomePage().str();
  EXPECT_NE(std::string::npos, page.find("Hello Ozmira")) << page;
  EXPECT_NE(std::string::npos, page.find("<Image Source='1'/>")) << page;
  ASSERT_EQ(1u, c.GetImages().size());
  EXPECT_EQ(2, c.GetImages().at(1).width);
}

// Package b is written before a, so the order of creation can't produce the expected result; the
// name has to decide. The data folder's package must not count while the program's folder has one.
TEST_F(OzmiraCustomizationTest, ThePackageBesideTheProgramWinsAndOfTwoTheFirst) {
  Part("appconfig.xml", "<AppConfig AppName='Second'/>");
  ASSERT_NO_FATAL_FAILURE(Zip(program, "b.appconfig"));
  Part("appconfig.xml", "<AppConfig AppName='First'/>");
  ASSERT_NO_FATAL_FAILURE(Zip(program, "a.appconfig"));
  Part("appconfig.xml", "<AppConfig AppName='Data'/>");
  ASSERT_NO_FATAL_FAILURE(Zip(appData, "c.appconfig"));
  EXPECT_EQ("First", Read().GetApplicationName());
}

TEST_F(OzmiraCustomizationTest, AWelcomePageThatDoesNotParseGivesWayToTheBuiltInOne) {
  // The closing Page tag meets an open TextBlock, so the XML is malformed although both tags of
  // the page are there.
  Part("welcome.xaml", "<Page><TextBlock>never closed</Page>");
  ASSERT_NO_FATAL_FAILURE(Zip(program, "broken.appconfig"));
  const std::string page = Read().GetWelcomePage().str();
  EXPECT_NE(std::string::npos, page.find("Welcome to Ozmira")) << page;
  ASSERT_EQ(1u, driver.MessageBoxes().size()) << "reported once";
}

TEST_F(OzmiraCustomizationTest, AnArchiveThatIsNoZipIsReportedOnceAndIgnored) {
  // Starts with the letters PK as a real zip file does, so looking at these two alone would not be
  // enough to refuse it.
  std::ofstream(program + "/damaged.appconfig") << "PK but not really a zip archive";
  OzmiraCustomization& c = Read();
  EXPECT_EQ("Ozmira", c.GetApplicationName());
  EXPECT_TRUE(c.GetPackagePath().IsEmpty());
  EXPECT_NE(std::string::npos, c.GetWelcomePage().str().find("Welcome to Ozmira"));
  // Asking for the name, path and page after the failed read must not add further messages.
  EXPECT_EQ(1u, driver.MessageBoxes().size());
}

TEST_F(OzmiraCustomizationTest, IconFilesAreCheckedAgainstTheirSize) {
  struct Case {
    const char* name;
    std::string bytes;
    bool usable;
  };
  // Each case damages one thing. The second claims 100000 bytes from offset 22 of a 126-byte file,
  // the third changes the type field from 1 to 2, and the last ends after 10 bytes, inside the
  // directory entry.
  const Case cases[] = {
      {"whole", IconFile(104), true},
      {"image beyond the end", IconFile(100000), false},
      {"not an icon", IconFile(104, 2), false},
      {"header only", IconFile(104).substr(0, 10), false},
  };
  for (const Case& c : cases) {
    CustomizationIcon icon;
    CString why;
    EXPECT_EQ(c.usable, OzmiraCustomization::ParseIconFile(c.bytes, icon, why)) << c.name;
    if (c.usable) {
      EXPECT_EQ(16, icon.width);
      EXPECT_EQ(16, icon.height) << "half the bitmap header's height";
      // Only the image is kept, header and bits, without the 22 bytes of directory in front of it.
      EXPECT_EQ(104u, icon.data.size());
    } else {
      EXPECT_FALSE(why.IsEmpty()) << c.name;
    }
  }
}

TEST_F(OzmiraCustomizationTest, APackageIconClaimingMoreThanItHoldsIsRefusedWithAMessage) {
  Part("appconfig.xml", kAppConfig);
  // Claims 5000 bytes where 104 follow the directory.
  Part("program.ico", IconFile(5000));
  ASSERT_NO_FATAL_FAILURE(Zip(program, "site.appconfig"));
  OzmiraCustomization& c = Read();
  CustomizationIcon icon;
  EXPECT_FALSE(c.GetApplicationIcon(icon));
  ASSERT_EQ(1u, driver.MessageBoxes().size());
  EXPECT_EQ("Acme Analyst", c.GetApplicationName()) << "the rest of the package still counts";
  // The second request fails again, but silently: the refusal is remembered for messages, not
  // turned into a success.
  EXPECT_FALSE(c.GetApplicationIcon(icon));
  EXPECT_EQ(1u, driver.MessageBoxes().size()) << "reported once";
}

TEST_F(OzmiraCustomizationTest, IconImagesBecomeTheirPicturesWithTheirTransparency) {
  // One zero byte is a mask row that hides nothing; a set bit makes its pixel transparent, the
  // highest bit being the leftmost pixel. So 0x80 hides the first pixel and 0x40 the second.
  const std::string noMask(1, '\0');
  struct Case {
    const char* name;
    std::string data;
    std::vector<std::uint32_t> pixels;  // premultiplied ARGB, top row first; empty: refused
    int width = 2;
  };
  const std::string png(reinterpret_cast<const char*>(kPng), sizeof kPng);
  // Colours are scaled to 8 bits and multiplied by alpha: full blue at alpha 128 becomes
  // 0x80000080. With masks of their own, 0x0400 under the green mask 0x07E0 is 32 of 63, which
  // scales to 130, or 0x82. When all alpha bytes are zero, the transparency mask decides instead.
  // In the run that is refused, 0, 5 announces five literal pixels but two bytes follow.
  const Case cases[] = {
      {"32 bits with their own alpha",
       IconImage(32, 2, 2, {Bgra(0, 0, 255, 255) + Bgra(0, 0, 0, 0), Bgra(0, 255, 0, 255) + Bgra(255, 0, 0, 128)},
                 {noMask, noMask}),
       {0xFFFF0000u, 0x00000000u, 0xFF00FF00u, 0x80000080u}},
      {"32 bits without alpha take the mask",
       IconImage(32, 2, 2, {Bgra(0, 0, 255, 0) + Bgra(0, 0, 255, 0), Bgra(0, 0, 255, 0) + Bgra(0, 0, 255, 0)},
                 {std::string(1, '\x80'), noMask}),
       {0x00000000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u}},
      {"8 bits through the palette",
       IconImage(8, 2, 2, {std::string{1, 1}, std::string{0, 1}}, {std::string(1, '\x40'), noMask},
                 Bgra(0, 0, 0, 0) + Bgra(255, 0, 0, 0)),
       {0xFF0000FFu, 0x00000000u, 0xFF000000u, 0xFF0000FFu}},
      {"24 bits",
       IconImage(24, 2, 1, {std::string{0, 0, 0, '\xff', '\xff', '\xff'}}, {noMask}),
       {0xFF000000u, 0xFFFFFFFFu}},
      {"16 bits of five for each colour, the mask's transparency",
       IconImage(16, 2, 2, {Words({0x7C00, 0x001F}), Words({0x03E0, 0x7FFF})}, {std::string(1, '\x40'), noMask}),
       {0xFFFF0000u, 0x00000000u, 0xFF00FF00u, 0xFFFFFFFFu}},
      {"16 bits by masks of their own (six of green)",
       IconImage(16, 2, 1, {Words({0x07E0, 0x0400})}, {noMask}, "", 3, DWords({0xF800, 0x07E0, 0x001F})),
       {0xFF00FF00u, 0xFF008200u}},
      {"32 bits by masks of their own (red in the low byte)",
       IconImage(32, 2, 1, {DWords({0x000000FF, 0x00FF0000})}, {noMask}, "", 3, DWords({0xFF, 0xFF00, 0xFF0000})),
       {0xFFFF0000u, 0xFF0000FFu}},
      // Bottom row: two of colour 1; top row: 0, then 1.
      {"8 bits run-length encoded",
       RunImage(8, 2, 2, Bgra(0, 0, 0, 0) + Bgra(255, 0, 0, 0), std::string{2, 1, 0, 0, 1, 0, 1, 1, 0, 1},
                {noMask, noMask}),
       {0xFF000000u, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu}},
      // Bottom row: 1, 0, 1 as they are (padded to a word); top row: 1, a
      // jump over the middle pixel (left out: transparent), 0.
      {"8 bits as they are, and a jump",
       RunImage(8, 3, 2, Bgra(0, 0, 0, 0) + Bgra(255, 0, 0, 0),
                std::string{0, 3, 1, 0, 1, 0, 0, 0, 1, 1, 0, 2, 1, 0, 1, 0, 0, 1}, {noMask, noMask}),
       {0xFF0000FFu, 0x00000000u, 0xFF000000u, 0xFF0000FFu, 0xFF000000u, 0xFF0000FFu},
       3},
      {"4 bits run-length encoded",
       RunImage(4, 3, 1, Bgra(0, 0, 0, 0) + Bgra(255, 0, 0, 0), std::string{3, 0x10, 0, 1}, {noMask}),
       {0xFF0000FFu, 0xFF000000u, 0xFF0000FFu},
       3},
      {"a run beyond its bits", RunImage(8, 2, 1, Bgra(0, 0, 0, 0), std::string{0, 5, 0, 0}, {noMask}), {}},
      {"run-length encoding of 24 bits",
       IconImage(24, 2, 1, {std::string(6, '\0')}, {noMask}, "", 1), {}},
      {"bits shorter than the picture", IconFile(104).substr(22), {}},
  };
  for (const Case& c : cases) {
    CustomizationIcon icon;
    icon.data = c.data;
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    EXPECT_EQ(!c.pixels.empty(), OzmiraCustomization::DecodeIconPicture(icon, pixels, width, height)) << c.name;
    // After a refusal the output values are not looked at.
    if (c.pixels.empty()) continue;
    EXPECT_EQ(c.width, width) << c.name;
    // The height follows from the expected pixels: six of them at width 3 make two rows.
    EXPECT_EQ(static_cast<int>(c.pixels.size()) / c.width, height) << c.name;
    EXPECT_EQ(c.pixels, pixels) << c.name;
  }
  // A PNG image inside the icon file is read as a PNG picture.
  CustomizationIcon icon;
  // The data starts directly with the PNG bytes, without a bitmap header, so the decoder has to
  // tell the two kinds apart by content. Only the dimensions and the number of pixels are checked
  // here.
  icon.data = png;
  std::vector<std::uint32_t> pixels;
  int width = 0, height = 0;
  ASSERT_TRUE(OzmiraCustomization::DecodeIconPicture(icon, pixels, width, height));
  EXPECT_EQ(2, width);
  EXPECT_EQ(2, height);
  EXPECT_EQ(4u, pixels.size());
}

}  // namespace
