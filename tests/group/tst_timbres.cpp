// The group game's buzzers: which keys and buttons may be taken, who owns which, a ninth
// player, a controller pulled out and taken over by a key, which presses answer for the
// player with the buzzer, and the keyboard's buzzers in the program's event loop.
#include "support/VirtualClock.h"

#include "group/TeclasDeTimbre.h"
#include "group/Timbres.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QtTest>

Q_DECLARE_METATYPE(Timbre)

class TestTimbres : public QObject {
    Q_OBJECT
private slots:
    void keysThatMayBeBuzzers_data();
    void keysThatMayBeBuzzers();
    void joining_data();
    void joining();
    void unpluggedControllerIsTakenOver();
    void answerPresses_data();
    void answerPresses();
    void keyboardBuzzers();
    void keyPressesAreTimedByTheirEvents();
};

void TestTimbres::keysThatMayBeBuzzers_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("buzzer");
    QTest::newRow("A") << int(Qt::Key_A) << true;
    QTest::newRow("Z") << int(Qt::Key_Z) << true;
    QTest::newRow("0") << int(Qt::Key_0) << true;
    QTest::newRow("9") << int(Qt::Key_9) << true;
    QTest::newRow("Enter") << int(Qt::Key_Return) << false;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << false;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << false;
    QTest::newRow("left") << int(Qt::Key_Left) << false;
    QTest::newRow("down") << int(Qt::Key_Down) << false;
    QTest::newRow("F11") << int(Qt::Key_F11) << false;
    QTest::newRow("space") << int(Qt::Key_Space) << false;
    QTest::newRow("Ñ") << int(Qt::Key_Ntilde) << false;
}

void TestTimbres::keysThatMayBeBuzzers()
{
    // Letters A to Z and digits are buzzers; Enter, Esc, the arrows, F11 and the rest are not.
    QFETCH(int, key);
    QFETCH(bool, buzzer);
    QCOMPARE(teclaDeTimbre(key), buzzer);
    Timbres t;
    QCOMPARE(t.unir(Timbre::deTecla(key)) == Timbres::Alta::Unido, buzzer);
}

void TestTimbres::joining_data()
{
    QTest::addColumn<QList<Timbre>>("presses");
    QTest::addColumn<QList<int>>("outcomes");  // Timbres::Alta of each
    using A = Timbres::Alta;
    const auto k = [](int key) { return Timbre::deTecla(key); };
    const auto b = [](int m, int n) { return Timbre::deBoton(m, n); };
    QTest::newRow("two keys") << QList<Timbre>{k(Qt::Key_Q), k(Qt::Key_P)} << QList<int>{int(A::Unido), int(A::Unido)};
    QTest::newRow("a key taken") << QList<Timbre>{k(Qt::Key_Q), k(Qt::Key_Q)} << QList<int>{int(A::Unido), int(A::Ocupado)};
    QTest::newRow("two buttons of one controller")
        << QList<Timbre>{b(0, 0), b(0, 1), b(0, 0)} << QList<int>{int(A::Unido), int(A::Unido), int(A::Ocupado)};
    QTest::newRow("the same button of two controllers")
        << QList<Timbre>{b(3, 2), b(4, 2)} << QList<int>{int(A::Unido), int(A::Unido)};
    QList<Timbre> nine;
    QList<int> eight;
    for (int i = 0; i < 9; ++i) {
        nine << (i % 2 ? k(Qt::Key_A + i) : b(1, i));
        eight << int(i < 8 ? A::Unido : A::Lleno);
    }
    QTest::newRow("a ninth player") << nine << eight;
    QTest::newRow("Esc") << QList<Timbre>{k(Qt::Key_Escape)} << QList<int>{int(A::NoVale)};
}

void TestTimbres::joining()
{
    // Each new buzzer makes a new player, up to eight; a buzzer already taken, a ninth
    // player or a key that is no buzzer is refused, and the players stay as they were.
    QFETCH(QList<Timbre>, presses);
    QFETCH(QList<int>, outcomes);
    Timbres t;
    int joined = 0;
    for (int i = 0; i < presses.size(); ++i) {
        QCOMPARE(int(t.unir(presses[i])), outcomes[i]);
        if (outcomes[i] == int(Timbres::Alta::Unido)) {
            QCOMPARE(t.jugadorDe(presses[i]), joined);
            ++joined;
        }
        QCOMPARE(t.jugadores(), joined);
    }
}

void TestTimbres::unpluggedControllerIsTakenOver()
{
    // A controller pulled out leaves its players without a buzzer; its buttons are
    // nobody's; the first free key pressed goes to the first of them, a taken key to
    // nobody; the rest keep theirs.
    Timbres t;
    QCOMPARE(t.unir(Timbre::deTecla(Qt::Key_Q)), Timbres::Alta::Unido);
    QCOMPARE(t.unir(Timbre::deBoton(7, 0)), Timbres::Alta::Unido);
    QCOMPARE(t.unir(Timbre::deBoton(7, 1)), Timbres::Alta::Unido);
    QCOMPARE(t.unir(Timbre::deBoton(8, 0)), Timbres::Alta::Unido);
    QCOMPARE(t.desconectar(7), (std::vector<int>{1, 2}));
    QVERIFY(t.sinTimbre(1) && t.sinTimbre(2) && !t.sinTimbre(3));
    QCOMPARE(t.jugadorDe(Timbre::deBoton(7, 0)), -1);
    QCOMPARE(t.tomar(Timbre::deTecla(Qt::Key_Q)), -1);  // player 0's
    QCOMPARE(t.tomar(Timbre::deTecla(Qt::Key_Return)), -1);
    QCOMPARE(t.tomar(Timbre::deTecla(Qt::Key_M)), 1);
    QCOMPARE(t.jugadorDe(Timbre::deTecla(Qt::Key_M)), 1);
    QCOMPARE(t.tomar(Timbre::deTecla(Qt::Key_N)), 2);
    QCOMPARE(t.tomar(Timbre::deTecla(Qt::Key_X)), -1);  // nobody is left without one
    QCOMPARE(t.jugadorDe(Timbre::deBoton(8, 0)), 3);
}

void TestTimbres::answerPresses_data()
{
    QTest::addColumn<int>("answering");
    QTest::addColumn<Timbre>("press");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("slot");
    // Players: 0 key Q, 1 key B, 2 buttons 0 of controller 5 (12 buttons), 3 button 2 of
    // controller 5, 4 button 0 of controller 6 (2 buttons).
    QTest::newRow("1") << 0 << Timbre::deTecla(Qt::Key_1) << 0 << 0;
    QTest::newRow("4") << 0 << Timbre::deTecla(Qt::Key_4) << 0 << 3;
    QTest::newRow("5") << 0 << Timbre::deTecla(Qt::Key_5) << 0 << -1;
    QTest::newRow("A") << 0 << Timbre::deTecla(Qt::Key_A) << 0 << 0;
    QTest::newRow("D") << 0 << Timbre::deTecla(Qt::Key_D) << 0 << 3;
    QTest::newRow("E") << 0 << Timbre::deTecla(Qt::Key_E) << 0 << -1;
    QTest::newRow("B, another player's buzzer") << 0 << Timbre::deTecla(Qt::Key_B) << 0 << -1;
    QTest::newRow("B, the player's own buzzer") << 1 << Timbre::deTecla(Qt::Key_B) << 0 << 1;
    QTest::newRow("C by a controller's player") << 2 << Timbre::deTecla(Qt::Key_C) << 0 << 2;
    QTest::newRow("own controller, button 2 (another's)") << 2 << Timbre::deBoton(5, 2) << 12 << -1;
    QTest::newRow("own controller, button 4") << 2 << Timbre::deBoton(5, 3) << 12 << 3;
    QTest::newRow("own controller, button 1 (own buzzer)") << 2 << Timbre::deBoton(5, 0) << 12 << 0;
    QTest::newRow("own controller, button 5") << 2 << Timbre::deBoton(5, 4) << 12 << -1;
    QTest::newRow("another controller") << 2 << Timbre::deBoton(9, 1) << 12 << -1;
    QTest::newRow("controller of two buttons") << 4 << Timbre::deBoton(6, 1) << 2 << -1;
    QTest::newRow("a key's player, a button") << 0 << Timbre::deBoton(5, 1) << 12 << -1;
}

void TestTimbres::answerPresses()
{
    // The player with the buzzer answers with 1 to 4 or A to D, unless the key is another
    // player's buzzer, or with the first four buttons of a controller of four or more
    // buttons of its own.
    QFETCH(int, answering);
    QFETCH(Timbre, press);
    QFETCH(int, buttons);
    QFETCH(int, slot);
    Timbres t;
    for (const Timbre &b : {Timbre::deTecla(Qt::Key_Q), Timbre::deTecla(Qt::Key_B), Timbre::deBoton(5, 0),
                            Timbre::deBoton(5, 2), Timbre::deBoton(6, 0)})
        QCOMPARE(t.unir(b), Timbres::Alta::Unido);
    QCOMPARE(t.respuesta(answering, press, buttons), slot);
}

void TestTimbres::keyboardBuzzers()
{
    // A letter or digit is one press however long it is held, and goes no further; Enter,
    // arrows, keys with Ctrl, keys typed into a name and keys while a message box is up are
    // not presses and reach their widget.
    QWidget w;
    QLineEdit name(&w);
    w.show();
    w.setFocus();
    VirtualClock clock;
    clock.advance(5000);
    TeclasDeTimbre teclas(clock);
    QSignalSpy pressed(&teclas, &TeclasDeTimbre::pulsada);
    const auto send = [](QWidget *to, int key, bool repeat, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, key, mods, QString(), repeat);
        return QApplication::sendEvent(to, &e) && e.isAccepted();
    };
    send(&w, Qt::Key_Q, false);
    QCOMPARE(pressed.size(), 1);
    QCOMPARE(pressed.first().at(0).toInt(), int(Qt::Key_Q));
    QCOMPARE(pressed.first().at(1).toLongLong(), 5000);  // an event without a time: now
    for (int i = 0; i < 10; ++i)
        send(&w, Qt::Key_Q, true);
    QCOMPARE(pressed.size(), 1);
    send(&w, Qt::Key_Return, false);
    send(&w, Qt::Key_Left, false);
    send(&w, Qt::Key_F11, false);
    send(&w, Qt::Key_Q, false, Qt::ControlModifier);
    QCOMPARE(pressed.size(), 1);
    name.setFocus();
    QTest::keyClick(&name, Qt::Key_P, Qt::NoModifier);
    QCOMPARE(pressed.size(), 1);
    QCOMPARE(name.text(), QStringLiteral("p"));
    w.setFocus();
    QMessageBox box;
    box.setModal(true);
    box.show();
    QVERIFY(QApplication::activeModalWidget());
    send(&w, Qt::Key_Z, false);
    QCOMPARE(pressed.size(), 1);
    box.hide();
    send(&w, Qt::Key_7, false);
    QCOMPARE(pressed.size(), 2);
    QCOMPARE(pressed.last().at(0).toInt(), int(Qt::Key_7));
}

void TestTimbres::keyPressesAreTimedByTheirEvents()
{
    // A key press is timed by its event's own stamp (the window system's count, whatever its
    // start), turned into the game's clock: two presses 2 ms apart keep their order and
    // their distance however late and in whatever order the program handles them.
    QWidget w;
    w.show();
    VirtualClock clock;
    clock.advance(70000);
    TeclasDeTimbre teclas(clock);
    QSignalSpy pressed(&teclas, &TeclasDeTimbre::pulsada);
    const auto send = [&](int key, ulong stamp) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        e.setTimestamp(stamp);
        QApplication::sendEvent(&w, &e);
        return pressed.last().at(1).toLongLong();
    };
    // The window system counts from 4000000 here; this first key is handled as it comes.
    QCOMPARE(send(Qt::Key_A, 4000000), 70000);
    clock.advance(1000);
    // Two keys pressed 2 ms apart, both handled 30 ms after the first of them.
    clock.advance(30);
    const qint64 primera = send(Qt::Key_B, 4001000);
    const qint64 segunda = send(Qt::Key_C, 4001002);
    QCOMPARE(primera, 71000);
    QCOMPARE(segunda, 71002);
    // Handled in the other order, they are still 2 ms apart in the order they were made.
    clock.advance(500);
    QCOMPARE(send(Qt::Key_E, 4001502), 71502);
    QCOMPARE(send(Qt::Key_D, 4001500), 71500);
    // The window system's count starts again (a 32-bit count wrapping round): presses are
    // timed when they are handled rather than seconds in the past.
    clock.advance(5000);
    QCOMPARE(send(Qt::Key_F, 200), clock.now());
}

QTEST_MAIN(TestTimbres)
#include "tst_timbres.moc"
