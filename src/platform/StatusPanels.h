#pragma once
// The main window's status bar with its three panels found by key, "Estado" (the phase of
// the game), "Jugador" (the player) and "Otros" (what to do now); each panel sizes itself
// to its text.
#include <QString>
#include <map>

class QLabel;
class QStatusBar;

class StatusPanels {
public:
    explicit StatusPanels(QStatusBar *bar);
    void setPanel(const QString &key, const QString &text);
    QString panelText(const QString &key) const;
    // Shows the bar, enabled.
    void showBar();

private:
    QStatusBar *m_bar;
    std::map<QString, QLabel *> m_panels;
};
