/*
 * Builds the main window and runs the game's life around it. The constructor lays out the work
 * area, title screen, menu and hidden status bar, then Form_Load opens the tables and packs over
 * the database and starts the title music. Starting a mode ends the title screen and opens the
 * character window; its aceptado signal leads to personajeAceptado, which asks the name and hands
 * a Perfil to personajeElegido, which builds that mode's controller from mesa(). Controllers are
 * held through QPointer and ended by the cerrarJuego methods, which clear the pointer first so a
 * second call does nothing. The window's state is saved on every state change and on each way out.
 */
#include "shell/MDITribulon.h"

#include "duo/ControladorRed.h"
#include "game/Mesa.h"
#include "group/ControladorGrupo.h"
#include "model/Perfil.h"
#include "platform/Ajustes.h"
#include "platform/Dialogs.h"
#include "platform/Escala.h"
#include "platform/Sound.h"
#include "setup/frmPaquetes.h"
#include "setup/frmPersonajes.h"
#include "shell/TitleScreen.h"
#include "shell/WorkArea.h"
#include "shell/frmOpciones.h"
#include "shell/frmAyuda.h"
#include "shell/frmacerca.h"
#include "single/ControladorSencillo.h"
#include "single/frmRecord.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>
#include <cstdio>

#include <utility>

MDITribulon::MDITribulon(Platform &platform, std::unique_ptr<GameDatabase> db)
    : QMainWindow(nullptr)
    , m_platform(platform)
    , m_clock(platform.clock ? *platform.clock : m_systemClock)
    , m_cajas(platform.dialogs)
    , m_db(std::move(db))
{
    // Every box going up or down through m_cajas reaches cajaArriba, which pauses or resumes a
    // group game; the file chooser gets the same handler, so its dialogs pause the game too.
    m_cajas.onBox = [this](bool arriba) { cajaArriba(arriba); };
    // The watched chooser wraps the platform's chooser when one is given, and the window's own
    // QtFileChooser otherwise.
    m_archivosVigilados = std::make_unique<WatchedFileChooser>(platform.archivos ? *platform.archivos : m_archivos);
    m_archivosVigilados->onBox = m_cajas.onBox;
    setWindowTitle(QStringLiteral("Tribulon¡"));
    setObjectName(QStringLiteral("MDITribulon"));

    // The unscaled font: every later scale is applied to this base and never to an already scaled
    // font, so repeated changes of scale do not compound.
    m_fuenteBase = QApplication::font();
    m_stage = new WorkArea(this);
    m_music = platform.sound.createPlayer();
    m_title = new TitleScreen(m_stage, *m_music);
    m_stage->setCover(m_title);
    m_area = m_stage->area();
    setCentralWidget(m_stage);
    m_host = new WindowHost(m_area);
    m_ctx = std::make_unique<GameContext>(*m_host, platform.sound, platform.programFolder);
    connect(m_stage, &WorkArea::escalaCambiada, this, &MDITribulon::seguirEscala);
    // Queued, so the application font changes only after the first paint has been handled, not in
    // the middle of it.
    connect(m_stage, &WorkArea::primeraPintura, this, &MDITribulon::escalarLaAplicacion, Qt::QueuedConnection);
    // The program asked to end from outside (a signal) leaves the event loop without
    // passing through salir(): the window is kept as it stands all the same.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &MDITribulon::guardarVentana);
    // Without settings the answer time stays at the member's default of 5 seconds.
    if (platform.settings)
        m_segundos = ajustes::leerSegundos(*platform.settings);

    // Menu.
    QMenu *mnuArchivo = menuBar()->addMenu(QStringLiteral("&Juego"));
    mnuArchivo->setObjectName(QStringLiteral("mnuArchivo"));
    // Adds an action with its caption and object name and connects its triggered signal to the
    // given member function.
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
    // Shown only while a group game is on: mnuJuegoGrupo_Click shows it and cerrarJuegoEnGrupo
    // hides it.
    mnuJuegoTerminar->setVisible(false);
    mnuArchivo->addSeparator()->setObjectName(QStringLiteral("mnuJuegoGuion"));
    mnuJuegoPuntajes = item(mnuArchivo, "mnuJuegoPuntajes", QStringLiteral("Puntajes mas altos"), &MDITribulon::mnuJuegoPuntajes_Click);
    mnuJuegoPreguntas = item(mnuArchivo, "mnuJuegoPreguntas", QStringLiteral("Preguntas…"), &MDITribulon::mnuJuegoPreguntas_Click);
    mnuJuegoOpciones = item(mnuArchivo, "mnuJuegoOpciones", QStringLiteral("Opciones…"), &MDITribulon::mnuJuegoOpciones_Click);
    mnuJuegoPantallaCompleta = item(mnuArchivo, "mnuJuegoPantallaCompleta", QStringLiteral("Pantalla completa"),
                                    &MDITribulon::mnuJuegoPantallaCompleta_Click);
    mnuJuegoPantallaCompleta->setCheckable(true);
    mnuJuegoPantallaCompleta->setShortcut(QKeySequence(Qt::Key_F11));
    mnuJuegoPantallaCompleta->setShortcutContext(Qt::ApplicationShortcut);
    addAction(mnuJuegoPantallaCompleta);  // the key works with the menu closed too
    mnuArchivo->addSeparator()->setObjectName(QStringLiteral("mnujuegoGuin2"));
    mnuJuegoSalir = item(mnuArchivo, "mnuJuegoSalir", QStringLiteral("Salir"), &MDITribulon::mnuJuegoSalir_Click);
    QMenu *mnuAyuda = menuBar()->addMenu(QStringLiteral("&Ayuda"));
    mnuAyuda->setObjectName(QStringLiteral("mnuAyuda"));
    mnuAyudaAyuda = item(mnuAyuda, "mnuAyudaAyuda", QStringLiteral("Ayuda"), &MDITribulon::mnuAyudaAyuda_Click);
    mnuAyudaAcercade = item(mnuAyuda, "mnuAyudaAcercade", QStringLiteral("Acerca de.."), &MDITribulon::mnuAyudaAcercade_Click);
    // "Reiniciar Juego" is shown only by "Iniciar Juego"; the scores become available once the
    // character window first opens.
    mnuJuegoReiniciarJuego->setVisible(false);
    mnuJuegoPuntajes->setEnabled(false);

    staJuego = new QStatusBar(this);
    staJuego->setObjectName(QStringLiteral("staJuego"));
    staJuego->setSizeGripEnabled(false);
    staJuego->setFixedHeight(25);
    setStatusBar(staJuego);
    staJuego->hide();
    m_stage->setReserva(25);  // the status bar's place, until it shows
    m_panels = std::make_unique<StatusPanels>(staJuego);

    // The current scale is applied at once, after Form_Load has started the title screen, instead
    // of waiting for the stage to report a change.
    Form_Load();
    seguirEscala(m_stage->escala());
}

double MDITribulon::escala() const { return m_stage->escala(); }

QRect MDITribulon::playRect() const
{
    // The stage gives the rectangle in its own coordinates; moving it by the stage's position
    // gives main-window coordinates.
    return m_stage->playRect().translated(m_stage->pos());
}

void MDITribulon::fijarEscala(double s)
{
    m_stage->fijarEscala(s);
}

// Everything the game draws follows the play area's scale: its windows, the title screen,
// the status bar, and (a moment later, once the resizing is over) the menus, message boxes
// and the name prompt, through the application's font.
void MDITribulon::seguirEscala(double s)
{
    m_host->setEscala(s, m_fuenteBase);
    escala::aplicar(m_title, s, m_fuenteBase);
    // 25 pixels at scale 1 and never fewer: scale 1.6 gives 40, scale 0.8 gives 20, which is
    // raised to 25.
    staJuego->setFixedHeight(std::max(25, int(25 * s)));
    staJuego->setFont(escala::escalar(m_fuenteBase, s));
    // The first picture goes up at once; the menus follow right after it.
    if (m_stage->pintada())
        QTimer::singleShot(0, this, &MDITribulon::escalarLaAplicacion);
}

// The menu bar and the status bar take part of the window's height: a small change of scale
// is left to the play area alone, so that the two never chase each other.
void MDITribulon::escalarLaAplicacion()
{
    const double ahora = m_stage->escala();
    // Example: from 1.0 a new scale of 1.04 leaves the font alone, while 1.2 rescales it and 1.2
    // becomes the reference for the next change.
    if (std::abs(ahora - m_escalaDeLaAplicacion) < 0.05)
        return;
    m_escalaDeLaAplicacion = ahora;
    QApplication::setFont(escala::escalar(m_fuenteBase, ahora));
}

void MDITribulon::mostrarComoSeDejo()
{
    // Without settings a default-constructed Estado decides the window's state.
    const ajustes::Estado e = m_platform.settings ? ajustes::leerVentana(*m_platform.settings) : ajustes::Estado{};
    // The available area of each screen, used to tell whether a saved geometry still fits
    // somewhere.
    QList<QRect> pantallas;
    for (const QScreen *p : QGuiApplication::screens())
        pantallas << p->availableGeometry();
    const QScreen *principal = QGuiApplication::primaryScreen();
    // The geometry also holds where no window manager maximizes for us.
    if (principal)
        setGeometry(principal->availableGeometry());
    switch (e.ventana) {
    case ajustes::Ventana::PantallaCompleta:
        // The normal geometry to return to is kept only when full screen had been entered from a
        // normal window and that rectangle still fits a screen; otherwise leaving full screen
        // maximises.
        if (e.antes == ajustes::Ventana::Normal && ajustes::geometriaUtil(e.geometria, pantallas))
            m_antesDeLaPantallaCompleta = e.geometria;
        showFullScreen();
        break;
    case ajustes::Ventana::Normal:
        if (ajustes::geometriaUtil(e.geometria, pantallas)) {
            setGeometry(e.geometria);
            showNormal();
            break;
        }
        // A saved normal geometry that no longer fits any screen ends up maximised.
        [[fallthrough]];
    case ajustes::Ventana::Maximizada:
        showMaximized();
        break;
    }
    mnuJuegoPantallaCompleta->setChecked(isFullScreen());
    // The keys go to the game at once (where no window manager gives it the focus, too).
    activateWindow();
}

void MDITribulon::guardarVentana()
{
    // Nothing is stored without settings, nor while the window is hidden (for instance on
    // aboutToQuit before mostrarComoSeDejo has shown it).
    if (!m_platform.settings || !isVisible())
        return;
    ajustes::Estado e;
    // The three branches mirror mostrarComoSeDejo's cases: full screen stores the earlier normal
    // geometry only when there is one, maximised stores none, normal stores the current one.
    if (isFullScreen()) {
        e.ventana = ajustes::Ventana::PantallaCompleta;
        if (m_antesDeLaPantallaCompleta) {
            e.antes = ajustes::Ventana::Normal;
            e.geometria = *m_antesDeLaPantallaCompleta;
        }
    } else if (isMaximized())
        e.ventana = ajustes::Ventana::Maximizada;
    else {
        e.ventana = ajustes::Ventana::Normal;
        e.geometria = geometry();
    }
    ajustes::guardarVentana(*m_platform.settings, e);
}

void MDITribulon::mnuJuegoPantallaCompleta_Click()
{
    if (isFullScreen()) {
        // Back to what it was before: its size and place when they still fit a screen.
        QList<QRect> pantallas;
        for (const QScreen *p : QGuiApplication::screens())
            pantallas << p->availableGeometry();
        // Taken out and cleared, so a remembered rectangle serves one return only.
        const std::optional<QRect> antes = std::exchange(m_antesDeLaPantallaCompleta, std::nullopt);
        if (antes && ajustes::geometriaUtil(*antes, pantallas)) {
            showNormal();
            setGeometry(*antes);
        } else {
            showMaximized();
        }
    } else {
        // Entering from a maximised window remembers nothing, so leaving returns to maximised.
        m_antesDeLaPantallaCompleta = isMaximized() ? std::nullopt : std::optional<QRect>(geometry());
        // Where no window manager puts a full-screen window in place, the geometry does.
        if (const QScreen *p = screen())
            setGeometry(p->geometry());
        showFullScreen();
    }
    mnuJuegoPantallaCompleta->setChecked(isFullScreen());
    guardarVentana();
}

void MDITribulon::mnuJuegoOpciones_Click()
{
    frmOpciones *w = m_host->show<frmOpciones>([this] { return new frmOpciones(*m_host, m_segundos); });
    // If the same window comes back on a later click, UniqueConnection keeps
    // setSegundosParaContestar from running twice per acceptance.
    connect(w, &frmOpciones::aceptado, this, &MDITribulon::setSegundosParaContestar, Qt::UniqueConnection);
}

void MDITribulon::setSegundosParaContestar(int segundos)
{
    // mesa() reads this value, so the new time applies to games made from now on.
    m_segundos = segundos;
    if (m_platform.settings)
        ajustes::guardarSegundos(*m_platform.settings, segundos);
}

void MDITribulon::keyPressEvent(QKeyEvent *e)
{
    // Esc leaves full screen where nothing else took it.
    if (e->key() == Qt::Key_Escape && isFullScreen()) {
        mnuJuegoPantallaCompleta_Click();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

void MDITribulon::changeEvent(QEvent *e)
{
    // The base handler first; then any window state change, including one made by the window
    // manager, updates the check mark and is saved.
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange) {
        mnuJuegoPantallaCompleta->setChecked(isFullScreen());
        guardarVentana();
    }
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
    // Errors the tables meet in the database go to databaseError, which ends the program.
    m_tablas = std::make_unique<TablasDelJuego>(*m_db, [this](const QString &m) { databaseError(m); });
    // The packs' folder is the platform's when it gives one, Paquetes::kCarpetaDelEquipo
    // otherwise.
    m_paquetes = std::make_unique<Paquetes>(*m_db, m_platform.paquetesDelEquipo.value_or(QString::fromLatin1(Paquetes::kCarpetaDelEquipo)));
    m_archivos.setParent(this);
    m_title->startShow();
    m_music->setFileName(m_ctx->programFile(media::kMusicaPresentacion));
    m_music->command(QStringLiteral("open"));
    m_music->command(QStringLiteral("Play"));
}

void MDITribulon::databaseError(const QString &message)
{
    // Only the first database error is shown and ends the program; any error raised while that box
    // is up or during the exit is ignored.
    if (m_failed)
        return;
    m_failed = true;
    dialogs().message(QStringLiteral("Error en la base de datos del juego:\n%1").arg(message), MsgIcon::Critical);
    salir(1);
}

ControladorSencillo *MDITribulon::juegoSencillo() const { return m_sencillo.data(); }

ControladorRed *MDITribulon::juegoEnRed() const { return m_red.data(); }

ControladorGrupo *MDITribulon::juegoEnGrupo() const { return m_grupo.data(); }

Mesa MDITribulon::mesa()
{
    // A new bundle on each call, holding the current answer time and a callback through salir, so
    // a controller ends the program the same way the menu does.
    return Mesa{*m_ctx, dialogs(), *m_panels, *m_tablas, m_platform.random, m_clock, m_platform.transports,
                [this](int status) { salir(status); }, m_paquetes.get(), m_segundos};
}

void MDITribulon::mostrarPersonajes()
{
    // An open character window is reused: the status bar, the menu and the panels are left as they
    // are.
    if (frmPersonajes *w = find<frmPersonajes>()) {
        m_host->show<frmPersonajes>([w] { return w; });  // brought to the front as it stands
        return;
    }
    m_panels->showBar();
    // The bar is now shown, so the play area stops keeping room for it.
    m_stage->setReserva(0);
    mnuJuegoPuntajes->setEnabled(true);
    // Enabled again only when personajeElegido makes a single-player game.
    mnuJuegoReiniciarJuego->setEnabled(false);
    GameContext &ctx = *m_ctx;
    frmPersonajes *w = m_host->show<frmPersonajes>([this, &ctx] { return new frmPersonajes(ctx, m_tablas->personajes(24)); });
    connect(w, &frmPersonajes::aceptado, this, &MDITribulon::personajeAceptado);
    m_panels->setPanel(QStringLiteral("Estado"), QStringLiteral("Selección de personajes"));
    m_panels->setPanel(QStringLiteral("Jugador"), QStringLiteral("Jugador: "));
}

void MDITribulon::personajeAceptado(const std::optional<FichaPersonaje> &personaje)
{
    // While the name box is up, another aceptado from the character window is ignored.
    if (m_aceptando)
        return;
    // No character picked: the player is told and the character window stays open.
    if (!personaje) {
        dialogs().message(QStringLiteral("No ha elejido a su personaje"), MsgIcon::Critical);
        return;
    }
    m_aceptando = true;
    // The main window may be destroyed while the box is up; after that nothing of it may be
    // touched, m_aceptando included.
    const QPointer<MDITribulon> self(this);
    NombreEscrito nombre;
    for (;;) {
        // Asked again after each rejected name, with the character's name as default text and at
        // most Perfil::kMaxNombre characters.
        const std::optional<QString> name = dialogs().input(QStringLiteral("Escriba su nombre"), personaje->nombre, Perfil::kMaxNombre);
        if (!self)
            return;
        if (!name || !find<frmPersonajes>()) {
            // The program is ending (or the window was closed meanwhile): nobody to ask.
            m_aceptando = false;
            return;
        }
        nombre = tomarNombre(*name);
        if (nombre.valido())
            break;
        dialogs().message(nombre.rechazo, MsgIcon::Critical);
    }
    m_aceptando = false;
    // The game is made before the character window goes, so the window's closing cannot end the
    // setup half-way.
    personajeElegido(Perfil{personaje->id, nombre.nombre});
    unload<frmPersonajes>();
}

void MDITribulon::personajeElegido(const Perfil &perfil)
{
    Mesa mesa = this->mesa();
    // m_bolRed, set by the menu item that opened the character window, chooses the mode.
    if (m_bolRed) {
        // The two-player game plays the game's own questions only: just their keys travel.
        mesa.paquetes = nullptr;
        cerrarJuegoEnRed();
        m_red = new ControladorRed(mesa, perfil, this);
        connect(m_red, &ControladorRed::verCuadroDeHonor, this, &MDITribulon::mostrarCuadroDeHonor);
        connect(m_red, &ControladorRed::terminado, this, &MDITribulon::cerrarJuegoEnRed);
    } else {
        cerrarJuegoSencillo();
        // "Reiniciar Juego" is usable only while a single-player game exists.
        mnuJuegoReiniciarJuego->setEnabled(true);
        m_sencillo = new ControladorSencillo(mesa, perfil, this);
        connect(m_sencillo, &ControladorSencillo::verCuadroDeHonor, this, &MDITribulon::mostrarCuadroDeHonor);
        // A new game from the controller ends this one and starts the character choice again.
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
        // The pointer is cleared and the signals cut before abandonar, so anything the controller
        // does while leaving finds no game here and reaches no slot of this window.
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
    // Hidden even when no group game exists, so the item never outlives the game.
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
    // Set before the character window opens, since personajeElegido reads it only when the name
    // has been given.
    m_bolRed = false;
    CerrarPresentacion();
    mnuJuegoReiniciarJuego->setVisible(true);
    mnuJuegoIniciar->setVisible(false);
    mostrarPersonajes();
    // A single-player game already under way is not ended here: personajeElegido ends it when the
    // next one is made.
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
    // A two-player game under way likewise ends only when personajeElegido makes the next one.
    cerrarJuegoSencillo();
    cerrarJuegoEnGrupo();
}

void MDITribulon::mnuJuegoGrupo_Click()
{
    // A group game needs no character: the character window closes and every mode ends before the
    // new controller is made; m_bolRed is left as it was.
    CerrarPresentacion();
    unload<frmPersonajes>();
    cerrarJuegoSencillo();
    cerrarJuegoEnRed();
    cerrarJuegoEnGrupo();
    mnuJuegoReiniciarJuego->setVisible(false);
    mnuJuegoIniciar->setVisible(true);
    mnuJuegoTerminar->setVisible(true);
    const Mesa mesa = this->mesa();
    std::unique_ptr<Telefonos> telefonos;
    // Phones come from the platform's factory when it has one, otherwise from the settings; a
    // failure is only reported on standard error and the group game starts with no phones.
    if (m_platform.telefonos) {
        telefonos = m_platform.telefonos();
    } else {
        QString problema;
        telefonos = cargarTelefonos(ConfigTelefonos::leer(m_platform.settings), m_clock, problema);
        if (!telefonos) {
            std::fprintf(stderr, "Tribulon: los teléfonos no pueden unirse: %s\n", qPrintable(problema));
            std::fflush(stderr);
        }
    }
    m_grupo = new ControladorGrupo(mesa, m_platform.mandos ? m_platform.mandos() : fuenteSdl(), this, std::move(telefonos));
    // The controller's request to end goes through the same question as the menu item.
    connect(m_grupo, &ControladorGrupo::terminarPedido, this, &MDITribulon::mnuJuegoTerminar_Click);
}

void MDITribulon::cajaArriba(bool arriba)
{
    if (ControladorGrupo *c = m_grupo.data())
        arriba ? c->pausar() : c->reanudar();
}

void MDITribulon::mnuJuegoTerminar_Click()
{
    // Without a group game nothing is asked.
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
    // The packs window gets the watched chooser and dialogs, so its boxes pause a group game as
    // well.
    m_host->show<frmPaquetes>([this] { return new frmPaquetes(*m_host, *m_paquetes, dialogs(), *m_archivosVigilados); });
}

void MDITribulon::mnuJuegoSalir_Click()
{
    salir(0);
}

void MDITribulon::salir(int status)
{
    // Saved before quitting, while the window is still visible.
    guardarVentana();
    m_platform.quit(status);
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
    // Accepted here, and the program then ends through salir with status 0.
    e->accept();
    salir(0);
}
