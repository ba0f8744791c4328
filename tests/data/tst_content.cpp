// The content sources: the real ones build a database the game accepts; broken ones are
// rejected naming file and line; a database exported back to text builds the same rows.
#include "data/ContentSources.h"
#include "data/GameRules.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString kSources = QStringLiteral(TRIBULON_SOURCE_DIR "/assets/content");

void copySources(const QString &to)
{
    for (const QString &f : QDir(kSources).entryList({QStringLiteral("*.csv")}))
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
        p << gamedb::checkRules(s.data) << content::quality(s.data);
    return p;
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
};

void TestContent::realSourcesAreFine()
{
    const content::Sources s = content::read(kSources);
    QVERIFY2(s.problems.isEmpty(), qPrintable(s.problems.join(QLatin1Char('\n'))));
    const QStringList p = gamedb::checkRules(s.data) + content::quality(s.data);
    QVERIFY2(p.isEmpty(), qPrintable(p.join(QLatin1Char('\n'))));
    QVERIFY(s.data.categorias.size() >= 13);
    QCOMPARE(s.data.personajes.size(), size_t(24));
    QCOMPARE(s.data.record.size(), size_t(10));
    // At least 15 questions in every playable category; none in the reserved last one.
    std::map<int, int> count;
    for (const auto &q : s.data.preguntas)
        count[q.idCategoria.toInt()]++;
    const int n = int(s.data.categorias.size());
    for (int k = 1; k < n; ++k)
        QVERIFY2(count[k] >= 15, qPrintable(QString::number(k)));
    QCOMPARE(count[n], 0);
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
    QVERIFY(out.contains(QStringLiteral("Categorías: 13 (jugables: 12")));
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
    const int q = firstQuestionLine(readLines(dir.filePath(QStringLiteral("Preguntas.csv"))), 4);  // a row of category 4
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
    }
    writeLines(path, lines);
    expected.replace(QStringLiteral("LINE"), QString::number(q));
    const QStringList problems = allProblems(dir.path());
    bool found = false;
    for (const QString &p : problems)
        found = found || p.startsWith(expected);
    QVERIFY2(found, qPrintable(QStringLiteral("expected \"%1\" in:\n%2").arg(expected, problems.join(QLatin1Char('\n')))));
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

QTEST_MAIN(TestContent)
#include "tst_content.moc"
