#!/usr/bin/env python3
"""Puts the browser build's site together: the program's files, the page, the icons, the web
app manifest and a service worker whose cache holds every file of this build. The worker's
cache is named after a hash of all the files, so a new build fills a new cache and drops the
old one whole."""

import argparse
import hashlib
import json
import shutil
from pathlib import Path

MANIFEST = {
    "name": "Glass Tubes",
    "short_name": "Glass Tubes",
    "description": "Sort the coloured balls so that each glass tube holds one colour.",
    "start_url": "./",
    "scope": "./",
    "display": "standalone",
    "orientation": "portrait",
    "background_color": "#1b2a4a",
    "theme_color": "#1b2a4a",
    "icons": [
        {"src": "icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any"},
        {"src": "icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any"},
    ],
}


def main() -> None:
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True, help="glasstubes.js; its .wasm and .data lie beside it")
    ap.add_argument("--page", required=True, help="folder with index.html, page.js and sw.js")
    ap.add_argument("--icons", required=True, help="folder with icon-192.png and icon-512.png")
    ap.add_argument("--out", required=True)
    a = ap.parse_args()

    out = Path(a.out)
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    program = Path(a.program)
    page = Path(a.page)
    icons = Path(a.icons)
    sources = [program, program.with_suffix(".wasm"), program.with_suffix(".data"),
               page / "index.html", page / "page.js", icons / "icon-192.png", icons / "icon-512.png"]
    for src in sources:
        if not src.is_file():
            raise SystemExit(f"make_site: {src} is missing")
        shutil.copyfile(src, out / src.name)
    (out / "manifest.webmanifest").write_text(json.dumps(MANIFEST, indent=2) + "\n")

    files = sorted(p.name for p in out.iterdir())
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (out / name).read_bytes())
    worker = (page / "sw.js").read_text()
    worker = worker.replace("@BUILD@", digest.hexdigest()[:16])
    worker = worker.replace("@FILES@", json.dumps(["./"] + files))
    (out / "sw.js").write_text(worker)


if __name__ == "__main__":
    main()
