#pragma once
// One data type of the small import page: what a row or column of the
// imported table is (identifiers, variable names, data, excluded ...), where
// it may be placed, and how its cells are painted.
#include <memory>

#include "platform/classlib/CString.h"
#include "platform/window/WinDefs.h"

class FieldDef;

namespace OvMiniImport {

class InDataTypes {
public:
  enum Flags {
    OneRow = 0x001,
    OneColumn = 0x002,
    EntireRow = 0x004,
    EntireColumn = 0x008,
    RowOrColumn = 0x010,
    Numeric = 0x020,
    Exclude = 0x040,
    OneRowOrColumn = 0x080,
    Unique = 0x100,
    Data = 0x200,
  };

  InDataTypes() = default;
  InDataTypes(const char* typeName, bool isRequired, int typePriority, COLORREF typeColour, int typeFlags)
      : name(typeName), required(isRequired), priority(typePriority), colour(typeColour), flags(typeFlags) {}
  InDataTypes(const InDataTypes& other) = default;
  explicit InDataTypes(const InDataTypes* other) { *this = *other; }
  // Copies everything but the cell definition, which is made again from
  // the new colour when next asked for.
  InDataTypes& operator=(const InDataTypes& other);
  bool operator==(const InDataTypes& other) const;
  bool operator!=(const InDataTypes& other) const { return !(*this == other); }

  bool Has(int flag) const { return (flags & flag) != 0; }
  // The cell definition of the type, made on first use.
  FieldDef* GetFieldDef() const;

  CString name;
  bool required = false;
  int priority = 0;
  COLORREF colour = 0;
  int flags = 0;

private:
  mutable std::shared_ptr<FieldDef> m_fieldDef;
};

}  // namespace OvMiniImport
