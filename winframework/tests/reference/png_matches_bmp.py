# Reads a PNG and a BMP with PIL and prints "same WxH" when both give the
# same RGB (or RGBA) pixels, else the first differing pixel.
import sys
from PIL import Image

png = Image.open(sys.argv[1])
bmp = Image.open(sys.argv[2])
# An optional tolerance per channel: 16-bit BMPs widen 5-bit channels by
# c * 255 / 31 in PIL and by bit replication in PNG, at most 1 apart.
tolerance = int(sys.argv[3]) if len(sys.argv) > 3 else 0
mode = "RGB"
a = png.convert(mode)
b = bmp.convert(mode)
if a.size != b.size:
    print("size", a.size, b.size)
    sys.exit(0)
for y in range(a.size[1]):
    for x in range(a.size[0]):
        if any(abs(p - q) > tolerance for p, q in zip(a.getpixel((x, y)), b.getpixel((x, y)))):
            print("differ at", x, y, a.getpixel((x, y)), b.getpixel((x, y)))
            sys.exit(0)
print("same %dx%d" % a.size)
