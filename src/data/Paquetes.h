#pragma once
// The sets of questions a single-player game draws its board from: the game's own (of each
// category it draws, the first ten questions) and the player's packs (data/Paquete.h), each
// with a tick "en juego"; the history of the questions asked, so that a board asks those
// asked least recently first; and the draw of the single-player board from them.
//
// The player's packs are copies, in Paquetes/ beside the player's Juego.db: a pack plays
// from its copy, whatever becomes of the file it was added from. Packs in a folder of the
// computer (/usr/share/tribulon/paquetes/) are offered to every player of it and play from
// there. The ticks and the history are tables of the player's Juego.db
// (gamedb::playerTableStatements), made with the first write and kept by updates of the
// content. The history keeps only questions of sets that are there: a pack removed takes
// its questions' rows with it, a pack replaced those of the questions it no longer holds,
// and the first write of each start forgets the rows of the player's packs that are gone
// (left by older versions of the game). The computer's packs and the game's own keep
// theirs (an update of the content sees to the game's own); the honour roll is never
// touched.
#include "data/Paquete.h"
#include "data/TablasDelJuego.h"
#include "model/Tablero.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

class GameDatabase;
class Random;

struct PreguntaEnJuego {
    // Its identity in the history: "juego:<IdPregunta>" for the game's own; for a pack's, the
    // pack's set and the question's text.
    QString clave;
    qint16 idPregunta = 0;  // the game's own: its IdPregunta; a pack's: 0
    TextosPregunta textos;  // the question; the right answer first, then the three wrong ones
};

struct CategoriaEnJuego {
    QString nombre;
    QString conjunto;        // the identity of its set (ConjuntoDePreguntas::clave)
    qint16 idCategoria = 0;  // the game's own: its IdCategoria; a pack's: 0
    // The pool the board draws from: the game's own, the first ten questions in index order;
    // a pack's, every good question of the category, in row order.
    std::vector<PreguntaEnJuego> preguntas;
};

struct ConjuntoDePreguntas {
    enum class Origen { Juego, Jugador, Equipo };
    QString clave;    // "juego", "paquete:<file name>" (the player's), "equipo:<file name>"
    QString nombre;   // as the questions window lists it
    Origen origen = Origen::Juego;
    QString archivo;  // a pack's file (for the player's, the copy)
    bool enJuego = true;
    int categorias = 0;  // categories the board can draw
    int preguntas = 0;   // questions in their pools
    std::shared_ptr<const paquete::Lectura> lectura;  // a pack's check; none for the game's own
};

class Paquetes {
public:
    static constexpr const char *kCarpetaDelEquipo = "/usr/share/tribulon/paquetes";
    static constexpr const char *kJuego = "juego";
    // A board shows six categories of different names: with fewer names in play, the game's
    // own are in play as well.
    static constexpr int kCategoriasDelTablero = 6;

    // `db` is the player's game database (its folder holds Paquetes/); `carpetaDelEquipo`
    // the computer's packs.
    explicit Paquetes(const GameDatabase &db, const QString &carpetaDelEquipo = QString::fromLatin1(kCarpetaDelEquipo));
    ~Paquetes();
    Paquetes(const Paquetes &) = delete;
    Paquetes &operator=(const Paquetes &) = delete;

    // The player's packs: Paquetes/ beside the database file.
    QString carpeta() const { return m_carpeta; }
    QString carpetaDelEquipo() const { return m_carpetaDelEquipo; }

    // The game's own set first, then the player's packs and the computer's, each by name.
    std::vector<ConjuntoDePreguntas> conjuntos();

    // Adding a pack: the name its copy takes, and whether a pack of the player's has it.
    static QString nombreDeCopia(const QString &archivo);
    bool hayPaquete(const QString &archivo) const;
    struct Agregado {
        std::shared_ptr<const paquete::Lectura> lectura;  // the check of the file
        QString clave;  // the new set, when it was added
        QString error;  // why a usable pack could not be copied in, in Spanish
        bool agregado() const { return !clave.isEmpty(); }
    };
    // Checks the file and, when it can be played, copies it in (in place of a pack of the
    // same name) and puts it in play. A file that cannot be played changes nothing.
    Agregado agregar(const QString &archivo);
    // Removes one of the player's packs (its copy and its tick).
    bool quitar(const QString &clave, QString *error = nullptr);
    bool ponerEnJuego(const QString &clave, bool enJuego, QString *error = nullptr);

    // Every category the board can draw from: the game's own when its set is in play, and
    // each category of a pack in play that has paquete::kMinPorCategoria good questions.
    // Shared, not copied: a pack's categories are made once for as long as its file stays
    // as it was read.
    using Categorias = std::vector<std::shared_ptr<const CategoriaEnJuego>>;
    struct ParaElTablero {
        Categorias enJuego;  // the categories of the sets in play
        // When those give fewer than six different names (compared as content::plainText),
        // the game's own, to fill the rest of the board; empty otherwise.
        Categorias relleno;
    };
    ParaElTablero categoriasParaElTablero();
    // Both in one list, the filling first.
    Categorias categoriasEnJuego();

    // The draw of a single-player board from the categories in play: six categories with
    // six different names, drawn evenly among `enJuego`, or all of those when they give
    // fewer than six names, the rest then drawn among `relleno` and the columns shuffled.
    // Of each category, the first five of its pool in the order of ordenParaElSorteo (never
    // asked first, then the least recently asked), placed on its $100 to $500 buttons in
    // random order. Only when both lists together give fewer than six names (a game
    // database whose categories share a name) does a name come twice; columns stay empty
    // only when they hold fewer than six categories. Of the history, only the rows of the
    // six categories' questions are read.
    Tablero sortearTablero(Random &rnd);
    // The first `cuantas` of a pool in the order of ordenParaElSorteo (with the same draws of
    // `rnd`), the history read only as far as they need: a few questions at a time, in the
    // random part of the order, until that many never asked are found.
    std::vector<int> primerasDelSorteo(const std::vector<PreguntaEnJuego> &preguntas, size_t cuantas, Random &rnd) const;

    // The whole history: when each question was last asked (milliseconds since 1970), by
    // PreguntaEnJuego::clave. The draw never reads it all.
    QHash<QString, qint64> hechas() const;
    // Records a question as asked at `cuando` (later than every question before it: one
    // asked in the same millisecond as the last counts as one after it).
    bool anotarHecha(const PreguntaEnJuego &pregunta, qint64 cuando = QDateTime::currentMSecsSinceEpoch(),
                     QString *error = nullptr);
    // Forgets every question asked.
    bool olvidarHechas(QString *error = nullptr);

private:
    struct Leido;
    Leido &leido(const QString &archivo);
    const Categorias &delJuego();
    const Categorias &categoriasDe(const ConjuntoDePreguntas &conjunto);
    QHash<QString, bool> ticks();
    bool ejecutar(const QString &sql, const QVariantList &valores, QString *error);
    bool hacerTablas(QString *error);
    // When each of these questions was last asked, read from the history for them alone; 0
    // for one never asked.
    std::vector<qint64> cuandoSeHicieron(const QStringList &claves) const;
    void olvidarPaquetesQuitados();

    QSqlDatabase m_db;
    QString m_carpeta;
    QString m_carpetaDelEquipo;
    struct Leido {
        qint64 bytes = 0;
        QDateTime cambiado;
        std::shared_ptr<const paquete::Lectura> lectura;
        std::optional<Categorias> categorias;  // made when first asked for
    };
    QHash<QString, Leido> m_leidos;  // by file path, while the file stays as it was read
    std::optional<Categorias> m_delJuego;
    std::optional<qint64> m_ultima;  // the latest Cuando recorded, once read
    bool m_tablasHechas = false;  // the tables are there (made by this store, if need be)
};

// The order in which the board takes a category's questions: those never asked first, then
// the least recently asked; equal ones in random order. Once every question has been asked
// the order starts over from the one asked longest ago. Indexes into `preguntas`.
std::vector<int> ordenParaElSorteo(const std::vector<PreguntaEnJuego> &preguntas, const QHash<QString, qint64> &hechas,
                                   Random &rnd);

// A question of the board as the history of the questions asked takes it.
PreguntaEnJuego enJuego(const PreguntaDelTablero &p);
