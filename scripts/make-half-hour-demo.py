#!/usr/bin/env python3
"""Writes content/demo/half-hour.input: half an hour of play in the default cafe from a fresh data folder.

The player buys the zones in the order their conditions allow (with money from the developer panel), then
works a round over and over: the counter, the PC desks, stock boxes for the vending machines, discs for the console and VR
sets, the arcade machines' repair spots, the mining stack, the toilets. Each leg steers to a waypoint (walkto) at
5 m/s through the open floor; the waypoints keep clear of walls and cabinets.
"""
import math
import pathlib

SPEED = 5.0  # the player's walking speed, m/s
out = []
t = 0.0
pos = (0.0, -4.0)


def at(time, text):
    out.append(f"{time:.2f} {text}")


def comment(text):
    out.append(f"# {text}")


def walk(x, z):
    """Steers to (x, z), with time to spare for a bump on the way."""
    global t, pos
    dist = math.hypot(x - pos[0], z - pos[1])
    if dist < 1e-6:
        return
    at(t, f"walkto {x} {z}")
    t += dist / SPEED * 1.1 + 0.4
    pos = (x, z)


def stand(seconds):
    global t
    t += seconds


def route(*points):
    for x, z in points:
        walk(x, z)


comment("Half an hour in the default cafe from a fresh data folder; written by scripts/make-half-hour-demo.py.")
comment("The zones are bought in order with developer money, then the player works a round until the end.")
at(8, "click Start Button")
t = 9.0
comment("Behind the counter (cashier seat at z -6.7).")
walk(0, -6.7)
stand(1)
at(t, "click Dev Panel Button")
t += 0.5
for _ in range(9):
    at(t, "click Dev Money Button")
    t += 0.3
at(t, "click Dev Panel Button")
t += 0.5

PAY = 3.0
comment("Zone points in the order their conditions open them.")
zones = [
    ("console room", [(6, -7)]),
    ("vending room", [(0, 1)]),
    ("toilets", [(17, -12)]),
    ("carrier post", [(4, -12)]),
    ("second cashier seat", [(4, -5.5)]),
    ("VR room", [(0, -1), (-8, 5)]),
    ("arcade room", [(8, 5)]),
    ("cleaner post", [(0, -1), (-5.2, -12.5)]),
    ("disc carrier post", [(7, -12)]),
    ("mining room", [(4, -2), (4, 5), (0, 13)]),
]
def choose_styles(seconds):
    """A room that opens asks for its style (and pauses the game): the first one is chosen. The levels its
    experience completes then show their prizes one by one: each is taken plain."""
    global t
    end = t + seconds
    while t < end:
        at(t, "click Style Select Button 1")
        at(t + 0.5, "click Claim Prize Button")
        t += 1.0


for name, points in zones:
    comment(name)
    route(*points)
    stand(PAY)
    choose_styles(6)

ROUND = [
    ("counter: checkouts", [(4, 5), (4, -2), (0, -6.7)], 30),
]
games = [(0, 1), (2, 0), (1, 2)]
round_no = 0
END = 1790
while t < END - 120:
    a, b = games[round_no % 3]
    round_no += 1
    comment(f"round {round_no}: the counter")
    if pos[1] > 4:
        route((4, 5), (4, -2))
    route((3, -3), (0, -6.7))
    stand(30)
    comment("whatever is still carried goes into the bin by the counter")
    route((-1.8, -11))
    stand(2.6)
    comment("the PC desks, cleaned one by one")
    walk(-4.5, -4.3)
    for z in (-5.8, -2.8):
        for x in ((-6.4, -8.8, -11.2, -13.6) if z < -4 else (-13.6, -11.2, -8.8, -6.4)):
            walk(x, z)
            stand(0.7)
    walk(-4.5, -4.3)
    comment("two stock boxes, one for each vending machine")
    route((2.4, -1), (2.4, 0.8))
    stand(2.5)
    route((-1.5, 1.6))
    stand(0.4)
    route((1.5, 1.6))
    stand(0.4)
    comment(f"discs of games {a} and {b} for the VR sets, then the bin")
    route((-4, 2), (-14, 6 + 1.3 * a))
    stand(0.8)
    walk(-14, 6 + 1.3 * b)
    stand(0.8)
    route((-12.5, 8.3))
    stand(0.3)
    route((-7.5, 8.3))
    stand(0.3)
    route((-6, 6))
    stand(2.4)
    comment("the arcade machines' repair spots and their stack")
    route((-4, 5), (7.9, 9.2))
    stand(1.2)
    walk(10.9, 9.2)
    stand(1.2)
    walk(13.9, 9.2)
    stand(1.2)
    walk(13.5, 5)
    stand(0.5)
    comment("the mining stack")
    route((4, 5), (2.5, 12.8))
    stand(1.5)
    comment(f"discs of games {b} and {a} for the console sets, then the bin")
    route((4, 5), (4, -2), (14, -2), (14, -6 + 1.3 * b))
    stand(0.8)
    walk(14, -6 + 1.3 * a)
    stand(0.8)
    route((12.5, -3.7))
    stand(0.3)
    route((7.5, -3.7))
    stand(0.3)
    route((6, -4.5))
    stand(2.4)
    comment("the toilets and their stack")
    route((15, -11.2), (17, -11.2))
    stand(1.2)
    walk(19, -11.2)
    stand(1.2)
    walk(19.2, -13.5)
    stand(0.5)
    route((3, -9))
comment("back to the counter until the end")
route((0, -6.7))

path = pathlib.Path(__file__).resolve().parent.parent / "content" / "demo" / "half-hour.input"
path.write_text("\n".join(out) + "\n")
print(f"{path}: {len(out)} lines, last action at {t:.1f} s")
