#!/usr/bin/python3
# Makes the application packages the package tests read, with Python's own
# zipfile module:
#   data/packages/A_listed.ozapplication   settings list two templates, pictures
#   data/packages/B_found.ozapplication    no settings: one page discovered
#   data/packages/C_notzip.ozapplication   a text file with the package extension
#   data/packages/D_brokenxml.ozapplication  settings that are no XML
#   data/discovery/Default.ozapplication   discovered pages and a text file
#   data/merging/Panel.ozapplication       the merging create-project page (214)
#   /usr/bin/python3 make_packages.py       (run from this folder)
import os
import struct
import zipfile
import zlib

here = os.path.dirname(os.path.abspath(__file__))
data = os.path.join(here, "..", "data")


def png(width, height, rgb):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    rows = b"".join(b"\x00" + bytes(rgb) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def page(configuration):
    return ("<html><head>\r\n<!--NOCRYPT\r\n" + configuration + "\r\n-->\r\n</head><body><p>Report</p></body></html>\r\n")


def write(path, entries):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # Fixed times keep the archives the same from run to run.
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, body in entries:
            info = zipfile.ZipInfo(name, date_time=(2024, 1, 2, 3, 4, 6))
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, body)


settings = """<?xml version="1.0" encoding="UTF-8"?>
<ApplicationSettings Name="Tablet Lab" Description="Hardness and yield" Icon="pics/app.png">
  <Templates>
    <Template File="pages/Hardness_pls_.oztemplate" Icon="pics/hard.png" Objective="PLS" ToolTip="Hardness"/>
    <Template Icon="pics/none.png" Objective="PCA"/>
    <Template File="pages/Overview_pca_.htm" Icon="pics/missing.png" Objective="PCA" ToolTip="Overview"/>
  </Templates>
  <CreateProjectPage Path="321"/>
</ApplicationSettings>
"""
write(os.path.join(data, "packages", "A_listed.ozapplication"), [
    ("readme.txt", "not a page"),
    ("meta/Info.XML", settings),
    ("zz_other.xml", "<Other/>"),
    ("pics/app.png", png(4, 3, (255, 128, 0))),
    ("pics/hard.png", png(2, 2, (0, 0, 255))),
    ("pages/Hardness_pls_.oztemplate",
     page('<Configuration Version="1"><ProjectSettings><ModelSettings UseOPLS="1"><Variables YVariables="Hardness"/>'
          '</ModelSettings></ProjectSettings></Configuration>')),
    ("pages/Overview_pca_.htm", page('<Configuration Version="1"/>')),
])
write(os.path.join(data, "packages", "B_found.ozapplication"), [
    ("Only_oplsda_.mht", page('<Configuration Version="1"><ProjectSettings><ModelSettings UseOPLS="1"/>'
                              '</ProjectSettings></Configuration>')),
])
with open(os.path.join(data, "packages", "C_notzip.ozapplication"), "w") as text:
    text.write("This is a text file, not a package.\n")
write(os.path.join(data, "packages", "D_brokenxml.ozapplication"), [
    ("settings.xml", "<ApplicationSettings Name=\"Broken\"><Templates>"),
    ("page_pca_.htm", page('<Configuration Version="1"/>')),
])
write(os.path.join(data, "discovery", "Default.ozapplication"), [
    ("x_pls_.htm", page('<Configuration Version="1"><ProjectSettings><ModelSettings UseOPLS="1"/>'
                        '</ProjectSettings></Configuration>')),
    ("readme.txt", "ignored"),
    ("a.mhtml", page('<Configuration Version="1"/>')),
    ("y_pca_.htm", page('<Configuration Version="1"/>')),
    ("b.HTM", page('<Configuration Version="1"/>')),
])

# A package for consumer tests: its settings ask for the merging page.
merging = """<?xml version="1.0" encoding="UTF-8"?>
<ApplicationSettings Name="Taste Panel" Description="Individual and mean scores">
  <Templates>
    <Template File="Overview_pca_.htm" Objective="PCA" ToolTip="Overview"/>
    <Template File="Liking_pls_.htm" Objective="PLS" ToolTip="Liking"/>
  </Templates>
  <CreateProjectPage Path="214"/>
</ApplicationSettings>
"""
write(os.path.join(data, "merging", "Panel.ozapplication"), [
    ("settings.xml", merging),
    ("Overview_pca_.htm", page('<Configuration Version="1"><ProjectSettings><ModelSettings><Variables ID="Product" Qualitative="Panel"/>'
                                 '</ModelSettings></ProjectSettings></Configuration>')),
    ("Liking_pls_.htm", page('<Configuration Version="1"/>')),
])
