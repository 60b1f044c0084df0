#!/usr/bin/env python3
"""Fails on any colour a view names itself instead of taking it from the theme.

Every .qml file of the source tree is read (the build folders and the tests' own views aside),
except core/ui/qml/Theme.qml, where the colours live. A view may not name:
  - a hex colour in a string: "#rgb", "#argb", "#rrggbb", "#aarrggbb";
  - a named colour ("white", "black", "red", ...) given to a colour property or to
    Qt.color/Qt.lighter/Qt.darker/Qt.tint;
  - a colour built from literal channels: Qt.rgba/Qt.rgb/Qt.hsla/Qt.hsva/Qt.hsl with a number first;
  - a controller's colour (a widget's `.color`) drawn without Theme.tone(), which turns the
    theme's roles the controllers hand over into the mode in force.
Allowed: "transparent" (no colour at all); a role seen through, Theme.tint(role, alpha); a
widget's `.color.a` (whether the controller set a colour).
"""
import pathlib
import re
import sys

NAMED = set("""aliceblue antiquewhite aqua aquamarine azure beige bisque black blanchedalmond blue blueviolet
brown burlywood cadetblue chartreuse chocolate coral cornflowerblue cornsilk crimson cyan darkblue darkcyan
darkgoldenrod darkgray darkgreen darkgrey darkkhaki darkmagenta darkolivegreen darkorange darkorchid darkred
darksalmon darkseagreen darkslateblue darkslategray darkslategrey darkturquoise darkviolet deeppink deepskyblue
dimgray dimgrey dodgerblue firebrick floralwhite forestgreen fuchsia gainsboro ghostwhite gold goldenrod gray
grey green greenyellow honeydew hotpink indianred indigo ivory khaki lavender lavenderblush lawngreen
lemonchiffon lightblue lightcoral lightcyan lightgoldenrodyellow lightgray lightgreen lightgrey lightpink
lightsalmon lightseagreen lightskyblue lightslategray lightslategrey lightsteelblue lightyellow lime limegreen
linen magenta maroon mediumaquamarine mediumblue mediumorchid mediumpurple mediumseagreen mediumslateblue
mediumspringgreen mediumturquoise mediumvioletred midnightblue mintcream mistyrose moccasin navajowhite navy
oldlace olive olivedrab orange orangered orchid palegoldenrod palegreen paleturquoise palevioletred papayawhip
peachpuff peru pink plum powderblue purple rebeccapurple red rosybrown royalblue saddlebrown salmon sandybrown
seagreen seashell sienna silver skyblue slateblue slategray slategrey snow springgreen steelblue tan teal
thistle tomato turquoise violet wheat white whitesmoke yellow yellowgreen""".split())

HEX = re.compile(r'"#(?:[0-9a-fA-F]{3,4}|[0-9a-fA-F]{6}|[0-9a-fA-F]{8})"')
STRING = re.compile(r'"([A-Za-z]+)"')
COLOUR_PROPERTY = re.compile(r'(?:\b\w*[cC]olou?r|\bforeground|\bbackground|\baccent|\bprimary|\bplaceholder)\s*:')
COLOUR_CALL = re.compile(r'\bQt\.(?:color|lighter|darker|tint)\(\s*"([A-Za-z]+)"')
CHANNELS = re.compile(r'\bQt\.(?:rgba|rgb|hsla|hsva|hsl)\(\s*[-+.\d]')
WIDGET_COLOUR = re.compile(r'(?:\bget\("[^"]+"\)|\blook\("[^"]+"\)|\.looks\.\w+|\.toggle|\.widget|\.active|\.notifications|\.Background)\.color\b(?!\.a\b)')
SKIPPED = {"build", "build-debug", "build-fuzz", "tests", ".git"}
THEME = pathlib.Path("core/ui/qml/Theme.qml")


def code_of(line):
    """The line without its // comment (a // inside a string stays)."""
    quoted = False
    for i, ch in enumerate(line):
        if ch == '"' and (i == 0 or line[i - 1] != "\\"):
            quoted = not quoted
        elif not quoted and line.startswith("//", i):
            return line[:i]
    return line


def faults_in(line):
    found = [m.group(0) for m in HEX.finditer(line)]
    if COLOUR_PROPERTY.search(line):
        found += ['"%s"' % m.group(1) for m in STRING.finditer(line) if m.group(1).lower() in NAMED]
    found += ['Qt.%s' % m.group(0) for m in COLOUR_CALL.finditer(line) if m.group(1).lower() in NAMED]
    found += [m.group(0) + "...)" for m in CHANNELS.finditer(line)]
    for m in WIDGET_COLOUR.finditer(line):
        if not line[: m.start()].rstrip().endswith("Theme.tone(") and "Theme.tone(" not in line[max(0, m.start() - 80): m.start()]:
            found.append(m.group(0) + " without Theme.tone()")
    return found


def views(root):
    for path in sorted(root.rglob("*.qml")):
        relative = path.relative_to(root)
        if relative.parts[0] in SKIPPED or relative == THEME:
            continue
        yield relative, path


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults = []
    count = 0
    for relative, path in views(root):
        count += 1
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            for fault in faults_in(code_of(line)):
                faults.append("%s:%d: %s" % (relative, number, fault))
    for fault in faults:
        print(fault)
    if count == 0:
        print("no view found under %s" % root)
        return 1
    print("%d views read, %d colours not from the theme" % (count, len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
