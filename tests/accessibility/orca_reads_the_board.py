# orca_reads_the_board.py: the built program read through D-Bus and the AT-SPI registry, as the Orca screen reader reads it.
"""Reads Wirangga as a screen reader does.

The test starts a desktop of its own: a private D-Bus session bus, the
AT-SPI bus launcher (which starts the accessibility bus and the registry),
and a private Xvfb. It switches the screen reader on through org.a11y.Status,
starts the program, and reads it with pyatspi, the client library Orca uses,
listening to the same events Orca listens to. Real keys come from xdotool.

Usage: /usr/bin/python3 orca_reads_the_board.py PATH_TO_WIRANGGA
"""

import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

PROGRAM = None  # set from the command line

# Every wait has a limit; together they stay well under CTest's timeout.
START_LIMIT = 15.0
EVENT_LIMIT = 10.0

SESSION_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={dir}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

# The clock's text, which changes every second of a game.
CLOCK = re.compile(r"\d\d:\d\d:\d\d")


def read_line(stream, limit, what):
    """One line from a child's pipe, or an error once the limit has passed."""
    deadline = time.monotonic() + limit
    data = b""
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([stream], [], [], left)[0]:
            raise RuntimeError(f"{what} did not start within {limit:.0f} s")
        chunk = os.read(stream.fileno(), 256)
        if not chunk:
            raise RuntimeError(f"{what} ended before it was ready")
        data += chunk
    return data.decode().strip()


class Desktop:
    """A session bus, the AT-SPI bus and an X server that belong to this test alone."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="wirangga-atspi-")
        os.chmod(self.dir, 0o700)
        self.processes = []
        # Nothing of the machine's own desktop leaks in: no display, no
        # session bus, no accessibility bus, no runtime folder.
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
                                 "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_ACCESSIBILITY", "NO_AT_BRIDGE",
                                 "QT_QPA_PLATFORM", "SESSION_MANAGER")}
        # The launcher puts the accessibility bus's socket in the runtime folder.
        # A desktop session's UTF-8 locale, whatever the caller's.
        self.env = {k: v for k, v in self.env.items() if not (k in ("LANG", "LANGUAGE") or k.startswith("LC_"))}
        self.env["LANG"] = "C.UTF-8"
        self.env["XDG_RUNTIME_DIR"] = self.dir
        self.env["HOME"] = self.dir
        try:
            self._start()
        except BaseException:
            self.stop()
            raise

    def _spawn(self, args, env=None, **kwargs):
        # Each child leads a process group of its own, so that stop() ends
        # whatever it starts in turn (the accessibility bus, the registry).
        p = subprocess.Popen(args, env=env or self.env, start_new_session=True, **kwargs)
        self.processes.append(p)
        return p

    def _start(self):
        config = os.path.join(self.dir, "session.conf")
        with open(config, "w") as f:
            f.write(SESSION_CONFIG.format(dir=self.dir))
        bus = self._spawn(["dbus-daemon", "--config-file", config, "--print-address", "--nofork"],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = read_line(bus.stdout, START_LIMIT, "the session bus")

        # The launcher keeps org.a11y.Status in GSettings; the memory backend
        # keeps it to this test instead of the user's dconf.
        launcher_env = dict(self.env, GSETTINGS_BACKEND="memory")
        self._spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=launcher_env,
                    stderr=subprocess.DEVNULL)

        read_end, write_end = os.pipe()
        self._spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                     "-noreset"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end, "rb", buffering=0) as display:
            self.env["DISPLAY"] = ":" + read_line(display, START_LIMIT, "Xvfb")

    def call(self, destination, path, interface, method, args=None, reply_type=None):
        """A method call on the private session bus; its reply unpacked."""
        from gi.repository import Gio, GLib
        if not hasattr(self, "_connection"):
            flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
            self._connection = Gio.DBusConnection.new_for_address_sync(self.env["DBUS_SESSION_BUS_ADDRESS"], flags,
                                                                       None, None)
        reply = self._connection.call_sync(destination, path, interface, method, args,
                                           GLib.VariantType(reply_type) if reply_type else None,
                                           Gio.DBusCallFlags.NONE, 5000, None)
        return reply.unpack() if reply else None

    def switch_screen_reader_on(self):
        """What a desktop does when the user turns Orca on."""
        from gi.repository import GLib
        deadline = time.monotonic() + START_LIMIT
        while not self.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                            "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)), "(b)")[0]:
            if time.monotonic() > deadline:
                raise RuntimeError("the AT-SPI bus launcher did not take org.a11y.Bus")
            time.sleep(0.05)
        # Each switch the launcher has: at-spi2-core 2.62 dropped
        # ScreenReaderEnabled, and IsEnabled alone then turns the bridges on.
        switches = [name for name in ("IsEnabled", "ScreenReaderEnabled") if name in self.status()]
        for name in switches:
            self.call("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                      GLib.Variant("(ssv)", ("org.a11y.Status", name, GLib.Variant("b", True))))
        status = self.status()
        if "IsEnabled" not in switches or not all(status[name] for name in switches):
            raise RuntimeError(f"org.a11y.Status did not switch on: {status}")

    def status(self):
        """The properties of org.a11y.Status, by name."""
        from gi.repository import GLib
        return self.call("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "GetAll",
                         GLib.Variant("(s)", ("org.a11y.Status",)), "(a{sv})")[0]

    def start_program(self, program):
        env = dict(self.env, QT_QPA_PLATFORM="xcb")
        return self._spawn([program], env=env, stdout=subprocess.DEVNULL)

    def xdotool(self, *args):
        result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, timeout=20)
        return result.stdout.decode().strip() if result.returncode == 0 else ""

    def stop(self):
        # The last started first: the program before the buses it talks to.
        for p in reversed(self.processes):
            try:
                os.killpg(p.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        for p in reversed(self.processes):
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait(5)
            if p.stdout:
                p.stdout.close()
        self.processes = []
        shutil.rmtree(self.dir, ignore_errors=True)


class Heard:
    """One event as the client received it, with what its source said then."""

    def __init__(self, event):
        self.type = event.type
        self.detail1 = event.detail1
        try:
            self.name = event.source.name
            self.description = event.source.description
        except Exception:  # the source may be gone by the time it is read
            self.name = self.description = None

    def __repr__(self):
        return f"{self.type}({self.detail1}) on {self.name!r} [{self.description!r}]"


def phrase(accessible):
    """What Orca says for a pit, less the role: its name, then its description."""
    return ", ".join(part for part in (accessible.name, accessible.description) if part)


# The tests share one desktop and one program, and run in the order of
# their numbers: the first ones read the board before any game, the last
# one plays.
class OrcaReadsTheBoard(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop()
        try:
            cls.desktop.switch_screen_reader_on()
            # The client reaches the accessibility bus through the private
            # session bus: the environment must be in place before pyatspi
            # first connects.
            os.environ.clear()
            os.environ.update(cls.desktop.env)
            global pyatspi, GLib
            try:
                import pyatspi
                from gi.repository import Atspi, GLib
            except ImportError as e:
                raise RuntimeError(f"Debian's python3-pyatspi is needed ({e})") from e
            Atspi.set_timeout(5000, 15000)
            cls.heard = []
            # The events Orca registers for; the program sends only those a
            # client has asked for.
            pyatspi.Registry.registerEventListener(cls._hear, "focus:", "object:state-changed",
                                                   "object:property-change")
            cls.program = cls.desktop.start_program(PROGRAM)
            cls.board = cls._wait(cls._find_board, START_LIMIT)
            if cls.board is None:
                raise AssertionError("no accessible named Board appeared on the AT-SPI bus; applications: "
                                     f"{[a.name for a in pyatspi.Registry.getDesktop(0)]}")
            cls.window = cls.desktop.xdotool("search", "--onlyvisible", "--name", "^Wirangga 1\\.0$").split("\n")[0]
            if not cls.window:
                raise AssertionError("no window titled Wirangga 1.0")
            cls.activated = len(cls.heard)
            cls.desktop.xdotool("windowfocus", "--sync", cls.window)
        except BaseException:
            cls.desktop.stop()
            raise

    @classmethod
    def tearDownClass(cls):
        try:
            pyatspi.Registry.deregisterEventListener(cls._hear, "focus:", "object:state-changed",
                                                     "object:property-change")
        except Exception:
            pass
        cls.desktop.stop()

    @classmethod
    def _hear(cls, event):
        cls.heard.append(Heard(event))

    @staticmethod
    def _wait(find, limit):
        """Runs the client's main loop until find() gives something, or the limit passes (then None)."""
        context = GLib.MainContext.default()
        deadline = time.monotonic() + limit
        while True:
            while context.iteration(False) and time.monotonic() < deadline:
                pass
            try:
                found = find()
            except Exception:  # an object went away between two calls
                found = None
            # An accessible without children counts as false: only None and False mean not yet.
            if found is not None and found is not False:
                return found
            if time.monotonic() > deadline:
                return None
            time.sleep(0.05)

    @staticmethod
    def _find_board():
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or app.name != "Wirangga":
                continue
            found = pyatspi.findDescendant(app, lambda a: a.name == "Board" and a.childCount == 18)
            if found is not None:
                return found
        return None

    def pits(self):
        return [self.board.getChildAtIndex(i) for i in range(13)]

    def keys(self, *keys):
        self.desktop.xdotool("key", "--delay", "60", *keys)

    def hear(self, what, match, limit=EVENT_LIMIT, since=0):
        """The first event heard (from the given one on) that matches; fails with everything heard instead."""
        found = self._wait(lambda: next((e for e in self.heard[since:] if match(e)), None), limit)
        if found is None:
            heard = "\n  ".join(repr(e) for e in self.heard[since:] if not CLOCK.fullmatch(e.name or "")) or "nothing"
            shows = [p.description for p in self.pits()]
            self.fail(f"never heard {what} within {limit:.0f} s; heard (less the clock's ticks):\n  {heard}\n"
                      f"the pits now show {shows}")
        return found

    def start_a_game_from_the_menu(self):
        """Alt+M, then P once the menu shows its first entry, as a person would.

        Under heavy load Qt on X now and then closes a menu it has just
        opened (the window seems to lose the focus for a moment), before P
        comes; the menu is then opened again, three times at most.
        """
        # The new game empties the board, pit 13 among the pits (it stays
        # empty through most of the reveal).
        def new_game(e):
            return e.type == "object:property-change:accessible-description" and e.name == "Pit 13"

        for _ in range(3):
            since = len(self.heard)
            self.keys("alt+m")
            self.hear("the menu's first entry", lambda e: e.type == "focus:" and e.name == "Play till die..",
                      since=since)
            self.keys("p")
            if self._wait(lambda: any(new_game(e) for e in self.heard[since:]), 8):
                return since
            print("the menu closed before P started a game; opening it again", file=sys.stderr)
            self.keys("Escape")
        self.hear("pit 13 emptied by a new game", new_game, limit=0, since=since)

    def test_0_the_window_activated_puts_the_focus_on_the_cursors_pit(self):
        # Qt tells of the board taking the focus; the reader follows on to
        # the pit under the cursor (pit 1 before the first game), where the
        # keys act, instead of staying on "Board".
        focus = self.hear("the focus on pit 1", lambda e: e.type == "focus:" and e.name == "Pit 1",
                          since=self.activated)
        self.assertEqual(focus.description, "stone")

    def test_1_the_board_lists_the_thirteen_pits_by_number_with_what_each_shows(self):
        # Roles by value: their names change between at-spi2-core releases
        # ("push button" became "button" in 2.56).
        self.assertEqual(self.board.getRole(), pyatspi.ROLE_PANEL)
        for number, pit in enumerate(self.pits(), start=1):
            with self.subTest(pit=number):
                self.assertEqual(pit.name, f"Pit {number}")
                self.assertEqual(pit.getRole(), pyatspi.ROLE_PUSH_BUTTON, "the role Orca names after the name")
                self.assertEqual(pit.getIndexInParent(), number - 1)
                self.assertEqual(pit.parent.name, "Board")
                # Before the first game the board shows its thirteen stones.
                self.assertEqual(pit.description, "stone")
                states = pit.getState()
                for state in (pyatspi.STATE_FOCUSABLE, pyatspi.STATE_SHOWING, pyatspi.STATE_VISIBLE,
                              pyatspi.STATE_ENABLED):
                    self.assertTrue(states.contains(state), pyatspi.stateToString(state))
                self.assertFalse(states.contains(pyatspi.STATE_CHECKED))
                # Orca's flat review and mouse review find a pit by where it is.
                extents = pit.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                self.assertGreater(extents.width, 0)
                self.assertGreater(extents.height, 0)

    def test_2_the_names_the_clock_and_the_turn_line_are_labels(self):
        labels = [self.board.getChildAtIndex(i) for i in range(14, 18)]
        read = [(a.getRole(), a.name, a.description) for a in labels]
        label = pyatspi.ROLE_LABEL
        self.assertEqual(read, [(label, "Player 1", "player 1"), (label, "Dez", "player 2"),
                                (label, "00:00:00", "game clock"), (label, "WELCOME TO WIRANGGA", "turn")])

    def test_3_a_pit_reads_as_a_short_phrase(self):
        self.assertEqual(phrase(self.board.getChildAtIndex(4)), "Pit 5, stone")
        self.assertEqual([phrase(p) for p in self.pits()], [f"Pit {n}, stone" for n in range(1, 14)])

    def test_4_a_keyboard_move_is_told_as_it_happens(self):
        since = self.start_a_game_from_the_menu()
        # A new game puts the cursor on pit 1, which has the focus once the
        # menu has closed.
        self.hear("the focus on pit 1", lambda e: e.type == "focus:" and e.name == "Pit 1", since=since)
        # The reveal puts a stone in every pit; the board takes keys once it
        # is over.
        self.assertTrue(self._wait(lambda: all(p.description == "stone" for p in self.pits()), 20),
                        f"the reveal did not end: {[p.description for p in self.pits()]}")

        self.heard.clear()
        self.keys("Right")
        self.hear("pit 2 gaining the focus", lambda e: e.type == "object:state-changed:focused" and
                  e.name == "Pit 2" and e.detail1 == 1)
        focus = self.hear("the focus on pit 2", lambda e: e.type == "focus:" and e.name == "Pit 2")
        self.assertEqual(focus.description, "lit stone", "what Orca reads as the focus arrives")
        self.hear("pit 1 losing the focus", lambda e: e.type == "object:state-changed:focused" and
                  e.name == "Pit 1" and e.detail1 == 0)
        pit2 = self.board.getChildAtIndex(1)
        self.assertTrue(pit2.getState().contains(pyatspi.STATE_FOCUSED))
        self.assertEqual(phrase(pit2), "Pit 2, lit stone")

        self.heard.clear()
        self.keys("space")
        self.hear("pit 2 chosen", lambda e: e.type == "object:state-changed:checked" and e.name == "Pit 2" and
                  e.detail1 == 1)
        self.hear("pit 2's new description", lambda e: e.type == "object:property-change:accessible-description" and
                  e.name == "Pit 2" and e.description == "chosen stone")
        self.assertTrue(pit2.getState().contains(pyatspi.STATE_CHECKED))
        self.assertEqual(phrase(pit2), "Pit 2, chosen stone")

        self.heard.clear()
        self.keys("Return")
        self.hear("pit 2 no longer chosen", lambda e: e.type == "object:state-changed:checked" and
                  e.name == "Pit 2" and e.detail1 == 0)
        self.hear("pit 2 emptied", lambda e: e.type == "object:property-change:accessible-description" and
                  e.name == "Pit 2" and e.description == "empty")
        self.hear("the turn passing to Dez", lambda e: e.type == "object:property-change:accessible-name" and
                  (e.name or "").startswith("Giliran/Turn Dez"))
        self.assertEqual(phrase(pit2), "Pit 2, empty")
        self.assertFalse(pit2.getState().contains(pyatspi.STATE_CHECKED))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
