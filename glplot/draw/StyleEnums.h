#pragma once
// Style enumerations that the drawing interface takes (defined with their
// names beside the other styles).
#include "glplot/styles/StyleEnums.h"
