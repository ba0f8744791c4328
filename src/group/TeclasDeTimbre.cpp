#include "group/TeclasDeTimbre.h"

#include "group/Timbres.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

TeclasDeTimbre::TeclasDeTimbre(QObject *parent) : QObject(parent)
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
    if (!k->isAutoRepeat())
        emit pulsada(k->key(), SystemClock::steadyMs());
    return true;
}
