#pragma once
// A function of a shared library opened at run time (dlopen): found by its name, or said
// missing, in the player's words, in `problema`.
#include <QString>
#include <dlfcn.h>
#include <type_traits>

template <class Puntero>
void buscarFuncion(void *biblioteca, Puntero &puntero, const char *nombre, const char *deQue, QString &problema)
{
    void *simbolo = ::dlsym(biblioteca, nombre);
    puntero = reinterpret_cast<std::remove_reference_t<Puntero>>(simbolo);
    if (!simbolo)
        problema += QStringLiteral("falta %1 en %2; ").arg(QLatin1String(nombre), QLatin1String(deQue));
}
