/*
 * Runs this computer's side of the two-player game. The constructor creates the session, opens the
 * board and then the connection window, and wires both windows to the local player and the
 * session. A port pick goes to the session's conectar. When the session emits preparado,
 * empezarTablero hooks up the match's signals and starts the board's reveal. From then on, the
 * match's events (question opened, buzzer, answer, question closed, end) decide which windows open
 * and close. Message boxes run in queued or guarded calls because the controller may be deleted
 * while one is up. abandonar tears everything down once, and the destructor calls it too.
 */
#include "duo/ControladorRed.h"

#include "data/TablasDelJuego.h"
#include "duo/frmEspera.h"
#include "duo/frmFinalRed.h"
#include "duo/frmJuegoRed.h"
#include "duo/frmPreguntaRed.h"
#include "game/GameContext.h"
#include "game/ScoreText.h"
#include "game/frmRespuesta.h"
#include "link/SesionRed.h"
#include "model/Partida.h"
#include "platform/Dialogs.h"
#include "platform/StatusPanels.h"
#include "platform/Transport.h"

ControladorRed::ControladorRed(const Mesa &mesa, const Perfil &perfil, QObject *parent)
    : QObject(parent)
    , m_mesa(mesa)
    , m_jugador(perfil)
    , m_sesion(new SesionRed(m_jugador, m_mesa.tablas, m_mesa.transports, m_mesa.random, m_mesa.clock, this))
{
    SesionRed *s = m_sesion;
    // A message box waits for the player: it is shown once the session's own handling is
    // over (a queued call), so that nothing the session does waits for it.
    connect(s, &SesionRed::noConecto, this, &ControladorRed::avisarNoConecto, Qt::QueuedConnection);
    connect(s, &SesionRed::sinRespuesta, this, &ControladorRed::avisarSinRespuesta, Qt::QueuedConnection);
    connect(s, &SesionRed::maestro, this, &ControladorRed::avisarMaestro, Qt::QueuedConnection);
    connect(s, &SesionRed::fallo, this, &ControladorRed::avisarFallo, Qt::QueuedConnection);
    // The board is held through a QPointer, so a character arriving after the board is gone is
    // ignored. The name is left empty here; empezarTablero sets it from the session's profile.
    connect(s, &SesionRed::personajeRival, this, [this](int numero) {
        if (m_tablero)
            m_tablero->mostrarJugador(1, numero, QString());
    });
    // This is a direct connection, unlike the messages above, so the board starts inside the
    // session's own handling of the set-up.
    connect(s, &SesionRed::preparado, this, &ControladorRed::empezarTablero);

    // The board waits behind the connection window for the set-up to complete.
    m_tablero = m_mesa.ctx.show<frmJuegoRed>();
    m_tablero->mostrarJugador(0, perfil.personaje, perfil.nombre);
    // A board click goes straight to the local player, not through the controller.
    connect(m_tablero, &BoardWindow::elegida, &m_jugador, &JugadorLocal::elegir);
    connect(m_tablero, &BoardWindow::revelada, this, [this] {
        // The panel text depends on which side is the master: only the master picks a category
        // after the reveal.
        m_mesa.panels.setPanel(QStringLiteral("Otros"), m_sesion->esMaestro() ? QStringLiteral("Seleccione una categoria")
                                                                          : QStringLiteral("Espere a que se seleccione una pregunta"));
        m_sesion->revelado();
    });
    // Closing the board closes the line first, then tells the owner the game is over.
    connect(m_tablero, &BoardWindow::cerrado, this, [this] {
        m_sesion->cerrar();
        emit terminado();
    });
    m_espera = m_mesa.ctx.show<frmEspera>();
    // With no transports the list is empty, and the player can only cancel.
    m_espera->ponerPuertos(m_mesa.transports ? m_mesa.transports->names() : QStringList());
    connect(m_espera, &frmEspera::puertoElegido, this, &ControladorRed::conectarPor);
    // Signal to signal: cancelling ends the game with no further clean-up here.
    connect(m_espera, &frmEspera::cancelar, this, &ControladorRed::terminado);
}

ControladorRed::~ControladorRed()
{
    abandonar();
}

void ControladorRed::abandonar()
{
    // std::exchange returns the old flag, so only the first call goes on. A destructor running
    // after an explicit abandonar does nothing more.
    if (std::exchange(m_cerrado, true))
        return;
    // Cutting the board's connections first means that, if unloading the board emits cerrado, the
    // lambda that emits terminado is no longer reached during the teardown.
    if (m_tablero)
        disconnect(m_tablero, nullptr, this, nullptr);
    m_sesion->cerrar();
    m_mesa.ctx.unload<frmRespuesta>();
    m_mesa.ctx.unload<frmPreguntaRed>();
    m_mesa.ctx.unload<frmEspera>();
    m_mesa.ctx.unload<frmFinalRed>();
    m_mesa.ctx.unload<frmJuegoRed>();
}

// --- The set-up -------------------------------------------------------------------------

void ControladorRed::conectarPor(const QString &name)
{
    QString why;
    // conectar reports how the attempt went and may fill why with the reason for a failure.
    switch (m_sesion->conectar(name, &why)) {
    case SesionRed::Conexion::Saludo:
    case SesionRed::Conexion::Abriendo:  // the session says when the greeting has gone
        break;
    case SesionRed::Conexion::SinPuerto:
        avisarNoConecto(QStringLiteral("Puerto no válido en su ordenador"));
        break;
    // why may be empty; avisarNoConecto then falls back to the generic text.
    case SesionRed::Conexion::Fallo:
        avisarNoConecto(why);
        break;
    }
}

void ControladorRed::avisarNoConecto(const QString &why)
{
    // While the box is up the controller may be deleted; the QPointer tells whether it is safe to
    // touch members afterwards.
    const QPointer<ControladorRed> self(this);
    m_mesa.dialogs.message(why.isEmpty() ? QStringLiteral("No se pudo establecer conexión") : why, MsgIcon::Critical);
    if (self && m_espera)
        m_espera->lblMensaje->setText(QStringLiteral("No se pudo establecer conexión"));
}

void ControladorRed::avisarSinRespuesta()
{
    const QPointer<ControladorRed> self(this);
    m_mesa.dialogs.message(QStringLiteral("No se estableció comunicación con un equipo remoto"), MsgIcon::Exclamation);
    if (self && !m_sesion->enJuego())  // the set-up may have completed while the message was up
        emit terminado();
}

void ControladorRed::avisarMaestro()
{
    // The board is drawn and on its way meanwhile.
    m_mesa.dialogs.message(QStringLiteral("Se estableció la comunicación"), MsgIcon::Exclamation);
}

void ControladorRed::avisarFallo(const QString &mensaje, bool enJuego)
{
    const QPointer<ControladorRed> self(this);
    // enJuego is false during the set-up; once the game is running, a failure only shows the
    // message.
    m_mesa.dialogs.message(mensaje, MsgIcon::Exclamation);
    if (self && !enJuego)
        emit terminado();  // the set-up could not complete: the two-player game ends here
}

void ControladorRed::empezarTablero()
{
    // The match exists once the session has emitted preparado.
    Partida *p = m_sesion->partida();
    connect(p, &Partida::preguntaAbierta, this, &ControladorRed::abrirPregunta);
    connect(p, &Partida::timbre, this, &ControladorRed::mostrarTimbre);
    connect(p, &Partida::respuesta, this, &ControladorRed::mostrarRespuesta);
    connect(p, &Partida::preguntaCerrada, this, &ControladorRed::volverAlTablero);
    connect(p, &Partida::finDelJuego, this, &ControladorRed::mostrarFinal);
    // The other player's profile as the session received it.
    const Perfil rival = m_sesion->perfil();
    m_tablero->mostrarJugador(1, rival.personaje, rival.nombre);
    m_tablero->ponerCategorias(p->tablero());
    // Starts the reveal: one button per tick, 36 steps, after which the board emits revelada.
    m_tablero->tmrmuestra.start();
    m_mesa.ctx.unload<frmEspera>();
    m_mesa.panels.setPanel(QStringLiteral("Estado"), QStringLiteral("Juego"));
    m_mesa.panels.setPanel(QStringLiteral("Jugador"), QStringLiteral("Jugador ") + m_jugador.perfil().nombre);
}

// --- The game ---------------------------------------------------------------------------

void ControladorRed::abrirPregunta(int k)
{
    // Reads the question the match has just announced as open.
    const Partida::PreguntaAbierta &a = *m_sesion->partida()->abierta();
    m_tablero->vaciarPregunta(k);
    // The board stays disabled until volverAlTablero re-enables it.
    m_tablero->setWindowEnabled(false);
    m_pregunta = m_mesa.ctx.show<frmPreguntaRed>();
    m_pregunta->mostrarPregunta(a.pregunta, a.respuestas);
    // Keys in the window become buzzer presses; a chosen answer goes straight to the local player.
    connect(m_pregunta, &frmPreguntaRed::tecla, this, &ControladorRed::teclaDelTimbre);
    connect(m_pregunta, &QuestionWindow::respuestaElegida, &m_jugador, &JugadorLocal::contestar);
}

void ControladorRed::teclaDelTimbre()
{
    if (m_avisoDelTimbre)  // keys go to the box while it is up
        return;
    // Once this player has the buzzer, further keys are no press: nothing is told again.
    const Partida *p = m_sesion->partida();
    // timbre 0 means this computer's player, player 0, already holds the buzzer.
    if (p && p->abierta() && p->abierta()->timbre == 0)
        return;
    m_jugador.pulsar();
}

void ControladorRed::mostrarTimbre(int jugador)
{
    // Player 1 is the other computer's player.
    if (jugador == 1) {
        // The other player won the buzzer: this question is over here. A "Gano la
        // contestación" still up goes with the window.
        m_mesa.ctx.unload<frmPreguntaRed>();
        m_mesa.panels.setPanel(QStringLiteral("Otros"), QStringLiteral("Espere unos momentos"));
        return;
    }
    // Set before the queued call runs, so keys pressed in the meantime are already ignored.
    m_avisoDelTimbre = true;
    // After the session has told the other computer; the box waits for the player.
    QMetaObject::invokeMethod(
        this,
        [this] {
            const QPointer<frmPreguntaRed> q = m_pregunta;
            // The question window may have closed before this queued call runs. The flag is
            // cleared so later keys count again.
            if (!q) {
                m_avisoDelTimbre = false;
                return;
            }
            const QPointer<ControladorRed> self(this);
            // The box is parented to the question window, so it goes when that window is unloaded.
            m_mesa.dialogs.message(QStringLiteral("Gano la contestación"), MsgIcon::Exclamation, MsgButtons::Ok, q);
            if (!self)
                return;
            m_avisoDelTimbre = false;
            const Partida *p = m_sesion->partida();
            // Conditions are rechecked after the box closes: the window is still loaded, the match
            // is still in the question phase, and this player still holds the buzzer. Only then
            // can an answer be chosen; otherwise the answers stay disabled.
            if (q && q->isLoaded() && p->fase() == Partida::Fase::Pregunta && p->abierta()->timbre == 0)
                q->habilitarRespuestas(true);
        },
        Qt::QueuedConnection);
}

void ControladorRed::mostrarRespuesta(int jugador, bool correcta)
{
    const Partida *p = m_sesion->partida();
    if (jugador == 1) {
        // For the other player's answer, only their score label changes here.
        m_tablero->lblPunt2->setText(puntos::rival(p->total(1)));
        return;
    }
    // Disabled at once, so a second answer cannot be chosen while the result window is up.
    if (m_pregunta)
        m_pregunta->habilitarRespuestas(false);
    const frmRespuesta::Kind &kind = correcta ? frmRespuesta::kCorrecto : frmRespuesta::kIncorrecto;
    GameContext &ctx = m_mesa.ctx;
    // The result window gets the right or wrong look and the answer window's length in ms from the
    // match's rules. Accepting it tells the local player to finish the turn.
    frmRespuesta *w = ctx.host().show<frmRespuesta>([&] { return new frmRespuesta(ctx, kind, p->reglas().msVentanaDeRespuesta); });
    connect(w, &frmRespuesta::aceptado, &m_jugador, &JugadorLocal::terminar);
    m_tablero->lblPunt->setText(puntos::propio(p->total(0)));
}

void ControladorRed::volverAlTablero(int jugador)
{
    // The result window goes first, then the board is re-enabled, then the question window closes.
    m_mesa.ctx.unload<frmRespuesta>();
    m_tablero->setWindowEnabled(true);
    m_mesa.ctx.unload<frmPreguntaRed>();
    // The match says who chooses next; the texts differ by who answered (the accent too).
    if (m_sesion->partida()->quienElige() == 0)
        m_mesa.panels.setPanel(QStringLiteral("Otros"), jugador == 0 ? QStringLiteral("Seleccione una categoria")
                                                                     : QStringLiteral("Seleccione una categoría"));
    else if (jugador == 0)
        m_mesa.panels.setPanel(QStringLiteral("Otros"), QStringLiteral("Espere unos momentos"));
}

void ControladorRed::mostrarFinal()
{
    const Partida *p = m_sesion->partida();
    m_tablero->setWindowEnabled(false);
    // ganador gives the index of the player to show; their profile and total are read from the
    // match by that index.
    const int g = p->ganador();
    const Perfil perfil = p->perfil(g);
    // Character 0 or below means none, and an empty picture is shown.
    const bool hay = perfil.personaje >= 1;
    frmFinalRed *f = m_mesa.ctx.show<frmFinalRed>();
    // The other player's character and name as they came over the line.
    f->mostrar(hay ? m_mesa.ctx.imlPersonajes().pic(perfil.personaje) : QPixmap(),
               perfil.nombre.isEmpty() ? QStringLiteral("?") : perfil.nombre, p->total(g));
    connect(f, &FinalWindow::posiciones, this, &ControladorRed::verCuadroDeHonor);
    // Leaving ends the whole application with code 0.
    connect(f, &FinalWindow::salir, this, [this] { m_mesa.quit(0); });
}
