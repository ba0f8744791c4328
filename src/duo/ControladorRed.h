#pragma once
// The two-player game on two computers, as this computer plays it: the session on the
// line (which plays the other computer's player in the match) and this computer's
// windows. The connection window, the board, the question window, the answer window and
// the final window open and close as the session and the match say; message boxes wait
// for the player while the session goes on.
#include "game/Mesa.h"
#include "model/Jugador.h"

#include <QObject>
#include <QPointer>

class frmEspera;
class frmJuegoRed;
class frmPreguntaRed;
class Partida;
class SesionRed;

class ControladorRed : public QObject {
    Q_OBJECT
public:
    // Opens the board behind the connection window.
    ControladorRed(const Mesa &mesa, const Perfil &perfil, QObject *parent = nullptr);
    // The game's windows and the line close with it.
    ~ControladorRed() override;
    // Closes the game's windows (and the line) at once; nothing more happens.
    void abandonar();

    SesionRed &sesion() const { return *m_sesion; }
    JugadorLocal &jugador() { return m_jugador; }

signals:
    // The final window's "Ver tabla de posiciones".
    void verCuadroDeHonor();
    // The two-player game is over on this computer before it began (cancelled, nobody
    // answered, the set-up failed) or its board was closed: its windows should go.
    void terminado();

private:
    void conectarPor(const QString &name);
    void avisarNoConecto(const QString &why);
    void avisarSinRespuesta();
    void avisarMaestro();
    void empezarTablero();
    void avisarFallo(const QString &mensaje, bool enJuego);
    void abrirPregunta(int k);
    void mostrarTimbre(int jugador);
    void mostrarRespuesta(int jugador, bool correcta);
    void volverAlTablero(int jugador);
    void mostrarFinal();
    void teclaDelTimbre();

    Mesa m_mesa;
    bool m_cerrado = false;
    JugadorLocal m_jugador;
    SesionRed *m_sesion;
    QPointer<frmJuegoRed> m_tablero;
    QPointer<frmEspera> m_espera;
    QPointer<frmPreguntaRed> m_pregunta;
    bool m_avisoDelTimbre = false;  // "Gano la contestación" is up
};
