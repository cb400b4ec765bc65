#pragma once
// Small questions about a project asked by the application, the series
// accessors and the series selection: fitted models, lags, filters, model
// titles, term positions, special variables, runs of equal identifiers and
// classes. Stateless; whatever is loaded is released before returning.
// Model arguments are model numbers.
#include <memory>

#include "numeric/containers/NCIntegralVector.h"
#include "platform/classlib/CString.h"
#include "utilities/OvPointer.h"

class ColumnIDs;
class ColumnTerms;
class NCProject;
class PSData;
class VariableInfo;

namespace ProjectUtilities {

// ---- models (0 when there is none)
int GetFirstFittedModel(const NCProject& project);
int GetLastFittedModel(const NCProject& project);
int GetSecondLastFittedModel(const NCProject& project);
// The active model when it is unfitted, else the first unfitted one; the
// result is made active.
int GetFirstUnfittedModel(NCProject& project);
bool CheckIfProjectHasLags(const NCProject& project);
bool IsOSCProject(const NCProject& project);
// Whether the model's predictions of the prediction set hold observations
// outside its workset.
bool HasNonWSPredictions(const NCProject& project, int model);
// "project.model (type)" or, for a phase model of a phased project,
// "project.model"; ", description" unless it is "Untitled".
CString GetModelTitle(const NCProject& project, int model);

// ---- terms
// 1-based, -1 when no X term has that name (exact comparison).
int GetXTermIndex(const NCProject& project, int model, const char* name);
// Empty for an index outside the model's X terms.
CString GetXTermName(const NCProject& project, int model, int index);
std::unique_ptr<ColumnTerms> GetLaggedXColumnTermMothers(const NCProject& project, int model);
std::unique_ptr<ColumnTerms> GetLaggedYColumnTermMothers(const NCProject& project, int model);
OvPointer<PSData> GetModelTermData(const NCProject& project, int model);
// Element i: the mother variable of factor 1 of term i.
void FromColumnTermsToUintVector(const ColumnTerms& terms, NCIntegralVector<unsigned long, 0>& values);

// ---- variables
bool IsSpecialULVariable(const VariableInfo& info);
bool IsHierarchicalVariable(const VariableInfo& info);
// Columns of variables or single-factor terms.
bool HasNonSpecialVariables(const ColumnIDs& ids);
// Narrows [first, last] (last -1: Size()) past special columns at both ends.
void SkipSpecialVariables(const ColumnIDs& ids, int& first, int& last);

// ---- runs of equal identifier names
// The first position after current whose name differs from the one at
// current; -1 when the run reaches last (-1: Size()). Equal names must
// stand in contiguous runs.
int FindNextID(const ColumnIDs& ids, int current, int idNumber, int first, int last);
NCIntegralVector<int, -99> GetIDBeginnings(const ColumnIDs& ids, int idNumber, int first, int last);

// ---- classes
bool HasDefaultClasses(const NCProject& project, const NCIntegralVector<unsigned long, 0>& observationIDs);
bool HasVarClasses(const NCProject& project, const NCIntegralVector<unsigned long, 0>& variableIDs);
// The distinct non-zero classes of the model's observations, ascending;
// null when the model has no class list.
std::unique_ptr<NCIntegralVector<int, -99>> GetClasses(const NCProject& project, int model);
// Whether the prediction set has variables of type 0 or 1; their
// identifiers are appended to variableIDs when given.
bool GetPredsetNonLLVariables(const NCProject& project, NCIntegralVector<unsigned long, 0>* variableIDs);

}  // namespace ProjectUtilities
