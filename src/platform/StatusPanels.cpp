#include "platform/StatusPanels.h"

#include <QLabel>
#include <QStatusBar>

StatusPanels::StatusPanels(QStatusBar *bar)
    : m_bar(bar)
{
    for (const char *key : {"Estado", "Jugador", "Otros"}) {
        auto *label = new QLabel(bar);
        label->setTextFormat(Qt::PlainText);
        label->setObjectName(QLatin1String(key));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setContentsMargins(4, 0, 4, 0);
        bar->addWidget(label);
        m_panels[QLatin1String(key)] = label;
    }
}

void StatusPanels::setPanel(const QString &key, const QString &text)
{
    auto it = m_panels.find(key);
    if (it == m_panels.end())
        return;
    it->second->setText(text);
    it->second->setFixedWidth(it->second->sizeHint().width());  // the panel sizes itself to its text
}

QString StatusPanels::panelText(const QString &key) const
{
    auto it = m_panels.find(key);
    return it == m_panels.end() ? QString() : it->second->text();
}

void StatusPanels::showBar()
{
    m_bar->setEnabled(true);
    m_bar->show();
}
