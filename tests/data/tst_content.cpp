// The content sources: the real ones build a database the game accepts; broken ones are
// rejected naming file and line; a database exported back to text builds the same rows.
#include "data/ContentSources.h"
#include "data/GameRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

namespace {
const QString kSources = QStringLiteral(TRIBULON_SOURCE_DIR "/assets/content");

void copySources(const QString &to)
{
    for (const QString &f : QDir(kSources).entryList({QStringLiteral("*.csv"), QString::fromLatin1(content::kHostsNoAceptados)}))
        QVERIFY(QFile::copy(kSources + QLatin1Char('/') + f, to + QLatin1Char('/') + f));
}

QStringList readLines(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void writeLines(const QString &path, const QStringList &lines)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

QStringList allProblems(const QString &folder)
{
    const content::Sources s = content::read(folder);
    QStringList p = s.problems;
    if (p.isEmpty())
        p << gamedb::checkRules(s.data) << content::quality(s.data) << content::checkFuentes(s);
    return p;
}

// No problem when `expected` is empty; else one that starts with it.
void expectProblem(const QStringList &problems, const QString &expected)
{
    if (expected.isEmpty()) {
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        return;
    }
    const bool found = std::any_of(problems.begin(), problems.end(), [&](const QString &p) { return p.startsWith(expected); });
    QVERIFY2(found, qPrintable(QStringLiteral("expected \"%1\" in:\n%2").arg(expected, problems.join(QLatin1Char('\n')))));
}

// A question of category `category` in a hand-made content set.
gamedb::Pregunta question(int id, int category, const QString &text, const QString &right, const QStringList &wrong)
{
    return {id, category, text, right, wrong.value(0), wrong.value(1), wrong.value(2), QStringLiteral("Preguntas.csv:%1").arg(id + 1)};
}

// Line number (1-based) of the first row of category `key` in Preguntas.csv.
int firstQuestionLine(const QStringList &lines, int key)
{
    for (int i = 1; i < lines.size(); ++i) {
        QStringList f;
        content::splitCsvLine(lines[i], &f);
        if (f.value(1).toInt() == key)
            return i + 1;
    }
    return -1;
}
} // namespace

class TestContent : public QObject {
    Q_OBJECT
private slots:
    void realSourcesAreFine();
    void toolBuildsAndReportsCounts();
    void csvLines_data();
    void csvLines();
    void brokenSources_data();
    void brokenSources();
    void roundTrip();
    void buildIsDeterministic();
    void giveaways_data();
    void giveaways();
    void ownAnswerWords_data();
    void ownAnswerWords();
    void toolWarnsButPasses();
    void textProblems_data();
    void textProblems();
    void numberFields_data();
    void numberFields();
    void fuentes_data();
    void fuentes();
    void fuentesNoAceptadas_data();
    void fuentesNoAceptadas();
    void toolSummaryFlagsShortCategories();
    void toolCheckDbRefusesAnEmptyQuestion();
    void limitsFitTheirBoxes();
};

void TestContent::realSourcesAreFine()
{
    const content::Sources s = content::read(kSources);
    QVERIFY2(s.problems.isEmpty(), qPrintable(s.problems.join(QLatin1Char('\n'))));
    const QStringList p = gamedb::checkRules(s.data) + content::quality(s.data) + content::checkFuentes(s);
    QVERIFY2(p.isEmpty(), qPrintable(p.join(QLatin1Char('\n'))));
    QCOMPARE(s.data.personajes.size(), size_t(24));
    QCOMPARE(s.data.record.size(), size_t(10));
    // As many categories as the board can draw from, plus the reserved last one; every one
    // it draws has its ten questions in play, each with the page that confirms it.
    QCOMPARE(int(s.data.categorias.size()), gamedb::kMaxCategorias);
    std::map<int, int> count;
    for (const auto &q : s.data.preguntas)
        count[q.idCategoria.toInt()]++;
    const int n = int(s.data.categorias.size());
    for (int k = 1; k < n; ++k)
        QVERIFY2(count[k] >= gamedb::kPreguntasPorCategoria, qPrintable(QString::number(k)));
    QCOMPARE(count[n], 0);
    const auto inPlay = gamedb::questionsInPlay(s.data);
    QCOMPARE(int(inPlay.size()), (n - 1) * gamedb::kPreguntasPorCategoria);
    for (const gamedb::Pregunta *q : inPlay)
        QVERIFY2(s.fuentes.value(q->where).startsWith(QLatin1String("http")), qPrintable(q->where));
    // The hosts a source may not be on are listed beside the sources, and no question in play
    // names a page on one of them.
    QVERIFY(s.hostsNoAceptados.contains(QStringLiteral("quizzclub.com")));
    const QStringList w = content::fuentesNoAceptadas(s);
    QVERIFY2(w.isEmpty(), qPrintable(w.join(QLatin1Char('\n'))));
}

void TestContent::toolBuildsAndReportsCounts()
{
    QTemporaryDir dir;
    QProcess tool;
    tool.start(QStringLiteral(TRIBULON_TOOLS_DIR "/tribulon-content"),
               {QStringLiteral("build"), kSources, dir.filePath(QStringLiteral("Juego.db"))});
    QVERIFY(tool.waitForFinished(60000));
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    QCOMPARE(tool.exitCode(), 0);
    QVERIFY(out.contains(QStringLiteral("Categorías: 21 (jugables: 20")));
    QVERIFY(out.contains(QStringLiteral("Preguntas en juego: 200 (las 10 primeras de cada categoría que el tablero sortea)")));
    QVERIFY(out.contains(QStringLiteral("Personajes: 24")));
    QVERIFY(out.contains(QStringLiteral("Cuadro de honor: 10 filas")));
    QVERIFY(gamedb::checkDatabase(dir.filePath(QStringLiteral("Juego.db"))).isEmpty());

    // A broken source makes the tool fail and say where.
    copySources(dir.path());
    QStringList lines = readLines(dir.filePath(QStringLiteral("Personajes.csv")));
    lines[5] += QStringLiteral(",extra");
    writeLines(dir.filePath(QStringLiteral("Personajes.csv")), lines);
    tool.start(QStringLiteral(TRIBULON_TOOLS_DIR "/tribulon-content"), {QStringLiteral("check"), dir.path()});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 1);
    QVERIFY(QString::fromUtf8(tool.readAllStandardError()).contains(QStringLiteral("Personajes.csv:6: tiene 5 campos")));
}

void TestContent::csvLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");  // empty: malformed
    QTest::newRow("plain") << "1,Lima,Quito" << QStringList{"1", "Lima", "Quito"};
    QTest::newRow("quoted comma") << "2,\"Sevilla, España\",x" << QStringList{"2", "Sevilla, España", "x"};
    QTest::newRow("doubled quote") << "\"dijo \"\"hola\"\"\",b" << QStringList{"dijo \"hola\"", "b"};
    QTest::newRow("empty fields") << ",," << QStringList{"", "", ""};
    QTest::newRow("unclosed quote") << "1,\"abierta,2" << QStringList();
    QTest::newRow("quote inside field") << "1,ab\"c,2" << QStringList();
    QTest::newRow("text after closing quote") << "1,\"ab\"c,2" << QStringList();
}

void TestContent::csvLines()
{
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    QStringList got;
    const bool ok = content::splitCsvLine(line, &got);
    QCOMPARE(ok, !fields.isEmpty());
    if (ok) {
        QCOMPARE(got, fields);
        QStringList again;
        QVERIFY(content::splitCsvLine(content::joinCsvLine(got), &again));
        QCOMPARE(again, fields);
    }
}

// Each case edits one line of a copy of the real sources; the problem names file and line.
void TestContent::brokenSources_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("expected");
    QTest::newRow("duplicate character name") << "Personajes.csv" << "dupname" << "Personajes.csv:3: el nombre";
    QTest::newRow("missing category key") << "Categorias.csv" << "dropkey5" << "Categorias.csv:6: falta la categoría con clave 5";
    QTest::newRow("category with nine questions") << "Preguntas.csv" << "nine" << "Categorias.csv:4: la categoría 3";
    QTest::newRow("empty answer") << "Preguntas.csv" << "emptyanswer" << "Preguntas.csv:LINE: la pregunta o alguna respuesta está vacía";
    QTest::newRow("too long question") << "Preguntas.csv" << "longquestion" << "Preguntas.csv:LINE: la pregunta es demasiado larga";
    QTest::newRow("too long answer") << "Preguntas.csv" << "longanswer" << "Preguntas.csv:LINE: la respuesta";
    QTest::newRow("malformed line") << "Preguntas.csv" << "badquote" << "Preguntas.csv:LINE: comillas mal cerradas";
    QTest::newRow("missing field") << "Record.csv" << "shortrow" << "Record.csv:4: tiene 1 campos y deben ser 2";
    QTest::newRow("repeated answers") << "Preguntas.csv" << "sameanswers" << "Preguntas.csv:LINE: las cuatro respuestas";
    QTest::newRow("key too big for the link") << "Preguntas.csv" << "bigkey" << "Preguntas.csv:LINE: la clave IdPregunta = 1200";
    QTest::newRow("wrong header") << "Categorias.csv" << "header" << "Categorias.csv:1: la cabecera";
    QTest::newRow("question names another's answer")
        << "Preguntas.csv" << "giveaway" << "Preguntas.csv:LINE: la pregunta 78 nombra \"Ballena azul\", la respuesta correcta de la pregunta 79";
    QTest::newRow("invalid UTF-8") << "Preguntas.csv" << "badutf8" << "Preguntas.csv:LINE: el texto no es UTF-8 válido";
    QTest::newRow("NUL in a character name") << "Personajes.csv" << "nul" << "Personajes.csv:3: el texto de NombrePer tiene un carácter de control (U+0000)";
    QTest::newRow("tab in a question") << "Preguntas.csv" << "tab" << "Preguntas.csv:LINE: el texto de Pregunta tiene un carácter de control (U+0009)";
    QTest::newRow("carriage return inside a line")
        << "Record.csv" << "cr" << "Record.csv:2: el texto de Jugador tiene un carácter de control (U+000D)";
    QTest::newRow("long character name") << "Personajes.csv" << "longname" << "Personajes.csv:5: el texto de NombrePer tiene 16 caracteres y caben 15";
    QTest::newRow("long description") << "Personajes.csv" << "longdescription"
                                      << "Personajes.csv:7: el texto de Descripcion tiene 163 caracteres y caben 160";
    QTest::newRow("long origin") << "Personajes.csv" << "longorigin" << "Personajes.csv:8: el texto de Nacionalidad tiene 31 caracteres y caben 30";
    QTest::newRow("categories cut to 11 rows: questions of a missing category")
        << "Categorias.csv" << "eleven" << "Preguntas.csv:131: la pregunta 130 (y otras 10 preguntas) es de la categoría 12, que no existe en Categorias";
    QTest::newRow("categories cut to 11 rows: questions of the reserved one")
        << "Categorias.csv" << "eleven" << "Preguntas.csv:120: la pregunta 119 (y otras 10 preguntas) es de la categoría 11 (\"Música clásica\"), que el tablero nunca sortea";
    QTest::newRow("question in the reserved category")
        << "Preguntas.csv" << "reserved" << "Preguntas.csv:LINE: la pregunta 78 es de la categoría 21 (\"Reservada\"), que el tablero nunca sortea";
    QTest::newRow("twenty-two categories") << "Categorias.csv" << "twentytwo"
                                           << "Categorias.csv: hay 22 categorías; deben ser entre 7 y 21: de 6 a 20 que el tablero sortea";
    QTest::newRow("file far too big") << "Preguntas.csv" << "hugefile" << "Preguntas.csv: el archivo tiene 268435456 bytes";
    QTest::newRow("line far too long") << "Personajes.csv" << "hugeline" << "Personajes.csv:4: la línea pasa de 4096 bytes";
}

void TestContent::brokenSources()
{
    QFETCH(QString, file);
    QFETCH(QString, edit);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    copySources(dir.path());
    const QString path = dir.filePath(file);
    QStringList lines = readLines(path);
    const int q = firstQuestionLine(readLines(dir.filePath(QStringLiteral("Preguntas.csv"))), 8);  // a row of category 8
    auto setField = [&](int line, int field, const QString &value) {
        QStringList f;
        QVERIFY(content::splitCsvLine(lines[line - 1], &f));
        f[field] = value;
        lines[line - 1] = content::joinCsvLine(f);
    };
    if (edit == QLatin1String("dupname")) {
        QStringList first;
        content::splitCsvLine(lines[1], &first);
        setField(3, 1, first[1]);
    } else if (edit == QLatin1String("dropkey5")) {
        lines.removeAt(5);
    } else if (edit == QLatin1String("nine")) {
        // Keep the first nine questions of category 3, drop the rest.
        int kept = 0;
        for (int i = lines.size() - 1; i >= 1; --i) {
            QStringList f;
            content::splitCsvLine(lines[i], &f);
            if (f.value(1) == QLatin1String("3"))
                ++kept;
        }
        for (int i = lines.size() - 1; i >= 1 && kept > 9; --i) {
            QStringList f;
            content::splitCsvLine(lines[i], &f);
            if (f.value(1) == QLatin1String("3")) {
                lines.removeAt(i);
                --kept;
            }
        }
    } else if (edit == QLatin1String("emptyanswer")) {
        setField(q, 5, QString());
    } else if (edit == QLatin1String("longquestion")) {
        setField(q, 2, QStringLiteral("¿") + QString(QStringLiteral("Palabras muy largas que no caben ")).repeated(5) + QLatin1Char('?'));
    } else if (edit == QLatin1String("longanswer")) {
        setField(q, 4, QString(QStringLiteral("Respuesta larguísima ")).repeated(8));
    } else if (edit == QLatin1String("badquote")) {
        lines[q - 1] += QStringLiteral(",\"sin cerrar");
    } else if (edit == QLatin1String("shortrow")) {
        lines[3] = QStringLiteral("Solo");
    } else if (edit == QLatin1String("sameanswers")) {
        QStringList f;
        content::splitCsvLine(lines[q - 1], &f);
        setField(q, 6, f[3]);
    } else if (edit == QLatin1String("bigkey")) {
        setField(q, 0, QStringLiteral("1200"));
    } else if (edit == QLatin1String("header")) {
        lines[0] = QStringLiteral("Id,Nombre");
    } else if (edit == QLatin1String("giveaway")) {
        setField(q, 2, QStringLiteral("¿Qué animal terrestre es el más rápido, aunque mucho menor que la ballena azul?"));
    } else if (edit == QLatin1String("nul")) {
        setField(3, 1, QStringLiteral("Ro") + QChar(0) + QStringLiteral("sa"));
    } else if (edit == QLatin1String("tab")) {
        setField(q, 2, QStringLiteral("¿Cuál es el animal\tterrestre más rápido?"));
    } else if (edit == QLatin1String("cr")) {
        setField(2, 0, QStringLiteral("Ana\rMaría"));
    } else if (edit == QLatin1String("longname")) {
        setField(5, 1, QStringLiteral("Maximiliano Luna"));
    } else if (edit == QLatin1String("longdescription")) {
        setField(7, 3, QString(QStringLiteral("palabra ")).repeated(20) + QStringLiteral("fin"));
    } else if (edit == QLatin1String("longorigin")) {
        setField(8, 2, QStringLiteral("San Cristóbal de las Casas, Chi"));
    } else if (edit == QLatin1String("eleven")) {
        lines = lines.mid(0, 12);
    } else if (edit == QLatin1String("reserved")) {
        setField(q, 1, QStringLiteral("21"));
    } else if (edit == QLatin1String("twentytwo")) {
        lines.insert(lines.size() - 1, QStringLiteral("21,Otra"));  // the reserved one moves to key 22
        setField(lines.size(), 0, QStringLiteral("22"));
    }
    writeLines(path, lines);
    if (edit == QLatin1String("badutf8")) {
        // Bytes that are no UTF-8: a lone continuation byte and a lead byte without its follower.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QList<QByteArray> raw = f.readAll().split('\n');
        f.close();
        raw[q - 1].replace("¿", "\xA9\xC3(");
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(raw.join('\n'));
    } else if (edit == QLatin1String("hugefile")) {
        QFile f(path);  // a sparse file: reading it whole would take a quarter of a gigabyte
        QVERIFY(f.resize(256 * 1024 * 1024));
    } else if (edit == QLatin1String("hugeline")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((lines.mid(0, 3).join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        f.write("25,Largo,Lejos,");
        f.write(QByteArray(1024 * 1024, 'x'));
        f.write("\n");
    }
    expected.replace(QStringLiteral("LINE"), QString::number(q));
    expectProblem(allProblems(dir.path()), expected);
}

void TestContent::roundTrip()
{
    QTemporaryDir dir;
    const content::Sources s = content::read(kSources);
    QString error;
    const QString db = dir.filePath(QStringLiteral("Juego.db"));
    QVERIFY2(content::write(s.data, db, &error), qPrintable(error));
    const QString back = dir.filePath(QStringLiteral("texto"));
    QVERIFY2(content::exportTo(db, back, &error), qPrintable(error));
    const content::Sources t = content::read(back);
    QVERIFY(t.problems.isEmpty());
    QCOMPARE(t.data.categorias.size(), s.data.categorias.size());
    QCOMPARE(t.data.preguntas.size(), s.data.preguntas.size());
    for (size_t i = 0; i < s.data.preguntas.size(); ++i) {
        const auto &a = s.data.preguntas[i];
        const auto &b = t.data.preguntas[i];
        QCOMPARE(QVariantList({b.id, b.idCategoria, b.pregunta, b.correcta, b.inc1, b.inc2, b.inc3}),
                 QVariantList({a.id, a.idCategoria, a.pregunta, a.correcta, a.inc1, a.inc2, a.inc3}));
    }
    for (size_t i = 0; i < s.data.personajes.size(); ++i)
        QCOMPARE(t.data.personajes[i].descripcion, s.data.personajes[i].descripcion);
    for (size_t i = 0; i < s.data.record.size(); ++i) {
        QCOMPARE(t.data.record[i].jugador, s.data.record[i].jugador);
        QCOMPARE(t.data.record[i].puntaje.toDouble(), s.data.record[i].puntaje.toDouble());
    }
    // Rebuilt from the exported text, the database holds the same bytes.
    const QString again = dir.filePath(QStringLiteral("Otra.db"));
    QVERIFY(content::write(t.data, again, &error));
    QFile a(db), b(again);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QVERIFY(a.readAll() == b.readAll());
}

void TestContent::buildIsDeterministic()
{
    QTemporaryDir dir;
    const content::Sources s = content::read(kSources);
    QString error;
    QVERIFY(content::write(s.data, dir.filePath(QStringLiteral("a.db")), &error));
    QVERIFY(content::write(s.data, dir.filePath(QStringLiteral("b.db")), &error));
    QFile a(dir.filePath(QStringLiteral("a.db"))), b(dir.filePath(QStringLiteral("b.db")));
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QVERIFY(a.readAll() == b.readAll());
}

void TestContent::giveaways_data()
{
    QTest::addColumn<QString>("text");      // of question 1, category 1
    QTest::addColumn<QString>("answer");    // right answer of question 2
    QTest::addColumn<int>("category");      // of question 2
    QTest::addColumn<bool>("reported");
    QTest::newRow("names the other's answer") << "¿Qué muralista estuvo casado con Frida Kahlo?" << "Frida Kahlo" << 1 << true;
    QTest::newRow("other case, no accents") << "¿Qué estrecho separa la península ibérica de AFRICA?" << "África" << 1 << true;
    QTest::newRow("words split by other signs") << "¿Quién creó la World-Wide «Web» en el CERN?" << "World Wide Web" << 1 << true;
    QTest::newRow("a one-figure answer") << "¿Qué número sigue al 7?" << "7" << 1 << true;
    QTest::newRow("another category") << "¿Qué muralista estuvo casado con Frida Kahlo?" << "Frida Kahlo" << 2 << false;
    QTest::newRow("inside a longer word") << "¿Qué emperador incaico murió en Cajamarca?" << "Inca" << 1 << false;
    QTest::newRow("a figure inside a number") << "¿Qué pasó en 1976?" << "7" << 1 << false;
    QTest::newRow("only part of the answer") << "¿Qué pintora se llamaba Frida?" << "Frida Kahlo" << 1 << false;
}

void TestContent::giveaways()
{
    // A question that names the right answer of another question of its category is an
    // error naming both; case, accents and punctuation do not hide it, word boundaries count.
    QFETCH(QString, text);
    QFETCH(QString, answer);
    QFETCH(int, category);
    QFETCH(bool, reported);
    gamedb::GameData d;
    d.preguntas.push_back(question(1, 1, text, QStringLiteral("Lima"), {QStringLiteral("Quito"), QStringLiteral("Bogotá"), QStringLiteral("La Paz")}));
    d.preguntas.push_back(question(2, category, QStringLiteral("¿Cuál es la respuesta?"), answer,
                                   {QStringLiteral("Uno"), QStringLiteral("Dos"), QStringLiteral("Tres")}));
    const QStringList problems = content::quality(d);
    const QString expected = QStringLiteral("Preguntas.csv:2: la pregunta 1 nombra \"%1\", la respuesta correcta de la pregunta 2 "
                                            "(Preguntas.csv:3) de su misma categoría.").arg(answer);
    QCOMPARE(problems.contains(expected), reported);
    if (!reported)
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestContent::ownAnswerWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QStringList>("wrong");
    QTest::addColumn<QStringList>("repeated");  // empty: no warning
    QTest::newRow("same word") << "¿Qué cetáceo de color rosado habita la Amazonía?" << "Delfín rosado"
                               << QStringList{"Manatí", "Orca", "Beluga"} << QStringList{"rosado"};
    QTest::newRow("other gender and number") << "¿Qué plato típico asturiano lleva fabes?" << "Fabada asturiana"
                                             << QStringList{"Cocido madrileño", "Pisto manchego", "Marmitako"} << QStringList{"asturiana"};
    QTest::newRow("other case, no accent, three letters") << "¿Qué plato lleva salsa de AJI amarillo?" << "Ají de gallina"
                                                          << QStringList{"Lomo saltado", "Causa limeña", "Anticucho"} << QStringList{"Ají"};
    QTest::newRow("two words") << "¿Qué dulce de leche lleva la torta de dulce?" << "Dulce de leche"
                               << QStringList{"Mazapán", "Turrón", "Cocada"} << QStringList{"Dulce", "leche"};
    QTest::newRow("a word the wrong answers share") << "¿Qué estrecho une el Mediterráneo con el Atlántico?" << "Estrecho de Gibraltar"
                                                    << QStringList{"Estrecho del Bósforo", "Estrecho de Magallanes", "Estrecho de Ormuz"}
                                                    << QStringList();
    QTest::newRow("short and common words") << "¿Con qué animales cuidan los pastores sus ovejas?" << "Con los perros"
                                            << QStringList{"Gatos", "Loros", "Cabras"} << QStringList();
    QTest::newRow("no word in common") << "¿Cuál es la capital de Perú?" << "Lima" << QStringList{"Quito", "Bogotá", "La Paz"} << QStringList();
}

void TestContent::ownAnswerWords()
{
    // A question that repeats a word of its own right answer, one the wrong answers do not
    // share, is a warning and not an error; short and common words do not count.
    QFETCH(QString, text);
    QFETCH(QString, right);
    QFETCH(QStringList, wrong);
    QFETCH(QStringList, repeated);
    gamedb::GameData d;
    d.preguntas.push_back(question(7, 1, text, right, wrong));
    const QStringList w = content::warnings(d);
    if (repeated.isEmpty()) {
        QVERIFY2(w.isEmpty(), qPrintable(w.join(QLatin1Char('\n'))));
    } else {
        QCOMPARE(w, QStringList{QStringLiteral("Preguntas.csv:8: aviso: la pregunta 7 repite \"%1\" de su respuesta correcta \"%2\".")
                                    .arg(repeated.join(QStringLiteral("\", \"")), right)});
    }
    QVERIFY(content::quality(d).isEmpty());
}

void TestContent::toolWarnsButPasses()
{
    // The tool prints a warning with file and line and still builds; the real content has none.
    QTemporaryDir dir;
    QProcess tool;
    tool.start(QStringLiteral(TRIBULON_TOOLS_DIR "/tribulon-content"), {QStringLiteral("check"), kSources});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 0);
    QVERIFY(!QString::fromUtf8(tool.readAllStandardError()).contains(QStringLiteral("aviso")));

    copySources(dir.path());
    const QString path = dir.filePath(QStringLiteral("Preguntas.csv"));
    QStringList lines = readLines(path);
    const int q = firstQuestionLine(lines, 8);
    QStringList f;
    QVERIFY(content::splitCsvLine(lines[q - 1], &f));
    f[2] = QStringLiteral("¿Qué felino, el guepardo o el león, es el animal terrestre más rápido?");
    f[7] = QStringLiteral("https://es.quizzclub.com/trivia/guepardo");
    lines[q - 1] = content::joinCsvLine(f);
    writeLines(path, lines);
    tool.start(QStringLiteral(TRIBULON_TOOLS_DIR "/tribulon-content"), {QStringLiteral("build"), dir.path(), dir.filePath(QStringLiteral("Juego.db"))});
    QVERIFY(tool.waitForFinished(60000));
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    QCOMPARE(tool.exitCode(), 0);
    QVERIFY2(err.contains(QStringLiteral("Preguntas.csv:%1: aviso: la pregunta %2 repite \"Guepardo\"").arg(q).arg(f[0])), qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("Preguntas.csv:%1: aviso: la pregunta %2 se juega con una fuente de es.quizzclub.com").arg(q).arg(f[0])),
             qPrintable(err));
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("Juego.db"))));
}

void TestContent::textProblems_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("max");
    QTest::addColumn<bool>("tabAllowed");
    QTest::addColumn<QString>("expected");  // empty: fine
    const QString none;
    QTest::newRow("plain text at its limit") << QVariant(QStringLiteral("Ñandú")) << 5 << false << none;
    QTest::newRow("one over the limit") << QVariant(QStringLiteral("Ñandúes")) << 6 << false << "el texto de Campo tiene 7 caracteres y caben 6.";
    QTest::newRow("letters beyond the basic plane count once") << QVariant(QStringLiteral("ab\U0001F600c")) << 4 << false << none;
    QTest::newRow("NUL") << QVariant(QStringLiteral("a") + QChar(0) + QStringLiteral("b")) << 40 << false
                         << "el texto de Campo tiene un carácter de control (U+0000).";
    QTest::newRow("line feed") << QVariant(QStringLiteral("a\nb")) << 40 << true << "el texto de Campo tiene un carácter de control (U+000A).";
    QTest::newRow("DEL") << QVariant(QStringLiteral("a\x7f")) << 40 << false << "el texto de Campo tiene un carácter de control (U+007F).";
    QTest::newRow("C1 control") << QVariant(QStringLiteral("a") + QChar(0x85)) << 40 << false
                                << "el texto de Campo tiene un carácter de control (U+0085).";
    QTest::newRow("tab where not allowed") << QVariant(QStringLiteral("a\tb")) << 40 << false
                                           << "el texto de Campo tiene un carácter de control (U+0009).";
    QTest::newRow("tab where allowed") << QVariant(QStringLiteral("a\tb")) << 40 << true << none;
    QTest::newRow("bytes that are not UTF-8") << QVariant(QByteArray("caf\xe9")) << 40 << false << "el texto de Campo no es UTF-8 válido.";
    QTest::newRow("no value") << QVariant() << 40 << false << none;
}

void TestContent::textProblems()
{
    // A text is valid UTF-8, holds no control character (a tab only where the field allows
    // it) and is no longer, in characters, than its field's limit.
    QFETCH(QVariant, value);
    QFETCH(int, max);
    QFETCH(bool, tabAllowed);
    QFETCH(QString, expected);
    QCOMPARE(gamedb::textProblem(value, "Campo", max, tabAllowed), expected);
}

void TestContent::numberFields_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("line");      // 1-based, in a copy of the real sources
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");  // empty: accepted
    const QString key = QStringLiteral("Categorias.csv:8: el campo IdCategoria debe ser un número escrito solo con cifras y es \"%1\".");
    QTest::newRow("NUL after a category key") << "Categorias.csv" << 8 << 0 << QStringLiteral("7") + QChar(0) << key.arg("7<U+0000>");
    QTest::newRow("leading space") << "Categorias.csv" << 8 << 0 << " 7" << key.arg(" 7");
    QTest::newRow("trailing space") << "Categorias.csv" << 8 << 0 << "7 " << key.arg("7 ");
    QTest::newRow("plus sign") << "Categorias.csv" << 8 << 0 << "+7" << key.arg("+7");
    QTest::newRow("minus sign on a key") << "Categorias.csv" << 8 << 0 << "-7" << key.arg("-7");
    QTest::newRow("decimal point") << "Categorias.csv" << 8 << 0 << "7.0" << key.arg("7.0");
    QTest::newRow("Arabic-Indic seven") << "Categorias.csv" << 8 << 0 << QString(QChar(0x0667)) << key.arg(QChar(0x0667));
    QTest::newRow("empty key") << "Categorias.csv" << 8 << 0 << "" << key.arg("");
    QTest::newRow("hexadecimal character key") << "Personajes.csv" << 3 << 0 << "0x2"
        << "Personajes.csv:3: el campo IDPersonaje debe ser un número escrito solo con cifras y es \"0x2\".";
    QTest::newRow("question's category with a tab") << "Preguntas.csv" << 2 << 1 << "1\t"
        << "Preguntas.csv:2: el campo IdCategoria debe ser un número escrito solo con cifras y es \"1<U+0009>\".";
    QTest::newRow("score in exponent form") << "Record.csv" << 2 << 1 << "1e3"
        << "Record.csv:2: el campo Puntaje debe ser un número escrito solo con cifras (y un \"-\" delante si es negativo) y es \"1e3\".";
    QTest::newRow("negative score") << "Record.csv" << 11 << 1 << "-100" << QString();
    QTest::newRow("key with leading zeros") << "Categorias.csv" << 8 << 0 << "007" << QString();
}

void TestContent::numberFields()
{
    // A key or a score holds ASCII digits only (a score may start with "-"): a NUL, a
    // space, a sign or another script's digit is refused naming file, line and field.
    QFETCH(QString, file);
    QFETCH(int, line);
    QFETCH(int, field);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    copySources(dir.path());
    QStringList lines = readLines(dir.filePath(file));
    QStringList f;
    QVERIFY(content::splitCsvLine(lines[line - 1], &f));
    f[field] = value;
    lines[line - 1] = content::joinCsvLine(f);
    writeLines(dir.filePath(file), lines);
    expectProblem(allProblems(dir.path()), expected);
}

void TestContent::fuentes_data()
{
    QTest::addColumn<int>("nth");          // the nth question (0-based) of category 4
    QTest::addColumn<QString>("fuente");
    QTest::addColumn<QString>("expected");  // empty: accepted; LINE and ID stand for the question's
    const QString notWeb = QStringLiteral("Preguntas.csv:LINE: la fuente \"%1\" no es la dirección de una página web (http:// o https://).");
    QTest::newRow("question in play without one") << 0 << "" << "Preguntas.csv:LINE: la pregunta ID se juega y no tiene fuente";
    QTest::newRow("tenth question, still in play") << 9 << "" << "Preguntas.csv:LINE: la pregunta ID se juega y no tiene fuente";
    QTest::newRow("eleventh question, in reserve") << 10 << "" << QString();
    QTest::newRow("another scheme") << 0 << "ftp://ejemplo.org/a" << notWeb.arg("ftp://ejemplo.org/a");
    QTest::newRow("no scheme") << 0 << "www.ejemplo.org/a" << notWeb.arg("www.ejemplo.org/a");
    QTest::newRow("no host") << 0 << "https:///a" << notWeb.arg("https:///a");
    QTest::newRow("a space") << 0 << "https://ejemplo.org/una pagina" << notWeb.arg("https://ejemplo.org/una pagina");
    QTest::newRow("in reserve, still an address") << 10 << "texto suelto" << notWeb.arg("texto suelto");
    QTest::newRow("plain http") << 0 << "http://ejemplo.org/a?b=1" << QString();
}

void TestContent::fuentes()
{
    // Every question in play, the first ten of each category the board draws, names the
    // page that confirms its answer; a question in reserve may go without; any address
    // given is an http or https one.
    QFETCH(int, nth);
    QFETCH(QString, fuente);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    copySources(dir.path());
    const QString path = dir.filePath(QStringLiteral("Preguntas.csv"));
    QStringList lines = readLines(path);
    const int line = firstQuestionLine(lines, 4) + nth;
    QStringList f;
    QVERIFY(content::splitCsvLine(lines[line - 1], &f));
    QCOMPARE(f[1], QStringLiteral("4"));
    f[7] = fuente;
    lines[line - 1] = content::joinCsvLine(f);
    writeLines(path, lines);
    expected.replace(QStringLiteral("LINE"), QString::number(line)).replace(QStringLiteral("ID"), f[0]);
    expectProblem(allProblems(dir.path()), expected);
}

void TestContent::fuentesNoAceptadas_data()
{
    QTest::addColumn<int>("nth");  // the nth question (0-based) of category 4
    QTest::addColumn<QString>("fuente");
    QTest::addColumn<QString>("hosts");     // the list file; "-": the folder has none
    QTest::addColumn<QString>("expected");  // empty: nothing; LINE and ID stand for the question's
    const QString list = QStringLiteral("# Servidores que no valen como fuente.\nquizzclub.com\nwiki.studentb.eu\n");
    const QString warned = QStringLiteral("Preguntas.csv:LINE: aviso: la pregunta ID se juega con una fuente de %1, y %2 está en FuentesNoAceptadas.txt");
    QTest::newRow("listed host") << 0 << "https://quizzclub.com/trivia/1" << list << warned.arg("quizzclub.com", "quizzclub.com");
    QTest::newRow("subdomain of a listed host") << 0 << "https://es.quizzclub.com/trivia/1" << list
                                                << warned.arg("es.quizzclub.com", "quizzclub.com");
    QTest::newRow("host in capitals") << 0 << "https://ES.QuizzClub.com/trivia/1" << list << warned.arg("es.quizzclub.com", "quizzclub.com");
    QTest::newRow("list entry in capitals") << 0 << "https://quizzclub.com/trivia/1" << "QuizzClub.COM\n"
                                            << warned.arg("quizzclub.com", "quizzclub.com");
    QTest::newRow("tenth question, still in play") << 9 << "https://es.quizzclub.com/a" << list << warned.arg("es.quizzclub.com", "quizzclub.com");
    QTest::newRow("eleventh question, in reserve") << 10 << "https://es.quizzclub.com/a" << list << QString();
    QTest::newRow("a host that only ends alike") << 0 << "https://noquizzclub.com/a" << list << QString();
    QTest::newRow("the parent of a listed subdomain") << 0 << "https://studentb.eu/a" << list << QString();
    QTest::newRow("the listed host in the path only") << 0 << "https://es.wikipedia.org/wiki/quizzclub.com" << list << QString();
    QTest::newRow("folder without a list") << 0 << "https://es.quizzclub.com/a" << "-" << QString();
    QTest::newRow("an address instead of a host") << 0 << "https://es.wikipedia.org/wiki/Lima" << "quizzclub.com\nhttps://scienceaq.com/\n"
                                                  << "FuentesNoAceptadas.txt:2: \"https://scienceaq.com/\" no es el nombre de un servidor";
    QTest::newRow("two hosts on a line") << 0 << "https://es.wikipedia.org/wiki/Lima" << "# lista\nquizzclub.com scienceaq.com\n"
                                         << "FuentesNoAceptadas.txt:2: \"quizzclub.com scienceaq.com\" no es el nombre de un servidor";
}

void TestContent::fuentesNoAceptadas()
{
    // A question in play whose source is on a host of the folder's list, or on a subdomain of
    // one, is warned about without failing the check; a question in reserve, another host or a
    // folder without the list are not; a line of the list that is no host name is a problem.
    QFETCH(int, nth);
    QFETCH(QString, fuente);
    QFETCH(QString, hosts);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    copySources(dir.path());
    const QString listPath = dir.filePath(QString::fromLatin1(content::kHostsNoAceptados));
    QVERIFY(QFile::remove(listPath));
    if (hosts != QLatin1String("-")) {
        QFile f(listPath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(hosts.toUtf8());
    }
    const QString path = dir.filePath(QStringLiteral("Preguntas.csv"));
    QStringList lines = readLines(path);
    const int line = firstQuestionLine(lines, 4) + nth;
    QStringList f;
    QVERIFY(content::splitCsvLine(lines[line - 1], &f));
    f[7] = fuente;
    lines[line - 1] = content::joinCsvLine(f);
    writeLines(path, lines);
    expected.replace(QStringLiteral("LINE"), QString::number(line)).replace(QStringLiteral("ID"), f[0]);

    const QStringList problems = allProblems(dir.path());
    if (expected.startsWith(QString::fromLatin1(content::kHostsNoAceptados))) {
        expectProblem(problems, expected);
        return;
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    const QStringList w = content::fuentesNoAceptadas(content::read(dir.path()));
    if (expected.isEmpty()) {
        QVERIFY2(w.isEmpty(), qPrintable(w.join(QLatin1Char('\n'))));
    } else {
        QCOMPARE(w.size(), 1);
        QVERIFY2(w[0].startsWith(expected), qPrintable(w[0]));
    }
}

void TestContent::toolSummaryFlagsShortCategories()
{
    // When the sources fail the check, the tool still prints its summary: a category the
    // board draws that is short of ten questions is flagged, and the count in play drops.
    QTemporaryDir dir;
    copySources(dir.path());
    const QString path = dir.filePath(QStringLiteral("Preguntas.csv"));
    QStringList lines = readLines(path);
    const int first = firstQuestionLine(lines, 6);  // El espacio: ten questions, all in play
    lines.removeAt(first - 1);
    writeLines(path, lines);
    QProcess tool;
    tool.start(QStringLiteral(TRIBULON_TOOLS_DIR "/tribulon-content"), {QStringLiteral("check"), dir.path()});
    QVERIFY(tool.waitForFinished(60000));
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    QCOMPARE(tool.exitCode(), 1);
    QVERIFY2(err.contains(QStringLiteral("Categorias.csv:7: la categoría 6 (\"El espacio\") tiene 9 preguntas y necesita al menos 10.")),
             qPrintable(err));
    QVERIFY2(out.contains(QStringLiteral("El espacio          : 9 preguntas (le faltan 1 para las 10 que se juegan)")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("21  Reservada           : 0 preguntas (reservada)")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("Preguntas en juego: 199 ")), qPrintable(out));
}

void TestContent::toolCheckDbRefusesAnEmptyQuestion()
{
    // check-db refuses a database whose question in play has an empty text, as the game
    // would show a blank question.
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("Juego.db"));
    QString error;
    QVERIFY2(content::write(content::read(kSources).data, db, &error), qPrintable(error));
    auto checkDb = [&db]() {
        QProcess tool;
        tool.start(QStringLiteral(TRIBULON_TOOLS_DIR "/tribulon-content"), {QStringLiteral("check-db"), db});
        tool.waitForFinished(60000);
        return std::make_pair(tool.exitCode(), QString::fromUtf8(tool.readAllStandardError()));
    };
    QCOMPARE(checkDb().first, 0);
    {
        QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("edit"));
        sql.setDatabaseName(db);
        QVERIFY(sql.open());
        QVERIFY(QSqlQuery(sql).exec(QStringLiteral("UPDATE Preguntas SET Pregunta = '' WHERE IdPregunta = 1")));
        sql.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("edit"));
    const auto [status, err] = checkDb();
    QCOMPARE(status, 1);
    QVERIFY2(err.contains(QStringLiteral("la pregunta 1 tiene un texto vacío.")), qPrintable(err));
}

void TestContent::limitsFitTheirBoxes()
{
    // The length limits, shared with the start-up check, agree with the boxes the game shows
    // the texts in: an ordinary text of the longest length fits.
    auto ordinary = [](int n) {
        const QString sample = QStringLiteral("Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor "
                                              "incididunt ut labore et dolore magna aliqua. Ut enim ad minim veniam, quis nostrud "
                                              "exercitation ullamco laboris nisi ut aliquip ex ea commodo consequat.");
        return sample.left(n);
    };
    const struct {
        const char *name;
        int max;
        content::Fit fit;
    } cases[] = {
        {"category", gamedb::kMaxCategoria, content::categoryFit()},
        {"question", gamedb::kMaxPregunta, content::questionFit()},
        {"answer", gamedb::kMaxRespuesta, content::answerFit()},
        {"character name", gamedb::kMaxNombrePer, content::characterNameFit()},
        {"origin", gamedb::kMaxNacionalidad, content::originFit()},
        {"description", gamedb::kMaxDescripcion, content::descriptionFit()},
    };
    for (const auto &c : cases) {
        const QString longest = c.name == QLatin1String("character name") ? QStringLiteral("Maximiliana Sol") : ordinary(c.max);
        QCOMPARE(longest.size(), c.max);
        QVERIFY2(content::fits(longest, c.fit), c.name);
    }
}

QTEST_MAIN(TestContent)
#include "tst_content.moc"
