#pragma once
// Two complete games in one process joined by a serial line (the in-memory cable or a
// real pseudo-terminal pair), and the steps their two players take. Game 0 picks its port
// first and so becomes the master.
#include "support/TestGame.h"

#include "duo/ControladorRed.h"
#include "duo/frmEspera.h"
#include "duo/frmFinalRed.h"
#include "duo/frmJuegoRed.h"
#include "duo/frmPreguntaRed.h"
#include "game/frmRespuesta.h"
#include "link/SesionRed.h"
#include "model/Partida.h"

#include <array>
#include <functional>
#include <memory>

class Cable;

class TwoPlayers {
public:
    // Over the in-memory cable: arrivals are delivered, the boards' timers ticked and the
    // clock of both games moved on by the steps themselves.
    explicit TwoPlayers(Cable &cable, std::uint64_t seed0 = 101, std::uint64_t seed1 = 202);
    // Over real transports (pseudo-terminals, the local network): the line, the timers and
    // the windows' own timers run in real time, and every step waits (up to a few seconds)
    // for what it expects. `port` is the place in the connection window's list that setUp()
    // picks.
    TwoPlayers(Transports &side0, Transports &side1, std::uint64_t seed0 = 101, std::uint64_t seed1 = 202, int port = 1);

    TestGame &game(int i) { return *m_games[size_t(i)]; }
    MDITribulon &mdi(int i) { return game(i).mdi(); }
    // The clock both games share over the cable.
    VirtualClock &clock() { return m_clock; }
    SesionRed *sesion(int i);
    // Game i's match (player 0 its own, player 1 the other game's); null before the set-up
    // has completed.
    Partida *partida(int i);
    frmJuegoRed *board(int i) { return mdi(i).find<frmJuegoRed>(); }
    frmPreguntaRed *question(int i) { return mdi(i).find<frmPreguntaRed>(); }
    frmRespuesta *answerWindow(int i) { return mdi(i).find<frmRespuesta>(); }
    frmFinalRed *finalWindow(int i) { return mdi(i).find<frmFinalRed>(); }

    // Delivers what is on the line until `done` holds (or nothing more can happen), the
    // line's quiet moments included; true when it holds.
    bool settle(const std::function<bool()> &done = {});
    // Moves the clock of both games on by `ms`, delivering what is on the line as it goes.
    void pass(int ms);

    // Menu "Iniciar juego en red", a character (0 to 23) and a name: the connection window.
    bool openConnection(int i, int character, const QString &name);
    // Picks "Comm1" (or "Comm2", or whatever stands at that place in the list) in the
    // connection window.
    bool pickPort(int i, int port = 1);
    // Lets time pass until both games are in the game phase.
    bool completeSetUp();
    // The whole reveal of board i, and what the peer sent meanwhile.
    void reveal(int i);
    // Both players from the menu to boards in the game phase, not yet revealed: game
    // `first` picks its port first.
    bool setUp(int first = 0);
    // The same, and both boards revealed.
    bool connect(int first = 0);

    // Player i clicks question button k; both question windows are open afterwards.
    bool choose(int i, int k);
    // Player i presses a key in the question window; the other one's closes.
    bool buzz(int i);
    // Player i picks the right or a wrong answer; the other side has the new total.
    bool answer(int i, bool right);
    // Player i's answer window closes (by its button); the other side has the turn.
    bool accept(int i);
    // One whole question: i chooses k, w buzzes and answers.
    bool play(int chooser, int k, int winner, bool right);
    // The game whose player holds the choice now; -1 when neither does.
    int chooser();
    // The first question button of game i that has not been played.
    int firstUnplayed(int i);
    // After setUp(first): game `first` leads, both have the same board and each other's
    // player (Ana of game 0 travels as "Ana_____"). Empty when so; otherwise what differs.
    QString sameGameOnBoth(int first);
    // Thirty questions to both final windows, each the chooser's first unplayed one: the
    // other player wins every third buzzer race, every fourth answer is wrong, and each
    // new total must reach the other side; both final windows then show the same winner's
    // total, and each side its own. `totals` gets both players' totals. Empty when all went
    // well; otherwise what went wrong first.
    QString playWholeGame(int totals[2]);

    // The slot of the right or of a wrong answer in player i's open question window, found
    // from the database.
    int slotFor(int i, bool right);

private:
    bool realTime() const { return m_cable == nullptr; }
    Cable *m_cable = nullptr;
    int m_port = 1;
    VirtualClock m_clock;
    std::array<std::unique_ptr<TestGame>, 2> m_games;
};
