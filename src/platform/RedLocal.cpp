#include "platform/RedLocal.h"

#include <QHostInfo>
#include <QNetworkInterface>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <cstdio>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace {

// How long a connection may stay on trial without saying who it is.
constexpr int kPruebaMs = 5000;
const QByteArray kSaludo = QByteArrayLiteral("Con");

void tellStandardError(const QString &what)
{
    std::fprintf(stderr, "Tribulon: red local: %s\n", qPrintable(what));
    std::fflush(stderr);
}

// One end of the line over the local network.
class ExtremoRed : public Transport {
public:
    explicit ExtremoRed(const RedLocalConfig &config) : m_config(config)
    {
        m_tiempo.setSingleShot(true);
        connect(&m_tiempo, &QTimer::timeout, this, [this] { agotado(); });
        m_inicio.setSingleShot(true);
        m_inicio.setInterval(0);
        connect(&m_inicio, &QTimer::timeout, this, [this] { empezar(); });
        connect(&m_pregunta, &QUdpSocket::readyRead, this, [this] { leerRespuestas(); });
        connect(&m_escucha, &QUdpSocket::readyRead, this, [this] { responderBusquedas(); });
        connect(&m_servidor, &QTcpServer::newConnection, this, [this] { nuevasConexiones(); });
    }
    ~ExtremoRed() override { close(); }

    // The finding starts from the event loop, so that whatever happens first (a socket
    // that cannot be made, an answer at once) is told after open() has returned, to a
    // caller that is ready for it.
    OpenResult open(QString *) override
    {
        if (m_estado != Estado::Cerrado)
            return isOpen() ? OpenResult::Opened : OpenResult::Opening;
        m_estado = Estado::Preguntando;
        m_inicio.start();
        return OpenResult::Opening;
    }

    bool isOpen() const override { return m_estado == Estado::Esperando || m_estado == Estado::Conectado; }

    void close() override
    {
        m_estado = Estado::Cerrado;
        m_inicio.stop();
        m_tiempo.stop();
        ++m_busqueda;  // a name still being looked up is no longer awaited
        m_otraVersion.reset();
        m_preguntaConVersion.reset();
        m_pregunta.close();
        m_escucha.close();
        m_servidor.close();
        for (const QPointer<QTcpSocket> &s : std::exchange(m_aPrueba, {}))
            if (s)
                soltar(s);
        if (m_conexion)
            soltar(std::exchange(m_conexion, nullptr));
        m_entrada.clear();
    }

    bool send(const QByteArray &bytes) override
    {
        if (m_estado == Estado::Cerrado)
            return false;
        if (m_estado != Estado::Conectado)
            return true;  // nobody at the other end yet: the bytes are lost, as on a cable
        if (m_conexion->write(bytes) != bytes.size())
            return false;
        m_conexion->flush();
        return true;
    }

    QByteArray readAll() override { return std::exchange(m_entrada, QByteArray()); }
    void discardInput() override
    {
        m_entrada.clear();
        if (m_conexion)
            m_conexion->readAll();
    }
    QString description() const override { return QStringLiteral("la red local"); }

private:
    enum class Estado { Cerrado, Preguntando, Conectando, Esperando, Conectado };

    // --- Asking ---

    QList<QHostAddress> difusiones() const
    {
        if (m_config.difusion)
            return {*m_config.difusion};
        QList<QHostAddress> all;
        for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
            const auto flags = i.flags();
            if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning)
                || !(flags & QNetworkInterface::CanBroadcast))
                continue;
            for (const QNetworkAddressEntry &e : i.addressEntries())
                if (!e.broadcast().isNull() && !all.contains(e.broadcast()))
                    all << e.broadcast();
        }
        return all;
    }

    void empezar()
    {
        if (m_estado != Estado::Preguntando)
            return;
        if (!m_config.otro) {
            preguntar(difusiones());
            return;
        }
        // The other computer is named: it alone is asked, for its content version.
        const QHostAddress address(*m_config.otro);
        if (!address.isNull()) {
            preguntarAlOtro(address);
            return;
        }
        m_tiempo.start(m_config.conexionMs);  // a name that takes too long is connected to as it is
        const int busqueda = ++m_busqueda;
        QHostInfo::lookupHost(*m_config.otro, this, [this, busqueda](const QHostInfo &info) {
            if (busqueda != m_busqueda || m_estado != Estado::Preguntando)
                return;
            m_tiempo.stop();
            for (const QHostAddress &a : info.addresses())
                if (a.protocol() == QAbstractSocket::IPv4Protocol) {
                    preguntarAlOtro(a);
                    return;
                }
            conectarAlOtro();
        });
    }

    // The other games hear questions on IPv4 only.
    void preguntarAlOtro(const QHostAddress &address)
    {
        if (address.protocol() != QAbstractSocket::IPv4Protocol) {
            conectarAlOtro();
            return;
        }
        preguntar({address});
    }

    void preguntar(const QList<QHostAddress> &addresses)
    {
        // From a port of its own, so that the answer comes to this game and no other.
        if (!m_pregunta.bind(QHostAddress::AnyIPv4, 0)) {
            tellStandardError(QStringLiteral("no se pudo preguntar: %1").arg(m_pregunta.errorString()));
            sinRespuesta();
            return;
        }
        for (const QHostAddress &a : addresses) {
            // With this game's version first; then as the games that tell none ask, so that
            // they answer too. A game that knows versions answers the first one only.
            if (m_config.contenido)
                m_pregunta.writeDatagram(RedLocal::busca(m_config.contenido), a, m_config.puerto);
            m_pregunta.writeDatagram(RedLocal::busca(), a, m_config.puerto);
        }
        m_tiempo.start(m_config.preguntaMs);
    }

    void leerRespuestas()
    {
        while (m_pregunta.hasPendingDatagrams()) {
            QHostAddress from;
            quint16 fromPort = 0;
            QByteArray d(int(qMax<qint64>(0, m_pregunta.pendingDatagramSize())), '\0');
            d.resize(m_pregunta.readDatagram(d.data(), d.size(), &from, &fromPort));
            const auto answer = RedLocal::leerEspera(d);
            if (!answer || m_estado != Estado::Preguntando)
                continue;
            if (distinta(answer->contenido)) {
                // A game with other questions: one with the same ones may still answer.
                if (!m_otraVersion)
                    m_otraVersion = answer->contenido;
                continue;
            }
            m_tiempo.stop();
            if (m_config.otro)
                conectarAlOtro();
            else
                conectar(from, QString(), answer->puerto);
            return;
        }
    }

    // The other game's content version is known, and is not this one's.
    bool distinta(std::optional<int> otra) const { return m_config.contenido && otra && *otra != *m_config.contenido; }

    // The asking is over without an answer to connect to.
    void sinRespuesta()
    {
        if (m_otraVersion) {
            versionesDistintas(*m_otraVersion);
            return;
        }
        if (m_config.otro)
            conectarAlOtro();  // a game that does not answer questions may still be there
        else
            esperar();
    }

    // Both players are told before any game begins; the other game learns it from this
    // one's question or answer, and tells its own.
    void versionesDistintas(int otra)
    {
        tellStandardError(QStringLiteral("el otro juego tiene la versión %1 del contenido, y este la %2")
                              .arg(otra)
                              .arg(*m_config.contenido));
        const QString message = RedLocal::versionesDistintas(*m_config.contenido, otra);
        close();
        emit failed(message);
    }

    // Our own question: it comes from the port this end asked from (which it keeps while it
    // is open, so that no other game takes it), on an address of this computer.
    bool propia(const QHostAddress &from, quint16 fromPort) const
    {
        if (m_pregunta.state() != QAbstractSocket::BoundState || fromPort != m_pregunta.localPort())
            return false;
        return from.isLoopback() || QNetworkInterface::allAddresses().contains(from);
    }

    // --- Connecting to a waiting game ---

    void conectarAlOtro() { conectar(QHostAddress(), *m_config.otro, m_config.puertoOtro); }

    void conectar(const QHostAddress &address, const QString &host, quint16 port)
    {
        m_estado = Estado::Conectando;
        QTcpSocket *s = nuevo(new QTcpSocket(this));
        m_conexion = s;
        connect(s, &QTcpSocket::connected, this, [this, s] {
            if (m_conexion != s || m_estado != Estado::Conectando)
                return;
            m_tiempo.stop();
            conectado(s);
        });
        connect(s, &QTcpSocket::errorOccurred, this, [this, s](QAbstractSocket::SocketError) {
            if (m_conexion == s && m_estado == Estado::Conectando)
                noConecto(s->errorString());
        });
        m_tiempo.start(m_config.conexionMs);
        if (address.isNull())
            s->connectToHost(host, port);
        else
            s->connectToHost(address, port);
    }

    void noConecto(const QString &why)
    {
        tellStandardError(QStringLiteral("no se pudo conectar con el otro juego: %1").arg(why));
        m_tiempo.stop();
        soltar(std::exchange(m_conexion, nullptr));
        esperar();  // nobody there: this game waits instead
    }

    void agotado()
    {
        if (m_estado == Estado::Preguntando)
            sinRespuesta();  // nobody answered, or only a game with other questions
        else if (m_estado == Estado::Conectando)
            noConecto(QStringLiteral("no contesta"));
    }

    // --- Waiting ---

    void esperar()
    {
        if (!m_servidor.listen(QHostAddress::Any, m_config.puerto) && !m_servidor.listen(QHostAddress::Any, 0)) {
            tellStandardError(QStringLiteral("no se puede escuchar: %1").arg(m_servidor.errorString()));
            m_estado = Estado::Cerrado;
            emit failed(QStringLiteral("Este equipo no puede esperar a otro en la red local."));
            return;
        }
        // Several games on one computer can all hear the question.
        if (!m_escucha.bind(QHostAddress::AnyIPv4, m_config.puerto, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint))
            tellStandardError(QStringLiteral("no se oyen las preguntas: %1").arg(m_escucha.errorString()));
        m_estado = Estado::Esperando;
        emit opened();
    }

    void responderBusquedas()
    {
        while (m_escucha.hasPendingDatagrams()) {
            QHostAddress from;
            quint16 fromPort = 0;
            QByteArray d(int(qMax<qint64>(0, m_escucha.pendingDatagramSize())), '\0');
            d.resize(m_escucha.readDatagram(d.data(), d.size(), &from, &fromPort));
            const auto question = RedLocal::leerBusca(d);
            if (!question || m_estado != Estado::Esperando || fromPort == 0 || propia(from, fromPort))
                continue;
            const std::pair<QHostAddress, quint16> asker{from, fromPort};
            if (!question->contenido) {
                // The plain question that follows one with a version is the same question.
                if (m_preguntaConVersion != asker)
                    m_escucha.writeDatagram(RedLocal::espera(m_servidor.serverPort()), from, fromPort);
                continue;
            }
            m_preguntaConVersion = asker;
            m_escucha.writeDatagram(RedLocal::espera(m_servidor.serverPort(), m_config.contenido), from, fromPort);
            if (distinta(question->contenido)) {
                versionesDistintas(*question->contenido);
                return;
            }
        }
    }

    void nuevasConexiones()
    {
        while (QTcpSocket *s = m_servidor.nextPendingConnection()) {
            if (m_estado != Estado::Esperando) {
                s->abort();
                s->deleteLater();
                continue;
            }
            nuevo(s);
            m_aPrueba.push_back(s);
            connect(s, &QTcpSocket::readyRead, this, [this, s] { probar(s); });
            connect(s, &QTcpSocket::disconnected, this, [this, s] { descartar(s); });
            QTimer::singleShot(kPruebaMs, s, [this, s] { descartar(s); });
        }
    }

    // A connection on trial: its first three bytes must be "Con".
    void probar(QTcpSocket *s)
    {
        if (m_estado != Estado::Esperando || s->state() != QAbstractSocket::ConnectedState)
            return;
        const QByteArray seen = s->peek(kSaludo.size());
        if (!kSaludo.startsWith(seen)) {
            descartar(s);
            return;
        }
        if (seen.size() < kSaludo.size())
            return;  // not all of it yet
        std::erase_if(m_aPrueba, [s](const QPointer<QTcpSocket> &p) { return p == s; });
        for (const QPointer<QTcpSocket> &other : std::exchange(m_aPrueba, {}))
            if (other)
                soltar(other);
        // One game at a time: nobody else is listened to or answered.
        m_servidor.close();
        m_escucha.close();
        m_conexion = s;
        conectado(s);
        leer();
    }

    void descartar(QTcpSocket *s)
    {
        const auto it = std::find(m_aPrueba.begin(), m_aPrueba.end(), s);
        if (it == m_aPrueba.end())
            return;
        m_aPrueba.erase(it);
        soltar(s);
    }

    // --- Connected ---

    void conectado(QTcpSocket *s)
    {
        // The buzzer is six bytes: Nagle's algorithm would hold it back. A pulled cable is
        // noticed within about ten seconds.
        s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        s->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
        const int fd = int(s->socketDescriptor());
        const int idle = 4, interval = 2, count = 3;
        ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
        ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
        ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
        connect(s, &QTcpSocket::readyRead, this, [this, s] {
            if (m_conexion == s)
                leer();
        });
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            if (m_conexion == s)
                perdida(QStringLiteral("el otro programa cerró la conexión"));
        });
        connect(s, &QTcpSocket::errorOccurred, this, [this, s](QAbstractSocket::SocketError e) {
            if (m_conexion == s && e != QAbstractSocket::RemoteHostClosedError)
                perdida(s->errorString());
        });
        const bool eraEspera = m_estado == Estado::Esperando;
        m_estado = Estado::Conectado;
        if (!eraEspera)
            emit opened();  // a waiting end was open already
    }

    void leer()
    {
        if (!m_conexion)
            return;
        const QByteArray bytes = m_conexion->readAll();
        if (bytes.isEmpty())
            return;
        m_entrada += bytes;
        emit bytesReceived();
    }

    void perdida(const QString &why)
    {
        if (m_estado != Estado::Conectado)
            return;
        tellStandardError(QStringLiteral("se perdió la conexión: %1").arg(why));
        close();
        emit failed(QStringLiteral("Se perdió la conexión con el otro equipo por la red local."));
    }

    // --- Sockets ---

    QTcpSocket *nuevo(QTcpSocket *s)
    {
        s->setParent(this);
        return s;
    }

    // Closes a socket without another word, and lets it go once its signals are over.
    void soltar(QTcpSocket *s)
    {
        if (!s)
            return;
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }

    RedLocalConfig m_config;
    Estado m_estado = Estado::Cerrado;
    QTimer m_inicio;  // starts the finding once open() has returned
    QTimer m_tiempo;
    int m_busqueda = 0;  // the name lookup that is awaited
    // The version of a game that answered with other questions, while others may answer.
    std::optional<int> m_otraVersion;
    // Where the last question with a version came from (its plain twin follows).
    std::optional<std::pair<QHostAddress, quint16>> m_preguntaConVersion;
    QUdpSocket m_pregunta;  // asks, from a port of its own
    QUdpSocket m_escucha;   // hears the questions while waiting
    QTcpServer m_servidor;
    std::vector<QPointer<QTcpSocket>> m_aPrueba;
    QTcpSocket *m_conexion = nullptr;
    QByteArray m_entrada;
};

} // namespace

RedLocalConfig RedLocalConfig::fromEnvironment()
{
    RedLocalConfig c;
    bool ok = false;
    const int port = qEnvironmentVariableIntValue("TRIBULON_RED_PUERTO", &ok);
    if (ok && port > 0 && port < 65536)
        c.puerto = quint16(port);
    c.puertoOtro = c.puerto;
    const QString difusion = qEnvironmentVariable("TRIBULON_RED_DIFUSION").trimmed();
    if (!difusion.isEmpty() && !QHostAddress(difusion).isNull())
        c.difusion = QHostAddress(difusion);
    const QString otro = qEnvironmentVariable("TRIBULON_RED_OTRO").trimmed();
    if (!otro.isEmpty()) {
        // host, host:port, [v6 address]:port
        QString host = otro;
        const qsizetype colon = otro.lastIndexOf(QLatin1Char(':'));
        if (colon > 0 && otro.count(QLatin1Char(':')) == 1) {
            host = otro.left(colon);
            const int p = otro.mid(colon + 1).toInt(&ok);
            if (ok && p > 0 && p < 65536)
                c.puertoOtro = quint16(p);
        } else if (otro.startsWith(QLatin1Char('[')) && otro.contains(QStringLiteral("]:"))) {
            host = otro.mid(1, otro.indexOf(QLatin1Char(']')) - 1);
            const int p = otro.mid(otro.indexOf(QStringLiteral("]:")) + 2).toInt(&ok);
            if (ok && p > 0 && p < 65536)
                c.puertoOtro = quint16(p);
        }
        c.otro = host;
    }
    return c;
}

std::unique_ptr<Transport> RedLocal::create(const QString &name)
{
    if (name != nombre())
        return nullptr;
    return std::make_unique<ExtremoRed>(m_config);
}

namespace {

const QByteArray kBusca = QByteArrayLiteral("TRIBULON 1 BUSCA");
const QByteArray kEspera = QByteArrayLiteral("TRIBULON 1 ESPERA ");

// A whole number in plain decimal digits, without a sign or a leading zero, up to `max`.
std::optional<int> decimal(const QByteArray &digits, int max)
{
    if (digits.isEmpty() || digits.size() > 10 || (digits.startsWith('0') && digits.size() > 1))
        return std::nullopt;
    qint64 n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n > max)
        return std::nullopt;
    return int(n);
}

constexpr int kMaxContenido = 2147483647;  // SQLite's user_version is a 32-bit number

} // namespace

QByteArray RedLocal::busca(std::optional<int> contenido)
{
    if (!contenido)
        return kBusca;
    return kBusca + ' ' + QByteArray::number(*contenido);
}

QByteArray RedLocal::espera(quint16 tcpPort, std::optional<int> contenido)
{
    QByteArray d = kEspera + QByteArray::number(tcpPort);
    if (contenido)
        d += ' ' + QByteArray::number(*contenido);
    return d;
}

std::optional<RedLocal::Busca> RedLocal::leerBusca(const QByteArray &datagram)
{
    if (datagram == kBusca)
        return Busca{};
    if (!datagram.startsWith(kBusca + ' '))
        return std::nullopt;
    const auto version = decimal(datagram.mid(kBusca.size() + 1), kMaxContenido);
    if (!version)
        return std::nullopt;
    return Busca{version};
}

std::optional<RedLocal::Espera> RedLocal::leerEspera(const QByteArray &datagram)
{
    if (!datagram.startsWith(kEspera))
        return std::nullopt;
    const QList<QByteArray> fields = datagram.mid(kEspera.size()).split(' ');
    if (fields.size() > 2)
        return std::nullopt;
    const auto port = decimal(fields[0], 65535);
    if (!port || *port == 0)
        return std::nullopt;
    Espera e{quint16(*port), std::nullopt};
    if (fields.size() == 2) {
        e.contenido = decimal(fields[1], kMaxContenido);
        if (!e.contenido)
            return std::nullopt;
    }
    return e;
}

std::optional<quint16> RedLocal::puertoDeEspera(const QByteArray &datagram)
{
    const auto e = leerEspera(datagram);
    if (!e)
        return std::nullopt;
    return e->puerto;
}

QString RedLocal::versionesDistintas(int propia, int otra)
{
    return QStringLiteral("Los dos equipos tienen preguntas distintas: este equipo tiene la versión %1 de las preguntas "
                          "del juego y el otro equipo la versión %2. Para jugar en red, los dos deben tener la misma "
                          "versión del juego (el mismo archivo Juego.db).")
        .arg(propia)
        .arg(otra);
}
