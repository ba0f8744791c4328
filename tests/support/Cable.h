#pragma once
// An in-memory null-modem cable between two games in one process. Each side's game makes
// its serial ports from its own factory; bytes written on one side reach the port that
// side's peer has open at that moment, and are lost when it has none (as the first
// greeting is). Arrivals come as posted events, so a test decides when they are read:
// everything written before the receiver's turn arrives in one read, unless the cable
// splits every write into random pieces or holds the line.
#include "platform/SerialPort.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <random>

class Cable {
public:
    class End;
    class Side : public SerialPorts {
    public:
        std::unique_ptr<SerialPort> createPort() override;
        // Port numbers this computer has (1 by default); opening another one fails as a
        // port the computer does not have.
        QSet<int> ports{1};
        // When set, opening any port fails with this reason (permission denied, busy).
        QString openFailure;
        QByteArray sent;  // everything this side wrote
    private:
        friend class Cable;
        friend class End;
        Cable *cable = nullptr;
        int index = 0;
        QPointer<SerialPort> current;  // the port the game has made last
    };

    Cable();
    Side &side(int i) { return m_sides[i]; }

    // Cuts every write from now on into random pieces, each read on its own.
    void splitWrites(std::uint64_t seed);
    // Holds what is written until release(): it then arrives, all of it, in one read, at
    // the ports open at that moment.
    void hold() { m_holding = true; }
    void release();
    // The cable is pulled out: both open ports fail.
    void unplug();
    // Reads still to come.
    int inFlight() const { return m_inFlight; }

private:
    friend class End;
    void write(int from, const QByteArray &bytes);
    void arrive(int to, const QByteArray &bytes);
    void post(int to, const QByteArray &bytes);

    Side m_sides[2];
    bool m_split = false;
    bool m_holding = false;
    QByteArray m_held[2];
    QByteArray m_coming[2];  // written, to be read together in the next read
    std::mt19937_64 m_random;
    int m_inFlight = 0;
    QObject m_context;  // arrivals are queued on it
};
