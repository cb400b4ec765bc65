#pragma once
// A request for one named result vector of the open project ("t", "p",
// "DModX" ...): the parameters that pick out which values are meant, checked
// against the active model and turned into a series table on demand.
// Requests hold parameters only, never values; every call looks up the
// document's project and model afresh. Requests are made by the registry
// (OzProjectDataRegistry::Create) and belong to whoever asked for them.
// User-interface thread only. Failures are thrown as Exception.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/CString.h"

class ConfigurationSection;
class NCPredictions;
class NCProject;
class ProjectData;
class ProjectionModel;
class OzmiraProject;
template <class T> class NCDataMatrix;

// What the values of a vector run along (also the automation interface's).
enum VectorType {
  VECT_X_VAR = 0,
  VECT_Y_VAR = 1,
  VECT_X_AND_Y = 2,
  VECT_VAR_DS = 3,
  VECT_X_OBS = 4,
  VECT_OBS_DS = 5,
  VECT_NOT_SET = 6
};

// The automation interface's setting numbers; bit n of miRequiredSettings.
enum RequiredSetting {
  RS_COMPONENT1 = 0,
  RS_COMPONENT2 = 1,
  RS_INDEX = 2,
  RS_PREDICTION_SET = 3,
  RS_FROM_INDEXES = 4,
  RS_TO_INDEXES = 5
};

class OzProjectData {
public:
  // Bits of miRequiredSettings.
  enum : std::uint32_t {
    UsesComponent1 = 0x001,
    UsesComponent2 = 0x002,
    UsesIndex1 = 0x004,
    UsesPredictionSet = 0x008,
    UsesIndexes1 = 0x010,
    UsesIndexes2 = 0x020,
    UsesType = 0x040,
    UsesCVRounds = 0x080,
    UsesConnectedProject = 0x100,
    UsesComponents = 0x200,
    UsesAligned = 0x400,
    UsesPhaseNumber = 0x800
  };

  OzProjectData();
  OzProjectData(const OzProjectData& other);
  OzProjectData& operator=(const OzProjectData&) = delete;
  virtual ~OzProjectData();

  virtual CString GetName() const = 0;
  virtual OzProjectData* Clone() const = 0;
  virtual std::unique_ptr<ProjectData> GetData() = 0;
  virtual bool IsAvailable(int kind) const;
  virtual bool NeedsSingleIndex() const { return false; }

  // The request parameters of another request, of any class; the class
  // settings of this one stay.
  void CopySettings(const OzProjectData& from);

  void WriteXML(ConfigurationSection& section) const;
  // False when a key the class needs is missing (the field keeps its value).
  bool ReadXML(const ConfigurationSection& section);

  int ResolveComponent(int component) const;
  int ResolveCVRound(int round) const;
  void Validate(int minComponents) const;

  // Helpers of the vector classes.
  bool GetProject(NCProject*& project, int& activeModel) const;
  // One use of the predictions passes to the caller.
  NCPredictions* GetPredictions(int predictionSet) const;
  bool GetOrthogonalComponent(const ProjectionModel* model, int component, int& orthogonal) const;
  int ClampComponent(const ProjectionModel* model, int component) const;
  void GetBatchIndexes(std::vector<int>& out) const;
  std::list<int> BuildComponentList(const std::vector<int>& components) const;
  std::list<int> BuildObservationList(const std::vector<int>& observations, bool datasetObservations) const;
  std::vector<NCDataMatrix<float>> SplitByClass(const NCDataMatrix<float>& values) const;
  // The project object whose NCProject GetProject finds; null without one.
  OzmiraProject* GetProjectObject() const;

  // Parameters.
  int miComponent1 = 0;
  int miComponent2 = 0;
  int miCVRounds = 0;
  int miIndex1 = 0;
  int miPredictionSet = 0;
  bool mbConnectedProject = false;
  CString mType;
  std::vector<int> mIndexes1;
  std::vector<int> mIndexes2;
  std::vector<int> mComponents;
  bool mbAligned = false;
  int miPhaseNumber = 0;
  bool mbFromBatchPlot = false;
  bool mbPredictCurrentPhase = true;

  // Class settings, set once by each prototype.
  int miKind = 0;
  VectorType meVectorType = VECT_NOT_SET;
  int miIndexType = 5;
  std::uint32_t miRequiredSettings = 0;
  bool mbRequiresY = false;
  bool mbRequiresTwoClasses = false;

protected:
  // The model whose component and round counts apply: miPhaseNumber when
  // above 0, else the active one. Throws text when no project is found.
  void ModelCounts(const char* text, int& predictive, int& total, int& rounds) const;
};

// The prototypes by short name, ordered by case-sensitive comparison.
class OzProjectDataRegistry {
public:
  static OzProjectDataRegistry& Instance();
  // Not owned; a second prototype of the same name replaces the first.
  void Register(OzProjectData* prototype);
  // A copy of the prototype; null for an unknown name. The caller owns it.
  OzProjectData* Create(const char* name) const;
  const std::map<std::string, OzProjectData*>& GetPrototypes() const { return prototypes; }

private:
  OzProjectDataRegistry() = default;
  std::map<std::string, OzProjectData*> prototypes;
};

// Declares a vector class: its prototype registers itself at start-up.
#define OZ_DECLARE_PROJECT_VECTOR(ClassName)                     \
  class ClassName : public OzProjectData {                       \
  public:                                                        \
    ClassName() = default;                                       \
    ClassName(const ClassName& other) = default;                 \
    CString GetName() const override;                            \
    OzProjectData* Clone() const override { return new ClassName(*this); } \
    std::unique_ptr<ProjectData> GetData() override;             \
    bool NeedsSingleIndex() const override;                      \
  }
