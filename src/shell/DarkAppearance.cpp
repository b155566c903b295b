/*
 * Builds the dark palette from a few fixed colours and hands it to QGuiApplication. Surfaces step
 * up in brightness from the window to content to raised controls, and text is white at reduced
 * opacity, so it takes on some of the surface below it.
 */
#include "shell/DarkAppearance.h"

#include <QColor>
#include <QGuiApplication>

namespace DarkAppearance {

QPalette palette()
{
    const QColor base(0x1A, 0x1B, 0x1E);
    const QColor content(0x27, 0x29, 0x2D);
    const QColor elevated(0x2F, 0x31, 0x36);
    const QColor accent(0x00, 0x68, 0xB1);
    const QColor accentHover(0x45, 0xB1, 0xE8);
    const QColor text = QColor::fromRgbF(1, 1, 1, 0.95f);
    const QColor muted = QColor::fromRgbF(1, 1, 1, 0.40f);

    QPalette p;
    // Without a group argument, setColor() sets the role for the active, inactive and disabled
    // groups alike.
    p.setColor(QPalette::Window, base);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, content);
    p.setColor(QPalette::AlternateBase, elevated);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, elevated);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, elevated);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, muted);
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, accentHover);
    p.setColor(QPalette::LinkVisited, accentHover);
    p.setColor(QPalette::BrightText, Qt::white);
    // The bevel shades are derived from the surfaces, so they follow a change of those colours:
    // lighter(130) takes the brightest channel of the raised grey from 54 to about 70.
    p.setColor(QPalette::Light, elevated.lighter(130));
    p.setColor(QPalette::Midlight, elevated.lighter(115));
    p.setColor(QPalette::Mid, content);
    p.setColor(QPalette::Dark, base.darker(130));
    p.setColor(QPalette::Shadow, Qt::black);
    // Must come after the settings above, which also write the disabled group and would put the
    // full-strength text back.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, muted);
    return p;
}

void apply() { QGuiApplication::setPalette(palette()); }

} // namespace DarkAppearance
