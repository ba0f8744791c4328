#include "platform/SerialPort.h"

#include <QFileInfo>
#include <QSerialPort>
#include <cstdio>

namespace {

class QtPort : public Transport {
public:
    explicit QtPort(QString device)
        : m_device(std::move(device))
    {
        connect(&m_port, &QSerialPort::readyRead, this, &Transport::bytesReceived);
        connect(&m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) { onError(e); });
    }

    OpenResult open(QString *error) override
    {
        if (m_port.isOpen())
            return OpenResult::Opened;
        if (m_device.isEmpty() || !QFileInfo::exists(m_device))
            return OpenResult::NoSuchPort;
        m_port.setPortName(m_device);
        // What goes wrong while opening is told by the result, never by failed(): the
        // caller is not listening for it yet.
        m_opening = true;
        const bool ok = m_port.open(QIODevice::ReadWrite);
        if (!ok) {
            m_opening = false;
            const auto e = m_port.error();
            if (e == QSerialPort::DeviceNotFoundError)
                return OpenResult::NoSuchPort;
            tellStandardError(QStringLiteral("no se pudo abrir %1").arg(m_device));
            if (error) {
                if (e == QSerialPort::PermissionError)
                    *error = QStringLiteral("No tiene permiso para usar el puerto %1, o otro programa lo está usando. "
                                            "Su usuario debe pertenecer al grupo «dialout» (sudo adduser $USER dialout) "
                                            "y volver a iniciar la sesión.").arg(m_device);
                else
                    *error = QStringLiteral("No se pudo abrir el puerto %1.").arg(m_device);
            }
            return OpenResult::Failed;
        }
        m_port.setBaudRate(QSerialPort::Baud9600);
        m_port.setDataBits(QSerialPort::Data8);
        m_port.setParity(QSerialPort::NoParity);
        m_port.setStopBits(QSerialPort::OneStop);
        m_port.setFlowControl(QSerialPort::NoFlowControl);
        m_port.setReadBufferSize(0);
        m_opening = false;
        return OpenResult::Opened;
    }

    bool isOpen() const override { return m_port.isOpen(); }
    void close() override
    {
        if (m_port.isOpen())
            m_port.close();
    }

    bool send(const QByteArray &bytes) override
    {
        if (!m_port.isOpen())
            return false;
        if (m_port.write(bytes) != bytes.size())
            return false;
        m_port.flush();
        return true;
    }

    QByteArray readAll() override { return m_port.isOpen() ? m_port.readAll() : QByteArray(); }

    void discardInput() override
    {
        if (!m_port.isOpen())
            return;
        m_port.clear(QSerialPort::Input);
        m_port.readAll();
    }

    QString description() const override { return QStringLiteral("el puerto serie %1").arg(m_device); }

private:
    // The system's own words, in whatever language it speaks, are for whoever looks into
    // the problem: they go to standard error, never to the player.
    void tellStandardError(const QString &what) const
    {
        std::fprintf(stderr, "Tribulon: %s: %s\n", qPrintable(what), qPrintable(m_port.errorString()));
        std::fflush(stderr);
    }

    void onError(QSerialPort::SerialPortError e)
    {
        if (e == QSerialPort::NoError || m_opening || !m_port.isOpen())
            return;
        // A vanished device keeps reporting errors: close on the first one and say so once.
        if (e == QSerialPort::ResourceError || e == QSerialPort::ReadError || e == QSerialPort::WriteError
            || e == QSerialPort::UnknownError) {
            tellStandardError(QStringLiteral("el puerto %1 falló").arg(m_device));
            m_port.close();
            emit failed(QStringLiteral("Se perdió la conexión con el otro equipo: el puerto serie %1 dejó de responder.")
                            .arg(m_device));
        }
    }

    QString m_device;
    QSerialPort m_port;
    bool m_opening = false;
};

} // namespace

QtSerialPorts QtSerialPorts::fromEnvironment()
{
    const QString comm1 = qEnvironmentVariable("TRIBULON_COMM1", QStringLiteral("/dev/ttyS0"));
    const QString comm2 = qEnvironmentVariable("TRIBULON_COMM2", QStringLiteral("/dev/ttyS1"));
    return QtSerialPorts(comm1, comm2);
}

std::unique_ptr<Transport> QtSerialPorts::create(const QString &name)
{
    const int port = names().indexOf(name) + 1;
    if (port == 0)
        return nullptr;
    return std::make_unique<QtPort>(device(port));
}
