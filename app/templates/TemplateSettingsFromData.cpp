/*
 * Derives template settings from a sheet's column types, a workset's scalings and transforms, and
 * the recipes of generated variables, and holds the text helpers for them. The two workset readers
 * share a pattern: a first pass over the terms counts what is in use, the most frequent becomes
 * the default, and a second pass records the terms that differ from it by name. Terms and sheet
 * columns are numbered from 1. The generated-variable reader borrows a model just long enough to
 * get its variable list and then works from the project's dataset.
 */
#include "app/templates/TemplateSettingsFromData.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <tuple>

#include "app/sheet/OzmiraSpreadSheet.h"
#include "app/templates/TemplateConfiguration.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/generated/DSGenVarData.h"
#include "dataset/generated/GenVarUtilities.h"
#include "dataset/project/NCProjectBase.h"
#include "dataset/lists/NCVariables.h"
#include "model/project/ModelProject.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/scaling/TransformStruct.h"
#include "utilities/strings/OvString.h"
#include "workset/pipes/ScaleStruct.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/WorksetSpec.h"

namespace {

// The fields that make two scalings the same for counting. Their order decides ties, with the base
// scale compared first; the offset takes no part, in line with IsEqualExceptOffset below.
typedef std::tuple<int, int, float, int, int> ScaleKey;

ScaleKey KeyOf(const ScaleStruct& s) {
  return ScaleKey(s.GetBaseScale(), s.GetCenterType(), s.GetModifier(), s.GetBlockScaleType(), s.GetBlockNumber());
}

// A term without a scaling of its own.
const ScaleStruct& DefaultScale() {
  // Static because ReadWorksetScaling keeps its address in the counts and compares against it
  // after the loop.
  static const ScaleStruct scale(0, 0, 1.0f, 0, 0, -99.0f);
  return scale;
}

// Gives the term's first ID, or an empty name when the term or the project is missing.
CString TermName(const WorksetSpec* spec, int n) {
  const ModelTerm* term = spec->GetModelTerm(n);
  const NCProjectBase* project = spec->GetProject();
  if (term == nullptr || project == nullptr) return CString();
  return CString(term->GetUserID(project->GetVariables(), 1).c_str());
}

// Maps a scaling to its kind code: 0 unit variance, 1 percent of center, 2 centered without
// scaling, 3 Pareto, 4 neither centered nor scaled, 5 anything else. percent is written for code 1
// alone and otherwise keeps the caller's value.
int ScalingKindOf(const ScaleStruct& scale, float& percent) {
  switch (scale.GetBaseScale()) {
    case ScaleE::UnitVariance:
      return 0;
    case ScaleE::PercentOfCenter:
      percent = scale.GetModifier();
      return 1;
    case ScaleE::Pareto:
      return 3;
    case ScaleE::NoScaling:
      return scale.GetCenterType() == CenterTypeE::Centered ? 2 : 4;
    default:
      return 5;
  }
}

void SortNames(std::vector<CString>& names) { std::sort(names.begin(), names.end()); }

}  // namespace

void ReadVariableRolesFromSheet(const OzmiraSpreadSheet& sheet, TemplateConfiguration& configuration) {
  const int header = sheet.FindPrimaryVariableIDRow();
  if (header < 1) return;
  std::vector<CString> ids, ys, qualitative, excluded;
  for (int c = 1; c <= sheet.ColumnCount(); ++c) {
    const CString name = sheet.GetCellText(header, c);
    switch (sheet.GetColumnType(c)) {
      case ContinuousY:
        ys.push_back(name);
        break;
      case CategoricalX:
      // An excluded categorical column is still listed as qualitative and does not enter the
      // excluded list.
      case CategoricalExcluded:
        qualitative.push_back(name);
        break;
      case ContinuousExcluded:
        excluded.push_back(name);
        break;
      case CategoricalGroup:
        // With several group columns the last one wins, as each resets the setting; every one of
        // them still joins its name list.
        configuration.groupBy.Reset();
        configuration.groupBy.column = name;
        qualitative.push_back(name);
        break;
      case ObsIDGroup:
        configuration.groupBy.Reset();
        configuration.groupBy.column = name;
        ids.push_back(name);
        break;
      case PrimaryObsID:
      case SecondaryObsID:
        ids.push_back(name);
        break;
      // Columns of the remaining types, such as plain X data, appear in no list.
      default:
        break;
    }
  }
  for (auto* list : {&ids, &ys, &qualitative, &excluded}) SortNames(*list);
  configuration.SetYVariables(ys);
  configuration.SetExcludedVariables(excluded);
  configuration.SetIdVariables(ids);
  configuration.SetQualitativeVariables(qualitative);
}

void ReadWorksetScaling(const WorksetSpec* spec, ScalingSettings& settings) {
  if (spec == nullptr) return;
  const int terms = spec->SizeTerms();
  // Descending key order makes the tie rule below work: if base scales 2 and 1 each have three
  // terms, 2 is visited first and 1 cannot exceed its count.
  std::map<ScaleKey, std::pair<int, const ScaleStruct*>, std::greater<ScaleKey>> counts;
  for (int n = 1; n <= terms; ++n) {
    const ScaleStruct* own = spec->GetScale(n);
    const ScaleStruct& scale = own != nullptr ? *own : DefaultScale();
    auto& entry = counts[KeyOf(scale)];
    // The first term met represents its group, so its offset is the one that ends up in the
    // default scaling.
    if (entry.second == nullptr) entry.second = &scale;
    ++entry.first;
  }
  // A workset without terms leaves the settings as they were.
  if (counts.empty()) return;
  const ScaleStruct* best = nullptr;
  int bestCount = 0;
  for (const auto& [key, entry] : counts) {
    if (entry.first > bestCount) {  // the first in descending order keeps a tie
      bestCount = entry.first;
      best = entry.second;
    }
  }
  settings.defaultScaling = *best;
  settings.variables.clear();
  bool xDiffers = false;
  const int xTerms = spec->SizeX(-1);
  for (int n = 1; n <= terms; ++n) {
    const ScaleStruct* own = spec->GetScale(n);
    const ScaleStruct& scale = own != nullptr ? *own : DefaultScale();
    if (scale.IsEqualExceptOffset(*best)) continue;
    settings.variables[TermName(spec, n)] = scale;
    // Terms up to SizeX(-1) count as X. A Y term that differs is recorded above but does not by
    // itself turn the kind into Individual, nor does an X term that merely lacks a scaling of its
    // own.
    if (own != nullptr && n <= xTerms) xDiffers = true;
  }
  if (xDiffers && counts.size() > 1)
    settings.kind = ScalingSettings::Individual;
  else
    settings.kind = ScalingKindOf(*best, settings.percent);
}

void ReadWorksetTransforms(const WorksetSpec* spec, TransformSettings& settings) {
  if (spec == nullptr) return;
  const int terms = spec->SizeTerms();
  // Its address stands for "no transform" while counting; the settings receive copies, so nothing
  // points to it after the return.
  const TransformStruct none;  // shared by every term without a transform
  // Each description object in order of first use, with its count.
  std::vector<std::pair<const TransformStruct*, int>> counts;
  for (int n = 1; n <= terms; ++n) {
    const TransformStruct* own = spec->GetTransform(n);
    const TransformStruct* description = own != nullptr ? own : &none;
    // Grouped by address, not by value: equal descriptions held in separate objects are counted
    // separately here, while the second pass compares values.
    auto found = std::find_if(counts.begin(), counts.end(), [&](const auto& e) { return e.first == description; });
    if (found == counts.end())
      counts.emplace_back(description, 1);
    else
      ++found->second;
  }
  // Read before the kind is overwritten, because the last step depends on it.
  const int kindBefore = settings.kind;
  settings.variables.clear();
  if (counts.empty()) {
    settings.defaultTransform = none;
    settings.kind = TransformSettings::None;
    return;
  }
  const TransformStruct* best = counts.front().first;
  int bestCount = 0;
  for (const auto& [description, count] : counts) {
    if (count > bestCount) {  // among equal counts the first term's wins
      bestCount = count;
      best = description;
    }
  }
  settings.defaultTransform = *best;
  for (int n = 1; n <= terms; ++n) {
    const TransformStruct* own = spec->GetTransform(n);
    const TransformStruct& description = own != nullptr ? *own : none;
    if (!(description == *best)) settings.variables[TermName(spec, n)] = description;
  }
  if (counts.size() == 1 && counts.front().first->GetTransform() == TransformE::TransformNone) {
    settings.kind = TransformSettings::None;
    return;
  }
  const bool allLog = std::all_of(counts.begin(), counts.end(),
                                  [](const auto& e) { return e.first->GetTransform() == TransformE::Log; });
  // If each term has a log transform and the kind was None on entry, the result is
  // AutomaticConditional; a kind already set, or a mix of transforms, gives Individual.
  settings.kind = allLog && kindBefore == TransformSettings::None ? TransformSettings::AutomaticConditional
                                                                 : TransformSettings::Individual;
}

void ReadGeneratedVariables(int modelNumber, NCProjectBase* project, GeneratedVariablesSettings& settings) {
  settings.Reset();
  auto* models = dynamic_cast<ModelProject*>(project);
  if (models == nullptr) return;
  struct Release {
    void operator()(const ProjectionModel* model) const { model->DecrementUseCount(); }
  };
  // GetModel hands out a counted use, which the deleter gives back on every way out, including an
  // exception from a recipe. The deleter is not run for a null model.
  const std::unique_ptr<const ProjectionModel, Release> model(models->GetModel(modelNumber));
  if (!model) return;
  ReadGeneratedVariablesOf(model->GetAllVariables(), project, settings);
}

void ReadGeneratedVariablesOf(const NCIntegralVector<unsigned long, 0>& usedVariables, const NCProjectBase* project,
                              GeneratedVariablesSettings& settings) {
  settings.Reset();
  if (project == nullptr) return;
  // The list is owned here and freed on return.
  const std::unique_ptr<std::list<DSGenVarData>> generated(NCDataSet::GetGenVarList(project, usedVariables));
  if (!generated) return;
  const NCVariables* variables = project->GetVariables();
  const NCIntegralVector<unsigned long, 0> ids = NCDataSet::GetVariableIDs(project, 1);
  const auto primaryName = [variables](unsigned long id) {
    const char* name = variables != nullptr ? variables->GetUserID(id, 1) : nullptr;
    return CString(name != nullptr ? name : "");
  };
  for (const DSGenVarData& item : *generated) {
    const CString recipe(item.GetRecipe());
    // recipe and names grow together, so the same index in both means the same generated variable;
    // variableMap is shared by all recipes.
    settings.recipe.push_back(GenVarUtilities::ExpandRecipe(recipe, &ids, variables));
    settings.names.push_back(primaryName(item.GetVarID()));
    for (const auto& [token, id] : GenVarUtilities::GetParsedRecipeAndOriginalVariable(recipe, &ids, variables))
      settings.variableMap[token] = primaryName(id);
  }
}

CString FormatRecipeForDisplay(const std::map<CString, CString>& names, const CString& recipe) {
  const std::string text(recipe.GetString());
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A 'v' right after a letter belongs to a word: in "conv1" it stays text, while in "2*v1" it
    // starts a token.
    const bool afterLetter = i > 0 && std::isalpha(static_cast<unsigned char>(text[i - 1]));
    if (text[i] == 'v' && !afterLetter && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
      // Takes the whole run of digits, so "v12" is looked up as such and not as "v1" followed by a
      // 2.
      std::size_t end = i + 1;
      while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
      const auto found = names.find(CString(text.substr(i, end - i).c_str()));
      // A token without an entry in names leaves nothing in the output.
      if (found != names.end()) out += found->second.GetString();
      // The loop's own increment then moves to the first character after the token.
      i = end - 1;
      continue;
    }
    out += text[i];
  }
  CString result(out.c_str());
  // Each replacement adds just spaces around its own operator, so a later pass finds nothing new
  // to replace.
  for (const char* op : {"+", "-", "/", "*", "&"}) {
    const CString spaced = CString(" ") + op + " ";
    result = OvString::Replace(result, op, spaced);
  }
  return result;
}

void RemoveSubstringNoCase(CString& text, const char* part) {
  if (part == nullptr || *part == '\0') return;
  CString lowerText = text, lowerPart(part);
  lowerText.MakeLower();
  lowerPart.MakeLower();
  const int at = lowerText.Find(lowerPart);
  // The position found in the lower-cased copy is used to cut the original, which keeps its case;
  // this relies on lower-casing not changing the length.
  if (at >= 0) text = text.Left(at) + text.Mid(at + lowerPart.GetLength());
}

std::vector<CString> SplitCommaList(const char* text) {
  std::vector<CString> pieces;
  CString rest(text != nullptr ? text : "");
  for (;;) {
    // Tested before the split, which takes the piece off rest. For "a," the first pass yields "a",
    // and the second finds no comma, adds the empty piece and stops.
    const bool last = rest.Find(',') < 0;
    CString piece = OvString::SplitString(rest, ',');
    piece.Trim();
    pieces.push_back(piece);
    if (last) break;
  }
  return pieces;
}
