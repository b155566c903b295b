#pragma once

#include <QPalette>

// The application is always dark, whatever the desktop's setting: one dark palette for
// every window and every control that reads the palette.
namespace DarkAppearance {

// The theme's base colours as a palette.
QPalette palette();
// Makes `palette()` the application palette; windows opened later inherit it.
void apply();

} // namespace DarkAppearance
