#pragma once
// Test stand-ins for the platform services: scripted dialogs and file dialogs, and
// recording sound players.
#include "platform/Dialogs.h"
#include "platform/Mandos.h"
#include "platform/FileChooser.h"
#include "platform/Sound.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

struct ShownMessage {
    QString text;
    MsgIcon icon;
    MsgButtons buttons;
    bool owned = false;            // shown with an owner window
    bool closedWithOwner = false;  // the owner went while it was up
};

class FakeDialogs : public Dialogs {
public:
    MsgResult message(const QString &text, MsgIcon icon, MsgButtons buttons = MsgButtons::Ok,
                      QWidget *owner = nullptr) override;
    std::optional<QString> input(const QString &prompt, const QString &defaultText, int maxLength) override;

    // Answers for the next boxes and prompts, in order. Without a scripted answer a
    // message box answers Ok/Yes and a prompt accepts its default text.
    std::deque<MsgResult> answers;
    std::deque<QString> inputs;
    // Run while a box is up, as the nested event loop of a real box would.
    std::function<void()> whileShown;
    // The program is ending: prompts give no answer (boxes are still recorded).
    bool ending = false;

    std::vector<ShownMessage> messages;
    QStringList prompts;
    QStringList promptDefaults;
    QStringList texts() const;
};

// Answers the file dialogs with scripted paths; nothing (a cancel) when none is left.
class FakeFileChooser : public FileChooser {
public:
    std::deque<QString> opens, saves;
    QStringList suggested;
    std::optional<QString> openFile(const QString &, const QString &) override { return next(opens); }
    std::optional<QString> saveFile(const QString &, const QString &name, const QString &) override
    {
        suggested << name;
        return next(saves);
    }

private:
    static std::optional<QString> next(std::deque<QString> &answers)
    {
        if (answers.empty())
            return std::nullopt;
        QString a = answers.front();
        answers.pop_front();
        return a;
    }
};

class FakeSound : public SoundSystem {
public:
    struct Player;
    std::unique_ptr<SoundPlayer> createPlayer() override;
    // Every command sent by any player: "<file name>|<command>".
    QStringList log;
    // Commands sent to players whose file ends with `suffix`.
    QStringList commandsFor(const QString &suffix) const;
};

// Game controllers a test plugs in, presses and pulls out by hand: the events it queues
// are read at the controllers' next reading.
struct FakeMandos {
    std::vector<EventoDeMando> cola;
    void conectar(int mando, int botones) { cola.push_back({EventoDeMando::Tipo::Conectado, mando, -1, botones, QStringLiteral("Mando"), 0}); }
    void desconectar(int mando) { cola.push_back({EventoDeMando::Tipo::Desconectado, mando, -1, 0, QString(), 0}); }
    void pulsar(int mando, int boton, qint64 sello) { cola.push_back({EventoDeMando::Tipo::Boton, mando, boton, 0, QString(), sello}); }
    // A source of the controllers reading this queue.
    std::unique_ptr<FuenteDeMandos> fuente();
};
