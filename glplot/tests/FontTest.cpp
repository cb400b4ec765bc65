/*
 * Checks the font names, the folder scan and the text measurements against real Liberation Sans
 * files, and skips the tests that need them where they are not installed. FTHandler is one
 * instance shared by the whole process, so a test that changes its folders or default resolution
 * has to restore them before the next one runs. GetFont builds a font from a FontInfo, and its
 * measurements are compared with other resolutions, with a clone and with Pango.
 */
#include "glplot/fonts/FTHandler.h"
#include "glplot/fonts/FontInfo.h"
#include "glplot/fonts/OvFont.h"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <filesystem>
#include <memory>

using namespace OvPlot;

namespace fs = std::filesystem;

TEST(FontInfo, NamesOfStylesAndTypes) {
  EXPECT_EQ(FontInfo::StringToFontStyle("bold"), Regular);  // case matters
  EXPECT_EQ(FontInfo::StringToFontStyle("Bold Italic"), BoldItalic);
  // Numbers outside the known styles give an empty name, while unknown style names fall back to
  // Regular and unknown type names to Bitmap.
  EXPECT_EQ(FontInfo::FontStyleToString(7), "");
  EXPECT_EQ(FontInfo::FontStyleToString(2), "Italic");
  EXPECT_EQ(FontInfo::FTFontTypeToString(4), "ExtrudePolygon");
  EXPECT_EQ(FontInfo::StringToFTFontType("Texture"), Texture);
  EXPECT_EQ(FontInfo::StringToFTFontType("texture"), Bitmap);
  EXPECT_TRUE(FontInfo::Is2DFont(1));
  EXPECT_FALSE(FontInfo::Is2DFont(2));
  FontInfo a, b;
  a.name = b.name = "Arial";
  a.depth = 1;
  b.depth = 2;
  // Equality ignores depth but not billboarded, so code that compares fonts to notice changes has
  // to look at depth separately.
  EXPECT_EQ(a, b);
  b.billboarded = true;
  EXPECT_NE(a, b);
}

namespace {
// Returns the first of the two install locations that exists, or an empty string, which the
// callers take as the sign to skip.
std::string LiberationSans() {
  for (const char* p : {"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                        "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"})
    if (fs::exists(p)) return p;
  return std::string();
}
}  // namespace

TEST(FTHandler, DefaultFamiliesExistThroughTheLiberationFonts) {
  if (LiberationSans().empty()) GTEST_SKIP() << "fonts-liberation not installed";
  FTHandler* h = FTHandler::Instance();
  ASSERT_NE(h->begin(), h->end());
  std::string arial = h->FontFile("Arial", Regular);
  ASSERT_FALSE(arial.empty());
  EXPECT_FALSE(h->FontFile(FTHandler::GetDefaultMonospaceName(), Bold).empty());
  EXPECT_FALSE(h->FontFile("Times New Roman", Italic).empty());
  // An unknown family is not replaced by a default: the file name is empty and GetFont returns
  // null, so callers must check.
  EXPECT_TRUE(h->FontFile("No Such Family", Regular).empty());
  FontInfo info;
  info.name = "No Such Family";
  EXPECT_EQ(h->GetFont(info, nullptr), nullptr);
}

TEST(FTHandler, FolderScanRulesAndStyleFallback) {
  const std::string src = LiberationSans();
  if (src.empty()) GTEST_SKIP() << "fonts-liberation not installed";
  fs::path dir = fs::temp_directory_path() / ("ovplot_fonts_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The copies try out the file name rule. An ending in capitals and a .ttf in the middle of the
  // name are both accepted, as the FontFile checks below show, and broken.ttf has a fitting name
  // but no font in it, so it adds no family.
  fs::copy_file(src, dir / "SANS.TTF", fs::copy_options::overwrite_existing);
  fs::copy_file(src, dir / "backup.ttf.bak", fs::copy_options::overwrite_existing);
  fs::copy_file(src, dir / "note.txt", fs::copy_options::overwrite_existing);
  { std::FILE* f = std::fopen((dir / "broken.ttf").c_str(), "w"); std::fputs("not a font", f); std::fclose(f); }
  FTHandler* h = FTHandler::Instance();
  // A folder that does not exist is passed over without spoiling the scan of the others.
  h->ScanFolders({dir.string(), "/no/such/folder"});
  std::vector<std::string> families;
  for (auto it = h->begin(); it != h->end(); ++it) families.push_back(it->first);
  // Arial is listed although the copied files only carry the family Liberation Sans, so it comes
  // from the handler's own substitution.
  EXPECT_EQ(families, (std::vector<std::string>{"Arial", "Liberation Sans"}));
  // Only regular files: Bold Italic falls back to the last one listed.
  EXPECT_EQ(h->FontFile("Liberation Sans", BoldItalic), (dir / "backup.ttf.bak").string());
  EXPECT_EQ(h->FontFile("Liberation Sans", Regular), (dir / "SANS.TTF").string());

  // Each scan replaces the previous list, so a missing folder alone leaves it empty.
  h->ScanFolders({"/no/such/folder"});
  EXPECT_EQ(h->begin(), h->end());
  // Brings the default folders back into the shared handler, which later tests rely on. By the
  // time the temporary folder is deleted, the list no longer refers to it.
  h->Rescan();
  EXPECT_FALSE(h->FontFile("Arial", Regular).empty());
  fs::remove_all(dir);
}

TEST(FTHandler, FontsTakeSizeTypeAndResolution) {
  if (LiberationSans().empty()) GTEST_SKIP() << "fonts-liberation not installed";
  FTHandler* h = FTHandler::Instance();
  FontInfo info;
  info.name = "Arial";
  info.size = 12;
  info.type = Outline;
  std::unique_ptr<OvFont> f(h->GetFont(info, nullptr));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->GetResolution(), 96u);
  EXPECT_EQ(f->GetFaceSize(), 12u);
  EXPECT_TRUE(f->Is3D());
  EXPECT_EQ(f->GetName(), "Arial");
  h->SetDefaultResolution(300);
  // Resolution 0 stands for the handler's default, 300 at this point. The default is set back
  // before the assertion, because a failed ASSERT leaves the test at once and would keep 300 for
  // later tests.
  std::unique_ptr<OvFont> big(h->GetFont(info, nullptr, 0));
  h->SetDefaultResolution(96);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->GetResolution(), 300u);
  // At the same point size the advance grows with the resolution, here by 300 / 96 = 3.125. The
  // tolerance of one unit leaves room for rounding.
  EXPECT_NEAR(big->GetTextAdvance("Hello"), f->GetTextAdvance("Hello") * 300 / 96, 1.0);
  std::unique_ptr<OvFont> clone(f->Clone());
  ASSERT_NE(clone, nullptr);
  EXPECT_FLOAT_EQ(clone->GetTextAdvance("Hello"), f->GetTextAdvance("Hello"));
  float w = 0, hgt = 0;
  f->GetTextSize("Hg", w, hgt);
  EXPECT_GT(w, 0);
  EXPECT_FLOAT_EQ(hgt, f->GetTextHeight("Hg"));
}

// FTGL and Pango measure the same file at the same size and resolution.
TEST(FTHandler, AdvanceAgreesWithPango) {
  if (LiberationSans().empty()) GTEST_SKIP() << "fonts-liberation not installed";
  FontInfo info;
  info.name = "Arial";
  info.size = 12;
  info.type = Polygonal;
  std::unique_ptr<OvFont> f(FTHandler::Instance()->GetFont(info, nullptr, 96));
  ASSERT_NE(f, nullptr);
  PangoFontMap* map = pango_cairo_font_map_new();
  // Must match the 96 passed to GetFont. 12 points then come to 12 * 96 / 72 = 16 pixels on both
  // sides.
  pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(map), 96);
  PangoContext* ctx = pango_font_map_create_context(map);
  cairo_font_options_t* opts = cairo_font_options_create();
  // Hinted metrics and rounded glyph positions would snap advances to whole pixels, and the error
  // would add up along the text. With both off, Pango's widths stay fractional and can be
  // compared.
  cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(ctx, opts);
  pango_context_set_round_glyph_positions(ctx, FALSE);
  PangoLayout* layout = pango_layout_new(ctx);
  // Asks for the real family name, while the other side reaches the font through the name Arial.
  PangoFontDescription* desc = pango_font_description_from_string("Liberation Sans 12");
  pango_layout_set_font_description(layout, desc);
  for (const char* text : {"Hello", "Scores t[2]", "0.123456"}) {
    pango_layout_set_text(layout, text, -1);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    // Pango reports extents in units of 1 / PANGO_SCALE pixel, hence the division before
    // comparing.
    EXPECT_NEAR(f->GetTextAdvance(text), double(logical.width) / PANGO_SCALE, 1.0) << text;
  }
  // The layout keeps its own copy of the description, so it can be freed first. The objects are
  // reference counted and are released in the reverse order of their creation.
  pango_font_description_free(desc);
  g_object_unref(layout);
  cairo_font_options_destroy(opts);
  g_object_unref(ctx);
  g_object_unref(map);
}
