// The group game in the program's windows (offscreen, the rules' clock moved by hand, the
// controllers plugged in and pressed by hand): the joining screen and what it refuses, a
// controller pulled out and taken over by a key (in the game and while joining), a
// controller's buttons answering, the time-out told, races settled by the presses' own
// times, a double press, the ranking and "Jugar otra vez", and "Juego → Terminar juego"
// (the game stands still while it asks) and the board's close box.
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
#include <QPlainTextEdit>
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
    // A key pressed now (its event carries no time of its own), or at `stamp` on the
    // window system's count.
    void key(int k, ulong stamp = 0)
    {
        QWidget *to = g.mdi().find<frmPreguntaGrupo>() ? static_cast<QWidget *>(pregunta())
                    : tablero()                        ? static_cast<QWidget *>(tablero())
                                                       : static_cast<QWidget *>(unirse());
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        e.setTimestamp(stamp);
        QApplication::sendEvent(to, &e);
    }
    // A button of the controller pressed now, read at once.
    void button(int b, int mando = kMando)
    {
        g.mandos.pulsar(mando, b, g.clock()->now());
        c->mandos().tmrMandos_Timer();
    }
    // Joins with a key and accepts the character offered first.
    void joinKey(int k)
    {
        key(k);
        unirse()->cmdAceptar_Click();
    }
    // Plugs in the controller (four buttons) and reads it.
    void plug()
    {
        g.mandos.conectar(kMando, 4);
        c->mandos().tmrMandos_Timer();
    }
    // Joins with a button of the controller and accepts the character offered first.
    void joinButton(int b)
    {
        button(b);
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
    void timeOutIsTold_data();
    void timeOutIsTold();
    void controllerPulledOutWhileJoining();
    void endingPausesTheGame();
    void boardCloseBoxEndsTheGame();
    void doublePressDoesNotAnswer_data();
    void doublePressDoesNotAnswer();
    void racesGoByThePressesOwnTimes_data();
    void racesGoByThePressesOwnTimes();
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
    // A name the game cannot take is said on the screen; spaces around a name go.
    u->txtNombre->setText(QStringLiteral(" Fallo! "));
    u->cmdAceptar_Click();
    QVERIFY(u->eligiendo());
    QVERIFY(u->lblAviso->text().startsWith(QStringLiteral("«Fallo!» no puede ser un nombre")));
    u->txtNombre->setText(QStringLiteral("  Ana "));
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
    t.plug();
    t.joinKey(Qt::Key_Q);
    t.joinButton(2);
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

void TestGrupoVentanas::timeOutIsTold_data()
{
    QTest::addColumn<bool>("othersLeft");
    QTest::addColumn<QString>("after");  // the line under the answers once the time is up
    QTest::newRow("the others may press again") << true
        << QStringLiteral("Se acabó el tiempo de Ana. Los demás pueden pulsar otra vez.");
    QTest::newRow("nobody else may press") << false << QStringLiteral("La respuesta correcta es: ");
}

void TestGrupoVentanas::timeOutIsTold()
{
    // When the player who won the buzzer lets the time run out, the question window says
    // so in its big line with that player's character ("Se acabó el tiempo de Ana."), and it
    // stays there while the others may press again or the right answer is shown; the
    // players can read it, and so can the accessibility tree.
    QFETCH(bool, othersLeft);
    QFETCH(QString, after);
    Grupo t;
    t.key(Qt::Key_Q);
    t.unirse()->txtNombre->setText(QStringLiteral("Ana"));
    t.unirse()->cmdAceptar_Click();
    t.joinKey(Qt::Key_P);
    t.start();
    t.tablero()->cmdpregunta_Click(2);
    if (!othersLeft)
        t.key(Qt::Key_P);  // too early: locked out
    t.pregunta()->tmrRespuestas_Timer();
    t.key(Qt::Key_Q);
    QCOMPARE(t.pregunta()->lblContesta->text(), QStringLiteral("¡Contesta Ana!"));
    t.g.clock()->advance(5100);
    QCOMPARE(t.c->partida()->total(0), -300);
    QCOMPARE(t.pregunta()->lblContesta->text(), QStringLiteral("Se acabó el tiempo de Ana."));
    QVERIFY(!t.pregunta()->imgContesta->picture().isNull());
    QVERIFY2(t.pregunta()->lblAviso->text().startsWith(after), qPrintable(t.pregunta()->lblAviso->text()));
    QCOMPARE(QAccessible::queryAccessibleInterface(t.pregunta()->lblContesta)->text(QAccessible::Name),
             QStringLiteral("Se acabó el tiempo de Ana."));
    // Still told a moment later, while the others may press or the answer is on show.
    t.g.clock()->advance(2000);
    QVERIFY(t.pregunta());
    QCOMPARE(t.pregunta()->lblContesta->text(), QStringLiteral("Se acabó el tiempo de Ana."));
    if (othersLeft) {
        t.key(Qt::Key_P);  // somebody else wins the buzzer: that is the news now
        QCOMPARE(t.pregunta()->lblContesta->text(), QStringLiteral("¡Contesta %1!").arg(t.c->perfil(1).nombre));
    }
}

void TestGrupoVentanas::controllerPulledOutWhileJoining()
{
    // A controller pulled out while the players are still joining: that player's row says
    // so, and the next free key or button gives the player a buzzer again instead of
    // joining somebody new; a taken key still joins nobody.
    Grupo t;
    t.plug();
    t.joinKey(Qt::Key_Q);
    t.joinButton(2);
    QCOMPARE(t.c->jugadores(), 2);
    t.g.mandos.desconectar(kMando);
    t.c->mandos().tmrMandos_Timer();
    QVERIFY(t.unirse()->lblJugador[1]->text().endsWith(QStringLiteral("(mando desconectado: pulse una tecla)")));
    t.key(Qt::Key_Q);  // player 1's: joins nobody, gives nothing
    QVERIFY(!t.unirse()->eligiendo());
    t.key(Qt::Key_M);
    QVERIFY(!t.unirse()->eligiendo());
    QCOMPARE(t.c->timbres().jugadores(), 2);
    QVERIFY(t.unirse()->lblJugador[1]->text().endsWith(QStringLiteral("(la tecla M)")));
    // Joining goes on as before, and M is player 2's buzzer in the game.
    t.joinKey(Qt::Key_Z);
    QCOMPARE(t.c->jugadores(), 3);
    t.start();
    t.open(0);
    t.key(Qt::Key_M);
    QCOMPARE(t.c->partida()->abierta()->timbre, 1);
}

void TestGrupoVentanas::endingPausesTheGame()
{
    // While "¿Desea terminar el juego en grupo?" is up the game stands still: the clock,
    // the buzzers (keys and buttons) and the answers; "No" returns to exactly where it was,
    // the player who held the buzzer still holds it with the time that was left. The same
    // holds for the answers that had not appeared yet, and for the answer window.
    Grupo t;
    t.plug();
    t.joinKey(Qt::Key_Q);
    t.joinButton(3);
    t.joinKey(Qt::Key_P);
    t.start();
    t.tablero()->cmdpregunta_Click(0);
    // The answers have not appeared yet: they wait for the box too.
    QVERIFY(t.pregunta()->tmrRespuestas.isActive());
    bool waited = false;
    t.g.dialogs.whileShown = [&] {
        waited = !t.pregunta()->tmrRespuestas.isActive();
        t.g.dialogs.whileShown = nullptr;
    };
    t.g.dialogs.answers = {MsgResult::No};
    t.g.mdi().mnuJuegoTerminar->trigger();
    QVERIFY(waited);
    QVERIFY(t.pregunta()->tmrRespuestas.isActive());
    t.pregunta()->tmrRespuestas_Timer();
    // Player 1 (the controller's button 4) wins the buzzer; a second passes.
    t.g.clock()->advance(300);
    t.button(3);
    QCOMPARE(t.c->partida()->abierta()->timbre, 1);
    t.g.clock()->advance(1000);
    const int ticks = t.c->partida()->abierta()->ticks;
    const int barra = t.pregunta()->pbrAvance->value();
    const int right = t.c->partida()->abierta()->ranuraCorrecta;
    t.g.dialogs.whileShown = [&] {
        // Seven seconds with the box up; every buzzer pressed, an answer given.
        t.g.clock()->advance(7000);
        t.button(3);
        t.button(right);
        t.key(Qt::Key_P);
        t.key(Qt::Key_1 + right);
        t.g.dialogs.whileShown = nullptr;
    };
    t.g.dialogs.answers = {MsgResult::No};
    t.g.mdi().mnuJuegoTerminar->trigger();
    QCOMPARE(t.g.dialogs.messages.back().text, QStringLiteral("¿Desea terminar el juego en grupo?"));
    QVERIFY(t.g.mdi().juegoEnGrupo());
    const Partida::PreguntaAbierta &a = *t.c->partida()->abierta();
    QCOMPARE(a.timbre, 1);
    QCOMPARE(a.ticks, ticks);
    QCOMPARE(t.pregunta()->pbrAvance->value(), barra);
    QCOMPARE(t.c->partida()->total(1), 0);
    QCOMPARE(t.c->partida()->total(2), 0);
    QVERIFY(!a.bloqueados[2]);
    // It goes on: player 1 answers with the controller and the answer window opens; a box
    // over it keeps it from accepting itself.
    t.button(right);
    QCOMPARE(t.c->partida()->total(1), 100);
    frmRespuesta *r = t.g.mdi().find<frmRespuesta>();
    QVERIFY(r && r->Timer2.isActive());
    t.g.dialogs.whileShown = [&] {
        QVERIFY(!r->Timer2.isActive());
        t.g.dialogs.whileShown = nullptr;
    };
    t.g.dialogs.answers = {MsgResult::No};
    t.g.mdi().mnuJuegoTerminar->trigger();
    QVERIFY(r->Timer2.isActive());
}

void TestGrupoVentanas::boardCloseBoxEndsTheGame()
{
    // The group board's close box asks as "Terminar juego" does: No keeps the game as it
    // was; Yes ends the whole group game: its windows, the menu item, the controllers, and
    // the keys are the windows' again (a letter typed reaches its widget).
    Grupo t;
    t.joinKey(Qt::Key_Q);
    t.joinKey(Qt::Key_P);
    t.start();
    QPointer<ControladorGrupo> c = t.c;
    t.g.dialogs.answers = {MsgResult::No};
    QVERIFY(!t.tablero()->parentWidget()->close());
    QCOMPARE(t.g.dialogs.messages.back().text, QStringLiteral("¿Desea terminar el juego en grupo?"));
    QVERIFY(t.tablero());
    QVERIFY(t.g.mdi().juegoEnGrupo());
    t.g.dialogs.answers = {MsgResult::Yes};
    t.tablero()->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!t.g.mdi().juegoEnGrupo());
    QVERIFY(!c);
    QVERIFY(!t.g.mdi().find<frmJuegoGrupo>());
    QVERIFY(!t.g.mdi().mnuJuegoTerminar->isVisible());
    QPlainTextEdit text;
    text.show();
    QKeyEvent q(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    QApplication::sendEvent(&text, &q);
    QCOMPARE(text.toPlainText(), QStringLiteral("q"));
}

void TestGrupoVentanas::doublePressDoesNotAnswer_data()
{
    QTest::addColumn<bool>("controller");
    QTest::addColumn<int>("buzzer");  // a key, or a button of a four-button controller
    QTest::newRow("the key A") << false << int(Qt::Key_A);
    QTest::newRow("the key 1") << false << int(Qt::Key_1);
    QTest::newRow("button 1") << true << 0;
}

void TestGrupoVentanas::doublePressDoesNotAnswer()
{
    // A buzzer that also answers "A" (the key A or 1, a controller's button 1): a second
    // press within half a second of winning does nothing; after that it answers A.
    QFETCH(bool, controller);
    QFETCH(int, buzzer);
    Grupo t;
    t.plug();
    const auto press = [&] { controller ? t.button(buzzer) : t.key(buzzer); };
    press();
    t.unirse()->cmdAceptar_Click();
    t.joinKey(Qt::Key_P);
    t.start();
    t.open(0);
    press();
    QCOMPARE(t.c->partida()->abierta()->timbre, 0);
    t.g.clock()->advance(150);
    press();
    QCOMPARE(t.c->partida()->fase(), Partida::Fase::Pregunta);
    QCOMPARE(t.c->partida()->abierta()->timbre, 0);
    QCOMPARE(t.c->partida()->total(0), 0);
    t.g.clock()->advance(400);
    press();
    QCOMPARE(t.c->partida()->total(0), t.c->partida()->abierta()->ranuraCorrecta == 0 ? 100 : -100);
}

void TestGrupoVentanas::racesGoByThePressesOwnTimes_data()
{
    // Times in ms after the buzzers go live: when each press was made and when the game
    // handled it (the controller is read at its reading, a key at once).
    QTest::addColumn<int>("keyMade");
    QTest::addColumn<int>("keyHandled");
    QTest::addColumn<int>("buttonMade");
    QTest::addColumn<int>("buttonRead");
    QTest::addColumn<int>("winner");  // 0: the key's player, 1: the controller's
    QTest::newRow("button 2 ms earlier, read after the key") << 302 << 304 << 300 << 308 << 1;
    QTest::newRow("key 2 ms earlier, handled after the button") << 300 << 309 << 302 << 303 << 0;
    QTest::newRow("key 2 ms earlier, both handled at once") << 300 << 305 << 302 << 305 << 0;
}

void TestGrupoVentanas::racesGoByThePressesOwnTimes()
{
    // A race between a key and a controller's button is settled by when each was pressed
    // (the key event's own stamp, the controller's reading), on the game's clock, not by
    // the order the game handled them in.
    QFETCH(int, keyMade);
    QFETCH(int, keyHandled);
    QFETCH(int, buttonMade);
    QFETCH(int, buttonRead);
    QFETCH(int, winner);
    constexpr ulong kCuentaDelTeclado = 3000000;  // the window system's count, its own start
    Grupo t;
    VirtualClock &clock = *t.g.clock();
    t.plug();
    // The keys' and the controllers' counts are learnt from presses handled at once.
    t.key(Qt::Key_Q, kCuentaDelTeclado + ulong(clock.now()));
    t.unirse()->cmdAceptar_Click();
    t.joinButton(3);
    t.start();
    t.tablero()->cmdpregunta_Click(0);
    t.pregunta()->tmrRespuestas_Timer();
    const qint64 vivos = clock.now();
    // The key is sent and the controller read in the order they were handled.
    const auto handleKey = [&] {
        clock.advance(vivos + keyHandled - clock.now());
        t.key(Qt::Key_Q, kCuentaDelTeclado + ulong(vivos + keyMade));
    };
    const auto readButton = [&] {
        clock.advance(vivos + buttonRead - clock.now());
        t.g.mandos.pulsar(kMando, 3, vivos + buttonMade);
        t.c->mandos().tmrMandos_Timer();
    };
    if (keyHandled <= buttonRead) {
        handleKey();
        readButton();
    } else {
        readButton();
        handleKey();
    }
    QCOMPARE(t.c->partida()->abierta()->timbre, winner);
    QCOMPARE(t.c->partida()->abierta()->sello, vivos + std::min(keyMade, buttonMade));
}

QTEST_MAIN(TestGrupoVentanas)
#include "tst_grupo.moc"
