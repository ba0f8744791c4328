#include "link/SesionRed.h"

#include "data/TablasDelJuego.h"
#include "link/Protocolo.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/Transport.h"
#include "platform/Windows1252.h"

#include <cstdio>

namespace {

const QString kTerminado = QStringLiteral(" El juego en red terminó; puede empezar otro desde el menú Juego.");

} // namespace

SesionRed::SesionRed(Jugador &local, TablasDelJuego &tablas, Transports *transports, Random &random, Clock &clock,
                     QObject *parent)
    : Jugador(parent)
    , m_local(local)
    , m_tablas(tablas)
    , m_transports(transports)
    , m_random(random)
    , m_clock(clock)
    , m_envio(clock.newTimer())
    , m_silencio(clock.newTimer())
    , m_espera(clock.newTimer())
    , m_turno(clock.newTimer())
    , m_aviso(clock.newTimer())
    , m_cruce(clock.newTimer())
{
    connect(m_envio.get(), &Timer::timeout, this, &SesionRed::siguienteEnvio);
    connect(m_silencio.get(), &Timer::timeout, this, &SesionRed::silencio);
    connect(m_espera.get(), &Timer::timeout, this, &SesionRed::esperaCumplida);
    connect(m_turno.get(), &Timer::timeout, this, &SesionRed::turnoPerdido);
    connect(m_aviso.get(), &Timer::timeout, this, [this] {
        avisar();
        if (++m_avisos > kAvisos)
            m_aviso->stop();
    });
}

SesionRed::~SesionRed()
{
    if (m_transporte)
        m_transporte->close();
}

// --- Connecting -------------------------------------------------------------------------

SesionRed::Conexion SesionRed::conectar(const QString &transporte, QString *why)
{
    if (m_transporte || m_cerrada)
        return Conexion::Fallo;
    m_transporte = m_transports ? m_transports->create(transporte) : nullptr;
    if (!m_transporte)
        return Conexion::SinPuerto;
    Transport *t = m_transporte.get();
    connect(t, &Transport::bytesReceived, this, &SesionRed::recibir);
    connect(t, &Transport::failed, this, &SesionRed::perder);
    connect(t, &Transport::opened, this, [this] {
        if (!m_abriendo)
            return;
        m_abriendo = false;
        QString why;
        if (saludar(&why))
            emit saludoEnviado();
        else
            emit noConecto(why);
    });
    QString error;
    switch (t->open(&error)) {
    case Transport::OpenResult::Opened:
        if (saludar(why))
            return Conexion::Saludo;
        return Conexion::Fallo;
    case Transport::OpenResult::Opening:
        m_abriendo = true;
        return Conexion::Abriendo;
    case Transport::OpenResult::NoSuchPort:
        return Conexion::SinPuerto;
    case Transport::OpenResult::Failed:
        break;
    }
    if (why)
        *why = error;
    return Conexion::Fallo;
}

bool SesionRed::saludar(QString *why)
{
    if (!m_transporte->send(windows1252::aBytes(enlace::kSaludo))) {
        if (why)
            *why = QStringLiteral("No se pudo enviar el saludo al otro equipo por %1.").arg(m_transporte->description());
        m_transporte->close();
        return false;
    }
    // What had arrived before the greeting belongs to no conversation of ours.
    m_transporte->discardInput();
    descartarEntrada();
    m_espera->startOnce(kEsperaMs);
    return true;
}

bool SesionRed::enviar(const QString &text)
{
    if (m_cerrada || !m_transporte)
        return false;
    if (m_transporte->send(windows1252::aBytes(text)))
        return true;
    perder(QStringLiteral("No se pudo enviar al otro equipo por %1.").arg(m_transporte->description()));
    return false;
}

void SesionRed::descartarEntrada()
{
    m_framer.descartar();
    m_silencio->stop();
}

void SesionRed::perder(const QString &mensaje)
{
    if (m_cerrada)
        return;
    const bool abriendo = std::exchange(m_abriendo, false);
    // Once this computer's game is over, or its player has been told that it failed, the
    // other one leaving is no news.
    const bool dicho = m_fallida || (m_partida && m_partida->fase() == Partida::Fase::Terminada);
    cerrar();
    if (abriendo) {
        emit noConecto(mensaje);
        return;
    }
    if (dicho)
        return;
    m_fallida = true;
    if (enJuego())
        emit fallo(mensaje + kTerminado, true);
    else
        emit fallo(mensaje, false);
}

void SesionRed::cerrar()
{
    m_cerrada = true;
    for (Timer *t : {m_envio.get(), m_silencio.get(), m_espera.get(), m_turno.get(), m_aviso.get(), m_cruce.get()})
        t->stop();
    if (m_partida)
        m_partida->interrumpir();
    if (m_transporte)
        m_transporte->close();
}

// --- The set-up -------------------------------------------------------------------------

void SesionRed::siguienteEnvio()
{
    switch (m_pasoDeEnvio) {
    case 0:
        for (const CategoriaDelTablero &c : m_tablero.categorias)
            enviar(enlace::clave(c.clave.value_or(0)));
        for (const PreguntaDelTablero &p : m_tablero.preguntas)
            enviar(enlace::clave(p.clave.value_or(0)));
        break;
    case 1:
        enviar(enlace::clave(m_local.perfil().personaje));
        break;
    case 2:
        enviar(enlace::nombre(m_local.perfil().nombre));
        break;
    default:
        break;
    }
    if (++m_pasoDeEnvio >= 3)
        m_envio->stop();
}

void SesionRed::esperaCumplida()
{
    if (enJuego() || m_cerrada)
        return;
    // This computer had sent all of its own: the other computer may have taken it and be
    // waiting in its game.
    if (m_pasoDeEnvio >= 3) {
        // The set-up is over for this computer: nothing that comes later is taken.
        m_danada = true;
        m_fallida = true;
        avisar();
        m_avisos = 1;
        m_aviso->startRepeating(kAvisoMs);
    }
    emit sinRespuesta();
}

void SesionRed::recibir()
{
    if (m_cerrada || !m_transporte)
        return;
    const QByteArray bytes = m_transporte->readAll();
    if (bytes.isEmpty())
        return;  // a line event without data is no unit
    m_framer.push(bytes);
    m_silencio->startOnce(kSilencioMs);
    procesar();
}

void SesionRed::silencio()
{
    if (m_cerrada)
        return;
    m_framer.setModo(m_preparacion.modo());
    if (m_framer.silencio() && !enJuego()) {
        // Part of a set-up unit: the set-up lost or gained a byte.
        m_danada = true;
        m_envio->stop();
    }
    procesar();
}

void SesionRed::procesar()
{
    if (m_procesando)
        return;  // the loop below is running already and will reach what just arrived
    m_procesando = true;
    while (!m_cerrada) {
        m_framer.setModo(m_preparacion.modo());
        const auto unit = m_framer.next();
        if (!unit)
            break;
        const QString r = windows1252::deBytes(*unit);
        if (enJuego())
            mensajeDeJuego(r);
        else if (!m_danada)
            unidadDePreparacion(r);
    }
    m_procesando = false;
}

bool SesionRed::conocida(bool found, const QString &what, int key)
{
    if (found)
        return true;
    // Only keys travel: a key this database does not have means the two databases differ.
    perder(QStringLiteral("El otro equipo eligió %1 %2, que no está en la base de datos de este equipo: las dos bases "
                          "de datos son distintas. Los dos equipos deben tener el mismo archivo Juego.db.")
               .arg(what)
               .arg(key));
    return false;
}

void SesionRed::unidadDePreparacion(const QString &r)
{
    using T = enlace::Preparacion::Paso::Tipo;
    for (const auto &p : m_preparacion.recibir(r, m_maestro)) {
        switch (p.tipo) {
        case T::Maestro:
            // The other computer greeted: this one leads, draws the board and sends it at
            // once, while its player is told.
            m_maestro = true;
            m_tablero = sortearTablero(m_tablas, m_random);
            m_pasoDeEnvio = 0;
            m_envio->startRepeating(kEnvioMs);
            emit maestro();
            break;
        case T::Categoria: {
            const auto name = m_tablas.categoria(p.valor);
            if (!conocida(name.has_value(), QStringLiteral("la categoría"), p.valor))
                return;
            m_tablero.categorias[size_t(p.indice)] = {p.valor, *name};
            break;
        }
        case T::Pregunta: {
            const auto textos = m_tablas.pregunta(p.valor);
            if (!conocida(textos.has_value(), QStringLiteral("la pregunta"), p.valor))
                return;
            m_tablero.preguntas[size_t(p.indice)] = {p.valor, textos->pregunta, textos->respuestas, QString()};
            break;
        }
        case T::EmpezarEnvio:
            m_pasoDeEnvio = 1;
            m_envio->startRepeating(kEnvioMs);
            break;
        case T::Personaje:
            m_rival.personaje = p.valor;
            emit personajeRival(p.valor);
            break;
        case T::Nombre:
            empezarPartida(p.texto);
            break;
        case T::Ambos:
            perder(QStringLiteral("Los dos equipos eligieron su puerto al mismo tiempo y los dos quisieron dirigir el "
                                  "juego. Vuelva a intentarlo: elija el puerto primero en un equipo y, unos segundos "
                                  "después, en el otro."));
            return;
        case T::Danada:
            // From here on the set-up is not taken; the wait tells both players.
            m_danada = true;
            m_envio->stop();
            return;
        }
    }
}

void SesionRed::empezarPartida(const QString &nombre)
{
    m_rival.nombre = nombre;
    if (m_transporte)
        m_transporte->discardInput();
    descartarEntrada();
    m_espera->stop();
    m_partida = std::make_unique<Partida>(Partida::Reglas::dosEquipos(m_maestro), m_tablero,
                                          std::vector<Jugador *>{&m_local, this}, m_random, m_clock);
    Partida *p = m_partida.get();
    // This computer's player's moves travel to the other computer.
    connect(p, &Partida::preguntaAbierta, this, [this, p](int k) {
        m_cierreDelRival.reset();
        if (p->abierta()->eligio == 0)
            enviar(enlace::seleccion(k));
    });
    connect(p, &Partida::timbre, this, [this](int jugador) {
        if (jugador != 0)
            return;
        enviar(enlace::kContes);
        m_cruce->startOnce(kCruceMs);
    });
    connect(p, &Partida::respuesta, this, [this, p](int jugador) {
        if (jugador != 0)
            return;
        if (const auto m = enlace::puntaje(p->total(0)))
            enviar(*m);
    });
    connect(p, &Partida::preguntaCerrada, this, [this](int jugador, bool correcta) {
        m_cruce->stop();
        if (jugador == 0) {
            enviar(enlace::turno(correcta));
        } else {
            m_turno->stop();
            m_cierreDelRival = correcta;
        }
    });
    emit preparado();
}

void SesionRed::revelado()
{
    if (m_revelado || !m_partida || m_cerrada)
        return;
    m_revelado = true;
    m_partida->empezar(m_maestro ? 0 : 1);
    // What the other computer sent while this board was still appearing happens now, in
    // order.
    while (!m_enEspera.empty() && !m_cerrada) {
        const QString r = m_enEspera.front();
        m_enEspera.pop_front();
        mensajeDeJuego(r);
    }
}

// --- The other computer's player ----------------------------------------------------------

void SesionRed::mensajeDeJuego(const QString &r)
{
    if (r == enlace::kAvisoDeFallo) {
        avisoRecibido();
        return;
    }
    if (m_fallida) {
        avisar();  // whatever comes, the other computer is told again
        return;
    }
    if (!m_partida)
        return;
    if (!m_revelado) {
        m_enEspera.push_back(r);
        return;
    }
    using T = enlace::Mensaje::Tipo;
    const enlace::Mensaje m = enlace::interpretar(r);
    m_mensaje = r;
    switch (m.tipo) {
    case T::Seleccion:
        seleccion(m.valor);
        break;
    case T::Contes:
        contes();
        break;
    case T::Puntaje:
        puntaje(m.valor);
        break;
    case T::Turno:
        if (m.valor == 1 || m.valor == 2)
            turnoRecibido(m.valor == 2);  // "T20000": the other player was right
        break;
    case T::Ninguno:
        break;  // a message that passes no rule is lost
    }
}

void SesionRed::seleccion(int k)
{
    if (k < 0 || k >= Partida::kPreguntas)
        return;  // no button: lost
    const Partida &p = *m_partida;
    if (p.abierta() && p.abierta()->boton == k)
        return;  // the open question again
    if (p.fase() == Partida::Fase::Contestada && p.abierta()->timbre == 1 && *p.abierta()->correcta)
        emit listo();  // its turn message was lost: after its right answer it chooses
    if (p.fase() != Partida::Fase::Eligiendo || p.quienElige() != 1 || p.jugada(k))
        return fallar();
    emit elige(k);
}

bool SesionRed::tomarTimbre()
{
    const Partida &p = *m_partida;
    if (p.abierta()->timbre == 0 && !m_cruce->isActive())
        return false;  // this player pressed first, and long ago
    if (p.abierta()->timbre != 1)
        emit pulsa();
    return p.abierta()->timbre == 1;
}

void SesionRed::contes()
{
    const Partida &p = *m_partida;
    switch (p.fase()) {
    case Partida::Fase::Pregunta:
        // A press that crossed this player's own goes to the player of the computer that
        // leads (the match refuses it when that is this one); long after this player's
        // press, it is no press.
        if (p.abierta()->timbre != 0 || m_cruce->isActive())
            emit pulsa();
        return;
    case Partida::Fase::Contestada:
        if (p.abierta()->timbre == 1 || p.reglas().ganaElEmpate == 0)
            return;  // a further press of the player who answered; or a tie this one won
        break;
    default:
        break;
    }
    fallar();
}

void SesionRed::puntaje(int total)
{
    const Partida &p = *m_partida;
    switch (p.fase()) {
    case Partida::Fase::Pregunta: {
        // Its "Contes" was lost, or crossed this player's own: the total says it answered.
        // Its total as it stands is its last one again.
        const int cambio = total - p.total(1);
        if (cambio == 0)
            return;
        const int valor = p.abierta()->valor;
        if ((cambio == valor || cambio == -valor) && tomarTimbre() && respuestaDelRival(cambio > 0))
            return;
        break;
    }
    case Partida::Fase::Contestada:
    case Partida::Fase::Eligiendo:
    case Partida::Fase::Terminada:
        if (total == p.total(1))
            return;  // the same total again
        break;
    default:
        break;
    }
    fallar();
}

bool SesionRed::respuestaDelRival(bool correcta)
{
    const Partida &p = *m_partida;
    emit respondio(correcta);
    if (p.fase() != Partida::Fase::Contestada || p.abierta()->timbre != 1)
        return false;
    m_turno->startOnce(esperaDelTurnoMs());
    return true;
}

int SesionRed::esperaDelTurnoMs() const
{
    const Partida::Reglas reglas = m_partida ? m_partida->reglas() : Partida::Reglas::dosEquipos(m_maestro);
    return reglas.msVentanaDeRespuesta + kMargenDelTurnoMs;
}

void SesionRed::turnoRecibido(bool correcta)
{
    const Partida &p = *m_partida;
    switch (p.fase()) {
    case Partida::Fase::Contestada:
        if (p.abierta()->timbre == 1 && *p.abierta()->correcta == correcta) {
            emit listo();
            return;
        }
        break;
    case Partida::Fase::Pregunta:
        // The other player has the buzzer and its total was lost: the turn says how it
        // answered. Before anybody pressed, or after this player did, a turn comes from an
        // earlier question (a message repeated on the line): were it ever this question's,
        // the next message would show it.
        if (p.abierta()->timbre != 1)
            return;
        if (respuestaDelRival(correcta)) {
            emit listo();
            return;
        }
        break;
    case Partida::Fase::Eligiendo:
    case Partida::Fase::Terminada:
        if (m_cierreDelRival == correcta)
            return;  // the same turn again
        break;
    default:
        break;
    }
    fallar();
}

void SesionRed::turnoPerdido()
{
    const Partida &p = *m_partida;
    if (p.fase() == Partida::Fase::Contestada && p.abierta()->timbre == 1)
        emit listo();  // the turn follows from its total
}

void SesionRed::fallar()
{
    if (m_fallida || m_cerrada)
        return;
    // What came is for whoever looks into the problem, not for the player.
    std::fprintf(stderr, "Tribulon: el otro equipo envió \"%s\", que no corresponde al juego\n",
                 qPrintable(m_mensaje));
    std::fflush(stderr);
    m_fallida = true;
    m_partida->interrumpir();
    m_turno->stop();
    m_cruce->stop();
    m_enEspera.clear();
    avisar();
    m_avisos = 1;
    m_aviso->startRepeating(kAvisoMs);
    emit fallo(QStringLiteral("La comunicación con el otro equipo falló: llegó un mensaje que no corresponde a este "
                              "juego.")
                   + kTerminado,
               true);
}

void SesionRed::avisar()
{
    enviar(enlace::kAvisoDeFallo);
}

void SesionRed::avisoRecibido()
{
    if (m_fallida)
        return;  // this computer has told its player already; nothing goes back
    m_fallida = true;
    cerrar();
    emit fallo(QStringLiteral("El otro equipo avisa que la comunicación entre los dos equipos falló.") + kTerminado, true);
}
