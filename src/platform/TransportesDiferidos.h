#pragma once
// The ways to join the other computer of a two-player game, loaded the first time they are
// asked for. The serial ports (Qt SerialPort) and "Red local" (Qt Network) live in a module
// of their own in the program's folder Modulos/, tribulon-transportes.so (a folder of its
// own: a shared object right in lib/tribulon would make the package run ldconfig for a
// module nobody links against), so that the program starts
// without loading either library, nor the dozen more they bring (udev, Kerberos, libproxy…),
// and loads them when the connection window first lists the transports.
//
// The module offers one function, kFuncionDelModulo: given the game database's content
// version (which "Red local" tells the other game), it makes the serial ports "Comm1" and
// "Comm2" (TRIBULON_COMM1, TRIBULON_COMM2) and "Red local" (TRIBULON_RED_PUERTO,
// TRIBULON_RED_DIFUSION, TRIBULON_RED_OTRO), in that order, from the environment.
#include "platform/Transport.h"

#include <optional>

// The module's function: a new list of the transports, which the caller owns.
// `contenido` is the content version, or negative when there is none.
using CrearTransportes = Transports *(*)(int contenido);
inline constexpr const char *kFuncionDelModulo = "tribulon_crear_transportes";

class TransportesDiferidos : public Transports {
public:
    TransportesDiferidos(QString modulo, std::optional<int> contenido);
    ~TransportesDiferidos() override;
    // The module beside the running program.
    static QString moduloJuntoAlPrograma();

    // Loads the module the first time; a module that cannot be loaded offers nothing (and
    // says why on standard error, once).
    QStringList names() const override;
    std::unique_ptr<Transport> create(const QString &name) override;
    // Whether the module has been loaded.
    bool cargados() const { return m_cargados != nullptr; }

private:
    Transports *cargar() const;

    QString m_modulo;
    std::optional<int> m_contenido;
    mutable std::unique_ptr<Transports> m_cargados;
    mutable bool m_intentado = false;
};
