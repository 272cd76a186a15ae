#!/usr/bin/env python3
"""Checks every link of a whole site: each href and src of every page, and each page the
search index names, leads to a file of the site (and to an id on it, for a #fragment);
nothing is loaded from elsewhere (no scheme, no //host). Prints each broken link and
exits 1 when there is any.

    check_links.py SITE_FOLDER
"""
import html.parser
import json
import os
import re
import sys
import urllib.parse


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.links, self.ids = [], set()

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if name == "id":
                self.ids.add(value)
            if name in ("href", "src", "action", "data-index") and value is not None:
                self.links.append((tag, name, value))


def pages(root):
    for folder, _, files in os.walk(root):
        for name in files:
            if name.endswith(".html"):
                yield os.path.join(folder, name)


def main(root):
    parsed = {}
    for path in pages(root):
        page = Page()
        with open(path, encoding="utf-8") as f:
            page.feed(f.read())
        parsed[os.path.realpath(path)] = page
    problems = []
    checked = 0
    for path, page in parsed.items():
        where = os.path.relpath(path, root)
        for tag, attribute, value in page.links:
            checked += 1
            url = urllib.parse.urlsplit(value)
            if url.scheme or url.netloc or value.startswith("//"):
                problems.append(f"{where}: <{tag} {attribute}> leaves the site: {value}")
                continue
            target = path if not url.path else os.path.realpath(
                os.path.join(os.path.dirname(path), urllib.parse.unquote(url.path)))
            if not target.startswith(os.path.realpath(root) + os.sep):
                problems.append(f"{where}: <{tag} {attribute}> outside the site: {value}")
            elif not os.path.isfile(target):
                problems.append(f"{where}: <{tag} {attribute}> no such file: {value}")
            elif url.fragment and (target not in parsed or url.fragment not in parsed[target].ids):
                problems.append(f"{where}: <{tag} {attribute}> no such id: {value}")
    index = os.path.join(root, "assets", "search-index.js")
    with open(index, encoding="utf-8") as f:
        text = f.read()
    data = json.loads(re.search(r"boxtallySearchIndex\((.*)\);\s*$", text, re.S).group(1))
    for kind in ("players", "teams"):
        for name, target, _ in data[kind]:
            checked += 1
            if not os.path.isfile(os.path.join(root, target)):
                problems.append(f"search index: {name}: no such page: {target}")
    for problem in problems:
        print(problem)
    print(f"{checked} links of {len(parsed)} pages checked, {len(problems)} broken")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
