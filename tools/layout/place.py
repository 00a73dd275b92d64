#!/usr/bin/env python3
"""Places the nodes of a screen template by node path, keeping the file's formatting.

    tools/layout/place.py TEMPLATE.json @PATH key=value... [@PATH key=value...]...

PATH is a node path below the template's root ("Root/mTitle"; "." is the root itself; "name#2" the
second child of that name). Keys:
    pos=x,y[,z]        the node's local position (from its parent's pivot)
    size=w,h           the RectTransform's size offset
    pivot=x,y  anchorMin=x,y  anchorMax=x,y  anchor=x,y (both anchors)
    active=true|false  the node's active flag
    index=N            moves the node to place N among its siblings (0: first, drawn below the rest)
    child=NAME         goes on with the node's child of that name, added last (an element of the
                       node's size, on its pivot) when it has none
    Type.field=VALUE   a field of the node's first component of that type (VALUE as JSON, or
                       numbers joined by commas); the component is added when the node has none
    -Type              removes the node's components of that type
A file is written only when every path was found, and only a file in the one-space form the
templates are kept in (others are refused, so that their own form stays).
"""

import json
import sys


def parse_value(text):
    try:
        return json.loads(text)
    except ValueError:
        pass
    parts = text.split(",")
    try:
        return [float(p) if "." in p or "e" in p.lower() else int(p) for p in parts] if len(parts) > 1 else text
    except ValueError:
        return text


def numbers(text, count):
    values = [float(p) for p in text.split(",")]
    if len(values) < count:
        raise ValueError(f"{text}: wants {count} numbers")
    return [int(v) if v == int(v) else v for v in values]


def find(root, path):
    """The node and its parent (none for the root)."""
    if path in (".", ""):
        return root, None
    node = root
    parent = None
    for part in path.split("/"):
        name, _, nth = part.partition("#")
        nth = int(nth) if nth else 1
        found = [c for c in node.get("children", []) if c.get("name") == name]
        if len(found) < nth:
            raise KeyError(f"no node {path} (at {part})")
        parent, node = node, found[nth - 1]
    return node, parent


def add_child(node, name):
    for c in node.get("children", []):
        if c.get("name") == name:
            return c
    size = next((c.get("fields", {}).get("size") for c in node.get("components", []) if c.get("type") == "RectTransform"), None)
    child = {"name": name, "components": [{"type": "RectTransform", "fields": {"size": list(size or [100, 100])}}]}
    node.setdefault("children", []).append(child)
    return child


def component(node, kind, add=True):
    for c in node.setdefault("components", []):
        if c.get("type") == kind:
            return c
    if not add:
        return None
    c = {"type": kind}
    node["components"].append(c)
    return c


def fields(node, kind):
    return component(node, kind).setdefault("fields", {})


def apply(node, parent, key, value):
    if key == "index":
        if parent is None:
            raise KeyError("the root has no siblings")
        siblings = parent["children"]
        siblings.remove(node)
        siblings.insert(int(value), node)
    elif key == "pos":
        v = numbers(value, 2)
        node["position"] = v + [0] * (3 - len(v))
    elif key in ("size", "pivot", "anchorMin", "anchorMax"):
        fields(node, "RectTransform")[key] = numbers(value, 2)
    elif key == "anchor":
        f = fields(node, "RectTransform")
        f["anchorMin"] = numbers(value, 2)
        f["anchorMax"] = numbers(value, 2)
    elif key == "active":
        node["active"] = value == "true"
    elif "." in key:
        kind, _, field = key.partition(".")
        fields(node, kind)[field] = parse_value(value)
    else:
        raise KeyError(f"unknown key {key}")


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    file = argv[1]
    with open(file, encoding="utf-8") as f:
        text = f.read()
    root = json.loads(text)
    tail = text[len(text.rstrip("\n")):]
    forms = [json.dumps(root, indent=1, ensure_ascii=a) + tail for a in (False, True)]
    if text not in forms:
        raise SystemExit(f"{file}: not in the one-space form this tool writes; edit it by hand")
    ascii_only = text == forms[1] and text != forms[0]
    node = parent = None
    for arg in argv[2:]:
        if arg.startswith("@"):
            node, parent = find(root, arg[1:])
        elif node is None:
            raise SystemExit(f"{arg}: no @PATH before it")
        elif arg.startswith("child="):
            node, parent = add_child(node, arg[len("child="):]), node
        elif arg.startswith("-"):
            node["components"] = [c for c in node.get("components", []) if c.get("type") != arg[1:]]
        else:
            key, _, value = arg.partition("=")
            apply(node, parent, key, value)
    out = json.dumps(root, indent=1, ensure_ascii=ascii_only) + tail
    with open(file, "w", encoding="utf-8") as f:
        f.write(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
