# Prints an image's size and its RGB pixels, row by row from the top, as
# "W H" then "r,g,b" per pixel separated by blanks.
import sys
from PIL import Image

img = Image.open(sys.argv[1]).convert("RGB")
print(img.size[0], img.size[1])
for y in range(img.size[1]):
    print(" ".join("%d,%d,%d" % img.getpixel((x, y)) for x in range(img.size[0])))
