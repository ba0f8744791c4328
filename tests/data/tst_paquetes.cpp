// The player's question packs: CSV files as spreadsheets save them open with the right
// counts; a broken pack is told by row, in Spanish, and changes nothing; packs are copied
// in, listed, ticked and removed; the board's pools and the order of the draw keep
// questions from coming back before their category has been asked in full.
#include "support/PackFiles.h"
#include "support/TestGame.h"

#include "data/GameDatabase.h"
#include "data/GameRules.h"
#include "data/Paquetes.h"
#include "platform/Random.h"
#include "platform/Windows1252.h"

#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>
#include <set>

using packs::header;
using packs::questions;

namespace {

// A temporary copy of the built database, open, with the packs store on it and a folder of
// the computer's packs of its own.
struct Fixture {
    QTemporaryDir dir;
    GameDatabase db;
    std::unique_ptr<Paquetes> paquetes;
    Fixture()
    {
        copyBuiltDatabase(dbPath());
        QString error;
        if (!db.open(dbPath(), &error))
            qFatal("%s", qPrintable(error));
        QDir().mkpath(equipo());
        paquetes = std::make_unique<Paquetes>(db, equipo());
    }
    QString dbPath() const { return dir.filePath(QStringLiteral("Juego.db")); }
    QString equipo() const { return dir.filePath(QStringLiteral("equipo")); }
    QString carpeta() const { return dir.filePath(QStringLiteral("Paquetes")); }
    QString file(const QString &name) const { return dir.filePath(name); }
    // Another store on the same database, as the next start of the game makes it.
    std::unique_ptr<Paquetes> again() const { return std::make_unique<Paquetes>(db, equipo()); }
    QStringList keys(const Paquetes::Categorias &cats) const
    {
        QStringList k;
        for (const auto &c : cats)
            k << c->conjunto + QLatin1Char('/') + c->nombre;
        return k;
    }
};

// What the check says of a pack: the sentence that refuses it, or its problems by row.
QStringList said(const paquete::Lectura &l)
{
    return l.rechazo.isEmpty() ? l.problemas : QStringList{l.rechazo};
}

// Every line said starts with the expected one, in order.
bool saysEach(const QStringList &got, const QStringList &expected)
{
    if (got.size() != expected.size())
        return false;
    for (int i = 0; i < got.size(); ++i)
        if (!got[i].startsWith(expected[i]))
            return false;
    return true;
}

QString words(int characters)
{
    QString t;
    while (t.size() < characters)
        t += QStringLiteral("palabra ");
    return t.left(characters - 1) + QLatin1Char('x');
}

QStringList listing(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Every row of a table, in order, as one text each.
QStringList tableRows(const GameDatabase &db, const QString &table)
{
    QStringList out;
    QSqlQuery q(db.connection());
    if (q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table)))
        while (q.next()) {
            QStringList fields;
            for (int i = 0; i < q.record().count(); ++i)
                fields << q.value(i).toString();
            out << fields.join(QLatin1Char('|'));
        }
    return out;
}

QStringList sortedKeys(const QHash<QString, qint64> &h)
{
    QStringList k = h.keys();
    k.sort();
    return k;
}

QList<QStringList> withRow(QList<QStringList> rows, int row, int column, const QString &value)
{
    rows[row - 2][column] = value;  // row as the spreadsheet numbers it
    return rows;
}

const QList<QStringList> kRefranes = questions(QStringLiteral("Refranes"), 5);
const QString kCuatro = QStringLiteral("Fila 2: la categoría «Refranes» tiene 4 preguntas buenas y necesita al menos 5 para salir en el tablero");

} // namespace

class TestPaquetes : public QObject {
    Q_OBJECT
private slots:
    void fixturesOpen_data();
    void fixturesOpen();
    void spreadsheetTextsKeptAsWritten();
    void markupIsKeptAsCharacters();
    void headingsSeparatorsEncodings_data();
    void headingsSeparatorsEncodings();
    void spacesAroundQuotedFields_data();
    void spacesAroundQuotedFields();
    void unreadableCharacterLeavesOnlyItsRowOut_data();
    void unreadableCharacterLeavesOnlyItsRowOut();
    void brokenPacks_data();
    void brokenPacks();
    void templateIsAPlayablePack();
    void toolChecksAPack_data();
    void toolChecksAPack();
    void addListRemove();
    void sameNameReplacesAfterTheCheck();
    void copyPlaysWhateverBecomesOfTheOriginal();
    void computersPacks();
    void ticksStayInThePlayersCopy();
    void categoriesInPlay();
    void historyRecordedAndForgotten();
    void orderOfTheDraw();
    void tiesAreDrawnAtRandom();
    void drawReadsOnlyWhatItTakes_data();
    void drawReadsOnlyWhatItTakes();
    void twentyGamesWithoutRepeats();
    void packQuestionKeepsItsHistoryWhenThePackIsReplaced();
    void removedPackTakesItsHistory();
    void replacedPackForgetsTheQuestionsItDropped();
    void historyOfPacksGoneIsForgottenAtTheNextStart_data();
    void historyOfPacksGoneIsForgottenAtTheNextStart();
};

void TestPaquetes::fixturesOpen_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("categories");
    QTest::addColumn<int>("played");
    QTest::addColumn<QStringList>("problems");
    QTest::newRow("Spanish spreadsheet: ;, Windows-1252, CR LF") << "hoja-espanola.csv" << "Windows-1252" << ";" << 12 << 2 << 12
                                                                  << QStringList();
    QTest::newRow("UTF-8 with BOM and commas") << "utf8-bom-comas.csv" << "UTF-8 con BOM" << "," << 11 << 2 << 11 << QStringList();
    QTest::newRow("tabs, columns in another order")
        << "tabuladores.csv" << "UTF-8" << "\t" << 9 << 1 << 5
        << QStringList{"Fila 4: dos respuestas iguales",
                       "Fila 8: la categoría «Colores» tiene 3 preguntas buenas y necesita al menos 5 para salir en el tablero"};
    QTest::newRow("UTF-8 with one byte of Windows-1252") << "utf8-un-byte-malo.csv" << "UTF-8" << ";" << 13 << 2 << 12
                                                         << QStringList{"Fila 12: hay un carácter que no se puede leer"};
}

void TestPaquetes::fixturesOpen()
{
    // Each way a spreadsheet saves a pack opens with its rows, categories and questions.
    QFETCH(QString, file);
    QFETCH(QString, encoding);
    QFETCH(QString, separator);
    QFETCH(int, rows);
    QFETCH(int, categories);
    QFETCH(int, played);
    QFETCH(QStringList, problems);
    const paquete::Lectura l = paquete::leer(packs::fixture(file));
    QVERIFY2(l.rechazo.isEmpty(), qPrintable(l.rechazo));
    QCOMPARE(l.codificacion, encoding);
    QCOMPARE(QString(l.separador), separator);
    QCOMPARE(l.filas, rows);
    QCOMPARE(l.categoriasJugables(), categories);
    QCOMPARE(l.preguntasJugables(), played);
    QCOMPARE(l.filasFuera(), rows - played);
    QCOMPARE(l.problemas, problems);
    QVERIFY(l.usable());
}

void TestPaquetes::spreadsheetTextsKeptAsWritten()
{
    // Windows-1252 letters (€ and … included), a line break inside a cell, a ";" and
    // doubled quotes inside quoted fields come out as the spreadsheet showed them.
    const paquete::Lectura l = paquete::leer(packs::fixture(QStringLiteral("hoja-espanola.csv")));
    QCOMPARE(l.categorias.size(), size_t(2));
    QCOMPARE(l.categorias[0].nombre, QStringLiteral("Mi pueblo"));
    QCOMPARE(l.categorias[1].nombre, QStringLiteral("Canciones"));
    auto row = [&](int fila) {
        for (const paquete::Pregunta &q : l.buenas)
            if (q.fila == fila)
                return q;
        return paquete::Pregunta{};
    };
    QCOMPARE(row(2).textos.pregunta, QStringLiteral("¿En qué año se fundó la escuela del pueblo?"));
    QCOMPARE(row(4).textos.pregunta, QStringLiteral("¿Qué santo se celebra en agosto?"));
    QCOMPARE(row(6).textos.pregunta, QStringLiteral("¿Cuántos habitantes tenía el pueblo en 1950; más o menos?"));
    QCOMPARE(row(7).textos.respuestas[0], QStringLiteral("El \"Chato\""));
    QCOMPARE(row(8).textos.pregunta, QStringLiteral("¿Cuánto cuesta la entrada a las fiestas…?"));
    QCOMPARE(row(8).textos.respuestas[1], QStringLiteral("5 €"));
    QCOMPARE(row(9).textos.pregunta, QStringLiteral("¿Quién cantaba «Libre»?"));
    QCOMPARE(row(13).textos.respuestas, (std::array<QString, 4>{"Los del Río", "Mecano", "Los Panchos", "Café Tacvba"}));
}

void TestPaquetes::markupIsKeptAsCharacters()
{
    // A pack's texts are characters, never markup: "<b>" and "&amp;" stay as written.
    const paquete::Lectura l = paquete::leer(packs::fixture(QStringLiteral("utf8-bom-comas.csv")));
    QCOMPARE(l.buenas[0].textos.respuestas[0], QStringLiteral("<b>"));
    QCOMPARE(l.buenas[1].textos.pregunta, QStringLiteral("¿Cómo se escribe el signo & en HTML?"));
    QCOMPARE(l.buenas[1].textos.respuestas[0], QStringLiteral("&amp;"));
    QCOMPARE(l.buenas[5].textos.respuestas[0], QStringLiteral("La coma ,"));
    QCOMPARE(l.categorias[0].nombre, QStringLiteral("Páginas web"));
}

void TestPaquetes::headingsSeparatorsEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("played");
    QTest::addColumn<QString>("firstQuestion");
    QTest::addColumn<QStringList>("problems");
    const QString q1 = QStringLiteral("¿Pregunta 1 de Refranes?");
    auto replaceHeader = [](const QString &h, QChar sep = QLatin1Char(';')) {
        QByteArray b = packs::pack(kRefranes, sep);
        return h.toUtf8() + b.mid(b.indexOf('\n'));
    };
    QTest::newRow("headings in capitals, without accents")
        << replaceHeader(QStringLiteral("CATEGORIA;PREGUNTA;CORRECTA;INCORRECTA 1;INCORRECTA 2;INCORRECTA 3\r")) << 5 << q1 << QStringList();
    QList<QStringList> reordered;
    for (const QStringList &r : kRefranes)
        reordered << QStringList{r[1], r[2], r[3], r[4], r[5], QStringLiteral("una nota"), r[0]};
    QTest::newRow("another order, «Respuesta correcta», a column of notes")
        << packs::csv(QList<QStringList>{QStringList{"Pregunta", "Respuesta correcta", "Incorrecta1", "Incorrecta 2",
                                                     "Respuesta incorrecta 3", "Notas", "categoría"}}
                      + reordered)
        << 5 << q1 << QStringList();
    QList<QStringList> punctuated = kRefranes;
    punctuated[0][1] = QStringLiteral("¿Uno, dos; tres?");
    QTest::newRow("commas, a field with ; and ,") << packs::pack(punctuated, QLatin1Char(',')) << 5 << "¿Uno, dos; tres?"
                                                   << QStringList();
    QTest::newRow("tabs, a field with ; and ,") << packs::pack(punctuated, QLatin1Char('\t')) << 5 << "¿Uno, dos; tres?" << QStringList();
    QTest::newRow("CR line ends (an old Mac)") << QByteArray(packs::pack(kRefranes)).replace("\r\n", "\r") << 5 << q1 << QStringList();
    QTest::newRow("LF line ends") << QByteArray(packs::pack(kRefranes)).replace("\r\n", "\n") << 5 << q1 << QStringList();
    QList<QStringList> broken = kRefranes;
    broken[0][1] = QStringLiteral("¿Dos\nlíneas?");
    QTest::newRow("a line break inside a quoted field") << packs::pack(broken) << 5 << "¿Dos líneas?" << QStringList();
    const QString utf16 = QString::fromUtf8(packs::pack(kRefranes, QLatin1Char('\t')));
    QTest::newRow("UTF-16 with BOM (a spreadsheet's Unicode text)")
        << QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2) << 5 << q1
        << QStringList();
    QList<QStringList> spaced = kRefranes + questions(QStringLiteral("Refranes"), 1, 6);
    spaced[5][2] = QString();
    spaced.insert(2, QStringList{"", "", "", "", "", ""});
    QTest::newRow("a blank row keeps the spreadsheet's numbering")
        << packs::pack(spaced) << 5 << q1 << QStringList{"Fila 8: falta la respuesta correcta"};
    QList<QStringList> spaces = kRefranes;
    spaces[0][1] = QStringLiteral("  ¿Con   espacios\tde más?  ");
    QTest::newRow("runs of spaces and tabs become one space") << packs::pack(spaces) << 5 << "¿Con espacios de más?" << QStringList();
    QTest::newRow("a header after blank rows") << QByteArray(";;;;;\r\n\r\n") + packs::pack(kRefranes) << 5 << q1 << QStringList();
}

void TestPaquetes::headingsSeparatorsEncodings()
{
    // Headings without regard to case, accents or order; the separator and the encoding found
    // from the file itself; row numbers as the spreadsheet shows them.
    QFETCH(QByteArray, bytes);
    QFETCH(int, played);
    QFETCH(QString, firstQuestion);
    QFETCH(QStringList, problems);
    const paquete::Lectura l = paquete::leerBytes(bytes);
    QVERIFY2(l.rechazo.isEmpty(), qPrintable(l.rechazo));
    QCOMPARE(l.preguntasJugables(), played);
    QCOMPARE(l.buenas.front().textos.pregunta, firstQuestion);
    QCOMPARE(l.buenas.front().categoria, QStringLiteral("Refranes"));
    QCOMPARE(l.problemas, problems);
}

void TestPaquetes::spacesAroundQuotedFields_data()
{
    // Rows written by hand: every field of a question row quoted, with `antes` written
    // before its opening quote and `despues` after its closing one; the header as written.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("firstQuestion");
    QList<QStringList> rows = questions(QStringLiteral("Historia"), 5);
    auto written = [&rows](const QString &pregunta, QChar sep, const QString &antes, const QString &despues) {
        QList<QStringList> r = rows;
        r[0][1] = pregunta;
        QString out = header().join(QString(sep) + QLatin1Char(' ')) + QStringLiteral("\r\n");
        for (const QStringList &row : r) {
            QStringList fields;
            for (QString f : row)
                fields << antes + QLatin1Char('"') + f.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QLatin1Char('"') + despues;
            out += fields.join(sep) + QStringLiteral("\r\n");
        }
        return out.toUtf8();
    };
    const QString soledad = QStringLiteral("¿Quién escribió «Cien años de soledad», de verdad?");
    QTest::newRow("a space after the comma, then quotes") << written(soledad, QLatin1Char(','), QStringLiteral(" "), QString())
                                                          << soledad;
    QTest::newRow("spaces after the closing quote") << written(soledad, QLatin1Char(','), QString(), QStringLiteral("  ")) << soledad;
    QTest::newRow("spaces on both sides, ;") << written(QStringLiteral("¿Uno; dos; \"tres\"?"), QLatin1Char(';'), QStringLiteral("  "),
                                                        QStringLiteral(" "))
                                             << QStringLiteral("¿Uno; dos; \"tres\"?");
    QTest::newRow("a space and a tab before the quotes, a line break inside")
        << written(QStringLiteral("¿Dos,\nlíneas?"), QLatin1Char(','), QStringLiteral(" \t"), QString()) << QStringLiteral("¿Dos, líneas?");
}

void TestPaquetes::spacesAroundQuotedFields()
{
    // Spaces between a separator and a quoted field, on either side, leave it one quoted
    // field: what it holds between its quotes is its text, separators and all.
    QFETCH(QByteArray, bytes);
    QFETCH(QString, firstQuestion);
    const paquete::Lectura l = paquete::leerBytes(bytes);
    QVERIFY2(l.rechazo.isEmpty(), qPrintable(l.rechazo));
    QCOMPARE(l.problemas, QStringList());
    QCOMPARE(l.preguntasJugables(), 5);
    QCOMPARE(l.buenas.front().categoria, QStringLiteral("Historia"));
    QCOMPARE(l.buenas.front().textos.pregunta, firstQuestion);
    QCOMPARE(l.buenas.front().textos.respuestas, (std::array<QString, 4>{"Sí 1", "No 1", "Tal vez 1", "Nunca 1"}));
}

void TestPaquetes::unreadableCharacterLeavesOnlyItsRowOut_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QStringList>("problems");
    QTest::addColumn<int>("played");
    QTest::addColumn<QString>("firstQuestion");  // with its accents as the file means them
    const QByteArray malo = packs::read(packs::fixture(QStringLiteral("utf8-un-byte-malo.csv")));
    QTest::newRow("UTF-8, one byte of Windows-1252 in row 12")
        << malo << "UTF-8" << QStringList{"Fila 12: hay un carácter que no se puede leer"} << 12 << "¿Cuál es la capital de Perú?";
    QTest::newRow("the same with a BOM") << QByteArray("\xEF\xBB\xBF") + malo << "UTF-8 con BOM"
                                         << QStringList{"Fila 12: hay un carácter que no se puede leer"} << 12
                                         << "¿Cuál es la capital de Perú?";
    const QList<QStringList> siete = questions(QStringLiteral("Refranes"), 7);
    QTest::newRow("UTF-8, a sequence cut short in row 4, a byte of Windows-1252 in row 6")
        << QByteArray(packs::pack(siete)).replace("S\xC3\xAD 3", "S\xC3 3").replace("S\xC3\xAD 5", "S\xED 5") << "UTF-8"
        << QStringList{"Fila 4: hay un carácter que no se puede leer", "Fila 6: hay un carácter que no se puede leer"} << 5
        << "¿Pregunta 1 de Refranes?";
    // A file of Windows-1252 is still taken for one, even where two of its bytes happen to
    // make a UTF-8 character («PERÚ…»: 0xDA 0x85).
    QList<QStringList> peru = questions(QStringLiteral("Países"), 5);
    peru[0][1] = QStringLiteral("¿Dónde está PERÚ…?");
    QTest::newRow("Windows-1252 with a pair of bytes that UTF-8 reads")
        << windows1252::aBytes(QString::fromUtf8(packs::pack(peru))) << "Windows-1252" << QStringList() << 5 << "¿Dónde está PERÚ…?";
    QList<QStringList> una;
    for (int i = 1; i <= 5; ++i)
        una << QStringList{"Refranes", QStringLiteral("Pregunta %1?").arg(i), "A", "B", "C", "D"};
    una[0][1] = QStringLiteral("¿Pregunta 1?");  // the only letter beyond ASCII
    QTest::newRow("Windows-1252 with one letter beyond ASCII")
        << windows1252::aBytes(QString::fromUtf8(packs::pack(una))).replace("Categor\xED" "a", "Categoria") << "Windows-1252" << QStringList()
        << 5 << "¿Pregunta 1?";
    QTest::newRow("Windows-1252, a byte without a character in row 3")
        << windows1252::aBytes(QString::fromUtf8(packs::pack(siete))).replace("S\xED 2", "S\x81 2") << "Windows-1252"
        << QStringList{"Fila 3: hay un carácter que no se puede leer"} << 6 << "¿Pregunta 1 de Refranes?";
}

void TestPaquetes::unreadableCharacterLeavesOnlyItsRowOut()
{
    // A UTF-8 file with a byte that is not UTF-8 is still read as UTF-8: the row with the
    // character that cannot be read is named and left out, the others keep their accents.
    // A file of Windows-1252 (its letters beyond ASCII never UTF-8) is read as that.
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QFETCH(QStringList, problems);
    QFETCH(int, played);
    QFETCH(QString, firstQuestion);
    const paquete::Lectura l = paquete::leerBytes(bytes);
    QVERIFY2(l.rechazo.isEmpty(), qPrintable(l.rechazo));
    QCOMPARE(l.codificacion, encoding);
    QCOMPARE(l.problemas, problems);
    QCOMPARE(l.preguntasJugables(), played);
    QCOMPARE(l.buenas.front().textos.pregunta, firstQuestion);
    for (const paquete::Pregunta &q : l.buenas) {
        QVERIFY2(!q.textos.pregunta.contains(QChar::ReplacementCharacter), qPrintable(q.textos.pregunta));
        for (const QString &r : q.textos.respuestas)
            QVERIFY2(!r.contains(QChar::ReplacementCharacter) && !r.contains(QStringLiteral("Ã")), qPrintable(r));
        QVERIFY2(!q.textos.pregunta.contains(QStringLiteral("Ã")) && !q.categoria.contains(QStringLiteral("Ã")), qPrintable(q.categoria));
    }
}

void TestPaquetes::brokenPacks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");  // what the check says, each line from its start
    const QString expects = QStringLiteral("el juego espera un archivo de texto CSV con la cabecera «Categoría;Pregunta;Correcta;"
                                           "Incorrecta 1;Incorrecta 2;Incorrecta 3» y debajo una pregunta por fila.");
    QTest::newRow("empty") << QByteArray() << QStringList{"El archivo está vacío; " + expects};
    QTest::newRow("only blank lines") << QByteArray("\r\n  \r\n") << QStringList{"El archivo está vacío; " + expects};
    QTest::newRow("header only") << packs::pack({})
                                 << QStringList{"El archivo solo tiene la cabecera; el juego espera debajo de ella una pregunta por fila."};
    QTest::newRow("header and blank rows") << packs::pack({}) + ";;;;;\r\n;;;;;\r\n"
                                           << QStringList{"El archivo solo tiene la cabecera;"};
    QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20)
                               << QStringList{"El archivo es una imagen, no un texto; " + expects};
    QTest::newRow("a spreadsheet's own format (xlsx, ods)") << QByteArray("PK\x03\x04\x14\0\x06\0\x08\0", 10)
                                                            << QStringList{"El archivo es una hoja de cálculo en el formato propio"};
    QTest::newRow("an old spreadsheet (xls)") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0\0", 12)
                                              << QStringList{"El archivo es una hoja de cálculo en el formato propio"};
    QTest::newRow("binary") << QByteArray("\x7F" "ELF\x02\x01\x01\0\0\0\0\0", 12) << QStringList{"El archivo no es de texto; " + expects};
    QByteArray big = packs::pack(kRefranes);
    while (big.size() < 6 * 1024 * 1024)
        big += big;
    big.truncate(6 * 1024 * 1024);
    QTest::newRow("6 MB") << big
                          << QStringList{"El archivo mide 6,0 MB y un paquete no pasa de 5 MB; divida las preguntas en varios paquetes."};
    QTest::newRow("a text that is no pack") << QByteArray("Querida abuela:\r\nte escribo desde el campamento.\r\n")
                                            << QStringList{"La fila 1 no es la cabecera de un paquete de preguntas; " + expects};
    QList<QStringList> five;
    for (const QStringList &r : kRefranes)
        five << r.mid(0, 5);
    QTest::newRow("a missing column") << packs::csv(QList<QStringList>{header().mid(0, 5)} + five)
                                      << QStringList{"Fila 1: falta la columna «Incorrecta 3»; " + expects};
    QTest::newRow("two missing columns") << packs::csv(QList<QStringList>{header().mid(0, 4)} + five)
                                         << QStringList{"Fila 1: faltan las columnas «Incorrecta 2», «Incorrecta 3»; " + expects};
    QTest::newRow("two answers equal") << packs::pack(withRow(kRefranes, 4, 4, kRefranes[2][2]))
                                       << QStringList{kCuatro, "Fila 4: dos respuestas iguales"};
    QTest::newRow("two answers equal but for case and accents")
        << packs::pack(withRow(withRow(kRefranes, 3, 2, "Perú"), 3, 5, "peru")) << QStringList{kCuatro, "Fila 3: dos respuestas iguales"};
    QTest::newRow("a blank question") << packs::pack(withRow(kRefranes, 3, 1, "   ")) << QStringList{kCuatro, "Fila 3: falta la pregunta"};
    QTest::newRow("no right answer") << packs::pack(withRow(kRefranes, 6, 2, "")) << QStringList{kCuatro, "Fila 6: falta la respuesta correcta"};
    QTest::newRow("every problem of a row at once")
        << packs::pack(withRow(withRow(withRow(kRefranes, 3, 2, ""), 3, 3, "Igual"), 3, 4, "igual"))
        << QStringList{kCuatro, "Fila 3: falta la respuesta correcta", "Fila 3: dos respuestas iguales"};
    QTest::newRow("a 400-character answer")
        << packs::pack(withRow(kRefranes, 5, 2, words(400)))
        << QStringList{kCuatro, "Fila 5: la respuesta correcta no cabe en la ventana (400 caracteres; caben unos "};
    QTest::newRow("a 200-character question")
        << packs::pack(withRow(kRefranes, 4, 1, words(200)))
        << QStringList{kCuatro, "Fila 4: la pregunta no cabe en la ventana (200 caracteres; caben unos "};
    QList<QStringList> longName = kRefranes;
    for (QStringList &r : longName)
        r[0] = QStringLiteral("Refranes de la abuela y del abuelo");
    QStringList fiveRows;
    for (int fila = 2; fila <= 6; ++fila)
        fiveRows << QStringLiteral("Fila %1: el nombre de la categoría no cabe en su botón del tablero (34 caracteres; caben unos ").arg(fila);
    QTest::newRow("a category name too long for its button") << packs::pack(longName) << fiveRows;
    QTest::newRow("a category with four questions") << packs::pack(kRefranes.mid(0, 4)) << QStringList{kCuatro};
    QTest::newRow("a repeated question") << packs::pack(withRow(kRefranes, 6, 1, "¿PREGUNTA 1 de refranes?"))
                                         << QStringList{kCuatro, "Fila 6: repite la pregunta de la fila 2"};
    QList<QStringList> extra = kRefranes;
    extra[1] << QStringLiteral("sobra");
    QTest::newRow("more columns than the header")
        << packs::pack(extra) << QStringList{kCuatro, "Fila 3: tiene más columnas que la cabecera (un texto que lleva «;» va entre comillas)"};
    QTest::newRow("a quote that never closes")
        << packs::pack(kRefranes.mid(0, 3)) + "Refranes;\"¿Abierta?;a;b;c;d\r\n" + packs::csv(kRefranes.mid(3))
        << QStringList{"Fila 2: la categoría «Refranes» tiene 3 preguntas buenas",
                       "Fila 5: unas comillas abren un texto y no se cierran; esta fila y las que siguen no se leen"};
    QList<QStringList> many;
    for (int i = 0; i <= paquete::kMaxFilas / 100; ++i)
        many += questions(QStringLiteral("Tema %1").arg(i), 100, i * 100 + 1);
    QTest::newRow("10,001 question rows") << packs::pack(many.mid(0, paquete::kMaxFilas + 1))
                                          << QStringList{"El archivo tiene más de 10000 filas de preguntas y un paquete no pasa de 10000"};
}

void TestPaquetes::brokenPacks()
{
    // A pack the game cannot play is told in Spanish, by row and all at once, and adding it
    // changes nothing: neither the player's database nor the packs folder.
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    const paquete::Lectura l = paquete::leerBytes(bytes);
    QVERIFY2(saysEach(said(l), expected), qPrintable(said(l).join(QLatin1Char('\n'))));
    QVERIFY(!l.usable());
    QVERIFY(!l.motivo().isEmpty());

    Fixture f;
    const QString file = f.file(QStringLiteral("Roto.csv"));
    QVERIFY(packs::write(file, bytes));
    const QByteArray database = packs::read(f.dbPath());
    const QStringList folder = listing(f.dir.path());
    const Paquetes::Agregado a = f.paquetes->agregar(file);
    QVERIFY(!a.agregado());
    QCOMPARE(said(*a.lectura), said(l));
    QVERIFY(packs::read(f.dbPath()) == database);
    QCOMPARE(listing(f.dir.path()), folder);
    QVERIFY(!QFileInfo::exists(f.carpeta()));
    QCOMPARE(f.paquetes->conjuntos().size(), size_t(1));
    QCOMPARE(f.again()->conjuntos().size(), size_t(1));
}

void TestPaquetes::templateIsAPlayablePack()
{
    // The template the game installs and saves is the file in assets, written as a Spanish
    // spreadsheet opens it (UTF-8 with BOM, ";", CR LF), and a pack that plays in full.
    const QByteArray plantilla = paquete::plantilla();
    QVERIFY(plantilla == packs::read(QStringLiteral(TRIBULON_SOURCE_DIR "/assets/paquetes/Plantilla.csv")));
    QVERIFY(plantilla.startsWith("\xEF\xBB\xBF"));
    QVERIFY(plantilla.contains("\r\n") && !plantilla.contains("\r\n\n"));
    QCOMPARE(plantilla.count('\n'), plantilla.count("\r\n"));
    const paquete::Lectura l = paquete::leerBytes(plantilla);
    QCOMPARE(l.codificacion, QStringLiteral("UTF-8 con BOM"));
    QCOMPARE(l.separador, QLatin1Char(';'));
    QCOMPARE(l.problemas, QStringList());
    QCOMPARE(l.categoriasJugables(), 2);
    QCOMPARE(l.preguntasJugables(), 10);
    QCOMPARE(l.filasFuera(), 0);
    QVERIFY(plantilla.mid(3).startsWith(paquete::cabecera().join(QLatin1Char(';')).toUtf8() + "\r\n"));
}

void TestPaquetes::toolChecksAPack_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");  // what standard error says; "-" before what it must not say
    QTest::newRow("a good pack") << packs::fixture("hoja-espanola.csv") << 0 << "Filas de preguntas: 12; se juegan 12; se dejan fuera 0"
                                 << "-Fila";
    QTest::newRow("rows left out") << packs::fixture("tabuladores.csv") << 0 << "Filas de preguntas: 9; se juegan 5; se dejan fuera 4"
                                   << "Fila 4: dos respuestas iguales";
    QTest::newRow("no category to draw") << "cuatro.csv" << 1 << "Categorías que salen en el tablero: 0 de 1"
                                         << "no se puede jugar. Ninguna categoría tiene las 5 preguntas buenas";
    QTest::newRow("empty file") << "vacio.csv" << 1 << "" << "El archivo está vacío";
}

void TestPaquetes::toolChecksAPack()
{
    // `tribulon-content paquete` runs the game's check: counts on standard output, problems on
    // standard error, a failure status when the pack cannot be played.
    QFETCH(QString, file);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QTemporaryDir dir;
    packs::write(dir.filePath(QStringLiteral("cuatro.csv")), packs::pack(kRefranes.mid(0, 4)));
    packs::write(dir.filePath(QStringLiteral("vacio.csv")), QByteArray());
    QProcess tool;
    tool.setWorkingDirectory(dir.path());
    tool.start(QStringLiteral(TRIBULON_TOOLS_DIR "/tribulon-content"), {QStringLiteral("paquete"), file});
    QVERIFY(tool.waitForFinished(60000));
    const QString stdOut = QString::fromUtf8(tool.readAllStandardOutput());
    const QString stdErr = QString::fromUtf8(tool.readAllStandardError());
    QCOMPARE(tool.exitCode(), status);
    QVERIFY2(stdOut.contains(out), qPrintable(stdOut));
    QVERIFY2(err.startsWith(QLatin1Char('-')) ? !stdErr.contains(err.mid(1)) : stdErr.contains(err), qPrintable(stdErr));
}

void TestPaquetes::addListRemove()
{
    // A pack added is checked, copied into Paquetes/ beside the database and listed in play;
    // removed, its copy goes.
    Fixture f;
    const std::vector<ConjuntoDePreguntas> before = f.paquetes->conjuntos();
    QCOMPARE(before.size(), size_t(1));
    QCOMPARE(before[0].clave, QStringLiteral("juego"));
    QCOMPARE(before[0].categorias, 20);
    QCOMPARE(before[0].preguntas, 200);

    const QString original = packs::fixture(QStringLiteral("hoja-espanola.csv"));
    QVERIFY(!f.paquetes->hayPaquete(original));
    const Paquetes::Agregado a = f.paquetes->agregar(original);
    QVERIFY2(a.agregado(), qPrintable(a.error));
    QCOMPARE(a.clave, QStringLiteral("paquete:hoja-espanola.csv"));
    QCOMPARE(f.paquetes->carpeta(), f.carpeta());
    QVERIFY(packs::read(f.carpeta() + QStringLiteral("/hoja-espanola.csv")) == packs::read(original));
    QVERIFY(f.paquetes->hayPaquete(original));

    const std::vector<ConjuntoDePreguntas> after = f.again()->conjuntos();
    QCOMPARE(after.size(), size_t(2));
    QCOMPARE(after[1].clave, a.clave);
    QCOMPARE(after[1].nombre, QStringLiteral("hoja-espanola"));
    QCOMPARE(after[1].origen, ConjuntoDePreguntas::Origen::Jugador);
    QCOMPARE(after[1].categorias, 2);
    QCOMPARE(after[1].preguntas, 12);
    QVERIFY(after[1].enJuego);
    QCOMPARE(f.paquetes->categoriasEnJuego().size(), size_t(22));

    QString error;
    QVERIFY(!f.paquetes->quitar(QStringLiteral("juego"), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!f.paquetes->quitar(QStringLiteral("paquete:../Juego.db")));
    QVERIFY(QFileInfo::exists(f.dbPath()));
    const Paquetes::Agregado folder = f.paquetes->agregar(f.carpeta());
    QVERIFY(!folder.agregado());
    QVERIFY(folder.lectura->rechazo.startsWith(QStringLiteral("No hay un archivo en ")));
    QVERIFY2(f.paquetes->quitar(a.clave, &error), qPrintable(error));
    QCOMPARE(listing(f.carpeta()), QStringList());
    QCOMPARE(f.paquetes->conjuntos().size(), size_t(1));
    QCOMPARE(f.paquetes->categoriasEnJuego().size(), size_t(20));
}

void TestPaquetes::sameNameReplacesAfterTheCheck()
{
    // A pack added again under the same name takes the old one's place; one that cannot be
    // played leaves the old one as it was.
    Fixture f;
    const QString first = f.file(QStringLiteral("Mis preguntas.csv"));
    QVERIFY(packs::write(first, packs::pack(kRefranes)));
    QVERIFY(f.paquetes->agregar(first).agregado());
    QTemporaryDir other;
    const QString second = other.filePath(QStringLiteral("Mis preguntas.csv"));
    QVERIFY(packs::write(second, packs::pack(kRefranes + questions(QStringLiteral("Chistes"), 6))));
    QVERIFY(f.paquetes->hayPaquete(second));
    QCOMPARE(f.paquetes->agregar(second).clave, QStringLiteral("paquete:Mis preguntas.csv"));
    QCOMPARE(f.paquetes->conjuntos().size(), size_t(2));
    QCOMPARE(f.paquetes->conjuntos()[1].preguntas, 11);

    QVERIFY(packs::write(second, packs::pack(kRefranes.mid(0, 4))));
    QVERIFY(!f.paquetes->agregar(second).agregado());
    QCOMPARE(f.paquetes->conjuntos()[1].preguntas, 11);
    QCOMPARE(f.again()->conjuntos()[1].categorias, 2);
}

void TestPaquetes::copyPlaysWhateverBecomesOfTheOriginal()
{
    // After adding, the original file may change or go: the copy is what plays.
    Fixture f;
    const QString original = f.file(QStringLiteral("Clase.csv"));
    QVERIFY(packs::write(original, packs::pack(questions(QStringLiteral("Clase"), 7))));
    QVERIFY(f.paquetes->agregar(original).agregado());
    QVERIFY(packs::write(original, QByteArray("ya no es un paquete")));
    auto pool = [&](Paquetes &p) {
        for (const auto &c : p.categoriasEnJuego())
            if (c->conjunto == QStringLiteral("paquete:Clase.csv"))
                return int(c->preguntas.size());
        return 0;
    };
    QCOMPARE(pool(*f.paquetes), 7);
    QVERIFY(QFile::remove(original));
    QCOMPARE(pool(*f.again()), 7);
}

void TestPaquetes::computersPacks()
{
    // A pack in the computer's folder is offered to every player: listed, in play, ticked off
    // like any other, but not removed from the game.
    Fixture f;
    QVERIFY(packs::write(f.equipo() + QStringLiteral("/Escuela.csv"), packs::pack(questions(QStringLiteral("Escuela"), 5))));
    QVERIFY(packs::write(f.equipo() + QStringLiteral("/Léame.txt"), QByteArray("no es un paquete")));
    const std::vector<ConjuntoDePreguntas> sets = f.paquetes->conjuntos();
    QCOMPARE(sets.size(), size_t(2));
    QCOMPARE(sets[1].clave, QStringLiteral("equipo:Escuela.csv"));
    QCOMPARE(sets[1].origen, ConjuntoDePreguntas::Origen::Equipo);
    QCOMPARE(sets[1].preguntas, 5);
    QVERIFY(f.keys(f.paquetes->categoriasEnJuego()).contains(QStringLiteral("equipo:Escuela.csv/Escuela")));
    QVERIFY(!f.paquetes->quitar(sets[1].clave));
    QVERIFY(QFileInfo::exists(f.equipo() + QStringLiteral("/Escuela.csv")));
    QVERIFY(f.paquetes->ponerEnJuego(sets[1].clave, false));
    QVERIFY(!f.keys(f.again()->categoriasEnJuego()).contains(QStringLiteral("equipo:Escuela.csv/Escuela")));
}

void TestPaquetes::ticksStayInThePlayersCopy()
{
    // Which sets are in play is kept in the player's database; a set ticked off gives the
    // board nothing, and with fewer than six categories in play the game's own come back.
    Fixture f;
    const QString file = f.file(QStringLiteral("Seis.csv"));
    QList<QStringList> six;
    for (int i = 1; i <= 6; ++i)
        six += questions(QStringLiteral("Tema %1").arg(i), 5, i * 10);
    QVERIFY(packs::write(file, packs::pack(six)));
    const QString clave = f.paquetes->agregar(file).clave;
    QVERIFY(f.paquetes->ponerEnJuego(QStringLiteral("juego"), false));
    QStringList expected;
    for (int i = 1; i <= 6; ++i)
        expected << QStringLiteral("%1/Tema %2").arg(clave).arg(i);
    QCOMPARE(f.keys(f.again()->categoriasEnJuego()), expected);
    QVERIFY(!f.again()->conjuntos()[0].enJuego);

    QVERIFY(f.paquetes->ponerEnJuego(clave, false));
    const auto none = f.again()->categoriasEnJuego();
    QCOMPARE(none.size(), size_t(20));
    QVERIFY(std::all_of(none.begin(), none.end(), [](const auto &c) { return c->conjunto == QStringLiteral("juego"); }));

    QVERIFY(f.paquetes->ponerEnJuego(QStringLiteral("juego"), true));
    QVERIFY(f.paquetes->ponerEnJuego(clave, true));
    QCOMPARE(f.again()->categoriasEnJuego().size(), size_t(26));
}

void TestPaquetes::categoriesInPlay()
{
    // The game's own categories carry their first ten questions in index order with their
    // keys and texts; a pack's carry every good question of a category that can be drawn.
    Fixture f;
    QVERIFY(packs::write(f.file(QStringLiteral("Mixto.csv")),
                         packs::pack(questions(QStringLiteral("Larga"), 12) + questions(QStringLiteral("Corta"), 4, 100))));
    QVERIFY(f.paquetes->agregar(f.file(QStringLiteral("Mixto.csv"))).agregado());
    const Paquetes::Categorias cats = f.paquetes->categoriasEnJuego();
    QCOMPARE(cats.size(), size_t(21));
    QSqlQuery q(f.db.connection());
    for (int k = 1; k <= 20; ++k) {
        const CategoriaEnJuego &c = *cats[size_t(k - 1)];
        QCOMPARE(c.idCategoria, qint16(k));
        QCOMPARE(c.conjunto, QStringLiteral("juego"));
        QVERIFY(q.exec(QStringLiteral("SELECT Categoria FROM Categorias WHERE IdCategoria = %1").arg(k)) && q.next());
        QCOMPARE(c.nombre, q.value(0).toString());
        QVERIFY(q.exec(QStringLiteral("SELECT IdPregunta, Pregunta, RespCorrecta, RespInc1, RespInc2, RespInc3 FROM Preguntas "
                                      "WHERE IdCategoria = %1 ORDER BY rowid LIMIT 10").arg(k)));
        for (const PreguntaEnJuego &p : c.preguntas) {
            QVERIFY(q.next());
            QCOMPARE(p.idPregunta, qint16(q.value(0).toInt()));
            QCOMPARE(p.clave, QStringLiteral("juego:%1").arg(p.idPregunta));
            QCOMPARE(p.textos.pregunta, q.value(1).toString());
            QCOMPARE(p.textos.respuestas, (std::array<QString, 4>{q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                                                                  q.value(5).toString()}));
        }
        QCOMPARE(int(c.preguntas.size()), 10);
    }
    const CategoriaEnJuego &larga = *cats.back();
    QCOMPARE(larga.nombre, QStringLiteral("Larga"));
    QCOMPARE(larga.conjunto, QStringLiteral("paquete:Mixto.csv"));
    QCOMPARE(larga.idCategoria, qint16(0));
    QCOMPARE(int(larga.preguntas.size()), 12);
    QCOMPARE(larga.preguntas[11].idPregunta, qint16(0));
    QCOMPARE(larga.preguntas[11].clave, QStringLiteral("paquete:Mixto.csv\n¿Pregunta 12 de Larga?"));
    QCOMPARE(larga.preguntas[11].textos.respuestas[0], QStringLiteral("Sí 12"));
}

void TestPaquetes::historyRecordedAndForgotten()
{
    // The player's database remembers when each question was asked, each later than the one
    // before, until the player forgets them all.
    Fixture f;
    const auto cats = f.paquetes->categoriasEnJuego();
    const PreguntaEnJuego &a = cats[0]->preguntas[0];
    const PreguntaEnJuego &b = cats[3]->preguntas[7];
    QVERIFY(f.paquetes->anotarHecha(a, 5000));
    QVERIFY(f.paquetes->anotarHecha(b, 5000));
    QVERIFY(f.paquetes->anotarHecha(a, 4000));
    const QHash<QString, qint64> expected{{b.clave, 5001}, {a.clave, 5002}};
    QCOMPARE(f.paquetes->hechas(), expected);
    QCOMPARE(f.again()->hechas(), expected);
    QSqlQuery q(f.db.connection());
    QVERIFY(q.exec(QStringLiteral("SELECT Texto FROM PreguntasHechas WHERE Clave = '%1'").arg(a.clave)) && q.next());
    QCOMPARE(q.value(0).toString(), a.textos.pregunta);
    QVERIFY(f.paquetes->olvidarHechas());
    QVERIFY(f.paquetes->hechas().isEmpty());
    QVERIFY(f.again()->hechas().isEmpty());
    QCOMPARE(GameDatabase::checkFile(f.dbPath()), QStringList());
}

void TestPaquetes::orderOfTheDraw()
{
    // Never asked first, then the least recently asked; once all have been asked, the one
    // asked longest ago comes first again.
    std::vector<PreguntaEnJuego> pool;
    for (int i = 0; i < 6; ++i)
        pool.push_back({QStringLiteral("p%1").arg(i), 0, {}});
    Random rnd(7);
    const std::vector<int> order = ordenParaElSorteo(pool, {{"p0", 30}, {"p1", 10}, {"p2", 20}}, rnd);
    QCOMPARE(std::set<int>(order.begin(), order.begin() + 3), (std::set<int>{3, 4, 5}));
    QCOMPARE(std::vector<int>(order.begin() + 3, order.end()), (std::vector<int>{1, 2, 0}));
    const QHash<QString, qint64> all{{"p0", 6}, {"p1", 5}, {"p2", 4}, {"p3", 3}, {"p4", 2}, {"p5", 1}};
    QCOMPARE(ordenParaElSorteo(pool, all, rnd), (std::vector<int>{5, 4, 3, 2, 1, 0}));
    QCOMPARE(ordenParaElSorteo({}, all, rnd), std::vector<int>());
}

void TestPaquetes::tiesAreDrawnAtRandom()
{
    // Questions never asked come in random order from the game's generator: the same seed
    // gives the same order, and every question gets to be first.
    std::vector<PreguntaEnJuego> pool;
    for (int i = 0; i < 10; ++i)
        pool.push_back({QStringLiteral("p%1").arg(i), 0, {}});
    Random a(99), b(99);
    QCOMPARE(ordenParaElSorteo(pool, {}, a), ordenParaElSorteo(pool, {}, b));
    std::set<int> firsts;
    Random rnd(1);
    for (int i = 0; i < 200; ++i)
        firsts.insert(ordenParaElSorteo(pool, {{"p9", 1}}, rnd).front());
    QCOMPARE(firsts, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

void TestPaquetes::drawReadsOnlyWhatItTakes_data()
{
    QTest::addColumn<int>("asked");  // of a pool of 30
    for (int n : {0, 3, 24, 26, 29, 30})
        QTest::newRow(qPrintable(QStringLiteral("%1 of 30 asked").arg(n))) << n;
}

void TestPaquetes::drawReadsOnlyWhatItTakes()
{
    // The board takes a category's first five by reading the history of its questions only
    // as far as it needs; they are the first five of the whole order, with the same draws.
    QFETCH(int, asked);
    Fixture f;
    QVERIFY(packs::write(f.file(QStringLiteral("Larga.csv")), packs::pack(questions(QStringLiteral("Larga"), 30))));
    QVERIFY(f.paquetes->agregar(f.file(QStringLiteral("Larga.csv"))).agregado());
    const auto larga = f.paquetes->categoriasEnJuego().back();
    QCOMPARE(int(larga->preguntas.size()), 30);
    Random elegir(11);
    std::set<int> hechas;
    while (int(hechas.size()) < asked)
        hechas.insert(elegir.draw(30) - 1);
    qint64 cuando = 1000;
    for (int i : hechas)  // one after another in the order of the pool, at uneven steps
        QVERIFY(f.paquetes->anotarHecha(larga->preguntas[size_t(i)], cuando += (i % 3 == 0 ? 7 : 1)));
    for (int seed = 1; seed <= 20; ++seed) {
        Random a(seed), b(seed);
        std::vector<int> whole = ordenParaElSorteo(larga->preguntas, f.paquetes->hechas(), a);
        whole.resize(5);
        QCOMPARE(f.again()->primerasDelSorteo(larga->preguntas, 5, b), whole);
        QCOMPARE(a.next(), b.next());  // the same draws taken
    }
    Random c(1);
    QCOMPARE(f.paquetes->primerasDelSorteo({}, 5, c), std::vector<int>());
}

void TestPaquetes::twentyGamesWithoutRepeats()
{
    // Twenty games in a row with the game's own questions, six categories each and five
    // questions of each category's order: no question comes back before its category has
    // been asked in full.
    Fixture f;
    Random rnd(20261214);
    const Paquetes::Categorias cats = f.paquetes->categoriasEnJuego();
    QCOMPARE(cats.size(), size_t(20));
    std::map<QString, std::set<QString>> round;  // per category, the questions of its current round
    int startedOver = 0;
    qint64 now = 1'700'000'000'000;
    for (int game = 0; game < 20; ++game) {
        std::set<int> drawn;
        while (drawn.size() < 6)
            drawn.insert(rnd.draw(int(cats.size())) - 1);
        std::set<QString> board;
        for (int c : drawn) {
            const CategoriaEnJuego &cat = *cats[size_t(c)];
            QCOMPARE(int(cat.preguntas.size()), 10);
            const std::vector<int> order = ordenParaElSorteo(cat.preguntas, f.paquetes->hechas(), rnd);
            for (int k = 0; k < 5; ++k) {
                const PreguntaEnJuego &p = cat.preguntas[size_t(order[size_t(k)])];
                std::set<QString> &asked = round[cat.nombre];
                if (asked.count(p.clave)) {
                    QVERIFY2(asked.size() == cat.preguntas.size(),
                             qPrintable(QStringLiteral("game %1: %2 came back with %3 of 10 asked").arg(game).arg(p.clave).arg(asked.size())));
                    asked.clear();
                    ++startedOver;
                }
                asked.insert(p.clave);
                QVERIFY(board.insert(p.clave).second);
                QVERIFY(f.paquetes->anotarHecha(p, now += 7000));
            }
        }
        if (game % 5 == 4)
            f.paquetes = f.again();  // the history is the database's, not the store's
    }
    QVERIFY2(startedOver > 5, qPrintable(QString::number(startedOver)));
}

void TestPaquetes::packQuestionKeepsItsHistoryWhenThePackIsReplaced()
{
    // A pack's question is known by its pack and its text: a new version of the pack keeps the
    // history of the questions it still holds, wherever their rows went.
    Fixture f;
    const QString file = f.file(QStringLiteral("Historia.csv"));
    QVERIFY(packs::write(file, packs::pack(questions(QStringLiteral("Reyes"), 6))));
    QVERIFY(f.paquetes->agregar(file).agregado());
    const auto before = f.paquetes->categoriasEnJuego().back();
    QVERIFY(f.paquetes->anotarHecha(before->preguntas[2], 1000));
    QList<QStringList> moved = questions(QStringLiteral("Otros"), 5, 50) + questions(QStringLiteral("Reyes"), 6);
    QVERIFY(packs::write(file, packs::pack(moved)));
    QVERIFY(f.paquetes->agregar(file).agregado());
    Random rnd(3);
    const auto reyes = f.again()->categoriasEnJuego().back();
    QCOMPARE(reyes->nombre, QStringLiteral("Reyes"));
    const std::vector<int> order = ordenParaElSorteo(reyes->preguntas, f.again()->hechas(), rnd);
    QCOMPARE(reyes->preguntas[size_t(order.back())].textos.pregunta, QStringLiteral("¿Pregunta 3 de Reyes?"));
}

void TestPaquetes::removedPackTakesItsHistory()
{
    // A pack removed takes its questions' rows of the history with it; the other packs', the
    // computer's and the game's own stay, and the honour roll is not touched.
    Fixture f;
    QVERIFY(packs::write(f.file(QStringLiteral("Uno.csv")), packs::pack(questions(QStringLiteral("Uno"), 5))));
    QVERIFY(packs::write(f.file(QStringLiteral("Dos.csv")), packs::pack(questions(QStringLiteral("Dos"), 5))));
    QVERIFY(packs::write(f.equipo() + QStringLiteral("/Escuela.csv"), packs::pack(questions(QStringLiteral("Escuela"), 5))));
    const QString uno = f.paquetes->agregar(f.file(QStringLiteral("Uno.csv"))).clave;
    QVERIFY(f.paquetes->agregar(f.file(QStringLiteral("Dos.csv"))).agregado());
    QStringList kept;
    qint64 cuando = 1000;
    for (const auto &c : f.paquetes->categoriasEnJuego()) {
        if (c->nombre == QLatin1String("Uno")) {
            for (const PreguntaEnJuego &p : c->preguntas)
                QVERIFY(f.paquetes->anotarHecha(p, ++cuando));
        } else if (c->idCategoria == 1 || c->conjunto != QLatin1String("juego")) {
            QVERIFY(f.paquetes->anotarHecha(c->preguntas[1], ++cuando));
            kept << c->preguntas[1].clave;
        }
    }
    QCOMPARE(kept.size(), 3);
    QCOMPARE(f.paquetes->hechas().size(), 8);
    const QStringList record = tableRows(f.db, QStringLiteral("Record"));
    QVERIFY(!record.isEmpty());

    QString error;
    QVERIFY2(f.paquetes->quitar(uno, &error), qPrintable(error));
    kept.sort();
    QCOMPARE(sortedKeys(f.paquetes->hechas()), kept);
    QCOMPARE(sortedKeys(f.again()->hechas()), kept);
    QCOMPARE(tableRows(f.db, QStringLiteral("Record")), record);
    // Added again, its questions are new to the history.
    QVERIFY(f.paquetes->agregar(f.file(QStringLiteral("Uno.csv"))).agregado());
    QCOMPARE(sortedKeys(f.again()->hechas()), kept);
}

void TestPaquetes::replacedPackForgetsTheQuestionsItDropped()
{
    // A pack added in place of one of the same name keeps the history of the questions it
    // still holds and forgets those it no longer holds; another pack's history stays.
    Fixture f;
    const QString file = f.file(QStringLiteral("Historia.csv"));
    QVERIFY(packs::write(file, packs::pack(questions(QStringLiteral("Reyes"), 6))));
    QVERIFY(f.paquetes->agregar(file).agregado());
    QVERIFY(packs::write(f.file(QStringLiteral("Otro.csv")), packs::pack(questions(QStringLiteral("Reyes"), 5))));
    QVERIFY(f.paquetes->agregar(f.file(QStringLiteral("Otro.csv"))).agregado());
    qint64 cuando = 1000;
    for (const auto &c : f.paquetes->categoriasEnJuego())
        if (c->conjunto != QLatin1String("juego"))
            for (const PreguntaEnJuego &p : c->preguntas)
                QVERIFY(f.paquetes->anotarHecha(p, ++cuando));
    QCOMPARE(f.paquetes->hechas().size(), 11);

    QList<QStringList> nueva = questions(QStringLiteral("Reyes"), 6);
    nueva[2][1] = QStringLiteral("¿Pregunta 3 de Reyes, dicha de otro modo?");
    nueva.removeAt(4);
    nueva += questions(QStringLiteral("Reyes"), 1, 7);
    QVERIFY(packs::write(file, packs::pack(nueva)));
    QVERIFY(f.paquetes->agregar(file).agregado());
    QStringList expected;
    for (int i : {1, 2, 4, 6})
        expected << QStringLiteral("paquete:Historia.csv\n¿Pregunta %1 de Reyes?").arg(i);
    for (int i = 1; i <= 5; ++i)
        expected << QStringLiteral("paquete:Otro.csv\n¿Pregunta %1 de Reyes?").arg(i);
    expected.sort();
    QCOMPARE(sortedKeys(f.again()->hechas()), expected);
}

void TestPaquetes::historyOfPacksGoneIsForgottenAtTheNextStart_data()
{
    QTest::addColumn<bool>("packThere");  // the player still has the pack "Aquí.csv"
    QTest::newRow("a pack still there") << true;
    QTest::newRow("no packs folder at all") << false;
}

void TestPaquetes::historyOfPacksGoneIsForgottenAtTheNextStart()
{
    // A player's database where an older version left the history of packs since removed:
    // the first write of the next start forgets the rows of the player's packs that are not
    // there, and keeps the packs' that are, the computer's packs', the game's own and any
    // row it does not know; a start that writes nothing changes nothing; the honour roll is
    // not touched.
    QFETCH(bool, packThere);
    Fixture f;
    if (packThere) {
        QVERIFY(packs::write(f.file(QStringLiteral("Aquí.csv")), packs::pack(questions(QStringLiteral("Aquí"), 5))));
        QVERIFY(f.paquetes->agregar(f.file(QStringLiteral("Aquí.csv"))).agregado());
    }
    const QStringList old{QStringLiteral("paquete:Aquí.csv\n¿Pregunta 1 de Aquí?"), QStringLiteral("paquete:Ido.csv\n¿Una?"),
                          QStringLiteral("paquete:Ido.csv\n¿Otra?"), QStringLiteral("paquete:Aquí.csv.viejo\n¿Una?"),
                          QStringLiteral("equipo:Viejo.csv\n¿Una?"), QStringLiteral("juego:1"), QStringLiteral("paquete:sin salto")};
    {
        QSqlQuery q(f.db.connection());
        for (const QString &crear : gamedb::playerTableStatements())
            QVERIFY(q.exec(crear));
        qint64 cuando = 100;
        for (const QString &clave : old) {
            q.prepare(QStringLiteral("INSERT INTO PreguntasHechas (Clave, Texto, Cuando) VALUES (?, ?, ?)"));
            q.addBindValue(clave);
            q.addBindValue(clave.section(QLatin1Char('\n'), 1));
            q.addBindValue(++cuando);
            QVERIFY(q.exec());
        }
    }
    const QStringList record = tableRows(f.db, QStringLiteral("Record"));
    QStringList all = old;
    all.sort();

    auto next = f.again();
    Random rnd(5);
    next->sortearTablero(rnd);
    QCOMPARE(sortedKeys(next->hechas()), all);
    const PreguntaEnJuego juego2{QStringLiteral("juego:2"), 2, {}};
    QVERIFY(next->anotarHecha(juego2, 500));
    QStringList expected{QStringLiteral("equipo:Viejo.csv\n¿Una?"), QStringLiteral("juego:1"), QStringLiteral("juego:2"),
                         QStringLiteral("paquete:sin salto")};
    if (packThere)
        expected << QStringLiteral("paquete:Aquí.csv\n¿Pregunta 1 de Aquí?");
    expected.sort();
    QCOMPARE(sortedKeys(f.again()->hechas()), expected);
    QCOMPARE(tableRows(f.db, QStringLiteral("Record")), record);
    QCOMPARE(GameDatabase::checkFile(f.dbPath()), QStringList());
}

QTEST_MAIN(TestPaquetes)
#include "tst_paquetes.moc"
