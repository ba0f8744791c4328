// The module tribulon-transportes.so (see TransportesDiferidos.h): the serial ports and the
// local network of the two-player game, made from the environment. Transport itself is the
// program's: the program exports it to this module.
#include "platform/RedLocal.h"
#include "platform/SerialPort.h"
#include "platform/TransportesDiferidos.h"

namespace {

class TransportesDelEquipo : public Transports {
public:
    explicit TransportesDelEquipo(std::optional<int> contenido)
        : m_serie(QtSerialPorts::fromEnvironment())
        , m_red(configuracion(contenido))
    {
    }
    QStringList names() const override { return m_todos.names(); }
    std::unique_ptr<Transport> create(const QString &name) override { return m_todos.create(name); }

private:
    static RedLocalConfig configuracion(std::optional<int> contenido)
    {
        RedLocalConfig c = RedLocalConfig::fromEnvironment();
        c.contenido = contenido;
        return c;
    }

    QtSerialPorts m_serie;
    RedLocal m_red;
    TransportList m_todos{&m_serie, &m_red};
};

} // namespace

extern "C" Q_DECL_EXPORT Transports *tribulon_crear_transportes(int contenido)
{
    return new TransportesDelEquipo(contenido < 0 ? std::nullopt : std::optional<int>(contenido));
}
