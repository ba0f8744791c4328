#pragma once
// The main window: the frame that hosts every other window, the game menu, the status
// bar and the title screen. It owns the shared game state: the open database with its
// four table cursors, the player's character and name, and the two mode flags.
#include "data/GameDatabase.h"
#include "platform/Form.h"
#include "platform/PictureList.h"
#include "platform/Platform.h"

#include <QMainWindow>
#include <QPointer>
#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QStatusBar;
class SoundPlayer;
class TitleScreen;

class MDITribulon : public QMainWindow {
    Q_OBJECT
public:
    // Takes over an open, checked game database.
    MDITribulon(Platform &platform, std::unique_ptr<GameDatabase> db);
    ~MDITribulon() override;

    // Shared game state, read and written by the windows.
    qint16 intPersonaje1 = 0;
    QString strPersonaje1;
    std::unique_ptr<GameDatabase> dbJuego;
    std::unique_ptr<TableCursor> rstPersonajes;
    std::unique_ptr<TableCursor> rstPreguntas;
    std::unique_ptr<TableCursor> rstRecord;
    std::unique_ptr<TableCursor> rstCategorias;
    bool bolRed = false;
    bool bolMaster = false;

    // Menu.
    QAction *mnuJuegoIniciar;
    QAction *mnuJuegoReiniciarJuego;
    QAction *mnuJuegoRed;
    QAction *mnuJuegoPuntajes;
    QAction *mnuJuegoSalir;
    QAction *mnuAyudaAyuda;
    QAction *mnuAyudaAcercade;

    void mnuJuegoIniciar_Click();
    void mnuJuegoRed_Click();
    void mnuJuegoReiniciarJuego_Click();
    void mnuJuegoPuntajes_Click();
    void mnuJuegoSalir_Click();
    void mnuAyudaAyuda_Click();
    void mnuAyudaAcercade_Click();
    // Ends the title screen; it does not come back for the rest of the run.
    void CerrarPresentacion();

    // Status bar: panels "Estado", "Jugador" and "Otros".
    QStatusBar *staJuego;
    void setPanel(const QString &key, const QString &text);
    QString panel(const QString &key) const;

    // The character pictures (and their background "fondo"), shared by every window that
    // shows a player; made once, on first use.
    const PictureList &imlPersonajes();

    TitleScreen &title() const { return *m_title; }
    SoundPlayer &MMInicio() const { return *m_music; }
    QMdiArea *workArea() const { return m_area; }

    // The window registry: every child window is reached through these.
    template <class W> W *show() { return m_host->show<W>([this] { return new W(*this); }); }
    template <class W> W *load() { return m_host->load<W>([this] { return new W(*this); }); }
    template <class W> W *find() const { return m_host->find<W>(); }
    template <class W> void unload() { m_host->unload<W>(); }
    WindowHost &host() const { return *m_host; }

    // Services.
    Platform &platform() const { return m_platform; }
    Dialogs &dialogs() const;
    Random &random() const { return m_platform.random; }
    std::unique_ptr<SoundPlayer> newSoundPlayer() const;
    // The program folder followed by a path written as the windows write it.
    QString programFile(const QString &relative) const;
    // Ends the program at once.
    void quit(int status = 0);

    // The longest name the name prompt takes: it fits the name boxes and the honour roll.
    static constexpr int kMaxNombre = 15;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void Form_Load();
    void databaseError(const QString &message);

    Platform &m_platform;
    QMdiArea *m_area;
    WindowHost *m_host;
    TitleScreen *m_title;
    std::unique_ptr<SoundPlayer> m_music;
    std::unique_ptr<PictureList> m_imlPersonajes;
    std::map<QString, QLabel *> m_panels;
    bool m_failed = false;
};
