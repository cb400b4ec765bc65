/*
 * Stores the project part of a template as child sections and reads it back: batch and phase
 * columns, the chain of spectral filters, and the generated variables. Write and Read of a
 * settings type share their keys, and filter types and orders pass through the name functions, so
 * the current form holds texts instead of numbers. Filter steps are numbered from 1 in chain order
 * and read back by that index, which keeps their order. An older filter section takes precedence
 * when present and is decoded from its own numeric codes.
 */
#include "app/templates/ProjectSettings.h"

#include "app/templates/SectionHelpers.h"

namespace {

struct FilterNames {
  int type;
  const char* names[3];
};

// Indexed by the style of GetSpectralFilterName; index 0 is the text FilterSettings::Write stores.
// GetSpectralFilterType holds its own copies of the texts, so a new spelling here has to be added
// there too, or the step reads back as none.
const FilterNames kFilterNames[] = {
    {kFilterSNV, {"SNV", "SNV", "Standard Normal Variate Transform (SNV)"}},
    {kFilterMSC, {"MSC", "MSC", "Multiplicative Signal Correction (MSC)"}},
    {kFilterDerivatives, {"Derivatives", "Derivatives", "Derivatives"}},
    {kFilterSavitzkyGolay, {"SavitzkyGolay", "Savitzky-Golay", "Savitzky-Golay"}},
    {kFilterRowCenter, {"RowCenter", "Row Center", "Row Center"}},
    {kFilterEWMA, {"EWMA", "EWMA", "EWMA"}},
    {kFilterChained, {"Chained", "Chained", "Chained"}},
    {kFilterNone, {"None", "None", "None"}},
};

void WriteBatchColumn(ConfigurationSection* parent, const char* tag, const CString& column, int start, int length) {
  SectionPtr child(parent->CreateSubSection(tag));
  child->WriteKey("PrimaryID", column);
  child->WriteInt("StartPos", start);
  child->WriteInt("Length", length);
}

// Without the child the arguments keep their values, which TemplateBatchImportSettings::Read has
// just set to the defaults.
void ReadBatchColumn(const ConfigurationSection* parent, const char* tag, CString& column, int& start, int& length) {
  SectionPtr child = ChildSection(parent, tag);
  if (!child) return;
  child->ReadKey("PrimaryID", column);
  child->ReadInt("StartPos", start);
  child->ReadInt("Length", length);
}

// One step of the current form; the step stays as it is where a needed
// attribute is missing or unknown.
void ReadFilterStep(const ConfigurationSection* section, SpectralFilter& step) {
  CString text;
  int type = 0;
  // A text that names no known filter, "None" among them, leaves the step at its default type
  // none.
  if (!section->ReadKey("Type", text) || !GetSpectralFilterType(text, type)) return;
  step.type = type;
  if (type == kFilterDerivatives) {
    int order = 0;
    // The type is already set at this point, so an unknown order leaves a derivative step with the
    // defaults: first derivative, quadratic, 7 points, distance 1. The keys further down are then
    // not read.
    if (!section->ReadKey("DerivativeOrder", text) || !GetDerivativeOrder(text, order)) return;
    step.derivativeOrder = order;
  }
  if (section->ReadKey("PolynomialOrder", text)) {
    int order = 0;
    if (!GetPolynomialOrder(text, order)) return;
    step.polynomialOrder = order;
  }
  // A quadratic has no third derivative to give, so order 2 forces a cubic whatever was stored:
  // "Third" with "Quadratic" ends as polynomial order 3.
  if (step.type == kFilterDerivatives && step.derivativeOrder == 2) step.polynomialOrder = 3;
  section->ReadInt("PointsInSubModel", step.pointsInSubModel);
  section->ReadFloat("DistanceBetweenPoints", step.distanceBetweenPoints);
  section->ReadDouble("Lambda", step.lambda);
  // A weight outside 0 to 1 falls back to the estimated one: 1.5 becomes -99, while 0 and 1
  // themselves are kept.
  if (step.lambda != -99.0 && (step.lambda < 0.0 || step.lambda > 1.0)) step.lambda = -99.0;
}

// False makes FilterSettings::Read drop the steps added so far; true keeps the result, which is an
// empty chain when there are no codes.
bool ReadLegacyFilters(const ConfigurationSection* legacy, FilterSettings& settings) {
  std::vector<int> codes;
  if (!legacy->ReadIntVector("FilterTypes", codes) || codes.empty()) return true;
  // A 0 anywhere switches filtering off, so the codes are scanned before a step is added: the list
  // 1, 0 gives an empty chain, not SNV.
  for (int code : codes)
    if (code == 0) return true;
  for (int code : codes) {
    if (code == 1) {
      settings.filters.emplace_back(kFilterSNV);
    } else if (code == 2) {
      settings.filters.emplace_back(kFilterMSC);
    } else if (code == 3 || code == 4) {
      // Codes 3 and 4 both become a derivative step. The parameters belong to the section and not
      // to a code, so a repeated code gets the same values again.
      int derivative = 0, polynomial = 0, points = 0;
      float distance = 0;
      if (!legacy->ReadInt("DerivativesTypes", derivative) || !legacy->ReadInt("PolynomialOrder", polynomial) ||
          !legacy->ReadInt("PointsInSubModel", points) || !legacy->ReadFloat("DistanceBetweenPoints", distance))
        return false;
      if (derivative < 0 || derivative > 1 || polynomial < 0 || polynomial > 1) return false;
      SpectralFilter step(kFilterDerivatives);
      step.derivativeOrder = derivative;
      // The older form counts polynomials from 0: 0 becomes 2, quadratic, and 1 becomes 3, cubic.
      // Derivative orders 0 and 1 mean the same in both forms.
      step.polynomialOrder = polynomial == 0 ? 2 : 3;
      step.pointsInSubModel = points;
      step.distanceBetweenPoints = distance;
      settings.filters.push_back(step);
    } else {
      return false;
    }
  }
  legacy->ReadBool("IsXIncluded", settings.xIncluded);
  return true;
}

}  // namespace

void TemplateBatchImportSettings::Write(ConfigurationSection* projectSettings) const {
  if (batchColumn.IsEmpty() && phaseColumn.IsEmpty()) return;
  SectionPtr element(projectSettings->CreateSubSection("BatchImportSettings"));
  // Written even with an empty column when only the phase column is set, while "PhaseID" appears
  // only when it has a column.
  WriteBatchColumn(element.get(), "BatchID", batchColumn, batchStart, batchLength);
  if (!phaseColumn.IsEmpty()) WriteBatchColumn(element.get(), "PhaseID", phaseColumn, phaseStart, phaseLength);
}

// A missing element leaves the settings untouched. One that is present resets them first, so
// without a "PhaseID" child the phase column ends up empty, with start 0 and length -1.
void TemplateBatchImportSettings::Read(const ConfigurationSection* projectSettings) {
  SectionPtr element = ChildSection(projectSettings, "BatchImportSettings");
  if (!element) return;
  *this = TemplateBatchImportSettings();
  ReadBatchColumn(element.get(), "BatchID", batchColumn, batchStart, batchLength);
  ReadBatchColumn(element.get(), "PhaseID", phaseColumn, phaseStart, phaseLength);
}

// Type none gives an empty chain, which Write leaves out of the template; the overload taking a
// step keeps the step whatever its type.
FilterSettings MakeFilterSettings(int filterType) {
  FilterSettings settings;
  if (filterType != kFilterNone) settings.filters.emplace_back(filterType);
  return settings;
}

FilterSettings MakeFilterSettings(const SpectralFilter& filter) {
  FilterSettings settings;
  settings.filters.push_back(filter);
  return settings;
}

bool FilterSettings::FiltersSpectra() const {
  return filters.size() >= 2 || (filters.size() == 1 && filters[0].type != kFilterNone);
}

void FilterSettings::Write(ConfigurationSection* projectSettings) const {
  if (filters.empty()) return;
  SectionPtr element(projectSettings->CreateSubSection("SpectralFilters"));
  element->WriteBool("IsXIncluded", xIncluded);
  for (std::size_t n = 0; n < filters.size(); ++n) {
    const SpectralFilter& step = filters[n];
    SectionPtr child(element->CreateSubSection("Filter", static_cast<int>(n) + 1));
    child->WriteKey("Type", GetSpectralFilterName(0, step.type));
    // Only parameters that belong to the type are written, so a value set on a step of another
    // type does not survive a write and read.
    if (step.type == kFilterDerivatives || step.type == kFilterSavitzkyGolay) {
      child->WriteKey("PolynomialOrder", GetPolynomialOrderName(step.polynomialOrder));
      child->WriteInt("PointsInSubModel", step.pointsInSubModel);
    }
    if (step.type == kFilterDerivatives) {
      child->WriteKey("DerivativeOrder", GetDerivativeOrderName(step.derivativeOrder));
      child->WriteFloat("DistanceBetweenPoints", step.distanceBetweenPoints);
    }
    if (step.type == kFilterEWMA) child->WriteFloat("Lambda", step.lambda);
  }
}

void FilterSettings::Read(const ConfigurationSection* projectSettings) {
  xIncluded = false;
  filters.clear();
  try {
    if (SectionPtr legacy = ChildSection(projectSettings, "FilterSettings"); legacy) {
      // A refused older section ends as an empty chain; there is no falling back to
      // "SpectralFilters".
      if (!ReadLegacyFilters(legacy.get(), *this)) {
        filters.clear();
        xIncluded = false;
      }
      return;
    }
    SectionPtr current = ChildSection(projectSettings, "SpectralFilters");
    if (!current) return;
    const int count = current->NumSubSections("Filter");
    for (int n = 1; n <= count; ++n) {
      SectionPtr child = ChildSection(current.get(), "Filter", n);
      SpectralFilter step;
      if (child) ReadFilterStep(child.get(), step);
      // Added even when the child could not be opened or understood, so that the later steps keep
      // their positions in the chain.
      filters.push_back(step);
    }
    current->ReadBool("IsXIncluded", xIncluded);
  } catch (...) {
    // A failure midway would leave part of a chain, which filters differently from the whole one,
    // so nothing is kept.
    filters.clear();
    xIncluded = false;
  }
}

CString GetSpectralFilterName(int style, int type) {
  if (style < 0 || style > 2) return CString();
  for (const auto& entry : kFilterNames)
    if (entry.type == type) return entry.names[style];
  return CString();
}

// On false the type is not written, so a caller's default survives. The short keys must match
// exactly, while the long SNV and MSC names and "Row Center" ignore case: "snv" is refused, "row
// center" is taken.
bool GetSpectralFilterType(const char* name, int& type) {
  const CString text(name);
  if (text == "SNV" || text.CompareNoCase("Standard Normal Variate Transform (SNV)") == 0) type = kFilterSNV;
  else if (text == "MSC" || text.CompareNoCase("Multiplicative Signal Correction (MSC)") == 0) type = kFilterMSC;
  else if (text == "Derivatives") type = kFilterDerivatives;
  else if (text == "SavitzkyGolay" || text == "Savitzky-Golay") type = kFilterSavitzkyGolay;
  else if (text == "RowCenter" || text.CompareNoCase("Row Center") == 0) type = kFilterRowCenter;
  else if (text == "EWMA") type = kFilterEWMA;
  else return false;
  return true;
}

CString GetDerivativeOrderName(int order) { return order == 0 ? "First" : order == 1 ? "Second" : "Third"; }

bool GetDerivativeOrder(const char* name, int& order) {
  const CString text(name);
  if (text == "First") order = 0;
  else if (text == "Second") order = 1;
  else if (text == "Third") order = 2;
  else return false;
  return true;
}

// Every order but 2 is named "Cubic", so a 4 would be read back as 3.
CString GetPolynomialOrderName(int order) { return order == 2 ? "Quadratic" : "Cubic"; }

bool GetPolynomialOrder(const char* name, int& order) {
  const CString text(name);
  if (text == "Quadratic") order = 2;
  else if (text == "Cubic") order = 3;
  else return false;
  return true;
}

// Ignores case, so "temp" finds a variable named "Temp".
bool GeneratedVariablesSettings::Contains(const char* name) const {
  for (const CString& item : names)
    if (item.CompareNoCase(name) == 0) return true;
  return false;
}

void GeneratedVariablesSettings::Reset() {
  recipe.clear();
  names.clear();
  variableMap.clear();
}

void GeneratedVariablesSettings::Write(ConfigurationSection* projectSettings) const {
  SectionPtr element(projectSettings->CreateSubSection("GeneratedVariables"));
  element->WriteStringVector("GeneratedVariablesRecipe", recipe, ';');
  element->WriteStringVector("GeneratedVariableNames", names, ';');
  int n = 0;
  for (const auto& [key, value] : variableMap) {
    // Numbered from 1 to match the index Read counts through; the map's key order decides the
    // numbers, not the order of insertion.
    SectionPtr child(element->CreateSubSection("GeneratedVariablesMap", ++n));
    child->WriteKey("RecipeVariableName", key);
    child->WriteKey("OriginalVariableName", value);
  }
}

void GeneratedVariablesSettings::Read(const ConfigurationSection* section) {
  SectionPtr element = ChildSection(section, "GeneratedVariables");
  if (!element) return;
  element->ReadStringVector("GeneratedVariablesRecipe", recipe, ';');
  element->ReadStringVector("GeneratedVariableNames", names, ';');
  const int count = element->NumSubSections("GeneratedVariablesMap");
  for (int n = 1; n <= count; ++n) {
    SectionPtr child = ChildSection(element.get(), "GeneratedVariablesMap", n);
    if (!child) continue;
    CString key, value;
    child->ReadKey("RecipeVariableName", key);
    child->ReadKey("OriginalVariableName", value);
    // Adds to the map without clearing it: a key already there takes the value read, and the
    // others stay. Calling Reset beforehand leaves just the stored pairs.
    variableMap[key] = value;
  }
}
