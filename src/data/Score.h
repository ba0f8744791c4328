#pragma once
// Totals are held in dollars as 32-bit floats holding whole multiples of 100. Written as
// the platform writes a number: shortest form, no thousands separator, no decimals for a
// whole number, a leading minus sign when negative.
#include <QString>
#include <cmath>

inline QString plainNumber(double v)
{
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15)
        return QString::number(qlonglong(v));
    return QString::number(v, 'g', 7);
}
