#!/usr/bin/env python3
"""Bundles the page's ES modules into one classic script: each module in its own function scope,
in dependency order, its imports bound to the exports of the modules it names; the entry module's
exports become the script's own top-level names (for page.cpp and the tests).

Only the module syntax the page uses is taken, and anything else stops the build with FILE:LINE:
  import { a, b as c } from './other.mjs';      (relative .mjs paths only)
  export function f() / export async function f() / export class C / export const x = ...;
  export { a, b as c };
Refused: default imports and exports, `import * as`, `export *`, re-exports (`export ... from`),
imports for their effect alone, dynamic `import()` and `import.meta`, `export let` and `export var`
(an importer would keep the first value: export a function that reads it), a name a module imports
that the other does not export, and a cycle of imports. A module that is not among the sources is
looked for under each --path folder at the same place relative to the entry's folder (a generated
module, such as the protocol's table).

Usage: bundle.py ENTRY.mjs OUT.js [--path DIR]... [--strip-comments]"""
import os
import pathlib
import re
import sys

IDENT = r"[A-Za-z_$][\w$]*"
# After these a slash begins a regular expression, not a division.
REGEX_AFTER_CHARS = set("(,=:[!&|?{};+-*%<>~^")
REGEX_AFTER_WORDS = {"return", "typeof", "case", "do", "else", "in", "of", "new", "delete", "void",
                     "throw", "instanceof", "yield", "await"}


class BundleError(Exception):
    pass


def fail(path, text, offset, message):
    line = text.count("\n", 0, offset) + 1
    raise BundleError(f"{path}:{line}: {message}")


def lex(path, text):
    """Each character's kind: 'c' code, 'm' comment, 's' inside a string, template or regular
    expression literal (its delimiters included)."""
    kinds = bytearray(b"c" * len(text))
    i, n = 0, len(text)
    stack = []  # for each open ${ of a template: the brace depth it closes at
    depth = 0
    last = ""  # the last significant code character, or the last word

    def mark(start, end, kind):
        kinds[start:end] = kind * (end - start)

    def template(i):
        """Scans a template from after a backtick or a closing } of ${: returns where it goes on."""
        nonlocal depth, last
        start = i
        while i < n:
            c = text[i]
            if c == "\\":
                i += 2
                continue
            if c == "`":
                mark(start, i + 1, b"s")
                return i + 1
            if c == "$" and text.startswith("${", i):
                mark(start, i + 2, b"s")
                last = "("
                stack.append(depth)
                depth += 1
                return i + 2
            i += 1
        fail(path, text, start, "a template literal never ends")

    while i < n:
        c = text[i]
        if c in " \t\r\n":
            i += 1
        elif text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            mark(i, end, b"m")
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            if end < 0:
                fail(path, text, i, "a comment never ends")
            mark(i, end + 2, b"m")
            i = end + 2
        elif c in "'\"":
            start, i = i, i + 1
            while i < n and text[i] != c:
                if text[i] == "\n":
                    fail(path, text, start, "a string never ends on its line")
                i += 2 if text[i] == "\\" else 1
            if i >= n:
                fail(path, text, start, "a string never ends")
            mark(start, i + 1, b"s")
            i += 1
            last = c
        elif c == "`":
            mark(i, i + 1, b"s")
            i = template(i + 1)
            last = "`"
        elif c == "/" and (last == "" or last in REGEX_AFTER_CHARS or last in REGEX_AFTER_WORDS):
            start, i, in_class = i, i + 1, False
            while i < n:
                ch = text[i]
                if ch == "\n":
                    fail(path, text, start, "a regular expression never ends on its line")
                if ch == "\\":
                    i += 2
                    continue
                if ch == "[":
                    in_class = True
                elif ch == "]":
                    in_class = False
                elif ch == "/" and not in_class:
                    break
                i += 1
            if i >= n:
                fail(path, text, start, "a regular expression never ends")
            i += 1
            while i < n and (text[i].isalnum() or text[i] == "_"):
                i += 1  # its flags
            mark(start, i, b"s")
            last = "/re"
        elif c == "}" and stack and depth - 1 == stack[-1]:
            stack.pop()
            depth -= 1
            mark(i, i + 1, b"s")
            i = template(i + 1)
            last = "`"
        else:
            word = re.match(r"[\w$]+", text[i:i + 64])
            if word:
                last = word.group(0)
                i += len(last)
                continue
            if c == "{":
                depth += 1
            elif c == "}":
                depth -= 1
            last = c
            i += 1
    return kinds


class Module:
    def __init__(self, path, name):
        self.path = path
        self.name = name  # its path from the entry's folder (or from the --path folder it is in)
        self.var = "$" + re.sub(r"\W", "_", self.name.removesuffix(".mjs"))
        self.text = path.read_text(encoding="utf-8")
        self.kinds = lex(self.name, self.text)
        # The text with every comment and literal blanked (newlines kept): where statements are found.
        self.code = "".join(ch if k == ord("c") or ch == "\n" else " "
                            for ch, k in zip(self.text, self.kinds))
        self.imports = []  # (offset, specifier, [(imported, local)], statement end)
        self.exports = {}  # exported name -> local name
        self.edits = []  # (start, end, replacement)

    def error(self, offset, message):
        fail(self.name, self.text, offset, message)

    def depths(self):
        depth, out = 0, []
        for ch in self.code:
            out.append(depth)
            if ch in "{([":
                depth += 1
            elif ch in "})]":
                depth -= 1
        return out

    def literal_at(self, start):
        """The value of the string literal that begins first at or after start."""
        i = start
        while self.kinds[i] != ord("s"):
            i += 1
        quote, j = self.text[i], i + 1
        while self.text[j] != quote:
            j += 2 if self.text[j] == "\\" else 1
        return self.text[i + 1:j]

    def statement_end(self, start, depth_at):
        """The offset after the ';' that ends the statement begun at start (same depth)."""
        d0 = depth_at[start]
        for i in range(start, len(self.code)):
            if self.code[i] == ";" and depth_at[i] == d0:
                return i + 1
        self.error(start, "a statement of the module's imports or exports must end with ';'")

    def names(self, offset, inner, what):
        pairs = []
        for part in inner.split(","):
            part = part.strip()
            if not part:
                continue
            m = re.fullmatch(rf"({IDENT})(?:\s+as\s+({IDENT}))?", part)
            if not m:
                self.error(offset, f"cannot read the {what} name {part!r}")
            if m.group(1) == "default" or m.group(2) == "default":
                self.error(offset, "default imports and exports are not taken: name them")
            pairs.append((m.group(1), m.group(2) or m.group(1)))
        return pairs

    def parse(self):
        code, depth_at = self.code, self.depths()
        for m in re.finditer(r"(?<![\w$.])(import|export)(?![\w$])", code):
            at, word = m.start(), m.group(1)
            after = code[m.end():].lstrip()
            if word == "import" and after.startswith("("):
                self.error(at, "dynamic import() is not taken: import the names at the top")
            if word == "import" and after.startswith("."):
                self.error(at, "import.meta is not taken")
            if depth_at[at] != 0:
                self.error(at, f"{word} inside a block")
            if word == "import":
                self.parse_import(at, depth_at)
            else:
                self.parse_export(at, depth_at)

    def parse_import(self, at, depth_at):
        end = self.statement_end(at, depth_at)
        statement = " ".join(self.code[at:end].split())
        if re.match(r"import \*", statement):
            self.error(at, "import * is not taken: import the names")
        m = re.fullmatch(r"import ?\{([^{}]*)\} ?from ?;", statement)  # (the string is blanked)
        if not m:
            if re.match(rf"import {IDENT}", statement):
                self.error(at, "default imports are not taken: import { name } from './module.mjs'")
            if re.fullmatch(r"import ?;", statement):
                self.error(at, "a module is imported for its names only: import { name } from ...")
            self.error(at, "cannot read this import: import { a, b as c } from './module.mjs';")
        specifier = self.literal_at(self.code.index("from", at) + 4)
        if not re.fullmatch(r"\.\.?/[^'\"]*\.mjs", specifier):
            self.error(at, f"'{specifier}': only relative paths of .mjs modules are taken")
        self.imports.append((at, specifier, self.names(at, m.group(1), "imported"), end))

    def parse_export(self, at, depth_at):
        rest = self.code[at + len("export"):]
        body = rest.lstrip()
        keyword_end = at + len("export") + (len(rest) - len(body))
        if body.startswith("default"):
            self.error(at, "default exports are not taken: export a name")
        if body.startswith("*"):
            self.error(at, "export * is not taken: export the names")
        if body.startswith("{"):
            end = self.statement_end(at, depth_at)
            statement = " ".join(self.code[at:end].split())
            m = re.fullmatch(r"export ?\{([^{}]*)\} ?;", statement)
            if not m:
                self.error(at, "re-exports (export ... from) are not taken: import, then export")
            for local, exported in self.names(at, m.group(1), "exported"):
                if not re.search(rf"(?<![\w$.])(function\*?|class|const|let|var)\s+{re.escape(local)}(?![\w$])",
                                 self.code):
                    self.error(at, f"exports {local}, which the module does not declare")
                self.add_export(at, exported, local)
            self.edits.append((at, end, "\n" * self.text.count("\n", at, end)))
            return
        m = re.match(rf"(async\s+function\s*\*?|function\s*\*?|class|const|let|var)\s*({IDENT})?", body)
        if not m:
            self.error(at, "cannot read this export: export function, class or const NAME")
        kind, name = m.group(1), m.group(2)
        if kind in ("let", "var"):
            self.error(at, f"export {kind} is not taken (an importer would keep its first value): "
                           "export a function that reads it")
        if not name:
            self.error(at, "export const takes one plain name (no destructuring)")
        if kind == "const":
            end = self.statement_end(at, depth_at)
            if any(self.code[i] == "," and depth_at[i] == depth_at[at] for i in range(at, end)):
                self.error(at, "export const takes one name a statement")
        self.add_export(at, name, name)
        self.edits.append((at, keyword_end, ""))

    def add_export(self, at, exported, local):
        if exported in self.exports:
            self.error(at, f"{exported} is exported twice")
        self.exports[exported] = local

    def body(self, modules, strip):
        """The module's text with its imports bound and its export keywords gone."""
        edits = list(self.edits)
        for at, specifier, pairs, end in self.imports:
            source = modules[self.resolved[specifier][0]]
            binding = ", ".join(f"{imported}: {local}" if imported != local else local
                                for imported, local in pairs)
            edits.append((at, end, f"const {{ {binding} }} = {source.var};"
                          + "\n" * self.text.count("\n", at, end)))
        text, kinds, out_kinds, last = self.text, self.kinds, [], 0
        pieces = []
        for start, end, replacement in sorted(edits):
            pieces.append(text[last:start])
            out_kinds.append(kinds[last:start])
            pieces.append(replacement)
            out_kinds.append(b"c" * len(replacement))
            last = end
        pieces.append(text[last:])
        out_kinds.append(kinds[last:])
        text, kinds = "".join(pieces), b"".join(bytes(k) for k in out_kinds)
        if strip:
            text = strip_comments(text, kinds)
        return text

    def resolve(self, roots, root):
        """Each import's module: at its place from this module's place among the sources (a
        generated module's place is the one it has under its --path folder), there or under a
        --path folder."""
        self.resolved = {}
        for at, specifier, _, _ in self.imports:
            relative = os.path.normpath(os.path.join(os.path.dirname(self.name), specifier))
            tried = [root / relative] + [extra / relative for extra in roots]
            path = next((p for p in tried if p.is_file()), None)
            if path is None:
                self.error(at, f"no module '{specifier}' (looked for {', '.join(map(str, tried))})")
            self.resolved[specifier] = (path.resolve(), relative.replace(os.sep, "/"))


def strip_comments(text, kinds):
    """The text without its comments, blank lines and the indentation of lines that begin in code
    (a line inside a template literal is kept as it is)."""
    kept = "".join(ch for ch, k in zip(text, kinds) if k != ord("m") or ch == "\n")
    kept_kinds = bytes(k for ch, k in zip(text, kinds) if k != ord("m") or ch == "\n")
    lines, start = [], 0
    for line in kept.split("\n"):
        in_literal = start > 0 and kept_kinds[start - 1] == ord("s")
        start += len(line) + 1
        if in_literal:
            lines.append(line)
        elif line.strip():
            lines.append(line.strip())
    return "\n".join(lines)


def bundle(entry, paths, strip=False):
    entry = entry.resolve()
    root = entry.parent
    modules, order, visiting = {}, [], []

    def visit(path, name, importer=None, at=0):
        if path in modules and path not in visiting:
            return
        if path in visiting:
            chain = [modules[p].name for p in visiting[visiting.index(path):]] + [modules[path].name]
            importer.error(at, "an import cycle: " + " -> ".join(chain))
        module = Module(path, name)
        while any(m.var == module.var for m in modules.values()):
            module.var += "_"  # (a/b.mjs and a_b.mjs)
        modules[path] = module
        module.parse()
        module.resolve(paths, root)
        visiting.append(path)
        for at, specifier, pairs, _ in module.imports:
            target, name = module.resolved[specifier]
            visit(target, name, module, at)
            for imported, _ in pairs:
                if imported not in modules[target].exports:
                    module.error(at, f"{modules[target].name} does not export {imported}")
        visiting.pop()
        order.append(module)

    visit(entry, entry.name)
    main = modules[entry]
    out = [f"// The page's script, bundled by platform/web/bundle.py from {main.name} and the modules it "
           f"imports: do not edit.",
           f"const {{ {', '.join(main.exports)} }} = (() => {{", "'use strict';"]
    for module in order:
        exports = ", ".join(f"{name}: {local}" if name != local else name
                            for name, local in module.exports.items())
        out += [f"// {module.name}", f"const {module.var} = (() => {{",
                module.body(modules, strip).rstrip("\n"), f"return {{ {exports} }};", "})();"]
    out += [f"return {main.var};", "})();", ""]
    return "\n".join(out)


def main():
    args = sys.argv[1:]
    strip = "--strip-comments" in args
    args = [a for a in args if a != "--strip-comments"]
    paths = []
    while "--path" in args:
        i = args.index("--path")
        if i + 1 >= len(args):
            sys.exit("usage: bundle.py ENTRY.mjs OUT.js [--path DIR]... [--strip-comments]")
        paths.append(pathlib.Path(args[i + 1]).resolve())
        del args[i:i + 2]
    if len(args) != 2:
        sys.exit("usage: bundle.py ENTRY.mjs OUT.js [--path DIR]... [--strip-comments]")
    entry, out = (pathlib.Path(a) for a in args)
    try:
        text = bundle(entry, paths, strip)
    except BundleError as e:
        sys.exit(f"bundle.py: {e}")
    except OSError as e:
        sys.exit(f"bundle.py: {e}")
    out.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
