#pragma once
// How well the model fits: per component ("R2X", "R2XCum", "R2Y", "R2YCum",
// "R2XCumOrR2YCum", "Q2Cum", "SSY") and per variable up to a component
// ("VIP", "VIPCI", "R2VXCum", "Q2VXCum", "R2VYCum", "Q2VYCum").
#include "app/projectdata/OzProjectData.h"

OZ_DECLARE_PROJECT_VECTOR(ProjectR2XVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectR2XCumVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectR2YVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectR2YCumVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectR2XCumOrR2YCumVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectQ2CumVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectSSYVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectVIPVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectVIPCIVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectR2VXCumVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectQ2VXCumVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectR2VYCumVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectQ2VYCumVector);
