#pragma once
// The yardstick for the game's start-up and idle cost: a bare Qt main window with the
// game's menu, an MDI area and a status bar, maximized like the game, and nothing else.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QMetaObject>
#include <QScreen>
#include <QStatusBar>
#include <cstdio>
#include <memory>

inline std::unique_ptr<QMainWindow> makeBareWindow()
{
    auto w = std::make_unique<QMainWindow>();
    w->setWindowTitle(QStringLiteral("Tribulon¡"));
    auto *area = new QMdiArea(w.get());
    area->setBackground(QColor(64, 64, 64));
    w->setCentralWidget(area);
    QMenu *juego = w->menuBar()->addMenu(QStringLiteral("&Juego"));
    for (const char *item : {"Iniciar Juego", "Reiniciar Juego", "Iniciar juego en red"})
        juego->addAction(QString::fromUtf8(item));
    juego->addSeparator();
    juego->addAction(QStringLiteral("Puntajes mas altos"));
    juego->addSeparator();
    juego->addAction(QStringLiteral("Salir"));
    QMenu *ayuda = w->menuBar()->addMenu(QStringLiteral("&Ayuda"));
    ayuda->addAction(QStringLiteral("Ayuda"));
    ayuda->addAction(QStringLiteral("Acerca de.."));
    auto *status = new QStatusBar(w.get());
    status->setSizeGripEnabled(false);
    status->setFixedHeight(25);
    for (const char *panel : {"Estado", "Jugador", "Otros"}) {
        auto *label = new QLabel(QString::fromUtf8(panel), status);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        status->addWidget(label);
    }
    w->setStatusBar(status);
    if (const QScreen *screen = w->screen())
        w->setGeometry(screen->availableGeometry());
    return w;
}

// The same first-paint exit as the game's under TRIBULON_EXIT_AFTER_FIRST_PAINT: after the
// window's first paint pass, the line "Tribulon: primera pintura" on standard output and
// status 0.
class ExitAfterFirstPaint : public QObject {
public:
    explicit ExitAfterFirstPaint(QWidget *window) : QObject(window), m_window(window) {}
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && !m_done && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == m_window) {
            m_done = true;
            QCoreApplication::instance()->removeEventFilter(this);
            QMetaObject::invokeMethod(this, [] {
                std::fputs("Tribulon: primera pintura\n", stdout);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget *m_window;
    bool m_done = false;
};
