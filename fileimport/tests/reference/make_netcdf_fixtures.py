#!/usr/bin/env python3
"""Writes the netCDF fixtures of the NetCDF import tests into ../data/netcdf/.

Each file is written as CDL text (kept beside it as NAME.cdl) and turned into
netCDF by ncgen: "-k nc3" (classic) or "-k nc6" (64-bit offset). For the two
MVACDF files of the main case it writes mva_main.expected, the table the
reader must produce, from what "ncdump -p 9,17" prints of them (floats with 9
significant digits, doubles with 17): "size C R", then "column row text" for
every cell that holds something.

Debian packages: netcdf-bin (ncgen, ncdump), python3-netcdf4 is not needed.
The tests never run this script.
"""
import os
import re
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "netcdf")


def ncgen(name, cdl, kind="nc3"):
    path = os.path.join(OUT, name)
    with open(path + ".cdl", "w", encoding="utf-8", newline="\n") as out:
        out.write(cdl)
    subprocess.run(["ncgen", "-k", kind, "-o", path + ".nc", path + ".cdl"], check=True)
    return path + ".nc"


def cdl_text(value):
    return '"' + value.replace("\\", "\\\\").replace('"', '\\"') + '"'


def mva_cdl(name, observations, points, kind="float", missing=None, rows_per_point=None, headers=None,
            descriptions=None, names=True, times=True, values=None, extra_globals=""):
    dims = [f"  number_data_points = {points} ;", f"  sequence_no = {observations} ;", "  string_len = 32 ;"]
    if rows_per_point is not None:
        dims.append(f"  number_rows_per_data_point = {rows_per_point} ;")
    if descriptions:
        dims.append(f"  number_variable_descriptions = {len(descriptions)} ;")
    ctype = {"float": "float", "double": "double", "short": "short", "long": "int", "byte": "byte"}[kind]
    shape = "sequence_no, number_data_points" + (", number_rows_per_data_point" if rows_per_point else "")
    variables = [f"  {ctype} observation({shape}) ;"]
    data = []
    rows = rows_per_point or 1
    if values is None:
        values = [[(o + 1) * 10 + p * 0.5 for p in range(points)] for o in range(observations)]
    flat = [v for row in values for v in row for _ in range(rows)]
    data.append("  observation = " + ", ".join(repr(v) if not isinstance(v, str) else v for v in flat) + " ;")
    if names:
        variables.append("  char name_of_measurement(sequence_no, string_len) ;")
        data.append("  name_of_measurement = " + ", ".join(cdl_text(f"{name}-obs{o + 1}") for o in range(observations))
                    + " ;")
    if times:
        variables.append("  double dectime_of_measurement(sequence_no) ;")
        data.append("  dectime_of_measurement = " + ", ".join(repr(45000.25 + o / 3) for o in range(observations))
                    + " ;")
    if headers:
        variables.append("  char column_headers(number_data_points, string_len) ;")
        data.append("  column_headers = " + ", ".join(cdl_text(h) for h in headers) + " ;")
    if descriptions:
        variables += ["  int vardescr_startcol(number_variable_descriptions) ;",
                      "  int vardescr_endcol(number_variable_descriptions) ;",
                      "  double vardescr_startval(number_variable_descriptions) ;",
                      "  double vardescr_endval(number_variable_descriptions) ;"]
        for field, k in (("startcol", 0), ("endcol", 1), ("startval", 2), ("endval", 3)):
            data.append(f"  vardescr_{field} = " + ", ".join(repr(d[k]) for d in descriptions) + " ;")
    globals_ = ['  :mva_template_revision = "1.0" ;', f'  :raw_data_mva_format = "{kind}" ;']
    if missing is not None:
        globals_.append(f"  :missing_value = {cdl_text(missing)} ;")
    return (f"netcdf {name} {{\ndimensions:\n" + "\n".join(dims) + "\nvariables:\n" + "\n".join(variables) +
            "\n\n// global attributes:\n" + "\n".join(globals_) + extra_globals + "\ndata:\n\n" + "\n\n".join(data) +
            "\n}\n")


def ncdump_values(path, variable):
    text = subprocess.run(["ncdump", "-p", "9,17", "-v", variable, path], check=True, capture_output=True,
                          text=True).stdout
    body = text.split("data:", 1)[1]
    body = body.split(variable + " =", 1)[1].split(";", 1)[0]
    return [v.strip() for v in body.replace("\n", " ").split(",")]


def mva_main():
    points = 100
    a_values = [[(o + 1) * 10 + p * 0.25 for p in range(points)] for o in range(5)]
    a_values[1][3] = -999.0
    a_values[2][4] = -999.00001
    a_values[3][5] = 1234567.8
    b_values = [[-(o + 1) - p / 8 for p in range(points)] for o in range(7)]
    b_values[0][0] = 1234567.8
    b_values[1][1] = -100000.0
    b_values[2][2] = -999.0
    b_values[3][3] = 0.1
    b_values[4][4] = 1e300
    a = ncgen("mva_a", mva_cdl("mva_a", 5, points, "float", missing="-999", values=a_values,
                               descriptions=[(1, 50, 1000.0, 1490.0), (0, 3, 5.0, 6.0), (51, 100, 2000.0, 2490.0),
                                             (90, 120, 1.0, 2.0)]), "nc3")
    b = ncgen("mva_b", mva_cdl("mva_b", 7, points, "double", values=b_values, headers=[f"h{p}" for p in range(points)]),
              "nc6")
    cells = {(1, 1): "Name", (2, 1): "Decimal Time"}
    for p in range(50):
        cells[(3 + p, 1)] = "%.0f" % (1000 + 10 * p)
        cells[(53 + p, 1)] = "%.0f" % (2000 + 10 * p)
    row = 2
    for path, name, observations, missing in ((a, "mva_a", 5, -999.0), (b, "mva_b", 7, -100000.0)):
        values = ncdump_values(path, "observation")
        times = ncdump_values(path, "dectime_of_measurement")
        for o in range(observations):
            cells[(1, row)] = f"{name}-obs{o + 1}"
            cells[(2, row)] = "%.7g" % float(times[o])
            for p in range(points):
                text = values[o * points + p]
                number = float(text)
                if abs(number - missing) > abs(missing) * 2 ** -23:
                    cells[(3 + p, row)] = text
            row += 1
    with open(os.path.join(OUT, "mva_main.expected"), "w", encoding="utf-8", newline="\n") as out:
        out.write(f"size\t{2 + points}\t{row - 1}\n")
        for (column, r), text in sorted(cells.items(), key=lambda item: (item[0][1], item[0][0])):
            out.write(f"{column}\t{r}\t{text}\n")


def andi_cdl(name, points, interval=0.5, delay=0.0, unit="seconds", sample="Blank 1", uniform="Y", peaks=None):
    values = ", ".join(repr(round(1000 * (1 + (p % 7) / 10 + p / 100), 3)) for p in range(points))
    unit_line = f"  :retention_unit = {cdl_text(unit)} ;\n" if unit is not None else ""
    peak_dims = f"  peak_number = {len(peaks)} ;\n" if peaks else ""
    peak_vars = "  float peak_start_time(peak_number) ;\n  float peak_end_time(peak_number) ;\n" if peaks else ""
    peak_data = ("\n  peak_start_time = " + ", ".join(repr(p[0]) for p in peaks) + " ;\n  peak_end_time = " +
                 ", ".join(repr(p[1]) for p in peaks) + " ;\n") if peaks else ""
    return (f"netcdf {name} {{\ndimensions:\n  point_number = {points} ;\n{peak_dims}variables:\n"
            f"  float actual_run_time_length ;\n  float actual_sampling_interval ;\n  float actual_delay_time ;\n"
            f"  float ordinate_values(point_number) ;\n    ordinate_values:uniform_sampling_flag = {cdl_text(uniform)} ;\n"
            f"{peak_vars}\n// global attributes:\n  :netcdf_revision = \"2.3.2\" ;\n  :aia_template_revision = \"1.0\" ;\n"
            f"  :dataset_completeness = \"C1+C2\" ;\n  :sample_name = {cdl_text(sample)} ;\n{unit_line}"
            f"data:\n\n  actual_run_time_length = {points * interval!r} ;\n  actual_sampling_interval = {interval!r} ;\n"
            f"  actual_delay_time = {delay!r} ;\n  ordinate_values = {values} ;\n{peak_data}}}\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    mva_main()
    ncgen("mva_150", mva_cdl("mva_150", 2, 150), "nc3")
    ncgen("mva_matrix", mva_cdl("mva_matrix", 2, 4, rows_per_point=2), "nc3")
    ncgen("mva_one_row", mva_cdl("mva_one_row", 2, 4, rows_per_point=1, names=False, times=False, kind="short",
                                 values=[[1, 2, 3, 4], [-5, 6, 7, 8]]), "nc3")
    ncgen("mva_headers", mva_cdl("mva_headers", 1, 12, descriptions=[(5, 9, 1000.0, 1040.0), (0, 2, 1.0, 2.0),
                                                                      (11, 13, 7.0, 8.0), (12, 12, 3.5, 9.0)]), "nc3")
    ncgen("mva_nan", mva_cdl("mva_nan", 1, 3, kind="double", missing="NaN", values=[["NaN", "-100000.0", "2.5"]]),
          "nc3")
    ncgen("mva_badformat", mva_cdl("mva_badformat", 1, 3, kind="double").replace('"double"', '"complex"'), "nc3")
    ncgen("no_template", "netcdf no_template {\ndimensions:\n  n = 1 ;\nvariables:\n  int x(n) ;\n"
          "\n// global attributes:\n  :title = \"plain\" ;\ndata:\n\n  x = 1 ;\n}\n", "nc3")
    ncgen("gcms", "netcdf gcms {\ndimensions:\n  n = 1 ;\nvariables:\n  int x(n) ;\n"
          "\n// global attributes:\n  :ms_template_revision = \"1.0.1\" ;\ndata:\n\n  x = 1 ;\n}\n", "nc3")
    ncgen("hdf5_based", mva_cdl("hdf5_based", 1, 3), "nc4")

    ncgen("run07", andi_cdl("run07", 600, peaks=[(10.0, 20.0), (100.0, 150.5)]), "nc3")
    ncgen("run08", andi_cdl("run08", 600, sample="", unit="Seconds"), "nc3")
    ncgen("run09", andi_cdl("run09", 580, sample="Sample 9", unit=None), "nc6")
    ncgen("andi_interval", andi_cdl("andi_interval", 600, interval=0.6), "nc3")
    ncgen("andi_delay", andi_cdl("andi_delay", 600, delay=0.1), "nc3")
    ncgen("andi_minutes", andi_cdl("andi_minutes", 600, unit="minutes"), "nc3")
    ncgen("andi_nonuniform", andi_cdl("andi_nonuniform", 600, uniform="N"), "nc3")


if __name__ == "__main__":
    main()
