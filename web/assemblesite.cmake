# Copies the site's files and the calculator core into SITE_DIR and writes
# the service worker, whose cache name is a digest of every file it caches,
# so that a changed site replaces the cached one as a whole. The page's
# script, brenvix.js, carries the core: the core's loader (brenvix-core.js),
# the core's code (brenvix-core.wasm) as base64 in `brenvixCoreWasm`, then the
# page's own script, all inside one function so that nothing else becomes
# global. One request brings all that the page needs to start.
file(REMOVE_RECURSE "${SITE_DIR}")
file(MAKE_DIRECTORY "${SITE_DIR}/icons")
set(cached "./")
set(digests "")
foreach(source IN LISTS SOURCES)
    get_filename_component(name "${source}" NAME)
    if(name MATCHES "\\.(svg|png)$")
        set(target "icons/${name}")
    else()
        set(target "${name}")
    endif()
    if(name STREQUAL "brenvix.js")
        file(READ "${CORE_DIR}/brenvix-core.js" loader)
        execute_process(COMMAND base64 -w 0 "${CORE_DIR}/brenvix-core.wasm"
            OUTPUT_VARIABLE code RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "base64 of brenvix-core.wasm failed")
        endif()
        file(READ "${source}" page)
        file(WRITE "${SITE_DIR}/${target}"
            "(function () {\n${loader}\nconst brenvixCoreWasm = '${code}';\n${page}})();\n")
    else()
        configure_file("${source}" "${SITE_DIR}/${target}" COPYONLY)
    endif()
    list(APPEND cached "${target}")
endforeach()
foreach(target IN LISTS cached)
    if(NOT target STREQUAL "./")
        file(SHA256 "${SITE_DIR}/${target}" digest)
        string(APPEND digests "${target} ${digest}\n")
    endif()
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 BRENVIX_CACHE_VERSION)
set(BRENVIX_CACHED_FILES "")
foreach(target IN LISTS cached)
    string(APPEND BRENVIX_CACHED_FILES "  '${target}',\n")
endforeach()
configure_file("${WORKER}" "${SITE_DIR}/sw.js" @ONLY)
