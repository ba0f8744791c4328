#pragma once
// What the two question windows share: the caption "Pregunta", the dancing figure, the
// question text and four answer slots, each a round button beside its text. The window
// shows the question as the match has shuffled it, once, and forwards the slot its player
// picks.
#include "data/PictureList.h"
#include "platform/Controls.h"
#include "platform/Form.h"

#include <QStatusBar>
#include <QTimer>
#include <array>

class GameContext;

class QuestionWindow : public Form {
    Q_OBJECT
public:
    // The figure runs through frames 2 to 23 of its picture list and starts over.
    void tmrCalaca_Timer();
    // The number of the figure's frame on show.
    int figura() const { return m_figura; }
    void cmdRes_Click(int i) { emit respuestaElegida(i); }

    // The question and its four answers, in the slots they take.
    void mostrarPregunta(const QString &pregunta, const std::array<QString, 4> &respuestas);
    // Stops the figure and disables the window: the question has been answered, or its
    // time is up.
    void detener();

    QLabel *lblPregunta1;
    ImageBox *imgCalaca;
    QLabel *lblPregunta;
    std::array<GraphicButton *, 4> cmdRes{};
    std::array<QLabel *, 4> lblRes{};
    QStatusBar *staPregunta;
    QTimer tmrCalaca{this};  // a child, so that unloading stops it at once
    PictureList imlcalaca{media::List::Calaca};

signals:
    void respuestaElegida(int i);

protected:
    QuestionWindow(GameContext &ctx, int calacaX);
    // The window's place, the first frame of the figure, the round pictures on the answer
    // buttons, and the figure running. Once, when the window loads: coming back to the
    // window later changes nothing.
    void prepararPregunta();

    GameContext &m_ctx;

private:
    int m_figura = 2;
};
