#include "form/boundary.h"

#include "calculator/errors.h"

#include <utility>

namespace brenvix {
namespace {

ErrorReporter& ReporterStorage()
{
    static ErrorReporter reporter;
    return reporter;
}

std::string& TitleStorage()
{
    static std::string title;
    return title;
}

Outcome Report(const std::exception& error, const std::string& alternative) noexcept
{
    return ReportError(error, alternative) && !alternative.empty() ? Outcome::AlternativeChosen : Outcome::Reported;
}

} // namespace

void SetErrorReporter(ErrorReporter reporter) { ReporterStorage() = std::move(reporter); }

bool ReportError(const std::exception& error, const std::string& alternative) noexcept
{
    const ErrorReporter& reporter = ReporterStorage();
    if (!reporter)
        return false;
#if defined(__cpp_exceptions)
    try {
        return reporter(error, alternative);
    } catch (...) {
        return false; // nothing is left to tell the user with; the program goes on
    }
#else
    return reporter(error, alternative);
#endif
}

bool RunInBoundary(HandlerRef handler) noexcept { return RunInBoundary(handler, std::string()) == Outcome::Returned; }

Outcome RunInBoundary(HandlerRef handler, const std::string& alternative) noexcept
{
    if (!handler)
        return Outcome::Returned;
#if defined(__cpp_exceptions)
    try {
        handler();
        return Outcome::Returned;
    } catch (const std::exception& error) {
        return Report(error, alternative);
    } catch (...) {
        try {
            ReportError(Exception("Unknown error"));
        } catch (...) {
            // Not even the message could be made; the program goes on.
        }
    }
    return Outcome::Reported;
#else
    // Without exceptions an error ends its event by returning, and waits as
    // the raised error.
    handler();
    const std::unique_ptr<Exception> error = TakeRaisedError();
    return error ? Report(*error, alternative) : Outcome::Returned;
#endif
}

const std::string& ApplicationTitle() { return TitleStorage(); }

void SetApplicationTitleText(std::string title) { TitleStorage() = std::move(title); }

} // namespace brenvix
