// The group game's buzzers in the whole program (offscreen, real time, the main window at
// 1920 x 1080 with the play area at its scale):
//  1. from a key press to "¡Contesta …!" painted on the question window (median ≤ 16 ms);
//  2. races of two presses made 1 ms apart, one a key and one a controller button, the
//     earlier of them handled second half of the time (a controller is read every 8 ms,
//     a key at once): the buzzer must go to the earlier press every time.
//   QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy build/bench/bench_grupo [samples] [races]
#include "support/TestGame.h"

#include "game/frmRespuesta.h"
#include "group/ControladorGrupo.h"
#include "group/frmJuegoGrupo.h"
#include "group/frmPreguntaGrupo.h"
#include "group/frmUnirse.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace {

constexpr int kMando = 41;

// Sees the label painted with the winner's line.
class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && static_cast<QLabel *>(o)->text().startsWith(QStringLiteral("¡Contesta")))
            painted = true;
        return false;
    }
};

struct Mesa3 {
    TestGame g{2024, QString(), nullptr, nullptr, TestGame::Tiempo::Real};
    ControladorGrupo *c = nullptr;

    void pressKey(QWidget *to, int key)
    {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(to, &e);
    }
    // Player 0 joins with the key Q, player 1 with button 1 of a controller of 4 buttons.
    void join()
    {
        // On a 1920 x 1080 screen, as a group plays in front of a television.
        g.mdi().setGeometry(0, 0, 1920, 1080);
        g.mdi().fijarEscala(0);
        g.mdi().show();
        g.mdi().mnuJuegoGrupo->trigger();
        c = g.mdi().juegoEnGrupo();
        g.mandos.conectar(kMando, 4);
        c->mandos().tmrMandos_Timer();
        frmUnirse *u = g.mdi().find<frmUnirse>();
        pressKey(u, Qt::Key_Q);
        u->cmdAceptar_Click();
        g.mandos.pulsar(kMando, 0, SystemClock::steadyMs());
        c->mandos().tmrMandos_Timer();
        u->cboPersonajes->setCurrentIndex(1);
        u->cmdAceptar_Click();
        c->empezarJuego();
        reveal();
    }
    void reveal()
    {
        frmJuegoGrupo *b = g.mdi().find<frmJuegoGrupo>();
        for (int i = 0; i < BoardWindow::kPasosDelReparto; ++i)
            b->tmrmuestra_Timer();
    }
    // The chooser opens the next question; its answers appear: the buzzers are live.
    frmPreguntaGrupo *open()
    {
        Partida *p = c->partida();
        if (p->fase() == Partida::Fase::Terminada) {
            c->jugarOtraVez();
            reveal();
            p = c->partida();
        }
        int k = 0;
        while (p->jugada(k))
            ++k;
        g.mdi().find<frmJuegoGrupo>()->cmdpregunta_Click(k);
        frmPreguntaGrupo *q = g.mdi().find<frmPreguntaGrupo>();
        q->tmrRespuestas_Timer();
        QCoreApplication::processEvents();
        return q;
    }
    // The winner answers right with the mouse; the answer window is accepted.
    void finish(frmPreguntaGrupo *q)
    {
        q->cmdRes_Click(c->partida()->abierta()->ranuraCorrecta);
        if (frmRespuesta *r = g.mdi().find<frmRespuesta>())
            r->cmdAceptar_Click();
        QCoreApplication::processEvents();
    }
};

void waitMs(qint64 from, int ms)
{
    while (SystemClock::steadyMs() < from + ms) {
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int samples = argc > 1 ? std::max(1, atoi(argv[1])) : 300;
    const int races = argc > 2 ? std::max(1, atoi(argv[2])) : 1000;
    Mesa3 m;
    m.join();

    std::vector<double> ms;
    for (int i = 0; i < samples; ++i) {
        frmPreguntaGrupo *q = m.open();
        PaintWatch watch;
        q->lblContesta->installEventFilter(&watch);
        QElapsedTimer t;
        t.start();
        m.pressKey(q, Qt::Key_Q);
        while (!watch.painted && t.elapsed() < 2000)
            QCoreApplication::processEvents();
        ms.push_back(t.nsecsElapsed() / 1e6);
        q->lblContesta->removeEventFilter(&watch);
        m.finish(q);
    }
    std::sort(ms.begin(), ms.end());
    QTextStream out(stdout);
    out << QStringLiteral("key press to \"¡Contesta …!\" painted: median %1 ms, best %2 ms, 90%% %3 ms, worst %4 ms (%5 presses)\n")
               .arg(ms[ms.size() / 2], 0, 'f', 2)
               .arg(ms.front(), 0, 'f', 2)
               .arg(ms[ms.size() * 9 / 10], 0, 'f', 2)
               .arg(ms.back(), 0, 'f', 2)
               .arg(samples)
               .replace(QStringLiteral("%%"), QStringLiteral("%"));

    int right = 0, buttonFirst = 0;
    for (int i = 0; i < races; ++i) {
        frmPreguntaGrupo *q = m.open();
        const bool button = i % 2 == 0;
        int expected;
        if (button) {
            // The button is pressed first but read at the controllers' next reading, after
            // the key made 1 ms later has been handled.
            const qint64 t = SystemClock::steadyMs();
            m.g.mandos.pulsar(kMando, 0, t);
            waitMs(t, 1);
            m.pressKey(q, Qt::Key_Q);
            m.c->mandos().tmrMandos_Timer();
            expected = 1;
            ++buttonFirst;
        } else {
            m.pressKey(q, Qt::Key_Q);
            const qint64 t = SystemClock::steadyMs();
            waitMs(t, 1);
            m.g.mandos.pulsar(kMando, 0, SystemClock::steadyMs());
            m.c->mandos().tmrMandos_Timer();
            expected = 0;
        }
        if (m.c->partida()->abierta()->timbre == expected)
            ++right;
        m.finish(q);
    }
    out << QStringLiteral("races of two presses 1 ms apart settled in press order: %1 of %2 (%3 with the earlier press "
                          "handled second)\n")
               .arg(right)
               .arg(races)
               .arg(buttonFirst);
    return right == races && ms[ms.size() / 2] <= 16.0 ? 0 : 1;
}
