#pragma once

// How a text (a caption of the control table, a build setting) is written
// into the page's HTML.

#include <string>
#include <string_view>

namespace brenvix::web {

// `text` (UTF-8) as HTML text, also fit for a quoted attribute value: the
// five characters that HTML reads as markup escaped, and every character
// beyond ASCII as a character reference. A page of ASCII alone reaches the
// browser's parser and script engine as one-byte text, which they read
// several times faster than the two-byte text that one "©" makes of the whole
// page. A text that is not well-formed UTF-8 keeps its bytes beyond ASCII as
// they are.
//   HtmlText("© The makers,") = "&#169; The makers,"
//   HtmlText("a & <b> \"c\" 'd'") = "a &amp; &lt;b&gt; &quot;c&quot; &#39;d&#39;"
std::string HtmlText(std::string_view text);

} // namespace brenvix::web
