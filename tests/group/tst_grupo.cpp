// The group game in the program's windows (offscreen, the rules' clock moved by hand, the
// controllers plugged in and pressed by hand): the joining screen and what it refuses, a
// controller pulled out and taken over by a key, a controller's buttons answering, the
// ranking and "Jugar otra vez", and "Juego → Terminar juego".
#include "support/PackWindow.h"
#include "support/TestGame.h"

#include "game/frmRespuesta.h"
#include "group/ControladorGrupo.h"
#include "group/frmFinalGrupo.h"
#include "group/frmJuegoGrupo.h"
#include "group/frmPreguntaGrupo.h"
#include "group/frmUnirse.h"
#include "platform/Clock.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QtTest>

namespace {

constexpr int kMando = 5;

struct Grupo {
    TestGame g;
    ControladorGrupo *c = nullptr;
    Grupo()
    {
        g.mdi().mnuJuegoGrupo->trigger();
        c = g.mdi().juegoEnGrupo();
    }
    frmUnirse *unirse() { return g.mdi().find<frmUnirse>(); }
    frmJuegoGrupo *tablero() { return g.mdi().find<frmJuegoGrupo>(); }
    frmPreguntaGrupo *pregunta() { return g.mdi().find<frmPreguntaGrupo>(); }
    void key(int k)
    {
        QWidget *to = g.mdi().find<frmPreguntaGrupo>() ? static_cast<QWidget *>(pregunta())
                    : tablero()                        ? static_cast<QWidget *>(tablero())
                                                       : static_cast<QWidget *>(unirse());
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(to, &e);
    }
    void button(int b)
    {
        g.mandos.pulsar(kMando, b, SystemClock::steadyMs());
        c->mandos().tmrMandos_Timer();
    }
    // Joins with a key and accepts the character offered first.
    void joinKey(int k)
    {
        key(k);
        unirse()->cmdAceptar_Click();
    }
    void start()
    {
        c->empezarJuego();
        for (int i = 0; i < BoardWindow::kPasosDelReparto; ++i)
            tablero()->tmrmuestra_Timer();
    }
    // The chooser opens question k; the answers appear.
    void open(int k)
    {
        tablero()->cmdpregunta_Click(k);
        pregunta()->tmrRespuestas_Timer();
    }
    QString estado(int j) { return tablero()->lblEstado[size_t(j)]->text(); }
};

} // namespace

class TestGrupoVentanas : public QObject {
    Q_OBJECT
private slots:
    void joiningScreen();
    void unpluggedControllerTakenOverByAKey();
    void pressesBeforeTheAnswersLockOut();
    void rankingAndPlayAgain();
    void endingAsks();
    void boardDrawsFromThePacksInPlay();
};

void TestGrupoVentanas::joiningScreen()
{
    // The joining screen offers each player the characters not yet taken, proposes the
    // character's name, refuses a taken key and a ninth player on the screen, and lets the
    // game start from two players; every text is readable as accessible text.
    Grupo t;
    frmUnirse *u = t.unirse();
    QVERIFY(u);
    QCOMPARE(u->lblTitulo->text(), QStringLiteral("Pulse su botón para unirse"));
    QVERIFY(!u->cmdEmpezar->isEnabled());
    t.key(Qt::Key_Q);
    QVERIFY(u->eligiendo());
    const QString first = u->cboPersonajes->currentText();
    QCOMPARE(u->txtNombre->text(), first.left(15));
    u->txtNombre->setText(QStringLiteral("Ana"));
    u->cmdAceptar_Click();
    QVERIFY(!u->eligiendo());
    QVERIFY(u->lblJugador[0]->text().contains(QStringLiteral("Ana (la tecla Q)")));
    QVERIFY(!u->cmdEmpezar->isEnabled());
    t.key(Qt::Key_Q);
    QCOMPARE(u->lblAviso->text(), QStringLiteral("La tecla Q ya es de Ana: elija otra."));
    QCOMPARE(QAccessible::queryAccessibleInterface(u->lblAviso)->text(QAccessible::Name), u->lblAviso->text());
    // Esc gives the place up.
    t.key(Qt::Key_E);
    QVERIFY(u->eligiendo());
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(u->cboPersonajes, &esc);
    QVERIFY(!u->eligiendo());
    QCOMPARE(t.c->timbres().jugadores(), 1);
    t.key(Qt::Key_W);
    QVERIFY(u->cboPersonajes->findText(first) < 0);  // taken
    u->cmdAceptar_Click();
    QVERIFY(u->cmdEmpezar->isEnabled());
    t.g.mandos.conectar(kMando, 8);
    t.c->mandos().tmrMandos_Timer();
    for (int b = 0; b < 6; ++b) {
        t.button(b);
        u->cmdAceptar_Click();
    }
    QCOMPARE(t.c->jugadores(), 8);
    t.button(7);
    QCOMPARE(u->lblAviso->text(), QStringLiteral("Ya hay ocho jugadores: no caben más."));
    QCOMPARE(t.c->jugadores(), 8);
    QVERIFY(u->lblJugador[7]->text().contains(QStringLiteral("el botón 6 del mando 1")));
    t.start();
    QVERIFY(t.tablero());
    QVERIFY(!t.unirse());
    for (int j = 0; j < 8; ++j)
        QVERIFY(!t.tablero()->fraJugador[size_t(j)]->isHidden());
}

void TestGrupoVentanas::unpluggedControllerTakenOverByAKey()
{
    // A controller pulled out during the game: its player's panel says so and nothing
    // stops; the first free key that player presses becomes the buzzer. A controller of four
    // buttons answers with them for its own player.
    Grupo t;
    t.g.mandos.conectar(kMando, 4);
    t.c->mandos().tmrMandos_Timer();
    t.joinKey(Qt::Key_Q);
    t.button(2);
    t.unirse()->cmdAceptar_Click();
    t.start();
    t.open(0);
    t.button(2);
    QCOMPARE(t.c->partida()->abierta()->timbre, 1);
    QCOMPARE(t.pregunta()->lblContesta->text(), QStringLiteral("¡Contesta %1!").arg(t.c->perfil(1).nombre));
    const int right = t.c->partida()->abierta()->ranuraCorrecta;
    t.button(right);
    QCOMPARE(t.c->partida()->total(1), 100);
    t.g.mdi().find<frmRespuesta>()->cmdAceptar_Click();
    QVERIFY(!t.pregunta());
    t.g.mandos.desconectar(kMando);
    t.c->mandos().tmrMandos_Timer();
    QCOMPARE(t.estado(1), QStringLiteral("Mando desconectado: pulse una tecla"));
    t.key(Qt::Key_Q);  // player 0's: taken
    QCOMPARE(t.estado(1), QStringLiteral("Mando desconectado: pulse una tecla"));
    t.key(Qt::Key_M);
    QVERIFY(t.estado(1) != QStringLiteral("Mando desconectado: pulse una tecla"));
    t.open(1);
    t.key(Qt::Key_M);
    QCOMPARE(t.c->partida()->abierta()->timbre, 1);
}

void TestGrupoVentanas::pressesBeforeTheAnswersLockOut()
{
    // A press while only the question is shown locks its player out (the panel says so);
    // after a wrong answer the others may press again; nobody pressing shows the right
    // answer, then the board comes back.
    Grupo t;
    t.joinKey(Qt::Key_Q);
    t.joinKey(Qt::Key_P);
    t.joinKey(Qt::Key_Z);
    t.start();
    t.tablero()->cmdpregunta_Click(3);
    t.key(Qt::Key_Z);
    QCOMPARE(t.estado(2), QStringLiteral("Bloqueado: pulsó antes de tiempo"));
    t.pregunta()->tmrRespuestas_Timer();
    t.key(Qt::Key_Z);
    QCOMPARE(t.c->partida()->abierta()->timbre, -1);
    t.key(Qt::Key_P);
    QCOMPARE(t.c->partida()->abierta()->timbre, 1);
    const int wrong = (t.c->partida()->abierta()->ranuraCorrecta + 1) % 4;
    t.key(Qt::Key_1 + wrong);
    QCOMPARE(t.c->partida()->total(1), -400);
    QCOMPARE(t.estado(1), QStringLiteral("Fuera de esta pregunta"));
    QCOMPARE(t.pregunta()->lblAviso->text(), QStringLiteral("¡Incorrecto! Los demás pueden pulsar otra vez."));
    t.g.clock()->advance(5100);
    const int ranura = t.c->partida()->abierta()->ranuraCorrecta;
    QVERIFY(t.pregunta()->lblAviso->text().startsWith(QStringLiteral("La respuesta correcta es: ")));
    QVERIFY(t.pregunta()->lblRes[size_t(ranura)]->styleSheet().contains(QStringLiteral("125, 255, 125")));
    // Not by colour alone: the words say it too.
    QVERIFY(t.pregunta()->lblRes[size_t(ranura)]->text().endsWith(QStringLiteral("✓ Correcta")));
    t.g.clock()->advance(3100);
    QVERIFY(!t.pregunta());
    QVERIFY(t.tablero()->isWindowEnabled());
}

void TestGrupoVentanas::rankingAndPlayAgain()
{
    // After the thirtieth question the final window ranks every player, equal totals on one
    // place, and names the winners; "Jugar otra vez" plays a new board with the same players.
    Grupo t;
    t.joinKey(Qt::Key_Q);
    t.joinKey(Qt::Key_P);
    t.joinKey(Qt::Key_Z);
    t.start();
    for (int k = 0; k < 30; ++k) {
        t.open(k);
        if (k == 4) {
            t.key(Qt::Key_P);  // player 1 answers $500 right
            t.key(Qt::Key_1 + t.c->partida()->abierta()->ranuraCorrecta);
            t.g.mdi().find<frmRespuesta>()->cmdAceptar_Click();
        } else {
            t.g.clock()->advance(8200);  // nobody presses
        }
    }
    frmFinalGrupo *f = t.g.mdi().find<frmFinalGrupo>();
    QVERIFY(f);
    QCOMPARE(f->lblNombre->text(), QStringLiteral("Gana %1").arg(t.c->perfil(1).nombre));
    QCOMPARE(int(f->lblPuesto.size()), 3);
    QVERIFY(f->lblPuesto[0]->text().startsWith(QStringLiteral("1.º  %1").arg(t.c->perfil(1).nombre)));
    QVERIFY(f->lblPuesto[1]->text().startsWith(QStringLiteral("2.º  ")));
    QVERIFY(f->lblPuesto[2]->text().startsWith(QStringLiteral("2.º  ")));
    QVERIFY(f->cmdPosiciones->isHidden());
    f->cmdOtraVez_Click();
    QVERIFY(!t.g.mdi().find<frmFinalGrupo>());
    QCOMPARE(t.c->partida()->jugadas(), 0);
    QCOMPARE(t.c->jugadores(), 3);
    QCOMPARE(t.tablero()->lblNombre[1]->text(), t.c->perfil(1).nombre);
    QCOMPARE(t.tablero()->lblTotal[1]->text(), QStringLiteral("$ 0"));
}

void TestGrupoVentanas::endingAsks()
{
    // "Terminar juego" asks first; No keeps the game, Yes closes every window of it.
    Grupo t;
    t.joinKey(Qt::Key_Q);
    t.joinKey(Qt::Key_P);
    t.start();
    QVERIFY(t.g.mdi().mnuJuegoTerminar->isVisible());
    t.g.dialogs.answers = {MsgResult::No};
    t.g.mdi().mnuJuegoTerminar->trigger();
    QCOMPARE(t.g.dialogs.messages.back().text, QStringLiteral("¿Desea terminar el juego en grupo?"));
    QVERIFY(t.g.mdi().juegoEnGrupo());
    t.g.dialogs.answers = {MsgResult::Yes};
    t.g.mdi().mnuJuegoTerminar->trigger();
    QVERIFY(!t.g.mdi().juegoEnGrupo());
    QVERIFY(!t.g.mdi().find<frmJuegoGrupo>());
    QVERIFY(!t.g.mdi().mnuJuegoTerminar->isVisible());
}

void TestGrupoVentanas::boardDrawsFromThePacksInPlay()
{
    // With a pack in play and the game's own out of play, the group's board shows the pack's categories, and a question opened is recorded as asked.
    Grupo t;
    QVERIFY(packs::agregarPlantilla(t.g));
    t.g.mdi().unload<frmPaquetes>();
    t.joinKey(Qt::Key_Q);
    t.joinKey(Qt::Key_P);
    t.start();
    QStringList categorias;
    for (const GraphicButton *b : t.tablero()->cmdCategoria)
        categorias << b->accessibleName();
    QVERIFY2(categorias.contains(packs::kRios) && categorias.contains(packs::kRefranes), qPrintable(categorias.join(QLatin1Char(','))));
    Paquetes &paquetes = t.g.mdi().paquetes();
    QVERIFY(paquetes.hechas().isEmpty());
    const int k = 5 * int(categorias.indexOf(packs::kRefranes));
    t.open(k);
    QCOMPARE(paquetes.hechas().keys(), QStringList{t.c->partida()->tablero().preguntas[size_t(k)].enHistorial});
}

QTEST_MAIN(TestGrupoVentanas)
#include "tst_grupo.moc"
