#!/usr/bin/python3
"""Runs the real Corvinel on the X server in DISPLAY, with SDL's disk audio
driver, and checks its waiting screen in screenshots: the fade, the border and
panel, the centred ready line, the computer and button pictures and their
switching keys, the start area's message box, Escape's exit code 0, and the
tune on disk.

Usage: corvinel_gui_test.py CORVINEL_EXECUTABLE PICTURES_FOLDER
"""
import os
import struct
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402

BORDER = (134, 122, 222)
PANEL = (72, 58, 170)
WHITE = (255, 255, 255)


def fail(message):
    raise AssertionError(message)


def region(shot, box):
    return shot.crop(box).tobytes()


def computer_shown(shot, background, pictures):
    """Which computer picture shows: where a picture is fully transparent and
    the background opaque (and so are their neighbours, which filtering may
    blend in) the background shows through exactly; the best match wins."""
    scores = []
    around = [(dx, dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)]
    for picture in pictures:
        alpha = picture.getchannel("A")
        agree = total = 0
        for y in range(1, 520, 4):  # above the prompt and the raster bar
            for x in range(33, 959, 4):  # right of the cursor block
                if all(alpha.getpixel((x + dx, y + dy)) == 0 and background.getpixel((x + dx, y + dy))[3] == 255
                       for dx, dy in around):
                    total += 1
                    agree += shot.getpixel((x, y)) == background.getpixel((x, y))[:3]
        scores.append(agree / total)
    best = max(range(len(pictures)), key=lambda i: scores[i])
    if scores[best] != 1.0 or sorted(scores)[-2] == 1.0:
        fail(f"no computer picture matches the screen: {scores}")
    return best


def bounding_box_off_panel(shot, box):
    x0, y0, x1, y1 = box
    xs, ys = [], []
    for y in range(y0, y1):
        for x in range(x0, x1):
            if shot.getpixel((x, y)) != PANEL:
                xs.append(x)
                ys.append(y)
    return (min(xs), min(ys), max(xs), max(ys)) if xs else None


def main():
    corvinel, pictures_dir = sys.argv[1], sys.argv[2]
    background = Image.open(os.path.join(pictures_dir, "c64bg.png")).convert("RGBA")
    computers = [Image.open(os.path.join(pictures_dir, name)).convert("RGBA")
                 for name in ("c64_1.png", "c64_2.png", "amiga500.png")]
    with desktop.ProgramRun("corvinel-gui-") as run:
        program = run.start(corvinel, "stdout.txt", "audio.raw")
        audio = os.path.join(run.work, "audio.raw")
        window = desktop.wait_for_window("the window", "^Corvinel$")
        if desktop.geometry(window)[2:] != (960, 768):
            fail(f"client area is {desktop.geometry(window)[2:]}")

        def shot():
            return desktop.window_shot(window)

        # The fade ends at full brightness after 101 steps.
        screen = desktop.wait_for("the fade", lambda: (s := shot()).getpixel((5, 605)) == BORDER and s)
        for point in [(0, 600), (959, 609), (0, 767), (959, 760)]:
            if screen.getpixel(point) != BORDER:
                fail(f"border at {point} is {screen.getpixel(point)}")
        for point in [(0, 610), (959, 759), (200, 640), (700, 740)]:
            if screen.getpixel(point) != PANEL:
                fail(f"panel at {point} is {screen.getpixel(point)}")

        # "CORVINEL READY" alone in the middle row, centred on x 480.
        white = [(x, y) for y in range(612, 758) for x in range(140, 820) if screen.getpixel((x, y)) == WHITE]
        xs = [x for x, _ in white]
        ys = [y for _, y in white]
        if (min(xs), max(xs), min(ys), max(ys)) != (370, 589, 680, 693):
            fail(f"ready line spans x {min(xs)}..{max(xs)}, y {min(ys)}..{max(ys)}")
        if screen.getpixel((587, 695)) != (0, 0, 0):  # below the foot of the Y
            fail("the ready line has no shadow")

        # Button pictures lie within their places, dimmed.
        load_box = bounding_box_off_panel(screen, (0, 612, 300, 758))
        start_box = bounding_box_off_panel(screen, (660, 612, 960, 758))
        for name, box, place in [("load", load_box, (32, 635, 131, 734)), ("start", start_box, (820, 635, 919, 734))]:
            if not box or not (place[0] <= box[0] and place[1] <= box[1] and box[2] <= place[2] and box[3] <= place[3]):
                fail(f"{name} picture at {box}, outside {place}")
            if box[2] - box[0] < 50 or box[3] - box[1] < 50:
                fail(f"{name} picture too small: {box}")

        # F1 cycles the computer pictures 1 -> 2 -> 0 -> 1.
        if computer_shown(screen, background, computers) != 1:
            fail("the later C64 does not show at start")
        for expected in (2, 0, 1):
            desktop.press(window, "F1")
            desktop.wait_for(f"computer picture {expected}",
                             lambda: computer_shown(shot(), background, computers) == expected)

        # F2 and F3 switch the button pictures, each only its own.
        load_area, start_area = (32, 635, 132, 735), (820, 635, 920, 735)
        before = shot()
        desktop.press(window, "F2")
        after = desktop.wait_for("the floppy to change",
                                 lambda: region(s := shot(), load_area) != region(before, load_area) and s)
        if region(after, start_area) != region(before, start_area):
            fail("F2 changed the joystick")
        desktop.press(window, "F3")
        desktop.wait_for("the joystick to change", lambda: region(shot(), start_area) != region(after, start_area))

        # The start area without a game shows the message box; OK closes it.
        desktop.close_with_keys(desktop.click_for_window("the message box", window, 870, 700, "^Corvinel$"),
                                "Return")

        # Escape ends the program with exit code 0.
        code = desktop.end_with(program, window, lambda: desktop.press(window, "Escape"))
        if code != 0:
            fail(f"exit code {code}")

        # The disk driver wrote the built-in tune: 16-bit samples, not silence.
        data = desktop.read_bytes(audio)
        samples = struct.unpack(f"<{len(data) // 2}h", data[: len(data) // 2 * 2])
        if len(samples) < 44100:
            fail(f"only {len(samples)} audio samples")
        loud = sum(1 for s in samples if abs(s) > 256)
        if loud < len(samples) // 20:
            fail(f"audio is near silence: {loud} of {len(samples)} samples above 256")
    print("ok")


if __name__ == "__main__":
    main()
