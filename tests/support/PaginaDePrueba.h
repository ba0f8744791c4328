#pragma once
// A phone's page as a test sees it: a WebSocket client of the phones' server on the loopback
// network that sends the page's messages and keeps every message the game sent it.
#include <QJsonObject>
#include <QList>
#include <QWebSocket>

class PaginaDePrueba : public QObject {
    Q_OBJECT
public:
    explicit PaginaDePrueba(QObject *parent = nullptr);
    // Connects to ws://127.0.0.1:<port>/ws; false when it did not open within `ms`.
    bool conectar(quint16 port, int ms = 5000);
    void enviar(const QJsonObject &m);
    void enviarTexto(const QString &texto) { m_ws.sendTextMessage(texto); }
    void enviarBinario(const QByteArray &datos) { m_ws.sendBinaryMessage(datos); }
    // "hola" with the code (and the seat's token when given), "alta", "pulso", "respuesta".
    void hola(const QString &codigo, const QString &asiento = QString());
    void alta(const QString &nombre, int personaje);
    void pulso(double hora);
    void respuesta(int ranura);
    // The first message of kind `tipo` not taken yet, waiting up to `ms` for it; an empty
    // object when none came.
    QJsonObject esperar(const QString &tipo, int ms = 5000);
    // Waits up to `ms` until the last "estado" received is the state `clave`; that message,
    // or an empty object.
    QJsonObject esperarEstado(const QString &clave, int ms = 5000);
    // The last "estado" received so far.
    QJsonObject ultimoEstado() const;
    bool esperarCierre(int ms = 5000);
    bool abierta() const { return m_ws.state() == QAbstractSocket::ConnectedState; }
    // Every message received, in order.
    const QList<QJsonObject> &mensajes() const { return m_mensajes; }
    void cerrar() { m_ws.close(); }
    QWebSocket &socket() { return m_ws; }

private:
    QWebSocket m_ws;
    QList<QJsonObject> m_mensajes;
    QList<bool> m_tomado;
};
