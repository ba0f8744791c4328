#pragma once
// What the single-player and the two-player boards share: the grid of six category
// headings over thirty question buttons worth $100 to $500 by row, its background, the
// reveal button by button with its sound, the green highlight that follows the mouse and
// the keyboard focus, and the keys drawn for the board. A played question is a button with
// an empty caption; the empty captions are the board's only record of it.
#include "data/PictureList.h"
#include "platform/Controls.h"
#include "platform/Form.h"

#include <QLineEdit>
#include <QTimer>
#include <array>
#include <memory>

class GameContext;
class SoundPlayer;
struct Tablero;

class BoardWindow : public Form {
    Q_OBJECT
public:
    static const QColor kColorBoton;   // (255, 224, 192)
    static const QColor kColorFoco;    // (125, 255, 125)
    static constexpr int kPasosDelReparto = 36;

    ~BoardWindow() override;

    // One reveal step: the next heading or question button appears with its sound.
    void tmrmuestra_Timer();
    void cmdpregunta_MouseMove(int k);
    void cmdpregunta_GotFocus(int k);
    void cmdpregunta_LostFocus(int k);
    virtual void cmdpregunta_Click(int k) = 0;

    // Questions played so far: the buttons whose caption is empty.
    int preguntasJugadas() const;
    qint16 preguntaEn(int k) const { return intPregTablero[size_t(k)]; }
    qint16 categoriaEn(int c) const { return intCatTablero[size_t(c)]; }
    bool revelado() const { return intMuestra >= kPasosDelReparto; }

    int intMuestra = 0;
    std::array<GraphicButton *, 6> cmdCategoria{};
    std::array<GraphicButton *, 30> cmdpregunta{};
    ImageBox *imgPreguntas;
    QWidget *Line1;
    ImageBox *imgMini;
    QTimer tmrmuestra{this};  // a child, so that unloading stops it at once
    std::unique_ptr<SoundPlayer> MMpregunta;
    PictureList imlJuego;

protected:
    BoardWindow(GameContext &ctx, media::List pictures, int lineX, QRect mini, ImageBox::Mode miniMode);

    // The load steps both boards share: the board's pictures, the reveal sound, the counter
    // at 0 and every question button disabled.
    void prepararTablero();
    // Puts a drawn or received board behind the buttons and on the headings.
    void ponerTablero(const Tablero &t);
    void ponerCategoria(int c, qint16 key, const QString &name);
    void ponerPregunta(int k, qint16 key) { intPregTablero[size_t(k)] = key; }
    // Empties and disables a played question's button.
    void vaciarPregunta(int k);
    // Runs after the last reveal step, once the timer has stopped.
    virtual void FinDelReparto();
    // A score label of the side panel, centred on x = 700 at height y, showing "$ 0000.00".
    QLabel *makeScoreLabel(int y);
    // A read-only name box in the side panel.
    QLineEdit *makeNameBox(QRect r, const QString &accessibleName);

    GameContext &m_ctx;
    std::array<qint16, 30> intPregTablero{};
    std::array<qint16, 6> intCatTablero{};
};
