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

} // namespace

void SetErrorReporter(ErrorReporter reporter) { ReporterStorage() = std::move(reporter); }

bool ReportError(const std::exception& error, const std::string& alternative) noexcept
{
    try {
        const ErrorReporter& reporter = ReporterStorage();
        return reporter ? reporter(error, alternative) : false;
    } catch (...) {
        return false; // nothing is left to tell the user with; the program goes on
    }
}

bool RunInBoundary(const std::function<void()>& handler) noexcept
{
    return RunInBoundary(handler, nullptr) == Outcome::Returned;
}

Outcome RunInBoundary(const std::function<void()>& handler,
                      const std::function<std::string(const std::exception&)>& alternativeFor) noexcept
{
    if (!handler)
        return Outcome::Returned;
    try {
        handler();
        return Outcome::Returned;
    } catch (const std::exception& error) {
        std::string alternative;
        try {
            if (alternativeFor)
                alternative = alternativeFor(error);
        } catch (...) {
            alternative.clear(); // no second button then; the error is still reported
        }
        return ReportError(error, alternative) && !alternative.empty() ? Outcome::AlternativeChosen : Outcome::Reported;
    } catch (...) {
        try {
            ReportError(Exception("Unknown error"));
        } catch (...) {
            // Not even the message could be made; the program goes on.
        }
    }
    return Outcome::Reported;
}

const std::string& ApplicationTitle() { return TitleStorage(); }

void SetApplicationTitleText(std::string title) { TitleStorage() = std::move(title); }

} // namespace brenvix
