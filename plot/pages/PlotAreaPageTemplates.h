#pragma once
// The dialog templates and texts of the plot area dialog and its pages,
// entered into the window layer's tables next to those of the other plot
// dialogs.

// Idempotent; every page of the plot area dialog calls it.
void OvRegisterPlotAreaPageTemplates();

namespace PlotAreaPageIds {
constexpr unsigned kSymbolStylePage = 12194;
constexpr unsigned kColumnStylePage = 12730;
constexpr unsigned kPlotAreaPage = 12192;
constexpr unsigned kLocationPage = 12729;
constexpr unsigned kMarginPage = 12198;
constexpr unsigned kLegendPage = 12189;
constexpr unsigned kAlarmZonesPage = 12175;
constexpr unsigned kEllipsePage = 12197;
constexpr unsigned kBubblePage = 12731;
constexpr unsigned kBarStylePage = 12180;
constexpr unsigned kBoxWhiskerPage = 12181;
constexpr unsigned kShowOutlines = 12766;
constexpr unsigned kOutlineColour = 12012;
constexpr unsigned kColumnWidth = 12123;
constexpr unsigned kOverlap = 12133;
constexpr unsigned kBoxColour = 12018;
constexpr unsigned kBubbleType = 12761;
constexpr unsigned kBubbleMin = 12759;
constexpr unsigned kBubbleMax = 12760;
// Ellipse fields x, y, width, height.
constexpr unsigned kEllipseFields[4] = {12755, 12756, 12757, 12758};
// Alarm zone controls (the pattern list shares kFillPattern).
constexpr unsigned kZoneFillColour = 12025;
constexpr unsigned kZoneLineColour = 12027;
constexpr unsigned kZoneLeft = 12130;
constexpr unsigned kZoneTop = 12139;
constexpr unsigned kZoneWidth = 12140;
constexpr unsigned kZoneHeight = 12125;
// Legend controls; positions in the order of their anchor values 1 .. 8:
// top, bottom, right, left, top left, top right, bottom left, bottom right.
constexpr unsigned kShowLegend = 12086;
constexpr unsigned kLegendPositions[8] = {12068, 12063, 12067, 12066, 12069, 12070, 12064, 12065};
constexpr unsigned kLegendForeground = 12032;
constexpr unsigned kLegendBackground = 12019;
constexpr unsigned kLegendBorder = 12045;
constexpr unsigned kLegendWidth = 12121;
// Background controls.
constexpr unsigned kWindowBorder = 12047;
constexpr unsigned kWindowWidth = 12134;
constexpr unsigned kWindowColour = 12016;
constexpr unsigned kChartBorder = 12046;
constexpr unsigned kChartWidth = 12122;
constexpr unsigned kChartColour = 12013;
constexpr unsigned kPlotAreaColour = 12014;
constexpr unsigned kBoxed = 12062;
// Location fields left, top, width, height and their boxes.
constexpr unsigned kLocationFields[4] = {12679, 12680, 12681, 12682};
constexpr unsigned kLocationBoxes[4] = {12683, 12684, 12685, 12686};
// Margin fields left, right, top, bottom and their boxes.
constexpr unsigned kMarginFields[4] = {12687, 12689, 12691, 12693};
constexpr unsigned kMarginBoxes[4] = {12688, 12690, 12692, 12694};
// Symbol controls.
constexpr unsigned kShowSymbols = 12078;
constexpr unsigned kShape = 12072;
constexpr unsigned kSize = 12135;
constexpr unsigned kSizeLabel = 12763;
constexpr unsigned kSymbolColour = 12031;
constexpr unsigned kSymbolSeparator = 12731;
// Column controls.
constexpr unsigned kFillPattern = 12061;
constexpr unsigned kFillColour = 12011;
// Chart label controls.
constexpr unsigned kLabelPage = 12188;
constexpr unsigned kLabelShow = 12086;
constexpr unsigned kLabelText = 12113;
constexpr unsigned kLabelAnchor = 12089;
constexpr unsigned kLabelAdjust = 12092;
constexpr unsigned kLabelRotation = 12093;
constexpr unsigned kLabelOffset = 12129;
constexpr unsigned kLabelConnected = 12700;
constexpr unsigned kLabelTextColour = 12033;
constexpr unsigned kLabelBackColour = 12017;
constexpr unsigned kLabelBorder = 12047;
constexpr unsigned kLabelWidth = 12134;
constexpr unsigned kLabelDelete = 12022;
// Data label controls.
constexpr unsigned kDataLabelsPage = 12183;
constexpr unsigned kDataLabelShow = 12086;
constexpr unsigned kDataLabelAnchor = 12089;
constexpr unsigned kDataLabelAdjust = 12092;
constexpr unsigned kDataLabelRotation = 12093;
constexpr unsigned kDataLabelOffset = 12129;
constexpr unsigned kDataLabelSymbolColour = 12085;
constexpr unsigned kDataLabelColour = 12729;
// Error bar controls.
constexpr unsigned kErrorBarPage = 12184;
constexpr unsigned kErrorBarSize = 12135;
constexpr unsigned kErrorBarColour = 12023;
}  // namespace PlotAreaPageIds
