#pragma once
// What the single-player and the two-player boards share: the grid of six category
// headings over thirty question buttons worth $100 to $500 by row, its background, the
// reveal button by button with its sound, and the green highlight that follows the mouse
// and the keyboard focus. A played question shows as a button with an empty caption; which
// questions were played is the match's to know, not the buttons'. The board forwards its
// player's clicks (elegida) and says when it has appeared (revelado).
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
    void Form_Unload() override;

    // One reveal step: the next heading or question button appears with its sound.
    void tmrmuestra_Timer();
    void cmdpregunta_MouseMove(int k);
    void cmdpregunta_GotFocus(int k);
    void cmdpregunta_LostFocus(int k);
    void cmdpregunta_Click(int k) { emit elegida(k); }

    bool revelado() const { return intMuestra >= kPasosDelReparto; }
    // The headings of the board's six categories.
    void ponerCategorias(const Tablero &tablero);
    // Empties and disables a played question's button.
    void vaciarPregunta(int k);
    // The keyboard's focus on the first question still to play (for the arrows and Enter),
    // unless a question already has it.
    void enfocarPrimera();

    int intMuestra = 0;
    std::array<GraphicButton *, 6> cmdCategoria{};
    std::array<GraphicButton *, 30> cmdpregunta{};
    ImageBox *imgPreguntas;
    QWidget *Line1;
    ImageBox *imgMini;
    QTimer tmrmuestra{this};  // a child, so that unloading stops it at once
    std::unique_ptr<SoundPlayer> MMpregunta;
    PictureList imlJuego;

signals:
    void elegida(int k);
    // The last button has appeared; the question buttons can be chosen.
    void revelada();
    // The board has been closed (its own close box, or the game ended).
    void cerrado();

protected:
    // The arrows move along the grid of questions still to play; Enter chooses.
    bool eventFilter(QObject *watched, QEvent *event) override;

    BoardWindow(GameContext &ctx, media::List pictures, int lineX, QRect mini, ImageBox::Mode miniMode);

    // The load steps both boards share: the board's pictures, the reveal sound, the counter
    // at 0 and every question button disabled.
    void prepararTablero();
    // A score label of the side panel, centred on x = 700 at height y, showing "$ 0000.00".
    QLabel *makeScoreLabel(int y);
    // A read-only name box in the side panel.
    QLineEdit *makeNameBox(QRect r, const QString &accessibleName);

    GameContext &m_ctx;
};
