// The player's own questions through the real program on a virtual screen, as a player
// takes them: "Juego → Preguntas…", the template saved and added as a pack through the file
// dialogs, the game's own questions taken out of play, a board with the pack's categories
// played, and the pack removed.
#include "support/RealPlayer.h"
#include "support/VirtualScreen.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Where the questions window's pieces are in the play area (the window at its top left, as
// the board is): the first column of the list's rows, the buttons.
namespace en {
inline QPoint casilla(int fila) { return {22, 74 + 15 * fila}; }
inline QPoint conjunto(int fila) { return {105, 74 + 15 * fila}; }
const QPoint agregar(77, 220), quitar(190, 220), plantilla(303, 220), cerrar(516, 402);
// A pixel of the list's white background, below its rows.
const QPoint fondoDeLaLista(300, 178);
} // namespace en

// The first column of every row of a query on the game's database.
QStringList rows(const QString &db, const QString &sql)
{
    QStringList out;
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("mirar"));
        c.setDatabaseName(db);
        c.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
        if (c.open()) {
            QSqlQuery q(c);
            if (q.exec(sql))
                while (q.next())
                    out << q.value(0).toString();
        }
        c.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("mirar"));
    return out;
}


} // namespace

class TestPreguntasPrograma : public QObject {
    Q_OBJECT
private slots:
    void addPlayRemoveTheTemplate();
};

void TestPreguntasPrograma::addPlayRemoveTheTemplate()
{
    // Through the real windows and file dialogs: the template is saved and added as a pack,
    // a board with the game's own questions out of play shows its two categories and plays
    // their questions (recorded as asked under the pack), and "Quitar" removes the pack.
    VirtualScreen screen;
    QVERIFY2(screen.ok(), "Xvfb could not start a virtual screen");
    QTemporaryDir dir;
    QVERIFY(copyRuntime(dir.path()));
    RealPlayer p(screen, dir.path());
    QVERIFY2(p.up(), "the game did not show its main window");
    const QString db = dir.filePath(QStringLiteral("Tablas/Juego.db"));
    const QString plantilla = dir.filePath(QStringLiteral("Mis preguntas.csv"));
    // "Preguntas…": the fourth item, the fifth once "Puntajes mas altos" is enabled.
    auto questionsWindow = [&](int downs) {
        return p.menu(downs) && p.waitFor(en::fondoDeLaLista, [](const QColor &c) { return near(c, 255, 255, 255); });
    };
    // Types a path into the file dialog titled `title` and accepts it.
    auto dialogo = [&](const QString &title, const QString &path) {
        return screen.waitForWindow(title, true) && (pause(500), screen.xdotool({QStringLiteral("type"), QStringLiteral("--delay"),
                                                                                QStringLiteral("20"), path}))
            && p.key(QStringLiteral("Return")) && screen.waitForWindow(title, false);
    };

    QVERIFY(questionsWindow(menu::kPreguntas));
    QVERIFY(p.click(en::plantilla));
    QVERIFY(dialogo(QStringLiteral("Tribulon - Guardar plantilla"), plantilla));
    QVERIFY(esperar([&] { return QFileInfo(plantilla).size() > 0; }));
    QVERIFY(p.click(en::agregar));
    QVERIFY(dialogo(QStringLiteral("Tribulon - Agregar paquete de preguntas"), plantilla));
    QVERIFY(esperar([&] { return QFileInfo::exists(dir.filePath(QStringLiteral("Tablas/Paquetes/Mis preguntas.csv"))); }));
    // The game's own questions out of play: the template's two categories are on every board.
    QVERIFY(p.click(en::casilla(0)));
    QVERIFY(esperar([&] { return rows(db, QStringLiteral("SELECT EnJuego FROM ConjuntosEnJuego WHERE Conjunto = 'juego'")) == QStringList{"0"}; }));
    QVERIFY(p.click(en::cerrar));
    QVERIFY(p.waitFor(en::fondoDeLaLista, [](const QColor &c) { return !near(c, 255, 255, 255); }));

    QVERIFY(p.menu(menu::kPrimero));
    QVERIFY(p.pickCharacter(3));
    QVERIFY(p.namePrompt());
    QVERIFY(p.acceptName());
    QVERIFY(p.boardShown());
    QVERIFY(p.boardRevealed());
    screen.save(QStringLiteral(TRIBULON_RUNTIME_DIR "/../tests/tablero-con-paquete.png"));
    // The $100 question of each column: the two of the pack are recorded under its key.
    for (int c = 0; c < 6; ++c)
        QVERIFY2(p.answer(5 * c) && p.acceptAnswer(), qPrintable(QStringLiteral("column %1").arg(c)));
    QStringList asked;
    QVERIFY(esperar([&] {
        asked = rows(db, QStringLiteral("SELECT Clave FROM PreguntasHechas ORDER BY Cuando"));
        return asked.size() == 6;
    }));
    QCOMPARE(asked.filter(QRegularExpression(QStringLiteral("^paquete:Mis preguntas\\.csv\\n"))).size(), 2);
    QCOMPARE(asked.filter(QRegularExpression(QStringLiteral("^juego:\\d+$"))).size(), 4);

    // Removing the pack, after the question asked first.
    QVERIFY(questionsWindow(menu::kPreguntas + 1));
    QVERIFY(p.click(en::conjunto(1)));
    QVERIFY(p.click(en::quitar));
    QVERIFY(p.box());
    QVERIFY(p.key(QStringLiteral("Return")));
    QVERIFY(p.box(false));
    QVERIFY(esperar([&] { return !QFileInfo::exists(dir.filePath(QStringLiteral("Tablas/Paquetes/Mis preguntas.csv"))); }));
    QCOMPARE(rows(db, QStringLiteral("SELECT Conjunto FROM ConjuntosEnJuego WHERE Conjunto LIKE 'paquete:%'")), QStringList());
    QVERIFY(p.game.state() == QProcess::Running);
}

QTEST_MAIN(TestPreguntasPrograma)
#include "tst_preguntasprograma.moc"
