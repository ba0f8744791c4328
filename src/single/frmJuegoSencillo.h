#pragma once
// The single-player board: six categories drawn from the database with five questions
// each, worth $100 to $500 by row, revealed button by button; the player picks questions
// one at a time. The board owns the running score and the question being played.
#include "platform/Controls.h"
#include "platform/Form.h"

#include <QLineEdit>
#include <QTimer>
#include <array>
#include <memory>

class MDITribulon;
class SoundPlayer;

class frmJuegoSencillo : public Form {
    Q_OBJECT
public:
    static const QColor kColorBoton;   // (255, 224, 192)
    static const QColor kColorFoco;    // (125, 255, 125)

    explicit frmJuegoSencillo(MDITribulon &mdi);
    ~frmJuegoSencillo() override;
    void Form_Load() override;
    void Form_QueryUnload() override;
    void Form_Unload() override;

    float sngPuntaje1 = 0;
    qint16 intPuntRes = 0;
    qint16 intPregSelec = 0;

    void tmrmuestra_Timer();
    void cmdpregunta_MouseMove(int k);
    void cmdpregunta_GotFocus(int k);
    void cmdpregunta_LostFocus(int k);
    void cmdpregunta_Click(int k);

    // Questions played so far: the buttons whose caption is empty.
    int preguntasJugadas() const;
    // After a question: when all thirty are played, disables the board and opens the
    // final window. Returns true then.
    bool FinDelJuego();

    qint16 preguntaEn(int k) const { return intPregTablero[size_t(k)]; }
    qint16 categoriaEn(int c) const { return m_categorias[size_t(c)]; }
    int intMuestra = 0;

    std::array<GraphicButton *, 6> cmdCategoria{};
    std::array<GraphicButton *, 30> cmdpregunta{};
    ImageBox *imgPreguntas;
    QWidget *Line1;
    ImageBox *imgParticipante;
    ImageBox *imgPanel;
    QLabel *lblPunt;
    QLineEdit *txtNombre;
    ImageBox *imgMini;
    QTimer tmrmuestra{this};  // a child, so that unloading stops it at once
    std::unique_ptr<SoundPlayer> MMpregunta;

private:
    void CargarTablero();
    MDITribulon &m_mdi;
    std::array<qint16, 30> intPregTablero{};
    std::array<qint16, 6> m_categorias{};
};
