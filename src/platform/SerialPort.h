#pragma once
// The serial port of the two-player game: it only moves bytes. Port number 1 or 2, open
// (with a distinct answer for a port this computer does not have), close, send, read what
// has arrived, discard what is waiting. How the bytes are cut into messages is the link's
// business, so the real port and the test cable behave alike.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

class SerialPort : public QObject {
    Q_OBJECT
public:
    enum class OpenResult { Opened, NoSuchPort, Failed };

    virtual ~SerialPort() = default;

    void setPortNumber(int n) { m_port = n; }
    int portNumber() const { return m_port; }

    // Opens the port; on failure `error` says why, in Spanish where the player may read it.
    virtual OpenResult open(QString *error) = 0;
    virtual bool isOpen() const = 0;
    virtual void close() = 0;
    // Sends the bytes at once, in order; false when they could not all be handed over.
    virtual bool send(const QByteArray &bytes) = 0;
    // Everything that has arrived and not been read yet.
    virtual QByteArray readAll() = 0;
    // Throws away everything that has arrived and not been read yet.
    virtual void discardInput() = 0;

signals:
    // New bytes are waiting.
    void bytesReceived();
    // The port failed while open (the device vanished, say) and has been closed.
    void failed(const QString &message);

private:
    int m_port = 1;
};

class SerialPorts {
public:
    virtual ~SerialPorts() = default;
    virtual std::unique_ptr<SerialPort> createPort() = 0;
};

// The real serial ports through QSerialPort at 9600 baud, 8 data bits, no parity, one stop
// bit, no flow control. Port 1 and port 2 stand for the two device paths given.
class QtSerialPorts : public SerialPorts {
public:
    QtSerialPorts(QString comm1, QString comm2) : m_devices{std::move(comm1), std::move(comm2)} {}
    // "Comm1" and "Comm2": /dev/ttyS0 and /dev/ttyS1 unless TRIBULON_COMM1 or
    // TRIBULON_COMM2 name other devices.
    static QtSerialPorts fromEnvironment();
    std::unique_ptr<SerialPort> createPort() override;
    QString device(int port) const { return m_devices[port == 1 ? 0 : 1]; }

private:
    QString m_devices[2];
};
