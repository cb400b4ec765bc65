#pragma once
// Labels (statics showing their text) sized to their texts in the font they
// are drawn in: dialog layouts measured in dialog units were drawn for
// another font, and a label cut to its box hides its last words.
#include "platform/window/WinDefs.h"

class CStatic;
class CWnd;

// Whether the static shows its window text (not an owner-drawn one).
bool LabelShowsText(const CStatic& label);

// The size the label's text takes as the label draws it, broken to width:
// the widest line (wider than width when a word is) and the lines' height.
CSize LabelTextExtent(const CStatic& label, int width);

// Each label among parent's children whose text does not fit its box
// grows to its text: along its line up to the next control, the parent's
// edge or the frame that holds it; if that is not enough, downwards (or
// upwards) to as many lines as the text breaks into, where there is room
// between the controls above and below.
void FitLabelsToTheirTexts(CWnd& parent);
