#include "cli/batchrunner.h"

#include "calculator/conversion.h"
#include "calculator/errors.h"
#include "calculator/ratiotext.h"
#include "cli/batchescapes.h"
#include "cli/clierrors.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace brenvix::cli {
namespace {

constexpr std::size_t kReadBlock = 1 << 16;
constexpr std::size_t kWriteBlock = 1 << 16;

// The window's four amount fields: what is typed into one is converted into
// its partner.
struct AmountField {
    std::string_view name;
    Direction direction;
    int oilPerFuel;
};
constexpr std::array<AmountField, 4> kAmountFields = {{
    {"fuel-gal", Direction::FuelToOil, kOuncesPerGallon},
    {"oil-oz", Direction::OilToFuel, kOuncesPerGallon},
    {"fuel-l", Direction::FuelToOil, kMillilitresPerLiter},
    {"oil-ml", Direction::OilToFuel, kMillilitresPerLiter},
}};

void AppendError(std::string& out, std::string_view errorClass, std::string_view message)
{
    out += "error\t";
    out += errorClass;
    out += '\t';
    AppendEscapedBatchText(out, message);
    out += '\n';
}

[[noreturn]] void Fail(const char* what, int error)
{
    throw IoError(std::string(what) + ": " + std::generic_category().message(error));
}

} // namespace

void BatchRunner::ProcessLine(std::string_view line, std::string& out)
{
    try {
        const std::size_t firstTab = line.find('\t');
        const std::size_t secondTab = firstTab == std::string_view::npos ? firstTab : line.find('\t', firstTab + 1);
        if (secondTab == std::string_view::npos)
            throw UsageError("expected RATIO<TAB>FIELD<TAB>TEXT");
        const std::string_view ratioText = line.substr(0, firstTab);
        const std::string_view fieldName = line.substr(firstTab + 1, secondTab - firstTab - 1);

        const std::optional<std::int32_t> ratio = ParseRatio(ratioText);
        if (!ratio)
            throw UsageError(std::string("invalid ratio '").append(ratioText).append("'"));
        const auto field = std::ranges::find(kAmountFields, fieldName, &AmountField::name);
        if (field == kAmountFields.end())
            throw UsageError(std::string("unknown field '")
                                 .append(fieldName)
                                 .append("' (expected fuel-gal, oil-oz, fuel-l or oil-ml)"));
        UnescapeBatchText(line.substr(secondTab + 1), m_text);

        const std::string partner = ConvertAmountText(m_text, field->direction, *ratio, field->oilPerFuel, m_separator);
        if (partner.empty()) {
            out += "empty\n";
        } else {
            out += "ok\t";
            AppendEscapedBatchText(out, partner);
            out += '\n';
        }
    } catch (const UsageError& e) {
        AppendError(out, "usage", e.what());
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

void BatchRunner::Run(int inFd, std::FILE* outFile, bool flushEachLine)
{
    std::vector<char> block(kReadBlock);
    std::string out;
    out.reserve(kWriteBlock + 4096);
    std::string pending;   // the start of a line that continues in the next block
    bool skipping = false; // inside a line that was too long, up to its line feed

    // Hands what is ready to the output, through to its destination: a full
    // disk or a closed pipe must stop the batch, not pass for answers given.
    auto flush = [&] {
        errno = 0;
        if (std::fwrite(out.data(), 1, out.size(), outFile) != out.size() || std::fflush(outFile) != 0)
            Fail("cannot write the output", errno != 0 ? errno : EIO);
        out.clear();
    };
    auto answer = [&](std::string_view line) {
        // A file saved on Windows ends its lines with CR LF: one carriage
        // return at the end belongs to the line ending, not to the text.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        ProcessLine(line, out);
        if (flushEachLine || out.size() >= kWriteBlock)
            flush();
    };

    for (;;) {
        const ssize_t got = ::read(inFd, block.data(), block.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            Fail("cannot read the input", errno);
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
                    AppendError(out, "usage", "line longer than " + std::to_string(kMaxLineLength) + " bytes");
                } else if (lineFeed == nullptr) {
                    pending.append(next, lineEnd);
                } else if (pending.empty()) {
                    answer(std::string_view(next, static_cast<std::size_t>(lineEnd - next)));
                } else {
                    pending.append(next, lineEnd);
                    answer(pending);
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
        if (!out.empty())
            flush();
    }
    if (!pending.empty())
        answer(pending);
    if (!out.empty())
        flush();
}

} // namespace brenvix::cli
