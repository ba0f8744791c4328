#include "link/frmJuegoRed.h"

#include "data/GameRules.h"
#include "game/GameContext.h"
#include "game/ScoreText.h"
#include "game/Tablero.h"
#include "link/Protocolo.h"
#include "link/frmCorreRed.h"
#include "link/frmEspera.h"
#include "link/frmFinalRed.h"
#include "link/frmIncoRed.h"
#include "link/frmPreguntaRed.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/SerialPort.h"
#include "platform/Sound.h"

#include <QPointer>

namespace {

const QColor kColorNombre(255, 128, 128);

} // namespace

frmJuegoRed::frmJuegoRed(GameContext &ctx)
    : BoardWindow(ctx, media::List::JuegoRed, 608, QRect(232, 408, 169, 33), ImageBox::Mode::Natural)
    , Comm1(ctx.newSerialPort())
{
    // Own player at the top of the side panel, the opponent below.
    imgPanel[1] = new ImageBox(this, QRect(632, 64, 141, 137));
    imgParticipante[0] = new ImageBox(this, QRect(640, 0, 129, 83));
    imgPanel[0] = new ImageBox(this, QRect(632, 296, 141, 137));
    imgParticipante[1] = new ImageBox(this, QRect(640, 232, 129, 83));
    lblPunt = makeScoreLabel(80);
    lblPunt2 = makeScoreLabel(312);
    txtNombre[0] = makeNameBox(QRect(632, 208, 145, 25), QStringLiteral("Jugador"));
    txtNombre[1] = makeNameBox(QRect(632, 440, 145, 25), QStringLiteral("Oponente"));
    for (QLineEdit *t : txtNombre) {
        QPalette pal = t->palette();
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            pal.setColor(group, QPalette::Base, kColorNombre);
        t->setPalette(pal);
    }

    setUpTimer(tmrEnvio, 500, this, &frmJuegoRed::tmrEnvio_Timer);
    tmrSilencio.setSingleShot(true);
    setUpTimer(tmrSilencio, kSilencioMs, this, &frmJuegoRed::tmrSilencio_Timer);
    connect(Comm1.get(), &SerialPort::bytesReceived, this, &frmJuegoRed::Comm1_OnComm);
    connect(Comm1.get(), &SerialPort::failed, this, &frmJuegoRed::puertoPerdido);
}

frmJuegoRed::~frmJuegoRed() = default;

void frmJuegoRed::Form_Load()
{
    m_preparacion = {};
    m_framer = {};
    intEnvio = 0;
    tmrmuestra.stop();
    moveTo(0, 0);
    sngPuntaje1 = 0;
    sngPuntaje2 = 0;
    prepararTablero();
    for (ImageBox *p : imgPanel)
        p->setPicture(imlJuego.pic(QStringLiteral("panel")));
    imgParticipante[0]->setPicture(m_ctx.imlPersonajes().pic(m_ctx.intPersonaje1));
    txtNombre[0]->setText(m_ctx.strPersonaje1);
}

void frmJuegoRed::Form_Unload()
{
    // The question and answer windows and a connection still being set up go with the
    // board; so does the port.
    m_ctx.unload<frmCorreRed>();
    m_ctx.unload<frmIncoRed>();
    m_ctx.unload<frmPreguntaRed>();
    m_ctx.unload<frmEspera>();
    Comm1->close();
    MMpregunta->command(QStringLiteral("close"));
}

bool frmJuegoRed::enviar(const QString &text)
{
    if (Comm1->send(enlace::aBytes(text)))
        return true;
    if (!m_falloDicho && isLoaded()) {
        m_falloDicho = true;
        m_ctx.dialogs().message(QStringLiteral("No se pudo enviar al otro equipo por el puerto serie; "
                                               "el juego en red no puede seguir."),
                                MsgIcon::Exclamation);
    }
    return false;
}

void frmJuegoRed::descartarEntrada()
{
    m_framer.descartar();
    tmrSilencio.stop();
}

void frmJuegoRed::Preguntas()
{
    if (m_ctx.bolMaster)
        ponerTablero(sortearTablero(*m_ctx.rstCategorias, *m_ctx.rstPreguntas, m_ctx.random()));
    intEnvio = 0;
    tmrEnvio.start();
}

void frmJuegoRed::tmrEnvio_Timer()
{
    switch (intEnvio) {
    case 0:
        for (int c = 0; c < 6; ++c)
            enviar(enlace::clave(categoriaEn(c)));
        for (int k = 0; k < 30; ++k)
            enviar(enlace::clave(preguntaEn(k)));
        break;
    case 1:
        enviar(enlace::clave(m_ctx.intPersonaje1));
        break;
    case 2:
        enviar(enlace::nombre(m_ctx.strPersonaje1));
        break;
    default:
        break;
    }
    ++intEnvio;
    if (intEnvio >= 3)
        tmrEnvio.stop();
}

void frmJuegoRed::Comm1_OnComm()
{
    const QByteArray bytes = Comm1->readAll();
    if (bytes.isEmpty())
        return;  // a line event without data is no unit
    m_framer.push(bytes);
    if (m_preparacion.modo() == enlace::Framer::Modo::Rafaga)
        tmrSilencio.start();  // the name goes on until the line is quiet
    procesar();
}

void frmJuegoRed::tmrSilencio_Timer()
{
    m_framer.finRafaga();
    procesar();
}

void frmJuegoRed::procesar()
{
    // A message box shown while a unit is handled runs a nested event loop: what arrives
    // meanwhile waits in the framer and is handled here, in order, afterwards.
    if (m_procesando)
        return;
    m_procesando = true;
    const QPointer<frmJuegoRed> self(this);
    while (self && isLoaded()) {
        m_framer.setModo(m_preparacion.modo());
        const auto unit = m_framer.next();
        if (!unit)
            break;
        const QString r = enlace::deBytes(*unit);
        if (enJuego())
            mensajeDeJuego(r);
        else
            unidadDePreparacion(r);
    }
    if (!self)
        return;
    m_procesando = false;
    if (isLoaded() && m_preparacion.modo() == enlace::Framer::Modo::Rafaga && m_framer.esperando()
        && !tmrSilencio.isActive())
        tmrSilencio.start();
}

void frmJuegoRed::unidadDePreparacion(const QString &r)
{
    using T = enlace::Preparacion::Paso::Tipo;
    for (const auto &p : m_preparacion.recibir(r, m_ctx.bolMaster)) {
        switch (p.tipo) {
        case T::Maestro: {
            m_ctx.bolMaster = true;
            const QPointer<frmJuegoRed> self(this);
            m_ctx.dialogs().message(QStringLiteral("Se estableció la comunicación"), MsgIcon::Exclamation);
            if (!self || !isLoaded())
                return;
            Preguntas();
            break;
        }
        case T::Categoria:
            if (!buscarClave(*m_ctx.rstCategorias, QStringLiteral("pkCategorias"), p.valor, QStringLiteral("la categoría")))
                return;
            ponerCategoria(p.indice, qint16(p.valor), m_ctx.rstCategorias->field(QStringLiteral("Categoria")).toString());
            break;
        case T::Pregunta:
            if (!buscarClave(*m_ctx.rstPreguntas, QStringLiteral("pkPreguntas"), p.valor, QStringLiteral("la pregunta")))
                return;
            ponerPregunta(p.indice, qint16(p.valor));
            break;
        case T::EmpezarEnvio:
            intEnvio = 1;
            tmrEnvio.start();
            break;
        case T::Personaje:
            if (p.valor >= 1 && p.valor <= gamedb::kPersonajes) {
                imgParticipante[1]->setPicture(m_ctx.imlPersonajes().pic(p.valor));
                intMono2 = qint16(p.valor);
            }
            break;
        case T::Nombre:
            txtNombre[1]->setText(p.texto);
            tmrmuestra.start();
            descartarEntrada();
            m_ctx.unload<frmEspera>();
            m_ctx.setPanel(QStringLiteral("Estado"), QStringLiteral("Juego"));
            m_ctx.setPanel(QStringLiteral("Jugador"), QStringLiteral("Jugador ") + m_ctx.strPersonaje1);
            break;
        case T::Ambos:
            cancelar(QStringLiteral("Los dos equipos eligieron su puerto al mismo tiempo y los dos quisieron dirigir "
                                    "el juego. Vuelva a intentarlo: elija el puerto primero en un equipo y, unos "
                                    "segundos después, en el otro."));
            return;
        case T::Saltado:
            break;
        }
    }
}

bool frmJuegoRed::buscarClave(TableCursor &rst, const QString &index, int key, const QString &what)
{
    rst.selectIndex(index);
    if (rst.seek(key))
        return true;
    // Only keys travel: a key this database does not have means the two databases differ.
    cancelar(QStringLiteral("El otro equipo eligió %1 %2, que no está en la base de datos de este equipo: las dos "
                            "bases de datos son distintas. Los dos equipos deben tener el mismo archivo Juego.db.")
                 .arg(what)
                 .arg(key));
    return false;
}

void frmJuegoRed::FinDelReparto()
{
    if (m_ctx.bolMaster) {
        intTurno = intTurno2 = 1;
        m_ctx.setPanel(QStringLiteral("Otros"), QStringLiteral("Seleccione una categoria"));
    } else {
        intTurno = intTurno2 = 2;
        m_ctx.setPanel(QStringLiteral("Otros"), QStringLiteral("Espere a que se seleccione una pregunta"));
    }
    // What the peer sent while this board was still appearing happens now, in order.
    while (!m_enEspera.empty() && isLoaded()) {
        const QString r = m_enEspera.front();
        m_enEspera.pop_front();
        mensajeDeJuego(r);
    }
}

void frmJuegoRed::mensajeDeJuego(const QString &r)
{
    if (!revelado()) {
        m_enEspera.push_back(r);
        return;
    }
    using T = enlace::Mensaje::Tipo;
    const enlace::Mensaje m = enlace::interpretar(r);
    switch (m.tipo) {
    case T::Seleccion:
        seleccionRecibida(m.valor);
        break;
    case T::Puntaje:
        sngPuntaje2 = float(m.valor);
        lblPunt2->setText(puntos::rival(sngPuntaje2));
        break;
    case T::Contes:
        contesRecibido();
        break;
    case T::Turno:
        if (m.valor != 1 && m.valor != 2)
            break;
        setWindowEnabled(true);
        intTurno = intTurno2 = qint16(m.valor);
        if (m.valor == 1)
            m_ctx.setPanel(QStringLiteral("Otros"), QStringLiteral("Seleccione una categoría"));
        Salida();
        break;
    case T::Ninguno:
        break;
    }
}

void frmJuegoRed::seleccionRecibida(int k)
{
    if (k < 0 || k >= 30)
        return;
    intTurno = 1;
    intTurno2 = 2;
    cmdpregunta_Click(k);
}

void frmJuegoRed::contesRecibido()
{
    frmPreguntaRed *q = m_ctx.find<frmPreguntaRed>();
    // Both players pressed before either heard of the other: the master's player answers.
    if (q && m_ctx.bolMaster && q->contesEnviado())
        return;
    if (q)
        q->host().unload(q);
    m_ctx.setPanel(QStringLiteral("Otros"), QStringLiteral("Espere unos momentos"));
}

void frmJuegoRed::cmdpregunta_Click(int k)
{
    if (intTurno != 1 || !isWindowEnabled() || cmdpregunta[size_t(k)]->text().isEmpty())
        return;
    vaciarPregunta(k);
    if (intTurno2 == 1)
        enviar(enlace::seleccion(k));
    intPuntRes = qint16(100 * (k % 5 + 1));
    setWindowEnabled(false);
    intPregSelecRed = preguntaEn(k);
    m_ctx.show<frmPreguntaRed>();
}

void frmJuegoRed::sumarPuntos(int delta)
{
    sngPuntaje1 += float(delta);
    lblPunt->setText(puntos::propio(sngPuntaje1));
    if (const auto m = enlace::puntaje(int(sngPuntaje1)))
        enviar(*m);
}

void frmJuegoRed::cambiarTurno(qint16 turno)
{
    intTurno = intTurno2 = turno;
}

bool frmJuegoRed::Salida()
{
    if (preguntasJugadas() != 30)
        return false;
    setWindowEnabled(false);
    m_ctx.show<frmFinalRed>();
    return true;
}

void frmJuegoRed::cancelar(const QString &why)
{
    m_ctx.dialogs().message(why, MsgIcon::Exclamation);
    m_ctx.unload<frmEspera>();
    host().unload(this);
}

void frmJuegoRed::puertoPerdido(const QString &why)
{
    if (m_falloDicho || !isLoaded())
        return;
    m_falloDicho = true;
    if (enJuego()) {
        m_ctx.dialogs().message(why + QStringLiteral(" El juego en red terminó; puede empezar otro desde el menú Juego."),
                                MsgIcon::Exclamation);
    } else {
        cancelar(why);
    }
}
