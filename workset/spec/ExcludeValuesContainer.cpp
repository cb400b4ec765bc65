/*
 * Owns an ordered list of exclusions and finds them by the variable of a term. An entry is a
 * removing one when either side deletes observations and a limit otherwise, and the lookups and
 * RemoveLimit rest on this division. AppendExcludedValues therefore splits an entry that mixes
 * both, and copying and Concat go through it. The list can be written as HTML or to a stream, and
 * reading picks one of two layouts by version.
 */
#include "workset/spec/ExcludeValuesContainer.h"

#include <cstdint>
#include <optional>

#include "utilities/identifiers/HtmlUtilities.h"
#include "workset/spec/ExcludeStruct.h"
#include "workset/spec/WorksetStreamSupport.h"

OV_DEFINE_USTREAMABLE_DATA(ExcludeValuesContainer, 2, "ExcludeValuesContainer")

namespace {

// The variable a term names for exclusions; false for a term that can have none.
bool ExclusionVariable(const ColumnTerm* term, unsigned long& id) {
  // Products of several variables and lagged terms have no exclusions of their own.
  if (term == nullptr || term->GetTermOrder() > 1 || term->GetLag(1) != 0) return false;
  id = term->GetMotherVariable(1);
  return true;
}

bool Removes(const ExcludeStruct& e) {
  return e.GetHighAction() == ExcludeStruct::Remove || e.GetLowAction() == ExcludeStruct::Remove;
}

}  // namespace

ExcludeValuesContainer::ExcludeValuesContainer() = default;

ExcludeValuesContainer::ExcludeValuesContainer(const ExcludeValuesContainer& other) : UStreamBase() {
  // Appending makes a new object for each entry, so the two containers do not share pointers that
  // both would delete. Entries already split have one side off and are not split again.
  Concat(other);
}

ExcludeValuesContainer& ExcludeValuesContainer::operator=(const ExcludeValuesContainer& other) {
  if (this != &other) {
    ExcludeValuesContainer copy(other);
    swap(copy);
  }
  return *this;
}

ExcludeValuesContainer::~ExcludeValuesContainer() { Clear(); }

// The vector holds owning raw pointers, so they have to be deleted before they are dropped.
void ExcludeValuesContainer::Clear() {
  for (ExcludeStruct* e : m_entries) delete e;
  m_entries.clear();
}

// Positions start at 1; one outside the list gives null instead of failing.
ExcludeStruct* ExcludeValuesContainer::operator[](int position) {
  return position >= 1 && position <= Size() ? m_entries[position - 1] : nullptr;
}

const ExcludeStruct* ExcludeValuesContainer::operator[](int position) const {
  return position >= 1 && position <= Size() ? m_entries[position - 1] : nullptr;
}

// Returns the first match, still owned by the container; removing the entry leaves the pointer
// dangling.
ExcludeStruct* ExcludeValuesContainer::FindLimit(const ColumnTerm* term) const {
  unsigned long id = 0;
  if (!ExclusionVariable(term, id)) return nullptr;
  for (ExcludeStruct* e : m_entries)
    if (e->GetTerm().GetMotherVariable(1) == id && !Removes(*e)) return e;
  return nullptr;
}

ExcludeStruct* ExcludeValuesContainer::FindExclude(const ColumnTerm* term) const {
  unsigned long id = 0;
  if (!ExclusionVariable(term, id)) return nullptr;
  for (ExcludeStruct* e : m_entries)
    if (e->GetTerm().GetMotherVariable(1) == id && Removes(*e)) return e;
  return nullptr;
}

// With limitsOnly, entries that delete observations stay. The result tells whether an entry was
// deleted.
bool ExcludeValuesContainer::Remove(const ColumnTerm* term, bool limitsOnly) {
  if (term == nullptr) return false;
  const unsigned long id = term->GetMotherVariable(1);
  bool removed = false;
  // Going backwards keeps the positions still to be visited valid after an erase.
  for (std::size_t k = m_entries.size(); k-- > 0;) {
    ExcludeStruct* e = m_entries[k];
    if (e->GetTerm().GetMotherVariable(1) != id || (limitsOnly && Removes(*e))) continue;
    delete e;
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(k));
    removed = true;
  }
  return removed;
}

bool ExcludeValuesContainer::RemoveAll(const ColumnTerm* term) { return Remove(term, false); }

bool ExcludeValuesContainer::RemoveLimit(const ColumnTerm* term) { return Remove(term, true); }

void ExcludeValuesContainer::AppendExcludedValues(const ExcludeStruct* entry) {
  if (entry == nullptr) return;
  const auto high = entry->GetHighAction(), low = entry->GetLowAction();
  auto replaces = [](ExcludeStruct::Type action) {
    return action != ExcludeStruct::Remove && action != ExcludeStruct::Off;
  };
  // One side deletes observations and the other replaces values. Kept whole, the entry would count
  // as removing, and FindLimit would not find its replacement.
  if ((high == ExcludeStruct::Remove && replaces(low)) || (low == ExcludeStruct::Remove && replaces(high))) {
    auto replacing = new ExcludeStruct(*entry);
    // The first copy keeps the low side and the second the high side, whichever of them is the one
    // that removes.
    replacing->SetHighAction(ExcludeStruct::Off);
    m_entries.push_back(replacing);
    auto removing = new ExcludeStruct(*entry);
    removing->SetLowAction(ExcludeStruct::Off);
    m_entries.push_back(removing);
    return;
  }
  m_entries.push_back(new ExcludeStruct(*entry));
}

void ExcludeValuesContainer::Concat(const ExcludeValuesContainer& other) {
  // The copied pointer list lets a container be appended to itself; looping over m_entries while
  // it grows would use invalid iterators.
  const std::vector<ExcludeStruct*> source = other.m_entries;
  for (const ExcludeStruct* e : source) AppendExcludedValues(e);
}

CString ExcludeValuesContainer::ToHTML(const NCVariables* variables, const char* tag) const {
  const CString open = tag != nullptr ? CString(tag) : CString();
  // The closing tag takes just the part before the first space: "b class=x" is closed by "b". A
  // null tag leaves the name without markup.
  const CString close = open.SpanExcluding(" ");
  CString html("<p>");
  for (const ExcludeStruct* e : m_entries) {
    std::vector<CString> lines;
    e->BuildTrimmingInformationTextVector(lines, variables);
    // Without lines there is nothing to say about the entry, so its name is left out too.
    if (lines.empty()) continue;
    if (!open.IsEmpty()) {
      html += "<";
      html += open;
      html += ">";
    }
    CString name(e->GetTerm().GetName(variables, 1));
    HtmlUtilities::EscapeToHtml(name);
    html += name;
    if (!close.IsEmpty()) {
      html += "</";
      html += close;
      html += ">";
    }
    html += "<li>";
    for (std::size_t k = 0; k < lines.size(); ++k) {
      if (k > 0) html += "</li><li>";
      CString line = lines[k];
      // The texts can contain comparison signs, as in "3 Values < 2", which would otherwise be
      // read as markup.
      HtmlUtilities::EscapeToHtml(line);
      html += line;
    }
    html += "</li>";
  }
  html += "</p>";
  return html;
}

OZ_WORKSET_STREAM_PROTOCOL(ExcludeValuesContainer, m_started)

bool ExcludeValuesContainer::UStreamableWrite(std::ostream& s) {
  OutputStreamDirectory dir(s, 1);
  std::ostream& out = dir.GetOutput(0);
  WorksetStream::WriteInt(Size(), out);
  for (const ExcludeStruct* e : m_entries) {
    // The reader expects this presence byte before each entry and skips the entry when it is 0.
    WorksetStream::WriteByte(true, out);
    out << *e;
  }
  dir.Close();
  return s.good();
}

// Version 2 wraps the list in a directory and puts a presence byte before each entry; version 1
// has the bare list in the old raw layout. The former content is cleared first, so after a failure
// the container holds the entries read up to that point. Entries are stored as read, without the
// splitting done by AppendExcludedValues.
bool ExcludeValuesContainer::UStreamableRead(std::istream& s) {
  if (!UStreamableReadBases(s)) return false;
  Clear();
  const int version = GetUStreamVersionNumber();
  std::istream* in = &s;
  // Declared outside the branch because in points into the directory during the whole loop.
  std::optional<InputStreamDirectory> dir;
  if (version == 2) {
    dir.emplace(s);
    in = dir->GetInput(0);
    if (in == nullptr) return false;
  } else if (version != 1) {
    return false;
  }
  std::int32_t count = 0;
  if (!WorksetStream::ReadInt(count, *in) || count < 0) return false;
  for (std::int32_t k = 0; k < count; ++k) {
    auto entry = new ExcludeStruct;
    if (version == 2) {
      std::uint8_t present = 0;
      if (!WorksetStream::ReadByte(present, *in)) {
        delete entry;
        return false;
      }
      if (present == 0) {
        delete entry;
        continue;
      }
      *in >> *entry;
    } else {
      entry->OldRead(*in);
    }
    // The entry is not in the list yet, so it has to be deleted here.
    if (!in->good()) {
      delete entry;
      return false;
    }
    m_entries.push_back(entry);
  }
  if (dir) dir->Close();
  return s.good();
}
