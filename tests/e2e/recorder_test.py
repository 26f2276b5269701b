# SPDX-License-Identifier: MIT
"""The macro recorder end to end: the real corvid88 on a virtual X screen records what the X
keyboard and pointer do anywhere on the screen: a click into a window of another program (press
and release both), and the A key typed while a Russian layout is active (the key's place, usage
0x04). Checked by the macro the library file holds.

Run by CTest through run-under-xvfb; by hand:
    tests/e2e/run-under-xvfb recorder_test.py build/bin/corvid88 resources FOLDER
"""

import os
import subprocess
import sys
import time

import pyatspi

import window_driver as drive

MOUSE_FOUND_TIMEOUT = 40
# A loaded machine (the suite runs in parallel) can take long to start a program.
OTHER_TIMEOUT = 60
# A window of the test's own, right of the corvid88 window: it takes the clicks made on it.
OTHER_WINDOW = (840, 40, 160, 120)


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True, timeout=10)


def layout(name):
    subprocess.run(["setxkbmap", "-layout", name], check=True, timeout=10)


def other_window_shown(other):
    """Whether the other program's window is on the screen, or the program has ended."""
    if other.poll() is not None:
        return True
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Event Tester"],
                           timeout=10, capture_output=True)
    return found.returncode == 0


def press_row(window, caption):
    """Clicks a delay row: its caption carries leading blanks."""
    rows = [c for c in window.controls(role=pyatspi.ROLE_PUSH_BUTTON) if c.name.strip() == caption]
    if not rows:
        raise drive.StepFailed(f"no row {caption!r}")
    x, y = window.centre(rows[0])
    xdotool("mousemove", str(x), str(y), "click", "1")


def macro_body(library, name):
    """The body slot of the library macro of that name."""
    with open(library, "rb") as file:
        data = file.read()
    field = name.encode("utf-16-be").ljust(16, b"\0")
    for slot in range(100):
        if data[272 * slot:272 * slot + 16] == field:
            return data[272 * slot + 16:272 * slot + 272]
    raise drive.StepFailed(f"no macro {name!r} in the library")


def main():
    arguments = drive.script_arguments(__doc__)
    if not arguments:
        return 2
    program, resources, folder = arguments
    texts = drive.language_texts(resources, 1)
    window = drive.Window(program, folder)
    x, y, width, height = OTHER_WINDOW
    other_errors = open(os.path.join(folder, "xev.err"), "wb")
    other = subprocess.Popen(["xev", "-geometry", f"{width}x{height}+{x}+{y}"],
                             stdout=subprocess.DEVNULL, stderr=other_errors)
    failed = None
    try:
        window.attach()
        window.wait_for_mouse(MOUSE_FOUND_TIMEOUT)
        drive.wait_until("the other window", lambda: other_window_shown(other), OTHER_TIMEOUT)
        if other.poll() is not None:
            raise drive.StepFailed(f"xev ended with status {other.returncode}")
        window.press(texts["Str014"])  # the macro page
        window.click(drive.library_command(texts["Str432"]))  # New Macro: the name dialog
        time.sleep(0.5)
        xdotool("type", "--delay", "50", "Rec")
        xdotool("key", "Return")
        x0, y0 = window.centre(window.find("Rec", role=None))
        xdotool("mousemove", str(x0), str(y0), "click", "1")
        press_row(window, texts["Str416"])  # No Delay: the body is the steps alone
        window.click(texts["Str400"])  # Record
        time.sleep(0.5)
        xdotool("mousemove", str(x + width // 2), str(y + height // 2))
        time.sleep(0.2)
        xdotool("click", "1")
        time.sleep(0.3)
        layout("ru")
        try:
            xdotool("key", "Cyrillic_ef")  # the A key
        finally:
            layout("us")
        time.sleep(0.3)
        window.click(texts["Str401"])  # Stop: its own click is left out
        time.sleep(0.5)
        body = macro_body(window.library, "Rec")
        # Left press and release, A press and release (usage 04), the terminator.
        expected = bytes([0xA1, 0x21, 0x82, 0x04, 0x02, 0x04, 0x00])
        if body[:len(expected)] != expected:
            raise drive.StepFailed(f"the macro holds {body[:16].hex(' ')}, not {expected.hex(' ')}")
        print("ok   a click into another window and A under a Russian layout", flush=True)
    except Exception as error:  # a step's failure or the tree's: either fails the test
        failed = f"FAIL {error}"
    finally:
        other.terminate()
        other.wait(timeout=10)
        other_errors.close()
        window.close()
    if failed:
        print(failed, flush=True)
        print(f"the window's output:\n{window.output()}", flush=True)
        with open(os.path.join(folder, "xev.err"), encoding="utf-8", errors="replace") as errors:
            print(f"xev's errors:\n{errors.read()}", flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
