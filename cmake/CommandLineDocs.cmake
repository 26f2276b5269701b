# SPDX-License-Identifier: MIT
# The man pages, made by help2man from the programs' --help and the sections kept in docs/man, and
# the shell completion of corvid88ctl, which the tool prints from its table of commands.

find_program(CORVID_HELP2MAN help2man REQUIRED)

# corvid_man_page(<target> <one-line description>)
function(corvid_man_page target description)
  set(include "${PROJECT_SOURCE_DIR}/docs/man/${target}.h2m")
  set(page "${PROJECT_BINARY_DIR}/man/${target}.1")
  add_custom_command(
    OUTPUT "${page}.gz"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${PROJECT_BINARY_DIR}/man"
    COMMAND "${CORVID_HELP2MAN}" --no-info --section=1 "--name=${description}"
            "--include=${include}" "--output=${page}" "$<TARGET_FILE:${target}>"
    # help2man sets the help's groups of commands ("Mouse:", ...) and its exit statuses as
    # subsections of OPTIONS; they get sections of their own.
    COMMAND sed -i -e "0,/^\\.SS /s//.SH COMMANDS\\n.SS /"
            -e "s/^\\.SS \"Exit status:\"/.SH \"EXIT STATUS\"/" "${page}"
    COMMAND gzip -9nf "${page}"
    DEPENDS ${target} "${include}"
    COMMENT "Making the man page of ${target}"
    VERBATIM)
  add_custom_target(${target}_man_page ALL DEPENDS "${page}.gz")
  install(FILES "${page}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
endfunction()

corvid_man_page(corvid88ctl "configure a Corvid88 gaming mouse from the command line")

# corvid_completion(<shell> <file name> <install folder under the data folder>)
function(corvid_completion shell name folder)
  set(script "${PROJECT_BINARY_DIR}/completion/${shell}/${name}")
  add_custom_command(
    OUTPUT "${script}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${PROJECT_BINARY_DIR}/completion/${shell}"
    COMMAND sh -c "\"$1\" completion $2 > \"$3\"" sh "$<TARGET_FILE:corvid88ctl>" "${shell}"
            "${script}"
    DEPENDS corvid88ctl
    COMMENT "Making the ${shell} completion of corvid88ctl"
    VERBATIM)
  add_custom_target(corvid88ctl_${shell}_completion ALL DEPENDS "${script}")
  install(FILES "${script}" DESTINATION "${CMAKE_INSTALL_DATADIR}/${folder}")
endfunction()

corvid_completion(bash corvid88ctl bash-completion/completions)
# Where Debian's zsh and fish look for the completions that packages bring.
corvid_completion(zsh _corvid88ctl zsh/vendor-completions)
corvid_completion(fish corvid88ctl.fish fish/vendor_completions.d)
