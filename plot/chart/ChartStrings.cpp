// The language strings of the chart layer: the display texts of the chart
// model's enumerations and the plot layer's messages.
#include "platform/win/Resources.h"

namespace {

// Each row pairs a numeric id with its text. The ids are unique within the table but the texts are
// not: "None" stands under several ids, and 12265 and 12266 share one text, so look a string up by
// its id and do not search for an id by its text. The last row is a printf format that takes three
// doubles in this order: the value, the lower bound and the upper bound. Both bounds lie outside
// the range it describes.
const OvStringResource kChartStrings[] = {
    // BorderTypeEnum
    {12227, "3D In"}, {12228, "3D Out"}, {12229, "Bevel"}, {12230, "Etched In"}, {12231, "Etched Out"},
    {12232, "Frame In"}, {12233, "Frame Out"}, {12234, "None"}, {12235, "Plain"}, {12236, "Shadow"},
    // AnchorEnum::AnchorObject
    {12203, "Auto"}, {12204, "East"}, {12205, "Home"}, {12206, "None"}, {12207, "North"}, {12208, "Northeast"},
    {12209, "Northwest"}, {12210, "South"}, {12211, "Southeast"}, {12212, "Southwest"}, {12213, "West"},
    // FillPatternEnum
    {12262, "Fill 135 Degree Stripe"}, {12263, "Fill 45 Degree Stripe"}, {12264, "Fill Back Diagonal"},
    {12265, "Fill Cross Hatched"}, {12266, "Fill Cross Hatched"}, {12267, "Fill Diagonal Cross Hatched"},
    {12268, "Fill Diagonal Hatched"}, {12269, "Fill 25%"}, {12270, "Fill 50%"}, {12271, "Fill 75%"},
    {12272, "Fill Horizontal"}, {12273, "Fill Vertical Stripe"}, {12274, "Fill Forward Diagonal"},
    {12275, "Fill Horizontal Stripe"}, {12276, "None"}, {12277, "Solid"}, {12278, "Fill Vertical"},
    // Font3DTypeEnum
    {12279, "Cyrillic"}, {12280, "GothicEnglish"}, {12281, "GothicGerman"}, {12282, "GothicItalian"},
    {12283, "Greek"}, {12284, "GreekSimpex"}, {12285, "GreekSmall"}, {12286, "Italic"}, {12287, "ItalicSmall"},
    {12288, "ItalicTriplex"}, {12289, "Roman"}, {12290, "RomanDuplex"}, {12291, "RomanSimplex"},
    {12292, "RomanSmall"}, {12293, "RomanTriplex"}, {12294, "Script"}, {12295, "ScriptSimplex"},
    // LineStyleEnum::LineStyle
    {12326, "Dash Dot"}, {12327, "Dotted"}, {12328, "Long Dash"}, {12329, "Long Short Dash"},
    {12330, "Short Dash"}, {12331, "Solid"},
    // RotationEnum::TextRotation
    {12447, "90"}, {12448, "270"}, {12449, "None"},
    // ShapeEnum::ShapeStyle
    {12453, "Box"}, {12454, "Circle"}, {12455, "Cross"}, {12456, "Diagonal Cross"}, {12457, "Diamond"},
    {12458, "Dot"}, {12459, "Horizontal Line"}, {12460, "Inverted Triangle"}, {12461, "None"},
    {12462, "Open Diamond"}, {12463, "Open Inverted Triangle"}, {12464, "Open Triangle"}, {12465, "Square"},
    {12466, "Star"}, {12467, "Triangle"}, {12468, "Vertical Line"},
    // TextAdjustEnum
    {12469, "Center"}, {12470, "Left"}, {12471, "Right"},
    // Messages
    {12364, "The value %g is outside its valid range %g < value < %g"},
};
// Constructed during static initialisation, which is its whole effect; nothing here refers to it
// by name. It has to stay below the table, since it takes the array and works out the row count
// from the array's size. Rows can therefore be added without touching this line.
const OvStringResourceRegistrar kRegisterChartStrings(kChartStrings, sizeof kChartStrings / sizeof kChartStrings[0]);

}  // namespace
