# SPDX-License-Identifier: MIT
"""The window with a product of the user's own: a product folder under XDG_CONFIG_HOME, the
stand-in mouse playing that product, and the window finding it, naming it in its caption and
showing its key-page arrangement.

Run by CTest through run-under-xvfb; by hand:
    tests/e2e/run-under-xvfb product_test.py build/bin/corvid88 resources FOLDER
"""

import os
import subprocess
import sys

import window_driver as drive
import window_test as base

PRODUCT = "my-mouse"
NAME = "My Test Mouse"
# A Flash product on IDs of its own, laid out as ZK: button 8 sits where the RGB layout puts
# button 10.
SETTINGS = f"""[org]
Name={NAME}
LEDType=ZK
Web_Enable=0
Web=
Web_X=1317
Web_Y=1495
Rev_Manu_ID=0
Rev_Pro_ID=0
Path=
"""


def write_product(program, folder):
    """The shipped Flash example's image on USB ID 1209:0B0B, as the user's product."""
    shipped = os.path.join(os.path.dirname(os.path.abspath(program)), os.pardir, "share",
                           "corvid88", "products", "flash-example", "Corvid88Data.bin")
    with open(shipped, "rb") as file:
        image = bytearray(file.read())
    image[4:6] = bytes([0x0B, 0x0B])
    image[103] = (sum(image[:103]) & 0xFF) ^ 0x5A  # the parameter section's check byte
    config = os.path.join(folder, "config")
    product = os.path.join(config, "corvid88", "products", PRODUCT)
    os.makedirs(product)
    with open(os.path.join(product, "Corvid88Data.bin"), "wb") as file:
        file.write(image)
    with open(os.path.join(product, "product.ini"), "w") as file:
        file.write(SETTINGS)
    return config


def the_mouse_of_the_product_is_found(run):
    run.window.attach()
    # Before the mouse is found the home product's RGB arrangement shows.
    run.rgb_place = run.window.centre(run.window.find("Button 8"))
    lines = run.window.wait_for_mouse(40)
    run.check(lines[0] == "set 40 0D 00 00 00 00 00 00",
              f"the mouse was not identified first: {lines[:3]}")
    # A Flash/Flash mouse keeps its identity at 0x6000: the read shows its layout was found.
    run.check("set 40 09 60 00 00 02 00 00" in lines,
              "the identity was not read where a Flash mouse keeps it")


def its_key_page_arrangement_shows(run):
    def moved():
        centre = run.window.centre(run.window.find("Button 8"))
        return centre if centre != run.rgb_place else None
    zk_place = drive.wait_until("button 8 in the ZK arrangement", moved, 10)
    # ZK puts button 8 at the right of the key page, RGB at its lower left.
    run.check(zk_place[0] > run.rgb_place[0] + 200,
              f"button 8 moved from {run.rgb_place} to {zk_place}, not to the ZK place")
    drive.screenshot(os.path.join(run.folder, "product.png"))


def the_title_names_the_product(run):
    title = f"{NAME} — {run.text('Title')}"

    def titled():
        found = subprocess.run(["xdotool", "search", "--name", f"^{title}$"],
                               capture_output=True, text=True, timeout=10)
        return found.returncode == 0 and found.stdout.strip()
    try:
        drive.wait_until(f"a window titled {title!r}", titled, 10)
    except drive.StepFailed as error:
        names = subprocess.run(["sh", "-c", "for w in $(xdotool search --name .); do "
                                "xdotool getwindowname $w; done"],
                               capture_output=True, text=True, timeout=10).stdout
        raise drive.StepFailed(f"{error}; the windows are {names!r}")


STEPS = [
    the_mouse_of_the_product_is_found,
    its_key_page_arrangement_shows,
    the_title_names_the_product,
]


def use_the_product(program, folder):
    os.environ["XDG_CONFIG_HOME"] = write_product(program, folder)


if __name__ == "__main__":
    sys.exit(base.run_steps(STEPS, __doc__, [f"--simulate={PRODUCT}"], use_the_product))
