"""A person at the test's own X server: the one driver of every GUI test.

The programs run in scratch folders (ProgramRun). The hand moves the pointer
in from outside and clicks with a press held about 80 ms, types, presses keys,
picks files by double-clicking the first row of the file dialog's list and
closes message boxes by clicking OK. The eyes read screenshots, window
geometry and the window properties and grabs that tell whether a dialog is
owned, modal and on top.

On a busy machine every step waits for what it should show, and each action
is done once: one that shows nothing within the deadline has failed, so a
program that loses a key or a click fails its test. The deadlines only end a
step that has failed. Keys go only to a window that holds the keyboard. After
a dialog closes, the next action waits for its owner to hold the keyboard
again: the programs drop what reached the owner while its dialog was open,
and take it back only then. Two actions are repeated where GTK may drop them
by design: the Return that its location field takes for its name completion,
and a double click whose presses a loaded dialog counts as two clicks.
"""
import ctypes
import io
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from PIL import Image

DEADLINE = 120  # seconds any one step may take before it has failed
# Seconds a person waits for an action that GTK may drop to show before doing
# it again, the first time; the wait doubles each time, up to MOST_PATIENCE.
PATIENCE = 6
MOST_PATIENCE = 30
PRESS = "0.08"  # seconds a button is held
DOUBLE_CLICK_TIME = 1.0  # seconds; gtk-double-click-time in prepare_home
# The repository's own test data.
TESTDATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")


def with_window_manager():
    return os.environ.get("GUI_TEST_WM", "") != ""


def read_text(path):
    with open(path, encoding="utf-8", errors="replace") as text:
        return text.read()


def read_bytes(path):
    with open(path, "rb") as data:
        return data.read()


class ProgramRun:
    """Runs of the programs under test in a scratch folder (work), each with
    its own HOME, SDL's disk audio driver and its output in a file. On a
    failure the programs' states and the named files of the folder go to
    stderr; the programs, and whatever they started, are stopped and the
    folder removed either way."""

    def __init__(self, prefix, files_to_show=()):
        self.work = tempfile.mkdtemp(prefix=prefix)
        self.home = os.path.join(self.work, "home")
        prepare_home(self.home)
        self.programs = []
        self.files_to_show = list(files_to_show)

    def __enter__(self):
        return self

    def start(self, program, output, audio, cwd="/"):
        """Starts the program in a process group of its own, its standard
        output going to the file output in work (its errors to the test's),
        its tune to the file audio in work."""
        env = dict(os.environ, HOME=self.home, XDG_DATA_HOME=os.path.join(self.home, "share"),
                   XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=os.path.join(self.work, audio))
        self.files_to_show.append(output)
        with open(os.path.join(self.work, output), "wb") as out:
            started = subprocess.Popen([program], cwd=cwd, env=env, stdout=out, process_group=0)
        self.programs.append(started)
        return started

    def __exit__(self, kind, value, trace):
        try:
            if kind is not None:
                for program in self.programs:
                    print(program.args[0], "is", "running" if program.poll() is None else
                          "gone with code %s" % program.returncode, file=sys.stderr)
                for name in self.files_to_show:
                    if os.path.exists(os.path.join(self.work, name)):
                        print(name + ":", read_text(os.path.join(self.work, name)), file=sys.stderr)
        finally:
            for program in self.programs:
                if program.poll() is None:
                    os.killpg(program.pid, signal.SIGKILL)  # it may sit in a modal dialog
                    program.wait()
            shutil.rmtree(self.work, ignore_errors=True)
        return False


def prepare_home(home):
    """The person's desktop settings in the HOME the programs get: a double
    click may take up to a second, so a loaded machine that delays the
    second press does not split it into two clicks; the file dialog was left
    at 800 x 560 (GTK takes a kept size only beside a kept position), smaller
    than the owners, so a part of each owner shows beside it."""
    os.makedirs(os.path.join(home, "share"), exist_ok=True)
    os.makedirs(os.path.join(home, ".config", "gtk-3.0"), exist_ok=True)
    with open(os.path.join(home, ".config", "gtk-3.0", "settings.ini"), "w") as settings:
        settings.write("[Settings]\ngtk-double-click-time = 1000\n")
    os.makedirs(os.path.join(home, ".config", "glib-2.0", "settings"), exist_ok=True)
    with open(os.path.join(home, ".config", "glib-2.0", "settings", "keyfile"), "w") as settings:
        settings.write("[org/gtk/settings/file-chooser]\nwindow-size=(800, 560)\nwindow-position=(0, 0)\n")


def poll(condition, seconds):
    """The condition's first true value within the time, or None."""
    end = time.monotonic() + seconds
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > end:
            return None
        time.sleep(0.05)


def wait_for(what, condition, deadline=DEADLINE):
    result = poll(condition, deadline)
    if not result:
        raise AssertionError("timed out waiting for " + what)
    return result


def until(what, act, effect, patience=PATIENCE, deadline=DEADLINE):
    """Acts, then waits for the effect; where it has not shown within a
    person's patience, acts again, waiting twice as long each time. Only for
    an action that GTK may drop by design; the act looks first whether its
    window is still there and the effect not yet come. The effect's value."""
    end = time.monotonic() + deadline
    while True:
        try:
            act()
        except WindowGone:
            pass  # it went while the hand reached for it; the effect tells why
        result = poll(effect, max(0, min(patience, end - time.monotonic())))
        if result:
            return result
        if time.monotonic() > end:
            raise AssertionError("timed out waiting for " + what)
        print("nothing yet after %g s: %s; once more" % (patience, what), file=sys.stderr)
        patience = min(2 * patience, MOST_PATIENCE)


def _run(command, text=True):
    return subprocess.run(command, check=True, capture_output=True, text=text, timeout=DEADLINE).stdout


def xdotool(*args):
    return _run(["xdotool", *args])


# The eyes.

def visible_windows(name):
    """Visible windows whose name matches the regular expression, oldest first."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                           capture_output=True, text=True, timeout=DEADLINE)
    return found.stdout.split()


def wait_for_window(what, name):
    """The first visible window of that name."""
    return wait_for(what, lambda: visible_windows(name))[0]


class WindowGone(AssertionError):
    """A window the step needs has gone: the step has failed."""

    def __init__(self, window):
        super().__init__("window %s has gone" % window)


def visible(window):
    shown = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True, timeout=DEADLINE)
    return shown.returncode == 0 and "IsViewable" in shown.stdout


def geometry(window):
    """Client area: x, y, width, height on the screen. (xdotool's own answer
    counts a window manager's frame twice.)"""
    shown = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True, timeout=DEADLINE)
    if shown.returncode != 0:
        raise WindowGone(window)
    fields = dict(line.strip().split(":", 1) for line in shown.stdout.splitlines() if ":" in line)
    return tuple(int(fields[name]) for name in ("Absolute upper-left X", "Absolute upper-left Y",
                                                  "Width", "Height"))


_screen = None


def screen_size():
    """The X server's screen: width, height."""
    global _screen
    if _screen is None:
        xlib = _open_xlib()
        display = xlib.XOpenDisplay(None)
        assert display, "no X display"
        try:
            number = xlib.XDefaultScreen(display)
            _screen = xlib.XDisplayWidth(display, number), xlib.XDisplayHeight(display, number)
        finally:
            xlib.XCloseDisplay(display)
    return _screen


def point_in(window, x, y):
    wx, wy, _, _ = geometry(window)
    return wx + x, wy + y


def screenshot():
    """The whole screen as an RGB image."""
    return Image.open(io.BytesIO(_run(["import", "-window", "root", "png:-"], text=False))).convert("RGB")


def window_shot(window):
    """The window's client area as an RGB image."""
    x, y, w, h = geometry(window)
    return screenshot().crop((x, y, x + w, y + h))


def window_pixel(window, x, y):
    """The colour at client point (x, y), from a screenshot of the screen."""
    wx, wy, _, _ = geometry(window)
    text = _run(["import", "-window", "root", "-crop", "1x1+%d+%d" % (wx + x, wy + y),
                 "-depth", "8", "txt:-"])
    value = int(text.split("#", 2)[2][:6], 16)
    return value >> 16, value >> 8 & 255, value & 255


def grey_levels(image, box):
    """The darkest and the brightest grey level (0..255) inside box."""
    return image.crop(box).convert("L").getextrema()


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
    wanted = {"_NET_WM_STATE_MODAL"} | ({"_NET_WM_STATE_ABOVE"} if always_on_top else set())
    # Set as the dialog maps, and a window manager may rewrite them once.
    if not poll(lambda: transient_for(dialog) == int(owner) and wanted <= states(dialog), DEADLINE):
        raise AssertionError("dialog %s: owner %s, states %s" % (dialog, transient_for(dialog), states(dialog)))
    # A grab for a moment, by the window manager say, is no fault.
    assert poll(nothing_grabbed, DEADLINE), "a window holds the pointer or the keyboard"


# The hand.

def click(x, y, outside=None):
    """Moves the pointer from a place outside every window (the screen's
    top-right corner unless told) to (x, y) on the screen in steps at about
    60 a second, then presses and releases there."""
    sx, sy = outside or (screen_size()[0] - 1, 0)
    moves = []
    steps = 12
    for i in range(1, steps + 1):
        moves += ["mousemove", str(sx + (x - sx) * i // steps), str(sy + (y - sy) * i // steps),
                  "sleep", "0.016"]
    xdotool("mousemove", str(sx), str(sy), *moves, "mousedown", "1", "sleep", PRESS, "mouseup", "1")


def click_in(window, x, y):
    click(*point_in(window, x, y))


def click_and_wait(what, window, x, y, effect):
    """Clicks the window once at client point (x, y) and waits for the
    effect; its value."""
    click_in(window, x, y)
    return wait_for(what, effect)


def click_for_window(what, window, x, y, name):
    """Clicks the window once at client point (x, y) and waits for another
    window of that name to show; that window."""
    before = set(visible_windows(name))
    click_in(window, x, y)
    return wait_for(what, lambda: [w for w in visible_windows(name) if w not in before])[0]


def end_with(program, window, act):
    """Does what ends the program (a key, a close request) once and waits for
    its window to go; its exit code. (A sanitizer build may take a while to
    end.)"""
    act()
    wait_for("the window to close", lambda: not visible(window))
    return program.wait(timeout=DEADLINE)


def double_click(x, y):
    xdotool("mousemove", str(x), str(y), "mousedown", "1", "sleep", PRESS, "mouseup", "1",
            "sleep", PRESS, "mousedown", "1", "sleep", PRESS, "mouseup", "1")


def type_text(text):
    xdotool("type", "--delay", "20", text)


def keys(*names):
    """Presses and releases each key (xdotool's key names) in turn."""
    xdotool("key", "--delay", "20", *names)


def wait_for_keyboard(window):
    """Waits until keys go to the window. The programs give the keyboard to
    each dialog and take it back afterwards; before any of that, on a server
    without a window manager, it follows the pointer. A window that has gone
    fails the step, so no key goes to whatever holds the keyboard then."""
    def holds():
        if not visible(window):
            raise WindowGone(window)
        return holds_keyboard(window)
    wait_for("the keyboard with window %s" % window, holds)


def press(window, *names):
    """Presses the keys once the window holds the keyboard: from then on none
    is lost, so they are pressed once and their effect waited for."""
    wait_for_keyboard(window)
    keys(*names)


def type_into(window, field, text):
    """Clicks once into an empty text field (x, y, width, height), waits for
    its cursor, then types the text."""
    x, y, w, h = field
    click_and_wait("the cursor in the field at %d,%d" % (x, y), window, x + w // 2, y + h // 2,
                   lambda: grey_levels(window_shot(window), (x + 4, y + 4, x + w - 4, y + h - 4))[0] < 128)
    wait_for_keyboard(window)
    type_text(text)


def owner_of(dialog):
    """The window the open dialog names as its owner, as xdotool names
    windows, or None."""
    owner = transient_for(dialog)
    return str(owner) if owner else None


def wait_until_closed(dialog, owner):
    """Waits for the dialog to close and the keyboard to go back to its
    owner, if any, or on to the owner's next dialog: the programs drop what
    reached the owner while the dialog was open, and hand the keyboard back
    as they take input again."""
    wait_for("window %s to close" % dialog, lambda: not visible(dialog))
    if owner:
        def back():
            if not visible(owner):
                raise WindowGone(owner)
            return holds_keyboard(owner) or keyboard_in_dialog_of(owner)
        wait_for("the keyboard back with window %s" % owner, back)


def close_with_keys(window, *names):
    """Presses the keys once in the window (a dialog or box) and waits until
    it has closed."""
    owner = owner_of(window)
    press(window, *names)
    wait_until_closed(window, owner)


def choose_typed_file(dialog, path):
    """Types the file's full path into the dialog, then presses Return until
    the dialog closes. Typed into the list, the leading "/" opens the
    location field; where the field is open already, what an earlier try
    left in it is selected first, and the path replaces it."""
    owner = owner_of(dialog)
    press(dialog, "ctrl+a")
    type_text(path)

    def act():
        if visible(dialog):
            press(dialog, "Return")
    # GTK's field may take a Return for its name completion and stay open.
    until("window %s to close" % dialog, act, lambda: not visible(dialog))
    wait_until_closed(dialog, owner)


# GTK's own colour for a selected list row (its Adwaita theme), with or without the keyboard.
SELECTED_ROW = (0x35, 0x84, 0xe4)


def selected_row(dialog):
    """The file list's selected row as the screen point in its middle and
    its pixels, or None: the band of lines that the selection's colour
    crosses for more than half the dialog's width (the places beside the
    list are narrower)."""
    x, y, w, h = geometry(dialog)
    data = screenshot().crop((x, y, x + w, y + h)).tobytes()
    wide = bytes(SELECTED_ROW) * (w // 2 + 1)
    band = []
    for line in range(h):
        if data.find(wide, line * w * 3, (line + 1) * w * 3) >= 0:
            band.append(line)
        elif band:
            break
    if not band:
        return None
    return (x + w // 2, y + (band[0] + band[-1]) // 2), data[band[0] * w * 3:(band[-1] + 1) * w * 3]


_last_double_click = -DOUBLE_CLICK_TIME


def _double_click_first_row(what, dialog, done):
    """Double-clicks the first row of the dialog's list once its folder has
    loaded, which GTK shows by selecting that row, until done."""
    wait_for("the folder's rows in the dialog", lambda: selected_row(dialog))

    def act():
        global _last_double_click
        row = selected_row(dialog) if visible(dialog) else None
        if row:
            # GTK counts a press within the double-click time of the one
            # before as the next of one run: a double click just after
            # another would count as its third and fourth press.
            time.sleep(max(0, _last_double_click + DOUBLE_CLICK_TIME + 0.2 - time.monotonic()))
            double_click(*row[0])
            _last_double_click = time.monotonic()
    # GTK times a double click as it reads the presses: a dialog slowed down
    # between them takes two clicks, which only select the row.
    until(what, act, done)


def pick_first_file(dialog):
    """Double-clicks the list's first row, a file, until the dialog takes it."""
    owner = owner_of(dialog)
    _double_click_first_row("the dialog to take its first file", dialog, lambda: not visible(dialog))
    wait_until_closed(dialog, owner)


def open_first_folder(dialog):
    """Double-clicks the list's first row, a folder, until the list shows
    that folder's rows."""
    before = wait_for("the folder's rows in the dialog", lambda: selected_row(dialog))[1]

    def opened():
        row = selected_row(dialog)
        return row and row[1] != before
    _double_click_first_row("the dialog to open its first folder", dialog, opened)


def ok_label(box):
    """The screen point in the middle of the box's OK button: its label is
    the dark in the lowest third of the box, below the icon and the text."""
    x, y, w, h = geometry(box)
    shot = screenshot().crop((x, y + h * 2 // 3, x + w, y + h)).convert("L")
    dark = shot.point(lambda grey: 255 if grey < 100 else 0).getbbox()
    if not dark:
        return None
    left, top, right, bottom = dark
    return x + (left + right) // 2, y + h * 2 // 3 + (top + bottom) // 2


def click_ok(box):
    """Clicks the box's OK button once and waits until the box has closed."""
    owner = owner_of(box)
    click(*wait_for("the box's OK button", lambda: ok_label(box)))
    wait_until_closed(box, owner)


def click_owner_and_check_on_top(dialog, owner, x, y):
    """Clicks the owner at client point (x, y) while the dialog is open: the
    dialog stays above it."""
    click_in(owner, x, y)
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
        _xlib.XDefaultScreen.argtypes = [ctypes.c_void_p]
        _xlib.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
        _xlib.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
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
        _xlib.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_ulong),
                                         ctypes.POINTER(ctypes.c_int)]
        _xlib.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                     ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p),
                                     ctypes.POINTER(ctypes.c_uint)]
        _xlib.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                        ctypes.POINTER(ctypes.c_ulong), *[ctypes.POINTER(ctypes.c_int)] * 4,
                                        ctypes.POINTER(ctypes.c_uint)]
        _xlib.XGetTransientForHint.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong)]
        _xlib.XFree.argtypes = [ctypes.c_void_p]
        _xlib.XSetErrorHandler.argtypes = [ctypes.c_void_p]
        # A window that goes away between two questions about it is no
        # reason to end the test: the question's answer says so.
        _xlib.XSetErrorHandler(_ignore_x_error)
    return _xlib


_ignore_x_error = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda display, error: 0)


def _parent(xlib, display, window):
    """The window's parent, or None at the root or for a window gone."""
    root, parent, children, count = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p(), ctypes.c_uint()
    if not xlib.XQueryTree(display, window, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(children),
                           ctypes.byref(count)):
        return None
    if children.value:
        xlib.XFree(children)
    return parent.value if parent.value not in (0, root.value) else None


def _within(xlib, display, inner, outer):
    """inner is outer or lies inside it."""
    while inner is not None:
        if inner == outer:
            return True
        inner = _parent(xlib, display, inner)
    return False


def keyboard_window():
    """The window that has the keyboard's focus."""
    return xdotool("getwindowfocus").strip()


def _focus(xlib, display):
    """The window with the keyboard's focus, or None where the focus follows
    the pointer."""
    focus, revert = ctypes.c_ulong(), ctypes.c_int()
    xlib.XGetInputFocus(display, ctypes.byref(focus), ctypes.byref(revert))
    pointer_root = 1
    return focus.value if focus.value not in (pointer_root, xlib.XDefaultRootWindow(display)) else None


def keyboard_in_dialog_of(owner):
    """True when the keyboard's focus is in a window that names owner as its
    owner."""
    xlib = _open_xlib()
    display = xlib.XOpenDisplay(None)
    assert display, "no X display"
    try:
        window = _focus(xlib, display)
        while window is not None:
            named = ctypes.c_ulong()
            if xlib.XGetTransientForHint(display, window, ctypes.byref(named)) and named.value == int(owner):
                return True
            window = _parent(xlib, display, window)
        return False
    finally:
        xlib.XCloseDisplay(display)


def holds_keyboard(window):
    """True when keys go to the window: the keyboard's focus is on it or
    inside it, or follows the pointer and the pointer is over it."""
    xlib = _open_xlib()
    display = xlib.XOpenDisplay(None)
    assert display, "no X display"
    try:
        focus = _focus(xlib, display)
        if focus is not None:
            return _within(xlib, display, focus, int(window))
        root = xlib.XDefaultRootWindow(display)
        root_back, under, numbers, mask = ctypes.c_ulong(), ctypes.c_ulong(), [ctypes.c_int() for _ in range(4)], \
            ctypes.c_uint()
        xlib.XQueryPointer(display, root, ctypes.byref(root_back), ctypes.byref(under),
                           *[ctypes.byref(n) for n in numbers], ctypes.byref(mask))
        # The top-level window under the pointer, or the frame around it.
        return under.value != 0 and _within(xlib, display, int(window), under.value)
    finally:
        xlib.XCloseDisplay(display)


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

