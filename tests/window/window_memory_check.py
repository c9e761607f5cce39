#!/usr/bin/env python3
"""The window keeps its size and place between runs.

Usage: window_memory_check.py GLASSTUBES LEVELS (under an X server)

A first run in a 700x800 window is ended as a desktop would end it (SIGTERM, which SDL turns
into a quit); a second run without --window then opens at 700x800, and the store holds the
size and the place.
"""
import json
import os
import signal
import struct
import subprocess
import sys
import tempfile
import time


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def main():
    binary, levels = sys.argv[1:3]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    # A real window's run under the sanitizers: the desktop's D-Bus and GL libraries keep a few
    # allocations to the end on purpose; this test is about the window, not about leaks.
    if "ASAN_OPTIONS" in env:
        env["ASAN_OPTIONS"] += ":detect_leaks=0"
    with tempfile.TemporaryDirectory() as data:
        common = ["--assets", levels, "--data-dir", data, "--scene", "GamePlay", "--level", "9"]
        game = subprocess.Popen([binary, "--window", "700x800"] + common, env=env,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        # Give it time to open the window and draw; then end it.
        time.sleep(3)
        if game.poll() is not None:
            print(game.stdout.read())
            print(f"the game ended by itself with {game.returncode}")
            return 1
        game.send_signal(signal.SIGTERM)
        out, _ = game.communicate(timeout=60)
        if game.returncode != 0:
            print(out)
            print(f"a quit ended with {game.returncode}")
            return 1
        shot = os.path.join(data, "again.png")
        run = subprocess.run([binary, "--screenshot", shot, "--frames", "3"] + common, env=env,
                             capture_output=True, text=True, timeout=120)
        if run.returncode != 0:
            print(run.stdout, run.stderr)
            return 1
        size = png_size(shot)
        if size != (700, 800):
            print(f"the second run opened at {size[0]}x{size[1]}, not 700x800")
            return 1
        state = subprocess.run([binary, "--headless"] + common, input="state\nquit\n", env=env,
                               capture_output=True, text=True, timeout=120)
        prefs = json.loads(state.stdout.splitlines()[0])["prefs"]
        want = {"WindowWidth": 700, "WindowHeight": 800}
        if any(prefs.get(k) != v for k, v in want.items()) or "WindowX" not in prefs or "WindowY" not in prefs:
            print(f"stored: { {k: prefs.get(k) for k in ('WindowWidth', 'WindowHeight', 'WindowX', 'WindowY')} }")
            return 1
        # A stored size past the display (damaged, or from a larger screen) and a place off
        # its edge: the window opens within the display, with the stored shape.
        for key, value in (("WindowWidth", 16384), ("WindowHeight", 16384), ("WindowX", 5000), ("WindowY", 20)):
            subprocess.run([binary, "--headless"] + common, input=f"prefs int {key} {value}\nquit\n", env=env,
                           capture_output=True, text=True, timeout=120, check=True)
        run = subprocess.run([binary, "--screenshot", shot, "--frames", "3"] + common, env=env,
                             capture_output=True, text=True, timeout=120)
        if run.returncode != 0:
            print(run.stdout, run.stderr)
            return 1
        width, height = png_size(shot)
        display = (1280, 1024)  # xvfb-run's screen
        if width > display[0] or height > display[1] or width != height:
            print(f"a stored 16384x16384 opened at {width}x{height} on a {display[0]}x{display[1]} display")
            return 1
    print("the window came back at 700x800, and a stored size past the display was fitted to it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
