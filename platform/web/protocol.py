#!/usr/bin/env python3
"""Makes the page's protocol from protocol.txt: a C++ header (the opcodes as an enum, each one's
operand count) for page.cpp, and a script (the same as constants) put before page.js, which the
link appends to the program's script.

Usage: protocol.py PROTOCOL_TXT PAGE_JS OUT_HEADER OUT_SCRIPT"""
import pathlib
import re
import sys


def read(path):
    commands = []
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = line.split("#", 1)[0].split()
        if not line:
            continue
        if len(line) < 2 or not re.fullmatch(r"[A-Z][A-Za-z]*", line[0]) or not line[1].isdigit():
            sys.exit(f"{path}:{number}: expected NAME OPCODE OPERAND...")
        commands.append((line[0], int(line[1]), line[2:]))
    if len({c[1] for c in commands}) != len(commands):
        sys.exit(f"{path}: two commands share an opcode")
    return commands


def snake(name):
    return re.sub(r"(?<!^)(?=[A-Z])", "_", name).upper()


def main():
    if len(sys.argv) != 5:
        sys.exit("usage: protocol.py PROTOCOL_TXT PAGE_JS OUT_HEADER OUT_SCRIPT")
    source, page, header, script = (pathlib.Path(a) for a in sys.argv[1:])
    commands = read(source)
    top = max(c[1] for c in commands)
    counts = [0] * (top + 1)
    for _, code, operands in commands:
        counts[code] = len(operands)
    enum = ",\n".join(f"  {name} = {code}" for name, code, _ in commands)
    header.write_text(
        f"// The page's protocol, made by platform/web/protocol.py from protocol.txt: do not edit.\n"
        f"#pragma once\n\n#include <cstdint>\n\nnamespace web_detail::protocol {{\n\n"
        f"enum Op : std::int32_t {{\n{enum}\n}};\n\n"
        f"// Each opcode's operand count.\n"
        f"inline constexpr int operands[] = {{{', '.join(map(str, counts))}}};\n\n"
        f"}}  // namespace web_detail::protocol\n", encoding="utf-8")
    constants = "\n".join(
        f"const OP_{snake(name)} = {code}, OP_{snake(name)}_SIZE = {1 + len(operands)};  "
        f"// {' '.join(operands) or 'no operands'}"
        for name, code, operands in commands)
    script.write_text(
        f"// The page's protocol with page.cpp (made by platform/web/protocol.py from protocol.txt):\n"
        f"// each command's opcode and its size, itself and its operands.\n{constants}\n\n"
        + page.read_text(encoding="utf-8"), encoding="utf-8")


main()
