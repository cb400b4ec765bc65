#!/usr/bin/python3
"""Transcribes the tab tables of the ribbon layout from the design document
(Markdown) into the tab-separated table that RibbonLayoutTest reads.

    ribbon_groups.py DESIGN.md > app/tests/data/ribbon_groups.tsv

One line per control, in ribbon order:
    tab id, group id (0: none), group caption, control id, caption, popup
The caption is "?" where the document names the control only by its kind or
class (the caption then comes from the string resource it does not quote);
popup is 1 for drop-downs and split buttons, 0 otherwise.

Kept by hand after a transcription: the objective drop-down (32854, "Change
objective") after "Change model" in "Modify the model", which the document
names only in the update rules that enable it, and the captions of 129 and
32795 as the model commands name them ("Select Active Phase", "&Change
model...").
"""
import re
import sys

SECTION = re.compile(r'^# [^\n]*: Ribbon layout$', re.M)
TAB = re.compile(r'^\*([^*]+ tab)\* \(id (\d+)[^)]*\)(.*)$')
QUOTED = re.compile(r'"([^"]*)"')


def section(text):
    start = SECTION.search(text)
    if start is None:
        sys.exit('no ribbon layout section')
    end = text.find('\n# ', start.end())
    return text[start.end():end if end >= 0 else len(text)]


def group_head(cell):
    """(id, caption) of a group cell: '57637 "Clipboard"', '57696 (Font), ...',
    '32795, caption "Modify the model"', '"Editing"', 'no caption'."""
    cell = cell.strip()
    m = re.match(r'(\d+)', cell)
    gid = int(m.group(1)) if m else 0
    rest = cell[m.end():] if m else cell
    q = QUOTED.search(rest)
    if q:
        return gid, q.group(1)
    p = re.match(r'\s*\(([^)]*)\)', rest)
    if p:
        return gid, p.group(1)
    return gid, ''


def is_popup(text):
    head = text.split(' holding ')[0]
    if 'ComboBox' in head or 'combo box' in head:
        return False
    return 'drop-down' in head or 'split button' in head


def control(item):
    """(id, caption, popup) of one control of a controls cell."""
    item = item.strip()
    m = re.match(r'(\d+)\s*(.*)$', item, re.S)
    if not m:
        return 0, '?', False  # a control named by its class only
    cid, rest = int(m.group(1)), m.group(2)
    popup = is_popup(rest)
    explicit = re.search(r'caption(?:ed)? "([^"]*)"', rest)
    if explicit:
        return cid, explicit.group(1), popup
    # 'drop-down "Edit with"': the quoted caption right after the kind.
    kind = re.match(r'(?:drop-down|split button)(?: button)? "([^"]*)"', rest)
    if kind:
        return cid, kind.group(1), popup
    # The caption's words, with a parenthesis of its own ("(Primary)") but
    # not a remark ("(starts a group)").
    words = re.match(r'([A-Z0-9][^:(;`]*(?:\([A-Z][^)]*\))?)', rest)
    if words:
        return cid, words.group(1).strip(), popup
    return cid, '?', popup


def split_items(cell):
    """The controls of a cell, split at semicolons outside parentheses."""
    items, depth, current = [], 0, ''
    for ch in cell:
        depth += ch == '('
        depth -= ch == ')'
        if ch == ';' and depth == 0:
            items.append(current)
            current = ''
        else:
            current += ch
    items.append(current)
    return [i for i in items if i.strip()]


def rows(text):
    out = []
    tab = None
    in_table = False
    for line in section(text).splitlines():
        t = TAB.match(line)
        if t:
            tab = int(t.group(2))
            in_table = False
            # A tab of one group, written out in prose.
            one = re.match(r': one group "([^"]*)" with (.*)$', t.group(3))
            if one:
                for cid, caption in re.findall(r'(\d+) captioned "([^"]*)"', one.group(2)):
                    out.append((tab, 0, one.group(1), int(cid), caption, False))
                tab = None
            continue
        if tab is None:
            continue
        if line.startswith('| Group |'):
            in_table = True
            continue
        if not line.startswith('|'):
            if in_table:
                tab, in_table = None, False
            continue
        if not in_table or line.startswith('|---'):
            continue
        cells = line.strip().strip('|').split('|')
        gid, gcaption = group_head(cells[0])
        # A note may follow the controls as sentences of its own.
        controls = re.split(r'\.\s+(?=\d)', '|'.join(cells[1:]))[0]
        for item in split_items(controls):
            cid, caption, popup = control(item)
            out.append((tab, gid, gcaption, cid, caption, popup))
    return out


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], encoding='utf-8') as f:
        text = f.read()
    for tab, gid, gcaption, cid, caption, popup in rows(text):
        print('\t'.join([str(tab), str(gid), gcaption, str(cid), caption, '1' if popup else '0']))


if __name__ == '__main__':
    main()
