#!/usr/bin/env python3
"""Writes the list of the client's symbols that a start runs and reads up to the login's first
frame, in the order the linker is to place them (app/first-frame.order).

    bench/startup/first_frame_order.py build/bin/velmora app/first-frame.order

The functions are those callgrind sees executed in the program's own file during
`velmora --bench-first-frame` (a first start: no remembered session, offscreen); the data are
the read-only and relocated data those functions address, the meta-object tables of the classes
whose meta-object they address, and the compiled units of the views the first frame loads. The
list is sorted by name, so that two runs on the same sources give the same file; names that a
later change removes are skipped by the linker, names it adds are placed after the list.
"""

import bisect
import os
import re
import struct
import subprocess
import sys
import tempfile
# The views the login's first frame loads (app/CMakeLists.txt's first views, and the login), and the
# window: their compiled units are read as the engine loads them.
FIRST_FRAME_VIEWS = ("Main", "LazyItem", "Theme", "ScreenPage", "FadePanel", "BoundInput", "ActionButton", "PlainLabel",
                     "Login")

CODE_TYPES = set("tTwW")
DATA_TYPES = set("rRdDbBvV")


def executed_addresses(program):
    """The addresses of the program's instructions that a start to the first frame executes."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", VELMORA_SERVER_URL="http://127.0.0.1:9/api/Mobile/")
    with tempfile.TemporaryDirectory() as config:
        env["XDG_CONFIG_HOME"] = config
        out = os.path.join(config, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out, "--dump-instr=yes",
                        "--compress-strings=no", "--compress-pos=no", program, "--bench-first-frame"],
                       env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
        return parse_callgrind(out, os.path.realpath(program))


def parse_callgrind(path, program):
    addresses = set()
    current_object = function_object = None
    with open(path, errors="replace") as dump:
        for line in dump:
            if line.startswith("ob="):
                current_object = os.path.realpath(line[3:].strip())
            elif line.startswith("fn="):
                function_object = current_object
            elif line.startswith("0x") and function_object == program:
                addresses.add(int(line.split(None, 1)[0], 16))
    return addresses


def symbol_table(program):
    """(address, size, type, name) of the program's defined symbols, by address."""
    symbols = []
    nm = subprocess.run(["nm", "-S", "--defined-only", program], check=True, capture_output=True, text=True)
    for line in nm.stdout.splitlines():
        fields = line.split()
        if len(fields) == 4:
            symbols.append((int(fields[0], 16), int(fields[1], 16), fields[2], fields[3]))
    symbols.sort()
    return symbols


def containing(symbols, starts, address):
    """The symbol whose extent holds the address, if any."""
    i = bisect.bisect_right(starts, address) - 1
    while i >= 0 and symbols[i][0] == starts[i] and address < symbols[i][0] + max(symbols[i][1], 1):
        return symbols[i]
    return None


def executed_functions(symbols, addresses):
    """The functions holding the addresses, {start address: (size, names)}: every name of the
    place (a constructor's complete and base object variants are one code), and each of several
    local functions of one name by its own place."""
    code = [s for s in symbols if s[2] in CODE_TYPES]
    starts = [s[0] for s in code]
    names = {}
    for symbol in code:
        names.setdefault(symbol[0], set()).add(symbol[3])
    found = {}
    for address in addresses:
        symbol = containing(code, starts, address)
        if symbol:
            found[symbol[0]] = (symbol[1], names[symbol[0]])
    return found


REFERENCE = re.compile(r"#\s*([0-9a-f]+)\s+<")


def addressed_data(program, functions, symbols):
    """The data symbols that the functions' instructions address (the operands objdump resolves,
    by address: the name it prints may be another symbol at the same place)."""
    data = [s for s in symbols if s[2] in DATA_TYPES]
    data_starts = [s[0] for s in data]
    by_address = {}
    for symbol in data:
        by_address.setdefault(symbol[0], []).append(symbol[3])
    found = set()
    dump = subprocess.Popen(["objdump", "-d", "--no-show-raw-insn", "-w", program], stdout=subprocess.PIPE,
                            text=True, errors="replace")
    inside = False
    for line in dump.stdout:
        if line.endswith(">:\n"):
            inside = int(line.split(None, 1)[0], 16) in functions
            continue
        match = REFERENCE.search(line) if inside else None
        if match:
            symbol = containing(data, data_starts, int(match.group(1), 16))
            if symbol:
                found.update(by_address[symbol[0]])
    dump.wait()
    return found


def type_information(names, symbols):
    """With a class's vtable or type information, both and its type's name (read by dynamic_cast,
    qobject_cast's fallback and exception handling)."""
    classes = {name[4:] for name in names if name.startswith(("_ZTV", "_ZTI"))}
    return {s[3] for s in symbols if s[3][:4] in ("_ZTV", "_ZTI", "_ZTS") and s[3][4:] in classes}


def sections(program):
    """(address, file offset, size) of the program's sections that have contents in the file."""
    with open(program, "rb") as elf:
        header = elf.read(64)
        table, entry_size, count = struct.unpack_from("<Q", header, 0x28)[0], *struct.unpack_from("<HH", header, 0x3A)
        elf.seek(table)
        entries = [elf.read(entry_size) for _ in range(count)]
    found = []
    for entry in entries:
        kind, _, address, offset, size = struct.unpack_from("<IQQQQ", entry, 4)
        if address and kind != 8:  # SHT_NOBITS: no contents
            found.append((address, offset, size))
    return found


def super_classes(program, names, symbols):
    """The meta-objects of the base classes of the meta-objects among the names, transitively:
    a meta-object's first word points to its base's (packed relative relocations leave the
    address in place), and the QML engine reads the whole chain."""
    meta_objects = {s[3]: s for s in symbols if s[3].endswith("16staticMetaObjectE")}
    by_address = {s[0]: name for name, s in meta_objects.items()}
    places = sections(program)
    pending = [name for name in names if name in meta_objects]
    found = set(pending)
    with open(program, "rb") as elf:
        while pending:
            address = meta_objects[pending.pop()][0]
            place = next((p for p in places if p[0] <= address < p[0] + p[2]), None)
            if not place:
                continue
            elf.seek(place[1] + address - place[0])
            base = by_address.get(struct.unpack("<Q", elf.read(8))[0])
            if base and base not in found:
                found.add(base)
                pending.append(base)
    return found


def moc_name(mangled_class):
    """'7velmora15LoginController' -> 'velmora__LoginController', the name moc gives its tables."""
    names = []
    while mangled_class[:1].isdigit():
        digits = re.match(r"\d+", mangled_class).group(0)
        length = int(digits)
        names.append(mangled_class[len(digits):len(digits) + length])
        mangled_class = mangled_class[len(digits) + length:]
    return "__".join(names)


def meta_object_tables(names, symbols):
    """With a class's meta-object, its moc tables: the string data, the method data, the types."""
    classes = set()
    for name in names:
        match = re.fullmatch(r"_ZN((?:\d+\w+?)+)16staticMetaObjectE", name)
        if match:
            classes.add(moc_name(match.group(1)))
    table = re.compile(r"qt_meta_(?:stringdata|data)_(\w+?)(?:_t)?(?:E|$)")
    tables = set()
    for _, _, kind, name in symbols:
        match = table.search(name) if kind in DATA_TYPES else None
        if match and match.group(1) in classes:
            tables.add(name)
    return tables


def compiled_units(symbols):
    """The compiled units (and their tables) of the views the first frame loads."""
    first_frame = re.compile(r"_0x5f_Velmora_(?:[a-z]+_)?(?:%s)_qml" % "|".join(FIRST_FRAME_VIEWS))
    return {s[3] for s in symbols if s[2] in DATA_TYPES and first_frame.search(s[3])}


def read_at_start(name, first_frame_units):
    """Whether a datum the start's code addresses is read at the start: not the other views'
    compiled units (addressed by the registration of every unit), nor the resources' file
    contents (addressed by their registration; the views' sources are not read, their compiled
    units are)."""
    if "QmlCacheGeneratedCode" in name:
        return name in first_frame_units
    return "qt_resource_data" not in name


def main():
    program, output = sys.argv[1], sys.argv[2]
    symbols = symbol_table(program)
    functions = executed_functions(symbols, executed_addresses(program))
    data = addressed_data(program, functions, symbols)
    data |= super_classes(program, data, symbols)
    data |= meta_object_tables(data, symbols)
    data |= type_information(data, symbols)
    units = compiled_units(symbols)
    data = {name for name in data if read_at_start(name, units)} | units
    code = set().union(*(names for _, names in functions.values()))
    with open(output, "w") as out:
        for name in sorted(code) + sorted(data - code):
            out.write(name + "\n")
    print(f"{output}: {len(code)} functions, {len(data)} data", file=sys.stderr)


if __name__ == "__main__":
    main()
