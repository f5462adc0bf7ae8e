# Installs the build into STAGE and checks that a desktop finds the program,
# the Help menu finds the manuals and the readme, man and bash find the manual
# pages and the completion, and the documentation folder holds the copyright
# and the changelog.
file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${STAGE} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install into ${STAGE} failed")
endif()
foreach(f bin/lobrix bin/lobrix-cli share/applications/lobrix.desktop share/icons/hicolor/scalable/apps/lobrix.svg
          share/metainfo/com.tervane.lobrix.metainfo.xml share/lobrix/install/readme.doc
          share/lobrix/install/TEXT/CamMan4.pdf share/lobrix/install/TEXT/CamSupp.pdf
          share/lobrix/install/TEXT/WARNING.TXT share/man/man1/lobrix.1.gz share/man/man1/lobrix-cli.1.gz
          share/man/man1/lobrix-boxsim.1.gz share/bash-completion/completions/lobrix-cli
          share/doc/lobrix/copyright share/doc/lobrix/changelog.gz)
  if(NOT EXISTS ${STAGE}/${f})
    message(FATAL_ERROR "missing from the installed tree: ${f}")
  endif()
endforeach()

# The placeholders of empty folders in git are not installed.
file(GLOB_RECURSE placeholders ${STAGE}/*.gitkeep)
if(placeholders)
  message(FATAL_ERROR "placeholders installed: ${placeholders}")
endif()

# The desktop entry starts the installed program by its name.
file(STRINGS ${STAGE}/share/applications/lobrix.desktop exec REGEX "^Exec=")
if(NOT exec MATCHES "^Exec=lobrix( |$)")
  message(FATAL_ERROR "desktop entry does not start lobrix: ${exec}")
endif()

# The metainfo and the desktop entry as a software centre finds them together.
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} validate-tree --no-net ${STAGE} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate-tree failed:\n${out}")
  endif()
endif()

# The manuals are real documents with their text, not empty pages.
find_program(PDFTOTEXT pdftotext)
if(PDFTOTEXT)
  foreach(pair "CamMan4.pdf|Hand entry with the degree wheel" "CamSupp.pdf|New Features")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 pdf)
    list(GET pair 1 phrase)
    execute_process(COMMAND ${PDFTOTEXT} ${STAGE}/share/lobrix/install/TEXT/${pdf} - OUTPUT_VARIABLE text
                    RESULT_VARIABLE rc)
    string(FIND "${text}" "${phrase}" at)
    if(NOT rc EQUAL 0 OR at EQUAL -1)
      message(FATAL_ERROR "${pdf} does not read \"${phrase}\"")
    endif()
  endforeach()
endif()
file(REMOVE_RECURSE ${STAGE})
