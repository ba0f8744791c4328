#include "model/Tablero.h"

#include "data/GameRules.h"
#include "data/TablasDelJuego.h"
#include "platform/Random.h"

Tablero sortearTablero(TablasDelJuego &tablas, Random &rnd)
{
    Tablero t;
    const int n = tablas.numeroDeCategorias();
    std::array<bool, gamedb::kMaxCategorias> libre{};
    for (int key = 1; key <= n - 1; ++key)
        libre[size_t(key)] = true;
    for (CategoriaDelTablero &c : t.categorias) {
        int x;
        do {
            x = rnd.draw(n - 1);
        } while (!libre[size_t(x)]);
        libre[size_t(x)] = false;
        c = {x, tablas.categoria(x).value_or(QString())};
    }

    int k = 0;
    for (const CategoriaDelTablero &c : t.categorias) {
        // The start-up check guarantees every playable category its ten questions.
        std::vector<qint16> candidatas = tablas.primerasPreguntas(*c.clave, gamedb::kPreguntasPorCategoria);
        candidatas.resize(gamedb::kPreguntasPorCategoria);
        std::array<bool, gamedb::kPreguntasPorCategoria> libres;
        libres.fill(true);
        for (int j = 0; j < 5; ++j) {
            int x;
            do {
                x = rnd.draw(gamedb::kPreguntasPorCategoria);
            } while (!libres[size_t(x - 1)]);
            libres[size_t(x - 1)] = false;
            const int clave = candidatas[size_t(x - 1)];
            const TextosPregunta textos = tablas.pregunta(clave).value_or(TextosPregunta{});
            t.preguntas[size_t(k++)] = {clave, textos.pregunta, textos.respuestas};
        }
    }
    return t;
}
