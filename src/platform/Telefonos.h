#pragma once
// Phones as buzzers in the group game. While a group game is open, the game serves a page
// on the local network (the address and a QR code on the joining screen, with a join code
// drawn for this game); a phone that opens it asks for a seat with a name and a character,
// and from then on presses and answers through the page. The server lives in a module of
// its own, Modulos/tribulon-telefonos.so (Qt Network, WebSockets, the HTTP server and
// libqrencode), loaded when a group game starts, so that the program starts without them.
//
// Each page keeps its seat's token and comes back to it after a sleep, a reload or a lost
// network. A press is stamped on the phone when the finger touches; the server keeps each
// phone's clock offset from regular round trips (the offset of the quickest of the recent
// ones) and hands the press on with its time on the game's clock. What the pages and the
// game say to each other is documented in the README ("Teléfonos como botones").
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

class Clock;
class QSettings;

struct ConfigTelefonos {
    static constexpr quint16 kPuerto = 47811;
    // The port asked for first; another free one when it is taken.
    quint16 puerto = kPuerto;
    // Listen on and show 127.0.0.1 only (tests).
    bool soloEsteEquipo = false;

    // The settings' port ("telefonos/puerto"), then the environment: TRIBULON_TELEFONOS_PUERTO
    // and TRIBULON_TELEFONOS_LOCAL (any value: this computer only).
    static ConfigTelefonos leer(const QSettings *settings);
};

class Telefonos {
public:
    // A press stamped this long before it reached the game still counts at its stamp
    // (a press that reached the game later takes the buzzer from one stamped after it);
    // a stamp older than this, or from the future, counts as the moment it arrived.
    static constexpr int kEsperaMs = 120;
    // A seat's name, as many letters as a player's name.
    static constexpr int kMaxNombre = 15;

    struct Libre {
        int id = 0;
        QString nombre;
    };
    // What a seat's page shows: the state's key (see the README), its words, the player's
    // total and, to answer, the four answers.
    struct Estado {
        QString clave;
        QString texto;
        int total = 0;
        std::vector<QString> respuestas;
        bool operator==(const Estado &) const = default;
    };

    virtual ~Telefonos() = default;

    // What the pages ask of the game (set by the game before abrir()).
    // A page asks for seat `asiento` with a character and a name: an empty text takes it,
    // anything else is the reason why not, shown on the page.
    std::function<QString(int asiento, int personaje, const QString &nombre)> alta;
    // The seat's button was touched at `sello` (on the game's clock).
    std::function<void(int asiento, qint64 sello)> pulsado;
    // The seat answered with slot 0 to 3.
    std::function<void(int asiento, int ranura)> contestado;
    // The seat's page came back, or went away.
    std::function<void(int asiento, bool presente)> presencia;

    // Starts listening; false when it cannot (problema() says why).
    virtual bool abrir() = 0;
    virtual QString problema() const = 0;
    // The page's address with the join code, for the screen and the QR code.
    virtual QString direccion() const = 0;
    virtual QString codigo() const = 0;
    virtual quint16 puerto() const = 0;
    // The port asked for (puerto() differs when it was taken).
    virtual quint16 puertoPedido() const = 0;
    // The QR code of direccion(): rows of modules, true for dark.
    virtual std::vector<std::vector<bool>> qr() const = 0;
    // The characters still free and the pictures of all of them (a JPEG, 64 × 64 cells, six
    // to a row, in the order of their numbers); `cerradas`, when not empty, says why no
    // page may join now ("Ya hay ocho jugadores: no caben más.").
    virtual void altas(const std::vector<Libre> &libres, const QString &cerradas) = 0;
    virtual void retratos(const QByteArray &jpeg) = 0;
    // What the seat's page shows from now on (kept for when it comes back).
    virtual void estado(int asiento, const Estado &e) = 0;
    // Every page is told that the game ended, and the server stops listening.
    virtual void cerrar() = 0;
};

// The module's function: a new server, which the caller owns.
using CrearTelefonos = Telefonos *(*)(const ConfigTelefonos &config, Clock &clock);
inline constexpr const char *kFuncionDeTelefonos = "tribulon_crear_telefonos";

// The server from the module beside the running program (Modulos/tribulon-telefonos.so);
// null, with the reason in `problema`, when the module cannot be loaded.
std::unique_ptr<Telefonos> cargarTelefonos(const ConfigTelefonos &config, Clock &clock, QString &problema);
