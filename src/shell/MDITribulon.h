#pragma once
// The main window: the frame that hosts every other window, the game menu, the status
// bar and the title screen. It owns the open game database and the windows' context, opens
// the character window, asks the player's name, and makes a new game of the chosen mode
// each time the player has chosen a character and a name: the mode's controller, which
// ends with the game.
#include "data/GameDatabase.h"
#include "data/Paquetes.h"
#include "data/TablasDelJuego.h"
#include "game/GameContext.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FileChooser.h"
#include "platform/Platform.h"
#include "platform/StatusPanels.h"

#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <optional>

class ControladorGrupo;
class ControladorRed;
class ControladorSencillo;
class QAction;
struct Mesa;
class QMdiArea;
class QStatusBar;
class SoundPlayer;
class TitleScreen;
class WorkArea;
struct Perfil;

class MDITribulon : public QMainWindow {
    Q_OBJECT
public:
    // Takes over an open, checked game database.
    MDITribulon(Platform &platform, std::unique_ptr<GameDatabase> db);
    ~MDITribulon() override;

    // Menu.
    QAction *mnuJuegoIniciar;
    QAction *mnuJuegoReiniciarJuego;
    QAction *mnuJuegoRed;
    QAction *mnuJuegoGrupo;
    QAction *mnuJuegoTerminar;
    QAction *mnuJuegoPuntajes;
    QAction *mnuJuegoPreguntas;
    QAction *mnuJuegoPantallaCompleta;
    QAction *mnuJuegoOpciones;
    QAction *mnuJuegoSalir;
    QAction *mnuAyudaAyuda;
    QAction *mnuAyudaAcercade;

    void mnuJuegoIniciar_Click();
    void mnuJuegoRed_Click();
    void mnuJuegoGrupo_Click();
    // Asks, and ends the group game.
    void mnuJuegoTerminar_Click();
    void mnuJuegoReiniciarJuego_Click();
    void mnuJuegoPuntajes_Click();
    // "Preguntas…": the questions window (the sets in play, the player's packs).
    void mnuJuegoPreguntas_Click();
    // F11: full screen on and off (Esc leaves it too).
    void mnuJuegoPantallaCompleta_Click();
    // "Opciones…": the time to answer.
    void mnuJuegoOpciones_Click();
    void mnuJuegoSalir_Click();
    void mnuAyudaAyuda_Click();
    void mnuAyudaAcercade_Click();
    // Ends the title screen; it does not come back for the rest of the run.
    void CerrarPresentacion();

    // Status bar: panels "Estado", "Jugador" and "Otros".
    QStatusBar *staJuego;
    QString panel(const QString &key) const { return m_panels->panelText(key); }

    TitleScreen &title() const { return *m_title; }
    SoundPlayer &MMInicio() const { return *m_music; }
    QMdiArea *workArea() const { return m_area; }
    // The play area: its scale, and where it is on the main window.
    double escala() const;
    QRect playRect() const;
    // A fixed scale instead of the largest that fits the window (0: the largest).
    void fijarEscala(double s);
    // Shows the main window as the player left it: full screen, maximised, or at its size
    // and place when that still fits a screen (maximised otherwise).
    void mostrarComoSeDejo();
    // The time to answer a single-player question, in seconds (5 unless chosen otherwise).
    int segundosParaContestar() const { return m_segundos; }
    void setSegundosParaContestar(int segundos);
    GameContext &context() { return *m_ctx; }
    const GameDatabase &baseDeDatos() const { return *m_db; }
    TablasDelJuego &tablas() { return *m_tablas; }
    Paquetes &paquetes() { return *m_paquetes; }

    // The window registry.
    template <class W> W *find() const { return m_ctx->find<W>(); }
    template <class W> void unload() { m_ctx->unload<W>(); }
    using QMainWindow::show;

    // The mode of the game being set up: true after "Iniciar juego en red".
    bool bolRed() const { return m_bolRed; }
    // The game being played of each mode; null when there is none.
    ControladorSencillo *juegoSencillo() const;
    ControladorRed *juegoEnRed() const;
    ControladorGrupo *juegoEnGrupo() const;

    // The player has a character and a name: a new game of the chosen mode begins.
    void personajeElegido(const Perfil &perfil);

protected:
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void Form_Load();
    void seguirEscala(double s);
    void escalarLaAplicacion();
    void guardarVentana();
    // Every way out of the program (the menu, the close box, a final window's "Salir", a
    // failing database) keeps the window as it stands and ends the program.
    void salir(int status);
    void databaseError(const QString &message);
    void mostrarPersonajes();
    void personajeAceptado(const std::optional<FichaPersonaje> &personaje);
    void mostrarCuadroDeHonor();
    // Each game goes with its windows.
    void cerrarJuegoSencillo();
    void cerrarJuegoEnRed();
    void cerrarJuegoEnGrupo();
    // What a game's controller works with.
    Mesa mesa();
    Dialogs &dialogs() { return m_cajas; }
    // A box is up (true) or has gone: the group game stands still meanwhile.
    void cajaArriba(bool arriba);

    Platform &m_platform;
    SystemClock m_systemClock;
    Clock &m_clock;
    // Every box and file dialog of the game goes through these.
    WatchedDialogs m_cajas;
    std::unique_ptr<GameDatabase> m_db;
    std::unique_ptr<TablasDelJuego> m_tablas;
    std::unique_ptr<Paquetes> m_paquetes;
    QtFileChooser m_archivos;
    std::unique_ptr<WatchedFileChooser> m_archivosVigilados;
    WorkArea *m_stage;
    QMdiArea *m_area;
    WindowHost *m_host;
    QFont m_fuenteBase;
    double m_escalaDeLaAplicacion = 1.0;
    int m_segundos = 5;
    std::unique_ptr<GameContext> m_ctx;
    std::unique_ptr<StatusPanels> m_panels;
    TitleScreen *m_title;
    std::unique_ptr<SoundPlayer> m_music;
    bool m_failed = false;
    // What leaving full screen returns to: this size and place, or maximised when none.
    std::optional<QRect> m_antesDeLaPantallaCompleta;
    bool m_bolRed = false;
    bool m_aceptando = false;
    QPointer<ControladorSencillo> m_sencillo;
    QPointer<ControladorRed> m_red;
    QPointer<ControladorGrupo> m_grupo;
};
