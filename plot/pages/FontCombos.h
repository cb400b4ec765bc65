#pragma once
// The font page's two combo boxes: the installed font families, each listed
// once, and the point sizes offered for a face (every installed face is
// scalable, so the standard sizes).
#include <memory>
#include <vector>

#include "platform/window/BasicControls.h"

class CBitmap;
class CDC;

struct FontEntry {
  CString faceName;
  CString script;
  unsigned char charSet = 1;
  unsigned char pitchAndFamily = 0;
  // 0x100 always; 0x200 TrueType, 0x400 a device font.
  int typeFlags = 0x100;
};

class CLocalComboBox : public CComboBox {
protected:
  std::vector<std::unique_ptr<FontEntry>> m_entries;
};

class CFontComboBox : public CLocalComboBox {
public:
  // Loads the two glyphs that mark TrueType and device fonts (bitmap
  // 12001: the device glyph at x 0, the TrueType glyph at x 16).
  CFontComboBox();
  ~CFontComboBox() override;
  // Each row: its glyph at the left, the face name 22 pixels in.
  void DrawItem(LPDRAWITEMSTRUCT draw) override;
  // Rows 15 pixels high, as wide as the box.
  void MeasureItem(LPMEASUREITEMSTRUCT measure) override;
  // Face names in the collation order of the current locale.
  int CompareItem(LPCOMPAREITEMSTRUCT compare) override;
  // Refills the list with one entry per family; the text shown before stays
  // selected when a family begins with it, else it stays in the edit field.
  void FillFonts(CDC* dc, int charSet);
  // The entry of that exact face (and character set, 1: any), else one of
  // that name in any case, else the name in the edit field.
  void SelectFont(const char* faceName, int charSet);
  void AddFont(const char* faceName, const char* script, int charSet, int pitchAndFamily, int typeFlags);
  void ClearFonts();
  const FontEntry* EntryOf(int index) const;

private:
  std::unique_ptr<CBitmap> m_glyphs;
};

class CSizeComboBox : public CLocalComboBox {
public:
  // Empty for an empty face name, else the sixteen standard sizes.
  void FillSizes(CDC* dc, const char* faceName);
  // A raster size in twips, in size order; a text already listed is not added.
  void InsertSize(int twips);
  // Half points: "9.5" for 190 twips, "10" for 200; empty for a negative size.
  static CString FormatTwips(int twips);
  void SetResolution(int pixelsPerInch) { m_resolution = pixelsPerInch; }
  int GetResolution() const { return m_resolution; }

private:
  int m_resolution = 96;
};
