#!/usr/bin/env python3
"""Makes the page's protocol from protocol.txt: a C++ header (the opcodes as an enum, each one's
operand count) for page.cpp, and an ES module (each command's name, opcode and operands) that the
page's replay takes its operand counts from.

Usage: protocol.py PROTOCOL_TXT [--header OUT_HEADER] [--module OUT_MJS]"""
import json
import pathlib
import re
import sys

USAGE = "usage: protocol.py PROTOCOL_TXT [--header OUT_HEADER] [--module OUT_MJS]"


def read(path):
    commands = []
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = line.split("#", 1)[0].split()
        if not line:
            continue
        if len(line) < 2 or not re.fullmatch(r"[A-Z][A-Za-z]*", line[0]) or not line[1].isdigit():
            sys.exit(f"{path}:{number}: expected NAME OPCODE OPERAND...")
        for operand in line[2:]:
            if not re.fullmatch(r"[a-z][A-Za-z0-9]*", operand):
                sys.exit(f"{path}:{number}: an operand is named in lowerCamelCase, not {operand!r}")
        if len(set(line[2:])) != len(line[2:]):
            sys.exit(f"{path}:{number}: two operands of {line[0]} share a name")
        commands.append((line[0], int(line[1]), line[2:]))
    if not commands:
        sys.exit(f"{path}: no commands")
    if len({c[1] for c in commands}) != len(commands):
        sys.exit(f"{path}: two commands share an opcode")
    if len({c[0] for c in commands}) != len(commands):
        sys.exit(f"{path}: two commands share a name")
    return commands


def header(commands):
    top = max(c[1] for c in commands)
    counts = [0] * (top + 1)
    for _, code, operands in commands:
        counts[code] = len(operands)
    enum = ",\n".join(f"  {name} = {code}" for name, code, _ in commands)
    return (f"// The page's protocol, made by platform/web/protocol.py from protocol.txt: do not edit.\n"
            f"#pragma once\n\n#include <cstdint>\n\nnamespace web_detail::protocol {{\n\n"
            f"enum Op : std::int32_t {{\n{enum}\n}};\n\n"
            f"// Each opcode's operand count.\n"
            f"inline constexpr int operands[] = {{{', '.join(map(str, counts))}}};\n\n"
            f"}}  // namespace web_detail::protocol\n")


def module(commands):
    rows = ",\n".join(f"  {{ name: {json.dumps(name)}, code: {code}, operands: {json.dumps(operands)} }}"
                      for name, code, operands in commands)
    return (f"// The page's protocol, made by platform/web/protocol.py from protocol.txt: do not edit.\n"
            f"// Each command page.cpp buffers: its name, its opcode, and its operands (32-bit integers\n"
            f"// after the opcode).\n"
            f"export const COMMANDS = [\n{rows},\n];\n")


def main():
    args = sys.argv[1:]
    if not args or args[0].startswith("--") or len(args) % 2 != 1:
        sys.exit(USAGE)
    source, outputs = pathlib.Path(args[0]), {}
    for option, path in zip(args[1::2], args[2::2]):
        if option not in ("--header", "--module"):
            sys.exit(USAGE)
        outputs[option] = pathlib.Path(path)
    commands = read(source)
    if "--header" in outputs:
        outputs["--header"].write_text(header(commands), encoding="utf-8")
    if "--module" in outputs:
        outputs["--module"].write_text(module(commands), encoding="utf-8")


main()
