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

bool IsSingleCharacter(const std::string& text)
{
    if (text.empty())
        return false;
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    if (lead < 0x80)
        length = 1;
    else if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    if (length == 0 || text.size() != length)
        return false;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return false;
    }
    return true;
}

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
