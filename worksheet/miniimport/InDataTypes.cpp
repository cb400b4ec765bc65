/*
 * Gives an import data type its value behaviour and its cell definition. The definition is a cache
 * built from the flags and colour, so assignment drops it and comparison ignores it.
 */
#include "worksheet/miniimport/InDataTypes.h"

#include "winframework/colors/StandardColor.h"
#include "worksheet/model/FieldDef.h"

namespace OvMiniImport {

InDataTypes& InDataTypes::operator=(const InDataTypes& other) {
  if (this == &other) return *this;
  name = other.name;
  required = other.required;
  priority = other.priority;
  colour = other.colour;
  flags = other.flags;
  m_fieldDef.reset();
  return *this;
}

bool InDataTypes::operator==(const InDataTypes& other) const {
  return required == other.required && priority == other.priority && colour == other.colour &&
         flags == other.flags && name == other.name;
}

// The returned pointer stays owned by this object and its copies. The colour is read at the first
// call only; assignment forces a new definition.
FieldDef* InDataTypes::GetFieldDef() const {
  if (!m_fieldDef) {
    m_fieldDef = std::make_shared<FieldDef>(Has(Numeric) ? FieldDef::NumberField : FieldDef::TextField,
                                            StandardFont::CourierLight9, FieldDef::AdjustRight, colour,
                                            StandardColor::GetColorBlack(), StandardPen::PenStyle(5),
                                            StandardPen::PenStyle(5), nullptr, false);
  }
  return m_fieldDef.get();
}

}  // namespace OvMiniImport
