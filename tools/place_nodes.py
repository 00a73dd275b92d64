#!/usr/bin/env python3
"""Places the nodes of a screen template by path, keeping the file's JSON formatting.

    tools/place_nodes.py TEMPLATE.json PLACEMENTS.txt [PLACEMENTS.txt ...]

Each line of a placements file names a node by its path below the template's root object and
sets some of its fields:

    cd Root/mHeroDetailPage                  following relative paths start here ("cd" alone: the root)
    mHeroName  pos=-300,420 size=400,60      position (x,y; z kept or 0), RectTransform size
    /Root/mTitle  pivot=0.5,1 amin=0.5,1 amax=0.5,1   an absolute path ignores "cd"
    .  size=1200,900                         "." is the "cd" node itself
    Info  Text.fontSize=28 Image.raycastTarget=false  any component field, as JSON
    Info  VerticalLayoutGroup+spacing=12     "+" adds the component when it is missing
    Info  active=false                       the node's active flag; "active=-" removes it
    mButton  index=0                         moves the node to that place among its siblings (drawn first)

A missing node or a malformed line stops the tool before anything is written.
"""

import json
import shlex
import sys


def find(root, path):
    node = root
    if path in ("", "."):
        return node
    for name in path.split("/"):
        if name == "":
            continue
        nxt = [c for c in node.get("children", []) if c.get("name") == name]
        if not nxt:
            raise KeyError(path)
        node = nxt[0]
    return node


def numbers(text):
    return [float(x) if ("." in x or "e" in x) else int(x) for x in text.split(",")]


def component(node, kind, add):
    comps = node.setdefault("components", [])
    for c in comps:
        if c.get("type") == kind:
            return c
    if not add:
        raise KeyError("component " + kind)
    c = {"type": kind}
    comps.append(c)
    return c


def set_key_after(node, key, value, after):
    """Sets node[key], placing a new key right after `after` so files keep one order."""
    if key in node:
        node[key] = value
        return
    items = list(node.items())
    node.clear()
    placed = False
    for k, v in items:
        node[k] = v
        if k == after:
            node[key] = value
            placed = True
    if not placed:
        node[key] = value


def parent_of(root, full):
    head, _, _ = full.rpartition("/")
    return find(root, head)


def apply(root, line, base):
    parts = shlex.split(line, comments=True)
    if not parts:
        return base
    if parts[0] == "cd":
        return parts[1] if len(parts) > 1 else ""
    path = parts[0]
    if path.startswith("/"):
        full = path[1:]
    elif path == ".":
        full = base
    else:
        full = (base + "/" + path) if base else path
    node = find(root, full)
    for assign in parts[1:]:
        key, _, value = assign.partition("=")
        if key == "pos":
            xy = numbers(value)
            old = node.get("position", [0, 0, 0])
            z = xy[2] if len(xy) > 2 else old[2]
            set_key_after(node, "position", [xy[0], xy[1], z], "components")
        elif key == "index":
            siblings = parent_of(root, full)["children"]
            siblings.remove(node)
            siblings.insert(int(value), node)
        elif key == "active":
            if value == "-":
                node.pop("active", None)
            else:
                set_key_after(node, "active", value == "true", "name")
        elif key in ("size", "pivot", "amin", "amax"):
            rt = component(node, "RectTransform", True)
            fields = rt.setdefault("fields", {})
            name = {"amin": "anchorMin", "amax": "anchorMax"}.get(key, key)
            fields[name] = numbers(value)
        elif key == "anchor":
            rt = component(node, "RectTransform", True)
            fields = rt.setdefault("fields", {})
            fields["anchorMin"] = numbers(value)
            fields["anchorMax"] = numbers(value)
        elif "." in key or "+" in key:
            add = "+" in key
            kind, _, field = key.replace("+", ".").partition(".")
            c = component(node, kind, add)
            fields = c.setdefault("fields", {})
            if value == "-":
                fields.pop(field, None)
                if not fields:
                    c.pop("fields")
            else:
                fields[field] = json.loads(value)
        else:
            raise ValueError("unknown setting " + assign)
    return base


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        text = f.read()
    root = json.loads(text)
    for spec in argv[2:]:
        base = ""
        with open(spec, encoding="utf-8") as f:
            for n, line in enumerate(f, 1):
                try:
                    base = apply(root, line, base)
                except (KeyError, ValueError, IndexError) as e:
                    sys.stderr.write("%s:%d: %s\n" % (spec, n, e))
                    return 1
    out = json.dumps(root, indent=1, ensure_ascii=False)
    if text.endswith("\n"):
        out += "\n"
    with open(argv[1], "w", encoding="utf-8") as f:
        f.write(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
