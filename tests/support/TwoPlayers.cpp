/*
 * Two games, each with its own window, joined over either the in-memory cable, which shares one
 * virtual clock between them, or real transports, which leave the cable null and run in real time.
 * settle() is the core. Over the cable it pumps posted events and moves the shared clock on one
 * quiet period at a time while the line is empty. In real time it simply waits. Each player step
 * (openConnection, pickPort, choose, buzz, answer, accept) acts on one window and then settles
 * until both sides show the result. playWholeGame chains these steps over all thirty questions and
 * checks the totals.
 */
#include "support/TwoPlayers.h"

#include "support/Cable.h"

#include "data/TablasDelJuego.h"
#include "game/ScoreText.h"
#include "setup/frmPersonajes.h"

#include <QCoreApplication>
#include <QtTest>

TwoPlayers::TwoPlayers(Cable &cable, std::uint64_t seed0, std::uint64_t seed1)
    : m_cable(&cable)
{
    // Both games take the same clock, so the timers of the two fire in one common time order.
    m_games[0] = std::make_unique<TestGame>(seed0, QString(), &cable.side(0), &m_clock);
    m_games[1] = std::make_unique<TestGame>(seed1, QString(), &cable.side(1), &m_clock);
}

TwoPlayers::TwoPlayers(Transports &side0, Transports &side1, std::uint64_t seed0, std::uint64_t seed1, int port)
    : m_port(port)
{
    m_games[0] = std::make_unique<TestGame>(seed0, QString(), &side0, nullptr, TestGame::Tiempo::Real);
    m_games[1] = std::make_unique<TestGame>(seed1, QString(), &side1, nullptr, TestGame::Tiempo::Real);
}

SesionRed *TwoPlayers::sesion(int i)
{
    ControladorRed *c = mdi(i).juegoEnRed();
    return c ? &c->sesion() : nullptr;
}

Partida *TwoPlayers::partida(int i)
{
    SesionRed *s = sesion(i);
    return s ? s->partida() : nullptr;
}

bool TwoPlayers::settle(const std::function<bool()> &done)
{
    if (realTime())
        return done ? QTest::qWaitFor(done, 5000) : (QTest::qWait(50), true);
    // The 1000-round cap stops the loop even when timers keep rescheduling.
    for (int round = 0; round < 1000; ++round) {
        // What a delivered event posts is delivered by the next pass: a few passes carry a
        // chain through (an arrival, the session's signal to a window, what that window does).
        for (int pass = 0; pass < 4; ++pass)
            QCoreApplication::sendPostedEvents();
        // The clock is not moved while bytes are still on the cable.
        if (m_cable->inFlight() > 0)
            continue;
        // Nothing more on the line: the quiet moment after it (a name is complete).
        const auto next = m_clock.next();
        // Only a timer due within one quiet period is run here; later timers are left for pass().
        if (!next || *next > m_clock.now() + SesionRed::kSilencioMs)
            break;
        m_clock.advance(SesionRed::kSilencioMs);
    }
    // `done` is checked once, after the line has gone quiet, not between rounds.
    return done ? done() : true;
}

void TwoPlayers::pass(int ms)
{
    if (realTime()) {
        QTest::qWait(ms);
        return;
    }
    // Example: now 1000 and ms 500, with a timer at 1200: advance 200, settle, then advance the
    // remaining 300 if no timer falls before 1500.
    const qint64 until = m_clock.now() + ms;
    while (m_clock.now() < until) {
        settle();
        const auto next = m_clock.next();
        // The max with 0 keeps an overdue timer from making the step negative.
        m_clock.advance(next && *next < until ? std::max<qint64>(*next - m_clock.now(), 0) : until - m_clock.now());
    }
    settle();
}

bool TwoPlayers::openConnection(int i, int character, const QString &name)
{
    MDITribulon &m = mdi(i);
    m.mnuJuegoRed->trigger();
    frmPersonajes *p = m.find<frmPersonajes>();
    if (!p)
        return false;
    p->cboPersonajes->setCurrentIndex(character);
    // setCurrentIndex does not emit activated, so the signal a user's pick would send is emitted
    // by hand.
    emit p->cboPersonajes->activated(character);
    // The name is queued for the fake input dialog that the accept click opens.
    game(i).dialogs.inputs.push_back(name);
    p->cmdAceptar->click();
    return m.find<frmEspera>() && board(i);
}

bool TwoPlayers::pickPort(int i, int port)
{
    frmEspera *e = mdi(i).find<frmEspera>();
    if (!e)
        return false;
    // `port` counts from 1; the list's index counts from 0.
    e->cboPuertos->setCurrentIndex(port - 1);
    e->cboPuertos_Click();
    return true;
}

bool TwoPlayers::completeSetUp()
{
    // In the game phase, and each board has heard of it (it shows the opponent's name).
    auto bothInGame = [this] {
        for (int i = 0; i < 2; ++i)
            if (!board(i) || !sesion(i)->enJuego() || board(i)->txtNombre[1]->text().isEmpty())
                return false;
        return true;
    };
    if (realTime())
        return settle(bothInGame);
    // Over the cable, at most ten send periods pass before giving up.
    for (int step = 0; step < 10 && !bothInGame(); ++step)
        pass(SesionRed::kEnvioMs);
    return bothInGame();
}

void TwoPlayers::reveal(int i)
{
    frmJuegoRed *b = board(i);
    if (!b)
        return;
    // With the timer stopped, the reveal is ticked by hand until complete, whatever the clock
    // says.
    b->tmrmuestra.stop();
    while (!b->revelado())
        b->tmrmuestra_Timer();
    settle();  // what waited for the board happens now
}

bool TwoPlayers::setUp(int first)
{
    if (!openConnection(0, 2, QStringLiteral("Ana")) || !openConnection(1, 5, QStringLiteral("Bruno")))
        return false;
    pickPort(first, m_port);
    // The first one's end is open (a network end once it has asked and waits) before the
    // second picks.
    if (!settle([this, first] { return sesion(first)->transporte() && sesion(first)->transporte()->isOpen(); }))
        return false;
    // The other player picks a moment later. By then the first one's greeting has left
    // the line: on a cable nobody hears it, but socat may still be carrying it between the
    // terminals, and the second would then take it for its partner's answer (both master).
    if (realTime())
        QTest::qWait(250);
    pickPort(1 - first, m_port);
    // The first game must end up master before the set-up can complete.
    return settle([this, first] { return sesion(first) && sesion(first)->esMaestro(); }) && completeSetUp();
}

bool TwoPlayers::connect(int first)
{
    if (!setUp(first))
        return false;
    reveal(0);
    reveal(1);
    return settle();
}

bool TwoPlayers::choose(int i, int k)
{
    frmJuegoRed *b = board(i);
    if (!b)
        return false;
    b->cmdpregunta[size_t(k)]->click();
    // Succeeds only when both games have a question window open.
    return settle([this] { return question(0) && question(1); });
}

bool TwoPlayers::buzz(int i)
{
    frmPreguntaRed *q = question(i);
    if (!q)
        return false;
    // Any key counts as the buzz; success is the other side's question window closing.
    q->Form_KeyDown(Qt::Key_A);
    return settle([this, i] { return question(1 - i) == nullptr; });
}

int TwoPlayers::slotFor(int i, bool right)
{
    frmPreguntaRed *q = question(i);
    Partida *p = partida(i);
    if (!q || !p || !p->abierta())
        return -1;
    // A board entry without a key (a text-only board) gives no database question and so -1.
    const auto clave = p->tablero().preguntas[size_t(p->abierta()->boton)].clave;
    const auto t = clave ? mdi(i).tablas().pregunta(*clave) : std::nullopt;
    if (!t)
        return -1;
    // Entry 0 is the right answer and entry 2 one wrong one; the slot is found by comparing these
    // texts with the four labels.
    const QString text = t->respuestas[right ? 0 : 2];
    for (int s = 0; s < 4; ++s)
        if (q->lblRes[size_t(s)]->text() == text)
            return s;
    return -1;
}

bool TwoPlayers::answer(int i, bool right)
{
    const int slot = slotFor(i, right);
    if (slot < 0)
        return false;
    // The answer buttons are enabled once "Gano la contestación" has been dismissed.
    if (!settle([this, i, slot] { return question(i) && question(i)->cmdRes[size_t(slot)]->isEnabled(); }))
        return false;
    question(i)->cmdRes[size_t(slot)]->click();
    // The total is read just after the click, then both boards must display it, each from its own
    // side.
    const int total = partida(i)->total(0);
    return settle([this, i, total] {
        return board(i)->lblPunt->text() == puntos::propio(total) && board(1 - i)
            && board(1 - i)->lblPunt2->text() == puntos::rival(total);
    });
}

bool TwoPlayers::accept(int i)
{
    frmRespuesta *a = answerWindow(i);
    if (!a)
        return false;
    a->cmdAceptar->click();
    return settle([this, i] {
        // After the last question a board may stay disabled, so a final window counts as done too.
        for (int g : {i, 1 - i})
            if (!board(g) || !(board(g)->isWindowEnabled() || finalWindow(g)))
                return false;
        return true;
    });
}

bool TwoPlayers::play(int chooser, int k, int winner, bool right)
{
    return choose(chooser, k) && buzz(winner) && answer(winner, right) && accept(winner);
}

int TwoPlayers::chooser()
{
    // Player 0 of a match is that game's own player, so this finds the game whose own player holds
    // the choice.
    for (int i = 0; i < 2; ++i)
        if (Partida *p = partida(i); p && p->fase() == Partida::Fase::Eligiendo && p->quienElige() == 0)
            return i;
    return -1;
}

int TwoPlayers::firstUnplayed(int i)
{
    int k = 0;
    // Returns 30 when every button has been played.
    while (k < 30 && partida(i)->jugada(k))
        ++k;
    return k;
}

QString TwoPlayers::playWholeGame(int totals[2])
{
    totals[0] = totals[1] = 0;
    for (int n = 0; n < 30; ++n) {
        const int c = chooser();
        if (c < 0)
            return QStringLiteral("question %1: nobody holds the choice").arg(n);
        const int k = firstUnplayed(c);
        // Example: n = 0 gives the other player the buzz and a right answer; n = 1 gives the
        // chooser the buzz and a wrong answer.
        const int winner = n % 3 == 0 ? 1 - c : c;
        const bool right = n % 4 != 1;
        if (!play(c, k, winner, right))
            return QStringLiteral("question %1 (button %2) did not play through").arg(n).arg(k);
        // Button k is worth 100 × (k % 5 + 1): button 7 adds 300, or takes it away when answered
        // wrong.
        totals[winner] += (right ? 1 : -1) * 100 * (k % 5 + 1);
        // The loser's game holds the winner as its player 1, so its total(1) must match.
        if (partida(1 - winner)->total(1) != totals[winner])
            return QStringLiteral("question %1: the other side shows %2, not %3")
                .arg(n).arg(partida(1 - winner)->total(1)).arg(totals[winner]);
    }
    if (!settle([this] { return finalWindow(0) && finalWindow(1); }))
        return QStringLiteral("no final window on both sides");
    if (finalWindow(0)->lblPuntaje->text() != finalWindow(1)->lblPuntaje->text())
        return QStringLiteral("the final windows differ: %1, %2")
            .arg(finalWindow(0)->lblPuntaje->text(), finalWindow(1)->lblPuntaje->text());
    for (int i = 0; i < 2; ++i)
        if (partida(i)->total(0) != totals[i])
            return QStringLiteral("game %1 ends with %2, not %3").arg(i).arg(partida(i)->total(0)).arg(totals[i]);
    return {};
}

QString TwoPlayers::sameGameOnBoth(int first)
{
    if (!sesion(first)->esMaestro() || sesion(1 - first)->esMaestro())
        return QStringLiteral("game %1 does not lead alone").arg(first);
    for (int k = 0; k < 30; ++k)
        if (partida(1)->tablero().preguntas[size_t(k)].clave != partida(0)->tablero().preguntas[size_t(k)].clave)
            return QStringLiteral("button %1 holds different questions").arg(k);
    // Game 0's name crosses padded with underscores, as "Ana_____".
    if (board(0)->txtNombre[1]->text() != QStringLiteral("Bruno") || board(1)->txtNombre[1]->text() != QStringLiteral("Ana_____"))
        return QStringLiteral("the names did not cross: %1, %2").arg(board(0)->txtNombre[1]->text(), board(1)->txtNombre[1]->text());
    return {};
}
