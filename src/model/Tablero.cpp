#include "model/Tablero.h"

#include "data/ContentSources.h"
#include "data/GameRules.h"
#include "data/TablasDelJuego.h"
#include "platform/Random.h"

#include <QSet>
#include <algorithm>
#include <vector>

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
            t.preguntas[size_t(k++)] = {clave, textos.pregunta, textos.respuestas, QString()};
        }
    }
    return t;
}

Tablero sortearTablero(const Paquetes::ParaElTablero &categorias, const QHash<QString, qint64> &hechas, Random &rnd)
{
    constexpr int kColumnas = int(std::tuple_size_v<decltype(Tablero::categorias)>);
    std::vector<const CategoriaEnJuego *> elegidas;
    QSet<QString> nombres;
    // Draws among the categories of `de` not on the board yet (and, with `distintos`, whose
    // name is not either), until the board is full or none is left.
    auto sortearDe = [&](const Paquetes::Categorias &de, bool distintos) {
        std::vector<const CategoriaEnJuego *> libres;
        for (const auto &c : de)
            if (std::find(elegidas.begin(), elegidas.end(), c.get()) == elegidas.end())
                libres.push_back(c.get());
        while (int(elegidas.size()) < kColumnas) {
            if (distintos)
                std::erase_if(libres, [&](const CategoriaEnJuego *c) { return nombres.contains(content::plainText(c->nombre)); });
            if (libres.empty())
                return;
            const size_t x = size_t(rnd.draw(int(libres.size())) - 1);
            elegidas.push_back(libres[x]);
            nombres.insert(content::plainText(libres[x]->nombre));
            libres.erase(libres.begin() + std::ptrdiff_t(x));
        }
    };
    sortearDe(categorias.enJuego, true);
    const size_t enJuego = elegidas.size();
    sortearDe(categorias.relleno, true);
    // Only a game database whose categories share names gives fewer than six names in all:
    // a name then comes twice rather than a column staying empty.
    sortearDe(categorias.enJuego, false);
    sortearDe(categorias.relleno, false);
    // The sets in play, drawn first, would always take the left columns.
    if (enJuego < elegidas.size())
        for (size_t i = 0; i + 1 < elegidas.size(); ++i)
            std::swap(elegidas[i], elegidas[i + size_t(rnd.draw(int(elegidas.size() - i))) - 1]);

    Tablero t;
    for (size_t col = 0; col < elegidas.size(); ++col) {
        const CategoriaEnJuego &c = *elegidas[col];
        t.categorias[col] = {c.idCategoria ? std::optional<int>(c.idCategoria) : std::nullopt, c.nombre};
        std::vector<int> orden = ordenParaElSorteo(c.preguntas, hechas, rnd);
        orden.resize(std::min<size_t>(orden.size(), 5));
        // The five taken go to the buttons in random order: a question's value does not
        // depend on when it was asked before.
        for (int fila = 0; fila < int(orden.size()); ++fila) {
            const int j = fila + rnd.draw(int(orden.size()) - fila) - 1;
            std::swap(orden[size_t(fila)], orden[size_t(j)]);
            const PreguntaEnJuego &q = c.preguntas[size_t(orden[size_t(fila)])];
            t.preguntas[col * 5 + size_t(fila)] = {q.idPregunta ? std::optional<int>(q.idPregunta) : std::nullopt, q.textos.pregunta,
                                                    q.textos.respuestas, q.clave};
        }
    }
    return t;
}

PreguntaEnJuego enJuego(const PreguntaDelTablero &p)
{
    return PreguntaEnJuego{p.enHistorial, qint16(p.clave.value_or(0)), TextosPregunta{p.pregunta, p.respuestas}};
}
