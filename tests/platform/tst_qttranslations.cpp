// Qt's own texts in Spanish: the catalogue the game installs at start turns the child
// windows' system menu and Qt's standard buttons into Spanish.
#include "platform/QtTranslations.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

namespace {
// The system menu entries of a new child window with a close box, access keys dropped.
QStringList systemMenuTexts()
{
    QMdiArea area;
    QMdiSubWindow *sub = area.addSubWindow(new QLabel(QStringLiteral("x")),
                                           Qt::SubWindow | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QStringList texts;
    for (QAction *a : sub->systemMenu()->actions())
        if (!a->isSeparator())
            texts << a->text().remove(QLatin1Char('&'));
    return texts;
}
} // namespace

class TestQtTranslations : public QObject {
    Q_OBJECT
private slots:
    void systemMenuAndButtonsReadSpanish();
};

void TestQtTranslations::systemMenuAndButtonsReadSpanish()
{
    // Once the Spanish catalogue is installed, Qt's texts in new windows are Spanish.
    const QStringList english = systemMenuTexts();
    QVERIFY(english.contains(QStringLiteral("Close")));
    QVERIFY(english.contains(QStringLiteral("Move")));

    QTranslator translator;
    QVERIFY2(qttranslations::installSpanish(translator), "qtbase_es not found in Qt's translations folder");
    const QStringList spanish = systemMenuTexts();
    QCOMPARE(spanish.size(), english.size());
    for (const QString &text : {QStringLiteral("Restaurar"), QStringLiteral("Mover"), QStringLiteral("Redimensionar"),
                                QStringLiteral("Minimizar"), QStringLiteral("Maximizar"),
                                QStringLiteral("Permanecer en primer plano"), QStringLiteral("Cerrar")})
        QVERIFY2(spanish.contains(text), qPrintable(text + QStringLiteral(" missing from: ") + spanish.join(QStringLiteral(", "))));
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Cancelar"));

    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(systemMenuTexts(), english);
}

QTEST_MAIN(TestQtTranslations)
#include "tst_qttranslations.moc"
