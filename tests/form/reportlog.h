#pragma once

// The program's error report (form/boundary.h) as the tests see it: every
// error that reaches the boundary recorded instead of shown, for as long as
// the log lives; no report at all once it has gone.

#include "form/boundary.h"

#include <exception>
#include <string>
#include <vector>

namespace brenvix {

class ReportLog {
public:
    ReportLog()
    {
        SetErrorReporter([this](const std::exception& error, const std::string& alternative) {
            messages.push_back(alternative.empty() ? error.what()
                                                   : std::string(error.what()) + " [" + alternative + "]");
            return chooseAlternative;
        });
    }
    ~ReportLog() { SetErrorReporter(nullptr); }
    ReportLog(const ReportLog&) = delete;
    ReportLog& operator=(const ReportLog&) = delete;

    // Each report's message, with " [alternative]" when the box offered a
    // second button carrying that text.
    std::vector<std::string> messages;
    // The user's answer to every box that offers a second button: true
    // chooses it.
    bool chooseAlternative = false;
};

} // namespace brenvix
