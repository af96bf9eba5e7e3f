#pragma once

// What the program's start-up and close need of its main window, whatever
// toolkit draws it: the seam between the lifecycle (app/lifecycle.h, plain
// C++) and the window of each face of the program, which implements it.

#include "calculator/mixcalculator.h"

#include <cstdint>
#include <exception>
#include <string>

namespace brenvix {

// The close action that a close request carries through FormClose. It starts
// as caHide and FormClose leaves it so: hide on the main window ends the
// program, and no other value is ever acted on.
enum class TCloseAction { caNone, caHide, caFree, caMinimize };

class MainWindow {
public:
    virtual ~MainWindow() = default;

    // The calculator that the window's fields drive.
    virtual MixCalculator& Calculator() = 0;

    // The caption of the product label stxProduct: the product name.
    virtual std::string ProductCaption() const = 0;
    // The window's caption.
    virtual void SetCaption(const std::string& caption) = 0;
    // The application title: the name of the program's task-bar entry and
    // the caption of every error box.
    virtual void SetApplicationTitle(const std::string& title) = 0;

    // rgMeasure.ItemIndex: the unit system that the close saves.
    virtual std::int32_t MeasureIndex() const = 0;

    // The top-level error report: shows `error` in the program's modal error
    // box and returns when the user has dismissed it. With a non-empty
    // `alternative` the box has a second button carrying that text; the
    // result is true only when the user chose it (OK, Escape and the box's
    // close button give false). Never throws.
    virtual bool ReportError(const std::exception& error, const std::string& alternative) noexcept = 0;
};

} // namespace brenvix
