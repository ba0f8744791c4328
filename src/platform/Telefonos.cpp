#include "platform/Telefonos.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QSettings>

ConfigTelefonos ConfigTelefonos::leer(const QSettings *settings)
{
    ConfigTelefonos c;
    auto puerto = [&c](const QVariant &v) {
        bool ok = false;
        const int p = v.toInt(&ok);
        if (ok && p >= 1024 && p <= 65535)
            c.puerto = quint16(p);
    };
    if (settings)
        puerto(settings->value(QStringLiteral("telefonos/puerto")));
    if (qEnvironmentVariableIsSet("TRIBULON_TELEFONOS_PUERTO"))
        puerto(qEnvironmentVariable("TRIBULON_TELEFONOS_PUERTO"));
    c.soloEsteEquipo = qEnvironmentVariableIsSet("TRIBULON_TELEFONOS_LOCAL");
    return c;
}

// The module stays loaded for the rest of the run: the server's code lives in it.
std::unique_ptr<Telefonos> cargarTelefonos(const ConfigTelefonos &config, Clock &clock, QString &problema)
{
    QLibrary modulo(QCoreApplication::applicationDirPath() + QStringLiteral("/Modulos/tribulon-telefonos.so"));
    const auto crear = reinterpret_cast<CrearTelefonos>(modulo.resolve(kFuncionDeTelefonos));
    if (!crear) {
        problema = modulo.errorString();
        return nullptr;
    }
    return std::unique_ptr<Telefonos>(crear(config, clock));
}
