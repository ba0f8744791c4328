// The start-up check of the game database: every broken rule is reported in a clear message
// before any window shows, and the game leaves instead of hanging or crashing.
#include "support/Fakes.h"
#include "support/TestGame.h"

#include "data/GameRules.h"
#include "shell/Startup.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Applies SQL statements to a database file.
void mutate(const QString &path, const QStringList &statements)
{
    const QString conn = QStringLiteral("mutate");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        for (const QString &sql : statements) {
            QSqlQuery q(db);
            QVERIFY2(q.exec(sql), qPrintable(sql + QStringLiteral(": ") + q.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(conn);
}
} // namespace

class TestGameDatabase : public QObject {
    Q_OBJECT
private slots:
    void builtDatabaseIsFine();
    void brokenDatabases_data();
    void brokenDatabases();
    void indexesAreRealObjects();
    void accessDatabaseIsImportedOnce();
};

void TestGameDatabase::builtDatabaseIsFine()
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Tablas"));
    copyBuiltDatabase(dir.path() + QStringLiteral("/Tablas/Juego.db"));
    FakeDialogs dialogs;
    auto db = openGameDatabase(dir.path(), dialogs);
    QVERIFY(db);
    QVERIFY(db->isOpen());
    QVERIFY(dialogs.messages.empty());
}

void TestGameDatabase::brokenDatabases_data()
{
    QTest::addColumn<QStringList>("sql");      // applied to a copy of the real database
    QTest::addColumn<QString>("special");      // "missing" or "garbage" instead of SQL
    QTest::addColumn<QString>("expected");     // part of the message
    const QString none;
    QTest::newRow("missing file") << QStringList() << "missing" << "No se encuentra la base de datos";
    QTest::newRow("not a database") << QStringList() << "garbage" << "No se puede abrir la base de datos";
    QTest::newRow("table missing") << QStringList{"DROP TABLE Record"} << none << "Falta la tabla Record";
    QTest::newRow("field missing") << QStringList{"ALTER TABLE Preguntas DROP COLUMN RespInc3"} << none
                                   << "Falta el campo RespInc3 en la tabla Preguntas";
    QTest::newRow("index missing") << QStringList{"DROP INDEX pkPreguntas"} << none << "Falta el índice pkPreguntas";
    QTest::newRow("honour roll index ascending")
        << QStringList{"DROP INDEX pkRecord", "CREATE INDEX pkRecord ON Record (Puntaje)"} << none
        << "El índice pkRecord no ordena por Puntaje de mayor a menor";
    QTest::newRow("six categories") << QStringList{"DELETE FROM Categorias WHERE IdCategoria > 6"} << none
                                    << "hay 6 categorías; deben ser entre 7 y 21";
    QStringList many;
    for (int k = 14; k <= 22; ++k)
        many << QStringLiteral("INSERT INTO Categorias VALUES (%1, 'Extra %1')").arg(k);
    QTest::newRow("twenty-two categories") << many << none << "hay 22 categorías";
    QTest::newRow("key missing") << QStringList{"UPDATE Categorias SET IdCategoria = 50 WHERE IdCategoria = 5"} << none
                                 << "falta la categoría con clave 5";
    QTest::newRow("nine questions")
        << QStringList{"DELETE FROM Preguntas WHERE IdCategoria = 3 AND IdPregunta NOT IN "
                       "(SELECT IdPregunta FROM Preguntas WHERE IdCategoria = 3 ORDER BY rowid LIMIT 9)"}
        << none << "tiene 9 preguntas y necesita al menos 10";
    QTest::newRow("23 characters") << QStringList{"DELETE FROM Personajes WHERE IDPersonaje = 24"} << none
                                   << "hay 23 personajes y hacen falta 24";
    QTest::newRow("characters not 1 to 24") << QStringList{"UPDATE Personajes SET IDPersonaje = 30 WHERE IDPersonaje = 7"}
                                            << none << "los personajes deben numerarse del 1 al 24";
    QTest::newRow("equal names")
        << QStringList{"UPDATE Personajes SET NombrePer = (SELECT NombrePer FROM Personajes WHERE IDPersonaje = 1) "
                       "WHERE IDPersonaje = 2"}
        << none << "está repetido";
    QTest::newRow("empty answer")
        << QStringList{"UPDATE Preguntas SET RespInc2 = NULL WHERE IdPregunta = "
                       "(SELECT IdPregunta FROM Preguntas WHERE IdCategoria = 2 ORDER BY rowid LIMIT 1)"}
        << none << "tiene un texto vacío";
    QTest::newRow("empty character text") << QStringList{"UPDATE Personajes SET Descripcion = NULL WHERE IDPersonaje = 9"}
                                          << none << "el personaje 9 tiene un texto vacío";
    QTest::newRow("nine honour-roll rows")
        << QStringList{"DELETE FROM Record WHERE rowid = (SELECT max(rowid) FROM Record)"} << none
        << "el cuadro de honor tiene 9 filas y debe tener 10";
    QTest::newRow("eleven honour-roll rows") << QStringList{"INSERT INTO Record VALUES ('Otra', 50)"} << none
                                             << "tiene 11 filas";
    QTest::newRow("question key beyond 16 bits") << QStringList{"UPDATE Preguntas SET IdPregunta = 40000 WHERE IdPregunta = 1"}
                                                 << none << "IdPregunta \"40000\" no es un número entero de 16 bits";
    QTest::newRow("category key beyond 16 bits")
        << QStringList{"UPDATE Preguntas SET IdCategoria = -40000 WHERE IdPregunta = 2"} << none
        << "IdCategoria \"-40000\" no es un número entero de 16 bits";
}

void TestGameDatabase::brokenDatabases()
{
    QFETCH(QStringList, sql);
    QFETCH(QString, special);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Tablas"));
    const QString path = dir.path() + QStringLiteral("/Tablas/Juego.db");
    if (special == QLatin1String("garbage")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    } else if (special.isEmpty()) {
        copyBuiltDatabase(path);
        mutate(path, sql);
    }

    FakeDialogs dialogs;
    QElapsedTimer clock;
    clock.start();
    auto db = openGameDatabase(dir.path(), dialogs);
    QVERIFY(clock.elapsed() < 1000);
    QVERIFY(!db);
    QCOMPARE(dialogs.messages.size(), size_t(1));
    QCOMPARE(dialogs.messages[0].icon, MsgIcon::Critical);
    QVERIFY2(dialogs.messages[0].text.contains(expected), qPrintable(dialogs.messages[0].text));
}

void TestGameDatabase::indexesAreRealObjects()
{
    // The cursor orders by the index the file defines: pkRecord runs from the best score down.
    TestGame g;
    TableCursor &r = *g.mdi().rstRecord;
    QVERIFY(r.selectIndex(QStringLiteral("pkRecord")));
    r.moveFirst();
    double last = 1e9;
    for (int i = 0; i < 10; ++i) {
        QVERIFY(r.field(QStringLiteral("Puntaje")).toDouble() <= last);
        last = r.field(QStringLiteral("Puntaje")).toDouble();
        r.moveNext();
    }
    QCOMPARE(last, 100.0);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("idx"));
    db.setDatabaseName(g.databasePath());
    QVERIFY(db.open());
    QSqlQuery q(db);
    QVERIFY(q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name")));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    QCOMPARE(names, QStringList({"NombrePer", "PreguntasIdCategoria", "pkCategorias", "pkPersonajes", "pkPreguntas", "pkRecord"}));
}

void TestGameDatabase::accessDatabaseIsImportedOnce()
{
    // An older installation left Tablas/Juego.mdb and no Juego.db: the game imports it and
    // checks the result. This Access file is no game database, so the check then complains.
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Tablas"));
    QVERIFY(QFile::copy(QStringLiteral(TRIBULON_FIXTURES_DIR "/jet/nwind.mdb"), dir.path() + QStringLiteral("/Tablas/JUEGO.MDB")));
    FakeDialogs dialogs;
    QVERIFY(!openGameDatabase(dir.path(), dialogs));
    QVERIFY(QFile::exists(dir.path() + QStringLiteral("/Tablas/Juego.db")));
    QCOMPARE(dialogs.messages.size(), size_t(1));
    QVERIFY(dialogs.messages[0].text.contains(QStringLiteral("Falta la tabla Personajes")));
    QVERIFY(!dialogs.messages[0].text.contains(QStringLiteral("importar")));
    // The imported file stays; the next start checks it without importing again.
    const QDateTime imported = QFileInfo(dir.path() + QStringLiteral("/Tablas/Juego.db")).lastModified();
    QVERIFY(!openGameDatabase(dir.path(), dialogs));
    QCOMPARE(QFileInfo(dir.path() + QStringLiteral("/Tablas/Juego.db")).lastModified(), imported);

    // An Access file that cannot be read is reported as such.
    QTemporaryDir bad;
    QDir(bad.path()).mkpath(QStringLiteral("Tablas"));
    QFile junk(bad.path() + QStringLiteral("/Tablas/Juego.mdb"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("esto no es una base de datos de Access");
    junk.close();
    FakeDialogs again;
    QVERIFY(!openGameDatabase(bad.path(), again));
    QVERIFY(again.messages[0].text.contains(QStringLiteral("No se pudo importar")));
    QVERIFY(!QFile::exists(bad.path() + QStringLiteral("/Tablas/Juego.db")));
}

QTEST_MAIN(TestGameDatabase)
#include "tst_gamedatabase.moc"
