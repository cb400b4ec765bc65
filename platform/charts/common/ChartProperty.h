#pragma once
// The value model behind the chart controls' property lists: a table that
// says what kind of value each identifier carries, and a store of values
// that decodes "(id, value, ..., 0)" argument lists by that table.
#include <cstdarg>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CFont;
struct HFONT__;

namespace ovch {

enum class ValueKind {
  Int,            // 32-bit integer or enumeration
  Bool,           // 0 or 1
  Color,          // COLORREF
  Real,           // passed as a double, read back into a float
  Double,         // a double both ways
  Int64,          // a 64-bit integer both ways
  Text,           // zero-terminated text, copied
  TextList,       // null-terminated list of texts, copied
  Record,         // fixed-size record, copied; read back as the control's address
  Font,           // font handle; the control makes its own font
  Data,           // a 2D data object, copied
  Data3D,         // a 3D grid or point record, copied
  Distn,          // a 3D level table, copied
  ContourStyles,  // a null-terminated list of contour style records, copied
  Pointer,        // an address kept as given
  Image,          // an image file name, copied
};

const char* ValueKindName(ValueKind kind);

struct PropertyInfo {
  int id;
  const char* name;
  ValueKind kind;
  double defaultValue;
  int recordBytes;
  bool setCopies;
};

// The identifiers one control (or one of its text areas) accepts.
class PropertyTable {
public:
  PropertyTable(const PropertyInfo* begin, const PropertyInfo* end);
  const PropertyInfo* Find(int id) const;
  const std::vector<PropertyInfo>& All() const { return m_infos; }

private:
  std::vector<PropertyInfo> m_infos;
};

// Deep copies of the control-owned kinds (Data, Data3D, Distn,
// ContourStyles) are made and freed through these hooks, which the control
// library that knows the records installs in its table's store.
struct OwnedValueHooks {
  void* (*copy)(ValueKind kind, const void* value) = nullptr;
  void (*destroy)(ValueKind kind, void* value) = nullptr;
};

// One property's current value.
struct PropertyValue {
  int64_t number = 0;  // Int, Bool, Color, Int64
  double real = 0;     // Real, Double
  std::string text;    // Text, Image
  bool hasText = false;
  std::vector<std::string> lines;          // TextList
  std::vector<char*> linePointers;         // the list handed back on get
  bool hasList = false;
  std::vector<unsigned char> record;       // Record
  std::shared_ptr<CFont> font;             // Font
  void* owned = nullptr;                   // Data, Data3D, Distn, ContourStyles
  void* pointer = nullptr;                 // Pointer
};

class PropertyStore {
public:
  PropertyStore(const PropertyTable& table, OwnedValueHooks hooks = {});
  ~PropertyStore();
  PropertyStore(const PropertyStore&) = delete;
  PropertyStore& operator=(const PropertyStore&) = delete;

  const PropertyTable& Table() const { return m_table; }

  // Decodes "id, value, id, value, ..., 0". Stops at an unknown identifier
  // (its value's size cannot be known) and returns false; the pairs before
  // it stay applied. changed receives the identifiers applied.
  bool SetList(va_list args, std::vector<int>* changed, std::string* log);
  // Decodes "id, address, ..., 0" and writes each value to its address.
  bool GetList(va_list args, std::string* log);

  // Typed access for the control's own code and its tests.
  bool Has(int id) const;
  int GetInt(int id) const;
  double GetReal(int id) const;
  int64_t GetInt64(int id) const;
  std::string GetText(int id) const;
  std::vector<std::string> GetLines(int id) const;
  // The stored lines themselves (valid until the property changes); null
  // when never set.
  const std::vector<std::string>* LinesOf(int id) const;
  const unsigned char* GetRecord(int id) const;  // null when never set
  const void* GetOwned(int id) const;
  CFont* GetFont(int id) const;
  void SetInt(int id, int64_t value);
  void SetReal(int id, double value);
  void SetText(int id, const std::string& text);
  void SetRecord(int id, const void* bytes);
  void SetLines(int id, const std::vector<std::string>& lines);
  // A Font property takes its own copy of the font behind handle.
  void SetFontCopy(int id, HFONT__* handle);
  // Counts every write to a value (whether it changed it or not), so that
  // what a control works out from its values can be kept until the next one.
  uint64_t Revision() const { return m_revision; }

private:
  // The value's place for a write (a new revision) or a read.
  PropertyValue& Slot(const PropertyInfo& info);
  PropertyValue& Place(const PropertyInfo& info);
  const PropertyValue* Existing(int id) const;
  void ReleaseOwned(const PropertyInfo& info, PropertyValue& value);
  void SetOne(const PropertyInfo& info, va_list* args, std::string* log);
  void GetOne(const PropertyInfo& info, void* address, std::string* log);

  const PropertyTable& m_table;
  OwnedValueHooks m_hooks;
  std::map<int, PropertyValue> m_values;
  uint64_t m_revision = 0;
};

// A text argument as the call log shows it: quoted, or null.
std::string QuotedArgument(const char* text);

}  // namespace ovch
