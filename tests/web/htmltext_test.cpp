// The page's texts as HTML: the five characters that HTML reads as markup
// escaped, everything beyond ASCII as a character reference, and a text that
// is not well-formed UTF-8 left with its bytes as they are.

#include "web/htmltext.h"

#include <gtest/gtest.h>

#include <string>

namespace brenvix::web {
namespace {

TEST(HtmlText, EscapesMarkupAndWritesCharactersBeyondAsciiAsReferences)
{
    const std::string leadAlone = "\xC3";
    struct Case {
        std::string text;
        std::string html;
    };
    const Case cases[] = {
        {"© The makers,", "&#169; The makers,"},
        {"Jörg & <Söhne> \"x\" 'y'", "J&#246;rg &amp; &lt;S&#246;hne&gt; &quot;x&quot; &#39;y&#39;"},
        {"✓ 😀", "&#10003; &#128512;"},
        {"plain ASCII", "plain ASCII"},
        {"", ""},
        // Not UTF-8: escaped, its other bytes kept.
        {"cut " + leadAlone, "cut " + leadAlone},
        {leadAlone + "x", leadAlone + "x"},
        {"& \xFF", "&amp; \xFF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.html, HtmlText(c.text)) << c.text;
}

} // namespace
} // namespace brenvix::web
