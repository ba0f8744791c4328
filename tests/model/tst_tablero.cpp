// The single-player board drawn from the question sets in play: packs' categories beside
// the game's own, never two columns of one name, the sets in play always on a board they
// cannot fill, the questions asked least recently first across games, a category asked in
// full starting over, and the game's own pool kept to the first ten of each category.
#include "support/BuiltGame.h"
#include "support/PackFiles.h"

#include "data/ContentSources.h"
#include "data/Paquetes.h"
#include "model/Tablero.h"
#include "platform/Random.h"

#include <QSqlQuery>
#include <QtTest>
#include <map>
#include <set>

using packs::questions;

namespace {

// A copy of the built database with the packs store on it (no packs of the computer).
struct Mesa {
    CopiedDatabase copia;
    Paquetes paquetes{copia.db, QString()};
    Random random{2024};

    // Writes a pack file of `rows` and adds it; its set's key.
    QString agregar(const QString &nombre, const QList<QStringList> &rows)
    {
        const QString file = copia.dir.filePath(QStringLiteral("origen/") + nombre);
        if (!packs::write(file, packs::pack(rows)))
            return QString();
        return paquetes.agregar(file).clave;
    }
    Tablero sortear() { return paquetes.sortearTablero(random); }
    // Records the board's questions of column `col` as shown, the first `n` of them in row
    // order, one millisecond apart from `cuando` on.
    void hacer(const Tablero &t, int col, int n, qint64 cuando)
    {
        for (int r = 0; r < n; ++r)
            QVERIFY(paquetes.anotarHecha(enJuego(t.preguntas[size_t(5 * col + r)]), cuando + r));
    }
};

int columna(const Tablero &t, const QString &nombre)
{
    for (int c = 0; c < 6; ++c)
        if (t.categorias[size_t(c)].nombre == nombre)
            return c;
    return -1;
}

// The question texts of column `col`.
std::set<QString> textos(const Tablero &t, int col)
{
    std::set<QString> out;
    for (int r = 0; r < 5; ++r)
        out.insert(t.preguntas[size_t(5 * col + r)].pregunta);
    return out;
}

// The texts "¿Pregunta i de cat?" for i in `numeros`.
std::set<QString> textosDe(const QString &cat, std::initializer_list<int> numeros)
{
    std::set<QString> out;
    for (int i : numeros)
        out.insert(QStringLiteral("¿Pregunta %1 de %2?").arg(i).arg(cat));
    return out;
}

std::set<QString> unidos(const std::set<QString> &a, const std::set<QString> &b)
{
    std::set<QString> out = a;
    out.insert(b.begin(), b.end());
    return out;
}

} // namespace

class TestTablero : public QObject {
    Q_OBJECT
private slots:
    void packCategoryIsDrawn();
    void neverTwoColumnsOfOneName_data();
    void neverTwoColumnsOfOneName();
    void setsInPlayFewerThanSixAreAlwaysShown();
    void leastRecentlyAskedFirstAcrossGames();
    void categoryAskedInFullStartsOver();
    void valuesDoNotFollowTheHistory();
    void ownPoolStaysTheFirstTen();
};

void TestTablero::packCategoryIsDrawn()
{
    // A pack's category in play is drawn like one of the game's own (about six boards in
    // twenty-one); its column holds five of its questions with their texts, no database
    // key, and the key the history knows them by.
    Mesa m;
    const QString clave = m.agregar(QStringLiteral("Clase.csv"), questions(QStringLiteral("Astronomía"), 7));
    QVERIFY(!clave.isEmpty());
    int shown = 0;
    const int kBoards = 300;
    for (int i = 0; i < kBoards; ++i) {
        const Tablero t = m.sortear();
        const int c = columna(t, QStringLiteral("Astronomía"));
        if (c < 0)
            continue;
        ++shown;
        QVERIFY(!t.categorias[size_t(c)].clave.has_value());
        for (int r = 0; r < 5; ++r) {
            const PreguntaDelTablero &q = t.preguntas[size_t(5 * c + r)];
            QVERIFY(!q.clave.has_value());
            QVERIFY2(q.pregunta.endsWith(QStringLiteral(" de Astronomía?")), qPrintable(q.pregunta));
            const QString n = q.pregunta.section(QLatin1Char(' '), 1, 1);
            QCOMPARE(q.respuestas, (std::array<QString, 4>{"Sí " + n, "No " + n, "Tal vez " + n, "Nunca " + n}));
            QCOMPARE(q.enHistorial, clave + QLatin1Char('\n') + q.pregunta);
        }
        QCOMPARE(int(textos(t, c).size()), 5);
    }
    // 300 boards at 6/21: 85.7 expected, sd 7.8; bounds at about five sd.
    QVERIFY2(shown > 46 && shown < 126, qPrintable(QString::number(shown)));
}

void TestTablero::neverTwoColumnsOfOneName_data()
{
    // Packs (each a list of category names with five questions each) and whether the game's
    // own set stays in play.
    QTest::addColumn<QList<QStringList>>("packs");
    QTest::addColumn<bool>("conDelJuego");
    QTest::addColumn<int>("names");  // different names in play
    QTest::newRow("a pack's category named as one of the game's, other case and accents")
        << QList<QStringList>{{"@1"}} << true << 20;
    QTest::newRow("two packs with the same category") << QList<QStringList>{{"Clase", "Otra"}, {"CLASE", "Más"}} << true << 23;
    QTest::newRow("only packs: six categories but four names")
        << QList<QStringList>{{"Uno", "Dos", "Tres"}, {"uno", "dos", "Cuatro"}} << false << 24;
}

void TestTablero::neverTwoColumnsOfOneName()
{
    // Categories of one name (as the content rules compare names) never share a board, and a
    // board is always full: with fewer than six names in play, the game's own fill it.
    QFETCH(QList<QStringList>, packs);
    QFETCH(bool, conDelJuego);
    QFETCH(int, names);
    Mesa m;
    // "@1": the name of the game's category 1, in upper case and without its accents.
    QSqlQuery q(m.copia.db.connection());
    QVERIFY(q.exec(QStringLiteral("SELECT Categoria FROM Categorias WHERE IdCategoria = 1")) && q.next());
    const QString primera = content::plainText(q.value(0).toString()).toUpper();
    for (int i = 0; i < packs.size(); ++i) {
        QList<QStringList> rows;
        for (const QString &cat : packs[i])
            rows += questions(cat == QLatin1String("@1") ? primera : cat, 5);
        QVERIFY(!m.agregar(QStringLiteral("P%1.csv").arg(i), rows).isEmpty());
    }
    QVERIFY(m.paquetes.ponerEnJuego(QStringLiteral("juego"), conDelJuego));
    std::set<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const Tablero t = m.sortear();
        std::set<QString> onBoard;
        for (const CategoriaDelTablero &c : t.categorias) {
            QVERIFY2(!c.nombre.isEmpty(), "a column left empty");
            QVERIFY2(onBoard.insert(content::plainText(c.nombre)).second, qPrintable(c.nombre));
            seen.insert(content::plainText(c.nombre));
        }
        for (const PreguntaDelTablero &p : t.preguntas)
            QVERIFY(!p.pregunta.isEmpty());
    }
    QCOMPARE(int(seen.size()), names);
}

void TestTablero::setsInPlayFewerThanSixAreAlwaysShown()
{
    // With the game's own set out of play and a pack of two categories, every board shows
    // both of them, in any column; the other four come from the game's own.
    Mesa m;
    QVERIFY(!m.agregar(QStringLiteral("Plantilla.csv"), questions(QStringLiteral("Ríos"), 5) + questions(QStringLiteral("Refranes"), 6))
                 .isEmpty());
    QVERIFY(m.paquetes.ponerEnJuego(QStringLiteral("juego"), false));
    std::set<int> columns;
    for (int i = 0; i < 60; ++i) {
        const Tablero t = m.sortear();
        const int rios = columna(t, QStringLiteral("Ríos")), refranes = columna(t, QStringLiteral("Refranes"));
        QVERIFY(rios >= 0 && refranes >= 0);
        columns.insert(rios);
        int own = 0;
        for (const CategoriaDelTablero &c : t.categorias)
            own += c.clave.has_value() ? 1 : 0;
        QCOMPARE(own, 4);
    }
    QCOMPARE(int(columns.size()), 6);
}

void TestTablero::leastRecentlyAskedFirstAcrossGames()
{
    // A category's questions never asked come first: of a pack category of twelve, a second
    // game shows five the first did not ask, and a third the two left and then the three
    // asked longest ago. Only questions shown count as asked.
    Mesa m;
    QVERIFY(!m.agregar(QStringLiteral("Clase.csv"), questions(QStringLiteral("Clase"), 12)).isEmpty());
    QVERIFY(m.paquetes.ponerEnJuego(QStringLiteral("juego"), false));
    const Tablero t1 = m.sortear();
    const int c1 = columna(t1, QStringLiteral("Clase"));
    QVERIFY(c1 >= 0);
    m.hacer(t1, c1, 5, 1000);
    const Tablero t2 = m.sortear();
    const int c2 = columna(t2, QStringLiteral("Clase"));
    const std::set<QString> first = textos(t1, c1), second = textos(t2, c2);
    std::set<QString> both = unidos(first, second);
    QCOMPARE(int(both.size()), 10);
    // The second game shows only three of its five.
    m.hacer(t2, c2, 3, 2000);
    const Tablero t3 = m.sortear();
    const std::set<QString> third = textos(t3, columna(t3, QStringLiteral("Clase")));
    std::set<QString> expected;
    for (const QString &q : textosDe(QStringLiteral("Clase"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}))
        if (!both.count(q))
            expected.insert(q);  // the two never drawn
    for (int r = 3; r < 5; ++r)
        expected.insert(t2.preguntas[size_t(5 * c2 + r)].pregunta);  // drawn but never shown
    QCOMPARE(int(expected.size()), 4);
    expected.insert(t1.preguntas[size_t(5 * c1)].pregunta);  // the one asked longest ago
    QCOMPARE(third, expected);
}

void TestTablero::categoryAskedInFullStartsOver()
{
    // Once every question of a category has been asked, it starts over from those asked
    // longest ago; with the history forgotten, the draw is even again.
    Mesa m;
    QVERIFY(!m.agregar(QStringLiteral("Clase.csv"), questions(QStringLiteral("Clase"), 10)).isEmpty());
    QVERIFY(m.paquetes.ponerEnJuego(QStringLiteral("juego"), false));
    std::vector<std::set<QString>> games;
    for (int g = 0; g < 4; ++g) {
        const Tablero t = m.sortear();
        const int c = columna(t, QStringLiteral("Clase"));
        games.push_back(textos(t, c));
        m.hacer(t, c, 5, 1000 * (g + 1));
    }
    QCOMPARE(int(unidos(games[0], games[1]).size()), 10);
    QCOMPARE(games[2], games[0]);
    QCOMPARE(games[3], games[1]);
    QVERIFY(m.paquetes.olvidarHechas());
    std::set<std::set<QString>> afterForgetting;
    for (int g = 0; g < 20; ++g) {
        const Tablero t = m.sortear();
        afterForgetting.insert(textos(t, columna(t, QStringLiteral("Clase"))));
    }
    QVERIFY(afterForgetting.size() > 10);
}

void TestTablero::valuesDoNotFollowTheHistory()
{
    // The five questions taken go to the $100 to $500 buttons in random order: the one asked
    // longest ago is not always worth $100.
    Mesa m;
    QVERIFY(!m.agregar(QStringLiteral("Clase.csv"), questions(QStringLiteral("Clase"), 5)).isEmpty());
    QVERIFY(m.paquetes.ponerEnJuego(QStringLiteral("juego"), false));
    for (int i = 1; i <= 5; ++i)
        QVERIFY(m.paquetes.anotarHecha(PreguntaEnJuego{m.paquetes.categoriasParaElTablero().enJuego[0]->preguntas[size_t(i - 1)].clave, 0, {}},
                                       100 * i));
    std::map<QString, int> atHundred;
    for (int g = 0; g < 100; ++g) {
        const Tablero t = m.sortear();
        ++atHundred[t.preguntas[size_t(5 * columna(t, QStringLiteral("Clase")))].pregunta];
    }
    QCOMPARE(int(atHundred.size()), 5);
}

void TestTablero::ownPoolStaysTheFirstTen()
{
    // The game's own questions come from the first ten of their category in index order,
    // whatever the history: a category asked in full starts over among those ten and never
    // reaches the reserve beyond them.
    Mesa m;
    TablasDelJuego &tablas = *m.copia.tablas;
    std::map<int, std::set<int>> firstTen, seen;
    QSqlQuery q(m.copia.db.connection());
    QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM Preguntas P WHERE IdCategoria IN "
                                  "(SELECT IdCategoria FROM Categorias WHERE IdCategoria < 21) GROUP BY IdCategoria HAVING COUNT(*) > 10")));
    QVERIFY2(q.next(), "some category needs a reserve beyond its first ten");
    for (int c = 1; c <= 20; ++c)
        for (qint16 id : tablas.primerasPreguntas(c, 10))
            firstTen[c].insert(id);
    qint64 cuando = 1;
    // One transaction: a disk write per question would take most of the test's time.
    QVERIFY(m.copia.db.connection().transaction());
    for (int g = 0; g < 30; ++g) {
        const Tablero t = m.sortear();
        for (int col = 0; col < 6; ++col) {
            const int cat = t.categorias[size_t(col)].clave.value_or(0);
            QVERIFY(firstTen.count(cat));
            for (int r = 0; r < 5; ++r) {
                const PreguntaDelTablero &p = t.preguntas[size_t(5 * col + r)];
                QVERIFY(p.clave.has_value());
                QVERIFY2(firstTen[cat].count(*p.clave), qPrintable(QStringLiteral("%1 in %2").arg(*p.clave).arg(cat)));
                QCOMPARE(p.enHistorial, QStringLiteral("juego:%1").arg(*p.clave));
                QCOMPARE(p.pregunta, tablas.pregunta(*p.clave)->pregunta);
                seen[cat].insert(*p.clave);
            }
            m.hacer(t, col, 5, cuando);
            cuando += 5;
        }
    }
    QVERIFY(m.copia.db.connection().commit());
    // Thirty games ask every category in full more than once: all of its ten, none beyond.
    QCOMPARE(seen, firstTen);
}

QTEST_MAIN(TestTablero)
#include "tst_tablero.moc"
