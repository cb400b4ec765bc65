#!/usr/bin/python3
"""Counts the rules of the style text of a saved page.

Cuts the text inside the page's STYLE element the way the program cuts a
style text into rules: from the end of the previous rule to the next "{" is
the selector, up to the next "}" the declarations, both trimmed; at-rules are
left out and a selector that comes again replaces the earlier one. Prints the
number of distinct selectors, then one "selector|declarations" line each,
ordered by selector.
"""
import re
import sys

page = open(sys.argv[1], encoding="utf-8").read()
match = re.search(r"<style[^>]*>(.*?)</style>", page, re.S | re.I)
css = match.group(1) if match else ""
css = css.replace("<!--", "").replace("-->", "")
rules = {}
for selector, body in re.findall(r"([^{}]*)\{([^}]*)\}", css):
    selector = selector.strip()
    if "@" in selector:
        continue
    rules[selector] = body.strip()
print(len(rules))
for selector in sorted(rules):
    print(f"{selector}|{rules[selector]}")
