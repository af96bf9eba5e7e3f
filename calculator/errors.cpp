/*
 * Turns fault codes into raised errors. Without C++ exceptions, one pending slot holds the raised
 * error until it is taken.
 */
#include "calculator/errors.h"

namespace brenvix {

#if !defined(__cpp_exceptions)
namespace {

std::unique_ptr<Exception>& PendingError()
{
    static std::unique_ptr<Exception> pending;
    return pending;
}

} // namespace

void KeepRaisedError(std::unique_ptr<Exception> error)
{
    // The first error of an event ends it; nothing raises after it.
    if (!PendingError())
        PendingError() = std::move(error);
}

bool ErrorRaised() { return PendingError() != nullptr; }

// Moving out leaves the slot null, so ErrorRaised() turns false and the next error can be kept.
std::unique_ptr<Exception> TakeRaisedError() { return std::move(PendingError()); }
#endif

void RaiseConversionFault(ConversionFault fault, std::string_view text)
{
    switch (fault) {
    case ConversionFault::NotANumber: {
        std::string message;
        // The fixed wording with its quotes takes 38 characters, so 40 spares a second allocation.
        message.reserve(text.size() + 40);
        message.append("'").append(text).append("' is not a valid floating point value");
        Raise(EConvertError(std::move(message)));
        // Needed where Raise returns instead of throwing; control would otherwise run into the
        // next case.
        return;
    }
    case ConversionFault::Overflow:
        Raise(EOverflow());
        return;
    case ConversionFault::InvalidOp:
        Raise(EInvalidOp());
        return;
    case ConversionFault::ZeroDivide:
        Raise(EZeroDivide());
        return;
    case ConversionFault::None:
        break;
    }
}

} // namespace brenvix
