#!/usr/bin/env python3
"""Installs the build into a temporary prefix and starts the installed game headless from
another folder, with a fresh home: it must find its levels without --assets and keep its
progress in the per-user data folder.

Usage: install_check.py CMAKE BUILD_DIR
"""
import json
import os
import struct
import subprocess
import sys
import tempfile


def fail(why):
    print("install check:", why)
    return 1


def run_game(binary, cwd, env, commands):
    # The game screen itself, past the loading and intro scenes.
    run = subprocess.run([binary, "--headless", "--seed", "1", "--scene", "GamePlay"], input=commands, cwd=cwd, env=env,
                         capture_output=True, text=True, timeout=240)
    states = [json.loads(line) for line in run.stdout.splitlines() if line.startswith("{")]
    return run, states


def main():
    cmake, build = sys.argv[1:3]
    with tempfile.TemporaryDirectory() as root:
        prefix = os.path.join(root, "prefix")
        install = subprocess.run([cmake, "--install", build, "--prefix", prefix],
                                 capture_output=True, text=True)
        if install.returncode != 0:
            return fail("cmake --install failed:\n" + install.stdout + install.stderr)
        expected = ["bin/glasstubes", "share/glasstubes/assets/Level/Level1.json",
                    "share/applications/glasstubes.desktop",
                    "share/icons/hicolor/256x256/apps/glasstubes.png"]
        for rel in expected:
            if not os.path.isfile(os.path.join(prefix, rel)):
                return fail(f"{rel} was not installed")
        with open(os.path.join(prefix, expected[3]), "rb") as f:
            head = f.read(24)
        if head[:8] != b"\x89PNG\r\n\x1a\n" or struct.unpack(">II", head[16:24]) != (256, 256):
            return fail("the icon is not a 256x256 PNG")
        with open(os.path.join(prefix, expected[2])) as f:
            desktop = f.read()
        for line in ("Exec=glasstubes", "Icon=glasstubes", "Type=Application"):
            if line not in desktop.splitlines():
                return fail(f"the desktop entry lacks {line}")

        # A fresh user: no source tree in sight, no data folder yet.
        home = os.path.join(root, "home")
        elsewhere = os.path.join(root, "elsewhere")
        os.makedirs(home)
        os.makedirs(elsewhere)
        env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
        env.update(HOME=home, XDG_DATA_HOME=os.path.join(home, "data"), SDL_AUDIODRIVER="dummy")
        binary = os.path.join(prefix, "bin", "glasstubes")
        run, states = run_game(binary, elsewhere, env, "prefs int jsud 3\nstate\nquit\n")
        if run.returncode != 0 or len(states) != 1:
            return fail(f"first run exited {run.returncode}:\n{run.stderr[-3000:]}")
        if not states[0]["board"]["tubes"]:
            return fail("the installed game built no board (assets not found):\n" + run.stderr[-3000:])
        errors = [e["text"] for e in states[0]["log"] if e["level"] == "error"]
        if errors:
            return fail(f"errors in the log: {errors}")
        stored = [os.path.join(d, f) for d, _, files in os.walk(env["XDG_DATA_HOME"]) for f in files]
        if not stored:
            return fail("nothing was stored in the per-user data folder")
        if os.listdir(elsewhere):
            return fail(f"the game wrote into the folder it was started from: {os.listdir(elsewhere)}")
        run, states = run_game(binary, elsewhere, env, "state\nquit\n")
        if run.returncode != 0 or len(states) != 1:
            return fail(f"second run exited {run.returncode}:\n{run.stderr[-3000:]}")
        if states[0]["level"] != 3 or not states[0]["board"]["tubes"]:
            return fail(f"the progress did not survive: level {states[0]['level']}")
    print("install check: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
