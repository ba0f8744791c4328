#pragma once
// The joining screen of a group game: "Pulse su botón para unirse". Each player presses the
// key or controller button that becomes their buzzer; the screen then asks that player for
// a character (the arrows and Enter, or the mouse; the characters already taken are not
// offered) and a name (15 characters; the character's name is proposed). The players who
// have joined are listed with their buzzers; what cannot be (a ninth player, a buzzer
// already taken) is said on the screen. "Empezar" starts the game once two have joined.
// Beside the list, a QR code and the address of the page that lets a phone join (hidden
// while a player chooses a character at the keyboard).
// The window only shows and forwards; the group's controller decides.
#include "data/TablasDelJuego.h"
#include "platform/Controls.h"
#include "platform/Form.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <memory>

class GameContext;
class SoundPlayer;

class frmUnirse : public Form {
    Q_OBJECT
public:
    explicit frmUnirse(GameContext &ctx);
    ~frmUnirse() override;
    void Form_Load() override;
    Frame frame() const override { return Frame::FixedNoClose; }

    // Player `numero` (from 1) joined with `timbre` ("la tecla Q"): asks for a character
    // among `libres`, then a name.
    void pedirPersonaje(int numero, const QString &timbre, std::vector<FichaPersonaje> libres);
    // Nobody is choosing: the screen waits for the next buzzer.
    void esperar();
    bool eligiendo() const { return !fraAlta->isHidden(); }
    // Row `i` of the players who have joined (an empty text clears it).
    void ponerJugador(int i, const QPixmap &personaje, const QString &texto);
    // Something the players should know ("Ya hay ocho jugadores").
    void avisar(const QString &texto);
    void permitirEmpezar(bool si) { cmdEmpezar->setEnabled(si); }
    // The phones' page: its QR code and address, and a line about it (another port, or why
    // phones cannot join; with no code, only the line).
    void mostrarTelefonos(std::vector<std::vector<bool>> qr, const QString &direccion, const QString &nota);

    void cboPersonajes_Click();
    // Enter on the character list: on to the name.
    void cboPersonajes_Enter();
    void cmdAceptar_Click();
    void cmdEmpezar_Click() { emit empezar(); }

    QLabel *lblTitulo;
    QLabel *lblAyuda;
    std::array<ImageBox *, 8> imgJugador{};
    std::array<QLabel *, 8> lblJugador{};
    QLabel *lblAviso;
    QWidget *fraAlta;
    QLabel *lblAlta;
    QComboBox *cboPersonajes;
    ImageBox *imgPersonaje;
    QLabel *lblNombre;
    QLineEdit *txtNombre;
    QPushButton *cmdAceptar;
    QPushButton *cmdEmpezar;
    QWidget *fraTelefonos;
    QLabel *lblTelefonos;
    QrBox *imgQr;
    QLabel *lblDireccion;
    QLabel *lblNotaTelefonos;
    std::unique_ptr<SoundPlayer> MMAplauso;

signals:
    // The joining player chose this character and name.
    void alta(int personaje, const QString &nombre);
    // The joining player gave up (Esc).
    void cancelada();
    void empezar();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    GameContext &m_ctx;
    std::vector<FichaPersonaje> m_libres;
};
