/*
 * Builds, copies, merges and compares cell definitions, each of which owns at most one choice list
 * on the heap. Assignments that replace the list drop the old one through ReleaseCombo first, so
 * m_combo is either null or owned by this definition alone. The copy constructors start from the
 * default definition and then use the assignment operator, which needs a valid or null m_combo to
 * release. Adding or reserving choices turns any other kind of cell into a combo cell first.
 */
#include "worksheet/model/FieldDef.h"

#include "worksheet/model/ComboSettings.h"

namespace {

constexpr unsigned kFieldDefWhite = 0xFFFFFF;
constexpr unsigned kBlack = 0x000000;

}  // namespace

FieldDef::FieldDef()
    : m_type(NumberField), m_adjustment(AdjustRight), m_marked(false), m_font(StandardFont::CourierLight9),
      m_color(kFieldDefWhite), m_textColor(kBlack), m_horizontal(StandardPen::LightGray),
      m_vertical(StandardPen::LightGray) {}

FieldDef::FieldDef(FieldType type, StandardFont::FontType font, Adjustments adjustment, unsigned long color,
                   unsigned long textColor, StandardPen::PenStyle horizontal, StandardPen::PenStyle vertical,
                   ComboSettings* combo, bool marked)
    : m_type(static_cast<int>(type) & 0xF), m_adjustment(static_cast<int>(adjustment) & 0x7), m_marked(marked),
      m_font(font), m_color(static_cast<unsigned>(color)), m_textColor(static_cast<unsigned>(textColor)),
      m_horizontal(horizontal), m_vertical(vertical) {
  // A given list overrides the type, font, alignment and colours passed in, because the combo
  // assignment resets them. Only the pens and the mark keep their arguments. The caller keeps its
  // own list.
  if (combo != nullptr) *this = *combo;
}

FieldDef::FieldDef(const FieldDef* other) : FieldDef() {
  if (other != nullptr) *this = *other;
}

FieldDef::FieldDef(const FieldDef& other) : FieldDef() { *this = other; }

FieldDef::~FieldDef() { ReleaseCombo(); }

void FieldDef::ReleaseCombo() {
  delete m_combo;
  m_combo = nullptr;
}

FieldDef& FieldDef::operator=(const FieldDef& other) {
  // Without this check a self-assignment would free its own list and then find nothing to copy.
  if (this == &other) return *this;
  // m_index is left out: a copied definition starts with index 0, an assigned one keeps its own.
  m_type = other.m_type;
  m_font = other.m_font;
  m_adjustment = other.m_adjustment;
  m_marked = other.m_marked;
  m_color = other.m_color;
  m_textColor = other.m_textColor;
  m_horizontal = other.m_horizontal;
  m_vertical = other.m_vertical;
  ReleaseCombo();
  if (other.m_combo != nullptr) m_combo = new ComboSettings(*other.m_combo);
  return *this;
}

FieldDef& FieldDef::operator=(FieldType type) {
  ReleaseCombo();
  // The signed 4-bit field holds -8 to 7, so the types 0 to 6 read back unchanged; 8 and above
  // would not.
  m_type = static_cast<int>(type) & 0xF;
  m_textColor = kBlack;
  switch (type) {
    case StaticField:
    case TextField:
      m_font = StandardFont::Message;
      m_adjustment = type == StaticField ? AdjustCenter : AdjustLeft;
      m_color = kFieldDefWhite;
      break;
    case StaticNumberField:
    case NumberField:
      m_font = StandardFont::CourierLight9;
      m_adjustment = AdjustRight;
      m_color = kFieldDefWhite;
      break;
    case ComboField:
      m_font = StandardFont::Message;
      m_adjustment = AdjustLeft;
      m_combo = new ComboSettings();
      m_color = kFieldDefWhite;
      break;
    // Other types keep the font, alignment and background they had; only the text colour was reset
    // and the list dropped.
    default:
      break;
  }
  return *this;
}

FieldDef& FieldDef::operator=(StandardFont::FontType font) {
  m_font = font;
  return *this;
}

FieldDef& FieldDef::operator=(Adjustments adjustment) {
  m_adjustment = static_cast<int>(adjustment) & 0x7;
  return *this;
}

FieldDef& FieldDef::operator=(const ComboSettings& combo) {
  // The definition's own list must stop here, since the type assignment would delete it before it
  // is copied.
  if (m_combo == &combo) return *this;
  *this = ComboField;
  *m_combo = combo;
  return *this;
}

void FieldDef::AddComboSetting(const char* text) {
  // The switch resets font, alignment and colours and starts a new list, so it is made only when
  // there is no list to use.
  if (m_type != ComboField || m_combo == nullptr) *this = ComboField;
  m_combo->AddSetting(text);
}

void FieldDef::ReserveSettings(int count, int length) {
  if (m_type != ComboField || m_combo == nullptr) *this = ComboField;
  m_combo->ReserveSettings(count, length);
}

void FieldDef::ClearComboSetting() {
  if (m_type == ComboField && m_combo != nullptr) m_combo->Clear();
}

void FieldDef::MixIn(const FieldDef* other, int flags) {
  if (other == nullptr) return;
  // The type changes even with flags 0. Without MixCombo the held list stays, so a ComboField can
  // end up with a null list; the combo calls test for that.
  m_type = other->m_type;
  if (flags & MixAdjustment) m_adjustment = other->m_adjustment;
  if (flags & MixMarked) m_marked = other->m_marked;
  if (flags & MixFont) m_font = other->m_font;
  if (flags & MixColor) m_color = other->m_color;
  if (flags & MixTextColor) m_textColor = other->m_textColor;
  if (flags & MixHorizontalLine) m_horizontal = other->m_horizontal;
  if (flags & MixVerticalLine) m_vertical = other->m_vertical;
  if (flags & MixCombo) {
    ReleaseCombo();
    if (other->m_combo != nullptr) m_combo = new ComboSettings(*other->m_combo);
  }
}

bool FieldDef::operator==(const FieldDef& other) const {
  if (m_type != other.m_type || m_font != other.m_font || m_adjustment != other.m_adjustment ||
      m_color != other.m_color || m_textColor != other.m_textColor || m_horizontal != other.m_horizontal ||
      m_vertical != other.m_vertical || m_marked != other.m_marked)
    return false;
  if (m_type != ComboField) return true;
  if (m_combo == nullptr || other.m_combo == nullptr) return false;
  return *m_combo == *other.m_combo;
}
