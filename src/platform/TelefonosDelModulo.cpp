// The module tribulon-telefonos.so (see Telefonos.h): the phones' server.
#include "platform/ServidorDeTelefonos.h"

extern "C" Q_DECL_EXPORT Telefonos *tribulon_crear_telefonos(const ConfigTelefonos &config, Clock &clock)
{
    return new ServidorDeTelefonos(config, clock);
}
