# The maker's web site: the credit line, the link's caption and its address,
# shown at the bottom of the window and of the web page. Packagers set these;
# the address must be an http or https address.
set(BRENVIX_CREDIT_LINE "© The makers," CACHE STRING
    "The maker's credit line at the bottom of the window, continued by the link")
set(BRENVIX_SITE_NAME "Web site" CACHE STRING "The caption of the link to the maker's web site")
set(BRENVIX_SITE_ADDRESS "https://brenvix.example/" CACHE STRING
    "The address the link opens; only http and https addresses are accepted")

string(TOLOWER "${BRENVIX_SITE_ADDRESS}" brenvix_site_address_lower)
if(NOT brenvix_site_address_lower MATCHES "^https?://[a-z0-9]([a-z0-9.-]*[a-z0-9])?(:[0-9]+)?(/[!#-~]*)?$"
   OR brenvix_site_address_lower MATCHES "[<>`{}|^\\]")
    message(FATAL_ERROR
        "BRENVIX_SITE_ADDRESS must be an http:// or https:// address with a host name and no "
        "user information, blanks or quotes; got \"${BRENVIX_SITE_ADDRESS}\".")
endif()

# The texts become C string literals: escape what a literal cannot hold as is.
function(brenvix_c_string out value)
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(REPLACE "\n" "\\n" value "${value}")
    set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()
