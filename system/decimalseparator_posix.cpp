#include "system/decimalseparator.h"

#include "calculator/decimalseparator.h"

#include <langinfo.h>
#include <locale.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {
// WebAssembly's C library knows only the C locale, so the host that runs the
// program answers instead: the companion's Node wrapper reads the user's
// locale (web/cli/hostlocale.js). Writes the separator's UTF-8 text and its
// end into `buffer` and returns its length, or -1 when the host has none
// or it does not fit.
// clang-format off
EM_JS(int, brenvix_host_decimal_separator, (char* buffer, int size), {
    var read = Module['localeDecimalSeparator'];
    if (typeof read !== 'function')
        return -1;
    var text = String(read());
    var length = lengthBytesUTF8(text);
    if (length >= size)
        return -1;
    stringToUTF8(text, buffer, size);
    return length;
});
// clang-format on
} // namespace
#endif

namespace brenvix {

std::string ReadLocaleDecimalSeparator()
{
#ifdef __EMSCRIPTEN__
    char buffer[16];
    const int length = brenvix_host_decimal_separator(buffer, sizeof buffer);
    const std::string hosted = length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : "";
    return IsSingleCharacter(hosted) ? hosted : ".";
#else
    locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (numeric == static_cast<locale_t>(nullptr))
        return ".";
    const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
    std::string separator = radix != nullptr ? radix : "";
    freelocale(numeric);
    return IsSingleCharacter(separator) ? separator : ".";
#endif
}

} // namespace brenvix
