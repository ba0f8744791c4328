#include "platform/Dialogs.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

MsgResult QtDialogs::message(const QString &text, MsgIcon icon, MsgButtons buttons)
{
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
        box.exec();
        return box.clickedButton() == yes ? MsgResult::Yes : MsgResult::No;
    }
    box.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
    box.exec();
    return MsgResult::Ok;
}

QString QtDialogs::input(const QString &prompt, const QString &defaultText, int maxLength)
{
    QInputDialog dlg(m_parent);
    dlg.setWindowTitle(QString::fromLatin1(kTitle));
    dlg.setLabelText(prompt);
    dlg.setTextValue(defaultText);
    dlg.setOkButtonText(QStringLiteral("Aceptar"));
    dlg.setCancelButtonText(QStringLiteral("Cancelar"));
    if (auto *edit = dlg.findChild<QLineEdit *>())
        edit->setMaxLength(maxLength);
    if (dlg.exec() != QDialog::Accepted)
        return QString();
    return dlg.textValue();
}
