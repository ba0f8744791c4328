#include "group/TeclasDeTimbre.h"

#include "group/Timbres.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

TeclasDeTimbre::TeclasDeTimbre(const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_sellos(clock)
{
    qApp->installEventFilter(this);
}

TeclasDeTimbre::~TeclasDeTimbre()
{
    qApp->removeEventFilter(this);
}

bool TeclasDeTimbre::eventFilter(QObject *watched, QEvent *event)
{
    // A key reaches the program's window first, then the widget with the focus: the press is
    // taken at the widget, which tells a text field from the rest.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *k = static_cast<QKeyEvent *>(event);
    if (!teclaDeTimbre(k->key()) || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    if (QApplication::activeModalWidget() || qobject_cast<QLineEdit *>(watched))
        return false;
    if (!k->isAutoRepeat()) {
        // An event made by the program itself carries no time: it happens now.
        const qint64 sello = k->timestamp() ? m_sellos.convertir(qint64(k->timestamp())) : m_clock.now();
        emit pulsada(k->key(), sello);
    }
    return true;
}
