// The player's own questions in the game: "Juego → Preguntas…" opens the questions window,
// a pack added there is drawn on the next single-player board and played like the game's
// own questions, each question opened is recorded as asked, and the two-player game keeps
// to the game's own questions.
#include "PlaySteps.h"
#include "support/Cable.h"
#include "support/PackWindow.h"
#include "support/TwoPlayers.h"

#include "setup/frmPaquetes.h"

#include <QMenu>
#include <QMenuBar>
#include <QtTest>

namespace {

using packs::agregarPlantilla;
using packs::kRefranes;
using packs::kRios;

// Plays question k with the answer in `ranura` of the board's texts (0: the right one) and
// presses the answer window's OK; false when a window is missing on the way.
bool contestar(TestGame &g, frmJuegoSencillo *b, int k, int respuesta)
{
    const PreguntaDelTablero q = play::partida(g).tablero().preguntas[size_t(k)];
    b->cmdpregunta[size_t(k)]->click();
    frmPregunta *w = g.mdi().find<frmPregunta>();
    const int slot = w ? play::slotShowing(w, q.respuestas[size_t(respuesta)]) : -1;
    if (slot < 0)
        return false;
    w->cmdRes[size_t(slot)]->click();
    frmRespuesta *a = g.mdi().find<frmRespuesta>();
    if (!a)
        return false;
    a->cmdAceptar->click();
    return true;
}

int columna(const Tablero &t, const QString &nombre)
{
    for (int c = 0; c < 6; ++c)
        if (t.categorias[size_t(c)].nombre == nombre)
            return c;
    return -1;
}

} // namespace

class TestOwnQuestions : public QObject {
    Q_OBJECT
private slots:
    void menuOpensTheQuestionsWindow();
    void packCategoryPlaysLikeTheGamesOwn();
    void onlyQuestionsOpenedAreRecorded();
    void twoPlayerGameKeepsTheGamesOwn();
};

void TestOwnQuestions::menuOpensTheQuestionsWindow()
{
    // "Preguntas…" in the game menu, enabled from the start, opens the questions window once
    // and brings it to the front afterwards.
    TestGame g;
    MDITribulon &m = g.mdi();
    QCOMPARE(m.mnuJuegoPreguntas->text(), QStringLiteral("Preguntas…"));
    QVERIFY(m.mnuJuegoPreguntas->isVisible() && m.mnuJuegoPreguntas->isEnabled());
    const QMenu *juego = m.menuBar()->findChild<QMenu *>(QStringLiteral("mnuArchivo"));
    QVERIFY(juego);
    const QList<QAction *> items = juego->actions();
    QCOMPARE(items.indexOf(m.mnuJuegoPreguntas), items.indexOf(m.mnuJuegoPuntajes) + 1);
    m.mnuJuegoPreguntas->trigger();
    frmPaquetes *w = m.find<frmPaquetes>();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Preguntas"));
    QCOMPARE(w->lstConjuntos->topLevelItemCount(), 1);  // the game's own; no packs of the computer in a test
    m.mnuJuegoPreguntas->trigger();
    QCOMPARE(m.find<frmPaquetes>(), w);
}

void TestOwnQuestions::packCategoryPlaysLikeTheGamesOwn()
{
    // The template added through the questions window, with the game's own set out of play:
    // both of its categories are on the next board, their buttons show the pack's names, and
    // a question of the pack opens with its texts and scores like any other.
    TestGame g;
    QVERIFY(agregarPlantilla(g));
    frmJuegoSencillo *b = play::startRevealed(g);
    QVERIFY(b);
    const Tablero &t = play::partida(g).tablero();
    const int rios = columna(t, kRios);
    QVERIFY(rios >= 0 && columna(t, kRefranes) >= 0);
    QCOMPARE(b->cmdCategoria[size_t(rios)]->accessibleName(), kRios);
    const int k = 5 * rios + 2;
    const PreguntaDelTablero q = t.preguntas[size_t(k)];
    QVERIFY(!q.clave.has_value());
    b->cmdpregunta[size_t(k)]->click();
    frmPregunta *w = g.mdi().find<frmPregunta>();
    QVERIFY(w);
    QCOMPARE(w->lblPregunta->text(), q.pregunta);
    QCOMPARE(w->lblPregunta->textFormat(), Qt::PlainText);
    const int right = play::slotShowing(w, q.respuestas[0]);
    QVERIFY(right >= 0);
    w->cmdRes[size_t(right)]->click();
    QCOMPARE(play::partida(g).total(0), 300);
    QCOMPARE(b->lblPunt->text(), QStringLiteral("$ 300"));
}

void TestOwnQuestions::onlyQuestionsOpenedAreRecorded()
{
    // A question counts as asked when its window opens, and only then: the board drawn is
    // not recorded, two questions opened are, with the pack's and the game's own keys.
    TestGame g;
    frmPaquetes *w = agregarPlantilla(g);
    QVERIFY(w);
    w->lstConjuntos->topLevelItem(0)->setCheckState(frmPaquetes::ColConjunto, Qt::Checked);
    Paquetes &paquetes = g.mdi().paquetes();
    frmJuegoSencillo *b = play::startRevealed(g);
    QVERIFY(b);
    QVERIFY(paquetes.hechas().isEmpty());
    const Tablero &t = play::partida(g).tablero();
    QVERIFY(contestar(g, b, 0, 0));
    QVERIFY(contestar(g, b, 29, 1));
    QCOMPARE(QSet<QString>(paquetes.hechas().keyBegin(), paquetes.hechas().keyEnd()),
             (QSet<QString>{t.preguntas[0].enHistorial, t.preguntas[29].enHistorial}));
    QVERIFY(paquetes.hechas().value(t.preguntas[0].enHistorial) < paquetes.hechas().value(t.preguntas[29].enHistorial));
    // Kept in the player's database for the next start.
    QCOMPARE(Paquetes(g.mdi().baseDeDatos(), QString()).hechas().size(), 2);
}

void TestOwnQuestions::twoPlayerGameKeepsTheGamesOwn()
{
    // With a pack in play and the game's own out of play, a two-player board (drawn by the
    // game that leads) still shows the game's own categories and questions, by their keys.
    Cable cable;
    TwoPlayers t(cable);
    QVERIFY(agregarPlantilla(t.game(0)));
    QVERIFY(t.setUp());
    const Tablero &board = t.partida(0)->tablero();
    for (const CategoriaDelTablero &c : board.categorias)
        QVERIFY2(c.clave.has_value(), qPrintable(c.nombre));
    for (const PreguntaDelTablero &p : board.preguntas)
        QVERIFY(p.clave.has_value() && p.enHistorial.isEmpty());
}

QTEST_MAIN(TestOwnQuestions)
#include "tst_ownquestions.moc"
