#!/usr/bin/env python3
"""Session signatures of the stored audit-trail fixture, computed apart from
the program with Python's own XML parser.

Writes utilities/tests/data/audit/signed_sessions.xml (each session signed,
except the second, whose stored signature is deliberately wrong) and prints
the signatures that AuditDocumentTest.cpp expects.

The signature walks a session depth first in document order: an element
named CheckSum (any letter case) is skipped with everything in it; a text
node contributes its text; any other element contributes its attribute values
in ascending order of the attribute names (UTF-16 code units), then its
children. Each UTF-16 code unit u updates a 16-bit key:
    b   = ((key >> 8) ^ (u & 0xFF)) & 0xFF
    sum = sum + b                          (32-bit)
    key = ((key + b) * MULTIPLIER + ADDEND) mod 65536
and the signature is the final sum in lower-case hexadecimal.
"""
import os
import sys
import xml.dom.minidom

KEY = 0x7A31
MULTIPLIER = 0x9E37
ADDEND = 0x3C6F

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURE = os.path.join(HERE, "..", "data", "audit", "signed_sessions.xml")

SESSIONS = [
    # Plain session as the program writes it.
    '<Session Application="Ozmira 1.2" Date="2024-03-01 10:00:00 (UTC+1)" Project="Batch A" UTC="1709283600" Version="1.0">'
    '<User Computer="lab-pc" Domain="example.org" User="Ann">night shift</User>'
    '<Events><Event Date="2024-03-01 10:05:00 (UTC+1)" UTC="1709283900">Saved<Details>line 1\nline 2</Details></Event></Events>'
    '{checksum}</Session>',
    # Non-ASCII text and attributes, character references, a comment and
    # an empty "Details".
    '<Session Version="1.0" UTC="-5" Project="Caf\u00e9 \u20ac \U0001D11E" Date="x" Application="A">'
    '<User Computer="c" User="\u00c5sa"></User>'
    '<Events><!-- not signed --><Event UTC="1" Date="d">A &amp; B &lt;&#x20AC;&gt;<Details/></Event></Events>'
    '{checksum}</Session>',
    # Nested sub-trail events to three levels and a lower-case checksum
    # element in the middle, which the walk skips.
    '<Session Application="A" Date="d" Project="P" UTC="2" Version="1.0"><User Computer="c" User="u">i</User>'
    '<Events><Event Date="d1" UTC="3">outer<Details>o</Details><Events><Event Date="d2" UTC="4">middle<Details/>'
    '<Events><Event Date="d3" UTC="5">inner<Details>deep</Details></Event></Events></Event></Events></Event>'
    '<checksum Date="ignored">ignored text</checksum></Events>'
    '{checksum}</Session>',
]


def units(text):
    data = text.encode("utf-16-le")
    return [int.from_bytes(data[i:i + 2], "little") for i in range(0, len(data), 2)]


def signature(session):
    state = {"key": KEY, "sum": 0}

    def feed(text):
        for u in units(text):
            b = ((state["key"] >> 8) ^ (u & 0xFF)) & 0xFF
            state["sum"] = (state["sum"] + b) & 0xFFFFFFFF
            state["key"] = ((state["key"] + b) * MULTIPLIER + ADDEND) & 0xFFFF

    def walk(node):
        if node.nodeType == node.ELEMENT_NODE:
            if node.tagName.upper() == "CHECKSUM":
                return
            names = sorted(node.attributes.keys(), key=units)
            for name in names:
                feed(node.getAttribute(name))
        elif node.nodeType in (node.TEXT_NODE, node.CDATA_SECTION_NODE):
            feed(node.data)
        for child in node.childNodes:
            walk(child)

    walk(session)
    return "%x" % state["sum"]


def main():
    signatures = []
    for text in SESSIONS:
        dom = xml.dom.minidom.parseString(("<r>" + text.format(checksum="") + "</r>").encode("utf-8"))
        signatures.append(signature(dom.documentElement.firstChild))
    stored = list(signatures)
    stored[1] = "%x" % (int(signatures[1], 16) + 1)
    body = "".join(
        text.format(checksum='<CheckSum Date="d" UTC="9" Version="1.0">%s</CheckSum>' % s)
        if i != 2 else text.format(checksum='<CHECKSUM Date="d" UTC="9" Version="1.0">%s</CHECKSUM>' % s)
        for i, (text, s) in enumerate(zip(SESSIONS, stored)))
    document = ('<?xml version="1.0" encoding="UTF-8" standalone="no" ?>'
                "<?xml-stylesheet type='text/xsl' href='audit_trail.xsl'?>"
                '<AuditTrail Version="1.0">' + body + "</AuditTrail>")
    with open(FIXTURE, "w", encoding="utf-8", newline="\n") as out:
        out.write(document)
    for i, s in enumerate(signatures):
        print("session %d: %s" % (i, s))
    return 0


if __name__ == "__main__":
    sys.exit(main())
