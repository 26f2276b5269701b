# SPDX-License-Identifier: MIT
# The USB IDs the tool serves, and what is made from them: the udev rule that gives the user at
# the seat access to the mouse's hidraw nodes, and the modaliases by which a software centre
# offers the tool when such a mouse is plugged in.
#
# CORVID_USB_IDS is the one list, "VVVV:PPPP" in hexadecimal: the shipped product folders put their
# pairs in it (Products.cmake, included before this file), and the product built into the program
# adds its own. `corvid88ctl udev-rule` makes the same rule for the products found at run time.

list(APPEND CORVID_USB_IDS "${CORVID_VENDOR_ID}:${CORVID_PRODUCT_ID}")
list(REMOVE_DUPLICATES CORVID_USB_IDS)

set(CORVID_UDEV_MATCHES "")
set(CORVID_MODALIASES "")
foreach(usb_id IN LISTS CORVID_USB_IDS)
  if(NOT usb_id MATCHES "^([0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]):([0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f])$")
    message(FATAL_ERROR "A USB ID in CORVID_USB_IDS must be VVVV:PPPP in hexadecimal, got '${usb_id}'")
  endif()
  string(TOLOWER "${CMAKE_MATCH_1}" vendor_lower)
  string(TOLOWER "${CMAKE_MATCH_2}" product_lower)
  string(TOUPPER "${CMAKE_MATCH_1}" vendor_upper)
  string(TOUPPER "${CMAKE_MATCH_2}" product_upper)
  # udev compares the sysfs attributes as text: lower-case, as the kernel writes them.
  string(APPEND CORVID_UDEV_MATCHES
         "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"${vendor_lower}\", "
         "ATTRS{idProduct}==\"${product_lower}\", TAG+=\"uaccess\"\n")
  # A USB device's modalias spells its IDs in upper case.
  string(APPEND CORVID_MODALIASES
         "    <modalias>usb:v${vendor_upper}p${product_upper}d*</modalias>\n")
endforeach()
configure_file("${PROJECT_SOURCE_DIR}/resources/udev/70-corvid88.rules.in"
               "${PROJECT_BINARY_DIR}/70-corvid88.rules" @ONLY)

# udev reads lib/udev/rules.d under /usr and /usr/local. A relative folder follows the prefix given
# at install time, so `cmake --install b --prefix ~/.local` works as a normal user; for the system
# prefix udev says where its own rules live.
set(CORVID_UDEV_RULES_DIR "" CACHE STRING
    "Where the udev rule is installed (empty: lib/udev/rules.d under the prefix, or udev's own folder for /usr)")
set(corvid_udev_rules_dir "${CORVID_UDEV_RULES_DIR}")
if(corvid_udev_rules_dir STREQUAL "")
  set(corvid_udev_rules_dir "lib/udev/rules.d")
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    pkg_get_variable(corvid_udevdir udev udevdir)
    if(corvid_udevdir)
      set(corvid_udev_rules_dir "${corvid_udevdir}/rules.d")
    endif()
  endif()
endif()
install(FILES "${PROJECT_BINARY_DIR}/70-corvid88.rules" DESTINATION "${corvid_udev_rules_dir}")
