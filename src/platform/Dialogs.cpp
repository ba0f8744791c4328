/*
 * Shows modal boxes over the main window. Every box passes through run, which keeps a list of the
 * boxes up, so that end can reject all of them, and makes a box with an owner go away when that
 * owner is hidden. Once the program is ending, message and input give their no-answer results
 * without showing anything. WatchedDialogs passes each call on to another Dialogs inside a BoxUp,
 * so onBox hears true before the box and false after it.
 */
#include "platform/Dialogs.h"

#include <QEvent>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Rejects a box once its owner is hidden.
class CloseWithOwner : public QObject {
public:
    // A child of the box, so it is deleted with the box; it filters the owner's events.
    CloseWithOwner(QWidget *owner, QDialog &box) : QObject(&box), m_box(box) { owner->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Hide)
            m_box.reject();
        // The hide event still reaches the owner.
        return false;
    }

private:
    QDialog &m_box;
};

} // namespace

int QtDialogs::run(QDialog &box, QWidget *owner)
{
    if (owner) {
        // A hidden owner would never be hidden again to close the box, so no box is shown and the
        // answer is Rejected.
        if (!owner->isVisible())
            return QDialog::Rejected;
        new CloseWithOwner(owner, box);
    }
    m_up.emplace_back(&box);
    const int result = box.exec();
    // Drops this box and any boxes already destroyed while it was up.
    std::erase_if(m_up, [&box](const QPointer<QDialog> &b) { return !b || b == &box; });
    return result;
}

void QtDialogs::end()
{
    m_ending = true;
    for (const QPointer<QDialog> &box : m_up)
        if (box)
            box->reject();
}

MsgResult QtDialogs::message(const QString &text, MsgIcon icon, MsgButtons buttons, QWidget *owner)
{
    // The answer given when no one answers: No for Yes and No, Ok otherwise.
    const MsgResult unanswered = buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Ok;
    if (m_ending)
        return unanswered;
    QMessageBox box(m_parent);
    box.setWindowTitle(QString::fromLatin1(kTitle));
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (icon) {
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    }
    if (buttons == MsgButtons::YesNo) {
        QAbstractButton *yes = box.addButton(QStringLiteral("&Sí"), QMessageBox::YesRole);
        box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
        box.setDefaultButton(qobject_cast<QPushButton *>(yes));
        run(box, owner);
        // A box rejected because its owner was hidden has no clicked button, and gives No.
        return box.clickedButton() == yes ? MsgResult::Yes : MsgResult::No;
    }
    box.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
    run(box, owner);
    return MsgResult::Ok;
}

std::optional<QString> QtDialogs::input(const QString &prompt, const QString &defaultText, int maxLength)
{
    if (m_ending)
        return std::nullopt;
    QInputDialog dlg(m_parent);
    dlg.setWindowTitle(QString::fromLatin1(kTitle));
    dlg.setLabelText(prompt);
    dlg.setTextValue(defaultText);
    dlg.setOkButtonText(QStringLiteral("Aceptar"));
    dlg.setCancelButtonText(QStringLiteral("Cancelar"));
    if (auto *edit = dlg.findChild<QLineEdit *>())
        edit->setMaxLength(maxLength);
    const int result = run(dlg, nullptr);
    // Checked again: end() rejects a box that is up, and that rejection is not a Cancel.
    if (m_ending)
        return std::nullopt;
    if (result != QDialog::Accepted)
        return QString();
    return dlg.textValue();
}

MsgResult WatchedDialogs::message(const QString &text, MsgIcon icon, MsgButtons buttons, QWidget *owner)
{
    const BoxUp up(onBox);
    return m_inner.message(text, icon, buttons, owner);
}

std::optional<QString> WatchedDialogs::input(const QString &prompt, const QString &defaultText, int maxLength)
{
    const BoxUp up(onBox);
    return m_inner.input(prompt, defaultText, maxLength);
}
