// The rows of the game database as the games ask for them, and the honour-roll entry: the
// last row of the roll is overwritten when a final score beats it, read and written in one
// transaction, and a refused write leaves the roll as it was.
#include "support/TestGame.h"

#include "data/GameDatabase.h"
#include "data/TablasDelJuego.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QStringList kInitialRoll = {"Benja|1000", "Sole|900", "Nico|800", "Pili|700", "Joaquín|600",
                                  "Mafe|500",   "Toño|400", "Gabi|300", "Rami|200", "Conchi|100"};

// A temporary copy of the built database, open, with its tables.
struct Fixture {
    QTemporaryDir dir;
    GameDatabase db;
    QStringList errors;
    std::unique_ptr<TablasDelJuego> tablas;
    explicit Fixture(const QStringList &statements = {})
    {
        const QString path = dir.filePath(QStringLiteral("Juego.db"));
        copyBuiltDatabase(path);
        QString error;
        if (!db.open(path, &error))
            qFatal("%s", qPrintable(error));
        for (const QString &s : statements)
            exec(s);
        tablas = std::make_unique<TablasDelJuego>(db, [this](const QString &e) { errors << e; });
    }
    void exec(const QString &statement)
    {
        QSqlQuery q(db.connection());
        if (!q.exec(statement))
            qFatal("%s: %s", qPrintable(statement), qPrintable(q.lastError().text()));
    }
    // The roll as the game reads it, "name|score".
    QStringList roll()
    {
        QStringList r;
        for (const Puesto &p : tablas->cuadroDeHonor())
            r << QStringLiteral("%1|%2").arg(p.jugador).arg(p.puntaje);
        return r;
    }
};

QStringList rollWith(const QString &entry, int at)
{
    QStringList r = kInitialRoll.mid(0, 9);
    r.insert(at, entry);
    return r;
}

} // namespace

class TestTablas : public QObject {
    Q_OBJECT
private slots:
    void entering_data();
    void entering();
    void twoEntriesInARow();
    void refusedWriteLeavesTheRoll();
    void rowsByKey();
    void firstQuestionsOfACategory();
};

void TestTablas::entering_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<float>("score");
    QTest::addColumn<QStringList>("roll");
    const QString negativeLast = QStringLiteral("UPDATE Record SET Puntaje = -500 WHERE Jugador = 'Conchi'");
    QStringList withNegativeLast = kInitialRoll;
    withNegativeLast.last() = QStringLiteral("Conchi|-500");
    QTest::newRow("equal to the lowest") << QString() << 100.0f << kInitialRoll;
    QTest::newRow("below every score") << QString() << -200.0f << kInitialRoll;
    QTest::newRow("100 more than the lowest") << QString() << 200.0f << rollWith("Ana|200", 9);
    QTest::newRow("between two rows") << QString() << 950.0f << rollWith("Ana|950", 1);
    QTest::newRow("best of all") << QString() << 2500.0f << rollWith("Ana|2500", 0);
    QTest::newRow("negative, above a lower last row") << negativeLast << -300.0f << rollWith("Ana|-300", 9);
    QTest::newRow("negative, equal to the last row") << negativeLast << -500.0f << withNegativeLast;
    QTest::newRow("negative, below the last row") << negativeLast << -700.0f << withNegativeLast;
}

void TestTablas::entering()
{
    // A score enters only when it beats the last row, which it replaces; the index alone
    // gives the new row its rank.
    QFETCH(QString, setup);
    QFETCH(float, score);
    QFETCH(QStringList, roll);
    Fixture f(setup.isEmpty() ? QStringList() : QStringList{setup});
    const QStringList before = f.roll();
    QString error;
    const auto entrada = f.tablas->entrarAlCuadro(QStringLiteral("Ana"), score, &error);
    QCOMPARE(entrada, roll == before ? TablasDelJuego::Entrada::NoEntro : TablasDelJuego::Entrada::Entro);
    QCOMPARE(f.roll(), roll);
    QVERIFY(error.isEmpty());
    QVERIFY(f.errors.isEmpty());
}

void TestTablas::twoEntriesInARow()
{
    // The second entry overwrites whichever row is last by then: the first entry itself
    // once it has become the lowest.
    Fixture f;
    QCOMPARE(f.tablas->entrarAlCuadro(QStringLiteral("Ana"), 150), TablasDelJuego::Entrada::Entro);
    QCOMPARE(f.roll(), rollWith("Ana|150", 9));
    QCOMPARE(f.tablas->entrarAlCuadro(QStringLiteral("Beto"), 160), TablasDelJuego::Entrada::Entro);
    QCOMPARE(f.roll(), rollWith("Beto|160", 9));
    QCOMPARE(f.tablas->entrarAlCuadro(QStringLiteral("Caro"), 250), TablasDelJuego::Entrada::Entro);
    QCOMPARE(f.tablas->entrarAlCuadro(QStringLiteral("Dani"), 200), TablasDelJuego::Entrada::NoEntro);
    QCOMPARE(f.roll(), rollWith("Caro|250", 8));
}

void TestTablas::refusedWriteLeavesTheRoll()
{
    // A write the database refuses leaves the roll whole, and the transaction is over: the
    // next entry, once writes are allowed again, goes through.
    Fixture f({QStringLiteral("CREATE TRIGGER CuadroCerrado BEFORE UPDATE ON Record BEGIN "
                              "SELECT RAISE(ABORT, 'el cuadro no admite cambios'); END")});
    QString error;
    QCOMPARE(f.tablas->entrarAlCuadro(QStringLiteral("Ana"), 950, &error), TablasDelJuego::Entrada::Fallo);
    QVERIFY2(error.contains(QStringLiteral("el cuadro no admite cambios")), qPrintable(error));
    QCOMPARE(f.roll(), kInitialRoll);
    f.exec(QStringLiteral("DROP TRIGGER CuadroCerrado"));
    QCOMPARE(f.tablas->entrarAlCuadro(QStringLiteral("Ana"), 950, &error), TablasDelJuego::Entrada::Entro);
    QCOMPARE(f.roll(), rollWith("Ana|950", 1));

    // Another program holding a write lock: the entry waits no longer than SQLite lets it,
    // and is refused without harm.
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
    other.setDatabaseName(f.db.path());
    QVERIFY(other.open());
    QSqlQuery lock(other);
    QVERIFY(lock.exec(QStringLiteral("BEGIN IMMEDIATE")));
    QCOMPARE(f.tablas->entrarAlCuadro(QStringLiteral("Beto"), 5000, &error), TablasDelJuego::Entrada::Fallo);
    QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
    lock = QSqlQuery();
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    QCOMPARE(f.roll(), rollWith("Ana|950", 1));
    QCOMPARE(f.tablas->entrarAlCuadro(QStringLiteral("Beto"), 5000, &error), TablasDelJuego::Entrada::Entro);
}

void TestTablas::rowsByKey()
{
    // What a window asks for comes back whole; a key the database lacks gives nothing.
    Fixture f;
    const std::vector<FichaPersonaje> all = f.tablas->personajes(24);
    QCOMPARE(all.size(), size_t(24));
    for (size_t i = 0; i < all.size(); ++i) {
        QCOMPARE(all[i].id, qint16(i + 1));  // in the order of their keys
        QVERIFY(!all[i].nombre.isEmpty() && !all[i].nacionalidad.isEmpty() && !all[i].descripcion.isEmpty());
    }
    QCOMPARE(f.tablas->personajes(3).size(), size_t(3));
    QVERIFY(f.tablas->categoria(1).has_value());
    QVERIFY(!f.tablas->categoria(999).has_value());
    QVERIFY(f.tablas->hayPregunta(1));
    QVERIFY(!f.tablas->hayPregunta(999));
    const auto q = f.tablas->pregunta(1);
    QVERIFY(q);
    QVERIFY(q->pregunta.startsWith(QStringLiteral("¿")));
    for (const QString &a : q->respuestas)
        QVERIFY(!a.isEmpty());
    QVERIFY(!f.tablas->pregunta(999));
    QVERIFY(f.errors.isEmpty());
}

void TestTablas::firstQuestionsOfACategory()
{
    // The questions of a category in the order of the category index, from its first one;
    // the rows after it are taken as they come, whatever their category.
    Fixture f({QStringLiteral("DELETE FROM Preguntas WHERE IdCategoria = 2 AND rowid NOT IN "
                              "(SELECT rowid FROM Preguntas WHERE IdCategoria = 2 ORDER BY rowid LIMIT 3)")});
    QSqlQuery q(f.db.connection());
    QVERIFY(q.exec(QStringLiteral("SELECT IdPregunta FROM Preguntas WHERE IdCategoria IN (2, 3) ORDER BY IdCategoria, rowid LIMIT 5")));
    std::vector<qint16> expected;
    while (q.next())
        expected.push_back(qint16(q.value(0).toInt()));
    QCOMPARE(f.tablas->primerasPreguntas(2, 5), expected);
    QVERIFY(f.tablas->primerasPreguntas(999, 10).empty());
}

QTEST_GUILESS_MAIN(TestTablas)
#include "tst_tablas.moc"
