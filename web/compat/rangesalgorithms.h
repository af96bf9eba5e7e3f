#pragma once

// The few range algorithms of C++20 that the companion's code uses and that
// the C++ library of Debian's emscripten (libc++ 13) does not have yet. Only
// the WebAssembly build includes this header (web/CMakeLists.txt); with a
// library that has them, it adds nothing.

#include <algorithm>
#include <functional>
#include <iterator>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000

namespace std::ranges {

inline constexpr struct {
    template <typename Range, typename Predicate>
    constexpr auto operator()(Range&& range, Predicate predicate) const
    {
        return std::count_if(std::begin(range), std::end(range), predicate);
    }
} count_if{};

inline constexpr struct {
    template <typename Range, typename Predicate>
    constexpr bool operator()(Range&& range, Predicate predicate) const
    {
        return std::all_of(std::begin(range), std::end(range), predicate);
    }
} all_of{};

inline constexpr struct {
    template <typename Range, typename Predicate>
    constexpr bool operator()(Range&& range, Predicate predicate) const
    {
        return std::any_of(std::begin(range), std::end(range), predicate);
    }
} any_of{};

inline constexpr struct {
    template <typename Range, typename Value, typename Projection = std::identity>
    constexpr auto operator()(Range&& range, const Value& value, Projection projection = {}) const
    {
        return std::find_if(std::begin(range), std::end(range),
                            [&](const auto& element) { return std::invoke(projection, element) == value; });
    }
} find{};

inline constexpr struct {
    template <typename Range1, typename Range2, typename Predicate = std::equal_to<>>
    constexpr bool operator()(Range1&& a, Range2&& b, Predicate predicate = {}) const
    {
        return std::equal(std::begin(a), std::end(a), std::begin(b), std::end(b), predicate);
    }
} equal{};

} // namespace std::ranges

#endif
