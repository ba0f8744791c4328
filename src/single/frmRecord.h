#pragma once
// The honour roll: the ten best single-player results, best first, inside a ring of 64
// lamps with one running light. It shows the rows it was made with: opened again while it
// is open, it keeps them.
#include "data/TablasDelJuego.h"
#include "platform/Controls.h"
#include "platform/Form.h"

#include <QPushButton>
#include <array>

class GameContext;

class frmRecord : public Form {
    Q_OBJECT
public:
    static constexpr int kLamps = 64;

    frmRecord(GameContext &ctx, std::vector<Puesto> roll);
    void Form_Load() override;
    Frame frame() const override { return Frame::ToolNoClose; }

    static QPoint lampPosition(int i);
    void tmrLuz_Timer();
    void cmdAceptar_Click();
    int litLamp() const;

    ImageBox *imgFondo;
    QLabel *lblEncabezado;
    QWidget *lin1;
    QLabel *lblNombre;
    QLabel *lblPunta0;
    std::array<QLabel *, 10> lblJugador{};
    std::array<QLabel *, 10> lblPuntaje{};
    QPushButton *cmdAceptar;
    std::array<Lamp *, kLamps> shpCirculo{};
    AnimationTimer tmrLuz{this};  // a child, so that unloading stops it at once

private:
    GameContext &m_ctx;
    std::vector<Puesto> m_roll;
};
