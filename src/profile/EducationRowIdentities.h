#pragma once

#include <QList>
#include <QSet>

// The education rows of both profile forms are known on this client by an identity of their
// own, never sent. When a load, a refresh or the reload after a save replaces the rows shown,
// each new row takes the identity of the row shown for it, so the form keeps that row's
// state (open or closed, focus, caret) instead of making it again: first the shown row with
// the same server id, then the first shown row not yet taken that `standsFor` the new one by
// its contents (the caller says whether a shown row that had an id may be matched so: a save
// that sends the rows without ids may have them stored anew). Each identity is taken once; a
// row already holding a shown identity (a merged row) keeps it, and the others keep the
// fresh one they came with.
//
// `identities` is in step with `rows` and `shownIdentities` with `shown`; a Row has the
// server's optional `id`; `standsFor(shownRow, newRow)`.
template <typename Row, typename Identity, typename StandsFor>
void keepEducationRowIdentities(const QList<Row> &rows, QList<Identity> &identities, const QList<Row> &shown,
                                const QList<Identity> &shownIdentities, StandsFor standsFor)
{
    const QSet<Identity> shownSet(shownIdentities.cbegin(), shownIdentities.cend());
    QSet<Identity> inUse(identities.cbegin(), identities.cend());
    const auto adopt = [&](qsizetype at, const auto &matches) {
        if (shownSet.contains(identities.at(at)))
            return;
        for (qsizetype was = 0; was < shown.size(); ++was) {
            if (!inUse.contains(shownIdentities.at(was)) && matches(shown.at(was))) {
                identities[at] = shownIdentities.at(was);
                inUse.insert(shownIdentities.at(was));
                return;
            }
        }
    };
    for (qsizetype at = 0; at < rows.size(); ++at) {
        if (rows.at(at).id)
            adopt(at, [&](const Row &was) { return was.id == rows.at(at).id; });
    }
    for (qsizetype at = 0; at < rows.size(); ++at)
        adopt(at, [&](const Row &was) { return standsFor(was, rows.at(at)); });
}
