#pragma once

// The window's child controls by id, in their creation order, which is also
// their z-order and the order that Tab follows. Kept clear of IDOK (1) and
// IDCANCEL (2), which the dialog manager sends for Return and Escape.

enum ControlId : int {
    idRgMeasure = 100,
    idMeasureUS,
    idMeasureMetric,
    idLeRatioLabel,
    idStRatio,
    idLeRatio,
    idGbFuel,
    idLeFuelLitLabel,
    idLeFuelLit,
    idLeFuelGalLabel,
    idLeFuelGal,
    idGbOil,
    idLeOilOzLabel,
    idLeOilOz,
    idLeOilMLLabel,
    idLeOilML,
    idStxCopyright,
    idStxLink,
    idStxProduct,
};

// The window classes, which the tests find the windows by.
inline constexpr wchar_t kFormClassName[] = L"TForm1";
inline constexpr wchar_t kApplicationClassName[] = L"TApplication";
