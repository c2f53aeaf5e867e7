"""A person's hand on the test's own X server, for the GUI tests in Python.

The pointer comes in from outside and clicks with a press held about 80 ms;
files are picked by double-clicking the first row of the file dialog's list;
message boxes are closed by clicking OK. Beside that: the window properties
and grabs that tell whether a dialog is owned, modal and on top.
"""
import ctypes
import os
import shutil
import subprocess
import sys
import tempfile
import time

DEADLINE = 30  # seconds for any one condition; the usual wait is far shorter
PRESS = "0.08"  # seconds a button is held
# Where GTK's message box puts its OK button, from the box's bottom-right corner.
OK_FROM_BOTTOM_RIGHT = (55, 29)
# The column of GTK's file chooser, from its left edge, that crosses the list's rows.
LIST_COLUMN = 400


def with_window_manager():
    return os.environ.get("GUI_TEST_WM", "") != ""


class ProgramRun:
    """One run of a program in a scratch folder (work). On a failure the
    program's state and the named files of the folder go to stderr; the
    program is stopped and the folder removed either way."""

    def __init__(self, prefix, files_to_show):
        self.work = tempfile.mkdtemp(prefix=prefix)
        self.program = None
        self.files_to_show = files_to_show

    def __enter__(self):
        return self

    def __exit__(self, kind, value, trace):
        try:
            if kind is not None:
                if self.program is not None:
                    print("the program is", "running" if self.program.poll() is None else
                          "gone with code %s" % self.program.returncode, file=sys.stderr)
                for name in self.files_to_show:
                    if os.path.exists(os.path.join(self.work, name)):
                        with open(os.path.join(self.work, name), errors="replace") as text:
                            print(name + ":", text.read(), file=sys.stderr)
        finally:
            if self.program is not None and self.program.poll() is None:
                self.program.kill()
                self.program.wait()
            shutil.rmtree(self.work, ignore_errors=True)
        return False


def prepare_home(home):
    """The person's desktop settings in the HOME the programs get: a double
    click may take up to a second, so a loaded machine that delays the
    second press does not split it into two clicks; the file dialog was left
    at 800 x 560 (GTK takes a kept size only beside a kept position), smaller
    than the owners, so a part of each owner shows beside it."""
    os.makedirs(os.path.join(home, ".config", "gtk-3.0"), exist_ok=True)
    with open(os.path.join(home, ".config", "gtk-3.0", "settings.ini"), "w") as settings:
        settings.write("[Settings]\ngtk-double-click-time = 1000\n")
    os.makedirs(os.path.join(home, ".config", "glib-2.0", "settings"), exist_ok=True)
    with open(os.path.join(home, ".config", "glib-2.0", "settings", "keyfile"), "w") as settings:
        settings.write("[org/gtk/settings/file-chooser]\nwindow-size=(800, 560)\nwindow-position=(0, 0)\n")


def wait_for(what, condition, deadline=DEADLINE):
    end = time.monotonic() + deadline
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > end:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.05)


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True,
                          timeout=DEADLINE).stdout


def visible_windows(name):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                           capture_output=True, text=True, timeout=DEADLINE)
    return found.stdout.split()


def geometry(window):
    """Client area: x, y, width, height on the screen. (xdotool's own answer
    counts a window manager's frame twice.)"""
    text = subprocess.run(["xwininfo", "-id", window], check=True, capture_output=True, text=True,
                          timeout=DEADLINE).stdout
    fields = dict(line.strip().split(":", 1) for line in text.splitlines() if ":" in line)
    return tuple(int(fields[name]) for name in ("Absolute upper-left X", "Absolute upper-left Y",
                                                  "Width", "Height"))


def window_pixel(window, x, y):
    """The colour at client point (x, y), from a screenshot of the screen."""
    wx, wy, _, _ = geometry(window)
    text = subprocess.run(["import", "-window", "root", "-crop", "1x1+%d+%d" % (wx + x, wy + y),
                           "-depth", "8", "txt:-"], check=True, capture_output=True, text=True,
                          timeout=DEADLINE).stdout
    value = int(text.split("#", 2)[2][:6], 16)
    return value >> 16, value >> 8 & 255, value & 255


def point_in(window, x, y):
    wx, wy, _, _ = geometry(window)
    return wx + x, wy + y


def click(x, y, outside=(1279, 0)):
    """Moves the pointer from a place outside every window to (x, y) on the
    screen in steps at about 60 a second, then presses and releases there."""
    sx, sy = outside
    moves = []
    steps = 12
    for i in range(1, steps + 1):
        moves += ["mousemove", str(sx + (x - sx) * i // steps), str(sy + (y - sy) * i // steps),
                  "sleep", "0.016"]
    xdotool("mousemove", str(sx), str(sy), *moves, "mousedown", "1", "sleep", PRESS, "mouseup", "1")


def double_click(x, y):
    xdotool("mousemove", str(x), str(y), "mousedown", "1", "sleep", PRESS, "mouseup", "1",
            "sleep", PRESS, "mousedown", "1", "sleep", PRESS, "mouseup", "1")


# GTK's own colour for a selected list row (its Adwaita theme), with or without the keyboard.
SELECTED_ROW = {(0x35, 0x84, 0xe4)}


def selected_row(dialog):
    """The screen point in the middle of the list's selected row, or None:
    going down the list's column, the first band of at least 15 pixels in a
    selected row's colour (borders are a pixel thick)."""
    x, y, _, h = geometry(dialog)
    data = subprocess.run(["import", "-window", "root", "-crop", "1x%d+%d+%d" % (h, x + LIST_COLUMN, y),
                           "-depth", "8", "rgb:-"], check=True, capture_output=True,
                          timeout=DEADLINE).stdout
    column = [tuple(data[i:i + 3]) for i in range(0, len(data) - 2, 3)] + [None]
    start = None
    for row, pixel in enumerate(column):
        if start is not None and pixel == column[start]:
            continue
        if start is not None and row - start >= 15:
            return x + LIST_COLUMN, y + (start + row) // 2
        start = row if pixel in SELECTED_ROW else None
    return None


def pick_first_file(dialog):
    """Double-clicks the first row of the dialog's list once the folder has
    loaded, which GTK shows by selecting that row."""
    double_click(*wait_for("the folder's files in the dialog", lambda: selected_row(dialog)))


def keyboard_window():
    """The top-level window that has the keyboard."""
    return xdotool("getwindowfocus").strip()


def type_into_location_field(dialog, path):
    """Brings up the file dialog's location field with Ctrl+L unless it
    shows (a second Ctrl+L would hide it), clicks into it and types the path
    over what it holds: GTK puts the name of the file chosen in the list
    there. The field runs across the top of the dialog, white where the
    dialog's own background is otherwise."""
    wait_for("the keyboard in the dialog", lambda: keyboard_window() == dialog)
    _, _, width, _ = geometry(dialog)
    field = (width * 3 // 4, 22)
    if window_pixel(dialog, *field) != (255, 255, 255):
        xdotool("key", "ctrl+l")
        wait_for("the location field", lambda: window_pixel(dialog, *field) == (255, 255, 255))
    click(*point_in(dialog, *field))
    xdotool("key", "ctrl+a")
    xdotool("type", "--delay", "20", path)


def press_return_until_gone(dialog):
    """Presses Return in the window that has the keyboard until the dialog
    is gone: GTK's location field may take a Return for its name
    completion, and a person then presses again."""
    def gone():
        return "IsViewable" not in subprocess.run(["xwininfo", "-id", dialog], capture_output=True,
                                                  text=True, timeout=DEADLINE).stdout

    def pressed():
        xdotool("key", "Return")
        end = time.monotonic() + 3
        while not gone():
            if time.monotonic() > end:
                return False
            time.sleep(0.05)
        return True
    wait_for("the dialog to take the Return", pressed)


def click_ok(box):
    x, y, w, h = geometry(box)
    click(x + w - OK_FROM_BOTTOM_RIGHT[0], y + h - OK_FROM_BOTTOM_RIGHT[1])


def property_text(window, name):
    return subprocess.run(["xprop", "-id", window, name], capture_output=True, text=True,
                          timeout=DEADLINE).stdout


def transient_for(window):
    """The window id the window names as its owner, or None."""
    text = property_text(window, "WM_TRANSIENT_FOR")
    return int(text.split("#")[1], 16) if "window id #" in text else None


def states(window):
    text = property_text(window, "_NET_WM_STATE")
    return set(part.strip() for part in text.split("=", 1)[1].split(",")) if "=" in text else set()


def stacking():
    """Window ids from bottom to top: the window manager's client list, or
    the root's children where no window manager runs."""
    if with_window_manager():
        text = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], capture_output=True,
                              text=True, timeout=DEADLINE).stdout
        return [int(part.strip(), 16) for part in text.split("#", 1)[1].split(",")]
    text = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True,
                          timeout=DEADLINE).stdout
    children = [line.split()[0] for line in text.splitlines() if line.strip().startswith("0x")]
    return [int(child, 16) for child in reversed(children)]


def above(upper, lower):
    order = stacking()
    return int(upper) in order and int(lower) in order and order.index(int(upper)) > order.index(int(lower))


def check_owned(dialog, owner, always_on_top=False):
    """The dialog names its owner, is modal, and takes the pointer and the
    keyboard while the owner holds neither."""
    assert transient_for(dialog) == int(owner), (dialog, transient_for(dialog), owner)
    wanted = {"_NET_WM_STATE_MODAL"} | ({"_NET_WM_STATE_ABOVE"} if always_on_top else set())
    assert wanted <= states(dialog), states(dialog)
    assert nothing_grabbed(), "a window holds the pointer or the keyboard"


def click_owner_and_check_on_top(dialog, owner, x, y):
    """Clicks the owner at client point (x, y) while the dialog is open: the
    dialog stays above it."""
    click(*point_in(owner, x, y))
    # A window manager answers the click when it gets to it: the order must
    # hold all through the second after it.
    end = time.monotonic() + 1
    while time.monotonic() < end:
        assert above(dialog, owner), "the owner came above its dialog: %s" % stacking()
        time.sleep(0.05)


_xlib = None


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]  # the size of an XEvent


def request_close(window):
    """Asks the window to close, as its close box does (WM_DELETE_WINDOW)."""
    xlib = _open_xlib()
    display = xlib.XOpenDisplay(None)
    assert display, "no X display"
    try:
        event = _ClientMessage()
        event.type = 33  # ClientMessage
        event.window = int(window)
        event.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.format = 32
        event.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        xlib.XSendEvent(display, int(window), 0, 0, ctypes.byref(event))
        xlib.XSync(display, 0)
    finally:
        xlib.XCloseDisplay(display)


def _open_xlib():
    global _xlib
    if _xlib is None:
        _xlib = ctypes.CDLL("libX11.so.6")
        _xlib.XOpenDisplay.restype = ctypes.c_void_p
        _xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        _xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        _xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        _xlib.XGrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint,
                                       ctypes.c_int, ctypes.c_int, ctypes.c_ulong, ctypes.c_ulong,
                                       ctypes.c_ulong]
        _xlib.XGrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                        ctypes.c_int, ctypes.c_ulong]
        _xlib.XUngrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        _xlib.XUngrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        _xlib.XInternAtom.restype = ctypes.c_ulong
        _xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        _xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                     ctypes.c_void_p]
        _xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        _xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return _xlib


def nothing_grabbed():
    """True when this client can grab the pointer and the keyboard, so no
    other client holds either."""
    xlib = _open_xlib()
    display = xlib.XOpenDisplay(None)
    assert display, "no X display"
    try:
        root = xlib.XDefaultRootWindow(display)
        grab_success, async_mode = 0, 1
        pointer = xlib.XGrabPointer(display, root, 0, 0, async_mode, async_mode, 0, 0, 0)
        keyboard = xlib.XGrabKeyboard(display, root, 0, async_mode, async_mode, 0)
        xlib.XUngrabPointer(display, 0)
        xlib.XUngrabKeyboard(display, 0)
        xlib.XSync(display, 0)
        return pointer == grab_success and keyboard == grab_success
    finally:
        xlib.XCloseDisplay(display)


def _command_line(argv):
    """The same hand for tests in other languages: desktop.py COMMAND ARGS...;
    exit status 0 when the step succeeded."""
    command, args = argv[0], argv[1:]
    if command == "click":
        click(int(args[0]), int(args[1]))
    elif command == "pick-first-file":
        pick_first_file(args[0])
    elif command == "click-ok":
        click_ok(args[0])
    elif command == "check-owned":
        check_owned(args[0], args[1], always_on_top=args[2:] == ["always-on-top"])
    elif command == "click-owner":
        click_owner_and_check_on_top(args[0], args[1], int(args[2]), int(args[3]))
    elif command == "prepare-home":
        prepare_home(args[0])
    elif command == "geometry":
        print(*geometry(args[0]))
    else:
        raise SystemExit("unknown command " + command)


if __name__ == "__main__":
    _command_line(sys.argv[1:])
