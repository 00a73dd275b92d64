#!/usr/bin/env python3
"""Writes the expected-miss lines of the tour's census from a tour's output.

    scripts/census_misses.py TOUR_OUTPUT [--list FILE] [--write] [--reason TEXT] [--reason-for TEXT:NAME,...]...

TOUR_OUTPUT is what `./scripts/run.sh --tour` printed. Every request or notice kind it never met
becomes a line ("tour unmet-request NAME", "tour unanswered-request NAME", "tour unhandled-answer
NAME", "tour unmet-notice NAME")
under a comment giving its reason, lines of one reason together:
  - the reason a --reason-for gives the kind's name;
  - the reason the list (default tests/content/expected_misses.txt) already gives the line;
  - else, when no source of the client names the kind: "no part of the client builds it" (a
    request) or "no part of the client handles it" (a notice);
  - else TEXT of --reason (default "the tour does not meet it yet"): replace it with the real one.
The block goes to stdout; with --write it replaces the census lines of the list instead (the lines
of those kinds and the "# census: ..." comments above them), at the place the first of them stood,
or at the end.
"""

import argparse
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
KINDS = ("unmet-request", "unanswered-request", "unhandled-answer", "unmet-notice")
# What the tour prints, after the summary, for each kind (Tour::ReportCensus).
PRINTED = {
    "unmet-request": re.compile(r"^tour: requests never sent: (.*)$"),
    "unanswered-request": re.compile(r"^tour: requests sent and never answered: (.*)$"),
    "unhandled-answer": re.compile(r"^tour: requests answered and never handled: (.*)$"),
    "unmet-notice": re.compile(r"^tour: notices never handled \([^)]*\): (.*)$"),
}
COMMENT = "# census: "
# The client's own sources; the realm, tests and tools name every kind, and so do the scripted runs
# of client/ (the tour, the map's play and the duel), which are no part of the game.
SOURCES = ["app", "arena", "client", "core", "crowd", "features", "platform", "sdk", "ui", "world"]
RUNS = ["Tour*", "MapRun*", "ArenaRun*", "ScreenReport*"]


def unmet_kinds(output):
    found = []
    with open(output, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            for kind, pattern in PRINTED.items():
                m = pattern.match(line)
                if m:
                    found += [(kind, name.strip()) for name in m.group(1).split(",") if name.strip()]
    return found


def listed_reasons(lines):
    """The reason above each census line of the list: "kind name" -> reason."""
    reasons, reason = {}, None
    for line in lines:
        text = line.strip()
        if text.startswith(COMMENT):
            reason = text[len(COMMENT):]
        elif text.startswith("tour ") and text.split(" ")[1] in KINDS:
            if reason:
                reasons[text[len("tour "):]] = reason
        elif not text.startswith("#"):
            reason = None
    return reasons


def named_in_sources(name):
    # Msg_Word_Name (the code) or ::Name (the message type) in a source of the client.
    pattern = r"(Msg_[A-Za-z0-9]+_%s\b|::%s\b)" % (name, name)
    dirs = [d for d in SOURCES if os.path.isdir(os.path.join(ROOT, d))]
    excluded = ["--exclude=" + runs for runs in RUNS]
    result = subprocess.run(["grep", "-rqE", "--include=*.cpp", "--include=*.h"] + excluded + [pattern] + dirs, cwd=ROOT)
    return result.returncode == 0


def main():
    parser = argparse.ArgumentParser(description="The census lines of the expected misses from a tour's output.")
    parser.add_argument("output")
    parser.add_argument("--list", default=os.path.join(ROOT, "tests/content/expected_misses.txt"))
    parser.add_argument("--write", action="store_true")
    parser.add_argument("--reason", default="the tour does not meet it yet")
    parser.add_argument("--reason-for", action="append", default=[], metavar="TEXT:NAME,...")
    args = parser.parse_args()
    given = {}
    for item in args.reason_for:
        text, _, names = item.rpartition(":")
        for name in names.split(","):
            if name.strip():
                given[name.strip()] = text

    with open(args.list, encoding="utf-8") as f:
        lines = f.read().splitlines()
    reasons = listed_reasons(lines)
    groups = {}
    for kind, name in unmet_kinds(args.output):
        key = kind + " " + name
        reason = given.get(name) or reasons.get(key)
        if not reason:
            if not named_in_sources(name):
                reason = "no part of the client builds it" if kind != "unmet-notice" else "no part of the client handles it"
            else:
                reason = args.reason
        groups.setdefault(reason, []).append("tour " + key)
    block = []
    for reason, group in groups.items():
        block.append(COMMENT + reason)
        block += group
        block.append("")
    if not args.write:
        print("\n".join(block), end="")
        return 0

    kept, at = [], None
    for line in lines:
        text = line.strip()
        if text.startswith(COMMENT) or (text.startswith("tour ") and len(text.split(" ")) > 1 and text.split(" ")[1] in KINDS):
            if at is None:
                at = len(kept)
            continue
        kept.append(line)
    if at is None:
        at = len(kept)
        if kept and kept[-1].strip():
            kept.append("")
            at += 1
    # No blank line left doubled where the old block stood.
    while at < len(kept) and not kept[at].strip() and block and not block[-1]:
        del kept[at]
    kept[at:at] = block
    with open(args.list, "w", encoding="utf-8") as f:
        f.write("\n".join(kept).rstrip("\n") + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
