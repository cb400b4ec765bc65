#pragma once
// The program's terminology ("lingo"): user-visible texts name observations,
// X variables, responses, batches and phases through placeholders such as
// "$(Observation;pl)", so that a template can call its observations samples.
// One process-wide map from placeholder to "singular;plural" and a flag that
// keeps the text's case. Used on the user-interface thread only.
#include <map>

#include "platform/classlib/CString.h"

class ConfigurationSection;

struct LingoTerm {
  CString text;  // "singular;plural"
  bool keepCase = false;
  bool operator==(const LingoTerm& other) const { return text == other.text && keepCase == other.keepCase; }
};

// Keys are whole placeholders, "$(Observation)"; compared byte by byte.
typedef std::map<CString, LingoTerm> LingoMap;

LingoMap& GetLingo();
// The five default terms into map, or into the global map when map is null.
void SetDefaultLingo(LingoMap* map);
// term := the default of name when name is one of the five; else unchanged.
void GetDefaultLingoTerm(LingoTerm& term, const char* name);
// Defaults first, then every entry of map laid over the global map.
void ApplyLingo(const LingoMap& map);
void SetLingoTerm(const char* name, const char* text, bool keepCase);
void GetLingoTerm(const char* name, LingoTerm& term);
void GetLingoTermText(const char* name, CString& text, bool& keepCase);
// A child named after the placeholder without "$()" with "Singular",
// "Plural" and "UseCase", from the global terminology.
void WriteLingoTerm(ConfigurationSection* section, const char* name);
// Reads that child into map (the global map when null).
void ReadLingoTerm(const ConfigurationSection* section, const char* name, LingoMap* map);
CString ExpandLingo(const char* text);
CString ExpandPlaceholders(const char* text, const LingoMap& values);
void TidyExpandedText(CString& text);
CString GetIndefiniteArticle(const char* word);
// The part before the first ";"; the part after it (up to a second ";").
// Without ";" both give the whole text.
CString GetSingularForm(const char* text);
CString GetPluralForm(const char* text);
