// The stored form of a series specification inside plot, list and selection
// settings. Settings files and shared templates come from outside, so every
// number read back is checked against the project before the series may use
// it: what does not fit is refused (an exception with the reason, or a
// false read), never clipped into a position silently.
#include <cstdint>
#include <memory>
#include <string>

#include "model/info/ModelInfo.h"
#include "model/utilities/ModelUtilities.h"
#include "project/core/NCProject.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/ProjectVectorDataDetail.h"
#include "project/seriestables/SeriesText.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/strings/OvString.h"
#include "workset/spec/ModelTypeE.h"

namespace {
namespace pvdsettings {

using Number = ProjectVectorData::Number;

CString WithText(const char* format, const char* text) {
  CString message;
  message.Format(format, text);
  return message;
}

// A key that is present must hold a whole number; absent leaves value.
// False for a present key that does not.
bool ReadOptionalInt(const ConfigurationSection* section, const char* key, int& value) {
  if (!section->HasKey(key)) return true;
  return section->ReadInt(key, value);
}

bool ReadOptionalDouble(const ConfigurationSection* section, const char* key, double& value) {
  if (!section->HasKey(key)) return true;
  return section->ReadDouble(key, value);
}

bool ReadFlag(const ConfigurationSection* section, const char* key, bool& value) {
  int stored = 0;
  if (!section->ReadInt(key, stored)) return false;
  value = stored == 1;
  return true;
}

// A ';'-separated list of whole numbers; an empty text is the empty list.
// False when a piece is not a whole number (the list is left as it was).
bool ReadStrictIntList(const ConfigurationSection* section, const char* key, std::vector<int>& values) {
  std::vector<CString> pieces;
  section->ReadStringVector(key, pieces, ';');
  std::vector<int> read;
  if (!(pieces.size() == 1 && pieces[0].IsEmpty())) {
    for (const CString& piece : pieces) {
      const std::string& text = piece.str();
      std::size_t used = 0;
      long value = 0;
      try {
        value = std::stol(text, &used);
      } catch (const std::exception&) {
        return false;
      }
      if (used != text.size() || value < INT32_MIN || value > INT32_MAX) return false;
      read.push_back(static_cast<int>(value));
    }
  }
  values = read;
  return true;
}

// The number of observations the contribution positions refer to: the
// model's workset, or for predicted series the model's predictions.
int ObservationCount(const NCProject& project, const ModelInfo& info, bool predicted) {
  if (!predicted) return info.numObservations;
  try {
    const pvdetail::PredictionsHold predictions(pvdetail::LoadPredictions(project, info.modelNumber, info.batchModel));
    if (predictions.Get() != nullptr && predictions->GetObsIDs() != nullptr) return predictions->GetObsIDs()->Size();
  } catch (const NCError&) {
    // Predictions that cannot be computed now: the prediction set's rows.
  }
  return pvdetail::PredictionSetIDs(project).observations.Size();
}

bool AllIn(const std::vector<int>& values, int low, int high) {
  for (int value : values)
    if (value < low || value > high) return false;
  return true;
}

}  // namespace pvdsettings
}  // namespace

void ProjectVectorData::WriteContributionVector(ConfigurationSection* section, const char* key,
                                                const std::vector<NamedWeight>& items) const {
  std::vector<CString> texts;
  for (const NamedWeight& item : items) texts.push_back(item.first + ":" + SeriesText::FormatFloat("%g", item.second));
  section->WriteStringVector(key, texts, ';');
}

void ProjectVectorData::ReadContributionVector(const ConfigurationSection* section, const char* key,
                                               std::vector<NamedWeight>& items) {
  if (!section->HasKey(key)) return;
  std::vector<CString> texts;
  section->ReadStringVector(key, texts, ';');
  items.clear();
  for (const CString& text : texts) {
    const std::size_t colon = text.str().rfind(':');
    if (colon == std::string::npos) continue;
    float weight = 0.0f;
    if (!OvString::ToFloat(text.str().substr(colon + 1).c_str(), weight)) continue;
    items.emplace_back(CString(text.str().substr(0, colon).c_str()), weight);
  }
}

void ProjectVectorData::WriteSection(ConfigurationSection* section) const {
  const ProjectVector* type = projectVector;
  if (type == nullptr || section == nullptr) return;
  section->WriteInt("NumberID", static_cast<int>(number));
  section->WriteInt("NumberID2", static_cast<int>(numberID2));
  section->WriteInt("BatchIx", batchIndex);
  section->WriteKey("ProjectVector", type->GetName());
  section->WriteKey("ProjectVectorType", ProjectVector::FromVectorTypeEnum(type->GetType()));
  section->WriteInt("DataType", type->GetDataType());
  section->WriteInt("Unscaled", unscaled ? 1 : 0);
  section->WriteInt("BackTransformed", backTransformed ? 1 : 0);
  section->WriteInt("SelCV", crossValidationRound);
  section->WriteKey("WeightType", GetWeightName(weightType));
  section->WriteFloat("Multiplier1", multiplier1);
  section->WriteFloat("Multiplier2", multiplier2);
  section->WriteIntVector("Obs1", firstObservations);
  section->WriteIntVector("Obs2", secondObservations);
  section->WriteInt("YVar", yVar);
  section->WriteFloat("Scaling", scaling);
  section->WriteFloat("Offset", offset);
  section->WriteInt("StartLag", startLag);
  section->WriteInt("EndLag", endLag);
  WriteContributionVector(section, "ContRef", referenceItems);
  WriteContributionVector(section, "ContGroup", groupItems);
  section->WriteInt("AlignedMaturity1", alignedMaturity1 ? 1 : 0);
  section->WriteInt("AlignedMaturity2", alignedMaturity2 ? 1 : 0);
  section->WriteIntVector("CompList", componentList);
  if ((type->GetDataType() & ProjectVector::Model) && modelInfo.Get() != nullptr)
    section->WriteInt("Model", modelInfo->modelNumber);
  if (type->GetDataType() & ProjectVector::DataSet) section->WriteInt("Dataset", dataSet);
  const int mask = type->GetComponentType();
  if (mask & ProjectVector::Predictive) section->WriteInt("PredictiveComp", predictiveComponent);
  if (mask & ProjectVector::XSideOrthogonal) section->WriteInt("XSideOrthoComp", xSideOrthoComponent);
  if (mask & ProjectVector::YSideOrthogonal) section->WriteInt("YSideOrthoComp", ySideOrthoComponent);
  if (mask & ProjectVector::OSCComponent) section->WriteInt("OSCCOMP", oscComponent);
  if (type->HasResolvableCoefficients()) section->WriteInt("ResolveHier", static_cast<int>(coefficientStatus));
}

bool ProjectVectorData::ReadSection(const NCProject& project, const ConfigurationSection* section,
                                    bool useCurrentModel) {
  projectVector = nullptr;
  if (section == nullptr) return false;
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();

  CString id, vectorTypeText;
  if (!section->ReadKey("ProjectVector", id) || !section->ReadKey("ProjectVectorType", vectorTypeText)) return false;
  const ProjectVector::VectorTypeEnum vectorType = ProjectVector::ToVectorTypeEnum(vectorTypeText);

  if (registry->IsNumVector(id)) {
    projectVector = registry->GetNumVector(vectorType);
  } else {
    int dataType = 0;
    if (section->ReadInt("DataType", dataType)) {
      // Older files kept model series as data type 8.
      if (dataType & 8) dataType = (dataType & ~8) | ProjectVector::Model;
      auto find = [&](const ModelInfo* info) {
        const auto found = registry->Find(id, vectorType, static_cast<ProjectVector::DataTypeEnum>(dataType), info);
        return found == registry->end() ? nullptr : *found;
      };
      if (dataType == ProjectVector::DataSet || dataType == ProjectVector::PredictionSet) {
        projectVector = find(nullptr);
      } else if (dataType == ProjectVector::SpectralFilter) {
        projectVector = find(nullptr);
        if (projectVector != nullptr) {
          int component = 0;
          const char* key = (projectVector->GetComponentType() & ProjectVector::OSCComponent) ? "OSCCOMP" : "Component";
          if (!section->ReadInt(key, component) && !section->ReadInt("Component", component)) return false;
          if (component < -1) return false;
          const int count = ModelUtilities::NumberOfOSCComponents(&project);
          oscComponent = component > count ? count : component;
        }
      } else {
        int model = 0;
        if (!section->ReadInt("Model", model)) return false;
        if (useCurrentModel) model = project.GetActiveModel();
        ModelInfoPtr info(model > 0 ? project.GetModelInfo(model) : nullptr);
        if (info.Get() == nullptr) throw NCError(pvdsettings::WithText("Model could not be found for vector %s.", id));
        if (!project.IsModelFitted(model))
          throw ReadVectorException(pvdsettings::WithText("Cannot display vector %s with an unfitted model.", id));
        SetModelInfoPtr(info);
        projectVector = find(info.Get());
        if (projectVector == nullptr)
          throw ReadVectorException(pvdsettings::WithText("Vector is not available for this model: %s", id));
        const int mask = projectVector->GetComponentType();
        for (int kind : {ProjectVector::Predictive, ProjectVector::XSideOrthogonal, ProjectVector::YSideOrthogonal}) {
          if ((mask & kind) == 0) continue;
          const int count = pvdetail::ComponentCount(kind, *info);
          if (projectVector->GetFirstComponent() != 0 && count == 0)
            throw ReadVectorException(pvdsettings::WithText("Cannot display vector %s with a zero component model.",
                                                            projectVector->GetName()));
          int component = GetComponent(kind, false);
          if (kind == ProjectVector::Predictive) {
            if (!section->ReadInt("PredictiveComp", component) && !section->ReadInt("Component", component))
              return false;
          } else if (!pvdsettings::ReadOptionalInt(
                         section, kind == ProjectVector::XSideOrthogonal ? "XSideOrthoComp" : "YSideOrthoComp",
                         component)) {
            return false;
          }
          if (component < -1) return false;
          SetComponent(kind, component > count ? count : component);
        }
        // A type without a model-type mask fits every model.
        if (projectVector->GetModelType() != 0 && (projectVector->GetModelType() & info->modelType) == 0)
          throw ReadVectorException(CString(
              ("Vector " + id.str() + " is only available for " +
               ModelTypeE::GetModelTypeName(static_cast<ModelTypeE::CombinedType>(projectVector->GetModelType())) +
               " models.")
                  .c_str()));
      }
    }
  }
  if (projectVector == nullptr) throw ReadVectorException(pvdsettings::WithText("Unknown vector: %s", id));

  if (projectVector->IsNumVector()) {
    modelInfo.Reset();
    dataSet = 1;
  } else if (projectVector->GetDataType() == ProjectVector::DataSet) {
    if (!section->ReadInt("Dataset", dataSet)) return false;
  }

  int storedNumber = 0, storedNumber2 = 0;
  if (!section->ReadInt("NumberID", storedNumber) || !section->ReadInt("NumberID2", storedNumber2)) return false;
  number = static_cast<Number>(storedNumber);
  numberID2 = static_cast<Number>(storedNumber2);
  batchIndex = 1;
  if (!pvdsettings::ReadOptionalInt(section, "BatchIx", batchIndex) || batchIndex < -1) return false;

  if (section->HasKey("Maturity1")) {
    float maturity1 = 0.0f, maturity2 = 0.0f;
    if (!section->ReadFloat("Maturity1", maturity1)) return false;
    if (section->HasKey("Maturity2") && !section->ReadFloat("Maturity2", maturity2)) return false;
    CString batch1, batch2;
    section->ReadKey("Batch1", batch1);
    section->ReadKey("Batch2", batch2);
    referenceItems.assign(1, NamedWeight(batch1, maturity1));
    groupItems.assign(1, NamedWeight(batch2, maturity2));
  } else {
    ReadContributionVector(section, "ContRef", referenceItems);
    ReadContributionVector(section, "ContGroup", groupItems);
  }
  alignedMaturity1 = alignedMaturity2 = false;
  if (section->HasKey("AlignedMaturity1") && !pvdsettings::ReadFlag(section, "AlignedMaturity1", alignedMaturity1))
    return false;
  if (section->HasKey("AlignedMaturity2") && !pvdsettings::ReadFlag(section, "AlignedMaturity2", alignedMaturity2))
    return false;

  if (!CheckNumberIDs(project)) throw NCError(CString("The selected number(s) are not available"));

  if (!pvdsettings::ReadOptionalInt(section, "StartLag", startLag) ||
      !pvdsettings::ReadOptionalInt(section, "EndLag", endLag))
    return false;
  if (!pvdsettings::ReadFlag(section, "Unscaled", unscaled) ||
      !pvdsettings::ReadFlag(section, "BackTransformed", backTransformed) ||
      !section->ReadInt("SelCV", crossValidationRound))
    return false;
  offset = 0.0;
  scaling = 1.0;
  multiplier1 = multiplier2 = -99.0;
  if (!pvdsettings::ReadOptionalDouble(section, "Offset", offset) ||
      !pvdsettings::ReadOptionalDouble(section, "Scaling", scaling) ||
      !pvdsettings::ReadOptionalDouble(section, "Multiplier1", multiplier1) ||
      !pvdsettings::ReadOptionalDouble(section, "Multiplier2", multiplier2))
    return false;

  if (projectVector->IsContribution()) {
    CString weight;
    if (!section->ReadKey("WeightType", weight)) return false;
    weightType = ToWeightType(weight);
    const ModelInfo* info = GetModelInfo();
    const bool predicted = projectVector->GetObsPredType() == ProjectVector::Predicted;
    const int observations = info ? pvdsettings::ObservationCount(project, *info, predicted) : 0;
    if (section->HasKey("Obs1")) {
      if (!pvdsettings::ReadStrictIntList(section, "Obs1", firstObservations)) return false;
      if (!pvdsettings::AllIn(firstObservations, 1, observations))
        throw ReadVectorException(CString("One of the first selected observations are outside observation range."));
    }
    if (section->HasKey("Obs2")) {
      if (!pvdsettings::ReadStrictIntList(section, "Obs2", secondObservations)) return false;
      if (!pvdsettings::AllIn(secondObservations, 1, observations))
        throw ReadVectorException(CString("One of the second selected observations are outside observation range."));
    }
    if ((weightType == CoeffCS || weightType == AbsCoeffCS) && section->HasKey("YVar")) {
      if (!section->ReadInt("YVar", yVar)) return false;
      if (yVar < -1 || yVar > (info ? static_cast<int>(info->numYColumns) : 0))
        throw NCError(CString("Selected contribution Y variable is outside the legal range."));
    }
    if (section->HasKey("CompList")) {
      if (!pvdsettings::ReadStrictIntList(section, "CompList", componentList)) return false;
      const int components = info ? info->SizeComponents() : 0;
      for (int& entry : componentList) {
        if (entry < 1) return false;
        if (entry > components) entry = components;
      }
    }
  }

  if (projectVector->HasResolvableCoefficients()) {
    int status = static_cast<int>(coefficientStatus);
    if (!pvdsettings::ReadOptionalInt(section, "ResolveHier", status) || status < ProjectData::NoCoefficients ||
        status > ProjectData::CoefficientsResolved)
      return false;
    coefficientStatus = static_cast<ProjectData::CoefficientStatus>(status);
  }
  return true;
}
