/*
 * Loads the transports module on first need: names() and create() both go through cargar(), which
 * resolves kFuncionDelModulo once and keeps the list it makes. Later calls return that list, or
 * null when the first attempt failed.
 */
#include "platform/TransportesDiferidos.h"

#include <QCoreApplication>
#include <QLibrary>
#include <cstdio>

TransportesDiferidos::TransportesDiferidos(QString modulo, std::optional<int> contenido)
    : m_modulo(std::move(modulo))
    , m_contenido(contenido)
{
}

TransportesDiferidos::~TransportesDiferidos() = default;

QString TransportesDiferidos::moduloJuntoAlPrograma()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Modulos/tribulon-transportes.so");
}

// The module stays loaded for the rest of the run: the transports' code lives in it.
Transports *TransportesDiferidos::cargar() const
{
    if (m_intentado)
        return m_cargados.get();
    // Set before the attempt, so a failure is reported once and never retried.
    m_intentado = true;
    QLibrary modulo(m_modulo);
    const auto crear = reinterpret_cast<CrearTransportes>(modulo.resolve(kFuncionDelModulo));
    if (!crear) {
        std::fprintf(stderr, "Tribulon: no se pudieron cargar los transportes: %s\n", qPrintable(modulo.errorString()));
        std::fflush(stderr);
        return nullptr;
    }
    // No content version travels as -1, as the module's function expects.
    m_cargados.reset(crear(m_contenido.value_or(-1)));
    return m_cargados.get();
}

QStringList TransportesDiferidos::names() const
{
    const Transports *t = cargar();
    return t ? t->names() : QStringList();
}

std::unique_ptr<Transport> TransportesDiferidos::create(const QString &name)
{
    Transports *t = cargar();
    return t ? t->create(name) : nullptr;
}
