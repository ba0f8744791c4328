/*
 * Each Side makes End transports. An End's send records the bytes on its Side and passes them to
 * Cable::write. write applies damage, holds the bytes, or forwards them to the other side's
 * current End. Unsplit writes collect per receiver in m_coming and go out in one queued call on
 * m_context, so everything written before the event loop runs is read at once. Split writes post
 * each piece on its own, and m_inFlight counts queued deliveries that have not yet run.
 */
#include "support/Cable.h"

#include <QMetaObject>

class Cable::End : public Transport {
public:
    End(Side &side, int port) : m_side(side), m_port(port) {}
    OpenResult open(QString *error) override
    {
        // An absent port is reported before any configured openFailure is considered.
        if (!m_side.ports.contains(m_port))
            return OpenResult::NoSuchPort;
        if (!m_side.openFailure.isEmpty()) {
            if (error)
                *error = m_side.openFailure;
            return OpenResult::Failed;
        }
        m_open = true;
        return OpenResult::Opened;
    }
    bool isOpen() const override { return m_open; }
    void close() override { m_open = false; m_in.clear(); }
    bool send(const QByteArray &bytes) override
    {
        if (!m_open)
            return false;
        m_side.sent.append(bytes);
        m_side.cable->write(m_side.index, bytes);
        return true;
    }
    QByteArray readAll() override { return std::exchange(m_in, QByteArray()); }
    void discardInput() override { m_in.clear(); }
    QString description() const override { return QStringLiteral("el cable de prueba"); }

    void receive(const QByteArray &bytes)
    {
        if (!m_open)
            return;
        m_in.append(bytes);
        emit bytesReceived();
    }
    void pull()
    {
        if (!m_open)
            return;
        m_open = false;
        m_in.clear();
        emit failed(QStringLiteral("Se perdió la conexión con el otro equipo."));
    }

private:
    Side &m_side;
    int m_port;
    bool m_open = false;
    QByteArray m_in;
};

std::unique_ptr<Transport> Cable::Side::create(const QString &name)
{
    // The port is the name's 1-based place in names(): "Comm1" is 1 and "Comm2" is 2. An unknown
    // name gives indexOf -1, so 0.
    const int port = names().indexOf(name) + 1;
    if (port == 0)
        return nullptr;
    auto end = std::make_unique<End>(*this, port);
    // The new end becomes the side's current one, which receives the peer's later writes; the
    // previous end no longer does.
    m_current = end.get();
    m_port = port;
    return end;
}

std::unique_ptr<Transport> Cable::rawEnd(int i)
{
    auto end = m_sides[i].create(QStringLiteral("Comm1"));
    end->open(nullptr);
    return end;
}

Cable::Cable()
{
    for (int i = 0; i < 2; ++i) {
        m_sides[i].cable = this;
        m_sides[i].index = i;
    }
}

void Cable::splitWrites(std::uint64_t seed)
{
    m_split = true;
    m_random.seed(seed);
}

void Cable::write(int from, const QByteArray &written)
{
    const QByteArray bytes = damage ? damage(from, written) : written;
    if (bytes.isEmpty())
        return;
    const int to = 1 - from;
    if (m_holding) {
        m_held[to].append(bytes);  // whoever is listening when the line is released gets it
        return;
    }
    auto *peer = static_cast<End *>(m_sides[to].m_current.data());
    if (!peer || !peer->isOpen())
        return;  // nobody listens at the other end: the bytes are lost
    if (!m_split) {
        arrive(to, bytes);
        return;
    }
    for (qsizetype at = 0; at < bytes.size();) {
        // Pieces are 1 to 5 bytes, the last one cut to what remains: with 7 bytes and draws giving
        // 4 and 5, the pieces are 4 and 3.
        const qsizetype n = std::min<qsizetype>(bytes.size() - at, qsizetype(1 + m_random() % 5));
        post(to, bytes.mid(at, n));
        at += n;
    }
}

void Cable::arrive(int to, const QByteArray &bytes)
{
    // Only the first write into an empty batch queues a delivery; later writes join that batch and
    // are read with it.
    const bool first = m_coming[to].isEmpty();
    m_coming[to].append(bytes);
    if (!first)
        return;
    ++m_inFlight;
    // The end current when the batch started is guarded, so if it is destroyed before the queued
    // call runs nothing is received, though the batch is still cleared.
    QPointer<Transport> peer = m_sides[to].m_current;
    QMetaObject::invokeMethod(
        &m_context,
        [this, peer, to] {
            --m_inFlight;
            const QByteArray bytes = std::exchange(m_coming[to], QByteArray());
            if (peer)
                static_cast<End *>(peer.data())->receive(bytes);
        },
        Qt::QueuedConnection);
}

void Cable::post(int to, const QByteArray &bytes)
{
    ++m_inFlight;
    QPointer<Transport> peer = m_sides[to].m_current;
    QMetaObject::invokeMethod(
        &m_context,
        [this, peer, bytes] {
            --m_inFlight;
            if (peer)
                static_cast<End *>(peer.data())->receive(bytes);
        },
        Qt::QueuedConnection);
}

void Cable::release()
{
    m_holding = false;
    // Held bytes go through arrive, so each side's held bytes land in a single read at the end
    // current now.
    for (int to = 0; to < 2; ++to)
        if (!m_held[to].isEmpty())
            arrive(to, std::exchange(m_held[to], QByteArray()));
}

void Cable::unplug()
{
    for (Side &s : m_sides)
        if (s.m_current)
            static_cast<End *>(s.m_current.data())->pull();
}
