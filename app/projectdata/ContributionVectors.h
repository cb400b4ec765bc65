#pragma once
// Each X variable's contribution to the difference in scores between two
// groups of observations, weighted by loadings, weights, coefficients or
// VIP ("ContScores").
#include "app/projectdata/OzProjectData.h"

OZ_DECLARE_PROJECT_VECTOR(ProjectContScoresVector);
