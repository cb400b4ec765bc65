/*
 * Stores a template's display choices as configuration sections, reads them back, and answers what
 * plots ask of them. Each Write makes a named section below the one it is given, and the matching
 * Read leaves its target unchanged when that section is missing. Plot lookups try the template's
 * own entries first and then built-in rules, which may consult the callbacks in the one shared
 * TemplateDisplayHost. Colouring is stored as a type and a text, and Resolve must run against a
 * project before its column index means anything.
 */
#include "app/templates/DisplaySettings.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/templates/SectionHelpers.h"
#include "utilities/strings/OvString.h"

namespace {

// The position is the plot type number, so the order must stay as it is. Both conversion functions
// rely on there being eight entries.
const char* const kPlotTypeNames[] = {"Scatter", "Line", "Default", "Column", "List", "Scatter3D", "Scatter2D", "NotSet"};
// The first five follow the order of PlotLimit::Type. "Default" is not searched for when parsing,
// because it is also the result for unknown text.
const char* const kLimitTypeNames[] = {"StdDev", "Average", "RMSEE", "RMSEP", "Limit", "Default"};

CString LimitTypeName(int type) { return type >= 0 && type < 5 ? kLimitTypeNames[type] : "Default"; }

int ParseLimitType(const CString& text) {
  for (int n = 0; n < 5; ++n)
    if (text.CompareNoCase(kLimitTypeNames[n]) == 0) return n;
  return PlotLimit::Default;
}

// Reads "#" and three pairs of hex digits, red first, into a number with red in the low byte:
// "#ff8000" becomes 0x0080ff. Spaces after "#" are skipped, text after the sixth digit is ignored,
// and color is set only on success.
bool ParseLimitColor(const CString& text, unsigned int& color) {
  const char* p = text;
  if (*p != '#') return false;
  ++p;
  while (*p == ' ') ++p;
  unsigned int parts[3];
  for (unsigned int& part : parts) {
    // The test stops at the first character that is not a hex digit, so the terminator of a short
    // text ends the parse before anything behind it is read.
    if (!std::isxdigit(static_cast<unsigned char>(p[0])) || !std::isxdigit(static_cast<unsigned char>(p[1])))
      return false;
    char digits[3] = {p[0], p[1], 0};
    part = static_cast<unsigned int>(std::strtoul(digits, nullptr, 16));
    p += 2;
  }
  color = parts[0] | (parts[1] << 8) | (parts[2] << 16);
  return true;
}

}  // namespace

// Guards the printf calls in Format, which pass exactly one double. "%.1f %%" is accepted; "%d",
// "%s", "%*f", "%lf" and a text with two conversions are refused, since they would read arguments
// that are not there or have another type, or fall outside the simple form checked here.
bool IsDoubleFormat(const char* format) {
  int conversions = 0;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    // "%%" prints a percent sign and takes no argument, so it does not count as a conversion.
    if (*p == '%') continue;
    while (*p && std::strchr("-+ #0", *p)) ++p;
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    if (*p == '.') {
      ++p;
      while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    }
    // The end of the text has its own test because strchr also finds the terminating zero, which
    // would let a lone "%" pass.
    if (!*p || !std::strchr("eEfFgGaA", *p)) return false;
    ++conversions;
  }
  return conversions == 1;
}

// The limits are tested before any printing, and a value equal to a limit is still printed as a
// number. The value -99 switches a limit off, so -99 itself cannot serve as one.
CString NumberFormat::Format(double value) const {
  if (maxValue != -99.0f && value > maxValue) return maxValueString;
  if (minValue != -99.0f && value < minValue) return minValueString;
  const CString& use = IsDoubleFormat(format) ? format : CString("%g");
  // The first call only measures. The buffer gets one more character for the terminator, which the
  // resize then drops.
  const int size = std::snprintf(nullptr, 0, use, value);
  if (size < 0) return CString();
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), use, value);
  text.resize(static_cast<std::size_t>(size));
  return CString(text);
}

CString PlotTypeToString(int type) { return type >= 0 && type < 8 ? kPlotTypeNames[type] : ""; }

// Names must match in case. A single digit from "0" to "4" is also taken as the number itself, so
// "3" gives the same type as "Column". type is untouched when the result is false.
bool StringToPlotType(const char* text, int& type) {
  const CString value(text);
  for (int n = 0; n < 8; ++n)
    if (value == kPlotTypeNames[n]) {
      type = n;
      return true;
    }
  if (value.GetLength() == 1 && value[0] >= '0' && value[0] <= '4') {
    type = value[0] - '0';
    return true;
  }
  return false;
}

// Returns copies of the limits whose two axes both match, ignoring case, in stored order; the
// result is empty when there are none.
std::vector<PlotLimit> TemplatePlotSettings::GetLimits(const char* xAxis, const char* yAxis) const {
  std::vector<PlotLimit> found;
  for (const PlotLimit& limit : limits)
    if (limit.xAxis.CompareNoCase(xAxis) == 0 && limit.yAxis.CompareNoCase(yAxis) == 0) found.push_back(limit);
  return found;
}

// The template's entry for the exact series name wins. The built-in rules then apply in order, so
// a name holding both "Batch" and "DModX" gives 1 (Line) before the spectral filter is considered.
// Names that meet no rule give 2, "Default".
int TemplatePlotSettings::GetPlotType(const char* series) const {
  const CString name(series);
  if (const auto it = plotTypes.find(name); it != plotTypes.end()) return it->second;
  if (name.Find("Batch") >= 0) return 1;
  if (name.Find("Cont") >= 0 || name.Find("DModX") >= 0 || name == "p" || name == "WStar" || name == "VIP" ||
      name == "CoeffCS") {
    // The callback may be unset, and calling an empty std::function throws, hence the test before
    // the call. With no callback the answer is 3, "Column".
    const auto& query = GetTemplateDisplayHost().currentProjectHasSpectralFilter;
    return query && query() ? 1 : 3;
  }
  return 2;
}

// Goes from the narrowest entry to the widest: for series "MoC" and variable "X1" it tries
// "MoC[X1]", then "MoC", then the built-in format. A null or empty variable skips the first step.
// A stored entry replaces the built-in one whole, including its maximum.
NumberFormat TemplatePlotSettings::GetNumberFormat(const char* variable, const char* series) const {
  const CString name(series);
  if (variable && *variable) {
    CString key;
    key.Format("%s[%s]", series, variable);
    if (const auto it = numberFormats.find(key); it != numberFormats.end()) return it->second;
  }
  if (const auto it = numberFormats.find(name); it != numberFormats.end()) return it->second;
  NumberFormat builtIn;
  if (name == "MoC" || name == "Uncert") {
    builtIn.format = name == "MoC" ? "%.1f" : "%.3f";
    // With this maximum a value of 12000 shows as "> 10 000" instead of its digits.
    builtIn.maxValue = 9999.99f;
    builtIn.maxValueString = "> 10 000";
  } else if (name == "pValues") {
    builtIn.format = "%.3g";
  } else {
    builtIn.format = defaultNumberFormat;
  }
  return builtIn;
}

CString TemplatePlotSettings::GetHeaderFormat() const {
  return headerFormat.IsEmpty() ? GetDefaultPlotHeaderFormat() : headerFormat;
}

// List entries are numbered from 1, and Read counts them and asks for the same numbers. The header
// format is written as stored, so an empty one stays empty and GetHeaderFormat goes on falling
// back to the default.
void TemplatePlotSettings::Write(ConfigurationSection* configuration) const {
  SectionPtr element = NewChildSection(configuration, "PlotSettings");
  element->WriteKey("HeaderFormat", headerFormat);
  SectionPtr labels = NewChildSection(element.get(), "LabelSettings");
  labels->WriteInt("DefaultVarAlias", defaultVariableLabel);
  labels->WriteInt("DefaultObsAlias", defaultObservationLabel);
  if (!limits.empty()) {
    SectionPtr list = NewChildSection(element.get(), "Limits");
    for (std::size_t n = 0; n < limits.size(); ++n) {
      const PlotLimit& limit = limits[n];
      SectionPtr child = NewChildSection(list.get(), "Limit", static_cast<int>(n) + 1);
      child->WriteKey("XAxis", limit.xAxis);
      child->WriteKey("YAxis", limit.yAxis);
      child->WriteKey("Name", limit.name);
      child->WriteFloat("Limit", limit.limit);
      child->WriteFloat("Multiplier", limit.multiplier);
      child->WriteInt("LineWidth", limit.lineWidth);
      child->WriteKey("Type", LimitTypeName(limit.type));
      child->WriteKey("Axis", limit.axis == 1 ? "y" : "x");
      CString color;
      // Takes red from the low byte, the reverse of ParseLimitColor: 0x0080ff is written as
      // "#ff8000". Both must change together.
      color.Format("#%02x%02x%02x", limit.color & 0xff, (limit.color >> 8) & 0xff, (limit.color >> 16) & 0xff);
      child->WriteKey("Color", color);
    }
  }
  if (!plotTypes.empty()) {
    SectionPtr list = NewChildSection(element.get(), "PlotType");
    int n = 0;
    for (const auto& [name, type] : plotTypes) {
      SectionPtr child = NewChildSection(list.get(), "Series", ++n);
      child->WriteKey("Name", name);
      child->WriteKey("Default", PlotTypeToString(type));
    }
  }
  if (!numberFormats.empty()) {
    SectionPtr list = NewChildSection(element.get(), "NumberFormat");
    list->WriteKey("Default", defaultNumberFormat);
    int n = 0;
    for (const auto& [key, format] : numberFormats) {
      SectionPtr child = NewChildSection(list.get(), "Series", ++n);
      CString name = key;
      // The map key already holds the variable, while the file keeps it in a key of its own.
      // "MoC[X1]" with variable "X1" is therefore written as "MoC", and Read puts the suffix back.
      // A key without the suffix is written unchanged.
      if (!format.variable.IsEmpty()) {
        const CString suffix = "[" + format.variable + "]";
        if (name.GetLength() >= suffix.GetLength() && name.Mid(name.GetLength() - suffix.GetLength()) == suffix)
          name = name.Left(name.GetLength() - suffix.GetLength());
      }
      child->WriteKey("Name", name);
      child->WriteKey("Format", format.format);
      if (!format.variable.IsEmpty()) child->WriteKey("Variable", format.variable);
      // -99 stands for no limit and is left out, and its text with it.
      if (format.maxValue != -99.0f) {
        child->WriteFloat("MaxValue", format.maxValue);
        child->WriteKey("MaxValueString", format.maxValueString.IsEmpty() ? CString("Max Exceeded") : format.maxValueString);
      }
      if (format.minValue != -99.0f) {
        child->WriteFloat("MinValue", format.minValue);
        child->WriteKey("MinValueString", format.minValueString.IsEmpty() ? CString("Min Exceeded") : format.minValueString);
      }
    }
  }
}

void TemplatePlotSettings::Read(const ConfigurationSection* section) {
  SectionPtr element = ChildSection(section, "PlotSettings");
  if (!element) return;
  // Limits are appended below, so reading into a used record without this would keep the old ones
  // beside the new. It comes after the test for the section, so a missing section does not wipe
  // the record.
  Reset();
  element->ReadKey("HeaderFormat", headerFormat);
  if (SectionPtr labels = ChildSection(element.get(), "LabelSettings")) {
    labels->ReadInt("DefaultVarAlias", defaultVariableLabel);
    labels->ReadInt("DefaultObsAlias", defaultObservationLabel);
  }
  if (SectionPtr list = ChildSection(element.get(), "Limits")) {
    const int count = list->NumSubSections("Limit");
    for (int n = 1; n <= count; ++n) {
      SectionPtr child = ChildSection(list.get(), "Limit", n);
      if (!child) continue;
      PlotLimit limit;
      child->ReadKey("XAxis", limit.xAxis);
      child->ReadKey("YAxis", limit.yAxis);
      child->ReadKey("Name", limit.name);
      child->ReadFloat("Limit", limit.limit);
      child->ReadFloat("Multiplier", limit.multiplier);
      // A multiplier of 0 or the -99 marker counts as not given and becomes 1.
      if (limit.multiplier == 0.0f || limit.multiplier == -99.0f) limit.multiplier = 1.0f;
      child->ReadInt("LineWidth", limit.lineWidth);
      if (limit.lineWidth < 1) limit.lineWidth = 2;
      CString text;
      if (child->ReadKey("Type", text)) limit.type = ParseLimitType(text);
      // Any text other than "y", in either case, means the x axis.
      if (child->ReadKey("Axis", text)) limit.axis = text.CompareNoCase("y") == 0 ? 1 : 0;
      // The parser leaves the colour alone when it fails, so a malformed text is set to black
      // here.
      if (child->ReadKey("Color", text) && !ParseLimitColor(text, limit.color)) limit.color = 0;
      limits.push_back(limit);
    }
  }
  if (SectionPtr list = ChildSection(element.get(), "PlotType")) {
    const int count = list->NumSubSections("Series");
    for (int n = 1; n <= count; ++n) {
      SectionPtr child = ChildSection(list.get(), "Series", n);
      CString name, kind;
      int type = 0;
      // The kind is checked before the map is touched, so an entry with an unknown kind leaves no
      // trace and the series keeps its built-in type. When a name occurs twice, the later entry
      // wins.
      if (child && child->ReadKey("Default", kind) && StringToPlotType(kind, type)) {
        child->ReadKey("Name", name);
        plotTypes[name] = type;
      }
    }
  }
  if (SectionPtr list = ChildSection(element.get(), "NumberFormat")) {
    list->ReadKey("Default", defaultNumberFormat);
    const int count = list->NumSubSections("Series");
    for (int n = 1; n <= count; ++n) {
      SectionPtr child = ChildSection(list.get(), "Series", n);
      if (!child) continue;
      NumberFormat format;
      CString name;
      child->ReadKey("Name", name);
      child->ReadKey("Format", format.format);
      child->ReadKey("Variable", format.variable);
      child->ReadKey("MinValueString", format.minValueString);
      child->ReadKey("MaxValueString", format.maxValueString);
      child->ReadFloat("MinValue", format.minValue);
      child->ReadFloat("MaxValue", format.maxValue);
      // A limit needs a text, because Format returns that text in place of the number and would
      // otherwise show nothing.
      if (format.minValue != -99.0f && format.minValueString.IsEmpty()) format.minValueString = "Min Exceeded";
      if (format.maxValue != -99.0f && format.maxValueString.IsEmpty()) format.maxValueString = "Max Exceeded";
      // Rebuilds the key that GetNumberFormat looks up, such as "MoC[X1]". It must keep the same
      // form as the one built there.
      const CString key = format.variable.IsEmpty() ? name : name + "[" + format.variable + "]";
      numberFormats[key] = format;
    }
  }
}

// The text for display false is what Write stores and ParseType must recognise. The display text
// may carry the column or the patterns in brackets and is not meant to be parsed back in that
// form. An unknown type gives an empty text.
CString ColorBySettings::GetTypeName(const ColorBySettings& settings, bool display) {
  switch (settings.type) {
    case NoColor: return display ? "No color" : "No Color";
    case Default: return display ? "By default" : "Default";
    case ByColumn:
      if (!display) return "By Column";
      return settings.value.IsEmpty() ? CString("By column") : "By column (" + settings.value + ")";
    case Custom: {
      if (!display) return "Custom";
      std::vector<CString> patterns;
      CString rest = settings.value;
      while (!rest.IsEmpty()) {
        // SplitString has to take the piece it returns off rest, as the loop ends only when rest
        // is empty.
        CString pattern = OvString::SplitString(rest, ',');
        pattern.Trim();
        patterns.push_back(pattern);
      }
      return "Custom (" + OvString::JoinWithAnd(patterns) + ")";
    }
    case Class: return display ? "By Classes" : "Class";
    default: return CString();
  }
}

// Ignores case. Empty text means no colour, and unknown text returns false with type unchanged.
bool ColorBySettings::ParseType(const char* text, int& type) {
  const CString value(text);
  if (value.IsEmpty() || value.CompareNoCase("No Color") == 0) type = NoColor;
  else if (value.CompareNoCase("By Default") == 0 || value.CompareNoCase("Default") == 0) type = Default;
  else if (value.CompareNoCase("By Column") == 0) type = ByColumn;
  else if (value.CompareNoCase("Custom") == 0) type = Custom;
  else if (value.CompareNoCase("By Classes") == 0 || value.CompareNoCase("Class") == 0) type = Class;
  else return false;
  return true;
}

// Finds the column for the record and sets index: identifiers keep their position and variables
// follow them, so with 2 identifiers the third variable gets 4. Returns true only when the
// record's own choice is found. Otherwise, if automatic is set, type and value are replaced by a
// choice that suits the project, and the result is still false.
bool ColorBySettings::Resolve(const ColorByProject& project, bool automatic) {
  const std::vector<CString> ids = project.GetObservationIDLabels();
  const std::vector<CString> variables = project.GetVariableNames();
  const auto search = [&]() {
    index = -1;
    if (type == NoColor) {
      value.Empty();
      return false;
    }
    if (value.IsEmpty()) return false;
    const int idCount = static_cast<int>(ids.size());
    if (type == Custom) {
      std::vector<CString> patterns;
      CString rest = value;
      while (!rest.IsEmpty()) {
        CString pattern = OvString::SplitString(rest, ',');
        pattern.Trim();
        patterns.push_back(pattern);
      }
      // Identifiers are tried with the whole pattern list before any variable is. A later pattern
      // that fits an identifier thus beats an earlier one that fits only a variable. Position 0,
      // the primary identifier, is never matched.
      for (const CString& pattern : patterns)
        for (int n = 1; n < idCount; ++n)
          if (OvString::WildCardCompare(pattern, ids[n], false)) return (index = n), true;
      for (const CString& pattern : patterns)
        for (std::size_t j = 0; j < variables.size(); ++j)
          if (OvString::WildCardCompare(pattern, variables[j], false))
            return (index = idCount + static_cast<int>(j)), true;
      return false;
    }
    for (int n = 1; n < idCount; ++n)
      if (ids[n] == value) return (index = n), true;
    for (std::size_t j = 0; j < variables.size(); ++j)
      if (variables[j] == value) return (index = idCount + static_cast<int>(j)), true;
    return false;
  };
  if (search()) return true;
  if (!automatic) return false;
  type = Default;
  const int modelType = project.GetModelType();
  // Tested before the low four bits are used: 82 also has 2 there, but must take the class branch
  // below.
  const bool classModel = modelType >= 80 && modelType <= 95;
  const int base = modelType & 0xF;
  if (project.IsBatchProject()) {
    const int batch = project.GetBatchID();
    // The batch position counts from 1, hence the subtraction below. A position outside the list
    // gives no colour, and the search at the end then empties value.
    if (batch < 1 || batch > static_cast<int>(ids.size())) {
      type = NoColor;
    } else {
      type = ByColumn;
      value = ids[static_cast<std::size_t>(batch) - 1];
    }
  } else if (!classModel && (base == 2 || base == 4 || base == 8)) {
    value = project.GetFirstYVariable();
  } else if (!classModel) {
    if (project.HasSpectralFilter()) {
      type = NoColor;
      value.Empty();
    } else {
      value = project.GetFirstXVariable();
    }
  } else {
    value = project.GetClassGroupingColumn();
    // Only a named grouping column with at most one group stays with type Default; otherwise the
    // type becomes Class.
    if (value.IsEmpty() || project.GetNumberOfClassGroups() > 1) type = Class;
  }
  // Sets index for the replacement. Its result is dropped because the caller is to learn that the
  // original choice was not found.
  search();
  return false;
}

// A generic record must not name a column of one project, so it has no "Value", and ByColumn,
// which needs one, is written as "Default".
void ColorBySettings::Write(ConfigurationSection* configuration, const ColorBySettings& settings, bool generic) {
  SectionPtr element = NewChildSection(configuration, "ColorBy");
  if (!generic) {
    element->WriteKey("Type", GetTypeName(settings, false));
    element->WriteKey("Value", settings.value);
  } else if (settings.type == ByColumn) {
    element->WriteKey("Type", "Default");
  } else {
    element->WriteKey("Type", GetTypeName(settings, false));
  }
}

void ColorBySettings::Read(const ConfigurationSection* configuration, ColorBySettings& settings) {
  SectionPtr element = ChildSection(configuration, "ColorBy");
  if (!element) return;
  CString text;
  // An unknown type text leaves the type the caller passed in.
  if (element->ReadKey("Type", text)) ParseType(text, settings.type);
  element->ReadKey("Value", settings.value);
}

void WriteInterfaceSettings(ConfigurationSection* configuration, bool hideXVariables) {
  SectionPtr element = NewChildSection(configuration, "InterfaceSettings");
  NewChildSection(element.get(), "ColorByComboBox")->WriteBool("HideXVariables", hideXVariables);
}

void ReadInterfaceSettings(const ConfigurationSection* configuration, bool& hideXVariables) {
  SectionPtr element = ChildSection(configuration, "InterfaceSettings");
  if (!element) return;
  if (SectionPtr combo = ChildSection(element.get(), "ColorByComboBox")) combo->ReadBool("HideXVariables", hideXVariables);
}

// Made on the first call and shared by all callers, who set the callbacks through the returned
// reference. Both callbacks are empty until then.
TemplateDisplayHost& GetTemplateDisplayHost() {
  static TemplateDisplayHost host;
  return host;
}

CString GetDefaultPlotHeaderFormat() {
  CString format;
  if (const auto& profile = GetTemplateDisplayHost().plotHeaderFormatProfile) format = profile();
  if (format.IsEmpty())
    format = "$(PlotLongName) $if{$(ColorBy);colored by $(ColorBy)}$if{$(DataSources);\\n$(DataSources)}";
  // Runs after the fallback, so the two characters backslash and "n" become a line break in the
  // profile's text and in the built-in one alike.
  format.Replace("\\n", "\n");
  return format;
}
