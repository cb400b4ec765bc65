/*
 * Keeps the column roles of a template, derives its model type and descriptive texts from them,
 * checks them against a table's columns, and stores everything in a configuration section. The
 * four role lists stay sorted without regard to case, because the Is...Variable lookups are binary
 * searches; every path that fills a list sorts it afterwards. The model type is not stored: the
 * IsPLS family works it out from the template's name, the OPLS switch, the Y variables and the
 * group-by column. Read chooses between two layouts by the version key, and the older one also
 * consults the name, so the name must be set before reading.
 */
#include "app/templates/TemplateConfiguration.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "app/templates/SectionHelpers.h"
#include "app/templates/TemplateNames.h"
#include "utilities/strings/OvString.h"

namespace {

// The order matters: ReadVersion0 reads only the first three entries, so a new term belongs after
// them.
const char* const kLanguageTerms[] = {"$(Observation)", "$(XVariable)", "$(YVariable)", "$(Batch)", "$(Phase)"};

// Byte-wise comparison of lower-cased characters.
bool LessNoCase(const CString& a, const CString& b) {
  const std::string& x = a.str();
  const std::string& y = b.str();
  return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char l, char r) {
    return std::tolower(static_cast<unsigned char>(l)) < std::tolower(static_cast<unsigned char>(r));
  });
}

void SortNoCase(std::vector<CString>& names) { std::sort(names.begin(), names.end(), LessNoCase); }

// The list must be sorted with LessNoCase, or lower_bound can miss a name that is there. It
// returns the first entry not less than the key, which may be a different name, hence the
// comparison afterwards.
bool FindNoCase(const std::vector<CString>& sorted, const char* name) {
  const CString key(name);
  const auto it = std::lower_bound(sorted.begin(), sorted.end(), key, LessNoCase);
  return it != sorted.end() && it->CompareNoCase(name) == 0;
}

bool HasColumn(const ColumnNameSet& columns, const CString& name) {
  if (columns.count(name)) return true;
  for (const CString& column : columns)
    if (column.CompareNoCase(name) == 0) return true;
  return false;
}

}  // namespace

bool IsDefaultTemplateName(const char* name) {
  const CString text(name);
  return text.CompareNoCase("[ Generic Template ]") == 0 || text.IsEmpty() ||
         StripTemplateObjectiveSuffix(text).CompareNoCase("default") == 0;
}

// The int only selects this overload; the members take their initial values from the class, and
// the default lingo is the one thing added.
TemplateConfiguration::TemplateConfiguration(int) { SetDefaultLingo(&lingo); }

TemplateConfiguration::TemplateConfiguration() : TemplateConfiguration(0) {}

// Replaces every member, including name, path and password, so LoadFromFile sets the name and path
// after calling it.
void TemplateConfiguration::Reset() {
  *this = TemplateConfiguration(0);
}

bool TemplateConfiguration::IsIdVariable(const char* column) const { return FindNoCase(idVariables, column); }
bool TemplateConfiguration::IsYVariable(const char* column) const { return FindNoCase(yVariables, column); }
bool TemplateConfiguration::IsQualitativeVariable(const char* column) const {
  return FindNoCase(qualitativeVariables, column);
}
bool TemplateConfiguration::IsExcludedVariable(const char* column) const {
  return FindNoCase(excludedVariables, column);
}

void TemplateConfiguration::SetIdVariables(const std::vector<CString>& names) {
  idVariables = names;
  SortNoCase(idVariables);
}

// A column that becomes a Y variable leaves the excluded list. SetExcludedVariables does not look
// at the Y list, so the removal happens only when the Y variables are set after the exclusions.
// Erasing keeps the order of the rest, so the excluded list needs no new sort.
void TemplateConfiguration::SetYVariables(const std::vector<CString>& names) {
  yVariables = names;
  SortNoCase(yVariables);
  if (yVariables.empty() || excludedVariables.empty()) return;
  excludedVariables.erase(std::remove_if(excludedVariables.begin(), excludedVariables.end(),
                                         [&](const CString& item) {
                                           return std::find(yVariables.begin(), yVariables.end(), item) !=
                                                  yVariables.end();
                                         }),
                          excludedVariables.end());
}

void TemplateConfiguration::SetQualitativeVariables(const std::vector<CString>& names) {
  qualitativeVariables = names;
  SortNoCase(qualitativeVariables);
}

void TemplateConfiguration::SetExcludedVariables(const std::vector<CString>& names) {
  excludedVariables = names;
  SortNoCase(excludedVariables);
}

void TemplateConfiguration::ClearVariableRoles() {
  idVariables.clear();
  yVariables.clear();
  qualitativeVariables.clear();
  excludedVariables.clear();
  groupBy.Reset();
}

// Removes what refers to columns of one particular table, so that the rest can serve as a generic
// template. Beyond the roles, this drops the per-variable scaling and transformation entries and
// the generated variables. The kinds of scaling and transformation stay, and so does colouring
// that is not by column.
void TemplateConfiguration::ClearDataSpecificSettings() {
  idVariables.clear();
  yVariables.clear();
  qualitativeVariables.clear();
  excludedVariables.clear();
  scaling.variables.clear();
  transform.variables.clear();
  if (colorBy.type == ColorBySettings::ByColumn) {
    colorBy.type = ColorBySettings::Default;
    colorBy.value.Empty();
  }
  generatedVariables.Reset();
  groupBy.Reset();
}

// A label in the name decides first; otherwise the settings do. With useOPLS on, no label and no
// group-by column, three Y variables give PLS, one gives OPLS and none gives PCA. IsPLS and IsOPLS
// ask the two DA tests, which must not ask back, or the calls would never end.
bool TemplateConfiguration::IsPLS() const {
  if (GetTemplateObjectiveLabel(name) == "PLS") return true;
  if (IsOPLSDA()) return false;
  return (!useOPLS && !yVariables.empty()) || (useOPLS && yVariables.size() >= 2);
}

bool TemplateConfiguration::IsOPLS() const {
  if (GetTemplateObjectiveLabel(name) == "OPLS") return true;
  return useOPLS && !IsOPLSDA() && !IsPLSDA() && yVariables.size() == 1;
}

bool TemplateConfiguration::IsPLSDA() const {
  if (GetTemplateObjectiveLabel(name) == "PLS-DA") return true;
  return !useOPLS && !groupBy.column.IsEmpty();
}

bool TemplateConfiguration::IsOPLSDA() const {
  if (GetTemplateObjectiveLabel(name) == "OPLS-DA") return true;
  return useOPLS && !groupBy.column.IsEmpty();
}

// The order settles overlaps: with useOPLS off and no label in the name, a template having both Y
// variables and a group-by column passes IsPLS as well as IsPLSDA, and is called PLS. With useOPLS
// on, the group-by column wins and gives OPLS-DA.
CString TemplateConfiguration::GetObjectiveName() const {
  if (IsPLS()) return "PLS";
  if (IsOPLS()) return "OPLS";
  if (IsPLSDA()) return "PLS-DA";
  if (IsOPLSDA()) return "OPLS-DA";
  return "PCA";
}

// Without the objective, the application and the lock mark are left out too. With both parts, a
// stripped name Quality, the objective PLS and the application Feed give "Quality (PLS - Feed)",
// followed by " (locked)" when a password is set.
CString TemplateConfiguration::GetDisplayName(bool withObjective, bool withApplication) const {
  CString display = StripTemplateObjectiveSuffix(name);
  if (!withObjective) return display;
  CString objective = GetTemplateObjectiveLabel(name);
  // The label in the name goes before the objective worked out from the settings, which is used
  // only when the name has none.
  if (objective.IsEmpty()) objective = GetObjectiveName();
  // A template named after its objective (the default templates' copies)
  // says it once: "OPLS", not "OPLS (OPLS)".
  if (display.CompareNoCase(objective) == 0 && (!withApplication || application.IsEmpty())) {
    if (!password.IsEmpty()) display += " (locked)";
    return display;
  }
  if (withApplication && !application.IsEmpty())
    display += " (" + objective + " - " + application + ")";
  else
    display += " (" + objective + ")";
  if (!password.IsEmpty()) display += " (locked)";
  return display;
}

CString TemplateConfiguration::GetSummaryText() const {
  // A description written for the template replaces the generated text completely and is returned
  // without ExpandLingo.
  if (!description.IsEmpty()) return description;
  CString text;
  if (filterSettings.filters.size() == 1) {
    text += "Preprocessing: " + GetSpectralFilterName(1, filterSettings.filters[0].type) + "\n";
  } else if (filterSettings.filters.size() > 1) {
    std::vector<CString> names;
    for (const SpectralFilter& step : filterSettings.filters) names.push_back(GetSpectralFilterName(1, step.type));
    text += "Preprocessing: Chained filters (" + OvString::JoinWithAnd(names) + ")\n";
  }
  if (IsPLS() || IsOPLS()) {
    // The list can be empty here because a label in the name is enough for IsPLS or IsOPLS; the
    // group-by column below can be empty for the same reason.
    if (yVariables.empty())
      text += "$(YVariable;Pl): [not specified]\n";
    else if (yVariables.size() == 1)
      text += "$(YVariable;sc): " + yVariables[0] + "\n";
    else
      text += "$(YVariable;Pl): " + OvString::JoinWithAnd(yVariables) + "\n";
  } else if (IsPLSDA() || IsOPLSDA()) {
    text += "Group by: " + (groupBy.column.IsEmpty() ? CString("[not specified]") : groupBy.column) + "\n";
  }
  text += "Scaling: " + scaling.GetDescription(false) + "\n";
  text += "Transformation: " + TransformSettings::GetKindName(transform.kind, true) + "\n";
  if (colorBy.type != ColorBySettings::Default && !colorBy.value.IsEmpty())
    text += "Color by: " + colorBy.GetDescription() + "\n";
  return "This template creates a " + GetObjectiveName() + " model with the following settings:\n\n" +
         ExpandLingo(text);
}

bool TemplateConfiguration::IsGenericTemplate() const { return generic || IsDefaultTemplateName(name); }

// An empty column set never fits, even when the template names no columns at all.
bool TemplateConfiguration::FitsColumns(const ColumnNameSet& columns) const {
  return !columns.empty() && MissingColumns(columns).empty();
}

std::vector<CString> TemplateConfiguration::MissingColumns(const ColumnNameSet& columns) const {
  std::vector<CString> missing;
  // Adds a name once, at its first use, so the result follows the order of the checks below. A
  // column that is both the group-by column and a Y variable is listed a single time.
  const auto need = [&](const CString& name) {
    if (!HasColumn(columns, name) && std::find(missing.begin(), missing.end(), name) == missing.end())
      missing.push_back(name);
  };
  if (!groupBy.column.IsEmpty()) need(groupBy.column);
  // "Primary ID" is the program's name for a table's primary identifier, not
  // a column of the table: a template saved from a project lists it beside
  // the project's identifier columns, and new data do not carry it.
  if (!idVariables.empty() && idVariables.front() != "Primary ID")
    for (const CString& id : idVariables)
      if (id != "Primary ID") need(id);
  // A generated variable needs the column it is made from. A Y variable that is itself generated
  // is therefore not asked for below, since its source has been checked here.
  for (const auto& [recipeName, original] : generatedVariables.variableMap) need(original);
  for (const CString& y : yVariables)
    if (!generatedVariables.Contains(y)) need(y);
  // Per-variable entries count only while the kind is Individual; entries left over under another
  // kind do not stop a template from fitting.
  if (scaling.kind == ScalingSettings::Individual)
    for (const auto& [variable, scale] : scaling.variables) need(variable);
  if (transform.kind == TransformSettings::Individual)
    for (const auto& [variable, t] : transform.variables) need(variable);
  return missing;
}

// Gives a text in the same cases in which FitsColumns is false, the empty table included. One
// missing column Batch reads "The data has no column 'Batch', which the template names."
CString TemplateConfiguration::DescribeUnfitColumns(const ColumnNameSet& columns) const {
  if (columns.empty()) return "The data has no columns.";
  const std::vector<CString> missing = MissingColumns(columns);
  if (missing.empty()) return "";
  std::vector<CString> quoted;
  for (const CString& name : missing) quoted.push_back("'" + name + "'");
  const std::size_t shown = 10;
  CString text = CString(missing.size() == 1 ? "The data has no column " : "The data has no columns ") +
                 OvString::JoinWithAnd(quoted, shown);
  // The full count is added only past the limit passed to JoinWithAnd: 12 missing columns add "
  // (12 in all)", 10 add nothing.
  if (missing.size() > shown) text += " (" + OvString::ToString(static_cast<int>(missing.size())) + " in all)";
  return text + ", which the template names.";
}

bool TemplateConfiguration::HasGroupByColumn(const ColumnNameSet& columns) const {
  return !groupBy.column.IsEmpty() && HasColumn(columns, groupBy.column);
}

// One match is enough. Unlike in MissingColumns, a generated Y variable counts only when the data
// has a column of that very name.
bool TemplateConfiguration::HasAnyYVariable(const ColumnNameSet& columns) const {
  for (const CString& y : yVariables)
    if (HasColumn(columns, y)) return true;
  return false;
}

// The generic form leaves out the batch import settings, generated variables, column roles and
// group-by column, and passes the flag on to the scaling, transformation and colour writers.
// IsGeneric is written from the argument, not from the member. The name, path and file time are
// not stored; LoadFromFile takes them from the file itself.
void TemplateConfiguration::Write(ConfigurationSection* section, bool writeGeneric) const {
  // The password goes into the section as it is; WriteTemplateConfiguration enciphers the whole
  // section when there is one.
  if (!password.IsEmpty()) section->WriteKey("Password", password);
  section->WriteInt("Version", 1);
  SectionPtr settings = NewChildSection(section, "TemplateSettings");
  settings->WriteKey("Description", description);
  settings->WriteKey("Application", application);
  settings->WriteBool("IsGeneric", writeGeneric);
  SectionPtr project = NewChildSection(section, "ProjectSettings");
  filterSettings.Write(project.get());
  if (!writeGeneric) {
    batchImportSettings.Write(project.get());
    generatedVariables.Write(project.get());
  }
  SectionPtr model = NewChildSection(project.get(), "ModelSettings");
  model->WriteBool("UseOPLS", useOPLS);
  model->WriteInt("AutoFitMaxNumComponents", autoFitMaxNumComponents);
  if (!writeGeneric) {
    SectionPtr variables = NewChildSection(model.get(), "Variables");
    variables->WriteStringVector("Qualitative", qualitativeVariables, ';');
    variables->WriteStringVector("ID", idVariables, ';');
    variables->WriteStringVector("YVariables", yVariables, ';');
    variables->WriteStringVector("Excluded", excludedVariables, ';');
    groupBy.Write(model.get());
  }
  ScalingSettings::Write(scaling, model.get(), writeGeneric);
  TransformSettings::Write(model.get(), transform, writeGeneric);
  plotSettings.Write(section);
  ColorBySettings::Write(section, colorBy, writeGeneric);
  WriteInterfaceSettings(section, hideXVariables);
  SectionPtr language = NewChildSection(section, "Language");
  for (const char* term : kLanguageTerms) WriteLingoTerm(language.get(), term);
}

// Can run on an object that still holds earlier settings, as LoadFromFile skips Reset when told to
// keep them. Without a TemplateSettings section the generic flag, description and application stay
// as they were, while the filters and the lingo are replaced in either case.
void TemplateConfiguration::Read(const ConfigurationSection* section) {
  int version = 0;
  CString versionText;
  if (section->ReadKey("Version", versionText)) {
    versionText.Trim();
    char* end = nullptr;
    const long parsed = std::strtol(versionText, &end, 10);
    // The whole trimmed text must be a number: "1" gives 1, while "1.0" stops at the point and
    // counts as 0, the older layout. The test for empty text is needed because strtol then also
    // ends on the terminating zero.
    version = (end && *end == 0 && !versionText.IsEmpty()) ? static_cast<int>(parsed) : 0;
  }
  if (version == 0) {
    ReadVersion0(section);
    return;
  }
  section->ReadKey("Password", password);
  SectionPtr settings = ChildSection(section, "TemplateSettings");
  SectionPtr project = ChildSection(section, "ProjectSettings");
  SectionPtr model = ChildSection(project.get(), "ModelSettings");
  if (settings) {
    settings->ReadBool("IsGeneric", generic);
    settings->ReadKey("Description", description);
    settings->ReadKey("Application", application);
  }
  if (project) {
    batchImportSettings.Read(project.get());
    filterSettings.Read(project.get());
    generatedVariables.Read(project.get());
  } else {
    filterSettings = FilterSettings();
  }
  if (model) {
    model->ReadBool("UseOPLS", useOPLS);
    model->ReadInt("AutoFitMaxNumComponents", autoFitMaxNumComponents);
    if (SectionPtr variables = ChildSection(model.get(), "Variables")) {
      variables->ReadStringVector("ID", idVariables, ';');
      variables->ReadStringVector("YVariables", yVariables, ';');
      variables->ReadStringVector("Qualitative", qualitativeVariables, ';');
      variables->ReadStringVector("Excluded", excludedVariables, ';');
      // The stored order cannot be relied on, and the lookups need sorted lists.
      SortNoCase(idVariables);
      SortNoCase(yVariables);
      SortNoCase(qualitativeVariables);
      SortNoCase(excludedVariables);
    }
    scaling.Read(model.get());
    TransformSettings::Read(transform, model.get());
    groupBy.Read(model.get());
  }
  ColorBySettings::Read(section, colorBy);
  ReadInterfaceSettings(section, hideXVariables);
  plotSettings.Read(section);
  // Cleared first so that terms of a previously held template do not mix with those read here.
  lingo.clear();
  if (SectionPtr language = ChildSection(section, "Language")) {
    for (const char* term : kLanguageTerms) ReadLingoTerm(language.get(), term, &lingo);
  } else {
    SetDefaultLingo(&lingo);
  }
}

// The older layout keeps the variables, scaling and transformation directly under ProjectSettings,
// with no ModelSettings level, and the generated variables beside ProjectSettings.
void TemplateConfiguration::ReadVersion0(const ConfigurationSection* section) {
  section->ReadKey("Password", password);
  // The flag is worked out from the name, not read from a key. ReadFromString empties the name
  // before reading, and an empty name counts as a default one, so such a page becomes generic.
  if (section->HasSection("TemplateSettings", 1)) generic = IsDefaultTemplateName(name);
  SectionPtr project = ChildSection(section, "ProjectSettings");
  SectionPtr variables = ChildSection(project.get(), "Variables");
  if (variables) {
    // The first of these keys with a non-empty value supplies the group-by column; a GroupID hides
    // the other two.
    for (const char* key : {"GroupID", "OPLSDA", "YQualitative"}) {
      CString column;
      if (variables->ReadKey(key, column) && !column.IsEmpty()) {
        groupBy.column = column;
        break;
      }
    }
    variables->ReadStringVector("ID", idVariables, ';');
    variables->ReadStringVector("YVariables", yVariables, ';');
    variables->ReadStringVector("XQualitative", qualitativeVariables, ';');
    CString yQualitative;
    // The same column can serve three times: as the group-by column above, as a qualitative
    // variable and as a Y variable. It is appended at the end of both lists, so the sorting has to
    // come after this.
    if (variables->ReadKey("YQualitative", yQualitative) && !yQualitative.IsEmpty()) {
      qualitativeVariables.push_back(yQualitative);
      yVariables.push_back(yQualitative);
    }
    variables->ReadStringVector("Excluded", excludedVariables, ';');
    SortNoCase(idVariables);
    SortNoCase(yVariables);
    SortNoCase(qualitativeVariables);
    SortNoCase(excludedVariables);
  }
  if (project) {
    filterSettings.Read(project.get());
    scaling.Read(project.get());
    TransformSettings::Read(transform, project.get());
    // When the key is absent the name decides: a template called yield_opls turns OPLS on.
    if (!project->ReadBool("UseOPLS", useOPLS)) useOPLS = name.Find("_opls") >= 0;
    CString colorType;
    if (project->ReadKey("ColorBy", colorType)) ColorBySettings::ParseType(colorType, colorBy.type);
    project->ReadKey("ColorByValue", colorBy.value);
  }
  if (SectionPtr generated = ChildSection(section, "GeneratedVariables")) generatedVariables.Read(generated.get());
  plotSettings.Read(section);
  lingo.clear();
  if (SectionPtr language = ChildSection(section, "Language")) {
    // Stops after the observation and the X and Y variable terms; the batch and phase terms are
    // not looked up in this layout.
    for (int n = 0; n < 3; ++n) ReadLingoTerm(language.get(), kLanguageTerms[n], &lingo);
  } else {
    SetDefaultLingo(&lingo);
  }
}
