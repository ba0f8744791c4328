#include "game/Tablero.h"

#include "data/GameRules.h"
#include "platform/Random.h"
#include "platform/TableCursor.h"

Tablero sortearTablero(TableCursor &cat, TableCursor &preg, Random &rnd)
{
    Tablero t;
    cat.selectIndex(QStringLiteral("pkCategorias"));
    const int n = cat.recordCount();
    std::array<bool, gamedb::kMaxCategorias> libre{};
    for (int key = 1; key <= n - 1; ++key)
        libre[size_t(key)] = true;
    for (int c = 0; c < 6; ++c) {
        int x;
        do {
            x = rnd.draw(n - 1);
        } while (!libre[size_t(x)]);
        libre[size_t(x)] = false;
        cat.seek(x);
        t.nombres[size_t(c)] = cat.field(QStringLiteral("Categoria")).toString();
        t.categorias[size_t(c)] = qint16(cat.field(QStringLiteral("IdCategoria")).toInt());
    }

    preg.selectIndex(QStringLiteral("PreguntasIdCategoria"));
    int k = 0;
    for (int c = 0; c < 6; ++c) {
        preg.moveFirst();
        // The start-up check guarantees the category's questions; never run past the end.
        while (!preg.noMatch() && preg.field(QStringLiteral("IdCategoria")).toInt() != t.categorias[size_t(c)])
            preg.moveNext();
        std::array<qint16, gamedb::kPreguntasPorCategoria> candidatas{};
        std::array<bool, gamedb::kPreguntasPorCategoria> libres{};
        for (int i = 0; i < gamedb::kPreguntasPorCategoria; ++i) {
            candidatas[size_t(i)] = qint16(preg.field(QStringLiteral("IdPregunta")).toInt());
            libres[size_t(i)] = true;
            preg.moveNext();
        }
        for (int j = 0; j < 5; ++j) {
            int x;
            do {
                x = rnd.draw(gamedb::kPreguntasPorCategoria);
            } while (!libres[size_t(x - 1)]);
            libres[size_t(x - 1)] = false;
            t.preguntas[size_t(k++)] = candidatas[size_t(x - 1)];
        }
    }
    return t;
}

QString captionDeCategoria(const QString &name)
{
    return QString(name).replace(QLatin1Char('&'), QStringLiteral("&&"));
}
