// The single-player board: the draw of categories and questions, the reveal, the green
// highlight, choosing a question, the status bar and the score label.
#include "PlaySteps.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <map>
#include <set>

using play::Sql;

class TestBoard : public QObject {
    Q_OBJECT
private slots:
    void drawOverManyBoards();
    void sevenCategoriesWithTenQuestionsEach();
    void categoryNamesShownAsTheyStand();
    void loadState();
    void revealStepByStep();
    void noChoiceDuringTheReveal();
    void greenFollowsTheFocus_data();
    void greenFollowsTheFocus();
    void chosenButtonLosesItsGreen();
    void chooseQuestion_data();
    void chooseQuestion();
    void scoreLabelUntilFirstScore();
    void closingTheBoardClosesItsWindows_data();
    void closingTheBoardClosesItsWindows();

private:
    // Checks one board against the database; adds what it drew to the tallies.
    static void checkDraw(TestGame &g, frmJuegoSencillo *b, Sql &sql, int categories, std::set<int> &seenCategories,
                          std::map<int, std::set<int>> &seenQuestions);
    static QList<int> firstTen(Sql &sql, int category);
};

QList<int> TestBoard::firstTen(Sql &sql, int category)
{
    // The order of the index PreguntasIdCategoria: by category, then as stored.
    QList<int> ids;
    for (const QString &r : sql.rows(QStringLiteral("SELECT IdPregunta FROM Preguntas WHERE IdCategoria = %1 "
                                                    "ORDER BY IdCategoria, rowid LIMIT 10").arg(category)))
        ids << r.toInt();
    return ids;
}

void TestBoard::checkDraw(TestGame &g, frmJuegoSencillo *b, Sql &sql, int categories, std::set<int> &seenCategories,
                          std::map<int, std::set<int>> &seenQuestions)
{
    std::set<int> cats;
    std::set<int> questions;
    for (int c = 0; c < 6; ++c) {
        const int cat = *play::partida(g).tablero().categorias[size_t(c)].clave;
        QVERIFY2(cat >= 1 && cat <= categories - 1, qPrintable(QString::number(cat)));
        cats.insert(cat);
        seenCategories.insert(cat);
        QCOMPARE(b->cmdCategoria[size_t(c)]->accessibleName(),
                 sql.value(QStringLiteral("SELECT Categoria FROM Categorias WHERE IdCategoria = %1").arg(cat)));
        const QList<int> ten = firstTen(sql, cat);
        QCOMPARE(ten.size(), 10);
        for (int r = 0; r < 5; ++r) {
            const int k = 5 * c + r;
            const int id = play::preguntaEn(g, k);
            QVERIFY2(ten.contains(id), qPrintable(QStringLiteral("question %1 in column %2").arg(id).arg(c)));
            questions.insert(id);
            seenQuestions[cat].insert(id);
            QCOMPARE(b->cmdpregunta[size_t(k)]->text(), QStringLiteral("$ %1").arg(100 * (r + 1)));
        }
    }
    QCOMPARE(int(cats.size()), 6);
    QCOMPARE(int(questions.size()), 30);
}

void TestBoard::drawOverManyBoards()
{
    // Every drawable category and each of its first ten questions come up, evenly; the reserved
    // category and later questions never.
    TestGame g(20240601);
    MDITribulon &m = g.mdi();
    Sql sql(g.databasePath());
    const int n = sql.value(QStringLiteral("SELECT COUNT(*) FROM Categorias")).toInt();
    QCOMPARE(n, 21);
    frmJuegoSencillo *b = play::startGame(g);
    QVERIFY(b);
    std::set<int> seenCategories;
    std::map<int, std::set<int>> seenQuestions;
    std::set<QList<int>> boards;
    std::map<int, int> categoryCount;  // boards showing the category
    std::map<int, int> questionCount;  // boards showing the question
    const int kBoards = 200;
    for (int i = 0; i < kBoards; ++i) {
        if (i > 0)
            b = play::nextGame(g);
        checkDraw(g, b, sql, n, seenCategories, seenQuestions);
        if (QTest::currentTestFailed())
            return;
        QList<int> drawn;
        for (int k = 0; k < 30; ++k) {
            drawn << play::preguntaEn(g, k);
            ++questionCount[play::preguntaEn(g, k)];
        }
        for (int c = 0; c < 6; ++c)
            ++categoryCount[*play::partida(g).tablero().categorias[size_t(c)].clave];
        boards.insert(drawn);
    }
    // Every drawable category shows up, the last key never; every one of a category's
    // first ten questions can be drawn, the later ones never.
    std::set<int> drawable;
    for (int c = 1; c <= n - 1; ++c)
        drawable.insert(c);
    QCOMPARE(seenCategories, drawable);
    for (int c = 1; c <= n - 1; ++c) {
        const QList<int> ten = firstTen(sql, c);
        QCOMPARE(seenQuestions[c], std::set<int>(ten.begin(), ten.end()));
    }
    // The draws are even: each board shows six of the twenty categories and half of a
    // shown category's ten questions. Chi-square bounds at 0.1 %: 43.82 for 19 degrees of
    // freedom, 27.88 for 9.
    double chi2 = 0;
    const double perCategory = kBoards * 6.0 / (n - 1);
    for (int c = 1; c <= n - 1; ++c)
        chi2 += (categoryCount[c] - perCategory) * (categoryCount[c] - perCategory) / perCategory;
    QVERIFY2(chi2 < 43.82, qPrintable(QStringLiteral("categories: chi2 %1").arg(chi2)));
    for (int c = 1; c <= n - 1; ++c) {
        const double perQuestion = categoryCount[c] / 2.0;
        double q2 = 0;
        for (int id : firstTen(sql, c))
            q2 += (questionCount[id] - perQuestion) * (questionCount[id] - perQuestion) / perQuestion;
        QVERIFY2(q2 < 27.88, qPrintable(QStringLiteral("questions of category %1: chi2 %2").arg(c).arg(q2)));
    }
    QVERIFY(int(boards.size()) > kBoards - 2);  // boards differ from one load to the next
}

void TestBoard::sevenCategoriesWithTenQuestionsEach()
{
    // With exactly seven categories keyed 1 to 7, each playable one holding exactly ten
    // questions (the last at the very end of the table), boards show 1 to 6 in draw order.
    QTemporaryDir dir;
    QStringList statements = {QStringLiteral("DELETE FROM Categorias WHERE IdCategoria > 7"),
                              QStringLiteral("DELETE FROM Preguntas WHERE IdCategoria >= 7")};
    for (int c = 1; c <= 6; ++c)
        statements << QStringLiteral("DELETE FROM Preguntas WHERE IdCategoria = %1 AND rowid NOT IN "
                                     "(SELECT rowid FROM Preguntas WHERE IdCategoria = %1 ORDER BY rowid LIMIT 10)").arg(c);
    const QString path = play::databaseWith(dir, statements);
    QCOMPARE(Sql(path).value(QStringLiteral("SELECT COUNT(*) FROM Preguntas")).toInt(), 60);
    TestGame g(99, path);
    MDITribulon &m = g.mdi();
    Sql sql(g.databasePath());
    frmJuegoSencillo *b = play::startGame(g);
    QVERIFY(b);
    std::set<int> seenCategories;
    std::map<int, std::set<int>> seenQuestions;
    bool reordered = false;
    for (int i = 0; i < 40; ++i) {
        if (i > 0)
            b = play::nextGame(g);
        checkDraw(g, b, sql, 7, seenCategories, seenQuestions);
        if (QTest::currentTestFailed())
            return;
        QList<int> order;
        for (int c = 0; c < 6; ++c)
            order << *play::partida(g).tablero().categorias[size_t(c)].clave;
        reordered = reordered || order != QList<int>({1, 2, 3, 4, 5, 6});
    }
    QCOMPARE(seenCategories, std::set<int>({1, 2, 3, 4, 5, 6}));
    QVERIFY(reordered);  // the six come in draw order
    QVERIFY(g.dialogs.messages.empty());
    QVERIFY(!g.quitStatus.has_value());
}

void TestBoard::categoryNamesShownAsTheyStand()
{
    // Names come from the database: an "&" is shown, not taken as an access key.
    QTemporaryDir dir;
    const QString path =
        play::databaseWith(dir, {QStringLiteral("UPDATE Categorias SET Categoria = 'Arte & <b>Cultura</b>' WHERE IdCategoria < 21")});
    TestGame g(5, path);
    frmJuegoSencillo *b = play::startGame(g);
    QVERIFY(b);
    for (GraphicButton *h : b->cmdCategoria) {
        QCOMPARE(h->accessibleName(), QStringLiteral("Arte & <b>Cultura</b>"));
        QCOMPARE(h->text(), QStringLiteral("Arte && <b>Cultura</b>"));
        QVERIFY(h->shortcut().isEmpty());
    }
}

void TestBoard::loadState()
{
    // A new board: caption, place and size, the player's picture and name, "$ 0000.00", the status bar
    // and every button as laid out.
    TestGame g;
    MDITribulon &m = g.mdi();
    frmJuegoSencillo *b = play::startGame(g, 4, QStringLiteral("Beto"));
    QVERIFY(b);
    QCOMPARE(b->windowTitle(), QStringLiteral("Juego!"));
    QCOMPARE(b->position(), QPoint(0, 0));
    QCOMPARE(b->size(), QSize(790, 494));
    QCOMPARE(play::partida(g).total(0), 0);
    QCOMPARE(m.panel(QStringLiteral("Estado")), QStringLiteral("Juego"));
    QCOMPARE(m.panel(QStringLiteral("Jugador")), QStringLiteral("Jugador Beto"));
    QCOMPARE(m.panel(QStringLiteral("Otros")), QStringLiteral("Seleccione una categoria"));
    QVERIFY(m.mnuJuegoReiniciarJuego->isEnabled());
    QCOMPARE(b->txtNombre->text(), QStringLiteral("Beto"));
    QCOMPARE(play::partida(g).perfil(0).personaje, 5);
    QCOMPARE(b->imgParticipante->picture().cacheKey(), m.context().imlPersonajes().pic(5).cacheKey());
    QCOMPARE(b->lblPunt->text(), QStringLiteral("$ 0000.00"));
    for (int c = 0; c < 6; ++c) {
        QCOMPARE(b->cmdCategoria[size_t(c)]->geometry(), QRect(40 + 88 * c, 18, 89, 46));
        QCOMPARE(b->cmdCategoria[size_t(c)]->background(), QColor(255, 224, 192));
        QCOMPARE(b->cmdCategoria[size_t(c)]->picture().size(), QSize(123, 113));
    }
    for (int k = 0; k < 30; ++k) {
        QCOMPARE(b->cmdpregunta[size_t(k)]->geometry(), QRect(40 + 88 * (k / 5), 96 + 64 * (k % 5), 89, 57));
        QCOMPARE(b->cmdpregunta[size_t(k)]->background(), QColor(255, 224, 192));
    }
    QCOMPARE(b->imgPreguntas->picture().size(), QSize(715, 476));
    QCOMPARE(b->imgPanel->picture().size(), QSize(133, 146));
    QCOMPARE(b->imgMini->picture().size(), QSize(127, 36));
    QCOMPARE(b->MMpregunta->fileName(), g.folder() + QStringLiteral("\\Musica\\Panel.Wav"));
}

void TestBoard::revealStepByStep()
{
    // The reveal shows the headings, then the buttons column by column, one every 150 ms with its
    // sound; then they can be chosen.
    TestGame g;
    MDITribulon &m = g.mdi();
    frmJuegoSencillo *b = play::startGame(g);
    QVERIFY(b);
    QVERIFY(b->tmrmuestra.isActive());
    QCOMPARE(b->tmrmuestra.interval(), 150);
    QCOMPARE(b->intMuestra, 0);
    // Reveal order: the six headings left to right, then the buttons column by column.
    QList<QWidget *> order;
    for (GraphicButton *h : b->cmdCategoria)
        order << h;
    for (GraphicButton *q : b->cmdpregunta)
        order << q;
    g.sound.log.clear();
    for (int t = 0; t <= 36; ++t) {
        if (t > 0)
            b->tmrmuestra_Timer();
        QCOMPARE(b->intMuestra, t);
        for (int i = 0; i < order.size(); ++i)
            QVERIFY2(order[i]->isVisibleTo(b) == (i < t), qPrintable(QStringLiteral("tick %1, element %2").arg(t).arg(i)));
        QStringList expectedSound;
        for (int i = 0; i < t; ++i)
            expectedSound << QStringLiteral("close") << QStringLiteral("open") << QStringLiteral("play");
        QCOMPARE(g.sound.commandsFor(QStringLiteral("\\Musica\\Panel.Wav")), expectedSound);
        int enabled = 0;
        for (GraphicButton *q : b->cmdpregunta)
            enabled += q->isEnabled() ? 1 : 0;
        QCOMPARE(enabled, t < 36 ? 0 : 30);
        QCOMPARE(b->tmrmuestra.isActive(), t < 36);
    }
    QVERIFY(b->isWindowEnabled());
    QVERIFY(!m.find<frmPregunta>());
}

void TestBoard::noChoiceDuringTheReveal()
{
    // No question can be chosen before the last button has appeared.
    TestGame g;
    MDITribulon &m = g.mdi();
    frmJuegoSencillo *b = play::startGame(g);
    for (int t = 0; t < 35; ++t)
        b->tmrmuestra_Timer();
    // Every button but the last is on show, none can be chosen yet.
    b->cmdpregunta[0]->click();
    b->cmdpregunta[28]->click();
    QVERIFY(!m.find<frmPregunta>());
    QCOMPARE(b->cmdpregunta[0]->text(), QStringLiteral("$ 100"));
    QVERIFY(b->isWindowEnabled());
    b->tmrmuestra_Timer();
    b->cmdpregunta[0]->click();
    QVERIFY(m.find<frmPregunta>());
}

void TestBoard::greenFollowsTheFocus_data()
{
    QTest::addColumn<QList<int>>("pointedAt");  // buttons the mouse passes over, in order
    QTest::addColumn<QList<int>>("tabs");       // then this many Tab presses, one by one
    QTest::newRow("one button") << QList<int>{12} << QList<int>{};
    QTest::newRow("across columns") << QList<int>{0, 7, 29, 3} << QList<int>{};
    QTest::newRow("same button twice") << QList<int>{5, 5, 6} << QList<int>{};
    QTest::newRow("then the keyboard") << QList<int>{10} << QList<int>{1, 1, 1};
}

void TestBoard::greenFollowsTheFocus()
{
    // The green highlight follows the mouse and the Tab key, one question button at a time, never a heading.
    QFETCH(QList<int>, pointedAt);
    QFETCH(QList<int>, tabs);
    TestGame g;
    MDITribulon &m = g.mdi();
    frmJuegoSencillo *b = play::startRevealed(g);
    QVERIFY(b);
    // Focus events need an active window; no timer of the game runs at this point.
    m.QMainWindow::show();
    m.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m));
    const QColor green(125, 255, 125), normal(255, 224, 192);
    auto greens = [&] {
        QList<int> out;
        for (int k = 0; k < 30; ++k)
            if (b->cmdpregunta[size_t(k)]->background() == green)
                out << k;
            else if (b->cmdpregunta[size_t(k)]->background() != normal)
                out << -1;
        return out;
    };
    QVERIFY(greens().size() <= 1);  // at most the button the window gave its focus to
    for (int k : pointedAt) {
        QWidget *w = b->cmdpregunta[size_t(k)];
        QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), w->mapToGlobal(QPointF(10, 10)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w, &move);
        QCOMPARE(greens(), QList<int>{k});
        QVERIFY(w->hasFocus());
    }
    int at = pointedAt.last();
    for (int step : tabs) {
        Q_UNUSED(step);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const int now = int(std::find(b->cmdpregunta.begin(), b->cmdpregunta.end(), QApplication::focusWidget())
                            - b->cmdpregunta.begin());
        QVERIFY(now != at && now < 30);
        QCOMPARE(greens(), QList<int>{now});
        at = now;
    }
    for (GraphicButton *h : b->cmdCategoria)
        QCOMPARE(h->background(), normal);
}

void TestBoard::chosenButtonLosesItsGreen()
{
    // A chosen button loses its green and, once played, never takes the focus again.
    TestGame g;
    MDITribulon &m = g.mdi();
    frmJuegoSencillo *b = play::startRevealed(g);
    QVERIFY(b);
    m.QMainWindow::show();
    m.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m));
    const QColor green(125, 255, 125);
    GraphicButton *chosen = b->cmdpregunta[8];
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), chosen->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(chosen, &move);
    QCOMPARE(chosen->background(), green);
    QTest::mouseClick(chosen, Qt::LeftButton);
    frmPregunta *q = m.find<frmPregunta>();
    QVERIFY(q);
    q->cmdRes[size_t(play::rightSlot(g, q, play::preguntaEn(g, 8)))]->click();
    m.find<frmRespuesta>()->cmdAceptar->click();
    QVERIFY(b->isWindowEnabled());
    QCOMPARE(chosen->background(), QColor(255, 224, 192));
    int greens = 0;
    for (GraphicButton *btn : b->cmdpregunta)
        greens += btn->background() == green ? 1 : 0;
    QVERIFY(greens <= 1);
    // Pointing at the played button does not take the focus any more.
    QApplication::sendEvent(chosen, &move);
    QVERIFY(!chosen->hasFocus());
    QCOMPARE(chosen->background(), QColor(255, 224, 192));
}

void TestBoard::chooseQuestion_data()
{
    QTest::addColumn<int>("k");
    QTest::newRow("$100, first column") << 0;
    QTest::newRow("$500, first column") << 4;
    QTest::newRow("$300, third column") << 12;
    QTest::newRow("$200, last column") << 26;
    QTest::newRow("$500, last column") << 29;
}

void TestBoard::chooseQuestion()
{
    // Choosing empties and disables the button, disables the board and opens its question; the button
    // stays played.
    QFETCH(int, k);
    TestGame g;
    MDITribulon &m = g.mdi();
    frmJuegoSencillo *b = play::startRevealed(g);
    QVERIFY(b);
    const int id = play::preguntaEn(g, k);
    b->cmdpregunta[size_t(k)]->click();
    QCOMPARE(play::partida(g).abierta()->valor, 100 * (k % 5 + 1));
    QCOMPARE(play::partida(g).abierta()->boton, k);
    QVERIFY(!b->isWindowEnabled());
    QVERIFY(b->subWindow()->isVisibleTo(&m));
    frmPregunta *q = m.find<frmPregunta>();
    QVERIFY(q);
    Sql sql(g.databasePath());
    QCOMPARE(q->lblPregunta->text(), sql.value(QStringLiteral("SELECT Pregunta FROM Preguntas WHERE IdPregunta = %1").arg(id)));
    QVERIFY(b->cmdpregunta[size_t(k)]->text().isEmpty());
    QVERIFY(!b->cmdpregunta[size_t(k)]->isEnabled());
    // While the question is open no other button reacts.
    const int other = (k + 7) % 30;
    b->cmdpregunta[size_t(other)]->click();
    QCOMPARE(play::partida(g).abierta()->boton, k);
    QCOMPARE(b->cmdpregunta[size_t(other)]->text(), QStringLiteral("$ %1").arg(100 * (other % 5 + 1)));
    // After the answer the button stays empty and disabled for the rest of the game.
    const int slot = play::rightSlot(g, q, id);
    q->cmdRes[size_t(slot)]->click();
    m.find<frmRespuesta>()->cmdAceptar->click();
    QVERIFY(b->isWindowEnabled());
    QVERIFY(!m.find<frmPregunta>());
    QVERIFY(b->cmdpregunta[size_t(k)]->text().isEmpty());
    QVERIFY(!b->cmdpregunta[size_t(k)]->isEnabled());
    b->cmdpregunta[size_t(k)]->click();
    b->cmdpregunta_Click(k);  // even a click that reaches the handler
    QVERIFY(!m.find<frmPregunta>());
    QVERIFY(b->isWindowEnabled());
    // The other buttons still can be chosen.
    for (int j = 0; j < 30; ++j)
        QCOMPARE(b->cmdpregunta[size_t(j)]->isEnabled(), j != k);
    QCOMPARE(play::partida(g).jugadas(), 1);
}

void TestBoard::scoreLabelUntilFirstScore()
{
    // The score label shows "$ 0000.00" until the first question is scored.
    TestGame g;
    MDITribulon &m = g.mdi();
    frmJuegoSencillo *b = play::startGame(g);
    QCOMPARE(b->lblPunt->text(), QStringLiteral("$ 0000.00"));
    play::reveal(b);
    QCOMPARE(b->lblPunt->text(), QStringLiteral("$ 0000.00"));
    b->cmdpregunta[3]->click();
    QCOMPARE(b->lblPunt->text(), QStringLiteral("$ 0000.00"));
    frmPregunta *q = m.find<frmPregunta>();
    q->cmdRes[size_t(play::wrongSlot(g, q, play::preguntaEn(g, 3)))]->click();
    QCOMPARE(b->lblPunt->text(), QStringLiteral("$ -400"));
}

void TestBoard::closingTheBoardClosesItsWindows_data()
{
    QTest::addColumn<QString>("stage");   // how far the question has gone
    QTest::addColumn<bool>("byMenu");     // restart from the menu instead of the frame
    QTest::newRow("question open, frame") << "question" << false;
    QTest::newRow("right answer open, frame") << "right" << false;
    QTest::newRow("wrong answer open, frame") << "wrong" << false;
    QTest::newRow("question open, menu") << "question" << true;
    QTest::newRow("wrong answer open, menu") << "wrong" << true;
}

void TestBoard::closingTheBoardClosesItsWindows()
{
    // Closing the board (its frame, or restarting) closes the question and answer windows; nothing of
    // theirs runs on.
    QFETCH(QString, stage);
    QFETCH(bool, byMenu);
    TestGame g;
    MDITribulon &m = g.mdi();
    frmJuegoSencillo *b = play::startRevealed(g);
    b->cmdpregunta[1]->click();
    frmPregunta *q = m.find<frmPregunta>();
    QVERIFY(q);
    frmRespuesta *a = nullptr;
    if (stage != QLatin1String("question")) {
        const bool right = stage == QLatin1String("right");
        const int slot = right ? play::rightSlot(g, q, play::preguntaEn(g, 1)) : play::wrongSlot(g, q, play::preguntaEn(g, 1));
        q->cmdRes[size_t(slot)]->click();
        a = m.find<frmRespuesta>();
        QVERIFY(a);
    }
    if (byMenu) {
        g.dialogs.answers.push_back(MsgResult::Yes);
        m.mnuJuegoReiniciarJuego->trigger();
        QVERIFY(m.find<frmPersonajes>());
    } else {
        b->subWindow()->close();
    }
    QVERIFY(!m.find<frmJuegoSencillo>());
    QVERIFY(!m.find<frmPregunta>());
    QVERIFY(!m.find<frmRespuesta>());
    // Nothing of theirs keeps running: no clock, no "Tiempo!!!!!!!!!!!" later.
    QVERIFY(!q->tmrCalaca.isActive());
    g.clock()->advance(10000);
    if (a)
        QVERIFY(!a->Timer2.isActive());
    QVERIFY(!b->tmrmuestra.isActive());
    QVERIFY(g.dialogs.messages.size() == (byMenu ? 1u : 0u));
    play::releaseUnloaded();
    QVERIFY(!m.find<frmJuegoSencillo>());
    QVERIFY(!g.quitStatus.has_value());
}

QTEST_MAIN(TestBoard)
#include "tst_board.moc"
