// Result column names in the user's words: without the current model's
// prefix, with the classes of a discriminant model named and with the
// program's terminology.
#include "app/dataseries/SeriesTexts.h"

#include <cctype>
#include <cstring>
#include <initializer_list>

#include "app/core/CurrentObjects.h"
#include "app/core/Lingo.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/projectdata/OzProjectData.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "project/core/NCProject.h"
#include "utilities/strings/OvString.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

// Fills out with the key paths of one setting, the "Plot" section ahead of "Plot3D". Setting 2,
// for instance, gives Plot/ColorBy and Plot3D/ColorBy with default "0". A number outside 0 to 7
// still gives both paths, but with the section alone and an empty default.
void GetDataSeriesSettingKeys(std::list<SettingKeyPath>& out, int setting, CString& defaultText) {
  static const char* const kKeys[] = {"VariableLabel",     "ObservationLabel",    "ColorBy",
                                      "Predictions",       "ObsLabelLimitStart",  "ObsLabelLimitLength",
                                      "VarLabelLimitStart", "VarLabelLimitLength"};
  // Parallel to kKeys by index; a new setting needs an entry in both arrays and a higher bound in
  // the range check below.
  static const char* const kDefaults[] = {"-1", "-1", "0", "", "", "", "", ""};
  out.clear();
  const bool known = setting >= 0 && setting <= 7;
  defaultText = known ? kDefaults[setting] : "";
  for (const char* section : {"Plot", "Plot3D"}) {
    SettingKeyPath path{section};
    if (known) path.push_back(kKeys[setting]);
    out.push_back(path);
  }
  if (setting == 3) out.push_back({"List", "Source"});
}

namespace {

bool StartsWith(const CString& text, const char* prefix) {
  return std::strncmp(text.GetString(), prefix, std::strlen(prefix)) == 0;
}

// The length test comes first so that the loop never indexes past the end of text.
bool StartsWithNoCase(const CString& text, const char* prefix) {
  const size_t n = std::strlen(prefix);
  if (static_cast<size_t>(text.GetLength()) < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(text[static_cast<int>(i)])) !=
        std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

// "Comp[n]" in a column plot, else the term; a number that is not an
// integer always gives the term.
CString ComponentOr(const CString& text, const char* prefix, bool column, const char* term) {
  // The caller has already matched prefix, so the number starts right after it: "p[2]" gives from
  // 2, close 3 and the digits "2".
  const int from = static_cast<int>(std::strlen(prefix));
  const int close = text.Find(']', from);
  int number = 0;
  // close > from rejects both a missing bracket, where Find gives -1, and empty brackets.
  if (column && close > from && OvString::ToInt(text.Mid(from, close - from).GetString(), number)) {
    CString out;
    out.Format("Comp[%d]", number);
    return out;
  }
  return CString(term);
}

}  // namespace

// Handles two forms, for model 3 "$M3.DA2" (a class number) and "$M3.DA(name)" (a class name).
// What follows the first placeholder decides the form; text without a placeholder, or with nothing
// after it, comes back unchanged.
CString OzDataSeries::ExpandClassPlaceholders(CString text) const {
  CString placeholder;
  placeholder.Format("$M%d.DA", GetModelNumber());
  const int at = text.Find(placeholder.GetString());
  if (at < 0) return text;
  const int c = at + placeholder.GetLength();
  if (c >= text.GetLength()) return text;
  if (std::isdigit(static_cast<unsigned char>(text[c]))) {
    int end = c;
    while (end < text.GetLength() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    const CString whole = placeholder + text.Mid(c, end - c);
    int k = 0;
    OvString::ToInt(text.Mid(c, end - c).GetString(), k);
    // Fallback that stays when there is no project or model, when the counts differ, or when no Y
    // term bears the placeholder's name.
    CString replacement;
    replacement.Format("Class %d", k);
    const OzProjectData* first = GetSeries(0, 0);
    OzmiraProject* project = GetCurrentProject(first != nullptr && first->mbConnectedProject);
    std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
    if (model && model->GetModel() != nullptr && project->GetProject() != nullptr) {
      const std::vector<CString> classes = model->GetClasses(false);
      const PredictiveModel* predictive = model->GetModel()->GetPredictiveModel();
      const ColumnTerms* terms = predictive != nullptr ? predictive->GetYTerms() : nullptr;
      // Terms count from 1 and classes from 0, and they are paired by position, so the names are
      // used only when both lists have the same size.
      if (terms != nullptr && terms->Size() == static_cast<int>(classes.size()))
        for (int j = 1; j <= terms->Size(); ++j) {
          const char* name = (*terms)[j].GetName(project->GetProject()->GetVariables(), 1);
          if (name != nullptr && whole == name) {
            replacement = classes[j - 1];
            break;
          }
        }
    }
    text.Replace(whole.GetString(), replacement.GetString());
    return text;
  }
  if (text[c] != '(') return text;
  // Searching from the end keeps brackets that belong to the name. In "YVar($M3.DA(x))" inner
  // becomes "x)", and the replacement gives "YVar(x)", still balanced.
  const int close = text.ReverseFind(')');
  if (close <= c) return text;
  const CString inner = text.Mid(c + 1, close - c - 1);
  text.Replace((placeholder + "(" + inner + ")").GetString(), inner.GetString());
  return text;
}

CString OzDataSeries::GetTitleText(CString text) const {
  // Must come before the prefix is removed: "$M3.DA2" itself contains "M3." and would no longer be
  // recognized as a placeholder.
  text = ExpandClassPlaceholders(text);
  CString prefix;
  prefix.Format("M%d.", GetModelNumber());
  text.Replace(prefix.GetString(), "");
  const OzProjectData* first = GetSeries(0, 0);
  if (OzmiraProject* project = GetCurrentProject(first != nullptr && first->mbConnectedProject))
    if (project->HasSpectralFilter()) project->StripFilterPrefix(text);
  return text;
}

CString OzDataSeries::GetColumnDisplayName(CString text) const {
  text = ExpandClassPlaceholders(text);
  CString prefix;
  prefix.Format("M%d.", GetModelNumber());
  text.Replace(prefix.GetString(), "");
  const bool column = ViewType == Column;
  // A replaced text starts with "Comp[" or "$(", which matches none of the later prefixes, so it
  // passes through the remaining tests unchanged.
  if (StartsWith(text, "w*[")) text = ComponentOr(text, "w*[", column, "$(XVariable;Pl)");
  if (StartsWith(text, "wo[")) text = ComponentOr(text, "wo[", column, "$(XVariable;Pl)");
  if (StartsWith(text, "p[")) text = ComponentOr(text, "p[", column, "$(XVariable;Pl)");
  if (StartsWith(text, "po[")) {
    text = ComponentOr(text, "po[", column, "$(XVariable;Pl)");
  } else if (StartsWith(text, "c[")) {
    text = ComponentOr(text, "c[", column, "$(YVariable;Pl)");
  } else if (StartsWith(text, "p(corr)") || StartsWith(text, "po(corr)")) {
    text = "$(XVariable;Pl)";
  } else if (StartsWith(text, "c(corr)")) {
    text = "$(YVariable;Pl)";
  } else if (StartsWith(text, "t(corr)") || StartsWith(text, "to(corr)")) {
    text = "$(Observation;Pl)";
  } else {
    bool raw = false;
    for (const char* p : {"xvar(", "yvar(", "xvarps(", "yvarps(", "ypred[", "ypredps["}) raw = raw || StartsWithNoCase(text, p);
    const int open = text.Find('(');
    // First opening and last closing bracket, so "XVar(Temp (C))" gives "Temp (C)" and
    // "YPred[2](Weight)" gives "Pred. Weight".
    const int close = text.ReverseFind(')');
    if (raw && open >= 0 && close > open) {
      const bool predicted = StartsWithNoCase(text, "ypred[") || StartsWithNoCase(text, "ypredps[");
      const CString inner = text.Mid(open + 1, close - open - 1);
      if (predicted)
        text.Format("Pred. %s", inner.GetString());
      else
        text = inner;
    }
  }
  // Resolves the "$(...)" terms set above, so it has to run last.
  return ExpandLingo(text.GetString());
}

// A null name counts as empty; a name that fits no category is returned itself, without the model
// prefix.
CString OzDataSeries::GetColumnCategory(const char* given) const {
  CString text = given != nullptr ? given : "";
  CString prefix;
  prefix.Format("M%d.", GetModelNumber());
  text.Replace(prefix.GetString(), "");
  for (const char* p : {"w*[", "wo[", "p[", "po[", "p(corr)", "po(corr)"})
    if (StartsWith(text, p)) {
      if (IsLoadingsBiPlot()) return "BackgroundVariables";
      const OzProjectData* first = GetSeries(0, 0);
      OzmiraProject* project = GetCurrentProject(first != nullptr && first->mbConnectedProject);
      std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
      // Only the low four bits of the type count, so 0x21 is treated as 1 and gives "X variables".
      // Without a model the value is 0, which leads to "BackgroundVariables".
      const int low = model ? (model->GetModelType(false) & 0xF) : 0;
      return low != 1 && low != 8 ? "BackgroundVariables" : "X variables";
    }
  if (StartsWith(text, "c[") || StartsWith(text, "c(corr)")) return "Y variables";
  if (StartsWith(text, "t(corr)") || StartsWith(text, "to(corr)")) return "Observations";
  return text;
}
