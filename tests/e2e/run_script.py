#!/usr/bin/env python3
"""Runs a headless driver script and checks the states it prints.

Usage: run_script.py GLASSTUBES SCRIPT ASSETS

A script is driver commands, one per line. Lines the driver ignores as comments carry the
checks:
  #args ARGS...     extra command-line arguments ({source} is the source tree)
  #expect EXPR      a Python expression over `s`, the state printed last, and `all_states`
Every line the driver prints must be a JSON object. Scripts start at the game screen
(`--scene GamePlay`) unless their #args name a scene of their own.
"""
import json
import os
import subprocess
import sys
import tempfile


def main():
    binary, script, assets = sys.argv[1:4]
    source = os.path.dirname(os.path.abspath(assets))
    args, checks, states_before = [], [], 0
    with open(script) as f:
        lines = f.read().splitlines()
    for number, line in enumerate(lines, 1):
        words = line.split()
        if not words:
            continue
        if words[0] == "#args":
            args += [w.replace("{source}", source) for w in words[1:]]
        elif words[0] == "#expect":
            checks.append((number, line.split(None, 1)[1], states_before))
        elif words[0] == "state":
            states_before += 1
    with tempfile.TemporaryDirectory() as data:
        command = [binary, "--headless", "--script", script, "--data-dir", data, "--seed", "1"]
        if "--assets" not in args:
            command += ["--assets", assets]
        if "--scene" not in args:
            command += ["--scene", "GamePlay"]
        run = subprocess.run(command + args, capture_output=True, text=True, timeout=240)
    if run.returncode != 0:
        print(run.stderr)
        print(f"glasstubes exited with {run.returncode}")
        return 1
    states = []
    for line in run.stdout.splitlines():
        try:
            value = json.loads(line)
        except json.JSONDecodeError as e:
            print(f"not JSON: {line!r}: {e}")
            return 1
        if not isinstance(value, dict):
            print(f"not a JSON object: {line!r}")
            return 1
        states.append(value)
    if len(states) != states_before:
        print(f"expected {states_before} states, got {len(states)}")
        print(run.stderr[-4000:])
        return 1
    failed = 0
    for number, expr, index in checks:
        if index == 0:
            print(f"line {number}: #expect before any state")
            failed += 1
            continue
        s = states[index - 1]
        try:
            ok = eval(expr, {}, {"s": s, "all_states": states[:index]})
        except Exception as e:  # a check that cannot be evaluated is a failure
            ok = False
            print(f"line {number}: {expr}: {e!r}")
        if not ok:
            failed += 1
            print(f"line {number}: FAILED: {expr}")
            print(f"  state: {json.dumps(s)[:3000]}")
    passed = len(checks) - failed
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
