#include "support/TwoPlayers.h"

#include "support/Cable.h"

#include "setup/frmPersonajes.h"

#include <QCoreApplication>
#include <QtTest>

TwoPlayers::TwoPlayers(Cable &cable, std::uint64_t seed0, std::uint64_t seed1)
    : m_cable(&cable)
{
    m_games[0] = std::make_unique<TestGame>(seed0, QString(), &cable.side(0));
    m_games[1] = std::make_unique<TestGame>(seed1, QString(), &cable.side(1));
}

TwoPlayers::TwoPlayers(SerialPorts &side0, SerialPorts &side1, std::uint64_t seed0, std::uint64_t seed1)
{
    m_games[0] = std::make_unique<TestGame>(seed0, QString(), &side0);
    m_games[1] = std::make_unique<TestGame>(seed1, QString(), &side1);
}

frmRespuesta *TwoPlayers::answerWindow(int i)
{
    if (auto *r = mdi(i).find<frmCorreRed>())
        return r;
    return mdi(i).find<frmIncoRed>();
}

bool TwoPlayers::settle(const std::function<bool()> &done)
{
    if (realTime())
        return done ? QTest::qWaitFor(done, 5000) : (QTest::qWait(50), true);
    for (int round = 0; round < 1000; ++round) {
        QCoreApplication::sendPostedEvents();
        if (m_cable->inFlight() > 0)
            continue;
        // Nothing more on the line: a name that was arriving is complete.
        bool quietEnded = false;
        for (int i = 0; i < 2; ++i) {
            frmJuegoRed *b = board(i);
            if (b && b->tmrSilencio.isActive()) {
                b->tmrSilencio.stop();
                b->tmrSilencio_Timer();
                quietEnded = true;
            }
        }
        if (!quietEnded)
            break;
    }
    return done ? done() : true;
}

bool TwoPlayers::openConnection(int i, int character, const QString &name)
{
    MDITribulon &m = mdi(i);
    m.mnuJuegoRed->trigger();
    frmPersonajes *p = m.find<frmPersonajes>();
    if (!p)
        return false;
    p->cboPersonajes->setCurrentIndex(character);
    emit p->cboPersonajes->activated(character);
    game(i).dialogs.inputs.push_back(name);
    p->cmdAceptar->click();
    return m.find<frmEspera>() && board(i);
}

bool TwoPlayers::pickPort(int i, int port)
{
    frmEspera *e = mdi(i).find<frmEspera>();
    if (!e)
        return false;
    e->cboPuertos->setCurrentIndex(port - 1);
    e->cboPuertos_Click();
    return true;
}

bool TwoPlayers::completeSetUp()
{
    auto bothInGame = [this] { return board(0) && board(1) && board(0)->enJuego() && board(1)->enJuego(); };
    if (realTime())
        return settle(bothInGame);
    for (int step = 0; step < 10 && !bothInGame(); ++step) {
        for (int i = 0; i < 2; ++i)
            if (frmJuegoRed *b = board(i); b && b->tmrEnvio.isActive())
                b->tmrEnvio_Timer();
        settle();
    }
    return bothInGame();
}

void TwoPlayers::reveal(int i)
{
    frmJuegoRed *b = board(i);
    if (!b)
        return;
    b->tmrmuestra.stop();
    while (!b->revelado())
        b->tmrmuestra_Timer();
}

bool TwoPlayers::setUp(int first)
{
    if (!openConnection(0, 2, QStringLiteral("Ana")) || !openConnection(1, 5, QStringLiteral("Bruno")))
        return false;
    pickPort(first);
    settle();
    pickPort(1 - first);
    return settle([this, first] { return mdi(first).bolMaster; }) && completeSetUp();
}

bool TwoPlayers::connect(int first)
{
    if (!setUp(first))
        return false;
    reveal(0);
    reveal(1);
    return settle();
}

bool TwoPlayers::choose(int i, int k)
{
    frmJuegoRed *b = board(i);
    if (!b)
        return false;
    b->cmdpregunta[size_t(k)]->click();
    return settle([this] { return question(0) && question(1); });
}

bool TwoPlayers::buzz(int i)
{
    frmPreguntaRed *q = question(i);
    if (!q)
        return false;
    q->Form_KeyDown(Qt::Key_A);
    return settle([this, i] { return question(1 - i) == nullptr; });
}

int TwoPlayers::slotFor(int i, bool right)
{
    frmPreguntaRed *q = question(i);
    frmJuegoRed *b = board(i);
    if (!q || !b)
        return -1;
    TableCursor &rst = *mdi(i).rstPreguntas;
    rst.selectIndex(QStringLiteral("pkPreguntas"));
    if (!rst.seek(b->intPregSelecRed))
        return -1;
    const QString text = rst.field(right ? QStringLiteral("RespCorrecta") : QStringLiteral("RespInc2")).toString();
    for (int s = 0; s < 4; ++s)
        if (q->lblRes[size_t(s)]->text() == text)
            return s;
    return -1;
}

bool TwoPlayers::answer(int i, bool right)
{
    const int slot = slotFor(i, right);
    if (slot < 0)
        return false;
    question(i)->cmdRes[size_t(slot)]->click();
    const QString expected = board(i)->lblPunt->text().mid(2);  // "$ 300.00" travels as "$300.00"
    return settle([this, i, expected] { return board(1 - i) && board(1 - i)->lblPunt2->text().mid(1) == expected; });
}

bool TwoPlayers::accept(int i)
{
    frmRespuesta *a = answerWindow(i);
    if (!a)
        return false;
    a->cmdAceptar->click();
    return settle([this, i] {
        frmJuegoRed *other = board(1 - i);
        return other && (other->isWindowEnabled() || finalWindow(1 - i));
    });
}

bool TwoPlayers::play(int chooser, int k, int winner, bool right)
{
    return choose(chooser, k) && buzz(winner) && answer(winner, right) && accept(winner);
}
