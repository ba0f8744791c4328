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
    if (event->type() != QEvent::KeyPress)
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
