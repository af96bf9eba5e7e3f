# The project's icon and version information for a Windows program.
#   brenvix_windows_resources(<target> "<file description>")
# Adds a resource script made from packaging/windows/versioninfo.rc.in to the
# target's sources; windres compiles it. A target with a resource script of
# its own (a manifest, say) can #include the generated one instead:
# ${CMAKE_CURRENT_BINARY_DIR}/<target>-versioninfo.rc.
include(${CMAKE_CURRENT_LIST_DIR}/brenvixsite.cmake)

function(brenvix_windows_resources target description)
    set(BRENVIX_RC_NAME "${target}")
    set(BRENVIX_RC_DESCRIPTION "${description}")
    set(BRENVIX_RC_COMPANY "The makers")
    # The window's credit line, without the comma that leads on to the link.
    string(REGEX REPLACE "[ ,]+$" "" BRENVIX_RC_COPYRIGHT "${BRENVIX_CREDIT_LINE}")
    string(REPLACE "\"" "\"\"" BRENVIX_RC_COPYRIGHT "${BRENVIX_RC_COPYRIGHT}")
    string(REPLACE "\"" "\"\"" BRENVIX_RC_DESCRIPTION "${BRENVIX_RC_DESCRIPTION}")
    set(BRENVIX_RC_ICON "${PROJECT_SOURCE_DIR}/packaging/icons/brenvix.ico")
    # FILEVERSION wants four numbers.
    set(BRENVIX_RC_VERSION_COMMAS
        "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}-versioninfo.rc)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/versioninfo.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
endfunction()
