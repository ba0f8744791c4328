/*
 * Turns the serial byte stream into protocol units and works out what each set-up unit means.
 * Framer buffers bytes and cuts them in the current mode. Preparacion counts set-up units and
 * turns each one into steps. Preparacion::modo is what links them: it is set on the framer before
 * each cut, so the name is taken as one burst and game messages as six-byte units.
 */
#include "link/Enlace.h"

#include "data/GameRules.h"
#include "link/Protocolo.h"

namespace enlace {

void Framer::push(const QByteArray &bytes)
{
    m_buffer.append(bytes);
    // Only the newest 4096 bytes are kept. For example, 4000 waiting plus 200 arriving drops the
    // oldest 104.
    if (m_buffer.size() > kMaximoEsperando)
        m_buffer.remove(0, m_buffer.size() - kMaximoEsperando);
}

std::optional<QByteArray> Framer::next()
{
    switch (m_modo) {
    case Modo::Unidades:
    case Modo::Mensajes: {
        const qsizetype n = m_modo == Modo::Unidades ? kLargoUnidad : kLargoMensaje;
        if (m_buffer.size() < n)
            return std::nullopt;
        QByteArray unit = m_buffer.left(n);
        m_buffer.remove(0, n);
        return unit;
    }
    case Modo::Rafaga:
        // A burst is handed out only after silencio has marked it ready, and the flag is cleared,
        // so one quiet period yields one unit.
        if (!m_rafagaLista || m_buffer.isEmpty())
            return std::nullopt;
        m_rafagaLista = false;
        return std::exchange(m_buffer, QByteArray());
    }
    return std::nullopt;
}

bool Framer::silencio()
{
    if (m_modo == Modo::Rafaga) {
        // In Rafaga mode a quiet line completes the unit instead of damaging it, so this always
        // answers false.
        m_rafagaLista = !m_buffer.isEmpty();
        return false;
    }
    if (m_buffer.isEmpty())
        return false;
    m_buffer.clear();
    return true;
}

void Framer::descartar()
{
    m_buffer.clear();
    m_rafagaLista = false;
}

Framer::Modo Preparacion::modo() const
{
    if (m_fase == Fase::Juego)
        return Framer::Modo::Mensajes;
    // Counter 37 is the name, which has no fixed length.
    return m_recibidos == 37 ? Framer::Modo::Rafaga : Framer::Modo::Unidades;
}

std::vector<Preparacion::Paso> Preparacion::recibir(const QString &r, bool master)
{
    using T = Paso::Tipo;
    auto paso = [](T tipo, int indice = 0, int valor = 0) { return Paso{tipo, indice, valor, QString()}; };
    std::vector<Paso> pasos;
    // The greeting counts only as the very first unit. The counter jumps to 36, so a master next
    // reads the peer's character and name. A later "Con" is not a number and becomes Danada.
    if (r == kSaludo && m_recibidos == 0) {
        pasos.push_back(paso(T::Maestro));
        m_recibidos = 36;
        return pasos;
    }
    const auto n = numero(r);
    if (m_recibidos >= 0 && m_recibidos <= 5) {
        pasos.push_back(n ? paso(T::Categoria, m_recibidos, *n) : paso(T::Danada));
    } else if (!master && m_recibidos >= 6 && m_recibidos <= 35) {
        if (!n) {
            pasos.push_back(paso(T::Danada));
        } else {
            // Counter 6 gives button 0 and counter 35 gives button 29. After the thirtieth key,
            // this machine starts sending its own.
            pasos.push_back(paso(T::Pregunta, m_recibidos - 6, *n));
            if (m_recibidos == 35)
                pasos.push_back(paso(T::EmpezarEnvio));
        }
    } else if (m_recibidos == 36) {
        // A master that is sent a board instead reads its first key here: whether it was
        // damage or another master, the next unit tells.
        if (n && *n >= 1 && *n <= gamedb::kPersonajes)
            pasos.push_back(paso(T::Personaje, 0, *n));
        else
            m_personajeDanado = true;
    } else if (m_recibidos == 37) {
        // In Rafaga mode the rest of a second master's board arrives as one burst of digits,
        // longer than any name.
        if (master && r.size() > kNombreMasLargo && soloDigitos(r)) {
            pasos.push_back(paso(T::Ambos));
        } else if (const auto name = nombreRecibido(r); name && !m_personajeDanado && r != kAvisoDeFallo) {
            pasos.push_back({T::Nombre, 0, 0, *name});
            // Going to Juego switches modo to six-byte game messages.
            m_fase = Fase::Juego;
        } else {
            pasos.push_back(paso(T::Danada));
        }
    } else {
        pasos.push_back(paso(T::Danada));
    }
    // Every unit advances the counter, damaged ones included. Only the greeting returns earlier,
    // with the counter already set to 36.
    ++m_recibidos;
    return pasos;
}

} // namespace enlace
