// The display name of a series (legends, axis titles, lists) and its key
// text, the one-line identity that table columns of a selection carry.
#include <cstring>
#include <locale>
#include <memory>
#include <sstream>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/DateTimeVariableInfo.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "model/info/ModelInfo.h"
#include "model/predictions/NCPredictions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "project/core/NCProject.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/ProjectVectorDataDetail.h"
#include "project/seriesselection/SelectionDetail.h"
#include "project/seriestables/SeriesText.h"
#include "project/utilities/BatchConversion.h"
#include "project/utilities/DefaultSelections.h"
#include "project/utilities/ProjectQueries.h"
#include "workset/pipes/BatchYVarTreatment.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {
namespace pvdnames {

using Number = ProjectVectorData::Number;

// The format must hold exactly one int conversion.
CString Formatted(const char* format, int value) {
  CString text;
  text.Format(format, value);
  return text;
}

// "(text)".
CString Parenthesised(const char* text) {
  CString result("(");
  result += text;
  result += ")";
  return result;
}

// An id without a record gives empty text, so a caller that adds parentheses shows "()".
const char* VariableUserID(const NCProject& project, unsigned long id, int alias) {
  const VariableInfo* info = (*project.GetVariables())[id];
  return info ? info->GetUserID(alias) : "";
}

const char* ObservationUserID(const NCProject& project, unsigned long id, int alias) {
  const ObservationInfo* info = (*project.GetObservations())[id];
  return info ? info->GetUserID(alias) : "";
}

// The term at a 1-based position of the list; empty outside it.
CString TermName(const NCProject& project, const ColumnTerms* terms, Number position, int alias) {
  // Both bounds are checked because the number may come from stored settings. An unresolved -1
  // falls outside them too and gives an empty name.
  if (terms == nullptr || position < 1 || position > static_cast<Number>(terms->Size())) return CString();
  return SeriesText::CurrentTermName((*terms)[static_cast<int>(position)], project.GetVariables(), alias);
}

// The variable at a position of dataset 1's batch-condition variables.
CString BatchConditionName(const NCProject& project, Number position, int alias) {
  // The id list is a reference into the dataset's batch record, so the dataset stays held until
  // the label has been built.
  const pvdetail::DataSetHold primary(project.GetDataSet(1));
  const BatchInfoVector* batches = primary.Get() ? primary->GetBatchInfoVector() : nullptr;
  if (batches == nullptr) return CString();
  const NCIntegralVector<unsigned long, 0>& ids = batches->GetBCVariableIDs();
  if (position < 1 || position > static_cast<Number>(ids.Size())) return CString();
  return CString(VariableUserID(project, ids[static_cast<int>(position)], alias));
}

// Labels of observations given by their positions in ids; a position that
// is not in the list gives an empty label.
CString JoinedLabels(const NCProject& project, const NCIntegralVector<unsigned long, 0>* ids,
                     const std::vector<int>& positions, int alias) {
  CString text;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    // The separator is written before the position is checked, so an unknown position keeps its
    // place: positions 1 and 99 in a list of ten give the first label followed by ", ".
    if (i > 0) text += ", ";
    const int position = positions[i];
    if (ids != nullptr && position >= 1 && position <= ids->Size())
      text += ObservationUserID(project, (*ids)[position], alias);
  }
  return text;
}

CString Braced(const CString& labels, std::size_t count) {
  // The count is that of the positions, not of the labels found: two positions give "{A, B}", a
  // single one just "A".
  if (count <= 1) return labels;
  CString text("{");
  text += labels;
  text += "}";
  return text;
}

}  // namespace pvdnames
}  // namespace

// Builds the name from left to right: source and long name, component, residual options,
// validation round, contribution details, item, component range, treatment and lags, and last the
// batch and transform notes that every source can have. Without a project the parts that need
// labels or a loaded model are left out, while the component, the range and the lags still appear.
CString ProjectVectorData::GetFormattedName(const NCProject* project, int titleID) const {
  const ProjectVector* type = projectVector;
  if (type == nullptr) return CString();
  // The number vector has no source, item or transform to name, so it ends here.
  if (type->IsNumVector()) return CString("Num");
  const int dataType = type->GetDataType();
  const int vectorType = type->GetType();
  const int numberType = type->GetNumberType();
  const CString source = GetDataSourceName();
  CString name;

  // Dataset and prediction set series have neither components nor a model to describe, so they
  // take this short path and join the others again at the batch note.
  if (dataType == ProjectVector::DataSet || dataType == ProjectVector::PredictionSet) {
    name = source + "." + type->GetLongName();
    if (project != nullptr) {
      const Number n = GetNumber(project);
      if (vectorType == ProjectVector::VariablesAndScores) {
        // An item is labelled from the variables, but an identifier column from the observation
        // list; the branch for the other vector types does it the other way round. The column
        // label takes the stored number, the item the resolved one.
        if (numberType == ProjectVector::ItemNumber)
          name += pvdnames::Parenthesised(pvdnames::VariableUserID(*project, n, titleID));
        else if (numberType == ProjectVector::IdentifierColumn)
          name += pvdnames::Parenthesised(project->GetObservations()->GetIDLabel(static_cast<int>(number), true));
        else if (numberType == ProjectVector::BatchConditionVariable)
          name += pvdnames::Parenthesised(pvdnames::BatchConditionName(*project, n, titleID));
      } else {
        if (numberType == ProjectVector::ItemNumber)
          name += pvdnames::Parenthesised(pvdnames::ObservationUserID(*project, n, titleID));
        else if (numberType == ProjectVector::IdentifierColumn)
          name += pvdnames::Parenthesised(project->GetVariables()->GetIDLabel(static_cast<int>(number), true));
        else if (numberType == ProjectVector::BatchConditionVariable)
          name += "(Add Batch Cond variable information)";
      }
    }
  } else {
    const char* id = type->GetName();
    // With this weight a contribution gets a fixed name in place of the type's long name.
    if (type->ContributionType != 0 && weightType == CoeffCS) {
      name = source + ".YPred Contrib";
    } else if (std::strcmp(id, "Date/Time") == 0 || std::strcmp(id, "Date/Time-PS") == 0) {
      // Shows the project's own default time variable when there is one, else the type's general
      // name.
      const DateTimeVariableInfo* time = project ? project->GetVariables()->GetDefaultTimeVariable() : nullptr;
      name = source + "." + (time ? time->GetUserID(titleID) : type->GetLongName());
    } else {
      name = source + "." + type->GetLongName();
    }

    const int mask = type->GetComponentType();
    if (type->HasOneComponent()) {
      // With a single component kind the mask is that kind, so it can be passed as one. The
      // component is read unresolved on purpose: a stored -1 reads "[Last comp.]", whereas the key
      // text writes the number it stands for.
      const int c = GetComponent(mask, false);
      if (c == -1)
        name += "[Last comp.]";
      else if (mask == ProjectVector::XSideOrthogonal)
        name += pvdnames::Formatted("[XSide Comp. %d]", c);
      else if (mask == ProjectVector::YSideOrthogonal)
        name += pvdnames::Formatted("[YSide Comp. %d]", c);
      else
        name += pvdnames::Formatted("[Comp. %d]", c);
    }

    const int model = GetModelNumber();
    pvdetail::ModelHold loaded;
    // Loads the model on first use and keeps it for the rest of the name, so a series that needs
    // nothing from the model does not load it. The hold stays empty without a project, without a
    // model number or when the model is gone, so each use has to test it before following the
    // pointer.
    auto loadedModel = [&]() -> const pvdetail::ModelHold& {
      if (loaded.Get() == nullptr && project != nullptr && model > 0) loaded = pvdetail::LoadModel(*project, model);
      return loaded;
    };

    if (std::strcmp(id, "DModX") == 0 || std::strcmp(id, "DModXPS") == 0 || std::strcmp(id, "DModY") == 0 ||
        std::strcmp(id, "DModYPS") == 0 || std::strcmp(id, "DModXPS+") == 0) {
      if (loadedModel().Get() != nullptr) {
        const NCModelOptions* options = loaded->GetModelOptions();
        const bool normalized = options->IsNormalizedDModX();
        // Index 4 of the id is the letter after "DMod": 'X' in "DModXPS+", 'Y' in "DModYPS". The
        // weighting is reported for the X ids only, the normalization for both.
        const bool weighted = options->IsDModXWeightedByModelingPower() && id[4] != 'Y';
        name += normalized && weighted ? "(Weighted and Normalized)"
                : normalized           ? "(Normalized)"
                : weighted             ? "(Weighted residuals)"
                                       : "(Abs)";
      }
    }

    // The round is shown as stored, with no check against the model.
    if (type->NeedsValidationRounds()) name += pvdnames::Formatted("[CV. %d]", crossValidationRound);

    const int kind = type->ContributionType;
    if (kind != 0 && project != nullptr) {
      // The observation positions are positions in the model's (or its
      // predictions') observation list.
      NCIntegralVector<unsigned long, 0> ids;
      if (type->GetObsPredType() == ProjectVector::Observed) {
        // The list is copied, not pointed to, because in the other branch the predictions are
        // released before the labels are built.
        if (loadedModel().Get() != nullptr && loaded->GetObsIDs() != nullptr) ids = *loaded->GetObsIDs();
      } else if (model > 0) {
        const ModelInfo* info = GetModelInfo();
        // For a batch model the predictions are trimmed to the phase, and the stored positions are
        // then looked up in that trimmed list.
        const pvdetail::PredictionsHold predictions(
            pvdetail::LoadPredictions(*project, model, info != nullptr && info->batchModel));
        if (predictions.Get() != nullptr && predictions->GetObsIDs() != nullptr) ids = *predictions->GetObsIDs();
      }
      // Kind 5 needs both maturities aligned, kinds 6 and 7 only the first.
      if ((kind == 5 && alignedMaturity1 && alignedMaturity2) || ((kind == 6 || kind == 7) && alignedMaturity1))
        name += " Aligned";
      // The second list is named first and the first list is what it is compared with. Up to three
      // observations are listed, four or more become "Group", and the numbers appear only when
      // both sides are groups: five against six gives "(Group 2 - Group 1)". With titleID 1, one
      // observation A against an empty first list gives "(Obs A - Average)".
      if (kind == 1 || kind == 2) {
        // These labels follow the project's observation label option; titleID only decides whether
        // "Obs " is written.
        const int alias = project->GetProjectOptions()->observationLabelID;
        if (secondObservations.size() >= 4) {
          name += "(Group";
          if (firstObservations.size() > 3) name += " 2";
        } else {
          name += titleID == 1 ? "(Obs " : "(";
          name += pvdnames::Braced(pvdnames::JoinedLabels(*project, &ids, secondObservations, alias),
                                   secondObservations.size());
        }
        if (firstObservations.empty()) {
          name += " - Average";
        } else if (firstObservations.size() >= 4) {
          name += " - Group";
          if (secondObservations.size() > 3) name += " 1";
        } else {
          name += " - Obs ";
          name += pvdnames::Braced(pvdnames::JoinedLabels(*project, &ids, firstObservations, alias),
                                   firstObservations.size());
        }
        name += ")";
      } else if (kind == 3 || kind == 4) {
        // These kinds use the first list alone, and label it by titleID rather than by the project
        // option.
        name += titleID == 1 ? "(Obs " : "(";
        if (firstObservations.size() >= 4)
          name += "Group";
        else
          name += pvdnames::Braced(pvdnames::JoinedLabels(*project, &ids, firstObservations, titleID),
                                   firstObservations.size());
        name += ")";
      } else if (kind >= 5 && kind <= 7) {
        // Batch contributions are described by names and maturities, so the observation ids
        // gathered above are not used for them.
        name += ProjectUtilities::AddContributionBatchPoints(*project, model, referenceItems, groupItems);
      }

      // Looked up before the switch because several cases share it; the cases that spell out "p"
      // or "w*" themselves do not read it.
      const char* weight = GetWeightName(weightType);
      switch (weightType) {
        case None:
          // Without a weight the component is the only thing left to tell such contributions
          // apart, so it is shown when the list has one. Only the first entry is used.
          if ((kind == 3 || kind == 4 || kind == 6 || kind == 7) && !componentList.empty())
            name += pvdnames::Formatted(", Comp: %d", componentList.front());
          break;
        case PP:
          name += ", Weight=";
          // The entries follow each other without a separator: components 1 and 2 give "p[1]p[2]".
          for (int c : componentList) name += pvdnames::Formatted("p[%d]", c);
          break;
        case WStarWStar:
          name += ", Weight=";
          for (int c : componentList) name += pvdnames::Formatted("w*[%d]", c);
          break;
        case AbsCoeffCS:
        // Regression coefficients belong to one Y variable, so it is named before the weight. When
        // its position is outside the model's Y terms the text is "(YVar )".
        case CoeffCS: {
          name += "(YVar ";
          name += pvdnames::TermName(*project, seriesdetail::YTermsOf(loadedModel().Get()),
                                     static_cast<Number>(GetYVar(project)), titleID);
          name += ")";
          name += ", Weight=";
          for (int c : componentList) name += CString(weight) + pvdnames::Formatted("[%d]", c);
          break;
        }
        case PRange:
        case WStarRange:
          name += ", Weight=";
          // Only the ends are written, as the first and last entries in stored order: 2, 3, 5 with
          // PRange gives "p[2]-p[5]". The list is not sorted here, and an empty one leaves the
          // text after "Weight=" blank, since front and back need an entry.
          if (!componentList.empty()) {
            const char* letter = weightType == PRange ? "p" : "w*";
            name += CString(letter) + pvdnames::Formatted("[%d]-", componentList.front()) + letter +
                    pvdnames::Formatted("[%d]", componentList.back());
          }
          break;
        default:
          name += ", Weight=";
          for (int c : componentList) name += CString(weight) + pvdnames::Formatted("[%d]", c);
          break;
      }
    }

    // Item labels come from the project's lists or a loaded model, so without a project this whole
    // part is left out.
    if (project != nullptr) {
      switch (numberType) {
        case ProjectVector::ItemNumber: {
          const Number n = GetNumber(project);
          if (vectorType == ProjectVector::VariablesAndScores) {
            name += "(Var ";
            name += pvdnames::VariableUserID(*project, n, titleID);
            name += ")";
          } else {
            name += titleID == 1 ? "(Obs " : "(";
            name += pvdnames::ObservationUserID(*project, n, titleID);
            name += ")";
          }
          break;
        }
        case ProjectVector::YVariable:
        case ProjectVector::YVariableInBatch:
          name += pvdnames::Parenthesised(
              pvdnames::TermName(*project, seriesdetail::YTermsOf(loadedModel().Get()), GetNumber(project), titleID));
          break;
        case ProjectVector::XVariable:
        case ProjectVector::XVariableInBatch: {
          if (loadedModel().Get() == nullptr) break;
          // Declared outside the branch below because terms may point into it until the name has
          // been built.
          std::unique_ptr<ColumnTerms> mothers;
          const ColumnTerms* terms = loaded->GetXTerms();
          // A lag series counts its number over the mother terms, each standing for a variable
          // with all its lags, so the position must be looked up in that list and not in the
          // model's full X terms.
          if (vectorType == ProjectVector::FLag && terms != nullptr) {
            mothers = terms->GetLaggedColumnTermMothers();
            terms = mothers.get();
          }
          name += pvdnames::Parenthesised(pvdnames::TermName(*project, terms, GetNumber(project), titleID));
          break;
        }
        // Two positions are needed: the first number for the X term, the second for the Y
        // variable. The second is resolved, so a stored default shows the variable it stands for.
        case ProjectVector::LagTermAndY: {
          if (loadedModel().Get() == nullptr) break;
          std::unique_ptr<ColumnTerms> mothers;
          const ColumnTerms* terms = loaded->GetXTerms();
          if (vectorType == ProjectVector::FLag) {
            mothers = ProjectUtilities::GetLaggedXColumnTermMothers(*project, model);
            terms = mothers.get();
          }
          name += "(XVar " + pvdnames::TermName(*project, terms, GetNumber(project), titleID) + ")";
          // The check at the top of this case has already loaded the model, so the hold is read
          // directly.
          name += "(YVar " +
                  pvdnames::TermName(*project, seriesdetail::YTermsOf(loaded.Get()), GetNumberID2(project, true),
                                     titleID) +
                  ")";
          break;
        }
        // Handled after the switch, where it also works without a project.
        case ProjectVector::ComponentRange:
        case ProjectVector::ComponentRangeInBatch:
          break;
        case ProjectVector::YVariableAndPhase:
        case ProjectVector::PhaseOnly: {
          // The Y part is skipped altogether when the model has no Y terms, so no empty
          // parentheses appear.
          if (numberType == ProjectVector::YVariableAndPhase) {
            const ColumnTerms* yTerms = seriesdetail::YTermsOf(loadedModel().Get());
            if (yTerms != nullptr && yTerms->Size() > 0)
              name += pvdnames::Parenthesised(pvdnames::TermName(*project, yTerms, GetNumber(project), titleID));
          }
          // In an upper-level project the phase name comes from the batch import settings, by a
          // 1-based position, and is left out when there is only one phase, as it would tell
          // nothing apart. Elsewhere the model record supplies it.
          if (project->IsUpperLevel()) {
            const NCStringVector* phases = project->GetBatchImportSettings()->GetBLPhaseNames();
            if (phases != nullptr && numberID2 != 0 && numberID2 <= static_cast<Number>(phases->Size()) &&
                phases->Size() > 1)
              name += (*phases)[static_cast<int>(numberID2)];
          } else if (const ModelInfo* info = GetModelInfo()) {
            name += ", Phase " + info->GetClassPhaseName(static_cast<int>(numberID2));
          }
          break;
        }
        case ProjectVector::BatchConditionVariable:
          name += pvdnames::Parenthesised(pvdnames::BatchConditionName(*project, GetNumber(project), titleID));
          break;
        default:
          break;
      }
    }
    if (numberType == ProjectVector::ComponentRange || numberType == ProjectVector::ComponentRangeInBatch) {
      // The two ends may be stored in either order. Ends 5 and 2 give "[Comp. 2 - 5]"; when only
      // one is the default the known one comes first, so -1 and 3 give "[Comp. 3 - Last comp.]".
      if (number == ProjectVectorData::DefaultNumber && numberID2 == ProjectVectorData::DefaultNumber) {
        name += "[Last comp. - Last comp.]";
      } else if (number == ProjectVectorData::DefaultNumber || numberID2 == ProjectVectorData::DefaultNumber) {
        name += pvdnames::Formatted("[Comp. %d - Last comp.]",
                                    static_cast<int>(number == ProjectVectorData::DefaultNumber ? numberID2 : number));
      } else {
        const Number low = number < numberID2 ? number : numberID2;
        const Number high = number < numberID2 ? numberID2 : number;
        CString range;
        range.Format("[Comp. %u - %u]", low, high);
        name += range;
      }
    }

    if (std::strcmp(id, "YVar") == 0 || std::strcmp(id, "YVarPS") == 0) {
      const ModelInfo* info = GetModelInfo();
      // A treatment of 0 adds nothing to the name.
      if (info != nullptr && info->batchModel && info->batchYTreatment != 0)
        name += pvdnames::Parenthesised(BatchYVarTreatment::ToString(info->batchYTreatment));
    }
    if (type->IsImpulseResponseVector()) {
      CString lags;
      lags.Format(", Start Lag=%d, End Lag=%d", startLag, endLag);
      name += lags;
    }
  }

  // GetBatchName is not a const member although this function is, hence the cast.
  if (type->UseBatchIx() && project != nullptr)
    name += ", Batch: " + const_cast<ProjectVectorData*>(this)->GetBatchName(*project);
  // Back-transformed values are the normal case and carry no note. Otherwise the note tells
  // unscaled values, "(trans)", from those kept as in the workset, "(as WS)".
  if (type->UseUnscalingTransform() && !backTransformed) name += unscaled ? "(trans)" : "(as WS)";
  return name;
}

// Removes the prefix together with the one character after it, the dot that follows the source:
// "M1.abc" with prefix "M1" gives "abc". A name no longer than the prefix becomes empty instead of
// being cut past its end. The scale and offset are added afterwards, so they do not disturb the
// prefix match.
CString ProjectVectorData::GetProjectVectorName(const NCProject* project, bool strip, const CString& prefix,
                                                int titleID) const {
  CString name = GetFormattedName(project, titleID);
  if (projectVector != nullptr && !projectVector->IsNumVector() && strip && !prefix.IsEmpty() &&
      name.str().compare(0, prefix.str().size(), prefix.str()) == 0)
    name = name.Mid(prefix.GetLength() + 1 < name.GetLength() ? prefix.GetLength() + 1 : name.GetLength());
  using pvdetail::SameDouble;
  // Compared with a tolerance, so a scale that came back from single precision slightly off 1 does
  // not show up as a factor.
  const bool unitScale = SameDouble(scaling, 1.0);
  const bool noOffset = SameDouble(offset, 0.0);
  if (unitScale && noOffset) return name;
  auto number = [](double value) { return SeriesText::FormatFloat("%g", value); };
  CString decorated;
  // The sign is written as the operator and the number without it: scale 1 and offset -3 give
  // "name - 3", scale 2 and offset 3 give "2 * name + 3".
  if (unitScale) {
    decorated = offset < 0 ? name + " - " + number(-offset) : name + " + " + number(offset);
  } else {
    decorated = number(scaling) + " * " + name;
    if (!noOffset) decorated += offset < 0 ? " - " + number(-offset) : " + " + number(offset);
  }
  return decorated;
}

// Writes the fields in a fixed order, separated by commas, with defaults resolved where the model
// or project allows it, so that a stored default and the number it stands for give the same text.
// Optional fields depend on the type alone, which is named first. The order, the placeholders and
// the resolving are all part of the identity: a change to one of them makes the new text differ
// from text written before.
std::string ProjectVectorData::ToStdString(const NCProject* project) const {
  const ProjectVector* type = projectVector;
  if (type == nullptr) return std::string();
  std::ostringstream out;
  // Keeps the decimal point and the digits free of grouping whatever the global locale is; a
  // decimal comma would read as a field separator.
  out.imbue(std::locale::classic());
  const int dataType = type->GetDataType();
  const int numberType = type->GetNumberType();
  const int vectorType = type->GetType();
  const ModelInfo* info = GetModelInfo();

  out << type->GetName();
  // A model type without a record falls through to the later choices, ending with the dataset
  // number.
  if ((dataType & ProjectVector::Model) && info != nullptr)
    out << ' ' << info->name.str();
  else if (dataType & ProjectVector::SpectralFilter)
    out << " OSC";
  else if (type->GetObsPredType() == ProjectVector::Predicted)
    out << " PS";
  else
    out << " DS" << dataSet;

  const int mask = type->GetComponentType();
  if (mask == 0) {
    // Placeholder that keeps the component field in place for types without one.
    out << ",0";
  } else if (type->HasOneComponent()) {
    // Resolved, unlike in the display name: for a model whose last component is 3, a stored -1 and
    // a stored 3 both write 3.
    out << ',' << GetComponent(mask, true);
  } else {
    if (mask & ProjectVector::Predictive) out << ',' << GetPredComponent(true);
    if (mask & ProjectVector::XSideOrthogonal) out << ',' << GetXSideOrthoComponent(true);
    if (mask & ProjectVector::YSideOrthogonal) out << ',' << GetYSideOrthoComponent(true);
    // Written as stored, while the other three kinds are resolved.
    if (mask & ProjectVector::OSCComponent) out << ',' << oscComponent;
  }

  out << ',';
  switch (numberType) {
    case ProjectVector::NoNumber:
    case ProjectVector::BatchOnly:
      out << '0';
      break;
    case ProjectVector::ComponentRange:
    case ProjectVector::ComponentRangeInBatch: {
      // Without a record the upper limit is unknown, so the stored value goes out unchanged.
      if (info == nullptr) {
        out << number;
        break;
      }
      const Number max =
          static_cast<Number>(ProjectVector::SelectMaxComponents(type->GetDoubleCompComponentType(1), *info));
      // With a limit of 4, a default writes 4, a stored 2 writes 2, and a stored 6, beyond the
      // model, writes -1.
      if (number == ProjectVectorData::DefaultNumber)
        out << max;
      else if (number > max)
        out << "-1";
      else
        out << number;
      break;
    }
    case ProjectVector::IdentifierColumn:
      out << GetNumber(project);
      break;
    default: {
      Number value = number;
      // An explicit number is written as it is. Only the default is resolved, by what the type
      // counts: X terms, Y terms, or items of the project's lists. Lag types that also carry a Y
      // variable are kept out of the Y branch because their first number is an X term. Without a
      // project the default stays.
      if (number == ProjectVectorData::DefaultNumber && project != nullptr) {
        const int model = GetModelNumber();
        if (type->IsXVector())
          value = vectorType == ProjectVector::FLag
                      ? 1
                      : static_cast<Number>(ProjectUtilities::GetDefaultXVarIndex(*project, model));
        else if (type->IsYVector() && numberType != ProjectVector::LagTermAndY)
          value = static_cast<Number>(ProjectUtilities::GetDefaultYVarIndex(*project, model));
        else if (numberType == ProjectVector::ItemNumber && vectorType == ProjectVector::VariablesAndScores)
          value = static_cast<Number>(ProjectUtilities::GetDefaultSelectedVariable(
              *project, model, type->GetObsPredType() == ProjectVector::Predicted));
        else if (numberType == ProjectVector::ItemNumber && vectorType == ProjectVector::ObservationsAndLoadings)
          value = static_cast<Number>(ProjectUtilities::GetDefaultSelectedObservation(
              *project, model, type->GetObsPredType() == ProjectVector::Predicted));
      }
      out << value;
      break;
    }
  }

  // Types without validation rounds write 0, so a leftover round in the data does not make two
  // equal series differ.
  out << ',' << (type->NeedsValidationRounds() ? crossValidationRound : 0);
  if (type->UseUnscalingTransform()) out << ',' << (unscaled ? 1 : 0) << ',' << (backTransformed ? 1 : 0);

  if (type->IsContribution()) {
    // The weight is converted to the model's own enumeration first, so its number is not that of
    // WeightType.
    out << ',' << static_cast<int>(NCWeightType(weightType)) << ',' << yVar;
    const int kind = type->ContributionType;
    if (kind >= 5 && kind <= 7) {
      // Each list is preceded by its count, so its end can be told from the fields that follow.
      // One reference item B1 with maturity 2.5 and no group items give ",1,B1$,2.5,0".
      for (const std::vector<NamedWeight>* items : {&referenceItems, &groupItems}) {
        out << ',' << items->size();
        for (const NamedWeight& item : *items) out << ',' << item.first.str() << "$," << item.second;
      }
    } else {
      // Also counted: first observations 4 and 7 with no second ones give ",2,4,7,0".
      for (const std::vector<int>* list : {&firstObservations, &secondObservations}) {
        out << ',' << list->size();
        for (int entry : *list) out << ',' << entry;
      }
      out << ',' << yVar;
    }
    // This list has no count in front of it.
    for (int entry : componentList) out << ',' << entry;
  }

  if (type->UseNumberID2()) {
    out << ',';
    if (numberType == ProjectVector::ComponentRange || numberType == ProjectVector::ComponentRangeInBatch) {
      // The second end may be of another component kind than the first, so it has its own limit.
      // Above that limit it is cut to it, where the first end writes -1: with a limit of 4, a
      // stored 6 becomes 4. Without a record, or for a kind that is not counted, the limit is 0
      // and a positive number is written as 0.
      const int kind = type->GetDoubleCompComponentType(2);
      const bool counted = kind == ProjectVector::Predictive || kind == ProjectVector::XSideOrthogonal ||
                           kind == ProjectVector::YSideOrthogonal;
      const Number max =
          static_cast<Number>(counted && info != nullptr ? ProjectVector::SelectMaxComponents(kind, *info) : 0);
      out << (numberID2 == ProjectVectorData::DefaultNumber || numberID2 > max ? max : numberID2);
    } else {
      out << GetNumberID2(project, true);
    }
  }
  // From here on a field appears only for types that use it, so unused members left over in the
  // data do not affect the text.
  if (type->UseBatchIx()) out << ',' << batchIndex;
  if (type->IsImpulseResponseVector()) out << ',' << startLag << '-' << endLag;
  // Like the maturities above, these go out with the stream's default of six significant digits.
  if (type->HasMultiplier()) out << ',' << multiplier1 << ',' << multiplier2;
  if (type->HasResolvableCoefficients()) out << ',' << static_cast<int>(coefficientStatus);
  return out.str();
}
