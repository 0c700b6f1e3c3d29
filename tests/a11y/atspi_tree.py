#!/usr/bin/python3
"""Prints, as one JSON document, the accessible tree that a process exports
over the AT-SPI bus: what a screen reader such as Orca reads.

    atspi_tree.py PID [TIMEOUT_SECONDS]

Each node: {"role", "name", "description", "showing", "focusable",
"focused", "enabled", "checked", "path", "children": [...]}, "extents"
([x, y, width, height] on the screen) for nodes drawn on it, and for nodes
that offer the Text interface also "text" (getText over the whole text) and
"characterCount": what any client of the bus can read of a field. Exits 1
with a message on stderr when the process does not appear on the bus in
time."""

import json
import sys
import time

import pyatspi


def node(acc, path):
    states = acc.getState()
    children = []
    for index in range(acc.childCount):
        child = acc.getChildAtIndex(index)
        if child is not None:
            children.append(node(child, path + [index]))
    result = {
        "role": acc.getRoleName(),
        "name": acc.name or "",
        "description": acc.description or "",
        "showing": states.contains(pyatspi.STATE_SHOWING),
        "focusable": states.contains(pyatspi.STATE_FOCUSABLE),
        "focused": states.contains(pyatspi.STATE_FOCUSED),
        # What a screen reader calls "dimmed" or "unavailable" is the lack
        # of both of these.
        "enabled": states.contains(pyatspi.STATE_ENABLED) and states.contains(pyatspi.STATE_SENSITIVE),
        "checked": states.contains(pyatspi.STATE_CHECKED),
        "path": path,
        "children": children,
    }
    try:
        text = acc.queryText()
    except NotImplementedError:
        text = None
    try:
        box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        result["extents"] = [box.x, box.y, box.width, box.height]
    except NotImplementedError:
        pass
    if text is not None:
        result["text"] = text.getText(0, -1)
        result["characterCount"] = text.characterCount
    return result


def find_application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:  # an application that left the bus meanwhile
            continue
    return None


def main():
    pid = int(sys.argv[1])
    timeout = float(sys.argv[2]) if len(sys.argv) > 2 else 20.0
    deadline = time.monotonic() + timeout
    app = find_application(pid)
    while app is None and time.monotonic() < deadline:
        time.sleep(0.2)
        app = find_application(pid)
    if app is None:
        print("atspi_tree: process %d is not on the accessibility bus" % pid, file=sys.stderr)
        return 1
    json.dump(node(app, []), sys.stdout, ensure_ascii=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
