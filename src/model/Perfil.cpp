/*
 * Takes a typed name without its end spaces, and gives the reason it is refused when it is empty
 * or equals the failure notice of the network protocol.
 */
#include "model/Perfil.h"

#include "link/Protocolo.h"

NombreEscrito tomarNombre(const QString &escrito)
{
    NombreEscrito n{escrito.trimmed(), QString()};
    if (n.nombre.isEmpty())
        n.rechazo = QStringLiteral("Escriba su nombre porfavor");
    else if (n.nombre == enlace::kAvisoDeFallo)
        n.rechazo = QStringLiteral("«%1» no puede ser un nombre: el juego en red lo usa para avisar que la comunicación "
                                   "falló. Escriba otro nombre.")
                        .arg(n.nombre);
    return n;
}
