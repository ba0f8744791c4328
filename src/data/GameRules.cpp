/*
 * Checks a game database file against the schema and data rules the game needs. tables() and
 * indexes() list what checkSchema demands, and schemaStatements creates exactly that. readData
 * loads the four tables into GameData in index order, reading texts as raw bytes so that invalid
 * UTF-8 stays visible. checkRules turns GameData into Spanish problem lines, each prefixed by the
 * row's place, and questionsInPlay picks what the board can draw. checkDatabase runs the chain on
 * a private read-only connection: file checks, then checkSchema, then readData and checkRules only
 * when the schema check found nothing, since readData assumes a complete schema.
 */
#include "data/GameRules.h"

#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QUuid>
#include <limits>
#include <map>
#include <set>

namespace gamedb {
namespace {

// A table and the columns the game reads from it; extra columns are allowed, and names are
// compared without regard to case.
struct TableDef {
    const char *name;
    QStringList fields;
};

// Built once on first call; the order of the list is the order in which missing tables and fields
// are reported.
const std::vector<TableDef> &tables()
{
    static const std::vector<TableDef> t = {
        {"Personajes", {"IDPersonaje", "NombrePer", "Nacionalidad", "Descripcion"}},
        {"Categorias", {"IdCategoria", "Categoria"}},
        {"Preguntas", {"IdPregunta", "IdCategoria", "Pregunta", "RespCorrecta", "RespInc1", "RespInc2", "RespInc3"}},
        {"Record", {"Jugador", "Puntaje"}},
    };
    return t;
}

// An index that must exist on `table`; only its first key column and that column's direction are
// checked.
struct IndexDef {
    const char *name;
    const char *table;
    const char *column;
    bool descending;
};

// Mirrors the indexes in schemaStatements; readData's ORDER BY clauses sort on the same columns.
const std::vector<IndexDef> &indexes()
{
    static const std::vector<IndexDef> i = {
        {"pkPersonajes", "Personajes", "IDPersonaje", false},
        {"NombrePer", "Personajes", "NombrePer", false},
        {"pkCategorias", "Categorias", "IdCategoria", false},
        {"pkPreguntas", "Preguntas", "IdPregunta", false},
        {"PreguntasIdCategoria", "Preguntas", "IdCategoria", false},
        {"pkRecord", "Record", "Puntaje", true},
    };
    return i;
}

bool isWhole(const QVariant &v)
{
    if (v.isNull())
        return false;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && d == double(qint64(d));
}

// Keys must be whole and within -32768..32767; for example 40000 fails.
bool fits16(const QVariant &v)
{
    if (!isWhole(v))
        return false;
    const double d = v.toDouble();
    return d >= std::numeric_limits<qint16>::min() && d <= std::numeric_limits<qint16>::max();
}

// A text the player can read: an empty or blank one is as bad as none at all (a blank
// question, a nameless category).
bool holdsValue(const QVariant &v)
{
    if (v.isNull())
        return false;
    // Bytes kept by decoded() because they are not UTF-8 still count as a value when not blank;
    // their encoding is reported separately by textProblem.
    if (v.typeId() == QMetaType::QByteArray)
        return !v.toByteArray().trimmed().isEmpty();
    return !v.toString().trimmed().isEmpty();
}

// The questions of each category key, in index order.
std::map<int, std::vector<const Pregunta *>> byCategory(const GameData &d)
{
    // Questions whose category key is not a 16-bit whole number are left out here; checkRules
    // reports them. Each vector keeps readData's order, and the map iterates keys in ascending
    // order.
    std::map<int, std::vector<const Pregunta *>> m;
    for (const Pregunta &q : d.preguntas)
        if (fits16(q.idCategoria))
            m[q.idCategoria.toInt()].push_back(&q);
    return m;
}

// A text read as bytes: the text when they are valid UTF-8, else the bytes as they are.
QVariant decoded(const QVariant &v)
{
    // Anything that is not bytes, null included, is returned unchanged.
    if (v.isNull() || v.typeId() != QMetaType::QByteArray)
        return v;
    // Stateless makes each decode stand alone; ConvertInitialBom keeps a leading byte-order mark
    // as a character instead of dropping it.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = utf8.decode(v.toByteArray());
    // Any invalid sequence makes the whole value stay as bytes, which textProblem then reports.
    return utf8.hasError() ? v : QVariant(text);
}

// Characters, not UTF-16 units: a letter outside the basic plane counts once.
qsizetype characters(const QString &t)
{
    // A pair outside the basic plane adds 2 to size() and holds one low surrogate, so "a😀" has
    // size 3 and counts 2.
    qsizetype n = t.size();
    for (QChar c : t)
        if (c.isLowSurrogate())
            --n;
    return n;
}

} // namespace

// Only the first problem is returned, checked in this order: bytes that are not UTF-8, then the
// first control character, then the length.
QString textProblem(const QVariant &value, const char *field, int maxLength, bool tabAllowed)
{
    if (value.isNull())
        return QString();  // an empty field is a rule of its own
    const QString name = QString::fromLatin1(field);
    // A QByteArray here means decoded() could not read the bytes as UTF-8.
    if (value.typeId() == QMetaType::QByteArray)
        return QStringLiteral("el texto de %1 no es UTF-8 válido.").arg(name);
    const QString text = value.toString();
    for (QChar c : text)
        if (c.category() == QChar::Other_Control && !(tabAllowed && c == QLatin1Char('\t')))
            return QStringLiteral("el texto de %1 tiene un carácter de control (U+%2).")
                .arg(name, QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper());
    // For example, a 96-character question with a limit of 95 yields "tiene 96 caracteres y caben
    // 95".
    if (const qsizetype n = characters(text); n > maxLength)
        return QStringLiteral("el texto de %1 tiene %2 caracteres y caben %3.").arg(name, QString::number(n), QString::number(maxLength));
    return QString();
}

// Creates the four tables and six indexes that tables() and indexes() require, so a database built
// from these statements passes checkSchema. Record's index sorts Puntaje descending.
QStringList schemaStatements()
{
    return {
        QStringLiteral("CREATE TABLE Personajes (IDPersonaje INTEGER NOT NULL, NombrePer TEXT, Nacionalidad TEXT, Descripcion TEXT)"),
        QStringLiteral("CREATE TABLE Categorias (IdCategoria INTEGER NOT NULL, Categoria TEXT)"),
        QStringLiteral("CREATE TABLE Preguntas (IdPregunta INTEGER NOT NULL, IdCategoria INTEGER NOT NULL, Pregunta TEXT, "
                       "RespCorrecta TEXT, RespInc1 TEXT, RespInc2 TEXT, RespInc3 TEXT)"),
        QStringLiteral("CREATE TABLE Record (Jugador TEXT, Puntaje REAL)"),
        QStringLiteral("CREATE UNIQUE INDEX pkPersonajes ON Personajes (IDPersonaje)"),
        QStringLiteral("CREATE INDEX NombrePer ON Personajes (NombrePer)"),
        QStringLiteral("CREATE UNIQUE INDEX pkCategorias ON Categorias (IdCategoria)"),
        QStringLiteral("CREATE UNIQUE INDEX pkPreguntas ON Preguntas (IdPregunta)"),
        QStringLiteral("CREATE INDEX PreguntasIdCategoria ON Preguntas (IdCategoria)"),
        QStringLiteral("CREATE INDEX pkRecord ON Record (Puntaje DESC)"),
    };
}

// IF NOT EXISTS makes a second run harmless. The schema name is pasted into the SQL text, and the
// PRIMARY KEY columns allow each Clave and each Conjunto only once.
QStringList playerTableStatements(const QString &schema)
{
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1.PreguntasHechas (Clave TEXT PRIMARY KEY, Texto TEXT, Cuando INTEGER NOT NULL)")
            .arg(schema),
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1.ConjuntosEnJuego (Conjunto TEXT PRIMARY KEY, EnJuego INTEGER NOT NULL)").arg(schema),
    };
}

QStringList checkSchema(const QSqlDatabase &db)
{
    QStringList problems;
    for (const auto &t : tables()) {
        const QString table = QString::fromLatin1(t.name);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
        q.addBindValue(table);
        QSet<QString> have;
        // A failed query also leaves `have` empty and is reported as a missing table.
        if (q.exec())
            while (q.next())
                have.insert(q.value(0).toString().toLower());
        if (have.isEmpty()) {
            problems << QStringLiteral("Falta la tabla %1.").arg(table);
            continue;
        }
        for (const QString &f : t.fields)
            if (!have.contains(f.toLower()))
                problems << QStringLiteral("Falta el campo %1 en la tabla %2.").arg(f, table);
    }
    for (const auto &i : indexes()) {
        const QString name = QString::fromLatin1(i.name);
        QSqlQuery q(db);
        // The index is found by exact name in sqlite_master, and the table it belongs to is
        // compared without regard to case.
        q.prepare(QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND name = ?"));
        q.addBindValue(name);
        if (!q.exec() || !q.next() || q.value(0).toString().compare(QString::fromLatin1(i.table), Qt::CaseInsensitive) != 0) {
            problems << QStringLiteral("Falta el índice %1 de la tabla %2.").arg(name, QString::fromLatin1(i.table));
            continue;
        }
        QSqlQuery info(db);
        // The first row of index_xinfo is the index's first column; key = 1 marks a key column,
        // and its name and desc flag must match the definition. The name comes from the fixed
        // list.
        info.exec(QStringLiteral("PRAGMA index_xinfo(\"%1\")").arg(name));
        bool ok = false;
        if (info.next() && info.value(QStringLiteral("key")).toInt() == 1)
            ok = info.value(QStringLiteral("name")).toString().compare(QString::fromLatin1(i.column), Qt::CaseInsensitive) == 0
                 && (info.value(QStringLiteral("desc")).toInt() != 0) == i.descending;
        // " de mayor a menor" is added only for the descending index.
        if (!ok)
            problems << QStringLiteral("El índice %1 no ordena por %2%3.")
                            .arg(name, QString::fromLatin1(i.column),
                                 i.descending ? QStringLiteral(" de mayor a menor") : QString());
    }
    return problems;
}

GameData readData(const QSqlDatabase &db)
{
    GameData d;
    // These table-level labels mark problems that concern a whole table, such as a row count.
    d.personajesWhere = QStringLiteral("Tabla Personajes");
    d.categoriasWhere = QStringLiteral("Tabla Categorias");
    d.preguntasWhere = QStringLiteral("Tabla Preguntas");
    d.recordWhere = QStringLiteral("Tabla Record");
    // Texts are read as the bytes stored, so that bytes that are not UTF-8 can be reported
    // (SQLite would turn them into other characters without a word).
    QSqlQuery encoding(db);
    // Texts are cast to BLOB only in a UTF-8 database; otherwise the raw bytes would not be UTF-8
    // and would all be flagged, so texts are read as text.
    const bool utf8 = encoding.exec(QStringLiteral("PRAGMA encoding")) && encoding.next()
                      && encoding.value(0).toString().compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0;
    auto text = [utf8](const char *column) {
        return utf8 ? QStringLiteral("CAST(%1 AS BLOB)").arg(QLatin1String(column)) : QString::fromLatin1(column);
    };
    // Each result is read once, so the query is forward-only. A failed query adds no rows and
    // reports nothing; n numbers rows from 1 for their place.
    auto rows = [&](const QString &sql, auto &&take) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(sql))
            return;
        int n = 0;
        while (q.next())
            take(q, ++n);
    };
    // A row is named by its key; by its place when it has none.
    auto where = [](const char *table, const char *key, const QVariant &value, int n) {
        // For example, key 57 gives "Tabla Preguntas, IdPregunta 57", and a null key in the third
        // row gives "Tabla Preguntas, fila 3".
        if (value.isNull() || value.toString().isEmpty())
            return QStringLiteral("Tabla %1, fila %2").arg(QLatin1String(table)).arg(n);
        return QStringLiteral("Tabla %1, %2 %3").arg(QLatin1String(table), QLatin1String(key), value.toString());
    };
    // Only text columns go through decoded(); keys and scores are taken as SQLite returns them.
    auto v = [](QSqlQuery &q, int i) { return decoded(q.value(i)); };
    // Sorting by key and then by rowid follows the index order and keeps rows with equal keys in a
    // fixed order.
    rows(QStringLiteral("SELECT IDPersonaje, %1, %2, %3 FROM Personajes ORDER BY IDPersonaje, rowid")
             .arg(text("NombrePer"), text("Nacionalidad"), text("Descripcion")),
         [&](QSqlQuery &q, int n) {
             d.personajes.push_back({q.value(0), v(q, 1), v(q, 2), v(q, 3), where("Personajes", "IDPersonaje", q.value(0), n)});
         });
    rows(QStringLiteral("SELECT IdCategoria, %1 FROM Categorias ORDER BY IdCategoria, rowid").arg(text("Categoria")),
         [&](QSqlQuery &q, int n) { d.categorias.push_back({q.value(0), v(q, 1), where("Categorias", "IdCategoria", q.value(0), n)}); });
    // Questions are ordered by category and then rowid, not by IdPregunta; questionsInPlay takes
    // the first ten of each category in this order.
    rows(QStringLiteral("SELECT IdPregunta, IdCategoria, %1, %2, %3, %4, %5 FROM Preguntas ORDER BY IdCategoria, rowid")
             .arg(text("Pregunta"), text("RespCorrecta"), text("RespInc1"), text("RespInc2"), text("RespInc3")),
         [&](QSqlQuery &q, int n) {
             d.preguntas.push_back({q.value(0), q.value(1), v(q, 2), v(q, 3), v(q, 4), v(q, 5), v(q, 6),
                                    where("Preguntas", "IdPregunta", q.value(0), n)});
         });
    // Best score first; Record has no key, so rows are named by their place.
    rows(QStringLiteral("SELECT %1, Puntaje FROM Record ORDER BY Puntaje DESC, rowid").arg(text("Jugador")),
         [&](QSqlQuery &q, int n) { d.record.push_back({v(q, 0), q.value(1), QStringLiteral("Tabla Record, fila %1").arg(n)}); });
    return d;
}

// Every problem is collected instead of stopping at the first, each as "place: message".
QStringList checkRules(const GameData &d)
{
    QStringList p;
    auto at = [&p](const QString &where, const QString &what) { p << QStringLiteral("%1: %2").arg(where, what); };

    // Characters: the first 24 in list order are numbered 1 to 24 with distinct names.
    if (int(d.personajes.size()) < kPersonajes)
        at(d.personajesWhere, QStringLiteral("hay %1 personajes y hacen falta %2.").arg(d.personajes.size()).arg(kPersonajes));
    QSet<QString> nombres;
    // Every row's key must fit 16 bits, but only the first kPersonajes rows are checked for
    // numbering, texts and repeated names. For example, a third row with key 4 reports "se
    // esperaba el 3 y hay \"4\"".
    for (int i = 0; i < int(d.personajes.size()); ++i) {
        const Personaje &c = d.personajes[size_t(i)];
        if (!fits16(c.id))
            at(c.where, QStringLiteral("la clave IDPersonaje \"%1\" no es un número entero de 16 bits.").arg(c.id.toString()));
        if (i >= kPersonajes)
            continue;
        if (c.id.toInt() != i + 1)
            at(c.where, QStringLiteral("los personajes deben numerarse del 1 al 24; aquí se esperaba el %1 y hay \"%2\".")
                            .arg(i + 1).arg(c.id.toString()));
        if (!holdsValue(c.nombre) || !holdsValue(c.nacionalidad) || !holdsValue(c.descripcion))
            at(c.where, QStringLiteral("el personaje %1 tiene un texto vacío.").arg(c.id.toString()));
        // Names are compared in lower case, so "Ana" repeats "ana"; a blank name is never reported
        // as a repeat.
        const QString key = c.nombre.toString().toLower();
        if (holdsValue(c.nombre) && nombres.contains(key))
            at(c.where, QStringLiteral("el nombre \"%1\" está repetido.").arg(c.nombre.toString()));
        nombres.insert(key);
    }

    // Categories: between 7 and 21 rows, every key from 1 to N-1 present.
    const int n = int(d.categorias.size());
    if (n < kMinCategorias || n > kMaxCategorias)
        at(d.categoriasWhere, QStringLiteral("hay %1 categorías; deben ser entre %2 y %3: de %4 a %5 que el tablero sortea y la última, "
                                             "reservada.")
                                  .arg(n).arg(kMinCategorias).arg(kMaxCategorias).arg(kMinCategorias - 1).arg(kMaxCategorias - 1));
    // emplace keeps the first row of a duplicated key, so later duplicates are never looked up by
    // key.
    std::map<int, const Categoria *> categorias;
    for (const Categoria &c : d.categorias) {
        if (!fits16(c.id)) {
            at(c.where, QStringLiteral("la clave IdCategoria \"%1\" no es un número entero de 16 bits.").arg(c.id.toString()));
            continue;
        }
        categorias.emplace(c.id.toInt(), &c);
    }
    // Bad question keys are reported once here; the later loops skip those questions.
    for (const Pregunta &q : d.preguntas) {
        if (!fits16(q.id))
            at(q.where, QStringLiteral("la clave IdPregunta \"%1\" no es un número entero de 16 bits.").arg(q.id.toString()));
        if (!fits16(q.idCategoria))
            at(q.where, QStringLiteral("la clave IdCategoria \"%1\" no es un número entero de 16 bits.").arg(q.idCategoria.toString()));
    }
    const auto porCategoria = byCategory(d);
    // Keys are checked only when the count is in range, because the count decides which keys are
    // drawn. With 8 rows, keys 1 to 7 must exist, and key 8 is the reserved one.
    if (n >= kMinCategorias && n <= kMaxCategorias) {
        for (int key = 1; key <= n - 1; ++key) {
            auto it = categorias.find(key);
            if (it == categorias.end()) {
                // Point at the row where the gap shows: the next key present.
                auto after = categorias.upper_bound(key);
                at(after != categorias.end() ? after->second->where : d.categoriasWhere,
                   QStringLiteral("falta la categoría con clave %1 (las claves del 1 al %2 deben existir).").arg(key).arg(n - 1));
                continue;
            }
            const Categoria &c = *it->second;
            if (!holdsValue(c.nombre))
                at(c.where, QStringLiteral("la categoría %1 no tiene nombre.").arg(key));
            const auto qs = porCategoria.find(key);
            // All questions of the key are counted, not only those in play.
            const size_t count = qs == porCategoria.end() ? 0 : qs->second.size();
            if (int(count) < kPreguntasPorCategoria)
                at(c.where, QStringLiteral("la categoría %1 (\"%2\") tiene %3 preguntas y necesita al menos %4.")
                                .arg(key).arg(c.nombre.toString()).arg(count).arg(kPreguntasPorCategoria));
        }
        // Empty texts matter only for questions that can be asked; each question gets at most one
        // message, for its first empty text.
        for (const Pregunta *q : questionsInPlay(d))
            for (const QVariant *t : {&q->pregunta, &q->correcta, &q->inc1, &q->inc2, &q->inc3})
                if (!holdsValue(*t)) {
                    at(q->where, QStringLiteral("la pregunta %1 tiene un texto vacío.").arg(q->id.toString()));
                    break;
                }
    }

    // Every question belongs to a category of the table, and to one the board can draw:
    // keys 1 to N-1; the last category is reserved. One line per category, at its first question.
    std::map<qlonglong, std::vector<const Pregunta *>> fuera;
    // A question goes to `fuera` when its key has no category row or lies outside 1 to N-1; the
    // reserved category N exists but is never drawn.
    for (const Pregunta &q : d.preguntas) {
        if (!fits16(q.idCategoria))
            continue;  // reported above
        const int key = q.idCategoria.toInt();
        if (!categorias.count(key) || key < 1 || key > n - 1)
            fuera[key].push_back(&q);
    }
    // One message per category key, placed at its first question. Five questions of a missing key
    // 30 give one line ending "(y otras 4 preguntas)".
    for (const auto &[key, qs] : fuera) {
        const Pregunta &q = *qs.front();
        const QString others = qs.size() > 1 ? QStringLiteral(" (y otras %1 preguntas)").arg(qs.size() - 1) : QString();
        auto it = categorias.find(int(key));
        if (it == categorias.end())
            at(q.where, QStringLiteral("la pregunta %1%2 es de la categoría %3, que no existe en Categorias.")
                            .arg(q.id.toString(), others, QString::number(key)));
        else
            at(q.where, QStringLiteral("la pregunta %1%2 es de la categoría %3 (\"%4\"), que el tablero nunca sortea: "
                                       "solo sortea las categorías 1 a %5 y la última queda reservada.")
                            .arg(q.id.toString(), others, QString::number(key), it->second->nombre.toString(), QString::number(n - 1)));
    }

    // Texts: valid UTF-8, no control characters (a tab only in the description box), and
    // no longer than where the game shows them.
    auto text = [&](const QVariant &v, const QString &where, const char *field, int max, bool tab = false) {
        // Only a non-empty result from textProblem is reported.
        const QString problem = textProblem(v, field, max, tab);
        if (!problem.isEmpty())
            at(where, problem);
    };
    // Length and encoding apply to every row, including characters past the 24th and questions
    // that are never asked.
    for (const Personaje &c : d.personajes) {
        text(c.nombre, c.where, "NombrePer", kMaxNombrePer);
        text(c.nacionalidad, c.where, "Nacionalidad", kMaxNacionalidad);
        text(c.descripcion, c.where, "Descripcion", kMaxDescripcion, true);
    }
    for (const Categoria &c : d.categorias)
        text(c.nombre, c.where, "Categoria", kMaxCategoria);
    for (const Pregunta &q : d.preguntas) {
        text(q.pregunta, q.where, "Pregunta", kMaxPregunta);
        text(q.correcta, q.where, "RespCorrecta", kMaxRespuesta);
        text(q.inc1, q.where, "RespInc1", kMaxRespuesta);
        text(q.inc2, q.where, "RespInc2", kMaxRespuesta);
        text(q.inc3, q.where, "RespInc3", kMaxRespuesta);
    }
    for (const Puesto &r : d.record)
        text(r.jugador, r.where, "Jugador", kMaxJugador);

    // Honour roll: ten rows with a name and a score.
    if (int(d.record.size()) != kPuestos)
        at(d.recordWhere, QStringLiteral("el cuadro de honor tiene %1 filas y debe tener %2.").arg(d.record.size()).arg(kPuestos));
    for (const Puesto &r : d.record) {
        if (!holdsValue(r.jugador))
            at(r.where, QStringLiteral("falta el nombre del jugador."));
        bool ok = false;
        r.puntaje.toDouble(&ok);
        if (r.puntaje.isNull() || !ok)
            at(r.where, QStringLiteral("el puntaje \"%1\" no es un número.").arg(r.puntaje.toString()));
    }
    return p;
}

// The keys drawn are those from 1 to N-1, where N is the number of category rows, not the highest
// key. A category with 14 questions gives 10 and one with 6 gives 6. It works on data that broke
// the rules, skipping bad keys.
std::vector<const Pregunta *> questionsInPlay(const GameData &d)
{
    std::vector<const Pregunta *> inPlay;
    const int n = int(d.categorias.size());
    std::set<int> keys;
    for (const Categoria &c : d.categorias)
        if (fits16(c.id) && c.id.toInt() >= 1 && c.id.toInt() <= n - 1)
            keys.insert(c.id.toInt());
    for (const auto &[key, qs] : byCategory(d))
        if (keys.count(key))
            inPlay.insert(inPlay.end(), qs.begin(), qs.begin() + std::ptrdiff_t(std::min(qs.size(), size_t(kPreguntasPorCategoria))));
    return inPlay;
}

// Missing and unreadable files return a single problem before any connection is made.
QStringList checkDatabase(const QString &sqlitePath)
{
    const QFileInfo fi(sqlitePath);
    if (!fi.exists())
        return {QStringLiteral("No se encuentra la base de datos del juego: %1").arg(sqlitePath)};
    if (!fi.isReadable())
        return {QStringLiteral("No se puede leer la base de datos del juego: %1").arg(sqlitePath)};
    // Qt names connections process-wide, so a fresh UUID keeps this check from clashing with any
    // other open connection.
    const QString conn = QStringLiteral("check-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QStringList problems;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        db.setDatabaseName(sqlitePath);
        // Read-only, so the check never changes the file.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery probe(db);
        // The probe query touches sqlite_master so that a file that is not a database fails here.
        // The error text comes from the probe when it has one, else from the connection.
        if (!db.open() || !probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            problems << QStringLiteral("No se puede abrir la base de datos del juego: %1 (%2)")
                            .arg(sqlitePath, probe.lastError().text().isEmpty() ? db.lastError().text() : probe.lastError().text());
        } else {
            problems = checkSchema(db);
            // The rules run only on a complete schema, because readData assumes one.
            if (problems.isEmpty())
                problems = checkRules(readData(db));
        }
        // The query and the connection are released inside the block so that nothing still uses
        // the connection when removeDatabase drops it.
        probe = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(conn);
    return problems;
}

} // namespace gamedb
