#include "app/taskpane/galleries/FontFaceGalleryItem.h"

#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"

void CGalleryItemFontFace::Draw(CDC* dc, CXTPControlGallery*, CRect rect, BOOL enabled, BOOL selected, BOOL,
                                BOOL checked) {
  if (dc == nullptr) return;
  if (selected || checked) dc->FillSolidRect(&rect, selected ? RGB(255, 226, 148) : RGB(255, 240, 200));
  CFont face;
  face.CreatePointFont(kPointSize * 10, GetCaption(), dc);
  CFont* previous = dc->SelectObject(&face);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(enabled ? RGB(0, 0, 0) : GetSysColor(COLOR_GRAYTEXT));
  CRect text = rect;
  text.left += kLeftInset;
  dc->DrawText(GetCaption(), &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
  dc->SelectObject(previous);
}
