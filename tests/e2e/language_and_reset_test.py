# SPDX-License-Identifier: MIT
"""The corvid88 window end to end, in Russian: the desktop's title of the window follows the
language, and Reset asks first, in the language on show, with No as the answer that keeps the
mouse as it is. Checked by the X server's window name and the stand-in mouse's trace.

Run by CTest through run-under-xvfb; by hand:
    tests/e2e/run-under-xvfb language_and_reset_test.py build/bin/corvid88 resources FOLDER
"""

import subprocess
import sys

import pyatspi

import window_driver as drive
import window_test as base

# The whole parameter section written from its first byte: what a reset sends first.
RESET_WRITE = "set 40 05 00 00"


def window_name(run):
    """The name the X server holds for the window (the title the desktop shows)."""
    ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                          str(run.window.process.pid)],
                         capture_output=True, text=True, timeout=10).stdout.split()
    for window_id in ids:
        name = subprocess.run(["xdotool", "getwindowname", window_id], capture_output=True,
                              text=True, timeout=10).stdout.strip()
        if name:
            return name
    return ""


def the_desktop_title_follows_the_language(run):
    drive.wait_until("the English title", lambda: window_name(run) == run.text("Title"), 10)
    before = run.window.trace_lines()
    run.window.press(run.text("Str012"))
    run.language = 2
    run.window.find(run.text("Str007"))
    drive.wait_until("the Russian title", lambda: window_name(run) == run.text("Title"), 10)
    run.trace_is_unchanged(before, "the language switch")


def question_button(run, name):
    """A button of the question box, which is a window of its own beside the main window."""
    def found():
        for window in run.window.app:
            if window is None or window == run.window.frame:
                continue
            for control in walk(window):
                if control.name == name and control.getRole() == pyatspi.ROLE_PUSH_BUTTON:
                    return control
        return None
    return drive.wait_until(f"the question's {name!r} button", found, 10)


def walk(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from walk(child)


def reset_asks_first_and_no_keeps_the_mouse(run):
    before = run.window.trace_lines()
    run.window.click(run.text("Str002"))  # the question is modal: clicked with the X pointer
    no = question_button(run, "Нет")
    question_button(run, "Да")
    no.queryAction().doAction(0)
    run.trace_is_unchanged(before, "Reset answered No")

    run.window.click(run.text("Str002"))
    question_button(run, "Да").queryAction().doAction(0)
    lines = run.window.wait_for_quiet_trace(quiet=1.0)
    sent = lines[len(before):]
    run.check(any(line.startswith(RESET_WRITE) for line in sent),
              f"Reset answered Yes sent {sent[:3]}")


STEPS = [
    base.the_mouse_is_found_and_read,
    the_desktop_title_follows_the_language,
    reset_asks_first_and_no_keeps_the_mouse,
    base.exit_ends_the_program,
]


if __name__ == "__main__":
    sys.exit(base.run_steps(STEPS, __doc__))
