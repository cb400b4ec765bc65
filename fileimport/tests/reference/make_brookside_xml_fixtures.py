#!/usr/bin/env python3
"""Brookside 2.6 XML fixtures: documents that the built-in DTDs accept or
refuse, the DTDs copied out of the reader's source, and what xmllint says
about each document when it validates against them.

Run from fileimport/tests:  python3 reference/make_brookside_xml_fixtures.py
Writes data/brookside/ (documents, dtd/ and xmllint_validity.txt)."""
import os
import re
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "brookside")
SOURCE = os.path.join(HERE, "..", "..", "brookside", "BrooksideXML.cpp")

RAW = ("header line\nTime\tRow\tPress\tFlow\n0.1\t1\t1.5\t10\n0.2\t2\t2.5\t20\n0.3\t3\t3.5\t30\n"
       "0.4\t4\t4.5\t40\nNUM_DATA_ROWS=4\n")


def document(upper=False, chamber=False, drop_lot=False, bad_id=False):
    logistics_extra = ' chamberRecipe="CR1"' if chamber else ""
    lot = "" if drop_lot else ' lotID="L1"'
    system_id = "NoSuchSystem" if bad_id else "Brookside.PSDA"
    text = f"""<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE FDCRequest SYSTEM "FDCRequest.dtd">
<FDCRequest messageSequenceIdentifier="17">
  <APCSystemName id="{system_id}"/>
  <Logistics fdcModel="M" recipeID="R" controlJobID="C" equipmentID="E" toolType="T" resourceID="RS"{logistics_extra}/>
  <RawData name="c:\\data\\run1.txt">{RAW}</RawData>
  <Trend name="trend1">
    <DataSet rawDataName="run1.txt" startTime="s"{lot} slotID="S" waferID="W1" priorityClass="P" lineCode="LC" jobClass="J" qualityCode="Q" routeID="RT" productID="PR" operationNumber="ON" operationName="OpN" operationPassCount="1">
      <Interval name="f_Step" number="1" startTime="t1" duration="2,5" fromRow="1" toRow="2">
        <SumData name="Press" statName="MAX" value="2.5"/>
        <RecipeParameter name="p" value="1" valueLowerLimit="0" valueUpperLimit="2" useCurrentValueFlag="true"/>
      </Interval>
      <Interval name="b_Ramp" number="2" startTime="t2" duration="1" fromRow="3" toRow="3"/>
      <Interval name="f_End" number="3" startTime="t3" duration="1" fromRow="4" toRow="4"/>
    </DataSet>
  </Trend>
  <Response topicName="topic"/>
</FDCRequest>
"""
    if upper:
        declaration, rest = text.split("\n", 1)
        rest = re.sub(r"<(/?)(\w+)", lambda m: "<" + m.group(1) + m.group(2).upper(), rest)
        rest = re.sub(r" (\w+)=\"", lambda m: " " + m.group(1).upper() + "=\"", rest)
        text = declaration + "\n" + rest
    return text


def main():
    source = open(SOURCE, encoding="utf-8").read()
    dtds = {}
    for symbol, name in (("kBrooksideFDCRequestDTD", "FDCRequest.dtd"), ("kBrooksideFDCDTD", "FDC.dtd"),
                         ("kBrooksideBaseDTD", "base.dtd")):
        match = re.search(r"const char " + symbol + r'\[\] = R"\((.*?)\)";', source, re.S)
        dtds[name] = match.group(1)
    # FDCRequest.dtd names "./FDC.dtd", which names "../base.dtd".
    os.makedirs(os.path.join(OUT, "dtd", "request"), exist_ok=True)
    for name, text in dtds.items():
        folder = os.path.join(OUT, "dtd") if name == "base.dtd" else os.path.join(OUT, "dtd", "request")
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.write(text)
    documents = {
        "valid.xml": document(),
        "upper_case.xml": document(upper=True),
        "chamber_recipe.xml": document(chamber=True),
        "missing_lot.xml": document(drop_lot=True),
        "unknown_system.xml": document(bad_id=True),
    }
    lines = []
    for name, text in sorted(documents.items()):
        path = os.path.join(OUT, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        result = subprocess.run(["xmllint", "--noout", "--dtdvalid",
                                 os.path.join(OUT, "dtd", "request", "FDCRequest.dtd"), path],
                                capture_output=True, text=True)
        lines.append(f"{name}\t{'valid' if result.returncode == 0 else 'invalid'}\n")
    with open(os.path.join(OUT, "xmllint_validity.txt"), "w", encoding="utf-8") as f:
        f.writelines(lines)


if __name__ == "__main__":
    main()
