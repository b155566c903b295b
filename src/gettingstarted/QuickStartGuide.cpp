/*
 * Derives a three-step guide from three flags of the application store. Each getter takes a fresh
 * snapshot through flags() and turns it into rows, a count or the next action, so nothing is
 * cached here. setStore() forwards the three flag signals into the one changed signal, which makes
 * bindings read again. Without a store the snapshot is all false: three open steps, with Refresh
 * offered.
 */
#include "gettingstarted/QuickStartGuide.h"

#include "ui/ShortcutCatalog.h"

#include <QCoreApplication>

namespace {

QString guideText(const char *text)
{
    return QCoreApplication::translate("QuickStartGuide", text);
}

} // namespace

QuickStartGuide::QuickStartGuide(QObject *parent) : QObject(parent) {}

void QuickStartGuide::setStore(AppState *store)
{
    if (m_store == store)
        return;
    // The previous store may live on, and would otherwise keep raising changed for a guide that no
    // longer reads it.
    for (const QMetaObject::Connection &connection : std::as_const(m_storeConnections))
        disconnect(connection);
    m_storeConnections.clear();
    m_store = store;
    if (store) {
        for (auto signal : {&AppState::hasSeenInboxJobsChanged, &AppState::hasOpenedAnyJobDetailChanged,
                            &AppState::hasTakenFirstJobActionChanged})
            m_storeConnections.append(connect(store, signal, this, &QuickStartGuide::changed));
    }
    // The steps, count and offer all come from the store, so a new one makes each of them stale.
    emit storeChanged();
    emit changed();
}

QuickStartGuide::Flags QuickStartGuide::flags() const
{
    if (!m_store)
        return {};
    return {m_store->hasSeenInboxJobs(), m_store->hasOpenedAnyJobDetail(), m_store->hasTakenFirstJobAction()};
}

QuickStartGuide::NextAction QuickStartGuide::nextAction(Flags flags)
{
    // Flags set out of order do not skip a step: seen, not opened, but acted on still gives
    // OpenFirstJob.
    if (!flags.seenInboxJobs)
        return NextAction::Refresh;
    if (!flags.openedJobDetail)
        return NextAction::OpenFirstJob;
    if (!flags.tookFirstAction)
        return NextAction::TakeFirstAction;
    return NextAction::None;
}

QString QuickStartGuide::title(NextAction action)
{
    switch (action) {
    case NextAction::Refresh: return guideText("Refresh Jobs");
    case NextAction::OpenFirstJob: return guideText("Open First Job");
    case NextAction::TakeFirstAction: return guideText("Take First Action");
    case NextAction::None: break;
    }
    return {};
}

QString QuickStartGuide::icon(NextAction action)
{
    switch (action) {
    case NextAction::Refresh: return QStringLiteral("arrow.clockwise");
    case NextAction::OpenFirstJob: return QStringLiteral("cursorarrow.click");
    case NextAction::TakeFirstAction: return QStringLiteral("bolt.fill");
    case NextAction::None: break;
    }
    return {};
}

QString QuickStartGuide::value(NextAction action)
{
    switch (action) {
    case NextAction::Refresh: return QStringLiteral("refresh");
    case NextAction::OpenFirstJob: return QStringLiteral("openFirstJob");
    case NextAction::TakeFirstAction: return QStringLiteral("takeFirstAction");
    case NextAction::None: break;
    }
    return {};
}

QStringList QuickStartGuide::stepTexts()
{
    return {guideText("Load your inbox"), guideText("Open your first job detail"),
            guideText("Use %1 to take your first action").arg(ShortcutCatalog::triageKeysText())};
}

QVariantList QuickStartGuide::steps() const
{
    const Flags done = flags();
    // Paired with stepTexts() by index, so both lists need the same order and length.
    const bool complete[] = {done.seenInboxJobs, done.openedJobDetail, done.tookFirstAction};
    const QStringList texts = stepTexts();
    QVariantList values;
    for (int i = 0; i < texts.size(); ++i)
        values.append(QVariantMap{{QStringLiteral("text"), texts.at(i)}, {QStringLiteral("isComplete"), complete[i]}});
    return values;
}

int QuickStartGuide::completedSteps() const
{
    const Flags done = flags();
    // Counts flags whatever their order: the first and third alone give 2, a progress of 2/3.
    return int(done.seenInboxJobs) + int(done.openedJobDetail) + int(done.tookFirstAction);
}
