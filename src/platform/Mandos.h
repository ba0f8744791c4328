#pragma once
// The game controllers (gamepads, joysticks, USB quiz buzzers), read through SDL2's
// joystick API: every button of every controller, those plugged in before the game and
// those plugged in or pulled out while it runs. SDL is loaded when the controllers are
// first opened (the group game), not at start. While they are open, a thread of their own
// reads them every half millisecond, so that each press is stamped within a millisecond of
// the moment it was made (two presses 2 ms apart keep their order); a timer hands what it
// read to the game every 8 ms, each press with its time on the game's clock.
#include "platform/Clock.h"
#include "platform/Sellos.h"

#include <QObject>
#include <QString>
#include <map>
#include <memory>
#include <vector>

struct EventoDeMando {
    enum class Tipo { Conectado, Desconectado, Boton };
    Tipo tipo = Tipo::Boton;
    int mando = -1;   // the controller's instance number: never reused while the program runs
    int boton = -1;   // Boton: 0, 1, ...
    int botones = 0;  // Conectado: how many buttons it has
    QString nombre;   // Conectado: the name the controller gives
    qint64 sello = 0; // Boton: when it was pressed, on the source's own count of milliseconds
};

// Where the controllers' events come from: SDL in the program; the tests of the group
// game put their own.
class FuenteDeMandos {
public:
    virtual ~FuenteDeMandos() = default;
    // Opens every controller (each one plugged in is said as Conectado at the next
    // reading); false, with the reason, when controllers cannot be read at all.
    virtual bool abrir(QString *porque) = 0;
    virtual void cerrar() = 0;
    // What happened since the last reading, in order.
    virtual std::vector<EventoDeMando> leer() = 0;
};

// SDL2's joysticks (libSDL2-2.0.so.0, loaded on first use).
std::unique_ptr<FuenteDeMandos> fuenteSdl();

class Mandos : public QObject {
    Q_OBJECT
public:
    static constexpr int kLecturaMs = 8;
    // How often SDL's source reads the controllers themselves, in microseconds.
    static constexpr int kMuestreoUs = 500;

    Mandos(std::unique_ptr<FuenteDeMandos> fuente, Clock &clock, QObject *parent = nullptr);
    ~Mandos() override;
    // Starts reading; false (with problema()) when there are no controllers to read: the
    // keys still work.
    bool abrir();
    void cerrar();
    bool abierto() const { return m_abierto; }
    const QString &problema() const { return m_problema; }
    // The controllers plugged in now, with their buttons.
    const std::map<int, int> &conectados() const { return m_conectados; }
    QString nombre(int mando) const;

    // One reading (the timer's handler; tests call it directly).
    void tmrMandos_Timer();

signals:
    void conectado(int mando, const QString &nombre, int botones);
    void desconectado(int mando);
    // `sello`: the press's time on the game's clock.
    void pulsado(int mando, int boton, qint64 sello);

private:
    std::unique_ptr<FuenteDeMandos> m_fuente;
    std::unique_ptr<Timer> m_timer;
    Sellos m_sellos;
    bool m_abierto = false;
    QString m_problema;
    std::map<int, int> m_conectados;
    std::map<int, QString> m_nombres;
};
