#include "platform/ServidorDeTelefonos.h"

#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QUrl>
#include <cmath>
#include <qrencode.h>

namespace {

const QString kFin = QStringLiteral("El juego en grupo terminó.");

// A file of the page, from the resources, with what keeps the page to itself: nothing from
// outside, no address (with the join code) told to anybody, no guessing of the kind.
QHttpServerResponse archivo(const QString &nombre, const QByteArray &tipo)
{
    QFile f(QStringLiteral(":/web/") + nombre);
    if (!f.open(QIODevice::ReadOnly))
        return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
    return QHttpServerResponse(tipo, f.readAll());
}

// The computer's address on the local network: an interface that is up, not the loopback,
// with an IPv4 address, a private one first.
QString direccionLocal()
{
    QString otra;
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        const auto f = i.flags();
        if (!(f & QNetworkInterface::IsUp) || !(f & QNetworkInterface::IsRunning) || (f & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &e : i.addressEntries()) {
            const QHostAddress a = e.ip();
            if (a.protocol() != QAbstractSocket::IPv4Protocol || a.isLoopback() || a.isLinkLocal())
                continue;
            const bool privada = a.isInSubnet(QHostAddress(QStringLiteral("10.0.0.0")), 8)
                                 || a.isInSubnet(QHostAddress(QStringLiteral("172.16.0.0")), 12)
                                 || a.isInSubnet(QHostAddress(QStringLiteral("192.168.0.0")), 16);
            if (privada)
                return a.toString();
            if (otra.isEmpty())
                otra = a.toString();
        }
    }
    return otra;
}

QString token()
{
    quint32 bits[4];
    QRandomGenerator::system()->fillRange(bits);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bits), sizeof bits).toHex());
}

} // namespace

ServidorDeTelefonos::ServidorDeTelefonos(const ConfigTelefonos &config, Clock &clock)
    : m_config(config)
    , m_clock(clock)
    , m_latido(clock.newTimer())
{
    Q_INIT_RESOURCE(web);
    m_codigo = QString::number(QRandomGenerator::system()->bounded(1000, 10000));
    auto poner = [this](const char *ruta, const QString &nombre, const QByteArray &tipo) {
        m_http.route(QString::fromLatin1(ruta), [nombre, tipo] { return archivo(nombre, tipo); });
    };
    poner("/", QStringLiteral("index.html"), "text/html; charset=utf-8");
    poner("/index.html", QStringLiteral("index.html"), "text/html; charset=utf-8");
    poner("/tribulon.js", QStringLiteral("tribulon.js"), "text/javascript; charset=utf-8");
    poner("/tribulon.css", QStringLiteral("tribulon.css"), "text/css; charset=utf-8");
    m_http.route(QStringLiteral("/personajes.jpg"), [this] {
        if (m_retratos.isEmpty())
            return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
        return QHttpServerResponse(QByteArrayLiteral("image/jpeg"), m_retratos);
    });
    // The pages' WebSocket: Qt 6.4's server hands an upgrade over to its WebSocket side only
    // when a route took the request, so this one takes it and answers nothing; a plain request
    // for it is not found.
    m_http.route(QStringLiteral("/ws"), [](const QHttpServerRequest &r, QHttpServerResponder &&responder) {
        if (r.value(QByteArrayLiteral("upgrade")).compare(QByteArrayLiteral("websocket"), Qt::CaseInsensitive) != 0)
            responder.write(QHttpServerResponder::StatusCode::NotFound);
    });
    m_http.afterRequest([](QHttpServerResponse &&r) {
        r.addHeader(QByteArrayLiteral("Content-Security-Policy"),
                    QByteArrayLiteral("default-src 'self'; connect-src 'self'; img-src 'self'; style-src 'self'; "
                                      "script-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'"));
        r.addHeader(QByteArrayLiteral("Referrer-Policy"), QByteArrayLiteral("no-referrer"));
        r.addHeader(QByteArrayLiteral("X-Content-Type-Options"), QByteArrayLiteral("nosniff"));
        r.addHeader(QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-store"));
        return std::move(r);
    });
    connect(&m_http, &QHttpServer::newWebSocketConnection, this, &ServidorDeTelefonos::conexionNueva);
    connect(m_latido.get(), &Timer::timeout, this, &ServidorDeTelefonos::latido);
}

ServidorDeTelefonos::~ServidorDeTelefonos()
{
    cerrar();
}

bool ServidorDeTelefonos::abrir()
{
    if (m_abierto)
        return true;
    const QHostAddress donde = m_config.soloEsteEquipo ? QHostAddress(QHostAddress::LocalHost) : QHostAddress(QHostAddress::AnyIPv4);
    m_puerto = m_http.listen(donde, m_config.puerto);
    if (m_puerto == 0)
        m_puerto = m_http.listen(donde, 0);  // the port is taken: any free one
    if (m_puerto == 0) {
        m_problema = QStringLiteral("No se pudo abrir un puerto para los teléfonos.");
        return false;
    }
    m_direccionIp = m_config.soloEsteEquipo ? QStringLiteral("127.0.0.1") : direccionLocal();
    if (m_direccionIp.isEmpty()) {
        m_problema = QStringLiteral("Esta computadora no está en una red local: los teléfonos no pueden unirse.");
        m_direccionIp = QStringLiteral("127.0.0.1");
    }
    m_abierto = true;
    m_latido->startRepeating(100);
    return true;
}

QString ServidorDeTelefonos::direccion() const
{
    return QStringLiteral("http://%1:%2/?c=%3").arg(m_direccionIp).arg(m_puerto).arg(m_codigo);
}

std::vector<std::vector<bool>> ServidorDeTelefonos::qr() const
{
    std::vector<std::vector<bool>> filas;
    const QByteArray texto = direccion().toUtf8();
    QRcode *c = QRcode_encodeString(texto.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!c)
        return filas;
    for (int y = 0; y < c->width; ++y) {
        std::vector<bool> fila(size_t(c->width));
        for (int x = 0; x < c->width; ++x)
            fila[size_t(x)] = c->data[y * c->width + x] & 1;
        filas.push_back(std::move(fila));
    }
    QRcode_free(c);
    return filas;
}

void ServidorDeTelefonos::cerrar()
{
    if (!m_abierto)
        return;
    m_abierto = false;
    m_latido->stop();
    for (QTcpServer *s : m_http.servers())
        s->close();
    auto paginas = std::move(m_paginas);
    m_paginas.clear();
    for (auto &[ws, p] : paginas) {
        ws->disconnect(this);
        if (ws->state() != QAbstractSocket::ConnectedState) {
            ws->deleteLater();
            continue;
        }
        ws->sendTextMessage(QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("t"), QStringLiteral("fin")},
                                                                        {QStringLiteral("texto"), kFin}})
                                                  .toJson(QJsonDocument::Compact)));
        ws->flush();
        ws->close(QWebSocketProtocol::CloseCodeGoingAway, kFin);
        ws->deleteLater();
    }
    for (Asiento &a : m_asientos)
        a.pagina = nullptr;
}

// ---- Connections ----

void ServidorDeTelefonos::conexionNueva()
{
    while (m_http.hasPendingWebSocketConnections()) {
        QWebSocket *ws = m_http.nextPendingWebSocketConnection().release();
        int sinAsiento = 0;
        for (const auto &[w, p] : m_paginas)
            sinAsiento += p.asiento < 0;
        if (!m_abierto || sinAsiento >= kMaxSinAsiento) {
            ws->close(QWebSocketProtocol::CloseCodeAbnormalDisconnection, QStringLiteral("Demasiadas conexiones"));
            ws->deleteLater();
            continue;
        }
        // A message over the limit is refused by us with a word; far over it, by the socket.
        ws->setMaxAllowedIncomingMessageSize(64 * 1024);
        ws->setMaxAllowedIncomingFrameSize(64 * 1024);
        Pagina p;
        p.abierta = m_clock.now();
        m_paginas.emplace(ws, p);
        connect(ws, &QWebSocket::textMessageReceived, this, [this, ws](const QString &t) { mensaje(ws, t); });
        connect(ws, &QWebSocket::binaryMessageReceived, this, [this, ws] {
            despedir(ws, QStringLiteral("error"), QStringLiteral("El juego no entendió el mensaje del teléfono."));
        });
        connect(ws, &QWebSocket::disconnected, this, [this, ws] { perdida(ws); });
    }
}

void ServidorDeTelefonos::perdida(QWebSocket *ws)
{
    auto it = m_paginas.find(ws);
    if (it == m_paginas.end())
        return;
    const int asiento = it->second.asiento;
    m_paginas.erase(it);
    ws->disconnect(this);
    ws->deleteLater();
    if (asiento >= 0 && m_asientos[size_t(asiento)].pagina == ws) {
        Asiento &a = m_asientos[size_t(asiento)];
        a.pagina = nullptr;
        a.pings.clear();
        if (presencia)
            presencia(asiento, false);
    }
}

void ServidorDeTelefonos::despedir(QWebSocket *ws, const QString &tipo, const QString &texto)
{
    enviar(ws, {{QStringLiteral("t"), tipo}, {QStringLiteral("texto"), texto}});
    ws->flush();
    ws->close(QWebSocketProtocol::CloseCodeNormal);
    perdida(ws);
}

void ServidorDeTelefonos::enviar(QWebSocket *ws, const QJsonObject &m)
{
    ws->sendTextMessage(QString::fromUtf8(QJsonDocument(m).toJson(QJsonDocument::Compact)));
}

// ---- What the pages say ----

void ServidorDeTelefonos::mensaje(QWebSocket *ws, const QString &texto)
{
    auto it = m_paginas.find(ws);
    if (it == m_paginas.end())
        return;
    Pagina &p = it->second;
    // A page that floods is not read beyond its share.
    const qint64 ahora = m_clock.now();
    if (ahora - p.segundo >= 1000) {
        p.segundo = ahora;
        p.mensajes = 0;
    }
    if (++p.mensajes > kMensajesPorSegundo)
        return;
    if (texto.size() > kMaxMensaje || texto.toUtf8().size() > kMaxMensaje) {
        despedir(ws, QStringLiteral("error"), QStringLiteral("El teléfono envió un mensaje demasiado largo."));
        return;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(texto.toUtf8());
    const QJsonObject m = doc.object();
    const QString tipo = m.value(QStringLiteral("t")).toString();
    const bool sentado = p.asiento >= 0;
    if (tipo == QLatin1String("hola") && !p.saludo) {
        hola(ws, p, m);
    } else if (tipo == QLatin1String("alta") && p.saludo && !sentado) {
        pedirAlta(ws, p, m);
    } else if (tipo == QLatin1String("eco") && sentado) {
        eco(m_asientos[size_t(p.asiento)], m);
    } else if (tipo == QLatin1String("pulso") && sentado && m.value(QStringLiteral("hora")).isDouble()) {
        pulso(p.asiento, m);
    } else if (tipo == QLatin1String("respuesta") && sentado) {
        const QJsonValue r = m.value(QStringLiteral("ranura"));
        const double ranura = r.toDouble(-1);
        if (!r.isDouble() || ranura != std::floor(ranura) || ranura < 0 || ranura > 3) {
            despedir(ws, QStringLiteral("error"), QStringLiteral("El juego no entendió el mensaje del teléfono."));
            return;
        }
        if (contestado)
            contestado(p.asiento, int(ranura));
    } else {
        despedir(ws, QStringLiteral("error"), QStringLiteral("El juego no entendió el mensaje del teléfono."));
    }
}

void ServidorDeTelefonos::hola(QWebSocket *ws, Pagina &p, const QJsonObject &m)
{
    if (m.value(QStringLiteral("codigo")).toString() != m_codigo) {
        despedir(ws, QStringLiteral("error"),
                 QStringLiteral("El código para unirse no es el de este juego: lea otra vez el código de la pantalla."));
        return;
    }
    p.saludo = true;
    const QString t = m.value(QStringLiteral("asiento")).toString();
    if (!t.isEmpty()) {
        for (size_t i = 0; i < m_asientos.size(); ++i) {
            if (m_asientos[i].token == t) {
                sentar(ws, int(i));
                return;
            }
        }
    }
    // A new player (or a seat of another game).
    if (!m_cerradas.isEmpty()) {
        despedir(ws, QStringLiteral("error"), m_cerradas);
        return;
    }
    elegir(ws, QString());
}

void ServidorDeTelefonos::elegir(QWebSocket *ws, const QString &aviso)
{
    QJsonArray libres;
    for (const Libre &l : m_libres)
        libres.append(QJsonObject{{QStringLiteral("id"), l.id}, {QStringLiteral("nombre"), l.nombre}});
    enviar(ws, {{QStringLiteral("t"), QStringLiteral("elegir")}, {QStringLiteral("libres"), libres}, {QStringLiteral("aviso"), aviso}});
}

void ServidorDeTelefonos::pedirAlta(QWebSocket *ws, Pagina &p, const QJsonObject &m)
{
    if (!m_cerradas.isEmpty()) {
        despedir(ws, QStringLiteral("error"), m_cerradas);
        return;
    }
    const QJsonValue v = m.value(QStringLiteral("personaje"));
    const int personaje = v.isDouble() ? v.toInt() : 0;
    auto libre = std::find_if(m_libres.begin(), m_libres.end(), [&](const Libre &l) { return l.id == personaje; });
    if (libre == m_libres.end()) {
        elegir(ws, QStringLiteral("Ese personaje ya no está libre: elija otro."));
        return;
    }
    // The name as the keyboard's players write it: trimmed, at most fifteen letters; none
    // is the character's own.
    QString nombre = m.value(QStringLiteral("nombre")).toString().simplified().left(kMaxNombre).trimmed();
    if (nombre.isEmpty())
        nombre = libre->nombre.left(kMaxNombre);
    const int asiento = int(m_asientos.size());
    Asiento a;
    a.token = token();
    a.nombre = nombre;
    a.personaje = personaje;
    m_asientos.push_back(std::move(a));
    // While the game takes it, the page is no longer one that chooses (the game may close
    // the joins on this very player, the eighth).
    p.asiento = asiento;
    const QString no = alta ? alta(asiento, personaje, nombre) : QStringLiteral("No se puede unir ahora.");
    if (!no.isEmpty()) {
        p.asiento = -1;
        m_asientos.pop_back();
        if (m_cerradas.isEmpty())
            elegir(ws, no);
        else
            despedir(ws, QStringLiteral("error"), no);
        return;
    }
    sentar(ws, asiento);
}

void ServidorDeTelefonos::sentar(QWebSocket *ws, int asiento)
{
    Asiento &a = m_asientos[size_t(asiento)];
    // Back after being away (not new, not taken from another page).
    const bool volvio = a.visto && a.pagina == nullptr;
    if (a.pagina && a.pagina != ws) {
        // The newest page holds the seat.
        QWebSocket *vieja = a.pagina;
        a.pagina = nullptr;
        m_paginas[vieja].asiento = -1;
        despedir(vieja, QStringLiteral("otro_telefono"), QStringLiteral("Este asiento se abrió en otro teléfono."));
    }
    a.visto = true;
    a.pagina = ws;
    a.pings.clear();
    a.pingsRapidos = kPingsRapidos;
    m_paginas[ws].asiento = asiento;
    enviar(ws, {{QStringLiteral("t"), QStringLiteral("asiento")},
                {QStringLiteral("asiento"), a.token},
                {QStringLiteral("jugador"), asiento},
                {QStringLiteral("nombre"), a.nombre},
                {QStringLiteral("personaje"), a.personaje}});
    enviarEstado(a);
    if (volvio && presencia)
        presencia(asiento, true);
}

void ServidorDeTelefonos::eco(Asiento &a, const QJsonObject &m)
{
    const auto it = a.pings.find(m.value(QStringLiteral("n")).toInt(-1));
    const QJsonValue hora = m.value(QStringLiteral("hora"));
    if (it == a.pings.end() || !hora.isDouble() || !std::isfinite(hora.toDouble()))
        return;
    const qint64 salio = it->second;
    const qint64 llego = m_clock.now();
    a.pings.erase(it);
    // The phone read its clock about halfway through the round trip.
    a.muestras.push_back({llego - salio, hora.toDouble() - (double(salio) + double(llego)) / 2});
    while (a.muestras.size() > size_t(kMuestras))
        a.muestras.pop_front();
}

std::optional<double> ServidorDeTelefonos::desfase(int asiento) const
{
    if (asiento < 0 || asiento >= int(m_asientos.size()) || m_asientos[size_t(asiento)].muestras.empty())
        return std::nullopt;
    const auto &ms = m_asientos[size_t(asiento)].muestras;
    return std::min_element(ms.begin(), ms.end(), [](const Muestra &x, const Muestra &y) { return x.ida < y.ida; })->desfase;
}

void ServidorDeTelefonos::pulso(int asiento, const QJsonObject &m)
{
    const qint64 llego = m_clock.now();
    qint64 sello = llego;
    const double hora = m.value(QStringLiteral("hora")).toDouble();
    if (const auto d = desfase(asiento); d && std::isfinite(hora)) {
        const double enReloj = std::round(hora - *d);
        // From the future, or older than the wait for late presses: when it arrived.
        if (enReloj <= double(llego) && enReloj >= double(llego - kEsperaMs))
            sello = qint64(enReloj);
    }
    if (pulsado)
        pulsado(asiento, sello);
}

// ---- What the game says ----

void ServidorDeTelefonos::altas(const std::vector<Libre> &libres, const QString &cerradas)
{
    const bool cambio = cerradas != m_cerradas || libres.size() != m_libres.size()
                        || !std::equal(libres.begin(), libres.end(), m_libres.begin(),
                                       [](const Libre &x, const Libre &y) { return x.id == y.id && x.nombre == y.nombre; });
    m_libres = libres;
    m_cerradas = cerradas;
    if (!cambio)
        return;
    // The pages choosing now see the new list, or why they cannot join.
    std::vector<QWebSocket *> eligiendo;
    for (const auto &[ws, p] : m_paginas)
        if (p.saludo && p.asiento < 0)
            eligiendo.push_back(ws);
    for (QWebSocket *ws : eligiendo) {
        if (cerradas.isEmpty())
            elegir(ws, QString());
        else
            despedir(ws, QStringLiteral("error"), cerradas);
    }
}

void ServidorDeTelefonos::estado(int asiento, const Estado &e)
{
    if (asiento < 0 || asiento >= int(m_asientos.size()))
        return;
    Asiento &a = m_asientos[size_t(asiento)];
    if (a.estado == e)
        return;
    a.estado = e;
    enviarEstado(a);
}

void ServidorDeTelefonos::enviarEstado(const Asiento &a)
{
    if (!a.pagina || !a.estado)
        return;
    QJsonObject m{{QStringLiteral("t"), QStringLiteral("estado")},
                  {QStringLiteral("estado"), a.estado->clave},
                  {QStringLiteral("texto"), a.estado->texto},
                  {QStringLiteral("total"), a.estado->total}};
    if (!a.estado->respuestas.empty()) {
        QJsonArray r;
        for (const QString &s : a.estado->respuestas)
            r.append(s);
        m.insert(QStringLiteral("respuestas"), r);
    }
    enviar(a.pagina, m);
}

// Every tenth of a second: the round trips (quickly after a page sits, then every quarter
// of a second),
// and the pages that never said who they are.
void ServidorDeTelefonos::latido()
{
    const qint64 ahora = m_clock.now();
    for (Asiento &a : m_asientos) {
        if (!a.pagina)
            continue;
        if (a.pingsRapidos == 0 && ahora - a.ultimoPing < kMsEntrePings)
            continue;
        if (a.pingsRapidos > 0)
            --a.pingsRapidos;
        a.ultimoPing = ahora;
        const int n = a.siguientePing++;
        a.pings[n] = ahora;
        while (a.pings.size() > size_t(kMuestras))
            a.pings.erase(a.pings.begin());
        enviar(a.pagina, {{QStringLiteral("t"), QStringLiteral("ping")}, {QStringLiteral("n"), n}});
    }
    std::vector<QWebSocket *> mudas;
    for (const auto &[ws, p] : m_paginas)
        if (!p.saludo && ahora - p.abierta > kMsParaSaludar)
            mudas.push_back(ws);
    for (QWebSocket *ws : mudas) {
        ws->close(QWebSocketProtocol::CloseCodeNormal);
        perdida(ws);
    }
}
