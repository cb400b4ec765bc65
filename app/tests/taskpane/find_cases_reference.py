#!/usr/bin/python3
# Independent expectations for FindMatchingTest: plain row filters over
# data/find_cases.csv (-99 is a missing value, Colour is qualitative).
import csv, os

here = os.path.dirname(os.path.abspath(__file__))
rows = list(csv.DictReader(open(os.path.join(here, '..', 'data', 'find_cases.csv'))))

def num(t):
    try:
        return float(t)
    except ValueError:
        return None

def pick(test):
    return [i + 1 for i, r in enumerate(rows) if test(r)]

T = lambda r: float(r['Temperature'])
P = lambda r: float(r['Pressure'])
cases = {
    'code = abc': pick(lambda r: r['Code'].lower() == 'abc'),
    'code contains 7': pick(lambda r: '7' in r['Code'].lower()),
    'pressure < 5': pick(lambda r: P(r) != -99 and P(r) < 5),
    'pressure != 5': pick(lambda r: P(r) != 5),
    'pressure is missing': pick(lambda r: P(r) == -99),
    'code > 10': pick(lambda r: num(r['Code']) is not None and num(r['Code']) > 10),
    'temperature >= 80 or < 20': pick(lambda r: T(r) != -99 and (T(r) >= 80 or T(r) < 20)),
    'temperature >= 10 and <= 2': pick(lambda r: T(r) != -99 and T(r) >= 10 and T(r) <= 2),
    'colour = RED': pick(lambda r: r['Colour'].lower() == 'red'),
    'colour is missing': pick(lambda r: r['Colour'] == ''),
    'obs begins with o and temperature > 50': pick(lambda r: r['Obs'].lower().startswith('o') and T(r) != -99 and T(r) > 50),
}
g1 = pick(lambda r: T(r) != -99 and T(r) >= 50)
g2 = pick(lambda r: r['Colour'].lower() == 'blue')
cases['two groups: group 1'] = [o for o in g1 if o not in g2]
cases['two groups: group 2'] = g2
for k, v in cases.items():
    print(k, v)
