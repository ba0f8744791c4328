#include "group/ControladorGrupo.h"

#include "data/Media.h"
#include "data/TablasDelJuego.h"
#include "game/GameContext.h"
#include "game/frmRespuesta.h"
#include "group/frmFinalGrupo.h"
#include "group/frmJuegoGrupo.h"
#include "group/frmPreguntaGrupo.h"
#include "group/frmUnirse.h"
#include "model/Perfil.h"
#include "platform/Sound.h"
#include "platform/StatusPanels.h"

#include <QBuffer>
#include <QPainter>
#include <algorithm>
#include <cstdio>

ControladorGrupo::ControladorGrupo(const Mesa &mesa, std::unique_ptr<FuenteDeMandos> mandos, QObject *parent,
                                   std::unique_ptr<Telefonos> telefonos)
    : QObject(parent)
    , m_mesa(mesa)
    , m_teclas(mesa.clock)
    , m_mandos(std::move(mandos), mesa.clock)
    , m_telefonos(std::move(telefonos))
    , m_sonido(mesa.ctx.newSoundPlayer())
{
    connect(&m_teclas, &TeclasDeTimbre::pulsada, this,
            [this](int key, qint64 sello) { timbrePulsado(Timbre::deTecla(key), sello); });
    connect(&m_mandos, &Mandos::pulsado, this,
            [this](int mando, int boton, qint64 sello) { timbrePulsado(Timbre::deBoton(mando, boton), sello); });
    connect(&m_mandos, &Mandos::conectado, this, &ControladorGrupo::mandoConectado);
    connect(&m_mandos, &Mandos::desconectado, this, &ControladorGrupo::mandoDesconectado);

    m_mesa.panels.setPanel(QStringLiteral("Estado"), QStringLiteral("Juego en grupo"));
    m_mesa.panels.setPanel(QStringLiteral("Jugador"), QStringLiteral("Jugadores: 0"));
    m_mesa.panels.setPanel(QStringLiteral("Otros"), QStringLiteral("Pulse su botón para unirse"));
    m_unirse = m_mesa.ctx.show<frmUnirse>();
    connect(m_unirse, &frmUnirse::alta, this, &ControladorGrupo::alta);
    connect(m_unirse, &frmUnirse::cancelada, this, &ControladorGrupo::cancelarAlta);
    connect(m_unirse, &frmUnirse::empezar, this, &ControladorGrupo::empezarJuego);
    if (!m_mandos.abrir()) {
        // The keys still work; whoever looks into it finds why on standard error.
        std::fprintf(stderr, "Tribulon: no se pueden leer los mandos: %s\n", qPrintable(m_mandos.problema()));
        std::fflush(stderr);
        m_unirse->avisar(QStringLiteral("No se pueden leer los mandos de juego: use el teclado."));
    }
    abrirTelefonos();
}

ControladorGrupo::~ControladorGrupo()
{
    abandonar();
}

void ControladorGrupo::abandonar()
{
    if (std::exchange(m_cerrado, true))
        return;
    if (m_tablero)
        disconnect(m_tablero, nullptr, this, nullptr);
    if (m_partida)
        m_partida->interrumpir();
    m_mandos.cerrar();
    if (m_telefonos)
        m_telefonos->cerrar();
    m_mesa.ctx.unload<frmRespuesta>();
    m_mesa.ctx.unload<frmPreguntaGrupo>();
    m_mesa.ctx.unload<frmFinalGrupo>();
    m_mesa.ctx.unload<frmJuegoGrupo>();
    m_mesa.ctx.unload<frmUnirse>();
}

// ---- Buzzers ----

void ControladorGrupo::pausar()
{
    if (m_cerrado || m_pausas++ > 0)
        return;
    if (m_partida)
        m_partida->pausar();
    if (m_pregunta)
        m_pregunta->pausar();
    if (frmRespuesta *r = m_mesa.ctx.find<frmRespuesta>())
        r->pausar();
}

void ControladorGrupo::reanudar()
{
    if (m_pausas == 0 || --m_pausas > 0 || m_cerrado)
        return;
    if (m_partida)
        m_partida->reanudar();
    if (m_pregunta)
        m_pregunta->reanudar();
    if (frmRespuesta *r = m_mesa.ctx.find<frmRespuesta>())
        r->reanudar();
}

void ControladorGrupo::timbrePulsado(const Timbre &t, qint64 sello)
{
    // While a box is up nothing presses: a key is the box's, a button goes nowhere.
    if (m_cerrado || pausado())
        return;
    if (!m_partida) {
        // A player whose controller was pulled out takes over the first free buzzer.
        if (m_timbres.jugadorDe(t) < 0 && m_timbres.tomar(t) >= 0) {
            if (m_unirse)
                m_unirse->avisar(QString());
            listarJugadores();
            return;
        }
        if (!t.esTelefono())  // a phone joins with its page, not by pressing
            unirse(t);
        return;
    }
    const int j = m_timbres.jugadorDe(t);
    const bool pregunta = m_partida->fase() == Partida::Fase::Pregunta;
    const int quien = pregunta ? m_partida->abierta()->timbre : -1;
    // Just after winning, the winner's own buzzer does nothing: a double press would
    // otherwise answer with the slot that the buzzer also answers.
    if (quien >= 0 && j == quien && sello - m_partida->abierta()->sello < m_partida->reglas().msSinContestarConElTimbre)
        return;
    if (quien >= 0 && (j < 0 || j == quien)) {
        // The player who has the buzzer answers: 1 to 4, A to D, the first four buttons of a
        // controller of its own.
        const auto &mandos = m_mandos.conectados();
        const int botones = !t.esTecla() && mandos.count(t.mando) ? mandos.at(t.mando) : 0;
        const int ranura = m_timbres.respuesta(quien, t, botones);
        if (ranura >= 0) {
            m_jugadores[size_t(quien)]->contestar(ranura);
            return;
        }
    }
    if (j < 0) {
        // A buzzer of nobody's: a player whose controller was pulled out takes it over.
        if (m_timbres.tomar(t) >= 0)
            refrescarPaneles();
        return;
    }
    if (pregunta && j != quien)
        m_jugadores[size_t(j)]->pulsarEn(sello);
}

// ---- Joining ----

QString ControladorGrupo::textoDeTimbre(const Timbre &t) const
{
    auto it = m_numeroDeMando.find(t.mando);
    return t.texto(it == m_numeroDeMando.end() ? 0 : it->second);
}

void ControladorGrupo::unirse(const Timbre &t)
{
    if (!m_unirse)
        return;
    if (m_unirse->eligiendo()) {
        m_unirse->avisar(QStringLiteral("Un momento: el jugador %1 está eligiendo su personaje.").arg(m_timbres.jugadores()));
        return;
    }
    const int dueno = m_timbres.jugadorDe(t);
    switch (m_timbres.unir(t)) {
    case Timbres::Alta::Unido:
        m_unirse->avisar(QString());
        m_unirse->pedirPersonaje(m_timbres.jugadores(), textoDeTimbre(t), personajesLibres());
        break;
    case Timbres::Alta::Ocupado: {
        QString texto = textoDeTimbre(t);
        texto[0] = texto[0].toUpper();
        m_unirse->avisar(QStringLiteral("%1 ya es de %2: elija otra.").arg(texto, m_perfiles[size_t(dueno)].nombre));
        break;
    }
    case Timbres::Alta::Lleno:
        m_unirse->avisar(QStringLiteral("Ya hay ocho jugadores: no caben más."));
        break;
    case Timbres::Alta::NoVale:
        break;
    }
}

std::vector<FichaPersonaje> ControladorGrupo::personajesLibres() const
{
    std::vector<FichaPersonaje> libres;
    for (const FichaPersonaje &f : m_mesa.tablas.personajes(24))
        if (std::none_of(m_perfiles.begin(), m_perfiles.end(), [&](const Perfil &p) { return p.personaje == f.id; }))
            libres.push_back(f);
    return libres;
}

void ControladorGrupo::alta(int personaje, const QString &nombre)
{
    if (int(m_perfiles.size()) >= m_timbres.jugadores())
        return;
    m_perfiles.push_back(Perfil{personaje, nombre});
    m_unirse->avisar(QString());
    m_unirse->esperar();
    listarJugadores();
}

// ---- Phones ----

void ControladorGrupo::abrirTelefonos()
{
    if (!m_telefonos)
        return;
    m_telefonos->alta = [this](int asiento, int personaje, const QString &nombre) {
        return altaDeTelefono(asiento, personaje, nombre);
    };
    m_telefonos->pulsado = [this](int asiento, qint64 sello) { timbrePulsado(Timbre::deTelefono(asiento), sello); };
    m_telefonos->contestado = [this](int asiento, int ranura) { contestarDesdeTelefono(asiento, ranura); };
    m_telefonos->presencia = [this](int asiento, bool presente) { presenciaDeTelefono(asiento, presente); };
    if (!m_telefonos->abrir()) {
        if (m_unirse)
            m_unirse->mostrarTelefonos({}, QString(),
                                       QStringLiteral("Los teléfonos no pueden unirse: %1").arg(m_telefonos->problema()));
        m_telefonos.reset();
        return;
    }
    // The characters' pictures for the page, six to a row, in the order of their numbers.
    const std::vector<FichaPersonaje> todos = m_mesa.tablas.personajes(24);
    QImage retratos(6 * 64, 4 * 64, QImage::Format_RGB32);
    retratos.fill(Qt::white);
    {
        QPainter p(&retratos);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        for (const FichaPersonaje &f : todos) {
            if (f.id < 1 || f.id > 24)
                continue;
            const QRect celda(((f.id - 1) % 6) * 64, ((f.id - 1) / 6) * 64, 64, 64);
            const QPixmap pic = m_mesa.ctx.imlPersonajes().pic(f.id);
            if (pic.isNull())
                continue;
            const QSize s = pic.size().scaled(celda.size(), Qt::KeepAspectRatio);
            p.drawPixmap(QRect(celda.center() - QPoint(s.width() / 2, s.height() / 2), s), pic);
        }
    }
    QBuffer jpeg;
    jpeg.open(QIODevice::WriteOnly);
    retratos.save(&jpeg, "JPEG", 80);
    m_telefonos->retratos(jpeg.data());
    QString nota = m_telefonos->problema();
    if (nota.isEmpty() && m_telefonos->puerto() != m_telefonos->puertoPedido())
        nota = QStringLiteral("El puerto %1 estaba ocupado: los teléfonos usan el %2.")
                   .arg(m_telefonos->puertoPedido())
                   .arg(m_telefonos->puerto());
    if (m_unirse)
        m_unirse->mostrarTelefonos(m_telefonos->qr(), m_telefonos->direccion(), nota);
    ofrecerAsientos();
}

QString ControladorGrupo::altaDeTelefono(int asiento, int personaje, const QString &nombre)
{
    if (m_cerrado || m_partida || !m_unirse)
        return QStringLiteral("El juego ya empezó: no se puede unir.");
    if (pausado())
        return QStringLiteral("Un momento: el juego está en pausa.");
    if (m_unirse->eligiendo())
        return QStringLiteral("Un momento: el jugador %1 está eligiendo su personaje. Pruebe otra vez.").arg(m_timbres.jugadores());
    if (std::any_of(m_perfiles.begin(), m_perfiles.end(), [&](const Perfil &p) { return p.personaje == personaje; }))
        return QStringLiteral("Ese personaje ya no está libre: elija otro.");
    const NombreEscrito n = tomarNombre(nombre);
    if (!n.rechazo.isEmpty())
        return n.rechazo;
    if (m_timbres.unir(Timbre::deTelefono(asiento)) != Timbres::Alta::Unido)
        return QStringLiteral("Ya hay ocho jugadores: no caben más.");
    m_perfiles.push_back(Perfil{personaje, n.nombre});
    m_unirse->avisar(QString());
    sonar(media::kMusicaPanel);
    listarJugadores();
    return QString();
}

void ControladorGrupo::contestarDesdeTelefono(int asiento, int ranura)
{
    if (m_cerrado || pausado() || !m_partida || m_partida->fase() != Partida::Fase::Pregunta)
        return;
    const int j = m_timbres.jugadorDe(Timbre::deTelefono(asiento));
    if (j >= 0 && m_partida->abierta()->timbre == j)
        m_jugadores[size_t(j)]->contestar(ranura);
}

void ControladorGrupo::presenciaDeTelefono(int asiento, bool presente)
{
    auto it = std::find(m_telefonosAusentes.begin(), m_telefonosAusentes.end(), asiento);
    if (presente && it != m_telefonosAusentes.end())
        m_telefonosAusentes.erase(it);
    else if (!presente && it == m_telefonosAusentes.end())
        m_telefonosAusentes.push_back(asiento);
    listarJugadores();
    refrescarPaneles();
}

bool ControladorGrupo::ausente(int jugador) const
{
    const Timbre &t = m_timbres.timbre(jugador);
    return t.esTelefono() && std::count(m_telefonosAusentes.begin(), m_telefonosAusentes.end(), t.telefono) > 0;
}

void ControladorGrupo::ofrecerAsientos()
{
    if (!m_telefonos)
        return;
    QString cerradas;
    if (m_partida || !m_unirse)
        cerradas = QStringLiteral("El juego ya empezó: no se puede unir.");
    else if (m_timbres.jugadores() >= Timbres::kMaximo)
        cerradas = QStringLiteral("Ya hay ocho jugadores: no caben más.");
    std::vector<Telefonos::Libre> libres;
    for (const FichaPersonaje &f : personajesLibres())
        libres.push_back({f.id, f.nombre});
    m_telefonos->altas(libres, cerradas);
}

// What each phone shows: the same states as the players' panels, in the page's words.
void ControladorGrupo::estadoDeTelefonos()
{
    if (!m_telefonos)
        return;
    const auto &a = m_partida ? m_partida->abierta() : std::optional<Partida::PreguntaAbierta>();
    for (int j = 0; j < int(m_perfiles.size()); ++j) {
        const Timbre &t = m_timbres.timbre(j);
        if (!t.esTelefono())
            continue;
        Telefonos::Estado e;
        e.total = m_partida ? m_partida->total(j) : 0;
        auto poner = [&e](const char *clave, const QString &texto) {
            e.clave = QString::fromLatin1(clave);
            e.texto = texto;
        };
        if (!m_partida) {
            poner("unido", QStringLiteral("Ya está en el juego: espere a que empiece"));
        } else if (m_partida->fase() == Partida::Fase::Terminada) {
            const int puesto = m_partida->puestos()[size_t(j)];
            poner("final", QStringLiteral("Fin del juego: quedó en el puesto %1").arg(puesto));
        } else if (a && m_partida->fase() == Partida::Fase::Contestada) {
            // The question is over: who got it, or the right answer for everybody.
            if (a->correcta.value_or(false) && a->timbre == j)
                poner("correcto", QStringLiteral("¡Correcto!"));
            else if (a->correcta.value_or(false))
                poner("otro", QStringLiteral("%1 contestó bien").arg(m_perfiles[size_t(a->timbre)].nombre));
            else
                poner("espere", QStringLiteral("La respuesta correcta es: %1").arg(a->respuestas[size_t(a->ranuraCorrecta)]));
        } else if (a && a->timbre == j) {
            poner("conteste", QStringLiteral("¡Conteste!"));
            e.respuestas.assign(a->respuestas.begin(), a->respuestas.end());
        } else if (a && a->bloqueados[size_t(j)]) {
            poner("bloqueado", QStringLiteral("Bloqueado: pulsó antes de tiempo"));
        } else if (a && a->fuera[size_t(j)]) {
            poner("fuera", QStringLiteral("Fuera de esta pregunta"));
        } else if (a && a->timbre >= 0) {
            poner("otro", QStringLiteral("Contesta %1").arg(m_perfiles[size_t(a->timbre)].nombre));
        } else if (a && a->vivos && !a->correcta.has_value()) {
            poner("pulse", QStringLiteral("¡Pulse!"));
        } else if (!a && m_partida->fase() == Partida::Fase::Eligiendo && m_partida->quienElige() == j) {
            poner("elige", QStringLiteral("Elija la pregunta en la pantalla"));
        } else {
            poner("espere", QStringLiteral("Espere la pregunta"));
        }
        m_telefonos->estado(t.telefono, e);
    }
}

void ControladorGrupo::cancelarAlta()
{
    if (int(m_perfiles.size()) < m_timbres.jugadores())
        m_timbres.quitarUltimo();
    m_unirse->esperar();
    listarJugadores();
}

void ControladorGrupo::listarJugadores()
{
    if (!m_unirse)
        return;
    for (int i = 0; i < frmJuegoGrupo::kPaneles; ++i) {
        if (i >= int(m_perfiles.size())) {
            m_unirse->ponerJugador(i, QPixmap(), QString());
            continue;
        }
        const Perfil &p = m_perfiles[size_t(i)];
        const QString timbre = m_timbres.sinTimbre(i) ? QStringLiteral("mando desconectado: pulse una tecla")
                               : ausente(i)           ? QStringLiteral("teléfono desconectado")
                                                      : textoDeTimbre(m_timbres.timbre(i));
        m_unirse->ponerJugador(i, m_mesa.ctx.imlPersonajes().pic(p.personaje),
                               QStringLiteral("%1. %2 (%3)").arg(i + 1).arg(p.nombre, timbre));
    }
    m_unirse->permitirEmpezar(m_perfiles.size() >= size_t(Partida::kMinGrupo));
    m_mesa.panels.setPanel(QStringLiteral("Jugador"), QStringLiteral("Jugadores: %1").arg(m_perfiles.size()));
    ofrecerAsientos();
    estadoDeTelefonos();
}

// ---- Controllers ----

void ControladorGrupo::mandoConectado(int mando)
{
    m_numeroDeMando[mando] = ++m_mandosVistos;
}

void ControladorGrupo::mandoDesconectado(int mando)
{
    if (m_timbres.desconectar(mando).empty())
        return;
    listarJugadores();
    refrescarPaneles();
}

// ---- The match ----

void ControladorGrupo::empezarJuego()
{
    if (m_partida || m_perfiles.size() < size_t(Partida::kMinGrupo) || (m_unirse && m_unirse->eligiendo()))
        return;
    m_mesa.ctx.unload<frmUnirse>();
    jugarOtraVez();
    ofrecerAsientos();
}

void ControladorGrupo::jugarOtraVez()
{
    m_mesa.ctx.unload<frmFinalGrupo>();
    m_mesa.ctx.unload<frmJuegoGrupo>();
    m_partida.reset();
    m_jugadores.clear();
    std::vector<Jugador *> sentados;
    for (const Perfil &p : m_perfiles) {
        m_jugadores.push_back(std::make_unique<JugadorLocal>(p));
        sentados.push_back(m_jugadores.back().get());
    }
    m_partida = std::make_unique<Partida>(Partida::Reglas::enGrupo(jugadores()), sortearTablero(m_mesa),
                                          sentados, m_mesa.random, m_mesa.clock);
    Partida *p = m_partida.get();
    connect(p, &Partida::preguntaAbierta, this, &ControladorGrupo::abrirPregunta);
    connect(p, &Partida::reloj, this, [this](int ticks) {
        const Partida::Reglas &r = m_partida->reglas();
        if (m_pregunta)
            m_pregunta->avance(ticks, m_partida->abierta()->timbre >= 0 ? r.ticksParaContestar : r.ticksParaPulsar);
    });
    connect(p, &Partida::timbre, this, &ControladorGrupo::mostrarTimbre);
    connect(p, &Partida::bloqueado, this, &ControladorGrupo::refrescarPaneles);
    connect(p, &Partida::respuesta, this, &ControladorGrupo::mostrarRespuesta);
    connect(p, &Partida::tiempoAgotado, this, &ControladorGrupo::mostrarTiempo);
    connect(p, &Partida::rebote, this, &ControladorGrupo::mostrarRebote);
    connect(p, &Partida::sinRespuesta, this, &ControladorGrupo::mostrarSinRespuesta);
    connect(p, &Partida::preguntaCerrada, this, &ControladorGrupo::volverAlTablero);
    connect(p, &Partida::finDelJuego, this, &ControladorGrupo::mostrarFinal);

    m_tablero = m_mesa.ctx.show<frmJuegoGrupo>();
    m_tablero->mostrar(p->tablero(), jugadores());
    for (int j = 0; j < jugadores(); ++j)
        m_tablero->ponerJugador(j, m_perfiles[size_t(j)].personaje, m_perfiles[size_t(j)].nombre);
    connect(m_tablero, &BoardWindow::elegida, this, [this](int k) {
        if (m_partida->fase() == Partida::Fase::Eligiendo)
            m_jugadores[size_t(m_partida->quienElige())]->elegir(k);
    });
    connect(m_tablero, &BoardWindow::revelada, this, [this] {
        m_partida->empezarAlAzar();
        m_tablero->enfocarPrimera();
        refrescarPaneles();
    });
    connect(m_tablero, &frmJuegoGrupo::cierrePedido, this, &ControladorGrupo::terminarPedido);
    m_mesa.panels.setPanel(QStringLiteral("Otros"), QStringLiteral("Juego en grupo"));
    refrescarPaneles();
}

void ControladorGrupo::abrirPregunta(int k)
{
    m_sinTiempo = -1;
    anotarHecha(m_mesa, m_partida->tablero().preguntas[size_t(k)]);
    const Partida::PreguntaAbierta &a = *m_partida->abierta();
    m_tablero->setWindowEnabled(false);
    m_tablero->vaciarPregunta(k);
    m_pregunta = m_mesa.ctx.show<frmPreguntaGrupo>();
    m_pregunta->mostrarEnGrupo(a.pregunta, a.respuestas, m_partida->reglas().msAntesDeLasRespuestas);
    m_pregunta->mostrarContesta(QPixmap(), QString());
    m_pregunta->avance(0, m_partida->reglas().ticksParaPulsar);
    connect(m_pregunta, &frmPreguntaGrupo::respuestasMostradas, this, [this] {
        m_partida->armarTimbres();
        if (m_pregunta)
            m_pregunta->aviso(QStringLiteral("¡Pulse su botón!"));
        estadoDeTelefonos();
    });
    // The mouse answers for the player who has the buzzer.
    connect(m_pregunta, &QuestionWindow::respuestaElegida, this, [this](int ranura) {
        const int quien = m_partida->abierta() ? m_partida->abierta()->timbre : -1;
        if (quien >= 0)
            m_jugadores[size_t(quien)]->contestar(ranura);
    });
    refrescarPaneles();
}

void ControladorGrupo::mostrarTimbre(int jugador)
{
    m_sinTiempo = -1;
    const Perfil &p = m_perfiles[size_t(jugador)];
    sonar(media::kMusicaPanel);
    if (m_pregunta) {
        m_pregunta->mostrarContesta(m_mesa.ctx.imlPersonajes().pic(p.personaje), p.nombre);
        const Timbre &t = m_timbres.timbre(jugador);
        const bool cuatro = !t.esTecla() && m_mandos.conectados().count(t.mando) && m_mandos.conectados().at(t.mando) >= 4;
        m_pregunta->aviso(cuatro ? QStringLiteral("Conteste con los botones 1 a 4 de su mando, con A a D o con el ratón.")
                                 : QStringLiteral("Conteste con 1 a 4, con A a D o con el ratón."));
        m_pregunta->avance(0, m_partida->reglas().ticksParaContestar);
    }
    refrescarPaneles();
}

void ControladorGrupo::mostrarRespuesta(int jugador, bool correcta)
{
    m_tablero->ponerTotal(jugador, m_partida->total(jugador));
    if (!correcta) {
        sonar(media::kMusicaBano);
        return;  // the match says next whether the others may press again
    }
    if (m_pregunta)
        m_pregunta->detener();
    GameContext &ctx = m_mesa.ctx;
    frmRespuesta *w = ctx.host().show<frmRespuesta>([&] { return new frmRespuesta(ctx, frmRespuesta::kCorrecto, m_partida->reglas().msVentanaDeRespuesta); });
    JugadorLocal *j = m_jugadores[size_t(jugador)].get();
    connect(w, &frmRespuesta::aceptado, j, &JugadorLocal::terminar);
    refrescarPaneles();
}

// The time-out stays told on the question's big line (who, with the character) until
// somebody else wins the buzzer; the line below says what comes next.
void ControladorGrupo::mostrarTiempo(int jugador)
{
    m_tablero->ponerTotal(jugador, m_partida->total(jugador));
    sonar(media::kMusicaBano);
    m_sinTiempo = jugador;
    const Perfil &p = m_perfiles[size_t(jugador)];
    if (m_pregunta) {
        m_pregunta->mostrarSinTiempo(m_mesa.ctx.imlPersonajes().pic(p.personaje), p.nombre);
        m_pregunta->aviso(QStringLiteral("Se acabó el tiempo de %1.").arg(p.nombre));
    }
}

void ControladorGrupo::mostrarRebote()
{
    if (m_pregunta) {
        if (m_sinTiempo >= 0) {
            m_pregunta->aviso(QStringLiteral("Se acabó el tiempo de %1. Los demás pueden pulsar otra vez.")
                                  .arg(m_perfiles[size_t(m_sinTiempo)].nombre));
        } else {
            m_pregunta->mostrarContesta(QPixmap(), QString());
            m_pregunta->aviso(QStringLiteral("¡Incorrecto! Los demás pueden pulsar otra vez."));
        }
        m_pregunta->avance(0, m_partida->reglas().ticksParaPulsar);
    }
    refrescarPaneles();
}

void ControladorGrupo::mostrarSinRespuesta()
{
    if (m_pregunta) {
        const Partida::PreguntaAbierta &a = *m_partida->abierta();
        m_pregunta->detener();
        if (m_sinTiempo < 0)
            m_pregunta->mostrarContesta(QPixmap(), QString());
        m_pregunta->marcarCorrecta(a.ranuraCorrecta);
        m_pregunta->aviso(QStringLiteral("La respuesta correcta es: %1").arg(a.respuestas[size_t(a.ranuraCorrecta)]));
    }
    refrescarPaneles();
}

void ControladorGrupo::volverAlTablero()
{
    m_mesa.ctx.unload<frmRespuesta>();
    m_mesa.ctx.unload<frmPreguntaGrupo>();
    if (m_tablero) {
        m_tablero->setWindowEnabled(true);
        m_tablero->enfocarPrimera();
    }
    refrescarPaneles();
}

void ControladorGrupo::mostrarFinal()
{
    m_tablero->setWindowEnabled(false);
    const std::vector<int> puestos = m_partida->puestos();
    std::vector<int> orden(puestos.size());
    for (size_t i = 0; i < orden.size(); ++i)
        orden[i] = int(i);
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) { return puestos[size_t(a)] < puestos[size_t(b)]; });
    std::vector<frmFinalGrupo::Fila> filas;
    QStringList ganadores;
    for (int j : orden) {
        filas.push_back({puestos[size_t(j)], m_perfiles[size_t(j)].nombre, m_partida->total(j)});
        if (puestos[size_t(j)] == 1)
            ganadores << m_perfiles[size_t(j)].nombre;
    }
    const int primero = orden.front();
    frmFinalGrupo *f = m_mesa.ctx.show<frmFinalGrupo>();
    f->mostrarRanking(m_mesa.ctx.imlPersonajes().pic(m_perfiles[size_t(primero)].personaje), ganadores,
                      m_partida->total(primero), filas);
    connect(f, &frmFinalGrupo::otraVez, this, &ControladorGrupo::jugarOtraVez);
    estadoDeTelefonos();
    connect(f, &FinalWindow::salir, this, [this] { m_mesa.quit(0); });
}

void ControladorGrupo::refrescarPaneles()
{
    if (!m_tablero || !m_partida)
        return;
    const Partida &p = *m_partida;
    const auto &a = p.abierta();
    QString otros;
    for (int j = 0; j < jugadores(); ++j) {
        QString estado;
        bool luz = false;
        if (m_timbres.sinTimbre(j)) {
            estado = QStringLiteral("Mando desconectado: pulse una tecla");
        } else if (ausente(j)) {
            estado = QStringLiteral("Teléfono desconectado");
        } else if (a && a->timbre == j) {
            estado = QStringLiteral("¡Contesta!");
            luz = true;
        } else if (a && a->bloqueados[size_t(j)]) {
            estado = QStringLiteral("Bloqueado: pulsó antes de tiempo");
        } else if (a && a->fuera[size_t(j)]) {
            estado = QStringLiteral("Fuera de esta pregunta");
        } else if (!a && p.fase() == Partida::Fase::Eligiendo && p.quienElige() == j) {
            estado = QStringLiteral("Elige la pregunta");
            luz = true;
            otros = QStringLiteral("Elige %1").arg(m_perfiles[size_t(j)].nombre);
        } else {
            estado = textoDeTimbre(m_timbres.timbre(j));
            estado[0] = estado[0].toUpper();
        }
        m_tablero->ponerEstado(j, estado, luz);
    }
    if (!otros.isEmpty())
        m_mesa.panels.setPanel(QStringLiteral("Otros"), otros);
    estadoDeTelefonos();
}

void ControladorGrupo::sonar(const QString &archivo)
{
    m_sonido->command(QStringLiteral("close"));
    m_sonido->setFileName(m_mesa.ctx.programFile(archivo));
    m_sonido->command(QStringLiteral("open"));
    m_sonido->command(QStringLiteral("play"));
}
