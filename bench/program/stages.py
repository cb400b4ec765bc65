#!/usr/bin/python3
"""Runs a command line of the program on a terminal of its own and reports
its stages as the progress line names them: for each stage the wall time
it took, the peak resident memory of the process when it ended (the
high-water mark so far, /proc/PID/status VmHWM) and the bytes it read and
wrote (rchar and wchar of /proc/PID/io: every read and write call, from
the page cache or not). Within a stage the time under the components'
names, under the cross-validation rounds' and under the plots' drawing is
summed apart.
Usage: stages.py COMMAND [ARGUMENTS...]   (exit status: the command's)"""
import os
import pty
import re
import sys
import time

# The stages the command line names on its progress line.
STAGES = ("Starting", "Reading the data file", "Checking the table", "Building the dataset",
          "Fitting the model", "Saving the project", "Opening the project", "Writing the report")


def innermost(pid):
    """The process the command ends up in: wrappers (time, taskset) run it
    as a child or become it."""
    while True:
        try:
            with open(f"/proc/{pid}/task/{pid}/children") as children:
                found = children.read().split()
        except OSError:
            return pid
        if not found:
            return pid
        pid = int(found[0])


# The progress line's texts within a stage that are summed apart: a
# component's own work, and its cross-validation rounds.
PARTS = (("components", re.compile(r"^(PC|PLS|OPLS) [Cc]omponent \d+$")),
         ("CV rounds", re.compile(r"^CV round \d+")),
         ("plots", re.compile(r"^Drawing the plot$")))


def part_of(name):
    for part, pattern in PARTS:
        if pattern.match(name):
            return part
    return None


def io_counts(pid):
    """(rchar, wchar) of the command so far, in bytes."""
    pid = innermost(pid)
    counts = {}
    try:
        with open(f"/proc/{pid}/io") as io:
            for line in io:
                key, _, value = line.partition(":")
                counts[key] = int(value)
    except (OSError, ValueError):
        return (float("nan"), float("nan"))
    return (counts.get("rchar", float("nan")), counts.get("wchar", float("nan")))


def high_water_mark(pid):
    pid = innermost(pid)
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) / 1024.0
    except OSError:
        pass
    return float("nan")


def main():
    command = sys.argv[1:]
    start = time.monotonic()
    pid, fd = pty.fork()
    if pid == 0:
        os.execvp(command[0], command)
    stages = []  # [name, began, peak when it ended, io when it began, io when it ended, {part: seconds}]
    pending = b""
    last_peak = float("nan")
    last_io = (float("nan"), float("nan"))
    part, part_began = None, 0.0
    while True:
        try:
            chunk = os.read(fd, 4096)
        except OSError:
            break
        if not chunk:
            break
        pending += chunk
        *lines, pending = re.split(rb"[\r\n]", pending)
        # The bar is redrawn after a carriage return and not ended: the text
        # after the last one is the line shown now.
        for line in lines + [pending]:
            text = re.sub(rb"\x1b\[K", b"", line).decode("utf-8", "replace")
            name = re.sub(r"\s*\[[# ]*\]\s*\d+%$", "", text).strip()
            if text.strip() and name == text.strip() and line is not pending:
                print(text.strip(), file=sys.stderr)  # a line of its own: what the program told
            now = time.monotonic()
            if name in STAGES and (not stages or stages[-1][0] != name):
                peak = high_water_mark(pid)
                counts = io_counts(pid)
                if stages:
                    stages[-1][2] = peak
                    stages[-1][4] = counts
                    if part is not None:
                        stages[-1][5][part] = stages[-1][5].get(part, 0.0) + now - part_began
                part = None
                stages.append([name, now, float("nan"), counts, counts, {}])
            elif name and stages and name not in STAGES:
                found = part_of(name)
                if found != part:
                    if part is not None:
                        stages[-1][5][part] = stages[-1][5].get(part, 0.0) + now - part_began
                    part, part_began = found, now
            if name:
                last_peak = high_water_mark(pid)
                last_io = io_counts(pid)
    # The last stage ends with the command: its counts as last seen, the
    # process being gone by the time the terminal closes.
    if stages and stages[-1][2] != stages[-1][2]:
        stages[-1][2] = last_peak
    if stages:
        stages[-1][4] = last_io
    _, status = os.waitpid(pid, 0)
    end = time.monotonic()
    if stages and part is not None:
        stages[-1][5][part] = stages[-1][5].get(part, 0.0) + end - part_began
    mb = 1024.0 * 1024.0
    for k, (name, began, peak, io_began, io_ended, parts) in enumerate(stages):
        ended = stages[k + 1][1] if k + 1 < len(stages) else end
        read = (io_ended[0] - io_began[0]) / mb
        written = (io_ended[1] - io_began[1]) / mb
        print(f"  {name:<24} {ended - began:7.2f} s   peak RSS so far {peak:8.1f} MB"
              f"   read {read:8.1f} MB  written {written:8.1f} MB")
        for part, _ in PARTS:
            if part in parts:
                print(f"    {part:<22} {parts[part]:7.2f} s")
    print(f"  {'whole run':<24} {end - start:7.2f} s")
    sys.exit(os.waitstatus_to_exitcode(status))


if __name__ == "__main__":
    main()
