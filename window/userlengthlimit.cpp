/*
 * Judges an edit by comparing the standing text with the edited one. validate passes both to Fit,
 * then accepts, shortens or rejects the input by its result; the standing text must be current
 * beforehand.
 */
#include "window/userlengthlimit.h"

#include <algorithm>

namespace brenvix {

UserLengthLimit::UserLengthLimit(int maxLength, QObject* parent) : QValidator(parent), m_maxLength(maxLength) {}

std::optional<QString> UserLengthLimit::Fit(const QString& standing, const QString& edited, int maxLength, int& cursor)
{
    const qsizetype before = standing.size();
    const qsizetype after = edited.size();
    if (after <= maxLength)
        return edited;

    // The change as one replaced range: the common prefix and suffix are kept.
    const qsizetype shorter = std::min(before, after);
    qsizetype prefix = 0;
    while (prefix < shorter && standing[prefix] == edited[prefix])
        ++prefix;
    qsizetype suffix = 0;
    // The bound keeps suffix from overlapping prefix in repeated characters: "11" to "111" gives
    // prefix 2, suffix 0 and one inserted.
    while (suffix < shorter - prefix && standing[before - 1 - suffix] == edited[after - 1 - suffix])
        ++suffix;
    const qsizetype removed = before - prefix - suffix;
    const qsizetype inserted = after - prefix - suffix;
    if (inserted == 0)
        return edited; // a deletion shortens a long program text and is always allowed

    // With limit 3, "12" edited to "1345" keeps one character, so room is 2 and the result "134".
    const qsizetype room = maxLength - (before - removed);
    if (room <= 0)
        return std::nullopt;
    cursor = static_cast<int>(prefix + room);
    return edited.left(prefix) + edited.mid(prefix, room) + edited.right(suffix);
}

QValidator::State UserLengthLimit::validate(QString& input, int& pos) const
{
    // This return leaves m_lastRejected as it was, so an earlier rejection stays readable.
    if (m_bypass || input == m_standing)
        return Acceptable;
    m_lastRejected.clear();
    int cursor = pos;
    const std::optional<QString> fitted = Fit(m_standing, input, m_maxLength, cursor);
    if (!fitted) {
        m_lastRejected = input;
        return Invalid;
    }
    if (*fitted != input) {
        input = *fitted;
        pos = cursor;
    }
    return Acceptable;
}

} // namespace brenvix
