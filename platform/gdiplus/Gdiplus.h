#pragma once
// GDI+ over Cairo: the whole interface the program uses.
#include "platform/gdiplus/GdiplusBrush.h"
#include "platform/gdiplus/GdiplusFont.h"
#include "platform/gdiplus/GdiplusGraphics.h"
#include "platform/gdiplus/GdiplusImage.h"
#include "platform/gdiplus/GdiplusTypes.h"
