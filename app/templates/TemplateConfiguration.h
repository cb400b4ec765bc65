#pragma once
// Everything an analysis template prescribes besides its report page: the
// roles of the data columns, the project, model and display settings, and
// the template's own data. A plain value type, written to and read from the
// XML element "Configuration" (version 1, and the older version 0).
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/core/Lingo.h"
#include "app/templates/DisplaySettings.h"
#include "app/templates/ModelSettings.h"
#include "app/templates/ProjectSettings.h"
#include "platform/classlib/CString.h"

class ConfigurationSection;

// The column names of a data table (exact order; lookups fall back to a
// case-insensitive scan).
typedef std::set<CString> ColumnNameSet;

class TemplateConfiguration {
public:
  TemplateConfiguration();

  void Reset();

  bool IsIdVariable(const char* name) const;
  bool IsYVariable(const char* name) const;
  bool IsQualitativeVariable(const char* name) const;
  bool IsExcludedVariable(const char* name) const;
  void SetIdVariables(const std::vector<CString>& names);
  void SetYVariables(const std::vector<CString>& names);
  void SetQualitativeVariables(const std::vector<CString>& names);
  void SetExcludedVariables(const std::vector<CString>& names);
  const std::vector<CString>& GetIdVariables() const { return idVariables; }
  const std::vector<CString>& GetYVariables() const { return yVariables; }
  const std::vector<CString>& GetQualitativeVariables() const { return qualitativeVariables; }
  const std::vector<CString>& GetExcludedVariables() const { return excludedVariables; }
  void ClearVariableRoles();
  void ClearDataSpecificSettings();

  bool IsPLS() const;
  bool IsOPLS() const;
  bool IsPLSDA() const;
  bool IsOPLSDA() const;
  CString GetObjectiveName() const;

  CString GetDisplayName(bool withObjective, bool withApplication) const;
  CString GetName() const { return name; }
  CString GetDescription() const { return description; }
  CString GetSummaryText() const;
  bool IsGenericTemplate() const;

  bool FitsColumns(const ColumnNameSet& columns) const;
  // The columns the template names that the data lacks, in the order the
  // template's roles name them (group-by, identifiers, generated variables'
  // sources, Y, individual scaling and transformations), each once.
  std::vector<CString> MissingColumns(const ColumnNameSet& columns) const;
  // Why the template does not fit, as a sentence naming the missing columns
  // (empty when it fits).
  CString DescribeUnfitColumns(const ColumnNameSet& columns) const;
  bool HasGroupByColumn(const ColumnNameSet& columns) const;
  bool HasAnyYVariable(const ColumnNameSet& columns) const;

  // Template files and pages (see TemplateFiles.h). LoadFromFile: false for
  // a missing, too short or non-text file; found tells whether the page
  // held a configuration.
  bool LoadFromFile(const char* path, bool keepCurrent, bool& found);
  void LoadBuiltIn(int resourceId, bool keepCurrent);
  void ReadFromString(const std::string& pageText);

  // section stands on a new, empty "Configuration" element.
  void Write(ConfigurationSection* section, bool generic) const;
  void Read(const ConfigurationSection* section);
  void ReadVersion0(const ConfigurationSection* section);

  bool operator==(const TemplateConfiguration&) const = default;

  // Settings records, copied member-wise.
  TemplateBatchImportSettings batchImportSettings;
  FilterSettings filterSettings;
  ScalingSettings scaling;
  TransformSettings transform;
  TemplatePlotSettings plotSettings;
  GeneratedVariablesSettings generatedVariables;
  GroupBySettings groupBy;
  bool hideXVariables = false;
  ColorBySettings colorBy;
  CString name;
  CString path;
  CString application;
  bool generic = false;
  CString description;
  CString password;
  bool useOPLS = true;
  int autoFitMaxNumComponents = -1;
  LingoMap lingo;
  std::int64_t fileTime = 0;  // seconds since 1970; 0 unknown
  std::wstring pageText;

private:
  // The reset state, without going through Reset.
  explicit TemplateConfiguration(int);

  std::vector<CString> idVariables;
  std::vector<CString> yVariables;
  std::vector<CString> qualitativeVariables;
  std::vector<CString> excludedVariables;
};

// "[ Generic Template ]", an empty name, or a name whose cleaned form is
// "default".
bool IsDefaultTemplateName(const char* name);
