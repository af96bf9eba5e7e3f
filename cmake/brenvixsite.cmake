# The maker's web site: the credit line, the link's caption and its address,
# shown at the bottom of the window and of the web page. Packagers set these;
# the address must be an http or https address, checked here once, so that
# no face of the program needs to check it again.
set(BRENVIX_CREDIT_LINE "© The makers," CACHE STRING
    "The maker's credit line at the bottom of the window, continued by the link")
set(BRENVIX_SITE_NAME "Web site" CACHE STRING "The caption of the link to the maker's web site")
set(BRENVIX_SITE_ADDRESS "https://brenvix.example/" CACHE STRING
    "The address the link opens; only http and https addresses are accepted")

# An http:// or https:// address with a host name, an optional port and an
# optional path, query and fragment of printable ASCII; no user information,
# blanks, double quotes, backslashes, braces or angle brackets, which a
# browser, a shell or a launcher could read as something else than one
# address.
function(brenvix_check_site_address address)
    string(TOLOWER "${address}" lower)
    if(NOT lower MATCHES "^https?://[a-z0-9]([a-z0-9.-]*[a-z0-9])?(:[0-9]+)?(/[!#-~]*)?$"
       OR lower MATCHES "[<>`{}|^\\]")
        message(FATAL_ERROR
            "BRENVIX_SITE_ADDRESS must be an http:// or https:// address with a host name and no "
            "user information, blanks or quotes; got \"${address}\".")
    endif()
endfunction()
brenvix_check_site_address("${BRENVIX_SITE_ADDRESS}")

# The texts become C string literals: escape what a literal cannot hold as is.
function(brenvix_c_string out value)
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(REPLACE "\n" "\\n" value "${value}")
    set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

# Writes the header that the windows and the page's core take the three
# texts from (form/site.h.in).
function(brenvix_write_site_header path)
    brenvix_c_string(BRENVIX_CREDIT_LINE_LITERAL "${BRENVIX_CREDIT_LINE}")
    brenvix_c_string(BRENVIX_SITE_NAME_LITERAL "${BRENVIX_SITE_NAME}")
    brenvix_c_string(BRENVIX_SITE_ADDRESS_LITERAL "${BRENVIX_SITE_ADDRESS}")
    configure_file(${PROJECT_SOURCE_DIR}/form/site.h.in ${path} @ONLY)
endfunction()
