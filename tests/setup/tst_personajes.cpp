// Character and name selection: the list, the picks, the name prompt, and what the
// accept hands on to the board (or, in the two-player mode, the notice that it is not
// there yet).
#include "../single/PlaySteps.h"

#include "duo/ControladorRed.h"
#include "duo/frmEspera.h"
#include "duo/frmJuegoRed.h"

#include <QMdiSubWindow>
#include <QStatusBar>
#include <QtTest>

using play::Sql;

class TestPersonajes : public QObject {
    Q_OBJECT
private slots:
    void openingState();
    void pickShowsTheCharacter_data();
    void pickShowsTheCharacter();
    void acceptBeforeAnyPick();
    void secondPickWins();
    void nameIsAskedUntilGiven_data();
    void nameIsAskedUntilGiven();
    void applauseStartsBeforeThePrompt();
    void acceptOpensTheBoard();
    void twoPlayerModeOpensTheConnection();
    void promptEndsWithTheProgram();

private:
    static frmPersonajes *open(TestGame &g)
    {
        g.mdi().mnuJuegoIniciar->trigger();
        return g.mdi().find<frmPersonajes>();
    }
    static void pick(frmPersonajes *p, int index)
    {
        p->cboPersonajes->setCurrentIndex(index);
        emit p->cboPersonajes->activated(index);
    }
};

void TestPersonajes::openingState()
{
    // The character window opens with the 24 characters in list order, nothing picked, the status bar
    // and menu as set for the choice.
    TestGame g;
    MDITribulon &m = g.mdi();
    QVERIFY(!m.mnuJuegoPuntajes->isEnabled());
    frmPersonajes *p = open(g);
    QVERIFY(p);
    QCOMPARE(p->windowTitle(), QStringLiteral("Pernonajes"));
    QCOMPARE(p->position(), QPoint(0, 0));
    QCOMPARE(p->size(), QSize(623, 398));
    QVERIFY(!(p->subWindow()->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(p->subWindow()->isVisibleTo(&m));

    // The 24 names in key order, not sorted by name.
    Sql sql(g.databasePath());
    const QStringList names = sql.rows(QStringLiteral("SELECT NombrePer FROM Personajes ORDER BY IDPersonaje"));
    QCOMPARE(names.size(), 24);
    QStringList listed;
    for (int i = 0; i < p->cboPersonajes->count(); ++i)
        listed << p->cboPersonajes->itemText(i);
    QCOMPARE(listed, names);
    QVERIFY(listed != [&] { QStringList s = names; s.sort(); return s; }());

    // Nothing picked yet.
    QCOMPARE(p->cboPersonajes->currentIndex(), -1);
    QCOMPARE(p->cboPersonajes->placeholderText(), QStringLiteral("Elija a un personaje"));
    QVERIFY(p->imgPersonaje->picture().isNull());
    QCOMPARE(p->intIdPersonaje, qint16(0));
    QCOMPARE(p->imgFondo->picture().cacheKey(), m.context().imlPersonajes().pic(QStringLiteral("fondo")).cacheKey());
    QCOMPARE(p->lblpersonajes->text(), QStringLiteral("ELIJA A UN PERSONAJE"));
    QCOMPARE(p->cmdAceptar->text(), QStringLiteral("&Aceptar"));

    // The main window around it.
    QCOMPARE(m.panel(QStringLiteral("Estado")), QStringLiteral("Selección de personajes"));
    QCOMPARE(m.panel(QStringLiteral("Jugador")), QStringLiteral("Jugador: "));
    QVERIFY(m.mnuJuegoPuntajes->isEnabled());
    QVERIFY(m.mnuJuegoReiniciarJuego->isVisible());
    QVERIFY(!m.mnuJuegoReiniciarJuego->isEnabled());
    QVERIFY(m.staJuego->isVisibleTo(&m));
    QVERIFY(m.staJuego->isEnabled());
}

void TestPersonajes::pickShowsTheCharacter_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("first") << 0;
    QTest::newRow("middle") << 11;
    QTest::newRow("last") << 23;
}

void TestPersonajes::pickShowsTheCharacter()
{
    // A pick shows that character's picture, name, origin and description, as the database has them.
    QFETCH(int, index);
    TestGame g;
    frmPersonajes *p = open(g);
    pick(p, index);
    Sql sql(g.databasePath());
    const QString name = p->cboPersonajes->itemText(index);
    const QStringList row = sql.value(QStringLiteral("SELECT IDPersonaje, Nacionalidad, Descripcion FROM Personajes "
                                                     "WHERE NombrePer = '%1'").arg(name))
                                .split(QLatin1Char('|'));
    QCOMPARE(row.size(), 3);
    QCOMPARE(p->intIdPersonaje, qint16(row[0].toInt()));
    QCOMPARE(p->imgPersonaje->picture().cacheKey(), g.mdi().context().imlPersonajes().pic(row[0].toInt()).cacheKey());
    QCOMPARE(p->txtNombre->text(), name);
    QCOMPARE(p->txtOrigen->text(), row[1]);
    QCOMPARE(p->txtDescripcion->toPlainText(), row[2]);
}

void TestPersonajes::acceptBeforeAnyPick()
{
    // "Aceptar" before any pick only says "No ha elejido a su personaje": no applause, no prompt; the
    // window stays.
    TestGame g;
    frmPersonajes *p = open(g);
    g.sound.log.clear();
    p->cmdAceptar->click();
    QCOMPARE(g.dialogs.texts(), QStringList{QStringLiteral("No ha elejido a su personaje")});
    QCOMPARE(g.dialogs.messages.front().icon, MsgIcon::Critical);
    QCOMPARE(g.dialogs.messages.front().buttons, MsgButtons::Ok);
    QVERIFY(g.dialogs.prompts.isEmpty());
    QVERIFY(g.sound.log.isEmpty());
    // The window stays as it was and can still be used.
    QCOMPARE(g.mdi().find<frmPersonajes>(), p);
    QVERIFY(!g.mdi().find<frmJuegoSencillo>());
    QVERIFY(!g.mdi().juegoSencillo());
    pick(p, 5);
    p->cmdAceptar->click();
    QCOMPARE(g.dialogs.messages.size(), size_t(1));
    QCOMPARE(g.dialogs.prompts.size(), 1);
    QVERIFY(g.mdi().find<frmJuegoSencillo>());
}

void TestPersonajes::secondPickWins()
{
    // The character picked last is the one taken, and its name is proposed.
    TestGame g;
    frmPersonajes *p = open(g);
    pick(p, 3);
    pick(p, 16);
    const QString second = p->cboPersonajes->itemText(16);
    Sql sql(g.databasePath());
    const int id = sql.value(QStringLiteral("SELECT IDPersonaje FROM Personajes WHERE NombrePer = '%1'").arg(second)).toInt();
    p->cmdAceptar->click();
    QCOMPARE(g.dialogs.promptDefaults, QStringList{second});
    QCOMPARE(g.mdi().juegoSencillo()->partida().perfil(0).personaje, id);
    QCOMPARE(g.mdi().juegoSencillo()->partida().perfil(0).nombre, second);  // the pre-filled name taken unchanged
    frmJuegoSencillo *b = g.mdi().find<frmJuegoSencillo>();
    QVERIFY(b);
    QCOMPARE(b->imgParticipante->picture().cacheKey(), g.mdi().context().imlPersonajes().pic(id).cacheKey());
}

void TestPersonajes::nameIsAskedUntilGiven_data()
{
    QTest::addColumn<bool>("red");             // the two-computer game's prompt
    QTest::addColumn<QStringList>("answers");  // what the player types, one per prompt
    QTest::addColumn<QStringList>("boxes");    // the messages between the prompts
    QTest::addColumn<QString>("name");
    const QString empty = QStringLiteral("Escriba su nombre porfavor");
    const QString notice = QStringLiteral("«Fallo!» no puede ser un nombre: el juego en red lo usa para avisar que la "
                                          "comunicación falló. Escriba otro nombre.");
    QTest::newRow("typed at once") << false << QStringList{"Valeria"} << QStringList{} << "Valeria";
    QTest::newRow("one empty answer") << false << QStringList{"", "Lalo"} << QStringList{empty} << "Lalo";
    QTest::newRow("cancel three times") << false << QStringList{"", "", "", "Ximena"} << QStringList{empty, empty, empty} << "Ximena";
    QTest::newRow("one space is no name") << false << QStringList{" ", "Lalo"} << QStringList{empty} << "Lalo";
    QTest::newRow("spaces only are no name, two computers") << true << QStringList{"     ", "Lalo"} << QStringList{empty} << "Lalo";
    QTest::newRow("spaces at either end go") << false << QStringList{"", "  Pepe "} << QStringList{empty} << "Pepe";
    QTest::newRow("cut to the longest name") << false << QStringList{"Maximiliano Alejandro"} << QStringList{} << "Maximiliano Ale";
    QTest::newRow("the line's failure notice, two computers") << true << QStringList{"Fallo!", "Fallo"} << QStringList{notice} << "Fallo";
    QTest::newRow("the line's failure notice in spaces") << false << QStringList{"  Fallo! ", "Rita"} << QStringList{notice} << "Rita";
}

void TestPersonajes::nameIsAskedUntilGiven()
{
    // The name is asked until it can be taken: without spaces at either end, not empty (Cancel
    // included) and not the two-computer line's failure notice, each refusal told; at most 15
    // characters, with one applause.
    QFETCH(bool, red);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, boxes);
    QFETCH(QString, name);
    TestGame g;
    MDITribulon &m = g.mdi();
    if (red)
        m.mnuJuegoRed->trigger();
    else
        m.mnuJuegoIniciar->trigger();
    frmPersonajes *p = m.find<frmPersonajes>();
    QVERIFY(p);
    pick(p, 7);
    const QString proposed = p->cboPersonajes->itemText(7);
    for (const QString &a : answers)
        g.dialogs.inputs.push_back(a);
    g.sound.log.clear();
    p->cmdAceptar->click();

    QCOMPARE(g.dialogs.prompts, QStringList(answers.size(), QStringLiteral("Escriba su nombre")));
    QCOMPARE(g.dialogs.promptDefaults, QStringList(answers.size(), proposed));
    QCOMPARE(g.dialogs.texts(), boxes);
    for (const ShownMessage &msg : g.dialogs.messages)
        QCOMPARE(msg.icon, MsgIcon::Critical);
    QVERIFY(red ? m.juegoEnRed() != nullptr : m.juegoSencillo() != nullptr);
    const Perfil jugador = red ? m.juegoEnRed()->jugador().perfil() : m.juegoSencillo()->partida().perfil(0);
    QCOMPARE(jugador.nombre, name);
    QVERIFY(jugador.nombre.size() <= Perfil::kMaxNombre);
    QCOMPARE(jugador.personaje, 8);
    // One applause, however often the name was asked.
    const QString file = g.folder() + QStringLiteral("\\Musica\\Aplauso.wav");
    QCOMPARE(g.sound.log.filter(QStringLiteral("Aplauso")), QStringList({file + QStringLiteral("|Open"), file + QStringLiteral("|Play")}));
    QVERIFY(!m.find<frmPersonajes>());
    if (red)
        return;
    frmJuegoSencillo *b = m.find<frmJuegoSencillo>();
    QVERIFY(b);
    QCOMPARE(b->txtNombre->text(), name);
}

void TestPersonajes::applauseStartsBeforeThePrompt()
{
    // The applause starts before the name is asked and nothing stops it.
    TestGame g;
    frmPersonajes *p = open(g);
    pick(p, 0);
    g.sound.log.clear();
    QStringList heardWhileAsked;
    g.dialogs.whileShown = [&] { heardWhileAsked = g.sound.commandsFor(QStringLiteral("Aplauso.wav")); };
    p->cmdAceptar->click();
    QCOMPARE(heardWhileAsked, QStringList({QStringLiteral("Open"), QStringLiteral("Play")}));
    // Nothing stops it afterwards.
    QCOMPARE(g.sound.commandsFor(QStringLiteral("Aplauso.wav")), heardWhileAsked);
}

void TestPersonajes::acceptOpensTheBoard()
{
    // The accepted name opens the single-player board and closes the character window; a new show
    // starts afresh.
    TestGame g;
    MDITribulon &m = g.mdi();
    frmPersonajes *p = open(g);
    pick(p, 2);
    g.dialogs.inputs.push_back(QStringLiteral("Rosa"));
    p->cmdAceptar->click();
    QVERIFY(!m.find<frmPersonajes>());
    frmJuegoSencillo *b = m.find<frmJuegoSencillo>();
    QVERIFY(b);
    QVERIFY(b->subWindow()->isVisibleTo(&m));
    QVERIFY(m.staJuego->isVisibleTo(&m));
    QCOMPARE(m.panel(QStringLiteral("Jugador")), QStringLiteral("Jugador Rosa"));
    QVERIFY(g.dialogs.messages.empty());
    play::releaseUnloaded();
    QVERIFY(!m.find<frmPersonajes>());
    // A new show loads a fresh window with nothing picked.
    QVERIFY(m.mnuJuegoReiniciarJuego->isEnabled());
    g.dialogs.answers.push_back(MsgResult::Yes);
    m.mnuJuegoReiniciarJuego->trigger();
    frmPersonajes *again = m.find<frmPersonajes>();
    QVERIFY(again);
    QCOMPARE(again->cboPersonajes->currentIndex(), -1);
    QCOMPARE(again->cboPersonajes->count(), 24);
    QCOMPARE(again->intIdPersonaje, qint16(0));
}

void TestPersonajes::twoPlayerModeOpensTheConnection()
{
    // In the two-player mode the accept opens the connection window with the board behind it.
    TestGame g;
    MDITribulon &m = g.mdi();
    m.mnuJuegoRed->trigger();
    frmPersonajes *p = m.find<frmPersonajes>();
    QVERIFY(p);
    QVERIFY(m.bolRed());
    pick(p, 9);
    g.dialogs.inputs.push_back(QStringLiteral("Nacho"));
    p->cmdAceptar->click();
    QVERIFY(g.dialogs.messages.empty());
    QVERIFY(!m.find<frmPersonajes>());
    QVERIFY(!m.find<frmJuegoSencillo>());
    QVERIFY(m.find<frmEspera>());
    QVERIFY(m.find<frmJuegoRed>());
    QVERIFY(!m.juegoSencillo());
    QCOMPARE(m.juegoEnRed()->jugador().perfil().personaje, 10);
    QCOMPARE(m.juegoEnRed()->jugador().perfil().nombre, QStringLiteral("Nacho"));
    QVERIFY(m.staJuego->isVisibleTo(&m));
    QVERIFY(!g.quitStatus.has_value());
}

void TestPersonajes::promptEndsWithTheProgram()
{
    // While the program ends, the name prompt gives no answer: it is not asked again, no
    // message follows, and no game begins.
    TestGame g;
    frmPersonajes *p = open(g);
    pick(p, 2);
    g.dialogs.ending = true;
    p->cmdAceptar->click();
    QCOMPARE(g.dialogs.prompts.size(), 1);
    QVERIFY(g.dialogs.messages.empty());
    QVERIFY(!g.mdi().juegoSencillo());
    QVERIFY(!g.mdi().find<frmJuegoSencillo>());
    QCOMPARE(g.mdi().find<frmPersonajes>(), p);
}

QTEST_MAIN(TestPersonajes)
#include "tst_personajes.moc"
