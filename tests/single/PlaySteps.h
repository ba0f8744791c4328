#pragma once
// Steps of a single-player game as a player takes them, and a side door into the game
// database file, shared by the tests of the player set-up and the single-player windows.
#include "support/TestGame.h"

#include "game/frmRespuesta.h"
#include "model/Partida.h"
#include "setup/frmPersonajes.h"
#include "shell/MDITribulon.h"
#include "single/ControladorSencillo.h"
#include "single/frmFinal.h"
#include "single/frmJuegoSencillo.h"
#include "single/frmPregunta.h"
#include "single/frmRecord.h"

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

namespace play {

// A connection of its own to a database file, for reading what the game stored and for
// preparing fixtures. Closed when it goes out of scope.
class Sql {
public:
    explicit Sql(const QString &path)
        : m_name(QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("cannot open %s", qPrintable(path));
    }
    ~Sql()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    Sql(const Sql &) = delete;
    Sql &operator=(const Sql &) = delete;

    void exec(const QString &statement)
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        if (!q.exec(statement))
            qFatal("%s: %s", qPrintable(statement), qPrintable(q.lastError().text()));
    }
    // Every row of a query, each row's columns joined with '|'.
    QStringList rows(const QString &statement)
    {
        QStringList out;
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        q.setForwardOnly(true);
        if (!q.exec(statement))
            qFatal("%s: %s", qPrintable(statement), qPrintable(q.lastError().text()));
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < q.record().count(); ++i)
                cols << q.value(i).toString();
            out << cols.join(QLatin1Char('|'));
        }
        return out;
    }
    QString value(const QString &statement)
    {
        const QStringList r = rows(statement);
        return r.isEmpty() ? QString() : r.first();
    }
    // The honour roll as stored, best first, as "name|score" with the score as a whole number.
    QStringList roll()
    {
        return rows(QStringLiteral("SELECT Jugador, CAST(Puntaje AS INTEGER) FROM Record ORDER BY Puntaje DESC, rowid"));
    }

private:
    QString m_name;
};

// A copy of the built game database in `dir`, changed by the given SQL statements.
inline QString databaseWith(const QTemporaryDir &dir, const QStringList &statements)
{
    const QString path = dir.filePath(QStringLiteral("Juego.db"));
    copyBuiltDatabase(path);
    Sql sql(path);
    for (const QString &s : statements)
        sql.exec(s);
    return path;
}


// Windows unloaded so far are released once control is back in the event loop; this
// releases them now, without letting any timer tick.
inline void releaseUnloaded()
{
    QCoreApplication::sendPostedEvents();
}

// A pick in the open character window and accept with the given name; returns the board.
inline frmJuegoSencillo *chooseCharacter(TestGame &g, int character = 0, const QString &name = QStringLiteral("Ana"))
{
    MDITribulon &m = g.mdi();
    frmPersonajes *p = m.find<frmPersonajes>();
    if (!p)
        return nullptr;
    p->cboPersonajes->setCurrentIndex(character);
    emit p->cboPersonajes->activated(character);
    g.dialogs.inputs.push_back(name);
    p->cmdAceptar->click();
    return m.find<frmJuegoSencillo>();
}

// Menu "Iniciar Juego", then the character and the name.
inline frmJuegoSencillo *startGame(TestGame &g, int character = 0, const QString &name = QStringLiteral("Ana"))
{
    g.mdi().mnuJuegoIniciar->trigger();
    return chooseCharacter(g, character, name);
}

// The 36 reveal ticks.
inline void reveal(frmJuegoSencillo *b)
{
    for (int i = 0; i < 36; ++i)
        b->tmrmuestra_Timer();
}

// The same player starts a new game, as accepting the character window again would: a new
// board is drawn.
inline frmJuegoSencillo *nextGame(TestGame &g)
{
    g.mdi().personajeElegido(g.mdi().juegoSencillo()->partida().perfil(0));
    releaseUnloaded();
    return g.mdi().find<frmJuegoSencillo>();
}

inline frmJuegoSencillo *startRevealed(TestGame &g, int character = 0, const QString &name = QStringLiteral("Ana"))
{
    frmJuegoSencillo *b = startGame(g, character, name);
    if (b)
        reveal(b);
    return b;
}

// The four answers of a question as stored: correct one first.
inline QStringList answersOf(TestGame &g, int idPregunta)
{
    Sql sql(g.databasePath());
    const QString r = sql.value(QStringLiteral("SELECT RespCorrecta, RespInc1, RespInc2, RespInc3 FROM Preguntas "
                                               "WHERE IdPregunta = %1").arg(idPregunta));
    return r.split(QLatin1Char('|'));
}

// The slot showing the given answer text, -1 when none.
inline int slotShowing(const frmPregunta *q, const QString &text)
{
    for (int i = 0; i < 4; ++i)
        if (q->lblRes[size_t(i)]->text() == text)
            return i;
    return -1;
}

// The slot of the right answer, found from the database rather than from the window.
inline int rightSlot(TestGame &g, const frmPregunta *q, int idPregunta)
{
    return slotShowing(q, answersOf(g, idPregunta).at(0));
}

inline int wrongSlot(TestGame &g, const frmPregunta *q, int idPregunta)
{
    return slotShowing(q, answersOf(g, idPregunta).at(2));
}

inline ControladorSencillo *juego(TestGame &g) { return g.mdi().juegoSencillo(); }
inline Partida &partida(TestGame &g) { return juego(g)->partida(); }
// The key of the question behind button k of the game being played.
inline int preguntaEn(TestGame &g, int k) { return *partida(g).tablero().preguntas[size_t(k)].clave; }

// Plays every question still open but the ones in `keep` through the game itself, each
// opening its question window on the board, as a player whose right and wrong answers
// bring the score to `total`. False when no answers can make that total.
inline bool playAllBut(TestGame &g, const QList<int> &keep, int total)
{
    if (!juego(g))
        return false;
    Partida &j = partida(g);
    const int target = total;
    total -= j.total(0);
    std::vector<int> ks;
    int sum = 0;
    for (int k = 0; k < 30; ++k)
        if (!keep.contains(k) && !j.jugada(k)) {
            ks.push_back(k);
            sum += valorDe(k);
        }
    // The right answers must add up to (total + sum) / 2: a subset of the values, found
    // by the usual table of reachable sums (in hundreds).
    if ((total + sum) % 200 != 0 || total > sum || total < -sum)
        return false;
    const int want = (total + sum) / 200;
    std::vector<std::vector<bool>> reach(ks.size() + 1, std::vector<bool>(size_t(want) + 1, false));
    reach[0][0] = true;
    for (size_t i = 0; i < ks.size(); ++i)
        for (int s = 0; s <= want; ++s)
            reach[i + 1][size_t(s)] = reach[i][size_t(s)] || (s >= valorDe(ks[i]) / 100 && reach[i][size_t(s - valorDe(ks[i]) / 100)]);
    if (!reach[ks.size()][size_t(want)])
        return false;
    std::vector<bool> right(ks.size(), false);
    for (int i = int(ks.size()), s = want; i > 0; --i) {
        if (!reach[size_t(i - 1)][size_t(s)]) {
            right[size_t(i - 1)] = true;
            s -= valorDe(ks[size_t(i - 1)]) / 100;
        }
    }
    for (size_t i = 0; i < ks.size(); ++i) {
        if (!j.elegir(0, ks[i]) || !g.mdi().find<frmPregunta>())
            return false;
        const int correcta = j.abierta()->ranuraCorrecta;
        j.contestar(0, right[i] ? correcta : (correcta + 1) % 4);
        j.terminar(0);
    }
    return j.total(0) == target;
}

// Plays question k on a revealed board with a right (true) or wrong (false) answer and
// presses the answer window's OK. Returns false when a window is missing on the way.
inline bool answer(TestGame &g, frmJuegoSencillo *b, int k, bool right)
{
    MDITribulon &m = g.mdi();
    b->cmdpregunta[size_t(k)]->click();
    frmPregunta *q = m.find<frmPregunta>();
    if (!q)
        return false;
    const int slot = right ? rightSlot(g, q, preguntaEn(g, k)) : wrongSlot(g, q, preguntaEn(g, k));
    if (slot < 0)
        return false;
    q->cmdRes[size_t(slot)]->click();
    frmRespuesta *a = m.find<frmRespuesta>();
    if (!a || a->windowTitle() != (right ? QStringLiteral("Correcto") : QStringLiteral("Incorrecto")))
        return false;
    a->cmdAceptar->click();
    return true;
}

// Ends the game on a revealed board with the given total (a whole game ends on an even
// number of hundreds): every question but the first $100 one is played through the game
// to bring the score to total - 100, and the last one is answered right through the
// windows. Returns the final window.
inline frmFinal *finishWith(TestGame &g, frmJuegoSencillo *b, int total)
{
    if (!playAllBut(g, {0}, total - 100))
        return nullptr;
    if (!answer(g, b, 0, true))
        return nullptr;
    return g.mdi().find<frmFinal>();
}

// A whole game from the menu that ends with the given total.
inline frmFinal *gameEndingWith(TestGame &g, int total, int character = 0, const QString &name = QStringLiteral("Ana"))
{
    frmJuegoSencillo *b = startRevealed(g, character, name);
    return b ? finishWith(g, b, total) : nullptr;
}

} // namespace play
