#pragma once
// The game database: its schema and the rules its data must satisfy so that the
// windows never run into a missing row, an endless draw or an overflowing key.
// The same rule code checks the database at start-up and the text sources in the
// content tool.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace gamedb {

// Row data in index order, each row knowing where it came from ("Preguntas.csv:12" or
// "Tabla Preguntas, IdPregunta 57") so that a problem can name its place. A text field
// holds a QString, or nothing (null); read from a database, bytes that are not valid
// UTF-8 are kept as a QByteArray so that the rules can report them.
struct Personaje { QVariant id, nombre, nacionalidad, descripcion; QString where; };
struct Categoria { QVariant id, nombre; QString where; };
struct Pregunta { QVariant id, idCategoria, pregunta, correcta, inc1, inc2, inc3; QString where; };
struct Puesto { QVariant jugador, puntaje; QString where; };

struct GameData {
    std::vector<Personaje> personajes;  // pkPersonajes order
    std::vector<Categoria> categorias;  // pkCategorias order
    std::vector<Pregunta> preguntas;    // PreguntasIdCategoria order
    std::vector<Puesto> record;         // pkRecord order (best first)
    QString categoriasWhere, personajesWhere, preguntasWhere, recordWhere;  // the tables themselves
};

// The SQL that creates the four tables and their indexes.
QStringList schemaStatements();

// The tables a player's copy keeps beside the content, made when missing: when each
// question was last asked (PreguntasHechas: Clave, the question's identity; Texto, its
// question; Cuando, milliseconds since 1970, each later than the one before) and which sets
// of questions are in play (ConjuntosEnJuego: a set without a row is). The start-up check
// needs neither; an update of the content keeps both. `schema` names the attached database.
QStringList playerTableStatements(const QString &schema = QStringLiteral("main"));
// The identity of one of the game's own questions in PreguntasHechas: "juego:" and its key.
inline constexpr const char *kOwnQuestionPrefix = "juego:";
inline QString ownQuestionKey(int idPregunta) { return QString::fromLatin1(kOwnQuestionPrefix) + QString::number(idPregunta); }

// Tables, fields and indexes the game uses that are missing from the database.
QStringList checkSchema(const QSqlDatabase &db);
// Reads the four tables in index order (assumes checkSchema found nothing).
GameData readData(const QSqlDatabase &db);
// The data rules; an empty list when the data are fine.
QStringList checkRules(const GameData &data);

// The questions the board can put on a board: the first kPreguntasPorCategoria of each
// category it draws (keys 1 to N-1 of N stored), in index order; fewer for a category
// that has fewer. The later ones of a category are never asked.
std::vector<const Pregunta *> questionsInPlay(const GameData &data);

// The whole start-up check of a database file: missing or unreadable file, schema,
// rules. An empty list when the game can use it.
QStringList checkDatabase(const QString &sqlitePath);

// Limits of the board draw: 6 to 20 categories it draws, and the last one, reserved.
constexpr int kMinCategorias = 7;
constexpr int kMaxCategorias = 21;
constexpr int kPreguntasPorCategoria = 10;
constexpr int kPersonajes = 24;
constexpr int kPuestos = 10;

// Longest text, in characters, of each field, so that it fits where the game shows it:
// the category button, the question and answer labels, the character list, name, origin
// and description boxes, and the name prompt (15 letters) for the honour roll.
constexpr int kMaxCategoria = 20;
constexpr int kMaxPregunta = 95;
constexpr int kMaxRespuesta = 40;
constexpr int kMaxNombrePer = 15;
constexpr int kMaxNacionalidad = 30;
constexpr int kMaxDescripcion = 160;
constexpr int kMaxJugador = 15;

// The problem with one text field, or an empty string: not valid UTF-8, a control
// character (a tab only where `tabAllowed`), or longer than `maxLength` characters.
// `field` names the field in the message.
QString textProblem(const QVariant &value, const char *field, int maxLength, bool tabAllowed = false);

} // namespace gamedb
