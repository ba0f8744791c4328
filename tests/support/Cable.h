#pragma once
// An in-memory null-modem cable between two games in one process. Each side's game makes
// its transports from its own side ("Comm1", "Comm2"); bytes written on one side reach
// the end that side's peer has open at that moment, and are lost when it has none (as the
// first greeting is). Arrivals come as posted events, so a test decides when they are
// read: everything written before the receiver's turn arrives in one read, unless the
// cable splits every write into random pieces or holds the line.
#include "platform/Transport.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <functional>
#include <random>

class Cable {
public:
    class End;
    class Side : public Transports {
    public:
        QStringList names() const override { return {QStringLiteral("Comm1"), QStringLiteral("Comm2")}; }
        std::unique_ptr<Transport> create(const QString &name) override;
        // Port numbers this computer has (1 by default); opening another one fails as a
        // port the computer does not have.
        QSet<int> ports{1};
        // When set, opening any port fails with this reason (permission denied, busy).
        QString openFailure;
        QByteArray sent;  // everything this side wrote
        // The end the game has made last, and the port number it stands for.
        Transport *current() const { return m_current; }
        int currentPort() const { return m_port; }

    private:
        friend class Cable;
        friend class End;
        Cable *cable = nullptr;
        int index = 0;
        QPointer<Transport> m_current;
        int m_port = 0;
    };

    Cable();
    Side &side(int i) { return m_sides[i]; }
    // A bare end of side i on port 1, already open: a test writes the peer's bytes by hand.
    std::unique_ptr<Transport> rawEnd(int i);

    // Cuts every write from now on into random pieces, each read on its own.
    void splitWrites(std::uint64_t seed);
    // Holds what is written until release(): it then arrives, all of it, in one read, at
    // the ends open at that moment.
    void hold() { m_holding = true; }
    void release();
    // The cable is pulled out: both open ends fail.
    void unplug();
    // Damage on the line: every write from now on passes through it (side written from,
    // the bytes) and arrives as it answers; an empty answer is a write lost.
    std::function<QByteArray(int from, const QByteArray &bytes)> damage;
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
