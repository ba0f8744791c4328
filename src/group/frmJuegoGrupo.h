#pragma once
// The group game's board: the six categories and thirty questions of the single-player
// board, revealed button by button, and beside them a panel per player (two to eight):
// the character, the name, the total and what is happening to that player (choosing,
// locked out, out of the question, answering, without a controller).
#include "game/BoardWindow.h"

#include <array>

class frmJuegoGrupo : public BoardWindow {
    Q_OBJECT
public:
    static constexpr int kPaneles = 8;
    explicit frmJuegoGrupo(GameContext &ctx);
    ~frmJuegoGrupo() override;
    void Form_Load() override;
    // The close box asks to end the group game (cierrePedido); the controller decides.
    void Form_QueryUnload() override { emit cierrePedido(); }

    // The board's categories and `jugadores` panels (the others hidden).
    void mostrar(const Tablero &tablero, int jugadores);
    void ponerJugador(int i, int personaje, const QString &nombre);
    void ponerTotal(int i, int total);
    // The line under a player's name ("Elige", "Bloqueado", …); `resaltado` lights the panel.
    void ponerEstado(int i, const QString &estado, bool resaltado = false);

    std::array<QWidget *, kPaneles> fraJugador{};
    std::array<ImageBox *, kPaneles> imgJugador{};
    std::array<QLabel *, kPaneles> lblNombre{};
    std::array<QLabel *, kPaneles> lblTotal{};
    std::array<QLabel *, kPaneles> lblEstado{};

signals:
    void cierrePedido();
};
