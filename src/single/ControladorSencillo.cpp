#include "single/ControladorSencillo.h"

#include "data/TablasDelJuego.h"
#include "game/GameContext.h"
#include "game/ScoreText.h"
#include "game/frmRespuesta.h"
#include "platform/Dialogs.h"
#include "platform/StatusPanels.h"
#include "single/frmFinal.h"
#include "single/frmJuegoSencillo.h"
#include "single/frmPregunta.h"


#include <cstdio>

ControladorSencillo::ControladorSencillo(const Mesa &mesa, const Perfil &perfil, QObject *parent)
    : QObject(parent)
    , m_mesa(mesa)
    , m_jugador(perfil)
{
    m_partida = std::make_unique<Partida>(Partida::Reglas::unJugador(m_mesa.segundosParaContestar), sortearTablero(m_mesa), std::vector<Jugador *>{&m_jugador},
                                          m_mesa.random, m_mesa.clock, &m_mesa.tablas);
    Partida *p = m_partida.get();
    connect(p, &Partida::preguntaAbierta, this, &ControladorSencillo::abrirPregunta);
    connect(p, &Partida::reloj, this, [this](int ticks) {
        if (m_pregunta)
            m_pregunta->avance(ticks, m_partida->reglas().ticksParaContestar);
    });
    connect(p, &Partida::respuesta, this, &ControladorSencillo::mostrarRespuesta);
    connect(p, &Partida::tiempoAgotado, this, &ControladorSencillo::avisarTiempo);
    connect(p, &Partida::preguntaCerrada, this, &ControladorSencillo::volverAlTablero);
    connect(p, &Partida::finDelJuego, this, &ControladorSencillo::mostrarFinal);

    m_mesa.panels.setPanel(QStringLiteral("Estado"), QStringLiteral("Juego"));
    m_mesa.panels.setPanel(QStringLiteral("Jugador"), QStringLiteral("Jugador ") + perfil.nombre);
    m_mesa.panels.setPanel(QStringLiteral("Otros"), QStringLiteral("Seleccione una categoria"));
    m_tablero = m_mesa.ctx.show<frmJuegoSencillo>();
    m_tablero->mostrar(p->tablero(), perfil.personaje, perfil.nombre);
    connect(m_tablero, &BoardWindow::elegida, &m_jugador, &JugadorLocal::elegir);
    connect(m_tablero, &BoardWindow::revelada, this, [this] {
        m_tablero->enfocarPrimera();
        m_partida->empezar(0);
    });
    // Closing the board from its frame closes the question being played with it.
    connect(m_tablero, &BoardWindow::cerrado, this, [this] {
        m_partida->interrumpir();
        m_mesa.ctx.unload<frmRespuesta>();
        m_mesa.ctx.unload<frmPregunta>();
    });
}

ControladorSencillo::~ControladorSencillo()
{
    abandonar();
}

void ControladorSencillo::abandonar()
{
    if (std::exchange(m_cerrado, true))
        return;
    if (m_tablero)
        disconnect(m_tablero, nullptr, this, nullptr);
    m_partida->interrumpir();
    m_mesa.ctx.unload<frmRespuesta>();
    m_mesa.ctx.unload<frmPregunta>();
    m_mesa.ctx.unload<frmFinal>();
    m_mesa.ctx.unload<frmJuegoSencillo>();
}

void ControladorSencillo::abrirPregunta(int k)
{
    const Partida::PreguntaAbierta &a = *m_partida->abierta();
    anotarHecha(m_mesa, m_partida->tablero().preguntas[size_t(k)]);
    m_tablero->setWindowEnabled(false);
    m_pregunta = m_mesa.ctx.show<frmPregunta>();
    m_pregunta->mostrarPregunta(a.pregunta, a.respuestas);
    m_pregunta->avance(0, m_partida->reglas().ticksParaContestar);
    connect(m_pregunta, &QuestionWindow::respuestaElegida, &m_jugador, &JugadorLocal::contestar);
    m_tablero->vaciarPregunta(k);
}

void ControladorSencillo::mostrarRespuesta(int, bool correcta)
{
    if (m_pregunta)
        m_pregunta->detener();
    const frmRespuesta::Kind &kind = correcta ? frmRespuesta::kCorrecto : frmRespuesta::kIncorrecto;
    GameContext &ctx = m_mesa.ctx;
    frmRespuesta *w = ctx.host().show<frmRespuesta>([&] { return new frmRespuesta(ctx, kind, m_partida->reglas().msVentanaDeRespuesta); });
    connect(w, &frmRespuesta::aceptado, &m_jugador, &JugadorLocal::terminar);
    m_tablero->lblPunt->setText(puntos::tablero(m_partida->total(0)));
}

void ControladorSencillo::avisarTiempo(int)
{
    if (m_pregunta)
        m_pregunta->tmrCalaca.stop();
    const QPointer<ControladorSencillo> self(this);
    m_mesa.dialogs.message(QStringLiteral("Tiempo!!!!!!!!!!!"), MsgIcon::Critical);
    if (!self)
        return;  // the game was closed while the message was up
    // Running out of time costs the question's value, as a wrong answer does; no answer
    // window follows.
    m_tablero->lblPunt->setText(puntos::tablero(m_partida->total(0)));
    m_jugador.terminar();
}

void ControladorSencillo::volverAlTablero()
{
    m_mesa.ctx.unload<frmRespuesta>();
    m_tablero->setWindowEnabled(true);
    m_tablero->enfocarPrimera();
    m_mesa.ctx.unload<frmPregunta>();
}

void ControladorSencillo::mostrarFinal()
{
    m_tablero->setWindowEnabled(false);
    const Perfil perfil = m_partida->perfil(0);
    frmFinal *f = m_mesa.ctx.show<frmFinal>();
    f->mostrar(m_mesa.ctx.imlPersonajes().pic(perfil.personaje), perfil.nombre, m_partida->total(0));
    connect(f, &FinalWindow::posiciones, this, &ControladorSencillo::verCuadroDeHonor);
    connect(f, &frmFinal::reiniciar, this, &ControladorSencillo::nuevoJuego);
    connect(f, &FinalWindow::salir, this, [this] { m_mesa.quit(0); });
    if (!m_partida->reglas().cuadroDeHonor)
        f->sinCuadroDeHonor();
    if (m_partida->entradaAlCuadro() != Partida::Entrada::Fallo)
        return;
    // The database's own words are for whoever looks into the problem, not for the player.
    std::fprintf(stderr, "Tribulon: no se pudo guardar el cuadro de honor: %s\n", qPrintable(m_partida->errorDelCuadro()));
    std::fflush(stderr);
    m_mesa.dialogs.message(QStringLiteral("No se pudo guardar su puntaje en el cuadro de honor; "
                                          "el cuadro queda como estaba. Compruebe que la carpeta del juego "
                                          "admite cambios y que ningún otro programa usa su base de datos."),
                           MsgIcon::Exclamation);
}
