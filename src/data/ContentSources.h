#pragma once
// The game content as text: four UTF-8 CSV files (Categorias.csv, Preguntas.csv,
// Personajes.csv, Record.csv) that build the game database, and the way back.
#include "data/GameRules.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace content {

struct Sources {
    gamedb::GameData data;  // rows in index order, each knowing its file and line
    QStringList problems;   // malformed files and lines
    // The column Fuente of Preguntas.csv, by the question's place ("Preguntas.csv:12"): the
    // address of a page that confirms the right answer. Only the sources keep it; the
    // game database has no field for it.
    QHash<QString, QString> fuentes;
    // The hosts whose pages do not count as a Fuente (kHostsNoAceptados, in lower case);
    // empty when the folder has no such file.
    QStringList hostsNoAceptados;
};

// The file of the content folder that lists, one a line, the hosts whose pages a reader would
// not trust as the source of an answer: quiz and puzzle-answer sites, content farms, shops and
// copies of encyclopedias. A line starting with "#" is a comment.
constexpr char kHostsNoAceptados[] = "FuentesNoAceptadas.txt";

// Splits one CSV line into fields; false when the quoting is broken.
bool splitCsvLine(const QString &line, QStringList *fields);
QString joinCsvLine(const QStringList &fields);

// Reads the four files. A file larger than kMaxFileBytes, or a line longer than
// kMaxLineBytes, is refused before it is read in full; a number field (a key, a score)
// holds ASCII digits only (a score may start with "-").
Sources read(const QString &folder);
constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;
constexpr int kMaxLineBytes = 4096;

// Content rules beyond what the game needs to run: no empty texts, four different answers,
// no repeated question, keys that fit the two-player link (below 1000), texts that fit
// their labels, buttons and boxes in the game's fonts, and no question that names the
// right answer of another question of its category (both on one board, one gives the
// other away).
QStringList quality(const gamedb::GameData &data);

// Every question in play (gamedb::questionsInPlay) names the page that confirms its
// answer, and every address given is an http or https one.
QStringList checkFuentes(const Sources &sources);

// What is worth a look but does not stop a build: a question that repeats a word of its
// own right answer (a word the wrong answers do not share), each line "where: aviso: ...".
QStringList warnings(const gamedb::GameData &data);

// A text as the content rules compare it: in lower case, without accents, its runs of
// spaces made one ("  ¿Perú? " gives "¿peru?").
QString plainText(const QString &text);

// Also worth a look: a question in play whose Fuente is on a listed host or on a subdomain of
// one (Sources::hostsNoAceptados), each line "where: aviso: ...".
QStringList fuentesNoAceptadas(const Sources &sources);

// The words of a text as the content rules compare them: split at anything that is not
// a letter or digit, in lower case and without accents ("¿Perú?" gives "peru").
QStringList plainWords(const QString &text);

// Writes a new database file (replacing `path` only once it is complete), carrying the
// content version (see data/ContentVersion.h).
bool write(const gamedb::GameData &data, const QString &path, QString *error, int contentVersion = 0);

// Writes the four CSV files from a database file.
bool exportTo(const QString &dbPath, const QString &folder, QString *error);

// What the tool prints about a content set: counts of categories, playable categories,
// questions per category and in play, characters and honour-roll rows.
QStringList summary(const gamedb::GameData &data);

// Limits of the texts, in pixels of the labels and buttons that show them.
struct Fit {
    QString font;
    double points;
    int width, height;
};
Fit questionFit();
Fit answerFit();
Fit categoryFit();
Fit characterNameFit();
Fit originFit();
Fit descriptionFit();
bool fits(const QString &text, const Fit &fit);

} // namespace content
