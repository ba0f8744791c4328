/*
 * Keeps the player's settings in an INI file through QSettings. abrir opens it; when the file
 * cannot be read, abrir sets it aside under a time-stamped name and starts anew. The readers turn
 * the stored words and numbers back into values, and anything missing or unknown gives the
 * default: maximised, and the first time to answer. The writers sync at once.
 */
#include "platform/Ajustes.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <iterator>

namespace ajustes {

namespace {
const QString kVentana = QStringLiteral("ventana/estado");
const QString kGeometria = QStringLiteral("ventana/geometria");
const QString kAntes = QStringLiteral("ventana/antes");
const QString kSegundosClave = QStringLiteral("juego/segundosParaContestar");

// ~/.config/Tribulon/Tribulon.conf (XDG_CONFIG_HOME), unless another file is named.
std::unique_ptr<QSettings> nuevo(const QString &ruta)
{
    const QString archivo = !ruta.isEmpty() ? ruta
                                            : QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                                  + QStringLiteral("/Tribulon/Tribulon.conf");
    return std::make_unique<QSettings>(archivo, QSettings::IniFormat);
}
} // namespace

std::unique_ptr<QSettings> abrir(const QString &ruta)
{
    auto s = nuevo(ruta);
    if (s->status() == QSettings::NoError)
        return s;
    // Unreadable: set aside (for whoever wants to look at it) and begin again.
    const QString archivo = s->fileName();
    s.reset();
    const QString aparte = archivo + QStringLiteral(".dañado-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // When the rename fails, the file is removed, so the new QSettings never reads the damaged one
    // again.
    if (!QFile::rename(archivo, aparte))
        QFile::remove(archivo);
    return nuevo(ruta);
}

Estado leerVentana(const QSettings &s)
{
    Estado e;
    const QString v = s.value(kVentana).toString();
    if (v == QLatin1String("completa")) {
        e.ventana = Ventana::PantallaCompleta;
        const QRect g = s.value(kGeometria).toRect();
        // Leaving full screen returns to Normal only when both the word and a valid rectangle were
        // stored; otherwise antes stays Maximizada.
        if (s.value(kAntes).toString() == QLatin1String("normal") && g.isValid()) {
            e.antes = Ventana::Normal;
            e.geometria = g;
        }
    } else if (v == QLatin1String("normal")) {
        const QRect g = s.value(kGeometria).toRect();
        // A normal window with no valid rectangle is read as maximised, as is any other word or
        // none.
        if (g.isValid()) {
            e.ventana = Ventana::Normal;
            e.geometria = g;
        }
    }
    return e;
}

void guardarVentana(QSettings &s, const Estado &e)
{
    switch (e.ventana) {
    case Ventana::PantallaCompleta:
        s.setValue(kVentana, QStringLiteral("completa"));
        if (e.antes == Ventana::Normal) {
            s.setValue(kAntes, QStringLiteral("normal"));
            s.setValue(kGeometria, e.geometria);
        } else {
            s.setValue(kAntes, QStringLiteral("maximizada"));
        }
        break;
    case Ventana::Maximizada: s.setValue(kVentana, QStringLiteral("maximizada")); break;
    case Ventana::Normal:
        s.setValue(kVentana, QStringLiteral("normal"));
        s.setValue(kGeometria, e.geometria);
        break;
    }
    s.sync();
}

bool geometriaUtil(const QRect &g, const QList<QRect> &pantallas)
{
    if (!g.isValid() || g.width() < 400 || g.height() < 300)
        return false;
    for (const QRect &p : pantallas) {
        const QRect comun = g & p;
        // A screen takes g when g exceeds it by at most 16 pixels each way and at least half of g
        // lies on it, with areas in 64 bits. For example, an 800 x 600 rectangle half on a screen
        // gives 240000 * 2 >= 480000, so it is taken.
        if (g.width() <= p.width() + 16 && g.height() <= p.height() + 16
            && qint64(comun.width()) * comun.height() * 2 >= qint64(g.width()) * g.height())
            return true;
    }
    return false;
}

int leerSegundos(const QSettings &s)
{
    bool ok = false;
    const int v = s.value(kSegundosClave).toInt(&ok);
    // A missing, non-numeric or unlisted value gives kSegundos[0]; for example, a stored 15 reads
    // as 5.
    return ok && std::find(std::begin(kSegundos), std::end(kSegundos), v) != std::end(kSegundos) ? v : kSegundos[0];
}

void guardarSegundos(QSettings &s, int segundos)
{
    s.setValue(kSegundosClave, segundos);
    s.sync();
}

} // namespace ajustes
