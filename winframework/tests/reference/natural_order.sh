#!/bin/sh
# The natural (version) order of the cell texts the list-sort test uses,
# from GNU sort -V; the test keeps the printed order as its expectation.
printf '%s\n' item10 item2 item1 item33 item3 b2 a10 a9 | LC_ALL=C sort -V | tr '\n' ' '
echo
