#!/usr/bin/env python3
# Writes the small cam files the reader tests read: one lobe shape (0.300 in
# of lift over about 140 cam degrees) in the layout of each program.
import math
import struct


def lobe(center, peak=0.3, half=70):
    values = []
    for d in range(1, 361):
        x = (d - center) / half
        values.append(round(peak * (1 - x * x) ** 2, 4) if abs(x) < 1 else 0.0)
    return values


def num(v):
    s = ("%.4f" % v).rstrip("0").rstrip(".")
    if s.startswith("0."):
        s = s[1:]
    return s if s else "0"


def write(name, lines, end="\r\n"):
    with open(name, "w", newline="") as f:
        f.write(end.join(lines) + end)


intake = lobe(200)
exhaust = lobe(90, peak=0.31)

# Cam Dr: intake and exhaust columns after 16 timing lines.
cam_dr = ["1.006,106.0,114.0", " 220 "] + [" 0 "] * 14
cam_dr += [num(i) + "," + num(e) for i, e in zip(intake, exhaust)]
write("sample.c1", cam_dr + ["\x04"])

# Doctor Dr: one header line, millimetres.
write("sample.dd", ['"C1" FIL,"SAMPLE"'] + ["%.3f,%.3f" % (i * 25.4, e * 25.4) for i, e in zip(intake, exhaust)])

# Comp Cams: 42 header lines, then row number and lift.
comp = ["Intake Lobe", "Some other program", "Test Time: 10:00", "Test Date: 1-1-2020", "Rated at : .05''"]
comp += [" "] * (42 - len(comp))
comp += [(str(k) + " " * 14)[:14] + num(v) for k, v in enumerate(intake, 1)]
write("sample.comp", comp)

# S-96: 396 numbers, one a line (the 36 after the curve are not lift).
write("sample.s96", [num(v) for v in intake] + ["0"] * 36, end="\n")

# I-?: 360 numbers, lines ended by CR alone.
write("sample.i", [num(v) for v in exhaust], end="\r")

# Andrews: the opening ramp from the nose down, the closing ramp from the
# nose on; both start with the nose lift.
nose = 200
opening = [intake[nose - 1 - k] for k in range(0, 101)]
closing = intake[nose - 1:]
write("SAMPLE.OPN", [num(v) for v in opening])
write("sample.cls", [num(v) for v in closing])

# Cam Pro Plus, version 5: header, comment, reserved, extra blocks, counts,
# two records of 30 bytes, two lift blocks of 2880 bytes.
head = b"C2Data" + b" E"
comment = b"Sample pair from a cam bench".ljust(960, b" ")
body = head + comment + b"\0" * 890 + b"\0" * 16 + b"\0" * 32
body += struct.pack("<hh", 2, 2)
for number, cl, lash, ratio in ((1, 53.0, 0.012, 1.5), (-1, -57.0, 0.014, 1.6)):
    body += struct.pack("<hhffffhhhf", 0, number, cl, 0.0, lash, ratio, 0, 0, 0, 0.0)
for curve in (intake, exhaust):
    block = struct.pack("<361f", *([curve[-1]] + curve)) + b"\0" * (2880 - 361 * 4)
    body += block
with open("sample.cpp2", "wb") as f:
    f.write(body)

# A cam bench's lift list: crank degrees every 4, millimetres, two lobes.
rows = ["# bench export, lift in mm", "crank deg;intake;exhaust"]
for d in range(0, 720, 4):
    c = d // 2
    rows.append("%d;%.3f;%.3f" % (d, intake[c] * 25.4, exhaust[c] * 25.4))
write("bench_pair.csv", rows, end="\n")

# A spreadsheet's single lobe: whitespace columns, cam degrees every 2,
# unit guessed from the peak.
write("sheet_lobe.txt", ["%d\t%s" % (d, num(intake[d - 1])) for d in range(1, 361, 2)], end="\n")
