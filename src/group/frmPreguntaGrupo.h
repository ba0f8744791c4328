#pragma once
// The group game's question window: the question at once and its four answers a moment
// later (the buzzers go live then: a press before locks that player out); who won the
// buzzer ("¡Contesta Ana!" with the character); the bar of the time to press or to answer;
// and, when nobody answered right, the right answer lit.
#include "game/QuestionWindow.h"

#include <QProgressBar>

class frmPreguntaGrupo : public QuestionWindow {
    Q_OBJECT
public:
    explicit frmPreguntaGrupo(GameContext &ctx);
    void Form_Load() override;
    Frame frame() const override { return Frame::FixedNoClose; }

    // The question now, its answers when tmrRespuestas times out, `msAntes` later.
    void mostrarEnGrupo(const QString &pregunta, const std::array<QString, 4> &respuestas, int msAntes);
    void tmrRespuestas_Timer();
    bool respuestasALaVista() const { return m_aLaVista; }
    void avance(int ticks, int de);
    // "¡Contesta <nombre>!" with the character; an empty name clears it.
    void mostrarContesta(const QPixmap &personaje, const QString &nombre);
    // "Se acabó el tiempo de <nombre>." with the character, in its own colour: it stays
    // while the others may press again.
    void mostrarSinTiempo(const QPixmap &personaje, const QString &nombre);
    // The window stands still (a box is up): its answers wait, and come as late as they
    // had left to come.
    void pausar();
    void reanudar();
    // The line under the answers ("¡Pulse su botón!").
    void aviso(const QString &texto);
    // Nobody answered right: the right answer lit.
    void marcarCorrecta(int ranura);

    QProgressBar *pbrAvance;
    ImageBox *imgContesta;
    QLabel *lblContesta;
    QLabel *lblAviso;
    QTimer tmrRespuestas{this};

signals:
    // The question and its answers are on the screen.
    void respuestasMostradas();

private:
    std::array<QString, 4> m_respuestas;
    bool m_aLaVista = false;
    int m_faltabaMs = -1;  // what the answers had left to wait when it stood still
};
