# The page's texts as HTML: the five characters that HTML reads as markup
# escaped, everything beyond ASCII as a character reference, and a text that
# is not well-formed UTF-8 left as it is.
#   cmake -P tests/web/htmltext_test.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../web/htmltext.cmake)

set(failures 0)
function(check text expected)
    brenvix_html_text(written "${text}")
    if(NOT written STREQUAL expected)
        message(SEND_ERROR "\"${text}\" gave \"${written}\", expected \"${expected}\"")
        math(EXPR failures "${failures} + 1")
        set(failures ${failures} PARENT_SCOPE)
    endif()
endfunction()

string(ASCII 195 lone_lead)
check("© The makers," "&#169; The makers,")
check("Jörg & <Söhne> \"x\" 'y'" "J&#246;rg &amp; &lt;S&#246;hne&gt; &quot;x&quot; &#39;y&#39;")
check("✓ 😀" "&#10003; &#128512;")
check("plain ASCII" "plain ASCII")
check("cut ${lone_lead}" "cut ${lone_lead}")
check("${lone_lead}x" "${lone_lead}x")
if(failures)
    message(FATAL_ERROR "${failures} page texts written wrong")
endif()
