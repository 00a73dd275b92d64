#!/usr/bin/env python3
"""Reads, prints and edits screen templates (assets/templates/screens/*.json) by node path.

A node path is the names from the template's root down, without the root's own name
("Root/mTitleRoot/mTitle"); "" is the root. Writing keeps the files' formatting (one-space
indent, the trailing newline as it was).

  tmpl.py tree FILE [PATH]            the tree below PATH: name, active flag, size, position, parts
  tmpl.py set FILE PATH KEY=VALUE...  pos=x,y[,z] size=w,h pivot=x,y anchors=x0,y0,x1,y1
                                      active=true|false font=N text=... (Text fields), drop=pos
  tmpl.py layout FILE PATH KIND JSON  gives the node a layout group (VerticalLayoutGroup,
                                      HorizontalLayoutGroup, GridLayoutGroup) with the fields

As a module: load(file) -> Template, Template.node(path), Template.rect(path) and the setters
below, then Template.save().
"""
import json
import sys


class Template:
    def __init__(self, path):
        self.path = path
        with open(path, encoding="utf-8") as f:
            text = f.read()
        self.newline = text.endswith("\n")
        self.root = json.loads(text)

    def save(self):
        text = json.dumps(self.root, indent=1, ensure_ascii=False)
        if self.newline:
            text += "\n"
        with open(self.path, "w", encoding="utf-8") as f:
            f.write(text)

    def node(self, path):
        n = self.root
        if path in ("", "."):
            return n
        for name in path.split("/"):
            found = [c for c in n.get("children", []) if c.get("name") == name]
            if not found:
                raise KeyError(f"{self.path}: no node {path} (stopped at {name})")
            n = found[0]
        return n

    @staticmethod
    def component(node, kind, create=False, after="RectTransform"):
        comps = node.setdefault("components", []) if create else node.get("components", [])
        for c in comps:
            if c.get("type") == kind:
                return c
        if not create:
            return None
        c = {"type": kind}
        at = next((i + 1 for i, x in enumerate(comps) if x.get("type") == after), len(comps))
        comps.insert(at, c)
        return c

    def rect_fields(self, path):
        n = self.node(path)
        c = self.component(n, "RectTransform", create=True, after=None)
        return c.setdefault("fields", {})

    def set_pos(self, path, x, y, z=0):
        n = self.node(path)
        n["position"] = [num(x), num(y), num(z)]
        reorder(n)

    def drop_pos(self, path):
        self.node(path).pop("position", None)

    def set_size(self, path, w, h):
        self.rect_fields(path)["size"] = [num(w), num(h)]

    def set_pivot(self, path, x, y):
        self.rect_fields(path)["pivot"] = [num(x), num(y)]

    def set_anchors(self, path, x0, y0, x1, y1):
        f = self.rect_fields(path)
        f["anchorMin"] = [num(x0), num(y0)]
        f["anchorMax"] = [num(x1), num(y1)]

    def stretch(self, path, left=0, right=0, top=0, bottom=0):
        """Anchors the node across its parent with the given insets (pivot at the centre)."""
        self.set_anchors(path, 0, 0, 1, 1)
        self.set_size(path, -(left + right), -(top + bottom))
        self.set_pivot(path, 0.5, 0.5)
        self.set_pos(path, (left - right) / 2, (bottom - top) / 2)

    def scroll_area(self, path, fit=None):
        """Lays a scroll area out as the scroll code reads it: the viewport fills the area with its
        origin at the top left, the content hangs from there (local 0 is the start of the scroll),
        growing along `fit` ("vertical" or "horizontal") to hold its cells."""
        n = self.node(path)
        f = (self.component(n, "RectTransform") or {}).get("fields", {})
        w, h = f.get("size", [100, 100])
        px, py = f.get("pivot", [0.5, 0.5])
        scroll = self.component(n, "ScrollRect").get("fields", {})
        vp = scroll.get("viewport")
        content = scroll.get("content")
        if vp:
            self.set_anchors(path + "/" + vp, 0, 0, 1, 1)
            self.set_size(path + "/" + vp, 0, 0)
            self.set_pivot(path + "/" + vp, 0, 1)
            self.set_pos(path + "/" + vp, -px * w, (1 - py) * h)
        if content:
            c = path + "/" + content
            self.set_pivot(c, 0, 1)
            self.set_anchors(c, 0.5, 0.5, 0.5, 0.5)
            self.set_pos(c, 0, 0)
            if fit:
                fitter = self.component(self.node(c), "ContentSizeFitter", create=True, after="VerticalLayoutGroup")
                fitter["fields"] = {"verticalFit" if fit == "vertical" else "horizontalFit": 2}

    def set_active(self, path, on):
        n = self.node(path)
        if on:
            n.pop("active", None)
        else:
            n["active"] = False
        reorder(n)

    def text_fields(self, path):
        c = self.component(self.node(path), "Text")
        if c is None:
            raise KeyError(f"{self.path}: {path} has no Text")
        return c.setdefault("fields", {})

    def set_layout(self, path, kind, fields):
        n = self.node(path)
        for k in ("VerticalLayoutGroup", "HorizontalLayoutGroup", "GridLayoutGroup"):
            if k != kind:
                n["components"] = [c for c in n.get("components", []) if c.get("type") != k]
        c = self.component(n, kind, create=True)
        c["fields"] = fields

    def walk(self, node=None, path=""):
        node = node or self.root
        yield path, node
        for c in node.get("children", []):
            yield from self.walk(c, (path + "/" if path else "") + c.get("name", ""))


KEY_ORDER = ["name", "layer", "components", "position", "rotation", "euler", "scale", "active", "children"]


def reorder(n):
    """Keeps a node's keys in the order the templates use."""
    keys = sorted(n.keys(), key=lambda k: KEY_ORDER.index(k) if k in KEY_ORDER else len(KEY_ORDER))
    items = [(k, n[k]) for k in keys]
    n.clear()
    n.update(items)


def num(v):
    v = float(v)
    return int(v) if v == int(v) else round(v, 3)


def describe(node):
    parts = []
    rt = Template.component(node, "RectTransform")
    f = (rt or {}).get("fields", {})
    if "size" in f:
        parts.append("size=%s,%s" % tuple(f["size"]))
    if "anchorMin" in f or "anchorMax" in f:
        parts.append("anchors=%s,%s,%s,%s" % tuple(f.get("anchorMin", [0.5, 0.5]) + f.get("anchorMax", [0.5, 0.5])))
    if "pivot" in f:
        parts.append("pivot=%s,%s" % tuple(f["pivot"]))
    if "position" in node:
        parts.append("pos=%s,%s" % tuple(node["position"][:2]))
    kinds = [c.get("type") for c in node.get("components", []) if c.get("type") != "RectTransform"]
    if kinds:
        parts.append("[" + " ".join(kinds) + "]")
    t = Template.component(node, "Text")
    if t and t.get("fields", {}).get("text"):
        parts.append(repr(t["fields"]["text"][:30]))
    if node.get("active") is False:
        parts.append("OFF")
    return " ".join(parts)


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    cmd, file = argv[1], argv[2]
    t = Template(file)
    if cmd == "tree":
        base = argv[3] if len(argv) > 3 else ""
        start = t.node(base)
        for path, node in t.walk(start, base):
            depth = path.count("/") + (1 if path else 0) - (base.count("/") + (1 if base else 0))
            print("  " * depth + (path.rsplit("/", 1)[-1] or node.get("name", "")) + "  " + describe(node))
        return 0
    if cmd == "set":
        path = argv[3]
        for kv in argv[4:]:
            k, _, v = kv.partition("=")
            vals = v.split(",")
            if k == "pos":
                t.set_pos(path, *vals)
            elif k == "drop" and v == "pos":
                t.drop_pos(path)
            elif k == "size":
                t.set_size(path, *vals)
            elif k == "pivot":
                t.set_pivot(path, *vals)
            elif k == "anchors":
                t.set_anchors(path, *vals)
            elif k == "active":
                t.set_active(path, v == "true")
            elif k == "font":
                t.text_fields(path)["fontSize"] = int(v)
            elif k == "text":
                t.text_fields(path)["text"] = v
            else:
                raise SystemExit(f"unknown key {k}")
        t.save()
        return 0
    if cmd == "layout":
        t.set_layout(argv[3], argv[4], json.loads(argv[5]))
        t.save()
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
