#pragma once
// The phones' server (see Telefonos.h): Qt's HTTP server serves the page and its files
// from the resources, and hands the WebSocket connections of the pages here. Every page
// message is checked before anything is done with it: its size, its rate, its kind and
// fields, the join code, the seat's token. The module tribulon-telefonos.so holds it; the
// tests link it directly.
#include "platform/Clock.h"
#include "platform/Telefonos.h"

#include <QHttpServer>
#include <QObject>
#include <QWebSocket>
#include <deque>
#include <map>

class ServidorDeTelefonos : public QObject, public Telefonos {
    Q_OBJECT
public:
    // Pages that have not taken a seat yet, at most: more connections are turned away.
    static constexpr int kMaxSinAsiento = 24;
    // A page says who it is within this long, or is closed.
    static constexpr int kMsParaSaludar = 5000;
    // Messages a page may send in a second (more are dropped unread).
    static constexpr int kMensajesPorSegundo = 40;
    static constexpr int kMaxMensaje = 1024;
    // Round trips kept per seat (the last ten seconds); the quickest of them gives the
    // phone's clock offset: the more of them, the likelier one went quickly both ways.
    static constexpr int kMuestras = 40;
    static constexpr int kMsEntrePings = 250;
    static constexpr int kPingsRapidos = 5;  // 100 ms apart, once a page takes its seat

    ServidorDeTelefonos(const ConfigTelefonos &config, Clock &clock);
    ~ServidorDeTelefonos() override;

    bool abrir() override;
    QString problema() const override { return m_problema; }
    QString direccion() const override;
    QString codigo() const override { return m_codigo; }
    quint16 puerto() const override { return m_puerto; }
    quint16 puertoPedido() const override { return m_config.puerto; }
    std::vector<std::vector<bool>> qr() const override;
    void altas(const std::vector<Libre> &libres, const QString &cerradas) override;
    void retratos(const QByteArray &jpeg) override { m_retratos = jpeg; }
    void estado(int asiento, const Estado &e) override;
    void cerrar() override;

    // The seat's phone clock offset (phone minus game, ms), once a round trip gave one.
    std::optional<double> desfase(int asiento) const;
    // The pages connected now.
    int paginas() const { return int(m_paginas.size()); }

private:
    struct Muestra {
        qint64 ida = 0;  // the round trip, ms
        double desfase = 0;
    };
    struct Asiento {
        QString token;
        QString nombre;
        int personaje = 0;
        QWebSocket *pagina = nullptr;
        bool visto = false;  // a page has held it
        std::optional<Estado> estado;
        std::deque<Muestra> muestras;
        std::map<int, qint64> pings;  // number → when it left
        int siguientePing = 0;
        int pingsRapidos = 0;
        qint64 ultimoPing = 0;
    };
    struct Pagina {
        int asiento = -1;
        bool saludo = false;
        qint64 abierta = 0;
        qint64 segundo = 0;  // the second its messages are counted in
        int mensajes = 0;
    };

    void conexionNueva();
    void mensaje(QWebSocket *ws, const QString &texto);
    void hola(QWebSocket *ws, Pagina &p, const QJsonObject &m);
    void pedirAlta(QWebSocket *ws, Pagina &p, const QJsonObject &m);
    void eco(Asiento &a, const QJsonObject &m);
    void pulso(int asiento, const QJsonObject &m);
    void sentar(QWebSocket *ws, int asiento);
    void elegir(QWebSocket *ws, const QString &aviso);
    void enviar(QWebSocket *ws, const QJsonObject &m);
    void enviarEstado(const Asiento &a);
    // Tells the page why and closes it.
    void despedir(QWebSocket *ws, const QString &tipo, const QString &texto);
    void perdida(QWebSocket *ws);
    void latido();

    ConfigTelefonos m_config;
    Clock &m_clock;
    QHttpServer m_http;
    std::unique_ptr<Timer> m_latido;
    QString m_problema;
    QString m_direccionIp;
    QString m_codigo;
    quint16 m_puerto = 0;
    bool m_abierto = false;
    std::vector<Libre> m_libres;
    QString m_cerradas;
    QByteArray m_retratos;
    std::vector<Asiento> m_asientos;
    std::map<QWebSocket *, Pagina> m_paginas;
};
