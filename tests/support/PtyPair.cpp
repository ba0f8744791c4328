#include "support/PtyPair.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

PtyPair::PtyPair()
{
    m_socat.setProgram(QStringLiteral("socat"));
    m_socat.setArguments({QStringLiteral("pty,raw,echo=0,link=%1").arg(end(0)),
                          QStringLiteral("pty,raw,echo=0,link=%1").arg(end(1))});
    m_socat.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_socat.start();
    if (!m_socat.waitForStarted(5000))
        return;
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        if (QFileInfo::exists(end(0)) && QFileInfo::exists(end(1))) {
            m_ok = true;
            return;
        }
        if (m_socat.state() != QProcess::Running)
            return;
        QThread::msleep(10);
    }
}

PtyPair::~PtyPair()
{
    close();
}

void PtyPair::close()
{
    if (m_socat.state() == QProcess::NotRunning)
        return;
    m_socat.terminate();
    if (!m_socat.waitForFinished(3000))
        m_socat.kill();
    m_socat.waitForFinished(3000);
}
