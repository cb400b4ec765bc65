#!/usr/bin/python3
"""Expected results of TableMergingTest: the product means of the
individual judgements (a group-by mean) joined with the product table on
the product (an inner join, identifiers compared without case, in the
order of the first table)."""
import numpy as np

judgements = [  # product, assessor, liking, sweet
    ("P1", "a1", 7.0, 3.0), ("P1", "a2", 5.0, 4.0), ("P2", "a1", 6.0, 2.0),
    ("P2", "a2", 8.0, 2.5), ("P3", "a1", 4.0, 1.0), ("P3", "a2", 2.0, 1.5),
    ("P4", "a1", 9.0, 5.0), ("P4", "a2", 3.0, 4.0),
]
products = {"p1": 1.5, "P2": 2.5, "P3": 3.5, "P5": 9.9}  # price

order = []
for p, *_ in judgements:
    if p not in order:
        order.append(p)
for p in order:
    rows = np.array([[l, s] for q, _, l, s in judgements if q == p])
    match = [k for k in products if k.lower() == p.lower()]
    if match:
        print(p, *rows.mean(axis=0), products[match[0]])
