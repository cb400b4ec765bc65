#pragma once
// Completing and listing class-model groups: the class models a mother
// workset still lacks are made from it, one per class, and the mother is
// brought in line when the missing-value check changed the new models.
#include <memory>
#include <vector>

#include "utilities/OvPointer.h"
#include "workset/spec/ModelTypeE.h"

class ModelInfo;
class NCProject;
class WorksetSpec;

namespace ProjectUtilities {

// Makes a class model for every class of the mother's record that has none
// in the group yet (class 0 gets none) and makes the first new model
// active. Type 255 gives PCA-Class without Y terms, else PLS-Class. With
// updateMother (for a workset marked as mother) the mother keeps only the
// terms and observations its class models use, and is stored again, when
// the check of the new models changed them. A class that cannot be piped
// or stored is left out.
void CreateRemainingGroupModels(WorksetSpec* mother, const ModelInfo* motherInfo, NCProject& project,
                                ModelTypeE::CombinedType type, bool updateMother);

// The models whose workset carries the identifier, in model order; false
// when there are none.
bool GetModelGroupNumbers(const NCProject& project, unsigned long worksetID, std::vector<int>& numbers);

// An unfitted model to refit model in place of it: for a model of no class
// group the first unfitted model of the same class (or of no class); for a
// class model the first model of a later group without fitted models whose
// classes cover those of the model's group. -1 when there is none.
int GetUnfittedTargetModelNumber(NCProject& project, int model, bool& isClass);

// The workset model is to be refitted from: its own (the group's mother for
// a class model) with useOwnWorkset, else that of an unfitted target, made
// by copying the group or the workset when there is none. infoOut (may be
// null) receives the record belonging to the workset. Empty on failure.
OvPointer<const WorksetSpec, MemberFuncDeleter<const WorksetSpec>> GetTargetSpec(
    NCProject& project, int model, bool useOwnWorkset, bool& isClass, std::unique_ptr<ModelInfo>* infoOut);

// The default workset of dataset 1 saved as the project's new model;
// nothing without dataset 1.
void CreateDefaultWorkset(NCProject& project);

}  // namespace ProjectUtilities
