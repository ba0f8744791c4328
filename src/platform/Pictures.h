#pragma once
// Pictures that can be drawn again at another size. Whoever makes a picture from a source
// (an SVG) records how to draw it at any size; a control that shows it larger or smaller
// asks for it at that size instead of stretching its pixels.
#include <QPixmap>
#include <QSize>
#include <functional>

namespace pictures {

using Redraw = std::function<QPixmap(QSize)>;

// `redraw` draws `picture` again at a given size (an empty picture when it no longer can).
void recordSource(const QPixmap &picture, Redraw redraw);

// `picture` at `size` pixels: drawn again from its source when one was recorded, otherwise
// scaled smoothly.
QPixmap atSize(const QPixmap &picture, QSize size);

// Forgets how to draw `picture` again (it is let go).
void forgetSource(const QPixmap &picture);

// Forgets every source recorded (with the pictures, when the application goes).
void forgetSources();

} // namespace pictures
