# SPDX-License-Identifier: MIT
# The products shipped with the tool: one folder each under share/corvid88/products, holding the
# mouse's default image (Corvid88Data.bin) and its product settings (product.ini). The programs
# read them at start-up, beside the folders of the system and the user, so one install serves every
# mouse of the family. The build tree holds the same folders at the same place relative to its
# programs (bin/ and share/ under the build folder), so a program run from the build finds them
# as an installed one does.
#
# Each shipped product's USB IDs join CORVID_USB_IDS, from which the udev rule and the software
# centre's modaliases are made. Include after EmbedResources.cmake and before DeviceAccess.cmake.

set(CORVID_PRODUCT_NAME "Corvid88 Gaming Mouse" CACHE STRING
    "What the mouse of the product built into the program is called")
set(CORVID_PRODUCTS_DIR "${CMAKE_INSTALL_DATADIR}/corvid88/products")
set(CORVID_BUILD_PRODUCTS_DIR "${PROJECT_BINARY_DIR}/${CORVID_PRODUCTS_DIR}")
# The programs find the shipped folder from their own place, so that any prefix works.
file(RELATIVE_PATH corvid_products_from_bindir "/prefix/${CMAKE_INSTALL_BINDIR}"
     "/prefix/${CORVID_PRODUCTS_DIR}")
target_compile_definitions(corvid_core PUBLIC
  CORVID_PRODUCT_NAME="${CORVID_PRODUCT_NAME}"
  CORVID_PRODUCTS_FROM_BINDIR="${corvid_products_from_bindir}")
set(CORVID_USB_IDS "")
set(corvid_product_outputs "")

# corvid_ship_product(<name> VENDOR_ID <hhhh> PRODUCT_ID <hhhh> STORAGE_KIND <I2C|Flash>
#                     SETTINGS <product.ini> | LAYOUT_SETTINGS <layout file> DISPLAY_NAME <name>)
# The image is the default image source with these IDs and storage kind. SETTINGS is a product.ini
# shipped as it is; LAYOUT_SETTINGS takes the [org] section of a layout file, named DISPLAY_NAME.
function(corvid_ship_product name)
  cmake_parse_arguments(PARSE_ARGV 1 arg ""
                        "VENDOR_ID;PRODUCT_ID;STORAGE_KIND;SETTINGS;LAYOUT_SETTINGS;DISPLAY_NAME" "")
  set(folder "${CORVID_BUILD_PRODUCTS_DIR}/${name}")
  set(image_hex "${CORVID_RESOURCE_OUTPUT}/product-${name}.hex")
  add_custom_command(
    OUTPUT "${image_hex}"
    COMMAND "${CMAKE_COMMAND}" "-DSOURCE=${CORVID_DEFAULT_IMAGE_SOURCE}"
            "-DVENDOR_ID=${arg_VENDOR_ID}" "-DPRODUCT_ID=${arg_PRODUCT_ID}"
            "-DSTORAGE_KIND=${arg_STORAGE_KIND}" "-DOUTPUT=${image_hex}"
            -P "${CORVID_RESOURCE_SCRIPTS}/GenerateDefaultImage.cmake"
    DEPENDS "${CORVID_DEFAULT_IMAGE_SOURCE}" "${CORVID_RESOURCE_SCRIPTS}/GenerateDefaultImage.cmake"
    COMMENT "Generating the default image of product ${name}"
    VERBATIM)
  if(DEFINED arg_SETTINGS)
    set(settings_args "-DSETTINGS=${arg_SETTINGS}")
    set(settings_source "${arg_SETTINGS}")
  else()
    set(settings_args "-DLAYOUT_SETTINGS=${arg_LAYOUT_SETTINGS}" "-DDISPLAY_NAME=${arg_DISPLAY_NAME}")
    set(settings_source "${arg_LAYOUT_SETTINGS}")
  endif()
  add_custom_command(
    OUTPUT "${folder}/Corvid88Data.bin" "${folder}/product.ini"
    COMMAND "${CMAKE_COMMAND}" "-DIMAGE_HEX=${image_hex}" ${settings_args} "-DOUTPUT=${folder}"
            -P "${CORVID_RESOURCE_SCRIPTS}/WriteProductFolder.cmake"
    DEPENDS "${image_hex}" "${settings_source}" "${CORVID_RESOURCE_SCRIPTS}/WriteProductFolder.cmake"
    COMMENT "Writing product folder ${name} (${arg_VENDOR_ID}:${arg_PRODUCT_ID}, ${arg_STORAGE_KIND})"
    VERBATIM)
  set(corvid_product_outputs ${corvid_product_outputs} "${folder}/Corvid88Data.bin"
      "${folder}/product.ini" PARENT_SCOPE)
  set(CORVID_USB_IDS ${CORVID_USB_IDS} "${arg_VENDOR_ID}:${arg_PRODUCT_ID}" PARENT_SCOPE)
endfunction()

# The product built into the program, as a folder: the same image and settings.
corvid_ship_product(corvid88 VENDOR_ID "${CORVID_VENDOR_ID}" PRODUCT_ID "${CORVID_PRODUCT_ID}"
                    STORAGE_KIND "${CORVID_STORAGE_KIND}"
                    LAYOUT_SETTINGS "${PROJECT_SOURCE_DIR}/resources/layout/org.ini"
                    DISPLAY_NAME "${CORVID_PRODUCT_NAME}")
# An example of a mouse with Flash controller and Flash macro memory, on placeholder IDs from the
# test range, so that both storage kinds work from one install.
corvid_ship_product(flash-example VENDOR_ID 1209 PRODUCT_ID 0002 STORAGE_KIND Flash
                    SETTINGS "${PROJECT_SOURCE_DIR}/resources/products/flash-example/product.ini")

add_custom_target(corvid_products ALL DEPENDS ${corvid_product_outputs})
install(DIRECTORY "${CORVID_BUILD_PRODUCTS_DIR}/" DESTINATION "${CORVID_PRODUCTS_DIR}")
