#pragma once
// A player of a match, wherever it sits: at this computer, playing with the mouse and the
// keys, or at the other computer, whose moves come over the line (later also one of a
// group with a buzzer each). Its moves are signals; the match it sits at carries them out
// when the rules allow them, and refuses them otherwise. What the match does, every player
// learns from the match's own signals.
#include "model/Perfil.h"

#include <QObject>

class Jugador : public QObject {
    Q_OBJECT
public:
    explicit Jugador(QObject *parent = nullptr) : QObject(parent) {}
    virtual Perfil perfil() const = 0;

signals:
    // Picks question button k (0 to 29).
    void elige(int k);
    // Presses its buzzer.
    void pulsa();
    // Picks the answer in slot `ranura` (0 to 3) of the question as this computer shows it.
    void contesta(int ranura);
    // Has answered at another computer, whose slots are its own: only whether the answer
    // was right is known here.
    void respondio(bool correcta);
    // Has seen the outcome of its answer: the board takes over again.
    void listo();
};

// This computer's player: the windows forward what the player clicks and presses.
class JugadorLocal : public Jugador {
    Q_OBJECT
public:
    explicit JugadorLocal(Perfil perfil, QObject *parent = nullptr) : Jugador(parent), m_perfil(std::move(perfil)) {}
    Perfil perfil() const override { return m_perfil; }

    void elegir(int k) { emit elige(k); }
    void pulsar() { emit pulsa(); }
    void contestar(int ranura) { emit contesta(ranura); }
    void terminar() { emit listo(); }

private:
    Perfil m_perfil;
};
