#pragma once
// The rows of the game database, as the windows and the games ask for them: the character
// list and a character by name, categories and questions by key, the first questions of a
// category, the honour roll and a new entry in it. Its table cursors are its own: whoever
// needs a row asks for it and gets a copy, so no caller depends on where a cursor was left.
#include "model/CuadroDeHonor.h"
#include "platform/TableCursor.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class GameDatabase;
class Random;
struct Tablero;

struct FichaPersonaje {
    qint16 id = 0;  // IDPersonaje, also the number of its picture
    QString nombre;
    QString nacionalidad;
    QString descripcion;
};

struct TextosPregunta {
    QString pregunta;
    std::array<QString, 4> respuestas;  // the right one first, then the three wrong ones
};

struct Puesto {
    QString jugador;
    double puntaje = 0;
};

class TablasDelJuego : public CuadroDeHonor {
public:
    // Opens the four tables (Personajes, Preguntas, Record, Categorias, in that order);
    // anything the database cannot give is reported through `onError`.
    TablasDelJuego(const GameDatabase &db, TableCursor::ErrorHandler onError);
    ~TablasDelJuego() override;
    TablasDelJuego(const TablasDelJuego &) = delete;
    TablasDelJuego &operator=(const TablasDelJuego &) = delete;

    // The first n characters in the list's order (index pkPersonajes).
    std::vector<FichaPersonaje> personajes(int n);

    int numeroDeCategorias();
    // The name of category `key`.
    std::optional<QString> categoria(int key);
    // The keys of the first n questions from the first one of category `key` on, in the
    // order of the questions' category index (the ones after it are not checked again).
    std::vector<qint16> primerasPreguntas(int categoria, int n);
    bool hayPregunta(int key);
    std::optional<TextosPregunta> pregunta(int key);

    // The honour roll, best first (index pkRecord).
    std::vector<Puesto> cuadroDeHonor();
    // A final score enters the roll when it beats the lowest one kept: it takes that row's
    // place. Reading the roll and writing the row are one transaction; on failure the roll
    // stays as it was and `error` holds the database's words.
    Entrada entrarAlCuadro(const QString &jugador, int puntaje, QString *error = nullptr) override;

private:
    // Names of the categories and texts of the questions, read once: every key that comes
    // over the line is looked up in them, and the game never changes them.
    const QHash<int, QString> &nombresDeCategorias();
    const QHash<int, TextosPregunta> &textosDePreguntas();

    QSqlDatabase m_db;
    TableCursor::ErrorHandler m_onError;
    std::unique_ptr<TableCursor> m_personajes, m_preguntas, m_record, m_categorias;
    std::optional<QHash<int, QString>> m_nombresDeCategorias;
    std::optional<QHash<int, TextosPregunta>> m_textosDePreguntas;
};

// The draw of a board from the game database (the two-computer game's): six different
// categories out of the playable ones (every category but the last, reserved row) and, for
// each, five different questions out of its first ten, in the order of the questions'
// category index.
Tablero sortearTablero(TablasDelJuego &tablas, Random &rnd);
