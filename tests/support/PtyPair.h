#pragma once
// A pair of real pseudo-terminals joined to each other by socat, as a null-modem cable
// joins two serial ports: what one end writes, the other reads. Closed with the object.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    // False when socat is missing or the terminals did not appear.
    bool ok() const { return m_ok; }
    QString end(int i) const { return m_dir.filePath(i == 0 ? QStringLiteral("ttyA") : QStringLiteral("ttyB")); }
    // Pulls the cable: socat ends and both terminals lose their other side.
    void close();

private:
    QTemporaryDir m_dir;
    QProcess m_socat;
    bool m_ok = false;
};
