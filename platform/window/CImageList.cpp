/*
 * Keeps equally sized images side by side in one 32-bit strip, with a second strip of the same
 * layout as their mask, and draws, copies or extracts them by index. Create fixes the image size,
 * Add widens both strips through Grow and fills slots through CopyInto, and Draw and
 * GetImagePixels put colour and mask together again. The rest runs the drag image from one state
 * shared by the whole process: BeginDrag fills it, DragEnter makes it show, and later changes
 * reach the installed view through ShowDrag.
 */
#include "platform/window/CImageList.h"

#include "platform/window/ImageResources.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

#include "platform/window/CDC.h"
#include "platform/window/CWnd.h"
#include "platform/window/GdiObjects.h"

namespace {
// The one drag of the process.
CImageList::DragState& Drag() {
  static CImageList::DragState state;
  return state;
}
}  // namespace

namespace {

// Steps by cairo's stride, which counts bytes and may exceed width times 4, before the cast to
// pixels. Callers flush the surface before they touch the memory and mark it dirty after writing.
std::uint32_t* ImageRow(CBitmap* bitmap, int y) {
  cairo_surface_t* s = bitmap->GetSurface();
  return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s) +
                                          static_cast<std::size_t>(y) * cairo_image_surface_get_stride(s));
}

// The pixel has red in its high colour byte, a COLORREF in its lowest: 0xFF8000 becomes RGB(255,
// 128, 0), which is 0x0080FF.
COLORREF PixelAsColour(std::uint32_t v) { return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF); }

}  // namespace

CImageList::CImageList() = default;

CImageList::~CImageList() { DeleteImageList(); }

// The flags and the growth step are not used. A list made with initial 0 still gets room for one
// image, since a non-null strip is what marks it as created. A second Create fails until
// DeleteImageList.
BOOL CImageList::Create(int cx, int cy, UINT, int initial, int) {
  if (cx <= 0 || cy <= 0 || cx > 4096 || cy > 4096 || m_strip != nullptr) return FALSE;
  m_cx = cx;
  m_cy = cy;
  m_count = 0;
  m_capacity = 0;
  return Grow(std::max(initial, 1)) ? TRUE : FALSE;
}

BOOL CImageList::DeleteImageList() {
  // The drag state holds a bare pointer to its list, so the drag has to end before the bitmaps go.
  if (Drag().list == this) EndDrag();
  if (m_strip == nullptr) return FALSE;
  delete m_strip;
  delete m_mask;
  m_strip = m_mask = nullptr;
  m_count = m_capacity = 0;
  return TRUE;
}

// Makes two wider strips for count images and copies the old ones over. The old strips are given
// up only once both new ones exist, so a failure leaves the list as it was.
bool CImageList::Grow(int count) {
  if (count <= m_capacity) return true;
  auto* strip = new CBitmap;
  auto* mask = new CBitmap;
  if (!strip->CreateBitmap(m_cx * count, m_cy, 1, 32, nullptr) || !mask->CreateBitmap(m_cx * count, m_cy, 1, 32, nullptr)) {
    delete strip;
    delete mask;
    return false;
  }
  if (m_strip != nullptr) {
    cairo_surface_flush(m_strip->GetSurface());
    cairo_surface_flush(m_mask->GetSurface());
    for (int y = 0; y < m_cy; ++y) {
      std::memcpy(ImageRow(strip, y), ImageRow(m_strip, y), static_cast<std::size_t>(m_cx) * m_capacity * 4);
      std::memcpy(ImageRow(mask, y), ImageRow(m_mask, y), static_cast<std::size_t>(m_cx) * m_capacity * 4);
    }
    // The rows were written behind cairo's back; without this it could go on using stale contents.
    cairo_surface_mark_dirty(strip->GetSurface());
    cairo_surface_mark_dirty(mask->GetSurface());
    delete m_strip;
    delete m_mask;
  }
  m_strip = strip;
  m_mask = mask;
  m_capacity = count;
  return true;
}

// Overwrites one slot with the pixels that start at sourceX. Parts of the slot that the bitmap
// does not cover become black and masked out. The caller makes sure that the strips exist and
// index is below the capacity.
bool CImageList::CopyInto(int index, CBitmap* bitmap, int sourceX, COLORREF maskColour) {
  const CSize size = bitmap->GetBitmapDimension();
  cairo_surface_flush(bitmap->GetSurface());
  cairo_surface_flush(m_strip->GetSurface());
  cairo_surface_flush(m_mask->GetSurface());
  for (int y = 0; y < m_cy; ++y) {
    std::uint32_t* to = ImageRow(m_strip, y) + static_cast<std::size_t>(index) * m_cx;
    std::uint32_t* maskRow = ImageRow(m_mask, y) + static_cast<std::size_t>(index) * m_cx;
    for (int x = 0; x < m_cx; ++x) {
      const bool inside = y < size.cy && sourceX + x < size.cx;
      const std::uint32_t v = inside ? (ImageRow(bitmap, y)[sourceX + x] & 0xFFFFFF) : 0;
      to[x] = v;
      // The mask keeps 1 where the image shows.
      maskRow[x] = (inside && (maskColour == CLR_NONE || PixelAsColour(v) != maskColour)) ? 0xFFFFFF : 0;
    }
  }
  cairo_surface_mark_dirty(m_strip->GetSurface());
  cairo_surface_mark_dirty(m_mask->GetSurface());
  return true;
}

int CImageList::Add(CBitmap* bitmap, COLORREF maskColour) {
  if (m_strip == nullptr || bitmap == nullptr || bitmap->GetSurface() == nullptr) return -1;
  // A remainder narrower than an image is dropped: a bitmap 50 wide gives 3 images of 16. A bitmap
  // narrower than one image still counts as one, padded with masked pixels.
  const int images = std::max(1, static_cast<int>(bitmap->GetBitmapDimension().cx) / m_cx);
  // Room is doubled only when the images do not fit: doubling at every Add
  // made the strip too wide to create after a few dozen images.
  if (m_count + images > m_capacity && !Grow(std::max(m_count + images, m_capacity * 2))) return -1;
  const int first = m_count;
  for (int i = 0; i < images; ++i) CopyInto(m_count++, bitmap, i * m_cx, maskColour);
  return first;
}

// The second bitmap is not read; with CLR_NONE every pixel the first one covers shows.
int CImageList::Add(CBitmap* bitmap, CBitmap*) { return Add(bitmap, CLR_NONE); }

BOOL CImageList::Replace(int index, CBitmap* bitmap, CBitmap*) {
  if (m_strip == nullptr || bitmap == nullptr || index < 0 || index >= m_count) return FALSE;
  return CopyInto(index, bitmap, 0, CLR_NONE) ? TRUE : FALSE;
}

// Index -1 empties the list but keeps the strips and their capacity for later Adds. Otherwise the
// images behind the removed one move down, so their indexes drop by one.
BOOL CImageList::Remove(int index) {
  if (m_strip == nullptr) return FALSE;
  if (index == -1) {
    m_count = 0;
    return TRUE;
  }
  if (index < 0 || index >= m_count) return FALSE;
  cairo_surface_flush(m_strip->GetSurface());
  cairo_surface_flush(m_mask->GetSurface());
  for (int y = 0; y < m_cy; ++y)
    for (CBitmap* b : {m_strip, m_mask}) {
      std::uint32_t* row = ImageRow(b, y);
      // The two ranges overlap, hence memmove. Removing image 1 of 4 moves images 2 and 3 one slot
      // to the left.
      std::memmove(row + static_cast<std::size_t>(index) * m_cx, row + static_cast<std::size_t>(index + 1) * m_cx,
                   static_cast<std::size_t>(m_count - index - 1) * m_cx * 4);
    }
  cairo_surface_mark_dirty(m_strip->GetSurface());
  cairo_surface_mark_dirty(m_mask->GetSurface());
  --m_count;
  return TRUE;
}

COLORREF CImageList::SetBkColor(COLORREF colour) {
  const COLORREF old = m_bkColour;
  m_bkColour = colour;
  return old;
}

BOOL CImageList::Draw(CDC* dc, int index, POINT at, UINT) {
  if (dc == nullptr || m_strip == nullptr || index < 0 || index >= m_count) return FALSE;
  if (m_bkColour != CLR_NONE) dc->FillSolidRect(at.x, at.y, m_cx, m_cy, m_bkColour);
  cairo_t* cr = dc->GetCairo();
  if (cr == nullptr) return TRUE;
  cairo_surface_flush(m_strip->GetSurface());
  cairo_surface_flush(m_mask->GetSurface());
  // The mask's red channel is the coverage of each pixel.
  cairo_surface_t* alpha = cairo_image_surface_create(CAIRO_FORMAT_A8, m_cx, m_cy);
  cairo_surface_flush(alpha);
  unsigned char* data = cairo_image_surface_get_data(alpha);
  const int stride = cairo_image_surface_get_stride(alpha);
  for (int y = 0; y < m_cy; ++y) {
    const std::uint32_t* maskRow = ImageRow(m_mask, y) + static_cast<std::size_t>(index) * m_cx;
    // Mask pixels are either 0 or 0xFFFFFF, so testing one byte is enough.
    for (int x = 0; x < m_cx; ++x) data[static_cast<std::size_t>(y) * stride + x] = (maskRow[x] & 0xFF) ? 0xFF : 0;
  }
  cairo_surface_mark_dirty(alpha);
  cairo_save(cr);
  // Shifts the whole strip so that the wanted image lands at the point: image 3 of width 16 drawn
  // at x 100 puts the strip at 52. The alpha surface, one image in size, keeps the neighbours out.
  cairo_set_source_surface(cr, m_strip->GetSurface(), at.x - index * m_cx, at.y);
  cairo_mask_surface(cr, alpha, at.x, at.y);
  cairo_restore(cr);
  cairo_surface_destroy(alpha);
  return TRUE;
}

// ---- the drag image ----

namespace ui {
DragImageView::~DragImageView() = default;
}  // namespace ui

namespace {

ui::DragImageView*& DragView() {
  static ui::DragImageView* view = nullptr;
  return view;
}

// The picture of the running drag's image, made once a drag.
std::vector<std::uint32_t>& DragPixels() {
  static std::vector<std::uint32_t> pixels;
  return pixels;
}

// Brings the view in line with the drag state, so it is called after a change of that state and
// not before.
void ShowDrag() {
  ui::DragImageView* view = DragView();
  if (view == nullptr) return;
  const CImageList::DragState& d = Drag();
  if (d.list == nullptr || !d.entered || !d.visible) {
    view->Hide();
    return;
  }
  CPoint at = d.ImageAt();
  if (CWnd* lock = CWnd::FromHandle(d.lock)) lock->ClientToScreen(&at);
  // Fetched at the first show and kept, so a change to the image during a drag is not seen until
  // the next one.
  if (DragPixels().empty()) DragPixels() = d.list->GetImagePixels(d.image);
  view->Show(DragPixels(), d.list->GetImageSize(), at);
}

}  // namespace

namespace ui {
void SetDragImageView(DragImageView* view) {
  // The old view would otherwise keep its image on screen; a drag already under way then moves to
  // the new view.
  if (DragView() != nullptr && DragView() != view) DragView()->Hide();
  DragView() = view;
  if (Drag().list != nullptr && Drag().entered) ShowDrag();
}
}  // namespace ui

std::vector<std::uint32_t> CImageList::GetImagePixels(int index) const {
  std::vector<std::uint32_t> out;
  if (m_strip == nullptr || index < 0 || index >= m_count) return out;
  cairo_surface_flush(m_strip->GetSurface());
  cairo_surface_flush(m_mask->GetSurface());
  out.reserve(static_cast<std::size_t>(m_cx) * m_cy);
  for (int y = 0; y < m_cy; ++y) {
    const std::uint32_t* row = ImageRow(m_strip, y) + static_cast<std::size_t>(index) * m_cx;
    const std::uint32_t* maskRow = ImageRow(m_mask, y) + static_cast<std::size_t>(index) * m_cx;
    for (int x = 0; x < m_cx; ++x) out.push_back((maskRow[x] & 0xFF) ? (0xFF000000u | (row[x] & 0xFFFFFFu)) : 0u);
  }
  return out;
}

HICON CImageList::ExtractIcon(int index) const {
  const std::vector<std::uint32_t> pixels = GetImagePixels(index);
  if (pixels.empty()) return nullptr;
  return OvCreateIconFromPixels(pixels.data(), m_cx, m_cy);
}

// Refused while a drag runs, even one of this list, until EndDrag. Nothing shows before DragEnter.
BOOL CImageList::BeginDrag(int image, CPoint hotSpot) {
  if (image < 0 || image >= m_count || Drag().list != nullptr) return FALSE;
  Drag() = DragState{};
  Drag().list = this;
  Drag().image = image;
  Drag().hotSpot = hotSpot;
  DragPixels().clear();
  return TRUE;
}

BOOL CImageList::DragEnter(CWnd* lockWindow, CPoint point) {
  DragState& d = Drag();
  if (d.list == nullptr) return FALSE;
  d.lock = lockWindow != nullptr ? lockWindow->GetSafeHwnd() : nullptr;
  d.point = point;
  d.entered = true;
  d.visible = true;
  ShowDrag();
  return TRUE;
}

BOOL CImageList::DragMove(CPoint point) {
  DragState& d = Drag();
  if (d.list == nullptr) return FALSE;
  d.point = point;
  ShowDrag();
  return TRUE;
}

BOOL CImageList::DragShowNolock(BOOL show) {
  DragState& d = Drag();
  if (d.list == nullptr || !d.entered) return FALSE;
  d.visible = show != FALSE;
  ShowDrag();
  return TRUE;
}

// Only hides the image: the drag goes on, and another DragEnter shows it again.
BOOL CImageList::DragLeave(CWnd*) {
  DragState& d = Drag();
  if (d.list == nullptr) return FALSE;
  d.entered = false;
  d.visible = false;
  d.lock = nullptr;
  ShowDrag();
  return TRUE;
}

void CImageList::EndDrag() {
  // Read before the state is reset. ShowDrag then finds no list and hides the view.
  const bool shown = Drag().entered && Drag().visible;
  Drag() = DragState{};
  DragPixels().clear();
  if (shown) ShowDrag();
}

CImageList::DragState CImageList::GetDragState() { return Drag(); }
