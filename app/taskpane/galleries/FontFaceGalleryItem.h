#pragma once
// An item of the ribbon's font gallery: the family's name written in that
// family, so that the user sees each face before choosing it.
#include "platform/toolkit/commandbars/XTPControlGallery.h"

class CGalleryItemFontFace : public CXTPControlGalleryItem {
public:
  // The height of the sample, in points.
  static constexpr int kPointSize = 15;
  // The sample's distance from the item's left edge, in pixels.
  static constexpr int kLeftInset = 4;
  // The face a symbol font's name is written in, and the letters shown in
  // the symbol font after it.
  static constexpr const char* kPlainFace = "Liberation Sans";
  static constexpr const char* kSample = "AaBbCc";

  explicit CGalleryItemFontFace(LPCTSTR faceName) { SetCaption(faceName); }
  // The highlight of a selected or checked item, then the name in its own
  // face at 15 points, 4 pixels from the left, on one line, vertically
  // centred, cut with an ellipsis where it is too long; a symbol font's
  // name in the plain face, followed by the sample in the symbol font.
  void Draw(CDC* dc, CXTPControlGallery* gallery, CRect rect, BOOL enabled, BOOL selected, BOOL pressed,
            BOOL checked) override;
};
