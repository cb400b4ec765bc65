#pragma once
// Spectrally filtered projects: the filter chain a project was pre-processed
// with, and the names of the project files that the filters make beside
// their raw-data project ("name_SNV.otp", ...).
#include "platform/classlib/CString.h"

class NCProject;
class OzmiraProject;
struct FilterSettings;

// The path of the project filtered with kind (SpectralFilterType) beside
// path: any filter suffix of the file title is replaced by that of kind;
// kFilterNone (or an unknown kind) names the unfiltered raw-data project.
CString GetFilteredProjectPath(int kind, const char* path);
// The filter chain of the project's spectral model; an empty list without
// one. Throws Exception for a filter the program does not know.
void ReadProjectFilterSettings(const NCProject* project, FilterSettings& settings);

// The spectral filtering of a project: 7 none, 6 a chain of more than one
// filter, else the single filter's kind (0 SNV ... 5 EWMA).
int GetSpectralFilterKind(const OzmiraProject* project);
