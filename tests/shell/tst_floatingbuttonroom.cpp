// Nothing floats over a control: the co-pilot's floating button, at the foot of the real
// signed-in main window over the sample data, covers none of the job detail's controls once
// the detail is scrolled to its end, the last person's LinkedIn button among them.
#include "harness/TestRegistry.h"

#include "AppDriver.h"
#include "FakeBackend.h"
#include "SignedInMainWindow.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

QRectF boxInScene(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// The part of an item a person sees: what its clipping ancestors (a scrolled pane) leave.
QRectF boxSeen(const QQuickItem *item)
{
    QRectF box = boxInScene(item);
    for (const QQuickItem *above = item->parentItem(); above; above = above->parentItem()) {
        if (above->clip())
            box &= boxInScene(above);
    }
    return box;
}

// The shown, enabled controls under `within` that a person sees at least in part under
// `cover`, each named with its place.
QStringList controlsCoveredBy(const QQuickItem *within, const QQuickItem *cover)
{
    QStringList found;
    const QRectF covered = boxInScene(cover);
    const std::function<void(const QQuickItem *)> visit = [&](const QQuickItem *item) {
        if (!item->isVisible() || item->opacity() <= 0 || !item->isEnabled())
            return;
        const QRectF box = boxSeen(item);
        const bool control = item->activeFocusOnTab() || item->property("cursorPosition").isValid();
        if (control && box.intersects(covered))
            found.append(QStringLiteral("%1 at %2,%3 %4x%5").arg(item->objectName()).arg(box.x()).arg(box.y())
                             .arg(box.width()).arg(box.height()));
        for (const QQuickItem *child : item->childItems())
            visit(child);
    };
    visit(within);
    return found;
}

} // namespace

class TestFloatingButtonRoom : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void theEndOfTheJobDetailLiesClearOfTheButton();

private:
    FakeBackend m_backend;
    SignedInMainWindow m_main;
};

void TestFloatingButtonRoom::initTestCase()
{
    QVERIFY(m_main.startOverSampleData(m_backend));
    // Wide enough for the co-pilot to dock, where its floating button shows beside the sidebar.
    m_main.window()->resize(1500, SignedInMainWindow::height);
}

void TestFloatingButtonRoom::cleanupTestCase()
{
    QVERIFY2(m_main.warnings().isEmpty(), qPrintable(m_main.warnings().join(u'\n')));
}

void TestFloatingButtonRoom::theEndOfTheJobDetailLiesClearOfTheButton()
{
    QVERIFY(m_main.showSection(QStringLiteral("newJobs")));
    QObject *sidebar = m_main.sidebar();
    bool found = false;
    for (int attempt = 0; attempt < 12 && !found; ++attempt) {
        const QList<QQuickItem *> rows = AppDriver::shownItemsWithPrefix(m_main.window()->contentItem(),
                                                                          QStringLiteral("feed.job-row."));
        if (attempt >= rows.size())
            break;
        const qint64 id = rows.at(attempt)->objectName().section(u'.', -1).toLongLong();
        m_main.click(rows.at(attempt));
        QVERIFY(SignedInMainWindow::waitFor([&] { return sidebar->property("detailJobId").toLongLong() == id; }));
        found = SignedInMainWindow::waitFor(
            [this] { return m_main.shownItemNamed(QStringLiteral("connections.linkedin-link")) != nullptr; }, 3000);
    }
    QVERIFY2(found, "no job with a person's LinkedIn button among the first rows");
    QVERIFY(SignedInMainWindow::waitFor([this] {
        QQuickItem *description = m_main.shownItemNamed(QStringLiteral("job.description.text"));
        return description && !description->property("text").toString().isEmpty();
    }));
    QQuickItem *button = m_main.shownItemNamed(QStringLiteral("copilot-fab"));
    QVERIFY2(button, "the floating button shows");
    QQuickItem *detail = m_main.shownItemNamed(QStringLiteral("mainwindow.job-detail"));
    QQuickItem *pane = m_main.shownItemNamed(QStringLiteral("job-detail.content"));
    QVERIFY(detail && pane);
    // Scrolled to the end, again as the pane's last rows settle and lengthen it.
    const auto scrolledToTheEnd = [pane] {
        const qreal end = pane->property("contentHeight").toReal() - pane->height();
        pane->setProperty("contentY", std::max<qreal>(0, end));
        return end > 0;
    };
    QVERIFY2(SignedInMainWindow::waitFor(scrolledToTheEnd, 3000), "the detail scrolls");
    QStringList covered;
    SignedInMainWindow::waitFor([&] {
        scrolledToTheEnd();
        covered = controlsCoveredBy(detail, button);
        return covered.isEmpty();
    }, 2000);
    QVERIFY2(covered.isEmpty(), qPrintable(QStringLiteral("under the floating button: ") + covered.join(u", ")));
    const QList<QQuickItem *> links = AppDriver::shownItemsWithPrefix(detail, QStringLiteral("connections.linkedin-link"));
    QVERIFY(!links.isEmpty());
    QVERIFY2(!boxSeen(links.constLast()).isEmpty(), "the last person's LinkedIn button is in view");
}

PELLORA_TEST_QUICK_MAIN(TestFloatingButtonRoom)
#include "tst_floatingbuttonroom.moc"
