#!/usr/bin/python3
# Lists a picture collection file as an independent reader sees it: each
# stream of the compound file (olefile) and, for the JPEG streams, the
# picture's size (PIL). One line a stream: "name" or "name WxH".
import io, sys
import olefile
from PIL import Image

ole = olefile.OleFileIO(sys.argv[1])
for entry in ole.listdir():
    name = "/".join(entry)
    data = ole.openstream(entry).read()
    if data[:2] == b"\xff\xd8":
        image = Image.open(io.BytesIO(data))
        print("%s %dx%d %s" % (name, image.size[0], image.size[1], image.format))
    else:
        print(name)
