/*
 * Keeps each player's buzzer and a "left without one" flag in two parallel vectors indexed by
 * player number; unir appends to both and quitarUltimo pops both, so they always have the same
 * length. jugadorDe skips flagged players, which frees a pulled-out controller's buttons for tomar
 * to hand to the first flagged player. respuesta turns a later press into an answer slot for the
 * player holding the buzzer.
 */
#include "group/Timbres.h"

#include <Qt>

QString Timbre::texto(int numeroDeMando) const
{
    if (esTecla())
        return QStringLiteral("la tecla %1").arg(QChar(tecla));
    if (esTelefono())
        return QStringLiteral("su teléfono");
    return QStringLiteral("el botón %1 del mando %2").arg(boton + 1).arg(numeroDeMando);
}

bool teclaDeTimbre(int key)
{
    return (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
}

Timbres::Alta Timbres::unir(const Timbre &t)
{
    // A key must be a letter or digit; otherwise a phone always passes, and a controller's button
    // needs both a controller and a button number.
    if (t.esTecla() ? !teclaDeTimbre(t.tecla) : !t.esTelefono() && (t.mando < 0 || t.boton < 0))
        return Alta::NoVale;
    // Ownership is tested before capacity, so a full game still answers Ocupado for a buzzer
    // already taken.
    if (jugadorDe(t) >= 0)
        return Alta::Ocupado;
    if (jugadores() >= kMaximo)
        return Alta::Lleno;
    m_timbres.push_back(t);
    m_sinTimbre.push_back(false);
    return Alta::Unido;
}

void Timbres::quitarUltimo()
{
    if (m_timbres.empty())
        return;
    m_timbres.pop_back();
    m_sinTimbre.pop_back();
}

int Timbres::jugadorDe(const Timbre &t) const
{
    for (int j = 0; j < jugadores(); ++j)
        if (!m_sinTimbre[size_t(j)] && m_timbres[size_t(j)] == t)
            return j;
    return -1;
}

std::vector<int> Timbres::desconectar(int mando)
{
    std::vector<int> sin;
    for (int j = 0; j < jugadores(); ++j)
        if (!m_timbres[size_t(j)].esTecla() && !m_timbres[size_t(j)].esTelefono() && m_timbres[size_t(j)].mando == mando
            && !m_sinTimbre[size_t(j)]) {
            m_sinTimbre[size_t(j)] = true;
            sin.push_back(j);
        }
    return sin;
}

int Timbres::tomar(const Timbre &t)
{
    // A phone never takes over a seat, and neither does a buzzer someone already owns.
    if ((t.esTecla() && !teclaDeTimbre(t.tecla)) || t.esTelefono() || jugadorDe(t) >= 0)
        return -1;
    for (int j = 0; j < jugadores(); ++j)
        if (m_sinTimbre[size_t(j)]) {
            m_timbres[size_t(j)] = t;
            m_sinTimbre[size_t(j)] = false;
            return j;
        }
    return -1;
}

int Timbres::respuesta(int jugador, const Timbre &t, int botones) const
{
    if (jugador < 0 || jugador >= jugadores())
        return -1;
    if (t.esTecla()) {
        const int otro = jugadorDe(t);
        if (otro >= 0 && otro != jugador)
            return -1;
        // Digits and letters map to the same slots: Key_3 gives 3 − 1 = 2, and so does Key_C (C −
        // A = 2).
        if (t.tecla >= Qt::Key_1 && t.tecla <= Qt::Key_4)
            return t.tecla - Qt::Key_1;
        if (t.tecla >= Qt::Key_A && t.tecla <= Qt::Key_D)
            return t.tecla - Qt::Key_A;
        return -1;
    }
    const Timbre &mio = m_timbres[size_t(jugador)];
    // A player whose buzzer is a key cannot answer with buttons; buttons answer only on the
    // player's own controller, when it has at least four, and only buttons 0 to 3.
    if (mio.esTecla() || mio.mando != t.mando || botones < 4 || t.boton > 3)
        return -1;
    const int otro = jugadorDe(t);
    if (otro >= 0 && otro != jugador)
        return -1;
    return t.boton;
}
