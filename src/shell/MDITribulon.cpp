#include "shell/MDITribulon.h"

#include "duo/ControladorRed.h"
#include "game/Mesa.h"
#include "group/ControladorGrupo.h"
#include "model/Perfil.h"
#include "platform/Dialogs.h"
#include "platform/Sound.h"
#include "setup/frmPaquetes.h"
#include "setup/frmPersonajes.h"
#include "shell/TitleScreen.h"
#include "shell/frmAyuda.h"
#include "shell/frmacerca.h"
#include "single/ControladorSencillo.h"
#include "single/frmRecord.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

MDITribulon::MDITribulon(Platform &platform, std::unique_ptr<GameDatabase> db)
    : QMainWindow(nullptr)
    , m_platform(platform)
    , m_clock(platform.clock ? *platform.clock : m_systemClock)
    , m_db(std::move(db))
{
    setWindowTitle(QStringLiteral("Tribulon¡"));
    setObjectName(QStringLiteral("MDITribulon"));

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_music = platform.sound.createPlayer();
    m_title = new TitleScreen(central, *m_music);
    m_area = new QMdiArea(central);
    m_area->setBackground(QColor(64, 64, 64));
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(m_title);
    layout->addWidget(m_area, 1);
    setCentralWidget(central);
    m_host = new WindowHost(m_area);
    m_ctx = std::make_unique<GameContext>(*m_host, platform.sound, platform.programFolder);

    // Menu.
    QMenu *mnuArchivo = menuBar()->addMenu(QStringLiteral("&Juego"));
    mnuArchivo->setObjectName(QStringLiteral("mnuArchivo"));
    auto item = [this](QMenu *menu, const char *name, const QString &caption, void (MDITribulon::*slot)()) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    mnuJuegoIniciar = item(mnuArchivo, "mnuJuegoIniciar", QStringLiteral("Iniciar Juego"), &MDITribulon::mnuJuegoIniciar_Click);
    mnuJuegoReiniciarJuego = item(mnuArchivo, "mnuJuegoReiniciarJuego", QStringLiteral("Reiniciar Juego"),
                                  &MDITribulon::mnuJuegoReiniciarJuego_Click);
    mnuJuegoRed = item(mnuArchivo, "mnuJuegoRed", QStringLiteral("Iniciar juego en red"), &MDITribulon::mnuJuegoRed_Click);
    mnuJuegoGrupo = item(mnuArchivo, "mnuJuegoGrupo", QStringLiteral("Iniciar juego en grupo"), &MDITribulon::mnuJuegoGrupo_Click);
    mnuJuegoTerminar = item(mnuArchivo, "mnuJuegoTerminar", QStringLiteral("Terminar juego"), &MDITribulon::mnuJuegoTerminar_Click);
    mnuJuegoTerminar->setVisible(false);
    mnuArchivo->addSeparator()->setObjectName(QStringLiteral("mnuJuegoGuion"));
    mnuJuegoPuntajes = item(mnuArchivo, "mnuJuegoPuntajes", QStringLiteral("Puntajes mas altos"), &MDITribulon::mnuJuegoPuntajes_Click);
    mnuJuegoPreguntas = item(mnuArchivo, "mnuJuegoPreguntas", QStringLiteral("Preguntas…"), &MDITribulon::mnuJuegoPreguntas_Click);
    mnuArchivo->addSeparator()->setObjectName(QStringLiteral("mnujuegoGuin2"));
    mnuJuegoSalir = item(mnuArchivo, "mnuJuegoSalir", QStringLiteral("Salir"), &MDITribulon::mnuJuegoSalir_Click);
    QMenu *mnuAyuda = menuBar()->addMenu(QStringLiteral("&Ayuda"));
    mnuAyuda->setObjectName(QStringLiteral("mnuAyuda"));
    mnuAyudaAyuda = item(mnuAyuda, "mnuAyudaAyuda", QStringLiteral("Ayuda"), &MDITribulon::mnuAyudaAyuda_Click);
    mnuAyudaAcercade = item(mnuAyuda, "mnuAyudaAcercade", QStringLiteral("Acerca de.."), &MDITribulon::mnuAyudaAcercade_Click);
    mnuJuegoReiniciarJuego->setVisible(false);
    mnuJuegoPuntajes->setEnabled(false);

    staJuego = new QStatusBar(this);
    staJuego->setObjectName(QStringLiteral("staJuego"));
    staJuego->setSizeGripEnabled(false);
    staJuego->setFixedHeight(25);
    setStatusBar(staJuego);
    staJuego->hide();
    m_panels = std::make_unique<StatusPanels>(staJuego);

    Form_Load();
}

MDITribulon::~MDITribulon()
{
    // The games go first, then the windows: they hold on to the tables and the sound system.
    delete m_sencillo.data();
    delete m_red.data();
    delete m_grupo.data();
    delete m_area;
    m_area = nullptr;
}

void MDITribulon::Form_Load()
{
    m_tablas = std::make_unique<TablasDelJuego>(*m_db, [this](const QString &m) { databaseError(m); });
    m_paquetes = std::make_unique<Paquetes>(*m_db, m_platform.paquetesDelEquipo.value_or(QString::fromLatin1(Paquetes::kCarpetaDelEquipo)));
    m_archivos.setParent(this);
    m_title->startShow();
    m_music->setFileName(m_ctx->programFile(media::kMusicaPresentacion));
    m_music->command(QStringLiteral("open"));
    m_music->command(QStringLiteral("Play"));
}

void MDITribulon::databaseError(const QString &message)
{
    if (m_failed)
        return;
    m_failed = true;
    dialogs().message(QStringLiteral("Error en la base de datos del juego:\n%1").arg(message), MsgIcon::Critical);
    m_platform.quit(1);
}

ControladorSencillo *MDITribulon::juegoSencillo() const { return m_sencillo.data(); }

ControladorRed *MDITribulon::juegoEnRed() const { return m_red.data(); }

ControladorGrupo *MDITribulon::juegoEnGrupo() const { return m_grupo.data(); }

Mesa MDITribulon::mesa()
{
    return Mesa{*m_ctx, dialogs(), *m_panels, *m_tablas, m_platform.random, m_clock, m_platform.transports,
                m_platform.quit, m_paquetes.get()};
}

void MDITribulon::mostrarPersonajes()
{
    if (frmPersonajes *w = find<frmPersonajes>()) {
        m_host->show<frmPersonajes>([w] { return w; });  // brought to the front as it stands
        return;
    }
    m_panels->showBar();
    mnuJuegoPuntajes->setEnabled(true);
    mnuJuegoReiniciarJuego->setEnabled(false);
    GameContext &ctx = *m_ctx;
    frmPersonajes *w = m_host->show<frmPersonajes>([this, &ctx] { return new frmPersonajes(ctx, m_tablas->personajes(24)); });
    connect(w, &frmPersonajes::aceptado, this, &MDITribulon::personajeAceptado);
    m_panels->setPanel(QStringLiteral("Estado"), QStringLiteral("Selección de personajes"));
    m_panels->setPanel(QStringLiteral("Jugador"), QStringLiteral("Jugador: "));
}

void MDITribulon::personajeAceptado(const std::optional<FichaPersonaje> &personaje)
{
    if (m_aceptando)
        return;
    if (!personaje) {
        dialogs().message(QStringLiteral("No ha elejido a su personaje"), MsgIcon::Critical);
        return;
    }
    m_aceptando = true;
    const QPointer<MDITribulon> self(this);
    std::optional<QString> name;
    for (;;) {
        name = dialogs().input(QStringLiteral("Escriba su nombre"), personaje->nombre, Perfil::kMaxNombre);
        if (!self)
            return;
        if (!name || !find<frmPersonajes>()) {
            // The program is ending (or the window was closed meanwhile): nobody to ask.
            m_aceptando = false;
            return;
        }
        if (!name->isEmpty())
            break;
        dialogs().message(QStringLiteral("Escriba su nombre porfavor"), MsgIcon::Critical);
    }
    m_aceptando = false;
    personajeElegido(Perfil{personaje->id, *name});
    unload<frmPersonajes>();
}

void MDITribulon::personajeElegido(const Perfil &perfil)
{
    Mesa mesa = this->mesa();
    if (m_bolRed) {
        // The two-player game plays the game's own questions only: just their keys travel.
        mesa.paquetes = nullptr;
        cerrarJuegoEnRed();
        m_red = new ControladorRed(mesa, perfil, this);
        connect(m_red, &ControladorRed::verCuadroDeHonor, this, &MDITribulon::mostrarCuadroDeHonor);
        connect(m_red, &ControladorRed::terminado, this, &MDITribulon::cerrarJuegoEnRed);
    } else {
        cerrarJuegoSencillo();
        mnuJuegoReiniciarJuego->setEnabled(true);
        m_sencillo = new ControladorSencillo(mesa, perfil, this);
        connect(m_sencillo, &ControladorSencillo::verCuadroDeHonor, this, &MDITribulon::mostrarCuadroDeHonor);
        connect(m_sencillo, &ControladorSencillo::nuevoJuego, this, [this] {
            cerrarJuegoSencillo();
            mostrarPersonajes();
        });
    }
}

// A game's windows close at once; the controller itself goes once the handler that asked
// for it (perhaps its own) is over.
void MDITribulon::cerrarJuegoSencillo()
{
    if (ControladorSencillo *c = m_sencillo.data()) {
        m_sencillo = nullptr;
        c->disconnect(this);
        c->abandonar();
        c->deleteLater();
    }
}

void MDITribulon::cerrarJuegoEnRed()
{
    if (ControladorRed *c = m_red.data()) {
        m_red = nullptr;
        c->disconnect(this);
        c->abandonar();
        c->deleteLater();
    }
}

void MDITribulon::cerrarJuegoEnGrupo()
{
    mnuJuegoTerminar->setVisible(false);
    if (ControladorGrupo *c = m_grupo.data()) {
        m_grupo = nullptr;
        c->disconnect(this);
        c->abandonar();
        c->deleteLater();
    }
}

void MDITribulon::mostrarCuadroDeHonor()
{
    GameContext &ctx = *m_ctx;
    m_host->show<frmRecord>([this, &ctx] { return new frmRecord(ctx, m_tablas->cuadroDeHonor()); });
}

void MDITribulon::CerrarPresentacion()
{
    m_title->endShow();
}

void MDITribulon::mnuJuegoIniciar_Click()
{
    m_bolRed = false;
    CerrarPresentacion();
    mnuJuegoReiniciarJuego->setVisible(true);
    mnuJuegoIniciar->setVisible(false);
    mostrarPersonajes();
    cerrarJuegoEnRed();
    cerrarJuegoEnGrupo();
}

void MDITribulon::mnuJuegoRed_Click()
{
    m_bolRed = true;
    CerrarPresentacion();
    mnuJuegoReiniciarJuego->setVisible(false);
    mnuJuegoIniciar->setVisible(true);
    mostrarPersonajes();
    cerrarJuegoSencillo();
    cerrarJuegoEnGrupo();
}

void MDITribulon::mnuJuegoGrupo_Click()
{
    CerrarPresentacion();
    unload<frmPersonajes>();
    cerrarJuegoSencillo();
    cerrarJuegoEnRed();
    cerrarJuegoEnGrupo();
    mnuJuegoReiniciarJuego->setVisible(false);
    mnuJuegoIniciar->setVisible(true);
    mnuJuegoTerminar->setVisible(true);
    const Mesa mesa = this->mesa();
    m_grupo = new ControladorGrupo(mesa, m_platform.mandos ? m_platform.mandos() : fuenteSdl(), this);
}

void MDITribulon::mnuJuegoTerminar_Click()
{
    if (!m_grupo)
        return;
    if (dialogs().message(QStringLiteral("¿Desea terminar el juego en grupo?"), MsgIcon::Question, MsgButtons::YesNo)
        != MsgResult::Yes)
        return;
    cerrarJuegoEnGrupo();
}

void MDITribulon::mnuJuegoReiniciarJuego_Click()
{
    if (dialogs().message(QStringLiteral("¿Está seguro que desea reiniciar el juego?"), MsgIcon::Question, MsgButtons::YesNo)
        != MsgResult::Yes)
        return;
    // The whole game goes, its final window too: a later game must open a final window
    // of its own.
    cerrarJuegoSencillo();
    mostrarPersonajes();
}

void MDITribulon::mnuJuegoPuntajes_Click()
{
    mostrarCuadroDeHonor();
}

void MDITribulon::mnuJuegoPreguntas_Click()
{
    CerrarPresentacion();
    FileChooser &archivos = m_platform.archivos ? *m_platform.archivos : m_archivos;
    m_host->show<frmPaquetes>([this, &archivos] { return new frmPaquetes(*m_host, *m_paquetes, dialogs(), archivos); });
}

void MDITribulon::mnuJuegoSalir_Click()
{
    m_platform.quit(0);
}

void MDITribulon::mnuAyudaAyuda_Click()
{
    CerrarPresentacion();
    m_ctx->show<frmAyuda>();
}

void MDITribulon::mnuAyudaAcercade_Click()
{
    CerrarPresentacion();
    m_ctx->show<frmacerca>();
}

void MDITribulon::closeEvent(QCloseEvent *e)
{
    e->accept();
    m_platform.quit(0);
}
