#include "cli/batchrunner.h"

#include "calculator/errors.h"
#include "calculator/ratiotext.h"
#include "cli/batchescapes.h"
#include "settings/writeall.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace brenvix::cli {
namespace {

constexpr std::size_t kReadBlock = 1 << 16;
constexpr std::size_t kWriteBlock = 1 << 16;

void AppendError(std::string& out, std::string_view errorClass, std::string_view message)
{
    out += "error\t";
    out += errorClass;
    out += '\t';
    AppendEscapedBatchText(out, message);
    out += '\n';
}

std::string Failure(const char* what) { return std::string(what) + ": " + std::strerror(errno); }
std::string Failure(const char* what, std::error_code error)
{
    return std::string(what) + ": " + error.message();
}

} // namespace

void BatchRunner::ProcessLine(std::string_view line, std::string& out)
{
    const std::size_t firstTab = line.find('\t');
    const std::size_t secondTab = firstTab == std::string_view::npos ? firstTab : line.find('\t', firstTab + 1);
    if (secondTab == std::string_view::npos) {
        AppendError(out, "usage", "expected RATIO<TAB>FIELD<TAB>TEXT");
        return;
    }
    const std::string_view ratioText = line.substr(0, firstTab);
    const std::string_view fieldName = line.substr(firstTab + 1, secondTab - firstTab - 1);

    const std::optional<std::int32_t> ratio = ParseRatio(ratioText);
    if (!ratio) {
        AppendError(out, "usage", std::string("invalid ratio '").append(ratioText).append("'"));
        return;
    }
    const std::optional<AmountField> field = ParseAmountField(fieldName);
    if (!field) {
        AppendError(out, "usage",
                    std::string("unknown field '")
                        .append(fieldName)
                        .append("' (expected fuel-gal, oil-oz, fuel-l or oil-ml)"));
        return;
    }
    if (const auto reason = UnescapeBatchText(line.substr(secondTab + 1), m_text)) {
        AppendError(out, "usage", *reason);
        return;
    }

    try {
        const std::string partner = m_converter.Convert(*ratio, *field, m_text);
        if (partner.empty()) {
            out += "empty\n";
        } else {
            out += "ok\t";
            AppendEscapedBatchText(out, partner);
            out += '\n';
        }
    } catch (const EConvertError& e) {
        AppendError(out, "EConvertError", e.Message());
    } catch (const EOverflow& e) {
        AppendError(out, "EOverflow", e.Message());
    } catch (const EInvalidOp& e) {
        AppendError(out, "EInvalidOp", e.Message());
    } catch (const EZeroDivide& e) {
        AppendError(out, "EZeroDivide", e.Message());
    }
}

std::optional<std::string> BatchRunner::Run(int inFd, int outFd, bool flushEachLine)
{
    std::vector<char> block(kReadBlock);
    std::string out;
    out.reserve(kWriteBlock + 4096);
    std::string pending;      // the start of a line that continues in the next block
    bool skipping = false;    // inside a line that was too long, up to its line feed

    std::error_code writeError;
    // Hands what is ready to the output; false, with the reason in
    // writeError, when it cannot be written.
    auto flush = [&]() -> bool {
        writeError = WriteAll(outFd, out);
        out.clear();
        return !writeError;
    };
    auto answer = [&](std::string_view line) -> bool {
        // A file saved on Windows ends its lines with CR LF: one carriage
        // return at the end belongs to the line ending, not to the text.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        ProcessLine(line, out);
        if (flushEachLine || out.size() >= kWriteBlock)
            return flush();
        return true;
    };

    for (;;) {
        const ssize_t got = ::read(inFd, block.data(), block.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return Failure("cannot read the input");
        }
        if (got == 0)
            break;
        const char* next = block.data();
        const char* const end = block.data() + got;
        while (next < end) {
            const auto* lineFeed = static_cast<const char*>(std::memchr(next, '\n', end - next));
            const char* lineEnd = lineFeed != nullptr ? lineFeed : end;
            if (!skipping) {
                if (pending.size() + (lineEnd - next) > kMaxLineLength) {
                    pending.clear();
                    skipping = true;
                    AppendError(out, "usage",
                                "line longer than " + std::to_string(kMaxLineLength) + " bytes");
                } else if (lineFeed == nullptr) {
                    pending.append(next, lineEnd);
                } else if (pending.empty()) {
                    if (!answer(std::string_view(next, static_cast<std::size_t>(lineEnd - next))))
                        return Failure("cannot write the output", writeError);
                } else {
                    pending.append(next, lineEnd);
                    if (!answer(pending))
                        return Failure("cannot write the output", writeError);
                    pending.clear();
                }
            }
            if (lineFeed == nullptr)
                break;
            skipping = false;
            next = lineFeed + 1;
        }
        // Nothing more to answer until the next read, which may wait: hand
        // over what is ready first.
        if (!out.empty() && !flush())
            return Failure("cannot write the output", writeError);
    }
    if (!pending.empty() && !answer(pending))
        return Failure("cannot write the output", writeError);
    if (!out.empty() && !flush())
        return Failure("cannot write the output", writeError);
    return std::nullopt;
}

} // namespace brenvix::cli
