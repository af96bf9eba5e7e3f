# Writes the site into SITE_DIR: the page, the worker that finds the
# browser's decimal separator (separator.js, the function of SEPARATOR that
# the page's script also holds), the manifest, the icons and the service
# worker, whose cache name is a digest of every file it caches, so that a
# changed site replaces the cached one as a whole.
#
# The page (PAGE) takes the markup of the window's controls (CONTROLS, written
# from the control table by web/pagemarkup.cpp) and carries its style sheet
# (STYLE) and its script inside, so that its one response brings everything it needs
# to start. The script is the calculator core's code (brenvix-core.wasm) in
# hexadecimal in `brenvixCoreWasm`, then the page's own script (SCRIPT), which
# loads it, all inside one function so that nothing else becomes global. The
# script, the style sheet, the service worker, the manifest and the drawing
# are minified (web/minifyscript.cjs). The page's Content-Security-Policy allows exactly
# that script and that style sheet, by their SHA-256 digests.

# Run as a script (cmake -P), it takes the project's policies: with the old
# ones, a quoted "script" below would read the variable of that name.
cmake_minimum_required(VERSION 3.25)

# CSP names a digest in base64; CMake gives it in hex.
function(hex_to_base64 out hex)
    set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
    string(LENGTH "${hex}" length)
    set(result "")
    set(i 0)
    while(i LESS length)
        # Three bytes at a time, the last group padded with zero bytes.
        string(SUBSTRING "${hex}000000" ${i} 6 group)
        math(EXPR bytes "(${length} - ${i}) / 2")
        if(bytes GREATER 3)
            set(bytes 3)
        endif()
        math(EXPR value "0x${group}")
        foreach(shift 18 12 6 0)
            math(EXPR index "(${value} >> ${shift}) & 63")
            string(SUBSTRING "${alphabet}" ${index} 1 letter)
            string(APPEND result "${letter}")
        endforeach()
        if(bytes LESS 3)
            math(EXPR cut "3 - ${bytes}")
            string(LENGTH "${result}" kept)
            math(EXPR kept "${kept} - ${cut}")
            string(SUBSTRING "${result}" 0 ${kept} result)
            string(REPEAT "=" ${cut} padding)
            string(APPEND result "${padding}")
        endif()
        math(EXPR i "${i} + 6")
    endwhile()
    set(${out} "${result}" PARENT_SCOPE)
endfunction()

function(csp_digest out text)
    string(SHA256 hex "${text}")
    hex_to_base64(digest "${hex}")
    set(${out} "'sha256-${digest}'" PARENT_SCOPE)
endfunction()

# Text inside <script> or <style> ends at the first closing tag of its kind,
# and "<!--" changes how a script's text is read: neither may occur in it.
function(check_embeddable text tag source)
    string(TOLOWER "${text}" lower)
    string(FIND "${lower}" "</${tag}" closing)
    string(FIND "${lower}" "<!--" comment)
    if(NOT closing EQUAL -1 OR (tag STREQUAL "script" AND NOT comment EQUAL -1))
        message(FATAL_ERROR "${source} cannot go inside the page's <${tag}>")
    endif()
endfunction()

# Minifies `source` (by its kind: script, style sheet, manifest or drawing)
# into `destination`; every byte of it travels.
function(minify source destination)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env "NODE_PATH=${NODE_PATH}"
            "${NODE}" "${MINIFY}" "${source}" "${destination}"
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "minifying ${source} failed")
    endif()
endfunction()

file(REMOVE_RECURSE "${SITE_DIR}")
file(MAKE_DIRECTORY "${SITE_DIR}/icons")

execute_process(COMMAND "${NODE}" "${CHECK_IMPORTS}" "${CORE_DIR}/brenvix-core.wasm" RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "the page's script cannot load the calculator core")
endif()
file(READ "${CORE_DIR}/brenvix-core.wasm" code HEX)
file(READ "${SEPARATOR}" separator)
file(READ "${SCRIPT}" own)
string(PREPEND own "${separator}\n")
# Every byte of the script travels with the page: it is minified (the core's
# code, a string, is put in afterwards, in place of its placeholder).
set(placeholder "BRENVIX_CORE_CODE_PLACEHOLDER")
file(WRITE "${WORK_DIR}/script.js"
    "(function () {\nconst brenvixCoreWasm = ${placeholder};\n${own}})();\n")
minify("${WORK_DIR}/script.js" "${WORK_DIR}/script.min.js")
file(READ "${WORK_DIR}/script.min.js" script)
string(FIND "${script}" "${placeholder}" first)
string(FIND "${script}" "${placeholder}" last REVERSE)
if(first EQUAL -1 OR NOT first EQUAL last)
    message(FATAL_ERROR "the minified script must name the core's code exactly once")
endif()
string(REPLACE "${placeholder}" "'${code}'" script "${script}")
minify("${STYLE}" "${WORK_DIR}/style.min.css")
file(READ "${WORK_DIR}/style.min.css" style)
check_embeddable("${script}" script "the page's script")
check_embeddable("${style}" style "${STYLE}")
csp_digest(script_digest "${script}")
csp_digest(style_digest "${style}")

file(READ "${PAGE}" page)
file(READ "${CONTROLS}" controls)
string(REGEX REPLACE "\n$" "" controls "${controls}")
string(REPLACE "%BRENVIX_CONTROLS%" "${controls}" page "${page}")
string(REPLACE "%BRENVIX_SCRIPT_HASH%" "${script_digest}" page "${page}")
string(REPLACE "%BRENVIX_STYLE_HASH%" "${style_digest}" page "${page}")
string(REPLACE "%BRENVIX_STYLE%" "${style}" page "${page}")
string(REPLACE "%BRENVIX_SCRIPT%" "${script}" page "${page}")
file(WRITE "${SITE_DIR}/index.html" "${page}")

# The worker that finds the browser's decimal separator off the page's
# thread: the same function, answering the language it is sent.
file(WRITE "${WORK_DIR}/separator.js"
    "'use strict';\n${separator}\nself.onmessage = (event) => self.postMessage(decimalSeparatorOf(event.data));\n")
minify("${WORK_DIR}/separator.js" "${SITE_DIR}/separator.js")

# The worker keeps index.html under the site's address too (sw.js.in).
set(cached "index.html" "separator.js")
foreach(source IN LISTS SOURCES)
    get_filename_component(name "${source}" NAME)
    if(name MATCHES "\\.(svg|png)$")
        set(target "icons/${name}")
    else()
        set(target "${name}")
    endif()
    if(name MATCHES "\\.(svg|webmanifest)$")
        minify("${source}" "${SITE_DIR}/${target}")
    else()
        configure_file("${source}" "${SITE_DIR}/${target}" COPYONLY)
    endif()
    list(APPEND cached "${target}")
endforeach()

set(digests "")
foreach(target IN LISTS cached)
    file(SHA256 "${SITE_DIR}/${target}" digest)
    string(APPEND digests "${target} ${digest}\n")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 BRENVIX_CACHE_VERSION)
set(BRENVIX_CACHED_FILES "")
foreach(target IN LISTS cached)
    string(APPEND BRENVIX_CACHED_FILES "  '${target}',\n")
endforeach()
configure_file("${WORKER}" "${WORK_DIR}/sw.js" @ONLY)
minify("${WORK_DIR}/sw.js" "${SITE_DIR}/sw.js")
