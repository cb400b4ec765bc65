// The texts the plot windows show: picture formats and sizes, the settings
// messages and the save and print captions. Registered when the library
// loads, so a program that draws plots never shows an empty message.
#include "platform/win/Resources.h"

namespace {

const OvStringResource kPlotWindowStrings[] = {
    {12420, "Bitmap"},
    {12421, "Enhanced Metafile"},
    {12422, "Windows Metafile"},
    {12256, "Custom"},
    {12260, "Custom"},
    {12261, "Original size"},
    {12426, "Failed to fetch plot settings.\n"},
    {12427, "The plot settings could not be saved. You may not have permissions to write the plot settings."},
    {12437, "The plot is no longer valid and will be closed."},
    {12441, "Save Format"},
    {12442, "Print Format"},
    {12223, "Enhanced Metafile (*.emf)|*.emf|Bitmap (*.bmp)|*.bmp|Jpeg (*.jpg)|*.jpg|PNG (*.png)|*.png|SVG (*.svg)|*.svg|"},
    {12224, "Plot"},
    {12225, "Save %s As"},
    // What the number fields of the settings pages say about their text.
    {12480, "Value is not a number. Please enter a number."},
    {12483, "Value is too large or too small. Please enter a number."},
    {12484, "Value is not a number. Please enter a number."},
    {12485, "Value is too large or too small. Please enter a number."},
};
const OvStringResourceRegistrar kRegisterPlotWindowStrings(kPlotWindowStrings,
                                                           sizeof kPlotWindowStrings / sizeof kPlotWindowStrings[0]);

}  // namespace
