#pragma once
// Modal message boxes and the text prompt, all titled with the program title. Each runs a
// nested event loop: whatever arrives meanwhile (timers, the line) is handled while it is up.
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QDialog;
class QWidget;

enum class MsgIcon { Critical, Exclamation, Question, Information };
enum class MsgButtons { Ok, YesNo };
enum class MsgResult { Ok, Yes, No };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Shows a message and waits for the player. With an `owner`, the box goes away by itself
    // once the owner is hidden (an unloaded window is), answered Ok, or No for Yes and No.
    virtual MsgResult message(const QString &text, MsgIcon icon, MsgButtons buttons = MsgButtons::Ok,
                              QWidget *owner = nullptr) = 0;
    // The typed text; Cancel gives the empty text, as an empty answer does. Nothing when the
    // program is ending: no answer will come, and nobody should ask again.
    virtual std::optional<QString> input(const QString &prompt, const QString &defaultText, int maxLength) = 0;
};

// Every box of `inner`, telling when one goes up (true) and when it has gone (false), so
// that a game can stand still meanwhile.
class WatchedDialogs : public Dialogs {
public:
    explicit WatchedDialogs(Dialogs &inner) : m_inner(inner) {}
    std::function<void(bool up)> onBox;
    MsgResult message(const QString &text, MsgIcon icon, MsgButtons buttons = MsgButtons::Ok,
                      QWidget *owner = nullptr) override;
    std::optional<QString> input(const QString &prompt, const QString &defaultText, int maxLength) override;

private:
    Dialogs &m_inner;
};

// Tells `onBox` that a box is up for as long as it lives.
class BoxUp {
public:
    explicit BoxUp(const std::function<void(bool)> &onBox) : m_onBox(onBox)
    {
        if (m_onBox)
            m_onBox(true);
    }
    ~BoxUp()
    {
        if (m_onBox)
            m_onBox(false);
    }
    BoxUp(const BoxUp &) = delete;
    BoxUp &operator=(const BoxUp &) = delete;

private:
    std::function<void(bool)> m_onBox;
};

// The real boxes, over the main window.
class QtDialogs : public Dialogs {
public:
    static constexpr const char *kTitle = "Tribulon";
    void setParent(QWidget *parent) { m_parent = parent; }
    MsgResult message(const QString &text, MsgIcon icon, MsgButtons buttons = MsgButtons::Ok,
                      QWidget *owner = nullptr) override;
    std::optional<QString> input(const QString &prompt, const QString &defaultText, int maxLength) override;
    // The program is ending: every box that is up goes away, and no new one shows.
    void end();

private:
    int run(QDialog &box, QWidget *owner);
    QWidget *m_parent = nullptr;
    bool m_ending = false;
    std::vector<QPointer<QDialog>> m_up;
};
