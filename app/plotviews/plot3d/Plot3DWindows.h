#pragma once
// The roads to a 3D plot window: a series becomes a window in the main
// frame's plots workspace (the opener the series road and the window
// commands call), and a stored "Plot3D" description becomes a picture
// without a screen or main window (the report's 3D placeholders).
#include "platform/classlib/CString.h"

class CFrameWnd;
class ConfigurationSection;
class OzDataSeries;

// A 3D plot window over series (ownership passes) titled title; null when
// no window opened (no main window, or the series yields no data: then the
// reason is shown).
CFrameWnd* Open3DPlotFrame(OzDataSeries* series, const char* title);

// Draws the stored "Plot3D" description (section on the "Plot3D" element)
// into a PNG file of width x height pixels, off screen. False, with the
// reason in error, when the description cannot be read, yields no data or
// the picture cannot be made. notWritten, when given, tells whether the
// plot was read but its picture could not be made or written (no drawing
// off screen, a full disk): the reason names the picture and says why.
bool SaveStoredPlot3DPicture(ConfigurationSection& section, const char* path, int width, int height,
                             CString* error = nullptr, bool* notWritten = nullptr);
