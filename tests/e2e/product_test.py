# SPDX-License-Identifier: MIT
"""The window with a product of the user's own: a product folder under XDG_CONFIG_HOME, the
stand-in mouse playing that product, and the window finding it, naming it in its caption and
showing its key-page arrangement.

Run by CTest through run-under-xvfb; by hand:
    tests/e2e/run-under-xvfb product_test.py build/bin/corvid88 resources FOLDER
"""

import os
import shutil
import subprocess
import sys

import window_driver as drive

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


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    program, resources, folder = sys.argv[1:]
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    os.environ["XDG_CONFIG_HOME"] = write_product(program, folder)
    window = drive.Window(program, folder, extra_args=[f"--simulate={PRODUCT}"])
    failed = None
    try:
        window.attach()
        # Before the mouse is found the home product's RGB arrangement shows.
        rgb = window.centre(window.find("Button 8"))
        lines = window.wait_for_mouse(40)
        if lines[0] != "set 40 0D 00 00 00 00 00 00":
            raise drive.StepFailed(f"the mouse was not identified first: {lines[:3]}")
        # A Flash/Flash mouse keeps its identity at 0x6000: the read shows the layout was found.
        if "set 40 09 60 00 00 02 00 00" not in lines:
            raise drive.StepFailed("the identity was not read where a Flash mouse keeps it")
        def moved():
            centre = window.centre(window.find("Button 8"))
            return centre if centre != rgb else None
        zk = drive.wait_until("button 8 in the ZK arrangement", moved, 10)
        # ZK puts button 8 at the right of the key page, RGB at its lower left.
        if not zk[0] > rgb[0] + 200:
            raise drive.StepFailed(f"button 8 moved from {rgb} to {zk}, not to the ZK place")
        # The desktop's title of the window names the product first.
        caption = f"{NAME} — {drive.language_texts(resources, 1)['Title']}"

        def titled():
            found = subprocess.run(["xdotool", "search", "--name", f"^{caption}$"],
                                   capture_output=True, text=True, timeout=10)
            return found.returncode == 0 and found.stdout.strip()
        try:
            drive.wait_until(f"a window titled {caption!r}", titled, 10)
        except drive.StepFailed as error:
            names = subprocess.run(["sh", "-c", "for w in $(xdotool search --name Corvid); do "
                                    "xdotool getwindowname $w; done"],
                                   capture_output=True, text=True, timeout=10).stdout
            raise drive.StepFailed(f"{error}; the windows are {names!r}")
        drive.screenshot(os.path.join(folder, "product.png"))
        print("ok   the user's product is found and laid out as its own", flush=True)
    except Exception as error:  # a step's failure or the tree's: either fails the test
        failed = f"FAIL: {error}"
    finally:
        window.close()
    if failed:
        print(failed, flush=True)
        print(f"the window's output:\n{window.output()}", flush=True)
        print(f"the trace's last lines: {window.trace_lines()[-5:]}", flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
