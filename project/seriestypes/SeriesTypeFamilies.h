#pragma once
// Inside the series-type registry only: one registration function per
// catalogue family, each defined in its family's source file, and called in
// this order by RegisterSeriesTypes (ProjectVectorRegistration.cpp). A family
// builds its prototypes as function-local statics of its function, so each
// exists once and registers itself through ProjectVector::Init (or
// RegisterPrototype) the first time the registry is asked for.
//
// The concrete classes stay in an unnamed namespace of their family file:
// the program has unrelated classes of the same names in its own library.
class ProjectVector;

void RegisterContributionSeriesTypes();
void RegisterScoreSeriesTypes();
void RegisterDistanceSeriesTypes();
void RegisterLoadingSeriesTypes();
void RegisterO2PLSLoadingSeriesTypes();
void RegisterModelStatisticsSeriesTypes();
void RegisterYPredictionSeriesTypes();
void RegisterPLSTreeCutSeriesTypes();
void RegisterXPredictionSeriesTypes();
void RegisterCoefficientSeriesTypes();
void RegisterDataValueSeriesTypes();
void RegisterBatchRestrictedSeriesTypes();
void RegisterAlignedSeriesTypes();
void RegisterBatchControlSeriesTypes();
void RegisterBatchImportanceSeriesTypes();

// Builds every family's prototypes, in the order above; run once, by the
// first ProjectVectorHandler::Instance().
void RegisterSeriesTypes();

// The numbering prototype "Num" of vector type 1 to 6 (never registered).
const ProjectVector* NumberingPrototype(int vectorType);

// The batch-control family notes its five average and standard-deviation
// prototypes here, for IsAvgStdDevVector.
void NoteAvgStdDevPrototype(const ProjectVector* prototype);
