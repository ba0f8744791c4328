#include "support/PaginaDePrueba.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QTest>

PaginaDePrueba::PaginaDePrueba(QObject *parent)
    : QObject(parent)
{
    connect(&m_ws, &QWebSocket::textMessageReceived, this, [this](const QString &t) {
        m_mensajes.append(QJsonDocument::fromJson(t.toUtf8()).object());
        m_tomado.append(false);
    });
}

bool PaginaDePrueba::conectar(quint16 port, int ms)
{
    m_ws.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port)));
    return QTest::qWaitFor([this] { return abierta(); }, ms);
}

void PaginaDePrueba::enviar(const QJsonObject &m)
{
    m_ws.sendTextMessage(QString::fromUtf8(QJsonDocument(m).toJson(QJsonDocument::Compact)));
}

void PaginaDePrueba::hola(const QString &codigo, const QString &asiento)
{
    QJsonObject m{{QStringLiteral("t"), QStringLiteral("hola")}, {QStringLiteral("codigo"), codigo}};
    if (!asiento.isEmpty())
        m.insert(QStringLiteral("asiento"), asiento);
    enviar(m);
}

void PaginaDePrueba::alta(const QString &nombre, int personaje)
{
    enviar({{QStringLiteral("t"), QStringLiteral("alta")}, {QStringLiteral("nombre"), nombre}, {QStringLiteral("personaje"), personaje}});
}

void PaginaDePrueba::pulso(double hora)
{
    enviar({{QStringLiteral("t"), QStringLiteral("pulso")}, {QStringLiteral("hora"), hora}});
}

void PaginaDePrueba::respuesta(int ranura)
{
    enviar({{QStringLiteral("t"), QStringLiteral("respuesta")}, {QStringLiteral("ranura"), ranura}});
}

QJsonObject PaginaDePrueba::esperar(const QString &tipo, int ms)
{
    QJsonObject hallado;
    (void)QTest::qWaitFor(
        [&] {
            for (qsizetype i = 0; i < m_mensajes.size(); ++i) {
                if (!m_tomado[i] && m_mensajes[i].value(QStringLiteral("t")).toString() == tipo) {
                    m_tomado[i] = true;
                    hallado = m_mensajes[i];
                    return true;
                }
            }
            return false;
        },
        ms);
    return hallado;
}

QJsonObject PaginaDePrueba::esperarEstado(const QString &clave, int ms)
{
    if (!QTest::qWaitFor([&] { return ultimoEstado().value(QStringLiteral("estado")).toString() == clave; }, ms))
        return {};
    return ultimoEstado();
}

QJsonObject PaginaDePrueba::ultimoEstado() const
{
    for (qsizetype i = m_mensajes.size() - 1; i >= 0; --i)
        if (m_mensajes[i].value(QStringLiteral("t")).toString() == QLatin1String("estado"))
            return m_mensajes[i];
    return {};
}

bool PaginaDePrueba::esperarCierre(int ms)
{
    return QTest::qWaitFor([this] { return m_ws.state() == QAbstractSocket::UnconnectedState; }, ms);
}
