"""What a screen reader is told by the running Kelvara window.

  atspi_check.py ORCA_LOG

Works the window from the keyboard (xdotool) and checks, through AT-SPI, the roles, names,
descriptions and events after a command, an overflow, a length change and an invalid field; then
checks what Orca said, from its debug log (written line by line, see orca.sh). Run it in the
program's D-Bus session, with the AT-SPI bus up, Orca running and the program started with
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1. Needs python3-pyatspi; exits 1 at the first failed check."""
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

APP = "Kelvara"


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr, flush=True)
    sys.exit(1)


def ok(message):
    print(f"ok: {message}", flush=True)


# One utterance in Orca's debug log: it may hold quotes and run over several lines, and it ends
# before its voice settings or before the next timestamped line.
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*?)' ?(?=\{'established'|\n\d\d:\d\d:|\Z)", re.DOTALL)


def orca_words(log_path):
    """What Orca spoke, one utterance an item, its lines joined by spaces."""
    with open(log_path, encoding="utf-8", errors="replace") as log:
        return [re.sub(r"\s*\n\s*", " ", m.group(1)) for m in UTTERANCE.finditer(log.read())]


def wait_for_orca(log_path, what, said, seconds=15):
    """Waits until said(words) holds for the lines Orca has spoken so far."""
    end = time.monotonic() + seconds
    while True:
        words = orca_words(log_path)
        if said(words):
            return words
        if time.monotonic() > end:
            fail(f"Orca did not {what} within {seconds} s; it said: {' | '.join(words)}")
        time.sleep(0.1)


class Session:
    def __init__(self, orca_log):
        self.orca_log = orca_log
        self.pyatspi = pyatspi
        self.context = GLib.MainContext.default()
        self.events = []  # (type, detail1, role, name), read as each event arrives
        self.focus = None
        self.spoken = 0
        self.app = self.wait("the program on the AT-SPI bus", self.find_app, 30)
        for kind in ("object:state-changed:showing", "object:state-changed:focused",
                     "object:property-change:accessible-description",
                     "object:property-change:accessible-name"):
            pyatspi.Registry.registerEventListener(self.on_event, kind)

    def find_app(self):
        try:
            for app in self.pyatspi.Registry.getDesktop(0):
                if app is not None and app.name == APP:
                    return app
        except Exception:  # the bus may still be coming up
            pass
        return None

    def on_event(self, event):
        try:
            if event.host_application is None or event.host_application.name != APP:
                return
            source = event.source
            seen = (event.type, event.detail1, source.getRoleName(), source.name)
        except Exception:  # an object may be gone by the time it is read
            return
        self.events.append(seen)
        if event.type.startswith("object:state-changed:focused") and event.detail1:
            self.focus = (seen[2], seen[3])

    def pump(self):
        while self.context.pending():
            self.context.iteration(False)

    def wait(self, what, condition, seconds=10):
        """Pumps AT-SPI events until condition() gives something true."""
        end = time.monotonic() + seconds
        while True:
            self.pump()
            result = condition()
            if result:
                return result
            if time.monotonic() > end:
                fail(f"timed out after {seconds} s waiting for {what}")
            time.sleep(0.02)

    def since(self, mark, kind, role=None, name=None, detail1=None):
        return [e for e in self.events[mark:] if e[0].startswith(kind) and (role is None or e[2] == role)
                and (name is None or e[3] == name) and (detail1 is None or e[1] == detail1)]

    # The window's objects.
    def objects(self, root=None):
        stack = [root or self.app]
        while stack:
            obj = stack.pop()
            if obj is None:
                continue
            yield obj
            try:  # windows come and go while the tree is walked
                stack.extend(obj.getChildAtIndex(i) for i in range(obj.childCount))
            except Exception:
                continue

    def find(self, role, name=None, prefix=None, root=None):
        for obj in self.objects(root):
            try:
                if obj.getRoleName() == role and (name is None or obj.name == name) \
                        and (prefix is None or obj.name.startswith(prefix)):
                    return obj
            except Exception:
                continue
        return None

    def text_of(self, obj):
        t = obj.queryText()
        return t.getText(0, t.characterCount)

    # The keyboard, as a user works it.
    def keys(self, *keys):
        subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "20", text], check=True)

    def tab_to(self, name, back=False):
        """Presses Tab (Shift+Tab) until the control named `name` has the focus."""
        for _ in range(40):
            if self.focus and self.focus[1] == name:
                return
            before = len(self.events)
            self.keys("shift+Tab" if back else "Tab")
            self.wait(f"the focus to move on towards {name!r}",
                      lambda: self.since(before, "object:state-changed:focused", detail1=1), 5)
        fail(f"Tab never reached {name!r}")

    def press(self, name):
        """Tabs to the button `name`, presses Space and waits for the focus to land in X.

        Space is pressed once Orca has spoken the button, as a user waits to hear it: Orca passes
        over focus changes that are already gone when it comes to them."""
        spoken = len(orca_words(self.orca_log))
        self.tab_to(name)
        wait_for_orca(self.orca_log, f"speak the button {name!r}",
                      lambda words: any(w.startswith(name) for w in words[spoken:]))
        self.spoken = len(orca_words(self.orca_log))  # what Orca says from the press on
        mark = len(self.events)
        self.keys("space")
        self.wait(f"the focus in X after {name!r}",
                  lambda: self.since(mark, "object:state-changed:focused", "text", "X", 1), 10)
        return mark


def expect(what, got, wanted):
    if got != wanted:
        fail(f"{what}: got {got!r}, expected {wanted!r}")


def drive(orca_log):
    s = Session(orca_log)
    frame = s.wait("the window", lambda: s.find("frame", "Kelvara_Calc"), 10)
    ok("the window is a frame named Kelvara_Calc")
    x = s.find("text", "X", root=frame)
    acc = s.find("text", "Accumulator", root=frame)
    indicator = s.find("alert", "Over Flowed", root=frame)
    length = s.find("label", prefix="Accumulator Length:", root=frame)
    if not (x and acc and indicator and length):
        fail(f"missing objects: X {x}, Accumulator {acc}, alert Over Flowed {indicator}, length {length}")
    showing = s.pyatspi.STATE_SHOWING
    expect("the indicator at start showing", indicator.getState().contains(showing), False)
    expect("the length's name at start", length.name, "Accumulator Length: 6")
    expect("X's description at start", x.description, "Accumulator 471949, 6 digits")
    ok("the start: the indicator is an alert, the length and the result are told")

    # Orca follows the window before the keys go to it.
    # It reads the accumulator whole (Qt 6.4 alone would make it leave out the last digit).
    wait_for_orca(orca_log, "read the accumulator field whole",
                  lambda words: "Accumulator text." in words and "471949." in words, 20)

    # The focus starts in the accumulator.
    s.wait("the focus in the accumulator", lambda: s.focus == ("text", "Accumulator") or
           acc.getState().contains(s.pyatspi.STATE_FOCUSED), 10)
    s.focus = ("text", "Accumulator")
    s.keys("ctrl+a")
    s.type("100")
    s.tab_to("X")
    s.keys("ctrl+a")
    s.type("7")
    mark = s.press("+ x")
    s.wait("X described with 107", lambda: x.description == "Accumulator 107, 3 digits", 5)
    if not s.since(mark, "object:property-change:accessible-description", "text", "X"):
        fail("no description-change event from X after + x")
    expect("the accumulator's text", s.text_of(acc), "107")
    ok("+ x: X is described with the result as it takes the focus")
    wait_for_orca(orca_log, "say the result of 100 + 7",
                  lambda words: any("Accumulator 107, 3 digits" in w for w in words[s.spoken:]))
    ok("Orca says the result of + x")

    mark = s.press("mod x")
    s.wait("the overflow alert showing", lambda: s.since(mark, "object:state-changed:showing", "alert",
                                                         "Over Flowed", 1), 5)
    s.wait("X described with the overflow", lambda: x.description == "Accumulator 2, 1 digit, overflowed", 5)
    expect("the accumulator's description", acc.description, "The last result overflowed")
    s.wait("a name-change event from the length",
           lambda: s.since(mark, "object:property-change:accessible-name", "label", "Accumulator Length: 1"), 5)
    ok("mod x overflows: the alert shows, X and the accumulator tell of it, the length is renamed")
    words = wait_for_orca(orca_log, "say X's selected 7, the result of 100 mod 7 and that it overflowed",
                          lambda words: "7 selected." in words[s.spoken:] and
                          any("Accumulator 2, 1 digit, overflowed" in w for w in words[s.spoken:]))
    ok("Orca says the result of mod x and that it overflowed: " + " | ".join(words[s.spoken:]))

    s.tab_to("Accumulator", back=True)
    mark = len(s.events)
    s.keys("ctrl+a")
    s.type("1234567890123456789012345")
    s.wait("the length's name following the typing", lambda: length.name == "Accumulator Length: 25", 10)
    renamed = len(s.since(mark, "object:property-change:accessible-name", "label"))
    if renamed < 2:
        fail(f"typing 25 digits gave {renamed} name-change events from the length")
    expect("X's description of a long accumulator", x.description,
           "Accumulator 25 digits, ending in 89012345, overflowed")
    mark = s.press("+ x")
    s.wait("the alert hidden", lambda: s.since(mark, "object:state-changed:showing", "alert", "Over Flowed", 0), 5)
    s.wait("X described with the long result",
           lambda: x.description == "Accumulator 25 digits, ending in 89012352", 5)
    expect("the accumulator's description", acc.description, "")
    wait_for_orca(orca_log, "say the long result by its length and last digits",
                  lambda words: any("Accumulator 25 digits, ending in 89012352." == w for w in words[s.spoken:]))
    ok("typing renames the length at each keystroke; a long result is told by its length and last digits")

    # A long power asks first: Orca reads the whole warning, and after Yes the result.
    s.tab_to("Accumulator", back=True)
    s.keys("ctrl+a")
    s.type("2")
    s.tab_to("X")
    s.keys("ctrl+a")
    s.type("2048")
    s.tab_to("^ x")
    spoken = len(orca_words(orca_log))
    s.keys("space")
    warning = s.wait("the power warning", lambda: s.find("alert", "Warning ! ! !"), 10)
    wait_for_orca(orca_log, "read the power warning",
                  lambda words: any(w.startswith("This computation is very compute intense !") and
                                    w.endswith("Do you want to continue ?") for w in words[spoken:]))
    spoken = len(orca_words(orca_log))
    mark = len(s.events)
    yes = s.find("push button", "Yes", root=warning)
    if not yes:
        fail("the power warning has no Yes button")
    yes.queryAction().doAction(0)
    s.wait("the focus in X after the power",
           lambda: s.since(mark, "object:state-changed:focused", "text", "X", 1), 10)
    wait_for_orca(orca_log, "say the power's result",
                  lambda words: any(w.startswith("Accumulator 0, 1 digit") for w in words[spoken:]))
    ok("the power warning is read whole, and the result after Yes")

    s.tab_to("X")
    s.keys("ctrl+a")
    s.type("q")
    s.tab_to("+ x")
    spoken = len(orca_words(orca_log))
    s.keys("space")
    box = s.wait("the message box", lambda: s.find("alert", "Kelvara_Calc"), 10)
    if not s.find("label", "X string is invalid", root=box):
        fail("the message box does not hold 'X string is invalid'")
    wait_for_orca(orca_log, "read the message box",
                  lambda words: any("X string is invalid" in w for w in words[spoken:]))
    # Pressed through AT-SPI, as a screen reader can: a key would go to a window that is gone before
    # Qt's bridge has its answer for the key, and Qt 6.4 then loses its copy of the key event.
    ok_button = s.find("push button", "OK", root=box)
    if not ok_button:
        fail("the message box has no OK button")
    ok_button.queryAction().doAction(0)
    s.wait("the message box closed", lambda: not s.find("alert", "Kelvara_Calc"), 10)
    ok("the message box is an alert, and Orca reads it")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    drive(sys.argv[1])
