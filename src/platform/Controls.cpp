#include "platform/Controls.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOptionFocusRect>

ImageBox::ImageBox(QWidget *parent, QRect geometry, Mode mode)
    : QWidget(parent)
    , m_mode(mode)
{
    setGeometry(geometry);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ImageBox::setPicture(const QPixmap &pm)
{
    m_picture = pm;
    m_stretched = QPixmap();
    updateAtFrameRate(this);
}

void ImageBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_picture.isNull()) {
        if (m_mode == Mode::Stretch && m_picture.size() != size()) {
            // Scaled once, copied after: a small light over a large picture repaints a corner
            // of it many times a second.
            const qreal dpr = devicePixelRatioF();
            if (m_stretched.isNull() || m_stretched.size() != QSizeF(size() * dpr).toSize()) {
                m_stretched = QPixmap(QSizeF(size() * dpr).toSize());
                m_stretched.setDevicePixelRatio(dpr);
                m_stretched.fill(Qt::transparent);
                QPainter s(&m_stretched);
                s.setRenderHint(QPainter::SmoothPixmapTransform);
                s.drawPixmap(rect(), m_picture);
            }
            p.drawPixmap(0, 0, m_stretched);
        } else if (m_mode == Mode::Stretch) {
            p.drawPixmap(rect(), m_picture);
        } else {
            p.drawPixmap(0, 0, m_picture);
        }
    }
    if (m_border) {
        p.setPen(QColor(0, 0, 0));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

const QColor Lamp::kOff = QColor(0, 0, 0);
const QColor Lamp::kOn = QColor(255, 255, 0);

Lamp::Lamp(QWidget *parent, int x, int y, int size)
    : QWidget(parent)
{
    setGeometry(x, y, size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Lamp::setFill(const QColor &c)
{
    if (c == m_fill)
        return;
    m_fill = c;
    updateAtFrameRate(this);
}

void Lamp::setBackdrop(const QColor &c)
{
    m_backdrop = c;
    setAttribute(Qt::WA_OpaquePaintEvent, c.alpha() == 255);
    m_looks[0] = m_looks[1] = Look{};
    update();
}

void Lamp::paintEvent(QPaintEvent *)
{
    // A lamp's look depends only on its colours and size: each look is drawn once for the
    // whole run (and kept by the lamp for its next turn), since the light chaser repaints
    // two lamps every 10 ms.
    const QRgb fill = m_fill.rgba();
    if (m_looks[0].pixmap.isNull() || m_looks[0].fill != fill) {
        std::swap(m_looks[0], m_looks[1]);
        if (m_looks[0].pixmap.isNull() || m_looks[0].fill != fill) {
            const qreal dpr = devicePixelRatioF();
            const QString key = QStringLiteral("Tribulon/Lamp/%1/%2/%3x%4@%5")
                                    .arg(fill, 8, 16)
                                    .arg(m_backdrop.rgba(), 8, 16)
                                    .arg(width())
                                    .arg(height())
                                    .arg(dpr);
            QPixmap look;
            if (!QPixmapCache::find(key, &look)) {
                look = QPixmap(QSizeF(size() * dpr).toSize());
                look.setDevicePixelRatio(dpr);
                look.fill(m_backdrop);
                QPainter p(&look);
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(QPen(Qt::black, 1));
                p.setBrush(m_fill);
                p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
                p.end();
                QPixmapCache::insert(key, look);
            }
            m_looks[0] = Look{fill, look};
        }
    }
    QPainter p(this);
    p.drawPixmap(0, 0, m_looks[0].pixmap);
}

int stepLampRing(Lamp *const *lamps, int count)
{
    int lit = 0;
    while (lit < count && !lamps[lit]->isLit())
        ++lit;
    if (lit == count)
        lit = count - 1;  // none lit: the ring starts again at the first lamp
    const int next = (lit == count - 1) ? 0 : lit + 1;
    lamps[next]->setFill(Lamp::kOn);
    if (lit != next)
        lamps[lit]->setFill(Lamp::kOff);
    return next;
}

void setBackground(QWidget *w, const QColor &c)
{
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
}

GraphicButton::GraphicButton(QWidget *parent, QRect geometry, const QString &caption)
    : QAbstractButton(parent)
{
    setGeometry(geometry);
    setText(caption);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

void GraphicButton::setBackground(const QColor &c)
{
    m_background = c;
    update();
}

void GraphicButton::setPicture(const QPixmap &pm)
{
    m_picture = pm;
    update();
}

void GraphicButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    const bool down = isDown();
    p.fillRect(r, m_background);
    if (!m_picture.isNull()) {
        p.save();
        p.setClipRect(r.adjusted(2, 2, -2, -2));
        QPoint at((width() - m_picture.width()) / 2, (height() - m_picture.height()) / 2);
        if (down)
            at += QPoint(1, 1);
        p.drawPixmap(at, m_picture);
        p.restore();
    }
    if (!text().isEmpty()) {
        p.setFont(font());
        // A disabled window leaves its buttons looking as they were; only a button that is
        // itself disabled greys its caption.
        const bool greyed = testAttribute(Qt::WA_ForceDisabled);
        p.setPen(greyed ? QColor(128, 128, 128) : palette().color(QPalette::Active, QPalette::ButtonText));
        QRect tr = r.adjusted(4, 3, -4, -3);
        if (down)
            tr.translate(1, 1);
        if (m_captionBelow) {
            const int h = p.fontMetrics().height() + 6;
            tr = QRect(tr.left() + 4, tr.bottom() - h - 4, tr.width() - 8, h);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 215));
            p.drawRoundedRect(tr, 6, 6);
            p.setPen(palette().color(QPalette::Active, QPalette::ButtonText));
        }
        p.drawText(tr, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, text());
    }
    // Raised bevel, sunk while pressed.
    const QColor light(255, 255, 255), mid(160, 160, 160), dark(64, 64, 64);
    p.setPen(down ? dark : light);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(down ? light : dark);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.setPen(mid);
    if (!down) {
        p.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
        p.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
    }
    if (hasFocus()) {
        QPen pen(Qt::black, 1, Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(3, 3, -4, -4));
    }
}

void GraphicButton::mouseMoveEvent(QMouseEvent *e)
{
    emit mouseMoved();
    QAbstractButton::mouseMoveEvent(e);
}

void GraphicButton::focusInEvent(QFocusEvent *e)
{
    QAbstractButton::focusInEvent(e);
    emit gotFocus();
}

void GraphicButton::focusOutEvent(QFocusEvent *e)
{
    QAbstractButton::focusOutEvent(e);
    emit lostFocus();
}

QLabel *makeLabel(QWidget *parent, QRect geometry, const QString &text, const QFont &font,
                  const QColor &fg, const QColor &bg, bool wrap)
{
    auto *l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(geometry);
    l->setFont(font);
    l->setWordWrap(wrap);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setText(text);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, fg);
    l->setPalette(pal);
    if (bg.alpha() > 0) {
        l->setAutoFillBackground(true);
        pal.setColor(QPalette::Window, bg);
        l->setPalette(pal);
    }
    return l;
}
