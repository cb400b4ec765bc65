#pragma once
// The definition of a worksheet cell: its kind, font, alignment, colours,
// grid pens, marking and (for combo cells) its own choice list. The main
// program builds tables of these with the nine-argument constructor and
// assigns them to cells, rows and columns.
#include "winframework/drawing/StandardFont.h"

class ComboSettings;

class FieldDef {
public:
  enum FieldType {
    StaticField = 0,
    StaticNumberField = 1,
    ComboField = 2,
    TextField = 3,
    NumberField = 4,
    DynamicField = 5,
    DropDownButtonField = 6,
  };
  enum Adjustments { AdjustLeft = 0, AdjustRight = 1, AdjustCenter = 2 };

  // The bits of MixIn: which fields besides the type are taken over.
  enum MixInFlags {
    MixAdjustment = 0x01,
    MixMarked = 0x02,
    MixFont = 0x04,
    MixColor = 0x08,
    MixTextColor = 0x10,
    MixHorizontalLine = 0x20,
    MixVerticalLine = 0x40,
    MixCombo = 0x80,
  };

  FieldDef();
  FieldDef(FieldType type, StandardFont::FontType font, Adjustments adjustment, unsigned long color,
           unsigned long textColor, StandardPen::PenStyle horizontal, StandardPen::PenStyle vertical,
           ComboSettings* combo, bool marked);
  explicit FieldDef(const FieldDef* other);
  // A copy owns its own choice list (sharing the text): two definitions
  // never free the same list.
  FieldDef(const FieldDef& other);
  ~FieldDef();

  FieldDef& operator=(const FieldDef& other);
  FieldDef& operator=(FieldType type);
  FieldDef& operator=(StandardFont::FontType font);
  FieldDef& operator=(Adjustments adjustment);
  FieldDef& operator=(const ComboSettings& combo);

  void SetColor(unsigned long color) { m_color = static_cast<unsigned>(color); }
  void SetTextColor(unsigned long color) { m_textColor = static_cast<unsigned>(color); }
  void SetHorizontalLineStyle(StandardPen::PenStyle style) { m_horizontal = style; }
  void SetVerticalLineStyle(StandardPen::PenStyle style) { m_vertical = style; }
  void SetMarked(bool marked) { m_marked = marked; }

  void AddComboSetting(const char* text);
  void ReserveSettings(int count, int length);
  void ClearComboSetting();
  ComboSettings* GetComboSettings() { return m_combo; }
  const ComboSettings* GetComboSettings() const { return m_combo; }

  void MixIn(const FieldDef* other, int flags);
  bool operator==(const FieldDef& other) const;
  bool operator!=(const FieldDef& other) const { return !(*this == other); }

  FieldType GetType() const { return static_cast<FieldType>(m_type); }
  Adjustments GetAdjustment() const { return static_cast<Adjustments>(m_adjustment); }
  StandardFont::FontType GetFont() const { return m_font; }
  unsigned long GetColor() const { return m_color; }
  unsigned long GetTextColor() const { return m_textColor; }
  StandardPen::PenStyle GetHorizontalLineStyle() const { return m_horizontal; }
  StandardPen::PenStyle GetVerticalLineStyle() const { return m_vertical; }
  bool IsMarked() const { return m_marked; }
  int GetIndex() const { return m_index; }
  void SetIndex(int index) { m_index = index; }

  static bool IsStatic(FieldType type) { return type == StaticField || type == StaticNumberField; }

private:
  void ReleaseCombo();

  signed int m_type : 4;
  signed int m_adjustment : 3;
  bool m_marked : 1;
  StandardFont::FontType m_font;
  unsigned m_color;
  unsigned m_textColor;
  StandardPen::PenStyle m_horizontal;
  StandardPen::PenStyle m_vertical;
  int m_index = 0;
  ComboSettings* m_combo = nullptr;
};
