#pragma once
// The dialog templates and texts of the 3D plot settings dialog's pages:
// the 3D label, view, background and contour level pages.

// Idempotent; every page of the 3D settings dialog calls it.
void OvRegisterPlot3DPageTemplates();

namespace Plot3DPageIds {
// 3D label page.
constexpr unsigned kLabel3DPage = 12172;
constexpr unsigned kUseTrueType = 12082;
constexpr unsigned kFont3D = 12095;
constexpr unsigned kFont3DSize = 12111;
constexpr unsigned kLabelTextColour = 12024;
constexpr unsigned kLabelBackColour = 12012;
// View 3D page: perspective, x, y and z rotation; x, y and z scale.
constexpr unsigned kView3DPage = 12174;
constexpr unsigned kPerspective = 12102;
constexpr unsigned kRotations[3] = {12103, 12105, 12107};
constexpr unsigned kScales[3] = {12104, 12106, 12108};
constexpr unsigned kAsPlotSettings = 12029;
constexpr unsigned kRecommended = 12028;
// Background page.
constexpr unsigned kPlot3DAreaPage = 12171;
constexpr unsigned kWindowBorder = 12047;
constexpr unsigned kWindowWidth = 12134;
constexpr unsigned kWindowColour = 12016;
constexpr unsigned kCubeColour = 12015;
// Contour level colours page.
constexpr unsigned kContourColorsPage = 12196;
constexpr unsigned kLevelCount = 12116;
constexpr unsigned kLevelMin = 12115;
constexpr unsigned kLevelMax = 12114;
constexpr unsigned kRampBegin = 12020;
constexpr unsigned kRampEnd = 12021;
constexpr unsigned kLevelList = 12677;
constexpr unsigned kLevelColour = 12678;
constexpr unsigned kRemoveLevel = 12697;
constexpr unsigned kAddLevel = 12698;
constexpr unsigned kNewLevel = 12699;
// Contour options page.
constexpr unsigned kContourOptionsPage = 12182;
constexpr unsigned kShowMesh = 12075;
constexpr unsigned kShowContourLines = 12149;
}  // namespace Plot3DPageIds
