# The build refuses a web site address that is not an http or https one:
# each address below is configured in a small project that includes the
# build's site settings, and must be accepted or refused as the table says.
#   cmake -DSOURCE_DIR=<project> -DWORK_DIR=<scratch> -P siteaddress_test.cmake

set(accepted
    "https://brenvix.example/"
    "http://host.example:8080/a/b?c=d#e"
    "HTTPS://brenvix.example/"
    "https://brenvix.example"
)
set(refused
    "file:///etc/passwd"
    "javascript:alert(1)"
    "mailto:a@b.example"
    "ftp://brenvix.example/"
    "https://"
    "brenvix.example"
    "-https://brenvix.example/"
    " https://brenvix.example/"
    "https://user@brenvix.example/"
    "https://brenvix.example/a b"
    "https://brenvix.example/\"x"
    "https://brenvix.example/<x>"
    ""
)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(WRITE "${WORK_DIR}/CMakeLists.txt"
    "cmake_minimum_required(VERSION 3.25)\n"
    "project(site_address NONE)\n"
    "include(\"${SOURCE_DIR}/cmake/brenvixsite.cmake\")\n")

set(failures "")
function(configure_with address expect_success)
    file(REMOVE_RECURSE "${WORK_DIR}/build")
    execute_process(
        COMMAND ${CMAKE_COMMAND} -S "${WORK_DIR}" -B "${WORK_DIR}/build" "-DBRENVIX_SITE_ADDRESS=${address}"
        RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
    if(expect_success AND NOT result EQUAL 0)
        set(failures "${failures}\n  refused \"${address}\": ${errors}" PARENT_SCOPE)
    elseif(NOT expect_success AND result EQUAL 0)
        set(failures "${failures}\n  accepted \"${address}\"" PARENT_SCOPE)
    elseif(NOT expect_success AND NOT errors MATCHES "BRENVIX_SITE_ADDRESS must be an http")
        set(failures "${failures}\n  refused \"${address}\" without saying why: ${errors}" PARENT_SCOPE)
    endif()
endfunction()

foreach(address IN LISTS accepted)
    configure_with("${address}" TRUE)
endforeach()
foreach(address IN LISTS refused)
    configure_with("${address}" FALSE)
endforeach()
# An empty list item is dropped by foreach; the empty address on its own.
configure_with("" FALSE)

if(failures)
    message(FATAL_ERROR "Site addresses judged wrongly:${failures}")
endif()
