#pragma once
// The single-player game: its match (one player, five seconds to answer, the honour roll)
// and its windows. Its board is drawn from the question sets in play, and each question
// the player opens is recorded in the history of the questions asked. The board, the question window, the answer window and the final window
// open and close as the match says; what the player clicks goes to the match through this
// computer's player.
#include "game/Mesa.h"
#include "model/Jugador.h"
#include "model/Partida.h"

#include <QObject>
#include <QPointer>
#include <memory>

class frmJuegoSencillo;
class frmPregunta;

class ControladorSencillo : public QObject {
    Q_OBJECT
public:
    // Draws the board and opens it.
    ControladorSencillo(const Mesa &mesa, const Perfil &perfil, QObject *parent = nullptr);
    // The game's windows close with it.
    ~ControladorSencillo() override;
    // Closes the game's windows (and the line) at once; nothing more happens.
    void abandonar();

    Partida &partida() const { return *m_partida; }
    JugadorLocal &jugador() { return m_jugador; }

signals:
    // The final window's buttons "Ver tabla de posiciones" and "Reiniciar juego".
    void verCuadroDeHonor();
    void nuevoJuego();

private:
    void abrirPregunta(int k);
    void mostrarRespuesta(int jugador, bool correcta);
    void avisarTiempo(int jugador);
    void volverAlTablero();
    void mostrarFinal();

    Mesa m_mesa;
    bool m_cerrado = false;
    JugadorLocal m_jugador;
    std::unique_ptr<Partida> m_partida;
    QPointer<frmJuegoSencillo> m_tablero;
    QPointer<frmPregunta> m_pregunta;
};
