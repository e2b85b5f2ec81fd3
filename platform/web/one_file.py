#!/usr/bin/env python3
"""Writes the site's pages from its index.html: the page itself with its icon inlined (a data: URL,
no request of its own), or with --one-file the one-file page: the program, its script, the two
faces and the icon inlined (data: URLs and an inline script), so that it opens from disk, where a
browser refuses to fetch the site's other files.

Usage: one_file.py [--one-file] SITE_DIR SOURCE_HTML OUT_HTML
Each replacement must find exactly the text it expects: a changed index.html stops the build
here rather than giving a page that still reaches for a file."""
import base64
import pathlib
import sys


def data_url(path, mime):
    return f"data:{mime};base64,{base64.b64encode(path.read_bytes()).decode('ascii')}"


def main():
    args = sys.argv[1:]
    one_file = args[:1] == ["--one-file"]
    args = args[1:] if one_file else args
    if len(args) != 3:
        sys.exit("usage: one_file.py [--one-file] SITE_DIR SOURCE_HTML OUT_HTML")
    site, source, out = (pathlib.Path(a) for a in args)
    html = source.read_text(encoding="utf-8")
    script = (site / "river-crossing.js").read_text(encoding="utf-8")
    # An inline script ends at the first "</script": none may stand inside it.
    script = script.replace("</script", "<\\/script")

    def replace(old, new):
        nonlocal html
        if html.count(old) != 1:
            sys.exit(f"one_file.py: expected one {old!r} in {source}, found {html.count(old)}")
        html = html.replace(old, new)

    replace('href="river-crossing.svg"', f'href="{data_url(site / "river-crossing.svg", "image/svg+xml")}"')
    if not one_file:
        out.write_text(html, encoding="utf-8")
        return

    # Nothing to preload: everything is in the page.
    lines = html.splitlines(keepends=True)
    preloads = [line for line in lines if 'rel="preload"' in line]
    if len(preloads) != 3:
        sys.exit(f"one_file.py: expected 3 preloads in {source}, found {len(preloads)}")
    html = "".join(line for line in lines if line not in preloads)
    replace("const wasm = 'river-crossing.wasm';",
            f"const wasm = '{data_url(site / 'river-crossing.wasm', 'application/wasm')}';")
    for face in ("Regular", "Bold"):
        name = f"LiberationSans-{face}.ttf"
        replace(f"'url({name})'", f"'url({data_url(site / name, 'font/ttf')})'")
    # (async and fetchpriority mean nothing to an inline script: it runs where it stands)
    replace('<script src="river-crossing.js" async fetchpriority="high"></script>',
            f"<script>\n{script}\n</script>")
    out.write_text(html, encoding="utf-8")


main()
