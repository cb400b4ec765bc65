#pragma once
// The project settings of a template: how batch data are cut into batches
// and phases, the chain of spectral filters applied before modelling, and
// the variables the project computes from expressions. All are written
// inside "ProjectSettings" of the template's "Configuration".
#include <map>
#include <vector>

#include "platform/classlib/CString.h"

class ConfigurationSection;

struct TemplateBatchImportSettings {
  CString batchColumn;
  CString phaseColumn;
  int batchStart = 0;
  int batchLength = -1;
  int phaseStart = 0;
  int phaseLength = -1;

  bool operator==(const TemplateBatchImportSettings&) const = default;
  void Write(ConfigurationSection* projectSettings) const;
  void Read(const ConfigurationSection* projectSettings);
};

// Filter types: 0 SNV, 1 MSC, 2 derivatives, 3 Savitzky-Golay, 4 row centre,
// 5 EWMA, 6 chained, 7 none.
enum SpectralFilterType : int {
  kFilterSNV = 0,
  kFilterMSC = 1,
  kFilterDerivatives = 2,
  kFilterSavitzkyGolay = 3,
  kFilterRowCenter = 4,
  kFilterEWMA = 5,
  kFilterChained = 6,
  kFilterNone = 7,
};

struct SpectralFilter {
  int type = kFilterNone;
  int derivativeOrder = 0;  // 0 first, 1 second, 2 third
  int polynomialOrder = 2;  // 2 quadratic, 3 cubic
  int pointsInSubModel = 7;
  float distanceBetweenPoints = 1.0f;
  double lambda = -99.0;  // -99: estimated

  SpectralFilter() = default;
  explicit SpectralFilter(int filterType) : type(filterType) {}
  bool operator==(const SpectralFilter&) const = default;
};

struct FilterSettings {
  std::vector<SpectralFilter> filters;
  bool xIncluded = false;

  bool operator==(const FilterSettings&) const = default;
  // Whether the chain changes the data: more than one step, or one step of
  // a kind other than none.
  bool FiltersSpectra() const;
  void Write(ConfigurationSection* projectSettings) const;
  // Reads the current "SpectralFilters" or the older "FilterSettings".
  void Read(const ConfigurationSection* projectSettings);
};

FilterSettings MakeFilterSettings(int filterType);
FilterSettings MakeFilterSettings(const SpectralFilter& filter);

// Style 0 the XML key, 1 the display name, 2 the long display name.
CString GetSpectralFilterName(int style, int type);
// The type a name stands for; false for texts that name no filter.
bool GetSpectralFilterType(const char* name, int& type);
CString GetDerivativeOrderName(int order);
bool GetDerivativeOrder(const char* name, int& order);
CString GetPolynomialOrderName(int order);
bool GetPolynomialOrder(const char* name, int& order);

struct GeneratedVariablesSettings {
  std::vector<CString> recipe;
  std::vector<CString> names;
  std::map<CString, CString> variableMap;  // name in a recipe -> original column

  bool operator==(const GeneratedVariablesSettings&) const = default;
  bool Contains(const char* name) const;
  void Reset();
  void Write(ConfigurationSection* projectSettings) const;
  // Reads the child "GeneratedVariables" of section.
  void Read(const ConfigurationSection* section);
};
