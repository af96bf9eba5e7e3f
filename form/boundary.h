#pragma once

// The one place where an event's handler runs: every entry point from the
// user (a text edited, a focus moved, an item or the link clicked, the
// window created or closed) runs its handler through RunInBoundary, which
// catches whatever escapes and hands it to the top-level error report; then
// the program goes on with the next event. Nothing is rolled back: what the
// handler did before the error stays done.
//
// No exception may unwind through a toolkit's frames (Debian's Qt libraries
// carry no exception tables; a Win32 window procedure is called by the
// system; a page's script called the WebAssembly), so this boundary sits at
// the top of our own frames on every way in.

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace brenvix {

// Shows `error` in the program's modal error box (the face's own), and
// returns once the user has dismissed it. With a non-empty `alternative` the
// box has a second button carrying that text; the result is true only when
// the user chose it (OK, Escape and the box's close button give false).
// The box shows WithFinalPeriod(error.what()) under ApplicationTitle().
using ErrorReporter = std::function<bool(const std::exception& error, const std::string& alternative)>;

// Replaces the report: each face sets its error box at start-up; tests
// catch the errors with it. An empty function reports nothing.
void SetErrorReporter(ErrorReporter reporter);

// Hands `error` to the report and returns its answer. Never throws: a report
// that fails itself counts as OK.
bool ReportError(const std::exception& error, const std::string& alternative = {}) noexcept;

// The handler that a boundary runs: a callable that the caller keeps for the
// call (a lambda, a function, a std::function), or none (nullptr, an empty
// std::function). It refers to the callable rather than copying it, so a
// call neither allocates nor makes a std::function class for each lambda.
// Only a parameter: it must not outlive the expression that made it.
class HandlerRef {
public:
    HandlerRef(std::nullptr_t) noexcept {}
    HandlerRef(const std::function<void()>& handler) noexcept
    {
        if (handler)
            Refer(handler);
    }
    template <typename F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, std::function<void()>> &&
             !std::is_same_v<std::remove_cvref_t<F>, HandlerRef> && std::is_invocable_v<F&>) HandlerRef(F&& handler)
    noexcept { Refer(handler); }

    explicit operator bool() const noexcept { return m_call != nullptr; }
    void operator()() const { m_call(m_callable); }

private:
    template <typename F>
    void Refer(F& handler) noexcept
    {
        m_callable = const_cast<void*>(static_cast<const void*>(std::addressof(handler)));
        m_call = [](void* callable) { (*static_cast<F*>(callable))(); };
    }

    void* m_callable = nullptr;
    void (*m_call)(void*) = nullptr;
};

// Runs `handler` (if set) and reports whatever escapes it: an Exception by
// its message, anything else as "Unknown error". Returns true when the
// handler returned, false when an error was reported. Never throws.
bool RunInBoundary(HandlerRef handler) noexcept;

// How a handler run with a choice ended.
enum class Outcome { Returned, Reported, AlternativeChosen };

// RunInBoundary, where an error is reported with `alternative` as the box's
// second button (none when it is empty).
//   a handler that returns                   -> Returned
//   an error, OK pressed                     -> Reported
//   an error, the alternative chosen         -> AlternativeChosen
Outcome RunInBoundary(HandlerRef handler, const std::string& alternative) noexcept;

// The application title: the caption of the error box and the name of the
// program's entry in the task bar. "Brenvix" from start-up on; empty before.
const std::string& ApplicationTitle();
void SetApplicationTitleText(std::string title);

} // namespace brenvix
