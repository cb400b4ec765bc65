#pragma once
// The main window's model commands: fitting components, the Change Model
// dialog and the model title, deleting models, re-including observations,
// the objective templates, the scaling and transformation of the active
// model, and the enable rules of the model and phase selectors. The model
// work is the project object's; commands that change the model end with
// one report refresh.
#include "platform/window/CCmdTarget.h"

class CCmdUI;

class ModelCommands : public CCmdTarget {
public:
  enum : UINT {
    kAutofit = 32853,
    kAddComponent = 32852,
    kRemoveComponent = 32859,
    kChangeModel = 32795,
    kChangeTitle = 32794,
    kDeleteModels = 33086,
    kReincludeObservations = 32798,
    kExcludeAndRefit = 32796,
    kGroupDifferences = 32797,
    kOverviewTemplate = 32862,
    kRelationshipsTemplate = 32863,
    kGroupDifferencesTemplate = 32864,
    kScaleUnitVariance = 32941,
    kScalePercentOfMean = 32940,
    kScaleCenter = 32936,
    kScalePareto = 32939,
    kScaleNone = 32938,
    kScaleIndividual = 32937,
    kTransformNone = 33016,
    kTransformAutomatic = 33013,
    kTransformConditional = 33014,
    kTransformIndividual = 33015,
    kSelectModel = 32920,
    kSelectPhase = 129,
  };

  // The scaling kind of a scaling command, the transformation kind of a
  // transformation command; -1 for other ids.
  static int ScalingKindOf(UINT id);
  static int TransformKindOf(UINT id);

protected:
  DECLARE_MESSAGE_MAP()

private:
  void OnAutofit();
  void OnAddComponent();
  void OnRemoveComponent();
  void OnChangeModel();
  void OnChangeTitle();
  void OnDeleteModels();
  void OnReincludeObservations();
  void OnExcludeAndRefit();
  void OnGroupDifferences();
  void OnUpdateExcludeAndRefit(CCmdUI* ui);
  void OnUpdateGroupDifferences(CCmdUI* ui);
  void OnObjectiveTemplate(UINT id);
  void OnScaling(UINT id);
  void OnTransform(UINT id);
  void OnIndividualTransforms();
  void OnUpdateFitting(CCmdUI* ui);
  void OnUpdateRemoveComponent(CCmdUI* ui);
  void OnUpdateChangeModel(CCmdUI* ui);
  void OnUpdateDeleteModels(CCmdUI* ui);
  void OnUpdateReinclude(CCmdUI* ui);
  void OnUpdateObjectiveTemplate(CCmdUI* ui);
  void OnUpdateScaling(CCmdUI* ui);
  void OnUpdateTransform(CCmdUI* ui);
  void OnUpdateIndividual(CCmdUI* ui);
  void OnUpdateSelectPhase(CCmdUI* ui);
};
