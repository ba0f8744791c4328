/*
 * Draws the windows' own controls: picture boxes and buttons that keep a copy of their picture at
 * the size it is shown, lamps painted together by one transparent layer per parent widget, labels
 * and a QR code. The scalable controls take a scale factor through setEscala and drop their cached
 * copy when it changes. A lamp joins its parent's layer when made and leaves it when destroyed;
 * the layer grows to cover every lamp added and paints only the lamps that meet the region being
 * repainted. Lamp looks are drawn into a small shared store that is emptied when the application
 * object goes away.
 */
#include "platform/Controls.h"

#include "platform/Pictures.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <algorithm>

ImageBox::ImageBox(QWidget *parent, QRect geometry, Mode mode)
    : QWidget(parent)
    , m_mode(mode)
{
    setGeometry(geometry);
    // Clicks and moves pass through the box to whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ImageBox::setPicture(const QPixmap &pm)
{
    m_picture = pm;
    // The cached copy was drawn from the old picture, so it goes; the next paint draws a new one.
    m_stretched = QPixmap();
    markOpaque();
    updateAtFrameRate(this);
}

void ImageBox::resizeEvent(QResizeEvent *)
{
    // A new size can change whether the picture fills the box.
    markOpaque();
}

void ImageBox::setEscala(double s)
{
    // The same scale needs no repaint and keeps the cached copy.
    if (s == m_escala)
        return;
    m_escala = s;
    m_stretched = QPixmap();
    markOpaque();
    update();
}

// A picture without see-through pixels that fills the box hides what lies beneath it,
// which then needs no painting.
void ImageBox::markOpaque()
{
    const QSize shown = escala::escalar(m_picture.size(), m_escala);
    // In Natural mode the picture covers the box only when its scaled size reaches both its width
    // and height: a 100x80 picture at scale 1.5 shows 150x120, which fills a 140x120 box but not a
    // 160x120 one.
    const bool fills = m_mode == Mode::Stretch || (shown.width() >= width() && shown.height() >= height());
    // With the attribute set Qt does not clear behind the widget; a null or see-through picture
    // leaves it off, so what lies beneath still shows.
    setAttribute(Qt::WA_OpaquePaintEvent, !m_picture.isNull() && !m_picture.hasAlphaChannel() && fills);
}

void ImageBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_picture.isNull()) {
        const QSize shown = m_mode == Mode::Stretch ? size() : escala::escalar(m_picture.size(), m_escala);
        const qreal dpr = devicePixelRatioF();
        // At scale 1 on a screen of ratio 1 the picture is drawn as it is, with no copy.
        if (shown == m_picture.size() && dpr == 1.0) {
            p.drawPixmap(0, 0, m_picture);
        } else {
            // Drawn from the picture's source at the size it is shown at, once, and copied
            // after: a small light over a large picture repaints a corner of it many times a
            // second.
            const QSize pixels = QSizeF(QSizeF(shown) * dpr).toSize();
            if (m_stretched.isNull() || m_stretched.size() != pixels) {
                m_stretched = QPixmap();  // let go first: the size it had need not be kept
                m_stretched = pictures::atSize(m_picture, pixels);
                // With the ratio set, the 300x150 copy covers 200x100 logical pixels and is drawn
                // with no further scaling.
                m_stretched.setDevicePixelRatio(dpr);
            }
            p.drawPixmap(0, 0, m_stretched);
        }
    }
    if (m_border) {
        p.setPen(QColor(0, 0, 0));
        // One pixel narrower and shorter, so that the right and bottom lines fall inside the
        // widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

const QColor Lamp::kOff = QColor(0, 0, 0);
const QColor Lamp::kOn = QColor(255, 255, 0);

Lamp::Lamp(QWidget *parent, int x, int y, int size)
    : m_layer(LampLayer::of(parent))
    , m_rect(x, y, size, size)
{
    // The layer is the lamp's QObject parent, so the lamp is destroyed with the layer if not
    // before.
    setParent(m_layer);
    m_layer->add(this);
}

Lamp::~Lamp()
{
    m_layer->remove(this);
}

void Lamp::setFill(const QColor &c)
{
    // An unchanged colour queues no repaint.
    if (c == m_fill)
        return;
    m_fill = c;
    changed();
}

void Lamp::setBackdrop(const QColor &c)
{
    m_backdrop = c;
    m_layer->update(m_layer->onLayer(m_rect));
}

void Lamp::changed()
{
    // Only the lamp's own square on the layer is marked for repainting.
    updateAtFrameRate(m_layer, m_layer->onLayer(m_rect));
}

namespace {
struct LampLook {
    QRgb fill, backdrop;
    QSize size;
    qreal dpr;
    QPixmap pixmap;
};

// Pictures go with the application object, as every QPixmap must.
std::vector<LampLook> &lampLooks()
{
    static std::vector<LampLook> looks;
    // Runs once, on the first call, and registers a routine that empties the store while the
    // application object is destroyed, so no stored QPixmap outlives it.
    static const bool releasedWithTheApplication = [] {
        qAddPostRoutine([] { lampLooks().clear(); });
        return true;
    }();
    Q_UNUSED(releasedWithTheApplication);
    return looks;
}

// A lamp's look depends only on its colours, size and the screen's pixel ratio, and a
// window shows two or three of them: each is drawn once for the whole run.
QPixmap lampLook(QRgb fill, QRgb backdrop, QSize size, qreal dpr)
{
    std::vector<LampLook> &looks = lampLooks();
    // A look with the same colours, size and ratio is reused rather than drawn again.
    for (const LampLook &l : looks)
        if (l.fill == fill && l.backdrop == backdrop && l.size == size && l.dpr == dpr)
            return l.pixmap;
    // At most 16 looks are kept: the oldest one goes when another is needed.
    if (looks.size() >= 16)
        looks.erase(looks.begin());
    // Sized in device pixels: a 17x17 lamp at ratio 2 is drawn into 34x34.
    QPixmap look(QSizeF(size * dpr).toSize());
    look.setDevicePixelRatio(dpr);
    // The corners outside the circle keep the backdrop colour; the default transparent backdrop
    // leaves them see-through.
    look.fill(QColor::fromRgba(backdrop));
    QPainter p(&look);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor::fromRgba(fill));
    // Inset by half a pixel, so that the one-pixel outline, centred on the edge, stays inside the
    // pixmap: for 17x17 the ellipse runs from 0.5 to 16.5.
    p.drawEllipse(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5));
    p.end();
    looks.push_back(LampLook{fill, backdrop, size, dpr, look});
    return look;
}
} // namespace

void Lamp::paint(QPainter &p) const
{
    const QRect r = m_layer->onLayer(m_rect);
    // The size is the lamp's scaled rectangle, so each scale gets a look of its own.
    p.drawPixmap(r.topLeft(), lampLook(m_fill.rgba(), m_backdrop.rgba(), r.size(), p.device()->devicePixelRatioF()));
}

LampLayer *LampLayer::of(QWidget *parent)
{
    // Only direct children are searched, so the lamps of one parent share the layer found there.
    if (auto *layer = parent->findChild<LampLayer *>(QString(), Qt::FindDirectChildrenOnly))
        return layer;
    return new LampLayer(parent);
}

LampLayer::LampLayer(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("lamps"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

LampLayer::~LampLayer()
{
    // The lamps go first, while the list they leave is still here.
    while (!m_lamps.empty())
        delete m_lamps.back();
}

// The layer covers the lamps' logical rectangles together, scaled: laid out at scale 1
// and scaled with the other controls of its window.
void LampLayer::add(Lamp *lamp)
{
    m_lamps.push_back(lamp);
    // The union of all the lamps' logical rectangles: lamps at (0,0,17,17) and (100,50,17,17) give
    // (0,0,117,67).
    QRect all = lamp->geometry();
    for (const Lamp *l : m_lamps)
        all |= l->geometry();
    // Stores the union as the layer's logical geometry, so later scaling of the window keeps the
    // layer over its lamps.
    escala::ponerGeometria(this, all, m_escala);
    // A child made after its parent is shown stays hidden until shown.
    show();
    update(onLayer(lamp->geometry()));
}

void LampLayer::remove(Lamp *lamp)
{
    m_lamps.erase(std::remove(m_lamps.begin(), m_lamps.end(), lamp), m_lamps.end());
    // The lamp's area is repainted so it disappears; the layer keeps its size.
    update(onLayer(lamp->geometry()));
}

void LampLayer::setEscala(double s)
{
    if (s == m_escala)
        return;
    m_escala = s;
    update();
}

QRect LampLayer::onLayer(const QRect &lamp) const
{
    // Lamp rectangles are logical and in the parent's coordinates: scaled, then moved by the
    // layer's position; (100,50,17,17) at scale 2 with the layer at (20,10) becomes
    // (180,90,34,34).
    return escala::escalar(lamp, m_escala).translated(-pos());
}

void LampLayer::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    for (const Lamp *lamp : m_lamps)
        if (e->region().intersects(onLayer(lamp->geometry())))
            lamp->paint(p);
}

int stepLampRing(Lamp *const *lamps, int count)
{
    int lit = 0;
    // Finds the first lit lamp; with 4 lamps and lamp 2 lit, lamp 3 is lit and lamp 2 darkened,
    // and 3 is returned; from lamp 3 the ring goes back to 0.
    while (lit < count && !lamps[lit]->isLit())
        ++lit;
    if (lit == count)
        lit = count - 1;  // none lit: the ring starts again at the first lamp
    const int next = (lit == count - 1) ? 0 : lit + 1;
    lamps[next]->setFill(Lamp::kOn);
    // With a single lamp, lit and next are the same lamp, which stays lit.
    if (lit != next)
        lamps[lit]->setFill(Lamp::kOff);
    return next;
}

void setBackground(QWidget *w, const QColor &c)
{
    // Without auto-fill the palette's Window colour would not be painted behind the widget.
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
    // Tracking makes mouse moves arrive with no button held, so mouseMoved is sent on hover too.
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
    m_drawn = QPixmap();
    update();
}

void GraphicButton::setEscala(double s)
{
    if (s == m_escala)
        return;
    m_escala = s;
    m_drawn = QPixmap();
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
        // The picture is clipped inside the two-pixel bevel, so a large picture never covers it.
        p.setClipRect(r.adjusted(2, 2, -2, -2));
        const QSize shown = escala::escalar(m_picture.size(), m_escala);
        const qreal dpr = devicePixelRatioF();
        const QSize pixels = QSizeF(QSizeF(shown) * dpr).toSize();
        if (m_drawn.isNull() || m_drawn.size() != pixels) {
            m_drawn = QPixmap();  // let go first: the size it had need not be kept
            m_drawn = pictures::atSize(m_picture, pixels);
            m_drawn.setDevicePixelRatio(dpr);
        }
        // Centred; a picture larger than the button gets a negative offset and is cut on both
        // sides: 100 wide in an 80-wide button starts at -10.
        QPoint at((width() - shown.width()) / 2, (height() - shown.height()) / 2);
        if (down)
            at += QPoint(1, 1);
        p.drawPixmap(at, m_drawn);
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
            // The plate is one line of the font plus 6 tall, 4 in from each side of the text area
            // and 4 above its bottom.
            tr = QRect(tr.left() + 4, tr.bottom() - h - 4, tr.width() - 8, h);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 215));
            p.drawRoundedRect(tr, 6, 6);
            // The plate was drawn with no pen; the caption needs the text colour back.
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
    // The inner shadow is drawn only while the button is raised.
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
    // The signal goes out before the button does its own handling of the move.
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

void setTextColor(QLabel *label, const QColor &color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}

QLabel *makeLabel(QWidget *parent, QRect geometry, const QString &text, const QFont &font,
                  const QColor &fg, const QColor &bg, bool wrap)
{
    auto *l = new QLabel(parent);
    // Plain text is never read as rich text or markup.
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(geometry);
    l->setFont(font);
    l->setWordWrap(wrap);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setText(text);
    setTextColor(l, fg);
    // A transparent background, the default, leaves auto-fill off and the parent shows through.
    if (bg.alpha() > 0) {
        l->setAutoFillBackground(true);
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, bg);
        l->setPalette(pal);
    }
    return l;
}

QrBox::QrBox(QWidget *parent, QRect geometry)
    : QWidget(parent)
{
    setGeometry(geometry);
}

void QrBox::setModulos(std::vector<std::vector<bool>> modulos)
{
    m_modulos = std::move(modulos);
    update();
}

void QrBox::paintEvent(QPaintEvent *)
{
    if (m_modulos.empty())
        return;
    // Four quiet squares on each side: 21 rows in a 200x200 box give n = 29, squares of 6 pixels,
    // 174 in all, starting 13 in.
    const int n = int(m_modulos.size()) + 8;
    // At least one pixel a square, even in a box smaller than n pixels.
    const int lado = std::max(1, std::min(width(), height()) / n);
    const QPoint origen((width() - lado * n) / 2, (height() - lado * n) / 2);
    QPainter p(this);
    // Only the code and its margin are whitened; the rest of the box is left unpainted.
    p.fillRect(QRect(origen, QSize(lado * n, lado * n)), Qt::white);
    for (size_t y = 0; y < m_modulos.size(); ++y)
        for (size_t x = 0; x < m_modulos[y].size(); ++x)
            if (m_modulos[y][x])
                p.fillRect(origen.x() + lado * (int(x) + 4), origen.y() + lado * (int(y) + 4), lado, lado, Qt::black);
}
