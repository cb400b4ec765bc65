/*
 * Keeps the grouping, scaling and transformation choices of a template and moves them to and from
 * configuration sections. Scaling and transformation can be read in two layouts: an older one with
 * keys directly in the given section, which is tried first, and the nested one that Write
 * produces. The nested layout does not always name the kind, so Read works it out from the default
 * record and the per-variable entries. A generic write leaves out the entries that name variables.
 */
#include "app/templates/ModelSettings.h"

#include "app/templates/SectionHelpers.h"
#include "utilities/strings/OvString.h"

// The first group with a matching pattern gives its name, so the order of groups matters. The
// substring is cut last, from the group name as well as from a plain value: start 1 and length 2
// turn "ABCD" into "BC".
CString GroupBySettings::GetGroupName(const char* value) const {
  CString text(value);
  bool matched = false;
  for (const Group& group : groups) {
    for (const CString& pattern : group.matches)
      if (OvString::WildCardCompare(pattern, value, true)) {
        text = group.name;
        matched = true;
        break;
      }
    if (matched) break;
  }
  // Without a default group an unmatched value stands for itself.
  if (!matched && !defaultGroup.IsEmpty()) text = defaultGroup;
  // Start 0 with length -1 means the whole text. Any negative length runs to the end, and a start
  // outside the text gives an empty name.
  if (start == 0 && length == -1) return text;
  if (start > text.GetLength() || start < 0) return CString();
  return length < 0 ? text.Mid(start) : text.Mid(start, length);
}

CString GroupBySettings::GetDescription() const {
  if (start == 0 && length == -1) return column;
  CString text;
  text.Format("%s (using substring:  pos = %d, length = %d)", column.GetString(), start, length);
  return text;
}

// Groups without a name are kept in the list but not counted.
int GroupBySettings::GetNumberOfGroups() const {
  int count = 0;
  for (const Group& group : groups)
    if (!group.name.IsEmpty()) ++count;
  return count;
}

// Groups and their patterns are numbered from 1 in list order. Read restores that order, on which
// GetGroupName depends.
void GroupBySettings::Write(ConfigurationSection* section) const {
  SectionPtr element = NewChildSection(section, "GroupBy");
  element->WriteKey("PrimaryID", column);
  element->WriteInt("StartPos", start);
  element->WriteInt("Length", length);
  for (std::size_t n = 0; n < groups.size(); ++n) {
    SectionPtr child = NewChildSection(element.get(), "Group", static_cast<int>(n) + 1);
    child->WriteKey("Name", groups[n].name);
    for (std::size_t m = 0; m < groups[n].matches.size(); ++m) {
      SectionPtr match = NewChildSection(child.get(), "Match", static_cast<int>(m) + 1);
      match->WriteKey("Expression", groups[n].matches[m]);
    }
  }
  if (!defaultGroup.IsEmpty()) NewChildSection(element.get(), "Default")->WriteKey("Name", defaultGroup);
}

void GroupBySettings::Read(const ConfigurationSection* section) {
  SectionPtr element = ChildSection(section, "GroupBy");
  if (!element) return;
  // Groups are appended below, so the old ones must go first; a missing section has already
  // returned and leaves the record as it was.
  Reset();
  element->ReadKey("PrimaryID", column);
  element->ReadInt("StartPos", start);
  element->ReadInt("Length", length);
  const int count = element->NumSubSections("Group");
  for (int n = 1; n <= count; ++n) {
    SectionPtr child = ChildSection(element.get(), "Group", n);
    if (!child) continue;
    Group group;
    const int matches = child->NumSubSections("Match");
    for (int m = 1; m <= matches; ++m) {
      SectionPtr match = ChildSection(child.get(), "Match", m);
      CString expression;
      if (match) match->ReadKey("Expression", expression);
      // Added even when the entry cannot be read, so later patterns keep their positions.
      group.matches.push_back(expression);
    }
    child->ReadKey("Name", group.name);
    groups.push_back(group);
  }
  if (SectionPtr fallback = ChildSection(element.get(), "Default")) fallback->ReadKey("Name", defaultGroup);
}

CString ScalingSettings::GetKindName(int kind, bool lowerCase, float percent) {
  CString name;
  switch (kind) {
    case UnitVariance: name = "Unit Variance"; break;
    case PercentOfMean:
      // -99 means that no percentage is known, and the name then goes without a number.
      if (percent == -99.0f)
        name = "% of Mean";
      else
        name.Format("%.2g%% of Mean", static_cast<double>(percent));
      break;
    case Center: name = "Center"; break;
    case Pareto: name = "Pareto"; break;
    case None: name = "None"; break;
    case Individual: name = "Individual"; break;
    default: break;
  }
  if (lowerCase) name.MakeLower();
  return name;
}

// Prints the percentage with three significant digits, so 12.5 gives "12.5% of Mean".
CString ScalingSettings::GetDescription(bool lowerCase) const {
  if (kind == PercentOfMean) {
    CString text;
    text.Format("%.3g%% of Mean", static_cast<double>(percent));
    return text;
  }
  return GetKindName(kind, lowerCase, percent);
}

bool ScalingSettings::ParseKind(const char* text) {
  const CString value(text);
  // Searched for inside the text because a number may stand before it, as in "50% of Mean". The
  // number is not taken from here; Read gets it from the "Percent" key.
  if (value.Find("% of Mean") >= 0) kind = PercentOfMean;
  else if (value == "UV" || value == "Center") kind = Center;
  else if (value == "Pareto") kind = Pareto;
  else if (value == "None") kind = None;
  else if (value == "Individual") kind = Individual;
  else return false;
  return true;
}

// Keeps the default scaling in step with kind, since Write stores only the former. Individual has
// no single default and leaves it alone. For PercentOfMean, percent must be set beforehand.
void ScalingSettings::MatchDefaultToKind() {
  switch (kind) {
    case UnitVariance: defaultScaling = ScaleStruct(1, 2, 1.0f, 0, 0, -99.0f); break;
    case PercentOfMean: defaultScaling = ScaleStruct(5, 2, percent, 0, 0, -99.0f); break;
    case Center: defaultScaling = ScaleStruct(0, 2, 1.0f, 0, 0, -99.0f); break;
    case Pareto: defaultScaling = ScaleStruct(2, 2, 1.0f, 0, 0, -99.0f); break;
    case None: defaultScaling = ScaleStruct(0, 0, 1.0f, 0, 0, -99.0f); break;
    default: break;
  }
}

void ScalingSettings::Write(const ScalingSettings& settings, ConfigurationSection* modelSettings, bool generic) {
  SectionPtr scaling = NewChildSection(modelSettings, "Scaling");
  settings.defaultScaling.Save(NewChildSection(scaling.get(), "Default").get());
  // The default scaling is already written at this point; only the entries tied to variable names
  // are skipped.
  if (generic) return;
  int n = 0;
  for (const auto& [name, scale] : settings.variables) {
    SectionPtr child = NewChildSection(scaling.get(), "Individual", ++n);
    child->WriteKey("Variable", name);
    scale.Save(child.get());
  }
}

void ScalingSettings::Read(const ConfigurationSection* section) {
  CString legacy;
  // This key marks the older layout, and when it is present the nested section is not looked at.
  if (section->ReadKey("Scale", legacy)) {
    ParseKind(legacy);
    section->ReadFloat("Percent", percent);
    if (kind == Individual) {
      ReadPerVariable(section, "IndividualScale", variables, false);
    } else {
      // The older form names the kind only; the default scaling is what the
      // record is written with, so it follows the kind.
      MatchDefaultToKind();
    }
    return;
  }
  SectionPtr scaling = ChildSection(section, "Scaling");
  if (scaling)
    if (SectionPtr fallback = ChildSection(scaling.get(), "Default")) defaultScaling.Load(fallback.get());
  const int count = ReadPerVariable(scaling.get(), "Individual", variables, true);
  // One per-variable entry is enough to make the kind Individual, whatever the default scaling
  // says.
  if (count > 0) {
    kind = Individual;
    return;
  }
  // No kind is stored in this layout, so it follows from the default scaling. Base 0 serves two
  // kinds, told apart by the centre type: 2 means Center, anything else None. An unknown base
  // counts as Individual.
  switch (defaultScaling.GetBaseScale()) {
    case 1: kind = UnitVariance; break;
    case 2: kind = Pareto; break;
    case 0: kind = defaultScaling.GetCenterType() == 2 ? Center : None; break;
    case 5:
      kind = PercentOfMean;
      percent = defaultScaling.GetModifier();
      break;
    default: kind = Individual; break;
  }
}

CString TransformSettings::GetKindName(int kind, bool display) {
  switch (kind) {
    case None: return "None";
    case Automatic: return "Automatic";
    case AutomaticConditional: return display ? "Automatic (Conditional)" : "AutomaticConditional";
    case Individual: return "Individual";
    default: return CString();
  }
}

// Takes the stored names and one longer wording, all in exact case. Unknown text returns false and
// keeps the kind.
bool TransformSettings::ParseKind(const char* text) {
  const CString value(text);
  if (value == "None") kind = None;
  else if (value == "Automatic") kind = Automatic;
  else if (value == "Automatic, transform all if any is transformed" || value == "AutomaticConditional")
    kind = AutomaticConditional;
  else if (value == "Individual") kind = Individual;
  else return false;
  return true;
}

void TransformSettings::Write(ConfigurationSection* modelSettings, const TransformSettings& settings, bool generic) {
  SectionPtr transform = NewChildSection(modelSettings, "Transform");
  transform->WriteFloat("TransformC2", settings.c2);
  // The two automatic kinds are stored by name. None and Individual get no "Transform" key, and
  // its absence is what sends Read to the default and per-variable entries.
  if (settings.kind == AutomaticConditional) {
    transform->WriteKey("Transform", "AutomaticConditional");
  } else if (settings.kind == Automatic) {
    transform->WriteKey("Transform", "Automatic");
  } else {
    settings.defaultTransform.Save(NewChildSection(transform.get(), "Default").get());
    if (generic) return;
    int n = 0;
    for (const auto& [name, variable] : settings.variables) {
      SectionPtr child = NewChildSection(transform.get(), "Individual", ++n);
      child->WriteKey("Variable", name);
      variable.Save(child.get());
    }
  }
}

void TransformSettings::Read(TransformSettings& settings, const ConfigurationSection* section) {
  CString legacy;
  // In the older layout "Transform" is a key of the section itself; in the nested one it is a
  // child section holding a key of the same name. Hence the two reads.
  if (section->ReadKey("Transform", legacy)) {
    settings.ParseKind(legacy);
    if (settings.kind == Individual) {
      ReadPerVariable(section, "IndividualTransform", settings.variables, false);
    }
    return;
  }
  SectionPtr transform = ChildSection(section, "Transform");
  if (!transform) return;
  CString kindText;
  if (transform->ReadKey("Transform", kindText)) {
    settings.ParseKind(kindText);
    float c2 = 0;
    if (transform->ReadFloat("TransformC2", c2)) {
      settings.c2 = c2;
      // The constant is held in two places, and both are set so that they agree.
      settings.defaultTransform.SetConstant(2, c2);
    }
    return;
  }
  if (SectionPtr fallback = ChildSection(transform.get(), "Default")) settings.defaultTransform.Load(fallback.get());
  ReadPerVariable(transform.get(), "Individual", settings.variables, false);
  // Any per-variable entry means Individual. With none, the default transform decides: None if it
  // does nothing, otherwise Individual, as it is then neither None nor automatic.
  if (!settings.variables.empty())
    settings.kind = Individual;
  else
    settings.kind = settings.defaultTransform.GetTransform() == TransformE::TransformNone ? None : Individual;
}
