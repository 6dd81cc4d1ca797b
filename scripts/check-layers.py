#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer it may not see.

Tarnix:  platform -> library -> model -> link -> shell/contract
         -> screens/<set> and shell -> app
A screen set sees the contract, never another screen set nor the main
window; the main window sees the contract, never a screen. The screens
reach the reports only through the contract (model/report is not theirs).
Data:    installer/lha -> installer -> installer/app, and nothing of Tarnix.

Usage: check-layers.py [ROOT]   (ROOT defaults to the source tree)
"""
import pathlib
import re
import sys

CORE = ["platform", "library", "model", "link", "shell/contract"]

# What each layer may include, besides itself.
ALLOWED = {
    "platform": [],
    "library": CORE[:1],
    "model": CORE[:2],
    "link": CORE[:3],
    "shell/contract": CORE[:4],
    "shell": CORE,
    "screens/*": CORE,
    "app": CORE + ["shell", "screens/*"],
    "installer/lha": [],
    "installer": ["installer/lha"],
    "installer/app": ["installer/lha", "installer"],
}

# Folders a layer may not include although their layer is one it sees.
FORBIDDEN = {
    "screens/*": ["model/report/"],
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(rel):
    """The layer a path inside the tree belongs to, or None outside them."""
    parts = pathlib.PurePosixPath(rel).parts
    if len(parts) < 2:
        return None
    top = parts[0]
    if top == "screens":
        return "screens/" + parts[1] if len(parts) > 2 else None
    if top in ("shell", "installer") and len(parts) > 2 and parts[1] in ("contract", "lha", "app"):
        return top + "/" + parts[1]
    if top in ("platform", "library", "model", "link", "shell", "app", "installer"):
        return top
    return None


def may_include(src, dst, name=""):
    key = "screens/*" if src.startswith("screens/") else src
    if any(name.startswith(prefix) for prefix in FORBIDDEN.get(key, [])):
        return False
    if src == dst:
        return True
    allowed = ALLOWED["screens/*" if src.startswith("screens/") else src]
    return dst in allowed or (dst.startswith("screens/") and "screens/*" in allowed)


def check(root):
    faults = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        rel = path.relative_to(root).as_posix()
        src = layer_of(rel)
        if src is None:
            continue
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            name = m.group(1)
            # A name without a folder, or one found beside the file, is the
            # file's own layer.
            if "/" not in name or (path.parent / name).exists():
                continue
            dst = layer_of(name)
            if dst is not None and not may_include(src, dst, name):
                faults.append(f"{rel}:{number}: {src} may not include {name} ({dst})")
    return faults


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) cross the layers the wrong way")
        return 1
    print("layers: every include goes down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
