#pragma once

// What the application's start-up does to a freshly built window, for tests
// that need the whole window running: guards lowered, caption and title set,
// the ratio into the calculator and the ratio field, the unit system into
// rgMeasure, then the unit switch.

#include "calculator/ratiotext.h"
#include "window/errorreport.h"
#include "window/tform1.h"
#include "window/tradiogroup.h"
#include "window/tlabelededit.h"
#include "window/tstatictext.h"

#include <cstdint>

inline void StandInCreate(TForm1& form, std::int32_t ratio, std::int32_t measure)
{
    brenvix::MixCalculator& calc = form.Calculator();
    calc.UpdatingFuelGal = calc.UpdatingFuelLit = calc.UpdatingOilOz = calc.UpdatingOilML = false;
    form.SetCaption(form.stxProduct->Caption());
    brenvix::SetApplicationTitle(form.stxProduct->Caption());
    calc.DefaultRatio = ratio;
    calc.CurrentRatio = ratio;
    form.leRatio->SetText(brenvix::FormatRatio(ratio));
    form.rgMeasure->SetItemIndex(measure);
    calc.ApplyMeasure();
}
