#pragma once

#include <QString>
#include <QtGlobal>

// What a sidebar folder count shows: a known number, a load still expected, or a failed
// load with no number known.
struct SidebarCountState
{
    enum class Kind { Exact, Loading, Unavailable };

    Kind kind = Kind::Loading;
    qint64 value = 0; // only for Exact

    static SidebarCountState exact(qint64 count) { return {Kind::Exact, count}; }
    static SidebarCountState loading() { return {Kind::Loading, 0}; }
    static SidebarCountState unavailable() { return {Kind::Unavailable, 0}; }

    bool isExact() const { return kind == Kind::Exact; }
    // "exact", "loading" or "unavailable", for QML.
    QString kindName() const;

    bool operator==(const SidebarCountState &) const = default;
};
