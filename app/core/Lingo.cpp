/*
 * Turns placeholders such as "$(Observation;pl)" into the words currently set for them. One global
 * map holds the terms; it starts from a table of defaults and is changed by SetLingoTerm,
 * ApplyLingo or ReadLingoTerm. Expansion takes two steps: "$if{...}" blocks are resolved against a
 * map, then placeholders are replaced from left to right. ExpandPlaceholders puts the caller's own
 * values in first and hands the result to ExpandLingo, so values may themselves contain lingo
 * placeholders.
 */
#include "app/core/Lingo.h"

#include <cctype>
#include <memory>

#include "utilities/config/ConfigurationSection.h"

namespace {

struct DefaultLingoEntry {
  const char* name;
  const char* text;
  bool keepCase;
};

const DefaultLingoEntry kDefaultLingo[] = {
    {"$(XVariable)", "X variable;X variables", true},
    {"$(YVariable)", "response;responses", false},
    {"$(Observation)", "observation;observations", false},
    {"$(Batch)", "batch;batches", false},
    {"$(Phase)", "phase;phases", false},
};

// Trim strips any of these characters from both ends, so "$(Batch)" becomes "Batch".
CString LingoSectionName(const char* name) {
  CString section(name);
  section.Trim("$()");
  return section;
}

// Handles "$if{key;then}" and "$if{key;then;else}". A key with text gives the then part, a key
// with empty text the else part or nothing, and a key missing from map removes the block. With
// "$(Batch)" set, "$if{$(Batch);by batch;plain}" becomes "by batch". The first "}" closes a block,
// and the else part starts after its last ";".
CString ResolveLingoConditionals(CString text, const LingoMap& map) {
  for (;;) {
    const int start = text.Find("$if{");
    if (start < 0) return text;
    const int end = text.Find('}', start);
    // An unclosed block ends the work; the text from there on stays as it is.
    if (end < 0) return text;
    const CString block = text.Mid(start, end - start + 1);
    const int first = block.Find(';');
    const int last = block.ReverseFind(';');
    CString result;
    if (first >= 0) {
      // The key starts after the four characters of "$if{".
      const CString key = block.Mid(4, first - 4);
      const auto it = map.find(key);
      if (it != map.end()) {
        const int close = block.GetLength() - 1;
        if (!it->second.text.IsEmpty())
          result = first == last ? block.Mid(first + 1, close - first - 1) : block.Mid(first + 1, last - first - 1);
        else if (first != last)
          result = block.Mid(last + 1, close - last - 1);
      }
    }
    // Replaces every identical block at once. The result is always shorter than the block, so the
    // loop comes to an end.
    text.Replace(block, result);
  }
}

}  // namespace

LingoMap& GetLingo() {
  static LingoMap* lingo = [] {
    auto* map = new LingoMap;
    // The map has to be passed explicitly: null would make SetDefaultLingo call GetLingo again
    // while its static is still being initialised. The map is never deleted, so it stays usable
    // during program exit.
    SetDefaultLingo(map);
    return map;
  }();
  return *lingo;
}

void SetDefaultLingo(LingoMap* map) {
  LingoMap& target = map ? *map : GetLingo();
  for (const auto& entry : kDefaultLingo) {
    LingoTerm& term = target[entry.name];
    term.text = entry.text;
    // The flag is raised but not cleared here, so a term already marked to keep its case stays
    // marked when its text is reset.
    if (entry.keepCase) term.keepCase = true;
  }
}

void GetDefaultLingoTerm(LingoTerm& term, const char* name) {
  for (const auto& entry : kDefaultLingo)
    if (CString(name) == entry.name) {
      term.text = entry.text;
      term.keepCase = entry.keepCase;
      return;
    }
}

// Entries of the global map that are neither defaults nor in map stay as they were.
void ApplyLingo(const LingoMap& map) {
  SetDefaultLingo(nullptr);
  for (const auto& [name, term] : map) GetLingo()[name] = term;
}

void SetLingoTerm(const char* name, const char* text, bool keepCase) { GetLingo()[name] = LingoTerm{text, keepCase}; }

void GetLingoTerm(const char* name, LingoTerm& term) {
  const auto it = GetLingo().find(name);
  if (it != GetLingo().end()) {
    term = it->second;
    return;
  }
  // Cleared first because GetDefaultLingoTerm leaves the term alone for a name it does not know;
  // such a name then yields an empty term.
  term = LingoTerm();
  GetDefaultLingoTerm(term, name);
}

void GetLingoTermText(const char* name, CString& text, bool& keepCase) {
  LingoTerm term;
  GetLingoTerm(name, term);
  text = term.text;
  keepCase = term.keepCase;
}

CString GetSingularForm(const char* text) {
  const CString all(text);
  const int semi = all.Find(';');
  return semi < 0 ? all : all.Left(semi);
}

CString GetPluralForm(const char* text) {
  const CString all(text);
  const int semi = all.Find(';');
  if (semi < 0) return all;
  const int second = all.Find(';', semi + 1);
  return second < 0 ? all.Mid(semi + 1) : all.Mid(semi + 1, second - semi - 1);
}

void WriteLingoTerm(ConfigurationSection* section, const char* name) {
  std::unique_ptr<ConfigurationSection> child(section->CreateSubSection(LingoSectionName(name)));
  if (!child) return;
  CString text;
  bool keepCase = false;
  GetLingoTermText(name, text, keepCase);
  const int semi = text.Find(';');
  const CString singular = semi < 0 ? text : text.Left(semi);
  // Stays empty for a text without ";", unlike GetPluralForm, which would repeat the whole text. A
  // third part is not written.
  CString plural;
  if (semi >= 0) {
    plural = text.Mid(semi + 1);
    const int second = plural.Find(';');
    if (second >= 0) plural = plural.Left(second);
  }
  child->WriteKey("Singular", singular);
  child->WriteKey("Plural", plural);
  child->WriteBool("UseCase", keepCase);
}

void ReadLingoTerm(const ConfigurationSection* section, const char* name, LingoMap* map) {
  std::unique_ptr<ConfigurationSection> child(section ? section->CopyAndChangeSubSection(LingoSectionName(name))
                                                      : nullptr);
  LingoTerm defaults;
  GetDefaultLingoTerm(defaults, name);
  CString singular, plural;
  bool useCase = false;
  if (child) {
    child->ReadKey("Singular", singular);
    child->ReadKey("Plural", plural);
    child->ReadBool("UseCase", useCase);
  }
  // Has to be worked out before the gaps are filled below. If both forms were stored, the stored
  // flag alone decides; if one is missing, the default's flag counts too. With nothing stored,
  // "$(XVariable)" therefore keeps its case.
  const bool keepCase = (singular.IsEmpty() || plural.IsEmpty()) ? (useCase || defaults.keepCase) : useCase;
  if (singular.IsEmpty()) singular = GetSingularForm(defaults.text);
  if (plural.IsEmpty()) plural = GetPluralForm(defaults.text);
  LingoTerm term{singular + ";" + plural, keepCase};
  if (map)
    (*map)[name] = term;
  else
    SetLingoTerm(name, term.text, term.keepCase);
}

// Goes by sound as far as a few beginnings allow: "user" gets "a" in spite of its vowel,
// "observation" gets "an". In the one-letter case "f" joins the vowels, since its name is spoken
// with one.
CString GetIndefiniteArticle(const char* word) {
  CString lower(word);
  if (lower.IsEmpty()) return CString();
  lower.MakeLower();
  if (lower.GetLength() == 1) return CString("aeiouf").Find(lower[0]) >= 0 ? "an" : "a";
  const CString two = lower.Left(2);
  if (two == "eu" || two == "ew" || two == "u-" || two == "us" || lower == "one") return "a";
  return CString("aeiou").Find(lower[0]) >= 0 ? "an" : "a";
}

CString ExpandLingo(const char* input) {
  CString text = ResolveLingoConditionals(input, GetLingo());
  int from = 0;
  for (;;) {
    const int m = text.Find("$(", from);
    if (m < 0) break;
    const int o = text.Find(')', m);
    if (o < 0) break;
    const CString token = text.Mid(m, o - m + 1);
    CString name = token;
    name.Trim("$()");
    CString modifier;
    CString key = token;
    const int semi = name.Find(';');
    if (semi >= 0) {
      modifier = name.Mid(semi + 1);
      name = name.Left(semi);
      key = "$(" + name + ")";
    }
    const auto it = GetLingo().find(key);
    if (it == GetLingo().end()) {
      // An unknown placeholder stays in the text. Moving on by one character still finds a "$("
      // that lies inside it.
      from = m + 1;
      continue;
    }
    text = text.Left(m) + text.Mid(o + 1);
    CString t = it->second.text;
    // A third letter "a" asks for an article: "sca" means modifier "sc" with an article.
    const bool article = modifier.GetLength() >= 3 && modifier[2] == 'a';
    if (article) modifier = modifier.Left(2);
    if (modifier.IsEmpty()) {
      // Without a modifier the singular is inserted with its case as stored.
      t = GetSingularForm(t);
    } else {
      if (t.Find(';') >= 0) {
        const int s = t.Find(';');
        if (modifier[0] == 'p' || modifier[0] == 'P') {
          CString plural = t.Mid(s + 1);
          // A term with an empty plural uses its singular instead.
          t = plural.IsEmpty() ? t.Left(s) : plural;
        } else {
          t = t.Left(s);
        }
      }
      if (!it->second.keepCase) {
        if (modifier == "pl" || modifier == "lc") {
          t.MakeLower();
        } else if (modifier == "PL" || modifier == "uc") {
          t.MakeUpper();
        } else if ((modifier == "Pl" || modifier == "sc")) {
          t.MakeLower();
          // With an article the capital belongs to the article, so the noun stays lower case:
          // "$(Observation;sca)" gives "An observation", "$(Observation;sc)" gives "Observation".
          if (!article && !t.IsEmpty()) t = CString(static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])))) + t.Mid(1);
        }
      }
      if (article && !t.IsEmpty()) {
        CString a = GetIndefiniteArticle(t);
        if (modifier == "uc" || modifier == "sc") a = "A" + a.Mid(1);
        t = a + " " + t;
      }
    }
    text = text.Left(m) + t + text.Mid(m);
    // Inserted text is not scanned again: a term that holds its own
    // placeholder (a template may name observations "$(Observation) x")
    // would otherwise expand without end. This also keeps a placeholder
    // right after an empty term from being skipped.
    from = m + t.GetLength();
  }
  return text;
}

CString ExpandPlaceholders(const char* input, const LingoMap& values) {
  // Resolved against values alone, so a block whose key exists only in the global map is removed
  // here.
  CString text = ResolveLingoConditionals(input, values);
  // Whole texts go in, without choosing singular or plural, in the key order of the map; a value
  // that contains a later key is therefore expanded as well.
  for (const auto& [key, term] : values) text.Replace(key, term.text);
  return ExpandLingo(text);
}

// The loops are needed because one pass over a long run leaves several characters: four spaces
// first become two.
void TidyExpandedText(CString& text) {
  while (text.Find("  ") >= 0) text.Replace("  ", " ");
  while (text.Find("\n\n") >= 0) text.Replace("\n\n", "\n");
  text.Replace("[]", "");
  text.Replace("()", "");
  text.Trim();
}
