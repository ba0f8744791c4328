// The Tab key in every window follows the screen: left to right along a row of buttons,
// top to bottom down a window; on a board, down each category's column, column after
// column.
#include "../single/PlaySteps.h"
#include "support/Cable.h"
#include "support/TwoPlayers.h"

#include "shell/TitleScreen.h"
#include "shell/frmAyuda.h"
#include "shell/frmacerca.h"

#include <QPlainTextEdit>
#include <QtTest>

namespace {

// The widgets of `form` that the Tab key stops at, in the order it visits them, starting
// from the first one in the focus chain.
QList<QWidget *> tabChain(QWidget *form)
{
    auto stop = [form](QWidget *w) {
        return w != form && form->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()
            && w->isVisibleTo(form) && !w->focusProxy();
    };
    QList<QWidget *> chain;
    QWidget *w = form->nextInFocusChain();
    for (int guard = 0; guard < 1000 && w != form; ++guard, w = w->nextInFocusChain())
        if (stop(w) && !chain.contains(w))
            chain << w;
    return chain;
}

template <class T, size_t N> QList<QWidget *> widgets(const std::array<T *, N> &a)
{
    QList<QWidget *> l;
    for (T *w : a)
        l << w;
    return l;
}

} // namespace

class TestTabOrder : public QObject {
    Q_OBJECT
private slots:
    void singlePlayerWindows();
    void twoPlayerWindows();
    void shellWindows();
};

void TestTabOrder::singlePlayerWindows()
{
    // The Tab key goes through every single-player window's controls in the order they stand.
    TestGame g;
    MDITribulon &m = g.mdi();
    m.mnuJuegoIniciar->trigger();
    frmPersonajes *p = m.find<frmPersonajes>();
    QCOMPARE(tabChain(p), QList<QWidget *>({p->cboPersonajes, p->txtNombre, p->txtOrigen, p->txtDescripcion, p->cmdAceptar}));

    frmJuegoSencillo *b = play::chooseCharacter(g);
    play::reveal(b);
    QCOMPARE(tabChain(b), widgets(b->cmdpregunta));

    b->cmdpregunta[1]->click();
    frmPregunta *q = m.find<frmPregunta>();
    QCOMPARE(tabChain(q), widgets(q->cmdRes));
    q->cmdRes[0]->click();
    frmRespuesta *a = m.find<frmRespuesta>();
    QCOMPARE(tabChain(a), QList<QWidget *>{a->cmdAceptar});
    a->cmdAceptar->click();

    frmFinal *f = play::finishWith(g, b, 1000);
    QVERIFY(f);
    QCOMPARE(tabChain(f), QList<QWidget *>({f->cmdPosiciones, f->cmdReiniciar, f->cmdSalir}));
    f->cmdPosiciones->click();
    frmRecord *r = m.find<frmRecord>();
    QCOMPARE(tabChain(r), QList<QWidget *>{r->cmdAceptar});
}

void TestTabOrder::twoPlayerWindows()
{
    // The Tab key goes through every two-player window's controls in the order they stand.
    Cable cable;
    TwoPlayers p(cable);
    QVERIFY(p.openConnection(0, 0, QStringLiteral("Ana")) && p.openConnection(1, 1, QStringLiteral("Bruno")));
    frmEspera *e = p.mdi(0).find<frmEspera>();
    QCOMPARE(tabChain(e), QList<QWidget *>({e->cboPuertos, e->cmdCancelar}));
    p.pickPort(0);
    p.settle();
    p.pickPort(1);
    QVERIFY(p.settle([&] { return p.sesion(0)->esMaestro(); }) && p.completeSetUp());
    p.reveal(0);
    p.reveal(1);
    QCOMPARE(tabChain(p.board(0)), widgets(p.board(0)->cmdpregunta));
    QVERIFY(p.choose(0, 0) && p.buzz(0));
    QCOMPARE(tabChain(p.question(0)), widgets(p.question(0)->cmdRes));
    QVERIFY(p.answer(0, true));
    QCOMPARE(tabChain(p.answerWindow(0)), QList<QWidget *>{p.answerWindow(0)->cmdAceptar});
    QVERIFY(p.accept(0));
    p.mdi(0).context().show<frmFinalRed>();
    frmFinalRed *f = p.finalWindow(0);
    QCOMPARE(tabChain(f), QList<QWidget *>({f->cmdPosiciones, f->cmdSalir}));
}

void TestTabOrder::shellWindows()
{
    // The Tab key goes through the title screen's, the help's and the About window's controls.
    TestGame g;
    MDITribulon &m = g.mdi();
    QCOMPARE(tabChain(&m.title()), QList<QWidget *>{m.title().cmdSonido});
    m.mnuAyudaAyuda->trigger();
    frmAyuda *help = m.find<frmAyuda>();
    QCOMPARE(tabChain(help), QList<QWidget *>{help->txtAyuda});
    m.mnuAyudaAcercade->trigger();
    frmacerca *about = m.find<frmacerca>();
    QCOMPARE(tabChain(about), QList<QWidget *>{about->cmdAceptar});
}

QTEST_MAIN(TestTabOrder)
#include "tst_taborder.moc"
