/*
 * Implements the common part of the vector requests: finding the project and model, checking and
 * resolving the stored parameters, saving them and creating requests by name. A request starts as
 * a clone of a registered prototype, gets its parameters from ReadXML, CopySettings or direct
 * assignment, and is then used by the GetData of its class. The numeric checks go through
 * ModelCounts, which in turn relies on GetProject to pick the project. In component and round
 * parameters -1 stands for the model's own count, so it must be resolved before it is used as a
 * number.
 */
#include "app/projectdata/OzProjectData.h"

#include <algorithm>
#include <memory>

#include "app/core/CurrentObjects.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraModelUtilities.h"
#include "app/project/OzmiraPredictions.h"
#include "app/project/OzmiraProject.h"
#include "app/projectdata/VectorSupport.h"
#include "dataset/batch/BatchUtilities.h"
#include "dataset/dataset/NCDataSet.h"
#include "model/info/ModelInfo.h"
#include "model/o2pls/NCO2PLSModel.h"
#include "model/predictions/NCPredictions.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCDataMatrix.h"
#include "project/core/NCProject.h"
#include "utilities/Exception.h"
#include "utilities/config/ConfigurationSection.h"

namespace {

// The project object of the document (or its connected project), as the
// request's lookup chooses it.
OzmiraProject* ChooseProjectObject(const OzProjectData& request) {
  // A connected request falls back to the document's own project only if the class has required
  // settings and that project is an upper-level one. Otherwise it gets null, never the data of the
  // wrong project.
  if (request.mbConnectedProject) {
    OzmiraProject* connected = GetCurrentProject(true);
    if (connected != nullptr && connected->GetProject() != nullptr) return connected;
    OzmiraProject* own = GetCurrentProject(false);
    if (own != nullptr && own->GetProject() != nullptr && request.miRequiredSettings != 0 &&
        own->GetProject()->IsUpperLevel())
      return own;
    return nullptr;
  }
  OzmiraProject* own = GetCurrentProject(false);
  return own != nullptr && own->GetProject() != nullptr ? own : nullptr;
}

// Owns the ModelInfo for one scope, so that early returns and exceptions also delete it. A null
// pointer is fine, since delete ignores it.
struct InfoHold {
  explicit InfoHold(ModelInfo* info) : info(info) {}
  ~InfoHold() { delete info; }
  ModelInfo* info;
};

}  // namespace

OzProjectData::OzProjectData() = default;
// The Clone of the vector classes goes through this copy, so a new request starts with the class
// settings of its prototype as well as its parameters.
OzProjectData::OzProjectData(const OzProjectData& other) = default;
OzProjectData::~OzProjectData() = default;

// The target keeps its own kind, vector type, index type and miRequiredSettings. Validate and
// WriteXML therefore go on using the bits of the target's class, even when the source is of
// another class. A new request parameter has to be added here too, or it is lost on the way.
void OzProjectData::CopySettings(const OzProjectData& from) {
  miComponent1 = from.miComponent1;
  miComponent2 = from.miComponent2;
  miCVRounds = from.miCVRounds;
  miIndex1 = from.miIndex1;
  miPredictionSet = from.miPredictionSet;
  mType = from.mType;
  mIndexes1 = from.mIndexes1;
  mIndexes2 = from.mIndexes2;
  mbRequiresY = from.mbRequiresY;
  mbRequiresTwoClasses = from.mbRequiresTwoClasses;
  mbConnectedProject = from.mbConnectedProject;
  mComponents = from.mComponents;
  mbAligned = from.mbAligned;
  miPhaseNumber = from.miPhaseNumber;
  mbFromBatchPlot = from.mbFromBatchPlot;
  mbPredictCurrentPhase = from.mbPredictCurrentPhase;
}

OzmiraProject* OzProjectData::GetProjectObject() const { return ChooseProjectObject(*this); }

// Both outputs are reset first, so on false the caller sees a null project and model number 0
// instead of old values.
bool OzProjectData::GetProject(NCProject*& project, int& activeModel) const {
  project = nullptr;
  activeModel = 0;
  OzmiraProject* object = ChooseProjectObject(*this);
  if (object == nullptr) return false;
  project = object->GetProject();
  activeModel = object->GetActiveModelNumber();
  return project != nullptr;
}

// Total is the predictive count plus both orthogonal sides: 2 predictive, 1 on the X side and 2 on
// the Y side give 5. Only a missing project throws.
void OzProjectData::ModelCounts(const char* text, int& predictive, int& total, int& rounds) const {
  NCProject* project = nullptr;
  int active = 0;
  if (!GetProject(project, active)) throw Exception(text);
  const int number = miPhaseNumber > 0 ? miPhaseNumber : active;
  InfoHold hold(project->GetModelInfo(number));
  predictive = total = rounds = 0;
  // A model without info counts as having no components and no rounds, so callers get zeros and
  // apply their own limits.
  if (hold.info == nullptr) return;
  predictive = hold.info->SizeComponents();
  total = predictive + hold.info->SizeXSideOrthogonalComponents() + hold.info->SizeYSideOrthogonalComponents();
  rounds = hold.info->cvRounds;
}

// The two limits differ: -1 means the last predictive component, while a number that is too high
// is cut to the total with the orthogonal ones. With 3 predictive and 5 in total, -1 gives 3, 4
// stays 4 and 9 gives 5. Zero passes unchanged.
int OzProjectData::ResolveComponent(int component) const {
  int predictive = 0, total = 0, rounds = 0;
  ModelCounts("Could not get the project.", predictive, total, rounds);
  if (component == -1) return predictive;
  return component > total ? total : component;
}

// Only -1 is replaced here. A round above the model's count comes back as it is; Validate is what
// rejects it, for classes that use rounds.
int OzProjectData::ResolveCVRound(int round) const {
  int predictive = 0, total = 0, rounds = 0;
  ModelCounts("Could not get the project", predictive, total, rounds);
  return round == -1 ? rounds : round;
}

// Checks only the parameters whose bits are set in miRequiredSettings, so leftovers in other
// fields do no harm. minComponents is the lowest resolved component the caller accepts; 0 also
// admits a model without components.
void OzProjectData::Validate(int minComponents) const {
  int n = 0, total = 0, r = 0;
  ModelCounts("Could not get the project", n, total, r);
  // Same rule as ResolveComponent, but on counts fetched once, so that the loop over mComponents
  // does not look up the model info for each entry.
  const auto resolve = [&](int c) { return c == -1 ? n : (c > total ? total : c); };
  const char* notEnough = "There are not enough components to calculate the data.";
  if (miRequiredSettings & UsesComponent1) {
    if (miComponent1 < -1) throw Exception("Illegal value in miComponent1.");
    if (resolve(miComponent1) < minComponents) throw Exception(notEnough);
  }
  if (miRequiredSettings & UsesComponent2) {
    if (miComponent2 < -1) throw Exception("Illegal value in miComponent2.");
    if (resolve(miComponent2) < minComponents) throw Exception(notEnough);
    // The second component must be predictive, whereas the first may be orthogonal or is cut to
    // the total. With 3 predictive and 5 in total, a 4 passes as miComponent1 but throws here.
    if (miComponent2 > n) throw Exception("Component2 is out of range.");
  }
  if (miRequiredSettings & UsesComponents) {
    if (n < minComponents) throw Exception(notEnough);
    for (int c : mComponents) {
      if (c < -1) throw Exception("Illegal value in mComponents.");
      if (resolve(c) < minComponents) throw Exception(notEnough);
      if (c > n) throw Exception("Component is out of range.");
    }
  }
  if (miRequiredSettings & UsesCVRounds) {
    if (miCVRounds < -1) throw Exception("Illegal value in miCVRounds.");
    // -1 becomes the model's own round count and so never exceeds it. With 7 rounds, 7 passes and
    // 8 throws.
    if ((miCVRounds == -1 ? r : miCVRounds) > r) throw Exception("CrossVal is out of range.");
  }
}

// Turns a running component number into a number among the orthogonal components. True only for an
// O2PLS model and a component beyond the predictive ones; use the output only then, since it may
// be unset or not positive on false.
bool OzProjectData::GetOrthogonalComponent(const ProjectionModel* model, int component, int& orthogonal) const {
  if (dynamic_cast<const NCO2PLSModel*>(model) == nullptr) return false;
  // The model's own count is its predictive components only; the orthogonal
  // numbers follow them (the utilities' count adds both orthogonal sides).
  const int predictive = model->GetComponents();
  NCProject* project = nullptr;
  int active = 0;
  if (!GetProject(project, active)) return false;
  InfoHold hold(project->GetModelInfo(model->GetModelNumber()));
  if (hold.info == nullptr) return false;
  const int total = OzmiraModelUtilities::GetTotalComponents(*hold.info);
  if (component > total) return false;
  // With 2 predictive components and 5 in total, component 4 gives 2, the second orthogonal one.
  // Component 2 gives 0 and is reported as not orthogonal.
  orthogonal = ResolveComponent(component) - predictive;
  return orthogonal > 0;
}

// The limit comes from the model handed in, not from the active model or miPhaseNumber as in
// ResolveComponent. With a count of 4, both -1 and 9 give 4.
int OzProjectData::ClampComponent(const ProjectionModel* model, int component) const {
  const int count = OzmiraModelUtilities::GetComponents(model);
  if (component == -1) return count;
  return component > count ? count : component;
}

// Works on the active model of the document's own project, whatever mbConnectedProject says.
// Without a project or model the list is left empty and nothing is thrown.
void OzProjectData::GetBatchIndexes(std::vector<int>& out) const {
  out.clear();
  OzmiraProject* object = GetCurrentProject(false);
  if (object == nullptr || object->GetProject() == nullptr) return;
  std::shared_ptr<OzmiraModel> model = object->GetActiveModel();
  if (!model || model->GetModel() == nullptr) return;
  const NCIntegralVector<int, -99> indexes =
      BatchUtilities::GetBatchIndexes(object->GetProject(), model->GetModel()->GetObsIDs(), nullptr);
  // The numeric vector counts from 1 and includes its last index, unlike the std::vector being
  // filled.
  for (int i = 1; i <= indexes.Size(); ++i) out.push_back(indexes[i]);
}

// Unlike Validate, this drops numbers out of range and throws only when none is left. Order and
// duplicates are kept: with 3 predictive components, -1, 2, 5 and 3 give 3, 2 and 3.
std::list<int> OzProjectData::BuildComponentList(const std::vector<int>& components) const {
  int n = 0, total = 0, rounds = 0;
  ModelCounts("Could not get the project", n, total, rounds);
  std::list<int> result;
  for (int c : components)
    if (c >= -1 && c <= n) result.push_back(c == -1 ? n : c);
  if (result.empty()) throw Exception("No valid components");
  return result;
}

// Checks observation numbers against the data set or the model they refer to. If that cannot be
// found the count stays 0, so a non-empty list throws while an empty one is returned empty.
std::list<int> OzProjectData::BuildObservationList(const std::vector<int>& observations,
                                                   bool datasetObservations) const {
  NCProject* project = nullptr;
  int active = 0;
  if (!GetProject(project, active)) throw Exception("Could not get the project");
  int count = 0;
  if (datasetObservations || miPredictionSet > 1) {
    // Data set observations with no prediction set above 1 are counted in the first data set;
    // otherwise miPredictionSet is itself the position.
    const int position = (datasetObservations && miPredictionSet < 2) ? 1 : miPredictionSet;
    const int number = project->GetDataSetNumber(position);
    NCDataSet* dataSet = number > 0 ? project->GetDataSet(number) : nullptr;
    if (dataSet != nullptr) {
      count = dataSet->SizeObservations();
      // Gives back the use taken by GetDataSet; only the count is needed from here on.
      dataSet->DecrementUseCount();
    }
  } else {
    const int number = miPhaseNumber > 0 ? miPhaseNumber : active;
    // A model since deleted (or none active) has no observations; the
    // project would tell the user it does not exist besides.
    const ozvectors::ModelHold use(project->GetModelIndex(number) < 0 ? nullptr : project->GetModel(number));
    if (use.model != nullptr && use.model->GetObsIDs() != nullptr) count = use.model->GetObsIDs()->Size();
  }
  std::list<int> result;
  for (int o : observations) {
    // A number below 1 names no observation either: stored lists are checked
    // at both ends before they reach the accessors.
    if (o > count || o < 1) throw Exception("Observation index is out of range.");
    result.push_back(o);
  }
  return result;
}

// Prediction sets count from 1. A connected request takes the connected project or throws, without
// the fallback to the document's own project that GetProject has.
NCPredictions* OzProjectData::GetPredictions(int predictionSet) const {
  OzmiraProject* object = mbConnectedProject ? GetCurrentProject(true) : GetCurrentProject(false);
  if (object == nullptr) throw Exception("Could not get the project.");
  std::shared_ptr<OzmiraModel> model = object->GetActiveModel();
  // False only for a batch model with mbPredictCurrentPhase off.
  const bool cache = mbPredictCurrentPhase || !model || !model->IsBatchModel();
  if (predictionSet < 1 || predictionSet > object->GetNumPredictionSets())
    throw Exception("Predictionset index is out of range.");
  PredictionSetSource* source = object->GetPredictions(miPhaseNumber > 0 ? miPhaseNumber : 0, predictionSet, cache);
  if (source == nullptr || source->predictions.Get() == nullptr) throw Exception("Unable to load the predictionset.");
  NCPredictions* predictions = source->predictions.Get();
  // The source keeps its own use, so the caller needs one more to hold on to the predictions after
  // this returns.
  predictions->IncrementUseCount();
  return predictions;
}

// Takes values with one column per observation and returns one matrix per class, in the order of
// GetClassIndexes, with the observations as rows.
std::vector<NCDataMatrix<float>> OzProjectData::SplitByClass(const NCDataMatrix<float>& values) const {
  OzmiraProject* object = ChooseProjectObject(*this);
  if (object == nullptr) throw Exception("Could not get the project");
  std::shared_ptr<OzmiraModel> model = object->GetActiveModel();
  if (!model) throw Exception("Could not get the model.");
  const std::vector<int> classes = model->GetObservationClasses();
  const std::vector<int> positions = model->GetClassIndexes(model->GetClasses(false));
  std::vector<NCDataMatrix<float>> result;
  for (int position : positions) {
    std::vector<int> rows;
    // Rows are 1-based while classes is 0-based: classes 1, 2, 1 give rows 1 and 3 for class 1.
    // Observations beyond the columns of values are skipped, which keeps the reads below in range.
    for (std::size_t i = 0; i < classes.size(); ++i)
      if (classes[i] == position && static_cast<int>(i) < values.SizeColumns()) rows.push_back(static_cast<int>(i) + 1);
    // A class without observations still gets an empty matrix, so that result positions keep
    // matching the classes.
    if (rows.empty()) {
      result.emplace_back();
      continue;
    }
    NCDataMatrix<float> transposed(values);
    transposed.Transpose();
    NCDataMatrix<float> reduced(static_cast<int>(rows.size()), transposed.SizeColumns(), -99.0f);
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (int j = 1; j <= transposed.SizeColumns(); ++j)
        reduced(static_cast<int>(r) + 1, j, transposed[rows[r]][j]);
    result.push_back(reduced);
  }
  return result;
}

// Looks at the active model of the document's own project. Kind 0 matches any class; another kind
// must equal miKind.
bool OzProjectData::IsAvailable(int kind) const {
  OzmiraProject* object = GetCurrentProject(false);
  if (object == nullptr) return false;
  std::shared_ptr<OzmiraModel> model = object->GetActiveModel();
  if (!model || model->GetModel() == nullptr) return false;
  if (mbRequiresY && (model->GetYVariables().empty() || model->GetYVariables().front().empty())) return false;
  if (mbRequiresTwoClasses) {
    const int type = model->GetModelType(false);
    if (type < 0x50 || type > 0x5F || model->GetClasses(false).size() != 2) return false;
  }
  return kind == 0 || kind == miKind;
}

// Keys and conditions must stay in step with ReadXML, which looks for the same bits and names.
void OzProjectData::WriteXML(ConfigurationSection& section) const {
  const std::uint32_t r = miRequiredSettings;
  if (r & UsesComponent1) section.WriteInt("component1", miComponent1);
  if (r & UsesComponent2) section.WriteInt("component2", miComponent2);
  if (r & UsesIndex1) section.WriteInt("Index1", miIndex1);
  if (r & UsesPredictionSet) section.WriteInt("Predictionset", miPredictionSet);
  if (r & UsesIndexes1) section.WriteIntVector("Indexes1", mIndexes1);
  if (r & UsesIndexes2) section.WriteIntVector("Indexes2", mIndexes2);
  if (r & UsesType) section.WriteKey("Type", static_cast<const char*>(mType));
  if (r & UsesCVRounds) section.WriteInt("CrossVal", miCVRounds);
  if (mbConnectedProject || (r & UsesConnectedProject)) section.WriteBool("ConnectedProject", mbConnectedProject);
  if (r & UsesComponents) section.WriteIntVector("Components", mComponents);
  if (r & UsesAligned) section.WriteBool("Aligned", mbAligned);
  if (r & UsesPhaseNumber) section.WriteInt("PhaseNumber", miPhaseNumber);
  // The last two flags are written only when they differ from the defaults that ReadXML puts in
  // for a missing key.
  if (mbFromBatchPlot) section.WriteBool("FromBatchPlot", true);
  if (!mbPredictCurrentPhase) section.WriteBool("PredictCurrentPhase", false);
}

// A missing key does not stop the reading, so the remaining fields are still filled in.
bool OzProjectData::ReadXML(const ConfigurationSection& section) {
  const std::uint32_t r = miRequiredSettings;
  bool result = true;
  const auto readInt = [&](std::uint32_t bit, const char* key, int& field) {
    if (!(r & bit)) return;
    int value = 0;
    if (section.ReadInt(key, value))
      field = value;
    else
      result = false;
  };
  const auto readList = [&](std::uint32_t bit, const char* key, std::vector<int>& field) {
    if (!(r & bit)) return;
    std::vector<int> values;
    if (section.ReadIntVector(key, values))
      field = values;
    else
      result = false;
  };
  readInt(UsesComponent1, "component1", miComponent1);
  readInt(UsesComponent2, "component2", miComponent2);
  readInt(UsesIndex1, "Index1", miIndex1);
  readInt(UsesPredictionSet, "Predictionset", miPredictionSet);
  readList(UsesIndexes1, "Indexes1", mIndexes1);
  readList(UsesIndexes2, "Indexes2", mIndexes2);
  if (r & UsesType) {
    CString text;
    if (section.ReadKey("Type", text))
      mType = text;
    else
      result = false;
  }
  readInt(UsesCVRounds, "CrossVal", miCVRounds);
  bool flag = false;
  if (section.ReadBool("ConnectedProject", flag)) mbConnectedProject = flag;
  if (r & UsesComponents) {
    std::vector<int> values;
    if (section.ReadIntVector("Components", values)) {
      mComponents = values;
    } else {
      // Older files kept the components in the two single keys.
      mComponents.clear();
      // A zero in the old keys means no component: component1 = 2 with component2 = 0 gives a list
      // holding just 2.
      int value = 0;
      if (section.ReadInt("component1", value) && value != 0) mComponents.push_back(value);
      if (section.ReadInt("component2", value) && value != 0) mComponents.push_back(value);
      result = !mComponents.empty();
    }
  }
  if (r & UsesAligned) {
    // A missing key means aligned, although a newly built request starts with false.
    if (!section.ReadBool("Aligned", flag)) flag = true;
    mbAligned = flag;
  }
  if (r & UsesPhaseNumber) {
    int value = 0;
    if (!section.ReadInt("PhaseNumber", value)) value = 0;
    miPhaseNumber = value;
  }
  if (!section.ReadBool("FromBatchPlot", flag)) flag = false;
  mbFromBatchPlot = flag;
  if (!section.ReadBool("PredictCurrentPhase", flag)) flag = true;
  mbPredictCurrentPhase = flag;
  return result;
}

// Built on the first call, so prototypes that register during start-up find it ready whatever
// order the source files are initialised in.
OzProjectDataRegistry& OzProjectDataRegistry::Instance() {
  static OzProjectDataRegistry registry;
  return registry;
}

// The map keeps the bare pointer, so a prototype must live as long as requests can be created from
// it.
void OzProjectDataRegistry::Register(OzProjectData* prototype) {
  if (prototype == nullptr) return;
  prototypes[static_cast<const char*>(prototype->GetName())] = prototype;
}

// The null check must come first, because the lookup builds a std::string from name.
OzProjectData* OzProjectDataRegistry::Create(const char* name) const {
  if (name == nullptr) return nullptr;
  const auto found = prototypes.find(name);
  return found == prototypes.end() ? nullptr : found->second->Clone();
}
