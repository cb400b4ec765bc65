#!/usr/bin/python3
"""Runs a command line of the program on a terminal of its own and reports
its stages as the progress line names them: for each stage the wall time
it took and the peak resident memory of the process when it ended (the
high-water mark so far, /proc/PID/status VmHWM).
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
    stages = []  # [name, began, peak when it ended]
    pending = b""
    last_peak = float("nan")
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
            if name in STAGES and (not stages or stages[-1][0] != name):
                peak = high_water_mark(pid)
                if stages:
                    stages[-1][2] = peak
                stages.append([name, time.monotonic(), float("nan")])
            last_peak = high_water_mark(pid) if name else last_peak
    if stages and stages[-1][2] != stages[-1][2]:
        stages[-1][2] = last_peak
    _, status = os.waitpid(pid, 0)
    end = time.monotonic()
    for k, (name, began, peak) in enumerate(stages):
        ended = stages[k + 1][1] if k + 1 < len(stages) else end
        print(f"  {name:<24} {ended - began:7.2f} s   peak RSS so far {peak:8.1f} MB")
    print(f"  {'whole run':<24} {end - start:7.2f} s")
    sys.exit(os.waitstatus_to_exitcode(status))


if __name__ == "__main__":
    main()
