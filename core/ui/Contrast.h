#pragma once

#include <QColor>
#include <QtMath>

namespace velmora::Contrast {

// WCAG 2.x relative luminance of an opaque colour.
inline double luminance(const QColor& c)
{
    const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : qPow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// WCAG 2.x contrast ratio of two opaque colours, 1 to 21.
inline double ratio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// A layer seen through at `alpha` as it shows over an opaque colour.
inline QColor over(const QColor& layer, double alpha, const QColor& below)
{
    return QColor::fromRgbF(alpha * layer.redF() + (1 - alpha) * below.redF(),
        alpha * layer.greenF() + (1 - alpha) * below.greenF(), alpha * layer.blueF() + (1 - alpha) * below.blueF());
}

} // namespace velmora::Contrast
