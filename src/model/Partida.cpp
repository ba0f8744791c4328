#include "model/Partida.h"

#include "data/TablasDelJuego.h"
#include "platform/Clock.h"
#include "platform/Random.h"

#include <algorithm>

Partida::Reglas Partida::Reglas::unJugador(int segundos)
{
    Reglas r;
    r.jugadores = 1;
    r.ticksParaContestar = segundos * kTicksPorSegundo;
    r.contesta = Contesta::QuienElige;
    r.cuadroDeHonor = true;
    return r;
}

Partida::Reglas Partida::Reglas::dosEquipos(bool esteDirige)
{
    Reglas r;
    r.jugadores = 2;
    r.ticksParaContestar = 0;
    r.contesta = Contesta::PrimeroEnElTimbre;
    r.ganaElEmpate = esteDirige ? 0 : 1;
    r.alEmpatar = 1;
    r.cuadroDeHonor = false;
    return r;
}

Partida::Partida(Reglas reglas, Tablero tablero, std::vector<Jugador *> sentados, Random &random, Clock &clock,
                 TablasDelJuego *tablas, QObject *parent)
    : QObject(parent)
    , m_reglas(reglas)
    , m_tablero(std::move(tablero))
    , m_jugadores(std::move(sentados))
    , m_random(random)
    , m_tablas(tablas)
    , m_reloj(clock.newTimer())
    , m_totales(m_jugadores.size(), 0)
{
    connect(m_reloj.get(), &Timer::timeout, this, &Partida::tick);
    for (int i = 0; i < jugadores(); ++i) {
        Jugador *j = m_jugadores[size_t(i)];
        connect(j, &Jugador::elige, this, [this, i](int k) { elegir(i, k); });
        connect(j, &Jugador::pulsa, this, [this, i] { pulsar(i); });
        connect(j, &Jugador::contesta, this, [this, i](int ranura) { contestar(i, ranura); });
        connect(j, &Jugador::respondio, this, [this, i](bool correcta) { anotarRespuesta(i, correcta); });
        connect(j, &Jugador::listo, this, [this, i] { terminar(i); });
    }
}

Partida::~Partida() = default;

Perfil Partida::perfil(int jugador) const
{
    return m_jugadores[size_t(jugador)]->perfil();
}

int Partida::jugadas() const
{
    return int(std::count(m_jugadas.begin(), m_jugadas.end(), true));
}

int Partida::ganador() const
{
    if (jugadores() < 2)
        return 0;
    if (total(0) != total(1))
        return total(0) > total(1) ? 0 : 1;
    return m_reglas.alEmpatar;
}

void Partida::empezar(int jugador)
{
    if (m_fase != Fase::Preparada || jugador < 0 || jugador >= jugadores())
        return;
    m_quienElige = jugador;
    m_fase = Fase::Eligiendo;
}

bool Partida::elegir(int jugador, int k)
{
    if (m_fase != Fase::Eligiendo || jugador != m_quienElige || k < 0 || k >= kPreguntas || m_jugadas[size_t(k)])
        return false;
    m_jugadas[size_t(k)] = true;
    const PreguntaDelTablero &p = m_tablero.preguntas[size_t(k)];
    PreguntaAbierta a;
    a.boton = k;
    a.valor = valorDe(k);
    a.eligio = jugador;
    a.pregunta = p.pregunta;
    // Each answer, the right one first, takes a slot drawn among those still free: every
    // order is equally likely. Drawn once, when the question opens.
    std::array<bool, 4> libre;
    libre.fill(true);
    for (int r = 0; r < 4; ++r) {
        int s;
        do {
            s = int(m_random.next() * 4);
        } while (!libre[size_t(s)]);
        libre[size_t(s)] = false;
        a.respuestas[size_t(s)] = p.respuestas[size_t(r)];
        if (r == 0)
            a.ranuraCorrecta = s;
    }
    if (m_reglas.contesta == Reglas::Contesta::QuienElige)
        a.timbre = jugador;
    m_abierta = a;
    m_fase = Fase::Pregunta;
    if (m_reglas.ticksParaContestar > 0)
        m_reloj->startRepeating(kTickMs);
    emit preguntaAbierta(k);
    return true;
}

bool Partida::pulsar(int jugador)
{
    if (m_fase != Fase::Pregunta || m_reglas.contesta != Reglas::Contesta::PrimeroEnElTimbre || jugador < 0
        || jugador >= jugadores())
        return false;
    PreguntaAbierta &a = *m_abierta;
    if (a.timbre >= 0 && a.timbre != jugador && m_reglas.ganaElEmpate != jugador)
        return false;
    a.timbre = jugador;
    emit timbre(jugador);
    return true;
}

bool Partida::contestar(int jugador, int ranura)
{
    if (ranura < 0 || ranura > 3 || !m_abierta)
        return false;
    return responder(jugador, ranura == m_abierta->ranuraCorrecta);
}

bool Partida::anotarRespuesta(int jugador, bool correcta)
{
    return responder(jugador, correcta);
}

bool Partida::responder(int jugador, bool correcta)
{
    if (m_fase != Fase::Pregunta || m_abierta->timbre != jugador)
        return false;
    m_reloj->stop();
    m_abierta->correcta = correcta;
    m_totales[size_t(jugador)] += correcta ? m_abierta->valor : -m_abierta->valor;
    m_fase = Fase::Contestada;
    emit respuesta(jugador, correcta);
    return true;
}

void Partida::tick()
{
    if (m_fase != Fase::Pregunta || m_reglas.ticksParaContestar <= 0) {
        m_reloj->stop();
        return;
    }
    PreguntaAbierta &a = *m_abierta;
    ++a.ticks;
    if (a.ticks <= m_reglas.ticksParaContestar) {
        emit reloj(a.ticks);
        return;
    }
    // The time is up: as a wrong answer of the player who had to answer.
    m_reloj->stop();
    a.correcta = false;
    a.sinTiempo = true;
    m_totales[size_t(a.timbre)] -= a.valor;
    m_fase = Fase::Contestada;
    emit tiempoAgotado(a.timbre);
}

bool Partida::terminar(int jugador)
{
    if (m_fase != Fase::Contestada || m_abierta->timbre != jugador)
        return false;
    const bool correcta = *m_abierta->correcta;
    const int eligio = m_abierta->eligio;
    m_abierta.reset();
    if (correcta)
        m_quienElige = jugador;
    else
        m_quienElige = jugadores() == 2 ? 1 - jugador : eligio;
    const bool ultima = jugadas() == kPreguntas;
    m_fase = ultima ? Fase::Terminada : Fase::Eligiendo;
    if (ultima)
        entrarAlCuadro();
    emit preguntaCerrada(jugador, correcta);
    if (ultima)
        emit finDelJuego();
    return true;
}

void Partida::interrumpir()
{
    m_reloj->stop();
    if (m_fase != Fase::Terminada)
        m_fase = Fase::Interrumpida;
}

void Partida::entrarAlCuadro()
{
    if (!m_reglas.cuadroDeHonor || !m_tablas)
        return;
    switch (m_tablas->entrarAlCuadro(perfil(0).nombre, total(0), &m_errorDelCuadro)) {
    case TablasDelJuego::Entrada::Entro: m_entrada = Entrada::Entro; break;
    case TablasDelJuego::Entrada::NoEntro: m_entrada = Entrada::NoEntro; break;
    case TablasDelJuego::Entrada::Fallo: m_entrada = Entrada::Fallo; break;
    }
}
