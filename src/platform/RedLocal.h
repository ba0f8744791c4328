#pragma once
// "Red local": the two-player game's bytes over TCP between two computers of one local
// network, as over a null-modem cable: bytes sent while no other game is connected are
// lost; once connected, bytes go both ways, in order, at once.
//
// Finding the other game (UDP, port 47810 unless TRIBULON_RED_PUERTO says another):
// - Asking: the game sends the datagrams "TRIBULON 1 BUSCA <content version>" and then
//   "TRIBULON 1 BUSCA" (for games that do not tell their version) to the broadcast address
//   of each network interface that has one (TRIBULON_RED_DIFUSION: to that one address
//   instead) and waits up to 500 ms for "TRIBULON 1 ESPERA <tcp port> <content version>"
//   or "TRIBULON 1 ESPERA <tcp port>"; it then connects to the answering address on that
//   port.
// - Waiting: with no answer, or when that connection is refused, it listens on a TCP port
//   (the same number if free, any free port otherwise) and answers every BUSCA with
//   "TRIBULON 1 ESPERA <that port>", with its content version when the question carried
//   one, sent back to where the BUSCA came from. A connection is on trial until its first
//   three bytes have arrived and are "Con"; anything else, or a close, and it is dropped.
//   The first to pass is the one: listening and answering stop, and any further
//   connection is closed at once.
// - Two games whose content versions differ would ask each other different questions
//   under the same keys: each one that learns of the other's version tells its player,
//   naming both, and closes (failed()) before any game begins. An answer of the same
//   version (or of none) is taken before one of another version.
// - TRIBULON_RED_OTRO=host[:port] asks that host alone, by UDP, and then connects to it on
//   the TCP port given (or waits when nothing answers there); a host that does not answer
//   the question within 500 ms is connected to all the same, its version unknown.
// Opening is told after open() has returned: open() answers Opening and the end says
// opened() or failed() from the event loop.
#include "platform/Transport.h"

#include <QHostAddress>
#include <optional>

struct RedLocalConfig {
    static constexpr quint16 kPuerto = 47810;
    quint16 puerto = kPuerto;                // UDP, and the TCP port tried first
    std::optional<QHostAddress> difusion;    // the one address to ask, instead of the broadcasts
    std::optional<QString> otro;             // host to connect to without asking
    quint16 puertoOtro = kPuerto;            // its TCP port
    int preguntaMs = 500;                    // how long an answer to BUSCA is awaited
    int conexionMs = 2000;                   // how long a connection may take to be made
    // This game's content version (the game database's user_version), told in the finding;
    // none: this end tells no version and compares none.
    std::optional<int> contenido;

    // From TRIBULON_RED_PUERTO, TRIBULON_RED_DIFUSION and TRIBULON_RED_OTRO.
    static RedLocalConfig fromEnvironment();
};

class RedLocal : public Transports {
public:
    explicit RedLocal(RedLocalConfig config) : m_config(std::move(config)) {}
    static QString nombre() { return QStringLiteral("Red local"); }
    QStringList names() const override { return {nombre()}; }
    std::unique_ptr<Transport> create(const QString &name) override;
    const RedLocalConfig &config() const { return m_config; }

    // The datagrams of the finding, exactly as they travel; with a content version, or in
    // the form of the games that tell none.
    static QByteArray busca(std::optional<int> contenido = std::nullopt);
    static QByteArray espera(quint16 tcpPort, std::optional<int> contenido = std::nullopt);
    // What a datagram says: a BUSCA (with the asker's version or none), an ESPERA (its TCP
    // port, with the waiter's version or none); nothing for any other datagram.
    struct Busca {
        std::optional<int> contenido;
    };
    struct Espera {
        quint16 puerto = 0;
        std::optional<int> contenido;
    };
    static std::optional<Busca> leerBusca(const QByteArray &datagram);
    static std::optional<Espera> leerEspera(const QByteArray &datagram);
    // The TCP port of an ESPERA datagram; nothing for any other datagram.
    static std::optional<quint16> puertoDeEspera(const QByteArray &datagram);
    // What the player is told when the other game's content version is not this one's.
    static QString versionesDistintas(int propia, int otra);

private:
    RedLocalConfig m_config;
};
