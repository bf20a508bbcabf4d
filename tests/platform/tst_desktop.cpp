#include "platform/desktop.h"

#include <QApplication>
#include <QMessageBox>
#include <QtTest>

namespace {
int open_boxes()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += qobject_cast<QMessageBox*>(w) && w->isVisible();
    return n;
}
}  // namespace

class TestDesktop : public QObject {
    Q_OBJECT
private slots:
    // The same notice again brings the open one forward instead of stacking another;
    // withdrawn, its kind goes, others stay.
    void one_notice_of_a_kind()
    {
        Desktop desktop;
        for (int i = 0; i < 12; ++i)
            desktop.notice(nullptr, QStringLiteral("Captura"), QStringLiteral("El escritorio no respondió"));
        QCOMPARE(open_boxes(), 1);
        desktop.notice(nullptr, QStringLiteral("Captura"), QStringLiteral("otra cosa"));
        desktop.notice(nullptr, QStringLiteral("Otro"), QStringLiteral("El escritorio no respondió"));
        QCOMPARE(open_boxes(), 3);
        desktop.withdraw_notices(QStringLiteral("Captura"));
        QTRY_COMPARE(open_boxes(), 1);
        // Once gone, it may come again.
        desktop.withdraw_notices(QStringLiteral("Otro"));
        QTRY_COMPARE(open_boxes(), 0);
        desktop.notice(nullptr, QStringLiteral("Captura"), QStringLiteral("El escritorio no respondió"));
        QCOMPARE(open_boxes(), 1);
        desktop.withdraw_notices(QStringLiteral("Captura"));
    }
};

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
