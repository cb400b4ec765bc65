#pragma once
// The model settings of a template: the class grouping of a discriminant
// model, the default and per-variable scaling, and the default and
// per-variable transforms. Written inside "ModelSettings"; the scaling and
// transform readers also take the older forms of version-0 templates.
#include <map>
#include <vector>

#include "numeric/scaling/TransformStruct.h"
#include "platform/classlib/CString.h"
#include "workset/pipes/ScaleStruct.h"

class ConfigurationSection;

struct GroupBySettings {
  struct Group {
    CString name;
    std::vector<CString> matches;  // wildcard patterns, case-sensitive
    bool operator==(const Group&) const = default;
  };

  std::vector<Group> groups;
  int start = 0;
  int length = -1;
  CString column;        // XML "PrimaryID"
  CString defaultGroup;  // for values no group matches; empty keeps the value

  bool operator==(const GroupBySettings&) const = default;
  void Reset() { *this = GroupBySettings(); }
  CString GetGroupName(const char* value) const;
  CString GetDescription() const;
  int GetNumberOfGroups() const;
  void Write(ConfigurationSection* section) const;
  void Read(const ConfigurationSection* section);
};

struct ScalingSettings {
  enum Kind : int { UnitVariance = 0, PercentOfMean = 1, Center = 2, Pareto = 3, None = 4, Individual = 5 };

  int kind = UnitVariance;
  ScaleStruct defaultScaling{1, 2, 1.0f, 0, 0, -99.0f};
  float percent = 5.0f;
  std::map<CString, ScaleStruct> variables;

  bool operator==(const ScalingSettings& other) const {
    return kind == other.kind && defaultScaling == other.defaultScaling && percent == other.percent &&
           variables == other.variables;
  }
  static CString GetKindName(int kind, bool lowerCase, float percent);
  CString GetDescription(bool lowerCase) const;
  bool ParseKind(const char* text);
  // Sets the default scaling to the one the kind stands for (unit variance,
  // percent of mean with the percent, center, Pareto, none), so that the
  // two agree when the record is written; an individual kind keeps it.
  void MatchDefaultToKind();
  static void Write(const ScalingSettings& settings, ConfigurationSection* modelSettings, bool generic);
  void Read(const ConfigurationSection* section);
};

struct TransformSettings {
  enum Kind : int { None = 0, Automatic = 1, AutomaticConditional = 2, Individual = 3 };

  TransformStruct defaultTransform;
  float c2 = -99.0f;  // XML "TransformC2"
  std::map<CString, TransformStruct> variables;
  int kind = None;

  bool operator==(const TransformSettings& other) const {
    return defaultTransform == other.defaultTransform && c2 == other.c2 && variables == other.variables &&
           kind == other.kind;
  }
  // The display name with display set, else the XML text.
  static CString GetKindName(int kind, bool display);
  bool ParseKind(const char* text);
  static void Write(ConfigurationSection* modelSettings, const TransformSettings& settings, bool generic);
  static void Read(TransformSettings& settings, const ConfigurationSection* section);
};
