/*
 * Maps symbol names to single-character strings that a text item can draw as icons. A constant
 * hash, built on first use, holds the pairs; glyph looks a name up and encodes its codepoint as
 * text, while names lists the keys. The result is an icon only when drawn in the font the
 * codepoints belong to, so text and font have to be used together. Nothing here loads that font or
 * checks that it holds a codepoint. There is no state besides the table, and it does not change
 * once built, so calls may come in any order.
 */
#include "ui/Symbols.h"

#include "core/Logging.h"

#include <QHash>

namespace {

// Symbol name -> Material Icons codepoint (the icon's name in that font in the comment).
const QHash<QString, char32_t> &symbolTable()
{
    // The table is built once, on the first call, and C++ makes that initialisation happen once
    // even if threads race for it. Names are unique but codepoints are not: "bell.badge" and
    // "bell.badge.fill" both map to 0xe7f7, so those two look the same on screen, and a glyph
    // can't be turned back into one name. Each variant needs a row of its own, since ".fill" is
    // not derived from the plain name: "house" is listed and "house.fill" is not. If a name were
    // entered twice, the later row would replace the earlier one without any message.
    static const QHash<QString, char32_t> glyphs{
        {QStringLiteral("airplane"), 0xe539},                   // flight
        {QStringLiteral("arrow.clockwise"), 0xe5d5},            // refresh
        {QStringLiteral("arrow.down.doc"), 0xe2c4},             // file_download
        {QStringLiteral("arrow.right"), 0xe5c8},                // arrow_forward
        {QStringLiteral("arrow.right.circle"), 0xeaaa},         // arrow_circle_right
        {QStringLiteral("arrow.triangle.2.circlepath"), 0xe627}, // sync
        {QStringLiteral("arrow.triangle.branch"), 0xe0b6},      // call_split
        {QStringLiteral("arrow.up"), 0xe5d8},                   // arrow_upward
        {QStringLiteral("arrow.up.circle.fill"), 0xf182},       // arrow_circle_up
        {QStringLiteral("arrow.up.doc"), 0xe9fc},               // upload_file
        {QStringLiteral("arrow.up.right"), 0xf1e1},             // north_east
        {QStringLiteral("arrow.up.right.square"), 0xe89e},      // open_in_new
        {QStringLiteral("arrow.uturn.backward"), 0xe166},       // undo
        {QStringLiteral("banknote.fill"), 0xef63},               // payments
        {QStringLiteral("bell"), 0xe7f4},                       // notifications
        {QStringLiteral("bell.badge"), 0xe7f7},                 // notifications_active
        {QStringLiteral("bell.badge.fill"), 0xe7f7},             // notifications_active
        {QStringLiteral("bell.fill"), 0xe7f4},                  // notifications
        {QStringLiteral("bolt.fill"), 0xea0b},                  // bolt
        {QStringLiteral("bolt.horizontal.circle"), 0xe932},     // offline_bolt
        {QStringLiteral("bookmark"), 0xe867},                   // bookmark_border
        {QStringLiteral("bookmark.fill"), 0xe866},              // bookmark
        {QStringLiteral("brain"), 0xea4a},                      // psychology
        {QStringLiteral("briefcase"), 0xe8f9},                  // work
        {QStringLiteral("briefcase.fill"), 0xe8f9},             // work
        {QStringLiteral("bubble.left.and.bubble.right"), 0xe0bf}, // forum
        {QStringLiteral("building.2"), 0xe0af},                 // business
        {QStringLiteral("building.2.crop.circle"), 0xe7ee},     // domain
        {QStringLiteral("building.2.fill"), 0xe0af},            // business
        {QStringLiteral("calendar"), 0xe935},                   // calendar_today
        {QStringLiteral("chart.bar.fill"), 0xe26b},             // bar_chart
        {QStringLiteral("chart.pie"), 0xe6c4},                  // pie_chart
        {QStringLiteral("checkmark"), 0xe5ca},                  // check
        {QStringLiteral("checkmark.circle"), 0xe92d},           // check_circle_outline
        {QStringLiteral("checkmark.circle.fill"), 0xe86c},      // check_circle
        {QStringLiteral("checkmark.seal"), 0xef76},             // verified
        {QStringLiteral("checkmark.seal.fill"), 0xef76},        // verified
        {QStringLiteral("checkmark.shield.fill"), 0xe8e8},      // verified_user
        {QStringLiteral("checkmark.square.fill"), 0xe834},      // check_box
        {QStringLiteral("chevron.down"), 0xe5cf},               // expand_more
        {QStringLiteral("chevron.left"), 0xe5cb},               // chevron_left
        {QStringLiteral("chevron.left.forwardslash.chevron.right"), 0xe86f}, // code
        {QStringLiteral("chevron.right"), 0xe5cc},              // chevron_right
        {QStringLiteral("chevron.up"), 0xe5ce},                 // expand_less
        {QStringLiteral("chevron.up.chevron.down"), 0xe5d7},    // unfold_more
        {QStringLiteral("circle"), 0xe836},                     // radio_button_unchecked
        {QStringLiteral("circle.fill"), 0xe3fa},                // brightness_1
        {QStringLiteral("clock"), 0xe8b5},                      // schedule
        {QStringLiteral("clock.badge.exclamationmark"), 0xf17d}, // history_toggle_off
        {QStringLiteral("clock.badge.questionmark"), 0xf1bb},   // pending_actions
        {QStringLiteral("cursorarrow.click"), 0xe913},          // touch_app
        {QStringLiteral("cube.fill"), 0xe574},                   // category
        {QStringLiteral("doc.on.doc"), 0xe14d},                 // content_copy
        {QStringLiteral("doc.text"), 0xe873},                   // description
        {QStringLiteral("doc.text.fill"), 0xe873},              // description
        {QStringLiteral("doc.text.magnifyingglass"), 0xe880},   // find_in_page
        {QStringLiteral("dollarsign.circle.fill"), 0xe227},      // attach_money
        {QStringLiteral("ellipsis"), 0xe5d3},                   // more_horiz
        {QStringLiteral("ellipsis.circle.fill"), 0xe5d3},        // more_horiz
        {QStringLiteral("envelope"), 0xe158},                   // mail
        {QStringLiteral("envelope.fill"), 0xe0be},       // email
        {QStringLiteral("exclamationmark.circle.fill"), 0xe000},// error
        {QStringLiteral("exclamationmark.triangle"), 0xe002},   // warning
        {QStringLiteral("exclamationmark.triangle.fill"), 0xe002}, // warning
        {QStringLiteral("eye.slash"), 0xe8f5},           // visibility_off
        {QStringLiteral("flag"), 0xe153},                       // flag
        {QStringLiteral("gauge.with.needle"), 0xe9e4},          // speed
        {QStringLiteral("gearshape"), 0xe8b8},                  // settings
        {QStringLiteral("gearshape.2.fill"), 0xf05e},            // settings_suggest
        {QStringLiteral("globe"), 0xe80b},                      // public
        {QStringLiteral("globe.americas.fill"), 0xe80b}, // public
        {QStringLiteral("graduationcap.fill"), 0xe80c},         // school
        {QStringLiteral("hammer.fill"), 0xe869},                // build
        {QStringLiteral("hand.raised"), 0xe925},                // pan_tool
        {QStringLiteral("hand.tap"), 0xe913},            // touch_app
        {QStringLiteral("hand.thumbsdown"), 0xe8db},            // thumb_down
        {QStringLiteral("hourglass"), 0xe88b},                  // hourglass_empty
        {QStringLiteral("house"), 0xe88a},                      // home
        {QStringLiteral("info.circle"), 0xe88e},                // info
        {QStringLiteral("keyboard"), 0xe312},                   // keyboard
        {QStringLiteral("keyboard.fill"), 0xe312},       // keyboard
        {QStringLiteral("line.3.horizontal.decrease"), 0xe152}, // filter_list
        {QStringLiteral("link"), 0xe157},                       // link
        {QStringLiteral("list.bullet.clipboard"), 0xe85d},      // assignment
        {QStringLiteral("list.bullet.rectangle"), 0xe896},      // list
        {QStringLiteral("location.fill"), 0xe0c8},               // location_on
        {QStringLiteral("lock.fill"), 0xe897},                  // lock
        {QStringLiteral("magnifyingglass"), 0xe8b6},            // search
        {QStringLiteral("mappin.and.ellipse"), 0xe0c8},         // location_on
        {QStringLiteral("megaphone.fill"), 0xef49},              // campaign
        {QStringLiteral("mic.fill"), 0xe029},                   // mic
        {QStringLiteral("mic.slash.fill"), 0xe02b},             // mic_off
        {QStringLiteral("minus"), 0xe15b},                      // remove
        {QStringLiteral("note.text"), 0xe26c},                  // notes
        {QStringLiteral("paintbrush.fill"), 0xe3ae},             // brush
        {QStringLiteral("paperplane.circle"), 0xe163},          // send
        {QStringLiteral("paperplane.fill"), 0xe163},            // send
        {QStringLiteral("pause.circle"), 0xe036},               // pause_circle_outline
        {QStringLiteral("pencil"), 0xe3c9},                     // edit
        {QStringLiteral("person.text.rectangle.fill"), 0xea67}, // badge
        {QStringLiteral("phone.down.fill"), 0xe0b1},            // call_end
        {QStringLiteral("person"), 0xe7fd},                     // person
        {QStringLiteral("person.2"), 0xe7fb},                   // people
        {QStringLiteral("person.2.fill"), 0xf233},               // groups
        {QStringLiteral("person.crop.circle"), 0xe853},         // account_circle
        {QStringLiteral("person.crop.circle.badge.exclamationmark"), 0xe853}, // account_circle
        {QStringLiteral("person.crop.circle.badge.plus"), 0xe7fe}, // person_add
        {QStringLiteral("person.fill.badge.plus"), 0xe7fe},     // person_add
        {QStringLiteral("person.line.dotted.person.fill"), 0xf06f}, // handshake
        {QStringLiteral("play.circle"), 0xe039},                // play_circle_outline
        {QStringLiteral("plus"), 0xe145},                       // add
        {QStringLiteral("plus.circle.fill"), 0xe147},           // add_circle
        {QStringLiteral("questionmark.bubble.fill"), 0xf0e2},    // support_agent
        {QStringLiteral("questionmark.circle"), 0xe8fd},        // help_outline
        {QStringLiteral("questionmark.shield.fill"), 0xf014},   // gpp_maybe
        {QStringLiteral("radar"), 0xf04e},                       // radar
        {QStringLiteral("rectangle.split.2x1"), 0xe949}, // vertical_split
        {QStringLiteral("rectangle.split.3x1"), 0xe8ec}, // view_column
        {QStringLiteral("safari"), 0xe87a},                     // explore
        {QStringLiteral("scale.3d"), 0xeaf6},                    // balance
        {QStringLiteral("scope"), 0xe1b3},                      // gps_fixed
        {QStringLiteral("shield.slash.fill"), 0xe9d4},          // remove_moderator
        {QStringLiteral("sidebar.left"), 0xf114},               // view_sidebar
        {QStringLiteral("slider.horizontal.3"), 0xe429},        // tune
        {QStringLiteral("sparkles"), 0xe65f},                   // auto_awesome
        {QStringLiteral("square"), 0xe835},                     // check_box_outline_blank
        {QStringLiteral("square.and.arrow.up"), 0xe80d},        // share
        {QStringLiteral("square.and.pencil"), 0xe3c9},          // edit
        {QStringLiteral("square.grid.2x2"), 0xe871},            // dashboard
        {QStringLiteral("star"), 0xe83a},                       // star_border
        {QStringLiteral("star.circle"), 0xe8d0},                // stars
        {QStringLiteral("star.fill"), 0xe838},                  // star
        {QStringLiteral("stop.fill"), 0xe047},                  // stop
        {QStringLiteral("sun.max.fill"), 0xe430},                // wb_sunny
        {QStringLiteral("target"), 0xe8e1},                      // track_changes
        {QStringLiteral("text.magnifyingglass"), 0xe880},       // find_in_page
        {QStringLiteral("trash"), 0xe872},                      // delete
        {QStringLiteral("tray"), 0xe156},                       // inbox
        {QStringLiteral("tray.full"), 0xe168},                  // move_to_inbox
        {QStringLiteral("tray.full.fill"), 0xe97f},              // all_inbox
        {QStringLiteral("wand.and.stars"), 0xe663},             // auto_fix_high
        {QStringLiteral("waveform"), 0xe1b8},                   // graphic_eq
        {QStringLiteral("wifi.exclamationmark"), 0xe648},       // wifi_off
        {QStringLiteral("wifi.slash"), 0xe648},                 // wifi_off
        {QStringLiteral("xmark"), 0xe5cd},                      // close
        {QStringLiteral("xmark.circle"), 0xe888},               // highlight_off
        {QStringLiteral("xmark.circle.fill"), 0xe5c9},          // cancel
        {QStringLiteral("xmark.shield.fill"), 0xf012},          // gpp_bad
    };
    // Returned by reference, so callers share one table and no copy is made. The lookup in glyph
    // relies on this: it calls the function twice and compares iterators, which is valid only
    // within the same container.
    return glyphs;
}

} // namespace

// A name passes through one hash lookup and one conversion. For example, "trash" finds 0xe872 and
// comes back as a string holding that one character, while "Trash" finds nothing, because the
// comparison is exact and case-sensitive. No other symbol is substituted for an unknown name, so a
// caller that wants a placeholder has to test for an empty result.
QString Symbols::glyph(const QString &name)
{
    // constFind does one lookup that answers both whether the name exists and what its value is.
    // Using operator[] on a const hash instead would give 0 for a missing name, which could not be
    // told from a real entry without a second check.
    const auto found = symbolTable().constFind(name);
    if (found == symbolTable().constEnd()) {
        // An empty name counts as "no symbol here", for instance a binding that has no icon to
        // show, and stays quiet. Any other unknown name, such as a misspelt one or a symbol that
        // has no row yet, is logged with its text. The warning comes on each such call, not once
        // per name, so an icon evaluated repeatedly logs repeatedly.
        if (!name.isEmpty())
            qCWarning(lcUi) << "No glyph for symbol" << name;
        // Both the empty and the unknown name end here with an empty string, so the caller can't
        // tell them apart; only the log does.
        return {};
    }
    // Copied into a local of type char32_t because fromUcs4 takes a pointer to UCS-4 data. The
    // pointer need only stay valid during the call, since the returned string owns its own
    // characters.
    const char32_t codepoint = found.value();
    // The length of 1 is required: without it, fromUcs4 reads on until it meets a zero, and a lone
    // codepoint has no terminator after it. The codepoints in the table lie between 0xe000 and
    // 0xf233, below 0x10000, so each becomes exactly one QChar. A codepoint above 0xffff would
    // also convert correctly, but into a surrogate pair, giving a string of length 2.
    return QString::fromUcs4(&codepoint, 1);
}

// Each name appears once, including names that share a glyph, so the list can be longer than the
// set of distinct icons. Passing any of these names to glyph gives a non-empty result and no
// warning.
QStringList Symbols::names()
{
    // QHash keeps no order and Qt seeds its hashing per process, so the names may come out
    // differently from one run to the next. Sort them before showing or comparing them as a list.
    // Each call builds a new list, which the caller may change without touching the table.
    return symbolTable().keys();
}
