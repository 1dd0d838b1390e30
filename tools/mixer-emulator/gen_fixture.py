#!/usr/bin/env python3
"""Writes the mixer emulator's default fixture: every parameter of the mixer's address space, one line per leaf.

A line reads `ADDRESS ,T VALUE [LAW]`: T is i (integer or enumeration), f (normalised 0..1) or s (quoted text).
The optional LAW tells the emulator how to write the value as parameter text for "node" answers:
`enum TEXTS`, `lin MIN MAX STEPS`, `log MIN MAX STEPS`, `fader STEPS` or `inert` (an effect slot beyond its
algorithm's count, which keeps its 0); integers, strings and floats of no known law need none.
Leaves appear in the mixer's child order, so a node's leading parameters are the lines that follow its path.
Several leaves of the preferences branch share a name; they are listed as repeated lines, in order.

Also writes the emulator's compiled table of the 61 effect algorithms (FxCatalogue.inc, from fxtable.py), with which
it types an effect unit's parameter slots whenever the unit's type changes.

Usage: gen_fixture.py [OUTPUT [CATALOGUE]]   (defaults: default.fixture and FxCatalogue.inc beside this script)
"""

import math
import os
import struct
import sys

import fxtable

ONOFF = ["OFF", "ON"]


class Leaf:
    """One parameter: its law and its default, turned into the OSC tag and value the mixer stores."""

    def __init__(self, kind, *, texts=None, lo=0, hi=0, steps=0, length=0, default=None):
        self.kind = kind  # enum, int, lin, log, fader, str; plain (a float without law), inert (an unused slot)
        self.texts = texts
        self.lo, self.hi, self.steps, self.length = lo, hi, steps, length
        self.default = default

    def position(self):
        d = self.default
        if self.kind == "enum":
            if d is None:
                return 0
            return self.texts.index(d) if isinstance(d, str) else int(d)
        if self.kind == "int":
            return self.lo if d is None else int(d)
        if d is None:
            return 0
        top = self.steps - 1
        if isinstance(d, tuple):  # ("pos", n): a position given directly
            return d[1]
        if self.kind == "lin":
            if top == 0:
                return 0
            return max(0, min(top, int((d - self.lo) * top / (self.hi - self.lo) + 0.5)))
        if self.kind == "log":
            if d <= 0:
                return 0
            k = math.log(self.hi / self.lo) / top
            return max(0, min(top, int(math.log(d / self.lo) / k + 0.5)))
        if self.kind == "fader":
            if d >= -10:
                p = (d + 30) * top / 40
            elif d >= -30:
                p = (d + 50) * top / 80
            elif d >= -60:
                p = (d + 70) * top / 160
            elif d > -90:
                p = (d + 90) * top / 480
            else:
                return 0
            return max(0, min(top, int(p + 0.5)))
        raise ValueError(self.kind)

    def line(self, path):
        if self.kind == "plain":
            return f"{path} ,f 0"
        if self.kind == "inert":
            return f"{path} ,f 0 inert"
        if self.kind == "str":
            text = self.default or ""
            assert len(text) <= self.length and '"' not in text and "\\" not in text
            return f'{path} ,s "{text}"'
        if self.kind in ("enum", "int"):
            law = f" enum {len(self.texts)}" if self.kind == "enum" else ""
            return f"{path} ,i {self.position()}{law}"
        top = self.steps - 1
        value = 0.0 if top == 0 else struct.unpack("f", struct.pack("f", self.position() / top))[0]
        if self.kind == "fader":
            law = f"fader {self.steps}"
        else:
            law = f"{self.kind} {num(self.lo)} {num(self.hi)} {self.steps}"
        return f"{path} ,f {value:.9g} {law}"


def num(x):
    return f"{x:g}"


def enum(texts, default=None):
    return Leaf("enum", texts=texts, default=default)


def onoff(default="OFF"):
    return enum(ONOFF, default)


def integer(lo, hi, default=None):
    return Leaf("int", lo=lo, hi=hi, default=default)


def lin(lo, hi, steps, default=None):
    return Leaf("lin", lo=lo, hi=hi, steps=steps, default=default)


def log(lo, hi, steps, default=None):
    return Leaf("log", lo=lo, hi=hi, steps=steps, default=default)


def fader(steps, default=None):
    return Leaf("fader", steps=steps, default=default)


def string(length, default=""):
    return Leaf("str", length=length, default=default)


# A node is a list of (name, Leaf | node) pairs in child order.

INCH = [f"In{n:02d}" for n in range(1, 17)] + ["L", "R", "OFF"]
RTNCH = [f"U{n:02d}" for n in range(1, 19)]
STRTNCH = ["U0102", "U0304", "U0506", "U0708", "U0910", "U1112", "U1314", "U1516", "U1718"]
GMODE = ["EXP2", "EXP3", "EXP4", "GATE", "DUCK"]
KEYSRC = ["SELF"] + [f"Ch{n:02d}" for n in range(1, 17)] + [f"Bus{n}" for n in range(1, 7)]
FILTTYPES = ["LC6", "LC12", "HC6", "HC12", "1.0", "2.0", "3.0", "5.0", "10.0"]
RATIO = ["1.1", "1.3", "1.5", "2.0", "2.5", "3.0", "4.0", "5.0", "7.0", "10", "20", "100"]
INSERT = ["OFF", "Fx1A", "Fx1B", "Fx2A", "Fx2B", "Fx3A", "Fx3B", "Fx4A", "Fx4B"]
INSERTLR = ["OFF", "Fx1", "Fx2", "Fx3", "Fx4"]
EQTYPES = ["LCut", "LShv", "PEQ", "VEQ", "HShv", "HCut"]
GEQMODE = ["PEQ", "GEQ", "TEQ"]
GEQFREQ = ["20", "25", "31.5", "40", "50", "63", "80", "100", "125", "160", "200", "250", "315", "400", "500",
           "630", "800", "1k", "1k25", "1k6", "2k", "2k5", "3k15", "4k", "5k", "6k3", "8k", "10k", "12k5", "16k",
           "20k"]
BUSTAP = ["IN", "PREEQ", "POSTEQ", "PRE", "POST", "GRP"]
SOLOSRC = ["OFF", "LR", "LRPFL", "LRAFL", "AUX", "U1718", "Bus1", "Bus2", "Bus3", "Bus4", "Bus5", "Bus6", "Bus12",
           "Bus34", "Bus56"]
SRC1 = ["LR", "MON"] + STRTNCH
SRC2 = ([f"Ch{n:02d}" for n in range(1, 17)] + ["AuxL", "AuxR"]
        + [f"Fx{n}{s}" for n in range(1, 5) for s in "LR"] + [f"Bus{n}" for n in range(1, 7)]
        + [f"Send{n}" for n in range(1, 5)] + ["L", "R"] + RTNCH)
OUTTAP = ["AIN", "AIN+M", "IN", "IN+M", "PREEQ", "PREEQ+M", "POSTEQ", "POSTEQ+M", "PRE", "PRE+M", "POST"]
SECURITY = ["OPEN", "WEP", "WPA", "WPA2", "WPA3"]
DHCP = ["STATIC", "DHCP", "DHCPS"]
RTASRC = ([f"Ch{n:02d}" for n in range(1, 17)] + ["Aux"] + [f"Fx{n}" for n in range(1, 5)]
          + [f"Bus{n}" for n in range(1, 7)] + [f"Send{n}" for n in range(1, 5)] + ["LR", "MON"])
KEYSOLO = ["OFF"] + [f"G{n:02d}" for n in range(1, 17)] + [f"D{n:02d}" for n in range(1, 17)] \
    + [f"DB{n}" for n in range(1, 7)] + ["DLR"]
FXTYPES = [name for name, _ in fxtable.ALGORITHMS]
FXDEFAULT = ["HALL", "DLY", "GEQ", "HALL"]


def fxleaf(row):
    """The leaf of one effect algorithm row (fxtable.rows)."""
    if row[0] == "enum":
        return enum(row[1], row[2])
    law, default = row[1], row[2]
    if law is None:
        return Leaf("plain")
    lo, hi, steps = law
    if steps < 0:
        return log(lo, hi, -steps, default)
    return lin(lo, hi, steps, default)


def fxpar(alg):
    rows = fxtable.rows(alg)
    out = []
    for k in range(64):
        name = f"{k + 1:02d}"
        out.append((name, fxleaf(rows[k]) if k < len(rows) else Leaf("inert")))
    return out


def scfilter():
    return [("on", onoff()), ("type", enum(FILTTYPES, "3.0")), ("f", log(20, 20000, 201, 1000))]


def strip(s):
    """The sections of strip index s (0-15 channels, 16-20 returns, 21-26 buses, 27-30 effect sends, 31 main)."""
    channel, ret, bus, send, main = s < 16, 16 <= s <= 20, 21 <= s <= 26, 27 <= s <= 30, s == 31
    colour = 0 if channel else 1 if s == 16 else 2 if ret else 3 if bus else 4 if send else 6
    config = [("name", string(16)), ("color", integer(0, 15, colour))]
    if channel:
        config += [("insrc", enum(INCH, s)), ("rtnsrc", enum(RTNCH, s))]
    elif ret:
        config += [("rtnsrc", enum(STRTNCH, 8 if s == 16 else s - 17))]
    node = [("config", config)]
    if channel or ret:
        pre = [("rtntrim", lin(-18, 18, 145, 0)), ("rtnsw", onoff())]
        if channel:
            pre += [("invert", onoff()), ("hpon", onoff()), ("hpf", log(20, 400, 101, 20))]
        node.append(("preamp", pre))
    if channel:
        node.append(("gate", [("on", onoff()), ("mode", enum(GMODE, "GATE")), ("thr", lin(-80, 0, 161, -80)),
                              ("range", lin(3, 60, 58, 60)), ("attack", lin(0, 120, 121, 1)),
                              ("hold", log(0.02, 2000, 101, 500)), ("release", log(5, 4000, 101, 1000)),
                              ("keysrc", enum(KEYSRC, "SELF")), ("filter", scfilter())]))
    if channel or bus or main:
        dyn = [("on", onoff()), ("mode", enum(["COMP", "EXP"], "COMP")), ("det", enum(["PEAK", "RMS"], "PEAK")),
               ("env", enum(["LIN", "LOG"], "LOG")), ("thr", lin(-60, 0, 121, 0)), ("ratio", enum(RATIO, "3.0")),
               ("knee", lin(0, 5, 6, 1)), ("mgain", lin(0, 24, 49, 0)), ("attack", lin(0, 120, 121, 10)),
               ("hold", log(0.02, 2000, 101, 10)), ("release", log(5, 4000, 101, 150)),
               ("mix", lin(0, 100, 51, 100))]
        if not main:
            dyn.append(("keysrc", enum(KEYSRC, "SELF")))
        dyn += [("auto", onoff()), ("filter", scfilter())]
        node.append(("dyn", dyn))
        node.append(("insert", [("on", onoff()), ("sel", enum(INSERTLR if main else INSERT, "OFF"))]))
    if channel or ret or bus or main:
        eq = [("on", onoff("ON"))]
        if bus or main:
            eq.append(("mode", enum(GEQMODE, "PEQ")))
            bands = [("LShv", 125), ("PEQ", 500), ("PEQ", 2000), ("PEQ", 10000), ("PEQ", 0), ("HShv", 0)]
        else:
            bands = [("PEQ", 125), ("PEQ", 500), ("PEQ", 2000), ("HShv", 10000)]
        for b, (kind, freq) in enumerate(bands):
            eq.append((str(b + 1), [("type", enum(EQTYPES, kind)), ("f", log(20, 20000, 201, freq)),
                                    ("g", lin(-15, 15, 121, 0)), ("q", log(10, 0.3, 72, 2))]))
        node.append(("eq", eq))
    if bus or main:
        node.append(("geq", [(f, lin(-15, 15, 61, 0)) for f in GEQFREQ]))
    unity = 17 <= s <= 20 or bus or send
    mix = [("on", onoff("ON")), ("fader", fader(1024, 0 if unity else -144))]
    if s <= 26:
        mix.append(("lr", onoff("ON" if channel or ret else "OFF")))
    if s <= 26 or main:
        mix.append(("pan", lin(-100, 100, 101, 0)))
    if channel or ret:
        for k in range(10):
            tap = ("POSTEQ" if s <= 16 else "POST") if k < 6 else "POST"
            send_node = [("level", fader(161, -144)), ("grpon", onoff()),
                         ("tap", enum(BUSTAP if k < 6 else BUSTAP[:5], tap))]
            if k in (0, 2, 4):
                send_node.append(("pan", lin(-100, 100, 101, 0)))
            mix.append((f"{k + 1:02d}", send_node))
    node.append(("mix", mix))
    if not main:
        node.append(("grp", [("dca", integer(0, 15)), ("mute", integer(0, 15))]))
    if channel:
        node.append(("automix", [("group", enum(["OFF", "X", "Y"], "OFF")), ("weight", lin(-12, 12, 49, 0))]))
    return node


def config():
    links = ["1-2", "3-4", "5-6", "7-8", "9-10", "11-12", "13-14", "15-16"]
    return [
        ("chlink", [(n, onoff()) for n in links]),
        ("buslink", [(n, onoff()) for n in links[:3]]),
        ("linkcfg", [(n, onoff("ON")) for n in ("preamp", "eq", "dyn", "fdrmute")]),
        ("solo", [("level", fader(161, 0)), ("source", enum(SOLOSRC, "LRAFL")), ("sourcetrim", lin(-18, 18, 73, 0)),
                  ("chmode", enum(["PFL", "AFL"], "PFL")), ("busmode", enum(["PFL", "AFL"], "PFL")),
                  ("dimatt", lin(-40, 0, 41, -20)), ("dim", onoff()), ("mono", onoff()), ("mute", onoff()),
                  ("dimpfl", onoff())]),
        ("amixenable", [("X", onoff()), ("Y", onoff())]),
        ("amixlock", [("X", onoff()), ("Y", onoff())]),
        ("mute", [(str(n), onoff()) for n in range(1, 5)]),
    ]


def routing():
    main = [(f"{n:02d}", [("src", enum(SRC1, n - 1))]) for n in (1, 2)]
    aux = [(f"{n:02d}", [("src", enum(SRC2, f"Bus{n}")), ("pos", enum(OUTTAP, "POST"))]) for n in range(1, 7)]
    dremon = [(f"{n:02d}", [("src", enum(SRC2, n - 1)), ("pos", enum(OUTTAP, "IN+M"))]) for n in range(1, 17)]
    usb = [(f"{n:02d}", [("src", enum(SRC2[:38], n - 1)), ("pos", enum(OUTTAP, "AIN"))]) for n in range(1, 19)]
    return [("main", main), ("aux", aux), ("dremon", dremon), ("usb", usb)]


def headamps():
    out = []
    for n in range(1, 25):
        if n <= 16:
            out.append((f"{n:02d}", [("gain", lin(-12, 60, 145, 0)), ("phantom", onoff())]))
        else:
            out.append((f"{n:02d}", [("gain", lin(-12, 20, 65, 0))]))
    return out


def ipgroup(octets):
    return [(str(i), integer(0, 255, o)) for i, o in enumerate(octets)]


def prefs():
    return [
        ("clockrate", enum(["48K", "44K1"], "48K")), ("ponmute", onoff()), ("usbifcmode", enum(["18x18", "2x2"], 0)),
        ("midiconfig", integer(0, 127)), ("name", string(24, "Emulator")), ("playnext", onoff()),
        ("hardmute", onoff()), ("dcamute", onoff()),
        ("lan", [("mode", enum(DHCP, "STATIC")), ("addr", ipgroup([127, 0, 0, 2])),
                 ("mask", ipgroup([255, 0, 0, 0])), ("gateway", ipgroup([0, 0, 0, 0]))]),
        ("ap", [("security", enum(SECURITY[:4], "WPA2")), ("ssid", string(32, "Emulator")), ("key", string(64)),
                ("channel", integer(1, 11, 6))]),
        ("is", [("security", enum(SECURITY, "WPA2")), ("ssid", string(32)), ("key", string(64)),
                ("mode", enum(DHCP[:2], "DHCP")), ("addr", ipgroup([0] * 4)), ("mask", ipgroup([0] * 4)),
                ("gateway", ipgroup([0] * 4))]),
        ("rta", [("det", enum(["PEAK", "RMS"], "PEAK")), ("decay", log(0.25, 16, 19, 1)),
                 ("peakhold", enum(["OFF", "1s", "2s", "3s", "4s", "5s", "6s", "7s", "8s"], "OFF"))]),
    ]


USBFILES = [("DIR", "Recordings"), ("FILE", "Soundcheck.wav"), ("FILE", "Show 01.wav")]


def stat():
    usb = [("path", string(256, "/")), ("count", integer(0, 200, len(USBFILES)))]
    for k in range(200):
        kind, name = USBFILES[k] if k < len(USBFILES) else ("FILE", "")
        usb.append((f"{k + 1:03d}", [("type", enum(["FILE", "DIR"], kind)), ("name", string(128, name))]))
    return [
        ("solo", onoff()), ("keysolo", enum(KEYSOLO, "OFF")), ("autosave", onoff()),
        ("netmode", enum(["LAN", "IS", "AP"], "LAN")), ("usbmounted", onoff("ON")),
        ("solosw", [(f"{n:02d}", onoff()) for n in range(1, 55)]),
        ("rta", [("source", enum(RTASRC, "LR")), ("pos", enum(["PRE", "POST"], "POST"))]),
        ("networks", [(f"{n:02d}", [("ssid", string(32)), ("strength", integer(0, 100)), ("flags", integer(0, 7))])
                      for n in range(1, 11)]),
        ("tape", [("state", enum(["STOP", "PPAUSE", "PLAY", "RPAUSE", "REC", "FF", "REW"], "STOP")),
                  ("file", string(256)), ("etime", integer(0, 35999)), ("rtime", integer(-1000, 35999))]),
        ("usb", usb),
    ]


SNAPNAMES = ["Soundcheck", "Show", "Encore"]


def snap():
    out = [("name", string(31, SNAPNAMES[0])), ("index", integer(1, 64, 1)), ("load", integer(0, 64)),
           ("save", integer(0, 64)), ("delete", integer(0, 64))]
    for k in range(64):
        name = SNAPNAMES[k] if k < len(SNAPNAMES) else ""
        out.append((f"{k + 1:02d}", [("name", string(31, name)), ("scope", string(59, "+" * 59 if name else ""))]))
    return out


def action():
    go = ["-", "GO"]
    return [("initall", enum(go)), ("savestate", enum(go)), ("clearsolo", integer(0, 1)),
            ("updnet", enum(["-", "LAN", "IS", "AP"])), ("wlanscan", enum(go)), ("setclock", string(14)),
            ("editname", integer(0, 1)), ("pastepreset", integer(0, 1))]


def localprefs():
    out = [("xmodel", integer(0, 3)), ("guiscale", lin(0.5, 3.0, 25001, 1.0)), ("sendslink", onoff("ON"))]
    out += [(n, onoff()) for n in ("fdrfine", "winrestore", "rtacompact", "reccompact", "snapcompact")]
    out += [("winontop", onoff()) for _ in range(10)]
    for _ in range(3):
        out += [("autosel", onoff()), ("confirm", onoff())]
    out += [("updrate", onoff()), ("updrate", onoff()), ("busnames", onoff("ON")),
            ("invertmutes", enum(["NORM", "INV"], "NORM")), ("mousewheeloff", onoff()), ("activedca", integer(0, 3)),
            ("newdcacolor", onoff())]
    for layer in ("user1", "user2", "dcaspill"):
        out.append((layer, [("count", integer(0, 40)), ("showmix", onoff("ON"))]
                    + [("channel", integer(0, 36)) for _ in range(40)]))
    windows = ["main", "setup", "rout", "snap", "rec", "rta", "buses", "dcas", "usr1", "usr2", "fx1", "fx2", "fx3",
               "fx4", "meter", "dcaspill"]
    out.append(("windows", [(w, [("actpage", onoff()), ("state", string(64))]) for w in windows]))
    out += [("ipaddress", [("ipaddr", string(16))]), ("mixername", [("ipname", string(24))]),
            ("syncdirection", [("syncdir", integer(0, 1))]), ("autosync", [("autosync", onoff())]),
            ("autoconnect", [("autoconnect", onoff())])]
    return out


def tree():
    names = {16: "aux"}
    return [
        ("config", config()),
        ("ch", [(f"{s + 1:02d}", strip(s)) for s in range(16)]),
        ("rtn", [(names.get(s, str(s - 16)), strip(s)) for s in range(16, 21)]),
        ("bus", [(str(s - 20), strip(s)) for s in range(21, 27)]),
        ("fxsend", [(str(s - 26), strip(s)) for s in range(27, 31)]),
        ("lr", strip(31)),
        ("dca", [(str(n), [("on", onoff("ON")), ("fader", fader(1024, 0)),
                           ("config", [("name", string(16)), ("color", integer(0, 15, 8))])]) for n in range(1, 5)]),
        ("fx", [(str(n + 1), [("type", enum(FXTYPES, FXDEFAULT[n])), ("insert", onoff()),
                              ("par", fxpar(FXDEFAULT[n]))]) for n in range(4)]),
        ("routing", routing()),
        ("headamp", headamps()),
        ("-prefs", prefs()),
        ("-stat", stat()),
        ("-snap", snap()),
        ("-action", action()),
        ("-localprefs", localprefs()),
    ]


def walk(node, path, out):
    for name, child in node:
        p = f"{path}/{name}"
        if isinstance(child, Leaf):
            out.append(child.line(p))
        else:
            walk(child, p, out)


def catalogue():
    """The emulator's compiled table of the effect algorithms: C++ initialisers for `fxAlgorithms` and `fxRows`."""
    algs, rows = [], []
    for name, count in fxtable.ALGORITHMS:
        algs.append(f'    {{"{name}", {count}, {len(rows)}}},')
        for k, row in enumerate(fxtable.rows(name)):
            leaf = fxleaf(row)
            if leaf.kind == "enum":
                texts, start = len(leaf.texts), leaf.position()
                rows.append(f"    {{'i', Law::Enum, 0, 0, {texts}, {start}, 0.0f}}, // {name} {k + 1}")
            elif leaf.kind == "plain":
                rows.append(f"    {{'f', Law::Plain, 0, 0, 0, 0, 0.0f}}, // {name} {k + 1}")
            else:
                value = leaf.line("").split()[1]  # the fixture's text of the start value
                value += "" if "." in value or "e" in value else ".0"
                kind = "Law::Log" if leaf.kind == "log" else "Law::Linear"
                rows.append(f"    {{'f', {kind}, {num(leaf.lo)}, {num(leaf.hi)}, {leaf.steps}, 0, {value}f}},"
                            f" // {name} {k + 1}")
    return "\n".join([
        "// The effect algorithms in mixer type order (name, parameter count, first row) and their parameter rows",
        "// (tag, law, minimum, maximum, steps or texts, start index of an enumeration, start value of a float).",
        "// Written by gen_fixture.py from fxtable.py; regenerate instead of editing.",
        "const FxAlgorithm fxAlgorithms[] = {", *algs, "};", "",
        "const FxRow fxRows[] = {", *rows, "};", ""])


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "default.fixture")
    table = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "FxCatalogue.inc")
    lines = ["# Default state of the emulated mixer: one parameter per line, in the mixer's child order.",
             "# Written by gen_fixture.py; regenerate instead of editing."]
    walk(tree(), "", lines)
    with open(target, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")
    with open(table, "w", encoding="ascii") as f:
        f.write(catalogue())


if __name__ == "__main__":
    main()
