#pragma once
// Top-down trees of models: the observations of a fitted model are sorted
// along its first score and cut where the spread of score and Y falls most
// without making the two groups too unequal; each side becomes a new model
// of the project (a child of the model), is fitted and is cut again, level
// by level, down to the depth the settings allow. The tree lives only in
// the models' records: a child names its parent and the levels still
// allowed below it, a split model the score value of its cut and the range
// of Y. Column j of the score and Y matrices of a cut belongs to the j-th
// observation in score order.
#include <map>
#include <vector>

#include "model/info/PLSTreeProperties.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCIntegralVector.h"

class ModelInfo;
class NCProgress;
class NCProject;
class ProjectionModel;
class WorksetSpec;
namespace DendroGram {
class DendroGramNode;
}

class PLSTrees {
public:
  // How the windowed search covers x = N - 2m + 1 candidate positions:
  // window g, passes p, pass offset unit u, step v within a window.
  struct SearchPlan {
    int g = 0;
    int p = 0;
    int u = 0;
    int v = 0;
  };

  // The defaults apply when properties is null.
  PLSTrees(NCProject* project, const PLSTreeProperties* properties);

  const PLSTreeProperties& GetProperties() const { return properties; }

  // The cut weight at every observation position (-99 outside the allowed
  // range and where it cannot be computed).
  NCDataVector<float> GetAllCutWeights(const NCDataMatrix<float>& y, const NCDataMatrix<float>& t,
                                       int varianceKind) const;
  // The position of the first observation of the right group. Throws
  // Exception "The model contains too few observations." or "There was no
  // significant minimum where the model could be split.".
  int FindOptimalCutByPolynom(const NCDataMatrix<float>& y, const NCDataMatrix<float>& t) const;
  // The windowed search for x candidate positions (x of 36 or more).
  static SearchPlan PlanWindowedSearch(int x);

  // Splits the fitted model root and its children level by level, down to
  // the settings' depth; the settings are stored in root's record and the
  // root becomes the active model. A cut that fails makes that model a leaf;
  // the first failure of a call that has created nothing yet is passed on
  // (Exception) unless continueOnError. True when a model was created.
  bool CreateTreeFromModel(int root, bool continueOnError);
  // Brings the tree below root to the settings' depth: levels below the new
  // depth are deleted, leaves that may now be split are grown. True when a
  // model was created.
  bool UpdateDept(int root);
  // The tree below root as a dendrogram, owned by the caller (release it
  // with Destroy()): a leaf per model without children holding the
  // positions of its observations in root, a join per split model at the
  // height of its share of root's observations. Null when root is unknown.
  DendroGram::DendroGramNode* GetDendroGram(int root);

private:
  // Children of model that may be split further; empty when the model has
  // no Y part or was not split. Exception when no cut was found.
  std::vector<int> CreatePLSTree(int model, NCProgress* progress, int depth);
  // Both children from the observations in score order (permutation: model
  // positions in score order) before and from cut; empty when the left one
  // could not be made, the left one alone after a break.
  std::vector<int> CreateNewWorksets(const NCIntegralVector<int, -99>& permutation, int cut, ProjectionModel& model,
                                     NCProgress* progress, int depth);
  // A fitted child from the parent's observations at the positions: its
  // number when it may be split further, minus its number when it is a
  // leaf, 0 when it is no component-wise model or was not made (ok false).
  int CreateWorkset(std::vector<int> positions, ProjectionModel& parent, const ModelInfo& parentRecord,
                    const WorksetSpec& parentSpec, NCProgress* progress, int depth, bool& ok);
  DendroGram::DendroGramNode* CreateDendrogram(int model, const std::map<int, std::vector<int>>& children,
                                               std::vector<int>& path);
  // Positions in the root model of the model's observations, ascending.
  std::vector<int> RootPositionsOf(int model) const;

  float GetMean(const NCDataMatrix<float>& m, int c1, int c2) const;
  float GetVariance(const NCDataMatrix<float>& m, int c1, int c2, int varianceKind) const;
  float CalculateCutVeight(const NCDataMatrix<float>& y, const NCDataMatrix<float>& t, int a, float vy,
                           float vt) const;
  // Weights at first, first + step, ... (count of them).
  NCDataVector<float> WindowWeights(const NCDataMatrix<float>& y, const NCDataMatrix<float>& t, int first,
                                    int step, int count, float vy, float vt) const;
  int TestCut(const NCDataMatrix<float>& y, int cut, float vy) const;

  NCProject* project;
  PLSTreeProperties properties;
  int varianceKind = 2;
  int rootObservations = 0;
  // The model CreateWorkset stored last (0: none), also when it reports 0.
  int lastCreated = 0;
  std::map<unsigned long, int> rootPositions;
};
