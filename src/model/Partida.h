#pragma once
// A match: the rules of a game, whatever its players and windows. The board and the
// questions played; who chooses the next one; the open question with its answers shuffled
// once, its clock and who has the right to answer it; each player's total in whole
// dollars; the end after the thirtieth question, the winner and, in the single-player
// game, the entry in the honour roll. No widget: the mode's controller shows what it
// signals, and its players' moves (see Jugador) are carried out here or refused.
//
// One question: the chooser elige a button; its question opens. The player who may
// answer (the chooser, or the first to press the buzzer) contesta; a right answer adds the
// question's value, a wrong one takes it off, and so does the clock running out. When that
// player is listo the question closes: a right answer keeps the choice, a wrong one passes
// it to the other player (alone, the player chooses again).
//
// Configurations: the single-player game (one player, five seconds to answer, the honour
// roll), the two-player game on two computers (this computer's player is player 0, the
// other computer's player 1; no clock; the first to press answers; presses that crossed on
// the line go to the player of the computer that leads) and the group game (two to eight
// players at one computer, a buzzer each: the buzzers go live once the question and its
// answers are on the screen and a press before that locks its player out of the question;
// the earliest press by its time stamp answers within five seconds; after a wrong answer
// the others may press again for five seconds; when nobody answers right the right answer
// stays on show for three seconds and the chooser chooses again; no honour roll).
//
// A match can be paused (a box on the screen, the host): its clock stands still and every
// move is refused, presses made meanwhile too, until it goes on from where it stood.
#include "model/CuadroDeHonor.h"
#include "model/Jugador.h"
#include "model/Tablero.h"

#include <QObject>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class Clock;
class Random;
class Timer;

class Partida : public QObject {
    Q_OBJECT
public:
    static constexpr int kPreguntas = 30;
    // A question's clock ticks every 50 ms.
    static constexpr int kTickMs = 50;
    static constexpr int kTicksPorSegundo = 1000 / kTickMs;

    struct Reglas {
        enum class Contesta { QuienElige, PrimeroEnElTimbre };
        int jugadores = 1;
        // The time to answer a question, in ticks of its clock (0: no clock). The time is
        // up at the tick after the last one.
        int ticksParaContestar = 0;
        Contesta contesta = Contesta::QuienElige;
        // A press by this player takes the buzzer from another who has it and has not
        // answered yet (two presses that crossed on the line); -1: nobody's does.
        int ganaElEmpate = -1;
        // The winner on equal totals.
        int alEmpatar = 0;
        // The final total goes to the honour roll.
        bool cuadroDeHonor = false;
        // The group's buzzers: presses count once armarTimbres() says the question is on
        // the screen (a press before locks its player out of the question); the earliest
        // time stamp wins, equal stamps are settled by lot, and an earlier press handled
        // later takes the buzzer from a player who has not answered yet.
        bool timbresConSello = false;
        // Ticks to press once the buzzers are live, and again after a wrong answer, when
        // the others may press again (0: no limit, and a wrong answer closes the question).
        int ticksParaPulsar = 0;
        // Ticks the right answer stays on show when nobody answered it right.
        int ticksSinRespuesta = 0;
        // The right and wrong answer window accepts itself this long after it opens.
        int msVentanaDeRespuesta = 3500;
        // The group's answers appear (and its buzzers go live) this long after the question.
        int msAntesDeLasRespuestas = 0;
        // For this long after winning the buzzer, the winner's own buzzer does nothing (a
        // double press must not answer the slot that the buzzer also answers).
        int msSinContestarConElTimbre = 0;

        // One player, `segundos` to answer each question, the honour roll.
        static Reglas unJugador(int segundos = 5);
        // Player 0 at this computer, player 1 at the other one; `esteDirige` when this
        // computer leads the game. On equal totals the other computer's player wins.
        static Reglas dosEquipos(bool esteDirige);
        // `jugadores` (2 to 8) at one computer, a buzzer each.
        static Reglas enGrupo(int jugadores);
    };
    static constexpr int kMinGrupo = 2;
    static constexpr int kMaxGrupo = 8;

    enum class Fase { Preparada, Eligiendo, Pregunta, Contestada, Terminada, Interrumpida };

    struct PreguntaAbierta {
        int boton = 0;  // 0 to 29
        int valor = 0;
        int eligio = 0;
        QString pregunta;
        std::array<QString, 4> respuestas;  // in the slots this computer shows them in
        int ranuraCorrecta = 0;
        int timbre = -1;  // the player with the right to answer; -1 while nobody has it
        int ticks = 0;    // of its clock, since it opened (in a group: since the last change)
        // The group's buzzers: live since `armadosEn` (clock time), open to presses since
        // `vivosDesde` (the last wrong answer), the stamp of the press that holds the
        // buzzer, the players locked out (pressed too early) and those out after a wrong
        // answer.
        bool vivos = false;
        qint64 armadosEn = 0;
        qint64 vivosDesde = 0;
        qint64 sello = 0;
        int empatados = 0;  // presses with the stamp `sello` so far (settled by lot)
        std::vector<bool> bloqueados;
        std::vector<bool> fuera;
        std::optional<bool> correcta;  // once answered (the time running out: false)
        bool sinTiempo = false;
    };

    enum class Entrada { NoSeIntento, Entro, NoEntro, Fallo };

    // The players sit in the order of `sentados`; `cuadro` takes the final total when the
    // rules keep an honour roll.
    Partida(Reglas reglas, Tablero tablero, std::vector<Jugador *> sentados, Random &random, Clock &clock,
            CuadroDeHonor *cuadro = nullptr, QObject *parent = nullptr);
    ~Partida() override;

    const Reglas &reglas() const { return m_reglas; }
    const Tablero &tablero() const { return m_tablero; }
    int jugadores() const { return int(m_jugadores.size()); }
    Perfil perfil(int jugador) const;
    int total(int jugador) const { return m_totales[size_t(jugador)]; }
    Fase fase() const { return m_fase; }
    bool jugada(int k) const { return m_jugadas[size_t(k)]; }
    int jugadas() const;
    // Who chooses the next question (while choosing: who may).
    int quienElige() const { return m_quienElige; }
    const std::optional<PreguntaAbierta> &abierta() const { return m_abierta; }
    // The player the final window shows.
    int ganador() const;
    // Each player's place by total: 1 for the highest; equal totals share a place and
    // the next place counts them all (1, 1, 3).
    std::vector<int> puestos() const;
    // What became of the final total and the honour roll; `errorDelCuadro` holds the
    // database's words when it failed.
    Entrada entradaAlCuadro() const { return m_entrada; }
    const QString &errorDelCuadro() const { return m_errorDelCuadro; }

    // The board is on the screen: `jugador` chooses first.
    void empezar(int jugador);
    // The board is on the screen: the player who chooses first is drawn; returns that one.
    int empezarAlAzar();
    // The group's question and its answers are on the screen: the buzzers are live.
    void armarTimbres();
    // The moves. Each returns whether the rules allowed it; a refused move changes nothing.
    bool elegir(int jugador, int k);
    bool pulsar(int jugador);
    // A press made at `sello` (clock time).
    bool pulsar(int jugador, qint64 sello);
    bool contestar(int jugador, int ranura);
    bool anotarRespuesta(int jugador, bool correcta);
    bool terminar(int jugador);
    // The game cannot go on (the line to the other computer failed): every move is refused.
    void interrumpir();
    // Stops the clock and refuses every move (presses stamped until reanudar() too); pauses
    // nest, and the match goes on when the last one ends, from where it stood.
    void pausar();
    void reanudar();
    bool pausada() const { return m_pausas > 0; }

    // One tick of the open question's clock (its timer calls it every 50 ms).
    void tick();

signals:
    void preguntaAbierta(int k);
    // The open question's clock: `ticks` of ticksParaContestar have passed.
    void reloj(int ticks);
    // `jugador` has the right to answer (again, when it pressed again).
    void timbre(int jugador);
    // `jugador` answered; its total has changed.
    void respuesta(int jugador, bool correcta);
    // The time ran out: it costs `jugador` the question's value, as a wrong answer does.
    void tiempoAgotado(int jugador);
    // A group's player pressed before the buzzers were live: out of this question.
    void bloqueado(int jugador);
    // After a wrong answer in a group the others may press again.
    void rebote();
    // Nobody answered the group's question right (nobody pressed, or everybody who could
    // answered wrong): the right answer is on show until the question closes.
    void sinRespuesta();
    // The question `jugador` answered is over; after a right answer that player chooses
    // (jugador -1: nobody answered it right; the chooser chooses again).
    void preguntaCerrada(int jugador, bool correcta);
    // All thirty questions have been played (the honour roll has been written).
    void finDelJuego();

private:
    bool responder(int jugador, bool correcta);
    void fallarEnGrupo(int jugador);
    void cerrar(int jugador, bool correcta);
    void entrarAlCuadro();
    // A press stamped `sello` was made while the match stood still.
    bool enPausa(qint64 sello) const;

    Reglas m_reglas;
    Tablero m_tablero;
    std::vector<Jugador *> m_jugadores;
    Random &m_random;
    Clock &m_clock;
    CuadroDeHonor *m_cuadro;
    std::unique_ptr<Timer> m_reloj;
    int m_pausas = 0;
    bool m_relojEnMarcha = false;  // the clock ran when the match was paused
    // The open question's pauses, [from, to) on the clock; the last one open while paused.
    std::vector<std::pair<qint64, qint64>> m_enPausa;
    std::vector<int> m_totales;
    std::array<bool, kPreguntas> m_jugadas{};
    Fase m_fase = Fase::Preparada;
    int m_quienElige = 0;
    std::optional<PreguntaAbierta> m_abierta;
    Entrada m_entrada = Entrada::NoSeIntento;
    QString m_errorDelCuadro;
};
