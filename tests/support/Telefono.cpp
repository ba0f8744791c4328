/*
 * Runs a Python helper script as a child process and exchanges one compact JSON object per line
 * with it over its standard input and output. enviar writes a command, respuesta polls for one
 * complete output line, and orden chains the two. Failures come back as objects with "ok" false,
 * never as exceptions. The destructor asks the script to quit and kills it after ten seconds.
 */
#include "support/Telefono.h"

#include <QElapsedTimer>
#include <QJsonDocument>

Telefono::Telefono()
{
    // The script's standard error goes straight to the test's own, so only JSON lines arrive on
    // the channel that is read.
    m_proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_proceso.setReadChannel(QProcess::StandardOutput);
    m_proceso.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TRIBULON_SOURCE_DIR "/tests/support/telefono.py")});
}

Telefono::~Telefono()
{
    if (m_proceso.state() == QProcess::NotRunning)
        return;
    enviar({{QStringLiteral("orden"), QStringLiteral("salir")}});
    m_proceso.closeWriteChannel();
    if (!m_proceso.waitForFinished(10000)) {
        m_proceso.kill();
        m_proceso.waitForFinished();
    }
}

void Telefono::enviar(const QJsonObject &o)
{
    m_proceso.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
    m_proceso.waitForBytesWritten(1000);
}

QJsonObject Telefono::respuesta(int ms)
{
    QElapsedTimer t;
    t.start();
    // Waiting in 100 ms slices lets the loop notice both a process that has ended and an expired
    // `ms`.
    while (!m_proceso.canReadLine()) {
        if (m_proceso.state() == QProcess::NotRunning || t.elapsed() > ms)
            return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("el teléfono no contestó")}};
        m_proceso.waitForReadyRead(100);
    }
    const QJsonObject r = QJsonDocument::fromJson(m_proceso.readLine()).object();
    // Unparseable text and an empty object "{}" are both taken as unreadable.
    if (r.isEmpty())
        return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("respuesta ilegible")}};
    return r;
}

QJsonObject Telefono::orden(const QJsonObject &o, int ms)
{
    enviar(o);
    return respuesta(ms);
}
