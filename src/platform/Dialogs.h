#pragma once
// Modal message boxes and the text prompt, all titled with the program title.
#include <QString>

class QWidget;

enum class MsgIcon { Critical, Exclamation, Question, Information };
enum class MsgButtons { Ok, YesNo };
enum class MsgResult { Ok, Yes, No };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual MsgResult message(const QString &text, MsgIcon icon, MsgButtons buttons = MsgButtons::Ok) = 0;
    // Returns the typed text; Cancel gives the empty text, as an empty answer does.
    virtual QString input(const QString &prompt, const QString &defaultText, int maxLength) = 0;
};

// The real boxes, run as nested event loops over the main window.
class QtDialogs : public Dialogs {
public:
    static constexpr const char *kTitle = "Tribulon";
    void setParent(QWidget *parent) { m_parent = parent; }
    MsgResult message(const QString &text, MsgIcon icon, MsgButtons buttons = MsgButtons::Ok) override;
    QString input(const QString &prompt, const QString &defaultText, int maxLength) override;

private:
    QWidget *m_parent = nullptr;
};
