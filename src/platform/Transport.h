#pragma once
// One end of the line that joins the two computers of a two-player game. A transport only
// moves bytes, and keeps the contract of a null-modem cable: bytes sent while nobody is at
// the other end are lost; once both ends are there, bytes go both ways, in order, at once.
// How the bytes are cut into messages is the link's business, so every transport and the
// test cable behave alike.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <vector>

class Transport : public QObject {
    Q_OBJECT
public:
    // Opening: this end opens a little later and says so with opened() or failed().
    // Neither signal ever comes from inside open(): the caller connects to them and may
    // still be setting up when open() returns.
    enum class OpenResult { Opened, Opening, NoSuchPort, Failed };

    ~Transport() override = default;

    // Opens this end; on failure `error` says why, in Spanish, for the player.
    virtual OpenResult open(QString *error) = 0;
    virtual bool isOpen() const = 0;
    virtual void close() = 0;
    // Sends the bytes at once, in order; false when they could not all be handed over.
    virtual bool send(const QByteArray &bytes) = 0;
    // Everything that has arrived and not been read yet.
    virtual QByteArray readAll() = 0;
    // Throws away everything that has arrived and not been read yet.
    virtual void discardInput() = 0;
    // How the player's messages name this way of joining the two computers:
    // "el puerto serie /dev/ttyS0".
    virtual QString description() const = 0;

signals:
    // An end that answered Opening is open now.
    void opened();
    // New bytes are waiting.
    void bytesReceived();
    // The line failed (the device vanished, the other program closed the connection) and
    // this end has been closed; `message` tells the player, in Spanish.
    void failed(const QString &message);
};

// The ways this computer offers to join the other one, by the names the connection
// window lists ("Comm1", "Comm2").
class Transports {
public:
    virtual ~Transports() = default;
    virtual QStringList names() const = 0;
    // A new, closed transport for one of names(); null for any other name.
    virtual std::unique_ptr<Transport> create(const QString &name) = 0;
};

// Several lists of transports offered as one, in order: the serial ports, then the local
// network.
class TransportList : public Transports {
public:
    explicit TransportList(std::initializer_list<Transports *> parts) : m_parts(parts) {}
    QStringList names() const override
    {
        QStringList all;
        for (const Transports *p : m_parts)
            all += p->names();
        return all;
    }
    std::unique_ptr<Transport> create(const QString &name) override
    {
        for (Transports *p : m_parts)
            if (p->names().contains(name))
                return p->create(name);
        return nullptr;
    }

private:
    std::vector<Transports *> m_parts;
};
