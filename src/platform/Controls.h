#pragma once
// The small controls the windows are made of, beyond plain Qt labels and text boxes.
#include "platform/Animation.h"
#include "platform/Escala.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <vector>

// A picture control: shows a picture stretched to its size or at the picture's own size
// from its top-left corner. The picture it holds can be compared with a list entry.
class ImageBox : public QWidget, public escala::Escalable {
    Q_OBJECT
public:
    enum class Mode { Stretch, Natural };
    ImageBox(QWidget *parent, QRect geometry, Mode mode = Mode::Stretch);
    void setPicture(const QPixmap &pm);
    const QPixmap &picture() const { return m_picture; }
    void setBorder(bool on) { m_border = on; update(); }
    // A picture at its own size is drawn this many times larger.
    void setEscala(double s) override;

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    void markOpaque();

    QPixmap m_picture;
    QPixmap m_stretched;  // m_picture drawn at the size it is shown at, made on the first paint
    Mode m_mode;
    double m_escala = 1.0;
    bool m_border = false;
};

// A QR code: dark squares on white with the quiet margin of four squares around them,
// each square a whole number of pixels wide (sharp at any size), centred in the control.
class QrBox : public QWidget {
    Q_OBJECT
public:
    QrBox(QWidget *parent, QRect geometry);
    // Rows of squares, true for dark; none draws nothing.
    void setModulos(std::vector<std::vector<bool>> modulos);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    std::vector<std::vector<bool>> m_modulos;
};

// A filled circle with a thin black outline: one lamp of a light chaser. A lamp is a shape
// its window paints, not a window of its own: all the lamps of one parent widget are
// painted by one layer among that parent's other children (LampLayer), so that a ring
// of a hundred lamps is shown, laid out and painted as one widget, and a tick of the
// chaser repaints the lamps it changed in one paint.
class Lamp : public QObject {
    Q_OBJECT
public:
    static const QColor kOff;  // black
    static const QColor kOn;   // yellow
    // At (x, y) in the parent's coordinates.
    Lamp(QWidget *parent, int x, int y, int size = 17);
    ~Lamp() override;
    void setFill(const QColor &c);
    const QColor &fill() const { return m_fill; }
    bool isLit() const { return m_fill != kOff; }
    // For a lamp on a plain background: the lamp paints its corners in that colour.
    void setBackdrop(const QColor &c);
    QRect geometry() const { return m_rect; }  // in the parent's coordinates
    QPoint pos() const { return m_rect.topLeft(); }
    QSize size() const { return m_rect.size(); }

private:
    friend class LampLayer;
    void paint(QPainter &p) const;
    void changed();

    class LampLayer *m_layer;
    QRect m_rect;
    QColor m_fill = kOff;
    QColor m_backdrop = Qt::transparent;
};

// The widget that paints the lamps of one parent: made with the parent's first lamp (so
// above the children made before it and beneath those made after it), as large as the
// lamps together, and transparent to the mouse.
class LampLayer : public QWidget, public escala::Escalable {
    Q_OBJECT
public:
    static LampLayer *of(QWidget *parent);
    ~LampLayer() override;
    void setEscala(double s) override;
    // A lamp's logical rectangle, where it is drawn in this layer.
    QRect onLayer(const QRect &lamp) const;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    friend class Lamp;
    explicit LampLayer(QWidget *parent);
    void add(Lamp *lamp);
    void remove(Lamp *lamp);

    std::vector<Lamp *> m_lamps;
    double m_escala = 1.0;
};

// A ring of lamps with one lit: lights the lamp after the lit one (the first after the last)
// and darkens the lit one. Returns the number of the lamp now lit.
int stepLampRing(Lamp *const *lamps, int count);

// Fills a widget's background with a plain colour.
void setBackground(QWidget *w, const QColor &c);

// A timer of the given interval in milliseconds, as precise as the system allows, calling
// `tick` on the receiver.
template <class Receiver>
void setUpTimer(QTimer &timer, int ms, Receiver *receiver, void (Receiver::*tick)())
{
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(ms);
    QObject::connect(&timer, &QTimer::timeout, receiver, tick);
}

// A graphical-style button: background colour, a picture centred (and clipped) behind the
// caption, a raised bevel that sinks when pressed, a focus rectangle.
class GraphicButton : public QAbstractButton, public escala::Escalable {
    Q_OBJECT
public:
    GraphicButton(QWidget *parent, QRect geometry, const QString &caption = QString());
    void setBackground(const QColor &c);
    QColor background() const { return m_background; }
    void setPicture(const QPixmap &pm);
    const QPixmap &picture() const { return m_picture; }
    // Writes the caption at the bottom, on a light plate, instead of across the picture.
    void setCaptionBelow(bool on) { m_captionBelow = on; update(); }
    // The picture is drawn this many times its own size.
    void setEscala(double s) override;

signals:
    void mouseMoved();
    void gotFocus();
    void lostFocus();

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    QSize sizeHint() const override { return size(); }

private:
    QColor m_background = QColor(240, 240, 240);
    QPixmap m_picture;
    QPixmap m_drawn;  // m_picture at the size it is drawn at
    double m_escala = 1.0;
    bool m_captionBelow = false;
};

// A label with a transparent background and the given colours, showing plain text only.
// The colour of a label's text.
void setTextColor(QLabel *label, const QColor &color);
QLabel *makeLabel(QWidget *parent, QRect geometry, const QString &text, const QFont &font,
                  const QColor &fg = Qt::black, const QColor &bg = Qt::transparent, bool wrap = true);
