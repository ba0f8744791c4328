// The questions window ("Preguntas"): the sets of questions with their counts and ticks,
// adding a pack (checked, copied, listed, its rows left out explained), replacing and
// removing one (asking first), saving the template and forgetting the questions asked.
#include "support/Fakes.h"
#include "support/PackFiles.h"
#include "support/TestGame.h"

#include "data/GameDatabase.h"
#include "data/Paquetes.h"
#include "setup/frmPaquetes.h"

#include <QAccessible>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Returns the name a screen reader announces for the widget. A widget with no accessible interface
// gives a marker text instead of an empty string, so it can never match a label's real text.
QString spoken(QWidget *w)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

// The window over a temporary copy of the built database, with a folder of the computer's
// packs of its own.
struct Window {
    // Holds everything the test writes: the database copy, the computer's pack folder, the "fuera"
    // folder of files to add and the folder that added packs are copied into. QTemporaryDir
    // deletes it when the Window goes, so no test sees another's files.
    QTemporaryDir dir;
    GameDatabase db;
    // A pointer because Paquetes can only be built in the constructor body, after the database is
    // open and the computer's packs are on disk.
    std::unique_ptr<Paquetes> paquetes;
    FakeDialogs dialogs;
    FakeFileChooser files;
    QMdiArea area;
    // Built from `area`, which is declared above it and so already exists. Moving `area` below
    // this line would hand the host an unconstructed widget.
    WindowHost host{&area};
    // Set at the end of the constructor; every helper below dereferences it.
    frmPaquetes *w = nullptr;

    // The order matters: copy the database, open it, fill the computer's pack folder, and only
    // then build Paquetes, so the packs passed in are there when it first looks (opensWithTheSets
    // lists "Escuela" as "de esta computadora").
    explicit Window(const QList<QPair<QString, QByteArray>> &computersPacks = {})
    {
        copyBuiltDatabase(dir.filePath(QStringLiteral("Juego.db")));
        QString error;
        // Every test needs the database, so a failed open stops the run with the error text
        // instead of failing later in a confusing way.
        if (!db.open(dir.filePath(QStringLiteral("Juego.db")), &error))
            qFatal("%s", qPrintable(error));
        // Created even when no packs are given, so Paquetes always gets a folder that exists.
        QDir().mkpath(equipo());
        for (const auto &[name, bytes] : computersPacks)
            packs::write(equipo() + QLatin1Char('/') + name, bytes);
        paquetes = std::make_unique<Paquetes>(db, equipo());
        // The area is shown before the window is hosted, because the tests check that the
        // subwindow is visible.
        area.resize(800, 600);
        area.show();
        // The window gets the fake dialogs and the fake file chooser, so each answer and chosen
        // path comes from the queues the tests fill.
        w = host.show<frmPaquetes>([this] { return new frmPaquetes(host, *paquetes, dialogs, files); });
    }
    // The computer's packs, passed to Paquetes; rows read from here are listed as "de esta
    // computadora".
    QString equipo() const { return dir.filePath(QStringLiteral("equipo")); }
    // Where an added pack is copied. The Window never creates it, so a refused first pack can be
    // checked by its absence.
    QString carpeta() const { return dir.filePath(QStringLiteral("Paquetes")); }
    // Writes the pack under "fuera", outside both pack folders, so adding it really copies it in.
    // The file's base name becomes the pack's name, e.g. "Roto.csv" shows as «Roto».
    QString file(const QString &name, const QByteArray &bytes) const
    {
        const QString path = dir.filePath(QStringLiteral("fuera/") + name);
        packs::write(path, bytes);
        return path;
    }
    // The list as the player sees it: "name|origin|categories|questions|left out|tick".
    QStringList rows() const
    {
        QStringList r;
        for (int i = 0; i < w->lstConjuntos->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = w->lstConjuntos->topLevelItem(i);
            QStringList cells;
            for (int c = 0; c < w->lstConjuntos->columnCount(); ++c)
                cells << item->text(c);
            // Only the ColConjunto column carries the tick that decides whether a set is in play.
            cells << (item->checkState(frmPaquetes::ColConjunto) == Qt::Checked ? QStringLiteral("en juego") : QStringLiteral("fuera"));
            r << cells.join(QLatin1Char('|'));
        }
        return r;
    }
    void select(int row) { w->lstConjuntos->setCurrentItem(w->lstConjuntos->topLevelItem(row)); }
    // The path is queued before the click so the fake chooser hands it over. With an empty queue
    // the same click is a cancelled choice. Returns the status label, the short outcome of the
    // add.
    QString add(const QString &path)
    {
        files.opens.push_back(path);
        w->cmdAgregar->click();
        return w->lblEstado->text();
    }
};

// The game's own set: 20 categories of 10 questions each give 200 in play. Its left-out cell is
// empty rather than 0.
const QString kOwn = QStringLiteral("Preguntas del juego|del juego|20|200||en juego");

} // namespace

// Each slot builds its own Window, so the tests share no database, folder or queued answers.
class TestPreguntas : public QObject {
    Q_OBJECT
private slots:
    void opensWithTheSets();
    void addingAPackListsItAndExplainsTheRowsLeftOut();
    // Supplies the rows for the slot of the same name without `_data`; QtTest runs that slot once
    // per row.
    void aPackThatCannotPlayIsRefusedAndExplained_data();
    void aPackThatCannotPlayIsRefusedAndExplained();
    void cancellingTheChoiceChangesNothing();
    void replacingAPackAsksFirst();
    void removingAPackAsksFirst();
    void ticksDecideWhatIsInPlay();
    void templateIsSaved();
    void forgettingAsksFirst();
    void packTextsAreShownAsCharacters();
    void readableByAScreenReader();
};

void TestPreguntas::opensWithTheSets()
{
    // The game's own questions and the computer's packs are listed, counted and ticked; only
    // a pack of the player's can be removed.
    Window win({{QStringLiteral("Escuela.csv"), packs::pack(packs::questions(QStringLiteral("Escuela"), 6))}});
    frmPaquetes *w = win.w;
    QCOMPARE(w->windowTitle(), QStringLiteral("Preguntas"));
    QVERIFY(w->subWindow()->isVisible());
    // A computer pack of 6 good questions in one category: 1 category, 6 questions, none left out.
    QCOMPARE(win.rows(), (QStringList{kOwn, "Escuela|de esta computadora|1|6|0|en juego"}));
    QCOMPARE(w->lstConjuntos->currentItem(), w->lstConjuntos->topLevelItem(0));
    QVERIFY(!w->cmdQuitar->isEnabled());
    QCOMPARE(w->lblProblemas->text(), QStringLiteral("«Preguntas del juego»: se juegan las diez primeras preguntas de cada categoría."));
    win.select(1);
    // Quitar stays disabled for the computer's packs as well as the game's own set; only a pack
    // the player added enables it.
    QVERIFY(!w->cmdQuitar->isEnabled());
    QCOMPARE(w->lblProblemas->text(), QStringLiteral("«Escuela»: se juegan todas sus filas."));
    QCOMPARE(w->txtProblemas->toPlainText(), QString());
    QCOMPARE(w->lblEstado->text(), QString());
    QCOMPARE(w->cmdAgregar->text(), QStringLiteral("&Agregar paquete…"));
    QCOMPARE(w->cmdQuitar->text(), QStringLiteral("&Quitar"));
    QCOMPARE(w->cmdPlantilla->text(), QStringLiteral("&Guardar plantilla…"));
    QCOMPARE(w->cmdOlvidar->text(), QStringLiteral("&Olvidar preguntas hechas"));
    QVERIFY(win.dialogs.messages.empty());
}

void TestPreguntas::addingAPackListsItAndExplainsTheRowsLeftOut()
{
    // An added pack is copied in, listed and selected; the window says how many rows were
    // left out, and the box lists every problem by row.
    Window win;
    frmPaquetes *w = win.w;
    const QString original = packs::fixture(QStringLiteral("tabuladores.csv"));
    // The fixture has 9 rows: one duplicate-answer row plus the 3 rows of "Colores", a category
    // short of 5, make the 4 left out, and 5 stay in play.
    QCOMPARE(win.add(original), QStringLiteral("Se agregó el paquete «tabuladores»: 1 categoría y 5 preguntas en juego. "
                                               "Se dejan fuera 4 filas; abajo está por qué."));
    QCOMPARE(win.rows(), (QStringList{kOwn, "tabuladores|del jugador|1|5|4|en juego"}));
    QCOMPARE(w->lstConjuntos->currentItem(), w->lstConjuntos->topLevelItem(1));
    QVERIFY(w->cmdQuitar->isEnabled());
    QCOMPARE(w->lblProblemas->text(), QStringLiteral("«tabuladores»: se dejan fuera 4 filas de 9. Problemas por fila:"));
    QCOMPARE(w->txtProblemas->toPlainText(),
             QStringLiteral("Fila 4: dos respuestas iguales\n"
                            "Fila 8: la categoría «Colores» tiene 3 preguntas buenas y necesita al menos 5 para salir en el tablero"));
    // The copy in the pack folder must be byte for byte the chosen file.
    QVERIFY(packs::read(win.carpeta() + QStringLiteral("/tabuladores.csv")) == packs::read(original));
    QVERIFY(win.dialogs.messages.empty());

    QCOMPARE(win.add(packs::fixture(QStringLiteral("hoja-espanola.csv"))),
             QStringLiteral("Se agregó el paquete «hoja-espanola»: 2 categorías y 12 preguntas en juego. Se juegan todas sus filas."));
    // The pack added second is listed before the first, so the list does not follow the order of
    // adding. The box empties because this pack leaves no row out.
    QCOMPARE(win.rows(), (QStringList{kOwn, "hoja-espanola|del jugador|2|12|0|en juego", "tabuladores|del jugador|1|5|4|en juego"}));
    QCOMPARE(w->txtProblemas->toPlainText(), QString());
}

void TestPreguntas::aPackThatCannotPlayIsRefusedAndExplained_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("box");
    // Four questions, one short of the five a category needs. The problem is reported at row 2,
    // the first row below the header.
    QTest::newRow("a category of four") << packs::pack(packs::questions(QStringLiteral("Refranes"), 4))
                                        << "No se agregó el paquete «Roto»: Ninguna categoría tiene las 5 preguntas buenas que "
                                           "necesita para salir en el tablero."
                                        << "Fila 2: la categoría «Refranes» tiene 4 preguntas buenas y necesita al menos 5 para salir "
                                           "en el tablero\nNinguna categoría tiene las 5 preguntas buenas que necesita para salir en el "
                                           "tablero.";
    // The length is given because the bytes contain zeros, and the pointer-only constructor would
    // stop at the first zero.
    QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                               << "No se agregó el paquete «Roto»: El archivo es una imagen, no un texto; el juego espera un archivo "
                                  "de texto CSV con la cabecera «Categoría;Pregunta;Correcta;Incorrecta 1;Incorrecta 2;Incorrecta 3» y "
                                  "debajo una pregunta por fila."
                               << "El archivo es una imagen, no un texto; el juego espera un archivo de texto CSV con la cabecera "
                                  "«Categoría;Pregunta;Correcta;Incorrecta 1;Incorrecta 2;Incorrecta 3» y debajo una pregunta por fila.";
}

void TestPreguntas::aPackThatCannotPlayIsRefusedAndExplained()
{
    // A pack that cannot be played is not copied: a box says why and the problems by row
    // stay in view.
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFETCH(QString, box);
    Window win;
    frmPaquetes *w = win.w;
    // The status label only says the pack was refused; the full reason goes in the box message and
    // the problems box.
    QCOMPARE(win.add(win.file(QStringLiteral("Roto.csv"), bytes)), QStringLiteral("No se agregó el paquete «Roto»."));
    QCOMPARE(win.dialogs.texts(), QStringList{message});
    QCOMPARE(win.dialogs.messages.front().icon, MsgIcon::Exclamation);
    QCOMPARE(w->txtProblemas->toPlainText(), box);
    QCOMPARE(win.rows(), QStringList{kOwn});
    // Nothing is copied, so the pack folder is not even created.
    QVERIFY(!QFileInfo::exists(win.carpeta()));
}

void TestPreguntas::cancellingTheChoiceChangesNothing()
{
    // Cancelling the file dialog leaves the window and the packs as they were.
    Window win;
    // No path is queued, so the fake chooser answers as if the player cancelled.
    win.w->cmdAgregar->click();
    QCOMPARE(win.rows(), QStringList{kOwn});
    QCOMPARE(win.w->lblEstado->text(), QString());
    QVERIFY(win.dialogs.messages.empty());
    win.w->cmdPlantilla->click();
    // The save dialog still proposes "Plantilla.csv" when it is cancelled.
    QCOMPARE(win.files.suggested, QStringList{"Plantilla.csv"});
    QCOMPARE(win.w->lblEstado->text(), QString());
}

void TestPreguntas::replacingAPackAsksFirst()
{
    // A file named like a pack already there replaces it only when the player says so.
    Window win;
    // The first "Clase" has 5 questions and the second 8. The count in the row shows which copy is
    // in use.
    win.add(win.file(QStringLiteral("Clase.csv"), packs::pack(packs::questions(QStringLiteral("Clase"), 5))));
    QTemporaryDir other;
    const QString newer = other.filePath(QStringLiteral("Clase.csv"));
    QVERIFY(packs::write(newer, packs::pack(packs::questions(QStringLiteral("Clase"), 8))));
    // Answers are set anew before each click so a leftover answer cannot reach the next question.
    win.dialogs.answers = {MsgResult::No};
    win.add(newer);
    QCOMPARE(win.dialogs.texts(), QStringList{"Ya hay un paquete «Clase». ¿Lo reemplaza por el de este archivo?"});
    QCOMPARE(win.dialogs.messages.back().buttons, MsgButtons::YesNo);
    QCOMPARE(win.rows(), (QStringList{kOwn, "Clase|del jugador|1|5|0|en juego"}));
    win.dialogs.answers = {MsgResult::Yes};
    win.add(newer);
    QCOMPARE(win.rows(), (QStringList{kOwn, "Clase|del jugador|1|8|0|en juego"}));
}

void TestPreguntas::removingAPackAsksFirst()
{
    // "Quitar" asks before it removes the selected pack and its copy.
    Window win;
    frmPaquetes *w = win.w;
    win.add(win.file(QStringLiteral("Clase.csv"), packs::pack(packs::questions(QStringLiteral("Clase"), 5))));
    win.select(1);
    win.dialogs.answers = {MsgResult::No};
    w->cmdQuitar->click();
    QCOMPARE(win.dialogs.texts(), QStringList{"¿Quita el paquete «Clase»? Sus preguntas dejan de salir en el tablero."});
    QCOMPARE(win.dialogs.messages.back().icon, MsgIcon::Question);
    // qsizetype matches the type rows().size() returns, as QCOMPARE needs both sides of one type.
    QCOMPARE(win.rows().size(), qsizetype(2));
    win.dialogs.answers = {MsgResult::Yes};
    w->cmdQuitar->click();
    QCOMPARE(win.rows(), QStringList{kOwn});
    QCOMPARE(w->lblEstado->text(), QStringLiteral("Se quitó el paquete «Clase»."));
    QVERIFY(!QFileInfo::exists(win.carpeta() + QStringLiteral("/Clase.csv")));
    QVERIFY(!w->cmdQuitar->isEnabled());
}

void TestPreguntas::ticksDecideWhatIsInPlay()
{
    // A tick taken off keeps the set out of the board, in the player's database; with fewer
    // categories in play than a board shows, the window says the game's own play too.
    Window win;
    frmPaquetes *w = win.w;
    win.add(win.file(QStringLiteral("Clase.csv"), packs::pack(packs::questions(QStringLiteral("Clase"), 5))));
    // Changing the tick saves it to the database. A new Paquetes on the same database still counts
    // only the game's 20 categories.
    w->lstConjuntos->topLevelItem(1)->setCheckState(frmPaquetes::ColConjunto, Qt::Unchecked);
    QCOMPARE(win.rows(), (QStringList{kOwn, "Clase|del jugador|1|5|0|fuera"}));
    QCOMPARE(Paquetes(win.db, win.equipo()).categoriasEnJuego().size(), size_t(20));
    QCOMPARE(w->lblEstado->text(), QString());
    w->lstConjuntos->topLevelItem(0)->setCheckState(frmPaquetes::ColConjunto, Qt::Unchecked);
    w->lstConjuntos->topLevelItem(1)->setCheckState(frmPaquetes::ColConjunto, Qt::Checked);
    QCOMPARE(win.rows(), (QStringList{"Preguntas del juego|del juego|20|200||fuera", "Clase|del jugador|1|5|0|en juego"}));
    // Only 1 category is in play against 6 on a board, so the status warns that the game's own
    // questions fill the rest.
    QCOMPARE(w->lblEstado->text(),
             QStringLiteral("Hay 1 categoría en juego y el tablero muestra 6: el resto se completa con las preguntas del juego."));
    // Shows what that fill means for the count: with the game's set unticked, its 20 categories
    // still come back beside the pack's 1, giving 21.
    QCOMPARE(Paquetes(win.db, win.equipo()).categoriasEnJuego().size(), size_t(21));
    QVERIFY(win.dialogs.messages.empty());
}

void TestPreguntas::templateIsSaved()
{
    // "Guardar plantilla…" writes the template where the player chose; a place that cannot
    // be written is told.
    Window win;
    const QString target = win.dir.filePath(QStringLiteral("Mis preguntas.csv"));
    win.files.saves = {target};
    win.w->cmdPlantilla->click();
    // The saved file must equal the template's bytes, and it must read back as a usable pack.
    QVERIFY(packs::read(target) == paquete::plantilla());
    QVERIFY(paquete::leer(target).usable());
    QVERIFY(win.w->lblEstado->text().startsWith(QStringLiteral("Se guardó la plantilla en ")));
    QVERIFY(win.dialogs.messages.empty());

    win.files.saves = {win.dir.filePath(QStringLiteral("no/existe/Plantilla.csv"))};
    // A file named "no" stands where a folder is needed, so the save fails whatever the
    // permissions are.
    QVERIFY(packs::write(win.dir.filePath(QStringLiteral("no")), "un archivo donde iría una carpeta"));
    win.w->cmdPlantilla->click();
    QCOMPARE(win.dialogs.messages.size(), size_t(1));
    QVERIFY(win.dialogs.texts().front().startsWith(QStringLiteral("No se pudo guardar la plantilla en ")));
    QCOMPARE(win.dialogs.messages.front().icon, MsgIcon::Critical);
}

void TestPreguntas::forgettingAsksFirst()
{
    // "Olvidar preguntas hechas" asks, then forgets every question asked.
    Window win;
    const auto cats = win.paquetes->categoriasEnJuego();
    // Marks the first question of the first category as asked, so there is one question to forget.
    QVERIFY(win.paquetes->anotarHecha(cats[0]->preguntas[0]));
    win.dialogs.answers = {MsgResult::No};
    win.w->cmdOlvidar->click();
    QCOMPARE(win.dialogs.messages.back().buttons, MsgButtons::YesNo);
    // After "No", a fresh Paquetes still finds the one question asked.
    QCOMPARE(Paquetes(win.db, win.equipo()).hechas().size(), qsizetype(1));
    win.dialogs.answers = {MsgResult::Yes};
    win.w->cmdOlvidar->click();
    QVERIFY(Paquetes(win.db, win.equipo()).hechas().isEmpty());
    QCOMPARE(win.w->lblEstado->text(), QStringLiteral("Se olvidaron las preguntas hechas."));
}

void TestPreguntas::packTextsAreShownAsCharacters()
{
    // What a pack holds is shown as characters, never as markup: its name in the list and the
    // labels, its texts in the box of problems.
    Window win;
    frmPaquetes *w = win.w;
    // Pack and category names made of markup text. The second category has a single question, so
    // its row is left out.
    win.add(win.file(QStringLiteral("<b>Negrita &amp; más.csv"),
                     packs::pack(packs::questions(QStringLiteral("<i>Mar</i> &amp;"), 5)
                                 + packs::questions(QStringLiteral("<u>x</u>"), 1, 9))));
    QCOMPARE(win.rows().value(1), QStringLiteral("<b>Negrita &amp; más|del jugador|1|5|1|en juego"));
    QCOMPARE(w->lblProblemas->text(), QStringLiteral("«<b>Negrita &amp; más»: se dejan fuera 1 fila de 6. Problemas por fila:"));
    // One header row plus 6 question rows puts the left-out row at row 7.
    QCOMPARE(w->txtProblemas->toPlainText(),
             QStringLiteral("Fila 7: la categoría «<u>x</u>» tiene 1 pregunta buena y necesita al menos 5 para salir en el tablero"));
    QVERIFY(w->lblEstado->text().startsWith(QStringLiteral("Se agregó el paquete «<b>Negrita &amp; más»")));
    // Every label uses plain text, so a pack's name can never be read as markup.
    for (QLabel *l : w->findChildren<QLabel *>())
        QCOMPARE(l->textFormat(), Qt::PlainText);
    // The category name is stored as typed, not escaped.
    QCOMPARE(Paquetes(win.db, win.equipo()).categoriasEnJuego().back()->nombre, QStringLiteral("<i>Mar</i> &amp;"));
}

void TestPreguntas::readableByAScreenReader()
{
    // Every label reads as it shows, after it changes; the list and the box have names.
    Window win;
    frmPaquetes *w = win.w;
    win.add(packs::fixture(QStringLiteral("tabuladores.csv")));
    // These three labels change after an add, and each must read out exactly the text it shows.
    for (QLabel *l : {w->lblConjuntos, w->lblEstado, w->lblProblemas}) {
        QVERIFY(!l->text().isEmpty());
        QCOMPARE(spoken(l), l->text());
    }
    QCOMPARE(spoken(w->lstConjuntos), QStringLiteral("Conjuntos de preguntas"));
    QCOMPARE(spoken(w->txtProblemas), QStringLiteral("Problemas por fila"));
    QCOMPARE(spoken(w->cmdAgregar), QStringLiteral("Agregar paquete…"));
    QCOMPARE(spoken(w->cmdOlvidar), QStringLiteral("Olvidar preguntas hechas"));
}

QTEST_MAIN(TestPreguntas)
#include "tst_preguntas.moc"
