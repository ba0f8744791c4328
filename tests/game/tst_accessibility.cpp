// What a screen reader reads: every label a player reads exposes the text it shows now,
// after it changes, through the accessibility interface.
#include "../single/PlaySteps.h"
#include "support/Cable.h"
#include "support/TwoPlayers.h"

#include <QAccessible>
#include <QtTest>

namespace {

QString spoken(QWidget *w)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void singlePlayerLabels();
    void twoPlayerLabels();
};

void TestAccessibility::singlePlayerLabels()
{
    // The score, the question, its answers and the final name and score read as shown.
    TestGame g;
    frmJuegoSencillo *b = play::startRevealed(g, 4, QStringLiteral("Lucía"));
    QVERIFY(b);
    QCOMPARE(spoken(b->lblPunt), QStringLiteral("$ 0000.00"));
    QVERIFY(play::answer(g, b, 3, true));
    QCOMPARE(b->lblPunt->text(), QStringLiteral("$ 400"));
    QCOMPARE(spoken(b->lblPunt), QStringLiteral("$ 400"));

    b->cmdpregunta[8]->click();
    frmPregunta *q = g.mdi().find<frmPregunta>();
    QVERIFY(q);
    QVERIFY(!q->lblPregunta->text().isEmpty());
    QCOMPARE(spoken(q->lblPregunta), q->lblPregunta->text());
    for (QLabel *l : q->lblRes)
        QCOMPARE(spoken(l), l->text());
    QCOMPARE(spoken(q->cmdRes[2]), QStringLiteral("Respuesta 3"));
    q->cmdRes[size_t(play::rightSlot(g, q, play::preguntaEn(g, 8)))]->click();
    g.mdi().find<frmRespuesta>()->cmdAceptar->click();

    frmFinal *f = play::finishWith(g, b, 2200);
    QVERIFY(f);
    QCOMPARE(spoken(f->lblNombre), QStringLiteral("Lucía"));
    QCOMPARE(spoken(f->lblPuntaje), QStringLiteral("Puntaje Final: $2200.00"));
}

void TestAccessibility::twoPlayerLabels()
{
    // Both scores of the two-player board, and the connection window's message, read as shown.
    Cable cable;
    TwoPlayers p(cable);
    QVERIFY(p.openConnection(0, 0, QStringLiteral("Ana")));
    frmEspera *e = p.mdi(0).find<frmEspera>();
    QCOMPARE(spoken(e->lblMensaje), QStringLiteral("Elija un puerto para la conexión"));
    p.mdi(0).unload<frmJuegoRed>();
    QCoreApplication::sendPostedEvents();

    QVERIFY(p.connect(0));
    QVERIFY(p.play(0, 1, 1, false));
    QCOMPARE(spoken(p.board(1)->lblPunt), QStringLiteral("$ -200.00"));
    QCOMPARE(spoken(p.board(0)->lblPunt2), QStringLiteral("$-200.00"));
    QCOMPARE(spoken(p.board(0)->lblPunt), QStringLiteral("$ 0000.00"));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
