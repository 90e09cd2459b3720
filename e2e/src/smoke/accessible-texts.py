#!/usr/bin/python3
"""Prints what the accessibility bus shows of one window: a JSON list of its
nodes, each with its role, its name and its text, in tree order.

accessible-texts.py APPLICATION WINDOW_TITLE
Exit status 1 when the application has no window of that title.
"""
import json
import sys

import pyatspi

# Deep enough for a web page's document; a cycle in a broken tree ends here.
deepest = 60


def texts(node, depth, out):
    try:
        entry = {"role": node.getRoleName(), "name": node.name or ""}
        try:
            text = node.queryText()
            entry["text"] = text.getText(0, text.characterCount)
        except NotImplementedError:
            entry["text"] = ""
        out.append(entry)
        children = [node.getChildAtIndex(i) for i in range(node.childCount)] if depth < deepest else []
    except Exception:
        # A node that goes away while it is read is left out.
        return
    for child in children:
        if child is not None:
            texts(child, depth + 1, out)


def main():
    application, title = sys.argv[1], sys.argv[2]
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None or app.name != application:
            continue
        for window in app:
            if window is not None and window.name == title:
                out = []
                texts(window, 0, out)
                json.dump(out, sys.stdout, ensure_ascii=False)
                return 0
    return 1


if __name__ == "__main__":
    sys.exit(main())
