#include "link/Enlace.h"

#include "link/Protocolo.h"

namespace enlace {

void Framer::push(const QByteArray &bytes)
{
    m_buffer.append(bytes);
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
        if (!m_rafagaLista || m_buffer.isEmpty())
            return std::nullopt;
        m_rafagaLista = false;
        return std::exchange(m_buffer, QByteArray());
    }
    return std::nullopt;
}

void Framer::descartar()
{
    m_buffer.clear();
    m_rafagaLista = false;
}

Framer::Modo Preparacion::modo() const
{
    if (strFase == Fase::Juego)
        return Framer::Modo::Mensajes;
    return intRecibidos == 37 ? Framer::Modo::Rafaga : Framer::Modo::Unidades;
}

std::vector<Preparacion::Paso> Preparacion::recibir(const QString &r, bool master)
{
    using T = Paso::Tipo;
    auto paso = [](T tipo, int indice = 0, int valor = 0) { return Paso{tipo, indice, valor, QString()}; };
    std::vector<Paso> pasos;
    if (r == kSaludo) {
        pasos.push_back(paso(T::Maestro));
        master = true;
        intRecibidos = 35;
    }
    const auto n = numero(r);
    if (intRecibidos >= 0 && intRecibidos <= 5) {
        pasos.push_back(n ? paso(T::Categoria, intRecibidos, *n) : paso(T::Saltado, intRecibidos));
    } else if (!master && intRecibidos >= 6 && intRecibidos <= 35) {
        pasos.push_back(n ? paso(T::Pregunta, intRecibidos - 6, *n) : paso(T::Saltado, intRecibidos));
        if (intRecibidos == 35)
            pasos.push_back(paso(T::EmpezarEnvio));
    } else if (intRecibidos == 36) {
        pasos.push_back(n ? paso(T::Personaje, 0, *n) : paso(T::Saltado, intRecibidos));
    } else if (intRecibidos == 37) {
        if (master && r.size() > kNombreMasLargo && soloDigitos(r)) {
            pasos.push_back(paso(T::Ambos));
        } else {
            pasos.push_back({T::Nombre, 0, 0, r});
            intRecibidos = 100;
            strFase = Fase::Juego;
        }
    }
    ++intRecibidos;
    return pasos;
}

} // namespace enlace
