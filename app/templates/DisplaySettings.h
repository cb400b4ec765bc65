#pragma once
// The display settings of a template: limit lines, default labels, plot
// kinds, number formats and header format of plots; how plots are coloured
// (resolved against a project into a column); and the flag that hides X
// variables in the colour-by choice. Written directly under "Configuration".
#include <functional>
#include <map>
#include <vector>

#include "platform/classlib/CString.h"

class ConfigurationSection;

struct NumberFormat {
  CString format = "%g";
  CString variable;
  CString maxValueString;
  CString minValueString;
  float maxValue = -99.0f;  // -99: none
  float minValue = -99.0f;

  bool operator==(const NumberFormat&) const = default;
  // The text above the maximum, below the minimum, or the value printed.
  // A format from a template that is not one conversion of a double prints
  // with "%g".
  CString Format(double value) const;
};

// Whether format is a printf format that prints exactly one double.
bool IsDoubleFormat(const char* format);

struct PlotLimit {
  enum Type : int { StdDev = 0, Average = 1, RMSEE = 2, RMSEP = 3, Limit = 4, Default = 5 };

  CString xAxis;
  CString yAxis;
  CString name;
  float limit = -99.0f;
  float multiplier = 1.0f;
  int lineWidth = 2;
  int type = Default;
  int axis = 1;             // 0 x, 1 y
  unsigned int color = 0;   // red in the low byte

  bool operator==(const PlotLimit&) const = default;
};

// Plot kinds of the program: 0 "Scatter" ... 7 "NotSet".
CString PlotTypeToString(int type);
bool StringToPlotType(const char* text, int& type);

struct TemplatePlotSettings {
  std::vector<PlotLimit> limits;
  int defaultVariableLabel = 1;
  int defaultObservationLabel = 1;
  std::map<CString, int> plotTypes;
  std::map<CString, NumberFormat> numberFormats;  // "series" or "series[variable]"
  CString defaultNumberFormat = "%g";
  CString headerFormat;

  bool operator==(const TemplatePlotSettings&) const = default;
  void Reset() { *this = TemplatePlotSettings(); }
  std::vector<PlotLimit> GetLimits(const char* xAxis, const char* yAxis) const;
  int GetPlotType(const char* series) const;
  NumberFormat GetNumberFormat(const char* variable, const char* series) const;
  CString GetHeaderFormat() const;
  void Write(ConfigurationSection* configuration) const;
  // Reads "PlotSettings" below section; nothing when it is missing.
  void Read(const ConfigurationSection* section);
};

// What colouring by template needs to know of a project.
class ColorByProject {
public:
  virtual ~ColorByProject() = default;
  // Observation identifier names; position 0 is the primary identifier.
  virtual std::vector<CString> GetObservationIDLabels() const = 0;
  // Primary names of the primary dataset's variables, in order.
  virtual std::vector<CString> GetVariableNames() const = 0;
  // A batch project, or a batch-level project opened as another's raw data.
  virtual bool IsBatchProject() const = 0;
  // Position (from 1) of the batch identifier among the identifier names.
  virtual int GetBatchID() const = 0;
  virtual int GetModelType() const = 0;
  virtual bool HasSpectralFilter() const = 0;
  virtual CString GetFirstXVariable() const = 0;
  virtual CString GetFirstYVariable() const = 0;
  virtual CString GetClassGroupingColumn() const = 0;
  virtual int GetNumberOfClassGroups() const = 0;
};

struct ColorBySettings {
  enum Type : int { NoColor = 0, Default = 1, ByColumn = 2, Custom = 3, Class = 4 };

  int type = Default;
  CString value;
  int index = 0;

  bool operator==(const ColorBySettings&) const = default;
  // The XML key (display false) or the display text.
  static CString GetTypeName(const ColorBySettings& settings, bool display);
  static bool ParseType(const char* text, int& type);
  static CString GetDescription(const ColorBySettings& settings) { return GetTypeName(settings, true); }
  CString GetDescription() const { return GetTypeName(*this, true); }
  bool Resolve(const ColorByProject& project, bool automatic);
  static void Write(ConfigurationSection* configuration, const ColorBySettings& settings, bool generic);
  static void Read(const ConfigurationSection* configuration, ColorBySettings& settings);
};

void WriteInterfaceSettings(ConfigurationSection* configuration, bool hideXVariables);
void ReadInterfaceSettings(const ConfigurationSection* configuration, bool& hideXVariables);

// The program tells the template settings what they need of the running
// program; until it does, no project is open and no header format is set.
struct TemplateDisplayHost {
  // Whether the current project (if any) has a spectral filter.
  std::function<bool()> currentProjectHasSpectralFilter;
  // The profile value "Settings\Plot" / "HeaderFormat".
  std::function<CString()> plotHeaderFormatProfile;
};
TemplateDisplayHost& GetTemplateDisplayHost();
// The profile's header format, or the built-in one; "\n" becomes a line break.
CString GetDefaultPlotHeaderFormat();
