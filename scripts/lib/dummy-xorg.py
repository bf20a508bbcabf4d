"""A layout of monitors for Xorg's dummy driver.

A layout is a list of monitors, "WIDTHxHEIGHT+X+Y" in device pixels, each with an
optional "@SCALE" (Qt's device pixel ratio there) and "*" for the primary, e.g.
"1280x720+0+0 2560x1440+1280+0@2*". The monitors become the outputs DUMMY0,
DUMMY1, ... in that order.

    dummy-xorg.py config LAYOUT   the server's configuration
    dummy-xorg.py xrandr LAYOUT   the xrandr commands that set the monitors up
    dummy-xorg.py scales LAYOUT   QT_SCREEN_SCALE_FACTORS, empty when all are 1
"""
import re
import sys

MONITOR = re.compile(r"^(\d+)x(\d+)\+(\d+)\+(\d+)(?:@([0-9.]+))?(\*)?$")


def monitors(layout):
    found = []
    for i, text in enumerate(layout.replace(",", " ").split()):
        m = MONITOR.match(text)
        if not m:
            sys.exit("dummy-xorg: not a monitor: %r (WIDTHxHEIGHT+X+Y[@SCALE][*])" % text)
        w, h, x, y = (int(v) for v in m.group(1, 2, 3, 4))
        found.append(dict(output="DUMMY%d" % i, w=w, h=h, x=x, y=y,
                          scale=m.group(5) or "1", primary=bool(m.group(6))))
    if not found:
        sys.exit("dummy-xorg: an empty layout")
    if not any(mon["primary"] for mon in found):
        found[0]["primary"] = True
    return found


def config(mons):
    width = max(m["x"] + m["w"] for m in mons)
    height = max(m["y"] + m["h"] for m in mons)
    return """Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoEnableDevices" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam %d
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5-1000
  VertRefresh 5-200
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual %d %d
  EndSubSection
EndSection
""" % (max(256000, (width + 64) * (height + 64) * 4 // 1024 + 16384), width + 64, height + 64)


def xrandr(mons):
    lines = []
    modes = []
    for m in mons:
        name = "%dx%d" % (m["w"], m["h"])
        if name not in modes:
            modes.append(name)
            # Timings the dummy accepts: a 60 Hz frame a little larger than the mode.
            ht, vt = m["w"] + 160, m["h"] + 30
            clock = ht * vt * 60 / 1e6
            lines.append("xrandr --newmode v%s %.2f %d %d %d %d %d %d %d %d" % (
                name, clock, m["w"], m["w"] + 48, m["w"] + 80, ht,
                m["h"], m["h"] + 3, m["h"] + 8, vt))
        lines.append("xrandr --addmode %s v%s" % (m["output"], name))
    outputs = " ".join(
        "--output %s --mode v%dx%d --pos %dx%d%s" % (
            m["output"], m["w"], m["h"], m["x"], m["y"], " --primary" if m["primary"] else "")
        for m in mons)
    width = max(m["x"] + m["w"] for m in mons)
    height = max(m["y"] + m["h"] for m in mons)
    lines.append("xrandr --fb %dx%d %s" % (width, height, outputs))
    # A full query probes the outputs again: a client that asks only for the
    # current resources (as Qt does) would otherwise see the old, single monitor.
    lines.append("xrandr --query > /dev/null")
    return "\n".join(lines) + "\n"


def scales(mons):
    if all(float(m["scale"]) == 1 for m in mons):
        return ""
    return ";".join("%s=%s" % (m["output"], m["scale"]) for m in mons)


if __name__ == "__main__":
    what, layout = sys.argv[1], sys.argv[2]
    mons = monitors(layout)
    print({"config": config, "xrandr": xrandr, "scales": scales}[what](mons), end="")
    if what == "scales":
        print()
