#pragma once
// The game content as text: four UTF-8 CSV files (Categorias.csv, Preguntas.csv,
// Personajes.csv, Record.csv) that build the game database, and the way back.
#include "data/GameRules.h"

#include <QString>
#include <QStringList>

namespace content {

struct Sources {
    gamedb::GameData data;  // rows in index order, each knowing its file and line
    QStringList problems;   // malformed files and lines
};

// Splits one CSV line into fields; false when the quoting is broken.
bool splitCsvLine(const QString &line, QStringList *fields);
QString joinCsvLine(const QStringList &fields);

Sources read(const QString &folder);

// Content rules beyond what the game needs to run: no empty texts, four different answers,
// no repeated question, keys that fit the two-player link (below 1000), and texts that
// fit their labels and buttons in the game's fonts.
QStringList quality(const gamedb::GameData &data);

// Writes a new database file (replacing `path` only once it is complete).
bool write(const gamedb::GameData &data, const QString &path, QString *error);

// Writes the four CSV files from a database file.
bool exportTo(const QString &dbPath, const QString &folder, QString *error);

// What the tool prints about a content set: counts of categories, playable categories,
// questions per category, characters and honour-roll rows.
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
bool fits(const QString &text, const Fit &fit);

} // namespace content
