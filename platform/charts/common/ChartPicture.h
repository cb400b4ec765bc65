#pragma once
// Picture output shared by the chart controls: a drawing function run on a
// Cairo surface of the wanted kind and written to a file.
#include <functional>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;

namespace ovch {

// Emf: an enhanced metafile holding the picture as one bitmap.
enum class PictureFormat { Png, Jpeg, Bmp, Pdf, Svg, Emf };

// Runs draw on a width x height surface and writes it to path; false when
// the size is empty or the file cannot be written.
bool WritePicture(const std::string& path, PictureFormat format, int width, int height,
                  const std::function<void(cairo_t*)>& draw, int jpegQuality = 75);

// The colours of an image (0x00RRGGBB, alpha dropped) as drawn by draw, for
// checks that read pixels back without a file.
std::vector<unsigned> RenderPixels(int width, int height, const std::function<void(cairo_t*)>& draw);

// Cairo colour from a COLORREF (0x00BBGGRR).
void SetSourceColorRef(cairo_t* cr, unsigned colorRef);

}  // namespace ovch
