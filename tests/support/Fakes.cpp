/*
 * Scripted dialogs record each box and prompt, optionally run a test's callback while a modal
 * widget stands in for the box, and answer from queues or with defaults. The fake sound players
 * log each command with their file name, for later filtering.
 */
#include "support/Fakes.h"

#include <QPointer>
#include <QWidget>

namespace {
// While a scripted box is "up", a modal window is up too, as with a real box: windows
// unloaded meanwhile are released only after it has gone.
void runWhileShown(const std::function<void()> &work)
{
    QWidget box;
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    work();
}
} // namespace

MsgResult FakeDialogs::message(const QString &text, MsgIcon icon, MsgButtons buttons, QWidget *owner)
{
    const size_t n = messages.size();
    messages.push_back({text, icon, buttons, owner != nullptr, false});
    // Watches the owner, so its deletion during whileShown is seen afterwards.
    const QPointer<QWidget> watched(owner);
    if (whileShown) {
        const std::function<void()> work = whileShown;  // it may set another while it runs
        runWhileShown(work);
    }
    // The owner counts as gone if it was deleted or is no longer visible within its window.
    if (owner && (!watched || !watched->isVisibleTo(watched->window())))
        messages[n].closedWithOwner = true;
    // With nothing scripted, a yes/no box answers Yes and any other box Ok.
    if (answers.empty())
        return buttons == MsgButtons::YesNo ? MsgResult::Yes : MsgResult::Ok;
    const MsgResult r = answers.front();
    answers.pop_front();
    return r;
}

std::optional<QString> FakeDialogs::input(const QString &prompt, const QString &defaultText, int maxLength)
{
    prompts << prompt;
    promptDefaults << defaultText;
    if (whileShown) {
        const std::function<void()> work = whileShown;
        runWhileShown(work);
    }
    // An ending program cancels prompts even when scripted inputs are left, and does not use them
    // up.
    if (ending)
        return std::nullopt;
    // Defaults and scripted inputs alike are cut to maxLength.
    if (inputs.empty())
        return defaultText.left(maxLength);
    const QString r = inputs.front();
    inputs.pop_front();
    return r.left(maxLength);
}

QStringList FakeDialogs::texts() const
{
    QStringList t;
    for (const auto &m : messages)
        t << m.text;
    return t;
}

struct FakeSound::Player : SoundPlayer {
    explicit Player(FakeSound &s) : sound(s) {}
    void command(const QString &cmd) override { sound.log << fileName() + QLatin1Char('|') + cmd; }
    FakeSound &sound;
};

std::unique_ptr<SoundPlayer> FakeSound::createPlayer()
{
    return std::make_unique<Player>(*this);
}

QStringList FakeSound::commandsFor(const QString &suffix) const
{
    QStringList out;
    for (const QString &entry : log) {
        // Splits at the last bar, so a file name holding a bar keeps it; the suffix matches
        // case-insensitively.
        const int bar = entry.lastIndexOf(QLatin1Char('|'));
        if (entry.left(bar).endsWith(suffix, Qt::CaseInsensitive))
            out << entry.mid(bar + 1);
    }
    return out;
}
