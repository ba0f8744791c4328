#pragma once
// A phone of the group game for the tests that drive the real program: a headless Chromium
// page (support/telefono.py) spoken to in JSON lines. Loopback addresses only.
#include <QJsonObject>
#include <QProcess>
#include <QString>

class Telefono {
public:
    Telefono();
    ~Telefono();

    // One command ("orden" and its fields) and its answer; {"ok": false, "error": …} when the
    // phone refused it or did not answer within `ms`.
    QJsonObject orden(const QJsonObject &o, int ms = 30000);
    // The same in two halves, to give two phones their commands at the same moment.
    void enviar(const QJsonObject &o);
    QJsonObject respuesta(int ms = 30000);

    QJsonObject abrir(const QString &url) { return orden({{QStringLiteral("orden"), QStringLiteral("abrir")}, {QStringLiteral("url"), url}}); }
    QJsonObject estado() { return orden({{QStringLiteral("orden"), QStringLiteral("estado")}}); }
    QJsonObject unirse(const QString &nombre, int personaje)
    {
        return orden({{QStringLiteral("orden"), QStringLiteral("unirse")}, {QStringLiteral("nombre"), nombre}, {QStringLiteral("personaje"), personaje}});
    }
    QJsonObject contestar(int ranura) { return orden({{QStringLiteral("orden"), QStringLiteral("contestar")}, {QStringLiteral("ranura"), ranura}}); }
    QJsonObject recargar() { return orden({{QStringLiteral("orden"), QStringLiteral("recargar")}}); }
    // Waits until the page shows the state `clave` ("pulse", "conteste", "elegir", …); the
    // page's state then ("ok" false when it did not come).
    QJsonObject esperar(const QString &clave, int ms = 10000)
    {
        return orden({{QStringLiteral("orden"), QStringLiteral("esperar")}, {QStringLiteral("estado"), clave}, {QStringLiteral("ms"), ms}}, ms + 10000);
    }
    static QJsonObject pulsar() { return {{QStringLiteral("orden"), QStringLiteral("pulsar")}}; }

private:
    QProcess m_proceso;
};
