"""What a screen reader is told by the running Kelvara window.

  atspi_check.py ORCA_LOG

Works the window from the keyboard (xdotool) and checks, through AT-SPI, the roles, names,
descriptions and events after a command, an overflow, a length change and an invalid field, and
what Orca said, from its debug log (written line by line, see orca.sh). Then it works five
commands again at several key speeds, from no pause between keys to half a second, and fails if
Orca ever tells a number other than the one the window shows. Run it in the
program's D-Bus session, with the AT-SPI bus up, Orca running and the program started with
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1. Needs python3-pyatspi; exits 1 at the first failed check."""
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

APP = "Kelvara"
FRAME = "Kelvara_Calc"


# The role names of Debian 12's at-spi2-core; that of Debian 13 calls a push button "button".
ROLE_ALIASES = {"button": "push button"}


def role_name(obj):
    name = obj.getRoleName()
    return ROLE_ALIASES.get(name, name)


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr, flush=True)
    sys.exit(1)


def ok(message):
    print(f"ok: {message}", flush=True)


# One utterance in Orca's debug log: it may hold quotes and run over several lines, and it ends
# before its voice settings (a dict, or a list of them) or before the next timestamped line.
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*?)' ?(?=\[?\{'|\n\d\d:\d\d:|\Z)", re.DOTALL)


def orca_words(log_path):
    """What Orca spoke, one utterance an item, its lines joined by spaces."""
    with open(log_path, encoding="utf-8", errors="replace") as log:
        return [re.sub(r"\s*\n\s*", " ", m.group(1)) for m in UTTERANCE.finditer(log.read())]


# The window's spoken form of the accumulator (ui/accessibility_announcer.cpp), wherever Orca says it.
SUMMARY = re.compile(r"Accumulator (?:empty|\d+ digits, ending in \S+?|\S+?, \d+ digits?)(?:, overflowed)?(?=\.|$| )")


def summaries(words):
    return [m.group(0) for w in words for m in SUMMARY.finditer(w)]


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


def quiet(log_path, seconds=0.5):
    """Waits until Orca has said nothing new for `seconds`."""
    count, since = len(orca_words(log_path)), time.monotonic()
    while time.monotonic() - since < seconds:
        time.sleep(0.05)
        now = len(orca_words(log_path))
        if now != count:
            count, since = now, time.monotonic()


class Session:
    def __init__(self, orca_log):
        self.orca_log = orca_log
        self.pyatspi = pyatspi
        self.context = GLib.MainContext.default()
        self.events = []  # (type, detail1, role, name), read as each event arrives
        self.focus = None
        self.spoken = 0
        self.app = self.wait("the program on the AT-SPI bus", self.find_app, 30)
        # From Qt 6.8 on the result is announced, and X carries no description of its own.
        qt = tuple(int(p) for p in re.findall(r"\d+", self.app.toolkitVersion)[:2])
        self.announces = qt >= (6, 8)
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
            seen = (event.type, event.detail1, role_name(source), source.name)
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
                if role_name(obj) == role and (name is None or obj.name == name) \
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

    def keys_at(self, gap, keys):
        """Presses keys one after the other, `gap` seconds apart."""
        subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", str(int(gap * 1000)), *keys], check=True)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "20", text], check=True)

    def tab_to(self, name, back=False):
        """Presses Tab (Shift+Tab) until the control named `name` has the focus."""
        for pressed in range(40):
            if self.focus and self.focus[1] == name:
                return pressed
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


def described(s, x, what, spoken):
    """X's description tells the result (Qt before 6.8), or X has none at all."""
    wanted = "" if s.announces else spoken
    s.wait(f"X described with {what}", lambda: x.description == wanted, 5)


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
    described(s, x, "the start value", "Accumulator 471949, 6 digits")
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
    described(s, x, "107", "Accumulator 107, 3 digits")
    changed = s.since(mark, "object:property-change:accessible-description", "text", "X")
    if bool(changed) == s.announces:
        fail(f"{len(changed)} description-change events from X after + x")
    expect("the accumulator's text", s.text_of(acc), "107")
    ok("+ x: " + ("the result is announced" if s.announces else
                  "X is described with the result as it takes the focus"))
    wait_for_orca(orca_log, "say the result of 100 + 7",
                  lambda words: any("Accumulator 107, 3 digits" in w for w in words[s.spoken:]))
    ok("Orca says the result of + x")

    mark = s.press("mod x")
    s.wait("the overflow alert showing", lambda: s.since(mark, "object:state-changed:showing", "alert",
                                                         "Over Flowed", 1), 5)
    described(s, x, "the overflow", "Accumulator 2, 1 digit, overflowed")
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
    described(s, x, "a long accumulator", "Accumulator 25 digits, ending in 89012345, overflowed")
    mark = s.press("+ x")
    s.wait("the alert hidden", lambda: s.since(mark, "object:state-changed:showing", "alert", "Over Flowed", 0), 5)
    described(s, x, "the long result", "Accumulator 25 digits, ending in 89012352")
    expect("the accumulator's description", acc.description, "")
    wait_for_orca(orca_log, "say the long result by its length and last digits",
                  lambda words: "Accumulator 25 digits, ending in 89012352" in summaries(words[s.spoken:]))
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
    return s


# From no pause between keys to half a second: what Orca is told of a result races with the focus.
GAPS = (0, 0.05, 0.2, 0.5)


def spoken_form(text, overflowed):
    """The window's spoken form of an accumulator of up to 20 digits."""
    n = len(text)
    return f"Accumulator {text}, {n} digit{'' if n == 1 else 's'}" + (", overflowed" if overflowed else "")


class Race:
    """Runs a command by keys pressed from X at a given pace and checks what Orca tells of it."""

    def __init__(self, s):
        self.s = s
        self.heard = []  # (step, gap, whether Orca told the result)
        self.tabs = {}
        self.x = s.find("text", "X")

    def x_focused(self):
        return self.x.getState().contains(self.s.pyatspi.STATE_FOCUSED)

    def tabs_from_x(self, target):
        """How many Tabs lead from X to `target` (walked there and back the first time)."""
        if target not in self.tabs:
            self.tabs[target] = self.s.tab_to(target)
            self.s.tab_to("X", back=True)
        return self.tabs[target]

    def stale(self, words, wanted):
        return [w for w in summaries(words) if w != wanted]

    def press(self, step, gap, target, key, wanted, box=None):
        """From X, Tabs to `target` and presses `key`, `gap` seconds apart. Orca must tell `wanted`
        (the accumulator's spoken form) and nothing else of the accumulator; with `box`, the command
        is refused by that message, and what Orca tells of the accumulator must still be `wanted`."""
        s = self.s
        keys = ["Tab"] * self.tabs_from_x(target) + [key]
        quiet(s.orca_log)  # what Orca says from here on is of these keys
        spoken = len(orca_words(s.orca_log))
        mark = len(s.events)
        s.keys_at(gap, keys)
        if box:
            dialog = s.wait("the message box", lambda: s.find("alert", "Kelvara_Calc"), 10)
            heard = wait_for_orca(s.orca_log, f"read {box!r} ({step}, {gap} s between keys)",
                                  lambda words: any(box in w for w in words[spoken:]))
        else:
            # X itself is asked, not only the events: its state is what the window shows now.
            s.wait(f"the focus in X after {step}",
                   lambda: s.since(mark, "object:state-changed:focused", "text", "X", 1) and self.x_focused(), 10)
            end = time.monotonic() + (4 if s.announces else 2.5)
            heard = orca_words(s.orca_log)
            while wanted not in summaries(heard[spoken:]) and not self.stale(heard[spoken:], wanted):
                if time.monotonic() > end:
                    break
                time.sleep(0.05)
                heard = orca_words(s.orca_log)
            # Orca 43 drops focus events that are out of date when it comes to them: after a quick
            # run of keys it still has the focus in X and takes X's focus for no change. Qt 6.4 gives
            # the result no other way (see ui/accessibility_announcer.hpp), so there Orca may be silent.
            if wanted not in summaries(heard[spoken:]) and s.announces:
                fail(f"{step}, {gap} s between keys: Orca did not tell {wanted!r}; it said: "
                     f"{' | '.join(heard[spoken:])}")
        time.sleep(0.6)  # a late utterance of an old number counts too
        heard = orca_words(s.orca_log)[spoken:]
        wrong = self.stale(heard, wanted)
        if wrong:
            fail(f"{step}, {gap} s between keys: Orca told {wrong!r} while the window shows {wanted!r}; "
                 f"it said: {' | '.join(heard)}")
        told = box or wanted in summaries(heard)
        self.heard.append((step, gap, told))
        ok(f"{step}, {gap} s between keys: Orca {'said' if told else 'was silent on the result; it said'}: "
           f"{' | '.join(heard)}")
        if box:
            ok_button = s.find("push button", "OK", root=dialog)
            if not ok_button:
                fail("the message box has no OK button")
            before = len(orca_words(s.orca_log))
            ok_button.queryAction().doAction(0)
            s.wait("the message box closed", lambda: not s.find("alert", FRAME), 10)
            # Keys go to the window once it is active again, which Orca tells.
            wait_for_orca(s.orca_log, "tell the window active again",
                          lambda words: any(w.startswith(FRAME + " frame") for w in words[before:]))
            s.focus = None
            s.tab_to("X", back=True)  # forward, the alphabet field would read the invalid X again

    def type_x(self, text):
        """X has the focus, its text selected: typing replaces it."""
        self.s.keys("ctrl+a")
        self.s.type(text)


def race(s):
    r = Race(s)
    s.tab_to("Accumulator", back=True)
    s.keys("ctrl+a")
    s.type("100")
    s.tab_to("X")
    r.type_x("7")
    acc = 100
    for gap in GAPS:
        acc += 7
        r.press("+ x", gap, "+ x", "space", spoken_form(str(acc), False))
    # acc is 128: each of these reduces it, which shows the overflow.
    for gap, x in zip(GAPS, ("100", "10", "5", "2")):
        r.type_x(x)
        acc %= int(x)
        r.press("mod x", gap, "mod x", "space", spoken_form(str(acc), True))
    # Acc. Recall brings back the accumulator that the last command read.
    for gap, x in zip(GAPS, ("7", "20", "300", "4000")):
        r.type_x(x)
        r.press("+ x", gap, "+ x", "space", spoken_form(str(acc + int(x)), False))
        r.press("Acc. Recall", gap, "Acc. Recall", "space", spoken_form(str(acc), False))
    # An arrow on the selected base button chooses the next; the fields are written in its digits.
    s.tab_to("Accumulator", back=True)
    s.keys("ctrl+a")
    s.type("255")
    s.tab_to("X")
    for gap, (now, key, written) in zip(GAPS, (("Decimal", "Right", "FF"), ("Hex", "Right", "11111111"),
                                                ("Binary", "Left", "FF"), ("Hex", "Left", "255"))):
        r.press(f"{key} from {now}", gap, now, key, spoken_form(written, False))
    # An invalid X is refused with a message; the accumulator, and what is told of it, stay as they are.
    r.type_x("q")
    for gap in GAPS:
        r.press("+ x on an invalid X", gap, "+ x", "space", spoken_form("255", False), box="X string is invalid")
    silent = [f"{step} at {gap} s" for step, gap, told in r.heard if not told]
    if silent:
        ok(f"Orca never told an old result; it was silent on {len(silent)} of {len(r.heard)}: {', '.join(silent)}")
    else:
        ok(f"at every pace Orca told the new result and never an old one ({len(r.heard)} commands)")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    session = drive(sys.argv[1])
    race(session)
