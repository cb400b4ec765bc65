#!/usr/bin/python3
# Offsets of the "HTML Format" clipboard block, computed from the public
# description of that format: a header of "Name:value" lines whose values
# are byte offsets (StartHTML: the <html> tag, EndHTML: the end of the data,
# StartFragment / EndFragment: the bytes between the two comment markers).
# Prints the fixture numbers used by HtmlClipboardTest.
def block(fragment):
    header = "Version:0.9\n" + "".join("%s:%08d\n" % (n, 0) for n in
                                      ("StartHTML", "EndHTML", "StartFragment", "EndFragment"))
    doc = ('<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.0 Transitional//EN">\n'
           "<html><head><title></title></head>\n<body>\n<!--StartFragment -->\n")
    prefix = (header + doc).encode()
    start_html = prefix.index(b"<html>")
    start_frag = len(prefix)
    end_frag = start_frag + len(fragment.encode()) + 1
    end_html = end_frag + len("<!--EndFragment-->\n</body>\n</html>")
    return start_html, end_html, start_frag, end_frag

for text in ("abc", ""):
    print(repr(text), *block(text))
