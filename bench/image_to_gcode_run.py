#!/usr/bin/python3
"""Runs LinuxCNC's image-to-gcode (linuxcnc-uspace) on a picture without its options dialog, for
the side-by-side timing in README.md: flat end mill, tolerance 0, one pixel stepover, rows only.

Usage: /usr/bin/python3 image_to_gcode_run.py PICTURE [OPTION=VALUE ...] > OUT.ngc
Each OPTION=VALUE replaces one of the options below (numbers only).
"""
import importlib.machinery
import importlib.util
import sys

OPTIONS = dict(
    invert=0, normalize=0, expand=0, pixel_size=0.2, depth=2.0, pixelstep=1, tool_diameter=3.0,
    safety_height=1.0, tool_type=1, tolerance=0.0, feed_rate=500, plunge_feed_rate=500, units=1,
    pattern=0, converter=2, bounded=0, contact_angle=45, spindle_speed=1000, roughing_offset=0,
    roughing_depth=0.25)

picture = sys.argv[1]
for pair in sys.argv[2:]:
    key, value = pair.split("=", 1)
    if key not in OPTIONS:
        sys.exit("unknown option " + key)
    OPTIONS[key] = type(OPTIONS[key])(float(value)) if "." in value else int(value)
sys.argv = ["/usr/bin/image-to-gcode", picture]
loader = importlib.machinery.SourceFileLoader("image_to_gcode", "/usr/bin/image-to-gcode")
module = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
loader.exec_module(module)
module.ui = lambda im, nim, name: OPTIONS
module.main()
