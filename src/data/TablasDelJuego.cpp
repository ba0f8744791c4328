/*
 * Reads the game database through four table cursors that the object owns, handing out copies of
 * rows. Category names and question texts are read into hashes once, on first use, and later
 * lookups go through those. The character list and a category's question keys walk a cursor each
 * time, after putting it on the index they need. The honour roll is read again on every request
 * and is updated inside one transaction. sortearTablero builds a board from these lookups.
 */
#include "data/TablasDelJuego.h"

#include "data/GameDatabase.h"
#include "data/GameRules.h"
#include "model/Tablero.h"
#include "platform/Random.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// The content tables never change while the game runs: their rows are read again only
// when another order is wanted.
void ordenar(TableCursor &rst, const QString &index)
{
    if (rst.currentIndex() != index)
        rst.selectIndex(index);
}

} // namespace

TablasDelJuego::TablasDelJuego(const GameDatabase &db, TableCursor::ErrorHandler onError)
    : m_db(db.connection())
    , m_onError(std::move(onError))
{
    m_personajes = db.openTable(QStringLiteral("Personajes"), m_onError);
    m_preguntas = db.openTable(QStringLiteral("Preguntas"), m_onError);
    m_record = db.openTable(QStringLiteral("Record"), m_onError);
    m_categorias = db.openTable(QStringLiteral("Categorias"), m_onError);
}

TablasDelJuego::~TablasDelJuego() = default;

std::vector<FichaPersonaje> TablasDelJuego::personajes(int n)
{
    TableCursor &rst = *m_personajes;
    std::vector<FichaPersonaje> fichas;
    ordenar(rst, QStringLiteral("pkPersonajes"));
    rst.moveFirst();
    // Stops at n rows or at the table's end, whichever comes first: a shorter table gives fewer
    // entries, and n of zero or less gives none.
    for (int i = 0; i < n && !rst.noMatch(); ++i) {
        fichas.push_back({qint16(rst.field(QStringLiteral("IDPersonaje")).toInt()), rst.field(QStringLiteral("NombrePer")).toString(),
                          rst.field(QStringLiteral("Nacionalidad")).toString(), rst.field(QStringLiteral("Descripcion")).toString()});
        rst.moveNext();
    }
    return fichas;
}

int TablasDelJuego::numeroDeCategorias()
{
    ordenar(*m_categorias, QStringLiteral("pkCategorias"));
    // Counts every row of the table, the reserved last category included; sortearTablero subtracts
    // one for it.
    return m_categorias->recordCount();
}

const QHash<int, QString> &TablasDelJuego::nombresDeCategorias()
{
    // Filled on the first call and kept for the object's life; with a duplicate IdCategoria,
    // insert keeps the row that comes later in pkCategorias order.
    if (!m_nombresDeCategorias) {
        TableCursor &rst = *m_categorias;
        ordenar(rst, QStringLiteral("pkCategorias"));
        m_nombresDeCategorias.emplace();
        for (rst.moveFirst(); !rst.noMatch(); rst.moveNext())
            m_nombresDeCategorias->insert(rst.field(QStringLiteral("IdCategoria")).toInt(),
                                          rst.field(QStringLiteral("Categoria")).toString());
    }
    return *m_nombresDeCategorias;
}

const QHash<int, TextosPregunta> &TablasDelJuego::textosDePreguntas()
{
    if (!m_textosDePreguntas) {
        TableCursor &rst = *m_preguntas;
        ordenar(rst, QStringLiteral("pkPreguntas"));
        m_textosDePreguntas.emplace();
        // Column order matches respuestas: the right answer goes to slot 0, the three wrong ones
        // to slots 1 to 3.
        const char *campos[] = {"RespCorrecta", "RespInc1", "RespInc2", "RespInc3"};
        for (rst.moveFirst(); !rst.noMatch(); rst.moveNext()) {
            TextosPregunta t;
            t.pregunta = rst.field(QStringLiteral("Pregunta")).toString();
            for (size_t a = 0; a < t.respuestas.size(); ++a)
                t.respuestas[a] = rst.field(QLatin1String(campos[a])).toString();
            m_textosDePreguntas->insert(rst.field(QStringLiteral("IdPregunta")).toInt(), t);
        }
    }
    return *m_textosDePreguntas;
}

std::optional<QString> TablasDelJuego::categoria(int key)
{
    const auto &names = nombresDeCategorias();
    const auto it = names.find(key);
    if (it == names.end())
        return std::nullopt;
    return *it;
}

std::vector<qint16> TablasDelJuego::primerasPreguntas(int categoria, int n)
{
    TableCursor &rst = *m_preguntas;
    ordenar(rst, QStringLiteral("PreguntasIdCategoria"));
    rst.moveFirst();
    // Skips to the first row of the category; with no such row the cursor runs off the end and the
    // result is empty.
    while (!rst.noMatch() && rst.field(QStringLiteral("IdCategoria")).toInt() != categoria)
        rst.moveNext();
    std::vector<qint16> keys;
    // After that first row the category is not checked, so when the category has fewer than n
    // questions the rest come from the category that follows in the index.
    for (int i = 0; i < n && !rst.noMatch(); ++i) {
        keys.push_back(qint16(rst.field(QStringLiteral("IdPregunta")).toInt()));
        rst.moveNext();
    }
    return keys;
}

bool TablasDelJuego::hayPregunta(int key)
{
    return textosDePreguntas().contains(key);
}

std::optional<TextosPregunta> TablasDelJuego::pregunta(int key)
{
    const auto &textos = textosDePreguntas();
    const auto it = textos.find(key);
    if (it == textos.end())
        return std::nullopt;
    return *it;
}

std::vector<Puesto> TablasDelJuego::cuadroDeHonor()
{
    TableCursor &rst = *m_record;
    // selectIndex here, not ordenar: Record is the one table that is written, so its rows are read
    // again on each request and the roll shows the latest scores.
    rst.selectIndex(QStringLiteral("pkRecord"));
    std::vector<Puesto> roll;
    for (rst.moveFirst(); !rst.noMatch(); rst.moveNext())
        roll.push_back({rst.field(QStringLiteral("Jugador")).toString(), rst.field(QStringLiteral("Puntaje")).toDouble()});
    return roll;
}

TablasDelJuego::Entrada TablasDelJuego::entrarAlCuadro(const QString &jugador, int puntaje, QString *error)
{
    QSqlQuery q(m_db);
    // Reports the error of q, the last statement run on it, undoes the transaction only when it
    // was begun, and reads the rows again so the cursor matches the database.
    auto fallo = [&](bool rollBack) {
        if (error)
            *error = q.lastError().text();
        if (rollBack)
            QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
        m_record->selectIndex(QStringLiteral("pkRecord"));
        return Entrada::Fallo;
    };
    // IMMEDIATE: no other program can write the roll between our reading it and our write.
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return fallo(false);
    TableCursor &rst = *m_record;
    rst.selectIndex(QStringLiteral("pkRecord"));  // reads the rows inside the transaction
    // The last row in pkRecord order is the lowest score kept.
    rst.moveLast();
    // An empty roll admits nobody, and a tie does not enter: with 500 as the lowest kept, 500
    // stays out and 600 replaces that row.
    if (rst.noMatch() || !(double(puntaje) > rst.field(QStringLiteral("Puntaje")).toDouble())) {
        QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
        return Entrada::NoEntro;
    }
    q.prepare(QStringLiteral("UPDATE Record SET Jugador = ?, Puntaje = ? WHERE rowid = ?"));
    q.addBindValue(jugador);
    q.addBindValue(double(puntaje));
    q.addBindValue(rst.rowId());
    // Exactly one row must change; anything else counts as a failure and is rolled back.
    if (!q.exec() || q.numRowsAffected() != 1)
        return fallo(true);
    if (!q.exec(QStringLiteral("COMMIT")))
        return fallo(true);
    // Read again so the cursor shows the new row.
    rst.selectIndex(QStringLiteral("pkRecord"));
    return Entrada::Entro;
}

Tablero sortearTablero(TablasDelJuego &tablas, Random &rnd)
{
    Tablero t;
    const int n = tablas.numeroDeCategorias();
    // With n rows, keys 1 to n-1 are playable; with n = 8, keys 1 to 7 are the candidates.
    std::array<bool, gamedb::kMaxCategorias> libre{};
    for (int key = 1; key <= n - 1; ++key)
        libre[size_t(key)] = true;
    for (CategoriaDelTablero &c : t.categorias) {
        int x;
        // Draws repeat until a free key comes up, so this loop needs at least as many playable
        // categories as the board has slots.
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
        // Keeps the indexing below in range even if fewer keys came back; a padded key is 0.
        candidatas.resize(gamedb::kPreguntasPorCategoria);
        std::array<bool, gamedb::kPreguntasPorCategoria> libres;
        libres.fill(true);
        // Five of the ten per category; k runs on across categories, so the first category's
        // questions fill slots 0 to 4, the next 5 to 9, and so on.
        for (int j = 0; j < 5; ++j) {
            int x;
            do {
                x = rnd.draw(gamedb::kPreguntasPorCategoria);
            } while (!libres[size_t(x - 1)]);
            libres[size_t(x - 1)] = false;
            const int clave = candidatas[size_t(x - 1)];
            // A key with no text gets an empty question and empty answers through value_or.
            const TextosPregunta textos = tablas.pregunta(clave).value_or(TextosPregunta{});
            t.preguntas[size_t(k++)] = {clave, textos.pregunta, textos.respuestas, QString()};
        }
    }
    return t;
}
