/*
 * Keeps one window per C++ type in WindowHost's map, each wrapped at load in a hidden
 * QMdiSubWindow whose close and activation events reach the Form's handlers. Sizes and positions
 * are logical and go through the host's scale; a scale change lays every loaded window out again
 * at its logical place. Unloading stops the window's timers, runs Form_Unload and puts off
 * deleting the sub-window.
 */
#include "platform/Form.h"

#include "platform/Animation.h"
#include "platform/Escala.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <cmath>

Form::Form(WindowHost &host)
    : QWidget(nullptr)
    , m_host(host)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void Form::Form_QueryUnload()
{
    m_host.unload(this);
}

void Form::moveTo(int x, int y)
{
    // Goes through escalar so a window's corner lands where a scaled rectangle's top-left would; a
    // hosted form moves its frame, not the client widget.
    const QPoint at = escala::escalar(QRect(x, y, 1, 1), m_host.escala()).topLeft();
    if (m_sub)
        m_sub->move(at);
    else
        move(at);
}

QPoint Form::position() const
{
    const QPoint at = m_sub ? m_sub->pos() : pos();
    const double s = m_host.escala();
    // Rounds back to logical pixels: at scale 1.5 a frame at x 301 gives 200.67, reported as 201.
    return QPoint(int(std::lround(at.x() / s)), int(std::lround(at.y() / s)));
}

int Form::outerHeight() const
{
    return int(std::lround((m_sub ? m_sub->height() : height()) / m_host.escala()));
}

void Form::setClientSize(int w, int h)
{
    // Client and outer sizes exclude each other: the invalid QSize() marks the one not asked for,
    // so aplicarTamano follows the latest request.
    m_client = QSize(w, h);
    m_outer = QSize();
    aplicarTamano();
}

void Form::setOuterSize(int w, int h)
{
    m_outer = QSize(w, h);
    m_client = QSize();
    aplicarTamano();
}

void Form::aplicarTamano()
{
    const double s = m_host.escala();
    // Controls made since the last time are laid out at the scale too.
    if (m_sub)
        escala::aplicar(this, s, m_host.fuenteBase());
    if (m_client.isValid()) {
        setFixedSize(escala::escalar(m_client, s));
        if (m_sub) {
            // Limits are cleared before adjustSize so a size fixed earlier does not clamp the
            // frame around the new client size; a frame that is not sizable is then pinned to it.
            m_sub->setMinimumSize(0, 0);
            m_sub->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            m_sub->adjustSize();
            if (frame() != Frame::Sizable && frame() != Frame::ToolSizable)
                m_sub->setFixedSize(m_sub->size());
        }
    } else if (m_outer.isValid()) {
        // The form's own limits are cleared as well, since an earlier setClientSize fixed them and
        // would keep the sub-window from taking the outer size.
        const QSize outer = escala::escalar(m_outer, s);
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (m_sub) {
            m_sub->setMinimumSize(0, 0);
            m_sub->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            m_sub->resize(outer);
            if (frame() != Frame::Sizable && frame() != Frame::ToolSizable)
                m_sub->setFixedSize(outer);
        } else {
            resize(outer);
        }
    }
}

void Form::aplicarEscala()
{
    const double s = m_host.escala();
    if (m_sub)
        m_sub->setFont(escala::escalar(m_host.fuenteBase(), s));
    escala::aplicar(this, s, m_host.fuenteBase());
    aplicarTamano();
}

void Form::setWindowEnabled(bool on)
{
    if (m_sub)
        m_sub->setEnabled(on);
    else
        setEnabled(on);
}

bool Form::isWindowEnabled() const
{
    return m_sub ? m_sub->isEnabled() : isEnabled();
}

WindowHost::WindowHost(QMdiArea *area)
    : QObject(area)
    , m_area(area)
    , m_fuenteBase(QApplication::font())
{
    connect(m_area, &QMdiArea::subWindowActivated, this, &WindowHost::onActivated);
}

WindowHost::~WindowHost() = default;

static Qt::WindowFlags flagsFor(Form::Frame frame)
{
    const Qt::WindowFlags base = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    switch (frame) {
    case Form::Frame::Sizable:
    case Form::Frame::FixedWithClose:
        return base | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    case Form::Frame::ToolSizable:
        // The MDI title bar draws the close box only together with the system menu.
        return base | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    case Form::Frame::FixedNoClose:
    case Form::Frame::ToolNoClose:
        return base;
    }
    return base;
}

void WindowHost::attach(std::type_index type, Form *form)
{
    // The form is in the map before Form_Load, so find<W>() already returns it inside Form_Load;
    // m_sub is set before aplicarEscala because isLoaded and the layout depend on it.
    m_forms[type] = form;
    QMdiSubWindow *sub = m_area->addSubWindow(form, flagsFor(form->frame()));
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setOption(QMdiSubWindow::RubberBandResize, false);
    sub->installEventFilter(this);
    sub->hide();
    form->m_sub = sub;
    form->aplicarEscala();
    form->Form_Load();
}

void WindowHost::setEscala(double s, const QFont &base)
{
    // Nothing is done when neither value changed, so the windows are not laid out again
    // needlessly.
    if (s == m_escala && base == m_fuenteBase)
        return;
    // Each window keeps its logical place, wherever the player has moved it.
    std::vector<std::pair<Form *, QPoint>> places;
    // Positions are read before m_escala changes, because position() divides by the current scale:
    // x 300 at scale 1.5 is logical 200, then placed at 400 at scale 2.
    for (const auto &entry : m_forms)
        if (Form *f = entry.second.data(); f && f->isLoaded())
            places.emplace_back(f, f->position());
    m_escala = s;
    m_fuenteBase = base;
    for (auto &[f, at] : places) {
        f->aplicarEscala();
        f->moveTo(at.x(), at.y());
    }
}

void WindowHost::present(Form *form)
{
    if (!form || !form->isLoaded())
        return;
    QMdiSubWindow *sub = form->m_sub;
    escala::aplicar(form, m_escala, m_fuenteBase);  // controls made since it was loaded
    sub->show();
    sub->raise();
    m_area->setActiveSubWindow(sub);
    // Without a visible screen the area may not report the activation itself.
    if (m_lastActive != sub)
        onActivated(sub);
}

void WindowHost::onActivated(QMdiSubWindow *sub)
{
    if (!sub || sub == m_lastActive)
        return;  // the whole program losing or regaining focus is no activation
    // Recorded before Form_Activate, so activating the same window from inside that handler is
    // ignored.
    m_lastActive = sub;
    if (auto *form = qobject_cast<Form *>(sub->widget()); form && form->isLoaded())
        form->Form_Activate();
}

void WindowHost::unload(Form *form)
{
    if (!form || !form->isLoaded())
        return;
    // Set first so isLoaded is false from here on: a second unload from inside Form_Unload returns
    // at once, and the close filter stops intercepting.
    form->m_unloading = true;
    for (QTimer *t : form->findChildren<QTimer *>())
        t->stop();
    for (AnimationTimer *t : form->findChildren<AnimationTimer *>())
        t->stop();
    form->Form_Unload();
    for (auto it = m_forms.begin(); it != m_forms.end(); ++it) {
        if (it->second == form) {
            m_forms.erase(it);
            break;
        }
    }
    QMdiSubWindow *sub = form->m_sub;
    if (m_lastActive == sub)
        m_lastActive = nullptr;
    sub->removeEventFilter(this);
    sub->hide();
    m_graveyard.push_back(sub);
    reap();
}

void WindowHost::reap()
{
    // A window may be unloaded from a handler that is still on the stack below a modal
    // box; release it only once no box is up and control is back in the main loop.
    QTimer::singleShot(0, this, [this] {
        // While a modal box is up, this tries again on a later turn of the event loop.
        if (QApplication::activeModalWidget()) {
            reap();
            return;
        }
        // The list is taken out before deleting, so a reap started during the deletions works on a
        // fresh one; QPointer skips sub-windows already gone.
        const auto dead = std::move(m_graveyard);
        m_graveyard.clear();
        for (const auto &sub : dead)
            if (sub)
                delete sub.data();
    });
}

bool WindowHost::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Close) {
        auto *sub = qobject_cast<QMdiSubWindow *>(watched);
        if (auto *form = sub ? qobject_cast<Form *>(sub->widget()) : nullptr; form && form->isLoaded()) {
            // The close is refused and left to Form_QueryUnload; a window already unloading passes
            // the event on to its sub-window.
            event->ignore();
            form->Form_QueryUnload();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
