#pragma once
// The two-player board. The grid is the single-player one; the board also carries the
// serial port with the link: the master draws the board and sends its keys, both sides
// send their character and name, and in the game selections, buzzer presses, scores and
// turns travel between the two machines. Two turn variables decide whether this player
// may choose (intTurno) and whether the choice goes to the peer (intTurno2).
#include "game/BoardWindow.h"
#include "link/Enlace.h"

#include <deque>
#include <memory>
#include <optional>

class SerialPort;
class TableCursor;

class frmJuegoRed : public BoardWindow {
    Q_OBJECT
public:
    // How long the line must be quiet before the peer's name is taken as complete.
    static constexpr int kSilencioMs = 60;

    explicit frmJuegoRed(GameContext &ctx);
    ~frmJuegoRed() override;
    void Form_Load() override;
    void Form_Unload() override;

    // Public state read and written by the other two-player windows.
    qint16 intTurno = 0;
    qint16 intTurno2 = 0;
    float sngPuntaje1 = 0;
    float sngPuntaje2 = 0;
    qint16 intPuntRes = 0;
    qint16 intPregSelecRed = 0;
    qint16 intMono2 = 0;

    // The master's draw of the board; starts sending the set-up.
    void Preguntas();
    // End-of-game check: when all thirty questions are played, disables the board and
    // opens the final window. Returns true then.
    bool Salida();

    // Receive event of the serial port: cuts what has arrived into units and handles them.
    void Comm1_OnComm();
    // The line has been quiet: what has arrived of the peer's name is all of it.
    void tmrSilencio_Timer();
    void tmrEnvio_Timer();
    void cmdpregunta_Click(int k) override;

    // Sends a text through the port; false (and said once) when it could not be sent.
    bool enviar(const QString &text);
    // Throws away what has arrived and not been handled yet.
    void descartarEntrada();
    // Own total after an answer: label and score message to the peer.
    void sumarPuntos(int delta);
    // The turn after an answer window closes.
    void cambiarTurno(qint16 turno);

    int intRecibidos() const { return m_preparacion.intRecibidos; }
    bool enJuego() const { return m_preparacion.strFase == enlace::Preparacion::Fase::Juego; }
    int intEnvio = 0;

    std::unique_ptr<SerialPort> Comm1;
    std::array<ImageBox *, 2> imgParticipante{};
    std::array<ImageBox *, 2> imgPanel{};
    QLabel *lblPunt;
    QLabel *lblPunt2;
    std::array<QLineEdit *, 2> txtNombre{};
    QTimer tmrEnvio{this};    // children, so that unloading stops them at once
    QTimer tmrSilencio{this};

protected:
    void FinDelReparto() override;

private:
    void procesar();
    void unidadDePreparacion(const QString &r);
    void mensajeDeJuego(const QString &r);
    void seleccionRecibida(int k);
    void contesRecibido();
    // Seeks a received key on this machine's table; when it is missing, cancels the game.
    bool buscarClave(TableCursor &rst, const QString &index, int key, const QString &what);
    // Ends the two-player game on this machine after telling the player why.
    void cancelar(const QString &why);
    void puertoPerdido(const QString &why);

    enlace::Framer m_framer;
    enlace::Preparacion m_preparacion;
    // Game messages that arrive before this board's reveal is over wait here, in order.
    std::deque<QString> m_enEspera;
    bool m_procesando = false;
    bool m_falloDicho = false;
};
