#include "platform/Form.h"

#include "platform/Animation.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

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
    if (m_sub)
        m_sub->move(x, y);
    else
        move(x, y);
}

QPoint Form::position() const
{
    return m_sub ? m_sub->pos() : pos();
}

void Form::setClientSize(int w, int h)
{
    setFixedSize(w, h);
    if (m_sub) {
        m_sub->setMinimumSize(0, 0);
        m_sub->adjustSize();
        if (frame() != Frame::Sizable && frame() != Frame::ToolSizable)
            m_sub->setFixedSize(m_sub->size());
    }
}

void Form::setOuterSize(int w, int h)
{
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (m_sub) {
        m_sub->setMinimumSize(0, 0);
        m_sub->resize(w, h);
        if (frame() != Frame::Sizable && frame() != Frame::ToolSizable)
            m_sub->setFixedSize(w, h);
    } else {
        resize(w, h);
    }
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
    m_forms[type] = form;
    QMdiSubWindow *sub = m_area->addSubWindow(form, flagsFor(form->frame()));
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setOption(QMdiSubWindow::RubberBandResize, false);
    sub->installEventFilter(this);
    sub->hide();
    form->m_sub = sub;
    form->Form_Load();
}

void WindowHost::present(Form *form)
{
    if (!form || !form->isLoaded())
        return;
    QMdiSubWindow *sub = form->m_sub;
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
    m_lastActive = sub;
    if (auto *form = qobject_cast<Form *>(sub->widget()); form && form->isLoaded())
        form->Form_Activate();
}

void WindowHost::unload(Form *form)
{
    if (!form || !form->isLoaded())
        return;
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
        if (QApplication::activeModalWidget()) {
            reap();
            return;
        }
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
            event->ignore();
            form->Form_QueryUnload();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
