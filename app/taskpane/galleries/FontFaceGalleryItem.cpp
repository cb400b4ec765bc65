/*
 * Paints one row of the font gallery: first the highlight, then the family name, and for a symbol
 * font a sample behind it. The name doubles as the face to create, so the caption must be the
 * exact family name.
 */
#include "app/taskpane/galleries/FontFaceGalleryItem.h"

#include "platform/toolkit/commandbars/XTPControlComboBox.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"

void CGalleryItemFontFace::Draw(CDC* dc, CXTPControlGallery*, CRect rect, BOOL enabled, BOOL selected, BOOL,
                                BOOL checked) {
  if (dc == nullptr) return;
  if (selected || checked) dc->FillSolidRect(&rect, selected ? RGB(255, 226, 148) : RGB(255, 240, 200));
  // A symbol font's letters are symbols: its name is written in the
  // gallery's own face, and a sample of its letters follows in the face.
  const bool symbol = CXTPControlFontComboBoxList::CFontDescHolder::Instance().IsSymbolFace(GetCaption());
  CFont face;
  // CreatePointFont takes tenths of a point, hence 15 * 10 = 150.
  face.CreatePointFont(kPointSize * 10, GetCaption(), dc);
  CFont plain;
  if (symbol) plain.CreatePointFont(kPointSize * 10, kPlainFace, dc);
  CFont* previous = dc->SelectObject(symbol ? &plain : &face);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(enabled ? RGB(0, 0, 0) : GetSysColor(COLOR_GRAYTEXT));
  CRect text = rect;
  text.left += kLeftInset;
  constexpr UINT kFormat = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS;
  dc->DrawText(GetCaption(), &text, kFormat);
  if (symbol) {
    // The name is measured while the plain font is still selected; after the switch to face the
    // width would be that of other glyphs.
    text.left += dc->GetTextExtent(GetCaption()).cx + 2 * kLeftInset;
    dc->SelectObject(&face);
    if (text.left < text.right) dc->DrawText(kSample, &text, kFormat);
  }
  // Both fonts are locals, so the context must let go of them before they are destroyed on return.
  dc->SelectObject(previous);
}
