#include "app/lists/ListCellFormats.h"

#include <array>

#include "app/core/ColorTable.h"

namespace {

// Every entry: light-grey grid lines both ways, no choices, not marked.
FieldDef Entry(FieldDef::FieldType type, FieldDef::Adjustments adjustment, unsigned long background,
               unsigned long text = 0, StandardFont::FontType font = StandardFont::Message) {
  return FieldDef(type, font, adjustment, background, text, StandardPen::LightGray, StandardPen::LightGray, nullptr,
                  false);
}

typedef std::array<FieldDef, kListCellFormatCount> Table;

Table MakeTable() {
  // Filling the colour table on first use is what fixes the colours; the
  // formats keep the values of that moment.
  const COLORREF* c = GetColorTable();
  const auto text = FieldDef::TextField;
  const auto left = FieldDef::AdjustLeft;
  const auto right = FieldDef::AdjustRight;
  return Table{
      Entry(text, right, c[11], 0, StandardFont::CourierLight9),  // 0 missing X or Y value
      Entry(text, left, c[12], 0x5C5C5C),                         // 1
      Entry(text, left, c[13]),                                   // 2 quantitative X, primary id
      Entry(text, left, c[14]),                                   // 3 quantitative X, secondary ids
      Entry(text, left, c[18]),                                   // 4 observed Y, primary id
      Entry(text, left, c[19]),                                   // 5 observed Y, secondary ids
      Entry(text, left, c[15]),                                   // 6 qualitative X, primary id
      Entry(text, left, c[21]),                                   // 7 qualitative X, secondary ids
      Entry(text, left, c[17]),                                   // 8
      Entry(text, left, c[20]),                                   // 9
      Entry(text, left, c[21]),                                   // 10
      Entry(text, left, c[24]),                                   // 11 primary observation id
      Entry(text, left, c[27]),                                   // 12 secondary observation ids
      Entry(text, left, c[22]),                                   // 13 primary id caption
      Entry(text, left, c[25]),                                   // 14 secondary id captions
      Entry(text, left, c[23]),                                   // 15 variable id row names
      Entry(text, left, c[26]),                                   // 16 id rows of secondary columns
      Entry(text, left, c[28]),                                   // 17
      Entry(text, left, c[29]),                                   // 18
      Entry(text, left, c[30]),                                   // 19
      Entry(FieldDef::StaticNumberField, right, c[32]),           // 20 predicted Y values
      Entry(FieldDef::StaticField, left, c[31]),                  // 21 captions of predictions
      Entry(FieldDef::StaticField, left, c[32]),                  // 22 classification texts
      Entry(FieldDef::StaticField, left, 0xBFBFFF),               // 23
      Entry(text, right, 0xFFFFFF),                               // 24 X and Y values
      Entry(FieldDef::StaticField, right, 0xFFFFFF),              // 25
      Entry(FieldDef::StaticField, right, 0xDEDEDE),              // 26
  };
}

}  // namespace

const FieldDef& GetListCellFormat(int entry) {
  // Built once, on first use, whichever list asks first.
  static const Table table = MakeTable();
  if (entry < 0 || entry >= kListCellFormatCount) entry = 24;
  return table[static_cast<std::size_t>(entry)];
}

FieldDef CopyListCellFormat(int entry, FieldDef::FieldType type) {
  // Assigning a field type would also reset font, alignment and colours:
  // only the type changes here.
  const FieldDef& from = GetListCellFormat(entry);
  return FieldDef(type, from.GetFont(), from.GetAdjustment(), from.GetColor(), from.GetTextColor(),
                  from.GetHorizontalLineStyle(), from.GetVerticalLineStyle(), nullptr, from.IsMarked());
}

const FieldDef& GetBatchColumnCellFormat(bool phase, int rowKind) {
  const auto text = FieldDef::TextField;
  const auto left = FieldDef::AdjustLeft;
  static const std::array<FieldDef, 6> formats{
      Entry(text, left, RGB(160, 124, 212)), Entry(text, left, RGB(178, 150, 224)),
      Entry(text, left, RGB(196, 176, 236)), Entry(text, left, RGB(230, 124, 160)),
      Entry(text, left, RGB(238, 150, 178)), Entry(text, left, RGB(246, 178, 196)),
  };
  const std::size_t shade = rowKind == 1 ? 0 : rowKind == 8 ? 1 : 2;
  return formats[(phase ? 3 : 0) + shade];
}
