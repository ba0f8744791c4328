#pragma once
// The two-player game as this computer plays it over the line: the set-up (who leads, the
// board, both players) and then the other computer's player. Line messages become that
// player's moves in the match (Partida), and the moves of this computer's player become
// line messages. No widget: the mode's controller shows what it signals.
//
// Everything that arrives is handled at once and in order, whatever the windows are doing;
// a box a window shows never holds the session up. What comes over the line is checked
// against the match before anything changes:
// - a repeated message that agrees with the match (the selection of the open question, a
//   further "Contes", the same total again, the same turn again) is ignored, and so is a
//   turn that can only be an earlier one repeated (nobody, or this player, has the buzzer);
// - what a lost message left out is inferred when the next one tells it: a total from the
//   other player while nobody had the buzzer (its "Contes" was lost), a turn while it has
//   the buzzer (its total was lost: the turn tells it), a selection while its right answer
//   still waits for its turn message; a turn that does not come a few seconds after its
//   total (longer than its answer window stays up) follows from the total;
// - a "Contes" that crossed this player's own goes to the computer that leads, but only
//   within a moment of this player's press (later it is a repeated message);
// - what cannot be (a played question, a selection out of turn, a "Contes" with no
//   question open, a total that is not the old one plus or minus the question's value, a
//   turn that contradicts the total, any of these after the last question) ends the game
//   on this computer: the player is told the connection failed, and so is the other
//   computer, by a notice that a game which does not know it ignores (sent a few times a
//   moment apart, and again whenever the other computer sends more).
// Part of a unit followed by a quiet line is what is left of a damaged message: it is lost
// (see enlace::Framer). A damaged set-up is not taken: the 24-second wait tells both
// players that no connection was made (and when this computer had sent all of its own,
// the notice tells the other one, which may have gone into its game).
#include "link/Enlace.h"
#include "model/Jugador.h"
#include "model/Partida.h"
#include "model/Tablero.h"

#include <QObject>
#include <deque>
#include <memory>

class Clock;
class Random;
class TablasDelJuego;
class Timer;
class Transport;
class Transports;

class SesionRed : public Jugador {
    Q_OBJECT
public:
    // A quiet line: the name that was arriving is complete, a part of a unit is lost.
    static constexpr int kSilencioMs = 60;
    // The master sends its board, its character and its name at these steps; the joining
    // machine its character and name once the board has come.
    static constexpr int kEnvioMs = 500;
    // How long after its greeting this computer waits for the set-up to complete.
    static constexpr int kEsperaMs = 24000;
    // How long after the other player's total its turn message may take: its answer
    // window closes by itself once the match's rules say (msVentanaDeRespuesta), and the
    // line gets this much more.
    static constexpr int kMargenDelTurnoMs = 2500;
    int esperaDelTurnoMs() const;
    // Two presses cross on the line only within this time of this player's press: a
    // "Contes" later than that cannot have been pressed before the other computer heard of
    // this player's (it is a message repeated on the line).
    static constexpr int kCruceMs = 3000;
    // The failure notice is sent again this often, this many times (a moment apart, so that
    // one damage on the line cannot take them all).
    static constexpr int kAvisoMs = 300;
    static constexpr int kAvisos = 3;

    // `local` is this computer's player.
    SesionRed(Jugador &local, TablasDelJuego &tablas, Transports *transports, Random &random, Clock &clock,
              QObject *parent = nullptr);
    ~SesionRed() override;

    // --- The set-up.
    enum class Conexion { Saludo, Abriendo, SinPuerto, Fallo };
    // The player picked `transporte`: opens it, greets the other computer ("Con"), throws
    // away what had arrived before and waits (kEsperaMs) for the set-up. Saludo: greeted.
    // Abriendo: it opens later, then saludoEnviado() or noConecto(). SinPuerto: this
    // computer has no such port. Fallo: `why` says what went wrong. Once per session.
    Conexion conectar(const QString &transporte, QString *why = nullptr);
    bool puertoElegido() const { return m_transporte != nullptr; }
    // This computer's board has appeared: the master chooses first. What the other
    // computer sent meanwhile is carried out now, in order.
    void revelado();
    // This computer leaves the game: the line is closed, nothing more is signalled.
    void cerrar();

    // The other computer's player, as it came over the line (the name with its padding;
    // character 0 until it has come).
    Perfil perfil() const override { return m_rival; }

    bool esMaestro() const { return m_maestro; }
    bool enJuego() const { return m_preparacion.fase() == enlace::Preparacion::Fase::Juego; }
    bool conectando() const { return !m_cerrada && !enJuego(); }
    bool cerrada() const { return m_cerrada; }
    // The game found the conversation broken (or the other computer said so).
    bool fallida() const { return m_fallida; }
    // The board drawn here or received; complete once preparado() has come.
    const Tablero &tablero() const { return m_tablero; }
    // The match, from preparado() on: player 0 this computer's, player 1 the other one's.
    Partida *partida() const { return m_partida.get(); }
    Transport *transporte() const { return m_transporte.get(); }

signals:
    // After conectar() answered Abriendo: the line is open and the greeting has gone, or
    // it could not be opened (`why` for the player).
    void saludoEnviado();
    void noConecto(const QString &why);
    // The other computer's greeting arrived: this one leads; it has drawn the board and
    // sends it.
    void maestro();
    void personajeRival(int numero);
    // The set-up is complete: the board, both players and the match are there.
    void preparado();
    // The set-up did not complete within kEsperaMs of the greeting.
    void sinRespuesta();
    // The game cannot go on (the line failed, the two databases differ, both computers
    // lead, the conversation broke): the match is interrupted. `mensaje` tells the player;
    // `enJuego` when the game had begun (otherwise the set-up is cancelled).
    void fallo(const QString &mensaje, bool enJuego);

private:
    bool saludar(QString *why);
    bool enviar(const QString &text);
    void descartarEntrada();
    void perder(const QString &mensaje);
    void recibir();
    void silencio();
    void procesar();
    void siguienteEnvio();
    void esperaCumplida();
    void unidadDePreparacion(const QString &r);
    bool conocida(bool found, const QString &what, int key);
    void empezarPartida(const QString &nombre);

    // The game phase: the other player's moves, and ours on the line.
    void mensajeDeJuego(const QString &r);
    void seleccion(int k);
    void contes();
    void puntaje(int total);
    void turnoRecibido(bool correcta);
    bool respuestaDelRival(bool correcta);
    bool tomarTimbre();
    void turnoPerdido();
    void fallar();
    void avisar();
    void avisoRecibido();

    Jugador &m_local;
    TablasDelJuego &m_tablas;
    Transports *m_transports;
    Random &m_random;
    Clock &m_clock;
    std::unique_ptr<Transport> m_transporte;
    std::unique_ptr<Timer> m_envio, m_silencio, m_espera, m_turno, m_aviso, m_cruce;
    enlace::Framer m_framer;
    enlace::Preparacion m_preparacion;
    bool m_maestro = false;
    bool m_abriendo = false;
    bool m_danada = false;    // the set-up was damaged on the line
    int m_pasoDeEnvio = 0;    // 0 the board, 1 the character, 2 the name, 3 all sent
    Tablero m_tablero;
    Perfil m_rival;
    std::unique_ptr<Partida> m_partida;
    bool m_revelado = false;
    // Game messages that arrive before this board has appeared wait here, in order.
    std::deque<QString> m_enEspera;
    // How the other player's last question closed, while no question has opened since.
    std::optional<bool> m_cierreDelRival;
    QString m_mensaje;  // the game message being handled
    int m_avisos = 0;
    bool m_fallida = false;
    bool m_cerrada = false;
    bool m_procesando = false;
};
