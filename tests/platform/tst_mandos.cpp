// The game controllers through SDL2 itself: a virtual joystick attached, pressed, held,
// pulled out and plugged in again, read by the program's own controller class on its timer.
#include "support/VirtualClock.h"

#include "platform/Clock.h"
#include "platform/Mandos.h"

#include <QSignalSpy>
#include <QtTest>
#include <SDL.h>

class TestMandos : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void attachPressUnplug_data();
    void attachPressUnplug();
    void pressesAreTimedWhenMadeNotWhenRead();
    void closedControllersReadNothing();

private:
    // One reading of the controllers, by their own timer.
    void read() { m_clock.advance(Mandos::kLecturaMs); }
    VirtualClock m_clock;
};

void TestMandos::initTestCase()
{
    // SDL must be new enough for virtual joysticks and for 64-bit ticks.
    SDL_version v;
    SDL_GetVersion(&v);
    QVERIFY(SDL_VERSIONNUM(v.major, v.minor, v.patch) >= SDL_VERSIONNUM(2, 0, 18));
}

void TestMandos::attachPressUnplug_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("pressed");
    QTest::newRow("a one-button quiz buzzer") << 1 << 0;
    QTest::newRow("a pad of 12, button 4") << 12 << 3;
    QTest::newRow("a pad of 12, its last") << 12 << 11;
}

void TestMandos::attachPressUnplug()
{
    // A controller plugged in while the controllers are open is said with its buttons; a
    // press is said once, with its time on the game's clock, however long the button is
    // held; pulled out, it is said gone and its buttons say nothing; plugged in again it
    // comes back under a new number.
    QFETCH(int, buttons);
    QFETCH(int, pressed);
    Mandos mandos(fuenteSdl(), m_clock);
    QVERIFY2(mandos.abrir(), qPrintable(mandos.problema()));
    QCOMPARE(m_clock.running(), 1);
    QSignalSpy plugged(&mandos, &Mandos::conectado);
    QSignalSpy gone(&mandos, &Mandos::desconectado);
    QSignalSpy presses(&mandos, &Mandos::pulsado);

    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, buttons, 0);
    QVERIFY2(device >= 0, SDL_GetError());
    read();
    QCOMPARE(plugged.size(), 1);
    const int id = plugged.first().at(0).toInt();
    QCOMPARE(plugged.first().at(2).toInt(), buttons);
    QCOMPARE(mandos.conectados().at(id), buttons);
    SDL_Joystick *joy = SDL_JoystickFromInstanceID(SDL_JoystickID(id));
    QVERIFY(joy);

    QCOMPARE(SDL_JoystickSetVirtualButton(joy, pressed, SDL_PRESSED), 0);
    read();
    QCOMPARE(presses.size(), 1);
    QCOMPARE(presses.first().at(0).toInt(), id);
    QCOMPARE(presses.first().at(1).toInt(), pressed);
    // The first press the game hears of is taken as made when it is read.
    QCOMPARE(presses.first().at(2).toLongLong(), m_clock.now());
    for (int i = 0; i < 5; ++i)
        read();  // held down
    QCOMPARE(presses.size(), 1);
    QCOMPARE(SDL_JoystickSetVirtualButton(joy, pressed, SDL_RELEASED), 0);
    read();
    QCOMPARE(SDL_JoystickSetVirtualButton(joy, pressed, SDL_PRESSED), 0);
    read();
    QCOMPARE(presses.size(), 2);

    QCOMPARE(SDL_JoystickDetachVirtual(device), 0);
    read();
    QCOMPARE(gone.size(), 1);
    QCOMPARE(gone.first().first().toInt(), id);
    QVERIFY(mandos.conectados().empty());

    const int again = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, buttons, 0);
    QVERIFY(again >= 0);
    read();
    QCOMPARE(plugged.size(), 2);
    const int id2 = plugged.last().at(0).toInt();
    QVERIFY(id2 != id);
    QCOMPARE(SDL_JoystickSetVirtualButton(SDL_JoystickFromInstanceID(SDL_JoystickID(id2)), pressed, SDL_PRESSED), 0);
    read();
    QCOMPARE(presses.size(), 3);
    QCOMPARE(presses.last().at(0).toInt(), id2);
    QCOMPARE(SDL_JoystickDetachVirtual(again), 0);
    read();
    QCOMPARE(gone.size(), 2);
}

void TestMandos::pressesAreTimedWhenMadeNotWhenRead()
{
    // Two controllers pressed one after the other between two of the game's readings keep
    // their order and roughly their distance: the controllers are read on their own far
    // more often than the game asks, so presses are not stamped with the reading's time.
    Mandos mandos(fuenteSdl(), m_clock);
    QVERIFY(mandos.abrir());
    QSignalSpy plugged(&mandos, &Mandos::conectado);
    QSignalSpy presses(&mandos, &Mandos::pulsado);
    const int a = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 0, 4, 0);
    const int b = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 0, 4, 0);
    QVERIFY(a >= 0 && b >= 0);
    read();
    QCOMPARE(plugged.size(), 2);
    SDL_Joystick *ja = SDL_JoystickFromInstanceID(SDL_JoystickID(plugged.at(0).at(0).toInt()));
    SDL_Joystick *jb = SDL_JoystickFromInstanceID(SDL_JoystickID(plugged.at(1).at(0).toInt()));
    // A press read at once teaches the game the controllers' count.
    QCOMPARE(SDL_JoystickSetVirtualButton(ja, 1, SDL_PRESSED), 0);
    read();
    QCOMPARE(presses.size(), 1);
    // B is pressed, then A 50 ms later (real time, on SDL's own count), and only then does
    // the game read. Read at the game's reading, both would carry one time.
    QCOMPARE(SDL_JoystickSetVirtualButton(jb, 0, SDL_PRESSED), 0);
    const qint64 t = SystemClock::steadyMs();
    while (SystemClock::steadyMs() < t + 50) {
    }
    QCOMPARE(SDL_JoystickSetVirtualButton(ja, 0, SDL_PRESSED), 0);
    read();
    QCOMPARE(presses.size(), 3);
    QCOMPARE(presses.at(1).at(0).toInt(), plugged.at(1).at(0).toInt());
    QCOMPARE(presses.at(2).at(0).toInt(), plugged.at(0).at(0).toInt());
    const qint64 gap = presses.at(2).at(2).toLongLong() - presses.at(1).at(2).toLongLong();
    QVERIFY2(gap > 0 && gap <= 60, qPrintable(QStringLiteral("the presses are %1 ms apart").arg(gap)));
    mandos.cerrar();
    SDL_JoystickDetachVirtual(a);
    SDL_JoystickDetachVirtual(b);
}

void TestMandos::closedControllersReadNothing()
{
    // Closed, the controllers stop their timer and say nothing more, whatever is pressed;
    // opened again, they read again (SDL lets its virtual controllers go when it closes the
    // controllers, so a new one is plugged in).
    Mandos mandos(fuenteSdl(), m_clock);
    QVERIFY(mandos.abrir());
    QSignalSpy plugged(&mandos, &Mandos::conectado);
    QSignalSpy presses(&mandos, &Mandos::pulsado);
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 0, 4, 0);
    QVERIFY(device >= 0);
    read();
    QCOMPARE(plugged.size(), 1);
    mandos.cerrar();
    QCOMPARE(m_clock.running(), 0);
    read();
    QCOMPARE(presses.size(), 0);
    QVERIFY(mandos.abrir());
    const int second = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 0, 4, 0);
    QVERIFY(second >= 0);
    read();
    QCOMPARE(plugged.size(), 2);
    QCOMPARE(plugged.last().at(2).toInt(), 4);
    mandos.cerrar();
}

QTEST_GUILESS_MAIN(TestMandos)
#include "tst_mandos.moc"
