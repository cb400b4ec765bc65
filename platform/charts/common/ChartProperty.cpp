/*
 * Stores the properties of a chart control by id and sets and reads them through C argument lists.
 * PropertyTable describes the known ids, and the kind found there tells SetOne and GetOne which C
 * type to take or write. PropertyStore creates a value on first use: writes go through Slot, which
 * raises the revision, while reads use Place or Existing. Pointers handed out lead into the
 * store's own values, which stay its property.
 */
#include "platform/charts/common/ChartProperty.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/window/GdiObjects.h"

namespace ovch {

// The names serve the log. A number outside the enumeration falls through to the question mark.
const char* ValueKindName(ValueKind kind) {
  switch (kind) {
  case ValueKind::Int: return "int";
  case ValueKind::Bool: return "bool";
  case ValueKind::Color: return "color";
  case ValueKind::Real: return "real";
  case ValueKind::Double: return "double";
  case ValueKind::Int64: return "int64";
  case ValueKind::Text: return "text";
  case ValueKind::TextList: return "text list";
  case ValueKind::Record: return "record";
  case ValueKind::Font: return "font";
  case ValueKind::Data: return "data";
  case ValueKind::Data3D: return "data3d";
  case ValueKind::Distn: return "level table";
  case ValueKind::ContourStyles: return "contour styles";
  case ValueKind::Pointer: return "pointer";
  case ValueKind::Image: return "image";
  }
  return "?";
}

// Find searches by halving and needs this order. Ids should be unique, since Find returns just one
// entry for an id.
PropertyTable::PropertyTable(const PropertyInfo* begin, const PropertyInfo* end) : m_infos(begin, end) {
  std::sort(m_infos.begin(), m_infos.end(), [](const PropertyInfo& a, const PropertyInfo& b) { return a.id < b.id; });
}

// lower_bound gives the first id not below the key, so the match must be tested: with ids 10 and
// 20, a search for 15 stops at 20 and yields null. The pointer leads into the table.
const PropertyInfo* PropertyTable::Find(int id) const {
  auto it = std::lower_bound(m_infos.begin(), m_infos.end(), id,
                             [](const PropertyInfo& info, int key) { return info.id < key; });
  return it != m_infos.end() && it->id == id ? &*it : nullptr;
}

PropertyStore::PropertyStore(const PropertyTable& table, OwnedValueHooks hooks) : m_table(table), m_hooks(hooks) {}

PropertyStore::~PropertyStore() {
  for (auto& [id, value] : m_values)
    if (const PropertyInfo* info = m_table.Find(id)) ReleaseOwned(*info, value);
}

// Clearing the pointer makes a second call harmless.
void PropertyStore::ReleaseOwned(const PropertyInfo& info, PropertyValue& value) {
  if (value.owned && m_hooks.destroy) m_hooks.destroy(info.kind, value.owned);
  value.owned = nullptr;
}

// The way in for writes. The revision rises even when the new value equals the old one.
PropertyValue& PropertyStore::Slot(const PropertyInfo& info) {
  ++m_revision;
  return Place(info);
}

// Finds or creates a value without touching the revision. The default goes into both number and
// real, whichever the kind uses. A record gets its full size in zeros here, and later copies rely
// on that size.
PropertyValue& PropertyStore::Place(const PropertyInfo& info) {
  auto it = m_values.find(info.id);
  if (it != m_values.end()) return it->second;
  PropertyValue& value = m_values[info.id];
  value.number = static_cast<int64_t>(info.defaultValue);
  value.real = info.defaultValue;
  if (info.kind == ValueKind::Record) value.record.assign(static_cast<size_t>(info.recordBytes), 0);
  return value;
}

// Unlike Place this creates nothing; null means that the id has been neither set nor read through
// GetList.
const PropertyValue* PropertyStore::Existing(int id) const {
  auto it = m_values.find(id);
  return it == m_values.end() ? nullptr : &it->second;
}

namespace {
// A null text is logged bare and an empty one as two quotes, so the log tells them apart.
std::string QuoteForLog(const char* text) {
  if (!text) return "null";
  return std::string("\"") + text + "\"";
}

// Copies a list that ends with a null pointer. hasList keeps a null list distinct from an empty
// one.
void AssignLines(PropertyValue& value, const char* const* list) {
  value.lines.clear();
  value.hasList = list != nullptr;
  if (list)
    for (const char* const* p = list; *p; ++p) value.lines.emplace_back(*p);
  // The pointers are collected only once all lines are in place, because a growing vector moves
  // its strings and can leave earlier pointers dangling.
  value.linePointers.clear();
  for (std::string& line : value.lines) value.linePointers.push_back(line.data());
  value.linePointers.push_back(nullptr);
}
// The control keeps its own font made from the given one's description, so
// the caller may delete its font at once.
void CopyFontInto(PropertyValue& value, HFONT handle) {
  // The old font goes first, so a null handle, or one without a CFont, leaves the property without
  // a font.
  value.font.reset();
  CFont* given = handle ? CFont::FromHandle(handle) : nullptr;
  if (!given) return;
  LOGFONT logFont{};
  given->GetLogFont(&logFont);
  auto copy = std::make_shared<CFont>();
  copy->CreateFontIndirect(&logFont);
  value.font = std::move(copy);
}
}  // namespace

// The list is passed by pointer so that the caller's position moves on. Exactly one argument of
// the kind's type must be taken, or the ids and values after it would be misread.
void PropertyStore::SetOne(const PropertyInfo& info, va_list* args, std::string* log) {
  PropertyValue& value = Slot(info);
  std::string shown;
  switch (info.kind) {
  case ValueKind::Int:
  case ValueKind::Bool:
  case ValueKind::Color:
    // Small integers and bool arrive in a variable argument list as int, and float as double, so
    // there is no case that takes those types directly.
    value.number = va_arg(*args, int);
    // Drops the sign extension: an int of -1 is kept as 4294967295.
    if (info.kind == ValueKind::Color) value.number = static_cast<uint32_t>(value.number);
    shown = std::to_string(value.number);
    break;
  case ValueKind::Real:
  case ValueKind::Double:
    value.real = va_arg(*args, double);
    shown = std::to_string(value.real);
    break;
  case ValueKind::Int64:
    value.number = va_arg(*args, long long);
    shown = std::to_string(value.number);
    break;
  case ValueKind::Text:
  case ValueKind::Image: {
    const char* text = va_arg(*args, const char*);
    // The flag remembers null, while the text itself becomes empty: GetOne returns null again,
    // GetText an empty string.
    value.hasText = text != nullptr;
    value.text = text ? text : "";
    shown = QuoteForLog(text);
    break;
  }
  case ValueKind::TextList: {
    const char* const* list = va_arg(*args, const char* const*);
    AssignLines(value, list);
    shown = list ? "[" + std::to_string(value.lines.size()) + " lines]" : "null";
    for (size_t i = 0; list && i < value.lines.size(); ++i) shown += (i ? "|" : " ") + value.lines[i];
    break;
  }
  case ValueKind::Record: {
    const void* bytes = va_arg(*args, const void*);
    // The caller's block must hold at least recordBytes bytes. Null leaves the record as it was.
    if (bytes) std::memcpy(value.record.data(), bytes, value.record.size());
    shown = bytes ? "record" : "null";
    break;
  }
  case ValueKind::Font: {
    HFONT handle = va_arg(*args, HFONT);
    CopyFontInto(value, handle);
    shown = value.font ? std::string("font \"") + value.font->m_logFont.lfFaceName + "\"" : "null";
    break;
  }
  case ValueKind::Data:
  case ValueKind::Data3D:
  case ValueKind::Distn:
  case ValueKind::ContourStyles: {
    const void* given = va_arg(*args, const void*);
    ReleaseOwned(info, value);
    // What the copy hook returns belongs to the store until ReleaseOwned passes it to the destroy
    // hook. A null argument leaves the property empty.
    if (given && m_hooks.copy) value.owned = m_hooks.copy(info.kind, given);
    shown = given ? ValueKindName(info.kind) : "null";
    break;
  }
  case ValueKind::Pointer:
    // Kept as given: the store neither copies nor frees what it points to.
    value.pointer = va_arg(*args, void*);
    shown = value.pointer ? "pointer" : "null";
    break;
  }
  if (log) *log += " " + std::to_string(info.id) + "=" + shown;
}

// Takes pairs of id and value up to an id of 0. An unknown id ends the call, since the type of its
// argument, and so the place of the next id, is not known. Pairs before it stay set and are listed
// in changed.
bool PropertyStore::SetList(va_list args, std::vector<int>* changed, std::string* log) {
  va_list ap;
  // Works on a copy, leaving the caller's list where it was. The loop is left by break so that
  // va_end is always reached.
  va_copy(ap, args);
  bool ok = true;
  for (;;) {
    int id = va_arg(ap, int);
    if (id == 0) break;
    const PropertyInfo* info = m_table.Find(id);
    if (!info) {
      if (log) *log += " refused " + std::to_string(id);
      ok = false;
      break;
    }
    SetOne(*info, &ap, log);
    if (changed) changed->push_back(id);
  }
  va_end(ap);
  return ok;
}

// The address must point to a variable of the kind's own type. A null address is logged and
// skipped without creating a value.
void PropertyStore::GetOne(const PropertyInfo& info, void* address, std::string* log) {
  if (log) *log += " " + std::to_string(info.id);
  if (!address) return;
  // A read makes the value's place with its default, which changes nothing
  // a reader sees: no new revision.
  const PropertyValue& value = Place(info);
  switch (info.kind) {
  case ValueKind::Int:
  case ValueKind::Bool:
  case ValueKind::Color:
    *static_cast<int*>(address) = static_cast<int>(value.number);
    break;
  // Real properties are float variables on the caller's side though stored as double; writing a
  // double here would overrun them.
  case ValueKind::Real:
    *static_cast<float*>(address) = static_cast<float>(value.real);
    break;
  case ValueKind::Double:
    *static_cast<double*>(address) = value.real;
    break;
  case ValueKind::Int64:
    *static_cast<long long*>(address) = value.number;
    break;
  // The caller gets a pointer into the stored text, which a later change of this property can
  // invalidate.
  case ValueKind::Text:
  case ValueKind::Image:
    *static_cast<const char**>(address) = value.hasText ? value.text.c_str() : nullptr;
    break;
  case ValueKind::TextList:
    *static_cast<char* const**>(address) = value.hasList ? value.linePointers.data() : nullptr;
    break;
  case ValueKind::Record:
    *static_cast<const void**>(address) = value.record.data();
    break;
  case ValueKind::Font:
    *static_cast<HFONT*>(address) = value.font ? static_cast<HFONT>(*value.font) : nullptr;
    break;
  case ValueKind::Data:
  case ValueKind::Data3D:
  case ValueKind::Distn:
  case ValueKind::ContourStyles:
    // The caller may change the control's own copy through what it gets.
    ++m_revision;
    *static_cast<void**>(address) = value.owned;
    break;
  case ValueKind::Pointer:
    *static_cast<void**>(address) = value.pointer;
    break;
  }
}

// Pairs of id and address up to 0. After an unknown id the remaining addresses are left untouched,
// while earlier ones are already filled.
bool PropertyStore::GetList(va_list args, std::string* log) {
  va_list ap;
  va_copy(ap, args);
  bool ok = true;
  for (;;) {
    int id = va_arg(ap, int);
    if (id == 0) break;
    const PropertyInfo* info = m_table.Find(id);
    if (!info) {
      if (log) *log += " refused " + std::to_string(id);
      ok = false;
      break;
    }
    GetOne(*info, va_arg(ap, void*), log);
  }
  va_end(ap);
  return ok;
}

// Also true for a value that was only read through GetList, because GetOne creates its place.
bool PropertyStore::Has(int id) const { return Existing(id) != nullptr; }

namespace {
// The typed accessors throw on an unknown id, where the list calls return false. It runs before
// Slot, so a refused write does not raise the revision.
const PropertyInfo& Require(const PropertyTable& table, int id) {
  const PropertyInfo* info = table.Find(id);
  if (!info) throw std::invalid_argument("unknown chart property " + std::to_string(id));
  return *info;
}
}  // namespace

// Reads number whatever the kind, so a value set with SetReal does not show up here. An unset
// property gives its default with the fraction cut off.
int PropertyStore::GetInt(int id) const {
  const PropertyInfo& info = Require(m_table, id);
  const PropertyValue* value = Existing(id);
  return value ? static_cast<int>(value->number) : static_cast<int>(info.defaultValue);
}

double PropertyStore::GetReal(int id) const {
  const PropertyInfo& info = Require(m_table, id);
  const PropertyValue* value = Existing(id);
  // A stored Real is narrowed to float, so it agrees with what GetOne writes: 0.1 comes back as
  // about 0.1000000015.
  if (info.kind == ValueKind::Real) return value ? static_cast<float>(value->real) : info.defaultValue;
  return value ? value->real : info.defaultValue;
}

int64_t PropertyStore::GetInt64(int id) const {
  const PropertyInfo& info = Require(m_table, id);
  const PropertyValue* value = Existing(id);
  return value ? value->number : static_cast<int64_t>(info.defaultValue);
}

// Unset and null texts both come back empty.
std::string PropertyStore::GetText(int id) const {
  Require(m_table, id);
  const PropertyValue* value = Existing(id);
  return value ? value->text : std::string();
}

std::vector<std::string> PropertyStore::GetLines(int id) const {
  Require(m_table, id);
  const PropertyValue* value = Existing(id);
  return value ? value->lines : std::vector<std::string>();
}

// Spares the copy that GetLines makes, but the result follows later changes of the property. Null
// means that no value exists yet.
const std::vector<std::string>* PropertyStore::LinesOf(int id) const {
  Require(m_table, id);
  const PropertyValue* value = Existing(id);
  return value ? &value->lines : nullptr;
}

// Null as well for properties of other kinds, whose record stays empty.
const unsigned char* PropertyStore::GetRecord(int id) const {
  Require(m_table, id);
  const PropertyValue* value = Existing(id);
  return value && !value->record.empty() ? value->record.data() : nullptr;
}

// The store keeps ownership; the pointer is good until the property is set again or the store
// goes.
const void* PropertyStore::GetOwned(int id) const {
  Require(m_table, id);
  const PropertyValue* value = Existing(id);
  return value ? value->owned : nullptr;
}

CFont* PropertyStore::GetFont(int id) const {
  Require(m_table, id);
  const PropertyValue* value = Existing(id);
  return value ? value->font.get() : nullptr;
}

// Changes number alone; real keeps its earlier value, and SetReal does the reverse.
void PropertyStore::SetInt(int id, int64_t number) { Slot(Require(m_table, id)).number = number; }
void PropertyStore::SetReal(int id, double real) { Slot(Require(m_table, id)).real = real; }

void PropertyStore::SetText(int id, const std::string& text) {
  PropertyValue& value = Slot(Require(m_table, id));
  value.text = text;
  value.hasText = true;
}

// Copies the record's full size, so unlike in SetOne the bytes must not be null.
void PropertyStore::SetRecord(int id, const void* bytes) {
  PropertyValue& value = Slot(Require(m_table, id));
  std::memcpy(value.record.data(), bytes, value.record.size());
}

// The pointers need to last only for this call, as AssignLines copies the texts. An empty vector
// gives an empty list, not a null one.
void PropertyStore::SetLines(int id, const std::vector<std::string>& lines) {
  std::vector<const char*> list;
  for (const std::string& line : lines) list.push_back(line.c_str());
  list.push_back(nullptr);
  AssignLines(Slot(Require(m_table, id)), list.data());
}

void PropertyStore::SetFontCopy(int id, HFONT handle) { CopyFontInto(Slot(Require(m_table, id)), handle); }

std::string QuotedArgument(const char* text) { return text ? std::string("\"") + text + "\"" : "null"; }

}  // namespace ovch
