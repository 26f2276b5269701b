# SPDX-License-Identifier: MIT
# Writes one product folder: Corvid88Data.bin from a default image in hexadecimal text, and
# product.ini, either a given one or made from the [org] section of a layout file.
#
#   cmake -DIMAGE_HEX=<hex file> -DSETTINGS=<product.ini> -DOUTPUT=<folder> -P WriteProductFolder.cmake
#   cmake -DIMAGE_HEX=<hex file> -DLAYOUT_SETTINGS=<layout file> -DDISPLAY_NAME=<name>
#         -DOUTPUT=<folder> -P WriteProductFolder.cmake

cmake_minimum_required(VERSION 3.25)

foreach(var IMAGE_HEX OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "WriteProductFolder: ${var} is not set")
  endif()
endforeach()
file(MAKE_DIRECTORY "${OUTPUT}")

# A CMake string cannot hold a zero byte, so printf writes the bytes from octal escapes.
file(READ "${IMAGE_HEX}" image_hex)
string(STRIP "${image_hex}" image_hex)
string(LENGTH "${image_hex}" hex_length)
math(EXPR last "${hex_length} / 2 - 1")
set(escapes "")
foreach(index RANGE ${last})
  math(EXPR offset "${index} * 2")
  string(SUBSTRING "${image_hex}" ${offset} 2 byte)
  math(EXPR value "0x${byte}")
  math(EXPR high "${value} / 64")
  math(EXPR middle "${value} / 8 % 8")
  math(EXPR low "${value} % 8")
  string(APPEND escapes "\\${high}${middle}${low}")
endforeach()
find_program(PRINTF printf REQUIRED)
execute_process(COMMAND "${PRINTF}" "${escapes}" OUTPUT_FILE "${OUTPUT}/Corvid88Data.bin.tmp"
                RESULT_VARIABLE printed)
if(NOT printed EQUAL 0)
  message(FATAL_ERROR "WriteProductFolder: printf failed writing ${OUTPUT}/Corvid88Data.bin")
endif()
file(SIZE "${OUTPUT}/Corvid88Data.bin.tmp" written)
math(EXPR expected "${hex_length} / 2")
if(NOT written EQUAL expected)
  message(FATAL_ERROR "WriteProductFolder: wrote ${written} bytes of ${expected}")
endif()
file(RENAME "${OUTPUT}/Corvid88Data.bin.tmp" "${OUTPUT}/Corvid88Data.bin")

if(DEFINED SETTINGS)
  file(READ "${SETTINGS}" settings)
else()
  # The [org] section of the layout file, its comments kept, with the product's name added.
  # (Read whole: a list of lines would split at the semicolons of the comments.)
  file(READ "${LAYOUT_SETTINGS}" layout)
  string(FIND "${layout}" "\n[org]\n" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "WriteProductFolder: ${LAYOUT_SETTINGS} has no [org] section")
  endif()
  math(EXPR start "${start} + 7")
  string(SUBSTRING "${layout}" ${start} -1 section)
  string(FIND "${section}" "\n[" end)
  if(NOT end EQUAL -1)
    math(EXPR end "${end} + 1")
    string(SUBSTRING "${section}" 0 ${end} section)
  endif()
  # The banners of the layout file ("//" lines) carry no key and belong to the next section.
  string(REGEX REPLACE "\n//[^\n]*" "" section "\n${section}")
  string(STRIP "${section}" section)
  set(settings "; The product built into the program, as a product folder.\n[org]\n")
  string(APPEND settings "; What the mouse is called\nName=${DISPLAY_NAME}\n${section}\n")
endif()
file(WRITE "${OUTPUT}/product.ini.tmp" "${settings}")
file(RENAME "${OUTPUT}/product.ini.tmp" "${OUTPUT}/product.ini")
