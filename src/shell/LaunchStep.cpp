/*
 * Walks the list in order, logging each name before its step runs, so the log shows which step was
 * reached.
 */
#include "shell/LaunchStep.h"

#include "core/Logging.h"

void LaunchStep::runAll(const QList<LaunchStep> &steps, bool isUnitTestHost)
{
    for (const LaunchStep &step : steps) {
        if (step.outsideTestHostOnly && isUnitTestHost)
            continue;
        qCDebug(lcApp).noquote() << "Launch step" << step.name;
        step.run();
    }
}
