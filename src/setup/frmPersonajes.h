#pragma once
// Character and name selection: the start of every game. The player picks one of the 24
// characters and sees its picture, origin and description; accepting plays the applause
// (when a character was picked) and says which one was picked. The name is asked by
// whoever opened the window.
#include "data/TablasDelJuego.h"
#include "platform/Controls.h"
#include "platform/Form.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

class GameContext;
class SoundPlayer;

class frmPersonajes : public Form {
    Q_OBJECT
public:
    frmPersonajes(GameContext &ctx, std::vector<FichaPersonaje> personajes);
    ~frmPersonajes() override;
    void Form_Load() override;
    Frame frame() const override { return Frame::FixedNoClose; }

    void cboPersonajes_Click();
    void cmdAceptar_Click();

    qint16 intIdPersonaje = 0;

    ImageBox *imgFondo;
    QLabel *lblpersonajes;
    QLabel *lblParticipante;
    QComboBox *cboPersonajes;
    ImageBox *imgPersonaje;
    QLabel *lblNombre;
    QLineEdit *txtNombre;
    QLabel *lblOrigen;
    QLineEdit *txtOrigen;
    QLabel *lblDescripcion;
    QPlainTextEdit *txtDescripcion;
    QPushButton *cmdAceptar;
    std::unique_ptr<SoundPlayer> MMAplauso;

signals:
    // The player accepted: the character picked, or none.
    void aceptado(std::optional<FichaPersonaje> personaje);

protected:
    // Enter accepts, as "Aceptar" does: the arrows choose, Enter goes on.
    void keyPressEvent(QKeyEvent *e) override;

private:
    GameContext &m_ctx;
    std::vector<FichaPersonaje> m_personajes;
    std::optional<FichaPersonaje> m_elegido;
};
