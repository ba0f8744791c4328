#include "model/Partida.h"

#include "platform/Clock.h"
#include "platform/Random.h"

#include <algorithm>
#include <limits>

Partida::Reglas Partida::Reglas::unJugador(int segundos)
{
    Reglas r;
    r.jugadores = 1;
    r.ticksParaContestar = segundos * kTicksPorSegundo;
    r.contesta = Contesta::QuienElige;
    // More time than the game's own is a kindness, not a record.
    r.cuadroDeHonor = segundos <= 5;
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

Partida::Reglas Partida::Reglas::enGrupo(int jugadores)
{
    Reglas r;
    r.jugadores = std::clamp(jugadores, kMinGrupo, kMaxGrupo);
    r.ticksParaContestar = 5 * kTicksPorSegundo;
    r.contesta = Contesta::PrimeroEnElTimbre;
    r.timbresConSello = true;
    r.ticksParaPulsar = 5 * kTicksPorSegundo;
    r.ticksSinRespuesta = 3 * kTicksPorSegundo;
    r.msAntesDeLasRespuestas = 1000;
    r.msSinContestarConElTimbre = 500;
    r.cuadroDeHonor = false;
    return r;
}

Partida::Partida(Reglas reglas, Tablero tablero, std::vector<Jugador *> sentados, Random &random, Clock &clock,
                 CuadroDeHonor *cuadro, QObject *parent)
    : QObject(parent)
    , m_reglas(reglas)
    , m_tablero(std::move(tablero))
    , m_jugadores(std::move(sentados))
    , m_random(random)
    , m_clock(clock)
    , m_cuadro(cuadro)
    , m_reloj(clock.newTimer())
    , m_totales(m_jugadores.size(), 0)
{
    connect(m_reloj.get(), &Timer::timeout, this, &Partida::tick);
    for (int i = 0; i < jugadores(); ++i) {
        Jugador *j = m_jugadores[size_t(i)];
        connect(j, &Jugador::elige, this, [this, i](int k) { elegir(i, k); });
        connect(j, &Jugador::pulsa, this, [this, i] { pulsar(i); });
        connect(j, &Jugador::pulsaEn, this, [this, i](qint64 sello) { pulsar(i, sello); });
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
    if (jugadores() > 2) {
        const std::vector<int> p = puestos();
        return int(std::find(p.begin(), p.end(), 1) - p.begin());
    }
    if (total(0) != total(1))
        return total(0) > total(1) ? 0 : 1;
    return m_reglas.alEmpatar;
}

std::vector<int> Partida::puestos() const
{
    std::vector<int> p(m_totales.size(), 1);
    for (size_t i = 0; i < m_totales.size(); ++i)
        for (int t : m_totales)
            p[i] += t > m_totales[i] ? 1 : 0;
    return p;
}

int Partida::empezarAlAzar()
{
    const int jugador = m_random.draw(jugadores()) - 1;
    empezar(jugador);
    return jugador;
}

void Partida::armarTimbres()
{
    if (pausada() || m_fase != Fase::Pregunta || !m_reglas.timbresConSello || m_abierta->vivos)
        return;
    PreguntaAbierta &a = *m_abierta;
    a.vivos = true;
    a.armadosEn = a.vivosDesde = m_clock.now();
    a.ticks = 0;
    if (m_reglas.ticksParaPulsar > 0)
        m_reloj->startRepeating(kTickMs);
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
    if (pausada() || m_fase != Fase::Eligiendo || jugador != m_quienElige || k < 0 || k >= kPreguntas || m_jugadas[size_t(k)])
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
    a.bloqueados.assign(size_t(jugadores()), false);
    a.fuera.assign(size_t(jugadores()), false);
    m_abierta = a;
    m_enPausa.clear();
    m_fase = Fase::Pregunta;
    // A group's clock starts once the buzzers are live.
    if (m_reglas.ticksParaContestar > 0 && !m_reglas.timbresConSello)
        m_reloj->startRepeating(kTickMs);
    emit preguntaAbierta(k);
    return true;
}

bool Partida::pulsar(int jugador)
{
    return pulsar(jugador, m_clock.now());
}

bool Partida::pulsar(int jugador, qint64 sello)
{
    if (pausada() || enPausa(sello))
        return false;
    if (m_reglas.timbresConSello && m_fase == Fase::Pregunta && jugador >= 0 && jugador < jugadores()) {
        PreguntaAbierta &a = *m_abierta;
        const size_t j = size_t(jugador);
        if (a.bloqueados[j] || a.fuera[j])
            return false;
        if (!a.vivos || sello < a.armadosEn) {
            a.bloqueados[j] = true;
            emit bloqueado(jugador);
            return false;
        }
        if (sello < a.vivosDesde)
            return false;  // pressed while another was answering
        if (a.timbre >= 0 && (a.timbre == jugador || sello > a.sello))
            return false;
        if (a.timbre >= 0 && sello == a.sello) {
            // Presses that carry the same time: each of them holds the buzzer with equal
            // chance, whatever the order they came in.
            if (m_random.draw(++a.empatados) != 1)
                return false;
        } else {
            a.empatados = 1;
        }
        // The earliest press: the player answers from now on, within its time.
        a.timbre = jugador;
        a.sello = sello;
        a.ticks = 0;
        m_reloj->startRepeating(kTickMs);
        emit timbre(jugador);
        return true;
    }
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
    if (pausada() || m_fase != Fase::Pregunta || m_abierta->timbre != jugador)
        return false;
    m_reloj->stop();
    m_totales[size_t(jugador)] += correcta ? m_abierta->valor : -m_abierta->valor;
    if (m_reglas.timbresConSello && !correcta) {
        emit respuesta(jugador, false);
        fallarEnGrupo(jugador);
        return true;
    }
    m_abierta->correcta = correcta;
    m_fase = Fase::Contestada;
    emit respuesta(jugador, correcta);
    return true;
}

void Partida::fallarEnGrupo(int jugador)
{
    PreguntaAbierta &a = *m_abierta;
    a.fuera[size_t(jugador)] = true;
    a.timbre = -1;
    a.sello = 0;
    a.empatados = 0;
    a.ticks = 0;
    bool quedan = false;
    for (int i = 0; i < jugadores(); ++i)
        quedan = quedan || (!a.fuera[size_t(i)] && !a.bloqueados[size_t(i)]);
    if (quedan && m_reglas.ticksParaPulsar > 0) {
        // The others may press again, from now on.
        a.vivosDesde = m_clock.now();
        m_reloj->startRepeating(kTickMs);
        emit rebote();
        return;
    }
    a.correcta = false;
    m_fase = Fase::Contestada;
    m_reloj->startRepeating(kTickMs);
    emit sinRespuesta();
}

void Partida::tick()
{
    if (pausada())
        return;
    if (m_reglas.timbresConSello && m_abierta && (m_fase == Fase::Pregunta || m_fase == Fase::Contestada)) {
        PreguntaAbierta &a = *m_abierta;
        ++a.ticks;
        if (m_fase == Fase::Contestada) {
            // The right answer on show after nobody answered it; a right answer waits for
            // its player instead.
            if (a.timbre >= 0 || a.ticks > m_reglas.ticksSinRespuesta) {
                m_reloj->stop();
                if (a.timbre < 0)
                    cerrar(-1, false);
            }
            return;
        }
        const int limite = a.timbre >= 0 ? m_reglas.ticksParaContestar : m_reglas.ticksParaPulsar;
        if (a.ticks <= limite) {
            emit reloj(a.ticks);
            return;
        }
        m_reloj->stop();
        if (a.timbre < 0) {
            // Nobody pressed in time: it costs nobody anything.
            a.correcta = false;
            a.ticks = 0;
            m_fase = Fase::Contestada;
            m_reloj->startRepeating(kTickMs);
            emit sinRespuesta();
            return;
        }
        // The winner's time is up: a wrong answer.
        const int j = a.timbre;
        m_totales[size_t(j)] -= a.valor;
        emit tiempoAgotado(j);
        fallarEnGrupo(j);
        return;
    }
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
    if (pausada() || jugador < 0 || m_fase != Fase::Contestada || m_abierta->timbre != jugador)
        return false;
    cerrar(jugador, *m_abierta->correcta);
    return true;
}

void Partida::cerrar(int jugador, bool correcta)
{
    const int eligio = m_abierta->eligio;
    m_abierta.reset();
    if (correcta)
        m_quienElige = jugador;
    else
        m_quienElige = jugadores() == 2 && !m_reglas.timbresConSello ? 1 - jugador : eligio;
    const bool ultima = jugadas() == kPreguntas;
    m_fase = ultima ? Fase::Terminada : Fase::Eligiendo;
    if (ultima)
        entrarAlCuadro();
    emit preguntaCerrada(jugador, correcta);
    if (ultima)
        emit finDelJuego();
}

void Partida::interrumpir()
{
    m_reloj->stop();
    if (m_fase != Fase::Terminada)
        m_fase = Fase::Interrumpida;
}

void Partida::entrarAlCuadro()
{
    if (!m_reglas.cuadroDeHonor || !m_cuadro)
        return;
    switch (m_cuadro->entrarAlCuadro(perfil(0).nombre, total(0), &m_errorDelCuadro)) {
    case CuadroDeHonor::Entrada::Entro: m_entrada = Entrada::Entro; break;
    case CuadroDeHonor::Entrada::NoEntro: m_entrada = Entrada::NoEntro; break;
    case CuadroDeHonor::Entrada::Fallo: m_entrada = Entrada::Fallo; break;
    }
}

void Partida::pausar()
{
    if (m_pausas++ > 0)
        return;
    m_relojEnMarcha = m_reloj->isActive();
    m_reloj->stop();
    if (m_abierta)
        m_enPausa.emplace_back(m_clock.now(), std::numeric_limits<qint64>::max());
}

void Partida::reanudar()
{
    if (m_pausas == 0 || --m_pausas > 0)
        return;
    if (!m_enPausa.empty())
        m_enPausa.back().second = m_clock.now();
    // The tick that was under way when it stopped starts again: the clock loses no more
    // than part of one tick.
    if (m_relojEnMarcha && (m_fase == Fase::Pregunta || m_fase == Fase::Contestada))
        m_reloj->startRepeating(kTickMs);
    m_relojEnMarcha = false;
}

bool Partida::enPausa(qint64 sello) const
{
    return std::any_of(m_enPausa.begin(), m_enPausa.end(),
                       [sello](const auto &p) { return sello >= p.first && sello < p.second; });
}
